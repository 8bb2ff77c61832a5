// The stable window at the two screen sizes users have (1366x768 and 1600x1000): every page
// opens fully inside the main window's area. With LYNVALE_SHOT_DIR set, each page is also
// saved as a picture to look at.
#include "HorsePagesTestSupport.h"
#include "common/ui/ShotSupport.h"
#include "horsewindows/stable/frmStable.h"
#include "register/horse/uHorse.h"
#include "register/stable/uHorseGroups.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiSubWindow>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// One screen size under test: Name labels the test instance and the picture files, and Area is the
// size PagesArea is given before the stable window opens.
struct TShotScreen {
    const char* Name;
    QSize Area; // the main window's inner area: the screen less frame, menu, tool bar and side tree
};

// Each area is the screen less 260 across and 120 down, so 1366x768 gives 1106x648 and 1600x1000
// gives 1340x880.
const TShotScreen KShotScreens[] = {{"1366x768", QSize(1366 - 260, 768 - 120)},
                                    {"1600x1000", QSize(1600 - 260, 1000 - 120)}};

class StableWindowShotsTest : public THorsePagesTest, public ::testing::WithParamInterface<TShotScreen> {
protected:
    // The area is resized and made the active window before the test opens the stable window, so
    // the window is placed and measured against this screen's area.
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        PagesArea.resize(GetParam().Area);
        PagesArea.activateWindow();
        QApplication::setActiveWindow(&PagesArea);
    }

    // A stable of three active horses fed in two meals, one archived horse and a group.
    static TStable& ShotStable()
    {
        // s is taken before the move; moving the unique_ptr hands the same object to
        // GStableCollection, so s still refers to the stable the collection now owns.
        auto owned = std::make_unique<TStable>(QStringLiteral("Blakken stall"));
        TStable& s = *owned;
        GStableCollection().AddStable(std::move(owned));
        s.NumberOfMeals = 2;
        // The fourth tuple is the archived horse; the other three stay active.
        for (const auto& [name, category, archived] :
             {std::tuple{"Blakken", acMaintenance, false}, std::tuple{"Stella", acPregnant, false},
              std::tuple{"Tindra", acYoung, false}, std::tuple{"Gamle Brun", acMaintenance, true}}) {
            auto horse = std::make_unique<THorse>(QString::fromUtf8(name));
            horse->Data.AnimalCategory = category;
            horse->SetArchived(archived);
            s.AddHorse(std::move(horse));
        }
        auto group = std::make_unique<THorseGroup>(QStringLiteral("Unghester"));
        auto activity = std::make_unique<THorseGroupActivity>();
        activity->ActivityName = QStringLiteral("Beite");
        activity->HorseCount = 4;
        activity->Duration = 90;
        activity->StartDate = QDate(2026, 5, 1);
        group->AddActivity(std::move(activity));
        s.HorseGroups().AddGroup(std::move(group));
        return s;
    }

    // For a page named P on the 1366x768 screen this gives "stable-P-1366x768", so each page and
    // screen size gets its own picture name.
    QString ShotName(const QString& Page) const
    {
        return QStringLiteral("stable-%1-%2").arg(Page, QString::fromLatin1(GetParam().Name));
    }
};

TEST_P(StableWindowShotsTest, EveryPageOpensInsideTheArea)
{
    TStable& stable = ShotStable();
    stable.ShowfrmStableInfo();
    auto* book = RegisteredHorseStableWindowBook();
    // A missing window book and a window that is not a TfrmStableInfo both end as nullptr and stop
    // the test at the assert below.
    auto* w = book ? qobject_cast<TfrmStableInfo*>(book->StableWindowOf(&stable)) : nullptr;
    ASSERT_NE(w, nullptr);
    auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pcForm"));
    ASSERT_NE(pages, nullptr);
    int shown = 0;
    // Hidden tabs are neither checked, saved nor counted.
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i))
            continue;
        pages->setCurrentIndex(i);
        // Pending events are handled and queued layout requests are sent, so the window's size
        // after switching pages is settled before its frame is measured.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString page = pages->widget(i)->objectName();
        SCOPED_TRACE(page.toStdString());
        // The right and bottom edges may reach one pixel past the viewport's width and height.
        EXPECT_LE(w->frameGeometry().right(), PagesArea.viewport()->width() + 1) << GetParam().Name;
        EXPECT_LE(w->frameGeometry().bottom(), PagesArea.viewport()->height() + 1) << GetParam().Name;
        EXPECT_GE(w->frameGeometry().left(), 0);
        EXPECT_GE(w->frameGeometry().top(), 0);
        SaveShot(PagesArea, ShotName(page));
        ++shown;
    }
    // At least six visible pages must have been checked and saved on each screen size.
    EXPECT_GE(shown, 6);
}

INSTANTIATE_TEST_SUITE_P(Screens, StableWindowShotsTest, ::testing::ValuesIn(KShotScreens),
                         [](const ::testing::TestParamInfo<TShotScreen>& Info) {
                             // The instance name is "w" plus the first four characters of Name:
                             // "1366x768" gives "w1366" and "1600x1000" gives "w1600".
                             return std::string("w") + std::string(Info.param.Name).substr(0, 4);
                         });

} // namespace
