/*
 * Builds report file names and draws the picture printout pages for the horse window.
 * SaveReportWithUserName asks for a name in a loop, builds it with UserReportFileName, and stops
 * once the file is written, cancelled or failed. PaintPicturePage draws the title frame and text,
 * then stretches the picture into the rectangle from PicturePrintRect.
 */
#include "uHorseOutputs.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "register/stable/uHorseReportFiles.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {


// std::lround rounds halves away from zero.
int Round(double Value) { return static_cast<int>(std::lround(Value)); }

} // namespace

QString UserReportFileName(const THorse& Horse, int Kind, const QString& UserText)
{
    const QString automatic = HorseInfoFileName(Horse, Kind);
    const QString text = UserText.trimmed();
    if (text.isEmpty())
        return automatic;
    // The name is cut at the last "_00": "Star_00.html" with text "x" gives "Star_00_x.html".
    // Without "_00" the whole automatic name is kept and no extension follows the text.
    const qsizetype cut = automatic.lastIndexOf(QStringLiteral("_00"));
    const QString extension = cut < 0 ? QString() : automatic.mid(cut + 3);
    return automatic.left(cut < 0 ? automatic.size() : cut) + QStringLiteral("_00_") + SafeFileNamePart(text) +
           extension;
}

bool SaveReportWithUserName(const THorse& Horse, const QString& Html, int Kind, const TReportNameAsker& Ask)
{
    if (!Ask)
        return false;
    const QString caption = T("FileTxt") + u'-' + TranslateTextLowerFirst(QStringLiteral("DescriptionTxt"));
    const QString explanation = T("AutomaticFileNameTxt") + KCRLF + u'"' + HorseInfoFileName(Horse, Kind) + u'"' +
                                KCRLF + T("ChangeFileNameDescription1Txt") + KCRLF +
                                T("ChangeFileNameDescription2Txt");
    // Repeats only on stAskAgain; every other outcome returns.
    for (;;) {
        QString input;
        if (!Ask(caption, explanation, input))
            return false;
        const QString fileName = UserReportFileName(Horse, Kind, input);
        const QString path = HorseReportsFolder(Horse) + fileName;
        // The automatic name is the report the pages write themselves: no question.
        switch (SaveTextToFileConfirmed(Html, path, fileName != HorseInfoFileName(Horse, Kind))) {
        case stWritten:
            UserNotifier().ShowMessage(T("FileTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("SavedToTxt")) +
                                       KCRLF + fileName);
            return true;
        case stAskAgain:
            continue;
        case stCancelled:
        case stFailed:
            return false;
        }
    }
}

QString ProposedPictureFileName(const QString& Prefix, const THorse& Horse, const QDate& Date)
{
    return Prefix + SafeFileNamePart(Horse.GetName()) + u'_' + Date.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".jpg");
}

QRect PicturePrintRect(int Width, int Height, int PictureWidth, int PictureHeight, double HeightShare)
{
    // Example: a 1000 x 1400 page, an 800 x 600 picture and share 0.6 give left 200, right 800,
    // top 112 and bottom 112 + 450 = 562, well above the limit of 1358.
    const int left = Round(0.20 * Width);
    const int top = Round(0.08 * Height);
    const int right = Round(0.80 * Width);
    // A picture of width 0 gives ratio 0 and so a rectangle of zero height.
    const double ratio = PictureWidth > 0 ? double(PictureHeight) / PictureWidth : 0.0;
    const int bottom = top + Round(ratio * HeightShare * Width);
    const int lowest = Round(0.97 * Height);
    if (bottom <= lowest)
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // Taller than the page: narrower in the same proportions, in the middle.
    const double scale = double(lowest - top) / (bottom - top);
    const int width = Round((right - left) * scale);
    return QRect(left + (right - left - width) / 2, top, width, lowest - top);
}

void PaintPicturePage(QPainter& Painter, int Width, int Height, const QString& Title, const QImage& Picture,
                      double HeightShare)
{
    QFont font = Painter.font();
    // Kept at 1 pixel or more for very small pages.
    font.setPixelSize(std::max(1, Round(0.02 * Height)));
    Painter.setFont(font);
    Painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(QRect(QPoint(Round(0.10 * Width), Round(0.03 * Height)),
                           QPoint(Round(0.90 * Width) - 1, Round(0.065 * Height) - 1)));
    const int textWidth = QFontMetrics(font, Painter.device()).horizontalAdvance(Title);
    const int x = Round(0.10 * Width) + (Round(0.80 * Width) - textWidth) / 2;
    const int y = Round(0.04 * Height);
    // The rectangle is one pixel wider than the measured text so the title is not clipped.
    Painter.drawText(QRect(x, y, textWidth + 1, Round(0.025 * Height)), Qt::AlignLeft | Qt::AlignTop, Title);
    // A null picture prints only the frame and the title.
    if (!Picture.isNull())
        Painter.drawImage(PicturePrintRect(Width, Height, Picture.width(), Picture.height(), HeightShare), Picture);
}
