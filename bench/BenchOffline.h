#pragma once
// An offline start for the benchmarks: the program's addresses on a closed loopback port,
// and the sample offline copies and an offline feed collection in the data root.
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/PreferencesObj.h"

#include <QFile>
#include <QString>

namespace bench {

inline void PrepareOfflineStart()
{
    TDeploymentSettings settings;
    settings.ProductionBaseURL = QStringLiteral("http://127.0.0.1:9/");
    settings.DevelopmentBaseURL = settings.ProductionBaseURL;
    settings.ResourceBaseURL = QStringLiteral("http://127.0.0.1:9/resources/");
    settings.HelpBaseURL = QStringLiteral("http://127.0.0.1:9/help/");
    SetDeploymentSettings(settings);
    const QString source = QStringLiteral(LYNVALE_SOURCE_DIR);
    const QString offline = TPreferences::OffLineFolder();
    for (const char* file : {"EnumTranslations.xml", "FeedTypes.xml", "LynvaleT3Requirements.xml",
                             "NutrientOrganizer.xml", "RequirementCompliances.xml"})
        QFile::copy(source + "/server/data/resources/general/" + file, offline + file);
    QFile::copy(source + "/server/data/breeds/breeds.json", offline + "breeds.json");
    QFile::copy(source + "/tests/fixtures/feedstartup/OffLineFeedCollection.xml", offline + "OffLineFeedCollection.xml");
}

} // namespace bench
