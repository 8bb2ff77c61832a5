// The report center's preview: pictures and pages shown, saved and printed.
#include "common/HorseReportTestSupport.h"

#include "output/ui/reportcenter/LNVReportCenter.h"
#include "output/ui/reportcenter/LNVReportPreview.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "foundation/ui/WebBrowserRoutines.h"
#include "register/stable/uStable.h"
#include "register/reports/uStableReports.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/draw/uWeightGraph.h"
#include "common/WebTestHelpers.h"
#include "common/TestFiles.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

namespace {

// Runs Act on the preview once it is shown modally; Act closes it.
class TWhenPreviewModal : public QObject {
public:
    // Polls every 20 ms for the active modal widget. While the preview is modal, the call that
    // opened it does not return, so the test's checks can only run from this timer inside the
    // modal event loop.
    explicit TWhenPreviewModal(std::function<void(TfrmLNVReportPreview&)> act) : FAct(std::move(act))
    {
        // Each tick looks only for a modal TfrmLNVReportPreview; with no modal widget, or a
        // different one, the timer keeps running and looks again on the next tick.
        connect(&FTimer, &QTimer::timeout, this, [this] {
            auto* preview = qobject_cast<TfrmLNVReportPreview*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            // The timer is stopped before Act runs because Act clicks buttons and waits for pages
            // to load. That waiting can spin the event loop, and a later tick would otherwise find
            // the same preview and run Act a second time.
            FTimer.stop();
            Ran = true;
            FAct(*preview);
            // If Act left the preview open, Close is clicked so the modal loop ends and OpenReport
            // can return; without this the test would never get past OpenReport.
            if (preview->isVisible())
                preview->btnClose->click();
        });
        FTimer.start(20);
    }
    // Set once Act has started. If no preview ever became modal, none of Act's expectations run,
    // and the test's check of Ran is what catches that.
    bool Ran = false;

private:
    std::function<void(TfrmLNVReportPreview&)> FAct;
    // Owned by this object, so polling ends when the TWhenPreviewModal goes out of scope at the
    // end of the test or loop pass.
    QTimer FTimer;
};

// The arguments of the last call to the fake save dialog; each call overwrites all three fields.
struct TAskedSave {
    QString Filter;
    QString Folder;
    QString FileName;
};

class ReportPreviewTest : public HorseReportTest {
protected:
    // Gives each test one mare with a single weighing of 470, taken 60 days before today, placed
    // in Stable. The save and print dialogs are replaced by fakes that answer from SaveAs and
    // PrintTo, so a test steers them by setting those fields before it clicks a button.
    void SetUp() override
    {
        HorseReportTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        auto mare = MakeMare();
        mare->BodyWeights.Add(DateToDelphiSerial(Today().addDays(-60)), 470, 1);
        // Mare is a plain pointer; the next line moves ownership to Stable, which lives as long as
        // the fixture.
        Mare = mare.get();
        Stable.AddHorse(std::move(mare));
        SetSaveFileNameFunc([this](QWidget*, const QString&, const QString& filter, const QString&, const QString& folder,
                                   const QString& fileName) {
            Asked = {filter, folder, fileName};
            return SaveAs;
        });
        // The fake print dialog points the printer at PrintTo as a PDF. It reports acceptance only
        // when PrintTo is non-empty, so clearing PrintTo stands for a cancelled dialog.
        SetPrintDialogFunc([this](QPrinter* printer, QWidget*) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(PrintTo);
            return !PrintTo.isEmpty();
        });
    }

    // A linear search of the center's reports by ID. An unknown id throws runtime_error carrying
    // the id, so the test fails instead of going on without a report.
    TReportDescriptor& Report(TfrmReportCenter& center, const char* id)
    {
        for (const auto& report : center.Reports())
            if (report->ID() == QLatin1String(id))
                return *report;
        throw std::runtime_error(id);
    }

    TTempDataRoot Root;
    QTemporaryDir Dir;
    TStable Stable{QStringLiteral("Hill farm")};
    THorse* Mare = nullptr;
    TAskedSave Asked;
    QString SaveAs;  // the name the save dialog answers
    QString PrintTo; // the PDF the print dialog chooses; empty: cancelled
};

} // namespace

TEST_F(ReportPreviewTest, GrowthCurveIsShownZoomedPrintedAndSavedAsRealPng)
{
    TRecordingNotifier notifier;
    TfrmReportCenter center;
    center.SetSelectedHorse(Mare);
    // The expected curve is drawn here, outside the preview, and converted to RGB32 so that the
    // comparisons below look at pixels, not at the image format.
    const QImage graph = DrawWeightGraph(*Mare).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(graph.size(), QSize(900, 400));

    TWhenPreviewModal act([&](TfrmLNVReportPreview& preview) {
        EXPECT_TRUE(preview.PictureShown());
        EXPECT_TRUE(preview.EdgeBrowser1->isHidden());
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("Horse – Growth Curve"));
        EXPECT_EQ(preview.Picture().convertToFormat(QImage::Format_RGB32), graph);
        EXPECT_EQ(preview.Image1->size(), QSize(900, 400));
        // Zoom steps are a factor of 1.2: 900×400 becomes 1080×480, and one zoom out returns
        // exactly to 900×400.
        preview.btnZoomIn->click();
        EXPECT_EQ(preview.Image1->size(), QSize(1080, 480));
        preview.btnZoomOut->click();
        EXPECT_EQ(preview.Image1->size(), QSize(900, 400));

        // Whatever the name's extension, the file is a PNG picture.
        for (const char* name : {"curve.png", "curve.bmp"}) {
            SCOPED_TRACE(name);
            SaveAs = Dir.filePath(QString::fromLatin1(name));
            preview.btnSave->click();
            EXPECT_EQ(Asked.Filter, QStringLiteral("PNG Image (*.png)"));
            EXPECT_EQ(Asked.FileName, QStringLiteral("HorseGrowthCurve"));
            EXPECT_EQ(Asked.Folder, TPreferences::UserReportsFolder());
            // The reader decides the format from the file's bytes, not from its name, so
            // "curve.bmp" passes only if it really holds PNG data.
            QImageReader reader(SaveAs, nullptr);
            reader.setDecideFormatFromContent(true);
            EXPECT_EQ(reader.format(), QByteArray("png"));
            EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), graph);
        }
        // Both successful saves must finish without any message to the user.
        EXPECT_TRUE(notifier.Messages.isEmpty());

        // A folder that does not exist: the user is told, the preview stays.
        SaveAs = Dir.filePath(QStringLiteral("no such folder/curve.png"));
        preview.btnSave->click();
        ASSERT_EQ(notifier.Messages.size(), 1);
        EXPECT_TRUE(notifier.Messages[0].startsWith(TranslateText(QStringLiteral("ErrorSavingTxt")) +
                                                    QStringLiteral("\r\n") + SaveAs));
        EXPECT_FALSE(QFile::exists(SaveAs));
        EXPECT_TRUE(preview.isVisible());

        PrintTo = Dir.filePath(QStringLiteral("curve.pdf"));
        preview.btnPrint->click();
        EXPECT_TRUE(ReadFileIfAny(PrintTo).startsWith("%PDF"));
    });
    // Returns only after Act has run and the preview has been closed.
    center.OpenReport(Report(center, "HorseGrowthCurve"));
    EXPECT_TRUE(act.Ran);
    ASSERT_NE(center.Preview(), nullptr);
    // After closing, the center still holds the preview object, now hidden.
    EXPECT_FALSE(center.Preview()->isVisible());
}

TEST_F(ReportPreviewTest, PagesAreShownSavedWithBomAndPrinted)
{
    TRecordingNotifier notifier;
    // SetSelectedHorse is called per case; StableRations runs with no horse and must still open.
    TfrmReportCenter center; // no horse: stable reports still open
    const struct {
        const char* ID;
        THorse* Horse;
        QString Html;
        QString Shows;
    } cases[] = {
        {"StableHorses", Mare, StallInfoAsHTML(Stable), QStringLiteral("Bella")},
        {"StableRations", nullptr, QString(), TranslateText(QStringLiteral("ReportCenterNoStableTxt"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ID);
        center.SetSelectedHorse(c.Horse);
        TWhenPreviewModal act([&](TfrmLNVReportPreview& preview) {
            EXPECT_FALSE(preview.PictureShown());
            EXPECT_FALSE(preview.EdgeBrowser1->isHidden());
            // An empty Html in the case means the page source is not compared.
            if (!c.Html.isEmpty()) {
                EXPECT_EQ(preview.HtmlToShow(), c.Html);
            }
            EXPECT_TRUE(WaitForBrowserLoaded(preview.EdgeBrowser1));
            EXPECT_TRUE(PageText(*preview.EdgeBrowser1).contains(c.Shows));

            SaveAs = Dir.filePath(QString::fromLatin1(c.ID) + QStringLiteral(".html"));
            preview.btnSave->click();
            EXPECT_EQ(Asked.Filter, QStringLiteral("HTML File (*.html)"));
            // The saved HTML file is a UTF-8 BOM (EF BB BF) followed by the page's HTML as UTF-8.
            EXPECT_EQ(ReadFileIfAny(SaveAs), QByteArray("\xEF\xBB\xBF") + preview.HtmlToShow().toUtf8());

            // The first print is cancelled through the empty PrintTo; the second is accepted and
            // must write a PDF.
            PrintTo.clear(); // cancelled
            preview.btnPrint->click();
            PrintTo = Dir.filePath(QString::fromLatin1(c.ID) + QStringLiteral(".pdf"));
            preview.btnPrint->click();
            EXPECT_TRUE(ReadFileIfAny(PrintTo).startsWith("%PDF"));

            // Reloading must bring back the same visible text.
            preview.btnReload->click();
            EXPECT_TRUE(WaitForBrowserLoaded(preview.EdgeBrowser1));
            EXPECT_TRUE(PageText(*preview.EdgeBrowser1).contains(c.Shows));
        });
        center.OpenReport(Report(center, c.ID));
        EXPECT_TRUE(act.Ran);
    }
    // Exactly one PDF per case, from each accepted print.
    EXPECT_EQ(QDir(Dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 2);
    EXPECT_TRUE(notifier.Messages.isEmpty());
}
