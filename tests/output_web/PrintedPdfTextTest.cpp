// Web pages printed to a PDF file keep their text: the ration sheet of the horse window's
// browser and a report of the print preview, read back with pdftotext.
#include "common/HorseReportTestSupport.h"
#include "foundation/ui/WebBrowserRoutines.h"
#include "foundation/ui/uHtmlView.h"
#include "output/ui/web/frmWebPrintPreview.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/reports/uHorseReports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageRanges>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The text of a PDF file as pdftotext (poppler-utils) reads it; a failure when the tool
// is missing or cannot read the file.
QString PdfText(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext is missing (poppler-utils; tools/setup-deps.sh installs it)";
        return {};
    }
    QProcess process;
    process.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A printer that writes Pdf, as the print dialog's "print to file" leaves it.
void PrintToFile(QPrinter& printer, const QString& pdf)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
}

class PrintedPdfTextTest : public HorseReportTest {};

} // namespace

TEST_F(PrintedPdfTextTest, RationSheetPrintedToAFileHoldsTheHorseAndItsFeedsAsText)
{
    auto mare = MakeMare(QStringLiteral("Bella"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("ration.pdf"));

    // The ration page's browser is printed as the horse window prints it: on the program's
    // high-resolution printer, the view never shown.
    std::unique_ptr<IHtmlView> view(CreateHtmlView(nullptr));
    view->SetHtml(ForplanExtendedAsHTML(*mare, false));
    QPrinter printer(QPrinter::HighResolution);
    PrintToFile(printer, pdf);
    ASSERT_TRUE(view->PrintTo(&printer));

    // Kept for looking at beside the window shots.
    if (const QString shots = qEnvironmentVariable("LYNVALE_SHOT_DIR"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        QFile::remove(QDir(shots).filePath(QStringLiteral("ration-sheet.pdf")));
        QFile::copy(pdf, QDir(shots).filePath(QStringLiteral("ration-sheet.pdf")));
    }
    const QString text = PdfText(pdf);
    for (const char* word : {"Bella", "Meadow hay", "Oats", "Mineral mix", "Salt lick"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << " not in the text:\n" << text.toStdString();
    // Pages of pictures at printer resolution run to megabytes; text and lines do not.
    EXPECT_LT(QFileInfo(pdf).size(), 1024 * 1024);
}

TEST_F(PrintedPdfTextTest, PreviewPrintedToAFileKeepsTextAndTheChosenPages)
{
    // Three pages, each starting with its own word; the dialog chooses a file and page 2.
    const QString html = QStringLiteral(
        "<html><body><p>Firstpage</p><p style='page-break-before: always'>Secondpage Meadow hay</p>"
        "<p style='page-break-before: always'>Thirdpage</p></body></html>");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
    SetPrintDialogFunc([&](QPrinter* printer, QWidget*) {
        PrintToFile(*printer, pdf);
        QPageRanges pages;
        pages.addPage(2);
        printer->setPageRanges(pages);
        return true;
    });
    auto* preview = new TfrmWebPrintPreview();
    preview->LoadHTML(html);
    ASSERT_TRUE(WaitForBrowserLoaded(preview->EdgePreview));
    preview->btnPrintClick();
    SetPrintDialogFunc({});
    delete preview;

    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QLatin1String("Secondpage Meadow hay"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Firstpage"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Thirdpage"))) << text.toStdString();
}
