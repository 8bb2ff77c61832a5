// The inner windows' keys: Ctrl+F4 and Ctrl+W close the active inner window, Ctrl+Tab and
// Ctrl+Shift+Tab go round them, also from a control that claims every key for itself (as a
// web view does); a modal dialog keeps its keys; Alt and a letter opens the active inner
// window's own menu of that letter before the main window's.
#include "common/ui/KeyTakingControl.h"
#include "shell/ui/main/InnerWindowKeys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class InnerWindowKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Main.setCentralWidget(Area);
        new TInnerWindowKeys(*Area);
        for (int i = 0; i < 3; ++i) {
            auto* control = new TKeyTakingControl;
            Controls << control;
            Windows << Area->addSubWindow(control);
        }
        Main.resize(800, 600);
        Main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main));
        QApplication::setActiveWindow(&Main);
    }
    QWidget* Focused(int Window)
    {
        Area->setActiveSubWindow(Windows[Window]);
        Controls[Window]->setFocus();
        return Controls[Window];
    }

    QMainWindow Main;
    QMdiArea* Area = new QMdiArea;
    QList<QPointer<QMdiSubWindow>> Windows;
    QList<TKeyTakingControl*> Controls;
};

TEST_F(InnerWindowKeysTest, CloseAndSwitchKeysReachTheAreaWhateverHasTheFocus)
{
    Area->setActiveSubWindow(Windows[0]);
    QTest::keyClick(Focused(0), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Area->activeSubWindow(), Windows[1]);
    QTest::keyClick(Focused(1), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Area->activeSubWindow(), Windows[0]);

    QTest::keyClick(Focused(2), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(Windows[2].isNull() || !Windows[2]->isVisible());
    QTest::keyClick(Focused(1), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(Windows[1].isNull() || !Windows[1]->isVisible());
    EXPECT_EQ(Controls[0]->Presses, 0);

    // Keys without Ctrl stay with the control.
    QWidget* last = Focused(0);
    QTest::keyClick(last, Qt::Key_F4);
    QTest::keyClick(last, Qt::Key_W);
    EXPECT_EQ(Controls[0]->Presses, 2);
    EXPECT_TRUE(Windows[0]->isVisible());
}

TEST_F(InnerWindowKeysTest, AModalDialogKeepsItsKeys)
{
    Focused(0);
    QDialog dialog(&Main);
    auto* edit = new QLineEdit(&dialog);
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_F4, Qt::ControlModifier);
    // A key that still reaches the window under the dialog closes nothing either.
    QTest::keyClick(Controls[0], Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(Windows[0]->isVisible());
    EXPECT_EQ(Area->subWindowList().size(), 3);
}

TEST_F(InnerWindowKeysTest, AltAndALetterOpenTheInnerWindowsMenuBeforeTheMainWindows)
{
    // The main window's "Web horses" (a command of its own on the bar) and "Feeds"; an
    // inner window's own "Blakken" and "Ration" (B as the main window's command, R its own).
    int webHorses = 0;
    QObject::connect(Main.menuBar()->addAction(QStringLiteral("We&b horses")), &QAction::triggered, [&webHorses] { ++webHorses; });
    QMenu* feeds = Main.menuBar()->addMenu(QStringLiteral("&Feeds"));
    feeds->addAction(QStringLiteral("Feed list"));
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    auto* bar = new QMenuBar(client);
    layout->setMenuBar(bar);
    QMenu* horse = bar->addMenu(QStringLiteral("&Blakken"));
    horse->addAction(QStringLiteral("Save horse"));
    QMenu* ration = bar->addMenu(QStringLiteral("&Ration"));
    ration->addAction(QStringLiteral("Save ration sheet"));
    auto* edit = new QLineEdit(client);
    layout->addWidget(edit);
    QMdiSubWindow* inner = Area->addSubWindow(client);
    inner->show();
    // An inner window without a menu bar.
    auto* plainEdit = new QLineEdit;
    QMdiSubWindow* plain = Area->addSubWindow(plainEdit);
    plain->show();
    // The main window's menus named anew after the inner window's (as a change of language
    // does): their letters are the newer ones.
    for (QAction* action : Main.menuBar()->actions()) {
        const QString text = action->text();
        action->setText(QString());
        action->setText(text);
    }
    QApplication::processEvents();
    const auto shown = [](QMenu* Menu) {
        const bool open = Menu->isVisible();
        Menu->hide();
        QApplication::processEvents();
        return open;
    };

    // Alt+B twice in a row too: a key two menus share goes to each in turn unless one is
    // chosen.
    const struct {
        QMdiSubWindow* Active;
        QLineEdit* Focus;
        Qt::Key Key;
        QMenu* Opens;      // the menu shown, or none
        int WebHorses;     // the main window's command run so far
    } cases[] = {{inner, edit, Qt::Key_B, horse, 0},     {inner, edit, Qt::Key_B, horse, 0},
                 {inner, edit, Qt::Key_R, ration, 0},    {inner, edit, Qt::Key_F, feeds, 0},
                 {plain, plainEdit, Qt::Key_B, nullptr, 1}, {plain, plainEdit, Qt::Key_B, nullptr, 2},
                 {plain, plainEdit, Qt::Key_F, feeds, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.Key)) + (c.Active == inner ? " in the window with menus" : " elsewhere"));
        Area->setActiveSubWindow(c.Active);
        c.Focus->setFocus();
        QApplication::processEvents();
        QTest::keyClick(c.Focus, c.Key, Qt::AltModifier);
        QApplication::processEvents();
        for (QMenu* menu : {feeds, horse, ration})
            EXPECT_EQ(shown(menu), menu == c.Opens) << menu->title().toStdString();
        EXPECT_EQ(webHorses, c.WebHorses);
        EXPECT_TRUE(c.Focus->text().isEmpty());
    }
}

TEST(InnerWindowKeys, TheCommandOfEachKey)
{
    using C = TInnerWindowKeys::TCommand;
    const struct {
        int Key;
        Qt::KeyboardModifiers Mods;
        C Command;
    } cases[] = {
        {Qt::Key_F4, Qt::ControlModifier, C::Close},
        {Qt::Key_W, Qt::ControlModifier, C::Close},
        {Qt::Key_Tab, Qt::ControlModifier, C::Next},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, C::Previous},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, C::Previous},
        {Qt::Key_F4, Qt::AltModifier, C::None},
        {Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier, C::None},
        {Qt::Key_W, Qt::NoModifier, C::None},
        {Qt::Key_Tab, Qt::NoModifier, C::None},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.Key, c.Mods);
        EXPECT_EQ(TInnerWindowKeys::CommandOf(event), c.Command) << c.Key << " " << int(c.Mods);
    }
}

} // namespace
