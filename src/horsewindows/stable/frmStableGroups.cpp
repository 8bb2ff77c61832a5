/*
 * Builds and runs the stable window's horse-group page. Its tab widget holds a tree of groups and
 * their activities beside an information memo and an activity editor, plus two report tabs that
 * show, print and copy a generated report. Tree nodes store their kind and a raw address of their
 * group or activity. SelectionFromNode turns the current node into HorseGroupPtr and ActivityPtr
 * only after the stable confirms that the object still belongs to it, and those two fields are the
 * selection the handlers share. Three dispatchers act on the sender, and rebuilding the tree drops
 * the current item, so callers reselect through FindHorseGroupNode.
 */
#include "frmStableGroups.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "horsewindows/stable/frmStable.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horse/uHorse.h"
#include "register/seams/INewHorseDialog.h"
#include "register/stable/uHorseGroups.h"
#include "register/stable/uStable.h"
#include "shell/commands/uMainCommands.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {


// Line break used in messages and to join the copied HTML lines.
const QString KGroupsCRLF = QStringLiteral("\r\n");
const QString KGroupsHeaderStyle =
    QStringLiteral("background-color: #6B8E23; color: white; font-weight: bold; padding: 3px;");
// Item data roles above Qt::UserRole: the node kind, and the group or activity address stored as a
// quintptr.
constexpr int KNodeKindRole = Qt::UserRole + 1;
constexpr int KNodeObjectRole = Qt::UserRole + 2;
// Kinds stored under KNodeKindRole: one root, groups below it, activities below groups.
enum TNodeKind { nkRoot = 0, nkGroup = 1, nkActivity = 2 };

// The print's top of the rows on page one, in device pixels.
constexpr int KPrintRowsTop = 500;

// KFirstGroupMessage follows the stable's first group; KFirstActivityMessage follows a group's
// first activity.
const QString KFirstGroupMessage =
    QStringLiteral("The horses in your group can have one or many consecutive activities\r\n"
                   "Click the button to create your first activity\r\n");
const QString KFirstActivityMessage = QStringLiteral(
    "You will need to define a horse representing your horse group, \r\n"
    "or select a predefined horse from one of your model stables (To be implemented)\r\n\r\n"
    "The Horse Screen is used to define the horses in the group\r\n"
    "FIRST: Input age, breed and other properties of the \"target horse\" of the group.\r\n"
    "THEN: define the intended feeding for the group, during the first activity period,\r\n"
    "and save the horse screen.\r\n\r\n"
    "FINALLY; define the other data for your group. You can change all data later\r\n"
    "CLICK the green Ready button when done");

// The handlers that catch std::exception show its message through this.
void GroupsReport(const std::exception& e) { UserNotifier().ShowMessage(QString::fromStdString(e.what())); }

// Hint becomes the tooltip and, trimmed, the text and accessible name, as some hints carry spaces
// at an end ("Rename horsegroup ", " Cancel edit"); an Image below zero, as for the print buttons,
// leaves the button without an icon.
QToolButton* GroupButton(const char* Name, const QString& Hint, int Image, QWidget* Parent, QHBoxLayout* Row)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setToolTip(Hint);
    b->setText(Hint.trimmed());
    b->setAccessibleName(Hint.trimmed());
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::StrongFocus);
    if (Image >= 0)
        b->setIcon(dmImageLists().Image20(Image));
    Row->addWidget(b);
    return b;
}

// The coloured bold header labels over the memo, the editor and the reports; plain text so names
// are not read as markup.
QLabel* GroupHeader(const char* Name, QWidget* Parent)
{
    auto* l = new QLabel(Parent);
    l->setObjectName(QString::fromLatin1(Name));
    l->setStyleSheet(KGroupsHeaderStyle);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Wraps AskTextInput as the name prompt that AddHorseGroup, AddGroupActivity and RenameHorseGroup
// take.
TGroupNameAsker GroupNameAsker()
{
    return [](const QString& Caption, const QString& Prompt, const QString& Default) {
        return AskTextInput(Caption, Prompt, Default);
    };
}

// Three horse heads side by side: the stable has horse groups.
QPixmap GroupsPicture()
{
    // A transparent 40 by 24 canvas; the three 26-pixel-wide heads at x 0, 11 and 22 overlap, and
    // the middle one sits 6 pixels higher.
    QImage image(40, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QImage head = TdmImageLists::DrawPicture(26, 18);
    for (int x : {0, 11, 22})
        p.drawImage(QPoint(x, x == 11 ? 0 : 6), head);
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

// Places RowCount rows of LineHeight. Page one starts at FirstTop and later pages at TopMargin; a
// row whose bottom would pass PageHeight starts a new page unless it is the first row on its page,
// so no page is left empty. Example: 4 rows, FirstTop 100, TopMargin 10, LineHeight 30, PageHeight
// 170 give (0,100) and (0,130); then 160+30 > 170 moves row three to (1,10) and row four to
// (1,40). Zero rows give an empty list.
QList<TPrintedRow> PrintRowLayout(int RowCount, int FirstTop, int TopMargin, int LineHeight, int PageHeight)
{
    QList<TPrintedRow> rows;
    int page = 0;
    int y = FirstTop;
    for (int r = 0; r < RowCount; ++r) {
        // A row that would pass the bottom goes to the next page (unless it opens a page).
        const int pageTop = page == 0 ? FirstTop : TopMargin;
        if (y + LineHeight > PageHeight && y > pageTop) {
            ++page;
            y = TopMargin;
        }
        rows << TPrintedRow{page, y};
        y += LineHeight;
    }
    return rows;
}

// The QObject parent is the window, so these pages go with it; Window may be null, which the
// FWindow checks allow for. The three tabs are created empty and filled by BuildGroupsTab and
// BuildReportTab, whose reference parameters hand back the created widgets.
TStableGroupPages::TStableGroupPages(TfrmStableInfo* Window, QWidget* Page) : QObject(Window), FWindow(Window), FPage(Page)
{
    setObjectName(QStringLiteral("StableGroupPages"));
    auto* layout = new QVBoxLayout(Page);
    layout->setContentsMargins(0, 0, 0, 0);
    pcGroupReports = new QTabWidget(Page);
    pcGroupReports->setObjectName(QStringLiteral("pcGroupReports"));
    layout->addWidget(pcGroupReports);
    auto tab = [this](const char* Name) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(Name));
        pcGroupReports->addTab(w, QString());
        return w;
    };
    tsHorseGroup = tab("tsHorseGroup");
    tsHorseGroupActivityReport = tab("tsHorseGroupActivityReport");
    tsHorseGroupReport = tab("tsHorseGroupReport");
    BuildGroupsTab();
    // One builder fills both report tabs; the names passed become the widgets' object names.
    BuildReportTab(tsHorseGroupActivityReport, paHorseGroupActivityReportHeader, lblSelectedGroupName, lvFeedUseReport,
                   btnHorseGroupActivityDone, btnHorseGroupActivityPrint, btnHorseGroupReportActivityToClipboard,
                   "paHorseGroupActivityReportHeader", "lblSelectedGroupName", "lvFeedUseReport",
                   "btnHorseGroupActivityDone", "btnHorseGroupActivityPrint", "btnHorseGroupReportActivityToClipboard");
    BuildReportTab(tsHorseGroupReport, paHorseGroupReportHeader, lblHorseGroupName, lvHorseGroupReport,
                   btnHorseGroupReportDone, btnHorseGroupReportPrint, btnHorseGroupReportToClipboard,
                   "paHorseGroupReportHeader", "lblHorseGroupName", "lvHorseGroupReport", "btnHorseGroupReportDone",
                   "btnHorseGroupReportPrint", "btnHorseGroupReportToClipboard");
    // Initial column counts; ShowReportRows resets them from each report.
    lvFeedUseReport->setColumnCount(KActivityReportColumns);
    lvHorseGroupReport->setColumnCount(KGroupReportColumns);
    // Report tabs stay hidden until a report is generated for them.
    SetReportTabVisible(tsHorseGroupActivityReport, false);
    SetReportTabVisible(tsHorseGroupReport, false);
    paInfoMemo->hide();
    paGroupHorseActivityData->hide();
    SetGroupsPicture();
    // Texts are set last, once the widgets they name exist.
    Oversett();

    // Whenever the window's page control shows this page, PageShown rebuilds the tree from the
    // stable.
    if (Window) {
        connect(Window->pcForm, &QTabWidget::currentChanged, this, [this] {
            if (FWindow && FWindow->pcForm->currentWidget() == FPage)
                PageShown();
        });
    }
}

// Null without a window, otherwise whatever the window's OS() returns; the handlers check it
// before use.
TStable* TStableGroupPages::Stable() const { return FWindow ? FWindow->OS() : nullptr; }

void TStableGroupPages::BuildGroupsTab()
{
    QWidget* p = tsHorseGroup;
    auto* layout = new QVBoxLayout(p);
    auto* bar = new QHBoxLayout;
    btnNewHorseGroup = GroupButton("btnNewHorseGroup", QStringLiteral("New horsegroup"), 91, p, bar);
    btnAddActivity = GroupButton("btnAddActivity", QStringLiteral("Add activity"), 57, p, bar);
    btnCancelSelection = GroupButton("btnCancelSelection", QStringLiteral("Cancel selection"), 12, p, bar);
    btnDeleteHorseGroup = GroupButton("btnDeleteHorseGroup", QStringLiteral("Delete Group/Activity"), 5, p, bar);
    btnEditHorseGroup = GroupButton("btnEditHorseGroup", QStringLiteral("Rename horsegroup "), 23, p, bar);
    btnReportGroupHorses = GroupButton("btnReportGroupHorses", QStringLiteral("Report"), 56, p, bar);
    btnShowFeedPrices = GroupButton("btnShowFeedPrices", QStringLiteral("Show feed prices"), 33, p, bar);
    btnHelpHorseGroup = GroupButton("btnHelpHorseGroup", QStringLiteral("Help on horse groups"), 85, p, bar);
    // The tool bar shows its pictures; the hints name them.
    for (QToolButton* b : {btnNewHorseGroup, btnAddActivity, btnCancelSelection, btnDeleteHorseGroup, btnEditHorseGroup,
                           btnReportGroupHorses, btnShowFeedPrices, btnHelpHorseGroup}) {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(QSize(20, 20));
    }
    bar->addStretch(1);
    layout->addLayout(bar);

    auto* body = new QHBoxLayout;
    tvHorsegroups = new QTreeWidget(p);
    tvHorsegroups->setObjectName(QStringLiteral("tvHorsegroups"));
    tvHorsegroups->setHeaderHidden(true);
    tvHorsegroups->setMinimumWidth(280);
    body->addWidget(tvHorsegroups, 2);

    auto* right = new QVBoxLayout;
    paInfoMemo = new QWidget(p);
    paInfoMemo->setObjectName(QStringLiteral("paInfoMemo"));
    auto* memo = new QVBoxLayout(paInfoMemo);
    memo->setContentsMargins(0, 0, 0, 0);
    paInfoMemoHeader = GroupHeader("paInfoMemoHeader", paInfoMemo);
    meActivityInfo = new QPlainTextEdit(paInfoMemo);
    meActivityInfo->setObjectName(QStringLiteral("meActivityInfo"));
    meActivityInfo->setReadOnly(true);
    memo->addWidget(paInfoMemoHeader);
    memo->addWidget(meActivityInfo, 1);
    right->addWidget(paInfoMemo, 1);

    paGroupHorseActivityData = new QWidget(p);
    paGroupHorseActivityData->setObjectName(QStringLiteral("paGroupHorseActivityData"));
    auto* editor = new QVBoxLayout(paGroupHorseActivityData);
    editor->setContentsMargins(0, 0, 0, 0);
    lblNodeType = GroupHeader("lblNodeType", paGroupHorseActivityData);
    editor->addWidget(lblNodeType);
    auto* form = new QFormLayout;
    edName = new QLineEdit(paGroupHorseActivityData);
    edName->setObjectName(QStringLiteral("edName"));
    edGroupCount = new QSpinBox(paGroupHorseActivityData);
    edGroupCount->setObjectName(QStringLiteral("edGroupCount"));
    edGroupCount->setRange(0, KMaxGroupHorseCount);
    edNotes = new QPlainTextEdit(paGroupHorseActivityData);
    edNotes->setObjectName(QStringLiteral("edNotes"));
    edNotes->setTabChangesFocus(true);
    edNotes->setMaximumHeight(90);
    dtpReportStart = new QDateEdit(paGroupHorseActivityData);
    dtpReportStart->setObjectName(QStringLiteral("dtpReportStart"));
    dtpReportStart->setCalendarPopup(true);
    edDuration = new QSpinBox(paGroupHorseActivityData);
    edDuration->setObjectName(QStringLiteral("edDuration"));
    edDuration->setRange(0, KMaxActivityDuration);
    form->addRow(KNameCaption, edName);
    form->addRow(KHorseCountCaption, edGroupCount);
    form->addRow(KNotesCaption, edNotes);
    form->addRow(KStartDateCaption, dtpReportStart);
    form->addRow(KDurationCaption, edDuration);
    editor->addLayout(form);
    auto* editorBar = new QHBoxLayout;
    btnEditHorseGroupDone =
        GroupButton("btnEditHorseGroupDone", QStringLiteral("Save activity data"), 3, paGroupHorseActivityData, editorBar);
    btnEditHorseProperties = GroupButton("btnEditHorseProperties", QStringLiteral("Edit Horse Properties"), 26,
                                         paGroupHorseActivityData, editorBar);
    btnEditHorseActivityCancel = GroupButton("btnEditHorseActivityCancel", QStringLiteral(" Cancel edit"), 12,
                                             paGroupHorseActivityData, editorBar);
    editorBar->addStretch(1);
    editor->addLayout(editorBar);
    right->addWidget(paGroupHorseActivityData);
    right->addStretch(0);
    body->addLayout(right, 3);
    layout->addLayout(body, 1);

    // The tool-bar buttons go through one dispatcher that compares the sender.
    for (QToolButton* b : {btnNewHorseGroup, btnAddActivity, btnCancelSelection, btnDeleteHorseGroup, btnEditHorseGroup,
                           btnReportGroupHorses, btnShowFeedPrices, btnHelpHorseGroup})
        connect(b, &QToolButton::clicked, this, [this, b] { actHorseGroupExecute(b); });
    for (QToolButton* b : {btnEditHorseGroupDone, btnEditHorseProperties, btnEditHorseActivityCancel})
        connect(b, &QToolButton::clicked, this, [this, b] { actHorseActivityExecute(b); });
    // Clicks, activation and current-item changes are all dispatched as a tree event. A
    // current-item change is ignored while FBuilding is set or when the new item is null, so
    // rebuilding the tree or clearing its current item dispatches nothing.
    connect(tvHorsegroups, &QTreeWidget::itemClicked, this, [this] { actHorseGroupExecute(tvHorsegroups); });
    connect(tvHorsegroups, &QTreeWidget::itemActivated, this, [this] { actHorseGroupExecute(tvHorsegroups); });
    connect(tvHorsegroups, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Now) {
        if (!FBuilding && Now)
            actHorseGroupExecute(tvHorsegroups);
    });
}

// Done, Print and Copy get their texts from Oversett; the list selects whole rows and has no
// header or tree decoration.
void TStableGroupPages::BuildReportTab(QWidget* Tab, QLabel*& Header, QLabel*& Label, QTreeWidget*& List,
                                       QToolButton*& Done, QToolButton*& Print, QToolButton*& Copy,
                                       const char* HeaderName, const char* LabelName, const char* ListName,
                                       const char* DoneName, const char* PrintName, const char* CopyName)
{
    auto* layout = new QVBoxLayout(Tab);
    Header = GroupHeader(HeaderName, Tab);
    layout->addWidget(Header);
    auto* bar = new QHBoxLayout;
    Label = new QLabel(Tab);
    Label->setObjectName(QString::fromLatin1(LabelName));
    Label->setTextFormat(Qt::PlainText);
    bar->addWidget(Label, 1);
    Done = GroupButton(DoneName, QString(), 3, Tab, bar);
    Print = GroupButton(PrintName, QString(), -1, Tab, bar);
    Copy = GroupButton(CopyName, QString(), 10, Tab, bar);
    layout->addLayout(bar);
    List = new QTreeWidget(Tab);
    List->setObjectName(QString::fromLatin1(ListName));
    List->setHeaderHidden(true);
    List->setRootIsDecorated(false);
    List->setAlternatingRowColors(true);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(List, 1);
    for (QToolButton* b : {Done, Print, Copy})
        connect(b, &QToolButton::clicked, this, [this, b] { actHorseGroupReportsExecute(b); });
}

// Only the tab captions, the report buttons, the accessible names and the root node are
// translated; the group tool bar keeps its fixed English hints.
void TStableGroupPages::Oversett()
{
    pcGroupReports->setTabText(pcGroupReports->indexOf(tsHorseGroup), T("HorseGroupsTxt"));
    pcGroupReports->setTabText(pcGroupReports->indexOf(tsHorseGroupActivityReport), T("ActivitiesTxt"));
    pcGroupReports->setTabText(pcGroupReports->indexOf(tsHorseGroupReport), T("ReportTxt"));
    for (QToolButton* b : {btnHorseGroupActivityDone, btnHorseGroupReportDone}) {
        b->setText(T("ReadyTxt"));
        b->setAccessibleName(T("ReadyTxt"));
    }
    for (QToolButton* b : {btnHorseGroupActivityPrint, btnHorseGroupReportPrint}) {
        b->setText(T("PrintTxt"));
        b->setAccessibleName(T("PrintTxt"));
    }
    for (QToolButton* b : {btnHorseGroupReportActivityToClipboard, btnHorseGroupReportToClipboard}) {
        b->setText(T("CopyTxt"));
        b->setAccessibleName(T("CopyTxt"));
    }
    tvHorsegroups->setAccessibleName(T("HorseGroupsTxt"));
    meActivityInfo->setAccessibleName(T("InformationTxt"));
    lvFeedUseReport->setAccessibleName(T("ActivitiesTxt"));
    lvHorseGroupReport->setAccessibleName(T("ReportTxt"));
    // The root node exists only after Generate_tvHorsegroups; before that nothing is renamed.
    if (QTreeWidgetItem* root = tvHorsegroups->topLevelItem(0))
        root->setText(0, T("HorseGroupsTxt"));
}

void TStableGroupPages::SetGroupsPicture()
{
    // The window may not hold its client area yet: look from the page's topmost parent.
    QWidget* top = FPage;
    while (top->parentWidget())
        top = top->parentWidget();
    // Without an imgHorseGroupsPresent label in the window nothing is drawn.
    if (auto* img = top->findChild<QLabel*>(QStringLiteral("imgHorseGroupsPresent"))) {
        img->setPixmap(GroupsPicture());
        img->setAccessibleName(T("HorseGroupsTxt"));
    }
}

void TStableGroupPages::RememberPage()
{
    // Records this page with the window as the page to return to before another window opens.
    if (FWindow)
        FWindow->SetActivePageWhenReturning(FPage);
}

void TStableGroupPages::SetReportTabVisible(QWidget* Tab, bool Visible)
{
    // Tabs are shown and hidden by index, keeping their order.
    pcGroupReports->setTabVisible(pcGroupReports->indexOf(Tab), Visible);
}

void TStableGroupPages::PageShown()
{
    // The rebuild leaves no current node, so the panels are hidden and the selection buttons
    // disable.
    try {
        Generate_tvHorsegroups();
        paInfoMemo->hide();
        paGroupHorseActivityData->hide();
        actControlVisibilityExecute();
    } catch (const std::exception& e) {
        GroupsReport(e);
    }
}

// ---- the tree --------------------------------------------------------------------------------

void TStableGroupPages::Generate_tvHorsegroups()
{
    // FBuilding keeps the currentItemChanged handler out while the tree is cleared and rebuilt.
    FBuilding = true;
    tvHorsegroups->clear();
    // A root node is added even without a stable, so the tree has at least that node after this.
    auto* root = new QTreeWidgetItem(tvHorsegroups);
    root->setText(0, T("HorseGroupsTxt"));
    root->setData(0, KNodeKindRole, nkRoot);
    root->setIcon(0, dmImageLists().Image20(24));
    if (TStable* stable = Stable()) {
        THorseGroups& groups = stable->HorseGroups();
        for (int g = 0; g < groups.Count(); ++g) {
            THorseGroup* group = groups.GetHorseGroup(g);
            auto* node = new QTreeWidgetItem(root);
            node->setText(0, group->GroupName);
            node->setData(0, KNodeKindRole, nkGroup);
            // Only the address is stored; SelectionFromNode and FindHorseGroupNode check it
            // against the stable before use.
            node->setData(0, KNodeObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(group)));
            node->setIcon(0, dmImageLists().Image20(28));
            for (int a = 0; a < group->ActivityCount(); ++a) {
                THorseGroupActivity* activity = group->GetActivity(a);
                auto* leaf = new QTreeWidgetItem(node);
                leaf->setText(0, ActivityNodeText(*activity));
                leaf->setData(0, KNodeKindRole, nkActivity);
                leaf->setData(0, KNodeObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(activity)));
                leaf->setIcon(0, dmImageLists().Image20(26));
            }
        }
    }
    root->setExpanded(true);
    // No node is current after a rebuild; HorseGroupPtr and ActivityPtr keep whatever they held.
    tvHorsegroups->setCurrentItem(nullptr);
    FBuilding = false;
}

QTreeWidgetItem* TStableGroupPages::FindHorseGroupNode(const QString& GroupName, const QString& ActivityName) const
{
    QTreeWidgetItem* root = tvHorsegroups->topLevelItem(0);
    if (!root)
        return nullptr;
    QTreeWidgetItem* found = nullptr;
    // Group names are compared case-insensitively, and with duplicates the last match wins.
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0).compare(GroupName, Qt::CaseInsensitive) == 0)
            found = root->child(i);
    // An empty ActivityName asks for the group node itself.
    if (!found || ActivityName.isEmpty())
        return found;
    for (int i = 0; i < found->childCount(); ++i) {
        QTreeWidgetItem* leaf = found->child(i);
        auto* activity = reinterpret_cast<THorseGroupActivity*>(leaf->data(0, KNodeObjectRole).value<quintptr>());
        TStable* stable = Stable();
        // An activity matches only by exact name and while it still belongs to a group of the
        // stable; a group without such an activity gives null, not the group.
        if (stable && GroupOfActivity(*stable, activity) && activity->ActivityName == ActivityName)
            return leaf;
    }
    return nullptr;
}

void TStableGroupPages::SelectionFromNode(QTreeWidgetItem* Item)
{
    // Both fields are cleared first, so the root, an unknown kind or a stale address leaves no
    // selection.
    HorseGroupPtr = nullptr;
    ActivityPtr = nullptr;
    TStable* stable = Stable();
    if (!stable || !Item)
        return;
    const quintptr object = Item->data(0, KNodeObjectRole).value<quintptr>();
    switch (Item->data(0, KNodeKindRole).toInt()) {
    case nkGroup: {
        auto* group = reinterpret_cast<THorseGroup*>(object);
        // A group's pointer is kept only while the stable still holds that group.
        HorseGroupPtr = StableHasGroup(*stable, group) ? group : nullptr;
        break;
    }
    case nkActivity: {
        auto* activity = reinterpret_cast<THorseGroupActivity*>(object);
        // An activity selects its owning group too; when no group owns it, both stay null.
        HorseGroupPtr = GroupOfActivity(*stable, activity);
        ActivityPtr = HorseGroupPtr ? activity : nullptr;
        break;
    }
    default:
        break;
    }
}

void TStableGroupPages::actControlVisibilityExecute()
{
    TStable* stable = Stable();
    // Any current node, the root included, enables the selection buttons; the price button needs a
    // quick-list name, and new groups need a stable.
    const bool selected = tvHorsegroups->currentItem() != nullptr;
    for (QToolButton* b : {btnDeleteHorseGroup, btnEditHorseGroup, btnReportGroupHorses, btnAddActivity, btnCancelSelection})
        b->setEnabled(selected);
    btnShowFeedPrices->setEnabled(stable && !stable->QuickFeedListName.isEmpty());
    btnNewHorseGroup->setEnabled(stable != nullptr);
}

void TStableGroupPages::NodeChosen(QTreeWidgetItem* Item)
{
    // The root or no node hides both panels and disables the selection buttons;
    // actHorseGroupExecute returns early after a root click, so actControlVisibilityExecute does
    // not enable them again.
    if (!Item || Item->data(0, KNodeKindRole).toInt() == nkRoot) {
        paInfoMemo->hide();
        paGroupHorseActivityData->hide();
        for (QToolButton* b :
             {btnDeleteHorseGroup, btnEditHorseGroup, btnReportGroupHorses, btnAddActivity, btnCancelSelection})
            b->setEnabled(false);
        return;
    }
    // The memo is filled even for an activity, but ShowActivityData then hides it behind the
    // editor.
    if (ActivityPtr) {
        paInfoMemoHeader->setText(ActivityPtr->ActivityName);
        meActivityInfo->setPlainText(ActivityPtr->TestReport());
        ShowActivityData(ActivityPtr); // the editor in place of the memo
    } else if (HorseGroupPtr) {
        paInfoMemoHeader->setText(HorseGroupPtr->GroupName);
        meActivityInfo->setPlainText(HorseGroupPtr->TestReport());
        paInfoMemo->show();
        paGroupHorseActivityData->hide();
    }
}

void TStableGroupPages::actHorseGroupExecute(QObject* Sender)
{
    TStable* stable = Stable();
    if (!stable)
        return;
    try {
        // A new group is handled before the selection is read, since there may be no groups yet.
        if (Sender == btnNewHorseGroup) {
            NewHorseGroup();
            actControlVisibilityExecute();
            return;
        }
        QTreeWidgetItem* item = tvHorsegroups->currentItem();
        // With no groups the selection is emptied, and only a button, not a tree event, asks the
        // user to create one.
        if (stable->HorseGroups().Count() == 0) {
            HorseGroupPtr = nullptr;
            ActivityPtr = nullptr;
            if (Sender != tvHorsegroups)
                UserNotifier().ShowMessage(T("CreateTxt") + u' ' + T("HorseGroupTxt"));
        } else {
            SelectionFromNode(item);
        }
        if (Sender == tvHorsegroups) {
            NodeChosen(item);
            // After a root click the buttons keep the state NodeChosen gave them.
            if (item && item->data(0, KNodeKindRole).toInt() == nkRoot)
                return;
        } else if (Sender == btnAddActivity) {
            AddActivity();
            return; // sets the buttons itself
        } else if (Sender == btnCancelSelection) {
            tvHorsegroups->setCurrentItem(nullptr);
            HorseGroupPtr = nullptr;
            ActivityPtr = nullptr;
            ResetHorseGroupPage();
        } else if (Sender == btnDeleteHorseGroup) {
            DeleteSelected();
        } else if (Sender == btnEditHorseGroup) {
            RenameSelected();
        } else if (Sender == btnReportGroupHorses) {
            // With an activity selected the report covers that activity; otherwise the group
            // report runs, which asks for a group when HorseGroupPtr is null.
            if (ActivityPtr)
                GenerateActivityReport(ActivityPtr, HorseGroupPtr);
            else
                GenerateHorseGroupReport(HorseGroupPtr);
        } else if (Sender == btnShowFeedPrices) {
            ShowFeedPrices();
        } else if (Sender == btnHelpHorseGroup) {
            UserNotifier().ShowMessage(QStringLiteral("Help on Group horses to be implemented"));
        }
        // Buttons are updated after each action except a root click and AddActivity.
        actControlVisibilityExecute();
    } catch (const std::exception& e) {
        GroupsReport(e);
    }
}

void TStableGroupPages::NewHorseGroup()
{
    TStable* stable = Stable();
    // Whether this is the first group is read before adding.
    const bool first = stable->HorseGroups().Count() == 0;
    THorseGroup& group = AddHorseGroup(*stable, GroupNameAsker());
    // The stable is fetched again after the name prompt; without one the page stops here.
    if (!Stable())
        return;
    Generate_tvHorsegroups();
    // Only the first group is made current and gets the introduction.
    if (first) {
        if (QTreeWidgetItem* node = FindHorseGroupNode(group.GroupName))
            tvHorsegroups->setCurrentItem(node);
        UserNotifier().ShowMessage(KFirstGroupMessage);
    }
}

void TStableGroupPages::AddActivity()
{
    TStable* stable = Stable();
    THorseGroup* group = HorseGroupPtr;
    // Without a selected group nothing is added; the buttons are just updated.
    if (!group) {
        actControlVisibilityExecute();
        return;
    }
    const bool first = group->ActivityCount() == 0;
    // AddGroupActivity returns the new activity, whose ActivityHorse is dereferenced below.
    THorseGroupActivity& activity = AddGroupActivity(*stable, *group, GroupNameAsker());
    THorse& horse = *activity.ActivityHorse;
    // A group's first activity opens the editor and the new-horse dialog; later ones get an
    // explanatory message only.
    if (first) {
        ShowActivityData(&activity);
        UserNotifier().ShowMessage(KFirstActivityMessage);
        RememberPage();
        INewHorseDialog* dialog = NewHorseDialog();
        if (dialog && dialog->ShowfrmNewHorse(horse)) {
            // The dialog may have let go of the stable's window or the group meanwhile.
            if (!Stable() || !GroupHasActivity(*group, &activity) || !StableHasGroup(*Stable(), group))
                return;
            // When the stable has a quick list, its feeds go to the horse's feed list. All feeds
            // are selected, the selected feed information is transferred, and the selections are
            // cleared so the quick list is left unselected.
            if (!stable->QuickFeedListName.isEmpty()) {
                TFeedList& quick = stable->QuickFeedList();
                quick.SelectAllFeeds();
                horse.FeedList->TransferSelectedFeedInfos(quick);
                quick.ClearFeedSelections();
            }
            horse.ShowfrmHorseInfo();
        }
    } else {
        UserNotifier().ShowMessage(
            QStringLiteral("A copy of the horse representing the group will be added automatically\r\n"
                           "Click the horse icon on the activity screen of ") +
            activity.ActivityName + KGroupsCRLF +
            QStringLiteral("Update exercise level and feeding to match the expected activity in the period") +
            KGroupsCRLF + QStringLiteral("You can also change group size and duration of the activity"));
    }
    // For later activities the same checks run here, before the tree is rebuilt.
    if (!Stable() || !StableHasGroup(*Stable(), group) || !GroupHasActivity(*group, &activity))
        return;
    // Rebuilding drops the selection, so the new activity is found again by group and activity
    // name.
    Generate_tvHorsegroups();
    if (QTreeWidgetItem* node = FindHorseGroupNode(group->GroupName, activity.ActivityName)) {
        node->parent()->setExpanded(true);
        tvHorsegroups->setCurrentItem(node); // shown as for a click
    }
    actControlVisibilityExecute();
}

void TStableGroupPages::DeleteSelected()
{
    TStable* stable = Stable();
    // An activity selection, which also sets HorseGroupPtr, deletes the activity rather than its
    // group.
    if (ActivityPtr && HorseGroupPtr) {
        const QString name = ActivityPtr->ActivityName;
        // The name is copied and the pointer cleared before the deletion, so no field points at
        // the removed object; the message appears only when DeleteGroupActivity reports success.
        ActivityPtr = nullptr;
        if (DeleteGroupActivity(*HorseGroupPtr, name))
            UserNotifier().ShowMessage(name + u' ' + TLower("RemovedTxt"));
        ResetHorseGroupPage();
    } else if (HorseGroupPtr) {
        const QString name = HorseGroupPtr->GroupName;
        HorseGroupPtr = nullptr;
        // Groups are deleted by name through the stable.
        DeleteHorseGroup(*stable, name);
        ResetHorseGroupPage();
    }
    // Both fields end empty whatever was deleted.
    HorseGroupPtr = nullptr;
    ActivityPtr = nullptr;
}

void TStableGroupPages::RenameSelected()
{
    // An activity's node renames its group; the root renames nothing.
    THorseGroup* group = HorseGroupPtr;
    if (!group)
        return;
    // A refused rename, or a stable gone once the prompt returns, stops here before any rebuild.
    if (!RenameHorseGroup(*Stable(), *group, GroupNameAsker()) || !Stable())
        return;
    ResetHorseGroupPage();
    // The renamed group is found by its new name and made current.
    if (QTreeWidgetItem* node = FindHorseGroupNode(group->GroupName))
        tvHorsegroups->setCurrentItem(node);
}

void TStableGroupPages::ShowFeedPrices()
{
    TStable* stable = Stable();
    // Without a quick list no window opens; the page is remembered before the HTML window appears.
    if (stable->QuickFeedListName.isEmpty())
        return;
    const QString html = GetAllFeedPricesAsHTML(stable->QuickFeedList());
    RememberPage();
    ShowHtmlWindow(html, T("FeedPricesTxt"), wtMedium, false);
}

void TStableGroupPages::ResetHorseGroupPage()
{
    Generate_tvHorsegroups();
    paInfoMemo->hide();
    paGroupHorseActivityData->hide();
    lvFeedUseReport->clear();
    // Only the activity report's stored data is reset; FGroupReport is left as it is.
    FActivityReport = TGroupReport();
    SetReportTabVisible(tsHorseGroupActivityReport, false);
    SetReportTabVisible(tsHorseGroupReport, false);
}

// ---- the activity editor --------------------------------------------------------------------

void TStableGroupPages::ShowActivityData(THorseGroupActivity* Activity)
{
    // Null means nothing to show.
    if (!Activity)
        return;
    lblNodeType->setText(Activity->ActivityName);
    edName->setText(Activity->ActivityName);
    edNotes->setPlainText(Activity->Notes);
    edGroupCount->setValue(Activity->HorseCount);
    dtpReportStart->setDate(Activity->StartDate);
    edDuration->setValue(Activity->Duration);
    // The editor takes the memo's place.
    paGroupHorseActivityData->show();
    paInfoMemo->hide();
}

bool TStableGroupPages::ControlsToActivity()
{
    TStable* stable = Stable();
    if (!stable || !ActivityPtr)
        return false;
    THorseGroup* group = GroupOfActivity(*stable, ActivityPtr);
    if (!group)
        return false;
    // The editor fields are gathered into a TActivityEdit for the free ControlsToActivity, reached
    // with :: past this method of the same name; it returns a refusal text, empty when accepted.
    const TActivityEdit edit{edName->text(), edNotes->toPlainText(), edGroupCount->value(), dtpReportStart->date(),
                             edDuration->value()};
    // The group is passed only when HorseGroupPtr is set.
    const QString refused = ::ControlsToActivity(*ActivityPtr, HorseGroupPtr ? group : nullptr, edit);
    // On refusal the editor stays open with the user's input.
    if (!refused.isEmpty()) {
        UserNotifier().ShowMessage(refused);
        return false;
    }
    paGroupHorseActivityData->hide();
    paInfoMemo->hide();
    // On success both panels close and the tree is rebuilt, which leaves no node current.
    Generate_tvHorsegroups();
    return true;
}

void TStableGroupPages::actHorseActivityExecute(QObject* Sender)
{
    TStable* stable = Stable();
    // Each editor action needs an activity that still belongs to a group of the stable.
    if (!stable || !ActivityPtr || !GroupOfActivity(*stable, ActivityPtr))
        return;
    try {
        if (Sender == btnEditHorseProperties) {
            RememberPage();
            ActivityPtr->ActivityHorse->ShowfrmHorseInfo();
        } else if (Sender == btnEditHorseGroupDone) {
            ControlsToActivity();
            // After a save the rebuilt tree has no current node, so this disables the selection
            // buttons.
            actControlVisibilityExecute();
        } else if (Sender == btnEditHorseActivityCancel) {
            paGroupHorseActivityData->hide();
            paInfoMemo->hide();
        }
    } catch (const std::exception& e) {
        GroupsReport(e);
    }
}

// ---- reports ---------------------------------------------------------------------------------

void TStableGroupPages::ShowReportRows(QTreeWidget* List, const TGroupReport& Report)
{
    List->clear();
    List->setColumnCount(Report.Columns);
    const QFontMetrics metrics(List->font());
    // The first column's width is the widest first cell plus 15 pixels; the other columns are
    // right-aligned and share the rest. Example: first cells 80 and 120 pixels wide give column 0
    // a fixed 135 pixels.
    int first = 0;
    for (const QStringList& row : Report.Rows) {
        auto* item = new QTreeWidgetItem(List, row);
        for (int c = 1; c < Report.Columns; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        first = std::max(first, metrics.horizontalAdvance(row.value(0)));
    }
    // The first column as wide as its widest caption; the others share the rest alike.
    QHeaderView* header = List->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    List->setColumnWidth(0, first + 15);
    for (int c = 1; c < Report.Columns; ++c)
        header->setSectionResizeMode(c, QHeaderView::Stretch);
}

void TStableGroupPages::GenerateActivityReport(THorseGroupActivity* Activity, THorseGroup* Group)
{
    if (!Activity)
        return;
    // The report and its print title are kept for the print and copy buttons.
    FActivityReport = ::GenerateActivityReport(*Activity, Group);
    FActivityPrintTitle = ActivityReportPrintTitle(*Activity, Group);
    paHorseGroupActivityReportHeader->setText(FActivityReport.Header);
    lblSelectedGroupName->setText(FActivityReport.Label);
    ShowReportRows(lvFeedUseReport, FActivityReport);
    // Only one report tab is visible at a time: the other is hidden, and this one is shown and
    // made current.
    SetReportTabVisible(tsHorseGroupReport, false);
    pcGroupReportsChange(tsHorseGroupActivityReport);
}

void TStableGroupPages::GenerateHorseGroupReport(THorseGroup* Group)
{
    // A null group stops with a prompt to select one.
    if (!Group) {
        UserNotifier().ShowMessage(T("SelectTxt") + u' ' + T("HorseGroupTxt"));
        return;
    }
    FGroupReport = ::GenerateHorseGroupReport(*Group);
    FGroupPrintTitle = GroupReportPrintTitle(*Group);
    paHorseGroupReportHeader->setText(FGroupReport.Header);
    lblHorseGroupName->setText(FGroupReport.Label);
    ShowReportRows(lvHorseGroupReport, FGroupReport);
    SetReportTabVisible(tsHorseGroupActivityReport, false);
    pcGroupReportsChange(tsHorseGroupReport);
}

void TStableGroupPages::pcGroupReportsChange(QWidget* Tab)
{
    SetReportTabVisible(Tab, true);
    pcGroupReports->setCurrentWidget(Tab);
}

void TStableGroupPages::CopyReport(const TGroupReport& Report, const QString& Title)
{
    QStringList lines;
    // The rows become HTML lines joined with CRLF, which go to the clipboard and into a wide
    // window, followed by a confirmation.
    ListViewAsHTML(lines, Report.Rows, Report.Columns, Title);
    const QString html = lines.join(KGroupsCRLF);
    HtmlFileToClipboard(html);
    ShowHtmlWindow(html, lblHorseGroupName->text(), wtWide, false);
    UserNotifier().ShowMessage(T("ReportTxt") + u' ' + TLower("CopiedTxt"));
}

void TStableGroupPages::actHorseGroupReportsExecute(QObject* Sender)
{
    try {
        // Done returns to the group tab and resets the page, which hides both report tabs again.
        if (Sender == btnHorseGroupActivityDone || Sender == btnHorseGroupReportDone) {
            pcGroupReports->setCurrentWidget(tsHorseGroup);
            ResetHorseGroupPage();
            actControlVisibilityExecute();
        } else if (Sender == btnHorseGroupReportPrint) {
            // Print and copy use the report stored by the last generation.
            PrintListView(FGroupReport.Rows, FGroupPrintTitle);
        } else if (Sender == btnHorseGroupActivityPrint) {
            PrintListView(FActivityReport.Rows, FActivityPrintTitle);
        } else if (Sender == btnHorseGroupReportToClipboard) {
            CopyReport(FGroupReport, lblHorseGroupName->text());
        } else if (Sender == btnHorseGroupReportActivityToClipboard) {
            CopyReport(FActivityReport, lblSelectedGroupName->text());
        }
    } catch (const std::exception& e) {
        GroupsReport(e);
    }
}

bool TStableGroupPages::PrintListView(const QList<QStringList>& Rows, const QString& Title)
{
    QPrinter& printer = ProgramPrinter();
    // A cancelled printer dialog returns false without a message.
    if (!AskPrinter(&printer, FWindow))
        return false;
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(Title);
    QPainter painter;
    if (!painter.begin(&printer)) {
        UserNotifier().ShowMessage(QStringLiteral("Printer failed\r\n") +
                                   QStringLiteral("The printer could not start the document") +
                                   (printer.outputFileName().isEmpty() ? QString() : u' ' + printer.outputFileName()));
        return false;
    }
    QFont titleFont(QStringLiteral("Arial"), 14, QFont::Bold);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    // Line height is the font height plus 30 percent, rounded: a 20-pixel font gives 26; the title
    // font and the row font each get their own.
    const auto lineHeight = [&painter] {
        const int h = painter.fontMetrics().height();
        return h + static_cast<int>(std::lround(0.3 * h));
    };
    const int titleLine = lineHeight();
    // The title's baseline sits one title line below the top.
    painter.drawText(0, titleLine, Title);

    painter.setFont(QFont(QStringLiteral("Arial"), 8));
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = lineHeight();
    // Columns are separated by the width of "HH" in the row font.
    const int gap = metrics.horizontalAdvance(QStringLiteral("HH"));
    int columns = 0;
    for (const QStringList& row : Rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    QList<int> ends;
    int x = 0;
    // ends holds each column's right edge. Widest cells of 100, 40 and 60 pixels with a gap of 16
    // give 100, 156 and 232.
    for (int c = 0; c < columns; ++c) {
        int widest = 0;
        for (const QStringList& row : Rows)
            widest = std::max(widest, metrics.horizontalAdvance(row.value(c)));
        x += c == 0 ? widest : widest + gap;
        ends << x;
    }
    const int pageHeight = painter.viewport().height();
    // Rows start one row line below KPrintRowsTop on page one, and one row line from the top on
    // later pages.
    const QList<TPrintedRow> layout = PrintRowLayout(Rows.size(), KPrintRowsTop + line, line, line, pageHeight);
    bool ok = true;
    int page = 0;
    for (int r = 0; r < Rows.size() && ok; ++r) {
        // A new page starts only when the layout moves to the next page; a failed newPage ends the
        // loop.
        if (layout[r].Page != page) {
            ok = printer.newPage();
            page = layout[r].Page;
        }
        const QStringList& row = Rows[r];
        const int top = layout[r].Top;
        // The first cell is left-aligned from 0 to ends[0]; the others are right-aligned between
        // the previous column's end and their own.
        painter.drawText(QRect(0, top, ends.value(0), line), Qt::AlignLeft | Qt::AlignVCenter, row.value(0));
        for (int c = 1; c < row.size(); ++c)
            painter.drawText(QRect(ends[c - 1], top, ends[c] - ends[c - 1], line), Qt::AlignRight | Qt::AlignVCenter,
                             row[c]);
    }
    // painter.end's result counts too, so a document that fails to finish is reported.
    ok = painter.end() && ok;
    if (!ok) {
        UserNotifier().ShowMessage(QStringLiteral("Printer failed\r\n") +
                                   QStringLiteral("The printer did not take every page"));
        return false;
    }
    // The confirmation names the title as TranslateText returns it.
    UserNotifier().ShowMessage(T("PrintingTxt") + KGroupsCRLF + TranslateText(Title));
    return true;
}
