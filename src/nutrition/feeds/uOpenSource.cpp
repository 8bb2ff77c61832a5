/*
 * Keeps per-country open-source start dates as "key=date" lines. The list is read from a resources
 * file (downloaded from the server or already local) or filled with the default date for every
 * known country. CountryStartDate looks for the line whose key has a first digit run equal to the
 * country code, and IsOpenSourceAvailable compares today with that date. Loading accepts one entry
 * per line as well as all entries run together on a single line.
 */
#include "uOpenSource.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/Countries.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/TextFileCodec.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/uLogs.h"
#include "foundation/server/uServerBase.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The country code a line's key names: its first run of decimal digits ("47",
// "[47] Norge"); -1 when the key holds none.
int KeyCountryCode(const QString& key)
{
    // A code too large for int fails toInt and gives -1.
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    const QRegularExpressionMatch match = digits.match(key);
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const int code = match.captured().toInt(&ok);
    return ok ? code : -1;
}

}  // namespace

// Parsed once; returned whenever a country has no entry or its date text cannot be used.
TOpenSourceController::TOpenSourceController() : FDefaultStartDate(ParseDateText(QStringLiteral("21/02/2046"))) {}

QString TOpenSourceController::FileName() { return QStringLiteral("opensource.txt"); }

QString TOpenSourceController::LocalFilePath() { return TPreferences::ResourcesFolder(); }

QString TOpenSourceController::LocalFileName() { return LocalFilePath() + FileName(); }

void TOpenSourceController::InitData()
{
    QStringList countries;
    FillCountryCodeNameList(countries);
    OpenSourceList.clear();
    for (const QString& country : countries)
        OpenSourceList << country + u'=' + DateToDMYSlash(FDefaultStartDate);
}

void TOpenSourceController::LoadFromLocalFile(const QString& FileName)
{
    if (!QFileInfo::exists(FileName)) {
        UserNotifier().ShowMessage(T("FileNotFoundTxt") + QStringLiteral(": ") + FileName);
        return;
    }
    QString text;
    try {
        text = ReadTextFileAutoDetect(FileName);
    } catch (const ELynvaleException& e) {
        UserNotifier().ShowMessage(e.Message());
        return;
    }
    // After a missing file or a read error the old list stays; a successful read replaces it, and
    // an empty file leaves it empty.
    OpenSourceList.clear();
    if (!text.isEmpty()) {
        // CR LF and lone CR become LF, and one trailing newline is dropped so the split gives no
        // empty last entry.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        if (text.endsWith(u'\n'))
            text.chop(1);
        OpenSourceList = text.split(u'\n');
    }
    // Lists of two or more lines, or none, are used as they stand.
    if (OpenSourceList.size() != 1)
        return;

    // All entries on one line: each runs from its first character to the next "[".
    QString rest = OpenSourceList.first() + QStringLiteral("\r\n");
    OpenSourceList.clear();
    ProgramLog(QStringLiteral("start ") + rest);
    while (!rest.isEmpty()) {
        // The search starts at index 1 to skip the "[" that opens the current entry. Example:
        // "[1]a=x[2]b=y" plus CR LF splits into "[1]a=x" and "[2]b=y" with CR LF kept on the last
        // part, which TrimControlsAndBlanks later removes.
        qsizetype next = rest.indexOf(u'[', 1);
        if (next < 0)
            next = rest.size();
        OpenSourceList << rest.left(next);
        rest.remove(0, next);
        ProgramLog(QStringLiteral("Rests = ") + rest);
    }
}

void TOpenSourceController::SaveToFile(const QString& FileName) const
{
    QString text;
    for (const QString& line : OpenSourceList)
        text += line + QStringLiteral("\r\n");
    WriteUtf8TextFile(FileName, text);
}

bool TOpenSourceController::DownloadAndLoad()
{
    if (!DownloadServerFile(TPreferences::VarnholdGeneralResourceURL(FileName()), LocalFileName()))
        return false;
    LoadFromLocalFile(LocalFileName());
    return true;
}

QDate TOpenSourceController::CountryStartDate(int CountryID) const
{
    QString dateText;
    bool found = false;
    for (const QString& line : OpenSourceList) {
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? QString() : line.left(eq);
        // A later matching line overrides an earlier one; a line without "=" has an empty key and
        // so gets code -1.
        if (KeyCountryCode(key) == CountryID) {
            dateText = line.mid(eq + 1);
            found = true;
        }
    }
    if (!found)
        return FDefaultStartDate;
    // A date that cannot be parsed, or is invalid, falls back to the default.
    try {
        const QDate date = ParseDateText(TrimControlsAndBlanks(dateText));
        return date.isValid() ? date : FDefaultStartDate;
    } catch (const EConvertError&) {
        return FDefaultStartDate;
    }
}

bool TOpenSourceController::IsOpenSourceAvailable(int CountryID) const
{
    // Available from the start day itself onward.
    return ClockToday() >= CountryStartDate(CountryID);
}

QDate TOpenSourceController::LastFeedListUpdate(int CountryID) const { return CountryStartDate(CountryID); }

QString TOpenSourceController::OpenSourceFeedListFileName(int CountryID)
{
    return QStringLiteral("OpenSource%1.lnvf").arg(CountryID);
}
