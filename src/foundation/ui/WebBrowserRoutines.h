#pragma once
// Showing an HTML text in a browser view and printing the view.
//
// HTML texts are served to the browser under the program's own address scheme
// ("lynvale-page:<n>"), so that they have no size limit, need no file, and take part in
// the browser's history like any page (Back from a linked help page returns to the
// report). The scheme must be registered before the application object is created
// (RegisterHtmlPageScheme in main); without it pages are handed over directly, and a
// page above the direct limit goes through a temporary file.

#include <QByteArray>
#include <QPageLayout>
#include <QPageRanges>
#include <QString>

class QPrinter;
class QWebEngineView;
class QWidget;

// The address scheme of HTML texts shown in the program's browser views.
QString HtmlPageScheme();
// Registers the scheme, and the "sort" scheme of the feed comparison's links, with the
// browser engine. Call once, before the application object exists; later calls change
// nothing.
void RegisterHtmlPageScheme();

// The browser engine refuses to start its sandbox for the superuser and ends the whole
// process at the first web view. Before the first web view: when the process runs as root,
// the engine's sandbox is turned off (its flags gain "--no-sandbox"). Answers the
// line for the program log saying why, or nothing when nothing was changed.
QString PrepareBrowserEngineSandbox();

// Test seam: false hands pages over directly even when the scheme is registered.
void SetHtmlPageSchemeInUse(bool inUse);

// Without the scheme, HTML texts above this many UTF-8 bytes go through a temporary
// file, since the browser takes at most 2 MB (after encoding) directly.
constexpr qsizetype HtmlInlineLimit = 1024 * 1024;

// Shows Html in Browser. The page lives as long as the view (the view's history keeps
// it reachable).
void ShowHtmlInBrowser(QWebEngineView* browser, const QString& html);

// Waits until Browser has finished loading its page; true when the page loaded.
bool WaitForBrowserLoaded(QWebEngineView* browser);

// Browser's page as a PDF document made by the browser engine (text stays text), after
// the page has finished loading; empty when it could not be made.
QByteArray BrowserPageAsPdf(QWebEngineView* browser, const QPageLayout& layout, const QPageRanges& ranges = {});

// Prints Browser's page to Printer without asking, after the page has finished
// loading; waits for the end. A printer that prints to a PDF file gets the engine's own
// PDF document. True when the page was printed.
bool PrintWebBrowserTo(QWebEngineView* browser, QPrinter* printer);

// The browser's print command: the print dialog, then the page printed to the chosen
// printer. False when the user cancelled or printing failed.
bool PrintWebBrowser(QWebEngineView* browser);
