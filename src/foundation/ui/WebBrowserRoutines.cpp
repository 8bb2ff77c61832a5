/*
 * Puts HTML into QWebEngineView widgets and waits on them for loading, PDF output and printing.
 * ShowHtmlInBrowser marks the view's TLoadTracker as pending. It then either stores the page in
 * the profile's THtmlPageSchemeHandler, which serves it back under a numbered lynvale-page URL, or
 * falls back to setHtml or a temporary file. RegisterHtmlPageScheme must run before the web engine
 * starts for the scheme to be used. SchemeInUse can turn the scheme off, and the program-state
 * reset turns it back on. WaitForBrowserLoaded runs a nested event loop until the tracker and the
 * page both report done; the PDF and print routines call it before asking the engine for output.
 */
#include "WebBrowserRoutines.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/report/HtmlReportRoutines.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QHash>
#include <QPageLayout>
#include <QPageRanges>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <unistd.h>

#include <memory>

namespace {

const char* const KPageFileName = "lynvaleLargePageFile";
const char* const KSchemeName = "lynvale-page";

bool& SchemeInUse()
{
    static bool inUse = true;
    // The static initializer registers the reset on the first call only; each program-state reset
    // turns the scheme back on.
    static const bool resetRegistered = RegisterProgramStateReset([] { inUse = true; });
    (void)resetRegistered;
    return inUse;
}

// schemeByName gives a scheme with an empty name when none is registered under that name.
bool SchemeRegistered() { return !QWebEngineUrlScheme::schemeByName(KSchemeName).name().isEmpty(); }

// Hands the browser the pages that ShowHtmlInBrowser stored, by number. A page is kept
// as long as the view it was shown in.
class THtmlPageSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    QUrl Store(QWebEngineView* view, const QByteArray& utf8)
    {
        // Numbers start at 1 and only grow, so a URL never names a page other than the one stored
        // for it.
        const quint64 number = ++FLastNumber;
        FPages.insert(number, utf8);
        // The destroyed hook is connected once per view. When the view goes, all of its pages are
        // dropped; the captured pointer serves only as a key.
        if (!FPagesOfView.contains(view))
            connect(view, &QObject::destroyed, this, [this, view] {
                for (quint64 n : FPagesOfView.take(view))
                    FPages.remove(n);
            });
        FPagesOfView[view].append(number);
        // The path syntax gives URLs such as lynvale-page:7, whose path() is "7".
        return QUrl(QString::fromLatin1(KSchemeName) + u':' + QString::number(number));
    }

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        bool ok = false;
        const quint64 number = job->requestUrl().path().toULongLong(&ok);
        const auto page = FPages.constFind(number);
        // A non-numeric path, a number that is unknown or already dropped, or any method other
        // than GET fails with UrlNotFound.
        if (!ok || page == FPages.cend() || job->requestMethod() != "GET") {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The buffer is parented to the job, so it is freed with the job.
        auto* buffer = new QBuffer(job);
        buffer->setData(*page);
        buffer->open(QIODevice::ReadOnly);
        job->reply("text/html;charset=utf-8", buffer);
    }

private:
    quint64 FLastNumber = 0;
    QHash<quint64, QByteArray> FPages;
    QHash<QObject*, QList<quint64>> FPagesOfView;
};

THtmlPageSchemeHandler* HandlerFor(QWebEngineView* view)
{
    QWebEngineProfile* profile = view->page()->profile();
    // urlSchemeHandler returns a const pointer, and the dynamic_cast tells whether the handler
    // installed under the name is one of these. The handler is created with the profile as its
    // parent and installed once per profile.
    if (auto* handler = dynamic_cast<THtmlPageSchemeHandler*>(
            const_cast<QWebEngineUrlSchemeHandler*>(profile->urlSchemeHandler(KSchemeName))))
        return handler;
    auto* handler = new THtmlPageSchemeHandler(profile);
    profile->installUrlSchemeHandler(KSchemeName, handler);
    return handler;
}

// Knows whether the view still has a page to load: from the moment a page is handed to
// it until its load has finished (loading starts only later).
class TLoadTracker : public QObject {
public:
    explicit TLoadTracker(QWebEngineView* view) : QObject(view)
    {
        setObjectName(QStringLiteral("lynvaleLoadTracker"));
        // Pending is set by ShowHtmlInBrowser and cleared only when the engine starts a load. This
        // covers the gap before isLoading becomes true.
        connect(view->page(), &QWebEnginePage::loadStarted, this, [this] { Pending = false; });
        connect(view->page(), &QWebEnginePage::loadFinished, this, [this](bool ok) { LastOk = ok; });
    }
    static TLoadTracker* Of(QWebEngineView* view)
    {
        auto* tracker = view->findChild<TLoadTracker*>(QStringLiteral("lynvaleLoadTracker"),
                                                       Qt::FindDirectChildrenOnly);
        // The first call creates the tracker as a child of the view; later calls find it by its
        // object name among the view's direct children.
        return tracker ? tracker : new TLoadTracker(view);
    }
    bool Pending = false;
    bool LastOk = true;
};

// Without the scheme: directly, or through a temporary file above the direct limit.
void ShowHtmlDirectly(QWebEngineView* browser, const QString& html, const QByteArray& utf8)
{
    // An earlier page's temporary file is scheduled for deletion, whichever way the new page is
    // shown.
    if (auto* previous = browser->findChild<QTemporaryFile*>(QLatin1String(KPageFileName),
                                                            Qt::FindDirectChildrenOnly))
        previous->deleteLater();
    // HtmlInlineLimit is compared with the UTF-8 byte size, not with the number of characters.
    if (utf8.size() <= HtmlInlineLimit) {
        browser->setHtml(html);
        return;
    }
    auto* file = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/lynvale-page-XXXXXX.html"), browser);
    file->setObjectName(QLatin1String(KPageFileName));
    // A file has no reply header to tell its character set: the byte-order mark does.
    const QByteArray bytes = HtmlFileBytes(html);
    if (!file->open() || file->write(bytes) != bytes.size() || !file->flush()) {
        delete file;
        browser->setHtml(html); // shows what fits rather than nothing
        return;
    }
    file->close();
    // The temporary file is a child of the browser, so it lasts until the next page replaces it or
    // the view is destroyed.
    browser->load(QUrl::fromLocalFile(file->fileName()));
}

} // namespace

QString HtmlPageScheme() { return QString::fromLatin1(KSchemeName); }

void RegisterHtmlPageScheme()
{
    // Once the lynvale-page scheme is registered, later calls do nothing, so neither scheme is
    // registered twice.
    if (SchemeRegistered())
        return;
    QWebEngineUrlScheme scheme(KSchemeName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
    // The links of the feed comparison table ("sort:<nutrient>"), which its view
    // intercepts.
    QWebEngineUrlScheme sort("sort");
    sort.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(sort);
}

void SetHtmlPageSchemeInUse(bool inUse) { SchemeInUse() = inUse; }

QString PrepareBrowserEngineSandbox()
{
    // Only a process with effective user id 0 is changed; an empty return means nothing was done.
    if (geteuid() != 0)
        return QString();
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // A --no-sandbox already among the space-separated flags leaves the variable unchanged.
    if (flags.split(' ').contains("--no-sandbox"))
        return QString();
    // The flag is appended to any flags already set. The returned text is for the caller to
    // report.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.isEmpty() ? QByteArray("--no-sandbox") : flags + " --no-sandbox");
    return QStringLiteral("Running as root: the browser engine's sandbox is turned off (it cannot run for root).");
}

void ShowHtmlInBrowser(QWebEngineView* browser, const QString& html)
{
    if (!browser)
        return;
    // Pending is set before the load is requested, so WaitForBrowserLoaded cannot take the view as
    // finished before the load starts.
    TLoadTracker::Of(browser)->Pending = true;
    const QByteArray utf8 = html.toUtf8();
    if (SchemeInUse() && SchemeRegistered())
        browser->load(HandlerFor(browser)->Store(browser, utf8));
    else
        ShowHtmlDirectly(browser, html, utf8);
}

bool WaitForBrowserLoaded(QWebEngineView* browser)
{
    if (!browser)
        return false;
    QWebEnginePage* page = browser->page();
    TLoadTracker* tracker = TLoadTracker::Of(browser);
    const auto loaded = [&] { return !tracker->Pending && !page->isLoading(); };
    // When the view has already loaded, the result of its last load comes back without entering
    // the loop.
    if (loaded())
        return tracker->LastOk;
    QPointer<QWebEngineView> guard(browser);
    QEventLoop loop;
    // Each loadFinished checks again, so a finish that leaves a newer load pending keeps the loop
    // running.
    QObject::connect(page, &QWebEnginePage::loadFinished, &loop, [&] {
        if (loaded())
            loop.quit();
    });
    // A destroyed view quits the loop, and the guard then turns the result false before the
    // tracker is read.
    QObject::connect(browser, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return guard && tracker->LastOk;
}

QByteArray BrowserPageAsPdf(QWebEngineView* browser, const QPageLayout& layout, const QPageRanges& ranges)
{
    if (!browser || !WaitForBrowserLoaded(browser))
        return {};
    QPointer<QWebEngineView> guard(browser);
    // The answer may come after this routine gave up (the view went away), so it writes
    // into a state that outlives the wait.
    struct TAnswer {
        QByteArray Pdf;
        QPointer<QEventLoop> Loop;
        bool Done = false;
    };
    // The callback's shared_ptr keeps TAnswer alive after this routine returns. Loop is a
    // QPointer, so a late answer does not touch the loop once it is gone.
    auto answer = std::make_shared<TAnswer>();
    QEventLoop loop;
    answer->Loop = &loop;
    QObject::connect(browser, &QObject::destroyed, &loop, &QEventLoop::quit);
    browser->page()->printToPdf(
        [answer](const QByteArray& pdf) {
            answer->Pdf = pdf;
            answer->Done = true;
            if (answer->Loop)
                answer->Loop->quit();
        },
        layout, ranges);
    // Done is checked first, so an answer that has already arrived does not leave the loop waiting
    // with no quit to come.
    if (!answer->Done)
        loop.exec();
    // A destroyed view or a missing answer gives an empty array, which PrintWebBrowserTo treats as
    // failure.
    return guard && answer->Done ? answer->Pdf : QByteArray();
}

bool PrintWebBrowserTo(QWebEngineView* browser, QPrinter* printer)
{
    if (!browser || !printer || !WaitForBrowserLoaded(browser))
        return false;
    // A PDF file is written by the engine itself, so that its text stays text; the engine's
    // print to a printer sends each page as a picture.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        // The page layout and the page ranges are taken from the printer.
        const QByteArray pdf = BrowserPageAsPdf(browser, printer->pageLayout(), printer->pageRanges());
        return !pdf.isEmpty() && SaveFileAtomically(printer->outputFileName(), pdf);
    }
    QPointer<QWebEngineView> guard(browser);
    QEventLoop loop;
    bool printed = false;
    // The result is whatever printFinished reports; a destroyed view ends the loop with printed
    // still false.
    QObject::connect(browser, &QWebEngineView::printFinished, &loop, [&](bool success) {
        printed = success;
        loop.quit();
    });
    QObject::connect(browser, &QObject::destroyed, &loop, &QEventLoop::quit);
    browser->print(printer);
    loop.exec();
    return guard && printed;
}

bool PrintWebBrowser(QWebEngineView* browser)
{
    if (!browser)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, browser);
    // A cancelled print dialog returns false without printing.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return PrintWebBrowserTo(browser, &printer);
}
