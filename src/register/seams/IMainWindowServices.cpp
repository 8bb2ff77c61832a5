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

IMainWindowServices& MainWindowServices()
{
    static TStandAloneMainWindow standAlone;
    IMainWindowServices* services = Registered();
    return services ? *services : standAlone;
}

void SetMainWindowServices(IMainWindowServices* Services) { Registered() = Services; }

void ResetMainWindowServices() { Registered() = nullptr; }
