/*
 * Check-state helpers for feed trees, written once and working on any node type through the
 * TFeedTreeNodeAccess specialization for that type. The child states are gathered into a list and
 * handed to CheckedStateCount, ParentCheckState and ToggledCheckState, so each tree keeps the same
 * checking rules. A null node counts as having no children: the helpers then answer an empty list,
 * zero or null, or change nothing.
 */
#pragma once
// The check-state operations of feed trees, written once for any node type. A node type
// supplies TFeedTreeNodeAccess<TNode> with Level, Kind, ID, ChildCount, Child, State and
// SetState; the model's nodes and the tree-widget items use these.

#include "nutrition/feedlists/uFeedTrees.h"

#include <QList>

template <class TNode>
struct TFeedTreeNodeAccess;

template <class TNode>
QList<int> FeedTreeChildStates(const TNode* Node)
{
    using A = TFeedTreeNodeAccess<TNode>;
    QList<int> states;
    // The null test sits in the loop condition, so a null node yields an empty list.
    for (int i = 0; Node && i < A::ChildCount(Node); ++i)
        states << A::State(A::Child(Node, i));
    return states;
}

template <class TNode>
bool FeedTreeIsLevel(const TNode* Node, TFeedTreeNodeKind Kind)
{
    return Node && TFeedTreeNodeAccess<TNode>::Level(Node) == Kind;
}

template <class TNode>
int FeedTreeChildCount(const TNode* Node)
{
    return Node ? TFeedTreeNodeAccess<TNode>::ChildCount(Node) : 0;
}

template <class TNode>
int FeedTreeCheckedChildCount(const TNode* Node)
{
    return CheckedStateCount(FeedTreeChildStates(Node));
}

template <class TNode>
void FeedTreeSetChildStates(TNode* Node, int State)
{
    using A = TFeedTreeNodeAccess<TNode>;
    for (int i = 0; i < FeedTreeChildCount(Node); ++i)
        A::SetState(A::Child(Node, i), State);
}

template <class TNode>
void FeedTreeToggleNode(TNode* Node)
{
    using A = TFeedTreeNodeAccess<TNode>;
    if (Node)
        A::SetState(Node, ToggledCheckState(A::State(Node)));
}

template <class TNode>
void FeedTreeUpdateParentState(TNode* Node)
{
    if (Node)
        TFeedTreeNodeAccess<TNode>::SetState(Node, ParentCheckState(FeedTreeChildStates(Node)));
}

template <class TNode>
void FeedTreeToggleBrand(TNode* Node)
{
    if (!Node)
        return;
    // Fewer than all children checked (say 2 of 3) checks them all; only when all are checked are
    // they all unchecked. With no children, 0 < 0 is false, so nothing is set. The parent's state
    // is then worked out again from the new child states.
    FeedTreeSetChildStates(Node, FeedTreeCheckedChildCount(Node) < FeedTreeChildCount(Node)
                                     ? FeedNodeChecked
                                     : FeedNodeUnchecked);
    FeedTreeUpdateParentState(Node);
}

template <class TNode>
TNode* FeedTreeFindBrand(TNode* GroupNode, int BrandID)
{
    using A = TFeedTreeNodeAccess<TNode>;
    for (int i = 0; i < FeedTreeChildCount(GroupNode); ++i) {
        TNode* child = A::Child(GroupNode, i);
        // Only a child of brand kind with the same ID matches; the first one found is answered.
        if (A::Kind(child) == ftnBrand && A::ID(child) == BrandID)
            return child;
    }
    return nullptr;
}

template <>
struct TFeedTreeNodeAccess<TFeedTreeNode> {
    static int Level(const TFeedTreeNode* N) { return N->Level(); }
    static TFeedTreeNodeKind Kind(const TFeedTreeNode* N) { return N->Kind; }
    static int ID(const TFeedTreeNode* N) { return N->ID; }
    static int ChildCount(const TFeedTreeNode* N) { return N->ChildCount(); }
    static TFeedTreeNode* Child(const TFeedTreeNode* N, int I) { return N->Child(I); }
    // For this node type the check state is simply its StateIndex field.
    static int State(const TFeedTreeNode* N) { return N->StateIndex; }
    static void SetState(TFeedTreeNode* N, int S) { N->StateIndex = S; }
};
