#include "frmStableTreatments.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/stable/frmStable.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horse/uHorse.h"
#include "register/reports/uStableReports.h"
#include "register/seams/IHorseStableWindows.h"
#include "register/stable/uStable.h"
#include "register/treatments/uTreatments.h"
#include "register/ui/horse/uHorseStableWindowBook.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace {

constexpr int KOverviewHorseRole = Qt::UserRole + 1;
constexpr int KTreatmentReportNo = 4;
constexpr int KLegendIcons[4] = {TreatmentImageOverdue, TreatmentImageSoon, TreatmentImagePlanned, TreatmentImageDone};
constexpr const char* KLegendKeys[4] = {"PassedPlanningTxt", "PlannedSoonTxt", "PlannedLaterTxt", "CompletedTxt"};

void TreatmentsReport(const std::exception& e) { UserNotifier().ShowMessage(QString::fromStdString(e.what())); }

template <typename W>
W* TreatmentsControl(const char* Name, QWidget* Parent)
{
    auto* w = new W(Parent);
    w->setObjectName(QString::fromLatin1(Name));
    return w;
}

void ExpandAllBelow(QTreeWidgetItem* Item)
{
    Item->setExpanded(true);
    for (int i = 0; i < Item->childCount(); ++i)
        ExpandAllBelow(Item->child(i));
}

} // namespace

TStableTreatmentsPage::TStableTreatmentsPage(TfrmStableInfo& Window, QWidget* Page)
    : QObject(&Window), FWindow(Window), FStable(Window.OS())
{
    setObjectName(QStringLiteral("StableTreatmentsPage"));
    auto* layout = new QVBoxLayout(Page);
    pcStableTreatments = TreatmentsControl<QTabWidget>("pcStableTreatments", Page);
    layout->addWidget(pcStableTreatments);
    tsTreatmentsTreeView = TreatmentsControl<QWidget>("tsTreatmentsTreeView", nullptr);
    tsStabletreatmentReport = TreatmentsControl<QWidget>("tsStabletreatmentReport", nullptr);
    tsStablePlanning = TreatmentsControl<QWidget>("tsStablePlanning", nullptr);
    pcStableTreatments->addTab(tsTreatmentsTreeView, QString());
    pcStableTreatments->addTab(tsStabletreatmentReport, QString());
    pcStableTreatments->addTab(tsStablePlanning, QString());
    pcStableTreatments->setTabVisible(pcStableTreatments->indexOf(tsStablePlanning), false);
    BuildOverview();
    BuildReport();
}

void TStableTreatmentsPage::BuildOverview()
{
    QWidget* p = tsTreatmentsTreeView;
    auto* row = new QHBoxLayout(p);
    tvStabletreatments = TreatmentsControl<QTreeWidget>("tvStabletreatments", p);
    tvStabletreatments->setHeaderHidden(true);
    tvStabletreatments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvStabletreatments->setAutoExpandDelay(300);
    row->addWidget(tvStabletreatments, 1);

    auto* side = new QVBoxLayout;
    lblSort = TreatmentsControl<QLabel>("lblSort", p);
    lbTreatmentDisplayOption = TreatmentsControl<QListWidget>("lbTreatmentDisplayOption", p);
    lbTreatmentDisplayOption->addItems({QString(), QString(), QString()});
    lbTreatmentDisplayOption->setMaximumHeight(lbTreatmentDisplayOption->sizeHintForRow(0) * 3 + 8);
    lblSort->setBuddy(lbTreatmentDisplayOption);
    cbShowOnlyPlannedTreatments = TreatmentsControl<QCheckBox>("cbShowOnlyPlannedTreatments", p);
    cbShowOnlyPlannedTreatments->setChecked(true);
    lblFutureReportingDate = TreatmentsControl<QLabel>("lblFutureReportingDate", p);
    lblFutureReportingDate->setWordWrap(true);
    dtpFutureReportingDate = TreatmentsControl<QDateEdit>("dtpFutureReportingDate", p);
    dtpFutureReportingDate->setCalendarPopup(true);
    lblFutureReportingDate->setBuddy(dtpFutureReportingDate);
    side->addWidget(lblSort);
    side->addWidget(lbTreatmentDisplayOption);
    side->addWidget(cbShowOnlyPlannedTreatments);
    side->addWidget(lblFutureReportingDate);
    side->addWidget(dtpFutureReportingDate);
    auto* legend = new QGridLayout;
    lblSymbols = TreatmentsControl<QLabel>("lblSymbols", p);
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
    connect(lbTreatmentDisplayOption, &QListWidget::itemActivated, this, [this] {
        FTreatmentsDisplayMode = TreatmentDisplayModeOfRow(lbTreatmentDisplayOption->currentRow());
        Generate_tvStabletreatments(FTreatmentsDisplayMode);
    });
    connect(cbShowOnlyPlannedTreatments, &QCheckBox::toggled, this,
            [this] { Generate_tvStabletreatments(FTreatmentsDisplayMode); });
    connect(dtpFutureReportingDate, &QDateEdit::dateChanged, this,
            [this] { Generate_tvStabletreatments(FTreatmentsDisplayMode); });
}

void TStableTreatmentsPage::BuildReport()
{
    QWidget* p = tsStabletreatmentReport;
    auto* layout = new QVBoxLayout(p);
    auto* row = new QHBoxLayout;
    btnPrint_tsTreatmentReport = TreatmentsControl<QPushButton>("btnPrint_tsTreatmentReport", p);
    btnCopyToClipboard_tsTreatmentReport = TreatmentsControl<QPushButton>("btnCopyToClipboard_tsTreatmentReport", p);
    btnSave_tsTreatmentReport = TreatmentsControl<QPushButton>("btnSave_tsTreatmentReport", p);
    btnEmail_tsTreatmentReport = TreatmentsControl<QPushButton>("btnEmail_tsTreatmentReport", p);
    row->addStretch(1);
    for (QPushButton* b : {btnPrint_tsTreatmentReport, btnCopyToClipboard_tsTreatmentReport, btnSave_tsTreatmentReport,
                           btnEmail_tsTreatmentReport})
        row->addWidget(b);
    layout->addLayout(row);
    wbStabletreatments = CreateHtmlView(p);
    wbStabletreatments->setObjectName(QStringLiteral("wbStabletreatments"));
    layout->addWidget(wbStabletreatments, 1);
    connect(btnPrint_tsTreatmentReport, &QPushButton::clicked, this, [this] { PrintReport(); });
    connect(btnCopyToClipboard_tsTreatmentReport, &QPushButton::clicked, this, [this] { CopyReport(); });
    connect(btnSave_tsTreatmentReport, &QPushButton::clicked, this, [this] { SaveReport(); });
    connect(btnEmail_tsTreatmentReport, &QPushButton::clicked, this, [this] { btnEmailClick(); });
}

void TStableTreatmentsPage::Oversett()
{
    pcStableTreatments->setTabText(pcStableTreatments->indexOf(tsTreatmentsTreeView), T("TreatmentsTxt"));
    pcStableTreatments->setTabText(pcStableTreatments->indexOf(tsStabletreatmentReport), T("TreatmentListTxt"));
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
    wbStabletreatments->setAccessibleName(T("TreatmentListTxt"));
    btnPrint_tsTreatmentReport->setText(T("PrintTxt"));
    btnCopyToClipboard_tsTreatmentReport->setText(T("CopyTxt"));
    btnSave_tsTreatmentReport->setText(T("SaveTxt"));
    btnEmail_tsTreatmentReport->setText(T("EmailTxt"));
}

void TStableTreatmentsPage::FormShow()
{
    const int days = GUserPreferences() ? GUserPreferences()->ForwardReportingDays() : 0;
    {
        const QSignalBlocker block(dtpFutureReportingDate);
        dtpFutureReportingDate->setDate(ClockToday().addDays(days));
    }
    FTreatmentsDisplayMode = TVisningstype::PerHorse;
    pcStableTreatments->setTabVisible(pcStableTreatments->indexOf(tsStablePlanning), false);
}

void TStableTreatmentsPage::PageShown()
{
    FTreatmentsDisplayMode = TVisningstype::PerTreatment;
    lbTreatmentDisplayOption->setCurrentRow(TreatmentDisplayModeRow(FTreatmentsDisplayMode));
    Generate_tvStabletreatments(FTreatmentsDisplayMode);
    if (QTreeWidgetItem* first = tvStabletreatments->topLevelItem(0))
        tvStabletreatments->setCurrentItem(first);
    ShowTreatmentReport();
}

void TStableTreatmentsPage::Generate_tvStabletreatments(TVisningstype Mode)
{
    if (!FStable)
        return;
    const std::optional<TStableTreatmentNode> tree = StableTreatmentTree(
        *FStable, Mode, cbShowOnlyPlannedTreatments->isChecked(), dtpFutureReportingDate->date());
    if (!tree)
        return;
    tvStabletreatments->clear();
    const std::function<void(const TStableTreatmentNode&, QTreeWidgetItem*)> add = [&](const TStableTreatmentNode& Node,
                                                                                        QTreeWidgetItem* Item) {
        Item->setText(0, Node.Text);
        Item->setIcon(0, dmImageLists().Image20(Node.Icon));
        Item->setData(0, KOverviewHorseRole, Node.HorseName);
        for (const TStableTreatmentNode& child : Node.Children)
            add(child, new QTreeWidgetItem(Item));
    };
    auto* root = new QTreeWidgetItem(tvStabletreatments);
    add(*tree, root);
    if (Mode == TVisningstype::PerTreatment) {
        root->setExpanded(true);
        for (int i = 0; i < root->childCount(); ++i)
            root->child(i)->setExpanded(true);
    } else {
        ExpandAllBelow(root);
    }
}

void TStableTreatmentsPage::OpenTreatmentNode()
{
    QTreeWidgetItem* item = tvStabletreatments->currentItem();
    if (!FStable || !item)
        return;
    THorse* horse = FStable->GetHorse(item->data(0, KOverviewHorseRole).toString());
    if (!horse || item->data(0, KOverviewHorseRole).toString().isEmpty() || !HorseStableWindows())
        return;
    FWindow.SetActivePageWhenReturning(FWindow.tsStableTreatments);
    HorseStableWindows()->ShowTreatmentsPage(horse);
    if (FTreatmentsDisplayMode != TVisningstype::PerTreatment || !item->parent())
        return;
    const QString typeText = item->parent()->text(0);
    THorseStableWindowBook* book = RegisteredHorseStableWindowBook();
    QObject* window = book ? book->HorseWindowOf(horse) : nullptr;
    auto* tree = window ? window->findChild<QTreeWidget*>(QStringLiteral("tvTreatments")) : nullptr;
    QTreeWidgetItem* root = tree ? tree->topLevelItem(0) : nullptr;
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->text(0) == typeText)
            found = root->child(i);
    if (!found)
        return;
    tree->collapseAll();
    root->setExpanded(true);
    ExpandAllBelow(found);
    tree->setCurrentItem(found);
    tree->setFocus(Qt::OtherFocusReason);
}

void TStableTreatmentsPage::ShowTreatmentReport()
{
    if (!FStable)
        return;
    try {
        Store_StallInfoFileAsHTML(*FStable, KTreatmentReportNo);
    } catch (const std::exception& e) {
        TreatmentsReport(e);
    }
    const QString path = PathStableInfoFileName(*FStable, KTreatmentReportNo);
    if (QFile::exists(path))
        wbStabletreatments->LoadFile(path);
}

bool TStableTreatmentsPage::PrintReport()
{
    QPrinter& printer = ProgramPrinter();
    if (!AskPrinter(&printer, wbStabletreatments))
        return false;
    return wbStabletreatments->PrintTo(&printer);
}

void TStableTreatmentsPage::CopyReport()
{
    if (!FStable)
        return;
    try {
        HtmlFileToClipboard(HorseTreatmentsAsHTML(*FStable));
    } catch (const std::exception& e) {
        TreatmentsReport(e);
    }
}

bool TStableTreatmentsPage::SaveReport()
{
    if (!FStable)
        return false;
    bool saved = false;
    try {
        saved = Store_StallInfoFileAsHTML(*FStable, KTreatmentReportNo);
    } catch (const std::exception& e) {
        TreatmentsReport(e);
    }
    if (saved)
        UserNotifier().ShowMessage(T("FileTxt") + u' ' + T("SavedTxt") + QStringLiteral("\r\n") +
                                   PathStableInfoFileName(*FStable, KTreatmentReportNo));
    return saved;
}

void TStableTreatmentsPage::btnEmailClick()
{
    UserNotifier().ShowMessage(QStringLiteral("The Printbutton of the StableForm is not implemented"));
}
