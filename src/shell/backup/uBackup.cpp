#include "uBackup.h"

#include "foundation/server/uServerCall.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/Countries.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/FreedMemory.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/xml/XMLRoutines.h"
#include "shell/userdata/uAutosave.h"
#include "nutrition/feedlists/uFeedList.h"
#include "foundation/settings/uLogs.h"
#include "register/horse/uHorse.h"
#include "register/seams/ITreeServerMirror.h"
#include "register/stable/HorseDict.h"
#include "register/stable/uStable.h"
#include "foundation/settings/UserAccount.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <exception>
#include <functional>
#include <vector>

namespace {

QString WithSlash(const QString& Folder)
{
    return Folder.endsWith(u'/') ? Folder : Folder + u'/';
}

QString WithoutSlash(const QString& Folder)
{
    return Folder.endsWith(u'/') ? Folder.chopped(1) : Folder;
}

QString ErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The backup file carries no stable IDs: a restored stable and its horses take those of the
// stable of that name shown before (a horse keeps one it was read with), unless the server
// answers that it has no such object (404). Offline, or when the server cannot be asked,
// the ID is kept.
void KeepServerIds(TStable& Restored, const QList<TStable*>& Before)
{
    const TStable* old = nullptr;
    for (const TStable* s : Before)
        if (s && s->Name() == Restored.Name())
            old = s;
    const int user = UserAccount().UserID;
    if (old && Restored.ServerID() <= 0 && old->ServerID() > 0) {
        int status = 0;
        TreeServerMirror().ServerHasStable(user, old->ServerID(), status);
        if (status != 404)
            Restored.SetServerID(old->ServerID());
    }
    Restored.HorseCollection().ForEach([&](THorse& horse) {
        const THorse* before = old ? old->GetHorse(horse.Name()) : nullptr;
        const int id = horse.ServerID() > 0 ? horse.ServerID() : before ? before->ServerID() : 0;
        if (id <= 0)
            return;
        int status = 0;
        TreeServerMirror().ServerHasHorse(user, id, status);
        horse.SetServerID(status == 404 ? 0 : id);
    });
}

} // namespace

// ---- local backup

QString LocalBackupTargetIn(const QString& Folder)
{
    return WithSlash(Folder) + QStringLiteral("Save_") + TodayFolderName();
}

QString FreeLocalBackupTarget(const QString& Target)
{
    const QString base = WithoutSlash(Target);
    const auto taken = [](const QString& Path) {
        const QFileInfo info(Path);
        return info.exists() || info.isSymLink();
    };
    QString name = base;
    for (int counter = 2; taken(name); ++counter)
        name = base + u'_' + QString::number(counter);
    return name + u'/';
}

QString DefaultLocalBackupTarget()
{
    QString folder = TPreferences::DefaultBackupFolder();
    // A default folder that already is today's backup folder is not nested again.
    const qsizetype at = folder.indexOf(QStringLiteral("Save_") + TodayFolderName());
    if (at >= 0)
        folder = folder.left(at);
    return LocalBackupTargetIn(folder);
}

bool CopyFilesIntoFolder(const QString& Source, const QString& Target, QString* Error,
                         const std::function<void()>& BeforeFile)
{
    if (!QDir().mkpath(Target)) {
        if (Error)
            *Error = TranslateText(QStringLiteral("FailedToCreateTxt")) + u' ' + Target;
        return false;
    }
    const QFileInfoList files = QDir(Source).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        if (BeforeFile)
            BeforeFile();
        QFile in(file.absoluteFilePath());
        if (!in.open(QIODevice::ReadOnly)) {
            if (Error)
                *Error = file.absoluteFilePath() + KCRLF + in.errorString();
            return false;
        }
        // Copied a piece at a time: UserData.xml of a large register is never held whole.
        bool readFailed = false;
        const auto copy = [&in, &readFailed](QIODevice& Device) {
            QByteArray piece(qsizetype(1) << 20, Qt::Uninitialized);
            for (;;) {
                const qint64 n = in.read(piece.data(), piece.size());
                if (n < 0 || in.error() != QFileDevice::NoError) {
                    readFailed = true;
                    return false;
                }
                if (n == 0)
                    return true;
                if (Device.write(piece.constData(), n) != n)
                    return false;
            }
        };
        QString reason;
        const QString target = WithSlash(Target) + file.fileName();
        const bool saved = SaveFileAtomically(target, copy, &reason);
        if (readFailed) {
            if (Error)
                *Error = file.absoluteFilePath() + KCRLF + in.errorString();
            return false;
        }
        if (!saved) {
            if (Error)
                *Error = target + KCRLF + reason;
            return false;
        }
    }
    return true;
}

bool CopyUserDataIntoBackup(const QString& SaveFolder, const QString& Target, QString* Error,
                            const std::function<void()>& BeforeFile)
{
    const QFileInfoList folders = QDir(SaveFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& folder : folders) {
        const QString name = folder.fileName();
        if (name.contains(QStringLiteral("UserData"))) {
            if (!CopyFilesIntoFolder(folder.absoluteFilePath(), WithSlash(Target) + QStringLiteral("UserData/"), Error,
                                     BeforeFile))
                return false;
        } else if (name.contains(QStringLiteral("Feeds"))) {
            for (int code : ValidCountries()) {
                const QString countryFolder = folder.absoluteFilePath() + u'/' + QString::number(code);
                if (!QFileInfo(countryFolder).isDir())
                    continue;
                const QString into = WithSlash(Target) + QStringLiteral("Feeds/") + QString::number(code) + u'/';
                if (!CopyFilesIntoFolder(countryFolder, into, Error, BeforeFile))
                    return false;
            }
        }
    }
    return true;
}

QString WithoutPartialBackup(const QString& Partial)
{
    QDir folder(Partial);
    if (!folder.exists() || folder.removeRecursively())
        return QString();
    ProgramLog(QStringLiteral("BackupLocal: the incomplete backup could not be removed: ") + Partial);
    return Partial;
}

bool BackupLocal(bool Silent, const TBackupLocalHooks& Hooks, QString* Target)
{
    QString target = DefaultLocalBackupTarget();
    if (!Silent) {
        const TBackupFolderChoice choice = Hooks.AskChoice ? Hooks.AskChoice() : TBackupFolderChoice::DefaultFolder;
        if (choice == TBackupFolderChoice::Cancel)
            return false;
        if (choice == TBackupFolderChoice::UserSelected) {
            const QString folder = Hooks.BrowseForFolder ? Hooks.BrowseForFolder() : QString();
            if (folder.isEmpty())
                return false;
            target = LocalBackupTargetIn(folder);
        }
    }
    // What a killed backup left in this folder goes first; an earlier backup of the same
    // day is kept: this one gets the next free name.
    QStringList left;
    if (RemoveIncompleteFolders(QFileInfo(WithoutSlash(target)).path(), &left) > 0)
        ProgramLog(QStringLiteral("BackupLocal: removed incomplete backups: ") + left.join(QStringLiteral(", ")));
    const QString dated = target;
    target = FreeLocalBackupTarget(dated);
    const QString partial = IncompleteFolderName(target) + u'/';
    if (!QDir().mkpath(partial) || !QFileInfo(partial).isDir()) {
        // A backup the user counts on is never lost in silence.
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("FailedToCreateTxt")) + u' '
                                   + QDir::toNativeSeparators(target));
        return false;
    }
    struct TCursor {
        const TBackupLocalHooks& H;
        explicit TCursor(const TBackupLocalHooks& h) : H(h) { if (H.WaitCursor) H.WaitCursor(true); }
        ~TCursor() { if (H.WaitCursor) H.WaitCursor(false); }
    } cursor(Hooks);
    if (Hooks.SaveAndCloseWindows)
        Hooks.SaveAndCloseWindows();
    const QString saveFolder = TPreferences::ActiveSaveFolder();
    int copied = 0;
    const auto step = [&] {
        if (Hooks.CopyStep)
            Hooks.CopyStep(copied);
        ++copied;
    };
    QString error;
    bool done = CopyUserDataIntoBackup(saveFolder, partial, &error, step);
    if (done) {
        if (Hooks.CopyStep)
            Hooks.CopyStep(copied);
        // Whole: the folder takes its name, the next free one should another have taken it.
        done = CompleteFolder(partial, target, &error);
        for (int attempt = 0; !done && attempt < 3 && FreeLocalBackupTarget(dated) != target; ++attempt) {
            target = FreeLocalBackupTarget(dated);
            done = CompleteFolder(partial, target, &error);
        }
        if (!done)
            error = QDir::toNativeSeparators(target) + KCRLF + error;
    }
    if (!done) {
        ProgramLog(QStringLiteral("BackupLocal failed: ") + error);
        // What the folder holds is incomplete and must not pass for a backup.
        const QString kept = WithoutPartialBackup(partial);
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("BackupDataTxt")) + u' '
                                   + TranslateTextLowerFirst(QStringLiteral("FailedTxt")) + u'!' + KCRLF + error
                                   + (kept.isEmpty() ? QString() : KCRLF + KCRLF + QDir::toNativeSeparators(kept)));
        return false;
    }
    if (!Silent)
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("BackupDataTxt")) + u' '
                                   + TranslateTextLowerFirst(QStringLiteral("CompletedTxt")) + u'!' + KCRLF
                                   + TranslateText(QStringLiteral("FromTxt")) + u':' + KCRLF
                                   + QDir::toNativeSeparators(saveFolder) + KCRLF + QStringLiteral("-->:") + KCRLF
                                   + QDir::toNativeSeparators(target));
    if (GUserPreferences())
        GUserPreferences()->SetUserLastBackupDate(ClockToday());
    if (Target)
        *Target = target;
    return true;
}

// ---- reminder

bool BackupReminderDue(const QDate& LastBackup, int IntervalDays, const QDate& Today)
{
    if (!LastBackup.isValid())
        return true;
    return LastBackup.daysTo(Today) >= IntervalDays;
}

QString BackupReminderText(int IntervalDays)
{
    return TranslateText(QStringLiteral("BackupRecommendedTxt")) + QStringLiteral(": ")
           + TranslateText(QStringLiteral("LastBackupTxt")) + QStringLiteral(" > ") + QString::number(IntervalDays) + u' '
           + TranslateNoun(QStringLiteral("DaysTxt")) + KCRLF + KCRLF + TranslateText(QStringLiteral("BackupTxt")) + u' '
           + TranslateTextLowerFirst(QStringLiteral("NowTxt")) + u'?';
}

bool BackupReminder(const TBackupReminderHooks& Hooks)
{
    TUserPreferences* preferences = GUserPreferences();
    if (!preferences)
        return false;
    const int interval = preferences->UserBackupDayInterval();
    if (!BackupReminderDue(preferences->UserLastBackupDate(), interval, ClockToday()))
        return false;
    const TDialogAnswer answer = UserNotifier().Ask(
        TDialogKind::YesNo, TranslateText(QStringLiteral("LynvaleTxt")),
        TranslateText(QStringLiteral("BackupBeforeClosingTxt")) + KCRLF + KCRLF + BackupReminderText(interval));
    if (answer == TDialogAnswer::Yes) {
        if (Hooks.BackupLocalSilent)
            Hooks.BackupLocalSilent();
        if (Hooks.ServerBackup)
            Hooks.ServerBackup();
    } else {
        preferences->SetUserLastBackupDate(ClockToday());
    }
    return true;
}

// ---- backup file

namespace {

// The rows of the backup file into Bytes, a stable at a time: Flush runs after each stable
// and each feed list (false ends the writing with false), so that only one stable's lines
// are ever held.
bool WriteExportBackup(const QList<TStable*>& Stables, const QList<TFeedList*>& FeedLists, TUtf8Lines& Bytes,
                       const std::function<bool()>& Flush)
{
    Bytes.Line(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    Bytes.Line(u"<LNVUserDataExport>");
    Bytes.Line(u"  <StableExportCollection>");
    QList<TStable*> sorted = Stables;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TStable* a, const TStable* b) { return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0; });
    QStringList block;
    for (TStable* stable : sorted) {
        try {
            // The diary a piece at a time: a large one is never held as text.
            if (!stable->WriteExportXML(Bytes, 4, Flush))
                return false;
            Bytes.Line(u"");
        } catch (const std::exception& e) {
            UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt"))
                                       + u' ' + TranslateText(QStringLiteral("CouldNotWriteUserDataTxt")) + KCRLF + ErrorText(e));
        }
        if (Flush && !Flush())
            return false;
    }
    Bytes.Line(u"  </StableExportCollection>");
    for (const TFeedList* list : FeedLists) {
        if (!list)
            continue;
        block.clear();
        FeedListAsExportXML(*list, block, 2);
        Bytes.Lines(block);
        if (Flush && !Flush())
            return false;
    }
    Bytes.Line(u"</LNVUserDataExport>");
    return true;
}

} // namespace

bool MakeExportBackupFile(const QString& FileName, const QList<TStable*>& Stables, const QList<TFeedList*>& FeedLists,
                          QString* Error)
{
    // The rows fetch the feeds they name: a lost server is told once, not per feed.
    TServerCallSeries series;
    const auto write = [&](QIODevice& Device) {
        TUtf8Lines bytes;
        return WriteExportBackup(Stables, FeedLists, bytes, [&] { return bytes.WriteOut(Device); })
               && bytes.WriteOut(Device);
    };
    QString error;
    try {
        const bool saved = SaveFileThroughWriter(FileName, write, &error);
        // The lines written are freed: given back before the file goes out.
        ReturnFreedMemory();
        if (saved)
            return true;
    } catch (const std::exception& e) {
        error = ErrorText(e);
    }
    if (Error)
        *Error = error;
    else
        UserNotifier().ShowMessage(CouldNotSaveMessage(FileName, error));
    return false;
}

QString DuplicateStableName(const QString& Name, const std::function<bool(const QString&)>& Exists)
{
    for (int dashes = 1;; ++dashes) {
        const QString candidate = Name + u' ' + QString(dashes, u'-') + QStringLiteral("Dup");
        if (!Exists || !Exists(candidate))
            return candidate;
    }
}

bool LoadVarnholdBackupFile(const QString& FileName, [[maybe_unused]] const QDate& BackupDate, IBackupRestoreTarget& Target)
{
    if (!QFileInfo::exists(FileName)) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("FileTxt")) + u' '
                                   + TranslateTextLowerFirst(QStringLiteral("NotFoundTxt")) + KCRLF + FileName);
        return false;
    }
    const QString cancelled = TranslateText(QStringLiteral("StablesTxt")) + QStringLiteral(": ")
                              + TranslateText(QStringLiteral("IllegalTxt")) + u' '
                              + TranslateTextLowerFirst(QStringLiteral("ImportFileTxt")) + KCRLF
                              + TranslateText(QStringLiteral("ImportTxt")) + u' '
                              + TranslateTextLowerFirst(QStringLiteral("CancelledTxt")) + KCRLF + FileName;
    QDomDocument document;
    QString parseError;
    if (!LoadXmlDocumentFromFile(FileName, document, &parseError)) {
        UserNotifier().ShowMessage(cancelled + KCRLF + KCRLF + parseError);
        return false;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QStringLiteral("LNVUserDataExport")) {
        UserNotifier().ShowMessage(cancelled);
        return false;
    }

    // Everything is read before anything shown changes, so a file that cannot be read
    // leaves the present data as it is.
    std::vector<std::unique_ptr<TFeedList>> lists;
    const QString myFeeds = Target.GetMyFeedsFeedlistName();
    for (QDomElement e = root.firstChildElement(QStringLiteral("FeedListExport")); !e.isNull();
         e = e.nextSiblingElement()) {
        if (e.tagName() != QStringLiteral("FeedListExport"))
            break;
        auto list = std::make_unique<TFeedList>();
        try {
            LoadFromXMLExportNode(*list, e);
        } catch (const std::exception& ex) {
            UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorImportingBackupFeedListTxt")) + KCRLF + KCRLF + ErrorText(ex));
            continue;
        }
        if (list->FeedListName == myFeeds)
            continue;
        lists.push_back(std::move(list));
    }
    std::vector<std::unique_ptr<TStable>> stables;
    const QDomElement collection = root.firstChildElement(QStringLiteral("StableExportCollection"));
    for (QDomElement e = collection.firstChildElement(QStringLiteral("Stable")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Stable"))) {
        auto stable = std::make_unique<TStable>();
        try {
            stable->LoadFromXMLNode(e);
        } catch (const std::exception& ex) {
            UserNotifier().ShowMessage(cancelled + KCRLF + KCRLF + ErrorText(ex));
            return false;
        }
        stables.push_back(std::move(stable));
    }

    // The present data is kept before the tree changes.
    const QString kept = Target.BackupPresentData();
    if (kept.isEmpty())
        return false;

    Target.SetAutosaveEnabled(false);
    Target.SetWaitCursor(true);
    // Windows go first (their data saved), then the nodes, then the objects they showed.
    Target.SaveAndCloseWindows();
    const QList<TStable*> before = Target.TreeStables();
    for (auto& stable : stables)
        KeepServerIds(*stable, before);
    // A list of the backup replaces the user's list of its name (kept in the local backup
    // above); the tree's feed-list nodes are built again from the files.
    for (auto& list : lists) {
        list->IsGuarantyFeedList = false;
        SaveFeedListToFile(*list, FeedListFileName(*list));
    }
    // The stables go (the tree lets go of them first), then the lists' nodes are built again.
    for (TStable* stable : before)
        GStableCollection().RemoveStable(stable);
    Target.ClearTreeForRestore();

    for (auto& stable : stables) {
        if (Target.StableNameExists(stable->Name())) {
            stable->SetName(DuplicateStableName(stable->Name(),
                                                [&Target](const QString& n) { return Target.StableNameExists(n); }));
            stable->SetFeedListName();
        }
        Target.AddStableToRunningLynvale(stable.release());
    }
    Target.SetAutosaveEnabled(true);
    Target.SetWaitCursor(false);
    QFile::remove(FileName);
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("BackupRestoredTxt")) + KCRLF
                               + TranslateText(QStringLiteral("DataBeforeRestoreKeptInTxt")) + u':' + KCRLF
                               + QDir::toNativeSeparators(kept));
    return true;
}
