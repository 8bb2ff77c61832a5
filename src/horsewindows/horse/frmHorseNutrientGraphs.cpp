/*
 * Builds the horse window's nutrient graphics page: a tab widget holding a diet help sub-page and
 * two chart sub-pages. The diet help lists and both charts are filled from ComputeRationFigures,
 * whose result is kept in FFigures. Row i of vlbNutrients indexes FFigures.Nutrients[i], and row i
 * of lbConstituents indexes FConstituents[i]. A double click, or Enter through the event filter,
 * opens that row's contribution table and nutrition guide. FChanging suppresses the reaction to
 * currentChanged while this code itself changes which sub-tabs are visible or current.
 * DrawDryMatterGauge, for the allocation page, is a separate free function.
 */
#include "frmHorseNutrientGraphs.h"

#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/frmHorse.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "register/draw/uContributionGraph.h"
#include "register/draw/uDrawCanvas.h"
#include "register/draw/uNutrientCharts.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseDietHelp.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {


// Names the widget and returns the same pointer, so a widget can be created and named in one
// expression.
template <typename W>
W* GraphNamed(W* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// Words for a coverage flag, used in accessible descriptions; any other flag value gives an empty
// string.
QString FlagWords(TFlag Flag)
{
    switch (Flag) {
    case fcRed:
        return T("TooLittleTxt");
    case fcGreen:
        return T("WithinTxt");
    case fcYellow:
        return T("TooMuchTxt");
    }
    return QString();
}

} // namespace

// Does nothing with a null label; the label is cleared and hidden when the figures say the dry
// matter is not shown.
void DrawDryMatterGauge(THorse& Horse, QLabel* Label)
{
    if (!Label)
        return;
    const TRationFigures figures = ComputeRationFigures(Horse);
    if (!figures.DryMatter.Shown) {
        Label->clear();
        Label->hide();
        return;
    }
    // Only a label without a minimum width gets the fixed 400 × 110 size. setFixedSize sets the
    // minimum too, so later calls keep that size.
    if (Label->minimumWidth() == 0)
        Label->setFixedSize(400, 110);
    // The gauge is laid out for the label's current size.
    const TDryMatterGaugeLayout layout = LayoutDryMatterGauge(figures.DryMatter, Label->width(), Label->height());
    Label->setPixmap(QPixmap::fromImage(PaintChartLayout(layout)));
    // Screen readers get the intake, status and advice, one per line.
    Label->setAccessibleDescription(figures.DryMatter.Intake + u'\n' + figures.DryMatter.Status + u'\n' +
                                    figures.DryMatter.Advice);
    Label->show();
}

// The page widget is the QObject parent, so this object is deleted with the page.
THorseNutrientGraphPages::THorseNutrientGraphPages(TfrmHorse& Window, QWidget* Page)
    : QObject(Page), FWindow(Window), FPage(Page)
{
    auto* layout = new QVBoxLayout(Page);
    pcNutrientGraph = GraphNamed(new QTabWidget(Page), "pcNutrientGraph");
    layout->addWidget(pcNutrientGraph);
    // The sub-page is created without a parent; addTab reparents it. Its tab text stays empty
    // until oversett.
    auto sub = [this](const char* Name) {
        auto* w = GraphNamed(new QWidget, Name);
        pcNutrientGraph->addTab(w, QString());
        return w;
    };
    tsDiethelp = sub("tsDiethelp");
    tsForplanSoyler = sub("tsForplanSoyler");
    tsNutrientContribution = sub("tsNutrientContribution");

    // Diet help.
    auto* help = new QHBoxLayout(tsDiethelp);
    auto* lists = new QVBoxLayout;
    vlbNutrients = GraphNamed(new QListWidget(tsDiethelp), "vlbNutrients");
    lbConstituents = GraphNamed(new QListWidget(tsDiethelp), "lbConstituents");
    // The nutrient list gets three parts of the height, the constituents one.
    lists->addWidget(vlbNutrients, 3);
    lists->addWidget(lbConstituents, 1);
    help->addLayout(lists);
    auto* panels = new QVBoxLayout;
    lblNutrientSufficiency = GraphNamed(new QLabel(tsDiethelp), "lblNutrientSufficiency");
    lblNutrientSufficiency->setTextFormat(Qt::PlainText);
    panels->addWidget(lblNutrientSufficiency);
    paNutrientInfo = GraphNamed(new QFrame(tsDiethelp), "paNutrientInfo");
    auto* infoLayout = new QVBoxLayout(paNutrientInfo);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    wbNutrientInfo = CreateHtmlView(paNutrientInfo);
    wbNutrientInfo->setObjectName(QStringLiteral("wbNutrientInfo"));
    infoLayout->addWidget(wbNutrientInfo);
    // The information panel gets one part of the height and the guide panel two.
    panels->addWidget(paNutrientInfo, 1);
    paWBGuides = GraphNamed(new QFrame(tsDiethelp), "paWBGuides");
    auto* guideLayout = new QVBoxLayout(paWBGuides);
    guideLayout->setContentsMargins(0, 0, 0, 0);
    wbCorvelNutrientInfo = CreateHtmlView(paWBGuides);
    wbCorvelNutrientInfo->setObjectName(QStringLiteral("wbCorvelNutrientInfo"));
    guideLayout->addWidget(wbCorvelNutrientInfo);
    panels->addWidget(paWBGuides, 2);
    imgDietHelpReady = new TReadyImage(QStringLiteral("imgDietHelpReady"), tsDiethelp);
    panels->addWidget(imgDietHelpReady, 0, Qt::AlignRight);
    help->addLayout(panels, 1);

    // The two charts, each in a scroll area with its output buttons.
    auto chartPage = [this](QWidget* Tab, const char* Image, const char* Print, const char* Save, const char* Copy,
                            const char* Ready, QLabel*& ImageLabel, QPushButton*& PrintButton,
                            QPushButton*& SaveButton, QPushButton*& CopyButton, TReadyImage*& ReadyImage) {
        // The widget pointers are returned through reference parameters, so one lambda fills both
        // chart pages' members.
        auto* l = new QVBoxLayout(Tab);
        auto* buttons = new QHBoxLayout;
        PrintButton = GraphNamed(new QPushButton(Tab), Print);
        SaveButton = GraphNamed(new QPushButton(Tab), Save);
        CopyButton = GraphNamed(new QPushButton(Tab), Copy);
        for (QPushButton* b : {PrintButton, SaveButton, CopyButton})
            buttons->addWidget(b);
        buttons->addStretch(1);
        ReadyImage = new TReadyImage(QString::fromLatin1(Ready), Tab);
        buttons->addWidget(ReadyImage);
        l->addLayout(buttons);
        auto* scroll = new QScrollArea(Tab);
        ImageLabel = GraphNamed(new QLabel, Image);
        ImageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        scroll->setWidget(ImageLabel);
        // With a resizable widget, the label fills the scroll area while its pixmap keeps the top
        // left corner.
        scroll->setWidgetResizable(true);
        l->addWidget(scroll, 1);
    };
    chartPage(tsForplanSoyler, "imgReportGraphNutrientColumns", "btnPrintRationgraphics", "btnSaveRationgraphics",
              "btnClipCopyRationgraphics", "imgForplanSoylerReady", imgReportGraphNutrientColumns,
              btnPrintRationgraphics, btnSaveRationgraphics, btnClipCopyRationgraphics, imgForplanSoylerReady);
    chartPage(tsNutrientContribution, "imgReportGraphNutrientContributions", "btnPrintFeedNutrientContribution",
              "btnSaveFeedNutrientContribution", "btnClipCopyFeedNutrientContribution", "imgNutrientContributionReady",
              imgReportGraphNutrientContributions, btnPrintFeedNutrientContribution, btnSaveFeedNutrientContribution,
              btnClipCopyFeedNutrientContribution, imgNutrientContributionReady);
    // Each ready image passes its object name, captured when the connection is made, to the
    // window's actPageReadyExecute.
    for (TReadyImage* ready : {imgDietHelpReady, imgForplanSoylerReady, imgNutrientContributionReady})
        connect(ready, &TReadyImage::clicked, this,
                [this, name = ready->objectName()] { FWindow.actPageReadyExecute(name); });

    // Skipped while FChanging is set, because pcNutrientGraphChange itself shows, hides and
    // selects tabs, and that emits currentChanged again.
    connect(pcNutrientGraph, &QTabWidget::currentChanged, this, [this] {
        if (!FChanging)
            pcNutrientGraphChange();
    });
    connect(vlbNutrients, &QListWidget::itemDoubleClicked, this, [this] { vlbNutrientsDblClick(); });
    connect(lbConstituents, &QListWidget::itemDoubleClicked, this, [this] { lbConstituentsDblClick(); });
    // The event filter makes Enter on either list act like a double click.
    vlbNutrients->installEventFilter(this);
    lbConstituents->installEventFilter(this);
}

THorse* THorseNutrientGraphPages::HO() const { return FWindow.HO(); }

void THorseNutrientGraphPages::oversett()
{
    // Tabs are found by indexOf, so their order in the tab widget does not matter.
    pcNutrientGraph->setTabText(pcNutrientGraph->indexOf(tsDiethelp), T("DietHelpTxt"));
    pcNutrientGraph->setTabText(pcNutrientGraph->indexOf(tsForplanSoyler), T("NutrientCoverageTxt"));
    pcNutrientGraph->setTabText(pcNutrientGraph->indexOf(tsNutrientContribution), T("NutrientContributionTxt"));
    vlbNutrients->setAccessibleName(T("NutrientsTxt"));
    lbConstituents->setAccessibleName(T("ConstituentsTxt"));
    imgReportGraphNutrientColumns->setAccessibleName(T("NutrientCoverageTxt"));
    imgReportGraphNutrientContributions->setAccessibleName(T("NutrientContributionTxt"));
    for (QPushButton* b : {btnPrintRationgraphics, btnPrintFeedNutrientContribution})
        b->setText(T("PrintTxt"));
    for (QPushButton* b : {btnSaveRationgraphics, btnSaveFeedNutrientContribution})
        b->setText(T("SaveTxt"));
    for (QPushButton* b : {btnClipCopyRationgraphics, btnClipCopyFeedNutrientContribution})
        b->setText(T("CopyTxt"));
    // The lists are refilled so that their lines use the new language.
    FillDietHelpLists();
}

void THorseNutrientGraphPages::SetSubTabVisible(QWidget* Page, bool Visible)
{
    pcNutrientGraph->setTabVisible(pcNutrientGraph->indexOf(Page), Visible);
}

void THorseNutrientGraphPages::pcNutrientGraphChange()
{
    // The FChanging check here also stops re-entry when the method is called directly.
    if (!HO() || FChanging)
        return;
    FChanging = true;
    // The graphics page's own tab is made visible and current in pcFeeding before the sub-pages
    // are arranged.
    if (QWidget* graphics = FPage) {
        FWindow.pcFeeding->setTabVisible(FWindow.pcFeeding->indexOf(graphics), true);
        if (FWindow.pcFeeding->currentWidget() != graphics)
            FWindow.pcFeeding->setCurrentWidget(graphics);
    }
    QWidget* shown = pcNutrientGraph->currentWidget();
    // Diet help is shown alone; any other sub-tab shows the two charts together and hides diet
    // help.
    if (shown == tsDiethelp) {
        FillNutrientList();
        SetSubTabVisible(tsDiethelp, true);
        SetSubTabVisible(tsForplanSoyler, false);
        SetSubTabVisible(tsNutrientContribution, false);
        // Opens the row that FillNutrientList selected; when no row is current,
        // vlbNutrientsDblClick returns without doing anything.
        vlbNutrientsDblClick();
    } else {
        DrawNutrientCharts();
        SetSubTabVisible(tsDiethelp, false);
        SetSubTabVisible(tsForplanSoyler, true);
        SetSubTabVisible(tsNutrientContribution, true);
        // Changing tab visibility can move the current tab, so the chosen chart is made current
        // again.
        pcNutrientGraph->setCurrentWidget(shown);
    }
    FChanging = false;
}

void THorseNutrientGraphPages::HideNutrientPages()
{
    paNutrientInfo->hide();
    paWBGuides->hide();
    // The guard stops the currentChanged signals caused by hiding from re-showing the pages.
    FChanging = true;
    for (QWidget* page : {tsDiethelp, tsForplanSoyler, tsNutrientContribution})
        SetSubTabVisible(page, false);
    FChanging = false;
    // Hiding the graphics page's own tab is left outside the guard.
    FWindow.pcFeeding->setTabVisible(FWindow.pcFeeding->indexOf(FPage), false);
}

void THorseNutrientGraphPages::FillDietHelpLists()
{
    THorse* h = HO();
    if (!h)
        return;
    // The figures are computed again, and the code needs DietHelpNutrientLines to give one line
    // per entry of Nutrients, in the same order, because i indexes both.
    FFigures = ComputeRationFigures(*h);
    const QStringList lines = DietHelpNutrientLines(FFigures);
    vlbNutrients->clear();
    for (int i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(lines[i], vlbNutrients);
        const TNutrientFigure& f = FFigures.Nutrients[i];
        // Red text when DietHelpLineIsRed, otherwise black; the flag's words become the item's
        // accessible description.
        item->setForeground(DietHelpLineIsRed(f) ? QColor(255, 0, 0) : QColor(0, 0, 0));
        item->setBackground(Qt::white);
        item->setData(Qt::AccessibleDescriptionRole, FlagWords(f.Flag));
    }
    FConstituents = DietHelpConstituents();
    lbConstituents->clear();
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    // Items show the organizer's name for the constituent, or the stored name when there is no
    // organizer. FConstituents keeps the stored names, so rows map back to them.
    for (const QString& name : FConstituents)
        lbConstituents->addItem(organizer ? organizer->GetName(name) : name);
    // An empty constituent list is hidden, and no row is left current.
    lbConstituents->setVisible(!FConstituents.isEmpty());
    lbConstituents->clearSelection();
    lbConstituents->setCurrentRow(-1);
}

void THorseNutrientGraphPages::FillNutrientList()
{
    FillDietHelpLists();
    // Selects the first red line; when FirstRedDietHelpLine returns -1, the selection is left as
    // it is.
    const int first = FirstRedDietHelpLine(FFigures);
    if (first >= 0)
        vlbNutrients->setCurrentRow(first);
}

void THorseNutrientGraphPages::DrawNutrientCharts()
{
    THorse* h = HO();
    if (!h)
        return;
    FFigures = ComputeRationFigures(*h);
    // The chart's title is the sub-tab's current, translated, text.
    const TCoverageChartLayout coverage = LayoutCoverageChart(
        FFigures, pcNutrientGraph->tabText(pcNutrientGraph->indexOf(tsForplanSoyler)), h->GetName());
    imgReportGraphNutrientColumns->setPixmap(QPixmap::fromImage(PaintChartLayout(coverage)));
    QStringList described;
    // One accessible line per nutrient: its name, then the percentage when it has a requirement,
    // then the flag's words, as in "name: <percent>%, <words>"; a nutrient without a requirement
    // gets only "name: <words>".
    for (const TNutrientFigure& f : FFigures.Nutrients)
        described << f.DisplayName + QStringLiteral(": ") +
                         (f.HasRequirement() ? f.PercentText() + QStringLiteral("%, ") : QString()) +
                         FlagWords(f.ChartFlag);
    imgReportGraphNutrientColumns->setAccessibleDescription(described.join(u'\n'));

    // The canvas is sized by the predicted graph size. If BeginCanvasPainter fails, the label
    // still receives the blank canvas.
    const QSize size = PredictNutrientContributionGraphSize(*h);
    QImage image = NewDrawCanvas(size.width(), size.height());
    QPainter painter;
    if (BeginCanvasPainter(painter, &image)) {
        DrawContributionGraph(*h, painter, image.width(), image.height(),
                              pcNutrientGraph->tabText(pcNutrientGraph->indexOf(tsNutrientContribution)));
        painter.end();
    }
    imgReportGraphNutrientContributions->setPixmap(QPixmap::fromImage(image));
}

void THorseNutrientGraphPages::vlbNutrientsDblClick()
{
    THorse* h = HO();
    const int index = vlbNutrients->currentRow();
    // Rows outside the current figures, or no current row, are ignored.
    if (!h || index < 0 || index >= FFigures.Nutrients.size())
        return;
    // The constituent selection is cleared, so only the nutrient row looks selected.
    lbConstituents->clearSelection();
    const TNutrientFigure& figure = FFigures.Nutrients[index];
    const QString path = WriteNutrientInfoFile(NutrientContributionTableHtml(*h, FFigures, figure));
    const TNutrientVerdict verdict = NutrientVerdict(figure);
    lblNutrientSufficiency->setVisible(verdict.SufficiencyShown);
    lblNutrientSufficiency->setText(verdict.Sufficiency);
    // The sufficiency text is red unless the flag is green.
    lblNutrientSufficiency->setStyleSheet(figure.Flag == fcGreen ? QString() : QStringLiteral("color: red;"));
    paNutrientInfo->show();
    paWBGuides->show();
    // The written file is loaded when there is a path; an empty path falls back to building the
    // table again and setting it as HTML.
    if (!path.isEmpty())
        wbNutrientInfo->LoadFile(path);
    else
        wbNutrientInfo->SetHtml(NutrientContributionTableHtml(*h, FFigures, figure));
    // The guide is shown only when the verdict names a guide file; otherwise the guide panel is
    // hidden.
    if (!verdict.GuideFile.isEmpty())
        ShowNutrientGuide(figure.Nutrient, verdict.GuideFile);
    else
        paWBGuides->hide();
}

void THorseNutrientGraphPages::lbConstituentsDblClick()
{
    const int index = lbConstituents->currentRow();
    if (index < 0 || index >= FConstituents.size())
        return;
    // The global name picks the guide file; the stored name is used when there is no organizer or
    // the global name is empty.
    const QString global = GNutrientOrganizer() ? GNutrientOrganizer()->GetGlobalNutrientName(FConstituents[index])
                                                : FConstituents[index];
    ShowNutrientGuide(FConstituents[index], ConstituentGuideFile(global.isEmpty() ? FConstituents[index] : global));
}

void THorseNutrientGraphPages::ShowNutrientGuide(const QString& NutrientName, const QString& FileName)
{
    const TGuideChoice choice = ChooseNutrientGuide(NutrientName, FileName);
    // With no guide URL chosen, the guide panel is hidden.
    if (choice.Url.isEmpty()) {
        paWBGuides->hide();
        return;
    }
    wbCorvelNutrientInfo->LoadUrl(choice.Url);
    wbCorvelNutrientInfo->setToolTip(choice.Hint);
    paWBGuides->show();
}

// Return or Enter on either list runs that list's double-click handler and consumes the key; every
// other event goes on to the base class.
bool THorseNutrientGraphPages::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (Watched == vlbNutrients) {
                vlbNutrientsDblClick();
                return true;
            }
            if (Watched == lbConstituents) {
                lbConstituentsDblClick();
                return true;
            }
        }
    }
    return QObject::eventFilter(Watched, Event);
}
