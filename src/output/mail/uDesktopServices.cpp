#include "uDesktopServices.h"
#include "foundation/core/ProgramState.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace {

IDesktopServices*& InstalledServices()
{
    static IDesktopServices* services = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { services = nullptr; });
    (void)resetRegistered;
    return services;
}

// The program of an Exec line: its first word, quotes removed.
QString ExecProgram(const QString& Exec)
{
    const QString line = Exec.trimmed();
    if (line.startsWith(u'"')) {
        const qsizetype end = line.indexOf(u'"', 1);
        return end > 0 ? line.mid(1, end - 1) : line.mid(1);
    }
    return line.section(u' ', 0, 0);
}

} // namespace

QString TXdgDesktopServices::QueryDefaultHandler(const QString& MimeType)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (program.isEmpty())
        return QString();
    QProcess process;
    process.start(program, {QStringLiteral("query"), QStringLiteral("default"), MimeType});
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
}

TDesktopEntry TXdgDesktopServices::FindDesktopEntry(const QString& EntryId)
{
    TDesktopEntry entry;
    if (EntryId.isEmpty() || EntryId.contains(u'/'))
        return entry;
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, EntryId);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return entry;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        if (line.startsWith(QLatin1String("Name=")) && entry.Name.isEmpty())
            entry.Name = line.mid(5).trimmed();
        else if (line.startsWith(QLatin1String("Exec=")) && entry.Exec.isEmpty())
            entry.Exec = line.mid(5).trimmed();
    }
    entry.Found = true;
    const QString program = ExecProgram(entry.Exec);
    entry.ProgramFound = !program.isEmpty() && !QStandardPaths::findExecutable(program).isEmpty();
    return entry;
}

bool TXdgDesktopServices::OpenUrl(const QUrl& Url) { return QDesktopServices::openUrl(Url); }

IDesktopServices& DesktopServices()
{
    static TXdgDesktopServices real;
    IDesktopServices* installed = InstalledServices();
    return installed ? *installed : real;
}

IDesktopServices* SetDesktopServices(IDesktopServices* Services)
{
    return std::exchange(InstalledServices(), Services);
}

bool OpenFolderInFileManager(const QString& Folder)
{
    return DesktopServices().OpenUrl(QUrl::fromLocalFile(Folder));
}
