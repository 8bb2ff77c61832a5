/*
 * Writes report file names and reads them back into TReportFileNameParts, then turns those parts
 * into the text and the order the report trees use. ReportFileName joins the two-digit kind, the
 * kind text, the path-safe owner, the ddMMyyyy date, an optional two-digit day number and the
 * extension. ParseReportFileName finds the owner key and matches everything after it with one
 * regular expression. Dates are read first in the fixed form and, failing that, in older short
 * forms that depend on the locale.
 */
#include "uReportFileNames.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QList>
#include <QLocale>
#include <QRegularExpression>

namespace {

const QString& FileDateFormat()
{
    static const QString format = QStringLiteral("ddMMyyyy");
    return format;
}

// Names written before the date had one form carry a short date without "." and "/": the
// user's (in the language shown then), the system's, or Qt's own ("d MMM yyyy", English
// month names). Two-digit years are read as this century's.
QDate OlderFileDate(const QString& Text)
{
    // Candidate locales in order: the user's date locale, the system's, C, then one per held
    // language; the first format that yields a valid date wins.
    QList<QLocale> locales = {GFormatSettings().DateLocale, QLocale::system(), QLocale::c()};
    if (const std::unique_ptr<TLanguageOrganizer>& languages = GLanguageOrganizer())
        for (const QString& country : languages->TranslationCountryList())
            locales << LocaleOfLanguage(country.toInt());
    // The user's own short-date format is tried before any locale's format.
    QStringList formats = {GFormatSettings().ShortDateFormat};
    for (const QLocale& locale : std::as_const(locales))
        formats << locale.dateFormat(QLocale::ShortFormat);
    for (QString format : std::as_const(formats)) {
        // Separators are dropped because file names carried none; for example, "dd.MM.yy" becomes
        // "ddMMyy".
        format.remove(u'.');
        format.remove(u'/');
        // A format without yyyy reads two digits as a year in the 1900s, so such a date is moved
        // forward 100 years; a year read as 19yy becomes 20yy.
        const bool shortYear = !format.contains(QStringLiteral("yyyy"));
        // Each format is tried with the C locale (English month names) and then with the user's
        // date locale (its own month names).
        for (const QLocale& locale : {QLocale::c(), GFormatSettings().DateLocale}) {
            QDate date = locale.toDate(Text, format);
            if (!date.isValid())
                continue;
            if (shortYear && date.year() < 2000)
                date = date.addYears(100);
            return date;
        }
    }
    return QDate();
}

QDate FileDate(const QString& Text)
{
    // The fixed ddMMyyyy form is tried first, and only names it rejects go through the slower
    // search over older forms.
    const QDate date = QDate::fromString(Text, FileDateFormat());
    return date.isValid() ? date : OlderFileDate(Text);
}

} // namespace

QString ReportFileDate(const QDate& Date) { return Date.toString(FileDateFormat()); }

QString ReportFileName(int Number, const QString& KindText, const QString& OwnerName, const QDate& Date,
                       int DayNumber, const QString& Extension)
{
    // Kinds 0 to 9 get a leading zero, so every name starts with the two digits that
    // ParseReportFileName requires.
    QString name = Number >= 0 && Number < 10 ? u'0' + QString::number(Number) : QString::number(Number);
    name += KindText + u'_' + SafeFileNamePart(OwnerName) + u'_' + ReportFileDate(Date);
    // A negative DayNumber leaves out the "_NN" part, as stable reports do; a DayNumber of 3 gives
    // "_03".
    if (DayNumber >= 0)
        name += QStringLiteral("_%1").arg(DayNumber, 2, 10, QLatin1Char('0'));
    return name + Extension;
}

std::optional<TReportFileNameParts> ParseReportFileName(const QString& FileName, const QString& OwnerName)
{
    // After "_<owner>_": the date, then "_NN" (and "_<user's name>") or nothing, then the
    // extension.
    static const QRegularExpression tail(
        QStringLiteral("^([^_./\\\\]+)(?:_(\\d\\d)(?:_(.+?))?)?(\\.[A-Za-z0-9]+)?$"));
    // Any name that does not start with two digits is rejected before the owner key is searched
    // for.
    if (FileName.size() < 2 || !FileName.at(0).isDigit() || !FileName.at(1).isDigit())
        return std::nullopt;
    const QString key = u'_' + SafeFileNamePart(OwnerName) + u'_';
    // The key is searched from index 2 on, and every occurrence is tried in turn, so a kind text
    // that itself contains the key does not keep a later owner part from matching.
    for (qsizetype at = FileName.indexOf(key, 2); at >= 0; at = FileName.indexOf(key, at + 1)) {
        // The tail must match in full: a date with no "_", ".", "/" or backslash, then an optional
        // "_" plus two digits, an optional "_" plus a user name, and an optional extension. For
        // owner Star, a file of Star_Light leaves the tail "Light_<date>_00.html", which fails.
        const QRegularExpressionMatch match = tail.match(QStringView(FileName).mid(at + key.size()));
        if (!match.hasMatch())
            continue;
        TReportFileNameParts parts;
        // Number comes from the first two characters only; for example, "09" gives 9.
        parts.Number = FileName.left(2).toInt();
        parts.KindText = FileName.mid(2, at - 2);
        parts.DateText = match.captured(1);
        parts.Date = FileDate(parts.DateText);
        // DayNumber stays -1 when the name has no "_NN" part, and IsHorseReportFileName uses that
        // to reject stable reports.
        if (match.hasCaptured(2))
            parts.DayNumber = match.captured(2).toInt();
        parts.UserName = match.captured(3);
        parts.Extension = match.captured(4);
        return parts;
    }
    return std::nullopt;
}

QString ReportFileShownText(const TReportFileNameParts& Parts)
{
    // A date that could not be read is shown as the text the file name carried.
    QString text = Parts.Date.isValid() ? ShownDateText(Parts.Date) : Parts.DateText;
    // Day number 0 shows nothing and 1 shows " (2)", so the display counts a day's files from 1.
    if (Parts.DayNumber > 0)
        text += QStringLiteral(" (") + QString::number(Parts.DayNumber + 1) + u')';
    if (!Parts.UserName.isEmpty())
        text += QStringLiteral(" - ") + Parts.UserName;
    return text;
}

bool ReportFileNewerFirst(const TReportFileNameParts& A, const QString& FileNameA, const TReportFileNameParts& B,
                          const QString& FileNameB)
{
    // Valid dates sort before invalid ones. Two null dates compare equal and fall through to the
    // day number.
    if (A.Date.isValid() != B.Date.isValid())
        return A.Date.isValid();
    if (A.Date != B.Date)
        return A.Date > B.Date;
    if (A.DayNumber != B.DayNumber)
        return A.DayNumber > B.DayNumber;
    // Case-insensitive name order decides ties of date and day number, which keeps the sort order
    // strict.
    return FileNameA.compare(FileNameB, Qt::CaseInsensitive) < 0;
}
