// The horse window's meal sheet, grazing controls, formulating a ration and the hidden
// requirement comparison pages, offscreen over a sample stable.
#include "HorsePagesTestSupport.h"

#include "common/RecordingRegisterChanges.h"
#include "common/ui/PaintCounter.h"
#include "common/ui/ShotSupport.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/horse/HorseFormulateRation.h"
#include "horsewindows/horse/HorseMealSheetPage.h"
#include "horsewindows/horse/HorseOverviewPage.h"
#include "horsewindows/horse/HorseRequirementPage.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horsepages/uHorseAllocation.h"
#include "register/horsepages/uHorseGrazing.h"
#include "register/horsepages/uHorseRationCommands.h"
#include "register/seams/IStableWindows.h"

#include <QApplication>
#include <QDomDocument>
#include <QEvent>
#include <QAbstractItemModel>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QLegend>
#include <QLegendMarker>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

class HorseMealSheetGrazingPagesTest : public THorsePagesTest {
protected:
    // A horse of a stable with Meals meals; its ration is filled by the test.
    THorse& MealsHorse(const QString& Name, int Meals, TStable** Stable = nullptr)
    {
        auto horse = MakeHorse(Name, acMaintenance, 500);
        THorse& h = PagesAdd(std::move(horse), Name + QStringLiteral(" yard"));
        h.OwnerStablePtr->NumberOfMeals = Meals;
        h.OwnerStablePtr->MealHours.clear();
        for (int i = 0; i < Meals; ++i)
            h.OwnerStablePtr->MealHours << QString::number(25200 + 18000 * i);
        if (Stable)
            *Stable = h.OwnerStablePtr;
        return h;
    }
    static int MealFeed(THorse& Horse, const QString& Name, TFeedType Type, double Kilo, double DryMatter = 88)
    {
        const int id = GiveFeed(Horse, Name, Type, Kilo, {{"Starch", 100}, {"Sugar", 50}});
        auto feed = GFeedCollection()->GetFeed(id);
        feed->SetDryMatter(DryMatter);
        GFeedCollection()->AddOrSetFeed(id, feed);
        return id;
    }
    // A click on the radio's indicator (its middle may lie beyond the text).
    static void ClickRadio(QRadioButton* Radio)
    {
        QTest::mouseClick(Radio, Qt::LeftButton, {}, QPoint(6, Radio->height() / 2));
    }
    static THorseMealSheetPage* MealPage(TfrmHorse* Window)
    {
        Window->ShowPage(hpMealSheet);
        return qobject_cast<THorseMealSheetPage*>(Window->Page(hpMealSheet));
    }
};

TEST_F(HorseMealSheetGrazingPagesTest, MealSheetSplitsAndButtonsFollowTheRest)
{
    THorse& h = MealsHorse(QStringLiteral("Mealy"), 4);
    const int hay = MealFeed(h, QStringLiteral("Hay"), ::hay, 3);
    MealFeed(h, QStringLiteral("Mineral mix"), vitminmix, 0.1);
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    THorseMealSheetPage* page = MealPage(w);
    ASSERT_NE(page, nullptr);
    auto* otMealSheet = PagesChild<QTableView>(w, "otMealSheet");
    auto* fordelLikt = PagesChild<QPushButton>(w, "btnFordelLikt");
    auto* giResten = PagesChild<QPushButton>(w, "btnGiResten");
    auto* mealChart = PagesChild<QWidget>(w, "paMealSheet");
    QAbstractItemModel* feeds = PagesChild<QTableView>(w, "otFeeds")->model();
    QAbstractItemModel* meals = otMealSheet->model();
    ASSERT_EQ(feeds->rowCount(), 2);
    EXPECT_EQ(meals->columnCount(), 4);
    EXPECT_EQ(feeds->data(feeds->index(0, 0)).toString(), QStringLiteral("Hay"));
    EXPECT_EQ(feeds->data(feeds->index(1, 1)).toString().trimmed(), QStringLiteral("100"));
    EXPECT_EQ(otMealSheet->currentIndex().row(), 0);
    EXPECT_TRUE(PagesChild<QGroupBox>(w, "gbFeedDistribution")->isVisible());
    EXPECT_TRUE(mealChart->isVisible());
    EXPECT_FALSE(PagesChild<QLabel>(w, "lblMealTimes")->text().isEmpty());
    EXPECT_TRUE(PagesViews.Named(QStringLiteral("wbStarch"))->CurrentHtml().contains(QStringLiteral("Starch")));
    EXPECT_NE(PagesChild<QPushButton>(w, "btnShowMealChart"), nullptr);

    QTest::mouseClick(fordelLikt, Qt::LeftButton);
    EXPECT_EQ(h.FeedList->GetInfo(hay)->Meals, QStringList({"0.75", "0.75", "0.75", "0.75"}));
    EXPECT_EQ(otMealSheet->currentIndex().row(), 1); // on to the next feed
    EXPECT_TRUE(fordelLikt->isEnabled());

    // Back on the hay row: nothing left, both buttons off.
    otMealSheet->setCurrentIndex(meals->index(0, 2));
    EXPECT_FALSE(fordelLikt->isEnabled());
    EXPECT_FALSE(giResten->isEnabled());
    QTest::mouseClick(PagesChild<QPushButton>(w, "btnNullstill"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(h.FeedList->GetInfo(hay)->NotYetFed, 3);
    EXPECT_TRUE(giResten->isEnabled());

    // An edit hides the meal chart; an over-full meal gets the rest with a message.
    mealChart->show();
    ASSERT_TRUE(meals->setData(meals->index(0, 0), QStringLiteral("1.5")));
    EXPECT_FALSE(mealChart->isVisible());
    ASSERT_TRUE(meals->setData(meals->index(0, 1), QStringLiteral("2")));
    ASSERT_EQ(PagesNotifier.Messages.size(), 1);
    EXPECT_TRUE(PagesNotifier.Messages.first().endsWith(QStringLiteral(": 1.500 kg")));
    EXPECT_EQ(meals->data(meals->index(0, 1)).toString(), QStringLiteral("1.5"));

    // The spinner on the mineral: 5 g a step.
    otMealSheet->setCurrentIndex(meals->index(1, 3));
    QTest::mouseClick(PagesChild<QToolButton>(w, "OvcSpinner1Up"), Qt::LeftButton);
    EXPECT_EQ(meals->data(meals->index(1, 3)).toString(), QStringLiteral("5"));
    EXPECT_EQ(feeds->data(feeds->index(1, 1)).toString().trimmed(), QStringLiteral("95"));
    SaveShot(*w, QStringLiteral("horse-meal-sheet"));
}

// The meal sheet shows the splits as stored: after leaving the page and coming back, and
// for a horse read again from its file. Opening the window changes no split, also for a
// horse whose stored meal count is not its stable's.
TEST_F(HorseMealSheetGrazingPagesTest, MealSheetShowsTheStoredSplits)
{
    THorse& h = MealsHorse(QStringLiteral("Split"), 2);
    const int hay = MealFeed(h, QStringLiteral("Hay"), ::hay, 3);
    const int oats = MealFeed(h, QStringLiteral("Oats"), concentrate, 2);
    h.FeedList->GetInfo(hay)->Meals = {QStringLiteral("1.00"), QStringLiteral("2.00")};
    h.NumberOfMeals = 0; // stored without meal times
    h.MealHours.clear();
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(h.FeedList->GetInfo(hay)->Meals, QStringList({"1.00", "2.00"}));
    EXPECT_EQ(h.FeedList->GetInfo(oats)->Meals, QStringList({"0", "0"}));
    EXPECT_EQ(h.ChecksumStart, h.CheckSumNow());

    THorseMealSheetPage* page = MealPage(w);
    ASSERT_NE(page, nullptr);
    QAbstractItemModel* feeds = PagesChild<QTableView>(w, "otFeeds")->model();
    QTableView* grid = PagesChild<QTableView>(w, "otMealSheet");
    QAbstractItemModel* meals = grid->model();
    auto* fordelLikt = PagesChild<QPushButton>(w, "btnFordelLikt");
    ASSERT_EQ(feeds->rowCount(), 2);
    const auto rowOf = [&](const QString& Name) {
        for (int r = 0; r < feeds->rowCount(); ++r)
            if (feeds->data(feeds->index(r, 0)).toString() == Name)
                return r;
        return -1;
    };
    const int hayRow = rowOf(QStringLiteral("Hay"));
    const int oatsRow = rowOf(QStringLiteral("Oats"));
    ASSERT_GE(hayRow, 0);
    ASSERT_GE(oatsRow, 0);
    // What the sheet shows of a row: the rest, then each meal.
    const auto shown = [&](int Row) {
        QStringList cells{feeds->data(feeds->index(Row, 1)).toString().trimmed()};
        for (int m = 0; m < meals->columnCount(); ++m)
            cells << meals->data(meals->index(Row, m)).toString();
        return cells;
    };
    EXPECT_EQ(shown(hayRow), QStringList({"0.000", "1.0", "2.0"}));

    // Distribute the oats equally, show another page and come back.
    grid->setCurrentIndex(meals->index(oatsRow, 0));
    ASSERT_TRUE(fordelLikt->isEnabled());
    QTest::mouseClick(fordelLikt, Qt::LeftButton);
    EXPECT_EQ(h.FeedList->GetInfo(oats)->Meals, QStringList({"1.00", "1.00"}));
    w->ShowPage(hpProperties);
    w->ShowPage(hpAllocateFeed);
    MealPage(w);
    EXPECT_EQ(shown(oatsRow), QStringList({"0.000", "1.00", "1.00"}));
    EXPECT_EQ(shown(hayRow), QStringList({"0.000", "1.0", "2.0"}));
    grid->setCurrentIndex(meals->index(oatsRow, 1));
    EXPECT_FALSE(fordelLikt->isEnabled());
    EXPECT_FALSE(PagesChild<QPushButton>(w, "btnGiResten")->isEnabled());

    // The horse as the next start reads it from its file, in a window of its own.
    QStringList xml;
    h.HorseAsXML(xml, 0);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml.join(u'\n')));
    auto reread = std::make_unique<THorse>(QString());
    reread->LoadFromXMLNode(doc.documentElement());
    reread->SetName(QStringLiteral("Split again"));
    THorse& again = PagesAdd(std::move(reread), QStringLiteral("Split again yard"));
    again.OwnerStablePtr->NumberOfMeals = 2;
    again.OwnerStablePtr->MealHours = h.OwnerStablePtr->MealHours;
    TfrmHorse* w2 = PagesOpen(again);
    ASSERT_NE(w2, nullptr);
    ASSERT_NE(MealPage(w2), nullptr);
    QAbstractItemModel* feeds2 = PagesChild<QTableView>(w2, "otFeeds")->model();
    QAbstractItemModel* meals2 = PagesChild<QTableView>(w2, "otMealSheet")->model();
    ASSERT_EQ(feeds2->rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        const bool isHay = feeds2->data(feeds2->index(r, 0)).toString() == QStringLiteral("Hay");
        EXPECT_EQ(feeds2->data(feeds2->index(r, 1)).toString().trimmed(), QStringLiteral("0.000")) << r;
        EXPECT_EQ(meals2->data(meals2->index(r, 1)).toString(), isHay ? QStringLiteral("2.0") : QStringLiteral("1.00")) << r;
    }
    EXPECT_EQ(again.FeedList->GetInfo(hay)->Meals, QStringList({"1.00", "2.00"}));
    EXPECT_EQ(again.ChecksumStart, again.CheckSumNow());
}

// Amounts lowered below their meals on the allocation page: back on the meal sheet the
// cut-back feeds show their meals at 0 and the whole amount not distributed, as stored
// splits are read; a raised amount shows its split and what is left. Tab through every
// meal after a click on a cell changes no split and tells nothing. The meal chart is drawn
// at a size its text can be read at.
TEST_F(HorseMealSheetGrazingPagesTest, LoweredAmountsShowWhatIsLeftAndFocusMovesChangeNoSplit)
{
    THorse& h = MealsHorse(QStringLiteral("Blakk"), 3);
    const int hay = GiveFeed(h, QStringLiteral("Hay"), ::hay, 10, {{"Starch", 10}}, {3, 3, 4});
    const int oats = GiveFeed(h, QStringLiteral("Oats"), grain, 1.5, {{"Starch", 400}}, {0.75, 0, 0.75});
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    PagesArea.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&PagesArea));
    // The editor open in a grid's cells; null when none is.
    const auto openEditor = [](QTableView* Grid) -> QWidget* {
        for (QWidget* child : Grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                return child;
        return nullptr;
    };
    ASSERT_NE(MealPage(w), nullptr);
    QAbstractItemModel* feeds = PagesChild<QTableView>(w, "otFeeds")->model();
    auto* grid = PagesChild<QTableView>(w, "otMealSheet");
    QAbstractItemModel* meals = grid->model();
    const auto rowOf = [&](const QString& Name) {
        for (int r = 0; r < feeds->rowCount(); ++r)
            if (feeds->data(feeds->index(r, 0)).toString() == Name)
                return r;
        return -1;
    };
    const auto shown = [&](const QString& Name) {
        const int row = rowOf(Name);
        QStringList cells{feeds->data(feeds->index(row, 1)).toString().trimmed()};
        for (int m = 0; m < meals->columnCount(); ++m)
            cells << meals->data(meals->index(row, m)).toString();
        return cells;
    };
    EXPECT_EQ(shown(QStringLiteral("Hay")), QStringList({"0.000", "3.0", "3.0", "4.0"}));

    // The amounts typed on the allocation page, as the user does.
    const auto typeAmount = [&](int FeedID, const QString& Text) {
        w->ShowPage(hpAllocateFeed);
        auto* amounts = PagesChild<QTableView>(w, "otAllocations");
        for (int r = 0; r < amounts->model()->rowCount(); ++r)
            if (amounts->model()->index(r, 0).data(THorseAllocationModel::FeedIDRole).toInt() == FeedID) {
                amounts->setFocus();
                amounts->setCurrentIndex(amounts->model()->index(r, THorseAllocationModel::colAmount));
                QTest::keyClick(amounts, Qt::Key_F2);
                QWidget* editor = openEditor(amounts);
                ASSERT_NE(editor, nullptr);
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(editor, Text);
                QTest::keyClick(editor, Qt::Key_Return);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QCoreApplication::processEvents();
            }
    };
    typeAmount(hay, QStringLiteral("9.5"));
    typeAmount(oats, QStringLiteral("1.4"));
    ASSERT_DOUBLE_EQ(h.FeedList->GetKilo(hay), 9.5);
    ASSERT_DOUBLE_EQ(h.FeedList->GetKilo(oats), 1.4);
    ASSERT_NE(MealPage(w), nullptr);
    const QStringList hayCut{"9.500", "0.0", "0.0", "0.0"};
    const QStringList oatsCut{"1.400", "0.0", "0.0", "0.0"};
    EXPECT_EQ(shown(QStringLiteral("Hay")), hayCut);
    EXPECT_EQ(shown(QStringLiteral("Oats")), oatsCut);

    // A click on a meal, then Tab through every meal of every feed (each opens its editor).
    PagesNotifier.Messages.clear();
    const QStringList hayMeals = h.FeedList->GetInfo(hay)->Meals;
    const QStringList oatsMeals = h.FeedList->GetInfo(oats)->Meals;
    grid->setFocus();
    const QRect first = grid->visualRect(meals->index(rowOf(QStringLiteral("Hay")), 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first.center());
    // The second click opens the editor once the double-click time has passed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor(grid) != nullptr; }, 5000));
    for (int i = 0; i < meals->rowCount() * meals->columnCount(); ++i) {
        QWidget* editor = openEditor(grid);
        QTest::keyClick(editor ? editor : grid, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(PagesNotifier.Messages.isEmpty()) << PagesNotifier.Messages.join(u'|').toStdString();
    EXPECT_EQ(h.FeedList->GetInfo(hay)->Meals, hayMeals);
    EXPECT_EQ(h.FeedList->GetInfo(oats)->Meals, oatsMeals);
    EXPECT_EQ(shown(QStringLiteral("Hay")), hayCut);
    EXPECT_EQ(shown(QStringLiteral("Oats")), oatsCut);

    // Raised above its meals, the hay shows its split and what is left.
    typeAmount(hay, QStringLiteral("10.5"));
    ASSERT_NE(MealPage(w), nullptr);
    EXPECT_EQ(shown(QStringLiteral("Hay")), QStringList({"0.500", "3.0", "3.0", "4.0"}));

    // The meal chart, drawn by its button: its table text about a twentieth of its height.
    QTest::mouseClick(PagesChild<QPushButton>(w, "btnShowMealChart"), Qt::LeftButton);
    auto* chart = PagesChild<QLabel>(w, "imgMealSheet");
    ASSERT_FALSE(chart->pixmap().isNull());
    EXPECT_TRUE(chart->isVisible());
    EXPECT_GE(chart->pixmap().height(), 240);
    EXPECT_GE(chart->pixmap().width(), 480);
    EXPECT_EQ(chart->size(), chart->pixmap().size());
}

TEST_F(HorseMealSheetGrazingPagesTest, StableFeedingHoursClosesTheStablesHorseWindows)
{
    TStable* stable = nullptr;
    THorse& first = MealsHorse(QStringLiteral("First"), 2, &stable);
    auto other = MakeHorse(QStringLiteral("Second"), acMaintenance, 480);
    THorse& second = *other;
    stable->AddHorse(std::move(other));
    TfrmHorse* w = PagesOpen(first);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(PagesOpen(second), nullptr);
    auto* book = RegisteredHorseStableWindowBook();
    ASSERT_NE(MealPage(w), nullptr);
    QTest::mouseClick(PagesChild<QPushButton>(w, "btnStableFeedingHours"), Qt::LeftButton);
    // Its own window closes once the click has returned.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(book->HorseWindowOf(&second), nullptr);
    EXPECT_EQ(book->HorseWindowOf(&first), nullptr);
    EXPECT_TRUE(StableWindows()->HasStableWindow(stable));
}

TEST_F(HorseMealSheetGrazingPagesTest, GrazingOnAndOffFromTheSelectionPage)
{
    THorse& h = MealsHorse(QStringLiteral("Grazer"), 2);
    const int pastureID = MealFeed(h, QStringLiteral("Pasture"), pasture, 10, 20);
    MealFeed(h, QStringLiteral("Hay"), ::hay, 4, 85);
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpSelectFeeds);
    auto* adjust = PagesChild<QGroupBox>(w, "gbAdjustGrazing");
    auto* hours = PagesChild<QComboBox>(w, "cbHoursGrazing");
    ASSERT_NE(adjust, nullptr);
    EXPECT_FALSE(adjust->isVisible());
    TRecordingRegisterChanges changes;

    ClickRadio(PagesChild<QRadioButton>(w, "rbOnPasture"));
    EXPECT_TRUE(h.IsGrazing);
    EXPECT_EQ(h.Data.HoursOnPasture, 6);
    EXPECT_TRUE(adjust->isVisible());
    EXPECT_EQ(hours->currentText(), QStringLiteral(" 6"));
    EXPECT_TRUE(PagesChild<QRadioButton>(w, "rbPastureQuality0")->isChecked());
    EXPECT_TRUE(PagesChild<QLabel>(w, "lblIntakeFreshweigt")->text().startsWith(QStringLiteral("Pasture: ")));
    EXPECT_TRUE(changes.Of(QStringLiteral("Horse ")).contains(QStringLiteral("Horse ") + h.Name() + QStringLiteral(": Ration")));
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty()); // a pasture was there: no question

    // Hours and quality go into the horse and the fresh amount.
    hours->setCurrentIndex(GrazingHoursItemIndex(3));
    EXPECT_EQ(h.Data.HoursOnPasture, 3);
    ClickRadio(PagesChild<QRadioButton>(w, "rbPastureQuality2"));
    EXPECT_DOUBLE_EQ(h.Data.UserDefPastureQualityFactor, 0.5);
    EXPECT_NEAR(h.FeedList->GetKilo(pastureID), h.PastureDMIntake() * 100 / 20, 1e-9);
    SaveShot(*w, QStringLiteral("horse-grazing"));

    // Quit with Yes: the feeds stay at 0 kg.
    changes.Changes.clear();
    PagesNotifier.Answers = {TDialogAnswer::Yes};
    QTest::mouseClick(PagesChild<QPushButton>(w, "btnQuitGrazing"), Qt::LeftButton);
    EXPECT_FALSE(h.IsGrazing);
    EXPECT_EQ(h.FeedList->Count(), 2);
    EXPECT_DOUBLE_EQ(h.FeedList->TotalKiloFeed(), 0);
    EXPECT_EQ(h.Data.HoursOnPasture, 0);
    EXPECT_FALSE(adjust->isVisible());
    EXPECT_TRUE(PagesChild<QRadioButton>(w, "rbNotGrazing")->isChecked());
    // Told once by the command: the ration and the grazing flag (the tree's icon) together.
    EXPECT_EQ(changes.Of(QStringLiteral("Horse ")), QStringList{QStringLiteral("Horse ") + h.Name() + QStringLiteral(": Properties|Ration")});
}

TEST_F(HorseMealSheetGrazingPagesTest, GrazingWithoutPastureAsksAndCancelKeepsTheMark)
{
    THorse& h = MealsHorse(QStringLiteral("Bare"), 2);
    MealFeed(h, QStringLiteral("Hay"), ::hay, 4, 85);
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpSelectFeeds);
    PagesNotifier.Answers = {TDialogAnswer::Cancel};
    ClickRadio(PagesChild<QRadioButton>(w, "rbOnPasture"));
    // One question that says it all: no pasture, add one, then hours and quality.
    ASSERT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(PagesNotifier.Questions.at(0).Kind, TDialogKind::ContinueCancel);
    EXPECT_EQ(PagesNotifier.Questions.at(0).Text, PagesText("PastureGrasMissingTxt") + u'\n' +
                                                      PagesText("AddAPasturegrassToTheRationTxt") + u'\n' +
                                                      PagesText("ThenSetGrazingHoursAndPastureQuality"));
    // Pinned: the horse stays marked as grazing, with nothing set up.
    EXPECT_TRUE(h.IsGrazing);
    EXPECT_FALSE(PagesChild<QGroupBox>(w, "gbAdjustGrazing")->isVisible());
    EXPECT_EQ(h.Data.HoursOnPasture, 0);

    // The allocation page's adjustment tells the missing pasture once.
    PagesNotifier.Messages.clear();
    AdjustGrazingPasture(h);
    EXPECT_EQ(PagesNotifier.Messages, QStringList{PastureMissingText()});
    EXPECT_DOUBLE_EQ(h.FeedList->TotalKiloFeed(), 4);
}

// A recording notifier that runs a probe when a question comes.
class TGrazingProbeNotifier : public TRecordingNotifier {
public:
    using TRecordingNotifier::TRecordingNotifier;
    std::function<void()> OnAsk;
    TDialogAnswer Ask(TDialogKind Kind, const QString& Caption, const QString& Text) override
    {
        if (OnAsk)
            OnAsk();
        return TRecordingNotifier::Ask(Kind, Caption, Text);
    }
};

TEST_F(HorseMealSheetGrazingPagesTest, TheMissingPastureIsAskedOnlyOnceThePageIsShownAndPainted)
{
    // A horse saved as grazing whose ration has no pasture, its window opened anew.
    THorse& h = MealsHorse(QStringLiteral("Field"), 2);
    MealFeed(h, QStringLiteral("Hay"), ::hay, 4, 85);
    h.IsGrazing = true;
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    // What each page shows lies in its scrolling content.
    auto* selection = PagesChild<QWidget>(w, "tsSelectFeedsContent");
    auto* requirements = PagesChild<QWidget>(w, "tsRequirementsContent");
    ASSERT_NE(selection, nullptr);
    ASSERT_NE(requirements, nullptr);
    TPaintCounter selectionPaints(selection);
    TPaintCounter requirementPaints(requirements);
    TGrazingProbeNotifier notifier(TDialogAnswer::Yes);
    bool shownWhenAsked = false;
    int paintsWhenAsked = 0;
    notifier.OnAsk = [&] {
        shownWhenAsked = w->IsPageShown(hpSelectFeeds);
        paintsWhenAsked = selectionPaints.Paints;
    };
    const auto settle = [&notifier] {
        for (int i = 0; i < 5 && notifier.Questions.isEmpty(); ++i)
            QCoreApplication::processEvents();
    };

    // The Requirements shortcut shows its page and asks nothing.
    QTest::mouseClick(PagesChild<QPushButton>(w, "btnShowRequirements"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(w->IsPageShown(hpRequirements));
    EXPECT_GT(requirementPaints.Paints, 0);
    EXPECT_TRUE(notifier.Questions.isEmpty());

    // The selection page finds the grazing horse without pasture: the question comes
    // after the page has been shown and painted, not from inside its building.
    w->ShowPage(hpSelectFeeds);
    EXPECT_TRUE(notifier.Questions.isEmpty());
    settle();
    ASSERT_EQ(notifier.Questions.size(), 1);
    EXPECT_EQ(notifier.Questions.first().Kind, TDialogKind::ContinueCancel);
    EXPECT_TRUE(notifier.Questions.first().Text.startsWith(PagesText("PastureGrasMissingTxt")))
        << notifier.Questions.first().Text.toStdString();
    EXPECT_TRUE(shownWhenAsked);
    EXPECT_GT(paintsWhenAsked, 0);
    EXPECT_TRUE(h.IsGrazing);
    EXPECT_TRUE(PagesChild<QRadioButton>(w, "rbOnPasture")->isChecked());

    // Continued: the pasture is awaited; the page's next refresh asks nothing more.
    w->ShowPage(hpOverview);
    w->ShowPage(hpSelectFeeds);
    settle();
    EXPECT_EQ(notifier.Questions.size(), 1);
}

TEST_F(HorseMealSheetGrazingPagesTest, FormulatingAnEmptyRationOpensTheSelection)
{
    THorse& h = MealsHorse(QStringLiteral("Plan"), 2);
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    int asked = 0;
    qobject_cast<THorseOverviewPage*>(w->Page(hpOverview))->Formulate().AskRationChoice = [&asked](const QString&, const QString&, const QStringList&) {
        ++asked;
        return TRationChoice::Cancel;
    };
    auto* button = w->findChild<QPushButton*>(QStringLiteral("btnFormulateRation"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(h.FeedList->FeedListName, TranslateText(QStringLiteral("RationTxt")));
    EXPECT_TRUE(w->IsPageShown(hpSelectFeeds));

    // With feeds the question comes; Cancel stays where the window is.
    MealFeed(h, QStringLiteral("Hay"), ::hay, 4, 85);
    w->ShowPage(hpOverview);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(w->IsPageShown(hpOverview));
}

TEST_F(HorseMealSheetGrazingPagesTest, ComparisonPagesDrawOneCurvePerSystem)
{
    THorse& h = MealsHorse(QStringLiteral("Compare"), 2);
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpRequirements);
    auto* c = qobject_cast<THorseRequirementPage*>(w->Page(hpRequirements));
    ASSERT_NE(c, nullptr);
    auto* pcRequirements = PagesChild<QTabWidget>(w, "pcRequirements");
    auto* cbNutrientName = PagesChild<QComboBox>(w, "cbNutrientName");
    // Nothing shows the comparison tabs.
    EXPECT_FALSE(pcRequirements->isTabVisible(1));
    EXPECT_FALSE(pcRequirements->isTabVisible(2));
    EXPECT_GT(cbNutrientName->count(), 0);
    EXPECT_EQ(cbNutrientName->currentIndex(), 0);

    const int checksum = h.CheckSumNow();
    cbNutrientName->setCurrentText(QStringLiteral("Calcium"));
    w->findChild<QRadioButton*>(QStringLiteral("rbParameter5"))->setChecked(true);
    PagesChild<QPushButton>(w, "btnCalculate")->click();
    EXPECT_EQ(c->RequirementTestType, 5);
    EXPECT_EQ(h.CheckSumNow(), checksum);
    EXPECT_EQ(PagesChild<QTreeWidget>(w, "lvReport")->topLevelItemCount(), 12);
    QChart* chart = PagesChild<QChartView>(w, "ReqChart")->chart();
    ASSERT_EQ(chart->series().size(), 10);
    auto* first = qobject_cast<QLineSeries*>(chart->series().first());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->count(), 5);
    EXPECT_TRUE(first->pointsVisible());
    EXPECT_EQ(chart->legend()->alignment(), Qt::AlignTop);
    QStringList shown;
    for (QLegendMarker* marker : chart->legend()->markers())
        if (marker->isVisible())
            shown << marker->label();
    EXPECT_EQ(shown.size(), 5);
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), 5);

    PagesChild<QPushButton>(w, "btnDebug5Requirements")->click();
    ASSERT_GE(PagesNotifier.Messages.size(), 2);
    EXPECT_TRUE(PagesNotifier.Messages.at(PagesNotifier.Messages.size() - 2).startsWith(QStringLiteral("EnergyRequirementValue")));
    pcRequirements->setTabVisible(2, true);
    pcRequirements->setCurrentIndex(2);
    SaveShot(*w, QStringLiteral("horse-requirement-graphs"));
}

} // namespace
