#include "WebBrowserRoutines.h"

#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
const char* const KPageFileName = "lynvaleLargePageFile";

// Knows whether the view still has a page to load: from the moment a page is handed to
// it until its load has finished (setHtml starts loading only later).
class TLoadTracker : public QObject {
public:
    explicit TLoadTracker(QWebEngineView* view) : QObject(view)
    {
        setObjectName(QStringLiteral("lynvaleLoadTracker"));
        connect(view->page(), &QWebEnginePage::loadStarted, this, [this] { Pending = false; });
        connect(view->page(), &QWebEnginePage::loadFinished, this, [this](bool ok) { LastOk = ok; });
    }
    static TLoadTracker* Of(QWebEngineView* view)
    {
        auto* tracker = view->findChild<TLoadTracker*>(QStringLiteral("lynvaleLoadTracker"),
                                                       Qt::FindDirectChildrenOnly);
        return tracker ? tracker : new TLoadTracker(view);
    }
    bool Pending = false;
    bool LastOk = true;
};
} // namespace

void ShowHtmlInBrowser(QWebEngineView* browser, const QString& html)
{
    if (!browser)
        return;
    // The previous large page's file goes with the page it showed.
    if (auto* previous = browser->findChild<QTemporaryFile*>(QLatin1String(KPageFileName),
                                                            Qt::FindDirectChildrenOnly))
        previous->deleteLater();

    TLoadTracker::Of(browser)->Pending = true;
    const QByteArray utf8 = html.toUtf8();
    if (utf8.size() <= HtmlInlineLimit) {
        browser->setHtml(html);
        return;
    }
    auto* file = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/lynvale-page-XXXXXX.html"), browser);
    file->setObjectName(QLatin1String(KPageFileName));
    if (!file->open() || file->write(utf8) != utf8.size() || !file->flush()) {
        delete file;
        // The browser shows what fits rather than nothing.
        browser->setHtml(html);
        return;
    }
    file->close();
    browser->load(QUrl::fromLocalFile(file->fileName()));
}

bool WaitForBrowserLoaded(QWebEngineView* browser)
{
    if (!browser)
        return false;
    QWebEnginePage* page = browser->page();
    TLoadTracker* tracker = TLoadTracker::Of(browser);
    const auto loaded = [&] { return !tracker->Pending && !page->isLoading(); };
    if (loaded())
        return tracker->LastOk;
    QPointer<QWebEngineView> guard(browser);
    QEventLoop loop;
    QObject::connect(page, &QWebEnginePage::loadFinished, &loop, [&] {
        if (loaded())
            loop.quit();
    });
    QObject::connect(browser, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return guard && tracker->LastOk;
}

bool PrintWebBrowserTo(QWebEngineView* browser, QPrinter* printer)
{
    if (!browser || !printer || !WaitForBrowserLoaded(browser))
        return false;
    QPointer<QWebEngineView> guard(browser);
    QEventLoop loop;
    bool printed = false;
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
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return PrintWebBrowserTo(browser, &printer);
}
