/*
 * The feed-selection page of the horse window. The user picks a feed list in a combo box, and its
 * feeds fill three trees by class (roughage, concentrate, vitamins and minerals). Ticking,
 * double-clicking or pressing Return on a tree feed toggles it in the horse's ration. The ration's
 * feeds then appear in a list beside or below the trees. FTreeFeedListName is the state the
 * handlers share: TreeFeedList looks the list up by that name, and marking, toggling and counting
 * all depend on it. The ration-changing handlers run under a TOwnCommand and then refill the
 * selected-feeds list. FinishFeedSelection checks the ration before the page is left.
 */
#include "HorseFeedSelectionPage.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/CutItemTips.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/HorseGrazingControls.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedReports.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseFeeding.h"
#include "register/horsepages/uHorseGrazing.h"
#include "register/horsepages/uHorseRationCommands.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "register/stable/uStable.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <exception>

namespace {

// The most a feed tree asks of the page's width for its widest word.
constexpr int KMostTreeWidth = 180;

// Shows an exception's text to the user. The tree handler's catch uses it so a failing toggle is
// reported rather than leaving the Qt slot.
void SelectionReport(const std::exception& e) { UserNotifier().ShowMessage(QString::fromStdString(e.what())); }

// Builds one tree column's colored caption. Background and Foreground go into the style sheet as
// color names, PlainText stops translated text from being read as markup, and the font is set to
// 10 points.
QLabel* TreeHeader(QWidget* Parent, const char* Name, const char* Background, const char* Foreground)
{
    auto* l = NewNamed<QLabel>(Parent, Name);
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
    // A null node, such as the top item of an empty tree, counts 0.
    if (!Node)
        return 0;
    // A feed leaf counts 1 only when the tree's list knows its ID and marks it selected; with no
    // list, every feed counts 0.
    if (IsFeedNode(Node)) {
        const TFeedInfo* info = Tree ? Tree->GetInfo(NodeID(Node)) : nullptr;
        return info && info->Selected() ? 1 : 0;
    }
    // A group sums its children recursively, then rewrites its own caption with that total. For
    // example, a group holding five feeds of which two are ticked gets its caption rebuilt by
    // NodeCountCaption with 2.
    int n = 0;
    for (int i = 0; i < Node->childCount(); ++i)
        n += CountSelectedFeedsInNode(Node->child(i), Tree);
    Node->setText(0, NodeCountCaption(Node->text(0), n));
    return n;
}

} // namespace

// The page is registered for hpSelectFeeds and reacts to ration changes. Sections are stacked top
// to bottom, and the trees get stretch 1 so they take the spare height. Handlers are connected
// last because ConnectHandlers uses widgets from every builder.
THorseFeedSelectionPage::THorseFeedSelectionPage(IHorseWindow& HorseWindow, QWidget* Page)
    : THorseWindowPage(HorseWindow, hpSelectFeeds, Page, THorseChange::Ration)
{
    auto* layout = new QVBoxLayout(Page);
    paSelectFeedsHeader = NewHeader(Page, "paSelectFeedsHeader");
    layout->addWidget(paSelectFeedsHeader);
    layout->addLayout(BuildChoice(Page));
    FGrazing = new THorseGrazingControls(*this, Page);
    layout->addLayout(FGrazing->Row());
    layout->addLayout(BuildTrees(Page), 1);
    layout->addLayout(BuildFoot(Page));
    ConnectHandlers();
}

// The combo's context menu gets its two actions here with empty texts; Retranslate fills them in.
// The quick-exchange button starts hidden, and actSelectFeedlistExecute shows it only for a quick
// list.
QLayout* THorseFeedSelectionPage::BuildChoice(QWidget* Page)
{
    auto* choice = new QHBoxLayout;
    cbSelectFeedList = NewNamed<QComboBox>(Page, "cbSelectFeedList");
    cbSelectFeedList->setMinimumWidth(280);
    cbSelectFeedList->setIconSize(QSize(20, 20));
    cbSelectFeedList->setContextMenuPolicy(Qt::CustomContextMenu);
    pop_SelectFeedList = Named(new QMenu(cbSelectFeedList), "pop_SelectFeedList");
    popReplaceCurrentFeeds = Named(pop_SelectFeedList->addAction(QString()), "popReplaceCurrentFeeds");
    popAddToCurrentFeeds = Named(pop_SelectFeedList->addAction(QString()), "popAddToCurrentFeeds");
    btnQuickFeedsExchange = NewNamed<QPushButton>(Page, "btnQuickFeedsExchange");
    btnQuickFeedsExchange->setIcon(dmImageLists().Image20(85));
    btnQuickFeedsExchange->hide();
    choice->addWidget(cbSelectFeedList);
    choice->addWidget(btnQuickFeedsExchange);
    choice->addStretch(1);
    return choice;
}

// Tree columns 0 to 2 get stretch 3 each and the selected-feeds panel in column 3 gets stretch 2,
// so a wide page splits its width 3:3:3:2.
QLayout* THorseFeedSelectionPage::BuildTrees(QWidget* Page)
{
    auto* body = new QGridLayout;
    FTreesBody = body;
    int place = 0;
    struct TTreePlace {
        QLabel** Header;
        const char* HeaderName;
        const char* Background;
        const char* Foreground;
        QTreeWidget** Tree;
        const char* TreeName;
    };
    // One table drives the three identical columns. The pointers to members let the loop assign
    // each header and tree field.
    for (const TTreePlace& t :
         {TTreePlace{&paRoughageHeader, "paRoughageHeader", "green", "white", &tvRoughages, "tvRoughages"},
          TTreePlace{&paConcentrateHeader, "paConcentrateHeader", "yellow", "black", &tvConcentrates, "tvConcentrates"},
          TTreePlace{&paVitMinHeader, "paVitMinHeader", "blue", "white", &tvVitMin, "tvVitMin"}}) {
        auto* column = new QVBoxLayout;
        *t.Header = TreeHeader(Page, t.HeaderName, t.Background, t.Foreground);
        *t.Tree = NewNamed<QTreeWidget>(Page, t.TreeName);
        (*t.Tree)->setHeaderHidden(true);
        // Names wrap in a narrow window; a word wider than the tree still shows whole on hover.
        WrapTreeItemTexts(*t.Tree);
        // Each tree is filtered by this page so Return and resize events reach eventFilter.
        ShowCutItemsWhole(*t.Tree);
        (*t.Tree)->installEventFilter(this);
        // A feed's check box does what a double-click does; the ration decides the tick.
        QTreeWidget* tree = *t.Tree;
        // The lambda captures its own tree so the handler re-marks the right one.
        ConnectFeedChecks(tree, [this, tree](QTreeWidgetItem* Item) { tvRoughagesDblClick(tree, Item); });
        (*t.Header)->setBuddy(*t.Tree);
        column->addWidget(*t.Header);
        column->addWidget(*t.Tree, 1);
        body->addLayout(column, 0, place);
        body->setColumnStretch(place++, 3);
    }
    // The selected-feeds list, its label and buttons sit in one widget so PlaceSelectedFeeds can
    // move them as a unit.
    paSelectedFeeds = NewNamed<QWidget>(Page, "paSelectedFeeds");
    auto* right = new QVBoxLayout(paSelectedFeeds);
    right->setContentsMargins(0, 0, 0, 0);
    lbSelectedFeeds = NewNamed<QListWidget>(Page, "lbSelectedFeeds");
    lbSelectedFeeds->installEventFilter(this);
    lbSelectedFeeds->setContextMenuPolicy(Qt::CustomContextMenu);
    lblSelectedFeeds = NewBuddyLabel(Page, "lblSelectedFeeds", lbSelectedFeeds);
    right->addWidget(lblSelectedFeeds);
    right->addWidget(lbSelectedFeeds, 1);
    auto* buttons = new QHBoxLayout;
    NewButtons(Page, {{&btnClearHorseFeedList, "btnClearHorseFeedList"},
                      {&btnMakeNewHorseFeed, "btnMakeNewHorseFeed"}}, buttons);
    right->addLayout(buttons);
    body->addWidget(paSelectedFeeds, 0, 3);
    body->setColumnStretch(3, 2);
    body->setRowStretch(0, 1);
    // The page's own resize and show events also trigger placement.
    Page->installEventFilter(this);
    return body;
}

// Puts the selected-feeds panel in column 3 when the room is wide enough, or in a row under the
// trees otherwise.
void THorseFeedSelectionPage::PlaceSelectedFeeds()
{
    QWidget* content = tvRoughages->parentWidget();
    // The room is the view's when the page scrolls in one (the page itself is never
    // narrower than its layout asks).
    QWidget* room = content;
    // The first scroll area above the trees, if any, supplies the viewport as the room; otherwise
    // the trees' parent is used.
    for (QWidget* w = content->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            room = area->viewport();
            break;
        }
    // The filter moves to a new room and is removed from the old one, so only one room is watched.
    if (room != FWatchedRoom) {
        if (FWatchedRoom)
            FWatchedRoom->removeEventFilter(this);
        FWatchedRoom = room;
        room->installEventFilter(this);
    }
    const QMargins margins = content->layout() ? content->layout()->contentsMargins() : QMargins();
    const int spacing = std::max(0, FTreesBody->horizontalSpacing());
    // The needed width adds the margins, three spacings between four columns, the panel's minimum
    // and each tree's minimum. For example, margins 10+10, spacing 6, panel 150 and trees of 180
    // each need 20+18+150+540 = 728; a room 700 wide puts the panel below.
    int need = margins.left() + margins.right() + 3 * spacing + paSelectedFeeds->minimumSizeHint().width();
    for (QTreeWidget* t : {tvRoughages, tvConcentrates, tvVitMin})
        need += std::max(t->minimumWidth(), t->minimumSizeHint().width());
    const bool below = room->width() < need;
    // An unchanged placement returns early, so repeated resize events do not redo the layout.
    if (below == FSelectedFeedsBelow)
        return;
    FSelectedFeedsBelow = below;
    FTreesBody->removeWidget(paSelectedFeeds);
    if (below) {
        // A few rows of the selected feeds; the trees keep rows enough to read (the page
        // scrolls down rather than sideways).
        FTreesBody->addWidget(paSelectedFeeds, 1, 0, 1, 3);
        FTreesBody->setColumnStretch(3, 0);
        // Five text lines plus the frame on both sides.
        lbSelectedFeeds->setMaximumHeight(5 * lbSelectedFeeds->fontMetrics().height() + 2 * lbSelectedFeeds->frameWidth());
        for (QTreeWidget* t : {tvRoughages, tvConcentrates, tvVitMin})
            t->setMinimumHeight(12 * t->fontMetrics().height());
    } else {
        FTreesBody->addWidget(paSelectedFeeds, 0, 3);
        FTreesBody->setColumnStretch(3, 2);
        // The caps set for the lower placement are lifted again.
        lbSelectedFeeds->setMaximumHeight(QWIDGETSIZE_MAX);
        for (QTreeWidget* t : {tvRoughages, tvConcentrates, tvVitMin})
            t->setMinimumHeight(0);
    }
}

QLayout* THorseFeedSelectionPage::BuildFoot(QWidget* Page)
{
    // The previous diet and the help, then the ready image.
    auto* foot = new QVBoxLayout;
    auto* row = new QHBoxLayout;
    btnUseLastSelectedDiet = NewNamed<QPushButton>(Page, "btnUseLastSelectedDiet");
    btnHelpFeedSelection = NewNamed<QPushButton>(Page, "btnHelpFeedSelection");
    row->addWidget(btnUseLastSelectedDiet);
    row->addStretch(1);
    row->addWidget(btnHelpFeedSelection);
    foot->addLayout(row);
    imgFeedSelectionReady = new TReadyImage(QStringLiteral("imgFeedSelectionReady"), Page);
    foot->addWidget(imgFeedSelectionReady, 0, Qt::AlignRight);
    return foot;
}

void THorseFeedSelectionPage::ConnectHandlers()
{
    for (QTreeWidget* tree : {tvRoughages, tvConcentrates, tvVitMin})
        connect(tree, &QTreeWidget::itemDoubleClicked, this,
                [this, tree](QTreeWidgetItem* Item) { tvRoughagesDblClick(tree, Item); });
    // FFillingChoice is true while FillFeedListChoice repopulates. During that time the clear,
    // addItem and setCurrentIndex signals do not fill the trees.
    connect(cbSelectFeedList, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFillingChoice)
            actSelectFeedlistExecute();
    });
    // The actions' visibility is set before the menu pops up at the click; aboutToShow sets it
    // again for any other way the menu opens.
    connect(cbSelectFeedList, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        pop_SelectFeedListPopup();
        pop_SelectFeedList->popup(cbSelectFeedList->mapToGlobal(At));
    });
    connect(pop_SelectFeedList, &QMenu::aboutToShow, this, [this] { pop_SelectFeedListPopup(); });
    connect(popReplaceCurrentFeeds, &QAction::triggered, this, [this] { popReplaceCurrentFeedsClick(true); });
    connect(popAddToCurrentFeeds, &QAction::triggered, this, [this] { popReplaceCurrentFeedsClick(false); });
    connect(btnQuickFeedsExchange, &QPushButton::clicked, this, [this] { btnQuickFeedsExchangeClick(); });
    connect(btnClearHorseFeedList, &QPushButton::clicked, this, [this] { btnClearHorseFeedListClick(); });
    // Without a horse the button does nothing.
    connect(btnMakeNewHorseFeed, &QPushButton::clicked, this, [this] {
        if (THorse* h = Horse())
            OpenNewFeedPageOfStableList(*h);
    });
    connect(lbSelectedFeeds, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* Item) { lbSelectedFeedsDblClick(Item); });
    connect(lbSelectedFeeds, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { lbSelectedFeedsContextPopup(Pos); });
    connect(btnUseLastSelectedDiet, &QPushButton::clicked, this, [this] { btnUseLastSelectedDietClick(); });
    connect(btnHelpFeedSelection, &QPushButton::clicked, this, [this] { Window.ShowHelp(htFeedSelection); });
    connect(imgFeedSelectionReady, &TReadyImage::clicked, this, [this] { Window.PageReady(rtFeedSelectionSteps); });
}

// Sets every visible text in the current language, then lets the grazing controls do the same.
void THorseFeedSelectionPage::Retranslate()
{
    paSelectFeedsHeader->setText(SelectedFeedsHeader());
    paRoughageHeader->setText(T("RoughageTxt"));
    paConcentrateHeader->setText(T("ConcentrateTxt"));
    paVitMinHeader->setText(T("VitMinTxt"));
    tvRoughages->setAccessibleName(T("RoughageTxt"));
    tvConcentrates->setAccessibleName(T("ConcentrateTxt"));
    tvVitMin->setAccessibleName(T("VitMinTxt"));
    lblSelectedFeeds->setText(T("SelectedFeedsTxt"));
    lbSelectedFeeds->setAccessibleName(T("SelectedFeedsTxt"));
    lbSelectedFeeds->setToolTip(T("DblClickToShowTxt") + u' ' + TLower("NutrientConcentrationTxt") +
                                QStringLiteral(". ") + T("RClickTxt") + u' ' + TLower("FeedTxt") + u' ' +
                                T("ToDeleteTxt"));
    cbSelectFeedList->setAccessibleName(T("FeedListTxt"));
    popReplaceCurrentFeeds->setText(T("ReplaceTxt") + u' ' + TLower("FeedsInFeedListTxt"));
    popAddToCurrentFeeds->setText(T("AddToFeedListTxt"));
    SetCaption(btnClearHorseFeedList, T("DeleteTxt"));
    btnClearHorseFeedList->setToolTip(T("DeleteAllTxt") + u' ' + TLower("FeedsTxt"));
    btnQuickFeedsExchange->setToolTip(T("UseTxt") + u' ' + TLower("QuickFeedListTxt"));
    // The quick-exchange button's caption repeats the tooltip just built.
    SetCaption(btnQuickFeedsExchange, btnQuickFeedsExchange->toolTip());
    SetCaption(btnMakeNewHorseFeed, T("NewFeedTxt"));
    SetCaption(btnUseLastSelectedDiet, T("PreviousTxt"));
    SetHelpCaption(btnHelpFeedSelection, htFeedSelection);
    imgFeedSelectionReady->SetHint(T("ClickWhenReadyTxt"));
    FGrazing->Retranslate();
}

// The ration's display name is appended only when a horse is present.
QString THorseFeedSelectionPage::SelectedFeedsHeader() const
{
    return T("SelectFeedsTxt") + u' ' + (Horse() ? RationNameDisplayText(*Horse()) : QString());
}

// ---- showing -------------------------------------------------------------------------------

void THorseFeedSelectionPage::FeedingTabEntered()
{
    // On the first entry the trees default to the stable's feed list; a name already chosen is
    // kept.
    THorse* h = Horse();
    if (!h)
        return;
    if (FTreeFeedListName.isEmpty() && h->OwnerStablePtr)
        FTreeFeedListName = h->OwnerStablePtr->StableFeedList().FeedListName;
    // TreeFeedList can still be null here when no name is known, and it is passed on as such.
    PrepareFeedSelections(TreeFeedList(), *h->FeedList);
}

void THorseFeedSelectionPage::Refresh()
{
    // Repaints are held off while the page fills. The choice is filled under FFillingChoice, so
    // actSelectFeedlistExecute is then called explicitly to fill the trees for the chosen name.
    // The grazing item maps IsGrazing to 1.
    const TOwnCommand own(*this);
    Page()->setUpdatesEnabled(false);
    FillFeedListChoice();
    FGrazing->SetGrazingItemIndex(Horse()->IsGrazing ? 1 : 0, true);
    paSelectFeedsHeader->setText(SelectedFeedsHeader());
    FillSelectedFeedsList();
    actSelectFeedlistExecute();
    FGrazing->ShowGrazingControls();
    Page()->setUpdatesEnabled(true);
}

// Only the header and the selected-feeds list are rebuilt; the trees keep their marks.
void THorseFeedSelectionPage::HorseChanged(THorseChanges)
{
    // The ration changed elsewhere while the page is shown.
    paSelectFeedsHeader->setText(SelectedFeedsHeader());
    FillSelectedFeedsList();
}

// ---- feed lists and trees ------------------------------------------------------------------

void THorseFeedSelectionPage::FillFeedListChoice()
{
    THorse* h = Horse();
    if (!h)
        return;
    FFillingChoice = true;
    cbSelectFeedList->clear();
    for (const QString& name : GetFeedListChoiceNames(*h)) {
        const int icon = FeedListChoiceIcon(name);
        cbSelectFeedList->addItem(icon >= 0 ? dmImageLists().Image20(icon) : QIcon(), name);
    }
    // The stable's list is chosen by exact, case-sensitive name. When it is absent, findText gives
    // -1, which leaves no current item and an empty currentText.
    if (h->OwnerStablePtr)
        cbSelectFeedList->setCurrentIndex(cbSelectFeedList->findText(h->OwnerStablePtr->StableFeedList().FeedListName,
                                                                     Qt::MatchExactly | Qt::MatchCaseSensitive));
    FFillingChoice = false;
}

void THorseFeedSelectionPage::ShowGrazingHelp() { Window.ShowHelp(htGrazing); }

QList<QWidget*> THorseFeedSelectionPage::OtherClassPanels() const
{
    return {tvConcentrates, paConcentrateHeader, tvVitMin, paVitMinHeader};
}

// An empty name gives no list.
TFeedList* THorseFeedSelectionPage::TreeFeedList() const
{
    if (!Horse() || FTreeFeedListName.isEmpty())
        return nullptr;
    // Quick lists are held by the user's collection for the whole run.
    return FindChoosableFeedList(FTreeFeedListName, *Horse()).List;
}

// An empty ration shows a placeholder line with no feed ID; the context popup recognises it by its
// text.
void THorseFeedSelectionPage::FillSelectedFeedsList()
{
    THorse* h = Horse();
    if (!h)
        return;
    lbSelectedFeeds->clear();
    if (h->FeedList->Count() == 0) {
        lbSelectedFeeds->addItem(T("NoFeedsSelectedTxt"));
        FGrazing->SelectedFeedsFilled();
        return;
    }
    // Each line keeps its feed ID under UserRole, so deletion can pick one of two feeds sharing a
    // name.
    for (const auto& [name, id] : SelectedFeedLines(*h->FeedList)) {
        auto* item = new QListWidgetItem(name, lbSelectedFeeds);
        item->setData(Qt::UserRole, id);
    }
    // Trees are re-marked only when they show a list.
    if (TFeedList* tree = TreeFeedList()) {
        MarkRationFeedsInList(*tree, *h->FeedList);
        for (QTreeWidget* t : {tvRoughages, tvConcentrates, tvVitMin})
            MarkSelectedFeedsInTree(t);
    }
    FGrazing->SelectedFeedsFilled();
}

// Fills the three trees from the combo's chosen list and marks the ration's feeds in them.
void THorseFeedSelectionPage::actSelectFeedlistExecute()
{
    THorse* h = Horse();
    if (!h)
        return;
    const QString name = cbSelectFeedList->currentText();
    // The quick-exchange button shows only while a quick list is chosen.
    btnQuickFeedsExchange->setVisible(FindQuickFeedList(name) != nullptr);
    const TFeedListHandle list = FindChoosableFeedList(name, *h);
    // Clearing the name makes TreeFeedList return null afterwards, so later marking and toggling
    // do nothing until a list is chosen.
    if (!list) {
        // The list is gone (deleted meanwhile): nothing to show.
        FTreeFeedListName.clear();
        for (QTreeWidget* t : {tvRoughages, tvConcentrates, tvVitMin})
            ClearFeedTree(t);
        return;
    }
    FTreeFeedListName = name;
    // One list is split across the three trees by feed class.
    FillFeedTree(list.List, tvRoughages, RoughageFeedClass);
    FillFeedTree(list.List, tvConcentrates, ConcentrateFeedClass);
    FillFeedTree(list.List, tvVitMin, VitMinFeedClass);
    MarkRationFeedsInList(*list.List, *h->FeedList);
    for (QTreeWidget* t : {tvRoughages, tvConcentrates, tvVitMin}) {
        MarkSelectedFeedsInTree(t);
        // Each tree is widened to its longest word, up to KMostTreeWidth.
        FitTreeToItemWords(t, KMostTreeWidth);
    }
    // Placement runs after the fit because the trees' minimum widths may have changed.
    PlaceSelectedFeeds();
}

// Sets each feed item's state to 1 when selected in the tree's list and -1 otherwise, then counts
// and captions. With no list, no state is set. Only the subtree under the first top-level item is
// counted and its captions rewritten.
int THorseFeedSelectionPage::MarkSelectedFeedsInTree(QTreeWidget* Tree)
{
    const TFeedList* list = TreeFeedList();
    Tree->setUpdatesEnabled(false);
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (!IsFeedNode(item) || !list)
            continue;
        if (const TFeedInfo* info = list->GetInfo(NodeID(item)))
            SetNodeStateIndex(item, info->Selected() ? 1 : -1);
    }
    const int n = CountSelectedFeedsInNode(Tree->topLevelItem(0), list);
    Tree->setUpdatesEnabled(true);
    return n;
}

// ---- handlers ------------------------------------------------------------------------------

void THorseFeedSelectionPage::tvRoughagesDblClick(QTreeWidget* Tree, QTreeWidgetItem* Item)
{
    // Shared by double-click, check box and Return for all three trees; non-feed items and a
    // missing list are ignored.
    THorse* h = Horse();
    TFeedList* list = TreeFeedList();
    if (!h || !list || !Item || !IsFeedNode(Item))
        return;
    try {
        const int id = NodeID(Item);
        // An ID the chosen list does not hold is ignored.
        if (!list->HasFeedID(id))
            return;
        const TOwnCommand own(*this);
        // ToggleRationFeed returns the new state, which is set on the item at once. The list is
        // then refilled and the tree re-marked so the group counts follow.
        const bool marked = ToggleRationFeed(*h, *list, id);
        SetNodeStateIndex(Item, marked ? 1 : -1);
        FillSelectedFeedsList();
        MarkSelectedFeedsInTree(Tree);
    } catch (const std::exception& e) {
        SelectionReport(e);
    }
}

// Exchanges the ration using the quick list named in the combo; it does nothing without both a
// horse and that list.
void THorseFeedSelectionPage::btnQuickFeedsExchangeClick()
{
    THorse* h = Horse();
    const auto quick = FindQuickFeedList(cbSelectFeedList->currentText());
    if (!h || !quick)
        return;
    const TOwnCommand own(*this);
    ExchangeRationWithQuickList(*h, *quick);
    FillSelectedFeedsList();
}

// Replace and add are offered only for a quick list; a blank name hides both.
void THorseFeedSelectionPage::pop_SelectFeedListPopup()
{
    const QString name = cbSelectFeedList->currentText();
    const bool quick = !name.isEmpty() && FindQuickFeedList(name) != nullptr;
    popReplaceCurrentFeeds->setVisible(quick);
    popAddToCurrentFeeds->setVisible(quick);
}

// Replace true swaps the ration for the list's feeds; false adds them.
void THorseFeedSelectionPage::popReplaceCurrentFeedsClick(bool Replace)
{
    THorse* h = Horse();
    if (!h)
        return;
    const TFeedListHandle list = FindChoosableFeedList(cbSelectFeedList->currentText(), *h);
    if (!list)
        return;
    const TOwnCommand own(*this);
    TakeRationFeedsFrom(*h, *list.List, Replace);
    FillSelectedFeedsList();
}

// Looks the feed up by its text, unlike deletion, which uses the ID. A line naming no ration feed
// gets a not-found message.
void THorseFeedSelectionPage::lbSelectedFeedsDblClick(QListWidgetItem* Item)
{
    THorse* h = Horse();
    if (!h || !Item)
        return;
    const std::shared_ptr<TFeed> feed = h->FeedList->GetFeed(Item->text());
    if (!feed) {
        UserNotifier().ShowMessage(T("FeedTxt") + u' ' + TLower("NotFoundTxt"));
        return;
    }
    ShowHtmlWindow(ReportComplete_NutrientValuesAsHTML(*feed), feed->FeedName(), wtMedium, false);
}

void THorseFeedSelectionPage::lbSelectedFeedsContextPopup(const QPoint& Pos)
{
    THorse* h = Horse();
    if (!h)
        return;
    // The item under the cursor comes first, then the current item.
    QListWidgetItem* item = lbSelectedFeeds->itemAt(Pos);
    if (!item)
        item = lbSelectedFeeds->currentItem();
    if (!item) {
        UserNotifier().ShowMessage(T("SelectFeedTxt"));
        return;
    }
    if (item->text() == T("NoFeedsSelectedTxt"))
        return;
    if (UserNotifier().Ask(TDialogKind::YesNo, T("ConfirmTxt"), T("DeleteTxt") + u' ' + item->text()) !=
        TDialogAnswer::Yes)
        return;
    // By the item's feed ID: of two feeds of one name, the one clicked goes.
    bool ok = false;
    // ok stays false for a line without a stored ID, and then nothing is removed.
    const int id = item->data(Qt::UserRole).toInt(&ok);
    const TOwnCommand own(*this);
    if (!ok || !RemoveRationFeed(*h, id))
        return;
    FillSelectedFeedsList();
    // The tab rule is applied only after a feed was actually removed.
    Window.ApplyTabRule(tpFeedSelection);
}

void THorseFeedSelectionPage::btnClearHorseFeedListClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    // Clearing happens only after the user answers Yes.
    if (UserNotifier().Ask(TDialogKind::YesNo, T("WarningTxt"), T("DeleteAllFeedsTxt") + u'?') != TDialogAnswer::Yes)
        return;
    const TOwnCommand own(*this);
    ClearRation(*h);
    FillSelectedFeedsList();
}

void THorseFeedSelectionPage::btnUseLastSelectedDietClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    const TOwnCommand own(*this);
    // The list is refilled only when UseLastSelectedDiet reports that it applied a diet.
    if (UseLastSelectedDiet(*h))
        FillSelectedFeedsList();
}

// Watches the page, the trees, the list and the room. Show and Resize re-place the panel, and a
// handled Return returns true so it goes no further.
bool THorseFeedSelectionPage::eventFilter(QObject* Watched, QEvent* Event)
{
    // The page, its trees and the view it scrolls in: a new width may move the selected feeds.
    if ((Event->type() == QEvent::Resize || Event->type() == QEvent::Show) && paSelectedFeeds)
        PlaceSelectedFeeds();
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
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
    return THorseWindowPage::eventFilter(Watched, Event);
}

// ---- leaving the page ----------------------------------------------------------------------

bool THorseFeedSelectionPage::FinishFeedSelection()
{
    // Returns false to keep the user on the page, and true once the ration passes every check.
    THorse* h = Horse();
    // The trees have no list yet: the page's refresh chooses one first.
    if (!TreeFeedList())
        RefreshNow();
    const TFeedList& ration = *h->FeedList;
    if (ration.Count() == 0) {
        UserNotifier().ShowMessage(T("NoFeedsSelectedTxt"));
        return false;
    }
    // Feeds no collection of the user knows any more go; the user's own feeds stay.
    if (RemoveUnavailableRationFeeds(*h) > 0) {
        FillSelectedFeedsList();
        if (ration.Count() == 0) {
            UserNotifier().ShowMessage(T("NoFeedsSelectedTxt"));
            return false;
        }
    }
    // With no roughage, Yes means the user wants to go back and select some; No goes on without
    // it.
    if (!ration.ContainsFeedType(RoughageFeedClass)) {
        const QString text = T("RoughageMissingTxt") + QStringLiteral("\r\n") + T("RequirementsTxt") + u' ' +
                             TLower("AtLeastTxt") + u' ' + QString::number(h->MinRoughageDMIntake(), 'f', 2) +
                             QStringLiteral(" kg ") + TLower("DryMatterTxt") + u' ' + T("PerDayTxt") +
                             QStringLiteral("\r\n\r\n") + T("SelectTxt") + u' ' + TLower("RoughageTxt") + QStringLiteral(" ?");
        if (UserNotifier().Ask(TDialogKind::YesNo, T("RoughageMissingTxt"), text) == TDialogAnswer::Yes)
            return false;
    }
    // Grazing item 1 is the grazing choice, the same mapping Refresh uses for IsGrazing; grazing
    // then needs a pasture feed in the ration.
    if (FGrazing->GrazingItemIndex() == 1) {
        if (!ration.HasPastureFeed()) {
            UserNotifier().ShowMessage(PastureMissingText());
            return false;
        }
        FGrazing->cbHoursGrazingChange();
    }
    // The starting roughage intake is set only after all checks have passed.
    h->SetStartRoughageDMIntake();
    return true;
}
