// The horse window's output handlers by button name: the two-page picture printout and
// the meal chart as PDFs, the proposed JPEG name, the save command's message and the
// treatment report copied as it is produced.
#include "HorsePagesTestSupport.h"

#include "horsewindows/horse/frmHorseOutputs.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/treatments/uTreatments.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

int PdfPageCount(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

class HorseOutputsWindowTest : public THorsePagesTest {
protected:
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        ASSERT_TRUE(FPdfDir.isValid());
        SetPrintDialogFunc([this](QPrinter*, QWidget*) {
            ++FPrintDialogs;
            return true;
        });
    }
    void TearDown() override
    {
        SetPrintDialogFunc({});
        SetSaveFileNameFunc({});
        ProgramPrinter().setOutputFileName(QString());
        THorsePagesTest::TearDown();
    }
    QString PrintToPdf(const char* Name)
    {
        const QString pdf = FPdfDir.filePath(QString::fromLatin1(Name));
        ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
        ProgramPrinter().setOutputFileName(pdf);
        return pdf;
    }
    QTemporaryDir FPdfDir;
    int FPrintDialogs = 0;
};

TEST_F(HorseOutputsWindowTest, PicturePrintoutHasTwoPagesAndMealChartOne)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Printed")));
    GiveFeed(h, QStringLiteral("Hay"), hay, 6, {{"Energy", 8}, {"Protein", 90}});
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    THorseOutputs& out = *window->Outputs();

    const QString pictures = PrintToPdf("pictures.pdf");
    EXPECT_TRUE(out.actPrintReportExecute(QStringLiteral("btnPrintFeedNutrientContribution")));
    EXPECT_EQ(FPrintDialogs, 1);
    EXPECT_EQ(PdfPageCount(pictures), 2);
    EXPECT_EQ(PagesNotifier.Messages.last(), PagesText("PrintingTxt") + QStringLiteral("..."));

    // The meal chart: drawn into the given picture (its panel shown), its page written.
    QWidget panel;
    auto* image = new QLabel(&panel);
    image->setObjectName(QStringLiteral("imgMealSheet"));
    image->resize(600, 400);
    panel.hide();
    QFile::remove(PathHorseInfoFileName(h, 4));
    out.btnShowMealChartClick(QStringLiteral("btnShowMealChart"), image);
    ASSERT_FALSE(image->pixmap().isNull());
    EXPECT_EQ(image->pixmap().size(), QSize(600, 400));
    EXPECT_FALSE(panel.isHidden());
    EXPECT_TRUE(QFile::exists(PathHorseInfoFileName(h, 4)));
    const QString meal = PrintToPdf("meal.pdf");
    out.btnShowMealChartClick(QStringLiteral("btnPrintMealchart"), image);
    EXPECT_EQ(PdfPageCount(meal), 1);

    // A button name the handlers do not know prints nothing.
    EXPECT_FALSE(out.actPrintReportExecute(QStringLiteral("btnSomethingElse")));
}

TEST_F(HorseOutputsWindowTest, PictureSavedAsJpegUnderAnIsoDatedName)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Star")));
    GiveFeed(h, QStringLiteral("Hay"), hay, 6, {{"Energy", 8}});
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    QString proposed;
    QString folder;
    const QString target = FPdfDir.filePath(QStringLiteral("columns.jpg"));
    SetSaveFileNameFunc([&](QWidget*, const QString&, const QString&, const QString&, const QString& Initial, const QString& Name) {
        folder = Initial;
        proposed = Name;
        return target;
    });
    window->Outputs()->actSaveHorseExecute(QStringLiteral("btnSaveRationgraphics"));
    EXPECT_EQ(proposed, QStringLiteral("NutrientSupply_Star_") + ClockToday().toString(QStringLiteral("yyyy-MM-dd")) +
                            QStringLiteral(".jpg"));
    EXPECT_EQ(folder, HorseReportsFolder(h));
    EXPECT_EQ(QImageReader(target).format(), QByteArray("jpeg"));

    // Cancelled: nothing written.
    QFile::remove(target);
    SetSaveFileNameFunc([](QWidget*, const QString&, const QString&, const QString&, const QString&, const QString&) { return QString(); });
    window->Outputs()->actSaveHorseExecute(QStringLiteral("btnSaveFeedNutrientContribution"));
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(HorseOutputsWindowTest, SaveCommandSaysWhereAndRebasesTheChecksum)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Saved")));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    h.ChecksumStart = 1;
    window->Outputs()->actSaveHorseExecute(QStringLiteral("miSaveHorse"));
    EXPECT_EQ(h.ChecksumStart, h.CheckSumNow());
    EXPECT_TRUE(QFile::exists(window->Session().TempSnapshotFileName()));
    ASSERT_EQ(PagesNotifier.Messages.size(), 1);
    EXPECT_EQ(PagesNotifier.Messages.first(), QStringLiteral("Saved ") + TranslateTextLowerFirst(QStringLiteral("SavedTxt")) +
                                                  QStringLiteral(":\r\n") + window->Session().TempSnapshotFileName());
}

TEST_F(HorseOutputsWindowTest, TreatmentReportIsCopiedAsProduced)
{
    auto mare = MakeMare(QStringLiteral("Treated"));
    auto treatment = std::make_unique<TTreatment>();
    treatment->Initialize();
    treatment->SetTreatmentType(ttVet);
    treatment->SetTreatmentName(QStringLiteral("A & <B>"));
    mare->TreatmentList.AddTreatment(std::move(treatment));
    THorse& h = PagesAdd(std::move(mare));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    window->Outputs()->btnClipCopy_RequirementClick();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasHtml());
    EXPECT_EQ(data->html(), h.TreatmentList.TreatmentReport(h.GetName()));
    EXPECT_TRUE(data->html().contains(QStringLiteral("A &amp; &lt;B&gt;")));
    EXPECT_FALSE(data->html().contains(QStringLiteral("&amp;lt;")));
    EXPECT_FALSE(data->html().contains(QStringLiteral("&amp;amp;")));
}

} // namespace

TEST_F(HorseOutputsWindowTest, ThePagesButtonsReachTheHandlers)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Wired")));
    GiveFeed(h, QStringLiteral("Hay"), hay, 6, {{"Energy", 8}, {"Protein", 90}});
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);

    // The nutrient graphics page's print button: the two-page picture printout.
    const QString pictures = PrintToPdf("wired.pdf");
    auto* print = window->findChild<QPushButton*>(QStringLiteral("btnPrintFeedNutrientContribution"));
    ASSERT_TRUE(print);
    print->click();
    EXPECT_EQ(FPrintDialogs, 1);
    EXPECT_EQ(PdfPageCount(pictures), 2);

    // The meal sheet's chart button draws into the page's own picture.
    auto* chart = window->findChild<QPushButton*>(QStringLiteral("btnShowMealChart"));
    auto* image = window->findChild<QLabel*>(QStringLiteral("imgMealSheet"));
    ASSERT_TRUE(chart);
    ASSERT_TRUE(image);
    chart->click();
    EXPECT_FALSE(image->pixmap().isNull());
}
