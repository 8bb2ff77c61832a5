#pragma once
// Recovering an automatic backup: the readable backups newest first, the restore of one
// into the tree (a silent local backup of the present data first), the File menu's
// command and the offer after a start that found UserData.xml damaged.

#include "shell/backup/uBackup.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct TAutomaticBackup {
    QString FileName;
    QDateTime Saved; // the file's modification time
    int Stables = 0;
    int Horses = 0;
};

// A file as a list shows it, when it parses as a register (document element
// StableCollection) holding a stable or a horse: the whole text is checked as the DOM checks
// it, read as a stream that keeps only the register's upper levels (never the file whole).
bool ReadAutomaticBackup(const QString& FileName, TAutomaticBackup& Backup);
// The "*.xml" files of the automatic-backup folder that ReadAutomaticBackup reads, newest
// first (equal times by name).
QList<TAutomaticBackup> ReadableAutomaticBackups();
// The first of ReadableAutomaticBackups, reading no more files than it needs. False when
// none can be read.
bool NewestReadableAutomaticBackup(TAutomaticBackup& Backup);
// The backup as one line of a list: date and time in the user's formats, stables and horses.
QString AutomaticBackupCaption(const TAutomaticBackup& Backup);

// The backup becomes UserData.xml and the tree is built again from it, after a silent
// local backup of the present data (no restore without it) and with the windows saved and
// closed. The backup file itself stays. True when restored.
bool RestoreAutomaticBackup(const TAutomaticBackup& Backup, IBackupRestoreTarget& Target);

// The File menu's command: Choose gets the captions of the readable backups and returns
// the index picked (-1: none); the pick is restored after a Yes. Without a readable
// backup a message names the folders to look in. True when a backup was restored.
bool RecoverAutomaticBackup(IBackupRestoreTarget& Target, const std::function<int(const QStringList&)>& Choose);

// After a start whose read of UserData.xml found it damaged (LastUserDataLoadReport):
// says where the damaged file is kept and offers the newest readable backup; Yes restores
// it, No keeps the empty register. After any other start that kept a newer autosave copy
// (LastKeptAutosaveCopy): OfferKeptAutosaveCopy. True when restored.
bool OfferAutomaticBackupAfterDamagedStart(IBackupRestoreTarget& Target);
// Says where the autosave copy kept at this start (or kept at an earlier one and not yet
// answered for) is and, when it can be read as a register, offers to restore it (Yes
// restores, No keeps the register as read); once answered it is not told again. True when
// restored.
bool OfferKeptAutosaveCopy(IBackupRestoreTarget& Target);
