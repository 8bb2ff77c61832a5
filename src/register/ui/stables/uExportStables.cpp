#include "uExportStables.h"
#include "foundation/ui/WaitCursor.h"

#include "register/seams/IStableRegister.h"
#include "register/seams/IStableMail.h"
#include "foundation/text/LineEnds.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgressReporter.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "register/stable/uCommitScope.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

#include <exception>

namespace {


QWidget* Panel(QWidget* Parent, const char* Name)
{
    auto* panel = new QWidget(Parent);
    panel->setObjectName(QString::fromLatin1(Name));
    return panel;
}

QPushButton* Button(QWidget* Parent, const char* Name)
{
    auto* button = new QPushButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    return button;
}

void ShowError(const std::exception& Error)
{
    UserNotifier().ShowMessage(T("ErrorTxt") + KCRLF + QString::fromUtf8(Error.what()));
}

// Waits Ms milliseconds while the screen keeps painting (the user's input waits).
void PauseShowing(int Ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < Ms) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(10);
    }
}

}

TfrmExportStables::TfrmExportStables(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmExportStables"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 420);

    paExport = Panel(this, "paExport");
    btnSaveExportFile = Button(paExport, "btnSaveExportFile");
    btnEmail = Button(paExport, "btnEmail");
    cbSaveAsIndividualFiles = new QCheckBox(paExport);
    cbSaveAsIndividualFiles->setObjectName(QStringLiteral("cbSaveAsIndividualFiles"));
    btnCancel = Button(paExport, "btnCancel");
    auto* exportRow = new QHBoxLayout(paExport);
    exportRow->setContentsMargins(0, 0, 0, 0);
    exportRow->addWidget(btnSaveExportFile);
    exportRow->addWidget(btnEmail);
    exportRow->addWidget(cbSaveAsIndividualFiles);
    exportRow->addStretch(1);
    exportRow->addWidget(btnCancel);

    paDelete = Panel(this, "paDelete");
    btnDeleteSelected = Button(paDelete, "btnDeleteSelected");
    btnCancelDelete = Button(paDelete, "btnCancelDelete");
    btnClose = Button(paDelete, "btnClose");
    auto* deleteRow = new QHBoxLayout(paDelete);
    deleteRow->setContentsMargins(0, 0, 0, 0);
    deleteRow->addWidget(btnDeleteSelected);
    deleteRow->addStretch(1);
    deleteRow->addWidget(btnCancelDelete);
    deleteRow->addWidget(btnClose);

    paSelections = Panel(this, "paSelections");
    lblSelectedCount = new QLabel(paSelections);
    lblSelectedCount->setObjectName(QStringLiteral("lblSelectedCount"));
    btnSelectAll = Button(paSelections, "btnSelectAll");
    btnClearSelections = Button(paSelections, "btnClearSelections");
    auto* selectionRow = new QHBoxLayout(paSelections);
    selectionRow->setContentsMargins(0, 0, 0, 0);
    selectionRow->addWidget(lblSelectedCount);
    selectionRow->addStretch(1);
    selectionRow->addWidget(btnSelectAll);
    selectionRow->addWidget(btnClearSelections);

    clStables = new QListWidget(this);
    clStables->setObjectName(QStringLiteral("clStables"));
    // Two columns: entries flow left to right, each half the list's width.
    clStables->setViewMode(QListView::ListMode);
    clStables->setFlow(QListView::LeftToRight);
    clStables->setWrapping(true);
    clStables->setResizeMode(QListView::Adjust);
    clStables->setSelectionMode(QAbstractItemView::NoSelection);
    clStables->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    clStables->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paExport);
    layout->addWidget(paDelete);
    layout->addWidget(paSelections);
    layout->addWidget(clStables, 1);

    connect(clStables, &QListWidget::itemChanged, this, [this] { UpdateSelectionControls(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(btnSelectAll); });
    connect(btnClearSelections, &QPushButton::clicked, this, [this] { btnSelectAllClick(btnClearSelections); });
    for (QPushButton* button : {btnCancel, btnCancelDelete, btnClose})
        connect(button, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnSaveExportFile, &QPushButton::clicked, this, [this] { btnSaveExportFileClick(); });
    connect(btnEmail, &QPushButton::clicked, this, [this] { btnEmailClick(); });
    connect(btnDeleteSelected, &QPushButton::clicked, this, [this] { btnDeleteSelectedClick(); });

    SetFormMode(esModeExport);
    UpdateSelectionControls();
}

void TfrmExportStables::SetFormMode(TfrmExportStablesMode AFormMode)
{
    FFormMode = AFormMode;
    paExport->setVisible(FFormMode == esModeExport);
    paDelete->setVisible(FFormMode == esModeDelete);
    const QString stables = TLower("StablesTxt");
    setWindowTitle((FFormMode == esModeExport ? T("ExportTxt") : T("DeleteTxt")) + u' ' + stables);
    btnSaveExportFile->setText(T("SaveFileTxt") + u' ' + TLower("ExportFileTxt"));
    btnEmail->setText(T("EmailTxt") + u' ' + TranslateNoun(QStringLiteral("StablesTxt")));
    btnCancel->setText(T("CancelTxt"));
    cbSaveAsIndividualFiles->setText(T("SaveAsIndividualFilesTxt"));
    btnClose->setText(T("CloseTxt"));
    btnDeleteSelected->setText(T("DeleteSelectedTxt"));
    btnCancelDelete->setText(T("CancelTxt"));
    btnSelectAll->setText(T("SelectAllTxt"));
    btnClearSelections->setText(T("ResetTxt"));
    UpdateSelectionControls();
}

QStringList TfrmExportStables::CheckedStableNames() const
{
    QStringList names;
    for (int i = 0; i < clStables->count(); ++i)
        if (clStables->item(i)->checkState() == Qt::Checked)
            names << clStables->item(i)->text();
    return names;
}

QList<TStable*> TfrmExportStables::CheckedStables() const
{
    QList<TStable*> stables;
    for (const QString& name : CheckedStableNames())
        if (TStable* stable = StableRegister().GetStable(name))
            stables << stable;
    return stables;
}

void TfrmExportStables::FillStableList()
{
    QStringList names;
    StableRegister().GetStableNames(names);
    const QSignalBlocker block(clStables);
    clStables->clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, clStables);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    UpdateColumnWidth();
}

void TfrmExportStables::UpdateSelectionControls()
{
    const int total = clStables->count();
    const int checked = static_cast<int>(CheckedStableNames().size());
    if (total == 0)
        lblSelectedCount->setText(QStringLiteral("0 ") + T("StablesTxt"));
    else
        lblSelectedCount->setText(QStringLiteral("%1/%2 ").arg(checked).arg(total) + T("StablesSelectedTxt"));
    const bool any = checked > 0;
    btnSaveExportFile->setEnabled(any);
    btnClearSelections->setEnabled(any);
    btnEmail->setEnabled(any);
    btnDeleteSelected->setEnabled(any);
    btnSelectAll->setEnabled(checked < total);
}

void TfrmExportStables::SetChecks(bool Checked)
{
    {
        const QSignalBlocker block(clStables);
        for (int i = 0; i < clStables->count(); ++i)
            clStables->item(i)->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
    }
    clStables->viewport()->update();
    UpdateSelectionControls();
}

void TfrmExportStables::btnSelectAllClick(QPushButton* Sender) { SetChecks(Sender == btnSelectAll); }

void TfrmExportStables::btnCancelClick()
{
    // Inside the main window's MDI area the frame closes, which closes this window.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

QString TfrmExportStables::CollectionFileName(int Count)
{
    return TPreferences::ExportImportFolder() + QStringLiteral("StableCollection[") + QString::number(Count) + u'-' +
           SafeFileNamePart(T("StablesTxt")) + QStringLiteral("].xml");
}

QString TfrmExportStables::EmailFileName(int Count)
{
    return TPreferences::ExportImportFolder() + QStringLiteral("StableCollection_") + QString::number(Count) +
           QStringLiteral(" Stables.xml");
}

void TfrmExportStables::btnSaveExportFileClick()
{
    const QList<TStable*> stables = CheckedStables();
    if (stables.isEmpty())
        return;
    TWaitCursor wait;
    QDir().mkpath(TPreferences::ExportImportFolder());
    if (cbSaveAsIndividualFiles->isChecked()) {
        for (TStable* stable : stables) {
            try {
                stable->SaveAsExportFile(true);
            } catch (const std::exception& e) {
                ShowError(e);
                return;
            }
        }
        return;
    }
    const QString fileName = CollectionFileName(static_cast<int>(stables.size()));
    QStringList sl;
    try {
        GStableCollection().SelectedStablesAsStableCollectionXML(stables, sl);
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    if (!SaveStableExportCollection(fileName, sl))
        return;
    UserNotifier().ShowMessage(QString::number(stables.size()) + u' ' + T("StablesTxt") + u' ' + TLower("SavedAsTxt") +
                               u' ' + TLower("ACollectionOfTxt") + u' ' + TLower("StablesTxt") + KCRLF + KCRLF +
                               QDir::toNativeSeparators(fileName));
}

void TfrmExportStables::btnEmailClick()
{
    const QStringList names = CheckedStableNames();
    if (names.isEmpty())
        return;
    const QString fileName = EmailFileName(static_cast<int>(names.size()));
    const QList<TStable*> stables = CheckedStables();
    const int total = static_cast<int>(stables.size());
    QStringList sl;
    IProgressReporter& progress = ProgressReporter();
    progress.Init(T("ExportACollectionOfStablesTxt"));
    progress.InitProgressBar();
    progress.SetMax(qMax(0, total - 1));
    try {
        StableExportCollectionLines(stables, sl, false, [&](int Done, TStable& Stable) {
            progress.ReportProgress(Done);
            progress.ReportTaskProgress(QStringLiteral("%1/%2 - ").arg(Done).arg(total) + Stable.Name());
            progress.ReportLogg(Stable.Name() + QStringLiteral("    ") + QString::number(Stable.ActiveHorseCount()) + u' ' +
                                T("HorsesTxt"));
        });
    } catch (const std::exception& e) {
        progress.HideProgress();
        ShowError(e);
        return;
    }
    PauseShowing(ProgressDonePauseMs);
    progress.JobDone();
    QDir().mkpath(TPreferences::ExportImportFolder());
    // A file that could not be written is not mailed.
    if (!SaveStableExportCollection(fileName, sl))
        return;

    QStringList body{QStringLiteral("File for import in recipient's Lynvale program containing stables:")};
    for (const TStable* stable : stables)
        body << stable->Name();
    TWaitCursor wait;
    try {
        SendStableMail(PlaceholderRecipient(), QString(), QString(), QStringLiteral("StableCollection"), JoinCrLf(body),
                       {fileName});
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

void TfrmExportStables::btnDeleteSelectedClick()
{
    const QStringList names = CheckedStableNames();
    if (names.isEmpty())
        return;
    const int answer = YesNoDialog(T("StablesTxt"),
                                   T("DeleteTxt") + u' ' + QString::number(names.size()) + u' ' + TLower("StablesTxt") +
                                       u'?',
                                   T("AllHorsesWillBeDeletedTxt") + u'!' + KCRLF + T("ConfirmDeletionTxt"));
    if (answer != mrYes)
        return;
    {
        TWaitCursor wait;
        // One save when all of them are gone.
        const TCommitScope commit(QStringLiteral("DeleteStableByNode "));
        for (const QString& name : names)
            if (TStable* stable = StableRegister().GetStable(name))
                StableRegister().DeleteStableByNode(stable);
    }
    FillStableList();
    UpdateSelectionControls();
}

void TfrmExportStables::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    if (Event->spontaneous())
        return;
    FillStableList();
    cbSaveAsIndividualFiles->setChecked(false);
    UpdateSelectionControls();
}

void TfrmExportStables::closeEvent(QCloseEvent* Event)
{
    QWidget::closeEvent(Event);
    emit FormClosed();
}

bool TfrmExportStables::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == clStables->viewport() && Event->type() == QEvent::Resize)
        UpdateColumnWidth();
    return QWidget::eventFilter(Watched, Event);
}

void TfrmExportStables::UpdateColumnWidth()
{
    // The list keeps room for a vertical scroll bar when it wraps.
    const int room = clStables->maximumViewportSize().width() -
                     clStables->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, clStables);
    const int width = qMax(40, room / 2 - 1);
    const int height = qMax(clStables->fontMetrics().height() + 8, 22);
    clStables->setGridSize(QSize(width, height));
}
