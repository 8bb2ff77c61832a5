// The horse window by keys: Tab leaves the amount, ration and meal-sheet grids after their
// last cell (Shift+Tab before their first), also from an open editor; the buttons beside
// the grids are reached by Tab; Ctrl+PgDn and Ctrl+PgUp step through the pages; the page
// controls tell a screen reader the page shown; a digit typed right after a click on an
// amount cell is the amount.
#include "HorsePagesTestSupport.h"

#include "output/mail/EMailUI.h"
#include "register/horsepages/uHorseAllocation.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace {

class HorseWindowKeysTest : public THorsePagesTest {
protected:
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        PagesArea.activateWindow();
        QApplication::setActiveWindow(&PagesArea);
    }
    void TearDown() override
    {
        ResetEmailChannel();
        THorsePagesTest::TearDown();
    }

    // The mare's window on Page.
    TfrmHorse* OpenOn(THorsePage Page)
    {
        THorse& h = PagesAdd(MakeMare(QStringLiteral("Keys")));
        // Three meals in the stable as in the mare's own times: her meal sheet has rows.
        h.OwnerStablePtr->NumberOfMeals = 3;
        h.OwnerStablePtr->MealHours = h.MealHours;
        TfrmHorse* w = PagesOpen(h);
        if (w) {
            w->ShowPage(Page);
            QCoreApplication::processEvents();
        }
        return w;
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    static bool Within(const QWidget* Widget, const QWidget* Ancestor)
    {
        return Widget && (Widget == Ancestor || Ancestor->isAncestorOf(Widget));
    }
    static void Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Focus(), Key, Modifiers);
        QCoreApplication::processEvents();
    }
    // The last cell as the user reads the grid, and the first.
    static QModelIndex LastCell(const QTableView* Grid)
    {
        const QAbstractItemModel* m = Grid->model();
        return m->index(m->rowCount() - 1, m->columnCount() - 1);
    }
};

struct TGridCase {
    THorsePage Page;
    const char* Grid;
};

const TGridCase KGrids[] = {{hpAllocateFeed, "otAllocations"}, {hpRation, "otRation"}, {hpMealSheet, "otMealSheet"}};

TEST_F(HorseWindowKeysTest, TabLeavesEachGridAfterItsLastCellAndShiftTabBeforeItsFirst)
{
    TfrmHorse* w = OpenOn(hpAllocateFeed);
    ASSERT_NE(w, nullptr);
    for (const TGridCase& c : KGrids) {
        SCOPED_TRACE(c.Grid);
        w->ShowPage(c.Page);
        QCoreApplication::processEvents();
        auto* grid = PagesChild<QTableView>(w, c.Grid);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->isVisible());
        const QAbstractItemModel* m = grid->model();
        ASSERT_GT(m->rowCount(), 1);

        // Within the grid Tab goes on from cell to cell.
        grid->setFocus();
        grid->setCurrentIndex(m->index(0, 0));
        Key(Qt::Key_Tab);
        EXPECT_TRUE(Within(Focus(), grid));
        EXPECT_NE(grid->currentIndex(), m->index(0, 0));

        // After the last cell the next control, not the first cell again.
        grid->setFocus();
        grid->setCurrentIndex(LastCell(grid));
        Key(Qt::Key_Tab);
        EXPECT_FALSE(Within(Focus(), grid)) << (Focus() ? Focus()->objectName().toStdString() : "none");
        EXPECT_EQ(grid->currentIndex(), LastCell(grid));

        // Before the first cell the control before.
        grid->setFocus();
        grid->setCurrentIndex(m->index(0, 0));
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_FALSE(Within(Focus(), grid)) << (Focus() ? Focus()->objectName().toStdString() : "none");
    }
}

TEST_F(HorseWindowKeysTest, TabInTheLastAmountsEditorCommitsItAndLeavesTheGrid)
{
    TfrmHorse* w = OpenOn(hpAllocateFeed);
    ASSERT_NE(w, nullptr);
    auto* grid = PagesChild<QTableView>(w, "otAllocations");
    ASSERT_NE(grid, nullptr);
    const int last = grid->model()->rowCount() - 1;
    const QModelIndex amount = grid->model()->index(last, THorseAllocationModel::colAmount);
    grid->setFocus();
    grid->setCurrentIndex(amount);
    Key(Qt::Key_F2);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(Focus()));
    QTest::keyClicks(Focus(), QStringLiteral("4"));
    // Tab through the cells after the amount, then out.
    for (int step = 0; step < grid->model()->columnCount() && Within(Focus(), grid); ++step)
        Key(Qt::Key_Tab);
    EXPECT_FALSE(Within(Focus(), grid)) << (Focus() ? Focus()->objectName().toStdString() : "none");
    EXPECT_EQ(grid->currentIndex().row(), last);
    EXPECT_DOUBLE_EQ(amount.data().toString().toDouble(), 4.0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(grid->findChildren<QLineEdit*>(QStringLiteral("OvcTCNumericField1")).isEmpty());
}

TEST_F(HorseWindowKeysTest, TheButtonsBesideTheGridsAreReachedByTab)
{
    SetEmailChannel(1);
    struct TCase {
        THorsePage Page;
        const char* Grid;
        QStringList Buttons;
    } cases[] = {{hpRation, "otRation", {QStringLiteral("btnShowNutrientInfo"), QStringLiteral("btnEmail_Ration")}},
                 {hpMealSheet, "otMealSheet", {QStringLiteral("btnFordelLikt")}}};
    TfrmHorse* w = OpenOn(hpAllocateFeed);
    ASSERT_NE(w, nullptr);
    w->UpdateEmailUI();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Grid);
        w->ShowPage(c.Page);
        QCoreApplication::processEvents();
        auto* grid = PagesChild<QTableView>(w, c.Grid);
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, 0));
        // The meal sheet's last feed taken out of its meals: it can be shared out equally.
        if (auto* reset = PagesChild<QPushButton>(w, "btnNullstill"); reset && c.Page == hpMealSheet)
            reset->click();
        QStringList reached;
        for (int step = 0; step < 200; ++step) {
            Key(Qt::Key_Tab);
            if (Focus())
                reached << Focus()->objectName();
        }
        for (const QString& button : c.Buttons) {
            EXPECT_TRUE(reached.contains(button)) << button.toStdString();
            auto* b = PagesChild<QPushButton>(w, button.toLatin1().constData());
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->isEnabled()) << button.toStdString();
        }
    }
}

TEST_F(HorseWindowKeysTest, ControlPageDownAndUpStepThroughThePagesAndTheirNamesFollow)
{
    TfrmHorse* w = OpenOn(hpAllocateFeed);
    ASSERT_NE(w, nullptr);
    QTabWidget* form = PagesForm(w);
    QTabWidget* feeding = PagesFeeding(w);
    const auto shownName = [](QTabWidget* Tabs) { return Tabs->tabText(Tabs->currentIndex()).replace(QStringLiteral("&&"), QStringLiteral("&")); };
    // The name given to the control (a screen reader is told when it changes) and the one it reads.
    const auto accessibleName = [](QWidget* Widget) { return Widget->accessibleName(); };
    const auto readName = [](QWidget* Widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Widget);
        return face ? face->text(QAccessible::Name) : QString();
    };

    // From the amount grid: the feeding pages step, the window's page stays.
    auto* grid = PagesChild<QTableView>(w, "otAllocations");
    grid->setFocus();
    const int allocation = feeding->currentIndex();
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_GT(feeding->currentIndex(), allocation);
    EXPECT_TRUE(feeding->isTabVisible(feeding->currentIndex()));
    EXPECT_EQ(form->currentWidget(), feeding->parentWidget());
    EXPECT_EQ(accessibleName(feeding), shownName(feeding));
    EXPECT_EQ(accessibleName(feeding->tabBar()), shownName(feeding));
    EXPECT_EQ(readName(feeding), shownName(feeding));
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(feeding->currentIndex(), allocation);
    EXPECT_EQ(accessibleName(feeding->tabBar()), shownName(feeding));

    // From the window's own tab bar: the window's pages.
    form->tabBar()->setFocus();
    const int feedingPage = form->currentIndex();
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_NE(form->currentIndex(), feedingPage);
    EXPECT_TRUE(form->isTabVisible(form->currentIndex()));
    EXPECT_EQ(accessibleName(form->tabBar()), shownName(form));
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(form->currentIndex(), feedingPage);
}

TEST_F(HorseWindowKeysTest, ADigitTypedRightAfterAClickOnAnAmountIsTheAmount)
{
    TfrmHorse* w = OpenOn(hpAllocateFeed);
    ASSERT_NE(w, nullptr);
    auto* grid = PagesChild<QTableView>(w, "otAllocations");
    ASSERT_NE(grid, nullptr);
    // A click on a cell not yet current, and a click on the current cell.
    for (const int row : {1, 1, 2}) {
        SCOPED_TRACE(row);
        const QModelIndex amount = grid->model()->index(row, THorseAllocationModel::colAmount);
        const QPoint at = grid->visualRect(amount).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::keyClick(Focus(), Qt::Key_7);
        // The click's late edit comes after the typing.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::keyClick(Focus(), Qt::Key_Return);
        QTest::qWait(20);
        EXPECT_DOUBLE_EQ(amount.data().toString().toDouble(), 7.0) << amount.data().toString().toStdString();
    }
}

} // namespace
