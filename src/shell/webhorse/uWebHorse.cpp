#include "uWebHorse.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/uJsonRoutines.h"
#include "foundation/settings/uLogs.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerCall.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

// A member as text: a string unchanged, a number as its decimal text; else empty.
QString JsonText(const QJsonObject& Object, const char* Key)
{
    const QJsonValue v = Object.value(QLatin1String(Key));
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

bool WholeNumber(const QString& Text, int& Value)
{
    bool ok = false;
    const int n = Text.trimmed().toInt(&ok);
    if (ok)
        Value = n;
    return ok;
}

int JsonCount(const QJsonObject& Object, const char* Key)
{
    int n = 0;
    return JsonValueToInt(Object.value(QLatin1String(Key)), n) ? n : 0;
}

QDate DateOrNull(const QString& Text)
{
    if (Text.trimmed().isEmpty())
        return QDate();
    try {
        return ParseDateText(Text.trimmed());
    } catch (const std::exception&) {
        return QDate();
    }
}

bool SameIgnoringAsciiCase(const QString& A, const QString& B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i) {
        QChar a = A[i], b = B[i];
        if (a.unicode() >= 'A' && a.unicode() <= 'Z')
            a = QChar(a.unicode() + 32);
        if (b.unicode() >= 'A' && b.unicode() <= 'Z')
            b = QChar(b.unicode() + 32);
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

bool TWebHorseInfo::GetDataFromJSon(const QJsonValue& ArrayElement)
{
    HandledDateString.clear();
    bool result = ArrayElement.isObject();
    if (result) {
        const QJsonObject o = ArrayElement.toObject();
        ID = JsonText(o, "horse_id");
        Horsename = JsonText(o, "horse_name");
        OwnerName = JsonText(o, "owner_name");
        Category = JsonText(o, "category");
        Country = JsonText(o, "country");
        DateString = JsonText(o, "date");
        Consultant = JsonText(o, "consultant");
        Region = JsonText(o, "region");
        if (o.contains(QLatin1String("feedfiles")))
            result = WholeNumber(JsonText(o, "feedfiles"), FeedFileCount);
        if (result && o.contains(QLatin1String("horseimages")))
            result = WholeNumber(JsonText(o, "horseimages"), HorseImageCount);
        if (result && o.contains(QLatin1String("handled_date")))
            HandledDateString = JsonText(o, "handled_date");
    }
    CreateDate = DateOrNull(DateString);
    HandledDate = HandledDateString.isEmpty() ? QDate() : DateOrNull(HandledDateString);
    const qsizetype colon = Region.indexOf(u':');
    Region = (colon < 0 ? Region : Region.mid(colon + 1)).trimmed();
    return result;
}

int TWebHorseInfoCollection::AddWebHorseInfo(std::unique_ptr<TWebHorseInfo> WebHorseInfo)
{
    if (!WebHorseInfo)
        return -1;
    if (Count() >= KMaxRecords) {
        FOverflowed = true;
        return -1;
    }
    int key = int(QRandomGenerator::global()->bounded(KMaxRecords));
    // Redrawn while taken; a crowded dictionary falls back to the next free key.
    for (int tries = 0; FDict.count(key) && tries < 64; ++tries)
        key = int(QRandomGenerator::global()->bounded(KMaxRecords));
    while (FDict.count(key))
        key = (key + 1) % KMaxRecords;
    FDict[key] = std::move(WebHorseInfo);
    return key;
}

TWebHorseInfo* TWebHorseInfoCollection::GetWebHorseInfo(int Key) const
{
    const auto it = FDict.find(Key);
    return it == FDict.end() ? nullptr : it->second.get();
}

void TWebHorseInfoCollection::RemoveWebHorseInfo(int Key) { FDict.erase(Key); }

QString TWebHorseInfoCollection::GetWebHorseName(const QString& WebhorseVarnholdID) const
{
    QString name;
    for (const auto& [key, info] : FDict)
        if (SameIgnoringAsciiCase(info->ID, WebhorseVarnholdID))
            name = info->Horsename;
    return name;
}

void TWebHorseInfoCollection::GetWebHorseInfoCollectionIDList(QStringList& sl) const
{
    for (const auto& [key, info] : FDict)
        sl << QString::number(key);
}

void TWebHorseInfoCollection::GetWebHorseInfoCollectionIDList(QStringList& sl, TTimeScope TimeScope,
                                                              bool ShowOnlyUnhandled) const
{
    const QDate newest = DateOfNewestValidSubmission(ShowOnlyUnhandled);
    if (newest.isValid()) {
        QDateTime last, first;
        TimeScopeToDateRange(TimeScope, last, first);
        QDate lastDay = last.date();
        QDate firstDay = first.date();
        if (TimeScope == tsLast100 || TimeScope == tsLast300) {
            lastDay = newest;
            firstDay = DateOfValidHorseSubmissionNo(TimeScope == tsLast100 ? 100 : 300, ShowOnlyUnhandled);
        }
        for (const auto& [key, info] : FDict) {
            if (!info->CreateDate.isValid() || info->CreateDate < firstDay || info->CreateDate > lastDay)
                continue;
            if (ShowOnlyUnhandled && !info->IsUnhandled())
                continue;
            sl << QString::number(key);
        }
    }
    if (sl.isEmpty())
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("SearchTxt")) + QStringLiteral(": 0 ")
                                   + TranslateText(QStringLiteral("HorsesTxt")));
}

void TWebHorseInfoCollection::GetSortedArrivalDateList(QList<QDate>* List, bool ShowOnlyUnhandled) const
{
    if (!List)
        return;
    for (const auto& [key, info] : FDict)
        if (!ShowOnlyUnhandled || info->IsUnhandled())
            List->append(info->CreateDate);
    std::sort(List->begin(), List->end(), [](const QDate& a, const QDate& b) { return a > b; });
}

QDate TWebHorseInfoCollection::DateOfNewestValidSubmission(bool ShowOnlyUnhandled) const
{
    QList<QDate> dates;
    GetSortedArrivalDateList(&dates, ShowOnlyUnhandled);
    return dates.isEmpty() ? QDate() : dates.first();
}

QDate TWebHorseInfoCollection::DateOfValidHorseSubmissionNo(int HorseNumber, bool ShowOnlyUnhandled) const
{
    QList<QDate> dates;
    GetSortedArrivalDateList(&dates, ShowOnlyUnhandled);
    // The oldest valid date when there are no more than HorseNumber.
    while (!dates.isEmpty() && !dates.last().isValid())
        dates.removeLast();
    if (dates.isEmpty())
        return QDate();
    if (HorseNumber >= 1 && HorseNumber < dates.size())
        return dates.at(HorseNumber - 1);
    return dates.last();
}

bool TWebHorseInfoCollection::ReadOverview(const QByteArray& Json, QString* Error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(Json, &parseError);
    // What is wrong goes to the program log: the user reads that the answer could not be read.
    QString why;
    if (doc.isNull())
        why = QStringLiteral("Invalid JSON response at %1").arg(parseError.offset);
    else if (!doc.isObject())
        why = QStringLiteral("The answer is no JSON object");
    else if (!doc.object().value(QLatin1String("horses")).isArray())
        why = QStringLiteral("The answer holds no array \"horses\"");
    if (!why.isEmpty()) {
        if (Error)
            *Error = why;
        return false;
    }
    for (const QJsonValue& element : doc.object().value(QLatin1String("horses")).toArray()) {
        auto info = std::make_unique<TWebHorseInfo>();
        if (info->GetDataFromJSon(element))
            AddWebHorseInfo(std::move(info));
    }
    return true;
}

bool TWebHorseInfoCollection::GetAndPrepareHorseData(int LynvaleUserID, bool ListShown)
{
    THttpTimeouts timeouts;
    timeouts.ConnectMs = KWebHorseListConnectMs;
    timeouts.SendMs = KWebHorseListConnectMs;
    timeouts.ResponseMs = KWebHorseListResponseMs;
    TServerCall call;
    call.Url = WebHorseListURL(LynvaleUserID);
    call.Timeouts = timeouts;
    call.Online = TServerOnlineRule::Ignore;
    call.ReadsAnswer = [this](const QByteArray& Body) {
        QString why;
        if (ReadOverview(Body, &why))
            return true;
        throw std::runtime_error(why.toStdString());
    };
    const TServerOutcome result = ServerCall(call);
    if (result.Answered() && !result.Body.isEmpty())
        SaveFileAtomically(TPreferences::TempFolder() + QStringLiteral("JSONWebHorseOverview.txt"), result.Body);
    if (!result.Ok()) {
        // One message: what did not happen, why, and what stays.
        UserNotifier().ShowMessage(ServerActionFailedText(T("WebHorseOverviewNotFetchedTxt"), result,
                                                          ListShown ? T("WebHorseListShownKeptTxt") : QString()));
        return false;
    }
    FJsonHorses = QString::fromUtf8(result.Body);
    if (FOverflowed) {
        ProgramLog(QStringLiteral("GetAndPrepareHorseData: more than %1 web horses, the rest is left out. UserID=%2")
                       .arg(KMaxRecords)
                       .arg(LynvaleUserID));
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("WebHorseListFullTxt")));
    }
    return true;
}

int TWebHorseInfoCollection::UnhandledCount() const
{
    return static_cast<int>(std::count_if(FDict.begin(), FDict.end(), [](const auto& entry) {
        return entry.second->IsUnhandled();
    }));
}

bool ReadWebHorseCountReply(const QByteArray& Body, int& Total, int& New, QString* Error)
{
    Total = 0;
    New = 0;
    const QJsonDocument doc = QJsonDocument::fromJson(Body);
    if (doc.isNull() || !doc.isObject()) {
        if (Error)
            *Error = QStringLiteral("Invalid JSON response.");
        return false;
    }
    Total = JsonCount(doc.object(), "num_horses");
    New = JsonCount(doc.object(), "num_new_horses");
    return true;
}

void GetVarnholdJSONWebHorseCount(int UserID, int& Total, int& New)
{
    Total = 0;
    New = 0;
    const QString url = WebHorseCountURL(UserID);
    TServerCall call;
    call.Url = url;
    call.Online = TServerOnlineRule::Ignore;
    call.Accepted = {};
    const TServerOutcome result = ServerCall(call);
    if (result.Status != 200) {
        if (result.Answered())
            ProgramLog(QStringLiteral("GetVarnholdJSONWebHorseCount failed. UserID=%1 StatusCode=%2 URL=%3")
                           .arg(UserID)
                           .arg(result.Status)
                           .arg(url));
        else
            ProgramLog(QStringLiteral("GetVarnholdJSONWebHorseCount exception. UserID=%1 Error=%2")
                           .arg(UserID)
                           .arg(result.ErrorMessage));
        return;
    }
    QString why;
    if (!ReadWebHorseCountReply(result.Body, Total, New, &why))
        ProgramLog(QStringLiteral("GetVarnholdJSONWebHorseCount exception. UserID=%1 Error=%2").arg(UserID).arg(why));
}
