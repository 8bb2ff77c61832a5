/*
 * Builds and drives two pages of the horse window: a ration history page, where the horse's server
 * rations are listed in a tree and one at a time can be shown as an HTML report, copied, printed
 * or saved, or deleted, and a report page that lists the horse's report files by group and shows
 * the one chosen. The object creates its widgets inside the page widgets it is given and wires
 * their signals to its handlers through lambdas. Trees refill when their tab becomes current, not
 * when data changes. Tree items carry their meaning in two item data roles: a server ration ID on
 * the history tree and a file path on the report trees. The HTML of the ration last shown is kept
 * in FHtmlShown, so copy and print reuse exactly the page on screen.
 */
#include "frmHorseHistory.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/horse/frmHorse.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseReportTree.h"
#include "register/stable/uHorseReportFiles.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {


// One style for the three header labels: the shown ration, the shown report and the overview box.
const QString KHistoryHeaderStyle =
    QStringLiteral("background-color: #CD853F; color: white; font-weight: bold; padding: 3px;");

// The history tree stores the server ration ID under this role; the horse's root node stores 0.
constexpr int KRationIdRole = Qt::UserRole;
// Report trees store the file path under this role only on file nodes, so root and group nodes
// read back an empty string and the handlers ignore them.
constexpr int KReportPathRole = Qt::UserRole + 1;

// Buttons get only an object name here; their captions come from Oversett, so they stay blank
// until that runs.
QPushButton* HistoryButton(const char* Name, QWidget* Parent)
{
    auto* b = new QPushButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

} // namespace

// Parented to the window, so this object is destroyed with it and FWindow stays valid for every
// handler.
THorseHistoryPages::THorseHistoryPages(TfrmHorse& Window, QWidget* HistoryPage, QWidget* ReportsPage)
    : QObject(&Window), FWindow(Window)
{
    setObjectName(QStringLiteral("HistoryPages"));

    // ---- history: the tree on the left, the shown ration on the right
    auto* history = new QHBoxLayout(HistoryPage);
    auto* left = new QVBoxLayout;
    tvHorseRations = new QTreeWidget(HistoryPage);
    tvHorseRations->setObjectName(QStringLiteral("tvHorseRations"));
    tvHorseRations->setHeaderHidden(true);
    tvHorseRations->setMinimumWidth(320);
    left->addWidget(tvHorseRations, 1);
    btnUpdateHistoryRationOverview = HistoryButton("btnUpdateHistoryRationOverview", HistoryPage);
    left->addWidget(btnUpdateHistoryRationOverview);
    history->addLayout(left, 2);

    paSelectedHistoryRation = new QFrame(HistoryPage);
    paSelectedHistoryRation->setObjectName(QStringLiteral("paSelectedHistoryRation"));
    auto* right = new QVBoxLayout(paSelectedHistoryRation);
    right->setContentsMargins(0, 0, 0, 0);
    lblSelectedDailyRationInfo = new QLabel(paSelectedHistoryRation);
    lblSelectedDailyRationInfo->setObjectName(QStringLiteral("lblSelectedDailyRationInfo"));
    lblSelectedDailyRationInfo->setTextFormat(Qt::PlainText);
    lblSelectedDailyRationInfo->setStyleSheet(KHistoryHeaderStyle);
    right->addWidget(lblSelectedDailyRationInfo);
    auto* buttons = new QHBoxLayout;
    btnCopyHistoryRationToClipBoard = HistoryButton("btnCopyHistoryRationToClipBoard", paSelectedHistoryRation);
    btnPrintOrSave = HistoryButton("btnPrintOrSave", paSelectedHistoryRation);
    btnDeleteSelectedHistoryRation = HistoryButton("btnDeleteSelectedHistoryRation", paSelectedHistoryRation);
    buttons->addWidget(btnCopyHistoryRationToClipBoard);
    buttons->addWidget(btnPrintOrSave);
    buttons->addStretch(1);
    buttons->addWidget(btnDeleteSelectedHistoryRation);
    right->addLayout(buttons);
    wbEdgeBrowserSelectedHistoryRation = CreateHtmlView(paSelectedHistoryRation);
    wbEdgeBrowserSelectedHistoryRation->setObjectName(QStringLiteral("wbEdgeBrowserSelectedHistoryRation"));
    right->addWidget(wbEdgeBrowserSelectedHistoryRation, 1);
    history->addWidget(paSelectedHistoryRation, 5);
    // Hidden until a ration is double-clicked, so copy, print and delete in this panel are only
    // reachable once a ration has been shown.
    paSelectedHistoryRation->hide();

    // Any change of selection hides the shown ration, so the panel never shows a ration other than
    // the selected node.
    connect(tvHorseRations, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateHistoryRationButtons(); });
    connect(tvHorseRations, &QTreeWidget::itemActivated, this, [this] { tvHorseRationsDblClick(); });
    connect(btnUpdateHistoryRationOverview, &QPushButton::clicked, this, [this] { btnUpdateHistoryRationOverviewClick(); });
    connect(btnDeleteSelectedHistoryRation, &QPushButton::clicked, this, [this] { btnDeleteSelectedHistoryRationClick(); });
    connect(btnCopyHistoryRationToClipBoard, &QPushButton::clicked, this, [this] { btnCopyHistoryRationToClipBoardClick(); });
    connect(btnPrintOrSave, &QPushButton::clicked, this, [this] { btnPrintOrSaveClick(); });

    // ---- report tree: the tree on the left, the shown file on the right
    auto* reports = new QHBoxLayout(ReportsPage);
    tvHorseReports = new QTreeWidget(ReportsPage);
    tvHorseReports->setObjectName(QStringLiteral("tvHorseReports"));
    tvHorseReports->setHeaderHidden(true);
    tvHorseReports->setMinimumWidth(260);
    reports->addWidget(tvHorseReports, 2);
    paHorseReportWebBrowser = new QFrame(ReportsPage);
    paHorseReportWebBrowser->setObjectName(QStringLiteral("paHorseReportWebBrowser"));
    auto* shown = new QVBoxLayout(paHorseReportWebBrowser);
    shown->setContentsMargins(0, 0, 0, 0);
    paHorseReportWebBrowserHeader = new QLabel(paHorseReportWebBrowser);
    paHorseReportWebBrowserHeader->setObjectName(QStringLiteral("paHorseReportWebBrowserHeader"));
    paHorseReportWebBrowserHeader->setTextFormat(Qt::PlainText);
    paHorseReportWebBrowserHeader->setStyleSheet(KHistoryHeaderStyle);
    shown->addWidget(paHorseReportWebBrowserHeader);
    wbHorseReport = CreateHtmlView(paHorseReportWebBrowser);
    wbHorseReport->setObjectName(QStringLiteral("wbHorseReport"));
    shown->addWidget(wbHorseReport, 1);
    reports->addWidget(paHorseReportWebBrowser, 5);
    paHorseReportWebBrowser->hide();
    connect(tvHorseReports, &QTreeWidget::itemActivated, this, [this] { tvHorseReportsDblClick(); });

    // Each page fills when it is shown; the overview's reports button shows the ration
    // sheets only.
    connect(FWindow.pcForm, &QTabWidget::currentChanged, this, [this, ReportsPage] {
        // Opening the reports tab always lists every report kind; only the overview's reports
        // button asks for ration sheets only.
        if (FWindow.pcForm->currentWidget() == ReportsPage)
            FillHorseReportsTree(false);
    });
    connect(FWindow.pcFeeding, &QTabWidget::currentChanged, this, [this, HistoryPage] {
        // Refilling also asks the server, so it is done only when the history tab is the one
        // shown.
        if (FWindow.pcFeeding->currentWidget() == HistoryPage && FWindow.pcForm->currentWidget() != nullptr)
            FillRationHistoryTree();
    });
    // The window's client is not yet set: the button is found from the pages' own root.
    QWidget* root = ReportsPage;
    // Walks up to the top-level widget so the overview's buttons can be found by object name; a
    // button that is not found is simply left unconnected.
    while (root->parentWidget())
        root = root->parentWidget();
    if (auto* showReports = root->findChild<QPushButton*>(QStringLiteral("btnShowReports")))
        connect(showReports, &QPushButton::clicked, this, [this] { FillHorseReportsTree(true); });
    if (auto* dailyRations = root->findChild<QPushButton*>(QStringLiteral("btnDailyRationsOnServer")))
        connect(dailyRations, &QPushButton::clicked, this,
                [this] { FWindow.ShowFeedingPage(QStringLiteral("tsRationHistory")); });

    // ---- the overview's copy of the report tree
    if (auto* box = root->findChild<QWidget*>(QStringLiteral("paRationsAndReports"))) {
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        paRationsAndReportsHeader = new QLabel(box);
        paRationsAndReportsHeader->setObjectName(QStringLiteral("paRationsAndReportsHeader"));
        paRationsAndReportsHeader->setTextFormat(Qt::PlainText);
        paRationsAndReportsHeader->setStyleSheet(KHistoryHeaderStyle);
        boxLayout->addWidget(paRationsAndReportsHeader);
        tvHorseReportsOverview = new QTreeWidget(box);
        tvHorseReportsOverview->setObjectName(QStringLiteral("tvHorseReportsOverview"));
        tvHorseReportsOverview->setHeaderHidden(true);
        boxLayout->addWidget(tvHorseReportsOverview);
        connect(tvHorseReportsOverview, &QTreeWidget::itemActivated, this, [this] { tvHorseReportsOverviewDblClick(); });
        // The tab page holding the box is taken as its parent widget, and the copy refills
        // whenever that tab becomes current.
        QWidget* overview = box->parentWidget();
        connect(FWindow.pcForm, &QTabWidget::currentChanged, this, [this, overview] {
            if (FWindow.pcForm->currentWidget() == overview)
                FillOverviewReportsTree();
        });
        // Filled once now as well, because the overview may already be the current tab and then no
        // currentChanged arrives.
        FillOverviewReportsTree();
    }
}

void THorseHistoryPages::Oversett()
{
    btnUpdateHistoryRationOverview->setText(T("UpdateTxt"));
    btnCopyHistoryRationToClipBoard->setText(T("CopyTxt"));
    btnPrintOrSave->setText(T("PrintTxt") + QStringLiteral(" / ") + T("SaveTxt") + QStringLiteral(" \u25BC"));
    // While a ration is shown, the label and delete button carry its name, so re-translating
    // leaves them alone.
    if (!FShownRationID) {
        btnDeleteSelectedHistoryRation->setText(T("DeleteTxt"));
        lblSelectedDailyRationInfo->setText(T("DailyRationTxt"));
    }
    // While a report is shown the header holds its description; only the idle header is reset to
    // the horse's name, or a generic title when there is no horse.
    if (paHorseReportWebBrowser->isHidden())
        paHorseReportWebBrowserHeader->setText(FWindow.HO() ? FWindow.HO()->GetName() : T("ReportsTxt"));
    tvHorseRations->setAccessibleName(T("DailyRationsTxt"));
    tvHorseReports->setAccessibleName(T("ReportsTxt"));
    if (tvHorseReportsOverview) {
        tvHorseReportsOverview->setAccessibleName(T("ReportsTxt"));
        paRationsAndReportsHeader->setText(T("ReportsTxt"));
    }
}

// ---- ration history ---------------------------------------------------------------------

void THorseHistoryPages::FillRationHistoryTree()
{
    // Without a horse the tree keeps whatever it showed before.
    THorse* horse = FWindow.HO();
    if (!horse)
        return;
    // A failed or garbled answer leaves the horse's records as they were.
    horse->ServerUpdateOfRationDictionary();
    paSelectedHistoryRation->hide();
    tvHorseRations->clear();
    // The root carries ID 0; SelectedRationID also rejects it because it has no parent.
    auto* root = new QTreeWidgetItem(tvHorseRations, QStringList{horse->GetName()});
    root->setData(0, KRationIdRole, 0);
    // One child per history entry, holding the entry's text and its server ration ID.
    for (const TRationHistoryEntry& entry : RationHistoryEntries(*horse)) {
        auto* node = new QTreeWidgetItem(root, QStringList{entry.Text});
        node->setData(0, KRationIdRole, entry.RationID);
    }
    tvHorseRations->expandAll();
    // After clear() no item is current, so this disables the delete button.
    UpdateHistoryRationButtons();
}

void THorseHistoryPages::UpdateHistoryRationButtons()
{
    paSelectedHistoryRation->hide();
    btnDeleteSelectedHistoryRation->setEnabled(SelectedRationID() != 0);
}

int THorseHistoryPages::SelectedRationID() const
{
    const QTreeWidgetItem* item = tvHorseRations->currentItem();
    // An item can be current yet deselected, so selection is checked too; the top-level horse node
    // is rejected by having no parent.
    if (!item || !item->isSelected() || !item->parent())
        return 0;
    return item->data(0, KRationIdRole).toInt();
}

void THorseHistoryPages::btnUpdateHistoryRationOverviewClick()
{
    paSelectedHistoryRation->hide();
    FillRationHistoryTree();
}

void THorseHistoryPages::tvHorseRationsDblClick()
{
    THorse* horse = FWindow.HO();
    const int rationID = SelectedRationID();
    if (!horse || rationID == 0)
        return;
    // A missing or null dictionary entry stops here, before FShownRationID or the labels change.
    const auto found = horse->RationDictionary().find(rationID);
    if (found == horse->RationDictionary().end() || !found->second)
        return;
    const TRationInfo info = *found->second;
    // ID, date and labels are set before the fetch; if the fetch fails the panel is hidden but
    // these keep the ration's name.
    FShownRationID = rationID;
    FShownRationDate = info.FDate;
    lblSelectedDailyRationInfo->setText(T("DailyRationTxt") + u' ' + info.FName);
    btnDeleteSelectedHistoryRation->setText(T("DeleteTxt") + u' ' + info.FName);
    // The ration of this node's own server ID: names may repeat.
    const std::unique_ptr<TFeedList> ration = horse->ServerGetRation(rationID);
    if (!ration) {
        paSelectedHistoryRation->hide();
        return;
    }
    // The page is a header with the horse's name and the ration date as two-digit day/month and
    // four-digit year, followed by the ration and meals report built from the fetched feed list
    // and the horse's meal hours.
    FHtmlShown = HtmlPageHead() +
                 HtmlTopTextHeader(horse->GetName(), info.FDate.toString(QStringLiteral("dd/MM/yyyy"))) +
                 RationAndMealsLynvaleReport(*ration, horse->MealHours, info.FName);
    // A copy of the page is written to a fixed file name in the temp folder, overwritten on each
    // display.
    SaveFileAtomically(TPreferences::TempFolder() + QStringLiteral("TestHTML.html"), FHtmlShown.toUtf8());
    wbEdgeBrowserSelectedHistoryRation->SetHtml(FHtmlShown);
    paSelectedHistoryRation->show();
}

void THorseHistoryPages::btnCopyHistoryRationToClipBoardClick() { HtmlFileToClipboard(FHtmlShown); }

void THorseHistoryPages::btnPrintOrSaveClick()
{
    THorse* horse = FWindow.HO();
    // Nothing can be printed or saved before a ration has been shown.
    if (!horse || FHtmlShown.isEmpty())
        return;
    // The menu's save location is the horse's reports folder, with a file name derived from the
    // shown ration's date.
    QMenu* menu = TWebViewHelper::ShowPrintMenu(&FWindow, btnPrintOrSave, nullptr, FHtmlShown,
                                                HorseReportsFolder(*horse),
                                                HistoryRationFileName(*horse, FShownRationDate));
    // With no menu or no actions there is nothing to hook printing onto.
    if (!menu || menu->actions().isEmpty())
        return;
    // Printing goes through the program's printer and this page's view.
    connect(menu->actions().first(), &QAction::triggered, this, [this] {
        QPrinter& printer = ProgramPrinter();
        // The view prints only when the user confirms the printer dialog.
        if (AskPrinter(&printer, &FWindow))
            wbEdgeBrowserSelectedHistoryRation->PrintTo(&printer);
    });
}

void THorseHistoryPages::btnDeleteSelectedHistoryRationClick()
{
    THorse* horse = FWindow.HO();
    const int rationID = SelectedRationID();
    // Rejects both the root node (0) and no selection.
    if (!horse || rationID <= 0)
        return;
    const TDialogAnswer answer = UserNotifier().Ask(
        TDialogKind::YesCancel, T("DeleteTxt") + u' ' + T("DailyRationTxt") + u'?',
        T("PleaseNoteTxt") + QStringLiteral(": ") + T("DeletingFromServerIsIrreversibleTxt") +
            QStringLiteral("\r\n") + T("ConfirmDeletionTxt"));
    // Anything other than Yes, including closing the dialog, leaves the ration untouched.
    if (answer != TDialogAnswer::Yes)
        return;
    bool deleted = false;
    // An exception from the server call counts as a failed deletion, so the user still gets the
    // aborted message.
    try {
        deleted = horse->ServerDeleteRation(rationID);
    } catch (const std::exception&) {
        deleted = false;
    }
    if (!deleted)
        UserNotifier().ShowMessage(T("OperationTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("AbortedTxt")));
    // Cleared so the next Oversett restores the plain captions; the tree is refilled from the
    // server whether or not the deletion succeeded.
    FShownRationID = 0;
    FillRationHistoryTree();
}

// ---- report tree ------------------------------------------------------------------------

void THorseHistoryPages::FillHorseReportsTree(bool RationSheetsOnly)
{
    // The shown report is hidden because its tree item is about to be recreated.
    paHorseReportWebBrowser->hide();
    FillReportTree(tvHorseReports, RationSheetsOnly);
}

void THorseHistoryPages::FillOverviewReportsTree()
{
    if (tvHorseReportsOverview)
        FillReportTree(tvHorseReportsOverview, false);
}

void THorseHistoryPages::tvHorseReportsOverviewDblClick()
{
    const QTreeWidgetItem* item = tvHorseReportsOverview ? tvHorseReportsOverview->currentItem() : nullptr;
    // Root and group nodes have no path, so only file nodes lead anywhere.
    const QString path = item ? item->data(0, KReportPathRole).toString() : QString();
    if (path.isEmpty())
        return;
    // The report tree is refilled here so the search below runs on fresh items whatever the tab
    // switch did.
    FWindow.ShowMainPage(QStringLiteral("tsHorseReports"));
    FillHorseReportsTree(false);
    // Walks every node depth-first; the first node with the same path is selected and opened, and
    // if none matches the page is shown with nothing selected.
    for (QTreeWidgetItemIterator it(tvHorseReports); *it; ++it)
        if ((*it)->data(0, KReportPathRole).toString() == path) {
            tvHorseReports->setCurrentItem(*it);
            tvHorseReportsDblClick();
            return;
        }
}

void THorseHistoryPages::FillReportTree(QTreeWidget* Tree, bool RationSheetsOnly)
{
    // Cleared first, so with no horse or no owning stable the tree ends up empty.
    Tree->clear();
    THorse* horse = FWindow.HO();
    if (!horse || !horse->OwnerStablePtr)
        return;
    auto* root = new QTreeWidgetItem(Tree, QStringList{horse->GetName()});
    root->setIcon(0, dmImageLists().Image20(26));
    for (const THorseReportGroup& group : HorseReportGroups(*horse, RationSheetsOnly)) {
        auto* groupNode = new QTreeWidgetItem(root, QStringList{group.Name});
        groupNode->setIcon(0, dmImageLists().Image20(1));
        for (const THorseReportFile& file : group.Files) {
            auto* node = new QTreeWidgetItem(groupNode, QStringList{file.Text});
            node->setData(0, KReportPathRole, file.FilePath);
            node->setToolTip(0, file.FilePath);
            // Picture files get a different icon from other report files.
            node->setIcon(0, dmImageLists().Image20(file.Picture ? 101 : 21));
        }
    }
    Tree->expandAll();
}

void THorseHistoryPages::tvHorseReportsDblClick()
{
    const QTreeWidgetItem* item = tvHorseReports->currentItem();
    THorse* horse = FWindow.HO();
    if (!item || !horse)
        return;
    const QString path = item->data(0, KReportPathRole).toString();
    // A root or group node hides the viewer instead of loading anything.
    if (path.isEmpty()) {
        paHorseReportWebBrowser->hide();
        return;
    }
    paHorseReportWebBrowser->show();
    // The header reads horse name, a dash, the group's text, a colon and the file's text.
    paHorseReportWebBrowserHeader->setText(horse->GetName() + QStringLiteral(" - ") +
                                           (item->parent() ? item->parent()->text(0) : QString()) +
                                           QStringLiteral(": ") + item->text(0));
    // The user is shown the full path before the file loads into the view.
    UserNotifier().ShowMessage(T("SelectedTxt") + u' ' + TranslateNoun(QStringLiteral("FileTxt")) +
                               QStringLiteral("\r\n") + path);
    wbHorseReport->LoadFile(path);
}
