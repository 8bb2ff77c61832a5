/*
 * Computes the orders in which a feed list's feeds and brands are shown. Each routine starts from
 * KnownFeeds, which keeps only the IDs the working collection resolves to properties, and then
 * filters, groups and sorts them with either the locale or the ordinal name comparison. The brand
 * routines split brands into generic, my-feeds and other groups and join those groups in that
 * order. BuildBrandGroups does this grouping once for the pair-list, string-list and selected-feed
 * routines. Brand data always comes from the shared GBrands catalogue.
 */
#include "uFeedListOrder.h"
#include "foundation/text/LineEnds.h"

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/feeds/uBrandPairList.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feedlists/uFeedList.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/uNameRoutines.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QLocale>

#include <algorithm>
#include <vector>

namespace {

// Pairs a feed ID with the collection's properties for it, so later filters and sorts need no
// further lookups.
struct TKnownFeed {
    int ID = 0;
    const TFeedProperties* Properties = nullptr;
};

// The entries the working collection knows, in the list's order.
std::vector<TKnownFeed> KnownFeeds(const TFeedList& FeedList)
{
    // An ID for which FeedCollectionProperty returns null is dropped here, so every later step may
    // dereference Properties without checking it.
    std::vector<TKnownFeed> result;
    for (int id : FeedList.FeedIDs())
        if (const TFeedProperties* properties = FeedList.FeedCollectionProperty(id))
            result.push_back({id, properties});
    return result;
}

// std::sort is not stable, so feeds whose names compare equal end in an unspecified order among
// themselves.
void SortByNameLocale(std::vector<TKnownFeed>& feeds)
{
    std::sort(feeds.begin(), feeds.end(), [](const TKnownFeed& a, const TKnownFeed& b) {
        return CompareTextLocaleNoCase(a.Properties->FeedName, b.Properties->FeedName) < 0;
    });
}

void SortByNameOrdinal(std::vector<TKnownFeed>& feeds)
{
    std::sort(feeds.begin(), feeds.end(), [](const TKnownFeed& a, const TKnownFeed& b) {
        return CompareNamesAsciiNoCase(a.Properties->FeedName, b.Properties->FeedName) < 0;
    });
}

// When no language organizer exists, it falls back to a fixed country code so that the national
// generic brand can still be looked up.
int ActiveCountry()
{
    const auto& organizer = GLanguageOrganizer();
    return organizer ? organizer->ActiveCountry() : 44;
}

// "GENERIC" followed by a whole number equal to Country.
bool IsGenericNameOfCountry(const QString& GlobalName, int Country)
{
    // Example: "GENERIC7" with Country 7 gives true. "GENERICX" gives false because toInt fails,
    // and "GENERIC8" with Country 7 gives false.
    static const QString generic = QStringLiteral("GENERIC");
    if (!GlobalName.startsWith(generic))
        return false;
    bool ok = false;
    const int code = GlobalName.mid(generic.size()).toInt(&ok);
    return ok && code == Country;
}

// A sorted list of shown names in locale order that drops a name equal to one held.
class TLocaleSortedBrands {
public:
    // Add keeps FItems sorted at every insert, so AppendTo can emit the items in locale order
    // without sorting them again.
    void Add(const QString& Name, int BrandID)
    {
        auto pos = std::lower_bound(FItems.begin(), FItems.end(), Name,
                                    [](const TNameIdPair& item, const QString& name) {
                                        return CompareTextLocaleNoCase(item.Name, name) < 0;
                                    });
        // If a name is equal in locale order to one already held, the first one added wins.
        // Example: adding Alpha(1), beta(2) and then ALPHA(3) keeps only Alpha(1) and beta(2).
        if (pos != FItems.end() && CompareTextLocaleNoCase(pos->Name, Name) == 0)
            return;
        FItems.insert(pos, TNameIdPair{Name, BrandID});
    }
    void AppendTo(QStringList& Names, QList<int>& IDs) const
    {
        for (const TNameIdPair& item : FItems) {
            Names.append(item.Name);
            IDs.append(item.ID);
        }
    }

private:
    TNameIdPairList FItems;
};

// It writes the title, a 30-dash underline and one "Name  (ID=n)" line per pair, all joined with
// CR LF into one log entry.
void LogBrandPairs(const QString& Title, const TBrandPairList& Pairs)
{
    QStringList lines{Title, QString(30, u'-')};
    for (const TBrandPair& pair : Pairs)
        lines.append(QStringLiteral("%1  (ID=%2)").arg(pair.Name).arg(pair.ID));
    ProgramLog(JoinCrLf(lines));
}

// The brand groups of the list's feeds; Log writes the groups and the result to the
// program log.
void BuildBrandGroups(const TFeedList& FeedList, TBrandPairList& Result, bool Log)
{
    // The knowledge of feeds is computed before the empty check, and an empty list leaves Result
    // cleared.
    Result.clear();
    const std::vector<TKnownFeed> feeds = KnownFeeds(FeedList);
    if (FeedList.Count() == 0)
        return;
    TBrands& brands = GBrands();
    TBrandPairList generic;
    TBrandPairList myFeeds;
    TBrandPairList others;
    QList<int> taken;
    for (const TKnownFeed& feed : feeds) {
        const int brandID = feed.Properties->BrandID;
        TBrand* brand = brands.GetBrand(brandID);
        // Each brand is classified only by the first feed that carries it. Brands that the
        // catalogue cannot resolve are skipped entirely.
        if (!brand || taken.contains(brandID))
            continue;
        taken.append(brandID);
        // The generic group gets its national generic name, my-feeds gets the translated national
        // brand name, and other brands keep their stored name.
        if (brand->IsGenericBrand())
            generic.AddBrand(brands.GetNationalGenericName(brandID), brandID, brand);
        else if (brand->IsMyFeedsBrand())
            myFeeds.AddBrand(brands.TranslateToNationalBrandName(brandID), brandID, brand);
        else
            others.AddBrand(brand->Name, brandID, brand);
    }
    // The logged groups still show the order in which brands were first met, because sorting
    // happens only after this point.
    if (Log) {
        LogBrandPairs(QStringLiteral("Generic feeds"), generic);
        LogBrandPairs(QStringLiteral("Normal feeds"), others);
        LogBrandPairs(QStringLiteral("MyFeed feeds"), myFeeds);
    }
    generic.SortByName();
    const int nationalID = brands.GetBrandID(NationalGenericBrandName());
    // The national generic brand is moved to the top only when the catalogue resolves its ID. The
    // my-feeds group is never sorted and stays in first-met order.
    if (nationalID != -1 && brands.HasBrand(nationalID))
        generic.MoveNameToTop(brands.TranslateToNationalBrandName(nationalID));
    others.SortByName();
    Result.append(generic);
    Result.append(myFeeds);
    Result.append(others);
    if (Log)
        LogBrandPairs(QStringLiteral("Brandlist"), Result);
}

} // namespace

// ---- feed orders -------------------------------------------------------------------

void GetFeedIDsTypeSortedAsStringList(const TFeedList& FeedList, QStringList& sl)
{
    QList<int> ids;
    FeedList.GetFeedIDsTypeSortedAsIDList(ids);
    for (int id : ids)
        sl.append(QString::number(id));
}

void GetNameSortedFeedIDsForFeedClass(const TFeedList& FeedList, TFeedClass SelectedFeedClass,
                                      QList<int>& FeedIDList)
{
    FeedIDList.clear();
    std::vector<TKnownFeed> feeds = KnownFeeds(FeedList);
    // A feed is dropped here when its type lies outside the class.
    std::erase_if(feeds, [&](const TKnownFeed& feed) {
        return !SelectedFeedClass.Contains(feed.Properties->FeedType);
    });
    SortByNameOrdinal(feeds);
    for (const TKnownFeed& feed : feeds)
        FeedIDList.append(feed.ID);
}

void GetSortedFeedIDsForFeedClass(const TFeedList& FeedList, TFeedClass FeedClass,
                                  QList<int>& SortedIDs)
{
    SortedIDs.clear();
    QList<TFeedType> typeOrder;
    // For the roughage and concentrate classes, a feed whose type is not in typeOrder is never
    // output. Every other class takes the plain name-sorted path.
    if (FeedClass == RoughageFeedClass)
        typeOrder = {pasture, hay, haylage, roots, feedmix_tmr};
    else if (FeedClass == ConcentrateFeedClass)
        typeOrder = {grain, concentrate};
    else {
        GetNameSortedFeedIDsForFeedClass(FeedList, FeedClass, SortedIDs);
        return;
    }
    const std::vector<TKnownFeed> feeds = KnownFeeds(FeedList);
    for (TFeedType type : typeOrder) {
        std::vector<TKnownFeed> ofType;
        for (const TKnownFeed& feed : feeds)
            if (feed.Properties->FeedType == type && FeedClass.Contains(type))
                ofType.push_back(feed);
        SortByNameOrdinal(ofType);
        for (const TKnownFeed& feed : ofType)
            SortedIDs.append(feed.ID);
    }
}

void GetBrandFeedIDsAlphabeticallySortedAsStringList(TFeedList& FeedList, int BrandID,
                                                     QStringList& sl)
{
    // The selection must be cleared and set before the Selected filter below is read. As a result,
    // the list's selection stays changed after the call.
    FeedList.ClearFeedSelections();
    FeedList.SelectBrandedFeeds(BrandID);
    std::vector<TKnownFeed> feeds = KnownFeeds(FeedList);
    std::erase_if(feeds, [&](const TKnownFeed& feed) {
        const TFeedInfo* info = FeedList.GetInfo(feed.ID);
        return !info || !info->Selected();
    });
    SortByNameLocale(feeds);
    for (const TKnownFeed& feed : feeds)
        sl.append(QString::number(feed.ID));
}

// ---- brand orders and groups -------------------------------------------------------

void GetRepresentativeBrandIDsForFeedClass(const TFeedList& FeedList,
                                           TFeedClass SelectedFeedClass,
                                           QList<int>& BrandIDList)
{
    BrandIDList.clear();
    const TBrands& brands = GBrands();
    for (const TKnownFeed& feed : KnownFeeds(FeedList)) {
        const int brandID = feed.Properties->BrandID;
        // The brand's position is fixed by the first qualifying feed, and the contains check keeps
        // each brand ID only once.
        if (SelectedFeedClass.Contains(feed.Properties->FeedType) && brands.HasBrand(brandID) &&
            !BrandIDList.contains(brandID))
            BrandIDList.append(brandID);
    }
}

void SortBrandIDsForFeedListTreeView(QList<int>& IDList)
{
    if (IDList.isEmpty())
        return;
    const TBrands& brands = GBrands();
    const QString generic = QStringLiteral("GENERIC");
    struct TShown {
        int ID;
        QString Name;
    };
    std::vector<TShown> genericGroup;
    std::vector<TShown> myFeedsGroup;
    std::vector<TShown> otherGroup;
    for (int id : IDList) {
        const QString globalName = brands.GetBrandName(id);
        const TBrand* brand = brands.GetBrand(id);
        // Here the generic group is chosen by the "GENERIC" prefix of the global name, not by
        // IsGenericBrand as in BuildBrandGroups.
        if (globalName.startsWith(generic))
            genericGroup.push_back({id, brands.GetNationalGenericName(id)});
        else if (brand && brand->IsMyFeedsBrand())
            myFeedsGroup.push_back({id, globalName});
        else
            otherGroup.push_back({id, globalName});
    }
    const auto byName = [](const TShown& a, const TShown& b) {
        return CompareNamesAsciiNoCase(a.Name, b.Name) < 0;
    };
    std::sort(genericGroup.begin(), genericGroup.end(), byName);
    std::sort(myFeedsGroup.begin(), myFeedsGroup.end(), byName);
    std::sort(otherGroup.begin(), otherGroup.end(), byName);

    // Each group is sorted first, and only then is the active country's generic brand pulled
    // forward.
    const int country = ActiveCountry();
    auto national = std::find_if(genericGroup.begin(), genericGroup.end(), [&](const TShown& s) {
        return IsGenericNameOfCountry(brands.GetBrandName(s.ID), country);
    });
    // The rotate moves only that one entry to the front and keeps the rest in order. Example: [A,
    // B, N, C] becomes [N, A, B, C].
    if (national != genericGroup.end())
        std::rotate(genericGroup.begin(), national, national + 1);

    IDList.clear();
    for (const auto* group : {&genericGroup, &myFeedsGroup, &otherGroup})
        for (const TShown& s : *group)
            IDList.append(s.ID);
}

void GetBrandListForUserSelection(const TFeedList& FeedList, QStringList& Sl,
                                  QList<int>& BrandIDs)
{
    Sl.clear();
    BrandIDs.clear();
    TBrands& brands = GBrands();
    TLocaleSortedBrands generic;
    TLocaleSortedBrands myFeeds;
    TLocaleSortedBrands others;
    QList<int> taken;
    for (const TKnownFeed& feed : KnownFeeds(FeedList)) {
        const int brandID = feed.Properties->BrandID;
        const TBrand* brand = brands.GetBrand(brandID);
        // The duplicate check uses the brand ID. TLocaleSortedBrands then also drops different IDs
        // whose shown names compare equal, so Sl and BrandIDs stay the same length.
        if (!brand || taken.contains(brandID))
            continue;
        taken.append(brandID);
        if (brand->IsGenericBrand())
            generic.Add(brands.TranslateToNationalBrandName(brandID), brandID);
        else if (brand->IsMyFeedsBrand())
            myFeeds.Add(brands.TranslateToNationalBrandName(brandID), brandID);
        else
            others.Add(brand->Name, brandID);
    }
    // Groups are appended in the order generic, my-feeds, others, and each group keeps its locale
    // order.
    generic.AppendTo(Sl, BrandIDs);
    myFeeds.AppendTo(Sl, BrandIDs);
    others.AppendTo(Sl, BrandIDs);
}

void GetBrandObjectsAsBrandPairList(const TFeedList& FeedList, TBrandPairList& BrandList)
{
    TBrandPairList groups;
    BrandList.clear();
    // The grouping is built into a local list first and then appended, and logging is turned on
    // only for this routine.
    BuildBrandGroups(FeedList, groups, true);
    BrandList.append(groups);
}

void GetBrandObjectsInStringList(const TFeedList& FeedList, QStringList& BrandNames,
                                 QList<TBrand*>& Brands)
{
    TBrandPairList groups;
    // ToStringList fills the names and the brand objects in parallel, so index i in BrandNames
    // belongs to Brands[i].
    BuildBrandGroups(FeedList, groups, false);
    BrandNames.clear();
    Brands.clear();
    groups.ToStringList(BrandNames, Brands);
}

void GetNamesOfSelectedFeedsBrandSortedAsStringList(const TFeedList& FeedList, QStringList& sl)
{
    TBrandPairList groups;
    BuildBrandGroups(FeedList, groups, false);
    const std::vector<TKnownFeed> feeds = KnownFeeds(FeedList);
    // A selected feed whose brand did not enter the groups never appears. Within each brand, the
    // feeds are ordered with SortByNameLocale.
    for (const TBrandPair& pair : groups) {
        std::vector<TKnownFeed> ofBrand;
        for (const TKnownFeed& feed : feeds) {
            const TFeedInfo* info = FeedList.GetInfo(feed.ID);
            if (info && info->Selected() && feed.Properties->BrandID == pair.ID)
                ofBrand.push_back(feed);
        }
        SortByNameLocale(ofBrand);
        for (const TKnownFeed& feed : ofBrand)
            sl.append(feed.Properties->FeedName);
    }
}

void GetNamesOfSelectedFeedsBrandSortedAsNameIDList(const TFeedList& FeedList,
                                                     TNameIdPairList& NameIDList)
{
    NameIDList.clear();
    TBrandPairList groups;
    BuildBrandGroups(FeedList, groups, false);
    const std::vector<TKnownFeed> feeds = KnownFeeds(FeedList);
    for (const TBrandPair& pair : groups)
        for (const TKnownFeed& feed : feeds) {
            const TFeedInfo* info = FeedList.GetInfo(feed.ID);
            if (info && info->Selected() && feed.Properties->BrandID == pair.ID)
                NameIDList.append(TNameIdPair{feed.Properties->FeedName, feed.ID});
        }
    // This final sort by name overrides the brand grouping. The groups still decide which feeds
    // take part: only selected feeds whose brand is resolved.
    TNameIDListHelper::SortByName(NameIDList);
}

int BrandBasedFeedCount(const TFeedList& FeedList, const QStringList& Brandlist)
{
    const TBrands& brands = GBrands();
    const QString genericText = TranslateText(QStringLiteral("GenericFeedTxt"));
    const std::vector<TKnownFeed> feeds = KnownFeeds(FeedList);
    int count = 0;
    for (QString name : Brandlist) {
        // The translated generic caption is mapped to "GENERIC" so it can match the global name. A
        // feed is counted once for each matching entry, so a name that appears twice in Brandlist
        // counts its feeds twice.
        if (name == genericText)
            name = QStringLiteral("GENERIC");
        for (const TKnownFeed& feed : feeds)
            if (CompareNamesAsciiNoCase(brands.GetBrandName(feed.Properties->BrandID), name) == 0)
                ++count;
    }
    return count;
}

int BrandedFeedsCount(const TFeedList& FeedList)
{
    const TBrands& brands = GBrands();
    const QString genericText = TranslateText(QStringLiteral("GenericFeedTxt"));
    const QString myFeedsText = TranslateText(QStringLiteral("MyFeedsTxt"));
    int count = 0;
    for (const TKnownFeed& feed : KnownFeeds(FeedList)) {
        const QString name = brands.GetBrandName(feed.Properties->BrandID);
        // The global brand name is compared with the translated captions, so the count depends on
        // the active translation.
        if (name != genericText && name != myFeedsText)
            ++count;
    }
    return count;
}
