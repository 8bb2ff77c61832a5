// The horse window's ration history (rations on the stand-in server: listed by ID, shown,
// deleted by the node's own ID, failures leaving the records) and its report tree.
#include "HorsePagesTestSupport.h"

#include "common/ui/ShotSupport.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/text/FormatSettings.h"
#include "horsewindows/horse/HorseRationHistoryPage.h"
#include "horsewindows/horse/HorseReportsPage.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/stable/uHorseReportFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class HorseHistoryPagesTest : public THorsePagesTest {
protected:
    // The texts of the ration nodes under the horse's node.
    static QStringList RationNodes(const QTreeWidget* Rations)
    {
        QStringList texts;
        const QTreeWidgetItem* root = Rations->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            texts << root->child(i)->text(0);
        return texts;
    }
    static QTreeWidgetItem* RationNode(const QTreeWidget* Rations, const QString& Name)
    {
        const QTreeWidgetItem* root = Rations->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            if (root->child(i)->text(0).contains(u'"' + Name + u'"'))
                return root->child(i);
        return nullptr;
    }
    // Selects Node and presses Return on it, as a user opens a ration.
    static void OpenNode(QTreeWidget* Rations, QTreeWidgetItem* Node)
    {
        Rations->setCurrentItem(Node);
        QTest::keyClick(Rations, Qt::Key_Return);
    }
    // A horse of a stable on the stand-in with the rations named, in that order.
    THorse& ServerHorse(const QString& Name, const QStringList& Rations)
    {
        THorse& horse = PagesAdd(MakeMare(Name), Name + QStringLiteral(" yard"));
        SetServerOnline(true);
        EXPECT_TRUE(GServerStableCollection().ServerCreateStable(UserAccount().UserID, *horse.OwnerStablePtr).Success);
        horse.FeedList->Add(12, std::make_unique<TFeedInfo>(3.0, 0.0));
        EXPECT_TRUE(horse.ServerCreate(0).Success);
        for (const QString& ration : Rations) {
            horse.FeedList->FeedListName = ration;
            horse.FeedList->SetServerID(0);
            horse.CreateRationOnServer();
        }
        return horse;
    }
};

TEST_F(HorseHistoryPagesTest, LocalRecordsListedByIdAndDeleteOnlyOnARation)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Local")));
    for (int id : {12, 3, 7})
        h.RationDictionary()[id] = std::make_unique<TRationInfo>(QDate(2026, 2, 1), QStringLiteral("R%1").arg(id), QString());
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    window->ShowPage(hpRationHistory);
    THorseRationHistoryPage& pages = *qobject_cast<THorseRationHistoryPage*>(window->Page(hpRationHistory));
    auto* rations = PagesChild<QTreeWidget>(window, "tvHorseRations");
    pages.FillRationHistoryTree();
    const QStringList nodes = RationNodes(rations);
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_TRUE(nodes[0].endsWith(QStringLiteral("id=3")));
    EXPECT_TRUE(nodes[1].endsWith(QStringLiteral("id=7")));
    EXPECT_TRUE(nodes[2].endsWith(QStringLiteral("id=12")));
    EXPECT_EQ(rations->topLevelItem(0)->text(0), QStringLiteral("Local"));
    rations->setCurrentItem(rations->topLevelItem(0));
    EXPECT_FALSE(PagesChild<QPushButton>(window, "btnDeleteSelectedHistoryRation")->isEnabled());
    rations->setCurrentItem(RationNode(rations, QStringLiteral("R7")));
    EXPECT_TRUE(PagesChild<QPushButton>(window, "btnDeleteSelectedHistoryRation")->isEnabled());
    EXPECT_EQ(pages.SelectedRationID(), 7);
    EXPECT_FALSE(PagesChild<QWidget>(window, "paSelectedHistoryRation")->isVisible());
}

TEST_F(HorseHistoryPagesTest, SameNamedRationsAreShownAndDeletedByTheirOwnId)
{
    THorse& h = ServerHorse(QStringLiteral("Namesake"), {QStringLiteral("Winter"), QStringLiteral("winter")});
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    window->ShowPage(hpRationHistory);
    THorseRationHistoryPage& pages = *qobject_cast<THorseRationHistoryPage*>(window->Page(hpRationHistory));
    auto* rations = PagesChild<QTreeWidget>(window, "tvHorseRations");
    pages.FillRationHistoryTree();
    ASSERT_EQ(RationNodes(rations).size(), 2) << RationNodes(rations).join(u'\n').toStdString();
    QTreeWidgetItem* second = RationNode(rations, QStringLiteral("winter"));
    ASSERT_TRUE(second);
    const int secondID = second->data(0, Qt::UserRole).toInt();
    ASSERT_GT(secondID, 0);
    EXPECT_NE(h.GetRationID(QStringLiteral("winter")), secondID); // by name it would be the first

    OpenNode(rations, second);
    EXPECT_TRUE(PagesChild<QWidget>(window, "paSelectedHistoryRation")->isVisible());
    EXPECT_TRUE(pages.HTMLShowingInEdgeBrowser().contains(QStringLiteral("Namesake")));
    EXPECT_TRUE(QFile::exists(TPreferences::TempFolder() + QStringLiteral("TestHTML.html")));
    EXPECT_FALSE(QFile::exists(HorseReportsFolder(h) + QStringLiteral("TestHTML.html")));
    EXPECT_EQ(PagesNotifier.Questions.size(), 0);
    SaveShot(*window, QStringLiteral("horse-ration-history"));

    PagesChild<QPushButton>(window, "btnDeleteSelectedHistoryRation")->click();
    ASSERT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(PagesNotifier.Questions.first().Kind, TDialogKind::YesCancel);
    const QStringList deletes = PagesServer->SettledLogLines().filter(QStringLiteral("DELETE "));
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_TRUE(deletes.first().contains(QStringLiteral("/%1/ ").arg(secondID))) << deletes.first().toStdString();
    const QStringList left = RationNodes(rations);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.first().contains(QStringLiteral("\"Winter\"")));
}

TEST_F(HorseHistoryPagesTest, ServerFailuresLeaveTheRecordsAndSayWhenADeleteFailed)
{
    THorse& h = ServerHorse(QStringLiteral("Faulty"), {QStringLiteral("Spring")});
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    window->ShowPage(hpRationHistory);
    THorseRationHistoryPage& pages = *qobject_cast<THorseRationHistoryPage*>(window->Page(hpRationHistory));
    auto* rations = PagesChild<QTreeWidget>(window, "tvHorseRations");
    pages.FillRationHistoryTree();
    const QStringList before = RationNodes(rations);
    ASSERT_EQ(before.size(), 1);

    for (const char* fault : {"status=500", "status=403", "delay=4000", "badbody"}) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(PagesServer->AddFault(QStringLiteral("horse_api/horse/:3:") + QString::fromLatin1(fault)));
        SetHttpTimeScale(0.01);
        PagesChild<QPushButton>(window, "btnUpdateHistoryRationOverview")->click();
        SetHttpTimeScale(1);
        ASSERT_TRUE(PagesServer->ClearFaults());
        SetServerOnline(true);
        EXPECT_EQ(RationNodes(rations), before);
    }

    // The ration itself not found: its panel stays hidden.
    ASSERT_TRUE(PagesServer->AddFault(QStringLiteral("horse_api/ration/:3:status=404")));
    OpenNode(rations, rations->topLevelItem(0)->child(0));
    EXPECT_FALSE(PagesChild<QWidget>(window, "paSelectedHistoryRation")->isVisible());
    ASSERT_TRUE(PagesServer->ClearFaults());

    // A failed delete is told, the tree refilled with the ration still there.
    ASSERT_TRUE(PagesServer->AddFault(QStringLiteral("horse_api/ration/delete/:3:status=500")));
    rations->setCurrentItem(rations->topLevelItem(0)->child(0));
    PagesNotifier.Messages.clear();
    pages.btnDeleteSelectedHistoryRationClick();
    ASSERT_TRUE(PagesServer->ClearFaults());
    EXPECT_TRUE(PagesNotifier.Messages.contains(PagesText("OperationTxt") + QStringLiteral(" ") +
                                                TranslateTextLowerFirst(QStringLiteral("AbortedTxt"))))
        << PagesNotifier.Messages.join(u'\n').toStdString();
    SetServerOnline(true);
    pages.FillRationHistoryTree();
    EXPECT_EQ(RationNodes(rations), before);
}

TEST_F(HorseHistoryPagesTest, ReportTreeKeepsHorsesApartAndTheReportsButtonShowsSheets)
{
    THorse& bo = PagesAdd(MakeMare(QStringLiteral("Bo")));
    auto bo2Owned = MakeMare(QStringLiteral("Bo_2"));
    THorse& bo2 = *bo2Owned;
    bo.OwnerStablePtr->AddHorse(std::move(bo2Owned));
    for (int kind : {1, 3, 8, 9})
        SaveFileAtomically(PathHorseInfoFileName(bo, kind), "<html></html>");
    SaveFileAtomically(PathHorseInfoFileName(bo2, 5), "<html></html>");
    // A sheet saved under a name of the user's: the overview offers the reports button.
    const QString mine = HorseReportsFolder(bo) + QFileInfo(PathHorseInfoFileName(bo, 8)).completeBaseName() +
                         QStringLiteral("_Mine.htm");
    SaveFileAtomically(mine, "<html></html>");
    TfrmHorse* window = PagesOpen(bo);
    ASSERT_TRUE(window);
    auto* reports = PagesChild<QTreeWidget>(window, "tvHorseReports");
    auto groups = [reports] {
        QStringList names;
        const QTreeWidgetItem* root = reports->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            names << root->child(i)->text(0);
        return names;
    };
    window->ShowPage(hpReports);
    EXPECT_EQ(groups(), (QStringList{HorseReportTypeName(3), HorseReportTypeName(8), HorseReportTypeName(9)}));

    window->ShowPage(hpOverview);
    PagesChild<QPushButton>(window, "btnShowReports")->click();
    EXPECT_TRUE(window->IsPageShown(hpReports));
    EXPECT_EQ(groups().join(u',').toStdString(), (HorseReportTypeName(8) + u',' + HorseReportTypeName(9)).toStdString());

    // Return on a file shows it; on a group node the browser goes.
    QTreeWidgetItem* file = reports->topLevelItem(0)->child(1)->child(0);
    reports->setCurrentItem(file);
    ASSERT_EQ(reports->currentItem(), file);
    QTest::keyClick(reports, Qt::Key_Return);
    EXPECT_EQ(reports->currentItem(), file);
    EXPECT_TRUE(PagesChild<QWidget>(window, "paHorseReportWebBrowser")->isVisible());
    SaveShot(*window, QStringLiteral("horse-report-tree"));
    EXPECT_EQ(PagesViews.Named(QStringLiteral("wbHorseReport"))->CurrentUrl().toLocalFile(), PathHorseInfoFileName(bo, 9));
    EXPECT_EQ(PagesChild<QLabel>(window, "paHorseReportWebBrowserHeader")->text().toStdString(),
              (QStringLiteral("Bo - ") + HorseReportTypeName(9) + QStringLiteral(": ") + file->text(0)).toStdString());
    reports->setCurrentItem(reports->topLevelItem(0)->child(0));
    QTest::keyClick(reports, Qt::Key_Return);
    EXPECT_FALSE(PagesChild<QWidget>(window, "paHorseReportWebBrowser")->isVisible());
}

TEST_F(HorseHistoryPagesTest, OverviewListsEveryReportAndItsButtonsOpenTheirPages)
{
    THorse& bo = PagesAdd(MakeMare(QStringLiteral("Bo")));
    for (int kind : {1, 3, 9})
        SaveFileAtomically(PathHorseInfoFileName(bo, kind), "<html></html>");
    // The day's second extended plan.
    const QString second = PathHorseInfoFileName(bo, 9).replace(QStringLiteral("_00.html"), QStringLiteral("_01.html"));
    SaveFileAtomically(second, "<html></html>");
    TfrmHorse* window = PagesOpen(bo);
    ASSERT_TRUE(window);
    QTreeWidget* overview = PagesChild<QTreeWidget>(window, "tvHorseReportsOverview");
    ASSERT_TRUE(overview);
    const auto shown = [overview] {
        QStringList lines;
        const QTreeWidgetItem* root = overview->topLevelItem(0);
        for (int g = 0; root && g < root->childCount(); ++g) {
            QStringList files;
            for (int f = 0; f < root->child(g)->childCount(); ++f)
                files << root->child(g)->child(f)->text(0);
            lines << root->child(g)->text(0) + QStringLiteral(": ") + files.join(u',');
        }
        return lines;
    };
    // Every kind but the feeding plan, dates in the shown form, newest first: the second
    // file of a day with its number.
    const QString day = ShownDateText(QDate(2026, 3, 5));
    EXPECT_EQ(shown(), (QStringList{HorseReportTypeName(3) + QStringLiteral(": ") + day,
                                    HorseReportTypeName(9) + QStringLiteral(": ") + day + QStringLiteral(" (2),") + day}));
    EXPECT_TRUE(overview->isVisible());
    SaveShot(*window, QStringLiteral("horse-overview-reports"));

    // A report written meanwhile is listed when the overview is shown again.
    SaveFileAtomically(PathHorseInfoFileName(bo, 8), "<html></html>");
    window->ShowPage(hpDiary);
    window->ShowPage(hpOverview);
    EXPECT_EQ(shown().size(), 3);

    // Return on a file of the overview's tree: the report page shows that file.
    QTreeWidgetItem* file = overview->topLevelItem(0)->child(2)->child(0);
    overview->setCurrentItem(file);
    QTest::keyClick(overview, Qt::Key_Return);
    EXPECT_TRUE(window->IsPageShown(hpReports));
    EXPECT_TRUE(PagesChild<QWidget>(window, "paHorseReportWebBrowser")->isVisible());
    EXPECT_EQ(PagesViews.Named(QStringLiteral("wbHorseReport"))->CurrentUrl().toLocalFile(), second);

    // The daily rations button: the feeding page's history tab, filled.
    window->ShowPage(hpOverview);
    PagesChild<QPushButton>(window, "btnDailyRationsOnServer")->click();
    EXPECT_TRUE(window->IsPageShown(hpRationHistory));
    EXPECT_TRUE(window->IsPageTabVisible(hpRationHistory));
    auto* rations = PagesChild<QTreeWidget>(window, "tvHorseRations");
    ASSERT_EQ(rations->topLevelItemCount(), 1);
    EXPECT_EQ(rations->topLevelItem(0)->text(0), QStringLiteral("Bo"));
}

} // namespace
