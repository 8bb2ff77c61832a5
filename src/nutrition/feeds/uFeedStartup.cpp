/*
 * Builds the program's feed collections at start-up: the offline collection is loaded from the
 * offline folder or prepared into it, and the global collection is loaded from the feeds folder
 * and updated from the server. Results are published through the shared slots
 * GOfflineFeedCollection, GFeedCollection and GGlobalFeedCollection. Preparation fills a fresh
 * collection and puts it into the offline slot only after it was saved, so a failed run leaves
 * that slot unchanged. Two replaceable hooks, the program end and the pause after preparation,
 * live in function-local statics that a registered program-state reset returns to their defaults.
 */
#include "uFeedStartup.h"
#include "foundation/core/ProgramState.h"

#include "foundation/core/ProgramEnd.h"
#include "foundation/core/VCLRoutines.h"

#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgressReporter.h"
#include "foundation/core/ShellServices.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/server/uServerBase.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

TFeedStartupProgramEnd& ProgramEndSlot()
{
    static TFeedStartupProgramEnd end;
    // Registering inside a static initializer runs the registration once, on first access to the
    // slot.
    static const bool resetRegistered = RegisterProgramStateReset([] { end = {}; });
    (void)resetRegistered;
    return end;
}

int& PauseSlot()
{
    // 3000 ms is the default that the reset restores.
    static int pause = 3000;
    static const bool resetRegistered = RegisterProgramStateReset([] { pause = 3000; });
    (void)resetRegistered;
    return pause;
}

// Lets the event loop run for Ms milliseconds (the progress display stays painted).
void PauseWithEvents(int Ms)
{
    if (Ms <= 0)
        return;
    // A nested loop ended by a single-shot timer keeps painting going; user input is held back
    // until the pause is over.
    QEventLoop loop;
    QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString Feeds()
{
    return TranslateNoun(QStringLiteral("FeedsTxt"));
}

// Tells the user that the offline feeds were not prepared, and why.
void ReportPreparationFailure(const QString& Reason)
{
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("OfflineFeedsNotPreparedTxt")) + u'\n' + Reason
                               + u'\n' + TranslateText(QStringLiteral("OfflineFeedsKeptTxt")));
}

} // namespace

QString OfflineFeedCollectionFileName()
{
    return TPreferences::OffLineFolder() + QStringLiteral("OffLineFeedCollection.xml");
}

QString GlobalFeedCollectionFileName()
{
    return TPreferences::FeedsFolder() + QStringLiteral("GlobalFeedCollection.xml");
}

// ---- the offline collection -------------------------------------------------------

bool LoadOfflineFeedCollection()
{
    // Emptied first, so when the file is missing the offline slot stays empty rather than keeping
    // an earlier collection.
    GOfflineFeedCollection().reset();
    const QString fileName = OfflineFeedCollectionFileName();
    if (QFileInfo::exists(fileName)) {
        auto collection = std::make_shared<TFeedCollection>();
        collection->SetCollFileName(fileName);
        LoadFromFile(*collection);
        GOfflineFeedCollection() = collection;
        // Both slots point to the same object, so changes made through GFeedCollection also show
        // in the offline collection.
        GFeedCollection() = collection;
        return true;
    }
    UserNotifier().ShowMessage(
        TranslateText(QStringLiteral("OfflineFeedDatabaseNotFoundTxt")) + KCRLF
        + TranslateText(QStringLiteral("RestartOnlineAndPrepareOfflineTxt")) + KCRLF
        + TranslateText(QStringLiteral("LynvaleTerminatesTxt")));
    // Ends through the hook; a hook that returns lets control reach the false result.
    FeedStartupProgramEnd(1);
    return false;
}

bool PrepareOfflineFeedCollection()
{
    auto collection = std::make_shared<TFeedCollection>();
    collection->SetCollFileName(OfflineFeedCollectionFileName());
    // The user's catalogue of feed properties; its keys are the feed IDs downloaded below.
    const bool catalogueRead = collection->PopulateUserFeedPropertiesDictionary(UserAccount().UserID);
    QList<int> ids;
    for (const auto& entry : collection->FeedPropertiesDictionary())
        ids << entry.first;
    const int n = static_cast<int>(ids.size());

    const QString job = TranslateTextLowerFirst(QStringLiteral("OffLineTxt")) + u' ' + Feeds();
    const QString download = TranslateText(QStringLiteral("DownloadTxt"));
    IProgressReporter& progress = ProgressReporter();
    progress.Init(download + u' ' + job);
    progress.SetMax(n);
    progress.ReportLogg(TranslateText(QStringLiteral("StartTxt")) + u' '
                        + TranslateTextLowerFirst(QStringLiteral("DownloadTxt")) + u' ' + QString::number(n)
                        + u' ' + Feeds());
    progress.ReportTask(TranslateText(QStringLiteral("DownloadingTxt")));

    // An unread or empty catalogue stops before any download; the progress job is closed and the
    // old offline collection is kept.
    if (!catalogueRead || n == 0) {
        progress.JobDone();
        progress.HideProgress();
        ReportPreparationFailure(TranslateText(QStringLiteral("NoFeedCatalogueTxt")));
        return false;
    }

    // k counts from 1 so the text reads "1/n" to "n/n". The bar moves every 10 feeds and a log
    // line appears every 100; for n = 250 that gives bar steps at 10, 20 ... 250 and log lines at
    // 100 and 200.
    for (int k = 1; k <= n; ++k) {
        // Each call fetches one feed into the collection; success is counted afterwards from
        // FeedCount, not per call.
        collection->GetFeed(ids.at(k - 1));
        progress.ReportTaskProgress(QStringLiteral("%1/%2").arg(k).arg(n));
        if (k % 10 == 0)
            progress.ReportProgress(k);
        if (k % 100 == 0)
            progress.ReportLogg(TranslateText(QStringLiteral("CountTxt")) + QStringLiteral(": ")
                                + QString::number(k) + u' ' + Feeds());
    }
    const int downloaded = collection->FeedCount();
    progress.ReportTask(download + u' ' + job + u' ' + TranslateTextLowerFirst(QStringLiteral("CompleteTxt"))
                        + QStringLiteral(": ") + QString::number(downloaded) + u' '
                        + TranslateText(QStringLiteral("FeedsTxt")));

    QString failure;
    // Fewer than half arriving counts as failure: with n = 9, 4 feeds fail (8 < 9) and 5 pass, and
    // exactly half (5 of 10) passes.
    if (downloaded * 2 < n) {
        failure = TranslateText(QStringLiteral("FeedsDownloadedTxt")) + QStringLiteral(": %1 / %2").arg(downloaded).arg(n);
    } else {
        try {
            // A save error becomes the failure text, so the offline slot keeps its old collection.
            SaveToFile(*collection);
        } catch (const ELynvaleException& e) {
            failure = e.Message();
        }
    }
    progress.JobDone();
    if (!failure.isEmpty()) {
        progress.HideProgress();
        ReportPreparationFailure(failure);
        return false;
    }
    // GFeedCollection is not touched here; only the offline slot receives the new collection.
    GOfflineFeedCollection() = collection;
    // Keeps the completion message visible before the display is hidden.
    PauseWithEvents(OfflinePreparationPauseMs());
    progress.HideProgress();
    return true;
}

// ---- the global collection --------------------------------------------------------

void InitGlobalFeedCollection()
{
    // An existing object is reused, so holders of the shared pointer see it cleared and refilled.
    if (!GGlobalFeedCollection())
        GGlobalFeedCollection() = std::make_shared<TFeedCollection>();
    TFeedCollection& global = *GGlobalFeedCollection();
    global.SetFeedsExpressedPerKgDM(true);
    global.Clear();
    global.SetCollFileName(GlobalFeedCollectionFileName());

    // A saved encrypted file takes precedence; the clear-text file at the same name is read only
    // when no encrypted one exists.
    if (HasSavedEncryptedCollectionFile(global)) {
        LoadGlobalFeedCollectionFile();
        global.ReportList << QStringLiteral("FeedCollection loaded from local file with %1 feeds")
                                 .arg(global.FeedCount());
    } else if (QFileInfo::exists(global.CollFileName())) {
        LoadFromFileClearText(global);
    }

    const TUserPreferences* preferences = GUserPreferences();
    // Offline, or with the preference set, the function stops here: no server update, no save, no
    // properties rebuild, and the progress display is left as it is.
    if (!ServerOnline() || (preferences && preferences->DisableFeedUpdateFromVarnhold()))
        return;
    const bool fetched = UpdateGlobalFeedCollectionFromServer();
    SetVarnholdUpdateDone(fetched);
    global.ReportList << QStringLiteral("FeedCollection has %1 feeds AFTER VarnholdUPDATE").arg(global.FeedCount())
                             + u'\r' + GlobalFeedNamesText();
    // Only an update that brought feeds is written over the stored file.
    if (fetched) {
        try {
            // A save error is shown to the user but does not stop the rebuild below.
            SaveToFileClearText(global);
        } catch (const ELynvaleException& e) {
            UserNotifier().ShowMessage(e.Message());
        }
    }
    // Runs after every server attempt, whether or not feeds were fetched.
    RebuildGlobalFeedProperties();
    ProgressReporter().HideProgress();
}

bool UpdateGlobalFeedCollectionFromServer()
{
    IProgressReporter& progress = ProgressReporter();
    progress.Init(TranslateText(QStringLiteral("UpdatingFeedsFromServerTxt")));
    // False without a global collection; the completion line is still reported, then with 0 feeds.
    const bool result =
        GGlobalFeedCollection() && GGlobalFeedCollection()->DownloadAuthorizedVarnholdFeeds(UserAccount().UserID);
    const int count = GGlobalFeedCollection() ? GGlobalFeedCollection()->FeedCount() : 0;
    progress.ReportTask(GGuarantyFeedListName() + u' ' + TranslateTextLowerFirst(QStringLiteral("CompleteTxt"))
                        + QStringLiteral(": ") + QString::number(count) + u' '
                        + TranslateText(QStringLiteral("GuarantyFeedsTxt")));
    progress.JobDone();
    return result;
}

QString GlobalFeedNamesText()
{
    QStringList names;
    if (GGlobalFeedCollection())
        GGlobalFeedCollection()->GetFeedNameList(names);
    return FeedNamesText(names);
}

void RebuildGlobalFeedProperties()
{
    if (!GGlobalFeedCollection())
        return;
    TFeedCollection& global = *GGlobalFeedCollection();
    // Cleared first so that only feeds the collection can still return get an entry; an ID key
    // that is not numeric parses as 0.
    global.ClearFeedProperties();
    QStringList keys;
    global.GetFeedIDList(keys);
    for (const QString& key : keys) {
        const int id = key.toInt();
        if (const TFeedPtr feed = global.GetFeed(id))
            global.SetFeedProperties(id, std::make_shared<TFeedProperties>(id, *feed));
    }
}

void LoadGlobalFeedCollectionFile()
{
    if (GGlobalFeedCollection())
        LoadFromFile(*GGlobalFeedCollection());
}

QString FeedNamesText(const QStringList& Names)
{
    // Example: 45 names give the first 30 lines plus the marker line; every line, the last
    // included, ends with CR LF.
    constexpr int shown = 30;
    QStringList lines = Names.mid(0, shown);
    if (Names.size() > shown)
        lines << QStringLiteral("Feeds 30.... not shown");
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// ---- hooks -------------------------------------------------------------------------

void SetFeedStartupProgramEnd(TFeedStartupProgramEnd End)
{
    // An empty function makes FeedStartupProgramEnd fall back to EndProgram.
    ProgramEndSlot() = std::move(End);
}

void FeedStartupProgramEnd(int ExitCode)
{
    // A set hook replaces EndProgram completely and may return to the caller.
    if (ProgramEndSlot()) {
        ProgramEndSlot()(ExitCode);
        return;
    }
    EndProgram(ExitCode);
}

int OfflinePreparationPauseMs()
{
    return PauseSlot();
}

void SetOfflinePreparationPauseMs(int Ms)
{
    // Any value is accepted; 0 or less makes PauseWithEvents return at once.
    PauseSlot() = Ms;
}
