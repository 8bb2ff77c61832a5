#pragma once
// Accepting the feed page's open feed and storing it: the user's own feeds go to the
// server's store of user feeds online and to the offline user-feed collection
// (OffLineUserFeedCollection.xml) offline; the stored feed joins the window's list and
// the list of the user's own feeds. Messages and questions go through the user notifier.

#include "nutrition/feedpages/uFeedListWindow.h"

// What an accept did, and where the window goes next.
enum class TAcceptOutcome {
    NoFeed,    // no open feed (the error message was shown)
    Cancelled, // a guaranty feed: works like Cancel
    Refused,   // dry matter or name refused: the feed page stays
    Done,      // stored, or nothing to store: the feed is dropped, back to the summary
    Failed     // the store failed: the feed page stays with the feed as it was
};

// The accept of the feed page: the dry matter and name checks, then StoreEdFeed. On Done
// the open feed is dropped.
TAcceptOutcome AcceptEdFeed(TFeedListWindowModel& Model, const TFeedListWindowModel::TFeedControls& Controls);

// The result of a store.
enum class TStoreResult { Stored, NothingToStore, Failed };
// Copies the controls into the open feed and stores it when it is new or changed since it
// was opened, by its source: own feeds online to the server, offline to the offline
// collection; public feeds are refused with a message; guaranty feeds store nothing.
TStoreResult StoreEdFeed(TFeedListWindowModel& Model, const TFeedListWindowModel::TFeedControls& Controls);
// Uploads the open feed (a copy with the initial origin's energy and protein, per kg dry
// matter), fetches it back under the server's ID into the working collection and adds it
// to the lists. The open feed is not changed.
TStoreResult SaveEdFeedOnServer(TFeedListWindowModel& Model);
// Stores a copy of the open feed in the offline collection (a new feed under the first
// free local ID, a feed made offline replacing its earlier version), saves that
// collection's file, and puts the copy into the working collection and the lists. Feeds
// of the server are refused.
TStoreResult SaveEdFeedOffline(TFeedListWindowModel& Model);

// The duplicate-name question's text for Name.
QString FeedNameExistsText(const QString& Name);
