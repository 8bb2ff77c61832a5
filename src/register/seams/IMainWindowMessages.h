#pragma once
// How model code tells the user something through the main window: messages logged to the
// server log, the retry indicator of server calls, the report center. Without a main
// window the messages go to the user notifier and the retries to the log.

#include <QString>

class IMainWindowMessages {
public:
    virtual ~IMainWindowMessages() = default;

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
IMainWindowMessages& MainWindowMessages();
