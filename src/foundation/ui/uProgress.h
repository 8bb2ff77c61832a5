#pragma once
// The progress window of long synchronous work: the current task, a detail line, a bar
// and a numbered log (newest first). It pumps the event queue after a report when 50 ms
// have passed since it last did, so the screen keeps painting while the caller's loop
// runs without a repaint for each of thousands of reports; Init and JobDone always pump. One global instance, made
// when first asked for and kept for the program's life; closing it only hides it.

#include "foundation/core/ProgressReporter.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

class TfrmProgress final : public QDialog, public IProgressReporter {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget* parent = nullptr);
    ~TfrmProgress() override;

    void Init(const QString& formCaption) override;
    void ClearControls() override;
    void InitProgressBar() override;
    void SetMax(int max) override;
    void ReportTask(const QString& taskName) override;
    void ReportTaskProgress(const QString& taskProgress) override;
    void ReportLogg(const QString& loggLine) override;
    void ReportProgress(int progress) override;
    void JobDone() override;
    void HideProgress() override;
    // Sets the captions from their translation keys.
    void Oversett();

    QLabel* lblTask;
    QLabel* lblTaskProgress;
    QProgressBar* ProgressBar1;
    QLabel* lblLogg;
    QListWidget* lbLogg;
    QPushButton* btnClose;
    QLabel* lblTesting;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void btnCloseClick();
    void PumpEventsAtMostEvery50Ms();
    int FLoggCount = 0;
    QElapsedTimer FLastPump;
};

// The global progress window, created (without owner) when it does not exist yet.
TfrmProgress& frmProgress();
// Whether the global progress window exists.
bool ProgressWindowExists();
// Frees the global progress window (the program's end, tests).
void FreeProgressWindow();
