#include "IMainWindowServices.h"
#include "ProgramState.h"

#include "ProgramState.h"
#include "uStable.h"
#include "uStableCollection.h"

#include <memory>

#include "UserNotifier.h"
#include "uLogs.h"

namespace {

class TStandAloneMainWindow final : public IMainWindowServices {
public:
    void InitialiserMain2() override {}
    void btnStartHelpClick() override {}
    void SetAutosaveEnabled(bool) override {}
    void FormClose() override {}
    void Oversett() override {}
    int VisibleStableScreenCount() override { return 1; }
    void AddStableToRunningLynvale(TStable* Stable) override
    {
        if (Stable)
            GStableCollection().AddStable(std::unique_ptr<TStable>(Stable));
    }
    void AddStableToTVAll(TStable*) override {}
    void AddHorseNode(TStable*, THorse*) override {}
    void DeleteHorseByNode(THorse*, TStable*) override {}
    void DeleteStableByNode(TStable*) override {}
    TStable* GetStable(const QString& StableName) override
    {
        for (TStable* stable : GStableCollection().Stables())
            if (stable->Name() == StableName)
                return stable;
        return nullptr;
    }
    void GetStableNames(QStringList& sl) override
    {
        for (const TStable* stable : GStableCollection().Stables())
            sl << stable->Name();
    }
    bool StableNameExists(const QString& StableName) override { return GetStable(StableName) != nullptr; }
    void UpdatetvAllIconsVer3() override {}
    THorse* ActiveHorse() override { return nullptr; }
    void MakeExportBackupFile(const QString&) override {}
    void LoadVarnholdBackupFile(const QString&, const QString&) override {}


    void ShowInfoToUser(const QString& Msg) override
    {
        ServerLog(QStringLiteral("USER INFO: ") + Msg);
        UserNotifier().ShowMessage(Msg);
    }
    void ShowErrorToUser(const QString& Msg) override
    {
        ServerLog(QStringLiteral("USER ERROR: ") + Msg);
        UserNotifier().ShowMessage(Msg);
    }
    void ShowRetryOverlay(int Attempt, int Max) override
    {
        ServerLog(QStringLiteral("Retry %1/%2").arg(Attempt).arg(Max));
    }
    void HideRetryOverlay() override {}
    // No main window, so no horse window is active.
    void ShowReportCenter() override { UserNotifier().ShowMessage(NoHorseForReportsText()); }

    void BootTvAllFromStablesXMLFile() override {}
    void ManageAutomaticBackup(TAutomaticBackupType) override {}
    int StableCount() override { return static_cast<int>(GStableCollection().Stables().size()); }
    int HorseCount() override
    {
        int n = 0;
        for (const TStable* stable : GStableCollection().Stables())
            n += stable->ActiveHorseCount();
        return n;
    }
    int FeedListCount(int) override { return 0; }
    // No window to ask: the update is not taken.
    bool ShowProgramUpdateWindow() override { return false; }
};

}

QString NoHorseForReportsText()
{
    return QStringLiteral("Du må velge en hest før du åpner rapporter.");
}

namespace {

IMainWindowServices*& Registered()
{
    static IMainWindowServices* services = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { services = nullptr; });
    (void)resetRegistered;
    return services;
}

}

IMainWindowServices& StandAloneMainWindowServices()
{
    static TStandAloneMainWindow standAlone;
    return standAlone;
}

IMainWindowServices& MainWindowServices()
{
    IMainWindowServices* services = Registered();
    return services ? *services : StandAloneMainWindowServices();
}

void SetMainWindowServices(IMainWindowServices* Services) { Registered() = Services; }

void ResetMainWindowServices() { Registered() = nullptr; }
