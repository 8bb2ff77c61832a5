#include "InnerWindowKeys.h"

#include "foundation/ui/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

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

QAction* TInnerWindowKeys::InnerMenuOf(const QKeyEvent& Event, QWidget* Focus, QMenuBar*& Bar) const
{
    if ((Event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)) !=
            Qt::AltModifier ||
        Event.key() <= 0 || Event.key() > 0xFFFF)
        return nullptr;
    if (!FArea || !Focus || Focus->window() != FArea->window())
        return nullptr;
    const QChar letter = QChar(Event.key()).toLower();
    const auto find = [&Bar, letter](const QList<QMenuBar*>& Bars) -> QAction* {
        for (QMenuBar* bar : Bars)
            for (QAction* action : bar->actions())
                if (action->isVisible() && action->isEnabled() && CaptionMnemonic(action->text()) == letter) {
                    Bar = bar;
                    return action;
                }
        return nullptr;
    };
    // The active inner window's menus when the focus is in it, then the main window's own
    // (never those of an inner window in the background).
    QMdiSubWindow* active = FArea->activeSubWindow();
    if (active && active->isAncestorOf(Focus))
        if (QAction* action = find(active->findChildren<QMenuBar*>()))
            return action;
    return find(FArea->window()->findChildren<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly));
}

bool TInnerWindowKeys::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !FArea)
        return false;
    const auto* key = static_cast<QKeyEvent*>(Event);
    // Alt+letter with the focus in the active inner window opens that window's menu of the
    // letter before the main window's menu of the same letter.
    if (auto* focus = qobject_cast<QWidget*>(Watched); focus && !QApplication::activeModalWidget()) {
        QMenuBar* bar = nullptr;
        if (QAction* menu = InnerMenuOf(*key, focus, bar)) {
            if (type == QEvent::ShortcutOverride) {
                Event->accept();
                return true;
            }
            // A menu opens; a command of the bar itself runs, as its letter would run it.
            if (menu->menu())
                bar->setActiveAction(menu);
            else
                menu->trigger();
            return true;
        }
    }
    const TCommand command = CommandOf(*key);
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
