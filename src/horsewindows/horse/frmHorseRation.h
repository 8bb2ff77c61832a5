#pragma once
// The horse window's ration page (tsRation): the ration sheet in a browser beside the
// ration grid with costs and prices, the status lines, the switch between the simple and
// the extended sheet and the adviser's comments. What the page computes lives headless
// in register/horsepages/uHorseRationPage.

#include "register/horsepages/uHorseRationPage.h"

#include <QObject>
#include <QString>

class IHtmlView;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class QWidget;
class THorse;
class TReadyImage;
class TfrmHorse;

class THorseRationPage : public QObject {
    Q_OBJECT
public:
    THorseRationPage(TfrmHorse& Window, QWidget* Page);

    void oversett();
    // The page's refresh: grid, status lines, both sheets written, the extended one shown.
    void Refresh();
    // Records Path as the sheet shown and shows it.
    void ShowRationFile(const QString& Path);
    void btnSimpleRationsheetClick();
    void btnAddRationCommentsClick();
    void btnClearRationCommentsClick();
    void miSaveRationToFileClick();
    // The focus left the grid: the price message when a price was edited.
    void otRationExit();

    THorseRationModel* RationModel() const { return FModel; }
    QString CurrentRationFileShown() const { return FCurrentRationFileShown; }
    bool NutrientErrorTextIncluded() const { return FNutrientErrorTextIncluded; }
    void SetNutrientErrorTextIncluded(bool Included) { FNutrientErrorTextIncluded = Included; }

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
    // Output buttons; their handlers are the window's print, copy, save and e-mail commands.
    QPushButton* btnPrint_Ration = nullptr;
    QPushButton* btnCopyToClipboard_Ration = nullptr;
    QPushButton* btnSave_Ration = nullptr;
    QPushButton* btnEmail_Ration = nullptr;
    // The percentage toggle and the mobile page's button; handled by the window's outputs
    // and its mobile page.
    QPushButton* btnToggleText_Percentage = nullptr;
    QPushButton* btnMakeMobileRation = nullptr;
    TReadyImage* imgRationReady = nullptr;
    QAction* miSaveRationToFile = nullptr;

private:
    THorse* HO() const;
    // Writes the sheet of Kind and shows it (its HTML from memory when it could not be written).
    void WriteAndShow(TRationSheetKind Kind);
    void otRationDblClick();
    void MoveToNextRationRow();
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    TfrmHorse& FWindow;
    QWidget* FPage;
    THorseRationModel* FModel = nullptr;
    TPriceMessageLatch FPriceMessage;
    QString FCurrentRationFileShown;
    bool FNutrientErrorTextIncluded = false;
    bool FRefreshing = false;
};
