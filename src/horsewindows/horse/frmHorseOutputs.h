#pragma once
// The horse window's print, copy, save and e-mail handlers: each decides by the object
// name of the pressed button what it outputs, so the report pages only forward their
// buttons' names.

#include <QObject>
#include <QString>

#include <functional>

class QImage;
class QLabel;
class QPrinter;
class TfrmHorse;

class THorseOutputs : public QObject {
    Q_OBJECT
public:
    explicit THorseOutputs(TfrmHorse& Window);

    // Print (btnPrintBodyWeights, btnPrint_Requirement, btnPrint_Ration, btnPrint_Treatment,
    // btnPrintRationgraphics, btnPrintFeedNutrientContribution); false when nothing printed.
    bool actPrintReportExecute(const QString& Button);
    // The two-page picture printout on Printer (no dialog): the nutrient columns, then the
    // nutrient contribution.
    void PrintPicturePages(QPrinter& Printer);
    // E-mail by the pressed button through the horse e-mail service.
    void actEmailHorseExecute(const QString& Button);
    // The feeding plan written and the mail window opened for the horse with it attached.
    void btnEmailDietClick();
    // Copies a picture by the pressed button.
    void actCopyToClipboardExecute(const QString& Button);
    // The requirements, ration or a picture of the allocation page to the clipboard.
    void btnCopyToClipboard_RequirementClick(const QString& Button);
    // The treatment report shown (the list, or the one treatment) as it is produced.
    void btnClipCopy_RequirementClick();
    // miSaveHorse / btnSaveBodyWeight: the snapshot saved; the picture saves as JPEG.
    void actSaveHorseExecute(const QString& Button);
    // The report of the pressed button saved under a name the user completes.
    void actSaveToFileNameWithUserInputExecute(const QString& Button);
    // btnShowMealChart, btnPrintMealchart, btnCopyMealChartToClipBoard,
    // btnCopyStarchPerMealToClipBoard; Image is the meal sheet's picture (imgMealSheet).
    void btnShowMealChartClick(const QString& Button, QLabel* Image);
    // The overview's button: the extended feeding plan with error texts in an HTML window
    // captioned "RationTxt" and today; nothing for a ration without feeds.
    void btnShowActualRationClick();
    // The ration page's box: when its state differs from the page's, the extended plan is
    // written with that choice and shown; the page takes the state.
    void cbNutrientErrorsInPrintClick(bool Checked);
    // The ration page's "% or text": the preference and the window's flag inverted, the
    // extended plan written without error texts and shown.
    void btnToggleText_PercentageClick();
    // Deviations in percent rather than text on the ration page (from the preferences).
    bool LocalPercentageDeviationInRation = false;
    // Shows Html in an information window under Caption (tests record it instead).
    std::function<void(const QString& Html, const QString& Caption)> ShowHtmlWindowFunc;

    // The report pages' print, copy, save and e-mail buttons and the meal sheet's chart
    // buttons connected to the handlers above (once every page is built).
    void ConnectPageButtons();

    // The pictures as the report pages show them.
    QImage NutrientColumnsPicture() const;
    QImage ContributionPicture() const;

private:
    bool PrintView(const QString& ViewName);
    // The extended plan while the ration page shows it (its sheet button says so).
    bool ExtendedPlanShown() const;
    // The ration sheet file the ration page shows (the sheet its button names when none).
    QString CurrentRationFileShown() const;
    // Whether the ration sheets include the nutrient error texts (the ration page's choice).
    bool NutrientErrorTextIncluded() const;
    // The extended plan written with Errors and shown in the ration page's browser.
    void WriteAndShowExtendedPlan(bool Errors);

    TfrmHorse& FWindow;
};
