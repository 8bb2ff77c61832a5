// The main window's frame: its docks at start (no layout warnings, the tree's dock wide
// enough for the names it shows, at most a third of the window, the width the user left
// kept) and the keys over its inner windows.

#include "common/ui/ProgramStartTest.h"
#include "common/TestFiles.h"
#include "common/ui/ShotSupport.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserPreferences.h"
#include "register/seams/IStableWindows.h"
#include "register/stable/uStable.h"
#include "shell/tree/uMainTree.h"
#include "shell/ui/tree/tvAll.h"

#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QStringList* GDockWarnings = nullptr;
QtMessageHandler GDockPreviousHandler = nullptr;

void RecordDockWarning(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (GDockWarnings && Message.contains(QStringLiteral("Negative sizes")))
        GDockWarnings->append(Message);
    if (GDockPreviousHandler)
        GDockPreviousHandler(Type, Context, Message);
}

// The messages Qt logs about sizes while Run runs.
template <class F> QStringList DockWarningsOf(F&& Run)
{
    QStringList warnings;
    GDockWarnings = &warnings;
    GDockPreviousHandler = qInstallMessageHandler(RecordDockWarning);
    Run();
    qInstallMessageHandler(GDockPreviousHandler);
    GDockWarnings = nullptr;
    return warnings;
}

const QString KLongStable = QStringLiteral("North Yard by the long paddock along the river");

} // namespace

class MainWindowLayoutTest : public TProgramStartTest {
protected:
    // Started over the sample register with one stable's name made long.
    Tmainform& StartedWithALongName()
    {
        EXPECT_TRUE(Program.Start());
        QByteArray bytes = UserDataFixtureBytes(QDate::currentDate());
        bytes.replace("North Yard", KLongStable.toUtf8());
        bytes.replace(QByteArray("North Yard").toBase64(), KLongStable.toUtf8().toBase64());
        WriteFileBytes(UserDataFileName(), bytes);
        TRecordingNotifier notifier;
        Program.Splash->lblStartDblClick();
        QCoreApplication::processEvents();
        return *Program.MainForm;
    }
};

TEST_F(MainWindowLayoutTest, TheTreeDockOpensWideEnoughForItsNamesWithoutSizeWarnings)
{
    Tmainform* main = nullptr;
    const QStringList warnings = DockWarningsOf([&] { main = &StartedWithALongName(); });
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    ASSERT_TRUE(main);

    // The long name needs more than a third of this window: the dock takes a third.
    const int names = main->tvAll->NamesWidth();
    ASSERT_GT(names, main->width() / 3);
    EXPECT_NEAR(main->dockObjectTree->width(), main->width() / 3, 2);
    // In a wide window the whole name shows.
    main->resize(1500, 900);
    main->FitObjectTreeDock();
    QCoreApplication::processEvents();
    EXPECT_GE(main->tvAll->viewport()->width(), names);
    EXPECT_LT(main->dockObjectTree->width(), 500);
    SaveShot(*main, QStringLiteral("mainform-tree-dock"));
}

TEST_F(MainWindowLayoutTest, TheWidthTheUserLeftIsStoredAtTheCloseAndUsedAtTheNextStart)
{
    // A width stored by an earlier run is used as it stands.
    EXPECT_TRUE(Program.Start());
    GUserPreferences()->SetObjectTreeWidth(233);
    WriteFileBytes(UserDataFileName(), UserDataFixtureBytes(QDate::currentDate()));
    TRecordingNotifier notifier;
    Program.Splash->lblStartDblClick();
    QCoreApplication::processEvents();
    Tmainform& main = *Program.MainForm;
    EXPECT_EQ(main.dockObjectTree->width(), 233) << main.tvAll->NamesWidth();

    // The user drags it; the close writes the new width into the preferences file.
    main.resizeDocks({main.dockObjectTree}, {247}, Qt::Horizontal);
    QCoreApplication::processEvents();
    ASSERT_EQ(main.dockObjectTree->width(), 247);
    main.close();
    const QString written = QString::fromUtf8(ReadFileBytes(TPreferences::UserDataFolder() + QStringLiteral("UserPreferences.xml")));
    EXPECT_TRUE(written.contains(QStringLiteral("<ObjectTreeWidth>247</ObjectTreeWidth>"))) << written.toStdString();
}

TEST_F(MainWindowLayoutTest, ControlTabSwitchesAndControlWOrF4ClosesTheActiveInnerWindow)
{
    Tmainform& main = Started();
    QList<TStable*> stables;
    main.TreeServices().MakestableCollectionFromTVAll(stables);
    ASSERT_GE(stables.size(), 2);
    for (TStable* s : {stables[0], stables[1]}) {
        s->ShowfrmStableInfo();
        StableWindows()->ShowStableWindow(s);
    }
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QMdiArea& area = *main.mdiArea;
    ASSERT_EQ(area.subWindowList().size(), 2);
    const auto focusOf = [&area]() -> QWidget* {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : area.activeSubWindow();
    };

    QMdiSubWindow* first = area.subWindowList()[0];
    QMdiSubWindow* second = area.subWindowList()[1];
    area.setActiveSubWindow(second);
    ASSERT_EQ(area.activeSubWindow(), second);
    // Ctrl held, Tab, Ctrl let go: the next window.
    const auto controlTab = [&] {
        QWidget* focus = focusOf();
        QTest::keyPress(focus, Qt::Key_Control);
        QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(focusOf(), Qt::Key_Control);
    };
    controlTab();
    EXPECT_EQ(area.activeSubWindow(), first);
    controlTab();
    EXPECT_EQ(area.activeSubWindow(), second);

    QTest::keyClick(focusOf(), Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList()[0], first);
    QTest::keyClick(focusOf(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.subWindowList().isEmpty());
}
