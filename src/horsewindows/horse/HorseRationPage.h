#pragma once
// The horse window's ration page (tsRation): the ration sheet in a browser beside the
// ration grid with costs and prices, the status lines, the switch between the simple and
// the extended sheet, the adviser's comments, the sheet's outputs and the ways on to the
// meal sheet, the nutrient graphics and the mobile page. What the page computes lives in
// register/horsepages/uHorseRationPage.

#include "horsewindows/horse/HorseWindowPage.h"
#include "register/horsepages/uHorseRationPage.h"

#include <QString>

class IHtmlView;
class QLayout;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;
class QTableView;
class TReadyImage;

class THorseRationPage : public THorseWindowPage {
    Q_OBJECT
public:
    // Page's controls, and its menu in MenuBar.
    THorseRationPage(IHorseWindow& HorseWindow, QWidget* Page, QMenuBar* MenuBar);

    void Retranslate() override;
    void SetEmailEnabled(bool Enabled) override;
    THorseRationModel* RationModel() const { return FModel; }
    QString CurrentRationFileShown() const { return FCurrentRationFileShown; }
    bool NutrientErrorTextIncluded() const { return FNutrientErrorTextIncluded; }
    // Deviations in percent rather than text (from the preferences).
    bool LocalPercentageDeviationInRation = false;

    // ---- handlers
    void btnSimpleRationsheetClick();
    void btnAddRationCommentsClick();
    void btnClearRationCommentsClick();
    void miSaveRationToFileClick();
    // The focus left the grid: the price message when a price was edited.
    void otRationExit();
    // The box clicked to Checked: when it differs from the page's state, the extended plan
    // written with that choice and shown; the page takes the state.
    void cbNutrientErrorsInPrintClick(bool Checked);
    // "% or text": the preference and the page's flag inverted, the extended plan written
    // without error texts and shown.
    void btnToggleText_PercentageClick();
    // ---- the sheet's outputs
    bool btnPrint_RationClick();
    void btnCopyToClipboard_RationClick();
    void btnSave_RationClick();
    void btnSaveAsAdditionalRationClick();
    void btnEmail_RationClick();

signals:
    // The way on: the meal sheet, the nutrient graphics (DietHelp: the diet help page) and
    // the mobile page asked for.
    void MealSheetRequested();
    void NutrientGraphicsRequested(bool DietHelp);
    void MobileRationRequested();
    // The ration's lines asked for at the top of the diary.
    void RationToDiaryRequested();

protected:
    // The page's refresh: grid, status lines, both sheets written, the extended one shown.
    void Refresh() override;
    // The ration changed while shown (a price typed): refreshed once the grid's editor closed.
    void HorseChanged(THorseChanges What) override;

private:
    QLayout* BuildButtons(QWidget* Page);
    void ConnectHandlers();
    // Writes the sheet of Kind and shows it (its HTML from memory when it could not be written).
    void WriteAndShow(TRationSheetKind Kind);
    void ShowRationFile(const QString& Path);
    // The extended plan while the page shows it (its sheet button says so).
    bool ExtendedPlanShown() const;
    void otRationDblClick();

    THorseRationModel* FModel = nullptr;
    TPriceMessageLatch FPriceMessage;
    QString FCurrentRationFileShown;
    bool FNutrientErrorTextIncluded = false;
    bool FUpdateScheduled = false;
    bool FPriceEdited = false;

    QLabel* paHorseRationHeader = nullptr;
    IHtmlView* wbForplan = nullptr;
    QFrame* paRationInfo = nullptr;
    QTableView* otRation = nullptr;
    QLabel* imgEPCalculation = nullptr;
    QListWidget* lbRationHorseInformation = nullptr;
    QCheckBox* cbNutrientErrorsInPrint = nullptr;
    QPushButton* btnSimpleRationsheet = nullptr;
    QPushButton* btnAddRationComments = nullptr;
    QPushButton* btnClearRationComments = nullptr;
    QPushButton* btnPrint_Ration = nullptr;
    QPushButton* btnCopyToClipboard_Ration = nullptr;
    QPushButton* btnSave_Ration = nullptr;
    QPushButton* btnEmail_Ration = nullptr;
    QPushButton* btnSaveAsAdditionalRation = nullptr;
    QPushButton* btnAddRationToDiary = nullptr;
    QPushButton* btnShowtsMealChart = nullptr;
    QPushButton* btnShowGraphics = nullptr;
    QPushButton* btnShowNutrientInfo = nullptr;
    QPushButton* btnRationHelp = nullptr;
    QPushButton* btnToggleText_Percentage = nullptr;
    QPushButton* btnMakeMobileRation = nullptr;
    TReadyImage* imgRationReady = nullptr;
    QAction* miSaveRationToFile = nullptr;
};
