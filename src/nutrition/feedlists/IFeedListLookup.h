#pragma once
// The feed lists of the main window's object tree, as the nutrition windows look them
// up (the template choice lists them by name). The shell implements the interface and
// registers it at start-up; without it there are no feed lists to find.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TFeedList;

class IFeedListLookup {
public:
    virtual ~IFeedListLookup() = default;

    // Adds to List, in the order of the main window's object tree, the name of every
    // feed list that a tree node carries (a list carried by several nodes once per
    // node); adds nothing when the tree holds no feed list.
    virtual void GetAllFeedListNames(QStringList& List) const = 0;

    // The feed list of the first node, in tree order, whose text equals FeedListName
    // (letter case counts) and which carries a feed list; nullptr when there is none.
    virtual TFeedList* FindFeedListNode(const QString& FeedListName) const = 0;

    // The user's own feeds list of the tree; null when there is none.
    virtual TFeedList* GetMyFeedsFeedlist() const { return nullptr; }
    // The guaranty list of the tree; null when there is none.
    virtual TFeedList* GetGuarantyFeedList() const { return nullptr; }
    // FeedlistName when no list of the tree has it, else the first free name made from it.
    virtual QString GetFirstFreeFeedListName(const QString& FeedlistName) const { return FeedlistName; }
    // Places a top-level list in the tree, which owns it from then on, and answers it;
    // without a tree the list is freed and the answer is null.
    virtual TFeedList* AddGlobalFeedlist(std::unique_ptr<TFeedList> FL);
    // The top-level lists of the tree, in tree order.
    virtual void GetGlobalFeedLists(QList<TFeedList*>& ListOfFeedLists) const { (void)ListOfFeedLists; }
};

// The registered lookup, else one that finds nothing. Never null.
IFeedListLookup& FeedListLookup();
// Registers Lookup (not owned); nullptr goes back to the one that finds nothing.
// Answers the lookup registered before (null for none).
IFeedListLookup* SetFeedListLookup(IFeedListLookup* Lookup);
// Unregisters (the program state's reset does it too).
void ResetFeedListLookup();
