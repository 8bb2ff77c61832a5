/*
 * Compares feeds against nutrients on two alternating views: a picking view with a feed tree and a
 * nutrient tree, and a results view holding an HTML table. Nutrient ticks are an int kept in a
 * custom item role and mirrored to each item's check box. CollectSelection copies the ticked
 * nutrients and checked feeds into CompareState. The button handlers change the sort, basis or
 * layout fields of CompareState and call ShowComparison, which collects again, sorts, renders the
 * HTML and switches to the results view. Sort links in the table come back through the view's
 * intercepted scheme and re-sort the shown table in place.
 */
#include "feedwindows/feedlist/FeedListComparePage.h"

#include "feedwindows/common/FeedWidgets.h"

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


// Two custom item roles. The first holds a node's tick state: 1 or -1 for a nutrient, 0 or -1 for
// a group. The second is true on group nodes only.
constexpr int NutrientStateRole = Qt::UserRole + 1;
constexpr int NutrientGroupRole = Qt::UserRole + 2;

} // namespace

TFeedComparePage::TFeedComparePage(IFeedListPageHost& Host, QWidget* Parent) : TFeedListPageWidget(Host, "tsCompareFeeds", Parent)
{
    auto* layout = new QVBoxLayout(this);
    AddReadyButton(layout, "imgReadyComparefeeds");
    layout->setContentsMargins(0, 0, 0, 0);

    grbPickFeeds = NewNamed<QGroupBox>(this, "grbPickFeeds");
    auto* pick = new QGridLayout(grbPickFeeds);
    paSelectCompareFeedsHeader = NewHeader(grbPickFeeds, "paSelectCompareFeedsHeader", KGreenHeader);
    tvSelectCompareFeeds = NewNamed<QTreeWidget>(grbPickFeeds, "tvSelectCompareFeeds");
    tvSelectCompareFeeds->setHeaderHidden(true);
    ConnectFeedTreeClicks(tvSelectCompareFeeds);
    paSelectNutrientsHeader = NewHeader(grbPickFeeds, "paSelectNutrientsHeader", KGreenHeader);
    // QLabel has no double-click signal, so the header's double-clicks are caught in eventFilter,
    // where they tick or untick everything.
    paSelectNutrientsHeader->installEventFilter(this);
    tvSelectNutrients = NewNamed<QTreeWidget>(grbPickFeeds, "tvSelectNutrients");
    tvSelectNutrients->setHeaderHidden(true);
    // The nutrient tree is filtered too, so Space, Return and Enter act as a click on its current
    // item.
    tvSelectNutrients->installEventFilter(this);
    btnReset = NewNamed<QPushButton>(grbPickFeeds, "btnReset");
    btnCompare = NewNamed<QPushButton>(grbPickFeeds, "btnCompare");
    btnSortOnNutrient = NewNamed<QPushButton>(grbPickFeeds, "btnSortOnNutrient");
    pick->addWidget(paSelectCompareFeedsHeader, 0, 0);
    pick->addWidget(tvSelectCompareFeeds, 1, 0);
    pick->addWidget(paSelectNutrientsHeader, 0, 1);
    pick->addWidget(tvSelectNutrients, 1, 1);
    btnSelectionHelp = NewNamed<QPushButton>(grbPickFeeds, "btnSelectionHelp");
    btnSelectionHelp->setText(QStringLiteral("?"));
    auto* pickButtons = new QHBoxLayout;
    pickButtons->addWidget(btnSelectionHelp);
    pickButtons->addStretch();
    pickButtons->addWidget(btnReset);
    pickButtons->addWidget(btnCompare);
    pickButtons->addWidget(btnSortOnNutrient);
    // The button row sits under both trees, spanning the two grid columns.
    pick->addLayout(pickButtons, 2, 0, 1, 2);
    layout->addWidget(grbPickFeeds, 1);

    grbResults = NewNamed<QGroupBox>(this, "grbResults");
    auto* results = new QVBoxLayout(grbResults);
    auto* header = new QHBoxLayout;
    lblEPInfo = NewNamed<QLabel>(grbResults, "lblEPInfo");
    btnPrintFeedComparison = NewNamed<QPushButton>(grbResults, "btnPrintFeedComparison");
    btnCloseCompare = NewNamed<QPushButton>(grbResults, "btnCloseCompare");
    btnToggleDM = NewNamed<QPushButton>(grbResults, "btnToggleDM");
    btnToggleSortDirection = NewNamed<QPushButton>(grbResults, "btnToggleSortDirection");
    btnToggleDisplay = NewNamed<QPushButton>(grbResults, "btnToggleDisplay");
    header->addWidget(lblEPInfo, 1);
    for (QPushButton* b : {btnPrintFeedComparison, btnCloseCompare, btnToggleDM, btnToggleSortDirection,
                           btnToggleDisplay})
        header->addWidget(b);
    results->addLayout(header);
    EdgeCompare = CreateHtmlView(grbResults);
    EdgeCompare->setObjectName(QStringLiteral("EdgeCompare"));
    // Links whose scheme is CompareSortScheme are not followed. They are handed to
    // SchemeLinkClicked, connected below to SortLinkClicked.
    EdgeCompare->SetInterceptedScheme(CompareSortScheme());
    results->addWidget(EdgeCompare, 1);
    layout->addWidget(grbResults, 1);
    // Results stay hidden until the first comparison is shown.
    grbResults->hide();

    connect(btnCompare, &QPushButton::clicked, this, [this] { btnCompareClick(); });
    connect(btnSelectionHelp, &QPushButton::clicked, this, [this] { FHost.ShowHelp(TFeedListHelp::Selection); });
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

// Rebuilding both trees drops every tick, which Reset relies on. Without a list the info line is
// emptied.
void TFeedComparePage::Fill()
{
    GenerateNutrientListTreeview();
    FillFeedTree(FHost.List(), tvSelectCompareFeeds, AllButDigestiveMedicalFeedClass);
    tvSelectCompareFeeds->expandAll();
    // The user's requirement setup, as the summary page shows it.
    lblEPInfo->setText(FHost.List() ? FHost.List()->InfoStreng() : QString());
}

// An item never given the role, such as the root, reads as 0 through toInt.
int TFeedComparePage::NutrientState(const QTreeWidgetItem* Node) { return Node->data(0, NutrientStateRole).toInt(); }

void TFeedComparePage::SetNutrientState(QTreeWidgetItem* Node, int State)
{
    Node->setData(0, NutrientStateRole, State);
    const bool group = Node->data(0, NutrientGroupRole).toBool();
    // The check box mirrors the role: a group shows checked at 0 and a nutrient at 1. Anything
    // else shows unchecked; for example, a group at -1 and a nutrient at 0 both show unchecked.
    Node->setCheckState(0, State == (group ? 0 : 1) ? Qt::Checked : Qt::Unchecked);
}

void TFeedComparePage::GenerateNutrientListTreeview()
{
    // One root carrying the list's icon, one node per compare group and one leaf per key, all
    // starting at -1 so nothing is ticked. Leaves show the organizer's name for the key, or the
    // key itself when there is no organizer. CollectSelection later reads these shown texts.
    tvSelectNutrients->clear();
    auto* root = new QTreeWidgetItem(tvSelectNutrients, {T("NutrientsTxt")});
    root->setIcon(0, FHost.ListIcon());
    for (const TCompareNutrientGroup& group : CompareNutrientGroups()) {
        auto* groupNode = new QTreeWidgetItem(root, {group.Caption});
        groupNode->setData(0, NutrientGroupRole, true);
        SetNutrientState(groupNode, -1);
        for (const QString& key : group.Keys) {
            auto* node = new QTreeWidgetItem(groupNode, {GNutrientOrganizer() ? GNutrientOrganizer()->GetName(key) : key});
            SetNutrientState(node, -1);
        }
    }
    tvSelectNutrients->expandAll();
}

void TFeedComparePage::tvSelectNutrientsClick(QTreeWidgetItem* Node)
{
    // Clicks on the root, or with no item, do nothing.
    if (!Node || !Node->parent())
        return;
    if (Node->data(0, NutrientGroupRole).toBool()) {
        // A group click flips the group between -1 and 0 and forces each child to match. A group
        // at -1 becomes 0 and all its nutrients 1; a group at 0 becomes -1 and all its nutrients
        // -1. A nutrient click flips only that nutrient and leaves its group's state as it was.
        const int state = NutrientState(Node) == -1 ? 0 : -1;
        SetNutrientState(Node, state);
        for (int i = 0; i < Node->childCount(); ++i)
            SetNutrientState(Node->child(i), state == 0 ? 1 : -1);
    } else {
        SetNutrientState(Node, NutrientState(Node) == 1 ? -1 : 1);
    }
    Node->setSelected(false);
}

void TFeedComparePage::paSelectNutrientsHeaderDblClick()
{
    QTreeWidgetItem* root = tvSelectNutrients->topLevelItem(0);
    if (!root)
        return;
    // Any group or nutrient not at -1 counts as ticked. If one is, everything is set to -1. Only
    // when nothing is ticked is every group set to 0 and every nutrient to 1. For example, a
    // single ticked nutrient makes the double-click clear all.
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
    // The header's double-click is consumed after everything is toggled.
    if (Watched == paSelectNutrientsHeader && Event->type() == QEvent::MouseButtonDblClick) {
        paSelectNutrientsHeaderDblClick();
        return true;
    }
    if (Watched == tvSelectNutrients && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        // These keys are consumed, so the tree's own handling of them does not also run. The
        // current item is set again with NoUpdate, so it stays current without being selected
        // again.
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
    // The list's earlier feed selections are cleared before the new ones are collected.
    if (TFeedList* list = FHost.List())
        list->ClearFeedSelections();
    QStringList nutrients;
    // Only nutrient leaves at state 1 are collected, by their shown text; group states are not
    // read.
    if (QTreeWidgetItem* root = tvSelectNutrients->topLevelItem(0))
        for (int g = 0; g < root->childCount(); ++g)
            for (int i = 0; i < root->child(g)->childCount(); ++i)
                if (NutrientState(root->child(g)->child(i)) == 1)
                    nutrients << root->child(g)->child(i)->text(0);
    QString message;
    // CollectCompareSelection fills CompareState and returns false with a message when the
    // selection is incomplete. Here that message is shown and nothing else changes.
    const bool complete = CollectCompareSelection(CompareState, CheckedFeedIDs(tvSelectCompareFeeds), nutrients, message);
    if (!complete)
        UserNotifier().ShowMessage(message);
    return complete;
}

void TFeedComparePage::ArrangeButtons()
{
    // The sort-direction button appears only while sorting by nutrient, and the layout button only
    // otherwise.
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
    // Nothing happens unless the comparison page is the active one.
    if (FHost.ActivePage() != IFeedListWindows::pgCompareFeeds)
        return;
    // Each showing collects the selection again from the trees, which keep their ticks while the
    // results view is up.
    if (!CollectSelection())
        return;
    ApplySorting(CompareState);
    EdgeCompare->SetHtml(CompareHTML(CompareState));
    ShowResults();
}

void TFeedComparePage::btnCompareClick()
{
    // Collecting first leaves SortMode untouched when the selection is incomplete.
    if (!CollectSelection())
        return;
    CompareState.SortMode = smAlphabetic;
    ShowComparison();
}

void TFeedComparePage::btnSortOnNutrientClick()
{
    if (!CollectSelection())
        return;
    // With one ticked nutrient, that nutrient becomes the sort key at once. With more, the user
    // picks one from a list of the ticked nutrients.
    if (CompareState.SelectedNutrients.size() == 1) {
        CompareState.SortNutrient = CompareState.SelectedNutrients.first();
    } else {
        TfrmPickFromStringList* dialog = frmPickFromStringList();
        dialog->setWindowTitle(T("DblClickToSelectNutrientTxt"));
        dialog->SelectOneElementText = T("DblClickToSelectNutrientTxt");
        dialog->lbSelectionStrings->clear();
        dialog->lbSelectionStrings->addItems(CompareState.SelectedNutrients);
        // No row is preset and SelectedString is cleared, so a choice left from an earlier use of
        // the dialog is not taken.
        dialog->lbSelectionStrings->setCurrentRow(-1);
        // The dialog is widened to the title's text width plus 100 pixels, so the whole title
        // shows.
        dialog->resize(QFontMetrics(dialog->font()).horizontalAdvance(dialog->windowTitle()) + 100, dialog->height());
        dialog->SelectedString.clear();
        // Closing the dialog any other way, or with no choice, leaves the sort as it was.
        if (dialog->exec() != QDialog::Accepted || dialog->SelectedString.isEmpty())
            return;
        CompareState.SortNutrient = dialog->SelectedString;
    }
    CompareState.SortMode = smByNutrient;
    ShowComparison();
}

void TFeedComparePage::btnResetClick() { Fill(); }

void TFeedComparePage::btnCloseCompareClick()
{
    // Going back keeps CompareState and the ticks, so the trees still show the last selection.
    grbResults->hide();
    grbPickFeeds->show();
}

void TFeedComparePage::btnToggleDMClick()
{
    // Per kg feed switches to per kg dry matter; any other mode switches to per kg feed.
    CompareState.ShowMode = CompareState.ShowMode == smPerKgFeed ? smPerKgDM : smPerKgFeed;
    ShowComparison();
}

void TFeedComparePage::btnToggleSortDirectionClick()
{
    // Descending becomes ascending; any other direction becomes descending.
    CompareState.SortDirection = CompareState.SortDirection == sdDescending ? sdAscending : sdDescending;
    ShowComparison();
}

void TFeedComparePage::btnToggleDisplayClick()
{
    // Feeds in rows becomes nutrients in rows; any other layout becomes feeds in rows.
    CompareState.LayoutMode = CompareState.LayoutMode == lmFeedsInRows ? lmNutrientsInRows : lmFeedsInRows;
    ShowComparison();
}

// The page is printed from here rather than through its script's print call: while the
// script's call waits, the browser cannot lay the page out for the printer.
void TFeedComparePage::btnPrintFeedComparisonClick() { PrintRequested(); }

void TFeedComparePage::PrintRequested()
{
    QPrinter printer;
    // A cancelled printer dialog prints nothing.
    if (!AskPrinter(&printer, this))
        return;
    EdgeCompare->PrintTo(&printer);
}

void TFeedComparePage::SortLinkClicked(const QUrl& Url)
{
    // The nutrient is read from the fully encoded address. An empty result means the link is not a
    // sort link, and it is ignored.
    const QString nutrient = SortNutrientFromAddress(Url.toString(QUrl::FullyEncoded));
    if (nutrient.isEmpty())
        return;
    // The shown table is re-sorted from CompareState without collecting the trees again or
    // checking the active page. The buttons are rearranged as the sort mode may have changed, and
    // the dry-matter flag follows ShowMode.
    SortByNutrientLink(CompareState, nutrient);
    ArrangeButtons();
    EdgeCompare->SetHtml(BuildSortedCompareHTML(CompareState, CompareState.ShowMode == smPerKgDM));
}
