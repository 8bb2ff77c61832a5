// The feed editor's values page: the open feed's name, type, origin, source and dry
// matter, its nutrient tables, its texts for the horse owner and the event log panel.
#include "feedwindows/editor/frmFeedEditor.h"

#include "feedwindows/common/FeedWidgets.h"
#include "feedwindows/common/NutrientTableWidgets.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedpages/uFeedListWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// The page is built in a fixed order. The header comes first, then three columns: the form and
// texts on the left, composition in the middle, and minerals with vitamins on the right. The
// button row comes last. BuildValuesButtons also sets the tab order, so it must run after every
// field exists.
void TfrmFeedEditor::BuildValuesPage()
{
    auto* page = new QVBoxLayout(tsFeedValues);
    paFeedEditorHeader = NewHeader(tsFeedValues, "paFeedEditorHeader", KBlackHeader, true);
    page->addWidget(paFeedEditorHeader);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* form = new QGridLayout;
    lblName = NewNamed<QLabel>(tsFeedValues, "lblName");
    edFeedname = NewNamed<QLineEdit>(tsFeedValues, "edFeedname");
    lblType = NewNamed<QLabel>(tsFeedValues, "lblType");
    cbFeedType = NewNamed<QComboBox>(tsFeedValues, "cbFeedType");
    lblOrigin = NewNamed<QLabel>(tsFeedValues, "lblOrigin");
    cbFeedOrigin = NewNamed<QComboBox>(tsFeedValues, "cbFeedOrigin");
    lblSource = NewNamed<QLabel>(tsFeedValues, "lblSource");
    cbFeedSource = NewNamed<QComboBox>(tsFeedValues, "cbFeedSource");
    lblFeedEditorDMValue = NewNamed<QLabel>(tsFeedValues, "lblFeedEditorDMValue");
    // Accepts values from -999 to 999.99 with two decimals.
    nfFeedEditorDMValue = NewNumberEdit(tsFeedValues, "nfFeedEditorDMValue", -999.0, 999.99, 2);
    int row = 0;
    // Each label becomes its field's buddy, so the label's mnemonic focuses the field. The pairs
    // fill grid rows 0 to 4.
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{lblName, edFeedname}, {lblType, cbFeedType},
                                {lblOrigin, cbFeedOrigin}, {lblSource, cbFeedSource},
                                {lblFeedEditorDMValue, nfFeedEditorDMValue}}) {
        label->setBuddy(field);
        form->addWidget(label, row, 0);
        form->addWidget(field, row, 1);
        ++row;
    }
    left->addLayout(form);
    // editingFinished also fires when focus leaves without a change. The isModified check limits
    // the handler to real edits, and a disabled field is ignored.
    connect(nfFeedEditorDMValue, &QLineEdit::editingFinished, this, [this] {
        if (nfFeedEditorDMValue->isEnabled() && nfFeedEditorDMValue->isModified())
            nfFeedEditorDMValueExit();
    });

    rgFeedEditorDryMatter = NewNamed<QGroupBox>(tsFeedValues, "rgFeedEditorDryMatter");
    auto* radios = new QHBoxLayout(rgFeedEditorDryMatter);
    rbPerKgFeed = NewNamed<QRadioButton>(rgFeedEditorDryMatter, "rbPerKgFeed");
    rbPerKgDM = NewNamed<QRadioButton>(rgFeedEditorDryMatter, "rbPerKgDM");
    auto* group = new QButtonGroup(rgFeedEditorDryMatter);
    group->addButton(rbPerKgFeed);
    group->addButton(rbPerKgDM);
    // Per kg of feed is the starting choice. The group keeps the two radios exclusive.
    rbPerKgFeed->setChecked(true);
    radios->addWidget(rbPerKgFeed);
    radios->addWidget(rbPerKgDM);
    left->addWidget(rgFeedEditorDryMatter);
    // Only rbPerKgDM's toggle is connected; in the exclusive group each switch gives one call,
    // with on telling which radio won. FSettingRadio lets code set the radios without running the
    // handler.
    connect(rbPerKgDM, &QRadioButton::toggled, this, [this](bool on) {
        if (!FSettingRadio)
            rgFeedEditorDryMatterClick(on);
    });
    lblEditFeedDM = NewNamed<QLabel>(tsFeedValues, "lblEditFeedDM");
    lblFeedEPUpdatedProperties = NewNamed<QLabel>(tsFeedValues, "lblFeedEPUpdatedProperties");
    lblFeedEPUpdatedProperties->setWordWrap(true);
    lblFeedHandlingInfo = NewNamed<QLabel>(tsFeedValues, "lblFeedHandlingInfo");
    lblFeedHandlingInfo->setWordWrap(true);
    left->addWidget(lblEditFeedDM);
    left->addWidget(lblFeedEPUpdatedProperties);
    left->addWidget(lblFeedHandlingInfo);
    BuildTextsPanel(left);
    columns->addLayout(left, 2);
    BuildValueTables(columns);
    page->addLayout(columns, 1);
    BuildValuesButtons(page);
}

void TfrmFeedEditor::BuildTextsPanel(QVBoxLayout* Left)
{
    auto* left = Left;

    paFeedCompanyInfoHeader = NewHeader(tsFeedValues, "paFeedCompanyInfoHeader", KBlackHeader, true);
    lblFeedRecommendation = NewNamed<QLabel>(tsFeedValues, "lblFeedRecommendation");
    edFeedRecommendation = NewNamed<QPlainTextEdit>(tsFeedValues, "edFeedRecommendation");
    edFeedRecommendation->setTabChangesFocus(true);
    lblFeedRecommendation->setBuddy(edFeedRecommendation);
    lblFeedURL = NewNamed<QLabel>(tsFeedValues, "lblFeedURL");
    edFeedURL = NewNamed<QLineEdit>(tsFeedValues, "edFeedURL");
    // The address field starts with the scheme filled in.
    edFeedURL->setText(QStringLiteral("https://"));
    lblFeedURL->setBuddy(edFeedURL);
    btnTestURL = NewPushButton(tsFeedValues, "btnTestURL");
    left->addWidget(paFeedCompanyInfoHeader);
    left->addWidget(lblFeedRecommendation);
    left->addWidget(edFeedRecommendation, 1);
    left->addWidget(lblFeedURL);
    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(edFeedURL, 1);
    urlRow->addWidget(btnTestURL);
    left->addLayout(urlRow);
    connect(btnTestURL, &QPushButton::clicked, this, [this] { btnTestURLClick(); });

    // The event log panel is built as a child of the values page and placed under the web address
    // row.
    BuildEventLogPanel(tsFeedValues);
    left->addWidget(paEventLog);
}

void TfrmFeedEditor::BuildValueTables(QHBoxLayout* Columns)
{
    // Fills the caller's model and grid pointers: the model gets the given table's nutrient keys,
    // and the grid is made over that model.
    const auto table = [this](TNutrientTableModel*& model, TGridView*& grid, const char* name, TNutrientTable which) {
        model = new TNutrientTableModel(*this, this);
        model->SetKeys(NutrientTableKeys(which));
        grid = NewNutrientGrid(tsFeedValues, name, model);
    };
    table(FComposition, otFeedEditorComposition, "otFeedEditorComposition", ntComposition);
    table(FMinerals, otFeedEditorMinerals, "otFeedEditorMinerals", ntMinerals);
    table(FVitamins, otFeedEditorVitamins, "otFeedEditorVitamins", ntVitamins);
    paCompositionHeader = NewHeader(tsFeedValues, "paCompositionHeader", KBlackHeader, true);
    paMineralsHeader = NewHeader(tsFeedValues, "paMineralsHeader", KBlackHeader, true);
    paVitaminsHeader = NewHeader(tsFeedValues, "paVitaminsHeader", KBlackHeader, true);
    auto* middle = new QVBoxLayout;
    middle->addWidget(paCompositionHeader);
    middle->addWidget(otFeedEditorComposition);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(paMineralsHeader);
    right->addWidget(otFeedEditorMinerals);
    right->addWidget(paVitaminsHeader);
    right->addWidget(otFeedEditorVitamins);
    right->addStretch();
    Columns->addLayout(middle, 2);
    Columns->addLayout(right, 2);
}

void TfrmFeedEditor::BuildValuesButtons(QVBoxLayout* Page)
{
    auto* bottom = new QHBoxLayout;
    // Help sits on the left, and Cancel and Save-and-publish on the right after a stretch.
    btnFeedEditorHelp2 = NewHelpButton(tsFeedValues, "btnFeedEditorHelp2");
    btnCancelFeedEdit = NewPushButton(tsFeedValues, "btnCancelFeedEdit");
    btnSaveAndPublishEditFeed = NewPushButton(tsFeedValues, "btnSaveAndPublishEditFeed");
    bottom->addWidget(btnFeedEditorHelp2);
    bottom->addStretch();
    bottom->addWidget(btnCancelFeedEdit);
    bottom->addWidget(btnSaveAndPublishEditFeed);
    Page->addLayout(bottom);
    connect(btnFeedEditorHelp2, &QToolButton::clicked, this, [this] { btnFeedEditorHelpClick(); });
    connect(btnCancelFeedEdit, &QPushButton::clicked, this, [this] { btnCancelFeedEditClick(); });
    connect(btnSaveAndPublishEditFeed, &QPushButton::clicked, this, [this] { btnSaveAndPublishEditFeedClick(); });

    // The keyboard order runs through the form, the dry-matter radio, the three tables, the texts
    // and the address test, then Save before Cancel, although Cancel is placed first on screen.
    setTabOrder(edFeedname, cbFeedType);
    setTabOrder(cbFeedType, cbFeedOrigin);
    setTabOrder(cbFeedOrigin, cbFeedSource);
    setTabOrder(cbFeedSource, nfFeedEditorDMValue);
    setTabOrder(nfFeedEditorDMValue, rbPerKgFeed);
    setTabOrder(rbPerKgFeed, otFeedEditorComposition);
    setTabOrder(otFeedEditorComposition, otFeedEditorMinerals);
    setTabOrder(otFeedEditorMinerals, otFeedEditorVitamins);
    setTabOrder(otFeedEditorVitamins, edFeedRecommendation);
    setTabOrder(edFeedRecommendation, edFeedURL);
    setTabOrder(edFeedURL, btnTestURL);
    setTabOrder(btnTestURL, btnSaveAndPublishEditFeed);
    setTabOrder(btnSaveAndPublishEditFeed, btnCancelFeedEdit);
}

