#pragma once
// The horse window's body weight page: the weights table, the body-condition correction,
// the weight from the chest girth, the girth calculator, the weight chart and the body
// weight report. What the page computes and changes lives in
// register/horsepages/uHorseBodyWeight; the page follows the horse's weights.

#include "horsewindows/horse/HorseWindowPage.h"

#include <QString>

class IHtmlView;
class QKeyEvent;
class QLayout;
class QChartView;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TBodyWeightsModel;
struct TCorrectionState;
class TReadyImage;
class TTurboMeter;

class THorseBodyWeightPage : public THorseWindowPage {
    Q_OBJECT
public:
    THorseBodyWeightPage(IHorseWindow& HorseWindow, QWidget* Page);

    void Retranslate() override;
    // The chart built again from the horse.
    void GenerateWeightGraph();
    // The chart as a PNG of its size; false (the user told, an older file kept) when the
    // file could not be written.
    bool SaveWeightGraphToPNG(const QString& FileName);
    // The chart into the horse's body weight picture (report kind 13).
    bool SaveWeightGraphFile();
    // The report panel hidden (the page is left).
    void HideReport();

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
    // btnPrintBodyWeights: the report written and shown again, then printed.
    void btnPrintBodyWeightsClick();

    // The e-mail button follows the program's mail channel.
    void SetEmailEnabled(bool Enabled) override;

signals:
    // The save button: the window saves the horse.
    void SaveRequested();

protected:
    // The page's refresh: the condition, the weights (one made when there is none), the
    // girth of the last weight, the chart.
    void Refresh() override;
    void HorseChanged(THorseChanges What) override;
    // Shown: the chart (not the report) shown, its files written.
    void OnShown() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The weights as the horse has them: the rows, the last one current, its girth, the chart.
    void ShowWeights();
    // Whether leaving the table asks about the last weight: an adult's the user gave, not
    // observed.
    bool LastWeightUnobserved() const;
    // The correction's label and band.
    void ShowCorrection(const TCorrectionState& State);
    QLayout* BuildTable(QWidget* Page);
    QWidget* BuildCorrection(QWidget* Page);
    QWidget* BuildWeightHelp(QWidget* Page);
    QLayout* BuildView(QWidget* Page);
    void ConnectHandlers();
    bool WeightsKey(QKeyEvent* Event);
    int ActiveWeightRow() const;
    void SelectRow(int Row);
    void EnteringRow(int Row);
    // The girth the page shows, noted as the one the user begins from.
    void ShowChestGirth(int Girth);
    int GirthOf(double Weight) const;
    void ComputeFromChestGirth();
    void FillConditionBox(QComboBox* Box);

    bool FFilling = false;
    TBodyWeightsModel* WeightsModel = nullptr;
    QTableView* otWeights = nullptr;
    QPushButton* btnAddWeight = nullptr;
    QPushButton* btnDeleteWeight = nullptr;
    QPushButton* btnSorter = nullptr;
    QLabel* lblCheckForControlledWeight = nullptr;
    QFrame* paBWAdjustments = nullptr;
    TTurboMeter* TurboMeter = nullptr;
    QToolButton* btnCorrectionUp = nullptr;
    QToolButton* btnCorrectionDown = nullptr;
    QLabel* lblKorr0 = nullptr;
    QLabel* lblBWAdjustment = nullptr;
    QComboBox* cbHull = nullptr;
    QLabel* lblChestGirth = nullptr;
    QLineEdit* nfChestGirth = nullptr;
    QPushButton* btnNfChestGirthOK = nullptr;
    QPushButton* btnShowWeightHelp = nullptr;
    QPushButton* btnWeightHelpCorvel = nullptr;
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
    QPushButton* btnSaveBodyWeight = nullptr;
    QPushButton* btnEmail_BodyWeight = nullptr;
    TReadyImage* imgBodyWeightsReady = nullptr;
    QList<std::pair<QLabel*, const char*>> FCaptions; // labels and their translation keys
};
