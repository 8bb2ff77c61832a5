#include "DevServer.h"

#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>

void RegisterTranslationRoutes(TDevServer& server)
{
    // Read on every request, so an edited table is served without a restart.
    server.Route("GET", "api/translation/global/", [&server](const TDevRequest&) {
        const auto organizer = LanguageOrganizerFromResourceFolder(
            QDir(server.Options().DataFolder).filePath("translations"));
        return TDevResponse::Xml(organizer->GetLanguageOrganizerAsXMLBytes());
    });
}
