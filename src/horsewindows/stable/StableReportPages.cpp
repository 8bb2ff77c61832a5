/*
 * Builds three pages of the stable window: a horses page and a feeding page that show report
 * files, and a page listing the stable's report files as a tree. The horses and feeding pages each
 * own a TStableReportView. Their buttons pass a report number to it, and the view writes that
 * report and loads it. Fill shows the report last shown again, or a default before any has been
 * shown. The report files page keeps each node's file path and key in item data roles, so the
 * delete button, opening and deleting all work from the current item. Expanded nodes and the
 * current node survive a refill, and hideEvent marks the page dirty so it reads the disk again
 * when next shown.
 */
#include "StableReportPages.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/WidgetNames.h"
#include "foundation/ui/WindowCloseKeys.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/stable/StableReportView.h"
#include "register/stablepages/uStableReportFiles.h"
#include "register/stablepages/uStableWindow.h"
#include "register/reports/uStableReports.h"
#include "register/stable/uStable.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <functional>

namespace {

// Holds the node's file path. It is empty for nodes that are not a file, and ItemFiles and
// FileChosen rely on that.
constexpr int KReportFileRole = Qt::UserRole + 1;
// Holds the node's key, which matches expanded and chosen nodes between the tree before a refill
// and the tree after it.
constexpr int KNodeKeyRole = Qt::UserRole + 2;
// The stable's report files of the two pages.
constexpr int KHorseOverviewReport = 0;
// These are the numbers given to TStableReportView::Show, which names the file by them through
// PathStableInfoFileName.
constexpr int KFeedUseReport = 1;
constexpr int KMealChartReport = 2;
constexpr int KRationsReport = 3;
constexpr int KFoalingReport = 5;

} // namespace

// ---- the horses page ------------------------------------------------------------------------

TStableHorsesReportPage::TStableHorsesReportPage(IStablePageHost& Host) : TStablePage(Host, "tsHorses")
{
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    btnHorseOverviewReport = NewNamed<QPushButton>(this, "btnHorseOverviewReport");
    btnExpectedFoalingDates = NewNamed<QPushButton>(this, "btnExpectedFoalingDates");
    row->addWidget(btnHorseOverviewReport);
    row->addWidget(btnExpectedFoalingDates);
    row->addStretch(1);
    // The view adds print, copy and save after the stretch already in row, so those three sit at
    // the right, with the two report buttons at the left.
    FReport = new TStableReportView(Host, this, row,
                                    {"btnPrint_tsHorses", "btnClipCopy_tsHorses", "btnSave_tsHorses", "wbStallenshester"});
    // Copy calls this instead of reading the file. It runs at copy time, so it always uses the
    // number of the report shown at that moment.
    FReport->CopyText = [this] { return StableReportAsHTML(*Stable(), FReport->Report()); };
    layout->addLayout(row);
    layout->addWidget(FReport->View(), 1);
    // TellMissing is true, so a report whose file could not be written is told to the user with
    // its path.
    connect(btnHorseOverviewReport, &QPushButton::clicked, this, [this] { FReport->Show(KHorseOverviewReport, true); });
    connect(btnExpectedFoalingDates, &QPushButton::clicked, this, [this] { FReport->Show(KFoalingReport, true); });
}

QString TStableHorsesReportPage::Caption() const { return TranslateTextUpperFirst(QStringLiteral("HorsesTxt")); }

void TStableHorsesReportPage::Retranslate()
{
    // The button reads, for example, the translated horses text, then ": ", then the overview
    // text.
    btnHorseOverviewReport->setText(TranslateTextUpperFirst(QStringLiteral("HorsesTxt")) + QStringLiteral(": ") + T("OverViewTxt"));
    btnExpectedFoalingDates->setText(T("ParturitionDateTxt"));
    FReport->Retranslate(T("HorsesTxt"));
}

void TStableHorsesReportPage::Fill(TStable&)
{
    // Report() is -1 until the first Show, so the first fill shows the overview. Later fills
    // rewrite the report last chosen: after the foaling button, a refresh shows the foaling report
    // again.
    FReport->Show(FReport->Report() < 0 ? KHorseOverviewReport : FReport->Report(), true);
}

// ---- the feeding page -------------------------------------------------------------------------

TStableFeedingReportPage::TStableFeedingReportPage(IStablePageHost& Host) : TStablePage(Host, "tsFeeding")
{
    auto* layout = new QVBoxLayout(this);
    // The group box holds the report buttons, the print row and the browser. Its title is set from
    // the stable in Fill.
    grbStallForing = NewNamed<QGroupBox>(this, "grbStallForing");
    auto* box = new QVBoxLayout(grbStallForing);
    // The reports on one row, print, copy and save on the next: the page fits a narrow window.
    auto* reports = new QHBoxLayout;
    btnStableFeedReq = NewNamed<QPushButton>(grbStallForing, "btnStableFeedReq");
    btnStableMealChart = NewNamed<QPushButton>(grbStallForing, "btnStableMealChart");
    btnHorseRations_Summary = NewNamed<QPushButton>(grbStallForing, "btnHorseRations_Summary");
    for (QPushButton* b : {btnStableFeedReq, btnStableMealChart, btnHorseRations_Summary})
        reports->addWidget(b);
    reports->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // row starts with a stretch, so the print, copy and save buttons the view adds are pushed
    // right on their own row.
    FReport = new TStableReportView(
        Host, grbStallForing, row,
        {"btnPrint_tsFeeding", "btnCopyToClipboard_tsFeeding", "btnSave_tsFeeding", "wbStableFeedUse"});
    box->addLayout(reports);
    box->addLayout(row);
    box->addWidget(FReport->View(), 1);
    layout->addWidget(grbStallForing, 1);
    connect(btnStableFeedReq, &QPushButton::clicked, this, [this] { ShowReport(KFeedUseReport); });
    connect(btnStableMealChart, &QPushButton::clicked, this, [this] { ShowReport(KMealChartReport); });
    connect(btnHorseRations_Summary, &QPushButton::clicked, this, [this] { ShowReport(KRationsReport); });
}

QString TStableFeedingReportPage::Caption() const { return T("FeedUseStableTxt"); }

void TStableFeedingReportPage::Retranslate()
{
    btnStableFeedReq->setText(T("FeedUseStableTxt"));
    btnStableMealChart->setText(T("MealChartTxt"));
    btnHorseRations_Summary->setText(T("HorseRations_StableSummaryTxt"));
    FReport->Retranslate(T("FeedUseStableTxt"));
}

void TStableFeedingReportPage::Fill(TStable& Stable)
{
    grbStallForing->setTitle(StableFeedingCaption(Stable));
    // The meal chart button is shown only when some horse in the stable has meals.
    btnStableMealChart->setVisible(Stable.StableHasHorseWithMeals());
    ShowReport(FReport->Report() < 0 ? KFeedUseReport : FReport->Report());
}

void TStableFeedingReportPage::ShowReport(int No)
{
    // TellMissing is false here, so a missing file is not told and the browser keeps what it
    // showed. The button states below are set even when Show returns false.
    FReport->Show(No, false);
    // The button of the report shown is off.
    btnStableFeedReq->setEnabled(No != KFeedUseReport);
    btnStableMealChart->setEnabled(No != KMealChartReport);
    btnHorseRations_Summary->setEnabled(No != KRationsReport);
}

// ---- the report files page -----------------------------------------------------------------------

TStableReportFilesPage::TStableReportFilesPage(IStablePageHost& Host) : TStablePage(Host, "tsStableAndHorseReports")
{
    auto* layout = new QVBoxLayout(this);
    tvReports = NewNamed<QTreeWidget>(this, "tvReports");
    // Only one column is used, so the header is hidden.
    tvReports->setHeaderHidden(true);
    tvReports->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(tvReports, 1);
    auto* row = new QHBoxLayout;
    btnDeleteReports = NewNamed<QPushButton>(this, "btnDeleteReports");
    row->addWidget(btnDeleteReports);
    row->addStretch(1);
    layout->addLayout(row);
    // Moving the current item only updates the delete button. Activating an item (double click or
    // Enter) opens its file.
    connect(tvReports, &QTreeWidget::currentItemChanged, this, [this] { FileChosen(); });
    connect(tvReports, &QTreeWidget::itemActivated, this, [this] { OpenFile(); });
    connect(btnDeleteReports, &QPushButton::clicked, this, [this] { DeleteFiles(); });
}

void TStableReportFilesPage::hideEvent(QHideEvent* Event)
{
    // The base handler runs first, then the page is marked so the next show refills the tree.
    TStablePage::hideEvent(Event);
    // Report files come and go on disk without the notifier: read again at each show.
    MarkDirty();
}

QString TStableReportFilesPage::Caption() const { return T("ReportsTxt"); }

void TStableReportFilesPage::Retranslate()
{
    tvReports->setAccessibleName(T("ReportsTxt"));
    // The delete button's text is built from translations in FileChosen, so it is rebuilt here.
    FileChosen();
}

void TStableReportFilesPage::Fill(TStable& Stable)
{
    // Signals stay blocked while the tree is cleared and rebuilt, so FileChosen does not run for
    // each step. It runs once at the end.
    const QSignalBlocker block(tvReports);
    // The nodes open and the one chosen stay so through a refill (a change of language).
    QSet<QString> open;
    // Keys of the expanded nodes are gathered before clear() deletes the items.
    for (QTreeWidgetItemIterator it(tvReports); *it; ++it)
        if ((*it)->isExpanded())
            open << (*it)->data(0, KNodeKeyRole).toString();
    const QString chosen = tvReports->currentItem() ? tvReports->currentItem()->data(0, KNodeKeyRole).toString() : QString();
    tvReports->clear();
    const TReportFileNode tree = StableReportFileTree(Stable);
    QTreeWidgetItem* current = nullptr;
    // A std::function is used so the lambda can call itself for the children. It captures current
    // by reference to report the item found.
    const std::function<void(const TReportFileNode&, QTreeWidgetItem*)> add = [&](const TReportFileNode& Node,
                                                                                    QTreeWidgetItem* Item) {
        Item->setText(0, Node.Text);
        Item->setIcon(0, dmImageLists().Image20(Node.Icon));
        Item->setData(0, KReportFileRole, Node.FilePath);
        Item->setData(0, KNodeKeyRole, Node.Key);
        // An empty chosen key never matches, so with no node chosen before the refill, none is
        // made current here.
        if (!chosen.isEmpty() && Node.Key == chosen)
            current = Item;
        for (const TReportFileNode& child : Node.Children)
            add(child, new QTreeWidgetItem(Item));
        // Children are added first, then the node's expanded state is set from the keys gathered
        // before the refill.
        Item->setExpanded(open.contains(Node.Key));
    };
    auto* root = new QTreeWidgetItem(tvReports);
    add(tree, root);
    root->setExpanded(true);
    // The chosen node is made current again only when its key is found in the new tree.
    if (current)
        tvReports->setCurrentItem(current);
    FileChosen();
}

// Gathers paths depth first, a node's own path before its children's. For example, a folder node
// with two file children gives two paths, and the folder adds none. A null item gives an empty
// list.
QStringList TStableReportFilesPage::ItemFiles(const QTreeWidgetItem* Item)
{
    QStringList files;
    if (!Item)
        return files;
    const QString own = Item->data(0, KReportFileRole).toString();
    if (!own.isEmpty())
        files << own;
    for (int i = 0; i < Item->childCount(); ++i)
        files << ItemFiles(Item->child(i));
    return files;
}

void TStableReportFilesPage::FileChosen()
{
    QTreeWidgetItem* item = tvReports->currentItem();
    const QString reportsLower = TLower("ReportsTxt");
    // With no current item or no stable, the button is disabled with the single report text.
    if (!item || !Stable()) {
        btnDeleteReports->setText(T("DeleteTxt") + u' ' + TLower("ReportTxt"));
        btnDeleteReports->setEnabled(false);
    } else if (!item->parent()) {
        btnDeleteReports->setText(Stable()->Name() + QStringLiteral(": ") + T("DeleteAllTxt") + u' ' + reportsLower);
        btnDeleteReports->setEnabled(!ItemFiles(item).isEmpty());
    } else if (!item->data(0, KReportFileRole).toString().isEmpty()) {
        btnDeleteReports->setText(T("DeleteTxt") + u' ' + TLower("ReportTxt"));
        btnDeleteReports->setEnabled(true);
    } else {
        // A node without a file deletes all below it. It is enabled when it has any child.
        btnDeleteReports->setText(item->text(0) + QStringLiteral(": ") + T("DeleteAllTxt") + u' ' + reportsLower);
        btnDeleteReports->setEnabled(item->childCount() > 0);
    }
}

void TStableReportFilesPage::OpenFile()
{
    QTreeWidgetItem* item = tvReports->currentItem();
    const QString path = item ? item->data(0, KReportFileRole).toString() : QString();
    // Nodes without a file path do nothing on activation.
    if (path.isEmpty())
        return;
    if (!QFile::exists(path)) {
        UserNotifier().ShowMessage(T("FileNotFoundTxt"));
        return;
    }
    // The file itself is shown, as the report pages show theirs: its style sheet and
    // pictures load as they do there.
    auto* window = NewNamed<QWidget>(this, "frmStableReportFile");
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(item->text(0));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    IHtmlView* view = Named(CreateHtmlView(window), "wbStableReportFile");
    layout->addWidget(view);
    view->LoadFile(path);
    new TWindowCloseKeys(*window);
    // The whole window on the screen, centred.
    QSize size(InfoWindowWidth(wtWide), 600);
    QRect place(QPoint(), size);
    // Without a screen the size is not bounded, and the window goes to the origin.
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        place.setSize(size.boundedTo(area.size() - QSize(40, 60)));
        place.moveCenter(area.center());
    }
    window->resize(place.size());
    window->move(place.topLeft());
    window->show();
    view->setFocus();
}

void TStableReportFilesPage::DeleteFiles()
{
    QTreeWidgetItem* item = tvReports->currentItem();
    TStable* stable = Stable();
    if (!item || !stable)
        return;
    // Only the top item asks for confirmation. A file or folder node deletes at once.
    if (!item->parent()) {
        // The question names the stable on its first line and asks to delete all reports on the
        // second.
        const QString text = T("StableTxt") + u' ' + stable->Name() + QStringLiteral("\r\n") + T("DeleteAllTxt") +
                             u' ' + TLower("ReportsTxt") + u'?';
        if (UserNotifier().Ask(TDialogKind::YesNo, T("ReportsTxt"), text) != TDialogAnswer::Yes)
            return;
    }
    // Deletes every path below the item, then refreshes the page so the tree shows what is left on
    // disk.
    DeleteStableReportFiles(*stable, ItemFiles(item));
    Refresh();
}
