/*
 * Shows one report either as an HTML page in a web view or as a picture in a scroll area, with
 * only one of the two visible at a time. ShowHtml and ShowPng switch the view and keep their input
 * in FHtmlToShow or FPicture. PictureShown reads which view is hidden and decides what print, save
 * and reload act on. Zoom resizes the label holding the picture, which scales its contents. Print
 * and save run inside ShowingErrors, so a thrown ELynvaleException or std::exception becomes a
 * message to the user.
 */
#include "LNVReportPreview.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/ui/WebBrowserRoutines.h"
#include "register/draw/uDrawCanvas.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "output/ui/web/uWebViewHelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <algorithm>
#include <exception>

namespace {

// Runs Action; an error is shown to the user in place of ending the program.
template <typename TAction>
void ShowingErrors(TAction Action)
{
    try {
        Action();
    } catch (const ELynvaleException& error) {
        UserNotifier().ShowMessage(error.Message());
    } catch (const std::exception& error) {
        UserNotifier().ShowMessage(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace

TfrmLNVReportPreview::TfrmLNVReportPreview(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(TranslateText(QStringLiteral("ReportCenterPreviewTxt")));
    paButtons = new QWidget(this);
    paButtons->setObjectName(QStringLiteral("paButtons"));
    auto* buttons = new QHBoxLayout(paButtons);
    buttons->setContentsMargins(6, 6, 6, 6);
    // Each button is a non-auto-default child of paButtons, added left to right in call order.
    const auto addButton = [&](const char* name, const QString& text) {
        auto* button = new QPushButton(text, paButtons);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    btnClose = addButton("btnClose", TranslateText(QStringLiteral("CloseTxt")));
    btnSave = addButton("btnSave", TranslateText(QStringLiteral("SaveTxt")));
    btnPrint = addButton("btnPrint", TranslateText(QStringLiteral("PrintTxt")));
    btnZoomIn = addButton("btnZoomIn", TranslateText(QStringLiteral("ReportCenterZoomInTxt")));
    btnZoomOut = addButton("btnZoomOut", TranslateText(QStringLiteral("ReportCenterZoomOutTxt")));
    btnReload = addButton("btnReload", TranslateText(QStringLiteral("ReportCenterReloadTxt")));
    buttons->addStretch(1);

    EdgeBrowser1 = new QWebEngineView(this);
    EdgeBrowser1->setObjectName(QStringLiteral("EdgeBrowser1"));
    // Made without a parent; setWidget below gives ownership to the scroll area.
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    // Scaled contents make the pixmap follow the label's size, which is how ZoomPicture zooms.
    Image1->setScaledContents(true);
    sbImage = new QScrollArea(this);
    sbImage->setObjectName(QStringLiteral("sbImage"));
    sbImage->setBackgroundRole(QPalette::Base);
    sbImage->setWidget(Image1);
    // Hidden at start, so the browser is the default view and PictureShown stays false until
    // ShowPng.
    sbImage->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(paButtons);
    layout->addWidget(EdgeBrowser1, 1);
    layout->addWidget(sbImage, 1);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(btnSave, &QPushButton::clicked, this, &TfrmLNVReportPreview::btnSaveClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmLNVReportPreview::btnPrintClick);
    connect(btnZoomIn, &QPushButton::clicked, this, &TfrmLNVReportPreview::btnZoomInClick);
    connect(btnZoomOut, &QPushButton::clicked, this, &TfrmLNVReportPreview::btnZoomOutClick);
    connect(btnReload, &QPushButton::clicked, this, &TfrmLNVReportPreview::btnReloadClick);
    // A page's own print command asks the same way.
    connect(EdgeBrowser1, &QWebEngineView::printRequested, this, [this] { PrintBrowserPage(EdgeBrowser1); });
    resize(1000, 720);
}

void TfrmLNVReportPreview::ShowHtml(const QString& Html)
{
    sbImage->hide();
    EdgeBrowser1->show();
    // Kept for reload and save, which use this string rather than reading the page back.
    FHtmlToShow = Html;
    ShowHtmlInBrowser(EdgeBrowser1, FHtmlToShow);
}

void TfrmLNVReportPreview::ShowPng(const QImage& Picture)
{
    EdgeBrowser1->hide();
    sbImage->show();
    // A deep copy, so later changes to the caller's image do not reach the preview.
    FPicture = Picture.copy();
    Image1->setPixmap(QPixmap::fromImage(FPicture));
    // Resets any zoom to the picture's own pixel size.
    Image1->resize(FPicture.size());
}

// isHidden follows the explicit hide and show calls even before the dialog itself is shown, when
// isVisible would be false for both views.
bool TfrmLNVReportPreview::PictureShown() const { return !sbImage->isHidden(); }

void TfrmLNVReportPreview::btnPrintClick()
{
    ShowingErrors([this] {
        // With the browser shown, printing goes to the shared page printer and none of the picture
        // steps apply.
        if (!PictureShown()) {
            PrintBrowserPage(EdgeBrowser1);
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        // A null picture or a cancelled printer dialog ends without printing.
        if (FPicture.isNull() || !AskPrinter(&printer, this))
            return;
        QPainter painter;
        // A failed begin throws, and ShowingErrors turns it into a message naming the printer.
        if (!painter.begin(&printer))
            throw ELynvaleException(TranslateText(QStringLiteral("PrintTxt")) + QStringLiteral(": ")
                                    + printer.printerName());
        // At the size the picture has on the screen.
        const double scale = printer.resolution() / double(KCanvasDpi);
        // The scale is printer dots per canvas pixel. A printer resolution four times KCanvasDpi
        // draws each pixel as a 4 by 4 block, so the paper shows FPicture at its screen size
        // whatever the label's current zoom.
        painter.scale(scale, scale);
        painter.drawImage(QPoint(0, 0), FPicture);
        painter.end();
    });
}

void TfrmLNVReportPreview::btnSaveClick()
{
    ShowingErrors([this] {
        // The shown view picks the filter, the extension and the content. The dialog starts in the
        // user reports folder with the proposed name.
        const bool picture = PictureShown();
        const QString fileName =
            AskSaveFileName(this, picture ? QStringLiteral("PNG Image (*.png)") : QStringLiteral("HTML File (*.html)"),
                            picture ? QStringLiteral("png") : QStringLiteral("html"), TPreferences::UserReportsFolder(),
                            FProposedFileName);
        // An empty name ends without saving.
        if (fileName.isEmpty())
            return;
        QString error;
        // PNG writes FPicture, and HTML writes FHtmlToShow as UTF-8 after a byte-order mark. Both
        // report failure through error instead of throwing, so the message is built here with the
        // file name and reason on separate lines.
        const bool saved = picture ? SaveImageAsPNG(FPicture, fileName, &error)
                                   : SaveFileAtomically(fileName, QByteArray("\xEF\xBB\xBF") + FHtmlToShow.toUtf8(),
                                                        &error);
        if (!saved)
            UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorSavingTxt")) + QStringLiteral("\r\n")
                                       + fileName + QStringLiteral("\r\n") + error);
    });
}

void TfrmLNVReportPreview::ZoomPicture(bool Larger)
{
    // Each step multiplies or divides by 1.2 with half-even rounding and never goes below 1. For
    // example, 500 becomes 600 and then back to 500; 5 zoomed out gives 4.17, which rounds to 4.
    const auto zoomed = [Larger](int Size) { return std::max(1, RoundHalfEven(Larger ? Size * 1.2 : Size / 1.2)); };
    // Only the label changes size; FPicture and the browser are left alone.
    Image1->resize(zoomed(Image1->width()), zoomed(Image1->height()));
}

void TfrmLNVReportPreview::btnZoomInClick() { ZoomPicture(true); }

void TfrmLNVReportPreview::btnZoomOutClick() { ZoomPicture(false); }

void TfrmLNVReportPreview::btnReloadClick()
{
    // Reloads only the stored HTML; nothing happens when the picture is shown or no HTML has been
    // set.
    if (!PictureShown() && !FHtmlToShow.isEmpty())
        ShowHtmlInBrowser(EdgeBrowser1, FHtmlToShow);
}
