// HTML shown in the browser view (offscreen) and printed to a PDF file.
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/ui/WebBrowserRoutines.h"
#include "common/WebTestHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QPrinter>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace {

int PdfPageCount(const QByteArray& pdf)
{
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace

TEST(WebBrowser, ShowsHtmlTextAndLargePages)
{
    QWebEngineView view;
    view.resize(800, 600);
    view.show();
    ShowHtmlInBrowser(&view, QStringLiteral("<html><body><p id=x>Ration of Bella</p></body></html>"));
    ASSERT_TRUE(WaitForBrowserLoaded(&view));
    EXPECT_EQ(PageText(view), QStringLiteral("Ration of Bella"));

    // A page larger than the browser takes directly still shows whole.
    QString big = QStringLiteral("<html><body>");
    const QString row = QStringLiteral("<p>") + QString(200, u'x') + QStringLiteral("</p>");
    while (big.size() < 3 * 1024 * 1024)
        big += row;
    big += QStringLiteral("<p>END-OF-PAGE</p></body></html>");
    ShowHtmlInBrowser(&view, big);
    ASSERT_TRUE(WaitForBrowserLoaded(&view));
    EXPECT_TRUE(PageText(view).trimmed().endsWith(QStringLiteral("END-OF-PAGE")));

    // Served under the program's own scheme: no file, no address outside.
    EXPECT_EQ(view.url().scheme(), HtmlPageScheme());
    EXPECT_TRUE(view.findChildren<QTemporaryFile*>().isEmpty());
}

TEST(WebBrowser, WithoutTheSchemeLargePagesGoThroughATemporaryFile)
{
    SetHtmlPageSchemeInUse(false);
    auto owner = std::make_unique<QWebEngineView>();
    QWebEngineView& view = *owner;
    ShowHtmlInBrowser(&view, QStringLiteral("<p>small</p>"));
    ASSERT_TRUE(WaitForBrowserLoaded(&view));
    EXPECT_EQ(PageText(view), QStringLiteral("small"));
    EXPECT_EQ(view.url().scheme(), QStringLiteral("data"));

    QString big = QStringLiteral("<html><body>");
    while (big.size() < 3 * 1024 * 1024)
        big += QStringLiteral("<p>") + QString(200, u'y') + QStringLiteral("</p>");
    big += QStringLiteral("<p>LAST</p></body></html>");
    ShowHtmlInBrowser(&view, big);
    ASSERT_TRUE(WaitForBrowserLoaded(&view));
    EXPECT_TRUE(PageText(view).endsWith(QStringLiteral("LAST")));
    // The file lives as long as the view.
    const QList<QTemporaryFile*> files = view.findChildren<QTemporaryFile*>();
    ASSERT_EQ(files.size(), 1);
    const QString pageFile = files.first()->fileName();
    EXPECT_TRUE(QFileInfo::exists(pageFile));
    owner.reset();
    EXPECT_FALSE(QFileInfo::exists(pageFile));
    SetHtmlPageSchemeInUse(true);
}

TEST(WebBrowser, PagesOfAViewGoWithIt)
{
    auto view = std::make_unique<QWebEngineView>();
    ShowHtmlInBrowser(view.get(), QStringLiteral("<p>first</p>"));
    ASSERT_TRUE(WaitForBrowserLoaded(view.get()));
    const QUrl address = view->url();
    view.reset();

    // Another view cannot reach a page of the view that is gone.
    QWebEngineView other;
    QSignalSpy finished(&other, &QWebEngineView::loadFinished);
    other.load(address);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_NE(PageText(other), QStringLiteral("first"));
}

TEST(WebBrowser, ReportPrintsToPdf)
{
    QWebEngineView view;
    view.resize(800, 600);
    view.show();
    QStringList cells{QStringLiteral("Hay"), QStringLiteral("8.0")};
    ShowHtmlInBrowser(&view, HtmlClassicHead() + HtmlTitleBar(QStringLiteral("Ration"), QStringLiteral("2024"))
                                 + HtmlFramedTableStart() + HtmlRowFromCells(QString(), cells)
                                 + HtmlFramedTableEnd() + HtmlBodyEnd());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(PrintWebBrowserTo(&view, &printer));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GE(PdfPageCount(bytes), 1);
}

TEST(WebBrowser, NoViewIsNoFailure)
{
    ShowHtmlInBrowser(nullptr, QStringLiteral("<p>x</p>"));
    QPrinter printer;
    EXPECT_FALSE(PrintWebBrowserTo(nullptr, &printer));
    EXPECT_FALSE(PrintWebBrowser(nullptr));
}
