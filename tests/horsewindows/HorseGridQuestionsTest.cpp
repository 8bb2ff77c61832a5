// The questions the horse window's grids raise, through the program's own boxes: on a
// horse that raises a grid's question, a value typed and Return (and, where the question
// comes on leaving the grid, the grid left), then each button of the box and Escape. The
// box opens once the edit is over (no editor open, nothing waiting to be told), the typed
// value is kept, and the program runs on.
#include "HorsePagesTestSupport.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "horsewindows/horse/HorseBodyWeightPage.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horsepages/uHorseAllocation.h"
#include "register/horsepages/uHorseBodyWeight.h"
#include "register/horsepages/uHorseGrazing.h"
#include "register/horsepages/uHorseRationPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

QStringList GQuestionWarnings;
// Set while the test moves the focus out of a grid.
bool GLeaving = false;
QtMessageHandler GQuestionPreviousHandler = nullptr;

void QuestionWarningHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (Message.contains(QStringLiteral("editor")) || Message.contains(QStringLiteral("question")) ||
        Message.contains(QStringLiteral("thread")))
        GQuestionWarnings << Message;
    if (GQuestionPreviousHandler)
        GQuestionPreviousHandler(Type, Context, Message);
}

// The editor open in Grid's cells; null when none is.
QWidget* OpenEditor(QTableView* Grid)
{
    for (QWidget* child : Grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            return child;
    return nullptr;
}

bool EditorOpen(QTableView* Grid) { return OpenEditor(Grid) != nullptr; }

// What a box showed and how the program stood when it opened.
struct TSeenBox {
    QString Text;
    QStringList Buttons;
    bool EditorOpen = false;
    bool Waiting = false;
    bool Leaving = false;
};

// Answers every modal box that opens while it lives: the button of index Answer (left to
// right), or Escape when Answer is negative.
class TBoxAnswerer : public QObject {
public:
    TBoxAnswerer(QTableView* Grid, int Answer) : FGrid(Grid), FAnswer(Answer)
    {
        connect(&FTimer, &QTimer::timeout, this, [this] { Poll(); });
        FTimer.start(5);
    }
    QList<TSeenBox> Seen;

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        TSeenBox seen;
        seen.Text = box->text();
        QList<QAbstractButton*> buttons = box->buttons();
        std::sort(buttons.begin(), buttons.end(),
                  [](QAbstractButton* A, QAbstractButton* B) { return A->mapToGlobal(QPoint()).x() < B->mapToGlobal(QPoint()).x(); });
        for (QAbstractButton* b : buttons)
            seen.Buttons << b->text();
        seen.EditorOpen = EditorOpen(FGrid);
        seen.Waiting = TMessagesAfter::Waiting();
        seen.Leaving = GLeaving;
        Seen << seen;
        if (FAnswer < 0 || FAnswer >= buttons.size())
            QTest::keyClick(box, Qt::Key_Escape);
        else
            buttons.at(FAnswer)->click();
    }

    QTableView* FGrid;
    int FAnswer;
    QTimer FTimer;
};

class HorseGridQuestionsTest : public THorsePagesTest {
protected:
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        GQuestionWarnings.clear();
        GQuestionPreviousHandler = qInstallMessageHandler(QuestionWarningHandler);
        // The program's own boxes, not the recording notifier.
        SetUserNotifier(&FBoxes);
        PagesArea.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&PagesArea));
    }
    void TearDown() override
    {
        SetUserNotifier(&PagesNotifier);
        qInstallMessageHandler(GQuestionPreviousHandler);
        THorsePagesTest::TearDown();
    }

    // Moves the focus to To, as a click or Tab elsewhere does.
    static void Leave(QWidget* To)
    {
        GLeaving = true;
        To->setFocus(Qt::TabFocusReason);
        GLeaving = false;
    }
    // Lets the program run until nothing is left to do (deleted editors, queued calls,
    // boxes opened from them and answered).
    static void RunOn()
    {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QTest::qWait(5);
        }
    }
    // Types Text into Grid's cell through its editor and ends it with Return, as a user does.
    static void TypeAndReturn(QTableView* Grid, int Row, int Column, const QString& Text)
    {
        Grid->setFocus();
        Grid->setCurrentIndex(Grid->model()->index(Row, Column));
        QTest::keyClick(Grid, Qt::Key_F2);
        QWidget* editor = OpenEditor(Grid);
        ASSERT_NE(editor, nullptr) << "no editor opened";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, Text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // One grid's question: Edit types the value of round Round and leaves the grid where
    // the question comes on leaving; Kept says whether the typed value is in the horse
    // after Answer (a button's index, -1 for Escape).
    struct TGridCase {
        const char* Name;
        QTableView* Grid;
        QString Question;
        std::function<void(int Round)> Edit;
        std::function<bool(int Round, int Answer)> Kept;
    };

    // The question of Buttons buttons answered in the order of Answers (every button and
    // Escape), each after its own edit.
    void AnswerEveryWay(const TGridCase& Case, int Buttons, const QList<int>& Answers)
    {
        SCOPED_TRACE(Case.Name);
        ASSERT_NE(Case.Grid, nullptr);
        ASSERT_EQ(Answers.size(), Buttons + 1);
        for (int round = 0; round < Answers.size(); ++round) {
            const int answer = Answers.at(round);
            SCOPED_TRACE(answer < 0 ? std::string("Escape") : "button " + std::to_string(answer));
            // The window in front again after the last box.
            PagesArea.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&PagesArea));
            TBoxAnswerer boxes(Case.Grid, answer);
            Case.Edit(round);
            RunOn();
            ASSERT_EQ(boxes.Seen.size(), 1);
            const TSeenBox& box = boxes.Seen.at(0);
            EXPECT_EQ(box.Text, Case.Question);
            EXPECT_EQ(box.Buttons.size(), Buttons);
            EXPECT_FALSE(box.EditorOpen) << "the box opened inside the edit";
            EXPECT_FALSE(box.Waiting) << "the box opened inside a command or a refresh";
            EXPECT_FALSE(box.Leaving) << "the box opened inside the focus move";
            EXPECT_TRUE(Case.Kept(round, answer));
            EXPECT_FALSE(EditorOpen(Case.Grid));
        }
        EXPECT_TRUE(GQuestionWarnings.isEmpty()) << GQuestionWarnings.join(u'\n').toStdString();
    }

    // A grazing mare with no pasture in her ration: every amount she is given tells her
    // pasture is missing.
    THorse& GrazingMareWithoutPasture(const QString& Name, TAnimalCategory Category)
    {
        auto mare = MakeMare(Name);
        mare->Data.AnimalCategory = Category;
        if (Category == acTraining)
            mare->Data.UserDefWorkFactor = 0.5;
        mare->IsGrazing = true;
        return PagesAdd(std::move(mare));
    }
    static int FeedOfRow(QTableView* Grid, int Row)
    {
        return Grid->model()->index(Row, THorseAllocationModel::colName).data(THorseAllocationModel::FeedIDRole).toInt();
    }
    static QString Amount(int Round) { return QString::number(4 + Round) + QStringLiteral(".5"); }

    TWidgetUserNotifier FBoxes;
};

TEST_F(HorseGridQuestionsTest, AmountGridTellsTheMissingPastureAfterTheEdit)
{
    THorse& h = GrazingMareWithoutPasture(QStringLiteral("Grazer"), acMaintenance);
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    auto* grid = PagesChild<QTableView>(w, "otAllocations");
    {
        // The page's own refresh tells it too: once the page is shown and painted.
        TBoxAnswerer boxes(grid, 0);
        w->ShowPage(hpAllocateFeed);
        EXPECT_TRUE(boxes.Seen.isEmpty());
        RunOn();
        ASSERT_EQ(boxes.Seen.size(), 1);
        EXPECT_EQ(boxes.Seen.at(0).Text, PastureMissingText());
        EXPECT_FALSE(boxes.Seen.at(0).Waiting);
    }
    const int hay = FeedOfRow(grid, 0);
    AnswerEveryWay({"amounts", grid, PastureMissingText(), [&](int Round) { TypeAndReturn(grid, 0, THorseAllocationModel::colAmount, Amount(Round)); },
                    [&](int Round, int) { return h.FeedList->GetKilo(hay) == Amount(Round).toDouble() && grid->currentIndex().row() == 1; }},
                   1, {0, -1});
}

TEST_F(HorseGridQuestionsTest, ExerciseGridTellsTheMissingPastureAfterTheEdit)
{
    THorse& h = GrazingMareWithoutPasture(QStringLiteral("Trotter"), acTraining);
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    auto* grid = PagesChild<QTableView>(w, "otAllocations2");
    {
        TBoxAnswerer boxes(grid, 0);
        w->ShowPage(hpProperties);
        RunOn();
    }
    ASSERT_TRUE(grid->isVisible());
    const int hay = FeedOfRow(grid, 0);
    AnswerEveryWay({"exercise", grid, PastureMissingText(), [&](int Round) { TypeAndReturn(grid, 0, THorseAllocationModel::colAmount, Amount(Round)); },
                    [&](int Round, int) { return h.FeedList->GetKilo(hay) == Amount(Round).toDouble(); }},
                   1, {0, -1});
}

TEST_F(HorseGridQuestionsTest, MealSheetTellsTheRestGivenAfterTheEdit)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Feeder")));
    h.OwnerStablePtr->NumberOfMeals = 3;
    h.OwnerStablePtr->MealHours = h.MealHours;
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpMealSheet);
    auto* grid = PagesChild<QTableView>(w, "otMealSheet");
    ASSERT_NE(grid, nullptr);
    // Hay, 9 kg in 3 + 3 + 3: a meal typed above 3 kg takes just the 3 kg left to it.
    ASSERT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("3.0"));
    const QString hayName = PagesChild<QTableView>(w, "otFeeds")->model()->index(0, 0).data().toString();
    const QString question = hayName + QStringLiteral(" - ") + PagesText("RemainingAmountGivenTxt") + QStringLiteral(": 3.000 kg");
    AnswerEveryWay({"meal sheet", grid, question, [&](int Round) { TypeAndReturn(grid, 0, Round % 3, QStringLiteral("8")); },
                    [&](int Round, int) { return grid->model()->index(0, Round % 3).data().toString() == QStringLiteral("3.0"); }},
                   1, {0, -1});
}

TEST_F(HorseGridQuestionsTest, PriceGridTellsThePriceChangeWhenLeftAfterTheEdit)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Pricey")));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpRation);
    RunOn();
    auto* grid = PagesChild<QTableView>(w, "otRation");
    ASSERT_NE(grid, nullptr);
    const int hay = static_cast<THorseRationModel*>(grid->model())->FeedIDOfRow(0);
    ASSERT_NE(hay, 0);
    auto* elsewhere = PagesChild<QPushButton>(w, "btnRationHelp");
    ASSERT_NE(elsewhere, nullptr);
    AnswerEveryWay({"prices", grid, PriceChangedMessage(h.GetName()),
                    [&](int Round) {
                        TypeAndReturn(grid, 0, THorseRationModel::colPrice, QString::number(3 + Round));
                        RunOn();
                        Leave(elsewhere);
                    },
                    [&](int Round, int) { return h.FeedList->GetPrice(hay) == 3 + Round; }},
                   1, {0, -1});
}

TEST_F(HorseGridQuestionsTest, WeightGridAsksAboutTheUncheckedWeightWhenLeftAfterTheEdit)
{
    auto horse = MakeHorse(QStringLiteral("Weighed"), acMaintenance, 0);
    horse->BodyWeights.Add(DateToDelphiSerial(ClockToday()), 510, 0);
    THorse& h = PagesAdd(std::move(horse));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    PagesChild<QPushButton>(w, "btnBodyWeight")->click();
    ASSERT_TRUE(w->IsPageShown(hpBodyWeight));
    auto* grid = PagesChild<QTableView>(w, "otWeights");
    auto* elsewhere = PagesChild<QPushButton>(w, "btnAddWeight");
    ASSERT_TRUE(grid && elsewhere);
    const QString question = PagesText("BodyweightIsNotCheckedTxt") + QStringLiteral("\r\n") + PagesText("CheckNowTxt") + QStringLiteral(" ?");
    // Escape and No leave the weight unchecked (asked again next time); Yes, last, checks it.
    AnswerEveryWay({"weights", grid, question,
                    [&](int Round) {
                        TypeAndReturn(grid, 0, TBodyWeightsModel::colWeight, QString::number(520 + Round));
                        RunOn();
                        Leave(elsewhere);
                    },
                    [&](int Round, int Answer) {
                        const TWeight* last = h.BodyWeights.GetLast();
                        return last && last->Weight == 520 + Round && last->WeightRegistration == (Answer == 0 ? 1 : 0);
                    }},
                   2, {-1, 1, 0});
}

} // namespace
