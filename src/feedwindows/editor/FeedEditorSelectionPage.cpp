/*
 * Builds the feed editor's selection page and connects it to TFeedEditorSelectionModel, which
 * wraps the editor model. The constructor lays out a header, the rights texts, the brand row, a
 * panel with the task buttons, the feed list and the last-updates list, and the export and close
 * buttons at the bottom. ConnectHandlers sends each user action to the model and then calls Ran.
 * Ran refreshes now if the page is shown and otherwise marks it dirty. Refresh takes every text,
 * the brand box, the enabled states and both lists from the model while their signals are blocked,
 * so filling the widgets does not feed selections back into the model.
 */
#include "FeedEditorSelectionPage.h"

#include "feedwindows/common/FeedWidgets.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedpages/FeedEditorFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each list item keeps its feed ID under this role, and FeedIDOf reads the same role back.
constexpr int KListedFeedIDRole = Qt::UserRole + 1;

void FillFeedList(QListWidget* List, const QList<TFeedEditorListEntry>& Entries, int Selected)
{
    // The blocker stops clear and setCurrentItem from firing itemSelectionChanged, whose handler
    // would call SelectFeed while the list is being rebuilt.
    const QSignalBlocker block(List);
    List->clear();
    for (const TFeedEditorListEntry& entry : Entries) {
        auto* item = new QListWidgetItem(entry.Text, List);
        item->setData(KListedFeedIDRole, entry.FeedID);
        // A Selected of 0 marks no item; the last-updates list always passes 0.
        if (Selected && entry.FeedID == Selected) {
            List->setCurrentItem(item);
            item->setSelected(true);
        }
    }
}

int FeedIDOf(const QListWidgetItem* Item)
{
    // A null item gives 0, the same value the page uses for no feed.
    return Item ? Item->data(KListedFeedIDRole).toInt() : 0;
}

} // namespace

TFeedEditorSelectionPage::TFeedEditorSelectionPage(IFeedEditorWindow& EditorWindow, QWidget* Page)
    : TFeedEditorPage(EditorWindow, epSelectFeed, Page,
                      TFeedEditorChange::Brand | TFeedEditorChange::Feeds | TFeedEditorChange::Feed),
      FModel(EditorWindow.Editor())
{
    auto* page = new QVBoxLayout(Page);
    paFeedEditorTaskHandler = NewHeader(Page, "paFeedEditorTaskHandler", KBlackHeader, true);
    page->addWidget(paFeedEditorTaskHandler);
    lblUserRights = NewNamed<QLabel>(Page, "lblUserRights");
    lblBrandsForEdit = NewNamed<QLabel>(Page, "lblBrandsForEdit");
    lblBrandsForEdit->setWordWrap(true);
    page->addWidget(lblUserRights);
    page->addWidget(lblBrandsForEdit);
    BuildBrandRow(page);

    paFeedEditorControlsAndFeed = NewNamed<QWidget>(Page, "paFeedEditorControlsAndFeed");
    auto* columns = new QHBoxLayout(paFeedEditorControlsAndFeed);
    columns->setContentsMargins(0, 0, 0, 0);
    BuildTasks(columns);
    BuildLists(columns);
    page->addWidget(paFeedEditorControlsAndFeed, 1);
    // Without a brand's panel the space stays empty below the brand row.
    page->addStretch();

    auto* bottom = new QHBoxLayout;
    btnSaveBrandAsExcelFile = NewPushButton(Page, "btnSaveBrandAsExcelFile");
    bottom->addWidget(btnSaveBrandAsExcelFile);
    bottom->addStretch();
    btnCloseFeedEditor = NewPushButton(Page, "btnCloseFeedEditor");
    bottom->addWidget(btnCloseFeedEditor);
    page->addLayout(bottom);
    ConnectHandlers();
}

void TFeedEditorSelectionPage::BuildBrandRow(QVBoxLayout* Layout)
{
    QWidget* Page = this->Page();
    auto* brandRow = new QHBoxLayout;
    lblBrand = NewNamed<QLabel>(Page, "lblBrand");
    cbBrand = NewNamed<QComboBox>(Page, "cbBrand");
    cbBrand->setMinimumWidth(260);
    lblBrand->setBuddy(cbBrand);
    lblBrandCountryDistribution = NewNamed<QLabel>(Page, "lblBrandCountryDistribution");
    btnFeedEditorHelp = NewHelpButton(Page, "btnFeedEditorHelp");
    brandRow->addWidget(lblBrand);
    brandRow->addWidget(cbBrand);
    brandRow->addWidget(lblBrandCountryDistribution, 1);
    // Without a distribution line the box stays beside its label.
    brandRow->addStretch();
    brandRow->addWidget(btnFeedEditorHelp);
    Layout->addLayout(brandRow);
}

void TFeedEditorSelectionPage::BuildTasks(QHBoxLayout* Columns)
{
    paTasks = NewNamed<QWidget>(paFeedEditorControlsAndFeed, "paTasks");
    auto* tasks = new QVBoxLayout(paTasks);
    paTasksHeader = NewHeader(paTasks, "paTasksHeader", KBlackHeader, true);
    tasks->addWidget(paTasksHeader);
    btnNewFeed = NewPushButton(paTasks, "btnNewFeed");
    btnEditFeed = NewPushButton(paTasks, "btnEditFeed");
    btnDeleteFeed = NewPushButton(paTasks, "btnDeleteFeed");
    btnClearFeedSelection = NewPushButton(paTasks, "btnClearFeedSelection");
    for (QPushButton* b : {btnNewFeed, btnEditFeed, btnDeleteFeed, btnClearFeedSelection})
        tasks->addWidget(b);
    lblSelectedFeed = NewNamed<QLabel>(paTasks, "lblSelectedFeed");
    lblSelectedFeed->setWordWrap(true);
    lblFeedHandlingInfoDelete = NewNamed<QLabel>(paTasks, "lblFeedHandlingInfoDelete");
    lblFeedHandlingInfoDelete->setWordWrap(true);
    tasks->addWidget(lblSelectedFeed);
    tasks->addWidget(lblFeedHandlingInfoDelete);
    tasks->addStretch();
    // The stretch factors 1, 2 and 2 give the tasks one fifth of the width, and the feed list and
    // the updates two fifths each.
    Columns->addWidget(paTasks, 1);
}

void TFeedEditorSelectionPage::BuildLists(QHBoxLayout* Columns)
{
    auto* paFeedEditorFeeds = NewNamed<QWidget>(paFeedEditorControlsAndFeed, "paFeedEditorFeeds");
    auto* feeds = new QVBoxLayout(paFeedEditorFeeds);
    paSelectFeedHeader = NewHeader(paFeedEditorFeeds, "paSelectFeedHeader", KBlackHeader, true);
    lbFeedNames = NewPickList(paFeedEditorFeeds, "lbFeedNames");
    feeds->addWidget(paSelectFeedHeader);
    feeds->addWidget(lbFeedNames, 1);
    Columns->addWidget(paFeedEditorFeeds, 2);

    auto* updates = new QVBoxLayout;
    auto* updatesHeader = new QHBoxLayout;
    paUpdatedHeader = NewHeader(paFeedEditorControlsAndFeed, "paUpdatedHeader", KBlackHeader, true);
    btnShowUpdate = NewPushButton(paFeedEditorControlsAndFeed, "btnShowUpdate");
    updatesHeader->addWidget(paUpdatedHeader, 1);
    updatesHeader->addWidget(btnShowUpdate);
    lbLastUpdates = NewPickList(paFeedEditorControlsAndFeed, "lbLastUpdates");
    updates->addLayout(updatesHeader);
    updates->addWidget(lbLastUpdates, 1);
    Columns->addLayout(updates, 2);
}

void TFeedEditorSelectionPage::ConnectHandlers()
{
    // activated fires only on a user choice, not on the setCurrentIndex in Refresh, so a refresh
    // does not choose a brand again.
    connect(cbBrand, &QComboBox::activated, this, [this](int Index) { ChooseBrand(Index); });
    const std::pair<QPushButton*, TFeedEditorSelectionModel::TTask> tasks[] = {
        {btnNewFeed, TFeedEditorSelectionModel::tkNewFeed},
        {btnEditFeed, TFeedEditorSelectionModel::tkEditFeed},
        {btnDeleteFeed, TFeedEditorSelectionModel::tkDeleteFeed},
        {btnClearFeedSelection, TFeedEditorSelectionModel::tkClearSelection}};
    for (const auto& [button, task] : tasks) {
        // The task is copied to a plain variable for the capture; a lambda cannot capture a
        // structured binding before C++20.
        const TFeedEditorSelectionModel::TTask which = task;
        connect(button, &QPushButton::clicked, this, [this, which] {
            FModel.RunTask(which);
            Ran();
            // With a single brand the box is where the user goes on.
            if (which == TFeedEditorSelectionModel::tkClearSelection && FModel.Editor().Brands().size() == 1)
                cbBrand->setFocus();
        });
    }
    connect(lbFeedNames, &QListWidget::itemSelectionChanged, this, [this] {
        const QListWidgetItem* item = lbFeedNames->currentItem();
        // A current item that is no longer selected passes 0 and clears the model's selection. The
        // label is updated here without a full refresh.
        FModel.SelectFeed(item && item->isSelected() ? FeedIDOf(item) : 0);
        lblSelectedFeed->setText(FModel.SelectedFeedText());
    });
    // Return on an item does what a double-click does.
    for (QListWidget* list : {lbFeedNames, lbLastUpdates})
        connect(list, &QListWidget::itemActivated, this, [this](QListWidgetItem* Item) {
            // Both lists open the feed by the ID stored on the item, so the displayed text plays
            // no part.
            FModel.OpenFeed(FeedIDOf(Item));
            Ran();
        });
    connect(btnShowUpdate, &QPushButton::clicked, this, [this] {
        FModel.ShowLastUpdates();
        Ran();
    });
    connect(btnSaveBrandAsExcelFile, &QPushButton::clicked, this, [this] {
        // A brand ID of 0 means no brand is chosen, and the user is told to pick one instead of
        // exporting.
        if (!FModel.Editor().SelectedBrandID()) {
            UserNotifier().ShowMessage(T("SelectBrandTxt"));
            return;
        }
        ExportBrandFeedsCSV(FModel.Editor().SelectedBrandID());
    });
    connect(btnFeedEditorHelp, &QToolButton::clicked, this, [this] { Window.ShowHelp(); });
    connect(btnCloseFeedEditor, &QPushButton::clicked, this, [this] { Window.CloseEditor(); });
}

void TFeedEditorSelectionPage::ChooseBrand(int Index)
{
    FModel.ChooseBrand(Index);
    Ran();
}

void TFeedEditorSelectionPage::Ran()
{
    // A hidden page is only marked dirty, and it catches up on its next Shown.
    if (Showing())
        RefreshNow();
    else
        MarkDirty();
}

void TFeedEditorSelectionPage::Retranslate()
{
    paFeedEditorTaskHandler->setText(T("HandlingFeedsOnServerTxt"));
    paTasksHeader->setText(T("SelectTaskTxt"));
    paUpdatedHeader->setText(T("UpdatedTxt"));
    btnShowUpdate->setText(T("ShowTxt"));
    btnNewFeed->setText(T("NewFeedTxt"));
    btnEditFeed->setText(T("EditFeedTxt"));
    btnDeleteFeed->setText(T("DeleteFeedTxt"));
    btnClearFeedSelection->setText(T("ClearSelectionTxt"));
    btnCloseFeedEditor->setText(T("CloseTxt") + QStringLiteral(" ") + TranslateNoun(QStringLiteral("FeedEditorTxt")));
    paSelectFeedHeader->setText(T("SelectFeedTxt") + QStringLiteral(" (") + T("DblClickTxt") + QStringLiteral(")"));
    btnFeedEditorHelp->setToolTip(T("FeedEditorHelpTxt"));
    btnFeedEditorHelp->setAccessibleName(T("FeedEditorHelpTxt"));
    lblBrand->setText(T("BrandTxt"));
    cbBrand->setAccessibleName(T("BrandTxt"));
    lbFeedNames->setAccessibleName(T("SelectFeedTxt"));
    lbLastUpdates->setAccessibleName(T("UpdatedTxt"));
    btnSaveBrandAsExcelFile->setText(QStringLiteral("Excel ") + TLower("FilesTxt"));
    btnSaveBrandAsExcelFile->setToolTip(T("SaveTxt") + QStringLiteral(" (.csv)"));
    // The refresh rebuilds the model-supplied texts in the new language.
    RefreshNow();
}

void TFeedEditorSelectionPage::Refresh()
{
    lblUserRights->setText(FModel.UserRightsText());
    lblBrandsForEdit->setText(FModel.BrandsForEditText());
    {
        const QSignalBlocker block(cbBrand);
        const QList<TBrandEntry>& brands = FModel.Editor().Brands();
        // The box is rebuilt only when the count, an ID or a name differs, and the test stops at
        // the first mismatch. E.g. the same three brands in the same order keep the box and only
        // set its index; a renamed brand clears and refills it.
        bool same = cbBrand->count() == brands.size();
        for (int i = 0; same && i < brands.size(); ++i)
            same = cbBrand->itemData(i).toInt() == brands.at(i).BrandID && cbBrand->itemText(i) == brands.at(i).Name;
        if (!same) {
            cbBrand->clear();
            for (const TBrandEntry& brand : brands)
                cbBrand->addItem(brand.Name, brand.BrandID);
        }
        // The box and the brand's lists show the same brand, or neither shows one.
        cbBrand->setCurrentIndex(FModel.BrandIndex());
    }
    const QString distribution = FModel.DistributionText();
    lblBrandCountryDistribution->setText(distribution);
    // An empty distribution text hides the label.
    lblBrandCountryDistribution->setVisible(!distribution.isEmpty());
    // The tasks and both lists stay hidden until a brand is chosen.
    paFeedEditorControlsAndFeed->setVisible(FModel.BrandChosen());
    btnEditFeed->setEnabled(FModel.FeedTasksEnabled());
    btnDeleteFeed->setEnabled(FModel.FeedTasksEnabled());
    FillLists();
    lblSelectedFeed->setText(FModel.SelectedFeedText());
    lblFeedHandlingInfoDelete->setText(FModel.HandlingInfoDeleteText());
}

void TFeedEditorSelectionPage::OnShown()
{
    // Focus already inside the page, e.g. from a user click, is left alone. With no focus widget
    // at all the test fails and focus is placed.
    if (Page()->isAncestorOf(QApplication::focusWidget()))
        return;
    if (FModel.BrandChosen())
        lbFeedNames->setFocus();
    else
        cbBrand->setFocus();
}

void TFeedEditorSelectionPage::FillLists()
{
    FillFeedList(lbFeedNames, FModel.FeedNames(), FModel.SelectedFeedID());
    FillFeedList(lbLastUpdates, FModel.LastUpdates(), 0);
    // The last-updates list is filled even while hidden, so showing it needs no refill.
    lbLastUpdates->setVisible(FModel.LastUpdatesShown());
}
