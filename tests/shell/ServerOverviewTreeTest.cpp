// The server overview's tree, reports, pages and deletion against a freshly seeded stand-in.
#include "common/DevServer.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingMobilePageBuilder.h"
#include "common/RecordingNotifier.h"
#include "common/ServerOverviewSeed.h"
#include "common/TempDataRoot.h"
#include "nutrition/feedlists/uFeedListTexts.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerCall.h"
#include "shell/overview/uServerOverviewTree.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Formats the suffix the tree adds to each node name; Id(7) gives " id = 7", with its leading
// space.
QString Id(int ID) { return QStringLiteral(" id = %1").arg(ID); }

// Collects the children's texts in tree order, so comparing lists also checks their order.
QStringList Texts(const TServerNode& Node)
{
    QStringList texts;
    for (const auto& child : Node.Children)
        texts << child->Text;
    return texts;
}

class ServerOverviewTreeTest : public TServerOverviewSeededTest {
protected:
    // The stand-in's request lines holding Text, once every earlier request is logged.
    int Requests(const QString& Text, const QString& AlsoText = QString())
    {
        // An empty AlsoText matches every line, so by default only Text narrows the count.
        return static_cast<int>(Server.SettledLogLines().filter(Text).filter(AlsoText).size());
    }
    // Returns a copy of the path, which stays valid after a report rebuilds the tree and frees the
    // node.
    static TServerNodePath PathOf(const TServerNode& Node) { return Node.Path; }

    // Empty until UpdateTVServerStables builds a tree; Root stays null before that.
    TServerOverviewTree Overview;
};

TEST_F(ServerOverviewTreeTest, TreeShowsStablesHorsesAndRationsByDate)
{
    EXPECT_EQ(Overview.Root(), nullptr);
    Overview.UpdateTVServerStables();
    const TServerNode* root = Overview.Root();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Text, QStringLiteral("ServerTree"));
    // The root carries no server data.
    EXPECT_EQ(root->Data, nullptr);
    // Stables are named with their server ID appended, North Yard before South Yard.
    EXPECT_EQ(Texts(*root), QStringList({QStringLiteral("North Yard") + Id(Seed.North->ServerID()),
                                         QStringLiteral("South Yard") + Id(Seed.South->ServerID())}));
    const TServerNode& north = *root->Children[0];
    EXPECT_EQ(Texts(north), QStringList({QStringLiteral("Bella") + Id(Seed.Bella->ServerID()),
                                         QStringLiteral("Comet") + Id(Seed.Comet->ServerID())}));
    // Rations oldest first, whatever their IDs.
    const TServerNode& bella = *north.Children[0];
    EXPECT_EQ(Texts(bella), QStringList({QStringLiteral("Winter hay 10/01/2025") + Id(Seed.WinterHayID),
                                         QStringLiteral("O'Brien's mix 05/03/2025") + Id(Seed.OBriensMixID)}));
    // South Yard holds Dancer alone.
    EXPECT_EQ(Texts(*root->Children[1]), QStringList{QStringLiteral("Dancer") + Id(Seed.Dancer->ServerID())});

    // Every node carries its type and IDs and owns what the server sent.
    const TServerNode& ration = *bella.Children[1];
    EXPECT_EQ(ration.Path.NodeType, snRation);
    EXPECT_EQ(ration.Path.StableID, Seed.North->ServerID());
    EXPECT_EQ(ration.Path.HorseID, Seed.Bella->ServerID());
    EXPECT_EQ(ration.Path.RationID, Seed.OBriensMixID);
    ASSERT_TRUE(ration.Data && ration.Data->Ration);
    // The ration's ExtID equals the external ID of Bella's local ration with that ID, or is empty
    // when she has none.
    EXPECT_EQ(ration.Data->ExtID, Seed.Bella->RationDictionary().count(Seed.OBriensMixID)
                                      ? Seed.Bella->RationDictionary().at(Seed.OBriensMixID)->FExternalID
                                      : QString());
    EXPECT_EQ(north.Data->ExtID, Seed.North->ExternalServerID());
    ASSERT_TRUE(north.Data->Stable);
    // The node owns its own stable, built from what the server sent, not the seeded local object.
    EXPECT_NE(north.Data->Stable.get(), Seed.North);
    // FindNode by path returns that very node in the current tree.
    EXPECT_EQ(Overview.FindNode(ration.Path), &ration);
}

TEST_F(ServerOverviewTreeTest, UserWithoutStablesGetsTheRootAlone)
{
    // Switching the account to another user ID, one the seed gives no stables, leaves a root with
    // no children.
    UserAccount().UserID = 1002;
    Overview.UpdateTVServerStables();
    ASSERT_TRUE(Overview.Root());
    EXPECT_TRUE(Overview.Root()->Children.empty());
}

TEST_F(ServerOverviewTreeTest, HorseThatCannotBeFetchedIsLeftOut)
{
    // Every attempt of the first horse's GET fails.
    ASSERT_TRUE(Server.AddFault(QStringLiteral("horse_api/horse/:3:status=500")));
    Overview.UpdateTVServerStables();
    const TServerNode* root = Overview.Root();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->Children.size(), 2u);
    EXPECT_EQ(Texts(*root->Children[0]), QStringList{QStringLiteral("Comet") + Id(Seed.Comet->ServerID())});
    EXPECT_EQ(Texts(*root->Children[1]), QStringList{QStringLiteral("Dancer") + Id(Seed.Dancer->ServerID())});
}

TEST_F(ServerOverviewTreeTest, DeleteAllAsksAndClearsLocalIDsOnlyWhenTheServerIsEmpty)
{
    const int northID = Seed.North->ServerID();
    const int bellaID = Seed.Bella->ServerID();

    // Cancel: no DELETE, nothing changes.
    Notifier.Answers << TDialogAnswer::Cancel;
    EXPECT_FALSE(Overview.btnDeleteAllServerDataClick());
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Kind, TDialogKind::YesCancel);
    EXPECT_EQ(Notifier.Questions[0].Caption, QStringLiteral("Deleting server data"));
    EXPECT_EQ(Requests(QStringLiteral("DELETE ")), 0);
    EXPECT_EQ(Seed.North->ServerID(), northID);
    EXPECT_EQ(Seed.Bella->ServerID(), bellaID);

    // Yes, but the server refuses one stable: the IDs stay and the user is told.
    ASSERT_TRUE(Server.AddFault(QStringLiteral("horse_api/stable/delete/:1:status=403")));
    EXPECT_TRUE(Overview.btnDeleteAllServerDataClick());
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages[0].contains(QStringLiteral("keep their server IDs")));
    EXPECT_EQ(Seed.North->ServerID(), northID);
    EXPECT_EQ(Seed.Bella->ServerID(), bellaID);
    ASSERT_TRUE(Overview.Root());
    EXPECT_EQ(Overview.Root()->Children.size(), 1u);

    // Yes: the server empty, every local ID 0, the root alone.
    EXPECT_TRUE(Overview.btnDeleteAllServerDataClick());
    // Still the one message from before: a complete deletion adds no message.
    EXPECT_EQ(Notifier.Messages.size(), 1);
    for (const TStable* stable : {Seed.North, Seed.South})
        EXPECT_EQ(stable->ServerID(), 0);
    for (const THorse* horse : {Seed.Bella, Seed.Comet, Seed.Dancer})
        EXPECT_EQ(horse->ServerID(), 0);
    TNameIdPairList left;
    // Asking the server for the seeded user's stables succeeds with an empty list.
    EXPECT_TRUE(GServerStableCollection().ServerGetListOfStables(TServerOverviewSeed::KUser, left));
    EXPECT_TRUE(left.isEmpty());
    ASSERT_TRUE(Overview.Root());
    EXPECT_EQ(Overview.Root()->Text, QStringLiteral("ServerTree"));
    EXPECT_TRUE(Overview.Root()->Children.empty());
}

TEST_F(ServerOverviewTreeTest, RootOrNoSelectionReportsNothingAndFetchesNothing)
{
    Overview.UpdateTVServerStables();
    const TServerNode* before = Overview.Root();
    // GETs counted before the clicks, to prove the clicks send none.
    const int gets = Requests(QStringLiteral("GET /horse_api/"));
    // A default-constructed path stands for the root node.
    const TServerNodePath root;
    EXPECT_TRUE(Overview.tvServerStablesDblClick(&root).isEmpty());
    EXPECT_TRUE(Overview.tvServerStablesDblClick(nullptr).isEmpty());
    EXPECT_EQ(Requests(QStringLiteral("GET /horse_api/")), gets);
    // The same root pointer shows the tree was not rebuilt.
    EXPECT_EQ(Overview.Root(), before);
}

TEST_F(ServerOverviewTreeTest, StableNodeReportsSavesAndPostsThePages)
{
    Overview.UpdateTVServerStables();
    const TServerNodePath north = PathOf(*Overview.Root()->Children[0]);
    const QStringList report = Overview.tvServerStablesDblClick(&north);

    // Found again in the rebuilt tree; the selected stable belongs to that tree.
    const TServerNode* node = Overview.FindNode(north);
    ASSERT_TRUE(node && node->Data);
    // The selected stable is the one owned by the rebuilt node, not Seed.North.
    EXPECT_EQ(Overview.SelectedMobileStable(), node->Data->Stable.get());
    ASSERT_GE(report.size(), 4);
    EXPECT_EQ(report[0], QStringLiteral("North Yard  id = %1").arg(Seed.North->ServerID()));
    EXPECT_EQ(report[1], QStringLiteral("ExtID = ") + Seed.North->ExternalServerID());
    EXPECT_EQ(report.mid(report.size() - 2), QStringList({QStringLiteral("Bella"), QStringLiteral("Comet")}));

    // The page in the mobile testing folder, posted with the pages of the local horses.
    const QString file = QDir(TPreferences::TempMobileTestingFolder())
                             .filePath(QStringLiteral("North Yard_") + Seed.North->ExternalServerID() + QStringLiteral(".html"));
    EXPECT_EQ(TServerOverviewTree::StablePageFileName(*node->Data->Stable), file);
    QFile page(file);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(page.readAll()), QStringLiteral("<html><body><h1>North Yard</h1></body></html>"));
    // The page builder is called for the stable first, then for each of its local horses in tree
    // order.
    EXPECT_EQ(Pages.Calls, QStringList({QStringLiteral("stable|North Yard"), QStringLiteral("Bella|"),
                                        QStringLiteral("Comet|")}));
    // Exactly one POST of the stable page was answered 201; each horse page below likewise.
    EXPECT_EQ(Requests(QStringLiteral("POST /horse_api/stable/static/") + Seed.North->ExternalServerID() + u'/',
                       QStringLiteral(" status=201")),
              1);
    for (const THorse* horse : {Seed.Bella, Seed.Comet})
        EXPECT_EQ(Requests(QStringLiteral("POST /horse_api/horse/static/") + horse->ExternalServerID() + u'/',
                           QStringLiteral(" status=201")),
                  1)
            << horse->Name().toStdString();

    // Any other report and every rebuild let go of the stable.
    Overview.UpdateTVServerStables();
    EXPECT_EQ(Overview.SelectedMobileStable(), nullptr);
    Overview.tvServerStablesDblClick(&north);
    ASSERT_NE(Overview.SelectedMobileStable(), nullptr);
    const TServerNodePath dancer = PathOf(*Overview.Root()->Children[1]->Children[0]);
    Overview.tvServerStablesDblClick(&dancer);
    EXPECT_EQ(Overview.SelectedMobileStable(), nullptr);
}

TEST_F(ServerOverviewTreeTest, StablePageNameFromTheServerStaysInTheFolder)
{
    // A server stable named "../x" would put its page one folder up if the name were used as
    // given.
    TStable* odd = TServerOverviewSeed::AddStable(Services, QStringLiteral("../x"));
    Overview.UpdateTVServerStables();
    const TServerNode* node = nullptr;
    for (const auto& child : Overview.Root()->Children)
        if (child->Data->ID == odd->ServerID())
            node = child.get();
    ASSERT_TRUE(node);
    const TServerNodePath path = node->Path;
    Overview.tvServerStablesDblClick(&path);

    const QString folder = QDir(TPreferences::TempMobileTestingFolder()).canonicalPath();
    // Hidden files are listed too, so a cleaned name that starts with a dot still counts.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith(QStringLiteral(".html")));
    // The page's parent folder, canonically resolved, is the mobile testing folder itself.
    EXPECT_EQ(QFileInfo(QDir(folder).filePath(files[0])).canonicalPath(), folder);
    // "../x" from the mobile testing folder would land in the temp folder as "x_<ExtID>.html";
    // that file must not exist.
    EXPECT_FALSE(QFile::exists(QDir(TPreferences::TempFolder()).filePath(QStringLiteral("x_") + odd->ExternalServerID() +
                                                                         QStringLiteral(".html"))));
}

TEST_F(ServerOverviewTreeTest, HorseNodeReportsOnlyForALocalHorse)
{
    Overview.UpdateTVServerStables();
    const TServerNodePath bella = PathOf(*Overview.Root()->Children[0]->Children[0]);
    const QStringList report = Overview.tvServerStablesDblClick(&bella);
    ASSERT_GE(report.size(), 4);
    EXPECT_EQ(report[0], TranslateText(QStringLiteral("StableTxt")) +
                             QStringLiteral(" North Yard  id = %1").arg(Seed.North->ServerID()));
    EXPECT_EQ(report[1], TranslateText(QStringLiteral("HorseTxt")) +
                             QStringLiteral(" Bella id = %1").arg(Seed.Bella->ServerID()));
    EXPECT_EQ(report[2], QString());
    // Each ration is listed quoted by name with its ID in brackets.
    EXPECT_TRUE(report.join(u'\n').contains(QStringLiteral("\"Winter hay\" [ID = %1]").arg(Seed.WinterHayID)));
    // Every horse report writes to this one fixed file in the temp folder.
    const QString file = TServerOverviewTree::HorsePageFileName();
    EXPECT_EQ(file, QDir(TPreferences::TempFolder()).filePath(QStringLiteral("ServerOverviewHorse.html")));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(Pages.Calls, QStringList{QStringLiteral("Bella|")});

    // Comet no longer among the user's horses: nothing written, no page.
    QFile::remove(file);
    // With server ID 0, Comet no longer matches a local horse, though its node is still in the
    // tree.
    Seed.Comet->SetServerID(0);
    const TServerNodePath comet = PathOf(*Overview.Root()->Children[0]->Children[1]);
    EXPECT_TRUE(Overview.tvServerStablesDblClick(&comet).isEmpty());
    EXPECT_FALSE(QFile::exists(file));
    // No new page-builder call beyond Bella's.
    EXPECT_EQ(Pages.Calls.size(), 1);
}

TEST_F(ServerOverviewTreeTest, RationNodeQuotesItsNameWithApostrophesDoubled)
{
    Overview.UpdateTVServerStables();
    const TServerNode& bella = *Overview.Root()->Children[0]->Children[0];
    const TServerNodePath mix = PathOf(*bella.Children[1]);
    const QStringList report = Overview.tvServerStablesDblClick(&mix);
    ASSERT_GE(report.size(), 5);
    EXPECT_EQ(report[0], TranslateText(QStringLiteral("StableTxt")) +
                             QStringLiteral(" North Yard  id = %1").arg(Seed.North->ServerID()));
    EXPECT_EQ(report[1], TranslateText(QStringLiteral("HorseTxt")) +
                             QStringLiteral(" Bella id = %1").arg(Seed.Bella->ServerID()));
    EXPECT_EQ(report[3], TranslateText(QStringLiteral("RationTxt")) +
                             QStringLiteral(" 'O''Brien''s mix' 05/03/2025 id = %1").arg(Seed.OBriensMixID));
    const TServerNode* again = Overview.FindNode(mix);
    ASSERT_TRUE(again && again->Data->Ration);
    // The lines from index 4 on, joined with CRLF, are exactly ReportInfos of the node's ration.
    EXPECT_EQ(report.mid(4).join(QStringLiteral("\r\n")), ReportInfos(*again->Data->Ration));
    // For a ration, the HTML report is the fixed text regardless of the other arguments.
    EXPECT_EQ(TServerOverviewTree::MakeReportHTML(snRation, nullptr, nullptr, again->Data->Ration.get()),
              QStringLiteral("Ration not implemented"));
}

}
