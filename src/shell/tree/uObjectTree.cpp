#include "uObjectTree.h"

#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <algorithm>

TObjectTree::TObjectTree(QObject* Parent) : QAbstractItemModel(Parent) {}

TObjectTree::~TObjectTree()
{
    // Owned lists must not point back at nodes that are going.
    std::vector<std::unique_ptr<TFeedList>> freed;
    for (int i = RootCount() - 1; i >= 0; --i)
        Unlink(FRoot.Child(i), freed);
}

// ---- item model ----------------------------------------------------------------------

QModelIndex TObjectTree::index(int Row, int Column, const QModelIndex& Parent) const
{
    const TTreeNode* parent = Parent.isValid() ? NodeAt(Parent) : &FRoot;
    if (!parent || Column != 0 || Row < 0 || Row >= parent->ChildCount())
        return QModelIndex();
    return createIndex(Row, 0, parent->Child(Row));
}

QModelIndex TObjectTree::parent(const QModelIndex& Child) const
{
    const TTreeNode* node = NodeAt(Child);
    if (!node || !node->FParent || node->FParent == &FRoot)
        return QModelIndex();
    return IndexOf(node->FParent);
}

int TObjectTree::rowCount(const QModelIndex& Parent) const
{
    if (Parent.column() > 0)
        return 0;
    const TTreeNode* node = Parent.isValid() ? NodeAt(Parent) : &FRoot;
    return node ? node->ChildCount() : 0;
}

int TObjectTree::columnCount(const QModelIndex&) const { return 1; }

QVariant TObjectTree::data(const QModelIndex& Index, int Role) const
{
    const TTreeNode* node = NodeAt(Index);
    if (!node)
        return QVariant();
    switch (Role) {
    case Qt::DisplayRole:
        return node->Text;
    case KindRole:
        return static_cast<int>(node->Kind);
    case ObjectRole:
        if (node->Stable)
            return QVariant::fromValue(reinterpret_cast<quintptr>(node->Stable));
        if (node->Horse)
            return QVariant::fromValue(reinterpret_cast<quintptr>(node->Horse));
        return QVariant::fromValue(reinterpret_cast<quintptr>(node->FeedList));
    case ImageIndexRole:
        return node->ImageIndex;
    default:
        return QVariant();
    }
}

Qt::ItemFlags TObjectTree::flags(const QModelIndex& Index) const
{
    if (!Index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QModelIndex TObjectTree::IndexOf(const TTreeNode* Node) const
{
    if (!Node || Node == &FRoot || !Node->FParent)
        return QModelIndex();
    const auto& siblings = Node->FParent->FChildren;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [Node](const auto& c) { return c.get() == Node; });
    if (it == siblings.end())
        return QModelIndex();
    return createIndex(static_cast<int>(it - siblings.begin()), 0, const_cast<TTreeNode*>(Node));
}

TTreeNode* TObjectTree::NodeAt(const QModelIndex& Index) const
{
    if (!Index.isValid() || Index.model() != this)
        return nullptr;
    return static_cast<TTreeNode*>(Index.internalPointer());
}

// ---- nodes ------------------------------------------------------------------------------

QList<TTreeNode*> TObjectTree::AllNodes() const
{
    QList<TTreeNode*> nodes;
    std::vector<const TTreeNode*> stack{&FRoot};
    while (!stack.empty()) {
        const TTreeNode* n = stack.back();
        stack.pop_back();
        if (n != &FRoot)
            nodes << const_cast<TTreeNode*>(n);
        for (auto it = n->FChildren.rbegin(); it != n->FChildren.rend(); ++it)
            stack.push_back(it->get());
    }
    return nodes;
}

TTreeNode* TObjectTree::Append(TTreeNode* Parent, int Row, TTreeNodeKind Kind, const QString& Text)
{
    if (Row < 0 || Row > Parent->ChildCount())
        Row = Parent->ChildCount();
    auto node = std::make_unique<TTreeNode>();
    node->Kind = Kind;
    node->Text = Text;
    node->FParent = Parent;
    TTreeNode* raw = node.get();
    beginInsertRows(IndexOf(Parent), Row, Row);
    Parent->FChildren.insert(Parent->FChildren.begin() + Row, std::move(node));
    endInsertRows();
    return raw;
}

TTreeNode* TObjectTree::InsertRootNode(int Row, TTreeNodeKind Kind, const QString& Text)
{
    return Append(&FRoot, Row, Kind, Text);
}

TTreeNode* TObjectTree::AppendChild(TTreeNode* Parent, TTreeNodeKind Kind, const QString& Text)
{
    return Append(Parent ? Parent : &FRoot, -1, Kind, Text);
}

void TObjectTree::SetStable(TTreeNode* Node, TStable* Stable)
{
    Node->Stable = Stable;
    FIndex.insert(Stable, Node);
    SetNodeImage(Node, NodeImageIndex(*Node));
}

void TObjectTree::SetHorse(TTreeNode* Node, THorse* Horse)
{
    Node->Horse = Horse;
    FIndex.insert(Horse, Node);
    SetNodeImage(Node, NodeImageIndex(*Node));
}

void TObjectTree::SetFeedList(TTreeNode* Node, TFeedList* FeedList)
{
    Node->FeedList = FeedList;
    FeedList->FeedListOwnerNode = Node;
    FIndex.insert(FeedList, Node);
    SetNodeImage(Node, NodeImageIndex(*Node));
}

TFeedList* TObjectTree::SetOwnedFeedList(TTreeNode* Node, std::unique_ptr<TFeedList> List)
{
    TFeedList* raw = List.get();
    Node->FOwnedFeedList = std::move(List);
    SetFeedList(Node, raw);
    return raw;
}

void TObjectTree::MoveRootNodeBefore(TTreeNode* Node, TTreeNode* Before)
{
    if (!Node || Node->FParent != &FRoot || Node == Before)
        return;
    if (Before && Before->FParent != &FRoot)
        return;
    const int from = IndexOf(Node).row();
    const int to = Before ? IndexOf(Before).row() : RootCount();
    if (to == from || to == from + 1)
        return;
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to);
    auto& children = FRoot.FChildren;
    std::unique_ptr<TTreeNode> moving = std::move(children[static_cast<size_t>(from)]);
    children.erase(children.begin() + from);
    children.insert(children.begin() + (to > from ? to - 1 : to), std::move(moving));
    endMoveRows();
}

void TObjectTree::Unlink(TTreeNode* Node, std::vector<std::unique_ptr<TFeedList>>& Freed)
{
    for (auto& child : Node->FChildren)
        Unlink(child.get(), Freed);
    if (FSelected == Node)
        FSelected = nullptr;
    if (Node->Stable)
        FIndex.remove(Node->Stable);
    if (Node->Horse)
        FIndex.remove(Node->Horse);
    if (Node->FeedList) {
        FIndex.remove(Node->FeedList);
        if (Node->FeedList->FeedListOwnerNode == Node)
            Node->FeedList->FeedListOwnerNode = nullptr;
    }
    Node->Stable = nullptr;
    Node->Horse = nullptr;
    Node->FeedList = nullptr;
    if (Node->FOwnedFeedList)
        Freed.push_back(std::move(Node->FOwnedFeedList));
}

void TObjectTree::RemoveNode(TTreeNode* Node)
{
    if (!Node || Node == &FRoot || !Node->FParent)
        return;
    emit NodeRemoving(Node);
    std::vector<std::unique_ptr<TFeedList>> freed;
    Unlink(Node, freed);
    TTreeNode* parent = Node->FParent;
    const int row = IndexOf(Node).row();
    beginRemoveRows(IndexOf(parent), row, row);
    parent->FChildren.erase(parent->FChildren.begin() + row);
    endRemoveRows();
    // freed goes here: the lists' windows are told after the nodes are gone
}

void TObjectTree::Clear()
{
    std::vector<std::unique_ptr<TFeedList>> freed;
    beginResetModel();
    for (auto& child : FRoot.FChildren)
        Unlink(child.get(), freed);
    FRoot.FChildren.clear();
    FIndex.clear();
    FSelected = nullptr;
    endResetModel();
}

// ---- pictures ---------------------------------------------------------------------------

int TObjectTree::NodeImageIndex(const TTreeNode& Node)
{
    if (Node.FeedList) {
        const TFeedList& fl = *Node.FeedList;
        if (fl.IsGuarantyFeedList)
            return 32;
        if (fl.IsUserFeedList)
            return 91;
        if (fl.IsMixFeedList)
            return 34;
        if (fl.OwnerStable)
            return 33;
        return 30;
    }
    if (Node.Stable)
        return Node.Stable->StableIcon20pix();
    if (Node.Horse) {
        if (Node.Horse->OwnerStablePtr)
            return Node.Horse->OwnerStablePtr->StableHorseIcon20Pix(*Node.Horse);
        return 26;
    }
    return Node.ImageIndex;
}

void TObjectTree::SetNodeImage(TTreeNode* Node, int ImageIndex)
{
    if (!Node || Node->ImageIndex == ImageIndex)
        return;
    Node->ImageIndex = ImageIndex;
    const QModelIndex i = IndexOf(Node);
    emit dataChanged(i, i, {ImageIndexRole, Qt::DecorationRole});
}

void TObjectTree::SetNodeText(TTreeNode* Node, const QString& Text)
{
    if (!Node || Node->Text == Text)
        return;
    Node->Text = Text;
    const QModelIndex i = IndexOf(Node);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void TObjectTree::UpdatetvAllIconsVer3()
{
    for (TTreeNode* node : AllNodes())
        SetNodeImage(node, NodeImageIndex(*node));
}

void TObjectTree::SetSelected(TTreeNode* Node)
{
    FSelected = Node;
}
