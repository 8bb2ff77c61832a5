// The windows' HTML view: its browser is made on first show, and it shows texts and files.
#include "common/WebTestHelpers.h"
#include "foundation/ui/WebBrowserRoutines.h"
#include "foundation/ui/uHtmlView.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

TEST(HtmlView, MakesItsBrowserOnFirstShowAndShowsTextsAndFiles)
{
    std::unique_ptr<IHtmlView> view(CreateHtmlView(nullptr));
    view->resize(600, 400);
    view->SetHtml(QStringLiteral("<p>Ration of Bella</p>"));
    EXPECT_EQ(view->findChild<QWebEngineView*>(), nullptr);
    EXPECT_FALSE(view->WaitForLoaded()); // never shown: nothing loads
    EXPECT_EQ(view->CurrentHtml(), QStringLiteral("<p>Ration of Bella</p>"));

    view->show();
    auto* browser = view->findChild<QWebEngineView*>();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(view->WaitForLoaded());
    EXPECT_EQ(PageText(*browser), QStringLiteral("Ration of Bella"));

    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/sheet.html");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><p>Meal sheet</p></body></html>");
    }
    QSignalSpy changed(view.get(), &IHtmlView::UrlChanged);
    view->LoadFile(file);
    ASSERT_TRUE(view->WaitForLoaded());
    EXPECT_EQ(view->CurrentUrl(), QUrl::fromLocalFile(file));
    ASSERT_GE(changed.size(), 1);
    EXPECT_EQ(changed.first().first().toUrl(), QUrl::fromLocalFile(file));
    EXPECT_EQ(PageText(*browser), QStringLiteral("Meal sheet"));
    EXPECT_EQ(view->CurrentHtml(), QString());
    EXPECT_FALSE(view->PrintTo(nullptr));

    // An address that does not load is told.
    view->LoadFile(dir.path() + QStringLiteral("/missing.html"));
    EXPECT_FALSE(view->WaitForLoaded());
}

TEST(HtmlView, FactoryIsReplacedAndRestored)
{
    int made = 0;
    SetHtmlViewFactory([&made](QWidget*) {
        ++made;
        return nullptr; // declines: the default view is made
    });
    std::unique_ptr<IHtmlView> view(CreateHtmlView(nullptr));
    EXPECT_EQ(made, 1);
    ASSERT_NE(view, nullptr);
    SetHtmlViewFactory({});
    std::unique_ptr<IHtmlView> again(CreateHtmlView(nullptr));
    EXPECT_EQ(made, 1);
}
