/*
 * Builds and runs the stable window's horse groups page: a tool bar, and a tree of groups and
 * their activities with an information memo or an activity editor beside it. It also holds two
 * report tabs, one for an activity report and one for a group report. Tree nodes carry their kind
 * and the raw address of their group or activity. Before each tool bar command, RunCommand turns
 * the current node into HorseGroupPtr and ActivityPtr, checking the address against the stable so
 * that a node left from a deleted group yields null. Commands that change groups rebuild the tree
 * with FillTree; the report tabs stay hidden until ShowReport fills one, and ReportDone returns to
 * the groups tab.
 */
#include "StableGroupsPage.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/DateTimeEdits.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/WidgetNames.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "horsewindows/stable/StableGroupPrint.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "register/horse/uHorse.h"
#include "register/seams/INewHorseDialog.h"
#include "register/stable/uHorseGroups.h"
#include "register/stable/uStable.h"
#include "shell/commands/uMainCommands.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QApplication>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item data roles above Qt::UserRole, so they do not clash with Qt's own: one holds the node kind,
// the other the object address as quintptr.
constexpr int KNodeKindRole = Qt::UserRole + 1;
constexpr int KNodeObjectRole = Qt::UserRole + 2;
// Stored under KNodeKindRole; the root node has no object address.
enum TGroupNodeKind { gnRoot = 0, gnGroup = 1, gnActivity = 2 };

QString FirstGroupMessage() { return T("GroupActivitiesInfoTxt") + KCRLF + T("CreateFirstActivityTxt"); }

QString FirstActivityMessage()
{
    return T("DefineGroupHorseTxt") + KCRLF + KCRLF + T("GroupHorseScreenTxt") + KCRLF + T("GroupHorseFirstTxt") + KCRLF +
           T("GroupHorseThenTxt") + KCRLF + KCRLF + T("GroupHorseFinallyTxt") + KCRLF + T("GroupHorseReadyTxt");
}

// The hint of a tool bar button, as tool tip, text and name for a screen reader.
void SetGroupButtonHint(QToolButton* Button, const QString& Hint)
{
    Button->setToolTip(Hint);
    // The tool tip keeps the hint as given, while the text and accessible name are trimmed of
    // surrounding spaces.
    Button->setText(Hint.trimmed());
    Button->setAccessibleName(Hint.trimmed());
}

// A tool bar button with its picture and its hint as tool tip and name for a screen reader.
QToolButton* GroupButton(const char* Name, const QString& Hint, const QIcon& Picture, QWidget* Parent, QHBoxLayout* Row)
{
    auto* b = NewNamed<QToolButton>(Parent, Name);
    SetGroupButtonHint(b, Hint);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setIcon(Picture);
    Row->addWidget(b);
    return b;
}

// The style's picture of a command.
QIcon StylePicture(QStyle::StandardPixmap Picture) { return QApplication::style()->standardIcon(Picture); }

TGroupNameAsker GroupNameAsker()
{
    // Wraps AskTextInput into a callable that the group functions use to ask the user for a name.
    return [](const QString& Caption, const QString& Prompt, const QString& Default) {
        return AskTextInput(Caption, Prompt, Default);
    };
}

} // namespace

TStableGroupsPage::TStableGroupsPage(IStablePageHost& Host) : TStablePage(Host, "tsDevelopment")
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcGroupReports = NewNamed<QTabWidget>(this, "pcGroupReports");
    layout->addWidget(pcGroupReports);
    // The groups tab is added first, so it sits before the two report tabs that BuildReportTab
    // appends.
    tsHorseGroup = BuildGroupsTab();
    pcGroupReports->addTab(tsHorseGroup, QString());
    BuildReportTab(FActivityTab, "tsHorseGroupActivityReport", "paHorseGroupActivityReportHeader",
                   "lblSelectedGroupName", "lvFeedUseReport", "btnHorseGroupActivityDone", "btnHorseGroupActivityPrint",
                   "btnHorseGroupReportActivityToClipboard");
    BuildReportTab(FGroupTab, "tsHorseGroupReport", "paHorseGroupReportHeader", "lblHorseGroupName",
                   "lvHorseGroupReport", "btnHorseGroupReportDone", "btnHorseGroupReportPrint",
                   "btnHorseGroupReportToClipboard");
    // ShowReportRows sets the column count again from each report it shows.
    FActivityTab.List->setColumnCount(KActivityReportColumns);
    FGroupTab.List->setColumnCount(KGroupReportColumns);
    // Both report tabs start hidden, as do the memo and the editor, until a report or node calls
    // for them.
    SetReportTabVisible(FActivityTab.Tab, false);
    SetReportTabVisible(FGroupTab.Tab, false);
    HideEditor();
    ConnectToolBar();
}

QWidget* TStableGroupsPage::BuildGroupsTab()
{
    auto* p = NewNamed<QWidget>(nullptr, "tsHorseGroup");
    auto* layout = new QVBoxLayout(p);
    auto* bar = new QHBoxLayout;
    // The tool bar shows the style's pictures; the hints name them.
    const struct {
        QToolButton** Button;
        const char* Name;
        const char* Hint;
        QStyle::StandardPixmap Picture;
    } tools[] = {
        {&btnNewHorseGroup, "btnNewHorseGroup", "NewHorseGroupTxt", QStyle::SP_FileDialogNewFolder},
        {&btnAddActivity, "btnAddActivity", "AddActivityTxt", QStyle::SP_FileDialogStart},
        {&btnCancelSelection, "btnCancelSelection", "CancelSelectionTxt", QStyle::SP_DialogCancelButton},
        {&btnDeleteHorseGroup, "btnDeleteHorseGroup", "DeleteGroupOrActivityTxt", QStyle::SP_TrashIcon},
        {&btnEditHorseGroup, "btnEditHorseGroup", "RenameHorseGroupTxt", QStyle::SP_FileDialogDetailedView},
        {&btnReportGroupHorses, "btnReportGroupHorses", "ReportTxt", QStyle::SP_FileDialogContentsView},
        {&btnShowFeedPrices, "btnShowFeedPrices", "ShowFeedPricesTxt", QStyle::SP_FileDialogInfoView},
        {&btnHelpHorseGroup, "btnHelpHorseGroup", "HelpOnHorseGroupsTxt", QStyle::SP_MessageBoxQuestion},
    };
    // GroupButton sets text beside the icon, which is then switched to icon only, so the hint
    // remains as tool tip and accessible name; the button is written back through the table into
    // its member.
    for (const auto& tool : tools) {
        QToolButton* b = GroupButton(tool.Name, T(tool.Hint), StylePicture(tool.Picture), p, bar);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(QSize(20, 20));
        *tool.Button = b;
    }
    bar->addStretch(1);
    layout->addLayout(bar);

    auto* body = new QHBoxLayout;
    tvHorsegroups = NewNamed<QTreeWidget>(p, "tvHorsegroups");
    tvHorsegroups->setHeaderHidden(true);
    tvHorsegroups->setMinimumWidth(280);
    body->addWidget(tvHorsegroups, 2);
    auto* right = new QVBoxLayout;
    paInfoMemo = NewNamed<QWidget>(p, "paInfoMemo");
    auto* memo = new QVBoxLayout(paInfoMemo);
    memo->setContentsMargins(0, 0, 0, 0);
    paInfoMemoHeader = NewStableHeader(paInfoMemo, "paInfoMemoHeader");
    meActivityInfo = NewNamed<QPlainTextEdit>(paInfoMemo, "meActivityInfo");
    meActivityInfo->setReadOnly(true);
    memo->addWidget(paInfoMemoHeader);
    memo->addWidget(meActivityInfo, 1);
    right->addWidget(paInfoMemo, 1);
    // The editor shares the right column with the memo; ShowActivityData and NodeChosen show one
    // and hide the other, and HideEditor hides both.
    right->addWidget(BuildActivityEditor(p));
    right->addStretch(0);
    body->addLayout(right, 3);
    layout->addLayout(body, 1);
    return p;
}

QWidget* TStableGroupsPage::BuildActivityEditor(QWidget* Parent)
{
    paGroupHorseActivityData = NewNamed<QWidget>(Parent, "paGroupHorseActivityData");
    auto* editor = new QVBoxLayout(paGroupHorseActivityData);
    editor->setContentsMargins(0, 0, 0, 0);
    lblNodeType = NewStableHeader(paGroupHorseActivityData, "lblNodeType");
    editor->addWidget(lblNodeType);
    auto* form = new QFormLayout;
    edName = NewNamed<QLineEdit>(paGroupHorseActivityData, "edName");
    edGroupCount = NewNamed<QSpinBox>(paGroupHorseActivityData, "edGroupCount");
    // The spin box ranges keep the horse count within KMaxGroupHorseCount, and the duration below
    // within KMaxActivityDuration.
    edGroupCount->setRange(0, KMaxGroupHorseCount);
    edNotes = NewNamed<QPlainTextEdit>(paGroupHorseActivityData, "edNotes");
    // Tab moves the focus on instead of inserting a tab character.
    edNotes->setTabChangesFocus(true);
    edNotes->setMaximumHeight(90);
    dtpReportStart = NewNamed<TDateEdit>(paGroupHorseActivityData, "dtpReportStart");
    dtpReportStart->setCalendarPopup(true);
    edDuration = NewNamed<QSpinBox>(paGroupHorseActivityData, "edDuration");
    edDuration->setRange(0, KMaxActivityDuration);
    // Row labels are made from caption keys; Retranslate finds them again through labelForField.
    form->addRow(T(KNameCaption), edName);
    form->addRow(T(KHorseCountCaption), edGroupCount);
    form->addRow(T(KNotesCaption), edNotes);
    form->addRow(T(KStartDateCaption), dtpReportStart);
    form->addRow(T(KDurationCaption), edDuration);
    editor->addLayout(form);
    auto* bar = new QHBoxLayout;
    btnEditHorseGroupDone =
        GroupButton("btnEditHorseGroupDone", T("SaveActivityDataTxt"),
            StylePicture(QStyle::SP_DialogSaveButton), paGroupHorseActivityData, bar);
    // Picture 26 of the image list is the same picture FillTree gives activity nodes.
    btnEditHorseProperties = GroupButton("btnEditHorseProperties", T("EditHorsePropertiesTxt"),
                                         dmImageLists().Image20(26), paGroupHorseActivityData, bar);
    btnEditHorseActivityCancel =
        GroupButton("btnEditHorseActivityCancel", T("CancelEditTxt"),
            StylePicture(QStyle::SP_DialogCancelButton), paGroupHorseActivityData, bar);
    bar->addStretch(1);
    editor->addLayout(bar);
    return paGroupHorseActivityData;
}

void TStableGroupsPage::BuildReportTab(TReportTab& Tab, const char* TabName, const char* HeaderName,
                                       const char* LabelName, const char* ListName, const char* DoneName,
                                       const char* PrintName, const char* CopyName)
{
    Tab.Tab = NewNamed<QWidget>(nullptr, TabName);
    pcGroupReports->addTab(Tab.Tab, QString());
    auto* layout = new QVBoxLayout(Tab.Tab);
    Tab.Header = NewStableHeader(Tab.Tab, HeaderName);
    layout->addWidget(Tab.Header);
    auto* bar = new QHBoxLayout;
    Tab.Label = NewNamed<QLabel>(Tab.Tab, LabelName);
    Tab.Label->setTextFormat(Qt::PlainText);
    bar->addWidget(Tab.Label, 1);
    // The three buttons get their text in Retranslate; Print and Copy have no picture.
    Tab.Done = GroupButton(DoneName, QString(), StylePicture(QStyle::SP_DialogApplyButton), Tab.Tab, bar);
    Tab.Print = GroupButton(PrintName, QString(), QIcon(), Tab.Tab, bar);
    Tab.Copy = GroupButton(CopyName, QString(), QIcon(), Tab.Tab, bar);
    layout->addLayout(bar);
    Tab.List = NewNamed<QTreeWidget>(Tab.Tab, ListName);
    Tab.List->setHeaderHidden(true);
    Tab.List->setRootIsDecorated(false);
    Tab.List->setAlternatingRowColors(true);
    Tab.List->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(Tab.List, 1);
    connect(Tab.Done, &QToolButton::clicked, this, [this] { ReportDone(); });
    // Tab is a member of this page, so the reference stays valid as long as the connection;
    // printing uses the report and title the tab holds at click time.
    connect(Tab.Print, &QToolButton::clicked, this, [this, &Tab] { PrintGroupList(this, Tab.Report.Rows, Tab.PrintTitle); });
    connect(Tab.Copy, &QToolButton::clicked, this, [this, &Tab] { CopyReport(Tab); });
}

void TStableGroupsPage::ConnectToolBar()
{
    // Tool bar commands go through RunCommand, which sets the selection pointers first and catches
    // errors; help and the editor buttons are wired directly below.
    const std::pair<QToolButton*, void (TStableGroupsPage::*)()> commands[] = {
        {btnNewHorseGroup, &TStableGroupsPage::NewHorseGroup},
        {btnAddActivity, &TStableGroupsPage::AddActivity},
        {btnCancelSelection, &TStableGroupsPage::CancelSelection},
        {btnDeleteHorseGroup, &TStableGroupsPage::DeleteSelected},
        {btnEditHorseGroup, &TStableGroupsPage::RenameSelected},
        {btnReportGroupHorses, &TStableGroupsPage::ShowReport},
        {btnShowFeedPrices, &TStableGroupsPage::ShowFeedPrices}};
    for (const auto& [button, command] : commands)
        connect(button, &QToolButton::clicked, this, [this, command] { RunCommand(command); });
    connect(btnHelpHorseGroup, &QToolButton::clicked, this,
            [] { UserNotifier().ShowMessage(T("NotAvailableYetTxt")); });
    connect(tvHorsegroups, &QTreeWidget::itemClicked, this, [this] { NodeChosen(); });
    connect(tvHorsegroups, &QTreeWidget::itemActivated, this, [this] { NodeChosen(); });
    // Current-item changes made while FillTree rebuilds are ignored, as is a change to no item.
    connect(tvHorsegroups, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Now) {
        if (!FBuilding && Now)
            NodeChosen();
    });
    connect(btnEditHorseProperties, &QToolButton::clicked, this, [this] { EditActivityHorse(); });
    // The buttons are refreshed whether or not ControlsToActivity accepted the values.
    connect(btnEditHorseGroupDone, &QToolButton::clicked, this, [this] {
        ControlsToActivity();
        UpdateButtons();
    });
    connect(btnEditHorseActivityCancel, &QToolButton::clicked, this, [this] { HideEditor(); });
}

QString TStableGroupsPage::Caption() const { return T("HorseGroupsTxt"); }

void TStableGroupsPage::Retranslate()
{
    // Each tab's index is looked up from its widget rather than assumed.
    pcGroupReports->setTabText(pcGroupReports->indexOf(tsHorseGroup), T("HorseGroupsTxt"));
    pcGroupReports->setTabText(pcGroupReports->indexOf(FActivityTab.Tab), T("ActivitiesTxt"));
    pcGroupReports->setTabText(pcGroupReports->indexOf(FGroupTab.Tab), T("ReportTxt"));
    for (TReportTab* tab : {&FActivityTab, &FGroupTab}) {
        const std::pair<QToolButton*, const char*> buttons[] = {
            {tab->Done, "ReadyTxt"}, {tab->Print, "PrintTxt"}, {tab->Copy, "CopyTxt"}};
        for (const auto& [button, key] : buttons) {
            button->setText(T(key));
            button->setAccessibleName(T(key));
        }
    }
    tvHorsegroups->setAccessibleName(T("HorseGroupsTxt"));
    meActivityInfo->setAccessibleName(T("InformationTxt"));
    FActivityTab.List->setAccessibleName(T("ActivitiesTxt"));
    FGroupTab.List->setAccessibleName(T("ReportTxt"));
    // FillTree sets the root's text from the same key; it is refreshed here without rebuilding the
    // tree.
    if (QTreeWidgetItem* root = tvHorsegroups->topLevelItem(0))
        root->setText(0, T("HorseGroupsTxt"));
    const std::pair<QToolButton*, const char*> hints[] = {
        {btnNewHorseGroup, "NewHorseGroupTxt"}, {btnAddActivity, "AddActivityTxt"},
        {btnCancelSelection, "CancelSelectionTxt"}, {btnDeleteHorseGroup, "DeleteGroupOrActivityTxt"},
        {btnEditHorseGroup, "RenameHorseGroupTxt"}, {btnReportGroupHorses, "ReportTxt"},
        {btnShowFeedPrices, "ShowFeedPricesTxt"}, {btnHelpHorseGroup, "HelpOnHorseGroupsTxt"},
        {btnEditHorseGroupDone, "SaveActivityDataTxt"}, {btnEditHorseProperties, "EditHorsePropertiesTxt"},
        {btnEditHorseActivityCancel, "CancelEditTxt"}};
    for (const auto& [button, key] : hints)
        SetGroupButtonHint(button, T(key));
    const std::pair<QWidget*, const char*> captions[] = {
        {edName, KNameCaption}, {edGroupCount, KHorseCountCaption}, {edNotes, KNotesCaption},
        {dtpReportStart, KStartDateCaption}, {edDuration, KDurationCaption}};
    // The first QFormLayout under the editor panel is taken, and only labels that are QLabels get
    // new text.
    if (auto* form = paGroupHorseActivityData->findChild<QFormLayout*>())
        for (const auto& [field, key] : captions)
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(field)))
                label->setText(T(key));
}

// The stable argument is unused; FillTree reads Stable() itself.
void TStableGroupsPage::Fill(TStable&)
{
    FillTree();
    HideEditor();
    UpdateButtons();
}

void TStableGroupsPage::hideEvent(QHideEvent* Event)
{
    TStablePage::hideEvent(Event);
    // The tree is read again at each show.
    MarkDirty();
}

// ---- the tree --------------------------------------------------------------------------------

void TStableGroupsPage::FillTree()
{
    // FBuilding silences the currentItemChanged handler while items are cleared and added.
    FBuilding = true;
    tvHorsegroups->clear();
    auto* root = new QTreeWidgetItem(tvHorsegroups);
    root->setText(0, T("HorseGroupsTxt"));
    root->setData(0, KNodeKindRole, gnRoot);
    root->setIcon(0, dmImageLists().Image20(24));
    if (TStable* stable = Stable()) {
        THorseGroups& groups = stable->HorseGroups();
        for (int g = 0; g < groups.Count(); ++g) {
            THorseGroup* group = groups.GetHorseGroup(g);
            auto* node = new QTreeWidgetItem(root);
            node->setText(0, group->GroupName);
            node->setData(0, KNodeKindRole, gnGroup);
            // The raw address is trusted again only after StableHasGroup or GroupOfActivity finds
            // it in the stable.
            node->setData(0, KNodeObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(group)));
            node->setIcon(0, dmImageLists().Image20(28));
            for (int a = 0; a < group->ActivityCount(); ++a) {
                THorseGroupActivity* activity = group->GetActivity(a);
                auto* leaf = new QTreeWidgetItem(node);
                leaf->setText(0, ActivityNodeText(*activity));
                leaf->setData(0, KNodeKindRole, gnActivity);
                leaf->setData(0, KNodeObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(activity)));
                leaf->setIcon(0, dmImageLists().Image20(26));
            }
        }
    }
    root->setExpanded(true);
    // The rebuilt tree starts with no current item, so a command run right after a rebuild sees no
    // selection.
    tvHorsegroups->setCurrentItem(nullptr);
    FBuilding = false;
}

QTreeWidgetItem* TStableGroupsPage::FindNode(const QString& GroupName, const QString& ActivityName) const
{
    QTreeWidgetItem* root = tvHorsegroups->topLevelItem(0);
    if (!root)
        return nullptr;
    QTreeWidgetItem* found = nullptr;
    // Group names match without regard to case, and the last matching child wins.
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0).compare(GroupName, Qt::CaseInsensitive) == 0)
            found = root->child(i);
    if (!found || ActivityName.isEmpty())
        return found;
    for (int i = 0; i < found->childCount(); ++i) {
        QTreeWidgetItem* leaf = found->child(i);
        auto* activity = reinterpret_cast<THorseGroupActivity*>(leaf->data(0, KNodeObjectRole).value<quintptr>());
        TStable* stable = Stable();
        // GroupOfActivity is checked before the activity is read, so an address no longer in the
        // stable is skipped; activity names must match exactly.
        if (stable && GroupOfActivity(*stable, activity) && activity->ActivityName == ActivityName)
            return leaf;
    }
    return nullptr;
}

void TStableGroupsPage::SelectionFromNode(QTreeWidgetItem* Item)
{
    // Both pointers are cleared first, so an early return or an unmatched kind leaves no
    // selection.
    HorseGroupPtr = nullptr;
    ActivityPtr = nullptr;
    TStable* stable = Stable();
    if (!stable || !Item)
        return;
    const quintptr object = Item->data(0, KNodeObjectRole).value<quintptr>();
    if (Item->data(0, KNodeKindRole).toInt() == gnGroup) {
        auto* group = reinterpret_cast<THorseGroup*>(object);
        // A group address the stable no longer holds gives no selection.
        HorseGroupPtr = StableHasGroup(*stable, group) ? group : nullptr;
    } else if (Item->data(0, KNodeKindRole).toInt() == gnActivity) {
        auto* activity = reinterpret_cast<THorseGroupActivity*>(object);
        // For an activity, the owning group is looked up; an activity in no group leaves both
        // pointers null.
        HorseGroupPtr = GroupOfActivity(*stable, activity);
        ActivityPtr = HorseGroupPtr ? activity : nullptr;
    }
}

void TStableGroupsPage::UpdateButtons()
{
    TStable* stable = Stable();
    // Any current item, the root included, enables these; NodeChosen disables them again for the
    // root.
    const bool selected = tvHorsegroups->currentItem() != nullptr;
    for (QToolButton* b : {btnDeleteHorseGroup, btnEditHorseGroup, btnReportGroupHorses, btnAddActivity, btnCancelSelection})
        b->setEnabled(selected);
    // Feed prices need the stable's quick feed list to be named.
    btnShowFeedPrices->setEnabled(stable && !stable->QuickFeedListName.isEmpty());
    btnNewHorseGroup->setEnabled(stable != nullptr);
}

void TStableGroupsPage::NodeChosen()
{
    TStable* stable = Stable();
    if (!stable)
        return;
    QTreeWidgetItem* item = tvHorsegroups->currentItem();
    // With no groups at all, the selection is cleared without reading the node.
    if (stable->HorseGroups().Count() == 0) {
        HorseGroupPtr = nullptr;
        ActivityPtr = nullptr;
    } else {
        SelectionFromNode(item);
    }
    // For no node or the root, the memo and editor hide and the buttons are disabled, and
    // returning before UpdateButtons keeps them disabled.
    if (!item || item->data(0, KNodeKindRole).toInt() == gnRoot) {
        HideEditor();
        for (QToolButton* b :
             {btnDeleteHorseGroup, btnEditHorseGroup, btnReportGroupHorses, btnAddActivity, btnCancelSelection})
            b->setEnabled(false);
        return;
    }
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
    UpdateButtons();
}

void TStableGroupsPage::RunCommand(void (TStableGroupsPage::*Command)())
{
    TStable* stable = Stable();
    if (!stable)
        return;
    try {
        // NewHorseGroup needs no selection and skips this step; any other command with no groups
        // shows a create-a-group message and still runs with both pointers null.
        if (Command != &TStableGroupsPage::NewHorseGroup) {
            if (stable->HorseGroups().Count() == 0) {
                HorseGroupPtr = nullptr;
                ActivityPtr = nullptr;
                UserNotifier().ShowMessage(T("CreateTxt") + u' ' + T("HorseGroupTxt"));
            } else {
                SelectionFromNode(tvHorsegroups->currentItem());
            }
        }
        (this->*Command)();
        UpdateButtons();
    } catch (const std::exception& e) {
        ShowStableError(e);
    }
}

void TStableGroupsPage::ResetPage()
{
    FillTree();
    HideEditor();
    // Only the activity tab's list and report are cleared, but both report tabs are hidden.
    FActivityTab.List->clear();
    FActivityTab.Report = TGroupReport();
    SetReportTabVisible(FActivityTab.Tab, false);
    SetReportTabVisible(FGroupTab.Tab, false);
}

void TStableGroupsPage::HideEditor()
{
    paInfoMemo->hide();
    paGroupHorseActivityData->hide();
}

// ---- commands ---------------------------------------------------------------------------------

void TStableGroupsPage::NewHorseGroup()
{
    TStable* stable = Stable();
    // Taken before adding, so the guide message shows only for the stable's first group.
    const bool first = stable->HorseGroups().Count() == 0;
    THorseGroup& group = AddHorseGroup(*stable, GroupNameAsker());
    // Stable() is asked again after the name question; without a stable nothing is redrawn.
    if (!Stable())
        return;
    FillTree();
    if (first) {
        // The first group is selected by its name in the rebuilt tree before the guide message
        // shows.
        if (QTreeWidgetItem* node = FindNode(group.GroupName))
            tvHorsegroups->setCurrentItem(node);
        UserNotifier().ShowMessage(FirstGroupMessage());
    }
}

void TStableGroupsPage::AddActivity()
{
    TStable* stable = Stable();
    THorseGroup* group = HorseGroupPtr;
    if (!group)
        return;
    // Taken before adding; it chooses between the guided path for a group's first activity and a
    // short notice for later ones.
    const bool first = group->ActivityCount() == 0;
    THorseGroupActivity& activity = AddGroupActivity(*stable, *group, GroupNameAsker());
    THorse& horse = *activity.ActivityHorse;
    if (first) {
        ShowActivityData(&activity);
        UserNotifier().ShowMessage(FirstActivityMessage());
        Host().ReturnToPage(this);
        INewHorseDialog* dialog = NewHorseDialog();
        // The steps below run only when the new-horse dialog exists and returns true for the
        // activity's horse.
        if (dialog && dialog->ShowfrmNewHorse(horse)) {
            // The dialog may have let go of the stable's window or the group meanwhile.
            if (!Stable() || !GroupHasActivity(*group, &activity) || !StableHasGroup(*Stable(), group))
                return;
            // With a quick feed list named, all its feeds are copied into the horse's feed list,
            // and the quick list's selection is cleared again afterwards.
            if (!stable->QuickFeedListName.isEmpty()) {
                TFeedList& quick = stable->QuickFeedList();
                quick.SelectAllFeeds();
                horse.FeedList->TransferSelectedFeedInfos(quick);
                quick.ClearFeedSelections();
            }
            horse.ShowfrmHorseInfo();
        }
    } else {
        UserNotifier().ShowMessage(T("GroupHorseCopyAddedTxt") + KCRLF + T("ClickHorseIconOfActivityTxt") + u' ' +
                                   activity.ActivityName + KCRLF + T("UpdateExerciseAndFeedingTxt") + KCRLF +
                                   T("ChangeGroupSizeAndDurationTxt"));
    }
    // Checked again on both paths before the rebuild; nothing more happens once the stable, the
    // group or the activity is gone.
    if (!Stable() || !StableHasGroup(*Stable(), group) || !GroupHasActivity(*group, &activity))
        return;
    FillTree();
    // Making the node current fires currentItemChanged, which runs NodeChosen because FBuilding is
    // false again.
    if (QTreeWidgetItem* node = FindNode(group->GroupName, activity.ActivityName)) {
        node->parent()->setExpanded(true);
        tvHorsegroups->setCurrentItem(node); // shown as for a click
    }
}

void TStableGroupsPage::CancelSelection()
{
    // ResetPage then rebuilds the tree and hides both report tabs.
    tvHorsegroups->setCurrentItem(nullptr);
    HorseGroupPtr = nullptr;
    ActivityPtr = nullptr;
    ResetPage();
}

void TStableGroupsPage::DeleteSelected()
{
    if (ActivityPtr && HorseGroupPtr) {
        // The name is copied and ActivityPtr cleared before the delete, since the activity is
        // removed by name and its address is not read again.
        const QString name = ActivityPtr->ActivityName;
        ActivityPtr = nullptr;
        if (DeleteGroupActivity(*HorseGroupPtr, name))
            UserNotifier().ShowMessage(name + u' ' + TLower("RemovedTxt"));
        ResetPage();
    } else if (HorseGroupPtr) {
        const QString name = HorseGroupPtr->GroupName;
        HorseGroupPtr = nullptr;
        // A group is deleted by name, with no message.
        DeleteHorseGroup(*Stable(), name);
        ResetPage();
    }
    // Both pointers end null whichever branch ran, also when nothing was selected.
    HorseGroupPtr = nullptr;
    ActivityPtr = nullptr;
}

void TStableGroupsPage::RenameSelected()
{
    // An activity's node renames its group; the root renames nothing.
    THorseGroup* group = HorseGroupPtr;
    if (!group)
        return;
    // Nothing changes unless the rename succeeds and the page keeps its stable; then the tree is
    // rebuilt and the group is selected under its new name.
    if (!RenameHorseGroup(*Stable(), *group, GroupNameAsker()) || !Stable())
        return;
    ResetPage();
    if (QTreeWidgetItem* node = FindNode(group->GroupName))
        tvHorsegroups->setCurrentItem(node);
}

void TStableGroupsPage::ShowReport()
{
    // An activity's report comes first, and HorseGroupPtr is passed along with it.
    if (ActivityPtr) {
        FActivityTab.Report = GenerateActivityReport(*ActivityPtr, HorseGroupPtr);
        FActivityTab.PrintTitle = ActivityReportPrintTitle(*ActivityPtr, HorseGroupPtr);
        // ShowReportTab hides the other tab, so at most one report tab shows.
        ShowReportTab(FActivityTab, FGroupTab);
        return;
    }
    if (!HorseGroupPtr) {
        UserNotifier().ShowMessage(T("SelectTxt") + u' ' + T("HorseGroupTxt"));
        return;
    }
    FGroupTab.Report = GenerateHorseGroupReport(*HorseGroupPtr);
    FGroupTab.PrintTitle = GroupReportPrintTitle(*HorseGroupPtr);
    ShowReportTab(FGroupTab, FActivityTab);
}

void TStableGroupsPage::ShowFeedPrices()
{
    TStable* stable = Stable();
    // Returns quietly without a quick feed list; UpdateButtons also keeps the button disabled in
    // that case.
    if (stable->QuickFeedListName.isEmpty())
        return;
    const QString html = GetAllFeedPricesAsHTML(stable->QuickFeedList());
    Host().ReturnToPage(this);
    ShowHtmlWindow(html, T("FeedPricesTxt"), wtMedium, false);
}

// ---- the activity editor --------------------------------------------------------------------

void TStableGroupsPage::ShowActivityData(THorseGroupActivity* Activity)
{
    if (!Activity)
        return;
    lblNodeType->setText(Activity->ActivityName);
    edName->setText(Activity->ActivityName);
    edNotes->setPlainText(Activity->Notes);
    // setValue clamps to the spin box range, so a stored count above the limit shows as the limit.
    edGroupCount->setValue(Activity->HorseCount);
    dtpReportStart->setDate(Activity->StartDate);
    edDuration->setValue(Activity->Duration);
    paGroupHorseActivityData->show();
    paInfoMemo->hide();
}

bool TStableGroupsPage::ControlsToActivity()
{
    TStable* stable = Stable();
    if (!stable || !ActivityPtr)
        return false;
    // The owning group comes from the stable; HorseGroupPtr only decides whether it is passed on.
    THorseGroup* group = GroupOfActivity(*stable, ActivityPtr);
    if (!group)
        return false;
    const TActivityEdit edit{edName->text(), edNotes->toPlainText(), edGroupCount->value(), dtpReportStart->date(),
                             edDuration->value()};
    // A non-empty result is the refusal text, and the editor stays open for correction.
    const QString refused = ::ControlsToActivity(*ActivityPtr, HorseGroupPtr ? group : nullptr, edit);
    if (!refused.isEmpty()) {
        UserNotifier().ShowMessage(refused);
        return false;
    }
    // On success the editor hides and the tree is rebuilt, which also clears the current item.
    HideEditor();
    FillTree();
    return true;
}

void TStableGroupsPage::EditActivityHorse()
{
    TStable* stable = Stable();
    // The activity's horse window opens only while the activity still belongs to a group of the
    // stable.
    if (!stable || !ActivityPtr || !GroupOfActivity(*stable, ActivityPtr))
        return;
    Host().ReturnToPage(this);
    ActivityPtr->ActivityHorse->ShowfrmHorseInfo();
}

// ---- reports ---------------------------------------------------------------------------------

void TStableGroupsPage::ShowReportRows(QTreeWidget* List, const TGroupReport& Report)
{
    List->clear();
    List->setColumnCount(Report.Columns);
    const QFontMetrics metrics(List->font());
    int first = 0;
    for (const QStringList& row : Report.Rows) {
        auto* item = new QTreeWidgetItem(List, row);
        // Every column after the first is right-aligned.
        for (int c = 1; c < Report.Columns; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        first = std::max(first, metrics.horizontalAdvance(row.value(0)));
    }
    // The first column as wide as its widest caption; the others share the rest alike.
    QHeaderView* header = List->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    // Column 0 is the widest first cell plus 15 pixels; a widest cell of 120 gives 135.
    List->setColumnWidth(0, first + 15);
    for (int c = 1; c < Report.Columns; ++c)
        header->setSectionResizeMode(c, QHeaderView::Stretch);
}

void TStableGroupsPage::ShowReportTab(TReportTab& Shown, TReportTab& Other)
{
    Shown.Header->setText(Shown.Report.Header);
    Shown.Label->setText(Shown.Report.Label);
    ShowReportRows(Shown.List, Shown.Report);
    SetReportTabVisible(Other.Tab, false);
    SetReportTabVisible(Shown.Tab, true);
    pcGroupReports->setCurrentWidget(Shown.Tab);
}

void TStableGroupsPage::ReportDone()
{
    pcGroupReports->setCurrentWidget(tsHorseGroup);
    ResetPage();
    UpdateButtons();
}

void TStableGroupsPage::CopyReport(const TReportTab& Tab)
{
    QStringList lines;
    // The report's stored rows, not the visible list, become HTML lines, headed by the tab's
    // label.
    ListViewAsHTML(lines, Tab.Report.Rows, Tab.Report.Columns, Tab.Label->text());
    const QString html = lines.join(QStringLiteral("\r\n"));
    // The same HTML goes to the clipboard and to a wide window.
    HtmlFileToClipboard(html);
    ShowHtmlWindow(html, FGroupTab.Label->text(), wtWide, false);
    UserNotifier().ShowMessage(T("ReportTxt") + u' ' + TLower("CopiedTxt"));
}

void TStableGroupsPage::SetReportTabVisible(QWidget* Tab, bool Visible)
{
    // setTabVisible keeps the tab at its index; only whether it shows changes.
    pcGroupReports->setTabVisible(pcGroupReports->indexOf(Tab), Visible);
}
