#include "uServerFeeds.h"

#include "foundation/server/uServerCall.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedProperties.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/ProgressReporter.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/uBase64.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"

#include <QDomDocument>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>
#include <set>

namespace {

// ---- a JSON reader that keeps document order ----

// A scalar or the members of an object, as written.
struct TOrderedJsonValue {
    enum Kind { Null, Bool, Number, String, Object, Array } kind = Null;
    QString text;  // a string decoded, a number's digits, "true"/"false"
    QList<QPair<QString, TOrderedJsonValue>> members;
};

class TOrderedJsonReader {
public:
    explicit TOrderedJsonReader(const QString& text) : s(text) {}

    // Reads one value; false on a syntax error.
    bool ReadValue(TOrderedJsonValue& v)
    {
        SkipBlanks();
        if (p >= s.size())
            return false;
        const QChar c = s[p];
        if (c == u'{')
            return ReadObject(v);
        if (c == u'[')
            return ReadArray(v);
        if (c == u'"') {
            v.kind = TOrderedJsonValue::String;
            return ReadString(v.text);
        }
        if (Match(u"true")) {
            v.kind = TOrderedJsonValue::Bool;
            v.text = QStringLiteral("true");
            return true;
        }
        if (Match(u"false")) {
            v.kind = TOrderedJsonValue::Bool;
            v.text = QStringLiteral("false");
            return true;
        }
        if (Match(u"null")) {
            v.kind = TOrderedJsonValue::Null;
            return true;
        }
        const qsizetype start = p;
        while (p < s.size() && (s[p].isDigit() || s[p] == u'-' || s[p] == u'+' || s[p] == u'.'
                                || s[p] == u'e' || s[p] == u'E'))
            ++p;
        if (p == start)
            return false;
        v.kind = TOrderedJsonValue::Number;
        v.text = s.mid(start, p - start);
        return true;
    }

    bool AtEnd()
    {
        SkipBlanks();
        return p >= s.size();
    }

private:
    void SkipBlanks()
    {
        while (p < s.size() && (s[p] == u' ' || s[p] == u'\t' || s[p] == u'\r' || s[p] == u'\n'))
            ++p;
    }

    bool Match(const char16_t* word)
    {
        const QString w = QString::fromUtf16(word);
        if (s.mid(p, w.size()) != w)
            return false;
        p += w.size();
        return true;
    }

    bool ReadObject(TOrderedJsonValue& v)
    {
        v.kind = TOrderedJsonValue::Object;
        ++p;  // {
        SkipBlanks();
        if (p < s.size() && s[p] == u'}') {
            ++p;
            return true;
        }
        for (;;) {
            SkipBlanks();
            QString name;
            if (p >= s.size() || s[p] != u'"' || !ReadString(name))
                return false;
            SkipBlanks();
            if (p >= s.size() || s[p] != u':')
                return false;
            ++p;
            TOrderedJsonValue member;
            if (!ReadValue(member))
                return false;
            v.members.append({name, member});
            SkipBlanks();
            if (p < s.size() && s[p] == u',') {
                ++p;
                continue;
            }
            if (p < s.size() && s[p] == u'}') {
                ++p;
                return true;
            }
            return false;
        }
    }

    bool ReadArray(TOrderedJsonValue& v)
    {
        v.kind = TOrderedJsonValue::Array;
        ++p;  // [
        SkipBlanks();
        if (p < s.size() && s[p] == u']') {
            ++p;
            return true;
        }
        for (;;) {
            TOrderedJsonValue item;
            if (!ReadValue(item))
                return false;
            SkipBlanks();
            if (p < s.size() && s[p] == u',') {
                ++p;
                continue;
            }
            if (p < s.size() && s[p] == u']') {
                ++p;
                return true;
            }
            return false;
        }
    }

    bool ReadString(QString& out)
    {
        ++p;  // opening quote
        out.clear();
        while (p < s.size()) {
            const QChar c = s[p++];
            if (c == u'"')
                return true;
            if (c != u'\\') {
                out += c;
                continue;
            }
            if (p >= s.size())
                return false;
            const QChar e = s[p++];
            switch (e.unicode()) {
            case u'"': out += u'"'; break;
            case u'\\': out += u'\\'; break;
            case u'/': out += u'/'; break;
            case u'b': out += u'\b'; break;
            case u'f': out += u'\f'; break;
            case u'n': out += u'\n'; break;
            case u'r': out += u'\r'; break;
            case u't': out += u'\t'; break;
            case u'u': {
                bool ok = false;
                const ushort code = s.mid(p, 4).toUShort(&ok, 16);
                if (!ok || p + 4 > s.size())
                    return false;
                p += 4;
                out += QChar(code);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    const QString& s;
    qsizetype p = 0;
};

bool ScalarToInt(const TOrderedJsonValue& v, int& out)
{
    if (v.kind != TOrderedJsonValue::Number && v.kind != TOrderedJsonValue::String)
        return false;
    bool ok = false;
    const QString t = v.text.trimmed();
    out = t.toInt(&ok);
    if (!ok) {
        // A whole number outside int's range (or not a number at all) is no ID.
        const double d = t.toDouble(&ok);
        if (ok && d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max())
            && d == std::trunc(d))
            out = static_cast<int>(d);
        else
            ok = false;
    }
    return ok;
}

QString StripSurroundingQuotes(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

QString StatusLineText(int status)
{
    return TranslateText(QStringLiteral("StatusTxt")) + QStringLiteral(" = ") + QString::number(status);
}

} // namespace

// ---- catalogue ----

bool ReadFeedCatalogueJson(const QByteArray& body, QList<TFeedCatalogueRecord>& records)
{
    records.clear();
    if (body.trimmed().isEmpty())
        return false;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return false;

    const QString text = QString::fromUtf8(body);
    TOrderedJsonReader reader(text);
    TOrderedJsonValue root;
    if (!reader.ReadValue(root) || !reader.AtEnd() || root.kind != TOrderedJsonValue::Object)
        return false;

    std::set<int> seen;
    for (const auto& [memberName, record] : root.members) {
        if (record.kind != TOrderedJsonValue::Object)
            continue;
        bool idOk = false;
        int id = StripSurroundingQuotes(memberName).trimmed().toInt(&idOk);
        QString name;
        TFeedType feedType = hay;
        int brandID = 0;
        TFeedSource source = ownersource;
        QDate updated;
        bool malformed = false;
        for (const auto& [key, value] : record.members) {
            if (key == u"id") {
                int v = 0;
                if (ScalarToInt(value, v)) {
                    id = v;
                    idOk = true;
                } else if (value.kind == TOrderedJsonValue::Number) {
                    malformed = true;  // a number that is no int, e.g. out of range
                }
            } else if (key == u"name") {
                name = StripSurroundingQuotes(value.text);
            } else if (key == u"feed_type") {
                feedType = FeedTypeFromGlobalName(value.text);
            } else if (key == u"brand_id") {
                int v = 0;
                if (ScalarToInt(value, v))
                    brandID = v;
            } else if (key == u"source") {
                source = StrToFeedSource(value.text);
            } else if (key == u"updated") {
                try {
                    updated = ParseDateByPattern(value.text, QStringLiteral("YYYY-MM-DD"));
                } catch (const ELynvaleException&) {
                    updated = QDate();
                }
            }
        }
        if (!idOk || malformed || seen.count(id))
            continue;
        seen.insert(id);
        records.append(TFeedCatalogueRecord{id, brandID, name, feedType, source, updated});
    }
    return true;
}

bool TFeedCollection::PopulateUserFeedPropertiesDictionary(int userID)
{
    const QString url = UserGuarantyFeedListURL(userID);
    const QString body = DownloadUserFeedList(userID, url);
    if (body.isEmpty())
        return false;
    QList<TFeedCatalogueRecord> records;
    if (!ReadFeedCatalogueJson(body.toUtf8(), records)) {
        UserNotifier().ShowMessage(T("ErrorDownloadingUserFeedListTxt") + QStringLiteral("\r\n")
                                   + T("ServerAnswerUnreadableTxt") + QStringLiteral("\r\nURL ") + url);
        return false;
    }
    FFeedPropertiesDictionary.clear();
    for (const TFeedCatalogueRecord& r : records)
        FFeedPropertiesDictionary[r.ID] = std::make_shared<TFeedProperties>(
            r.ID, r.BrandID, r.FeedName, r.FeedType, r.FeedSource,
            r.Updated.isValid() ? QDateTime(r.Updated, QTime(0, 0)) : QDateTime());
    FFailedDownloads.clear();
    MarkFeedsChanged();
    return true;
}

namespace {

// A feed request: asks the online state, never switches it (failures are reported by
// the caller's message).
TServerOutcome FeedCall(const QString& url, const QList<int>& accepted = {200})
{
    TServerCall call;
    call.Url = url;
    call.Online = TServerOnlineRule::AskOnly;
    call.Accepted = accepted;
    return ServerCall(call);
}

QString DownloadListBody(const QString& url, const QString& firstLine)
{
    const TServerOutcome r = FeedCall(url);
    if (r.Ok())
        return r.BodyText();
    if (r.Failure == TServerFailure::Offline)
        return QString();
    // The address carries the user's token: never shown.
    UserNotifier().ShowMessage(firstLine + QStringLiteral("\r\n")
                               + (r.Answered() ? StatusLineText(r.Status) : r.ErrorMessage));
    return QString();
}

} // namespace

QString TFeedCollection::DownloadUserFeedList(int /*userID*/, const QString& url)
{
    return DownloadListBody(url, T("ErrorDownloadingUserFeedListTxt"));
}

QString TFeedCollection::DownloadUserGuarantyFeedList(int userID)
{
    return DownloadListBody(UserGuarantyFeedListURL(userID),
                            T("ErrorDownloadingUserGuarantyFeedListTxt"));
}

QString TFeedCollection::GetUserFeedFromServer(int userID, int userFeedID)
{
    const QString url = UserFeedGetURL(userID, userFeedID);
    const TServerOutcome r = FeedCall(url);
    if (r.Failure == TServerFailure::Offline)
        return QString();
    const QString head = T("ErrorDownloadingUserFeedTxt") + QStringLiteral(": ID = ")
                         + QString::number(userFeedID) + QStringLiteral("\r\n");
    if (!r.Answered())
        UserNotifier().ShowMessage(head + r.ErrorMessage);
    else if (r.Status != 200)
        UserNotifier().ShowMessage(head + StatusLineText(r.Status));
    return r.BodyText();
}

// ---- single feeds ----

QString FeedDownloadErrorText(int varnholdID, int userID, const TServerOutcome& lastResponse)
{
    QString text = TranslateText(QStringLiteral("ErrorTxt")) + u' '
                   + TranslateTextLowerFirst(QStringLiteral("DownloadTxt")) + u' '
                   + TranslateNoun(QStringLiteral("FeedTxt")) + u' ' + QString::number(varnholdID)
                   + QStringLiteral("\r\n") + TranslateText(QStringLiteral("UserTxt")) + u' '
                   + QString::number(userID);
    if (lastResponse.Answered())
        text += QStringLiteral("\r\n") + CodeText(lastResponse.Status);
    return text;
}

TFeedPtr TFeedCollection::DownloadOneVarnholdFeed(int userID, int varnholdID)
{
    const QString url = ServerFeedGetURL(userID, QString::number(varnholdID));
    const TServerOutcome outcome = FeedCall(url);
    if (outcome.Failure == TServerFailure::Offline)
        return nullptr;
    FResponse = outcome;
    if (FResponse.Status == 403)
        return nullptr;
    if (!FResponse.Answered()) {
        UserNotifier().ShowMessage(FeedDownloadErrorText(varnholdID, userID, FResponse)
                                   + QStringLiteral("\r\n\r\n") + FResponse.ErrorMessage);
        return nullptr;
    }
    if (FResponse.Status != 200) {
        UserNotifier().ShowMessage(FeedDownloadErrorText(varnholdID, userID, FResponse));
        return nullptr;
    }
    auto feed = std::make_shared<TFeed>();
    try {
        feed->LoadfromVarnholdFeed2(FResponse.Body, varnholdID);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(FeedDownloadErrorText(varnholdID, userID, FResponse)
                                   + QStringLiteral("\r\n\r\n") + QString::fromUtf8(e.what()));
        return nullptr;
    }
    // A record without content leaves the feed empty (the reader has said so): dropped.
    if (feed->FeedName().isEmpty() && feed->NutrientCount() == 0)
        return nullptr;
    feed->SetVarnholdID(varnholdID);
    if (!FFeedDict.count(varnholdID)) {
        FFeedDict[varnholdID] = feed;
        if (!FFeedPropertiesDictionary.count(varnholdID))
            FFeedPropertiesDictionary[varnholdID] = std::make_shared<TFeedProperties>(varnholdID, *feed);
        MarkFeedsChanged();
    }
    return feed;
}

// ---- user feeds ----

namespace {

// Posts the upload form to Url; see UploadFeedToServer for the answers.
int PostFeedForm(const QString& url, const TFeed& feed)
{
    const int serverID = feed.VarnholdID();
    TServerCall call;
    call.Url = url;
    call.Online = TServerOnlineRule::AskOnly;
    call.Accepted = {201, 204};
    call.FormParts.append({QStringLiteral("content"), feed.FeedAsXMLString().toUtf8(), QString(), QString()});
    call.FormParts.append({QStringLiteral("FeedID"), QByteArray::number(serverID), QString(), QString()});
    const TServerOutcome r = ServerCall(call);
    if (r.Failure == TServerFailure::Offline)
        return 0;

    auto requestError = [&](const QString& error) {
        UserNotifier().ShowMessage(T("ErrorSendingFeedTxt") + QStringLiteral(": ") + feed.FeedName()
                                   + QStringLiteral("\r\nURL ") + url
                                   + (r.Answered() ? QStringLiteral("\r\n") + CodeText(r.Status) : QString())
                                   + QStringLiteral("\r\n") + error);
        return 0;
    };
    if (!r.Answered())
        return requestError(r.ErrorMessage);
    if (r.Status == 201) {
        const QJsonDocument doc = QJsonDocument::fromJson(r.Body);
        const QJsonValue id = doc.isObject() ? doc.object().value(QStringLiteral("feed_id")) : QJsonValue();
        bool ok = false;
        int newID = 0;
        if (id.isDouble()) {
            const double d = id.toDouble();
            ok = d == static_cast<int>(d);
            newID = static_cast<int>(d);
        } else if (id.isString()) {
            newID = id.toString().trimmed().toInt(&ok);
        }
        if (!ok || newID == 0)
            return requestError(T("AnswerHoldsNoFeedIDTxt"));
        return newID;
    }
    if (r.Status == 204)
        return serverID;
    UserNotifier().ShowMessage(T("ErrorSendingFeedTxt") + u' ' + QString::number(serverID)
                               + QStringLiteral("\r\n") + TranslateText(QStringLiteral("CodeTxt")) + u' '
                               + QString::number(r.Status));
    return 0;
}

} // namespace

int UploadFeedToServer(int userID, const TFeed& feed)
{
    const int serverID = feed.VarnholdID();
    return PostFeedForm(serverID <= 0 ? UserFeedAddURL(userID) : UserFeedUpdateURL(userID, serverID), feed);
}

int UpdateUserFeedOnServerByID(int userID, const TFeed& feed, int serverID)
{
    std::unique_ptr<TFeed> copy = feed.GetFeedCopy();
    copy->SetVarnholdID(serverID);
    return PostFeedForm(UserFeedUpdateURL(userID, serverID), *copy);
}

int TFeedCollection::AddUserFeedToServer(int userID, int userFeedID)
{
    TFeedPtr feed = GetFeed(userFeedID);
    if (!feed) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("FeedTxt")) + u' '
                                   + TranslateTextLowerFirst(QStringLiteral("NotFoundTxt"))
                                   + QStringLiteral(" ID = ") + QString::number(userFeedID));
        return 0;
    }
    // Sent as a new feed; the held feed keeps its ID until the caller re-keys it.
    std::unique_ptr<TFeed> copy = feed->GetFeedCopy();
    copy->SetVarnholdID(0);
    try {
        return UploadFeedToServer(userID, *copy);
    } catch (const std::exception&) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("CouldNotSaveTxt")) + u' '
                                   + TranslateNoun(QStringLiteral("FeedTxt")) + QStringLiteral(": \r\n")
                                   + feed->FeedName()
                                   + QStringLiteral("\r\n\r\n") + T("TimeoutLynvaleWillRetryTxt"));
        return 0;
    }
}

int TFeedCollection::UpdateUserFeedOnServer(int userID, int userFeedID)
{
    TFeedPtr feed = GetFeed(userFeedID);
    if (!feed || userFeedID == 0) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("FeedTxt")) + u' '
                                   + TranslateTextLowerFirst(QStringLiteral("NotFoundTxt"))
                                   + QStringLiteral(" ID = ") + QString::number(userFeedID));
        return 0;
    }
    return UpdateUserFeedOnServerByID(userID, *feed, userFeedID);
}

bool TFeedCollection::RemoveUserfeedFromServer(int userID, int userFeedID)
{
    TFeedPropertiesPtr props = GetFeedProperties(userFeedID);
    const QString head = TranslateText(QStringLiteral("ErrorTxt")) + u' '
                         + TranslateTextLowerFirst(QStringLiteral("DeleteFromServerTxt"))
                         + QStringLiteral(": ") + (props ? props->FeedName : QString::number(userFeedID));
    const QString url = DeleteFeedURL(userID, userFeedID);
    TServerCall call;
    call.Method = "DELETE";
    call.Url = url;
    call.Online = TServerOnlineRule::AskOnly;
    call.Accepted = {204};
    const TServerOutcome r = ServerCall(call);
    if (r.Failure == TServerFailure::Offline)
        return false;
    if (!r.Answered()) {
        UserNotifier().ShowMessage(head + QStringLiteral("\r\nURL ") + url + QStringLiteral("\r\n")
                                   + r.ErrorMessage);
        return false;
    }
    if (r.Status == 204)
        return true;
    UserNotifier().ShowMessage(head + QStringLiteral("\r\n") + CodeText(r.Status));
    return false;
}

// ---- feed orders ----

bool ReadFeedOrderList(const QByteArray& body, QList<TFeedOrderEntry>& entries, QString& error)
{
    entries.clear();
    QDomDocument doc;
    QString parseError;
    int line = 0;
    if (!doc.setContent(body, &parseError, &line)) {
        error = parseError + QStringLiteral(" (") + T("LineTxt") + QStringLiteral(" %1)").arg(line);
        return false;
    }
    const QDomElement root = doc.documentElement();
    if (root.isNull()) {
        error = T("NoFeedDocumentReceivedTxt");
        return false;
    }
    for (QDomElement e = root.firstChildElement(QStringLiteral("feed")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("feed"))) {
        TFeedOrderEntry entry;
        entry.Name = e.firstChildElement(QStringLiteral("name")).text();
        bool ok = false;
        entry.ID = e.firstChildElement(QStringLiteral("varnhold_id")).text().trimmed().toInt(&ok);
        if (!ok)
            continue;
        entry.TimeText = e.firstChildElement(QStringLiteral("time")).text();
        try {
            entry.Time = DecodeDateTimeText(entry.TimeText.trimmed());
        } catch (const ELynvaleException&) {
            entry.Time = QDateTime();
        }
        entry.Code = e.firstChildElement(QStringLiteral("status")).attribute(QStringLiteral("code")).toInt();
        entries.append(entry);
    }
    return true;
}

bool TFeedCollection::MakeFeedOrdersFromVarnhold(int userID)
{
    FeedOrderList.clear();
    const QString url = UserFeedIdListURL(userID, QStringLiteral("3.50"));
    const TServerOutcome outcome = FeedCall(url);
    if (outcome.Failure == TServerFailure::Offline)
        return false;
    FResponse = outcome;
    if (!FResponse.Answered()) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("NoInternetAvailableTxt"))
                                   + QStringLiteral("\r\n\r\n") + TranslateText(QStringLiteral("ErrorMessageTxt"))
                                   + QStringLiteral(": ") + T("NoFeedOrderForUserTxt") + u' ' + QString::number(userID)
                                   + QStringLiteral("\r\n") + FResponse.ErrorMessage);
        return false;
    }
    if (FResponse.Status != 200) {
        UserNotifier().ShowMessage(T("NoFeedOrderForUserTxt") + u' ' + QString::number(userID)
                                   + QStringLiteral("\r\n") + CodeText(FResponse.Status));
        return false;
    }
    QList<TFeedOrderEntry> entries;
    QString error;
    if (!ReadFeedOrderList(FResponse.Body, entries, error)) {
        UserNotifier().ShowMessage(T("NoFeedDocumentReceivedTxt") + QStringLiteral("\r\n") + error);
        return false;
    }
    for (const TFeedOrderEntry& entry : entries) {
        auto held = FFeedDict.find(entry.ID);
        if (held != FFeedDict.end()) {
            if (entry.Code == 404)
                RemoveFeed(entry.ID);
            else if (entry.Time.isValid() && entry.Time > held->second->LastUpDated())
                FeedOrderList.append(QString::number(entry.ID) + u'=' + entry.TimeText);
        } else if (entry.Code != 404) {
            FeedOrderList.append(QString::number(entry.ID) + u'=' + entry.TimeText);
        }
    }
    return true;
}

void TFeedCollection::GetAndStoreVarnholdFeedsForUser(int userID)
{
    if (!FeedOrderPending())
        return;
    IProgressReporter& progress = ProgressReporter();
    const int n = static_cast<int>(FeedOrderList.size());
    progress.SetMax(n);
    progress.ReportTask(TranslateText(QStringLiteral("RetrievingFeedsFromServerTxt")));
    const QStringList orders = FeedOrderList;
    // One message for a failure that repeats over the orders; no calls after a lost server.
    TServerCallSeries series;
    for (int i = 0; i < n; ++i) {
        const QString& order = orders[i];
        const qsizetype eq = order.indexOf(u'=');
        const QString idText = eq < 0 ? order : order.left(eq);
        const QString timeText = eq < 0 ? QString() : order.mid(eq + 1);
        progress.ReportTaskProgress(TranslateText(QStringLiteral("DownloadingTxt")) + u' '
                                    + QString::number(i + 1) + u'/' + QString::number(n)
                                    + QStringLiteral(", ID = ") + idText);
        progress.ReportProgress(i + 1);
        bool ok = false;
        const int id = idText.trimmed().toInt(&ok);
        if (!ok)
            continue;
        // Downloaded into a scratch collection, so a failure leaves this one as it was.
        TFeedCollection scratch;
        TFeedPtr feed = scratch.DownloadOneVarnholdFeed(userID, id);
        FResponse = scratch.FResponse;
        if (!feed)
            continue;
        try {
            const QDateTime when = DecodeDateTimeText(timeText.trimmed());
            if (when.isValid())
                feed->SetLastUpDated(when);
        } catch (const ELynvaleException&) {
        }
        feed->SetVarnholdID(id);
        RemoveFeed(id);
        AddFeed(id, feed);
    }
}

bool TFeedCollection::DownloadAuthorizedVarnholdFeeds(int userID)
{
    IProgressReporter& progress = ProgressReporter();
    progress.ReportTask(TranslateText(QStringLiteral("MakingFeedOrdersFromServerTxt")));
    MakeFeedOrdersFromVarnhold(userID);
    if (FeedOrderPending()) {
        GetAndStoreVarnholdFeedsForUser(userID);
        ClearFeedorders();
        return true;
    }
    const QString none = TranslateText(QStringLiteral("NoFeedUpdatesPendingTxt"));
    progress.ReportLogg(none);
    if (GGlobalFeedCollection())
        GGlobalFeedCollection()->ReportList.append(none);
    return false;
}

void TFeedCollection::DownloadGenericFeedsFromServer(int nationalGenericBrandID)
{
    if (!GFeedCollection())
        return;
    QList<int> ids;
    GFeedCollection()->GetFeedIDsWithBrandID(nationalGenericBrandID, ids);
    for (int id : ids) {
        if (!HasFeed(id))
            GetFeed(id);
    }
}
