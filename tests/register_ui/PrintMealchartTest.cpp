// The meal chart on paper: a one-page landscape PDF through a given printer; without a
// printer, the printer error and nothing more.
#include "common/HorseReportTestSupport.h"
#include "common/RecordingNotifier.h"

#include "register/ui/mealchart/uMealChartPrint.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Uses the shared horse report fixture and the mare it builds.
class PrintMealchartTest : public HorseReportTest {};

TEST_F(PrintMealchartTest, OneLandscapePageAsPdf)
{
    TRecordingNotifier notifier;
    auto mare = MakeMare();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    // The printer is set to portrait so the test can see the chart turn it to landscape.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageOrientation(QPageLayout::Portrait);

    ASSERT_TRUE(PrintMealchart(*mare, &printer));
    // A successful print posts one progress message.
    EXPECT_EQ(notifier.Messages, QStringList{QStringLiteral("Printing meal chart...")});
    // The document is named after the horse.
    EXPECT_EQ(printer.docName(), QStringLiteral("Bella"));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);

    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The PDF bytes are read as Latin-1 text so the regular expressions can search them.
    const QString text = QString::fromLatin1(pdf.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("%PDF")));
    // The lookahead keeps the page tree's "/Type /Pages" out of the count, so only page objects
    // are counted.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), 1);
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)")).match(text);
    ASSERT_TRUE(box.hasMatch());
    // A media box wider than it is high confirms a landscape page.
    EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble());
}

TEST_F(PrintMealchartTest, NoPrinterGivesThePrinterErrorOnly)
{
    // The call below passes no printer, so the test runs only where no default printer exists.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    TRecordingNotifier notifier;
    auto mare = MakeMare();
    EXPECT_FALSE(PrintMealchart(*mare));
    EXPECT_EQ(notifier.Messages, QStringList{QStringLiteral("Printer error: Meal chart")});
}

// A printer that cannot start its document (a PDF into a missing folder) gives the same
// error and no "Printing" message.
TEST_F(PrintMealchartTest, FailedDocumentIsNoSuccess)
{
    TRecordingNotifier notifier;
    auto mare = MakeMare();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // This folder does not exist, so the PDF document cannot be started.
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/for/chart.pdf"));
    EXPECT_FALSE(PrintMealchart(*mare, &printer));
    EXPECT_EQ(notifier.Messages, QStringList{QStringLiteral("Printer error: Meal chart")});
}

} // namespace
