#include "uServerBase.h"
#include "foundation/core/ProgramState.h"

#include "foundation/server/LynvaleHttp.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerCall.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/core/SafeFiles.h"
#include <QStringList>

namespace {

bool& OnlineFlag()
{
    static bool online = true;
    static const bool resetRegistered = RegisterProgramStateReset([] { online = true; });
    (void)resetRegistered;
    return online;
}

// Fills the %s and %d placeholders of Pattern with Values, in order.
QString Fill(const QString& pattern, const QStringList& values)
{
    QString result;
    int next = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size()
            && (pattern[i + 1] == u's' || pattern[i + 1] == u'd') && next < values.size()) {
            result += values[next++];
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

QString Joined(const QStringList& parts) { return parts.join(u' '); }

QString SuccessMessage(TServerOperation op, const QString& name)
{
    switch (op) {
    case seCreate:
        return Joined({name, TranslateTextLowerFirst("AddedTxt"),
                       TranslateTextLowerFirst("OnServerTxt")});
    case seUpdate:
        return Joined({name, TranslateTextLowerFirst("UpdatedTxt"),
                       TranslateTextLowerFirst("OnServerTxt")});
    case seDelete:
        return Joined({name, TranslateTextLowerFirst("DeletedFromServerTxt")});
    case seRetrieve:
        return Joined({name, TranslateTextLowerFirst("RetrievedFromServerTxt")});
    case sePostTo:
        return Joined({name, TranslateTextLowerFirst("PostedToServerTxt")});
    case seGetListOf:
        // A list that was fetched is reported as fetched.
        return Joined({TranslateText("ListOfTxt"), name,
                       TranslateTextLowerFirst("RetrievedFromServerTxt")});
    }
    return QString();
}

QString OfflineMessage(TServerOperation op, const QString& name)
{
    const QString c = OfflineContinueText();
    switch (op) {
    case seCreate:
        return Fill("%s er lagret lokalt.\r\nLynvale har ikke kontakt med serveren.\r\n%s", {name, c});
    case seUpdate:
        return Fill("%s er oppdatert lokalt.\r\nLynvale har ikke kontakt med serveren.\r\n%s", {name, c});
    case seDelete:
        return Fill("%s er slettet lokalt.\r\nLynvale har ikke kontakt med serveren.\r\n%s", {name, c});
    case sePostTo:
        return Fill("%s er lagret lokalt og sendes når serveren er tilgjengelig.\r\n%s", {name, c});
    case seRetrieve:
    case seGetListOf:
        return QStringLiteral("Lynvale har ikke kontakt med serveren.\r\n") + c;
    }
    return QString();
}

QString StatusMessage(TServerOperation op, int s, const QString& name)
{
    const QString c = OfflineContinueText();
    const QString status = QString::number(s);
    const bool serverFault = s >= 500;
    switch (op) {
    case seCreate:
        if (s == 404)
            return Fill("%s er lagret lokalt.\r\nServeren svarte med en feil (404 – ressurs ikke funnet).", {name});
        if (s == 409)
            return Fill("%s kan ikke opprettes på serveren fordi navnet allerede er i bruk.\r\nGi et nytt navn og prøv igjen.", {name});
        if (serverFault)
            return Fill("%s er lagret lokalt.\r\nServeren har et problem (feilkode %d).\r\n%s", {name, status, c});
        return Fill("%s er lagret lokalt.\r\nServeren rapporterte en feil (kode %d).\r\n%s", {name, status, c});
    case seUpdate:
        if (s == 404)
            return Fill("%s finnes ikke på serveren.\r\nObjektet kan ha blitt slettet på en annen enhet.", {name});
        if (s == 409)
            return Fill("%s kan ikke oppdateres på serveren på grunn av konflikt.\r\nLast ned data på nytt og prøv igjen.", {name});
        if (serverFault)
            return Fill("Serveren har et problem (feilkode %d) ved oppdatering av %s.", {status, name});
        return Fill("Serveren rapporterte en feil (kode %d) ved oppdatering av %s.", {status, name});
    case seDelete:
        if (s == 404)
            return Fill("%s finnes ikke på serveren.\r\nDen kan allerede være slettet.", {name});
        if (s == 409)
            return Fill("%s kan ikke slettes fordi den er i bruk på serveren.", {name});
        if (serverFault)
            return Fill("Serveren har et problem (feilkode %d) ved sletting av %s.", {status, name});
        return Fill("Serveren rapporterte en feil (kode %d) ved sletting av %s.", {status, name});
    case seRetrieve:
        if (s == 404)
            return Fill("%s finnes ikke på serveren.", {name});
        if (serverFault)
            return Fill("Serveren har et problem (feilkode %d) ved henting av %s.", {status, name});
        return Fill("Serveren rapporterte en feil (kode %d) ved henting av %s.", {status, name});
    case sePostTo:
        if (s == 404)
            return Fill("Serveren kunne ikke motta %s (404 – ressurs ikke funnet).", {name});
        if (s == 409)
            return Fill("Serveren avviste %s på grunn av konflikt (409).", {name});
        if (serverFault)
            return Fill("Serveren har et problem (feilkode %d) ved sending av %s.", {status, name});
        return Fill("Serveren rapporterte en feil (kode %d) ved sending av %s.", {status, name});
    case seGetListOf:
        if (s == 404)
            return Fill("Listen over %s finnes ikke på serveren.", {name});
        if (serverFault)
            return Fill("Serveren har et problem (feilkode %d) ved henting av liste over %s.", {status, name});
        return Fill("Serveren rapporterte en feil (kode %d) ved henting av liste over %s.", {status, name});
    }
    return QString();
}

} // namespace

bool ServerOnline() { return OnlineFlag(); }

void SetServerOnline(bool online) { OnlineFlag() = online; }

void TServerOperationResult::Init(TServerOperation op)
{
    Operation = op;
    Success = false;
    StatusCode = 0;
    ServerID = 0;
    ResponseBody.clear();
    ErrorMessage.clear();
}

namespace {

TServerCall TransportCall(const QString& method, const QString& url, const QString& payload,
                          const QString& contentType)
{
    TServerCall call;
    call.Method = method.toLatin1();
    call.Url = url;
    call.Body = payload.toUtf8();
    call.ContentType = contentType;
    call.Timeouts = THttpTimeouts{TServerHttp::ConnectTimeoutMs, TServerHttp::SendTimeoutMs,
                                  TServerHttp::ResponseTimeoutMs};
    call.Online = TServerOnlineRule::AskAndSwitchOffline;
    return call;
}

bool KnownMethod(const QString& method)
{
    return method == QLatin1String("GET") || method == QLatin1String("POST")
           || method == QLatin1String("PUT") || method == QLatin1String("DELETE");
}

// The outcome of a method the interface does not send: nothing went out.
TServerOutcome UnknownMethod(const QString& method)
{
    TServerOutcome outcome;
    outcome.Failure = TServerFailure::LocalFailure;
    outcome.ErrorMessage = QStringLiteral("Unknown method \"%1\"").arg(method);
    outcome.Online = ServerOnline();
    return outcome;
}

} // namespace

TServerOutcome TServerHttp::Call(const QString& method, const QString& url, const QString& payload,
                                 const QString& contentType)
{
    if (!KnownMethod(method))
        return UnknownMethod(method);
    TServerCall call = TransportCall(method, url, payload, contentType);
    call.Accepted.clear();  // any answer counts; the caller reads the status
    return ServerCall(call);
}

TServerOutcome TServerHttp::CallWithRetry(const QString& method, const QString& url,
                                          const QString& payload, const QString& contentType,
                                          const TServerRetryCallback& onRetry)
{
    if (!KnownMethod(method))
        return UnknownMethod(method);
    TServerCall call = TransportCall(method, url, payload, contentType);
    call.Accepted.clear();
    for (int code = 200; code <= 299; ++code)
        call.Accepted.append(code);
    return ServerCallWithRetry(call, MaxAttempts, onRetry);
}

QString TServerHttp::ReplyText(const TServerOutcome& outcome)
{
    switch (outcome.Failure) {
    case TServerFailure::Offline:
        return QString();
    case TServerFailure::TimedOut:
    case TServerFailure::Refused:
        return QStringLiteral("Timeout or network error: ") + outcome.ErrorMessage;
    case TServerFailure::LocalFailure:
        return outcome.Status == 0 ? QString() : QStringLiteral("HTTP error: ") + outcome.ErrorMessage;
    default:
        return outcome.BodyText();
    }
}

bool ServerPing()
{
    return TServerHttp::Call(QStringLiteral("GET"), PingURL()).Status == 200;
}

QString OfflineContinueText()
{
    return QStringLiteral("Du kan arbeide videre – synkronisering skjer automatisk.");
}

QString ServerResultMessage(const TServerOperationResult& r, const QString& name)
{
    if (r.Success)
        return SuccessMessage(r.Operation, name);
    if (r.StatusCode <= 0)
        return OfflineMessage(r.Operation, name);
    return StatusMessage(r.Operation, r.StatusCode, name);
}

bool UrlRespondsOk(const QString& address)
{
    TServerCall call;
    call.Url = address;
    call.Online = TServerOnlineRule::Ignore;
    return ServerCall(call).Ok();
}

bool DownloadServerFile(const QString& address, const QString& fileName)
{
    // The old file stays unless the whole answer arrived with status 200 and reached the disk.
    TServerOutcome result;
    bool fetched = false;
    QString error;
    const bool saved = SaveFileAtomically(
        fileName,
        [&](QIODevice& file) {
            fetched = true;
            TServerCall call;
            call.Url = address;
            call.Destination = &file;
            call.Online = TServerOnlineRule::Ignore;
            result = ServerCall(call);
            return result.Ok();
        },
        &error);
    if (saved)
        return true;
    if (!fetched)
        throw ELynvaleException(QStringLiteral("Cannot create the file %1: %2").arg(fileName, error));
    if (result.DestinationFailed)
        throw ELynvaleException(QStringLiteral("Cannot write the file %1: %2")
                                    .arg(fileName, result.ErrorMessage));
    if (result.Status == 200)
        throw ELynvaleException(QStringLiteral("Cannot write the file %1: %2").arg(fileName, error));
    if (result.Answered()) {
        UserNotifier().ShowMessage(TranslateText("ErrorTxt") + " " + QString::number(result.Status)
                                   + "\r\n" + address + " " + TranslateText("NotFoundOnServerTxt"));
    } else {
        UserNotifier().ShowMessage(TranslateText("ErrorTxt") + " Lynvale "
                                   + TranslateTextLowerFirst("ServerTxt") + "\r\n"
                                   + TranslateText("FileNotFoundTxt") + ": " + fileName);
    }
    return false;
}
