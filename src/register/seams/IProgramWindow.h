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
    // The shut-down sequence: backups, saving data, preferences and settings, emptying Temp.
    virtual void FormClose() = 0;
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
