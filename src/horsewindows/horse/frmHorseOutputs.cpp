/*
 * Turns the horse window's report-page buttons into outputs. Each handler receives the pressed
 * button's object name and branches on it to print, e-mail, copy, save or draw a chart for the
 * horse the window holds (FWindow.HO()). ConnectPageButtons finds the buttons by name inside the
 * window and routes each group to one handler, so it must run after the pages exist; the
 * constructor wires only the body weight print button. The two pictures are rendered on demand by
 * NutrientColumnsPicture and ContributionPicture, and print, copy and save all share them. The
 * ration page's error-text choice and the local percentage flag feed the extended plan that
 * WriteAndShowExtendedPlan writes and shows.
 */
#include "frmHorseOutputs.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/frmEditDlg.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/frmHorseBodyWeight.h"
#include "horsewindows/horse/frmHorseFeeding.h"
#include "horsewindows/horse/frmHorseMobile.h"
#include "horsewindows/horse/frmHorseRation.h"
#include "horsewindows/horse/frmHorseTreatments.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/horsemail/IMailWindow.h"
#include "output/horsemail/uHorsemailService.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/draw/uContributionGraph.h"
#include "register/draw/uMealChart.h"
#include "register/draw/uRationGraphic.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseOutputs.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/reports/uHorseReports.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/treatments/uTreatments.h"
#include "register/ui/mealchart/uMealChartPrint.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include <functional>

namespace {


// The picture size the report pages draw at.
constexpr int KPictureWidth = 900;
// Both values are also the contribution picture's size when the predicted graph size is invalid or
// empty.
constexpr int KPictureHeight = 700;

// The two nutrient names the starch-per-meal clipboard table reports, in this order.
QStringList StarchAndSugar() { return {QStringLiteral("Starch"), QStringLiteral("Sugar")}; }

} // namespace

// The window is the QObject parent, so this object is destroyed with it. FWindow is a reference,
// so every handler call assumes the window is still alive.
THorseOutputs::THorseOutputs(TfrmHorse& Window) : QObject(&Window), FWindow(Window)
{
    setObjectName(QStringLiteral("Outputs"));
    // Without preferences the percentage flag starts off. After that,
    // btnToggleText_PercentageClick flips it locally.
    LocalPercentageDeviationInRation = GUserPreferences() && GUserPreferences()->ShowPercentageDeviationInRation();
    // Tests may replace this function. btnShowActualRationClick calls it only while it is set.
    ShowHtmlWindowFunc = [](const QString& Html, const QString& Caption) { ShowHtmlWindow(Html, Caption, wtWide, false); };
    // The body weight page rewrites and reloads its report first; then it is printed.
    if (THorseBodyWeightPage* weights = Window.BodyWeightPage(); weights && weights->btnPrintBodyWeights)
        connect(weights->btnPrintBodyWeights, &QPushButton::clicked, this,
                [this] { actPrintReportExecute(QStringLiteral("btnPrintBodyWeights")); });
}

// Connects by object name, so a button created after this call, or renamed, stays unconnected.
// Calling it twice connects each found button twice, and its handler then runs twice per click.
void THorseOutputs::ConnectPageButtons()
{
    using THandler = std::function<void(const QString&)>;
    // For each name, every child push button with that name is connected, not only the first. The
    // handler receives the name itself, e.g. a click on btnEmail_Treatment calls
    // actEmailHorseExecute("btnEmail_Treatment").
    const auto route = [this](std::initializer_list<const char*> Names, const THandler& Run) {
        for (const char* name : Names)
            for (QPushButton* b : FWindow.findChildren<QPushButton*>(QString::fromLatin1(name)))
                connect(b, &QPushButton::clicked, this, [Run, n = QString::fromLatin1(name)] { Run(n); });
    };
    // btnPrintBodyWeights is not in this list because the constructor connects it.
    route({"btnPrint_Ration", "btnPrint_Requirement", "btnPrintRationgraphics", "btnPrintFeedNutrientContribution",
           "btnPrint_Treatment"},
          [this](const QString& B) { actPrintReportExecute(B); });
    // actEmailHorseExecute also handles btnEmail_RationUrlAndQRCode and miEmailHorse, but this
    // method connects neither.
    route({"btnEmail_Ration", "btnEmail_Requirement", "btnEmail_RationGraphics", "btnEmail_FeedNutrientContribution",
           "btnEmail_Treatment", "btnEmail_BodyWeight"},
          [this](const QString& B) { actEmailHorseExecute(B); });
    // btnCopyToClipBoardBWGraph is handled by actCopyToClipboardExecute but is not routed here.
    route({"btnClipCopyRationgraphics", "btnClipCopyFeedNutrientContribution"},
          [this](const QString& B) { actCopyToClipboardExecute(B); });
    route({"btnCopyToClipboard_Ration", "btnCopyToClipboard_Requirement", "btnCopyToClipboard_FeedDMAllocation",
           "btnCopyToClipBoard_imgNutrients", "btnCopyToClipboard_FeedPiesChart"},
          [this](const QString& B) { btnCopyToClipboard_RequirementClick(B); });
    // miSaveHorse is handled by actSaveHorseExecute but is not routed here.
    route({"btnSaveRationgraphics", "btnSaveFeedNutrientContribution", "btnSaveBodyWeight"},
          [this](const QString& B) { actSaveHorseExecute(B); });
    route({"btnSave_Ration", "btnSave_Requirement", "btnSaveAsAdditionalRation", "btnStore_Treatment"},
          [this](const QString& B) { actSaveToFileNameWithUserInputExecute(B); });
    route({"btnClipCopy_Treatment"}, [this](const QString&) { btnClipCopy_RequirementClick(); });
    route({"btnShowActualRation"}, [this](const QString&) { btnShowActualRationClick(); });
    route({"btnToggleText_Percentage"}, [this](const QString&) { btnToggleText_PercentageClick(); });
    // Without a mobile page the click does nothing.
    route({"btnMakeMobileRation"}, [this](const QString&) {
        if (FWindow.MobilePage())
            FWindow.MobilePage()->btnMakeMobileRationClick();
    });
    // The user's click only: a refresh that sets the box from the preferences runs nothing.
    for (QCheckBox* box : FWindow.findChildren<QCheckBox*>(QStringLiteral("cbNutrientErrorsInPrint")))
        connect(box, &QCheckBox::clicked, this, [this](bool Checked) { cbNutrientErrorsInPrintClick(Checked); });
    // The meal sheet label is looked up at each click. If imgMealSheet does not exist, a null
    // label is passed on and the chart is not drawn on screen.
    route({"btnShowMealChart", "btnPrintMealchart", "btnCopyMealChartToClipBoard", "btnCopyStarchPerMealToClipBoard"},
          [this](const QString& B) { btnShowMealChartClick(B, FWindow.findChild<QLabel*>(QStringLiteral("imgMealSheet"))); });
}

// ---- pictures --------------------------------------------------------------------------

QImage THorseOutputs::NutrientColumnsPicture() const
{
    THorse* horse = FWindow.HO();
    // Without a horse this returns a null image, and the copy and save paths then work on an empty
    // picture.
    return horse ? RenderRationGraphic(*horse, KPictureWidth, KPictureHeight) : QImage();
}

QImage THorseOutputs::ContributionPicture() const
{
    THorse* horse = FWindow.HO();
    if (!horse)
        return {};
    // The predicted size is used only when it is valid and non-empty; e.g. a predicted 0x0 falls
    // back to 900x700.
    const QSize size = PredictNutrientContributionGraphSize(*horse);
    QImage image(size.isValid() && !size.isEmpty() ? size : QSize(KPictureWidth, KPictureHeight), QImage::Format_RGB32);
    // A Format_RGB32 image starts with uninitialised pixels, so it is filled white before the
    // graph is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawContributionGraph(*horse, painter, image.width(), image.height());
    return image;
}

// ---- print -----------------------------------------------------------------------------

bool THorseOutputs::PrintView(const QString& ViewName)
{
    // Any IHtmlView under the window with this object name is found. Without one nothing prints
    // and the result is false.
    IHtmlView* view = FWindow.findChild<IHtmlView*>(ViewName);
    if (!view)
        return false;
    QPrinter& printer = ProgramPrinter();
    // The shared program printer is offered first, and a refusal returns false before anything
    // prints.
    if (!AskPrinter(&printer, &FWindow))
        return false;
    return view->PrintTo(&printer);
}

void THorseOutputs::PrintPicturePages(QPrinter& Printer)
{
    THorse* horse = FWindow.HO();
    if (!horse)
        return;
    // The orientation is set on the shared printer, so later print jobs stay portrait too.
    Printer.setPageOrientation(QPageLayout::Portrait);
    Printer.setDocName(horse->GetName());
    QPainter painter(&Printer);
    // The paint rectangle, in device pixels at the printer's resolution, gives the width and
    // height that both pages draw into.
    const QRect page = Printer.pageLayout().paintRectPixels(Printer.resolution());
    PaintPicturePage(painter, page.width(), page.height(),
                     horse->GetName() + QStringLiteral(" - ") + T("RequirementsAndNutrientsInRationTxt"),
                     NutrientColumnsPicture(), 0.60);
    // Page one holds the nutrient columns. newPage starts page two, where the same painter draws
    // the contribution graph.
    Printer.newPage();
    PaintPicturePage(painter, page.width(), page.height(),
                     horse->GetName() + QStringLiteral(" - ") + T("FeedContributionTxt"), ContributionPicture(), 0.65);
    // Ending the painter finishes the print job before the message is shown.
    painter.end();
    UserNotifier().ShowMessage(T("PrintingTxt") + QStringLiteral("..."));
}

// An unknown button name prints nothing and returns false. An exception from printing is shown to
// the user and also yields false.
bool THorseOutputs::actPrintReportExecute(const QString& Button)
{
    try {
        if (Button == QLatin1String("btnPrintBodyWeights"))
            return PrintView(QStringLiteral("wbBodyWeight"));
        if (Button == QLatin1String("btnPrint_Requirement"))
            return PrintView(QStringLiteral("wbRequirements"));
        if (Button == QLatin1String("btnPrint_Ration"))
            return PrintView(QStringLiteral("wbForplan"));
        if (Button == QLatin1String("btnPrint_Treatment")) {
            IHtmlView* view = FWindow.findChild<IHtmlView*>(QStringLiteral("wbTreatment"));
            // The treatment view prints only while it is visible. A hidden treatment report
            // returns false without any printer dialog.
            return view && view->isVisible() && PrintView(QStringLiteral("wbTreatment"));
        }
        // Both picture buttons print the same two pages.
        if (Button == QLatin1String("btnPrintRationgraphics") ||
            Button == QLatin1String("btnPrintFeedNutrientContribution")) {
            QPrinter& printer = ProgramPrinter();
            if (!AskPrinter(&printer, &FWindow))
                return false;
            PrintPicturePages(printer);
            return true;
        }
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
    }
    return false;
}

// ---- e-mail ----------------------------------------------------------------------------

void THorseOutputs::actEmailHorseExecute(const QString& Button)
{
    THorse* horse = FWindow.HO();
    if (!horse)
        return;
    try {
        // The branches are exclusive, and an unknown button sends nothing. A ration mail attaches
        // the file the ration page shows, or the simple or extended sheet path when the page shows
        // none. Exceptions from the e-mail service are shown as messages.
        if (Button == QLatin1String("btnEmail_Requirement"))
            THorseEmailer::SendRequirements(*horse);
        else if (Button == QLatin1String("btnEmail_Ration"))
            THorseEmailer::SendRation(*horse, CurrentRationFileShown());
        else if (Button == QLatin1String("btnEmail_BodyWeight"))
            THorseEmailer::SendBodyWeight(*horse);
        else if (Button == QLatin1String("btnEmail_RationGraphics"))
            THorseEmailer::SendRationGraphics(*horse);
        else if (Button == QLatin1String("btnEmail_FeedNutrientContribution"))
            THorseEmailer::SendFeedNutrientContribution(*horse);
        else if (Button == QLatin1String("btnEmail_RationUrlAndQRCode"))
            THorseEmailer::SendRationUrlAndQRCode(*horse);
        else if (Button == QLatin1String("btnEmail_Treatment")) {
            THorseTreatmentsPage* page = FWindow.TreatmentsPage();
            // A single treatment is sent only while the view shows one (wbTreatmentShown == 1) and
            // one is selected. Any other state sends the whole list.
            if (page && page->wbTreatmentShown == 1 && page->SelectedTreatment()) {
                // The open treatment is stored before it is reported, the same order the clipboard
                // and save paths keep.
                page->StoreOpenTreatment();
                THorseEmailer::SendSingleTreatment(*horse, *page->SelectedTreatment());
            } else {
                THorseEmailer::SendTreatmentList(*horse);
            }
        } else if (Button == QLatin1String("miEmailHorse")) {
            // The horse's mail without attachment, as the stable's mail item.
            if (MailWindow())
                MailWindow()->Horsemail(horse, QString());
        }
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
    }
}

// Writes the feeding plan HTML file with the user's error-text preference, then opens the horse
// mail with the file of kind 1 attached. A failed write opens no mail.
void THorseOutputs::btnEmailDietClick()
{
    THorse* horse = FWindow.HO();
    if (!horse || !MailWindow())
        return;
    // Without preferences the plan is written without error texts.
    const bool errors = GUserPreferences() && GUserPreferences()->NutrientErrorsInPrint();
    if (!LagForplanAsHTMLFil(*horse, errors))
        return;
    MailWindow()->Horsemail(horse, PathHorseInfoFileName(*horse, 1));
}

// ---- copy ------------------------------------------------------------------------------

void THorseOutputs::actCopyToClipboardExecute(const QString& Button)
{
    THorse* horse = FWindow.HO();
    if (!horse)
        return;
    if (Button == QLatin1String("btnClipCopyRationgraphics")) {
        const QImage picture = NutrientColumnsPicture();
        // The 1x1 probe only supplies a painter with the graph's 8 pt Arial font for measuring
        // text. The crop is the widest nutrient name plus 430 pixels, by the rows' height plus
        // 120, clipped to the picture; e.g. a 150-wide name and 400-high rows cut 580x520 from the
        // 900x700 picture.
        QImage probe(1, 1, QImage::Format_RGB32);
        QPainter painter(&probe);
        painter.setFont(QFont(QStringLiteral("Arial"), 8));
        const QRect cut = QRect(0, 0, MaxGraphNutrientNameWidth(painter) + 430, GraphNutrientRowsHeight(painter) + 120)
                              .intersected(picture.rect());
        // The probe painter is ended before the probe image goes out of scope.
        painter.end();
        QApplication::clipboard()->setImage(picture.copy(cut));
    } else if (Button == QLatin1String("btnClipCopyFeedNutrientContribution")) {
        QApplication::clipboard()->setImage(ContributionPicture());
    } else if (Button == QLatin1String("btnCopyToClipBoardBWGraph")) {
        // The body weight chart is grabbed only while it is visible.
        if (auto* chart = FWindow.findChild<QWidget*>(QStringLiteral("VektGraf")); chart && chart->isVisible())
            QApplication::clipboard()->setPixmap(chart->grab());
    }
}

bool THorseOutputs::ExtendedPlanShown() const
{
    const auto* sheet = FWindow.findChild<QPushButton*>(QStringLiteral("btnSimpleRationsheet"));
    // A missing sheet button counts as the extended plan. Any caption other than these two means
    // the simple sheet.
    return !sheet || sheet->text() == T("SimpleRationTxt") || sheet->text() == T("BackTxt");
}

void THorseOutputs::btnCopyToClipboard_RequirementClick(const QString& Button)
{
    THorse* horse = FWindow.HO();
    if (!horse)
        return;
    if (Button == QLatin1String("btnCopyToClipboard_Requirement")) {
        // Kept as it was: the page's HTML replaces the picture on the clipboard.
        HtmlFileToClipboard(RequirementsAsHTML(*horse));
    } else if (Button == QLatin1String("btnCopyToClipboard_Ration")) {
        const auto* sheet = FWindow.findChild<QPushButton*>(QStringLiteral("btnSimpleRationsheet"));
        // A hidden or missing sheet button copies an empty HTML string. A caption other than
        // SimpleRationTxt copies the simple sheet, and SimpleRationTxt copies the extended plan
        // with the page's error-text choice.
        if (!sheet || !sheet->isVisible())
            HtmlFileToClipboard(QString());
        else if (sheet->text() != T("SimpleRationTxt"))
            HtmlFileToClipboard(RationSimpleAsHTML(*horse));
        else
            HtmlFileToClipboard(ForplanExtendedAsHTML(*horse, NutrientErrorTextIncluded()));
    } else {
        // The allocation page's pictures, as far as they are shown.
        const auto* allocation = FWindow.findChild<QWidget*>(QStringLiteral("imgTotalDMAllocation"));
        // The allocation and nutrient pictures are copied only while the allocation picture is
        // visible.
        const bool allocationShown = allocation && allocation->isVisible();
        QWidget* picture = nullptr;
        if (Button == QLatin1String("btnCopyToClipboard_FeedDMAllocation") && allocationShown)
            picture = FWindow.findChild<QWidget*>(QStringLiteral("imgTotalDMAllocation"));
        else if (Button == QLatin1String("btnCopyToClipBoard_imgNutrients") && allocationShown)
            picture = FWindow.findChild<QWidget*>(QStringLiteral("imgNutrients"));
        else if (Button == QLatin1String("btnCopyToClipboard_FeedPiesChart")) {
            // Both pie frames are checked in order, so when both are visible the carbohydrate
            // frame is the one copied.
            for (const char* frame : {"FramePiePlotComponents", "FramePiePlotCarb"})
                if (auto* w = FWindow.findChild<QWidget*>(QString::fromLatin1(frame)); w && w->isVisible())
                    picture = w;
        }
        if (picture) {
            // Clearing drops the old clipboard contents in all formats before the pixmap is set.
            // When no picture qualifies, the clipboard is left as it was.
            QApplication::clipboard()->clear();
            QApplication::clipboard()->setPixmap(picture->grab());
        }
    }
}

void THorseOutputs::btnClipCopy_RequirementClick()
{
    THorse* horse = FWindow.HO();
    THorseTreatmentsPage* page = FWindow.TreatmentsPage();
    // Needs both the horse and the treatments page, then makes the same single-or-list choice as
    // the treatment e-mail.
    if (!horse || !page)
        return;
    // The report as it is produced: its names are escaped once already.
    if (page->wbTreatmentShown == 1 && page->SelectedTreatment()) {
        page->StoreOpenTreatment();
        HtmlFileToClipboard(page->SelectedTreatment()->ReportTreatmentObjectAsHTML());
    } else {
        // The list report is titled with the horse's name.
        HtmlFileToClipboard(horse->TreatmentList.TreatmentReport(horse->GetName()));
    }
}

// ---- save ------------------------------------------------------------------------------

void THorseOutputs::actSaveHorseExecute(const QString& Button)
{
    THorse* horse = FWindow.HO();
    if (!horse)
        return;
    // These two buttons save the horse, not a picture. The session's save command gets
    // ControlsToHorse, which copies the window's controls into the horse.
    if (Button == QLatin1String("miSaveHorse") || Button == QLatin1String("btnSaveBodyWeight")) {
        FWindow.Session().SaveCommand([this] { FWindow.ControlsToHorse(); });
        return;
    }
    QImage picture;
    QString prefix;
    if (Button == QLatin1String("btnSaveRationgraphics")) {
        picture = NutrientColumnsPicture();
        prefix = QStringLiteral("NutrientSupply_");
    } else if (Button == QLatin1String("btnSaveFeedNutrientContribution")) {
        picture = ContributionPicture();
        prefix = QStringLiteral("NutrientContribution_");
    } else {
        // Any other button saves nothing.
        return;
    }
    // The dialog opens in the horse's reports folder and proposes a name built from the prefix,
    // the horse and today's date. An empty result saves nothing.
    const QString fileName = AskSaveFileName(&FWindow, QStringLiteral("JPEG (*.jpg)"), QStringLiteral("jpg"),
                                             HorseReportsFolder(*horse),
                                             ProposedPictureFileName(prefix, *horse, ClockToday()));
    if (fileName.isEmpty())
        return;
    QString error;
    // The JPEG encoder writes into the device SaveFileAtomically provides. If the encoder or the
    // file step fails, a message shows the file name and the error text.
    if (!SaveFileAtomically(fileName, [&picture](QIODevice& Device) { return picture.save(&Device, "JPG"); }, &error))
        UserNotifier().ShowMessage(T("ErrorTxt") + KCRLF + fileName + KCRLF + error);
}

void THorseOutputs::actSaveToFileNameWithUserInputExecute(const QString& Button)
{
    THorse* horse = FWindow.HO();
    if (!horse)
        return;
    QString html;
    // kind is the report kind passed to SaveReportWithUserName: 3 requirements, 8 simple ration, 9
    // extended ration, 7 one treatment, 6 the treatment list. It stays 0 for an unknown button,
    // and then nothing is saved.
    int kind = 0;
    if (Button == QLatin1String("btnSave_Requirement")) {
        html = RequirementsAsHTML(*horse);
        kind = 3;
    } else if (Button == QLatin1String("btnSave_Ration")) {
        // The ration button saves whichever sheet is currently on screen.
        if (ExtendedPlanShown()) {
            html = ForplanExtendedAsHTML(*horse, NutrientErrorTextIncluded());
            kind = 9;
        } else {
            html = RationSimpleAsHTML(*horse);
            kind = 8;
        }
    } else if (Button == QLatin1String("btnSaveAsAdditionalRation")) {
        html = ForplanExtendedAsHTML(*horse, NutrientErrorTextIncluded());
        kind = 9;
    } else if (Button == QLatin1String("btnStore_Treatment")) {
        THorseTreatmentsPage* page = FWindow.TreatmentsPage();
        if (page && page->wbTreatmentShown == 1 && page->SelectedTreatment()) {
            page->StoreOpenTreatment();
            html = page->SelectedTreatment()->ReportTreatmentObjectAsHTML();
            kind = 7;
        } else {
            html = horse->TreatmentList.TreatmentReport(horse->GetName());
            kind = 6;
        }
    }
    if (kind == 0)
        return;
    // The callback asks for a name in the string edit dialog, whose title, explanation and emptied
    // default name are set on each call. Cancel returns false; otherwise the typed name goes back
    // through Text.
    SaveReportWithUserName(*horse, html, kind, [this](const QString& Caption, const QString& Explanation, QString& Text) {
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

// ---- meal chart ------------------------------------------------------------------------

void THorseOutputs::btnShowMealChartClick(const QString& Button, QLabel* Image)
{
    THorse* horse = FWindow.HO();
    if (!horse)
        return;
    // Draws the chart at the label's size, or at 900x600 while the label has no size yet, sets it
    // on the label, and shows the label and its parent. Without a label it draws nothing and
    // returns a null image.
    const auto draw = [horse, Image] {
        if (!Image)
            return QImage();
        const QSize size = Image->size().isEmpty() ? QSize(900, 600) : Image->size();
        const QImage chart = DrawMealchart(*horse, size);
        Image->setPixmap(QPixmap::fromImage(chart));
        if (Image->parentWidget())
            Image->parentWidget()->show();
        Image->show();
        return chart;
    };
    if (Button == QLatin1String("btnShowMealChart")) {
        draw();
        // Showing the chart also writes the meal chart HTML file.
        MealChartAsHtmlFile(*horse);
    } else if (Button == QLatin1String("btnPrintMealchart")) {
        // Printing goes straight to the shared printer, with no printer dialog in this path.
        PrintMealchart(*horse, &ProgramPrinter());
    } else if (Button == QLatin1String("btnCopyMealChartToClipBoard")) {
        // The copy draws the chart first and then hides the parent frame that draw showed, so the
        // sheet ends hidden after a copy.
        const QImage chart = draw();
        QApplication::clipboard()->setImage(chart);
        if (Image && Image->parentWidget())
            Image->parentWidget()->hide();
    } else if (Button == QLatin1String("btnCopyStarchPerMealToClipBoard")) {
        // Starch and sugar per meal over all feed types.
        HtmlFileToClipboard(NutrientIntakePerMealAsHtml(*horse, StarchAndSugar(), AllFeedTypesClass, true, true));
    }
}

// ---- ration page and overview -----------------------------------------------------------

QString THorseOutputs::CurrentRationFileShown() const
{
    THorse* horse = FWindow.HO();
    const THorseFeedingPages* feeding = FWindow.FeedingPages();
    const THorseRationPage* page = feeding ? feeding->RationPage() : nullptr;
    // The ration page's own file is used first. Without one, the path of kind 9 or 8 is chosen by
    // ExtendedPlanShown, and the result is empty without a horse.
    if (page && !page->CurrentRationFileShown().isEmpty())
        return page->CurrentRationFileShown();
    return horse ? PathHorseInfoFileName(*horse, ExtendedPlanShown() ? 9 : 8) : QString();
}

bool THorseOutputs::NutrientErrorTextIncluded() const
{
    const THorseFeedingPages* feeding = FWindow.FeedingPages();
    const THorseRationPage* page = feeding ? feeding->RationPage() : nullptr;
    // False when the feeding pages or the ration page do not exist.
    return page && page->NutrientErrorTextIncluded();
}

void THorseOutputs::WriteAndShowExtendedPlan(bool Errors)
{
    THorse* horse = FWindow.HO();
    const THorseFeedingPages* feeding = FWindow.FeedingPages();
    THorseRationPage* page = feeding ? feeding->RationPage() : nullptr;
    if (!horse || !page)
        return;
    // When the file is written, the page loads it from the kind 9 path. Otherwise the plan HTML is
    // built again and set directly in the browser.
    if (LagForplanExtendedAsHTMLFil(*horse, Errors))
        page->ShowRationFile(PathHorseInfoFileName(*horse, 9));
    else if (page->wbForplan)
        page->wbForplan->SetHtml(ForplanExtendedAsHTML(*horse, Errors)); // not written: shown from memory
}

void THorseOutputs::btnShowActualRationClick()
{
    THorse* horse = FWindow.HO();
    // Nothing is shown without a horse, a feed list, at least one feed, or a show function.
    if (!horse || !horse->FeedList || horse->FeedList->Count() == 0 || !ShowHtmlWindowFunc)
        return;
    // Error texts are always included here, whatever the ration page's choice. The caption is the
    // ration title plus today's date in the short date format.
    ShowHtmlWindowFunc(ForplanExtendedAsHTML(*horse, true),
                       T("RationTxt") + u' ' + ClockToday().toString(GFormatSettings().ShortDateFormat));
}

void THorseOutputs::cbNutrientErrorsInPrintClick(bool Checked)
{
    const THorseFeedingPages* feeding = FWindow.FeedingPages();
    THorseRationPage* page = feeding ? feeding->RationPage() : nullptr;
    // An unchanged state does nothing, so the plan is not rewritten for nothing.
    if (!page || Checked == page->NutrientErrorTextIncluded())
        return;
    // Checked is passed on directly, because the page still holds the old state until the next
    // line.
    WriteAndShowExtendedPlan(Checked);
    page->SetNutrientErrorTextIncluded(Checked);
}

void THorseOutputs::btnToggleText_PercentageClick()
{
    // The preference takes the inverse of the local flag, then the flag itself flips; e.g. a local
    // false sets both the preference and the flag to true.
    if (TUserPreferences* preferences = GUserPreferences())
        preferences->SetShowPercentageDeviationInRation(!LocalPercentageDeviationInRation);
    LocalPercentageDeviationInRation = !LocalPercentageDeviationInRation;
    // The plan is rewritten without error texts, whatever the ration page's choice.
    WriteAndShowExtendedPlan(false);
}
