/*
 * Lists the horse's rations from the server in a tree: one root node named after the horse, and
 * under it one child per ration, each holding its server ration ID in the item's user role.
 * Activating a child fetches that ration, builds an HTML report and shows it in the right-hand
 * panel, which also holds the copy, print/save and delete buttons. Any change of selection hides
 * the panel again, so its buttons act on the ration that was opened. FHtmlShown, FShownRationID
 * and FShownRationDate carry the opened ration from one handler to the next. Deleting asks the
 * user first and then refills the tree from the server.
 */
#include "HorseRationHistoryPage.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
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
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data role holding a node's server ration ID. The root node stores 0, which SelectedRationID
// also returns for "no ration".
constexpr int KRationIdRole = Qt::UserRole;

} // namespace

THorseRationHistoryPage::THorseRationHistoryPage(IHorseWindow& HorseWindow, QWidget* Page)
    : THorseWindowPage(HorseWindow, hpRationHistory, Page, THorseChange::Name)
{
    // The tree on the left, the shown ration on the right.
    auto* history = new QHBoxLayout(Page);
    auto* left = new QVBoxLayout;
    tvHorseRations = NewNamed<QTreeWidget>(Page, "tvHorseRations");
    tvHorseRations->setHeaderHidden(true);
    tvHorseRations->setMinimumWidth(320);
    left->addWidget(tvHorseRations, 1);
    btnUpdateHistoryRationOverview = NewButtons(Page, {"btnUpdateHistoryRationOverview"}, left).first();
    history->addLayout(left, 2);
    history->addWidget(BuildShownRation(Page), 5);
    paSelectedHistoryRation->hide();

    // Any change of selection hides the shown ration and re-enables the delete button for the new
    // node. This keeps the panel's buttons tied to the ration that was activated.
    connect(tvHorseRations, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateHistoryRationButtons(); });
    // itemActivated covers double-click and the platform's activation key. Both open the ration.
    connect(tvHorseRations, &QTreeWidget::itemActivated, this, [this] { tvHorseRationsDblClick(); });
    connect(btnUpdateHistoryRationOverview, &QPushButton::clicked, this, [this] { btnUpdateHistoryRationOverviewClick(); });
    connect(btnDeleteSelectedHistoryRation, &QPushButton::clicked, this, [this] { btnDeleteSelectedHistoryRationClick(); });
    connect(btnCopyHistoryRationToClipBoard, &QPushButton::clicked, this, [this] { btnCopyHistoryRationToClipBoardClick(); });
    connect(btnPrintOrSave, &QPushButton::clicked, this, [this] { btnPrintOrSaveClick(); });
}

// Builds the right-hand panel with three rows: the ration's header, then the copy, print/save and
// delete buttons, then the HTML view. The delete button sits at the far right of the button row,
// behind a stretch.
QFrame* THorseRationHistoryPage::BuildShownRation(QWidget* Page)
{
    paSelectedHistoryRation = NewNamed<QFrame>(Page, "paSelectedHistoryRation");
    auto* right = new QVBoxLayout(paSelectedHistoryRation);
    right->setContentsMargins(0, 0, 0, 0);
    lblSelectedDailyRationInfo = NewHeader(paSelectedHistoryRation, "lblSelectedDailyRationInfo");
    right->addWidget(lblSelectedDailyRationInfo);
    auto* buttons = new QHBoxLayout;
    NewButtons(paSelectedHistoryRation, {{&btnCopyHistoryRationToClipBoard, "btnCopyHistoryRationToClipBoard"},
                                         {&btnPrintOrSave, "btnPrintOrSave"}}, buttons);
    buttons->addStretch(1);
    btnDeleteSelectedHistoryRation = NewButtons(paSelectedHistoryRation, {"btnDeleteSelectedHistoryRation"}, buttons).first();
    right->addLayout(buttons);
    wbEdgeBrowserSelectedHistoryRation = CreateHtmlView(paSelectedHistoryRation);
    wbEdgeBrowserSelectedHistoryRation->setObjectName(QStringLiteral("wbEdgeBrowserSelectedHistoryRation"));
    right->addWidget(wbEdgeBrowserSelectedHistoryRation, 1);
    return paSelectedHistoryRation;
}

void THorseRationHistoryPage::Retranslate()
{
    btnUpdateHistoryRationOverview->setText(T("UpdateTxt"));
    btnCopyHistoryRationToClipBoard->setText(T("CopyTxt"));
    btnPrintOrSave->setText(T("PrintTxt") + QStringLiteral(" / ") + T("SaveTxt") + QStringLiteral(" \u25BC"));
    // While a ration is shown, the delete button and header keep the ration's name, as set when it
    // was opened. They fall back to the plain captions only when no ration is shown.
    if (!FShownRationID) {
        btnDeleteSelectedHistoryRation->setText(T("DeleteTxt"));
        lblSelectedDailyRationInfo->setText(T("DailyRationTxt"));
    }
    tvHorseRations->setAccessibleName(T("DailyRationsTxt"));
}

void THorseRationHistoryPage::FillRationHistoryTree()
{
    THorse* horse = Horse();
    if (!horse)
        return;
    // A failed or garbled answer leaves the horse's records as they were.
    horse->ServerUpdateOfRationDictionary();
    paSelectedHistoryRation->hide();
    tvHorseRations->clear();
    auto* root = new QTreeWidgetItem(tvHorseRations, QStringList{horse->GetName()});
    root->setData(0, KRationIdRole, 0);
    // Each child node is stored under its own server ID. Two rations with the same text stay apart
    // this way.
    for (const TRationHistoryEntry& entry : RationHistoryEntries(*horse)) {
        auto* node = new QTreeWidgetItem(root, QStringList{entry.Text});
        node->setData(0, KRationIdRole, entry.RationID);
    }
    // The tree is cleared first, so nothing is selected now. Delete therefore starts disabled.
    tvHorseRations->expandAll();
    UpdateHistoryRationButtons();
}

void THorseRationHistoryPage::UpdateHistoryRationButtons()
{
    paSelectedHistoryRation->hide();
    btnDeleteSelectedHistoryRation->setEnabled(SelectedRationID() != 0);
}

int THorseRationHistoryPage::SelectedRationID() const
{
    const QTreeWidgetItem* item = tvHorseRations->currentItem();
    // The root node has no parent and the current item may be unselected; both count as "no
    // ration" and give 0.
    if (!item || !item->isSelected() || !item->parent())
        return 0;
    return item->data(0, KRationIdRole).toInt();
}

void THorseRationHistoryPage::btnUpdateHistoryRationOverviewClick()
{
    paSelectedHistoryRation->hide();
    FillRationHistoryTree();
}

void THorseRationHistoryPage::tvHorseRationsDblClick()
{
    THorse* horse = Horse();
    const int rationID = SelectedRationID();
    if (!horse || rationID == 0)
        return;
    // The entry is looked up in the local dictionary first. A missing ID or an empty entry stops
    // here and leaves the panel as it was.
    const auto found = horse->RationDictionary().find(rationID);
    if (found == horse->RationDictionary().end() || !found->second)
        return;
    const TRationInfo info = *found->second;
    // The ID and date are kept for Retranslate, which keeps the ration's captions while the ID is
    // nonzero, and for the file name used by print/save.
    FShownRationID = rationID;
    FShownRationDate = info.FDate;
    lblSelectedDailyRationInfo->setText(T("DailyRationTxt") + u' ' + info.FName);
    btnDeleteSelectedHistoryRation->setText(T("DeleteTxt") + u' ' + info.FName);
    // The ration of this node's own server ID: names may repeat.
    const std::unique_ptr<TFeedList> ration = horse->ServerGetRation(rationID);
    // When the server returns no ration, the panel is hidden. The headers set above stay on the
    // hidden panel.
    if (!ration) {
        paSelectedHistoryRation->hide();
        return;
    }
    FHtmlShown = HtmlPageHead() +
                 HtmlTopTextHeader(horse->GetName(), ShownDateText(info.FDate)) +
                 RationAndMealsLynvaleReport(*ration, horse->MealHours, info.FName);
    SaveFileAtomically(TPreferences::TempFolder() + QStringLiteral("TestHTML.html"), FHtmlShown.toUtf8());
    wbEdgeBrowserSelectedHistoryRation->SetHtml(FHtmlShown);
    paSelectedHistoryRation->show();
}

void THorseRationHistoryPage::btnCopyHistoryRationToClipBoardClick() { HtmlFileToClipboard(FHtmlShown); }

void THorseRationHistoryPage::btnPrintOrSaveClick()
{
    THorse* horse = Horse();
    // Until a ration has been opened, FHtmlShown is empty and the button does nothing.
    if (!horse || FHtmlShown.isEmpty())
        return;
    QMenu* menu = TWebViewHelper::ShowPrintMenu(Window.DialogParent(), btnPrintOrSave, nullptr, FHtmlShown,
                                                HorseReportsFolder(*horse),
                                                HistoryRationFileName(*horse, FShownRationDate));
    // Only the menu's first action gets this page's print handler. The other actions are left as
    // ShowPrintMenu set them up.
    if (!menu || menu->actions().isEmpty())
        return;
    // Printing goes through the program's printer and this page's view.
    connect(menu->actions().first(), &QAction::triggered, this, [this] {
        QPrinter& printer = ProgramPrinter();
        if (AskPrinter(&printer, Window.DialogParent()))
            wbEdgeBrowserSelectedHistoryRation->PrintTo(&printer);
    });
}

void THorseRationHistoryPage::btnDeleteSelectedHistoryRationClick()
{
    THorse* horse = Horse();
    const int rationID = SelectedRationID();
    // Both the root node's 0 and "nothing selected" stop here before the user is asked anything.
    if (!horse || rationID <= 0)
        return;
    const TDialogAnswer answer = UserNotifier().Ask(
        TDialogKind::YesCancel, T("DeleteTxt") + u' ' + T("DailyRationTxt") + u'?',
        T("PleaseNoteTxt") + QStringLiteral(": ") + T("DeletingFromServerIsIrreversibleTxt") +
            QStringLiteral("\r\n") + T("ConfirmDeletionTxt"));
    if (answer != TDialogAnswer::Yes)
        return;
    bool deleted = false;
    // A thrown exception is treated like a refusal from the server. Either way, the user is told
    // the operation was aborted.
    try {
        deleted = horse->ServerDeleteRation(rationID);
    } catch (const std::exception&) {
        deleted = false;
    }
    if (!deleted)
        UserNotifier().ShowMessage(T("OperationTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("AbortedTxt")));
    // FShownRationID is reset so that Retranslate goes back to the plain captions. The tree is
    // refilled even after a failed delete.
    FShownRationID = 0;
    FillRationHistoryTree();
}
