#pragma once
// The requirement page's two comparison pages, whose tabs stay hidden: the table of one
// nutrient's requirement under every system while a parameter of the horse varies, and
// its curves. The computation lives in register/horsewindow (uHorseRequirementComparison).

#include <QObject>

class QButtonGroup;
class QChartView;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;
class TfrmHorse;

class THorseRequirementComparisonPages : public QObject {
    Q_OBJECT
public:
    // Puts the requirement page's content (Page's widgets) on a first page of a new page
    // control pcRequirements and adds the two comparison pages behind hidden tabs.
    THorseRequirementComparisonPages(TfrmHorse& Window, QWidget* Page);

    // cbNutrientName: every nutrient of the nutrient sequence, the first selected.
    void FillNutrientNames();
    void btnCalculateClick();
    void btnDebug5RequirementsClick();

    int RequirementTestType = 0;
    // The work intensity a training comparison set last; -1 before any.
    double SelectedUserdefinedWorkIntensity = -1;

    QTabWidget* pcRequirements = nullptr;
    QWidget* tsHorseRequirement = nullptr;
    QWidget* tsRequirementTests = nullptr;
    QWidget* tsRequirementGraphs = nullptr;
    QLabel* lblReportedNutrient = nullptr;
    QPlainTextEdit* meParameterInfo = nullptr;
    QTreeWidget* lvReport = nullptr;
    QPushButton* btnCalculate = nullptr;
    QGroupBox* rgParameter = nullptr;
    QComboBox* cbNutrientName = nullptr;
    QPushButton* btnDebug5Requirements = nullptr;
    QChartView* ReqChart = nullptr;

private:
    TfrmHorse& FWindow;
    QButtonGroup* FParameterGroup = nullptr;
};
