/*
 * The feed editor's page for translating a feed's texts. Radio buttons choose the text kind, a
 * grid shows the model's table of texts, and a side panel with a plain-text editor edits one row's
 * text. A double-click, Return, F2 or typing in the grid all lead to OpenCurrentRow, which asks
 * the model to open the row and fills the panel. The panel's buttons then save, cancel, copy,
 * paste, restore the feed's own text or clear. The page follows only the editor's Feed change, and
 * OnShown queues the model's Prepare for after the page change has finished.
 */
#include "FeedEditorTextsPage.h"

#include "feedwindows/common/FeedWidgets.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/uGridView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>

namespace {

// The table is not edited in place: an edit attempt (F2, typing) opens the row's text.
class TOpenRowInsteadDelegate final : public QStyledItemDelegate {
public:
    TOpenRowInsteadDelegate(QObject* Parent, std::function<void()> Open)
        : QStyledItemDelegate(Parent), FOpen(std::move(Open))
    {
    }
    // No editor is ever returned, so no cell is edited in place.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Queued: the grid ends its edit attempt first.
        QMetaObject::invokeMethod(const_cast<TOpenRowInsteadDelegate*>(this), FOpen, Qt::QueuedConnection);
        return nullptr;
    }

private:
    std::function<void()> FOpen;
};

} // namespace

TFeedEditorTextsPage::TFeedEditorTextsPage(IFeedEditorWindow& EditorWindow, QWidget* Page)
    : TFeedEditorPage(EditorWindow, epTexts, Page, TFeedEditorChange::Feed), FModel(EditorWindow.Editor())
{
    auto* page = new QVBoxLayout(Page);
    paFeedInternationalizationHeader =
        NewHeader(Page, "paFeedInternationalizationHeader", KBlackHeader, true);
    page->addWidget(paFeedInternationalizationHeader);
    BuildSelection(page);
    auto* columns = new QHBoxLayout;
    BuildTable(columns);
    BuildPanel(columns);
    page->addLayout(columns, 1);
    // Both parts start hidden, and Refresh shows them only when there is a feed, the grid also
    // needs countries to translate to, and the panel also needs the model's panel to be open.
    paInfoTable->hide();
    paTextEdit->hide();
}

void TFeedEditorTextsPage::BuildSelection(QVBoxLayout* Layout)
{
    auto* paInfoSelection = NewNamed<QWidget>(Page(), "paInfoSelection");
    auto* selection = new QHBoxLayout(paInfoSelection);
    selection->setContentsMargins(0, 0, 0, 0);
    rgTextSource = NewNamed<QGroupBox>(paInfoSelection, "rgTextSource");
    auto* radios = new QHBoxLayout(rgTextSource);
    auto* group = new QButtonGroup(rgTextSource);
    // The button IDs 0 to 2 are used as text kinds, and Retranslate and Refresh index rbTextSource
    // by those same kind values.
    for (int i = 0; i < 3; ++i) {
        rbTextSource[i] = new QRadioButton(rgTextSource);
        rbTextSource[i]->setObjectName(QStringLiteral("rgTextSource%1").arg(i));
        radios->addWidget(rbTextSource[i]);
        group->addButton(rbTextSource[i], i);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int Id) {
        // Any ID outside itFeedName to itFeedURL is ignored.
        if (Id < itFeedName || Id > itFeedURL)
            return;
        // When ChooseKind returns a text the editor shows it; an empty optional leaves the
        // editor's text as it is.
        if (const std::optional<QString> text = FModel.ChooseKind(static_cast<TInternationalizationTextType>(Id)))
            edInternationalization->setPlainText(*text);
        RefreshTable();
    });
    btnInternationalizationReady = NewPushButton(paInfoSelection, "btnInternationalizationReady");
    selection->addWidget(rgTextSource, 1);
    selection->addWidget(btnInternationalizationReady);
    connect(btnInternationalizationReady, &QPushButton::clicked, this, [this] { Window.ShowPage(epFeedValues); });
    Layout->addWidget(paInfoSelection);
}

void TFeedEditorTextsPage::BuildTable(QHBoxLayout* Columns)
{
    paInfoTable = NewNamed<QWidget>(Page(), "paInfoTable");
    auto* table = new QVBoxLayout(paInfoTable);
    table->setContentsMargins(0, 0, 0, 0);
    lblUserinstructions = NewWrappedLabel(paInfoTable, "lblUserinstructions");
    otMetaInfo = NewNamed<TGridView>(paInfoTable, "otMetaInfo");
    otMetaInfo->setModel(&FModel.Table());
    otMetaInfo->setItemDelegate(new TOpenRowInsteadDelegate(otMetaInfo, [this] { OpenCurrentRow(); }));
    otMetaInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    otMetaInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    // DoubleClicked is not an edit trigger; a double-click reaches OpenCurrentRow through
    // activated instead.
    otMetaInfo->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    otMetaInfo->setTabKeyNavigation(false);
    otMetaInfo->horizontalHeader()->setStretchLastSection(true);
    otMetaInfo->verticalHeader()->hide();
    // The first column is 200 pixels wide, and the last column stretches to fill the rest.
    otMetaInfo->setColumnWidth(0, 200);
    // A double-click and Return open the row's text.
    connect(otMetaInfo, &QAbstractItemView::activated, this, [this] { OpenCurrentRow(); });
    table->addWidget(lblUserinstructions);
    table->addWidget(otMetaInfo, 1);
    Columns->addWidget(paInfoTable, 3);
}

void TFeedEditorTextsPage::BuildPanel(QHBoxLayout* Columns)
{
    paTextEdit = NewNamed<QWidget>(Page(), "paTextEdit");
    auto* edit = new QVBoxLayout(paTextEdit);
    edit->setContentsMargins(0, 0, 0, 0);
    paEditTextHeader = NewHeader(paTextEdit, "paEditTextHeader", KBlackHeader, true);
    edInternationalization = NewNamed<QPlainTextEdit>(paTextEdit, "edInternationalization");
    // Tab moves focus out of the editor instead of inserting a tab character.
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
    const std::pair<QPushButton*, TTextButton> actions[] = {
        {btnEditMetaInfoOK, tbOK},       {btnCancelMetaInfo, tbCancel},  {btnCopyMetaInfo, tbCopy},
        {btnStartFromOrigin, tbStartFromOrigin}, {btnPasteMetaInfo, tbPaste}, {btnClearMetaInfo, tbClear}};
    for (const auto& [button, action] : actions) {
        buttons->addWidget(button);
        const TTextButton which = action;
        connect(button, &QPushButton::clicked, this, [this, which] { PanelButton(which); });
    }
    edit->addLayout(buttons);
    Columns->addWidget(paTextEdit, 2);
    // Escape in the panel is its Cancel, not the editor's close.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), paTextEdit);
    // The shortcut fires only while focus is inside the panel, so Escape elsewhere on the page is
    // left to other handlers.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { PanelButton(tbCancel); });
}

void TFeedEditorTextsPage::Retranslate()
{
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
    // The button's tooltip comes from the model's OriginHint in Refresh.
    btnStartFromOrigin->setText(T("TextTxt"));
    btnClearMetaInfo->setText(T("ClearTxt"));
    otMetaInfo->setAccessibleName(T("InternationalizationTxt"));
    edInternationalization->setAccessibleName(T("EditTextTxt"));
    RefreshNow();
}

void TFeedEditorTextsPage::OnShown()
{
    // The fetch may tell of a failure: it runs after the page change has finished.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // If the user has already left the page when the queued call runs, no fetch is made.
            if (!Showing())
                return;
            FModel.Prepare();
            edInternationalization->clear();
            RefreshNow();
            // The current cell starts at row 0, column 1.
            otMetaInfo->setCurrentIndex(FModel.Table().index(0, 1));
        },
        Qt::QueuedConnection);
}

void TFeedEditorTextsPage::Refresh()
{
    // Without a feed the header keeps the caption set by Retranslate.
    const bool feed = Editor().HasFeed();
    if (feed)
        paFeedInternationalizationHeader->setText(FModel.HeaderText());
    rbTextSource[FModel.Kind()]->setChecked(true);
    btnStartFromOrigin->setToolTip(FModel.OriginHint());
    RefreshTable();
    paInfoTable->setVisible(feed && !FModel.Texts().TranslateCountries().isEmpty());
    paEditTextHeader->setText(FModel.PanelHeader());
    paTextEdit->setVisible(feed && FModel.PanelOpen());
}

void TFeedEditorTextsPage::RefreshTable()
{
    // The current cell is kept across the table's Refresh and set again at the same row and
    // column.
    const QModelIndex current = otMetaInfo->currentIndex();
    FModel.Table().Refresh();
    if (current.isValid())
        otMetaInfo->setCurrentIndex(FModel.Table().index(current.row(), current.column()));
}

void TFeedEditorTextsPage::OpenCurrentRow()
{
    // An invalid current index passes row -1. When OpenRow refuses, the panel and the editor stay
    // as they are.
    if (!FModel.OpenRow(otMetaInfo->currentIndex().row()))
        return;
    edInternationalization->setPlainText(FModel.PanelStartText());
    paEditTextHeader->setText(FModel.PanelHeader());
    paTextEdit->show();
    edInternationalization->setFocus();
}

void TFeedEditorTextsPage::PanelButton(TTextButton Button)
{
    switch (Button) {
    case tbOK: {
        const QModelIndex current = otMetaInfo->currentIndex();
        // Any result other than srStored returns early, leaving the panel open with its text and
        // the focus where it was.
        if (FModel.Save(edInternationalization->toPlainText()) != TFeedEditorTexts::srStored)
            return; // Cancelled or not taken: the panel keeps the text.
        FModel.Table().Refresh();
        // After a save the same cell becomes current again, focus goes back to the grid, and the
        // panel is emptied and hidden.
        otMetaInfo->setCurrentIndex(FModel.Table().index(current.row(), current.column()));
        otMetaInfo->setFocus();
        edInternationalization->clear();
        paTextEdit->hide();
        break;
    }
    case tbCopy:
        // selectAll only marks the text for the user; the clipboard gets the whole text either
        // way.
        edInternationalization->selectAll();
        QApplication::clipboard()->setText(edInternationalization->toPlainText());
        RefreshTable();
        break;
    case tbPaste:
        // The pasted text replaces any selection or goes in at the cursor.
        edInternationalization->insertPlainText(QApplication::clipboard()->text());
        RefreshTable();
        break;
    case tbCancel:
        // The model closes its panel first, so a later Refresh keeps the panel hidden.
        FModel.ClosePanel();
        edInternationalization->clear();
        paTextEdit->hide();
        RefreshTable();
        otMetaInfo->setFocus();
        break;
    case tbStartFromOrigin:
        // The feed's own text only goes into the editor; nothing is stored until Save.
        edInternationalization->setPlainText(FModel.OwnText());
        break;
    case tbClear:
        edInternationalization->clear();
        break;
    }
}
