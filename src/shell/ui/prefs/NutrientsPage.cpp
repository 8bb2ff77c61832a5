#include "shell/ui/prefs/PrefsContentPages.h"

#include "foundation/text/ComRut.h"
#include "foundation/text/LineEnds.h"
#include "shell/prefs/NutrientPagesModel.h"
#include "foundation/settings/PreferencesObj.h"
#include "shell/ui/prefs/PrefsPages.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The factor table's headings in the user's language, each column at least as wide as its
// heading (and the table as wide as its columns).
void SetFactorHeadings(QTableWidget* Table)
{
    Table->setHorizontalHeaderLabels({TranslateText(QStringLiteral("NutrientTxt")), TranslateText(QStringLiteral("SafetyFactorTxt")),
                                      TranslateText(QStringLiteral("MaxFactorTxt"))});
    const int least[] = {217, 90, 80};
    int total = 0;
    for (int c = 0; c < 3; ++c) {
        const int width = std::max(least[c], Table->horizontalHeader()->sectionSizeHint(c));
        Table->setColumnWidth(c, width);
        total += width;
    }
    Table->setFixedWidth(total + 24);
}

constexpr int KDecimalsColumn = 2;

// Column 3 of the decimals table: a spin box of 0 ... the highest user decimals.
class TDecimalsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* spin = new QSpinBox(parent);
        spin->setRange(0, MaxUserNutrientDecimals);
        spin->setFrame(false);
        return spin;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QSpinBox*>(editor)->setValue(index.data(Qt::EditRole).toInt());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* spin = static_cast<QSpinBox*>(editor);
        spin->interpretText();
        model->setData(index, spin->value(), Qt::EditRole);
    }
};

QToolButton* NutrientToolButton(QWidget* parent, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    return button;
}

QTableWidgetItem* FixedItem(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

// A factor as the picture "#######.##" shows it: at most two decimals, no trailing zeros.
QString FactorText(double value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

TUserNutrients* UserNutrientChoice()
{
    return GUserSettings() ? &GUserSettings()->UserNutrients() : nullptr;
}

} // namespace

// ---- nutrients ----

TNutrientsPage::TNutrientsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsNutrients"));
    auto* outer = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    outer->addLayout(left, 1);
    left->addWidget(MakeHeaderPanel(lblSettingsHeader, this));
    cbNutrientErrorsInPrint = new QCheckBox(this);
    cbShowPercentageDeviationInRation = new QCheckBox(this);
    left->addWidget(cbNutrientErrorsInPrint);
    left->addWidget(cbShowPercentageDeviationInRation);
    left->addWidget(MakeHeaderPanel(lblSelectionHeader, this));
    auto* selectionButtons = new QHBoxLayout;
    btnNutrientsInRation = new QPushButton(this);
    btnNutrientColumns = new QPushButton(this);
    selectionButtons->addWidget(btnNutrientsInRation);
    selectionButtons->addWidget(btnNutrientColumns);
    selectionButtons->addStretch(1);
    left->addLayout(selectionButtons);
    gbNutrientSelection = new QGroupBox(this);
    auto* group = new QVBoxLayout(gbNutrientSelection);
    auto* groupButtons = new QHBoxLayout;
    btnSelectAll = new QPushButton(gbNutrientSelection);
    btnClearAll = new QPushButton(gbNutrientSelection);
    btnSaveNutrientSelection = NutrientToolButton(gbNutrientSelection, QStyle::SP_DialogSaveButton);
    btnCancelNutrientSelection = NutrientToolButton(gbNutrientSelection, QStyle::SP_DialogCancelButton);
    groupButtons->addWidget(btnSelectAll);
    groupButtons->addWidget(btnClearAll);
    groupButtons->addStretch(1);
    groupButtons->addWidget(btnSaveNutrientSelection);
    groupButtons->addWidget(btnCancelNutrientSelection);
    group->addLayout(groupButtons);
    clNutrients = new QListWidget(gbNutrientSelection);
    clNutrients->setFlow(QListView::TopToBottom);
    clNutrients->setWrapping(true);
    clNutrients->setResizeMode(QListView::Adjust);
    group->addWidget(clNutrients, 1);
    left->addWidget(gbNutrientSelection, 1);
    gbNutrientSelection->hide();
    left->addWidget(MakeHeaderPanel(lblDigitsHeader, this));
    rbDefaultDigits = new QRadioButton(this);
    rbUserDefinedDigits = new QRadioButton(this);
    left->addWidget(rbDefaultDigits);
    left->addWidget(rbUserDefinedDigits);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    outer->addLayout(right);
    right->addWidget(MakeHeaderPanel(lblDecimalsHeader, this));
    auto* info = new QHBoxLayout;
    lblDecimalInfo = new QLabel(this);
    lblDecimalInfo->setWordWrap(true);
    imgDecimalhelp = NutrientToolButton(this, QStyle::SP_MessageBoxQuestion);
    info->addWidget(lblDecimalInfo, 1);
    info->addWidget(imgDecimalhelp, 0, Qt::AlignTop);
    right->addLayout(info);
    auto* reset = new QHBoxLayout;
    imgResetToDefault = NutrientToolButton(this, QStyle::SP_BrowserReload);
    lblResetToDefault = new QLabel(this);
    reset->addWidget(imgResetToDefault);
    reset->addWidget(lblResetToDefault);
    reset->addStretch(1);
    right->addLayout(reset);
    otNutrientDecimals = new QTableWidget(0, 3, this);
    otNutrientDecimals->verticalHeader()->hide();
    otNutrientDecimals->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    otNutrientDecimals->setColumnWidth(0, 140);
    otNutrientDecimals->setColumnWidth(1, 80);
    otNutrientDecimals->setColumnWidth(2, 132);
    otNutrientDecimals->setFixedWidth(140 + 80 + 132 + 24);
    auto* decimals = new TDecimalsDelegate(otNutrientDecimals);
    otNutrientDecimals->setItemDelegateForColumn(KDecimalsColumn, decimals);
    // Enter ends the edit and moves down the same column, from the last row to the first.
    connect(decimals, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                const int rows = otNutrientDecimals->rowCount();
                if (hint == QAbstractItemDelegate::SubmitModelCache && rows > 0)
                    otNutrientDecimals->setCurrentCell((otNutrientDecimals->currentRow() + 1) % rows,
                                                       KDecimalsColumn);
            });
    otNutrientDecimals->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    right->addWidget(otNutrientDecimals, 1);

    connect(cbNutrientErrorsInPrint, &QCheckBox::toggled, this, [this](bool on) {
        if (!FFilling)
            ChooseNutrientErrorsInPrint(on);
    });
    connect(cbShowPercentageDeviationInRation, &QCheckBox::toggled, this, [this](bool on) {
        if (!FFilling)
            ChoosePercentageDeviationInRation(on);
    });
    connect(btnNutrientsInRation, &QPushButton::clicked, this, [this] { btnNutrientsInRationClick(true); });
    connect(btnNutrientColumns, &QPushButton::clicked, this, [this] { btnNutrientsInRationClick(false); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnClearAllClick(true); });
    connect(btnClearAll, &QPushButton::clicked, this, [this] { btnClearAllClick(false); });
    connect(btnSaveNutrientSelection, &QToolButton::clicked, this, [this] { btnSaveNutrientSelectionClick(true); });
    connect(btnCancelNutrientSelection, &QToolButton::clicked, this, [this] { btnSaveNutrientSelectionClick(false); });
    connect(rbUserDefinedDigits, &QRadioButton::toggled, this, [this](bool on) {
        if (!FFilling)
            ChooseSignificantDigits(on ? sdUserSelectedDigits : sdDefaultDigits);
    });
    connect(otNutrientDecimals, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (FFilling || column != KDecimalsColumn)
            return;
        otNutrientDecimalsDoneEdit(row, otNutrientDecimals->item(row, column)->data(Qt::EditRole).toInt());
    });
    connect(imgResetToDefault, &QToolButton::clicked, this, &TNutrientsPage::imgResetToDefaultClick);
    connect(imgDecimalhelp, &QToolButton::clicked, this, [] {
        ShowHelpScreen(TranslateText(QStringLiteral("HelpTxt")), TPreferences::DecimalsHelpURL());
    });
}

void TNutrientsPage::Oversett()
{
    lblSettingsHeader->setText(TranslateText(QStringLiteral("NutrientsTxt")) + QStringLiteral(": ")
                               + TranslateText(QStringLiteral("SettingsTxt")));
    cbNutrientErrorsInPrint->setText(TranslateText(QStringLiteral("NutrientErrorsInPrintTxt")));
    cbShowPercentageDeviationInRation->setText(TranslateText(QStringLiteral("ShowNutrientDeviationPercentageTxt")));
    cbShowPercentageDeviationInRation->setToolTip(TranslateText(QStringLiteral("NutrientDeviationOptionsTxt")));
    lblSelectionHeader->setText(TranslateText(QStringLiteral("NutrientsInRationTxt")));
    btnNutrientsInRation->setText(TranslateText(QStringLiteral("NutrientsInRationReportTxt")));
    btnNutrientColumns->setText(TranslateText(QStringLiteral("NutrientsInDisplayTxt")));
    btnSelectAll->setText(TranslateText(QStringLiteral("SelectAllTxt")));
    btnClearAll->setText(TranslateText(QStringLiteral("UnCheckAllTxt")));
    btnSaveNutrientSelection->setToolTip(TranslateText(QStringLiteral("StoreSelectionTxt")));
    btnCancelNutrientSelection->setToolTip(TranslateText(QStringLiteral("CancelTxt")));
    lblDigitsHeader->setText(TranslateText(QStringLiteral("SignificantDigitsInReportsTxt")));
    rbDefaultDigits->setText(TranslateText(QStringLiteral("DefaultTxt")) + QStringLiteral(": ")
                             + TranslateText(QStringLiteral("UseDefaultDigitsTxt")));
    rbUserDefinedDigits->setText(TranslateText(QStringLiteral("UserDefinedTxt")) + QStringLiteral(": ")
                                 + TranslateText(QStringLiteral("UseUserDefinedDigitsTxt")));
    lblDecimalsHeader->setText(TranslateText(QStringLiteral("NutrientDecimalsInReportsTxt")));
    lblDecimalInfo->setText(TranslateText(QStringLiteral("DecimalsInfo1Txt")) + u'\n'
                            + TranslateText(QStringLiteral("DecimalsInfo2Txt")) + u'\n'
                            + TranslateText(QStringLiteral("DecimalsInfo3Txt")));
    imgDecimalhelp->setToolTip(TranslateText(QStringLiteral("HelpTxt")) + QStringLiteral(": ")
                               + TranslateText(QStringLiteral("DecimalsTxt")));
    lblResetToDefault->setText(TranslateText(QStringLiteral("ResetToDefaultTxt")));
    otNutrientDecimals->setHorizontalHeaderLabels({TranslateText(QStringLiteral("NutrientTxt")),
                                                   TranslateText(QStringLiteral("DefaultTxt")),
                                                   TranslateText(QStringLiteral("UsedDecimalsTxt"))});
}

void TNutrientsPage::FormShow()
{
    FFilling = true;
    const TUserPreferences* prefs = GUserPreferences();
    cbNutrientErrorsInPrint->setChecked(prefs && prefs->NutrientErrorsInPrint());
    cbShowPercentageDeviationInRation->setChecked(prefs && prefs->ShowPercentageDeviationInRation());
    FFilling = false;
    RebuildDecimalsTable();
}

void TNutrientsPage::RebuildDecimalsTable()
{
    FFilling = true;
    DecimalSelectableNutrientList = DecimalSelectableNutrientKeys();
    otNutrientDecimals->setRowCount(int(DecimalSelectableNutrientList.size()));
    for (int row = 0; row < DecimalSelectableNutrientList.size(); ++row) {
        const QString& key = DecimalSelectableNutrientList.at(row);
        otNutrientDecimals->setItem(row, 0, FixedItem(NutrientDisplayName(key)));
        otNutrientDecimals->setItem(row, 1, FixedItem(QString::number(DefaultNutrientDecimals(key)),
                                                      Qt::AlignRight | Qt::AlignVCenter));
        auto* used = new QTableWidgetItem;
        used->setData(Qt::EditRole, UsedNutrientDecimals(key));
        used->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        otNutrientDecimals->setItem(row, KDecimalsColumn, used);
    }
    if (otNutrientDecimals->rowCount() > 0)
        otNutrientDecimals->setCurrentCell(0, KDecimalsColumn);
    FFilling = false;
}

void TNutrientsPage::ShowNutrientsPage()
{
    btnNutrientsInRation->setEnabled(true);
    btnNutrientColumns->setEnabled(true);
    clNutrients->clear();
    FSelectionKeys.clear();
    gbNutrientSelection->hide();
    FFilling = true;
    const bool user = GetSignificantDigitsSetting() == sdUserSelectedDigits;
    rbUserDefinedDigits->setChecked(user);
    rbDefaultDigits->setChecked(!user);
    FFilling = false;
}

void TNutrientsPage::btnNutrientsInRationClick(bool Reporting)
{
    FReportingSelection = Reporting;
    gbNutrientSelection->setTitle(TranslateText(Reporting ? QStringLiteral("SelectNutrientsForRationTxt")
                                                          : QStringLiteral("SelectNutrientsForDisplayTxt")));
    clNutrients->clear();
    FSelectionKeys.clear();
    if (const TUserNutrients* nutrients = UserNutrientChoice()) {
        for (const auto& [key, shown] : NutrientSelection(*nutrients, Reporting ? ouReporting : ouGraphing)) {
            auto* item = new QListWidgetItem(NutrientDisplayName(key), clNutrients);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
            FSelectionKeys << key;
        }
    }
    btnNutrientsInRation->setEnabled(false);
    btnNutrientColumns->setEnabled(false);
    gbNutrientSelection->show();
}

void TNutrientsPage::btnClearAllClick(bool Check)
{
    for (int i = 0; i < clNutrients->count(); ++i)
        clNutrients->item(i)->setCheckState(Check ? Qt::Checked : Qt::Unchecked);
}

void TNutrientsPage::btnSaveNutrientSelectionClick(bool Save)
{
    TUserNutrients* nutrients = UserNutrientChoice();
    if (Save && nutrients) {
        QList<QPair<QString, bool>> selection;
        for (int i = 0; i < clNutrients->count() && i < FSelectionKeys.size(); ++i)
            selection.append({FSelectionKeys.at(i), clNutrients->item(i)->checkState() == Qt::Checked});
        SaveNutrientSelection(*nutrients, FReportingSelection ? ouReporting : ouGraphing, selection);
    }
    gbNutrientSelection->hide();
    btnNutrientsInRation->setEnabled(true);
    btnNutrientColumns->setEnabled(true);
}

void TNutrientsPage::otNutrientDecimalsDoneEdit(int Row, int Value)
{
    if (Row < 0 || Row >= DecimalSelectableNutrientList.size())
        return;
    const QString key = DecimalSelectableNutrientList.at(Row);
    const int stored = UsedNutrientDecimals(key);
    if (Value == stored)
        return;
    const int defaults = DefaultNutrientDecimals(key);
    const QString caption = TranslateText(QStringLiteral("NutrientTxt")) + QStringLiteral(": ") + NutrientDisplayName(key);
    const QString text = TranslateText(QStringLiteral("DecimalsChangedByuserTxt")) + QStringLiteral(" - ")
                         + TranslateText(QStringLiteral("SaveChangesTxt")) + u'?' + KCRLF + KCRLF
                         + TranslateText(QStringLiteral("DefaultTxt")) + u' '
                         + TranslateTextLowerFirst(QStringLiteral("DecimalsTxt")) + QStringLiteral(": ")
                         + QString::number(defaults) + KCRLF + TranslateText(QStringLiteral("MyDecimalsTxt"))
                         + QStringLiteral(": ") + QString::number(Value);
    if (UserNotifier().Ask(TDialogKind::YesNo, caption, text) == TDialogAnswer::Yes)
        SetUserNutrientDecimals(key, Value);
    FFilling = true;
    otNutrientDecimals->item(Row, KDecimalsColumn)->setData(Qt::EditRole, UsedNutrientDecimals(key));
    FFilling = false;
}

void TNutrientsPage::imgResetToDefaultClick()
{
    ResetUserNutrientDecimals();
    RebuildDecimalsTable();
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("ChangesSavedTxt")));
}

// ---- requirement compliance ----

TRequirementsPage::TRequirementsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsRequirements"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(MakeHeaderPanel(lblHeader, this));
    auto* choice = new QHBoxLayout;
    cbRequirementSystemNames = new QComboBox(this);
    cbRequirementSystemNames->setMinimumWidth(160);
    lblRationCalculation = new QLabel(this);
    QPalette pal = lblRationCalculation->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    lblRationCalculation->setPalette(pal);
    btnRequirementsSystemHelp = NutrientToolButton(this, QStyle::SP_MessageBoxQuestion);
    choice->addWidget(cbRequirementSystemNames);
    choice->addWidget(lblRationCalculation);
    choice->addStretch(1);
    choice->addWidget(btnRequirementsSystemHelp);
    outer->addLayout(choice);
    otFactors = new QTableWidget(0, 3, this);
    otFactors->verticalHeader()->hide();
    otFactors->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    SetFactorHeadings(otFactors);
    otFactors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outer->addWidget(otFactors, 1, Qt::AlignLeft);

    // The items show the sets in the user's language; each carries its stored name.
    connect(cbRequirementSystemNames, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling)
            cbRequirementSystemNamesChange(cbRequirementSystemNames->currentData().toString());
    });
    connect(btnRequirementsSystemHelp, &QToolButton::clicked, this, &TRequirementsPage::btnRequirementsSystemHelpClick);
}

void TRequirementsPage::Oversett()
{
    lblHeader->setText(TranslateText(QStringLiteral("CalculationOfRequirementsTxt")));
    btnRequirementsSystemHelp->setToolTip(TranslateText(QStringLiteral("HelpOnRequirementCalculationTxt")));
    SetFactorHeadings(otFactors);
    for (int i = 0; i < cbRequirementSystemNames->count(); ++i)
        cbRequirementSystemNames->setItemText(
            i, RequirementComplianceCaption(RequirementComplianceFromText(cbRequirementSystemNames->itemData(i).toString())));
    if (cbRequirementSystemNames->count() > 0)
        lblRationCalculation->setText(TranslateText(QStringLiteral("RequirementComplianceTxt")) + QStringLiteral(": ")
                                      + cbRequirementSystemNames->currentText());
}

void TRequirementsPage::FormShow()
{
    FFilling = true;
    cbRequirementSystemNames->clear();
    for (const QString& name : ComplianceSetNames())
        cbRequirementSystemNames->addItem(RequirementComplianceCaption(RequirementComplianceFromText(name)), name);
    const QString active = ActiveComplianceSetName();
    cbRequirementSystemNames->setCurrentIndex(cbRequirementSystemNames->findData(active));
    lblRationCalculation->setText(TranslateText(QStringLiteral("RequirementComplianceTxt")) + QStringLiteral(": ")
                                  + cbRequirementSystemNames->currentText());
    FFilling = false;
    FillFactors();
}

void TRequirementsPage::cbRequirementSystemNamesChange(const QString& Name)
{
    if (Name.isEmpty())
        return;
    ChooseComplianceSet(Name);
    lblRationCalculation->setText(TranslateText(QStringLiteral("RequirementComplianceTxt")) + QStringLiteral(": ")
                                  + cbRequirementSystemNames->currentText());
    FillFactors();
}

void TRequirementsPage::FillFactors()
{
    const QList<TComplianceFactorRow> rows = ComplianceFactorRows();
    otFactors->setRowCount(int(rows.size()));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int i = 0; i < rows.size(); ++i) {
        otFactors->setItem(i, 0, FixedItem(rows[i].Nutrient));
        otFactors->setItem(i, 1, FixedItem(FactorText(rows[i].OptFactor), right));
        otFactors->setItem(i, 2, FixedItem(FactorText(rows[i].MaxFactor), right));
    }
}

void TRequirementsPage::btnRequirementsSystemHelpClick() { UserNotifier().ShowMessage(ComplianceHelpText()); }
