#pragma once
// The horse window's requirement page (tsRequirements): the requirement set-up's line and
// the requirement against the ration as a report (written to its file too), with its
// outputs; behind hidden tabs the table of one nutrient's requirement under every system
// while a parameter of the horse varies, and its curves (register/horsepages/
// uHorseRequirementComparison).

#include "horsewindows/horse/HorseWindowPage.h"

class IHtmlView;
class QButtonGroup;
class QChartView;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TReadyImage;
struct TRequirementComparison;

class THorseRequirementPage : public THorseWindowPage {
    Q_OBJECT
public:
    THorseRequirementPage(IHorseWindow& HorseWindow, QWidget* Page);

    void Retranslate() override;
    void SetEmailEnabled(bool Enabled) override;
    // True while the page is shown with its report written.
    bool HasPrintableOutPut() const { return FHasPrintableOutPut && Showing(); }

    // cbNutrientName: every nutrient of the nutrient sequence, the first selected.
    void FillNutrientNames();
    void btnCalculateClick();
    void btnDebug5RequirementsClick();

    // ---- the report's outputs
    bool btnPrint_RequirementClick();
    void btnCopyToClipboard_RequirementClick();
    void btnSave_RequirementClick();
    void btnEmail_RequirementClick();

    int RequirementTestType = 0;
    // The work intensity a training comparison set last; -1 before any.
    double SelectedUserdefinedWorkIntensity = -1;

protected:
    void Refresh() override;

private:
    void BuildComparisonPages();
    void ShowComparisonChart(const TRequirementComparison& Comparison);

    bool FHasPrintableOutPut = false;
    QLabel* lblRequirementCalculation = nullptr;
    IHtmlView* wbRequirements = nullptr;
    TReadyImage* imgRequirementsReady = nullptr;
    QPushButton* btnPrint_Requirement = nullptr;
    QPushButton* btnCopyToClipboard_Requirement = nullptr;
    QPushButton* btnSave_Requirement = nullptr;
    QPushButton* btnEmail_Requirement = nullptr;
    QTabWidget* pcRequirements = nullptr;
    QWidget* tsRequirementTests = nullptr;
    QWidget* tsRequirementGraphs = nullptr;
    QLabel* lblReportedNutrient = nullptr;
    QPlainTextEdit* meParameterInfo = nullptr;
    QTreeWidget* lvReport = nullptr;
    QPushButton* btnCalculate = nullptr;
    QGroupBox* rgParameter = nullptr;
    QButtonGroup* FParameterGroup = nullptr;
    QComboBox* cbNutrientName = nullptr;
    QPushButton* btnDebug5Requirements = nullptr;
    QChartView* ReqChart = nullptr;
};
