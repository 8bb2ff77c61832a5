#include "feedwindows/feedlist/FeedListFeedPage.h"

#include "feedwindows/common/FeedWidgets.h"
#include "feedwindows/common/NutrientTableWidgets.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/EditCommit.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uGridView.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedpages/uFeedListStore.h"
#include "nutrition/feeds/uFeedReports.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "output/mail/EMailUI.h"
#include "output/mail/uDesktopServices.h"
#include "shell/startup/uWebURL.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace {

double ReadNumber(const QLineEdit* edit, bool* ok = nullptr)
{
    return ProgramNumberLocale().toDouble(edit->text().trimmed(), ok);
}

QString FeedTypeLine(const TFeed& Feed)
{
    return T("FeedTypeTxt") + QStringLiteral(": ") +
           (GFeedTypeNameOrganizer() ? GFeedTypeNameOrganizer()->GetDisplayName(Feed.FeedType())
                                     : FeedTypeGlobalName(Feed.FeedType()));
}

QString WithLineFeeds(QString Text)
{
    return Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// ---- building -------------------------------------------------------------------------------

TFeedAnalysisPage::TFeedAnalysisPage(IFeedListPageHost& Host, QWidget* Parent)
    : TFeedListPageWidget(Host, "tsFeed", Parent)
{
    URLExists = [](const QString& url) { return WebURLExists(url); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* columns = new QHBoxLayout(body);

    // Left: identity, properties and inputs; then texts and links.
    auto* left = new QVBoxLayout;
    BuildHeader(body, left);
    BuildInputs(body, left);
    BuildTextsAndLinks(body, left);
    columns->addLayout(left, 4);
    // Right: the three nutrient tables.
    BuildTables(body, columns);

    setTabOrder(edNewEditFeedName, nfNewEditFeedDMpct);
    setTabOrder(nfNewEditFeedDMpct, nfEditFeedPrice);
    setTabOrder(nfEditFeedPrice, cbNewEditFeed_FeedType);
    setTabOrder(cbNewEditFeed_FeedType, otComposition);
    setTabOrder(otComposition, otMinerals);
    setTabOrder(otMinerals, otVitamins);
    setTabOrder(otVitamins, meFeedRecommendations);
    connect(imgEdFeedEditOK, &QToolButton::clicked, this, [this] { imgEdFeedEditOKClick(); });
    connect(imgEdFeedCancel, &QToolButton::clicked, this, [this] { btnEdFeedCancelClick(); });
}

TFeedAnalysisPage::~TFeedAnalysisPage()
{
    // The tables' rules (this page) go first.
    for (TGridView* grid : {otComposition, otMinerals, otVitamins})
        grid->setModel(nullptr);
}

void TFeedAnalysisPage::BuildHeader(QWidget* Body, QVBoxLayout* Left)
{
    lblFeedAnalysis_FeedName = NewTitleLabel(Body, "lblFeedAnalysis_FeedName");
    Left->addWidget(lblFeedAnalysis_FeedName);
    auto* titleRow = new QHBoxLayout;
    imgEdFeedEditOK = NewReadyButton(Body, "imgEdFeedEditOK");
    imgEdFeedCancel = NewImageButton(Body, "imgEdFeedCancel", 2);
    imgEdFeedCancel->setText(QStringLiteral("X"));
    btnEdFeedPrint = NewImageButton(Body, "btnEdFeedPrint", 14);
    btnEdFeedEmail = NewImageButton(Body, "btnEdFeedEmail", 16);
    btntsFeedHelp = NewHelpButton(Body, "btntsFeedHelp");
    btnFeedColorsHelp = NewHelpButton(Body, "btnFeedColorsHelp");
    for (QToolButton* b : {imgEdFeedEditOK, imgEdFeedCancel, btnEdFeedPrint, btnEdFeedEmail, btntsFeedHelp, btnFeedColorsHelp}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        if (b == btntsFeedHelp)
            titleRow->addStretch();
        titleRow->addWidget(b);
    }
    connect(btnEdFeedPrint, &QToolButton::clicked, this, [this] { PrintFeed(); });
    connect(btnEdFeedEmail, &QToolButton::clicked, this, [this] { MailFeed(); });
    connect(btntsFeedHelp, &QToolButton::clicked, this, [this] { FHost.ShowHelp(TFeedListHelp::FeedPage); });
    connect(btnFeedColorsHelp, &QToolButton::clicked, this, [this] { FHost.ShowHelp(TFeedListHelp::FeedColors); });
    Left->addLayout(titleRow);
    lblFeedTypeName = NewNamed<QLabel>(Body, "lblFeedTypeName");
    Left->addWidget(lblFeedTypeName);

    paFeedPropertiesHeader = NewHeader(Body, "paFeedPropertiesHeader");
    Left->addWidget(paFeedPropertiesHeader);
    auto* propRow = new QHBoxLayout;
    lblFeedEPUpdatedProperties = NewNamed<QLabel>(Body, "lblFeedEPUpdatedProperties");
    propRow->addWidget(lblFeedEPUpdatedProperties, 1);
    imgFeedListEPCalculation = NewNamed<QLabel>(Body, "imgFeedListEPCalculation");
    propRow->addWidget(imgFeedListEPCalculation);
    Left->addLayout(propRow);
    auto* kindRow = new QHBoxLayout;
    imgEditFeedIcon = NewNamed<QLabel>(Body, "imgEditFeedIcon");
    kindRow->addWidget(imgEditFeedIcon);
    lblEditFeedExplanation = NewNamed<QLabel>(Body, "lblEditFeedExplanation");
    kindRow->addWidget(lblEditFeedExplanation, 1);
    Left->addLayout(kindRow);
    lblEditFeedDM = NewNamed<QLabel>(Body, "lblEditFeedDM");
    Left->addWidget(lblEditFeedDM);
    for (QLabel* label : {lblFeedEPUpdatedProperties, lblEditFeedExplanation, lblEditFeedDM, lblFeedTypeName})
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TFeedAnalysisPage::BuildInputs(QWidget* Body, QVBoxLayout* Left)
{
    rgShowDM = NewNamed<QWidget>(Body, "rgShowDM");
    auto* dmLayout = new QHBoxLayout(rgShowDM);
    dmLayout->setContentsMargins(0, 0, 0, 0);
    lblShowDM = NewNamed<QLabel>(rgShowDM, "lblShowDM");
    rbPerKgFeed = NewNamed<QRadioButton>(rgShowDM, "rbPerKgFeed");
    rbPerKgDM = NewNamed<QRadioButton>(rgShowDM, "rbPerKgDM");
    auto* group = new QButtonGroup(rgShowDM);
    group->addButton(rbPerKgFeed);
    group->addButton(rbPerKgDM);
    dmLayout->addWidget(lblShowDM);
    dmLayout->addWidget(rbPerKgFeed);
    dmLayout->addWidget(rbPerKgDM);
    dmLayout->addStretch();
    connect(rbPerKgDM, &QRadioButton::toggled, this, [this](bool on) {
        if (RegnOM)
            BasisClicked(on);
    });
    Left->addWidget(rgShowDM);

    paEditFeedChangeValues = NewNamed<QWidget>(Body, "paEditFeedChangeValues");
    auto* form = new QGridLayout(paEditFeedChangeValues);
    form->setContentsMargins(0, 0, 0, 0);
    lblNewEditFeedName = NewNamed<QLabel>(paEditFeedChangeValues, "lblNewEditFeedName");
    edNewEditFeedName = NewFeedNameEdit(paEditFeedChangeValues, "edNewEditFeedName");
    lblNewEditFeedDMpct = NewNamed<QLabel>(paEditFeedChangeValues, "lblNewEditFeedDMpct");
    nfNewEditFeedDMpct = NewNumberEdit(paEditFeedChangeValues, "nfNewEditFeedDMpct", 0.0, 999.99, 2);
    lblFeedPrice = NewNamed<QLabel>(paEditFeedChangeValues, "lblFeedPrice");
    nfEditFeedPrice = NewNumberEdit(paEditFeedChangeValues, "nfEditFeedPrice", 0.0, 9999999.0, 2);
    lblNewEditFeed_FeedType = NewNamed<QLabel>(paEditFeedChangeValues, "lblNewEditFeed_FeedType");
    cbNewEditFeed_FeedType = NewNamed<QComboBox>(paEditFeedChangeValues, "cbNewEditFeed_FeedType");
    const QList<QPair<QLabel*, QWidget*>> rows = {{lblNewEditFeedName, edNewEditFeedName},
                                                  {lblNewEditFeedDMpct, nfNewEditFeedDMpct},
                                                  {lblFeedPrice, nfEditFeedPrice},
                                                  {lblNewEditFeed_FeedType, cbNewEditFeed_FeedType}};
    for (int r = 0; r < rows.size(); ++r) {
        rows[r].first->setBuddy(rows[r].second);
        form->addWidget(rows[r].first, r, 0);
        form->addWidget(rows[r].second, r, 1);
    }
    TFieldEdit::Watch(edNewEditFeedName, [this] { NameEntered(); });
    connect(nfNewEditFeedDMpct, &QLineEdit::returnPressed, this, [this] { DryMatterEntered(); });
    // A price typed is the list's at Return and at every way out of the edit.
    TFieldEdit::Watch(nfEditFeedPrice, [this] { FHost.Model().SetEditPrice(ReadNumber(nfEditFeedPrice)); });
    connect(nfEditFeedPrice, &QLineEdit::returnPressed, this, [this] { PriceEntered(); });
    connect(cbNewEditFeed_FeedType, &QComboBox::activated, this, [this](int index) {
        if (TFeed* feed = FHost.Model().EdFeed(); feed && index >= 0 && index < FeedTypeCount) {
            feed->SetFeedType(TFeedType(index));
            RefreshPropertyLabels();
        }
    });
    Left->addWidget(paEditFeedChangeValues);
}

void TFeedAnalysisPage::BuildTextsAndLinks(QWidget* Body, QVBoxLayout* Left)
{
    paFeedRecommendationsHeader = NewHeader(Body, "paFeedRecommendationsHeader");
    Left->addWidget(paFeedRecommendationsHeader);
    meFeedRecommendations = NewNamed<QPlainTextEdit>(Body, "meFeedRecommendations");
    meFeedRecommendations->setTabChangesFocus(true);
    meFeedRecommendations->setMinimumHeight(70);
    Left->addWidget(meFeedRecommendations, 1);
    paNutrientRatiosHeader = NewHeader(Body, "paNutrientRatiosHeader");
    Left->addWidget(paNutrientRatiosHeader);
    meNutrientRatios = NewNamed<QPlainTextEdit>(Body, "meNutrientRatios");
    meNutrientRatios->setReadOnly(true);
    meNutrientRatios->setTabChangesFocus(true);
    meNutrientRatios->setMinimumHeight(110);
    Left->addWidget(meNutrientRatios, 1);
    paInternetLinksHeader = NewHeader(Body, "paInternetLinksHeader");
    Left->addWidget(paInternetLinksHeader);
    auto* links = new QHBoxLayout;
    lblDCAB = NewNamed<QLabel>(Body, "lblDCAB");
    lblDCAB0 = NewImageButton(Body, "lblDCAB0");
    lblFeedURL0 = NewImageButton(Body, "lblFeedURL0");
    imgBrand = NewImageButton(Body, "imgBrand");
    imgBrand->setIconSize(QSize(120, 48));
    connect(lblDCAB0, &QToolButton::clicked, this, [this] { DCABLinkClicked(); });
    connect(lblFeedURL0, &QToolButton::clicked, this, [this] { FeedLinkClicked(); });
    connect(imgBrand, &QToolButton::clicked, this, [this] { BrandLogoClicked(); });
    auto* linkTexts = new QVBoxLayout;
    linkTexts->addWidget(lblDCAB);
    linkTexts->addWidget(lblDCAB0);
    linkTexts->addWidget(lblFeedURL0);
    links->addLayout(linkTexts, 1);
    links->addWidget(imgBrand);
    Left->addLayout(links);
}

void TFeedAnalysisPage::BuildTables(QWidget* Body, QHBoxLayout* Columns)
{
    const auto table = [this, Body](TNutrientTableModel*& model, TGridView*& grid, const char* name,
                                    TNutrientTable which) {
        model = new TNutrientTableModel(*this, this);
        model->SetKeys(NutrientTableKeys(which));
        grid = NewNutrientGrid(Body, name, model);
    };
    table(FComposition, otComposition, "otComposition", ntComposition);
    table(FMinerals, otMinerals, "otMinerals", ntMinerals);
    table(FVitamins, otVitamins, "otVitamins", ntVitamins);
    paCompositionHeader = NewHeader(Body, "paCompositionHeader");
    paMineralsHeader = NewHeader(Body, "paMineralsHeader");
    paVitaminsHeader = NewHeader(Body, "paVitaminsHeader");
    auto* middle = new QVBoxLayout;
    middle->addWidget(paCompositionHeader);
    middle->addWidget(otComposition);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(paMineralsHeader);
    right->addWidget(otMinerals);
    right->addWidget(paVitaminsHeader);
    right->addWidget(otVitamins);
    right->addStretch();
    Columns->addLayout(middle, 3);
    Columns->addLayout(right, 3);
}

// ---- captions -------------------------------------------------------------------------------

void TFeedAnalysisPage::Oversett()
{
    imgEdFeedCancel->setToolTip(T("CancelTxt"));
    imgEdFeedCancel->setAccessibleName(T("CancelTxt"));
    btnEdFeedPrint->setToolTip(T("PrintTxt"));
    btnEdFeedPrint->setAccessibleName(T("PrintTxt"));
    btnEdFeedPrint->setText(T("PrintTxt"));
    btnEdFeedEmail->setToolTip(T("EmailTxt") + QStringLiteral(" ") + TLower("NutrientConcentrationTxt"));
    btnEdFeedEmail->setAccessibleName(T("EmailTxt"));
    btnEdFeedEmail->setText(T("EmailTxt"));
    btntsFeedHelp->setToolTip(T("HelpTxt"));
    btntsFeedHelp->setAccessibleName(T("HelpTxt"));
    btnFeedColorsHelp->setToolTip(T("NutrientColorsHelpTxt"));
    btnFeedColorsHelp->setAccessibleName(T("NutrientColorsHelpTxt"));
    paFeedPropertiesHeader->setText(T("FeedPropertiesTxt"));
    lblShowDM->setText(T("NutrientConcentrationTxt"));
    RegnOM = false;
    rbPerKgFeed->setText(T("PerKgFeedTxt"));
    rbPerKgDM->setText(T("PerKgDMTxt"));
    RegnOM = true;
    lblNewEditFeedName->setText(T("EditNameTxt"));
    lblNewEditFeedDMpct->setText(QStringLiteral("% ") + T("DryMatterTxt"));
    lblNewEditFeed_FeedType->setText(T("FeedTypeTxt"));
    paCompositionHeader->setText(T("CompositionTxt"));
    paMineralsHeader->setText(T("MineralsTxt"));
    paVitaminsHeader->setText(T("VitaminsTxt"));
    otComposition->setAccessibleName(T("CompositionTxt"));
    otMinerals->setAccessibleName(T("MineralsTxt"));
    otVitamins->setAccessibleName(T("VitaminsTxt"));
    paFeedRecommendationsHeader->setText(T("RecommendedUseTxt"));
    meFeedRecommendations->setAccessibleName(T("RecommendedUseTxt"));
    paNutrientRatiosHeader->setText(T("NutrientRatioTxt"));
    meNutrientRatios->setAccessibleName(T("NutrientRatioTxt"));
    paInternetLinksHeader->setText(T("ReadMoreTxt"));
    lblDCAB->setText(T("DCABInFeedTxt"));
    lblDCAB->setToolTip(T("DblClickToShowTxt"));
    lblDCAB0->setText(T("DCABInFeedTxt"));
    lblDCAB0->setAccessibleName(T("DCABInFeedTxt"));
    imgBrand->setAccessibleName(T("ReadMoreTxt"));
    lblFeedPrice->setText(T("FeedPriceTxt") + QStringLiteral(", ") + UserCurrencySymbol() + QStringLiteral("/kg"));
    for (TNutrientTableModel* model : {FComposition, FMinerals, FVitamins})
        model->Refresh();
    if (FHost.Model().EdFeed())
        Fill();
}

void TFeedAnalysisPage::SetProgramFunctions()
{
    const TFeedListWindowModel& model = FHost.Model();
    const bool userList = FHost.List() && FHost.List()->IsUserFeedList;
    lblFeedPrice->setVisible(!userList);
    nfEditFeedPrice->setVisible(!userList);
    btnEdFeedEmail->setVisible(!(model.IsGuarantyList() || (model.EdFeed() && model.EdFeed()->FeedSource() == guaranty)));
}

void TFeedAnalysisPage::ShowCountryFlag(const QPixmap& Flag)
{
    imgFeedListEPCalculation->setPixmap(Flag);
}

// ---- the open feed --------------------------------------------------------------------------

void TFeedAnalysisPage::Fill()
{
    TFeedListWindowModel& model = FHost.Model();
    TFeed* feed = model.EdFeed();
    if (!feed)
        return;
    const bool guarantyList = model.IsGuarantyList();
    const bool guarantyFeed = feed->FeedSource() == guaranty;
    lblFeedAnalysis_FeedName->setText(feed->FeedName());
    lblFeedTypeName->setText(FeedTypeLine(*feed));
    lblEditFeedExplanation->setText(WithLineFeeds(FeedExplanationText(feed->FeedIcon(), feed->VarnholdID())));
    imgEditFeedIcon->setPixmap(dmImageLists().Image20(feed->FeedIcon()).pixmap(20, 20));
    const QString okHint = guarantyList || guarantyFeed ? T("DoneTxt") : T("AcceptAndSaveFeedTxt");
    imgEdFeedEditOK->setToolTip(okHint);
    imgEdFeedEditOK->setAccessibleName(okHint);
    imgEdFeedCancel->setVisible(!(guarantyList || guarantyFeed));
    btnEdFeedEmail->setVisible(!(guarantyList || guarantyFeed));

    // The basis goes back to per kg feed (the values with it).
    model.SetPerKgDM(false);
    ResetBasisRadio();

    const QLocale locale = ProgramNumberLocale();
    // The list's price of the feed; 0 for a new feed or one the list lacks.
    const int id = feed->VarnholdID();
    const TFeedList* list = FHost.List();
    model.EdFeedTempFeedPrice = id != 0 && list && list->HasFeedID(id) ? list->GetPrice(id) : 0.0;
    nfEditFeedPrice->setText(locale.toString(model.EdFeedTempFeedPrice, 'f', 2));
    edNewEditFeedName->setText(feed->FeedName());
    nfNewEditFeedDMpct->setText(locale.toString(feed->DryMatter(), 'f', 1));
    nfNewEditFeedDMpct->setEnabled(false);
    FillFeedTypeCombo(cbNewEditFeed_FeedType, feed);
    ShowBrandLogo();
    meFeedRecommendations->setPlainText(feed->UserText());
    meFeedRecommendations->setReadOnly(guarantyFeed);
    meNutrientRatios->setPlainText(model.NutrientRatioLines().join(QStringLiteral("\n")));
    paEditFeedChangeValues->setVisible(!guarantyList);
    edNewEditFeedName->setEnabled(!guarantyFeed);
    cbNewEditFeed_FeedType->setEnabled(!guarantyFeed);
    lblFeedURL0->setText(FeedWebLinkCaption(FeedWebLinkOf(*feed)));
    lblFeedURL0->setAccessibleName(lblFeedURL0->text());
    for (TNutrientTableModel* table : {FMinerals, FVitamins, FComposition})
        table->ReadOnly = guarantyList;
    RefreshTables();
    RefreshPropertyLabels();
    FHost.SetProgramFunctions();
}

void TFeedAnalysisPage::AskDryMatter()
{
    const TFeed* feed = FHost.Model().EdFeed();
    if (!feed || feed->DryMatter() > 0.0)
        return;
    rbPerKgDM->setChecked(true);
    nfNewEditFeedDMpct->setEnabled(true);
    nfNewEditFeedDMpct->setFocus();
    nfNewEditFeedDMpct->selectAll();
}

void TFeedAnalysisPage::RefreshTables()
{
    for (TNutrientTableModel* model : {FMinerals, FVitamins, FComposition})
        model->Refresh();
    for (TGridView* grid : {otMinerals, otVitamins, otComposition})
        FitGridHeight(grid, grid->model()->rowCount());
}

void TFeedAnalysisPage::RefreshPropertyLabels()
{
    const TFeedListWindowModel& model = FHost.Model();
    lblEditFeedDM->setText(model.DryMatterLabel());
    lblFeedEPUpdatedProperties->setText(WithLineFeeds(model.PropertiesLabel()));
    if (const TFeed* feed = model.EdFeed())
        lblFeedTypeName->setText(FeedTypeLine(*feed));
}

void TFeedAnalysisPage::ResetBasisRadio()
{
    RegnOM = false;
    rbPerKgFeed->setChecked(true);
    RegnOM = true;
}

void TFeedAnalysisPage::ShowBrandLogo()
{
    const TFeed* feed = FHost.Model().EdFeed();
    QPixmap picture;
    if (feed) {
        const QString file = BrandLogoFile(feed->BrandID());
        if (QFile::exists(file))
            picture.load(file);
    }
    if (picture.isNull()) {
        picture = QPixmap(120, 48);
        picture.fill(palette().color(QPalette::Window));
    }
    imgBrand->setIcon(QIcon(picture));
    imgBrand->setToolTip(T("DblClickToShowTxt") + QStringLiteral("\n") + (feed ? feed->FeedUrl() : QString()));
}

void TFeedAnalysisPage::ClearBrandLogo()
{
    QPixmap blank(120, 48);
    blank.fill(palette().color(QPalette::Window));
    imgBrand->setIcon(QIcon(blank));
}

double TFeedAnalysisPage::NutrientValue(const QString& Key) const
{
    return FHost.Model().ShownValue(Key);
}

TNutrientCellColours TFeedAnalysisPage::NutrientColours(const QString& Key) const
{
    return FHost.Model().CellColours(Key);
}

bool TFeedAnalysisPage::BeginNutrientEdit(const QString& Key)
{
    return FHost.Model().BeginEdit(Key);
}

void TFeedAnalysisPage::DoneNutrientEdit(const QString& Key, double Value)
{
    FHost.Model().DoneEdit(Key, Value);
    meNutrientRatios->setPlainText(FHost.Model().NutrientRatioLines().join(QStringLiteral("\n")));
}

QString TFeedAnalysisPage::NutrientStateText(const QString& Key) const
{
    const TFeed* feed = FHost.Model().EdFeed();
    if (!feed || feed->FeedSource() != ownersource)
        return T("AnalysedNutrientTxt");
    const TNutrient* nutrient = feed->GetNutrient(Key);
    if (nutrient && nutrient->NutrientSource() == nsAnalysed)
        return T("AnalysedNutrientTxt");
    if (nutrient && nutrient->NutrientSource() == nsTemplated)
        return T("TemplateFeedTxt");
    return T("UserDefinedTxt");
}

// ---- the inputs -----------------------------------------------------------------------------

void TFeedAnalysisPage::BasisClicked(bool PerKgDM)
{
    TFeedListWindowModel& model = FHost.Model();
    if (!model.EdFeed())
        return;
    model.SetPerKgDM(PerKgDM);
    RefreshTables();
    nfNewEditFeedDMpct->setEnabled(model.DryMatterEditable());
}

bool TFeedAnalysisPage::DryMatterEntered()
{
    TFeedListWindowModel& model = FHost.Model();
    if (!model.EdFeed())
        return false;
    bool ok = false;
    const double value = ReadNumber(nfNewEditFeedDMpct, &ok);
    if (!model.SetDryMatter(ok ? value : -1.0)) {
        nfNewEditFeedDMpct->setFocus();
        return false;
    }
    nfNewEditFeedDMpct->setEnabled(false);
    rbPerKgDM->setFocus();
    RefreshPropertyLabels();
    return true;
}

void TFeedAnalysisPage::NameEntered()
{
    if (TFeed* feed = FHost.Model().EdFeed()) {
        feed->SetFeedName(edNewEditFeedName->text());
        lblFeedAnalysis_FeedName->setText(edNewEditFeedName->text());
    }
}

void TFeedAnalysisPage::PriceEntered()
{
    FHost.Model().SetEditPrice(ReadNumber(nfEditFeedPrice));
    otComposition->setFocus();
}

TFeedListWindowModel::TFeedControls TFeedAnalysisPage::ReadControls() const
{
    TFeedListWindowModel::TFeedControls controls;
    controls.Name = edNewEditFeedName->text();
    controls.DryMatter = ReadNumber(nfNewEditFeedDMpct);
    controls.FeedTypeIndex = cbNewEditFeed_FeedType->currentIndex();
    controls.UserText = meFeedRecommendations->toPlainText();
    controls.UserTextReadOnly = meFeedRecommendations->isReadOnly();
    return controls;
}

void TFeedAnalysisPage::ControlsToFeed()
{
    if (!FHost.Model().EdFeed())
        return;
    CommitOpenEdits(this);
    ResetBasisRadio();
    FHost.Model().ControlsToFeed(ReadControls());
}

// ---- accepting and cancelling -------------------------------------------------------------

void TFeedAnalysisPage::imgEdFeedEditOKClick()
{
    TFeedListWindowModel& model = FHost.Model();
    if (model.EdFeed()) {
        CommitOpenEdits(this);
        model.SetEditPrice(ReadNumber(nfEditFeedPrice));
    }
    const TFeedListWindowModel::TFeedControls controls = ReadControls();
    switch (AcceptEdFeed(model, controls)) {
    case TAcceptOutcome::NoFeed:
        break;
    case TAcceptOutcome::Cancelled:
        btnEdFeedCancelClick();
        break;
    case TAcceptOutcome::Refused:
        // Nothing was copied into the feed: the page stays as it was.
        if (!(controls.DryMatter > 0.0 && controls.DryMatter <= 100.0) && nfNewEditFeedDMpct->isEnabled())
            nfNewEditFeedDMpct->setFocus();
        else
            edNewEditFeedName->setFocus();
        break;
    case TAcceptOutcome::Failed:
        // The feed stays open as the user left it, now per kg feed.
        ResetBasisRadio();
        nfNewEditFeedDMpct->setEnabled(model.DryMatterEditable());
        RefreshTables();
        RefreshPropertyLabels();
        break;
    case TAcceptOutcome::Done:
        ClearBrandLogo();
        FHost.ShowPage(IFeedListWindows::pgFeedList);
        FHost.SetPageVisibility();
        break;
    }
}

void TFeedAnalysisPage::btnEdFeedCancelClick()
{
    TFeedListWindowModel& model = FHost.Model();
    model.DropEdFeed();
    ClearBrandLogo();
    model.SetVisible(IFeedListWindows::pgFeed, false);
    model.ActivePage = IFeedListWindows::pgFeedList;
    FHost.ApplyVisibility();
}

// ---- print, mail and links -----------------------------------------------------------------

bool TFeedAnalysisPage::TakeControlsForOutput()
{
    TFeedListWindowModel& model = FHost.Model();
    if (!model.EdFeed())
        return false;
    CommitOpenEdits(this);
    model.ShortControlsToFeed(ReadControls());
    ResetBasisRadio();
    return true;
}

void TFeedAnalysisPage::PrintFeed()
{
    if (!TakeControlsForOutput())
        return;
    const TFeed* feed = FHost.Model().EdFeed();
    ShowHtmlWindow(ReportComplete_NutrientValuesAsHTML(*feed), feed->FeedName(), wtMedium, false);
}

void TFeedAnalysisPage::MailFeed()
{
    if (!TakeControlsForOutput())
        return;
    const TFeedListWindowModel::TFeedMail mail = FHost.Model().FeedAnalysisMail();
    try {
        QString error;
        if (!SaveFileAtomically(mail.FileName, mail.Html.toUtf8(), &error))
            throw std::runtime_error(error.toStdString());
        SendEmailViaChannel(MailPlaceholderAddress(), QString(), QString(), mail.Subject, mail.Html, EmailChannel(),
                            {mail.FileName});
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(T("ErrorSendingMailTxt") + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
    }
    if (QFile::exists(mail.FileName))
        QFile::remove(mail.FileName);
}

void TFeedAnalysisPage::RunLink(const TLinkAction& Action)
{
    switch (Action.Kind) {
    case TLinkAction::Nothing:
        break;
    case TLinkAction::OpenAddress:
        DesktopServices().OpenUrl(QUrl(Action.Address));
        break;
    case TLinkAction::HelpWindow:
        ShowHelpScreen(Action.Caption, Action.Address);
        break;
    case TLinkAction::Message:
        UserNotifier().ShowMessage(Action.Text);
        break;
    }
}

void TFeedAnalysisPage::BrandLogoClicked()
{
    if (const TFeed* feed = FHost.Model().EdFeed())
        RunLink(BrandLogoLinkAction(*feed, URLExists));
}

void TFeedAnalysisPage::FeedLinkClicked()
{
    if (const TFeed* feed = FHost.Model().EdFeed())
        RunLink(FeedWebPageLinkAction(*feed));
}

void TFeedAnalysisPage::DCABLinkClicked()
{
    RunLink(DCABLinkAction());
}
