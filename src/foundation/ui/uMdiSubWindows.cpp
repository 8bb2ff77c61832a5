#include "uMdiSubWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void BringSubWindowToFront(QMdiSubWindow* Window, bool KeepMaximized)
{
    if (!Window)
        return;
    if (Window->isMinimized() || (Window->isMaximized() && !KeepMaximized))
        Window->showNormal();
    Window->show();
    Window->raise();
    if (QMdiArea* area = Window->mdiArea())
        area->setActiveSubWindow(Window);
}

bool IsSubWindowVisible(const QMdiSubWindow* Window) { return Window && Window->isVisible(); }

bool IsSubWindowNormalState(const QMdiSubWindow* Window)
{
    return Window && !Window->isMinimized() && !Window->isMaximized();
}

void SubWindowPosition(const QMdiSubWindow* Window, int& Left, int& Top)
{
    if (!Window)
        return;
    Left = Window->x();
    Top = Window->y();
}

void PlaceSubWindow(QMdiSubWindow* Window, int Left, int Top)
{
    if (Window)
        Window->move(Left, Top);
}
