#include "uFeedTreeWidgets.h"
#include "foundation/ui/images/uImageLists.h"

#include "nutrition/feedlists/FeedTreeNodeOps.h"

#include "foundation/translation/Countries.h"
#include "nutrition/feeds/Feed.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QComboBox>
#include <QEvent>
#include <QMouseEvent>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

#include <functional>

QList<QIcon>& FeedTreeImageList() { return dmImageLists().ImageList20(); }

// ---- item data ---------------------------------------------------------------------

int NodeLevel(const QTreeWidgetItem* Node)
{
    int level = -1;
    for (const QTreeWidgetItem* item = Node; item; item = item->parent())
        ++level;
    return level;
}

TFeedTreeNodeKind NodeKind(const QTreeWidgetItem* Node)
{
    return static_cast<TFeedTreeNodeKind>(Node->data(0, FeedTreeKindRole).toInt());
}

int NodeID(const QTreeWidgetItem* Node)
{
    return Node ? Node->data(0, FeedTreeIDRole).toInt() : 0;
}

int NodeStateIndex(const QTreeWidgetItem* Node)
{
    if (!Node)
        return FeedNodeUnchecked;
    const QVariant state = Node->data(0, FeedTreeStateRole);
    return state.isValid() ? state.toInt() : FeedNodeUnchecked;
}

void SetNodeStateIndex(QTreeWidgetItem* Node, int State)
{
    if (!Node)
        return;
    Node->setData(0, FeedTreeStateRole, State);
    const TFeedTreeNodeKind kind = NodeKind(Node);
    if (kind != ftnBrand && kind != ftnFeed)
        return;
    Qt::CheckState shown = Qt::Unchecked;
    if (State == BrandNodeAllChecked || (kind == ftnFeed && State != FeedNodeUnchecked))
        shown = Qt::Checked;
    else if (State != FeedNodeUnchecked)
        shown = Qt::PartiallyChecked;
    Node->setData(0, Qt::CheckStateRole, shown);
}

void SetNodeImage(QTreeWidgetItem* Node, int Index)
{
    if (!Node)
        return;
    Node->setData(0, FeedTreeImageRole, Index);
    const QList<QIcon>& images = FeedTreeImageList();
    Node->setIcon(0, Index >= 0 && Index < images.size() ? images.at(Index) : QIcon());
}

int NodeImageIndex(const QTreeWidgetItem* Node)
{
    return Node ? Node->data(0, FeedTreeImageRole).toInt() : -1;
}

template <>
struct TFeedTreeNodeAccess<QTreeWidgetItem> {
    static int Level(const QTreeWidgetItem* N) { return NodeLevel(N); }
    static TFeedTreeNodeKind Kind(const QTreeWidgetItem* N) { return NodeKind(N); }
    static int ID(const QTreeWidgetItem* N) { return NodeID(N); }
    static int ChildCount(const QTreeWidgetItem* N) { return N->childCount(); }
    static QTreeWidgetItem* Child(const QTreeWidgetItem* N, int I) { return N->child(I); }
    static int State(const QTreeWidgetItem* N) { return NodeStateIndex(N); }
    static void SetState(QTreeWidgetItem* N, int S) { SetNodeStateIndex(N, S); }
};

namespace {

QTreeWidgetItem* MakeItem(const TFeedTreeNode& Node)
{
    auto* item = new QTreeWidgetItem(QStringList{Node.Text});
    // Check boxes are drawn from the state, never toggled by Qt itself.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setData(0, FeedTreeKindRole, static_cast<int>(Node.Kind));
    item->setData(0, FeedTreeIDRole, Node.ID);
    if (Node.Kind == ftnFeed)
        item->setData(0, FeedTreeBrandRole, Node.BrandID);
    SetNodeImage(item, Node.ImageIndex);
    SetNodeStateIndex(item, Node.StateIndex);
    for (int i = 0; i < Node.ChildCount(); ++i)
        item->addChild(MakeItem(*Node.Child(i)));
    return item;
}

void ExpandAsModel(QTreeWidgetItem* Item, const TFeedTreeNode& Node)
{
    Item->setExpanded(Node.Expanded);
    for (int i = 0; i < Node.ChildCount(); ++i)
        ExpandAsModel(Item->child(i), *Node.Child(i));
}


void ForEachItem(QTreeWidget* TreeView, const std::function<void(QTreeWidgetItem*)>& Visit)
{
    if (!TreeView)
        return;
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        Visit(*it);
}

class TFeedTreeClickFilter final : public QObject {
public:
    explicit TFeedTreeClickFilter(QTreeWidget* Tree)
        : QObject(Tree), FTree(Tree), FViewport(Tree->viewport())
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type first: the tree may be half destroyed when other events arrive.
        if (event->type() == QEvent::MouseButtonRelease && watched == FViewport) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                const QPoint p = mouse->position().toPoint();
                FeedTreeClick(FTree, p.x(), p.y());
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeWidget* FTree;
    QObject* FViewport;
};

// The tick a feed item's state stands for.
Qt::CheckState FeedCheckOfState(const QTreeWidgetItem* Item)
{
    return NodeStateIndex(Item) == FeedNodeUnchecked ? Qt::Unchecked : Qt::Checked;
}

// A feed item whose box the user ticked or unticked and that was not yet taken.
bool FeedCheckDiffers(const QTreeWidgetItem* Item)
{
    return IsFeedNode(Item) && Item->checkState(0) != FeedCheckOfState(Item);
}

// Feed items get a box the user can tick; the others show none.
void MakeFeedChecksClickable(QTreeWidget* Tree)
{
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (IsFeedNode(item)) {
            if (!(item->flags() & Qt::ItemIsUserCheckable))
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        } else if (item->data(0, Qt::CheckStateRole).isValid()) {
            item->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
}

class TFeedCheckWatcher final : public QObject {
public:
    TFeedCheckWatcher(QTreeWidget* Tree, std::function<void(QTreeWidgetItem*)> Toggle)
        : QObject(Tree), FTree(Tree), FToggle(std::move(Toggle))
    {
        connect(Tree->model(), &QAbstractItemModel::rowsInserted, this, [this] { MakeFeedChecksClickable(FTree); });
        connect(Tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item) {
            if (FPending || !FeedCheckDiffers(Item))
                return;
            FPending = true;
            QMetaObject::invokeMethod(this, [this] { Take(); }, Qt::QueuedConnection);
        });
        MakeFeedChecksClickable(Tree);
    }

private:
    void Take()
    {
        FPending = false;
        QTreeWidgetItem* ticked = nullptr;
        for (QTreeWidgetItemIterator it(FTree); *it && !ticked; ++it)
            if (FeedCheckDiffers(*it))
                ticked = *it;
        if (!ticked)
            return;
        const int id = NodeID(ticked);
        // The box shows its old tick while the handler asks; the handler sets the new one.
        SetNodeStateIndex(ticked, NodeStateIndex(ticked));
        FToggle(ticked);
        // A feed the handler did not take keeps its old tick.
        if (QTreeWidgetItem* again = FindFeedNode(FTree, id); again && FeedCheckDiffers(again))
            SetNodeStateIndex(again, NodeStateIndex(again));
    }

    QTreeWidget* FTree;
    std::function<void(QTreeWidgetItem*)> FToggle;
    bool FPending = false;
};

} // namespace

// ---- filling -----------------------------------------------------------------------

void ClearFeedTree(QTreeWidget* TreeView)
{
    if (TreeView)
        TreeView->clear();
}

void ShowFeedTree(QTreeWidget* TreeView, const TFeedTree& Tree)
{
    if (!TreeView)
        return;
    // Updates stay suspended until the end, also when the filling ends early.
    struct TUpdatesSuspended {
        QTreeWidget* Tree;
        explicit TUpdatesSuspended(QTreeWidget* tree) : Tree(tree) { Tree->setUpdatesEnabled(false); }
        ~TUpdatesSuspended() { Tree->setUpdatesEnabled(true); }
        TUpdatesSuspended(const TUpdatesSuspended&) = delete;
        TUpdatesSuspended& operator=(const TUpdatesSuspended&) = delete;
    } suspended(TreeView);
    ClearFeedTree(TreeView);
    if (const TFeedTreeNode* root = Tree.Root()) {
        QTreeWidgetItem* item = MakeItem(*root);
        TreeView->addTopLevelItem(item);
        ExpandAsModel(item, *root);
        if (root->ChildCount() > 0)
            TreeView->scrollToItem(item, QAbstractItemView::PositionAtTop);
    }
    TreeView->clearSelection();
    TreeView->setCurrentItem(nullptr);
}

void FillFeedTree(const IFeedTreeSource& Source, QTreeWidget* TreeView, TFeedClass FeedClass)
{
    if (!TreeView)
        return;
    TFeedTree tree;
    BuildFeedTree(tree, Source, FeedClass);
    ShowFeedTree(TreeView, tree);
}

void FillFeedTree(const TFeedList* FeedList, QTreeWidget* TreeView, TFeedClass FeedClass)
{
    if (!FeedList || !TreeView)
        return;
    TFeedTree tree;
    BuildFeedTree(tree, FeedList, FeedClass);
    ShowFeedTree(TreeView, tree);
}

// ---- clicks ------------------------------------------------------------------------

void ConnectFeedChecks(QTreeWidget* TreeView, std::function<void(QTreeWidgetItem* Item)> Toggle)
{
    if (TreeView && Toggle)
        new TFeedCheckWatcher(TreeView, std::move(Toggle));
}

void ConnectFeedTreeClicks(QTreeWidget* TreeView)
{
    if (TreeView)
        TreeView->viewport()->installEventFilter(new TFeedTreeClickFilter(TreeView));
}

bool IsOnExpandButton(QTreeWidget* TreeView, int X, int Y)
{
    if (!TreeView)
        return false;
    QTreeWidgetItem* item = TreeView->itemAt(X, Y);
    if (!item || item->childCount() == 0)
        return false;
    if (!item->parent() && !TreeView->rootIsDecorated())
        return false;
    const QRect rect = TreeView->visualItemRect(item);
    return X < rect.left() && X >= rect.left() - TreeView->indentation();
}

void FeedTreeClick(QTreeWidget* TreeView, int X, int Y)
{
    if (!TreeView || IsOnExpandButton(TreeView, X, Y))
        return;
    QTreeWidgetItem* node = TreeView->currentItem();
    if (!node || !node->isSelected() || TreeView->itemAt(X, Y) != node)
        return;
    switch (NodeKind(node)) {
    case ftnFeedList:
    case ftnBrand:
        node->setExpanded(!node->isExpanded());
        break;
    case ftnFeed:
        ToggleNodeCheck(node);
        UpdateParentCheckState(node->parent());
        break;
    case ftnFeedGroup:
        break;
    }
}

void ToggleSelectedBrand(QTreeWidget* TreeView)
{
    if (!TreeView)
        return;
    QTreeWidgetItem* node = TreeView->currentItem();
    if (node && node->isSelected() && IsBrandNode(node)) {
        ToggleBrandNodeChecks(node);
        node->setExpanded(true);
    }
}

// ---- node operations ---------------------------------------------------------------

bool IsFeedNode(const QTreeWidgetItem* Node) { return FeedTreeIsLevel(Node, ftnFeed); }
bool IsBrandNode(const QTreeWidgetItem* Node) { return FeedTreeIsLevel(Node, ftnBrand); }
int ChildNodeCount(const QTreeWidgetItem* Node) { return FeedTreeChildCount(Node); }
int CheckedChildNodeCount(const QTreeWidgetItem* Node) { return FeedTreeCheckedChildCount(Node); }
void CheckAllChildNodes(QTreeWidgetItem* Node) { FeedTreeSetChildStates(Node, FeedNodeChecked); }
void UncheckAllChildNodes(QTreeWidgetItem* Node) { FeedTreeSetChildStates(Node, FeedNodeUnchecked); }
void ToggleNodeCheck(QTreeWidgetItem* Node) { FeedTreeToggleNode(Node); }
void UpdateParentCheckState(QTreeWidgetItem* Node) { FeedTreeUpdateParentState(Node); }
void ToggleBrandNodeChecks(QTreeWidgetItem* Node) { FeedTreeToggleBrand(Node); }
QTreeWidgetItem* FindBrandNode(QTreeWidgetItem* GroupNode, int BrandID)
{
    return FeedTreeFindBrand(GroupNode, BrandID);
}

QTreeWidgetItem* AddFeedNode(QTreeWidgetItem* BrandNode, const TFeedTreeFeed& Feed)
{
    if (!BrandNode)
        return nullptr;
    TFeedTreeNode node(ftnFeed, Feed.FeedName, Feed.FeedID);
    node.BrandID = Feed.BrandID;
    node.ImageIndex = Feed.FeedIcon;
    QTreeWidgetItem* item = MakeItem(node);
    BrandNode->addChild(item);
    SetNodeImage(BrandNode, Feed.FeedIcon);
    return item;
}

QTreeWidgetItem* FindFeedNode(QTreeWidget* TreeView, int FeedID)
{
    QTreeWidgetItem* found = nullptr;
    ForEachItem(TreeView, [&](QTreeWidgetItem* item) {
        if (!found && NodeKind(item) == ftnFeed && NodeID(item) == FeedID)
            found = item;
    });
    return found;
}

int CountCheckedFeedNodes(QTreeWidget* TreeView)
{
    int count = 0;
    ForEachItem(TreeView, [&](QTreeWidgetItem* item) {
        if (NodeLevel(item) == ftnFeed && NodeStateIndex(item) == FeedNodeChecked)
            ++count;
    });
    return count;
}

void CountCheckedFeeds(QTreeWidget* TreeView, int& BrandCount, int& FeedCount)
{
    QSet<QString> brands;
    FeedCount = 0;
    ForEachItem(TreeView, [&](QTreeWidgetItem* item) {
        const int state = NodeStateIndex(item);
        if (NodeKind(item) == ftnFeed && state == FeedNodeChecked)
            ++FeedCount;
        else if (state == BrandNodeAllChecked)
            brands.insert(item->text(0).trimmed());
    });
    BrandCount = static_cast<int>(brands.size());
}

QList<int> CheckedFeedIDs(QTreeWidget* TreeView)
{
    QList<int> ids;
    ForEachItem(TreeView, [&](QTreeWidgetItem* item) {
        if (NodeKind(item) == ftnFeed && NodeStateIndex(item) == FeedNodeChecked)
            ids << NodeID(item);
    });
    return ids;
}

// ---- feed pickers ------------------------------------------------------------------

void FillFeedTypeCombo(QComboBox* ComboBox, std::optional<TFeedType> FeedType)
{
    if (!ComboBox)
        return;
    ComboBox->clear();
    constexpr int shownTypes = static_cast<int>(feedmix_tmr) + 1;
    for (int i = 0; i < shownTypes; ++i) {
        const auto type = static_cast<TFeedType>(i);
        ComboBox->addItem(GFeedTypeNameOrganizer() ? GFeedTypeNameOrganizer()->GetDisplayName(type)
                                                 : FeedTypeGlobalName(type));
    }
    const int index = FeedType ? static_cast<int>(*FeedType) : static_cast<int>(hay);
    ComboBox->setCurrentIndex(index < shownTypes ? index : -1);
}

void FillFeedClassCombo(QComboBox* ComboBox, std::optional<TFeedType> FeedType)
{
    if (!ComboBox)
        return;
    ComboBox->clear();
    ComboBox->addItems({TranslateText(QStringLiteral("RoughageTxt")),
                        TranslateText(QStringLiteral("ConcentrateTxt")),
                        TranslateText(QStringLiteral("FeedSupplementTxt"))});
    int index = 1;
    if (FeedType) {
        if (RoughageFeedClass.Contains(*FeedType))
            index = 0;
        else if (*FeedType == vitminmix)
            index = 2;
    }
    ComboBox->setCurrentIndex(index);
}

void FillFeedSourceCombo(QComboBox* ComboBox, std::optional<TFeedSource> FeedSource)
{
    if (!ComboBox)
        return;
    ComboBox->clear();
    for (TFeedSource source : {guaranty, publicsource, ownersource})
        ComboBox->addItem(FeedSourceToStr(source));
    const int index = FeedSource ? static_cast<int>(*FeedSource) : 0;
    ComboBox->setCurrentIndex(index >= 0 && index < ComboBox->count() ? index : -1);
}

void FillOriginCountryCombo(QComboBox* ComboBox, std::optional<int> Origin)
{
    if (!ComboBox)
        return;
    ComboBox->clear();
    QStringList names;
    FillCountryNames(names);
    ComboBox->addItems(names);
    if (!Origin) {
        ComboBox->setCurrentIndex(0);
        return;
    }
    const QString native = CountryNativeName(*Origin);
    int index = -1;
    for (int i = 0; i < names.size() && index < 0; ++i)
        if (!native.isEmpty() && names.at(i).compare(native, Qt::CaseInsensitive) == 0)
            index = i;
    ComboBox->setCurrentIndex(index);
}

void FillFeedTypeCombo(QComboBox* ComboBox, const TFeed* Feed)
{
    FillFeedTypeCombo(ComboBox, Feed ? std::optional<TFeedType>(Feed->FeedType()) : std::nullopt);
}

void FillFeedClassCombo(QComboBox* ComboBox, const TFeed* Feed)
{
    FillFeedClassCombo(ComboBox, Feed ? std::optional<TFeedType>(Feed->FeedType()) : std::nullopt);
}

void FillFeedSourceCombo(QComboBox* ComboBox, const TFeed* Feed)
{
    FillFeedSourceCombo(ComboBox, Feed ? std::optional<TFeedSource>(Feed->FeedSource()) : std::nullopt);
}

void FillOriginCountryCombo(QComboBox* ComboBox, const TFeed* Feed)
{
    FillOriginCountryCombo(ComboBox, Feed ? std::optional<int>(Feed->Origin()) : std::nullopt);
}
