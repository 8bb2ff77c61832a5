#pragma once
// What the window books do with an inner window of the main window's MDI area.

class QMdiSubWindow;

// Shows Window in its normal state and makes it the area's active window. A maximized
// window stays maximized when KeepMaximized.
void BringSubWindowToFront(QMdiSubWindow* Window, bool KeepMaximized = false);
bool IsSubWindowVisible(const QMdiSubWindow* Window);
// Neither minimized nor maximized.
bool IsSubWindowNormalState(const QMdiSubWindow* Window);
// Left and Top stay as they are without a window.
void SubWindowPosition(const QMdiSubWindow* Window, int& Left, int& Top);
void PlaceSubWindow(QMdiSubWindow* Window, int Left, int Top);
