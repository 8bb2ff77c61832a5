#pragma once
// What the program's start, language switch and close ask of the main window (the splash,
// the second start-up phase, the server addresses window, the data-root change, imports).
// Without a main window the stand-alone answers apply: nothing happens, the counts come
// from the stable collection.

// When the main window makes an automatic backup of the user's data.
enum TAutomaticBackupType { taSaveOnOpen, taSaveOnClose, taAutoSave };
// The kinds of feed lists the main window counts (the values of TFeedListType).
inline constexpr int KFeedListGlobal = 0;
inline constexpr int KFeedListQuick = 4;
inline constexpr int KFeedListFeedMix = 5;

class IProgramWindow {
public:
    virtual ~IProgramWindow() = default;

    // The second start-up phase: user settings, a pending update, the stables and horses
    // loaded into the tree, the usage report when online.
    virtual void InitialiserMain2() = 0;
    // Opens the first-start help page in a help window.
    virtual void btnStartHelpClick() = 0;
    // Loads the stables and horses of UserData.xml into the object tree.
    virtual void BootTvAllFromStablesXMLFile() = 0;
    // The automatic backup of the user's data of that kind.
    virtual void ManageAutomaticBackup(TAutomaticBackupType Type) = 0;
    // Shows the program update window modally; true when the user accepted the update.
    virtual bool ShowProgramUpdateWindow() = 0;
    // Switches the autosave timer off (false) or on (true).
    virtual void SetAutosaveEnabled(bool Enabled) = 0;
    // Sets all captions of the main window from translation keys.
    virtual void Oversett() = 0;
    // The program's close, the way the user's close of the main window goes: every inner
    // window is asked first, then the shut-down runs, whose last step ends the program.
    // False when the program goes on (a window stayed open, or the user stayed after a
    // failed save).
    virtual bool CloseProgram() = 0;
    // The stables and horses in the object tree.
    virtual int StableCount() = 0;
    virtual int HorseCount() = 0;
    // The feed lists of the tree of that kind (a TFeedListType value).
    virtual int FeedListCount(int FeedListType) = 0;
    // Updates the enabled state of the new/delete commands for the tree selection and the
    // web-horse button's hint and picture from the server's counts.
    virtual void SetHorseAndStableControlVisibility() {}
};

// The registered main window, else the stand-alone answers. Never null.
IProgramWindow& ProgramWindow();

// The program's close asked for from inside a command or a page's refresh: Why is told (once
// while a close waits), and the close runs from the event loop once that has returned, so
// the windows it asks are no longer in use.
void PostProgramClose(const QString& Why);
