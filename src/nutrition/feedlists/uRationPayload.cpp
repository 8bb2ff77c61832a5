#include "uRationPayload.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/feedlists/uFeedList.h"

QString JsonAsciiQuote(const QString& Text)
{
    QString result;
    result.reserve(Text.size() + 2);
    result += QLatin1Char('"');
    for (const QChar c : Text) {
        const ushort code = c.unicode();
        if (c == QLatin1Char('"'))
            result += QStringLiteral("\\\"");
        else if (c == QLatin1Char('\\'))
            result += QStringLiteral("\\\\");
        else if (code < 32 || code > 127)
            result += QStringLiteral("\\u") +
                      QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
        else
            result += c;
    }
    result += QLatin1Char('"');
    return result;
}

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
                         JsonAsciiQuote(CommaToPoint(entry.Meals.at(i))) + QLatin1Char('}');
        objects << QStringLiteral("{\"feed_id\":") + QString::number(entry.FeedID) +
                       QStringLiteral(",\"amount\":") + JsonAsciiQuote(CommaToPoint(entry.Amount)) +
                       QStringLiteral(",\"meals\":[") + meals.join(QLatin1Char(',')) +
                       QStringLiteral("]}");
    }
    return QLatin1Char('[') + objects.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString RationPayloadText(const QString& Name, const QDateTime& LastUpdated,
                          const QDateTime& Now, const QString& AmountsJson)
{
    QString result = QStringLiteral("{\"name\":") + JsonAsciiQuote(Name);
    if (Now > LastUpdated)
        result += QStringLiteral(",\"date\":") + JsonAsciiQuote(DateToYMD(LastUpdated));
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
