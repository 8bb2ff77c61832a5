#include "uMealChartPrint.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/UserNotifier.h"
#include "register/horse/uHorse.h"
#include "register/draw/uMealChart.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace {

void TellPrinterError()
{
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("PrinterTxt")) + QStringLiteral(" ") +
                               LowerFirst(TranslateText(QStringLiteral("ErrorTxt"))) + QStringLiteral(": ") +
                               TranslateText(QStringLiteral("MealChartTxt")));
}

} // namespace

bool PrintMealchart(THorse& Horse, QPrinter* Printer)
{
    std::unique_ptr<QPrinter> defaultPrinter;
    if (!Printer) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            TellPrinterError();
            return false;
        }
        defaultPrinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        Printer = defaultPrinter.get();
    }
    Printer->setPageOrientation(QPageLayout::Landscape);
    Printer->setDocName(Horse.GetName());

    QPainter painter;
    if (!painter.begin(Printer)) {
        TellPrinterError();
        return false;
    }
    const QRect page = Printer->pageLayout().paintRectPixels(Printer->resolution());
    DrawPrintedMealchart(Horse, painter, page.size());
    if (!painter.end()) {
        TellPrinterError();
        return false;
    }
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("PrintingTxt")) + QStringLiteral(" ") +
                               TranslateNoun(QStringLiteral("MealChartTxt")) + QStringLiteral("..."));
    return true;
}
