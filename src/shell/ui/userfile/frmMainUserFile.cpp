#include "frmMainUserFile.h"

#include "foundation/ui/VCLRoutinesWidgets.h"
#include "shell/backup/uAutomaticBackups.h"
#include "shell/ui/dialogs/frmBackupChoice.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <utility>

TMainUserFile::TMainUserFile(QWidget* Window, QLabel* AutosaveLabel, TMainUserFileHooks Hooks)
    : QObject(Window)
    , FWindow(Window)
    , FAutosaveLabel(AutosaveLabel)
    , FHooks(std::move(Hooks))
    , FAutosave(TAutosaveSource{[this] { return StablesXmlBytes(); },
                                [this] { return FHooks.StableCount ? FHooks.StableCount() : 0; },
                                [this] { return FHooks.HorseCount ? FHooks.HorseCount() : 0; }})
{
    tiAutosave = new QTimer(this);
    tiAutosave->setObjectName(QStringLiteral("tiAutosave"));
    tiAutosave->setInterval(60000);
    connect(tiAutosave, &QTimer::timeout, this, &TMainUserFile::tiAutosaveTimer);
    // A tick held back by a running request is tried again shortly.
    FAutosave.OnTickHeld = [this] {
        QTimer::singleShot(250, this, [this] {
            if (FAutosave.RunPendingTick() && FAutosaveLabel)
                FAutosaveLabel->setText(FAutosave.LabelText());
        });
    };

    miRecoverAutomaticBackup = new QAction(this);
    miRecoverAutomaticBackup->setObjectName(QStringLiteral("miRecoverAutomaticBackup"));
    miRecoverAutomaticBackup->setText(TranslateText(QStringLiteral("RecoverAutomaticBackupMenuTxt")));
    miRecoverAutomaticBackup->setVisible(false);
    connect(miRecoverAutomaticBackup, &QAction::triggered, this, &TMainUserFile::miRecoverAutomaticBackupClick);
}

void TMainUserFile::SetAutosaveEnabled(bool Enabled)
{
    if (Enabled)
        tiAutosave->start();
    else
        tiAutosave->stop();
}

bool TMainUserFile::AutosaveEnabled() const { return tiAutosave->isActive(); }

void TMainUserFile::tiAutosaveTimer()
{
    if (FAutosave.Tick() && FAutosaveLabel)
        FAutosaveLabel->setText(FAutosave.LabelText());
}

QByteArray TMainUserFile::StablesXmlBytes() const
{
    const QList<TStable*> stables = FHooks.TreeStables ? FHooks.TreeStables() : QList<TStable*>();
    return FHooks.StablesXmlBytes ? FHooks.StablesXmlBytes(stables) : QByteArray();
}

void TMainUserFile::UpdateRecoverVisibility()
{
    miRecoverAutomaticBackup->setText(TranslateText(QStringLiteral("RecoverAutomaticBackupMenuTxt")));
    const int stables = FHooks.StableCount ? FHooks.StableCount() : 0;
    const int horses = FHooks.HorseCount ? FHooks.HorseCount() : 0;
    miRecoverAutomaticBackup->setVisible(RecoverAutomaticBackupVisible(stables, horses, AutomaticBackupFileCount()));
}

void TMainUserFile::miRecoverAutomaticBackupClick()
{
    const int stables = FHooks.StableCount ? FHooks.StableCount() : 0;
    const int horses = FHooks.HorseCount ? FHooks.HorseCount() : 0;
    if (!FHooks.RestoreTarget || stables > 0 || horses > 0) {
        ::miRecoverAutomaticBackup(stables, horses);
        return;
    }
    const std::unique_ptr<IBackupRestoreTarget> target = FHooks.RestoreTarget();
    RecoverAutomaticBackup(*target, [this](const QStringList& Items) {
        if (RecoverChoiceAnswer)
            return RecoverChoiceAnswer(Items);
        bool ok = false;
        const QString item = QInputDialog::getItem(FWindow, miRecoverAutomaticBackup->text(),
                                                   TranslateText(QStringLiteral("BackupFileTxt")), Items, 0, false, &ok);
        return ok ? static_cast<int>(Items.indexOf(item)) : -1;
    });
    UpdateRecoverVisibility();
}

TBackupLocalHooks TMainUserFile::BackupLocalHooks()
{
    TBackupLocalHooks hooks;
    hooks.AskChoice = [this] {
        if (BackupChoiceAnswer)
            return BackupChoiceAnswer();
        TfrmBackupChoice dialog(FWindow);
        dialog.Oversett();
        dialog.exec();
        switch (dialog.Choice()) {
        case TBackupChoice::DefaultFolder:
            return TBackupFolderChoice::DefaultFolder;
        case TBackupChoice::UserSelected:
            return TBackupFolderChoice::UserSelected;
        case TBackupChoice::Cancel:
            break;
        }
        return TBackupFolderChoice::Cancel;
    };
    hooks.BrowseForFolder = [this] {
        if (BackupFolderAnswer)
            return BackupFolderAnswer();
        QString folder;
        return BrowseForFolder(TranslateText(QStringLiteral("BackUpInDirectoryTxt")), folder) ? folder : QString();
    };
    hooks.SaveAndCloseWindows = FHooks.SaveAndCloseWindows;
    hooks.WaitCursor = [](bool On) { SetWaitCursor(On); };
    return hooks;
}

bool TMainUserFile::BackupLocal(bool Silent, QString* Target) { return ::BackupLocal(Silent, BackupLocalHooks(), Target); }

void TMainUserFile::SetWaitCursor(bool On)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (On)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QSize TMainUserFile::WindowSize() const { return FWindow ? FWindow->size() : QSize(); }

QSize TMainUserFile::ScreenSize() const
{
    QScreen* screen = FWindow ? FWindow->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}
