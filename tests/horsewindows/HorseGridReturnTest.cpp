// Return in the horse window's amount grids: an amount typed and Return in every row, the
// edit committed and its editor gone before the next row is taken, with no word from the
// view about an editor it does not own (which came before a crash in the program).
#include "HorsePagesTestSupport.h"

#include "horsewindows/horse/HorseAllocationPage.h"
#include "horsewindows/horse/HorseMealSheetPage.h"
#include "register/horsepages/uHorseAllocation.h"
#include "register/stable/uStable.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

QStringList GGridWarnings;
QtMessageHandler GGridPreviousHandler = nullptr;

void GridWarningHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (Message.contains(QStringLiteral("editor")))
        GGridWarnings << Message;
    if (GGridPreviousHandler)
        GGridPreviousHandler(Type, Context, Message);
}

class HorseGridReturnTest : public THorsePagesTest {
protected:
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        GGridWarnings.clear();
        GGridPreviousHandler = qInstallMessageHandler(GridWarningHandler);
    }
    void TearDown() override
    {
        qInstallMessageHandler(GGridPreviousHandler);
        THorsePagesTest::TearDown();
    }

    // Types Text into Grid's cell (Row, Column) through its editor named Editor and ends
    // it with Return, as a user does; then lets the program run on: deleted editors go
    // first, then what was queued.
    static void TypeAndReturn(QTableView* Grid, int Row, int Column, const char* Editor, const QString& Text)
    {
        Grid->setFocus();
        Grid->setCurrentIndex(Grid->model()->index(Row, Column));
        QTest::keyClick(Grid, Qt::Key_F2);
        auto* editor = Grid->findChild<QLineEdit*>(QString::fromLatin1(Editor));
        ASSERT_NE(editor, nullptr) << Row;
        ASSERT_TRUE(editor->isVisible()) << Row;
        editor->selectAll();
        QTest::keyClicks(editor, Text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Every row of Grid's Column gets an amount; the typed value is what the cell shows,
    // Return takes the next row (from the last back to the first) when MovesOn.
    static void ThroughEveryRow(QTableView* Grid, int Column, const char* Editor, bool MovesOn)
    {
        const int rows = Grid->model()->rowCount();
        ASSERT_GT(rows, 1);
        for (int row = 0; row < rows; ++row) {
            SCOPED_TRACE(row);
            const QString typed = QString::number(row + 2);
            TypeAndReturn(Grid, row, Column, Editor, typed);
            EXPECT_DOUBLE_EQ(Grid->model()->index(row, Column).data().toString().toDouble(), typed.toDouble());
            EXPECT_EQ(Grid->findChildren<QLineEdit*>(QString::fromLatin1(Editor)).size(), 0);
            EXPECT_EQ(Grid->currentIndex().row(), MovesOn ? (row + 1) % rows : row);
            EXPECT_EQ(Grid->currentIndex().column(), Column);
        }
        EXPECT_TRUE(GGridWarnings.isEmpty()) << GGridWarnings.join(u'\n').toStdString();
    }
};

TEST_F(HorseGridReturnTest, AllocationGridTakesEachAmountAndMovesDown)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Returner")));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpAllocateFeed);
    auto* grid = PagesChild<QTableView>(w, "otAllocations");
    ASSERT_NE(grid, nullptr);
    ThroughEveryRow(grid, THorseAllocationModel::colAmount, "OvcTCNumericField1", true);
    // The amounts are the ration's: 2 kg hay on the first row.
    const int hayID = grid->model()->index(0, THorseAllocationModel::colName).data(THorseAllocationModel::FeedIDRole).toInt();
    EXPECT_DOUBLE_EQ(h.FeedList->GetKilo(hayID), 2.0);
}

TEST_F(HorseGridReturnTest, ExerciseGridTakesEachAmountAndMovesDown)
{
    auto mare = MakeMare(QStringLiteral("Trainer"));
    mare->Data.AnimalCategory = acTraining;
    mare->Data.UserDefWorkFactor = 0.5;
    THorse& h = PagesAdd(std::move(mare));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpProperties);
    auto* grid = PagesChild<QTableView>(w, "otAllocations2");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    ThroughEveryRow(grid, THorseAllocationModel::colAmount, "otallocationsNumField2", true);
}

TEST_F(HorseGridReturnTest, MealSheetTakesEachMeal)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Mealtime")));
    h.OwnerStablePtr->NumberOfMeals = 3;
    h.OwnerStablePtr->MealHours = h.MealHours;
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpMealSheet);
    auto* grid = PagesChild<QTableView>(w, "otMealSheet");
    ASSERT_NE(grid, nullptr);
    // The first meal of every feed emptied (each held some): the rest shows what was taken.
    const int rows = grid->model()->rowCount();
    ASSERT_EQ(rows, 4);
    for (int row = 0; row < rows; ++row) {
        SCOPED_TRACE(row);
        ASSERT_GT(grid->model()->index(row, 0).data().toString().toDouble(), 0.0);
        TypeAndReturn(grid, row, 0, "nf_MealSheet", QStringLiteral("0"));
        EXPECT_DOUBLE_EQ(grid->model()->index(row, 0).data().toString().toDouble(), 0.0);
        EXPECT_EQ(grid->findChildren<QLineEdit*>(QStringLiteral("nf_MealSheet")).size(), 0);
    }
    EXPECT_TRUE(GGridWarnings.isEmpty()) << GGridWarnings.join(u'\n').toStdString();
}

} // namespace
