#pragma once
// Manual backups: the dated local copy of the user's data folders, the reminder at
// shut-down, and the whole-data backup file (written for the server, restored from it).
// What these need of the main window comes in through hooks and IBackupRestoreTarget.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TFeedList;
class TStable;

// ---- local backup
enum class TBackupFolderChoice { Cancel, DefaultFolder, UserSelected };

struct TBackupLocalHooks {
    // The backup choice dialog (not silent only).
    std::function<TBackupFolderChoice()> AskChoice;
    // A folder the user picks; empty when none.
    std::function<QString()> BrowseForFolder;
    // Saves and closes the open windows, then UserData.xml from the stable collection.
    std::function<void()> SaveAndCloseWindows;
    std::function<void(bool On)> WaitCursor;
    // Called before each file is copied and once more before the folder takes its name,
    // with the number of files copied so far (tests stop the copy there).
    std::function<void(int FilesCopied)> CopyStep;
};

// Folder + "Save_" + today's folder name ("Save_05_03_2026/"); Folder ends with "/".
QString LocalBackupTargetIn(const QString& Folder);
// Target when no file or folder of that name exists, else Target with "_2", "_3" ...
// appended to its last folder name: the first that is free ("Save_05_03_2026_2/").
QString FreeLocalBackupTarget(const QString& Target);
// The default target: under the default backup folder.
QString DefaultLocalBackupTarget();
// Copies every file directly in Source into Target (created when missing), replacing
// files of the same name; BeforeFile runs before each. False at the first failure, with
// the reason in Error.
bool CopyFilesIntoFolder(const QString& Source, const QString& Target, QString* Error = nullptr,
                         const std::function<void()>& BeforeFile = {});
// The copy of step 5: the UserData folder of SaveFolder into Target/UserData/, the feeds
// folder of each valid country that has one into Target/Feeds/<code>/.
bool CopyUserDataIntoBackup(const QString& SaveFolder, const QString& Target, QString* Error = nullptr,
                            const std::function<void()>& BeforeFile = {});
// After a failed local backup into Partial (the incomplete folder this backup made): the
// folder and what was copied into it go. Empty when removed, else its name (the next
// backup into that folder, or the next start for the default folder, removes it).
QString WithoutPartialBackup(const QString& Partial);
// The local backup, into a folder of its own: an earlier backup of the same day is never
// replaced (FreeLocalBackupTarget). The files are copied into the folder's incomplete name
// (IncompleteFolderName), which no backup is taken from, and the folder takes its own
// name only when every file is there, so that a copy stopped at any point (a failure, a
// kill) never leaves a dated folder that passes for a backup; what a killed copy left
// there goes before the next backup into the same folder. A failure is told once (also
// when silent), leaves no partial folder (WithoutPartialBackup) and leaves
// UserLastBackupDate as it was; it becomes today only after the folder took its name.
// True when done; Target gets the folder.
bool BackupLocal(bool Silent, const TBackupLocalHooks& Hooks, QString* Target = nullptr);

// ---- reminder
// Whether the last backup is at least Interval days before Today.
bool BackupReminderDue(const QDate& LastBackup, int IntervalDays, const QDate& Today);
QString BackupReminderText(int IntervalDays);
struct TBackupReminderHooks {
    std::function<bool()> BackupLocalSilent;
    std::function<void()> ServerBackup;
};
// Asks when due: Yes makes a silent local and a server backup; any other answer sets the
// last backup date to today. Nothing without user preferences. True when it asked.
bool BackupReminder(const TBackupReminderHooks& Hooks);

// ---- backup file
// The backup file (UTF-8 with byte-order mark, CR LF): the stables (export form, sorted by
// name, case ignored) and the backed-up feed lists, written through the save routine a
// stable at a time, so that the whole text is never held. A stable that cannot be written
// is told and left out; a failed save is told, or with Error given only put there (its
// reason). True when saved.
bool MakeExportBackupFile(const QString& FileName, const QList<TStable*>& Stables,
                          const QList<TFeedList*>& FeedLists, QString* Error = nullptr);

// Name + " " + k dashes + "Dup" for the smallest k >= 1 that Exists does not hold.
QString DuplicateStableName(const QString& Name, const std::function<bool(const QString&)>& Exists);

// What a restore does to the main window.
class IBackupRestoreTarget {
public:
    virtual ~IBackupRestoreTarget() = default;
    virtual void SetAutosaveEnabled(bool Enabled) = 0;
    virtual void SetWaitCursor(bool On) = 0;
    // A silent local backup of the present data; the folder, or empty when it failed.
    virtual QString BackupPresentData() = 0;
    // Saves the data of the open windows and closes them.
    virtual void SaveAndCloseWindows() = 0;
    // The stables the tree shows.
    virtual QList<TStable*> TreeStables() = 0;
    // Removes every tree node and builds the feed-list nodes again.
    virtual void ClearTreeForRestore() = 0;
    virtual QString GetMyFeedsFeedlistName() = 0;
    // A top-level feed list node (the tree owns the list).
    virtual void AddGlobalFeedlist(std::unique_ptr<TFeedList> FeedList) = 0;
    virtual bool StableNameExists(const QString& Name) = 0;
    // Into the user's stable collection (which owns it); the tree follows.
    virtual void AddStableToRunningLynvale(TStable* Stable) = 0;
};

// The restore. First a silent local backup of the present data (named in the final
// message); a file that does not parse is a message; the stables shown before leave the
// tree and the user's stable collection after their windows were saved and closed.
// A restored stable or horse takes the server ID of the one of its name shown before
// unless the server answers it has no such object. The feed lists of the file replace the
// user's lists of their names (their files; the tree builds its feed-list nodes again);
// the own-feeds list is skipped. Restored stables of a taken name get DuplicateStableName.
// True when the file was read.
bool LoadVarnholdBackupFile(const QString& FileName, const QDate& BackupDate, IBackupRestoreTarget& Target);
