#include "feedwindows/editor/frmFeedEditor.h"

#include "feedwindows/common/FeedWidgets.h"

#include "feedwindows/editor/frmPickFeedFromTree.h"
#include "foundation/ui/WidgetNames.h"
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
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


const QString KFeedEditorCrLf = QStringLiteral("\r\n");
constexpr int EditorFeedIDRole = Qt::UserRole + 1;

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
    setWindowTitle(T("FeedEditorTxt"));
    resize(1180, 780);
    auto* layout = new QVBoxLayout(this);
    pcForm = NewNamed<QTabWidget>(this, "pcForm");
    layout->addWidget(pcForm);

    tsSelectFeed = NewNamed<QWidget>(pcForm, "tsSelectFeed");
    tsFeedValues = NewNamed<QWidget>(pcForm, "tsFeedValues");
    tsFeedInternationalization = NewNamed<QWidget>(pcForm, "tsFeedInternationalization");
    tsHandleExcelFeeds = NewNamed<QWidget>(pcForm, "tsHandleExcelFeeds");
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
    paFeedEditorTaskHandler = NewHeader(tsSelectFeed, "paFeedEditorTaskHandler", KBlackHeader, true);
    page->addWidget(paFeedEditorTaskHandler);
    lblUserRights = NewNamed<QLabel>(tsSelectFeed, "lblUserRights");
    lblBrandsForEdit = NewNamed<QLabel>(tsSelectFeed, "lblBrandsForEdit");
    lblBrandsForEdit->setWordWrap(true);
    page->addWidget(lblUserRights);
    page->addWidget(lblBrandsForEdit);

    auto* brandRow = new QHBoxLayout;
    lblBrand = NewNamed<QLabel>(tsSelectFeed, "lblBrand");
    cbBrand = NewNamed<QComboBox>(tsSelectFeed, "cbBrand");
    cbBrand->setMinimumWidth(260);
    lblBrand->setBuddy(cbBrand);
    lblBrandCountryDistribution = NewNamed<QLabel>(tsSelectFeed, "lblBrandCountryDistribution");
    btnFeedEditorHelp = NewHelpButton(tsSelectFeed, "btnFeedEditorHelp");
    brandRow->addWidget(lblBrand);
    brandRow->addWidget(cbBrand);
    brandRow->addWidget(lblBrandCountryDistribution, 1);
    // Without a distribution line the box stays beside its label.
    brandRow->addStretch();
    brandRow->addWidget(btnFeedEditorHelp);
    page->addLayout(brandRow);
    connect(cbBrand, &QComboBox::activated, this, [this] { cbBrandChange(); });

    paFeedEditorControlsAndFeed = NewNamed<QWidget>(tsSelectFeed, "paFeedEditorControlsAndFeed");
    auto* columns = new QHBoxLayout(paFeedEditorControlsAndFeed);
    columns->setContentsMargins(0, 0, 0, 0);

    paTasks = NewNamed<QWidget>(paFeedEditorControlsAndFeed, "paTasks");
    auto* tasks = new QVBoxLayout(paTasks);
    paTasksHeader = NewHeader(paTasks, "paTasksHeader", KBlackHeader, true);
    tasks->addWidget(paTasksHeader);
    btnNewFeed = NewPushButton(paTasks, "btnNewFeed");
    btnEditFeed = NewPushButton(paTasks, "btnEditFeed");
    btnDeleteFeed = NewPushButton(paTasks, "btnDeleteFeed");
    btnClearFeedSelection = NewPushButton(paTasks, "btnClearFeedSelection");
    for (QPushButton* b : {btnNewFeed, btnEditFeed, btnDeleteFeed, btnClearFeedSelection})
        tasks->addWidget(b);
    lblSelectedFeed = NewNamed<QLabel>(paTasks, "lblSelectedFeed");
    lblSelectedFeed->setWordWrap(true);
    lblFeedHandlingInfoDelete = NewNamed<QLabel>(paTasks, "lblFeedHandlingInfoDelete");
    lblFeedHandlingInfoDelete->setWordWrap(true);
    tasks->addWidget(lblSelectedFeed);
    tasks->addWidget(lblFeedHandlingInfoDelete);
    tasks->addStretch();
    connect(btnNewFeed, &QPushButton::clicked, this, [this] { btnNewFeedClick(tkNewFeed); });
    connect(btnEditFeed, &QPushButton::clicked, this, [this] { btnNewFeedClick(tkEditFeed); });
    connect(btnDeleteFeed, &QPushButton::clicked, this, [this] { btnNewFeedClick(tkDeleteFeed); });
    connect(btnClearFeedSelection, &QPushButton::clicked, this, [this] { btnNewFeedClick(tkClearSelection); });
    columns->addWidget(paTasks, 1);

    paFeedEditorFeeds = NewNamed<QWidget>(paFeedEditorControlsAndFeed, "paFeedEditorFeeds");
    auto* feeds = new QVBoxLayout(paFeedEditorFeeds);
    paSelectFeedHeader = NewHeader(paFeedEditorFeeds, "paSelectFeedHeader", KBlackHeader, true);
    lbFeedNames = NewPickList(paFeedEditorFeeds, "lbFeedNames");
    feeds->addWidget(paSelectFeedHeader);
    feeds->addWidget(lbFeedNames, 1);
    columns->addWidget(paFeedEditorFeeds, 2);
    // Return on an item does what a double-click does.
    connect(lbFeedNames, &QListWidget::itemActivated, this, [this] { lbFeedNamesDblClick(lbFeedNames); });
    connect(lbFeedNames, &QListWidget::itemSelectionChanged, this, [this] { ShowSelectedFeed(); });

    auto* updates = new QVBoxLayout;
    auto* updatesHeader = new QHBoxLayout;
    paUpdatedHeader = NewHeader(paFeedEditorControlsAndFeed, "paUpdatedHeader", KBlackHeader, true);
    btnShowUpdate = NewPushButton(paFeedEditorControlsAndFeed, "btnShowUpdate");
    updatesHeader->addWidget(paUpdatedHeader, 1);
    updatesHeader->addWidget(btnShowUpdate);
    lbLastUpdates = NewPickList(paFeedEditorControlsAndFeed, "lbLastUpdates");
    updates->addLayout(updatesHeader);
    updates->addWidget(lbLastUpdates, 1);
    columns->addLayout(updates, 2);
    connect(btnShowUpdate, &QPushButton::clicked, this, [this] { btnShowUpdateClick(); });
    connect(lbLastUpdates, &QListWidget::itemActivated, this, [this] { lbFeedNamesDblClick(lbLastUpdates); });
    page->addWidget(paFeedEditorControlsAndFeed, 1);
    // Without a brand's panel the space stays empty below the brand row.
    page->addStretch();

    auto* bottom = new QHBoxLayout;
    btnSaveBrandAsExcelFile = NewPushButton(tsSelectFeed, "btnSaveBrandAsExcelFile");
    bottom->addWidget(btnSaveBrandAsExcelFile);
    connect(btnSaveBrandAsExcelFile, &QPushButton::clicked, this, [this] { btnSaveBrandAsExcelFileClick(); });
    bottom->addStretch();
    btnCloseFeedEditor = NewPushButton(tsSelectFeed, "btnCloseFeedEditor");
    bottom->addWidget(btnCloseFeedEditor);
    page->addLayout(bottom);
    connect(btnCloseFeedEditor, &QPushButton::clicked, this, [this] { btnCloseFeedEditorClick(); });
    connect(btnFeedEditorHelp, &QToolButton::clicked, this, [this] { btnFeedEditorHelpClick(); });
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
    // A new feed: the steps to take stand on the page above the usual line.
    const QString steps = FModel.HandlingType() == fhNewFeed && FModel.HasFeed()
                              ? TFeedEditorModel::NewFeedMessage() + QStringLiteral("\r\n\r\n")
                              : QString();
    lblFeedHandlingInfo->setText(QString(steps + FModel.HandlingInfoText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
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
    }
    ShowBrandState();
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

QString TfrmFeedEditor::ValueHeading() const
{
    return FModel.ValueHeading();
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

void TfrmFeedEditor::ShowBrandState()
{
    // The brand box and the brand's lists show the same brand, or neither shows one.
    const int brand = FModel.SelectedBrandID();
    const int index = brand ? cbBrand->findData(brand) : -1;
    if (cbBrand->currentIndex() != index)
        cbBrand->setCurrentIndex(index);
    paFeedEditorControlsAndFeed->setVisible(index >= 0);
    ShowBrandDistribution();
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
    ShowBrandState();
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

bool TfrmFeedEditor::MayCloseWithUnsavedWork()
{
    // Asked only when closing would lose work.
    return !FModel.HasUnsavedChanges(ControlsValues()) ||
           UserNotifier().Ask(TDialogKind::YesCancel, T("LynvaleTxt"), T("CloseFeedEditorTxt") + QStringLiteral("?")) ==
               TDialogAnswer::Yes;
}

void TfrmFeedEditor::btnCloseFeedEditorClick()
{
    if (!MayCloseWithUnsavedWork())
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
    if (!MayCloseWithUnsavedWork())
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
    if (const QScreen* screen = editor->screen())
        FitInto(*editor, screen->availableGeometry().size());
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
