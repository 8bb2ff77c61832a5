#pragma once
// A named set of feeds, each given by its feed ID in the working feed collection and
// carrying one entry (TFeedInfo) with amount, price, selection mark and meal split.
// The same class serves a horse's ration, a stable's feed list, the guaranty list,
// the user's own feeds, quick lists, feed mixes and plain named lists.
//
// The entries are kept in ascending order of feed ID; every operation that goes
// through the list visits them in that order ("the first" entry is the first in it).
// Operations that remove entries while going through the list work on a snapshot of
// the feed IDs taken first.
//
// A feed ID that the working collection's property index does not know is unknown:
// operations that need the feed's name, type or brand skip such entries.

#include "nutrition/common/FeedConst.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "foundation/xml/XmlNode.h"

#include <QDateTime>
#include <QDomNode>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class TFeed;
class TFeedCollection;
class TFeedProperties;
class TRationTotalsCache;

// The register object that owns a stable feed list (a stable). The register implements
// it; the nutrition model only keeps the pointer and asks for the owner's ID.
class IFeedListOwner {
public:
    virtual ~IFeedListOwner() = default;
    virtual int OwnerID() const = 0;
    // The owner's name as the user knows it (a stable's name); empty by default.
    virtual QString OwnerName() const { return {}; }
    // Stores the owner's data, the list with it, where the owner keeps them (a stable's
    // with the user's data); true once stored. By default nothing is stored.
    virtual bool StoreWithOwner() { return false; }
};

enum TFeedListType { flGlobal, flUser, flStable, flHorse, flQuick, flFeedMix, flOpenSource };

class TFeedList {
public:
    // Construction, copies and disposal.
    TFeedList();
    explicit TFeedList(const QString& Name);
    // Frees the entries and makes the list's open windows let go of it.
    ~TFeedList();
    TFeedList(const TFeedList&) = delete;
    TFeedList& operator=(const TFeedList&) = delete;

    // Makes this list a copy of OrgFeedList through the list's XML writer and reader (in
    // memory): name OrgFeedList's + "-" + the translated "CopyTxt", the guaranty and
    // quick flags cleared, other flags kept; the copy carries what the element carries
    // (last update, server IDs, mix flag and type, the written entries with amount,
    // price and meals, no selection). OrgFeedList's StartChecksum is set to its
    // CheckSumNow, as a save would.
    void CreateCopyFeedList(TFeedList& OrgFeedList);
    static std::unique_ptr<TFeedList> CreateCopy(TFeedList& OrgFeedList);
    // "FeedListTest" with the first two feed IDs (0, 1, 2 ... upward) whose feeds the
    // working collection holds, each with Kilo = ID and Price = 2.5 * ID; fewer entries
    // when the collection holds fewer such feeds.
    static std::unique_ptr<TFeedList> CreateTest();

    // Fields.
    QDateTime LastUpdated() const { return FLastUpdated; }
    void SetLastUpdated(const QDateTime& Value) { FLastUpdated = Value; }
    int ServerID() const { return FServerID; }
    void SetServerID(int Value) { FServerID = Value; }
    QString ExternalServerID() const { return FServerExtID; }
    void SetExternalServerID(const QString& Value) { FServerExtID = Value; }
    int MissingFeedCount() const { return FMissingFeedCount; }

    // The main window's tree node that shows the list (set and read by the main
    // window only); null when the list is not in the tree.
    void* FeedListOwnerNode = nullptr;
    // The list's name, also its file name without extension and its key in a feed
    // list collection.
    QString FeedListName;
    // The stable that owns a stable feed list; null otherwise.
    IFeedListOwner* OwnerStable = nullptr;
    bool IsStableFeedList = false;
    bool IsGuarantyFeedList = false;
    bool IsMixFeedList = false;
    bool IsUserFeedList = false;
    bool IsOpenSourceFeedList = false;
    bool IsQuickFeedList = false;
    // The type of the feed a feed-mix list makes (meaningful with IsMixFeedList).
    TFeedType FeedMixFeedType = hay;
    // CheckSumNow when the list was last saved or one of its windows opened.
    int StartChecksum = 0;
    // The list's own number in this run, never given to another list of the run: files
    // kept for this list while the program runs (the mirror) are named by it, not by the
    // list's name, which another list may share.
    std::uint64_t RunSerial() const { return FRunSerial; }

    // Entries.
    int Count() const { return static_cast<int>(Dict().size()); }
    bool HasFeedID(int FeedID) const;
    // The entry (owned by the list), null when absent.
    TFeedInfo* GetInfo(int FeedID) const;
    // The feed IDs in the list's order (a snapshot).
    QList<int> FeedIDs() const;
    // Stores FeedInfo under FeedID when the list does not hold FeedID and returns true;
    // otherwise the list keeps its entry and FeedInfo is freed (false).
    bool Add(int FeedID, std::unique_ptr<TFeedInfo> FeedInfo);
    void RemoveInfo(int FeedID);
    // Removes the first entry whose known feed has exactly this name.
    void RemoveInfo(const QString& FeedName);
    void RemoveBrandInfos(int ABrandID);
    void Clear();
    void CleanoutZeroFeedIds();
    // A new entry with FeedID's Kilo and Price (no meals, not selected); null when absent.
    std::unique_ptr<TFeedInfo> GetInfoCopy(int FeedID) const;
    // The entry of the first known feed whose name equals FeedName ignoring case.
    TFeedInfo* GetInfoByName(const QString& FeedName) const;
    bool IsFeedNameDuplicated(const QString& FeedName) const;
    double GetKilo(int FeedID) const;
    double GetPrice(int FeedID) const;
    void SetPrice(int FeedID, double APrice);
    void ClearKilos();
    void ClearValues();

    // Feed lookups in the working collection.
    // The properties of FeedID in GFeedCollection(); null without a working collection or
    // properties for FeedID. Valid until the collection changes.
    const TFeedProperties* FeedCollectionProperty(int FeedID) const;
    static const TFeedProperties* GetFeedProperty(const TFeedCollection* AFeedCollection,
                                                  int FeedID);
    // GFeedCollection()'s feed of a known FeedID (may be loaded); null otherwise.
    std::shared_ptr<TFeed> GetFeed(int FeedID) const;
    // The feed of the first known entry whose feed name equals FeedName ignoring case.
    std::shared_ptr<TFeed> GetFeed(const QString& FeedName) const;

    // Selection (only Selected marks change).
    void SelectAllFeeds();
    void ClearFeedSelections();
    void SelectFeed(int FeedID);
    // Every known entry whose feed name equals FeedName exactly.
    void SelectFeed(const QString& FeedName);
    void SelectFeedsPresentInFeedList(const TFeedList& SourceFeedList);
    // Known entries: Selected := type in the class of FeedClassID (0 roughage,
    // 1 concentrate, 2 vitamin-mineral, 3 and 4 digestive and medical, else none).
    void SelectAllFeedClassIdenticalFeeds(int FeedClassID);
    void AddSelectionOfFeedClassIdenticalFeeds(int FeedClassID);
    void SelectAllFeedTypeIdenticalFeeds(TFeedType AFeedType);
    void SelectAllFeedTypeIdenticalGenericFeeds(TFeedType AFeedType);
    void SelectBrandedFeeds(const QString& BrandName);
    void SelectBrandedFeeds(int BrandID);
    int SelectedCount() const;
    // Known entries of FeedType, selected or not.
    int SelectedCount(TFeedType FeedType) const;
    void RemoveSelectedFeeds();
    void RemoveNonSelectedFeedInfos();
    void TransferSelectedFeedInfos(const TFeedList& SourceFeedList);
    void GetIDsOfSelectedFeedsAsStringList(QStringList& sl) const;

    // Prices.
    double RationPrice() const;
    QString RationPriceInfo() const;
    void TransferFeedPricesFrom(const TFeedList& DonorFeedList);
    void TransferFeedPricesFrom(const TFeedList& DonorFeedList, bool OmitZeroPrices);

    // Meals.
    bool HasMealInformation() const;
    bool HasAllocatedMeals() const;
    // Every entry's working split over MealCount meals (TFeedInfo::SetTempMealAllocation).
    void SetTempMealAllocations(int MealCount = MealSlotCount);
    void ClearMealInformation();
    // Appends a line per known feed with less than 97 % of its amount in meals (feed
    // order by type and name); true when NameList is empty afterwards.
    bool IsMealAllocationComplete(QStringList& NameList) const;

    // Kinds and flags.
    TFeedListType GetFeedListType() const;
    bool IsSystemFeedList() const;
    bool IsExternallyStored() const { return IsStableFeedList; }
    bool ShouldPromptForSave() const;
    int FeedListIcon() const;
    QString InfoStreng() const;

    // Check sum: Count + sum of (feed ID + entry check sum), wrapping in 32 bits.
    // Refreshes every entry's meal slots.
    int CheckSumNow() const;
    QString CheckSumsText() const;

    // Windows (through the registered feed windows, IFeedListWindows).
    // Opens the feed list window, taking StartChecksum and saving the copy from which the
    // window undoes unsaved changes (SaveMirrorXMLFile); or shows the open one and brings
    // it to the front, its StartChecksum and copy untouched.
    void ShowfrmFeedListInfo();
    // Opens a new feed-mix calculator (every call) and removes, with a message, the
    // entries whose feeds the working collection does not know.
    void ShowfrmFeedCalculator();
    // Brings the list's open calculator forward (entries and StartChecksum untouched);
    // without one, ShowfrmFeedCalculator.
    void OpenFeedCalculator();

    // Feed order: the known feeds of FeedType in locale order of their names (case
    // ignored), appended to IDList.
    void NameSortedFeedTypedIDList(TFeedType FeedType, QList<int>& IDList) const;
    // The known feeds by type in declaration order of TFeedType, within a type by name;
    // appended to IDList.
    void GetFeedIDsTypeSortedAsIDList(QList<int>& IDList) const;

    // Nutrient totals per day (values per kg feed from the working collection). For the
    // global nutrient names the values per kg come from a cache kept with the list (see
    // uRationTotalsCache.h); amounts and meal slots are read as they stand.
    double TotalAmountOfNutrientGiven(const QString& NutrientName) const;
    double TotalAmountOfNutrientGivenFromFeedClass(const QString& NutrientName,
                                                   TFeedClass FeedClass) const;
    double NutrientGivenInSelectedFeeds(const QString& NutrientName) const;
    // Per meal (0 to 9), from the slots as last refreshed.
    double MealAmountOfNutrientGiven(const QString& NutrientName, int MealNo) const;
    double MealAmountOfBucketFeedNutrientGiven(const QString& NutrientName, int MealNo) const;
    // What FeedID's entry gives of NutrientName per day (its GetFeedNutrientAmount); 0
    // without the entry.
    double FeedNutrientAmount(int FeedID, const QString& NutrientName) const;
    // How often the cached values per kg were read from the collection.
    int TotalsCacheRebuildCount() const;
    // Kilograms.
    double TotalKiloFeed() const;
    double TotalKiloDM() const;
    // Only feeds the working collection already holds in memory (nothing is loaded).
    double TotalKiloDMFromFeedClass(TFeedClass FeedClass) const;
    // TotalKiloDM * 100 / TotalKiloFeed; 100 for no kilograms.
    double FeedMixDryMatter() const;
    // Balances.
    double DCABBalance() const;
    double GetTrueIron() const;
    // Feed classes in the list (known feeds only).
    int GetFeedCount(TFeedClass FeedClass) const;
    bool ContainsFeedType(TFeedClass AFeedClass) const;
    bool HasPastureFeed() const;
    std::shared_ptr<TFeed> GetPastureFeed() const;
    // The first roughage feed's ID; NoRoughageFeedID when none.
    int GetFirstRoughageFeedID() const;
    static constexpr int NoRoughageFeedID = -2147483647;
    // New feeds made from the list (owned by the caller).
    static std::unique_ptr<TFeed> GetInitializedNewEditFeed();
    std::unique_ptr<TFeed> CombineFeedListFeedsToOneFeed();

    // The list and the working collection.
    void ReportFeedsNotInFeedCollection(QStringList& sl) const;
    void RemoveFeedsNotInFeedCollection();
    void RemoveIllegalFeeds();
    void RemoveIllegalFeedInfos();
    // The number of the list's feed IDs that no collection of the user knows (the working
    // and the offline collection, the user's own feeds online and offline).
    void InitMissingFeedCount();
    // Whether a collection of the user knows FeedID (its catalogue or its feeds).
    static bool KnownToUserCollections(int FeedID);
    void ManageFeedListCompleteness(bool IsAHorseFeedList, const QString& NameOfFeedlist);
    void GetUserFeedIDsAsStringList(QStringList& sl) const;
    void RepresentFeedsInFeedCollection(const TFeedCollection* AFeedCollection);
    void RepresentFeedsInFeedCollection(const TFeedCollection* AFeedCollection,
                                        int SelectBrandID);
    void RepresentMultipleFeedsInFeedCollection(const TFeedCollection* AFeedCollection,
                                                const QList<int>& BrandIDList);
    void RepresentGuarantyFeedsInFeedCollection(const TFeedCollection* AFeedCollection);
    void RepresentUserFeedsInFeedCollection(const TFeedCollection* AFeedCollection);
    // An empty entry for each guaranty feed of the working collection that the list does
    // not hold (made when the entries are first used; the list behaves as if made now).
    void ExpandWithGuarantyFeeds();
    // Moves every entry whose ID is a key of FeedIDDict to the new ID (a copy of the
    // entry, not selected). When the new ID is already held by an entry that stays,
    // that entry is kept and the old one stays under its old ID.
    void ConvertFeedInfos(const QMap<int, int>& FeedIDDict);

    // The FeedList element (the list's file and embedded form). A stable list's element
    // holds the entries its stable keeps (StableListWrittenIDs); Every writes every entry
    // of any list, the form of the copy from which a window undoes its changes.
    enum class TWrittenEntries { Kept, Every };
    void FeedListAsXML(QStringList& sl, int Indent, TWrittenEntries Entries = TWrittenEntries::Kept) const;
    // The feed IDs whose entries the element of a stable list writes (the user's own feeds,
    // known feeds with an amount or a price), in the list's order; no waiting entry is made.
    QList<int> StableListWrittenIDs() const;
    // Exchanges the entries (those waiting too) with Other's; names and flags stay.
    void SwapEntries(TFeedList& Other);
    // Reads a FeedList element into this list (entries are added to those held).
    void LoadFromXMLNode(const TXmlNode& FeedListNode);

private:
    // Known feed types of the entries, or false.
    bool KnownFeedType(int FeedID, TFeedType& FeedType) const;
    void RemoveWhere(const std::function<bool(int, const TFeedInfo&)>& Condition);
    // Whether the FeedList element of a stable list writes the entry: a known feed
    // that is the user's own, or a known feed whose entry is not empty.
    bool StableListWritesEntry(int FeedID, const TFeedInfo& Info) const;

    const std::uint64_t FRunSerial;
    QDateTime FLastUpdated;
    int FServerID = 0;
    QString FServerExtID;
    int FMissingFeedCount = 0;
    // The entries, after those still waiting in FWaitingEmptyIDs were made. Every use of
    // the entries goes through here, except the writer, which writes waiting ones as empty.
    std::map<int, std::unique_ptr<TFeedInfo>>& Dict() const;
    // Every entry in ID order, a waiting one as the empty entry it would be, none made.
    void ForEachEntryWithoutMaking(const std::function<void(int, const TFeedInfo&)>& Visit) const;

    mutable std::map<int, std::unique_ptr<TFeedInfo>> FFeedListFeedDict;
    // Feed IDs that get an empty entry, unless one is held, at the first use of the
    // entries (ExpandWithGuarantyFeeds): most stables' lists are only read and saved.
    mutable QList<int> FWaitingEmptyIDs;
    mutable std::unique_ptr<TRationTotalsCache> FTotalsCache;
    // The cached entries, in the order of FFeedListFeedDict.
    TRationTotalsCache& TotalsCache() const;
};
