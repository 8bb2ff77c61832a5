// The main window's object tree without windows: its layout and pictures, the feed-list
// files, placing stables and lists, a new stable, removals, the queries, and the server
// checks before a window opens.
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingServerMirror.h"
#include "foundation/core/ShellServices.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/holder/uLNVClasses.h"
#include "register/horsepages/uHorseProperties.h"
#include "register/stablepages/uStableWindow.h"
#include "shell/commands/uTreeCommands.h"
#include "register/notify/uRegisterNotifier.h"
#include "shell/tree/uMainTree.h"
#include "foundation/server/uServerBase.h"
#include "register/reports/uStableReports.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "foundation/settings/UserAccount.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A stable of Type with active horses (and one archived horse, never shown).
TStable* MakeStable(const QString& Name, TStableType Type, const QStringList& Horses, bool Grazing = false)
{
    // Builds a stable of the given type with one active horse per name, plus one archived horse.
    // The stable is returned as a raw pointer; this helper keeps no reference to it, and the tests
    // hand it straight to AddStableToRunningLynvale.
    auto* stable = new TStable(Name);
    stable->SetStableType(Type);
    for (const QString& h : Horses) {
        auto horse = std::make_unique<THorse>(h);
        // The same grazing flag goes to every active horse. The expected layout shows a grazing
        // horse with picture 27, where a plain one has 26.
        horse->IsGrazing = Grazing;
        stable->AddHorse(std::move(horse));
    }
    // The archived horse is named after its stable, such as "Zed old", so it never clashes with
    // the active names. The layout test proves it gets no node.
    auto archived = std::make_unique<THorse>(Name + QStringLiteral(" old"));
    archived->SetArchived(true);
    stable->AddHorse(std::move(archived));
    return stable;
}

// Writes one feed-list file into the feeds folder, with every id carrying the same feed info. Ids
// need not exist in the feed collection; BuildRegister passes 99, which the tree drops when it
// loads the list.
void WriteList(const QString& File, const QString& Name, std::initializer_list<int> Ids, bool Mix = false)
{
    TFeedList list(Name);
    // The mix flag decides the list's picture in the tree: 34 for a mix list, 30 for a plain one.
    list.IsMixFeedList = Mix;
    for (int id : Ids)
        list.Add(id, std::make_unique<TFeedInfo>(1.0, 2.0));
    // The save must succeed, or the files the later builds read would not be there.
    ASSERT_TRUE(SaveFeedListToFile(list, TPreferences::FeedsFolder() + File));
}

// Gives each test a fresh temporary data root, a recording server mirror and a main tree. SetUp
// also fills a small feed collection whose sources decide which lists each feed lands in.
class ObjectTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Start country 1 is the country whose guaranty file name the layout test checks.
        SetStartCountry(1);
        UserAccount().UserID = 1001;
        // A new feed collection per test, so feed properties set by one test never reach the next.
        GFeedCollection() = std::make_shared<TFeedCollection>();
        // Ids 1 and 2 are guaranty feeds, 10 to 13 public and -5 the only owner-source feed. The
        // guaranty list therefore holds {1, 2}, the user list {-5}, and FeedUserDefinedCount
        // answers 1. Id 99 is deliberately absent.
        const std::pair<int, TFeedSource> feeds[] = {
            {1, guaranty}, {2, guaranty}, {10, publicsource}, {11, publicsource}, {12, publicsource},
            {13, publicsource}, {-5, ownersource}};
        for (const auto& [id, source] : feeds)
            GFeedCollection()->SetFeedProperties(
                id, std::make_shared<TFeedProperties>(id, 1, QStringLiteral("Feed %1").arg(id), hay, source, QDateTime()));
        // Both folders must exist first: WriteList saves into the feeds folder, and deleting a
        // horse writes UserData.xml into the user data folder.
        QDir().mkpath(TPreferences::FeedsFolder());
        QDir().mkpath(TPreferences::UserDataFolder());
    }
    void TearDown() override
    {
        // Resets the global classes and feed collections, so a test that replaces GLnvClasses, as
        // FeedListQueries does, leaves nothing behind.
        ResetLnvClasses();
        ResetFeedCollections();
    }

    // Two list files (given in reverse name order), the stables in a mixed order.
    void BuildRegister()
    {
        // "B.xml" holds the mix list "Mix A" and is written before "a.xml". Lists appear as "Hay
        // list" then "Mix A" whichever order the files were written in.
        WriteList(QStringLiteral("B.xml"), QStringLiteral("Mix A"), {10}, true);
        // Feed 99 is not in the collection, so the loaded "Hay list" keeps only {10}.
        WriteList(QStringLiteral("a.xml"), QStringLiteral("Hay list"), {10, 99});
        // The list nodes come first because stables are placed after the last top-level list.
        Tree.InitializeFeedListNodes();
        // The stables are added in the order Zed, Beta, Ærø, alpha, yet appear as alpha, Beta,
        // Zed, Ærø. The order ignores case and puts Æ after Z.
        Tree.AddStableToRunningLynvale(MakeStable(QStringLiteral("Zed"), stNormalStable, {QStringLiteral("Plain")}));
        Tree.AddStableToRunningLynvale(MakeStable(QStringLiteral("Beta"), stWebStable, {QStringLiteral("Wind")}));
        Tree.AddStableToRunningLynvale(
            MakeStable(QStringLiteral("Ærø"), stNormalStable, {QStringLiteral("Grazer")}, true));
        Tree.AddStableToRunningLynvale(
            MakeStable(QStringLiteral("alpha"), stModelStable, {QStringLiteral("Star"), QStringLiteral("Moon")}));
    }

    // "text (image)" of every node, children indented by two blanks.
    QStringList Layout() const
    {
        // One line per node in the order AllNodes gives. The expected layout indents the stables'
        // children and not the stables, so top-level nodes must have a parent that itself has
        // none.
        QStringList lines;
        // Tree() is reached through a non-const reference because Layout itself is const.
        for (TTreeNode* n : const_cast<TMainTreeServices&>(Tree).Tree().AllNodes())
            lines << (n->Parent() && n->Parent()->Parent() ? QStringLiteral("  ") : QString()) + n->Text +
                         QStringLiteral(" (%1)").arg(n->ImageIndex);
        return lines;
    }

    // Every node's object tells the register's notifier it changed: the tree reads each
    // one again for its name and picture.
    void TellEveryNodeChanged()
    {
        // All objects are gathered before any notification is sent, so no notification runs while
        // the node list is being walked.
        const QList<TTreeNode*> nodes = Tree.Tree().AllNodes();
        QList<TStable*> stables;
        QList<THorse*> horses;
        QList<TFeedList*> lists;
        for (TTreeNode* n : nodes) {
            // Each node is checked for a stable, then a horse, then a list, and counted once under
            // the first it has; nodes with none are skipped.
            if (n->Stable)
                stables << n->Stable;
            else if (n->Horse)
                horses << n->Horse;
            else if (n->FeedList)
                lists << n->FeedList;
        }
        // After removals this touches every object still hanging on a node. Under ASan, a node
        // left pointing at a freed object shows up here.
        for (TStable* stable : stables)
            RegisterNotifier().NotifyStableChanged(stable, TStableChange::Name);
        for (THorse* horse : horses)
            RegisterNotifier().NotifyHorseChanged(horse, THorseChange::Name);
        for (TFeedList* list : lists)
            RegisterNotifier().NotifyFeedListChanged(list);
    }

    // Members are built in declaration order: the temporary data root and mirror exist before the
    // tree, and are destroyed after it.
    TTempDataRoot Root;
    TRecordingServerMirror Mirror;
    TMainTreeServices Tree;
};

TEST_F(ObjectTreeTest, LayoutListsThenStablesFoldedAToZWithTheirListAndActiveHorses)
{
    BuildRegister();
    // The user list's title comes from the tree itself, so the test does not depend on its text.
    const QString my = TMainTreeServices::GetMyFeedsFeedlistName();
    // Horses in the order of the stable's active-horse list.
    const QStringList alphaHorses = Tree.GetStable(QStringLiteral("alpha"))->ActiveHorseList();
    ASSERT_EQ(alphaHorses.size(), 2);
    // The guaranty list comes first, then the user list, then the other lists by name, then the
    // stables. Each stable shows its own list node first, then its active horses; no "… old"
    // archived horse appears.
    EXPECT_EQ(Layout(), QStringList({
                            QStringLiteral("Guaranty Feeds (32)"), my + QStringLiteral(" (91)"),
                            QStringLiteral("Hay list (30)"), QStringLiteral("Mix A (34)"),
                            QStringLiteral("alpha (25)"), QStringLiteral("  FeedListTxt_alpha (33)"),
                            QStringLiteral("  %1 (28)").arg(alphaHorses[0]), QStringLiteral("  %1 (28)").arg(alphaHorses[1]),
                            QStringLiteral("Beta (95)"), QStringLiteral("  FeedListTxt_Beta (33)"),
                            QStringLiteral("  Wind (94)"),
                            QStringLiteral("Zed (24)"), QStringLiteral("  FeedListTxt_Zed (33)"),
                            QStringLiteral("  Plain (26)"),
                            QStringLiteral("Ærø (24)"), QStringLiteral("  FeedListTxt_Ærø (33)"),
                            QStringLiteral("  Grazer (27)"),
                        }));
    // The node's guaranty name is the start-up table's; the file name the country table's.
    EXPECT_EQ(TMainTreeServices::GuarantyFeedListFileName(1), QStringLiteral("USA, Canada Guaranty Feeds.xml"));
    // Country 46 maps to a file name of its own, unlike country 1.
    EXPECT_EQ(TMainTreeServices::GuarantyFeedListFileName(46), QStringLiteral("Sverigelistan.xml"));

    // Lists: guaranty and user feeds represented, unknown IDs gone, stable lists expanded.
    EXPECT_EQ(Tree.GetGuarantyFeedList()->FeedIDs(), QList<int>({1, 2}));
    EXPECT_EQ(Tree.GlobalGuarantyFeedList(), Tree.GetGuarantyFeedList());
    EXPECT_EQ(Tree.GetMyFeedsFeedlist()->FeedIDs(), QList<int>({-5}));
    EXPECT_EQ(Tree.FindFeedListNode(QStringLiteral("Hay list"))->FeedIDs(), QList<int>({10}));
    TStable* alpha = Tree.GetStable(QStringLiteral("alpha"));
    // A stable's own list points back to its stable and holds guaranty feed 1.
    EXPECT_EQ(alpha->StableFeedList().OwnerStable, alpha);
    EXPECT_TRUE(alpha->StableFeedList().HasFeedID(1));

    // Back references.
    TTreeNode* alphaNode = Tree.FindStableNode(QStringLiteral("alpha"));
    EXPECT_EQ(Tree.Tree().StableOwnerNode(alpha), alphaNode);
    THorse* star = alpha->GetHorse(QStringLiteral("Star"));
    EXPECT_EQ(Tree.Tree().HorseOwnerNode(star), Tree.FindHorseNode(alphaNode, QStringLiteral("Star")));
    // The stable's list node is its first child, as in the layout.
    EXPECT_EQ(alpha->StableFeedList().FeedListOwnerNode, alphaNode->Child(0));
    // A null stable node finds no horse instead of searching every stable.
    EXPECT_EQ(Tree.FindHorseNode(nullptr, QStringLiteral("Star")), nullptr);
    // Finding a stable node is case-sensitive: "ALPHA" misses "alpha".
    EXPECT_EQ(Tree.FindStableNode(QStringLiteral("ALPHA")), nullptr);

    // Roles of the model.
    const QModelIndex i = Tree.Tree().IndexOf(alphaNode);
    EXPECT_EQ(i.data().toString(), QStringLiteral("alpha"));
    EXPECT_EQ(i.data(TObjectTree::KindRole).toInt(), nkStable);
    EXPECT_EQ(i.data(TObjectTree::ObjectRole).value<quintptr>(), reinterpret_cast<quintptr>(alpha));
    EXPECT_EQ(i.data(TObjectTree::ImageIndexRole).toInt(), 25);
    // Three rows: the stable's list and its two active horses, without the archived one.
    EXPECT_EQ(Tree.Tree().rowCount(i), 3);

    // A horse without stable has picture 26.
    TTreeNode loose;
    THorse horse(QStringLiteral("Loose"));
    loose.Horse = &horse;
    EXPECT_EQ(TObjectTree::NodeImageIndex(loose), 26);
}

TEST_F(ObjectTreeTest, FeedListFilesByTheirFirstTwoLinesAndDamagedOnesSetAside)
{
    // Each case pairs a file's bytes with whether IsFeedListFile should accept it.
    struct TCase {
        const char* File;
        QByteArray Content;
        bool IsList;
    };
    // Only the first two lines are examined. The root tag alone, or after the declaration, is
    // accepted; after a comment line it is not. A one-line file of another kind and an empty file
    // are rejected.
    const TCase cases[] = {
        {"line1.xml", "<FeedList>\n", true},
        {"line2.xml", "<?xml version=\"1.0\"?>\n<FeedList>\n", true},
        {"line3.xml", "<?xml version=\"1.0\"?>\n<!-- -->\n<FeedList>\n", false},
        {"oneline.xml", "<?xml version=\"1.0\"?><Other/>", false},
        {"empty.xml", "", false},
    };
    for (const TCase& c : cases) {
        WriteFileBytes(TPreferences::FeedsFolder() + QString::fromLatin1(c.File), c.Content);
        // The file name is streamed into the failure message, so a failing case names itself.
        EXPECT_EQ(TMainTreeServices::IsFeedListFile(TPreferences::FeedsFolder() + QString::fromLatin1(c.File)),
                  c.IsList)
            << c.File;
    }
    // A file that does not exist is simply not a feed list.
    EXPECT_FALSE(TMainTreeServices::IsFeedListFile(TPreferences::FeedsFolder() + QStringLiteral("missing.xml")));

    // The build: a damaged list is told and renamed, and so is a file that holds no XML at
    // all (garbage, nothing, blanks) whatever its first lines; an XML file of another kind
    // stays untold. Lists named like the guaranty or the user list are not shown again,
    // the others load in name order.
    for (const TCase& c : cases)
        QFile::remove(TPreferences::FeedsFolder() + QString::fromLatin1(c.File));
    // 3000 bytes from a fixed formula, the same on every run, holding no XML.
    QByteArray garbage;
    for (int i = 0; i < 3000; ++i)
        garbage += char((i * 37 + 11) % 251);
    // C.xml starts like a feed list but breaks off; the other four hold no XML at all. Each must
    // be told about once and renamed.
    const struct {
        const char* File;
        QByteArray Content;
    } damaged[] = {
        {"C.xml", "<FeedList><Broken>\n"},
        {"G.xml", garbage},
        {"H.xml", ""},
        {"J.xml", "\xEF\xBB\xBF \r\n\t"},
        {"K.xml", QByteArray("FeedList\n\x00\x01", 11)},
    };
    for (const auto& d : damaged)
        WriteFileBytes(TPreferences::FeedsFolder() + QString::fromLatin1(d.File), d.Content);
    // Well-formed XML of another kind is neither told nor renamed; the test checks below that it
    // stays.
    WriteFileBytes(TPreferences::FeedsFolder() + QStringLiteral("I.xml"), "<?xml version=\"1.0\"?>\r\n<FeedCollection/>\r\n");
    // These two files carry the guaranty and user list names, so the build must not show those
    // lists a second time.
    WriteList(QStringLiteral("d.xml"), QStringLiteral("Guaranty Feeds"), {10});
    WriteList(QStringLiteral("e.xml"), TMainTreeServices::GetMyFeedsFeedlistName(), {10});
    // "b.xml" sorts before "F.xml" only when case is ignored, and its list "First" sorts before
    // "Last".
    WriteList(QStringLiteral("F.xml"), QStringLiteral("Last"), {10});
    WriteList(QStringLiteral("b.xml"), QStringLiteral("First"), {10});
    // The notifier is created before the build so it records what the build tells.
    TRecordingNotifier notifier;
    Tree.InitializeFeedListNodes();
    // Exactly one message per damaged file; on failure all messages are printed.
    ASSERT_EQ(notifier.Messages.size(), int(std::size(damaged))) << notifier.Messages.join(u'\n').toStdString();
    for (const auto& d : damaged) {
        // Each damaged file lives on under its old path plus "_Error", with its bytes unchanged,
        // and the original path is gone.
        const QString kept = TPreferences::FeedsFolder() + QString::fromLatin1(d.File) + QStringLiteral("_Error");
        EXPECT_EQ(notifier.Messages.filter(kept).size(), 1) << d.File;
        EXPECT_EQ(ReadFileBytes(kept), d.Content) << d.File;
        EXPECT_FALSE(QFile::exists(TPreferences::FeedsFolder() + QString::fromLatin1(d.File))) << d.File;
    }
    EXPECT_TRUE(QFile::exists(TPreferences::FeedsFolder() + QStringLiteral("I.xml")));
    // Told once: the next build finds nothing to tell.
    notifier.Messages.clear();
    // The "_Error" copies are not picked up again, so a rebuild tells nothing.
    Tree.InitializeFeedListNodes();
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join(u'\n').toStdString();
    QStringList names;
    Tree.GetAllFeedListNames(names);
    EXPECT_EQ(names, QStringList({QStringLiteral("Guaranty Feeds"), TMainTreeServices::GetMyFeedsFeedlistName(),
                                  QStringLiteral("First"), QStringLiteral("Last")}));
}

TEST_F(ObjectTreeTest, PlacingStablesAndTopLevelLists)
{
    // Makes a free-standing list, optionally flagged as the user list, for placement checks.
    auto list = [](const QString& Name, bool User = false) {
        auto l = std::make_unique<TFeedList>(Name);
        l->IsUserFeedList = User;
        return l;
    };
    // Reads the top-level labels in order.
    auto roots = [this] {
        QStringList r;
        for (int i = 0; i < Tree.Tree().RootCount(); ++i)
            r << Tree.Tree().RootAt(i)->Text;
        return r;
    };
    // The user list: first in an empty tree, after one node, second of more.
    Tree.AddGlobalFeedlist(list(QStringLiteral("U1"), true));
    EXPECT_EQ(roots(), QStringList({QStringLiteral("U1")}));
    Tree.Tree().Clear();
    // With exactly one node present, the user list goes after it.
    Tree.AddGlobalFeedlist(list(QStringLiteral("A")));
    Tree.AddGlobalFeedlist(list(QStringLiteral("U2"), true));
    EXPECT_EQ(roots(), QStringList({QStringLiteral("A"), QStringLiteral("U2")}));
    // "B" goes to the end, after "U2". "U3" then takes the second place: A, U3, U2, B.
    Tree.AddGlobalFeedlist(list(QStringLiteral("B")));
    Tree.AddGlobalFeedlist(list(QStringLiteral("U3"), true));
    EXPECT_EQ(roots(), QStringList({QStringLiteral("A"), QStringLiteral("U3"), QStringLiteral("U2"), QStringLiteral("B")}));

    // The first stable after the lists; then a new list after the last list.
    Tree.Tree().Clear();
    Tree.InitializeFeedListNodes();
    Tree.AddStableToRunningLynvale(MakeStable(QStringLiteral("Yard"), stNormalStable, {QStringLiteral("H")}));
    EXPECT_EQ(roots().last(), QStringLiteral("Yard"));
    EXPECT_EQ(Tree.FindFirstStableNode(), Tree.FindStableNode(QStringLiteral("Yard")));
    // A plain list goes after the last list and before the first stable, so "New list" lands at
    // index 2 with the plain-list picture 30.
    TFeedList* added = Tree.AddGlobalFeedlist(list(QStringLiteral("New list")));
    EXPECT_EQ(roots(), QStringList({QStringLiteral("Guaranty Feeds"), TMainTreeServices::GetMyFeedsFeedlistName(),
                                    QStringLiteral("New list"), QStringLiteral("Yard")}));
    EXPECT_EQ(Tree.Tree().RootAt(2)->ImageIndex, 30);
    EXPECT_EQ(added->FeedListOwnerNode, Tree.Tree().RootAt(2));
    // The answer is the stable a new name would precede, or null when it would go last. "yb" sorts
    // after "Yard", so null; "YA" sorts before it when case is ignored, so Yard.
    EXPECT_EQ(Tree.InsertStableNodeBefore(QStringLiteral("yb")), nullptr);
    EXPECT_EQ(Tree.InsertStableNodeBefore(QStringLiteral("YA")), Tree.FindStableNode(QStringLiteral("Yard")));

    // Removing a top-level list frees it (ASan) and clears its index entry.
    const int indexed = Tree.Tree().IndexedCount();
    Tree.DeleteFeedListNode(added);
    EXPECT_EQ(Tree.Tree().IndexedCount(), indexed - 1);
    EXPECT_EQ(Tree.FindFeedListNode(QStringLiteral("New list")), nullptr);
}

TEST_F(ObjectTreeTest, NewStableTakesAFreeNameItsSortedPlaceAndIsCreatedOnce)
{
    TRecordingNotifier notifier;
    Tree.InitializeFeedListNodes();
    // "MyStableTxt" exists locally and "MyStableTxt (2)" on the server, so the new stable has to
    // take "MyStableTxt (3)".
    Tree.AddStableToRunningLynvale(MakeStable(QStringLiteral("MyStableTxt"), stNormalStable, {}));
    Tree.AddStableToRunningLynvale(MakeStable(QStringLiteral("Zoo"), stNormalStable, {}));
    Mirror.ServerStableNames = {QStringLiteral("MyStableTxt (2)")};
    // False asks for a normal stable; the call below with true asks for a model stable.
    Tree.MakeNewStable(false);

    TTreeNode* node = Tree.FindStableNode(QStringLiteral("MyStableTxt (3)"));
    ASSERT_NE(node, nullptr);
    // Roots are guaranty list 0, user list 1, "MyStableTxt" 2, the new stable 3 and "Zoo" 4.
    EXPECT_EQ(Tree.Tree().RootAt(3), node); // between "MyStableTxt" and "Zoo"
    EXPECT_EQ(Tree.Tree().Selected(), node);
    EXPECT_EQ(node->Child(0)->FeedList, &node->Stable->StableFeedList());
    EXPECT_EQ(node->ImageIndex, 24);
    // The trailing blank keeps other call names that begin the same way out of the count.
    EXPECT_EQ(Mirror.Count(QStringLiteral("ServerCreateStable ")), 1);
    // The server create gave the stable a positive server ID.
    EXPECT_GT(node->Stable->ServerID(), 0);
    ASSERT_EQ(notifier.Messages.size(), 1);
    // The one message names the new stable in quotes.
    EXPECT_TRUE(notifier.Messages[0].contains(QStringLiteral("\"MyStableTxt (3)\"")));
    EXPECT_TRUE(GStableCollection().HasStable(QStringLiteral("MyStableTxt (3)")));

    // Offline: a model stable, nothing sent, nothing said.
    SetServerOnline(false);
    // While offline a model stable is still made and gets picture 25. The server count and the
    // message count stay as they were.
    Tree.MakeNewStable(true);
    TStable* model = Tree.GetStable(QStringLiteral("ModelStableTxt"));
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->IsModelHorseStable);
    EXPECT_EQ(Tree.Tree().StableOwnerNode(model)->ImageIndex, 25);
    EXPECT_EQ(Mirror.Count(QStringLiteral("ServerCreateStable ")), 1);
    EXPECT_EQ(notifier.Messages.size(), 1);
}

TEST_F(ObjectTreeTest, RemovalsLeaveNoNodeOrIndexEntryBehind)
{
    BuildRegister();
    TStable* beta = Tree.GetStable(QStringLiteral("Beta"));
    THorse* wind = beta->GetHorse(QStringLiteral("Wind"));
    // Wind's server ID 77 must no longer be found once Beta is gone.
    wind->SetServerID(77);
    TStable* alpha = Tree.GetStable(QStringLiteral("alpha"));
    THorse* star = alpha->GetHorse(QStringLiteral("Star"));
    // Baseline for counting the index entries each removal takes away.
    const int indexed = Tree.Tree().IndexedCount();

    // The deleted horse's reports go; those of a namesake in another stable stay.
    THorse namesake(QStringLiteral("Star"));
    namesake.OwnerStablePtr = beta;
    const QString starReport = PathHorseInfoFileName(*star, 1);
    const QString namesakeReport = PathHorseInfoFileName(namesake, 1);
    // Empty report files are created for both horses.
    for (const QString& report : {starReport, namesakeReport}) {
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << report.toStdString();
    }

    // The node about to go is selected, so the deletion has to clear the selection instead of
    // leaving it on a removed node.
    Tree.Tree().SetSelected(Tree.Tree().HorseOwnerNode(star));
    // Star has no server ID, so no server delete is sent. The user data file is written all the
    // same.
    Tree.DeleteHorseByNode(star, alpha);
    EXPECT_FALSE(QFile::exists(starReport));
    EXPECT_TRUE(QFile::exists(namesakeReport));
    EXPECT_EQ(Tree.Tree().IndexedCount(), indexed - 1);
    EXPECT_EQ(Tree.Tree().Selected(), nullptr);
    EXPECT_FALSE(alpha->HasHorse(QStringLiteral("Star")));
    EXPECT_EQ(Mirror.Count(QStringLiteral("ServerDeleteHorse")), 0); // no server copy
    EXPECT_TRUE(QFile::exists(TPreferences::UserDataFolder() + QStringLiteral("UserData.xml")));

    Tree.Tree().SetSelected(Tree.Tree().HorseOwnerNode(wind));
    // Wind's node is selected when its whole stable goes, and the selection is cleared again.
    Tree.DeleteStableByNode(beta);
    EXPECT_EQ(Tree.Tree().IndexedCount(), indexed - 4); // Star; Beta, its list, Wind
    EXPECT_EQ(Tree.Tree().Selected(), nullptr);
    EXPECT_EQ(Tree.FindStableNode(QStringLiteral("Beta")), nullptr);
    EXPECT_FALSE(GStableCollection().HasStable(QStringLiteral("Beta")));

    // Nothing freed is touched afterwards (ASan).
    TellEveryNodeChanged();
    QStringList horses, lists;
    // Search entries read "horse  [stable]" with two blanks, in tree order; Star and Wind are
    // gone.
    Tree.GetHorseSearchListForAllStables(horses);
    Tree.GetAllFeedListNames(lists);
    EXPECT_EQ(horses, QStringList({QStringLiteral("Moon  [alpha]"), QStringLiteral("Plain  [Zed]"),
                                   QStringLiteral("Grazer  [Ærø]")}));
    EXPECT_FALSE(lists.contains(QStringLiteral("FeedListTxt_Beta")));
    // Three horses remain (Moon, Plain, Grazer) and three stables.
    EXPECT_EQ(Tree.HorseCount(), 3);
    EXPECT_EQ(Tree.StableCount(), 3);
    EXPECT_EQ(Tree.GetHorseByServerID(77), nullptr);

    // A horse or stable without node: nothing.
    THorse stray(QStringLiteral("Stray"));
    Tree.DeleteHorseByNode(&stray, alpha);
    Tree.DeleteHorseByNode(nullptr, alpha);
    Tree.DeleteStableByNode(nullptr);
    EXPECT_EQ(Tree.HorseCount(), 3);
}

TEST_F(ObjectTreeTest, ServerCopyOfADeletedStableAndHorseGoesToo)
{
    BuildRegister();
    TStable* zed = Tree.GetStable(QStringLiteral("Zed"));
    // Both objects carry server IDs, so each deletion also goes to the server: the horse first,
    // then the stable, in call order.
    zed->SetServerID(5);
    zed->GetHorse(QStringLiteral("Plain"))->SetServerID(6);
    Tree.DeleteHorseByNode(zed->GetHorse(QStringLiteral("Plain")), zed);
    Tree.DeleteStableByNode(zed);
    EXPECT_EQ(Mirror.Calls.filter(QStringLiteral("ServerDelete")),
              QStringList({QStringLiteral("ServerDeleteHorse Plain"), QStringLiteral("ServerDeleteStable Zed")}));
}

TEST_F(ObjectTreeTest, DeletedStableTakesItsReportFolderAndNothingElse)
{
    BuildRegister();
    TStable* zed = Tree.GetStable(QStringLiteral("Zed"));
    // Only the stable's own report folder may go. The similar folder "Zedd", a top-level report
    // and "Zed.html" in the user data folder must survive.
    const QString folder = ReportFolder(*zed);
    const QString reports = TPreferences::UserReportsFolder();
    const QStringList kept = {reports + QStringLiteral("Zedd/keep.html"), reports + QStringLiteral("top.html"),
                              TPreferences::UserDataFolder() + QStringLiteral("Zed.html")};
    // A file inside the stable's folder makes it non-empty when deleted.
    const QStringList made = QStringList(kept) << folder + QStringLiteral("31Horses_Zed.html");
    for (const QString& file : made) {
        // Each file's parent folder is created first.
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    }
    Tree.DeleteStableByNode(zed);
    EXPECT_FALSE(QDir(folder).exists());
    for (const QString& file : kept)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

TEST_F(ObjectTreeTest, FeedListQueries)
{
    BuildRegister();
    // A fresh class set supplies the user feed-list collection. The quick list lives only there,
    // not in the tree.
    GLnvClasses() = std::make_unique<TLnvClasses>();
    auto quick = std::make_shared<TFeedList>(QStringLiteral("Quick1"));
    quick->IsQuickFeedList = true;
    GLnvClasses()->UserFeedListCollection->AddFeedList(quick);
    Tree.AddGlobalFeedlist(std::make_unique<TFeedList>(QStringLiteral("Hay1")));
    Tree.AddGlobalFeedlist(std::make_unique<TFeedList>(QStringLiteral("MyFeedListTxt1")));

    // Quick lists are found only with the second argument true. The lower-case "hay list" finds
    // nothing.
    EXPECT_EQ(Tree.GetFeedList(QStringLiteral("Quick1")), nullptr);
    EXPECT_EQ(Tree.GetFeedList(QStringLiteral("Quick1"), true), quick.get());
    EXPECT_EQ(Tree.GetFeedList(QStringLiteral("hay list")), nullptr);
    EXPECT_EQ(Tree.GetFeedList(QStringLiteral("Hay list"), true), Tree.FindFeedListNode(QStringLiteral("Hay list")));

    // Trailing digits are dropped and the first free number appended. "Hay12" becomes "Hay" and,
    // with "Hay1" taken, "Hay2"; "hay" clashes with "Hay1" ignoring case, giving "hay2"; "Quick1"
    // is a quick list, so "Quick2"; "12" has no stem, giving "1".
    const std::pair<QString, QString> free[] = {
        {QStringLiteral("Hay12"), QStringLiteral("Hay2")},
        {QString(), QStringLiteral("MyFeedListTxt1")},
        {QStringLiteral("Mix 3"), QStringLiteral("Mix 1")},
        {QStringLiteral("Quick"), QStringLiteral("Quick2")},
        {QStringLiteral("hay"), QStringLiteral("hay2")},
        {QStringLiteral("12"), QStringLiteral("1")},
    };
    for (const auto& [proposal, expected] : free)
        EXPECT_EQ(Tree.GetFirstFreeFeedListName(proposal), expected) << proposal.toStdString();

    const QString my = TMainTreeServices::GetMyFeedsFeedlistName();
    QStringList global, backed, mixes, stables, all;
    Tree.GetGlobalFeedListNames(global);
    Tree.GetBackupedUserFeedListNames(backed);
    Tree.GetMixFeedListNames(mixes);
    Tree.GetStableFeedListNames(stables);
    Tree.GetAllFeedListNames(all, true);
    // The global names are the user list and the plain top-level lists; the guaranty list and the
    // mix list are left out.
    EXPECT_EQ(global, QStringList({my, QStringLiteral("Hay list"), QStringLiteral("Hay1"), QStringLiteral("MyFeedListTxt1")}));
    // The backed-up names are every top-level list except the guaranty and user lists, the mix
    // list included, in tree order.
    EXPECT_EQ(backed, QStringList({QStringLiteral("Hay list"), QStringLiteral("Mix A"), QStringLiteral("Hay1"),
                                   QStringLiteral("MyFeedListTxt1")}));
    EXPECT_EQ(mixes, QStringList({QStringLiteral("Mix A")}));
    EXPECT_EQ(stables.size(), 4);
    // Eleven names: six top-level lists, four stable lists, and the quick list last because of the
    // true argument.
    EXPECT_EQ(all.size(), 11);
    EXPECT_EQ(all.last(), QStringLiteral("Quick1"));
    // The name check ignores case with false; with true even the exact "Mix A" is not found.
    EXPECT_TRUE(Tree.FeedlistNameExists(QStringLiteral("MIX A"), false));
    EXPECT_FALSE(Tree.FeedlistNameExists(QStringLiteral("Mix A"), true));
    EXPECT_EQ(Tree.FeedListCount(flQuick), 1);
    EXPECT_EQ(Tree.FeedListCount(flStable), 4);
    // Three global lists: the user list, Hay1 and MyFeedListTxt1.
    EXPECT_EQ(Tree.FeedListCount(flGlobal), 3); // the guaranty list not counted
    EXPECT_EQ(Tree.GuarantyFeedlistCount(), 1);

    // The lookup of the nutrition windows answers from the tree.
    SetFeedListLookup(&Tree);
    QStringList looked;
    FeedListLookup().GetAllFeedListNames(looked);
    EXPECT_EQ(looked.size(), 10);
    EXPECT_EQ(FeedListLookup().FindFeedListNode(QStringLiteral("Mix A")), Tree.FindFeedListNode(QStringLiteral("Mix A")));
}

TEST_F(ObjectTreeTest, StableHorseAndOwnerQueries)
{
    BuildRegister();
    Tree.GetStable(QStringLiteral("alpha"))->GetHorse(QStringLiteral("Star"))->HorseOwner = QStringLiteral("Anna");
    Tree.GetStable(QStringLiteral("Zed"))->GetHorse(QStringLiteral("Plain"))->HorseOwner = QStringLiteral("bo");
    Tree.GetStable(QStringLiteral("Beta"))->SetStableOwner(QStringLiteral("Bob"));
    Tree.GetStable(QStringLiteral("Zed"))->SetStableOwner(QStringLiteral("BOB"));

    // GetStableNames appends to the list, keeping "keep", in the tree's stable order.
    QStringList sl{QStringLiteral("keep")};
    Tree.GetStableNames(sl);
    EXPECT_EQ(sl, QStringList({QStringLiteral("keep"), QStringLiteral("alpha"), QStringLiteral("Beta"),
                               QStringLiteral("Zed"), QStringLiteral("Ærø")}));
    // The existence check ignores case while GetStable does not.
    EXPECT_TRUE(Tree.StableNameExists(QStringLiteral("ZED")));
    EXPECT_EQ(Tree.GetStable(QStringLiteral("zed")), nullptr);

    QStringList owners;
    // Only horses with an owner contribute, one entry per owner.
    Tree.GetHorseOwnerSearchList(owners);
    EXPECT_EQ(owners, QStringList({QStringLiteral("Anna"), QStringLiteral("bo")}));
    QStringList stableOwners;
    Tree.GetStableOwnerSearchList(stableOwners);
    EXPECT_EQ(stableOwners.size(), 1); // Bob and BOB are one entry

    // The pre-filled list is emptied first. The horse owner must match exactly, so "anna" finds
    // nothing, while the stable owner search ignores case: "bob" finds both Beta and Zed.
    QStringList hits{QStringLiteral("cleared")};
    Tree.GetOneHorseOwnersHorseSearchList(QStringLiteral("anna"), hits);
    EXPECT_TRUE(hits.isEmpty());
    Tree.GetOneHorseOwnersHorseSearchList(QStringLiteral("Anna"), hits);
    EXPECT_EQ(hits, QStringList({QStringLiteral("Star  [alpha]")}));
    Tree.GetOneOwnersStableSearchList(QStringLiteral("bob"), hits);
    EXPECT_EQ(hits, QStringList({QStringLiteral("Beta"), QStringLiteral("Zed")}));

    QStringList horses;
    Tree.GetHorseNames(QStringLiteral("alpha"), horses);
    EXPECT_EQ(horses, Tree.GetStable(QStringLiteral("alpha"))->ActiveHorseList());

    // Two freshly initialized stables have equal meal hours; changing one entry makes them differ.
    TStable a(QStringLiteral("a")), b(QStringLiteral("b"));
    a.InitializeMealhours();
    b.InitializeMealhours();
    EXPECT_TRUE(TMainTreeServices::StablesHaveIDenticalMealHours(a, b));
    ASSERT_FALSE(b.MealHours.isEmpty());
    b.MealHours[0] = QStringLiteral("1");
    EXPECT_FALSE(TMainTreeServices::StablesHaveIDenticalMealHours(a, b));
    EXPECT_EQ(TMainTreeServices::FeedUserDefinedCount(), 1);

    QList<TStable*> collection;
    // The collection is built from the tree: four stables, alpha first as in the tree.
    Tree.MakestableCollectionFromTVAll(collection);
    EXPECT_EQ(collection.size(), 4);
    EXPECT_EQ(collection.first(), Tree.GetStable(QStringLiteral("alpha")));
}

TEST_F(ObjectTreeTest, FeedUseCountsTheStableCollectionWhileInUseAsksTheTree)
{
    BuildRegister();
    // Feed 11 goes into Wind's ration.
    Tree.GetStable(QStringLiteral("Beta"))->GetHorse(QStringLiteral("Wind"))->FeedList->Add(
        11, std::make_unique<TFeedInfo>(2.0, 0.0));
    // The counters are added to, not reset. Feed 11 is used, giving 5+1 = 6; 12 and 13 are not,
    // giving 7+2 = 9.
    int used = 5, notUsed = 7;
    Tree.FeedCountBasedOnUse({11, 12, 13}, used, notUsed);
    EXPECT_EQ(used, 6);
    EXPECT_EQ(notUsed, 9);

    // A stable added to the collection: the tree shows it, both count its feeds.
    auto added = std::make_unique<TStable>(QStringLiteral("Added"));
    auto horse = std::make_unique<THorse>(QStringLiteral("H"));
    horse->FeedList->Add(13, std::make_unique<TFeedInfo>(1.0, 0.0));
    added->AddHorse(std::move(horse));
    GStableCollection().AddStable(std::move(added));
    EXPECT_TRUE(Tree.IsfeedInUse(13));
    used = notUsed = 0;
    Tree.FeedCountBasedOnUse({13}, used, notUsed);
    EXPECT_EQ(used, 1);

    EXPECT_TRUE(Tree.IsfeedInUse(11));  // a ration
    EXPECT_TRUE(Tree.IsfeedInUse(10));  // a top-level list
    EXPECT_TRUE(Tree.IsfeedInUse(1));   // stable lists hold the guaranty feeds
    EXPECT_FALSE(Tree.IsfeedInUse(-5)); // only the user list
}

TEST_F(ObjectTreeTest, HorseIsClearedAndRegisteredAgainOnlyWhenTheServerSaysNotFound)
{
    BuildRegister();
    THorse* wind = Tree.GetStable(QStringLiteral("Beta"))->GetHorse(QStringLiteral("Wind"));
    struct TCase {
        int Status;
        bool Told;
        bool Registered;
    };
    // Only status 404 means the horse is gone: it is told, registered again and gets a new server
    // ID. 200, 500 and -1 leave everything as it was.
    const TCase cases[] = {{200, false, false}, {404, true, true}, {500, false, false}, {-1, false, false}};
    for (const TCase& c : cases) {
        TRecordingNotifier notifier;
        Mirror.Calls.clear();
        // The server ID is reset each round because a re-registration replaces it.
        wind->SetServerID(42);
        // The mirror gives this status to the existence check.
        Mirror.HasStatuses = {c.Status};
        Tree.EnsureSelectedHorseIsOnServer(wind);
        EXPECT_EQ(notifier.Messages.size(), c.Told ? 1 : 0) << c.Status;
        if (c.Told) {
            EXPECT_EQ(notifier.Messages[0], NotFoundOnServerMessage(QStringLiteral("Wind"), 42, QStringLiteral("HorseTxt")));
        }
        EXPECT_EQ(Mirror.Count(QStringLiteral("RegisterHorseOnServer")), c.Registered ? 1 : 0) << c.Status;
        EXPECT_EQ(wind->ServerID() == 42, !c.Registered) << c.Status;
        // Whatever the answer, the ration dictionary update is the last server call.
        EXPECT_EQ(Mirror.Calls.last(), QStringLiteral("ServerUpdateOfRationDictionary Wind"));
    }
    EXPECT_EQ(NotFoundOnServerMessage(QStringLiteral("Wind"), 42, QStringLiteral("HorseTxt")),
              QStringLiteral("Wind NotFoundOnServerTxt, [ID = 42]\r\nHorseTxt WillBeAddedToTxt ServerTxt"));

    // Without server ID: registered without a check; offline: nothing at all.
    Mirror.Calls.clear();
    // Without a server ID no existence check is made: the horse is registered straight away, then
    // its ration dictionary is updated.
    wind->SetServerID(0);
    Tree.EnsureSelectedHorseIsOnServer(wind);
    EXPECT_EQ(Mirror.Calls, QStringList({QStringLiteral("RegisterHorseOnServer Wind"),
                                         QStringLiteral("ServerUpdateOfRationDictionary Wind")}));
    Mirror.Calls.clear();
    // Offline, no server call at all is made.
    SetServerOnline(false);
    wind->SetServerID(0);
    Tree.EnsureSelectedHorseIsOnServer(wind);
    EXPECT_TRUE(Mirror.Calls.isEmpty());
}

TEST_F(ObjectTreeTest, StableIsCreatedAgainOnlyWhenTheServerSaysNotFound)
{
    BuildRegister();
    TStable* zed = Tree.GetStable(QStringLiteral("Zed"));
    // 500 leaves the stable alone. 404 tells once, creates the stable again and clears its horses'
    // server IDs to 0.
    for (int status : {500, 404}) {
        TRecordingNotifier notifier;
        Mirror.Calls.clear();
        zed->SetServerID(9);
        zed->GetHorse(QStringLiteral("Plain"))->SetServerID(10);
        Mirror.HasStatuses = {status};
        Tree.EnsureStableIsOnServer(zed);
        const bool gone = status == 404;
        EXPECT_EQ(notifier.Messages.size(), gone ? 1 : 0);
        EXPECT_EQ(Mirror.Count(QStringLiteral("ServerCreateStable ")), gone ? 1 : 0);
        EXPECT_EQ(zed->GetHorse(QStringLiteral("Plain"))->ServerID(), gone ? 0 : 10);
    }
}

// ---- the tree follows the register ------------------------------------------------------

// Names and pictures change through the model's own commands; nobody redraws the tree.
TEST_F(ObjectTreeTest, NamesAndPicturesFollowTheModelWithoutARedraw)
{
    // The notifier is made before the register, so anything told during these renames is recorded.
    TRecordingNotifier notifier;
    BuildRegister();
    TStable* zed = Tree.GetStable(QStringLiteral("Zed"));
    THorse* plain = zed->GetHorse(QStringLiteral("Plain"));
    TTreeNode* plainNode = Tree.Tree().HorseOwnerNode(plain);
    ASSERT_NE(plainNode, nullptr);

    // The horse renamed through its properties page's rule: its node's label.
    THorsePropertiesModel page(*plain);
    // The page's rename rule accepts the new name. The same node stays, and both its label and the
    // model's display data follow.
    ASSERT_TRUE(page.HorseNameExit(QStringLiteral("Plainer"), QStringLiteral("Plain")));
    EXPECT_EQ(Tree.Tree().HorseOwnerNode(plain), plainNode);
    EXPECT_EQ(plainNode->Text, QStringLiteral("Plainer"));
    EXPECT_EQ(Tree.Tree().data(Tree.Tree().IndexOf(plainNode)).toString(), QStringLiteral("Plainer"));

    // The stable renamed through the stable window's rule: its node and its list's node.
    ASSERT_TRUE(RenameStable(*zed, QStringLiteral("Zeta")));
    EXPECT_EQ(Tree.Tree().StableOwnerNode(zed)->Text, QStringLiteral("Zeta"));
    EXPECT_EQ(Tree.Tree().FeedListOwnerNode(&zed->StableFeedList())->Text, zed->GetStableFeedListName());

    // A model stable: the stable's and its horses' pictures.
    ASSERT_TRUE(SetModelHorseStable(*zed, true));
    EXPECT_EQ(Tree.Tree().StableOwnerNode(zed)->ImageIndex, 25);
    EXPECT_EQ(plainNode->ImageIndex, 28);
}

// Horses and stables get and lose their nodes as the model's commands move them.
TEST_F(ObjectTreeTest, NodesComeAndGoWithTheirObjects)
{
    BuildRegister();
    TStable* zed = Tree.GetStable(QStringLiteral("Zed"));
    TStable* beta = Tree.GetStable(QStringLiteral("Beta"));
    THorse* plain = zed->GetHorse(QStringLiteral("Plain"));
    // Lists the labels of a stable's horse nodes, skipping its list node, or nothing when the
    // stable has no node.
    const auto horses = [this](TStable* Stable) {
        QStringList names;
        TTreeNode* node = Tree.Tree().StableOwnerNode(Stable);
        for (int i = 0; node && i < node->ChildCount(); ++i)
            if (node->Child(i)->Horse)
                names << node->Child(i)->Text;
        return names;
    };

    // Archived: the node goes; active again: it comes back under its stable.
    ArchiveHorse(*zed, *plain);
    EXPECT_EQ(Tree.Tree().HorseOwnerNode(plain), nullptr);
    EXPECT_TRUE(horses(zed).isEmpty());
    ReactivateHorse(*zed, *plain);
    EXPECT_EQ(horses(zed), QStringList{QStringLiteral("Plain")});

    // Moved: from one stable's node to the other's.
    ASSERT_TRUE(MoveDragHorseLocally(Tree, *plain, *beta));
    EXPECT_TRUE(horses(zed).isEmpty());
    EXPECT_EQ(horses(beta), (QStringList{QStringLiteral("Wind"), QStringLiteral("Plain")}));
    EXPECT_EQ(Tree.Tree().HorseOwnerNode(plain)->Parent(), Tree.Tree().StableOwnerNode(beta));

    // Deleted by its stable: the node goes before anything reads the freed horse (ASan).
    ASSERT_TRUE(beta->DeleteHorse(QStringLiteral("Wind")));
    EXPECT_EQ(horses(beta), QStringList{QStringLiteral("Plain")});

    // A stable of the collection: its node in name order; removed, its nodes go.
    const int indexed = Tree.Tree().IndexedCount();
    auto owned = std::make_unique<TStable>(QStringLiteral("Meadow"));
    owned->AddHorse(std::make_unique<THorse>(QStringLiteral("Foal")));
    TStable* meadow = owned.get();
    GStableCollection().AddStable(std::move(owned));
    QStringList stables;
    Tree.GetStableNames(stables);
    EXPECT_EQ(stables, (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("Meadow"),
                                    QStringLiteral("Zed"), QStringLiteral("Ærø")}));
    EXPECT_EQ(horses(meadow), QStringList{QStringLiteral("Foal")});
    EXPECT_EQ(Tree.Tree().IndexedCount(), indexed + 3);
    // Removing it takes all three entries away again.
    GStableCollection().RemoveStable(meadow);
    EXPECT_EQ(Tree.FindStableNode(QStringLiteral("Meadow")), nullptr);
    EXPECT_EQ(Tree.Tree().IndexedCount(), indexed);
    // Touching every remaining object under ASan shows that no node still points at Meadow or its
    // horse.
    TellEveryNodeChanged();
}

}
