// The inner windows' keys: Ctrl+F4 and Ctrl+W close the active inner window, Ctrl+Tab and
// Ctrl+Shift+Tab go round them, also from a control that claims every key for itself (as a
// web view does); a modal dialog keeps its keys.
#include "common/ui/KeyTakingControl.h"
#include "shell/ui/main/InnerWindowKeys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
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
