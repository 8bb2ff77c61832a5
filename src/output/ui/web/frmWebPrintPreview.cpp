/*
 * A top-level window that shows one HTML string and offers print, save as PDF, HTML or PNG, and
 * close. LoadHTML stores the HTML in FHtml, which every save writes from, and the static
 * TargetName helpers force the right extension onto the name chosen in the save dialog. The
 * buttons have no layout: SetCaptionsAndLayout sets their texts and places them side by side in a
 * fixed-height panel, and showEvent reruns it on every show. The save dialogs start in
 * FOutputFolder with FOutputFileName. Until the two-argument FormShow has been called, each show
 * resets these to the temp folder and "Temp".
 */
#include "frmWebPrintPreview.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/ui/WebBrowserRoutines.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "output/ui/web/uWebViewHelper.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {
// Fixed height of the button panel; SetCaptionsAndLayout centres the buttons vertically in it.
constexpr int KPanelHeight = 41;
}

TfrmWebPrintPreview::TfrmWebPrintPreview(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    // Qt::Window makes this a separate window even with a parent. Deleting on close means no
    // pointer to it may be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    paControls = new QWidget(this);
    paControls->setObjectName(QStringLiteral("paControls"));
    paControls->setFixedHeight(KPanelHeight);
    // The buttons are placed by hand rather than by a layout, and they get their texts only in
    // SetCaptionsAndLayout.
    btnPrint = new QPushButton(paControls);
    btnSavePDF = new QPushButton(paControls);
    btnSaveHTML = new QPushButton(paControls);
    btnSavePNG = new QPushButton(paControls);
    btnClose = new QPushButton(paControls);
    EdgePreview = new QWebEngineView(this);
    layout->addWidget(paControls);
    layout->addWidget(EdgePreview, 1);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmWebPrintPreview::btnPrintClick);
    connect(btnSavePDF, &QPushButton::clicked, this, &TfrmWebPrintPreview::btnSavePdfClick);
    connect(btnSaveHTML, &QPushButton::clicked, this, &TfrmWebPrintPreview::btnSaveHtmlClick);
    connect(btnSavePNG, &QPushButton::clicked, this, &TfrmWebPrintPreview::btnSavePNGClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmWebPrintPreview::btnCloseClick);
}

void TfrmWebPrintPreview::LoadHTML(const QString& html)
{
    // The saves write this string, not the page as the browser holds it.
    FHtml = html;
    ShowHtmlInBrowser(EdgePreview, FHtml);
}

void TfrmWebPrintPreview::SetCaptionsAndLayout()
{
    setWindowTitle(TranslateText(QStringLiteral("PrintTxt")) + QStringLiteral(": ")
                   + TranslateText(QStringLiteral("PreviewTxt")));
    btnPrint->setText(TranslateText(QStringLiteral("PrintTxt")));
    btnSavePDF->setText(TranslateText(QStringLiteral("SaveAsTxt")) + QStringLiteral(" PDF"));
    btnSaveHTML->setText(TranslateText(QStringLiteral("SaveAsTxt")) + QStringLiteral(" HTML"));
    btnSavePNG->setText(TranslateText(QStringLiteral("SaveAsTxt")) + QStringLiteral(" Png"));
    btnClose->setText(TranslateText(QStringLiteral("CloseTxt")));
    // Buttons are laid left to right from x = 5 with 5 pixels between them, each as wide as its
    // text plus 20. Texts 40 and 60 wide give buttons at x = 5 (width 60) and x = 70 (width 80).
    int left = 5;
    for (QPushButton* button : {btnPrint, btnSavePDF, btnSaveHTML, btnSavePNG, btnClose}) {
        const int width = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 20;
        const int height = button->sizeHint().height();
        // Centred vertically: a button 25 pixels high in the 41-pixel panel sits at y = 8.
        button->setGeometry(left, (paControls->height() - height) / 2, width, height);
        left += width + 5;
    }
}

void TfrmWebPrintPreview::FormShow()
{
    SetCaptionsAndLayout();
    FOutputFolder = TPreferences::TempFolder();
    FOutputFileName = QStringLiteral("Temp");
}

void TfrmWebPrintPreview::FormShow(const QString& outputFolder, const QString& outputFileName)
{
    SetCaptionsAndLayout();
    FOutputFolder = outputFolder;
    FOutputFileName = outputFileName;
    // Marks the folder and name as given, so showEvent keeps them.
    FOutputGiven = true;
}

void TfrmWebPrintPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Captions are reapplied on each show. Without a given output, FormShow also resets the folder
    // and name to the defaults.
    if (FOutputGiven)
        SetCaptionsAndLayout();
    else
        FormShow();
}

QString TfrmWebPrintPreview::ChangeFileExt(const QString& fileName, const QString& extension)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    // QFileInfo::suffix is the text after the last point of the file name. "report.txt" gives
    // "report.html". "report" has no suffix, so the extension is appended. "report." has an empty
    // suffix but ends in a point, so the point is cut and "report.html" results.
    if (suffix.isEmpty() && !info.fileName().endsWith(QLatin1Char('.')))
        return fileName + extension;
    // Cuts the suffix and its point from the end, so "a.tar.gz" becomes "a.tar" plus the
    // extension. Points in folder names do not count, since suffix looks only at the file name.
    return fileName.left(fileName.size() - suffix.size() - 1) + extension;
}

QString TfrmWebPrintPreview::PdfTargetName(const QString& chosen)
{
    // The comparison ignores case, so "Out.PDF" is kept while "out.txt" becomes "out.pdf".
    return QFileInfo(chosen).suffix().toLower() == QLatin1String("pdf") ? chosen
                                                                         : ChangeFileExt(chosen, QStringLiteral(".pdf"));
}

QString TfrmWebPrintPreview::HtmlTargetName(const QString& chosen)
{
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    // Both html and htm are kept as chosen.
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm")
               ? chosen
               : ChangeFileExt(chosen, QStringLiteral(".html"));
}

QString TfrmWebPrintPreview::PngTargetName(const QString& chosen)
{
    return QFileInfo(chosen).suffix().toLower() == QLatin1String("png") ? chosen
                                                                         : ChangeFileExt(chosen, QStringLiteral(".png"));
}

void TfrmWebPrintPreview::btnPrintClick() { PrintBrowserPage(EdgePreview); }

void TfrmWebPrintPreview::btnSavePdfClick()
{
    // Unlike the HTML and PNG buttons, this passes the proposed name as stored, with no extension
    // change.
    const QString chosen = AskSaveFileName(this, QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf"),
                                           FOutputFolder, FOutputFileName);
    if (chosen.isEmpty())
        return;
    try {
        // The PDF is made from the stored HTML string under the corrected name, and an
        // ELynvaleException becomes a message to the user.
        TWebViewHelper::SaveHtmlToPdf_External(FHtml, PdfTargetName(chosen));
    } catch (const ELynvaleException& error) {
        UserNotifier().ShowMessage(error.Message());
    }
}

void TfrmWebPrintPreview::btnSaveHtmlClick()
{
    const QString chosen = AskSaveFileName(this, QStringLiteral("HTML files (*.html *.htm)"), QStringLiteral("html"),
                                           FOutputFolder, ChangeFileExt(FOutputFileName, QStringLiteral(".html")));
    if (chosen.isEmpty())
        return;
    try {
        // Written as UTF-8 after a byte-order mark; an ELynvaleException from the write is shown
        // to the user.
        SaveFileAtomicallyOrRaise(HtmlTargetName(chosen), QByteArray("\xEF\xBB\xBF") + FHtml.toUtf8());
    } catch (const ELynvaleException& error) {
        UserNotifier().ShowMessage(error.Message());
    }
}

void TfrmWebPrintPreview::btnSavePNGClick()
{
    const QString chosen = AskSaveFileName(this, QStringLiteral("PNG image (*.png)"), QStringLiteral("png"),
                                           FOutputFolder, ChangeFileExt(FOutputFileName, QStringLiteral(".png")));
    if (chosen.isEmpty())
        return;
    try {
        // The PNG is rendered from FHtml under the corrected name.
        TWebViewHelper::SaveHtmlToPng_External(FHtml, PngTargetName(chosen));
    } catch (const ELynvaleException& error) {
        UserNotifier().ShowMessage(error.Message());
    }
}

// Closing also deletes the window, as set in the constructor.
void TfrmWebPrintPreview::btnCloseClick() { close(); }
