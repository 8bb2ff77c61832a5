#include "ProxySettingsPage.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/uProxyParams.h"

#include <QFile>

TProxyEdits ProxyEditsOf(const TProxyParams& Params)
{
    return {Params.ProxyServer(), QString::number(Params.ProxyPort()), Params.ProxyUserName(),
            Params.ProxyPassWord()};
}

const TProxyParams& ShownProxyParams()
{
    return UserProxyParams() ? *UserProxyParams() : ProxyParams();
}

QString UserProxySettingsFile()
{
    return TPreferences::UserMyDocumentsFolder() + QStringLiteral("UserProxySettings.xml");
}

TProxySaveResult SaveUserProxySettings(const TProxyEdits& Edits)
{
    const TProxyParams& defaults = ProxyParams();
    const bool asDefaults = Edits.Server == defaults.ProxyServer()
                            && Edits.Port == QString::number(defaults.ProxyPort())
                            && Edits.UserName == defaults.ProxyUserName()
                            && Edits.Password == defaults.ProxyPassWord();
    if (asDefaults && UserProxyParams()) {
        const TDialogAnswer answer = UserNotifier().Ask(
            TDialogKind::YesNo, T("ProxySettingsTxt"),
            T("DeleteProxySettingsTxt") + KCRLF + KCRLF + UserProxyParams()->GetSettings() + KCRLF + KCRLF
                + T("AreYouSureTxt"));
        if (answer != TDialogAnswer::Yes)
            return TProxySaveResult::Kept;
        UserProxyParams().reset();
        const QString file = UserProxySettingsFile();
        if (QFile::exists(file))
            QFile::remove(file);
        return TProxySaveResult::Deleted;
    }
    bool ok = false;
    const int port = Edits.Port.trimmed().toInt(&ok);
    if (!ok) {
        UserNotifier().ShowMessage(T("NotAWholeNumberTxt").arg(Edits.Port));
        return TProxySaveResult::BadPort;
    }
    UserProxyParams() = std::make_unique<TProxyParams>(Edits.Password.trimmed(), port, Edits.Server.trimmed(),
                                                       Edits.UserName.trimmed());
    return TProxySaveResult::Saved;
}
