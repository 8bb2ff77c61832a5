#pragma once
// What the window books do with an inner window of the main window's MDI area.

class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QSize;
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
// Moves Window to Left, Top, as far as it stays inside its area (up and left where not).
void PlaceSubWindow(QMdiSubWindow* Window, int Left, int Top);
// Window takes Preferred bounded by its area and stands inside it; from then on, while it
// is neither minimized nor maximized, it keeps its wanted size (Preferred, or the last size
// the user gave it) as far as the area has room, down to its minimum, and is moved up and
// left to stay inside: an area that shrinks for a moment does not leave it small.
void FitSubWindowInArea(QMdiSubWindow* Window, const QSize& Preferred);
// A window of its own that opens over the main window's area: no larger than Area (its
// title bar and frame included, as far as they are known before it is shown), centred on it.
void PlaceWindowOverArea(QWidget& Window, const QWidget& Area);
// The area's windows stepped down and right from its top left corner, the top one last,
// each keeping its size (as far as the area has room) and its place in the stacking order;
// maximized windows come back to their normal size first, minimized ones stay as they are.
void CascadeSubWindows(QMdiArea& Area);
// Page's content scrolls where the page is smaller than it: Page's layout and widgets move
// into a frameless scroll area that fills the page, where they keep at least Least (below
// it the page scrolls rather than squeeze them). A page without a layout stays as it is.
void ScrollPageContent(QWidget* Page, const QSize& Least = QSize());

// The client of a window book: a menu bar over a tab widget named "pcForm", no margins.
// Bar and Tabs receive the two; the client is returned, for QMdiSubWindow::setWidget.
QWidget* NewWindowBookClient(QMenuBar*& Bar, QTabWidget*& Tabs);
// A new empty page named Name, added as the last tab of Tabs.
QWidget* AddWindowBookPage(QTabWidget* Tabs, const char* Name);
