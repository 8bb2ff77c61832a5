#include "uRationTotalsCache.h"

#include "foundation/server/uServerBase.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/nutrients/FeedValueStamp.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <QHash>

int CachedNutrientIndex(const QString& Name)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> map;
        const QStringList& names = GlobalNutrientNameTable();
        for (int i = 0; i < names.size(); ++i)
            map.insert(names.at(i), i);
        return map;
    }();
    return index.value(Name, -1);
}

TRationTotalsCache::TKey TRationTotalsCache::CurrentKey()
{
    TKey key;
    if (const TFeedCollection* collection = GFeedCollection().get()) {
        key.Collection = collection;
        key.Generation = collection->Generation();
    }
    key.Online = ServerOnline();
    key.FeedValues = FeedValueStamp();
    if (const TFeedCollection* offline = GOfflineFeedCollection().get()) {
        key.Offline = offline;
        key.OfflineGeneration = offline->Generation();
    }
    if (const T3UserRequirementSetup* setup = GUserRequirementSetup().get()) {
        key.Setup = setup;
        key.EnergyBasis = int(setup->EnergyOutput().EBasis);
        key.EnergyUnit = int(setup->EnergyOutput().EUnit);
        key.EnergyFactor = setup->EnergyOutput().EFactor;
        key.ProteinBasis = int(setup->ProteinOutput().ProteinBasis());
    }
    return key;
}

bool TRationTotalsCache::Matches(const std::map<int, std::unique_ptr<TFeedInfo>>& Dict) const
{
    if (!FValid || FEntries.size() != Dict.size())
        return false;
    auto entry = FEntries.begin();
    for (const auto& [id, info] : Dict) {
        if (entry->FeedID != id)
            return false;
        ++entry;
    }
    return CurrentKey() == FKey;
}

void TRationTotalsCache::Rebuild(const std::map<int, std::unique_ptr<TFeedInfo>>& Dict)
{
    ++FRebuildCount;
    FEntries.clear();
    FEntries.reserve(Dict.size());
    TFeedCollection* collection = GFeedCollection().get();
    const QStringList& names = GlobalNutrientNameTable();
    for (const auto& [id, info] : Dict) {
        TEntry entry;
        entry.FeedID = id;
        if (collection) {
            entry.InCatalogue = collection->IsFeedIDInFeedProperties(id);
            if (const auto feed = collection->GetFeed(id)) {
                entry.HasFeed = true;
                entry.FeedType = feed->FeedType();
                for (int n = 0; n < GlobalNutrientCount; ++n)
                    entry.PerKg[n] = feed->HasNutrient(names.at(n)) ? feed->GetNutrientValue(names.at(n)) : 0.0;
            }
        }
        FEntries.push_back(entry);
    }
    // Read after the values: a lazy download above changes the collection's generation.
    FKey = CurrentKey();
    FValid = true;
}

const std::vector<TRationTotalsCache::TEntry>&
TRationTotalsCache::Entries(const std::map<int, std::unique_ptr<TFeedInfo>>& Dict)
{
    if (!Matches(Dict))
        Rebuild(Dict);
    return FEntries;
}
