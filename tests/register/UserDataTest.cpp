// UserData.xml at start-up: the three layouts read back, the closing-tag repair, damaged
// files and stables, clashing names, registration problems, and the automatic backup rings.
#include "StableTestSupport.h"

#include "foundation/text/ComRut.h"
#include "foundation/text/LineEnds.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingServerMirror.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "foundation/settings/uLogs.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/stable/uHorseGroups.h"
#include "register/stable/uUserData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QByteArray Utf8Bom() { return QByteArray("\xEF\xBB\xBF"); }

// Empties the program's stables (the fixed clock and formats stay).
void ClearStables()
{
    for (TStable* s : GStableCollection().Stables())
        GStableCollection().RemoveStable(s);
}

class UserDataTest : public StableFixture {
protected:
    void SetUp() override
    {
        StableFixture::SetUp();
        QDir().mkpath(TPreferences::UserDataFolder());
        QDir().mkpath(TPreferences::TempFolder());
        QDir().mkpath(TPreferences::AutomaticBackupFolder());
        SetServerOnline(false);
        GLanguageOrganizer() =
            LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
        GLanguageOrganizer()->SetActiveCountry(44);
    }

    // Two stables: "North" added before "birch", so collection and name order differ.
    static void AddGoldenStables(TStableCollection& Collection)
    {
        auto north = std::make_unique<TStable>(QStringLiteral("North"));
        north->SetServerID(11);
        north->SetStableOwner(QStringLiteral("Åse"));
        north->InitializeMealhours();
        north->SetStableDiaryText(QStringLiteral("Farrier on Monday"));
        auto bella = Eating(QStringLiteral("Bella"), 101, 4.0, 1.5);
        bella->SetServerID(21);
        north->AddHorse(std::move(bella));
        Collection.AddStable(std::move(north));
        auto birch = std::make_unique<TStable>(QStringLiteral("birch"));
        birch->SetServerID(12);
        auto comet = Horse(QStringLiteral("Comet"));
        comet->SetServerID(22);
        birch->AddHorse(std::move(comet));
        Collection.AddStable(std::move(birch));
    }

    static QString ElementOf(const TStable& Stable)
    {
        QStringList sl;
        Stable.AsXML(sl, 0);
        return JoinCrLf(sl);
    }

    static void WriteUserData(const QByteArray& Bytes) { WriteFileBytes(UserDataFileName(), Bytes); }

    // The text of the stables of the two-stable register, in Layout.
    static QByteArray Layout(const QString& Name)
    {
        TStableCollection collection;
        AddGoldenStables(collection);
        const QString file = TPreferences::TempFolder() + Name;
        if (Name == QLatin1String("SaveUserData.xml"))
            collection.SaveStableCollectionToLocalDisk(file);
        else if (Name == QLatin1String("Converted.xml"))
            collection.Savetofile(file);
        else
            EXPECT_TRUE(SaveStablesXML(collection.Stables(), file));
        return ReadFileBytes(file);
    }

    TTempDataRoot FRoot;
};

TEST_F(UserDataTest, ThreeLayoutsMatchTheirGoldenFilesAndReadBack)
{
    TStableCollection originals;
    AddGoldenStables(originals);
    const struct {
        const char* File;
        QStringList Order;
    } layouts[] = {{"SaveUserData.xml", {"North", "birch"}},
                   {"MainWindow.xml", {"birch", "North"}},
                   {"Converted.xml", {"North", "birch"}}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.File);
        const QString golden = FixturePath(QStringLiteral("register/userdata/") + QString::fromLatin1(layout.File));
        const QByteArray written = Layout(QString::fromLatin1(layout.File));
        if (qEnvironmentVariableIsSet("LYNVALE_WRITE_GOLDEN"))
            WriteFileBytes(golden, written);
        const QByteArray expected = ReadFileBytes(golden);
        EXPECT_EQ(written, expected);
        EXPECT_TRUE(expected.startsWith(Utf8Bom() + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
        EXPECT_TRUE(expected.endsWith("\r\n</StableCollection>\r\n"));

        ClearStables();
        WriteUserData(expected);
        QStringList problems;
        const TUserDataLoadReport report = LoadXMLStablesAndHorsesFromStablesXML(problems);
        EXPECT_EQ(report.Loaded, 2);
        EXPECT_TRUE(problems.isEmpty());
        QStringList order;
        for (const TStable* s : GStableCollection().Stables()) {
            order << s->Name();
            EXPECT_EQ(ElementOf(*s), ElementOf(*originals.GetStable(s->Name()))) << s->Name().toStdString();
        }
        EXPECT_EQ(order, layout.Order);
        EXPECT_EQ(ReadFileBytes(UserDataFileName()), expected);
        EXPECT_EQ(ReadFileBytes(UserDataStartCopyFileName()), expected);
    }
}

TEST_F(UserDataTest, MainWindowLayoutWithoutFileVersionLoadsAlike)
{
    QByteArray text = ReadFileBytes(FixturePath(QStringLiteral("register/userdata/MainWindow.xml")));
    ASSERT_TRUE(text.contains("<StableCollection>\r\n  <FileVersion>3.50</FileVersion>\r\n"));
    text.replace("<StableCollection>\r\n  <FileVersion>3.50</FileVersion>\r\n", "<StableCollection>\r\n");
    WriteUserData(text);
    QStringList problems;
    EXPECT_EQ(LoadXMLStablesAndHorsesFromStablesXML(problems).Loaded, 2);
    EXPECT_EQ(GStableCollection().GetStable(QStringLiteral("north"))->HorseCollection().TotalCount(), 1);
}

TEST_F(UserDataTest, MissingClosingTagIsSuppliedOnlyWhenNeeded)
{
    const QByteArray golden = ReadFileBytes(FixturePath(QStringLiteral("register/userdata/SaveUserData.xml")));
    const QByteArray cut = golden.left(golden.size() - QByteArray("</StableCollection>\r\n").size());
    ASSERT_TRUE(cut.endsWith("</Stable>\r\n"));

    // An abnormal end's file: loads fully, and the file then ends with the closing tag.
    WriteUserData(cut);
    QStringList problems;
    EXPECT_EQ(LoadXMLStablesAndHorsesFromStablesXML(problems).Loaded, 2);
    EXPECT_EQ(ReadFileBytes(UserDataFileName()), golden);
    EXPECT_EQ(ReadFileBytes(UserDataStartCopyFileName()), golden);

    bool repaired = true;
    // An indented or shared closing tag that parses gets no second one.
    for (const QByteArray& text : {cut + "  </StableCollection>\r\n", cut.left(cut.size() - 2) + "</StableCollection>"}) {
        EXPECT_EQ(RepairStableCollectionClosingTag(text, &repaired), text);
        EXPECT_FALSE(repaired);
    }
    // A closing tag on an indented line of a file broken elsewhere: no second tag either.
    const QByteArray broken = "<StableCollection>\r\n  <Stable>\r\n  </StableCollection>\r\n";
    EXPECT_EQ(RepairStableCollectionClosingTag(broken, &repaired), broken);
    EXPECT_FALSE(repaired);

    // The file form writes only what parses.
    const QString file = TPreferences::TempFolder() + QStringLiteral("cut.xml");
    WriteFileBytes(file, cut);
    EXPECT_TRUE(RepairStableCollectionClosingTag(file));
    EXPECT_EQ(ReadFileBytes(file), golden);
    const QByteArray garbage = "<StableCollection><Stable><StableName>";
    WriteFileBytes(file, garbage);
    EXPECT_FALSE(RepairStableCollectionClosingTag(file));
    EXPECT_EQ(ReadFileBytes(file), garbage);
}

TEST_F(UserDataTest, DamagedFileKeepsItsBytesAndTheStartCopy)
{
    const QByteArray previous = Utf8Bom() + "<StableCollection>\r\n</StableCollection>\r\n";
    const QByteArray cases[] = {QByteArray("<StableCollection><Stable><StableName>Tm9ydGg=</StableNam"),
                                QByteArray("\x00\x01 not xml", 10),
                                Utf8Bom() + "<HorseCollection>\r\n  <Stable></Stable>\r\n</HorseCollection>\r\n"};
    for (const QByteArray& damaged : cases) {
        SCOPED_TRACE(damaged.toStdString());
        QDir(TPreferences::UserDataFolder()).removeRecursively();
        QDir().mkpath(TPreferences::UserDataFolder());
        WriteFileBytes(UserDataStartCopyFileName(), previous);
        WriteUserData(damaged);
        TRecordingNotifier notifier;
        QStringList problems;
        const TUserDataLoadReport report = LoadXMLStablesAndHorsesFromStablesXML(problems);
        EXPECT_TRUE(report.Damaged);
        EXPECT_EQ(report.Loaded, 0);
        EXPECT_EQ(GStableCollection().TotalCount(), 0);
        const QString kept = UserDataFileName() + QStringLiteral("_Error");
        EXPECT_EQ(report.ErrorCopy, kept);
        EXPECT_EQ(ReadFileBytes(kept), damaged);
        EXPECT_EQ(ReadFileBytes(UserDataStartCopyFileName()), previous);
        ASSERT_EQ(notifier.Messages.size(), 1);
        EXPECT_TRUE(notifier.Messages.first().endsWith(kept));
    }
}

TEST_F(UserDataTest, NamesAreCleanedFirstAndClashesLoadUnderFreeNames)
{
    TStableCollection source;
    for (const char* name : {"A/B", "A_B", "North", "north", "A_B (2)"})
        source.AddStable(std::make_unique<TStable>(QString::fromLatin1(name)));
    const QString file = UserDataFileName();
    source.SaveStableCollectionToLocalDisk(file);

    TRecordingNotifier notifier;
    QStringList problems;
    const TUserDataLoadReport report = LoadXMLStablesAndHorsesFromStablesXML(problems);
    QStringList names;
    for (const TStable* s : GStableCollection().Stables())
        names << s->Name();
    EXPECT_EQ(names, QStringList({"A_B", "A_B (2)", "North", "north (2)", "A_B (3)"}));
    using P = QPair<QString, QString>;
    EXPECT_EQ(report.Renamed, QList<P>({P("A_B", "A_B (2)"), P("north", "north (2)"), P("A_B (2)", "A_B (3)")}));
    ASSERT_EQ(notifier.Messages.size(), 1);
    const QString told = TranslateText(QStringLiteral("StableLoadedUnderNewNameTxt"));
    EXPECT_EQ(notifier.Messages.first(), told + QStringLiteral(": \"A_B\" -> \"A_B (2)\"\r\n") + told +
                                             QStringLiteral(": \"north\" -> \"north (2)\"\r\n") + told +
                                             QStringLiteral(": \"A_B (2)\" -> \"A_B (3)\""));
    const QString log = ReadUtf8TextFile(ErrorLogFileName());
    EXPECT_TRUE(log.contains(QStringLiteral("UserData.xml: stable \"north\" loaded as \"north (2)\"; the name is taken")));

    // Nothing is lost at the next save.
    GServerStableCollection().SaveUserData(QStringLiteral("Test"));
    ClearStables();
    QStringList again;
    EXPECT_EQ(LoadXMLStablesAndHorsesFromStablesXML(again).Loaded, 5);
}

TEST_F(UserDataTest, StableThatCannotBeReadIsSkippedAndTheFileCopied)
{
    TStableCollection source;
    for (const char* name : {"First", "Broken", "Last"})
        source.AddStable(std::make_unique<TStable>(QString::fromLatin1(name)));
    QStringList sl;
    source.AsXML(sl, 0);
    const int brokenAt = sl.indexOf(QRegularExpression(QStringLiteral(".*<StableName0>Broken<.*")));
    ASSERT_GT(brokenAt, 0);
    sl.insert(brokenAt + 1, QStringLiteral("    <ServerID>x12</ServerID>"));
    sl << QStringLiteral("</StableCollection>");
    const QByteArray bytes = sl.join(QStringLiteral("\r\n")).toUtf8();
    WriteUserData(bytes);
    WriteFileBytes(UserDataFileName() + QStringLiteral("_Error"), "an older damaged file");

    TRecordingNotifier notifier;
    QStringList problems;
    const TUserDataLoadReport report = LoadXMLStablesAndHorsesFromStablesXML(problems);
    EXPECT_EQ(report.Loaded, 2);
    EXPECT_TRUE(GStableCollection().HasStable(QStringLiteral("First")));
    EXPECT_TRUE(GStableCollection().HasStable(QStringLiteral("Last")));
    EXPECT_EQ(report.Skipped, QStringList({"Broken"}));
    const QString copy = UserDataFileName() + QStringLiteral("_Error2");
    EXPECT_EQ(report.ErrorCopy, copy);
    EXPECT_EQ(ReadFileBytes(copy), bytes);
    EXPECT_EQ(ReadFileBytes(UserDataFileName()), bytes);
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().contains(QStringLiteral(": Broken")));
    EXPECT_TRUE(notifier.Messages.first().endsWith(copy));
}

// A horse-group activity that began in a year of fewer than four digits comes back from the
// file; a start date that cannot be read leaves that date out, never the stable, and the
// message names stable and field.
TEST_F(UserDataTest, GroupStartDatesReadBackAndAnUnreadableOneLeavesOnlyThatValueOut)
{
    auto makeRegister = [] {
        TStableCollection collection;
        auto paddock = std::make_unique<TStable>(QStringLiteral("Paddock"));
        auto group = std::make_unique<THorseGroup>(QStringLiteral("Foals"));
        auto activity = group->NewActivity(QStringLiteral("Summer"));
        activity->StartDate = QDate(225, 6, 1);
        group->AddActivity(std::move(activity));
        paddock->HorseGroups().AddGroup(std::move(group));
        paddock->AddHorse(Horse(QStringLiteral("Bella")));
        collection.AddStable(std::move(paddock));
        EXPECT_TRUE(SaveStablesXML(collection.Stables(), UserDataFileName()));
        return ReadFileBytes(UserDataFileName());
    };
    const QByteArray saved = makeRegister();
    ASSERT_TRUE(saved.contains("<StartDate>01/06/0225</StartDate>"));

    struct TCase {
        const char* Name;
        QByteArray Bytes;
        QDate Start;
        bool Told;
    };
    QByteArray garbled = saved;
    garbled.replace("01/06/0225", "01/06/2x25");
    const TCase cases[] = {
        {"year 225 as written", saved, QDate(225, 6, 1), false},
        {"garbled year", garbled, QDate(), true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearStables();
        QFile::remove(UserDataFileName() + QStringLiteral("_Error"));
        WriteUserData(c.Bytes);
        TRecordingNotifier notifier;
        QStringList problems;
        const TUserDataLoadReport report = LoadXMLStablesAndHorsesFromStablesXML(problems);
        EXPECT_EQ(report.Loaded, 1);
        EXPECT_TRUE(report.Skipped.isEmpty());
        TStable* paddock = GStableCollection().GetStable(QStringLiteral("Paddock"));
        ASSERT_NE(paddock, nullptr);
        EXPECT_EQ(paddock->HorseCollection().TotalHorseCount(), 1);
        ASSERT_EQ(paddock->HorseGroups().Count(), 1);
        ASSERT_EQ(paddock->HorseGroups().GetHorseGroup(0)->ActivityCount(), 1);
        EXPECT_EQ(paddock->HorseGroups().GetHorseGroup(0)->GetActivity(0)->StartDate, c.Start);
        if (!c.Told) {
            EXPECT_TRUE(notifier.Messages.isEmpty());
            EXPECT_TRUE(report.ErrorCopy.isEmpty());
            continue;
        }
        ASSERT_EQ(notifier.Messages.size(), 1);
        const QString message = notifier.Messages.first();
        EXPECT_TRUE(message.contains(QStringLiteral("Paddock"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("StartDate: 01/06/2x25"))) << message.toStdString();
        EXPECT_EQ(report.ErrorCopy, UserDataFileName() + QStringLiteral("_Error"));
        EXPECT_EQ(ReadFileBytes(report.ErrorCopy), c.Bytes);
    }
}

TEST_F(UserDataTest, OfflineStableWithoutServerIdLoadsSilently)
{
    TRecordingServerMirror mirror;
    TRecordingMainWindowServices window;
    TStableCollection source;
    auto stable = std::make_unique<TStable>(QStringLiteral("Yard"));
    stable->AddHorse(Horse(QStringLiteral("Bella")));
    source.AddStable(std::move(stable));
    source.SaveStableCollectionToLocalDisk(UserDataFileName());

    // The test fails on any message; nothing is sent.
    EXPECT_TRUE(LoadUserDataAtStartUp().isEmpty());
    EXPECT_TRUE(mirror.Calls.isEmpty());
    EXPECT_EQ(window.Calls, QStringList({"AddStableToRunningLynvale Yard"}));
    EXPECT_FALSE(UserDataLoading());
    EXPECT_FALSE(QFileInfo::exists(LoadingProblemFileName()));

    // No file: nothing loaded, nothing said.
    ClearStables();
    QFile::remove(UserDataFileName());
    EXPECT_TRUE(LoadUserDataAtStartUp().isEmpty());
    EXPECT_EQ(GStableCollection().TotalCount(), 0);
}

TEST_F(UserDataTest, FailedRegistrationOnlineGivesTheProblemMessageAndFile)
{
    TRecordingServerMirror mirror;
    TStableCollection source;
    source.AddStable(std::make_unique<TStable>(QStringLiteral("Yard")));
    auto registered = std::make_unique<TStable>(QStringLiteral("Home"));
    registered->SetServerID(3);
    source.AddStable(std::move(registered));
    source.SaveStableCollectionToLocalDisk(UserDataFileName());
    const QByteArray before = ReadFileBytes(UserDataFileName());
    SetServerOnline(true);
    mirror.CreateStableResults = {TRecordingServerMirror::Failure(500)};

    TRecordingNotifier notifier;
    const QString file = LoadUserDataAtStartUp();
    EXPECT_EQ(file, TPreferences::UserDataFolder() + QStringLiteral("Error_Loading__15062025_.txt"));
    const QStringList lines = {
        QStringLiteral("1 ") + TranslateNoun(QStringLiteral("StablesTxt")) + u' ' +
            TranslateTextLowerFirst(QStringLiteral("MayContainIncompleteDataTxt")) + u':',
        QString(),
        QStringLiteral("Yard"),
        QString(),
        TranslateText(QStringLiteral("PleaseControlTxt")) + u' ' + TranslateNoun(QStringLiteral("StablesTxt")) + u' ' +
            TranslateTextLowerFirst(QStringLiteral("AndTxt")) + u' ' + TranslateNoun(QStringLiteral("HorsesTxt")),
        TranslateText(QStringLiteral("ThisMessageIsSavedToFileTxt")) + u':',
        file};
    EXPECT_EQ(lines.first(), QStringLiteral("1 stables may contain incomplete data:"));
    EXPECT_EQ(notifier.Messages, QStringList({JoinCrLf(lines)}));
    EXPECT_EQ(ReadFileBytes(file), Utf8Bom() + (JoinCrLf(lines) + KCRLF).toUtf8());
    EXPECT_EQ(GStableCollection().TotalCount(), 2);
    EXPECT_EQ(mirror.Count(QStringLiteral("ServerCreateStable")), 1);
    // The read file was not rewritten by the registrations.
    EXPECT_EQ(ReadFileBytes(UserDataFileName()), before);
}

TEST_F(UserDataTest, BackupRingsFollowTheirSequence)
{
    const QByteArray content = "ring";
    const auto present = [](TAutomaticBackupKind kind) {
        QList<int> found;
        for (int n = 0; n <= MaxAutomaticBackupIndex; ++n)
            if (QFileInfo::exists(AutomaticBackupFileName(kind, n)))
                found << n;
        return found;
    };
    const QList<QList<int>> sequence = {{0}, {1}, {0, 1}, {0, 2}, {1, 2}, {0, 1, 2}, {0, 1, 3}};
    for (const QList<int>& expected : sequence) {
        ManageAutomaticBackup(abOnOpen, 1, 0, content);
        EXPECT_EQ(present(abOnOpen), expected);
    }
    EXPECT_TRUE(present(abOnClose).isEmpty());
    EXPECT_EQ(AutomaticBackupFileName(abOnClose, 7),
              TPreferences::AutomaticBackupFolder() + QStringLiteral("UserData_OnClose7.xml"));

    for (int n = 0; n <= MaxAutomaticBackupIndex; ++n)
        WriteFileBytes(AutomaticBackupFileName(abOnClose, n), "old");
    EXPECT_EQ(ManageAutomaticBackup(abOnClose, 0, 3, content), 0);
    EXPECT_EQ(ReadFileBytes(AutomaticBackupFileName(abOnClose, 0)), content);
    EXPECT_FALSE(QFileInfo::exists(AutomaticBackupFileName(abOnClose, 20)));
    EXPECT_EQ(present(abOnClose).size(), 20);

    // An empty register writes and deletes nothing.
    const QList<int> before = present(abOnClose);
    EXPECT_EQ(ManageAutomaticBackup(abOnClose, 0, 0, content), -1);
    EXPECT_EQ(ManageAutomaticBackup(abOnClose, QList<TStable*>()), -1);
    EXPECT_EQ(present(abOnClose), before);

    // A delete that fails is logged, never raised; the backup is written all the same.
    ASSERT_TRUE(QDir().mkpath(AutomaticBackupFileName(abOnClose, 20) + QStringLiteral("/inside")));
    ASSERT_EQ(NextAutomaticBackupIndex(abOnClose), 0);
    EXPECT_FALSE(DeletePreviousAutomaticBackup(abOnClose, 0));
    EXPECT_EQ(ManageAutomaticBackup(abOnClose, 1, 0, "newest"), 0);
    EXPECT_EQ(ReadFileBytes(AutomaticBackupFileName(abOnClose, 0)), QByteArray("newest"));
    EXPECT_TRUE(ReadUtf8TextFile(ErrorLogFileName())
                    .contains(QStringLiteral("Could not delete the automatic backup ") + AutomaticBackupFileName(abOnClose, 20)));

    // The stables' own form: the main window's layout.
    TStableCollection stables;
    AddGoldenStables(stables);
    const int written = ManageAutomaticBackup(abOnOpen, stables.Stables());
    EXPECT_EQ(ReadFileBytes(AutomaticBackupFileName(abOnOpen, written)),
              ReadFileBytes(FixturePath(QStringLiteral("register/userdata/MainWindow.xml"))));
}

// Elements this version does not read (a newer version's, a hand edit's) at the top, in a
// stable and in a horse come back from a load and a save where they stood, in either layout.
TEST_F(UserDataTest, UnknownElementsComeBackInPlace)
{
    // The same elements put into a text of the main window's layout.
    const auto withUnknown = [](QByteArray Text) {
        const auto insert = [&Text](const QByteArray& Line, const QByteArray& Insert, bool After) {
            const qsizetype at = Text.indexOf(Line);
            EXPECT_GE(at, 0) << Line.toStdString();
            EXPECT_EQ(Text.indexOf(Line, at + 1), -1) << Line.toStdString();
            Text.insert(After ? at + Line.size() : at, Insert);
        };
        insert("<StableCollection>\r\n  <FileVersion>3.50</FileVersion>\r\n",
               "  <FutureRegister version=\"4\">\r\n    <Note>kept &amp; sound</Note>\r\n  </FutureRegister>\r\n", true);
        insert("    <StableName0>birch</StableName0>\r\n", "    <StableColour>bay</StableColour>\r\n", true);
        insert("        <Name0>Comet</Name0>\r\n",
               "        <Microchip id=\"985\">\r\n          <Code>985 120</Code>\r\n        </Microchip>\r\n", true);
        // Right behind a horse's start tag, and behind the last stable.
        insert("        <FileVersion>3.50</FileVersion>\r\n        <ServerID>21</ServerID>\r\n", "        <Passport/>\r\n", false);
        insert("</StableCollection>", "  <Trailer/>\r\n", false);
        return Text;
    };
    const auto loadAndSave = [](const QByteArray& Text) {
        ClearStables();
        WriteUserData(Text);
        QStringList problems;
        EXPECT_EQ(LoadXMLStablesAndHorsesFromStablesXML(problems).Loaded, 2);
        EXPECT_TRUE(SaveStablesXML(GStableCollection().Stables(), UserDataFileName()));
        return ReadFileBytes(UserDataFileName());
    };
    const QByteArray plain = loadAndSave(Layout(QStringLiteral("MainWindow.xml")));
    const QByteArray expected = withUnknown(plain);
    ASSERT_NE(expected, plain);
    EXPECT_EQ(loadAndSave(withUnknown(Layout(QStringLiteral("MainWindow.xml")))).toStdString(), expected.toStdString());

    // Through the running program's layout and back, the same again.
    GStableCollection().SaveStableCollectionToLocalDisk(UserDataFileName());
    const QByteArray running = ReadFileBytes(UserDataFileName());
    for (const char* element : {"<FutureRegister version=\"4\">", "<StableColour>bay</StableColour>",
                                "<Microchip id=\"985\">", "<Passport/>", "<Trailer/>"})
        EXPECT_TRUE(running.contains(element)) << element;
    EXPECT_EQ(loadAndSave(running).toStdString(), expected.toStdString());
}

// A treatment name and a stable owner that begin with U+FEFF (the character, not the
// file's mark) come back whole from a save and a start-up read, and so from a close and
// the next start.
TEST_F(UserDataTest, TextsBeginningWithUFeffSurviveASaveAndARead)
{
    const QString mark(QChar(0xFEFF));
    auto stable = std::make_unique<TStable>(QStringLiteral("North"));
    stable->SetStableOwner(mark + QStringLiteral("Åse"));
    auto bella = Horse(QStringLiteral("Bella"));
    auto shoeing = std::make_unique<TTreatment>();
    shoeing->SetTreatmentName(mark + QStringLiteral("Full skoing"));
    bella->TreatmentList.AddTreatment(std::move(shoeing));
    stable->AddHorse(std::move(bella));
    GStableCollection().AddStable(std::move(stable));
    ASSERT_TRUE(SaveStablesXML(GStableCollection().Stables(), UserDataFileName()));
    ClearStables();

    TRecordingNotifier notifier;
    QStringList problems;
    ASSERT_EQ(LoadXMLStablesAndHorsesFromStablesXML(problems).Loaded, 1);
    const TStable* read = GStableCollection().Stables().first();
    EXPECT_EQ(read->StableOwner(), mark + QStringLiteral("Åse"));
    const THorse* horse = read->GetHorse(QStringLiteral("Bella"));
    ASSERT_NE(horse, nullptr);
    ASSERT_EQ(horse->TreatmentList.Count(), 1);
    EXPECT_EQ(horse->TreatmentList.GetTreatment(0)->TreatmentName(), mark + QStringLiteral("Full skoing"));
    EXPECT_TRUE(notifier.Messages.isEmpty());
}

// The opening copy of the backup ring is the text the start-up read, as it stood, not the
// register written anew; a later copy of that kind is written from the register.
TEST_F(UserDataTest, OpeningCopyOfTheRingIsTheTextRead)
{
    const QByteArray text = Layout(QStringLiteral("SaveUserData.xml"));
    WriteUserData(text);
    QStringList problems;
    ASSERT_EQ(LoadXMLStablesAndHorsesFromStablesXML(problems).Loaded, 2);
    const int opening = ManageAutomaticBackup(abOnOpen, GStableCollection().Stables());
    EXPECT_EQ(ReadFileBytes(AutomaticBackupFileName(abOnOpen, opening)), text);
    const int next = ManageAutomaticBackup(abOnOpen, GStableCollection().Stables());
    EXPECT_EQ(ReadFileBytes(AutomaticBackupFileName(abOnOpen, next)), StablesXMLBytes(GStableCollection().Stables()));
    EXPECT_NE(StablesXMLBytes(GStableCollection().Stables()), text);
}

// The text read stays the opening copy's when the file is saved anew and when it is
// repaired before the copy is written.
TEST_F(UserDataTest, OpeningCopyKeepsTheTextReadWhenTheFileChangesMeanwhile)
{
    const QByteArray text = Layout(QStringLiteral("SaveUserData.xml"));
    const QByteArray cut = text.left(text.size() - QByteArray("</StableCollection>\r\n").size());
    for (const QByteArray& stored : {text, cut}) {
        ClearStables();
        WriteUserData(stored);
        QStringList problems;
        ASSERT_EQ(LoadXMLStablesAndHorsesFromStablesXML(problems).Loaded, 2);
        GStableCollection().Stables().first()->SetStableOwner(QStringLiteral("Someone else"));
        ASSERT_TRUE(SaveStablesXML(GStableCollection().Stables(), UserDataFileName()));
        ASSERT_NE(ReadFileBytes(UserDataFileName()), text);
        const int opening = ManageAutomaticBackup(abOnOpen, GStableCollection().Stables());
        EXPECT_EQ(ReadFileBytes(AutomaticBackupFileName(abOnOpen, opening)), text);
        EXPECT_EQ(ReadFileBytes(UserDataStartCopyFileName()), text);
    }
}

// A ration entry of a feed that no collection knows today stays through a load and a
// save, counted as missing; the user's own feeds kept for offline work are not missing.
TEST_F(UserDataTest, FeedsTheCatalogueDoesNotKnowStayInTheRationCountedMissing)
{
    GFeedCollection() = std::make_shared<TFeedCollection>();
    GFeedCollection()->SetFeedProperties(
        101, std::make_shared<TFeedProperties>(101, 1, QStringLiteral("Hay"), hay, publicsource, QDateTime()));
    GOfflineUserFeedCollection() = std::make_shared<TFeedCollection>();
    auto own = std::make_shared<TFeed>();
    own->SetVarnholdID(-5);
    GOfflineUserFeedCollection()->AddFeed(-5, own);

    TStableCollection collection;
    auto stable = std::make_unique<TStable>(QStringLiteral("Yard"));
    stable->SetServerID(12);
    auto horse = Eating(QStringLiteral("Comet"), 101, 4.0, 1.5);
    horse->SetServerID(22);
    horse->FeedList->Add(777, std::make_unique<TFeedInfo>(2.5, 3.0));
    horse->FeedList->Add(-5, std::make_unique<TFeedInfo>(0.5, 0.0));
    stable->AddHorse(std::move(horse));
    collection.AddStable(std::move(stable));
    const QByteArray text = StablesXMLBytes(collection.Stables());
    const qsizetype entry = text.indexOf("<FeedID>777</FeedID>");
    ASSERT_GE(entry, 0);
    const QByteArray block = text.mid(text.lastIndexOf("<FeedInfo>", entry), text.indexOf("</FeedInfo>", entry) + 11 -
                                                                               text.lastIndexOf("<FeedInfo>", entry));

    WriteUserData(text);
    QStringList problems;
    ASSERT_EQ(LoadXMLStablesAndHorsesFromStablesXML(problems).Loaded, 1);
    const TFeedList& ration = *GStableCollection().GetStable(QStringLiteral("Yard"))->GetHorse(QStringLiteral("Comet"))->FeedList;
    EXPECT_EQ(ration.FeedIDs(), QList<int>({-5, 101, 777}));
    EXPECT_EQ(ration.MissingFeedCount(), 1);
    ASSERT_TRUE(SaveStablesXML(GStableCollection().Stables(), UserDataFileName()));
    EXPECT_TRUE(ReadFileBytes(UserDataFileName()).contains(block)) << block.toStdString();
    GStableCollection().SaveStableCollectionToLocalDisk(UserDataFileName());
    EXPECT_TRUE(ReadFileBytes(UserDataFileName()).contains("<FeedID>777</FeedID>"));
    GFeedCollection().reset();
    GOfflineUserFeedCollection().reset();
}

TEST_F(UserDataTest, FailedSaveKeepsTheOldFile)
{
    TStableCollection stables;
    AddGoldenStables(stables);
    // A folder where the file should go cannot be replaced.
    const QString target = TPreferences::UserDataFolder() + QStringLiteral("Blocked.xml");
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
    TRecordingNotifier notifier;
    EXPECT_FALSE(SaveStablesXML(stables.Stables(), target));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().startsWith(TranslateText(QStringLiteral("ErrorTxt")) + u' ' +
                                                     TranslateText(QStringLiteral("CouldNotSaveTxt")) + KCRLF + target));
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/inside")).isDir());
}

} // namespace
