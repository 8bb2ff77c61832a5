#pragma once
// What the feed windows ask of the main window: which feeds the user's stables and lists
// use, selecting a list's node, the new-feed-mix command and reloading the feeds from the
// server. Without a main window no feed is in use and the commands do nothing.

#include <QList>

class TFeedList;

class IMainWindowFeeds {
public:
    virtual ~IMainWindowFeeds() = default;

    // Whether a stable holds the feed in its list or rations, or a top-level list of the
    // tree holds it.
    virtual bool IsfeedInUse(int FeedID) { (void)FeedID; return false; }
    // Counts the feeds of IDList in use and not in use, as IsfeedInUse decides.
    virtual void FeedCountBasedOnUse(const QList<int>& IDList, int& Used, int& NotUsed)
    {
        Used = 0;
        NotUsed = static_cast<int>(IDList.size());
    }
    // Selects the tree node that carries List (nothing without one).
    virtual void SelectFeedListNode(TFeedList* List) { (void)List; }
    // Runs the main window's new-feed-mix command (asks a name, makes the mix list and opens
    // its calculator).
    virtual void NewFeedMix() {}
    // Reloads the feed collection from the server and refills the feed lists that show it.
    virtual void UpdateFeedsFromServer() {}
};

// The registered main window, else the stand-alone answers. Never null.
IMainWindowFeeds& MainWindowFeeds();
