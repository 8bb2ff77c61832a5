#include "frmStableReports.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/uHtmlView.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horsepages/uStableReportFiles.h"
#include "register/horsepages/uStableWindow.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "register/reports/uStableReports.h"
#include "register/stable/uStable.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

#include <exception>

namespace {

constexpr int KReportFileRole = Qt::UserRole + 1;

QPushButton* ReportButton(const char* Name, QWidget* Parent, QHBoxLayout* Row)
{
    auto* b = new QPushButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    Row->addWidget(b);
    return b;
}

} // namespace

TStableReportPages::TStableReportPages(QWidget* HorsesPage, QWidget* FeedingPage, QObject* Parent) : QObject(Parent)
{
    setObjectName(QStringLiteral("StableReportPages"));
    auto* horses = new QVBoxLayout(HorsesPage);
    auto* horseRow = new QHBoxLayout;
    btnHorseOverviewReport = ReportButton("btnHorseOverviewReport", HorsesPage, horseRow);
    btnExpectedFoalingDates = ReportButton("btnExpectedFoalingDates", HorsesPage, horseRow);
    horseRow->addStretch(1);
    btnPrint_tsHorses = ReportButton("btnPrint_tsHorses", HorsesPage, horseRow);
    btnClipCopy_tsHorses = ReportButton("btnClipCopy_tsHorses", HorsesPage, horseRow);
    btnSave_tsHorses = ReportButton("btnSave_tsHorses", HorsesPage, horseRow);
    horses->addLayout(horseRow);
    wbStallenshester = CreateHtmlView(HorsesPage);
    wbStallenshester->setObjectName(QStringLiteral("wbStallenshester"));
    horses->addWidget(wbStallenshester, 1);

    auto* feeding = new QVBoxLayout(FeedingPage);
    grbStallForing = new QGroupBox(FeedingPage);
    grbStallForing->setObjectName(QStringLiteral("grbStallForing"));
    auto* box = new QVBoxLayout(grbStallForing);
    auto* feedRow = new QHBoxLayout;
    btnStableFeedReq = ReportButton("btnStableFeedReq", grbStallForing, feedRow);
    btnStableMealChart = ReportButton("btnStableMealChart", grbStallForing, feedRow);
    btnHorseRations_Summary = ReportButton("btnHorseRations_Summary", grbStallForing, feedRow);
    feedRow->addStretch(1);
    btnPrint_tsFeeding = ReportButton("btnPrint_tsFeeding", grbStallForing, feedRow);
    btnCopyToClipboard_tsFeeding = ReportButton("btnCopyToClipboard_tsFeeding", grbStallForing, feedRow);
    btnSave_tsFeeding = ReportButton("btnSave_tsFeeding", grbStallForing, feedRow);
    box->addLayout(feedRow);
    wbStableFeedUse = CreateHtmlView(grbStallForing);
    wbStableFeedUse->setObjectName(QStringLiteral("wbStableFeedUse"));
    box->addWidget(wbStableFeedUse, 1);
    feeding->addWidget(grbStallForing, 1);

    connect(btnHorseOverviewReport, &QPushButton::clicked, this, [this] { ShowReport(0); });
    connect(btnExpectedFoalingDates, &QPushButton::clicked, this, [this] { ShowReport(5); });
    connect(btnStableFeedReq, &QPushButton::clicked, this, [this] { ShowReport(1); });
    connect(btnStableMealChart, &QPushButton::clicked, this, [this] { ShowReport(2); });
    connect(btnHorseRations_Summary, &QPushButton::clicked, this, [this] { ShowReport(3); });
    connect(btnPrint_tsHorses, &QPushButton::clicked, this, [this] { PrintReport(false); });
    connect(btnPrint_tsFeeding, &QPushButton::clicked, this, [this] { PrintReport(true); });
    connect(btnClipCopy_tsHorses, &QPushButton::clicked, this, [this] { CopyReport(false); });
    connect(btnCopyToClipboard_tsFeeding, &QPushButton::clicked, this, [this] { CopyReport(true); });
    connect(btnSave_tsHorses, &QPushButton::clicked, this, [this] { SaveReport(false); });
    connect(btnSave_tsFeeding, &QPushButton::clicked, this, [this] { SaveReport(true); });
}

void TStableReportPages::Oversett()
{
    btnHorseOverviewReport->setText(T("HorsesTxt") + QStringLiteral(": ") + T("OverViewTxt"));
    btnExpectedFoalingDates->setText(T("ParturitionDateTxt"));
    btnStableFeedReq->setText(T("FeedUseStableTxt"));
    btnStableMealChart->setText(T("MealChartTxt"));
    btnHorseRations_Summary->setText(T("HorseRations_StableSummaryTxt"));
    for (QPushButton* b : {btnPrint_tsHorses, btnPrint_tsFeeding})
        b->setText(T("PrintTxt"));
    for (QPushButton* b : {btnClipCopy_tsHorses, btnCopyToClipboard_tsFeeding})
        b->setText(T("CopyTxt"));
    for (QPushButton* b : {btnSave_tsHorses, btnSave_tsFeeding})
        b->setText(T("SaveTxt"));
    wbStallenshester->setAccessibleName(T("HorsesTxt"));
    wbStableFeedUse->setAccessibleName(T("FeedUseStableTxt"));
}

void TStableReportPages::ShowHorseOverviewReport() { ShowReport(0); }

void TStableReportPages::tsFeedingShow()
{
    if (!FStable)
        return;
    grbStallForing->setTitle(StableFeedingCaption(*FStable));
    btnStableMealChart->setVisible(FStable->StableHasHorseWithMeals());
    ShowReport(1);
}

void TStableReportPages::UpdateFeedingButtons()
{
    btnStableFeedReq->setEnabled(ReportInwbStableFeedUse != 1);
    btnStableMealChart->setEnabled(ReportInwbStableFeedUse != 2);
    btnHorseRations_Summary->setEnabled(ReportInwbStableFeedUse != 3);
}

bool TStableReportPages::ShowReport(int No)
{
    if (!FStable)
        return false;
    const bool feeding = No >= 1 && No <= 3;
    try {
        Store_StallInfoFileAsHTML(*FStable, No);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    const QString path = PathStableInfoFileName(*FStable, No);
    if (feeding) {
        ReportInwbStableFeedUse = No;
        UpdateFeedingButtons();
        wbStableFeedUse->LoadFile(path);
        return QFile::exists(path);
    }
    ReportInwbStallensHester = No;
    if (!QFile::exists(path)) {
        UserNotifier().ShowMessage(T("FileNotFoundTxt") + QStringLiteral("\r\n") + path);
        return false;
    }
    wbStallenshester->LoadFile(path);
    return true;
}

bool TStableReportPages::PrintReport(bool Feeding)
{
    IHtmlView* view = Feeding ? wbStableFeedUse : wbStallenshester;
    QPrinter& printer = ProgramPrinter();
    if (!AskPrinter(&printer, view))
        return false;
    return view->PrintTo(&printer);
}

void TStableReportPages::CopyReport(bool Feeding)
{
    if (!FStable)
        return;
    if (Feeding) {
        QFile file(PathStableInfoFileName(*FStable, ReportInwbStableFeedUse));
        if (file.open(QIODevice::ReadOnly))
            HtmlFileToClipboard(QString::fromUtf8(file.readAll()));
        return;
    }
    HtmlFileToClipboard(StableReportAsHTML(*FStable, ReportInwbStallensHester));
}

bool TStableReportPages::SaveReport(bool Feeding)
{
    if (!FStable)
        return false;
    const int no = Feeding ? ReportInwbStableFeedUse : ReportInwbStallensHester;
    bool saved = false;
    try {
        saved = Store_StallInfoFileAsHTML(*FStable, no);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    if (saved)
        UserNotifier().ShowMessage(T("FileTxt") + u' ' + T("SavedTxt") + QStringLiteral("\r\n") +
                                   PathStableInfoFileName(*FStable, no));
    return saved;
}

// ---- the report files page --------------------------------------------------------------------

void TStableReportPages::BuildReportFilesPage(QWidget* Page)
{
    auto* layout = new QVBoxLayout(Page);
    tvReports = new QTreeWidget(Page);
    tvReports->setObjectName(QStringLiteral("tvReports"));
    tvReports->setHeaderHidden(true);
    tvReports->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(tvReports, 1);
    auto* row = new QHBoxLayout;
    btnDeleteReports = ReportButton("btnDeleteReports", Page, row);
    row->addStretch(1);
    layout->addLayout(row);
    connect(tvReports, &QTreeWidget::currentItemChanged, this, [this] { tvReportsClick(); });
    connect(tvReports, &QTreeWidget::itemActivated, this, [this] { tvReportsDblClick(); });
    connect(btnDeleteReports, &QPushButton::clicked, this, [this] { btnDeleteReportsClick(); });
}

void TStableReportPages::Generate_tvReports()
{
    if (!tvReports)
        return;
    const QSignalBlocker block(tvReports);
    tvReports->clear();
    btnDeleteReports->setText(T("DeleteTxt") + u' ' + TLower("ReportTxt"));
    btnDeleteReports->setEnabled(false);
    if (!FStable)
        return;
    const TReportFileNode tree = StableReportFileTree(*FStable);
    const std::function<void(const TReportFileNode&, QTreeWidgetItem*)> add = [&](const TReportFileNode& Node,
                                                                                    QTreeWidgetItem* Item) {
        Item->setText(0, Node.Text);
        Item->setIcon(0, dmImageLists().Image20(Node.Icon));
        Item->setData(0, KReportFileRole, Node.FilePath);
        for (const TReportFileNode& child : Node.Children)
            add(child, new QTreeWidgetItem(Item));
    };
    auto* root = new QTreeWidgetItem(tvReports);
    add(tree, root);
    root->setExpanded(true);
    tvReports->setAccessibleName(T("ReportsTxt"));
}

QStringList TStableReportPages::ItemFiles(const QTreeWidgetItem* Item)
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

void TStableReportPages::tvReportsClick()
{
    QTreeWidgetItem* item = tvReports->currentItem();
    if (!item || !FStable) {
        btnDeleteReports->setEnabled(false);
        return;
    }
    const QString reportsLower = TLower("ReportsTxt");
    if (!item->parent()) {
        btnDeleteReports->setText(FStable->Name() + QStringLiteral(": ") + T("DeleteAllTxt") + u' ' + reportsLower);
        btnDeleteReports->setEnabled(!ItemFiles(item).isEmpty());
    } else if (!item->data(0, KReportFileRole).toString().isEmpty()) {
        btnDeleteReports->setText(T("DeleteTxt") + u' ' + TLower("ReportTxt"));
        btnDeleteReports->setEnabled(true);
    } else {
        btnDeleteReports->setText(item->text(0) + QStringLiteral(": ") + T("DeleteAllTxt") + u' ' + reportsLower);
        btnDeleteReports->setEnabled(item->childCount() > 0);
    }
}

void TStableReportPages::tvReportsDblClick()
{
    QTreeWidgetItem* item = tvReports->currentItem();
    const QString path = item ? item->data(0, KReportFileRole).toString() : QString();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        UserNotifier().ShowMessage(T("FileNotFoundTxt"));
        return;
    }
    ShowHtmlWindow(QString::fromUtf8(file.readAll()), QStringLiteral("Test"), wtWide, false);
}

void TStableReportPages::btnDeleteReportsClick()
{
    QTreeWidgetItem* item = tvReports->currentItem();
    if (!item || !FStable)
        return;
    if (!item->parent()) {
        const QString text = T("StableTxt") + u' ' + FStable->Name() + QStringLiteral("\r\n") + T("DeleteAllTxt") +
                             u' ' + TLower("ReportsTxt") + u'?';
        if (UserNotifier().Ask(TDialogKind::YesNo, T("ReportsTxt"), text) != TDialogAnswer::Yes)
            return;
    }
    DeleteStableReportFiles(*FStable, ItemFiles(item));
    Generate_tvReports();
}
