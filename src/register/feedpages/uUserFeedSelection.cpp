#include "uUserFeedSelection.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerCall.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/TranslatedMessages.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/FeedListChanges.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/seams/IMainWindowServices.h"

#include <QSet>

#include <algorithm>

namespace {


QString FeedNameOf(int FeedID)
{
    auto& collection = GFeedCollection();
    if (collection)
        if (auto props = collection->GetFeedProperties(FeedID))
            return props->FeedName;
    return QString::number(FeedID);
}

// The user's own feeds of the working collection with their update year (0 unknown).
QList<QPair<int, int>> OwnFeedYears()
{
    QList<QPair<int, int>> result;
    auto& collection = GFeedCollection();
    if (!collection)
        return result;
    for (const auto& [id, props] : collection->FeedPropertiesDictionary())
        if (props && props->FeedSource == ownersource)
            result << qMakePair(id, props->Updated.isValid() ? props->Updated.date().year() : 0);
    return result;
}

} // namespace

QList<TUserFeedYearItem> UserFeedYearItems(const TFeedList& UserList)
{
    const int year = ClockToday().year();
    const auto feeds = OwnFeedYears();
    QList<TUserFeedYearItem> items;
    TUserFeedYearItem all;
    for (const auto& [id, y] : feeds)
        all.FeedIDs << id;
    all.Text = T("AllYearsTxt") + QStringLiteral(" [") + QString::number(UserList.Count()) + u']';
    items << all;
    for (int i = 1; i <= 5; ++i) {
        TUserFeedYearItem item;
        const int y = year - i + 1;
        for (const auto& [id, updated] : feeds)
            if (updated == y)
                item.FeedIDs << id;
        item.Text = QString::number(y) + QStringLiteral("   [") + QString::number(item.FeedIDs.size()) + u']';
        items << item;
    }
    TUserFeedYearItem earlier;
    for (const auto& [id, updated] : feeds)
        if (updated > 0 && updated <= year - 5)
            earlier.FeedIDs << id;
    earlier.Text = QStringLiteral("=< ") + QString::number(year - 5) + QStringLiteral("   [") +
                   QString::number(earlier.FeedIDs.size()) + u']';
    items << earlier;
    return items;
}

QString NoYearSelectedMessage() { return T("SelectTxt") + u' ' + TranslateNoun(QStringLiteral("YearsTxt")); }

QString UserFeedBaseText(TUserFeedBase Base)
{
    switch (Base) {
    case ubFeedsInUse:
        return T("FeedsInUseTxt");
    case ubFeedsNotInUse:
        return T("FeedsNotInUseTxt");
    default:
        return T("AllFeedsTxt");
    }
}

QList<int> SelectUserFeeds(const QList<TUserFeedYearItem>& Items, const QList<int>& TickedItems, TUserFeedBase Base)
{
    QList<int> ids;
    QSet<int> seen;
    for (int index : TickedItems) {
        if (index < 0 || index >= Items.size())
            continue;
        for (int id : Items[index].FeedIDs) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
            if (Base != ubAllFeeds && MainWindowServices().IsfeedInUse(id) != (Base == ubFeedsInUse))
                continue;
            ids << id;
        }
    }
    return ids;
}

QList<TUserFeedItem> UserFeedResultItems(const QList<int>& FeedIDs)
{
    QList<TUserFeedItem> items;
    for (int id : FeedIDs)
        items << TUserFeedItem{id, u'[' + QString::number(id) + QStringLiteral("]  ") + FeedNameOf(id)};
    std::stable_sort(items.begin(), items.end(), [](const TUserFeedItem& a, const TUserFeedItem& b) {
        return FeedNameOf(a.FeedID).compare(FeedNameOf(b.FeedID), Qt::CaseInsensitive) < 0;
    });
    return items;
}

QString UserFeedSelectionSummary(int TickedFeeds, TUserFeedBase Base, const QList<TUserFeedYearItem>& Items,
                                 const QList<int>& TickedItems)
{
    QString years;
    if (TickedItems.contains(0) && !Items.isEmpty()) {
        years = Items[0].Text;
    } else {
        QStringList parts;
        for (int index : TickedItems)
            if (index > 0 && index < Items.size())
                parts << u' ' + Items[index].Text;
        years = parts.join(u',');
    }
    return QString::number(TickedFeeds) + u' ' + TranslateNoun(QStringLiteral("FeedsTxt")) + KCRLF +
           T("SelectionBaseTxt") + QStringLiteral(": ") + UserFeedBaseText(Base) + QStringLiteral(", ") + years;
}

QString UserFeedStatistics(const TFeedList& UserList)
{
    auto& collection = GFeedCollection();
    const int own = collection ? collection->UserFeedCount() : 0;
    const QString head = QString::number(own) + u' ' + T("UserDefinedFeedsTxt");
    if (UserList.Count() >= 100)
        return head;
    QList<int> ids;
    if (collection)
        collection->GetUserFeedPropertiesIDList(ids);
    int used = 0;
    int notUsed = 0;
    MainWindowServices().FeedCountBasedOnUse(ids, used, notUsed);
    return head + QStringLiteral(". ") + QString::number(used) + u' ' + T("FeedsInUseTxt") + QStringLiteral(", ") +
           QString::number(notUsed) + u' ' + T("FeedsNotInUseTxt") + u' ' +
           TranslateTextLowerFirst(QStringLiteral("ByHorsesStablesAndFeedlistsTxt"));
}

TUserFeedQuestion RemovalQuestion(int TickedFeeds)
{
    TUserFeedQuestion q;
    q.Caption = T("PleaseNoteTxt") + QStringLiteral("! ") + T("DeletingFromServerIsIrreversibleTxt");
    q.Title = QString::number(TickedFeeds) + u' ' + TranslateNoun(QStringLiteral("FeedsTxt"));
    q.Text = (TickedFeeds > 25 ? T("OperationIsTimeConsumingTxt") : QString()) + KCRLF + T("ConfirmDeletionTxt");
    return q;
}

QByteArray UserFeedsCSV(const QList<int>& FeedIDs, bool PerKgDM, bool AnalysedOnly, int* FeedLines)
{
    QStringList lines;
    TFeed::CSV_ExcelFeedHeaders(lines, PerKgDM);
    int count = 0;
    auto& collection = GFeedCollection();
    for (int id : FeedIDs) {
        const auto feed = collection ? collection->GetFeed(id) : nullptr;
        if (!feed)
            continue;
        lines << feed->FeedAsCSV(PerKgDM, AnalysedOnly);
        ++count;
    }
    if (FeedLines)
        *FeedLines = count;
    QString text;
    for (const QString& line : lines)
        text += line + KCRLF;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString UserFeedsCSVFileName(bool PerKgDM)
{
    const QString base = T("UserDefinedFeedsTxt") + u' ' + UserAccount().Name + u'_' +
                         T(PerKgDM ? "PerKgDMTxt" : "PerKgFeedTxt") + u'_' +
                         ClockToday().toString(QStringLiteral("dd-MM-yyyy"));
    return TPreferences::UserCSVFilesFolder() + SafeFileNamePart(base) + QStringLiteral(".csv");
}

bool SaveUserFeedsCSV(const QString& FileName, const QList<int>& FeedIDs, bool PerKgDM, bool AnalysedOnly,
                      QStringList& Report)
{
    int count = 0;
    const QByteArray bytes = UserFeedsCSV(FeedIDs, PerKgDM, AnalysedOnly, &count);
    QString error;
    if (!SaveFileAtomically(FileName, bytes, &error)) {
        Report = {T("ErrorTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("CouldNotSaveTxt")) +
                      QStringLiteral(": ") + FileName,
                  error};
        return false;
    }
    Report = {T("SavedTxt") + QString::number(count) + T("FeedsTxt"), T("FileTxt") + u' ' + FileName};
    return true;
}

TUserFeedRemoval RemoveUserFeedsFromServer(TFeedList& UserList, const QList<int>& FeedIDs)
{
    TUserFeedRemoval result;
    auto& collection = GFeedCollection();
    for (int id : FeedIDs) {
        TServerCall call;
        call.Method = "DELETE";
        call.Url = DeleteFeedURL(UserAccount().UserID, id);
        call.Online = TServerOnlineRule::AskOnly;
        // 404: the server no longer has the feed.
        call.Accepted = {204, 404};
        const TServerOutcome outcome = ServerCall(call);
        if (outcome.Ok()) {
            UserList.RemoveInfo(id);
            if (collection)
                collection->RemoveFeed(id);
            result.Removed << id;
            continue;
        }
        QString reason = outcome.Answered() ? CodeText(outcome.Status) : outcome.ErrorMessage;
        if (outcome.Failure == TServerFailure::Offline)
            reason = T("OfflineTxt");
        result.Kept << u'[' + QString::number(id) + QStringLiteral("]  ") + FeedNameOf(id) + QStringLiteral(": ") +
                           reason;
    }
    if (!result.Removed.isEmpty())
        FeedListChanged(&UserList);
    result.Message = QString::number(result.Removed.size()) + u' ' + T("FeedsDeletedTxt");
    return result;
}

QString ProposedNewFeedListName() { return FeedListLookup().GetFirstFreeFeedListName(T("FeedListTxt")); }

TNewUserFeedList CreateUserFeedList(const QString& Name, const QList<int>& FeedIDs)
{
    TNewUserFeedList result;
    const QString name = Name.trimmed();
    if (name.isEmpty()) {
        result.Message = T("NameMissingTxt");
        return result;
    }
    if (FeedListLookup().FindFeedListNode(name)) {
        result.Message = T("FeedListTxt") + u' ' + name + u' ' + T("ExistsTxt");
        return result;
    }
    auto list = std::make_unique<TFeedList>(name);
    for (int id : FeedIDs)
        list->Add(id, std::make_unique<TFeedInfo>(0.0, 0.0));
    if (!SaveFeedListToFile(*list, FeedListFileName(*list))) {
        result.Message = T("ErrorTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("CouldNotSaveTxt")) +
                         QStringLiteral(": ") + name;
        return result;
    }
    FeedListLookup().AddGlobalFeedlist(std::move(list));
    result.Created = true;
    result.Message = T("NewFeedListTxt") + QStringLiteral(": ") + name + QStringLiteral(", ") +
                     QString::number(FeedIDs.size()) + u' ' + TranslateNoun(QStringLiteral("FeedsTxt"));
    return result;
}
