// The report center: its reports, made by the register's writers, and its window.
#include "foundation/translation/uTranslationOrganizor.h"
#include "common/HorseReportTestSupport.h"

#include "output/ui/reportcenter/LNVReportCenter.h"
#include "output/reportcenter/LNVReportDefinitions.h"
#include "common/RecordingNotifier.h"
#include "register/reports/uHorseReports.h"
#include "register/stable/uStable.h"
#include "register/reports/uStableReports.h"
#include "register/draw/uWeightGraph.h"

#include <QTest>
#include <QTreeWidget>

namespace {

// Searches the center's reports by ID in a linear scan; a missing ID throws, which fails the test
// instead of returning a reference to nothing.
const TReportDescriptor& ReportOf(const TfrmReportCenter& center, const QString& id)
{
    for (const auto& report : center.Reports())
        if (report->ID() == id)
            return *report;
    throw std::runtime_error("no report " + id.toStdString());
}

// Returns the texts of one column for the top-level items only, in row order.
QStringList Column(const QTreeWidget& list, int column)
{
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts << list.topLevelItem(i)->text(column);
    return texts;
}

// The box around every pixel that is not white; empty for a white picture.
QRect InkBox(const QImage& image)
{
    // Every non-white pixel is joined as a 1 x 1 rectangle; for example, a white image with black
    // pixels at (3, 4) and (6, 5) gives QRect(3, 4, 4, 2).
    QRect box;
    // The conversion to RGB32 makes pixel() comparable with the opaque white of qRgb whatever the
    // source format.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}


class ReportCenterTest : public HorseReportTest {
protected:
    // Bella (500 kg today and 480 kg a month ago) in the stable Hill farm.
    THorse* StabledMare()
    {
        auto mare = MakeMare();
        mare->BodyWeights.Add(DateToDelphiSerial(Today().addDays(-30)), 480, 1);
        THorse* horse = mare.get();
        // The stable takes ownership of the mare; the pointer stays valid for the fixture's
        // lifetime.
        Stable.AddHorse(std::move(mare));
        return horse;
    }
    TStable Stable{QStringLiteral("Hill farm")};
};

} // namespace

TEST_F(ReportCenterTest, ListsTwoReportsPerCategoryWithTheirPreviews)
{
    TfrmReportCenter center;
    ASSERT_EQ(center.TreeView1->topLevelItemCount(), 2);
    const struct {
        const char* Node;
        QStringList Titles;
        QStringList Descriptions;
    } categories[] = {
        {"ReportCenterStableReportsTxt",
         {QStringLiteral("Stable – Horses"), QStringLiteral("Stable – Rations")},
         {QStringLiteral("List of horses in the stable"), QStringLiteral("Rations for all horses in the stable")}},
        {"ReportCenterHorseReportsTxt",
         {QStringLiteral("Horse – Growth Curve"), QStringLiteral("Horse – Ration")},
         {QStringLiteral("Growth curve for a selected horse"), QStringLiteral("Ration for a selected horse")}},
    };
    // The first category is listed from the start.
    EXPECT_EQ(Column(*center.ListView1, 0), categories[0].Titles);
    // Walking from node 1 back to node 0 also checks that the list is rebuilt when the view
    // returns to the first category, not only when it is first shown.
    for (int node = 1; node >= 0; --node) {
        SCOPED_TRACE(node);
        QTreeWidgetItem* item = center.TreeView1->topLevelItem(node);
        EXPECT_EQ(item->text(0), T(categories[node].Node));
        center.TreeView1->setCurrentItem(item);
        EXPECT_EQ(Column(*center.ListView1, 0), categories[node].Titles);
        EXPECT_EQ(Column(*center.ListView1, 1), categories[node].Descriptions);
        for (int row = 0; row < center.ListView1->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* rowItem = center.ListView1->topLevelItem(row);
            // Every report row is checkable and starts unchecked.
            EXPECT_TRUE(rowItem->flags() & Qt::ItemIsUserCheckable);
            EXPECT_EQ(rowItem->checkState(0), Qt::Unchecked);
        }
    }

    // Both categories have been listed: the growth curve's icon is its picture without a
    // horse, the HTML reports' icons say "No preview".
    const TReportDescriptor& growth = ReportOf(center, QStringLiteral("HorseGrowthCurve"));
    // The growth curve's icon is its picture drawn without a horse, 600 x 400, with ink at least
    // 20 pixels in from the left and top edges.
    EXPECT_EQ(growth.Icon().size(), QSize(600, 400));
    EXPECT_EQ(growth.Icon().convertToFormat(QImage::Format_RGB32),
              growth.GeneratePng()(nullptr).convertToFormat(QImage::Format_RGB32));
    EXPECT_GE(InkBox(growth.Icon()).left(), 20);
    EXPECT_GE(InkBox(growth.Icon()).top(), 20);

    const QImage noPreview = ReportOf(center, QStringLiteral("StableHorses")).Icon();
    // The three HTML reports share one 50 x 50 icon whose ink starts at least 5 pixels in from the
    // left and 20 from the top.
    EXPECT_EQ(noPreview.size(), QSize(50, 50));
    const QRect ink = InkBox(noPreview);
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 5);
    EXPECT_GE(ink.top(), 20);
    EXPECT_EQ(T("NoPreviewTxt"), QStringLiteral("No preview"));
    for (const char* id : {"StableRations", "HorseRation"})
        EXPECT_EQ(ReportOf(center, QString::fromLatin1(id)).Icon(), noPreview) << id;
}

TEST_F(ReportCenterTest, HorseReportsWithoutAHorseOnlyWarn)
{
    TfrmReportCenter center;
    center.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&center));
    // Node 1 is the horse category, and rows 0 and 1 are its two reports.
    center.TreeView1->setCurrentItem(center.TreeView1->topLevelItem(1));
    for (int row = 0; row < 2; ++row) {
        // A fresh notifier for each row makes sure each row's notice is counted on its own.
        TRecordingNotifier notifier;
        QTreeWidgetItem* item = center.ListView1->topLevelItem(row);
        SCOPED_TRACE(item->text(0).toStdString());
        const QRect cell = center.ListView1->visualItemRect(item);
        // A click selects the row and a double-click opens it; with no horse chosen, only the
        // notice appears and no preview is kept.
        QTest::mouseClick(center.ListView1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(center.ListView1->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(notifier.Messages,
                  QStringList{QStringLiteral("Ingen hest er valgt. Velg en hest før du åpner en hesterapport.")});
        EXPECT_EQ(center.Preview(), nullptr);
    }
}

TEST_F(ReportCenterTest, ReportsComeFromTheRegistersWriters)
{
    THorse* mare = StabledMare();
    THorse loose(QStringLiteral("Loose & <free>"));
    TReportDescriptors reports = RegisteredReports();
    // The order is fixed: 0 lists the stable's horses, 1 its rations, 2 the growth curve (a
    // picture only) and 3 a horse's ration.
    ASSERT_EQ(reports.size(), 4u);
    // The lambda first asserts that the report has an HTML writer; the stable argument may be
    // null.
    const auto html = [&](int index, THorse* horse, TStable* stable = nullptr) {
        TReportContext context{horse, stable};
        EXPECT_TRUE(reports[size_t(index)]->GenerateHtml()) << index;
        return reports[size_t(index)]->GenerateHtml()(&context);
    };
    const auto picture = [&](THorse* horse) {
        TReportContext context{horse, nullptr};
        return reports[2]->GeneratePng()(&context).convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_FALSE(reports[2]->GenerateHtml());

    // The stable reports take the horse's stable, or the context's own.
    TStable other(QStringLiteral("Other yard"));
    // A stable report uses the horse's own stable unless the context names another one.
    EXPECT_EQ(html(0, mare), StallInfoAsHTML(Stable));
    EXPECT_EQ(html(1, mare), StableDailyRationsSummaryAsHTML(Stable));
    EXPECT_EQ(html(0, mare, &other), StallInfoAsHTML(other));
    EXPECT_EQ(html(3, mare), ForplanAsHTML(*mare, false));
    EXPECT_TRUE(html(0, mare).contains(QStringLiteral("Bella")));
    EXPECT_EQ(picture(mare), DrawWeightGraph(*mare).convertToFormat(QImage::Format_RGB32));
    // A weight graph is 900 x 400, whereas the notice for missing weights is 600 x 400.
    EXPECT_EQ(picture(mare).size(), QSize(900, 400));

    // Without a subject: a short page, or a 600 x 400 notice picture.
    const struct {
        const char* Name;
        QString Page;
        QString Contains;
    } notices[] = {
        {"stable report of a horse without stable", html(0, &loose), T("ReportCenterNoStableTxt")},
        {"stable report without context", reports[1]->GenerateHtml()(nullptr), T("ReportCenterNoStableTxt")},
        {"ration without horse", html(3, nullptr), T("ReportCenterNoHorseTxt")},
    };
    for (const auto& notice : notices) {
        SCOPED_TRACE(notice.Name);
        // Every notice is a full HTML page with the message in its own paragraph.
        EXPECT_TRUE(notice.Page.contains(QStringLiteral("<p>") + notice.Contains + QStringLiteral("</p>")));
        EXPECT_TRUE(notice.Page.startsWith(QStringLiteral("<html>")));
    }
    const QImage noWeights = picture(&loose);
    EXPECT_EQ(noWeights.size(), QSize(600, 400));
    EXPECT_FALSE(InkBox(noWeights).isEmpty());
    // The notice for a horse without weights differs from the one for no horse at all.
    EXPECT_NE(noWeights, picture(nullptr)); // says whose weights are missing
}
