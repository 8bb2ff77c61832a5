#include "FeedEditorValuesPage.h"

#include "feedwindows/common/FeedWidgets.h"
#include "feedwindows/common/NutrientTableWidgets.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/EditCommit.h"
#include "foundation/ui/uGridView.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "nutrition/ui/combos/FeedGroupCombo.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "output/mail/uDesktopServices.h"
#include "output/ui/web/uWebViewHelper.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

TFeedEditorValuesPage::TFeedEditorValuesPage(IFeedEditorWindow& EditorWindow, QWidget* Page)
    : TFeedEditorPage(EditorWindow, epFeedValues, Page, TFeedEditorChange::Feed | TFeedEditorChange::Values),
      FModel(EditorWindow.Editor())
{
    auto* page = new QVBoxLayout(Page);
    paFeedEditorHeader = NewHeader(Page, "paFeedEditorHeader", KBlackHeader, true);
    page->addWidget(paFeedEditorHeader);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    BuildControls(left);
    BuildTextsPanel(left);
    BuildEventLogPanel(left);
    columns->addLayout(left, 2);
    BuildValueTables(columns);
    page->addLayout(columns, 1);
    BuildButtons(page);
    ConnectHandlers();
}

TFeedEditorValuesPage::~TFeedEditorValuesPage()
{
    // The tables' rules (this page's model) go first.
    for (TGridView* grid : {otFeedEditorComposition, otFeedEditorMinerals, otFeedEditorVitamins})
        grid->setModel(nullptr);
}

void TFeedEditorValuesPage::BuildControls(QVBoxLayout* Left)
{
    QWidget* Page = this->Page();
    auto* form = new QGridLayout;
    lblName = NewNamed<QLabel>(Page, "lblName");
    edFeedname = NewNamed<QLineEdit>(Page, "edFeedname");
    lblType = NewNamed<QLabel>(Page, "lblType");
    cbFeedType = NewNamed<QComboBox>(Page, "cbFeedType");
    lblOrigin = NewNamed<QLabel>(Page, "lblOrigin");
    cbFeedOrigin = NewNamed<QComboBox>(Page, "cbFeedOrigin");
    lblSource = NewNamed<QLabel>(Page, "lblSource");
    cbFeedSource = NewNamed<QComboBox>(Page, "cbFeedSource");
    lblFeedEditorDMValue = NewNamed<QLabel>(Page, "lblFeedEditorDMValue");
    nfFeedEditorDMValue = NewNumberEdit(Page, "nfFeedEditorDMValue", -999.0, 999.99, 2);
    int row = 0;
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{lblName, edFeedname}, {lblType, cbFeedType},
                                {lblOrigin, cbFeedOrigin}, {lblSource, cbFeedSource},
                                {lblFeedEditorDMValue, nfFeedEditorDMValue}}) {
        label->setBuddy(field);
        form->addWidget(label, row, 0);
        form->addWidget(field, row, 1);
        ++row;
    }
    Left->addLayout(form);

    rgFeedEditorDryMatter = NewNamed<QGroupBox>(Page, "rgFeedEditorDryMatter");
    auto* radios = new QHBoxLayout(rgFeedEditorDryMatter);
    rbPerKgFeed = NewNamed<QRadioButton>(rgFeedEditorDryMatter, "rbPerKgFeed");
    rbPerKgDM = NewNamed<QRadioButton>(rgFeedEditorDryMatter, "rbPerKgDM");
    auto* group = new QButtonGroup(rgFeedEditorDryMatter);
    group->addButton(rbPerKgFeed);
    group->addButton(rbPerKgDM);
    rbPerKgFeed->setChecked(true);
    radios->addWidget(rbPerKgFeed);
    radios->addWidget(rbPerKgDM);
    Left->addWidget(rgFeedEditorDryMatter);
    lblEditFeedDM = NewNamed<QLabel>(Page, "lblEditFeedDM");
    lblFeedEPUpdatedProperties = NewNamed<QLabel>(Page, "lblFeedEPUpdatedProperties");
    lblFeedEPUpdatedProperties->setWordWrap(true);
    lblFeedHandlingInfo = NewNamed<QLabel>(Page, "lblFeedHandlingInfo");
    lblFeedHandlingInfo->setWordWrap(true);
    Left->addWidget(lblEditFeedDM);
    Left->addWidget(lblFeedEPUpdatedProperties);
    Left->addWidget(lblFeedHandlingInfo);
}

void TFeedEditorValuesPage::BuildTextsPanel(QVBoxLayout* Left)
{
    QWidget* Page = this->Page();
    paFeedCompanyInfoHeader = NewHeader(Page, "paFeedCompanyInfoHeader", KBlackHeader, true);
    lblFeedRecommendation = NewNamed<QLabel>(Page, "lblFeedRecommendation");
    edFeedRecommendation = NewNamed<QPlainTextEdit>(Page, "edFeedRecommendation");
    edFeedRecommendation->setTabChangesFocus(true);
    lblFeedRecommendation->setBuddy(edFeedRecommendation);
    lblFeedURL = NewNamed<QLabel>(Page, "lblFeedURL");
    edFeedURL = NewNamed<QLineEdit>(Page, "edFeedURL");
    edFeedURL->setText(QStringLiteral("https://"));
    lblFeedURL->setBuddy(edFeedURL);
    btnTestURL = NewPushButton(Page, "btnTestURL");
    Left->addWidget(paFeedCompanyInfoHeader);
    Left->addWidget(lblFeedRecommendation);
    Left->addWidget(edFeedRecommendation, 1);
    Left->addWidget(lblFeedURL);
    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(edFeedURL, 1);
    urlRow->addWidget(btnTestURL);
    Left->addLayout(urlRow);
}

void TFeedEditorValuesPage::BuildEventLogPanel(QVBoxLayout* Left)
{
    paEventLog = NewNamed<QWidget>(Page(), "paEventLog");
    auto* log = new QVBoxLayout(paEventLog);
    log->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    paEventLogHeader = NewHeader(paEventLog, "paEventLogHeader", KBlackHeader, true);
    btnUpdateLog = NewPushButton(paEventLog, "btnUpdateLog");
    btnPrintEventLog = NewPushButton(paEventLog, "btnPrintEventLog");
    header->addWidget(paEventLogHeader, 1);
    header->addWidget(btnUpdateLog);
    header->addWidget(btnPrintEventLog);
    meLogg = NewNamed<QPlainTextEdit>(paEventLog, "meLogg");
    meLogg->setReadOnly(true);
    meLogg->setMaximumHeight(120);
    log->addLayout(header);
    log->addWidget(meLogg);
    Left->addWidget(paEventLog);
}

void TFeedEditorValuesPage::BuildValueTables(QHBoxLayout* Columns)
{
    QWidget* Page = this->Page();
    const auto table = [this, Page](TNutrientTableModel*& model, TGridView*& grid, const char* name,
                                    TNutrientTable which) {
        model = new TNutrientTableModel(FModel, this);
        model->SetKeys(NutrientTableKeys(which));
        grid = NewNutrientGrid(Page, name, model);
    };
    table(FComposition, otFeedEditorComposition, "otFeedEditorComposition", ntComposition);
    table(FMinerals, otFeedEditorMinerals, "otFeedEditorMinerals", ntMinerals);
    table(FVitamins, otFeedEditorVitamins, "otFeedEditorVitamins", ntVitamins);
    paCompositionHeader = NewHeader(Page, "paCompositionHeader", KBlackHeader, true);
    paMineralsHeader = NewHeader(Page, "paMineralsHeader", KBlackHeader, true);
    paVitaminsHeader = NewHeader(Page, "paVitaminsHeader", KBlackHeader, true);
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

void TFeedEditorValuesPage::BuildButtons(QVBoxLayout* Layout)
{
    QWidget* Page = this->Page();
    auto* bottom = new QHBoxLayout;
    btnFeedEditorHelp2 = NewHelpButton(Page, "btnFeedEditorHelp2");
    btnCancelFeedEdit = NewPushButton(Page, "btnCancelFeedEdit");
    btnSaveAndPublishEditFeed = NewPushButton(Page, "btnSaveAndPublishEditFeed");
    bottom->addWidget(btnFeedEditorHelp2);
    bottom->addStretch();
    bottom->addWidget(btnCancelFeedEdit);
    bottom->addWidget(btnSaveAndPublishEditFeed);
    Layout->addLayout(bottom);

    QWidget::setTabOrder(edFeedname, cbFeedType);
    QWidget::setTabOrder(cbFeedType, cbFeedOrigin);
    QWidget::setTabOrder(cbFeedOrigin, cbFeedSource);
    QWidget::setTabOrder(cbFeedSource, nfFeedEditorDMValue);
    QWidget::setTabOrder(nfFeedEditorDMValue, rbPerKgFeed);
    QWidget::setTabOrder(rbPerKgFeed, rbPerKgDM);
    QWidget::setTabOrder(rbPerKgDM, otFeedEditorComposition);
    QWidget::setTabOrder(otFeedEditorComposition, otFeedEditorMinerals);
    QWidget::setTabOrder(otFeedEditorMinerals, otFeedEditorVitamins);
    QWidget::setTabOrder(otFeedEditorVitamins, edFeedRecommendation);
    QWidget::setTabOrder(edFeedRecommendation, edFeedURL);
    QWidget::setTabOrder(edFeedURL, btnTestURL);
    QWidget::setTabOrder(btnTestURL, btnSaveAndPublishEditFeed);
    QWidget::setTabOrder(btnSaveAndPublishEditFeed, btnCancelFeedEdit);
}

void TFeedEditorValuesPage::ConnectHandlers()
{
    // What is typed goes to the model at once.
    connect(edFeedname, &QLineEdit::textEdited, this, [this](const QString& Text) { FModel.SetName(Text); });
    connect(cbFeedType, &QComboBox::activated, this, [this](int Index) { FModel.SetGroupIndex(Index); });
    connect(cbFeedOrigin, &QComboBox::activated, this, [this] { FModel.SetOriginName(cbFeedOrigin->currentText()); });
    connect(cbFeedSource, &QComboBox::activated, this, [this](int Index) { FModel.SetSourceIndex(Index); });
    connect(edFeedRecommendation, &QPlainTextEdit::textChanged, this, [this] {
        if (!FFilling)
            FModel.SetRecommendation(edFeedRecommendation->toPlainText());
    });
    connect(edFeedURL, &QLineEdit::textEdited, this, [this](const QString& Text) { FModel.SetURL(Text); });
    TFieldEdit::Watch(nfFeedEditorDMValue, [this] { DryMatterFieldLeft(); });
    connect(rbPerKgDM, &QRadioButton::toggled, this, [this](bool On) {
        if (FFilling)
            return;
        FModel.SetPerKgDM(On);
        // A basis that cannot change goes back to the one shown.
        ShowValues();
    });
    connect(btnTestURL, &QPushButton::clicked, this, [this] {
        if (const std::optional<QUrl> url = FModel.TestUrl())
            DesktopServices().OpenUrl(*url);
    });
    connect(btnUpdateLog, &QPushButton::clicked, this, [this] { FModel.RefreshEventLog(); });
    connect(btnPrintEventLog, &QPushButton::clicked, this, [this] { PrintEventLog(); });
    connect(btnFeedEditorHelp2, &QToolButton::clicked, this, [this] { Window.ShowHelp(); });
    connect(btnCancelFeedEdit, &QPushButton::clicked, this, [this] {
        CommitOpenEdits(Page()->window());
        FModel.Cancel();
    });
    connect(btnSaveAndPublishEditFeed, &QPushButton::clicked, this, [this] {
        CommitOpenEdits(Page()->window());
        FModel.Publish();
    });
}

void TFeedEditorValuesPage::Retranslate()
{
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
    btnFeedEditorHelp2->setToolTip(T("FeedEditorHelpTxt"));
    btnFeedEditorHelp2->setAccessibleName(T("FeedEditorHelpTxt"));
    paEventLogHeader->setText(T("FeedLogTxt"));
    btnUpdateLog->setText(T("UpdateTxt"));
    btnPrintEventLog->setText(T("PrintTxt"));
    meLogg->setAccessibleName(T("FeedLogTxt"));
    RefreshNow();
}

void TFeedEditorValuesPage::EditorChanged(TFeedEditorChanges What)
{
    if (What & TFeedEditorChange::Feed)
        Refresh();
    else
        ShowValues();
}

void TFeedEditorValuesPage::Refresh()
{
    FFilling = true;
    const TFeed* feed = Editor().EditFeed();
    const TFeedEditorControls& controls = FModel.Controls();
    edFeedname->setText(controls.Name);
    FillFeedClassCombo(cbFeedType, feed);
    FillOriginCountryCombo(cbFeedOrigin, feed);
    FillFeedGroupCombo(cbFeedSource, feed);
    if (feed) {
        // The choices as the user made them (the same as the feed's until changed).
        cbFeedType->setCurrentIndex(controls.GroupIndex);
        if (!controls.OriginName.isEmpty())
            cbFeedOrigin->setCurrentIndex(cbFeedOrigin->findText(controls.OriginName));
        cbFeedSource->setCurrentIndex(controls.SourceIndex);
    }
    edFeedURL->setText(controls.URL);
    edFeedRecommendation->setPlainText(controls.Recommendation);
    FFilling = false;
    ShowValues();
}

void TFeedEditorValuesPage::ShowValues()
{
    const bool filling = FFilling;
    FFilling = true;
    paFeedEditorHeader->setText(FModel.HeaderText());
    lblEditFeedDM->setText(FModel.DryMatterLabel());
    nfFeedEditorDMValue->setText(FModel.DryMatterFieldText());
    nfFeedEditorDMValue->setModified(false);
    nfFeedEditorDMValue->setEnabled(FModel.PerKgDM());
    (FModel.PerKgDM() ? rbPerKgDM : rbPerKgFeed)->setChecked(true);
    lblFeedHandlingInfo->setText(FModel.HandlingInfoText());
    for (TNutrientTableModel* model : {FComposition, FMinerals, FVitamins})
        model->Refresh();
    meLogg->setPlainText(FModel.EventLogLines().join(QStringLiteral("\n")));
    paEventLog->setVisible(FModel.EventLogShown());
    FFilling = filling;
}

void TFeedEditorValuesPage::OnShown()
{
    if (!Editor().HasFeed() || Page()->isAncestorOf(QApplication::focusWidget()))
        return;
    // A new feed starts at the basis of its values, an opened one at its name.
    if (Editor().HandlingType() == fhNewFeed)
        rbPerKgDM->setFocus();
    else
        edFeedname->setFocus();
}

void TFeedEditorValuesPage::DryMatterFieldLeft()
{
    if (!nfFeedEditorDMValue->isEnabled())
        return;
    if (!FModel.TakeDryMatter(nfFeedEditorDMValue->text())) {
        nfFeedEditorDMValue->setFocus();
        return;
    }
    rbPerKgFeed->setFocus();
}

void TFeedEditorValuesPage::PrintEventLog()
{
    const QStringList lines = FModel.EventLogPrintLines();
    const QString file = QDir(TPreferences::TempFolder()).filePath(QStringLiteral("FeedLog.txt"));
    QDir().mkpath(TPreferences::TempFolder());
    QString error;
    if (!SaveFileAtomically(file, JoinCrLfTerminated(lines).toUtf8(), &error)) {
        UserNotifier().ShowMessage(T("CouldNotSaveTxt") + QStringLiteral(": ") + KCRLF + file + KCRLF + error);
        return;
    }
    QFile saved(file);
    QTextDocument document;
    if (saved.open(QIODevice::ReadOnly))
        document.setPlainText(QString::fromUtf8(saved.readAll()));
    saved.close();
    QPrinter printer;
    printer.setDocName(file);
    if (AskPrinter(&printer, Window.DialogParent()))
        document.print(&printer);
    QFile::remove(file);
}
