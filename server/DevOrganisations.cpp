#include "DevServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The sample organisations (with their logo paths) and the users' brand edit rights,
// read from organisations.json of the data folder on every request.
namespace {

bool ReadSample(const TDevServer& server, QJsonObject& sample, TDevResponse& failure)
{
    QFile file(QDir(server.Options().DataFolder).filePath("organisations.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        failure = TDevResponse::Error(500, QStringLiteral("The organisations' sample data cannot be read"));
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        failure = TDevResponse::Error(500, QStringLiteral("organisations.json: ") + error.errorString());
        return false;
    }
    sample = document.object();
    return true;
}

QByteArray JsonText(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// GET feed/brand_edit_list/<token>/: {"brand_list": [...]} of the token's user, empty
// for a user without rights.
TDevResponse BrandEditList(const TDevServer& server, const TDevRequest& request)
{
    if (request.Method != "GET")
        return TDevResponse::Error(405, QStringLiteral("Only GET is offered here"));
    QJsonObject sample;
    TDevResponse failure;
    if (!ReadSample(server, sample, failure))
        return failure;
    QJsonArray brands;
    for (const QJsonValue& entry : sample.value("BrandEditRights").toArray()) {
        const QJsonObject rights = entry.toObject();
        if (rights.value("UserID").toInt(-1) == request.UserID)
            brands = rights.value("Brands").toArray();
    }
    return TDevResponse::Json(JsonText(QJsonObject{{"brand_list", brands}}));
}

// GET api/organisation/<id>/logo_list/: {"logo_list": [...]} of the organisation; 404 for
// an organisation the sample does not hold.
TDevResponse LogoList(const TDevServer& server, const TDevRequest& request)
{
    if (request.Method != "GET")
        return TDevResponse::Error(405, QStringLiteral("Only GET is offered here"));
    bool ok = false;
    const int id = request.Params.value("organisation").toInt(&ok);
    if (!ok)
        return TDevResponse::Error(404, QStringLiteral("Not an organisation ID: ")
                                            + request.Params.value("organisation"));
    QJsonObject sample;
    TDevResponse failure;
    if (!ReadSample(server, sample, failure))
        return failure;
    for (const QJsonValue& entry : sample.value("Organisations").toArray()) {
        const QJsonObject organisation = entry.toObject();
        if (organisation.value("OrganisationID").toInt(-1) == id)
            return TDevResponse::Json(JsonText(QJsonObject{{"logo_list", organisation.value("Logos").toArray()}}));
    }
    return TDevResponse::Error(404, QStringLiteral("No organisation %1").arg(id));
}

} // namespace

void RegisterOrganisationRoutes(TDevServer& server)
{
    // Registered for every method, so they replace the table's placeholders.
    server.Route("", "feed/brand_edit_list/{token}/",
                 [&server](const TDevRequest& request) { return BrandEditList(server, request); });
    server.Route("", "api/organisation/{organisation}/logo_list/",
                 [&server](const TDevRequest& request) { return LogoList(server, request); });
}

QList<int> DevUserEditBrands(const TDevServer& server, int userID)
{
    QJsonObject sample;
    TDevResponse failure;
    QList<int> brands;
    if (!ReadSample(server, sample, failure))
        return brands;
    for (const QJsonValue& entry : sample.value("BrandEditRights").toArray()) {
        const QJsonObject rights = entry.toObject();
        if (rights.value("UserID").toInt(-1) != userID)
            continue;
        // Entries that are no whole number name no brand.
        for (const QJsonValue& brand : rights.value("Brands").toArray())
            if (brand.isDouble())
                brands << brand.toInt();
    }
    return brands;
}
