#pragma once
// The values per kg feed that a feed list's nutrient totals multiply with the amounts:
// per entry and per global nutrient, in the user's energy and protein expressions. Read
// from the working collection once and kept while the entries' feed IDs, the working
// collection (its identity and generation), the feeds' values (FeedValueStamp), the offline collection that answers for
// feeds the working one lacks while offline, the online state and the user's
// requirement setup stay as they were; amounts and meal slots are read live by the list.

#include "nutrition/common/FeedConst.h"
#include "nutrition/nutrients/NutrientConst.h"

#include <QString>

#include <array>
#include <map>
#include <memory>
#include <vector>

class TFeedCollection;
class TFeedInfo;

// Index of Name in the global nutrient table, letter case counting; -1 when absent.
int CachedNutrientIndex(const QString& Name);

class TRationTotalsCache {
public:
    struct TEntry {
        int FeedID = 0;
        // The working collection's catalogue knows the ID (the list's known feeds).
        bool InCatalogue = false;
        // A feed could be had for the ID.
        bool HasFeed = false;
        TFeedType FeedType = pasture;
        // Value per kg feed; 0 where the feed lacks the nutrient or could not be had.
        std::array<double, GlobalNutrientCount> PerKg{};
    };

    // The entries matching Dict, rebuilt first when anything they were read from changed.
    const std::vector<TEntry>& Entries(const std::map<int, std::unique_ptr<TFeedInfo>>& Dict);
    // How often the values were read from the collection (for tests and benchmarks).
    int RebuildCount() const { return FRebuildCount; }

private:
    struct TKey {
        const TFeedCollection* Collection = nullptr;
        quint64 Generation = 0;
        const TFeedCollection* Offline = nullptr;
        quint64 OfflineGeneration = 0;
        bool Online = false;
        const void* Setup = nullptr;
        int EnergyBasis = -1;
        int EnergyUnit = -1;
        double EnergyFactor = 0.0;
        int ProteinBasis = -1;
        quint64 FeedValues = 0;
        bool operator==(const TKey&) const = default;
    };
    static TKey CurrentKey();
    bool Matches(const std::map<int, std::unique_ptr<TFeedInfo>>& Dict) const;
    void Rebuild(const std::map<int, std::unique_ptr<TFeedInfo>>& Dict);

    bool FValid = false;
    TKey FKey;
    std::vector<TEntry> FEntries;
    int FRebuildCount = 0;
};
