#pragma once
// A stand-in for the main window's object tree as the feed-list lookup sees it: feed
// lists by name in tree order and a record of what was asked. It registers itself for
// its lifetime and puts back the lookup that was registered before.

#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/uFeedList.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>
#include <vector>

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
    TFeedList* GetGuarantyFeedList() const override { return GuarantyFeedList; }
    // FirstFreeName when set, else FeedlistName; the asked names are recorded.
    QString GetFirstFreeFeedListName(const QString& FeedlistName) const override
    {
        FirstFreeRequests << FeedlistName;
        return FirstFreeName.isEmpty() ? FeedlistName : FirstFreeName;
    }
    // The list joins AddedFeedLists (owned) and the tree's end.
    TFeedList* AddGlobalFeedlist(std::unique_ptr<TFeedList> FL) override
    {
        TFeedList* list = FL.get();
        AddedFeedLists.push_back(std::move(FL));
        TreeFeedLists << qMakePair(list->FeedListName, list);
        return list;
    }
    void GetGlobalFeedLists(QList<TFeedList*>& ListOfFeedLists) const override { ListOfFeedLists << GlobalFeedLists; }

    // The feed-list nodes of the object tree, in tree order: the node's text and its list.
    QList<QPair<QString, TFeedList*>> TreeFeedLists;
    // The user's own feeds list and the guaranty list (not owned); null for none.
    TFeedList* MyFeedsFeedlist = nullptr;
    TFeedList* GuarantyFeedList = nullptr;
    QString FirstFreeName;
    // The top-level lists of the tree, in tree order.
    QList<TFeedList*> GlobalFeedLists;
    std::vector<std::unique_ptr<TFeedList>> AddedFeedLists;
    mutable QStringList FirstFreeRequests;

    mutable int NameListRequests = 0;
    mutable QStringList FindRequests;

private:
    IFeedListLookup* FPrevious;
};
