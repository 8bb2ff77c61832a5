/*
 * Builds and runs the horse window's treatments page: a tree of the horse's treatments with a tool
 * bar, a quarantine panel, and on the right an editor plus an HTML report panel. Editing works on
 * a copy. A double-click copies a treatment into FSelectedTreatment, or starts a new one of a type
 * node's type, and the form edits only that copy. Saving writes the copy back into the list, or
 * adds it, and regenerates the tree. FFilling marks programmatic changes to the combos and date
 * pickers so their handlers ignore them. ShowTreatmentDateMode flips after each generation of a
 * non-empty list, and UpdateTreatmentButtons reapplies the button rules after each change of
 * state.
 */
#include "frmHorseTreatments.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmEditDlg.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uChildTexts.h"
#include "foundation/ui/uHtmlView.h"
#include "foundation/ui/uInputDate.h"
#include "horsewindows/horse/frmHorse.h"
#include "register/holder/uLNVClasses.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseTreatmentsPage.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/treatments/uTreatments.h"
#include "register/ui/treatments/uTreatmentsWidgets.h"
#include "shell/prefs/PreferencesPages.h"
#include "shell/ui/prefs/frmPreferences.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {


// Style of the editor's header label.
const QString KTreatmentHeaderStyle =
    QStringLiteral("background-color: #CD853F; color: white; font-weight: bold; padding: 3px;");

// The organizer of treatment names held by the global class holder. It is null when there is no
// holder, and callers then use empty name lists or skip the update.
TTreatmentDescriptorsOrganizer* Names()
{
    auto& holder = GLnvClasses();
    return holder ? holder->UserTreatments.get() : nullptr;
}

} // namespace

// Unlike the ration page, this object is parented to the window rather than to Page.
THorseTreatmentsPage::THorseTreatmentsPage(TfrmHorse& Window, QWidget* Page)
    : QObject(&Window), FWindow(Window), FPage(Page)
{
    setObjectName(QStringLiteral("TreatmentsPage"));
    auto* grid = new QGridLayout(Page);
    grid->setContentsMargins(6, 6, 6, 6);
    // Creates a push button on Page with the given object name; Oversett later finds it by that
    // name to set its text.
    auto button = [Page](const char* Name) {
        auto* b = new QPushButton(Page);
        b->setObjectName(QString::fromLatin1(Name));
        return b;
    };

    // Tool bar over the tree.
    auto* bar = new QHBoxLayout;
    btnNewTreatment = button("btnNewTreatment");
    btnDeleteTreatment = button("btnDeleteTreatment");
    btnDeleteAllTreatments = button("btnDeleteAllTreatments");
    btnReport = button("btnReport");
    btnEditTreatments = button("btnEditTreatments");
    btnGenerateTree = button("btnGenerateTree");
    btnEditQuarantine = button("btnEditQuarantine");
    btnSymbolHelp = button("btnSymbolHelp");
    btnSymbolHelp->setText(QStringLiteral("?"));
    // The loop order sets the tool bar's visual order, which differs from the creation order
    // above.
    for (QPushButton* b : {btnNewTreatment, btnDeleteTreatment, btnDeleteAllTreatments, btnReport, btnGenerateTree,
                           btnEditQuarantine, btnEditTreatments, btnSymbolHelp})
        bar->addWidget(b);
    bar->addStretch(1);
    grid->addLayout(bar, 0, 0, 1, 2);

    // Left: tree and quarantine.
    auto* left = new QVBoxLayout;
    tvTreatments = new QTreeWidget(Page);
    tvTreatments->setObjectName(QStringLiteral("tvTreatments"));
    tvTreatments->setHeaderHidden(true);
    tvTreatments->setMinimumWidth(280);
    // The filter makes Return and Enter in the tree open the current node, just as a double-click
    // does.
    tvTreatments->installEventFilter(this);
    left->addWidget(tvTreatments, 1);
    paQuarantine = new QFrame(Page);
    paQuarantine->setObjectName(QStringLiteral("paQuarantine"));
    paQuarantine->setFrameShape(QFrame::StyledPanel);
    auto* quarantine = new QHBoxLayout(paQuarantine);
    imgQuarantineStatus = new QLabel(paQuarantine);
    imgQuarantineStatus->setObjectName(QStringLiteral("imgQuarantineStatus"));
    imgQuarantineStatus->setPixmap(dmImageLists().Image20(59).pixmap(20, 20));
    lblOKToStartDate = new QLabel(paQuarantine);
    lblOKToStartDate->setObjectName(QStringLiteral("lblOKToStartDate"));
    lblOKToStartDate->setTextFormat(Qt::PlainText);
    dtpOKToStartDate = new QDateEdit(paQuarantine);
    dtpOKToStartDate->setObjectName(QStringLiteral("dtpOKToStartDate"));
    dtpOKToStartDate->setCalendarPopup(true);
    lblOKToStartDate->setBuddy(dtpOKToStartDate);
    quarantine->addWidget(imgQuarantineStatus);
    quarantine->addWidget(lblOKToStartDate, 1);
    quarantine->addWidget(dtpOKToStartDate);
    left->addWidget(paQuarantine);
    grid->addLayout(left, 1, 0);

    // Right: the editor and the report panel.
    auto* right = new QVBoxLayout;
    paTreatmentControls = new QFrame(Page);
    paTreatmentControls->setObjectName(QStringLiteral("paTreatmentControls"));
    auto* controls = new QVBoxLayout(paTreatmentControls);
    controls->setContentsMargins(0, 0, 0, 0);
    paTreatmentheader = new QLabel(paTreatmentControls);
    paTreatmentheader->setObjectName(QStringLiteral("paTreatmentheader"));
    paTreatmentheader->setStyleSheet(KTreatmentHeaderStyle);
    paTreatmentheader->setTextFormat(Qt::PlainText);
    controls->addWidget(paTreatmentheader);
    paTreatment = new QFrame(paTreatmentControls);
    paTreatment->setObjectName(QStringLiteral("paTreatment"));
    auto* form = new QGridLayout(paTreatment);
    auto label = [this](const char* Name, QWidget* Buddy) {
        auto* l = new QLabel(paTreatment);
        l->setObjectName(QString::fromLatin1(Name));
        l->setBuddy(Buddy);
        return l;
    };
    cbTreatmenttype = new QComboBox(paTreatment);
    cbTreatmenttype->setObjectName(QStringLiteral("cbTreatmenttype"));
    cbTreatmentName = new QComboBox(paTreatment);
    cbTreatmentName->setObjectName(QStringLiteral("cbTreatmentName"));
    cbTreatmentName->setMinimumWidth(220);
    btnUsertreatmentName = new QToolButton(paTreatment);
    btnUsertreatmentName->setObjectName(QStringLiteral("btnUsertreatmentName"));
    btnUsertreatmentName->setText(QStringLiteral("+"));
    lblTreatmentURL = new QLabel(paTreatment);
    lblTreatmentURL->setObjectName(QStringLiteral("lblTreatmentURL"));
    lblTreatmentURL->setTextFormat(Qt::PlainText);
    lblTreatmentURL->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    lblTreatmentURL->setCursor(Qt::PointingHandCursor);
    // Tab focus lets the keyboard reach the link label, and eventFilter then opens the search on
    // Space or Return.
    lblTreatmentURL->setFocusPolicy(Qt::TabFocus);
    lblTreatmentURL->installEventFilter(this);
    dtpPlannedDate = new QDateEdit(paTreatment);
    dtpPlannedDate->setObjectName(QStringLiteral("dtpPlannedDate"));
    dtpPlannedDate->setCalendarPopup(true);
    nfCost = new QDoubleSpinBox(paTreatment);
    nfCost->setObjectName(QStringLiteral("nfCost"));
    // The cost ranges from 0 to 10,000,000 with two decimals.
    nfCost->setRange(0, 1e7);
    nfCost->setDecimals(2);
    meNotes = new QPlainTextEdit(paTreatment);
    meNotes->setObjectName(QStringLiteral("meNotes"));
    // Tab moves focus on instead of inserting a tab character into the notes.
    meNotes->setTabChangesFocus(true);
    btnTreatmentDone = new QPushButton(paTreatment);
    btnTreatmentDone->setObjectName(QStringLiteral("btnTreatmentDone"));
    btnResetDoneDate = new QPushButton(paTreatment);
    btnResetDoneDate->setObjectName(QStringLiteral("btnResetDoneDate"));
    form->addWidget(label("lblTreatmenttype", cbTreatmenttype), 0, 0);
    form->addWidget(cbTreatmenttype, 0, 1);
    form->addWidget(label("lblTreatmentName", cbTreatmentName), 1, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(cbTreatmentName, 1);
    nameRow->addWidget(btnUsertreatmentName);
    form->addLayout(nameRow, 1, 1);
    form->addWidget(lblTreatmentURL, 2, 1);
    form->addWidget(label("lblPlannedDate", dtpPlannedDate), 3, 0);
    form->addWidget(dtpPlannedDate, 3, 1);
    auto* doneRow = new QHBoxLayout;
    doneRow->addWidget(btnTreatmentDone, 1);
    doneRow->addWidget(btnResetDoneDate);
    form->addLayout(doneRow, 4, 1);
    form->addWidget(label("lblCost", nfCost), 5, 0);
    form->addWidget(nfCost, 5, 1);
    form->addWidget(label("lblNotes", meNotes), 6, 0, Qt::AlignTop);
    form->addWidget(meNotes, 6, 1);
    auto* store = new QHBoxLayout;
    btnControlsToTreatment = new QPushButton(paTreatment);
    btnControlsToTreatment->setObjectName(QStringLiteral("btnControlsToTreatment"));
    btnCancelTreatment = new QPushButton(paTreatment);
    btnCancelTreatment->setObjectName(QStringLiteral("btnCancelTreatment"));
    btnShowHTML = new QPushButton(paTreatment);
    btnShowHTML->setObjectName(QStringLiteral("btnShowHTML"));
    for (QPushButton* b : {btnControlsToTreatment, btnCancelTreatment, btnShowHTML})
        store->addWidget(b);
    store->addStretch(1);
    form->addLayout(store, 7, 0, 1, 2);
    form->setColumnStretch(1, 1);
    controls->addWidget(paTreatment);
    paWBTreatments = new QFrame(paTreatmentControls);
    paWBTreatments->setObjectName(QStringLiteral("paWBTreatments"));
    auto* wb = new QVBoxLayout(paWBTreatments);
    wb->setContentsMargins(0, 0, 0, 0);
    auto* wbBar = new QHBoxLayout;
    btnDeleteWbTreatment = new QPushButton(paWBTreatments);
    btnDeleteWbTreatment->setObjectName(QStringLiteral("btnDeleteWbTreatment"));
    wbBar->addWidget(btnDeleteWbTreatment);
    // The report's output buttons; the window's output handlers serve them by name.
    for (QPushButton** b : {&btnPrint_Treatment, &btnClipCopy_Treatment, &btnStore_Treatment, &btnEmail_Treatment}) {
        *b = new QPushButton(paWBTreatments);
        wbBar->addWidget(*b);
    }
    // Names are set after the loop because the loop only sees the members through pointers.
    btnPrint_Treatment->setObjectName(QStringLiteral("btnPrint_Treatment"));
    btnClipCopy_Treatment->setObjectName(QStringLiteral("btnClipCopy_Treatment"));
    btnStore_Treatment->setObjectName(QStringLiteral("btnStore_Treatment"));
    btnEmail_Treatment->setObjectName(QStringLiteral("btnEmail_Treatment"));
    wbBar->addStretch(1);
    wb->addLayout(wbBar);
    wbTreatment = CreateHtmlView(paWBTreatments);
    wbTreatment->setObjectName(QStringLiteral("wbTreatment"));
    wb->addWidget(wbTreatment, 1);
    // The report panel and the whole editor start hidden; a double-click or a report button shows
    // them.
    paWBTreatments->hide();
    controls->addWidget(paWBTreatments, 1);
    paTreatmentControls->hide();
    right->addWidget(paTreatmentControls, 1);
    right->addStretch(0);
    grid->addLayout(right, 1, 1);
    // The tree and the editor share the width 2 to 3.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->setRowStretch(1, 1);

    // Both the click signal and the current-item signal update the buttons, so Delete follows the
    // selection from mouse and keyboard alike.
    connect(tvTreatments, &QTreeWidget::itemClicked, this, [this] { UpdateTreatmentButtons(); });
    connect(tvTreatments, &QTreeWidget::currentItemChanged, this, [this] { UpdateTreatmentButtons(); });
    connect(tvTreatments, &QTreeWidget::itemDoubleClicked, this, [this] { tvTreatmentsDblClick(); });
    connect(btnNewTreatment, &QPushButton::clicked, this, [this] { btnNewTreatmentClick(); });
    connect(btnDeleteTreatment, &QPushButton::clicked, this, [this] { btnDeleteTreatmentClick(); });
    connect(btnDeleteAllTreatments, &QPushButton::clicked, this, [this] { btnDeleteAllTreatmentsClick(); });
    // btnReport shows the report of the whole list; btnShowHTML shows the report of the treatment
    // in the editor.
    connect(btnReport, &QPushButton::clicked, this, [this] { btnShowHTMLClick(true); });
    connect(btnShowHTML, &QPushButton::clicked, this, [this] { btnShowHTMLClick(false); });
    connect(btnEditTreatments, &QPushButton::clicked, this, [this] { btnEditTreatmentsClick(); });
    connect(btnGenerateTree, &QPushButton::clicked, this, [this] { btnGenerateTreeClick(); });
    connect(btnEditQuarantine, &QPushButton::clicked, this, [this] { btnEditQuarantineClick(); });
    connect(btnSymbolHelp, &QPushButton::clicked, this, [this] { btnSymbolHelpClick(); });
    // Date changes made by ShowQuarantineState happen while FFilling is set and are ignored. Only
    // a user's change stores a new OK-to-start date.
    connect(dtpOKToStartDate, &QDateEdit::dateChanged, this, [this] {
        if (!FFilling)
            dtpOKToStartDateChange();
    });
    // QComboBox::activated fires only on a user's choice, not on setCurrentIndex, so selections
    // made in code do not run these handlers.
    connect(cbTreatmenttype, &QComboBox::activated, this, [this] { cbTreatmenttypeChange(); });
    connect(cbTreatmentName, &QComboBox::activated, this, [this] { cbTreatmentNameChange(); });
    connect(btnUsertreatmentName, &QToolButton::clicked, this, [this] { btnUsertreatmentNameClick(); });
    connect(btnTreatmentDone, &QPushButton::clicked, this, [this] { btnTreatmentDoneClick(); });
    connect(btnResetDoneDate, &QPushButton::clicked, this, [this] { btnResetDoneDateClick(); });
    connect(btnControlsToTreatment, &QPushButton::clicked, this, [this] { btnControlsToTreatmentClick(); });
    connect(btnCancelTreatment, &QPushButton::clicked, this, [this] { btnCancelTreatmentClick(); });
    connect(btnDeleteWbTreatment, &QPushButton::clicked, this, [this] { btnDeleteWbTreatmentClick(); });
}

// Defined here, where the included treatment headers declare TTreatment for the owned editor copy.
THorseTreatmentsPage::~THorseTreatmentsPage() = default;

THorse* THorseTreatmentsPage::Horse() const { return FWindow.HO(); }

void THorseTreatmentsPage::Oversett()
{
    // Each text is paired with a child's object name, and SetChildTexts applies the pairs across
    // the page.
    const std::pair<const char*, QString> texts[] = {
        {"btnNewTreatment", T("NewTxt")},
        {"btnDeleteTreatment", T("DeleteTxt")},
        {"btnDeleteAllTreatments", T("DeleteAllTxt")},
        {"btnReport", T("ReportTxt")},
        {"btnEditTreatments", T("TreatmentsTxt") + QStringLiteral("...")},
        {"btnGenerateTree", T("SortTxt")},
        {"btnEditQuarantine", T("QuarantineTxt")},
        {"lblTreatmenttype", T("TreatmentTypeTxt")},
        {"lblTreatmentName", T("TreatmentNameTxt")},
        {"lblPlannedDate", T("DateTxt")},
        {"lblCost", T("CostTxt")},
        {"lblNotes", T("NotesTxt")},
        {"btnResetDoneDate", T("ResetTxt")},
        {"btnControlsToTreatment", T("SaveTxt")},
        {"btnCancelTreatment", T("CancelTxt")},
        {"btnShowHTML", T("ReportTxt")},
        {"btnDeleteWbTreatment", T("CloseTxt")},
        {"btnPrint_Treatment", T("PrintTxt")},
        {"btnClipCopy_Treatment", T("CopyTxt")},
        {"btnStore_Treatment", T("SaveTxt")},
        {"btnEmail_Treatment", T("EmailTxt")},
    };
    SetChildTexts(FPage, texts);
    btnSymbolHelp->setToolTip(T("SymbolHelpTxt"));
    btnSymbolHelp->setAccessibleName(T("SymbolHelpTxt"));
    btnUsertreatmentName->setToolTip(T("ProvideUserTreatmentNameTxt"));
    btnUsertreatmentName->setAccessibleName(T("ProvideUserTreatmentNameTxt"));
    tvTreatments->setAccessibleName(T("TreatmentsTxt"));
    // Until the page is shown with its horse.
    if (!FSelectedTreatment) {
        paTreatmentheader->setText(T("TreatmentTxt"));
        btnTreatmentDone->setText(T("TreatmentTxt") + u' ' + TLower("NowTxt"));
    }
    // ShowQuarantineState normally owns this text; the default is used only while the label is
    // still empty.
    if (lblOKToStartDate->text().isEmpty())
        lblOKToStartDate->setText(T("NoQuarantineTxt"));
    // The type combo is refilled in the current language and its previous index restored. Example:
    // index 2 stays 2, and -1 (nothing chosen) stays -1.
    const int type = cbTreatmenttype->currentIndex();
    cbTreatmenttype->clear();
    for (int t = 0; t < TreatmentTypeCount; ++t)
        cbTreatmenttype->addItem(TreatmentTypeName(t));
    cbTreatmenttype->setCurrentIndex(type);
}

void THorseTreatmentsPage::HeaderFromCopy()
{
    // Does nothing without an editor copy.
    if (FSelectedTreatment)
        paTreatmentheader->setText(FSelectedTreatment->GetHeaderText());
}

// ---- page state ----------------------------------------------------------------------------

void THorseTreatmentsPage::RefreshTreatmentsPage()
{
    // Resets the page for the current horse. The editor is hidden, and names used in the horse's
    // treatment list are added to the name organizer so the combos offer them. The quarantine
    // panel is shown only when the horse has quarantine, and the tree is rebuilt.
    THorse* h = Horse();
    if (!h)
        return;
    paTreatmentControls->hide();
    if (TTreatmentDescriptorsOrganizer* names = Names())
        names->AddUserTreatmentNames(h->TreatmentList);
    ShowQuarantineState();
    paQuarantine->setVisible(h->HasQuarantine());
    btnGenerateTreeClick();
    UpdateTreatmentButtons();
}

void THorseTreatmentsPage::UpdateTreatmentButtons()
{
    THorse* h = Horse();
    if (!h)
        return;
    // Report needs at least one treatment, and Delete needs a current node that maps to a
    // treatment. Sort and Delete All need treatments and a closed editor, and New needs only a
    // closed editor.
    const bool has = h->TreatmentList.Count() > 0;
    // isVisibleTo(FPage) checks the editor's own visibility relative to the page, so the rules
    // hold even while the page itself is hidden.
    const bool editorHidden = !paTreatmentControls->isVisibleTo(FPage);
    btnReport->setEnabled(has);
    btnDeleteTreatment->setEnabled(has && TreatmentOfItem(h->TreatmentList, tvTreatments->currentItem()));
    btnGenerateTree->setEnabled(editorHidden && has);
    btnDeleteAllTreatments->setEnabled(btnGenerateTree->isEnabled());
    btnNewTreatment->setEnabled(editorHidden);
}

void THorseTreatmentsPage::ShowQuarantineState()
{
    THorse* h = Horse();
    if (!h)
        return;
    // QuarantineState turns the list's OK-to-start date into the picker date, the label text and
    // whether the quarantine icon shows.
    const TQuarantineState s = QuarantineState(h->TreatmentList.HorseOKToStartDate());
    // FFilling keeps this setDate from firing dtpOKToStartDateChange and writing the date back.
    FFilling = true;
    dtpOKToStartDate->setDate(s.PickerDate);
    FFilling = false;
    lblOKToStartDate->setText(s.Text);
    imgQuarantineStatus->setVisible(s.Quarantine);
}

void THorseTreatmentsPage::ShowTreatmentDoneState()
{
    if (!FSelectedTreatment)
        return;
    const TTreatmentDoneState s = TreatmentDoneState(*FSelectedTreatment);
    btnTreatmentDone->setText(s.Text);
    btnTreatmentDone->setIcon(dmImageLists().Image20(s.ImageIndex));
    // The done button stays enabled only while the treatment is not yet done.
    btnTreatmentDone->setEnabled(!s.Done);
    HeaderFromCopy();
}

QString THorseTreatmentsPage::TreatmentSearchLink()
{
    // An index of -1 means nothing is chosen, and that counts as no name.
    const QString name = cbTreatmentName->currentIndex() >= 0 ? cbTreatmentName->currentText() : QString();
    if (name.isEmpty()) {
        lblTreatmentURL->clear();
        lblTreatmentURL->setToolTip(QString());
        return {};
    }
    // The label shows the name only when TreatmentSearchHint returns a hint, and the hint itself
    // goes into the tooltip. The hint is also returned for callers.
    const QString hint = TreatmentSearchHint(name);
    lblTreatmentURL->setText(hint.isEmpty() ? QString() : T("SearchWebTxt") + QStringLiteral(": ") + name);
    lblTreatmentURL->setToolTip(hint);
    return hint;
}

// ---- tree ----------------------------------------------------------------------------------

void THorseTreatmentsPage::btnTreatmentsClick()
{
    // Resets the presentation, so the next generated tree starts from the first one.
    ShowTreatmentDateMode = false;
    // Showing the page refreshes it; a page already shown is refreshed here.
    const bool shown = FWindow.pcForm->currentWidget() == FPage;
    FWindow.ShowMainPage(QStringLiteral("tsTreatments"));
    if (shown)
        RefreshTreatmentsPage();
}

void THorseTreatmentsPage::btnGenerateTreeClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    // Builds the tree in the presentation chosen by the current mode, then renames the root after
    // the horse and selects it.
    Generate_tvTreatments(h->TreatmentList, !ShowTreatmentDateMode, tvTreatments);
    QTreeWidgetItem* root = tvTreatments->topLevelItem(0);
    if (root) {
        root->setText(0, h->Name());
        tvTreatments->setCurrentItem(root);
    }
    // The mode flips only when there are treatments, so repeated clicks alternate the two
    // presentations. Example: mode false builds with true and becomes true; the next click builds
    // with false. With an empty list the mode stays as it is.
    if (h->TreatmentList.Count() > 0)
        ShowTreatmentDateMode = !ShowTreatmentDateMode;
    UpdateTreatmentButtons();
}

void THorseTreatmentsPage::SelectTreatmentTypeNode(const QString& Text)
{
    // Searches only the root's direct children and takes the first node whose text equals Text and
    // which is a treatment-type node. It does nothing without a tree or a match.
    QTreeWidgetItem* root = tvTreatments->topLevelItem(0);
    if (!root)
        return;
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* item = root->child(i);
        TTreatmentType type;
        if (item->text(0) == Text && TreatmentTypeOfItem(item, type)) {
            tvTreatments->setCurrentItem(item);
            item->setExpanded(true);
            UpdateTreatmentButtons();
            return;
        }
    }
}

void THorseTreatmentsPage::tvTreatmentsDblClick()
{
    THorse* h = Horse();
    QTreeWidgetItem* item = tvTreatments->currentItem();
    // The root and an empty selection open nothing.
    if (!h || !item || item == tvTreatments->topLevelItem(0))
        return;
    // A second copy is refused while the editor holds a copy or shows a report.
    if (paTreatmentControls->isVisibleTo(FPage) && (FSelectedTreatment || paWBTreatments->isVisibleTo(FPage))) {
        UserNotifier().ShowMessage(T("CloseTreatmentWindowTxt"));
        return;
    }
    auto copy = std::make_unique<TTreatment>();
    copy->Initialize();
    // The list's selection is cleared first, so afterwards it names a treatment only when this
    // click opened one.
    h->TreatmentList.SelectedTreatment = nullptr;
    TTreatmentType type;
    // A treatment node gives a copy of an existing treatment, and a type node gives a new
    // treatment of that type. Any other node returns, and the unfinished copy is discarded.
    if (TTreatment* t = TreatmentOfItem(h->TreatmentList, item)) {
        h->TreatmentList.SelectedTreatment = t;
        copy->TransferValuesFromTreatment(*t);
        FSelectedTreatmentIsNew = false;
    } else if (TreatmentTypeOfItem(item, type)) {
        copy->SetTreatmentType(type);
        FSelectedTreatmentIsNew = true;
    } else {
        return;
    }
    FSelectedTreatment = std::move(copy);
    // Only a new treatment's planned date can be edited; resetting the done date enables it again.
    dtpPlannedDate->setEnabled(FSelectedTreatmentIsNew);
    paTreatmentControls->show();
    // Type and date are set with FFilling raised. cbTreatmenttypeChange is then called directly
    // after FFilling drops, so the names for that type are filled and the copy's name is selected.
    FFilling = true;
    dtpPlannedDate->setDate(FSelectedTreatment->PlannedDate());
    cbTreatmenttype->setCurrentIndex(FSelectedTreatment->TreatmentType());
    FFilling = false;
    cbTreatmenttypeChange();
    if (!FSelectedTreatmentIsNew)
        cbTreatmentName->setMaxVisibleItems(std::max(1, std::min(15, cbTreatmentName->count())));
    const QByteArray& stream = FSelectedTreatment->NotesStream();
    // Notes come from the stored stream, read as UTF-8, when it is not empty, and otherwise from
    // the plain notes.
    meNotes->setPlainText(!stream.isEmpty() ? QString::fromUtf8(stream) : FSelectedTreatment->Notes());
    nfCost->setValue(FSelectedTreatment->Cost());
    TreatmentSearchLink();
    ShowQuarantineState();
    paQuarantine->show();
    paTreatment->show();
    paWBTreatments->hide();
    UpdateTreatmentButtons();
    ShowTreatmentDoneState();
    paTreatmentheader->setText(T("TreatmentTxt"));
    cbTreatmentName->setFocus();
}

void THorseTreatmentsPage::btnNewTreatmentClick()
{
    // Builds the tree first when it is empty.
    if (tvTreatments->topLevelItemCount() == 0)
        btnGenerateTreeClick();
    QTreeWidgetItem* root = tvTreatments->topLevelItem(0);
    if (!root || root->childCount() == 0)
        return;
    // Selects the root's first child and opens it as a double-click would. When that child is
    // neither a treatment nor a type node, nothing opens.
    tvTreatments->setCurrentItem(root->child(0));
    tvTreatmentsDblClick();
}

void THorseTreatmentsPage::btnDeleteTreatmentClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    QTreeWidgetItem* item = tvTreatments->currentItem();
    TTreatment* t = TreatmentOfItem(h->TreatmentList, item);
    // A current node that is not a treatment gives a message, and nothing is deleted.
    if (!t) {
        UserNotifier().ShowMessage(T("TreatmentTxt") + u' ' + TLower("NotSelectedTxt"));
        UpdateTreatmentButtons();
        return;
    }
    const QString text = item->text(0);
    if (UserNotifier().Ask(TDialogKind::YesNo, T("TreatmentTxt"),
                           text + QStringLiteral("\r\n") + T("DeleteTreatmentTxt") + u'?') == TDialogAnswer::Yes) {
        // The editor is closed before removal, so no copy remains open while its treatment is
        // removed. A negative result from RemoveTreatment reports a failed deletion.
        btnCancelTreatmentClick();
        if (h->TreatmentList.RemoveTreatment(t) < 0)
            UserNotifier().ShowMessage(T("ErrorTxt") + u' ' + T("DeletingOfTxt") + u' ' + text);
        // The tree again in the presentation it had.
        ShowTreatmentDateMode = !ShowTreatmentDateMode;
        btnGenerateTreeClick();
        // With an empty list the regeneration does not flip the mode, so it is reset here to the
        // first presentation.
        if (h->TreatmentList.Count() == 0)
            ShowTreatmentDateMode = false;
    }
    UpdateTreatmentButtons();
}

void THorseTreatmentsPage::btnDeleteAllTreatmentsClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    // The question carries the current count, for example 5 treatments, before asking to delete
    // them all.
    const QString title = QString::number(h->TreatmentList.Count()) + u' ' + T("TreatmentsTxt") + QStringLiteral(". ") +
                          T("DeleteAllTxt") + u'?';
    if (UserNotifier().Ask(TDialogKind::YesNo, T("TreatmentsTxt"), title) != TDialogAnswer::Yes)
        return;
    // Only after a Yes: the editor is closed, the list is cleared, and the tree is rebuilt in the
    // first presentation.
    btnCancelTreatmentClick();
    h->TreatmentList.Clear();
    ShowTreatmentDateMode = false;
    btnGenerateTreeClick();
}

// ---- editor --------------------------------------------------------------------------------

void THorseTreatmentsPage::FillNames(const QString& Select)
{
    // Fills the names for the current type, treating -1 as type 0. FFilling is held throughout so
    // the clearing and selecting do not run the name handler.
    const int type = std::max(0, cbTreatmenttype->currentIndex());
    TTreatmentDescriptorsOrganizer* names = Names();
    const QStringList list = names ? names->GetTreatmentNames(static_cast<TTreatmentType>(type)) : QStringList();
    FFilling = true;
    cbTreatmentName->clear();
    cbTreatmentName->addItems(list);
    const int at = list.indexOf(Select);
    // Select is chosen when present and the first name otherwise, and -1 is used when there are no
    // names. Example: for A, B, C, the name B gives index 1 and an unknown name gives 0.
    cbTreatmentName->setCurrentIndex(list.isEmpty() ? -1 : std::max(0, at));
    FFilling = false;
}

void THorseTreatmentsPage::cbTreatmenttypeChange()
{
    // Ignored during fills.
    if (FFilling)
        return;
    // The copy's name stays selected when the new type still lists it. Otherwise the first name is
    // selected and becomes the copy's name, along with the new type. With no names at all, the
    // copy gets an empty name.
    FillNames(FSelectedTreatment ? FSelectedTreatment->TreatmentName() : QString());
    if (FSelectedTreatment) {
        FSelectedTreatment->SetTreatmentType(static_cast<TTreatmentType>(std::max(0, cbTreatmenttype->currentIndex())));
        FSelectedTreatment->SetTreatmentName(cbTreatmentName->currentIndex() >= 0 ? cbTreatmentName->currentText()
                                                                                   : QString());
    }
    TreatmentSearchLink();
    HeaderFromCopy();
}

void THorseTreatmentsPage::cbTreatmentNameChange()
{
    if (FFilling)
        return;
    // A user's pick goes straight into the copy, then the link and the header follow.
    if (FSelectedTreatment)
        FSelectedTreatment->SetTreatmentName(cbTreatmentName->currentText());
    TreatmentSearchLink();
    HeaderFromCopy();
}

void THorseTreatmentsPage::btnUsertreatmentNameClick()
{
    if (!FSelectedTreatment)
        return;
    TfrmStringEdit* dialog = frmStringEdit();
    dialog->setWindowTitle(TreatmentTypeName(FSelectedTreatment->TreatmentType()) + QStringLiteral(": ") +
                           T("ProvideUserTreatmentNameTxt"));
    dialog->SetExplanation(T("NameTxt"));
    dialog->SetDefaultName(QString());
    if (dialog->exec() != QDialog::Accepted)
        return;
    // Cancelling or entering only blanks changes nothing.
    const QString name = dialog->DefaultName().trimmed();
    if (name.isEmpty())
        return;
    // The name is stored under the copy's type, given to the copy and selected in the refilled
    // combo.
    if (TTreatmentDescriptorsOrganizer* names = Names())
        names->AddUserTreatment(FSelectedTreatment->TreatmentType(), name);
    FSelectedTreatment->SetTreatmentName(name);
    FillNames(name);
    // Without an organizer the refill lacks the name, so it is appended and selected here.
    if (cbTreatmentName->findText(name) < 0) {
        // Without a name list the name is still offered.
        cbTreatmentName->addItem(name);
        cbTreatmentName->setCurrentIndex(cbTreatmentName->count() - 1);
    }
    TreatmentSearchLink();
    HeaderFromCopy();
}

void THorseTreatmentsPage::lblTreatmentURLClick()
{
    const QString name = cbTreatmentName->currentIndex() >= 0 ? cbTreatmentName->currentText() : QString();
    const QString address = TreatmentSearchAddress(name);
    // Nothing opens without a name or a search address.
    if (name.isEmpty() || address.isEmpty())
        return;
    auto* info = new TInfo_Child(&FWindow);
    info->setObjectName(QStringLiteral("TreatmentSearch"));
    const QWidget* main = FWindow.window();
    const QRect m = main->geometry();
    // Falls back to the primary screen and then to the window's own height when no screen is
    // known.
    const QScreen* screen = main->screen() ? main->screen() : QApplication::primaryScreen();
    const int screenHeight = screen ? screen->availableGeometry().height() : m.height();
    // The child window is placed relative to the main window: 10% in from its left and 3% down
    // from its top, 80% of its width wide, and 80% of the screen's available height high. Example:
    // a 1000x700 window at (100,50) on a screen 1000 high gives (200,71) and a size of 800x800.
    info->setGeometry(m.left() + m.width() * 10 / 100, m.top() + m.height() * 3 / 100, m.width() * 80 / 100,
                      screenHeight * 80 / 100);
    info->ShowURL(address, T("TreatmentsTxt") + QStringLiteral(": ") + name);
    info->setToolTip(address);
}

void THorseTreatmentsPage::btnTreatmentDoneClick()
{
    if (!FSelectedTreatment)
        return;
    TfrmInputDate* dialog = frmInputDate();
    // The dialog starts at the planned date.
    dialog->SetDate(FSelectedTreatment->PlannedDate());
    dialog->setWindowTitle(T("TreatmentTxt") + u' ' + TLower("DateTxt"));
    // The copy is checked again after the modal dialog returns, before the done date is written.
    if (dialog->exec() != QDialog::Accepted || !FSelectedTreatment)
        return;
    FSelectedTreatment->SetDoneDate(dialog->Date());
    ShowTreatmentDoneState();
}

void THorseTreatmentsPage::btnResetDoneDateClick()
{
    if (!FSelectedTreatment)
        return;
    // Restores the initial done date, so the treatment shows as not done; its planned date becomes
    // editable again.
    FSelectedTreatment->SetDoneDate(TTreatment::InitialDonedate());
    ShowTreatmentDoneState();
    dtpPlannedDate->setEnabled(true);
}

bool THorseTreatmentsPage::TreatmentControlsToTreatment()
{
    if (!FSelectedTreatment)
        return false;
    // Gathers the form into TTreatmentControls, with an empty name when none is chosen. The free
    // function applies the values to the copy, and its false result keeps the editor open.
    TTreatmentControls c;
    c.TypeIndex = cbTreatmenttype->currentIndex();
    c.Name = cbTreatmentName->currentIndex() >= 0 ? cbTreatmentName->currentText() : QString();
    c.PlannedDate = dtpPlannedDate->date();
    c.Cost = nfCost->value();
    c.Notes = meNotes->toPlainText();
    return ::TreatmentControlsToTreatment(c, *FSelectedTreatment);
}

void THorseTreatmentsPage::btnControlsToTreatmentClick()
{
    THorse* h = Horse();
    if (!h || !FSelectedTreatment)
        return;
    // A treatment without a type or a name is not stored: the editor stays open.
    if (!TreatmentControlsToTreatment())
        return;
    paTreatmentControls->hide();
    // A new treatment is added as a fresh object copied from the editor copy, and the copy is
    // dropped. An existing one is copied back onto the list entry found through SelectedTreatment.
    // When that entry is not found, nothing is stored.
    if (FSelectedTreatmentIsNew) {
        auto fresh = std::make_unique<TTreatment>();
        fresh->TransferValuesFromTreatment(*FSelectedTreatment);
        h->TreatmentList.AddTreatment(std::move(fresh));
        FSelectedTreatment.reset();
        FSelectedTreatmentIsNew = false;
    } else if (TTreatment* target = h->TreatmentList.FindTreatment(h->TreatmentList.SelectedTreatment)) {
        target->TransferValuesFromTreatment(*FSelectedTreatment);
    }
    h->TreatmentList.SelectedTreatment = nullptr;
    // The tree is rebuilt in the first presentation.
    ShowTreatmentDateMode = false;
    btnGenerateTreeClick();
    UpdateTreatmentButtons();
}

void THorseTreatmentsPage::StoreOpenTreatment()
{
    // Saves only when a copy is open with the form showing, not while only a report is shown.
    if (FSelectedTreatment && paTreatmentControls->isVisibleTo(FPage) && paTreatment->isVisibleTo(FPage))
        btnControlsToTreatmentClick();
}

void THorseTreatmentsPage::btnCancelTreatmentClick()
{
    THorse* h = Horse();
    // Discards the copy and clears the list's selection. The quarantine panel's visibility returns
    // to the horse's state.
    paTreatmentControls->hide();
    FSelectedTreatment.reset();
    FSelectedTreatmentIsNew = false;
    if (h) {
        h->TreatmentList.SelectedTreatment = nullptr;
        paQuarantine->setVisible(h->HasQuarantine());
    }
    UpdateTreatmentButtons();
}

void THorseTreatmentsPage::btnEditQuarantineClick()
{
    // Toggles the quarantine panel and refreshes its contents when it opens.
    if (paQuarantine->isVisibleTo(FPage)) {
        paQuarantine->hide();
        return;
    }
    paQuarantine->show();
    ShowQuarantineState();
}

void THorseTreatmentsPage::dtpOKToStartDateChange()
{
    THorse* h = Horse();
    if (!h)
        return;
    // The user's date is stored, and the label and icon are then rebuilt from the stored value.
    h->TreatmentList.SetHorseOKToStartDate(dtpOKToStartDate->date());
    ShowQuarantineState();
}

// ---- reports -------------------------------------------------------------------------------

void THorseTreatmentsPage::btnShowHTMLClick(bool List)
{
    THorse* h = Horse();
    if (!h)
        return;
    QString html;
    // List mode writes the list's HTML file, takes the whole list's report and hides the form
    // (wbTreatmentShown 0). Otherwise the editor's values are applied to the copy first, and the
    // copy's own report is used (wbTreatmentShown 1).
    if (List) {
        TreatmentListAsHTMLFile(*h);
        html = h->TreatmentList.TreatmentReport(h->Name());
        wbTreatmentShown = 0;
        paTreatment->hide();
    } else {
        // This also returns when there is no copy.
        if (!TreatmentControlsToTreatment())
            return;
        html = FSelectedTreatment->ReportTreatmentObjectAsHTML();
        wbTreatmentShown = 1;
    }
    paTreatmentControls->show();
    // The report is written to the temporary treatment file and loaded from there. When writing
    // fails, the editor frame is shown without the report panel.
    if (!WriteTreatmentPage(html))
        return;
    paWBTreatments->show();
    wbTreatment->LoadFile(TPreferences::TempTreatmentHTMLFile());
    UpdateTreatmentButtons();
}

void THorseTreatmentsPage::btnDeleteWbTreatmentClick()
{
    paWBTreatments->hide();
    // Closing the report also hides the whole editor when the form is not showing.
    if (!paTreatment->isVisibleTo(FPage))
        paTreatmentControls->hide();
    UpdateTreatmentButtons();
}

void THorseTreatmentsPage::btnSymbolHelpClick()
{
    // Appends a page suffix to the treatment-info address from preferences, shows the address in a
    // message, then opens it as help.
    const QString address = TPreferences::JoomlaTreatmentInfo() + QStringLiteral("3symbols");
    UserNotifier().ShowMessage(address);
    ShowHelpScreen(T("SymbolHelpTxt"), address);
}

// Opens the preferences at the treatments menu.
void THorseTreatmentsPage::btnEditTreatmentsClick() { ShowPreferences(TPrefsCommand::TreatmentsMenu); }

bool THorseTreatmentsPage::eventFilter(QObject* Watched, QEvent* Event)
{
    // The link label opens the search on a mouse release or on Space or Return. In the tree,
    // Return and Enter act as a double-click. Handled events are consumed, and an exception is
    // shown as a message before the event falls through to default handling.
    try {
        if (Watched == lblTreatmentURL) {
            const bool key = Event->type() == QEvent::KeyPress &&
                             (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space ||
                              static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Return);
            if (Event->type() == QEvent::MouseButtonRelease || key) {
                lblTreatmentURLClick();
                return true;
            }
        } else if (Watched == tvTreatments && Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                tvTreatmentsDblClick();
                return true;
            }
        }
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    return QObject::eventFilter(Watched, Event);
}

// ---- the window's calls ----------------------------------------------------------------------

void TfrmHorse::btnTreatmentsClick() { FTreatmentsPage->btnTreatmentsClick(); }

// The window forwards this call to its treatments page.
void TfrmHorse::SelectTreatmentTypeNode(const QString& Text) { FTreatmentsPage->SelectTreatmentTypeNode(Text); }
