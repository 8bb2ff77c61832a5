// HTML shown in the browser view (offscreen) and printed to a PDF file.
#include "HtmlReportRoutines.h"
#include "WebBrowserRoutines.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The page's text content, read through the page's script.
QString PageText(QWebEngineView& view)
{
    QString text;
    bool done = false;
    view.page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                               [&](const QVariant& result) {
                                   text = result.toString();
                                   done = true;
                               });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
    return text;
}

int PdfPageCount(const QByteArray& pdf)
{
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace

TEST(WebBrowser, ShowsHtmlTextAndLargePages)
{
    auto owner = std::make_unique<QWebEngineView>();
    QWebEngineView& view = *owner;
    view.resize(800, 600);
    view.show();
    ShowHtmlInBrowser(&view, QStringLiteral("<html><body><p id=x>Ration of Bella</p></body></html>"));
    ASSERT_TRUE(WaitForBrowserLoaded(&view));
    EXPECT_EQ(PageText(view).trimmed(), QStringLiteral("Ration of Bella"));

    // A page larger than the browser takes directly still shows whole.
    QString big = QStringLiteral("<html><body>");
    const QString row = QStringLiteral("<p>") + QString(200, u'x') + QStringLiteral("</p>");
    while (big.size() < 3 * 1024 * 1024)
        big += row;
    big += QStringLiteral("<p>END-OF-PAGE</p></body></html>");
    ShowHtmlInBrowser(&view, big);
    ASSERT_TRUE(WaitForBrowserLoaded(&view));
    EXPECT_TRUE(PageText(view).trimmed().endsWith(QStringLiteral("END-OF-PAGE")));

    // The large page's file lives as long as the view.
    const QList<QTemporaryFile*> files = view.findChildren<QTemporaryFile*>();
    ASSERT_EQ(files.size(), 1);
    const QString pageFile = files.first()->fileName();
    EXPECT_TRUE(QFileInfo::exists(pageFile));
    owner.reset();
    EXPECT_FALSE(QFileInfo::exists(pageFile));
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
