// A window of its own closes with Escape, Ctrl+W and Ctrl+F4, also from a control that
// claims every key for itself (as a web view does); other keys stay with the control, and
// a dialog or a pop-up over the window keeps its keys.
#include "common/ui/KeyTakingControl.h"
#include "foundation/ui/WindowCloseKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window of its own with the keys, a key-taking control and a combo box.
struct TOwnWindow {
    TOwnWindow()
    {
        Window = new QWidget;
        Window->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(Window);
        Control = new TKeyTakingControl;
        Choice = new QComboBox;
        Choice->addItems({QStringLiteral("one"), QStringLiteral("two")});
        layout->addWidget(Control);
        layout->addWidget(Choice);
        new TWindowCloseKeys(*Window);
        Window->resize(300, 200);
        Window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Window));
        QApplication::setActiveWindow(Window);
        Control->setFocus();
    }
    ~TOwnWindow() { delete Window.data(); }
    bool Open() const { return Window && Window->isVisible(); }

    QPointer<QWidget> Window;
    TKeyTakingControl* Control = nullptr;
    QComboBox* Choice = nullptr;
};

TEST(WindowCloseKeys, CloseKeysCloseTheWindowAndOtherKeysStayWithTheControl)
{
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        bool Closes;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, true},
        {Qt::Key_W, Qt::ControlModifier, true},
        {Qt::Key_F4, Qt::ControlModifier, true},
        {Qt::Key_W, Qt::NoModifier, false},
        {Qt::Key_F4, Qt::NoModifier, false},
        {Qt::Key_Escape, Qt::ShiftModifier, false},
        {Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_Q, Qt::ControlModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.Key | c.Mods).toString().toStdString());
        TOwnWindow own;
        QTest::keyClick(own.Control, c.Key, c.Mods);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(!own.Open(), c.Closes);
        if (!c.Closes) {
            EXPECT_EQ(own.Control->Presses, 1);
        }
    }
}

TEST(WindowCloseKeys, ADialogOrAPopUpOverTheWindowKeepsItsKeys)
{
    TOwnWindow own;
    {
        QDialog dialog(own.Window);
        auto* edit = new QLineEdit(&dialog);
        dialog.setModal(true);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QApplication::setActiveWindow(&dialog);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_W, Qt::ControlModifier);
        // A key that still reaches the window under the dialog closes nothing either.
        QTest::keyClick(own.Control, Qt::Key_F4, Qt::ControlModifier);
        EXPECT_TRUE(own.Open());
    }
    QApplication::setActiveWindow(own.Window);
    own.Choice->setFocus();
    own.Choice->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_TRUE(own.Open()) << "Escape closed the list, not the window";
    QTest::keyClick(own.Choice, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(own.Open());
}

} // namespace
