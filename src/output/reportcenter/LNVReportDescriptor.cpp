#include "LNVReportDescriptor.h"

#include "register/draw/uDrawCanvas.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QPainter>

TReportDescriptor::TReportDescriptor() : FIcon(NewDrawCanvas(KIconSize, KIconSize)) {}

void TReportDescriptor::UpdatePreview(const TReportContext* Context)
{
    if (FGeneratePng) {
        const QImage picture = FGeneratePng(Context);
        if (!picture.isNull())
            FIcon = picture.copy();
        return;
    }
    FIcon = AsDrawCanvas(FIcon);
    FIcon.fill(Qt::white);
    QPainter painter;
    if (!BeginCanvasPainter(painter, &FIcon))
        return;
    painter.setFont(CanvasFont(8));
    CanvasTextOut(painter, 5, 20, TranslateText(QStringLiteral("NoPreviewTxt")));
}
