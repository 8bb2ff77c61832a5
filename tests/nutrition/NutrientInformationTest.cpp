/*
 * Tests the nutrient catalogue TNutrientInfo, which keys elements by global name, gives each a
 * unit, decimals and an internal id, and keeps per-country tables that map global names to display
 * names. Data comes either from XML nodes, usually the NutrientInfo and NutrientNames children of
 * the sample organizer file, or from files. File load problems become messages that a
 * TRecordingNotifier created beforehand collects, while node loads throw. Display lookups fall
 * back from the active country's table to the element and then to a message text, Clear empties
 * everything, and written XML must read back to the same catalogue.
 */
#include "common/TestFiles.h"
#include "common/ShippedTexts.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/nutrients/NutrientConst.h"
#include "nutrition/nutrients/NutrientInformation.h"
#include "NutritionTestSupport.h"
#include "common/RecordingNotifier.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Loads the elements and display names of the sample NutrientOrganizer.xml.
void LoadSampleCatalogue(TNutrientInfo& info)
{
    // ParseXmlFile fills the caller's document and returns its root; an ASSERT failure here only
    // leaves this helper, not the calling test.
    QDomDocument document;
    const QDomElement root = ParseXmlFile(SampleResourceFile("NutrientOrganizer.xml"), document);
    ASSERT_EQ(root.tagName(), "NutrientOrganizer");
    info.LoadNutrientElementsFromXMLNode(root.firstChildElement("NutrientInfo"));
    info.LoadCountryNutrientNamesFromXMLNode(root.firstChildElement("NutrientNames"));
}

// Exceptions from the names load reach the caller, and several tests below rely on this with
// EXPECT_THROW.
void LoadNames(TNutrientInfo& info, const QString& xml)
{
    QDomDocument document;
    info.LoadCountryNutrientNamesFromXMLNode(ParseXml(xml, document));
}


} // namespace

TEST(SampleNutrientCatalogue, DefinesEveryGlobalNutrientWithUnitAndDecimals)
{
    TNutrientInfo info;
    LoadSampleCatalogue(info);

    // The sample must define exactly one element per global name, and looking up each element's id
    // must give back that global name.
    EXPECT_EQ(info.NutrientElementCount(), GlobalNutrientCount);
    for (const QString& name : GlobalNutrientNameTable()) {
        const TNutrientElement* element = info.GetNutrientElement(name);
        ASSERT_NE(element, nullptr) << name.toStdString();
        EXPECT_EQ(element->BaseName(), name);
        EXPECT_FALSE(element->Units().isEmpty()) << name.toStdString();
        // Decimals in the sample stay within 0 to 3, and ids stay within 0 to 9999.
        EXPECT_GE(element->Dec(), 0);
        EXPECT_LE(element->Dec(), 3);
        EXPECT_GE(element->InternalId(), 0);
        EXPECT_LE(element->InternalId(), 9999);
        EXPECT_EQ(info.GetDisplayName(element->InternalId()), name);
    }
    EXPECT_EQ(info.GetNutrientElement("Energy")->Units(), "MJ");
    EXPECT_EQ(info.GetNutrientElement("Calcium")->Units(), "g");
    EXPECT_EQ(info.GetNutrientElement("Selenium")->Units(), "mg");
    EXPECT_EQ(info.GetNutrientElement("Selenium")->Dec(), 2);
    // The micro sign is built with fromUtf8, so the comparison does not depend on how the compiler
    // reads narrow literals.
    EXPECT_EQ(info.GetNutrientElement("Vitamin_B12")->Units(), QString::fromUtf8("µg"));
}

TEST(SampleNutrientCatalogue, EnglishAndNorwegianNamesAreComplete)
{
    TNutrientInfo info;
    LoadSampleCatalogue(info);
    // Only country codes 44 and 47 have tables in the sample; 46 serves below as the case of a
    // country without names.
    ASSERT_TRUE(info.HasCountryInfo(44));
    ASSERT_TRUE(info.HasCountryInfo(47));
    EXPECT_FALSE(info.HasCountryInfo(46));

    info.SetActiveCountry(44);
    EXPECT_EQ(info.CountryNutrientNames(44).size(), GlobalNutrientCount);
    // With 44 active the two lookups are inverses, for example Fibre maps to Crude fibre and back.
    EXPECT_EQ(info.GetDisplayName("Chlor"), "Chloride");
    EXPECT_EQ(info.GetDisplayName("Fibre"), "Crude fibre");
    EXPECT_EQ(info.GetGlobalNutrientName("Crude fibre"), "Fibre");

    info.SetActiveCountry(47);
    EXPECT_EQ(info.GetDisplayName("Iron"), "Jern");
    EXPECT_EQ(info.GetGlobalNutrientName("Jern"), "Iron");
    // Råprotein would map to Protein even without this table, as the protein test further down
    // shows.
    EXPECT_EQ(info.GetGlobalNutrientName(QString::fromUtf8("Råprotein")), "Protein");
    // Every nutrient has a readable Norwegian name too.
    EXPECT_EQ(info.GetDisplayName("Vitamin_B6"), QString::fromUtf8("Vitamin B6 (pyridoksin)"));
    EXPECT_EQ(info.CountryNutrientNames(47).size(), GlobalNutrientCount);
}

TEST(SampleNutrientCatalogue, UnknownNamesGiveTheDefaults)
{
    TNutrientInfo info;
    LoadSampleCatalogue(info);
    info.SetActiveCountry(44);

    // Element lookups compare names exactly, unlike the case-insensitive constants. A miss gives
    // nullptr, id -1, the name itself as display name, and an empty global name.
    EXPECT_FALSE(info.HasNutrientelement("Unknown"));
    EXPECT_EQ(info.GetNutrientElement("Unknown"), nullptr);
    EXPECT_EQ(info.GetNutrientElement("iron"), nullptr); // names are compared exactly
    EXPECT_EQ(info.GetInternalId("Unknown"), -1);
    // While the active country has a table, a miss gives the name back even though no element
    // exists.
    EXPECT_EQ(info.GetDisplayName("Unknown"), "Unknown");
    EXPECT_EQ(info.GetGlobalNutrientName("Unknown"), "");

    // With no table, a known name falls back to its element's name, an unknown one gets the
    // message text, and the reverse lookup finds nothing.
    info.SetActiveCountry(46); // no table
    EXPECT_EQ(info.GetDisplayName("Unknown"), "Unknown has no Nutrient Element");
    EXPECT_EQ(info.GetDisplayName("Iron"), "Iron");
    EXPECT_EQ(info.GetGlobalNutrientName("Jern"), "");
}

TEST(NutrientInfo, DisplayNameFallsBackFromCountryTableToElementToMessage)
{
    TNutrientInfo info;
    // Country 358's table names only Iron, so Zinc shows that a table miss gives the global name.
    // Country 47 has no table here, so Iron goes to its element and Copper, which has no element,
    // gets the message.
    info.AddNutrient("Iron", std::make_unique<TNutrientElement>("Iron", "mg", 0));
    info.AddNutrient("Zinc", std::make_unique<TNutrientElement>("Zinc", "mg", 0));
    LoadNames(info, R"(<NutrientNames><Country CountryCode="358"><Name Global="Iron" Value="Rauta"/></Country></NutrientNames>)");

    info.SetActiveCountry(358);
    EXPECT_EQ(info.GetDisplayName("Iron"), "Rauta");
    EXPECT_EQ(info.GetDisplayName("Zinc"), "Zinc");
    info.SetActiveCountry(47);
    EXPECT_EQ(info.GetDisplayName("Iron"), "Iron");
    EXPECT_EQ(info.GetDisplayName("Copper"), "Copper has no Nutrient Element");
}

TEST(NutrientInfo, ProteinNamesMapToProteinWhateverTheCountry)
{
    TNutrientInfo info;
    // Every spelling maps to Protein with no table at all, so this rule does not read the country
    // tables; "PROTEIN" matches in capitals, yet the "(CP)" suffix is matched with case.
    info.SetActiveCountry(99); // no table at all
    const char* names[] = {"Protein (DCP)", "Crude protein", "PROTEIN", "Valkuainen (CP)", "Råprotein"};
    for (const char* name : names)
        EXPECT_EQ(info.GetGlobalNutrientName(QString::fromUtf8(name)), "Protein") << name;
    EXPECT_EQ(info.GetGlobalNutrientName("Valkuainen (cp)"), ""); // "(CP)" is compared with case
}

TEST(NutrientInfo, AddNutrientUnderAnExistingKeyReplacesTheElementAndItsId)
{
    TNutrientInfo info;
    info.AddNutrient("Iron", std::make_unique<TNutrientElement>("Iron", "mg", 0));
    const int oldId = info.GetInternalId("Iron");

    // Adding again under the same key keeps the count at 1 and returns the new element. The id may
    // change, and if it does, the old id must no longer resolve to a name.
    const TNutrientElement* added = info.AddNutrient("Iron", std::make_unique<TNutrientElement>("Iron", "g", 3));
    EXPECT_EQ(info.NutrientElementCount(), 1);
    EXPECT_EQ(info.GetNutrientElement("Iron"), added);
    EXPECT_EQ(info.GetNutrientElement("Iron")->Dec(), 3);
    EXPECT_EQ(info.GetInternalId("Iron"), added->InternalId());
    EXPECT_EQ(info.GetDisplayName(added->InternalId()), "Iron");
    if (oldId != added->InternalId()) {
        EXPECT_EQ(info.GetDisplayName(oldId), "") << "the old id must be free again";
    }
}

TEST(NutrientInfo, InternalIdsAreUniqueWithinACatalogue)
{
    TNutrientInfo info;
    QSet<int> ids;
    // Each of the 500 elements must get a distinct id. Ids -1 and 10000, just outside the 0 to
    // 9999 range checked earlier, give an empty display name.
    for (int i = 0; i < 500; ++i) {
        const QString key = QStringLiteral("N%1").arg(i);
        ids.insert(info.AddNutrient(key, std::make_unique<TNutrientElement>(key, "g", 0))->InternalId());
    }
    EXPECT_EQ(ids.size(), 500);
    EXPECT_EQ(info.GetDisplayName(-1), "");
    EXPECT_EQ(info.GetDisplayName(10000), "");
}

TEST(NutrientInfo, ClearEmptiesElementsIdsAndCountryTables)
{
    TNutrientInfo info;
    LoadSampleCatalogue(info);
    const int id = info.GetInternalId("Iron");
    // Clear also drops country tables and ids, so the id read before Clear no longer resolves.
    info.Clear();
    EXPECT_EQ(info.NutrientElementCount(), 0);
    EXPECT_FALSE(info.HasCountryInfo(44));
    EXPECT_EQ(info.GetDisplayName(id), "");
    QStringList names;
    info.GetGlobalNutrientNames(names);
    EXPECT_TRUE(names.isEmpty());
}

TEST(NutrientInfoFiles, FirstDefinitionWinsAndCommentsAreSkipped)
{
    TRecordingNotifier notifier;
    TNutrientInfo info;
    // The fixture defines Iron twice; the first definition (mg, 0 decimals) is kept without any
    // message, and the comments in the file do not count as elements.
    info.LoadNutrientElementsFromXMLFile(NutritionFixture("NutrientInfoIronTwice.xml"));
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join('\n').toStdString();
    EXPECT_EQ(info.NutrientElementCount(), 2);
    EXPECT_EQ(info.GetNutrientElement("Iron")->Units(), "mg");
    EXPECT_EQ(info.GetNutrientElement("Iron")->Dec(), 0);
    EXPECT_EQ(info.GetNutrientElement("Calcium")->Dec(), 1);

    TNutrientInfo held;
    // An element added before loading also wins over the file: the same pointer and its kg unit
    // survive, while Calcium from the file is still added.
    const TNutrientElement* iron = held.AddNutrient("Iron", std::make_unique<TNutrientElement>("Iron", "kg", 2));
    held.LoadNutrientElementsFromXMLFile(NutritionFixture("NutrientInfoIronTwice.xml"));
    EXPECT_EQ(held.GetNutrientElement("Iron"), iron);
    EXPECT_EQ(held.GetNutrientElement("Iron")->Units(), "kg");
    EXPECT_TRUE(held.HasNutrientelement("Calcium"));
}

TEST(NutrientInfoFiles, UserDecimalsFileRoundTrips)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath("UserNutrientInformation.xml");

    TNutrientInfo user;
    user.AddNutrient("Calcium", std::make_unique<TNutrientElement>("Calcium", "g", 3));
    // The name and the unit hold &, < and >, so the writer must escape attribute text for the
    // reread to match.
    user.AddNutrient("Fat & oil", std::make_unique<TNutrientElement>("Fat & oil", "g <dry>", 0));
    user.SaveNutrientElementsToFile(fileName);

    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The saved file must begin with a UTF-8 byte order mark, an XML declaration with CRLF line
    // ends, and NutrientInfo as the root.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<NutrientInfo>\r\n"))
        << bytes.left(80).toStdString();

    TRecordingNotifier notifier;
    TNutrientInfo reread;
    reread.LoadNutrientElementsFromXMLFile(fileName);
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join('\n').toStdString();
    ASSERT_EQ(reread.NutrientElementCount(), 2);
    EXPECT_EQ(reread.GetNutrientElement("Calcium")->Dec(), 3);
    ASSERT_NE(reread.GetNutrientElement("Fat & oil"), nullptr);
    EXPECT_EQ(reread.GetNutrientElement("Fat & oil")->Units(), "g <dry>");
}

TEST(NutrientInfoFiles, InvalidFilesGiveAMessageAndReadNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"WrongRoot.xml", "<NutrientNames><NutrientElement Name=\"Iron\" Unit=\"mg\" Decimals=\"0\"/></NutrientNames>"},
        {"NoElements.xml", "<NutrientInfo><!-- nothing --></NutrientInfo>"},
        {"Broken.xml", "<NutrientInfo><NutrientElement Name=\"Iron\""},
        {"Missing.xml", QByteArray()},
    };
    for (const auto& c : cases) {
        const QString fileName = dir.filePath(c.name);
        // isNull, not isEmpty, marks the missing-file case, so that file is never created.
        if (!c.content.isNull())
            WriteFileBytes(fileName, c.content);
        TRecordingNotifier notifier;
        TNutrientInfo info;
        info.LoadNutrientElementsFromXMLFile(fileName);
        EXPECT_EQ(info.NutrientElementCount(), 0) << c.name;
        ASSERT_EQ(notifier.Messages.size(), 1) << c.name;
        EXPECT_TRUE(notifier.Messages.first().startsWith(fileName + ": Not valid NutrientElement-file")) << c.name;
    }
}

TEST(NutrientInfoFiles, DecimalsThatAreNoWholeNumberEndTheLoad)
{
    TNutrientInfo info;
    QDomDocument document;
    const QDomElement root = ParseXml(R"(<NutrientInfo>
        <NutrientElement Name="Iron" Unit="mg" Decimals="0"/>
        <NutrientElement Name="Zinc" Unit="mg" Decimals="1.5"/>
        <NutrientElement Name="Copper" Unit="mg" Decimals="0"/>
      </NutrientInfo>)", document);
    // Loading stops at the first Decimals value that is not a whole number. Iron, read before it,
    // stays and Copper after it is never read, so a node load is not all-or-nothing.
    EXPECT_THROW(info.LoadNutrientElementsFromXMLNode(root), EConvertError);
    EXPECT_TRUE(info.HasNutrientelement("Iron"));
    EXPECT_FALSE(info.HasNutrientelement("Zinc"));
    EXPECT_FALSE(info.HasNutrientelement("Copper"));

    const QDomElement noName = ParseXml(R"(<NutrientInfo><NutrientElement Unit="mg" Decimals="0"/></NutrientInfo>)", document);
    // A NutrientElement without a Name also throws EConvertError rather than being skipped.
    EXPECT_THROW(TNutrientInfo().LoadNutrientElementsFromXMLNode(noName), EConvertError);
}

TEST(NutrientInfoNames, DuplicatesEndTheLoadAndKeepWhatWasStored)
{
    TNutrientInfo info;
    // Countries are stored one at a time: 44 is kept, 47 holds a second Iron entry and is dropped
    // whole, and 46 after it is never read.
    EXPECT_THROW(LoadNames(info, R"(<NutrientNames>
        <Country CountryCode="44"><Name Global="Iron" Value="Iron"/></Country>
        <Country CountryCode="47"><Name Global="Iron" Value="Jern"/><Name Global="Iron" Value="Fe"/></Country>
        <Country CountryCode="46"><Name Global="Iron" Value="Järn"/></Country>
      </NutrientNames>)"),
                 ELynvaleException);
    EXPECT_TRUE(info.HasCountryInfo(44));
    EXPECT_FALSE(info.HasCountryInfo(47));
    EXPECT_FALSE(info.HasCountryInfo(46));

    // Loading 44 a second time throws and leaves the table already stored untouched.
    EXPECT_THROW(LoadNames(info, R"(<NutrientNames><Country CountryCode="44"/></NutrientNames>)"),
                 ELynvaleException);
    EXPECT_EQ(info.CountryNutrientNames(44).value("Iron"), "Iron");

    // A country code that is not a whole number throws EConvertError, not the ELynvaleException
    // used for duplicates.
    EXPECT_THROW(LoadNames(info, R"(<NutrientNames><Country CountryCode="4x"/></NutrientNames>)"), EConvertError);

    // A comment before the country and a country with no names are both accepted, and 31 gets an
    // empty table.
    LoadNames(info, R"(<NutrientNames><!-- empty --><Country CountryCode="31"/></NutrientNames>)");
    EXPECT_TRUE(info.HasCountryInfo(31));
    EXPECT_TRUE(info.CountryNutrientNames(31).isEmpty());
}

TEST(NutrientInfoNames, NamesFileNeedsItsRootAndACountry)
{
    // The expected message texts below are the ones chosen by UseShippedTexts(44).
    UseShippedTexts(44);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wrongRoot = dir.filePath("WrongRoot.xml");
    const QString noCountry = dir.filePath("NoCountry.xml");
    const QString good = dir.filePath("Good.xml");
    WriteFileBytes(wrongRoot, "<NutrientInfo/>");
    WriteFileBytes(noCountry, "<NutrientNames/>");
    WriteFileBytes(good, "<NutrientNames><Country CountryCode=\"49\"><Name Global=\"Iron\" Value=\"Eisen\"/></Country></NutrientNames>");

    TRecordingNotifier notifier;
    TNutrientInfo info;
    // File loads report rather than throw: a wrong root and a root with no Country each give one
    // message, and neither adds a table.
    info.LoadCountryNutrientNamesFromXMLFile(wrongRoot);
    info.LoadCountryNutrientNamesFromXMLFile(noCountry);
    EXPECT_EQ(notifier.Messages,
              QStringList({wrongRoot + ": Not valid NutrientNames-file", noCountry + ": the file holds no country"}));
    EXPECT_FALSE(info.HasCountryInfo(49));

    info.LoadCountryNutrientNamesFromXMLFile(good);
    EXPECT_EQ(info.CountryNutrientNames(49).value("Iron"), "Eisen");
}

TEST(NutrientInfoNames, InfoBlockWithNamesRoundTrips)
{
    TNutrientInfo info;
    LoadSampleCatalogue(info);
    // The escaped &, quotes and angle brackets in country 33's name check that
    // GetNutrientInfoAsXML escapes attribute values again on output.
    LoadNames(info, R"(<NutrientNames><Country CountryCode="33"><Name Global="Fat" Value="Matières grasses &amp; &quot;huiles&quot; &lt;brutes&gt;"/></Country></NutrientNames>)");

    QStringList lines;
    // The second argument is the indent, as the first line "  <NutrientInfo>" shows; the
    // NutrientInfo block comes first and the NutrientNames block closes the output.
    info.GetNutrientInfoAsXML(lines, 2);
    EXPECT_EQ(lines.first(), "  <NutrientInfo>");
    EXPECT_TRUE(lines.contains("  <NutrientNames>"));
    EXPECT_EQ(lines.last(), "  </NutrientNames>");

    QDomDocument document;
    // The output has two top-level elements, so it is wrapped in a Root element to make one
    // document.
    const QDomElement root = ParseXml("<Root>" + lines.join('\n') + "</Root>", document);
    TNutrientInfo reread;
    reread.LoadNutrientElementsFromXMLNode(root.firstChildElement("NutrientInfo"));
    reread.LoadCountryNutrientNamesFromXMLNode(root.firstChildElement("NutrientNames"));
    EXPECT_EQ(reread.NutrientElementCount(), GlobalNutrientCount);
    EXPECT_EQ(reread.GetNutrientElement("Selenium")->Dec(), 2);
    for (int country : {33, 44, 47})
        EXPECT_EQ(reread.CountryNutrientNames(country), info.CountryNutrientNames(country)) << country;
    EXPECT_EQ(reread.CountryNutrientNames(33).value("Fat"),
              QString::fromUtf8("Matières grasses & \"huiles\" <brutes>"));
}
