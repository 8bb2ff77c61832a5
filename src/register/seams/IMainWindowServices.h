#pragma once
// What the code below the main window calls of it. The main window implements this
// interface and registers itself at start-up; without a registration the stand-alone
// answers below apply (nothing happens, empty answers), so no caller ever checks for a
// main window.

class IMainWindowServices {
public:
    virtual ~IMainWindowServices() = default;

    // The second start-up phase: user settings, a pending update, the stables and horses
    // loaded into the tree, the usage report when online.
    virtual void InitialiserMain2() = 0;
    // Opens the first-start help page in a help window.
    virtual void btnStartHelpClick() = 0;
    // Switches the autosave timer off (false) or on (true).
    virtual void SetAutosaveEnabled(bool Enabled) = 0;
    // The shut-down sequence: backups, saving data, preferences and settings, emptying Temp.
    virtual void FormClose() = 0;
    // Sets all captions of the main window from translation keys.
    virtual void Oversett() = 0;
    // Cascades the open stable windows and returns their number.
    virtual int VisibleStableScreenCount() = 0;
};

// The registered main window, else the stand-alone answers. Never null.
IMainWindowServices& MainWindowServices();
// Registers Services (not owned); nullptr goes back to the stand-alone answers.
void SetMainWindowServices(IMainWindowServices* Services);
// Back to the stand-alone answers (tests).
void ResetMainWindowServices();
