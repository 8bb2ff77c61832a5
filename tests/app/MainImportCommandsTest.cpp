// The main window's import and several-stables commands in the running program: the open
// dialog each import asks, the stables and horses that land in the tree, the several-stables
// window in its two modes, and the upload of feeds made offline at an online start.
#include "app/program/LynvaleMain.h"

#include "common/RecordingDesktop.h"
#include "common/RecordingNotifier.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "common/UserDataFixture.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horse/uHorse.h"
#include "register/stable/HorseDict.h"
#include "register/stable/uStable.h"
#include "register/stable/uUserData.h"
#include "register/ui/stables/uExportStables.h"
#include "shell/conversion/uUserFeedUpload.h"
#include "shell/imports/uExternalImports.h"
#include "shell/startup/uStartupSequence.h"
#include "shell/tree/uMainTree.h"
#include "shell/ui/main/frmMain.h"
#include "shell/ui/splash/frmSplash.h"
#include "shell/ui/tree/tvAll.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

// One record per open-file dialog the program asked for, filled by the hook set in SetUp, so a
// test can check the title, the filter, the start folder and whether several files may be picked.
struct TAskedOpenDialog {
    QString Title;
    QString Filter;
    QString Folder;
    bool Multiple = false;
};

class MainImportCommandsTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        // The base setup runs first; after a fatal failure there, the rest is skipped.
        TStandInServerTest::SetUp();
        if (HasFatalFailure())
            return;
        // Any call to end the program goes to a hook that does nothing; TearDown clears it again.
        SetProgramEndHook([](int) {});
        // An account file with user 1002 and country 44 is on disk before the program starts.
        WriteFileBytes(UserAccountFileName(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserAccount>"
                                              "<UserID>1002</UserID><Country>44</Country></UserAccount>\n");
        // Every startup sequence the program makes reports locale 2057, whatever the machine's own
        // locale is.
        Program.MakeSequence = [] {
            auto sequence = std::make_unique<TStartupSequence>();
            sequence->LocaleId = [] { return 2057; };
            return sequence;
        };
        // Messages the program would show are dropped, so none waits for a click.
        Program.ShowMessage = [](const QString&) {};
        // The hook answers with Chosen as it stands when the dialog is asked, so a test sets
        // Chosen before it triggers the command.
        SetOpenFileNameFunc([this](QWidget*, const QString& Title, const QString& Filter, const QString& Folder,
                                   bool Multiple) {
            Asked.append({Title, Filter, Folder, Multiple});
            return Chosen;
        });
    }
    void TearDown() override
    {
        // The hook is cleared before the base teardown, so the no-op does not outlive this
        // fixture.
        SetProgramEndHook({});
        TStandInServerTest::TearDown();
    }
    // The order is Start, then the user data file, then BeforeStart, then the splash's double
    // click that carries the start on. So both files are on disk before that click.
    Tmainform& StartedProgram(const std::function<void()>& BeforeStart = {})
    {
        EXPECT_TRUE(Program.Start());
        WriteFileBytes(UserDataFileName(), UserDataFixtureBytes(QDate::currentDate()));
        if (BeforeStart)
            BeforeStart();
        // The notifier records only while this call runs; its messages are copied to StartMessages
        // so later failures can print them.
        TRecordingNotifier notifier;
        Program.Splash->lblStartDblClick();
        StartMessages = notifier.Messages;
        return *Program.MainForm;
    }

    // Members are built in this order, so the data root and the recording desktop exist before
    // Program is built, and Program is destroyed before them.
    TTempDataRoot Root;
    TRecordingDesktop Desktop;
    TLynvaleProgram Program;
    QList<TAskedOpenDialog> Asked;
    QStringList Chosen;
    QStringList StartMessages;
};

// Both menu items share one several-stables window and only switch its mode; neither asks for a
// file.
TEST_F(MainImportCommandsTest, SeveralStablesOpensOneWindowInTheModeOfTheItem)
{
    Tmainform& main = StartedProgram();
    main.Action(QStringLiteral("miExportStableCollectionFile"))->trigger();
    TfrmExportStables* window = main.ExportStablesWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FormMode(), esModeExport);
    ASSERT_NE(main.mdiArea->activeSubWindow(), nullptr);
    EXPECT_EQ(main.mdiArea->activeSubWindow()->widget(), window);

    main.Action(QStringLiteral("miDeleteMultipleStables"))->trigger();
    EXPECT_EQ(main.ExportStablesWindow(), window);
    EXPECT_EQ(window->FormMode(), esModeDelete);
    // Still one subwindow: the delete command reused the export window rather than opening a
    // second.
    EXPECT_EQ(main.mdiArea->subWindowList().size(), 1);

    main.Action(QStringLiteral("miExportStableCollectionFile"))->trigger();
    EXPECT_EQ(main.ExportStablesWindow(), window);
    EXPECT_EQ(window->FormMode(), esModeExport);
    // Pictures are taken only when LYNVALE_SHOT_DIR is set; otherwise this block is skipped.
    const QString folder = qEnvironmentVariable("LYNVALE_SHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        main.resize(1280, 800);
        QApplication::processEvents();
        main.grab().save(QDir(folder).filePath(QStringLiteral("main-several-stables.png")));
    }
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(MainImportCommandsTest, StableAndHorseFilesChosenInTheOpenDialogLandInTheTree)
{
    Tmainform& main = StartedProgram();
    TMainTreeServices& tree = main.TreeServices();
    QString stableFile;
    QString horseFile;
    {
        TStable source(QStringLiteral("Import yard"));
        auto horse = std::make_unique<THorse>(QStringLiteral("Import horse"));
        THorse* h = horse.get();
        source.AddHorse(std::move(horse));
        stableFile = source.SaveAsExportFile(true);
        horseFile = h->SaveAsExportFile(true);
    }
    TRecordingNotifier notifier;
    Chosen = {stableFile};
    main.Action(QStringLiteral("miImportExternalStable"))->trigger();
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0].Title, ImportDialogTitle(TImportFileKind::Stable));
    EXPECT_EQ(Asked[0].Filter, ImportDialogFilter(TImportFileKind::Stable));
    EXPECT_EQ(Asked[0].Folder, TPreferences::ExportImportFolder());
    // The stable import lets several files be picked at once.
    EXPECT_TRUE(Asked[0].Multiple);
    TStable* imported = tree.GetStable(QStringLiteral("Import yard"));
    ASSERT_NE(imported, nullptr);

    // The horse command needs a selected stable.
    tree.Tree().SetSelected(nullptr);
    main.Action(QStringLiteral("miImportExternalHorse"))->trigger();
    EXPECT_EQ(notifier.Messages, QStringList{NoStableSelectedText()});
    EXPECT_EQ(Asked.size(), 1);

    // The pop-up entry imports into the stable of its node.
    Chosen = {horseFile};
    tree.Tree().SetSelected(tree.Tree().StableOwnerNode(imported));
    main.tvAll->popImportExternalHorseToStable->trigger();
    ASSERT_EQ(Asked.size(), 2);
    EXPECT_EQ(Asked[1].Title, ImportDialogTitle(TImportFileKind::Horse));
    // Two horses: the one saved inside the stable file plus the one from the horse file.
    EXPECT_EQ(imported->HorseCollection().TotalCount(), 2);
    QStringList nodes;
    tree.GetHorseNames(QStringLiteral("Import yard"), nodes);
    EXPECT_EQ(nodes.size(), 2);
}

TEST_F(MainImportCommandsTest, FeedsMadeOfflineGoToTheServerAtTheOnlineStart)
{
    // The offline feed file is written before the splash click, so the start finds it. A failing
    // ASSERT_TRUE inside this lambda leaves only the lambda.
    Tmainform& main = StartedProgram([] {
        TFeedCollection made;
        made.SetCollFileName(OffLineUserFeedFileName());
        auto feed = std::make_shared<TFeed>();
        feed->SetVarnholdID(-1);
        feed->SetFeedName(QStringLiteral("Offline hay"));
        feed->SetFeedType(hay);
        feed->SetDryMatter(85.0);
        made.AddFeed(-1, feed);
        // The offline folder is made before the save.
        QDir().mkpath(TPreferences::OffLineFolder());
        ASSERT_TRUE(SaveUserFeedsToFile(made));
    });
    (void)main;
    // After the start the offline file is gone; on failure the start's messages are printed,
    // joined by '|'.
    EXPECT_FALSE(QFileInfo::exists(OffLineUserFeedFileName())) << StartMessages.join(u'|').toStdString();
    // The server's log shows the upload request.
    EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("POST /feed/userfeed_add/")));
}

} // namespace
