#pragma once
// A control that claims every key for itself, as a web view does.

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

// Claims every key before any shortcut and takes every key press.
class TKeyTakingControl : public QWidget {
public:
    TKeyTakingControl() { setFocusPolicy(Qt::StrongFocus); }
    // The key presses taken; the modifier keys pressed on their own do not count.
    int Presses = 0;

protected:
    bool event(QEvent* Event) override
    {
        if (Event->type() == QEvent::ShortcutOverride) {
            Event->accept();
            return true;
        }
        return QWidget::event(Event);
    }
    void keyPressEvent(QKeyEvent* Event) override
    {
        if (Event->key() != Qt::Key_Control && Event->key() != Qt::Key_Shift)
            ++Presses;
        Event->accept();
    }
};
