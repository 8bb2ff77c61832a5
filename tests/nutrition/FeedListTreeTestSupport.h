#pragma once
// A stable feed list over a small working collection and brand catalogue, for the
// trees of real feed lists: roughage of a generic and a commercial brand, concentrates
// of the generic and a second commercial brand, and one entry the catalogue lacks.

#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/settings/PreferencesObj.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feedlists/uFeedList.h"

#include <memory>

class TSampleFeedListWorld {
public:
    TSampleFeedListWorld()
    {
        ResetFeedCollections();
        GFeedCollection() = std::make_shared<TFeedCollection>();
        const QString generic = QStringLiteral("GENERIC%1").arg(TPreferences::ActiveCountry());
        GBrands().Clear();
        GBrands().AddBrand(GenericBrand, std::make_unique<TBrand>(GenericBrand, generic));
        GBrands().AddBrand(2001, std::make_unique<TBrand>(2001, QStringLiteral("Northfield Feeds")));
        GBrands().AddBrand(2002, std::make_unique<TBrand>(2002, QStringLiteral("Stablemate Nutrition")));
        Add(101, QStringLiteral("Timothy hay"), hay, 2001);
        Add(102, QStringLiteral("Meadow hay"), hay, GenericBrand);
        Add(103, QStringLiteral("Grass haylage"), haylage, 2001);
        Add(201, QStringLiteral("Oats"), grain, GenericBrand);
        Add(202, QStringLiteral("Muesli"), concentrate, 2002);
        List.FeedListName = QStringLiteral("Home stable");
        List.IsStableFeedList = true;
        List.Add(999, std::make_unique<TFeedInfo>(1.0, 0.0)); // unknown to the catalogue
    }
    ~TSampleFeedListWorld()
    {
        ResetFeedCollections();
        GBrands().Clear();
    }
    TSampleFeedListWorld(const TSampleFeedListWorld&) = delete;
    TSampleFeedListWorld& operator=(const TSampleFeedListWorld&) = delete;

    static constexpr int GenericBrand = 1900;
    TFeedList List;

private:
    void Add(int id, const QString& name, TFeedType type, int brand)
    {
        GFeedCollection()->SetFeedProperties(
            id, std::make_shared<TFeedProperties>(id, brand, name, type, guaranty, QDateTime()));
        List.Add(id, std::make_unique<TFeedInfo>(1.0, 0.0));
    }
};
