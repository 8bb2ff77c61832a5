// The horse window's smaller placements offscreen: the exercise page's amount grid over the
// allocation page's model, the allocation page's picture copy buttons, and the ready images
// of the ration, nutrient graphics and meal sheet pages with the tab rules those pages apply.
#include "HorsePagesTestSupport.h"

#include "common/ui/ShotSupport.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/frames/UFramePieWidgets.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/HorseAllocationPage.h"
#include "horsewindows/horse/uHorseStableWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horsepages/uHorseAllocation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

class HorsePagePlacementsTest : public THorsePagesTest {
protected:
    // A trained mare (work factor 0.5) with the sample ration, her window on the properties
    // page, which shows the exercise page.
    TfrmHorse* PlaceTrainedMare(const QString& Name)
    {
        auto mare = MakeMare(Name);
        mare->Data.AnimalCategory = acTraining;
        mare->Data.UserDefWorkFactor = 0.5;
        THorse& h = PagesAdd(std::move(mare), Name + QStringLiteral(" yard"));
        PlaceHorse = &h;
        TfrmHorse* w = PagesOpen(h);
        if (w)
            w->ShowPage(hpProperties);
        return w;
    }
    // The row of FeedID in Model; -1 when it has none.
    static int PlaceRowOf(const QAbstractItemModel* Model, int FeedID)
    {
        for (int r = 0; r < Model->rowCount(); ++r)
            if (Model->index(r, THorseAllocationModel::colName).data(THorseAllocationModel::FeedIDRole).toInt() == FeedID)
                return r;
        return -1;
    }
    // The ration's feed of that name.
    int PlaceFeed(const QString& Name) const
    {
        for (int id : PlaceHorse->FeedList->FeedIDs())
            if (const auto feed = PlaceHorse->FeedList->GetFeed(id); feed && feed->FeedName() == Name)
                return id;
        return 0;
    }
    // Types Text into Grid's amount cell of Row through its editor named Editor and presses Return.
    static void PlaceType(QTableView* Grid, int Row, const char* Editor, const QString& Text)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Grid->setCurrentIndex(Grid->model()->index(Row, THorseAllocationModel::colAmount));
        Grid->edit(Grid->currentIndex());
        auto* editor = Grid->findChild<QLineEdit*>(QString::fromLatin1(Editor));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, Text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(); // the next row is taken once the key was handled
    }
    static QImage PlaceClipboardImage() { return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32); }

    THorse* PlaceHorse = nullptr;
};

TEST_F(HorsePagePlacementsTest, ExerciseGridAndAllocationGridEditOneRation)
{
    TfrmHorse* w = PlaceTrainedMare(QStringLiteral("Runner"));
    ASSERT_NE(w, nullptr);
    THorse& h = *PlaceHorse;
    QWidget* exercise = w->findChild<QWidget*>(QStringLiteral("tsExercise"));
    auto* panel = exercise->findChild<QWidget*>(QStringLiteral("paFedTrainedHorse"));
    auto* grid2 = exercise->findChild<QTableView*>(QStringLiteral("otAllocations2"));
    ASSERT_NE(grid2, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisibleTo(w));
    ASSERT_EQ(grid2->model()->rowCount(), 4);
    EXPECT_EQ(grid2->model()->headerData(0, Qt::Horizontal).toString(), PagesText("FeedNameTxt"));
    EXPECT_EQ(grid2->accessibleName(), PagesText("RationTxt"));
    // No row is cut off.
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid2->viewport()->rect().contains(grid2->visualRect(grid2->model()->index(3, 0))));
    QTableView* grid1 = PagesChild<QTableView>(w, "otAllocations");
    EXPECT_EQ(grid1->model()->headerData(0, Qt::Horizontal).toString(), PagesText("FeedTxt"));
    auto* energy = exercise->findChild<QLabel*>(QStringLiteral("lblRationEnergyContent"));
    ASSERT_NE(energy, nullptr);
    const QString energyBefore = energy->text();
    SaveShot(*w, QStringLiteral("horse-exercise-grid"));

    // Hay typed on the exercise page: the ration changes and is dated, the energy follows, the
    // allocation page's grid shows it and the page, out of sight, waits to be shown.
    const int hayID = PlaceFeed(QStringLiteral("Meadow hay"));
    const int hay = PlaceRowOf(grid2->model(), hayID);
    ASSERT_GE(hay, 0);
    QSignalSpy grid1Changed(grid1->model(), &QAbstractItemModel::dataChanged);
    PlaceType(grid2, hay, "otallocationsNumField2", QStringLiteral("11"));
    EXPECT_DOUBLE_EQ(h.FeedList->GetKilo(hayID), 11.0);
    EXPECT_EQ(h.FeedList->LastUpdated().date(), ClockToday());
    EXPECT_NE(energy->text(), energyBefore);
    EXPECT_TRUE(w->Page(hpAllocateFeed)->IsDirty());
    EXPECT_GE(grid1Changed.count(), 1);
    EXPECT_EQ(grid1->model()->index(PlaceRowOf(grid1->model(), hayID), THorseAllocationModel::colAmount).data().toString(),
              QStringLiteral("11.00"));
    // Enter moved down one row; from the last row it goes back to the first.
    EXPECT_EQ(grid2->currentIndex().row(), hay + 1);
    PlaceType(grid2, 3, "otallocationsNumField2", QStringLiteral("40"));
    EXPECT_EQ(grid2->currentIndex().row(), 0);
    EXPECT_EQ(grid2->currentIndex().column(), int(THorseAllocationModel::colAmount));
    // A refused entry changes nothing.
    const double oatsBefore = h.FeedList->GetKilo(PlaceFeed(QStringLiteral("Oats")));
    grid2->model()->setData(grid2->model()->index(PlaceRowOf(grid2->model(), PlaceFeed(QStringLiteral("Oats"))),
                                                  THorseAllocationModel::colAmount),
                            QStringLiteral("10000"));
    EXPECT_DOUBLE_EQ(h.FeedList->GetKilo(PlaceFeed(QStringLiteral("Oats"))), oatsBefore);

    // The other way: oats typed on the allocation page show in the exercise grid and in the
    // exercise page's energy once the properties page is back.
    const QString energyAfterHay = energy->text();
    w->ShowAllocateFeedPage();
    EXPECT_FALSE(w->Page(hpAllocateFeed)->IsDirty());
    EXPECT_FALSE(PagesChild<QLabel>(w, "lblRationProfile")->text().isEmpty());
    const int oatsID = PlaceFeed(QStringLiteral("Oats"));
    PlaceType(grid1, PlaceRowOf(grid1->model(), oatsID), "OvcTCNumericField1", QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(h.FeedList->GetKilo(oatsID), 3.0);
    EXPECT_EQ(grid2->model()->index(PlaceRowOf(grid2->model(), oatsID), THorseAllocationModel::colAmount).data().toString(),
              QStringLiteral("3.00"));
    w->ShowPage(hpProperties);
    EXPECT_NE(energy->text(), energyAfterHay);

    // A ration of 0 kg shows no grid on the exercise page.
    for (int id : h.FeedList->FeedIDs())
        h.FeedList->GetInfo(id)->SetKilo(0);
    w->ShowPage(hpOverview);
    w->ShowPage(hpProperties);
    EXPECT_FALSE(panel->isVisibleTo(w));
}

TEST_F(HorsePagePlacementsTest, ExerciseSpinnerStepsByFeedClass)
{
    TfrmHorse* w = PlaceTrainedMare(QStringLiteral("Spinner"));
    ASSERT_NE(w, nullptr);
    THorse& h = *PlaceHorse;
    QWidget* exercise = w->findChild<QWidget*>(QStringLiteral("tsExercise"));
    auto* grid2 = exercise->findChild<QTableView*>(QStringLiteral("otAllocations2"));
    auto* up = exercise->findChild<QToolButton*>(QStringLiteral("Spinner2Up"));
    auto* down = exercise->findChild<QToolButton*>(QStringLiteral("Spinner2Down"));
    ASSERT_TRUE(grid2 && up && down);
    auto* energy = exercise->findChild<QLabel*>(QStringLiteral("lblRationEnergyContent"));
    QSignalSpy shown(PagesChild<QTableView>(w, "otAllocations")->model(), &QAbstractItemModel::dataChanged);

    struct TCase {
        const char* Feed;
        double Start;
        bool Up;
        double Expected;
        bool EnergyMoves; // the minerals carry no energy
    } cases[] = {
        {"Meadow hay", 9.0, true, 9.25, true}, // roughage 0.25 kg
        {"Meadow hay", 0.2, false, 0.0, true}, // a step below 0 gives 0
        {"Oats", 2.0, false, 1.9, true},       // concentrate and grain 0.1 kg
        {"Oats", 0.05, false, 0.0, true},
        {"Mineral mix", 0.05, true, 0.055, false}, // vitamin-mineral 5 g
        {"Salt lick", 0.003, false, 0.0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Feed);
        const int id = PlaceFeed(QString::fromLatin1(c.Feed));
        h.FeedList->GetInfo(id)->SetKilo(c.Start);
        grid2->setCurrentIndex(grid2->model()->index(PlaceRowOf(grid2->model(), id), THorseAllocationModel::colAmount));
        const QString energyBefore = energy->text();
        const int shownBefore = shown.count();
        QTest::mouseClick(c.Up ? up : down, Qt::LeftButton);
        EXPECT_NEAR(h.FeedList->GetKilo(id), c.Expected, 1e-9);
        if (c.EnergyMoves) {
            EXPECT_NE(energy->text(), energyBefore);
        }
        EXPECT_GT(shown.count(), shownBefore); // the allocation page's grid repaints
    }

    // Without an active row the first row steps.
    const int first = grid2->model()->index(0, 0).data(THorseAllocationModel::FeedIDRole).toInt();
    const double firstBefore = h.FeedList->GetKilo(first);
    grid2->setCurrentIndex(QModelIndex());
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_GT(h.FeedList->GetKilo(first), firstBefore);
    EXPECT_EQ(grid2->currentIndex().row(), 0);
}

TEST_F(HorsePagePlacementsTest, AllocationPictureButtonsCopyTheirPictures)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Pictured")));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowAllocateFeedPage();
    auto* gauge = PagesChild<QLabel>(w, "imgTotalDMAllocation");
    ASSERT_FALSE(gauge->isHidden());
    SaveShot(*w, QStringLiteral("horse-allocation-copy-buttons"));

    struct TCase {
        QPushButton* Button;
        int PieTab;
        QWidget* Picture;
    } cases[] = {
        {PagesChild<QPushButton>(w, "btnCopyToClipboard_FeedDMAllocation"), 0, gauge},
        {PagesChild<QPushButton>(w, "btnCopyToClipBoard_imgNutrients"), 0, PagesChild<QWidget>(w, "imgNutrients")},
        {PagesChild<QPushButton>(w, "btnCopyToClipboard_FeedPiesChart"), 0, PagesChild<QWidget>(w, "FramePiePlotComponents")},
        {PagesChild<QPushButton>(w, "btnCopyToClipboard_FeedPiesChart"), 1, PagesChild<QWidget>(w, "FramePiePlotCarb")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Picture->objectName().toStdString());
        ASSERT_NE(c.Button, nullptr);
        PagesChild<QTabWidget>(w, "pcPies")->setCurrentIndex(c.PieTab);
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        QTest::mouseClick(c.Button, Qt::LeftButton);
        const QImage copied = PlaceClipboardImage();
        ASSERT_FALSE(copied.isNull());
        EXPECT_EQ(copied, c.Picture->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(HorsePagePlacementsTest, ReadyImagesOfTheRationNutrientAndMealPages)
{
    struct TCase {
        const char* Image;
        THorsePage FeedingPage; // shown before the click
        bool JustCreated;
        bool Asks;
        TDialogAnswer Answer; // to the question, when one comes
        const char* MainAfter;
        const char* FeedingAfter;
    } cases[] = {
        {"imgRationReady", hpRation, true, false, TDialogAnswer::Ok, "tsHorseOverview", nullptr},
        {"imgDietHelpReady", hpNutrientGraphics, false, false, TDialogAnswer::Ok, "tsFeedsAndfeeding", "tsRation"},
        {"imgForplanSoylerReady", hpNutrientGraphics, false, false, TDialogAnswer::Ok, "tsFeedsAndfeeding", "tsRation"},
        {"imgNutrientContributionReady", hpNutrientGraphics, false, false, TDialogAnswer::Ok, "tsFeedsAndfeeding",
         "tsRation"},
        // A feed split only in part leaves a rest: Yes stays on the meal sheet, No goes on.
        {"imgMealSheetReady", hpMealSheet, false, true, TDialogAnswer::Yes, "tsFeedsAndfeeding", "tsMealSheet"},
        {"imgMealSheetReady", hpMealSheet, false, true, TDialogAnswer::No, "tsFeedsAndfeeding", "tsRation"},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Image);
        auto mare = MakeMare(QStringLiteral("Ready %1").arg(++n));
        mare->CreatedNowByUser = c.JustCreated;
        const int first = mare->FeedList->FeedIDs().first();
        mare->FeedList->GetInfo(first)->Meals = {QStringLiteral("0.01"), QStringLiteral("0"), QStringLiteral("0")};
        THorse& h = PagesAdd(std::move(mare), QStringLiteral("Ready yard %1").arg(n));
        TfrmHorse* w = PagesOpen(h);
        ASSERT_NE(w, nullptr);
        auto* graphs = PagesChild<QTabWidget>(w, "pcNutrientGraph");
        const QList<QWidget*> subs = {PagesChild<QWidget>(w, "tsDiethelp"), PagesChild<QWidget>(w, "tsForplanSoyler"),
                                      PagesChild<QWidget>(w, "tsNutrientContribution")};
        const bool nutrientPage = c.FeedingPage == hpNutrientGraphics;
        for (QWidget* sub : subs)
            if (sub->findChild<TReadyImage*>(QString::fromLatin1(c.Image)))
                graphs->setCurrentWidget(sub);
        w->ShowPage(c.FeedingPage);
        auto* image = w->findChild<TReadyImage*>(QString::fromLatin1(c.Image));
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(image->isVisible());
        EXPECT_EQ(image->toolTip(), PagesText("ClickWhenReadyTxt"));
        PagesNotifier.Questions.clear();
        PagesNotifier.Answers = {c.Answer};
        QTest::mouseClick(image, Qt::LeftButton);
        EXPECT_EQ(PagesNotifier.Questions.size(), c.Asks ? 1 : 0);
        EXPECT_EQ(PagesForm(w)->currentWidget()->objectName(), QString::fromLatin1(c.MainAfter));
        if (c.FeedingAfter) {
            EXPECT_EQ(PagesFeeding(w)->currentWidget()->objectName(), QString::fromLatin1(c.FeedingAfter));
        }
        if (QLatin1String(c.Image) == QLatin1String("imgRationReady")) {
            EXPECT_FALSE(h.CreatedNowByUser);
        }
        if (nutrientPage) {
            // The graphics tab and its three sub-tabs go with their panels; the allocation
            // page's pies keep their tabs.
            EXPECT_FALSE(w->IsPageTabVisible(hpNutrientGraphics));
            for (QWidget* sub : subs)
                EXPECT_FALSE(graphs->isTabVisible(graphs->indexOf(sub)));
            EXPECT_TRUE(PagesChild<QWidget>(w, "paNutrientInfo")->isHidden());
            EXPECT_TRUE(PagesChild<QWidget>(w, "paWBGuides")->isHidden());
            QTabWidget* pies = PagesChild<QTabWidget>(w, "pcPies");
            EXPECT_TRUE(pies->isTabVisible(0) && pies->isTabVisible(1));
        }
    }
}

TEST_F(HorsePagePlacementsTest, RationPageAppliesItsTabRule)
{
    // The meal sheet's tab follows the ration page: shown for hay and oats, never for a
    // ration of pasture only.
    struct TCase {
        const char* Name;
        TFeedType Type;
        bool MealSheet;
    } cases[] = {{"Hay only", hay, true}, {"Pasture only", pasture, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto horse = MakeHorse(QString::fromLatin1(c.Name), acMaintenance, 500);
        GiveFeed(*horse, QStringLiteral("Feed of ") + QString::fromLatin1(c.Name), c.Type, 8, {{"Energy", 1.5}});
        THorse& h = PagesAdd(std::move(horse), QString::fromLatin1(c.Name) + QStringLiteral(" yard"));
        TfrmHorse* w = PagesOpen(h);
        ASSERT_NE(w, nullptr);
        w->SetPageTabVisible(hpMealSheet, !c.MealSheet);
        w->ShowPage(hpRation);
        EXPECT_EQ(w->IsPageTabVisible(hpMealSheet), c.MealSheet);
    }
}

TEST_F(HorsePagePlacementsTest, YoungHorseGainGroupShowsItsTextsWhole)
{
    auto young = MakeYoungHorse();
    young->Data.YoungHorseWeightGainRate = wgAdvanced;
    THorse& filly = PagesAdd(std::move(young), QStringLiteral("Young yard"));
    TfrmHorse* w = PagesOpen(filly);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpProperties);
    QCoreApplication::processEvents();
    SaveShot(*w, QStringLiteral("horse-young-gain-group"));
    for (const char* name : {"lblBWGainNow", "lblLastRegisteredBW", "lblTodaysTheoreticalBW", "lblTheoretical"}) {
        SCOPED_TRACE(name);
        auto* label = w->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->isVisible());
        ASSERT_FALSE(label->text().isEmpty());
        EXPECT_GE(label->height(), label->sizeHint().height());
        EXPECT_GE(label->width(), label->sizeHint().width());
    }
    // The gain text's two lines lie below the picture, not over it.
    auto* picture = w->findChild<QLabel*>(QStringLiteral("imgGainControl"));
    auto* gain = w->findChild<QLabel*>(QStringLiteral("lblBWGainNow"));
    EXPECT_GE(gain->y(), picture->y() + picture->height());
}

} // namespace
