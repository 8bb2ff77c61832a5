#include "WindowCloseKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TWindowCloseKeys::TWindowCloseKeys(QWidget& Window) : QObject(&Window), FWindow(&Window)
{
    qApp->installEventFilter(this);
}

bool TWindowCloseKeys::IsCloseKey(const QKeyEvent& Event)
{
    const Qt::KeyboardModifiers mods =
        Event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = Event.key();
    return (mods == Qt::NoModifier && key == Qt::Key_Escape) ||
           (mods == Qt::ControlModifier && (key == Qt::Key_W || key == Qt::Key_F4));
}

bool TWindowCloseKeys::eventFilter(QObject*, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !FWindow ||
        !IsCloseKey(*static_cast<QKeyEvent*>(Event)))
        return false;
    // Only keys meant for this window: its focus is in it (a web view's page takes them
    // through an object that is not a widget, so the object itself is not asked), and no
    // dialog or pop-up is over it.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != FWindow || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Claimed here so no shortcut or web view takes it; the key press follows.
        Event->accept();
        return true;
    }
    // The window may go while closing: the key is taken either way.
    FWindow->close();
    return true;
}
