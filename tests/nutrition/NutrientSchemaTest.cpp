/*
 * Tests the nutrient schemas: named schemas, each a numbered list of named groups, each group a
 * numbered list of nutrient names. Schemas load from a NutrientSchemas node taken from the sample
 * organizer file or from literal XML, and GetNutrientSequence flattens a schema group by group in
 * order. Names are compared with case, and a duplicate key raises ELynvaleException while the
 * first entry stays. XML written by GetNutrientSchemasAsXML must read back to the same sequences.
 */
#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/nutrients/NutrientConst.h"
#include "nutrition/nutrients/NutrientSchema.h"
#include "NutritionTestSupport.h"

#include <gtest/gtest.h>

namespace {

void LoadSampleSchemas(TNutrientSchemas& schemas)
{
    QDomDocument document;
    const QDomElement root = ParseXmlFile(SampleResourceFile("NutrientOrganizer.xml"), document);
    schemas.LoadFromSchemasNode(root.firstChildElement("NutrientSchemas"));
}

// A missing schema gives an empty list, so a comparison fails with a readable difference instead
// of dereferencing null.
QStringList SequenceOf(const TNutrientSchema* schema)
{
    QStringList sl;
    if (schema)
        schema->GetNutrientSequence(sl);
    return sl;
}

} // namespace

TEST(SampleNutrientSchemas, SequencesComeOutInFileOrder)
{
    TNutrientSchemas schemas;
    LoadSampleSchemas(schemas);
    ASSERT_TRUE(schemas.HasSchema("AllNutrients"));
    ASSERT_TRUE(schemas.HasSchema("Requirementlist"));
    ASSERT_TRUE(schemas.HasSchema("GroupedNutrients"));
    EXPECT_FALSE(schemas.HasSchema("allnutrients"));
    EXPECT_EQ(schemas.GetNutrientSchema("Missing"), nullptr);

    // AllNutrients must list every global name in table order.
    EXPECT_EQ(SequenceOf(schemas.GetNutrientSchema("AllNutrients")), GlobalNutrientNameTable());
    EXPECT_EQ(SequenceOf(schemas.GetNutrientSchema("Requirementlist")),
              QStringList({"Energy",     "Protein",    "Lysine",    "MetCys",    "Threonine", "Calcium",
                           "Phosphorus", "Magnesium",  "Sodium",    "Potassium", "Chlor",     "Sulphur",
                           "Iron",       "Copper",     "Zinc",      "Manganese", "Cobalt",    "Iodine",
                           "Selenium",   "Vitamin_A",  "Vitamin_D", "Vitamin_E", "Vitamin_B1", "Vitamin_B2"}));
}

TEST(SampleNutrientSchemas, GroupedNutrientsHasTheFiveGroupsCoveringEveryNutrient)
{
    TNutrientSchemas schemas;
    LoadSampleSchemas(schemas);
    const TNutrientSchema* grouped = schemas.GetNutrientSchema("GroupedNutrients");
    ASSERT_NE(grouped, nullptr);
    // Groups are reached both by position and by name. Position 5, past the end, gives nullptr,
    // and nutrient position 99 gives an empty name.
    ASSERT_EQ(grouped->GetCount(), 5);
    const QStringList groupNames = {"EnergyProtein", "Constituents", "Macrominerals", "Microminerals", "Vitamins"};
    for (int i = 0; i < groupNames.size(); ++i) {
        ASSERT_NE(grouped->GetNutrientGroup(i), nullptr);
        EXPECT_EQ(grouped->GetNutrientGroup(i)->GroupName(), groupNames.at(i));
        EXPECT_TRUE(grouped->HasGroup(groupNames.at(i)));
    }
    EXPECT_FALSE(grouped->HasGroup("vitamins"));
    EXPECT_EQ(grouped->GetGroup("vitamins"), nullptr);
    EXPECT_EQ(grouped->GetNutrientGroup(5), nullptr);
    EXPECT_EQ(grouped->GetGroup("Macrominerals")->GetNutrient(0), "Calcium");
    EXPECT_EQ(grouped->GetGroup("Macrominerals")->GetNutrient(99), "");

    // Sorting both sides checks that the five groups together hold each global name exactly once,
    // whatever their order.
    QStringList all = SequenceOf(grouped);
    all.sort();
    QStringList table = GlobalNutrientNameTable();
    table.sort();
    EXPECT_EQ(all, table);
}

TEST(NutrientSchema, GroupsFollowOneAnotherByNumberAndChildrenByPosition)
{
    QDomDocument document;
    const QDomElement root = ParseXml(R"(<NutrientSchemas>
        <!-- schemas are taken by position: comments and text do not count -->
        <NutrientSchema Name="Short">
          <NutrientGroup Name="EnergyProtein">
            <Nutrient Value="Energy"/>
            <!-- a comment between nutrients -->
            <Nutrient Value="Protein"/>
          </NutrientGroup>
          text between groups
          <NutrientGroup Name="Empty"></NutrientGroup>
          <NutrientGroup Name="Macrominerals">
            <Nutrient Value="Calcium"/><Nutrient Value="Phosphorus"/>
          </NutrientGroup>
        </NutrientSchema>
      </NutrientSchemas>)", document);
    TNutrientSchemas schemas;
    schemas.LoadFromSchemasNode(root);

    // Comments and loose text are skipped but the empty group still counts, so Short has three
    // groups and a sequence of four nutrients.
    ASSERT_EQ(schemas.GetCount(), 1);
    const TNutrientSchema* schema = schemas.GetNutrientSchema("Short");
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(schema->SchemaName(), "Short");
    EXPECT_EQ(schema->GetCount(), 3);
    EXPECT_EQ(schema->GetGroup("EnergyProtein")->GetCount(), 2);
    EXPECT_EQ(schema->GetGroup("Empty")->GetCount(), 0);
    EXPECT_EQ(SequenceOf(schema), QStringList({"Energy", "Protein", "Calcium", "Phosphorus"}));

    schemas.SetActiveSchema("Short");
    EXPECT_EQ(schemas.ActiveSchema(), "Short");
}

TEST(NutrientSchema, WrittenSchemasReadBackToTheSameSequences)
{
    TNutrientSchemas schemas;
    LoadSampleSchemas(schemas);
    QStringList lines;
    // With indent 2, NutrientSchemas gets two spaces and each level adds two more, so a Nutrient
    // line gets eight; tags are written with a space before the closing bracket.
    schemas.GetNutrientSchemasAsXML(lines, 2);
    EXPECT_EQ(lines.first(), "  <NutrientSchemas>");
    EXPECT_EQ(lines.last(), "  </NutrientSchemas>");
    EXPECT_TRUE(lines.contains(R"(    <NutrientSchema Name="Requirementlist" >)"));
    EXPECT_TRUE(lines.contains(R"(        <Nutrient Value="Ash" />)"));

    QDomDocument document;
    TNutrientSchemas reread;
    reread.LoadFromSchemasNode(ParseXml(lines.join('\n'), document));
    EXPECT_EQ(reread.GetCount(), schemas.GetCount());
    for (const char* name : {"AllNutrients", "Requirementlist", "GroupedNutrients"})
        EXPECT_EQ(SequenceOf(reread.GetNutrientSchema(name)), SequenceOf(schemas.GetNutrientSchema(name))) << name;
    QStringList all;
    QStringList allReread;
    // The collection-level sequence must also match after the round trip.
    schemas.GetNutrientSequence(all);
    reread.GetNutrientSequence(allReread);
    EXPECT_EQ(allReread, all);
}

TEST(NutrientSchema, DuplicateKeysAreErrors)
{
    TNutrientGroup group("G");
    // Nutrients are keyed by position, so reusing 0 throws and Energy stays.
    group.AddNutrient(0, "Energy");
    EXPECT_THROW(group.AddNutrient(0, "Protein"), ELynvaleException);
    EXPECT_EQ(group.GetNutrient(0), "Energy");

    TNutrientSchema schema("S");
    schema.AddGroup(0, std::make_unique<TNutrientGroup>("A"));
    EXPECT_THROW(schema.AddGroup(0, std::make_unique<TNutrientGroup>("B")), ELynvaleException);
    EXPECT_EQ(schema.GetNutrientGroup(0)->GroupName(), "A");

    QDomDocument document;
    TNutrientSchemas schemas;
    // Of the two schemas named A, the second throws, and the first, already stored, keeps its
    // one-nutrient sequence.
    EXPECT_THROW(schemas.LoadFromSchemasNode(ParseXml(R"(<NutrientSchemas>
        <NutrientSchema Name="A"><NutrientGroup Name="G"><Nutrient Value="Energy"/></NutrientGroup></NutrientSchema>
        <NutrientSchema Name="A"><NutrientGroup Name="G"><Nutrient Value="Ash"/></NutrientGroup></NutrientSchema>
      </NutrientSchemas>)", document)),
                 ELynvaleException);
    EXPECT_EQ(SequenceOf(schemas.GetNutrientSchema("A")), QStringList({"Energy"}));
}
