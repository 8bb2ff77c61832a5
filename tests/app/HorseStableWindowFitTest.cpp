// The horse and stable windows inside the main window at the two screen sizes users have
// (1366x768 and 1600x1000) over the demo yard, with the tree and the system information beside the inner
// area as they open: each window opens whole inside the area (also a horse window opened
// over its stable's window), its pages scroll where they are taller than the window, and
// it stays inside when the area shrinks. With LYNVALE_SHOT_DIR set each page is saved as a
// picture to look at.

#include "common/ui/ProgramStartTest.h"
#include "common/ui/ShotSupport.h"
#include "horsewindows/horse/HorseWindowPage.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/stable/frmStable.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "shell/startup/SplashPicture.h"

#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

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

class HorseStableWindowFitTest : public TProgramStartTest, public ::testing::WithParamInterface<TFitScreen> {
protected:
    // The program started over the demo yard, its main window as it opens on the screen
    // less a title bar.
    Tmainform& StartedOnTheScreen()
    {
        EXPECT_TRUE(Program.Start());
        WriteFileBytes(UserDataFileName(), ReadFileBytes(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/../../tools/demo/UserData.xml")));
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
    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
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
};

TEST_P(HorseStableWindowFitTest, HorseAndStableWindowsOpenInsideTheAreaAndStayInsideWhenItShrinks)
{
    Tmainform& main = StartedOnTheScreen();
    TRecordingNotifier notifier; // the pages' messages are recorded, not shown
    QStringList dialogs;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&dialogs] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            dialogs << modal->objectName() + u' ' + modal->windowTitle() + u' ' + (box ? box->text() : QString());
            modal->close();
        }
    });
    watchdog.start(300);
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
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(u'\n').toStdString();
    for (const auto& question : notifier.Questions)
        ADD_FAILURE() << "asked: " << question.Text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, HorseStableWindowFitTest, ::testing::ValuesIn(KFitScreens),
                         [](const ::testing::TestParamInfo<TFitScreen>& Info) {
                             return std::string("w") + std::string(Info.param.Name).substr(0, 4);
                         });

} // namespace
