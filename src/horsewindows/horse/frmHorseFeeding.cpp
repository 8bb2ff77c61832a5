/*
 * Builds and drives the feeding tab pages of the horse window: requirements, feed selection,
 * allocation, ration, nutrient graphs and meal sheet. The constructor lays out the selection and
 * allocation pages itself and hands the other tab pages to helper objects. Switching tabs in
 * pcFeeding runs pcFeedingChange, which refreshes only the page now shown; the FRefreshing flag
 * stops that refresh from starting itself again when it changes the current tab. Feed-selection
 * handlers change the horse's FeedList, then refill the selected-feeds list and the tree marks and
 * ask the window to update its tab visibility. Allocation edits go through AfterAllocationEdit,
 * which redraws the pies, ratios and dry-matter gauge.
 */
#include "frmHorseFeeding.h"

#include "foundation/ui/WidgetNames.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/frames/UFramePieWidgets.h"
#include "horsewindows/frames/uMaskedCellDelegate.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/frmHorseFormulate.h"
#include "horsewindows/horse/frmHorseGrazing.h"
#include "horsewindows/horse/frmHorseMealSheet.h"
#include "horsewindows/horse/frmHorseRequirementComparison.h"
#include "horsewindows/horse/frmHorseNutrientGraphs.h"
#include "horsewindows/horse/frmHorseRation.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedReports.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "register/draw/uRationGraphic.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseAllocation.h"
#include "register/horsepages/uHorseFeeding.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/reports/uHorseReports.h"
#include "register/stable/uStable.h"
#include "shell/startup/uMainStartServices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace {


// Shows the exception's message text to the user; each handler's catch block reports through here
// instead of letting the error leave the slot.
void HorseFeedingReport(const std::exception& e) { UserNotifier().ShowMessage(QString::fromStdString(e.what())); }

// Makes a coloured caption label for one of the three feed trees; the colours are inserted into
// the style sheet as given, so they must be valid CSS colour names or values.
QLabel* TreeHeader(QWidget* Parent, const char* Name, const char* Background, const char* Foreground)
{
    auto* l = Named(new QLabel(Parent), Name);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("background-color: %1; color: %2; padding: 3px;")
                         .arg(QString::fromLatin1(Background), QString::fromLatin1(Foreground)));
    QFont f = l->font();
    f.setPointSize(10);
    l->setFont(f);
    return l;
}

// Feed items checked, in tree order, for the group captions.
int CountSelectedFeedsInNode(QTreeWidgetItem* Node, const TFeedList* Tree)
{
    // A null node, as when a tree has no top-level item, counts as zero.
    if (!Node)
        return 0;
    // A feed leaf counts 1 only when the tree's feed list knows its ID and marks it selected;
    // without a list every leaf counts 0.
    if (IsFeedNode(Node)) {
        const TFeedInfo* info = Tree ? Tree->GetInfo(NodeID(Node)) : nullptr;
        return info && info->Selected() ? 1 : 0;
    }
    // A group node sums its children recursively and rewrites its own caption with that count, so
    // nested groups all get updated captions in one pass.
    int n = 0;
    for (int i = 0; i < Node->childCount(); ++i)
        n += CountSelectedFeedsInNode(Node->child(i), Tree);
    Node->setText(0, NodeCountCaption(Node->text(0), n));
    return n;
}

} // namespace

// The pages are built before the helper objects that receive them, because each helper is given a
// page widget that must already have its layout and controls.
THorseFeedingPages::THorseFeedingPages(TfrmHorse& Window) : QObject(nullptr), FWindow(Window)
{
    BuildRequirementPage();
    FComparison = new THorseRequirementComparisonPages(FWindow, FeedingPage("tsRequirements"));
    BuildSelectionPage();
    FGrazing = new THorseGrazingControls(FWindow, *this, FeedingPage("tsSelectFeeds"));
    BuildAllocationPage();
    FMealSheet = new THorseMealSheetPage(FWindow, FeedingPage("tsMealSheet"));
    FFormulate = new THorseFormulateRation(FWindow);
    FRationPage = new THorseRationPage(FWindow, FeedingPage("tsRation"));
    FNutrientGraphs = new THorseNutrientGraphPages(FWindow, FeedingPage("tsNutrientGraphics"));
    // The optimizing page has no content: its tab is never shown.
    if (QWidget* optimize = FeedingPage("tsOptimize"))
        FWindow.pcFeeding->setTabVisible(FWindow.pcFeeding->indexOf(optimize), false);
    // A page the user switches to is refreshed; switches while the tab is not shown wait
    // for the tab's entry.
    connect(FWindow.pcFeeding, &QTabWidget::currentChanged, this, [this] {
        // Tab switches inside pcFeeding refresh only while the outer form is showing the
        // feeds-and-feeding tab; otherwise FeedingTabEntered does the refresh when that tab is
        // entered.
        if (FWindow.pcForm->currentWidget() == FWindow.findChild<QWidget*>(QStringLiteral("tsFeedsAndfeeding")))
            pcFeedingChange();
    });

    // The menu's shortcuts to the amounts and the ration.
    if (auto* menu = FWindow.findChild<QMenu*>(QStringLiteral("miHorse"))) {
        // Both actions start with empty text; oversett sets their captions.
        miHorseFeedAmounts = Named(menu->addAction(QString()), "miHorseFeedAmounts");
        miShowRation = Named(menu->addAction(QString()), "miShowRation");
        // Shows the outer feeding tab and then the named inner page. If that page is already
        // current, setCurrentWidget would not emit currentChanged, so pcFeedingChange is called
        // directly to still refresh it.
        auto show = [this](const char* Page) {
            if (QWidget* feeding = FWindow.findChild<QWidget*>(QStringLiteral("tsFeedsAndfeeding"))) {
                FWindow.pcForm->setTabVisible(FWindow.pcForm->indexOf(feeding), true);
                FWindow.pcForm->setCurrentWidget(feeding);
            }
            QWidget* page = FeedingPage(Page);
            FWindow.pcFeeding->setTabVisible(FWindow.pcFeeding->indexOf(page), true);
            if (FWindow.pcFeeding->currentWidget() != page)
                FWindow.pcFeeding->setCurrentWidget(page);
            else
                pcFeedingChange();
        };
        // The lambdas capture show by value, so the helper stays valid after the constructor
        // returns.
        connect(miHorseFeedAmounts, &QAction::triggered, this, [show] { show("tsAllocateFeed"); });
        connect(miShowRation, &QAction::triggered, this, [show] { show("tsRation"); });
    }
    // The overview's new-feed shortcut opens the stable list's new-feed page.
    if (auto* b = FWindow.findChild<QPushButton*>(QStringLiteral("btnEnterNewFeed"))) {
        // The shortcut is enabled here and routed to the same handler as the selection page's
        // new-feed button.
        b->setEnabled(true);
        connect(b, &QPushButton::clicked, this, [this] { btnEnterNewFeedClick(); });
    }
}

// Clears the callbacks that capture this, so a late edit or Enter key in the grid cannot call into
// a destroyed object.
THorseFeedingPages::~THorseFeedingPages()
{
    if (FAllocation)
        FAllocation->AmountEdited = nullptr;
    // The dynamic_cast yields null if another delegate was set on the amount column, and the reset
    // is then skipped.
    if (auto* d = dynamic_cast<TMaskedCellDelegate*>(otAllocations->itemDelegateForColumn(THorseAllocationModel::colAmount)))
        d->EnterPressed = nullptr;
}

// Passes through to the window's HO(); callers test the result for null before using it.
THorse* THorseFeedingPages::HO() const { return FWindow.HO(); }

// Looks the page up by object name among pcFeeding's descendants and returns null when no widget
// has that name.
QWidget* THorseFeedingPages::FeedingPage(const char* Name) const
{
    return FWindow.pcFeeding->findChild<QWidget*>(QString::fromLatin1(Name));
}

// ---- building ---------------------------------------------------------------------------------

void THorseFeedingPages::BuildRequirementPage()
{
    // Fills the requirements page with a wrapping calculation caption above an HTML view that
    // takes the remaining height.
    QWidget* page = FeedingPage("tsRequirements");
    auto* layout = new QVBoxLayout(page);
    lblRequirementCalculation = Named(new QLabel(page), "lblRequirementCalculation");
    lblRequirementCalculation->setTextFormat(Qt::PlainText);
    lblRequirementCalculation->setWordWrap(true);
    layout->addWidget(lblRequirementCalculation);
    wbRequirements = CreateHtmlView(page);
    wbRequirements->setObjectName(QStringLiteral("wbRequirements"));
    layout->addWidget(wbRequirements, 1);
}

void THorseFeedingPages::BuildSelectionPage()
{
    // Builds the feed-selection page: header, feed-list combo with its context menu, three feed
    // trees, and the selected-feeds list with its buttons.
    QWidget* page = FeedingPage("tsSelectFeeds");
    auto* layout = new QVBoxLayout(page);
    paSelectFeedsHeader = Named(new QLabel(page), "paSelectFeedsHeader");
    paSelectFeedsHeader->setTextFormat(Qt::PlainText);
    paSelectFeedsHeader->setStyleSheet(
        QStringLiteral("background-color: #CD853F; color: white; font-weight: bold; padding: 3px;"));
    layout->addWidget(paSelectFeedsHeader);

    auto* choice = new QHBoxLayout;
    cbSelectFeedList = Named(new QComboBox(page), "cbSelectFeedList");
    cbSelectFeedList->setMinimumWidth(280);
    cbSelectFeedList->setIconSize(QSize(20, 20));
    cbSelectFeedList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is parented to the combo box and is shown only through the custom context-menu
    // request below.
    pop_SelectFeedList = Named(new QMenu(cbSelectFeedList), "pop_SelectFeedList");
    popReplaceCurrentFeeds = Named(pop_SelectFeedList->addAction(QString()), "popReplaceCurrentFeeds");
    popAddToCurrentFeeds = Named(pop_SelectFeedList->addAction(QString()), "popAddToCurrentFeeds");
    btnQuickFeedsExchange = Named(new QPushButton(page), "btnQuickFeedsExchange");
    btnQuickFeedsExchange->setIcon(dmImageLists().Image20(85));
    // The quick-list exchange button stays hidden until actSelectFeedlistExecute finds that the
    // chosen list is a quick list.
    btnQuickFeedsExchange->hide();
    choice->addWidget(cbSelectFeedList);
    choice->addWidget(btnQuickFeedsExchange);
    choice->addStretch(1);
    layout->addLayout(choice);

    auto* body = new QHBoxLayout;
    // Describes one tree column so the loop below can build all three with the same code and write
    // into the matching member pointers.
    struct TTreePlace {
        QLabel** Header;
        const char* HeaderName;
        const char* Background;
        const char* Foreground;
        QTreeWidget** Tree;
        const char* TreeName;
    };
    for (const TTreePlace& t :
         {TTreePlace{&paRoughageHeader, "paRoughageHeader", "green", "white", &tvRoughages, "tvRoughages"},
          TTreePlace{&paConcentrateHeader, "paConcentrateHeader", "yellow", "black", &tvConcentrates, "tvConcentrates"},
          TTreePlace{&paVitMinHeader, "paVitMinHeader", "blue", "white", &tvVitMin, "tvVitMin"}}) {
        // Each column gets stretch 3 and the selected-feeds column gets 2, so every tree is about
        // one and a half times as wide as the list.
        auto* column = new QVBoxLayout;
        *t.Header = TreeHeader(page, t.HeaderName, t.Background, t.Foreground);
        *t.Tree = Named(new QTreeWidget(page), t.TreeName);
        (*t.Tree)->setHeaderHidden(true);
        (*t.Tree)->installEventFilter(this);
        (*t.Header)->setBuddy(*t.Tree);
        column->addWidget(*t.Header);
        column->addWidget(*t.Tree, 1);
        body->addLayout(column, 3);
        // The tree is copied into a local so the lambda captures the widget itself rather than the
        // loop variable.
        QTreeWidget* tree = *t.Tree;
        connect(tree, &QTreeWidget::itemDoubleClicked, this,
                [this, tree](QTreeWidgetItem* Item) { tvRoughagesDblClick(tree, Item); });
    }
    auto* right = new QVBoxLayout;
    auto* selectedHeader = Named(new QLabel(page), "lblSelectedFeeds");
    right->addWidget(selectedHeader);
    lbSelectedFeeds = Named(new QListWidget(page), "lbSelectedFeeds");
    lbSelectedFeeds->installEventFilter(this);
    selectedHeader->setBuddy(lbSelectedFeeds);
    right->addWidget(lbSelectedFeeds, 1);
    auto* buttons = new QHBoxLayout;
    btnClearHorseFeedList = Named(new QPushButton(page), "btnClearHorseFeedList");
    btnMakeNewHorseFeed = Named(new QPushButton(page), "btnMakeNewHorseFeed");
    buttons->addWidget(btnClearHorseFeedList);
    buttons->addWidget(btnMakeNewHorseFeed);
    right->addLayout(buttons);
    body->addLayout(right, 2);
    layout->addLayout(body, 1);

    // Changes made while FillFeedListChoice refills the combo are ignored; only a user's choice
    // reloads the trees.
    connect(cbSelectFeedList, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFillingChoice)
            actSelectFeedlistExecute();
    });
    // The action visibility is set before popping up, so replace and add appear only when the
    // current list is a quick list.
    connect(cbSelectFeedList, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        pop_SelectFeedListPopup();
        pop_SelectFeedList->popup(cbSelectFeedList->mapToGlobal(At));
    });
    connect(pop_SelectFeedList, &QMenu::aboutToShow, this, [this] { pop_SelectFeedListPopup(); });
    connect(popReplaceCurrentFeeds, &QAction::triggered, this, [this] { popReplaceCurrentFeedsClick(true); });
    connect(popAddToCurrentFeeds, &QAction::triggered, this, [this] { popReplaceCurrentFeedsClick(false); });
    connect(btnQuickFeedsExchange, &QPushButton::clicked, this, [this] { btnQuickFeedsExchangeClick(); });
    connect(btnClearHorseFeedList, &QPushButton::clicked, this, [this] { btnClearHorseFeedListClick(); });
    connect(btnMakeNewHorseFeed, &QPushButton::clicked, this, [this] { btnEnterNewFeedClick(); });
    connect(lbSelectedFeeds, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* Item) { lbSelectedFeedsDblClick(Item); });
}

void THorseFeedingPages::BuildAllocationPage()
{
    // Builds the allocation page: an editable amount grid with up/down spinners, the grazing
    // warning, the ration profile and ratio list on the left, and the pies, nutrient picture and
    // dry-matter gauge on the right.
    QWidget* page = FeedingPage("tsAllocateFeed");
    auto* grid = new QGridLayout(page);
    paRationComposeHeader = Named(new QLabel(page), "paRationComposeHeader");
    paRationComposeHeader->setTextFormat(Qt::PlainText);
    paRationComposeHeader->setStyleSheet(
        QStringLiteral("background-color: #CD853F; color: white; font-weight: bold; padding: 3px;"));
    grid->addWidget(paRationComposeHeader, 0, 0, 1, 2);

    auto* left = new QVBoxLayout;
    auto* gridRow = new QHBoxLayout;
    Panel18 = Named(new QFrame(page), "Panel18");
    auto* panelLayout = new QVBoxLayout(Panel18);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    otAllocations = Named(new QTableView(Panel18), "otAllocations");
    // The model is parented to the table view, so the view owns it.
    FAllocation = new THorseAllocationModel(otAllocations);
    otAllocations->setModel(FAllocation);
    // The amount column gets a masked editor whose object name lets SpinnerClick find open
    // editors; EnterPressed moves to the next row, the same as Enter on the grid.
    auto* amounts = new TMaskedCellDelegate(QStringLiteral("OvcTCNumericField1"), THorseAllocationModel::MaskRole, otAllocations);
    amounts->EnterPressed = [this] { MoveToNextAllocationRow(); };
    otAllocations->setItemDelegateForColumn(THorseAllocationModel::colAmount, amounts);
    otAllocations->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing any key starts an edit, so numbers can be entered without double-clicking, which is
    // kept for opening the feed's nutrient report.
    otAllocations->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::SelectedClicked);
    otAllocations->verticalHeader()->hide();
    otAllocations->horizontalHeader()->setSectionResizeMode(THorseAllocationModel::colName, QHeaderView::Stretch);
    otAllocations->installEventFilter(this);
    panelLayout->addWidget(otAllocations);
    gridRow->addWidget(Panel18, 1);
    auto* spinner = Named(new QWidget(page), "Spinner");
    auto* spinLayout = new QVBoxLayout(spinner);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    SpinnerUp = Named(new QToolButton(spinner), "SpinnerUp");
    SpinnerDown = Named(new QToolButton(spinner), "SpinnerDown");
    SpinnerUp->setArrowType(Qt::UpArrow);
    SpinnerDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {SpinnerUp, SpinnerDown}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus); // the grid keeps its active row
        spinLayout->addWidget(b);
    }
    spinLayout->addStretch(1);
    gridRow->addWidget(spinner);
    left->addLayout(gridRow);
    auto* warning = new QHBoxLayout;
    imgGrazingHorseWarning = Named(new QToolButton(page), "imgGrazingHorseWarning");
    imgGrazingHorseWarning->setIcon(dmImageLists().Image20(27));
    lblGrazingHorsewarning = Named(new QLabel(page), "lblGrazingHorsewarning");
    lblGrazingHorsewarning->setTextFormat(Qt::PlainText);
    warning->addWidget(imgGrazingHorseWarning);
    warning->addWidget(lblGrazingHorsewarning, 1);
    left->addLayout(warning);
    lblRationProfile = Named(new QLabel(page), "lblRationProfile");
    lblRationProfile->setTextFormat(Qt::PlainText);
    lblRationProfile->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Reserves room for three text lines plus 4 pixels, so the layout does not jump when the
    // profile text changes length.
    lblRationProfile->setMinimumHeight(3 * lblRationProfile->fontMetrics().lineSpacing() + 4);
    left->addWidget(lblRationProfile);
    lblNutrientRatios = Named(new QLabel(page), "lblNutrientRatios");
    left->addWidget(lblNutrientRatios);
    lbNutrientRatios = Named(new QListWidget(page), "lbNutrientRatios");
    lblNutrientRatios->setBuddy(lbNutrientRatios);
    left->addWidget(lbNutrientRatios, 1);
    grid->addLayout(left, 1, 0);

    auto* right = new QVBoxLayout;
    pcPies = Named(new QTabWidget(page), "pcPies");
    FramePiePlotComponents = Named(new TFramePiePlot, "FramePiePlotComponents");
    FramePiePlotCarb = Named(new TFramePiePlot, "FramePiePlotCarb");
    // Wraps a pie frame in a margin-free tab; tab titles are left empty here and set by oversett.
    auto pieTab = [this](TFramePiePlot* Frame, const char* Name) {
        auto* tab = Named(new QWidget, Name);
        auto* l = new QVBoxLayout(tab);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(Frame);
        pcPies->addTab(tab, QString());
    };
    pieTab(FramePiePlotComponents, "tsPieFeedComponents");
    pieTab(FramePiePlotCarb, "tsPieCarbohydrates");
    // The pictures' copy buttons (the window's outputs connect them by name): the pies' in
    // the corner of their tabs, the others beside their picture.
    auto copyButton = [](QWidget* Parent, const char* Name) {
        auto* b = Named(new QPushButton(Parent), Name);
        b->setIcon(dmImageLists().Image20(10));
        b->setIconSize(QSize(16, 16));
        return b;
    };
    btnCopyToClipboard_FeedPiesChart = copyButton(pcPies, "btnCopyToClipboard_FeedPiesChart");
    pcPies->setCornerWidget(btnCopyToClipboard_FeedPiesChart, Qt::TopRightCorner);
    right->addWidget(pcPies);
    pnlNutrients = Named(new QWidget(page), "pnlNutrients");
    auto* nutrients = new QHBoxLayout(pnlNutrients);
    nutrients->setContentsMargins(0, 0, 0, 0);
    imgNutrients = Named(new QLabel(pnlNutrients), "imgNutrients");
    // The nutrient picture has a fixed size because DrawRationNutrientImage renders it at the
    // label's width and height.
    imgNutrients->setFixedSize(367, 200);
    nutrients->addWidget(imgNutrients);
    btnCopyToClipBoard_imgNutrients = copyButton(pnlNutrients, "btnCopyToClipBoard_imgNutrients");
    nutrients->addWidget(btnCopyToClipBoard_imgNutrients, 0, Qt::AlignTop);
    right->addWidget(pnlNutrients);
    paNutrientCoverage = Named(new QFrame(page), "paNutrientCoverage");
    auto* coverage = new QHBoxLayout(paNutrientCoverage);
    coverage->setContentsMargins(0, 0, 0, 0);
    imgTotalDMAllocation = Named(new QLabel(paNutrientCoverage), "imgTotalDMAllocation");
    coverage->addWidget(imgTotalDMAllocation);
    btnCopyToClipboard_FeedDMAllocation = copyButton(paNutrientCoverage, "btnCopyToClipboard_FeedDMAllocation");
    coverage->addWidget(btnCopyToClipboard_FeedDMAllocation, 0, Qt::AlignTop);
    coverage->addStretch(1);
    // The gauge sits under the ration's summary, where the left column has room.
    left->insertWidget(left->indexOf(lblNutrientRatios), paNutrientCoverage);
    right->addStretch(1);
    grid->addLayout(right, 1, 1);
    grid->setColumnStretch(0, 1);

    // Each committed amount edit redraws the dependent pictures and lists; the row argument is not
    // used.
    FAllocation->AmountEdited = [this](int) { AfterAllocationEdit(); };
    connect(SpinnerUp, &QToolButton::clicked, this, [this] { SpinnerClick(true); });
    connect(SpinnerDown, &QToolButton::clicked, this, [this] { SpinnerClick(false); });
    connect(otAllocations, &QTableView::doubleClicked, this, [this] { otAllocationsDblClick(); });
    // Row 0 shows the grazing warning only when the horse is grazing; any other current row hides
    // it.
    connect(otAllocations->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) {
                // The grazing warning goes with the first row.
                const bool show = Current.row() == 0 && HO() && HO()->IsGrazing;
                imgGrazingHorseWarning->setVisible(show);
                lblGrazingHorsewarning->setVisible(show);
            });
    // The warning button jumps to the selection page, where the grazing controls are, and
    // refreshes it explicitly.
    connect(imgGrazingHorseWarning, &QToolButton::clicked, this, [this] {
        FWindow.pcFeeding->setCurrentWidget(FeedingPage("tsSelectFeeds"));
        pcFeedingChange();
    });
}

void THorseFeedingPages::oversett()
{
    // Without a horse the ration name is empty, so the headers show only their fixed caption.
    THorse* h = HO();
    const QString ration = h ? RationNameDisplayText(*h->FeedList) : QString();
    paSelectFeedsHeader->setText(T("SelectFeedsTxt") + u' ' + ration);
    paRationComposeHeader->setText(T("RationCompositionTxt") + u' ' + ration);
    paRoughageHeader->setText(T("RoughageTxt"));
    paConcentrateHeader->setText(T("ConcentrateTxt"));
    paVitMinHeader->setText(T("VitMinTxt"));
    tvRoughages->setAccessibleName(T("RoughageTxt"));
    tvConcentrates->setAccessibleName(T("ConcentrateTxt"));
    tvVitMin->setAccessibleName(T("VitMinTxt"));
    if (auto* l = FWindow.findChild<QLabel*>(QStringLiteral("lblSelectedFeeds")))
        l->setText(T("SelectedFeedsTxt"));
    lbSelectedFeeds->setAccessibleName(T("SelectedFeedsTxt"));
    lbSelectedFeeds->setToolTip(T("DblClickToShowTxt") + u' ' + TLower("NutrientConcentrationTxt") +
                                QStringLiteral(". ") + T("RClickTxt") + u' ' + TLower("FeedTxt") + u' ' +
                                T("ToDeleteTxt"));
    cbSelectFeedList->setAccessibleName(T("FeedListTxt"));
    popReplaceCurrentFeeds->setText(T("ReplaceTxt") + u' ' + TLower("FeedsInFeedListTxt"));
    popAddToCurrentFeeds->setText(T("AddToFeedListTxt"));
    btnClearHorseFeedList->setText(T("DeleteTxt"));
    btnClearHorseFeedList->setToolTip(T("DeleteAllTxt") + u' ' + TLower("FeedsTxt"));
    btnQuickFeedsExchange->setToolTip(T("UseTxt") + u' ' + TLower("QuickFeedListTxt"));
    btnQuickFeedsExchange->setText(btnQuickFeedsExchange->toolTip());
    btnMakeNewHorseFeed->setText(T("NewFeedTxt"));
    otAllocations->setAccessibleName(T("RationTxt"));
    SpinnerUp->setAccessibleName(T("UpTxt"));
    SpinnerDown->setAccessibleName(T("DownTxt"));
    lblNutrientRatios->setText(T("NutrientRatiosTxt"));
    lbNutrientRatios->setAccessibleName(T("NutrientRatiosTxt"));
    imgNutrients->setAccessibleName(T("NutrientsTxt"));
    imgGrazingHorseWarning->setAccessibleName(T("PastureTxt"));
    lblGrazingHorsewarning->setText(T("PastureTxt"));
    // Tab 0 is the feed-components pie and tab 1 the carbohydrate pie, in the order pieTab added
    // them.
    pcPies->setTabText(0, T("RationCompositionTxt"));
    pcPies->setTabText(1, T("CarbohydrateIntakeTxt"));
    struct TCopyCaption {
        QPushButton* Button;
        const char* What;
    };
    // All three copy buttons share the same caption; only the accessible name and tooltip name
    // what each copies.
    for (const TCopyCaption& c : {TCopyCaption{btnCopyToClipboard_FeedPiesChart, "ImageTxt"},
                                  TCopyCaption{btnCopyToClipBoard_imgNutrients, "NutrientsTxt"},
                                  TCopyCaption{btnCopyToClipboard_FeedDMAllocation, "DryMatterTxt"}}) {
        c.Button->setText(T("CopyTxt"));
        c.Button->setAccessibleName(T("CopyTxt") + u' ' + TLower(c.What));
        c.Button->setToolTip(c.Button->accessibleName());
    }
    // The menu actions exist only if the window has a miHorse menu, so they are checked before
    // use.
    if (miHorseFeedAmounts)
        miHorseFeedAmounts->setText(T("AllocateFeedTxt"));
    if (miShowRation)
        miShowRation->setText(h ? RationCaptionText(*h->FeedList) : T("RationTxt"));
    FRationPage->oversett();
    FNutrientGraphs->oversett();
    // Signals a header change over every column so the grid fetches its column captions again.
    FAllocation->headerDataChanged(Qt::Horizontal, 0, THorseAllocationModel::colCount - 1);
    // The sub-pages get their captions through their own oversett.
    FMealSheet->oversett();
    FGrazing->oversett();
}

// ---- the refresh -----------------------------------------------------------------------------

void THorseFeedingPages::FeedingTabEntered()
{
    // Entering the feeding tab first picks the feed list for the trees: the stable's feed list, if
    // no list was chosen before and the horse has a stable.
    THorse* h = HO();
    if (!h)
        return;
    if (FTreeFeedListName.isEmpty() && h->OwnerStablePtr)
        FTreeFeedListName = h->OwnerStablePtr->StableFeedList().FeedListName;
    // Marks in the tree list which of its feeds the horse's ration holds before the current page
    // is drawn.
    PrepareFeedSelections(TreeFeedList(), *h->FeedList);
    pcFeedingChange();
}

void THorseFeedingPages::pcFeedingChange()
{
    // FRefreshing blocks re-entry. Several refreshes call setCurrentWidget on pcFeeding, which
    // emits currentChanged and would otherwise start this method again from inside itself.
    if (!HO() || FRefreshing)
        return;
    FRefreshing = true;
    // Only refreshes that produce printable output set this again; RefreshRequirementPage does.
    FHasPrintableOutPut = false;
    // The page is chosen by its object name; a name with no branch below, or no current page,
    // refreshes nothing.
    const QString page = FWindow.pcFeeding->currentWidget() ? FWindow.pcFeeding->currentWidget()->objectName()
                                                            : QString();
    try {
        if (page == QLatin1String("tsRequirements")) {
            FComparison->FillNutrientNames();
            RefreshRequirementPage();
        } else if (page == QLatin1String("tsSelectFeeds")) {
            RefreshSelectionPage();
        } else if (page == QLatin1String("tsAllocateFeed")) {
            RefreshAllocationPage();
        } else if (page == QLatin1String("tsRation")) {
            FRationPage->Refresh();
        } else if (page == QLatin1String("tsNutrientGraphics")) {
            if (auto* info = FWindow.findChild<QWidget*>(QStringLiteral("paNutrientInfo")))
                info->hide();
            FNutrientGraphs->pcNutrientGraphChange();
        } else if (page == QLatin1String("tsMakeMobileRation")) {
            if (auto* qr = FWindow.findChild<QWidget*>(QStringLiteral("imgQRCodeMobileURL")))
                qr->hide();
        } else if (page == QLatin1String("tsMealSheet")) {
            FMealSheet->Refresh();
        }
        // The ration history refreshes with its page.
    } catch (const std::exception& e) {
        // The flag is reset after the catch, so a std::exception from a refresh does not leave
        // later tab switches blocked.
        HorseFeedingReport(e);
    }
    FRefreshing = false;
}

// Goes through the window so the outer and inner tabs are both handled there.
void THorseFeedingPages::ShowAllocateFeedPage() { FWindow.ShowFeedingPage(QStringLiteral("tsAllocateFeed")); }

void THorseFeedingPages::RefreshRequirementPage()
{
    // Relies on pcFeedingChange having checked HO(); h is dereferenced without a test.
    THorse* h = HO();
    // The window's controls are copied into the horse first, so the requirements are computed from
    // what is on screen.
    FWindow.ControlsToHorse();
    // With a requirement system loaded the caption shows its calculation text; otherwise it shows
    // the feed list's own info text.
    lblRequirementCalculation->setText(RequirementSystemLoaded() ? RequirementSetupCalculationText()
                                                                 : h->FeedList->InfoStreng());
    wbRequirements->SetHtml(RequirementsAsHTML(*h));
    RequirementsAsHTMLFile(*h);
    FHasPrintableOutPut = true;
}

QString THorseFeedingPages::SelectedFeedsHeader() const
{
    return T("SelectFeedsTxt") + u' ' + (HO() ? RationNameDisplayText(*HO()->FeedList) : QString());
}

void THorseFeedingPages::RefreshSelectionPage()
{
    // Painting is turned off while the combo, lists and trees are rebuilt, so the page appears
    // once, fully filled.
    QWidget* page = FeedingPage("tsSelectFeeds");
    page->setUpdatesEnabled(false);
    FillFeedListChoice();
    // Index 1 selects grazing and 0 not grazing, following the horse's IsGrazing flag.
    FGrazing->SetGrazingItemIndex(HO()->IsGrazing ? 1 : 0);
    paSelectFeedsHeader->setText(SelectedFeedsHeader());
    FillSelectedFeedsList();
    // Called explicitly because FillFeedListChoice suppresses the combo's change handler while it
    // refills.
    actSelectFeedlistExecute();
    FGrazing->ShowGrazingControls();
    // Inside a refresh this does not start another refresh, because FRefreshing is still set.
    FWindow.pcFeeding->setCurrentWidget(page);
    page->setUpdatesEnabled(true);
}

// ---- feed selection --------------------------------------------------------------------------

void THorseFeedingPages::FillFeedListChoice()
{
    THorse* h = HO();
    if (!h)
        return;
    // Clearing, adding and selecting items all emit currentIndexChanged; the flag keeps the
    // connected handler from reloading the trees in the middle of the fill.
    FFillingChoice = true;
    cbSelectFeedList->clear();
    for (const QString& name : GetFeedListChoiceNames(*h)) {
        const int icon = FeedListChoiceIcon(name);
        // A negative icon index means the name has no icon, and an empty icon is used instead.
        cbSelectFeedList->addItem(icon >= 0 ? dmImageLists().Image20(icon) : QIcon(), name);
    }
    // Preselects the stable's feed list by exact, case-sensitive name. If it is not in the combo,
    // findText returns -1 and the combo is left with no selection.
    if (h->OwnerStablePtr)
        cbSelectFeedList->setCurrentIndex(cbSelectFeedList->findText(h->OwnerStablePtr->StableFeedList().FeedListName,
                                                                     Qt::MatchExactly | Qt::MatchCaseSensitive));
    FFillingChoice = false;
}

TFeedList* THorseFeedingPages::TreeFeedList() const
{
    // Returns null without a horse or before any list is chosen; every caller treats null as no
    // tree list.
    if (!HO() || FTreeFeedListName.isEmpty())
        return nullptr;
    // Quick lists are held by the user's collection for the whole run.
    return FindChoosableFeedList(FTreeFeedListName, *HO()).List;
}

void THorseFeedingPages::FillSelectedFeedsList()
{
    THorse* h = HO();
    if (!h)
        return;
    lbSelectedFeeds->clear();
    // An empty ration shows a single placeholder line with no feed ID attached, and the tree marks
    // are left as they are.
    if (h->FeedList->Count() == 0) {
        lbSelectedFeeds->addItem(T("NoFeedsSelectedTxt"));
        FGrazing->SelectedFeedsFilled();
        return;
    }
    // Each line keeps its feed's ID in Qt::UserRole next to the shown name.
    for (const auto& [name, id] : SelectedFeedLines(*h->FeedList)) {
        auto* item = new QListWidgetItem(name, lbSelectedFeeds);
        item->setData(Qt::UserRole, id);
    }
    // Tree marks are brought up to date only when the chosen tree list can still be found.
    if (TFeedList* tree = TreeFeedList()) {
        MarkRationFeedsInList(*tree, *h->FeedList);
        for (QTreeWidget* t : {tvRoughages, tvConcentrates, tvVitMin})
            MarkSelectedFeedsInTree(t);
    }
    // Called on both paths, so the grazing controls see the list in its final state.
    FGrazing->SelectedFeedsFilled();
}

void THorseFeedingPages::actSelectFeedlistExecute()
{
    THorse* h = HO();
    if (!h)
        return;
    const QString name = cbSelectFeedList->currentText();
    // The exchange button is shown only when the chosen name is a quick list.
    btnQuickFeedsExchange->setVisible(FindQuickFeedList(name) != nullptr);
    const TFeedListHandle list = FindChoosableFeedList(name, *h);
    // A name that no longer resolves clears the remembered name, so TreeFeedList returns null and
    // the other handlers do nothing until a valid list is chosen.
    if (!list) {
        // The list is gone (deleted meanwhile): nothing to show.
        FTreeFeedListName.clear();
        for (QTreeWidget* t : {tvRoughages, tvConcentrates, tvVitMin})
            ClearFeedTree(t);
        return;
    }
    FTreeFeedListName = name;
    // The same list fills all three trees, each filtered to one feed class.
    FillFeedTree(list.List, tvRoughages, RoughageFeedClass);
    FillFeedTree(list.List, tvConcentrates, ConcentrateFeedClass);
    FillFeedTree(list.List, tvVitMin, VitMinFeedClass);
    // The ration's feeds are marked in the list before the trees read those marks.
    MarkRationFeedsInList(*list.List, *h->FeedList);
    for (QTreeWidget* t : {tvRoughages, tvConcentrates, tvVitMin})
        MarkSelectedFeedsInTree(t);
}

int THorseFeedingPages::MarkSelectedFeedsInTree(QTreeWidget* Tree)
{
    // Sets each feed node's state from the tree list's selection mark: 1 for selected, -1 for not
    // selected. Nodes whose ID the list does not know are left as they are. Returns the count from
    // the first top-level item's subtree, which also updates its group captions.
    const TFeedList* list = TreeFeedList();
    Tree->setUpdatesEnabled(false);
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        QTreeWidgetItem* item = *it;
        // Without a list nothing is marked, and the count below comes out as zero.
        if (!IsFeedNode(item) || !list)
            continue;
        if (const TFeedInfo* info = list->GetInfo(NodeID(item)))
            SetNodeStateIndex(item, info->Selected() ? 1 : -1);
    }
    const int n = CountSelectedFeedsInNode(Tree->topLevelItem(0), list);
    Tree->setUpdatesEnabled(true);
    return n;
}

// Serves all three trees and Enter from eventFilter. Only feed nodes whose ID is in the current
// tree list toggle; group nodes, null items and unknown IDs are ignored.
void THorseFeedingPages::tvRoughagesDblClick(QTreeWidget* Tree, QTreeWidgetItem* Item)
{
    THorse* h = HO();
    TFeedList* list = TreeFeedList();
    if (!h || !list || !Item || !IsFeedNode(Item))
        return;
    try {
        const int id = NodeID(Item);
        if (!list->HasFeedID(id))
            return;
        // ToggleFeedInRation reports whether the feed is now in the ration, which picks the node's
        // state: 1 if it is, -1 if not.
        const bool marked = ToggleFeedInRation(*list, *h->FeedList, id);
        SetNodeStateIndex(Item, marked ? 1 : -1);
        FillSelectedFeedsList();
        // Every feed in the ration is marked selected after the toggle, before the tree is marked
        // again.
        h->FeedList->SelectAllFeeds();
        MarkSelectedFeedsInTree(Tree);
        // Adding or removing a feed can change which feeding tabs are worth showing.
        FWindow.SetFeedingTabVisibility();
    } catch (const std::exception& e) {
        HorseFeedingReport(e);
    }
}

void THorseFeedingPages::btnQuickFeedsExchangeClick()
{
    THorse* h = HO();
    // Acts only when a horse is open and the combo's current name resolves to a quick list.
    const auto quick = FindQuickFeedList(cbSelectFeedList->currentText());
    if (!h || !quick)
        return;
    ExchangeWithQuickList(*h->FeedList, *quick);
    FillSelectedFeedsList();
    FWindow.SetFeedingTabVisibility();
}

void THorseFeedingPages::pop_SelectFeedListPopup()
{
    const QString name = cbSelectFeedList->currentText();
    // An empty combo text always hides both actions, without looking for a quick list.
    const bool quick = !name.isEmpty() && FindQuickFeedList(name) != nullptr;
    popReplaceCurrentFeeds->setVisible(quick);
    popAddToCurrentFeeds->setVisible(quick);
}

// Replace true swaps the ration's feeds for the chosen list's feeds; false adds them. The chosen
// list must still resolve, or nothing happens.
void THorseFeedingPages::popReplaceCurrentFeedsClick(bool Replace)
{
    THorse* h = HO();
    if (!h)
        return;
    const TFeedListHandle list = FindChoosableFeedList(cbSelectFeedList->currentText(), *h);
    if (!list)
        return;
    TakeFeedsFromList(*h->FeedList, *list.List, Replace);
    FillSelectedFeedsList();
    FWindow.SetFeedingTabVisibility();
}

void THorseFeedingPages::btnEnterNewFeedClick()
{
    THorse* h = HO();
    // New feeds go into the stable's feed list, so a horse without a stable has nowhere to put one
    // and the click does nothing.
    if (!h || !h->OwnerStablePtr)
        return;
    try {
        TFeedList& list = h->OwnerStablePtr->StableFeedList();
        // The feed-list window is shown first and then switched to its new-feed page, if a
        // feed-list window service is available.
        list.ShowfrmFeedListInfo();
        if (IFeedListWindows* windows = FeedListWindows())
            windows->pcFormChange(&list, IFeedListWindows::pgNewFeed);
    } catch (const std::exception& e) {
        HorseFeedingReport(e);
    }
}

void THorseFeedingPages::lbSelectedFeedsDblClick(QListWidgetItem* Item)
{
    THorse* h = HO();
    if (!h || !Item)
        return;
    // The feed is looked up by the line's shown text, not by the ID stored with the item.
    const std::shared_ptr<TFeed> feed = h->FeedList->GetFeed(Item->text());
    if (!feed) {
        UserNotifier().ShowMessage(T("FeedTxt") + u' ' + TLower("NotFoundTxt"));
        return;
    }
    ShowHtmlWindow(ReportComplete_NutrientValuesAsHTML(*feed), feed->FeedName(), wtMedium, false);
}

void THorseFeedingPages::btnClearHorseFeedListClick()
{
    THorse* h = HO();
    if (!h)
        return;
    // Only an explicit Yes clears the ration; any other answer, including closing the dialog,
    // keeps it.
    if (UserNotifier().Ask(TDialogKind::YesNo, T("WarningTxt"), T("DeleteAllFeedsTxt") + u'?') !=
        TDialogAnswer::Yes)
        return;
    h->FeedList->Clear();
    FillSelectedFeedsList();
    FWindow.SetFeedingTabVisibility();
}

// ---- allocation ------------------------------------------------------------------------------

void THorseFeedingPages::RefreshAllocationPage()
{
    // Like RefreshRequirementPage, this relies on pcFeedingChange having checked HO().
    THorse* h = HO();
    FWindow.ControlsToHorse();
    // The grazing intake is adjusted only when other feed is given; with no kilos of feed there is
    // nothing to adjust it against.
    if (h->IsGrazing && h->FeedList->TotalKiloFeed() > 0)
        FGrazing->JusterBeiteInntak();
    FAllocation->SetHorse(h);
    // The grid panel fits its rows plus the heading. For example, with 3 feeds and 30-pixel rows,
    // rows is 4 and the height is 4 × 30 + 12 = 132. From 8 feeds on (rows above 8) it stops at 9
    // × 30 = 270 and the grid scrolls.
    const int rowHeight = otAllocations->verticalHeader()->defaultSectionSize();
    const int rows = FAllocation->rowCount() + 1; // with the heading
    Panel18->setFixedHeight(rows > 8 ? 9 * rowHeight : rowHeight * rows + 12);
    UpdateNutrientCoverageVisibility();
    // With no feed weighed in, the nutrient picture, profile and gauge are hidden rather than
    // drawn empty.
    const bool fed = h->FeedList->TotalKiloFeed() > 0;
    if (fed) {
        pnlNutrients->show();
        DrawRationComposition();
    } else {
        pnlNutrients->hide();
    }
    lblRationProfile->setVisible(fed);
    imgTotalDMAllocation->setVisible(fed);
    if (fed)
        DrawDryMatterGauge();
    FillNutrientRatioList();
    paRationComposeHeader->setText(T("RationCompositionTxt") + u' ' + RationNameDisplayText(*h->FeedList));
    imgGrazingHorseWarning->setVisible(h->IsGrazing);
    lblGrazingHorsewarning->setVisible(h->IsGrazing);
    // The first row's amount cell is made current, so typing edits that amount at once.
    if (FAllocation->rowCount() > 0)
        otAllocations->setCurrentIndex(FAllocation->index(0, THorseAllocationModel::colAmount));
    FWindow.pcFeeding->setCurrentWidget(FeedingPage("tsAllocateFeed"));
    otAllocations->setFocus();
}

void THorseFeedingPages::AfterAllocationEdit()
{
    THorse* h = HO();
    if (!h)
        return;
    // For a grazing horse, editing an amount changes the grazing intake, so the grid is told to
    // read all amounts again, not just the edited one.
    if (h->IsGrazing) {
        FGrazing->JusterBeiteInntak();
        FAllocation->AmountsChanged();
    }
    // The feed list is stamped with the current time for each edit.
    h->FeedList->SetLastUpdated(ClockNow());
    DrawRationComposition();
    FillNutrientRatioList();
    UpdateNutrientCoverageVisibility();
    DrawDryMatterGauge();
    FWindow.SetFeedingTabVisibility();
}

void THorseFeedingPages::SpinnerClick(bool Up)
{
    // Does nothing without a horse or with an empty grid.
    THorse* h = HO();
    if (!h || FAllocation->rowCount() == 0)
        return;
    // Editing stops without taking what was typed.
    // (Editors closed before may still wait for deletion: the view ignores those.)
    for (QLineEdit* editor : otAllocations->findChildren<QLineEdit*>(QStringLiteral("OvcTCNumericField1")))
        emit otAllocations->itemDelegateForColumn(THorseAllocationModel::colAmount)
            ->closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Focus goes back to the grid before the row is read, so the spinner steps the row the user
    // was on.
    otAllocations->setFocus();
    int row = otAllocations->currentIndex().row();
    // With no valid current row the first row is used and made current. For example, current row
    // -1 becomes row 0.
    if (row < 0 || row >= FAllocation->rowCount()) {
        row = 0;
        otAllocations->setCurrentIndex(FAllocation->index(0, THorseAllocationModel::colAmount));
    }
    const int id = FAllocation->FeedIDOfRow(row);
    // A row with no feed ID, or a step the feed list refuses, changes nothing and redraws nothing.
    if (id == 0 || !StepFeedAmount(*h->FeedList, id, Up))
        return;
    FAllocation->AmountsChanged();
    AfterAllocationEdit();
    // The ration tab is shown only while some feed is weighed in, so stepping the last amount down
    // to zero hides it.
    if (QWidget* ration = FeedingPage("tsRation"))
        FWindow.pcFeeding->setTabVisible(FWindow.pcFeeding->indexOf(ration), h->FeedList->TotalKiloFeed() > 0);
    FWindow.UpdateResetMenu();
}

void THorseFeedingPages::DrawRationComposition()
{
    THorse* h = HO();
    if (!h)
        return;
    pnlNutrients->show();
    // The current pie tab is remembered and restored at the end, so redrawing keeps the pie the
    // user was looking at.
    const int shownPie = pcPies->currentIndex();
    DrawRationNutrientImage();
    TRationComposition c = RationComposition(*h);
    lblRationProfile->setVisible(c.ProfileVisible);
    // The profile text is replaced only when the composition provides a summary; otherwise the old
    // text stays.
    if (c.Summary)
        lblRationProfile->setText(*c.Summary);

    // Each frame gets its configuration and a fresh dataset, moved out of the composition, before
    // it draws. The carbohydrate pie uses the composition's scaling and the components pie uses 1.
    FramePiePlotCarb->PiePlotConfiguration = c.CarbConfiguration;
    FramePiePlotCarb->PlotDataset = std::make_unique<TPlotDataSet>(std::move(c.Carbohydrates));
    FramePiePlotCarb->DrawPiePlot(c.CarbScaling);
    FramePiePlotComponents->PiePlotConfiguration = c.ComponentsConfiguration;
    FramePiePlotComponents->PlotDataset = std::make_unique<TPlotDataSet>(std::move(c.Components));
    FramePiePlotComponents->DrawPiePlot(1);
    pcPies->setCurrentIndex(shownPie);
}

void THorseFeedingPages::DrawRationNutrientImage()
{
    // The picture is rendered at the label's fixed size of 367 × 200.
    if (THorse* h = HO())
        imgNutrients->setPixmap(QPixmap::fromImage(RenderRationGraphic(*h, imgNutrients->width(), imgNutrients->height())));
}

void THorseFeedingPages::DrawDryMatterGauge()
{
    // The global function of the same name does the drawing; the :: prefix keeps this call from
    // calling the member itself.
    if (THorse* h = HO())
        ::DrawDryMatterGauge(*h, imgTotalDMAllocation);
}

void THorseFeedingPages::UpdateNutrientCoverageVisibility()
{
    // The coverage gauge and the ratio list with its caption are shown only when some kilos of
    // feed are allocated.
    const bool fed = HO() && HO()->FeedList->TotalKiloFeed() > 0;
    paNutrientCoverage->setVisible(fed);
    lbNutrientRatios->setVisible(fed);
    lblNutrientRatios->setVisible(fed);
}

void THorseFeedingPages::FillNutrientRatioList()
{
    lbNutrientRatios->clear();
    // The list is cleared even without a horse, so it never shows an earlier horse's ratios.
    if (THorse* h = HO())
        lbNutrientRatios->addItems(NutrientRatioLines(*h->FeedList));
}

void THorseFeedingPages::otAllocationsDblClick()
{
    THorse* h = HO();
    // ID 0 stands for no horse or a row with no feed, and the double-click then does nothing.
    const int id = h ? FAllocation->FeedIDOfRow(otAllocations->currentIndex().row()) : 0;
    if (id == 0)
        return;
    if (const std::shared_ptr<TFeed> feed = h->FeedList->GetFeed(id))
        ShowHtmlWindow(ReportComplete_NutrientValuesAsHTML(*feed), feed->FeedName(), wtMedium, false);
}

void THorseFeedingPages::MoveToNextAllocationRow()
{
    // Moves to the next row and wraps to the first after the last. For example, with 3 rows and
    // current row 2, 2 + 1 >= 3 gives row 0. An invalid current index has row -1 and lands on row
    // 0 in the amount column.
    const int rows = FAllocation->rowCount();
    if (rows == 0)
        return;
    const QModelIndex current = otAllocations->currentIndex();
    const int row = current.row() + 1 >= rows ? 0 : current.row() + 1;
    otAllocations->setCurrentIndex(FAllocation->index(row, current.isValid() ? current.column()
                                                                             : int(THorseAllocationModel::colAmount)));
    // Repaints the viewport so the new current cell's highlight shows at once.
    otAllocations->viewport()->update();
}

bool THorseFeedingPages::eventFilter(QObject* Watched, QEvent* Event)
{
    // Handles only Return and Enter on the grid, the three trees and the selected-feeds list; all
    // other events go to the base handler.
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Returning true consumes Enter, so the grid moves down a row instead of starting or
        // ending an edit itself.
        if (enter && Watched == otAllocations) {
            MoveToNextAllocationRow();
            return true;
        }
        if (enter) {
            // Return on a tree item or a selected feed does what a double-click does.
            for (QTreeWidget* t : {tvRoughages, tvConcentrates, tvVitMin})
                if (Watched == t) {
                    tvRoughagesDblClick(t, t->currentItem());
                    return true;
                }
            if (Watched == lbSelectedFeeds) {
                lbSelectedFeedsDblClick(lbSelectedFeeds->currentItem());
                return true;
            }
        }
    }
    return QObject::eventFilter(Watched, Event);
}
