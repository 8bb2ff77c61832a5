// Fuzz target: a server answer for one of the start-up resources (version file, resource
// documents) as the start-up checks it before it replaces a stored copy.
#include "FuzzSupport.h"
#include "shell/startup/uMainStartServices.h"

#include <cmath>

LYNVALE_FUZZ_TARGET(startup_resources)(const uint8_t* data, size_t size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(data, size);
    const QString text = QString::fromUtf8(bytes);
    const double version = VersionNumberOfText(text);
    FUZZ_CHECK(std::isfinite(version) || std::isinf(version), text);
    for (const char* root : {"LanguageOrganizer", "EnumTranslations", "NutrientOrganizer", "FeedTypes",
                             "RequirementSystem", "RequirementComplianceSystem"}) {
        const bool accepted = TextIsDocumentWithRoot(text, QString::fromLatin1(root));
        FUZZ_CHECK(!accepted || text.contains(QString::fromLatin1(root)), text);
    }
    (void)FileIsDocumentWithRoot(FuzzInputFile(bytes, QStringLiteral(".xml")), QStringLiteral("FeedTypes"));
    return 0;
}
