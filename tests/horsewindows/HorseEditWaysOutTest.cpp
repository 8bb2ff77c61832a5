// Every way out of a cell in edit in the horse window commits what was typed, through the
// grid's own commit, before the way out goes on: the close (its question then comes; "keep
// last saved" drops the value, Cancel keeps it in the open window), the save command, a
// page change, a language change, a menu command and the main window's save of every open
// window. An editor opened and left untyped commits nothing, and what a commit tells comes
// before the close question, not over it. Typing into a cell replaces what it shows, however
// the cell was opened.
#include "HorsePagesTestSupport.h"

#include "nutrition/feedlists/uFeedList.h"
#include "register/horsepages/uHorseAllocation.h"
#include "register/horsepages/uHorseBodyWeight.h"
#include "register/horsepages/uHorseGrazing.h"
#include "register/horsepages/uHorseRationPage.h"
#include "register/horsepages/uHorseWindowClose.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

// Answers the close question with Answer and notes what the user had been told by then.
class TWayOutCloseAsker final : public IHorseCloseAsker {
public:
    TWayOutCloseAsker(THorseCloseChoice Answer, const TRecordingNotifier& Told) : FAnswer(Answer), FTold(Told)
    {
        SetHorseCloseAsker(this);
    }
    ~TWayOutCloseAsker() override { SetHorseCloseAsker(nullptr); }
    THorseCloseChoice AskSaveChangedHorse(const QString&, const QStringList&, bool) override
    {
        ++Asked;
        ToldBefore = FTold.Messages;
        return FAnswer;
    }
    int Asked = 0;
    QStringList ToldBefore;

private:
    THorseCloseChoice FAnswer;
    const TRecordingNotifier& FTold;
};

class HorseEditWaysOutTest : public THorsePagesTest {
protected:
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        PagesArea.activateWindow();
        QApplication::setActiveWindow(&PagesArea);
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    // The amount grid of Window, shown, with Text typed into Row's amount and its editor
    // left open (Text empty: opened by F2 and left untyped).
    static QTableView* TypeWithoutLeaving(TfrmHorse* Window, int Row, const QString& Text)
    {
        Window->ShowPage(hpAllocateFeed);
        QCoreApplication::processEvents();
        auto* grid = PagesChild<QTableView>(Window, "otAllocations");
        if (!grid)
            return nullptr;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(Row, THorseAllocationModel::colAmount));
        QTest::keyClick(grid, Qt::Key_F2);
        if (!Text.isEmpty())
            QTest::keyClicks(Focus(), Text);
        return grid;
    }
    static bool EditorOpen(const QTableView* Grid)
    {
        for (QWidget* child : Grid->viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                return true;
        return false;
    }
    // The feed of Grid's first row.
    static int FirstFeed(const QTableView* Grid)
    {
        return Grid->model()->index(0, 0).data(THorseAllocationModel::FeedIDRole).toInt();
    }
};

TEST_F(HorseEditWaysOutTest, EveryWayOutOfACellInEditCommitsWhatWasTyped)
{
    struct TWayOut {
        const char* Name;
        THorseCloseChoice Answer;
        std::function<void(TfrmHorse*)> Leave;
        // Whether the horse then has the typed amount (else the one it opened with), whether
        // it was asked, whether a save command re-based its checksum (the close saves and
        // lets go of the horse as it is).
        bool Typed;
        bool Asked;
        bool Rebased;
    };
    const TWayOut ways[] = {
        {"close, Yes", hcSave, [](TfrmHorse* W) { W->close(); }, true, true, false},
        {"close, keep last saved", hcKeepLastSaved, [](TfrmHorse* W) { W->close(); }, false, true, true},
        {"close, Cancel", hcCancel, [](TfrmHorse* W) { W->close(); }, true, true, false},
        {"save command", hcCancel, [](TfrmHorse* W) { PagesChild<QAction>(W, "miSaveHorse")->trigger(); }, true, false, true},
        {"feeding page change", hcCancel, [](TfrmHorse* W) { W->ShowPage(hpRation); }, true, false, false},
        {"main page change", hcCancel, [](TfrmHorse* W) { W->ShowPage(hpOverview); }, true, false, false},
        {"language change", hcCancel, [](TfrmHorse* W) { W->oversett(); }, true, false, false},
        {"menu command", hcCancel, [](TfrmHorse* W) { PagesChild<QAction>(W, "miShowRation")->trigger(); }, true, false, false},
        {"save of every open window", hcCancel, [](TfrmHorse* W) { W->ControlsToHorseAndRebase(); }, true, false, true},
    };
    int n = 0;
    for (const TWayOut& way : ways) {
        SCOPED_TRACE(way.Name);
        ++n;
        THorse& h = PagesAdd(MakeMare(QStringLiteral("Ways%1").arg(n)), QStringLiteral("Yard%1").arg(n));
        TfrmHorse* w = PagesOpen(h);
        ASSERT_NE(w, nullptr);
        const QPointer<TfrmHorse> window(w);
        QTableView* grid = TypeWithoutLeaving(w, 0, QStringLiteral("8.5"));
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(EditorOpen(grid));
        const int feed = FirstFeed(grid);
        const double opened = h.FeedList->GetKilo(feed);
        ASSERT_NE(opened, 8.5);
        const QPointer<QTableView> shown(grid);
        TWayOutCloseAsker asker(way.Answer, PagesNotifier);
        way.Leave(w);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(h.FeedList->GetKilo(feed), way.Typed ? 8.5 : opened);
        EXPECT_EQ(asker.Asked, way.Asked ? 1 : 0);
        EXPECT_EQ(h.CheckSumNow() == h.ChecksumStart, way.Rebased);
        if (shown) {
            EXPECT_FALSE(EditorOpen(shown)) << "the editor is still open";
        }
        if (window)
            window->LetGo();
        QCoreApplication::processEvents();
    }
}

TEST_F(HorseEditWaysOutTest, AnEditorOpenedAndLeftUntypedCommitsNothing)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Looker")));
    const int asOpened = h.CheckSumNow();
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(TypeWithoutLeaving(w, 0, QString()), nullptr);
    TWayOutCloseAsker asker(hcSave, PagesNotifier);
    w->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(asker.Asked, 0) << "an untyped editor counted as a change";
    EXPECT_EQ(h.CheckSumNow(), asOpened);
}

TEST_F(HorseEditWaysOutTest, EveryGridsCellOpenedAndLeftUntypedChangesNothing)
{
    // A mare in training (her amounts also in the exercise grid) with three meals.
    auto mare = MakeMare(QStringLiteral("Untyped"));
    mare->Data.AnimalCategory = acTraining;
    mare->Data.UserDefWorkFactor = 0.5;
    THorse& h = PagesAdd(std::move(mare));
    h.OwnerStablePtr->NumberOfMeals = 3;
    h.OwnerStablePtr->MealHours = h.MealHours;
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    struct TGridCell {
        THorsePage Page;
        const char* Grid;
        int Column;
    };
    const TGridCell cells[] = {{hpAllocateFeed, "otAllocations", THorseAllocationModel::colAmount},
                               {hpProperties, "otAllocations2", THorseAllocationModel::colAmount},
                               {hpMealSheet, "otMealSheet", 0},
                               {hpRation, "otRation", THorseRationModel::colPrice},
                               {hpBodyWeight, "otWeights", TBodyWeightsModel::colWeight}};
    struct TLeaving {
        const char* Name;
        std::function<void(QWidget* Editor)> Leave;
    };
    QWidget* elsewhere = PagesForm(w)->tabBar();
    const TLeaving leavings[] = {
        {"Return", [](QWidget* E) { QTest::keyClick(E, Qt::Key_Return); }},
        {"Tab", [](QWidget* E) { QTest::keyClick(E, Qt::Key_Tab); }},
        {"a click away", [elsewhere](QWidget*) { elsewhere->setFocus(Qt::MouseFocusReason); }},
    };
    for (const TGridCell& cell : cells) {
        SCOPED_TRACE(cell.Grid);
        w->ShowPage(cell.Page);
        QCoreApplication::processEvents();
        auto* grid = PagesChild<QTableView>(w, cell.Grid);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->isVisible());
        const int shown = h.CheckSumNow();
        for (const TLeaving& leaving : leavings) {
            SCOPED_TRACE(leaving.Name);
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, cell.Column));
            QTest::keyClick(grid, Qt::Key_F2);
            auto* editor = qobject_cast<QLineEdit*>(Focus());
            ASSERT_NE(editor, nullptr) << "no editor opened";
            leaving.Leave(editor);
            QTest::qWait(20);
            EXPECT_EQ(h.CheckSumNow(), shown);
            // Tab opens the next cell: closed again, untyped.
            if (auto* next = qobject_cast<QLineEdit*>(Focus()))
                QTest::keyClick(next, Qt::Key_Escape);
            EXPECT_FALSE(EditorOpen(grid));
        }
    }
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty());
}

TEST_F(HorseEditWaysOutTest, WhatTheCommitTellsComesBeforeTheCloseQuestion)
{
    // A grazing mare with no pasture in her ration: every amount typed tells that pasture
    // is missing, and the horse already has a change of its own.
    auto mare = MakeMare(QStringLiteral("Grazer"));
    mare->IsGrazing = true;
    THorse& h = PagesAdd(std::move(mare));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    QTableView* grid = TypeWithoutLeaving(w, 0, QStringLiteral("8.5"));
    ASSERT_NE(grid, nullptr);
    const int feed = FirstFeed(grid);
    h.FeedList->SetPrice(feed, h.FeedList->GetPrice(feed) + 1);
    QCoreApplication::processEvents();
    PagesNotifier.Messages.clear();
    TWayOutCloseAsker asker(hcSave, PagesNotifier);
    w->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(asker.Asked, 1);
    EXPECT_TRUE(asker.ToldBefore.contains(PastureMissingText())) << asker.ToldBefore.join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(h.FeedList->GetKilo(feed), 8.5);
}

TEST_F(HorseEditWaysOutTest, TypingIntoACellReplacesWhatItShowsHoweverItWasOpened)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Typist")));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpAllocateFeed);
    QCoreApplication::processEvents();
    auto* grid = PagesChild<QTableView>(w, "otAllocations");
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->model()->rowCount(), 3);
    const auto amount = [grid](int Row) { return grid->model()->index(Row, THorseAllocationModel::colAmount); };
    const auto feed = [grid](int Row) { return grid->model()->index(Row, 0).data(THorseAllocationModel::FeedIDRole).toInt(); };
    // A press at the cell's left edge, on whatever is there (an open editor takes it).
    const auto press = [grid](int Row) {
        const QRect cell = grid->visualRect(grid->model()->index(Row, THorseAllocationModel::colAmount));
        const QPoint at(cell.left() + 2, cell.center().y());
        QWidget* target = grid->viewport()->childAt(at);
        QWidget* to = target ? target : grid->viewport();
        const QPoint local = to->mapFrom(grid->viewport(), at);
        QTest::mouseClick(to, Qt::LeftButton, Qt::NoModifier, local);
        QTest::qWait(QApplication::doubleClickInterval() + 100);
    };
    struct TOpening {
        const char* Name;
        int Row;
        std::function<void()> Open;
        QString Typed;
    };
    // Row's amount typed and ended with Tab, which opens the next amount; a click into it.
    const auto tabbedFrom = [&](int Row) {
        grid->setFocus();
        grid->setCurrentIndex(amount(Row));
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClicks(Focus(), QStringLiteral("2"));
        QTest::keyClick(Focus(), Qt::Key_Tab);
        press(Row + 1);
    };
    const TOpening openings[] = {
        {"a click into the cell Tab opened, second row", 1, [&] { tabbedFrom(0); }, QStringLiteral("1")},
        {"a click into the cell Tab opened, third row", 2, [&] { tabbedFrom(1); }, QStringLiteral("70")},
        {"a click on the current cell", 1,
         [&] {
             press(1);
             press(1);
         },
         QStringLiteral("4")},
    };
    for (const TOpening& opening : openings) {
        SCOPED_TRACE(opening.Name);
        opening.Open();
        auto* editor = qobject_cast<QLineEdit*>(Focus());
        ASSERT_NE(editor, nullptr) << "no editor opened";
        EXPECT_EQ(editor->selectedText(), editor->text());
        QTest::keyClicks(editor, opening.Typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(20);
        // Grams in a cell without decimals.
        const bool grams = !amount(opening.Row).data(THorseAllocationModel::MaskRole).toString().contains(u'.');
        EXPECT_DOUBLE_EQ(h.FeedList->GetKilo(feed(opening.Row)), opening.Typed.toDouble() / (grams ? 1000 : 1));
    }
}

} // namespace
