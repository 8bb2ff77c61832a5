#include "uRationPayload.h"

#include "foundation/text/ComRut.h"
#include "foundation/text/uJsonRoutines.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/feedlists/uFeedList.h"

QString RationAmountsJsonText(const QList<TRationPayloadEntry>& Entries)
{
    QStringList objects;
    for (const TRationPayloadEntry& entry : Entries) {
        if (entry.FeedID < 0)
            continue;
        QStringList meals;
        for (int i = 0; i < entry.Meals.size(); ++i)
            meals << QStringLiteral("{\"index\":") + QString::number(i + 1) +
                         QStringLiteral(",\"meal_amount\":") +
                         JsonQuote(CommaToPoint(entry.Meals.at(i)), TJsonEscaping::Ascii) + QLatin1Char('}');
        objects << QStringLiteral("{\"feed_id\":") + QString::number(entry.FeedID) +
                       QStringLiteral(",\"amount\":") + JsonQuote(CommaToPoint(entry.Amount), TJsonEscaping::Ascii) +
                       QStringLiteral(",\"meals\":[") + meals.join(QLatin1Char(',')) +
                       QStringLiteral("]}");
    }
    return QLatin1Char('[') + objects.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString RationPayloadText(const QString& Name, const QDateTime& LastUpdated,
                          const QDateTime& Now, const QString& AmountsJson)
{
    QString result = QStringLiteral("{\"name\":") + JsonQuote(Name, TJsonEscaping::Ascii);
    if (Now > LastUpdated)
        result += QStringLiteral(",\"date\":") + JsonQuote(DateToYMD(LastUpdated), TJsonEscaping::Ascii);
    result += QStringLiteral(",\"amounts\":") + AmountsJson + QLatin1Char('}');
    return result;
}

QString CreateRationPayload(const TFeedList& FeedList)
{
    QList<TRationPayloadEntry> entries;
    for (const int id : FeedList.FeedIDs()) {
        const TFeedInfo* info = FeedList.GetInfo(id);
        entries.append({id, info->KiloText(), info->Meals});
    }
    return RationPayloadText(FeedList.FeedListName, FeedList.LastUpdated(), ClockNow(),
                             RationAmountsJsonText(entries));
}
