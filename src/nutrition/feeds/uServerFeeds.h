#pragma once
// The feed library's server forms: the catalogue of the user's feeds (JSON, read in
// document order), the feed-order list (XML), the user-feed upload, and the texts of the
// feed download errors. The requests themselves are methods of TFeedCollection
// (FeedCollObj.h); their bodies live in uServerFeeds.cpp.

#include "nutrition/common/FeedConst.h"
#include "foundation/server/uServerCall.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// Reads the catalogue document: one JSON object whose members are feed records, taken
// in document order. A record's "id" replaces the ID of its member name; a record
// without "source" is an own feed; a member a record lacks takes its default (empty
// name, hay, brand 0, no date), never the previous record's value. A second record of an
// ID already read is skipped. False (and nothing read) when the body is empty, not JSON
// or not an object.
struct TFeedCatalogueRecord {
    int ID = 0;
    int BrandID = 0;
    QString FeedName;
    TFeedType FeedType = hay;
    TFeedSource FeedSource = ownersource;
    QDate Updated;
};
bool ReadFeedCatalogueJson(const QByteArray& body, QList<TFeedCatalogueRecord>& records);

// One entry of the server's feed-order list.
struct TFeedOrderEntry {
    QString Name;
    int ID = 0;
    QString TimeText;   // as received, dd-mm-yyyy hh:mm
    QDateTime Time;     // invalid when the text is no such time
    int Code = 0;       // the "status" element's "code"; 404: the feed is gone
};
// Reads the feed-order list (any root element holding "feed" elements). False, with
// Error set, when the body is not XML or has no root element.
bool ReadFeedOrderList(const QByteArray& body, QList<TFeedOrderEntry>& entries, QString& error);

// Uploads a feed as a multipart form ("content": the feed XML, "FeedID": its server ID)
// to the add path when its server ID is 0 or below, else to the update path. 201 gives
// the answer's "feed_id", 204 the feed's own ID; anything else is reported and gives 0.
// Offline nothing is sent and 0 is returned. The feed is not changed.
class TFeed;
int UploadFeedToServer(int userID, const TFeed& feed);
// Posts the feed to the update path of ServerID (a user feed the server keeps, whose
// ID may be negative): ServerID on 204, the answer's "feed_id" on 201, otherwise 0.
int UpdateUserFeedOnServerByID(int userID, const TFeed& feed, int serverID);

// The message of a failed single-feed download.
QString FeedDownloadErrorText(int varnholdID, int userID, const TServerOutcome& lastResponse);
