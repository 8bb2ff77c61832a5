#include "uWebHorseServer.h"

#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "register/horse/uHorse.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerCall.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDomDocument>

namespace {

void ShowFetchError(const QString& OverviewName, const QString& WebHorseID, const QString& Error)
{
    UserNotifier().ShowMessage(OverviewName + QStringLiteral(":\r\n") + TranslateText(QStringLiteral("ErrorLoadingWebHorseTxt"))
                               + QStringLiteral("\r\nID = ") + WebHorseID + QStringLiteral("\r\n")
                               + TranslateText(QStringLiteral("ContactLynvaleForHelpTxt")) + QStringLiteral("\r\n")
                               + TranslateText(QStringLiteral("ErrorMessageTxt")) + QStringLiteral("\r\n\r\n") + Error);
}

} // namespace

std::unique_ptr<THorse> GetWebHorseFromServer(const QString& WebHorseID, bool AddTemplateRoughageFeed,
                                              const QString& OverviewName)
{
    TServerCall call;
    call.Url = WebHorseGetURL(WebHorseID);
    call.Online = TServerOnlineRule::Ignore;
    call.Accepted = {}; // the status is judged here
    const TServerOutcome result = ServerCall(call);
    if (!result.Answered()) {
        ShowFetchError(OverviewName, WebHorseID, result.ErrorMessage);
        return nullptr;
    }
    if (result.Status != 200)
        return nullptr;
    QDomDocument doc;
    QString parseError;
    int line = 0, column = 0;
    if (!doc.setContent(result.Body, &parseError, &line, &column)) {
        ShowFetchError(OverviewName, WebHorseID, QStringLiteral("%1 (line %2, column %3)").arg(parseError).arg(line).arg(column));
        return nullptr;
    }
    if (doc.documentElement().tagName() != QLatin1String("Horse"))
        return nullptr;
    auto horse = std::make_unique<THorse>();
    QString error;
    if (!horse->LoadFromWebHorseNode(doc.documentElement(), AddTemplateRoughageFeed, &error)) {
        ShowFetchError(OverviewName, WebHorseID, error);
        return nullptr;
    }
    return horse;
}

bool PostWebHorseConsultant(const THorse& Horse, bool Reset)
{
    // The sender's web-horse token goes along: only the horse's own user hands it on.
    const QList<THttpFormPart> parts{
        {QStringLiteral("HorseID"), Horse.WebHorseVarnholdID.toUtf8(), QString(), QString()},
        {QStringLiteral("UserID"), Reset ? QByteArray("0") : QByteArray::number(UserAccount().UserID), QString(), QString()},
        {QStringLiteral("Token"), UrlIdToken(WebHorseIdPair(UserAccount().UserID), 3).toUtf8(), QString(), QString()}};
    TServerCall call;
    call.Method = "POST";
    call.Url = WebHorseUpdateConsultantURL();
    call.FormParts = parts;
    call.Online = TServerOnlineRule::Ignore;
    call.Accepted = {};
    const TServerOutcome result = ServerCall(call);
    if (result.Status == 200)
        return true;
    const QString status = result.Answered() ? QString::number(result.Status) : result.ErrorMessage;
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("HorseTxt")) + u' ' + Horse.Name()
                               + QStringLiteral(": ") + TranslateText(QStringLiteral("ServerDidNotReceiveDataTxt")) + QStringLiteral("\r\n\r\n") + status
                               + QStringLiteral("\r\n\r\n") + result.BodyText());
    return false;
}
