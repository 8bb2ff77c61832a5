// The meal sheet's bookkeeping: the split of each feed's daily amount over the stable's
// meals, its texts, the over-full meal, the spinner, the three buttons and their states.
#include "common/HorseReportTestSupport.h"
#include "common/RecordingNotifier.h"

#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/draw/uMealChart.h"
#include "register/horsepages/uHorseMealSheet.h"
#include "register/reports/uHorseReports.h"
#include "register/notify/uRegisterNotifier.h"
#include "register/stable/uStable.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

class HorseMealSheetTest : public HorseReportTest {
protected:
    // A stable of Meals meals holding a horse without feeds.
    THorse& MealStableHorse(int Meals)
    {
        MealYard = std::make_unique<TStable>(QStringLiteral("Meal yard"));
        MealYard->NumberOfMeals = Meals;
        for (int i = 0; i < Meals; ++i)
            MealYard->MealHours << QString::number(6 * 3600 + i * 3600);
        auto horse = MakeHorse(QStringLiteral("Sheet"), acMaintenance, 500);
        THorse& h = *horse;
        MealYard->AddHorse(std::move(horse));
        h.NumberOfMeals = Meals;
        h.MealHours = MealYard->MealHours;
        MealSheet.SetHorse(&h);
        return h;
    }
    int RowOfFeed(int FeedID) const
    {
        for (int r = 0; r < MealSheet.RowCount(); ++r)
            if (MealSheet.FeedIDOfRow(r) == FeedID)
                return r;
        return -1;
    }
    static TFeedInfo& EntryOf(THorse& Horse, int FeedID) { return *Horse.FeedList->GetInfo(FeedID); }

    std::unique_ptr<TStable> MealYard;
    THorseMealSheet MealSheet;
};

TEST_F(HorseMealSheetTest, DistributeEquallyGiveRestAndReset)
{
    THorse& h = MealStableHorse(4);
    const int hay = GiveFeed(h, QStringLiteral("Hay"), ::hay, 3, {});
    ASSERT_TRUE(MealSheet.Refresh());
    const int row = RowOfFeed(hay);
    ASSERT_EQ(row, 0);
    EXPECT_EQ(MealSheet.NotYetFedText(row), QStringLiteral("  3.000"));
    EXPECT_EQ(MealSheet.UnitText(row), QStringLiteral("   kg"));
    EXPECT_TRUE(MealSheet.ButtonsOnRowEntered(row).DistributeEqually);

    MealSheet.DistributeEqually(row);
    TFeedInfo& e = EntryOf(h, hay);
    EXPECT_EQ(e.Meals, QStringList({"0.75", "0.75", "0.75", "0.75"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(e.TempMealAllocations[i], 0.75);
    EXPECT_DOUBLE_EQ(e.NotYetFed, 0);
    EXPECT_FALSE(MealSheet.ButtonsAfterChange(row).DistributeEqually);
    EXPECT_FALSE(MealSheet.ButtonsAfterChange(row).GiveRest);
    // Something in a meal: distributing equally is off on entering the row.
    EXPECT_FALSE(MealSheet.ButtonsOnRowEntered(row).DistributeEqually);

    // The split survives a refresh (the page left and entered again).
    ASSERT_TRUE(MealSheet.Refresh());
    EXPECT_DOUBLE_EQ(EntryOf(h, hay).TempMealAllocations[2], 0.75);
    EXPECT_DOUBLE_EQ(EntryOf(h, hay).NotYetFed, 0);

    MealSheet.Reset(row);
    EXPECT_EQ(e.Meals, QStringList({"0", "0", "0", "0"}));
    EXPECT_DOUBLE_EQ(e.NotYetFed, 3);
    const THorseMealSheet::TButtonStates entered = MealSheet.ButtonsOnRowEntered(row);
    EXPECT_TRUE(entered.DistributeEqually);
    EXPECT_TRUE(entered.GiveRest);

    ASSERT_FALSE(MealSheet.SetMeal(row, 0, 1.0));
    // Part of it distributed: equally is off on entering, both on after a change while some is left.
    EXPECT_FALSE(MealSheet.ButtonsOnRowEntered(row).DistributeEqually);
    EXPECT_TRUE(MealSheet.ButtonsOnRowEntered(row).GiveRest);
    EXPECT_TRUE(MealSheet.ButtonsAfterChange(row).DistributeEqually);
    MealSheet.GiveRest(row, 3);
    EXPECT_EQ(e.Meals.at(3), QStringLiteral("2.00"));
    EXPECT_DOUBLE_EQ(e.NotYetFed, 0);
}

TEST_F(HorseMealSheetTest, OverFullMealGetsTheRestWithAMessage)
{
    THorse& h = MealStableHorse(3);
    const int oats = GiveFeed(h, QStringLiteral("Oats"), grain, 3, {}, {1.0, 0.5, 0});
    const int mineral = GiveFeed(h, QStringLiteral("Mineral"), vitminmix, 0.1, {});
    ASSERT_TRUE(MealSheet.Refresh());
    const int row = RowOfFeed(oats);
    EXPECT_DOUBLE_EQ(EntryOf(h, oats).NotYetFed, 1.5);

    const std::optional<QString> message = MealSheet.SetMeal(row, 2, 2.0);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, QStringLiteral("Oats - ") + TranslateText(QStringLiteral("RemainingAmountGivenTxt")) +
                            QStringLiteral(": 1.500 kg"));
    EXPECT_DOUBLE_EQ(EntryOf(h, oats).TempMealAllocations[2], 1.5);
    EXPECT_DOUBLE_EQ(EntryOf(h, oats).NotYetFed, 0);
    EXPECT_EQ(EntryOf(h, oats).Meals.at(2), QStringLiteral(" 1.50"));

    // Nothing left to give: a meal typed too large keeps what the others leave it, and the
    // message says that amount. Cut back to the amount it had, it keeps its stored text (the
    // register's file is not rewritten for it).
    const QString stored = EntryOf(h, oats).Meals.at(1);
    const std::optional<QString> again = MealSheet.SetMeal(row, 1, 2.5);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->endsWith(QStringLiteral(": 0.500 kg"))) << again->toStdString();
    EXPECT_DOUBLE_EQ(EntryOf(h, oats).TempMealAllocations[1], 0.5);
    EXPECT_EQ(EntryOf(h, oats).Meals.at(1), stored);

    // Grams for the mineral: its rest, the message and the stored text.
    const int mrow = RowOfFeed(mineral);
    EXPECT_EQ(MealSheet.NotYetFedText(mrow).trimmed(), QStringLiteral("100"));
    EXPECT_EQ(MealSheet.UnitText(mrow), QStringLiteral("    g"));
    EXPECT_FALSE(MealSheet.SetMeal(mrow, 0, 40));
    EXPECT_EQ(EntryOf(h, mineral).Meals.at(0), QStringLiteral(" 0.040"));
    EXPECT_EQ(MealSheet.MealText(mrow, 0), QStringLiteral("40"));
    const std::optional<QString> full = MealSheet.SetMeal(mrow, 1, 90);
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->endsWith(QStringLiteral(": 60 g"))) << full->toStdString();
    EXPECT_NEAR(EntryOf(h, mineral).TempMealAllocations[1], 0.06, 1e-12);
}

TEST_F(HorseMealSheetTest, SpinnerStepsByFeedClassAndStopsAtTheEnds)
{
    THorse& h = MealStableHorse(2);
    const int mineral = GiveFeed(h, QStringLiteral("Mineral"), vitminmix, 0.1, {});
    const int hay = GiveFeed(h, QStringLiteral("Hay"), ::hay, 0.4, {});
    ASSERT_TRUE(MealSheet.Refresh());
    const int mrow = RowOfFeed(mineral);
    ASSERT_TRUE(MealSheet.Spin(mrow, 1, true));
    EXPECT_EQ(MealSheet.MealText(mrow, 1), QStringLiteral("5"));
    EXPECT_EQ(MealSheet.NotYetFedText(mrow).trimmed(), QStringLiteral("95"));
    EXPECT_TRUE(EntryOf(h, mineral).Selected());
    EXPECT_EQ(EntryOf(h, mineral).Meals.at(1), QStringLiteral(" 0.005"));

    // Hay: 0.25 up, then only the 0.15 left; down 0.25, then the rest of the meal.
    const int hrow = RowOfFeed(hay);
    struct TStep {
        bool Up;
        double Meal;
        double Rest;
    };
    for (const TStep& s : {TStep{true, 0.25, 0.15}, TStep{true, 0.4, 0}, TStep{true, 0.4, 0}, TStep{false, 0.15, 0.25},
                           TStep{false, 0, 0.4}, TStep{false, 0, 0.4}}) {
        ASSERT_TRUE(MealSheet.Spin(hrow, 0, s.Up));
        EXPECT_NEAR(EntryOf(h, hay).TempMealAllocations[0], s.Meal, 1e-9);
        EXPECT_NEAR(EntryOf(h, hay).NotYetFed, s.Rest, 1e-9);
        EXPECT_GE(EntryOf(h, hay).NotYetFed, 0);
    }
}

TEST_F(HorseMealSheetTest, RefreshRebuildsFromStoredTexts)
{
    THorse& h = MealStableHorse(3);
    // Cut below its meals: all meals 0 on the next refresh, the texts kept.
    const int cut = GiveFeed(h, QStringLiteral("Haylage"), haylage, 2, {}, {1, 1, 1});
    // Not numbers, a comma and a hidden eleventh text count as nothing or as read.
    const int odd = GiveFeed(h, QStringLiteral("Hay"), ::hay, 4, {});
    EntryOf(h, odd).Meals = {QStringLiteral("abc"), QStringLiteral("1,5"), QStringLiteral(""), QStringLiteral("9")};
    ASSERT_TRUE(MealSheet.Refresh());
    EXPECT_DOUBLE_EQ(EntryOf(h, cut).NotYetFed, 2);
    for (int i = 0; i < MealSlotCount; ++i)
        EXPECT_EQ(EntryOf(h, cut).TempMealAllocations[i], 0) << i;
    EXPECT_EQ(EntryOf(h, cut).Meals.size(), 3);
    EXPECT_DOUBLE_EQ(EntryOf(h, odd).TempMealAllocations[0], 0);
    EXPECT_DOUBLE_EQ(EntryOf(h, odd).TempMealAllocations[1], 1.5);
    EXPECT_DOUBLE_EQ(EntryOf(h, odd).TempMealAllocations[3], 0); // beyond the three meals
    EXPECT_DOUBLE_EQ(EntryOf(h, odd).NotYetFed, 2.5);

    // The stable's meal count changed: the horse takes it and its times; the stored splits
    // stay as the user made them (a meal without an amount gets 0).
    MealYard->NumberOfMeals = 2;
    MealYard->MealHours = {QStringLiteral("25200"), QStringLiteral("64800")};
    EntryOf(h, cut).Meals = {QStringLiteral("1"), QStringLiteral("1")};
    ASSERT_TRUE(MealSheet.Refresh());
    EXPECT_EQ(h.NumberOfMeals, 2);
    EXPECT_EQ(h.MealHours, MealYard->MealHours);
    EXPECT_EQ(EntryOf(h, cut).Meals, QStringList({"1", "1"}));
    EXPECT_DOUBLE_EQ(EntryOf(h, cut).NotYetFed, 0);
    MealYard->NumberOfMeals = 3;
    MealYard->MealHours << QStringLiteral("72000");
    ASSERT_TRUE(MealSheet.Refresh());
    EXPECT_EQ(EntryOf(h, cut).Meals, QStringList({"1", "1", "0"}));
    EXPECT_DOUBLE_EQ(EntryOf(h, cut).TempMealAllocations[1], 1);
    MealYard->NumberOfMeals = 2;
    MealYard->MealHours.removeLast();
    ASSERT_TRUE(MealSheet.Refresh());

    // No meals in the stable: nothing happens.
    MealYard->NumberOfMeals = 0;
    EXPECT_FALSE(MealSheet.Refresh());
    EXPECT_EQ(h.NumberOfMeals, 2);
}

TEST_F(HorseMealSheetTest, MealCountIsCappedAtTheSlotsAndZeroMealsDoNothing)
{
    THorse& h = MealStableHorse(12);
    const int hay = GiveFeed(h, QStringLiteral("Hay"), ::hay, 12, {});
    ASSERT_TRUE(MealSheet.Refresh());
    EXPECT_EQ(MealSheet.MealCount(), MealSlotCount);
    const int row = RowOfFeed(hay);
    MealSheet.DistributeEqually(row);
    EXPECT_DOUBLE_EQ(EntryOf(h, hay).TempMealAllocations[9], 1.2);
    EXPECT_EQ(MealSheet.MealText(row, 10), QString());
    EXPECT_FALSE(MealSheet.SetMeal(row, 10, 1));
    EXPECT_FALSE(MealSheet.Spin(row, 10, true));

    h.NumberOfMeals = 0;
    const QStringList before = EntryOf(h, hay).Meals;
    MealSheet.DistributeEqually(row);
    MealSheet.GiveRest(row, 0);
    MealSheet.Reset(row);
    EXPECT_EQ(EntryOf(h, hay).Meals, before);
}

TEST_F(HorseMealSheetTest, MealCellsTakeNumbersInTheMaskOnly)
{
    struct TCase {
        const char* Text;
        const char* Mask;
        std::optional<double> Value;
    };
    const TCase cases[] = {
        {"1.5", "####.#", 1.5},   {"1,5", "####.#", 1.5},    {"1234.5", "####.#", 1234.5},
        {"12345", "####.#", {}},  {"1.55", "####.#", {}},    {"abc", "####.#", {}},
        {"-1", "####.#", {}},     {"", "####.#", {}},        {"999.99", "###.##", 999.99},
        {"1000", "###.##", {}},   {"250", "###", 250},       {"2.5", "###", {}},
        {"1000", "###", {}},      {" 7 ", "###", 7},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(THorseMealSheet::ParseMealCell(QString::fromLatin1(c.Text), QString::fromLatin1(c.Mask)), c.Value);
    }

    // The grid model refuses what the mask does not take and changes nothing.
    THorse& h = MealStableHorse(2);
    const int pellets = GiveFeed(h, QStringLiteral("Pellets"), concentrate, 2, {});
    ASSERT_TRUE(MealSheet.Refresh());
    THorseMealSheetModel meals(MealSheet, THorseMealSheetModel::grMeals);
    TRecordingNotifier told;
    QSignalSpy changes(&RegisterNotifier(), &TRegisterNotifier::RationChanged);
    EXPECT_EQ(meals.columnCount(), 2);
    EXPECT_EQ(meals.data(meals.index(0, 0), THorseMealSheetModel::MaskRole).toString(), QStringLiteral("###.##"));
    EXPECT_FALSE(meals.setData(meals.index(0, 0), QStringLiteral("1.234")));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(meals.setData(meals.index(0, 0), QStringLiteral("0,5")));
    EXPECT_TRUE(told.Messages.isEmpty());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_DOUBLE_EQ(EntryOf(h, pellets).TempMealAllocations[0], 0.5);
    EXPECT_EQ(meals.data(meals.index(0, 0)).toString(), QStringLiteral("0.50"));
    // The same meal again changes nothing; an over-full meal gets the rest and says so.
    EXPECT_TRUE(meals.setData(meals.index(0, 0), QStringLiteral("0.5")));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(meals.setData(meals.index(0, 1), QStringLiteral("9")));
    EXPECT_EQ(told.Messages.size(), 1);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_DOUBLE_EQ(EntryOf(h, pellets).TempMealAllocations[1], 1.5);
}

// A day's amount lowered below its meals: all meals show 0 and the whole amount is not
// distributed, whatever a report reads from the stored split meanwhile; the first change
// of that feed stores what the sheet shows. A cell given back its own text changes nothing.
TEST_F(HorseMealSheetTest, ACutBackSplitShowsAsStoredAndReportsLeaveItAsShown)
{
    THorse& h = MealStableHorse(3);
    const int hay = GiveFeed(h, QStringLiteral("Hay"), ::hay, 9.5, {}, {3, 3, 4});
    const int oats = GiveFeed(h, QStringLiteral("Oats"), grain, 1.6, {}, {0.75, 0, 0.75});
    ASSERT_TRUE(MealSheet.Refresh());
    const int hrow = RowOfFeed(hay);
    const int orow = RowOfFeed(oats);
    const auto shown = [&](int Row) {
        return QStringList{MealSheet.MealText(Row, 0), MealSheet.MealText(Row, 1), MealSheet.MealText(Row, 2),
                           MealSheet.NotYetFedText(Row).trimmed()};
    };
    const QStringList cutBack{"0.0", "0.0", "0.0", "9.500"};
    const QStringList fits{"0.8", "0.0", "0.8", "0.100"};
    EXPECT_EQ(shown(hrow), cutBack);
    EXPECT_EQ(shown(orow), fits);
    EXPECT_TRUE(MealSheet.ButtonsOnRowEntered(hrow).DistributeEqually);

    // The reports read the stored split into the entries' working slots: the sheet stays.
    h.FeedList->SetTempMealAllocations();
    EXPECT_EQ(shown(hrow), cutBack);
    EXPECT_EQ(shown(orow), fits);
    EXPECT_EQ(EntryOf(h, hay).Meals, QStringList({"3", "3", "4"}));

    // The cells' own texts given back change nothing and tell nothing.
    THorseMealSheetModel meals(MealSheet, THorseMealSheetModel::grMeals);
    TRecordingNotifier told;
    QSignalSpy changes(&RegisterNotifier(), &TRegisterNotifier::RationChanged);
    for (int row : {hrow, orow})
        for (int meal = 0; meal < 3; ++meal)
            EXPECT_TRUE(meals.setData(meals.index(row, meal), meals.index(row, meal).data().toString()));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(told.Messages.isEmpty());
    EXPECT_EQ(shown(hrow), cutBack);
    EXPECT_EQ(EntryOf(h, oats).Meals, QStringList({"0.75", "0", "0.75"}));

    // A meal typed for the hay: its split is stored as shown, and a refresh shows it again.
    EXPECT_FALSE(MealSheet.SetMeal(hrow, 1, 2));
    EXPECT_EQ(shown(hrow), QStringList({"0.0", "2.0", "0.0", "7.500"}));
    EXPECT_EQ(EntryOf(h, hay).Meals, QStringList({" 0.00", " 2.00", " 0.00"}));
    ASSERT_TRUE(MealSheet.Refresh());
    EXPECT_EQ(shown(hrow), QStringList({"0.0", "2.0", "0.0", "7.500"}));
    EXPECT_EQ(shown(orow), fits);
}

// The meal chart and the starch table show each meal as the sheet does: a feed cut below
// its stored meals has none, an equal split of an amount its texts round up still counts.
// Showing them leaves the stored horse as it was.
TEST_F(HorseMealSheetTest, MealChartAndStarchTableShowTheSheetsSplit)
{
    THorse& h = MealStableHorse(3);
    const int hay = GiveFeed(h, QStringLiteral("Hay"), ::hay, 9.5, {{"Starch", 10}}, {3, 3, 4});
    const int oats = GiveFeed(h, QStringLiteral("Oats"), grain, 1.6, {{"Starch", 400}}, {0.5, 0, 1});
    const int haylage = GiveFeed(h, QStringLiteral("Haylage"), ::haylage, 9.5, {});
    ASSERT_TRUE(MealSheet.Refresh());
    MealSheet.DistributeEqually(RowOfFeed(haylage));
    ASSERT_EQ(EntryOf(h, haylage).Meals, QStringList({"3.17", "3.17", "3.17"}));
    ASSERT_TRUE(MealSheet.Refresh());
    EXPECT_EQ(MealSheet.MealText(RowOfFeed(haylage), 2), QStringLiteral("3.2"));
    EXPECT_EQ(MealSheet.NotYetFedText(RowOfFeed(haylage)).trimmed(), QStringLiteral("0.000"));
    EXPECT_EQ(MealSheet.NotYetFedText(RowOfFeed(hay)).trimmed(), QStringLiteral("9.500"));
    const auto sheetKilo = [&](int Feed, int Meal) { return MealSheet.MealText(RowOfFeed(Feed), Meal).toDouble(); };

    QStringList stored;
    h.HorseAsXML(stored, 0);

    QStringList chart;
    MealChartAsHTML(h, chart);
    for (const auto& [feed, name] : {std::pair{hay, "Hay"}, {oats, "Oats"}, {haylage, "Haylage"}}) {
        const qsizetype at = chart.indexOf(QStringLiteral("<td class=\"For\">%1</td>").arg(QLatin1String(name)));
        ASSERT_GE(at, 0) << name;
        for (int meal = 0; meal < 3; ++meal) {
            QString cell = chart.value(at + 1 + meal);
            cell.remove(QRegularExpression(QStringLiteral("<[^>]*>|&nbsp")));
            EXPECT_DOUBLE_EQ(cell.trimmed().toDouble(), sheetKilo(feed, meal)) << name << " meal " << meal;
        }
    }

    const QString table =
        NutrientIntakePerMealAsHtml(h, {QStringLiteral("Starch")}, AllButDigestiveMedicalFeedClass, true, false);
    const QStringList cells = table.section(QStringLiteral(">Starch, g</td>\r\n"), 1).split(QStringLiteral("\r\n"));
    ASSERT_GE(cells.size(), 3) << table.toStdString();
    for (int meal = 0; meal < 3; ++meal) {
        const QString number = QRegularExpression(QStringLiteral(">\\s*([0-9.]+)</td>")).match(cells.at(meal)).captured(1);
        EXPECT_DOUBLE_EQ(number.toDouble(), sheetKilo(hay, meal) * 10 + sheetKilo(oats, meal) * 400)
            << "meal " << meal << ": " << cells.at(meal).toStdString();
    }

    QStringList after;
    h.HorseAsXML(after, 0);
    EXPECT_EQ(after, stored);
    EXPECT_EQ(EntryOf(h, hay).Meals, QStringList({"3", "3", "4"}));
    // The sheet, refreshed after them, still shows what it showed.
    ASSERT_TRUE(MealSheet.Refresh());
    EXPECT_EQ(MealSheet.MealText(RowOfFeed(hay), 2), QStringLiteral("0.0"));
    EXPECT_EQ(MealSheet.MealText(RowOfFeed(oats), 2), QStringLiteral("1.0"));
}

TEST_F(HorseMealSheetTest, StoredTextsUseADecimalPointInEveryLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    THorse& h = MealStableHorse(2);
    const int hay = GiveFeed(h, QStringLiteral("Hay"), ::hay, 2.5, {});
    const int mineral = GiveFeed(h, QStringLiteral("Mineral"), vitminmix, 0.05, {});
    ASSERT_TRUE(MealSheet.Refresh());
    MealSheet.DistributeEqually(RowOfFeed(hay));
    MealSheet.DistributeEqually(RowOfFeed(mineral));
    EXPECT_FALSE(MealSheet.SetMeal(RowOfFeed(hay), 0, 1.0));
    QLocale::setDefault(saved);
    EXPECT_EQ(EntryOf(h, hay).Meals, QStringList({" 1.00", "1.25"}));
    EXPECT_EQ(EntryOf(h, mineral).Meals, QStringList({"0.0250", "0.0250"}));
    EXPECT_EQ(MealSheet.NotYetFedText(RowOfFeed(hay)), QStringLiteral("  0.250"));
}

} // namespace
