/*
 * Output routines shared by the horse window's pages. They print an HTML view or the two report
 * pictures, render those pictures at fixed or predicted sizes, save a picture as JPEG or a report
 * under a name the user enters, send mail, and copy a widget's image. The printing and mail
 * routines catch std::exception and show its message through UserNotifier rather than passing it
 * on. The printing routines return false when nothing was printed. Each picture is rendered anew
 * from the horse on every call.
 */
#include "HorseOutputs.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmEditDlg.h"
#include "foundation/ui/uHtmlView.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/draw/uContributionGraph.h"
#include "register/draw/uRationGraphic.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseOutputs.h"
#include "register/stable/uHorseReportFiles.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <exception>

namespace {

// The picture size the report pages draw at.
constexpr int KPictureWidth = 900;
constexpr int KPictureHeight = 700;

} // namespace

// Returns false for a null view, a cancelled printer dialog or a thrown exception. Otherwise it
// returns the view's own print result.
bool PrintHtmlView(IHtmlView* View, QWidget* Parent)
{
    if (!View)
        return false;
    try {
        QPrinter& printer = ProgramPrinter();
        if (!AskPrinter(&printer, Parent))
            return false;
        return View->PrintTo(&printer);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
    }
    return false;
}

QImage NutrientColumnsPicture(THorse& Horse)
{
    // Never smaller than its rows and names need: a picture squeezed to the size flattens
    // its letters.
    const QSize size = QSize(KPictureWidth, KPictureHeight).expandedTo(LeastRationGraphicsSize(Horse));
    return RenderRationGraphic(Horse, size.width(), size.height());
}

QImage PrintedColumnsPicture(THorse& Horse)
{
    // At the size the page draws it: its rows fill the picture, which the printout keeps in
    // its proportions.
    const QSize size = PredictRationGraphicsSize(Horse).expandedTo(LeastRationGraphicsSize(Horse));
    return RenderRationGraphic(Horse, size.width(), size.height());
}

QImage ContributionPicture(THorse& Horse)
{
    const QSize size = PredictNutrientContributionGraphSize(Horse);
    // When the predicted size is invalid or empty, the picture falls back to 900×700. It is filled
    // white first, so any area the graph leaves unpainted stays white.
    QImage image(size.isValid() && !size.isEmpty() ? size : QSize(KPictureWidth, KPictureHeight), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawContributionGraph(Horse, painter, image.width(), image.height());
    return image;
}

void PrintPicturePages(THorse& Horse, QPrinter& Printer)
{
    Printer.setPageOrientation(QPageLayout::Portrait);
    Printer.setDocName(Horse.GetName());
    QPainter painter(&Printer);
    // The page size comes from the paint rectangle in device pixels at the printer's resolution,
    // so both pictures are placed in printer pixels.
    const QRect page = Printer.pageLayout().paintRectPixels(Printer.resolution());
    PaintPicturePage(painter, page.width(), page.height(),
                     Horse.GetName() + QStringLiteral(" - ") + T("RequirementsAndNutrientsInRationTxt"),
                     PrintedColumnsPicture(Horse), 0.60);
    // The painter stays open across newPage, so both pictures go into one two-page print job. The
    // orientation and document name are set before the painter opens.
    Printer.newPage();
    PaintPicturePage(painter, page.width(), page.height(), Horse.GetName() + QStringLiteral(" - ") + T("FeedContributionTxt"),
                     ContributionPicture(Horse), 0.65);
    painter.end();
    UserNotifier().ShowMessage(T("PrintingTxt") + QStringLiteral("..."));
}

bool PrintPictures(THorse& Horse, QWidget* Parent)
{
    try {
        QPrinter& printer = ProgramPrinter();
        if (!AskPrinter(&printer, Parent))
            return false;
        PrintPicturePages(Horse, printer);
        return true;
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
    }
    return false;
}

void SavePictureAsJpeg(THorse& Horse, const QImage& Picture, const QString& Prefix, QWidget* Parent)
{
    const QString fileName = AskSaveFileName(Parent, QStringLiteral("JPEG (*.jpg)"), QStringLiteral("jpg"),
                                             HorseReportsFolder(Horse), ProposedPictureFileName(Prefix, Horse, ClockToday()));
    // An empty name means the user cancelled the dialog, and nothing is written.
    if (fileName.isEmpty())
        return;
    QString error;
    // The picture is written through SaveFileAtomically. A failure shows the file name and the
    // error text on separate lines.
    if (!SaveFileAtomically(fileName, [&Picture](QIODevice& Device) { return Picture.save(&Device, "JPG"); }, &error))
        UserNotifier().ShowMessage(T("ErrorTxt") + KCRLF + fileName + KCRLF + error);
}

void SaveReportAskingName(THorse& Horse, const QString& Html, int Kind)
{
    // The callback returns false when the string dialog is not accepted; otherwise it passes the
    // entered name back through Text. The dialog starts with an empty default name.
    SaveReportWithUserName(Horse, Html, Kind, [](const QString& Caption, const QString& Explanation, QString& Text) {
        TfrmStringEdit* dialog = frmStringEdit();
        dialog->setWindowTitle(Caption);
        dialog->SetExplanation(Explanation);
        dialog->SetDefaultName(QString());
        if (dialog->exec() != QDialog::Accepted)
            return false;
        Text = dialog->DefaultName();
        return true;
    });
}

void SendHorseMail(const std::function<void()>& Send)
{
    try {
        Send();
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
    }
}

void CopyWidgetPicture(QWidget* Widget)
{
    if (!Widget)
        return;
    // The clipboard is cleared before the widget's grabbed pixmap is set.
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setPixmap(Widget->grab());
}
