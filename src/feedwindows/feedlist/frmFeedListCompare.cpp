/*
 * The comparison page of the feed list window: the user ticks feeds in one tree and nutrients in
 * another, and the page shows an HTML report of those feeds and nutrients. CollectSelection reads
 * both trees into CompareState, which ApplySorting and CompareHTML then read. Each result button
 * flips one field of CompareState and rebuilds the report through ShowComparison, which does
 * nothing unless this page is active. A sort link clicked in the report comes back through the
 * view's intercepted scheme to SortLinkClicked. The window builds the page in BuildComparePage and
 * refills it through FillCompareFeeds.
 */
#include "frmFeedListCompare.h"

#include "feedwindows/feedlist/frmFeedList.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmPickString.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uHtmlView.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "output/ui/web/uWebViewHelper.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {


// Each nutrient node keeps its own state (-1 off, 0 a ticked group, 1 a ticked nutrient) in this
// role, apart from the check box that displays it.
constexpr int NutrientStateRole = Qt::UserRole + 1;
// Marks group nodes, so that SetNutrientState and the click handler treat them differently from
// nutrient leaves.
constexpr int NutrientGroupRole = Qt::UserRole + 2;

// A centred column header with fixed colours, used above both pick trees.
QLabel* CompareHeader(QWidget* Parent, const char* Name)
{
    auto* label = new QLabel(Parent);
    label->setObjectName(QString::fromLatin1(Name));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: #2E5E3E; color: white; font-weight: bold; "
                                        "padding: 3px; }"));
    return label;
}

QPushButton* CompareButton(QWidget* Parent, const char* Name)
{
    auto* button = new QPushButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    return button;
}

} // namespace

// The page is built in two group boxes that replace each other: the pick trees and the results
// view. Only the pick box shows at first.
TFeedComparePage::TFeedComparePage(TfrmFeedListInfo* Form, QWidget* Parent) : QWidget(Parent), FForm(Form)
{
    setObjectName(QStringLiteral("FeedComparePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    grbPickFeeds = new QGroupBox(this);
    grbPickFeeds->setObjectName(QStringLiteral("grbPickFeeds"));
    auto* pick = new QGridLayout(grbPickFeeds);
    paSelectCompareFeedsHeader = CompareHeader(grbPickFeeds, "paSelectCompareFeedsHeader");
    tvSelectCompareFeeds = new QTreeWidget(grbPickFeeds);
    tvSelectCompareFeeds->setObjectName(QStringLiteral("tvSelectCompareFeeds"));
    tvSelectCompareFeeds->setHeaderHidden(true);
    ConnectFeedTreeClicks(tvSelectCompareFeeds);
    paSelectNutrientsHeader = CompareHeader(grbPickFeeds, "paSelectNutrientsHeader");
    // Double-clicks on this label are caught in eventFilter and tick or clear every nutrient.
    paSelectNutrientsHeader->installEventFilter(this);
    tvSelectNutrients = new QTreeWidget(grbPickFeeds);
    tvSelectNutrients->setObjectName(QStringLiteral("tvSelectNutrients"));
    tvSelectNutrients->setHeaderHidden(true);
    // Key presses on the nutrient tree also go through eventFilter, so the keyboard can tick
    // nutrients.
    tvSelectNutrients->installEventFilter(this);
    btnReset = CompareButton(grbPickFeeds, "btnReset");
    btnCompare = CompareButton(grbPickFeeds, "btnCompare");
    btnSortOnNutrient = CompareButton(grbPickFeeds, "btnSortOnNutrient");
    pick->addWidget(paSelectCompareFeedsHeader, 0, 0);
    pick->addWidget(tvSelectCompareFeeds, 1, 0);
    pick->addWidget(paSelectNutrientsHeader, 0, 1);
    pick->addWidget(tvSelectNutrients, 1, 1);
    btnSelectionHelp = CompareButton(grbPickFeeds, "btnSelectionHelp");
    btnSelectionHelp->setText(QStringLiteral("?"));
    auto* pickButtons = new QHBoxLayout;
    pickButtons->addWidget(btnSelectionHelp);
    pickButtons->addStretch();
    pickButtons->addWidget(btnReset);
    pickButtons->addWidget(btnCompare);
    pickButtons->addWidget(btnSortOnNutrient);
    pick->addLayout(pickButtons, 2, 0, 1, 2);
    layout->addWidget(grbPickFeeds, 1);

    grbResults = new QGroupBox(this);
    grbResults->setObjectName(QStringLiteral("grbResults"));
    auto* results = new QVBoxLayout(grbResults);
    auto* header = new QHBoxLayout;
    lblEPInfo = new QLabel(grbResults);
    lblEPInfo->setObjectName(QStringLiteral("lblEPInfo"));
    btnPrintFeedComparison = CompareButton(grbResults, "btnPrintFeedComparison");
    btnCloseCompare = CompareButton(grbResults, "btnCloseCompare");
    btnToggleDM = CompareButton(grbResults, "btnToggleDM");
    btnToggleSortDirection = CompareButton(grbResults, "btnToggleSortDirection");
    btnToggleDisplay = CompareButton(grbResults, "btnToggleDisplay");
    header->addWidget(lblEPInfo, 1);
    for (QPushButton* b : {btnPrintFeedComparison, btnCloseCompare, btnToggleDM, btnToggleSortDirection,
                           btnToggleDisplay})
        header->addWidget(b);
    results->addLayout(header);
    EdgeCompare = CreateHtmlView(grbResults);
    EdgeCompare->setObjectName(QStringLiteral("EdgeCompare"));
    // Links that use the sort scheme are handed to SortLinkClicked instead of being followed by
    // the view.
    EdgeCompare->SetInterceptedScheme(CompareSortScheme());
    results->addWidget(EdgeCompare, 1);
    layout->addWidget(grbResults, 1);
    grbResults->hide();

    connect(btnCompare, &QPushButton::clicked, this, [this] { btnCompareClick(); });
    connect(btnSelectionHelp, &QPushButton::clicked, this, [this] { FForm->ShowHelp(TFeedListHelp::Selection); });
    connect(btnSortOnNutrient, &QPushButton::clicked, this, [this] { btnSortOnNutrientClick(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { btnResetClick(); });
    connect(btnCloseCompare, &QPushButton::clicked, this, [this] { btnCloseCompareClick(); });
    connect(btnToggleDM, &QPushButton::clicked, this, [this] { btnToggleDMClick(); });
    connect(btnToggleDisplay, &QPushButton::clicked, this, [this] { btnToggleDisplayClick(); });
    connect(btnToggleSortDirection, &QPushButton::clicked, this, [this] { btnToggleSortDirectionClick(); });
    connect(btnPrintFeedComparison, &QPushButton::clicked, this, [this] { btnPrintFeedComparisonClick(); });
    connect(tvSelectNutrients, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* Node) { tvSelectNutrientsClick(Node); });
    connect(tvSelectCompareFeeds, &QTreeWidget::itemDoubleClicked, this,
            [this] { ToggleSelectedBrand(tvSelectCompareFeeds); });
    connect(EdgeCompare, &IHtmlView::SchemeLinkClicked, this, [this](const QUrl& Url) { SortLinkClicked(Url); });
    // Runs last because it sets texts on every widget created above.
    Oversett();
}

void TFeedComparePage::Oversett()
{
    grbPickFeeds->setTitle(u' ' + T("SelectFeedsAndNutrientsTxt") + u' ');
    paSelectCompareFeedsHeader->setText(T("SelectFeedsForComparisonTxt"));
    tvSelectCompareFeeds->setAccessibleName(T("SelectFeedsForComparisonTxt"));
    paSelectNutrientsHeader->setText(T("SelectNutrientsTxt"));
    paSelectNutrientsHeader->setToolTip(T("DblClickToSelectDeselectTxt"));
    tvSelectNutrients->setAccessibleName(T("SelectNutrientsTxt"));
    btnReset->setText(T("ResetTxt"));
    btnCompare->setText(T("ReportTxt"));
    btnSelectionHelp->setToolTip(T("HelpTxt"));
    btnSelectionHelp->setAccessibleName(T("HelpTxt"));
    btnSortOnNutrient->setText(T("OrderFeedsTxt"));
    btnPrintFeedComparison->setText(T("PrintTxt"));
    btnCloseCompare->setText(T("BackTxt"));
    btnToggleDM->setText(T("ChangeBasisTxt"));
    btnToggleDM->setToolTip(T("ChangeDMBasisTxt"));
    btnToggleSortDirection->setText(T("ChangeSortOrderTxt"));
    btnToggleSortDirection->setToolTip(T("SwitchBetweenAscendingAndDescendingOrderTxt"));
    btnToggleDisplay->setText(T("ChangeViewTxt"));
    EdgeCompare->setAccessibleName(T("FeedComparisonTxt"));
}

// Rebuilds the nutrient tree with everything off and refills the feed tree from the window's list,
// so all earlier ticks are lost.
void TFeedComparePage::Fill()
{
    GenerateNutrientListTreeview();
    // A window with no list still gets this call with a null list, and the label below is then
    // left empty.
    FillFeedTree(FForm->List(), tvSelectCompareFeeds, AllButDigestiveMedicalFeedClass);
    tvSelectCompareFeeds->expandAll();
    // The user's requirement setup, as the summary page shows it.
    lblEPInfo->setText(FForm->List() ? FForm->List()->InfoStreng() : QString());
}

int TFeedComparePage::NutrientState(const QTreeWidgetItem* Node) { return Node->data(0, NutrientStateRole).toInt(); }

// A group shows as checked when its state is 0 and a nutrient when its state is 1. Every other
// state shows as unchecked, so -1 always shows as off.
void TFeedComparePage::SetNutrientState(QTreeWidgetItem* Node, int State)
{
    Node->setData(0, NutrientStateRole, State);
    const bool group = Node->data(0, NutrientGroupRole).toBool();
    Node->setCheckState(0, State == (group ? 0 : 1) ? Qt::Checked : Qt::Unchecked);
}

void TFeedComparePage::GenerateNutrientListTreeview()
{
    tvSelectNutrients->clear();
    // A single root holds all the groups; other code reaches them through topLevelItem(0).
    auto* root = new QTreeWidgetItem(tvSelectNutrients, {T("NutrientsTxt")});
    root->setIcon(0, FForm->windowIcon());
    for (const TCompareNutrientGroup& group : CompareNutrientGroups()) {
        auto* groupNode = new QTreeWidgetItem(root, {group.Caption});
        groupNode->setData(0, NutrientGroupRole, true);
        SetNutrientState(groupNode, -1);
        for (const QString& key : group.Keys) {
            // Shows the nutrient's name when a nutrient organizer exists, otherwise the key
            // itself. CollectSelection later collects this same text.
            auto* node = new QTreeWidgetItem(groupNode, {GNutrientOrganizer() ? GNutrientOrganizer()->GetName(key) : key});
            SetNutrientState(node, -1);
        }
    }
    tvSelectNutrients->expandAll();
}

// Clicks on the root, which has no parent, are ignored. A group goes from off (-1) to on (0) and
// ticks all its nutrients (1), or goes from on to off and clears them. A nutrient flips between 1
// and -1 and leaves its group's state as it is.
void TFeedComparePage::tvSelectNutrientsClick(QTreeWidgetItem* Node)
{
    if (!Node || !Node->parent())
        return;
    if (Node->data(0, NutrientGroupRole).toBool()) {
        const int state = NutrientState(Node) == -1 ? 0 : -1;
        SetNutrientState(Node, state);
        for (int i = 0; i < Node->childCount(); ++i)
            SetNutrientState(Node->child(i), state == 0 ? 1 : -1);
    } else {
        SetNutrientState(Node, NutrientState(Node) == 1 ? -1 : 1);
    }
    // Deselects the node so it does not stay highlighted after the toggle.
    Node->setSelected(false);
}

// Works as an all-or-nothing switch. If any group or nutrient is on, every node is turned off.
// Otherwise every group gets 0 and every nutrient 1. For example, one ticked nutrient plus a
// double-click clears everything.
void TFeedComparePage::paSelectNutrientsHeaderDblClick()
{
    QTreeWidgetItem* root = tvSelectNutrients->topLevelItem(0);
    if (!root)
        return;
    bool anyTicked = false;
    for (int g = 0; g < root->childCount(); ++g) {
        QTreeWidgetItem* group = root->child(g);
        anyTicked = anyTicked || NutrientState(group) != -1;
        for (int i = 0; i < group->childCount(); ++i)
            anyTicked = anyTicked || NutrientState(group->child(i)) != -1;
    }
    for (int g = 0; g < root->childCount(); ++g) {
        QTreeWidgetItem* group = root->child(g);
        SetNutrientState(group, anyTicked ? -1 : 0);
        for (int i = 0; i < group->childCount(); ++i)
            SetNutrientState(group->child(i), anyTicked ? -1 : 1);
    }
}

bool TFeedComparePage::eventFilter(QObject* Watched, QEvent* Event)
{
    // Returning true consumes the double-click, so the label does nothing else with it.
    if (Watched == paSelectNutrientsHeader && Event->type() == QEvent::MouseButtonDblClick) {
        paSelectNutrientsHeaderDblClick();
        return true;
    }
    if (Watched == tvSelectNutrients && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        // Space, Return and Enter act like a click on the current node. The key is consumed so the
        // tree does not handle it too.
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            QTreeWidgetItem* current = tvSelectNutrients->currentItem();
            tvSelectNutrientsClick(current);
            if (current)
                tvSelectNutrients->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

bool TFeedComparePage::CollectSelection()
{
    // The list's earlier feed selections are cleared before the new ones are gathered.
    if (TFeedList* list = FForm->List())
        list->ClearFeedSelections();
    QStringList nutrients;
    // Only nutrient leaves with state 1 count, collected by their shown text. Group states are not
    // read here.
    if (QTreeWidgetItem* root = tvSelectNutrients->topLevelItem(0))
        for (int g = 0; g < root->childCount(); ++g)
            for (int i = 0; i < root->child(g)->childCount(); ++i)
                if (NutrientState(root->child(g)->child(i)) == 1)
                    nutrients << root->child(g)->child(i)->text(0);
    QString message;
    // Fills CompareState from the ticked feed IDs and the nutrients. When the selection is
    // incomplete, the user sees the returned message and nothing is shown.
    const bool complete = CollectCompareSelection(CompareState, CheckedFeedIDs(tvSelectCompareFeeds), nutrients, message);
    if (!complete)
        UserNotifier().ShowMessage(message);
    return complete;
}

void TFeedComparePage::ArrangeButtons()
{
    // The sort-direction button is shown only in nutrient sort mode. The layout toggle is shown
    // only when sorting is not by nutrient.
    const bool sorted = CompareState.SortMode == smByNutrient;
    btnToggleSortDirection->setVisible(sorted);
    btnToggleDisplay->setVisible(!sorted);
}

void TFeedComparePage::ShowResults()
{
    grbPickFeeds->hide();
    grbResults->show();
    ArrangeButtons();
}

void TFeedComparePage::ShowComparison()
{
    // The toggle buttons and the compare button end here, and they do nothing while another page
    // of the window is active.
    if (FForm->ActivePage() != IFeedListWindows::pgCompareFeeds)
        return;
    // The selection is read again from the trees every time, so each rebuild uses the current
    // ticks.
    if (!CollectSelection())
        return;
    ApplySorting(CompareState);
    EdgeCompare->SetHtml(CompareHTML(CompareState));
    ShowResults();
}

void TFeedComparePage::btnCompareClick()
{
    if (!CollectSelection())
        return;
    // A new report always starts in alphabetical order, whatever sort mode was used before.
    CompareState.SortMode = smAlphabetic;
    ShowComparison();
}

void TFeedComparePage::btnSortOnNutrientClick()
{
    if (!CollectSelection())
        return;
    // With one nutrient ticked, the list sorts on it without asking. With several, the user picks
    // one in a dialog. A cancel or an empty pick leaves the sort mode unchanged and shows nothing.
    if (CompareState.SelectedNutrients.size() == 1) {
        CompareState.SortNutrient = CompareState.SelectedNutrients.first();
    } else {
        TfrmPickFromStringList* dialog = frmPickFromStringList();
        dialog->setWindowTitle(T("DblClickToSelectNutrientTxt"));
        dialog->SelectOneElementText = T("DblClickToSelectNutrientTxt");
        dialog->lbSelectionStrings->clear();
        dialog->lbSelectionStrings->addItems(CompareState.SelectedNutrients);
        dialog->lbSelectionStrings->setCurrentRow(-1);
        // The dialog is made wide enough for its title plus 100 pixels.
        dialog->resize(QFontMetrics(dialog->font()).horizontalAdvance(dialog->windowTitle()) + 100, dialog->height());
        dialog->SelectedString.clear();
        if (dialog->exec() != QDialog::Accepted || dialog->SelectedString.isEmpty())
            return;
        CompareState.SortNutrient = dialog->SelectedString;
    }
    CompareState.SortMode = smByNutrient;
    ShowComparison();
}

// Resetting means a full refill, which clears every feed and nutrient tick.
void TFeedComparePage::btnResetClick() { Fill(); }

// Goes back to the pick trees. CompareState is kept, so the next report starts from it.
void TFeedComparePage::btnCloseCompareClick()
{
    grbResults->hide();
    grbPickFeeds->show();
}

void TFeedComparePage::btnToggleDMClick()
{
    // Switches the report between values per kg feed and per kg dry matter.
    CompareState.ShowMode = CompareState.ShowMode == smPerKgFeed ? smPerKgDM : smPerKgFeed;
    ShowComparison();
}

void TFeedComparePage::btnToggleSortDirectionClick()
{
    CompareState.SortDirection = CompareState.SortDirection == sdDescending ? sdAscending : sdDescending;
    ShowComparison();
}

void TFeedComparePage::btnToggleDisplayClick()
{
    CompareState.LayoutMode = CompareState.LayoutMode == lmFeedsInRows ? lmNutrientsInRows : lmFeedsInRows;
    ShowComparison();
}

// The page is printed from here rather than through its script's print call: while the
// script's call waits, the browser cannot lay the page out for the printer.
void TFeedComparePage::btnPrintFeedComparisonClick() { PrintRequested(); }

// AskPrinter returning false means no printer was chosen, and nothing is printed.
void TFeedComparePage::PrintRequested()
{
    QPrinter printer;
    if (!AskPrinter(&printer, this))
        return;
    EdgeCompare->PrintTo(&printer);
}

// Links that carry no nutrient are ignored. This path rebuilds the HTML straight from CompareState
// without reading the trees again, and passes whether the report is on a dry-matter basis.
void TFeedComparePage::SortLinkClicked(const QUrl& Url)
{
    const QString nutrient = SortNutrientFromAddress(Url.toString(QUrl::FullyEncoded));
    if (nutrient.isEmpty())
        return;
    SortByNutrientLink(CompareState, nutrient);
    // Called because the buttons shown depend on SortMode.
    ArrangeButtons();
    EdgeCompare->SetHtml(BuildSortedCompareHTML(CompareState, CompareState.ShowMode == smPerKgDM));
}

void TfrmFeedListInfo::BuildComparePage()
{
    // The page widget for the comparison tab must already have a layout, since the new page is
    // added to it.
    QWidget* page = Pages[IFeedListWindows::pgCompareFeeds];
    ComparePage = new TFeedComparePage(this, page);
    page->layout()->addWidget(ComparePage);
}

void TfrmFeedListInfo::FillCompareFeeds() { ComparePage->Fill(); }
