#pragma once
// The browser of the horse, stable and feed windows: a widget that shows an HTML text, a
// file or an address and prints what it shows. Windows make it through CreateHtmlView;
// tests install a recording factory so that no browser engine starts.

#include <QUrl>
#include <QWidget>

#include <functional>

class QPrinter;

class IHtmlView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Shows Html (relative links resolve against BaseUrl).
    virtual void SetHtml(const QString& Html, const QUrl& BaseUrl = QUrl()) = 0;
    // Shows a local file; "about:blank" for an empty name.
    virtual void LoadFile(const QString& FileName) = 0;
    virtual void LoadUrl(const QUrl& Url) = 0;
    // Prints what the view shows to Printer without asking; true when printed.
    virtual bool PrintTo(QPrinter* Printer) = 0;
    // The address shown (the page address of an HTML text).
    virtual QUrl CurrentUrl() const = 0;
    // The HTML text last set; empty after a file or address was loaded.
    virtual QString CurrentHtml() const = 0;
    // Waits until what was last set or loaded has finished loading (a view never shown
    // loads nothing); true when it loaded.
    virtual bool WaitForLoaded() = 0;
    // Navigations to addresses of Scheme (e.g. "sort") are cancelled and reported by
    // SchemeLinkClicked instead; an empty scheme lets every navigation proceed.
    void SetInterceptedScheme(const QString& Scheme) { FInterceptedScheme = Scheme; }
    QString InterceptedScheme() const { return FInterceptedScheme; }
    // Runs Script in the page shown (nothing in a view without a browser engine).
    virtual void RunJavaScript(const QString& Script) { (void)Script; }

signals:
    void UrlChanged(const QUrl& Url);
    void SchemeLinkClicked(const QUrl& Url);
    // The page asked to be printed (window.print()); the page waits until the handler
    // returns, so a handler must not print the page itself.
    void PrintRequested();

private:
    QString FInterceptedScheme;
};

using THtmlViewFactory = std::function<IHtmlView*(QWidget* Parent)>;

// A new view with Parent, from the installed factory (the browser engine by default).
IHtmlView* CreateHtmlView(QWidget* Parent);
// Installs Factory; an empty one restores the default. The program's reset restores it.
void SetHtmlViewFactory(THtmlViewFactory Factory);

// Readies Window, before it is first shown, for the browser views it will hold: a window
// on the screen drawn without OpenGL is made anew when its first view comes and stays
// blank until painted again, for a second or more while the first view starts the engine.
void PrepareWindowForHtmlViews(QWidget& Window);
