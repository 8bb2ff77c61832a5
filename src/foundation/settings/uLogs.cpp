#include "uLogs.h"
#include "foundation/core/ProgramState.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"

#include <QFile>
#include <QLocale>
#include "foundation/core/SafeFiles.h"
#include <QStringEncoder>

namespace {

QStringList& ProgramLogList()
{
    static QStringList lines;
    static const bool resetRegistered = RegisterProgramStateReset([] { lines.clear(); });
    (void)resetRegistered;
    return lines;
}

QString DailyLogName(const char* prefix)
{
    return TPreferences::TempFolder() + QLatin1String(prefix)
           + ClockToday().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt");
}

void AppendEntry(const QString& fileName, const QString& text)
{
    QFile file(fileName);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("\xEF\xBB\xBF\r\n");
        file.close();
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString line = ClockNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                         + QStringLiteral("  ") + text + QStringLiteral("\r\n");
    file.write(line.toUtf8());
}

void AppendSafely(const char* prefix, const QString& text)
{
    try {
        AppendEntry(DailyLogName(prefix), text);
    } catch (...) {
        // A log entry that cannot be written is lost; the caller goes on.
    }
}

} // namespace

QString ServerLogFileName() { return DailyLogName("lnv_serverlog_"); }

QString ErrorLogFileName() { return DailyLogName("lnv_errorlog_"); }

QString ProgramLogFileName() { return TPreferences::TempFolder() + QStringLiteral("ProgramLog.txt"); }

void ServerLog(const QString& text) { AppendSafely("lnv_serverlog_", text); }

void ErrorLog(const QString& text) { AppendSafely("lnv_errorlog_", text); }

void ProgramLog(const QString& text) { ProgramLogLine(0, text); }

void ProgramLogIndent(int level, const QString& text) { ProgramLogLine(level, text); }

void ProgramLogLine(int level, const QString& text)
{
    const QLocale locale = QLocale::system();
    const QDateTime now = ClockNow();
    const QString line = locale.toString(now.date(), QLocale::ShortFormat) + u' '
                         + locale.toString(now.time(), QLocale::LongFormat) + u' '
                         + QString(5 * qMax(0, level), u' ') + text;
    ProgramLogList().append(line);
    try {
        QString whole;
        for (const QString& l : ProgramLogList())
            whole += l + QStringLiteral("\r\n");
        QStringEncoder encoder(QStringConverter::System);
        const QByteArray bytes = encoder.encode(whole);
        SaveFileAtomically(ProgramLogFileName(), bytes);
    } catch (...) {
        // The program log is a diagnostic; a failure to write it never stops start-up.
    }
}

QStringList ProgramLogLines() { return ProgramLogList(); }

void ClearProgramLog() { ProgramLogList().clear(); }
