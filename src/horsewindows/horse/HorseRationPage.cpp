/*
 * Builds and runs the horse window's ration sheet page. The left side is an HTML view of the
 * sheet; the right side holds a grid of the ration's feeds with editable prices, a list of status
 * lines and the buttons for the sheet's outputs. Horse changes are gathered into one refresh on
 * the next pass of the event loop. Refresh writes the window's controls into the horse, reloads
 * the grid and status list, and shows the extended sheet. The simple-sheet button's caption also
 * works as state: ExtendedPlanShown and the copy and save handlers read it to decide which sheet
 * is on screen. A price edit arms a message that is shown once focus leaves the grid.
 */
#include "HorseRationPage.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/frmMemoDlg.h"
#include "foundation/ui/uHtmlView.h"
#include "foundation/ui/uGridView.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/HorseOutputs.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedReports.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "output/horsemail/uHorsemailService.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseRationCommands.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/reports/uHorseReports.h"
#include "register/stable/uHorseReportFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// True when Widget is Ancestor itself or one of its descendants, and false if either is null. A
// cell editor is a child of the grid, so focus moving into it still counts as inside the grid.
bool WithinWidget(const QWidget* Widget, const QWidget* Ancestor)
{
    return Widget && Ancestor && (Widget == Ancestor || Ancestor->isAncestorOf(Widget));
}

} // namespace

THorseRationPage::THorseRationPage(IHorseWindow& HorseWindow, QWidget* Page, QMenuBar* MenuBar)
    : THorseWindowPage(HorseWindow, hpRation, Page, THorseChange::Ration | THorseChange::Properties | THorseChange::Weight)
{
    // The local flag starts from the user's preference, or false when no preferences object
    // exists. The toggle button then flips both together.
    LocalPercentageDeviationInRation = GUserPreferences() && GUserPreferences()->ShowPercentageDeviationInRation();
    auto* grid = new QGridLayout(Page);
    paHorseRationHeader = NewHeader(Page, "paHorseRationHeader");
    grid->addWidget(paHorseRationHeader, 0, 0, 1, 2);
    wbForplan = CreateHtmlView(Page);
    wbForplan->setObjectName(QStringLiteral("wbForplan"));
    grid->addWidget(wbForplan, 1, 0);
    auto* right = new QVBoxLayout;
    paRationInfo = NewNamed<QFrame>(Page, "paRationInfo");
    auto* info = new QVBoxLayout(paRationInfo);
    info->setContentsMargins(0, 0, 0, 0);
    otRation = NewNamed<TGridView>(paRationInfo, "otRation");
    // The model is parented to the grid, so it is destroyed with the grid.
    FModel = new THorseRationModel(otRation);
    otRation->setModel(FModel);
    otRation->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on typing, F2 or a click on a selected cell, but not on double-click.
    // Double-click is kept for opening a feed's nutrient report.
    otRation->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked);
    otRation->verticalHeader()->hide();
    otRation->horizontalHeader()->setSectionResizeMode(THorseRationModel::colFeed, QHeaderView::Stretch);
    otRation->setWordWrap(false);
    paRationInfo->setMinimumWidth(420);
    otRation->setFont(QFont(QStringLiteral("Courier New"), otRation->font().pointSize()));
    // The price is typed into a number cell; Return takes it, then the next row.
    auto* prices = new TNumberCellDelegate(otRation, QStringLiteral("otRationNumField"), THorseRationModel::MaskRole);
    QTableView* priceGrid = otRation;
    prices->EnterPressed = [priceGrid] { MoveToNextRow(priceGrid, THorseRationModel::colPrice); };
    otRation->setItemDelegateForColumn(THorseRationModel::colPrice, prices);
    MoveDownOnReturn(otRation, THorseRationModel::colPrice);
    info->addWidget(otRation);
    imgEPCalculation = NewNamed<QLabel>(paRationInfo, "imgEPCalculation");
    info->addWidget(imgEPCalculation);
    right->addWidget(paRationInfo);
    lbRationHorseInformation = NewNamed<QListWidget>(Page, "lbRationHorseInformation");
    right->addWidget(lbRationHorseInformation, 1);
    right->addLayout(BuildButtons(Page));
    grid->addLayout(right, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);
    // The window's menu of the sheet.
    QMenu* miRation = Named(MenuBar->addMenu(QString()), "miRationSheet");
    miSaveRationToFile = Named(miRation->addAction(QString()), "miSaveRationToFile");
    ConnectHandlers();
}

QLayout* THorseRationPage::BuildButtons(QWidget* Page)
{
    auto* column = new QVBoxLayout;
    cbNutrientErrorsInPrint = NewNamed<QCheckBox>(Page, "cbNutrientErrorsInPrint");
    column->addWidget(cbNutrientErrorsInPrint);
    NewButtons(Page, {{&btnSimpleRationsheet, "btnSimpleRationsheet"}}, column);
    auto* comments = new QHBoxLayout;
    NewButtons(Page, {{&btnAddRationComments, "btnAddRationComments"}, {&btnClearRationComments, "btnClearRationComments"}},
               comments);
    column->addLayout(comments);
    // The sheet's outputs two by two, read (and tabbed) row by row.
    auto* outputs = new QGridLayout;
    NewButtons(Page, {{&btnPrint_Ration, "btnPrint_Ration"}, {&btnCopyToClipboard_Ration, "btnCopyToClipboard_Ration"},
                      {&btnSave_Ration, "btnSave_Ration"}, {&btnSaveAsAdditionalRation, "btnSaveAsAdditionalRation"},
                      {&btnEmail_Ration, "btnEmail_Ration"}, {&btnAddRationToDiary, "btnAddRationToDiary"}});
    QPushButton* const order[] = {btnPrint_Ration,           btnCopyToClipboard_Ration, btnSave_Ration,
                                  btnSaveAsAdditionalRation, btnEmail_Ration,           btnAddRationToDiary};
    for (int i = 0; i < 6; ++i)
        outputs->addWidget(order[i], i / 2, i % 2);
    column->addLayout(outputs);
    // One row below the output buttons: on to the meal sheet, the graphics and the help.
    auto* row = new QHBoxLayout;
    NewButtons(Page, {{&btnShowtsMealChart, "btnShowtsMealChart"}, {&btnShowGraphics, "btnShowGraphics"},
                      {&btnShowNutrientInfo, "btnShowNutrientInfo"}, {&btnRationHelp, "btnRationHelp"}}, row);
    column->addLayout(row);
    auto* last = new QHBoxLayout;
    NewButtons(Page, {{&btnToggleText_Percentage, "btnToggleText_Percentage"},
                      {&btnMakeMobileRation, "btnMakeMobileRation"}}, last);
    column->addLayout(last);
    // Tab goes through the buttons as they are read.
    QWidget* previous = cbNutrientErrorsInPrint;
    for (QWidget* next : std::initializer_list<QWidget*>{
             btnSimpleRationsheet, btnAddRationComments, btnClearRationComments, btnPrint_Ration,
             btnCopyToClipboard_Ration, btnSave_Ration, btnSaveAsAdditionalRation, btnEmail_Ration, btnAddRationToDiary,
             btnShowtsMealChart, btnShowGraphics, btnShowNutrientInfo, btnRationHelp, btnToggleText_Percentage,
             btnMakeMobileRation}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    // The ready image: the ration is done, the set-up ends on the overview.
    imgRationReady = new TReadyImage(QStringLiteral("imgRationReady"), Page);
    column->addWidget(imgRationReady, 0, Qt::AlignRight);
    return column;
}

void THorseRationPage::ConnectHandlers()
{
    // Clicking the ready image tells the window that the ration step is done.
    connect(imgRationReady, &TReadyImage::clicked, this, [this] { Window.PageReady(rtRationDone); });
    connect(miSaveRationToFile, &QAction::triggered, this, [this] {
        // A price still in its editor goes into the sheet.
        CommitOpenEdits(Page());
        miSaveRationToFileClick();
    });
    // A price edit arms the message; the page is refreshed once the grid has closed its editor.
    connect(FModel, &THorseRationModel::PriceEdited, this, [this] { FPriceEdited = true; });
    connect(btnSimpleRationsheet, &QPushButton::clicked, this, [this] { btnSimpleRationsheetClick(); });
    connect(btnAddRationComments, &QPushButton::clicked, this, [this] { btnAddRationCommentsClick(); });
    connect(btnClearRationComments, &QPushButton::clicked, this, [this] { btnClearRationCommentsClick(); });
    connect(otRation, &QTableView::doubleClicked, this, [this] { otRationDblClick(); });
    // Whenever the view loads a new URL, the sheet button's caption is recomputed from its current
    // caption and that URL.
    connect(wbForplan, &IHtmlView::UrlChanged, this, [this](const QUrl& Url) {
        btnSimpleRationsheet->setText(RationSheetCaptionAfterLoad(btnSimpleRationsheet->text(), Url.toString()));
    });
    // The application-wide focus signal catches focus leaving the grid and its editors for any
    // widget. otRationExit then shows a pending price message.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
        if (WithinWidget(Old, otRation) && !WithinWidget(Now, otRation))
            otRationExit();
    });
    // The user's click only: a refresh that sets the box from the preferences runs nothing.
    connect(cbNutrientErrorsInPrint, &QCheckBox::clicked, this, [this](bool Checked) { cbNutrientErrorsInPrintClick(Checked); });
    connect(btnToggleText_Percentage, &QPushButton::clicked, this, [this] { btnToggleText_PercentageClick(); });
    connect(btnPrint_Ration, &QPushButton::clicked, this, [this] { btnPrint_RationClick(); });
    connect(btnCopyToClipboard_Ration, &QPushButton::clicked, this, [this] { btnCopyToClipboard_RationClick(); });
    connect(btnSave_Ration, &QPushButton::clicked, this, [this] { btnSave_RationClick(); });
    connect(btnEmail_Ration, &QPushButton::clicked, this, [this] { btnEmail_RationClick(); });
    connect(btnSaveAsAdditionalRation, &QPushButton::clicked, this, [this] { btnSaveAsAdditionalRationClick(); });
    connect(btnAddRationToDiary, &QPushButton::clicked, this, [this] { emit RationToDiaryRequested(); });
    connect(btnShowtsMealChart, &QPushButton::clicked, this, [this] { emit MealSheetRequested(); });
    connect(btnShowGraphics, &QPushButton::clicked, this, [this] { emit NutrientGraphicsRequested(false); });
    connect(btnShowNutrientInfo, &QPushButton::clicked, this, [this] { emit NutrientGraphicsRequested(true); });
    connect(btnRationHelp, &QPushButton::clicked, this, [this] { Window.ShowHelp(htRationSheet); });
    connect(btnMakeMobileRation, &QPushButton::clicked, this, [this] { emit MobileRationRequested(); });
}

void THorseRationPage::Retranslate()
{
    THorse* h = Horse();
    paHorseRationHeader->setText(h ? RationCaptionText(*h) : T("RationTxt"));
    otRation->setAccessibleName(T("RationTxt"));
    lbRationHorseInformation->setAccessibleName(T("InformationTxt"));
    SetCaption(cbNutrientErrorsInPrint, T("NutrientErrorsInPrintTxt"));
    // The caption is only set when it is empty, because its text records which sheet is shown.
    // Overwriting it on retranslation would change what ExtendedPlanShown reports.
    if (btnSimpleRationsheet->text().isEmpty())
        btnSimpleRationsheet->setText(T("SimpleRationTxt"));
    const std::pair<QPushButton*, QString> captions[] = {
        {btnAddRationComments, T("AddCommentsTxt")},
        {btnClearRationComments, T("ClearCommentsTxt")},
        {btnPrint_Ration, T("PrintTxt")},
        {btnCopyToClipboard_Ration, T("CopyTxt")},
        {btnSave_Ration, T("SaveTxt")},
        {btnEmail_Ration, T("EmailTxt")},
        {btnSaveAsAdditionalRation, T("SaveAsAdditionalRationTxt")},
        {btnAddRationToDiary, T("AddRationToDiaryTxt")},
        {btnShowtsMealChart, T("MealChartTxt")},
        {btnShowGraphics, T("GraphicsTxt")},
        {btnShowNutrientInfo, T("NutrientTxt") + u' ' + TranslateNoun(QStringLiteral("InformationTxt"))},
        {btnToggleText_Percentage, QStringLiteral("% ") + TranslateTextLowerFirst(QStringLiteral("OrTxt")) + u' ' +
                                       TranslateNoun(QStringLiteral("TextTxt"))},
        {btnMakeMobileRation, T("MobileTxt") + u' ' + TranslateNoun(QStringLiteral("RationTxt"))}};
    for (const auto& [button, text] : captions)
        SetCaption(button, text);
    SetHelpCaption(btnRationHelp, htRationSheet);
    btnPrint_Ration->setToolTip(T("PrintTxt"));
    btnCopyToClipboard_Ration->setToolTip(T("CopyToClipBoardTxt"));
    btnSave_Ration->setToolTip(T("SaveTxt"));
    btnEmail_Ration->setToolTip(TranslateTextUpperFirst(QStringLiteral("EmailTxt")));
    imgRationReady->SetHint(T("ClickWhenReadyTxt"));
    if (auto* menu = qobject_cast<QMenu*>(miSaveRationToFile->parent()))
        menu->setTitle(T("RationTxt"));
    miSaveRationToFile->setText(T("SaveRationfiletoTxt"));
    // Tells the view to ask the model for all column titles again in the new language.
    FModel->headerDataChanged(Qt::Horizontal, 0, THorseRationModel::colCount - 1);
}

void THorseRationPage::SetEmailEnabled(bool Enabled) { btnEmail_Ration->setEnabled(Enabled); }

// ---- showing -------------------------------------------------------------------------------

void THorseRationPage::Refresh()
{
    // h is used without a check, so Refresh needs a horse to be shown.
    THorse* h = Horse();
    // Painting is suspended while the grid, sizes and status list are rebuilt. It is turned back
    // on before the tab rule is applied and the extended sheet is loaded.
    Page()->setUpdatesEnabled(false);
    // Any armed price message is dropped here. HorseChanged re-arms it after the refresh when a
    // price edit caused the change.
    FPriceMessage.Reset();
    // The window's controls go into the horse first, so the grid, status lines and sheets see the
    // current entries.
    Window.ControlsToHorse();
    paHorseRationHeader->setText(RationCaptionText(*h));
    imgEPCalculation->clear();
    if (GUserRequirementSetup()) {
        const QImage flag = CountryFlagImage(GUserRequirementSetup()->SelectedRequirementsCountry(), imgEPFlag20);
        if (!flag.isNull())
            imgEPCalculation->setPixmap(QPixmap::fromImage(flag));
    }
    // The grid: rows anew when the ration's feeds changed, else every cell shown again.
    if (FModel->rowCount() != h->FeedList->Count() || FModel->rowCount() == 0)
        FModel->SetHorse(h);
    else
        emit FModel->dataChanged(FModel->index(0, 0), FModel->index(FModel->rowCount() - 1, THorseRationModel::colCount - 1));
    // rows adds the header row to the feed rows. Up to 8 feeds, the grid is exactly as tall as its
    // rows plus 6; with 9 or more it is capped at 10 rows and scrolls. For example, with a
    // 30-pixel row, 4 feeds give 5*30+6 = 156 and 10 feeds give 300.
    const int rows = FModel->rowCount() + 1;
    const int rowHeight = otRation->verticalHeader()->defaultSectionSize();
    otRation->setFixedHeight(rows > 9 ? 10 * rowHeight : rowHeight * rows + 6);
    // The info panel is fixed to the grid's bottom edge plus the flag image's height plus 3.
    paRationInfo->setFixedHeight(otRation->geometry().top() + otRation->height() + imgEPCalculation->sizeHint().height() + 3);
    imgEPCalculation->setToolTip(GUserRequirementSetup() ? GUserRequirementSetup()->ReportUserRequirementSetup() : QString());
    QStringList status;
    GetRationStatusLines(*h, status);
    lbRationHorseInformation->clear();
    lbRationHorseInformation->addItems(status);
    // The page's nutrient-error flag follows the check box at each refresh. The other handlers
    // compare against this flag.
    FNutrientErrorTextIncluded = cbNutrientErrorsInPrint->isChecked();
    QString path, html;
    // The simple sheet is written and its result ignored. The caption is then reset, because the
    // extended sheet is shown next, at the end of the refresh.
    WriteRationSheet(*h, rskSimple, FNutrientErrorTextIncluded, path, html);
    btnSimpleRationsheet->setText(T("SimpleRationTxt"));
    Page()->setUpdatesEnabled(true);
    // The ration page's tab rule: the meal sheet's tab only for a usable ration beyond pasture.
    Window.ApplyTabRule(tpRation);
    WriteAndShow(rskExtended);
}

// Several changes in one pass of the event loop schedule one refresh only. A page that is not
// showing is marked dirty instead of being refreshed.
void THorseRationPage::HorseChanged(THorseChanges)
{
    if (FUpdateScheduled)
        return;
    FUpdateScheduled = true;
    QTimer::singleShot(0, this, [this] {
        FUpdateScheduled = false;
        if (!Showing()) {
            MarkDirty();
            return;
        }
        RefreshNow();
        // The message is armed after RefreshNow, because Refresh has just reset it.
        if (FPriceEdited)
            FPriceMessage.PriceEdited();
        FPriceEdited = false;
    });
}

bool THorseRationPage::ExtendedPlanShown() const
{
    // The extended sheet counts as shown while the button offers the simple sheet or reads "Back".
    return btnSimpleRationsheet->text() == T("SimpleRationTxt") || btnSimpleRationsheet->text() == T("BackTxt");
}

void THorseRationPage::WriteAndShow(TRationSheetKind Kind)
{
    THorse* h = Horse();
    if (!h)
        return;
    QString path, html;
    // When the sheet was written to a file, the file is loaded and its path kept for e-mail.
    // Otherwise the HTML is shown from memory, and the path is cleared so that e-mail falls back
    // to the sheet's standard file.
    if (WriteRationSheet(*h, Kind, FNutrientErrorTextIncluded, path, html)) {
        ShowRationFile(path);
    } else {
        FCurrentRationFileShown.clear();
        wbForplan->SetHtml(html);
    }
}

void THorseRationPage::ShowRationFile(const QString& Path)
{
    FCurrentRationFileShown = Path;
    wbForplan->LoadFile(Path);
}

void THorseRationPage::btnSimpleRationsheetClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    QString path, html;
    // The simple sheet is written before the switch. RationSheetClick maps the current caption to
    // the kind to show and the new caption. rskNone changes only the caption.
    WriteRationSheet(*h, rskSimple, FNutrientErrorTextIncluded, path, html);
    QString caption;
    const TRationSheetKind kind = RationSheetClick(btnSimpleRationsheet->text(), caption);
    btnSimpleRationsheet->setText(caption);
    if (kind != rskNone)
        WriteAndShow(kind);
}

void THorseRationPage::miSaveRationToFileClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    const QString fileName = AskSaveFileName(Window.DialogParent(), T("SaveRationfiletoTxt"), QStringLiteral("*.htm"),
                                             QStringLiteral("htm"), RationSheetSaveFolder(*h), RationSheetSaveName(*h));
    // An empty name means the dialog was cancelled. The error detail is added to the message only
    // when the save reported one.
    if (fileName.isEmpty())
        return;
    QString error;
    if (!SaveRationSheetToFile(*h, cbNutrientErrorsInPrint->isChecked(), fileName, &error))
        UserNotifier().ShowMessage(T("CouldNotSaveTxt") + QStringLiteral(":\r\n") + fileName +
                                   (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error));
}

void THorseRationPage::otRationExit()
{
    THorse* h = Horse();
    // Told once the focus has moved on, not in the middle of the move; an edit whose
    // refresh is still to come counts (its refresh then arms nothing more).
    const TMessagesAfter after(TMessagesAfter::AfterEvent);
    // The edit flag is cleared even when no horse is shown, so a later refresh does not arm the
    // message again.
    const bool edited = std::exchange(FPriceEdited, false);
    if (h && (FPriceMessage.Take() || edited))
        UserNotifier().ShowMessage(PriceChangedMessage(h->GetName()));
}

void THorseRationPage::otRationDblClick()
{
    THorse* h = Horse();
    // 0 stands for "no horse" as well as "no feed on this row". Neither opens anything, nor does
    // an ID that the feed list cannot resolve.
    const int id = h ? FModel->FeedIDOfRow(otRation->currentIndex().row()) : 0;
    if (id == 0)
        return;
    if (const std::shared_ptr<TFeed> feed = h->FeedList->GetFeed(id))
        ShowHtmlWindow(ReportComplete_NutrientValuesAsHTML(*feed), feed->FeedName(), wtMedium, false);
}

void THorseRationPage::btnAddRationCommentsClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    TfrmMemo* memo = frmMemo();
    memo->setWindowTitle(T("FeedingAdviceTxt"));
    // The dialog starts empty each time. Its lines are added to the horse's comments, and the
    // extended sheet is rewritten and shown whichever sheet was on screen.
    memo->SetLines({});
    if (memo->exec() != QDialog::Accepted)
        return;
    const TOwnCommand own(*this);
    AddRationComments(*h, memo->Lines());
    WriteAndShow(rskExtended);
}

void THorseRationPage::btnClearRationCommentsClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    const TOwnCommand own(*this);
    ClearRationComments(*h);
    WriteAndShow(rskExtended);
}

void THorseRationPage::cbNutrientErrorsInPrintClick(bool Checked)
{
    THorse* h = Horse();
    // A click that matches the current flag does nothing. Otherwise the extended sheet is rebuilt
    // with or without the error text, from file when it could be written and from memory when not.
    if (!h || Checked == FNutrientErrorTextIncluded)
        return;
    if (LagForplanExtendedAsHTMLFil(*h, Checked))
        ShowRationFile(PathHorseInfoFileName(*h, 9));
    else
        wbForplan->SetHtml(ForplanExtendedAsHTML(*h, Checked)); // not written: shown from memory
    FNutrientErrorTextIncluded = Checked;
}

void THorseRationPage::btnToggleText_PercentageClick()
{
    THorse* h = Horse();
    // The preference is stored even when no horse is shown. The local flag flips either way, and
    // the extended sheet is then rebuilt without the nutrient-error text.
    if (TUserPreferences* preferences = GUserPreferences())
        preferences->SetShowPercentageDeviationInRation(!LocalPercentageDeviationInRation);
    LocalPercentageDeviationInRation = !LocalPercentageDeviationInRation;
    if (!h)
        return;
    if (LagForplanExtendedAsHTMLFil(*h, false))
        ShowRationFile(PathHorseInfoFileName(*h, 9));
    else
        wbForplan->SetHtml(ForplanExtendedAsHTML(*h, false));
}

// ---- the sheet's outputs -------------------------------------------------------------------

bool THorseRationPage::btnPrint_RationClick() { return PrintHtmlView(wbForplan, Window.DialogParent()); }

void THorseRationPage::btnCopyToClipboard_RationClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    // A hidden sheet button copies an empty page. Otherwise a caption other than "SimpleRationTxt"
    // means the simple sheet is shown and copied; with that caption the extended sheet is copied.
    if (!btnSimpleRationsheet->isVisible())
        HtmlFileToClipboard(QString());
    else if (btnSimpleRationsheet->text() != T("SimpleRationTxt"))
        HtmlFileToClipboard(RationSimpleAsHTML(*h));
    else
        HtmlFileToClipboard(ForplanExtendedAsHTML(*h, FNutrientErrorTextIncluded));
}

void THorseRationPage::btnSave_RationClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    // The number passed names the file kind: 9 for the extended sheet and 8 for the simple one.
    // These are the same numbers PathHorseInfoFileName gets elsewhere on this page.
    if (ExtendedPlanShown())
        SaveReportAskingName(*h, ForplanExtendedAsHTML(*h, FNutrientErrorTextIncluded), 9);
    else
        SaveReportAskingName(*h, RationSimpleAsHTML(*h), 8);
}

void THorseRationPage::btnSaveAsAdditionalRationClick()
{
    if (THorse* h = Horse())
        SaveReportAskingName(*h, ForplanExtendedAsHTML(*h, FNutrientErrorTextIncluded), 9);
}

void THorseRationPage::btnEmail_RationClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    // The file last loaded in the view is sent. When the sheet was shown from memory, the standard
    // file of the shown kind is sent instead.
    const QString shown = !FCurrentRationFileShown.isEmpty() ? FCurrentRationFileShown
                                                              : PathHorseInfoFileName(*h, ExtendedPlanShown() ? 9 : 8);
    SendHorseMail([h, shown] { THorseEmailer::SendRation(*h, shown); });
}
