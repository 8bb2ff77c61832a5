#include "uAutomaticBackups.h"

#include "foundation/core/MappedFile.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/xml/XmlNode.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "register/stable/uUserDataSaveSoon.h"
#include "shell/userdata/uAutosave.h"
#include "shell/userdata/uBootUserData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>
#include <exception>

namespace {

const QString KStableCollectionTag = QStringLiteral("StableCollection");
const QString KStableTag = QStringLiteral("Stable");
const QString KHorseCollectionTag = QStringLiteral("HorseCollection");
const QString KHorseTag = QStringLiteral("Horse");

// Stables and horses under a register's document element (the horses of each stable's
// first horse collection); false when the element is no StableCollection.
bool CountRegister(const TXmlNode& Root, int& Stables, int& Horses)
{
    if (Root.tagName() != KStableCollectionTag)
        return false;
    Stables = 0;
    Horses = 0;
    for (TXmlNode s = Root.firstChildElement(KStableTag); !s.isNull(); s = s.nextSiblingElement(KStableTag)) {
        ++Stables;
        const TXmlNode horses = s.firstChildElement(KHorseCollectionTag);
        for (TXmlNode h = horses.firstChildElement(KHorseTag); !h.isNull(); h = h.nextSiblingElement(KHorseTag))
            ++Horses;
    }
    return true;
}

// The same of a text the light document refuses (a document type, another encoding ...),
// read as the DOM reads it but as a stream: false when the DOM would not read it.
bool CountRegisterStream(QIODevice& Device, int& Stables, int& Horses)
{
    QXmlStreamReader reader(&Device);
    reader.setNamespaceProcessing(false);
    bool root = false;
    bool inStable = false;
    bool collectionSeen = false;
    bool inFirstCollection = false;
    int depth = 0;
    Stables = 0;
    Horses = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            const QStringView name = reader.qualifiedName();
            if (depth == 1) {
                root = name == KStableCollectionTag;
            } else if (depth == 2 && name == KStableTag) {
                ++Stables;
                inStable = true;
                collectionSeen = false;
            } else if (depth == 3 && inStable && name == KHorseCollectionTag) {
                inFirstCollection = !collectionSeen;
                collectionSeen = true;
            } else if (depth == 4 && inFirstCollection && name == KHorseTag) {
                ++Horses;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (depth == 3)
                inFirstCollection = false;
            else if (depth == 2)
                inStable = false;
            --depth;
            break;
        default:
            break;
        }
    }
    return !reader.hasError() && root;
}

// The files of the automatic-backup folder a list holds, newest first (equal times by name).
QFileInfoList AutomaticBackupFilesNewestFirst()
{
    const QDir folder(TPreferences::AutomaticBackupFolder());
    QFileInfoList files = folder.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    std::stable_sort(files.begin(), files.end(),
                     [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    return files;
}

} // namespace

bool ReadAutomaticBackup(const QString& FileName, TAutomaticBackup& Backup)
{
    int stables = 0;
    int horses = 0;
    bool readable = false;
    {
        TMappedFile file;
        if (!file.Open(FileName))
            return false;
        // Only the register's upper levels are kept; the pages read go back as it goes on.
        TXmlLiteDocument document;
        const bool light = document.setContent(file.Bytes(), 3, [&file](qsizetype UpTo) { file.Release(0, UpTo); });
        file.ReleaseAll();
        if (light) {
            readable = CountRegister(document.documentElement(), stables, horses);
        } else {
            QFile stream(FileName);
            readable = stream.open(QIODevice::ReadOnly) && CountRegisterStream(stream, stables, horses);
        }
    }
    // An empty register brings nothing back.
    if (!readable || (stables == 0 && horses == 0))
        return false;
    const QFileInfo info(FileName);
    Backup.FileName = info.absoluteFilePath();
    Backup.Saved = info.lastModified();
    Backup.Stables = stables;
    Backup.Horses = horses;
    return true;
}

QList<TAutomaticBackup> ReadableAutomaticBackups()
{
    QList<TAutomaticBackup> backups;
    for (const QFileInfo& file : AutomaticBackupFilesNewestFirst()) {
        TAutomaticBackup backup;
        if (ReadAutomaticBackup(file.absoluteFilePath(), backup))
            backups << backup;
    }
    return backups;
}

bool NewestReadableAutomaticBackup(TAutomaticBackup& Backup)
{
    for (const QFileInfo& file : AutomaticBackupFilesNewestFirst())
        if (ReadAutomaticBackup(file.absoluteFilePath(), Backup))
            return true;
    return false;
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
    TAutomaticBackup checked;
    if (!ReadAutomaticBackup(Backup.FileName, checked)) {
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
    if (!SaveFileCopy(Backup.FileName, UserDataFileName(), &error)) {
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
    // Only the kept copy is read: the other backups are not offered here.
    const QString text = TranslateText(QStringLiteral("NewerAutosaveKeptTxt")) + u':' + KCRLF + QDir::toNativeSeparators(kept);
    TAutomaticBackup backup;
    if (!ReadAutomaticBackup(kept, backup)) {
        UserNotifier().ShowMessage(text);
        KeptAutosaveCopyAnswered();
        return false;
    }
    // Asked again at the next start when this one ends before the answer is carried out.
    const bool restored = UserNotifier().Ask(TDialogKind::YesNo, TranslateText(QStringLiteral("LynvaleTxt")),
                                             text + KCRLF + KCRLF + TranslateText(QStringLiteral("RestoreNewerAutosaveTxt"))
                                                 + KCRLF + AutomaticBackupCaption(backup))
                              == TDialogAnswer::Yes
                          && RestoreAutomaticBackup(backup, Target);
    KeptAutosaveCopyAnswered();
    return restored;
}

bool OfferAutomaticBackupAfterDamagedStart(IBackupRestoreTarget& Target)
{
    const TUserDataLoadReport report = LastUserDataLoadReport();
    if (!report.Damaged)
        return OfferKeptAutosaveCopy(Target);
    // The newest backup offered below is the kept copy when it is the newest.
    QString text = TranslateText(QStringLiteral("DamagedUserDataKeptTxt")) + u':' + KCRLF
                   + QDir::toNativeSeparators(report.ErrorCopy.isEmpty() ? UserDataFileName() : report.ErrorCopy);
    TAutomaticBackup newest;
    if (!NewestReadableAutomaticBackup(newest)) {
        UserNotifier().ShowMessage(text + KCRLF + KCRLF + TranslateText(QStringLiteral("NoReadableAutomaticBackupTxt"))
                                   + u':' + KCRLF + QDir::toNativeSeparators(TPreferences::AutomaticBackupFolder()));
        KeptAutosaveCopyAnswered();
        return false;
    }
    text += KCRLF + KCRLF + TranslateText(QStringLiteral("RestoreNewestAutomaticBackupTxt")) + KCRLF
            + AutomaticBackupCaption(newest);
    const bool restored =
        UserNotifier().Ask(TDialogKind::YesNo, TranslateText(QStringLiteral("LynvaleTxt")), text) == TDialogAnswer::Yes
        && RestoreAutomaticBackup(newest, Target);
    KeptAutosaveCopyAnswered();
    return restored;
}
