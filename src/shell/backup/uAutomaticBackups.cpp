#include "uAutomaticBackups.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "register/stable/uUserDataSaveSoon.h"
#include "shell/userdata/uAutosave.h"
#include "shell/userdata/uBootUserData.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <exception>

namespace {

QByteArray ReadAll(const QString& FileName, bool* Ok)
{
    QFile file(FileName);
    *Ok = file.open(QIODevice::ReadOnly);
    return *Ok ? file.readAll() : QByteArray();
}

// Stables and horses of a register's bytes; false when they do not parse as one.
bool CountRegister(const QByteArray& Bytes, int& Stables, int& Horses)
{
    QDomDocument document;
    if (!document.setContent(Bytes))
        return false;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QStringLiteral("StableCollection"))
        return false;
    Stables = 0;
    Horses = 0;
    for (QDomElement s = root.firstChildElement(QStringLiteral("Stable")); !s.isNull();
         s = s.nextSiblingElement(QStringLiteral("Stable"))) {
        ++Stables;
        const QDomElement horses = s.firstChildElement(QStringLiteral("HorseCollection"));
        for (QDomElement h = horses.firstChildElement(QStringLiteral("Horse")); !h.isNull();
             h = h.nextSiblingElement(QStringLiteral("Horse")))
            ++Horses;
    }
    return true;
}

} // namespace

QList<TAutomaticBackup> ReadableAutomaticBackups()
{
    QList<TAutomaticBackup> backups;
    const QDir folder(TPreferences::AutomaticBackupFolder());
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        bool ok = false;
        const QByteArray bytes = ReadAll(file.absoluteFilePath(), &ok);
        TAutomaticBackup backup;
        // An empty register brings nothing back.
        if (!ok || !CountRegister(bytes, backup.Stables, backup.Horses) || (backup.Stables == 0 && backup.Horses == 0))
            continue;
        backup.FileName = file.absoluteFilePath();
        backup.Saved = file.lastModified();
        backups << backup;
    }
    std::stable_sort(backups.begin(), backups.end(),
                     [](const TAutomaticBackup& a, const TAutomaticBackup& b) { return a.Saved > b.Saved; });
    return backups;
}

QString AutomaticBackupCaption(const TAutomaticBackup& Backup)
{
    const QLocale locale;
    return locale.toString(Backup.Saved.date(), GFormatSettings().ShortDateFormat) + u' '
           + locale.toString(Backup.Saved.time(), QStringLiteral("HH:mm")) + QStringLiteral("   ")
           + QString::number(Backup.Stables) + u' ' + TranslateTextLowerFirst(QStringLiteral("StablesTxt")) + QStringLiteral(", ")
           + QString::number(Backup.Horses) + u' ' + TranslateTextLowerFirst(QStringLiteral("HorsesTxt")) + QStringLiteral("   ")
           + QFileInfo(Backup.FileName).fileName();
}

bool RestoreAutomaticBackup(const TAutomaticBackup& Backup, IBackupRestoreTarget& Target)
{
    // The backup is read and checked before anything changes.
    bool ok = false;
    const QByteArray bytes = ReadAll(Backup.FileName, &ok);
    int stables = 0;
    int horses = 0;
    if (!ok || !CountRegister(bytes, stables, horses)) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("CouldNotOpenTxt")) + u' '
                                   + TranslateTextLowerFirst(QStringLiteral("FileTxt")) + KCRLF
                                   + QDir::toNativeSeparators(Backup.FileName));
        return false;
    }
    const QString kept = Target.BackupPresentData();
    if (kept.isEmpty())
        return false;

    Target.SetAutosaveEnabled(false);
    Target.SetWaitCursor(true);
    Target.SaveAndCloseWindows();
    QString error;
    CancelUserDataSaveSoon();
    if (!SaveFileAtomically(UserDataFileName(), bytes, &error)) {
        UserNotifier().ShowMessage(CouldNotSaveMessage(UserDataFileName(), error));
        Target.SetWaitCursor(false);
        Target.SetAutosaveEnabled(true);
        return false;
    }
    const QList<TStable*> before = Target.TreeStables();
    for (TStable* stable : before)
        GStableCollection().RemoveStable(stable);
    Target.ClearTreeForRestore();
    QStringList problems;
    {
        TUserDataLoadingScope loading;
        LoadXMLStablesAndHorsesFromStablesXML(problems);
    }
    ProgramLog(QStringLiteral("Automatic backup restored: ") + Backup.FileName);
    Target.SetWaitCursor(false);
    Target.SetAutosaveEnabled(true);
    if (!problems.isEmpty())
        ReportLoadingProblems(problems);
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("BackupRestoredTxt")) + KCRLF
                               + QDir::toNativeSeparators(Backup.FileName) + KCRLF + KCRLF
                               + TranslateText(QStringLiteral("DataBeforeRestoreKeptInTxt")) + u':' + KCRLF
                               + QDir::toNativeSeparators(kept));
    return true;
}

bool RecoverAutomaticBackup(IBackupRestoreTarget& Target, const std::function<int(const QStringList&)>& Choose)
{
    const QList<TAutomaticBackup> backups = ReadableAutomaticBackups();
    if (backups.isEmpty()) {
        UserNotifier().ShowMessage(RecoverAutomaticBackupText(AutomaticBackupFileCount(), TPreferences::AutomaticBackupFolder(),
                                                              TPreferences::UserDataFolder()));
        return false;
    }
    QStringList captions;
    for (const TAutomaticBackup& backup : backups)
        captions << AutomaticBackupCaption(backup);
    const int pick = Choose ? Choose(captions) : -1;
    if (pick < 0 || pick >= backups.size())
        return false;
    const TDialogAnswer answer =
        UserNotifier().Ask(TDialogKind::YesNo, TranslateText(QStringLiteral("LynvaleTxt")),
                           TranslateText(QStringLiteral("RestoreAutomaticBackupQuestionTxt")) + KCRLF + KCRLF + captions[pick]);
    if (answer != TDialogAnswer::Yes)
        return false;
    return RestoreAutomaticBackup(backups[pick], Target);
}

bool OfferKeptAutosaveCopy(IBackupRestoreTarget& Target)
{
    const QString kept = LastKeptAutosaveCopy();
    if (kept.isEmpty())
        return false;
    LastKeptAutosaveCopy().clear(); // told once
    const QString text = TranslateText(QStringLiteral("NewerAutosaveKeptTxt")) + u':' + KCRLF + QDir::toNativeSeparators(kept);
    const QList<TAutomaticBackup> backups = ReadableAutomaticBackups();
    const auto found = std::find_if(backups.begin(), backups.end(),
                                    [&kept](const TAutomaticBackup& b) { return QFileInfo(b.FileName) == QFileInfo(kept); });
    if (found == backups.end()) {
        UserNotifier().ShowMessage(text);
        return false;
    }
    if (UserNotifier().Ask(TDialogKind::YesNo, TranslateText(QStringLiteral("LynvaleTxt")),
                           text + KCRLF + KCRLF + TranslateText(QStringLiteral("RestoreNewerAutosaveTxt")) + KCRLF
                               + AutomaticBackupCaption(*found))
        != TDialogAnswer::Yes)
        return false;
    return RestoreAutomaticBackup(*found, Target);
}

bool OfferAutomaticBackupAfterDamagedStart(IBackupRestoreTarget& Target)
{
    const TUserDataLoadReport report = LastUserDataLoadReport();
    if (!report.Damaged)
        return OfferKeptAutosaveCopy(Target);
    LastKeptAutosaveCopy().clear(); // the newest backup offered below is that copy when it is newest
    QString text = TranslateText(QStringLiteral("DamagedUserDataKeptTxt")) + u':' + KCRLF
                   + QDir::toNativeSeparators(report.ErrorCopy.isEmpty() ? UserDataFileName() : report.ErrorCopy);
    const QList<TAutomaticBackup> backups = ReadableAutomaticBackups();
    if (backups.isEmpty()) {
        UserNotifier().ShowMessage(text + KCRLF + KCRLF + TranslateText(QStringLiteral("NoReadableAutomaticBackupTxt"))
                                   + u':' + KCRLF + QDir::toNativeSeparators(TPreferences::AutomaticBackupFolder()));
        return false;
    }
    text += KCRLF + KCRLF + TranslateText(QStringLiteral("RestoreNewestAutomaticBackupTxt")) + KCRLF
            + AutomaticBackupCaption(backups.first());
    if (UserNotifier().Ask(TDialogKind::YesNo, TranslateText(QStringLiteral("LynvaleTxt")), text) != TDialogAnswer::Yes)
        return false;
    return RestoreAutomaticBackup(backups.first(), Target);
}
