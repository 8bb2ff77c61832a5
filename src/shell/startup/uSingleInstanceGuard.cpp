#include "uSingleInstanceGuard.h"
#include "foundation/core/LowerTexts.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/SafeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// Whether the lock file names an owner that runs: a live process of this computer that
// runs the program named in the lock (a number taken again by another program is no
// owner), or one of another computer (which cannot be asked). A lock whose owner cannot
// be read counts as held.
bool LockOwnerRuns(const QLockFile& Lock)
{
    qint64 pid = 0;
    QString host, application;
    if (!Lock.getLockInfo(&pid, &host, &application) || pid <= 0)
        return true;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    QString running = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
    // A program file replaced while it runs is still that program.
    if (running.endsWith(QStringLiteral(" (deleted)")))
        running.chop(10);
    return running.isEmpty() || application.isEmpty() || running == QFileInfo(application).fileName();
}

std::unique_ptr<QLockFile> TryLock(const QString& FileName, TSingleInstanceGuard::TFailure& Failure, QString& Reason)
{
    auto lock = std::make_unique<QLockFile>(FileName);
    // A running owner keeps its lock however old it is.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        Failure = TSingleInstanceGuard::lfNone;
        return lock;
    }
    // A lock of a program that no longer runs is taken over only when a second file can
    // be written beside it: refused, it is no running program's either.
    if (lock->error() == QLockFile::LockFailedError && LockOwnerRuns(*lock))
        Failure = TSingleInstanceGuard::lfHeldByRunningProgram;
    else
        Failure = FileSystemHasNoRoom(FileName) ? TSingleInstanceGuard::lfNoRoom : TSingleInstanceGuard::lfNotWritable;
    // The lock tells no more than this of why it could not be written.
    if (lock->error() == QLockFile::PermissionError)
        Reason = QString::fromLocal8Bit(std::strerror(EACCES));
    return nullptr;
}

TSingleInstanceGuard*& GuardSlot()
{
    static TSingleInstanceGuard* guard = nullptr;
    static const bool reset = RegisterProgramStateReset([] { guard = nullptr; });
    (void)reset;
    return guard;
}

}

TSingleInstanceGuard::TSingleInstanceGuard() = default;

TSingleInstanceGuard::~TSingleInstanceGuard() { Release(); }

QString TSingleInstanceGuard::LockBaseName() { return QStringLiteral("Lynvale3.lock"); }

QString TSingleInstanceGuard::SecondInstanceText()
{
    return LowerText("SecondInstanceTxt", "Lynvale is already running.") + QStringLiteral("\r\n")
           + LowerText("ContinueInFirstInstanceTxt",
                       "Please go on working in the Lynvale you started first, or close it and start Lynvale again.");
}

bool TSingleInstanceGuard::Acquire()
{
    LoadRootOverride();
    return MoveTo(TPreferences::Lynvale3RootFolder());
}

QString TSingleInstanceGuard::NotWritableText() const
{
    QString text = LowerText("CouldNotSaveFileTxt", "Could not save file:") + QStringLiteral("\r\n") + QDir::toNativeSeparators(FTried);
    if (!FReason.isEmpty())
        text += QStringLiteral("\r\n") + FReason;
    return text;
}

bool TSingleInstanceGuard::MoveTo(const QString& Root)
{
    QString folder = Root;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString fileName = folder + LockBaseName();
    FTried = fileName;
    FFailure = lfNone;
    FReason.clear();
    if (FLock && fileName == FFileName)
        return true;
    if (!QDir().mkpath(folder)) {
        FReason = QString::fromLocal8Bit(std::strerror(errno));
        FFailure = FileSystemHasNoRoom(folder) ? lfNoRoom : lfNotWritable;
        return false;
    }
    std::unique_ptr<QLockFile> lock = TryLock(fileName, FFailure, FReason);
    if (!lock)
        return false;
    Release();
    FLock = std::move(lock);
    FFileName = fileName;
    return true;
}

void TSingleInstanceGuard::Release()
{
    if (FLock)
        FLock->unlock();
    FLock.reset();
    FFileName.clear();
}

bool TSingleInstanceGuard::Held() const { return FLock != nullptr; }

QString TSingleInstanceGuard::FileName() const { return FFileName; }

TSingleInstanceGuard* ProgramInstanceGuard() { return GuardSlot(); }

void SetProgramInstanceGuard(TSingleInstanceGuard* Guard) { GuardSlot() = Guard; }
