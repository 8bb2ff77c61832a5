/*
 * Checks an alternative server address with one plain status request and tells the user whether
 * any server answered; the caller's string is changed in place so the dialog shows the exact form
 * that was tested.
 */
#include "ServerAddressTest.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerCall.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QUrl>

bool TestServerAddress(QString& Address)
{
    if (Address.trimmed().isEmpty())
        return false;
    if (!Address.endsWith(u'/'))
        Address += u'/';
    const QUrl url(Address + ServerEndpointPath(TServerEndpoint::ServerStatus));
    bool answered = false;
    // Only a valid http or https URL with a host is sent; anything else counts as no answer,
    // without a network call.
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty()) {
        answered = ServerCall(PlainServerCall(url.toString())).Answered();
    }
    if (answered) {
        UserNotifier().ShowMessage(T("ServerAnsweredTxt").arg(Address) + KCRLF + T("ClickUseAlternativeAddressTxt") + KCRLF
                                   + KCRLF + T("LynvaleKeepsAddressTxt") + KCRLF + T("RestartRecommendedTxt"));
    } else {
        UserNotifier().ShowMessage(T("AlternativeServerTxt").arg(Address) + KCRLF + KCRLF + T("AddressWrongOrNoServerTxt")
                                   + KCRLF + T("RetypeAddressOrContactTxt"));
    }
    return answered;
}
