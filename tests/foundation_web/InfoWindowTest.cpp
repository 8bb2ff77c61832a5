// The information window: HTML shown once the browser is ready, widths, buttons, the
// browser's own history behind Back and Forward, freed on close.
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingShellServices.h"
#include "common/ScriptedHttpPeer.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/ui/WebBrowserRoutines.h"
#include "common/WebTestHelpers.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QApplication>

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QWebEngineHistory>

#include <gtest/gtest.h>

namespace {
// Frees a window that a failed check left open.
struct TWindowGuard {
    QPointer<TInfo_Child>& Window;
    ~TWindowGuard() { delete Window.data(); }
};
} // namespace

TEST(InfoWindow, ShowsHtmlAsSoonAsTheBrowserIsReady)
{
    TRecordingShellServices shell;
    shell.MakeMainForm(1500);
    QPointer<TInfo_Child> window =
        ShowHtmlWindow(QStringLiteral("<html><body><h1>Feeding advice</h1></body></html>"),
                       QStringLiteral("About feeding"), wtWide, false);
    TWindowGuard guard{window};
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("About feeding"));
    EXPECT_EQ(window->width(), 1200);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window->btnPrev->isVisible());
    EXPECT_FALSE(window->btnForward->isVisible());
    EXPECT_FALSE(window->btnTest->isVisible());
    EXPECT_EQ(window->btnPrint->text(), QStringLiteral("PrintTxt"));
    EXPECT_EQ(window->btnClose->text(), QStringLiteral("CloseTxt"));
    EXPECT_EQ(window->btnPrev->toolTip(), QStringLiteral("PreviousTxt"));
    ASSERT_TRUE(WaitForBrowserLoaded(window->EdgeBrowser1));
    EXPECT_EQ(PageText(*window->EdgeBrowser1), QStringLiteral("Feeding advice"));

    // Closing frees the window.
    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
}

// Escape and Ctrl+W close the window with the focus in its page.
TEST(InfoWindow, EscapeAndCtrlWCloseItFromThePage)
{
    TRecordingShellServices shell;
    shell.MakeMainForm(1200);
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QPointer<TInfo_Child> window = ShowHtmlWindow(QStringLiteral("<html><body><input id=field></body></html>"),
                                                      QStringLiteral("Help"), wtMedium, false);
        TWindowGuard guard{window};
        ASSERT_TRUE(window);
        ASSERT_TRUE(WaitForBrowserLoaded(window->EdgeBrowser1));
        QApplication::setActiveWindow(window);
        window->EdgeBrowser1->setFocus();
        QWidget* page = QApplication::focusWidget();
        ASSERT_TRUE(page && window->isAncestorOf(page));
        QTest::keyClick(page, key.key(), key.keyboardModifiers());
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
    }
}

TEST(InfoWindow, WidthIsAShareOfTheMainWindow)
{
    TRecordingShellServices shell;
    shell.MakeMainForm(1500);
    EXPECT_EQ(InfoWindowWidth(wtNarrow), 375);
    EXPECT_EQ(InfoWindowWidth(wtMedium), 675);
    EXPECT_EQ(InfoWindowWidth(wtWide), 1200);
    shell.MakeMainForm(1001);
    EXPECT_EQ(InfoWindowWidth(wtMedium), 450); // 450.45 rounded
}

TEST(InfoWindow, BackAndForwardFollowTheBrowsersHistory)
{
    TRecordingShellServices shell;
    shell.MakeMainForm(1000);
    TTinyPageServer server;
    server.Pages.insert(QStringLiteral("/help/feeding"), QStringLiteral("<html><body>Help on feeding</body></html>"));
    QPointer<TInfo_Child> window = ShowHtmlWindow(
        QStringLiteral("<html><body><p>Ration report</p><a id=next href='%1'>help</a></body></html>")
            .arg(server.Url(QStringLiteral("/help/feeding"))),
        QStringLiteral("Report"), wtMedium, true);
    TWindowGuard guard{window};
    QWebEngineView* browser = window->EdgeBrowser1;
    ASSERT_TRUE(WaitForBrowserLoaded(browser));
    EXPECT_TRUE(window->btnPrev->isVisible());
    EXPECT_TRUE(window->btnForward->isVisible());
    EXPECT_FALSE(window->btnPrev->isEnabled());
    EXPECT_FALSE(window->btnForward->isEnabled());

    // Following a link in the report records it in the browser's history.
    browser->page()->runJavaScript(QStringLiteral("document.getElementById('next').click();"));
    const auto shows = [&](const char* text) {
        return QTest::qWaitFor([&] { return PageText(*browser) == QLatin1String(text); }, 30000);
    };
    ASSERT_TRUE(shows("Help on feeding"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->btnPrev->isEnabled(); }, 30000));
    EXPECT_FALSE(window->btnForward->isEnabled());
    EXPECT_EQ(window->lblDocURL->text(), server.Url(QStringLiteral("/help/feeding")));

    QTest::mouseClick(window->btnPrev, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PageText(*browser).startsWith(QLatin1String("Ration report")); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->btnForward->isEnabled(); }, 30000));
    EXPECT_FALSE(window->btnPrev->isEnabled());

    QTest::mouseClick(window->btnForward, Qt::LeftButton);
    ASSERT_TRUE(shows("Help on feeding"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->btnForward->isEnabled(); }, 30000));
    EXPECT_TRUE(window->btnPrev->isEnabled());
}

// ---------------------------------------------------------------------------
// Help pages, probed with plain server calls on a small help site.

namespace {
class HelpScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDeploymentSettings settings;
        const QString closed = QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort());
        settings.ProductionBaseURL = closed;
        settings.DevelopmentBaseURL = closed;
        settings.ResourceBaseURL = closed + QStringLiteral("resources/");
        settings.HelpBaseURL = Site.Url(QStringLiteral("/help/"));
        SetDeploymentSettings(settings);
        GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
        GLanguageOrganizer()->AddCountry(44);
        GLanguageOrganizer()->AddCountry(47);
        GLanguageOrganizer()->SetActiveCountry(47);
        Shell.MakeMainForm(1500);
        SetStartedOnline(true);
        SetOnlineHelpAvailable(true);
    }
    static QString PagePath(const char* language, const char* path)
    {
        return QStringLiteral("/help/index.php/%1/%2").arg(QLatin1String(language), QLatin1String(path));
    }
    QString Page(const char* language, const char* path) const { return Site.Url(PagePath(language, path)); }
    // Points the help pages at Peer in place of the help site.
    static void UseHelpPeer(const TScriptedHttpPeer& peer)
    {
        TDeploymentSettings settings = DeploymentSettings();
        settings.HelpBaseURL = peer.BaseUrl() + QStringLiteral("help/");
        SetDeploymentSettings(settings);
    }

    TTinyPageServer Site;
    TRecordingShellServices Shell;
    TRecordingNotifier Notifier;
};
} // namespace

TEST_F(HelpScreen, LocalizedPageIsShown)
{
    Site.Pages.insert(QStringLiteral("/help/index.php/nb/3manual/3mail"), QStringLiteral("<body>Norsk hjelp</body>"));
    QPointer<TInfo_Child> window = ShowHelpScreen(QStringLiteral("E-post"), TPreferences::CorvelEmailHelp());
    // The probes, before the browser asks for anything.
    const QStringList probes = Site.Requests;
    TWindowGuard guard{window};
    ASSERT_TRUE(window);
    EXPECT_EQ(probes, QStringList{PagePath("nb", "3manual/3mail")});
    EXPECT_EQ(window->StartURL(), Page("nb", "3manual/3mail"));
    EXPECT_EQ(window->lblDocURL->text(), Page("nb", "3manual/3mail"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("E-post"));
    EXPECT_EQ(window->width(), 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PageText(*window->EdgeBrowser1) == QLatin1String("Norsk hjelp"); }, 30000));
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

TEST_F(HelpScreen, MissingLocalizedPageFallsBackToEnglish)
{
    Site.Pages.insert(QStringLiteral("/help/index.php/en/3manual/3mail"), QStringLiteral("<body>English help</body>"));
    QPointer<TInfo_Child> window = ShowHelpScreen(QStringLiteral("Mail"), TPreferences::CorvelEmailHelp());
    const QStringList probes = Site.Requests;
    TWindowGuard guard{window};
    ASSERT_TRUE(window);
    EXPECT_EQ(probes, (QStringList{PagePath("nb", "3manual/3mail"), PagePath("en", "3manual/3mail")}));
    EXPECT_EQ(window->lblDocURL->text(), Page("en", "3manual/3mail"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return PageText(*window->EdgeBrowser1) == QLatin1String("English help"); }, 30000));
}

TEST_F(HelpScreen, FailuresAreReportedAndOpenNoWindow)
{
    // Neither page exists: reported with the English address.
    EXPECT_EQ(ShowHelpScreen(QStringLiteral("Mail"), TPreferences::CorvelEmailHelp()), nullptr);
    EXPECT_EQ(Notifier.Messages,
              QStringList{QStringLiteral("WebPageTxt NotFoundTxt\r\n") + Page("en", "3manual/3mail")});

    // A failed probe (no answer in time) stops at once, reporting the address it tried.
    Notifier.Messages.clear();
    TScriptedHttpPeer peer;
    peer.Script({TScriptedHttpPeer::TAction::Hang});
    UseHelpPeer(peer);
    SetHttpTimeScale(0.005); // the probe's minute: 300 ms
    EXPECT_EQ(ShowHelpScreen(QStringLiteral("Mail"), TPreferences::CorvelEmailHelp()), nullptr);
    SetHttpTimeScale(1.0);
    ASSERT_EQ(peer.Requests.size(), 1);
    EXPECT_TRUE(peer.Requests[0].startsWith("GET " + PagePath("nb", "3manual/3mail").toUtf8() + " "))
        << peer.Requests[0].toStdString();
    EXPECT_EQ(Notifier.Messages, QStringList{QStringLiteral("WebPageTxt NotFoundTxt\r\n") + peer.BaseUrl()
                                             + PagePath("nb", "3manual/3mail").mid(1)});

    // A page not yet written.
    Notifier.Messages.clear();
    const QString testPage = peer.BaseUrl() + QStringLiteral("TestPage");
    EXPECT_EQ(ShowHelpScreen(QStringLiteral("x"), testPage), nullptr);
    EXPECT_EQ(Notifier.Messages, QStringList{QStringLiteral("VisHelpScreenURL: Link not developed!\r") + testPage});
    EXPECT_EQ(peer.Requests.size(), 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TInfo_Child*>(w), nullptr);
}

TEST_F(HelpScreen, OfflineDoesNothingAtAll)
{
    SetStartedOnline(false);
    EXPECT_EQ(ShowHelpScreen(QStringLiteral("Mail"), TPreferences::CorvelEmailHelp()), nullptr);
    EXPECT_EQ(ShowHelpScreen(QStringLiteral("x"), QStringLiteral("TestPage")), nullptr);
    TScriptedHttpPeer peer;
    UseHelpPeer(peer);
    EXPECT_EQ(ShowHelpScreen(QStringLiteral("Mail"), TPreferences::CorvelEmailHelp()), nullptr);
    EXPECT_TRUE(peer.Requests.isEmpty());
    EXPECT_TRUE(Site.Requests.isEmpty());
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}
