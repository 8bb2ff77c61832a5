#pragma once
// Showing reports in browser views, converting them to PDF and PNG files, the small
// print-or-save menu under a button and the print preview window.

#include <QString>

#include <functional>

class IHtmlView;
class QMenu;
class QPrinter;
class QWebEngineView;
class QWidget;
class TfrmWebPrintPreview;

class TWebViewHelper {
public:
    TWebViewHelper() = delete;

    // Shows Html in Browser (the view exists at once, so the last text shown wins).
    static void ShowHtmlInBrowser(QWebEngineView* browser, const QString& html);
    // Loads Url in Browser (in View).
    static void NavigateToUrl(QWebEngineView* browser, const QString& url);
    static void NavigateToUrl(IHtmlView* view, const QString& url);
    // Loads the local file through NavigateToUrl; raises "HTML file not found: " + FileName
    // when it is missing.
    static void NavigateToLocalHtml(QWebEngineView* browser, const QString& fileName);

    // Html (with the report font in front) as a PDF file, rendered by the browser engine.
    // Raises "wkhtmltopdf failed: PDF was not created." when no PDF could be written.
    static void SaveHtmlToPdf_External(const QString& html, const QString& pdfFileName);
    // Html (with the report font in front) as a PNG picture, made by the image converter.
    // Raises when the converter is missing, cannot start, does not end in time or makes
    // no picture; the target is written only with a picture made by this run.
    static void SaveHtmlToPng_External(const QString& html, const QString& pngFileName);

    // Pops up the print-or-save menu under Button and returns it (owned by Owner; without
    // an owner it is deleted when it closes). Each
    // menu keeps its own report, folder and file name.
    static QMenu* ShowPrintMenu(QWidget* owner, QWidget* button, QWebEngineView* browser, const QString& html,
                                const QString& defaultFolder, const QString& defaultFilename);

    // A new preview window (900 x 700, centred, deleted on close) showing Html.
    static TfrmWebPrintPreview* ShowPrintPreview(const QString& html);

    // The program's folder, with a trailing "/".
    static QString AppRoot();
    // The image converter: the program folder's, else the one on the path; empty when none.
    static QString WkHtmlToImagePath();
};

// Test seams (reset with the program state).
// The image converter to run in place of the one found (empty: the one found).
void SetWkHtmlToImageProgram(const QString& program);
// How long a converter may run before it is stopped, in milliseconds (default 60 s).
void SetConverterTimeoutMs(int milliseconds);
// The arguments of the last image converter run.
QStringList LastImageConverterArguments();

// The save dialog: returns the chosen file name, empty when cancelled. Default: QFileDialog
// (an empty title leaves the dialog's own).
using TSaveFileNameFunc = std::function<QString(QWidget* parent, const QString& title, const QString& filter,
                                                const QString& defaultSuffix, const QString& initialFolder,
                                                const QString& fileName)>;
void SetSaveFileNameFunc(TSaveFileNameFunc func);
QString AskSaveFileName(QWidget* parent, const QString& title, const QString& filter, const QString& defaultSuffix,
                        const QString& initialFolder, const QString& fileName);
QString AskSaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                        const QString& initialFolder, const QString& fileName);

// The open dialog: returns the chosen files (one at most unless Multiple), none when
// cancelled. Default: QFileDialog.
using TOpenFileNameFunc = std::function<QStringList(QWidget* parent, const QString& title, const QString& filter,
                                                    const QString& initialFolder, bool multiple)>;
void SetOpenFileNameFunc(TOpenFileNameFunc func);
// One existing file; empty when cancelled.
QString AskOpenFileName(QWidget* parent, const QString& title, const QString& filter, const QString& initialFolder);
// Several existing files; none when cancelled.
QStringList AskOpenFileNames(QWidget* parent, const QString& title, const QString& filter,
                             const QString& initialFolder);

// The print dialog: sets up Printer and returns true to print, false when cancelled.
// Default: QPrintDialog.
using TPrintDialogFunc = std::function<bool(QPrinter* printer, QWidget* parent)>;
void SetPrintDialogFunc(TPrintDialogFunc func);
bool AskPrinter(QPrinter* printer, QWidget* parent);
// Asks for a printer and prints Browser's page to it; false when cancelled or failed.
bool PrintBrowserPage(QWebEngineView* browser);
