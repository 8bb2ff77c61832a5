// The help site: "<help base>index.php/<language>/<page path>" answers the page
// data/help/<language>/<page path>.html (or <page path>/index.html), read on every
// request; "<help base>index.php/<language>/" answers the language's index.html. The help
// base is the path of the deployment's HelpBaseURL ("help/" in the sample settings). A
// page's "@HELPBASE@" becomes the address of its language's folder, which its links are
// relative to.

#include "DevServer.h"

#include "foundation/settings/DeploymentSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The deepest page path the program builds has three segments below the language.
constexpr int KDeepestHelpPath = 6;

// A language or page segment: small letters, digits and hyphens.
bool HelpSegment(const QString& Segment)
{
    static const QRegularExpression shape(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
    return shape.match(Segment).hasMatch();
}

TDevResponse HelpPage(const TDevServer& Server, const TDevRequest& Request, int PrefixSegments)
{
    const QString languageFolder =
        u'/' + Request.Segments.mid(0, PrefixSegments + 1).join(u'/') + u'/';
    const QStringList rest = Request.Segments.mid(PrefixSegments);
    for (const QString& segment : rest)
        if (!HelpSegment(segment))
            return TDevResponse::Error(404, QStringLiteral("No such help page: ") + Request.Path);
    const QDir language(QDir(Server.Options().DataFolder).filePath(QStringLiteral("help/") + rest.first()));
    const QString page = rest.mid(1).join(u'/');
    QStringList candidates;
    if (page.isEmpty())
        candidates << language.filePath(QStringLiteral("index.html"));
    else
        candidates << language.filePath(page + QStringLiteral(".html"))
                   << language.filePath(page + QStringLiteral("/index.html"));
    for (const QString& candidate : candidates) {
        QFile file(candidate);
        if (!QFileInfo(candidate).isFile() || !file.open(QIODevice::ReadOnly))
            continue;
        TDevResponse response;
        response.Body = file.readAll().replace("@HELPBASE@", languageFolder.toUtf8());
        response.ContentType = "text/html; charset=utf-8";
        return response;
    }
    return TDevResponse::Error(404, QStringLiteral("No such help page: ") + Request.Path);
}

} // namespace

void RegisterHelpRoutes(TDevServer& server)
{
    QString base = QUrl(DeploymentSettings().HelpBaseURL).path();
    while (base.startsWith(u'/'))
        base.remove(0, 1);
    const QString prefix = base + QStringLiteral("index.php/");
    const int prefixSegments = static_cast<int>(prefix.count(u'/'));
    QString pattern = prefix + QStringLiteral("{language}/");
    for (int depth = 0; depth <= KDeepestHelpPath; ++depth) {
        server.Route("GET", pattern, [&server, prefixSegments](const TDevRequest& request) {
            return HelpPage(server, request, prefixSegments);
        });
        pattern += QStringLiteral("{p%1}/").arg(depth);
    }
}
