#pragma once
// The information window: an HTML text (an information page or a report built in
// memory) or a page of the online help site in a browser view, with Print, Back,
// Forward and Close. Every call opens a new window, which frees itself when closed.

#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QToolButton;
class QWebEngineView;

// The window's width as a share of the main window's width: 25 %, 45 % and 80 %.
enum TWidthType { wtNarrow, wtMedium, wtWide };

class TInfo_Child : public QWidget {
    Q_OBJECT
public:
    explicit TInfo_Child(QWidget* parent = nullptr);

    // Caption, Back and Forward shown exactly when ShowNavigationButtons, the width from
    // WidthType, then the HTML shown and the window shown (modeless).
    void ShowHTML(const QString& HTML, const QString& Caption, TWidthType WidthType, bool ShowNavigationButtons);
    // Shows the help page Address: caption, address in the bottom strip, the browser
    // sent there.
    void ShowURL(const QString& Address, const QString& Caption);

    // The help page address the window was opened with.
    QString StartURL() const { return FStartURL; }

    // Button texts and the enabled state of Back and Forward (run when shown).
    void Oversett();

    QToolButton* btnPrint;
    QToolButton* btnPrev;
    QToolButton* btnForward;
    QToolButton* btnTest;
    QToolButton* btnClose;
    QWidget* paURL;
    QLabel* lblDocURL;
    QWebEngineView* EdgeBrowser1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void NavigationClick();
    void UpdateNavigation();

    // The tool bar's places of Back, Forward and Test (a tool bar shows or hides its
    // widgets through them).
    QAction* FPrevAction = nullptr;
    QAction* FForwardAction = nullptr;
    QAction* FTestAction = nullptr;

    QString FStartURL;
};

// The width of WidthType's share of the main window's width (of the primary screen's
// width while there is no main window), rounded to whole pixels.
int InfoWindowWidth(TWidthType WidthType);

// A new information window showing HTML.
TInfo_Child* ShowHtmlWindow(const QString& HTML, const QString& Caption, TWidthType WidthType,
                            bool ShowNavigationButtons);

// A new information window (1000 pixels wide) on the help page URL, probed first with
// a plain server call (PlainServerCall); when the page answers other than 200, the English help
// site's page (TPreferences::EnglishCorvelFallBackURL) is probed and shown instead.
// Nothing happens while the program did not start online. A page that neither answers
// 200, or a probe that fails, is reported (UserNotifier) and opens no window; nothing
// opens either while OnlineHelpAvailable is false. Returns
// the window, or nullptr when none was opened.
TInfo_Child* ShowHelpScreen(const QString& Caption, const QString& URL);
