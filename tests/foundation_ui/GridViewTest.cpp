// The program's grid by keys: Enter walks down a column and goes round to the first row,
// Tab leaves after the last cell (before the first with Shift+Tab), a grid without Tab
// navigation is left at once, also from an open editor whose text is kept. An edit's end
// holds whatever its store sets off (a rebuild of the grid, an event loop as a server call
// or a progress bar runs one), and keys typed ahead land in the cells a spreadsheet puts
// them in.
#include "common/ui/GridCommitChecks.h"
#include "foundation/ui/uGridView.h"

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The grid's model; its store may run something after the value is in (what a page's
// model sets off when what was typed changes what it shows).
class TStoreModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    std::function<void()> AfterStore;
    // The rows shown anew, as a page does.
    void Rebuild()
    {
        beginResetModel();
        endResetModel();
    }
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override
    {
        if (!QStandardItemModel::setData(Index, Value, Role))
            return false;
        if (Role == Qt::EditRole && AfterStore) {
            const std::function<void()> after = AfterStore;
            after();
        }
        return true;
    }
};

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

    // The amount grids' setup: the number editor, Enter to the next row.
    void AsAmountGrid()
    {
        auto* numbers = new TNumberCellDelegate(Grid, QStringLiteral("nfAmount"), [](const QModelIndex&) {
            return NumberMask(4, 2);
        });
        numbers->EnterPressed = [grid = Grid] { MoveToNextRow(grid, 1); };
        Grid->setItemDelegate(numbers);
        MoveDownOnReturn(Grid, 1);
    }
    QString Cell(int Row) const { return Model.index(Row, 1).data().toString(); }
    bool EditorLeft() const
    {
        for (QLineEdit* editor : Grid->findChildren<QLineEdit*>(QStringLiteral("nfAmount")))
            if (editor->isVisible())
                return true;
        return false;
    }

    QWidget Window;
    TStoreModel Model;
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

TEST_F(GridViewTest, ReturnsCommitThroughWhatTheStoreSetsOff)
{
    AsAmountGrid();
    struct TCase {
        const char* Name;
        std::function<void()> AfterStore;
    };
    const TCase cases[] = {
        {"a server call", [] { RunServerCallLoop(); }},
        {"the rows shown anew", [this] { Model.Rebuild(); }},
        {"the rows shown anew, then a server call",
         [this] {
             Model.Rebuild();
             RunServerCallLoop();
         }},
        {"a progress bar's event loop", [] { QCoreApplication::processEvents(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TEditorWarnings warnings;
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            Model.AfterStore = c.AfterStore;
            Grid->setFocus();
            Grid->setCurrentIndex(Model.index(row, 1));
            Key(Qt::Key_F2);
            ASSERT_TRUE(Grid->IsEditing());
            QTest::keyClicks(Focus(), QString::number(row + 2));
            QTest::keyClick(Focus(), Qt::Key_Return);
            RunProgramLoop();
            Model.AfterStore = {};
            EXPECT_EQ(Cell(row), QString::number(row + 2));
            EXPECT_FALSE(Grid->IsEditing());
            EXPECT_FALSE(EditorLeft());
            EXPECT_EQ(Grid->currentIndex(), Model.index((row + 1) % 3, 1));
        }
        EXPECT_TRUE(warnings.Messages.isEmpty()) << warnings.Messages.join(u'\n').toStdString();
    }
}

TEST_F(GridViewTest, KeysTypedAheadLandWhereASpreadsheetPutsThem)
{
    AsAmountGrid();
    struct TCase {
        const char* Name;
        std::function<void()> Type;
        QStringList Cells; // the amounts of the three rows afterwards
        int CurrentRow;
    };
    const TCase cases[] = {
        {"F2 9 Tab 1 Return",
         [] { TypeAhead({TypedKey(Qt::Key_F2), TypedText("9"), TypedKey(Qt::Key_Tab), TypedText("1"), TypedKey(Qt::Key_Return)}); },
         {QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("2,1")},
         2},
        {"F2 9.5 Tab, a click on the third row, 60 Return",
         [this] {
             TypeAhead({TypedKey(Qt::Key_F2), TypedText("9.5"), TypedKey(Qt::Key_Tab), ClickedCell(Grid, 2, 1),
                        TypedText("60"), TypedKey(Qt::Key_Return)});
         },
         {QStringLiteral("9.5"), QStringLiteral("1,1"), QStringLiteral("60")},
         0},
        {"F2 9 Return 1 Return",
         [] { TypeAhead({TypedKey(Qt::Key_F2), TypedText("9"), TypedKey(Qt::Key_Return), TypedText("1"), TypedKey(Qt::Key_Return)}); },
         {QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("2,1")},
         2},
    };
    for (bool busyStore : {false, true}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (busyStore ? ", the store running an event loop" : ""));
            for (int row = 0; row < 3; ++row)
                Model.setData(Model.index(row, 1), QStringLiteral("%1,1").arg(row));
            // A store that lets input through (a progress bar's loop) takes the keys after it
            // while it runs.
            Model.AfterStore = busyStore ? std::function<void()>([] { QCoreApplication::processEvents(); }) : nullptr;
            Grid->setFocus();
            Grid->setCurrentIndex(Model.index(0, 1));
            QCoreApplication::processEvents();
            c.Type();
            Model.AfterStore = {};
            EXPECT_EQ(QStringList({Cell(0), Cell(1), Cell(2)}), c.Cells);
            EXPECT_FALSE(Grid->IsEditing());
            EXPECT_EQ(Grid->currentIndex(), Model.index(c.CurrentRow, 1));
        }
    }
}

} // namespace
