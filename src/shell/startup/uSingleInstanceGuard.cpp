#include "uSingleInstanceGuard.h"
#include "foundation/core/LowerTexts.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramState.h"

#include <QDir>
#include <QLockFile>

namespace {

std::unique_ptr<QLockFile> TryLock(const QString& FileName)
{
    auto lock = std::make_unique<QLockFile>(FileName);
    // A running owner keeps its lock however old it is.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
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

bool TSingleInstanceGuard::MoveTo(const QString& Root)
{
    QString folder = Root;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString fileName = folder + LockBaseName();
    if (FLock && fileName == FFileName)
        return true;
    if (!QDir().mkpath(folder))
        return false;
    std::unique_ptr<QLockFile> lock = TryLock(fileName);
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
