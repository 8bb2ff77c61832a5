/*
 * Moves the user's own feeds, stored locally under negative IDs, to the server and then rewrites
 * every stored reference from each old ID to the ID the server gave it. ConvertToVersion340 runs
 * this once at start: it asks the user, backs up, uploads through MoveUserFeedsToServer into a
 * TFeedIDMap, saves a report, and hands the map to UpdateFeedIDsInUserData, which re-keys the feed
 * list files, the stables of UserData.xml and the quick lists in that order.
 * UploadOffLineUserFeeds does the same for feeds made offline, rewriting files line by line with
 * RekeyFileByLine and adding the feeds to the stored offline library. Only negative IDs that are
 * keys of the map are ever replaced. Feeds the server did not take are written back into their
 * file so a later start can offer them again.
 */
#include "uUserFeedUpload.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/ProgressReporter.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/ShellServices.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/core/VCLRoutines.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/uLogs.h"
#include "foundation/translation/TranslatedMessages.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/xml/XmlNode.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/holder/uLNVClasses.h"
#include "register/horse/uHorse.h"
#include "register/stable/HorseDict.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "register/stable/uUserDataSaveSoon.h"
#include "shell/backup/uBackup.h"
#include "shell/tree/uMainTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QTimer>

#include <exception>

namespace {

QString Noun(const char* Key) { return TranslateNoun(QString::fromLatin1(Key)); }

// One flag shared by Pause and SetFeedMovePausesEnabled; the lambda registered with
// RegisterProgramStateReset sets it back to true, and the static initialiser makes that
// registration happen once, on the first call.
bool& PausesEnabled()
{
    static bool enabled = true;
    static const bool registered = RegisterProgramStateReset([] { enabled = true; });
    (void)registered;
    return enabled;
}

// Keeps messages flowing while the finished progress stays visible.
void Pause(int Milliseconds)
{
    // Without a QCoreApplication there is no event loop to run, so the pause is skipped, as it is
    // when pauses are disabled.
    if (!PausesEnabled() || !QCoreApplication::instance())
        return;
    QEventLoop loop;
    QTimer::singleShot(Milliseconds, &loop, &QEventLoop::quit);
    // Timers and paint events are processed during the wait, while key presses and clicks are held
    // back.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Appends a slash only when missing: "a" gives "a/", "a/" stays as it is.
QString UploadWithSlash(const QString& Folder) { return Folder.endsWith(u'/') ? Folder : Folder + u'/'; }

// Every file of Source and its subfolders into Target.
bool CopyFolderTree(const QString& Source, const QString& Target, QString* Error)
{
    // The top-level files of Source come first, then each subfolder recursively into a subfolder
    // of Target with the same name; the first failure stops the walk with Error set.
    if (!CopyFilesIntoFolder(Source, Target, Error))
        return false;
    const QFileInfoList folders = QDir(Source).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders)
        if (!CopyFolderTree(folder.absoluteFilePath(), UploadWithSlash(Target) + folder.fileName(), Error))
            return false;
    return true;
}

// The report, UTF-8, lines ended by CR LF.
void SaveReport(const QStringList& Report)
{
    QString error;
    QDir().mkpath(ConversionFolder());
    // The folder is made first; lines ["a","b"] are written as "a\r\nb\r\n". A failed save is only
    // logged.
    if (!SaveFileAtomically(ConversionReportFileName(), (Report.join(KCRLF) + KCRLF).toUtf8(), &error))
        ErrorLog(QStringLiteral("Could not save ") + ConversionReportFileName() + QStringLiteral(": ") + error);
}

// A feed collection file that exists but does not parse as one: reported (the file is set
// aside under an "_Error" name, nothing is deleted). True when it was damaged.
bool ReportDamagedCollectionFile(const QString& FileName)
{
    // A missing file does not count as damaged.
    if (!QFileInfo::exists(FileName))
        return false;
    QDomDocument document;
    QString error;
    if (LoadXmlDocumentFromFile(FileName, document, &error)) {
        // Parsed with the root FeedCollection means the file is sound; a parse error or any other
        // root tag leads to the report below.
        if (document.documentElement().tagName() == QStringLiteral("FeedCollection"))
            return false;
        error = QStringLiteral("Wrong DocumentElement ") + document.documentElement().tagName();
    }
    const QString message = ReportCorruptXmlFile(FileName, error);
    ErrorLog(message);
    UserNotifier().ShowMessage(message);
    return true;
}

// The working feed collection, made (per kg dry matter, the user's catalogue) when missing.
void EnsureWorkingFeedCollection()
{
    // An existing working collection is left untouched.
    if (GFeedCollection())
        return;
    auto collection = std::make_shared<TFeedCollection>();
    collection->SetFeedsExpressedPerKgDM(true);
    collection->PopulateUserFeedPropertiesDictionary(UserAccount().UserID);
    // Installed globally only after its unit and user properties are set.
    GFeedCollection() = collection;
}

// Moves the lists' negative IDs in the holder's quick lists (saved from memory at the end).
void RekeyQuickListsInMemory(const TFeedIDMap& IDMap)
{
    // Without the holder or its quick-list collection in memory there is nothing to move.
    if (!GLnvClasses() || !GLnvClasses()->UserFeedListCollection)
        return;
    TFeedListCollection& lists = *GLnvClasses()->UserFeedListCollection;
    QStringList names;
    lists.GetFeedListNameList(names);
    QStringList ignored;
    // The report lines RekeyUserFeedIDs adds are collected in ignored and dropped here.
    for (const QString& name : names)
        if (const std::shared_ptr<TFeedList> list = lists.GetFeedList(name))
            RekeyUserFeedIDs(*list, IDMap, ignored);
}

// The feeds of a collection file whose IDs are in Keep, written to FileName as the
// user-feed file (per kg dry matter). False when the write failed.
bool SaveRemainingUserFeeds(TFeedCollection& Source, const QList<int>& Keep, const QString& FileName)
{
    // The unit flag is copied from Source; IDs in Keep that Source does not hold are skipped
    // without notice.
    TFeedCollection remaining;
    remaining.SetFeedsExpressedPerKgDM(Source.FeedsExpressedPerKgDM());
    remaining.SetCollFileName(FileName);
    for (int id : Keep)
        if (const auto it = Source.FeedDict().find(id); it != Source.FeedDict().end())
            remaining.AddFeed(id, it->second);
    return SaveUserFeedsToFile(remaining);
}

// ReplaceFeedIDInLine over any string type.
template <typename TText>
TText ReplaceFeedID(const TText& Line, const TText& Open, const TText& Close, const TFeedIDMap& IDMap, bool* Changed)
{
    // Only the first Open and first Close on the line are looked at, so at most one ID changes per
    // line: "<FeedID>-3</FeedID>" with -3 mapped to 1200 gives "<FeedID>1200</FeedID>".
    const auto open = Line.indexOf(Open);
    const auto close = Line.indexOf(Close);
    if (open < 0 || close < 0)
        return Line;
    const auto start = open + Open.size();
    // A Close that comes before the value's start, as in "</FeedID>x<FeedID>", leaves the line
    // unchanged.
    if (close < start)
        return Line;
    bool ok = false;
    const int id = Line.mid(start, close - start).toInt(&ok);
    // Non-numeric, zero or positive IDs, and negative IDs the map does not hold, stay as they are.
    if (!ok || id >= 0 || !IDMap.contains(id))
        return Line;
    TText result = Line.left(start);
    // The number is formatted with the function of the string type in use, QString or QByteArray.
    if constexpr (std::is_same_v<TText, QString>)
        result += QString::number(IDMap.value(id));
    else
        result += QByteArray::number(IDMap.value(id));
    result += Line.mid(close);
    // Changed is only ever set to true, so a caller can pass one flag across many lines.
    if (Changed)
        *Changed = true;
    return result;
}

}

// With false, Pause returns at once.
void SetFeedMovePausesEnabled(bool Enabled) { PausesEnabled() = Enabled; }

QString ConversionFolder() { return UploadWithSlash(TPreferences::Lynvale3RootFolder()) + QStringLiteral("BackupAtStart_Version340/"); }
// The existence of this marker file makes ConvertToVersion340 skip the conversion.
QString ConversionMarkerFileName() { return ConversionFolder() + QStringLiteral("Report340_Update.txt"); }
QString ConversionReportFileName() { return ConversionFolder() + QStringLiteral("Report339_update.txt"); }
QString LocalUserFeedFileName() { return UploadWithSlash(TPreferences::FeedsDirectory()) + QStringLiteral("UserFeedCollection.xml"); }
QString OffLineUserFeedFileName() { return UploadWithSlash(TPreferences::OffLineFolder()) + QStringLiteral("OffLineUserFeedCollection.xml"); }
QString OffLineFeedCollectionFileName() { return UploadWithSlash(TPreferences::OffLineFolder()) + QStringLiteral("OffLineFeedCollection.xml"); }
QString ConvertedUserDataFileName() { return UploadWithSlash(TPreferences::AutomaticBackupFolder()) + QStringLiteral("UserData_converted.xml"); }

// ---- re-keying ---------------------------------------------------------------------------

QString ReplaceFeedIDInLine(const QString& Line, const TFeedIDMap& IDMap)
{
    // Whether the line changed is not passed back.
    return ReplaceFeedID(Line, QStringLiteral("<FeedID>"), QStringLiteral("</FeedID>"), IDMap, nullptr);
}

QByteArray ReplaceFeedIDInLineBytes(const QByteArray& Line, const TFeedIDMap& IDMap)
{
    return ReplaceFeedID(Line, QByteArray("<FeedID>"), QByteArray("</FeedID>"), IDMap, nullptr);
}

// Reads the whole file as bytes and rewrites it line by line, keeping every line end, so the
// output differs from the input only in replaced IDs. False when the file cannot be opened or
// read, or the save fails (logged); true without writing when no line changed.
bool RekeyFileByLine(const QString& FileName, const TFeedIDMap& IDMap)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray original = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    file.close();
    QByteArray result;
    // The extra room covers replacement IDs that are longer than the old ones.
    result.reserve(original.size() + 64);
    bool changed = false;
    qsizetype from = 0;
    while (from < original.size()) {
        qsizetype end = original.indexOf('\n', from);
        // A last line without '\n' runs to the end of the data.
        end = end < 0 ? original.size() : end + 1;
        result += ReplaceFeedID(original.mid(from, end - from), QByteArray("<FeedID>"), QByteArray("</FeedID>"), IDMap,
                                &changed);
        from = end;
    }
    if (!changed)
        return true;
    QString error;
    if (!SaveFileAtomically(FileName, result, &error)) {
        ErrorLog(QStringLiteral("Could not save ") + FileName + QStringLiteral(": ") + error);
        return false;
    }
    return true;
}

// Collects only the negative IDs of the list that the map holds and hands just those to
// ConvertFeedInfos. A report line with the list's name and feed count is added even when nothing
// moved.
void RekeyUserFeedIDs(TFeedList& FeedList, const TFeedIDMap& IDMap, QStringList& Report)
{
    TFeedIDMap moves;
    for (int id : FeedList.FeedIDs())
        if (id < 0 && IDMap.contains(id))
            moves.insert(id, IDMap.value(id));
    if (!moves.isEmpty())
        FeedList.ConvertFeedInfos(moves);
    Report << T("FeedListTxt") + QStringLiteral(": ") + FeedList.FeedListName + QStringLiteral(", ") +
                  QString::number(FeedList.Count()) + u' ' + T("FeedsTxt");
}

// ---- the conversion ----------------------------------------------------------------------

bool HasLocalUserFeeds()
{
    // False when the file is missing, damaged (which is reported) or holds no feeds.
    const QString fileName = LocalUserFeedFileName();
    if (!QFileInfo::exists(fileName) || ReportDamagedCollectionFile(fileName))
        return false;
    return !ReadFeedCollectionFile(fileName).empty();
}

// The hook makes the local backup and hands back its folder; a missing hook, a failed call or an
// empty folder name all count as failure. The backup tree is then copied into Folder. Success adds
// three report lines; failure shows a message with the error, adds its head line and answers
// false.
bool BackupBeforeFeedMove(const QString& Folder, QStringList& Report, const TFeedMoveHooks& Hooks)
{
    QString backup;
    QString error;
    // The short-circuit means the hook is only called when it is set.
    bool made = Hooks.BackupLocalSilent && Hooks.BackupLocalSilent(&backup) && !backup.isEmpty();
    if (!made)
        error = QStringLiteral("The local backup could not be made");
    if (made && !QDir().mkpath(Folder)) {
        made = false;
        error = QStringLiteral("Could not create the folder");
    }
    if (made)
        made = CopyFolderTree(backup, Folder, &error);
    if (made) {
        Report << QStringLiteral("Your own feeds were successfully copied to the Lynvale Server")
               << QStringLiteral("A backup copy of your files can be found in this folder:") << Folder;
        return true;
    }
    const QString head = QStringLiteral("Error during backup before copying feeds to the Lynvale Server") + KCRLF +
                         QStringLiteral("Could not copy files to folder:") + KCRLF + Folder;
    UserNotifier().ShowMessage(head + KCRLF + KCRLF + Folder + KCRLF + KCRLF + error);
    Report << head;
    return false;
}

bool MoveUserFeedsToServer(TFeedIDMap& IDMap, QStringList& Report)
{
    const QString fileName = LocalUserFeedFileName();
    // A damaged file uploads nothing and leaves the map as it was.
    if (ReportDamagedCollectionFile(fileName))
        return false;
    TFeedCollection feeds;
    feeds.SetCollFileName(fileName);
    LoadFromFileClearText(feeds, fileName);
    QList<int> ids;
    feeds.GetFeedIDList(ids);
    const int n = static_cast<int>(ids.size());
    const QString moving = T("MovingFeedsToServerTxt") + QStringLiteral(": ") + QString::number(n) + u' ' + Noun("FeedsTxt");
    UserNotifier().ShowMessage(moving);
    Report << QString() << moving;

    IProgressReporter& progress = ProgressReporter();
    progress.Init(T("MovingFeedsToServerTxt"));
    progress.ReportTask(T("MovingFeedsToServerTxt"));
    progress.SetMax(n);
    QList<int> failed;
    for (int i = 0; i < n; ++i) {
        const int oldID = ids.at(i);
        TFeedPtr feed = feeds.GetFeed(oldID);
        // IDs without a feed are skipped, yet they still count in n and in the progress maximum.
        if (!feed)
            continue;
        const TFeedSource source = feed->FeedSource();
        const TFeedType type = feed->FeedType();
        // The server copy is stored as the owner's own feed, and the types roots, feedmix_tmr,
        // digestive and medical are sent as concentrate.
        feed->SetFeedSource(ownersource);
        if (type == roots || type == feedmix_tmr || type == digestive || type == medical)
            feed->SetFeedType(concentrate);
        // A result of 0 means the server took nothing, so one second attempt follows.
        int newID = feeds.AddUserFeedToServer(UserAccount().UserID, oldID);
        if (newID == 0)
            newID = feeds.AddUserFeedToServer(UserAccount().UserID, oldID);
        if (newID != 0) {
            IDMap.insert(oldID, newID);
            // Known to the catalogue at once, so the re-keyed lists keep the entry.
            if (GFeedCollection())
                GFeedCollection()->SetFeedProperties(newID, std::make_shared<TFeedProperties>(newID, *feed));
            const QString idText = QStringLiteral("ID = ") + QString::number(oldID) + QStringLiteral(" -> ") + QString::number(newID);
            // Reads, for example, "Transferred 3/10, ID = -5 -> 1234".
            progress.ReportTaskProgress(T("TransferredTxt") + u' ' + QString::number(i + 1) + u'/' + QString::number(n) +
                                        QStringLiteral(", ") + idText);
            progress.ReportProgress(i + 1);
            progress.ReportTask(feed->FeedName() + QStringLiteral(", ") + idText);
        } else {
            // Kept as it was in the file, for the next online start.
            feed->SetFeedSource(source);
            feed->SetFeedType(type);
            // Failed IDs are collected for the file written at the end.
            failed << oldID;
            UserNotifier().ShowMessage(T("FeedNotSentInTwoTriesTxt").arg(feed->FeedName()));
        }
    }
    // The closing line counts all n feeds, the failed ones included.
    const QString done = T("TransferredTxt") + u' ' + QString::number(n) + u' ' + Noun("FeedsTxt");
    Report << done;
    progress.ReportTask(done);
    progress.JobDone();
    // The finished progress stays visible for 2.5 seconds before it is hidden.
    Pause(2500);
    progress.HideProgress();

    if (failed.isEmpty()) {
        // With every feed uploaded the local file goes; a failed delete is only logged and the
        // answer is still true.
        if (!QFile::remove(fileName))
            ErrorLog(QStringLiteral("Could not delete ") + fileName);
        return true;
    }
    // Only the feeds the server lacks stay, so the next online start offers them again.
    SaveRemainingUserFeeds(feeds, failed, fileName);
    // False when any feed stayed in the local file.
    return false;
}

// Loads each feed list file and re-keys it. Files that cannot be read are logged and skipped, and
// so are unnamed lists, the guaranty list (by name or flag) and the MyFeeds list. A failed save
// shows the list's name, the whole report so far and the file name.
void CorrectLocalFeedLists(const TFeedIDMap& IDMap, QStringList& Report)
{
    Report << QStringLiteral("Correct LocalFeed Lists");
    QStringList files;
    TMainTreeServices::GetFeedListFileNames(files);
    const QString guaranty = GGuarantyFeedListName();
    const QString myFeeds = TMainTreeServices::GetMyFeedsFeedlistName();
    for (const QString& file : files) {
        TFeedList list;
        try {
            LoadFeedListFromFile(list, file);
        } catch (const std::exception& e) {
            ErrorLog(QStringLiteral("Could not read the feed list ") + file + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            continue;
        }
        if (list.FeedListName.isEmpty() || list.FeedListName == guaranty || list.FeedListName == myFeeds ||
            list.IsGuarantyFeedList)
            continue;
        RekeyUserFeedIDs(list, IDMap, Report);
        if (!SaveFeedListToFile(list, file))
            UserNotifier().ShowMessage(T("ErrorSavingFeedListTxt") + u' ' + list.FeedListName + KCRLF +
                                       Report.join(KCRLF) + KCRLF + KCRLF + file);
    }
}

namespace {

// The stables of UserData.xml into Stables; false when the file was damaged or a stable
// could not be read (then no stable is given: a partial rewrite would lose the rest).
bool ReadStablesForConversion(TStableCollection& Stables)
{
    // A missing UserData.xml answers true with no stables, so RekeyStables then saves nothing.
    ServerLog(QStringLiteral("Start reading UserData.xml"));
    IProgressReporter& progress = ProgressReporter();
    progress.Init(T("ReadingTxt") + u' ' + T("StablesTxt") + QStringLiteral(" + ") + T("HorsesTxt"));
    const QString fileName = UserDataFileName();
    if (!QFileInfo::exists(fileName))
        return true;
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromFile(fileName, document, &error) ||
        document.documentElement().tagName() != QStringLiteral("StableCollection")) {
        if (error.isEmpty())
            error = QStringLiteral("Wrong DocumentElement ") + document.documentElement().tagName();
        const QString message = ReportCorruptXmlFile(fileName, error);
        ErrorLog(message);
        UserNotifier().ShowMessage(message);
        return false;
    }
    int number = 0;
    // Only direct Stable children of the root are read, in file order.
    for (QDomElement e = document.documentElement().firstChildElement(QStringLiteral("Stable")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Stable"))) {
        auto stable = std::make_unique<TStable>();
        try {
            stable->LoadFromXMLNode(TXmlNode(e));
        } catch (const std::exception& ex) {
            ErrorLog(QStringLiteral("UserData.xml: a stable could not be read for the conversion: ") + QString::fromUtf8(ex.what()));
            // Stables read so far are removed, so the caller never sees a partial set.
            while (Stables.TotalCount() > 0)
                Stables.RemoveStable(Stables.Stables().constFirst());
            return false;
        }
        // Values a stable could not take are treated like a read error.
        if (!stable->UnreadValues().isEmpty()) {
            ErrorLog(QStringLiteral("UserData.xml: values of a stable could not be read for the conversion"));
            while (Stables.TotalCount() > 0)
                Stables.RemoveStable(Stables.Stables().constFirst());
            return false;
        }
        // The name is cleaned before the stable is added, so the saved file carries the cleaned
        // name.
        stable->SetName(ReplaceIllegalNameChars(stable->Name()));
        ++number;
        progress.ReportLogg(T("StableTxt") + u' ' + QString::number(number) + QStringLiteral(": ") + stable->Name());
        Stables.AddStable(std::move(stable));
    }
    progress.ReportLogg(T("TaskTxt") + u' ' + TLower("CompletedTxt") + QStringLiteral(", ") + QString::number(number) +
                        u' ' + T("StablesTxt") + QStringLiteral("..."));
    const QString wait = T("WaitForUpdateOfDataTxt") + QStringLiteral("...") + QStringLiteral(" (0 - 5 min)");
    progress.ReportLogg(wait);
    progress.ReportTask(wait + QStringLiteral(", ") + T("StartTxt") + u' ' + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    return true;
}

void RekeyHorseFeedLists(TStable& Stable, const TFeedIDMap& IDMap, QStringList& Report)
{
    // Horses without a feed list are passed over.
    Stable.HorseCollection().ForEach([&](THorse& horse) {
        if (horse.FeedList)
            RekeyUserFeedIDs(*horse.FeedList, IDMap, Report);
    });
}

}

// Reads the stables into a local collection. If that fails, UserData.xml is re-keyed in place line
// by line and, when that succeeds, copied to the converted file in the backup folder. Otherwise
// each stable's feed list, last diet and horse lists are re-keyed, and the collection is saved
// both to UserData.xml and to the converted copy.
void RekeyStables(const TFeedIDMap& IDMap, QStringList& Report)
{
    TStableCollection stables;
    const bool read = ReadStablesForConversion(stables);
    IProgressReporter& progress = ProgressReporter();
    if (!read) {
        // The file is re-keyed line by line: every stable in it stays.
        CancelUserDataSaveSoon();
        // The copy is made only when the line-by-line rewrite succeeded; a failed copy is only
        // logged.
        if (QFileInfo::exists(UserDataFileName()) && RekeyFileByLine(UserDataFileName(), IDMap)) {
            QFile rekeyed(UserDataFileName());
            QString error;
            QDir().mkpath(TPreferences::AutomaticBackupFolder());
            if (!rekeyed.open(QIODevice::ReadOnly) ||
                !SaveFileAtomically(ConvertedUserDataFileName(), rekeyed.readAll(), &error))
                ErrorLog(QStringLiteral("Could not save ") + ConvertedUserDataFileName() + QStringLiteral(": ") + error);
            Report << QStringLiteral("UserData.xml: ") + T("UpdateTxt") + u' ' + T("FeedTxt") + QStringLiteral("-IDs");
        }
        progress.JobDone();
        progress.HideProgress();
        return;
    }
    const QList<TStable*> list = stables.Stables();
    if (!list.isEmpty()) {
        progress.ReportLogg(T("UpdateTxt") + u' ' + T("FeedTxt") + QStringLiteral("-IDs"));
        for (TStable* stable : list) {
            RekeyUserFeedIDs(stable->StableFeedList(), IDMap, Report);
            // The last selected diet is re-keyed only when it holds feeds.
            if (stable->LastSelectedDiet().Count() > 0)
                RekeyUserFeedIDs(stable->LastSelectedDiet(), IDMap, Report);
            RekeyHorseFeedLists(*stable, IDMap, Report);
            Report << stable->Name() + QStringLiteral(". ") +
                          QString::number(stable->ActiveHorseCount() + stable->ArchivedHorseCount()) + u' ' +
                          T("HorsesTxt") + u' ' + TLower("UpdatedTxt");
            const std::shared_ptr<TFeedCollection> feeds = GFeedCollection();
            // For each active horse, every own-source feed in its list that the stable's feed list
            // lacks is added there, with a copy of the horse's entry. Without a working
            // collection, or for feeds it does not know, nothing is added; the new IDs are known
            // because MoveUserFeedsToServer registers them.
            stable->HorseCollection().ForEach([&](THorse& horse) {
                if (horse.IsArchived() || !horse.FeedList || !feeds)
                    return;
                for (int id : horse.FeedList->FeedIDs()) {
                    const TFeedPropertiesPtr properties = feeds->GetFeedProperties(id);
                    if (properties && properties->FeedSource == ownersource && !stable->StableFeedList().HasFeedID(id))
                        stable->StableFeedList().Add(id, horse.FeedList->GetInfoCopy(id));
                }
            });
        }
    }
    const QString updated = QString::number(list.size()) + u' ' + Noun("StablesTxt") + u' ' + T("UpdatedTxt");
    Report << updated;
    progress.ReportTask(updated);
    progress.JobDone();
    Pause(2000);
    progress.HideProgress();
    // No stables means nothing is saved.
    if (list.isEmpty())
        return;
    Report << QString::number(list.size()) + u' ' + T("StablesTxt") + QStringLiteral(" Updated and saved");
    EnsureWorkingFeedCollection();
    try {
        // If the first save throws, the second is not attempted; the exception's text is shown.
        stables.Savetofile(UserDataFileName());
        QDir().mkpath(TPreferences::AutomaticBackupFolder());
        stables.Savetofile(ConvertedUserDataFileName());
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
    }
}

void RekeyQuickFeedLists(const TFeedIDMap& IDMap, QStringList& Report)
{
    // A missing file, a load failure (shown) or an empty collection leaves the quick lists alone.
    const QString fileName = UserFeedListCollectionFileName();
    if (!QFileInfo::exists(fileName))
        return;
    TFeedListCollection lists;
    try {
        lists.LoadFromFile(fileName);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
        return;
    }
    if (lists.Count() == 0)
        return;
    QStringList names;
    lists.GetFeedListNameList(names);
    QStringList ignored;
    for (const QString& name : names)
        if (const std::shared_ptr<TFeedList> list = lists.GetFeedList(name))
            RekeyUserFeedIDs(*list, IDMap, ignored);
    // The report counts the lists, not the feeds that moved.
    Report << T("QuickFeedListTxt") + QStringLiteral(": ") + T("UpdatedTxt") + u' ' + QString::number(lists.Count());
    try {
        lists.Savetofile(fileName);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
    }
    // The lists in memory are re-keyed even when the file save failed.
    RekeyQuickListsInMemory(IDMap);
}

void UpdateFeedIDsInUserData(const TFeedIDMap& IDMap, QStringList& Report)
{
    // Feed list files first, then the stables, then the quick lists; all of them use the same map.
    CorrectLocalFeedLists(IDMap, Report);
    RekeyStables(IDMap, Report);
    RekeyQuickFeedLists(IDMap, Report);
}

// True when the program was told to end, either after a refusal or after the conversion. False
// when the marker exists, there are no local feeds, or an exception ended the run.
bool ConvertToVersion340(const TFeedMoveHooks& Hooks)
{
    try {
        if (QFileInfo::exists(ConversionMarkerFileName()) || !HasLocalUserFeeds())
            return false;
        const QString text = T("AfterCompletionYouWillWorkWithVersion340Txt") + KCRLF + u'(' +
                             T("YouMayTerminateProcessAndContinueWithPreviousVersionTxt") + u')' + KCRLF + KCRLF +
                             T("MoveFeedsNowTxt") + u'?';
        const TDialogAnswer answer = UserNotifier().Ask(TDialogKind::YesNo, T("VersionTxt") + QStringLiteral(" 3.40"),
                                                        T("AllUserFeedsMustBeMovedToServerTxt") + KCRLF + KCRLF + text);
        if (answer != TDialogAnswer::Yes) {
            UserNotifier().ShowMessage(T("LynvaleTerminatesTxt") + KCRLF + T("ContactLynvaleForHelpTxt") +
                                       QStringLiteral(": ") + T("UpdateTxt") + u' ' + TLower("VersionTxt") +
                                       QStringLiteral(" 3.40"));
            // Refusing ends the program, so the start never goes on with local feeds still
            // unmoved.
            EndProgram(0);
            return true;
        }
        QStringList report;
        TFeedIDMap idMap;
        // The backup adds its own report lines, whether it succeeded or not.
        BackupBeforeFeedMove(ConversionFolder(), report, Hooks);
        EnsureWorkingFeedCollection();
        MoveUserFeedsToServer(idMap, report);
        report << QStringLiteral("IDDictionary:");
        // One line per moved feed, for example "-5 - > 1234".
        for (auto it = idMap.cbegin(); it != idMap.cend(); ++it)
            report << QString::number(it.key()) + QStringLiteral(" - > ") + QString::number(it.value());
        // Saved once after the upload and again after re-keying, so the ID list is on disk even if
        // re-keying throws.
        SaveReport(report);
        UpdateFeedIDsInUserData(idMap, report);
        report << QStringLiteral("All userfeed IDs syncronized with server");
        SaveReport(report);
        UserNotifier().ShowMessage(T("YourFeedsWereTransferredToServerTxt") + KCRLF +
                                   T("LynvaleWillRetrieveFeedDataFromServerOnDemandTxt") + KCRLF + KCRLF +
                                   T("LynvaleWillWorkAsBeforeTxt") + KCRLF + KCRLF + T("RestartProgramAfterUpdateTxt") +
                                   KCRLF + T("LynvaleTerminatesTxt") + KCRLF);
    } catch (const std::exception& e) {
        // Nothing was deleted that did not reach the server; the start goes on.
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
        return false;
    }
    EndProgram(0);
    return true;
}

// ---- feeds made offline ------------------------------------------------------------------

bool OffLineUserFeedsExist() { return QFileInfo::exists(OffLineUserFeedFileName()); }

// Answers the map of uploaded feeds. The map is empty when the file is missing, damaged or empty,
// or when no feed reached the server; when an exception ends the run, the map holds whatever was
// filled so far.
TFeedIDMap UploadOffLineUserFeeds()
{
    TFeedIDMap idMap;
    const QString fileName = OffLineUserFeedFileName();
    try {
        if (!QFileInfo::exists(fileName) || ReportDamagedCollectionFile(fileName))
            return idMap;
        TFeedCollection offline;
        offline.SetCollFileName(fileName);
        LoadFromFileClearText(offline, fileName);
        const int n = offline.FeedCount();
        if (n == 0)
            return idMap;
        UserNotifier().ShowMessage(T("LynvaleTxt") + u' ' + TLower("WorkingOnlineTxt") + KCRLF + KCRLF +
                                   QString::number(n) + u' ' + Noun("FeedsTxt") + u' ' + TLower("CreatedTxt") + u' ' +
                                   TLower("OffLineTxt") + QStringLiteral(". ") + T("MovingFeedsToServerTxt"));
        QList<int> ids;
        offline.GetFeedIDList(ids);
        QList<int> failed;
        for (int oldID : ids) {
            // Every ID comes from the collection's own ID list, so at() finds it.
            const TFeedPtr feed = offline.FeedDict().at(oldID);
            // Stored per kg dry matter: uploaded as read.
            const int newID = offline.AddUserFeedToServer(UserAccount().UserID, oldID);
            if (newID == 0) {
                failed << oldID;
                continue;
            }
            idMap.insert(oldID, newID);
            if (GFeedCollection())
                GFeedCollection()->SetFeedProperties(newID, std::make_shared<TFeedProperties>(newID, *feed));
        }
        if (idMap.isEmpty())
            return idMap;

        bool rekeyed = true;
        CancelUserDataSaveSoon();
        if (QFileInfo::exists(UserDataFileName()))
            rekeyed = RekeyFileByLine(UserDataFileName(), idMap) && rekeyed;
        QStringList files;
        TMainTreeServices::GetFeedListFileNames(files);
        for (const QString& file : files)
            rekeyed = RekeyFileByLine(file, idMap) && rekeyed;
        RekeyQuickListsInMemory(idMap);

        // The stored offline library gains the uploaded feeds under their new IDs.
        const QString library = OffLineFeedCollectionFileName();
        // The library is updated only when it exists and reads as a feed collection.
        if (QFileInfo::exists(library) && IsFeedCollectionFile(library)) {
            TFeedCollection stored;
            LoadFromFileClearText(stored, library);
            for (auto it = idMap.cbegin(); it != idMap.cend(); ++it) {
                // Each uploaded feed is copied with its new ID set on the copy; AddOrSetFeed
                // replaces any feed already stored under that ID.
                std::shared_ptr<TFeed> copy(offline.FeedDict().at(it.key())->GetFeedCopy());
                copy->SetVarnholdID(it.value());
                stored.AddOrSetFeed(it.value(), copy);
            }
            try {
                SaveToNamedFileCleartext(stored, library);
                ServerLog(QStringLiteral("Updated OfflineFeedCollection saved to disk"));
            } catch (const std::exception& e) {
                UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
            }
        }
        // Entries under the old IDs leave the pending offline collection only when every file was
        // rewritten.
        if (const std::shared_ptr<TFeedCollection> pending = GOfflineUserFeedCollection(); pending && rekeyed)
            for (auto it = idMap.cbegin(); it != idMap.cend(); ++it)
                pending->RemoveFeed(it.key());

        if (!rekeyed) {
            // The files still name the old IDs: the feeds stay offline for the next start.
            UserNotifier().ShowMessage(T("CouldNotSaveTxt") + QStringLiteral(": ") + KCRLF + UserDataFileName());
            return idMap;
        }
        // With all files rewritten, the offline file is deleted when every feed was uploaded;
        // otherwise only the failed feeds are written back into it.
        if (failed.isEmpty()) {
            if (!QFile::remove(fileName))
                ErrorLog(QStringLiteral("Could not delete ") + fileName);
        } else {
            SaveRemainingUserFeeds(offline, failed, fileName);
        }
    } catch (const std::exception& e) {
        // The exception's text is shown, and the map built so far is still returned.
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
    }
    return idMap;
}
