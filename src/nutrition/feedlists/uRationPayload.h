#pragma once
// The JSON body that tells the server what a horse's ration holds: its name, the date
// of its last change and, per feed the server knows, the daily amount and its split
// over the meals. Written by hand in compact form with the members in a fixed order
// (QJsonObject would sort them); every character below 32 and above 127 is written as
// a \u escape, so the text is pure ASCII.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TFeedList;

// One entry of the "amounts" array.
struct TRationPayloadEntry {
    int FeedID = 0;
    // The daily amount as the entry writes it (KiloText); the first "," becomes ".".
    QString Amount;
    // The meal texts in meal order, as stored; the first "," of each becomes ".".
    QStringList Meals;
};

// The "amounts" array of Entries in their order. Entries with a negative feed ID
// (the user's own feeds, unknown to the server) are left out; feed ID 0 is sent.
QString RationAmountsJsonText(const QList<TRationPayloadEntry>& Entries);

// The whole object: "name", "date" (LastUpdated's date as yyyy-mm-dd, present only
// when Now is later than LastUpdated) and "amounts" (AmountsJson taken as it stands).
QString RationPayloadText(const QString& Name, const QDateTime& LastUpdated,
                          const QDateTime& Now, const QString& AmountsJson);

// The ration payload of FeedList: its name, its LastUpdated (against ClockNow()) and
// one entry per entry of the list in the list's order, with KiloText and the meal texts.
QString CreateRationPayload(const TFeedList& FeedList);
