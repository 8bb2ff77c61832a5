/*
 * Drives the program's start through the fixture's Program object and checks what it leaves
 * behind. Every seam must answer with the program's own object. The splash must take over from the
 * wait window and run the second start phase once, however Start is pressed. The register must be
 * read into the tree on start and written back on close. Further tests cover a second instance
 * that only shows a message, the XML written for empty and filled trees, a damaged register whose
 * copy survives the close, and a backup restore. Most tests call Program.Start(), may write a user
 * data fixture, then start the second phase from the splash while a TRecordingNotifier collects
 * the messages.
 */
#include "app/program/LynvaleMain.h"
#include "app/program/WireProgramSeams.h"

#include "output/mail/EMailUI.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "feedwindows/FeedWindows.h"
#include "feedwindows/editor/frmFeedEditor.h"
#include "shell/commands/uMainCommands.h"
#include "shell/startup/uSingleInstanceGuard.h"
#include "register/seams/IHorseStableInnerWindows.h"
#include "register/seams/IHorseWindows.h"
#include "register/seams/IStableWindows.h"
#include "register/seams/IWindowPlacement.h"
#include "register/seams/IProgramWindow.h"
#include "register/seams/IOwnerContacts.h"
#include "nutrition/ui/dialogs/LabDryMatterInput.h"
#include "output/ui/mail/MailForm.h"
#include "register/seams/MainWindowServices.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/uHorseStableWindows.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/core/ProgressReporter.h"
#include "output/reportcenter/ReportCenterSlot.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingNotifier.h"
#include "foundation/core/ShellServices.h"
#include "common/ui/ProgramStartTest.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "common/UserDataFixture.h"
#include "shell/tree/uObjectTree.h"
#include "register/stable/uUserData.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "shell/ui/main/frmMain.h"
#include "shell/ui/splash/frmSplash.h"
#include "register/seams/INewHorseDialog.h"
#include "register/seams/IStableMail.h"
#include "output/mobile/uHTMLMobile.h"
#include "output/mail/uStableMail.h"
#include "shell/ui/backup/frmVarnholdBackupData.h"
#include "output/ui/contacts/pers_child.h"
#include "shell/ui/tree/tvAll.h"
#include "nutrition/lab/uLabAnalysis.h"
#include "shell/tree/uMainTree.h"
#include "foundation/translation/uNameConflictForm.h"
#include "foundation/ui/uNameConflictFormWidgets.h"
#include "output/contacts/uOwnerContacts.h"
#include "foundation/ui/uProgress.h"
#include "shell/startup/uStartupSequence.h"
#include "foundation/core/LynvaleClock.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QComboBox>
#include <QFileInfo>
#include "foundation/settings/PreferencesObj.h"
#include "common/ui/ShotSupport.h"
#include <QDir>
#include <QDirIterator>
#include <QTabWidget>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Tells whether a function wrapper with std::function's target() holds a callable of exactly type
// TTarget that equals Target. A lambda that merely calls the same function has another type, so it
// counts as not installed.
template <class TFunction, class TTarget>
bool Targets(const TFunction& Function, TTarget Target)
{
    // The template keyword is required because Function's type depends on a template parameter;
    // target() gives null when the stored type differs.
    const TTarget* held = Function.template target<TTarget>();
    return held && *held == Target;
}

}

class ProgramEntryTest : public TProgramStartTest {};

TEST_F(ProgramEntryTest, EverySeamAnswersWithTheProgramsOwnImplementation)
{
    ASSERT_TRUE(Program.Start());
    ASSERT_TRUE(Program.MainForm && Program.Splash);
    Tmainform* main = Program.MainForm.get();

    // Each entry pairs a seam's name with whether the installed object is the program's own.
    // Comparing through static_cast to the interface adjusts the main form's address to that base,
    // so the comparison holds even though Tmainform carries several interfaces.
    const struct {
        const char* Seam;
        bool Installed;
    } seams[] = {
        {"UserNotifier", dynamic_cast<TWidgetUserNotifier*>(InstalledUserNotifier()) != nullptr},
        {"ProgressReporter", &ProgressReporter() == static_cast<IProgressReporter*>(&frmProgress())},
        {"ShellServices", &ShellServices() == static_cast<IShellServices*>(main)},
        {"ShellServices.MainForm", ShellServices().MainForm() == main},
        {"ProgramWindow", &ProgramWindow() == static_cast<IProgramWindow*>(main)},
        {"MainWindowMessages", &MainWindowMessages() == static_cast<IMainWindowMessages*>(main)},
        {"StableRegister", &StableRegister() == static_cast<IStableRegister*>(main)},
        {"RegisterSearch", &RegisterSearch() == static_cast<IRegisterSearch*>(main)},
        {"TreeSelection", &TreeSelection() == static_cast<ITreeSelection*>(main)},
        {"MainWindowFeeds", &MainWindowFeeds() == static_cast<IMainWindowFeeds*>(main)},
        {"BackupFiles", &BackupFiles() == static_cast<IBackupFiles*>(main)},
        {"DryMatterInputAsker", Targets(DryMatterInputAsker(), &AskLabDryMatterText)},
        {"NameConflictAsker", Targets(NameConflictAsker(), &TfrmNameConflict::Execute)},
        {"OwnerContacts", dynamic_cast<TRegisterOwnerContacts*>(OwnerContacts()) != nullptr},
        {"ContactEditor", Targets(InstalledContactEditor(), &EditContactByName)},
        {"FeedListLookup", &FeedListLookup() == static_cast<IFeedListLookup*>(&main->TreeServices())},
        {"HorseWindows", dynamic_cast<THorseStableWindows*>(HorseWindows()) != nullptr},
        {"StableWindows", dynamic_cast<THorseStableWindows*>(StableWindows()) != nullptr},
        {"WindowPlacement", dynamic_cast<THorseStableWindows*>(WindowPlacement()) != nullptr},
        {"HorseStableInnerWindows", dynamic_cast<THorseStableWindows*>(HorseStableInnerWindows()) != nullptr},
        {"HorseCloseAsker", dynamic_cast<THorseCloseDialogAsker*>(HorseCloseAsker()) != nullptr},
        {"FeedListWindows", dynamic_cast<TFeedWindows*>(FeedListWindows()) != nullptr},
        {"FeedListInnerWindows", dynamic_cast<TFeedWindows*>(FeedListInnerWindows()) != nullptr},
        {"TreeImages", !TreeImageProvider()(24).isNull()},
        {"MobilePageBuilder", dynamic_cast<TMobilePageBuilder*>(MobilePageBuilder()) != nullptr},
        {"StableMail", dynamic_cast<TChannelStableMail*>(StableMail()) != nullptr},
        {"MailWindow", MailWindow() == static_cast<IMailWindow*>(&frmMail())},
        {"NewHorseDialog", NewHorseDialog() != nullptr},
        {"ReportCenter", static_cast<bool>(ReportCenterFactory())},
        {"FeedEditor", static_cast<bool>(FeedEditorSlot())},
        {"InstanceGuard", ProgramInstanceGuard() == &Program.Guard && Program.Guard.Held()},
    };
    // Checking every entry, with its name streamed into the failure, reports all missing seams in
    // one run instead of stopping at the first.
    for (const auto& seam : seams)
        EXPECT_TRUE(seam.Installed) << seam.Seam;

    // The first phase ran and its outcome is on the start panel.
    EXPECT_TRUE(main->StartupOutcome().Online);
    // The translate box holds one item per translation language reported by the first phase.
    EXPECT_EQ(main->cbTranslate->count(), main->StartupOutcome().TranslationLanguages.Items.size());
    EXPECT_GT(main->cbCountryEPCalculation->count(), 1);
    EXPECT_TRUE(main->cbCountryEPCalculation->isEnabled());
    EXPECT_FALSE(main->lblAutoSave->text().isEmpty());
    // Two system info pages; a later test switches to the second one, index 1.
    EXPECT_EQ(main->pcSystemInfo->count(), 2);
}

TEST_F(ProgramEntryTest, TheFeedEditorCommandShowsTheEditorOverTheMainWindow)
{
    ASSERT_TRUE(Program.Start());
    bool shown = false;
    // Runs inside the editor's modal loop.
    QMetaObject::invokeMethod(
        Program.MainForm.get(),
        [&] {
            // Queued, so this runs only once OpenFeedEditor has entered the dialog's modal loop
            // and the editor exists.
            TfrmFeedEditor* editor = FeedEditorWindow();
            // An ASSERT here returns only from the lambda, so shown stays false and the check
            // after OpenFeedEditor fails instead.
            ASSERT_TRUE(editor);
            shown = editor->isVisible() && editor->isModal();
            EXPECT_EQ(editor->parentWidget(), Program.MainForm.get());
            // Closing the dialog ends its modal loop; without it OpenFeedEditor would never return
            // and the test would hang.
            editor->done(QDialog::Rejected);
        },
        Qt::QueuedConnection);
    // Blocks in the editor's modal loop until the queued lambda rejects it; the command still
    // reports true after a rejected dialog.
    EXPECT_TRUE(OpenFeedEditor());
    EXPECT_TRUE(shown);
}

TEST_F(ProgramEntryTest, SplashStartRunsTheSecondPhaseOnce)
{
    ASSERT_TRUE(Program.Start());
    TRecordingNotifier notifier; // the overview message lands here
    // Two double clicks and a direct InitialiserMain2 call together must still run the second
    // phase only once.
    Program.Splash->lblStartDblClick();
    Program.Splash->lblStartDblClick();
    ProgramWindow().InitialiserMain2();
    EXPECT_EQ(Program.MainForm->SecondPhaseRuns(), 1);
    EXPECT_TRUE(Program.MainForm->isVisible());
    // Only the overview message arrives, since no register file was written before the start.
    EXPECT_EQ(notifier.Messages.size(), 1);
    SaveShot(*Program.MainForm, QStringLiteral("mainform"));
    // File, Backup on server: the server backup window.
    Program.MainForm->miBackupOnServer->trigger();
    // Looked up as a child of the main form, so the backup window must be parented to it.
    auto* backups = Program.MainForm->findChild<TfrmVarnholdBackupData*>();
    ASSERT_TRUE(backups);
    EXPECT_TRUE(backups->isVisible());
    Program.MainForm->miBackupOnServer->trigger();
    // A second trigger reuses the open backup window instead of making another one.
    EXPECT_EQ(Program.MainForm->findChildren<TfrmVarnholdBackupData*>().size(), 1);
    Program.MainForm->pcSystemInfo->setCurrentIndex(1);
    SaveShot(*Program.MainForm, QStringLiteral("mainform-config"));
    EXPECT_TRUE(QFileInfo::exists(TPreferences::UserDataFolder() + QStringLiteral("UserSettings.xml")));
    // No program end was recorded; compare the close test, where ending records code 0.
    EXPECT_TRUE(EndCodes.isEmpty());
}

// The splash takes over from the wait window with no moment without a window between them,
// keeps one native window until Start, and a click on Start as soon as it shows is taken.
TEST_F(ProgramEntryTest, TheSplashFollowsTheWaitWindowAndTakesTheFirstClick)
{
    // Application-wide event filter that counts each Show of the splash, keeps its native window
    // id and notes whether the wait window was visible at that moment.
    struct TSplashWatch : QObject {
        int Shows = 0;
        WId Window = 0;
        bool WaitWindowUp = false;
        bool eventFilter(QObject* Object, QEvent* Event) override
        {
            if (Event->type() == QEvent::Show && Object->objectName() == QLatin1String("frmSplash")) {
                ++Shows;
                // winId() returns the native handle; the later comparison against splash.winId()
                // shows the splash kept one native window.
                Window = static_cast<QWidget*>(Object)->winId();
                for (const QWidget* window : QApplication::topLevelWidgets())
                    WaitWindowUp |= window->objectName() == QLatin1String("WaitForStartForm") && window->isVisible();
            }
            // Returning false lets every event through unchanged; the filter only observes.
            return false;
        }
    } watch;
    // Installed before Start so the splash's first Show is seen.
    qApp->installEventFilter(&watch);
    ASSERT_TRUE(Program.Start());
    QCoreApplication::processEvents();
    TfrmSplash& splash = *Program.Splash;
    // The wait window was still up when the splash showed, so there was no moment without a
    // window, yet none is left afterwards.
    EXPECT_TRUE(watch.WaitWindowUp);
    for (const QWidget* window : QApplication::topLevelWidgets())
        EXPECT_NE(window->objectName(), QLatin1String("WaitForStartForm"));

    // Written after Start and before the click, so the second phase reads a register of three
    // stables.
    WriteFileBytes(UserDataFileName(), UserDataFixtureBytes(QDate::currentDate()));
    TRecordingNotifier notifier;
    ASSERT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.winId(), watch.Window);
    // Removing the filter afterwards keeps later shows of other widgets out of the count; the
    // single Show proves the splash was never shown twice.
    QTest::mouseClick(splash.lblStart, Qt::LeftButton);
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(Program.MainForm->SecondPhaseRuns(), 1);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(watch.Shows, 1);
}

namespace {

// One parameter set for the click test; Name only labels the case.
struct TStartClick {
    const char* Name;
    int AfterMs;       // how long the event loop has run since the splash was shown
    bool Double;       // a double click
    bool MovedIn;      // the pointer comes from outside the label first
    // Lets googletest print the case by its name instead of by raw bytes.
    friend void PrintTo(const TStartClick& Click, std::ostream* Out) { *Out << Click.Name; }
};

} // namespace

// A click on Start, delivered to the splash's window as the window system delivers it, at any
// moment of the event loop after the splash was shown (its first pass, before the first
// paint, or later), runs the second phase once; a second click, a double click or Return on
// the hidden splash runs nothing more.
class SplashStartClickTest : public TProgramStartTest, public testing::WithParamInterface<TStartClick> {};

TEST_P(SplashStartClickTest, TheSecondPhaseRunsOnce)
{
    const TStartClick click = GetParam();
    WriteFileBytes(UserDataFileName(), UserDataFixtureBytes(QDate::currentDate()));
    ASSERT_TRUE(Program.Start());
    TRecordingNotifier notifier;
    TfrmSplash& splash = *Program.Splash;
    // Mouse events go to the QWindow rather than the widget, so they take the route the window
    // system would use.
    QWindow* window = splash.windowHandle();
    ASSERT_TRUE(window && splash.isVisible());
    const QPoint at = splash.lblStart->geometry().center();
    bool clicked = false;
    // The splash is the timer's context; with AfterMs 0 the click comes on the event loop's first
    // pass, before the first paint.
    QTimer::singleShot(click.AfterMs, &splash, [&] {
        clicked = true;
        if (click.MovedIn) {
            // The pointer first rests near the splash's bottom edge, two pixels up, then moves
            // onto the label, so it enters the label from outside.
            QTest::mouseMove(window, QPoint(at.x(), splash.height() - 2));
            QTest::mouseMove(window, at);
        }
        if (click.Double)
            QTest::mouseDClick(window, Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
    });
    // Waits up to 120000 ms, two minutes, for the timer to fire and the second phase to start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicked && Program.MainForm->SecondPhaseRuns() > 0; }, 120000));
    // A further click and a Return reach the splash's window after it is hidden; neither may start
    // the phase again.
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    QTest::keyClick(window, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Program.MainForm->SecondPhaseRuns(), 1);
    EXPECT_FALSE(splash.isVisible());
    // The fixture holds three stables, so the register was read exactly once.
    EXPECT_EQ(Program.MainForm->StableCount(), 3);
}

// Four moments: on the first pass, after 50 ms, after 700 ms with the pointer moved in, and a
// double click on the first pass.
INSTANTIATE_TEST_SUITE_P(Moments, SplashStartClickTest,
                         testing::Values(TStartClick{"the first pass", 0, false, false},
                                         TStartClick{"after 50 ms", 50, false, false},
                                         TStartClick{"after 700 ms, moved in", 700, false, true},
                                         TStartClick{"a double click", 0, true, false}));

TEST_F(ProgramEntryTest, StartReadsTheRegisterIntoTheTreeAndTheCloseWritesItBack)
{
    ASSERT_TRUE(Program.Start());
    // Written after Start but before the second phase, which is what reads it.
    WriteFileBytes(UserDataFileName(), UserDataFixtureBytes(QDate::currentDate()));
    TRecordingNotifier notifier; // overview, young horse moved, registration
    Program.Splash->lblStartDblClick();
    Tmainform& main = *Program.MainForm;
    ASSERT_EQ(main.StableCount(), 3);

    // Stables in the tree, folded A-Z, each with its horses under it.
    const TObjectTree& tree = main.TreeServices().Tree();
    QStringList stables;
    // Only top-level rows of stable kind are collected; feed list and other nodes are skipped.
    for (int row = 0; row < tree.rowCount(); ++row) {
        const QModelIndex index = tree.index(row, 0);
        if (index.data(TObjectTree::KindRole).toInt() == int(nkStable))
            stables << index.data().toString();
    }
    // Order ignores case: "alpha meadow" comes before "Birch Hill", although plain code-point
    // order would put the lowercase name last.
    EXPECT_EQ(stables, (QStringList{QStringLiteral("alpha meadow"), QStringLiteral("Birch Hill"),
                                    QStringLiteral("North Yard")}));
    EXPECT_TRUE(std::any_of(notifier.Messages.begin(), notifier.Messages.end(),
                            [](const QString& m) { return m.contains(QStringLiteral("Bris")); }))
        << notifier.Messages.join(QStringLiteral("\n---\n")).toStdString();
    // Opening made the first on-open automatic backup.
    EXPECT_TRUE(QFileInfo::exists(AutomaticBackupFileName(abOnOpen, 0)));
    SaveShot(main, QStringLiteral("mainform-tree"));

    // Deleting the register first proves the close writes a fresh file rather than leaving the old
    // one.
    QFile::remove(UserDataFileName());
    main.close();
    // Exactly one end was recorded, with code 0.
    EXPECT_EQ(EndCodes, QList<int>{0});
    const QString written = QString::fromUtf8(ReadFileBytes(UserDataFileName()));
    for (const QString& name : stables)
        EXPECT_TRUE(written.contains(QStringLiteral("<StableName0>") + name + QStringLiteral("</StableName0>")))
            << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(AutomaticBackupFileName(abOnClose, 0)));
    EXPECT_TRUE(QFileInfo::exists(TPreferences::UserDataFolder() + QStringLiteral("UserSettings.xml")));
}

TEST_F(ProgramEntryTest, SecondProgramShowsTheMessageAndMakesNothing)
{
    ASSERT_TRUE(Program.Start());
    // Snapshot of every file under the data root, to prove the second instance creates none.
    const QStringList before = FilesUnder(Root.Path());

    // A second program started while the first still holds the instance guard.
    TLynvaleProgram second;
    QStringList shown;
    // Captures the message instead of showing it, so the test can compare its text.
    second.ShowMessage = [&shown](const QString& Text) { shown << Text; };
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(shown, QStringList{TSingleInstanceGuard::SecondInstanceText()});
    EXPECT_FALSE(second.MainForm);
    EXPECT_FALSE(second.Splash);
    EXPECT_EQ(FilesUnder(Root.Path()), before);
    // The global guard still points at the first program's guard.
    EXPECT_EQ(ProgramInstanceGuard(), &Program.Guard);
}

namespace {

// The kinds of the tree's top-level nodes.
QList<int> TopKinds(const TObjectTree& Tree)
{
    // Only row 0 of each top-level index is read, so children are not listed.
    QList<int> kinds;
    for (int row = 0; row < Tree.rowCount(); ++row)
        kinds << Tree.index(row, 0).data(TObjectTree::KindRole).toInt();
    return kinds;
}

// Builds a stable owning one horse; the horse's server id is ten times the stable's, e.g. 12 gives
// 120, and 0 gives 0. The caller takes ownership.
std::unique_ptr<TStable> StableWithHorse(const QString& Name, const QString& HorseName, int ServerID)
{
    auto stable = std::make_unique<TStable>(Name);
    stable->SetServerID(ServerID);
    auto horse = std::make_unique<THorse>(HorseName);
    horse->SetServerID(ServerID * 10);
    stable->AddHorse(std::move(horse));
    return stable;
}

}

TEST_F(ProgramEntryTest, TheMainWindowWritesEachStableNodeSortedByNameAndAnEmptyTreeAsTheBareFrame)
{
    ASSERT_TRUE(Program.Start());
    TRecordingNotifier notifier; // the overview only: there is no register yet
    Program.Splash->lblStartDblClick();
    Tmainform& main = *Program.MainForm;
    // The overview is the only message, since no register exists yet.
    EXPECT_EQ(notifier.Messages.size(), 1) << notifier.Messages.join(u'\n').toStdString();
    EXPECT_FALSE(TopKinds(main.TreeServices().Tree()).contains(int(nkStable)));

    // An empty tree: declaration, root, FileVersion and the closing row.
    main.SaveStablesXML();
    const QStringList empty = QString::fromUtf8(ReadFileBytes(UserDataFileName())).split(QStringLiteral("\r\n"));
    ASSERT_GE(empty.size(), 4) << empty.join(u'|').toStdString();
    // The file starts with the UTF-8 byte order mark followed by the declaration and CRLF.
    EXPECT_TRUE(ReadFileBytes(UserDataFileName()).startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_EQ(empty[1].trimmed(), QStringLiteral("<StableCollection>"));
    EXPECT_TRUE(empty[2].trimmed().startsWith(QStringLiteral("<FileVersion>")));
    EXPECT_EQ(empty[3].trimmed(), QStringLiteral("</StableCollection>"));

    // "Beta" placed before "alpha": written alpha first; the bytes are the golden file's.
    SetFixedClock(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    // release() hands a raw pointer to the main window, which takes the stable.
    main.AddStableToRunningLynvale(StableWithHorse(QStringLiteral("Beta"), QStringLiteral("Comet"), 12).release());
    main.AddStableToRunningLynvale(StableWithHorse(QStringLiteral("alpha"), QStringLiteral("Bella"), 11).release());
    main.SaveStablesXML();
    const QString golden = FixturePath(QStringLiteral("userdata/MainWindow-alpha-Beta.xml"));
    // With the variable set the golden file is rewritten from this output, so the comparison below
    // passes by construction.
    if (qEnvironmentVariableIsSet("LYNVALE_WRITE_GOLDEN"))
        WriteFileBytes(golden, ReadFileBytes(UserDataFileName()));
    EXPECT_EQ(ReadFileBytes(UserDataFileName()), ReadFileBytes(golden));

    // Two stables of one name: each node writes its own stable.
    main.AddStableToRunningLynvale(StableWithHorse(QStringLiteral("alpha"), QStringLiteral("Dancer"), 13).release());
    main.SaveStablesXML();
    const QString written = QString::fromUtf8(ReadFileBytes(UserDataFileName()));
    // Both stables named alpha appear, each written from its own node rather than one looked up by
    // name twice.
    EXPECT_EQ(written.count(QStringLiteral("<StableName0>alpha</StableName0>")), 2);
    EXPECT_TRUE(written.contains(QStringLiteral("Bella")) && written.contains(QStringLiteral("Dancer")));
}

TEST_F(ProgramEntryTest, ADamagedRegisterLeavesTheFeedListNodesAndItsCopySurvivesTheClose)
{
    ASSERT_TRUE(Program.Start());
    // Register cut off mid-element, so reading it fails.
    WriteFileBytes(UserDataFileName(), "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<StableCollection><Stable><StableName0>cut");
    TRecordingNotifier notifier;
    Program.Splash->lblStartDblClick();
    Tmainform& main = *Program.MainForm;
    // No stable nodes were built, but the tree is not empty: the feed list nodes remain.
    EXPECT_FALSE(TopKinds(main.TreeServices().Tree()).contains(int(nkStable)));
    EXPECT_FALSE(TopKinds(main.TreeServices().Tree()).isEmpty());
    // The damaged file is kept beside the register under the same name with "_Error" appended.
    const QString copy = UserDataFileName() + QStringLiteral("_Error");
    ASSERT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(std::any_of(notifier.Messages.begin(), notifier.Messages.end(),
                            [&copy](const QString& m) { return m.contains(copy); }))
        << notifier.Messages.join(QStringLiteral("\n---\n")).toStdString();
    // Read now so the close can be shown to leave the copy's bytes unchanged.
    const QByteArray kept = ReadFileBytes(copy);

    main.close();
    EXPECT_EQ(EndCodes, QList<int>{0});
    EXPECT_EQ(ReadFileBytes(copy), kept);
    // The close writes a complete register, closing root tag included, over the damaged one.
    EXPECT_TRUE(QString::fromUtf8(ReadFileBytes(UserDataFileName())).contains(QStringLiteral("</StableCollection>")));
}

TEST_F(ProgramEntryTest, RestoringABackupReplacesTheStablesAndKeepsTheDataBeforeIt)
{
    ASSERT_TRUE(Program.Start());
    WriteFileBytes(UserDataFileName(), UserDataFixtureBytes(QDate::currentDate()));
    TRecordingNotifier notifier;
    Program.Splash->lblStartDblClick();
    Tmainform& main = *Program.MainForm;
    ASSERT_EQ(main.StableCount(), 3);
    const QString backup = TPreferences::TempFolder() + QStringLiteral("Restore.xml");
    // Exported while the three fixture stables are loaded, before Extra is added.
    main.MakeExportBackupFile(backup);
    main.AddStableToRunningLynvale(StableWithHorse(QStringLiteral("Extra"), QStringLiteral("Dancer"), 0).release());
    ASSERT_EQ(GStableCollection().Stables().size(), 4);

    // Cleared so the last message after the restore is the restore's own.
    notifier.Messages.clear();
    main.LoadVarnholdBackupFile(backup, QStringLiteral("2024-05-03"));

    // The backup's three stables under their own names; the stables shown before are gone
    // from the tree and from the collection alike.
    QStringList names;
    main.GetStableNames(names);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Birch Hill"), QStringLiteral("North Yard"), QStringLiteral("alpha meadow")}));
    EXPECT_EQ(GStableCollection().Stables().size(), 3);
    // The fixture's three stables hold seven horses in all.
    EXPECT_EQ(main.HorseCount(), 7);
    // The data before the restore was backed up first and the message says where.
    ASSERT_FALSE(notifier.Messages.isEmpty());
    // The text after the message's last CRLF is the folder where the data from before the restore
    // was saved.
    const QString kept = notifier.Messages.last().section(QStringLiteral("\r\n"), -1);
    EXPECT_TRUE(QFileInfo(kept).isDir()) << notifier.Messages.last().toStdString();
    // That folder's register contains Dancer, so it was taken after Extra was added and before the
    // restore replaced it.
    EXPECT_TRUE(QString::fromUtf8(ReadFileBytes(kept + QStringLiteral("/UserData/UserData.xml"))).contains(QStringLiteral("Dancer")))
        << FilesUnder(kept).join(u'\n').toStdString();
    // The restored backup file is removed once it has been read.
    EXPECT_FALSE(QFileInfo::exists(backup));
}
