#pragma once
// A feed list for tree tests, given as a table: the list's feeds with their catalogue
// entries, and the brand order of the tree. Name order compares names with the letters
// a to z folded; type order goes by feed type, then name.

#include "nutrition/feedlists/uFeedTrees.h"

#include <QList>
#include <QMap>
#include <QString>

#include <algorithm>

struct TTableFeed {
    int FeedID;
    QString Name;
    TFeedType Type;
    int BrandID;
    TFeedSource Source = guaranty;
    int Icon = 10;
};

class TTableFeedTreeSource : public IFeedTreeSource {
public:
    QString Name = QStringLiteral("Winter ration");
    int Icon = 7;
    // The list's feeds; InCatalogue false leaves a feed out of the catalogue.
    QList<TTableFeed> Feeds;
    QList<int> NotInCatalogue;
    // The brand order of the tree (brands of the catalogue); brands missing here get no
    // node.
    QList<int> BrandOrder;
    QMap<int, QString> BrandNames;

    QString FeedListName() const override { return Name; }
    int FeedListIcon() const override { return Icon; }

    QList<int> NameSortedFeedIDs(TFeedClass FeedClass) const override
    {
        QList<TTableFeed> feeds = Of(FeedClass);
        std::sort(feeds.begin(), feeds.end(),
                  [](const TTableFeed& a, const TTableFeed& b) { return a.Name.toUpper() < b.Name.toUpper(); });
        return Ids(feeds);
    }
    QList<int> TypeSortedFeedIDs(TFeedClass FeedClass) const override
    {
        QList<TTableFeed> feeds = Of(FeedClass);
        std::sort(feeds.begin(), feeds.end(), [](const TTableFeed& a, const TTableFeed& b) {
            return a.Type != b.Type ? a.Type < b.Type : a.Name.toUpper() < b.Name.toUpper();
        });
        return Ids(feeds);
    }
    QList<int> TreeOrderedBrandIDs(TFeedClass FeedClass) const override
    {
        QList<int> ids;
        for (int brand : BrandOrder)
            for (const TTableFeed& f : Of(FeedClass))
                if (f.BrandID == brand && !ids.contains(brand))
                    ids << brand;
        return ids;
    }
    bool CatalogueEntry(int FeedID, TFeedTreeFeed& Entry) const override
    {
        if (NotInCatalogue.contains(FeedID))
            return false;
        for (const TTableFeed& f : Feeds)
            if (f.FeedID == FeedID) {
                Entry.FeedID = f.FeedID;
                Entry.BrandID = f.BrandID;
                Entry.FeedName = f.Name;
                Entry.FeedSource = f.Source;
                Entry.FeedIcon = f.Icon;
                return true;
            }
        return false;
    }
    QString BrandNodeText(int BrandID) const override
    {
        return BrandNames.value(BrandID, QStringLiteral("Brand %1").arg(BrandID));
    }

private:
    QList<TTableFeed> Of(TFeedClass FeedClass) const
    {
        QList<TTableFeed> result;
        for (const TTableFeed& f : Feeds)
            if (FeedClass.Contains(f.Type))
                result << f;
        return result;
    }
    static QList<int> Ids(const QList<TTableFeed>& feeds)
    {
        QList<int> ids;
        for (const TTableFeed& f : feeds)
            ids << f.FeedID;
        return ids;
    }
};

// A list with two roughage brands (7: three hays, 8: one haylage), one concentrate
// brand (9, also named like brand 7) and one vitamin-mineral feed.
inline void FillSampleList(TTableFeedTreeSource& source)
{
    source.Feeds = {
        {101, QStringLiteral("Timothy hay"), hay, 7, guaranty, 21},
        {102, QStringLiteral("Meadow hay"), hay, 7, guaranty, 22},
        {103, QStringLiteral("Alfalfa hay"), hay, 7, guaranty, 23},
        {104, QStringLiteral("Grass haylage"), haylage, 8, guaranty, 24},
        {201, QStringLiteral("Oats"), grain, 9, guaranty, 31},
        {202, QStringLiteral("Muesli"), concentrate, 9, guaranty, 32},
        {301, QStringLiteral("Mineral pellets"), vitminmix, 7, guaranty, 41},
    };
    source.BrandOrder = {8, 7, 9};
    source.BrandNames = {{7, QStringLiteral("Northfield")}, {8, QStringLiteral("Brookside")},
                         {9, QStringLiteral(" Northfield ")}};
}
