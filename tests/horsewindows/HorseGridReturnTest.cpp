// Return in the horse window's grids: an amount typed and Return in every row, the
// edit committed and its editor gone before the next row is taken, with no word from the
// view about an editor it does not own (which came before a crash in the program); and in
// every grid a commit whose store shows the grid anew and makes a server call.
#include "HorsePagesTestSupport.h"

#include "common/ui/GridCommitChecks.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/text/ComRut.h"
#include "horsewindows/horse/HorseAllocationPage.h"
#include "horsewindows/horse/HorseMealSheetPage.h"
#include "register/horsepages/uHorseAllocation.h"
#include "register/horsepages/uHorseBodyWeight.h"
#include "register/horsepages/uHorseMealSheet.h"
#include "register/horsepages/uHorseRationPage.h"
#include "register/stable/uStable.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace {

// The model of Grid under its proxies, as a T.
template <class T>
T& GridModel(const QTableView* Grid)
{
    QAbstractItemModel* model = Grid->model();
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(model))
        model = proxy->sourceModel();
    auto* typed = dynamic_cast<T*>(model);
    if (!typed)
        throw std::logic_error("the grid shows another model");
    return *typed;
}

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

// In every grid of the horse window: a value typed and Return, its store showing the grid
// anew (as the page does when the horse changes) and making a server call (whose loop runs
// what is queued) before the commit is over. The value is stored, no editor is left, and
// the view says nothing about an editor it no longer owns.
TEST_F(HorseGridReturnTest, EveryGridTakesAValueItsStoreShowsAnew)
{
    auto mare = MakeMare(QStringLiteral("Gridded"));
    mare->Data.AnimalCategory = acTraining;
    mare->Data.UserDefWorkFactor = 0.5;
    const QDate today = ClockToday();
    mare->BodyWeights.Add(DateToDelphiSerial(today.addDays(-20)), 480, 1);
    mare->BodyWeights.Add(DateToDelphiSerial(today), 500, 1);
    THorse& h = PagesAdd(std::move(mare));
    h.OwnerStablePtr->NumberOfMeals = 3;
    h.OwnerStablePtr->MealHours = h.MealHours;
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);

    using TTyping = std::function<void(QWidget*)>;
    const TTyping typed = [](QWidget* Editor) {
        auto* edit = qobject_cast<QLineEdit*>(Editor);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("3"));
    };
    const auto allocations = [](QTableView* Grid) { GridModel<THorseAllocationModel>(Grid).Refresh(); };
    struct TCase {
        const char* Name;
        THorsePage Page;
        const char* Grid;
        int Row;
        int Column;
        TTyping Type;
        std::function<void(QTableView*)> ShowAnew;
        std::function<bool(const QModelIndex&)> Stored;
    };
    const auto isThree = [](const QModelIndex& Cell) { return Cell.data().toString().toDouble() == 3.0; };
    const TCase cases[] = {
        // The page itself shows no amount anew: the server call alone.
        {"fed amounts", hpAllocateFeed, "otAllocations", 0, THorseAllocationModel::colAmount, typed, {}, isThree},
        {"exercise amounts", hpProperties, "otAllocations2", 1, THorseAllocationModel::colAmount, typed, allocations, isThree},
        {"ration prices", hpRation, "otRation", 0, THorseRationModel::colPrice, typed,
         [](QTableView* Grid) { GridModel<THorseRationModel>(Grid).Refresh(); }, isThree},
        {"meal sheet", hpMealSheet, "otMealSheet", 0, 0, typed,
         [](QTableView* Grid) { GridModel<THorseMealSheetModel>(Grid).Reload(); }, isThree},
        {"body weights, the weight", hpBodyWeight, "otWeights", 1, TBodyWeightsModel::colWeight,
         [](QWidget* Editor) {
             auto* edit = qobject_cast<QLineEdit*>(Editor);
             ASSERT_NE(edit, nullptr);
             edit->selectAll();
             QTest::keyClicks(edit, QStringLiteral("505"));
         },
         [&h](QTableView* Grid) { GridModel<TBodyWeightsModel>(Grid).SetHorse(&h); },
         [](const QModelIndex& Cell) { return Cell.data().toInt() == 505; }},
        // The date's own store sorts the weights anew.
        {"body weights, the date", hpBodyWeight, "otWeights", 1, TBodyWeightsModel::colDate,
         [today](QWidget* Editor) {
             auto* edit = qobject_cast<QDateEdit*>(Editor);
             ASSERT_NE(edit, nullptr);
             edit->setDate(today.addDays(-1));
         },
         {}, [today](const QModelIndex& Cell) { return Cell.data().toDate() == today.addDays(-1); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TEditorWarnings warnings;
        w->ShowPage(c.Page);
        auto* grid = PagesChild<QTableView>(w, c.Grid);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->isVisible());
        ASSERT_GT(grid->model()->rowCount(), c.Row);
        const QModelIndex cell = grid->model()->index(c.Row, c.Column);
        QWidget* editor = OpenCellEditor(grid, cell);
        ASSERT_NE(editor, nullptr);
        c.Type(editor);
        {
            const TServerCallInStore call(grid, c.ShowAnew ? std::function<void()>([&] { c.ShowAnew(grid); }) : nullptr);
            QTest::keyClick(editor, Qt::Key_Return);
            RunProgramLoop();
            EXPECT_TRUE(call.Stored());
        }
        EXPECT_TRUE(c.Stored(grid->model()->index(c.Row, c.Column)));
        EXPECT_EQ(grid->indexWidget(grid->model()->index(c.Row, c.Column)), nullptr);
        EXPECT_FALSE(StrayEditorShown(grid));
        EXPECT_TRUE(warnings.Messages.isEmpty()) << warnings.Messages.join(u'\n').toStdString();
    }
}

} // namespace
