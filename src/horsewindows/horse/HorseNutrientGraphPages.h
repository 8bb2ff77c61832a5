#pragma once
// The horse window's nutrient graphics page (tsNutrientGraphics) with its sub-pages: the
// diet help (nutrient list with coverage, constituents, contribution table and nutrition
// guide), the coverage chart (tsForplanSoyler) and the contribution chart
// (tsNutrientContribution), with their outputs. The figures they show are computed
// headless (register/draw/uRationFigures, register/horsepages/uHorseDietHelp); the page
// follows the ration and draws its shown sub-page again after each change.

#include "horsewindows/horse/HorseWindowPage.h"
#include "register/draw/uRationFigures.h"

#include <QList>
#include <QStringList>

class IHtmlView;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class TReadyImage;

class THorseNutrientGraphPages : public THorseWindowPage {
    Q_OBJECT
public:
    THorseNutrientGraphPages(IHorseWindow& HorseWindow, QWidget* Page);

    void Retranslate() override;
    void SetEmailEnabled(bool Enabled) override;
    // The page shown with the diet help (DietHelp) or the coverage chart.
    void ShowSubPage(bool DietHelp);
    // The figures the shown sub-page was drawn from.
    const TRationFigures& Figures() const { return FFigures; }

    // ---- handlers
    void vlbNutrientsDblClick();
    void lbConstituentsDblClick();
    bool btnPrintRationgraphicsClick();
    void btnSaveRationgraphicsClick();
    void btnClipCopyRationgraphicsClick();
    void btnSaveFeedNutrientContributionClick();
    void btnClipCopyFeedNutrientContributionClick();
    // The two pictures by mail.
    void btnEmail_RationGraphicsClick();
    void btnEmail_FeedNutrientContributionClick();

protected:
    // The sub-page shown drawn anew; the nutrient information closed.
    void Refresh() override;
    // The ration changed while shown: the sub-page drawn again, its information kept.
    void HorseChanged(THorseChanges What) override;

private:
    struct TChartPage {
        QLabel* Image;
        QPushButton* Print;
        QPushButton* Save;
        QPushButton* Copy;
        QPushButton* Email;
    };
    void BuildDietHelp();
    TChartPage BuildChartPage(QWidget* Tab, const char* Image, const char* Print, const char* Save, const char* Copy,
                              const char* Email, const char* Ready);
    void ConnectHandlers();
    void ShowCurrentSubPage();
    void FillDietHelpLists();
    void FillNutrientList();
    void DrawNutrientCharts();
    void ShowNutrientGuide(const QString& NutrientName, const QString& FileName);
    void SetSubTabVisible(QWidget* Page, bool Visible);
    // The ready image clicked: the information panels and the sub-pages' tabs hidden.
    void Done();
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    TRationFigures FFigures;
    QStringList FConstituents; // global names of lbConstituents' items
    bool FChanging = false;
    QList<QPushButton*> FOutputs; // print, save, copy of the coverage chart, then of the contribution
    QList<QPushButton*> FEmails;  // the coverage chart's, the contribution's
    QList<TReadyImage*> FReadyImages;

    QTabWidget* pcNutrientGraph = nullptr;
    QWidget* tsDiethelp = nullptr;
    QWidget* tsForplanSoyler = nullptr;
    QWidget* tsNutrientContribution = nullptr;
    QListWidget* vlbNutrients = nullptr;
    QListWidget* lbConstituents = nullptr;
    QLabel* lblNutrientSufficiency = nullptr;
    QFrame* paNutrientInfo = nullptr;
    IHtmlView* wbNutrientInfo = nullptr;
    QFrame* paWBGuides = nullptr;
    IHtmlView* wbCorvelNutrientInfo = nullptr;
    QLabel* imgReportGraphNutrientColumns = nullptr;
    QLabel* imgReportGraphNutrientContributions = nullptr;
};
