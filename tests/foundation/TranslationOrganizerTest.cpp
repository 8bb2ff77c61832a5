#include "common/TestFiles.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString TranslationFixture(const QString& name)
{
    return QStringLiteral(LYNVALE_FIXTURES_DIR "/translations/") + name;
}



const QString LongEnglish = QStringLiteral(
    "Without a connection to the server the program works on the copies it saved when it was last online.");
const QString LongNorwegian = QString::fromUtf8(
    "Uten forbindelse til serveren bruker programmet kopiene som ble lagret sist det var tilkoblet "
    "– «god» tur, blåbærsyltetøy.");

// Resets the global organizer around each test.
class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override { GLanguageOrganizer().reset(); }
    void TearDown() override { GLanguageOrganizer().reset(); }

    // 44 and 47 as in the lookup cases: ErrorTxt in both, SaveTxt only in 44, an
    // empty Norwegian YesTxt.
    static TLanguageOrganizer& InstallEnglishNorwegian()
    {
        GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
        TLanguageOrganizer& org = *GLanguageOrganizer();
        TLanguageTranslation& en = org.AddCountry(44);
        en.Add(QStringLiteral("ErrorTxt"), QStringLiteral("Error"));
        en.Add(QStringLiteral("SaveTxt"), QStringLiteral("Save"));
        en.Add(QStringLiteral("YesTxt"), QStringLiteral("Yes"));
        TLanguageTranslation& nb = org.AddCountry(47);
        nb.Add(QStringLiteral("ErrorTxt"), QStringLiteral("Feil"));
        nb.Add(QStringLiteral("YesTxt"), QString());
        org.SetActiveCountry(47);
        return org;
    }

    // An organizer whose keys and texts hold what the writers must escape.
    static void FillAwkward(TLanguageOrganizer& org)
    {
        TLanguageTranslation& en = org.AddCountry(44);
        en.Add(QStringLiteral("QuoteTxt"), QStringLiteral("He said \"stop\" & 'go' <now>"));
        en.Add(QStringLiteral("Back\\slashTxt"), QStringLiteral("C:\\Data\\UserData.xml"));
        en.Add(QStringLiteral("Odd\"Key<&>Txt"), QStringLiteral("odd key"));
        en.Add(QStringLiteral("LinesTxt"), QStringLiteral("first line\r\nsecond line\tand a tab"));
        en.Add(QStringLiteral("OfflineTxt"), LongEnglish);
        en.Add(QStringLiteral("UrlTxt"), QStringLiteral("See https://example.org/help // not a comment"));
        en.Add(QStringLiteral("EmptyTxt"), QString());
        TLanguageTranslation& nb = org.AddCountry(47);
        nb.Add(QStringLiteral("OfflineTxt"), LongNorwegian);
        nb.Add(QStringLiteral("ApostropheTxt"), QStringLiteral("'quoted'''"));
    }

    static void ExpectSameTexts(TLanguageOrganizer& expected, TLanguageOrganizer& actual)
    {
        ASSERT_EQ(actual.TranslationCountryList(), expected.TranslationCountryList());
        for (const QString& code : expected.TranslationCountryList()) {
            TLanguageTranslation* e = expected.GetCountryTranslation(code.toInt());
            TLanguageTranslation* a = actual.GetCountryTranslation(code.toInt());
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->KeyValueStrings(), e->KeyValueStrings()) << "country " << code.toStdString();
        }
    }
};

} // namespace

// ------------------------------------------------------------------------ lookups

TEST_F(TranslationTest, WithoutOrganizerEveryLookupGivesTheKey)
{
    EXPECT_EQ(TranslateText(QStringLiteral("ErrorTxt")), QStringLiteral("ErrorTxt"));
    EXPECT_EQ(TranslateTextUpperFirst(QStringLiteral("errorTxt")), QStringLiteral("ErrorTxt"));
    EXPECT_EQ(TranslateNoun(QStringLiteral("ErrorTxt")), QStringLiteral("errorTxt"));
}

TEST_F(TranslationTest, LookupFallsBackFromActiveCountryToEnglishToKey)
{
    InstallEnglishNorwegian();
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"ErrorTxt", "Feil"},       // held in the active language
        {"errortxt", "Feil"},       // keys match without regard to case
        {"ERRORTXT", "Feil"},
        {"SaveTxt", "Save"},        // only in English
        {"YesTxt", "Yes"},          // empty Norwegian text counts as missing
        {"NowhereTxt", "NowhereTxt"}, // held nowhere
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateText(QString::fromLatin1(c.key)), QString::fromLatin1(c.expected)) << c.key;
}

TEST_F(TranslationTest, GtAndGtCountryGiveEmptyTextsWhereTranslateTextFallsBack)
{
    TLanguageOrganizer& org = InstallEnglishNorwegian();
    EXPECT_EQ(org.GT(QStringLiteral("SaveTxt")), QString());
    EXPECT_EQ(org.GT(QStringLiteral("errorTXT")), QStringLiteral("Feil"));
    EXPECT_EQ(org.GTCountry(QStringLiteral("SaveTxt"), 44), QStringLiteral("Save"));
    EXPECT_EQ(org.GTCountry(QStringLiteral("SaveTxt"), 49), QString());
}

TEST_F(TranslationTest, SetActiveCountryFallsBackToEnglishThenZero)
{
    TLanguageOrganizer org;
    org.AddCountry(47);
    org.SetActiveCountry(33);
    EXPECT_EQ(org.ActiveCountry(), 0) << "neither 33 nor 44 held";

    org.AddCountry(44).Add(QStringLiteral("ErrorTxt"), QStringLiteral("Error"));
    EXPECT_EQ(org.Translate(QStringLiteral("ErrorTxt")), QStringLiteral("Error"))
        << "with country 0 active, English added later is used";

    org.SetActiveCountry(33);
    EXPECT_EQ(org.ActiveCountry(), 44);
    org.SetActiveCountry(47);
    EXPECT_EQ(org.ActiveCountry(), 47);
}

TEST_F(TranslationTest, ActiveLanguageFollowsClearAndReload)
{
    TLanguageOrganizer org;
    org.AddCountry(47).Add(QStringLiteral("ErrorTxt"), QStringLiteral("Feil"));
    org.SetActiveCountry(47);
    org.Clear();
    EXPECT_EQ(org.Translate(QStringLiteral("ErrorTxt")), QStringLiteral("ErrorTxt"));
    org.AddCountry(47).Add(QStringLiteral("ErrorTxt"), QStringLiteral("Feil igjen"));
    EXPECT_EQ(org.Translate(QStringLiteral("ErrorTxt")), QStringLiteral("Feil igjen"));
}

TEST_F(TranslationTest, FirstLetterVariantsChangeOnlyAToZ)
{
    GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
    TLanguageTranslation& en = GLanguageOrganizer()->AddCountry(44);
    en.Add(QStringLiteral("HorseTxt"), QStringLiteral("Horse"));
    en.Add(QStringLiteral("feedTxt"), QStringLiteral("feed"));
    en.Add(QStringLiteral("AccentTxt"), QString::fromUtf8("Élan"));
    en.Add(QStringLiteral("accentLowTxt"), QString::fromUtf8("élan"));
    GLanguageOrganizer()->SetActiveCountry(44);

    EXPECT_EQ(TranslateTextLowerFirst(QStringLiteral("HorseTxt")), QStringLiteral("horse"));
    EXPECT_EQ(TranslateTextUpperFirst(QStringLiteral("feedTxt")), QStringLiteral("Feed"));
    EXPECT_EQ(TranslateTextLowerFirst(QStringLiteral("AccentTxt")), QString::fromUtf8("Élan"));
    EXPECT_EQ(TranslateTextUpperFirst(QStringLiteral("accentLowTxt")), QString::fromUtf8("élan"));
    EXPECT_EQ(TranslateTextLowerFirst(QString()), QString());
    EXPECT_EQ(TranslateTextUpperFirst(QString()), QString());
}

TEST_F(TranslationTest, TranslateNounKeepsTheGermanCapitalOnly)
{
    GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
    TLanguageOrganizer& org = *GLanguageOrganizer();
    org.AddCountry(49).Add(QStringLiteral("FeedTxt"), QStringLiteral("futter"));
    org.AddCountry(47).Add(QStringLiteral("FeedTxt"), QString::fromUtf8("Fôr"));

    org.SetActiveCountry(49);
    EXPECT_EQ(TranslateNoun(QStringLiteral("FeedTxt")), QStringLiteral("Futter"));
    EXPECT_EQ(TranslateNounAlias(QStringLiteral("FeedTxt")), QStringLiteral("Futter"));
    org.SetActiveCountry(47);
    EXPECT_EQ(TranslateNoun(QStringLiteral("FeedTxt")), QString::fromUtf8("fôr"));
}

// ------------------------------------------------------------ languages and countries

TEST_F(TranslationTest, LanguageAddReplacesAndFindsCaseInsensitively)
{
    TLanguageTranslation lt;
    lt.Add(QStringLiteral("ErrorTxt"), QStringLiteral("Error"));
    lt.Add(QStringLiteral("ERRORTXT"), QStringLiteral("Fault"));
    lt.Add(QStringLiteral("OkTxt"), QStringLiteral("OK"));
    EXPECT_EQ(lt.Count(), 2);
    EXPECT_TRUE(lt.HasKey(QStringLiteral("errortxt")));
    EXPECT_EQ(lt.GetTranslation(QStringLiteral("ErrorTxt")), QStringLiteral("Fault"));
    EXPECT_EQ(lt.FindKey(QStringLiteral("OK")), QStringLiteral("OKTXT"));
    EXPECT_EQ(lt.FindKey(QStringLiteral("ok")), QString()) << "FindKey compares with case";
    EXPECT_EQ(lt.KeyValueStrings(), (QStringList{QStringLiteral("ERRORTXT=Fault"), QStringLiteral("OKTXT=OK")}));
    lt.Clear();
    EXPECT_EQ(lt.Count(), 0);
    EXPECT_FALSE(lt.HasKey(QStringLiteral("OkTxt")));
}

TEST_F(TranslationTest, CountriesAreAddedOnceAndListedAsText)
{
    TLanguageOrganizer org;
    for (int code : {47, 7, 44, 1, 31})
        org.AddCountry(code);
    EXPECT_THROW(org.AddCountry(44), ELynvaleException);
    EXPECT_EQ(org.Count(), 5);
    EXPECT_EQ(org.TranslationCountryList(),
              (QStringList{QStringLiteral("1"), QStringLiteral("31"), QStringLiteral("44"), QStringLiteral("47"),
                           QStringLiteral("7")}));

    TLanguageTranslation replacement;
    replacement.Add(QStringLiteral("OnlyTxt"), QStringLiteral("only"));
    org.GetCountryTranslation(47)->Add(QStringLiteral("OldTxt"), QStringLiteral("old"));
    org.AddCountryTranslation(47, replacement);
    org.AddCountryTranslation(49, replacement);
    EXPECT_FALSE(org.GetCountryTranslation(47)->HasKey(QStringLiteral("OldTxt")));
    EXPECT_EQ(org.GTCountry(QStringLiteral("OnlyTxt"), 49), QStringLiteral("only"));
    EXPECT_EQ(org.GetCountryTranslation(33), nullptr);

    org.SetActiveCountry(47);
    org.SetTranslation(QStringLiteral("NewTxt"), QStringLiteral("ny"));
    org.SetTranslationForCountry(QStringLiteral("NewTxt"), QStringLiteral("new"), 44);
    org.SetTranslationForCountry(QStringLiteral("NewTxt"), QStringLiteral("nouveau"), 33); // not held: nothing
    EXPECT_EQ(org.GT(QStringLiteral("NewTxt")), QStringLiteral("ny"));
    EXPECT_EQ(org.GTCountry(QStringLiteral("NewTxt"), 44), QStringLiteral("new"));
    EXPECT_FALSE(org.HasCountry(33));
}

// ------------------------------------------------------- LanguageOrganizer document

TEST_F(TranslationTest, DocumentWithLineBrokenBase64AndIncompleteLanguagesLoads)
{
    QFile file(TranslationFixture(QStringLiteral("LanguageOrganizer_mixed.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto org = TLanguageOrganizer::CreateFromStream(file);

    EXPECT_EQ(org->TranslationCountryList(), (QStringList{QStringLiteral("44"), QStringLiteral("47")}))
        << "the language without Country and the one without LanguageTranslation are skipped";
    EXPECT_EQ(org->GTCountry(QStringLiteral("OfflineTxt"), 44), LongEnglish);
    EXPECT_EQ(org->GTCountry(QStringLiteral("OfflineTxt"), 47), LongNorwegian);
    EXPECT_EQ(org->GTCountry(QStringLiteral("ERRORTXT"), 47), QStringLiteral("Feil"));
    org->SetActiveCountry(47);
    EXPECT_EQ(org->Translate(QStringLiteral("YesTxt")), QStringLiteral("Yes"));
}

TEST_F(TranslationTest, FileAndStreamReadersAgree)
{
    TLanguageOrganizer fromFile;
    fromFile.LoadfromXMLFile(TranslationFixture(QStringLiteral("LanguageOrganizer_mixed.xml")));
    TLanguageOrganizer fromBytes;
    fromBytes.LoadFromBytes(ReadFileBytes(TranslationFixture(QStringLiteral("LanguageOrganizer_mixed.xml"))));
    ExpectSameTexts(fromFile, fromBytes);
}

TEST_F(TranslationTest, RepeatedCountryStopsTheLoadKeepingEarlierLanguages)
{
    TLanguageOrganizer org;
    EXPECT_THROW(org.LoadfromXMLFile(TranslationFixture(QStringLiteral("LanguageOrganizer_repeated.xml"))), ELynvaleException);
    EXPECT_EQ(org.TranslationCountryList(), (QStringList{QStringLiteral("44"), QStringLiteral("47")}));
    EXPECT_EQ(org.GTCountry(QStringLiteral("ErrorTxt"), 44), QStringLiteral("Error"));
    EXPECT_FALSE(org.HasCountry(49));
}

TEST_F(TranslationTest, BrokenDocumentsGiveClearErrors)
{
    struct Case {
        const char* name;
        QByteArray xml;
    };
    const Case cases[] = {
        {"malformed", ReadFileBytes(TranslationFixture(QStringLiteral("LanguageOrganizer_malformed.xml")))},
        {"empty", QByteArray()},
        {"not xml", QByteArray("{\"44\": {}}")},
        {"truncated", QByteArray("<LanguageOrganizer><Language><Country>44</Coun")},
        {"country not a number",
         QByteArray("<LanguageOrganizer><Language><Country>UK</Country><LanguageTranslation/></Language>"
                    "</LanguageOrganizer>")},
        {"name without value",
         QByteArray("<LanguageOrganizer><Language><Country>44</Country><LanguageTranslation>"
                    "<Name Key=\"AtxT\"/></LanguageTranslation></Language></LanguageOrganizer>")},
    };
    for (const Case& c : cases) {
        TLanguageOrganizer org;
        try {
            org.LoadFromBytes(c.xml);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ELynvaleException& e) {
            EXPECT_FALSE(e.Message().isEmpty()) << c.name;
        }
    }
    TLanguageOrganizer org;
    EXPECT_THROW(org.LoadfromXMLFile(TranslationFixture(QStringLiteral("LanguageOrganizer_malformed.xml"))), ELynvaleException);
    EXPECT_THROW(org.LoadfromXMLFile(TranslationFixture(QStringLiteral("no-such-file.xml"))), ELynvaleException);
}

TEST_F(TranslationTest, OtherDocumentElementIsIgnored)
{
    TLanguageOrganizer org;
    org.LoadFromBytes("<Translations><Language><Country>44</Country><LanguageTranslation/></Language></Translations>");
    EXPECT_EQ(org.Count(), 0);
}

TEST_F(TranslationTest, DocumentIsDecodedAsUtf8WhateverItDeclares)
{
    // Declared as Latin-1 but written in UTF-8 (as the server does): the stream reader
    // decodes UTF-8, and skips a byte-order mark.
    const QByteArray xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<LanguageOrganizer><Language>"
                           "<Country>47</Country><LanguageTranslation><Name Key=\"H\xC3\x98YTXT\" Value=\"SMO4eQ==\"/>"
                           "</LanguageTranslation></Language></LanguageOrganizer>";
    QBuffer buffer;
    buffer.setData(xml);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    TLanguageOrganizer org;
    org.LoadFromStream(buffer);
    EXPECT_EQ(org.GTCountry(QString::fromUtf8("høyTxt"), 47), QString::fromUtf8("Høy"));
}

TEST_F(TranslationTest, WrittenDocumentReadsBackWithEscapedKeysAndBrokenBase64)
{
    TLanguageOrganizer org;
    FillAwkward(org);
    const QByteArray bytes = org.GetLanguageOrganizerAsXMLBytes();
    EXPECT_TRUE(bytes.contains("\r\n")) << "long Base64 values are broken into lines";
    EXPECT_TRUE(bytes.contains("Key=\"ODD&quot;KEY&lt;&amp;&gt;TXT\"")) << bytes.toStdString();

    TLanguageOrganizer back;
    back.LoadFromBytes(bytes);
    ExpectSameTexts(org, back);

    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("TranslationOrganizer.xml"));
    org.SaveToXMLFile(fileName);
    TLanguageOrganizer fromFile;
    fromFile.LoadfromXMLFile(fileName);
    ExpectSameTexts(org, fromFile);
}

TEST_F(TranslationTest, DocumentLinesHaveTheirLayout)
{
    TLanguageOrganizer org;
    org.AddCountry(44).Add(QStringLiteral("ErrorTxt"), QStringLiteral("Error"));
    QStringList sl;
    org.GetLanguageOrganizerAsXML(sl, 2);
    const QStringList expected = {
        QStringLiteral("  <LanguageOrganizer>"),
        QStringLiteral("    <Language>"),
        QStringLiteral("      <Country>44</Country>"),
        QStringLiteral("      <LanguageTranslation>"),
        QStringLiteral("      <Name Key=\"ERRORTXT\" Value=\"RXJyb3I=\"/>"),
        QStringLiteral("      </LanguageTranslation>"),
        QStringLiteral("    </Language>"),
        QString(),
        QStringLiteral("  </LanguageOrganizer>"),
    };
    EXPECT_EQ(sl, expected);

    QStringList active;
    org.GetLangaugeTranslationForActiveCountry(active);
    EXPECT_TRUE(active.isEmpty()) << "active country 0 is not held";
    org.SetActiveCountry(44);
    org.GetLangaugeTranslationForActiveCountry(active);
    EXPECT_EQ(active.value(1), QStringLiteral("  <Country CountryCode=\"44\">"));
    EXPECT_EQ(active.value(3), QStringLiteral("    <Name Key=\"ERRORTXT\" Value=\"RXJyb3I=\"/>"));
    EXPECT_EQ(active.size(), 8);
}

TEST_F(TranslationTest, SingleLanguageFileRoundTripsAndReplacesACountry)
{
    TLanguageOrganizer source;
    FillAwkward(source);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("en.xml"));
    source.GetCountryTranslation(44)->SaveToXMLFile(fileName);

    TLanguageOrganizer org;
    org.AddCountry(44).Add(QStringLiteral("StaleTxt"), QStringLiteral("stale"));
    org.LoadALanguageFromXML(44, fileName);
    org.LoadALanguageFromXML(45, fileName);
    EXPECT_FALSE(org.GetCountryTranslation(44)->HasKey(QStringLiteral("StaleTxt")));
    EXPECT_EQ(org.GetCountryTranslation(44)->KeyValueStrings(), source.GetCountryTranslation(44)->KeyValueStrings());
    EXPECT_EQ(org.GetCountryTranslation(45)->KeyValueStrings(), source.GetCountryTranslation(44)->KeyValueStrings());

    const QString other = dir.filePath(QStringLiteral("other.xml"));
    WriteFileBytes(other, "<Something><Name Key=\"ATXT\" Value=\"QQ==\"/></Something>");
    TLanguageTranslation lt;
    lt.LoadfromXMLFile(other);
    EXPECT_EQ(lt.Count(), 0);
}

// ----------------------------------------------------------------------- JSON form

TEST_F(TranslationTest, JsonFormOfEmptyOrganizerAndLanguage)
{
    TLanguageOrganizer org;
    EXPECT_EQ(org.GetLanguageOrganizerAsJson(), QStringLiteral("{}"));
    EXPECT_EQ(TLanguageTranslation().LanguageTranslationAsJson(), QString());
    org.AddCountry(44).Add(QStringLiteral("aTxt"), QStringLiteral("A"));
    org.GetCountryTranslation(44)->Add(QStringLiteral("bTxt"), QStringLiteral("B"));
    org.AddCountry(47);
    EXPECT_EQ(org.GetLanguageOrganizerAsJson(),
              QStringLiteral("{\"44\" : {\"ATXT\": \"A\",\"BTXT\": \"B\" }, \"47\" : {}}"));
}

TEST_F(TranslationTest, JsonFormRoundTripsEscapedTexts)
{
    TLanguageOrganizer org;
    FillAwkward(org);
    auto back = TLanguageOrganizer::CreateFromJson(org.GetLanguageOrganizerAsJson());
    ExpectSameTexts(org, *back);

    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("t.json"));
    org.SaveToJsonFile(fileName);
    TLanguageOrganizer fromFile;
    fromFile.LoadFromJSonFile(fileName);
    ExpectSameTexts(org, fromFile);
    fromFile.LoadFromJSonFile(dir.filePath(QStringLiteral("missing.json"))); // nothing happens
    EXPECT_EQ(fromFile.Count(), 2);
}

TEST_F(TranslationTest, BadJsonFails)
{
    const char* cases[] = {
        "[1, 2]",                          // not an object
        "{\"UK\": {}}",                    // country not a number
        "{\"44\": \"Error\"}",             // language not an object
        "{\"44\": {\"ErrorTxt\": \"Err",   // truncated
    };
    for (const char* json : cases) {
        TLanguageOrganizer org;
        EXPECT_THROW(org.LoadFromJson(QString::fromLatin1(json)), ELynvaleException) << json;
    }
    TLanguageOrganizer org;
    org.LoadFromJson(QStringLiteral("{\"44\": {\"ErrorTxt\": \"Error\"}}"));
    EXPECT_THROW(org.LoadFromJson(QStringLiteral("{\"44\": {}}")), ELynvaleException) << "country already held";
}

// ------------------------------------------------------------ resource-string form

TEST_F(TranslationTest, ResourceFileLinesAreReadAsTranslatorsWriteThem)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Langstrings.pas"));
    WriteFileBytes(fileName, "\xEF\xBB\xBFUnit Langstrings;\r\n"
                         "interface\r\n"
                         "resourcestring\r\n"
                         "  OKTXT = 'OK';\r\n"
                         "// CommentedTxt = 'not read';\r\n"
                         "  UrlTxt = 'See https://example.org';\r\n"
                         "  ItsTxt = 'It''s here';\r\n"
                         "  OldStyleTxt = 'don't';\r\n"
                         "  BreakTxt = 'one'#13#10'two';\r\n"
                         "  TrailingTxt = 'text'; // a remark\r\n"
                         "  ImplTxt = 'implementation details';\r\n"
                         "  EqualsTxt = 'a = b';\r\n"
                         "  H\xC3\x98YTXT = 'H\xC3\xB8y';\r\n"
                         "\r\n"
                         "implementation\r\n"
                         "end.\r\n");
    TLanguageTranslation lt;
    lt.LoadFromResourceFile(fileName);
    struct Case {
        const char* key;
        QString text;
    };
    const Case cases[] = {
        {"OkTxt", QStringLiteral("OK")},
        {"UrlTxt", QStringLiteral("See https://example.org")},
        {"ItsTxt", QStringLiteral("It's here")},
        {"OldStyleTxt", QStringLiteral("don't")},
        {"BreakTxt", QStringLiteral("one\r\ntwo")},
        {"TrailingTxt", QStringLiteral("text")},
        {"ImplTxt", QStringLiteral("implementation details")},
        {"EqualsTxt", QStringLiteral("a = b")},
        {"h\xC3\xB8yTxt", QString::fromUtf8("Høy")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lt.GetTranslation(QString::fromUtf8(c.key)), c.text) << c.key;
    EXPECT_FALSE(lt.HasKey(QStringLiteral("CommentedTxt")));
    EXPECT_EQ(lt.Count(), 9) << "frame lines and end. add nothing";
}

TEST_F(TranslationTest, ResourceAndKeyValueFilesRoundTrip)
{
    TLanguageOrganizer org;
    FillAwkward(org);
    QTemporaryDir dir;
    for (int country : {44, 47}) {
        const TLanguageTranslation& source = *org.GetCountryTranslation(country);
        const QString resource = dir.filePath(QStringLiteral("r%1.pas").arg(country));
        const QString keyValue = dir.filePath(QStringLiteral("kv%1.txt").arg(country));
        source.SaveToResourceFile(resource, country);
        source.SaveToKeyValueTextFile(keyValue, country);
        for (const QString& fileName : {resource, keyValue}) {
            TLanguageTranslation back;
            back.LoadFromResourceFile(fileName);
            EXPECT_EQ(back.KeyValueStrings(), org.GetCountryTranslation(country)->KeyValueStrings())
                << fileName.toStdString();
        }
    }
    const QByteArray bytes = ReadFileBytes(dir.filePath(QStringLiteral("r44.pas")));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFUnit Langstrings;\r\ninterface\r\nresourcestring\r\n"));
    EXPECT_TRUE(bytes.endsWith("implementation\r\nend.\r\n"));
    EXPECT_TRUE(bytes.contains("  QUOTETXT = 'He said \"stop\" & ''go'' <now>';\r\n"));
    EXPECT_TRUE(bytes.contains("  LINESTXT = 'first line'#13#10'second line'#9'and a tab';\r\n"));
    EXPECT_FALSE(ReadFileBytes(dir.filePath(QStringLiteral("kv44.txt"))).contains("Unit"));
}

TEST_F(TranslationTest, ResourceFolderBuildsOneLanguagePerCountryFolder)
{
    auto org = LanguageOrganizerFromResourceFolder(TranslationFixture(QStringLiteral("table")));
    EXPECT_EQ(org->TranslationCountryList(), (QStringList{QStringLiteral("44"), QStringLiteral("47")}))
        << "the folder 'drafts' is no country";
    EXPECT_EQ(org->GTCountry(QStringLiteral("ErrorTxt"), 44), QStringLiteral("Error"));
    EXPECT_EQ(org->GTCountry(QStringLiteral("HorseTxt"), 44), QStringLiteral("Horse")) << "second area file";
    EXPECT_EQ(org->GTCountry(QStringLiteral("ErrorTxt"), 47), QStringLiteral("Feil"));
    org->SetActiveCountry(47);
    EXPECT_EQ(org->Translate(QStringLiteral("HorseTxt")), QStringLiteral("Horse"));

    // What the stand-in server serves reads back the same.
    TLanguageOrganizer served;
    served.LoadFromBytes(org->GetLanguageOrganizerAsXMLBytes());
    ExpectSameTexts(*org, served);

    EXPECT_THROW(LanguageOrganizerFromResourceFolder(TranslationFixture(QStringLiteral("no-such-folder"))), ELynvaleException);
}
