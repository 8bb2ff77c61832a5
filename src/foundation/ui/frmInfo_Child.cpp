#include "frmInfo_Child.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ShellServices.h"
#include "foundation/server/uServerCall.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/ui/WebBrowserRoutines.h"
#include "foundation/ui/WindowCloseKeys.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QIcon>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <cmath>

TInfo_Child::TInfo_Child(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);

    auto* toolBar = new QToolBar(this);
    const auto addButton = [&](const char* name, const QString& text, QAction** place) {
        auto* button = new QToolButton(toolBar);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        QAction* action = toolBar->addWidget(button);
        if (place)
            *place = action;
        return button;
    };
    btnPrint = addButton("btnPrint", QString(), nullptr);
    btnPrint->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                       style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    btnPrev = addButton("btnPrev", QStringLiteral("<"), &FPrevAction);
    btnForward = addButton("btnForward", QStringLiteral(">"), &FForwardAction);
    btnTest = addButton("btnTest", QStringLiteral("Test"), &FTestAction);
    btnClose = addButton("btnClose", QString(), nullptr);
    FTestAction->setVisible(false);

    EdgeBrowser1 = new QWebEngineView(this);
    EdgeBrowser1->setObjectName(QStringLiteral("EdgeBrowser1"));

    paURL = new QWidget(this);
    paURL->setObjectName(QStringLiteral("paURL"));
    lblDocURL = new QLabel(paURL);
    lblDocURL->setObjectName(QStringLiteral("lblDocURL"));
    lblDocURL->setTextFormat(Qt::PlainText);
    lblDocURL->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* stripLayout = new QHBoxLayout(paURL);
    stripLayout->setContentsMargins(4, 2, 4, 2);
    stripLayout->addWidget(lblDocURL);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(EdgeBrowser1, 1);
    layout->addWidget(paURL);

    connect(btnPrint, &QToolButton::clicked, this, [this] { PrintWebBrowser(EdgeBrowser1); });
    // A page's own print command (window.print()) asks the same way.
    connect(EdgeBrowser1, &QWebEngineView::printRequested, this, [this] { PrintWebBrowser(EdgeBrowser1); });
    connect(btnPrev, &QToolButton::clicked, this, &TInfo_Child::NavigationClick);
    connect(btnForward, &QToolButton::clicked, this, &TInfo_Child::NavigationClick);
    connect(btnClose, &QToolButton::clicked, this, &QWidget::close);
    connect(EdgeBrowser1, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            lblDocURL->setText(url.toString());
        UpdateNavigation();
    });
    connect(EdgeBrowser1, &QWebEngineView::loadFinished, this, &TInfo_Child::UpdateNavigation);
    new TWindowCloseKeys(*this);

    resize(1086, 700);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TInfo_Child::Oversett()
{
    btnPrint->setText(TranslateText(QStringLiteral("PrintTxt")));
    btnPrev->setToolTip(TranslateText(QStringLiteral("PreviousTxt")));
    btnForward->setToolTip(TranslateText(QStringLiteral("NextTxt")));
    btnClose->setText(TranslateText(QStringLiteral("CloseTxt")));
    FTestAction->setVisible(false);
    UpdateNavigation();
}

void TInfo_Child::showEvent(QShowEvent* event)
{
    Oversett();
    QWidget::showEvent(event);
}

void TInfo_Child::UpdateNavigation()
{
    QWebEngineHistory* history = EdgeBrowser1->history();
    btnPrev->setEnabled(history->canGoBack());
    btnForward->setEnabled(history->canGoForward());
}

void TInfo_Child::NavigationClick()
{
    // Both buttons share this handler and are told apart by the sender. They step one
    // entry of the history, also over entries that the browser's own Back would skip
    // (pages reached without a user's click).
    QWebEngineHistory* history = EdgeBrowser1->history();
    if (sender() == btnPrev && history->canGoBack())
        history->goToItem(history->backItem());
    else if (sender() == btnForward && history->canGoForward())
        history->goToItem(history->forwardItem());
}

void TInfo_Child::ShowHTML(const QString& HTML, const QString& Caption, TWidthType WidthType,
                           bool ShowNavigationButtons)
{
    setWindowTitle(Caption);
    FPrevAction->setVisible(ShowNavigationButtons);
    FForwardAction->setVisible(ShowNavigationButtons);
    resize(InfoWindowWidth(WidthType), height());
    ShowHtmlInBrowser(EdgeBrowser1, HTML);
    show();
}

void TInfo_Child::ShowURL(const QString& Address, const QString& Caption)
{
    FStartURL = Address;
    setWindowTitle(Caption);
    lblDocURL->setText(Address);
    EdgeBrowser1->setUrl(QUrl(Address));
}

int InfoWindowWidth(TWidthType WidthType)
{
    double share = 0.25;
    switch (WidthType) {
    case wtNarrow: share = 0.25; break;
    case wtMedium: share = 0.45; break;
    case wtWide: share = 0.80; break;
    }
    int base = 0;
    if (const QWidget* main = ShellServices().MainForm())
        base = main->width();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        base = screen->availableGeometry().width();
    return int(std::lround(base * share));
}

TInfo_Child* ShowHtmlWindow(const QString& HTML, const QString& Caption, TWidthType WidthType,
                            bool ShowNavigationButtons)
{
    auto* window = new TInfo_Child();
    window->ShowHTML(HTML, Caption, WidthType, ShowNavigationButtons);
    return window;
}

TInfo_Child* ShowHelpScreen(const QString& Caption, const QString& URL)
{
    if (!StartedOnline() || !OnlineHelpAvailable())
        return nullptr;
    if (URL.contains(QLatin1String("TestPage"))) {
        UserNotifier().ShowMessage(QStringLiteral("VisHelpScreenURL: Link not developed!") + u'\r' + URL);
        return nullptr;
    }
    const auto notFound = [](const QString& address) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("WebPageTxt")) + u' '
                                   + TranslateText(QStringLiteral("NotFoundTxt")) + QStringLiteral("\r\n") + address);
        return nullptr;
    };
    QString address = URL;
    TServerOutcome probe = ServerCall(PlainServerCall(address));
    if (!probe.Answered())
        return notFound(address);
    if (probe.Status != 200) {
        const QString english = TPreferences::EnglishCorvelFallBackURL(URL);
        if (english == address)
            return notFound(address);
        address = english;
        probe = ServerCall(PlainServerCall(address));
        if (probe.Status != 200)
            return notFound(address);
    }
    auto* window = new TInfo_Child();
    // A window of no parent: it closes (and goes) before the application and its browser
    // engine's profile do.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QWidget::close);
    window->show();
    window->resize(1000, window->height());
    window->ShowURL(address, Caption);
    return window;
}
