// The horse window by keys: Tab leaves the amount, ration and meal-sheet grids after their
// last cell (Shift+Tab before their first), also from an open editor, and passes over the
// cells nobody types in; a grid reached by Tab has a current cell; the buttons beside the
// grids are reached by Tab, the tab bars' scroll arrows are not; Ctrl+PgDn and Ctrl+PgUp
// step through the pages; the page controls and their tabs tell a screen reader the page
// shown; a digit typed right after a click on an amount cell is the amount; the menus keep
// a letter for each entry.
#include "HorsePagesTestSupport.h"

#include "foundation/ui/Mnemonics.h"
#include "horsewindows/horse/HorseRationPage.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/mail/EMailUI.h"
#include "register/horsepages/uHorseAllocation.h"
#include "register/notify/uRegisterNotifier.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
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

TEST_F(HorseWindowKeysTest, TabPassesOverTheCellsNobodyTypesIn)
{
    // The amounts grid (name and unit read-only) and the ration grid (only the price typed).
    const struct {
        THorsePage Page;
        const char* Grid;
        int Column;
    } cases[] = {{hpAllocateFeed, "otAllocations", THorseAllocationModel::colAmount},
                 {hpRation, "otRation", THorseRationModel::colPrice}};
    TfrmHorse* w = OpenOn(hpAllocateFeed);
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Grid);
        w->ShowPage(c.Page);
        QCoreApplication::processEvents();
        auto* grid = PagesChild<QTableView>(w, c.Grid);
        ASSERT_NE(grid, nullptr);
        const QAbstractItemModel* m = grid->model();
        ASSERT_GT(m->rowCount(), 1);
        grid->setFocus();
        grid->setCurrentIndex(m->index(0, c.Column));
        Key(Qt::Key_Tab);
        EXPECT_EQ(grid->currentIndex(), m->index(1, c.Column));
        EXPECT_TRUE(Within(Focus(), grid));
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(grid->currentIndex(), m->index(0, c.Column));
        // Before the first cell to type in, the control before the grid.
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_FALSE(Within(Focus(), grid)) << (Focus() ? Focus()->objectName().toStdString() : "none");

        if (c.Page != hpAllocateFeed)
            continue;
        // From an open editor: the amount taken, the next row's amount opened for typing.
        grid->setFocus();
        grid->setCurrentIndex(m->index(0, c.Column));
        Key(Qt::Key_F2);
        ASSERT_TRUE(qobject_cast<QLineEdit*>(Focus()));
        QTest::keyClicks(Focus(), QStringLiteral("3"));
        Key(Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(grid->model()->index(0, c.Column).data().toString().trimmed().toDouble(), 3.0);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, c.Column));
        ASSERT_TRUE(qobject_cast<QLineEdit*>(Focus()));
        QTest::keyClicks(Focus(), QStringLiteral("2"));
        Key(Qt::Key_Return);
        EXPECT_DOUBLE_EQ(grid->model()->index(1, c.Column).data().toString().trimmed().toDouble(), 2.0);
    }
}

TEST_F(HorseWindowKeysTest, TheAmountsGridReachedByTabHasItsFirstAmountCurrent)
{
    TfrmHorse* w = OpenOn(hpAllocateFeed);
    ASSERT_NE(w, nullptr);
    // No scroll arrow of a tab bar is a Tab stop.
    for (QTabBar* bar : w->findChildren<QTabBar*>())
        for (QToolButton* arrow : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_EQ(arrow->focusPolicy(), Qt::NoFocus) << bar->parent()->objectName().toStdString();

    // The grid without a current cell (as after its rows were made anew), entered from the
    // feeding pages' tab bar by Tab: the first amount is current and takes what is typed.
    auto* grid = PagesChild<QTableView>(w, "otAllocations");
    ASSERT_NE(grid, nullptr);
    grid->setCurrentIndex(QModelIndex());
    grid->clearSelection();
    PagesFeeding(w)->tabBar()->setFocus();
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), grid) << (Focus() ? Focus()->objectName().toStdString() : "none");
    const QModelIndex first = grid->model()->index(0, THorseAllocationModel::colAmount);
    EXPECT_EQ(grid->currentIndex(), first);
    EXPECT_TRUE(grid->selectionModel()->isSelected(first));
    Key(Qt::Key_4);
    Key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(first.data().toString().toDouble(), 4.0);
}

TEST_F(HorseWindowKeysTest, EachPageTabTellsAScreenReaderWhetherItIsSelected)
{
    TfrmHorse* w = OpenOn(hpAllocateFeed);
    ASSERT_NE(w, nullptr);
    for (const THorsePage page : {hpAllocateFeed, hpRation, hpOverview}) {
        w->ShowPage(page);
        QCoreApplication::processEvents();
        for (QTabWidget* tabs : {PagesForm(w), PagesFeeding(w)}) {
            SCOPED_TRACE(tabs->objectName().toStdString() + " " + std::to_string(page));
            QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->role(), QAccessible::PageTabList);
            int selected = 0;
            for (int i = 0; i < tabs->count(); ++i) {
                QAccessibleInterface* tab = bar->child(i);
                ASSERT_NE(tab, nullptr);
                EXPECT_EQ(tab->role(), QAccessible::PageTab);
                EXPECT_EQ(tab->text(QAccessible::Name), CaptionWithoutMnemonic(tabs->tabText(i)));
                EXPECT_EQ(tab->parent(), bar);
                EXPECT_EQ(bar->indexOfChild(tab), i);
                EXPECT_TRUE(tab->state().selectable);
                EXPECT_EQ(bool(tab->state().selected), i == tabs->currentIndex()) << i;
                selected += tab->state().selected ? 1 : 0;
            }
            EXPECT_EQ(selected, 1);
        }
    }
}

TEST_F(HorseWindowKeysTest, EveryMenuEntryKeepsALetterOfItsOwnWhenTheRationIsRenamed)
{
    TfrmHorse* w = OpenOn(hpOverview);
    ASSERT_NE(w, nullptr);
    THorse* h = w->HO();
    ASSERT_NE(h, nullptr);
    const auto lettersOf = [](const QList<QAction*>& Actions) {
        QStringList missing;
        QSet<QChar> letters;
        for (QAction* action : Actions) {
            if (action->isSeparator() || action->text().isEmpty())
                continue;
            const QChar letter = CaptionMnemonic(action->text());
            if (letter.isNull() || letters.contains(letter))
                missing << action->text();
            letters.insert(letter);
        }
        return missing;
    };
    auto* bar = w->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    for (const QString& name : {QString(), QStringLiteral("Winter")}) {
        SCOPED_TRACE(name.toStdString());
        h->FeedList->FeedListName = name;
        RegisterNotifier().NotifyHorseChanged(h, THorseChange::Ration);
        EXPECT_EQ(lettersOf(bar->actions()), QStringList());
        for (QAction* menu : bar->actions())
            if (menu->menu()) {
                EXPECT_EQ(lettersOf(menu->menu()->actions()), QStringList()) << menu->text().toStdString();
            }
    }
    // The ration's entry reads the ration's name.
    auto* ration = w->findChild<QAction*>(QStringLiteral("miShowRation"));
    ASSERT_NE(ration, nullptr);
    EXPECT_TRUE(CaptionWithoutMnemonic(ration->text()).contains(QStringLiteral("Winter")));
}

} // namespace
