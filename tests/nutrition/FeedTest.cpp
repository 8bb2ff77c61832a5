// The feed's values: energy and protein converted from the origin country's system
// into the user's setup, values per kg feed and per kg dry matter, dry matter 0,
// amino acids, templates, the checksum and the smaller queries.
#include "nutrition/feeds/Feed.h"
#include "FeedTestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Both keys are spelled exactly as the feed stores them. Lookups elsewhere in this file are
// case-sensitive: "lysine" reads 0 while "Lysine" does not.
const QString KEnergy = QStringLiteral("Energy");
const QString KProtein = QStringLiteral("Protein");

// One row of the conversion table. A feed is built from the stored energy and protein of its
// origin country. Both values are then read back in the setup country's system and compared with
// the hand-worked expectations.
struct TLocalizedCase {
    const char* Title;
    int Origin;
    int SetupCountry;
    TFeedType Type;
    double DryMatter;
    double Energy;  // stored, per kg feed, origin's system
    double Protein; // stored, origin's system
    // Expected value per kg feed in the setup country's system, checked to within 1e-6. Per kg dry
    // matter it is scaled by 100 / DryMatter, e.g. 10.506024 at 88 % gives about 11.9387.
    double ExpectedEnergy;
    double ExpectedProtein;
};

// Expected values worked out by hand from the published conversion factors and
// regressions (see the comment of each row).
const TLocalizedCase KLocalizedCases[] = {
    // NE FU -> ME MJ by the roughage regression through 11.7 MJ per FU; protein DCP stays.
    {"Norwegian hay, German user", 47, 49, hay, 85.0, 0.50, 60.0, 8.333217647, 60.0},
    // 0.9 FU NE x 9.414 x 1.24 (fixed factors, dry matter cancels).
    {"Norwegian concentrate, German user", 47, 49, concentrate, 88.0, 0.90, 100.0, 10.506024, 100.0},
    {"Norwegian haylage, German user", 47, 49, haylage, 45.0, 0.30, 40.0, 4.902948, 40.0},
    // NE FU -> DE MJ; DCP -> CP: 1.047 x 60 + 38.41 (roughage), 1.0526 x 100 + 27.021.
    {"Norwegian hay, English user", 47, 44, hay, 85.0, 0.50, 60.0, 9.899114994, 101.23},
    {"Norwegian concentrate, English user", 47, 44, concentrate, 88.0, 0.90, 100.0, 11.268558, 132.281},
    // No selection for 0 or 99: the "any other" defaults DE MCal CP; 3 Mcal DE -> ME MJ
    // = 3 x 4.185 x 0.936; CP -> DCP = 0.95 x 110 - 25.67.
    {"origin 0, German user", 0, 49, grain, 87.0, 3.0, 110.0, 11.75148, 78.83},
    {"origin outside the countries, German user", 99, 49, grain, 87.0, 3.0, 110.0, 11.75148, 78.83},
    // Same expressions: values unchanged.
    {"Norwegian hay, Norwegian user", 47, 47, hay, 85.0, 0.50, 60.0, 0.50, 60.0},
};

// Empty fixture that exists only so each KLocalizedCases row runs as its own named case.
class FeedLocalizedValues : public ::testing::TestWithParam<TLocalizedCase> {};

} // namespace

TEST_P(FeedLocalizedValues, ConvertsFromTheOriginIntoTheUsersSetup)
{
    const TLocalizedCase& c = GetParam();
    // The environment is created before the feed so that the setup country is in place for
    // MakeFeed and for every read below.
    TFeedTestEnvironment environment(c.SetupCountry);
    // The origin is passed explicitly here. The other tests omit it, and the copy test expects
    // such a feed to report origin 47.
    const auto feed = MakeFeed(QStringLiteral("Feed"), c.Type, c.DryMatter, {{"Energy", c.Energy}, {"Protein", c.Protein}},
                               c.Origin);

    // The 1e-6 tolerance covers the rounding of the factors. In the origin 47 to 49 concentrate
    // row, 0.9 x 9.414 x 1.24 gives 10.506024.
    EXPECT_NEAR(feed->GetNutrientValue(KEnergy), c.ExpectedEnergy, 1e-6);
    // Protein changes only when the two systems differ. DCP to CP for an English user turns 60
    // into 1.047 x 60 + 38.41 = 101.23. A German user keeps DCP, so 60 stays 60.
    EXPECT_NEAR(feed->GetNutrientValue(KProtein), c.ExpectedProtein, 1e-6);
    // Per kg dry matter is the same value divided by the dry matter share.
    EXPECT_NEAR(feed->GetNutrientDMValue(KEnergy), c.ExpectedEnergy * 100.0 / c.DryMatter, 1e-6);
    // Reading does not change what is stored.
    EXPECT_DOUBLE_EQ(StoredValue(*feed, KEnergy), c.Energy);
    EXPECT_DOUBLE_EQ(StoredValue(*feed, KProtein), c.Protein);
}

// Runs the table once per row, under the instance name Table.
INSTANTIATE_TEST_SUITE_P(Table, FeedLocalizedValues, ::testing::ValuesIn(KLocalizedCases));

// Setup 44 would convert energy and protein, but both are absent and read 0 rather than failing. A
// missing Calcium also reads 0 through GetNutrientValue, while GetNutrient returns nullptr for it.
// The Sodium value that is present comes back unconverted.
TEST(Feed, MissingEnergyAndProteinReadAsZeroAndOtherNutrientsAreNotConverted)
{
    TFeedTestEnvironment environment(44);
    const auto feed = MakeFeed(QStringLiteral("Salt lick"), vitminmix, 98.0, {{"Sodium", 380.0}});
    EXPECT_EQ(feed->GetNutrientValue(KEnergy), 0.0);
    EXPECT_EQ(feed->GetNutrientValue(KProtein), 0.0);
    EXPECT_EQ(feed->GetLocalizedEnergyValue(), 0.0);
    EXPECT_EQ(feed->GetNutrientValue(QStringLiteral("Calcium")), 0.0);
    EXPECT_EQ(feed->GetNutrientValue(QStringLiteral("Sodium")), 380.0);
    EXPECT_EQ(feed->GetNutrient(QStringLiteral("Calcium")), nullptr);
}

TEST(Feed, WithoutARequirementSetupTheStoredValuesAreRead)
{
    // Setup country 0 means there is no requirement setup to convert into. The stored 0.5 and 60
    // are returned exactly, so EXPECT_EQ is used rather than a tolerance.
    TFeedTestEnvironment environment(0);
    const auto feed = MakeFeed(QStringLiteral("Hay"), hay, 85.0, {{"Energy", 0.5}, {"Protein", 60.0}});
    EXPECT_EQ(feed->GetNutrientValue(KEnergy), 0.5);
    EXPECT_EQ(feed->GetNutrientValue(KProtein), 60.0);
}

TEST(Feed, ValuesPerKgFeedAndPerKgDryMatterConvertBothWays)
{
    TFeedTestEnvironment environment(47);
    // The 50 % dry matter makes every per kg DM value exactly twice the stored one. The negative
    // Selenium checks that the sign survives the scaling.
    const auto feed = MakeFeed(QStringLiteral("Oats"), grain, 50.0,
                               {{"Calcium", 4.0}, {"Energy", 0.5}, {"Selenium", -0.2}});
    EXPECT_NEAR(feed->GetNutrientDMValue(QStringLiteral("Calcium")), 8.0, 1e-12);

    // Converts the stored values in place: 4 becomes 8, 0.5 becomes 1 and -0.2 becomes -0.4. Dry
    // matter itself is not touched, so the reverse call below can divide the values back.
    feed->ExpressPerKGDM();
    EXPECT_NEAR(StoredValue(*feed, QStringLiteral("Calcium")), 8.0, 1e-12);
    EXPECT_NEAR(StoredValue(*feed, KEnergy), 1.0, 1e-12);
    EXPECT_NEAR(StoredValue(*feed, QStringLiteral("Selenium")), -0.4, 1e-12);
    EXPECT_EQ(feed->DryMatter(), 50.0);

    // Multiplies by the same 50 % again, returning each value to what it was within 1e-12.
    feed->ExpressPerKGFeed();
    EXPECT_NEAR(StoredValue(*feed, QStringLiteral("Calcium")), 4.0, 1e-12);
    EXPECT_NEAR(StoredValue(*feed, KEnergy), 0.5, 1e-12);
    EXPECT_NEAR(StoredValue(*feed, QStringLiteral("Selenium")), -0.2, 1e-12);
}

// Dry matter 0 is the state of a feed that has just been entered. Every path that would divide by
// the dry matter share must give 0 or leave the value alone instead.
TEST(Feed, DryMatterZeroNeverDividesByZero)
{
    TFeedTestEnvironment environment(49);
    const auto feed =
        MakeFeed(QStringLiteral("New feed"), concentrate, 0.0,
                 {{"Calcium", 4.0}, {"Energy", 0.9}, {"Sodium", 1.0}, {"Potassium", 5.0}, {"Chlor", 2.0}, {"Sulphur", 1.0}});

    // Per kg dry matter reads 0, for every key.
    EXPECT_EQ(feed->GetNutrientDMValue(QStringLiteral("Calcium")), 0.0);
    EXPECT_EQ(feed->GetNutrientDMValue(QStringLiteral("Zinc")), 0.0);
    EXPECT_EQ(feed->GetNutrientDMValue(KEnergy), 0.0);
    // DCAB is built from per kg DM values, so with dry matter 0 it reports the same text as a
    // missing mineral.
    EXPECT_EQ(feed->DCABInFeedText(), QStringLiteral("Not available"));

    // Conversions in place leave the values unchanged.
    feed->ExpressPerKGDM();
    feed->ExpressPerKGFeed();
    EXPECT_EQ(StoredValue(*feed, QStringLiteral("Calcium")), 4.0);
    EXPECT_EQ(StoredValue(*feed, KEnergy), 0.9);

    // Energy is converted as it stands (0.9 FU NE x 9.414 x 1.24), never infinite.
    const double energy = feed->GetNutrientValue(KEnergy);
    EXPECT_TRUE(std::isfinite(energy));
    EXPECT_NEAR(energy, 10.506024, 1e-6);

    // A roughage with dry matter 0 gets a template without failing.
    feed->SetFeedType(hay);
    EXPECT_TRUE(std::isfinite(feed->GetNutrientValue(KEnergy)));
    feed->ResetEPValuesToInitialOrigin(47, 49);
    EXPECT_TRUE(std::isfinite(StoredValue(*feed, KEnergy)));
    // Any template is accepted here. The proposal only has to come back without failing when
    // energy per kg DM reads 0.
    EXPECT_NE(feed->FindTemplateTypeForNewFeed(), TemplateFeed_NotTemplate);

    // Two feeds with dry matter 0 compare by their dry matter share of 0.
    const auto other = MakeFeed(QStringLiteral("Other"), hay, 0.0, {{"Calcium", 9.0}});
    // Calcium is 4 in one feed and 9 in the other, yet both read 0 per kg DM. Neither feed has
    // Selenium, so the two agree.
    EXPECT_TRUE(feed->IsCompatible(*other));
}

TEST(Feed, ResetEPValuesConvertsEnergyAndProteinBackToTheFirstOrigin)
{
    TFeedTestEnvironment environment(49);
    // Values entered as German (ME MJ DCP) for a concentrate whose first origin is Norway.
    const auto feed = MakeFeed(QStringLiteral("Mix"), concentrate, 88.0, {{"Energy", 10.506024}, {"Protein", 100.0}});
    // Marks the energy as user-defined, so the test can check after the reset that the conversion
    // keeps a nutrient's source.
    feed->GetNutrient(KEnergy)->SetNutrientSource(nsUserdefined);
    feed->ResetEPValuesToInitialOrigin(49, 47);
    // ME -> NE x 0.805, then / 9.414 MJ per FU (the factor tables are not exact inverses).
    EXPECT_NEAR(StoredValue(*feed, KEnergy), 10.506024 * 0.805 / 9.414, 1e-9);
    EXPECT_NEAR(StoredValue(*feed, KEnergy), 0.89838, 1e-6);
    EXPECT_NEAR(StoredValue(*feed, KProtein), 100.0, 1e-9);
    EXPECT_EQ(feed->GetNutrient(KEnergy)->NutrientSource(), nsUserdefined);
}

TEST(Feed, AminoAcidsFollowTheProteinBasisOfTheSetup)
{
    TFeedTestEnvironment environment(49); // DCP
    TFeed feed;
    // With DCP the amino acids are fixed shares of protein: Lysine 5.4 %, MetCys 3.6 %, Threonine
    // 3.0 %. Valine is not one of the three and gives 0.
    EXPECT_NEAR(feed.GetAminoAcidWhenProteinIsChanged(QStringLiteral("Lysine"), 100), 5.4, 1e-12);
    EXPECT_NEAR(feed.GetAminoAcidWhenProteinIsChanged(QStringLiteral("MetCys"), 100), 3.6, 1e-12);
    EXPECT_NEAR(feed.GetAminoAcidWhenProteinIsChanged(QStringLiteral("Threonine"), 100), 3.0, 1e-12);
    EXPECT_EQ(feed.GetAminoAcidWhenProteinIsChanged(QStringLiteral("Valine"), 100), 0.0);

    // Under CP the shares drop to Lysine 3 % and MetCys 2 %, while Threonine stays at 3 %. The
    // Threonine share can be seen in the 6.0 for 200 below.
    environment.SetRequirementCountry(44); // CP
    EXPECT_NEAR(feed.GetAminoAcidWhenProteinIsChanged(QStringLiteral("Lysine"), 100), 3.0, 1e-12);
    EXPECT_NEAR(feed.GetAminoAcidWhenProteinIsChanged(QStringLiteral("MetCys"), 100), 2.0, 1e-12);
    EXPECT_EQ(feed.GetAminoAcidWhenProteinIsChanged(QStringLiteral("lysine"), 100), 0.0);

    // Missing amino acids are added before they are set; an existing one is overwritten.
    feed.SetNutrient(QStringLiteral("Lysine"), std::make_unique<TNutrient>(QStringLiteral("Lysine"), 9.0, nsAnalysed));
    // Still under CP: 200 gives Lysine 6, MetCys 4 and Threonine 6. The Lysine entry already
    // present is overwritten and its source becomes nsUserdefined, replacing nsAnalysed.
    feed.SetAminoAcidValues(200.0);
    // Three entries, not four: the existing Lysine is reused, not added a second time.
    ASSERT_EQ(feed.NutrientCount(), 3);
    EXPECT_NEAR(StoredValue(feed, QStringLiteral("Lysine")), 6.0, 1e-12);
    EXPECT_NEAR(StoredValue(feed, QStringLiteral("MetCys")), 4.0, 1e-12);
    EXPECT_NEAR(StoredValue(feed, QStringLiteral("Threonine")), 6.0, 1e-12);
    EXPECT_EQ(feed.GetNutrient(QStringLiteral("Lysine"))->NutrientSource(), nsUserdefined);

    TFeed empty;
    // On a feed with no nutrients, all three amino acids are created with the value 0.
    empty.AddMissingAminoAcidObjects();
    EXPECT_EQ(empty.NutrientCount(), 3);
    EXPECT_EQ(StoredValue(empty, QStringLiteral("MetCys")), 0.0);
}

namespace {

// One template proposal row: the setup country, the feed type, energy per kg DM in that country's
// system, and the template expected.
struct TTemplateCase {
    int SetupCountry;
    TFeedType Type;
    double EnergyPerKgDM;
    TFeedTemplate Expected;
};

// Limits: 0.66 and 0.52 FU NE; for a German user 7.7044176 and 6.0701472 MJ ME.
const TTemplateCase KTemplateCases[] = {
    {47, hay, 0.66, TemplateFeed_HayEarlyCut},         // exactly at the high limit
    {47, hay, 0.60, TemplateFeed_HayMediumCut},
    {47, hay, 0.52, TemplateFeed_HayMediumCut},        // exactly at the middle limit
    {47, hay, 0.40, TemplateFeed_HayLateCut},
    {47, haylage, 0.70, TemplateFeed_HaylageEarlyCut},
    {47, haylage, 0.55, TemplateFeed_HaylageMediumCut},
    {47, pasture, 0.30, TemplateFeed_PastureWinter},
    {47, pasture, 0.65, TemplateFeed_PastureSummer},
    {47, roots, 0.90, TemplateFeed_NotTemplate},
    {47, feedmix_tmr, 0.20, TemplateFeed_NotTemplate},
    {47, concentrate, 0.90, TemplateFeed_NotTemplate},
    {49, hay, 7.8, TemplateFeed_HayEarlyCut},
    {49, hay, 7.7, TemplateFeed_HayMediumCut},
    {49, hay, 6.0, TemplateFeed_HayLateCut},
};

// Empty fixture that runs each KTemplateCases row as its own case.
class FeedTemplateProposal : public ::testing::TestWithParam<TTemplateCase> {};

} // namespace

TEST_P(FeedTemplateProposal, ByEnergyPerKgDryMatter)
{
    const TTemplateCase& c = GetParam();
    TFeedTestEnvironment environment(c.SetupCountry);
    // Half dry matter: the stored value per kg feed is half the value per kg DM.
    const auto feed = MakeFeed(QStringLiteral("Analysed"), c.Type, 50.0, {{"Energy", c.EnergyPerKgDM / 2.0}});
    // Feed types without templates of their own (roots, TMR, concentrate) give
    // TemplateFeed_NotTemplate whatever their energy.
    EXPECT_EQ(feed->FindTemplateTypeForNewFeed(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FeedTemplateProposal, ::testing::ValuesIn(KTemplateCases));

TEST(Feed, TemplateValuesCompleteTheActiveSequence)
{
    TFeedTestEnvironment environment(47);
    const auto templateFeed =
        MakeFeed(QStringLiteral("Template hay"), hay, 80.0, {{"Calcium", 4.0}, {"Zinc", 20.0}, {"Phosphorus", 2.0}});
    // Dry matter 0 lets the feed take the template's 80 %. The analysed Phosphorus of 0 checks
    // that a zero already held is not overwritten.
    auto feed = MakeFeed(QStringLiteral("My hay"), hay, 0.0, {{"Phosphorus", 0.0}});
    feed->SetLastUpDated(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));

    // Also sets the last-updated time, which is why a different time was set just before.
    feed->GetTemplateValues(*templateFeed);

    EXPECT_EQ(feed->LastUpDated(), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    EXPECT_EQ(feed->DryMatter(), 80.0);
    // Calcium: 4 per kg feed at 80 % is 5 per kg DM, back at 80 % is 4.
    ASSERT_NE(feed->GetNutrient(QStringLiteral("Calcium")), nullptr);
    EXPECT_NEAR(StoredValue(*feed, QStringLiteral("Calcium")), 4.0, 1e-12);
    EXPECT_EQ(feed->GetNutrient(QStringLiteral("Calcium"))->NutrientSource(), nsTemplated);
    // The value the feed had, a zero included, stays.
    EXPECT_EQ(StoredValue(*feed, QStringLiteral("Phosphorus")), 0.0);
    EXPECT_EQ(feed->GetNutrient(QStringLiteral("Phosphorus"))->NutrientSource(), nsAnalysed);
    // What the template lacks becomes a user-defined 0.
    EXPECT_EQ(StoredValue(*feed, QStringLiteral("Vitamin_E")), 0.0);
    EXPECT_EQ(feed->GetNutrient(QStringLiteral("Vitamin_E"))->NutrientSource(), nsUserdefined);
    // Gap filling continues until the feed holds every key in the organizer's nutrient sequence,
    // so the two counts must match.
    QStringList sequence;
    GNutrientOrganizer()->GetNutrientSequence(sequence);
    EXPECT_EQ(feed->NutrientCount(), sequence.size());

    // A feed with its own dry matter keeps it and scales the template's values to it.
    auto wet = MakeFeed(QStringLiteral("Wet hay"), hay, 40.0, {});
    wet->GetTemplateValues(*templateFeed);
    EXPECT_EQ(wet->DryMatter(), 40.0);
    EXPECT_NEAR(StoredValue(*wet, QStringLiteral("Calcium")), 2.0, 1e-12);
}

TEST(Feed, CheckSumFollowsNameDryMatterTextAndValues)
{
    TFeedTestEnvironment environment;
    const auto feed = MakeFeed(QStringLiteral("Hay"), hay, 85.5, {});
    // Commas are skipped, but blanks and other characters each count one.
    feed->SetUserText(QStringLiteral("Ab 1,c"));
    // 3 (name) + 855 (dry matter) + 5 (A, b, blank, 1, c).
    EXPECT_EQ(feed->CheckSumNow(), 863);

    const int start = feed->CheckSumNow();
    feed->SetUserText(QStringLiteral("Ab 1c"));
    EXPECT_EQ(feed->CheckSumNow(), start) << "a comma does not count";

    // Calcium 0.129 adds 12 and -0.129 subtracts 12. The sign is kept and the fractional part
    // dropped.
    feed->SetNutrient(QStringLiteral("Calcium"), std::make_unique<TNutrient>(QStringLiteral("Calcium"), 0.129, nsAnalysed));
    EXPECT_EQ(feed->CheckSumNow(), start + 12);
    feed->GetNutrient(QStringLiteral("Calcium"))->SetValue(-0.129);
    EXPECT_EQ(feed->CheckSumNow(), start - 12);

    feed->GetNutrient(QStringLiteral("Calcium"))->SetValue(0.0);
    // "Hay 2" is two characters longer than "Hay", giving +2. Dry matter 86.0 counts 860 against
    // 855, giving +5.
    feed->SetFeedName(QStringLiteral("Hay 2"));
    EXPECT_EQ(feed->CheckSumNow(), start + 2);
    feed->SetDryMatter(86.0);
    EXPECT_EQ(feed->CheckSumNow(), start + 2 + 5);

    // Huge values wrap instead of failing.
    feed->GetNutrient(QStringLiteral("Calcium"))->SetValue(1e30);
    (void)feed->CheckSumNow();
    feed->GetNutrient(QStringLiteral("Calcium"))->SetValue(std::nan(""));
    (void)feed->CheckSumNow();
}

TEST(Feed, AddNutrientKeepsTheFirstValueAndSetNutrientReplaces)
{
    TFeed feed;
    EXPECT_FALSE(feed.HasNutrient(QStringLiteral("Zinc")));
    EXPECT_TRUE(feed.AddNutrient(QStringLiteral("Zinc"), std::make_unique<TNutrient>(QStringLiteral("Zinc"), 1.0, nsAnalysed)));
    auto second = std::make_unique<TNutrient>(QStringLiteral("Zinc"), 2.0, nsAnalysed);
    // A duplicate key is rejected without taking ownership. The pointer is still filled
    // afterwards, which lets SetNutrient reuse it below.
    EXPECT_FALSE(feed.AddNutrient(QStringLiteral("Zinc"), std::move(second)));
    ASSERT_NE(second, nullptr) << "a rejected value stays with the caller";
    EXPECT_EQ(StoredValue(feed, QStringLiteral("Zinc")), 1.0);

    // SetNutrient replaces the existing Zinc rather than adding a second entry, so the count stays
    // 1.
    feed.SetNutrient(QStringLiteral("Zinc"), std::move(second));
    EXPECT_EQ(StoredValue(feed, QStringLiteral("Zinc")), 2.0);
    EXPECT_EQ(feed.NutrientCount(), 1);
}

TEST(Feed, CopyHasAllFieldsButDocumentationAndOwnValues)
{
    TFeedTestEnvironment environment;
    auto feed = MakeFeed(QStringLiteral("Oats"), grain, 87.0, {{"Calcium", 0.8}});
    feed->SetVarnholdID(-3);
    feed->SetBrandID(7);
    feed->SetBrandName(QStringLiteral("Oat & Co"));
    feed->SetFeedSource(ownersource);
    feed->SetFeedTemplate(TemplateFeed_Straw);
    feed->SetCarotenRich(true);
    feed->SetUserText(QStringLiteral("Rolled"));
    feed->SetFeedUrl(QStringLiteral("https://example.org/oats"));
    feed->SetLastUpDated(QDateTime(QDate(2023, 2, 1), QTime(8, 30)));
    // Documentation is the only field set here that the copy is expected to leave empty.
    feed->SetDocumentation(QStringLiteral("Lab 2023"));
    feed->GetNutrient(QStringLiteral("Calcium"))->SetNutrientSource(nsTemplated);

    const auto copy = feed->GetFeedCopy();
    EXPECT_EQ(copy->FeedName(), QStringLiteral("Oats"));
    EXPECT_EQ(copy->VarnholdID(), -3);
    EXPECT_EQ(copy->BrandID(), 7);
    EXPECT_EQ(copy->BrandName(), QStringLiteral("Oat & Co"));
    EXPECT_EQ(copy->Origin(), 47);
    EXPECT_EQ(copy->FeedSource(), ownersource);
    EXPECT_EQ(copy->FeedType(), grain);
    EXPECT_EQ(copy->FeedTemplate(), TemplateFeed_Straw);
    EXPECT_EQ(copy->DryMatter(), 87.0);
    EXPECT_TRUE(copy->CarotenRich());
    EXPECT_EQ(copy->UserText(), QStringLiteral("Rolled"));
    EXPECT_EQ(copy->FeedUrl(), QStringLiteral("https://example.org/oats"));
    EXPECT_EQ(copy->LastUpDated(), feed->LastUpDated());
    EXPECT_TRUE(copy->Documentation().isEmpty());
    // Each nutrient in the copy is its own object with the same source. A change in the copy does
    // not reach the original, as shown below.
    ASSERT_NE(copy->GetNutrient(QStringLiteral("Calcium")), feed->GetNutrient(QStringLiteral("Calcium")));
    EXPECT_EQ(copy->GetNutrient(QStringLiteral("Calcium"))->NutrientSource(), nsTemplated);

    copy->GetNutrient(QStringLiteral("Calcium"))->SetValue(5.0);
    EXPECT_EQ(StoredValue(*feed, QStringLiteral("Calcium")), 0.8);
}

TEST(Feed, NewFeedIsEmpty)
{
    TFeed feed;
    EXPECT_EQ(feed.FeedSource(), guaranty);
    EXPECT_EQ(feed.FeedType(), pasture);
    EXPECT_EQ(feed.FeedTemplate(), TemplateFeed_NotTemplate);
    EXPECT_EQ(feed.DryMatter(), 0.0);
    EXPECT_EQ(feed.NutrientCount(), 0);
    EXPECT_FALSE(feed.LastUpDated().isValid());
    // Only a named feed holding no nutrients counts as a placeholder. Adding the three amino acids
    // ends that state.
    EXPECT_FALSE(feed.IsPlaceHolder()) << "an unnamed empty feed is no placeholder";
    feed.SetFeedName(QStringLiteral("Placeholder"));
    EXPECT_TRUE(feed.IsPlaceHolder());
    feed.AddMissingAminoAcidObjects();
    EXPECT_FALSE(feed.IsPlaceHolder());
}

TEST(Feed, CalciumPhosphorusRatio)
{
    // 6 / 4 = 1.5. A Phosphorus of 0 or a missing Calcium or Phosphorus gives 0 rather than
    // dividing.
    EXPECT_DOUBLE_EQ(MakeFeed(QStringLiteral("a"), hay, 85, {{"Calcium", 6.0}, {"Phosphorus", 4.0}})->CaPRatio(), 1.5);
    EXPECT_EQ(MakeFeed(QStringLiteral("b"), hay, 85, {{"Calcium", 6.0}, {"Phosphorus", 0.0}})->CaPRatio(), 0.0);
    EXPECT_EQ(MakeFeed(QStringLiteral("c"), hay, 85, {{"Calcium", 6.0}})->CaPRatio(), 0.0);
    EXPECT_EQ(MakeFeed(QStringLiteral("d"), hay, 85, {{"Phosphorus", 6.0}})->CaPRatio(), 0.0);
}

TEST(Feed, CationAnionBalance)
{
    TFeedTestEnvironment environment;
    // Dry matter 50 doubles every value per kg DM.
    const auto cations = MakeFeed(QStringLiteral("a"), hay, 50.0,
                                  {{"Sodium", 1.0}, {"Potassium", 5.0}, {"Chlor", 2.0}, {"Sulphur", 1.0}});
    EXPECT_EQ(cations->DCABInFeedText(), QStringLiteral("+105.0"));
    cations->GetNutrient(QStringLiteral("Chlor"))->SetValue(10.0);
    EXPECT_EQ(cations->DCABInFeedText(), QStringLiteral("-345.7")) << "one minus sign";
    // All four minerals are needed. Without Sulphur the text says it is not available instead of
    // showing a partial balance.
    const auto noSulphur = MakeFeed(QStringLiteral("b"), hay, 50.0, {{"Sodium", 1.0}, {"Potassium", 5.0}, {"Chlor", 2.0}});
    EXPECT_EQ(noSulphur->DCABInFeedText(), QStringLiteral("Not available"));
}

TEST(Feed, IconByGroupSourceAndBrand)
{
    struct TCase {
        TFeedType Type;
        TFeedSource Source;
        const char* Brand;
        int Icon;
    };
    // Each row pins the icon for one combination of type group, source and brand. A type value
    // outside the enum gives 0.
    const TCase cases[] = {
        {digestive, guaranty, "GENERIC47", 36}, {medical, guaranty, "Vet", 40},   {medical, publicsource, "x", 36},
        {digestive, ownersource, "x", 44},      {hay, guaranty, "GENERIC44", 37}, {roots, guaranty, "generic", 41},
        {pasture, publicsource, "", 37},        {feedmix_tmr, ownersource, "", 45}, {vitminmix, guaranty, "GENERIC", 38},
        {vitminmix, guaranty, "Salt Co", 42},   {vitminmix, publicsource, "", 38}, {vitminmix, ownersource, "", 46},
        {grain, guaranty, "GENERIC46", 39},     {concentrate, guaranty, "Oat & Co", 43}, {grain, publicsource, "", 39},
        {concentrate, ownersource, "", 47},     {static_cast<TFeedType>(42), guaranty, "", 0},
    };
    // A fresh feed per row keeps state from one row from reaching the next.
    for (const TCase& c : cases) {
        TFeed feed;
        feed.SetFeedType(c.Type);
        feed.SetFeedSource(c.Source);
        feed.SetBrandName(QString::fromUtf8(c.Brand));
        EXPECT_EQ(feed.FeedIcon(), c.Icon) << c.Type << " " << c.Source << " " << c.Brand;
    }
}

TEST(Feed, CompatibleFeedsAgreeOnTypeDryMatterCalciumAndSelenium)
{
    TFeedTestEnvironment environment;
    const auto feed = MakeFeed(QStringLiteral("a"), hay, 85.0, {{"Calcium", 4.0}, {"Selenium", 0.05}, {"Zinc", 30.0}});
    // Dry matter 85.001 still counts as equal to 85, while 86 does not. Zinc differs widely but is
    // not compared.
    const auto same = MakeFeed(QStringLiteral("b"), hay, 85.001, {{"Calcium", 4.0}, {"Selenium", 0.05}, {"Zinc", 1.0}});
    EXPECT_TRUE(feed->IsCompatible(*same));
    const auto otherType = MakeFeed(QStringLiteral("c"), haylage, 85.0, {{"Calcium", 4.0}, {"Selenium", 0.05}});
    EXPECT_FALSE(feed->IsCompatible(*otherType));
    const auto otherCalcium = MakeFeed(QStringLiteral("d"), hay, 85.0, {{"Calcium", 4.1}, {"Selenium", 0.05}});
    EXPECT_FALSE(feed->IsCompatible(*otherCalcium));
    // Selenium held by one feed and missing in the other makes the two incompatible.
    const auto noSelenium = MakeFeed(QStringLiteral("e"), hay, 85.0, {{"Calcium", 4.0}});
    EXPECT_FALSE(feed->IsCompatible(*noSelenium));
    const auto otherDryMatter = MakeFeed(QStringLiteral("f"), hay, 86.0, {{"Calcium", 4.0}, {"Selenium", 0.05}});
    EXPECT_FALSE(feed->IsCompatible(*otherDryMatter));
}

TEST(Feed, BrandNameIdentityTextsAndUnits)
{
    TFeedTestEnvironment environment;
    TFeed feed;
    feed.SetBrandID(TFeedTestEnvironment::CommercialBrandID);
    // With no argument the name is looked up from the brand ID. The ID 555 is unknown, so its
    // number is used as the name.
    feed.SetBrandName();
    EXPECT_EQ(feed.BrandName(), QStringLiteral("Oat & Co"));
    feed.SetBrandID(555);
    feed.SetBrandName();
    EXPECT_EQ(feed.BrandName(), QStringLiteral("555"));

    feed.SetVarnholdID(1234);
    EXPECT_EQ(feed.FeedIDInBrackets(), QStringLiteral("[1234]"));

    feed.SetFeedName(QStringLiteral("Oats"));
    feed.SetUserText(QStringLiteral("Rolled oats"));
    feed.SetFeedUrl(QStringLiteral("https://example.org"));
    EXPECT_EQ(feed.GetInternationalizationText(itFeedName), QStringLiteral("Oats"));
    EXPECT_EQ(feed.GetInternationalizationText(itFeedDescription), QStringLiteral("Rolled oats"));
    EXPECT_EQ(feed.GetInternationalizationText(itFeedURL), QStringLiteral("https://example.org"));
    EXPECT_EQ(InternationalizationTextTypeKey(itFeedDescription), QStringLiteral("description"));
    EXPECT_EQ(InternationalizationTextTypeCaption(itFeedURL), QStringLiteral("UrlTxt"));

    feed.SetNutrient(QStringLiteral("Zinc"), std::make_unique<TNutrient>(QStringLiteral("Zinc"), 12.5, nsAnalysed));
    // Unknown is held by the feed but missing from the nutrient catalogue, so it has no unit. Its
    // values are still formatted with two decimals.
    feed.SetNutrient(QStringLiteral("Unknown"), std::make_unique<TNutrient>(QStringLiteral("Unknown"), 12.5, nsAnalysed));
    EXPECT_EQ(feed.GetNutrientUnitText(QStringLiteral("Zinc")), QStringLiteral("mg"));
    EXPECT_EQ(feed.GetNutrientUnitText(QStringLiteral("Copper")), QString()) << "not held";
    EXPECT_EQ(feed.GetNutrientUnitText(QStringLiteral("Unknown")), QString()) << "not in the catalogue";
    EXPECT_EQ(feed.GetNutrientValueText(QStringLiteral("Unknown")), QStringLiteral("12.50"));
    // Dry matter 0 reads 0.00 per kg DM. At 50 %, 12.5 becomes 25.00.
    EXPECT_EQ(feed.GetNutrientDMValueText(QStringLiteral("Unknown")), QStringLiteral("0.00")) << "dry matter 0";
    feed.SetDryMatter(50.0);
    EXPECT_EQ(feed.GetNutrientDMValueText(QStringLiteral("Unknown")), QStringLiteral("25.00"));
}
