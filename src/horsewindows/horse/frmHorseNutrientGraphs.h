#pragma once
// The horse window's nutrient graphics page (tsNutrientGraphics) with its sub-pages: the
// diet help (nutrient list with coverage, constituents, contribution table and nutrition
// guide), the coverage chart (tsForplanSoyler) and the contribution chart
// (tsNutrientContribution); and the allocation page's dry-matter gauge. The figures they
// show are computed headless (register/draw/uRationFigures, register/horsepages/uHorseDietHelp).

#include "register/draw/uRationFigures.h"

#include <QObject>
#include <QString>
#include <QStringList>

class IHtmlView;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;
class THorse;
class TReadyImage;
class TfrmHorse;

// Draws the gauge of Horse into Label at its size (400 x 110 when it has none) and shows
// it; hides it when the ration has no feeds or the horse no body weight.
void DrawDryMatterGauge(THorse& Horse, QLabel* Label);

class THorseNutrientGraphPages : public QObject {
    Q_OBJECT
public:
    THorseNutrientGraphPages(TfrmHorse& Window, QWidget* Page);

    void oversett();
    // The graphics page shown with the sub-page pcNutrientGraph shows.
    void pcNutrientGraphChange();
    void FillDietHelpLists();
    void FillNutrientList();
    void DrawNutrientCharts();
    void vlbNutrientsDblClick();
    void lbConstituentsDblClick();
    void ShowNutrientGuide(const QString& NutrientName, const QString& FileName);
    // The pages are done (a ready image): the information and guide panels, the three
    // sub-pages' tabs and the graphics page's own tab hidden.
    void HideNutrientPages();

    const TRationFigures& Figures() const { return FFigures; }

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
    // Output buttons; their handlers are the window's print, copy and save commands.
    QPushButton* btnPrintRationgraphics = nullptr;
    QPushButton* btnSaveRationgraphics = nullptr;
    QPushButton* btnClipCopyRationgraphics = nullptr;
    QPushButton* btnPrintFeedNutrientContribution = nullptr;
    QPushButton* btnSaveFeedNutrientContribution = nullptr;
    QPushButton* btnClipCopyFeedNutrientContribution = nullptr;
    // Ready images of the three sub-pages.
    TReadyImage* imgDietHelpReady = nullptr;
    TReadyImage* imgForplanSoylerReady = nullptr;
    TReadyImage* imgNutrientContributionReady = nullptr;

private:
    THorse* HO() const;
    void SetSubTabVisible(QWidget* Page, bool Visible);
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    TfrmHorse& FWindow;
    QWidget* FPage;
    TRationFigures FFigures;
    QStringList FConstituents; // global names of lbConstituents' items
    bool FChanging = false;
};
