#include "FormatSettings.h"
#include "foundation/core/ProgramState.h"

#include <QRegularExpression>

TFormatSettings TFormatSettings::FromLocale(const QLocale& locale)
{
    TFormatSettings s;
    const QString dp = locale.decimalPoint();
    if (!dp.isEmpty())
        s.DecimalSeparator = dp.at(0);
    const QString gs = locale.groupSeparator();
    if (!gs.isEmpty())
        s.ThousandSeparator = gs.at(0);
    s.ShortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    s.LongDateFormat = locale.dateFormat(QLocale::LongFormat);
    // Qt's long time format carries the time zone ("t"); local times are written without.
    QString time = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt{1,4}\\b"));
    time.remove(zone);
    s.LongTimeFormat = time.trimmed();
    s.DateLocale = locale;
    return s;
}

TFormatSettings& GFormatSettings()
{
    static TFormatSettings settings = TFormatSettings::FromLocale(QLocale::system());
    static const bool resetRegistered = RegisterProgramStateReset([] { ResetFormatSettings(); });
    (void)resetRegistered;
    return settings;
}

void ResetFormatSettings() { GFormatSettings() = TFormatSettings::FromLocale(QLocale::system()); }

void SetShownDateLanguage(const QLocale& language)
{
    TFormatSettings& settings = GFormatSettings();
    // Years in full: a short form of two digits ("dd.MM.yy") is widened.
    QString shortForm = language.dateFormat(QLocale::ShortFormat);
    if (!shortForm.contains(QStringLiteral("yyyy")))
        shortForm.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    settings.ShortDateFormat = shortForm;
    settings.LongDateFormat = language.dateFormat(QLocale::LongFormat);
    settings.DateLocale = language;
}

QString ShownDateText(const QDate& date)
{
    return GFormatSettings().DateLocale.toString(date, GFormatSettings().ShortDateFormat);
}

QString LongDateText(const QDate& date)
{
    return GFormatSettings().DateLocale.toString(date, GFormatSettings().LongDateFormat);
}
