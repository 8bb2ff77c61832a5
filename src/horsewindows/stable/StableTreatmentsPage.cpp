/*
 * Builds the stable's treatments page as two tabs. The first is a tree of the stable's treatments
 * with side controls: the sort mode, a planned-only check box, the up-to date and a symbol legend.
 * The second is the treatment-list report with its print, copy, save and email buttons. Each
 * change to a side control calls FillTree, which asks StableTreatmentTree for a node tree and
 * rebuilds the widget tree from it. FTreatmentsDisplayMode is shared so that the check box and the
 * date rebuild in the last chosen mode. Activating a node reads the horse name stored on it and
 * opens that horse's window on its treatments.
 */
#include "StableTreatmentsPage.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/DateTimeEdits.h"
#include "foundation/ui/WidgetNames.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/stable/StableReportView.h"
#include "register/horse/uHorse.h"
#include "register/reports/uStableReports.h"
#include "register/seams/IHorseWindows.h"
#include "register/stable/uStable.h"
#include "register/treatments/uTreatments.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Item data role holding each tree item's horse name; OpenTreatmentNode reads it back and opens
// nothing when it is empty.
constexpr int KOverviewHorseRole = Qt::UserRole + 1;
constexpr int KTreatmentReportNo = 4;
// KLegendIcons and KLegendKeys are parallel: index i of both describes the same legend row, and
// Retranslate walks all four together.
constexpr int KLegendIcons[4] = {TreatmentImageOverdue, TreatmentImageSoon, TreatmentImagePlanned, TreatmentImageDone};
constexpr const char* KLegendKeys[4] = {"PassedPlanningTxt", "PlannedSoonTxt", "PlannedLaterTxt", "CompletedTxt"};

// Expands Item and, recursively, every descendant at any depth; used for every mode except
// PerTreatment.
void ExpandTreatmentsBelow(QTreeWidgetItem* Item)
{
    Item->setExpanded(true);
    for (int i = 0; i < Item->childCount(); ++i)
        ExpandTreatmentsBelow(Item->child(i));
}

} // namespace

TStableTreatmentsPage::TStableTreatmentsPage(IStablePageHost& Host) : TStablePage(Host, "tsStableTreatments")
{
    auto* layout = new QVBoxLayout(this);
    pcStableTreatments = NewNamed<QTabWidget>(this, "pcStableTreatments");
    layout->addWidget(pcStableTreatments);
    tsTreatmentsTreeView = BuildOverview();
    tsStabletreatmentReport = BuildReport();
    pcStableTreatments->addTab(tsTreatmentsTreeView, QString());
    pcStableTreatments->addTab(tsStabletreatmentReport, QString());
    // Without a preferences object the offset is 0, so the date is today; with 30 forward days it
    // is today plus 30.
    const int days = GUserPreferences() ? GUserPreferences()->ForwardReportingDays() : 0;
    // The blocker keeps this setDate from firing dateChanged, which would otherwise run FillTree
    // while the page is still being constructed.
    const QSignalBlocker block(dtpFutureReportingDate);
    dtpFutureReportingDate->setDate(ClockToday().addDays(days));
}

QWidget* TStableTreatmentsPage::BuildOverview()
{
    auto* p = NewNamed<QWidget>(nullptr, "tsTreatmentsTreeView");
    auto* row = new QHBoxLayout(p);
    tvStabletreatments = NewNamed<QTreeWidget>(p, "tvStabletreatments");
    tvStabletreatments->setHeaderHidden(true);
    tvStabletreatments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvStabletreatments->setAutoExpandDelay(300);
    row->addWidget(tvStabletreatments, 1);
    auto* side = new QVBoxLayout;
    lblSort = NewNamed<QLabel>(p, "lblSort");
    lbTreatmentDisplayOption = NewNamed<QListWidget>(p, "lbTreatmentDisplayOption");
    // Three blank rows whose texts Retranslate sets; their order must match the modes array there
    // and the row mapping of TreatmentDisplayModeOfRow.
    lbTreatmentDisplayOption->addItems({QString(), QString(), QString()});
    // Sized to show exactly the three rows plus 8 pixels, so the list does not scroll.
    lbTreatmentDisplayOption->setMaximumHeight(lbTreatmentDisplayOption->sizeHintForRow(0) * 3 + 8);
    lblSort->setBuddy(lbTreatmentDisplayOption);
    cbShowOnlyPlannedTreatments = NewNamed<QCheckBox>(p, "cbShowOnlyPlannedTreatments");
    cbShowOnlyPlannedTreatments->setChecked(true);
    lblFutureReportingDate = NewNamed<QLabel>(p, "lblFutureReportingDate");
    lblFutureReportingDate->setWordWrap(true);
    dtpFutureReportingDate = NewNamed<TDateEdit>(p, "dtpFutureReportingDate");
    dtpFutureReportingDate->setCalendarPopup(true);
    lblFutureReportingDate->setBuddy(dtpFutureReportingDate);
    for (QWidget* w : std::initializer_list<QWidget*>{lblSort, lbTreatmentDisplayOption, cbShowOnlyPlannedTreatments,
                                                      lblFutureReportingDate, dtpFutureReportingDate})
        side->addWidget(w);
    auto* legend = new QGridLayout;
    lblSymbols = NewNamed<QLabel>(p, "lblSymbols");
    legend->addWidget(lblSymbols, 0, 0, 1, 2);
    for (int i = 0; i < 4; ++i) {
        imgLegend[i] = new QLabel(p);
        imgLegend[i]->setFixedSize(20, 20);
        lblLegend[i] = new QLabel(p);
        legend->addWidget(imgLegend[i], i + 1, 0);
        legend->addWidget(lblLegend[i], i + 1, 1);
    }
    legend->setColumnStretch(1, 1);
    side->addSpacing(12);
    side->addLayout(legend);
    side->addStretch(1);
    auto* sideWidget = new QWidget(p);
    sideWidget->setLayout(side);
    sideWidget->setMaximumWidth(260);
    row->addWidget(sideWidget);
    QWidget::setTabOrder(tvStabletreatments, lbTreatmentDisplayOption);
    QWidget::setTabOrder(lbTreatmentDisplayOption, cbShowOnlyPlannedTreatments);
    QWidget::setTabOrder(cbShowOnlyPlannedTreatments, dtpFutureReportingDate);
    connect(tvStabletreatments, &QTreeWidget::itemActivated, this, [this] { OpenTreatmentNode(); });
    // The mode changes only on activation (double-click or Enter), not on a plain selection, which
    // is what the list's tooltip tells the user.
    connect(lbTreatmentDisplayOption, &QListWidget::itemActivated, this, [this] {
        FTreatmentsDisplayMode = TreatmentDisplayModeOfRow(lbTreatmentDisplayOption->currentRow());
        FillTree(FTreatmentsDisplayMode);
    });
    connect(cbShowOnlyPlannedTreatments, &QCheckBox::toggled, this, [this] { FillTree(FTreatmentsDisplayMode); });
    connect(dtpFutureReportingDate, &QDateEdit::dateChanged, this, [this] { FillTree(FTreatmentsDisplayMode); });
    return p;
}

QWidget* TStableTreatmentsPage::BuildReport()
{
    auto* p = NewNamed<QWidget>(nullptr, "tsStabletreatmentReport");
    auto* layout = new QVBoxLayout(p);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The report view puts its own print, copy and save buttons into row, after the stretch, and
    // uses the four given object names; the email button is appended after them.
    FReport = new TStableReportView(Host(), p, row,
                                    {"btnPrint_tsTreatmentReport", "btnCopyToClipboard_tsTreatmentReport",
                                     "btnSave_tsTreatmentReport", "wbStabletreatments"});
    // The copied text is produced when the copy is made, so it reflects the stable's treatments at
    // that moment.
    FReport->CopyText = [this] { return HorseTreatmentsAsHTML(*Stable()); };
    btnEmail_tsTreatmentReport = NewNamed<QPushButton>(p, "btnEmail_tsTreatmentReport");
    row->addWidget(btnEmail_tsTreatmentReport);
    layout->addLayout(row);
    layout->addWidget(FReport->View(), 1);
    // The email button only shows a not-available message.
    connect(btnEmail_tsTreatmentReport, &QPushButton::clicked, this,
            [] { UserNotifier().ShowMessage(T("NotAvailableYetTxt")); });
    return p;
}

QString TStableTreatmentsPage::Caption() const { return T("TreatmentsTxt"); }

void TStableTreatmentsPage::Retranslate()
{
    pcStableTreatments->setTabText(pcStableTreatments->indexOf(tsTreatmentsTreeView), T("TreatmentsTxt"));
    pcStableTreatments->setTabText(pcStableTreatments->indexOf(tsStabletreatmentReport), T("TreatmentListTxt"));
    // Same order as the three rows added in BuildOverview.
    const char* modes[] = {"HorseTxt", "TreatmentTypeTxt", "QuarantineTxt"};
    for (int i = 0; i < 3; ++i)
        lbTreatmentDisplayOption->item(i)->setText(T(modes[i]));
    lbTreatmentDisplayOption->setToolTip(T("DblClickToSelectTxt"));
    lbTreatmentDisplayOption->setAccessibleName(T("SortTxt"));
    lblSort->setText(T("SortTxt"));
    cbShowOnlyPlannedTreatments->setText(T("ShowOnlyPlannedTreatmentsTxt"));
    lblFutureReportingDate->setText(T("TreatmentsPlannedUptoDateTxt"));
    dtpFutureReportingDate->setDisplayFormat(GFormatSettings().ShortDateFormat);
    lblSymbols->setText(T("SymbolsTxt"));
    for (int i = 0; i < 4; ++i) {
        lblLegend[i]->setText(T(KLegendKeys[i]));
        imgLegend[i]->setPixmap(dmImageLists().Image20(KLegendIcons[i]).pixmap(20, 20));
    }
    tvStabletreatments->setToolTip(T("TreatmentTxt") + QStringLiteral(": ") + T("DblClickToShowTxt"));
    tvStabletreatments->setAccessibleName(T("TreatmentsTxt"));
    FReport->Retranslate(T("TreatmentListTxt"));
    btnEmail_tsTreatmentReport->setText(T("EmailTxt"));
}

void TStableTreatmentsPage::Fill(TStable&)
{
    // Every fill resets the sort to per treatment type, discarding a mode chosen earlier, and puts
    // the list's current row in step with it.
    FTreatmentsDisplayMode = TVisningstype::PerTreatment;
    lbTreatmentDisplayOption->setCurrentRow(TreatmentDisplayModeRow(FTreatmentsDisplayMode));
    FillTree(FTreatmentsDisplayMode);
    // Selects the first top-level item when the tree has one, so a node is current before the user
    // clicks.
    if (QTreeWidgetItem* first = tvStabletreatments->topLevelItem(0))
        tvStabletreatments->setCurrentItem(first);
    FReport->Show(KTreatmentReportNo, false);
}

void TStableTreatmentsPage::FillTree(TVisningstype Mode)
{
    TStable* stable = Stable();
    if (!stable)
        return;
    // When StableTreatmentTree gives no tree, the method returns before clear(), so the tree built
    // last time stays on screen.
    const std::optional<TStableTreatmentNode> tree =
        StableTreatmentTree(*stable, Mode, cbShowOnlyPlannedTreatments->isChecked(), dtpFutureReportingDate->date());
    if (!tree)
        return;
    tvStabletreatments->clear();
    // A std::function is used because the lambda must call itself recursively, which a plain auto
    // lambda cannot do by name.
    const std::function<void(const TStableTreatmentNode&, QTreeWidgetItem*)> add = [&](const TStableTreatmentNode& Node,
                                                                                        QTreeWidgetItem* Item) {
        Item->setText(0, Node.Text);
        Item->setIcon(0, dmImageLists().Image20(Node.Icon));
        // Every node stores its HorseName, which may be empty for grouping nodes; activating such
        // a node then opens nothing.
        Item->setData(0, KOverviewHorseRole, Node.HorseName);
        for (const TStableTreatmentNode& child : Node.Children)
            add(child, new QTreeWidgetItem(Item));
    };
    // The tree's root node becomes the single top-level item, and the whole hierarchy hangs below
    // it.
    auto* root = new QTreeWidgetItem(tvStabletreatments);
    add(*tree, root);
    // Per treatment type, only the root and its direct children are opened, and deeper levels stay
    // folded; the other modes unfold every level.
    if (Mode == TVisningstype::PerTreatment) {
        root->setExpanded(true);
        for (int i = 0; i < root->childCount(); ++i)
            root->child(i)->setExpanded(true);
    } else {
        ExpandTreatmentsBelow(root);
    }
}

void TStableTreatmentsPage::OpenTreatmentNode()
{
    QTreeWidgetItem* item = tvStabletreatments->currentItem();
    TStable* stable = Stable();
    // Yields an empty name when there is no current item or the node carries no horse, and the
    // method then returns without doing anything.
    const QString name = item ? item->data(0, KOverviewHorseRole).toString() : QString();
    THorse* horse = stable && !name.isEmpty() ? stable->GetHorse(name) : nullptr;
    if (!horse || !HorseWindows())
        return;
    // Records this page so that the stable window shows it again when it is next activated.
    Host().ReturnToPage(this);
    // Per treatment type, the horse's window unfolds the type it came from.
    const bool perType = FTreatmentsDisplayMode == TVisningstype::PerTreatment && item->parent();
    HorseWindows()->ShowTreatmentsPage(horse, perType ? item->parent()->text(0) : QString());
}
