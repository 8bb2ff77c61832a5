#include "TypedDates.h"

#include <QLocale>
#include <QStringList>

namespace {

// The parts a pattern shows, in its order: 'd', 'M', 'y' of a date, 'h', 'm', 's' of a time.
struct TTypedPattern {
    QString Parts;
    bool MonthNames = false; // "MMM": the month is written as a name
    bool TwelveHours = false; // "AP"
};

TTypedPattern TypedPatternOf(const QString& Format)
{
    TTypedPattern p;
    bool quoted = false;
    for (qsizetype i = 0; i < Format.size();) {
        const QChar c = Format.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < Format.size() && Format.at(i + run) == c)
            ++run;
        i += run;
        if (quoted)
            continue;
        const char16_t part = c.unicode();
        if (part == u'd' && run <= 2)
            p.Parts += u'd'; // "ddd" is the day's name, which nobody types
        else if (part == u'M') {
            p.Parts += u'M';
            p.MonthNames = p.MonthNames || run > 2;
        } else if (part == u'y')
            p.Parts += u'y';
        else if (part == u'h' || part == u'H')
            p.Parts += u'h';
        else if (part == u'm' || part == u's')
            p.Parts += c;
        else if (part == u'A' || part == u'a')
            p.TwelveHours = true;
    }
    return p;
}

// The runs of digits in Text; false when it holds a letter or another digit than 0-9.
bool DigitGroups(const QString& Text, QStringList& Groups)
{
    QString run;
    for (const QChar c : Text) {
        if (c >= u'0' && c <= u'9') {
            run += c;
            continue;
        }
        if (c.isLetterOrNumber())
            return false;
        if (!run.isEmpty())
            Groups << run;
        run.clear();
    }
    if (!run.isEmpty())
        Groups << run;
    return true;
}

} // namespace

QDate ReadTypedDate(const QString& Text, const QString& Format)
{
    const TTypedPattern pattern = TypedPatternOf(Format);
    if (pattern.MonthNames)
        return QLocale().toDate(Text.trimmed(), Format);
    const QString order = pattern.Parts;
    if (order.size() != 3 || !order.contains(u'd') || !order.contains(u'M') || !order.contains(u'y'))
        return QDate();
    QStringList groups;
    if (!DigitGroups(Text, groups))
        return QDate();
    if (groups.size() == 1) {
        // Without separators: two digits of the day and of the month, four of the year.
        const QString digits = groups.first();
        if (digits.size() != 8)
            return QDate();
        groups.clear();
        qsizetype at = 0;
        for (const QChar part : order) {
            const qsizetype width = part == u'y' ? 4 : 2;
            groups << digits.mid(at, width);
            at += width;
        }
    }
    if (groups.size() != 3)
        return QDate();
    int day = 0, month = 0, year = 0;
    for (qsizetype i = 0; i < 3; ++i) {
        const QString& group = groups.at(i);
        const QChar part = order.at(i);
        if (part == u'y' ? group.size() != 4 : group.size() > 2)
            return QDate();
        const int value = group.toInt();
        (part == u'd' ? day : part == u'M' ? month : year) = value;
    }
    return QDate(year, month, day);
}

QTime ReadTypedTime(const QString& Text, const QString& Format)
{
    const TTypedPattern pattern = TypedPatternOf(Format);
    if (!pattern.Parts.contains(u'h') || !pattern.Parts.contains(u'm'))
        return QTime();
    const bool seconds = pattern.Parts.contains(u's');
    QString text = Text.trimmed().toLower();
    // Morning or afternoon, written after the time where the pattern has them.
    int half = 0;
    if (pattern.TwelveHours) {
        const QLocale locale;
        const QString marks[][2] = {{locale.pmText().toLower(), QStringLiteral("pm")},
                                    {locale.amText().toLower(), QStringLiteral("am")}};
        for (int h = 0; h < 2 && half == 0; ++h)
            for (const QString& mark : marks[h])
                if (!mark.isEmpty() && text.endsWith(mark)) {
                    text.chop(mark.size());
                    half = h == 0 ? 2 : 1;
                    break;
                }
    }
    QStringList groups;
    if (!DigitGroups(text, groups) || groups.isEmpty())
        return QTime();
    if (groups.size() == 1) {
        // Without separators: the last two digits are the minutes (and the seconds before them).
        const QString digits = groups.first();
        const qsizetype tail = seconds && digits.size() > 4 ? 4 : 2;
        if (digits.size() < tail + 1 || digits.size() > tail + 2)
            return QTime();
        groups = {digits.left(digits.size() - tail)};
        for (qsizetype at = digits.size() - tail; at < digits.size(); at += 2)
            groups << digits.mid(at, 2);
    }
    if (groups.size() < 2 || groups.size() > (seconds ? 3 : 2) || groups.first().size() > 2)
        return QTime();
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups.at(i).size() != 2)
            return QTime();
    int hour = groups.at(0).toInt();
    if (half != 0) {
        if (hour < 1 || hour > 12)
            return QTime();
        hour = hour % 12 + (half == 2 ? 12 : 0);
    }
    return QTime(hour, groups.at(1).toInt(), groups.size() > 2 ? groups.at(2).toInt() : 0);
}
