// The standard breeds: "horse_api/breeds/legacy/" answers the JSON array of the sample
// breeds in data/breeds/breeds.json, read on every request. No token.

#include "DevServer.h"

#include <QDir>
#include <QFile>

void RegisterBreedRoutes(TDevServer& server)
{
    server.Route("", "horse_api/breeds/legacy/", [&server](const TDevRequest& request) {
        if (request.Method != "GET")
            return TDevResponse::Error(405, QStringLiteral("The breeds are read with GET"));
        QFile file(QDir(server.Options().DataFolder).filePath(QStringLiteral("breeds/breeds.json")));
        if (!file.open(QIODevice::ReadOnly))
            return TDevResponse::Error(500, QStringLiteral("Cannot read the sample breeds"));
        return TDevResponse::Json(file.readAll());
    });
}
