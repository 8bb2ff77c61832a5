// The feed list's operations that need the feeds of the working collection: lookups,
// selection by feed properties, the feed-type order, meal completeness, nutrient
// totals and balances, new feeds made from a list, and keeping the list consistent
// with the collection.

#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uRationTotalsCache.h"
#include "foundation/text/LineEnds.h"
#include "foundation/text/uNameRoutines.h"

#include "foundation/text/ComRut.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/FeedValueStamp.h"
#include "nutrition/nutrients/Nutrient.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/core/UserNotifier.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "foundation/settings/uLogs.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"


#include <algorithm>
#include <type_traits>

namespace {

TFeedCollection* WorkingCollection()
{
    return GFeedCollection().get();
}

template <class P>
const TFeedProperties* RawProperties(const P& p)
{
    if constexpr (std::is_pointer_v<P>)
        return p;
    else
        return p.get();
}

// Letters a to z folded to capitals, everything else compared as it is.
bool SameNameIgnoringCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a[i];
        QChar y = b[i];
        if (x >= u'a' && x <= u'z')
            x = QChar(x.unicode() - 32);
        if (y >= u'a' && y <= u'z')
            y = QChar(y.unicode() - 32);
        if (x != y)
            return false;
    }
    return true;
}

TFeedClass FeedClassOfID(int feedClassID)
{
    switch (feedClassID) {
    case 0: return RoughageFeedClass;
    case 1: return ConcentrateFeedClass;
    case 2: return VitMinFeedClass;
    case 3:
    case 4: return DigestiveMedicalFeedClass;
    default: return TFeedClass();
    }
}

// The working catalogue can tell known from unknown feeds: it exists and lists feeds.
// An empty or failed catalogue would make every feed look unknown.
bool CatalogueUsable()
{
    const TFeedCollection* collection = WorkingCollection();
    return collection && collection->FeedPropertyCount() > 0;
}

void WarnUnusableCatalogue(const QString& operation, const QString& listName)
{
    ErrorLog(operation + QStringLiteral(": the feed catalogue is empty or not loaded; ") +
             QStringLiteral("no feed was removed from ") + listName);
}

bool KnownToCollection(int feedID)
{
    const TFeedCollection* collection = WorkingCollection();
    return collection && collection->IsFeedIDInFeedProperties(feedID);
}

} // namespace

// ---- lookups -------------------------------------------------------------------------

const TFeedProperties* TFeedList::FeedCollectionProperty(int FeedID) const
{
    return GetFeedProperty(WorkingCollection(), FeedID);
}

const TFeedProperties* TFeedList::GetFeedProperty(const TFeedCollection* AFeedCollection,
                                                  int FeedID)
{
    if (!AFeedCollection)
        return nullptr;
    return RawProperties(AFeedCollection->GetFeedProperties(FeedID));
}

std::shared_ptr<TFeed> TFeedList::GetFeed(int FeedID) const
{
    if (!FeedCollectionProperty(FeedID))
        return nullptr;
    return WorkingCollection()->GetFeed(FeedID);
}

std::shared_ptr<TFeed> TFeedList::GetFeed(const QString& FeedName) const
{
    for (const auto& [id, info] : Dict()) {
        const TFeedProperties* p = FeedCollectionProperty(id);
        if (p && SameNameIgnoringCase(p->FeedName, FeedName))
            return GetFeed(id);
    }
    return nullptr;
}

bool TFeedList::KnownFeedType(int FeedID, TFeedType& FeedType) const
{
    const TFeedProperties* p = FeedCollectionProperty(FeedID);
    if (!p)
        return false;
    FeedType = p->FeedType;
    return true;
}

TFeedInfo* TFeedList::GetInfoByName(const QString& FeedName) const
{
    for (const auto& [id, info] : Dict()) {
        const TFeedProperties* p = FeedCollectionProperty(id);
        if (p && SameNameIgnoringCase(p->FeedName, FeedName))
            return info.get();
    }
    return nullptr;
}

bool TFeedList::IsFeedNameDuplicated(const QString& FeedName) const
{
    return GetInfoByName(FeedName) != nullptr;
}

void TFeedList::RemoveInfo(const QString& FeedName)
{
    for (int id : FeedIDs()) {
        const TFeedProperties* p = FeedCollectionProperty(id);
        if (p && p->FeedName == FeedName) {
            RemoveInfo(id);
            return;
        }
    }
}

void TFeedList::RemoveBrandInfos(int ABrandID)
{
    RemoveWhere([this, ABrandID](int id, const TFeedInfo&) {
        const TFeedProperties* p = FeedCollectionProperty(id);
        return p && p->BrandID == ABrandID;
    });
}

// ---- selection by the feeds ------------------------------------------------------------

void TFeedList::SelectFeed(const QString& FeedName)
{
    for (auto& [id, info] : Dict()) {
        const TFeedProperties* p = FeedCollectionProperty(id);
        if (p && p->FeedName == FeedName)
            info->SetSelected(true);
    }
}

void TFeedList::SelectAllFeedClassIdenticalFeeds(int FeedClassID)
{
    const TFeedClass feedClass = FeedClassOfID(FeedClassID);
    for (auto& [id, info] : Dict()) {
        TFeedType type;
        if (KnownFeedType(id, type))
            info->SetSelected(feedClass.Contains(type));
    }
}

void TFeedList::AddSelectionOfFeedClassIdenticalFeeds(int FeedClassID)
{
    const TFeedClass feedClass = FeedClassOfID(FeedClassID);
    for (auto& [id, info] : Dict()) {
        TFeedType type;
        if (!info->Selected() && KnownFeedType(id, type) && feedClass.Contains(type))
            info->SetSelected(true);
    }
}

void TFeedList::SelectAllFeedTypeIdenticalFeeds(TFeedType AFeedType)
{
    ClearFeedSelections();
    for (auto& [id, info] : Dict()) {
        TFeedType type;
        if (KnownFeedType(id, type) && type == AFeedType)
            info->SetSelected(true);
    }
}

void TFeedList::SelectAllFeedTypeIdenticalGenericFeeds(TFeedType AFeedType)
{
    ClearFeedSelections();
    for (auto& [id, info] : Dict()) {
        const TFeedProperties* p = FeedCollectionProperty(id);
        if (!p)
            continue;
        const TBrand* brand = GBrands().GetBrand(p->BrandID);
        if (brand)
            info->SetSelected(p->FeedType == AFeedType && brand->IsGenericBrand());
    }
}

void TFeedList::SelectBrandedFeeds(const QString& BrandName)
{
    for (auto& [id, info] : Dict()) {
        const TFeedProperties* p = FeedCollectionProperty(id);
        if (p)
            info->SetSelected(SameNameIgnoringCase(GBrands().GetBrandName(p->BrandID), BrandName));
    }
}

void TFeedList::SelectBrandedFeeds(int BrandID)
{
    for (auto& [id, info] : Dict()) {
        const TFeedProperties* p = FeedCollectionProperty(id);
        if (p)
            info->SetSelected(p->BrandID == BrandID);
    }
}

int TFeedList::SelectedCount(TFeedType FeedType) const
{
    int count = 0;
    for (const auto& [id, info] : Dict()) {
        TFeedType type;
        if (KnownFeedType(id, type) && type == FeedType)
            ++count;
    }
    return count;
}

// ---- feed order and meals ----------------------------------------------------------------

void TFeedList::NameSortedFeedTypedIDList(TFeedType FeedType, QList<int>& IDList) const
{
    QList<QPair<QString, int>> kept;
    for (const auto& [id, info] : Dict()) {
        const TFeedProperties* p = FeedCollectionProperty(id);
        if (p && p->FeedType == FeedType)
            kept.append({p->FeedName, id});
    }
    // Every feed is listed, also two of one name (those by feed ID).
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        const int c = CompareTextLocaleNoCase(a.first, b.first);
        return c != 0 ? c < 0 : a.second < b.second;
    });
    for (const auto& [name, id] : kept)
        IDList << id;
}

void TFeedList::GetFeedIDsTypeSortedAsIDList(QList<int>& IDList) const
{
    for (int type = 0; type < FeedTypeCount; ++type)
        NameSortedFeedTypedIDList(static_cast<TFeedType>(type), IDList);
}

bool TFeedList::IsMealAllocationComplete(QStringList& NameList) const
{
    QList<int> ids;
    GetFeedIDsTypeSortedAsIDList(ids);
    for (int id : ids) {
        const TFeedInfo* info = GetInfo(id);
        const TFeedProperties* p = FeedCollectionProperty(id);
        if (!info || !p || !info->HasUnAllocatedMealRest())
            continue;
        const double rest = info->Kilo() - info->TotalMealAllocation();
        const QString amount = p->FeedType == vitminmix
                                   ? FloatToTextNoExponent(4, 0, rest * 1000.0) + QStringLiteral(" g")
                                   : FloatToTextNoExponent(5, 2, rest) + QStringLiteral(" Kg");
        NameList << p->FeedName + QStringLiteral(":  ") + amount;
    }
    return NameList.isEmpty();
}

// ---- the file element's rule for stable lists ----------------------------------------------

bool TFeedList::StableListWritesEntry(int FeedID, const TFeedInfo& Info) const
{
    const TFeedProperties* p = FeedCollectionProperty(FeedID);
    if (!p)
        return false;
    return p->FeedSource == ownersource || !Info.IsEmpty();
}

// ---- the calculator window ---------------------------------------------------------------

void TFeedList::OpenFeedCalculator()
{
    IFeedListWindows* windows = FeedListWindows();
    if (windows && windows->HasFeedCalculator(this)) {
        windows->BringFeedCalculatorForward(this);
        return;
    }
    ShowfrmFeedCalculator();
}

void TFeedList::ShowfrmFeedCalculator()
{
    bool shown = false;
    if (IFeedListWindows* windows = FeedListWindows())
        shown = windows->ShowFeedCalculator(this);
    else
        ErrorLog(QStringLiteral("ShowfrmFeedCalculator: no calculator window available for ") +
                 FeedListName);
    StartChecksum = CheckSumNow();
    // The mix as stored: a price passed to it meanwhile reaches its file without what the
    // window changed and did not save.
    if (shown)
        SaveMirrorXMLFile(*this);

    QStringList missing;
    ReportFeedsNotInFeedCollection(missing);
    if (missing.isEmpty())
        return;
    if (!CatalogueUsable()) {
        WarnUnusableCatalogue(QStringLiteral("ShowfrmFeedCalculator"), FeedListName);
        UserNotifier().ShowMessage(FeedListName + QStringLiteral("\r\n") +
                                   T("FeedCatalogueUnusableNothingRemovedTxt"));
        return;
    }
    UserNotifier().ShowMessage(FeedListName + QStringLiteral("\r\n") +
                               QString::number(missing.size()) + QStringLiteral(" ") +
                               TranslateText(QStringLiteral("FeedsTxt")) + QStringLiteral(" ") +
                               TranslateTextLowerFirst(QStringLiteral("MissingTxt")) +
                               QStringLiteral("\r\n") + JoinCrLf(missing) +
                               QStringLiteral("\r\n\r\n") + T("MissingFeedsRemovedFromListTxt"));
    for (const QString& id : missing)
        RemoveInfo(id.toInt());
}

// ---- nutrient totals --------------------------------------------------------------------------

TRationTotalsCache& TFeedList::TotalsCache() const
{
    if (!FTotalsCache)
        FTotalsCache = std::make_unique<TRationTotalsCache>();
    return *FTotalsCache;
}

int TFeedList::TotalsCacheRebuildCount() const { return FTotalsCache ? FTotalsCache->RebuildCount() : 0; }

double TFeedList::TotalAmountOfNutrientGiven(const QString& NutrientName) const
{
    double total = 0.0;
    const int n = CachedNutrientIndex(NutrientName);
    if (n < 0) {
        for (const auto& [id, info] : Dict())
            total += info->GetFeedNutrientAmount(id, NutrientName);
        return total;
    }
    auto entry = TotalsCache().Entries(Dict()).begin();
    for (const auto& [id, info] : Dict())
        total += (entry++)->PerKg[n] * info->Kilo();
    return total;
}

double TFeedList::TotalAmountOfNutrientGivenFromFeedClass(const QString& NutrientName,
                                                          TFeedClass FeedClass) const
{
    double total = 0.0;
    const int n = CachedNutrientIndex(NutrientName);
    if (n < 0) {
        for (const auto& [id, info] : Dict()) {
            const auto feed = GetFeed(id);
            if (feed && FeedClass.Contains(feed->FeedType()))
                total += info->GetFeedNutrientAmount(id, NutrientName);
        }
        return total;
    }
    auto entry = TotalsCache().Entries(Dict()).begin();
    for (const auto& [id, info] : Dict()) {
        const TRationTotalsCache::TEntry& e = *entry++;
        if (e.InCatalogue && e.HasFeed && FeedClass.Contains(e.FeedType))
            total += e.PerKg[n] * info->Kilo();
    }
    return total;
}

double TFeedList::NutrientGivenInSelectedFeeds(const QString& NutrientName) const
{
    double total = 0.0;
    const int n = CachedNutrientIndex(NutrientName);
    if (n < 0) {
        for (const auto& [id, info] : Dict())
            if (info->Selected())
                total += info->GetFeedNutrientAmount(id, NutrientName);
        return total;
    }
    auto entry = TotalsCache().Entries(Dict()).begin();
    for (const auto& [id, info] : Dict()) {
        const TRationTotalsCache::TEntry& e = *entry++;
        if (info->Selected())
            total += e.PerKg[n] * info->Kilo();
    }
    return total;
}

double TFeedList::MealAmountOfNutrientGiven(const QString& NutrientName, int MealNo) const
{
    double total = 0.0;
    const int n = CachedNutrientIndex(NutrientName);
    if (n < 0) {
        for (const auto& [id, info] : Dict()) {
            const auto feed = GetFeed(id);
            if (feed && feed->HasNutrient(NutrientName))
                total += info->MealAllocation(MealNo) * feed->GetNutrientValue(NutrientName);
        }
        return total;
    }
    auto entry = TotalsCache().Entries(Dict()).begin();
    for (const auto& [id, info] : Dict()) {
        const TRationTotalsCache::TEntry& e = *entry++;
        if (e.InCatalogue && e.HasFeed)
            total += info->MealAllocation(MealNo) * e.PerKg[n];
    }
    return total;
}

double TFeedList::MealAmountOfBucketFeedNutrientGiven(const QString& NutrientName,
                                                      int MealNo) const
{
    double total = 0.0;
    const int n = CachedNutrientIndex(NutrientName);
    if (n < 0) {
        for (const auto& [id, info] : Dict()) {
            const auto feed = GetFeed(id);
            if (feed && BucketFeedClass.Contains(feed->FeedType()) && feed->HasNutrient(NutrientName))
                total += info->MealAllocation(MealNo) * feed->GetNutrientValue(NutrientName);
        }
        return total;
    }
    auto entry = TotalsCache().Entries(Dict()).begin();
    for (const auto& [id, info] : Dict()) {
        const TRationTotalsCache::TEntry& e = *entry++;
        if (e.InCatalogue && e.HasFeed && BucketFeedClass.Contains(e.FeedType))
            total += info->MealAllocation(MealNo) * e.PerKg[n];
    }
    return total;
}

double TFeedList::FeedNutrientAmount(int FeedID, const QString& NutrientName) const
{
    const auto held = Dict().find(FeedID);
    if (held == Dict().end())
        return 0.0;
    const int n = CachedNutrientIndex(NutrientName);
    if (n < 0)
        return held->second->GetFeedNutrientAmount(FeedID, NutrientName);
    const auto& entries = TotalsCache().Entries(Dict());
    const auto position = std::distance(Dict().begin(), held);
    return entries[std::size_t(position)].PerKg[n] * held->second->Kilo();
}

double TFeedList::TotalKiloFeed() const
{
    double total = 0.0;
    for (const auto& [id, info] : Dict())
        total += info->Kilo();
    return total;
}

double TFeedList::TotalKiloDM() const
{
    double total = 0.0;
    for (const auto& [id, info] : Dict())
        if (const auto feed = GetFeed(id))
            total += feed->DryMatter() / 100.0 * info->Kilo();
    return total;
}

double TFeedList::TotalKiloDMFromFeedClass(TFeedClass FeedClass) const
{
    TFeedCollection* collection = WorkingCollection();
    if (!collection)
        return 0.0;
    double total = 0.0;
    for (const auto& [id, info] : Dict()) {
        if (!collection->IsFeedIDInFeedDictionary(id))
            continue;
        const auto feed = collection->GetFeed(id);
        if (feed && FeedClass.Contains(feed->FeedType()))
            total += feed->DryMatter() / 100.0 * info->Kilo();
    }
    return total;
}

double TFeedList::FeedMixDryMatter() const
{
    const double kilo = TotalKiloFeed();
    if (kilo == 0.0)
        return 100.0;
    return TotalKiloDM() * 100.0 / kilo;
}

double TFeedList::DCABBalance() const
{
    const double na = TotalAmountOfNutrientGiven(QStringLiteral("Sodium"));
    const double k = TotalAmountOfNutrientGiven(QStringLiteral("Potassium"));
    const double cl = TotalAmountOfNutrientGiven(QStringLiteral("Chlor"));
    const double s = TotalAmountOfNutrientGiven(QStringLiteral("Sulphur"));
    return ((na / 23.0 + k / 39.1) - (cl / 35.5 + s / 16.0)) * 1000.0;
}

double TFeedList::GetTrueIron() const
{
    const QString iron = QStringLiteral("Iron");
    double total = 0.0;
    for (const auto& [id, info] : Dict()) {
        const auto feed = GetFeed(id);
        if (!feed || !feed->HasNutrient(iron))
            continue;
        const double amount = info->GetFeedNutrientAmount(id, iron);
        total += RoughageFeedClass.Contains(feed->FeedType()) ? amount * 0.5 : amount;
    }
    return total;
}

// ---- feed classes in the list --------------------------------------------------------------

int TFeedList::GetFeedCount(TFeedClass FeedClass) const
{
    int count = 0;
    for (const auto& [id, info] : Dict()) {
        TFeedType type;
        if (KnownFeedType(id, type) && FeedClass.Contains(type))
            ++count;
    }
    return count;
}

bool TFeedList::ContainsFeedType(TFeedClass AFeedClass) const
{
    return GetFeedCount(AFeedClass) > 0;
}

bool TFeedList::HasPastureFeed() const
{
    return ContainsFeedType(PastureFeedClass);
}

std::shared_ptr<TFeed> TFeedList::GetPastureFeed() const
{
    for (const auto& [id, info] : Dict()) {
        TFeedType type;
        if (KnownFeedType(id, type) && type == pasture)
            return WorkingCollection()->GetFeed(id);
    }
    return nullptr;
}

int TFeedList::GetFirstRoughageFeedID() const
{
    for (const auto& [id, info] : Dict()) {
        TFeedType type;
        if (KnownFeedType(id, type) && RoughageFeedClass.Contains(type))
            return id;
    }
    return NoRoughageFeedID;
}

// ---- new feeds from a list ---------------------------------------------------------------------

std::unique_ptr<TFeed> TFeedList::GetInitializedNewEditFeed()
{
    // Bound to the program's organizer as it is at each call (no pointer kept).
    auto feed = std::make_unique<TFeed>();
    feed->SetFeedSource(ownersource);
    feed->SetFeedTemplate(TemplateFeed_NotTemplate);
    feed->SetBrandID(6);
    feed->SetBrandName();
    const auto& setup = GUserRequirementSetup();
    feed->SetOrigin(setup ? setup->SelectedRequirementsCountry() : 44);
    feed->SetLastUpDated(QDateTime(ClockToday(), QTime(0, 0)));
    return feed;
}

std::unique_ptr<TFeed> TFeedList::CombineFeedListFeedsToOneFeed()
{
    const double kiloDM = TotalKiloDM();
    if (Count() == 0 || !(kiloDM > 0.0))
        return nullptr;
    SelectAllFeeds();
    const double dm = FeedMixDryMatter();
    // Only the new feed changes here: the totals stay current from nutrient to nutrient.
    const TDetachedFeedScope detached;
    auto feed = GetInitializedNewEditFeed();
    if (const auto& organizer = GNutrientOrganizer()) {
        QStringList sequence;
        organizer->GetNutrientSequence(sequence);
        for (const QString& name : sequence) {
            const double value = NutrientGivenInSelectedFeeds(name) / kiloDM * dm / 100.0;
            feed->AddNutrient(name, std::make_unique<TNutrient>(name, 0.0, nsUserdefined));
            feed->GetNutrient(name)->SetValue(value);
        }
    }
    feed->SetDryMatter(dm);
    return feed;
}

// ---- the list and the working collection ---------------------------------------------------

void TFeedList::ReportFeedsNotInFeedCollection(QStringList& sl) const
{
    for (const auto& [id, info] : Dict())
        if (!KnownToCollection(id))
            sl << QString::number(id);
    sl.sort();
}

void TFeedList::RemoveFeedsNotInFeedCollection()
{
    if (!CatalogueUsable()) {
        if (Count() > 0)
            WarnUnusableCatalogue(QStringLiteral("RemoveFeedsNotInFeedCollection"), FeedListName);
        return;
    }
    RemoveWhere([](int id, const TFeedInfo&) { return !KnownToCollection(id); });
}

void TFeedList::RemoveIllegalFeeds()
{
    RemoveWhere([](int id, const TFeedInfo&) { return id < 0; });
    if (!CatalogueUsable()) {
        if (Count() > 0)
            WarnUnusableCatalogue(QStringLiteral("RemoveIllegalFeeds"), FeedListName);
        return;
    }
    RemoveWhere([](int id, const TFeedInfo&) { return !KnownToCollection(id); });
}

void TFeedList::RemoveIllegalFeedInfos()
{
    ClearFeedSelections();
    for (auto& [id, info] : Dict())
        if (KnownToCollection(id))
            info->SetSelected(true);
    RemoveFeedsNotInFeedCollection();
}

bool TFeedList::KnownToUserCollections(int FeedID)
{
    for (const std::shared_ptr<TFeedCollection>& c :
         {GFeedCollection(), GUserFeedCollection(), GOfflineUserFeedCollection(), GOfflineFeedCollection()})
        if (c && (c->HasFeedProperty(FeedID) || c->IsFeedIDInFeedDictionary(FeedID)))
            return true;
    return false;
}

void TFeedList::InitMissingFeedCount()
{
    int missing = 0;
    for (const auto& [id, info] : Dict())
        if (!KnownToUserCollections(id))
            ++missing;
    FMissingFeedCount = missing;
}

void TFeedList::ManageFeedListCompleteness(bool IsAHorseFeedList, const QString& NameOfFeedlist)
{
    QList<int> unknown;
    for (const auto& [id, info] : Dict())
        if (!KnownToCollection(id))
            unknown << id;
    if (unknown.isEmpty())
        return;
    if (!CatalogueUsable()) {
        WarnUnusableCatalogue(QStringLiteral("ManageFeedListCompleteness"), NameOfFeedlist);
        return;
    }

    QStringList removed; // sorted zero-padded texts
    for (int id : unknown) {
        removed << SignedZeroPadded(id);
        RemoveInfo(id);
    }
    removed.sort();
    const QDateTime today(ClockToday(), QTime(0, 0));
    FLastUpdated = today;

    QList<int> userIDs;
    QList<int> guarantyIDs;
    for (int id : unknown)
        (id < 0 ? userIDs : guarantyIDs) << id;
    const auto byAbsolute = [](int a, int b) { return std::abs(qint64(a)) < std::abs(qint64(b)); };
    std::sort(userIDs.begin(), userIDs.end(), byAbsolute);
    std::sort(guarantyIDs.begin(), guarantyIDs.end(), byAbsolute);
    const auto joined = [](const QList<int>& ids) {
        QStringList texts;
        for (int id : ids)
            texts << QString::number(id);
        return texts.join(QStringLiteral(", "));
    };
    const QString userList = joined(userIDs);
    const QString guarantyList = joined(guarantyIDs);
    const QString crlf = QStringLiteral("\r\n");

    if (IsAHorseFeedList) {
        const QString caption = QString::number(removed.size()) + QStringLiteral(" ") +
                                TranslateTextLowerFirst(QStringLiteral("OutDatedFeedsAreDeletedTxt"));
        const QString title = TranslateText(QStringLiteral("FeedListTxt")) + QStringLiteral(" - ") +
                              TranslateNoun(QStringLiteral("HorseTxt")) + QStringLiteral(": ") +
                              NameOfFeedlist + crlf +
                              TranslateText(QStringLiteral("PleaseControlTxt")) + QStringLiteral(" ") +
                              TranslateNoun(QStringLiteral("RationTxt"));
        QString text;
        if (!userIDs.isEmpty())
            text += QString::number(userIDs.size()) + QStringLiteral(" ") +
                    TranslateText(QStringLiteral("UserDefinedFeedsTxt")) + QStringLiteral(": ") +
                    crlf + userList;
        if (!guarantyIDs.isEmpty())
            text += crlf + QString::number(guarantyIDs.size()) + QStringLiteral(" ") +
                    TranslateText(QStringLiteral("GuarantyFeedsTxt")) + QStringLiteral(": ") +
                    crlf + guarantyList;
        text += crlf + TranslateText(QStringLiteral("TheseFeedsAreNolongerAvailableTxt"));
        UserNotifier().Ask(TDialogKind::Continue, caption, title + crlf + crlf + text);
    }

    const QString p = QStringLiteral(".....Deleted outdated IDs ");
    ProgramLog(QStringLiteral("ManageFeedListCompleteness: ") + p + NameOfFeedlist + crlf + p +
               QString::number(userIDs.size()) + QStringLiteral(" UserFeedIDs=") + userList + crlf +
               p + QString::number(guarantyIDs.size()) + QStringLiteral(" GuarantyFeedIDs=") +
               guarantyList);

    if (IsAHorseFeedList) {
        SelectAllFeeds();
        FLastUpdated = today;
    }
}

void TFeedList::GetUserFeedIDsAsStringList(QStringList& sl) const
{
    for (const auto& [id, info] : Dict())
        if (id < 0 && GetFeed(id))
            sl << QString::number(id);
}

void TFeedList::RepresentFeedsInFeedCollection(const TFeedCollection* AFeedCollection)
{
    if (!AFeedCollection)
        return;
    Clear();
    QList<int> ids;
    AFeedCollection->GetFeedIDPropertyList(ids);
    for (int id : ids)
        Add(id, std::make_unique<TFeedInfo>());
}

void TFeedList::RepresentFeedsInFeedCollection(const TFeedCollection* AFeedCollection,
                                               int SelectBrandID)
{
    if (!AFeedCollection)
        return;
    Clear();
    QList<int> ids;
    AFeedCollection->GetFeedIDPropertyList(ids);
    for (int id : ids) {
        const TFeedProperties* p = GetFeedProperty(AFeedCollection, id);
        if (p && p->BrandID == SelectBrandID)
            Add(id, std::make_unique<TFeedInfo>());
    }
}

void TFeedList::RepresentMultipleFeedsInFeedCollection(const TFeedCollection* AFeedCollection,
                                                       const QList<int>& BrandIDList)
{
    if (!AFeedCollection)
        return;
    QList<int> ids;
    AFeedCollection->GetFeedIDPropertyList(ids);
    for (int id : ids) {
        const TFeedProperties* p = GetFeedProperty(AFeedCollection, id);
        if (p && BrandIDList.contains(p->BrandID))
            Add(id, std::make_unique<TFeedInfo>());
    }
}

void TFeedList::RepresentGuarantyFeedsInFeedCollection(const TFeedCollection* AFeedCollection)
{
    if (!AFeedCollection)
        return;
    Clear();
    QList<int> ids;
    AFeedCollection->GetFeedIDList(ids, guaranty);
    for (int id : ids)
        Add(id, std::make_unique<TFeedInfo>());
}

void TFeedList::RepresentUserFeedsInFeedCollection(const TFeedCollection* AFeedCollection)
{
    if (!AFeedCollection)
        return;
    Clear();
    QList<int> ids;
    AFeedCollection->GetFeedIDList(ids, ownersource);
    for (int id : ids)
        Add(id, std::make_unique<TFeedInfo>());
}

void TFeedList::ExpandWithGuarantyFeeds()
{
    const TFeedCollection* collection = WorkingCollection();
    if (!collection)
        return;
    QList<int> ids;
    collection->GetGuarantyFeedIDList(ids);
    if (ids != FWaitingEmptyIDs)
        FWaitingEmptyIDs += ids; // made at the first use; an entry already held stays
}

// ---- the entry's amount and the test list ----------------------------------------------------

double TFeedInfo::GetFeedNutrientAmount(int FeedID, const QString& NutrientName) const
{
    TFeedCollection* collection = WorkingCollection();
    if (!collection)
        return 0.0;
    const auto feed = collection->GetFeed(FeedID);
    if (!feed || !feed->HasNutrient(NutrientName))
        return 0.0;
    return feed->GetNutrientValue(NutrientName) * Kilo();
}

std::unique_ptr<TFeedList> TFeedList::CreateTest()
{
    auto list = std::make_unique<TFeedList>(QStringLiteral("FeedListTest"));
    const TFeedCollection* collection = WorkingCollection();
    if (!collection)
        return list;
    // The first two IDs, counting 0, 1, 2 ... upward, that the collection holds a feed
    // for: the two lowest non-negative IDs of its feeds.
    QList<int> ids;
    collection->GetFeedIDList(ids);
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        if (id < 0)
            continue;
        list->Add(id, std::make_unique<TFeedInfo>(double(id), 2.5 * id));
        if (list->Count() == 2)
            break;
    }
    return list;
}
