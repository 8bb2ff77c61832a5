// The horse and stable windows inside the main window at the two screen sizes users have
// (1366x768 and 1600x1000), with the tree and the system information beside the inner
// area as they open: each window opens whole inside the area (also a horse window opened
// over its stable's window), its pages scroll where they are taller than the window, and
// it stays inside when the area shrinks. With LYNVALE_SHOT_DIR set each page is saved as a
// picture to look at.

#include "common/ui/ProgramStartTest.h"
#include "common/ui/ShotSupport.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/stable/frmStable.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "shell/startup/SplashPicture.h"

#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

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
    // The main window as the program opens it on the screen, less a title bar.
    Tmainform& StartedOnTheScreen()
    {
        Tmainform& main = Started();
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
    // Every page shows its content whole or scrolls in the direction it is cut.
    static void ExpectPagesWholeOrScrolling(QMdiArea& Area, QMdiSubWindow* Window, QTabWidget* Pages, const QString& Shot,
                                            QTabWidget* Inner = nullptr, int InnerIndex = -1)
    {
        for (int i = 0; i < Pages->count(); ++i) {
            if (!Pages->isTabVisible(i))
                continue;
            Pages->setCurrentIndex(i);
            Settle();
            QWidget* page = Pages->widget(i);
            SCOPED_TRACE(page->objectName().toStdString());
            if (Inner && i == InnerIndex) {
                ExpectPagesWholeOrScrolling(Area, Window, Inner, Shot);
                continue;
            }
            auto* scroll = page->findChild<QScrollArea*>(page->objectName() + QStringLiteral("Scroll"));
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
            SaveShot(*Area.window(), Shot + u'-' + page->objectName());
        }
    }
};

TEST_P(HorseStableWindowFitTest, HorseAndStableWindowsOpenInsideTheAreaAndStayInsideWhenItShrinks)
{
    Tmainform& main = StartedOnTheScreen();
    QMdiArea& area = *main.mdiArea;
    ASSERT_TRUE(main.dockObjectTree->isVisible());
    ASSERT_TRUE(main.dockSystemInfo->isVisible());
    const QString size = QString::fromLatin1(GetParam().Name);
    RecordProperty("area", RectText(QRect(QPoint(0, 0), area.viewport()->size())));

    TStable* stable = nullptr;
    for (TStable* s : main.TreeStables())
        if (!stable && s->ActiveHorseList().size() >= 2)
            stable = s;
    ASSERT_TRUE(stable);
    stable->ShowfrmStableInfo();
    Settle();
    auto* stableWindow = qobject_cast<TfrmStableInfo*>(area.activeSubWindow());
    ASSERT_TRUE(stableWindow);
    ExpectInside(area, stableWindow, "stable window");

    // Two horses of the stable: each window steps down and right from the stable's.
    QList<TfrmHorse*> horses;
    for (const QString& name : stable->ActiveHorseList().mid(0, 2)) {
        stable->GetHorse(name)->ShowfrmHorseInfo();
        Settle();
        auto* w = qobject_cast<TfrmHorse*>(area.activeSubWindow());
        ASSERT_TRUE(w);
        ExpectInside(area, w, "horse window");
        EXPECT_TRUE(w->minimumSizeHint().width() <= area.viewport()->width() &&
                    w->minimumSizeHint().height() <= area.viewport()->height())
            << w->minimumSizeHint().width() << 'x' << w->minimumSizeHint().height();
        horses << w;
    }
    TfrmHorse* horse = horses.first();
    area.setActiveSubWindow(horse);
    auto* form = horse->findChild<QTabWidget*>(QStringLiteral("pcForm"));
    auto* feeding = horse->findChild<QTabWidget*>(QStringLiteral("pcFeeding"));
    ASSERT_TRUE(form && feeding);
    horse->ShowPage(hpAllocateFeed);
    horse->ShowPage(hpOverview);
    for (THorsePage p : {hpBodyWeight, hpDiary, hpReports, hpProperties})
        horse->SetPageTabVisible(p, true);
    ExpectPagesWholeOrScrolling(area, horse, form, QStringLiteral("fit-horse-") + size, feeding,
                                form->indexOf(feeding->parentWidget()));
    area.setActiveSubWindow(stableWindow);
    ExpectPagesWholeOrScrolling(area, stableWindow, stableWindow->findChild<QTabWidget*>(QStringLiteral("pcForm")),
                                QStringLiteral("fit-stable-") + size);

    // The main window made smaller: every window moves and shrinks into the area left.
    main.resize(main.size() - QSize(300, 200));
    Settle();
    for (QMdiSubWindow* w : area.subWindowList())
        ExpectInside(area, w, qPrintable(w->objectName()));
    SaveShot(main, QStringLiteral("fit-shrunk-") + size);
}

INSTANTIATE_TEST_SUITE_P(Screens, HorseStableWindowFitTest, ::testing::ValuesIn(KFitScreens),
                         [](const ::testing::TestParamInfo<TFitScreen>& Info) {
                             return std::string("w") + std::string(Info.param.Name).substr(0, 4);
                         });

} // namespace
