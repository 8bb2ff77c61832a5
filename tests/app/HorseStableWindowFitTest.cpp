// The inner windows inside the main window at the two screen sizes users have (1366x768
// and 1600x1000) over the demo yard, with the tree and the system information beside the
// inner area as they open: each window (horse, stable, feed list, feed mix) opens whole
// inside the area (also one opened over another), its pages scroll where they are larger
// than the window, a window keeps its size when another opens, and it stays inside when
// the area shrinks. With LYNVALE_SHOT_DIR set each page is saved as a picture to look at.

#include "BoxWatch.h"

#include "common/ScriptedTextInput.h"
#include "common/ui/ProgramStartTest.h"
#include "common/ui/RecordingHtmlView.h"
#include "common/ui/ShotSupport.h"
#include "feedwindows/calculator/frmFeedCalculator.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/ui/CutItemTips.h"
#include "horsewindows/horse/HorseWindowPage.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/stable/frmStable.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"
#include "shell/startup/SplashPicture.h"
#include "shell/tree/uMainTree.h"
#include "shell/ui/tree/tvAll.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

struct TFitScreen {
    const char* Name;
    QSize Screen;
};

const TFitScreen KFitScreens[] = {{"1366x768", QSize(1366, 768)}, {"1600x1000", QSize(1600, 1000)}};

std::string RectText(const QRect& R)
{
    return QStringLiteral("%1,%2 %3x%4").arg(R.x()).arg(R.y()).arg(R.width()).arg(R.height()).toStdString();
}

std::string SizeText(const QSize& S) { return QStringLiteral("%1x%2").arg(S.width()).arg(S.height()).toStdString(); }

class HorseStableWindowFitTest : public TProgramStartTest, public ::testing::WithParamInterface<TFitScreen> {
protected:
    // The program started over the demo yard, its main window as it opens on the screen
    // less a title bar.
    Tmainform& StartedOnTheScreen()
    {
        EXPECT_TRUE(Program.Start());
        WriteFileBytes(UserDataFileName(), ReadFileBytes(DemoYardFile("UserData.xml")));
        {
            TRecordingNotifier notifier;
            Program.Splash->lblStartDblClick();
        }
        Tmainform& main = *Program.MainForm;
        main.resize(MainFormGeometry(GetParam().Screen, nullptr).size() - QSize(0, 30));
        QApplication::setActiveWindow(&main);
        Settle();
        return main;
    }
    static void ExpectInside(const QMdiArea& Area, const QMdiSubWindow* Window, const char* What)
    {
        const QRect area(QPoint(0, 0), Area.viewport()->size());
        EXPECT_TRUE(area.contains(Window->geometry()))
            << What << ' ' << RectText(Window->geometry()) << " outside " << RectText(area);
    }
    // Page of Window shows its content whole or scrolls in the direction it is cut.
    static void ExpectWholeOrScrolling(QMdiArea& Area, QMdiSubWindow* Window, QWidget* Page, const QString& Shot)
    {
        Settle();
        SCOPED_TRACE(Page->objectName().toStdString());
        auto* scroll = Page->findChild<QScrollArea*>(Page->objectName() + QStringLiteral("Scroll"));
        ASSERT_NE(scroll, nullptr);
        const QSize needs = scroll->widget()->minimumSizeHint();
        const QSize has = scroll->viewport()->size();
        if (needs.width() > has.width()) {
            EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible()) << needs.width() << " > " << has.width();
        }
        if (needs.height() > has.height()) {
            EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << needs.height() << " > " << has.height();
        }
        ExpectInside(Area, Window, "after the page was shown");
        SaveShot(*Area.window(), Shot + u'-' + Page->objectName());
    }
    // Every visible page of Tabs (a page of Window) whole or scrolling.
    static void ExpectEveryPageWholeOrScrolling(QMdiArea& Area, QMdiSubWindow* Window, QTabWidget* Tabs,
                                                const QString& Shot)
    {
        ASSERT_TRUE(Tabs);
        for (int i = 0; i < Tabs->count(); ++i) {
            if (!Tabs->isTabVisible(i))
                continue;
            Tabs->setCurrentIndex(i);
            if (Tabs->currentIndex() == i)
                ExpectWholeOrScrolling(Area, Window, Tabs->widget(i), Shot);
        }
    }
    // Return on the tree's row Text, as a user opens an object from the tree; the area's
    // active window then.
    static QMdiSubWindow* OpenFromTree(Tmainform& Main, const QString& Text)
    {
        TtvAll& tree = *Main.tvAll;
        tree.setFocus();
        QTest::keyClick(&tree, Qt::Key_Home);
        for (int step = 0; step < 200 && tree.currentIndex().data().toString() != Text; ++step) {
            QTest::keyClick(&tree, Qt::Key_Asterisk);
            QTest::keyClick(&tree, Qt::Key_Down);
        }
        EXPECT_EQ(tree.currentIndex().data().toString(), Text);
        QTest::keyClick(&tree, Qt::Key_Return);
        Settle();
        return Main.mdiArea->activeSubWindow();
    }
    // The sizes of the area's windows, by window.
    static QMap<QMdiSubWindow*, QSize> Sizes(const QMdiArea& Area)
    {
        QMap<QMdiSubWindow*, QSize> sizes;
        for (QMdiSubWindow* w : Area.subWindowList())
            sizes[w] = w->size();
        return sizes;
    }
    static void ExpectSizesKept(const QMap<QMdiSubWindow*, QSize>& Before, const QMdiArea& Area, const char* After)
    {
        for (auto it = Before.cbegin(); it != Before.cend(); ++it)
            if (Area.subWindowList().contains(it.key())) {
                EXPECT_EQ(SizeText(it.key()->size()), SizeText(it.value()))
                    << it.key()->windowTitle().toStdString() << " after " << After;
            }
    }
    // Resting the mouse on an item of Tree whose name is cut shows the whole name.
    static void ExpectCutNamesOnHover(QTreeWidget* Tree)
    {
        int cut = 0;
        for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
            const QModelIndex index = Tree->indexFromItem(*it);
            Tree->scrollTo(index);
            if (!IsItemTextCut(*Tree, index))
                continue;
            ++cut;
            const QPoint at = Tree->visualRect(index).center();
            QHelpEvent tip(QEvent::ToolTip, at, Tree->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(Tree->viewport(), &tip);
            EXPECT_EQ(QToolTip::text(), (*it)->text(0)) << Tree->objectName().toStdString();
            QToolTip::hideText();
        }
        RecordProperty(Tree->objectName().toStdString() + "_cut", cut);
    }

    // Boxes that open are noted and closed (the pages are to open none).
    TBoxWatch Watch;
};

TEST_P(HorseStableWindowFitTest, HorseAndStableWindowsOpenInsideTheAreaAndStayInsideWhenItShrinks)
{
    TRecordingHtmlViews views; // no browser engine: the pages' views record what they show
    Tmainform& main = StartedOnTheScreen();
    TRecordingNotifier notifier; // the pages' messages are recorded, not shown
    Watch.Start();
    QMdiArea& area = *main.mdiArea;
    ASSERT_TRUE(main.dockObjectTree->isVisible());
    ASSERT_TRUE(main.dockSystemInfo->isVisible());
    const QString size = QString::fromLatin1(GetParam().Name);
    RecordProperty("area", RectText(QRect(QPoint(0, 0), area.viewport()->size())));

    // A stable with a horse fed by a ration.
    TStable* stable = nullptr;
    THorse* fed = nullptr;
    for (TStable* s : main.TreeStables())
        for (const QString& name : s->ActiveHorseList())
            if (THorse* h = s->GetHorse(name); !fed && h->FeedList->TotalKiloFeed() > 0 && s->ActiveHorseList().size() >= 2) {
                stable = s;
                fed = h;
            }
    ASSERT_TRUE(stable && fed);
    stable->ShowfrmStableInfo();
    Settle();
    auto* stableWindow = qobject_cast<TfrmStableInfo*>(area.activeSubWindow());
    ASSERT_TRUE(stableWindow);
    ExpectInside(area, stableWindow, "stable window");

    // The fed horse and another of the stable: each window steps down and right from the stable's.
    QList<THorse*> opened{fed};
    for (const QString& name : stable->ActiveHorseList())
        if (opened.size() < 2 && stable->GetHorse(name) != fed)
            opened << stable->GetHorse(name);
    QList<TfrmHorse*> horses;
    for (THorse* h : opened) {
        h->ShowfrmHorseInfo();
        Settle();
        auto* w = qobject_cast<TfrmHorse*>(area.activeSubWindow());
        ASSERT_TRUE(w);
        ExpectInside(area, w, "horse window");
        EXPECT_TRUE(w->minimumSizeHint().width() <= area.viewport()->width() &&
                    w->minimumSizeHint().height() <= area.viewport()->height())
            << w->minimumSizeHint().width() << 'x' << w->minimumSizeHint().height();
        horses << w;
    }

    // Every page of the fed horse's window as its commands show them.
    TfrmHorse* horse = horses.first();
    area.setActiveSubWindow(horse);
    for (const THorsePage p : {hpOverview, hpProperties, hpBodyWeight, hpDiary, hpTreatments, hpReports, hpRequirements,
                               hpSelectFeeds, hpAllocateFeed, hpRation, hpNutrientGraphics, hpMealSheet, hpMobileRation,
                               hpRationHistory}) {
        horse->ShowPage(p);
        QWidget* page = horse->Page(p) ? horse->Page(p)->Page() : nullptr;
        ASSERT_TRUE(page) << int(p);
        ExpectWholeOrScrolling(area, horse, page, QStringLiteral("fit-horse-") + size);
    }
    area.setActiveSubWindow(stableWindow);
    auto* stablePages = stableWindow->findChild<QTabWidget*>(QStringLiteral("pcForm"));
    for (int i = 0; i < stablePages->count(); ++i) {
        stablePages->setCurrentIndex(i);
        ExpectWholeOrScrolling(area, stableWindow, stablePages->widget(i), QStringLiteral("fit-stable-") + size);
    }

    // The main window made smaller: every window moves and shrinks into the area left.
    main.resize(main.size() - QSize(300, 200));
    Settle();
    for (QMdiSubWindow* w : area.subWindowList())
        ExpectInside(area, w, qPrintable(w->objectName()));
    SaveShot(main, QStringLiteral("fit-shrunk-") + size);
    EXPECT_TRUE(Watch.Boxes.isEmpty()) << Watch.Boxes.join(u'\n').toStdString();
    for (const auto& question : notifier.Questions)
        ADD_FAILURE() << "asked: " << question.Text.toStdString();
}

TEST_P(HorseStableWindowFitTest, WindowsOpenedFromTheTreeFitAndKeepTheirSizes)
{
    TRecordingHtmlViews views; // no browser engine: the feed windows' views record what they show
    Tmainform& main = StartedOnTheScreen();
    TRecordingNotifier notifier;
    Watch.Start();
    QMdiArea& area = *main.mdiArea;
    const QString size = QString::fromLatin1(GetParam().Name);
    TMainTreeServices& tree = main.TreeServices();

    // A stable with two horses and its feed list.
    TStable* stable = nullptr;
    for (TStable* s : main.TreeStables())
        if (!stable && s->ActiveHorseList().size() >= 2)
            stable = s;
    ASSERT_TRUE(stable);
    TTreeNode* listNode = tree.FindFeedListTreeNode(stable->StableFeedList().FeedListName);
    ASSERT_TRUE(listNode);

    // Each window opened from the tree opens inside, and those open before keep their sizes.
    QMdiSubWindow* stableWindow = OpenFromTree(main, stable->Name());
    ASSERT_TRUE(qobject_cast<TfrmStableInfo*>(stableWindow));
    ExpectInside(area, stableWindow, "stable window");
    QMap<QMdiSubWindow*, QSize> sizes = Sizes(area);
    QList<TfrmHorse*> horses;
    for (const QString& name : stable->ActiveHorseList().mid(0, 2)) {
        auto* horse = qobject_cast<TfrmHorse*>(OpenFromTree(main, name));
        ASSERT_TRUE(horse) << name.toStdString();
        ExpectInside(area, horse, "horse window");
        ExpectSizesKept(sizes, area, "a horse opened");
        sizes = Sizes(area);
        horses << horse;
    }
    QMdiSubWindow* listWindow = OpenFromTree(main, listNode->Text);
    ASSERT_TRUE(listWindow && AsFeedListWindow(listWindow));
    ExpectInside(area, listWindow, "feed list window");
    ExpectSizesKept(sizes, area, "the feed list opened");
    ExpectEveryPageWholeOrScrolling(area, listWindow, listWindow->findChild<QTabWidget*>(QStringLiteral("pcForm")),
                                    QStringLiteral("fit-feedlist-") + size);

    // A new feed mix (File menu) over them.
    sizes = Sizes(area);
    TScriptedTextInput mixName({QStringLiteral("Fit mix")});
    main.Action(QStringLiteral("miNewFeedMix"))->trigger();
    Settle();
    QMdiSubWindow* mixWindow = area.activeSubWindow();
    ASSERT_TRUE(mixWindow && AsFeedCalculator(mixWindow));
    ExpectInside(area, mixWindow, "feed mix window");
    ExpectSizesKept(sizes, area, "the feed mix opened");
    ExpectEveryPageWholeOrScrolling(area, mixWindow, mixWindow->findChild<QTabWidget*>(QStringLiteral("pcForm")),
                                    QStringLiteral("fit-feedmix-") + size);

    // Cascading (the Windows menu) steps the windows down and right and keeps their sizes.
    sizes = Sizes(area);
    main.Action(QStringLiteral("miCascadeWindows"))->trigger();
    Settle();
    ExpectSizesKept(sizes, area, "cascading");
    const QList<QMdiSubWindow*> stack = area.subWindowList(QMdiArea::StackingOrder);
    for (int i = 1; i < stack.size(); ++i)
        EXPECT_TRUE(stack[i]->x() > stack[i - 1]->x() && stack[i]->y() > stack[i - 1]->y())
            << stack[i]->windowTitle().toStdString();
    for (QMdiSubWindow* w : area.subWindowList())
        ExpectInside(area, w, qPrintable(w->windowTitle()));
    SaveShot(main, QStringLiteral("fit-cascaded-") + size);

    // The horse's feed trees give a name that is cut whole on hover.
    area.setActiveSubWindow(horses.first());
    horses.first()->ShowPage(hpSelectFeeds);
    Settle();
    for (const char* name : {"tvRoughages", "tvConcentrates", "tvVitMin"}) {
        auto* feeds = horses.first()->findChild<QTreeWidget*>(QLatin1String(name));
        ASSERT_TRUE(feeds) << name;
        ExpectCutNamesOnHover(feeds);
    }
    EXPECT_TRUE(Watch.Boxes.isEmpty()) << Watch.Boxes.join(u'\n').toStdString();
}

// With the main window as a user's preferences size it (95 % of the screen's width), the
// stable window's and the feed-mix window's pages fit their windows' width: none scrolls
// sideways.
TEST_P(HorseStableWindowFitTest, TheStableAndFeedMixPagesNeedNoSidewaysScrolling)
{
    TRecordingHtmlViews views;
    Tmainform& main = StartedOnTheScreen();
    TRecordingNotifier notifier;
    Watch.Start();
    const TUserPreferences preferences;
    main.resize(MainFormGeometry(GetParam().Screen, &preferences).size() - QSize(0, 30));
    Settle();
    QMdiArea& area = *main.mdiArea;
    TStable* stable = nullptr;
    for (TStable* s : main.TreeStables())
        if (!stable && s->ActiveHorseList().size() >= 2)
            stable = s;
    ASSERT_TRUE(stable);
    QMdiSubWindow* stableWindow = OpenFromTree(main, stable->Name());
    ASSERT_TRUE(qobject_cast<TfrmStableInfo*>(stableWindow));
    // A horse with a report saved under a name of the user's own: its overview shows every
    // button under the short reports.
    THorse* horse = stable->GetHorse(stable->ActiveHorseList().first());
    ASSERT_TRUE(horse);
    ASSERT_TRUE(QDir().mkpath(HorseReportsFolder(*horse)));
    QFile report(HorseReportsFolder(*horse) + QFileInfo(HorseInfoFileName(*horse, 9)).completeBaseName() +
                 QStringLiteral("_Winter.htm"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("<html></html>");
    report.close();
    ASSERT_GT(GetHorseReportFileCount(*horse), 0);
    auto* horseWindow = qobject_cast<TfrmHorse*>(OpenFromTree(main, horse->GetName()));
    ASSERT_TRUE(horseWindow);
    horseWindow->ShowPage(hpOverview);
    Settle();
    QWidget* overview = horseWindow->Page(hpOverview)->Page();
    auto* overviewScroll = overview->findChild<QScrollArea*>(overview->objectName() + QStringLiteral("Scroll"));
    ASSERT_NE(overviewScroll, nullptr);
    auto* reportsButton = overview->findChild<QPushButton*>(QStringLiteral("btnShowReports"));
    ASSERT_TRUE(reportsButton);
    EXPECT_TRUE(reportsButton->isVisible());
    EXPECT_LE(overviewScroll->widget()->minimumSizeHint().width(), overviewScroll->viewport()->width());
    EXPECT_FALSE(overviewScroll->horizontalScrollBar()->isVisible());
    TScriptedTextInput mixName({QStringLiteral("Fit mix")});
    main.Action(QStringLiteral("miNewFeedMix"))->trigger();
    Settle();
    QMdiSubWindow* mixWindow = area.activeSubWindow();
    ASSERT_TRUE(mixWindow && AsFeedCalculator(mixWindow));
    for (QMdiSubWindow* window : {stableWindow, mixWindow}) {
        area.setActiveSubWindow(window);
        auto* pages = window->findChild<QTabWidget*>(QStringLiteral("pcForm"));
        ASSERT_TRUE(pages);
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            Settle();
            QWidget* page = pages->widget(i);
            auto* scroll = page->findChild<QScrollArea*>(page->objectName() + QStringLiteral("Scroll"));
            ASSERT_NE(scroll, nullptr) << page->objectName().toStdString();
            EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width())
                << page->objectName().toStdString();
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << page->objectName().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HorseStableWindowFitTest, ::testing::ValuesIn(KFitScreens),
                         [](const ::testing::TestParamInfo<TFitScreen>& Info) {
                             return std::string("w") + std::string(Info.param.Name).substr(0, 4);
                         });

} // namespace
