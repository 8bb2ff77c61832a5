#include "IMainWindowServices.h"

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
