#pragma once
// The main window's autosave: every tick writes UserData.$$$ from the tree, every fifth tick
// also the automatic-backup UserData.xml (only with a stable or a horse in the tree). The
// window owns the QTimer and calls Tick from its slot; what is written comes from Source.

#include <QByteArray>
#include <QString>

#include <functional>

// What the autosave needs of the main window.
struct TAutosaveSource {
    // The whole file in the main window's layout (UTF-8 with byte-order mark).
    std::function<QByteArray()> Content;
    std::function<int()> StableCount;
    std::function<int()> HorseCount;
};

// <user data>/UserData.$$$
QString AutosaveFileName();
// <automatic backups>/UserData.xml
QString AutomaticBackupUserDataFileName();

// The message of a failed save: "<ErrorTxt> <CouldNotSaveTxt>" CR LF path CR LF CR LF reason.
QString CouldNotSaveMessage(const QString& FileName, const QString& Reason);

class TAutosave {
public:
    explicit TAutosave(TAutosaveSource Source);

    // One tick. A tick while a server request runs (its local event loop is active) is held
    // and runs through RunPendingTick once the request returned; a tick while an earlier
    // tick is still running (its message is open) does nothing. Returns true when it ran.
    bool Tick();
    // Runs the held tick when no request is active any more; true when it ran.
    bool RunPendingTick();
    bool TickPending() const { return FPending; }

    // The ticks so far; never reset while the program runs.
    int NoSaves() const { return FNoSaves; }
    // The locale's time with seconds, three blanks, "#" and NoSaves.
    QString LabelText() const { return FLabelText; }

    // Writes the automatic-backup UserData.xml when the tree holds a stable or a horse;
    // a failed save is told. True when written.
    bool SaveStablesAutomaticBackupFile();
    // Writes UserData.$$$; a failed save is told. True when written.
    bool SaveStablesXMLSessionStartFile();

    // Called when a tick was held, so the window can try again shortly.
    std::function<void()> OnTickHeld;

private:
    bool Save(const QString& FileName);
    void RunTick();

    TAutosaveSource FSource;
    int FNoSaves = 0;
    QString FLabelText;
    bool FInTick = false;
    bool FPending = false;
};

// The text of the recovery command: how to put an automatic backup in place by hand, from
// AutomaticBackupFolder into UserDataFolder (where UserData.xml is read).
QString RecoverAutomaticBackupText(int FileCount, const QString& AutomaticBackupFolder,
                                   const QString& UserDataFolder);
// The number of "*.xml" files in the automatic-backup folder.
int AutomaticBackupFileCount();
// Whether the recovery command is offered: an empty tree and at least one backup file.
bool RecoverAutomaticBackupVisible(int StableCount, int HorseCount, int FileCount);
// The recovery command: with an empty tree and backup files the text is shown through
// UserNotifier(); otherwise nothing. True when shown.
bool miRecoverAutomaticBackup(int StableCount, int HorseCount);
