// The feed's stored forms: the Feed XML element and the stand-alone file, the server's
// feed record with its Base64 content per kg dry matter, the CSV table and the item form.
#include "foundation/text/LineEnds.h"
#include "common/ShippedTexts.h"
#include "nutrition/feeds/Feed.h"
#include "FeedTestSupport.h"

#include "foundation/text/ComRut.h"
#include "foundation/xml/XMLRoutines.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// A feed that uses every field, with texts that need escaping.
std::unique_ptr<TFeed> RichFeed()
{
    // Dry matter 87.5 supplies the 0.875 factor used by the per kg DM checks further down. The
    // negative selenium checks that signs survive each form. The nutrients cover all three
    // sources: analysed, templated and user-defined.
    auto feed = std::make_unique<TFeed>();
    feed->SetFeedName(QStringLiteral("Oats \"Gold\" <No. 1> & more"));
    feed->SetBrandID(TFeedTestEnvironment::CommercialBrandID);
    feed->SetFeedTemplate(TemplateFeed_Straw);
    feed->SetFeedSource(guaranty);
    feed->SetOrigin(47);
    feed->SetFeedType(grain);
    feed->SetDryMatter(87.5);
    feed->SetCarotenRich(true);
    // The text already holds an escaped ampersand. The XML tests expect it written unchanged and
    // read back as a plain ampersand.
    feed->SetUserText(QStringLiteral("Rolled &amp; steamed"));
    feed->SetFeedUrl(QStringLiteral("https://example.org/?a=1&b=2"));
    feed->SetLastUpDated(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    feed->SetVarnholdID(1234);
    feed->SetNutrient(QStringLiteral("Zinc"), std::make_unique<TNutrient>(QStringLiteral("Zinc"), 30.5, nsAnalysed));
    feed->SetNutrient(QStringLiteral("Energy"), std::make_unique<TNutrient>(QStringLiteral("Energy"), 1.1, nsTemplated));
    feed->SetNutrient(QStringLiteral("Calcium"),
                      std::make_unique<TNutrient>(QStringLiteral("Calcium"), 0.8, nsUserdefined));
    feed->SetNutrient(QStringLiteral("Selenium"),
                      std::make_unique<TNutrient>(QStringLiteral("Selenium"), -0.25, nsAnalysed));
    return feed;
}

// Parses Text into the caller's Document and returns its root. A parse error becomes a non-fatal
// test failure carrying the parser's message, so the caller goes on with whatever root the
// document then has.
QDomElement ParseRoot(const QString& text, QDomDocument& document)
{
    QString error;
    EXPECT_TRUE(LoadXmlDocumentFromText(text, document, &error)) << error.toStdString();
    return document.documentElement();
}

// Every stored field and every value (to Tolerance) equal.
void ExpectSameFeed(const TFeed& expected, const TFeed& actual, double tolerance)
{
    // Only these fields are compared. User text, update time and brand name are left to the
    // callers, which check them where a form keeps them.
    EXPECT_EQ(actual.FeedName(), expected.FeedName());
    EXPECT_EQ(actual.BrandID(), expected.BrandID());
    EXPECT_EQ(actual.FeedTemplate(), expected.FeedTemplate());
    EXPECT_EQ(actual.FeedSource(), expected.FeedSource());
    EXPECT_EQ(actual.Origin(), expected.Origin());
    EXPECT_EQ(actual.FeedType(), expected.FeedType());
    // Dry matter is held to a fixed tight tolerance. Nutrient values use the caller's tolerance,
    // since the writers round nutrients to three decimals.
    EXPECT_NEAR(actual.DryMatter(), expected.DryMatter(), 1e-9);
    EXPECT_EQ(actual.CarotenRich(), expected.CarotenRich());
    EXPECT_EQ(actual.FeedUrl(), expected.FeedUrl());
    EXPECT_EQ(actual.VarnholdID(), expected.VarnholdID());
    // A count mismatch leaves only this helper, because an ASSERT returns from the enclosing
    // function. The key loop below then never runs against a half-read feed.
    ASSERT_EQ(actual.NutrientCount(), expected.NutrientCount());
    // Keys come from the expected feed, so a nutrient the reader invented shows up only through
    // the count check above.
    for (const auto& [key, nutrient] : expected.NutrientDict()) {
        const TNutrient* read = actual.GetNutrient(key);
        ASSERT_NE(read, nullptr) << key.toStdString();
        EXPECT_NEAR(read->Value(), nutrient->Value(), tolerance) << key.toStdString();
        EXPECT_EQ(read->NutrientSource(), nutrient->NutrientSource()) << key.toStdString();
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The Feed XML element

TEST(FeedXml, WriterLinesAreEscapedAndFollowTheActiveSequence)
{
    // Every test builds its own environment. The checks rely on it for the brand catalogue, the
    // nutrient organizer and the recording notifier.
    TFeedTestEnvironment environment;
    auto feed = RichFeed();
    // This nutrient name is outside the organizer's active sequence. The expected lines show that
    // the writer drops it rather than failing.
    feed->SetNutrient(QStringLiteral("Bogus"), std::make_unique<TNutrient>(QStringLiteral("Bogus"), 1.0, nsAnalysed));

    QStringList lines{QStringLiteral("<Lead>a & b</Lead>")};
    // The writer appends to the list at an indent of two blanks. Fields sit two blanks deeper and
    // each Nutrient line four blanks deeper.
    feed->FeedAsXML(lines, 2);
    // Nutrients appear in the active sequence (Energy, Calcium, Zinc, Selenium), not in the order
    // they were set. Updated is day, month, year, hour and minute joined by slashes. Dry matter
    // carries two decimals and nutrients three.
    const QStringList expected = {
        QStringLiteral("<Lead>a & b</Lead>"), // lines already in the list stay as they are
        QStringLiteral("  <Feed>"),
        QStringLiteral("    <FeedName>Oats &quot;Gold&quot; &lt;No. 1&gt; &amp; more</FeedName>"),
        QStringLiteral("    <BrandID>7</BrandID>"),
        QStringLiteral("    <TemplateID>103</TemplateID>"),
        QStringLiteral("    <FeedTemplate>TemplateFeed_Straw</FeedTemplate>"),
        QStringLiteral("    <FeedSource>Guaranty</FeedSource>"),
        QStringLiteral("    <Origin>47</Origin>"),
        QStringLiteral("    <FeedType>Grain</FeedType>"),
        QStringLiteral("    <DryMatter>87.50</DryMatter>"),
        QStringLiteral("    <CarotenRich>true</CarotenRich>"),
        QStringLiteral("    <UserText>Rolled &amp; steamed</UserText>"),
        QStringLiteral("    <FeedURL>https://example.org/?a=1&amp;b=2</FeedURL>"),
        QStringLiteral("    <Updated>05/03/2024/14/07</Updated>"),
        QStringLiteral("    <VarnholdID>1234</VarnholdID>"),
        QStringLiteral("    <Nutrients>"),
        QStringLiteral("      <Nutrient Name=\"Energy\" Value=\"1.100\" Source=\"Templated\"/>"),
        QStringLiteral("      <Nutrient Name=\"Calcium\" Value=\"0.800\" Source=\"Userdefined\"/>"),
        QStringLiteral("      <Nutrient Name=\"Zinc\" Value=\"30.500\" Source=\"Analysed\"/>"),
        QStringLiteral("      <Nutrient Name=\"Selenium\" Value=\"-0.250\" Source=\"Analysed\"/>"),
        QStringLiteral("    </Nutrients>"),
        QStringLiteral("  </Feed>"),
    };
    EXPECT_EQ(lines, expected);

    // The string form is the same element without the leading line, each line ending in CR LF, the
    // last one included.
    EXPECT_EQ(feed->FeedAsXMLString(), expected.mid(1).join(KCRLF) + KCRLF);
    // The report form starts at indent zero, so its fields carry only two blanks.
    EXPECT_TRUE(feed->ReportValuesAsXML().startsWith(QStringLiteral("<Feed>\r\n  <FeedName>")));
}

TEST(FeedXml, ElementRoundTripsWithEitherDecimalSeparator)
{
    // The environment is rebuilt inside the loop, so the separator set for one pass cannot leak
    // into the next.
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        TFeedTestEnvironment environment;
        GFormatSettings().DecimalSeparator = separator;
        const auto feed = RichFeed();
        QDomDocument document;
        const QDomElement root = ParseRoot(feed->FeedAsXMLString(), document);

        TFeed read;
        EXPECT_TRUE(read.LoadFeedFromXMLNode(root));
        // 5e-4 is half of the last of the three written decimals, the most that rounding on write
        // can move a value.
        ExpectSameFeed(*feed, read, 5e-4);
        EXPECT_EQ(read.FeedName(), QStringLiteral("Oats \"Gold\" <No. 1> & more"));
        EXPECT_EQ(read.UserText(), QStringLiteral("Rolled & steamed")) << "an existing &amp; is written unchanged";
        EXPECT_EQ(read.LastUpDated(), feed->LastUpDated());
        // The helper does not compare the brand name. Here it comes from the catalogue entry for
        // the stored brand ID.
        EXPECT_EQ(read.BrandName(), QStringLiteral("Oat & Co")) << "from the brand catalogue";
        EXPECT_TRUE(environment.Notifier.Messages.isEmpty()) << environment.Notifier.Messages.join(u'|').toStdString();
    }
}

TEST(FeedXml, FileReaderReadsTheFixtureAndTakesTheCatalogueBrand)
{
    TFeedTestEnvironment environment;
    TFeed feed;
    // The fixture is read from disk. One of its values is written with a comma as decimal
    // separator.
    ASSERT_TRUE(feed.LoadFeedFromXMLFile(FeedFixture(QStringLiteral("TimothyHay.xml"))));
    EXPECT_EQ(feed.FeedName(), QStringLiteral("Timothy hay, 2nd cut"));
    EXPECT_EQ(feed.BrandName(), QStringLiteral("GENERIC47"));
    EXPECT_EQ(feed.FeedTemplate(), TemplateFeed_HayMediumCut);
    EXPECT_EQ(feed.FeedSource(), publicsource);
    EXPECT_EQ(feed.FeedType(), hay);
    EXPECT_EQ(feed.DryMatter(), 86.5);
    EXPECT_EQ(feed.UserText(), QStringLiteral("Norwegian table value & own notes"));
    EXPECT_EQ(feed.LastUpDated(), QDateTime(QDate(2023, 6, 12), QTime(9, 30)));
    EXPECT_EQ(feed.VarnholdID(), 2001);
    EXPECT_DOUBLE_EQ(StoredValue(feed, QStringLiteral("Energy")), 0.45) << "a comma reads as decimal separator";
    EXPECT_EQ(feed.GetNutrient(QStringLiteral("Calcium"))->NutrientSource(), nsTemplated);
    EXPECT_EQ(feed.GetNutrient(QStringLiteral("Phosphorus"))->NutrientSource(), nsUserdefined);
    EXPECT_TRUE(environment.Notifier.Messages.isEmpty());
}

TEST(FeedXml, FileWithoutUpdatedStopsThereAndKeepsWhatWasRead)
{
    // The shipped texts for 44 are loaded so that the notifier's message can be compared word for
    // word.
    UseShippedTexts(44);
    TFeedTestEnvironment environment;
    TFeed feed;
    // The fixture has no Updated element. The reader stops there, returns false and sends one
    // message. It keeps the fields read before that point and leaves the later VarnholdID and all
    // nutrients unset.
    EXPECT_FALSE(feed.LoadFeedFromXMLFile(FeedFixture(QStringLiteral("NoUpdated.xml"))));
    ASSERT_EQ(environment.Notifier.Messages.size(), 1);
    // The message names the feed and its ID. The ID is still 0 here because it is read after
    // Updated.
    EXPECT_TRUE(environment.Notifier.Messages.first().startsWith(
        QStringLiteral("Error loading the feed Timothy hay, 2nd cut, ID = 0\r\n")))
        << environment.Notifier.Messages.first().toStdString();
    EXPECT_EQ(feed.FeedName(), QStringLiteral("Timothy hay, 2nd cut"));
    EXPECT_EQ(feed.DryMatter(), 86.5);
    EXPECT_EQ(feed.FeedType(), hay) << "CONCENTRATE in capitals is no exact type name";
    EXPECT_EQ(feed.VarnholdID(), 0) << "read after Updated";
    EXPECT_EQ(feed.NutrientCount(), 0);
}

TEST(FeedXml, FileReaderFaults)
{
    UseShippedTexts(44);
    TFeedTestEnvironment environment;
    QTemporaryDir dir;
    TFeed feed;
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    // A missing file, a root other than Feed, and malformed XML each fail with their own message,
    // in this order. None of them sets the feed's name.
    EXPECT_FALSE(feed.LoadFeedFromXMLFile(missing));
    const QString notFeed = dir.filePath(QStringLiteral("other.xml"));
    WriteUtf8TextFile(notFeed, QStringLiteral("<Other><FeedName>x</FeedName></Other>"));
    EXPECT_FALSE(feed.LoadFeedFromXMLFile(notFeed));
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    WriteUtf8TextFile(broken, QStringLiteral("<Feed><FeedName>x</Feed>"));
    EXPECT_FALSE(feed.LoadFeedFromXMLFile(broken));
    EXPECT_EQ(environment.Notifier.Messages,
              (QStringList{QStringLiteral("File not found: ") + missing, notFeed + QStringLiteral("\r\nThis is not a valid feed file"),
                           broken + QStringLiteral("\r\nThis is not a valid feed file")}));
    EXPECT_TRUE(feed.FeedName().isEmpty());

    // A bad integer and a Nutrient without Source end the read with the message.
    for (const QString& body :
         {QStringLiteral("<Feed><FeedName>A</FeedName><BrandID>x</BrandID></Feed>"),
          QStringLiteral("<Feed><FeedName>B</FeedName><BrandID>1</BrandID><Origin>47</Origin><Updated>01/01/2024</Updated>"
                         "<VarnholdID>5</VarnholdID><Nutrients><Nutrient Name=\"Zinc\" Value=\"1\"/></Nutrients></Feed>")}) {
        // The notifier is cleared for each body, so each case must produce exactly one message.
        // The two cases are a non-numeric BrandID and a Nutrient without its Source attribute.
        environment.Notifier.Messages.clear();
        QDomDocument document;
        TFeed bad;
        EXPECT_FALSE(bad.LoadFeedFromXMLNode(ParseRoot(body, document)));
        EXPECT_EQ(environment.Notifier.Messages.size(), 1);
    }
}

TEST(FeedXml, ExactTypeNamesInFilesAndLetterCaseFreeNamesInServerRecords)
{
    TFeedTestEnvironment environment;
    // Builds a minimal Feed element with Updated present, so only FeedType varies between the
    // calls.
    const auto element = [](const QString& type) {
        return QStringLiteral("<Feed><FeedName>T</FeedName><BrandID>1</BrandID><Origin>47</Origin><FeedType>") + type
               + QStringLiteral("</FeedType><Updated>01/01/2024</Updated><VarnholdID>5</VarnholdID></Feed>");
    };
    QDomDocument d1, d2;
    TFeed exact, capitals;
    exact.LoadFeedFromXMLNode(ParseRoot(element(QStringLiteral("Concentrate")), d1));
    // The file reader needs the exact type name. The capitals do not match, and the expected type
    // is hay.
    capitals.LoadFeedFromXMLNode(ParseRoot(element(QStringLiteral("CONCENTRATE")), d2));
    EXPECT_EQ(exact.FeedType(), concentrate);
    EXPECT_EQ(capitals.FeedType(), hay);

    TFeed record;
    // The same capitals inside a server record are matched without regard to letter case and give
    // concentrate. The 5 becomes the feed's ID.
    record.LoadfromVarnholdFeed2(ServerFeedRecord(QStringLiteral("T"), QString(), QString(), QStringLiteral("1"),
                                                  element(QStringLiteral("CONCENTRATE"))),
                                 5);
    EXPECT_EQ(record.FeedType(), concentrate);
}

// ---------------------------------------------------------------------------
// The stand-alone file

TEST(FeedFile, SavesWithByteOrderMarkAndDeclarationAndReadsBack)
{
    TFeedTestEnvironment environment;
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Oats.xml"));
    const auto feed = RichFeed();
    // The false flag writes the values as the feed holds them. The next test sets it to write per
    // kg dry matter.
    feed->SaveToXMLFile(fileName, false);

    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with the UTF-8 byte order mark, the XML declaration and a CR LF, then the
    // element at an indent of two blanks.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n  <Feed>\r\n"));

    TFeed read;
    ASSERT_TRUE(read.LoadFeedFromXMLFile(fileName));
    ExpectSameFeed(*feed, read, 5e-4);
}

TEST(FeedFile, SavingPerKgDryMatterWritesAConvertedCopyAndLeavesTheFeed)
{
    TFeedTestEnvironment environment;
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("Dm.xml"));
    // Dry matter 80 gives the factor 0.8. The file holds 5 × 0.8 = 4 calcium and 40 × 0.8 = 32
    // zinc, while the feed itself keeps 5 and 40.
    const auto feed = MakeFeed(QStringLiteral("Per DM"), hay, 80.0, {{"Calcium", 5.0}, {"Zinc", 40.0}});
    feed->SetLastUpDated(QDateTime(QDate(2024, 1, 2), QTime(3, 4)));
    // The checksum taken before saving shows that the save changes nothing in the feed, not just
    // the one value checked.
    const int checksum = feed->CheckSumNow();

    feed->SaveToXMLFile(fileName, true);
    EXPECT_EQ(StoredValue(*feed, QStringLiteral("Calcium")), 5.0) << "the feed is not converted in place";
    EXPECT_EQ(feed->CheckSumNow(), checksum);

    TFeed read;
    ASSERT_TRUE(read.LoadFeedFromXMLFile(fileName));
    EXPECT_NEAR(StoredValue(read, QStringLiteral("Calcium")), 4.0, 1e-9);
    EXPECT_NEAR(StoredValue(read, QStringLiteral("Zinc")), 32.0, 1e-9);

    // Saving twice gives the same file: nothing accumulates.
    feed->SaveToXMLFile(fileName, true);
    // A second save from the unchanged feed again gives 4. Each save converts a fresh copy, so
    // nothing accumulates.
    TFeed again;
    ASSERT_TRUE(again.LoadFeedFromXMLFile(fileName));
    EXPECT_NEAR(StoredValue(again, QStringLiteral("Calcium")), 4.0, 1e-9);
}

TEST(FeedFile, CollectionStreamGetsBlankCarriageReturnAndTheElement)
{
    TFeedTestEnvironment environment;
    const auto feed = RichFeed();
    QString text;
    QTextStream stream(&text);
    // SaveToFile writes a blank and a bare CR before the element, with no line feed between them.
    feed->SaveToFile(stream);
    stream.flush();
    EXPECT_EQ(text, QStringLiteral(" \r") + feed->FeedAsXMLString());
}

TEST(FeedFile, WithoutAnOrganizerEveryNutrientIsStillWritten)
{
    TFeedTestEnvironment environment;
    // With the organizer reset there is no active sequence to filter by. All four nutrients of the
    // rich feed are written and read back.
    GNutrientOrganizer().reset();
    const auto feed = RichFeed();
    QDomDocument document;
    TFeed read;
    ASSERT_TRUE(read.LoadFeedFromXMLNode(ParseRoot(feed->FeedAsXMLString(), document)));
    EXPECT_EQ(read.NutrientCount(), 4);
}

// ---------------------------------------------------------------------------
// The server's feed record

TEST(FeedServerRecord, ContentPerKgDryMatterEndsPerKgFeedAndAttributesOverride)
{
    TFeedTestEnvironment environment;
    // The fixture is a server record. Its attributes carry name, description, URL and brand, and
    // its Base64 content holds the Feed element per kg dry matter.
    QFile file(FeedFixture(QStringLiteral("ServerRecordHaylage.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));

    TFeed feed;
    // The second argument becomes the feed's VarnholdID.
    feed.LoadfromVarnholdFeed2(file.readAll(), 1001);
    EXPECT_TRUE(environment.Notifier.Messages.isEmpty()) << environment.Notifier.Messages.join(u'|').toStdString();

    EXPECT_EQ(feed.FeedName(), QStringLiteral("Rundballe surfôr")) << "the record's name wins";
    EXPECT_EQ(feed.UserText(), QStringLiteral("Round bales, wrapped")) << "\"Feed description missing\" counts as empty";
    EXPECT_EQ(feed.FeedUrl(), QStringLiteral("https://example.org/haylage")) << "\"Feed URL missing\" counts as empty";
    EXPECT_EQ(feed.BrandID(), 1);
    EXPECT_EQ(feed.BrandName(), QStringLiteral("GENERIC47"));
    EXPECT_EQ(feed.FeedTemplate(), TemplateFeed_HaylageMediumCut) << "TemplateID 105 without FeedTemplate";
    EXPECT_EQ(feed.FeedType(), haylage) << "HAYLAGE in capitals";
    EXPECT_EQ(feed.FeedSource(), guaranty);
    EXPECT_TRUE(feed.CarotenRich());
    EXPECT_EQ(feed.VarnholdID(), 1001);
    EXPECT_EQ(feed.LastUpDated(), QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << "no Updated: today";
    // Dry matter 50 halves the values per kg DM; a negative value stays negative.
    EXPECT_NEAR(StoredValue(feed, QStringLiteral("Energy")), 0.4, 1e-12);
    // The tight tolerance shows the halving is done without rounding to decimals.
    EXPECT_NEAR(StoredValue(feed, QStringLiteral("Protein")), 45.0, 1e-12);
    EXPECT_NEAR(StoredValue(feed, QStringLiteral("Calcium")), 2.5, 1e-12);
    EXPECT_NEAR(StoredValue(feed, QStringLiteral("Selenium")), -0.05, 1e-12);
}

TEST(FeedServerRecord, FeedRoundTripsThroughARecordPerKgDryMatter)
{
    TFeedTestEnvironment environment;
    const auto feed = RichFeed();
    // The server keeps the content per kg DM.
    const auto perDM = feed->GetFeedCopy();
    // Only the copy is converted, so the rich feed keeps its per kg feed values for the
    // comparison.
    perDM->ExpressPerKGDM();
    const QByteArray record = ServerFeedRecord(feed->FeedName(), feed->UserText(), feed->FeedUrl(),
                                               QString::number(feed->BrandID()), perDM->FeedAsXMLString());
    TFeed read;
    // 1234 matches the rich feed's VarnholdID, so the helper's ID check passes.
    read.LoadfromVarnholdFeed2(record, 1234);
    EXPECT_TRUE(environment.Notifier.Messages.isEmpty()) << environment.Notifier.Messages.join(u'|').toStdString();
    // 3 decimals per kg DM, scaled by 0.875.
    ExpectSameFeed(*feed, read, 5e-4);
    EXPECT_EQ(read.LastUpDated(), feed->LastUpDated());
}

TEST(FeedServerRecord, TemplateCodesOutsideTheTableGiveNoTemplate)
{
    TFeedTestEnvironment environment;
    // Only the template elements vary. Brand, origin and dry matter 50 are the same in every
    // record.
    const auto content = [](const QString& templateElements) {
        return QStringLiteral("<Feed><FeedName>T</FeedName><BrandID>1</BrandID>") + templateElements
               + QStringLiteral("<Origin>47</Origin><DryMatter>50</DryMatter></Feed>");
    };
    struct TCase {
        QString Elements;
        TFeedTemplate Expected;
    };
    // 105 is inside the code table and maps to haylage medium cut, while 99 and 113 fall outside
    // it. A FeedTemplate name overrides any TemplateID, and no element at all gives no template.
    const TCase cases[] = {
        {QStringLiteral("<TemplateID>105</TemplateID>"), TemplateFeed_HaylageMediumCut},
        {QStringLiteral("<TemplateID>99</TemplateID>"), TemplateFeed_NotTemplate},
        {QStringLiteral("<TemplateID>113</TemplateID>"), TemplateFeed_NotTemplate},
        {QStringLiteral("<TemplateID>105</TemplateID><FeedTemplate>TemplateFeed_AlfAlfa</FeedTemplate>"),
         TemplateFeed_AlfAlfa},
        {QString(), TemplateFeed_NotTemplate},
    };
    for (const TCase& c : cases) {
        TFeed feed;
        feed.LoadfromVarnholdFeed2(ServerFeedRecord(QStringLiteral("T"), QString(), QString(), QStringLiteral("1"),
                                                    content(c.Elements)),
                                   1);
        EXPECT_EQ(feed.FeedTemplate(), c.Expected) << c.Elements.toStdString();
    }
}

TEST(FeedServerRecord, FaultsThatAreShownAndTheReadGoesOn)
{
    UseShippedTexts(44);
    TFeedTestEnvironment environment;

    // Empty content: a message and the feed unchanged.
    TFeed empty;
    // A name set beforehand shows that the empty record leaves the feed untouched.
    empty.SetFeedName(QStringLiteral("Before"));
    // Empty content gives one message naming the record and the ID passed in. The attributes are
    // not applied either.
    empty.LoadfromVarnholdFeed2(
        ServerFeedRecord(QStringLiteral("Gone"), QString(), QString(), QStringLiteral("1"), QString()), 77);
    ASSERT_EQ(environment.Notifier.Messages.size(), 1);
    EXPECT_EQ(environment.Notifier.Messages.first(),
              QStringLiteral("The server sent an empty feed record; the feed was left out\r\nName: Gone\r\nID = 77"));
    EXPECT_EQ(empty.FeedName(), QStringLiteral("Before"));

    // Content that is no valid UTF-8: a message, then the attributes still apply.
    environment.Notifier.Messages.clear();
    // The content is Base64 of bytes that are not valid UTF-8. Decoding fails with a message, yet
    // the name and brand from the attributes still apply, and brand 7 resolves through the
    // catalogue.
    const QByteArray badBytes = QByteArray("<feed name=\"Bad\" brand_id=\"7\"><content>")
                                + QByteArray("\xC3\x28\xFF").toBase64() + QByteArray("</content></feed>");
    TFeed badUtf8;
    badUtf8.LoadfromVarnholdFeed2(badBytes, 1);
    ASSERT_EQ(environment.Notifier.Messages.size(), 1);
    EXPECT_TRUE(environment.Notifier.Messages.first().startsWith(QStringLiteral("Bad\r\nError decoding the content of the feed")));
    EXPECT_EQ(badUtf8.FeedName(), QStringLiteral("Bad"));
    EXPECT_EQ(badUtf8.BrandName(), QStringLiteral("Oat & Co"));

    // A content field that cannot be read: the message, then attributes and conversion.
    environment.Notifier.Messages.clear();
    TFeed badOrigin;
    // Origin is text where a number is expected, and the message ends the content read. The
    // record's description and brand 7 are then applied, overriding the content's BrandID 1.
    badOrigin.LoadfromVarnholdFeed2(
        ServerFeedRecord(QStringLiteral("Mash"), QStringLiteral("Warm mash"), QString(), QStringLiteral("7"),
                         QStringLiteral("<Feed><FeedName>x</FeedName><BrandID>1</BrandID><DryMatter>50</DryMatter>"
                                        "<Origin>Norway</Origin></Feed>")),
        2);
    ASSERT_EQ(environment.Notifier.Messages.size(), 1);
    EXPECT_TRUE(environment.Notifier.Messages.first().startsWith(
        QStringLiteral("Error reading Mash, the XML data are empty or not valid\r\n\r\n")))
        << environment.Notifier.Messages.first().toStdString();
    EXPECT_EQ(badOrigin.UserText(), QStringLiteral("Warm mash"));
    EXPECT_EQ(badOrigin.BrandID(), 7);
}

TEST(FeedServerRecord, FaultsThatReachTheCaller)
{
    TFeedTestEnvironment environment;
    TFeed feed;
    // Faults outside the content reach the caller as exceptions. The three cases are a record that
    // is not XML, content with an unclosed Feed element, and a brand attribute that is not a
    // number; the last one throws a conversion error.
    EXPECT_THROW(feed.LoadfromVarnholdFeed2(QByteArray("{\"feed\": 1}"), 1), ELynvaleException);
    EXPECT_THROW(feed.LoadfromVarnholdFeed2(
                     ServerFeedRecord(QStringLiteral("N"), QString(), QString(), QStringLiteral("1"), QStringLiteral("<Feed>")), 1),
                 ELynvaleException);
    EXPECT_THROW(feed.LoadfromVarnholdFeed2(ServerFeedRecord(QStringLiteral("N"), QString(), QString(), QStringLiteral("seven"),
                                                             QStringLiteral("<Feed><FeedName>x</FeedName><BrandID>1</BrandID>"
                                                                            "<Origin>47</Origin></Feed>")),
                                            1),
                 EConvertError);
}

// ---------------------------------------------------------------------------
// The CSV table

TEST(FeedCsv, HeadersNameEveryNutrientOfAllNutrients)
{
    TFeedTestEnvironment environment;
    // The list starts with one line to show that the headers replace its contents rather than
    // append to it.
    QStringList sl{QStringLiteral("old")};
    TFeed::CSV_ExcelFeedHeaders(sl, true);
    ASSERT_EQ(sl.size(), 2);
    // The first line names the basis and each column's unit. Nine leading columns have none, so
    // g/kg lands on the tenth column, DryMatter in the name row.
    EXPECT_TRUE(sl[0].startsWith(QStringLiteral("VALUES PER KG DM ->;;;;;;;;;g/kg;MJ/kg DM;g/kg DM;")))
        << sl[0].toStdString();
    EXPECT_TRUE(sl[0].endsWith(QStringLiteral("g/kg DM;;")));
    EXPECT_TRUE(sl[1].startsWith(
        QStringLiteral("FeedName;Brand;Distribution;Origin;FeedType;FeedURL;FeedNo;S_ID;Carotene;DryMatter;Energy;Protein;")));
    EXPECT_TRUE(sl[1].endsWith(QStringLiteral(";Ash;UserText;")));
    EXPECT_EQ(sl[0].count(u';'), sl[1].count(u';')) << "one unit per column";

    // With false, the unit line switches to per kg feed.
    TFeed::CSV_ExcelFeedHeaders(sl, false);
    EXPECT_TRUE(sl[0].startsWith(QStringLiteral("VALUES PER KG FEED ->;;;;;;;;;g/kg;MJ/kg Feed;")));
}

TEST(FeedCsv, LineFieldsAndTheFeedKeepsItsEmptyText)
{
    TFeedTestEnvironment environment;
    auto feed = RichFeed();
    feed->SetFeedName(QStringLiteral("Oats"));
    feed->SetBrandName(QStringLiteral("Oat & Co"));
    feed->SetUserText(QString());
    // The checksum shows that writing the line leaves the feed unchanged, even though the line
    // shows a dash for the empty text.
    const int checksum = feed->CheckSumNow();

    // The line is per kg feed with all sources. Dry matter 87.5 appears as 875.0 g/kg, energy has
    // two decimals, columns without a nutrient stay empty, and the empty user text becomes a dash
    // at the end.
    const QString line = feed->FeedAsCSV(false, false);
    EXPECT_TRUE(line.startsWith(
        QStringLiteral("Oats;Oat & Co;Guaranty;47;Grain;https://example.org/?a=1&b=2;103;1234;true;875.0;1.10;;;;;0.80;")))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(";-;")));
    EXPECT_TRUE(feed->UserText().isEmpty()) << "the feed's own text stays empty";
    EXPECT_EQ(feed->CheckSumNow(), checksum);
    // The default arguments give the same line as false, false.
    EXPECT_EQ(feed->FeedAsCSV(), line);

    // Only analysed values: the templated energy and the user-defined calcium are left out.
    const QString analysed = feed->FeedAsCSV(false, true);
    // In the analysed-only line, the dry matter is followed by empty fields where energy and
    // calcium stood.
    EXPECT_TRUE(analysed.contains(QStringLiteral(";875.0;;;;;;;"))) << analysed.toStdString();
    EXPECT_TRUE(analysed.contains(QStringLiteral(";30.50;"))) << "zinc is analysed";

    // Per kg DM: 0.8 / 0.875.
    EXPECT_TRUE(feed->FeedAsCSV(true, false).contains(QStringLiteral(";875.0;1.26;;;;;0.91;")));
}

TEST(FeedCsv, RoundTripsInBothBasesAndKeepsNegativeValues)
{
    TFeedTestEnvironment environment;
    // Each pass writes with the header of the same basis and reads the line back. The values are
    // returned to per kg feed before comparing.
    for (const bool dm : {false, true}) {
        const auto feed = RichFeed();
        feed->SetBrandName(QStringLiteral("Oat & Co"));
        QStringList headers;
        TFeed::CSV_ExcelFeedHeaders(headers, dm);
        TFeed read;
        // headers[1] is the name row; the unit row is never passed to the reader.
        read.LoadFromStandardCSV(headers[1], feed->FeedAsCSV(dm, false), dm);
        read.ExpressPerKGFeed(); // the reader leaves values per kg DM

        EXPECT_EQ(read.FeedName(), feed->FeedName()) << "quotes, < and & survive";
        EXPECT_EQ(read.BrandName(), QStringLiteral("Oat & Co"));
        EXPECT_EQ(read.BrandID(), TFeedTestEnvironment::CommercialBrandID);
        EXPECT_EQ(read.FeedSource(), guaranty);
        EXPECT_EQ(read.Origin(), 47);
        EXPECT_EQ(read.FeedType(), grain);
        EXPECT_EQ(read.FeedUrl(), feed->FeedUrl());
        EXPECT_EQ(read.FeedTemplate(), TemplateFeed_Straw);
        EXPECT_EQ(read.VarnholdID(), 1234);
        EXPECT_TRUE(read.CarotenRich());
        EXPECT_EQ(read.DryMatter(), 87.5);
        EXPECT_EQ(read.UserText(), feed->UserText());
        // The expected read time drops the time of day the rich feed was given.
        EXPECT_EQ(read.LastUpDated(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        ASSERT_EQ(read.NutrientCount(), 4) << "empty fields add nothing";
        // Per kg DM, energy is written with two decimals. Multiplying back by 0.875 shrinks that
        // rounding error to at most 0.005 × 0.875.
        EXPECT_NEAR(StoredValue(read, QStringLiteral("Energy")), 1.1, 0.005 * (dm ? 0.875 : 1.0) + 1e-9);
        EXPECT_NEAR(StoredValue(read, QStringLiteral("Zinc")), 30.5, 0.005);
        EXPECT_NEAR(StoredValue(read, QStringLiteral("Selenium")), -0.25, 0.005) << "the minus sign survives";
        // Calcium was user-defined but reads back as analysed, since nsAnalysed is what the reader
        // gives it.
        EXPECT_EQ(read.GetNutrient(QStringLiteral("Calcium"))->NutrientSource(), nsAnalysed);
    }
}

TEST(FeedCsv, ReaderDetails)
{
    TFeedTestEnvironment environment;
    TFeed feed;
    // The name is trimmed, and dry matter 880.0 g/kg becomes 88. The comma decimal is read. The
    // unknown Colour column and the empty Zinc field add nothing, and Origin 0 is accepted.
    feed.LoadFromStandardCSV(QStringLiteral("FeedName;DryMatter;Calcium;Colour;Zinc;Origin"),
                             QStringLiteral(" Beet pulp ;880.0;1,25;green;;0"), true);
    EXPECT_EQ(feed.FeedName(), QStringLiteral("Beet pulp"));
    EXPECT_EQ(feed.DryMatter(), 88.0) << "grams per kg";
    EXPECT_DOUBLE_EQ(StoredValue(feed, QStringLiteral("Calcium")), 1.25);
    EXPECT_FALSE(feed.HasNutrient(QStringLiteral("Colour")));
    EXPECT_FALSE(feed.HasNutrient(QStringLiteral("Zinc"))) << "an empty field";
    EXPECT_EQ(feed.NutrientCount(), 1);

    // Per kg feed: converted to per kg DM.
    TFeed perFeed;
    // Dry matter 500 g/kg is 50 %, so 2 per kg feed becomes 2 / 0.5 = 4 per kg DM.
    perFeed.LoadFromStandardCSV(QStringLiteral("DryMatter;Calcium"), QStringLiteral("500;2"), false);
    EXPECT_DOUBLE_EQ(StoredValue(perFeed, QStringLiteral("Calcium")), 4.0);

    // A longer line than its header: the rest is ignored.
    TFeed shortHeader;
    shortHeader.LoadFromStandardCSV(QStringLiteral("FeedName"), QStringLiteral("Oats;Extra;More"), true);
    EXPECT_EQ(shortHeader.FeedName(), QStringLiteral("Oats"));

    TFeed bad;
    // A repeated column name throws the general exception type. A non-numeric Origin and an empty
    // S_ID throw conversion errors instead.
    EXPECT_THROW(bad.LoadFromStandardCSV(QStringLiteral("FeedName;FeedName"), QStringLiteral("a;b"), true),
                 ELynvaleException);
    EXPECT_THROW(bad.LoadFromStandardCSV(QStringLiteral("Origin"), QStringLiteral("Norway"), true), EConvertError);
    EXPECT_THROW(bad.LoadFromStandardCSV(QStringLiteral("S_ID"), QStringLiteral(""), true), EConvertError);
}

TEST(FeedCsv, NumberReader)
{
    struct TCase {
        const char* Text;
        double Expected;
    };
    // The table pins down how blanks, signs, unit text, inner blanks and repeated separators are
    // read. Empty or unreadable text gives 0 rather than an error.
    const TCase cases[] = {
        {"1,25", 1.25},   {" 12.5 ", 12.5}, {"-0.25", -0.25}, {"-3,5", -3.5}, {"1 234", 1234.0},
        {"12 g", 12.0},   {"", 0.0},        {"abc", 0.0},     {"-", 0.0},     {"1.2.3", 0.0},
        {"5-3", 53.0},    {"1,2,3", 1.23},   {"+7", 7.0},
    };
    for (const TCase& c : cases)
        EXPECT_DOUBLE_EQ(CsvNumberToFloat(QString::fromUtf8(c.Text)), c.Expected) << c.Text;
}

// ---------------------------------------------------------------------------
// The item form

TEST(FeedItemForm, LinesInOrderWithOrdinalsAndDayNumber)
{
    TFeedTestEnvironment environment;
    // Zinc is given before Calcium, yet the nutrient items list Calcium first.
    const auto feed = MakeFeed(QStringLiteral("Hay & straw"), hay, 85.0, {{"Zinc", 30.0}, {"Calcium", 4.0}});
    feed->SetBrandID(1);
    feed->SetFeedSource(ownersource);
    feed->SetFeedTemplate(TemplateFeed_HayLateCut);
    feed->SetLastUpDated(QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
    feed->SetVarnholdID(-2);
    // Documentation is set only to show that the writer puts a fixed placeholder in its place.
    feed->SetDocumentation(QStringLiteral("not written"));
    QStringList sl;
    // Enums are written as ordinals. The update time is a day number with the time of day as its
    // fraction, so noon gives .5. Names get the same escaping as in the Feed element.
    feed->FeedAsTLynvaleXMLObjectXML(sl, 2);
    const QStringList expected = {
        QStringLiteral("  <Item>"),
        QStringLiteral("    <FeedName>Hay &amp; straw</FeedName>"),
        QStringLiteral("    <BrandID>1</BrandID>"),
        QStringLiteral("    <Origin>47</Origin>"),
        QStringLiteral("    <FeedSource>2</FeedSource>"),
        QStringLiteral("    <FeedType>2</FeedType>"),
        QStringLiteral("    <DryMatter>85.00</DryMatter>"),
        QStringLiteral("    <FeedTemplate>3</FeedTemplate>"),
        QStringLiteral("    <IsCarotenRich>false</IsCarotenRich>"),
        QStringLiteral("    <UserText></UserText>"),
        QStringLiteral("    <FeedURL></FeedURL>"),
        QStringLiteral("    <LastUpdated>45356.5000000</LastUpdated>"),
        QStringLiteral("    <VarnholdID>-2</VarnholdID>"),
        QStringLiteral("    <Documentation>XXDocumentationXX</Documentation>"),
        QStringLiteral("    <Nutrients>"),
        QStringLiteral("      <Item>"),
        QStringLiteral("        <Name>Calcium</Name>"),
        QStringLiteral("        <Value>4.000</Value>"),
        QStringLiteral("        <NutrientSource>0</NutrientSource>"),
        QStringLiteral("      </Item>"),
        QStringLiteral("      <Item>"),
        QStringLiteral("        <Name>Zinc</Name>"),
        QStringLiteral("        <Value>30.000</Value>"),
        QStringLiteral("        <NutrientSource>0</NutrientSource>"),
        QStringLiteral("      </Item>"),
        QStringLiteral("    </Nutrients>"),
        QStringLiteral("  </Item>"),
    };
    EXPECT_EQ(sl, expected);
}
