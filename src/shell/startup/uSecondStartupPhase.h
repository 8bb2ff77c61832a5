#pragma once
// The second start-up phase, run once by the splash's Start: the user settings, a pending
// program update, the online catch-up work, the stables and horses loaded into the tree,
// the automatic backup on opening, the overview message and the usage report. It needs
// no window: what it asks of the main window goes through IProgramWindow.

#include <QString>
#include <QStringList>

#include <functional>

class IProgramWindow;

// The program version the usage report names.
inline constexpr const char* KUsageReportVersion = "3.50-7";

// The usage report's text: {"version" : "3.50-7","StableCount" : S,"HorseCount" : H,
// "UserFeedCount" : U} on one line.
QString UsageReportJson(int StableCount, int HorseCount, int UserFeedCount);
// The request body: the UTF-8 byte-order mark, the text in UTF-8 and CR LF.
QByteArray UsageReportBody(int StableCount, int HorseCount, int UserFeedCount);

// The lines of the overview message for the main window's counts, the working feed
// collection and the user's own breeds.
QString LynvaleOverviewText(IProgramWindow& Main);

// Renews the offline copy of the default treatment names. The copy is replaced only by a
// status 200 answer that is a document with the root Treatments; any other answer keeps
// it byte for byte. True when it was replaced.
bool RefreshDefaultTreatments();

// The installer's address: the deployment's download base + "install/installlnv3.exe".
QString InstallerURL();
// An accepted update handed over: the user is told that Lynvale ends, and the installer's
// address is opened. The program's end is the caller's.
void HandOverLynvaleDownload();

class TSecondStartupPhase {
public:
    explicit TSecondStartupPhase(IProgramWindow& Main);

    // The whole phase. Stops after an accepted update (the program end is asked for).
    void InitialiserMain2();

    void InitializeUserSettings();
    // Offers a pending update when online. True when it was accepted: the installer's
    // address is opened and the program end asked for; the caller runs no further step.
    // Nothing is loaded or open yet, so the program ends without its close.
    bool ExitForLynvaleDownload();
    void BootAsVersion3();
    void ShowLynvaleOverview();
    // POST of the usage report; a failure is shown, nothing retried, the online state
    // left alone.
    void PostUsageReport();

    // The moves of the user's own feeds to the server, run online; the main window sets
    // them (nothing without).
    struct TFeedUploadSteps {
        // True when it asked for the program's end (nothing more runs then).
        std::function<bool()> ConvertToVersion340;
        std::function<void()> UploadOffLineUserFeeds;
    };
    void SetFeedUploadSteps(TFeedUploadSteps Steps) { FFeedUploadSteps = std::move(Steps); }
    bool ConvertToVersion340()
    {
        return FFeedUploadSteps.ConvertToVersion340 && FFeedUploadSteps.ConvertToVersion340();
    }
    void UploadOffLineUserFeeds()
    {
        if (FFeedUploadSteps.UploadOffLineUserFeeds)
            FFeedUploadSteps.UploadOffLineUserFeeds();
    }
    // The main window's commands follow the tree and the web-horse counts.
    void SetHorseAndStableControlVisibility();

    bool Stopped() const { return FStopped; }
    // The names of the steps run, in order.
    const QStringList& StepsRun() const { return FSteps; }

private:
    void Step(const QString& Name) { FSteps << Name; }
    // Whether the start was ended for lack of room (it then stops).
    bool OutOfRoom();

    IProgramWindow& FMain;
    TFeedUploadSteps FFeedUploadSteps;
    bool FStopped = false;
    QStringList FSteps;
};
