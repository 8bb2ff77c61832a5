// The feed editor's event-log panel, its page of texts per country and its page of brand
// tables and collection files: the views over FeedEditorServer, FeedEditorTexts and
// FeedEditorFiles (nutrition/feedpages).

#include "feedwindows/editor/frmFeedEditor.h"

#include "feedwindows/common/FeedWidgets.h"

#include "foundation/ui/WidgetNames.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feedpages/FeedEditorServer.h"
#include "output/ui/web/uWebViewHelper.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {



// The table refuses editing: an edit attempt (F2, typing) opens the row's text instead.
class TMetaInfoTableView : public QTableView {
public:
    // Keeps the callback that runs wherever the view would otherwise start an in-cell edit or take
    // Return.
    TMetaInfoTableView(QWidget* parent, std::function<void()> open) : QTableView(parent), FOpen(std::move(open)) {}

protected:
    // Only the keyboard triggers, F2 or a typed key on a valid cell, run the callback. Every
    // trigger returns false, so no cell editor is ever opened and the model's texts change only
    // through the edit panel.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent*) override
    {
        if (index.isValid() && (trigger == EditKeyPressed || trigger == AnyKeyPressed))
            FOpen();
        return false;
    }
    // Return and Enter are consumed here and never reach QTableView. Every other key goes on to
    // the base class, so arrow keys still move the current row.
    void keyPressEvent(QKeyEvent* event) override
    {
        // Return does what a double-click does.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            FOpen();
            return;
        }
        QTableView::keyPressEvent(event);
    }

private:
    // Run by Return, Enter, F2 and typed keys; the page passes the same handler it connects to
    // double-click.
    std::function<void()> FOpen;
};

} // namespace

// ---- the event log --------------------------------------------------------------------------

void TfrmFeedEditor::BuildEventLogPanel(QWidget* Parent)
{
    // The panel is a header row, with the log's title stretched and the two buttons after it, over
    // a read-only text area capped at 120 pixels. The caller places paEventLog; BuildTextsPanel
    // puts it under the web address row of the values page.
    paEventLog = NewNamed<QWidget>(Parent, "paEventLog");
    auto* log = new QVBoxLayout(paEventLog);
    log->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    paEventLogHeader = NewHeader(paEventLog, "paEventLogHeader", KBlackHeader, true);
    btnUpdateLog = NewPushButton(paEventLog, "btnUpdateLog");
    btnPrintEventLog = NewPushButton(paEventLog, "btnPrintEventLog");
    header->addWidget(paEventLogHeader, 1);
    header->addWidget(btnUpdateLog);
    header->addWidget(btnPrintEventLog);
    meLogg = NewNamed<QPlainTextEdit>(paEventLog, "meLogg");
    meLogg->setReadOnly(true);
    meLogg->setMaximumHeight(120);
    log->addLayout(header);
    log->addWidget(meLogg);
    connect(btnUpdateLog, &QPushButton::clicked, this, [this] { btnUpdateLogClick(); });
    connect(btnPrintEventLog, &QPushButton::clicked, this, [this] { btnPrintEventLogClick(); });
}

// The log area is refilled through DownloadFeedEventLog for the open feed.
void TfrmFeedEditor::btnUpdateLogClick()
{
    DownloadFeedEventLog();
}

// The lines are written to FeedLog.txt in the temp folder, read back into a QTextDocument and
// offered to a printer. The file is then removed. With no feed open, the title passed to
// FeedEventLogPrintLines is an empty name.
void TfrmFeedEditor::btnPrintEventLogClick()
{
    const TFeed* feed = FModel.EditFeed();
    const QStringList lines =
        FeedEventLogPrintLines(feed ? feed->FeedName() : QString(), meLogg->toPlainText().split(u'\n'));
    const QString file = QDir(TPreferences::TempFolder()).filePath(QStringLiteral("FeedLog.txt"));
    // The temp folder is created if absent, because the atomic save does not make folders.
    QDir().mkpath(TPreferences::TempFolder());
    QString error;
    // On a failed save the user sees the path and the error, and nothing is printed.
    if (!SaveFileAtomically(file, JoinCrLfTerminated(lines).toUtf8(), &error)) {
        UserNotifier().ShowMessage(T("CouldNotSaveTxt") + QStringLiteral(": ") + KCRLF + file + KCRLF + error);
        return;
    }
    QFile saved(file);
    QTextDocument document;
    // If the saved file cannot be opened, the document stays empty; the printer is still offered.
    if (saved.open(QIODevice::ReadOnly))
        document.setPlainText(QString::fromUtf8(saved.readAll()));
    saved.close();
    QPrinter printer;
    printer.setDocName(file);
    if (AskPrinter(&printer, this))
        document.print(&printer);
    // Removed whether the print dialog was accepted or cancelled.
    QFile::remove(file);
}

// ---- texts per country ----------------------------------------------------------------------

void TfrmFeedEditor::BuildTextsPage()
{
    // From top to bottom: a header, the selection row (three source radios and the ready button),
    // and then the table and the edit panel side by side, weighted 3 to 2. Both of those stay
    // hidden until PrepareInternationalization shows the table and a row is opened.
    auto* page = new QVBoxLayout(tsFeedInternationalization);
    paFeedInternationalizationHeader = NewHeader(tsFeedInternationalization, "paFeedInternationalizationHeader", KBlackHeader, true);
    page->addWidget(paFeedInternationalizationHeader);

    paInfoSelection = NewNamed<QWidget>(tsFeedInternationalization, "paInfoSelection");
    auto* selection = new QHBoxLayout(paInfoSelection);
    selection->setContentsMargins(0, 0, 0, 0);
    rgTextSource = NewNamed<QGroupBox>(paInfoSelection, "rgTextSource");
    auto* radios = new QHBoxLayout(rgTextSource);
    auto* group = new QButtonGroup(rgTextSource);
    // Button id i is also the index into rbTextSource. rgTextSourceClick range-checks the id
    // against itFeedName..itFeedURL, and the translation code indexes rbTextSource by those same
    // values, so both sides must keep the same order.
    for (int i = 0; i < 3; ++i) {
        rbTextSource[i] = new QRadioButton(rgTextSource);
        rbTextSource[i]->setObjectName(QStringLiteral("rgTextSource%1").arg(i));
        radios->addWidget(rbTextSource[i]);
        group->addButton(rbTextSource[i], i);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { rgTextSourceClick(id); });
    btnInternationalizationReady = NewPushButton(paInfoSelection, "btnInternationalizationReady");
    selection->addWidget(rgTextSource, 1);
    selection->addWidget(btnInternationalizationReady);
    connect(btnInternationalizationReady, &QPushButton::clicked, this, [this] { btnInternationalizationReadyClick(); });
    page->addWidget(paInfoSelection);

    auto* columns = new QHBoxLayout;
    paInfoTable = NewNamed<QWidget>(tsFeedInternationalization, "paInfoTable");
    auto* table = new QVBoxLayout(paInfoTable);
    table->setContentsMargins(0, 0, 0, 0);
    lblUserinstructions = NewWrappedLabel(paInfoTable, "lblUserinstructions");
    // Keyboard edit attempts and Return on this view go to the same handler as a double-click.
    auto* view = new TMetaInfoTableView(paInfoTable, [this] { otMetaInfoDblClick(); });
    otMetaInfo = view;
    otMetaInfo->setObjectName(QStringLiteral("otMetaInfo"));
    // FTextsTable reads from FTexts and must be refreshed after FTexts changes.
    FTextsTable = new TFeedTextsTableModel(FTexts, this);
    otMetaInfo->setModel(FTextsTable);
    otMetaInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    otMetaInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers make F2 and typed keys reach the view's edit override. Double-click is left
    // out and is handled by the doubleClicked connection below.
    otMetaInfo->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    otMetaInfo->horizontalHeader()->setStretchLastSection(true);
    otMetaInfo->verticalHeader()->hide();
    otMetaInfo->setColumnWidth(0, 200);
    connect(otMetaInfo, &QTableView::doubleClicked, this, [this] { otMetaInfoDblClick(); });
    table->addWidget(lblUserinstructions);
    table->addWidget(otMetaInfo, 1);
    columns->addWidget(paInfoTable, 3);

    paTextEdit = NewNamed<QWidget>(tsFeedInternationalization, "paTextEdit");
    auto* edit = new QVBoxLayout(paTextEdit);
    edit->setContentsMargins(0, 0, 0, 0);
    paEditTextHeader = NewHeader(paTextEdit, "paEditTextHeader", KBlackHeader, true);
    edInternationalization = NewNamed<QPlainTextEdit>(paTextEdit, "edInternationalization");
    edInternationalization->setTabChangesFocus(true);
    edit->addWidget(paEditTextHeader);
    edit->addWidget(edInternationalization, 1);
    auto* buttons = new QHBoxLayout;
    btnEditMetaInfoOK = NewPushButton(paTextEdit, "btnEditMetaInfoOK");
    btnCancelMetaInfo = NewPushButton(paTextEdit, "btnCancelMetaInfo");
    btnCopyMetaInfo = NewPushButton(paTextEdit, "btnCopyMetaInfo");
    btnStartFromOrigin = NewPushButton(paTextEdit, "btnStartFromOrigin");
    btnPasteMetaInfo = NewPushButton(paTextEdit, "btnPasteMetaInfo");
    btnClearMetaInfo = NewPushButton(paTextEdit, "btnClearMetaInfo");
    // Six buttons, each mapped to a TTextButton value. All of them go to btnEditMetaInfoOKClick,
    // which switches on that value.
    const std::pair<QPushButton*, TTextButton> actions[] = {
        {btnEditMetaInfoOK, tbOK},       {btnCancelMetaInfo, tbCancel},  {btnCopyMetaInfo, tbCopy},
        {btnStartFromOrigin, tbStartFromOrigin}, {btnPasteMetaInfo, tbPaste}, {btnClearMetaInfo, tbClear}};
    for (const auto& [button, action] : actions) {
        buttons->addWidget(button);
        // The button's action is captured by value, so each lambda keeps its own value after the
        // loop ends.
        const TTextButton which = action;
        connect(button, &QPushButton::clicked, this, [this, which] { btnEditMetaInfoOKClick(which); });
    }
    edit->addLayout(buttons);
    columns->addWidget(paTextEdit, 2);
    page->addLayout(columns, 1);
    // Hidden at build time; with no feed open, PrepareInternationalization keeps them hidden.
    paInfoTable->hide();
    paTextEdit->hide();
}

// The current cell is remembered across the refresh and restored by the same row and column. This
// keeps the row being edited selected, so OK still saves to the right country.
void TfrmFeedEditor::RefreshTextsTable()
{
    const QModelIndex current = otMetaInfo->currentIndex();
    FTextsTable->Refresh();
    if (current.isValid())
        otMetaInfo->setCurrentIndex(FTextsTable->index(current.row(), current.column()));
}

// Both panels are hidden first; with no open feed they stay hidden and nothing else changes.
// FTexts receives the values page's current, possibly unsaved, name, origin, recommendation and
// web address. The origin is turned from its native country name in the combo into a country code.
void TfrmFeedEditor::PrepareInternationalization()
{
    paInfoTable->hide();
    paTextEdit->hide();
    TFeed* feed = FModel.EditFeed();
    if (!feed)
        return;
    FTexts.PrepareInternationalization(*feed, edFeedname->text(), CountryCodeFromNativeName(cbFeedOrigin->currentText()),
                                       edFeedRecommendation->toPlainText(), edFeedURL->text());
    // setChecked does not emit idClicked, so rgTextSourceClick does not run and the editor text is
    // left untouched.
    rbTextSource[itFeedDescription]->setChecked(true);
    btnStartFromOrigin->setToolTip(T("OriginTextTxt") + QStringLiteral(" (") + CountryNativeName(feed->Origin()) +
                                   QStringLiteral(")"));
    paFeedInternationalizationHeader->setText(T("InternationalizeFeedInformationForExportUseTxt") +
                                              QStringLiteral(": ") + FModel.FeedHeaderText());
    FTextsTable->Refresh();
    // Row 0, column 1 is made current, so Return or F2 opens the first country's text without a
    // click first.
    otMetaInfo->setCurrentIndex(FTextsTable->index(0, 1));
    paInfoTable->show();
}

// Ids outside itFeedName..itFeedURL are ignored. Otherwise the source is stored in FTexts, the
// table is refreshed for that source and the matching radio is checked.
void TfrmFeedEditor::rgTextSourceClick(int Index)
{
    if (Index < itFeedName || Index > itFeedURL)
        return;
    FTexts.SelectedTextSource = static_cast<TInternationalizationTextType>(Index);
    rbTextSource[Index]->setChecked(true);
    RefreshTextsTable();
    const TFeed* feed = FModel.EditFeed();
    // The name and the address start from the feed's own; a description is kept.
    if (feed && FTexts.SelectedTextSource != itFeedDescription)
        edInternationalization->setPlainText(FTexts.OwnText(*feed));
}

void TfrmFeedEditor::otMetaInfoDblClick()
{
    // A country of 0 for the current row, or no open feed, leaves the edit panel closed.
    const int country = FTexts.CountryOfRow(otMetaInfo->currentIndex().row());
    if (!country || !FModel.HasFeed())
        return;
    // The editor is loaded with the stored text for the selected source and that country. The
    // panel header names the country in its own language.
    edInternationalization->setPlainText(FTexts.LocalizedText(FTexts.SelectedTextSource, country));
    paEditTextHeader->setText(T("EditTextTxt") + QStringLiteral(": ") + CountryNativeName(country));
    paTextEdit->show();
    edInternationalization->setFocus();
}

// Dispatches the six edit-panel buttons. Only OK stores anything, and it goes through
// FTexts.SaveText for the table's current row.
void TfrmFeedEditor::btnEditMetaInfoOKClick(TTextButton Button)
{
    const TFeed* feed = FModel.EditFeed();
    switch (Button) {
    case tbOK:
        if (!feed)
            return;
        // Only srStored clears and hides the panel and moves focus back to the table. Any other
        // result leaves the typed text in place.
        if (FTexts.SaveText(*feed, otMetaInfo->currentIndex().row(), edInternationalization->toPlainText()) !=
            TFeedEditorTexts::srStored)
            return; // Cancelled or not taken: the panel keeps the text.
        RefreshTextsTable();
        otMetaInfo->setFocus();
        edInternationalization->clear();
        paTextEdit->hide();
        break;
    case tbCopy:
        // The whole text is selected, so the user sees what went to the clipboard. The full text
        // is copied, not just a prior selection.
        edInternationalization->selectAll();
        QApplication::clipboard()->setText(edInternationalization->toPlainText());
        RefreshTextsTable();
        break;
    case tbPaste:
        // The clipboard text goes in at the cursor.
        edInternationalization->insertPlainText(QApplication::clipboard()->text());
        RefreshTextsTable();
        break;
    case tbCancel:
        // The typed text is dropped without saving, and focus returns to the table.
        edInternationalization->clear();
        paTextEdit->hide();
        RefreshTextsTable();
        otMetaInfo->setFocus();
        break;
    case tbStartFromOrigin:
        // The editor's text is replaced by the feed's own text for the selected source. Nothing is
        // stored until OK.
        if (feed)
            edInternationalization->setPlainText(FTexts.OwnText(*feed));
        break;
    case tbClear:
        edInternationalization->clear();
        break;
    }
}

// The values tab is made visible and brought to the front. This page's own tab is left as it is.
void TfrmFeedEditor::btnInternationalizationReadyClick()
{
    pcForm->setTabVisible(pcForm->indexOf(tsFeedValues), true);
    pcForm->setCurrentWidget(tsFeedValues);
}

// ---- brand tables and collection files --------------------------------------------------------

void TfrmFeedEditor::BuildFilesPage()
{
    // Two columns of equal stretch: the CSV import on the left and the feed collection file panel
    // on the right.
    auto* page = new QHBoxLayout(tsHandleExcelFeeds);
    auto* csv = new QVBoxLayout;
    btnLoadFromCSVFile = NewPushButton(tsHandleExcelFeeds, "btnLoadFromCSVFile");
    lbReadFeeds = NewPickList(tsHandleExcelFeeds, "lbReadFeeds");
    btnPostFeedsFromCSVFile = NewPushButton(tsHandleExcelFeeds, "btnPostFeedsFromCSVFile");
    btnClear = NewPushButton(tsHandleExcelFeeds, "btnClear");
    btnSaveAsFeedCollection = NewPushButton(tsHandleExcelFeeds, "btnSaveAsFeedCollection");
    btnPostFeedsFromCSVFile->setText(T("PostFeedsToServerTxt"));
    btnSaveAsFeedCollection->setText(T("SaveAsFeedCollectionTxt"));
    csv->addWidget(btnLoadFromCSVFile);
    csv->addWidget(lbReadFeeds, 1);
    auto* csvButtons = new QHBoxLayout;
    csvButtons->addWidget(btnPostFeedsFromCSVFile);
    csvButtons->addWidget(btnClear);
    csvButtons->addWidget(btnSaveAsFeedCollection);
    csv->addLayout(csvButtons);
    page->addLayout(csv, 1);

    paLoadfromFeedCollection = NewNamed<QWidget>(tsHandleExcelFeeds, "paLoadfromFeedCollection");
    auto* collection = new QVBoxLayout(paLoadfromFeedCollection);
    lblFeedCollectionHandler = NewHeader(paLoadfromFeedCollection, "lblFeedCollectionHandler", KBlackHeader, true);
    btnLoadFromXMLFile = NewPushButton(paLoadfromFeedCollection, "btnLoadFromXMLFile");
    lblTestFeeds = NewWrappedLabel(paLoadfromFeedCollection, "lblTestFeeds");
    lbFeedCollectionFeeds = NewPickList(paLoadfromFeedCollection, "lbFeedCollectionFeeds");
    btnFeedsToServer = NewPushButton(paLoadfromFeedCollection, "btnFeedsToServer");
    collection->addWidget(lblFeedCollectionHandler);
    collection->addWidget(btnLoadFromXMLFile);
    collection->addWidget(lblTestFeeds);
    collection->addWidget(lbFeedCollectionFeeds, 1);
    collection->addWidget(btnFeedsToServer);
    page->addWidget(paLoadfromFeedCollection, 1);

    connect(btnLoadFromCSVFile, &QPushButton::clicked, this, [this] { btnLoadFromCSVFileClick(); });
    connect(btnPostFeedsFromCSVFile, &QPushButton::clicked, this, [this] { btnPostFeedsFromCSVFileClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    // This button only tells the user the action is not available yet.
    connect(btnSaveAsFeedCollection, &QPushButton::clicked, this,
            [] { UserNotifier().ShowMessage(T("NotAvailableYetTxt")); });
    connect(btnLoadFromXMLFile, &QPushButton::clicked, this, [this] { btnLoadFromXMLFileClick(); });
    connect(btnFeedsToServer, &QPushButton::clicked, this, [this] { btnFeedsToServerClick(); });
    // itemActivated fires on double-click or Return. Both lists share one handler, and the sender
    // is passed so it knows which feeds to search.
    connect(lbReadFeeds, &QListWidget::itemActivated, this, [this] { lbReadFeedsDblClick(lbReadFeeds); });
    connect(lbFeedCollectionFeeds, &QListWidget::itemActivated, this,
            [this] { lbReadFeedsDblClick(lbFeedCollectionFeeds); });
}

// Sets the user-facing texts of the event log panel, the texts page and the files page. The texts
// page header gets its plain title here; PrepareInternationalization appends the feed's header
// text when a feed is prepared.
void TfrmFeedEditor::TranslateTextsAndFilesPages()
{
    paEventLogHeader->setText(T("FeedLogTxt"));
    btnUpdateLog->setText(T("UpdateTxt"));
    btnPrintEventLog->setText(T("PrintTxt"));
    meLogg->setAccessibleName(T("FeedLogTxt"));

    pcForm->setTabText(pcForm->indexOf(tsFeedInternationalization), T("InternationalizationTxt"));
    paFeedInternationalizationHeader->setText(T("InternationalizeFeedInformationForExportUseTxt"));
    paEditTextHeader->setText(T("EditTextTxt"));
    rgTextSource->setTitle(T("TextTxt"));
    rbTextSource[itFeedName]->setText(T("FeedNameTxt"));
    rbTextSource[itFeedDescription]->setText(T("RecommendationsForFeedUseTxt"));
    rbTextSource[itFeedURL]->setText(T("FeedWebAddressTxt"));
    lblUserinstructions->setText(T("UserInstructions1Txt") + KCRLF + T("UserInstructions2Txt") + KCRLF +
                                 T("UserInstructions3Txt"));
    btnInternationalizationReady->setText(T("CloseTxt"));
    btnInternationalizationReady->setToolTip(T("CloseTxt") + QStringLiteral(" ") + TLower("InternationalizationTxt"));
    btnEditMetaInfoOK->setText(T("SaveTxt"));
    btnEditMetaInfoOK->setToolTip(T("SaveToTxt") + QStringLiteral(" ") + TranslateNoun(QStringLiteral("ServerTxt")) +
                                  QStringLiteral(" (") + T("PublishTxt") + QStringLiteral(")"));
    btnCancelMetaInfo->setText(T("CancelTxt"));
    btnCopyMetaInfo->setText(T("CopyTxt"));
    btnCopyMetaInfo->setToolTip(T("CopyToClipBoardTxt"));
    btnPasteMetaInfo->setText(T("PasteTxt"));
    btnPasteMetaInfo->setToolTip(T("PasteFromClipBoardTxt"));
    btnStartFromOrigin->setText(T("TextTxt"));
    btnClearMetaInfo->setText(T("ClearTxt"));
    otMetaInfo->setAccessibleName(T("InternationalizationTxt"));
    edInternationalization->setAccessibleName(T("EditTextTxt"));

    // The files tab title and the brand export button share the same "Excel files" caption.
    pcForm->setTabText(pcForm->indexOf(tsHandleExcelFeeds), QStringLiteral("Excel ") + TLower("FilesTxt"));
    btnSaveBrandAsExcelFile->setText(QStringLiteral("Excel ") + TLower("FilesTxt"));
    btnSaveBrandAsExcelFile->setToolTip(T("SaveTxt") + QStringLiteral(" (.csv)"));
    lblFeedCollectionHandler->setText(T("FeedsFromFeedCollectionFileTxt"));
    btnLoadFromCSVFile->setText(T("LoadFromFileTxt") + QStringLiteral(" (.csv)"));
    btnLoadFromXMLFile->setText(T("LoadFromFileTxt") + QStringLiteral(" (.xml)"));
    btnFeedsToServer->setText(T("SaveOnServerTxt"));
    btnClear->setText(T("ClearTxt"));
    lbReadFeeds->setAccessibleName(T("FeedsTxt") + QStringLiteral(" (.csv)"));
    lbFeedCollectionFeeds->setAccessibleName(T("FeedsTxt") + QStringLiteral(" (.xml)"));
    // The count left by an earlier collection load is removed.
    lblTestFeeds->clear();
}

void TfrmFeedEditor::btnSaveBrandAsExcelFileClick()
{
    // The model's selected brand is used; if it is 0, the brand combo's current data is used. If
    // both give 0, the user is asked to select a brand and nothing is exported.
    const int brand = FModel.SelectedBrandID() ? FModel.SelectedBrandID() : cbBrand->currentData().toInt();
    if (!brand) {
        UserNotifier().ShowMessage(T("SelectBrandTxt"));
        return;
    }
    ExportBrandFeedsCSV(brand);
}

void TfrmFeedEditor::btnLoadFromCSVFileClick()
{
    const QString file = AskOpenFileName(this, T("SelectFileTxt"),
                                         QStringLiteral("Excel ") + TLower("FilesTxt") + QStringLiteral(" (*.csv)"),
                                         TPreferences::UserCSVFilesFolder());
    // A cancelled dialog returns an empty name and keeps the current list.
    if (file.isEmpty())
        return;
    // The list is emptied before the import. A failed import therefore leaves it empty rather than
    // showing the previous file's feeds.
    lbReadFeeds->clear();
    if (FImport.ImportFeedsFromCSVFile(file))
        lbReadFeeds->addItems(FImport.FeedNames());
}

void TfrmFeedEditor::btnPostFeedsFromCSVFileClick()
{
    // Posts the feeds FImport holds from the last successful CSV read.
    FImport.PostReadFeeds();
}

void TfrmFeedEditor::btnClearClick()
{
    // The list and the import's held feeds are cleared together, so the list always shows what
    // posting would send.
    lbReadFeeds->clear();
    FImport.Clear();
}

void TfrmFeedEditor::btnLoadFromXMLFileClick()
{
    const QString file = AskOpenFileName(
        this, T("SelectFileTxt"), QStringLiteral("FeedCollection ") + TLower("FilesTxt") + QStringLiteral(" (*.xml)"),
        TPreferences::FeedsFolder());
    if (file.isEmpty())
        return;
    // The loaded feeds replace the held collection entirely, and the list is rebuilt from them.
    FEditorFeedCollection = LoadFeedCollectionFeeds(file);
    lbFeedCollectionFeeds->clear();
    for (const auto& feed : FEditorFeedCollection)
        lbFeedCollectionFeeds->addItem(feed->FeedName());
    // The label shows the count followed by the translated texts, for example 12 and then the
    // feeds and double-click hints.
    lblTestFeeds->setText(QString::number(FEditorFeedCollection.size()) + QStringLiteral(" ") + T("FeedsTxt") +
                          T("DblClickToShowTxt"));
}

void TfrmFeedEditor::btnFeedsToServerClick()
{
    // Publishes the collection held from the last XML load.
    PublishFeedCollectionFeeds(FEditorFeedCollection);
}

// Feeds are matched to the activated item by name, ignoring case. Each match shows its values as
// XML, so duplicate names give one message per feed; no match shows nothing.
void TfrmFeedEditor::lbReadFeedsDblClick(QListWidget* Source)
{
    const QListWidgetItem* item = Source->currentItem();
    if (!item)
        return;
    // The list that fired the activation decides which feeds are searched: the CSV import's or the
    // loaded collection's.
    const auto& feeds = Source == lbReadFeeds ? FImport.Feeds() : FEditorFeedCollection;
    for (const auto& feed : feeds)
        if (QString::compare(feed->FeedName(), item->text(), Qt::CaseInsensitive) == 0)
            UserNotifier().ShowMessage(T("FeedAsXmlTxt") + KCRLF + KCRLF +
                                       feed->ReportValuesAsXML());
}
