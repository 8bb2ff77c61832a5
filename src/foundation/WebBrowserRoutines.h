#pragma once
// Showing an HTML text in a browser view and printing the view.

#include <QString>

class QPrinter;
class QWebEngineView;
class QWidget;

// HTML texts above this many UTF-8 bytes go through a temporary file, since the browser
// takes at most 2 MB (after encoding) directly.
constexpr qsizetype HtmlInlineLimit = 1024 * 1024;

// Shows Html in Browser without a file or address of its own. A larger page is written
// to a temporary file that lives as long as the view (or until the next page).
void ShowHtmlInBrowser(QWebEngineView* browser, const QString& html);

// Waits until Browser has finished loading its page; true when the page loaded.
bool WaitForBrowserLoaded(QWebEngineView* browser);

// Prints Browser's page to Printer without asking, after the page has finished
// loading; waits for the end. True when the page was printed.
bool PrintWebBrowserTo(QWebEngineView* browser, QPrinter* printer);

// The browser's print command: the print dialog, then the page printed to the chosen
// printer. False when the user cancelled or printing failed.
bool PrintWebBrowser(QWebEngineView* browser);
