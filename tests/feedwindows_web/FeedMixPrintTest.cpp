// The feed-mix calculator's analysis in the browser, and printing it through the print
// dialog.

#include "common/FeedWindowTestSupport.h"
#include "common/RecordingNotifier.h"
#include "feedwindows/FeedWindows.h"
#include "feedwindows/calculator/frmFeedCalculator.h"
#include "foundation/ui/uHtmlView.h"
#include "nutrition/feedpages/uFeedCalculator.h"
#include "output/ui/web/uWebViewHelper.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// Form stays null until a test finds its calculator, so TearDown checks it before letting go of
// the list. The print hook is cleared because the tests' hooks capture locals by reference.
class FeedMixPrintTest : public FeedWindowTest {
protected:
    void TearDown() override
    {
        SetPrintDialogFunc({});
        if (Form)
            Form->LetGoOfList();
        Area.closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FeedWindowTest::TearDown();
    }

    TRecordingNotifier Notifier{TDialogAnswer::Yes};
    QMdiArea Area;
    TfrmFeedCalculator* Form = nullptr;
};

} // namespace

TEST_F(FeedMixPrintTest, TheAnalysisShowsInTheBrowserAndPrintsToAPage)
{
    Area.resize(1300, 900);
    Area.show();
    InstallFeedWindows(Area);
    auto mix = std::make_unique<TFeedList>(QStringLiteral("Print mix"));
    mix->IsMixFeedList = true;
    mix->Add(TimothyHay, std::make_unique<TFeedInfo>(6.0, 2.0));
    mix->Add(Oats, std::make_unique<TFeedInfo>(2.0, 4.0));
    mix->OpenFeedCalculator();
    Form = AsFeedCalculator(InstalledFeedWindows()->FeedCalculatorOf(mix.get()));
    ASSERT_NE(Form, nullptr);
    // The OK button produces the analysis that the mixing page's browser then loads.
    Form->btnFeedMixlistOKClick();
    ASSERT_TRUE(Form->Mixing->wbAnalysis->WaitForLoaded());
    // The analysis is loaded from the local file named by FeedMixFileName, not passed to the
    // browser as a string.
    EXPECT_EQ(Form->Mixing->wbAnalysis->CurrentUrl(), QUrl::fromLocalFile(FeedMixFileName()));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("mix.pdf"));
    int asked = 0;
    SetPrintDialogFunc([&](QPrinter* printer, QWidget*) {
        ++asked;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    });
    // A name is typed on the save page before printing.
    Form->Save->edFeedName->setText(QStringLiteral("Yard mix"));
    Form->btnPrint->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 1 && QFile(pdf).size() > 0; }, 30000));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GE(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
    // The whole flow, including printing, must raise no message.
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

// The analysis reads in the browser as it was written: the head declares iso-8859-1, the
// file is UTF-8, and "Fôrblanding1" comes out whole.
TEST_F(FeedMixPrintTest, TheAnalysisReadsInTheBrowserAsWritten)
{
    Area.resize(1300, 900);
    Area.show();
    InstallFeedWindows(Area);
    auto mix = std::make_unique<TFeedList>(QStringLiteral("F\u00f4rblanding1"));
    mix->IsMixFeedList = true;
    mix->Add(TimothyHay, std::make_unique<TFeedInfo>(6.0, 2.0));
    mix->Add(Oats, std::make_unique<TFeedInfo>(2.0, 4.0));
    mix->OpenFeedCalculator();
    Form = AsFeedCalculator(InstalledFeedWindows()->FeedCalculatorOf(mix.get()));
    ASSERT_NE(Form, nullptr);
    Form->btnFeedMixlistOKClick();
    ASSERT_TRUE(Form->Mixing->wbAnalysis->WaitForLoaded());
    auto* browser = Form->Mixing->wbAnalysis->findChild<QWebEngineView*>();
    ASSERT_NE(browser, nullptr);
    QString text;
    bool read = false;
    // toPlainText answers through a callback, so the result is stored and `read` marks that it has
    // arrived.
    browser->page()->toPlainText([&](const QString& Text) {
        text = Text;
        read = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return read; }, 30000));
    EXPECT_TRUE(text.contains(QStringLiteral("F\u00f4rblanding1"))) << text.toStdString();
    // UTF-8 writes ô as the bytes C3 B4. If the declared iso-8859-1 were used to decode them, the
    // text would contain U+00C3 followed by another character.
    EXPECT_FALSE(text.contains(QChar(0xC3))) << text.toStdString();
}
