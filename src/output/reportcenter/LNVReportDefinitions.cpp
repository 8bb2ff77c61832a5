#include "LNVReportDefinitions.h"

#include "foundation/text/ComRut.h"
#include "register/draw/uDrawCanvas.h"
#include "register/horse/uHorse.h"
#include "register/reports/uHorseReports.h"
#include "register/reports/uStableReports.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/draw/uWeightGraph.h"

#include <QPainter>

namespace {

constexpr int KPictureWidth = 600;
constexpr int KPictureHeight = 400;

std::unique_ptr<TReportDescriptor> Descriptor(const char* ID, const char* TitleKey, const char* DescriptionKey,
                                              TReportCategory Category)
{
    auto report = std::make_unique<TReportDescriptor>();
    report->SetID(QString::fromLatin1(ID));
    report->SetTitle(TranslateText(QString::fromLatin1(TitleKey)));
    report->SetDescription(TranslateText(QString::fromLatin1(DescriptionKey)));
    report->SetCategory(Category);
    return report;
}

// A page holding the report's title and one sentence.
QString NoticePage(const QString& Title, const QString& Text)
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><h1>") + HtmlEscape(Title)
           + QStringLiteral("</h1><p>") + HtmlEscape(Text) + QStringLiteral("</p></body></html>");
}

// A white picture with one line of text at 20, 20 in 14-point type.
QImage NoticePicture(const QString& Text)
{
    QImage picture = NewDrawCanvas(KPictureWidth, KPictureHeight);
    QPainter painter;
    if (BeginCanvasPainter(painter, &picture)) {
        painter.setFont(CanvasFont(14));
        CanvasTextOut(painter, 20, 20, Text);
    }
    return picture;
}

using TStablePage = QString (*)(TStable&);

TGenerateHtmlFunc StablePage(TStablePage Page, const QString& Title)
{
    return [Page, Title](const TReportContext* Context) {
        TStable* stable = ReportStable(Context);
        if (!stable)
            return NoticePage(Title, TranslateText(QStringLiteral("ReportCenterNoStableTxt")));
        return Page(*stable);
    };
}

} // namespace

TStable* ReportStable(const TReportContext* Context)
{
    if (!Context)
        return nullptr;
    if (Context->SelectedStable)
        return Context->SelectedStable;
    return Context->SelectedHorse ? Context->SelectedHorse->OwnerStablePtr : nullptr;
}

THorse* ReportHorse(const TReportContext* Context) { return Context ? Context->SelectedHorse : nullptr; }

std::unique_ptr<TReportDescriptor> BuildStableHorsesReport()
{
    auto report = Descriptor("StableHorses", "ReportCenterStableHorsesTxt", "ReportCenterStableHorsesInfoTxt", rcStable);
    report->SetGenerateHtml(StablePage(&StallInfoAsHTML, report->Title()));
    return report;
}

std::unique_ptr<TReportDescriptor> BuildStableRationsReport()
{
    auto report =
        Descriptor("StableRations", "ReportCenterStableRationsTxt", "ReportCenterStableRationsInfoTxt", rcStable);
    report->SetGenerateHtml(StablePage(&StableDailyRationsSummaryAsHTML, report->Title()));
    return report;
}

std::unique_ptr<TReportDescriptor> BuildHorseGrowthCurveReport()
{
    auto report =
        Descriptor("HorseGrowthCurve", "ReportCenterGrowthCurveTxt", "ReportCenterGrowthCurveInfoTxt", rcHorse);
    report->SetGeneratePng([](const TReportContext* Context) {
        const THorse* horse = ReportHorse(Context);
        if (!horse)
            return NoticePicture(TranslateText(QStringLiteral("ReportCenterNoHorseTxt")));
        QImage graph = DrawWeightGraph(*horse);
        if (graph.isNull())
            return NoticePicture(horse->Name() + QStringLiteral(": ")
                                 + TranslateText(QStringLiteral("ReportCenterNoWeightsTxt")));
        return graph;
    });
    return report;
}

std::unique_ptr<TReportDescriptor> BuildHorseRationReport()
{
    auto report = Descriptor("HorseRation", "ReportCenterHorseRationTxt", "ReportCenterHorseRationInfoTxt", rcHorse);
    const QString title = report->Title();
    report->SetGenerateHtml([title](const TReportContext* Context) {
        THorse* horse = ReportHorse(Context);
        if (!horse)
            return NoticePage(title, TranslateText(QStringLiteral("ReportCenterNoHorseTxt")));
        return ForplanAsHTML(*horse, false);
    });
    return report;
}

TReportDescriptors RegisteredReports()
{
    TReportDescriptors reports;
    reports.push_back(BuildStableHorsesReport());
    reports.push_back(BuildStableRationsReport());
    reports.push_back(BuildHorseGrowthCurveReport());
    reports.push_back(BuildHorseRationReport());
    return reports;
}
