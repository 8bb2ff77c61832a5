#pragma once
// What the server backup window asks of the main window: the whole of the user's data
// written into one backup file, and such a file installed in place of the data shown.
// Without a main window nothing happens.

#include <QString>

class IBackupFiles {
public:
    virtual ~IBackupFiles() = default;

    // Writes the user's stables and backed-up feed lists into one export file; true when
    // written. A failure is told, or with Error given only put there (its reason).
    virtual bool MakeExportBackupFile(const QString& FileName, QString* Error = nullptr) = 0;
    // Installs a whole-data backup file in place of the data shown.
    virtual void LoadVarnholdBackupFile(const QString& FileName, const QString& BackupDate) = 0;
};

// The registered main window, else the stand-alone answers. Never null.
IBackupFiles& BackupFiles();
