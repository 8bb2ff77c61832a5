#include "uBootUserData.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgressReporter.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/uLogs.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "shell/userdata/uYoungHorses.h"

#include <QFileInfo>

QString BootProgressCaption()
{
    return TranslateText(QStringLiteral("ReadingTxt")) + u' ' + TranslateTextUpperFirst(QStringLiteral("StablesTxt"))
           + QStringLiteral("...");
}

QStringList BootTvAllFromStablesXMLFile(const TBootTreeHooks& Hooks)
{
    const auto call = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    ServerLog(QStringLiteral("BootTvAllFromStablesXMLFile started"));
    call(Hooks.ClearTree);
    if (Hooks.WaitCursor)
        Hooks.WaitCursor(true);
    call(Hooks.InitializeFeedListNodes);
    ProgressReporter().Init(BootProgressCaption());
    QStringList moved;
    if (QFileInfo::exists(TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"))) {
        ServerLog(QStringLiteral("LoadXMLStablesAndHorsesFromStablesXML started"));
        call(Hooks.LoadStables);
        ServerLog(QStringLiteral("LoadXMLStablesAndHorsesFromStablesXML done"));
        ServerLog(QStringLiteral("TransferTooOldYoungHorsesToMaintenance started"));
        const QList<TStable*> stables = Hooks.TreeStables ? Hooks.TreeStables() : QList<TStable*>();
        if (TransferTooOldYoungHorsesToMaintenance(stables, moved) > 0)
            UserNotifier().ShowMessage(TooOldYoungHorsesMessage(moved));
        ServerLog(QStringLiteral("TransferTooOldYoungHorsesToMaintenance done"));
    }
    ProgressReporter().JobDone();
    if (Hooks.WaitCursor)
        Hooks.WaitCursor(false);
    call(Hooks.ShowTree);
    ServerLog(QStringLiteral("BootTvAllFromStablesXMLFile done"));
    return moved;
}
