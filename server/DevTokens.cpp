#include "DevTokens.h"

#include "foundation/settings/DeploymentSettings.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/server/uServerAddresses.h"

#include <QUrl>

bool TDevTokenReader::Load(const QString& settingsFile, QString& resourcePrefix, QString& error)
{
    try {
        SetDeploymentSettingsFile(settingsFile);
        const TDeploymentSettings& settings = DeploymentSettings();
        resourcePrefix = QUrl(settings.ResourceBaseURL).path();
        return true;
    } catch (const ELynvaleException& e) {
        error = e.Message();
        return false;
    }
}

bool TDevTokenReader::Read(const QString& kind, const QString& token, TDevTokenValue& value,
                           QString& why) const
{
    TDecodedToken decoded;
    if (kind == QLatin1String("token"))
        decoded = DecodeServerToken(token, TTokenForm::UrlId, 2);
    else if (kind == QLatin1String("token4"))
        decoded = DecodeServerToken(token, TTokenForm::UrlId, 4);
    else if (kind == QLatin1String("pairtoken") || kind == QLatin1String("webtoken"))
        decoded = DecodeServerToken(token, TTokenForm::IdPair);
    else if (kind == QLatin1String("feedtoken") || kind == QLatin1String("backuptoken"))
        decoded = DecodeServerToken(token, TTokenForm::UserFeedId);
    else if (kind == QLatin1String("backuppair"))
        decoded = DecodeServerToken(token, TTokenForm::BackupPair);
    else {
        why = QStringLiteral("unknown token kind ") + kind;
        return false;
    }
    if (!decoded.Ok) {
        why = QStringLiteral("the token does not decode");
        return false;
    }
    if (kind == QLatin1String("webtoken") && decoded.SecondIDText != QLatin1String("99")
        && decoded.SecondIDText != QLatin1String("999")) {
        why = QStringLiteral("not a web-horse token");
        return false;
    }
    value.UserID = decoded.UserID;
    value.Second = decoded.HasSecondID ? decoded.SecondIDText : QString();
    return true;
}
