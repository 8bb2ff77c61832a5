#include "frmFeedEditor.h"

#include "feedwindows/editor/frmPickFeedFromTree.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedpages/uFeedListWindow.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/feedpages/FeedEditorServer.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "nutrition/ui/combos/FeedGroupCombo.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "output/mail/uDesktopServices.h"
#include "register/seams/IMainWindowFeeds.h"
#include "shell/commands/uMainCommands.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


const QString KFeedEditorCrLf = QStringLiteral("\r\n");
constexpr int EditorFeedIDRole = Qt::UserRole + 1;

QLabel* EditorLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel* EditorHeader(QWidget* parent, const char* name)
{
    auto* label = EditorLabel(parent, name);
    label->setMinimumHeight(24);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: black; color: white; font-size: 10pt; "
                                        "font-weight: bold; padding: 2px 6px; }"));
    return label;
}

QPushButton* EditorButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QToolButton* HelpButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("?"));
    return button;
}

QListWidget* EditorList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void FillList(QListWidget* list, const QList<TFeedEditorListEntry>& entries)
{
    list->clear();
    for (const TFeedEditorListEntry& entry : entries) {
        auto* item = new QListWidgetItem(entry.Text, list);
        item->setData(EditorFeedIDRole, entry.FeedID);
    }
}

QPointer<TfrmFeedEditor>& EditorSlot()
{
    static QPointer<TfrmFeedEditor> editor;
    static const bool reset = RegisterProgramStateReset([] {
        delete editor.data();
        editor = nullptr;
    });
    (void)reset;
    return editor;
}

} // namespace

TfrmFeedEditor::TfrmFeedEditor(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("frmFeedEditor"));
    setWindowTitle(QStringLiteral("Feededitor"));
    resize(1180, 780);
    auto* layout = new QVBoxLayout(this);
    pcForm = new QTabWidget(this);
    pcForm->setObjectName(QStringLiteral("pcForm"));
    layout->addWidget(pcForm);

    tsSelectFeed = new QWidget(pcForm);
    tsSelectFeed->setObjectName(QStringLiteral("tsSelectFeed"));
    tsFeedValues = new QWidget(pcForm);
    tsFeedValues->setObjectName(QStringLiteral("tsFeedValues"));
    tsFeedInternationalization = new QWidget(pcForm);
    tsFeedInternationalization->setObjectName(QStringLiteral("tsFeedInternationalization"));
    tsHandleExcelFeeds = new QWidget(pcForm);
    tsHandleExcelFeeds->setObjectName(QStringLiteral("tsHandleExcelFeeds"));
    for (QWidget* page : {tsSelectFeed, tsFeedValues, tsFeedInternationalization, tsHandleExcelFeeds})
        pcForm->addTab(page, page->objectName());
    BuildSelectionPage();
    BuildValuesPage();
    BuildTextsPage();
    BuildFilesPage();
    connect(pcForm, &QTabWidget::currentChanged, this, [this] { pcFormChange(); });

    FModel.PickTemplate = [this] { return PickTemplateFeed(); };
    FModel.AskUpdateLog = [] {
        return AskTextInput(T("ShortDescriptionOfTaskTxt"), T("DescriptionTxt"), QString()).value_or(QString());
    };
    ShowFeedPages(false);
    Oversett();
}

TfrmFeedEditor::~TfrmFeedEditor()
{
    // Hidden while the tables' rules (this window) still exist.
    hide();
    for (TNutrientTableView* view : {otFeedEditorComposition, otFeedEditorMinerals, otFeedEditorVitamins})
        view->setModel(nullptr);
}

void TfrmFeedEditor::BuildSelectionPage()
{
    auto* page = new QVBoxLayout(tsSelectFeed);
    paFeedEditorTaskHandler = EditorHeader(tsSelectFeed, "paFeedEditorTaskHandler");
    page->addWidget(paFeedEditorTaskHandler);
    lblUserRights = EditorLabel(tsSelectFeed, "lblUserRights");
    lblBrandsForEdit = EditorLabel(tsSelectFeed, "lblBrandsForEdit");
    lblBrandsForEdit->setWordWrap(true);
    page->addWidget(lblUserRights);
    page->addWidget(lblBrandsForEdit);

    auto* brandRow = new QHBoxLayout;
    lblBrand = EditorLabel(tsSelectFeed, "lblBrand");
    cbBrand = new QComboBox(tsSelectFeed);
    cbBrand->setObjectName(QStringLiteral("cbBrand"));
    cbBrand->setMinimumWidth(260);
    lblBrand->setBuddy(cbBrand);
    lblBrandCountryDistribution = EditorLabel(tsSelectFeed, "lblBrandCountryDistribution");
    btnFeedEditorHelp = HelpButton(tsSelectFeed, "btnFeedEditorHelp");
    brandRow->addWidget(lblBrand);
    brandRow->addWidget(cbBrand);
    brandRow->addWidget(lblBrandCountryDistribution, 1);
    brandRow->addWidget(btnFeedEditorHelp);
    page->addLayout(brandRow);
    connect(cbBrand, &QComboBox::activated, this, [this] { cbBrandChange(); });

    paFeedEditorControlsAndFeed = new QWidget(tsSelectFeed);
    paFeedEditorControlsAndFeed->setObjectName(QStringLiteral("paFeedEditorControlsAndFeed"));
    auto* columns = new QHBoxLayout(paFeedEditorControlsAndFeed);
    columns->setContentsMargins(0, 0, 0, 0);

    paTasks = new QWidget(paFeedEditorControlsAndFeed);
    paTasks->setObjectName(QStringLiteral("paTasks"));
    auto* tasks = new QVBoxLayout(paTasks);
    paTasksHeader = EditorHeader(paTasks, "paTasksHeader");
    tasks->addWidget(paTasksHeader);
    btnNewFeed = EditorButton(paTasks, "btnNewFeed");
    btnEditFeed = EditorButton(paTasks, "btnEditFeed");
    btnDeleteFeed = EditorButton(paTasks, "btnDeleteFeed");
    btnClearFeedSelection = EditorButton(paTasks, "btnClearFeedSelection");
    for (QPushButton* b : {btnNewFeed, btnEditFeed, btnDeleteFeed, btnClearFeedSelection})
        tasks->addWidget(b);
    lblSelectedFeed = EditorLabel(paTasks, "lblSelectedFeed");
    lblSelectedFeed->setWordWrap(true);
    lblFeedHandlingInfoDelete = EditorLabel(paTasks, "lblFeedHandlingInfoDelete");
    lblFeedHandlingInfoDelete->setWordWrap(true);
    tasks->addWidget(lblSelectedFeed);
    tasks->addWidget(lblFeedHandlingInfoDelete);
    tasks->addStretch();
    connect(btnNewFeed, &QPushButton::clicked, this, [this] { btnNewFeedClick(tkNewFeed); });
    connect(btnEditFeed, &QPushButton::clicked, this, [this] { btnNewFeedClick(tkEditFeed); });
    connect(btnDeleteFeed, &QPushButton::clicked, this, [this] { btnNewFeedClick(tkDeleteFeed); });
    connect(btnClearFeedSelection, &QPushButton::clicked, this, [this] { btnNewFeedClick(tkClearSelection); });
    columns->addWidget(paTasks, 1);

    paFeedEditorFeeds = new QWidget(paFeedEditorControlsAndFeed);
    paFeedEditorFeeds->setObjectName(QStringLiteral("paFeedEditorFeeds"));
    auto* feeds = new QVBoxLayout(paFeedEditorFeeds);
    paSelectFeedHeader = EditorHeader(paFeedEditorFeeds, "paSelectFeedHeader");
    lbFeedNames = EditorList(paFeedEditorFeeds, "lbFeedNames");
    feeds->addWidget(paSelectFeedHeader);
    feeds->addWidget(lbFeedNames, 1);
    columns->addWidget(paFeedEditorFeeds, 2);
    // Return on an item does what a double-click does.
    connect(lbFeedNames, &QListWidget::itemActivated, this, [this] { lbFeedNamesDblClick(lbFeedNames); });
    connect(lbFeedNames, &QListWidget::itemSelectionChanged, this, [this] { ShowSelectedFeed(); });

    auto* updates = new QVBoxLayout;
    auto* updatesHeader = new QHBoxLayout;
    paUpdatedHeader = EditorHeader(paFeedEditorControlsAndFeed, "paUpdatedHeader");
    btnShowUpdate = EditorButton(paFeedEditorControlsAndFeed, "btnShowUpdate");
    updatesHeader->addWidget(paUpdatedHeader, 1);
    updatesHeader->addWidget(btnShowUpdate);
    lbLastUpdates = EditorList(paFeedEditorControlsAndFeed, "lbLastUpdates");
    updates->addLayout(updatesHeader);
    updates->addWidget(lbLastUpdates, 1);
    columns->addLayout(updates, 2);
    connect(btnShowUpdate, &QPushButton::clicked, this, [this] { btnShowUpdateClick(); });
    connect(lbLastUpdates, &QListWidget::itemActivated, this, [this] { lbFeedNamesDblClick(lbLastUpdates); });
    page->addWidget(paFeedEditorControlsAndFeed, 1);

    auto* bottom = new QHBoxLayout;
    btnSaveBrandAsExcelFile = EditorButton(tsSelectFeed, "btnSaveBrandAsExcelFile");
    bottom->addWidget(btnSaveBrandAsExcelFile);
    connect(btnSaveBrandAsExcelFile, &QPushButton::clicked, this, [this] { btnSaveBrandAsExcelFileClick(); });
    bottom->addStretch();
    btnCloseFeedEditor = EditorButton(tsSelectFeed, "btnCloseFeedEditor");
    bottom->addWidget(btnCloseFeedEditor);
    page->addLayout(bottom);
    connect(btnCloseFeedEditor, &QPushButton::clicked, this, [this] { btnCloseFeedEditorClick(); });
    connect(btnFeedEditorHelp, &QToolButton::clicked, this, [this] { btnFeedEditorHelpClick(); });
}

void TfrmFeedEditor::BuildValuesPage()
{
    auto* page = new QVBoxLayout(tsFeedValues);
    paFeedEditorHeader = EditorHeader(tsFeedValues, "paFeedEditorHeader");
    page->addWidget(paFeedEditorHeader);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* form = new QGridLayout;
    lblName = EditorLabel(tsFeedValues, "lblName");
    edFeedname = new QLineEdit(tsFeedValues);
    edFeedname->setObjectName(QStringLiteral("edFeedname"));
    lblType = EditorLabel(tsFeedValues, "lblType");
    cbFeedType = new QComboBox(tsFeedValues);
    cbFeedType->setObjectName(QStringLiteral("cbFeedType"));
    lblOrigin = EditorLabel(tsFeedValues, "lblOrigin");
    cbFeedOrigin = new QComboBox(tsFeedValues);
    cbFeedOrigin->setObjectName(QStringLiteral("cbFeedOrigin"));
    lblSource = EditorLabel(tsFeedValues, "lblSource");
    cbFeedSource = new QComboBox(tsFeedValues);
    cbFeedSource->setObjectName(QStringLiteral("cbFeedSource"));
    lblFeedEditorDMValue = EditorLabel(tsFeedValues, "lblFeedEditorDMValue");
    nfFeedEditorDMValue = new QLineEdit(tsFeedValues);
    nfFeedEditorDMValue->setObjectName(QStringLiteral("nfFeedEditorDMValue"));
    auto* dmValidator = new QDoubleValidator(-999.0, 999.99, 2, nfFeedEditorDMValue);
    dmValidator->setNotation(QDoubleValidator::StandardNotation);
    dmValidator->setLocale(ProgramNumberLocale());
    nfFeedEditorDMValue->setValidator(dmValidator);
    int row = 0;
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{lblName, edFeedname}, {lblType, cbFeedType},
                                {lblOrigin, cbFeedOrigin}, {lblSource, cbFeedSource},
                                {lblFeedEditorDMValue, nfFeedEditorDMValue}}) {
        label->setBuddy(field);
        form->addWidget(label, row, 0);
        form->addWidget(field, row, 1);
        ++row;
    }
    left->addLayout(form);
    connect(nfFeedEditorDMValue, &QLineEdit::editingFinished, this, [this] {
        if (nfFeedEditorDMValue->isEnabled() && nfFeedEditorDMValue->isModified())
            nfFeedEditorDMValueExit();
    });

    rgFeedEditorDryMatter = new QGroupBox(tsFeedValues);
    rgFeedEditorDryMatter->setObjectName(QStringLiteral("rgFeedEditorDryMatter"));
    auto* radios = new QHBoxLayout(rgFeedEditorDryMatter);
    rbPerKgFeed = new QRadioButton(rgFeedEditorDryMatter);
    rbPerKgFeed->setObjectName(QStringLiteral("rbPerKgFeed"));
    rbPerKgDM = new QRadioButton(rgFeedEditorDryMatter);
    rbPerKgDM->setObjectName(QStringLiteral("rbPerKgDM"));
    auto* group = new QButtonGroup(rgFeedEditorDryMatter);
    group->addButton(rbPerKgFeed);
    group->addButton(rbPerKgDM);
    rbPerKgFeed->setChecked(true);
    radios->addWidget(rbPerKgFeed);
    radios->addWidget(rbPerKgDM);
    left->addWidget(rgFeedEditorDryMatter);
    connect(rbPerKgDM, &QRadioButton::toggled, this, [this](bool on) {
        if (!FSettingRadio)
            rgFeedEditorDryMatterClick(on);
    });
    lblEditFeedDM = EditorLabel(tsFeedValues, "lblEditFeedDM");
    lblFeedEPUpdatedProperties = EditorLabel(tsFeedValues, "lblFeedEPUpdatedProperties");
    lblFeedEPUpdatedProperties->setWordWrap(true);
    lblFeedHandlingInfo = EditorLabel(tsFeedValues, "lblFeedHandlingInfo");
    lblFeedHandlingInfo->setWordWrap(true);
    left->addWidget(lblEditFeedDM);
    left->addWidget(lblFeedEPUpdatedProperties);
    left->addWidget(lblFeedHandlingInfo);

    paFeedCompanyInfoHeader = EditorHeader(tsFeedValues, "paFeedCompanyInfoHeader");
    lblFeedRecommendation = EditorLabel(tsFeedValues, "lblFeedRecommendation");
    edFeedRecommendation = new QPlainTextEdit(tsFeedValues);
    edFeedRecommendation->setObjectName(QStringLiteral("edFeedRecommendation"));
    edFeedRecommendation->setTabChangesFocus(true);
    lblFeedRecommendation->setBuddy(edFeedRecommendation);
    lblFeedURL = EditorLabel(tsFeedValues, "lblFeedURL");
    edFeedURL = new QLineEdit(tsFeedValues);
    edFeedURL->setObjectName(QStringLiteral("edFeedURL"));
    edFeedURL->setText(QStringLiteral("https://"));
    lblFeedURL->setBuddy(edFeedURL);
    btnTestURL = EditorButton(tsFeedValues, "btnTestURL");
    left->addWidget(paFeedCompanyInfoHeader);
    left->addWidget(lblFeedRecommendation);
    left->addWidget(edFeedRecommendation, 1);
    left->addWidget(lblFeedURL);
    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(edFeedURL, 1);
    urlRow->addWidget(btnTestURL);
    left->addLayout(urlRow);
    connect(btnTestURL, &QPushButton::clicked, this, [this] { btnTestURLClick(); });

    BuildEventLogPanel(tsFeedValues);
    left->addWidget(paEventLog);
    columns->addLayout(left, 2);

    const auto table = [this](TNutrientTableModel*& model, TNutrientTableView*& view, const char* name,
                              TNutrientTable which) {
        model = new TNutrientTableModel(*this, this);
        model->SetKeys(NutrientTableKeys(which));
        view = new TNutrientTableView(tsFeedValues);
        view->setObjectName(QString::fromLatin1(name));
        view->SetNutrientModel(model);
    };
    table(FComposition, otFeedEditorComposition, "otFeedEditorComposition", ntComposition);
    table(FMinerals, otFeedEditorMinerals, "otFeedEditorMinerals", ntMinerals);
    table(FVitamins, otFeedEditorVitamins, "otFeedEditorVitamins", ntVitamins);
    paCompositionHeader = EditorHeader(tsFeedValues, "paCompositionHeader");
    paMineralsHeader = EditorHeader(tsFeedValues, "paMineralsHeader");
    paVitaminsHeader = EditorHeader(tsFeedValues, "paVitaminsHeader");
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
    columns->addLayout(middle, 2);
    columns->addLayout(right, 2);
    page->addLayout(columns, 1);

    auto* bottom = new QHBoxLayout;
    btnFeedEditorHelp2 = HelpButton(tsFeedValues, "btnFeedEditorHelp2");
    btnCancelFeedEdit = EditorButton(tsFeedValues, "btnCancelFeedEdit");
    btnSaveAndPublishEditFeed = EditorButton(tsFeedValues, "btnSaveAndPublishEditFeed");
    bottom->addWidget(btnFeedEditorHelp2);
    bottom->addStretch();
    bottom->addWidget(btnCancelFeedEdit);
    bottom->addWidget(btnSaveAndPublishEditFeed);
    page->addLayout(bottom);
    connect(btnFeedEditorHelp2, &QToolButton::clicked, this, [this] { btnFeedEditorHelpClick(); });
    connect(btnCancelFeedEdit, &QPushButton::clicked, this, [this] { btnCancelFeedEditClick(); });
    connect(btnSaveAndPublishEditFeed, &QPushButton::clicked, this, [this] { btnSaveAndPublishEditFeedClick(); });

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

// ---- captions -------------------------------------------------------------------------------

void TfrmFeedEditor::Oversett()
{
    setWindowTitle(T("FeedEditorTxt") + QStringLiteral(" (1.2)"));
    lblUserRights->setText(UserAccount().Name + QStringLiteral(" ") + T("HasRightsToTxt"));
    QStringList brands;
    for (int i = 0; i < cbBrand->count(); ++i)
        brands << cbBrand->itemText(i);
    lblBrandsForEdit->setText(brands.join(QStringLiteral(", ")));
    paFeedEditorTaskHandler->setText(T("HandlingFeedsOnServerTxt"));
    paTasksHeader->setText(T("SelectTaskTxt"));
    paUpdatedHeader->setText(T("UpdatedTxt"));
    btnShowUpdate->setText(T("ShowTxt"));
    btnNewFeed->setText(T("NewFeedTxt"));
    btnEditFeed->setText(T("EditFeedTxt"));
    btnDeleteFeed->setText(T("DeleteFeedTxt"));
    btnClearFeedSelection->setText(T("ClearSelectionTxt"));
    btnCloseFeedEditor->setText(T("CloseTxt") + QStringLiteral(" ") + TranslateNoun(QStringLiteral("FeedEditorTxt")));
    paSelectFeedHeader->setText(T("SelectFeedTxt") + QStringLiteral(" (") + T("DblClickTxt") + QStringLiteral(")"));
    for (QToolButton* help : {btnFeedEditorHelp, btnFeedEditorHelp2}) {
        help->setToolTip(T("FeedEditorHelpTxt"));
        help->setAccessibleName(T("FeedEditorHelpTxt"));
    }
    pcForm->setTabText(pcForm->indexOf(tsSelectFeed), T("SelectFeedTxt"));
    lblBrand->setText(T("BrandTxt"));
    cbBrand->setAccessibleName(T("BrandTxt"));
    lbFeedNames->setAccessibleName(T("SelectFeedTxt"));
    lbLastUpdates->setAccessibleName(T("UpdatedTxt"));

    // The values page.
    pcForm->setTabText(pcForm->indexOf(tsFeedValues), T("EditFeedTxt"));
    pcForm->setTabText(pcForm->indexOf(tsFeedInternationalization), T("InternationalizationTxt"));
    pcForm->setTabText(pcForm->indexOf(tsHandleExcelFeeds), T("FileTxt"));
    btnCancelFeedEdit->setText(T("CancelTxt"));
    btnSaveAndPublishEditFeed->setText(T("PublishAndSaveFeedTxt"));
    paCompositionHeader->setText(T("CompositionTxt"));
    paMineralsHeader->setText(T("MineralsTxt"));
    paVitaminsHeader->setText(T("VitaminsTxt"));
    otFeedEditorComposition->setAccessibleName(T("CompositionTxt"));
    otFeedEditorMinerals->setAccessibleName(T("MineralsTxt"));
    otFeedEditorVitamins->setAccessibleName(T("VitaminsTxt"));
    lblFeedEPUpdatedProperties->setText(T("EnergyProteinCalculationTxt") + QStringLiteral(": ") +
                                        RequirementSetupSummaryText());
    lblName->setText(T("FeedNameTxt"));
    lblType->setText(T("FeedTypeTxt"));
    lblOrigin->setText(T("OriginTxt"));
    cbFeedOrigin->setToolTip(T("CountryOfOriginTxt"));
    lblSource->setText(T("FeedSourceTxt"));
    cbFeedSource->setToolTip(T("SourceOfFeedDataTxt"));
    lblFeedEditorDMValue->setText(QStringLiteral("% ") + T("DryMatterTxt"));
    paFeedCompanyInfoHeader->setText(T("InformationToHorseOwnerTxt"));
    lblFeedRecommendation->setText(T("RecommendationsForFeedUseTxt"));
    lblFeedURL->setText(T("URLToFeedHomepageTxt"));
    btnTestURL->setText(T("TestTxt"));
    rgFeedEditorDryMatter->setTitle(T("NutrientConcentrationTxt"));
    rbPerKgFeed->setText(T("PerKgFeedTxt"));
    rbPerKgDM->setText(T("PerKgDMTxt"));
    TranslateTextsAndFilesPages();
    // The recommendation box is left alone: it holds the open feed's text.
    ShowHandlingInfo();
    ShowSelectedFeed();
    ShowBrandDistribution();
}

// ---- opening and brands -----------------------------------------------------------------------

void TfrmFeedEditor::FormShow(const QStringList& EditBrandIDs)
{
    FCloseConfirmed = false;
    FEditBrandIDs = EditBrandIDs;
    FModel.FormShow(EditBrandIDs);
    {
        const QSignalBlocker block(pcForm);
        pcForm->setCurrentWidget(tsSelectFeed);
    }
    ShowFeedPages(false);
    paFeedEditorControlsAndFeed->hide();
    cbBrand->clear();
    for (const TBrandEntry& brand : FModel.Brands())
        cbBrand->addItem(brand.Name, brand.BrandID);
    cbBrand->setCurrentIndex(-1);
    lbFeedNames->clear();
    lbLastUpdates->clear();
    Oversett();
    tsHandleExcelFeeds->setEnabled(true);
    if (cbBrand->count() == 1) {
        cbBrand->setCurrentIndex(0);
        cbBrandChange();
    }
}

void TfrmFeedEditor::cbBrandChange()
{
    switch (FModel.ChooseBrand(cbBrand->currentIndex())) {
    case TFeedEditorModel::bcFeeds:
        FillFeedNames();
        ClearFeedHandling();
        paFeedEditorControlsAndFeed->show();
        paTasks->show();
        paFeedEditorFeeds->show();
        lbLastUpdates->hide();
        break;
    case TFeedEditorModel::bcNewFeed:
        btnNewFeedClick(tkNewFeed);
        break;
    case TFeedEditorModel::bcNoBrand:
        cbBrand->setCurrentIndex(-1);
        paFeedEditorControlsAndFeed->hide();
        break;
    }
    const bool hasFeeds = FModel.SelectedBrandID() && TFeedEditorModel::BrandFeedCount(FModel.SelectedBrandID()) > 0;
    btnEditFeed->setEnabled(hasFeeds);
    btnDeleteFeed->setEnabled(hasFeeds);
    ShowBrandDistribution();
}

void TfrmFeedEditor::ShowBrandDistribution()
{
    const QString text = FModel.BrandDistributionText();
    lblBrandCountryDistribution->setText(text);
    lblBrandCountryDistribution->setVisible(!text.isEmpty());
}

void TfrmFeedEditor::FillFeedNames()
{
    FillList(lbFeedNames, TFeedEditorModel::FeedNames(FModel.SelectedBrandID()));
}

void TfrmFeedEditor::FillLastUpdates()
{
    FillList(lbLastUpdates, TFeedEditorModel::LastUpdates(FModel.SelectedBrandID()));
}

void TfrmFeedEditor::btnShowUpdateClick()
{
    FillLastUpdates();
    lbLastUpdates->show();
}

void TfrmFeedEditor::ShowSelectedFeed()
{
    const QListWidgetItem* item = lbFeedNames->currentItem();
    const QString selected = item && item->isSelected() ? item->text() : QString();
    lblSelectedFeed->setText(FModel.SelectedFeedText(selected));
}

void TfrmFeedEditor::ShowHandlingInfo()
{
    lblFeedHandlingInfo->setText(FModel.HandlingInfoText());
    lblFeedHandlingInfoDelete->setText(FModel.HandlingInfoDeleteText());
}

void TfrmFeedEditor::ShowFeedPages(bool Visible)
{
    pcForm->setTabVisible(pcForm->indexOf(tsFeedValues), Visible);
    pcForm->setTabVisible(pcForm->indexOf(tsFeedInternationalization), Visible);
}

// ---- tasks ----------------------------------------------------------------------------------

void TfrmFeedEditor::btnNewFeedClick(TTask Task)
{
    paFeedEditorFeeds->show();
    switch (Task) {
    case tkNewFeed:
        if (FModel.StartNewFeed(cbBrand->currentIndex())) {
            OpenFeedValuesPage();
            SetRadio(true);
            FModel.SetPerKgDM(true);
            RefreshTables();
            ShowDryMatter();
            paEventLog->hide();
            UserNotifier().ShowMessage(TFeedEditorModel::NewFeedMessage());
        }
        break;
    case tkEditFeed:
        FModel.SetHandlingType(fhEditFeed);
        SetRadio(false);
        if (lbFeedNames->currentItem() && lbFeedNames->currentItem()->isSelected())
            lbFeedNamesDblClick(lbFeedNames);
        paEventLog->show();
        break;
    case tkDeleteFeed:
        FModel.SetHandlingType(fhDeleteFeed);
        if (lbFeedNames->currentItem() && lbFeedNames->currentItem()->isSelected())
            lbFeedNamesDblClick(lbFeedNames);
        break;
    case tkClearSelection:
        ClearSelection();
        break;
    }
    ShowHandlingInfo();
    if (Task == tkNewFeed && FModel.HasFeed())
        rbPerKgDM->setFocus();
}

void TfrmFeedEditor::ClearSelection()
{
    lbFeedNames->clearSelection();
    lbLastUpdates->clearSelection();
    ClearFeedHandling();
    FModel.ClearSelectedBrand();
    ShowBrandDistribution();
    if (cbBrand->count() == 1) {
        cbBrand->setFocus();
        cbBrand->setCurrentIndex(0);
        cbBrandChange();
    } else {
        cbBrand->setCurrentIndex(-1);
    }
}

void TfrmFeedEditor::ClearFeedHandling()
{
    FModel.ClearFeedHandling();
    SetRadio(false);
    ShowFeedPages(false);
    ShowSelectedFeed();
    ShowHandlingInfo();
}

void TfrmFeedEditor::lbFeedNamesDblClick(QListWidget* Source)
{
    const QListWidgetItem* item = lbFeedNames->currentItem();
    if (Source == lbLastUpdates || !item || !item->isSelected())
        item = lbLastUpdates->currentItem();
    if (!item)
        return;
    const int feedID = item->data(EditorFeedIDRole).toInt();
    SetRadio(false);
    switch (FModel.OpenFeed(feedID)) {
    case TFeedEditorModel::orNotFound:
        break;
    case TFeedEditorModel::orOpened:
        ShowSelectedFeed();
        OpenFeedValuesPage();
        ShowFeedHeader();
        DownloadFeedEventLog();
        break;
    case TFeedEditorModel::orDeleted:
        FillFeedNames();
        if (lbLastUpdates->isVisible())
            FillLastUpdates();
        ClearSelection();
        break;
    case TFeedEditorModel::orDeleteFailed:
        break;
    case TFeedEditorModel::orDeleteDeclined:
        lbFeedNames->clearSelection();
        lbLastUpdates->clearSelection();
        break;
    }
    ShowSelectedFeed();
    ShowHandlingInfo();
}

void TfrmFeedEditor::OpenFeedValuesPage()
{
    ShowFeedInControls();
    ShowFeedPages(true);
    {
        const QSignalBlocker block(pcForm);
        pcForm->setCurrentWidget(tsFeedValues);
    }
    SetRadio(FModel.PerKgDM());
    ShowDryMatter();
    paEventLog->setVisible(FModel.HandlingType() == fhEditFeed);
}

void TfrmFeedEditor::ShowFeedInControls()
{
    const TFeed* feed = FModel.EditFeed();
    if (!feed)
        return;
    edFeedname->setText(feed->FeedName());
    ShowFeedHeader();
    ShowDryMatter();
    FillFeedClassCombo(cbFeedType, feed);
    FillOriginCountryCombo(cbFeedOrigin, feed);
    FillFeedGroupCombo(cbFeedSource, feed);
    edFeedURL->setText(feed->FeedUrl());
    edFeedRecommendation->setPlainText(feed->UserText());
    meLogg->clear();
    // The texts per country are fetched when their page opens.
    FTexts.Clear();
    RefreshTables();
}

void TfrmFeedEditor::ShowFeedHeader()
{
    paFeedEditorHeader->setText(FModel.FeedHeaderText());
}

void TfrmFeedEditor::ShowDryMatter()
{
    const TFeed* feed = FModel.EditFeed();
    if (!feed)
        return;
    lblEditFeedDM->setText(FeedEditorDryMatterText(feed->DryMatter()));
    nfFeedEditorDMValue->setText(ProgramNumberLocale().toString(feed->DryMatter(), 'f', 1));
    nfFeedEditorDMValue->setModified(false);
    nfFeedEditorDMValue->setEnabled(FModel.PerKgDM());
}

void TfrmFeedEditor::DownloadFeedEventLog()
{
    const TFeed* feed = FModel.EditFeed();
    if (!feed || FModel.HandlingType() != fhEditFeed)
        return;
    const TFeedEventLogFetch fetch = FetchFeedEventLog(feed->VarnholdID());
    // Another answer than 200 leaves the memo and the panel as they were.
    if (!fetch.Replace)
        return;
    meLogg->setPlainText(fetch.Lines.join(QStringLiteral("\n")));
    paEventLog->show();
}

void TfrmFeedEditor::RefreshTables()
{
    for (TNutrientTableModel* model : {FComposition, FMinerals, FVitamins})
        model->Refresh();
}

void TfrmFeedEditor::SetRadio(bool PerKgDM)
{
    FSettingRadio = true;
    (PerKgDM ? rbPerKgDM : rbPerKgFeed)->setChecked(true);
    FSettingRadio = false;
}

// ---- values page ------------------------------------------------------------------------------

void TfrmFeedEditor::rgFeedEditorDryMatterClick(bool PerKgDM)
{
    if (!FModel.HasFeed() || !FModel.DMRecalculationRequired)
        return;
    FModel.SetPerKgDM(PerKgDM);
    RefreshTables();
    nfFeedEditorDMValue->setEnabled(PerKgDM);
}

bool TfrmFeedEditor::nfFeedEditorDMValueExit()
{
    bool ok = false;
    const double value = ProgramNumberLocale().toDouble(nfFeedEditorDMValue->text().trimmed(), &ok);
    if (!ok || !FModel.SetDryMatter(value)) {
        if (!ok)
            UserNotifier().ShowMessage(FeedEditorDryMatterIntervalMessage());
        nfFeedEditorDMValue->setFocus();
        return false;
    }
    SetRadio(false);
    rbPerKgFeed->setFocus();
    RefreshTables();
    ShowDryMatter();
    return true;
}

double TfrmFeedEditor::NutrientValue(const QString& Key) const
{
    return FModel.NutrientValue(Key);
}

TNutrientCellColours TfrmFeedEditor::NutrientColours(const QString&) const
{
    return {QColor(Qt::white), QColor(Qt::white)};
}

bool TfrmFeedEditor::BeginNutrientEdit(const QString&)
{
    return FModel.HasFeed();
}

void TfrmFeedEditor::DoneNutrientEdit(const QString& Key, double Value)
{
    FModel.DoneNutrientEdit(Key, Value);
}

QString TfrmFeedEditor::NutrientUnitSuffix(const QString& Key) const
{
    return FModel.NutrientUnitSuffix(Key);
}

TFeedEditorControls TfrmFeedEditor::ControlsValues() const
{
    TFeedEditorControls c;
    c.Name = edFeedname->text();
    c.GroupIndex = cbFeedType->currentIndex();
    c.OriginName = cbFeedOrigin->currentText();
    c.SourceIndex = cbFeedSource->currentIndex();
    bool ok = false;
    const double dm = ProgramNumberLocale().toDouble(nfFeedEditorDMValue->text().trimmed(), &ok);
    c.DryMatter = ok ? dm : 0.0;
    c.Recommendation = edFeedRecommendation->toPlainText();
    c.URL = edFeedURL->text();
    return c;
}

void TfrmFeedEditor::btnTestURLClick()
{
    if (const std::optional<QUrl> url = FeedEditorTestUrl(edFeedURL->text()))
        DesktopServices().OpenUrl(*url);
}

void TfrmFeedEditor::btnFeedEditorHelpClick()
{
    const QString file = FeedEditorHelpFile(UserAccount().Country);
    if (!file.isEmpty())
        DesktopServices().OpenUrl(QUrl::fromLocalFile(file));
}

void TfrmFeedEditor::btnSaveAndPublishEditFeedClick()
{
    for (TNutrientTableView* view : {otFeedEditorComposition, otFeedEditorMinerals, otFeedEditorVitamins})
        view->EndEdit();
    const TFeedEditorModel::TPublishResult result = FModel.Publish(ControlsValues());
    ShowFeedHeader();
    if (result != TFeedEditorModel::prPublished)
        return;
    FillFeedNames();
    FillLastUpdates();
    GoToSelectionPage();
}

void TfrmFeedEditor::btnCancelFeedEditClick()
{
    if (!FModel.CancelEdit())
        return;
    lbFeedNames->clearSelection();
    GoToSelectionPage();
    ClearSelection();
}

void TfrmFeedEditor::GoToSelectionPage()
{
    pcForm->setCurrentWidget(tsSelectFeed);
    pcFormChange();
    ShowFeedPages(false);
}

void TfrmFeedEditor::pcFormChange()
{
    if (pcForm->currentWidget() == tsFeedInternationalization && FModel.HasFeed()) {
        PrepareInternationalization();
        return;
    }
    if (pcForm->currentWidget() != tsSelectFeed || !FModel.HasFeed())
        return;
    // Back on the selection page: the open feed is closed.
    ClearFeedHandling();
    lbFeedNames->clearSelection();
    ShowSelectedFeed();
    FModel.ClearSelectedBrand();
    if (cbBrand->count() == 1) {
        cbBrand->setCurrentIndex(0);
        cbBrandChange();
    }
    ShowBrandDistribution();
}

// ---- the template picker ----------------------------------------------------------------------

TFeedPtr TfrmFeedEditor::PickTemplateFeed()
{
    const std::unique_ptr<TFeedList> list = TemplateFeedCandidates(FEditBrandIDs);
    if (!list)
        return nullptr;
    if (!FPicker)
        FPicker = new TfrmPickFeedFromTree(this);
    FPicker->FillFromList(list.get());
    const int result = RunPicker ? RunPicker(*FPicker) : FPicker->exec();
    if (result != QDialog::Accepted || FeedIDPicked() == 0 || !GFeedCollection())
        return nullptr;
    return GFeedCollection()->GetFeed(FeedIDPicked());
}

// ---- closing ------------------------------------------------------------------------------------

void TfrmFeedEditor::btnCloseFeedEditorClick()
{
    if (UserNotifier().Ask(TDialogKind::YesCancel, T("LynvaleTxt"), T("CloseFeedEditorTxt") + QStringLiteral("?")) !=
        TDialogAnswer::Yes)
        return;
    RebuildWorkingFeedCollection(UserAccount().UserID);
    FCloseConfirmed = true;
    FModel.ClearFeedHandling();
    done(QDialog::Accepted);
    hide();
}

bool TfrmFeedEditor::FormCloseQuery()
{
    if (FCloseConfirmed)
        return true;
    if (UserNotifier().Ask(TDialogKind::YesCancel, T("LynvaleTxt"), T("CloseFeedEditorTxt") + QStringLiteral("?")) !=
        TDialogAnswer::Yes)
        return false;
    const QString caption = T("CloseTxt") + QStringLiteral(" ") + T("FeedEditorTxt");
    const QString title = T("SynchronizeFeedsWithFeedServerTxt") + QStringLiteral(" ? ") + QStringLiteral("(") +
                          T("RecommendedTxt") + QStringLiteral(")");
    switch (UserNotifier().Ask(TDialogKind::YesNoCancel, caption, title)) {
    case TDialogAnswer::Yes:
        MainWindowFeeds().UpdateFeedsFromServer();
        break;
    case TDialogAnswer::No:
        break;
    default:
        ClearSelection();
        return false;
    }
    FModel.ClearFeedHandling();
    return true;
}

void TfrmFeedEditor::reject()
{
    if (FCloseConfirmed || FormCloseQuery()) {
        FCloseConfirmed = true;
        QDialog::reject();
    }
}

// ---- the program's editor -----------------------------------------------------------------------

TfrmFeedEditor* FeedEditorWindow()
{
    return EditorSlot().data();
}

void ShowFeedEditor(QWidget* Parent)
{
    if (!EditorSlot())
        EditorSlot() = new TfrmFeedEditor(Parent);
    TfrmFeedEditor* editor = EditorSlot().data();
    editor->FormShow(UserEditBrandIDs());
    editor->exec();
}

void InstallFeedEditor(QWidget* Parent)
{
    // The editor talks to the server itself.
    SetFeedEditorServer(&ServerFeedEditorExchanges());
    QPointer<QWidget> parent(Parent);
    FeedEditorSlot() = [parent] { ShowFeedEditor(parent.data()); };
}
