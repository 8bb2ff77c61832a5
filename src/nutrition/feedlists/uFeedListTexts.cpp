/*
 * Turns a feed list into plain text and string lists for display and diagnostics: ID and name
 * lists, counts by type, price and brand, the priced-feeds text, entry reports and the JSON
 * amounts of a ration. Each routine walks the entries through FeedIDs, GetInfo and
 * FeedCollectionProperty. Routines that show a name skip entries without properties, while the
 * price count and the JSON look at the info alone. The list builders append to the caller's
 * QStringList; only GetNamesOfSelectedFeedsSortedOnPrice clears it first.
 */
#include "uFeedListTexts.h"
#include "foundation/text/LineEnds.h"

#include "foundation/text/ComRut.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListOrder.h"
#include "nutrition/feedlists/uRationPayload.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <algorithm>
#include <vector>

namespace {

// Each line ends in CR LF, the last one too; an empty list gives an empty string.
QString JoinLinesCRLF(const QStringList& lines)
{
    QString result;
    for (const QString& line : lines)
        result += line + KCRLF;
    return result;
}

QString TrueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// ---- ID and name lists -------------------------------------------------------------------

void GetFeedInfoIDsRawAsStringList(const TFeedList& FeedList, QStringList& sl)
{
    // No filter: IDs whose feed the collection does not know are listed too.
    for (int id : FeedList.FeedIDs())
        sl.append(QString::number(id));
}

void GetFeedIDsAsStringList(const TFeedList& FeedList, QStringList& sl)
{
    for (int id : FeedList.FeedIDs())
        if (FeedList.FeedCollectionProperty(id))
            sl.append(QString::number(id));
}

void GetFeedNamesAsStringList(const TFeedList& FeedList, QStringList& sl)
{
    for (int id : FeedList.FeedIDs())
        if (const TFeedProperties* properties = FeedList.FeedCollectionProperty(id))
            sl.append(properties->FeedName);
}

QString GetFeedNamesAsText(const TFeedList& FeedList)
{
    // Count() counts entries, known or not, so a list whose entries are all unknown gives an empty
    // string instead of the zero line.
    if (FeedList.Count() == 0)
        return QStringLiteral("0 ") + LowerFirst(TranslateText(QStringLiteral("FeedsTxt"))) + KCRLF;
    QStringList names;
    GetFeedNamesAsStringList(FeedList, names);
    return JoinLinesCRLF(names);
}

void GetFeedNamesForAFeedTypeAsStringList(const TFeedList& FeedList, QStringList& sl,
                                          TFeedType AFeedType)
{
    QList<int> ids;
    // NameSortedFeedTypedIDList supplies both the type filter and the name order; unknown IDs are
    // then skipped.
    FeedList.NameSortedFeedTypedIDList(AFeedType, ids);
    for (int id : ids)
        if (const TFeedProperties* properties = FeedList.FeedCollectionProperty(id))
            sl.append(properties->FeedName);
}

void GetFeedNamesTypeSortedAsStringList(const TFeedList& FeedList, QStringList& sl)
{
    // Steps through every integer from 0 to FeedTypeCount - 1 as a TFeedType, so the types come
    // out in numeric order.
    for (int type = 0; type < FeedTypeCount; ++type)
        GetFeedNamesForAFeedTypeAsStringList(FeedList, sl, static_cast<TFeedType>(type));
}

void GetNamesOfSelectedFeedsAsStringList(const TFeedList& FeedList, QStringList& sl)
{
    for (int id : FeedList.FeedIDs()) {
        const TFeedInfo* info = FeedList.GetInfo(id);
        const TFeedProperties* properties = FeedList.FeedCollectionProperty(id);
        if (info && info->Selected() && properties)
            sl.append(properties->FeedName);
    }
}

QString GetNamesOfSelectedFeedsAsText(const TFeedList& FeedList)
{
    // SelectedCount is checked first; if every selected entry is unknown, the join still gives an
    // empty string.
    if (FeedList.SelectedCount() == 0)
        return {};
    QStringList names;
    GetNamesOfSelectedFeedsAsStringList(FeedList, names);
    return JoinLinesCRLF(names);
}

void GetNamesOfSelectedFeedsSortedOnPrice(const TFeedList& FeedList, QStringList& sl)
{
    sl.clear();
    struct TPriced {
        QString Name;
        double Price;
    };
    std::vector<TPriced> feeds;
    for (int id : FeedList.FeedIDs()) {
        const TFeedInfo* info = FeedList.GetInfo(id);
        const TFeedProperties* properties = FeedList.FeedCollectionProperty(id);
        if (info && info->Selected() && properties)
            feeds.push_back({properties->FeedName, info->Price()});
    }
    // Stable ascending, then reversed: highest first, equal prices in reverse list order.
    std::stable_sort(feeds.begin(), feeds.end(),
                     [](const TPriced& a, const TPriced& b) { return a.Price < b.Price; });
    // e.g. A 2, B 5, C 2 in list order: the stable sort gives A, C, B and the reversal B, C, A.
    std::reverse(feeds.begin(), feeds.end());
    for (const TPriced& feed : feeds)
        sl.append(feed.Name);
}

QString GetFeedPropertiesListAsText(const TFeedList& FeedList)
{
    QList<int> ids = FeedList.FeedIDs();
    // A copy of the IDs is sorted, so the list keeps its own order.
    std::sort(ids.begin(), ids.end());
    QString result;
    for (int id : ids)
        if (const TFeedProperties* properties = FeedList.FeedCollectionProperty(id))
            result += properties->DataAsText() + KCRLF;
    return result;
}

// ---- counts ------------------------------------------------------------------------------

int GetFeedCount(const TFeedList& FeedList, TFeedType Feedtype)
{
    int count = 0;
    for (int id : FeedList.FeedIDs()) {
        const TFeedProperties* properties = FeedList.FeedCollectionProperty(id);
        // Unknown entries are not counted, since their type is not known.
        if (properties && properties->FeedType == Feedtype)
            ++count;
    }
    return count;
}

int PricedFeedCount(const TFeedList& FeedList)
{
    int count = 0;
    for (int id : FeedList.FeedIDs()) {
        const TFeedInfo* info = FeedList.GetInfo(id);
        // Only the info is looked at, so entries without properties still count, and a negative
        // price counts as priced.
        if (info && info->Price() != 0.0)
            ++count;
    }
    return count;
}

int PricedFeedCount(const TFeedList& FeedList, int BrandID)
{
    // -1 means any brand and falls back to the count above, which also counts unknown entries; any
    // other BrandID requires properties.
    if (BrandID == -1)
        return PricedFeedCount(FeedList);
    int count = 0;
    for (int id : FeedList.FeedIDs()) {
        const TFeedInfo* info = FeedList.GetInfo(id);
        const TFeedProperties* properties = FeedList.FeedCollectionProperty(id);
        if (info && properties && properties->BrandID == BrandID && info->Price() != 0.0)
            ++count;
    }
    return count;
}

// ---- texts ---------------------------------------------------------------------------------

QString PricedFeedsText(const TFeedList& FeedList)
{
    QStringList lines;
    for (int id : FeedList.FeedIDs()) {
        const TFeedInfo* info = FeedList.GetInfo(id);
        const TFeedProperties* properties = FeedList.FeedCollectionProperty(id);
        if (!info || !properties || info->Price() == 0.0)
            continue;
        const QString line =
            properties->FeedName + QStringLiteral(" = ") + FloatToTextNoExponent(6, 2, info->Price());
        // Duplicates are judged on the whole line, so two entries with the same name and the same
        // formatted price appear once, while one name at two prices appears twice.
        if (!lines.contains(line))
            lines.append(line);
    }
    // Case-insensitive locale comparison; equal lines keep no set order since std::sort is not
    // stable.
    std::sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return CompareTextLocaleNoCase(a, b) < 0;
    });
    return FeedList.FeedListName + QStringLiteral(": Priced feeds") + KCRLF + KCRLF +
           JoinLinesCRLF(lines);
}

QString ReportInfos(const TFeedList& FeedList)
{
    QStringList lines;
    const bool hasMeals = FeedList.HasMealInformation();
    // Without a feed collection every entry is skipped, leaving at most the closing MealsTxt line.
    const bool hasCollection = GFeedCollection() != nullptr;
    for (int id : FeedList.FeedIDs()) {
        if (!hasCollection)
            continue;
        const TFeedInfo* info = FeedList.GetInfo(id);
        QString line = TranslateText(QStringLiteral("FeedTxt")) + QStringLiteral("-ID = ") +
                       QString::number(id);
        if (const TFeedProperties* properties = FeedList.FeedCollectionProperty(id))
            line += QStringLiteral(", ") + properties->FeedName;
        // Kilos with 3 decimals, after the name, or after the ID when the feed is unknown.
        line += QStringLiteral(" ") + FloatToTextNoExponent(5, 3, info->Kilo()) +
                QStringLiteral(" kg");
        lines.append(line);
        // With meal information each entry gets a second, indented line of its meal amounts
        // numbered from 1, e.g. "#1: 2.5 kg, #2: 3 kg".
        if (hasMeals) {
            QStringList meals;
            for (int i = 0; i < info->Meals.size(); ++i)
                meals.append(QStringLiteral("#%1: %2 kg").arg(i + 1).arg(info->Meals.at(i)));
            lines.append(QStringLiteral("   ") + TranslateText(QStringLiteral("MealsTxt")) +
                         QStringLiteral("  ") + meals.join(QStringLiteral(", ")) +
                         QStringLiteral(" "));
        }
    }
    // Without meal information, one line built from the translated MealsTxt and MissingTxt texts
    // closes the report, once for the whole list.
    if (!hasMeals)
        lines.append(TranslateText(QStringLiteral("MealsTxt")) + QStringLiteral(" ") +
                     LowerFirst(TranslateText(QStringLiteral("MissingTxt"))));
    return JoinLinesCRLF(lines);
}

QString ReportFeedListType(const TFeedList& FeedList)
{
    const QStringList lines{
        QStringLiteral("FeedList: ") + FeedList.FeedListName,
        QStringLiteral("Count=") + QString::number(FeedList.Count()),
        QStringLiteral("Stable=") + TrueFalse(FeedList.IsStableFeedList),
        QStringLiteral("User=") + TrueFalse(FeedList.IsUserFeedList),
        QStringLiteral("Mix=") + TrueFalse(FeedList.IsMixFeedList),
        QStringLiteral("Quick=") + TrueFalse(FeedList.IsQuickFeedList),
        QStringLiteral("OpenSource=") + TrueFalse(FeedList.IsOpenSourceFeedList),
        QStringLiteral("Guaranty=") + TrueFalse(FeedList.IsGuarantyFeedList),
    };
    return JoinCrLf(lines);
}

void TestReport(const TFeedList& FeedList, QStringList& ReportList)
{
    ReportList.append(QString());
    ReportList.append(QStringLiteral("FeedList count = ") + QString::number(FeedList.Count()));
    // The entry lines go between the two empty lines, straight into ReportList.
    GetFeedNamesKilosAsStringList(FeedList, ReportList);
    ReportList.append(QString());
}

void GetFeedNamesKilosAsStringList(const TFeedList& FeedList, QStringList& sl)
{
    for (int id : FeedList.FeedIDs()) {
        const TFeedInfo* info = FeedList.GetInfo(id);
        const TFeedProperties* properties = FeedList.FeedCollectionProperty(id);
        // Entries without info or properties give no line.
        if (!info || !properties)
            continue;
        sl.append(QString::number(id) + QStringLiteral(" ") + properties->FeedName +
                  QStringLiteral("  Amount(kg) = ") + FloatToFixedRightAligned(6, 2, info->Kilo()) +
                  QStringLiteral(" Price = ") + FloatToFixedRightAligned(5, 2, info->Price()));
    }
}

QString RationAmountsAsJSON(const TFeedList& FeedList)
{
    QList<TRationPayloadEntry> entries;
    for (int id : FeedList.FeedIDs())
        if (const TFeedInfo* info = FeedList.GetInfo(id))
            entries.append({id, info->KiloText(), info->Meals});
    return RationAmountsJsonText(entries);
}
