// Brands, the brand catalogue and its files, shown names, tree order and the brand
// pair list.

#include "common/TestFiles.h"
#include "common/ShippedTexts.h"
#include "nutrition/feeds/uBrandPairList.h"
#include "nutrition/feeds/uBrands.h"

#include "foundation/text/ComRut.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/translation/Countries.h"
#include "common/StandInServerTest.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedHttpPeer.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The returned element lives in document, so callers keep document alive while they use it; the
// result of setContent is not checked here.
QDomElement ParseElement(const QString& xml, QDomDocument& document)
{
    document.setContent(xml);
    return document.documentElement();
}

// By default a brand is a guaranty brand with no distribution countries.
std::unique_ptr<TBrand> MakeBrand(int id, const QString& name, TFeedSource source = guaranty,
                                  QList<int> distribution = {})
{
    auto brand = std::make_unique<TBrand>(id, name);
    brand->Source = source;
    brand->BrandDistribution() = distribution;
    return brand;
}



// English texts from the sample translation table, Norwegian for a few keys, active
// country as given.
void InstallTranslations(int activeCountry)
{
    // English texts are read from the server's translation folder, then five keys get Norwegian
    // texts for country 47, the country SetUp makes active.
    GLanguageOrganizer() = LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
    GLanguageOrganizer()->SetTranslationForCountry(QStringLiteral("GenericFeedTxt"), QStringLiteral("Generisk fôr"), 47);
    GLanguageOrganizer()->SetTranslationForCountry(QStringLiteral("MyFeedTxt"), QStringLiteral("Mitt fôr"), 47);
    GLanguageOrganizer()->SetTranslationForCountry(QStringLiteral("Country46Txt"), QStringLiteral("Sverige"), 47);
    GLanguageOrganizer()->SetTranslationForCountry(QStringLiteral("Country47Txt"), QStringLiteral("Norge"), 47);
    GLanguageOrganizer()->SetTranslationForCountry(QStringLiteral("Country45Txt"), QStringLiteral("Danmark"), 47);
    GLanguageOrganizer()->SetActiveCountry(activeCountry);
}

// Each test gets a fresh temporary data root, a notifier that records messages, a temporary folder
// for files, and translations with 47 as the active country.
class BrandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FRoot.IsValid());
        InstallTranslations(47);
    }
    // The global language organizer is reset so no test leaves its translations to the next one.
    void TearDown() override { GLanguageOrganizer().reset(); }

    TTempDataRoot FRoot;
    TRecordingNotifier FNotifier;
    QTemporaryDir FDir;
};

// ---- reading a brand element ------------------------------------------------------------

TEST_F(BrandsTest, ReadFromXMLNodeReadsAttributesAndCountries)
{
    struct TCase {
        const char* Xml;
        int ID;
        const char* Name;
        bool Member;
        TFeedSource Source;
        QList<int> Countries;
    };
    // Traced: member_brand "-1", "True" and "2" read as members, "0" and "FALSE" do not; with no
    // source attribute the brand is guaranty; "Ownersource" and "Publicsource" map to their
    // sources while lowercase "guaranty" reads as ownersource; countries come from both Country
    // and Land children in document order, and a Country without id is skipped.
    const TCase cases[] = {
        {R"(<brand id="12" name="Oakfield" member_brand="-1" ><country_list><Country id="47" /><Land id="46"/></country_list></brand>)",
         12, "Oakfield", true, guaranty, {47, 46}},
        {R"(<brand id="3" name="A" member_brand="0" source="Ownersource"/>)", 3, "A", false, ownersource, {}},
        {R"(<brand id="4" member_brand="True" source="Publicsource"/>)", 4, "", true, publicsource, {}},
        {R"(<brand id="5" name="B" member_brand="FALSE" source="guaranty"/>)", 5, "B", false, ownersource, {}},
        {R"(<brand id="6" name="C" member_brand="2"><country_list><Country/><Country id="99"/></country_list></brand>)",
         6, "C", true, guaranty, {99}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Xml);
        QDomDocument document;
        TBrand brand;
        brand.ReadFromXMLNode(ParseElement(QString::fromUtf8(c.Xml), document));
        EXPECT_EQ(brand.BrandID, c.ID);
        EXPECT_EQ(brand.Name, QString::fromUtf8(c.Name));
        EXPECT_EQ(brand.GuarantyBrand, c.Member);
        EXPECT_EQ(brand.Source, c.Source);
        EXPECT_EQ(brand.BrandDistribution(), c.Countries);
    }
}

TEST_F(BrandsTest, ReadFromXMLNodeRejectsUnreadableValues)
{
    // A missing id, an id of "x1", a member flag of "yes" and a country id of "forty" each throw
    // EConvertError.
    const char* cases[] = {
        R"(<brand name="no id"/>)",
        R"(<brand id="x1" name="A"/>)",
        R"(<brand id="1" member_brand="yes"/>)",
        R"(<brand id="1"><country_list><Country id="forty"/></country_list></brand>)",
    };
    for (const char* xml : cases) {
        SCOPED_TRACE(xml);
        QDomDocument document;
        TBrand brand;
        EXPECT_THROW(brand.ReadFromXMLNode(ParseElement(QString::fromUtf8(xml), document)), EConvertError);
    }
}

TEST_F(BrandsTest, BrandKindsAndGenericCountry)
{
    struct TCase {
        const char* Name;
        TFeedSource Source;
        bool Generic;
        bool MyFeeds;
        int Country;
    };
    // GENERIC must be upper case and leading and trailing spaces are ignored; the number after it
    // is the country ("GENERIC358" gives 358), and without a number, or for a non-generic brand,
    // the country is 44; only the ownersource brand counts as a my-feeds brand.
    const TCase cases[] = {
        {"GENERIC47", guaranty, true, false, 47},
        {" GENERIC358 ", guaranty, true, false, 358},
        {"GENERICX", guaranty, true, false, 44},   // no number behind GENERIC
        {"GENERIC", guaranty, true, false, 44},
        {"generic47", guaranty, false, false, 44}, // letter case counts
        {"Oakfield", ownersource, false, true, 44},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBrand brand(1, QString::fromUtf8(c.Name));
        brand.Source = c.Source;
        EXPECT_EQ(brand.IsGenericBrand(), c.Generic);
        EXPECT_EQ(brand.IsMyFeedsBrand(), c.MyFeeds);
        EXPECT_EQ(brand.GenericBrandCountryID(), c.Country);
    }
}

// The ID list is joined with ", " in stored order, and the name list uses the country texts
// installed above, so 47, 46 gives "Norge, Sverige"; a brand without countries gives an empty
// string.
TEST_F(BrandsTest, DistributionTexts)
{
    TBrand brand(1, QStringLiteral("A"));
    brand.BrandDistribution() = {47, 46};
    EXPECT_EQ(brand.CountryIDDistributionList(), QStringLiteral("47, 46"));
    EXPECT_EQ(brand.CountryDistributionList(), QStringLiteral("Norge, Sverige"));
    EXPECT_EQ(TBrand().CountryIDDistributionList(), QString());
}

// ---- the catalogue ----------------------------------------------------------------------

TEST_F(BrandsTest, LookupsOfAbsentAndPresentBrands)
{
    TBrands brands;
    brands.AddBrand(47, MakeBrand(47, QStringLiteral("GENERIC47")));
    brands.AddBrand(9, MakeBrand(9, QStringLiteral("Ærlig Hest")));
    // A second brand with ID 9 throws, and the catalogue still holds two brands.
    EXPECT_THROW(brands.AddBrand(9, MakeBrand(9, QStringLiteral("Again"))), ELynvaleException);
    EXPECT_EQ(brands.Count(), 2);
    EXPECT_EQ(brands.GetBrandName(9), QStringLiteral("Ærlig Hest"));

    // An absent ID gives the name "MYFEED", an empty logo name and URL, no generic flag and a null
    // brand.
    EXPECT_EQ(brands.GetBrandName(123), QStringLiteral("MYFEED"));
    EXPECT_EQ(brands.GetBrandLogoName(123), QString());
    EXPECT_EQ(brands.GetBrandURL(123), QString());
    EXPECT_FALSE(brands.IsGenericBrand(123));
    EXPECT_EQ(brands.GetBrand(123), nullptr);
    EXPECT_TRUE(brands.IsGenericBrand(47));

    // Only a to z are folded: "ærlig hest" differs from "Ærlig Hest" in its first letter.
    EXPECT_EQ(brands.GetBrandID(QStringLiteral("generic47")), 47);
    EXPECT_EQ(brands.GetBrandID(QStringLiteral("Ærlig hEST")), 9);
    EXPECT_EQ(brands.GetBrandID(QStringLiteral("ærlig hest")), -1);
    // The match is on the whole name, so "GENERIC4" does not find "GENERIC47".
    EXPECT_EQ(brands.GetBrandID(QStringLiteral("GENERIC4")), -1);
    // The logo name of "Ærlig Hest" is "Ærlig hest": the H is lowered, the Æ is not.
    EXPECT_EQ(brands.GetBrandLogoName(9), QStringLiteral("Ærlig hest"));

    // Removing an ID that is already gone does nothing and does not throw.
    brands.RemoveBrand(9);
    brands.RemoveBrand(9);
    EXPECT_FALSE(brands.HasBrand(9));
    EXPECT_EQ(brands.ReportInfo(), QStringLiteral("Brand Count = 1"));
}

TEST_F(BrandsTest, NameListsAreSortedWithoutCaseAndUnique)
{
    TBrands brands;
    brands.AddBrand(7, MakeBrand(7, QStringLiteral("birch Mills")));
    brands.AddBrand(12345, MakeBrand(12345, QStringLiteral("Alder Feeds")));
    brands.AddBrand(8, MakeBrand(8, QStringLiteral("Birch mills")));
    brands.AddBrand(30, MakeBrand(30, QStringLiteral("Cedar")));

    // The list is cleared first: "old line" does not survive.
    QStringList names{QStringLiteral("old line")};
    brands.GetBrandNameList(names);
    // "birch Mills" and "Birch mills" differ only in case and give one entry; which spelling is
    // kept is not fixed here, so the name is compared in lower case.
    ASSERT_EQ(names.size(), 3) << names.join(u'|').toStdString();
    EXPECT_EQ(names[0], QStringLiteral("Alder Feeds"));
    EXPECT_EQ(names[1].toLower(), QStringLiteral("birch mills"));
    EXPECT_EQ(names[2], QStringLiteral("Cedar"));

    QStringList idNames;
    // Lines are "ID: name" sorted by ID, with the ID padded to four digits; 12345 is longer and
    // kept whole.
    brands.GetBrandIDNameList(idNames);
    EXPECT_EQ(idNames, QStringList({QStringLiteral("0007: birch Mills"), QStringLiteral("0008: Birch mills"),
                                    QStringLiteral("0030: Cedar"), QStringLiteral("12345: Alder Feeds")}));
    // Every line, the last one too, ends with CRLF.
    EXPECT_EQ(brands.GetBrandIDNameListAsText(),
              QStringLiteral("0007: birch Mills\r\n0008: Birch mills\r\n0030: Cedar\r\n12345: Alder Feeds\r\n"));

    // Lines follow the order of the IDs passed in, with the ID padded to seven digits and no
    // separator; 999 is absent and gives no line, and an empty list gives an empty string.
    EXPECT_EQ(brands.GetBrandIDNameListFromSortedIDsAsText({30, 999, 7}),
              QStringLiteral("0000030Cedar\r\n0000007birch Mills\r\n"));
    EXPECT_EQ(brands.GetBrandIDNameListFromSortedIDsAsText({}), QString());
}

// ---- BrandCollection.xml ----------------------------------------------------------------

TEST_F(BrandsTest, CollectionFileRoundTripsNamesAndValidCountries)
{
    TBrands brands;
    // Country 99 is not kept on save, while 45 and 47 are, as the expected text below shows.
    brands.AddBrand(3, MakeBrand(3, QStringLiteral("Oats & Barley"), ownersource, {45, 99, 47}));
    brands.AddBrand(4, MakeBrand(4, QStringLiteral("Hay &amp; Co")));
    brands.AddBrand(5, MakeBrand(5, QStringLiteral("The \"Best\" <Mix>")));
    brands.GetBrand(4)->GuarantyBrand = true;
    const QString fileName = FDir.filePath(QStringLiteral("BrandCollection.xml"));
    brands.SaveToXMLFile(fileName);

    const QByteArray bytes = ReadFileBytes(fileName);
    // The file starts with a UTF-8 byte order mark, then the XML declaration and the root tag,
    // each line ending in CRLF.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<brandcollection>\r\n"));
    // A non-member brand is written with member_brand="0", the ampersand is escaped, and each
    // brand is followed by an empty line.
    EXPECT_TRUE(bytes.contains(
        "  <brand id=\"3\" name=\"Oats &amp; Barley\" member_brand=\"0\" >\r\n"
        "    <country_list>\r\n"
        "      <Country id=\"45\" />\r\n"
        "      <Country id=\"47\" />\r\n"
        "    </country_list>\r\n"
        "  </brand>\r\n\r\n"));
    // A member brand is written with "-1"; the name that already holds "&amp;" is written as it
    // is, not escaped again, so it reads back as "Hay & Co".
    EXPECT_TRUE(bytes.contains("name=\"Hay &amp; Co\" member_brand=\"-1\" >"));
    EXPECT_FALSE(bytes.contains("&amp;amp;"));
    // The file ends with the closing root tag and three CRLFs.
    EXPECT_TRUE(bytes.endsWith("</brandcollection>\r\n\r\n\r\n"));

    TBrands loaded;
    loaded.LoadFromXMLFile(fileName);
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.GetBrandName(3), QStringLiteral("Oats & Barley"));
    EXPECT_EQ(loaded.GetBrandName(4), QStringLiteral("Hay & Co"));
    EXPECT_EQ(loaded.GetBrandName(5), QStringLiteral("The \"Best\" <Mix>"));
    EXPECT_EQ(loaded.GetBrand(3)->BrandDistribution(), QList<int>({45, 47}));
    EXPECT_TRUE(loaded.GetBrand(4)->GuarantyBrand);
    // The file keeps no source: every brand read back is a guaranty brand.
    EXPECT_EQ(loaded.GetBrand(3)->Source, guaranty);
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
}

TEST_F(BrandsTest, CollectionFileThatCannotBeReadLeavesTheCatalogue)
{
    // Shipped texts for country 44 supply the message texts compared below.
    UseShippedTexts(44);
    struct TCase {
        const char* Label;
        QByteArray Bytes;
        bool Throws;
        bool Message;
    };
    // A malformed file, a repeated ID and an unreadable ID throw; a file with another root element
    // does not throw but reports "Error in" and the file name.
    const TCase cases[] = {
        {"malformed", "<brandcollection><brand id=\"1\" name=\"X\">", true, false},
        {"duplicate id", "<brandcollection><brand id=\"1\" name=\"X\"/><brand id=\"1\" name=\"Y\"/></brandcollection>",
         true, false},
        {"bad id", "<brandcollection><brand id=\"1\" name=\"X\"/><brand id=\"two\"/></brandcollection>", true, false},
        {"other root", "<brandlist><brand id=\"1\" name=\"X\"/></brandlist>", false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        FNotifier.Messages.clear();
        TBrands brands;
        brands.AddBrand(77, MakeBrand(77, QStringLiteral("Kept")));
        const QString fileName = FDir.filePath(QStringLiteral("bad.xml"));
        WriteFileBytes(fileName, c.Bytes);
        if (c.Throws)
            EXPECT_THROW(brands.LoadFromXMLFile(fileName), ELynvaleException);
        else
            EXPECT_NO_THROW(brands.LoadFromXMLFile(fileName));
        // In every case the earlier brand 77 is still there, so a failed load leaves the catalogue
        // as it was.
        EXPECT_EQ(brands.Count(), 1);
        EXPECT_EQ(brands.GetBrandName(77), QStringLiteral("Kept"));
        if (c.Message)
            EXPECT_EQ(FNotifier.Messages, QStringList{QStringLiteral("Error in ") + fileName});
        else
            EXPECT_TRUE(FNotifier.Messages.isEmpty());
    }
    TBrands brands;
    // A file that does not exist throws.
    EXPECT_THROW(brands.LoadFromXMLFile(FDir.filePath(QStringLiteral("missing.xml"))), ELynvaleException);
}

// A comment as the first child of the root loads no brand, yet the catalogue ends empty and no
// message is sent: brand 77 is gone.
TEST_F(BrandsTest, CollectionWhoseFirstChildIsNoBrandLoadsNothingSilently)
{
    const QString fileName = FDir.filePath(QStringLiteral("c.xml"));
    WriteFileBytes(fileName, "<brandcollection><!-- made by hand --><brand id=\"1\" name=\"X\"/></brandcollection>");
    TBrands brands;
    brands.AddBrand(77, MakeBrand(77, QStringLiteral("Old")));
    brands.LoadFromXMLFile(fileName);
    EXPECT_EQ(brands.Count(), 0);
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
}

TEST_F(BrandsTest, ParsefromXMLSwapsOnlyAWholeBrandList)
{
    UseShippedTexts(44);
    TBrands brands;
    brands.AddBrand(77, MakeBrand(77, QStringLiteral("Kept")));

    // An HTML page fails with a message, an empty brand list and one whose first child is a
    // comment fail, and JSON or a repeated ID throw; through all of these brand 77 stays.
    EXPECT_FALSE(brands.ParsefromXML(QStringLiteral("<html><body>Maintenance</body></html>")));
    EXPECT_EQ(FNotifier.Messages, QStringList{QStringLiteral("The list of brands could not be read")});
    EXPECT_FALSE(brands.ParsefromXML(QStringLiteral("<brandlist></brandlist>")));
    EXPECT_FALSE(brands.ParsefromXML(QStringLiteral("<brandlist><!-- x --><brand id=\"1\"/></brandlist>")));
    EXPECT_THROW(brands.ParsefromXML(QStringLiteral("{\"brands\": []}")), ELynvaleException);
    EXPECT_THROW(brands.ParsefromXML(QStringLiteral("<brandlist><brand id=\"1\"/><brand id=\"1\"/></brandlist>")),
                 ELynvaleException);
    EXPECT_EQ(brands.Count(), 1);
    EXPECT_TRUE(brands.HasBrand(77));

    // A whole, readable list replaces the catalogue: brand 77 is gone and brands 6 and 20 are in.
    EXPECT_TRUE(brands.ParsefromXML(QStringLiteral(
        "<brandlist><brand id=\"6\" name=\"Brand for my feeds\" source=\"Ownersource\"/>"
        "<brand id=\"20\" name=\"Oakfield\" member_brand=\"-1\"><country_list><Country id=\"47\"/></country_list>"
        "</brand></brandlist>")));
    EXPECT_EQ(brands.BrandIDs(), QList<int>({6, 20}));
    EXPECT_TRUE(brands.GetBrand(6)->IsMyFeedsBrand());
}

// ---- shown names ------------------------------------------------------------------------

TEST_F(BrandsTest, ShownNamesAndBackToGlobalNames)
{
    // The global catalogue is used here, so it is cleared before the brands are added and again at
    // the end.
    TBrands& brands = GBrands();
    brands.Clear();
    brands.AddBrand(46, MakeBrand(46, QStringLiteral("GENERIC46")));
    brands.AddBrand(47, MakeBrand(47, QStringLiteral("GENERIC47")));
    brands.AddBrand(50, MakeBrand(50, QStringLiteral("GENERICHAY")));
    brands.AddBrand(6, MakeBrand(6, QStringLiteral("Brand for my feeds"), ownersource));
    brands.AddBrand(20, MakeBrand(20, QStringLiteral("Oakfield")));

    struct TCase {
        int ID;
        const char* Shown;
    };
    // Generic brands with a country show the generic text, a hyphen and the country text, so 46
    // gives "Generisk fôr-Sverige"; GENERICHAY has no number and shows the generic text alone; the
    // my-feeds brand and the absent ID 999 both show the my-feeds text.
    const TCase cases[] = {
        {46, "Generisk fôr-Sverige"},
        {47, "Generisk fôr-Norge"},
        {50, "Generisk fôr"},
        {6, "Mitt fôr"},
        {999, "Mitt fôr"},  // MYFEED
        {20, "Oakfield"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ID);
        EXPECT_EQ(brands.TranslateToNationalBrandName(c.ID), QString::fromUtf8(c.Shown));
    }
    // A non-generic brand gives its own name back.
    EXPECT_EQ(brands.GetNationalGenericName(20), QStringLiteral("Oakfield"));

    EXPECT_EQ(brands.TranslateToGlobalBrandName(QStringLiteral("Mitt fôr")), QStringLiteral("MYFEED"));
    EXPECT_EQ(brands.TranslateToGlobalBrandName(QStringLiteral("Generisk fôr-Sverige")), QStringLiteral("GENERIC46"));
    // The generic text without a country maps to the generic brand of the active country, 47.
    EXPECT_EQ(brands.TranslateToGlobalBrandName(QStringLiteral("Generisk fôr")), QStringLiteral("GENERIC47"));
    EXPECT_EQ(brands.TranslateToGlobalBrandName(QStringLiteral("Oakfield")), QStringLiteral("Oakfield"));
    EXPECT_TRUE(FNotifier.Messages.isEmpty());

    // An unknown country text gives "GENERIC0" and sends one message that starts with the
    // missing-translation text, a space, the country text and CRLF.
    EXPECT_EQ(brands.TranslateToGlobalBrandName(QStringLiteral("Generisk fôr-Atlantis")), QStringLiteral("GENERIC0"));
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    EXPECT_TRUE(FNotifier.Messages[0].startsWith(TranslateText(QStringLiteral("TranslationMissingForTxt")) + QStringLiteral(" Atlantis\r\n")));
    brands.Clear();
}

TEST_F(BrandsTest, TreeOrderPutsTheNationalGenericBrandFirst)
{
    TBrands& brands = GBrands();
    brands.Clear();
    brands.AddBrand(45, MakeBrand(45, QStringLiteral("GENERIC45")));  // Danmark
    brands.AddBrand(46, MakeBrand(46, QStringLiteral("GENERIC46")));  // Sverige
    brands.AddBrand(47, MakeBrand(47, QStringLiteral("GENERIC47")));  // Norge
    brands.AddBrand(6, MakeBrand(6, QStringLiteral("Brand for my feeds"), ownersource));
    brands.AddBrand(21, MakeBrand(21, QStringLiteral("oakfield")));
    brands.AddBrand(20, MakeBrand(20, QStringLiteral("Birchwood")));
    brands.AddBrand(22, MakeBrand(22, QStringLiteral("Pinecrest")));

    // Traced: the result holds every brand, 47 (the active country's generic brand) first, then
    // 22, the ID passed in, then the other generic brands 45 and 46, the my-feeds brand 6, and 20
    // and 21 with names compared across case.
    QList<int> ids{22};
    brands.SortBrandIDsForFeedListTreeView(ids);
    EXPECT_EQ(ids, QList<int>({47, 22, 45, 46, 6, 20, 21}));

    TBrands empty;
    QList<int> none{5};
    // With an empty catalogue the list passed in is left as it is.
    empty.SortBrandIDsForFeedListTreeView(none);
    EXPECT_EQ(none, QList<int>({5}));
    brands.Clear();
}

// ---- brand pair list --------------------------------------------------------------------

TEST(BrandPairListTest, SortByNameFoldsOnlyAsciiLetters)
{
    TBrandPairList list;
    list.AddBrand(QStringLiteral("Zeta"), 1, nullptr);
    list.AddBrand(QStringLiteral("_under"), 2, nullptr);
    list.AddBrand(QStringLiteral("Éclair"), 3, nullptr);
    list.AddBrand(QStringLiteral("alpha"), 4, nullptr);
    list.AddBrand(QStringLiteral("Alphabet"), 5, nullptr);
    // Traced: ASCII letters compare as upper case, so "alpha" comes before "Alphabet" and "Zeta",
    // "_" sorts after "Z", and "Éclair" comes last; the order is 4, 5, 1, 2, 3.
    list.SortByName();
    QList<int> order;
    for (const TBrandPair& pair : list)
        order << pair.ID;
    EXPECT_EQ(order, QList<int>({4, 5, 1, 2, 3}));

    // SortByID puts the same pairs in rising ID order.
    list.SortByID();
    order.clear();
    for (const TBrandPair& pair : list)
        order << pair.ID;
    EXPECT_EQ(order, QList<int>({1, 2, 3, 4, 5}));
}

TEST(BrandPairListTest, MoveNameToTopMovesTheFirstMatchOnly)
{
    TBrand first(1, QStringLiteral("A"));
    TBrandPairList list;
    list.AddBrand(QStringLiteral("Birch"), 1, &first);
    list.AddBrand(QStringLiteral("Oak"), 2, nullptr);
    list.AddBrand(QStringLiteral("Generic"), 3, nullptr);
    list.AddBrand(QStringLiteral("GENERIC"), 4, nullptr);

    auto ids = [&] {
        QList<int> out;
        for (const TBrandPair& pair : list)
            out << pair.ID;
        return out;
    };
    // A name that matches nothing leaves the order, and "birch" matches the entry already on top,
    // so nothing moves.
    list.MoveNameToTop(QStringLiteral("Nowhere"));
    EXPECT_EQ(ids(), QList<int>({1, 2, 3, 4}));
    list.MoveNameToTop(QStringLiteral("birch"));
    EXPECT_EQ(ids(), QList<int>({1, 2, 3, 4}));
    // "generic" matches both "Generic" and "GENERIC", but only ID 3, the first match, moves to the
    // top.
    list.MoveNameToTop(QStringLiteral("generic"));
    EXPECT_EQ(ids(), QList<int>({3, 1, 2, 4}));

    QStringList lines{QStringLiteral("stale")};
    QList<TBrand*> objects{nullptr};
    // Both output lists are replaced, not added to; objects runs in step with lines, so index 1
    // holds the pointer given with "Birch".
    list.ToStringList(lines, objects);
    EXPECT_EQ(lines, QStringList({QStringLiteral("Generic"), QStringLiteral("Birch"), QStringLiteral("Oak"),
                                  QStringLiteral("GENERIC")}));
    ASSERT_EQ(objects.size(), 4);
    EXPECT_EQ(objects[1], &first);

    TBrandPairList empty;
    // An empty list leaves both outputs empty.
    empty.ToStringList(lines, objects);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(objects.isEmpty());
}

}  // namespace

// ---- against the stand-in server --------------------------------------------------------

namespace {

class BrandsServerTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        // If the base SetUp failed fatally, the rest of SetUp is skipped.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(FRoot.IsValid());
        ResetUserAccount();
        UserAccount().UserID = 1002;
    }
    void TearDown() override
    {
        TStandInServerTest::TearDown();
        // The user account is reset after the base TearDown so the next test starts from a clean
        // account.
        ResetUserAccount();
    }

    // A catalogue stored in both copies before the test's fetch.
    void StoreOldCopies(TBrands& brands)
    {
        // The same one-brand catalogue is saved under both stored file names and their bytes are
        // kept, so ExpectOldCatalogueKept can compare the files byte for byte.
        brands.AddBrand(77, MakeBrand(77, QStringLiteral("Old & Trusted")));
        brands.SaveToXMLFile(TBrands::ResourcesBrandCollectionFileName());
        brands.SaveToXMLFile(TBrands::OfflineBrandCollectionFileName());
        FResourcesCopy = ReadFileBytes(TBrands::ResourcesBrandCollectionFileName());
        FOfflineCopy = ReadFileBytes(TBrands::OfflineBrandCollectionFileName());
        ASSERT_FALSE(FResourcesCopy.isEmpty());
    }
    void ExpectOldCatalogueKept(const TBrands& brands)
    {
        EXPECT_EQ(brands.BrandIDs(), QList<int>{77});
        EXPECT_EQ(ReadFileBytes(TBrands::ResourcesBrandCollectionFileName()), FResourcesCopy);
        EXPECT_EQ(ReadFileBytes(TBrands::OfflineBrandCollectionFileName()), FOfflineCopy);
    }

    TTempDataRoot FRoot;
    TRecordingNotifier FNotifier;
    QByteArray FResourcesCopy;
    QByteArray FOfflineCopy;
};

TEST_F(BrandsServerTest, BrandListIsFetchedAndStored)
{
    TBrands brands;
    StoreOldCopies(brands);
    ASSERT_TRUE(brands.UpdateFromServerAndStore(UserAccount().UserID));
    EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("GET /brand/list/")));
    EXPECT_TRUE(FNotifier.Messages.isEmpty()) << FNotifier.Messages.join(u'\n').toStdString();

    // Fourteen national generic brands, the my-feeds brand and the commercial ones.
    EXPECT_FALSE(brands.HasBrand(77));
    // Every valid country has a brand named GENERIC with its number, and that brand reports the
    // same country.
    for (int country : ValidCountries()) {
        SCOPED_TRACE(country);
        const int id = brands.GetBrandID(QStringLiteral("GENERIC%1").arg(country));
        ASSERT_GE(id, 0);
        EXPECT_EQ(brands.GetBrand(id)->GenericBrandCountryID(), country);
    }
    ASSERT_TRUE(brands.HasBrand(6));
    EXPECT_TRUE(brands.GetBrand(6)->IsMyFeedsBrand());
    // At least 18 brands, counting the generic brands and brand 6.
    EXPECT_GE(brands.Count(), 18);

    // Both copies hold the new catalogue; a copy reads back to the same brands.
    EXPECT_NE(ReadFileBytes(TBrands::ResourcesBrandCollectionFileName()), FResourcesCopy);
    EXPECT_EQ(ReadFileBytes(TBrands::OfflineBrandCollectionFileName()),
              ReadFileBytes(TBrands::ResourcesBrandCollectionFileName()));
    TBrands stored;
    // Reading a stored copy gives the same IDs and names as the fetched catalogue.
    ASSERT_TRUE(stored.LoadFromStoredCopy());
    EXPECT_EQ(stored.BrandIDs(), brands.BrandIDs());
    for (int id : brands.BrandIDs())
        EXPECT_EQ(stored.GetBrandName(id), brands.GetBrandName(id));
}

TEST_F(BrandsServerTest, AFailedFetchKeepsTheCatalogueAndBothCopies)
{
    UseShippedTexts(44);
    struct TCase {
        const char* Fault;
        const char* Message;
    };
    // A 200 with a JSON body fails XML parsing, a broken body ends early, and 503 and 404 give
    // their status text; each case must give one message holding the failure text and this detail.
    const TCase cases[] = {
        {"brand/list/:1:status=200", "Start tag expected"},  // 200, JSON body
        {"brand/list/:1:badbody", "Premature end of document"},
        {"brand/list/:1:status=503", "(503 Service Unavailable)"},
        {"brand/list/:1:status=404", "(404 Not Found)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Fault);
        FNotifier.Messages.clear();
        TBrands brands;
        StoreOldCopies(brands);
        ASSERT_TRUE(Server->AddFault(QString::fromLatin1(c.Fault)));
        EXPECT_FALSE(brands.UpdateFromServerAndStore(UserAccount().UserID));
        ExpectOldCatalogueKept(brands);
        ASSERT_EQ(FNotifier.Messages.size(), 1);
        EXPECT_TRUE(FNotifier.Messages[0].contains(QStringLiteral("The server did not deliver the list of brands")));
        EXPECT_TRUE(FNotifier.Messages[0].contains(QString::fromLatin1(c.Message))) << FNotifier.Messages[0].toStdString();
    }
}

// A server (or a proxy in front of it) that answers 200 with something else.
TEST_F(BrandsServerTest, A200WithoutBrandsIsAFailure)
{
    UseShippedTexts(44);
    // The scripted peer replaces the production base URL, so the fetch goes to it and it answers
    // with whatever body is set.
    TScriptedHttpPeer peer;
    TDeploymentSettings settings = DeploymentSettings();
    settings.ProductionBaseURL = peer.BaseUrl();
    SetDeploymentSettings(settings);
    const QByteArray answers[] = {
        "<html><body>Down for maintenance</body></html>",
        "<brandlist></brandlist>",
        "<brandlist><!-- nothing today --></brandlist>",
    };
    for (const QByteArray& body : answers) {
        SCOPED_TRACE(body.constData());
        FNotifier.Messages.clear();
        peer.Answer = TScriptedHttpPeer::HttpAnswer(200, body, "text/html");
        TBrands brands;
        StoreOldCopies(brands);
        EXPECT_FALSE(brands.UpdateFromServerAndStore(UserAccount().UserID));
        ExpectOldCatalogueKept(brands);
        ASSERT_FALSE(FNotifier.Messages.isEmpty());
        // The last message is the failure text and the reason, joined by CRLF.
        EXPECT_EQ(FNotifier.Messages.last(),
                  QStringLiteral("The server did not deliver the list of brands\r\nThe answer holds no list of brands"));
    }
    // One request is made for each of the three answers.
    ASSERT_EQ(peer.Requests.size(), 3);
    EXPECT_TRUE(peer.Requests[0].startsWith("GET /brand/list/"));
}

TEST_F(BrandsServerTest, AnUnknownUserIsRefused)
{
    UseShippedTexts(44);
    TBrands brands;
    StoreOldCopies(brands);
    // The ID 4711 is refused with 403, which ends the one message, and both copies and the
    // catalogue stay.
    EXPECT_FALSE(brands.UpdateFromServerAndStore(4711));
    ExpectOldCatalogueKept(brands);
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    EXPECT_TRUE(FNotifier.Messages[0].endsWith(QStringLiteral("(403 Forbidden)")));
}

TEST_F(BrandsServerTest, NoServerKeepsTheCatalogue)
{
    UseShippedTexts(44);
    TBrands brands;
    StoreOldCopies(brands);
    // With the server stopped the fetch fails with one message; the server is started again at the
    // end so the fixture's server is running again.
    Server->Stop();
    EXPECT_FALSE(brands.UpdateFromServerAndStore(UserAccount().UserID));
    ExpectOldCatalogueKept(brands);
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    EXPECT_TRUE(FNotifier.Messages[0].startsWith(QStringLiteral("The server did not deliver the list of brands\r\n")));
    ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
}

TEST_F(BrandsServerTest, StoredCopiesAreTriedInTurn)
{
    UseShippedTexts(44);
    TBrands brands;
    // With no stored copy yet, loading fails.
    EXPECT_FALSE(brands.LoadFromStoredCopy());
    TBrands offline;
    offline.AddBrand(5, MakeBrand(5, QStringLiteral("Offline")));
    offline.SaveToXMLFile(TBrands::OfflineBrandCollectionFileName());
    // The resources copy is cut short, so loading reports "Error in" with its name and then takes
    // the offline copy, brand 5.
    WriteFileBytes(TBrands::ResourcesBrandCollectionFileName(), "<brandcollection><brand id=\"1\"");
    ASSERT_TRUE(brands.LoadFromStoredCopy());
    EXPECT_EQ(brands.BrandIDs(), QList<int>{5});
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    EXPECT_TRUE(FNotifier.Messages[0].startsWith(QStringLiteral("Error in ") + TBrands::ResourcesBrandCollectionFileName()));
}

}  // namespace
