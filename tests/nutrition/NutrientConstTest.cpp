/*
 * Checks the fixed global nutrient name table and the case-insensitive lookups built on it: name
 * to index, nutrient source names and their parsing, and the mineral/vitamin and amino acid name
 * lists. Each test reads only global tables, so the tests need no setup and can run in any order.
 */
#include "nutrition/nutrients/NutrientConst.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(GlobalNutrientNames, TableHasTheFixedOrder)
{
    // Positions are pinned because GlobalNutrientIndex returns these same numbers, for example
    // Calcium at 5 in both tests.
    const QStringList& table = GlobalNutrientNameTable();
    ASSERT_EQ(table.size(), GlobalNutrientCount);
    EXPECT_EQ(table.first(), "Energy");
    EXPECT_EQ(table.at(5), "Calcium");
    EXPECT_EQ(table.at(6), "Phosphorus");
    EXPECT_EQ(table.at(16), "Selenium");
    EXPECT_EQ(table.at(17), "Cobalt");
    EXPECT_EQ(table.at(25), "Vitamin_B12");
    EXPECT_EQ(table.last(), "Ash");
    // Building a set drops duplicates, so a size equal to GlobalNutrientCount proves that every
    // name occurs exactly once.
    EXPECT_EQ(QSet<QString>(table.begin(), table.end()).size(), GlobalNutrientCount);
}

TEST(GlobalNutrientNames, IndexIgnoresCaseAndGivesZeroForUnknownNames)
{
    // Index 0 is the answer both for Energy and for unknown, empty or padded names; "Calcium "
    // with its trailing space shows that names are not trimmed.
    const struct {
        const char* name;
        int index;
    } cases[] = {
        {"Calcium", 5}, {"CALCIUM", 5}, {"cAlCiUm", 5}, {"Phosphorus", 6}, {"vitamin_b12", 25},
        {"Ash", 34},    {"Energy", 0},  {"Unknown", 0}, {"", 0},           {"Calcium ", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlobalNutrientIndex(c.name), c.index) << c.name;
}

TEST(NutrientSource, StoredNamesAndTheirReading)
{
    EXPECT_EQ(NutrientSourceName(nsAnalysed), "Analysed");
    EXPECT_EQ(NutrientSourceName(nsTemplated), "Templated");
    EXPECT_EQ(NutrientSourceName(nsUserdefined), "Userdefined");

    // Parsing ignores case and falls back to nsAnalysed for anything it does not recognise,
    // including empty text and near spellings such as "Analyzed" or "User defined".
    const struct {
        const char* text;
        TNutrientSource source;
    } cases[] = {
        {"Userdefined", nsUserdefined}, {"USERDEFINED", nsUserdefined}, {"userdefined", nsUserdefined},
        {"templated", nsTemplated},     {"Analysed", nsAnalysed},       {"", nsAnalysed},
        {"Analyzed", nsAnalysed},       {"User defined", nsAnalysed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NutrientSourceFromName(c.text), c.source) << c.text;
}

TEST(NutrientNameLists, MineralVitaminAndAminoAcidMembership)
{
    // Cobalt before Selenium shows that this list keeps its own order, since the global table puts
    // Selenium at 16 and Cobalt at 17.
    const QStringList& minerals = GMineralVitaminNames();
    ASSERT_EQ(minerals.size(), 25);
    EXPECT_LT(minerals.indexOf("Cobalt"), minerals.indexOf("Selenium"));
    for (const QString& name : minerals)
        EXPECT_TRUE(GlobalNutrientNameTable().contains(name)) << name.toStdString();

    EXPECT_TRUE(IsMineralVitaminName("vitamin_c"));
    EXPECT_TRUE(IsMineralVitaminName("IRON"));
    EXPECT_FALSE(IsMineralVitaminName("Lysine"));
    EXPECT_FALSE(IsMineralVitaminName("Energy"));

    // The amino acid list is compared whole, so the order Lysine, Threonine, MetCys is part of
    // what is checked; the membership test ignores case, as the mineral test does.
    EXPECT_EQ(GAminoAcidNames(), QStringList({"Lysine", "Threonine", "MetCys"}));
    EXPECT_TRUE(IsAminoAcidName("metcys"));
    EXPECT_FALSE(IsAminoAcidName("Protein"));
}
