/*
 * Builds the summary page of the feed list window and keeps it in step with the host's list. The
 * top row holds two picture labels, the title, date and count lines, an information line and a
 * help button. Below it, a three-column grid pairs each coloured header with a feed tree for
 * roughage, concentrates or supplements. Fill loads the trees from the host's list by feed class
 * and then rewrites the header lines. Activating a feed node asks the window model to open that
 * feed and switches the host to the feed page. A free function walks any feed tree and puts
 * national names on generic brand nodes.
 */
#include "feedwindows/feedlist/FeedListSummaryPage.h"

#include "feedwindows/common/FeedWidgets.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/ui/uFeedTreeWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFeedListSummaryPage::TFeedListSummaryPage(IFeedListPageHost& Host, QWidget* Parent)
    : TFeedListPageWidget(Host, "tsFeedList", Parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    imgFeedListFlag = NewPictureLabel(this, "imgFeedListFlag", 44);
    header->addWidget(imgFeedListFlag);
    auto* texts = new QVBoxLayout;
    lblFeedListName = NewTitleLabel(this, "lblFeedListName");
    lblFeedListUpdate = NewNamed<QLabel>(this, "lblFeedListUpdate");
    lblFeedListNumberOfFeeds = NewNamed<QLabel>(this, "lblFeedListNumberOfFeeds");
    lblFeedlistInfo = NewNamed<QLabel>(this, "lblFeedlistInfo");
    texts->addWidget(lblFeedListName);
    texts->addWidget(lblFeedListUpdate);
    texts->addWidget(lblFeedListNumberOfFeeds);
    header->addLayout(texts, 1);
    auto* right = new QHBoxLayout;
    right->addWidget(lblFeedlistInfo);
    imgEPCalculation = NewNamed<QLabel>(this, "imgEPCalculation");
    right->addWidget(imgEPCalculation);
    btnFeedListHelp = NewHelpButton(this, "btnFeedListHelp");
    // Help goes through the host, which picks the topic and shows it.
    connect(btnFeedListHelp, &QToolButton::clicked, this, [this] { FHost.ShowHelp(TFeedListHelp::FeedList); });
    right->addWidget(btnFeedListHelp);
    header->addLayout(right);
    layout->addLayout(header);

    auto* grid = new QGridLayout;
    paRoughageHeader = NewHeader(this, "paRoughageHeader", {QStringLiteral("green"), QStringLiteral("white")});
    paConcentrateHeader = NewHeader(this, "paConcentrateHeader", {QStringLiteral("yellow"), QStringLiteral("black")});
    paVitMinHeader = NewHeader(this, "paVitMinHeader", {QStringLiteral("blue"), QStringLiteral("white")});
    tvRoughages = NewFeedTree(this, "tvRoughages");
    tvConcentrates = NewFeedTree(this, "tvConcentrates");
    tvVitMin = NewFeedTree(this, "tvVitMin");
    // Column c gets its header in grid row 0 and its tree in row 1. Equal stretch splits the width
    // evenly over the three columns.
    const QList<QPair<QLabel*, QTreeWidget*>> columns = {
        {paRoughageHeader, tvRoughages}, {paConcentrateHeader, tvConcentrates}, {paVitMinHeader, tvVitMin}};
    for (int c = 0; c < columns.size(); ++c) {
        grid->addWidget(columns[c].first, 0, c);
        grid->addWidget(columns[c].second, 1, c);
        grid->setColumnStretch(c, 1);
        QTreeWidget* tree = columns[c].second;
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OpenFeedOfItem(item); });
        // Return on an item does what a double-click does.
        connect(tree, &QTreeWidget::itemActivated, this, [this, tree](QTreeWidgetItem* item) {
            // When the tree's mouseActivation property is set, activation is left to the
            // double-click connection above, so one double-click does not open the feed twice.
            if (!tree->property("mouseActivation").toBool())
                OpenFeedOfItem(item);
        });
    }
    // Stretch 1 gives the trees all spare height below the header row.
    layout->addLayout(grid, 1);
}

void TFeedListSummaryPage::Oversett()
{
    paRoughageHeader->setText(T("RoughageTxt"));
    paConcentrateHeader->setText(T("ConcentrateTxt"));
    paVitMinHeader->setText(T("FeedSupplementTxt"));
    tvRoughages->setAccessibleName(T("RoughageTxt"));
    tvConcentrates->setAccessibleName(T("ConcentrateTxt"));
    tvVitMin->setAccessibleName(T("FeedSupplementTxt"));
    for (QTreeWidget* tree : {tvRoughages, tvConcentrates, tvVitMin})
        tree->setToolTip(T("DblClickToSelectFeedTxt"));
    btnFeedListHelp->setToolTip(T("HelpTxt"));
    btnFeedListHelp->setAccessibleName(T("HelpTxt"));
    // The date and count lines are built from translated prefixes, so they are rebuilt after the
    // texts change.
    ShowFeedListSummary();
}

void TFeedListSummaryPage::Fill()
{
    const TFeedList* list = FHost.List();
    FillFeedTree(list, tvRoughages, RoughageFeedClass);
    FillFeedTree(list, tvConcentrates, ConcentrateFeedClass);
    FillFeedTree(list, tvVitMin, VitMinFeedClass);
    ShowFeedListSummary();
}

void TFeedListSummaryPage::ShowFeedListSummary()
{
    const TFeedList* list = FHost.List();
    // With no list the labels keep whatever they showed before.
    if (!list)
        return;
    lblFeedListName->setText(list->FeedListName);
    lblFeedListUpdate->setText(T("UpdatedTxt") + QStringLiteral(": ") +
                               list->LastUpdated().date().toString(GFormatSettings().ShortDateFormat));
    lblFeedListNumberOfFeeds->setText(T("NumberOfFeedsInListTxt") + QString::number(list->Count()));
    lblFeedlistInfo->setText(list->InfoStreng());
}

void TFeedListSummaryPage::ShowPictures(const QPixmap& ListPicture, const QPixmap& CountryFlag)
{
    // A null pixmap leaves the current picture in place. A caller can therefore set just the list
    // picture or just the flag, passing an empty QPixmap for the other.
    if (!ListPicture.isNull())
        imgFeedListFlag->setPixmap(ListPicture);
    if (!CountryFlag.isNull())
        imgEPCalculation->setPixmap(CountryFlag);
}

void TFeedListSummaryPage::OpenFeedOfItem(QTreeWidgetItem* Item)
{
    // Brand and other non-feed nodes, and a null item, do nothing.
    if (!Item || NodeKind(Item) != ftnFeed)
        return;
    TFeedListWindowModel& model = FHost.Model();
    // If the model refuses to open the feed and its edited feed still has changes, the page goes
    // back to that feed. Otherwise the summary stays.
    if (!model.OpenFeed(NodeID(Item))) {
        // The user kept the open feed: back to it.
        if (model.EdFeed() && model.EdFeedChanged())
            FHost.ShowPage(IFeedListWindows::pgFeed);
        return;
    }
    FHost.ShowPage(IFeedListWindows::pgFeed);
}

void TFeedListSummaryPage::InternationalizeNameOfFeedNodes()
{
    for (QTreeWidget* tree : {tvRoughages, tvConcentrates, tvVitMin})
        InternationalizeGenericBrandNodes(tree);
}

void InternationalizeGenericBrandNodes(QTreeWidget* Tree)
{
    // Breadth-first walk with a work queue. Children are queued before a node's kind is checked,
    // so brands nested under non-brand nodes are still reached.
    QList<QTreeWidgetItem*> pending;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        pending << Tree->topLevelItem(i);
    while (!pending.isEmpty()) {
        QTreeWidgetItem* item = pending.takeFirst();
        for (int i = 0; i < item->childCount(); ++i)
            pending << item->child(i);
        if (NodeKind(item) != ftnBrand)
            continue;
        const int brandID = NodeID(item);
        // A case-sensitive match of GENERIC anywhere in the brand name. Only column 0 is renamed;
        // the node keeps its brand ID.
        if (GBrands().GetBrandName(brandID).contains(QStringLiteral("GENERIC")))
            item->setText(0, GBrands().GetNationalGenericName(brandID));
    }
}
