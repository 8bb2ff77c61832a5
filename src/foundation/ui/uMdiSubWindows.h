#pragma once
// What the window books do with an inner window of the main window's MDI area.

class QMdiSubWindow;
class QMenuBar;
class QTabWidget;
class QWidget;

// Shows Window in its normal state and makes it the area's active window. A maximized
// window stays maximized when KeepMaximized.
void BringSubWindowToFront(QMdiSubWindow* Window, bool KeepMaximized = false);
bool IsSubWindowVisible(const QMdiSubWindow* Window);
// Neither minimized nor maximized.
bool IsSubWindowNormalState(const QMdiSubWindow* Window);
// Left and Top stay as they are without a window.
void SubWindowPosition(const QMdiSubWindow* Window, int& Left, int& Top);
void PlaceSubWindow(QMdiSubWindow* Window, int Left, int Top);

// The client of a window book: a menu bar over a tab widget named "pcForm", no margins.
// Bar and Tabs receive the two; the client is returned, for QMdiSubWindow::setWidget.
QWidget* NewWindowBookClient(QMenuBar*& Bar, QTabWidget*& Tabs);
// A new empty page named Name, added as the last tab of Tabs.
QWidget* AddWindowBookPage(QTabWidget* Tabs, const char* Name);
