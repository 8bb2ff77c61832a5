/*
 * Builds the requirement test-bench window entirely in code: a column of controls on the left and
 * a tab control on the right, with one page of three blood-type memos and one page holding a horse
 * memo and a three-column list. Each test button reads the controls through Choices, hands them to
 * the FBench member and writes the returned memos, header or rows into a page. The tab control is
 * hidden on creation, on every show and on close, so results appear only after a test. A single
 * window lives behind a guarded pointer, and the program-state reset deletes it.
 */
#include "uTestRequirements.h"

#include "foundation/translation/HorseConst.h"
#include "foundation/core/ProgramState.h"
#include "nutrition/requirements/uRequirementSystems.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The memo is read-only because it only shows bench output. With no wrapping, each result line
// stays on one screen row.
QPlainTextEdit* NewMemo(QWidget* Parent)
{
    auto* memo = new QPlainTextEdit(Parent);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

// A label above its memo.
QWidget* LabelledMemo(QWidget* Parent, QLabel*& Label, QPlainTextEdit*& Memo)
{
    auto* box = new QWidget(Parent);
    auto* layout = new QVBoxLayout(box);
    // With zero margins the box adds no frame of its own around the label and the memo.
    layout->setContentsMargins(0, 0, 0, 0);
    // The label and the memo go back through the reference parameters, so the caller stores both
    // in its members while placing only the box.
    Label = new QLabel(box);
    Memo = NewMemo(box);
    layout->addWidget(Label);
    // A stretch of 1 gives the memo all the extra height, and the label keeps its natural size.
    layout->addWidget(Memo, 1);
    return box;
}

// Joins the lines with '\n' and replaces the whole text, so an empty list clears the memo.
void SetMemo(QPlainTextEdit* Memo, const QStringList& Lines) { Memo->setPlainText(Lines.join(QLatin1Char('\n'))); }

} // namespace

// Qt::Window makes this a top-level window even when a parent is given.
TfrmTestRequirements::TfrmTestRequirements(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmTestRequirements"));
    setWindowTitle(QStringLiteral("Test Requirements"));
    resize(1100, 640);
    auto* main = new QHBoxLayout(this);

    auto* controls = new QVBoxLayout;
    rgBW = new QGroupBox(QStringLiteral("Bodyweight"), this);
    auto* bwGrid = new QGridLayout(rgBW);
    const QList<int>& weights = TestBenchBodyWeights();
    // Eight buttons fill a 4-row grid column by column. For example, index 5 lands at row 5%4=1,
    // column 5/4=1. The loop reads one weight per button, so TestBenchBodyWeights must hold at
    // least eight entries.
    for (int i = 0; i < int(rbBW.size()); ++i) {
        rbBW[i] = new QRadioButton(QStringLiteral("%1 kg").arg(weights.at(i)), rgBW);
        // Two columns, filled column by column.
        bwGrid->addWidget(rbBW[i], i % 4, i / 4);
    }
    controls->addWidget(rgBW);

    controls->addWidget(new QLabel(QStringLiteral("Category"), this));
    cbHorseCategory = new QComboBox(this);
    controls->addWidget(cbHorseCategory);

    rgSex = new QGroupBox(QStringLiteral("Sex"), this);
    auto* sexLayout = new QHBoxLayout(rgSex);
    rbMare = new QRadioButton(QStringLiteral("Mare"), rgSex);
    rbStallion = new QRadioButton(QStringLiteral("Stallion"), rgSex);
    sexLayout->addWidget(rbMare);
    sexLayout->addWidget(rbStallion);
    controls->addWidget(rgSex);

    controls->addWidget(new QLabel(QStringLiteral("Nutrient"), this));
    cbNutrient = new QComboBox(this);
    controls->addWidget(cbNutrient);

    controls->addWidget(new QLabel(QStringLiteral("Requirement system"), this));
    cbRequirementSystem = new QComboBox(this);
    controls->addWidget(cbRequirementSystem);
    clbRequirementSystems = new QListWidget(this);
    clbRequirementSystems->setMaximumHeight(110);
    controls->addWidget(clbRequirementSystems);

    btnTestOneNutrient = new QPushButton(QStringLiteral("Test one nutrient"), this);
    btnTestOneHorse = new QPushButton(QStringLiteral("Test one horse"), this);
    controls->addWidget(btnTestOneNutrient);
    controls->addWidget(btnTestOneHorse);
    controls->addStretch(1);
    main->addLayout(controls);

    pcCategories = new QTabWidget(this);
    tsTestNutrient = new QWidget(pcCategories);
    auto* nutrientPage = new QVBoxLayout(tsTestNutrient);
    lblTestRequirementsystem = new QLabel(tsTestNutrient);
    QFont headerFont = lblTestRequirementsystem->font();
    headerFont.setBold(true);
    lblTestRequirementsystem->setFont(headerFont);
    nutrientPage->addWidget(lblTestRequirementsystem);
    auto* memos = new QHBoxLayout;
    // Each call fills one label and one memo member through its references, in the order cold,
    // warm, full. The click handler relies on the same order when it maps Memos[0..2].
    memos->addWidget(LabelledMemo(tsTestNutrient, lblColdBlood, meTestNutrientColdBlood));
    memos->addWidget(LabelledMemo(tsTestNutrient, lblWarmblood, meTestNutrientWarmblood));
    memos->addWidget(LabelledMemo(tsTestNutrient, lblFullBlood, meTestNutrientFullBlood));
    nutrientPage->addLayout(memos, 1);
    pcCategories->addTab(tsTestNutrient, QStringLiteral("Test nutrient"));

    tsTestOneHorse = new QWidget(pcCategories);
    auto* horsePage = new QHBoxLayout(tsTestOneHorse);
    meHorseData = NewMemo(tsTestOneHorse);
    lvNativeHorseRequirements = new QTreeWidget(tsTestOneHorse);
    // The header labels are not set here; each one-horse test sets them from its result.
    lvNativeHorseRequirements->setColumnCount(3);
    lvNativeHorseRequirements->setRootIsDecorated(false);
    lvNativeHorseRequirements->setAlternatingRowColors(true);
    lvNativeHorseRequirements->setStyleSheet(
        QStringLiteral("QTreeWidget::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"));
    horsePage->addWidget(meHorseData, 1);
    horsePage->addWidget(lvNativeHorseRequirements, 1);
    pcCategories->addTab(tsTestOneHorse, QStringLiteral("Test one horse"));
    main->addWidget(pcCategories, 1);

    connect(btnTestOneNutrient, &QPushButton::clicked, this, &TfrmTestRequirements::btnTestOneNutrientClick);
    connect(btnTestOneHorse, &QPushButton::clicked, this, &TfrmTestRequirements::btnTestOneHorseClick);
    connect(pcCategories, &QTabWidget::currentChanged, this, &TfrmTestRequirements::pcCategoriesChange);
    // Runs after every widget exists, because FormCreate fills and selects values in them.
    FormCreate();
}

void TfrmTestRequirements::FormCreate()
{
    // Index 4 is the first button of the second column (row 0, column 1 in the grid above).
    rbBW[4]->setChecked(true);
    cbHorseCategory->clear();
    cbHorseCategory->addItems(TestBenchCategories());
    // On a non-editable combo box, setCurrentText selects only an existing item. If no item has
    // this text, the first added item stays selected.
    cbHorseCategory->setCurrentText(QStringLiteral("Maintenance"));
    rbMare->setChecked(true);
    cbNutrient->clear();
    cbNutrient->addItems(TestBenchNutrients());
    // Makes the drop-down as tall as the nutrient count, so the whole list shows without
    // scrolling.
    cbNutrient->setMaxVisibleItems(TestBenchNutrients().size());
    cbNutrient->setCurrentText(QStringLiteral("Energy"));

    QStringList systems;
    AddRequirementTypeNames(systems);
    cbRequirementSystem->clear();
    cbRequirementSystem->addItems(systems);
    cbRequirementSystem->setCurrentText(RequirementTypeName(rtgfe2014));
    clbRequirementSystems->clear();
    // The check list repeats every system name. Only names equal to the default system's name
    // start checked.
    for (const QString& name : systems) {
        auto* item = new QListWidgetItem(name, clbRequirementSystems);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(name == RequirementTypeName(rtgfe2014) ? Qt::Checked : Qt::Unchecked);
    }
    SetBloodTypeLabels();
    // The results stay hidden until a test fills a page.
    pcCategories->hide();
}

// Runs on every show, so a reopened window shows only the controls until the next test.
void TfrmTestRequirements::FormShow() { pcCategories->hide(); }

void TfrmTestRequirements::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    FormShow();
}

bool TfrmTestRequirements::FormCloseQuery()
{
    pcCategories->hide();
    FBench.DiscardTestHorse();
    return true;
}

void TfrmTestRequirements::closeEvent(QCloseEvent* Event)
{
    // FormCloseQuery always returns true, so closing always goes ahead. The window has no
    // delete-on-close attribute, so it is only hidden, and its choices survive for the next show.
    if (FormCloseQuery())
        Event->accept();
    else
        Event->ignore();
}

void TfrmTestRequirements::SetBloodTypeLabels()
{
    // Both click handlers call this before each test, so the labels take whatever BloodTypeName
    // returns at that moment.
    lblColdBlood->setText(BloodTypeName(btColdBlood));
    lblWarmblood->setText(BloodTypeName(btWarmBlood));
    lblFullBlood->setText(BloodTypeName(btFullBlood));
}

TTestBenchChoices TfrmTestRequirements::Choices() const
{
    TTestBenchChoices choices;
    // The loop keeps the last checked index. If no button is checked, BodyWeightIndex keeps the
    // default that TTestBenchChoices gives it.
    for (int i = 0; i < int(rbBW.size()); ++i)
        if (rbBW[i]->isChecked())
            choices.BodyWeightIndex = i;
    choices.Category = cbHorseCategory->currentText();
    choices.Stallion = rbStallion->isChecked();
    choices.Nutrient = cbNutrient->currentText();
    // The system is chosen by its displayed name, then turned back into a type.
    choices.System = RequirementTypeFromName(cbRequirementSystem->currentText());
    return choices;
}

void TfrmTestRequirements::btnTestOneNutrientClick()
{
    SetBloodTypeLabels();
    TTestBenchChoices choices = Choices();
    const TNutrientTestResult result = FBench.TestOneNutrient(choices);
    if (choices.Stallion)
        rbStallion->setChecked(true);
    // When the bench reports nothing to show, the memos, the header and the tab control's
    // visibility stay as they were.
    if (!result.Shown)
        return;
    // Memos[0], [1] and [2] go to the cold, warm and full memos, matching the labels set above.
    SetMemo(meTestNutrientColdBlood, result.Memos[0]);
    SetMemo(meTestNutrientWarmblood, result.Memos[1]);
    SetMemo(meTestNutrientFullBlood, result.Memos[2]);
    lblTestRequirementsystem->setText(result.Header);
    pcCategories->show();
    pcCategories->setCurrentWidget(tsTestNutrient);
}

void TfrmTestRequirements::btnTestOneHorseClick()
{
    SetBloodTypeLabels();
    TTestBenchChoices choices = Choices();
    // Unlike the nutrient test, the tab control is shown before the test runs and whatever the
    // result holds.
    pcCategories->show();
    const TOneHorseResult result = FBench.TestOneHorse(choices);
    if (choices.Stallion)
        rbStallion->setChecked(true);
    pcCategories->setCurrentWidget(tsTestOneHorse);
    SetMemo(meHorseData, result.HorseData);
    lvNativeHorseRequirements->clear();
    lvNativeHorseRequirements->setHeaderLabels(result.Columns);
    for (const TOneHorseRow& row : result.Rows)
        new QTreeWidgetItem(lvNativeHorseRequirements, QStringList{row.System, row.Unit, row.Value});
    for (int c = 0; c < lvNativeHorseRequirements->columnCount(); ++c)
        lvNativeHorseRequirements->resizeColumnToContents(c);
}

void TfrmTestRequirements::pcCategoriesChange(int Index)
{
    // currentChanged passes -1 when no tab is current, and that case is skipped.
    if (Index >= 0)
        pcCategories->setTabVisible(Index, true);
}

namespace {
QPointer<TfrmTestRequirements>& TestBenchInstance()
{
    // The QPointer turns null by itself when the window is deleted, so the next
    // ShowTestRequirements builds a new one.
    static QPointer<TfrmTestRequirements> instance;
    // The function-local static registers the reset only once, on the first call. Deleting a null
    // pointer does nothing, so a reset before any window exists is harmless.
    static const bool resetRegistered = RegisterProgramStateReset([] { delete instance.data(); });
    (void)resetRegistered;
    return instance;
}
} // namespace

TfrmTestRequirements& ShowTestRequirements()
{
    if (!TestBenchInstance())
        TestBenchInstance() = new TfrmTestRequirements;
    TfrmTestRequirements& window = *TestBenchInstance();
    // showNormal also restores a minimised or maximised window, and raise brings it in front of
    // the others.
    window.showNormal();
    window.raise();
    return window;
}

// Returns nullptr before the first ShowTestRequirements and after a reset has deleted the window.
TfrmTestRequirements* TestRequirementsWindow() { return TestBenchInstance().data(); }
