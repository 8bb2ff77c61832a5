#pragma once
// The horse window's allocation page (tsAllocateFeed): the ration's amounts in a grid
// with a spinner, the composition summary, the two pies, the nutrient graphic, the
// dry-matter gauge and the nutrient ratios. Amounts typed or stepped go through the
// ration's commands; the page follows the ration and redraws itself after each change.
// What it shows is computed in register/horsepages (uHorseAllocation, uHorseFeeding) and
// register/draw.

#include "horsewindows/horse/HorseWindowPage.h"

class QLayout;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QVBoxLayout;
class TFramePiePlot;
class THorseAllocationModel;
class TReadyImage;

class TChartView;
class THorseAllocationPage : public THorseWindowPage {
    Q_OBJECT
public:
    THorseAllocationPage(IHorseWindow& HorseWindow, QWidget* Page);

    void Retranslate() override;
    THorseAllocationModel* AllocationModel() const { return FAllocation; }

    // ---- handlers
    // One spinner step on the grid's active row.
    void SpinnerClick(bool Up);
    void otAllocationsDblClick();
    // The pictures copied: the pies' shown page, the nutrient graphic, the gauge.
    void btnCopyToClipboard_FeedPiesChartClick();
    void btnCopyToClipBoard_imgNutrientsClick();
    void btnCopyToClipboard_FeedDMAllocationClick();

protected:
    // The page's refresh: a grazing horse's pasture adjusted, the grid anew, the ration shown.
    void Refresh() override;
    // The ration changed while shown: what it shows drawn again (the grid follows itself).
    void HorseChanged(THorseChanges What) override;

private:
    QLayout* BuildGrid(QWidget* Page);
    QLayout* BuildPictures(QWidget* Page, QVBoxLayout* Left);
    void ConnectHandlers();
    // Everything but the grid: sizes, summary, pies, graphic, gauge, ratios, warnings.
    void ShowRation();
    void DrawRationComposition();
    void DrawDryMatterGauge();
    void UpdateNutrientCoverageVisibility();
    void FillNutrientRatioList();

    THorseAllocationModel* FAllocation = nullptr;
    QLabel* paRationComposeHeader = nullptr;
    QFrame* Panel18 = nullptr;
    QTableView* otAllocations = nullptr;
    QToolButton* SpinnerUp = nullptr;
    QToolButton* SpinnerDown = nullptr;
    QLabel* lblRationProfile = nullptr;
    QTabWidget* pcPies = nullptr;
    TFramePiePlot* FramePiePlotComponents = nullptr;
    TFramePiePlot* FramePiePlotCarb = nullptr;
    QWidget* pnlNutrients = nullptr;
    TChartView* imgNutrients = nullptr;
    QFrame* paNutrientCoverage = nullptr;
    QLabel* imgTotalDMAllocation = nullptr;
    QListWidget* lbNutrientRatios = nullptr;
    QLabel* lblNutrientRatios = nullptr;
    QToolButton* imgGrazingHorseWarning = nullptr;
    QLabel* lblGrazingHorsewarning = nullptr;
    QPushButton* btnCopyToClipboard_FeedPiesChart = nullptr;
    QPushButton* btnCopyToClipBoard_imgNutrients = nullptr;
    QPushButton* btnCopyToClipboard_FeedDMAllocation = nullptr;
    TReadyImage* imgSelectFeedsInRation = nullptr;
    TReadyImage* imgAllocateFeedsReady = nullptr;
};
