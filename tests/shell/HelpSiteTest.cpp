// The help site of the stand-in: every help address the program builds answers a page of
// the active language, in English and in Norwegian.
#include "common/StandInServerTest.h"

#include "foundation/server/uServerCall.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedpages/uFeedListWindow.h"
#include "nutrition/feeds/Feed.h"
#include "shell/commands/uMainCommands.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The source tree is found relative to the server data folder fixed at build time. absolutePath
// folds the "../.." into a plain path.
QString SourceFolder() { return QDir(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/../../src")).absolutePath(); }

// The help addresses the program's help buttons and menu items open, in the active
// language: the routines that build them, and every page path written in the sources
// (the windows join them to the manual's or the language's address).
QStringList ProgramHelpAddresses(QStringList& Unplaced)
{
    // The addresses come from three groups: the main help controls, the feed-list help targets,
    // and the preference routines, plus page paths scanned out of the sources. Scanned paths that
    // fit no base are appended to Unplaced as "path in file", so the caller can report them.
    QStringList addresses;
    for (const QString& control : MainHelpControls())
        addresses << MainHelpPage(control).URL;
    // Each of the nine buttons is crossed with each of the three feed sources, giving 27 targets
    // before duplicates are dropped.
    for (TFeedListHelp button : {TFeedListHelp::FeedList, TFeedListHelp::FeedPage, TFeedListHelp::FeedColors,
                                 TFeedListHelp::OwnAnalysedFeed, TFeedListHelp::NewFeed, TFeedListHelp::FeedAnalysisPDF,
                                 TFeedListHelp::FeedMix, TFeedListHelp::FeedPrices, TFeedListHelp::Selection})
        for (TFeedSource source : {guaranty, publicsource, ownersource})
            addresses << FeedListHelpTarget(button, source).URL;
    addresses << TPreferences::CorvelEmailHelp() << TPreferences::CorvelContactsHelp()
              << TPreferences::QuickFeedsHelpStableURL() << TPreferences::QuickFeedListHelpURL()
              << TPreferences::DecimalsHelpURL() << TPreferences::UserBreedsHelpURL();

    // Page paths in the sources: "/3..." follows the manual's address, "3manual/..." and
    // "news/..." the language's, a bare "3..." the treatments' pages.
    static const QRegularExpression path(QStringLiteral("\"(/3[a-z0-9/-]*|3manual/[a-z0-9/-]+|news/[a-z0-9-]+|3[a-z][a-z0-9-]*)\""));
    // Every .cpp below the source folder is scanned, at any depth.
    QDirIterator it(SourceFolder(), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.endsWith(QLatin1String("settings/PreferencesObj.cpp")))
            continue; // its addresses are the routines called above
        QFile source(file);
        // A file that cannot be opened is skipped without a report.
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(source.readAll());
        // captured(1) is the path without its quotes. Each quoted occurrence is one match, so
        // repeats are removed later.
        for (auto m = path.globalMatch(text); m.hasNext();) {
            const QString found = m.next().captured(1);
            // The branches are tried in order. A leading slash joins the manual path, "3manual/"
            // or "news/" joins the language's page, and a bare "3..." joins the treatment base
            // only when the same file names that routine. Anything else ends up in Unplaced.
            if (found.startsWith(u'/'))
                addresses << TPreferences::CorvelManualPath() + found;
            else if (found.startsWith(QLatin1String("3manual/")) || found.startsWith(QLatin1String("news/")))
                addresses << TPreferences::NationalWebPage() + found;
            else if (text.contains(QLatin1String("JoomlaTreatmentInfo")))
                addresses << TPreferences::JoomlaTreatmentInfo() + found;
            else
                Unplaced << found + QStringLiteral(" in ") + file;
        }
    }
    // Empty results, as from a routine that gives no address for the active language, are dropped
    // after the duplicates.
    addresses.removeDuplicates();
    addresses.removeAll(QString());
    return addresses;
}

// After the base set-up, the global language tables are replaced by those in the server's
// translation folder. SetActiveCountry then finds both 44 and 47.
class HelpSiteTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        GLanguageOrganizer() = LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
    }
};

TEST_F(HelpSiteTest, EveryHelpAddressOfTheProgramAnswersAPageInTheActiveLanguage)
{
    // The addresses are rebuilt for each pair, because every builder reads the active language.
    for (const auto& [country, language] : {std::pair{44, "en"}, std::pair{47, "nb"}}) {
        SCOPED_TRACE(language);
        GLanguageOrganizer()->SetActiveCountry(country);
        QStringList unplaced;
        const QStringList addresses = ProgramHelpAddresses(unplaced);
        EXPECT_TRUE(unplaced.isEmpty()) << unplaced.join(u'\n').toStdString();
        // This is a floor on the count, so a collection that finds almost nothing cannot pass on a
        // near-empty loop.
        EXPECT_GE(addresses.size(), 35);
        QStringList failed;
        for (const QString& address : addresses) {
            // The language code must sit right after "index.php/" in every address, which is where
            // the active language shows.
            EXPECT_TRUE(address.startsWith(DeploymentSettings().HelpBaseURL + QStringLiteral("index.php/") +
                                           QString::fromLatin1(language) + u'/'))
                << address.toStdString();
            // Failures are gathered instead of asserted one by one, so a single run reports every
            // bad address. Both a status other than 200 and a page whose html lang differs count
            // as failures.
            const TServerOutcome answer = ServerCall(PlainServerCall(address));
            if (answer.Status != 200)
                failed << QStringLiteral("%1 %2").arg(answer.Status).arg(address);
            else if (!answer.BodyText().contains(QStringLiteral("<html lang=\"%1\">").arg(QLatin1String(language))))
                failed << QStringLiteral("not in the language: ") + address;
        }
        EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
    }
}

TEST_F(HelpSiteTest, PagesLinkWithinTheirLanguageAndUnknownPagesAreNotFound)
{
    GLanguageOrganizer()->SetActiveCountry(47);
    // This is the manual's root page for Norwegian (country 47).
    const TServerOutcome page = ServerCall(PlainServerCall(TPreferences::CorvelManualPath()));
    ASSERT_EQ(page.Status, 200);
    EXPECT_TRUE(page.ContentType.startsWith("text/html")) << page.ContentType.toStdString();
    // Relative links of a page resolve from its language's folder, whatever its depth.
    EXPECT_TRUE(page.BodyText().contains(QStringLiteral("<base href=\"/help/index.php/nb/\">")));
    // The root links to the grazing page relatively. Requesting that path under the language page
    // answers the Norwegian text, which confirms the base href resolution.
    EXPECT_TRUE(page.BodyText().contains(QStringLiteral("href=\"3manual/3rations/3grazing\"")));
    const TServerOutcome grazing =
        ServerCall(PlainServerCall(TPreferences::NationalWebPage() + QStringLiteral("3manual/3rations/3grazing")));
    EXPECT_EQ(grazing.Status, 200);
    EXPECT_TRUE(grazing.BodyText().contains(QStringLiteral("Beiting")));

    // The three cases are an unknown page, a language folder that does not exist, and a path whose
    // encoded slashes (%2F) climb out of the language folder. Each must answer 404.
    for (const QString& missing : {TPreferences::NationalWebPage() + QStringLiteral("3manual/no-such-page"),
                                   TPreferences::HelpBase() + QStringLiteral("xx/about"),
                                   TPreferences::NationalWebPage() + QStringLiteral("..%2F..%2Fusers.json")})
        EXPECT_EQ(ServerCall(PlainServerCall(missing)).Status, 404) << missing.toStdString();
}

} // namespace
