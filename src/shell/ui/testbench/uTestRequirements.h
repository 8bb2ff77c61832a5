#pragma once
// The requirement test bench window: choose a body weight, category, sex, nutrient and
// requirement system, then list one nutrient across ages, work, pregnancy, lactation or
// body weights for the three blood types, or the one test horse under all five systems.
// Closing hides the window and discards the test horse; its choices stay.

#include "shell/testbench/uTestRequirementsBench.h"

#include <QWidget>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

class TfrmTestRequirements : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTestRequirements(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void btnTestOneNutrientClick();
    void btnTestOneHorseClick();
    void pcCategoriesChange(int Index);
    // Hides the page control and discards the test horse; closing is always allowed.
    bool FormCloseQuery();

    // The choices the controls hold now.
    TTestBenchChoices Choices() const;
    TRequirementTestBench& Bench() { return FBench; }

    QGroupBox* rgBW = nullptr;
    std::array<QRadioButton*, 8> rbBW{};
    QComboBox* cbHorseCategory = nullptr;
    QGroupBox* rgSex = nullptr;
    QRadioButton* rbMare = nullptr;
    QRadioButton* rbStallion = nullptr;
    QComboBox* cbNutrient = nullptr;
    QComboBox* cbRequirementSystem = nullptr;
    QListWidget* clbRequirementSystems = nullptr;
    QPushButton* btnTestOneNutrient = nullptr;
    QPushButton* btnTestOneHorse = nullptr;
    QTabWidget* pcCategories = nullptr;
    QWidget* tsTestNutrient = nullptr;
    QLabel* lblTestRequirementsystem = nullptr;
    QLabel* lblColdBlood = nullptr;
    QLabel* lblWarmblood = nullptr;
    QLabel* lblFullBlood = nullptr;
    QPlainTextEdit* meTestNutrientColdBlood = nullptr;
    QPlainTextEdit* meTestNutrientWarmblood = nullptr;
    QPlainTextEdit* meTestNutrientFullBlood = nullptr;
    QWidget* tsTestOneHorse = nullptr;
    QPlainTextEdit* meHorseData = nullptr;
    QTreeWidget* lvNativeHorseRequirements = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void SetBloodTypeLabels();

    TRequirementTestBench FBench;
};

// Creates the window once (without an owner), shows it in its normal state and
// returns it.
TfrmTestRequirements& ShowTestRequirements();
// The window when it was created; nullptr before.
TfrmTestRequirements* TestRequirementsWindow();
