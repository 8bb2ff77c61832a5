// The object tree's commands without a window: what the pop-up menu offers per node,
// deleting, renaming, copying and making feed lists, deleting horses, a new horse and the
// drop of a dragged horse that the server refuses or that has nowhere to go.
#include "shell/commands/uTreeCommands.h"

#include "EnglishTexts.h"
#include "common/MailDraftReader.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingFeedListWindows.h"
#include "common/RecordingNewHorseDialog.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingRegisterChanges.h"
#include "common/RecordingServerMirror.h"
#include "common/ScriptedTextInput.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/Countries.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "output/contacts/AdrObj.h"
#include "output/mail/EMailUI.h"
#include "register/holder/uLNVClasses.h"
#include "register/horse/uHorse.h"
#include "register/stable/HorseDict.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "shell/tree/uMainTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Builds a heap stable holding one new horse per given name, in the given order. A model stable
// gets both the model type and the model flag. The tests pass the returned pointer straight to the
// tree.
TStable* TreeCmdStable(const QString& Name, const QStringList& Horses, bool Model = false)
{
    auto* stable = new TStable(Name);
    if (Model) {
        stable->SetStableType(stModelStable);
        stable->IsModelHorseStable = true;
    }
    for (const QString& h : Horses)
        stable->AddHorse(std::make_unique<THorse>(h));
    return stable;
}

// Gets the path a list of this name would be saved to, by asking FeedListFileName about a
// throwaway list. This lets a test check for a file by name alone, even after the real list was
// renamed or deleted.
QString TreeCmdListFile(const QString& Name)
{
    TFeedList probe(Name);
    return FeedListFileName(probe);
}

// The visible entries of the pop-up, in menu order.
QString TreeCmdVisible(const TTreePopupState& s)
{
    QStringList names;
    // The order of this table fixes the order of the names in the result. An entry of
    // TTreePopupState that is left out here never shows up in the string, even when it is visible.
    const std::pair<const TTreePopupEntry*, const char*> entries[] = {
        {&s.Show, "Show"},     {&s.Save, "Save"},     {&s.Delete, "Delete"}, {&s.Rename, "Rename"},
        {&s.Email, "Email"},   {&s.Copy, "Copy"},     {&s.Read, "Read"},     {&s.Export, "Export"},
        {&s.Import, "Import"}, {&s.Reset, "Reset"},   {&s.Move, "Move"},     {&s.Testing, "Testing"}};
    for (const auto& [entry, name] : entries)
        if (entry->Visible)
            names << QString::fromLatin1(name);
    // Joins the names with single spaces, so a state with only Show, Email and Export visible
    // gives "Show Email Export". A state with nothing visible gives an empty string.
    return names.join(u' ');
}

// Each test gets a temporary data root, recording doubles for the server mirror, the notifier and
// the feed list windows, and a fresh tree. The members are declared before Tree, so the language
// builds them before it and destroys them after it.
class TreeCommandsTest : public ::testing::Test {
protected:
    // English texts let the tests compare captions and messages with literal strings. A fresh feed
    // collection and the two folders must exist before any list file is written.
    void SetUp() override
    {
        UseEnglishTexts();
        SetStartCountry(1);
        UserAccount().UserID = 1001;
        GFeedCollection() = std::make_shared<TFeedCollection>();
        QDir().mkpath(TPreferences::FeedsFolder());
        QDir().mkpath(TPreferences::UserDataFolder());
    }
    // Clears the global register and the feed collections so that the next test starts without
    // this test's stables and lists.
    void TearDown() override
    {
        ResetLnvClasses();
        ResetFeedCollections();
    }

    // Writes an empty list of this name to its file. A failed ASSERT_TRUE inside this void helper
    // only returns from the helper, and gtest then marks the test as failed.
    void WriteList(const QString& Name, bool Mix = false)
    {
        TFeedList list(Name);
        list.IsMixFeedList = Mix;
        ASSERT_TRUE(SaveFeedListToFile(list, TreeCmdListFile(Name)));
    }

    // The two list files are written before InitializeFeedListNodes, which is why the tests then
    // find Hay and Mix A as nodes. Stable Home holds horse Star and stable Yard holds horse Moon.
    void Build()
    {
        WriteList(QStringLiteral("Hay"));
        WriteList(QStringLiteral("Mix A"), true);
        Tree.InitializeFeedListNodes();
        Tree.AddStableToRunningLynvale(TreeCmdStable(QStringLiteral("Home"), {QStringLiteral("Star")}));
        Tree.AddStableToRunningLynvale(TreeCmdStable(QStringLiteral("Yard"), {QStringLiteral("Moon")}));
    }

    TTreeNode* ListNode(const QString& Name) { return Tree.FindFeedListTreeNode(Name); }
    TTreeNode* StableNode(const QString& Name) { return Tree.FindStableNode(Name); }
    TTreeNode* HorseNode(const QString& Stable, const QString& Horse)
    {
        return Tree.FindHorseNode(StableNode(Stable), Horse);
    }
    // Collects the captions of the top-level nodes in tree order, so tests can check where new
    // nodes were placed.
    QStringList RootTexts()
    {
        QStringList texts;
        for (int i = 0; i < Tree.Tree().RootCount(); ++i)
            texts << Tree.Tree().RootAt(i)->Text;
        return texts;
    }

    TTempDataRoot Root;
    TRecordingServerMirror Mirror;
    TRecordingNotifier Notifier;
    TRecordingFeedListWindows Windows;
    TMainTreeServices Tree;
};

TEST_F(TreeCommandsTest, PopupOffersTheEntriesOfEachNodeKind)
{
    Build();
    // A stable node's first child is the stable's own feed list, which offers fewer entries than a
    // user list.
    TTreeNode* stableList = StableNode(QStringLiteral("Home"))->Child(0);
    const struct {
        TTreeNode* Node;
        const char* Visible;
    } cases[] = {
        {Tree.Tree().RootAt(0), "Show"},                                      // guaranty list
        {Tree.FindMyFeedsFeedListNode(), "Show"},                             // the user's feeds
        {stableList, "Show Email Export"},                                    // a stable's list
        {ListNode(QStringLiteral("Hay")), "Show Delete Rename Email Copy Export"},
        {ListNode(QStringLiteral("Mix A")), "Show Delete Rename Email Copy Export"},
        {StableNode(QStringLiteral("Home")), "Show Delete Rename Email Export Import Reset"},
        {HorseNode(QStringLiteral("Home"), QStringLiteral("Star")), "Show Delete Rename Email Copy Export Move"},
    };
    // Each case checks the full set of visible entries, so an entry shown by mistake fails as
    // clearly as a missing one.
    for (const auto& c : cases) {
        ASSERT_NE(c.Node, nullptr);
        const std::optional<TTreePopupState> state = TreePopupState(c.Node);
        // TreePopupState returns an empty optional for a node without a menu. The node's text is
        // streamed so that a failure names the case.
        ASSERT_TRUE(state) << c.Node->Text.toStdString();
        EXPECT_EQ(TreeCmdVisible(*state), QString::fromLatin1(c.Visible)) << c.Node->Text.toStdString();
    }
    // A null node, such as a click beside all nodes, gives no menu at all.
    EXPECT_FALSE(TreePopupState(nullptr));

    // Each opening stands on its own: after the guaranty list a stable still offers rename.
    ASSERT_TRUE(TreePopupState(Tree.Tree().RootAt(0)));
    // The state is rebuilt on every call, so a node that hides Rename does not leave it hidden for
    // the next node.
    EXPECT_TRUE(TreePopupState(StableNode(QStringLiteral("Home")))->Rename.Visible);

    const TTreePopupState horse = *TreePopupState(HorseNode(QStringLiteral("Home"), QStringLiteral("Star")));
    // The horse captions put a space before the colon and the stable captions do not. The test
    // pins both forms exactly.
    EXPECT_EQ(horse.Show.Caption, QStringLiteral("Show : Star"));
    EXPECT_EQ(horse.Move.Caption, QStringLiteral("Move : Star"));
    // Image indices are compared as exact numbers, so a change to the image list shows up here.
    EXPECT_EQ(horse.Copy.Image, 26);
    const TTreePopupState stable = *TreePopupState(StableNode(QStringLiteral("Home")));
    EXPECT_EQ(stable.Show.Caption, QStringLiteral("Show: Home"));
    EXPECT_EQ(stable.Reset.Caption, QStringLiteral("Reset to normal: stable"));
    EXPECT_EQ(TreePopupState(ListNode(QStringLiteral("Hay")))->Copy.Image, 30);
}

TEST_F(TreeCommandsTest, DeletingFeedListsKeepsTheOnlyGuarantyListAndTakesFileNodeAndWindow)
{
    Build();
    // The only guaranty list: a warning, nothing goes.
    TFeedList* guaranty = Tree.GetGuarantyFeedList();
    // The guaranty list is refused before any question is asked: one message comes, the same list
    // stays, and Questions stays empty.
    EXPECT_FALSE(DeleteFeedListCommand(Tree, guaranty));
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages[0].startsWith(TranslateText(QStringLiteral("GuarantyFeedlistTxt"))));
    EXPECT_EQ(Tree.GetGuarantyFeedList(), guaranty);
    EXPECT_TRUE(Notifier.Questions.isEmpty());

    // Cancel keeps the list.
    TFeedList* hay = Tree.FindFeedListNode(QStringLiteral("Hay"));
    // Opens the list's info window, so the later delete can be checked against what it does to
    // that window.
    hay->ShowfrmFeedListInfo();
    // The scripted Cancel answers the delete confirmation, so the list and its node stay.
    Notifier.Answers = {TDialogAnswer::Cancel};
    EXPECT_FALSE(DeleteFeedListCommand(Tree, hay));
    EXPECT_NE(ListNode(QStringLiteral("Hay")), nullptr);

    // Yes: file, node and window go; the window is not asked.
    const QString file = TreeCmdListFile(QStringLiteral("Hay"));
    ASSERT_TRUE(QFile::exists(file));
    // This confirmation comes after the scripted Cancel was used up. The list is deleted this
    // time.
    EXPECT_TRUE(DeleteFeedListCommand(Tree, hay));
    // The confirmation names the list in quotes, followed by a question mark.
    EXPECT_EQ(Notifier.Questions.last().Text.left(6), QStringLiteral("'Hay'?"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(ListNode(QStringLiteral("Hay")), nullptr);
    // Exactly one window was recorded, and it was told that its list is gone rather than asked
    // whether to close.
    ASSERT_EQ(Windows.Windows.size(), 1);
    EXPECT_TRUE(Windows.Windows[0].ToldListDestroyed);

    // A list whose file is already gone: the message, and the node still goes.
    const QString mixFile = TreeCmdListFile(QStringLiteral("Mix A"));
    // The file is removed behind the tree's back, so the delete finds no file.
    // DeleteFeedlistByNode is called directly, without a confirmation.
    ASSERT_TRUE(QFile::remove(mixFile));
    Notifier.Messages.clear();
    DeleteFeedlistByNode(Tree, Tree.FindFeedListNode(QStringLiteral("Mix A")));
    ASSERT_EQ(Notifier.Messages.size(), 1);
    // The message ends with the path of the missing file.
    EXPECT_TRUE(Notifier.Messages[0].endsWith(mixFile));
    EXPECT_EQ(ListNode(QStringLiteral("Mix A")), nullptr);
    // A stable's own list is never deleted.
    TFeedList& own = Tree.GetStable(QStringLiteral("Home"))->StableFeedList();
    // A stable's own list keeps its node even when it is passed directly to DeleteFeedlistByNode.
    DeleteFeedlistByNode(Tree, &own);
    EXPECT_NE(Tree.Tree().FeedListOwnerNode(&own), nullptr);
}

TEST_F(TreeCommandsTest, RenameAsksUntilTheNameIsFreeThenMovesTheFile)
{
    Build();
    WriteList(QStringLiteral("Oats"));
    // The file is written first and the list is then added as a global list, so both a node and a
    // file exist for the rename to move.
    Tree.AddGlobalFeedlist(std::make_unique<TFeedList>(QStringLiteral("Oats")));
    TFeedList* oats = Tree.FindFeedListNode(QStringLiteral("Oats"));
    oats->ShowfrmFeedListInfo();
    // The recorder is created before the rename so that it sees every change notification the
    // rename sends.
    TRecordingRegisterChanges changes;

    {
        // Cancel and the unchanged name both end without change.
        TScriptedTextInput cancel({std::nullopt});
        EXPECT_FALSE(RenameFeedListCommand(Tree, oats));
        TScriptedTextInput same({QStringLiteral("Oats")});
        EXPECT_FALSE(RenameFeedListCommand(Tree, oats));
        EXPECT_EQ(oats->FeedListName, QStringLiteral("Oats"));
    }

    // Four answers in a row: an empty name, a name with a slash, "HAY", which clashes with Hay
    // although the case differs, and a padded name. Each refused answer brings the question back,
    // and the last one is trimmed to "Barley".
    TScriptedTextInput input({QString(), QStringLiteral("a/b"), QStringLiteral("HAY"), QStringLiteral("  Barley ")});
    EXPECT_TRUE(RenameFeedListCommand(Tree, oats));
    // One question per answer. The first one offers the current name as its default.
    EXPECT_EQ(input.Questions.size(), 4);
    EXPECT_EQ(input.Questions[0].Caption, QStringLiteral("Rename Oats"));
    EXPECT_EQ(input.Questions[0].Default, QStringLiteral("Oats"));
    EXPECT_TRUE(Notifier.Messages.contains(QStringLiteral("HAY: Name exists")));
    EXPECT_EQ(oats->FeedListName, QStringLiteral("Barley"));
    EXPECT_EQ(Tree.Tree().FeedListOwnerNode(oats)->Text, QStringLiteral("Barley"));
    EXPECT_TRUE(QFile::exists(TreeCmdListFile(QStringLiteral("Barley"))));
    EXPECT_FALSE(QFile::exists(TreeCmdListFile(QStringLiteral("Oats"))));
    // The node and the list's windows follow the rename through the notifier, once.
    EXPECT_EQ(changes.Of(QStringLiteral("FeedList")), QStringList{QStringLiteral("FeedList Barley")});

    // Lists of the system and of a stable are never renamed.
    Notifier.Messages.clear();
    // The guaranty list and a stable's own list are each refused with one message, without asking
    // for a name.
    EXPECT_FALSE(RenameFeedListCommand(Tree, Tree.GetGuarantyFeedList()));
    EXPECT_FALSE(RenameFeedListCommand(Tree, &Tree.GetStable(QStringLiteral("Home"))->StableFeedList()));
    EXPECT_EQ(Notifier.Messages.size(), 2);
}

TEST_F(TreeCommandsTest, ARenameWhoseSaveFailsKeepsTheListItsNameAndItsFile)
{
    Build();
    WriteList(QStringLiteral("Oats"));
    Tree.AddGlobalFeedlist(std::make_unique<TFeedList>(QStringLiteral("Oats")));
    TFeedList* oats = Tree.FindFeedListNode(QStringLiteral("Oats"));
    oats->ShowfrmFeedListInfo();

    // A name longer than a file name may be: the new file cannot be written.
    TRecordingRegisterChanges changes;
    // 300 characters exceed the 255-character file name limit of the usual file systems. Saving
    // under the new name therefore fails.
    TScriptedTextInput input({QString(300, u'x')});
    EXPECT_FALSE(RenameFeedListCommand(Tree, oats));
    EXPECT_EQ(oats->FeedListName, QStringLiteral("Oats"));
    EXPECT_EQ(Tree.Tree().FeedListOwnerNode(oats)->Text, QStringLiteral("Oats"));
    EXPECT_TRUE(QFile::exists(TreeCmdListFile(QStringLiteral("Oats"))));
    // After a failed save, no change is sent and the name, node text and old file stay as they
    // were.
    EXPECT_TRUE(changes.Of(QStringLiteral("FeedList")).isEmpty());
    ASSERT_FALSE(Notifier.Messages.isEmpty());
    EXPECT_TRUE(Notifier.Messages.last().contains(TranslateText(QStringLiteral("CouldNotSaveTxt"))));
}

// A rename while the list's open window holds a change it has not stored: the list's new
// file holds the list as last stored, and the window still asks about the change.
TEST_F(TreeCommandsTest, ARenameLeavesWhatAnOpenWindowHasNotStoredOutOfTheFile)
{
    Build();
    auto owned = std::make_unique<TFeedList>(QStringLiteral("Oats"));
    // Feed 301 is stored with a price of 9.8 before the list is added, so that value is the list
    // as last stored.
    owned->Add(301, std::make_unique<TFeedInfo>(0.0, 9.8));
    ASSERT_TRUE(SaveFeedListToFile(*owned, FeedListFileName(*owned)));
    TFeedList* oats = Tree.AddGlobalFeedlist(std::move(owned));
    ASSERT_NE(oats, nullptr);
    oats->ShowfrmFeedListInfo();
    // The price change is made only in memory after the window opens, so the list's checksum no
    // longer matches its start checksum.
    oats->SetPrice(301, 10.0);

    TScriptedTextInput input({QStringLiteral("Barley")});
    ASSERT_TRUE(RenameFeedListCommand(Tree, oats));
    TFeedList stored;
    LoadFeedListFromFile(stored, TreeCmdListFile(QStringLiteral("Barley")));
    EXPECT_EQ(stored.FeedListName, QStringLiteral("Barley"));
    // The renamed file still holds 9.8, while the list in memory keeps 10.0.
    EXPECT_DOUBLE_EQ(stored.GetPrice(301), 9.8);
    EXPECT_FALSE(QFile::exists(TreeCmdListFile(QStringLiteral("Oats"))));
    EXPECT_EQ(oats->FeedListName, QStringLiteral("Barley"));
    EXPECT_DOUBLE_EQ(oats->GetPrice(301), 10.0);
    // The checksums still differ, so the open window still sees an unstored change to ask about.
    EXPECT_NE(oats->CheckSumNow(), oats->StartChecksum);
}

TEST_F(TreeCommandsTest, NewFeedListsAreNumberedSavedPlacedAfterTheListsAndOpened)
{
    Build();
    // One answer per call, in order. "hay" is accepted because Hay differs in case. "../x" is an
    // attempt to leave the folder. Three blanks trim to nothing, and "Hay" is an exact clash.
    TScriptedTextInput input({QStringLiteral("Feed list1"), QStringLiteral("Feed list2"), QStringLiteral("hay"),
                              QStringLiteral("../x"), QStringLiteral("   "), QStringLiteral("Hay")});
    // The default name counts up from 1. The second call offers "Feed list2".
    TFeedList* first = NewFeedListCommand(Tree, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(input.Questions[0].Caption, QStringLiteral("New Feed list"));
    EXPECT_EQ(input.Questions[0].Prompt, QStringLiteral("Name:"));
    EXPECT_EQ(input.Questions[0].Default, QStringLiteral("Feed list1"));
    ASSERT_NE(NewFeedListCommand(Tree, false), nullptr);
    EXPECT_EQ(input.Questions[1].Default, QStringLiteral("Feed list2"));
    // Only an exact name counts as taken.
    ASSERT_NE(NewFeedListCommand(Tree, false), nullptr);
    TFeedList* outside = NewFeedListCommand(Tree, false);
    ASSERT_NE(outside, nullptr);
    const QString outsideFile = FeedListFileName(*outside);
    // Appending "a" to the feeds folder names a file inside it, so absolutePath gives the folder
    // itself whether or not FeedsFolder ends with a separator. The "../x" list must be saved
    // there.
    EXPECT_EQ(QFileInfo(outsideFile).absolutePath(), QFileInfo(TPreferences::FeedsFolder() + QStringLiteral("a")).absolutePath());
    EXPECT_TRUE(QFile::exists(outsideFile));

    EXPECT_EQ(NewFeedListCommand(Tree, false), nullptr); // blanks only
    EXPECT_EQ(NewFeedListCommand(Tree, false), nullptr); // "Hay" exists
    // The two refused names give exactly these two messages, blanks first.
    EXPECT_EQ(Notifier.Messages, QStringList({QStringLiteral("Name missing"), QStringLiteral("Feed list Hay Exists")}));

    const QStringList roots = RootTexts();
    // The two roots ahead of the user lists are skipped. New lists follow the existing lists in
    // creation order and come before the stables.
    EXPECT_EQ(roots.mid(2), QStringList({QStringLiteral("Hay"), QStringLiteral("Mix A"), QStringLiteral("Feed list1"),
                                         QStringLiteral("Feed list2"), QStringLiteral("hay"), QStringLiteral("../x"),
                                         QStringLiteral("Home"), QStringLiteral("Yard")}));
    EXPECT_TRUE(QFile::exists(TreeCmdListFile(QStringLiteral("Feed list1"))));
    // The last list created is left selected.
    EXPECT_EQ(Tree.Tree().Selected(), Tree.Tree().FeedListOwnerNode(outside));
    // Each of the four created lists opened its info window once.
    EXPECT_EQ(Windows.Calls.count(QStringLiteral("ShowFeedListInfo")), 4);

    // A feed mix opens its calculator.
    TScriptedTextInput mix({QStringLiteral("Evening")});
    // Passing true makes a feed mix. The question caption changes, and the calculator opens
    // instead of the info window.
    TFeedList* evening = NewFeedListCommand(Tree, true);
    ASSERT_NE(evening, nullptr);
    EXPECT_TRUE(evening->IsMixFeedList);
    EXPECT_EQ(mix.Questions[0].Caption, QStringLiteral("New Feed mix"));
    EXPECT_EQ(Windows.Calls.last(), QStringLiteral("ShowFeedCalculator"));
}

TEST_F(TreeCommandsTest, CopiedListGetsTheFirstFreeNameAndItsFile)
{
    Build();
    // The first free suffix is -Copy1. The copy gets both its own file and its own node.
    TFeedList* copy = CopyFeedListCommand(Tree, *Tree.FindFeedListNode(QStringLiteral("Hay")));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->FeedListName, QStringLiteral("Hay-Copy1"));
    EXPECT_TRUE(QFile::exists(TreeCmdListFile(QStringLiteral("Hay-Copy1"))));
    EXPECT_NE(Tree.Tree().FeedListOwnerNode(copy), nullptr);
}

TEST_F(TreeCommandsTest, NewFeedOpensTheSelectedListOnItsPageAndOwnFeedsOnTheirs)
{
    Build();
    // With no selection, the command only asks for a list to be selected and opens no window.
    NewFeedCommand(Tree); // nothing selected
    EXPECT_EQ(Notifier.Messages, QStringList({QStringLiteral("Select feed list")}));
    EXPECT_TRUE(Windows.Windows.isEmpty());

    // A stable: its own list's window on the new-feed page.
    TStable* home = Tree.GetStable(QStringLiteral("Home"));
    // Selecting a stable opens the window of the stable's own list on page 3.
    Tree.Tree().SetSelected(StableNode(QStringLiteral("Home")));
    NewFeedCommand(Tree);
    ASSERT_EQ(Windows.Windows.size(), 1);
    EXPECT_EQ(Windows.Windows[0].List, &home->StableFeedList());
    EXPECT_EQ(Windows.Windows[0].ActivePage, 3);

    // A feed mix: its calculator, no page.
    Tree.Tree().SetSelected(ListNode(QStringLiteral("Mix A")));
    // For a feed mix the calculator opens instead of the list window.
    NewFeedCommand(Tree);
    EXPECT_EQ(Windows.Calls.last(), QStringLiteral("ShowFeedCalculator"));

    // The user's own feeds list opens on page 7.
    UserDefinedFeedsCommand(Tree);
    EXPECT_EQ(Windows.Windows.last().List, Tree.GetMyFeedsFeedlist());
    EXPECT_EQ(Windows.Windows.last().ActivePage, 7);
}

TEST_F(TreeCommandsTest, DeletingAHorseBesideAnArchivedNamesakeTakesThatVeryHorse)
{
    Build();
    TStable* home = Tree.GetStable(QStringLiteral("Home"));
    // An archived "Star" under a smaller key than the active one.
    THorse* active = home->GetHorse(QStringLiteral("Star"));
    // The active Star is taken out and put back after the archived one. The archived horse
    // therefore holds the first key.
    std::unique_ptr<THorse> keep = home->HorseCollection().ExtractHorse(home->HorseCollection().Keys().first());
    auto archived = std::make_unique<THorse>(QStringLiteral("Star"));
    archived->SetArchived(true);
    THorse* archivedPtr = archived.get();
    home->AddHorse(std::move(archived));
    home->AddHorse(std::move(keep));
    ASSERT_EQ(home->HorseCollection().TotalCount(), 2);

    TTreeNode* stableNode = StableNode(QStringLiteral("Home"));
    const int children = stableNode->ChildCount();
    // The horse is passed by reference, so the command must remove this object and not the first
    // horse named Star.
    DeleteHorseCommand(Tree, *active);
    EXPECT_EQ(stableNode->ChildCount(), children - 1);
    ASSERT_EQ(home->HorseCollection().TotalCount(), 1);
    // The one horse left under the first key is the archived one. A lookup by name would have
    // found two candidates.
    EXPECT_EQ(home->HorseCollection().GetHorse(home->HorseCollection().Keys().first()), archivedPtr);
    // One confirmation is asked, and it starts with the horse's name.
    EXPECT_EQ(Notifier.Questions.size(), 1);
    EXPECT_TRUE(Notifier.Questions[0].Text.startsWith(QStringLiteral("Star")));
}

TEST_F(TreeCommandsTest, NewHorseGoesIntoTheSelectedStableOrAsksForOne)
{
    Build();
    TRecordingNewHorseDialog dialog;
    // With no selection there is no stable to put the horse into, and no horse is made.
    EXPECT_EQ(NewHorseCommand(Tree), nullptr); // nothing selected
    // Selecting a stable's list child counts as selecting that stable.
    TTreeNode* yardList = StableNode(QStringLiteral("Yard"))->Child(0);
    Tree.Tree().SetSelected(yardList);
    THorse* horse = NewHorseCommand(Tree);
    ASSERT_NE(horse, nullptr);
    TStable* yard = Tree.GetStable(QStringLiteral("Yard"));
    EXPECT_EQ(horse->OwnerStablePtr, yard);
    TTreeNode* node = Tree.Tree().HorseOwnerNode(horse);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Parent(), StableNode(QStringLiteral("Yard")));
    EXPECT_EQ(node->ImageIndex, 26);

    // The stable window's new horse goes into its own stable, whatever the tree selects.
    TStable* home = Tree.GetStable(QStringLiteral("Home"));
    // An explicit stable argument wins over the tree's selection, which is still Yard's list.
    THorse* homeHorse = NewHorseCommand(Tree, home);
    ASSERT_NE(homeHorse, nullptr);
    EXPECT_EQ(homeHorse->OwnerStablePtr, home);
    EXPECT_EQ(Tree.Tree().HorseOwnerNode(homeHorse)->Parent(), StableNode(QStringLiteral("Home")));

    // A cancelled dialog makes no horse and leaves the stable's count unchanged.
    dialog.Accept = false;
    const int count = yard->HorseCollection().TotalCount();
    EXPECT_EQ(NewHorseCommand(Tree), nullptr);
    EXPECT_EQ(yard->HorseCollection().TotalCount(), count);
}

TEST_F(TreeCommandsTest, DropsWithNowhereToGoOrRefusedByTheServerChangeNothing)
{
    Build();
    THorse* star = Tree.GetStable(QStringLiteral("Home"))->GetHorse(QStringLiteral("Star"));
    TTreeNode* home = StableNode(QStringLiteral("Home"));
    const struct {
        TTreeNode* Target;
        int Messages;
    } cases[] = {
        {home, 0},                                                       // its own stable
        {HorseNode(QStringLiteral("Yard"), QStringLiteral("Moon")), 0},  // a horse
        {ListNode(QStringLiteral("Hay")), 0},                            // a list
        {StableNode(QStringLiteral("Yard")), 1},                         // offline: the server's error
    };
    for (const auto& c : cases) {
        Notifier.Messages.clear();
        // Every drop fails and leaves the horse's owner and its node's parent in Home.
        EXPECT_FALSE(DropDragHorse(Tree, star, c.Target));
        EXPECT_EQ(Notifier.Messages.size(), c.Messages);
        // The node's Stable field is compared with the horse's owner stable.
        EXPECT_EQ(star->OwnerStablePtr, home->Stable);
        EXPECT_EQ(Tree.Tree().HorseOwnerNode(star)->Parent(), home);
    }
    // Messages is cleared on each pass, so this message comes from the last case, the drop on
    // Yard.
    EXPECT_TRUE(Notifier.Messages[0].startsWith(QStringLiteral("Server error\r\nCould not move the horse")));
}


TEST_F(TreeCommandsTest, MailCarriesTheFreshExportFileToTheOwnersContactOrThePlaceholder)
{
    Build();
    // The export folder must exist, because each mail attaches a freshly written export file.
    QDir().mkpath(TPreferences::ExportImportFolder());
    TRecordingDesktop desktop;
    SetEmailChannel(2);
    TStable* home = Tree.GetStable(QStringLiteral("Home"));
    THorse* star = home->GetHorse(QStringLiteral("Star"));
    star->HorseOwner = QStringLiteral("Ann Owner");
    // Registers a contact with an e-mail address under the horse owner's name, so the horse's mail
    // has a real recipient.
    Contacts().Add(QStringLiteral("Ann Owner"))->Email = QStringLiteral("ann@example.org");

    int saveAll = 0;
    const struct {
        TTreeNode* Node;
        QString To;
        QString Subject;
    } cases[] = {
        {HorseNode(QStringLiteral("Home"), QStringLiteral("Star")), QStringLiteral("ann@example.org"), QStringLiteral("Star")},
        {StableNode(QStringLiteral("Yard")), MailPlaceholderAddress(), QStringLiteral("Yard")},
        {ListNode(QStringLiteral("Hay")), MailPlaceholderAddress(), QStringLiteral("Hay")},
    };
    for (const auto& c : cases) {
        desktop.Opened.clear();
        // The callback counts how often the command saves everything before it exports.
        ASSERT_TRUE(EmailTreeObject(Tree, c.Node, [&] { ++saveAll; }));
        ASSERT_EQ(desktop.Opened.size(), 1);
        const TMailDraft draft = ReadMailDraft(desktop.Opened[0].toLocalFile());
        ASSERT_TRUE(draft.Read);
        EXPECT_EQ(draft.Headers.value(QStringLiteral("To")), c.To);
        EXPECT_EQ(draft.Headers.value(QStringLiteral("Subject")), c.Subject);
        ASSERT_EQ(draft.AttachmentNames.size(), 1);
        // Each draft carries exactly one attachment, the export file.
        EXPECT_TRUE(draft.AttachmentNames[0].endsWith(QStringLiteral("ExportImport.xml")));
    }
    // Every mail saved everything once, so three mails give three calls.
    EXPECT_EQ(saveAll, 3);
    EXPECT_EQ(Tree.Tree().Selected(), nullptr);
    // Contacts are global, so the test clears them before the next test runs.
    ResetContacts();
}

// Drops against the stand-in server: the tree follows only a 204.
class TreeDropStandInTest : public TStandInServerTest {
protected:
    // The base SetUp runs first, so the test server is up before the stables are registered
    // against it.
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        UseEnglishTexts();
        SetStartCountry(1);
        UserAccount().UserID = 1001;
        GFeedCollection() = std::make_shared<TFeedCollection>();
        QDir().mkpath(TPreferences::FeedsFolder());
        QDir().mkpath(TPreferences::UserDataFolder());
        // The server is set online before registration, so the stables and their horses receive
        // server IDs.
        SetServerOnline(true);
        Tree.InitializeFeedListNodes();
        // Drop home and Drop yard each hold a horse named Star, to force a name clash. Drop model
        // holds Comet and is built as a model stable.
        for (auto [name, horses, model] : {std::tuple{QStringLiteral("Drop home"), QStringList{QStringLiteral("Star")}, false},
                                           std::tuple{QStringLiteral("Drop yard"), QStringList{QStringLiteral("Star")}, false},
                                           std::tuple{QStringLiteral("Drop model"), QStringList{QStringLiteral("Comet")}, true}}) {
            // The stand-in lives for the suite: each test's stables get names of their own.
            TStable* stable = TreeCmdStable(name + Suffix(), horses, model);
            Tree.AddStableToRunningLynvale(stable);
            // A failed registration stops the setup, since every test relies on the server IDs.
            ASSERT_TRUE(GStableCollection().RegisterStableAndHorses(*stable).Success);
        }
    }
    void TearDown() override
    {
        // The server is set offline before the register is cleared. The base TearDown runs last,
        // because it is what set the server up.
        SetServerOnline(false);
        ResetLnvClasses();
        ResetFeedCollections();
        TStandInServerTest::TearDown();
    }
    // A space plus the first 12 characters of the current test's name. For
    // ANameClashIsRenamedThenTheHorseMovesWithItsNode this gives " ANameClashIs", so the stable is
    // called "Drop home ANameClashIs".
    static QString Suffix()
    {
        return QStringLiteral(" ") + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()).left(12);
    }
    TStable* Stable(const QString& Name) { return Tree.GetStable(Name + Suffix()); }
    // Reads the stable back from the server, not from the tree, and returns the server IDs of its
    // horses. It returns an empty list when the fetch gives nothing.
    QList<int> ServerHorseIds(TStable* S)
    {
        QList<int> ids;
        if (std::unique_ptr<TStable> copy = GStableCollection().ServerGetStable(1001, S->ServerID()))
            copy->HorseCollection().ForEach([&](THorse& h) { ids << h.ServerID(); });
        return ids;
    }

    TTempDataRoot Root;
    TRecordingNotifier Notifier;
    TMainTreeServices Tree;
};

TEST_F(TreeDropStandInTest, ANameClashIsRenamedThenTheHorseMovesWithItsNode)
{
    TStable* home = Stable(QStringLiteral("Drop home"));
    TStable* yard = Stable(QStringLiteral("Drop yard"));
    THorse* star = home->GetHorse(QStringLiteral("Star"));
    // A positive server ID shows that the horse was registered in SetUp.
    ASSERT_GT(star->ServerID(), 0);
    const int serverID = star->ServerID();
    // Both stables feed at the same hours: the ration's meal split stays.
    auto info = std::make_unique<TFeedInfo>(2.0, 0.0);
    // Two meal shares on one feed give the ration meal information to carry across.
    info->Meals = QStringList({QStringLiteral("1"), QStringLiteral("1")});
    star->FeedList->Add(5, std::move(info));
    ASSERT_TRUE(star->FeedList->HasMealInformation());
    // Yard already holds a Star, so the dropped horse is renamed to "Star (2)" and the user is
    // told its new name.
    ASSERT_TRUE(DropDragHorse(Tree, star, Tree.Tree().StableOwnerNode(yard)));
    EXPECT_TRUE(star->FeedList->HasMealInformation());
    EXPECT_EQ(star->Name(), QStringLiteral("Star (2)"));
    EXPECT_TRUE(Notifier.Messages.contains(QStringLiteral("New name: Star (2)")));
    EXPECT_EQ(star->OwnerStablePtr, yard);
    // The server ID stays the same, so the horse was transferred and not created anew.
    EXPECT_EQ(star->ServerID(), serverID);
    EXPECT_EQ(Tree.Tree().HorseOwnerNode(star)->Parent(), Tree.Tree().StableOwnerNode(yard));
    EXPECT_EQ(Tree.Tree().HorseOwnerNode(star)->Text, QStringLiteral("Star (2)"));
    // Home is left empty, and Yard holds its own Star plus the moved one.
    EXPECT_EQ(home->HorseCollection().TotalCount(), 0);
    EXPECT_EQ(yard->HorseCollection().TotalCount(), 2);
    EXPECT_TRUE(ServerHorseIds(yard).contains(serverID));
    EXPECT_FALSE(ServerHorseIds(home).contains(serverID));
    // The log must show both the update request for the rename and the transfer request.
    EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("PUT /horse_api/horse/update/")));
    EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("/transfer_horse/")));
}

TEST_F(TreeDropStandInTest, AHorseOutOfAModelStableLeavesASameNamedCopyWithNewIds)
{
    TStable* model = Stable(QStringLiteral("Drop model"));
    TStable* yard = Stable(QStringLiteral("Drop yard"));
    THorse* comet = model->GetHorse(QStringLiteral("Comet"));
    const int serverID = comet->ServerID();
    // Other meal hours in the target: the meal split goes.
    yard->NumberOfMeals = 2;
    yard->MealHours = QStringList({QStringLiteral("25200"), QStringLiteral("61200")});
    auto info = std::make_unique<TFeedInfo>(2.0, 0.0);
    info->Meals = QStringList({QStringLiteral("1"), QStringLiteral("1")});
    comet->FeedList->Add(5, std::move(info));
    ASSERT_TRUE(comet->FeedList->HasMealInformation());
    ASSERT_TRUE(DropDragHorse(Tree, comet, Tree.Tree().StableOwnerNode(yard)));
    EXPECT_FALSE(comet->FeedList->HasMealInformation());
    EXPECT_EQ(comet->OwnerStablePtr, yard);
    EXPECT_EQ(comet->ServerID(), serverID);
    // The model stable still holds one Comet, but it is a new object with a new positive server
    // ID, created by a POST after the transfer.
    ASSERT_EQ(model->HorseCollection().TotalCount(), 1);
    THorse* copy = model->GetHorse(QStringLiteral("Comet"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, comet);
    EXPECT_GT(copy->ServerID(), 0);
    EXPECT_NE(copy->ServerID(), serverID);
    EXPECT_EQ(Tree.Tree().HorseOwnerNode(copy)->Parent(), Tree.Tree().StableOwnerNode(model));
    EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("/transfer_horse/")));
    EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("POST /horse_api/horse/create/")));
}

TEST_F(TreeDropStandInTest, ARefusedOrFailedTransferChangesNothingAndTellsTheCode)
{
    TStable* model = Stable(QStringLiteral("Drop model"));
    TStable* home = Stable(QStringLiteral("Drop home"));
    THorse* comet = model->GetHorse(QStringLiteral("Comet"));
    // The path's token changes with each request: the fault covers the stable calls (the
    // target's names, then the transfer).
    for (const char* fault : {"status=500", "status=403"}) {
        // Each pass adds one fault for the stable requests and clears it at the end, so the second
        // pass sees only its own status.
        ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/stable/:10:") + QString::fromLatin1(fault)));
        Notifier.Messages.clear();
        EXPECT_FALSE(DropDragHorse(Tree, comet, Tree.Tree().StableOwnerNode(home)));
        EXPECT_EQ(comet->OwnerStablePtr, model);
        EXPECT_EQ(model->HorseCollection().TotalCount(), 1);
        EXPECT_EQ(home->HorseCollection().TotalCount(), 1);
        EXPECT_EQ(Tree.Tree().HorseOwnerNode(comet)->Parent(), Tree.Tree().StableOwnerNode(model));
        ASSERT_FALSE(Notifier.Messages.isEmpty()) << fault;
        EXPECT_TRUE(Notifier.Messages.last().startsWith(QStringLiteral("Server error\r\nCould not move the horse")));
        // mid(7) strips "status=", which is 7 characters, leaving "500" or "403". The message must
        // contain that code.
        EXPECT_TRUE(Notifier.Messages.last().contains(QString::fromLatin1(fault).mid(7))) << Notifier.Messages.last().toStdString();
        ASSERT_TRUE(Server->ClearFaults());
    }
    // Offline nothing is sent.
    SetServerOnline(false);
    Notifier.Messages.clear();
    EXPECT_FALSE(DropDragHorse(Tree, comet, Tree.Tree().StableOwnerNode(home)));
    EXPECT_EQ(comet->OwnerStablePtr, model);
    EXPECT_EQ(Notifier.Messages.size(), 1);
}

TEST_F(TreeDropStandInTest, AHorseTheServerForgotIsRegisteredOnceAndFailedChecksKeepItsIds)
{
    TStable* home = Stable(QStringLiteral("Drop home"));
    THorse* star = home->GetHorse(QStringLiteral("Star"));
    const int known = star->ServerID();

    // A failed check is no proof: the IDs stay.
    for (const char* fault : {"status=500"}) {
        // The fault makes the horse check return 500. Such an answer does not show that the horse
        // is missing.
        ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/horse/:10:") + QString::fromLatin1(fault)));
        SetServerOnline(true);
        Tree.EnsureSelectedHorseIsOnServer(star);
        EXPECT_EQ(star->ServerID(), known) << fault;
        ASSERT_TRUE(Server->ClearFaults());
    }

    // Only a 404 makes it new, once.
    SetServerOnline(true);
    Notifier.Messages.clear();
    // An ID the server does not know, which makes the check answer 404.
    star->SetServerID(999999);
    Tree.EnsureSelectedHorseIsOnServer(star);
    // Exactly one message names the old ID, and the horse gets a new positive ID.
    EXPECT_EQ(Notifier.Messages.filter(QStringLiteral("999999")).size(), 1);
    EXPECT_GT(star->ServerID(), 0);
    EXPECT_NE(star->ServerID(), 999999);
    const int registered = star->ServerID();
    // A second check of the newly registered ID changes nothing and adds no message.
    Tree.EnsureSelectedHorseIsOnServer(star);
    EXPECT_EQ(star->ServerID(), registered);
    EXPECT_EQ(Notifier.Messages.filter(QStringLiteral("999999")).size(), 1);
}

} // namespace

TEST_F(TreeCommandsTest, ASecondOpenOfAMixBringsItsOneCalculatorForward)
{
    Build();
    // The first call opens the mix's calculator, and the second one must reuse it.
    Tree.Tree().SetSelected(ListNode(QStringLiteral("Mix A")));
    NewFeedCommand(Tree);
    TFeedList* mix = Tree.FindFeedListNode(QStringLiteral("Mix A"));
    ASSERT_NE(mix, nullptr);
    // Unsaved changes of the open calculator stay unsaved.
    mix->StartChecksum = 7;
    const int entries = mix->Count();
    NewFeedCommand(Tree);
    // Only one calculator window was ever created. The second call brought that window forward.
    EXPECT_EQ(Windows.Created(TRecordingFeedListWindows::CalculatorWindow), 1);
    EXPECT_EQ(Windows.Calls.last(), QStringLiteral("BringFeedCalculatorForward"));
    // The marked checksum and the entry count are unchanged, so the second open neither reloaded
    // nor saved the list.
    EXPECT_EQ(mix->StartChecksum, 7);
    EXPECT_EQ(mix->Count(), entries);
}
