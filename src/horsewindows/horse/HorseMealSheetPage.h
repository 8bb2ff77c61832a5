#pragma once
// The horse window's meal sheet page (tsMealSheet): the feeds with their undistributed
// rest beside one column per meal, a spinner, the three distribution buttons, the meal
// times, the way to the stable's meal times, the meal chart and the starch and sugar per
// meal. The bookkeeping lives in register/horsepages (uHorseMealSheet); the page follows
// the ration and shows each change of the split, its own or another's.

#include "horsewindows/horse/HorseWindowPage.h"
#include "register/horsepages/uHorseMealSheet.h"

class IHtmlView;
class QLayout;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class TNumberCellDelegate;
class TReadyImage;

class THorseMealSheetPage : public THorseWindowPage {
    Q_OBJECT
public:
    THorseMealSheetPage(IHorseWindow& HorseWindow, QWidget* Page);

    void Retranslate() override;
    THorseMealSheet& Sheet() { return FSheet; }

    // ---- handlers
    void OvcSpinner1Click(bool Up);
    void btnFordelLiktClick();
    void btnGiRestenClick();
    void btnNullstillClick();
    // Closes the stable's horse windows (this one too) and opens the stable's meal times.
    void btnStableFeedingHoursClick();
    // The meal chart drawn into the page's picture and written as its page.
    void btnShowMealChartClick();
    // The meal chart printed; copied to the clipboard; the starch and sugar per meal copied.
    void btnPrintMealchartClick();
    void btnCopyMealChartToClipBoardClick();
    void btnCopyStarchPerMealToClipBoardClick();

protected:
    void Refresh() override;
    // The split changed while shown: the cells and buttons follow; other rows mean a refresh.
    void HorseChanged(THorseChanges What) override;

private:
    QLayout* BuildGrids(QWidget* Page);
    QLayout* BuildSide(QWidget* Page);
    void ConnectHandlers();
    void ActiveCellChanged(int Row);
    void AfterChange();
    void UpdateMealSheetButtons();
    void ShowStarchAndSugarPerMeal();
    void SizeGrids();
    // One of the distribution buttons on the active row (Step: on to the next feed).
    void Distribute(const std::function<void(int Row, int Column)>& Change, bool Step);
    QImage DrawChart();

    THorseMealSheet FSheet;
    THorseMealSheetModel* FFeedsModel = nullptr;
    THorseMealSheetModel* FMealsModel = nullptr;
    TNumberCellDelegate* FDelegate = nullptr;
    bool FSyncingRows = false;

    QTableView* otFeeds = nullptr;
    QTableView* otMealSheet = nullptr;
    QToolButton* OvcSpinner1Up = nullptr;
    QToolButton* OvcSpinner1Down = nullptr;
    QGroupBox* gbFeedDistribution = nullptr;
    QPushButton* btnFordelLikt = nullptr;
    QPushButton* btnGiResten = nullptr;
    QPushButton* btnNullstill = nullptr;
    QLabel* lblMealTimesHeader = nullptr;
    QLabel* lblMealTimes = nullptr;
    QPushButton* btnStableFeedingHours = nullptr;
    QFrame* paMealSheet = nullptr;
    QLabel* imgMealSheet = nullptr;
    QPushButton* btnShowMealChart = nullptr;
    QPushButton* btnPrintMealchart = nullptr;
    QPushButton* btnCopyMealChartToClipBoard = nullptr;
    QLabel* paStarchHeader = nullptr;
    QPushButton* btnCopyStarchPerMealToClipBoard = nullptr;
    IHtmlView* wbStarch = nullptr;
    TReadyImage* imgMealSheetReady = nullptr;
};
