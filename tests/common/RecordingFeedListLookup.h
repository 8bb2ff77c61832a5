#pragma once
// A stand-in for the main window's object tree as the feed-list lookup sees it: feed
// lists by name in tree order and a record of what was asked. It registers itself for
// its lifetime and puts back the lookup that was registered before.

#include "nutrition/feedlists/IFeedListLookup.h"

#include <QList>
#include <QPair>
#include <QStringList>

class TRecordingFeedListLookup : public IFeedListLookup {
public:
    TRecordingFeedListLookup() : FPrevious(SetFeedListLookup(this)) {}
    ~TRecordingFeedListLookup() override { SetFeedListLookup(FPrevious); }
    TRecordingFeedListLookup(const TRecordingFeedListLookup&) = delete;
    TRecordingFeedListLookup& operator=(const TRecordingFeedListLookup&) = delete;

    void GetAllFeedListNames(QStringList& List) const override
    {
        ++NameListRequests;
        for (const auto& node : TreeFeedLists)
            List << node.first;
    }

    TFeedList* FindFeedListNode(const QString& FeedListName) const override
    {
        FindRequests << FeedListName;
        for (const auto& node : TreeFeedLists)
            if (node.first == FeedListName)
                return node.second;
        return nullptr;
    }

    TFeedList* GetMyFeedsFeedlist() const override { return MyFeedsFeedlist; }
    void GetGlobalFeedLists(QList<TFeedList*>& ListOfFeedLists) const override { ListOfFeedLists << GlobalFeedLists; }
    TFeedList* GetGuarantyFeedList() const override { return GuarantyList; }

    // The guaranty list of the tree (not owned); null for none.
    TFeedList* GuarantyList = nullptr;
    // The feed-list nodes of the object tree, in tree order: the node's text and its list.
    QList<QPair<QString, TFeedList*>> TreeFeedLists;
    // The list of the user's own feeds (not owned).
    TFeedList* MyFeedsFeedlist = nullptr;
    // The top-level lists of the tree, in tree order.
    QList<TFeedList*> GlobalFeedLists;

    mutable int NameListRequests = 0;
    mutable QStringList FindRequests;

private:
    IFeedListLookup* FPrevious;
};
