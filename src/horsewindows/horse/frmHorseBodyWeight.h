#pragma once
// The horse window's body weight page: the weights table, the body-condition correction,
// the weight from the chest girth, the girth calculator, the weight chart and the body
// weight report. What the page computes lives in register/horsepages/uHorseBodyWeight.h.

#include <QObject>
#include <QString>

class IHtmlView;
class QChartView;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTableView;
class QToolButton;
class QWidget;
class TBodyWeightsModel;
class TfrmHorse;
class THorse;

class THorseBodyWeightPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls into Page, a page of Window.
    THorseBodyWeightPage(TfrmHorse& Window, QWidget* Page);

    void Oversett();
    // Run whenever the page is shown and after a weight was added or deleted.
    void RefreshBodyWeightPage();
    // The page became the active one: refreshed, then the chart shown.
    void PageShown();
    // The chart built again from the horse.
    void GenerateWeightGraph();
    // The chart as a PNG of its size; false (the user told, an older file kept) when the
    // file could not be written.
    bool SaveWeightGraphToPNG(const QString& FileName);
    // The chart into the horse's body weight picture (report kind 13).
    bool SaveWeightGraphFile();

    // ---- handlers
    void otWeightsExit();
    void btnAddWeightClick();
    void btnDeleteWeightClick();
    void btnSorterClick();
    void TurboMeterChange(int Position);
    void lblKorr0Click();
    void weightCorrectionSpinnerClick(bool Up);
    void btnNfChestGirthOKClick();
    // A change of the condition or weight boxes; Sender is the box changed.
    void actBodyWeightHelpExecute(QObject* Sender);
    void btnShowWeightHelpClick();
    // btnShowGraph (Report false) or btnShowReport (Report true).
    void btnShowGraphClick(bool Report);

    QTableView* otWeights = nullptr;
    TBodyWeightsModel* WeightsModel = nullptr;
    QPushButton* btnAddWeight = nullptr;
    QPushButton* btnDeleteWeight = nullptr;
    QPushButton* btnSorter = nullptr;
    QLabel* lblCheckForControlledWeight = nullptr;
    QFrame* paBWAdjustments = nullptr;
    QSlider* TurboMeter = nullptr;
    QToolButton* btnCorrectionUp = nullptr;
    QToolButton* btnCorrectionDown = nullptr;
    QLabel* lblKorr0 = nullptr;
    QLabel* lblBWAdjustment = nullptr;
    QComboBox* cbHull = nullptr;
    QLineEdit* nfChestGirth = nullptr;
    QPushButton* btnNfChestGirthOK = nullptr;
    QPushButton* btnShowWeightHelp = nullptr;
    QFrame* paGirthCalculator = nullptr;
    QComboBox* cbGirthCalcWeights = nullptr;
    QComboBox* cbGirthCalcHull = nullptr;
    QLabel* lblEstimatedGirth = nullptr;
    QLabel* lblGirthCm = nullptr;
    QFrame* paWeightGraph = nullptr;
    QChartView* VektGraf = nullptr;
    QLabel* lblWeightGraph = nullptr;
    QFrame* paWBBodyWeight = nullptr;
    IHtmlView* wbBodyWeight = nullptr;
    QPushButton* btnShowGraph = nullptr;
    QPushButton* btnShowReport = nullptr;
    QPushButton* btnCopyToClipBoardBWGraph = nullptr;
    QPushButton* btnPrintBodyWeights = nullptr;
    // Saving the horse and mailing the report; handled by the window's outputs.
    QPushButton* btnSaveBodyWeight = nullptr;
    QPushButton* btnEmail_BodyWeight = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    THorse* Horse() const;
    int ActiveWeightRow() const;
    void SelectRow(int Row);
    void EnteringRow(int Row);
    int GirthOf(double Weight) const;
    void ComputeFromChestGirth(bool FromButton);
    void FillConditionBox(QComboBox* Box);

    TfrmHorse& FWindow;
    QWidget* FPage;
    bool FFilling = false;
};
