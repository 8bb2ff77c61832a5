/*
 * Builds a tab widget with three sub-pages for one horse and drives it. The diet help tab holds a
 * nutrient list, a constituent list and two framed HTML views. The two chart tabs each show a
 * picture in a scroll area, under print, save, copy and e-mail buttons. ShowCurrentSubPage shows
 * either the diet help tab alone or both chart tabs together, and FChanging stops the tab widget's
 * currentChanged signal from redrawing while tabs are toggled. Each draw recomputes FFigures from
 * the horse, and the list handlers read row i of vlbNutrients as FFigures.Nutrients[i], so the
 * list is refilled whenever FFigures is. Clicking the ready image on any tab calls Done, which
 * hides the sub-pages and reports to the window.
 */
#include "HorseNutrientGraphPages.h"

#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/HorseOutputs.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "output/horsemail/uHorsemailService.h"
#include "register/draw/uContributionGraph.h"
#include "register/draw/uDrawCanvas.h"
#include "register/draw/uNutrientCharts.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseDietHelp.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Gives the translated words for a chart flag, used in the nutrient list's accessible descriptions
// and in the coverage chart's description: red gives the TooLittleTxt text, green WithinTxt and
// yellow TooMuchTxt. Any other flag value falls through to an empty string, so the description
// simply ends without flag words.
QString GraphFlagWords(TFlag Flag)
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

// A browser in a frame of its own, both named.
IHtmlView* NewFramedView(QWidget* Parent, const char* FrameName, const char* ViewName, QFrame*& Frame)
{
    // The frame, not the view, is handed back through Frame so that callers can hide and show the
    // whole panel; the zero margins let the view fill the frame.
    Frame = NewNamed<QFrame>(Parent, FrameName);
    auto* layout = new QVBoxLayout(Frame);
    layout->setContentsMargins(0, 0, 0, 0);
    IHtmlView* view = CreateHtmlView(Frame);
    view->setObjectName(QString::fromLatin1(ViewName));
    layout->addWidget(view);
    return view;
}

} // namespace

THorseNutrientGraphPages::THorseNutrientGraphPages(IHorseWindow& HorseWindow, QWidget* Page)
    : THorseWindowPage(HorseWindow, hpNutrientGraphics, Page,
                       THorseChange::Ration | THorseChange::Weight | THorseChange::Properties)
{
    auto* layout = new QVBoxLayout(Page);
    pcNutrientGraph = NewNamed<QTabWidget>(Page, "pcNutrientGraph");
    layout->addWidget(pcNutrientGraph);
    tsDiethelp = NewTab(pcNutrientGraph, "tsDiethelp");
    tsForplanSoyler = NewTab(pcNutrientGraph, "tsForplanSoyler");
    tsNutrientContribution = NewTab(pcNutrientGraph, "tsNutrientContribution");
    BuildDietHelp();
    // Both chart tabs are built by the same routine, and only the object names differ, so each tab
    // gets its own image label, buttons and ready image.
    const TChartPage columns = BuildChartPage(tsForplanSoyler, "imgReportGraphNutrientColumns", "btnPrintRationgraphics",
                                              "btnSaveRationgraphics", "btnClipCopyRationgraphics",
                                              "btnEmail_RationGraphics", "imgForplanSoylerReady");
    const TChartPage contributions =
        BuildChartPage(tsNutrientContribution, "imgReportGraphNutrientContributions", "btnPrintFeedNutrientContribution",
                       "btnSaveFeedNutrientContribution", "btnClipCopyFeedNutrientContribution",
                       "btnEmail_FeedNutrientContribution", "imgNutrientContributionReady");
    imgReportGraphNutrientColumns = columns.Image;
    imgReportGraphNutrientContributions = contributions.Image;
    // Retranslate captions these buttons by position modulo 3, so each chart's buttons must stay
    // in the order print, save, copy.
    FOutputs = {columns.Print, columns.Save, columns.Copy, contributions.Print, contributions.Save, contributions.Copy};
    FEmails = {columns.Email, contributions.Email};
    connect(columns.Email, &QPushButton::clicked, this, [this] { btnEmail_RationGraphicsClick(); });
    connect(contributions.Email, &QPushButton::clicked, this, [this] { btnEmail_FeedNutrientContributionClick(); });
    connect(columns.Print, &QPushButton::clicked, this, [this] { btnPrintRationgraphicsClick(); });
    // Both print buttons run the same handler, which prints both pictures, the columns on the
    // first page and the contribution on the second.
    connect(contributions.Print, &QPushButton::clicked, this, [this] { btnPrintRationgraphicsClick(); });
    connect(columns.Save, &QPushButton::clicked, this, [this] { btnSaveRationgraphicsClick(); });
    connect(contributions.Save, &QPushButton::clicked, this, [this] { btnSaveFeedNutrientContributionClick(); });
    connect(columns.Copy, &QPushButton::clicked, this, [this] { btnClipCopyRationgraphicsClick(); });
    connect(contributions.Copy, &QPushButton::clicked, this, [this] { btnClipCopyFeedNutrientContributionClick(); });
    // Called after both BuildDietHelp and BuildChartPage, because the loop over FReadyImages only
    // connects the ready images those calls have already added.
    ConnectHandlers();
}

// Lays out the diet help tab with the two lists on the left and the sufficiency label, the two
// framed HTML views and the ready image on the right. The nutrient list takes three parts of the
// height and the constituents one. The guide frame gets twice the stretch of the nutrient
// information frame.
void THorseNutrientGraphPages::BuildDietHelp()
{
    auto* help = new QHBoxLayout(tsDiethelp);
    auto* lists = new QVBoxLayout;
    vlbNutrients = NewNamed<QListWidget>(tsDiethelp, "vlbNutrients");
    lbConstituents = NewNamed<QListWidget>(tsDiethelp, "lbConstituents");
    lists->addWidget(vlbNutrients, 3);
    lists->addWidget(lbConstituents, 1);
    help->addLayout(lists);
    auto* panels = new QVBoxLayout;
    lblNutrientSufficiency = NewNamed<QLabel>(tsDiethelp, "lblNutrientSufficiency");
    // The sufficiency text is shown as plain text, so markup in a translation or a nutrient name
    // is not interpreted.
    lblNutrientSufficiency->setTextFormat(Qt::PlainText);
    panels->addWidget(lblNutrientSufficiency);
    wbNutrientInfo = NewFramedView(tsDiethelp, "paNutrientInfo", "wbNutrientInfo", paNutrientInfo);
    panels->addWidget(paNutrientInfo, 1);
    wbCorvelNutrientInfo = NewFramedView(tsDiethelp, "paWBGuides", "wbCorvelNutrientInfo", paWBGuides);
    panels->addWidget(paWBGuides, 2);
    auto* ready = new TReadyImage(QStringLiteral("imgDietHelpReady"), tsDiethelp);
    FReadyImages << ready;
    panels->addWidget(ready, 0, Qt::AlignRight);
    help->addLayout(panels, 1);
}

// Adds a row of four buttons, created in the order Print, Save, Copy, Email, followed by a stretch
// and the ready image, and puts a scroll area below the row. The returned struct takes buttons 0
// to 3 in that same order. The image label sits in a resizable scroll area and keeps its top-left
// alignment, so a chart larger than the tab scrolls instead of being scaled.
THorseNutrientGraphPages::TChartPage THorseNutrientGraphPages::BuildChartPage(QWidget* Tab, const char* Image,
                                                                             const char* Print, const char* Save,
                                                                             const char* Copy, const char* Email,
                                                                             const char* Ready)
{
    auto* l = new QVBoxLayout(Tab);
    auto* row = new QHBoxLayout;
    const QList<QPushButton*> buttons = NewButtons(Tab, {Print, Save, Copy, Email}, row);
    row->addStretch(1);
    auto* ready = new TReadyImage(QString::fromLatin1(Ready), Tab);
    FReadyImages << ready;
    row->addWidget(ready);
    l->addLayout(row);
    auto* scroll = new QScrollArea(Tab);
    auto* image = Named(new QLabel, Image);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(image);
    scroll->setWidgetResizable(true);
    l->addWidget(scroll, 1);
    return {image, buttons.at(0), buttons.at(1), buttons.at(2), buttons.at(3)};
}

void THorseNutrientGraphPages::ConnectHandlers()
{
    // Every ready image, on the diet help tab and on both chart tabs, ends the session through
    // Done.
    for (TReadyImage* ready : FReadyImages)
        connect(ready, &TReadyImage::clicked, this, [this] { Done(); });
    connect(pcNutrientGraph, &QTabWidget::currentChanged, this, [this] {
        // Tab switches made by the code itself, while FChanging is set or the page is not shown,
        // draw nothing; only a switch the user makes on a shown page redraws.
        if (!FChanging && Showing())
            ShowCurrentSubPage();
    });
    connect(vlbNutrients, &QListWidget::itemDoubleClicked, this, [this] { vlbNutrientsDblClick(); });
    connect(lbConstituents, &QListWidget::itemDoubleClicked, this, [this] { lbConstituentsDblClick(); });
    // The filter lets Return and Enter on either list act like a double-click (see eventFilter).
    vlbNutrients->installEventFilter(this);
    lbConstituents->installEventFilter(this);
}

// Recaptions the tabs, the accessible names, the output and e-mail buttons and the ready images,
// then marks the page dirty. The charts use the tab texts as titles, so charts drawn earlier still
// show the old titles. Output buttons are captioned by index: index 4, the contribution's save
// button, gives 4 % 3 == 1, the save text.
void THorseNutrientGraphPages::Retranslate()
{
    pcNutrientGraph->setTabText(pcNutrientGraph->indexOf(tsDiethelp), T("DietHelpTxt"));
    pcNutrientGraph->setTabText(pcNutrientGraph->indexOf(tsForplanSoyler), T("NutrientCoverageTxt"));
    pcNutrientGraph->setTabText(pcNutrientGraph->indexOf(tsNutrientContribution), T("NutrientContributionTxt"));
    vlbNutrients->setAccessibleName(T("NutrientsTxt"));
    lbConstituents->setAccessibleName(T("ConstituentsTxt"));
    imgReportGraphNutrientColumns->setAccessibleName(T("NutrientCoverageTxt"));
    imgReportGraphNutrientContributions->setAccessibleName(T("NutrientContributionTxt"));
    // Print, save, copy of each chart.
    for (int i = 0; i < FOutputs.size(); ++i)
        FOutputs[i]->setText(i % 3 == 0 ? T("PrintTxt") : i % 3 == 1 ? T("SaveTxt") : T("CopyTxt"));
    for (QPushButton* email : FEmails) {
        SetCaption(email, T("EmailTxt"));
        email->setToolTip(TranslateTextUpperFirst(QStringLiteral("EmailTxt")));
    }
    for (TReadyImage* ready : FReadyImages)
        ready->SetHint(T("ClickWhenReadyTxt"));
    MarkDirty();
}

void THorseNutrientGraphPages::SetEmailEnabled(bool Enabled)
{
    for (QPushButton* email : FEmails)
        email->setEnabled(Enabled);
}

void THorseNutrientGraphPages::SetSubTabVisible(QWidget* Page, bool Visible)
{
    pcNutrientGraph->setTabVisible(pcNutrientGraph->indexOf(Page), Visible);
}

void THorseNutrientGraphPages::ShowSubPage(bool DietHelp)
{
    // False selects the coverage chart tab, never the contribution tab.
    QWidget* sub = DietHelp ? tsDiethelp : tsForplanSoyler;
    {
        // Showing the page below draws the sub-page once.
        const QSignalBlocker block(pcNutrientGraph);
        // The tab is made visible before it is made current, because a hidden tab cannot be the
        // current one.
        SetSubTabVisible(sub, true);
        pcNutrientGraph->setCurrentWidget(sub);
    }
    // The signal blocker has already gone out of scope here, so this is the only path that draws
    // the chosen sub-page.
    Window.ShowPage(hpNutrientGraphics);
}

void THorseNutrientGraphPages::Refresh()
{
    // The nutrient information panel is closed on each refresh; it opens again only if the redraw
    // selects a nutrient.
    paNutrientInfo->hide();
    ShowCurrentSubPage();
}

void THorseNutrientGraphPages::HorseChanged(THorseChanges)
{
    // With the diet help shown, the lists are refilled and the user's place is kept; otherwise
    // both charts are redrawn, even if the contribution tab is not the current one.
    if (pcNutrientGraph->currentWidget() == tsDiethelp) {
        // The row is saved first because refilling clears the list and its current row. If the
        // refill leaves fewer lines, restoring an out-of-range row leaves no row selected, and
        // vlbNutrientsDblClick then does nothing.
        const int row = vlbNutrients->currentRow();
        FillDietHelpLists();
        vlbNutrients->setCurrentRow(row);
        // The information panel is rebuilt only when it was already open, so a ration change does
        // not open it.
        if (paNutrientInfo->isVisible())
            vlbNutrientsDblClick();
    } else {
        DrawNutrientCharts();
    }
}

// Shows only the tabs that belong with the current one, then draws it. The diet help tab is shown
// alone; either chart tab brings both chart tabs.
void THorseNutrientGraphPages::ShowCurrentSubPage()
{
    // Hiding tabs can move the current index and emit currentChanged. FChanging makes that handler
    // ignore the signal, and the current widget is then restored from the value saved here.
    FChanging = true;
    QWidget* shown = pcNutrientGraph->currentWidget();
    const bool dietHelp = shown == tsDiethelp;
    SetSubTabVisible(tsDiethelp, dietHelp);
    SetSubTabVisible(tsForplanSoyler, !dietHelp);
    SetSubTabVisible(tsNutrientContribution, !dietHelp);
    pcNutrientGraph->setCurrentWidget(shown);
    FChanging = false;
    if (dietHelp) {
        // The list is filled with the first red line selected, and the panel is opened for that
        // line. With no red line there is no current row, so vlbNutrientsDblClick returns at once
        // and the panels stay as they were.
        FillNutrientList();
        vlbNutrientsDblClick();
    } else {
        DrawNutrientCharts();
    }
}

void THorseNutrientGraphPages::Done()
{
    paNutrientInfo->hide();
    paWBGuides->hide();
    // FChanging keeps the currentChanged signals, fired as each tab is hidden, from drawing
    // anything.
    FChanging = true;
    for (QWidget* page : {tsDiethelp, tsForplanSoyler, tsNutrientContribution})
        SetSubTabVisible(page, false);
    FChanging = false;
    Window.PageReady(rtNutrientPagesDone);
}

void THorseNutrientGraphPages::FillDietHelpLists()
{
    // FFigures is recomputed here, so the index link between list rows and FFigures.Nutrients
    // holds again after the refill.
    FFigures = ComputeRationFigures(*Horse());
    const QStringList lines = DietHelpNutrientLines(FFigures);
    vlbNutrients->clear();
    // Line i is read together with FFigures.Nutrients[i], so DietHelpNutrientLines must return at
    // most one line per figure, in the figures' order.
    for (int i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(lines[i], vlbNutrients);
        const TNutrientFigure& f = FFigures.Nutrients[i];
        // The line's colour marks red lines. A screen reader gets the flag's words as the item's
        // accessible description instead of the colour.
        item->setForeground(DietHelpLineIsRed(f) ? QColor(255, 0, 0) : QColor(0, 0, 0));
        item->setBackground(Qt::white);
        item->setData(Qt::AccessibleDescriptionRole, GraphFlagWords(f.Flag));
    }
    FConstituents = DietHelpConstituents();
    lbConstituents->clear();
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    for (const QString& name : FConstituents)
        lbConstituents->addItem(organizer ? organizer->GetName(name) : name);
    // The list is hidden when there are no constituents. It is also left with no current row, so
    // Enter on it does nothing until the user picks a row.
    lbConstituents->setVisible(!FConstituents.isEmpty());
    lbConstituents->clearSelection();
    lbConstituents->setCurrentRow(-1);
}

void THorseNutrientGraphPages::FillNutrientList()
{
    FillDietHelpLists();
    // The first red line becomes current, if there is one. ShowCurrentSubPage then opens the
    // information panel for that nutrient.
    const int first = FirstRedDietHelpLine(FFigures);
    if (first >= 0)
        vlbNutrients->setCurrentRow(first);
}

// Recomputes the figures, then paints the coverage chart from a precomputed layout and the
// contribution chart on a fresh canvas. Both charts take their titles from their tab texts.
void THorseNutrientGraphPages::DrawNutrientCharts()
{
    THorse* h = Horse();
    FFigures = ComputeRationFigures(*h);
    const TCoverageChartLayout coverage = LayoutCoverageChart(
        FFigures, pcNutrientGraph->tabText(pcNutrientGraph->indexOf(tsForplanSoyler)), h->GetName());
    imgReportGraphNutrientColumns->setPixmap(QPixmap::fromImage(PaintChartLayout(coverage)));
    QStringList described;
    // One accessible line per nutrient. For a figure with DisplayName "Calcium" and PercentText
    // "85", it reads "Calcium: 85%, " followed by the flag words. Without a requirement the
    // percent part is left out.
    for (const TNutrientFigure& f : FFigures.Nutrients)
        described << f.DisplayName + QStringLiteral(": ") +
                         (f.HasRequirement() ? f.PercentText() + QStringLiteral("%, ") : QString()) +
                         GraphFlagWords(f.ChartFlag);
    imgReportGraphNutrientColumns->setAccessibleDescription(described.join(u'\n'));

    const QSize size = PredictNutrientContributionGraphSize(*h);
    QImage image = NewDrawCanvas(size.width(), size.height());
    QPainter painter;
    // If the painter cannot begin, the blank canvas is still set as the pixmap, so a stale
    // contribution chart is never left on screen.
    if (BeginCanvasPainter(painter, &image)) {
        DrawContributionGraph(*h, painter, image.width(), image.height(),
                              pcNutrientGraph->tabText(pcNutrientGraph->indexOf(tsNutrientContribution)));
        painter.end();
    }
    imgReportGraphNutrientContributions->setPixmap(QPixmap::fromImage(image));
}

// Opens the information for the current nutrient row. It does nothing without a horse or with a
// row outside FFigures.Nutrients, for example -1 when no row is selected. It clears the
// constituent selection, builds the contribution table and sets the sufficiency label, shown in
// red unless the flag is green. It then shows both panels and loads the table. Last, it shows the
// verdict's guide or hides the guide panel.
void THorseNutrientGraphPages::vlbNutrientsDblClick()
{
    THorse* h = Horse();
    const int index = vlbNutrients->currentRow();
    if (!h || index < 0 || index >= FFigures.Nutrients.size())
        return;
    lbConstituents->clearSelection();
    const TNutrientFigure& figure = FFigures.Nutrients[index];
    const QString html = NutrientContributionTableHtml(*h, FFigures, figure);
    const QString path = WriteNutrientInfoFile(html);
    const TNutrientVerdict verdict = NutrientVerdict(figure);
    lblNutrientSufficiency->setVisible(verdict.SufficiencyShown);
    lblNutrientSufficiency->setText(verdict.Sufficiency);
    lblNutrientSufficiency->setStyleSheet(figure.Flag == fcGreen ? QString() : QStringLiteral("color: red;"));
    paNutrientInfo->show();
    paWBGuides->show();
    // The table is loaded from the written file when a path came back, and is otherwise set
    // directly as HTML.
    if (!path.isEmpty())
        wbNutrientInfo->LoadFile(path);
    else
        wbNutrientInfo->SetHtml(html);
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
    // The guide is looked up by the global name. The stored name is used instead when there is no
    // organizer or the lookup returns empty.
    const QString global = GNutrientOrganizer() ? GNutrientOrganizer()->GetGlobalNutrientName(FConstituents[index])
                                                : FConstituents[index];
    ShowNutrientGuide(FConstituents[index], ConstituentGuideFile(global.isEmpty() ? FConstituents[index] : global));
}

// Loads the chosen guide URL into the guide view, with the choice's hint as tooltip. An empty URL
// hides the guide panel instead.
void THorseNutrientGraphPages::ShowNutrientGuide(const QString& NutrientName, const QString& FileName)
{
    const TGuideChoice choice = ChooseNutrientGuide(NutrientName, FileName);
    if (choice.Url.isEmpty()) {
        paWBGuides->hide();
        return;
    }
    wbCorvelNutrientInfo->LoadUrl(choice.Url);
    wbCorvelNutrientInfo->setToolTip(choice.Hint);
    paWBGuides->show();
}

// Return and Enter on either list run that list's double-click handler and are consumed. Every
// other event goes on to the default filter.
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

// ---- outputs ----------------------------------------------------------------------------------

bool THorseNutrientGraphPages::btnPrintRationgraphicsClick()
{
    // Returns false without a horse or when the user cancels the printer dialog.
    THorse* h = Horse();
    return h && PrintPictures(*h, Window.DialogParent());
}

void THorseNutrientGraphPages::btnSaveRationgraphicsClick()
{
    if (THorse* h = Horse())
        SavePictureAsJpeg(*h, NutrientColumnsPicture(*h), QStringLiteral("NutrientSupply_"), Window.DialogParent());
}

void THorseNutrientGraphPages::btnSaveFeedNutrientContributionClick()
{
    if (THorse* h = Horse())
        SavePictureAsJpeg(*h, ContributionPicture(*h), QStringLiteral("NutrientContribution_"), Window.DialogParent());
}

void THorseNutrientGraphPages::btnClipCopyRationgraphicsClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    // The columns only, cut to the nutrients' rows.
    const QImage picture = NutrientColumnsPicture(*h);
    // A 1×1 image gives a painter with the chart's font to measure names and rows with. The cut is
    // intersected with the picture, so it never goes past its edges: with names measuring 150 on a
    // 900-wide picture, the cut is 580 wide.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    painter.setFont(QFont(QStringLiteral("Arial"), 8));
    const QRect cut = QRect(0, 0, MaxGraphNutrientNameWidth(painter) + 430, GraphNutrientRowsHeight(painter) + 120)
                          .intersected(picture.rect());
    painter.end();
    QApplication::clipboard()->setImage(picture.copy(cut));
}

void THorseNutrientGraphPages::btnClipCopyFeedNutrientContributionClick()
{
    if (THorse* h = Horse())
        QApplication::clipboard()->setImage(ContributionPicture(*h));
}

void THorseNutrientGraphPages::btnEmail_RationGraphicsClick()
{
    // Any std::exception from the mailer is caught by SendHorseMail and shown to the user.
    if (THorse* h = Horse())
        SendHorseMail([h] { THorseEmailer::SendRationGraphics(*h); });
}

void THorseNutrientGraphPages::btnEmail_FeedNutrientContributionClick()
{
    if (THorse* h = Horse())
        SendHorseMail([h] { THorseEmailer::SendFeedNutrientContribution(*h); });
}
