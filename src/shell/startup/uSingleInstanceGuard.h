#pragma once
// One running program per data root: a lock file "Lynvale3.lock" in the data root, held
// for the life of the process. The lock never goes stale by age; only a lock whose owner
// process no longer runs is taken over.

#include <QString>

#include <memory>

class QLockFile;

class TSingleInstanceGuard {
public:
    TSingleInstanceGuard();
    ~TSingleInstanceGuard();
    TSingleInstanceGuard(const TSingleInstanceGuard&) = delete;
    TSingleInstanceGuard& operator=(const TSingleInstanceGuard&) = delete;

    // Reads the root override, then locks the data root. False when another running
    // program holds it (nothing else is created then).
    bool Acquire();
    // Locks Root (a folder with a final "/") in place of the held root: the old lock is
    // released once the new one is held. False (the old lock kept) when Root cannot be
    // locked.
    bool MoveTo(const QString& Root);
    void Release();
    bool Held() const;
    // The locked file; empty while nothing is held.
    QString FileName() const;

    // "Lynvale3.lock".
    static QString LockBaseName();
    // The three lines shown to a second program.
    static QString SecondInstanceText();

private:
    std::unique_ptr<QLockFile> FLock;
    QString FFileName;
};

// The guard of the running program (set by the program entry); null when none.
TSingleInstanceGuard* ProgramInstanceGuard();
void SetProgramInstanceGuard(TSingleInstanceGuard* Guard);
