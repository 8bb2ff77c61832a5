// The diet help page's headless half: nutrient lines and colours, constituents, the
// verdict on a nutrient, the contribution table and the choice of the guide page, online
// against the stand-in's guide pages and offline from the guides folder.
#include "common/HorseReportTestSupport.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"

#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/horsepages/uHorseDietHelp.h"

#include <QDir>
#include <QFile>

namespace {

// Texts are compared by their keys: a language of country 44 without texts.
class HorseDietHelpTest : public HorseReportTest {
protected:
    // A fresh language organiser is set in every test, so the country 47 chosen by the offline
    // test does not carry over to later tests.
    void SetUp() override
    {
        HorseReportTest::SetUp();
        GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
        GLanguageOrganizer()->AddCountry(44);
        GLanguageOrganizer()->SetActiveCountry(44);
    }
};

// The display name equals the nutrient and the chart flag equals the flag, so line texts and
// colours depend only on requirement, intake and flag.
TNutrientFigure HelpFigure(const char* Nutrient, double Requirement, double Intake, TFlag Flag)
{
    TNutrientFigure f;
    f.Nutrient = QString::fromLatin1(Nutrient);
    f.DisplayName = f.Nutrient;
    f.Unit = QStringLiteral("g");
    f.Requirement = Requirement;
    f.Intake = Intake;
    f.Flag = Flag;
    f.ChartFlag = Flag;
    return f;
}

void WriteGuideFixture(const QString& FileName, const QByteArray& Text)
{
    QFile file(FileName);
    // ASSERT_TRUE returns only from this helper. The calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << FileName.toStdString();
    file.write(Text);
}

} // namespace

// A line is the name, two spaces and intake as a percentage of requirement: 16 of 20 gives 80 %,
// and 123.4 of 100 shows as 120 %. A requirement of 0 or below gives no percentage.
TEST_F(HorseDietHelpTest, NutrientLinesVerdictsAndColours)
{
    TRationFigures figures;
    figures.Nutrients << HelpFigure("Calcium", 20, 16, fcRed) << HelpFigure("Zinc", 0, 3, fcGreen)
                      << HelpFigure("Copper", -1, 3, fcYellow) << HelpFigure("Energy", 100, 123.4, fcYellow)
                      << HelpFigure("Protein", 100, 100, fcGreen);
    EXPECT_EQ(DietHelpNutrientLines(figures),
              (QStringList{"Calcium  (80%)", "Zinc  ", "Copper  ", "Energy  (120%)", "Protein  (100%)"}));
    EXPECT_EQ(FirstRedDietHelpLine(figures), 0);
    // Energy, flagged yellow at 123.4 %, reads as red. Protein, green at exactly 100 %, does not.
    EXPECT_TRUE(DietHelpLineIsRed(figures.Nutrients[3]));
    EXPECT_FALSE(DietHelpLineIsRed(figures.Nutrients[4]));
    EXPECT_EQ(FirstRedDietHelpLine(TRationFigures()), -1);

    struct TCase {
        int Index;
        bool Shown;
        const char* Sufficiency;
        const char* Guide;
    };
    // Below the requirement gives tooLittle and the "-" guide page, above gives tooMuch and the
    // "+" page, and exactly met gives optimal with no guide. Zinc (requirement 0) and Copper
    // (below 0) show no verdict.
    const TCase cases[] = {
        {0, true, "ReadMoreTxt: Calcium-tooLittleTxt", "calcium-.html"},
        {1, false, "", ""},
        {2, false, "", ""}, // a requirement below 0 is none: no "too much" with a guide
        {3, true, "ReadMoreTxt: Energy-tooMuchTxt", "energy+.html"},
        {4, true, "Protein optimalTxt", ""},
    };
    for (const TCase& c : cases) {
        const TNutrientVerdict v = NutrientVerdict(figures.Nutrients[c.Index]);
        EXPECT_EQ(v.SufficiencyShown, c.Shown) << c.Index;
        EXPECT_EQ(v.Sufficiency, QString::fromLatin1(c.Sufficiency)) << c.Index;
        EXPECT_EQ(v.GuideFile, QString::fromLatin1(c.Guide)) << c.Index;
    }
    // A constituent's guide is its "+" page, starch+.html for Starch.
    EXPECT_EQ(ConstituentGuideFile(QStringLiteral("Starch")), QStringLiteral("starch+.html"));
}

// Only reported constituents are listed, in the fixed order Starch, Fat, Biotin and not in the
// reported order. Calcium, a nutrient, never appears.
TEST_F(HorseDietHelpTest, ConstituentsInTheirOrderWhenReported)
{
    SetReported({"Biotin", "Calcium", "Starch", "Fat"});
    EXPECT_EQ(DietHelpConstituents(), (QStringList{"Starch", "Fat", "Biotin"}));
    SetReported({"Calcium"});
    EXPECT_TRUE(DietHelpConstituents().isEmpty());
}

// A feed named "<script>" shows as text; the share column only with a total; a
// requirement below 0 gives neither a requirement nor a percentage.
TEST_F(HorseDietHelpTest, ContributionTableGolden)
{
    auto horse = MakeHorse(QStringLiteral("Bella"), acMaintenance, 500);
    // A feed name with markup checks escaping: it must show as &lt;script&gt; and not as a live
    // tag.
    GiveFeed(*horse, QStringLiteral("<script>alert(1)</script>"), hay, 8, {{"Calcium", 4}});
    GiveFeed(*horse, QStringLiteral("Mineral mix"), vitminmix, 0.05, {{"Calcium", 200}});
    TRationFigures figures;
    // FeedIDs come in feed-type order, and Contributions follow that order: 8 × 4 = 32 from the
    // hay and 0.05 × 200 = 10 from the mix, which add up to the intake of 42.
    horse->FeedList->GetFeedIDsTypeSortedAsIDList(figures.FeedIDs);
    TNutrientFigure calcium = HelpFigure("Calcium", 30, 42, fcYellow);
    calcium.Contributions = {32, 10};
    TNutrientFigure zinc = HelpFigure("Zinc", -1, 0, fcGreen);
    zinc.Contributions = {0, 0};
    const QString withShare = NutrientContributionTableHtml(*horse, figures, calcium);
    const QString without = NutrientContributionTableHtml(*horse, figures, zinc);
    EXPECT_FALSE(withShare.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(withShare.contains(QStringLiteral("&lt;script&gt;")));
    // Both tables are compared against one golden file, separated by a dashed line, so a change to
    // either table shows up.
    ExpectMatchesGolden(withShare + QStringLiteral("\r\n----\r\n") + without,
                        QStringLiteral("horse/nutrientinfo.html"));

    TTempDataRoot root;
    // The table is written as nutrientinfo.html in the temp folder under the temporary data root,
    // and it reads back as the same UTF-8 text.
    const QString path = WriteNutrientInfoFile(withShare);
    ASSERT_EQ(path, TPreferences::TempFolder() + QStringLiteral("nutrientinfo.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), withShare);
}

// Offline the guide comes from the nutrient's guides folder, as a file address.
TEST_F(HorseDietHelpTest, OfflineGuideFromTheGuidesFolder)
{
    TTempDataRoot root;
    SetServerOnline(false);
    GLanguageOrganizer()->AddCountry(47);
    GLanguageOrganizer()->SetActiveCountry(47);
    // Offline the file name is the country code followed by the guide name, 47calcium-.html,
    // inside the nutrient's guides folder.
    const QString file = TPreferences::GuidesFolder(QStringLiteral("Calcium")) + QStringLiteral("47calcium-.html");
    WriteGuideFixture(file, "<html><body>Kalsium</body></html>");
    const TGuideChoice found = ChooseNutrientGuide(QStringLiteral("Calcium"), QStringLiteral("calcium-.html"));
    // The URL and the hint both use the canonical path, so the comparison does not depend on how
    // the folder path was spelled.
    EXPECT_EQ(found.Url, QUrl::fromLocalFile(QFileInfo(file).canonicalFilePath()));
    EXPECT_EQ(found.Hint, QFileInfo(file).canonicalFilePath());
    EXPECT_TRUE(ChooseNutrientGuide(QStringLiteral("Calcium"), QStringLiteral("calcium+.html")).Url.isEmpty());
    // A name that climbs out of the folder finds nothing.
    WriteGuideFixture(TPreferences::GuidesFolder() + QStringLiteral("47secret.html"), "x");
    // A 47secret.html does exist one folder up, so the empty result shows the name is refused and
    // not merely missing.
    EXPECT_TRUE(ChooseNutrientGuide(QStringLiteral("Calcium"), QStringLiteral("/../secret.html")).Url.isEmpty());
    // Online is set back so that later tests start online again.
    SetServerOnline(true);
}

namespace {

// Fixture that loads the server data's translations, makes country 47 active and goes online.
// FRoot keeps a temporary data root for the life of each test.
class DietHelpGuideStandInTest : public TUserStandInTest {
protected:
    void SetUp() override
    {
        TUserStandInTest::SetUp();
        GLanguageOrganizer() =
            LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
        GLanguageOrganizer()->SetActiveCountry(47);
        SetServerOnline(true);
    }
    QString Guide(const char* Nutrient, const char* File) const
    {
        // Builds the guide resource URL the way the page should, so expected choices are compared
        // as full URL strings.
        return TPreferences::VarnholdGuidesResourceURL(QString::fromLatin1(Nutrient), QString::fromLatin1(File));
    }
    TTempDataRoot FRoot;
};

} // namespace

// Country 47's page is chosen when the server has it. Otherwise the country-44 page is chosen, and
// otherwise nothing. Online, Url and Hint are the same text.
TEST_F(DietHelpGuideStandInTest, CountryPageThenEnglishThenNone)
{
    struct TCase {
        const char* Nutrient;
        const char* File;
        const char* Expected; // empty: no guide
    };
    const TCase cases[] = {
        {"Calcium", "calcium-.html", "47calcium-.html"},
        {"Phosphorus", "phosphorus-.html", "44phosphorus-.html"},
        {"Starch", "starch+.html", "44starch+.html"},
        {"Selenium", "selenium-.html", ""},
    };
    for (const TCase& c : cases) {
        const TGuideChoice choice = ChooseNutrientGuide(QString::fromLatin1(c.Nutrient), QString::fromLatin1(c.File));
        // An empty Expected means no guide, which is compared as an empty string.
        const QString expected = *c.Expected ? Guide(c.Nutrient, c.Expected) : QString();
        EXPECT_EQ(choice.Url.toString(), expected) << c.Nutrient;
        EXPECT_EQ(choice.Hint, expected) << c.Nutrient;
    }
}

TEST_F(DietHelpGuideStandInTest, ServerFaultsOnBothProbesGiveNoGuide)
{
    // Server errors on the guide requests for calcium leave both the country page and the fallback
    // unavailable, so no guide is chosen.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("resources/guides/calcium/:2:status=500")));
    EXPECT_TRUE(ChooseNutrientGuide(QStringLiteral("Calcium"), QStringLiteral("calcium-.html")).Url.isEmpty());
    // Slow answers on both probes: no guide either.
    SetHttpTimeScale(0.005);
    ASSERT_TRUE(Server->AddFault(QStringLiteral("resources/guides/calcium/:2:delay=3000")));
    EXPECT_TRUE(ChooseNutrientGuide(QStringLiteral("Calcium"), QStringLiteral("calcium-.html")).Url.isEmpty());
    // The time scale is set back to 1.0 before the last request, which then finds the country page
    // again. The delays and errors do not outlast their two probes.
    SetHttpTimeScale(1.0);
    // Afterwards the country's page again.
    EXPECT_EQ(ChooseNutrientGuide(QStringLiteral("Calcium"), QStringLiteral("calcium-.html")).Url.toString(),
              Guide("Calcium", "47calcium-.html"));
}
