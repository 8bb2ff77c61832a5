#include "InnerWindowKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

TInnerWindowKeys::TInnerWindowKeys(QMdiArea& Area)
    : QObject(&Area)
    , FArea(&Area)
{
    qApp->installEventFilter(this);
}

TInnerWindowKeys::TCommand TInnerWindowKeys::CommandOf(const QKeyEvent& Event)
{
    const Qt::KeyboardModifiers mods =
        Event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = Event.key();
    if (mods == Qt::ControlModifier && (key == Qt::Key_F4 || key == Qt::Key_W))
        return TCommand::Close;
    if (mods == Qt::ControlModifier && key == Qt::Key_Tab)
        return TCommand::Next;
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && (key == Qt::Key_Backtab || key == Qt::Key_Tab))
        return TCommand::Previous;
    return TCommand::None;
}

bool TInnerWindowKeys::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !FArea)
        return false;
    const TCommand command = CommandOf(*static_cast<QKeyEvent*>(Event));
    if (command == TCommand::None)
        return false;
    // Only keys meant for the main window: not those of a dialog, nor of another window.
    auto* widget = qobject_cast<QWidget*>(Watched);
    if (!widget || widget->window() != FArea->window() || QApplication::activeModalWidget())
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Claimed here so no shortcut or web view takes it; the key press follows.
        Event->accept();
        return true;
    }
    switch (command) {
    case TCommand::Close:
        if (QMdiSubWindow* active = FArea->activeSubWindow())
            active->close();
        break;
    case TCommand::Next:
        FArea->activateNextSubWindow();
        break;
    case TCommand::Previous:
        FArea->activatePreviousSubWindow();
        break;
    case TCommand::None:
        break;
    }
    return true;
}
