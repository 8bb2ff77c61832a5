/*
 * Builds and runs the horse window's ration page: a grid of the ration's feeds backed by
 * THorseRationModel, an HTML view showing a written ration sheet, a list of status lines and a
 * column of action buttons. Refresh is the central path. It copies the window's controls into the
 * horse, brings the grid in line with the feed list and rewrites the simple sheet, then
 * WriteAndShow writes and shows the extended sheet. WriteAndShow shows the HTML from memory when
 * no file was written. A price edited in the grid is latched in FPriceMessage and reported only
 * once focus leaves the grid. FRefreshing makes a nested call to Refresh return at once.
 */
#include "frmHorseRation.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/frmMemoDlg.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/frmHorse.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedReports.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseWindowRoutines.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {


// Gives Widget its object name and returns it unchanged, so a widget can be created, named and
// assigned in one expression.
template <typename W>
W* RationNamed(W* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// True when Widget is Ancestor itself or lies anywhere inside it, and false when either is null.
// Because descendants count, a cell editor opened inside the grid still counts as the grid.
bool WithinWidget(const QWidget* Widget, const QWidget* Ancestor)
{
    return Widget && Ancestor && (Widget == Ancestor || Ancestor->isAncestorOf(Widget));
}

} // namespace

// The page object is parented to Page, so it is destroyed with the page. The layout has two
// columns: the header spans the top row, the sheet view sits in column 0, and column 1 stacks the
// grid frame, the status list, the checkbox, the buttons and the ready image.
THorseRationPage::THorseRationPage(TfrmHorse& Window, QWidget* Page) : QObject(Page), FWindow(Window), FPage(Page)
{
    auto* grid = new QGridLayout(Page);
    paHorseRationHeader = RationNamed(new QLabel(Page), "paHorseRationHeader");
    paHorseRationHeader->setTextFormat(Qt::PlainText);
    paHorseRationHeader->setStyleSheet(
        QStringLiteral("background-color: #CD853F; color: white; font-weight: bold; padding: 3px;"));
    grid->addWidget(paHorseRationHeader, 0, 0, 1, 2);

    wbForplan = CreateHtmlView(Page);
    wbForplan->setObjectName(QStringLiteral("wbForplan"));
    grid->addWidget(wbForplan, 1, 0);

    auto* right = new QVBoxLayout;
    paRationInfo = RationNamed(new QFrame(Page), "paRationInfo");
    auto* info = new QVBoxLayout(paRationInfo);
    info->setContentsMargins(0, 0, 0, 0);
    otRation = RationNamed(new QTableView(paRationInfo), "otRation");
    // The model is parented to the table view and is destroyed with it.
    FModel = new THorseRationModel(otRation);
    otRation->setModel(FModel);
    otRation->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on typing, on the edit key or on a click into an already selected cell. A
    // double-click is kept free to open the feed's nutrient report.
    otRation->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked);
    otRation->verticalHeader()->hide();
    // Only the feed column stretches, so it takes whatever width the other columns leave.
    otRation->horizontalHeader()->setSectionResizeMode(THorseRationModel::colFeed, QHeaderView::Stretch);
    otRation->setWordWrap(false);
    paRationInfo->setMinimumWidth(420);
    otRation->setFont(QFont(QStringLiteral("Courier New"), otRation->font().pointSize()));
    // The filter intercepts Return and Enter so they move to the next row (see eventFilter).
    otRation->installEventFilter(this);
    info->addWidget(otRation);
    imgEPCalculation = RationNamed(new QLabel(paRationInfo), "imgEPCalculation");
    info->addWidget(imgEPCalculation);
    right->addWidget(paRationInfo);
    lbRationHorseInformation = RationNamed(new QListWidget(Page), "lbRationHorseInformation");
    // Stretch factor 1 gives the status list all the spare height in the right-hand column.
    right->addWidget(lbRationHorseInformation, 1);
    cbNutrientErrorsInPrint = RationNamed(new QCheckBox(Page), "cbNutrientErrorsInPrint");
    right->addWidget(cbNutrientErrorsInPrint);
    auto button = [&](const char* Name) {
        auto* b = RationNamed(new QPushButton(Page), Name);
        right->addWidget(b);
        return b;
    };
    btnSimpleRationsheet = button("btnSimpleRationsheet");
    btnAddRationComments = button("btnAddRationComments");
    btnClearRationComments = button("btnClearRationComments");
    btnPrint_Ration = button("btnPrint_Ration");
    btnCopyToClipboard_Ration = button("btnCopyToClipboard_Ration");
    btnSave_Ration = button("btnSave_Ration");
    btnEmail_Ration = button("btnEmail_Ration");
    btnToggleText_Percentage = button("btnToggleText_Percentage");
    btnMakeMobileRation = button("btnMakeMobileRation");
    // The ready image: the ration is done, the set-up ends on the overview.
    imgRationReady = new TReadyImage(QStringLiteral("imgRationReady"), Page);
    right->addWidget(imgRationReady, 0, Qt::AlignRight);
    // A click on the ready image hands its object name to the window's page-ready action.
    connect(imgRationReady, &TReadyImage::clicked, this, [this] { FWindow.actPageReadyExecute(imgRationReady->objectName()); });
    grid->addLayout(right, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);

    // The window's menu bar (the page is built before the window holds its contents).
    if (auto* bar = Page->window()->findChild<QMenuBar*>()) {
        // The menu gets no title here; oversett sets it later, finding the menu as the action's
        // parent. Without a menu bar, miSaveRationToFile stays null and oversett skips it.
        QMenu* miRation = bar->addMenu(QString());
        miRation->setObjectName(QStringLiteral("miRationSheet"));
        miSaveRationToFile = RationNamed(miRation->addAction(QString()), "miSaveRationToFile");
        connect(miSaveRationToFile, &QAction::triggered, this, [this] { miSaveRationToFileClick(); });
    }

    // After a price edit the page is refreshed once the grid has closed its editor.
    FModel->PriceEdited = [this](int) {
        QTimer::singleShot(0, this, [this] {
            Refresh();
            // This must come after Refresh, because Refresh resets the latch at its start and
            // would clear a mark set earlier. The latch is then read in otRationExit.
            FPriceMessage.PriceEdited();
        });
    };
    connect(btnSimpleRationsheet, &QPushButton::clicked, this, [this] { btnSimpleRationsheetClick(); });
    connect(btnAddRationComments, &QPushButton::clicked, this, [this] { btnAddRationCommentsClick(); });
    connect(btnClearRationComments, &QPushButton::clicked, this, [this] { btnClearRationCommentsClick(); });
    connect(otRation, &QTableView::doubleClicked, this, [this] { otRationDblClick(); });
    connect(wbForplan, &IHtmlView::UrlChanged, this, [this](const QUrl& Url) {
        // On every navigation of the sheet view, RationSheetCaptionAfterLoad derives the toggle
        // button's caption from its current caption and the loaded URL.
        btnSimpleRationsheet->setText(RationSheetCaptionAfterLoad(btnSimpleRationsheet->text(), Url.toString()));
    });
    // This tracks focus across the whole application. otRationExit fires only when focus goes from
    // inside the grid to somewhere outside it. It does not fire for moves between cells or into an
    // editor.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
        if (WithinWidget(Old, otRation) && !WithinWidget(Now, otRation))
            otRationExit();
    });
}

// The horse is fetched from the window on each call and may be null, so every handler checks it
// first.
THorse* THorseRationPage::HO() const { return FWindow.HO(); }

// Applies translated texts. The simple-sheet button's caption is set only while it is empty,
// because RationSheetClick and the URL handler read that caption back to decide the next sheet.
// Overwriting it on retranslation would lose that state.
void THorseRationPage::oversett()
{
    THorse* h = HO();
    paHorseRationHeader->setText(T("RationTxt") + u' ' + (h ? RationNameDisplayText(*h->FeedList) : QString()));
    otRation->setAccessibleName(T("RationTxt"));
    lbRationHorseInformation->setAccessibleName(T("InformationTxt"));
    cbNutrientErrorsInPrint->setText(T("NutrientErrorsInPrintTxt"));
    if (btnSimpleRationsheet->text().isEmpty())
        btnSimpleRationsheet->setText(T("SimpleRationTxt"));
    btnAddRationComments->setText(T("AddCommentsTxt"));
    btnClearRationComments->setText(T("ClearCommentsTxt"));
    btnPrint_Ration->setText(T("PrintTxt"));
    btnCopyToClipboard_Ration->setText(T("CopyTxt"));
    btnSave_Ration->setText(T("SaveTxt"));
    btnEmail_Ration->setText(T("EmailTxt"));
    btnToggleText_Percentage->setText(QStringLiteral("% ") + TranslateTextLowerFirst(QStringLiteral("OrTxt")) + u' ' +
                                      TranslateNoun(QStringLiteral("TextTxt")));
    btnMakeMobileRation->setText(T("MobileTxt") + u' ' + TranslateNoun(QStringLiteral("RationTxt")));
    if (miSaveRationToFile) {
        if (auto* menu = qobject_cast<QMenu*>(miSaveRationToFile->parent()))
            menu->setTitle(T("RationTxt"));
        miSaveRationToFile->setText(T("SaveRationfiletoTxt"));
    }
    // Makes the view ask the model for every header caption again, so the columns pick up the new
    // language.
    FModel->headerDataChanged(Qt::Horizontal, 0, THorseRationModel::colCount - 1);
}

void THorseRationPage::Refresh()
{
    THorse* h = HO();
    // Returns at once when there is no horse or when a Refresh is already running.
    if (!h || FRefreshing)
        return;
    FRefreshing = true;
    // Painting stays off while the grid, list and sheets are rebuilt, and is switched back on
    // before the window's tab action runs.
    FPage->setUpdatesEnabled(false);
    FPriceMessage.Reset();
    // The window's edits go into the horse first, so the grid, the status lines and the sheets are
    // built from current values.
    FWindow.ControlsToHorse();
    paHorseRationHeader->setText(T("RationTxt") + u' ' + RationNameDisplayText(*h->FeedList));
    imgEPCalculation->clear();
    if (GUserRequirementSetup()) {
        // Takes the flag of the requirement country chosen in the user's requirement setup.
        // Without a setup or an image, the label stays empty.
        const QImage flag = CountryFlagImage(GUserRequirementSetup()->SelectedRequirementsCountry(), imgEPFlag20);
        if (!flag.isNull())
            imgEPCalculation->setPixmap(QPixmap::fromImage(flag));
    }
    // The grid: rows anew when the ration's feeds changed, else every cell shown again.
    if (FModel->rowCount() != h->FeedList->Count())
        FModel->SetHorse(h);
    else if (FModel->rowCount() > 0)
        emit FModel->dataChanged(FModel->index(0, 0),
                                 FModel->index(FModel->rowCount() - 1, THorseRationModel::colCount - 1));
    // When both counts are zero, neither branch above runs. This call still binds the model to the
    // horse for an empty ration.
    if (FModel->rowCount() == 0)
        FModel->SetHorse(h);
    // The height covers the feed rows plus one more row, so the grid's visible height grows with
    // the ration up to a cap. Example: 4 feeds and a row height of 30 give rows = 5 and a height
    // of 5*30+6 = 156. With 9 or more feeds, rows exceeds 9 and the height is capped at 10*30 =
    // 300, so the table scrolls.
    const int rows = FModel->rowCount() + 1;
    const int rowHeight = otRation->verticalHeader()->defaultSectionSize();
    otRation->setFixedHeight(rows > 9 ? 10 * rowHeight : rowHeight * rows + 6);
    // The frame is fixed to exactly hold the table and the flag label beneath it, plus 3 pixels.
    paRationInfo->setFixedHeight(otRation->geometry().top() + otRation->height() + imgEPCalculation->sizeHint().height() + 3);
    imgEPCalculation->setToolTip(GUserRequirementSetup() ? GUserRequirementSetup()->ReportUserRequirementSetup()
                                                         : QString());
    QStringList status;
    GetRationStatusLines(*h, status);
    lbRationHorseInformation->clear();
    lbRationHorseInformation->addItems(status);
    // The checkbox is read only here. WriteAndShow and the toggle button use this captured value
    // until the next Refresh, while saving to a file reads the checkbox directly.
    FNutrientErrorTextIncluded = cbNutrientErrorsInPrint->isChecked();
    QString path, html;
    // Writes the simple sheet; its path, HTML and result are not used here.
    WriteRationSheet(*h, rskSimple, FNutrientErrorTextIncluded, path, html);
    // The extended sheet is shown next, so the button offers the simple one. The URL handler may
    // adjust the caption once the extended sheet loads.
    btnSimpleRationsheet->setText(T("SimpleRationTxt"));
    if (QWidget* page = FPage; FWindow.pcFeeding->currentWidget() != page)
        FWindow.pcFeeding->setCurrentWidget(page);
    FPage->setUpdatesEnabled(true);
    // The ration page's tab rule: the meal sheet's tab only for a usable ration beyond pasture.
    FWindow.actTabcontrolsExecute(tpRation);
    WriteAndShow(rskExtended);
    FRefreshing = false;
}

// WriteRationSheet returning true means the sheet was written to Path. That file is then loaded
// and recorded. Otherwise the recorded path is cleared, so CurrentRationFileShown never names an
// old file, and the HTML is shown from memory.
void THorseRationPage::WriteAndShow(TRationSheetKind Kind)
{
    THorse* h = HO();
    if (!h)
        return;
    QString path, html;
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

// Rewrites the simple sheet, then RationSheetClick maps the button's current caption to the kind
// of sheet to show next and to the new caption. When the result is rskNone, only the caption
// changes.
void THorseRationPage::btnSimpleRationsheetClick()
{
    THorse* h = HO();
    if (!h)
        return;
    QString path, html;
    WriteRationSheet(*h, rskSimple, FNutrientErrorTextIncluded, path, html);
    QString caption;
    const TRationSheetKind kind = RationSheetClick(btnSimpleRationsheet->text(), caption);
    btnSimpleRationsheet->setText(caption);
    if (kind != rskNone)
        WriteAndShow(kind);
}

// The dialog opens empty each time. Accepted lines are appended to the horse's AgentMessage rather
// than replacing it, and the extended sheet is rewritten to include them. Cancelling changes
// nothing.
void THorseRationPage::btnAddRationCommentsClick()
{
    THorse* h = HO();
    if (!h)
        return;
    TfrmMemo* memo = frmMemo();
    memo->setWindowTitle(T("FeedingAdviceTxt"));
    memo->SetLines({});
    if (memo->exec() != QDialog::Accepted)
        return;
    h->AgentMessage = AppendRationComments(h->AgentMessage, memo->Lines());
    WriteAndShow(rskExtended);
}

// Drops all adviser comments from the horse and rewrites the extended sheet without them.
void THorseRationPage::btnClearRationCommentsClick()
{
    THorse* h = HO();
    if (!h)
        return;
    h->AgentMessage.clear();
    WriteAndShow(rskExtended);
}

void THorseRationPage::miSaveRationToFileClick()
{
    THorse* h = HO();
    if (!h)
        return;
    const QString fileName = AskSaveFileName(&FWindow, T("SaveRationfiletoTxt"), QStringLiteral("*.htm"),
                                             QStringLiteral("htm"), RationSheetSaveFolder(*h), RationSheetSaveName(*h));
    // An empty name means the dialog was cancelled.
    if (fileName.isEmpty())
        return;
    QString error;
    // The error detail is appended to the message only when the save returned one.
    if (!SaveRationSheetToFile(*h, cbNutrientErrorsInPrint->isChecked(), fileName, &error))
        UserNotifier().ShowMessage(T("CouldNotSaveTxt") + QStringLiteral(":\r\n") + fileName +
                                   (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error));
}

void THorseRationPage::otRationExit()
{
    THorse* h = HO();
    // The message appears only when FPriceMessage.Take() reports a pending price edit. Refresh
    // resets the latch, and the price-edit handler sets it again after that reset.
    if (h && FPriceMessage.Take())
        UserNotifier().ShowMessage(PriceChangedMessage(h->GetName()));
}

void THorseRationPage::otRationDblClick()
{
    THorse* h = HO();
    // An ID of 0 stands for no horse or no feed in the current row, and nothing opens.
    const int id = h ? FModel->FeedIDOfRow(otRation->currentIndex().row()) : 0;
    if (id == 0)
        return;
    // The feed is looked up by ID in the horse's own feed list; when nothing is found, nothing
    // opens.
    if (const std::shared_ptr<TFeed> feed = h->FeedList->GetFeed(id))
        ShowHtmlWindow(ReportComplete_NutrientValuesAsHTML(*feed), feed->FeedName(), wtMedium, false);
}

// Moves to the next row and wraps from the last row to the first. Example: with 3 rows, row 0 goes
// to row 1 and row 2 goes to row 0. With no current index, row() is -1, so the move goes to row 0
// in the price column; otherwise the column is kept.
void THorseRationPage::MoveToNextRationRow()
{
    const int rows = FModel->rowCount();
    if (rows == 0)
        return;
    const QModelIndex current = otRation->currentIndex();
    const int row = current.row() + 1 >= rows ? 0 : current.row() + 1;
    otRation->setCurrentIndex(FModel->index(row, current.isValid() ? current.column() : int(THorseRationModel::colPrice)));
}

bool THorseRationPage::eventFilter(QObject* Watched, QEvent* Event)
{
    // Return and Enter in the table are consumed (true), so the view never handles them itself.
    // Every other event takes the default path.
    if (Watched == otRation && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MoveToNextRationRow();
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}
