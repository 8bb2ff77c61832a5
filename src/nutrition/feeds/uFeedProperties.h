#pragma once
// Two small companions of TFeed: the light index entry of a feed that a feed collection
// keeps for every known feed ID (TFeedProperties), and a feed's change history as the
// server reports it (TFeedEvent, TFeedLogg).
//
// The server's history of a feed (GET "feed/event_log/<token>/") is a JSON object
// whose array "events" holds one object per change with the members "event_type"
// ("New feed", "Update content", "Update translations", anything else), "name" (who),
// "date" ("yyyy-mm-dd"; a time after it is ignored) and "description".

#include "nutrition/common/FeedConst.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TFeed;

class TFeedProperties {
public:
    TFeedProperties(int AID, int ABrandID, const QString& AName, TFeedType AFeedType, TFeedSource AFeedSource,
                    const QDateTime& AUpdated);
    // From a feed: its name, brand ID, type, source, and LastUpDated as Updated.
    TFeedProperties(int AID, const TFeed& AFeed);
    // A copy under another ID.
    TFeedProperties(int AID, const TFeedProperties& AFeedProperties);

    // The feed's image index (TFeed::FeedIcon) from type, source and the catalogue's
    // brand name (a brand the catalogue lacks is "MYFEED", not generic).
    int FeedIcon() const;
    // "ID = 12, Oats, BrandID = 3, Grain Guaranty, Updated = 05/03/2024".
    QString DataAsText() const;
    // "[12] Oats".
    QString FeedID_FeedName() const;

    int ID = 0;
    int BrandID = 0;
    QString FeedName;
    TFeedType FeedType = pasture;
    TFeedSource FeedSource = guaranty;
    QDateTime Updated;
};

class TFeedEvent {
public:
    // An event from one object of the "events" array. Member values are read as JSON
    // texts (escapes decoded; null gives "null"). A "date" that is not of the form
    // "yyyy-mm-dd" (or a day that does not exist) raises EConvertError.
    explicit TFeedEvent(const QJsonObject& jo);
    TFeedEvent(TFeedEventType AEventType, const QDate& AEventDate, const QString& AUserName,
               const QString& AEventDescription);

    TFeedEventType EventType() const { return FEventType; }
    QDate EventDate() const { return FEventDate; }
    QString UserName() const { return FUserName; }
    QString EventDescription() const { return FEventDescription; }

    // The translated text of the event's kind.
    QString EventText() const;
    // Appends the date in the user's short date format, ". ", " ", the user name, ". "
    // and EventText; then the description as a second line unless it is empty or "null".
    void Eventreport(QStringList& sl) const;

private:
    TFeedEventType FEventType = feOtherEvent;
    QDate FEventDate;
    QString FUserName;
    QString FEventDescription;
};

// The event kind of an "event_type" text.
TFeedEventType FeedEventTypeFromText(const QString& Text);

class TFeedLogg {
public:
    TFeedLogg() = default;
    TFeedLogg(const TFeedLogg&) = delete;
    TFeedLogg& operator=(const TFeedLogg&) = delete;

    // Appends Event; the log owns it.
    void AddEvent(std::unique_ptr<TFeedEvent> Event);
    // Raises ELynvaleException outside 0 .. GetCount() - 1.
    TFeedEvent* GetEventByIndex(int Index) const;
    int GetCount() const { return static_cast<int>(FEventList.size()); }
    void Clear() { FEventList.clear(); }
    // By the day of the event, oldest first.
    void SortOndate();
    // SortOndate, then the Eventreport lines of every event, newest first.
    void Report(QStringList& sl);

    // Adds the events of the server's history text. Every element of "events" that is
    // an object and can be read becomes an event; null elements are skipped silently;
    // any other element, and an event that cannot be read (a bad date), is skipped and
    // described in the result (one translated line each). A text that is not a JSON
    // object holding the array "events" raises ELynvaleException and adds nothing.
    QStringList ParseFeedEventLog(const QByteArray& Json);

private:
    std::vector<std::unique_ptr<TFeedEvent>> FEventList;
};

// Fetches the history of the feed FeedID from the server for the user UserID and adds
// its events to Log (ParseFeedEventLog). False, with ErrorText set, when the request
// failed, the server answered another status than 200 or the answer could not be read;
// events that were skipped are described in ErrorText as well (the result stays true).
// Ignores and keeps the online state.
bool DownloadFeedEventLog(int UserID, int FeedID, TFeedLogg& Log, QString& ErrorText);
