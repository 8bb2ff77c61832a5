#pragma once
// The mail window as the model sees it: the one window of the run that composes a mail
// about a horse or a stable with reports as attachments. The window library installs
// it at start-up; without one, nothing opens.

#include <QString>

class THorse;
class TStable;

class IMailWindow {
public:
    virtual ~IMailWindow() = default;
    // Opens the window on Horse (null: an empty window), with AttachFileName (when not
    // empty) among the attachments.
    virtual void Horsemail(THorse* AHorse, const QString& AttachFileName) = 0;
    // Opens the window on Stable and its horses; a null stable is told and opens nothing.
    virtual void Stablemail(TStable* Stable, const QString& AttachFileName) = 0;
};

// The installed mail window; null when none is installed.
IMailWindow* MailWindow();
// Installs Window (not owned); nullptr removes it. The program-state reset removes it too.
void SetMailWindow(IMailWindow* Window);
