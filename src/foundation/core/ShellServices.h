#pragma once
// What the foundation and the nutrition model ask of the application shell: the main
// window (IShellServices, which the shell implements and registers at start-up), and a
// few globals of the main window that the shell sets and lower libraries read.
//
// No library below the shell includes a shell header: a call upward goes through this
// interface (the feed lists of the object tree: IFeedListLookup in the nutrition model).
// Without a registered shell, ShellServices() answers with no main window.

#include <QString>
#include <QStringList>

class QWidget;

class IShellServices {
public:
    virtual ~IShellServices() = default;

    // The main window (the frame of the child windows); nullptr while there is none.
    virtual QWidget* MainForm() const = 0;
};

// The registered shell, else the stand-alone answers described above. Never null.
IShellServices& ShellServices();
// Registers Services (not owned); nullptr goes back to the stand-alone answers.
void RegisterShellServices(IShellServices* Services);

// ---- globals of the main window ---------------------------------------------------------

// The display name of the active country's guaranty feed list; empty until it is set.
QString GGuarantyFeedListName();
// Sets GGuarantyFeedListName from the country (done by the shell at start-up):
// 31 "Garantie voeders", 33 "Aliments certifiés", 44 and 353 "UK Ireland Guaranty
// Feeds", 45 "Danmarkslisten", 46 "Sverigelistan", 47 "Norgeslisten", 49 "Deutsche
// Futtermittel", 358 "Rehut", any other country "Guaranty Feeds".
void SetGuarantyFeedListName(int Country);

// True when the main window was created with the server reachable; false before the
// main window exists and once the shell has prepared to work offline.
bool StartedOnline();
void SetStartedOnline(bool Value);

// Whether the program may open online help pages; false after an offline start and
// until the start-up sets it.
bool OnlineHelpAvailable();
void SetOnlineHelpAvailable(bool Value);

// Whether the mail form may send; false after an offline start and until the start-up
// sets it.
bool EmailAvailable();
void SetEmailAvailable(bool Value);

// Whether the last update of the global feed collection from the server fetched any
// feeds. The shell clears it before that update.
bool VarnholdUpdateDone();
void SetVarnholdUpdateDone(bool Value);

// All of the above back to their start values, the registration included (tests).
void ResetShellServices();
