// Requirement systems and their equations: names, lookups, the NRC 2007 fallback,
// reading LynvaleT3Requirements.xml (misspelt entries skipped, not folded onto real
// ones), writing it back, and the sample file of the stand-in server.

#include "nutrition/requirements/uRequirementSystems.h"
#include "common/ShippedTexts.h"

#include "nutrition/requirements/uEnergyProtein.h"
#include "nutrition/nutrients/NutrientConst.h"
#include "common/RecordingNotifier.h"
#include "RequirementTestSupport.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The six animal categories in enumeration order; the sample-data test requires a non-empty
// NRC2007 equation for every one of them, for each nutrient it lists.
const TAnimalCategory AllCategories[] = {acYoung, acMaintenance, acTraining, acPregnant, acLactating, acBreedingMale};

// Points to the checked-in fixture catalogue; the RequirementFile fixture loads it before each of
// its tests, so every assertion there reads the same parsed file.
QString FixtureFile() { return QStringLiteral(LYNVALE_FIXTURES_DIR "/requirements/LynvaleT3Requirements.xml"); }

// Lookup ignores letter case, so "gfe2014" and "GFE2014" both give rtgfe2014, and "cbv" gives
// rtdutch; a name that matches nothing, such as "NRC 2007" or "Dutch", gives rtnrc2007 instead of
// failing.
TEST(RequirementTypeNames, LookupFoldsLettersAndFallsBackToNrc2007)
{
    const struct {
        const char* Name;
        T3RequirementType Type;
    } cases[] = {{"GfE2014", rtgfe2014}, {"gfe2014", rtgfe2014}, {"GFE2014", rtgfe2014}, {"nordic", rtnordic},
                 {"Inra", rtinra},       {"cbv", rtdutch},       {"NRC2007", rtnrc2007}, {"NRC 2007", rtnrc2007},
                 {"Dutch", rtnrc2007},   {"", rtnrc2007}};
    for (const auto& c : cases)
        EXPECT_EQ(RequirementTypeFromName(QString::fromLatin1(c.Name)), c.Type) << c.Name;

    // Unlike RequirementTypeFromName, the Try form reports an unknown name as false; presetting
    // rtinra checks that a failed lookup leaves the out value untouched.
    T3RequirementType t = rtinra;
    EXPECT_FALSE(TryRequirementTypeFromName(QStringLiteral("NRC-2007"), t));
    EXPECT_EQ(t, rtinra);

    QStringList names;
    // Appends the display names in enumeration order; rtdutch is listed as "CBV", the same name
    // the single-system test reads back.
    AddRequirementTypeNames(names);
    EXPECT_EQ(names, (QStringList{"NRC2007", "NORDIC", "INRA", "CBV", "GfE2014"}));
}

TEST(NutrientRequirement, StoresOneEquationPerCategory)
{
    // A new requirement holds no category, and FindEquation returns an empty string for a category
    // that has none.
    T3NutrientRequirement r(QStringLiteral("Zinc"));
    EXPECT_FALSE(r.HasCategory(acYoung));
    EXPECT_EQ(r.FindEquation(acYoung), QString());
    r.AddEquation(acYoung, T3NutrientEquation(QStringLiteral("dmintake*40")));
    // Adding a second equation for acYoung replaces the first, so NutrientCount counts categories
    // (Young and Lactating give 2), not AddEquation calls, and Young ends as "dmintake*45".
    r.AddEquation(acYoung, T3NutrientEquation(QStringLiteral("dmintake*45")));
    r.AddEquation(acLactating, T3NutrientEquation(QStringLiteral("dmintake*50")));
    EXPECT_EQ(r.NutrientCount(), 2);
    EXPECT_EQ(r.FindEquation(acYoung), "dmintake*45");
    EXPECT_TRUE(r.HasCategory(acLactating));
    EXPECT_EQ(r.Description(), "NutrientRequirement Zinc");
}

class RequirementFile : public TRequirementTestEnvironment {
protected:
    void SetUp() override
    {
        // The base SetUp clears the program log before the fixture is loaded, so log checks in
        // these tests see only what that load wrote.
        TRequirementTestEnvironment::SetUp();
        System.LoadFromXMLFile(FixtureFile());
    }
    T3RequirementSystem System;
};

TEST_F(RequirementFile, FindsEquationsPerSystemNutrientAndCategory)
{
    EXPECT_EQ(System.RequirementSystemName(), "Fixture catalogue");
    const T3Requirement* nordic = System.FindRequirement(rtnordic);
    ASSERT_NE(nordic, nullptr);
    EXPECT_EQ(nordic->GetNutrientEquation("Calcium", acMaintenance), "bw*0.05");
    EXPECT_EQ(nordic->GetNutrientEquation("Iodine", acMaintenance), "dmintake*0.4");
    // GetRequirement finds a system by name regardless of letter case; nutrient names, checked
    // just below, must match exactly.
    EXPECT_EQ(System.GetRequirement("gfe2014")->GetNutrientEquation("Niacin", acMaintenance), "bw*0.5");
    // Nutrient names are compared exactly.
    EXPECT_EQ(nordic->GetNutrientEquation("calcium", acMaintenance), QString());
    EXPECT_EQ(nordic->FindRequirement("calcium"), nullptr);
    EXPECT_TRUE(nordic->HasNutrient("Iodine"));
    // The text is kept as stored, unescaped.
    EXPECT_EQ(System.FindRequirement(rtnrc2007)->GetNutrientEquation("Iodine", acPregnant),
              "if mop >= 9 then dmintake*0.4 else dmintake*0.35");
    // Systems the fixture does not define give nullptr, both by type (INRA) and by name (CBV).
    EXPECT_EQ(System.FindRequirement(rtinra), nullptr);
    EXPECT_EQ(System.GetRequirement("CBV"), nullptr);
}

TEST_F(RequirementFile, LaterEquationOfACategoryWinsAndEmptyOnesAddNothing)
{
    // The fixture's nordic Calcium has two Training equations, the later one winning, plus three
    // malformed entries; only Maintenance and Training are stored, hence the count of 2.
    const T3NutrientRequirement* calcium = System.FindRequirement(rtnordic)->FindRequirement("Calcium");
    ASSERT_NE(calcium, nullptr);
    EXPECT_EQ(calcium->FindEquation(acTraining), "bw*0.07");
    EXPECT_FALSE(calcium->HasCategory(acPregnant));   // no Value
    EXPECT_FALSE(calcium->HasCategory(acLactating));  // empty Value
    EXPECT_FALSE(calcium->HasCategory(acYoung));      // no Key
    EXPECT_EQ(calcium->NutrientCount(), 2);
}

TEST_F(RequirementFile, MissingEquationFallsBackToNrc2007)
{
    // Nordic has no Iodine equation for pregnant animals; GetNrcFallback then reads the
    // catalogue's NRC2007 entry, and returns empty when NRC2007 has no equation for that category
    // or nutrient.
    System.SetActiveRequirement(System.FindRequirement(rtnordic));
    ASSERT_NE(System.ActiveRequirement(), nullptr);
    EXPECT_EQ(System.ActiveRequirement()->GetNutrientEquation("Iodine", acPregnant), QString());
    EXPECT_EQ(System.GetNrcFallback("Iodine", acPregnant), "if mop >= 9 then dmintake*0.4 else dmintake*0.35");
    EXPECT_EQ(System.GetNrcFallback("Iodine", acLactating), QString());
    EXPECT_EQ(System.GetNrcFallback("Biotin", acYoung), QString());

    // A catalogue without an NRC2007 requirement has nothing to fall back on, so the fallback is
    // empty rather than failing.
    T3RequirementSystem withoutNrc;
    withoutNrc.AddRequirement(rtnordic, std::make_unique<T3Requirement>(rtnordic));
    EXPECT_EQ(withoutNrc.GetNrcFallback("Iodine", acPregnant), QString());
}

TEST_F(RequirementFile, MisspeltSystemAndCategoryAreSkippedNotFoldedOntoRealOnes)
{
    // The fixture holds a misspelt system "NRC 2007" and category "Trainig"; both are skipped and
    // named in quotes in the error log, and the real NRC2007 Iodine keeps exactly two categories.
    const T3Requirement* nrc = System.FindRequirement(rtnrc2007);
    ASSERT_NE(nrc, nullptr);
    // "NRC 2007" would have replaced the real NRC2007 equations.
    EXPECT_EQ(nrc->GetNutrientEquation("Iodine", acYoung), "dmintake*0.35");
    // "Trainig" would have replaced the Young equation.
    EXPECT_FALSE(nrc->FindRequirement("Iodine")->HasCategory(acTraining));
    EXPECT_EQ(nrc->FindRequirement("Iodine")->NutrientCount(), 2);
    const QString log = ErrorLogText();
    EXPECT_TRUE(log.contains("\"NRC 2007\"")) << log.toStdString();
    EXPECT_TRUE(log.contains("\"Trainig\"")) << log.toStdString();
}

TEST_F(RequirementFile, RepeatedSystemsAndNutrientsKeepTheFirstAndTheRestStillLoads)
{
    // When a system or nutrient appears twice, the first one read stays: NRC2007 Calcium and
    // NORDIC Calcium keep their first equations, and the count of 3 (NRC2007, NORDIC, GfE2014)
    // shows that systems after the repeats still load.
    EXPECT_EQ(System.FindRequirement(rtnrc2007)->GetNutrientEquation("Calcium", acYoung), "bw*0.072 + adg*32");
    EXPECT_EQ(System.FindRequirement(rtnordic)->GetNutrientEquation("Calcium", acMaintenance), "bw*0.05");
    EXPECT_EQ(System.RequirementCount(), 3);
    const QString log = ErrorLogText();
    EXPECT_TRUE(log.contains("\"NORDIC\"")) << log.toStdString();
    EXPECT_TRUE(log.contains("\"Calcium\"")) << log.toStdString();
}

TEST_F(RequirementFile, NamesFollowTheEnumerationWhateverTheFileOrder)
{
    QStringList names;
    // Names come out in enumeration order, not file order; GetDescription is "RequirementSystem
    // <name>" followed by one system name per line, each line ending in a newline.
    System.GetRequirementNames(names);
    EXPECT_EQ(names, (QStringList{"NRC2007", "NORDIC", "GfE2014"}));
    EXPECT_EQ(System.GetDescription(), "RequirementSystem Fixture catalogue\nNRC2007\nNORDIC\nGfE2014\n");
}

TEST_F(RequirementFile, ActiveRequirementIsTheCataloguesOwnOfThatType)
{
    // SetActiveRequirement never keeps the given object: it picks the catalogue's own requirement
    // of the same type, and nothing when the catalogue has none of that type (rtdutch).
    const T3Requirement foreign(rtnordic);
    System.SetActiveRequirement(&foreign);
    EXPECT_EQ(System.ActiveRequirement(), System.FindRequirement(rtnordic));

    const T3Requirement lacking(rtdutch);
    System.SetActiveRequirement(&lacking);
    EXPECT_EQ(System.ActiveRequirement(), nullptr);

    // Replacing GfE2014 through AddRequirement clears the active requirement, because the active
    // one was the object that got replaced.
    System.SetActiveRequirement(System.FindRequirement(rtgfe2014));
    System.AddRequirement(rtgfe2014, std::make_unique<T3Requirement>(rtgfe2014));
    EXPECT_EQ(System.ActiveRequirement(), nullptr);  // the replaced object is gone
}

TEST_F(RequirementFile, EquationListsForANutrientOrACategory)
{
    const T3Requirement* nordic = System.FindRequirement(rtnordic);
    QStringList pairs;
    // Pairs follow the order of the given names, not the order in the file; a nutrient with no
    // equation, such as Zinc, still gives "Zinc = " with an empty right side.
    nordic->GetNutrientEquationValuePairs(acMaintenance, {"Iodine", "Calcium", "Zinc"}, pairs);
    EXPECT_EQ(pairs, (QStringList{"Iodine = dmintake*0.4", "Calcium = bw*0.05", "Zinc = "}));

    QStringList byCategory;
    // Gives one pair per animal category, six in all, in category order, leaving the right side
    // empty where Calcium has no equation (Young).
    nordic->GetCategoryEquationValuePairs("Calcium", byCategory);
    ASSERT_EQ(byCategory.size(), 6);
    EXPECT_EQ(byCategory[0], AnimalCategoryName(acYoung) + " = ");
    EXPECT_EQ(byCategory[1], AnimalCategoryName(acMaintenance) + " = bw*0.05");
    EXPECT_EQ(byCategory[2], AnimalCategoryName(acTraining) + " = bw*0.07");
}

TEST_F(RequirementFile, WrittenCatalogueReadsBackTheSame)
{
    // The "&" in the name tests escaping on writing and unescaping on reading.
    T3RequirementSystem original(QStringLiteral("Hay & Oats"));
    auto nrc = std::make_unique<T3Requirement>(rtnrc2007);
    auto calcium = std::make_unique<T3NutrientRequirement>(QStringLiteral("Calcium"));
    // Pregnant is added before Young; the written list below has Young first, so equations are
    // written in category order, not insertion order.
    calcium->AddEquation(acPregnant, T3NutrientEquation(QStringLiteral("if mop >= 9 then bw*0.072 else bw*0.04")));
    // "<" and "<>" in the equation must come out as &lt; and &lt;&gt; in the Value attribute, then
    // read back unescaped.
    calcium->AddEquation(acYoung, T3NutrientEquation(QStringLiteral("if moage < 6 and adg <> 0 then 1 else 2")));
    nrc->AddNutrientRequirement(std::move(calcium));
    original.AddRequirement(rtnrc2007, std::move(nrc));
    // An empty Dutch requirement checks that a system with no nutrients is still written and read
    // back.
    original.AddRequirement(rtdutch, std::make_unique<T3Requirement>(rtdutch));

    QStringList sl;
    // With indent 0, each nesting level adds two spaces, so the Young equation, six levels deep,
    // starts at column 10.
    original.AsXML(sl, 0);
    EXPECT_EQ(sl.value(0), "<RequirementSystem>");
    EXPECT_EQ(sl.value(1), "  <Name>Hay &amp; Oats</Name>");
    EXPECT_EQ(sl.value(3), "    <Requirement>");
    EXPECT_EQ(sl.value(4), "      <Name>NRC2007</Name>");
    EXPECT_EQ(sl.value(7), "          <Name>Calcium</Name>");
    EXPECT_EQ(sl.value(8),
              "          <Equation Key=\"Young\" Value=\"if moage &lt; 6 and adg &lt;&gt; 0 then 1 else 2\" />");

    const QString file = TempFile("Saved.xml");
    original.SaveToXMLFile(file);
    // The save writes "Saved <name>" to the program log using the unescaped name.
    EXPECT_TRUE(ProgramLogText().contains("Saved Hay & Oats")) << ProgramLogText().toStdString();

    T3RequirementSystem read;
    read.LoadFromXMLFile(file);
    EXPECT_EQ(read.RequirementSystemName(), "Hay & Oats");
    EXPECT_EQ(read.RequirementCount(), 2);
    EXPECT_EQ(read.FindRequirement(rtnrc2007)->GetNutrientEquation("Calcium", acYoung),
              "if moage < 6 and adg <> 0 then 1 else 2");
    EXPECT_EQ(read.FindRequirement(rtnrc2007)->GetNutrientEquation("Calcium", acPregnant),
              "if mop >= 9 then bw*0.072 else bw*0.04");
    EXPECT_NE(read.FindRequirement(rtdutch), nullptr);
}

TEST_F(RequirementFile, WrongRootIsReportedAndNothingRead)
{
    UseShippedTexts(44);
    const QString file = TempFile("Other.xml");
    // The root is Requirements, not RequirementSystem: the notifier gets exactly one message and
    // nothing is read.
    WriteText(file, "<Requirements><Requirement><Name>NRC2007</Name></Requirement></Requirements>");
    TRecordingNotifier notifier;
    T3RequirementSystem read;
    read.LoadFromXMLFile(file);
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_EQ(notifier.Messages[0], file + ": not a valid file of a requirement system");
    EXPECT_EQ(read.RequirementCount(), 0);

    // A missing file and a cut-off document each add one more notifier message, and the catalogue
    // stays empty.
    read.LoadFromXMLFile(TempFile("Missing.xml"));
    EXPECT_EQ(notifier.Messages.size(), 2);
    WriteText(file, "<RequirementSystem><Name>broken");
    read.LoadFromXMLFile(file);
    EXPECT_EQ(notifier.Messages.size(), 3);
    EXPECT_EQ(read.RequirementCount(), 0);
}

TEST_F(RequirementFile, NodeReadingNotesEachSystemInTheProgramLog)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral(
        "<RequirementSystem><Name>Node</Name><Requirements>"
        "<Requirement><Name>INRA</Name><Nutrients><Nutrient><Name>Zinc</Name>"
        "<Equation Key=\"Stallion\" Value=\"dmintake*40\"/></Nutrient></Nutrients></Requirement>"
        "<Requirement><Name>Unknown</Name></Requirement>"
        "</Requirements></RequirementSystem>")));
    TRecordingNotifier notifier;
    T3RequirementSystem read;
    // Key "Stallion" is stored as acBreedingMale; the system named "Unknown" is dropped without a
    // message, leaving one requirement. Reading from a node logs "Loaded INRA" to the program log
    // and shows no pop-up.
    read.FromXMLNode(doc.documentElement(), 1);
    EXPECT_EQ(read.FindRequirement(rtinra)->GetNutrientEquation("Zinc", acBreedingMale), "dmintake*40");
    EXPECT_EQ(read.RequirementCount(), 1);
    EXPECT_TRUE(ProgramLogText().contains("Loaded INRA"));
    EXPECT_TRUE(notifier.Messages.isEmpty());  // no pop-up
}

TEST_F(RequirementFile, SingleSystemFileReadsItsNutrients)
{
    const QString file = TempFile("Single.xml");
    WriteText(file, "<RequirementSystem><Name>cbv</Name><Nutrients><Nutrient><Name>Zinc</Name>"
                    "<Equation Key=\"Young\" Value=\"dmintake*45\"/></Nutrient></Nutrients></RequirementSystem>");
    T3Requirement r;
    // A single-system file keeps its Nutrients directly under the RequirementSystem root; the name
    // "cbv" sets the type to rtdutch, which reports its name as "CBV".
    r.LoadFromXMLFile(file);
    EXPECT_EQ(r.RequirementType(), rtdutch);
    EXPECT_EQ(r.RequirementName(), "CBV");
    EXPECT_EQ(r.GetNutrientEquation("Zinc", acYoung), "dmintake*45");
}

// ---- The stand-in server's sample file ----

// The words of the equation language and the characters it accepts; a check of
// the sample texts, not an evaluator.
bool EquationWordsAreKnown(const QString& Equation, QString& Problem)
{
    // Case-sensitive set of allowed words: "dmintake" passes, "Dmintake" is rejected as unknown.
    static const QSet<QString> words = {
        "bw", "mop", "mol", "moage", "yhtrained", "ti", "light", "moderate", "hard", "intense", "adg", "milk",
        "sweat", "fetus", "maintlevel", "min", "average", "elevated", "er", "cp", "dmintake", "ln", "sqrt", "e",
        "if", "then", "else", "lt", "le", "gt", "ge", "eq", "ne", "exp", "and", "or", "not", "true", "false"};
    int depth = 0, ifs = 0, thens = 0, elses = 0;
    // Two-character operators are listed before the single-character class, so "<=" and "**" are
    // taken as one token instead of "<" then "=".
    static const QRegularExpression token(QStringLiteral("[A-Za-z][A-Za-z0-9]*|[0-9][0-9.]*|\\*\\*|<=|>=|<>|[-+*/<>=(), ]"));
    int pos = 0;
    while (pos < Equation.size()) {
        // Anchoring makes the match start exactly at pos, so a character no alternative covers,
        // such as "%" or "_", fails here instead of being skipped over.
        const auto m = token.match(Equation, pos, QRegularExpression::NormalMatch,
                                   QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            Problem = QStringLiteral("illegal character at %1").arg(pos);
            return false;
        }
        const QString t = m.captured();
        if (t[0].isLetter() && !words.contains(t)) {
            Problem = QStringLiteral("unknown word ") + t;
            return false;
        }
        // A number may hold at most one dot: "0.05" passes, "1.2.3" is reported as a bad number.
        if (t[0].isDigit() && t.count(u'.') > 1) {
            Problem = QStringLiteral("bad number ") + t;
            return false;
        }
        // depth goes negative as soon as a ")" closes more than was opened; the loop then stops
        // and the check after it reports the imbalance.
        depth += t == "(" ? 1 : t == ")" ? -1 : 0;
        // Only the counts are compared, not their order: "if mop >= 9 then a else b" gives one if,
        // one then and one else.
        ifs += t == "if";
        thens += t == "then";
        elses += t == "else";
        if (depth < 0)
            break;
        pos += t.size();
    }
    if (depth != 0 || ifs != thens || ifs != elses) {
        Problem = QStringLiteral("unbalanced parentheses or if-then-else");
        return false;
    }
    return true;
}

class RequirementSampleData : public TRequirementTestEnvironment {};

TEST_F(RequirementSampleData, HoldsAllFiveSystemsAndNrcEquationsForEveryCategory)
{
    T3RequirementSystem system;
    // An empty error log means no entry in the sample was misspelt, repeated or dropped on
    // reading.
    system.LoadFromXMLFile(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/LynvaleT3Requirements.xml"));
    EXPECT_TRUE(ErrorLogText().isEmpty()) << ErrorLogText().toStdString();
    for (T3RequirementType t : AllRequirementTypes)
        EXPECT_NE(system.FindRequirement(t), nullptr) << RequirementTypeName(t).toStdString();

    // Every country's default system is present.
    for (const auto& [code, selection] : GCountryEPSelections())
        EXPECT_NE(system.FindRequirement(selection.CountryDefaultRequirementType()), nullptr) << code;

    const T3Requirement* nrc = system.FindRequirement(rtnrc2007);
    ASSERT_NE(nrc, nullptr);
    // Together with the count check below, this list is exactly the set of NRC2007 nutrients; any
    // extra or missing one fails the test.
    const QStringList withNrcRequirement = {
        "Energy",    "Protein",   "Calcium",  "Phosphorus", "Magnesium", "Sodium",    "Potassium",
        "Chlor",     "Sulphur",   "Iron",     "Copper",     "Zinc",      "Manganese", "Cobalt",
        "Selenium",  "Iodine",    "Vitamin_A", "Vitamin_D", "Vitamin_E", "Vitamin_B1", "Vitamin_B2"};
    EXPECT_EQ(nrc->NutrientCount(), withNrcRequirement.size());
    for (const QString& nutrient : withNrcRequirement) {
        SCOPED_TRACE(nutrient.toStdString());
        // A global nutrient name, spelt as the rest of the program keys on it, that
        // the register computes from equations.
        EXPECT_EQ(GlobalNutrientNameTable().value(GlobalNutrientIndex(nutrient)), nutrient);
        // Each nutrient must be a known mineral or vitamin name, or Energy or Protein.
        EXPECT_TRUE(GMineralVitaminNames().contains(nutrient) || nutrient == "Energy" || nutrient == "Protein");
        for (TAnimalCategory ac : AllCategories) {
            const QString equation = nrc->GetNutrientEquation(nutrient, ac);
            EXPECT_FALSE(equation.isEmpty()) << AnimalCategoryKeyName(ac).toStdString();
            QString problem;
            EXPECT_TRUE(EquationWordsAreKnown(equation, problem))
                << equation.toStdString() << ": " << problem.toStdString();
        }
    }
}

}  // namespace
