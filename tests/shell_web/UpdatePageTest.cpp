// The program update page shows the resource host's opener page.
#include "shell/ui/dialogs/frmLynvaleDownload.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "common/StandInServerTest.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

class UpdatePageTest : public TStandInServerTest {};

TEST_F(UpdatePageTest, LoadsTheOpenerPageOfTheResourceHost)
{
    TfrmLynvaleDownload window;
    QSignalSpy loaded(window.Browser, &QWebEngineView::loadFinished);
    window.show();
    EXPECT_EQ(window.windowTitle(), T("UpdateToNextVersionTxt"));
    ASSERT_TRUE(loaded.wait(60000));
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_EQ(window.Browser->url().toString(), Server->BaseUrl() + QStringLiteral("resources/general/opener.html"));
    EXPECT_EQ(window.Browser->title(), QStringLiteral("Lynvale update"));
    EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("GET /resources/general/opener.html")));
    window.hide();
}
