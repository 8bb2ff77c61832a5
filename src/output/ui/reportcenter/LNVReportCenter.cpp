/*
 * Builds the report center dialog and runs it. A tree of two category nodes drives a two-column
 * list of the registered reports of the chosen category, and a double-click hands the row's report
 * to OpenReport. Each tree node carries its category and each list row carries the report's
 * position in FReports. OpenReport checks for a horse, makes one preview window that the dialog
 * reuses and owns, fills it from the report's HTML or PNG generator and runs it modally.
 * ShowReportCenter and InstallReportCenter connect the dialog to the shell's report-center slot.
 */
#include "LNVReportCenter.h"

#include "output/ui/reportcenter/LNVReportPreview.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "output/reportcenter/ReportCenterSlot.h"
#include "foundation/core/ShellServices.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// Both roles share Qt::UserRole without clashing, because category data is set only on TreeView1
// items and report indexes only on ListView1 rows.
constexpr int KReportRole = Qt::UserRole;
constexpr int KCategoryRole = Qt::UserRole;

} // namespace

// Returned as a fixed text; it is not passed through TranslateText like the dialog's other
// captions.
QString NoHorseSelectedWarning()
{
    return QStringLiteral("Ingen hest er valgt. Velg en hest før du åpner en hesterapport.");
}

TfrmReportCenter::TfrmReportCenter(QWidget* parent) : QDialog(parent), FReports(RegisteredReports())
{
    setWindowTitle(TranslateText(QStringLiteral("ReportCenterTxt")));

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    // The tree order is stable first, then horse. The first node is made current at the end of the
    // constructor, so the stable reports are listed when the dialog opens.
    const struct {
        const char* Key;
        TReportCategory Category;
    } nodes[] = {{"ReportCenterStableReportsTxt", rcStable}, {"ReportCenterHorseReportsTxt", rcHorse}};
    for (const auto& node : nodes) {
        auto* item = new QTreeWidgetItem(TreeView1, {TranslateText(QString::fromLatin1(node.Key))});
        // Stored as an int and cast back to TReportCategory in the currentItemChanged handler.
        item->setData(0, KCategoryRole, int(node.Category));
        item->setIcon(0, folder);
    }
    TreeView1->expandAll();

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels(
        {TranslateText(QStringLiteral("ReportCenterReportTxt")), TranslateText(QStringLiteral("DescriptionTxt"))});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setColumnWidth(0, 200);
    ListView1->setColumnWidth(1, 350);
    ListView1->header()->setStretchLastSection(true);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(TreeView1);
    splitter->addWidget(ListView1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 570});

    btnAddSelected = new QPushButton(TranslateText(QStringLiteral("ReportCenterAddSelectedTxt")), this);
    btnAddSelected->setObjectName(QStringLiteral("btnAddSelected"));
    // Not auto-default, so pressing Enter in the dialog does not press this button.
    btnAddSelected->setAutoDefault(false);
    btnClose = new QPushButton(TranslateText(QStringLiteral("CloseTxt")), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAddSelected);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // A null current item leaves the list as it is.
        if (current)
            ListReports(TReportCategory(current->data(0, KCategoryRole).toInt()));
    });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // A missing item gives -1. The bounds check then keeps any index outside FReports from
        // being used.
        const int index = item ? item->data(0, KReportRole).toInt() : -1;
        if (index >= 0 && index < int(FReports.size()))
            OpenReport(*FReports[size_t(index)]);
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    resize(800, 420);
    // Set after the connects, so the currentItemChanged handler fires and fills the list with the
    // first category's reports.
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
}

TfrmReportCenter::~TfrmReportCenter() = default;

void TfrmReportCenter::ListReports(TReportCategory Category)
{
    // Rows are rebuilt from scratch on each category change.
    ListView1->clear();
    for (size_t i = 0; i < FReports.size(); ++i) {
        TReportDescriptor& report = *FReports[i];
        if (report.Category() != Category)
            continue;
        try {
            // A std::exception from one report's preview update is swallowed, so the remaining
            // reports are still listed.
            report.UpdatePreview(nullptr);
        } catch (const std::exception&) {
            // The list still shows the report; its icon stays as it was.
        }
        auto* item = new QTreeWidgetItem(ListView1, {report.Title(), report.Description()});
        // Stores i, the index into all of FReports, not the row number. With reports [stable,
        // horse, stable], the stable view's rows carry 0 and 2, which the double-click handler
        // uses directly.
        item->setData(0, KReportRole, int(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
}

void TfrmReportCenter::OpenReport(TReportDescriptor& Report)
{
    // Checked before any preview is made, so a horse report without a horse only shows the
    // warning.
    if (Report.Category() == rcHorse && !FSelectedHorse) {
        UserNotifier().ShowMessage(NoHorseSelectedWarning());
        return;
    }
    TReportContext context;
    // context lives on this stack frame; the generators get its address only during the calls
    // below.
    context.SelectedHorse = FSelectedHorse;
    try {
        // Made once per dialog and reused; as a child of the dialog it is deleted with it.
        if (!FPreview)
            FPreview = new TfrmLNVReportPreview(this);
        FPreview->SetProposedFileName(Report.ID());
        FPreview->setWindowTitle(Report.Title());
        // HTML wins when a report has both generators, and each is tested for being set before it
        // is called. With neither set, the function returns without showing the preview.
        if (Report.GenerateHtml())
            FPreview->ShowHtml(Report.GenerateHtml()(&context));
        else if (Report.GeneratePng())
            FPreview->ShowPng(Report.GeneratePng()(&context));
        else
            return;
    } catch (const ELynvaleException& error) {
        // A generator error ends here with a message, and the preview is not run.
        UserNotifier().ShowMessage(error.Message());
        return;
    } catch (const std::exception& error) {
        // The what() text is decoded with the local 8-bit encoding.
        UserNotifier().ShowMessage(QString::fromLocal8Bit(error.what()));
        return;
    }
    // Reached only when a generator ran without throwing.
    FPreview->exec();
}

void ShowReportCenter(THorse* Horse, QWidget* Owner)
{
    // Stack-owned, so the dialog and its preview are destroyed when exec returns.
    TfrmReportCenter center(Owner);
    center.SetSelectedHorse(Horse);
    center.exec();
}

void InstallReportCenter()
{
    // The main window is looked up at each call, not when the factory is installed.
    SetReportCenterFactory([](THorse* Horse) { ShowReportCenter(Horse, ShellServices().MainForm()); });
}
