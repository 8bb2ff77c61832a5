// Energy and protein expressions: parsing, the conversions with their fixed
// constants, and the country and requirement-system defaults.

#include "nutrition/requirements/uEnergyProtein.h"

#include "foundation/core/Lynvale.Common.Classes.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Absolute tolerance for every EXPECT_NEAR in this file. The expected values are written to up to
// 16 significant digits, so the check reaches well past the decimals a user would see.
constexpr double Tolerance = 1e-6;

// One row of the energy table. The same source and target go through both ConvertEnergyValue and
// ConvertEnergyRequirement, and each conversion has its own expected value because the two can
// differ.
struct TEnergyCase {
    const char* Label;
    T3EnergyObject Source;
    T3EnergyObject Target;
    double FeedValue;         // ConvertEnergyValue
    double RequirementValue;  // ConvertEnergyRequirement
};

// Makes gtest print the row label instead of the raw bytes of the struct when a parameterized case
// fails.
void PrintTo(const TEnergyCase& c, std::ostream* os) { *os << c.Label; }

class EnergyConversion : public testing::TestWithParam<TEnergyCase> {};

// Each conversion works on its own copy of Target, so the value the first call stores in EValue
// cannot leak into the second. Each call is checked twice: on the value it returns and on the
// value it writes into the target.
TEST_P(EnergyConversion, GivesTheValueInTheTargetExpressionAndStoresIt)
{
    const TEnergyCase& c = GetParam();
    T3EnergyObject target = c.Target;
    EXPECT_NEAR(ConvertEnergyValue(c.Source, target), c.FeedValue, Tolerance);
    EXPECT_NEAR(target.EValue, c.FeedValue, Tolerance);

    T3EnergyObject requirementTarget = c.Target;
    EXPECT_NEAR(ConvertEnergyRequirement(c.Source, requirementTarget), c.RequirementValue, Tolerance);
    EXPECT_NEAR(requirementTarget.EValue, c.RequirementValue, Tolerance);
    // The source is never touched.
    EXPECT_EQ(c.Source.EValue, GetParam().Source.EValue);
}

// FactorRatioAppliedWhenOnlyTheFactorDiffers turns 10 at factor 1 into 10·2/1 = 20.
// FactorRatioAfterUnitChange gives 39.1716/2 = 19.5858, half the McalDeToMjMe result, because its
// source factor is 2. So the result is scaled by target factor over source factor. With equal
// expressions the source value is copied, negative included, over the 99 the target held. In this
// table only the two rows with an NE source have different feed and requirement values.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnergyConversion,
    testing::Values(
        TEnergyCase{"McalDeToMjMe", {DE, MCal, 1, 10}, {ME, MJ, 1, 0}, 39.1716, 39.1716},
        TEnergyCase{"FeedUnitNeToMjMe", {NE, fe, 1, 1}, {ME, MJ, 1, 0}, 11.67336, 13.452606},
        TEnergyCase{"McalNeToMcalDe", {NE, MCal, 1, 10}, {DE, MCal, 1, 0}, 13.3, 16.67},
        TEnergyCase{"MjMeToMcalDe", {ME, MJ, 1, 10}, {DE, MCal, 1, 0}, 2.556750298685783, 2.556750298685783},
        TEnergyCase{"MjDeToFeedUnitNe", {DE, MJ, 1, 20}, {NE, fe, 1, 0}, 1.5997450605481198, 1.5997450605481198},
        TEnergyCase{"McalMeToMjNe", {ME, MCal, 1, 5}, {NE, MJ, 1, 0}, 16.844625, 16.844625},
        TEnergyCase{"FeedUnitDeToFeedUnitMeUsesEachBasisBarleyValue", {DE, fe, 1, 1}, {ME, fe, 1, 0}, 1.0, 1.0},
        TEnergyCase{"FactorRatioAppliedWhenOnlyTheFactorDiffers", {ME, MJ, 1, 10}, {ME, MJ, 2, 0}, 20, 20},
        TEnergyCase{"FactorRatioAfterUnitChange", {DE, MCal, 2, 10}, {ME, MJ, 1, 0}, 19.5858, 19.5858},
        TEnergyCase{"EqualExpressionsKeepANegativeValue", {ME, MJ, 1, -5}, {ME, MJ, 1, 99}, -5, -5}),
    [](const testing::TestParamInfo<TEnergyCase>& info) { return std::string(info.param.Label); });

// Regression row. The feed type chooses the regression, so one source and target pair gives
// different results per feed: DE to ME is 8.0471 for haylage and 8.3933 for hay.
struct TRegressionCase {
    const char* Label;
    TFeedType FeedType;
    T3EnergyObject Source;
    T3EnergyObject Target;
    double Expected;
};

void PrintTo(const TRegressionCase& c, std::ostream* os) { *os << c.Label; }

class FeedEnergyRegression : public testing::TestWithParam<TRegressionCase> {};

// Only the returned value is checked here. Whether the target gets written is covered by the test
// after this table.
TEST_P(FeedEnergyRegression, ConvertsThroughMetabolizableEnergy)
{
    const TRegressionCase& c = GetParam();
    T3EnergyObject target = c.Target;
    EXPECT_NEAR(ConvertFeedEnergyByRegression(c.FeedType, c.Source, target), c.Expected, Tolerance);
}

// FactorsAreNotApplied gives 10 MJ ME at factor 2 from 10 at factor 1, where ConvertEnergyValue
// would give 20. The last row shows that equal expressions pass a negative value through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedEnergyRegression,
    testing::Values(
        TRegressionCase{"DeToMeHaylage", haylage, {DE, MJ, 1, 10}, {ME, MJ, 1, 0}, 8.0471},
        TRegressionCase{"DeToMeHay", hay, {DE, MJ, 1, 10}, {ME, MJ, 1, 0}, 8.3933},
        TRegressionCase{"MeToDeHaylage", haylage, {ME, MJ, 1, 10}, {DE, MJ, 1, 0}, 12.262},
        TRegressionCase{"MeToDePasture", pasture, {ME, MJ, 1, 10}, {DE, MJ, 1, 0}, 11.875},
        TRegressionCase{"FeedUnitsCount11Point7MjWhateverTheBasis", hay, {NE, fe, 1, 1}, {ME, MJ, 1, 0}, 15.08404},
        TRegressionCase{"McalDeToMcalNe", hay, {DE, MCal, 1, 10}, {NE, MCal, 1, 0}, 5.386946094321808},
        TRegressionCase{"MeToFeedUnitsNeUsesTargetBarleyValue", pasture, {ME, MJ, 1, 10}, {NE, fe, 1, 0},
                        0.6341618865519438},
        TRegressionCase{"FactorsAreNotApplied", hay, {ME, MJ, 1, 10}, {ME, MJ, 2, 0}, 10},
        TRegressionCase{"EqualExpressionsKeepANegativeValue", roots, {DE, MJ, 1, -3}, {DE, MJ, 1, 0}, -3}),
    [](const testing::TestParamInfo<TRegressionCase>& info) { return std::string(info.param.Label); });

// Unlike ConvertEnergyValue, a real DE to ME regression leaves the target's EValue at 7. Only when
// source and target expressions are equal is the source value (4) written into the target.
TEST(FeedEnergyRegressionTarget, KeepsItsValueUnlessTheExpressionsAreEqual)
{
    T3EnergyObject target(ME, MJ, 1, 7);
    ConvertFeedEnergyByRegression(hay, T3EnergyObject(DE, MJ, 1, 10), target);
    EXPECT_EQ(target.EValue, 7);
    ConvertFeedEnergyByRegression(hay, T3EnergyObject(ME, MJ, 1, 4), target);
    EXPECT_EQ(target.EValue, 4);
}

// The target is only a calculation system. The test wraps it as T3ProteinObject with value 0, so
// the expected number can come only from the return value.
struct TProteinCase {
    const char* Label;
    TFeedType FeedType;
    T3ProteinObject Source;
    TProteinCalculationSystem Target;
    double Expected;
};

void PrintTo(const TProteinCase& c, std::ostream* os) { *os << c.Label; }

class FeedProteinRegression : public testing::TestWithParam<TProteinCase> {};

TEST_P(FeedProteinRegression, ConvertsAndNeverGoesBelowZero)
{
    const TProteinCase& c = GetParam();
    EXPECT_NEAR(ConvertFeedProteinByRegression(c.FeedType, c.Source, T3ProteinObject(c.Target, 0)), c.Expected,
                Tolerance);
}

// Results below zero become 0, both from the regression (30 CP of hay) and from a negative input
// in the same system. feedmix_tmr uses the roughage regression (the same 154.31 as hay), and
// concentrate uses its own (164.33). Rows in the same system pass the value through.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedProteinRegression,
    testing::Values(TProteinCase{"NegativeRegressionGivesZero", hay, {CP, 30}, DCP, 0},
                    TProteinCase{"RoughageToDcp", hay, {CP, 200}, DCP, 154.31},
                    TProteinCase{"FeedMixCountsAsRoughage", feedmix_tmr, {CP, 200}, DCP, 154.31},
                    TProteinCase{"ConcentrateToDcp", concentrate, {CP, 200}, DCP, 164.33},
                    TProteinCase{"RoughageToCp", pasture, {DCP, 100}, CP, 143.11},
                    TProteinCase{"GrainToCp", grain, {DCP, 100}, CP, 132.281},
                    TProteinCase{"SameSystemUnchanged", vitminmix, {DCP, 50}, DCP, 50},
                    TProteinCase{"SameSystemNegativeGivesZero", hay, {CP, -3}, CP, 0}),
    [](const testing::TestParamInfo<TProteinCase>& info) { return std::string(info.param.Label); });

// With no feed type involved, CP 100 gives DCP 48.3 (a factor of 0.483) and DCP 100 gives CP 207
// (a factor of 2.07). The same system returns the value unchanged. A negative input gives 0
// whether it is copied or converted.
TEST(RequirementProteinConversion, UsesTheFixedFactorsAndNeverGoesBelowZero)
{
    EXPECT_NEAR(ConvertRequirementProteinValue(T3ProteinObject(CP, 100), T3ProteinObject(DCP, 0)), 48.3, Tolerance);
    EXPECT_NEAR(ConvertRequirementProteinValue(T3ProteinObject(DCP, 100), T3ProteinObject(CP, 0)), 207, Tolerance);
    EXPECT_NEAR(ConvertRequirementProteinValue(T3ProteinObject(DCP, 640), T3ProteinObject(DCP, 0)), 640, Tolerance);
    EXPECT_EQ(ConvertRequirementProteinValue(T3ProteinObject(CP, -1), T3ProteinObject(CP, 0)), 0);
    EXPECT_EQ(ConvertRequirementProteinValue(T3ProteinObject(CP, -1), T3ProteinObject(DCP, 0)), 0);
}

// Each lookup falls back to its own default for unknown text. Basis falls back to ME ("GE"), unit
// to MJ ("kcal" and the empty string), and protein system to CP ("RP"). "fu" maps to fe, whose
// display name is "FU". These barley values are the per-basis constants that the
// FeedUnitDeToFeedUnitMe row's label refers to.
TEST(EnergyProteinNames, LookupsIgnoreCaseAndFallBackToTheirDefaults)
{
    EXPECT_EQ(EnergyBasisFromName("ne"), NE);
    EXPECT_EQ(EnergyBasisFromName("De"), DE);
    EXPECT_EQ(EnergyBasisFromName("GE"), ME);
    EXPECT_EQ(EnergyUnitFromName("mcal"), MCal);
    EXPECT_EQ(EnergyUnitFromName("fu"), fe);
    EXPECT_EQ(EnergyUnitFromName("kcal"), MJ);
    EXPECT_EQ(EnergyUnitFromName(""), MJ);
    EXPECT_EQ(ProteinSystemFromName("dcp"), DCP);
    EXPECT_EQ(ProteinSystemFromName("RP"), CP);
    EXPECT_EQ(EnergyUnitName(fe), "FU");
    EXPECT_EQ(BarleyScalingValue(DE), 12.5);
    EXPECT_EQ(BarleyScalingValue(ME), 11.7);
    EXPECT_EQ(BarleyScalingValue(NE), 9.414);
}

// One EP string together with what it should yield: basis, unit and factor for T3EnergyObject, and
// the protein system for T3ProteinObject.
struct TEPStringCase {
    const char* Text;
    TEnergyBasis Basis;
    TEnergyUnit Unit;
    double Factor;
    TProteinCalculationSystem Protein;
};

void PrintTo(const TEPStringCase& c, std::ostream* os) { *os << c.Text; }

class EnergyProteinString : public testing::TestWithParam<TEPStringCase> {};

// Parsing sets no energy value, so EValue stays 0. LoadFromEPString runs on an object that starts
// as DCP 3, so on the CP rows the string has to override the system.
TEST_P(EnergyProteinString, ParsesIntoBothObjects)
{
    const TEPStringCase& c = GetParam();
    const T3EnergyObject e(QString::fromLatin1(c.Text));
    EXPECT_EQ(e.EBasis, c.Basis);
    EXPECT_EQ(e.EUnit, c.Unit);
    EXPECT_EQ(e.EFactor, c.Factor);
    EXPECT_EQ(e.EValue, 0);
    EXPECT_EQ(T3ProteinObject(QString::fromLatin1(c.Text)).ProteinBasis(), c.Protein);
    T3ProteinObject p(DCP, 3);
    p.LoadFromEPString(QString::fromLatin1(c.Text));
    EXPECT_EQ(p.ProteinBasis(), c.Protein);
}

// The last row has "1 0" between the unit and the system and reads it as factor 10.
INSTANTIATE_TEST_SUITE_P(Cases, EnergyProteinString,
                         testing::Values(TEPStringCase{"NE FU 1 DCP", NE, fe, 1, DCP},
                                         TEPStringCase{"DE MCAL 1 CP", DE, MCal, 1, CP},
                                         TEPStringCase{"ME MJ 1 DCP", ME, MJ, 1, DCP},
                                         TEPStringCase{"DE MJ 1 CP", DE, MJ, 1, CP},
                                         TEPStringCase{"NE MCal 1 0 DCP", NE, MCal, 10, DCP}));

// In the constructor the lowercase names match nothing, so basis falls back to DE and unit to
// MCal. These differ from the ME and MJ fallbacks of EnergyBasisFromName and EnergyUnitFromName.
// The factor 2 is still read. For "dcp" the constructor yields CP, while LoadFromEPString on a
// default object yields DCP.
TEST(EnergyProteinStringCase, NamesInTheStringAreMatchedWithCaseButTheLastWordIsNot)
{
    const T3EnergyObject e(QStringLiteral("ne mj 2 dcp"));
    EXPECT_EQ(e.EBasis, DE);
    EXPECT_EQ(e.EUnit, MCal);
    EXPECT_EQ(e.EFactor, 2);
    EXPECT_EQ(T3ProteinObject(QStringLiteral("ne mj 2 dcp")).ProteinBasis(), CP);
    T3ProteinObject p;
    p.LoadFromEPString(QStringLiteral("ne mj 2 dcp"));
    EXPECT_EQ(p.ProteinBasis(), DCP);
}

// A string without any digit has no factor, and construction throws EConvertError instead of
// taking a default.
TEST(EnergyProteinStringErrors, AStringWithoutDigitsIsAConversionError)
{
    EXPECT_THROW(T3EnergyObject(QStringLiteral("NE FU DCP")), EConvertError);
}

// Attributes writes each name="value" pair followed by a space, the last one included, so the text
// can go straight into an element tag as below. The protein object writes only its Basis.
TEST(EnergyObjectText, AttributesReadBackThroughTheDom)
{
    const T3EnergyObject written(NE, fe, 2, 0);
    EXPECT_EQ(written.Attributes(), "Basis=\"NE\" Unit=\"FU\" Factor=\"2\" ");
    EXPECT_EQ(T3ProteinObject(DCP, 0).Attributes(), "Basis=\"DCP\" ");

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<Energy ") + written.Attributes() + QStringLiteral("/>")));
    T3EnergyObject read;
    read.LoadFromNode(doc.documentElement());
    EXPECT_EQ(read.EBasis, NE);
    EXPECT_EQ(read.EUnit, fe);
    EXPECT_EQ(read.EFactor, 2);

    // Absent attributes leave the fields alone.
    ASSERT_TRUE(doc.setContent(QStringLiteral("<Energy Unit=\"MJ\"/>")));
    read.LoadFromNode(doc.documentElement());
    EXPECT_EQ(read.EBasis, NE);
    EXPECT_EQ(read.EUnit, MJ);
    EXPECT_EQ(read.EFactor, 2);
}

// The unit comes before the basis ("MJ ME"). Description puts the value in front, and only its
// leading "12" is checked, so the decimal format stays open.
TEST(EnergyObjectText, DescriptionsNameUnitBeforeBasis)
{
    const T3EnergyObject e(ME, MJ, 1, 12.5);
    EXPECT_EQ(e.UnitBasisDescription(), "MJ ME");
    EXPECT_TRUE(e.Description().endsWith(" MJ ME"));
    EXPECT_TRUE(e.Description().startsWith("12"));
    EXPECT_EQ(T3EnergyObject(NE, fe, 1, 0).UnitBasisDescription(), "FU NE");
    EXPECT_TRUE(T3ProteinObject(DCP, 640).Description().endsWith(" DCP"));
}

// Country row: the code, the offered systems in order, the default system and the default EP
// string.
struct TCountryCase {
    int Country;
    QList<T3RequirementType> Offered;
    T3RequirementType Default;
    const char* EPString;
};

void PrintTo(const TCountryCase& c, std::ostream* os) { *os << "country " << c.Country; }

class CountrySelection : public testing::TestWithParam<TCountryCase> {};

// The selection keeps the asked code as its CountryID, even for a code outside the table. Its
// systems and defaults come from the matching row.
TEST_P(CountrySelection, FollowsTheCountryTable)
{
    const TCountryCase& c = GetParam();
    const T3CountryEPSelection s = CountryEPSelection(c.Country);
    EXPECT_EQ(s.CountryID(), c.Country);
    EXPECT_EQ(s.AvailableRequirements(), c.Offered);
    EXPECT_EQ(s.CountryDefaultRequirementType(), c.Default);
    EXPECT_EQ(s.CountryDefaultEPString(), QString::fromLatin1(c.EPString));
}

// Code 32 is not among the fourteen codes listed in the next test, so it takes the fallback row.
// That row offers all five systems, defaults to NRC2007 and uses "DE MCAL 1 CP", the same string
// as country 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountrySelection,
    testing::Values(TCountryCase{1, {rtnrc2007}, rtnrc2007, "DE MCAL 1 CP"},
                    TCountryCase{31, {rtnrc2007, rtnordic, rtdutch}, rtnordic, "NE FU 1 DCP"},
                    TCountryCase{33, {rtnrc2007, rtnordic, rtinra}, rtnordic, "NE FU 1 DCP"},
                    TCountryCase{36, {rtnrc2007}, rtnrc2007, "DE MJ 1 CP"},
                    TCountryCase{44, {rtnrc2007}, rtnrc2007, "DE MJ 1 CP"},
                    TCountryCase{47, {rtnrc2007, rtnordic}, rtnordic, "NE FU 1 DCP"},
                    TCountryCase{358, {rtnrc2007, rtnordic}, rtnordic, "ME MJ 1 DCP"},
                    TCountryCase{49, {rtnrc2007, rtnordic, rtgfe2014}, rtgfe2014, "ME MJ 1 DCP"},
                    TCountryCase{353, {rtnrc2007}, rtnrc2007, "DE MJ 1 CP"},
                    TCountryCase{32, {rtnrc2007, rtnordic, rtdutch, rtgfe2014, rtinra}, rtnrc2007, "DE MCAL 1 CP"}),
    [](const testing::TestParamInfo<TCountryCase>& info) { return "Country" + std::to_string(info.param.Country); });

// Iteration yields the codes in ascending order, which the QList comparison depends on. Each key
// equals its entry's CountryID, and each entry offers rtnrc2007 first.
TEST(CountrySelections, HoldExactlyTheFourteenCountries)
{
    QList<int> codes;
    for (const auto& [code, selection] : GCountryEPSelections()) {
        codes << code;
        EXPECT_EQ(selection.CountryID(), code);
        EXPECT_EQ(selection.AvailableRequirements().value(0), rtnrc2007);
    }
    EXPECT_EQ(codes, (QList<int>{1, 31, 33, 34, 36, 44, 45, 46, 47, 48, 49, 353, 358, 420}));
}

// Germany's default string parses back to ME and MJ, with DCP as its protein system, while country
// 44 defaults to CP.
TEST(CountrySelections, Germany)
{
    const T3CountryEPSelection& s = GCountryEPSelections().at(49);
    const T3EnergyObject e(s.CountryDefaultEPString());
    EXPECT_EQ(e.EBasis, ME);
    EXPECT_EQ(e.EUnit, MJ);
    EXPECT_EQ(s.GetCountryDefaultProteinCalculationSystem(), DCP);
    EXPECT_EQ(GCountryEPSelections().at(44).GetCountryDefaultProteinCalculationSystem(), CP);
}

// 45 and 47 share a default string and 45 and 46 do not. 44 and 353 both use "DE MJ 1 CP".
TEST(CountrySelections, SameDefaultStringIgnoresCaseAndAcceptsAnyCountry)
{
    EXPECT_TRUE(SameCountryDefaultEPString(45, 47));
    EXPECT_FALSE(SameCountryDefaultEPString(45, 46));
    EXPECT_TRUE(SameCountryDefaultEPString(44, 353));
    // Codes outside the table take the "any other" row, which matches country 1.
    EXPECT_TRUE(SameCountryDefaultEPString(1, 61));
    EXPECT_FALSE(SameCountryDefaultEPString(61, 44));
}

// Even at indent 0, AsXML indents the element by two spaces and its children by four. Each offered
// system becomes a ValueN attribute, with rtdutch written as "CBV".
TEST(CountrySelections, WriteAndReadTheirSystemsAsValueAttributes)
{
    T3CountryEPSelection s(31);
    QStringList sl;
    s.AsXML(0, sl);
    EXPECT_EQ(sl, (QStringList{"  <UserRequirementSetup>", "    <Country>31</Country>",
                               "    <Available Value0=\"NRC2007\" Value1=\"NORDIC\" Value2=\"CBV\" />",
                               "  </UserRequirementSetup>"}));

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(sl.join('\n')));
    // The reader starts as country 1, which already offers NRC2007, so after loading NRC2007
    // appears twice.
    T3CountryEPSelection read(1);
    read.LoadFromNode(doc.documentElement());
    EXPECT_EQ(read.CountryID(), 31);
    // The offered systems are appended to those the selection had.
    EXPECT_EQ(read.AvailableRequirements(), (QList<T3RequirementType>{rtnrc2007, rtnrc2007, rtnordic, rtdutch}));

    // The report repeats the Available attributes on one line, then gives the default system and
    // the default EP string, each line ending in a newline.
    EXPECT_EQ(s.ReportEPSelection(), "Reporting T3CountryEPSelection\nCountry = 31\n"
                                     "Value0=\"NRC2007\" Value1=\"NORDIC\" Value2=\"CBV\" \n"
                                     "Default requirement = NORDIC\nCountryDefaults = NE FU 1 DCP\n");
}

// System names match regardless of case ("gfe2014", "inra"). "NRC-2007" matches nothing and is
// left out without stopping the read. The recognized names keep their attribute order.
TEST(CountrySelections, UnknownSystemNamesInAttributesAreSkipped)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<Available Value0=\"gfe2014\" Value1=\"NRC-2007\" Value2=\"inra\"/>")));
    QList<T3RequirementType> list;
    RequirementTypeListFromAttributes(doc.documentElement(), list);
    EXPECT_EQ(list, (QList<T3RequirementType>{rtgfe2014, rtinra}));
}

// Each of the five systems has one energy and one protein default, all at factor 1 and value 0.
// The size checks make sure neither table holds an extra system.
TEST(RequirementSystemDefaults, EnergyAndProteinExpressionOfEachSystem)
{
    struct TRow {
        T3RequirementType Type;
        TEnergyBasis Basis;
        TEnergyUnit Unit;
        TProteinCalculationSystem Protein;
    };
    const TRow rows[] = {{rtnrc2007, DE, MCal, CP},
                         {rtnordic, NE, MCal, DCP},
                         {rtinra, NE, fe, DCP},
                         {rtdutch, NE, fe, DCP},
                         {rtgfe2014, ME, MJ, DCP}};
    ASSERT_EQ(GRequirementTypeEnergyObjects().size(), 5u);
    ASSERT_EQ(GRequirementTypeProteinObjects().size(), 5u);
    for (const TRow& r : rows) {
        SCOPED_TRACE(RequirementTypeName(r.Type).toStdString());
        const T3EnergyObject& e = GRequirementTypeEnergyObjects().at(r.Type);
        EXPECT_EQ(e.EBasis, r.Basis);
        EXPECT_EQ(e.EUnit, r.Unit);
        EXPECT_EQ(e.EFactor, 1);
        EXPECT_EQ(e.EValue, 0);
        EXPECT_EQ(GRequirementTypeProteinObjects().at(r.Type).ProteinBasis(), r.Protein);
        EXPECT_EQ(GRequirementTypeProteinObjects().at(r.Type).ProteinValue(), 0);
    }
}

}  // namespace
