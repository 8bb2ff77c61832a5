#include "DataRootChange.h"
#include "foundation/settings/uLogs.h"
#include "shell/startup/uSingleInstanceGuard.h"
#include "foundation/core/ProgramState.h"

#include "register/seams/IProgramWindow.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgressReporter.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

TRootFileCopier& Copier()
{
    static TRootFileCopier copier;
    static const bool resetRegistered = RegisterProgramStateReset([] { copier = {}; });
    (void)resetRegistered;
    return copier;
}

bool CopyOne(const QString& from, const QString& to)
{
    return Copier() ? Copier()(from, to) : QFile::copy(from, to);
}


QString Clean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

bool SamePath(const QString& a, const QString& b) { return Clean(a) == Clean(b); }

// Whether Inner is Outer or lies below it.
bool Inside(const QString& inner, const QString& outer)
{
    return (Clean(inner) + u'/').startsWith(Clean(outer) + u'/');
}

const QDir::Filters AllEntries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

// Switches autosave off for its lifetime; on again on every way out.
class TAutosaveOff {
public:
    TAutosaveOff() { ProgramWindow().SetAutosaveEnabled(false); }
    ~TAutosaveOff() { ProgramWindow().SetAutosaveEnabled(true); }
    TAutosaveOff(const TAutosaveOff&) = delete;
    TAutosaveOff& operator=(const TAutosaveOff&) = delete;
};

// What a copy created, so that it can be taken away again.
struct TCopyLog {
    QStringList CreatedFolders;
    QStringList CreatedFiles;
};

bool MakeFolder(const QString& folder, TCopyLog& log)
{
    if (QFileInfo(folder).isDir())
        return true;
    // Record the topmost folder that did not exist, so a rollback removes the whole branch.
    QString top = Clean(folder);
    while (!QFileInfo::exists(QFileInfo(top).path()) && QFileInfo(top).path() != top)
        top = QFileInfo(top).path();
    if (!QDir().mkpath(folder))
        return false;
    log.CreatedFolders << top;
    return true;
}

// Copies every entry of Source into Target, asking before a file there is replaced (No
// keeps the file that is there; Cancel stops).
// The running program's lock follows the root in use.
void MoveInstanceLock()
{
    if (TSingleInstanceGuard* guard = ProgramInstanceGuard())
        if (!guard->MoveTo(TPreferences::Lynvale3RootFolder()))
            ErrorLog(QStringLiteral("Cannot lock the new data root"));
}

bool CopyContents(const QString& source, const QString& target, TCopyLog& log, QString& error)
{
    if (!MakeFolder(target, log)) {
        error = QStringLiteral("Cannot create the folder ") + target;
        return false;
    }
    const QFileInfoList entries = QDir(source).entryInfoList(AllEntries, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // The running program's lock stays with its root.
        if (entry.fileName() == TSingleInstanceGuard::LockBaseName())
            continue;
        const QString to = QDir(target).filePath(entry.fileName());
        if (entry.isDir() && !entry.isSymLink()) {
            if (!CopyContents(entry.filePath(), to, log, error))
                return false;
            continue;
        }
        if (QFileInfo::exists(to)) {
            const TDialogAnswer answer = UserNotifier().Ask(
                TDialogKind::YesNoCancel, T("FileExistsAlreadyTxt"),
                T("ReplaceExistingFileTxt") + QStringLiteral("?\r\n") + to);
            if (answer == TDialogAnswer::No)
                continue;
            if (answer != TDialogAnswer::Yes) {
                error = T("CancelledTxt");
                return false;
            }
            const QString fresh = to + QStringLiteral(".copying");
            QFile::remove(fresh);
            if (!CopyOne(entry.filePath(), fresh) || !QFile::remove(to) || !QFile::rename(fresh, to)) {
                QFile::remove(fresh);
                error = QStringLiteral("Cannot copy ") + entry.filePath() + QStringLiteral(" to ") + to;
                return false;
            }
            continue;
        }
        if (!CopyOne(entry.filePath(), to)) {
            error = QStringLiteral("Cannot copy ") + entry.filePath() + QStringLiteral(" to ") + to;
            return false;
        }
        log.CreatedFiles << to;
    }
    return true;
}

bool SameBytes(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    }
    return true;
}

// Every file of Source is in Target byte for byte (under Temp/ being there is enough:
// logs grow while the program runs).
bool VerifyCopy(const QString& source, const QString& target, QString& error)
{
    const QDir from(source);
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = from.relativeFilePath(file);
        if (QFileInfo(file).fileName() == TSingleInstanceGuard::LockBaseName())
            continue;
        const QString copy = QDir(target).filePath(relative);
        const bool ok = relative.startsWith(QStringLiteral("Temp/")) ? QFileInfo::exists(copy)
                                                                     : SameBytes(file, copy);
        if (!ok) {
            error = QStringLiteral("The copy differs from ") + file;
            return false;
        }
    }
    return true;
}

void Rollback(const TCopyLog& log)
{
    for (const QString& file : log.CreatedFiles)
        QFile::remove(file);
    for (const QString& folder : log.CreatedFolders)
        QDir(folder).removeRecursively();
}

// Copies Source into Target and checks the copy; on a failure takes the copy away.
bool CopyAndVerify(const QString& source, const QString& target, TCopyLog& log, QString& error)
{
    ProgressReporter().ReportTask(target);
    if (CopyContents(source, target, log, error) && VerifyCopy(source, target, error))
        return true;
    Rollback(log);
    return false;
}

// Removes every entry of Folder; true when it is empty afterwards.
bool EmptyFolder(const QString& folder)
{
    for (const QFileInfo& entry : QDir(folder).entryInfoList(AllEntries)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    return QDir(folder).isEmpty(AllEntries);
}

void Tell(const QString& text) { UserNotifier().ShowMessage(text); }

class TProgressJob {
public:
    TProgressJob() { ProgressReporter().Init(T("MoveLynvaleFilesToNewLocationTxt")); }
    ~TProgressJob() { ProgressReporter().HideProgress(); }
    TProgressJob(const TProgressJob&) = delete;
    TProgressJob& operator=(const TProgressJob&) = delete;
};

bool ToDefaultRoot(const QString& root, const QString& defaultRoot)
{
    const bool atDefault = SamePath(root, defaultRoot);
    TCopyLog log;
    if (!atDefault) {
        TProgressJob job;
        QString error;
        if (!CopyAndVerify(root, defaultRoot, log, error)) {
            Tell(T("ErrorTxt") + QStringLiteral("\r\n") + T("MoveLynvaleFilesToNewLocationTxt")
                 + QStringLiteral("\r\n\r\n") + error);
            return false;
        }
    }
    const QString overrideFile = RootConfigFileName();
    const QFileInfo info(overrideFile);
    if ((info.exists() || info.isSymLink()) && !QFile::remove(overrideFile)) {
        Rollback(log);
        Tell(T("ErrorTxt") + QStringLiteral("\r\n") + T("MoveLynvaleFilesToNewLocationTxt")
             + QStringLiteral("\r\n\r\n") + QStringLiteral("Cannot delete ") + overrideFile);
        return false;
    }
    SetRootOverrideActive(false);
    SetRootOverrideFolder(QString());
    MoveInstanceLock();
    if (!atDefault) {
        if (!EmptyFolder(root) || !QDir().rmdir(Clean(root)))
            Tell(T("FailedToDeleteTxt") + QStringLiteral("\r\n") + root);
    }
    Tell(QStringLiteral("Lynvale will use default rootfolder:\r\n") + defaultRoot);
    return !atDefault;
}

bool ToOtherRoot(IRootChangeAsker& asker, const QString& root)
{
    const QString folder = asker.PickFolder(QDir::homePath());
    if (folder.isEmpty())
        return false;
    const QString newRoot = NewRootForFolder(folder);
    if (!asker.Confirm(T("SettingsTxt"), QStringLiteral("New rootfolder selected !"),
                       newRoot + QStringLiteral("\r\n\r\n") + T("ContinueTxt") + QStringLiteral(" ?")))
        return false;
    if (QFileInfo::exists(newRoot)) {
        Tell(QStringLiteral("New rootfolder exists already\r\nPlease remove important files\r\n"
                            "Then delete folder and start again !\r\n\r\n")
             + newRoot);
        return false;
    }
    if (Inside(newRoot, root)) {
        Tell(QStringLiteral("The new rootfolder lies inside the present one\r\n") + newRoot);
        return false;
    }

    TProgressJob job;
    QString backup = RootBackupFolder(root, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    {
        TCopyLog backupLog;
        QString error;
        if (!CopyContents(root, backup, backupLog, error)) {
            Tell(QStringLiteral("Backup of old rootfolder content failed\r\n") + error);
            if (QFileInfo::exists(backup) && !QDir(backup).removeRecursively()) {
                Tell(QStringLiteral("Could not remove backup folder\r\nRedirection terminated"));
                return false;
            }
            backup.clear();
        }
    }

    TCopyLog log;
    QString error;
    const auto dropBackup = [&backup] {
        if (!backup.isEmpty())
            QDir(backup).removeRecursively();
    };
    if (!CopyAndVerify(root, newRoot, log, error)) {
        dropBackup();
        Tell(QStringLiteral("Moving old rootfolder content failed\r\n") + error);
        return false;
    }
    if (!WriteRootOverrideFile(newRoot, &error)) {
        Rollback(log);
        dropBackup();
        Tell(QStringLiteral("Could not save new storage location file. Process terminated\r\n") + error);
        return false;
    }
    SetRootOverrideFolder(newRoot);
    SetRootOverrideActive(true);
    MoveInstanceLock();

    if (!backup.isEmpty()) {
        const QString folderWord = TranslateTextLowerFirst(QStringLiteral("FolderTxt"));
        if (asker.KeepBackup(QStringLiteral("Use of Old Lynvale3 root folder..."),
                             QStringLiteral("Delete or keep as backup ?"),
                             QStringLiteral("Keep as backup (") + backup + QStringLiteral(")\r\n\r\n"),
                             QStringLiteral("Delete now"))) {
            Tell(QStringLiteral("Backup ") + folderWord + QStringLiteral("\r\n") + backup);
        } else {
            Tell(QStringLiteral("Deleting ") + folderWord + QStringLiteral("\r\n") + backup);
            if (!QDir(backup).removeRecursively())
                Tell(T("FailedToDeleteTxt") + QStringLiteral("\r\n") + backup);
        }
    }
    if (!EmptyFolder(root))
        Tell(T("FailedToDeleteTxt") + QStringLiteral("\r\n") + root);
    return true;
}

}

QString NewRootForFolder(const QString& Folder)
{
    QString folder = QDir::fromNativeSeparators(Folder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("Lynvale3Root/");
}

QString RootBackupFolder(const QString& Root, const QString& Date)
{
    QString date = Date;
    for (QChar& c : date)
        if (!c.isLetterOrNumber())
            c = u'-';
    const QString base = Clean(Root) + QStringLiteral("_BackupUser") + QString::number(UserAccount().UserID)
                         + u'_' + date;
    QString folder = base;
    for (int n = 2; QFileInfo::exists(folder) || QFileInfo(folder).isSymLink(); ++n)
        folder = base + u'_' + QString::number(n);
    return folder + u'/';
}

void SetRootFileCopier(TRootFileCopier NewCopier) { Copier() = std::move(NewCopier); }

bool ChangeRootFolder(IRootChangeAsker& Asker)
{
    TAutosaveOff autosaveOff;
    const QString root = TPreferences::Lynvale3RootFolder();
    const QString defaultRoot = TPreferences::Lynvale3DefaultRootFolder();
    const QString present = SamePath(root, defaultRoot)
                                ? T("DefaultTxt") + QStringLiteral(" (") + defaultRoot + u')'
                                : T("UserDefinedTxt") + QStringLiteral(" (") + root + u')';
    const QString text = T("SelectNonStandardStorageFolderTxt") + QStringLiteral("\r\n")
                         + T("HorsesStablesFeedsMovesToNewStorageFolderTxt") + QStringLiteral("\r\n")
                         + T("Example_FolderOnLocalHarddiskTxt") + QStringLiteral("\r\n\r\n")
                         + T("PresentStorageFolderTxt") + QStringLiteral(": ") + present;
    const TRootChoice choice = Asker.ChooseRoot(
        T("LynvaleRootFolderTxt"), T("MoveLynvaleFilesToNewLocationTxt"), text,
        {T("DefaultStorageFolderTxt") + QStringLiteral(" (") + defaultRoot + QStringLiteral(")\r\n\r\n"),
         T("SelectNonStandardStorageFolderTxt") + QStringLiteral("\r\n\r\n"), T("CancelTxt")});
    switch (choice) {
    case TRootChoice::DefaultRoot:
        return ToDefaultRoot(root, defaultRoot);
    case TRootChoice::OtherFolder:
        return ToOtherRoot(Asker, root);
    case TRootChoice::Cancel:
        break;
    }
    Tell(T("CancelledTxt") + QStringLiteral(". ") + T("PresentStorageFolderTxt") + QStringLiteral("\r\n") + root);
    return false;
}
