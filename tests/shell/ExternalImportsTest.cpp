// Importing export files into the main window's data: stable files (offline and against
// the stand-in server), horse files into a stable, feed-list files with the rename loop,
// and stable-collection files.
#include "shell/imports/uExternalImports.h"

#include "EnglishTexts.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedTextInput.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "register/holder/uLNVClasses.h"
#include "register/horse/uHorse.h"
#include "register/stable/HorseDict.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "shell/tree/uMainTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {


// The export file of a stable of that name with one horse, written into Folder.
QString ImpStableFile(const QString& Name, const QString& Folder)
{
    // The export is written where SaveAsExportFile puts it and then moved into Folder under a name
    // ending in _StableExportImport.xml. Any old file of that name is removed first, because
    // QFile::rename does not replace an existing file.
    TStable stable(Name);
    stable.AddHorse(std::make_unique<THorse>(QStringLiteral("Star")));
    const QString written = stable.SaveAsExportFile(true);
    const QString target = Folder + u'/' + Name + QStringLiteral("_StableExportImport.xml");
    QFile::remove(target);
    QFile::rename(written, target);
    return target;
}

QString ImpHorseFile(const QString& Folder)
{
    TStable stable(QStringLiteral("Source"));
    auto owned = std::make_unique<THorse>(QStringLiteral("Comet"));
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards and the
    // stable owns the horse from then on.
    THorse* horse = owned.get();
    stable.AddHorse(std::move(owned));
    const QString written = horse->SaveAsExportFile(true);
    const QString target = Folder + QStringLiteral("/Comet_HorseExportImport.xml");
    QFile::remove(target);
    QFile::rename(written, target);
    return target;
}

QString ImpFeedListFile(const QString& Name, const QString& Folder)
{
    TFeedList list(Name);
    const QString written = SaveFeedListAsExportFile(list);
    // The name ends in FeedsExportImport.xml, the suffix that the feed-list dialog filter matches.
    const QString target = Folder + u'/' + Name + QStringLiteral("_FeedsExportImport.xml");
    QFile::remove(target);
    QFile::rename(written, target);
    return target;
}

QString ImpCollectionFile(const QStringList& Names, const QString& Folder)
{
    // The vector owns the stables until the helper returns, while the list hands the same stables
    // to StableExportCollectionLines as raw pointers.
    std::vector<std::unique_ptr<TStable>> stables;
    QList<TStable*> list;
    for (const QString& name : Names) {
        stables.push_back(std::make_unique<TStable>(name));
        stables.back()->AddHorse(std::make_unique<THorse>(QStringLiteral("Star")));
        list << stables.back().get();
    }
    QStringList lines;
    StableExportCollectionLines(list, lines, true);
    // The name starts with StableCollection, as the dialog filter asks, and ends in the stable
    // count, e.g. StableCollection_2.xml for two names.
    const QString file = Folder + QStringLiteral("/StableCollection_%1.xml").arg(Names.size());
    EXPECT_TRUE(SaveStableExportCollection(file, lines));
    return file;
}

}

class ExternalImportsTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        // A server of its own: the stable names of one test do not meet another's.
        Server = std::make_unique<TDevServerProcess>();
        // The server is started before the base SetUp runs; if it fails to start, its error is
        // shown and the test stops.
        ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
        TStandInServerTest::SetUp();
        ASSERT_TRUE(Root.IsValid());
        // Captions and messages are then built from the same English texts that the expectations
        // use through T().
        UseEnglishTexts();
        SetStartCountry(1);
        UserAccount().UserID = 1002;
        // Each test starts offline; the tests that register stables switch online themselves.
        SetServerOnline(false);
        // A new, empty feed collection keeps feeds from carrying over from another test.
        GFeedCollection() = std::make_shared<TFeedCollection>();
        QDir().mkpath(TPreferences::FeedsFolder());
        QDir().mkpath(TPreferences::UserDataFolder());
        QDir().mkpath(TPreferences::ExportImportFolder());
        // The files to import live in an incoming folder of their own, apart from the program's
        // export-import folder.
        Files = Root.Path() + QStringLiteral("/incoming");
        QDir().mkpath(Files);
        Tree.InitializeFeedListNodes();
    }
    void TearDown() override
    {
        // The program is set offline again, and the global classes and feed collections are reset
        // before the base fixture tears down.
        SetServerOnline(false);
        ResetLnvClasses();
        ResetFeedCollections();
        TStandInServerTest::TearDown();
    }

    QStringList TreeStableNames()
    {
        QStringList names;
        Tree.GetStableNames(names);
        return names;
    }
    QStringList CollectionNames()
    {
        QStringList names;
        for (const TStable* s : GStableCollection().Stables())
            names << s->Name();
        return names;
    }
    int ServerRequests(const QString& Text)
    {
        int n = 0;
        for (const QString& line : Server->LogLines())
            n += line.contains(Text) ? 1 : 0;
        return n;
    }

    TTempDataRoot Root;
    // Notifier records messages and yes/no questions and replays the scripted Answers; Main
    // records calls such as AutosaveOff.
    TRecordingNotifier Notifier;
    TRecordingMainWindowServices Main;
    TMainTreeServices Tree;
    QString Files;
};

TEST_F(ExternalImportsTest, DialogTitlesAndFiltersNameTheKind)
{
    EXPECT_EQ(ImportDialogTitle(TImportFileKind::Stable), T("ImportExternalTxt") + u' ' +
                                                              TranslateTextLowerFirst(QStringLiteral("StableTxt")));
    EXPECT_EQ(ImportDialogTitle(TImportFileKind::Horse), T("ImportTxt") + u' ' +
                                                             TranslateTextLowerFirst(QStringLiteral("ExternalTxt")) + u' ' +
                                                             TranslateTextLowerFirst(QStringLiteral("HorseTxt")));
    EXPECT_TRUE(ImportDialogFilter(TImportFileKind::StableCollection).startsWith(
        QStringLiteral("StableCollection (StableCollection*.xml);;")));
    EXPECT_TRUE(ImportDialogFilter(TImportFileKind::FeedList).startsWith(T("FeedListTxt") +
                                                                         QStringLiteral(" Ver3 (*FeedsExportImport.xml);;")));
    // A stable collection is picked as a single file, while horse files can be picked several at a
    // time.
    EXPECT_FALSE(ImportDialogTakesSeveral(TImportFileKind::StableCollection));
    EXPECT_TRUE(ImportDialogTakesSeveral(TImportFileKind::Horse));
}

TEST_F(ExternalImportsTest, TheSameStableFileTwiceOfflineGivesTwoStablesKeptByTheCollection)
{
    // The stables are added out of order and the tree lists their names sorted, so Acre comes
    // first and Zebra yard last.
    Tree.AddStableToRunningLynvale(new TStable(QStringLiteral("Zebra yard")));
    Tree.AddStableToRunningLynvale(new TStable(QStringLiteral("Acre")));
    const QString file = ImpStableFile(QStringLiteral("Yard"), Files);

    // The second import of the same file finds Yard taken and gets "Yard (2)"; both imports count,
    // giving 2.
    EXPECT_EQ(ImportExternalStables(Tree, {file, file}), 2);

    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join(u'|').toStdString();
    EXPECT_EQ(TreeStableNames(), (QStringList{"Acre", "Yard", "Yard (2)", "Zebra yard"}));
    EXPECT_EQ(CollectionNames().size(), 4);
    EXPECT_TRUE(CollectionNames().contains(QStringLiteral("Yard (2)")));
    // Saving the user data shows that the renamed stable is kept by the collection, not only shown
    // in the tree.
    GStableCollection().SaveUserData(QStringLiteral("test"));
    const QString saved = QString::fromUtf8(ReadFileBytes(UserDataFileName()));
    EXPECT_TRUE(saved.contains(QStringLiteral("Yard (2)")));
    ASSERT_TRUE(Tree.GetStable(QStringLiteral("Yard (2)")));
    EXPECT_EQ(Tree.GetStable(QStringLiteral("Yard (2)"))->HorseCollection().TotalCount(), 1);
}

TEST_F(ExternalImportsTest, OnlineAStableFileIsRegisteredAndAHorseFileAmongThemIsTheWrongKind)
{
    SetServerOnline(true);
    const QString yard = ImpStableFile(QStringLiteral("Yard"), Files);
    const QString paddock = ImpStableFile(QStringLiteral("Paddock"), Files);
    const QString horse = ImpHorseFile(Files);

    // The horse file in the middle gets one wrong-kind message, and the stable files before and
    // after it are still imported, giving 2.
    EXPECT_EQ(ImportExternalStables(Tree, {yard, horse, paddock}), 2);

    ASSERT_EQ(Notifier.Messages.size(), 1) << Notifier.Messages.join(u'|').toStdString();
    EXPECT_EQ(Notifier.Messages[0], WrongKindMessage(T("StableTxt"), horse));
    EXPECT_EQ(TreeStableNames(), (QStringList{"Paddock", "Yard"}));
    // Online, every imported stable is registered and has a server ID above zero.
    for (TStable* s : GStableCollection().Stables())
        EXPECT_GT(s->ServerID(), 0) << s->Name().toStdString();
    EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("POST /horse_api/stable/create/")));
}

TEST_F(ExternalImportsTest, HorseFilesLandInTheStableUnderFreeNames)
{
    auto* stable = new TStable(QStringLiteral("Home"));
    Tree.AddStableToRunningLynvale(stable);
    const QString horse = ImpHorseFile(Files);
    const QString other = ImpStableFile(QStringLiteral("Yard"), Files);

    // The horse file given twice lands twice under two different names, one of them Comet; the
    // stable file among them is the wrong kind.
    EXPECT_EQ(ImportExternalHorse(Tree, *stable, {horse, other, horse}), 2);

    EXPECT_EQ(Notifier.Messages, QStringList{WrongKindMessage(T("HorseTxt"), other)});
    QStringList names = stable->HorseCollection().TotalHorseNames();
    ASSERT_EQ(names.size(), 2);
    EXPECT_TRUE(names.contains(QStringLiteral("Comet")));
    EXPECT_NE(names[0], names[1]);
    QStringList nodes;
    // The tree shows the same two horses under Home as the stable's collection does.
    Tree.GetHorseNames(QStringLiteral("Home"), nodes);
    EXPECT_EQ(nodes.size(), 2);
}

TEST_F(ExternalImportsTest, AFeedListNamedLikeAListIsRenamedUntilTheNameIsFree)
{
    TFeedList existing(QStringLiteral("Hay"));
    ASSERT_TRUE(SaveFeedListToFile(existing, FeedListFileName(existing)));
    Tree.InitializeFeedListNodes();
    // The scripted answers are tried in order. "Hay" and "hay" are refused, so case alone does not
    // free a name, and the empty answer is refused too. "Hay new" is accepted, which makes four
    // questions.
    TScriptedTextInput asker({QStringLiteral("Hay"), QStringLiteral("hay"), QString(), QStringLiteral("Hay new")});
    const QString file = ImpFeedListFile(QStringLiteral("Hay"), Files);
    // Messages from setting up are cleared, so the check after the import sees only its own.
    Notifier.Messages.clear();

    EXPECT_EQ(ImportExternalFeedLists(Tree, {file}), 1);

    ASSERT_EQ(asker.Questions.size(), 4);
    EXPECT_EQ(asker.Questions[0].Default, QStringLiteral("Hay"));
    EXPECT_EQ(asker.Questions[0].Caption, T("DuplicatesTxt") + QStringLiteral(": ") + T("FeedListNameTxt"));
    // No yes/no question is asked, since none of the answers cancels.
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    TFeedList* placed = Tree.FindFeedListNode(QStringLiteral("Hay new"));
    ASSERT_TRUE(placed);
    EXPECT_FALSE(placed->IsGuarantyFeedList);
    // The renamed list is placed as a user list, not a guaranty list, and is saved to its own
    // file.
    EXPECT_TRUE(QFileInfo::exists(FeedListFileName(*placed)));
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join(u'|').toStdString();
}

TEST_F(ExternalImportsTest, CancelThenYesEndsTheImportAndCancelThenNoAsksAgain)
{
    TFeedList existing(QStringLiteral("Hay"));
    ASSERT_TRUE(SaveFeedListToFile(existing, FeedListFileName(existing)));
    Tree.InitializeFeedListNodes();
    const QString hay = ImpFeedListFile(QStringLiteral("Hay"), Files);
    const QString oats = ImpFeedListFile(QStringLiteral("Oats"), Files);
    {
        // std::nullopt cancels the name question. Answering Yes to ending the task stops the
        // import, so Oats, the second file, is never read and nothing is imported.
        TScriptedTextInput asker({std::nullopt});
        Notifier.Answers = {TDialogAnswer::Yes};
        EXPECT_EQ(ImportExternalFeedLists(Tree, {hay, oats}), 0);
        ASSERT_EQ(Notifier.Questions.size(), 1);
        EXPECT_EQ(Notifier.Questions[0].Caption, T("ImportExternalFeedListTxt"));
        EXPECT_EQ(Notifier.Questions[0].Text, T("TerminateTaskTxt") + u'?');
        EXPECT_FALSE(Tree.FindFeedListNode(QStringLiteral("Oats")));
    }
    {
        // Answering No to ending the task asks for the name again with the same default, and "Hay
        // 2" is then taken.
        TScriptedTextInput asker({std::nullopt, QStringLiteral("Hay 2")});
        Notifier.Answers = {TDialogAnswer::No};
        EXPECT_EQ(ImportExternalFeedLists(Tree, {hay}), 1);
        ASSERT_EQ(asker.Questions.size(), 2);
        EXPECT_EQ(asker.Questions[1].Default, QStringLiteral("Hay"));
        EXPECT_TRUE(Tree.FindFeedListNode(QStringLiteral("Hay 2")));
    }
}

TEST_F(ExternalImportsTest, ADamagedFeedListFileGetsOneMessageAndTheNextFileFollows)
{
    const QString good = ImpFeedListFile(QStringLiteral("Oats"), Files);
    const QString bad = Files + QStringLiteral("/Bad_FeedsExportImport.xml");
    // A file cut off inside the Name tag cannot be read.
    WriteFileBytes(bad, "<FeedListExport><FeedList><Name>");
    const QString wrong = ImpHorseFile(Files);
    Notifier.Messages.clear();

    // The files are read in the given order, so the damaged file's message comes first, then the
    // wrong-kind message, and Oats is still imported.
    const int imported = ImportExternalFeedLists(Tree, {bad, wrong, good});

    EXPECT_EQ(imported, 1);
    EXPECT_TRUE(Tree.FindFeedListNode(QStringLiteral("Oats")));
    ASSERT_EQ(Notifier.Messages.size(), 2) << Notifier.Messages.join(u'|').toStdString();
    // The error message is the translated text, a CR-LF line break and the path of the file.
    EXPECT_TRUE(Notifier.Messages[0].startsWith(T("ErrorImportingFileTxt") + QStringLiteral("\r\n") + bad));
    EXPECT_EQ(Notifier.Messages[1], WrongKindMessage(T("FeedListTxt"), wrong));
}

TEST_F(ExternalImportsTest, AStableCollectionFileJoinsWithAutosaveOffAndRegistersEveryStable)
{
    SetServerOnline(true);
    auto* home = new TStable(QStringLiteral("Home"));
    Tree.AddStableToRunningLynvale(home);
    // Home has no server ID before the import, so its ID afterwards shows that the collection
    // import registered it too.
    ASSERT_EQ(home->ServerID(), 0);
    // The file also holds a stable named Home, which arrives as Home_Imported beside the existing
    // one.
    const QString file = ImpCollectionFile({QStringLiteral("Yard"), QStringLiteral("Home")}, Files);
    Main.Calls.clear();

    EXPECT_TRUE(ImportStableCollectionFile(Tree, file));

    // Autosave is turned off before the stables are joined and turned on again after, each exactly
    // once.
    EXPECT_EQ(Main.Calls.filter(QStringLiteral("Autosave")), (QStringList{"AutosaveOff", "AutosaveOn"}));
    EXPECT_GT(home->ServerID(), 0);
    EXPECT_EQ(TreeStableNames(), (QStringList{"Home", "Home_Imported", "Yard"}));
    for (TStable* s : GStableCollection().Stables())
        EXPECT_GT(s->ServerID(), 0) << s->Name().toStdString();
    const QString saved = QString::fromUtf8(ReadFileBytes(UserDataFileName()));
    EXPECT_TRUE(saved.contains(QStringLiteral("Home_Imported")));
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join(u'|').toStdString();

    // A file of another kind is passed over without a word.
    Main.Calls.clear();
    // A stable export file is not a collection file: the call returns false, makes no autosave
    // calls and shows nothing.
    EXPECT_FALSE(ImportStableCollectionFile(Tree, ImpStableFile(QStringLiteral("Other"), Files)));
    EXPECT_TRUE(Main.Calls.isEmpty());
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

TEST_F(ExternalImportsTest, AFailedStableCollectionLoadAddsNothingAndTurnsAutosaveOnAgain)
{
    Tree.AddStableToRunningLynvale(new TStable(QStringLiteral("Home")));
    GStableCollection().SaveUserData(QStringLiteral("test"));
    const QString file = ImpCollectionFile({QStringLiteral("Yard"), QStringLiteral("Paddock")}, Files);
    QByteArray bytes = ReadFileBytes(file);
    // The second opening tag is found by searching after the first one. Adding 8, the length of
    // "<Stable>", puts the unreadable ServerID right after that tag.
    const qsizetype second = bytes.indexOf("<Stable>", bytes.indexOf("<Stable>") + 1);
    ASSERT_GT(second, 0);
    bytes.insert(second + 8, "<ServerID>x</ServerID>");
    WriteFileBytes(file, bytes);
    Main.Calls.clear();

    // One unreadable value fails the whole load: neither Yard nor Paddock is added, and autosave
    // is still turned on again.
    EXPECT_FALSE(ImportStableCollectionFile(Tree, file));

    EXPECT_EQ(Main.Calls.filter(QStringLiteral("Autosave")), (QStringList{"AutosaveOff", "AutosaveOn"}));
    EXPECT_EQ(CollectionNames(), QStringList{"Home"});
    EXPECT_EQ(TreeStableNames(), QStringList{"Home"});
    ASSERT_EQ(Notifier.Messages.size(), 1);
    // The single message starts with the translated stables text and a colon, and it names the
    // file.
    EXPECT_TRUE(Notifier.Messages[0].startsWith(T("StablesTxt") + QStringLiteral(": ")));
    EXPECT_TRUE(Notifier.Messages[0].contains(file));
}
