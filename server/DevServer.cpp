#include "DevServer.h"

#include "DevHttpConnection.h"
#include "DevTokens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

namespace {

QStringList SplitPath(const QString& path)
{
    QStringList segments = path.split(u'/');
    if (!segments.isEmpty() && segments.last().isEmpty())
        segments.removeLast();
    return segments;
}

// An integer segment: decimal digits with an optional leading minus sign.
bool ReadInt(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok && !text.isEmpty() && !text.startsWith(u'+');
}

bool IsTokenPlaceholder(const QString& p)
{
    return p == QLatin1String("{token}") || p == QLatin1String("{token4}")
           || p == QLatin1String("{pairtoken}") || p == QLatin1String("{webtoken}")
           || p == QLatin1String("{feedtoken}") || p == QLatin1String("{backuptoken}")
           || p == QLatin1String("{backuppair}");
}

// Text for the request log: control characters, DEL and the backslash as escapes, so a
// path can neither break a line nor forge one.
QString EscapedForLog(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            out += QStringLiteral("\\\\");
        else if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\x%1").arg(unsigned(u), u > 0xFF ? 4 : 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

TDevResponse TDevResponse::Json(const QByteArray& body, int status)
{
    return TDevResponse{status, body, "application/json"};
}

TDevResponse TDevResponse::Text(const QString& text, int status)
{
    return TDevResponse{status, text.toUtf8(), "text/plain; charset=utf-8"};
}

TDevResponse TDevResponse::Xml(const QByteArray& body, int status)
{
    return TDevResponse{status, body, "application/xml; charset=utf-8"};
}

TDevResponse TDevResponse::Error(int status, const QString& message)
{
    QJsonObject o;
    o.insert("error", message);
    return Json(QJsonDocument(o).toJson(QJsonDocument::Compact), status);
}

bool TDevFault::Parse(const QString& spec, TDevFault& fault, QString& error)
{
    const QStringList parts = spec.split(u':');
    bool ok = false;
    if (parts.size() != 3) {
        error = QStringLiteral("A fault is PREFIX:COUNT:KIND, not %1").arg(spec);
        return false;
    }
    fault = TDevFault();
    fault.Prefix = parts[0];
    fault.Count = parts[1].toInt(&ok);
    if (!ok || fault.Count < 1) {
        error = QStringLiteral("A fault's count is a positive number: %1").arg(spec);
        return false;
    }
    const QString kind = parts[2];
    if (kind == QLatin1String("badbody")) {
        fault.BadBody = true;
    } else if (kind == QLatin1String("drop")) {
        fault.Drop = true;
    } else if (kind.startsWith(QLatin1String("status="))) {
        fault.Status = kind.mid(7).toInt(&ok);
        ok = ok && fault.Status >= 100 && fault.Status <= 599;
    } else if (kind.startsWith(QLatin1String("delay="))) {
        fault.DelayMs = kind.mid(6).toInt(&ok);
        ok = ok && fault.DelayMs > 0;
    } else {
        ok = false;
    }
    if (!ok)
        error = QStringLiteral("Unknown fault kind in %1 (status=N, delay=MS, badbody or drop)").arg(spec);
    return ok;
}

TDevServer::TDevServer(const TDevServerOptions& options)
    : FOptions(options), FTokens(std::make_unique<TDevTokenReader>())
{
}

TDevServer::~TDevServer() = default;

bool TDevServer::Prepare(QString& error)
{
    if (FOptions.DataFolder.isEmpty() || !QFileInfo(FOptions.DataFolder).isDir()) {
        error = QStringLiteral("The data folder %1 does not exist").arg(FOptions.DataFolder);
        return false;
    }
    if (FOptions.StateFolder.isEmpty() || !QDir().mkpath(FOptions.StateFolder)) {
        error = QStringLiteral("The state folder %1 cannot be made").arg(FOptions.StateFolder);
        return false;
    }
    if (!FUsers.Load(QDir(FOptions.DataFolder).filePath("users.json"), error))
        return false;
    QString resourcePrefix;
    if (!FTokens->Load(FOptions.SettingsFile, resourcePrefix, error))
        return false;
    SetResourcePrefix(resourcePrefix);
    return true;
}

void TDevServer::Route(const QByteArray& method, const QString& pattern, TDevHandler handler)
{
    const QStringList segments = SplitPath(pattern);
    for (TRoute& route : FRoutes) {
        if (route.Method == method && route.Pattern == segments) {
            route.Handler = std::move(handler);
            return;
        }
    }
    FRoutes.append(TRoute{method, segments, std::move(handler)});
}

void TDevServer::AddFault(const TDevFault& fault) { FFaults.append(fault); }

void TDevServer::ClearFaults() { FFaults.clear(); }

void TDevServer::SetResourcePrefix(const QString& prefix)
{
    FResourcePrefix = prefix;
    while (FResourcePrefix.startsWith(u'/'))
        FResourcePrefix.remove(0, 1);
    if (!FResourcePrefix.isEmpty() && !FResourcePrefix.endsWith(u'/'))
        FResourcePrefix += u'/';
}

QString TDevServer::StateFolder(const QString& relative) const
{
    const QString folder = QDir(FOptions.StateFolder).filePath(relative);
    QDir().mkpath(folder);
    return folder;
}

bool TDevServer::ReadUserToken(const QString& kind, const QString& token, int& user, QString& why) const
{
    TDevTokenValue value;
    if (token.isEmpty()) {
        why = QStringLiteral("no token");
        return false;
    }
    if (!FTokens->Read(kind, token, value, why))
        return false;
    if (!FUsers.Has(value.UserID)) {
        why = QStringLiteral("unknown user %1").arg(value.UserID);
        return false;
    }
    user = value.UserID;
    return true;
}

int TDevServer::LiteralScore(const TRoute& route, const TDevRequest& request) const
{
    if (!route.Method.isEmpty() && route.Method != request.Method)
        return -1;
    if (route.Pattern.size() != request.Segments.size())
        return -1;
    int score = 0;
    for (int i = 0; i < route.Pattern.size(); ++i) {
        const QString& p = route.Pattern[i];
        const QString& s = request.Segments[i];
        if (!p.startsWith(u'{')) {
            if (p != s)
                return -1;
            ++score;
        } else if (p.endsWith(QLatin1String(":int}"))) {
            int value = 0;
            if (!ReadInt(s, value))
                return -1;
        } else if (s.isEmpty()) {
            return -1;
        }
    }
    return score;
}

bool TDevServer::ReadSegments(const TRoute& route, TDevRequest& request,
                              TDevResponse& refusal) const
{
    QMap<QString, QString> params;
    int plainUser = -1;
    int tokenUser = -1;
    bool hasToken = false;
    for (int i = 0; i < route.Pattern.size(); ++i) {
        const QString& p = route.Pattern[i];
        const QString& s = request.Segments[i];
        if (!p.startsWith(u'{'))
            continue;
        const QString inner = p.mid(1, p.size() - 2);
        if (IsTokenPlaceholder(p)) {
            TDevTokenValue value;
            QString why;
            if (!FTokens->Read(inner, s, value, why)) {
                refusal = TDevResponse::Error(403, QStringLiteral("Token refused: ") + why);
                return false;
            }
            tokenUser = value.UserID;
            hasToken = true;
            if (!value.Second.isEmpty())
                params.insert("second", value.Second);
            continue;
        }
        if (inner == QLatin1String("user")) {
            if (!ReadInt(s, plainUser) || plainUser < 0) {
                refusal = TDevResponse::Error(403, QStringLiteral("Not a user ID: ") + s);
                return false;
            }
            continue;
        }
        const int colon = inner.indexOf(u':');
        params.insert(colon < 0 ? inner : inner.left(colon), s);
    }
    const int user = hasToken ? tokenUser : plainUser;
    request.UserID = hasToken || plainUser >= 0 ? user : TDevRequest::NoUser;
    if (plainUser >= 0 && hasToken && plainUser != tokenUser) {
        refusal = TDevResponse::Error(403, QStringLiteral("The token belongs to another user"));
        return false;
    }
    // A token that decodes but carries no known user (a negative ID included) is refused.
    if (request.UserID != TDevRequest::NoUser && !FUsers.Has(user)) {
        refusal = TDevResponse::Error(403, QStringLiteral("Unknown user %1").arg(user));
        return false;
    }
    request.Params = params;
    return true;
}

TDevResponse TDevServer::Dispatch(TDevRequest& request)
{
    const TRoute* best = nullptr;
    int bestScore = -1;
    for (const TRoute& route : FRoutes) {
        const int score = LiteralScore(route, request);
        if (score > bestScore) {
            best = &route;
            bestScore = score;
        }
    }
    if (!best) {
        if (request.Method == "GET" || request.Method == "HEAD")
            return ServeResource(request);
        return TDevResponse::Error(404, QStringLiteral("No such path: ") + request.Path);
    }
    TDevResponse refusal;
    if (!ReadSegments(*best, request, refusal))
        return refusal;
    try {
        return best->Handler(request);
    } catch (const std::exception& e) {
        return TDevResponse::Error(500, QString::fromUtf8(e.what()));
    }
}

TDevResponse TDevServer::ServeResource(const TDevRequest& request) const
{
    const QString path = request.Path;
    if (!path.startsWith(FResourcePrefix) || path.endsWith(u'/'))
        return TDevResponse::Error(404, QStringLiteral("No such path: ") + path);
    const QStringList segments = path.mid(FResourcePrefix.size()).split(u'/');
    for (const QString& s : segments)
        if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String("..")
            || s.contains(u'\\'))
            return TDevResponse::Error(404, QStringLiteral("No such path: ") + path);
    // A file of the state folder's resources/ (put there by tests) comes before the sample one.
    QString canonical;
    QFileInfo info;
    for (const QString& base : {FOptions.StateFolder, FOptions.DataFolder}) {
        const QString root = QDir(QDir(base).filePath("resources")).canonicalPath();
        info = QFileInfo(QDir(root).filePath(segments.join(u'/')));
        canonical = info.canonicalFilePath();
        if (!root.isEmpty() && !canonical.isEmpty() && info.isFile() && canonical.startsWith(root + u'/'))
            break;
        canonical.clear();
    }
    if (canonical.isEmpty())
        return TDevResponse::Error(404, QStringLiteral("No such file: ") + path);
    QFile file(canonical);
    if (!file.open(QIODevice::ReadOnly))
        return TDevResponse::Error(500, QStringLiteral("Cannot read ") + path);
    TDevResponse response;
    response.Body = file.readAll();
    response.ContentType = QMimeDatabase().mimeTypeForFile(info).name().toUtf8();
    return response;
}

bool TDevServer::ApplyFaultControl(const TDevRequest& request, TDevResponse& response)
{
    if (!request.Path.startsWith(QLatin1String("_devserver/")))
        return false;
    if (!FOptions.FaultMode) {
        response = TDevResponse::Error(404, QStringLiteral("No such path: ") + request.Path);
        return true;
    }
    if (request.Method != "POST") {
        response = TDevResponse::Error(405, QStringLiteral("Use POST"));
        return true;
    }
    if (request.Path == QLatin1String("_devserver/faults/clear/")) {
        ClearFaults();
        response = TDevResponse::Json("{}");
        return true;
    }
    if (request.Path == QLatin1String("_devserver/fault/")) {
        TDevFault fault;
        QString error;
        if (!TDevFault::Parse(QString::fromUtf8(request.Body).trimmed(), fault, error)) {
            response = TDevResponse::Error(400, error);
            return true;
        }
        AddFault(fault);
        response = TDevResponse::Json("{}");
        return true;
    }
    response = TDevResponse::Error(404, QStringLiteral("No such path: ") + request.Path);
    return true;
}

void TDevServer::Log(const TDevRequest& request, int status, const QString& note) const
{
    const QString user = request.UserID != TDevRequest::NoUser ? QString::number(request.UserID)
                                                                : QStringLiteral("-");
    WriteLogLine(request.Method, request.Path, user, status, note);
}

void TDevServer::LogRefusal(const QByteArray& method, const QByteArray& target, int status) const
{
    QString path = QUrl::fromEncoded(target).path();
    if (path.isEmpty())
        path = QString::fromLatin1(target);
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    WriteLogLine(method, path, QStringLiteral("-"), status, QString());
}

void TDevServer::WriteLogLine(const QByteArray& method, const QString& path, const QString& user,
                              int status, const QString& note) const
{
    // One formatting call: a "%1" inside the path is not taken for a placeholder.
    const QString line = QStringLiteral("%1 /%2 user=%3 status=%4%5")
                             .arg(EscapedForLog(QString::fromLatin1(method)), EscapedForLog(path), user,
                                  QString::number(status),
                                  note.isEmpty() ? QString() : u' ' + EscapedForLog(note));
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

quint16 TDevServer::Listen(const QHostAddress& address, quint16 port)
{
    if (!FListening) {
        FListening = true;
        connect(&FListener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = FListener.nextPendingConnection())
                new TDevHttpConnection(*this, socket, FOptions.IdleMs);
        });
    }
    if (!FListener.listen(address, port))
        return 0;
    return FListener.serverPort();
}

void TDevServer::Answer(TDevHttpConnection& connection, TDevRequest& request, bool close)
{
    request.Segments = SplitPath(request.Path);

    TDevResponse response;
    QString note;
    const TDevFault* fault = nullptr;
    if (!ApplyFaultControl(request, response)) {
        for (TDevFault& f : FFaults) {
            if (f.Count > 0 && request.Path.startsWith(f.Prefix)) {
                --f.Count;
                fault = &f;
                break;
            }
        }
        if (fault && fault->Drop) {
            FFaults.removeIf([](const TDevFault& f) { return f.Count <= 0; });
            Log(request, 0, QStringLiteral("fault=drop"));
            connection.Drop();
            return;
        }
        if (fault && fault->Status > 0) {
            response = TDevResponse::Error(fault->Status, QStringLiteral("Injected fault"));
            note = QStringLiteral("fault=status");
        } else {
            response = Dispatch(request);
        }
        if (fault && fault->BadBody) {
            // Half of the real answer: neither valid JSON nor valid XML.
            response.Body = response.Body.size() >= 2 ? response.Body.left(response.Body.size() / 2)
                                                      : QByteArray("{\"broken\": [");
            if (response.Body.endsWith('}') || response.Body.endsWith('>'))
                response.Body.chop(1);
            note = QStringLiteral("fault=badbody");
        }
    }
    const int delay = fault ? fault->DelayMs : 0;
    FFaults.removeIf([](const TDevFault& f) { return f.Count <= 0; });
    if (response.Status < 200 || response.Status == 204 || response.Status == 304)
        response.Body.clear();

    if (delay > 0) {
        Log(request, response.Status, QStringLiteral("fault=delay"));
        QPointer<TDevHttpConnection> target(&connection);
        QTimer::singleShot(delay, this, [target, response] {
            if (target)
                target->Write(response, true);
        });
        return;
    }
    Log(request, response.Status, note);
    connection.Write(response, close);
}
