#include "FeedCollObj.h"

#include "foundation/core/ProgramState.h"
#include "foundation/text/uNameRoutines.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/ProgressReporter.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/translation/uTranslationOrganizor.h"


#include <atomic>
#include <algorithm>
#include <cmath>

std::shared_ptr<TFeedCollection>& GFeedCollection()
{
    static std::shared_ptr<TFeedCollection> collection;
    return collection;
}

std::shared_ptr<TFeedCollection>& GOfflineFeedCollection()
{
    static std::shared_ptr<TFeedCollection> collection;
    return collection;
}

std::shared_ptr<TFeedCollection>& GGlobalFeedCollection()
{
    static std::shared_ptr<TFeedCollection> collection;
    return collection;
}

std::shared_ptr<TFeedCollection>& GUserFeedCollection()
{
    static std::shared_ptr<TFeedCollection> collection;
    return collection;
}

std::shared_ptr<TFeedCollection>& GOfflineUserFeedCollection()
{
    static std::shared_ptr<TFeedCollection> collection;
    return collection;
}


void ResetFeedCollections()
{
    GFeedCollection().reset();
    GOfflineFeedCollection().reset();
    GGlobalFeedCollection().reset();
    GUserFeedCollection().reset();
    GOfflineUserFeedCollection().reset();
}

namespace {
const bool KFeedCollectionsResetRegistered = RegisterProgramStateReset(&ResetFeedCollections);
}

namespace {

// Lookups by name fold only the letters a to z.
QString FoldAscii(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return folded;
}

bool SameFeedNameIgnoringCase(const QString& a, const QString& b)
{
    return a.size() == b.size() && FoldAscii(a) == FoldAscii(b);
}

QString PaddedIdText(int id)
{
    return QString::number(id).rightJustified(6, u'0');
}

TFeedPropertiesPtr PropertiesFromFeed(int feedID, const TFeed& feed)
{
    return std::make_shared<TFeedProperties>(feedID, feed);
}

} // namespace

TFeedCollection::TFeedCollection() { MarkFeedsChanged(); }

void TFeedCollection::MarkFeedsChanged()
{
    static std::atomic<quint64> next{0};
    FGeneration = ++next;
}

void TFeedCollection::SetFeedsExpressedPerKgDM(bool perKgDM)
{
    if (FFeedsExpressedPerKgDM != perKgDM)
        MarkFeedsChanged();
    FFeedsExpressedPerKgDM = perKgDM;
}

// ---- membership ----

void TFeedCollection::AddFeed(int feedID, TFeedPtr value)
{
    if (!value || HasFeed(feedID))
        return;
    FFeedDict[feedID] = value;
    if (!FFeedPropertiesDictionary.count(feedID))
        FFeedPropertiesDictionary[feedID] = PropertiesFromFeed(feedID, *value);
    MarkFeedsChanged();
}

void TFeedCollection::AddOrSetFeed(int feedID, TFeedPtr value)
{
    if (!value)
        return;
    FFeedDict[feedID] = value;
    FFeedPropertiesDictionary[feedID] = PropertiesFromFeed(feedID, *value);
    MarkFeedsChanged();
}

void TFeedCollection::RemoveFeed(int feedID)
{
    FFeedPropertiesDictionary.erase(feedID);
    FFeedDict.erase(feedID);
    MarkFeedsChanged();
}

void TFeedCollection::Clear()
{
    FFeedDict.clear();
    FFeedPropertiesDictionary.clear();
    ReportList.clear();
    FeedOrderList.clear();
    MarkFeedsChanged();
}

bool TFeedCollection::HasFeed(int feedID) const
{
    return IsFeedIDInFeedDictionary(feedID);
}

bool TFeedCollection::IsFeedIDInFeedDictionary(int feedID) const
{
    return FFeedDict.count(feedID) > 0;
}

bool TFeedCollection::IsFeedIDInFeedProperties(int feedID) const
{
    return FFeedPropertiesDictionary.count(feedID) > 0;
}

bool TFeedCollection::HasFeed(const QString& name) const
{
    for (const auto& [id, props] : FFeedPropertiesDictionary) {
        if (props && SameFeedNameIgnoringCase(props->FeedName, name))
            return true;
    }
    return false;
}

void TFeedCollection::SetFeedProperties(int feedID, TFeedPropertiesPtr properties)
{
    if (properties)
        FFeedPropertiesDictionary[feedID] = std::move(properties);
    MarkFeedsChanged();
}

// ---- lookup ----

TFeedPtr TFeedCollection::GetFeed(int feedID)
{
    auto held = FFeedDict.find(feedID);
    if (held != FFeedDict.end())
        return held->second;
    if (ServerOnline()) {
        if (!FFeedPropertiesDictionary.count(feedID) || FFailedDownloads.count(feedID))
            return nullptr;
        TFeedPtr feed = DownloadOneVarnholdFeed(UserAccount().UserID, feedID);
        if (!feed)
            FFailedDownloads.insert(feedID);
        return feed;
    }
    // Offline: the offline collection's feed.
    if (!GOfflineFeedCollection() || GOfflineFeedCollection().get() == this)
        return nullptr;
    auto offline = GOfflineFeedCollection()->FFeedDict.find(feedID);
    return offline != GOfflineFeedCollection()->FFeedDict.end() ? offline->second : nullptr;
}

TFeedPtr TFeedCollection::GetFeed(const QString& name) const
{
    if (!HasFeed(name))
        return nullptr;
    for (const auto& [id, feed] : FFeedDict) {
        if (feed && SameFeedNameIgnoringCase(feed->FeedName(), name))
            return feed;
    }
    return nullptr;
}

std::unique_ptr<TFeed> TFeedCollection::GetFeedCopy(int feedID)
{
    if (!FFeedPropertiesDictionary.count(feedID))
        return nullptr;
    TFeedPtr feed = GetFeed(feedID);
    if (!feed)
        return nullptr;
    return feed->GetFeedCopy();
}

TFeedPropertiesPtr TFeedCollection::GetFeedProperties(int feedID) const
{
    auto it = FFeedPropertiesDictionary.find(feedID);
    return it != FFeedPropertiesDictionary.end() ? it->second : nullptr;
}

int TFeedCollection::GetFeedID(const QString& name) const
{
    for (const auto& [id, props] : FFeedPropertiesDictionary) {
        if (props && SameFeedNameIgnoringCase(props->FeedName, name))
            return id;
    }
    return 0;
}

TFeedPtr TFeedCollection::FindMatchingUserFeed(const QString& containsName, double dryMatter) const
{
    const long long wanted = static_cast<long long>(std::trunc(dryMatter * 100));
    for (const auto& [id, feed] : FFeedDict) {
        if (feed && feed->FeedName() == containsName
            && static_cast<long long>(std::trunc(feed->DryMatter() * 100)) == wanted)
            return feed;
    }
    return nullptr;
}

// ---- naming ----

int TFeedCollection::GetFirstFreeUserFeedID() const
{
    if (FFeedDict.empty())
        return -1;
    // The map is ordered: its first key is the lowest ID.
    return std::min(0, FFeedDict.begin()->first) - 1;
}

QString TFeedCollection::GetFirstFreeFeedName(const QString& feedName) const
{
    auto taken = [](const QString& name) {
        return GFeedCollection() && GFeedCollection()->HasFeedProperty(name);
    };
    if (!taken(feedName))
        return feedName;
    QString base = TrimControlsAndBlanks(feedName);
    while (!base.isEmpty() && base.back() >= u'0' && base.back() <= u'9')
        base.chop(1);
    // "Hay 2" gives "Hay", not "Hay ".
    base = TrimControlsAndBlanks(base);
    if (base.isEmpty())
        base = TranslateText(QStringLiteral("MyFeedTxt"));
    if (!taken(base))
        return base;
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
}

// ---- lists and counts ----

QString TFeedCollection::FeedIDKey(int feedID)
{
    const QString digits = QString::number(std::abs(static_cast<long long>(feedID)));
    return (feedID < 0 ? QStringLiteral("-") : QStringLiteral("0")) + digits.rightJustified(6, u'0');
}

void TFeedCollection::GetFeedNameList(QStringList& nameList) const
{
    nameList.clear();
    for (const auto& [id, props] : FFeedPropertiesDictionary)
        nameList.append(props->FeedName);
}

void TFeedCollection::Get_ID_FeedNameList(QStringList& nameList) const
{
    for (const auto& [id, props] : FFeedPropertiesDictionary)
        nameList.append(QStringLiteral("[") + FeedIDKey(id) + QStringLiteral("] ") + props->FeedName);
    SortStringListUnique(nameList);
}

void TFeedCollection::GetFeedIDList(QStringList& sl) const
{
    sl.clear();
    for (const auto& [id, feed] : FFeedDict)
        sl.append(FeedIDKey(id));
    SortStringListUnique(sl);
}

void TFeedCollection::GetFeedIDList(QList<int>& il) const
{
    for (const auto& [id, feed] : FFeedDict)
        il.append(id);
}

void TFeedCollection::GetFeedIDList(QList<int>& il, TFeedSource feedSource) const
{
    for (const auto& [id, props] : FFeedPropertiesDictionary) {
        if (props->FeedSource == feedSource)
            il.append(id);
    }
    std::sort(il.begin(), il.end());
}

void TFeedCollection::GetFeedIDPropertyList(QList<int>& il) const
{
    for (const auto& [id, props] : FFeedPropertiesDictionary)
        il.append(id);
    std::sort(il.begin(), il.end());
}

void TFeedCollection::GetFeedIDListFromPropertiesDictionary(QStringList& sl) const
{
    for (const auto& [id, props] : FFeedPropertiesDictionary)
        sl.append(PaddedIdText(id));
    SortStringListUnique(sl);
}

void TFeedCollection::GetUserFeedIDListForVarnholdhostedFeeds(QStringList& sl) const
{
    sl.clear();
    for (const auto& [id, props] : FFeedPropertiesDictionary) {
        if (id < 0)
            sl.append(FeedIDKey(id));
    }
    SortStringListUnique(sl);
}

void TFeedCollection::GetUserFeedPropertiesIDList(QStringList& sl) const
{
    for (const auto& [id, props] : FFeedPropertiesDictionary) {
        if (props->FeedSource == ownersource)
            sl.append(PaddedIdText(id) + u' ' + props->FeedName + QStringLiteral("  Brand ")
                      + QString::number(props->BrandID) + u' ' + FeedTypeGlobalName(props->FeedType));
    }
    SortStringListUnique(sl);
}

void TFeedCollection::GetUserFeedPropertiesIDList(QList<int>& il) const
{
    for (const auto& [id, props] : FFeedPropertiesDictionary) {
        if (props->FeedSource == ownersource)
            il.append(id);
    }
    std::sort(il.begin(), il.end());
}

void TFeedCollection::AddUserFeedPropertiesIDsToIDList(int updatedYear, QList<int>& idList) const
{
    for (const auto& [id, props] : FFeedPropertiesDictionary) {
        if (props->FeedSource == ownersource && props->Updated.isValid()
            && props->Updated.date().year() == updatedYear)
            idList.append(id);
    }
}

void TFeedCollection::GetUserFeedNamesIDList(QStringList& sl) const
{
    sl.clear();
    for (const auto& [id, props] : FFeedPropertiesDictionary)
        sl.append(FeedIDKey(id) + u' ' + props->FeedName);
    SortStringListUnique(sl);
}

void TFeedCollection::GetGuarantyFeedIDList(QList<int>& idList) const
{
    for (const auto& [id, props] : FFeedPropertiesDictionary) {
        if (props->FeedSource == guaranty)
            idList.append(id);
    }
}

int TFeedCollection::GuarantyFeedCount() const
{
    return static_cast<int>(std::count_if(FFeedPropertiesDictionary.begin(),
                                          FFeedPropertiesDictionary.end(),
                                          [](const auto& e) { return e.second->FeedSource == guaranty; }));
}

int TFeedCollection::UserFeedCount() const
{
    return static_cast<int>(std::count_if(FFeedPropertiesDictionary.begin(),
                                          FFeedPropertiesDictionary.end(),
                                          [](const auto& e) { return e.second->FeedSource == ownersource; }));
}

// ---- brands ----

void TFeedCollection::GetFeedIDsWithBrandID(int brandID, QList<int>& idList) const
{
    for (const auto& [id, props] : FFeedPropertiesDictionary) {
        if (props->BrandID == brandID)
            idList.append(id);
    }
}

void TFeedCollection::GetFeedsWithBrandID(int brandID, QStringList& names,
                                          QList<TFeedPropertiesPtr>& properties) const
{
    for (const auto& [id, props] : FFeedPropertiesDictionary) {
        if (props->BrandID == brandID) {
            names.append(props->FeedName);
            properties.append(props);
        }
    }
}

int TFeedCollection::GetBrandFeedCount(int aBrandID) const
{
    QList<int> ids;
    GetFeedIDsWithBrandID(aBrandID, ids);
    return static_cast<int>(ids.size());
}

void TFeedCollection::GetBrandIDList(QStringList& idList) const
{
    for (const auto& [id, props] : FFeedPropertiesDictionary)
        idList.append(QString::number(props->BrandID));
}

void TFeedCollection::GetBrandIDFeedNameList(QStringList& idList) const
{
    for (const auto& [id, props] : FFeedPropertiesDictionary)
        idList.append(QString::number(props->BrandID).rightJustified(3, u'0') + u' ' + props->FeedName);
    SortStringListUnique(idList);
}

void TFeedCollection::CollectBrandFeedCSVData(QStringList& outList, int brandID, bool useDMVales)
{
    QList<int> ids;
    GetFeedIDsWithBrandID(brandID, ids);
    QStringList lines;
    for (int id : ids) {
        if (TFeedPtr feed = GetFeed(id))
            lines.append(feed->FeedAsCSV(useDMVales, false));
    }
    SortStringListUnique(lines);
    outList.append(lines);
}

// ---- templates ----

bool TFeedCollection::HasTemplateFeed(int nationalGenericBrandID, TFeedTemplate aFeedTemplate) const
{
    for (const auto& [id, feed] : FFeedDict) {
        if (feed && feed->FeedTemplate() == aFeedTemplate && feed->BrandID() == nationalGenericBrandID)
            return true;
    }
    return false;
}

TFeedPtr TFeedCollection::GetTemplateFeed(TFeedTemplate aFeedTemplate, int country)
{
    QList<int> ids;
    GetFeedIDList(ids);
    for (int id : ids) {
        TFeedPtr feed = GetFeed(id);
        if (feed && feed->FeedTemplate() == aFeedTemplate && feed->Origin() == country)
            return feed;
    }
    return nullptr;
}

TFeedPtr TFeedCollection::GetTemplateFeedOfCountry(TFeedTemplate aFeedTemplate, int country,
                                                  int nationalGenericBrandID)
{
    if (!HasTemplateFeed(nationalGenericBrandID, aFeedTemplate))
        DownloadGenericFeedsFromServer(nationalGenericBrandID);
    return GetTemplateFeed(aFeedTemplate, country);
}

TFeedPtr TFeedCollection::GetTemplateFeed(TFeedTemplate aFeedTemplate)
{
    const int country = GUserRequirementSetup() ? GUserRequirementSetup()->SelectedRequirementsCountry()
                                                : UserAccount().Country;
    const int brandID = GBrands().GetBrandID(QStringLiteral("GENERIC") + QString::number(country));
    if (brandID < 0 || HasTemplateFeed(brandID, aFeedTemplate))
        return GetTemplateFeed(aFeedTemplate, country);
    IProgressReporter& wait = ProgressReporter();
    wait.Init(TranslateText(QStringLiteral("WaitForUpdateOfDataTxt")) + QStringLiteral(" (")
              + TranslateText(QStringLiteral("FeedsTxt")) + u')');
    DownloadGenericFeedsFromServer(brandID);
    wait.HideProgress();
    return GetTemplateFeed(aFeedTemplate, country);
}

QString TFeedCollection::TemplatedFeedsText() const
{
    QString text = QStringLiteral("ReportTemplateFeeds in Feedcollection\r\n");
    for (const auto& [id, feed] : FFeedDict) {
        if (feed && feed->FeedTemplate() != TemplateFeed_NotTemplate)
            text += feed->FeedName() + u' ' + IdText(id) + u' ' + QString::number(feed->Origin())
                    + u' ' + FeedTemplateName(feed->FeedTemplate()) + QStringLiteral("\r\n");
    }
    return text;
}

void TFeedCollection::ReportTemplatedFeeds() const
{
    UserNotifier().ShowMessage(TemplatedFeedsText());
}

// ---- unit basis and copies ----

void TFeedCollection::ExpressAllFeedValuesPerKGFeed()
{
    if (!FFeedsExpressedPerKgDM)
        return;
    for (auto& [id, feed] : FFeedDict)
        feed->ExpressPerKGFeed();
    FFeedsExpressedPerKgDM = false;
    MarkFeedsChanged();
}

void TFeedCollection::CopyUniqueFeedsFromDonorFeedCollection(TFeedCollection& donorCollection)
{
    if (&donorCollection == this)
        return;
    QList<int> ids;
    donorCollection.GetFeedIDList(ids);
    for (int id : ids) {
        if (id == 0 || HasFeed(id))
            continue;
        std::unique_ptr<TFeed> copy = donorCollection.GetFeedCopy(id);
        if (!copy)
            continue;
        if (FFeedsExpressedPerKgDM && !donorCollection.FFeedsExpressedPerKgDM)
            copy->ExpressPerKGDM();
        else if (!FFeedsExpressedPerKgDM && donorCollection.FFeedsExpressedPerKgDM)
            copy->ExpressPerKGFeed();
        AddFeed(id, TFeedPtr(std::move(copy)));
    }
}

// ---- report ----

QString TFeedCollection::FeedCollectionReportText()
{
    const TFeedCollection* c = GFeedCollection().get();
    const int feeds = c ? c->FeedCount() : 0;
    const int props = c ? c->FeedPropertyCount() : 0;
    return QStringLiteral("FeedCollection booted\r\nFeeds downloaded: ") + QString::number(feeds)
           + QStringLiteral("\r\nFeedProperties: ") + QString::number(props)
           + QStringLiteral("\r\n\r\n-  GuarantyFeeds: ") + QString::number(c ? c->GuarantyFeedCount() : 0)
           + QStringLiteral("\r\n-  UserFeeds: ") + QString::number(c ? c->UserFeedCount() : 0)
           + QStringLiteral("\r\n");
}

void TFeedCollection::ReportFeedCollection() const
{
    UserNotifier().ShowMessage(FeedCollectionReportText());
}
