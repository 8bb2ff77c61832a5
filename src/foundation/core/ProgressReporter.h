#pragma once
// How model code reports the progress of long work without knowing the progress
// window. The widget layer installs the window (TfrmProgress); tests install a
// recording fake; without either, reports go nowhere.

#include "foundation/core/ProgramState.h"
#include <QString>

class IProgressReporter {
public:
    virtual ~IProgressReporter() = default;
    // Starts a job: clears the log and the bar, sets the caption, shows the display.
    virtual void Init(const QString& formCaption) = 0;
    // Empties the log and resets the bar.
    virtual void ClearControls() = 0;
    // Bar at 0, log numbering restarts, bar visible.
    virtual void InitProgressBar() = 0;
    // The highest position the job will report.
    virtual void SetMax(int max) = 0;
    // The current task; also written to the log.
    virtual void ReportTask(const QString& taskName) = 0;
    // The detail line of the current task.
    virtual void ReportTaskProgress(const QString& taskProgress) = 0;
    // One numbered log line, newest first.
    virtual void ReportLogg(const QString& loggLine) = 0;
    virtual void ReportProgress(int progress) = 0;
    // The job has ended; the user may close the display.
    virtual void JobDone() = 0;
    // Takes the display away at once.
    virtual void HideProgress() = 0;
};

// Reports nothing.
class TNullProgressReporter final : public IProgressReporter {
public:
    void Init(const QString&) override {}
    void ClearControls() override {}
    void InitProgressBar() override {}
    void SetMax(int) override {}
    void ReportTask(const QString&) override {}
    void ReportTaskProgress(const QString&) override {}
    void ReportLogg(const QString&) override {}
    void ReportProgress(int) override {}
    void JobDone() override {}
    void HideProgress() override {}
};

// The slot behind ProgressReporter and SetProgressReporter.
inline IProgressReporter*& InstalledProgressReporterSlot()
{
    static IProgressReporter* reporter = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { reporter = nullptr; });
    (void)resetRegistered;
    return reporter;
}

// The installed reporter (never null).
inline IProgressReporter& ProgressReporter()
{
    static TNullProgressReporter none;
    IProgressReporter* r = InstalledProgressReporterSlot();
    return r ? *r : none;
}

// Installs Reporter (not owned); nullptr restores the silent default.
inline void SetProgressReporter(IProgressReporter* reporter)
{
    InstalledProgressReporterSlot() = reporter;
}
