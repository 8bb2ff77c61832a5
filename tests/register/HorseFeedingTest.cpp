// What the feed selection and allocation pages decide without a window: ticking feeds
// into the ration, quick lists, the amount grid's model, the spinner, and the ration's
// composition summary with the data of its two pies.
#include "common/HorseReportTestSupport.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horsepages/uHorseAllocation.h"
#include "register/horsepages/uHorseFeeding.h"
#include "register/notify/uRegisterNotifier.h"

#include <QSignalSpy>

namespace {

class HorseFeedingTest : public HorseReportTest {
protected:
    // Row of the allocation model showing FeedID; -1 when none.
    static int RowOf(const THorseAllocationModel& Model, int FeedID)
    {
        for (int r = 0; r < Model.rowCount(); ++r)
            if (Model.FeedIDOfRow(r) == FeedID)
                return r;
        return -1;
    }
    static QString Cell(const THorseAllocationModel& Model, int Row, int Column)
    {
        return Model.data(Model.index(Row, Column)).toString();
    }
};

int FeedIDNamed(const THorse& Horse, const QString& Name)
{
    for (const auto& [name, id] : SelectedFeedLines(*Horse.FeedList))
        if (name == Name)
            return id;
    return 0;
}

} // namespace

// Builds the grid for a mare with four feeds plus one unknown feed, then checks three things: the
// column texts, which cells can be edited, and how an edit of an amount updates the ration and
// tells the views.
TEST_F(HorseFeedingTest, AllocationGridShowsGramsForVitaminMineralFeeds)
{
    auto mare = MakeMare();
    const int mineral = FeedIDNamed(*mare, QStringLiteral("Mineral mix"));
    const int hay = FeedIDNamed(*mare, QStringLiteral("Meadow hay"));
    // ID 987654 goes into the ration but not into the feed collection, so the model has a fifth
    // row that it cannot name.
    mare->FeedList->Add(987654, std::make_unique<TFeedInfo>(1.0, 0.0)); // unknown to the collection
    THorseAllocationModel model;
    model.SetHorse(mare.get());
    QSignalSpy edits(&RegisterNotifier(), &TRegisterNotifier::RationChanged);
    QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);

    // Five rows: the four feeds MakeMare gives, plus the row for the unknown ID.
    ASSERT_EQ(model.rowCount(), 5);
    // Feed-type order: hay, oats (grain), then the two vitamin-mineral feeds by name.
    EXPECT_EQ(Cell(model, 0, 0), QStringLiteral("Meadow hay"));
    EXPECT_EQ(Cell(model, 1, 0), QStringLiteral("Oats"));
    const int row = RowOf(model, mineral);
    ASSERT_EQ(row, 2);
    // The grams column shows kilos times 1000, so "50" stands for 0.050 kg; this matches the edit
    // below, where "75" stores 0.075.
    EXPECT_EQ(Cell(model, row, 1), QStringLiteral("50"));
    EXPECT_EQ(Cell(model, row, 2), QStringLiteral("  g"));
    // The masks bound what an edit may hold. Grams take up to four digits with no decimals, and
    // kilograms take up to four digits with two decimals. ParseAllocationAmount refuses "10000"
    // and "7.5" in grams and "1.234" in kilos for the same reason.
    EXPECT_EQ(model.data(model.index(row, 1), THorseAllocationModel::MaskRole).toString(), QStringLiteral("####"));
    EXPECT_EQ(Cell(model, 0, 1), QStringLiteral("9.00"));
    EXPECT_EQ(Cell(model, 0, 2), QStringLiteral(" kg"));
    EXPECT_EQ(model.data(model.index(0, 1), THorseAllocationModel::MaskRole).toString(), QStringLiteral("####.##"));
    // The unknown feed's row is empty and takes nothing.
    EXPECT_EQ(model.FeedIDOfRow(4), 0);
    EXPECT_TRUE(Cell(model, 4, 0).isEmpty());
    // The unknown feed's amount cell cannot be edited and setData refuses it. The name column is
    // read-only even for a known feed.
    EXPECT_FALSE(model.flags(model.index(4, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model.setData(model.index(4, 1), QStringLiteral("5")));
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));

    // An accepted amount is the ration's change: dated, the views told once, the grid shows it.
    mare->FeedList->SetLastUpdated(QDateTime());
    // Grams are divided by 1000 on the way in: "75" becomes 0.075 kg.
    EXPECT_TRUE(model.setData(model.index(row, 1), QStringLiteral("75")));
    EXPECT_DOUBLE_EQ(mare->FeedList->GetKilo(mineral), 0.075);
    ASSERT_EQ(edits.count(), 1);
    // RationChanged carries the horse whose ration changed as its first argument.
    EXPECT_EQ(edits.at(0).at(0).value<THorse*>(), mare.get());
    EXPECT_EQ(cells.count(), 1);
    EXPECT_TRUE(mare->FeedList->LastUpdated().isValid());
    // The same amount again is no change.
    EXPECT_TRUE(model.setData(model.index(row, 1), QStringLiteral("75")));
    EXPECT_EQ(edits.count(), 1);

    // One edit that must be refused: the grid row it targets and the text typed.
    struct TRefused {
        int Row;
        const char* Text;
    };
    // The mineral row (grams) is tried with a negative, non-numeric, five-digit and decimal text.
    // Row 0 (kilos) gets the same plus three decimals and an empty text.
    for (const TRefused& r : {TRefused{row, "-1"}, TRefused{row, "abc"}, TRefused{row, "10000"}, TRefused{row, "7.5"},
                              TRefused{0, "-1"}, TRefused{0, "abc"}, TRefused{0, "10000"}, TRefused{0, "1.234"},
                              TRefused{0, ""}}) {
        // The amount before the edit, so each refusal can be shown to leave the ration's value
        // untouched.
        const double before = mare->FeedList->GetKilo(model.FeedIDOfRow(r.Row));
        EXPECT_FALSE(model.setData(model.index(r.Row, 1), QString::fromLatin1(r.Text))) << r.Text;
        EXPECT_DOUBLE_EQ(mare->FeedList->GetKilo(model.FeedIDOfRow(r.Row)), before) << r.Text;
    }
    EXPECT_EQ(edits.count(), 1);
    // A comma is taken as the decimal separator: "9999,99" gives 9999.99 kg, the largest amount
    // the kilo mask allows.
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("9999,99")));
    EXPECT_DOUBLE_EQ(mare->FeedList->GetKilo(hay), 9999.99);
}

// StepFeedAmount moves an amount one step up or down. The step size depends on the feed's kind,
// and a step also selects the feed.
TEST_F(HorseFeedingTest, SpinnerSteps)
{
    auto mare = MakeMare();
    TFeedList& ration = *mare->FeedList;
    const int hay = FeedIDNamed(*mare, QStringLiteral("Meadow hay"));
    const int oats = FeedIDNamed(*mare, QStringLiteral("Oats"));
    const int mineral = FeedIDNamed(*mare, QStringLiteral("Mineral mix"));
    struct TCase {
        int FeedID;
        double Start;
        bool Up;
        double Expected;
    };
    // Traced steps. Hay moves by 0.25 (9 to 9.25), and stepping down from 0.2 or 0.25 stops at 0.
    // Oats move by 0.1 (2 to 2.1 or 1.9), and 0.05 down gives 0. The mineral mix moves by 0.005
    // (0.05 to 0.055 or 0.045).
    for (const TCase& c : {TCase{hay, 0.2, false, 0}, TCase{hay, 9, true, 9.25}, TCase{hay, 0.25, false, 0},
                           TCase{oats, 0.05, false, 0}, TCase{oats, 2, true, 2.1}, TCase{oats, 2, false, 1.9},
                           TCase{mineral, 0.05, true, 0.055}, TCase{mineral, 0.05, false, 0.045}}) {
        ration.GetInfo(c.FeedID)->SetKilo(c.Start);
        // Each case first clears the selection, so the Selected check after the step shows that
        // stepping selected the feed.
        ration.GetInfo(c.FeedID)->SetSelected(false);
        EXPECT_TRUE(StepFeedAmount(ration, c.FeedID, c.Up));
        // A tolerance is needed because sums such as 0.05 + 0.005 are not exact in binary floating
        // point.
        EXPECT_NEAR(ration.GetKilo(c.FeedID), c.Expected, 1e-12) << c.FeedID << " from " << c.Start;
        EXPECT_TRUE(ration.GetInfo(c.FeedID)->Selected());
    }
    // A feed that the collection does not know cannot be stepped: the call returns false and
    // leaves 1.0 kg.
    ration.Add(987654, std::make_unique<TFeedInfo>(1.0, 0.0));
    EXPECT_FALSE(StepFeedAmount(ration, 987654, true));
    EXPECT_DOUBLE_EQ(ration.GetKilo(987654), 1.0);
}

TEST_F(HorseFeedingTest, TickingFeedsFromAListIntoTheRation)
{
    auto mare = MakeMare();
    TFeedList& ration = *mare->FeedList;
    const int hay = FeedIDNamed(*mare, QStringLiteral("Meadow hay"));
    // The second horse only supplies a Haylage feed that the mare's ration lacks; GiveFeed returns
    // that feed's ID.
    auto horse = MakeHorse(QStringLiteral("Other"), acMaintenance, 450);
    const int haylageID = GiveFeed(*horse, QStringLiteral("Haylage"), haylage, 6, {{"Energy", 2.0}});
    // List entries are built as TFeedInfo(kilo, price): hay at 4.0 kg and 3.0, haylage at 5.0 kg
    // and 1.5.
    TFeedList list(QStringLiteral("Yard list"));
    list.Add(hay, std::make_unique<TFeedInfo>(4.0, 3.0));
    list.Add(haylageID, std::make_unique<TFeedInfo>(5.0, 1.5));
    // Ticks the list entries the ration already holds: hay is ticked, haylage is not.
    MarkRationFeedsInList(list, ration);
    EXPECT_TRUE(list.GetInfo(hay)->Selected());
    EXPECT_FALSE(list.GetInfo(haylageID)->Selected());

    // Ticked: the list's amount and price come along.
    EXPECT_TRUE(ToggleFeedInRation(list, ration, haylageID));
    ASSERT_TRUE(ration.HasFeedID(haylageID));
    EXPECT_DOUBLE_EQ(ration.GetKilo(haylageID), 5.0);
    EXPECT_DOUBLE_EQ(ration.GetPrice(haylageID), 1.5);
    // Unticked and ticked again, a feed the ration already held keeps nothing of it: it
    // goes and comes back with the list's values; a held feed is never overwritten.
    EXPECT_FALSE(ToggleFeedInRation(list, ration, hay));
    EXPECT_FALSE(ration.HasFeedID(hay));
    // Hay is put back by hand before the toggle, so the toggle finds it already held. It returns
    // true and keeps 9.0 kg and 0.25 rather than the list's 4.0 and 3.0.
    ration.Add(hay, std::make_unique<TFeedInfo>(9.0, 0.25));
    EXPECT_TRUE(ToggleFeedInRation(list, ration, hay));
    EXPECT_DOUBLE_EQ(ration.GetKilo(hay), 9.0);
    EXPECT_DOUBLE_EQ(ration.GetPrice(hay), 0.25);
    // A feed the list does not hold changes nothing.
    const int count = ration.Count();
    // 424242 is in neither the list nor the ration, so the toggle returns false and the count
    // stays the same. After all the toggles, every feed left in the ration is selected.
    EXPECT_FALSE(ToggleFeedInRation(list, ration, 424242));
    EXPECT_EQ(ration.Count(), count);
    for (int id : ration.FeedIDs())
        EXPECT_TRUE(ration.GetInfo(id)->Selected());

    // Add takes only the price of a held feed; replace empties first.
    TakeFeedsFromList(ration, list, false);
    EXPECT_DOUBLE_EQ(ration.GetKilo(hay), 9.0);
    EXPECT_DOUBLE_EQ(ration.GetPrice(hay), 3.0);
    TakeFeedsFromList(ration, list, true);
    EXPECT_EQ(ration.Count(), 2);
    EXPECT_DOUBLE_EQ(ration.GetKilo(hay), 4.0);
}

TEST_F(HorseFeedingTest, CompositionSummaryAndPies)
{
    // A body weight of 500.7 kg yields a CarbScaling of exactly 500. The empty-ration test shows
    // 0.5 kg yielding 0.
    auto horse = MakeHorse(QStringLiteral("Mix"), acMaintenance, 500.7);
    GiveFeed(*horse, QStringLiteral("Grass"), pasture, 10, {{"Sugar", 50}, {"Fibre", 100}});
    GiveFeed(*horse, QStringLiteral("Hay"), hay, 5, {{"Sugar", 80}, {"Fibre", 300}});
    GiveFeed(*horse, QStringLiteral("Haylage"), haylage, 2, {{"Fibre", 250}});
    GiveFeed(*horse, QStringLiteral("Mineral"), vitminmix, 0.1, {{"Calcium", 200}});
    GiveFeed(*horse, QStringLiteral("Oats"), grain, 1, {{"Starch", 400}});
    GiveFeed(*horse, QStringLiteral("Muesli"), concentrate, 1, {{"Starch", 300}, {"Sugar", 60}});

    TRationComposition c = RationComposition(*horse);
    EXPECT_TRUE(c.ProfileVisible);
    // Carbohydrates: sugar, starch, fibre, in red, yellow and green, legend on.
    ASSERT_EQ(c.Carbohydrates.Count(), 3);
    const QColor carbColours[] = {QColor(0xFF, 0, 0), QColor(0xFF, 0xFF, 0), QColor(0, 0x80, 0)};
    // Nutrient values are per kilo, times the feed's kilos. Sugar is 10×50 + 5×80 + 1×60 = 960,
    // starch is 400 + 300 = 700, and fibre is 10×100 + 5×300 + 2×250 = 3000.
    const double carbAmounts[] = {10 * 50 + 5 * 80 + 60, 400 + 300, 10 * 100 + 5 * 300 + 2 * 250};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.Carbohydrates.List.at(size_t(i))->Color, carbColours[i]) << i;
        EXPECT_DOUBLE_EQ(c.Carbohydrates.List.at(size_t(i))->Value, carbAmounts[i]) << i;
    }
    EXPECT_TRUE(c.CarbConfiguration.SHowVariableExplanations);
    EXPECT_EQ(c.CarbScaling, 500);
    // Composition: five classes in order, dry matter in grams (88 % of each amount).
    EXPECT_FALSE(c.ComponentsConfiguration.SHowVariableExplanations);
    ASSERT_EQ(c.Components.Count(), 5);
    const QStringList names = {TranslateText(QStringLiteral("PastureTxt")), TranslateText(QStringLiteral("HayTxt")),
                               TranslateText(QStringLiteral("HaylageTxt")), TranslateText(QStringLiteral("VitMinTxt")),
                               TranslateText(QStringLiteral("ConcentrateTxt"))};
    // Each feed's dry matter is 88 % of its kilos, in grams: grass 10 kg gives 8800 and mineral
    // 0.1 kg gives 88. The concentrate class joins oats (grain) and muesli, 2 kg in all, giving
    // 1760.
    const double grams[] = {8800, 4400, 1760, 88, 1760};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(c.Components.List.at(size_t(i))->Name, names.at(i)) << i;
        EXPECT_NEAR(c.Components.List.at(size_t(i))->Value, grams[i], 1e-9) << i;
    }
    // Price 0: the summary starts with the dry matter; roughage share in whole per cent.
    ASSERT_TRUE(c.Summary.has_value());
    // The total dry matter is 8.8 + 4.4 + 1.76 + 0.088 + 1.76 = 16.808 kg, shown as "16.81".
    // Pasture, hay and haylage make 14.96 kg of it, and 14.96 / 16.808 ≈ 0.890 gives "89%".
    EXPECT_TRUE(c.Summary->startsWith(QStringLiteral("16.81 kg "))) << c.Summary->toStdString();
    EXPECT_TRUE(c.Summary->endsWith(u' ' + QStringLiteral("89%"))) << c.Summary->toStdString();

    // Country 49 gets a "Kraftfutter" text for ConcentrateTxt. Yet once that country is active,
    // the last component is expected to read "Erg.futter", not the text just added.
    GLanguageOrganizer()->AddCountry(49).Add(QStringLiteral("ConcentrateTxt"), QStringLiteral("Kraftfutter"));
    GLanguageOrganizer()->SetActiveCountry(49);
    ASSERT_EQ(TPreferences::ActiveCountry(), 49);
    c = RationComposition(*horse);
    EXPECT_EQ(c.Components.List.back()->Name, QStringLiteral("Erg.futter"));
}

TEST_F(HorseFeedingTest, CompositionOfAnEmptyOrUnweighedRation)
{
    auto horse = MakeHorse(QStringLiteral("Empty"), acMaintenance, 0.5);
    // Hay at 0 kg with a price of 2.0 as the last argument. With nothing weighed, the profile is
    // hidden and there is no summary and no component.
    GiveFeed(*horse, QStringLiteral("Hay"), hay, 0, {{"Sugar", 80}}, {}, 2.0);
    const TRationComposition c = RationComposition(*horse);
    EXPECT_FALSE(c.ProfileVisible);
    EXPECT_FALSE(c.Summary.has_value());
    EXPECT_EQ(c.Components.Count(), 0);
    // A body weight under 1 kg gives no scaling factor.
    EXPECT_EQ(c.CarbScaling, 0);

    // At 2 kg and a price of 2.0, the cost is 4.00. With a nonzero cost, the summary opens with
    // the cost text instead of the dry matter.
    horse->FeedList->GetInfo(horse->FeedList->FeedIDs().first())->SetKilo(2);
    const TRationComposition priced = RationComposition(*horse);
    ASSERT_TRUE(priced.Summary.has_value());
    EXPECT_TRUE(priced.Summary->startsWith(TranslateText(QStringLiteral("RationCostTxt")) + QStringLiteral("  4.00 ")))
        << priced.Summary->toStdString();
}

TEST(HorseFeedingAmounts, ParseAllocationAmount)
{
    struct TCase {
        const char* Text;
        bool Grams;
        double Expected; // -1: refused
    };
    // In grams, whole numbers up to 9999 are divided by 1000. In kilos, a dot or a comma is
    // accepted, as are a leading decimal point, up to two decimals and surrounding spaces. An
    // exponent, a lone dot, 10000 and three decimals are refused, as is empty text in grams.
    for (const TCase& c : {TCase{"75", true, 0.075}, TCase{"0", true, 0}, TCase{"9999", true, 9.999},
                           TCase{"10000", true, -1}, TCase{"-1", true, -1}, TCase{"7.5", true, -1},
                           TCase{"abc", true, -1}, TCase{"", true, -1}, TCase{"12.5", false, 12.5},
                           TCase{"12,25", false, 12.25}, TCase{".5", false, 0.5}, TCase{"9999.99", false, 9999.99},
                           TCase{"10000", false, -1}, TCase{"1.234", false, -1}, TCase{"1e3", false, -1},
                           TCase{".", false, -1}, TCase{" 3 ", false, 3}}) {
        // An empty optional marks a refused text; there is no separate error value.
        const std::optional<double> v = ParseAllocationAmount(QString::fromLatin1(c.Text), c.Grams);
        if (c.Expected < 0) {
            EXPECT_FALSE(v.has_value()) << c.Text;
        } else {
            ASSERT_TRUE(v.has_value()) << c.Text;
            EXPECT_DOUBLE_EQ(*v, c.Expected) << c.Text;
        }
    }
}
