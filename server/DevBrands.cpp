// The brand list: "brand/list/<token>/" answers the sample brand catalogue (XML, root
// "brandlist") from data/brands/brandlist.xml, read on every request.

#include "DevServer.h"

#include <QDir>
#include <QFile>

void RegisterBrandRoutes(TDevServer& server)
{
    server.Route("", "brand/list/{token}/", [&server](const TDevRequest& request) {
        if (request.Method != "GET")
            return TDevResponse::Error(405, QStringLiteral("The brand list is read with GET"));
        QFile file(QDir(server.Options().DataFolder).filePath(QStringLiteral("brands/brandlist.xml")));
        if (!file.open(QIODevice::ReadOnly))
            return TDevResponse::Error(500, QStringLiteral("Cannot read the sample brand list"));
        return TDevResponse::Xml(file.readAll());
    });
}
