#pragma once
// The main window's part in its user-data file: the autosave timer and its label, the
// recovery command of the File menu, the local backup's dialogs and the window facts the
// shut-down asks for. The main window owns one and answers its hooks from its tree.

#include "shell/userdata/uAutosave.h"
#include "shell/backup/uBackup.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QTimer;
class QWidget;
class TStable;

struct TMainUserFileHooks {
    // Each stable node's own stable, in tree order.
    std::function<QList<TStable*>()> TreeStables;
    // The stables in the main window's layout of UserData.xml (UTF-8 with byte-order mark).
    std::function<QByteArray(const QList<TStable*>&)> StablesXmlBytes;
    std::function<int()> StableCount;
    std::function<int()> HorseCount;
    // Saves the open windows' data and closes them, then UserData.xml from the collection.
    std::function<void()> SaveAndCloseWindows;
    // What a restore does to the main window (the recover command restores through it).
    std::function<std::unique_ptr<IBackupRestoreTarget>()> RestoreTarget;
};

class TMainUserFile : public QObject {
    Q_OBJECT
public:
    TMainUserFile(QWidget* Window, QLabel* AutosaveLabel, TMainUserFileHooks Hooks);

    // ---- autosave: 60 000 ms, off when made; only SetAutosaveEnabled switches it
    QTimer* tiAutosave = nullptr;
    void SetAutosaveEnabled(bool Enabled);
    bool AutosaveEnabled() const;
    void tiAutosaveTimer();
    TAutosave& Autosave() { return FAutosave; }
    // The tree's stables as the file's bytes.
    QByteArray StablesXmlBytes() const;

    // ---- File menu: recover an automatic backup
    QAction* miRecoverAutomaticBackup = nullptr;
    // Visible only with an empty tree and files in the automatic-backup folder; its text
    // is set here too, so it follows the loaded translations.
    void UpdateRecoverVisibility();
    void miRecoverAutomaticBackupClick();

    // ---- local backup: the choice dialog, a folder picker, the wait cursor
    TBackupLocalHooks BackupLocalHooks();
    bool BackupLocal(bool Silent, QString* Target = nullptr);

    // ---- what the shut-down asks of the window
    static void SetWaitCursor(bool On);
    QSize WindowSize() const;
    // The size of the screen the window is on (the primary screen without one).
    QSize ScreenSize() const;

    // Tests answer the backup choice dialog and the folder picker.
    std::function<TBackupFolderChoice()> BackupChoiceAnswer;
    std::function<QString()> BackupFolderAnswer;
    // Tests pick the automatic backup to recover (an index of the list, -1 for none).
    std::function<int(const QStringList&)> RecoverChoiceAnswer;

private:
    QPointer<QWidget> FWindow;
    QPointer<QLabel> FAutosaveLabel;
    TMainUserFileHooks FHooks;
    TAutosave FAutosave;
};
