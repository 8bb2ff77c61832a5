#pragma once
// The main window's object tree as an item model: feed lists, stables, each stable's feed
// list and its active horses. A node shows one object and never owns it, except a
// top-level feed list, which the tree owns and frees when its node goes.
//
// The tree keeps the way back from an object to its node (an index by object address,
// and TFeedList::FeedListOwnerNode). Every removal goes through RemoveNode: node data,
// index entries and children are cleared before any object is freed.

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TFeedList;
class THorse;
class TStable;

enum TTreeNodeKind { nkStable, nkHorse, nkStableFeedList, nkFeedList };

class TTreeNode {
public:
    TTreeNodeKind Kind = nkFeedList;
    QString Text;
    int ImageIndex = -1;
    // The object; exactly one is set while the node has data.
    TStable* Stable = nullptr;
    THorse* Horse = nullptr;
    TFeedList* FeedList = nullptr;

    TTreeNode* Parent() const { return FParent; }
    int ChildCount() const { return static_cast<int>(FChildren.size()); }
    TTreeNode* Child(int Row) const { return FChildren[static_cast<size_t>(Row)].get(); }
    bool HasData() const { return Stable || Horse || FeedList; }

private:
    friend class TObjectTree;
    TTreeNode* FParent = nullptr;
    std::vector<std::unique_ptr<TTreeNode>> FChildren;
    std::unique_ptr<TFeedList> FOwnedFeedList;
};

class TObjectTree : public QAbstractItemModel {
    Q_OBJECT
public:
    enum TRoles {
        KindRole = Qt::UserRole + 1, // TTreeNodeKind
        ObjectRole,                  // the object's address (quintptr)
        ImageIndexRole               // index into the 20-pixel image list
    };

    explicit TObjectTree(QObject* Parent = nullptr);
    ~TObjectTree() override;

    // ---- item model
    QModelIndex index(int Row, int Column, const QModelIndex& Parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& Child) const override;
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

    QModelIndex IndexOf(const TTreeNode* Node) const;
    TTreeNode* NodeAt(const QModelIndex& Index) const;

    // ---- nodes
    int RootCount() const { return FRoot.ChildCount(); }
    TTreeNode* RootAt(int Row) const { return Row >= 0 && Row < RootCount() ? FRoot.Child(Row) : nullptr; }
    // Every node from top to bottom, children right after their parent.
    QList<TTreeNode*> AllNodes() const;
    // Inserts a root node at Row (appends when Row is out of range).
    TTreeNode* InsertRootNode(int Row, TTreeNodeKind Kind, const QString& Text);
    TTreeNode* AppendChild(TTreeNode* Parent, TTreeNodeKind Kind, const QString& Text);
    // Links Node and Object both ways; the node takes its object's picture.
    void SetStable(TTreeNode* Node, TStable* Stable);
    void SetHorse(TTreeNode* Node, THorse* Horse);
    void SetFeedList(TTreeNode* Node, TFeedList* FeedList);
    // The tree owns List from now on; its node holds it.
    TFeedList* SetOwnedFeedList(TTreeNode* Node, std::unique_ptr<TFeedList> List);
    // Moves root node From before root node Before (to the end when Before is null).
    void MoveRootNodeBefore(TTreeNode* Node, TTreeNode* Before);
    // The one removal: Node and its children leave the index and the tree; then the
    // feed lists the tree owned under them are freed. Nothing for null.
    void RemoveNode(TTreeNode* Node);
    // Every node goes.
    void Clear();

    // ---- back references (null when the object has no node)
    TTreeNode* StableOwnerNode(const TStable* Stable) const { return FIndex.value(Stable); }
    TTreeNode* HorseOwnerNode(const THorse* Horse) const { return FIndex.value(Horse); }
    TTreeNode* FeedListOwnerNode(const TFeedList* List) const { return FIndex.value(List); }
    // Number of index entries (objects with a node).
    int IndexedCount() const { return static_cast<int>(FIndex.size()); }

    // ---- pictures
    void SetNodeImage(TTreeNode* Node, int ImageIndex);
    // A node's text (a name given again).
    void SetNodeText(TTreeNode* Node, const QString& Text);
    // Sets every node's picture from its object's state.
    void UpdatetvAllIconsVer3();
    static int NodeImageIndex(const TTreeNode& Node);

    // ---- the selected node (kept in step by the view; cleared when it goes)
    TTreeNode* Selected() const { return FSelected; }
    void SetSelected(TTreeNode* Node);

signals:
    // The tree selected Node by itself (a new stable); the view follows.
    void SelectionRequested(const QModelIndex& Index);
    // A node is about to go (the view lets go of anything it holds of it).
    void NodeRemoving(TTreeNode* Node);
    // Horse nodes joined the stable node at StableIndex after it was made (the view
    // unfolds it).
    void HorseNodesAdded(const QModelIndex& StableIndex);

private:
    void Unlink(TTreeNode* Node, std::vector<std::unique_ptr<TFeedList>>& Freed);
    TTreeNode* Append(TTreeNode* Parent, int Row, TTreeNodeKind Kind, const QString& Text);

    TTreeNode FRoot;
    QHash<const void*, TTreeNode*> FIndex;
    TTreeNode* FSelected = nullptr;
};
