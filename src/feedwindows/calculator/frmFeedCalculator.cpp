#include "frmFeedCalculator.h"
#include "foundation/ui/WidgetNames.h"
#include "foundation/text/LineEnds.h"
#include "feedwindows/common/uNumberCellDelegate.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uHtmlView.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/feeds/uFeedReports.h"
#include "nutrition/feedpages/uFeedListWindow.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/seams/IMainWindowFeeds.h"
#include "register/seams/IStableRegister.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int FeedIDRole = Qt::UserRole + 1;


int CalcCountry() { return GLanguageOrganizer() ? GLanguageOrganizer()->ActiveCountry() : 44; }

QLabel* Header(QWidget* Parent, const char* Name)
{
    auto* label = NewNamed<QLabel>(Parent, Name);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: #2E5E3E; color: white; font-weight: bold; "
                                        "padding: 3px; }"));
    return label;
}

} // namespace

// ---- the grid -------------------------------------------------------------------------------

void TFeedMixTableView::MoveToNextRow()
{
    const int rows = model() ? model()->rowCount() : 0;
    if (rows == 0)
        return;
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : TFeedMixTableModel::colKilo;
    const int row = current.isValid() && current.row() + 1 < rows ? current.row() + 1 : 0;
    setCurrentIndex(model()->index(row, column));
}

void TFeedMixTableView::keyPressEvent(QKeyEvent* Event)
{
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && state() != EditingState) {
        MoveToNextRow();
        Event->accept();
        return;
    }
    QTableView::keyPressEvent(Event);
}

// ---- the window ------------------------------------------------------------------------------

TfrmFeedCalculator::TfrmFeedCalculator(TFeedList* Mix, QWidget* Parent)
    : QWidget(Parent), FMix(Mix), FSave(Mix ? std::make_unique<TFeedMixSaveModel>(*Mix) : nullptr)
{
    setObjectName(QStringLiteral("frmFeedCalculator"));
    auto* layout = new QVBoxLayout(this);
    BuildHeader();
    pcForm = NewNamed<QTabWidget>(this, "pcForm");
    tsFeedselection = NewNamed<QWidget>(pcForm, "tsFeedselection");
    tsFeedMixing = NewNamed<QWidget>(pcForm, "tsFeedMixing");
    tsSaveMix = NewNamed<QWidget>(pcForm, "tsSaveMix");
    pcForm->addTab(tsFeedselection, QString());
    pcForm->addTab(tsFeedMixing, QString());
    pcForm->addTab(tsSaveMix, QString());
    BuildSelectionPage();
    BuildMixingPage();
    BuildSavePage();
    layout->addWidget(pcForm, 1);
    if (FMix) {
        const TFeedListKindImages images = FeedListKindImages(*FMix);
        imgFeedListFlag->setPixmap(dmImageLists().Image40(images.Flag40).pixmap(40, 40));
        setWindowIcon(dmImageLists().Image20(images.Icon20));
    }
    connect(pcForm, &QTabWidget::currentChanged, this, [this](int) {
        if (!FChangingPage)
            pcFormChange();
    });
    resize(1000, 720);
}

TfrmFeedCalculator::~TfrmFeedCalculator() = default;

QMdiSubWindow* TfrmFeedCalculator::SubWindow() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

void TfrmFeedCalculator::BuildHeader()
{
    auto* header = new QHBoxLayout;
    imgFeedListFlag = NewNamed<QLabel>(this, "imgFeedListFlag");
    imgFeedListFlag->setFixedSize(44, 44);
    header->addWidget(imgFeedListFlag);
    auto* texts = new QVBoxLayout;
    lblFeedListName = NewNamed<QLabel>(this, "lblFeedListName");
    QFont bold = lblFeedListName->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblFeedListName->setFont(bold);
    lblFeedListUpdate = NewNamed<QLabel>(this, "lblFeedListUpdate");
    lblFeedListNumberOfFeeds = NewNamed<QLabel>(this, "lblFeedListNumberOfFeeds");
    lblFeedlistInfo = NewNamed<QLabel>(this, "lblFeedlistInfo");
    for (QLabel* l : {lblFeedListName, lblFeedListUpdate, lblFeedListNumberOfFeeds, lblFeedlistInfo})
        texts->addWidget(l);
    header->addLayout(texts, 1);
    imgEPCalculation = NewNamed<QLabel>(this, "imgEPCalculation");
    header->addWidget(imgEPCalculation);
    btnPrint = NewNamed<QToolButton>(this, "btnPrint");
    btnSaveList = NewNamed<QToolButton>(this, "btnSaveList");
    btnCopyList = NewNamed<QToolButton>(this, "btnCopyList");
    for (QToolButton* b : {btnPrint, btnSaveList, btnCopyList}) {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        b->setMinimumHeight(32);
        header->addWidget(b);
    }
    connect(btnPrint, &QToolButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnSaveList, &QToolButton::clicked, this, [this] { btnSaveListClick(false); });
    connect(btnCopyList, &QToolButton::clicked, this, [this] { btnSaveListClick(true); });
    static_cast<QVBoxLayout*>(layout())->addLayout(header);
}

void TfrmFeedCalculator::BuildSelectionPage()
{
    auto* page = new QHBoxLayout(tsFeedselection);
    auto* donor = new QVBoxLayout;
    paDonorFeedSelectionHeader = Header(tsFeedselection, "paDonorFeedSelectionHeader");
    donor->addWidget(paDonorFeedSelectionHeader);
    auto* donorRow = new QHBoxLayout;
    lblSelectFromFeedlist = NewNamed<QLabel>(tsFeedselection, "lblSelectFromFeedlist");
    cbDonorFeedList = NewNamed<QComboBox>(tsFeedselection, "cbDonorFeedList");
    lblSelectFromFeedlist->setBuddy(cbDonorFeedList);
    donorRow->addWidget(lblSelectFromFeedlist);
    donorRow->addWidget(cbDonorFeedList, 1);
    donor->addLayout(donorRow);
    tvFeeds = NewNamed<QTreeWidget>(tsFeedselection, "tvFeeds");
    tvFeeds->setHeaderHidden(true);
    donor->addWidget(tvFeeds, 1);
    page->addLayout(donor, 3);

    auto* mix = new QVBoxLayout;
    paFeedListFeedsHeader = Header(tsFeedselection, "paFeedListFeedsHeader");
    mix->addWidget(paFeedListFeedsHeader);
    lblCurrentMixListFeeds = NewNamed<QLabel>(tsFeedselection, "lblCurrentMixListFeeds");
    mix->addWidget(lblCurrentMixListFeeds);
    lbMixFeeds = NewNamed<QListWidget>(tsFeedselection, "lbMixFeeds");
    lblCurrentMixListFeeds->setBuddy(lbMixFeeds);
    mix->addWidget(lbMixFeeds, 1);
    btnFeedMixlistOK = NewNamed<QPushButton>(tsFeedselection, "btnFeedMixlistOK");
    mix->addWidget(btnFeedMixlistOK);
    page->addLayout(mix, 2);

    connect(cbDonorFeedList, &QComboBox::currentIndexChanged, this, [this] { cbDonorFeedListChange(); });
    // Return on an item does what a double-click does.
    connect(tvFeeds, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { tvFeedsDblClick(item); });
    connect(lbMixFeeds, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { lbMixFeedsDblClick(item); });
    connect(btnFeedMixlistOK, &QPushButton::clicked, this, [this] { btnFeedMixlistOKClick(); });
}

void TfrmFeedCalculator::BuildMixingPage()
{
    auto* page = new QVBoxLayout(tsFeedMixing);
    auto* top = new QHBoxLayout;
    lblKgFeed = NewNamed<QLabel>(tsFeedMixing, "lblKgFeed");
    nfTotalMengde = NewNamed<QDoubleSpinBox>(tsFeedMixing, "nfTotalMengde");
    nfTotalMengde->setRange(0.0, 1e6);
    nfTotalMengde->setDecimals(2);
    nfTotalMengde->setButtonSymbols(QAbstractSpinBox::NoButtons);
    lblKgFeed->setBuddy(nfTotalMengde);
    lblFeedType = NewNamed<QLabel>(tsFeedMixing, "lblFeedType");
    cbFeedType = NewNamed<QComboBox>(tsFeedMixing, "cbFeedType");
    lblFeedType->setBuddy(cbFeedType);
    top->addWidget(lblKgFeed);
    top->addWidget(nfTotalMengde);
    top->addSpacing(20);
    top->addWidget(lblFeedType);
    top->addWidget(cbFeedType);
    top->addStretch();
    page->addLayout(top);

    paCompositionHeader = Header(tsFeedMixing, "paCompositionHeader");
    page->addWidget(paCompositionHeader);
    auto* gridRow = new QHBoxLayout;
    otFeedMix = NewNamed<TFeedMixTableView>(tsFeedMixing, "otFeedMix");
    FeedMixModel = new TFeedMixTableModel(otFeedMix);
    otFeedMix->setModel(FeedMixModel);
    // Amounts with two decimals, prices with the currency's.
    otFeedMix->setItemDelegate(new TNumberCellDelegate(
        otFeedMix,
        [](const QModelIndex& Index) {
            return Index.column() == TFeedMixTableModel::colPrice ? CurrencyDecimals(CalcCountry()) : 2;
        },
        [view = otFeedMix] { view->MoveToNextRow(); }));
    otFeedMix->setSelectionMode(QAbstractItemView::SingleSelection);
    otFeedMix->setSelectionBehavior(QAbstractItemView::SelectItems);
    otFeedMix->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    otFeedMix->horizontalHeader()->setSectionResizeMode(TFeedMixTableModel::colName, QHeaderView::Stretch);
    otFeedMix->verticalHeader()->setVisible(false);
    gridRow->addWidget(otFeedMix, 1, Qt::AlignTop);
    auto* spinner = new QVBoxLayout;
    btnSpinUp = NewNamed<QToolButton>(tsFeedMixing, "btnSpinUp");
    btnSpinDown = NewNamed<QToolButton>(tsFeedMixing, "btnSpinDown");
    btnSpinUp->setArrowType(Qt::UpArrow);
    btnSpinDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {btnSpinUp, btnSpinDown}) {
        b->setAutoRepeat(true);
        b->setFixedSize(32, 28);
        spinner->addWidget(b);
    }
    rgrDelta = NewNamed<QGroupBox>(tsFeedMixing, "rgrDelta");
    rgrDeltaButtons = new QButtonGroup(rgrDelta);
    auto* deltas = new QVBoxLayout(rgrDelta);
    const char* names[] = {"rbDelta1", "rbDelta01", "rbDelta001"};
    const char* texts[] = {"1.0 kg", "0.1 kg", "0.01 kg"};
    for (int i = 0; i < 3; ++i) {
        auto* rb = NewNamed<QRadioButton>(rgrDelta, names[i]);
        rb->setText(QString::fromLatin1(texts[i]));
        rgrDeltaButtons->addButton(rb, i);
        deltas->addWidget(rb);
    }
    rgrDeltaButtons->button(0)->setChecked(true);
    spinner->addWidget(rgrDelta);
    spinner->addStretch();
    gridRow->addLayout(spinner);
    page->addLayout(gridRow);
    lblFeedPrice = NewNamed<QLabel>(tsFeedMixing, "lblFeedPrice");
    page->addWidget(lblFeedPrice);

    paReportHeader = Header(tsFeedMixing, "paReportHeader");
    page->addWidget(paReportHeader);
    lblFeedMixAnalysis = NewNamed<QLabel>(tsFeedMixing, "lblFeedMixAnalysis");
    page->addWidget(lblFeedMixAnalysis);
    wbAnalysis = CreateHtmlView(tsFeedMixing);
    wbAnalysis->setObjectName(QStringLiteral("wbAnalysis"));
    wbAnalysis->setMinimumHeight(200);
    page->addWidget(wbAnalysis, 1);

    FeedMixModel->Edited = [this] { otFeedMixDoneEdit(); };
    connect(nfTotalMengde, &QDoubleSpinBox::editingFinished, this, [this] {
        const bool byEnter = nfTotalMengde->hasFocus();
        nfTotalMengdeAfterExit();
        if (byEnter)
            otFeedMix->setFocus();
    });
    connect(btnSpinUp, &QToolButton::clicked, this, [this] { OvcSpinner1Click(true); });
    connect(btnSpinDown, &QToolButton::clicked, this, [this] { OvcSpinner1Click(false); });
    connect(rgrDeltaButtons, &QButtonGroup::idClicked, this, [this](int id) { rgrDeltaClick(id); });
}

void TfrmFeedCalculator::BuildSavePage()
{
    auto* page = new QHBoxLayout(tsSaveMix);
    // Saving the mix as a feed.
    paSaveFeedToServer = NewNamed<QWidget>(tsSaveMix, "paSaveFeedToServer");
    auto* save = new QVBoxLayout(paSaveFeedToServer);
    paSaveFeedToServerHeader = Header(paSaveFeedToServer, "paSaveFeedToServerHeader");
    save->addWidget(paSaveFeedToServerHeader);
    lblFeedName = NewNamed<QLabel>(paSaveFeedToServer, "lblFeedName");
    edFeedName = NewNamed<QLineEdit>(paSaveFeedToServer, "edFeedName");
    lblFeedName->setBuddy(edFeedName);
    lblUserText = NewNamed<QLabel>(paSaveFeedToServer, "lblUserText");
    edUsertext = NewNamed<QPlainTextEdit>(paSaveFeedToServer, "edUsertext");
    edUsertext->setTabChangesFocus(true);
    lblUserText->setBuddy(edUsertext);
    btnSaveFeedToServer = NewNamed<QPushButton>(paSaveFeedToServer, "btnSaveFeedToServer");
    btnShowFeed = NewNamed<QPushButton>(paSaveFeedToServer, "btnShowFeed");
    for (QWidget* w : std::initializer_list<QWidget*>{lblFeedName, edFeedName, lblUserText, edUsertext})
        save->addWidget(w);
    auto* saveButtons = new QHBoxLayout;
    saveButtons->addWidget(btnSaveFeedToServer);
    saveButtons->addWidget(btnShowFeed);
    save->addLayout(saveButtons);
    save->addStretch();
    page->addWidget(paSaveFeedToServer, 1);

    // Adding the mix feed to feed lists.
    paAddFeedInFeedLists = NewNamed<QWidget>(tsSaveMix, "paAddFeedInFeedLists");
    auto* lists = new QVBoxLayout(paAddFeedInFeedLists);
    paAddFeedInFeedListsHeader = Header(paAddFeedInFeedLists, "paAddFeedInFeedListsHeader");
    lists->addWidget(paAddFeedInFeedListsHeader);
    auto* priceRow = new QHBoxLayout;
    cbIncludeFeedPriceForFeedMix = NewNamed<QCheckBox>(paAddFeedInFeedLists, "cbIncludeFeedPriceForFeedMix");
    nfOutPriceMixFeed = NewNamed<QDoubleSpinBox>(paAddFeedInFeedLists, "nfOutPriceMixFeed");
    nfOutPriceMixFeed->setRange(0.0, 1e6);
    nfOutPriceMixFeed->setButtonSymbols(QAbstractSpinBox::NoButtons);
    nfOutPriceMixFeed->setEnabled(false);
    lblOutPriceMixFeed = NewNamed<QLabel>(paAddFeedInFeedLists, "lblOutPriceMixFeed");
    lblOutPriceMixFeed->setBuddy(nfOutPriceMixFeed);
    priceRow->addWidget(cbIncludeFeedPriceForFeedMix);
    priceRow->addWidget(nfOutPriceMixFeed);
    priceRow->addWidget(lblOutPriceMixFeed);
    priceRow->addStretch();
    lists->addLayout(priceRow);
    gbBroadcast = NewNamed<QGroupBox>(paAddFeedInFeedLists, "gbBroadcast");
    auto* broadcast = new QVBoxLayout(gbBroadcast);
    OvcCheckFeedlists = NewNamed<QListWidget>(gbBroadcast, "OvcCheckFeedlists");
    broadcast->addWidget(OvcCheckFeedlists, 1);
    auto* tickRow = new QHBoxLayout;
    btnSelectAll = NewNamed<QPushButton>(gbBroadcast, "btnSelectAll");
    btnDeSelectAll = NewNamed<QPushButton>(gbBroadcast, "btnDeSelectAll");
    tickRow->addWidget(btnSelectAll);
    tickRow->addWidget(btnDeSelectAll);
    broadcast->addLayout(tickRow);
    cbShowOnlyStableFeedLists = NewNamed<QCheckBox>(gbBroadcast, "cbShowOnlyStableFeedLists");
    broadcast->addWidget(cbShowOnlyStableFeedLists);
    lists->addWidget(gbBroadcast, 1);
    btnAddToFeedLists = NewNamed<QPushButton>(paAddFeedInFeedLists, "btnAddToFeedLists");
    lists->addWidget(btnAddToFeedLists);
    page->addWidget(paAddFeedInFeedLists, 1);

    // Testing the mix feed on a horse.
    paTestOnHorse = NewNamed<QWidget>(tsSaveMix, "paTestOnHorse");
    auto* test = new QVBoxLayout(paTestOnHorse);
    paTestOnHorseHeader = Header(paTestOnHorse, "paTestOnHorseHeader");
    test->addWidget(paTestOnHorseHeader);
    lblSelectStable = NewNamed<QLabel>(paTestOnHorse, "lblSelectStable");
    lbFindStable = NewNamed<QListWidget>(paTestOnHorse, "lbFindStable");
    lblSelectStable->setBuddy(lbFindStable);
    lblSelectHorse = NewNamed<QLabel>(paTestOnHorse, "lblSelectHorse");
    lbFindHorse = NewNamed<QListWidget>(paTestOnHorse, "lbFindHorse");
    lblSelectHorse->setBuddy(lbFindHorse);
    btnOK = NewNamed<QPushButton>(paTestOnHorse, "btnOK");
    for (QWidget* w : std::initializer_list<QWidget*>{lblSelectStable, lbFindStable, lblSelectHorse, lbFindHorse, btnOK})
        test->addWidget(w);
    page->addWidget(paTestOnHorse, 1);

    connect(btnSaveFeedToServer, &QPushButton::clicked, this, [this] { btnSaveFeedToServerClick(); });
    connect(btnShowFeed, &QPushButton::clicked, this, [this] { btnShowFeedClick(); });
    connect(btnAddToFeedLists, &QPushButton::clicked, this, [this] { btnAddToFeedListsClick(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(true); });
    connect(btnDeSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(false); });
    connect(cbShowOnlyStableFeedLists, &QCheckBox::clicked, this, [this] { cbShowOnlyStableFeedListsClick(); });
    connect(cbIncludeFeedPriceForFeedMix, &QCheckBox::toggled, nfOutPriceMixFeed, &QWidget::setEnabled);
    connect(nfOutPriceMixFeed, &QDoubleSpinBox::editingFinished, this, [this] {
        if (FSave)
            FSave->OutPriceFeedMix = nfOutPriceMixFeed->value();
        OvcCheckFeedlists->setFocus();
    });
    connect(lbFindStable, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { lbFindStableDblClick(item); });
    connect(lbFindHorse, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { lbFindHorseDblClick(item); });
    connect(btnOK, &QPushButton::clicked, this, [this] { cbHesteListeDblClick(); });
}

// ---- showing and captions --------------------------------------------------------------------

void TfrmFeedCalculator::FormShow()
{
    if (!FMix)
        return;
    FMix->SelectAllFeeds();
    setWindowTitle(FMix->FeedListName);
    FChangingPage = true;
    pcForm->setCurrentWidget(tsFeedselection);
    FChangingPage = false;
    FAmountStep = 1.0;
    rgrDeltaButtons->button(0)->setChecked(true);
    FillMixFeedList();
    FillFeedTypeCombo(cbFeedType, FMix->FeedMixFeedType);

    QStringList names;
    FeedListLookup().GetAllFeedListNames(names);
    names.removeAll(FMix->FeedListName);
    const QSignalBlocker block(cbDonorFeedList);
    cbDonorFeedList->clear();
    cbDonorFeedList->addItems(names);
    int preselect = names.isEmpty() ? -1 : 0;
    if (TFeedList* guaranty = FeedListLookup().GetGuarantyFeedList()) {
        const int at = names.indexOf(guaranty->FeedListName);
        if (at >= 0)
            preselect = at;
    }
    cbDonorFeedList->setCurrentIndex(preselect);
    cbDonorFeedListChange();
    FTotalMengde = FMix->TotalKiloFeed();
    FillFeedListCheckList();
    Oversett();
    UpdatePageVisibility();
    btnPrint->setEnabled(false);
}

void TfrmFeedCalculator::FormActivate()
{
    if (FMix)
        MainWindowFeeds().SelectFeedListNode(FMix);
}

void TfrmFeedCalculator::Oversett()
{
    pcForm->setTabText(tsFeedselectionPage, T("SelectFeedTxt"));
    pcForm->setTabText(tsFeedMixingPage, T("ComposeFeedMixTxt"));
    pcForm->setTabText(tsSaveMixPage, T("SaveAndTestFeedMixTxt"));
    paFeedListFeedsHeader->setText(T("FeedsInFeedMixTxt"));
    lblSelectFromFeedlist->setText(T("SelectFeedListTxt"));
    lblCurrentMixListFeeds->setText(T("FeedsTxt"));
    btnFeedMixlistOK->setText(T("FeedSelectionOKTxt"));
    lbMixFeeds->setToolTip(T("DblClickToDeleteTxt"));
    tvFeeds->setToolTip(T("DblClickForFeedTxt"));
    lblKgFeed->setText(T("KiloFeedMixToBeMadeTxt"));
    lblFeedType->setText(T("FeedTypeTxt"));
    paCompositionHeader->setText(T("CompositionOfFeedMixTxt"));
    paReportHeader->setText(T("NutrientsInFeedMixTxt"));
    rgrDelta->setTitle(T("AdjustSensitivityTxt"));
    btnSpinUp->setToolTip(T("ClickToChangeAmountsTxt"));
    btnSpinDown->setToolTip(T("ClickToChangeAmountsTxt"));
    lblFeedMixAnalysis->setText(T("FeedAnalysisTxt") + QStringLiteral(": ") + LowerFirst(T("FeedMixTxt")));
    btnPrint->setText(T("PrintTxt"));
    otFeedMix->setAccessibleName(T("CompositionOfFeedMixTxt"));
    tvFeeds->setAccessibleName(T("FeedsTxt"));
    lbMixFeeds->setAccessibleName(T("FeedsInFeedMixTxt"));
    btnSpinUp->setAccessibleName(QStringLiteral("+ ") + T("ClickToChangeAmountsTxt"));
    btnSpinDown->setAccessibleName(QStringLiteral("- ") + T("ClickToChangeAmountsTxt"));

    // The save page.
    btnSaveFeedToServer->setText(T("SaveFeedTxt"));
    btnSaveFeedToServer->setToolTip(T("SaveMixAsfeedTxt"));
    btnShowFeed->setText(T("ShowTxt") + QStringLiteral(" ") + TranslateNoun(QStringLiteral("FeedTxt")));
    btnSaveList->setText(T("SaveFeedMixTxt"));
    btnSaveList->setToolTip(T("SaveMixAsFeedListTxt"));
    btnCopyList->setText(T("CopyTxt"));
    btnAddToFeedLists->setText(T("AddToFeedListTxt"));
    gbBroadcast->setTitle(T("SelectFeedListsTxt"));
    OvcCheckFeedlists->setAccessibleName(T("SelectFeedListsTxt"));
    paAddFeedInFeedListsHeader->setText(T("AddFeedToFeedListTxt"));
    lblFeedName->setText(T("FeedNameForMixTxt"));
    lblUserText->setText(T("RecommendedUseTxt"));
    paSaveFeedToServerHeader->setText(T("SaveFeedMixOnServerAsOneFeedTxt"));
    paTestOnHorseHeader->setText(T("TestFeedWithExistingHorseTxt"));
    lblSelectStable->setText(T("SelectAStableTxt"));
    lblSelectHorse->setText(T("SelectAHorseTxt"));
    btnOK->setText(T("TestTxt"));
    lbFindStable->setToolTip(T("DblClickToSelectTxt"));
    lbFindHorse->setToolTip(T("DblClickToSelectTxt"));
    lbFindStable->setAccessibleName(T("SelectAStableTxt"));
    lbFindHorse->setAccessibleName(T("SelectAHorseTxt"));
    btnSelectAll->setText(T("SelectAllTxt"));
    btnDeSelectAll->setText(T("ResetTxt"));
    cbShowOnlyStableFeedLists->setText(T("ShowOnlyStableFeedListsTxt"));
    cbIncludeFeedPriceForFeedMix->setText(T("IncludeFeedPriceForMixTxt"));
    lblOutPriceMixFeed->setText(CurrencySymbol(CalcCountry(), UserAccount().Country) + QStringLiteral("/kg"));
    edUsertext->clear();

    if (FMix)
        nfTotalMengde->setValue(FMix->TotalKiloFeed());
    ShowFeedMixCost();
    ShowFeedListInfo();
    const auto& setup = GUserRequirementSetup();
    const int flag = GetCountryEPFlagID(setup ? setup->SelectedRequirementsCountry() : 44);
    imgEPCalculation->setPixmap(dmImageLists().Image20(flag).pixmap(20, 20));
    FeedMixModel->Refresh();
}

void TfrmFeedCalculator::ShowFeedListInfo()
{
    if (!FMix)
        return;
    lblFeedListName->setText(FMix->FeedListName);
    lblFeedListUpdate->setText(T("UpdatedTxt") + QStringLiteral(": ") +
                               QLocale().toString(FMix->LastUpdated().date(), QLocale::ShortFormat));
    lblFeedListNumberOfFeeds->setText(T("NumberOfFeedsInListTxt") + QStringLiteral(" ") +
                                      QString::number(FMix->Count()));
    lblFeedlistInfo->setText(FMix->InfoStreng());
}

void TfrmFeedCalculator::FillMixFeedList()
{
    lbMixFeeds->clear();
    if (!FMix)
        return;
    QList<int> ids;
    FMix->GetFeedIDsTypeSortedAsIDList(ids);
    for (int id : ids) {
        const TFeedProperties* p = FMix->FeedCollectionProperty(id);
        auto* item = new QListWidgetItem(p ? p->FeedName : QString::number(id), lbMixFeeds);
        item->setData(FeedIDRole, id);
    }
}

// ---- pages ----------------------------------------------------------------------------------

TfrmFeedCalculator::TPage TfrmFeedCalculator::ActivePage() const
{
    return TPage(pcForm->currentIndex());
}

void TfrmFeedCalculator::ShowPage(TPage Page)
{
    FChangingPage = true;
    pcForm->setCurrentIndex(Page);
    FChangingPage = false;
    pcFormChange();
}

void TfrmFeedCalculator::UpdatePageVisibility()
{
    const int count = FMix ? FMix->Count() : 0;
    const TMixPageVisibility v = ::UpdatePageVisibility(count, FMix ? FMix->TotalKiloFeed() : 0.0);
    FChangingPage = true;
    if (count == 0 || (!v.Mixing && ActivePage() != tsFeedselectionPage) || (!v.Save && ActivePage() == tsSaveMixPage))
        pcForm->setCurrentWidget(count == 0 || !v.Mixing ? tsFeedselection : tsFeedMixing);
    pcForm->setTabVisible(tsFeedMixingPage, v.Mixing);
    pcForm->setTabVisible(tsSaveMixPage, v.Save);
    FChangingPage = false;
    btnFeedMixlistOK->setVisible(v.Mixing);
    btnPrint->setEnabled(v.PrintAndSave);
    btnSaveList->setEnabled(v.PrintAndSave);
}

void TfrmFeedCalculator::SetGridHeight()
{
    const int rows = FeedMixModel->rowCount() + 1;
    const int rowHeight = otFeedMix->verticalHeader()->defaultSectionSize();
    const int shown = std::min(rows, MixGridMaxRows);
    otFeedMix->setFixedHeight(shown * rowHeight + 8);
    otFeedMix->setVerticalScrollBarPolicy(rows > MixGridMaxRows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

void TfrmFeedCalculator::SelectFeedType(TFeedType Type)
{
    cbFeedType->setCurrentIndex(static_cast<int>(Type));
}

TFeedType TfrmFeedCalculator::ChosenFeedType() const
{
    return TFeedType(std::max(0, cbFeedType->currentIndex()));
}

void TfrmFeedCalculator::pcFormChange()
{
    if (!FMix)
        return;
    switch (ActivePage()) {
    case tsFeedMixingPage: {
        if (FMix->Count() == 0) {
            UserNotifier().ShowMessage(T("NoFeedsSelectedTxt"));
            ShowPage(tsFeedselectionPage);
            return;
        }
        FMix->SelectAllFeeds();
            FeedMixModel->SetMix(FMix, CalcCountry(), UserAccount().Country);
        SetGridHeight();
        otFeedMix->setCurrentIndex(FeedMixModel->index(0, TFeedMixTableModel::colKilo));
        if (FMix->TotalKiloFeed() != 0.0) {
            ShowFeedMixAnalysis();
            otFeedMix->setFocus();
        } else if (cbFeedType->currentIndex() == 0) {
            const TFeedType suggested = SuggestFeedType(*FMix);
            SelectFeedType(suggested);
            const TDialogAnswer answer = UserNotifier().Ask(
                TDialogKind::YesNo, T("FeedTypeTxt"),
                T("LynvaleSuggestsFedTypeTxt") + QStringLiteral(":") + KCRLF + QStringLiteral("\"") +
                    cbFeedType->currentText() + QStringLiteral("\"") + KCRLF + T("CorrectInfoTxt"));
            if (answer == TDialogAnswer::Yes) {
                otFeedMix->setFocus();
            } else {
                cbFeedType->setFocus();
                if (isVisible())
                    cbFeedType->showPopup();
            }
        } else {
            wbAnalysis->LoadUrl(QUrl(QStringLiteral("about:blank")));
        }
        btnPrint->setEnabled(true);
        break;
    }
    case tsSaveMixPage:
        if (cbFeedType->currentIndex() < 0) {
            ShowPage(tsFeedMixingPage);
            SelectFeedType(SuggestFeedType(*FMix));
            UserNotifier().ShowMessage(T("SelectMatcingFeedTypeTxt") + KCRLF + T("ControlSuggestedFeedTypeTxt"));
            return;
        }
        PrepareSavePage();
        break;
    default:
        break;
    }
}

void TfrmFeedCalculator::LetGoOfList()
{
    FMix = nullptr;
    FSave.reset();
    FeedMixModel->SetMix(nullptr, CalcCountry(), UserAccount().Country);
    FClosing = true;
    if (QMdiSubWindow* sub = SubWindow())
        sub->close();
    else
        close();
}

// ---- selection page ---------------------------------------------------------------------------

void TfrmFeedCalculator::cbDonorFeedListChange()
{
    const QString name = cbDonorFeedList->currentText();
    TFeedList* donor = name.isEmpty() ? nullptr : FeedListLookup().FindFeedListNode(name);
    if (!donor)
        return;
    ClearFeedTree(tvFeeds);
    FillFeedTree(donor, tvFeeds, AllButDigestiveMedicalFeedClass);
    MarkMixFeedsInDonorTree();
    paDonorFeedSelectionHeader->setText(T("SelectFeedsTxt") + QStringLiteral(" -  ") + T("FeedListTxt") +
                                        QStringLiteral(": ") + name);
}

void TfrmFeedCalculator::MarkMixFeedsInDonorTree()
{
    QList<QTreeWidgetItem*> all;
    for (int i = 0; i < tvFeeds->topLevelItemCount(); ++i)
        all << tvFeeds->topLevelItem(i);
    for (int i = 0; i < all.size(); ++i) {
        QTreeWidgetItem* item = all[i];
        SetNodeStateIndex(item, -1);
        for (int c = 0; c < item->childCount(); ++c)
            all << item->child(c);
    }
    // The brand nodes under the first group collapse.
    if (QTreeWidgetItem* top = tvFeeds->topLevelItem(0); top && top->childCount() > 0) {
        QTreeWidgetItem* group = top->child(0);
        for (int b = 0; b < group->childCount(); ++b)
            group->child(b)->setExpanded(false);
    }
    if (!FMix)
        return;
    for (int id : FMix->FeedIDs())
        if (QTreeWidgetItem* node = FindFeedNode(tvFeeds, id)) {
            SetNodeStateIndex(node, 1);
            if (node->parent())
                node->parent()->setExpanded(true);
        }
}

void TfrmFeedCalculator::tvFeedsDblClick(QTreeWidgetItem* Item)
{
    if (!FMix || !Item || !IsFeedNode(Item))
        return;
    const int id = NodeID(Item);
    const auto& collection = GFeedCollection();
    const TFeedPropertiesPtr p = collection ? collection->GetFeedProperties(id) : nullptr;
    if (!p)
        return;
    if (FMix->HasFeedID(id)) {
        if (UserNotifier().Ask(TDialogKind::YesNo, FMix->FeedListName,
                               p->FeedName + QStringLiteral(" ") + LowerFirst(T("FeedAlreadyInListTxt")) + KCRLF +
                                   T("DeleteTxt") + QStringLiteral("?")) == TDialogAnswer::Yes) {
            FMix->RemoveInfo(id);
            SetNodeStateIndex(Item, -1);
        }
    } else {
        TFeedList* donor = FeedListLookup().FindFeedListNode(cbDonorFeedList->currentText());
        FMix->Add(id, std::make_unique<TFeedInfo>(0.0, donor ? donor->GetPrice(id) : 0.0));
        SetNodeStateIndex(Item, 1);
    }
    FillMixFeedList();
    Oversett();
    UpdatePageVisibility();
    ShowFeedListInfo();
}

void TfrmFeedCalculator::lbMixFeedsDblClick(QListWidgetItem* Item)
{
    if (!FMix || !Item)
        return;
    if (UserNotifier().Ask(TDialogKind::YesNo, T("ConfirmDeletionTxt"), Item->text()) == TDialogAnswer::Yes) {
        FMix->RemoveInfo(Item->data(FeedIDRole).toInt());
        FillMixFeedList();
    }
    UpdatePageVisibility();
    ShowFeedListInfo();
    MarkMixFeedsInDonorTree();
}

void TfrmFeedCalculator::btnFeedMixlistOKClick()
{
    ShowPage(tsFeedMixingPage);
}

// ---- mixing page ------------------------------------------------------------------------------

void TfrmFeedCalculator::otFeedMixDoneEdit()
{
    if (!FMix)
        return;
    {
        const QSignalBlocker block(nfTotalMengde);
        nfTotalMengde->setValue(FMix->TotalKiloFeed());
    }
    ShowFeedMixCost();
    otFeedMix->viewport()->update();
    UpdatePageVisibility();
    ShowFeedMixAnalysis();
}

void TfrmFeedCalculator::nfTotalMengdeAfterExit()
{
    if (!FMix)
        return;
    FTotalMengde = nfTotalMengde->value();
    if (ScaleMixToTotal(*FMix, FTotalMengde))
        FeedMixModel->Refresh();
    ShowFeedMixCost();
    UpdatePageVisibility();
}

void TfrmFeedCalculator::OvcSpinner1Click(bool Up)
{
    if (!FMix || FeedMixModel->rowCount() == 0)
        return;
    QModelIndex current = otFeedMix->currentIndex();
    if (!current.isValid())
        current = FeedMixModel->index(0, TFeedMixTableModel::colKilo);
    const QModelIndex kilo = FeedMixModel->index(current.row(), TFeedMixTableModel::colKilo);
    otFeedMix->setCurrentIndex(FeedMixModel->index(current.row(), current.column()));
    FeedMixModel->setData(kilo, SpinAmount(kilo.data(Qt::EditRole).toDouble(), FAmountStep, Up));
}

void TfrmFeedCalculator::rgrDeltaClick(int Index)
{
    FAmountStep = AmountStepOfIndex(Index);
    if (QAbstractButton* b = rgrDeltaButtons->button(Index))
        b->setChecked(true);
}

void TfrmFeedCalculator::ShowFeedMixCost()
{
    if (FMix)
        lblFeedPrice->setText(FeedMixCostText(*FMix, CalcCountry(), UserAccount().Country));
}

void TfrmFeedCalculator::ShowFeedMixAnalysis()
{
    if (!FMix)
        return;
    if (FMix->TotalKiloFeed() != 0.0 && WriteFeedMixAnalysis(*FMix))
        wbAnalysis->LoadFile(FeedMixFileName());
    else
        wbAnalysis->LoadUrl(QUrl(QStringLiteral("about:blank")));
}

void TfrmFeedCalculator::btnPrintClick()
{
    if (!FMix || !WriteFeedMixAnalysis(*FMix, true, edFeedName->text()))
        return;
    wbAnalysis->LoadFile(FeedMixFileName());
    wbAnalysis->WaitForLoaded();
    QPrinter& printer = ProgramPrinter();
    if (AskPrinter(&printer, this))
        wbAnalysis->PrintTo(&printer);
}

// ---- save page --------------------------------------------------------------------------------

void TfrmFeedCalculator::PrepareSavePage()
{
    if (!FMix || !FSave)
        return;
    FMix->FeedMixFeedType = ChosenFeedType();
    edFeedName->setText(FSave->DefaultFeedName());
    edFeedName->setFocus();
    UpdateSavePanels();
    FSave->TakeMixPrice();
    const bool priced = MixPricePerKg(*FMix) != 0.0;
    nfOutPriceMixFeed->setDecimals(CurrencyDecimals(CalcCountry()));
    nfOutPriceMixFeed->setValue(FSave->OutPriceFeedMix);
    for (QWidget* w : std::initializer_list<QWidget*>{cbIncludeFeedPriceForFeedMix, lblOutPriceMixFeed, nfOutPriceMixFeed})
        w->setVisible(priced);
    QStringList stables;
    StableRegister().GetStableNames(stables);
    lbFindStable->clear();
    lbFindStable->addItems(stables);
    lbFindHorse->clear();
    lbFindHorse->setVisible(false);
    lblSelectHorse->setVisible(false);
    btnOK->setText(QStringLiteral("OK"));
    btnOK->setEnabled(false);
    UpdatePageVisibility();
}

void TfrmFeedCalculator::UpdateSavePanels()
{
    const bool saved = FSave && FSave->MixSavedAndUnchanged();
    paAddFeedInFeedLists->setVisible(saved);
    paTestOnHorse->setVisible(saved);
    btnShowFeed->setEnabled(saved);
    btnSaveFeedToServer->setEnabled(!saved);
}

void TfrmFeedCalculator::FillFeedListCheckList()
{
    OvcCheckFeedlists->clear();
    cbShowOnlyStableFeedLists->setChecked(FShowOnlyStableFeedListForFeedSave);
    if (!FSave)
        return;
    for (const QString& name : FSave->TargetFeedListNames(FShowOnlyStableFeedListForFeedSave)) {
        auto* item = new QListWidgetItem(name, OvcCheckFeedlists);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QStringList TfrmFeedCalculator::TickedFeedLists() const
{
    QStringList ticked;
    for (int i = 0; i < OvcCheckFeedlists->count(); ++i)
        if (OvcCheckFeedlists->item(i)->checkState() == Qt::Checked)
            ticked << OvcCheckFeedlists->item(i)->text();
    return ticked;
}

void TfrmFeedCalculator::btnSaveFeedToServerClick()
{
    if (!FMix || !FSave || FSave->MixSavedAndUnchanged())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString shown;
    bool saved = false;
    try {
        saved = FSave->SaveMixAsFeed(edFeedName->text(), ChosenFeedType(), edUsertext->toPlainText(), shown);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        UserNotifier().ShowMessage(T("CouldNotSaveTxt") + KCRLF + QString::fromUtf8(e.what()));
        UpdateSavePanels();
        return;
    }
    QApplication::restoreOverrideCursor();
    edFeedName->setText(shown);
    if (saved && FSave->HorseFeed())
        UserNotifier().ShowMessage(FSave->HorseFeedName() + QStringLiteral(" ") + TLower("SavedTxt"));
    UpdateSavePanels();
}

void TfrmFeedCalculator::btnShowFeedClick()
{
    if (!FMix)
        return;
    std::unique_ptr<TFeed> feed = FMix->CombineFeedListFeedsToOneFeed();
    if (!feed)
        return;
    if (FSave && FSave->HorseFeedID() != 0) {
        feed->SetFeedName(FSave->HorseFeedName());
        feed->SetVarnholdID(FSave->HorseFeedID());
    }
    ShowHtmlWindow(ReportComplete_NutrientValuesAsHTML(*feed), feed->FeedName(), wtMedium, false);
}

void TfrmFeedCalculator::btnAddToFeedListsClick()
{
    if (!FSave)
        return;
    bool askedToTick = false;
    const QString report = FSave->AddToFeedLists(TickedFeedLists(), cbIncludeFeedPriceForFeedMix->isChecked(),
                                                 &askedToTick);
    if (askedToTick)
        return;
    if (!report.isEmpty())
        UserNotifier().ShowMessage(report);
    btnSelectAllClick(false);
}

void TfrmFeedCalculator::btnSelectAllClick(bool Tick)
{
    for (int i = 0; i < OvcCheckFeedlists->count(); ++i)
        OvcCheckFeedlists->item(i)->setCheckState(Tick ? Qt::Checked : Qt::Unchecked);
}

void TfrmFeedCalculator::cbShowOnlyStableFeedListsClick()
{
    FShowOnlyStableFeedListForFeedSave = !FShowOnlyStableFeedListForFeedSave;
    FillFeedListCheckList();
}

void TfrmFeedCalculator::btnSaveListClick(bool Copy)
{
    if (!FMix || !FSave)
        return;
    if (cbFeedType->currentIndex() < 0) {
        ShowPage(tsSaveMixPage);
        if (cbFeedType->currentIndex() < 0)
            return;
    }
    if (Copy)
        FSave->CopyList(ChosenFeedType());
    else
        FSave->SaveList(ChosenFeedType());
    ShowPage(tsFeedselectionPage);
}

void TfrmFeedCalculator::lbFindStableDblClick(QListWidgetItem* Item)
{
    if (!Item)
        return;
    QStringList horses;
    const bool found = FHorseTest.SelectStable(Item->text(), horses);
    lbFindHorse->clear();
    lbFindHorse->addItems(horses);
    lbFindHorse->setVisible(found);
    lblSelectHorse->setVisible(found);
    btnOK->setText(QStringLiteral("OK"));
    btnOK->setEnabled(false);
}

void TfrmFeedCalculator::lbFindHorseDblClick(QListWidgetItem* Item)
{
    if (!Item)
        return;
    const bool found = FHorseTest.SelectHorse(Item->text());
    btnOK->setEnabled(found);
    btnOK->setText(FHorseTest.TestCaption());
}

void TfrmFeedCalculator::cbHesteListeDblClick()
{
    if (!FSave || FSave->HorseFeedID() == 0)
        return;
    FHorseTest.Test(FSave->HorseFeedID(), FSave->HorseFeedName(), cbIncludeFeedPriceForFeedMix->isChecked(),
                    FSave->OutPriceFeedMix);
}

// ---- closing --------------------------------------------------------------------------------

void TfrmFeedCalculator::closeEvent(QCloseEvent* Event)
{
    if (!FClosing && FMix) {
        try {
            if (!FeedCalculatorCloseQuery(*FMix)) {
                Event->ignore();
                return;
            }
        } catch (const std::exception& e) {
            UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
        }
    }
    if (FSave)
        FSave->ClearHorseFeed();
    FClosing = true;
    emit Closing();
    Event->accept();
}

// ---- the inner window -----------------------------------------------------------------------

TfrmFeedCalculator* CreateFeedCalculatorWindow(TFeedList* List, QMdiArea& Area)
{
    auto* form = new TfrmFeedCalculator(List);
    auto* sub = new QMdiSubWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWidget(form);
    sub->setWindowIcon(form->windowIcon());
    Area.addSubWindow(sub);
    QObject::connect(&Area, &QMdiArea::subWindowActivated, form, [form, sub](QMdiSubWindow* active) {
        if (active == sub)
            form->FormActivate();
    });
    return form;
}

TfrmFeedCalculator* AsFeedCalculator(QObject* Window)
{
    if (auto* form = qobject_cast<TfrmFeedCalculator*>(Window))
        return form;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Window))
        return qobject_cast<TfrmFeedCalculator*>(sub->widget());
    return nullptr;
}
