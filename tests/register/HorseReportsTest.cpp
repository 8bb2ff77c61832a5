// The horse's HTML reports: golden pages of the fixture mare and the status section of
// every category, and the rules of the tables (per cent, colours, splits, per-kg advice).
#include "common/HorseReportTestSupport.h"

#include "foundation/report/HtmlReportRoutines.h"
#include "common/RecordingNotifier.h"
#include "foundation/core/ProgramEnd.h"
#include "register/reports/uHorseReports.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Fixture that adds a temporary directory for rewritten catalogue files and a helper for a
// one-feed horse. FDir lives as long as each test, so the organizer file written into it can still
// be read while the test runs.
class HorseReportsTest : public HorseReportTest {
protected:
    // The nutrient catalogue with "Requirementlist" holding Nutrients (no such schema
    // when Present is false).
    void UseRequirementList(const QStringList& Nutrients, bool Present = true)
    {
        QString text = ReadReportFixture(HorseReportFixture(QStringLiteral("NutrientOrganizer-horse.xml")));
        // The pattern is static, so it is compiled once for every call. The non-greedy ".*?"
        // together with DotMatchesEverythingOption spans line breaks but stops at the first
        // closing tag. Only the Requirementlist schema block is cut out, not the schemas after it.
        static const QRegularExpression schema(
            QStringLiteral("<NutrientSchema Name=\"Requirementlist\" >.*?</NutrientSchema>"),
            QRegularExpression::DotMatchesEverythingOption);
        // An empty replacement removes the schema altogether. This is the Present == false case,
        // which differs from an empty Nutrients list: that keeps the schema with an empty group.
        QString replacement;
        if (Present) {
            // The new schema has a single group "R" with one Nutrient element per name, in the
            // given order.
            replacement = QStringLiteral("<NutrientSchema Name=\"Requirementlist\" ><NutrientGroup Name=\"R\" >");
            for (const QString& nutrient : Nutrients)
                replacement += QStringLiteral("<Nutrient Value=\"%1\" />").arg(nutrient);
            replacement += QStringLiteral("</NutrientGroup></NutrientSchema>");
        }
        text.replace(schema, replacement);
        // The rewritten catalogue goes into the fixture's temporary directory, so the shared
        // fixture file is never changed.
        const QString file = FDir.filePath(QStringLiteral("organizer.xml"));
        QFile out(file);
        // ASSERT_* works here because the helper returns void; on failure only this helper
        // returns, and the test body goes on.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
        out.close();
        // A fresh organizer replaces the global one, so nothing from an earlier load stays in it.
        // The active parameters are set after the load, on the new catalogue.
        GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
        GNutrientOrganizer()->LoadfromXMLFile(file);
        GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("AllNutrients"));
    }

    // A horse of 500 kg fed 1 kg of one grain feed with Values, in one meal.
    static std::unique_ptr<THorse> OneFeedHorse(const QMap<QString, double>& Values, TFeedType Type = grain)
    {
        auto horse = MakeHorse(QStringLiteral("Test"), acMaintenance, 500);
        // The feed is given before the meal fields are set. Its trailing list has one entry,
        // matching the single meal set on the next line.
        GiveFeed(*horse, QStringLiteral("Feed"), Type, 1, Values, {1});
        horse->NumberOfMeals = 1;
        // Meal times are held as strings of seconds; the per-meal test below reads them that way.
        horse->MealHours = {QStringLiteral("25200")};
        return horse;
    }

    // Removed together with its files when the fixture is destroyed after each test.
    QTemporaryDir FDir;
};

// Each page of the fixture mare is compared with its stored golden HTML, so any change in markup,
// rounding or text shows up as a diff.
TEST_F(HorseReportsTest, GoldenPagesOfTheFixtureMare)
{
    auto mare = MakeMare();
    // The agent message carries markup; the golden feeding plan pins how it is written into the
    // page.
    mare->AgentMessage = QStringLiteral("Give the <b>oats</b> soaked.");
    ExpectMatchesGolden(ForplanAsHTML(*mare, true), HorseReportFixture(QStringLiteral("forplan.html")));
    // For this mare the second argument does not change the feeding plan; both calls must give the
    // same text.
    EXPECT_EQ(ForplanAsHTML(*mare, true), ForplanAsHTML(*mare, false));
    ExpectMatchesGolden(ForplanExtendedAsHTML(*mare, true), HorseReportFixture(QStringLiteral("forplan-extended.html")));
    ExpectMatchesGolden(RequirementsAsHTML(*mare), HorseReportFixture(QStringLiteral("requirements.html")));
    ExpectMatchesGolden(RequirementsShortAsHTML(*mare), HorseReportFixture(QStringLiteral("requirements-short.html")));
    ExpectMatchesGolden(RationSimpleAsHTML(*mare), HorseReportFixture(QStringLiteral("ration-simple.html")));
    ExpectMatchesGolden(RationShortAsHTML(*mare), HorseReportFixture(QStringLiteral("ration-short.html")));
    EXPECT_TRUE(RationShort_Experiment(*mare).isEmpty());
}

// All category status sections are joined into one golden file. Each one is preceded by an HTML
// comment naming its case, so a diff points to the case that changed.
TEST_F(HorseReportsTest, GoldenStatusSectionOfEveryCategory)
{
    QString all;
    // The lambda captures `all` by reference and always asks for the status section with the flag
    // set to true.
    auto add = [&all](const char* Title, THorse& Horse) {
        all += QStringLiteral("<!-- ") + QString::fromLatin1(Title) + QStringLiteral(" -->\r\n") +
               StatusInfoAsHTML(Horse, true);
    };
    auto mare = MakeMare();
    add("maintenance with roughage", *mare);
    auto active = MakeHorse(QStringLiteral("Active"), acMaintenance, 500);
    active->Data.UserDefWorkFactor = 0.101;
    active->IsGrazing = true;
    active->Data.HoursOnPasture = 6;
    add("active maintenance, grazing", *active);
    auto young = MakeYoungHorse();
    young->Data.YoungHorseWeightGainRate = wgFast;
    add("young, fast growth", *young);
    auto training = MakeHorse(QStringLiteral("Runner"), acTraining, 480);
    training->Data.WorkIntensity = wiModerate;
    training->Data.UserDefWorkFactor = 0.5;
    add("training", *training);
    auto pregnant = MakePregnantMare();
    add("pregnant, month 7", *pregnant);
    // The same pregnant mare is changed after its first entry, so the second entry differs from
    // the first only by the work factor.
    pregnant->Data.UserDefWorkFactor = 0.25;
    add("pregnant, month 7, working", *pregnant);
    auto lactating = MakeLactatingMare();
    lactating->Data.UserDefMaintenanceEnergyFactor = 0.1;
    add("lactating, fattening", *lactating);
    auto stallion = MakeHorse(QStringLiteral("Sire"), acBreedingMale, 600);
    // A negative maintenance energy factor is the slimming case; StatusSectionRules shows -0.15
    // printed as 15%.
    stallion->Data.UserDefMaintenanceEnergyFactor = -0.15;
    add("breeding stallion, slimming", *stallion);
    // A weight of 0 kg gives a horse with no weighing. Its status falls back to the made-up
    // weight, as StatusSectionRules checks.
    auto unweighed = MakeHorse(QStringLiteral("New"), acMaintenance, 0);
    add("no weighing", *unweighed);
    ExpectMatchesGolden(all, HorseReportFixture(QStringLiteral("status-sections.html")));
}

TEST_F(HorseReportsTest, PercentColumn)
{
    // The per cent column only appears with this preference on; the header check below depends on
    // it.
    GUserPreferences()->SetShowPercentageDeviationInRation(true);
    UseRequirementList({QStringLiteral("Calcium"), QStringLiteral("Starch"), QStringLiteral("Copper")});
    SetReported({"Calcium", "Starch", "Copper"});
    // Each case is a calcium amount and the per cent its row must end with. The deviation cases in
    // SimplePageDeviationAndGrams imply a 30 g requirement. Against that, these amounts are 95.4
    // %, 104.6 % and 1234 %, which fits two significant figures: 95, 100, 1200.
    const struct {
        double Calcium;
        const char* Percent;
    } cases[] = {{28.62, "95"}, {31.38, "100"}, {370.2, "1200"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Percent);
        auto horse = OneFeedHorse({{"Calcium", c.Calcium}, {"Starch", 100}, {"Copper", 50}});
        const QString table = NutrientAmountsTableAsHtml(*horse);
        EXPECT_TRUE(table.contains(QStringLiteral("<th width=\"17%\" align=\"center\">%</th>")));
        // Every cell sits on its own line, so offsets from the name line pick cells. +2 holds the
        // value that reads "-" for copper, +4 the balance, and +5 the per cent cell that closes
        // the row.
        const QStringList lines = table.split(QStringLiteral("\r\n"));
        // QStringList::indexOf with a regular expression needs the whole line to match. The
        // leading ".*>" takes in the cell's attributes, and "\*?" allows the asterisk that may
        // follow the name.
        const qsizetype calcium = lines.indexOf(QRegularExpression(QStringLiteral(".*>Calcium\\*?</td>")));
        // A missing row ends the whole test, not just this case, because the lookups below would
        // index out of range.
        ASSERT_GE(calcium, 0);
        EXPECT_TRUE(lines.at(calcium + 5).endsWith(QStringLiteral(">%1</td></tr>").arg(QString::fromLatin1(c.Percent))))
            << lines.at(calcium + 5).toStdString();
        // Starch has a requirement of 0: an empty cell.
        const qsizetype starch = lines.indexOf(QRegularExpression(QStringLiteral(".*>Starch\\*?</td>")));
        ASSERT_GE(starch, 0);
        EXPECT_EQ(lines.at(starch + 5), QStringLiteral("<td>&nbsp;</td></tr>"));
        // Copper cannot be calculated at 500 kg: "-", no balance, no per cent.
        const qsizetype copper = lines.indexOf(QRegularExpression(QStringLiteral(".*>Copper\\*?</td>")));
        ASSERT_GE(copper, 0);
        // Copper is the case whose requirement cannot be worked out at this weight, so its value
        // cell shows "-".
        EXPECT_TRUE(lines.at(copper + 2).endsWith(QStringLiteral("\">-</td>")));
        EXPECT_TRUE(lines.at(copper + 4).endsWith(QStringLiteral("\"></td>")));
        EXPECT_EQ(lines.at(copper + 5), QStringLiteral("<td>&nbsp;</td></tr>"));
    }
}

TEST_F(HorseReportsTest, PerMealTable)
{
    auto mare = MakeMare();
    // The mare's table has four 15%-wide header cells, and its meal headers show times as hhmm,
    // such as 0700 and 1800.
    const QString three = NutrientIntakePerMealAsHtml(*mare, {QStringLiteral("Starch")}, AllButDigestiveMedicalFeedClass,
                                                      true, false);
    EXPECT_EQ(three.count(QStringLiteral("width=\"15%\"")), 4);
    EXPECT_TRUE(three.contains(QStringLiteral(">0700</th>")));
    EXPECT_TRUE(three.contains(QStringLiteral(">1800</th>")));
    mare->NumberOfMeals = 0;
    // With no meals only two header cells remain, one of them the 37% total column. The bucket
    // feed class adds its suffix to the feed row. This call gives a whole page, from the classic
    // head to the closing body and html tags.
    const QString none = NutrientIntakePerMealAsHtml(*mare, {QStringLiteral("Starch")}, BucketFeedClass, true, true);
    EXPECT_EQ(none.count(QStringLiteral("<th width=")), 2);
    EXPECT_TRUE(none.contains(QStringLiteral("<th width=\"37%\" align=\"center\">Total ration</th>")));
    EXPECT_TRUE(none.contains(QStringLiteral(" - bucket feed</td>")));
    EXPECT_TRUE(none.startsWith(ClassicReportHead()));
    EXPECT_TRUE(none.endsWith(QStringLiteral("</body></html>\r\n")));

    // A missing meal hour and one that is no whole number of seconds read as 0.
    mare->NumberOfMeals = 3;
    // Three meals but only two hour strings. The missing third one and the non-numeric "abc" both
    // come out as 0000, which gives the two such headers.
    mare->MealHours = {QStringLiteral("25200"), QStringLiteral("abc")};
    const QString broken = NutrientIntakePerMealAsHtml(*mare, {QStringLiteral("Starch")}, BucketFeedClass, false, false);
    EXPECT_EQ(broken.count(QStringLiteral(">0000</th>")), 2);

    // Starch per meal and in total, in g per kg of 500 kg.
    const struct {
        double Starch;
        const char* MealColour;
        const char* TotalColour;
    } cases[] = {{500, "#000000", "#000000"}, {750, "#008000", "#000000"}, {1000, "#FF0000", "#000000"},
                 {1001, "#FF0000", "#FF0000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Starch);
        auto horse = OneFeedHorse({{"Starch", c.Starch}});
        const QString table =
            NutrientIntakePerMealAsHtml(*horse, {QStringLiteral("Starch")}, AllButDigestiveMedicalFeedClass, true, false);
        // The text after the Starch name cell starts with the meal cell, whose font tag is
        // self-closing, and the next line is the total cell, whose tag is not. Each form is
        // checked exactly as written.
        const QString row = table.section(QStringLiteral(">Starch, g</td>\r\n"), 1);
        EXPECT_TRUE(row.startsWith(QStringLiteral("<td Align=\"center\"><font color=\"%1\"/>").arg(QLatin1String(c.MealColour))))
            << row.left(60).toStdString();
        EXPECT_TRUE(row.section(QStringLiteral("\r\n"), 1, 1)
                        .startsWith(QStringLiteral("<td Align=\"center\"><font color=\"%1\">").arg(QLatin1String(c.TotalColour))));
    }
    // Without a body weight (one stored as 0 kg) every cell stays black.
    auto unweighed = MakeHorse(QStringLiteral("Unweighed"), acMaintenance, 0);
    // A weighing of 0 kg recorded today makes the current weight 0, not the made-up weight. With
    // no per-kg figure, every colour stays black even for 5000 g.
    unweighed->BodyWeights.Add(DateToDelphiSerial(Today()), 0, 1);
    GiveFeed(*unweighed, QStringLiteral("Feed"), grain, 1, {{"Starch", 5000}}, {1});
    unweighed->NumberOfMeals = 1;
    const QString black =
        NutrientIntakePerMealAsHtml(*unweighed, {QStringLiteral("Starch")}, AllButDigestiveMedicalFeedClass, true, false);
    EXPECT_TRUE(black.contains(QStringLiteral("<td Align=\"center\"><font color=\"#000000\"/>5000</td>"))) << black.toStdString();
    EXPECT_EQ(unweighed->BodyWeightNow(), 0.0);
    EXPECT_TRUE(black.contains(QStringLiteral("<td Align=\"center\"><font color=\"#000000\">5000</td>")));
}

// The requirement page spreads the Requirementlist nutrients over a left and a right table. Each
// case gives the number of white rows expected in each, and each table keeps exactly one header
// row even when it is empty.
TEST_F(HorseReportsTest, RequirementPageSplitsTheSchema)
{
    const QStringList nine = {"Energy", "Protein", "Calcium", "Phosphorus", "Magnesium", "Sodium", "Iron", "Selenium",
                              "Cobalt"};
    const struct {
        QStringList Nutrients;
        int Left;
        int Right;
    } cases[] = {{nine, 5, 4}, {nine + QStringList{QStringLiteral("Vitamin_A")}, 6, 4}, {{}, 0, 0},
                 {{QStringLiteral("Energy")}, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Nutrients.size());
        UseRequirementList(c.Nutrients);
        auto mare = MakeMare();
        const QString page = RequirementsAsHTML(*mare);
        // "table table" matches the page's markup as written. The right part is everything after
        // the right table's start, and the left part runs from the left table's start up to the
        // right one.
        const QString right = page.section(QStringLiteral("<table table align=\"right\""), 1);
        const QString left = page.section(QStringLiteral("<table table align=\"left\""), 1).section(
            QStringLiteral("<table table align=\"right\""), 0, 0);
        const QString row = QStringLiteral("<tr bgcolor=\"#FFFFFF\">");
        EXPECT_EQ(left.count(row), c.Left);
        EXPECT_EQ(right.count(row), c.Right);
        EXPECT_EQ(left.count(QStringLiteral("<tr bgcolor=\"#CCFFCC\" height=\"25\">")), 1);
        EXPECT_EQ(right.count(QStringLiteral("<tr bgcolor=\"#CCFFCC\" height=\"25\">")), 1);
    }
}

TEST_F(HorseReportsTest, MissingRequirementListEndsTheProgramButStillGivesThePage)
{
    // The notifier records the messages that would be shown while it is alive.
    TRecordingNotifier notifier;
    QList<int> endCodes;
    // The hook records exit codes instead of ending the test process.
    SetProgramEndHook([&endCodes](int code) { endCodes << code; });
    // With Present == false the Requirementlist schema is removed from the catalogue altogether.
    UseRequirementList({}, false);
    auto mare = MakeMare();
    const QString page = RequirementsAsHTML(*mare);
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_EQ(notifier.Messages.first(),
              QStringLiteral("Please restart Lynvale with internet connection\r\nAn updated version of the file "
                             "\"NutrientOrganizer.xml\" will be downloaded\r\nError: NutrientSchema \"Requirementlist\" "
                             "is missing"));
    // The close comes once the page is no longer in use, and is asked for once.
    EXPECT_TRUE(endCodes.isEmpty());
    // A second page build must not add a second message: the end is asked for only once.
    RequirementsAsHTML(*mare);
    EXPECT_EQ(notifier.Messages.size(), 1);
    // Delivering the posted meta-call events runs the queued end, which records exit code 0.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(endCodes, QList<int>{0});
    EXPECT_TRUE(page.endsWith(QStringLiteral("</body></html>\r\n")));
    EXPECT_FALSE(page.contains(QStringLiteral("<td Align=\"left\"><font face=\"Arial\" size=\"2\"><b>")));
    // The status table and the two requirement tables keep their header rows, but no nutrient row.
    EXPECT_EQ(page.count(QStringLiteral("<tr bgcolor=\"#CCFFCC\" height=\"25\">")), 3); // status and two tables
    // The nutrient table of the feeding plan has no row and no asterisk note either.
    const QString table = NutrientAmountsTableAsHtml(*mare);
    EXPECT_FALSE(table.contains(QStringLiteral("<tr bgcolor=\"#FFFFFF\">")));
    EXPECT_FALSE(table.contains(QStringLiteral("asterisk")));
}

// The comment cell of the advice row that follows the row naming Nutrient.
QString AdviceComment(const QString& Section, const QString& NameCell)
{
    const QStringList lines = Section.split(QStringLiteral("\r\n"));
    const qsizetype at = lines.indexOf(NameCell);
    return at >= 0 && at + 2 < lines.size() ? lines.at(at + 1) + QStringLiteral("|") + lines.at(at + 2) : QString();
}

// At 500 kg the g/kg figure is grams / 500: 1234 g gives 2.47, 900 g gives 1.80, and 1000 g gives
// 2.00 (red). Amounts are rounded to tens with halves going to the even ten: 1225 gives 1220 and
// 1235 gives 1240.
TEST_F(HorseReportsTest, AdviceAmountsAndStarch)
{
    SetReported({"Starch"});
    const struct {
        double Starch;
        const char* Amount;
        const char* Comment;
    } cases[] = {
        {1234, "1230 g", "Very high amount of starch:  2.47 g/kg"},
        {1225, "1220 g", "Very high amount of starch:  2.45 g/kg"},
        {1235, "1240 g", "Very high amount of starch:  2.47 g/kg"},
        {900, "900 g", "Starch is in the upper acceptable range:  1.80 g/kg body weight. Give"},
        {750, "750 g", "Starch is OK:  1.50 g/kg body weight. Give"},
        {1000, "1000 g", "<font color=\"red\">Very high amount of starch:  2.00 g/kg body weight<br>"},
        {1600, "1600 g", "Distribute the concentrate on at least 3 feedings.</td>"},
        {700, "700 g", "Starch is OK:  1.40 g/kg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Starch);
        auto horse = OneFeedHorse({{"Starch", c.Starch}});
        const QString comment = AdviceComment(RationIngredientsInfoAsHTML(*horse), QStringLiteral("<td align=\"left\">Starch</td>"));
        EXPECT_TRUE(comment.startsWith(QStringLiteral("<td align=\"center\">%1</td>|").arg(QLatin1String(c.Amount))))
            << comment.toStdString();
        EXPECT_TRUE(comment.contains(QLatin1String(c.Comment))) << comment.toStdString();
        // The advice to spread the concentrate over feedings appears exactly from 1000 g, which is
        // 2 g/kg at 500 kg.
        EXPECT_EQ(comment.contains(QStringLiteral("Distribute")), c.Starch >= 1000);
    }
}

TEST_F(HorseReportsTest, AdviceFibre)
{
    SetReported({"Fibre"});
    const QString ok = QStringLiteral("Fibre from roughage: 3.2 g/kg body weight. Total fibre  3.60 g/kg body weight");
    const QString low35 = QStringLiteral("The ration should hold at least 3.5 g fibre per kg body weight.");
    const QString low4 = QStringLiteral("The ration should hold at least 4 g fibre per kg body weight.");
    // At 500 kg: 1600 g of hay is 3.2 g/kg from roughage. Adding 200, 100 or 300 g of pellets
    // gives totals of 3.6, 3.4 and 3.8 g/kg. 3.4 falls below the 3.5 limit, and 1400 g of hay
    // (2.8) below 3 from roughage. In the month-9 and lactating cases the limit is 4, so 3.8 and
    // 3.6 fail; in month 8 it stays 3.5, so 3.8 passes.
    const struct {
        const char* Name;
        TAnimalCategory Category;
        int DaysPregnant;
        double Roughage;
        double Other;
        QString Expected;
    } cases[] = {
        {"3.6 g/kg", acMaintenance, 0, 1600, 200, ok},
        {"3.4 g/kg", acMaintenance, 0, 1600, 100, QStringLiteral("Too little fibre in the ration (3.4 g/kg body weight)<BR>") + low35},
        {"roughage below 3", acMaintenance, 0, 1400, 600, QStringLiteral("Too little fibre from roughage: 2.8 g/kg")},
        {"pregnant month 9", acPregnant, 250, 1600, 300, QStringLiteral("(3.8 g/kg body weight)<BR>") + low4},
        {"pregnant month 8", acPregnant, 220, 1600, 300, QStringLiteral("Fibre from roughage: 3.2 g/kg")},
        {"lactating", acLactating, 0, 1600, 200, QStringLiteral("(3.6 g/kg body weight)<BR>") + low4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto horse = MakeHorse(QStringLiteral("Test"), c.Category, 500);
        // Horses that are not pregnant get an invalid mating date. The foaling date 30 days back
        // is set for every case.
        horse->Data.MatingDate = c.DaysPregnant ? Today().addDays(-c.DaysPregnant) : QDate();
        horse->Data.PartusDate = Today().addDays(-30);
        // Hay counts as roughage and the concentrate pellets as other fibre; the split decides the
        // roughage verdict.
        GiveFeed(*horse, QStringLiteral("Hay"), hay, 1, {{"Fibre", c.Roughage}});
        GiveFeed(*horse, QStringLiteral("Pellets"), concentrate, 1, {{"Fibre", c.Other}});
        // The Fibre name cell has no align attribute, unlike the Starch one.
        const QString comment = AdviceComment(RationIngredientsInfoAsHTML(*horse), QStringLiteral("<td>Fibre</td>"));
        EXPECT_TRUE(comment.contains(c.Expected)) << comment.toStdString();
    }
}

TEST_F(HorseReportsTest, AdviceRatiosAndDcab)
{
    // Nothing is reported in the nutrient table, yet the ratio and DCAB advice still appear.
    SetReported({});
    const struct {
        double Calcium;
        double Phosphorus;
        // The calcium to phosphorus ratio is printed with one decimal. 0.9 and 4.0 are flagged in
        // red, while 1.0 and 3.9 are printed plainly.
        const char* Expected;
    } cases[] = {
        {9, 10, "<font color=\"red\">Calcium/Phosphorus Ratio = 0.9 g/g -  The calcium to phosphorus ratio is too low<font color=\"black\"><br>"},
        {40, 10, "<font color=\"red\">Calcium/Phosphorus Ratio = 4.0 g/g -  The calcium to phosphorus ratio is too high<font color=\"black\"><br>"},
        {10, 10, "<br>Calcium/Phosphorus Ratio = 1.0 g/g<br>"},
        {39, 10, "<br>Calcium/Phosphorus Ratio = 3.9 g/g<br>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        auto horse = OneFeedHorse({{"Calcium", c.Calcium}, {"Phosphorus", c.Phosphorus}});
        EXPECT_TRUE(RationIngredientsInfoAsHTML(*horse).contains(QLatin1String(c.Expected)));
    }
    // No DCAB without sulphur; a DCAB of 0 prints with a plus sign.
    auto noSulphur = OneFeedHorse({{"Sodium", 23}, {"Potassium", 39.1}, {"Chlor", 35.5}});
    EXPECT_FALSE(RationIngredientsInfoAsHTML(*noSulphur).contains(QStringLiteral("DCAB")));
    // The amounts make cations and anions cancel exactly, so the DCAB is 0. It still prints with a
    // plus sign: +0 per day, per kg body weight and per kg dry matter.
    auto balanced = OneFeedHorse({{"Sodium", 23}, {"Potassium", 39.1}, {"Chlor", 35.5}, {"Sulphur", 16}});
    EXPECT_TRUE(RationIngredientsInfoAsHTML(*balanced)
                    .contains(QStringLiteral(" DCAB in the ration = +0 mEq/day ( +0.0 mEq/kg body weight.   +0 mEq/kg "
                                             "dry matter)<br><br></td></tr>")));
}

// A weight stored as 0 kg (a horse without one is taken at its made-up weight).
TEST_F(HorseReportsTest, AdviceWithoutBodyWeight)
{
    SetReported({"Fibre", "Starch", "Sugar", "Fat"});
    auto horse = MakeHorse(QStringLiteral("Test"), acMaintenance, 0);
    // A weighing of 0 kg makes the current weight 0, so every per-kg figure has no divisor.
    horse->BodyWeights.Add(DateToDelphiSerial(Today()), 0, 1);
    GiveFeed(*horse, QStringLiteral("Hay"), hay, 1,
             {{"Fibre", 1000}, {"Starch", 5000}, {"Sugar", 100}, {"Fat", 100}, {"Sodium", 23}, {"Potassium", 39.1},
              {"Chlor", 35.5}, {"Sulphur", 16}});
    const QString section = RationIngredientsInfoAsHTML(*horse);
    // Three advice rows read "Not calculated". Sugar and the DCAB per kg print "-". The starch
    // spreading advice is left out even at 5000 g, and no inf or nan from dividing by zero reaches
    // the text.
    EXPECT_EQ(section.count(QStringLiteral("<td align=\"left\">Not calculated</td>")), 3);
    EXPECT_TRUE(section.contains(QStringLiteral("Sugar:  - g/kg body weight")));
    EXPECT_FALSE(section.contains(QStringLiteral("Distribute")));
    EXPECT_TRUE(section.contains(QStringLiteral("( - mEq/kg body weight.")));
    EXPECT_FALSE(section.contains(QStringLiteral("inf")));
    EXPECT_FALSE(section.contains(QStringLiteral("nan")));
}

TEST_F(HorseReportsTest, StatusSectionRules)
{
    auto plain = MakeHorse(QStringLiteral("Plain"), acMaintenance, 500);
    EXPECT_TRUE(StatusInfoAsHTML(*plain, true).contains(QStringLiteral("Further information</td>\r\n<td></td></tr>")));

    // Without weights: the made-up weight the requirements are computed from, not "-";
    // showing it registers nothing.
    auto unweighed = MakeHorse(QStringLiteral("Unweighed"), acMaintenance, 0);
    const QString status = StatusInfoAsHTML(*unweighed, false);
    // The made-up weight must be positive; it is the figure the status shows, followed by the
    // theoretical-weight text.
    ASSERT_GT(unweighed->GetLastBW(), 0.0);
    EXPECT_TRUE(status.contains(QString::number(unweighed->GetLastBW()) + QStringLiteral(" kg (") +
                                TranslateText(QStringLiteral("TheoreticalTxt")) + u')'))
        << status.toStdString();
    EXPECT_FALSE(status.contains(QStringLiteral("<td>-</td>")));
    // Building the status must not add a weighing to the horse.
    EXPECT_EQ(unweighed->BodyWeights.Count(), 0);

    auto slimming = MakeHorse(QStringLiteral("Slim"), acMaintenance, 500);
    slimming->Data.UserDefMaintenanceEnergyFactor = -0.15;
    // -0.15 is shown as the slimming text followed by "   15%".
    EXPECT_TRUE(StatusInfoAsHTML(*slimming, false).contains(QStringLiteral("<br>") + TranslateText(QStringLiteral("HorseSlimmingTxt")) +
                                                          QStringLiteral("   15%</td></tr>")));

    // Mating 8 days after foaling does not show a pregnancy month, while 9 days does; the cases
    // pin that boundary.
    const struct {
        int MatedDaysAfterFoaling;
        bool PregnancyShown;
    } cases[] = {{8, false}, {9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.MatedDaysAfterFoaling);
        auto mare = MakeLactatingMare();
        mare->Data.MatingDate = mare->Data.PartusDate.addDays(c.MatedDaysAfterFoaling);
        EXPECT_EQ(StatusInfoAsHTML(*mare, false).contains(QStringLiteral("pregnancy month")), c.PregnancyShown);
    }

    // Without roughage the roughage verdict is left out, even on request.
    auto oatsOnly = OneFeedHorse({{"Starch", 400}});
    // A horse fed only grain has no roughage verdict, even with the flag set to true.
    EXPECT_FALSE(StatusInfoAsHTML(*oatsOnly, true).contains(QStringLiteral("roughage")));

    // The consultant section shows the message as markup and the name as text.
    GUserPreferences()->SetConsultantName(QStringLiteral("A & B <Feed>"));
    const QString consultant = ConsultantRationMessageAsHtml(QStringLiteral("Soak the <b>beet</b>."));
    EXPECT_TRUE(consultant.contains(QStringLiteral("Consultant: A &amp; B &lt;Feed&gt;</th>")));
    EXPECT_TRUE(consultant.contains(QStringLiteral("<tr bgcolor=\"#FFFFFF\"><td>Soak the <b>beet</b>.</td></tr>")));
    EXPECT_TRUE(ConsultantRationMessageAsHtml(QString()).isEmpty());
}

TEST_F(HorseReportsTest, SimplePageDeviationAndGrams)
{
    // With one feed at 500 kg, 33 g and 27 g of calcium give deviations of +10 and -10. That
    // matches a requirement of 30 g: (33 - 30) / 30 = 10 %.
    SetReported({"Calcium"});
    const struct {
        double Calcium;
        const char* Deviation;
    } cases[] = {{33, "10"}, {27, "-10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Deviation);
        auto horse = OneFeedHorse({{"Calcium", c.Calcium}});
        EXPECT_TRUE(RationSimpleAsHTML(*horse).contains(
            QStringLiteral("<td class=\"nd right\">%1</td>").arg(QLatin1String(c.Deviation))));
    }
    auto mare = MakeMare();
    const QString page = RationSimpleAsHTML(*mare);
    EXPECT_TRUE(page.contains(QStringLiteral("Mineral mix</td><td class=\"rb right\">50</td><td class=\"rc left\">g</td>")));
    // The simple page is a single line with no CRLF breaks.
    EXPECT_FALSE(page.contains(QStringLiteral("\r\n")));

    // The young horse's status line: ", " before the increased energy text.
    auto young = MakeYoungHorse();
    young->Data.UserDefWorkFactor = 0.101;
    const QString youngPage = RationSimpleAsHTML(*young);
    // The young horse's status line joins the increased-energy text with ", " right after the
    // preceding period, and no "<, >" fragment is left over.
    EXPECT_TRUE(youngPage.contains(QStringLiteral(". , ") + TranslateText(QStringLiteral("IncreasedEnergyRequirement10pctTxt"))));
    EXPECT_FALSE(youngPage.contains(QStringLiteral("<, >")));
}

TEST_F(HorseReportsTest, NamesFromOutsideAreText)
{
    // Horse and feed names hold markup characters; each page must escape them. The short page does
    // not show the horse's name.
    auto horse = MakeMare(QStringLiteral("Star <b> & \"Co\""));
    GiveFeed(*horse, QStringLiteral("<script>"), concentrate, 1, {{"Calcium", 1}}, {1, 0, 0}, 1);
    const QString name = QStringLiteral("Star &lt;b&gt; &amp; &quot;Co&quot;");
    const QString feed = QStringLiteral("&lt;script&gt;");
    const struct {
        const char* Page;
        QString Text;
        bool HasName;
    } pages[] = {
        {"feeding plan", ForplanAsHTML(*horse, true), true},
        {"extended", ForplanExtendedAsHTML(*horse, true), true},
        {"requirements", RequirementsAsHTML(*horse), true},
        {"simple", RationSimpleAsHTML(*horse), true},
        {"short", RationShortAsHTML(*horse), false},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.Page);
        EXPECT_FALSE(p.Text.contains(QStringLiteral("<script>")));
        EXPECT_FALSE(p.Text.contains(QStringLiteral("Star <b>")));
        EXPECT_EQ(p.Text.contains(name), p.HasName);
        // The requirements page lists no feeds, so only the other pages must show the escaped feed
        // name.
        if (QLatin1String(p.Page) != QLatin1String("requirements")) {
            EXPECT_TRUE(p.Text.contains(feed));
        }
    }
}

TEST_F(HorseReportsTest, RationInfoText)
{
    auto horse = MakeMare();
    // The ration info is stored under key 17.
    horse->RationDictionary()[17] = std::make_unique<TRationInfo>(QDate(2026, 2, 3), QStringLiteral("Winter"), QStringLiteral("x"));
    // The text is the ID, the name and the date with the day before the month; the third
    // constructor argument does not appear in it. An unknown ID gives an empty string.
    EXPECT_EQ(RationInfoText(*horse, 17), QStringLiteral("ID = 17, Winter 03/02/2026"));
    EXPECT_TRUE(RationInfoText(*horse, 18).isEmpty());
}

} // namespace
