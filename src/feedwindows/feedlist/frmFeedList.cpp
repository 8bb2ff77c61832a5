#include "frmFeedList.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feeds/uFeedReports.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "output/mail/EMailUI.h"
#include "output/mail/uDesktopServices.h"
#include "shell/startup/uWebURL.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace {


QLabel* HeaderLabel(QWidget* parent, const char* name, const QString& background, const QString& foreground)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(24);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; font-size: 10pt; "
                                        "font-weight: bold; padding: 2px; }")
                             .arg(background, foreground));
    return label;
}

QToolButton* ImageButton(QWidget* parent, const char* name, int image)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(dmImageLists().Image20(image));
    button->setAutoRaise(true);
    return button;
}

QLabel* NamedLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QTreeWidget* FeedTree(QWidget* parent, const char* name)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    return tree;
}

double ReadNumber(const QLineEdit* edit, bool* ok = nullptr)
{
    return ProgramNumberLocale().toDouble(edit->text().trimmed(), ok);
}

// The page's tab images.
constexpr int ReadyImage = 3;
} // namespace

// ---- creation -----------------------------------------------------------------------------

TfrmFeedListInfo::TfrmFeedListInfo(TFeedList* List, QWidget* Parent) : QWidget(Parent), FModel(List)
{
    setObjectName(QStringLiteral("frmFeedListInfo"));
    URLExists = [](const QString& url) { return WebURLExists(url); };
    FormCreate();
}

TfrmFeedListInfo::~TfrmFeedListInfo() = default;

QMdiSubWindow* TfrmFeedListInfo::SubWindow() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

void TfrmFeedListInfo::FormCreate()
{
    setMinimumSize(1015, 615);
    setMaximumWidth(1200);
    resize(1122, 620);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    pcForm = new QTabWidget(this);
    pcForm->setObjectName(QStringLiteral("pcForm"));
    pcForm->setIconSize(QSize(20, 20));
    pcForm->setStyleSheet(QStringLiteral("QTabBar::tab { height: 28px; }"));
    layout->addWidget(pcForm);

    static const char* const names[FeedListPageCount] = {"tsFeedList",   "tsCopyFeeds",    "tsFeed",
                                                         "tsNewFeed",    "tsFeedPrices",   "tsCompareFeeds",
                                                         "tsExportImport", "tsManageUserFeeds"};
    BuildSummaryPage();
    BuildFeedPage();
    Pages[IFeedListWindows::pgCopyFeeds] = BuildReadyPage(IFeedListWindows::pgCopyFeeds, 0);
    Pages[IFeedListWindows::pgNewFeed] = BuildReadyPage(IFeedListWindows::pgNewFeed, 1);
    Pages[IFeedListWindows::pgFeedPrices] = new QWidget(this);
    Pages[IFeedListWindows::pgCompareFeeds] = BuildReadyPage(IFeedListWindows::pgCompareFeeds, 2);
    Pages[IFeedListWindows::pgExportImport] = BuildReadyPage(IFeedListWindows::pgExportImport, 3);
    Pages[IFeedListWindows::pgManageUserFeeds] = BuildReadyPage(IFeedListWindows::pgManageUserFeeds, 4);
    tvSelectTemplateFeed = FeedTree(Pages[IFeedListWindows::pgNewFeed], "tvSelectTemplateFeed");
    Pages[IFeedListWindows::pgNewFeed]->layout()->addWidget(tvSelectTemplateFeed);
    BuildNewFeedPage();
    BuildCopyPage();
    connect(imgEdFeedEditOK, &QToolButton::clicked, this, [this] { imgEdFeedEditOKClick(); });
    connect(imgEdFeedCancel, &QToolButton::clicked, this, [this] { btnEdFeedCancelClick(); });
    for (int i = 0; i < FeedListPageCount; ++i) {
        Pages[i]->setObjectName(QString::fromLatin1(names[i]));
        pcForm->addTab(Pages[i], QString());
    }
    if (TFeedList* list = List()) {
        const TFeedListKindImages images = FeedListKindImages(*list);
        imgFeedListFlag->setPixmap(dmImageLists().Image40(images.Flag40).pixmap(40, 40));
        setWindowIcon(dmImageLists().Image20(images.Icon20));
        for (int i = 0; i < FeedListPageCount; ++i)
            pcForm->setTabIcon(i, dmImageLists().Image20(FeedListPageImage(TFeedListPage(i), *list)));
    }
    BuildPricesPage();
    BuildComparePage();
    BuildExportPage();
    BuildUserFeedsPage();
    FModel.FormCreate();
    Oversett();
    connect(pcForm, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index != FModel.ActivePage)
            pcFormChange(TFeedListPage(index));
    });
}

void TfrmFeedListInfo::BuildSummaryPage()
{
    auto* page = new QWidget(this);
    Pages[IFeedListWindows::pgFeedList] = page;
    auto* layout = new QVBoxLayout(page);

    auto* header = new QHBoxLayout;
    imgFeedListFlag = NamedLabel(page, "imgFeedListFlag");
    imgFeedListFlag->setFixedSize(44, 44);
    header->addWidget(imgFeedListFlag);
    auto* texts = new QVBoxLayout;
    lblFeedListName = NamedLabel(page, "lblFeedListName");
    QFont bold = lblFeedListName->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblFeedListName->setFont(bold);
    lblFeedListUpdate = NamedLabel(page, "lblFeedListUpdate");
    lblFeedListNumberOfFeeds = NamedLabel(page, "lblFeedListNumberOfFeeds");
    lblFeedlistInfo = NamedLabel(page, "lblFeedlistInfo");
    texts->addWidget(lblFeedListName);
    texts->addWidget(lblFeedListUpdate);
    texts->addWidget(lblFeedListNumberOfFeeds);
    header->addLayout(texts, 1);
    auto* right = new QHBoxLayout;
    right->addWidget(lblFeedlistInfo);
    imgEPCalculation = NamedLabel(page, "imgEPCalculation");
    right->addWidget(imgEPCalculation);
    btnFeedListHelp = ImageButton(page, "btnFeedListHelp", KImageHelp);
    btnFeedListHelp->setText(QStringLiteral("?"));
    connect(btnFeedListHelp, &QToolButton::clicked, this, [this] { ShowHelp(TFeedListHelp::FeedList); });
    right->addWidget(btnFeedListHelp);
    header->addLayout(right);
    layout->addLayout(header);

    auto* grid = new QGridLayout;
    paRoughageHeader = HeaderLabel(page, "paRoughageHeader", QStringLiteral("green"), QStringLiteral("white"));
    paConcentrateHeader = HeaderLabel(page, "paConcentrateHeader", QStringLiteral("yellow"), QStringLiteral("black"));
    paVitMinHeader = HeaderLabel(page, "paVitMinHeader", QStringLiteral("blue"), QStringLiteral("white"));
    tvRoughages = FeedTree(page, "tvRoughages");
    tvConcentrates = FeedTree(page, "tvConcentrates");
    tvVitMin = FeedTree(page, "tvVitMin");
    const QList<QPair<QLabel*, QTreeWidget*>> columns = {
        {paRoughageHeader, tvRoughages}, {paConcentrateHeader, tvConcentrates}, {paVitMinHeader, tvVitMin}};
    for (int c = 0; c < columns.size(); ++c) {
        grid->addWidget(columns[c].first, 0, c);
        grid->addWidget(columns[c].second, 1, c);
        grid->setColumnStretch(c, 1);
        QTreeWidget* tree = columns[c].second;
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OpenFeedOfItem(item); });
        // Return on an item does what a double-click does.
        connect(tree, &QTreeWidget::itemActivated, this, [this, tree](QTreeWidgetItem* item) {
            if (!tree->property("mouseActivation").toBool())
                OpenFeedOfItem(item);
        });
    }
    layout->addLayout(grid, 1);
}

void TfrmFeedListInfo::BuildFeedPage()
{
    auto* page = new QWidget(this);
    Pages[IFeedListWindows::pgFeed] = page;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* columns = new QHBoxLayout(body);

    // Left: identity, properties and inputs.
    auto* left = new QVBoxLayout;
    lblFeedAnalysis_FeedName = NamedLabel(body, "lblFeedAnalysis_FeedName");
    QFont bold = lblFeedAnalysis_FeedName->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblFeedAnalysis_FeedName->setFont(bold);
    left->addWidget(lblFeedAnalysis_FeedName);
    auto* titleRow = new QHBoxLayout;
    imgEdFeedEditOK = ImageButton(body, "imgEdFeedEditOK", 3);
    imgEdFeedEditOK->setText(QStringLiteral("OK"));
    imgEdFeedCancel = ImageButton(body, "imgEdFeedCancel", 2);
    imgEdFeedCancel->setText(QStringLiteral("X"));
    btnEdFeedPrint = ImageButton(body, "btnEdFeedPrint", 14);
    btnEdFeedEmail = ImageButton(body, "btnEdFeedEmail", 16);
    btntsFeedHelp = ImageButton(body, "btntsFeedHelp", KImageHelp);
    btntsFeedHelp->setText(QStringLiteral("?"));
    btnFeedColorsHelp = ImageButton(body, "btnFeedColorsHelp", KImageHelp);
    btnFeedColorsHelp->setText(QStringLiteral("?"));
    for (QToolButton* b : {imgEdFeedEditOK, imgEdFeedCancel, btnEdFeedPrint, btnEdFeedEmail, btntsFeedHelp, btnFeedColorsHelp}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        if (b == btntsFeedHelp)
            titleRow->addStretch();
        titleRow->addWidget(b);
    }
    connect(btnEdFeedPrint, &QToolButton::clicked, this, [this] { PrintFeed(); });
    connect(btnEdFeedEmail, &QToolButton::clicked, this, [this] { MailFeed(); });
    connect(btntsFeedHelp, &QToolButton::clicked, this, [this] { ShowHelp(TFeedListHelp::FeedPage); });
    connect(btnFeedColorsHelp, &QToolButton::clicked, this, [this] { ShowHelp(TFeedListHelp::FeedColors); });
    left->addLayout(titleRow);
    lblFeedTypeName = NamedLabel(body, "lblFeedTypeName");
    left->addWidget(lblFeedTypeName);

    paFeedPropertiesHeader = HeaderLabel(body, "paFeedPropertiesHeader", QStringLiteral("black"), QStringLiteral("white"));
    left->addWidget(paFeedPropertiesHeader);
    auto* propRow = new QHBoxLayout;
    lblFeedEPUpdatedProperties = NamedLabel(body, "lblFeedEPUpdatedProperties");
    propRow->addWidget(lblFeedEPUpdatedProperties, 1);
    imgFeedListEPCalculation = NamedLabel(body, "imgFeedListEPCalculation");
    propRow->addWidget(imgFeedListEPCalculation);
    left->addLayout(propRow);
    auto* kindRow = new QHBoxLayout;
    imgEditFeedIcon = NamedLabel(body, "imgEditFeedIcon");
    kindRow->addWidget(imgEditFeedIcon);
    lblEditFeedExplanation = NamedLabel(body, "lblEditFeedExplanation");
    kindRow->addWidget(lblEditFeedExplanation, 1);
    left->addLayout(kindRow);
    lblEditFeedDM = NamedLabel(body, "lblEditFeedDM");
    left->addWidget(lblEditFeedDM);
    for (QLabel* label : {lblFeedEPUpdatedProperties, lblEditFeedExplanation, lblEditFeedDM, lblFeedTypeName})
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    rgShowDM = new QWidget(body);
    rgShowDM->setObjectName(QStringLiteral("rgShowDM"));
    auto* dmLayout = new QHBoxLayout(rgShowDM);
    dmLayout->setContentsMargins(0, 0, 0, 0);
    lblShowDM = NamedLabel(rgShowDM, "lblShowDM");
    rbPerKgFeed = new QRadioButton(rgShowDM);
    rbPerKgFeed->setObjectName(QStringLiteral("rbPerKgFeed"));
    rbPerKgDM = new QRadioButton(rgShowDM);
    rbPerKgDM->setObjectName(QStringLiteral("rbPerKgDM"));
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
    left->addWidget(rgShowDM);

    paEditFeedChangeValues = new QWidget(body);
    paEditFeedChangeValues->setObjectName(QStringLiteral("paEditFeedChangeValues"));
    auto* form = new QGridLayout(paEditFeedChangeValues);
    form->setContentsMargins(0, 0, 0, 0);
    lblNewEditFeedName = NamedLabel(paEditFeedChangeValues, "lblNewEditFeedName");
    edNewEditFeedName = new QLineEdit(paEditFeedChangeValues);
    edNewEditFeedName->setObjectName(QStringLiteral("edNewEditFeedName"));
    edNewEditFeedName->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\"$%&*+,./:;<>?\\\\]*")), edNewEditFeedName));
    lblNewEditFeedDMpct = NamedLabel(paEditFeedChangeValues, "lblNewEditFeedDMpct");
    nfNewEditFeedDMpct = new QLineEdit(paEditFeedChangeValues);
    nfNewEditFeedDMpct->setObjectName(QStringLiteral("nfNewEditFeedDMpct"));
    auto* dmValidator = new QDoubleValidator(0.0, 999.99, 2, nfNewEditFeedDMpct);
    dmValidator->setNotation(QDoubleValidator::StandardNotation);
    dmValidator->setLocale(ProgramNumberLocale());
    nfNewEditFeedDMpct->setValidator(dmValidator);
    lblFeedPrice = NamedLabel(paEditFeedChangeValues, "lblFeedPrice");
    nfEditFeedPrice = new QLineEdit(paEditFeedChangeValues);
    nfEditFeedPrice->setObjectName(QStringLiteral("nfEditFeedPrice"));
    auto* priceValidator = new QDoubleValidator(0.0, 9999999.0, 2, nfEditFeedPrice);
    priceValidator->setNotation(QDoubleValidator::StandardNotation);
    priceValidator->setLocale(ProgramNumberLocale());
    nfEditFeedPrice->setValidator(priceValidator);
    lblNewEditFeed_FeedType = NamedLabel(paEditFeedChangeValues, "lblNewEditFeed_FeedType");
    cbNewEditFeed_FeedType = new QComboBox(paEditFeedChangeValues);
    cbNewEditFeed_FeedType->setObjectName(QStringLiteral("cbNewEditFeed_FeedType"));
    const QList<QPair<QLabel*, QWidget*>> rows = {{lblNewEditFeedName, edNewEditFeedName},
                                                  {lblNewEditFeedDMpct, nfNewEditFeedDMpct},
                                                  {lblFeedPrice, nfEditFeedPrice},
                                                  {lblNewEditFeed_FeedType, cbNewEditFeed_FeedType}};
    for (int r = 0; r < rows.size(); ++r) {
        rows[r].first->setBuddy(rows[r].second);
        form->addWidget(rows[r].first, r, 0);
        form->addWidget(rows[r].second, r, 1);
    }
    connect(edNewEditFeedName, &QLineEdit::editingFinished, this, [this] { NameEntered(); });
    connect(nfNewEditFeedDMpct, &QLineEdit::returnPressed, this, [this] { DryMatterEntered(); });
    connect(nfEditFeedPrice, &QLineEdit::returnPressed, this, [this] { PriceEntered(); });
    connect(cbNewEditFeed_FeedType, &QComboBox::activated, this, [this](int index) {
        if (TFeed* feed = FModel.EdFeed(); feed && index >= 0 && index < FeedTypeCount) {
            feed->SetFeedType(TFeedType(index));
            RefreshPropertyLabels();
        }
    });
    left->addWidget(paEditFeedChangeValues);

    paFeedRecommendationsHeader =
        HeaderLabel(body, "paFeedRecommendationsHeader", QStringLiteral("black"), QStringLiteral("white"));
    left->addWidget(paFeedRecommendationsHeader);
    meFeedRecommendations = new QPlainTextEdit(body);
    meFeedRecommendations->setObjectName(QStringLiteral("meFeedRecommendations"));
    meFeedRecommendations->setTabChangesFocus(true);
    meFeedRecommendations->setMinimumHeight(70);
    left->addWidget(meFeedRecommendations, 1);
    paNutrientRatiosHeader = HeaderLabel(body, "paNutrientRatiosHeader", QStringLiteral("black"), QStringLiteral("white"));
    left->addWidget(paNutrientRatiosHeader);
    meNutrientRatios = new QPlainTextEdit(body);
    meNutrientRatios->setObjectName(QStringLiteral("meNutrientRatios"));
    meNutrientRatios->setReadOnly(true);
    meNutrientRatios->setTabChangesFocus(true);
    meNutrientRatios->setMinimumHeight(110);
    left->addWidget(meNutrientRatios, 1);
    paInternetLinksHeader = HeaderLabel(body, "paInternetLinksHeader", QStringLiteral("black"), QStringLiteral("white"));
    left->addWidget(paInternetLinksHeader);
    auto* links = new QHBoxLayout;
    lblDCAB = NamedLabel(body, "lblDCAB");
    lblDCAB0 = ImageButton(body, "lblDCAB0", -1);
    lblFeedURL0 = ImageButton(body, "lblFeedURL0", -1);
    imgBrand = new QToolButton(body);
    imgBrand->setObjectName(QStringLiteral("imgBrand"));
    imgBrand->setIconSize(QSize(120, 48));
    imgBrand->setAutoRaise(true);
    connect(lblDCAB0, &QToolButton::clicked, this, [this] { DCABLinkClicked(); });
    connect(lblFeedURL0, &QToolButton::clicked, this, [this] { FeedLinkClicked(); });
    connect(imgBrand, &QToolButton::clicked, this, [this] { BrandLogoClicked(); });
    auto* linkTexts = new QVBoxLayout;
    linkTexts->addWidget(lblDCAB);
    linkTexts->addWidget(lblDCAB0);
    linkTexts->addWidget(lblFeedURL0);
    links->addLayout(linkTexts, 1);
    links->addWidget(imgBrand);
    left->addLayout(links);
    columns->addLayout(left, 4);

    // Right: the three nutrient tables.
    const auto table = [this, body](TNutrientTableModel*& model, TNutrientTableView*& view, const char* name,
                                    TNutrientTable which) {
        model = new TNutrientTableModel(*this, this);
        model->SetKeys(NutrientTableKeys(which));
        view = new TNutrientTableView(body);
        view->setObjectName(QString::fromLatin1(name));
        view->SetNutrientModel(model);
    };
    table(FComposition, otComposition, "otComposition", ntComposition);
    table(FMinerals, otMinerals, "otMinerals", ntMinerals);
    table(FVitamins, otVitamins, "otVitamins", ntVitamins);
    paCompositionHeader = HeaderLabel(body, "paCompositionHeader", QStringLiteral("black"), QStringLiteral("white"));
    paMineralsHeader = HeaderLabel(body, "paMineralsHeader", QStringLiteral("black"), QStringLiteral("white"));
    paVitaminsHeader = HeaderLabel(body, "paVitaminsHeader", QStringLiteral("black"), QStringLiteral("white"));
    auto* middle = new QVBoxLayout;
    middle->addWidget(paCompositionHeader);
    middle->addWidget(otComposition);
    middle->addStretch();
    auto* rightCol = new QVBoxLayout;
    rightCol->addWidget(paMineralsHeader);
    rightCol->addWidget(otMinerals);
    rightCol->addWidget(paVitaminsHeader);
    rightCol->addWidget(otVitamins);
    rightCol->addStretch();
    columns->addLayout(middle, 3);
    columns->addLayout(rightCol, 3);

    setTabOrder(edNewEditFeedName, nfNewEditFeedDMpct);
    setTabOrder(nfNewEditFeedDMpct, nfEditFeedPrice);
    setTabOrder(nfEditFeedPrice, cbNewEditFeed_FeedType);
    setTabOrder(cbNewEditFeed_FeedType, otComposition);
    setTabOrder(otComposition, otMinerals);
    setTabOrder(otMinerals, otVitamins);
    setTabOrder(otVitamins, meFeedRecommendations);
}

QWidget* TfrmFeedListInfo::BuildReadyPage(TFeedListPage Page, int ReadyIndex)
{
    static const char* const names[5] = {"imgReadyCopyFeeds", "imgReadyNewFeed", "imgReadyComparefeeds",
                                         "imgReadyExportImport", "ImgOwnfeeds"};
    (void)Page;
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    row->addStretch();
    QToolButton* ready = ImageButton(page, names[ReadyIndex], ReadyImage);
    ready->setText(QStringLiteral("OK"));
    ready->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(ready, &QToolButton::clicked, this, [this] { pcFormChange(IFeedListWindows::pgFeedList); });
    row->addWidget(ready);
    layout->addLayout(row);
    ReadyImages[ReadyIndex] = ready;
    return page;
}

// ---- captions -----------------------------------------------------------------------------

void TfrmFeedListInfo::SetTabCaptions()
{
    for (int i = 0; i < FeedListPageCount; ++i)
        pcForm->setTabText(i, FeedListPageCaption(TFeedListPage(i)));
}

void TfrmFeedListInfo::Oversett()
{
    SetTabCaptions();
    paRoughageHeader->setText(T("RoughageTxt"));
    paConcentrateHeader->setText(T("ConcentrateTxt"));
    paVitMinHeader->setText(T("FeedSupplementTxt"));
    tvRoughages->setAccessibleName(T("RoughageTxt"));
    tvConcentrates->setAccessibleName(T("ConcentrateTxt"));
    tvVitMin->setAccessibleName(T("FeedSupplementTxt"));
    for (QTreeWidget* tree : {tvRoughages, tvConcentrates, tvVitMin})
        tree->setToolTip(T("DblClickToSelectFeedTxt"));
    btnFeedListHelp->setToolTip(T("HelpTxt"));
    btnFeedListHelp->setAccessibleName(T("HelpTxt"));
    for (QToolButton* ready : ReadyImages) {
        ready->setToolTip(T("ClickWhenReadyTxt"));
        ready->setAccessibleName(T("ClickWhenReadyTxt"));
    }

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
    lblFeedPrice->setText(T("FeedPriceTxt") + QStringLiteral(", ") +
                          CurrencySymbol(GLanguageOrganizer() ? GLanguageOrganizer()->ActiveCountry() : 44, UserAccount().Country) + QStringLiteral("/kg"));
    for (TNutrientTableModel* model : {FComposition, FMinerals, FVitamins})
        model->Refresh();
    InitTsManageUserfeeds();
    SetProgramFunctions();
    ShowFeedListSummary();
    if (FModel.EdFeed())
        FillFeedPage();
}

void TfrmFeedListInfo::InternationalizeNameOfFeedNodes()
{
    for (QTreeWidget* tree : {tvRoughages, tvConcentrates, tvVitMin, tvSelectTemplateFeed}) {
        QList<QTreeWidgetItem*> pending;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            pending << tree->topLevelItem(i);
        while (!pending.isEmpty()) {
            QTreeWidgetItem* item = pending.takeFirst();
            for (int i = 0; i < item->childCount(); ++i)
                pending << item->child(i);
            if (NodeKind(item) != ftnBrand)
                continue;
            const int brandID = NodeID(item);
            if (GBrands().GetBrandName(brandID).contains(QStringLiteral("GENERIC")))
                item->setText(0, GBrands().GetNationalGenericName(brandID));
        }
    }
}

void TfrmFeedListInfo::ShowFeedListSummary()
{
    const TFeedList* list = List();
    if (!list)
        return;
    lblFeedListName->setText(list->FeedListName);
    lblFeedListUpdate->setText(T("UpdatedTxt") + QStringLiteral(": ") +
                               list->LastUpdated().date().toString(GFormatSettings().ShortDateFormat));
    lblFeedListNumberOfFeeds->setText(T("NumberOfFeedsInListTxt") + QString::number(list->Count()));
    lblFeedlistInfo->setText(list->InfoStreng());
}

// ---- pages --------------------------------------------------------------------------------

void TfrmFeedListInfo::FormShow()
{
    FModel.FormShow(ServerOnline());
    const QImage flag = CountryFlagImage(UserRequirementCountry(), imgEPFlag20);
    imgEPCalculation->setPixmap(QPixmap::fromImage(flag));
    imgFeedListEPCalculation->setPixmap(QPixmap::fromImage(flag));
    pcFormChange(IFeedListWindows::pgFeedList);
}

TFeedListPage TfrmFeedListInfo::ActivePage() const
{
    return TFeedListPage(pcForm->currentIndex());
}

void TfrmFeedListInfo::ApplyVisibility()
{
    const QSignalBlocker block(pcForm);
    for (int i = 0; i < FeedListPageCount; ++i)
        pcForm->setTabVisible(i, FModel.Visible[i]);
    pcForm->setCurrentIndex(FModel.ActivePage);
}

void TfrmFeedListInfo::SetPageVisibility()
{
    FModel.SetPageVisibility(ServerOnline());
    ApplyVisibility();
}

void TfrmFeedListInfo::SetProgramFunctions()
{
    // The page visibility follows at once: offline no page may come back.
    FModel.SetProgramFunctions();
    FModel.SetPageVisibility(ServerOnline());
    const bool userList = List() && List()->IsUserFeedList;
    lblFeedPrice->setVisible(!userList);
    nfEditFeedPrice->setVisible(!userList);
    btnEdFeedEmail->setVisible(!(FModel.IsGuarantyList() ||
                                 (FModel.EdFeed() && FModel.EdFeed()->FeedSource() == guaranty)));
    ApplyVisibility();
}

void TfrmFeedListInfo::ApplyQuickListOptions(const IFeedListWindows::TQuickListWindowOptions& Options)
{
    FModel.ApplyQuickListOptions(Options);
    ApplyVisibility();
}

void TfrmFeedListInfo::pcFormChange(TFeedListPage Page)
{
    const TPageDispatch dispatch = FModel.Dispatch(Page, ServerOnline());
    ApplyVisibility();
    if (!dispatch.Fill)
        return;
    switch (dispatch.Page) {
    case IFeedListWindows::pgFeedList:
        FillSummaryPage();
        break;
    case IFeedListWindows::pgFeed:
        FillFeedPage();
        break;
    case IFeedListWindows::pgCopyFeeds:
        FillCopyFeeds();
        break;
    case IFeedListWindows::pgNewFeed:
        PrepareNewFeed();
        break;
    case IFeedListWindows::pgFeedPrices:
        FillFeedPrices();
        break;
    case IFeedListWindows::pgCompareFeeds:
        FillCompareFeeds();
        break;
    case IFeedListWindows::pgManageUserFeeds:
        InitTsManageUserfeeds();
        break;
    case IFeedListWindows::pgExportImport:
        break;
    }
    SetPageVisibility();
}

void TfrmFeedListInfo::FillSummaryPage()
{
    const TFeedList* list = List();
    FillFeedTree(list, tvRoughages, RoughageFeedClass);
    FillFeedTree(list, tvConcentrates, ConcentrateFeedClass);
    FillFeedTree(list, tvVitMin, VitMinFeedClass);
    ShowFeedListSummary();
}

void TfrmFeedListInfo::OpenFeedOfItem(QTreeWidgetItem* Item)
{
    if (!Item || NodeKind(Item) != ftnFeed)
        return;
    if (!FModel.OpenFeed(NodeID(Item))) {
        // The user kept the open feed: back to it.
        if (FModel.EdFeed() && FModel.EdFeedChanged())
            pcFormChange(IFeedListWindows::pgFeed);
        return;
    }
    pcFormChange(IFeedListWindows::pgFeed);
}

// ---- the feed page ------------------------------------------------------------------------

void TfrmFeedListInfo::FillFeedPage()
{
    TFeed* feed = FModel.EdFeed();
    if (!feed)
        return;
    const bool guarantyList = FModel.IsGuarantyList();
    const bool guarantyFeed = feed->FeedSource() == guaranty;
    lblFeedAnalysis_FeedName->setText(feed->FeedName());
    lblFeedTypeName->setText(T("FeedTypeTxt") + QStringLiteral(": ") +
                             (GFeedTypeNameOrganizer() ? GFeedTypeNameOrganizer()->GetDisplayName(feed->FeedType())
                                                       : FeedTypeGlobalName(feed->FeedType())));
    lblEditFeedExplanation->setText(
        FeedExplanationText(feed->FeedIcon(), feed->VarnholdID()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    imgEditFeedIcon->setPixmap(dmImageLists().Image20(feed->FeedIcon()).pixmap(20, 20));
    const QString okHint = guarantyList || guarantyFeed ? T("DoneTxt") : T("AcceptAndSaveFeedTxt");
    imgEdFeedEditOK->setToolTip(okHint);
    imgEdFeedEditOK->setAccessibleName(okHint);
    imgEdFeedCancel->setVisible(!(guarantyList || guarantyFeed));
    btnEdFeedEmail->setVisible(!(guarantyList || guarantyFeed));

    // The basis goes back to per kg feed (the values with it).
    FModel.SetPerKgDM(false);
    RegnOM = false;
    rbPerKgFeed->setChecked(true);
    RegnOM = true;

    const QLocale locale = ProgramNumberLocale();
    // The list's price of the feed; 0 for a new feed or one the list lacks.
    const int id = feed->VarnholdID();
    FModel.EdFeedTempFeedPrice = id != 0 && List() && List()->HasFeedID(id) ? List()->GetPrice(id) : 0.0;
    nfEditFeedPrice->setText(locale.toString(FModel.EdFeedTempFeedPrice, 'f', 2));
    edNewEditFeedName->setText(feed->FeedName());
    nfNewEditFeedDMpct->setText(locale.toString(feed->DryMatter(), 'f', 1));
    nfNewEditFeedDMpct->setEnabled(false);
    FillFeedTypeCombo(cbNewEditFeed_FeedType, feed);
    ShowBrandLogo();
    meFeedRecommendations->setPlainText(feed->UserText());
    meFeedRecommendations->setReadOnly(guarantyFeed);
    meNutrientRatios->setPlainText(FModel.NutrientRatioLines().join(QStringLiteral("\n")));
    paEditFeedChangeValues->setVisible(!guarantyList);
    edNewEditFeedName->setEnabled(!guarantyFeed);
    cbNewEditFeed_FeedType->setEnabled(!guarantyFeed);
    // The feed's web page link: generic feeds and the user's own feeds without a page of
    // their own lead to the national pages about them.
    if (GBrands().GetBrandName(feed->BrandID()).contains(QStringLiteral("GENERIC")))
        lblFeedURL0->setText(T("GenericFeedTxt"));
    else if (feed->FeedSource() == ownersource && feed->FeedUrl().trimmed().isEmpty())
        lblFeedURL0->setText(T("MyFeedsTxt"));
    else
        lblFeedURL0->setText(T("ReadMoreTxt"));
    lblFeedURL0->setAccessibleName(lblFeedURL0->text());
    for (TNutrientTableModel* model : {FMinerals, FVitamins, FComposition})
        model->ReadOnly = guarantyList;
    RefreshTables();
    RefreshPropertyLabels();
    SetProgramFunctions();
}

void TfrmFeedListInfo::RefreshTables()
{
    for (TNutrientTableModel* model : {FMinerals, FVitamins, FComposition})
        model->Refresh();
    for (TNutrientTableView* view : {otMinerals, otVitamins, otComposition})
        view->FitHeight();
}

void TfrmFeedListInfo::RefreshPropertyLabels()
{
    lblEditFeedDM->setText(FModel.DryMatterLabel());
    lblFeedEPUpdatedProperties->setText(FModel.PropertiesLabel().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (TFeed* feed = FModel.EdFeed())
        lblFeedTypeName->setText(T("FeedTypeTxt") + QStringLiteral(": ") +
                                 (GFeedTypeNameOrganizer() ? GFeedTypeNameOrganizer()->GetDisplayName(feed->FeedType())
                                                           : FeedTypeGlobalName(feed->FeedType())));
}

void TfrmFeedListInfo::ShowBrandLogo()
{
    TFeed* feed = FModel.EdFeed();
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

double TfrmFeedListInfo::NutrientValue(const QString& Key) const
{
    return FModel.ShownValue(Key);
}

TNutrientCellColours TfrmFeedListInfo::NutrientColours(const QString& Key) const
{
    return FModel.CellColours(Key);
}

bool TfrmFeedListInfo::BeginNutrientEdit(const QString& Key)
{
    return FModel.BeginEdit(Key);
}

void TfrmFeedListInfo::DoneNutrientEdit(const QString& Key, double Value)
{
    FModel.DoneEdit(Key, Value);
    meNutrientRatios->setPlainText(FModel.NutrientRatioLines().join(QStringLiteral("\n")));
}

QString TfrmFeedListInfo::NutrientStateText(const QString& Key) const
{
    const TFeed* feed = FModel.EdFeed();
    if (!feed || feed->FeedSource() != ownersource)
        return T("AnalysedNutrientTxt");
    const TNutrient* nutrient = feed->GetNutrient(Key);
    if (nutrient && nutrient->NutrientSource() == nsAnalysed)
        return T("AnalysedNutrientTxt");
    if (nutrient && nutrient->NutrientSource() == nsTemplated)
        return T("TemplateFeedTxt");
    return T("UserDefinedTxt");
}

void TfrmFeedListInfo::BasisClicked(bool PerKgDM)
{
    if (!FModel.EdFeed())
        return;
    FModel.SetPerKgDM(PerKgDM);
    RefreshTables();
    nfNewEditFeedDMpct->setEnabled(FModel.DryMatterEditable());
}

bool TfrmFeedListInfo::DryMatterEntered()
{
    if (!FModel.EdFeed())
        return false;
    bool ok = false;
    const double value = ReadNumber(nfNewEditFeedDMpct, &ok);
    if (!FModel.SetDryMatter(ok ? value : -1.0)) {
        nfNewEditFeedDMpct->setFocus();
        return false;
    }
    nfNewEditFeedDMpct->setEnabled(false);
    rbPerKgDM->setFocus();
    RefreshPropertyLabels();
    return true;
}

void TfrmFeedListInfo::NameEntered()
{
    if (TFeed* feed = FModel.EdFeed()) {
        feed->SetFeedName(edNewEditFeedName->text());
        lblFeedAnalysis_FeedName->setText(edNewEditFeedName->text());
    }
}

void TfrmFeedListInfo::PriceEntered()
{
    FModel.SetEditPrice(ReadNumber(nfEditFeedPrice));
    otComposition->setFocus();
}

TFeedListWindowModel::TFeedControls TfrmFeedListInfo::ReadControls() const
{
    TFeedListWindowModel::TFeedControls controls;
    controls.Name = edNewEditFeedName->text();
    controls.DryMatter = ReadNumber(nfNewEditFeedDMpct);
    controls.FeedTypeIndex = cbNewEditFeed_FeedType->currentIndex();
    controls.UserText = meFeedRecommendations->toPlainText();
    controls.UserTextReadOnly = meFeedRecommendations->isReadOnly();
    return controls;
}

void TfrmFeedListInfo::ControlsToFeed()
{
    if (!FModel.EdFeed())
        return;
    for (TNutrientTableView* view : {otComposition, otMinerals, otVitamins})
        view->EndEdit();
    RegnOM = false;
    rbPerKgFeed->setChecked(true);
    RegnOM = true;
    FModel.ControlsToFeed(ReadControls());
}

void TfrmFeedListInfo::LetGoOfList()
{
    FModel.LetGoOfList();
}

// ---- print, mail, help and links -----------------------------------------------------------

void TfrmFeedListInfo::ShowHelp(TFeedListHelp Button)
{
    if (QMdiSubWindow* sub = SubWindow())
        sub->showNormal();
    const TFeed* feed = FModel.EdFeed();
    const THelpTarget target = FeedListHelpTarget(Button, feed ? feed->FeedSource() : guaranty);
    ShowHelpScreen(target.Caption, target.URL);
}

void TfrmFeedListInfo::PrintFeed()
{
    if (!FModel.EdFeed())
        return;
    for (TNutrientTableView* view : {otComposition, otMinerals, otVitamins})
        view->EndEdit();
    FModel.ShortControlsToFeed(ReadControls());
    RegnOM = false;
    rbPerKgFeed->setChecked(true);
    RegnOM = true;
    const TFeed* feed = FModel.EdFeed();
    ShowHtmlWindow(ReportComplete_NutrientValuesAsHTML(*feed), feed->FeedName(), wtMedium, false);
}

void TfrmFeedListInfo::MailFeed()
{
    if (!FModel.EdFeed())
        return;
    for (TNutrientTableView* view : {otComposition, otMinerals, otVitamins})
        view->EndEdit();
    FModel.ShortControlsToFeed(ReadControls());
    RegnOM = false;
    rbPerKgFeed->setChecked(true);
    RegnOM = true;
    const TFeedListWindowModel::TFeedMail mail = FModel.FeedAnalysisMail();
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

void TfrmFeedListInfo::RunLink(const TLinkAction& Action)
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

void TfrmFeedListInfo::BrandLogoClicked()
{
    if (const TFeed* feed = FModel.EdFeed())
        RunLink(BrandLogoLinkAction(*feed, URLExists));
}

void TfrmFeedListInfo::FeedLinkClicked()
{
    if (const TFeed* feed = FModel.EdFeed())
        RunLink(FeedWebPageLinkAction(*feed, lblFeedURL0->text()));
}

void TfrmFeedListInfo::DCABLinkClicked()
{
    RunLink(DCABLinkAction());
}

// ---- close --------------------------------------------------------------------------------

void TfrmFeedListInfo::closeEvent(QCloseEvent* Event)
{
    if (FClosing) {
        Event->accept();
        return;
    }
    try {
        const TFeedListWindowModel::TCloseVerdict verdict = FModel.CloseQuery();
        if (!verdict.CanClose) {
            Event->ignore();
            if (verdict.BackToFeedPage)
                pcFormChange(IFeedListWindows::pgFeed);
            return;
        }
    } catch (const std::exception& e) {
        // Nothing may escape into the event loop: say so, and close.
        UserNotifier().ShowMessage(QStringLiteral("Error closing feedlist\r\nCheck that feeds you worked on are correct"
                                                  "\r\n\r\n") +
                                   QString::fromUtf8(e.what()));
        FModel.LetGoOfList();
    }
    FClosing = true;
    emit Closing();
    Event->accept();
}

// ---- the inner window -----------------------------------------------------------------------

TfrmFeedListInfo* CreateFeedListWindow(TFeedList* List, QMdiArea& Area)
{
    auto* form = new TfrmFeedListInfo(List);
    auto* sub = new QMdiSubWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWidget(form);
    sub->setWindowIcon(form->windowIcon());
    Area.addSubWindow(sub);
    return form;
}

TfrmFeedListInfo* AsFeedListWindow(QObject* Window)
{
    if (auto* form = qobject_cast<TfrmFeedListInfo*>(Window))
        return form;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Window))
        return qobject_cast<TfrmFeedListInfo*>(sub->widget());
    return nullptr;
}
