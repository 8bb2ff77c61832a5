#include "uProgress.h"

#include "foundation/translation/uTranslationOrganizor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace {
TfrmProgress*& GlobalProgress()
{
    static TfrmProgress* window = nullptr;
    return window;
}

void PumpEvents() { QCoreApplication::processEvents(); }

// Reports come faster than a screen needs: the window is painted again at most this often.
constexpr qint64 KRepaintIntervalMs = 50;
} // namespace

void TfrmProgress::PumpEventsAtMostEvery50Ms()
{
    if (FLastPump.isValid() && FLastPump.elapsed() < KRepaintIntervalMs)
        return;
    PumpEvents();
    FLastPump.start();
}

TfrmProgress::TfrmProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmProgress"));
    setFixedSize(413, 265);
    setModal(false);

    lblTask = new QLabel(this);
    lblTask->setObjectName(QStringLiteral("lblTask"));
    lblTask->setGeometry(12, 8, 389, 20);
    lblTaskProgress = new QLabel(this);
    lblTaskProgress->setObjectName(QStringLiteral("lblTaskProgress"));
    lblTaskProgress->setGeometry(12, 30, 389, 20);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(12, 54, 389, 18);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    lblLogg = new QLabel(this);
    lblLogg->setObjectName(QStringLiteral("lblLogg"));
    lblLogg->setGeometry(12, 78, 389, 18);
    lbLogg = new QListWidget(this);
    lbLogg->setObjectName(QStringLiteral("lbLogg"));
    lbLogg->setGeometry(12, 98, 389, 124);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(313, 230, 88, 27);
    btnClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btnClose->setVisible(false);
    lblTesting = new QLabel(this);
    lblTesting->setObjectName(QStringLiteral("lblTesting"));
    lblTesting->setGeometry(12, 234, 280, 18);
    lblTesting->setVisible(false);

    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    Oversett();
}

TfrmProgress::~TfrmProgress()
{
    if (&ProgressReporter() == this)
        SetProgressReporter(nullptr);
    if (GlobalProgress() == this)
        GlobalProgress() = nullptr;
}

void TfrmProgress::Init(const QString& formCaption)
{
    ClearControls();
    lblTask->clear();
    lblTaskProgress->clear();
    setWindowTitle(formCaption);
    lbLogg->clear();
    btnClose->setVisible(false);
    ProgressBar1->setVisible(true);
    Oversett();
    show();
    PumpEvents();
    FLastPump.start();
}

void TfrmProgress::ClearControls()
{
    lbLogg->clear();
    InitProgressBar();
}

void TfrmProgress::InitProgressBar()
{
    ProgressBar1->setValue(0);
    FLoggCount = 0;
    ProgressBar1->setVisible(true);
}

void TfrmProgress::SetMax(int max)
{
    if (!ProgressBar1->isVisible())
        ProgressBar1->setVisible(true);
    ProgressBar1->setMaximum(max);
}

void TfrmProgress::ReportTask(const QString& taskName)
{
    lblTask->setText(taskName);
    ReportLogg(taskName);
}

void TfrmProgress::ReportTaskProgress(const QString& taskProgress)
{
    lblTaskProgress->setText(taskProgress);
    PumpEventsAtMostEvery50Ms();
}

void TfrmProgress::ReportLogg(const QString& loggLine)
{
    ++FLoggCount;
    lbLogg->insertItem(0, QString::number(FLoggCount) + ": " + loggLine);
    PumpEventsAtMostEvery50Ms();
}

void TfrmProgress::ReportProgress(int progress)
{
    // A value past the maximum leaves the bar full.
    ProgressBar1->setValue(ProgressBar1->maximum());
    ProgressBar1->setValue(progress);
    PumpEventsAtMostEvery50Ms();
}

void TfrmProgress::JobDone()
{
    btnClose->setVisible(true);
    ProgressBar1->setVisible(false);
    PumpEvents();
    FLastPump.start();
}

void TfrmProgress::HideProgress() { hide(); }

void TfrmProgress::Oversett()
{
    lblLogg->setText(TranslateText("ActionLogTxt"));
    btnClose->setText(TranslateText("CloseTxt"));
}

void TfrmProgress::closeEvent(QCloseEvent* event)
{
    hide();
    event->accept();
}

void TfrmProgress::keyPressEvent(QKeyEvent* event)
{
    // Escape would reject the dialog; the window closes only by its button or its caller.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmProgress::btnCloseClick()
{
    PumpEvents();
    hide();
}

TfrmProgress& frmProgress()
{
    if (!GlobalProgress()) {
        GlobalProgress() = new TfrmProgress;
        GlobalProgress()->setAttribute(Qt::WA_QuitOnClose, false);
    }
    return *GlobalProgress();
}

bool ProgressWindowExists() { return GlobalProgress() != nullptr; }

void FreeProgressWindow()
{
    delete GlobalProgress();
    GlobalProgress() = nullptr;
}
