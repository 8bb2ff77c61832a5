#pragma once
// One running program per data root: a lock file "Lynvale3.lock" in the data root, held
// for the life of the process. The lock never goes stale by age; only a lock whose owner
// process no longer runs is taken over.

#include <QString>

#include <memory>

class QLockFile;

class TSingleInstanceGuard {
public:
    // Why the last Acquire or MoveTo held no lock.
    enum TFailure {
        lfNone,
        // Another running program holds the lock.
        lfHeldByRunningProgram,
        // The lock file could not be written: its disk has no room left.
        lfNoRoom,
        // The lock file could not be written for another reason (a read-only folder).
        lfNotWritable
    };

    TSingleInstanceGuard();
    ~TSingleInstanceGuard();
    TSingleInstanceGuard(const TSingleInstanceGuard&) = delete;
    TSingleInstanceGuard& operator=(const TSingleInstanceGuard&) = delete;

    // Reads the root override, then locks the data root. False when another running
    // program holds it or the lock file cannot be written (Failure() says which; nothing
    // else is created then).
    bool Acquire();
    // Locks Root (a folder with a final "/") in place of the held root: the old lock is
    // released once the new one is held. False (the old lock kept) when Root cannot be
    // locked.
    bool MoveTo(const QString& Root);
    void Release();
    bool Held() const;
    // The locked file; empty while nothing is held.
    QString FileName() const;
    TFailure Failure() const { return FFailure; }
    // The lock file the last Acquire or MoveTo tried.
    QString TriedFileName() const { return FTried; }

    // "Lynvale3.lock".
    static QString LockBaseName();
    // The three lines shown to a second program.
    static QString SecondInstanceText();
    // The message for a lock file that could not be written for another reason than room:
    // the could-not-save lines (the file and why).
    QString NotWritableText() const;

private:
    std::unique_ptr<QLockFile> FLock;
    QString FFileName;
    QString FTried;
    QString FReason;
    TFailure FFailure = lfNone;
};

// The guard of the running program (set by the program entry); null when none.
TSingleInstanceGuard* ProgramInstanceGuard();
void SetProgramInstanceGuard(TSingleInstanceGuard* Guard);
