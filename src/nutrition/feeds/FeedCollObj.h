#pragma once
// The feed library: the feeds the program can put into feed lists and rations, keyed by
// feed ID. A collection keeps the catalogue of every feed the user may use (one
// TFeedProperties per ID) beside the feeds whose analyses are present. Online, a feed of
// the catalogue is downloaded the first time it is asked for; offline, feeds come from
// the collection's own feeds and then from the offline collection.
//
// Collections share their feeds and feed properties (std::shared_ptr): a feed handed
// out stays valid after it leaves the collection or the collection is replaced.
//
// The server operations (catalogue, single-feed downloads, user-feed upload and delete,
// feed orders) are implemented in uServerFeeds.cpp.

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/common/FeedConst.h"
#include "foundation/server/uServerCall.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <set>

using TFeedPtr = std::shared_ptr<TFeed>;
using TFeedPropertiesPtr = std::shared_ptr<TFeedProperties>;

class TFeedCollection {
public:
    TFeedCollection();

    // Pending feed orders, one line each: feed ID "=" time text.
    QStringList FeedOrderList;
    // Lines recording what the start-up of the global collection did.
    QStringList ReportList;

    QString CollFileName() const { return FCollFilename; }
    void SetCollFileName(const QString& fileName) { FCollFilename = fileName; }
    QDateTime LastUpdated() const { return FLastUpdated; }
    void SetLastUpdated(const QDateTime& when) { FLastUpdated = when; }
    // True when the held feeds carry values per kg dry matter; true after construction.
    bool FeedsExpressedPerKgDM() const { return FFeedsExpressedPerKgDM; }
    void SetFeedsExpressedPerKgDM(bool perKgDM);
    // A number that changes with every change of the held feeds (add, set, remove, clear,
    // lazy download, unit basis) and that no other collection of the run ever carries:
    // a cache of values read from the feeds is current while it keeps the number it saw.
    quint64 Generation() const { return FGeneration; }
    // For a change made to a held feed in place.
    void MarkFeedsChanged();

    // The feeds present and the catalogue, keyed by feed ID.
    const std::map<int, TFeedPtr>& FeedDict() const { return FFeedDict; }
    const std::map<int, TFeedPropertiesPtr>& FeedPropertiesDictionary() const
    {
        return FFeedPropertiesDictionary;
    }

    // --- Membership ---
    // Nothing when the ID is held; else adds the feed, and feed properties made from it
    // when the catalogue lacks the ID. A null feed is ignored.
    void AddFeed(int feedID, TFeedPtr value);
    // Puts the feed under the ID (replacing any), with new feed properties made from it.
    // Nothing for a null feed.
    void AddOrSetFeed(int feedID, TFeedPtr value);
    void RemoveFeed(int feedID);
    void Clear();
    int Count() const { return FeedCount(); }
    int FeedCount() const { return static_cast<int>(FFeedDict.size()); }
    int FeedPropertyCount() const { return static_cast<int>(FFeedPropertiesDictionary.size()); }
    bool HasFeed(int feedID) const;
    bool IsFeedIDInFeedDictionary(int feedID) const;
    bool IsFeedIDInFeedProperties(int feedID) const;
    bool HasFeedProperty(int feedID) const { return IsFeedIDInFeedProperties(feedID); }
    bool HasUserFeed(int userFeedID) const { return IsFeedIDInFeedProperties(userFeedID); }
    bool HasDownLoadedUserFeed(int userFeedID) const { return IsFeedIDInFeedDictionary(userFeedID); }
    // A catalogue entry of that name (letter case ignored).
    bool HasFeed(const QString& name) const;
    bool HasFeedProperty(const QString& name) const { return HasFeed(name); }
    // Adds or replaces the catalogue entry of an ID (the catalogue reader and tests).
    void SetFeedProperties(int feedID, TFeedPropertiesPtr properties);
    // Empties the catalogue only; the feeds stay.
    void ClearFeedProperties()
    {
        FFeedPropertiesDictionary.clear();
        MarkFeedsChanged();
    }

    // --- Lookup ---
    // Online: the held feed, else a download when the catalogue knows the ID (once per
    // run: a failed download is not repeated for this collection). Offline: the held
    // feed, else the offline collection's. Null when it cannot be had.
    TFeedPtr GetFeed(int feedID);
    // The first held feed of that name (letter case ignored) when the catalogue has the
    // name; null otherwise.
    TFeedPtr GetFeed(const QString& name) const;
    // A full copy of GetFeed(FeedID) owned by the caller, when the catalogue has the ID.
    std::unique_ptr<TFeed> GetFeedCopy(int feedID);
    TFeedPropertiesPtr GetFeedProperties(int feedID) const;
    // ID of the first catalogue entry of that name (letter case ignored); 0 when none.
    int GetFeedID(const QString& name) const;
    // The first held feed whose name equals ContainsName exactly and whose dry matter
    // agrees to two decimals (truncated).
    TFeedPtr FindMatchingUserFeed(const QString& containsName, double dryMatter) const;

    // --- Naming and new IDs ---
    // -1 when no feed is held; otherwise one below the lowest of 0 and the held IDs.
    int GetFirstFreeUserFeedID() const;
    // FeedName when the working collection's catalogue lacks it; otherwise the name
    // without trailing digits (the translated "MyFeedTxt" when nothing is left), followed
    // by the first number that makes it free.
    QString GetFirstFreeFeedName(const QString& feedName) const;

    // --- Lists and counts ---
    // The text key of an ID: sign ("-" or "0") + absolute value padded to six digits.
    static QString FeedIDKey(int feedID);
    void GetFeedNameList(QStringList& nameList) const;
    void Get_ID_FeedNameList(QStringList& nameList) const;
    // Sorted text keys of the held feeds.
    void GetFeedIDList(QStringList& sl) const;
    void GetFeedIDList(QList<int>& il) const;
    void GetFeedIDList(QList<int>& il, TFeedSource feedSource) const;
    void GetFeedIDPropertyList(QList<int>& il) const;
    void GetFeedIDListFromPropertiesDictionary(QStringList& sl) const;
    void GetUserFeedIDListForVarnholdhostedFeeds(QStringList& sl) const;
    void GetUserFeedPropertiesIDList(QStringList& sl) const;
    void GetUserFeedPropertiesIDList(QList<int>& il) const;
    void AddUserFeedPropertiesIDsToIDList(int updatedYear, QList<int>& idList) const;
    void GetUserFeedNamesIDList(QStringList& sl) const;
    void GetGuarantyFeedIDList(QList<int>& idList) const;
    int GuarantyFeedCount() const;
    int UserFeedCount() const;

    // --- Brands ---
    void GetFeedIDsWithBrandID(int brandID, QList<int>& idList) const;
    // Names of the brand's catalogue entries with their feed properties, in catalogue
    // order.
    void GetFeedsWithBrandID(int brandID, QStringList& names,
                             QList<TFeedPropertiesPtr>& properties) const;
    int GetBrandFeedCount(int aBrandID) const;
    void GetBrandIDList(QStringList& idList) const;
    void GetBrandIDFeedNameList(QStringList& idList) const;
    // The CSV lines of the brand's feeds that GetFeed can give, sorted, appended.
    void CollectBrandFeedCSVData(QStringList& outList, int brandID, bool useDMVales);

    // --- Templates ---
    bool HasTemplateFeed(int nationalGenericBrandID, TFeedTemplate aFeedTemplate) const;
    TFeedPtr GetTemplateFeed(TFeedTemplate aFeedTemplate, int country);
    // The template feed of the national generic brand (ID given) of Country; the brand's
    // feeds are downloaded first when the collection has no such template feed.
    TFeedPtr GetTemplateFeedOfCountry(TFeedTemplate aFeedTemplate, int country,
                                      int nationalGenericBrandID);
    // GetTemplateFeedOfCountry for the requirement setup's country (the account's
    // country without a setup) and its brand "GENERIC" + country code; the wait is
    // shown through the progress reporter while the brand's feeds are fetched.
    TFeedPtr GetTemplateFeed(TFeedTemplate aFeedTemplate);
    // The text of ReportTemplatedFeeds, shown through the notifier.
    QString TemplatedFeedsText() const;
    void ReportTemplatedFeeds() const;

    // --- Unit basis and copies ---
    void ExpressAllFeedValuesPerKGFeed();
    void CopyUniqueFeedsFromDonorFeedCollection(TFeedCollection& donorCollection);

    // --- Report ---
    // The summary of the working collection GFeedCollection().
    static QString FeedCollectionReportText();
    void ReportFeedCollection() const;

    // --- Server operations (uServerFeeds.cpp) ---
    // Replaces the catalogue with the server's catalogue of the user's feeds. A failed
    // or unreadable answer is reported and leaves the catalogue as it was; false then.
    bool PopulateUserFeedPropertiesDictionary(int userID);
    // The body of a GET of Url on status 200; otherwise empty, with a message.
    QString DownloadUserFeedList(int userID, const QString& url);
    QString DownloadUserGuarantyFeedList(int userID);
    // The body of the user-feed download; a status other than 200 is reported.
    QString GetUserFeedFromServer(int userID, int userFeedID);
    // Downloads one feed; stores it (with feed properties when the catalogue lacks the
    // ID) when the ID is free. 403 gives null silently; other failures are reported.
    TFeedPtr DownloadOneVarnholdFeed(int userID, int varnholdID);
    // Uploads the held feed as a new feed of the user; the server's ID, or 0.
    int AddUserFeedToServer(int userID, int userFeedID);
    // Updates the held feed on the server: its ID on 204, 0 on failure.
    int UpdateUserFeedOnServer(int userID, int userFeedID);
    // Deletes the user's feed on the server; true on 204. The collection is not changed.
    bool RemoveUserfeedFromServer(int userID, int userFeedID);
    // Reads the server's feed-order list: removed feeds leave the collection, newer or
    // unknown ones are ordered. False when the list could not be had.
    bool MakeFeedOrdersFromVarnhold(int userID);
    void GetAndStoreVarnholdFeedsForUser(int userID);
    bool DownloadAuthorizedVarnholdFeeds(int userID);
    void DownloadGenericFeedsFromServer(int nationalGenericBrandID);
    void ClearFeedorders() { FeedOrderList.clear(); }
    void AddFeedOrder(const QString& feedID) { FeedOrderList.append(feedID); }
    void AddFeedOrder(int feedID) { FeedOrderList.append(QString::number(feedID)); }
    bool FeedOrderPending() const { return !FeedOrderList.isEmpty(); }
    // The last answer of the single-feed and feed-order downloads.
    const TServerOutcome& LastResponse() const { return FResponse; }
    // Forgets which lazy downloads failed, so GetFeed tries them again.
    void ForgetFailedDownloads()
    {
        FFailedDownloads.clear();
        MarkFeedsChanged();
    }

private:
    QString FCollFilename;
    QDateTime FLastUpdated;
    bool FFeedsExpressedPerKgDM = true;
    quint64 FGeneration = 0;
    TServerOutcome FResponse;
    std::map<int, TFeedPtr> FFeedDict;
    std::map<int, TFeedPropertiesPtr> FFeedPropertiesDictionary;
    // IDs whose lazy download failed in this run.
    std::set<int> FFailedDownloads;
};

// The working collection; offline the same object as GOfflineFeedCollection().
std::shared_ptr<TFeedCollection>& GFeedCollection();
// The collection of OffLineFeedCollection.xml; GetFeed answers from it while offline.
std::shared_ptr<TFeedCollection>& GOfflineFeedCollection();
// The collection of GlobalFeedCollection.xml.
std::shared_ptr<TFeedCollection>& GGlobalFeedCollection();
// The user's feeds of the older UserFeedCollection.xml; unassigned unless the shell sets
// it (operations treat an unassigned collection as empty).
std::shared_ptr<TFeedCollection>& GUserFeedCollection();
// The feeds created while offline, kept until they are uploaded.
std::shared_ptr<TFeedCollection>& GOfflineUserFeedCollection();
// All five back to unassigned (tests).
void ResetFeedCollections();
