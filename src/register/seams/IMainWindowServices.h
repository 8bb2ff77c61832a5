#pragma once
// What the code below the main window calls of it. The main window implements this
// interface and registers itself at start-up; without a registration the stand-alone
// answers below apply (nothing happens, empty answers), so no caller ever checks for a
// main window.

#include <QString>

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

    // ---- user messages, retry indicator, report center ----
    // "USER INFO: " + Msg in the server log, then Msg in a plain message box.
    virtual void ShowInfoToUser(const QString& Msg) = 0;
    // "USER ERROR: " + Msg in the server log, then Msg in a plain message box.
    virtual void ShowErrorToUser(const QString& Msg) = 0;
    // Shows "Prøver igjen (Attempt/Max)..." in the top bar's retry indicator at once.
    virtual void ShowRetryOverlay(int Attempt, int Max) = 0;
    virtual void HideRetryOverlay() = 0;
    // The report center for the active horse window's horse, or a warning without one.
    virtual void ShowReportCenter() = 0;
};

// The fixed warning of ShowReportCenter without a horse.
QString NoHorseForReportsText();

// The registered main window, else the stand-alone answers. Never null.
IMainWindowServices& MainWindowServices();
// Registers Services (not owned); nullptr goes back to the stand-alone answers.
void SetMainWindowServices(IMainWindowServices* Services);
// Back to the stand-alone answers (tests).
void ResetMainWindowServices();
