// The program's grid by keys: Enter walks down a column and goes round to the first row,
// Tab leaves after the last cell (before the first with Shift+Tab), a grid without Tab
// navigation is left at once, also from an open editor whose text is kept.
#include "foundation/ui/uGridView.h"

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&Window);
        Before = new QLineEdit(&Window);
        Grid = new TGridView(&Window);
        After = new QLineEdit(&Window);
        for (QWidget* w : {static_cast<QWidget*>(Before), static_cast<QWidget*>(Grid), static_cast<QWidget*>(After)})
            layout->addWidget(w);
        Model.setRowCount(3);
        Model.setColumnCount(3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                auto* item = new QStandardItem(QStringLiteral("%1,%2").arg(r).arg(c));
                item->setEditable(c == 1);
                Model.setItem(r, c, item);
            }
        Grid->setModel(&Model);
        Grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        Window.show();
        Window.activateWindow();
        QApplication::setActiveWindow(&Window);
        Grid->setFocus();
        QCoreApplication::processEvents();
    }

    static QWidget* Focus() { return QApplication::focusWidget(); }
    void Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Focus(), Key, Modifiers);
        QCoreApplication::processEvents();
    }
    bool InGrid() const { return Focus() && (Focus() == Grid || Grid->isAncestorOf(Focus())); }

    QWidget Window;
    QStandardItemModel Model;
    QLineEdit* Before = nullptr;
    TGridView* Grid = nullptr;
    QLineEdit* After = nullptr;
};

TEST_F(GridViewTest, TheNextRowKeepsTheColumnGoesRoundAndStartsInTheGivenColumn)
{
    struct TCase {
        int Row;
        int Column; // -1: no active cell
        int ExpectedRow;
        int ExpectedColumn;
    };
    for (const TCase& c : {TCase{0, 1, 1, 1}, TCase{1, 2, 2, 2}, TCase{2, 1, 0, 1}, TCase{-1, -1, 0, 1}}) {
        SCOPED_TRACE(c.Row);
        Grid->setCurrentIndex(c.Row < 0 ? QModelIndex() : Model.index(c.Row, c.Column));
        MoveToNextRow(Grid, 1);
        EXPECT_EQ(Grid->currentIndex(), Model.index(c.ExpectedRow, c.ExpectedColumn));
    }
    QStandardItemModel empty;
    Grid->setModel(&empty);
    MoveToNextRow(Grid, 1);
    EXPECT_FALSE(Grid->currentIndex().isValid());
}

TEST_F(GridViewTest, ReturnWithoutAnEditorMovesDownAndRoundToTheFirstRow)
{
    MoveDownOnReturn(Grid, 1);
    Grid->setCurrentIndex(Model.index(1, 1));
    Key(Qt::Key_Return);
    EXPECT_EQ(Grid->currentIndex(), Model.index(2, 1));
    Key(Qt::Key_Enter);
    EXPECT_EQ(Grid->currentIndex(), Model.index(0, 1));
    EXPECT_FALSE(Grid->IsEditing());
}

TEST_F(GridViewTest, TabLeavesAfterTheLastCellAndBeforeTheFirst)
{
    Grid->setCurrentIndex(Model.index(0, 0));
    Key(Qt::Key_Tab);
    EXPECT_TRUE(InGrid());
    EXPECT_EQ(Grid->currentIndex(), Model.index(0, 1));

    Grid->setCurrentIndex(Model.index(2, 2));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), After);

    Grid->setFocus();
    Grid->setCurrentIndex(Model.index(0, 0));
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), Before);
}

TEST_F(GridViewTest, WithoutTabNavigationTabLeavesAtOnceAlsoFromAnEditorWhoseTextIsKept)
{
    Grid->setTabKeyNavigation(false);
    Grid->setCurrentIndex(Model.index(0, 1));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), After);

    Grid->setFocus();
    Grid->setCurrentIndex(Model.index(1, 1));
    Key(Qt::Key_F2);
    ASSERT_TRUE(Grid->IsEditing());
    auto* editor = qobject_cast<QLineEdit*>(Focus());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("typed"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), After);
    EXPECT_FALSE(Grid->IsEditing());
    EXPECT_EQ(Model.index(1, 1).data().toString(), QStringLiteral("typed"));
}

TEST_F(GridViewTest, CommitEditClosesTheEditorAndKeepsWhatWasTyped)
{
    Grid->setCurrentIndex(Model.index(2, 1));
    Key(Qt::Key_F2);
    ASSERT_TRUE(Grid->IsEditing());
    qobject_cast<QLineEdit*>(Focus())->setText(QStringLiteral("kept"));
    Grid->CommitEdit();
    EXPECT_FALSE(Grid->IsEditing());
    EXPECT_EQ(Model.index(2, 1).data().toString(), QStringLiteral("kept"));
    // Nothing open: nothing happens.
    Grid->CommitEdit();
    EXPECT_EQ(Model.index(2, 1).data().toString(), QStringLiteral("kept"));
}

} // namespace
