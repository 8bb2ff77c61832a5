/*
 * Builds the index entries of feeds and a feed's change history as read from the server.
 * DownloadFeedEventLog fetches the history, checks the outcome and hands the body to
 * TFeedLogg::ParseFeedEventLog, which checks the document's shape and turns each object in
 * "events" into a TFeedEvent through JsonMemberText and ParseEventDate. The log owns its events;
 * Report sorts them by day and writes them newest first through Eventreport and EventText, whose
 * wording comes from the translation tables.
 */
#include "uFeedProperties.h"
#include "foundation/server/uServerCall.h"
#include "foundation/text/LineEnds.h"

#include "foundation/text/ComRut.h"
#include "nutrition/feeds/Feed.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/server/LynvaleHttp.h"
#include "nutrition/feeds/uBrands.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A member's value as text: strings as they decode, null as "null", a missing member
// as empty, numbers and booleans in JSON notation, objects and arrays as compact JSON.
QString JsonMemberText(const QJsonObject& jo, const QString& member)
{
    const QJsonValue value = jo.value(member);
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Undefined:
        return QString();
    case QJsonValue::Bool:
        return BoolToText(value.toBool());
    case QJsonValue::Double: {
        const double d = value.toDouble();
        const qint64 whole = value.toInteger();
        // A whole number prints without a decimal point (3.0 gives "3"); otherwise 17 significant
        // digits keep the full double, so 2.5 gives "2.5".
        return static_cast<double>(whole) == d ? QString::number(whole) : QString::number(d, 'g', 17);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return QString();
}

// "yyyy-mm-dd", optionally followed by a time after "T" or a blank (ignored).
QDate ParseEventDate(const QString& text)
{
    // Exactly four, two and two digits are required, and any tail must start with "T" or a blank;
    // the text is trimmed first.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ].*)?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (match.hasMatch()) {
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        // The pattern admits numbers such as month 13 or day 31 of a 30-day month; QDate rejects
        // those, and every failure ends in the throw below.
        if (date.isValid())
            return date;
    }
    throw EConvertError(QStringLiteral("'%1' is not a valid date of the form yyyy-mm-dd").arg(text));
}

QString InvalidEventText(const QString& reason)
{
    // The translated phrases form a heading, and the reason follows on its own line after CR LF.
    return TranslateText(QStringLiteral("ErrorTxt")) + u' ' + TranslateText(QStringLiteral("InvalidTxt")) + u' '
           + TranslateTextLowerFirst(QStringLiteral("InformationTxt")) + u' ' + TranslateText(QStringLiteral("InFeedHistoryTxt"))
           + KCRLF + reason;
}

} // namespace

// ---------------------------------------------------------------------------
// TFeedProperties

TFeedProperties::TFeedProperties(int AID, int ABrandID, const QString& AName, TFeedType AFeedType,
                                 TFeedSource AFeedSource, const QDateTime& AUpdated)
    : ID(AID), BrandID(ABrandID), FeedName(AName), FeedType(AFeedType), FeedSource(AFeedSource), Updated(AUpdated)
{
}

TFeedProperties::TFeedProperties(int AID, const TFeed& AFeed)
    : TFeedProperties(AID, AFeed.BrandID(), AFeed.FeedName(), AFeed.FeedType(), AFeed.FeedSource(),
                      AFeed.LastUpDated())
{
}

TFeedProperties::TFeedProperties(int AID, const TFeedProperties& AFeedProperties)
    : TFeedProperties(AID, AFeedProperties.BrandID, AFeedProperties.FeedName, AFeedProperties.FeedType,
                      AFeedProperties.FeedSource, AFeedProperties.Updated)
{
}

int TFeedProperties::FeedIcon() const
{
    // The brand name is looked up in the global brand catalogue at each call, so the icon follows
    // later changes to that catalogue.
    return FeedIconIndex(FeedType, FeedSource, GBrands().GetBrandName(BrandID));
}

QString TFeedProperties::DataAsText() const
{
    return QStringLiteral("ID = ") + QString::number(ID) + QStringLiteral(", ") + FeedName + QStringLiteral(", ")
           + QStringLiteral("BrandID = ") + QString::number(BrandID) + QStringLiteral(", ")
           + FeedTypeGlobalName(FeedType) + u' ' + FeedSourceToStr(FeedSource) + QStringLiteral(", ")
           + QStringLiteral("Updated = ") + DateToDMYSlash(Updated);
}

QString TFeedProperties::FeedID_FeedName() const
{
    return BracketText2(QString::number(ID)) + u' ' + FeedName;
}

// ---------------------------------------------------------------------------
// TFeedEvent

TFeedEventType FeedEventTypeFromText(const QString& Text)
{
    // Matching is exact and case-sensitive; any other text, including the empty text of a missing
    // member, is feOtherEvent.
    if (Text == QStringLiteral("New feed"))
        return feNewFeed;
    if (Text == QStringLiteral("Update content"))
        return feUpdateContent;
    if (Text == QStringLiteral("Update translations"))
        return feUpdateTranslation;
    return feOtherEvent;
}

// Members are initialised in declaration order; if ParseEventDate throws, no event is built.
TFeedEvent::TFeedEvent(const QJsonObject& jo)
    : FEventType(FeedEventTypeFromText(JsonMemberText(jo, QStringLiteral("event_type")))),
      FEventDate(ParseEventDate(JsonMemberText(jo, QStringLiteral("date")))),
      FUserName(JsonMemberText(jo, QStringLiteral("name"))),
      FEventDescription(JsonMemberText(jo, QStringLiteral("description")))
{
}

TFeedEvent::TFeedEvent(TFeedEventType AEventType, const QDate& AEventDate, const QString& AUserName,
                       const QString& AEventDescription)
    : FEventType(AEventType), FEventDate(AEventDate), FUserName(AUserName), FEventDescription(AEventDescription)
{
}

QString TFeedEvent::EventText() const
{
    switch (FEventType) {
    case feNewFeed:
        return TranslateText(QStringLiteral("NewFeedTxt"));
    case feUpdateContent:
        return TranslateText(QStringLiteral("UpdateTxt")) + u' ' + TranslateTextLowerFirst(QStringLiteral("FeedTxt"));
    case feUpdateTranslation:
        return TranslateText(QStringLiteral("UpdateTxt")) + u' '
               + TranslateTextLowerFirst(QStringLiteral("InternationalizationTxt"));
    case feOtherEvent:
        break;
    }
    // feOtherEvent, and any value the switch does not name, gives the translated update word
    // followed by '-'.
    return TranslateText(QStringLiteral("UpdateTxt")) + u'-';
}

void TFeedEvent::Eventreport(QStringList& sl) const
{
    // The literal ". " and the added blank leave two spaces between the date's period and the user
    // name.
    sl << FEventDate.toString(GFormatSettings().ShortDateFormat) + QStringLiteral(". ") + u' ' + FUserName
              + QStringLiteral(". ") + EventText();
    // The "null" test matches JsonMemberText, which turns a JSON null description into that text.
    if (!FEventDescription.isEmpty() && FEventDescription != QStringLiteral("null"))
        sl << FEventDescription;
}

// ---------------------------------------------------------------------------
// TFeedLogg

void TFeedLogg::AddEvent(std::unique_ptr<TFeedEvent> Event)
{
    // A null pointer is dropped, so every stored event can be dereferenced by the sort and report
    // code.
    if (Event)
        FEventList.push_back(std::move(Event));
}

TFeedEvent* TFeedLogg::GetEventByIndex(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        throw ELynvaleException(QStringLiteral("List index out of bounds (%1)").arg(Index));
    // The pointer stays owned by the log and is valid until Clear or the log's destruction;
    // sorting moves the owners, not the events.
    return FEventList[static_cast<size_t>(Index)].get();
}

void TFeedLogg::SortOndate()
{
    // stable_sort keeps events of the same day in the order they were added.
    std::stable_sort(FEventList.begin(), FEventList.end(),
                     [](const std::unique_ptr<TFeedEvent>& a, const std::unique_ptr<TFeedEvent>& b) {
                         return a->EventDate() < b->EventDate();
                     });
}

void TFeedLogg::Report(QStringList& sl)
{
    SortOndate();
    // Iterating backwards gives newest first, which also lists events of the same day in reverse
    // order of addition.
    for (auto it = FEventList.rbegin(); it != FEventList.rend(); ++it)
        (*it)->Eventreport(sl);
}

QStringList TFeedLogg::ParseFeedEventLog(const QByteArray& Json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(Json, &parseError);
    // Both checks on the document come before any event is added, so a malformed text leaves the
    // log unchanged.
    if (parseError.error != QJsonParseError::NoError)
        throw ELynvaleException(QStringLiteral("The feed history is no JSON text: %1 (at %2)")
                                    .arg(parseError.errorString())
                                    .arg(parseError.offset));
    if (!document.isObject() || !document.object().value(QStringLiteral("events")).isArray())
        throw ELynvaleException(QStringLiteral("The feed history is no JSON object with the array \"events\""));

    QStringList problems;
    const QJsonArray events = document.object().value(QStringLiteral("events")).toArray();
    for (qsizetype i = 0; i < events.size(); ++i) {
        const QJsonValue element = events.at(i);
        if (element.isNull())
            continue;
        if (!element.isObject()) {
            // Positions in the messages are 1-based: the third element is "Event 3".
            problems << InvalidEventText(QStringLiteral("Event %1 is no JSON object").arg(i + 1));
            continue;
        }
        // Events added before a failing element stay in the log; a failure only skips that
        // element.
        try {
            AddEvent(std::make_unique<TFeedEvent>(element.toObject()));
        } catch (const ELynvaleException& error) {
            // Catches ELynvaleException and its subclasses; the message carries the event's
            // position and the exception text.
            problems << InvalidEventText(QStringLiteral("Event %1: %2").arg(i + 1).arg(error.Message()));
        }
    }
    return problems;
}

bool DownloadFeedEventLog(int UserID, int FeedID, TFeedLogg& Log, QString& ErrorText)
{
    // Cleared first, so a true result with an empty ErrorText means every event was read.
    ErrorText.clear();
    TServerCall call;
    call.Url = FeedEventLogURL(UserID, FeedID);
    call.Online = TServerOnlineRule::AskOnly;
    const TServerOutcome result = ServerCall(call);
    // Offline is reported with the server layer's own text before the generic checks.
    if (result.Failure == TServerFailure::Offline) {
        ErrorText = ServerFailureText(result);
        return false;
    }
    if (!result.Answered()) {
        ErrorText = TranslateText(QStringLiteral("ErrorFromServerTxt")) + KCRLF + result.ErrorMessage;
        return false;
    }
    // Any status other than 200, including other success codes, counts as failure.
    if (result.Status != 200) {
        ErrorText = TranslateText(QStringLiteral("ErrorFromServerTxt")) + KCRLF + TranslateText(QStringLiteral("CodeTxt"))
                    + QStringLiteral(" = ") + QString::number(result.Status);
        return false;
    }
    try {
        ErrorText = Log.ParseFeedEventLog(result.Body).join(KCRLF);
    } catch (const ELynvaleException& error) {
        ErrorText = TranslateText(QStringLiteral("ErrorFromServerTxt")) + KCRLF + error.Message();
        return false;
    }
    return true;
}
