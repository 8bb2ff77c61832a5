#include "ServerAddressTest.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerCall.h"

#include <QUrl>

bool TestServerAddress(QString& Address)
{
    if (Address.trimmed().isEmpty())
        return false;
    if (!Address.endsWith(u'/'))
        Address += u'/';
    const QUrl url(Address + ServerEndpointPath(TServerEndpoint::ServerStatus));
    bool answered = false;
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty()) {
        answered = ServerCall(PlainServerCall(url.toString())).Answered();
    }
    if (answered) {
        UserNotifier().ShowMessage(QStringLiteral("The server: \"") + Address
                                   + QStringLiteral("\" responded\r\nClick the button \"Use alternative server\" to change"
                                                    "\r\n\r\nLynvale will save your changes for future use\r\n"
                                                    "It can be smart to restart Lynvale"));
    } else {
        UserNotifier().ShowMessage(QStringLiteral("Alternative server: \"") + Address
                                   + QStringLiteral("\"\r\rAddress is not correct, or server not found\r"
                                                    "Please retype address, or contact Lynvale for help"));
    }
    return answered;
}
