// The feed editor's brand tables: the export's file name and bytes, export then import
// to the same feeds, the reading rules (dry matter in g/kg, decimal comma, final ";",
// server IDs, encodings), the errors that leave nothing to send, and sending the read
// feeds per kg dry matter through the recording exchanges.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/ShippedTexts.h"
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedEditorServer.h"
#include "common/RecordingNotifier.h"
#include "common/TestFiles.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/settings/PreferencesObj.h"
#include "nutrition/feedpages/FeedEditorFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {


// A narrow table: the units line, the names line, then Lines.
QString NarrowTable(const QStringList& lines, const char* units = "VALUES PER KG DM ->;")
{
    // The names line ends with ";" like the units line, so each data line must give its twelve
    // cells in this column order. The lines are joined with CRLF and one more CRLF closes the
    // text. An empty list therefore still leaves a blank line after the names line.
    return QString::fromLatin1(units) +
           "\r\nFeedName;Brand;Distribution;Origin;FeedType;FeedURL;S_ID;Carotene;DryMatter;Energy;Protein;UserText;"
           "\r\n" +
           lines.join("\r\n") + "\r\n";
}

class FeedEditorFilesTest : public FeedWindowTest {
protected:
    void SetUp() override
    {
        FeedWindowTest::SetUp();
        // ImportBytes writes into this folder, so it must exist before any test saves a table
        // there.
        QDir().mkpath(TPreferences::TempFolder());
    }

    // Writes Bytes to a file of the temp folder and imports it.
    bool ImportBytes(const QByteArray& bytes)
    {
        const QString file = QDir(TPreferences::TempFolder()).filePath("table.csv");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void. A failed save still goes on to import, and the caller's own check then
        // fails.
        EXPECT_TRUE(SaveFileAtomically(file, bytes));
        // Every call reuses the same file name, so each import overwrites the table of the one
        // before.
        return Import.ImportFeedsFromCSVFile(file);
    }

    TRecordingNotifier Notifier;
    TRecordingFeedEditorServer Server;
    TFeedEditorImport Import;
};

TEST_F(FeedEditorFilesTest, TheExportIsNamedByBrandAndDayAndHoldsTheGoldenBytes)
{
    // The name takes the day from this clock as dd_MM_yyyy: 5 March 2025 gives "_05_03_2025",
    // after the brand's name.
    SetFixedClock(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    const QString file = ExportBrandFeedsCSV(Tindervale);
    EXPECT_EQ(file, QDir(TPreferences::UserCSVFilesFolder()).filePath("Tindervale Mills_05_03_2025.csv"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QFile golden(FixturePath("feedfiles/Tindervale Mills_05_03_2025.csv"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Byte-for-byte against the fixture: any change in separators, line endings, number format or
    // column order fails here.
    EXPECT_EQ(bytes, golden.readAll());
    // The count is the brand's four fixture feeds, then the path after CRLF.
    EXPECT_EQ(Notifier.Messages.last(), "4 " + T("FeedsTxt") + " " + TranslateTextLowerFirst("SavedTxt") + "\r\n" + file);

    // A brand name that is no file name stays inside the CSV folder.
    const QString unsafe = BrandCSVFileName("../Mills/X", QDate(2025, 3, 5));
    // "../Mills/X" must still resolve to a file directly in the CSV folder, so the slashes and
    // ".." cannot lead the path elsewhere.
    EXPECT_EQ(QFileInfo(unsafe).absolutePath(), QDir(TPreferences::UserCSVFilesFolder()).absolutePath());
}

TEST_F(FeedEditorFilesTest, ExportThenImportGivesTheSameFeeds)
{
    // Quotes and ";" in the name, ";" and CRLF in the user text and ";" in the URL must all
    // survive the round trip as single cells.
    auto odd = AddFixture(111, "Tindervale Mills \"Gold\"; extra", concentrate, Tindervale, guaranty, 87.0);
    odd->SetUserText("Feed twice; never more\r\nthan 2 kg");
    odd->SetFeedUrl("https://tindervale.example/a;b");
    const QString file = ExportBrandFeedsCSV(Tindervale);
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(Import.ImportFeedsFromCSVFile(file)) << Notifier.Messages.join("|").toStdString();
    // The export is read back as values per kg feed, unlike NarrowTable's default units line.
    EXPECT_TRUE(Import.CSVDataIsPerKGFeed());
    // Five feeds: the brand's four plus the odd one added above.
    ASSERT_EQ(Import.Feeds().size(), 5u);
    for (const auto& read : Import.Feeds()) {
        SCOPED_TRACE(read->FeedName().toStdString());
        // Each read feed is matched by ID, so the order of the lines does not matter.
        const TFeedPtr original = Fixture(read->VarnholdID());
        ASSERT_TRUE(original);
        EXPECT_EQ(read->FeedName(), original->FeedName());
        EXPECT_EQ(read->BrandID(), Tindervale);
        EXPECT_EQ(read->FeedSource(), original->FeedSource());
        EXPECT_EQ(read->FeedType(), original->FeedType());
        EXPECT_EQ(read->Origin(), original->Origin());
        EXPECT_EQ(read->FeedUrl(), original->FeedUrl());
        EXPECT_EQ(read->UserText(), original->UserText());
        EXPECT_DOUBLE_EQ(read->DryMatter(), original->DryMatter());
        for (const auto& [key, nutrient] : original->NutrientDict()) {
            ASSERT_TRUE(read->HasNutrient(key)) << key.toStdString();
            // Nutrients need only agree to 0.005, while dry matter must match exactly.
            EXPECT_NEAR(read->GetNutrient(key)->Value(), nutrient->Value(), 0.005) << key.toStdString();
        }
    }
}

TEST_F(FeedEditorFilesTest, TheReadingRulesOfATable)
{
    struct TCase {
        const char* What;
        QString Line;
        double DryMatter;
        int ID;
        bool HasEnergy;
        QString UserText;
    };
    // Dry matter is read in g/kg and stored in %: 880 gives 88.0 and "905,5" gives 90.55. "12,5"
    // and "12.5" both read 12.5. An empty or "0" S_ID gives ID 0, and "-" gives an empty user
    // text. A line without the final ";" still yields its last cell. An empty Energy cell leaves
    // no Energy nutrient instead of a zero.
    const TCase cases[] = {
        {"g/kg, decimal comma and point", "A;Tindervale Mills;Guaranty;44;Hay;;;true;880;12,5;12.5;-;", 88.0, 0, true,
         ""},
        {"no final separator", "A;Tindervale Mills;Guaranty;44;Hay;;0;FALSE;880;12,5;12.5;text", 88.0, 0, true,
         "text"},
        {"a server ID", "A;Tindervale Mills;Guaranty;44;Hay;;3104;FALSE;905,5;12,5;12.5;x;", 90.55, 3104, true, "x"},
        {"an empty nutrient cell", "A;Tindervale Mills;Guaranty;44;Hay;;;FALSE;880;;12.5;x;", 88.0, 0, false, "x"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TFeedCSVImport read = ReadFeedsFromCSVText(NarrowTable({c.Line}));
        ASSERT_EQ(read.Feeds.size(), 1u);
        const TFeed& feed = *read.Feeds.front();
        // The default units line says per kg DM, so PerKgFeed stays false.
        EXPECT_FALSE(read.PerKgFeed);
        EXPECT_DOUBLE_EQ(feed.DryMatter(), c.DryMatter);
        EXPECT_EQ(feed.VarnholdID(), c.ID);
        EXPECT_EQ(feed.HasNutrient("Energy"), c.HasEnergy);
        if (c.HasEnergy) {
            EXPECT_DOUBLE_EQ(feed.GetNutrient("Energy")->Value(), 12.5);
        }
        EXPECT_DOUBLE_EQ(feed.GetNutrient("Protein")->Value(), 12.5);
        EXPECT_EQ(feed.UserText(), c.UserText);
        EXPECT_EQ(feed.BrandID(), Tindervale);
        // The Brand and FeedType cells are read as names and turned into the brand ID and the
        // type.
        EXPECT_EQ(feed.FeedType(), hay);
    }

    // Windows-1252 and a blank line between the lines.
    QByteArray bytes = NarrowTable({"", "Kvistholt @ko;Tindervale Mills;Guaranty;47;Hay;;;no;850;1;2;-;"}).toLatin1();
    // 0xF8 can never stand alone in UTF-8, so the reader must fall back to Windows-1252. It must
    // then give the same name as the UTF-8 pair in the expectation. The blank first data line is
    // skipped.
    bytes.replace('@', '\xF8');
    ASSERT_TRUE(ImportBytes(bytes)) << Notifier.Messages.join("|").toStdString();
    ASSERT_EQ(Import.Feeds().size(), 1u);
    EXPECT_EQ(Import.Feeds().front()->FeedName(), QString::fromUtf8("Kvistholt \xC3\xB8ko"));

    // Only the header lines: nothing read, the user asked to try again.
    EXPECT_FALSE(ImportBytes(NarrowTable({}).toUtf8()));
    EXPECT_TRUE(Import.Feeds().empty());
    EXPECT_EQ(Notifier.Messages.last(), "0 " + T("FeedsTxt") + "\r\n" + T("PleaseTryAgainTxt"));
}

TEST_F(FeedEditorFilesTest, ABadLineIsNamedAndLeavesNothingToSend)
{
    const QString good = "A;Tindervale Mills;Guaranty;44;Hay;;;FALSE;880;1;2;-;";
    struct TCase {
        const char* What;
        QString Text;
        int Line;
    };
    const TCase cases[] = {
        {"a missing column", "VALUES PER KG DM ->;\r\nFeedName;Brand;Distribution;Origin;FeedType;FeedURL;Carotene;\r\n" +
                                 good + "\r\n",
         2},
        {"a repeated column",
         "VALUES PER KG DM ->;\r\nFeedName;Brand;Distribution;Origin;FeedType;FeedURL;Carotene;DryMatter;Brand;\r\n",
         2},
        {"a short line", NarrowTable({good, "B;Tindervale Mills;Guaranty;44"}), 4},
        {"an Origin that is no whole number", NarrowTable({good, "B;Tindervale Mills;Guaranty;4x;Hay;;;no;880;1;2;-;"}),
         4},
        {"an S_ID that is no whole number",
         NarrowTable({good, "B;Tindervale Mills;Guaranty;44;Hay;;1.5;no;880;1;2;-;"}), 4},
        {"no dry matter", NarrowTable({good, "B;Tindervale Mills;Guaranty;44;Hay;;;no;0;1;2;-;"}), 4},
        {"dry matter above 1000 g/kg", NarrowTable({good, "B;Tindervale Mills;Guaranty;44;Hay;;;no;1200;1;2;-;"}), 4},
        {"a nutrient that is no number", NarrowTable({good, "B;Tindervale Mills;Guaranty;44;Hay;;;no;880;n.a.;2;-;"}),
         4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A good import first fills Import. The failing import must then empty it, so nothing from
        // the earlier table can be sent.
        ASSERT_TRUE(ImportBytes(NarrowTable({good}).toUtf8()));
        EXPECT_FALSE(ImportBytes(c.Text.toUtf8()));
        EXPECT_TRUE(Import.Feeds().empty());
        EXPECT_TRUE(Notifier.Messages.last().contains(QStringLiteral("Line %1: ").arg(c.Line)))
            << Notifier.Messages.last().toStdString();
        // Yes is queued, so the zero comes from the empty feed list and not from a declined
        // question.
        Notifier.Answers = {TDialogAnswer::Yes};
        EXPECT_EQ(Import.PostReadFeeds().Sent, 0);
    }
    EXPECT_TRUE(Server.Published.empty());
}

TEST_F(FeedEditorFilesTest, ReadFeedsAreSentPerKgDryMatterTheSameEachTime)
{
    UseShippedTexts(44);
    struct TCase {
        const char* Units;
        double SentProtein;
    };
    // With per kg DM units, protein 40 is sent as 40. With per kg feed units and dry matter 800
    // g/kg = 80 %, 40 × 100 / 80 = 50 per kg DM.
    for (const TCase& c : {TCase{"VALUES PER KG DM ->;", 40.0}, TCase{"VALUES PER KG FEED ->;", 50.0}}) {
        SCOPED_TRACE(c.Units);
        Server.Published.clear();
        // "New" has no S_ID and "Known" has 3104; both leave Energy empty.
        ASSERT_TRUE(ImportBytes(NarrowTable({"New;Tindervale Mills;Guaranty;44;Hay;;;no;800;;40;-;",
                                             "Known;Tindervale Mills;Guaranty;44;Hay;;3104;no;800;;40;-;"},
                                            c.Units)
                                    .toUtf8()));
        // Two rounds with the same read feeds: the second must convert from the same values again
        // and send the same protein.
        for (int round = 0; round < 2; ++round) {
            Notifier.Answers = {TDialogAnswer::Yes};
            // The answers follow the line order: the new feed is created as 9001 and the known one
            // is updated.
            Server.PublishAnswers = {TRecordingFeedEditorServer::Created(9001),
                                     TRecordingFeedEditorServer::Updated(3104)};
            const TFeedPostSummary summary = Import.PostReadFeeds();
            EXPECT_EQ(summary.Published, 2);
            EXPECT_EQ(summary.Failed, 0);
        }
        // Two rounds times two feeds.
        ASSERT_EQ(Server.Published.size(), 4u);
        for (const auto& sent : Server.Published)
            EXPECT_DOUBLE_EQ(sent->GetNutrient("Protein")->Value(), c.SentProtein);
        // The new feed took its ID: the second round updates it.
        EXPECT_EQ(Server.Published[0]->VarnholdID(), 0);
        // The created ID is kept on the read feed, so round two sends it as 9001 instead of 0.
        EXPECT_EQ(Server.Published[2]->VarnholdID(), 9001);
        EXPECT_EQ(Server.Published[3]->VarnholdID(), 3104);
        EXPECT_TRUE(Server.UpdateLogs.first().startsWith("Imported from a spreadsheet by " + T("NameTxt") + ": "));
    }

    // A failed send is counted apart; Cancel sends nothing.
    Server.PublishAnswers = {TRecordingFeedEditorServer::Updated(9001)};
    Notifier.Answers = {TDialogAnswer::Yes};
    const TFeedPostSummary summary = Import.PostReadFeeds();
    EXPECT_EQ(summary.Published, 1);
    EXPECT_EQ(summary.Failed, 1);
    // Cancel must leave the server's record at this size.
    const size_t sent = Server.Published.size();
    Notifier.Answers = {TDialogAnswer::Cancel};
    EXPECT_EQ(Import.PostReadFeeds().Sent, 0);
    EXPECT_EQ(Server.Published.size(), sent);
}

} // namespace
