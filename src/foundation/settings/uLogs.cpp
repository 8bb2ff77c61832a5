#include "uLogs.h"
#include "foundation/core/ProgramState.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>

namespace {

// The program log of this run: its lines, and its file open for appending.
struct TProgramLog {
    QStringList Lines;
    QFile File;
};

TProgramLog& ProgramLogState()
{
    static TProgramLog log;
    static const bool resetRegistered = RegisterProgramStateReset([] {
        log.Lines.clear();
        log.File.close();
    });
    (void)resetRegistered;
    return log;
}

QByteArray ProgramLogBytes(const QString& Line)
{
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(Line + QStringLiteral("\r\n"));
}

// The file holds every line of the run: a new run, another temp folder or a file removed
// meanwhile starts it again with all lines so far; otherwise the line is appended.
void WriteProgramLogLine(TProgramLog& Log, const QString& Line)
{
    const QString name = ProgramLogFileName();
    if (Log.File.isOpen() && (Log.File.fileName() != name || !QFileInfo::exists(name)))
        Log.File.close();
    if (!Log.File.isOpen()) {
        Log.File.setFileName(name);
        if (!Log.File.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        QByteArray all;
        for (qsizetype i = 0; i + 1 < Log.Lines.size(); ++i)
            all += ProgramLogBytes(Log.Lines.at(i));
        Log.File.write(all);
    }
    Log.File.write(ProgramLogBytes(Line));
    // Readers see each line at once; a log is no user data and is not synced to disk.
    Log.File.flush();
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
    TProgramLog& log = ProgramLogState();
    log.Lines.append(line);
    try {
        WriteProgramLogLine(log, line);
    } catch (...) {
        // The program log is a diagnostic; a failure to write it never stops start-up.
    }
}

QStringList ProgramLogLines() { return ProgramLogState().Lines; }

void ClearProgramLog()
{
    ProgramLogState().Lines.clear();
    ProgramLogState().File.close();
}
