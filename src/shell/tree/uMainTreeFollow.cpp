// How the main tree follows the register: the notifier's stable, horse and feed-list
// changes and the stable collection's adds and removals reach the nodes here.
#include "shell/tree/uMainTree.h"

#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/notify/uRegisterNotifier.h"
#include "register/stable/HorseDict.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QSet>

void TMainTreeServices::FollowRegister()
{
    TRegisterNotifier& notifier = RegisterNotifier();
    QObject::connect(&notifier, &TRegisterNotifier::RegisterChanged, &FTree, [this] { SyncStables(); });
    QObject::connect(&notifier, &TRegisterNotifier::StableChanged, &FTree,
                     [this](TStable* Stable, TStableChanges) { StableChanged(Stable); });
    QObject::connect(&notifier, &TRegisterNotifier::HorseChanged, &FTree,
                     [this](THorse* Horse, THorseChanges) { HorseChanged(Horse); });
    QObject::connect(&notifier, &TRegisterNotifier::FeedListChanged, &FTree,
                     [this](TFeedList* List) { FeedListChanged(List); });
}

void TMainTreeServices::SyncStables()
{
    const QList<TStable*> stables = GStableCollection().Stables();
    const QSet<TStable*> live(stables.begin(), stables.end());
    // A stable that left goes with its nodes; it is still alive while the collection tells.
    for (TTreeNode* node : StableNodes())
        if (!live.contains(node->Stable))
            FTree.RemoveNode(node);
    for (TStable* stable : stables)
        if (!FTree.StableOwnerNode(stable))
            AdjustStableNodeTreePosition(AddStableNode(stable), stable);
}

TTreeNode* TMainTreeServices::AddStableNode(TStable* Stable)
{
    TTreeNode* node = FTree.InsertRootNode(-1, nkStable, Stable->Name());
    FTree.SetStable(node, Stable);
    TFeedList& list = Stable->StableFeedList();
    list.OwnerStable = Stable;
    list.IsStableFeedList = true;
    list.ExpandWithGuarantyFeeds();
    FTree.SetFeedList(FTree.AppendChild(node, nkStableFeedList, list.FeedListName), &list);
    SyncHorseNodes(node);
    return node;
}

bool TMainTreeServices::SyncHorseNodes(TTreeNode* StableNode)
{
    TStable* stable = StableNode->Stable;
    QList<THorse*> active;
    stable->HorseCollection().ForEach([&active](THorse& Horse) {
        if (!Horse.IsArchived())
            active << &Horse;
    });
    const QSet<THorse*> live(active.begin(), active.end());
    // Nodes of horses that left (freed, archived or moved) go; only their addresses are read.
    for (int row = StableNode->ChildCount() - 1; row >= 0; --row) {
        TTreeNode* child = StableNode->Child(row);
        if (child->Kind == nkHorse && !live.contains(child->Horse))
            FTree.RemoveNode(child);
    }
    bool added = false;
    for (THorse* horse : active) {
        TTreeNode* node = FTree.HorseOwnerNode(horse);
        if (node && node->Parent() != StableNode) {
            FTree.RemoveNode(node);
            node = nullptr;
        }
        if (!node) {
            node = FTree.AppendChild(StableNode, nkHorse, horse->Name());
            horse->OwnerStablePtr = stable;
            FTree.SetHorse(node, horse);
            added = true;
        }
        RefreshNode(node);
    }
    return added;
}

void TMainTreeServices::RefreshNode(TTreeNode* Node)
{
    if (Node->Stable)
        FTree.SetNodeText(Node, Node->Stable->Name());
    else if (Node->Horse)
        FTree.SetNodeText(Node, Node->Horse->Name());
    else if (Node->FeedList)
        FTree.SetNodeText(Node, Node->FeedList->FeedListName);
    FTree.SetNodeImage(Node, TObjectTree::NodeImageIndex(*Node));
}

void TMainTreeServices::StableChanged(TStable* Stable)
{
    TTreeNode* node = FTree.StableOwnerNode(Stable);
    if (!node)
        return;
    RefreshNode(node);
    // Its feed list's node and its horses' pictures go with the stable's type.
    for (int row = 0; row < node->ChildCount(); ++row)
        if (node->Child(row)->Kind != nkHorse)
            RefreshNode(node->Child(row));
    if (SyncHorseNodes(node))
        emit FTree.HorseNodesAdded(FTree.IndexOf(node));
}

void TMainTreeServices::HorseChanged(THorse* Horse)
{
    TTreeNode* node = FTree.HorseOwnerNode(Horse);
    TTreeNode* stableNode = Horse->OwnerStablePtr ? FTree.StableOwnerNode(Horse->OwnerStablePtr) : nullptr;
    // Archived or back among the active horses: the stable's horse nodes follow.
    if (stableNode && (node != nullptr) == Horse->IsArchived()) {
        if (SyncHorseNodes(stableNode))
            emit FTree.HorseNodesAdded(FTree.IndexOf(stableNode));
    } else if (node)
        RefreshNode(node);
}

void TMainTreeServices::FeedListChanged(TFeedList* List)
{
    if (TTreeNode* node = FTree.FeedListOwnerNode(List))
        RefreshNode(node);
}
