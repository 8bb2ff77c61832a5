#pragma once
// The horse window's meal sheet page: the feeds with their undistributed rest beside one
// column per meal, a spinner, the three distribution buttons, the meal times, the way to
// the stable's meal times and the starch and sugar per meal. The bookkeeping lives in
// register/horsewindow (uHorseMealSheet).

#include "register/horsepages/uHorseMealSheet.h"

#include <QObject>

class IHtmlView;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;
class THorse;
class TReadyImage;
class TfrmHorse;

class THorseMealSheetPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls into Page (the feeding tab's tsMealSheet).
    THorseMealSheetPage(TfrmHorse& Window, QWidget* Page);
    ~THorseMealSheetPage() override;

    void oversett();
    // The page's refresh (the feeding page change).
    void Refresh();
    // The distribution buttons for the active feed; the meal chart hidden.
    void UpdateMealSheetButtons();
    void OvcSpinner1Click(bool Up);
    // btnFordelLikt, btnGiResten and btnNullstill.
    void btnFordelLiktClick(QPushButton* Sender);
    // Closes the stable's horse windows (this one too) and opens the stable's meal times.
    void btnStableFeedingHoursClick();

    THorseMealSheet& Sheet() { return FSheet; }

    QTableView* otFeeds = nullptr;
    QTableView* otMealSheet = nullptr;
    QWidget* OvcSpinner1 = nullptr;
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
    TReadyImage* imgMealSheetReady = nullptr;
    IHtmlView* wbStarch = nullptr;

private:
    THorse* HO() const;
    void ActiveCellChanged(int Row);
    void AfterChange();
    void ShowStarchAndSugarPerMeal();
    void StopEditing();
    void SizeGrids();

    TfrmHorse& FWindow;
    QWidget* FPage;
    THorseMealSheet FSheet;
    THorseMealSheetModel* FFeedsModel = nullptr;
    THorseMealSheetModel* FMealsModel = nullptr;
    bool FSyncingRows = false;
};
