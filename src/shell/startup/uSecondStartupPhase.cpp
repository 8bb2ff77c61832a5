/*
 * Runs the second start-up phase in a fixed order: user settings, an offered program update,
 * online catch-up work, the stables tree, the automatic backup, the overview message and the usage
 * report. TSecondStartupPhase asks the main window for everything through IProgramWindow and
 * records each step's name in FSteps, so the order can be read back. FStopped is the only stop
 * flag. It is set by an accepted update, by ConvertToVersion340 asking for the end, or by the
 * start room watch reporting a save without room, and once it is set no later step runs. OutOfRoom
 * is checked after each step that can write files.
 */
#include "uSecondStartupPhase.h"

#include "foundation/text/LineEnds.h"
#include "foundation/settings/DeploymentSettings.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "register/seams/IProgramWindow.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/core/ProgressReporter.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "register/breeds/uBreeds.h"
#include "output/mail/uDesktopServices.h"
#include "register/holder/uLNVClasses.h"
#include "foundation/settings/uLogs.h"
#include "shell/startup/StartRoomWatch.h"
#include "shell/startup/uMainStartServices.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/server/uServerCall.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"
#include "nutrition/nutrients/uUserNutrients.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <exception>

namespace {


// The user-interface steps that the phase runs between its own.
void ProcessPendingEvents()
{
    // Guarded so the phase can run without an application object; then no events are processed.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

}

QString UsageReportJson(int StableCount, int HorseCount, int UserFeedCount)
{
    // Counts go in as plain integers: 2 stables, 5 horses and no user feeds give "StableCount" :
    // 2,"HorseCount" : 5,"UserFeedCount" : 0.
    return QStringLiteral("{\"version\" : \"%1\",\"StableCount\" : %2,\"HorseCount\" : %3,\"UserFeedCount\" : %4}")
        .arg(QString::fromLatin1(KUsageReportVersion))
        .arg(StableCount)
        .arg(HorseCount)
        .arg(UserFeedCount);
}

QByteArray UsageReportBody(int StableCount, int HorseCount, int UserFeedCount)
{
    // The bytes EF BB BF are the UTF-8 byte-order mark, sent ahead of the JSON.
    return QByteArray("\xEF\xBB\xBF") + UsageReportJson(StableCount, HorseCount, UserFeedCount).toUtf8() + "\r\n";
}

QString LynvaleOverviewText(IProgramWindow& Main)
{
    const TUserAccount& account = UserAccount();
    QStringList lines;
    // The version and build are fixed text here; only the surrounding words are translated.
    lines << T("LynvaleTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("VersionTxt")) + QStringLiteral(" 3.50 - build 07");
    lines << account.Name + QStringLiteral(" ID [") + QString::number(account.UserID) + u']';
    lines << QString();
    lines << QString::number(Main.StableCount()) + u' ' + TranslateNoun(QStringLiteral("StablesTxt")) + u' ' + QString::number(Main.HorseCount())
                 + u' ' + T("HorsesTxt");
    lines << QString();
    // Without a feed collection, both feed counts show 0.
    const TFeedCollection* feeds = GFeedCollection().get();
    lines << QString::number(feeds ? feeds->UserFeedCount() : 0) + u' ' + T("UserDefinedFeedsTxt") + u' '
                 + QString::number(feeds ? feeds->GuarantyFeedCount() : 0) + u' ' + T("GuarantyFeedsTxt");
    lines << QString();
    const std::pair<int, const char*> lists[] = {
        {KFeedListGlobal, "FeedListsTxt"}, {KFeedListFeedMix, "FeedMixListTxt"}, {KFeedListQuick, "QuickFeedListTxt"}};
    // Feed list kinds with no lists are left out; each line shown is the count and the translated
    // list name.
    for (const auto& [type, key] : lists) {
        const int n = Main.FeedListCount(type);
        if (n != 0)
            lines << QString::number(n) + u' ' + TranslateNoun(QString::fromLatin1(key));
    }
    // Breeds appear only when there is at least one, with the singular noun for exactly one.
    const int breeds = GUserBreeds() ? GUserBreeds()->Count() : 0;
    if (breeds > 0)
        lines << QString::number(breeds) + u' ' + TranslateNoun(QStringLiteral("FavouriteTxt")) + u' '
                     + TranslateNoun(breeds == 1 ? QStringLiteral("BreedTxt") : QStringLiteral("BreedsTxt"));
    return lines.join(KCRLF);
}

bool RefreshDefaultTreatments()
{
    // False covers both an unusable answer and a failed write, since the result is the copy's.
    return FetchResourceCopy(QStringLiteral("DefaultTreatments.xml"), QStringLiteral("Treatments"),
                             {TPreferences::OffLineFolder() + QStringLiteral("DefaultTreatments.xml")});
}

QString InstallerURL() { return DeploymentSettings().DownloadBaseURL + QStringLiteral("install/installlnv3.exe"); }

void HandOverLynvaleDownload()
{
    // The message is shown before the installer's address is opened.
    UserNotifier().ShowMessage(T("LynvaleTerminatesTxt") + u'\r' + T("DownloadNewVersionTxt"));
    DesktopServices().OpenUrl(QUrl(InstallerURL()));
}

TSecondStartupPhase::TSecondStartupPhase(IProgramWindow& Main)
    : FMain(Main)
{
}

void TSecondStartupPhase::InitialiserMain2()
{
    ServerLog(QStringLiteral("Start InitialiserMain2, InitializeUserSettings"));
    InitializeUserSettings();
    // BootAsVersion3 runs only when neither the room check nor an accepted update stopped the
    // start; without a known new version, ExitForLynvaleDownload is not called at all.
    if (!OutOfRoom() && !(NewVersionAvailable() && ExitForLynvaleDownload()))
        BootAsVersion3();
    // The user works from here: a save without room is told as any other.
    EndStartRoomWatch();
    // This check runs after the watch ends, so a lack of room reported at the end of the watch, or
    // still pending from another thread, still stops the phase.
    if (EndStartIfOutOfRoom())
        FStopped = true;
    if (FStopped)
        return;
    // The usage report is sent only when online and only after a start that was not stopped.
    if (ServerOnline())
        PostUsageReport();
    ProgramLog(QStringLiteral("End InitialiserMain2"));
}

bool TSecondStartupPhase::OutOfRoom()
{
    // Once set, the flag stays set, so later calls return true even when the watch has nothing new
    // to report.
    if (EndStartIfOutOfRoom())
        FStopped = true;
    return FStopped;
}

void TSecondStartupPhase::InitializeUserSettings()
{
    Step(QStringLiteral("InitializeUserSettings"));
    auto settings = std::make_unique<TUserSettings>();
    const QString fileName = TUserSettings::DefaultFileName();
    bool loaded = false;
    // A missing file and an unreadable one both lead to defaults that are then saved; a readable
    // file is used as it is and not saved again.
    if (QFileInfo::exists(fileName)) {
        try {
            settings->LoadFromFile(fileName);
            loaded = true;
        } catch (const std::exception& e) {
            // A damaged file is set aside and replaced by the defaults.
            UserNotifier().ShowMessage(ReportCorruptXmlFile(fileName, QString::fromUtf8(e.what())));
            // A new object, so nothing from the failed load is kept.
            settings = std::make_unique<TUserSettings>();
        }
    }
    if (!loaded) {
        settings->UserNutrients().InitializeDefault();
        try {
            // A failing save is only shown; the defaults stay in use for this run.
            settings->SaveToFile(fileName, true);
        } catch (const std::exception& e) {
            UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
        }
    }
    // The settings are installed only here, after loading or defaulting.
    GUserSettings() = std::move(settings);
}

bool TSecondStartupPhase::ExitForLynvaleDownload()
{
    Step(QStringLiteral("ExitForLynvaleDownload"));
    // When offline, or when the user declines the update window, the start goes on as usual.
    if (!ServerOnline())
        return false;
    if (!FMain.ShowProgramUpdateWindow())
        return false;
    HandOverLynvaleDownload();
    // Nothing more runs: registrations or backups after this would be lost with the
    // program's end.
    FStopped = true;
    EndProgram(0);
    return true;
}

void TSecondStartupPhase::BootAsVersion3()
{
    // All online catch-up work is skipped when offline; treatments, the stables tree, the backup
    // and the overview run in both cases.
    if (ServerOnline()) {
        Step(QStringLiteral("RefreshDefaultTreatments"));
        RefreshDefaultTreatments();
        // If the treatments copy met a full disk, the start stops here.
        if (OutOfRoom())
            return;
        Step(QStringLiteral("ConvertToVersion340"));
        // True means the step asked for the program's end, so the phase stops without a further
        // room check.
        if (ConvertToVersion340()) {
            FStopped = true;
            return;
        }
        // An existing collection is kept; only a missing one is built from the user's ID and
        // installed.
        if (!GFeedCollection()) {
            Step(QStringLiteral("PopulateUserFeedPropertiesDictionary"));
            auto collection = std::make_shared<TFeedCollection>();
            collection->PopulateUserFeedPropertiesDictionary(UserAccount().UserID);
            GFeedCollection() = collection;
        }
        Step(QStringLiteral("UploadOffLineUserFeeds"));
        UploadOffLineUserFeeds();
        if (OutOfRoom())
            return;
    }
    Step(QStringLiteral("InitTreatments"));
    if (GLnvClasses())
        GLnvClasses()->InitTreatments();
    Step(QStringLiteral("BootTvAllFromStablesXMLFile"));
    FMain.BootTvAllFromStablesXMLFile();
    // The start copy of the register is written beside the reading, on a thread of its own.
    if (OutOfRoom())
        return;
    // The completed task is shown and pending events are processed, so it can be drawn before the
    // progress is hidden.
    IProgressReporter& progress = ProgressReporter();
    progress.ReportTask(T("LoadingCompletedTxt"));
    ProcessPendingEvents();
    progress.JobDone();
    progress.HideProgress();
    ProgramLog(QStringLiteral("tiAutosave not enabled"));
    Step(QStringLiteral("ManageAutomaticBackup"));
    // The backup writes files, so a lack of room is checked again after it.
    FMain.ManageAutomaticBackup(taSaveOnOpen);
    if (OutOfRoom())
        return;
    Step(QStringLiteral("SetHorseAndStableControlVisibility"));
    SetHorseAndStableControlVisibility();
    // The overview comes last, after the controls' visibility has been set.
    ShowLynvaleOverview();
}

void TSecondStartupPhase::SetHorseAndStableControlVisibility() { FMain.SetHorseAndStableControlVisibility(); }

void TSecondStartupPhase::ShowLynvaleOverview()
{
    Step(QStringLiteral("ShowLynvaleOverview"));
    UserNotifier().ShowMessage(LynvaleOverviewText(FMain));
}

void TSecondStartupPhase::PostUsageReport()
{
    Step(QStringLiteral("PostUsageReport"));
    const TUserAccount& account = UserAccount();
    const QString url = UseLogAddURL(account.UserID);
    const TFeedCollection* feeds = GFeedCollection().get();
    TServerCall call = PlainServerCall(url);
    call.Method = "POST";
    call.Timeouts = THttpTimeouts();  // connect 5 s, send 5 s, answer 15 s
    call.ContentType = QStringLiteral("application/json");
    // A missing feed collection counts as 0 user feeds.
    call.Body = UsageReportBody(FMain.StableCount(), FMain.HorseCount(), feeds ? feeds->UserFeedCount() : 0);
    const TServerOutcome result = ServerCall(call);
    // Only status 200 stays silent; nothing is retried.
    if (result.Status == 200)
        return;
    const QString head = T("ActivityTxt") + QStringLiteral(": ") + account.Name + KCRLF + T("ErrorTxt")
                         + QStringLiteral(" POST = ");
    // Without an answer, the transfer error follows the heading on a new line; with one, the
    // status, the URL and the raw body read as UTF-8 are shown.
    if (!result.Answered()) {
        UserNotifier().ShowMessage(head + KCRLF + result.ErrorMessage);
        return;
    }
    UserNotifier().ShowMessage(head + QString::number(result.Status) + KCRLF + QStringLiteral("URL = ") + url + KCRLF
                               + u' ' + T("StatusTxt") + QStringLiteral(" = ") + QString::fromUtf8(result.Body));
}
