// The Stable element in both forms, the stable's files and its server payload.
#include "StableTestSupport.h"

#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "register/stable/uHorseGroups.h"
#include "foundation/xml/XMLRoutines.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

class StableXMLTest : public StableFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so the feed catalogue installed below is not replaced
        // by anything the base does.
        StableFixture::SetUp();
        // The catalogue knows the feed the stable uses.
        GFeedCollection() = std::make_shared<TFeedCollection>();
        auto hayFeed = std::make_shared<TFeed>();
        hayFeed->SetVarnholdID(101);
        hayFeed->SetFeedName(QStringLiteral("Hay"));
        hayFeed->SetFeedType(hay);
        GFeedCollection()->AddFeed(101, hayFeed);
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the feed collections are reset before the
        // base fixture is torn down.
        ResetFeedCollections();
        StableFixture::TearDown();
    }

    // The stable read back from Lines.
    static std::unique_ptr<TStable> Read(const QStringList& Lines, TStable* Into = nullptr)
    {
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(Lines.join(QStringLiteral("\r\n"))));
        auto stable = std::make_unique<TStable>();
        (Into ? *Into : *stable).LoadFromXMLNode(doc.documentElement());
        return stable;
    }

    // Builds a stable with every child the XML form carries. The name holds &, quotes and angle
    // brackets to test escaping, the owner holds non-ASCII letters, there is one active and one
    // archived horse, and one group has two activities. The fields with server IDs are all set.
    static std::unique_ptr<TStable> FullStable()
    {
        auto stable = std::make_unique<TStable>(QStringLiteral("Oak & \"Elm\" <Yard>"));
        stable->SetStableOwner(QStringLiteral("Åse Ørn"));
        stable->SetServerID(17);
        stable->SetExternalServerID(QStringLiteral("ab12"));
        stable->SetPreSelectedBreedGlobalName(QStringLiteral("Fjord horse"));
        stable->QuickFeedListName = QStringLiteral("Winter");
        stable->SetStableType(stWebStable);
        stable->SetStableDiaryText(QStringLiteral("Farrier on Monday\r\nHay delivered"));
        stable->InitializeMealhours();
        stable->StableFeedList().Add(101, std::make_unique<TFeedInfo>(0.0, 1.5));
        stable->LastSelectedDiet().Add(101, std::make_unique<TFeedInfo>(0.0, 1.5));
        auto bella = Eating(QStringLiteral("Bella"), 101, 4.0, 1.5);
        bella->SetServerID(31);
        bella->FeedList->SetServerID(77);
        stable->AddHorse(std::move(bella));
        stable->AddHorse(Horse(QStringLiteral("Old"), true));
        auto group = std::make_unique<THorseGroup>(QStringLiteral("Foals"));
        for (const char* name : {"Summer", "Winter"}) {
            auto activity = std::make_unique<THorseGroupActivity>();
            activity->ActivityName = QString::fromLatin1(name);
            activity->StartDate = QDate(2025, 6, 1);
            activity->Duration = 30;
            activity->HorseCount = 4;
            activity->ActivityHorse->SetLastUpdated(Today());
            group->AddActivity(std::move(activity));
        }
        stable->HorseGroups().AddGroup(std::move(group));
        return stable;
    }

    // Gives each test a temporary data root, so the files saved by the tests go there.
    TTempDataRoot FRoot;
};

TEST_F(StableXMLTest, EveryChildComesBackAndWritesTheSameText)
{
    auto stable = FullStable();
    QStringList lines;
    // The stable is written at indent 2, so its own tags start with two blanks and its direct
    // children with four.
    stable->AsXML(lines, 2);
    EXPECT_EQ(lines.first(), QStringLiteral("  <Stable>"));
    EXPECT_EQ(lines.last(), QStringLiteral("  </Stable>"));
    // Escaping example: Oak & "Elm" <Yard> must become Oak &amp; &quot;Elm&quot; &lt;Yard&gt; on a
    // single child line.
    EXPECT_TRUE(lines.contains(QStringLiteral("    <StableName0>Oak &amp; &quot;Elm&quot; &lt;Yard&gt;</StableName0>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    <ServerID>17</ServerID>")));

    auto read = Read(lines);
    EXPECT_EQ(read->Name(), stable->Name());
    EXPECT_EQ(read->StableOwner(), QStringLiteral("Åse Ørn"));
    EXPECT_EQ(read->ServerID(), 17);
    EXPECT_EQ(read->ExternalServerID(), QStringLiteral("ab12"));
    EXPECT_EQ(read->PreSelectedBreedGlobalName(), QStringLiteral("Fjord horse"));
    EXPECT_EQ(read->QuickFeedListName, QStringLiteral("Winter"));
    EXPECT_EQ(read->StoredStableType(), stWebStable);
    EXPECT_EQ(read->StableDiaryText(), stable->StableDiaryText());
    EXPECT_EQ(read->MealHours, stable->MealHours);
    // InitializeMealhours gives four meal hours, so four meals must come back.
    EXPECT_EQ(read->NumberOfMeals, 4);
    EXPECT_EQ(read->ActiveHorseList(), QStringList({QStringLiteral("Bella")}));
    EXPECT_EQ(read->ArchivedHorseList(), QStringList({QStringLiteral("Old")}));
    // Horses and the group horse read back must point to the stable that read them, not to the
    // source stable.
    EXPECT_EQ(read->GetHorse(QStringLiteral("Bella"))->OwnerStablePtr, read.get());
    EXPECT_EQ(read->GetHorse(QStringLiteral("Bella"))->ServerID(), 31);
    ASSERT_EQ(read->HorseGroups().Count(), 1);
    EXPECT_EQ(read->HorseGroups().GetHorseGroup(0)->ActivityCount(), 2);
    EXPECT_EQ(read->HorseGroups().GetHorseGroup(0)->GroupHorse()->OwnerStablePtr, read.get());
    EXPECT_DOUBLE_EQ(read->StableFeedList().GetPrice(101), 1.5);
    EXPECT_EQ(read->LastSelectedDiet().FeedIDs(), QList<int>({101}));

    QStringList again;
    read->AsXML(again, 2);
    // The reread stable must write exactly the same lines, which shows that reading loses nothing.
    // The streamed index i names the first line that differs.
    ASSERT_EQ(again.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(again.at(i).toStdString(), lines.at(i).toStdString()) << i;
}

TEST_F(StableXMLTest, ServerIdsAreWrittenOnlyWhenSetAndKeptWhenAbsent)
{
    TStable stable(QStringLiteral("Yard"));
    QStringList lines;
    stable.AsXML(lines, 0);
    // The stable is written at indent 0, so its direct children start with exactly two blanks.
    // Filtering to lines that start with two blanks and then "<" leaves out the deeper horse and
    // feed-list ServerID lines, so only a stable-level ID would count.
    EXPECT_TRUE(lines.filter(QStringLiteral("  <ServerID>")).filter(QRegularExpression(QStringLiteral("^  <"))).isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("ServerExtID")).filter(QRegularExpression(QStringLiteral("^  <"))).isEmpty());

    TStable into;
    into.SetServerID(5);
    into.SetExternalServerID(QStringLiteral("keep"));
    // Reading an element that lacks ServerID and ServerExtID must leave the values already in the
    // stable, 5 and "keep", in place. The name, which is present, is still taken.
    Read(lines, &into);
    EXPECT_EQ(into.ServerID(), 5);
    EXPECT_EQ(into.ExternalServerID(), QStringLiteral("keep"));
    EXPECT_EQ(into.Name(), QStringLiteral("Yard"));
}

TEST_F(StableXMLTest, ModelStableAndTypeAndMissingMealHours)
{
    // Builds a minimal Stable element with a given ModelStable text and, if asked, a StableType of
    // 2. It has no MealHours child.
    const auto element = [](const QString& model, bool withType) {
        QStringList l = {QStringLiteral("<Stable>"), QStringLiteral("<ModelStable>") + model + QStringLiteral("</ModelStable>")};
        if (withType)
            l << QStringLiteral("<StableType>2</StableType>");
        return l << QStringLiteral("</Stable>");
    };
    TStable a;
    // "-1" counts as a model stable and sets the stored type to stModelStable. With no MealHours
    // element, the meal count stays 0 and the list stays empty.
    Read(element(QStringLiteral("-1"), false), &a);
    EXPECT_TRUE(a.IsModelHorseStable);
    EXPECT_EQ(a.StoredStableType(), stModelStable);
    EXPECT_EQ(a.NumberOfMeals, 0);
    EXPECT_TRUE(a.MealHours.isEmpty());

    TStable b;
    b.SetStableType(stArchivedStable);
    // "0" does not mark a model stable, and the type set before the read, stArchivedStable, is
    // kept.
    Read(element(QStringLiteral("0"), false), &b);
    EXPECT_EQ(b.StoredStableType(), stArchivedStable);

    TStable c;
    // "TRUE" also marks a model stable, but the explicit StableType child decides the stored type,
    // which here is stWebStable rather than stModelStable.
    Read(element(QStringLiteral("TRUE"), true), &c);
    EXPECT_TRUE(c.IsModelHorseStable);
    EXPECT_EQ(c.StoredStableType(), stWebStable);

    TStable d;
    // Text that is neither form of true leaves the flag false, and the read does not fail.
    Read(element(QStringLiteral("perhaps"), false), &d);
    EXPECT_FALSE(d.IsModelHorseStable);
}

TEST_F(StableXMLTest, ServerIdThatIsNoIntegerFailsTheRead)
{
    TStable stable;
    // A ServerID whose text is not an integer makes the load throw EConvertError instead of being
    // skipped.
    EXPECT_THROW(Read({QStringLiteral("<Stable><ServerID>x1</ServerID></Stable>")}, &stable), EConvertError);
}

TEST_F(StableXMLTest, LongDiaryComesBackWhole)
{
    TStable stable(QStringLiteral("Yard"));
    // 45000 bytes encode to 4 × 45000 / 3 = 60000 base64 characters. The joined StableDiary lines
    // also hold the tags, so their length must exceed 60000.
    QByteArray diary(45000, 'd');
    stable.StableDiaryRTF() = diary;
    QStringList lines;
    stable.AsXML(lines, 0);
    const int base64Length = lines.filter(QStringLiteral("StableDiary")).join(QString()).size();
    EXPECT_GT(base64Length, 60000);
    TStable read;
    Read(lines, &read);
    EXPECT_EQ(read.StableDiaryRTF(), diary);
}

// Written into bytes with a large diary a piece at a time, the stable gives the text of
// its lines in both forms, children this version does not know kept in their places
// before and after the diary, and the pieces go out between.
TEST_F(StableXMLTest, WrittenAPieceAtATimeTheStableGivesTheTextOfItsLines)
{
    // Returns the index of the first line that starts with Start, or -1 if no line does.
    const auto lineOf = [](const QStringList& Lines, const QString& Start) {
        for (qsizetype i = 0; i < Lines.size(); ++i)
            if (Lines.at(i).startsWith(Start))
                return i;
        return qsizetype(-1);
    };
    const auto diaryLine = [&](const QStringList& Lines, int Indent = 4) {
        return lineOf(Lines, QString(Indent, u' ') + QStringLiteral("<StableDiary>"));
    };
    QStringList lines;
    FullStable()->AsXML(lines, 2);
    const qsizetype diary = diaryLine(lines);
    ASSERT_GT(diary, 0);
    // Weather is inserted first, at diary + 1, so that the diary index is still valid for putting
    // Paddock at diary. The result is Paddock, StableDiary, Weather. Neither child is known, so
    // reading them in tests that they are kept in their places.
    lines.insert(diary + 1, QStringLiteral("    <Weather>dry</Weather>"));
    lines.insert(diary, QStringLiteral("    <Paddock>north</Paddock>"));
    TStable stable;
    Read(lines, &stable);
    // 3 MiB + 11 = 3145739 bytes. The byte pattern i × 7 + i / 1021 changes with position, so a
    // piece dropped or repeated while writing changes the output.
    QByteArray large(3 * 1024 * 1024 + 11, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 + i / 1021);
    stable.StableDiaryRTF() = large;

    for (const bool exportForm : {false, true}) {
        SCOPED_TRACE(exportForm ? "export form" : "normal form");
        QStringList expected;
        if (exportForm)
            stable.AsExportXML(expected, 2);
        else
            stable.AsXML(expected, 2);
        // The export form is written two blanks further in.
        const int indent = exportForm ? 6 : 4;
        // Paddock must sit directly before the diary line and Weather directly after it, in both
        // forms.
        EXPECT_EQ(lineOf(expected, QString(indent, u' ') + QStringLiteral("<Paddock>")) + 1, diaryLine(expected, indent));
        EXPECT_EQ(lineOf(expected, QString(indent, u' ') + QStringLiteral("<Weather>")) - 1, diaryLine(expected, indent));
        // The expected lines turned into UTF-8 bytes in one go are the reference for the streamed
        // output.
        TUtf8Lines whole;
        whole.Lines(expected);

        QBuffer device;
        device.open(QIODevice::WriteOnly);
        TUtf8Lines bytes;
        int flushes = 0;
        // Each flush call is counted and moves the bytes gathered so far to the device. Its result
        // tells the writer whether the write-out succeeded.
        const auto flush = [&] {
            ++flushes;
            return bytes.WriteOut(device);
        };
        ASSERT_TRUE(exportForm ? stable.WriteExportXML(bytes, 2, flush) : stable.WriteXML(bytes, 2, flush));
        // The writer may return with bytes not yet flushed, so a final write-out is needed before
        // the comparison.
        ASSERT_TRUE(bytes.WriteOut(device));
        EXPECT_TRUE(device.data() == whole.Take());
        // At least three flushes must happen, which shows the large diary is written in pieces
        // rather than held in memory whole.
        EXPECT_GE(flushes, 3);
        // Writing the export form must not leave the stable in export file mode.
        EXPECT_FALSE(stable.UseExportXMLFileMode());
    }
}

TEST_F(StableXMLTest, ServerPayloadIsExactAndParsesBack)
{
    TStable stable(QStringLiteral("Yard"));
    stable.InitializeMealhours();
    // InitializeMealhours gives four meal times. The expected seconds are 28800, 43200, 57600 and
    // 72000, which are 8, 12, 16 and 20 × 3600. The indexes start at 1, and the separators use ",
    // " and ": " with blanks.
    EXPECT_EQ(stable.ServerPayload(),
              QStringLiteral("{\"name\": \"Yard\", \"meal_times\": [{\"index\": 1, \"seconds\": 28800}, "
                             "{\"index\": 2, \"seconds\": 43200}, {\"index\": 3, \"seconds\": 57600}, "
                             "{\"index\": 4, \"seconds\": 72000}]}"));

    TStable odd(QStringLiteral("Quote \" back \\ ø"));
    odd.MealHours = {QStringLiteral("08:00")};
    // Only the tail is fixed for this stable. The quote, backslash and non-ASCII name is checked
    // by parsing the payload as JSON and comparing the name instead.
    EXPECT_TRUE(odd.ServerPayload().endsWith(QStringLiteral("[{\"index\": 1, \"seconds\": 0}]}")));
    const QJsonDocument doc = QJsonDocument::fromJson(odd.ServerPayload().toUtf8());
    ASSERT_TRUE(doc.isObject());
    EXPECT_EQ(doc.object().value(QStringLiteral("name")).toString(), odd.Name());

    // A stable with no meal hours writes an empty meal_times array.
    EXPECT_EQ(TStable(QStringLiteral("Empty")).ServerPayload(), QStringLiteral("{\"name\": \"Empty\", \"meal_times\": []}"));
}

TEST_F(StableXMLTest, ExportWritesNoServerIdsAndKeepsThemInMemory)
{
    auto stable = FullStable();
    // The meal split is changed before export, and listBefore records the list as it is then, so
    // the check at the end can show that export left the entries as they were.
    stable->StableFeedList().GetInfo(101)->Meals = {QStringLiteral("0,5"), QStringLiteral("1")};
    QStringList listBefore;
    stable->StableFeedList().FeedListAsXML(listBefore, 0);
    QStringList exported;
    stable->AsExportXML(exported, 0);
    EXPECT_EQ(exported.first(), QStringLiteral("  <Stable>"));
    // The export form writes the feed list as FeedListExport and leaves out the server IDs of the
    // stable and of the horse.
    EXPECT_FALSE(exported.filter(QStringLiteral("<FeedListExport>")).isEmpty());
    EXPECT_TRUE(exported.filter(QStringLiteral("<ServerID>17")).isEmpty());
    EXPECT_TRUE(exported.filter(QStringLiteral("<ServerID>31")).isEmpty());
    EXPECT_FALSE(stable->UseExportXMLFileMode());

    // The server IDs, the price and the stable-list flag, which export leaves out or changes in
    // its text, must all be intact in memory afterwards.
    EXPECT_EQ(stable->ServerID(), 17);
    EXPECT_EQ(stable->GetHorse(QStringLiteral("Bella"))->ServerID(), 31);
    EXPECT_EQ(stable->GetHorse(QStringLiteral("Bella"))->FeedList->ServerID(), 77);
    EXPECT_DOUBLE_EQ(stable->StableFeedList().GetPrice(101), 1.5);
    EXPECT_TRUE(stable->StableFeedList().IsStableFeedList);
    // The stable list's entries come back whole, their meal split too.
    QStringList listAfter;
    stable->StableFeedList().FeedListAsXML(listAfter, 0);
    EXPECT_EQ(listAfter, listBefore);
    QStringList normal;
    stable->AsXML(normal, 0);
    // The normal form written after an export still carries the stable's ServerID.
    EXPECT_TRUE(normal.contains(QStringLiteral("  <ServerID>17</ServerID>")));
}

TEST_F(StableXMLTest, FilesAreWrittenAndRecognised)
{
    TRecordingNotifier notifier;
    // Saving writes into the export/import folder, so the test creates it first.
    QDir().mkpath(TPreferences::ExportImportFolder());
    TStable stable(QStringLiteral("A/B"));
    // The slash in the name "A/B" becomes an underscore in the file name. The file lands in the
    // export/import folder, and saving sends one notifier message that ends with the path.
    stable.SaveAsLocalFile();
    EXPECT_TRUE(QFileInfo(stable.StableFileName()).fileName().startsWith(QStringLiteral("A_B")));
    EXPECT_TRUE(stable.StableFileName().endsWith(QStringLiteral(".xml")));
    EXPECT_EQ(QFileInfo(stable.StableFileName()).absolutePath() + QStringLiteral("/"), TPreferences::ExportImportFolder());
    EXPECT_TRUE(QFile::exists(stable.StableFileName()));
    EXPECT_TRUE(TStable::IsXMLExportFile(stable.StableFileName()));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().endsWith(stable.StableFileName()));

    // The export file uses the _StableExportImport.xml suffix, is recognised as a stable export
    // file and sends no further message.
    const QString exportFile = stable.SaveAsExportFile(true);
    EXPECT_TRUE(QFileInfo(exportFile).fileName().startsWith(QStringLiteral("A_B")));
    EXPECT_TRUE(exportFile.endsWith(QStringLiteral("_StableExportImport.xml")));
    EXPECT_TRUE(TStable::IsXMLExportFile(exportFile));
    EXPECT_EQ(notifier.Messages.size(), 1);

    QFile broken(TPreferences::ExportImportFolder() + QStringLiteral("broken.xml"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A truncated Stable element is not recognised as an export file. Neither is a path that does
    // not exist.
    broken.write("<Stable><StableName>");
    broken.close();
    EXPECT_FALSE(TStable::IsXMLExportFile(broken.fileName()));
    EXPECT_FALSE(TStable::IsXMLExportFile(broken.fileName() + QStringLiteral(".missing")));

    // A target that cannot be replaced raises; nothing is lost.
    const QString folder = TPreferences::ExportImportFolder() + QStringLiteral("Folder.xml");
    QDir().mkpath(folder);
    // A directory that has the target's name cannot be replaced: Savetofile throws
    // ELynvaleException, and the directory is still there afterwards.
    EXPECT_THROW(stable.Savetofile(folder), ELynvaleException);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

} // namespace
