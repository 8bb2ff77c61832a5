// The horse window's meal sheet, grazing controls, formulating a ration and the hidden
// requirement comparison pages, offscreen over a sample stable.
#include "HorsePagesTestSupport.h"

#include "common/RecordingRegisterChanges.h"
#include "common/ui/ShotSupport.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/horse/frmHorseFeeding.h"
#include "horsewindows/horse/frmHorseFormulate.h"
#include "horsewindows/horse/frmHorseGrazing.h"
#include "horsewindows/horse/frmHorseMealSheet.h"
#include "horsewindows/horse/frmHorseRequirementComparison.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horsepages/uHorseGrazing.h"
#include "register/seams/IHorseStableWindows.h"

#include <QAbstractItemModel>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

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
        Window->ShowFeedingPage(QStringLiteral("tsMealSheet"));
        return Window->FeedingPages()->MealSheetPage();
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
    QAbstractItemModel* feeds = page->otFeeds->model();
    QAbstractItemModel* meals = page->otMealSheet->model();
    ASSERT_EQ(feeds->rowCount(), 2);
    EXPECT_EQ(meals->columnCount(), 4);
    EXPECT_EQ(feeds->data(feeds->index(0, 0)).toString(), QStringLiteral("Hay"));
    EXPECT_EQ(feeds->data(feeds->index(1, 1)).toString().trimmed(), QStringLiteral("100"));
    EXPECT_EQ(page->otMealSheet->currentIndex().row(), 0);
    EXPECT_TRUE(page->gbFeedDistribution->isVisible());
    EXPECT_TRUE(page->paMealSheet->isVisible());
    EXPECT_FALSE(page->lblMealTimes->text().isEmpty());
    EXPECT_TRUE(page->wbStarch->CurrentHtml().contains(QStringLiteral("Starch")));
    // The meal chart button is there for the chart routine; nothing of this page runs it.
    EXPECT_NE(page->btnShowMealChart, nullptr);

    QTest::mouseClick(page->btnFordelLikt, Qt::LeftButton);
    EXPECT_EQ(h.FeedList->GetInfo(hay)->Meals, QStringList({"0.75", "0.75", "0.75", "0.75"}));
    EXPECT_EQ(page->otMealSheet->currentIndex().row(), 1); // on to the next feed
    EXPECT_TRUE(page->btnFordelLikt->isEnabled());

    // Back on the hay row: nothing left, both buttons off.
    page->otMealSheet->setCurrentIndex(meals->index(0, 2));
    EXPECT_FALSE(page->btnFordelLikt->isEnabled());
    EXPECT_FALSE(page->btnGiResten->isEnabled());
    QTest::mouseClick(page->btnNullstill, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(h.FeedList->GetInfo(hay)->NotYetFed, 3);
    EXPECT_TRUE(page->btnGiResten->isEnabled());

    // An edit hides the meal chart; an over-full meal gets the rest with a message.
    page->paMealSheet->show();
    ASSERT_TRUE(meals->setData(meals->index(0, 0), QStringLiteral("1.5")));
    EXPECT_FALSE(page->paMealSheet->isVisible());
    ASSERT_TRUE(meals->setData(meals->index(0, 1), QStringLiteral("2")));
    ASSERT_EQ(PagesNotifier.Messages.size(), 1);
    EXPECT_TRUE(PagesNotifier.Messages.first().endsWith(QStringLiteral(": 1.500 kg")));
    EXPECT_EQ(meals->data(meals->index(0, 1)).toString(), QStringLiteral("1.5"));

    // The spinner on the mineral: 5 g a step.
    page->otMealSheet->setCurrentIndex(meals->index(1, 3));
    QTest::mouseClick(page->OvcSpinner1Up, Qt::LeftButton);
    EXPECT_EQ(meals->data(meals->index(1, 3)).toString(), QStringLiteral("5"));
    EXPECT_EQ(feeds->data(feeds->index(1, 1)).toString().trimmed(), QStringLiteral("95"));
    SaveShot(*w, QStringLiteral("horse-meal-sheet"));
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
    THorseMealSheetPage* page = MealPage(w);
    QTest::mouseClick(page->btnStableFeedingHours, Qt::LeftButton);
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
    w->ShowFeedingPage(QStringLiteral("tsSelectFeeds"));
    THorseGrazingControls* g = w->FeedingPages()->Grazing();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->gbAdjustGrazing->isVisible());
    PagesServices.Calls.clear();

    TRecordingRegisterChanges changes;
    ClickRadio(g->rbOnPasture);
    EXPECT_TRUE(h.IsGrazing);
    EXPECT_EQ(h.Data.HoursOnPasture, 6);
    EXPECT_TRUE(g->gbAdjustGrazing->isVisible());
    EXPECT_EQ(g->cbHoursGrazing->currentText(), QStringLiteral(" 6"));
    EXPECT_TRUE(g->rbQuality[0]->isChecked());
    EXPECT_TRUE(g->lblIntakeFreshweigt->text().startsWith(QStringLiteral("Pasture: ")));
    EXPECT_TRUE(changes.Of(QStringLiteral("Horse ")).contains(QStringLiteral("Horse ") + h.Name() + QStringLiteral(": Ration")));
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty()); // a pasture was there: no question

    // Hours and quality go into the horse and the fresh amount.
    g->cbHoursGrazing->setCurrentIndex(GrazingHoursItemIndex(3));
    EXPECT_EQ(h.Data.HoursOnPasture, 3);
    ClickRadio(g->rbQuality[2]);
    EXPECT_DOUBLE_EQ(h.Data.UserDefPastureQualityFactor, 0.5);
    EXPECT_NEAR(h.FeedList->GetKilo(pastureID), h.PastureDMIntake() * 100 / 20, 1e-9);
    SaveShot(*w, QStringLiteral("horse-grazing"));

    // Quit with Yes: the feeds stay at 0 kg.
    changes.Changes.clear();
    PagesNotifier.Answers = {TDialogAnswer::Yes};
    QTest::mouseClick(g->btnQuitGrazing, Qt::LeftButton);
    EXPECT_FALSE(h.IsGrazing);
    EXPECT_EQ(h.FeedList->Count(), 2);
    EXPECT_DOUBLE_EQ(h.FeedList->TotalKiloFeed(), 0);
    EXPECT_EQ(h.Data.HoursOnPasture, 0);
    EXPECT_FALSE(g->gbAdjustGrazing->isVisible());
    EXPECT_TRUE(g->rbNotGrazing->isChecked());
    EXPECT_TRUE(changes.Of(QStringLiteral("Horse ")).contains(QStringLiteral("Horse ") + h.Name() + QStringLiteral(": Ration")));
}

TEST_F(HorseMealSheetGrazingPagesTest, GrazingWithoutPastureAsksAndCancelKeepsTheMark)
{
    THorse& h = MealsHorse(QStringLiteral("Bare"), 2);
    MealFeed(h, QStringLiteral("Hay"), ::hay, 4, 85);
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowFeedingPage(QStringLiteral("tsSelectFeeds"));
    THorseGrazingControls* g = w->FeedingPages()->Grazing();
    PagesNotifier.Answers = {TDialogAnswer::Ok, TDialogAnswer::Cancel};
    ClickRadio(g->rbOnPasture);
    ASSERT_EQ(PagesNotifier.Questions.size(), 2);
    EXPECT_EQ(PagesNotifier.Questions.at(0).Kind, TDialogKind::Continue);
    EXPECT_EQ(PagesNotifier.Questions.at(1).Kind, TDialogKind::ContinueCancel);
    // Pinned: the horse stays marked as grazing, with nothing set up.
    EXPECT_TRUE(h.IsGrazing);
    EXPECT_FALSE(g->gbAdjustGrazing->isVisible());
    EXPECT_EQ(h.Data.HoursOnPasture, 0);

    // The allocation page's adjustment tells the missing pasture once.
    PagesNotifier.Messages.clear();
    g->JusterBeiteInntak();
    EXPECT_EQ(PagesNotifier.Messages, QStringList{PastureMissingText()});
    EXPECT_DOUBLE_EQ(h.FeedList->TotalKiloFeed(), 4);
}

TEST_F(HorseMealSheetGrazingPagesTest, FormulatingAnEmptyRationOpensTheSelection)
{
    THorse& h = MealsHorse(QStringLiteral("Plan"), 2);
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    int asked = 0;
    w->FeedingPages()->Formulate()->AskRationChoice = [&asked](const QString&, const QString&, const QStringList&) {
        ++asked;
        return TRationChoice::Cancel;
    };
    auto* button = w->findChild<QPushButton*>(QStringLiteral("btnFormulateRation"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(h.FeedList->FeedListName, TranslateText(QStringLiteral("RationTxt")));
    EXPECT_EQ(w->pcFeeding->currentWidget()->objectName(), QStringLiteral("tsSelectFeeds"));

    // With feeds the question comes; Cancel stays where the window is.
    MealFeed(h, QStringLiteral("Hay"), ::hay, 4, 85);
    w->ShowMainPage(QStringLiteral("tsHorseOverview"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w->pcForm->currentWidget()->objectName(), QStringLiteral("tsHorseOverview"));
}

TEST_F(HorseMealSheetGrazingPagesTest, ComparisonPagesDrawOneCurvePerSystem)
{
    THorse& h = MealsHorse(QStringLiteral("Compare"), 2);
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowFeedingPage(QStringLiteral("tsRequirements"));
    THorseRequirementComparisonPages* c = w->FeedingPages()->Comparison();
    ASSERT_NE(c, nullptr);
    // Nothing shows the comparison tabs.
    EXPECT_FALSE(c->pcRequirements->isTabVisible(1));
    EXPECT_FALSE(c->pcRequirements->isTabVisible(2));
    EXPECT_GT(c->cbNutrientName->count(), 0);
    EXPECT_EQ(c->cbNutrientName->currentIndex(), 0);

    const int checksum = h.CheckSumNow();
    c->cbNutrientName->setCurrentText(QStringLiteral("Calcium"));
    w->findChild<QRadioButton*>(QStringLiteral("rbParameter5"))->setChecked(true);
    c->btnCalculate->click();
    EXPECT_EQ(c->RequirementTestType, 5);
    EXPECT_EQ(h.CheckSumNow(), checksum);
    EXPECT_EQ(c->lvReport->topLevelItemCount(), 12);
    QChart* chart = c->ReqChart->chart();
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

    c->btnDebug5Requirements->click();
    ASSERT_GE(PagesNotifier.Messages.size(), 2);
    EXPECT_TRUE(PagesNotifier.Messages.at(PagesNotifier.Messages.size() - 2).startsWith(QStringLiteral("EnergyRequirementValue")));
    c->pcRequirements->setTabVisible(2, true);
    c->pcRequirements->setCurrentIndex(2);
    SaveShot(*w, QStringLiteral("horse-requirement-graphs"));
}

} // namespace
