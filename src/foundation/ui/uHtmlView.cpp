/*
 * Holds what a view is asked to show until a browser engine view exists, then hands it over, and
 * lets windows or tests pick the view through a factory. CreateHtmlView asks the installed factory
 * and falls back to TWebEngineHtmlView. That view keeps the text or address with pending flags;
 * MakeView builds the engine view on first show, print or script, and ApplyPending passes on what
 * is pending. The engine's load signals keep FLoading and FLoadOk, which WaitForLoaded reads.
 * Navigations to the intercepted scheme are refused and reported through a queued
 * SchemeLinkClicked.
 */
#include "uHtmlView.h"

#include "foundation/core/ProgramState.h"
#include "foundation/ui/WebBrowserRoutines.h"

#include <QGuiApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QQuickWidget>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// A page that hands navigations to its view's intercepted scheme back to the view.
class TInterceptingPage final : public QWebEnginePage {
public:
    TInterceptingPage(IHtmlView* Owner, QObject* Parent) : QWebEnginePage(Parent), FOwner(Owner) {}

protected:
    // The scheme matches case-insensitively, and an empty scheme sends every navigation to the
    // base class. The report is queued so the handler runs after the engine's callback has
    // returned, and the QPointer drops it if the view was deleted meanwhile.
    bool acceptNavigationRequest(const QUrl& Url, NavigationType Type, bool IsMainFrame) override
    {
        const QString scheme = FOwner->InterceptedScheme();
        if (!scheme.isEmpty() && Url.scheme().compare(scheme, Qt::CaseInsensitive) == 0) {
            QMetaObject::invokeMethod(FOwner, [owner = QPointer<IHtmlView>(FOwner), Url] {
                if (owner)
                    emit owner->SchemeLinkClicked(Url);
            }, Qt::QueuedConnection);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(Url, Type, IsMainFrame);
    }

private:
    IHtmlView* FOwner;
};

// Answers nothing: the browser knows the intercepted scheme as one it can navigate to, so
// that following such a link asks the page first.
class TRefusingSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* Job) override { Job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

// The browser engine's view, made when the view is first shown: a window holds many
// views and most of them are never looked at.
class TWebEngineHtmlView final : public IHtmlView {
    Q_OBJECT
public:
    explicit TWebEngineHtmlView(QWidget* Parent) : IHtmlView(Parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    // Before MakeView has run this only stores the text; ApplyPending shows it once the engine
    // view exists. FUrl is cleared so CurrentUrl reports no address until the view has one.
    void SetHtml(const QString& Html, const QUrl& BaseUrl) override
    {
        FHtml = Html;
        FBase = BaseUrl;
        FUrl = QUrl();
        FPendingHtml = true;
        ApplyPending();
    }
    void LoadFile(const QString& FileName) override
    {
        LoadUrl(FileName.isEmpty() ? QUrl(QStringLiteral("about:blank"))
                                   : QUrl::fromLocalFile(QFileInfo(FileName).absoluteFilePath()));
    }
    // UrlChanged is emitted here because the view's own urlChanged is muted while a load is
    // pending, and a view never shown would report nothing.
    void LoadUrl(const QUrl& Url) override
    {
        FHtml.clear();
        FUrl = Url;
        FPendingHtml = false;
        FPendingUrl = true;
        ApplyPending();
        emit UrlChanged(Url);
    }
    bool PrintTo(QPrinter* Printer) override
    {
        if (!Printer)
            return false;
        MakeView();
        ApplyPending();
        return PrintWebBrowserTo(FView, Printer);
    }
    // Without an engine view, or while its address is invalid, this gives the last requested
    // address, which is empty after SetHtml.
    QUrl CurrentUrl() const override { return FView && FView->url().isValid() ? FView->url() : FUrl; }
    QString CurrentHtml() const override { return FHtml; }
    // False while nothing has been handed to an engine view, since no load has begun. The wait
    // ignores user input and ends after 30000 ms; a load still running then leaves FLoading set
    // and gives false.
    bool WaitForLoaded() override
    {
        if (!FView || FPendingHtml || FPendingUrl)
            return false;
        if (FLoading) {
            QEventLoop loop;
            QTimer::singleShot(30000, &loop, &QEventLoop::quit);
            connect(this, &TWebEngineHtmlView::LoadEnded, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        return !FLoading && FLoadOk;
    }

    void RunJavaScript(const QString& Script) override
    {
        MakeView();
        ApplyPending();
        FView->page()->runJavaScript(Script);
    }

    QWebEngineView* View() const { return FView; }

signals:
    void LoadEnded();

protected:
    void showEvent(QShowEvent* Event) override
    {
        MakeView();
        ApplyPending();
        IHtmlView::showEvent(Event);
    }

private:
    void MakeView()
    {
        if (FView)
            return;
        FView = new QWebEngineView(this);
        FView->setPage(new TInterceptingPage(this, FView));
        // The program's report files are local pages that show the server's pictures.
        FView->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        // A refusing handler goes in only for a scheme registered with QWebEngineUrlScheme (an
        // unknown name gives a scheme whose name is empty) and only when the profile has none yet.
        // The handler is parented to the profile.
        const QByteArray scheme = InterceptedScheme().toLatin1();
        QWebEngineProfile* profile = FView->page()->profile();
        if (!scheme.isEmpty() && !QWebEngineUrlScheme::schemeByName(scheme).name().isEmpty() &&
            !profile->urlSchemeHandler(scheme))
            profile->installUrlSchemeHandler(scheme, new TRefusingSchemeHandler(profile));
        FView->setAccessibleName(accessibleName());
        connect(FView, &QWebEngineView::printRequested, this, &IHtmlView::PrintRequested);
        layout()->addWidget(FView);
        // ApplyPending sets FLoading before the engine signals loadStarted, so WaitForLoaded
        // called straight after it already waits.
        connect(FView, &QWebEngineView::loadStarted, this, [this] { FLoading = true; });
        connect(FView, &QWebEngineView::loadFinished, this, [this](bool Ok) {
            FLoading = false;
            FLoadOk = Ok;
            emit LoadEnded();
        });
        connect(FView, &QWebEngineView::urlChanged, this, [this](const QUrl& Url) {
            if (!FPendingUrl && !FPendingHtml)
                emit UrlChanged(Url);
        });
    }
    // Pending HTML is applied before a pending address, each flag cleared before its call. An
    // empty base goes through ShowHtmlInBrowser instead of setHtml.
    void ApplyPending()
    {
        if (!FView)
            return;
        if (FPendingHtml) {
            FPendingHtml = false;
            FLoading = true;
            if (FBase.isEmpty())
                ShowHtmlInBrowser(FView, FHtml);
            else
                FView->setHtml(FHtml, FBase);
        }
        if (FPendingUrl) {
            FPendingUrl = false;
            FLoading = true;
            FView->load(FUrl);
        }
    }

    QWebEngineView* FView = nullptr;
    QString FHtml;
    QUrl FBase;
    QUrl FUrl;
    bool FPendingHtml = false;
    bool FPendingUrl = false;
    bool FLoading = false;
    bool FLoadOk = false;
};

// The factory is a function-local static made on first use. Its reset hook is registered once, on
// that first call, and empties the factory so the engine view is used again.
THtmlViewFactory& FactorySlot()
{
    static THtmlViewFactory factory;
    static const bool registered = RegisterProgramStateReset([] { factory = {}; });
    (void)registered;
    return factory;
}

} // namespace

// A factory that returns null also falls back to the engine view.
IHtmlView* CreateHtmlView(QWidget* Parent)
{
    if (const THtmlViewFactory& factory = FactorySlot())
        if (IHtmlView* view = factory(Parent))
            return view;
    return new TWebEngineHtmlView(Parent);
}

void SetHtmlViewFactory(THtmlViewFactory Factory) { FactorySlot() = std::move(Factory); }

void PrepareWindowForHtmlViews(QWidget& Window)
{
    // Without a screen the views draw without OpenGL and the window is never made anew.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    // A hidden widget of the kind the views draw through: the window is made with their
    // surface when it is first shown.
    auto* surface = new QQuickWidget(&Window);
    surface->setObjectName(QStringLiteral("WebViewSurface"));
    // Fixed at one pixel and hidden, the surface takes no room in the window.
    surface->setFixedSize(1, 1);
    surface->hide();
}

#include "uHtmlView.moc"
