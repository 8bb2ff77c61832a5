// The main window's tree and new-object commands in the running program: the arranging of
// open stable windows, the mail command by selection, a new feed list from the menu and a
// look at the tree's pop-up menu.
#include "app/program/LynvaleMain.h"

#include "common/RecordingDesktop.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedTextInput.h"
#include "common/ui/ProgramStartTest.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "common/UserDataFixture.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/seams/IStableWindows.h"
#include "register/seams/IWindowPlacement.h"
#include "register/stable/uStable.h"
#include "register/stable/uUserData.h"
#include "shell/startup/uStartupSequence.h"
#include "shell/tree/uMainTree.h"
#include "shell/ui/main/frmMain.h"
#include "shell/ui/prefs/frmPreferences.h"
#include "shell/ui/splash/frmSplash.h"
#include "shell/ui/tree/tvAll.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// The started program from TProgramStartTest is all these tests need.
class MainTreeCommandsTest : public TProgramStartTest {};

TEST_F(MainTreeCommandsTest, OpenStableWindowsAreArrangedInTreeOrder)
{
    Tmainform& main = Started();
    TMainTreeServices& tree = main.TreeServices();
    // Five stables are added to the running program, and each becomes a node of the tree.
    for (const char* name : {"Arrange 1", "Arrange 2", "Arrange 3", "Arrange 4", "Arrange 5"})
        tree.AddStableToRunningLynvale(new TStable(QString::fromLatin1(name)));
    QList<TStable*> stables;
    // The stables are collected in the order the tree shows them.
    tree.MakestableCollectionFromTVAll(stables);
    ASSERT_GE(stables.size(), 5);
    IStableWindows* windows = StableWindows();
    ASSERT_NE(windows, nullptr);
    // The second, fourth and fifth stables of the tree are opened, leaving gaps between them.
    const QList<TStable*> open = {stables[1], stables[3], stables[4]};
    for (TStable* s : open)
        ASSERT_TRUE(windows->OpenStableWindow(s));
    EXPECT_EQ(main.VisibleStableScreenCount(), 3);
    // Positions step 20 px per opened window, whatever the gaps: k=0 gives (0,0), k=1 (20,20) and
    // k=2 (40,40).
    for (int k = 0; k < open.size(); ++k) {
        int left = -1, top = -1;
        WindowPlacement()->StableWindowPosition(open[k], left, top);
        EXPECT_EQ(QPoint(left, top), QPoint(20 * k, 20 * k)) << k;
    }
}

TEST_F(MainTreeCommandsTest, MailCommandFollowsTheSelection)
{
    Tmainform& main = Started();
    TMainTreeServices& tree = main.TreeServices();
    TRecordingNotifier notifier;
    // With the My feeds list selected the command shows no message.
    tree.Tree().SetSelected(tree.FindMyFeedsFeedListNode());
    main.miEmailStableAndHorsesClick();
    EXPECT_TRUE(notifier.Messages.isEmpty());
    tree.Tree().SetSelected(nullptr);
    main.miEmailStableAndHorsesClick();
    ASSERT_EQ(notifier.Messages.size(), 1);
    // With nothing selected exactly one message appears, and it holds at least two spaces, so it
    // is a sentence rather than a word.
    EXPECT_EQ(notifier.Messages[0].count(u' ') >= 2, true);
}

TEST_F(MainTreeCommandsTest, NewFeedListFromTheMenuIsSavedPlacedAndOpened)
{
    Tmainform& main = Started();
    TMainTreeServices& tree = main.TreeServices();
    // The scripted input answers the name prompt with "Menu list".
    TScriptedTextInput input({QStringLiteral("Menu list")});
    main.Action(QStringLiteral("miMainNewFeedlist"))->trigger();
    ASSERT_EQ(input.Questions.size(), 1);
    TFeedList* list = tree.FindFeedListNode(QStringLiteral("Menu list"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(QFile::exists(FeedListFileName(*list)));
    EXPECT_EQ(tree.Tree().Selected(), tree.Tree().FeedListOwnerNode(list));

    // The tree's pop-up on a stable, as the user sees it.
    TTreeNode* stable = tree.FindFirstStableNode();
    ASSERT_NE(stable, nullptr);
    tree.Tree().SetSelected(stable);
    // The view's current index is set too, so the pop-up opens on the stable and not on some other
    // row.
    main.tvAll->setCurrentIndex(tree.Tree().IndexOf(stable));
    main.tvAll->pop_tvAll->popup(main.tvAll->viewport()->mapToGlobal(QPoint(40, 40)));
    QApplication::processEvents();
    // On a stable, delete and reset are offered and move is not.
    EXPECT_TRUE(main.tvAll->popDeleteItem->isVisible());
    EXPECT_TRUE(main.tvAll->popResetObjectProperties->isVisible());
    EXPECT_FALSE(main.tvAll->popMoveObject->isVisible());
    const QString folder = qEnvironmentVariable("LYNVALE_SHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        main.tvAll->pop_tvAll->grab().save(QDir(folder).filePath(QStringLiteral("main-tree-popup.png")));
        main.grab().save(QDir(folder).filePath(QStringLiteral("main-tree-window.png")));
    }
    // The pop-up is closed so it does not stay open after the test.
    main.tvAll->pop_tvAll->close();
}

TEST_F(MainTreeCommandsTest, PrinterSetupBeforeThePreferencesEverOpenedShowsTheDialog)
{
    Tmainform& main = Started();
    ASSERT_FALSE(PreferencesDialogExists());
    // The setup dialog is modal: a timer finds it and closes it.
    QString shown;
    // The printer command waits inside the modal dialog, so the timer runs during that wait. It
    // checks every 10 ms and closes the dialog once it appears.
    QTimer closer;
    int tries = 0;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog) {
            shown = QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        }
        // It stops on the first dialog or after 200 empty checks, about two seconds, so a missing
        // dialog cannot keep the timer running.
        if (dialog || ++tries > 200)
            closer.stop();
    });
    closer.start(10);
    main.Action(QStringLiteral("miPrinterSetup"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("QPageSetupDialog"));
    // The command creates the preferences window but leaves it hidden.
    EXPECT_TRUE(PreferencesDialogExists());
    EXPECT_FALSE(frmPreferences().isVisible());
}

} // namespace
