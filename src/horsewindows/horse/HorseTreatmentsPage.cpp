/*
 * Runs the horse window's treatments page: a tree of the horse's treatments, an editor panel that
 * works on a copy of one treatment, and a quarantine strip with the date the horse may start. A
 * double-click or Enter on a tree node opens the editor. An existing treatment's values are copied
 * in, with FEditedTreatment pointing at the original; a type node gives a new treatment of that
 * type. Save stores the copy through the window, Cancel drops it, and StoreOpenTreatment writes a
 * changed open editor into the horse. FFilling is set while the code itself fills controls, so
 * change handlers skip those updates. FCaptions pairs widgets with translation keys for
 * Retranslate.
 */
#include "HorseTreatmentsPage.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/DateTimeEdits.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/frmEditDlg.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uHtmlView.h"
#include "foundation/ui/uInputDate.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/HorseOutputs.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "output/horsemail/uHorsemailService.h"
#include "register/holder/uLNVClasses.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseTreatmentsPage.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/treatments/uTreatments.h"
#include "register/ui/treatments/uTreatmentsWidgets.h"
#include "shell/prefs/PreferencesPages.h"
#include "shell/ui/prefs/frmPreferences.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace {

// Returns the holder's user treatment names, or null while the global holder is empty. Each caller
// handles null: FillNames then offers only what TreatmentNamesOffered builds from the horse's
// list, and a user-given name is not added to any organizer.
TTreatmentDescriptorsOrganizer* Names()
{
    auto& holder = GLnvClasses();
    return holder ? holder->UserTreatments.get() : nullptr;
}

} // namespace

// Lays out the toolbar across both columns, the tree and quarantine strip on the left (stretch 2)
// and the editor panel on the right (stretch 3), with the ready image under it. ConnectHandlers
// runs last because it connects widgets that the builders create, the report panel's buttons
// included.
THorseTreatmentsPage::THorseTreatmentsPage(IHorseWindow& HorseWindow, QWidget* Page)
    : THorseWindowPage(HorseWindow, hpTreatments, Page, THorseChange::Treatments)
{
    setObjectName(QStringLiteral("TreatmentsPage"));
    auto* grid = new QGridLayout(Page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->addLayout(BuildToolBar(Page), 0, 0, 1, 2);
    grid->addLayout(BuildTree(Page), 1, 0);
    auto* right = new QVBoxLayout;
    paTreatmentControls = NewNamed<QFrame>(Page, "paTreatmentControls");
    auto* controls = new QVBoxLayout(paTreatmentControls);
    controls->setContentsMargins(0, 0, 0, 0);
    paTreatmentheader = NewHeader(paTreatmentControls, "paTreatmentheader");
    controls->addWidget(paTreatmentheader);
    controls->addWidget(BuildEditor(paTreatmentControls));
    controls->addWidget(BuildReportPanel(paTreatmentControls), 1);
    // The editor stays hidden until a tree node is opened. UpdateTreatmentButtons reads this
    // visibility to decide whether New, Sort and Delete All are enabled.
    paTreatmentControls->hide();
    right->addWidget(paTreatmentControls, 1);
    right->addStretch(0);
    imgTreatmentsReady = new TReadyImage(QStringLiteral("imgTreatmentsReady"), Page);
    right->addWidget(imgTreatmentsReady, 0, Qt::AlignRight);
    grid->addLayout(right, 1, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->setRowStretch(1, 1);
    ConnectHandlers();
}

THorseTreatmentsPage::~THorseTreatmentsPage() = default;

QLayout* THorseTreatmentsPage::BuildToolBar(QWidget* Page)
{
    auto* bar = new QHBoxLayout;
    NewButtons(Page, {{&btnNewTreatment, "btnNewTreatment"}, {&btnDeleteTreatment, "btnDeleteTreatment"},
                      {&btnDeleteAllTreatments, "btnDeleteAllTreatments"}, {&btnReport, "btnReport"},
                      {&btnGenerateTree, "btnGenerateTree"}, {&btnEditQuarantine, "btnEditQuarantine"},
                      {&btnEditTreatments, "btnEditTreatments"}, {&btnSymbolHelp, "btnSymbolHelp"}}, bar);
    // btnSymbolHelp and btnEditTreatments are left out of FCaptions: Retranslate gives them their
    // text and hints itself.
    btnSymbolHelp->setText(QStringLiteral("?"));
    bar->addStretch(1);
    FCaptions << std::pair<QWidget*, const char*>{btnNewTreatment, "NewTxt"}
              << std::pair<QWidget*, const char*>{btnDeleteTreatment, "DeleteTxt"}
              << std::pair<QWidget*, const char*>{btnDeleteAllTreatments, "DeleteAllTxt"}
              << std::pair<QWidget*, const char*>{btnReport, "ReportTxt"}
              << std::pair<QWidget*, const char*>{btnGenerateTree, "SortTxt"}
              << std::pair<QWidget*, const char*>{btnEditQuarantine, "QuarantineTxt"};
    return bar;
}

QLayout* THorseTreatmentsPage::BuildTree(QWidget* Page)
{
    // The tree and the quarantine.
    auto* left = new QVBoxLayout;
    tvTreatments = NewNamed<QTreeWidget>(Page, "tvTreatments");
    tvTreatments->setHeaderHidden(true);
    tvTreatments->setMinimumWidth(280);
    // The filter lets Return or Enter on the tree open the current node as a double-click does.
    tvTreatments->installEventFilter(this);
    left->addWidget(tvTreatments, 1);
    paQuarantine = NewNamed<QFrame>(Page, "paQuarantine");
    paQuarantine->setFrameShape(QFrame::StyledPanel);
    auto* quarantine = new QHBoxLayout(paQuarantine);
    imgQuarantineStatus = NewNamed<QLabel>(paQuarantine, "imgQuarantineStatus");
    imgQuarantineStatus->setPixmap(dmImageLists().Image20(59).pixmap(20, 20));
    dtpOKToStartDate = NewNamed<TDateEdit>(paQuarantine, "dtpOKToStartDate");
    dtpOKToStartDate->setCalendarPopup(true);
    lblOKToStartDate = NewBuddyLabel(paQuarantine, "lblOKToStartDate", dtpOKToStartDate);
    lblOKToStartDate->setTextFormat(Qt::PlainText);
    quarantine->addWidget(imgQuarantineStatus);
    quarantine->addWidget(lblOKToStartDate, 1);
    quarantine->addWidget(dtpOKToStartDate);
    left->addWidget(paQuarantine);
    return left;
}

QWidget* THorseTreatmentsPage::BuildEditor(QWidget* Parent)
{
    paTreatment = NewNamed<QFrame>(Parent, "paTreatment");
    auto* form = new QGridLayout(paTreatment);
    // Each label made here is registered in FCaptions under its key, so Retranslate sets its text.
    auto label = [this](const char* Name, const char* Key, QWidget* Buddy) {
        QLabel* l = NewBuddyLabel(paTreatment, Name, Buddy);
        FCaptions.append({l, Key});
        return l;
    };
    cbTreatmenttype = NewNamed<QComboBox>(paTreatment, "cbTreatmenttype");
    cbTreatmentName = NewNamed<QComboBox>(paTreatment, "cbTreatmentName");
    cbTreatmentName->setMinimumWidth(220);
    btnUsertreatmentName = NewNamed<QToolButton>(paTreatment, "btnUsertreatmentName");
    btnUsertreatmentName->setText(QStringLiteral("+"));
    // The label acts as a link. It is plain text, reachable by Tab, and the event filter turns a
    // mouse release, Space or Return on it into lblTreatmentURLClick.
    lblTreatmentURL = NewNamed<QLabel>(paTreatment, "lblTreatmentURL");
    lblTreatmentURL->setTextFormat(Qt::PlainText);
    lblTreatmentURL->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    lblTreatmentURL->setCursor(Qt::PointingHandCursor);
    lblTreatmentURL->setFocusPolicy(Qt::TabFocus);
    lblTreatmentURL->installEventFilter(this);
    dtpPlannedDate = NewNamed<TDateEdit>(paTreatment, "dtpPlannedDate");
    dtpPlannedDate->setCalendarPopup(true);
    nfCost = NewNamed<QDoubleSpinBox>(paTreatment, "nfCost");
    // Cost runs from 0 to ten million with two decimals.
    nfCost->setRange(0, 1e7);
    nfCost->setDecimals(2);
    meNotes = NewNamed<QPlainTextEdit>(paTreatment, "meNotes");
    // Tab moves focus out of the notes instead of inserting a tab character.
    meNotes->setTabChangesFocus(true);
    btnTreatmentDone = NewNamed<QPushButton>(paTreatment, "btnTreatmentDone");
    btnResetDoneDate = NewNamed<QPushButton>(paTreatment, "btnResetDoneDate");
    form->addWidget(label("lblTreatmenttype", "TreatmentTypeTxt", cbTreatmenttype), 0, 0);
    form->addWidget(cbTreatmenttype, 0, 1);
    form->addWidget(label("lblTreatmentName", "TreatmentNameTxt", cbTreatmentName), 1, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(cbTreatmentName, 1);
    nameRow->addWidget(btnUsertreatmentName);
    form->addLayout(nameRow, 1, 1);
    form->addWidget(lblTreatmentURL, 2, 1);
    form->addWidget(label("lblPlannedDate", "DateTxt", dtpPlannedDate), 3, 0);
    form->addWidget(dtpPlannedDate, 3, 1);
    auto* doneRow = new QHBoxLayout;
    doneRow->addWidget(btnTreatmentDone, 1);
    doneRow->addWidget(btnResetDoneDate);
    form->addLayout(doneRow, 4, 1);
    form->addWidget(label("lblCost", "CostTxt", nfCost), 5, 0);
    form->addWidget(nfCost, 5, 1);
    form->addWidget(label("lblNotes", "NotesTxt", meNotes), 6, 0, Qt::AlignTop);
    form->addWidget(meNotes, 6, 1);
    auto* store = new QHBoxLayout;
    NewButtons(paTreatment, {{&btnControlsToTreatment, "btnControlsToTreatment"},
                             {&btnCancelTreatment, "btnCancelTreatment"}, {&btnShowHTML, "btnShowHTML"}}, store);
    store->addStretch(1);
    form->addLayout(store, 7, 0, 1, 2);
    form->setColumnStretch(1, 1);
    FCaptions << std::pair<QWidget*, const char*>{btnResetDoneDate, "ResetTxt"}
              << std::pair<QWidget*, const char*>{btnControlsToTreatment, "SaveTxt"}
              << std::pair<QWidget*, const char*>{btnCancelTreatment, "CancelTxt"}
              << std::pair<QWidget*, const char*>{btnShowHTML, "ReportTxt"};
    return paTreatment;
}

void THorseTreatmentsPage::ConnectHandlers()
{
    // Both signals refresh the buttons, so moving the selection with the keyboard updates them as
    // clicking does.
    connect(tvTreatments, &QTreeWidget::itemClicked, this, [this] { UpdateTreatmentButtons(); });
    connect(tvTreatments, &QTreeWidget::currentItemChanged, this, [this] { UpdateTreatmentButtons(); });
    connect(tvTreatments, &QTreeWidget::itemDoubleClicked, this, [this] { tvTreatmentsDblClick(); });
    // Each of these buttons is connected to its member function through this table; a
    // member-function pointer is called on this page.
    const std::pair<QAbstractButton*, void (THorseTreatmentsPage::*)()> clicks[] = {
        {btnNewTreatment, &THorseTreatmentsPage::btnNewTreatmentClick},
        {btnDeleteTreatment, &THorseTreatmentsPage::btnDeleteTreatmentClick},
        {btnDeleteAllTreatments, &THorseTreatmentsPage::btnDeleteAllTreatmentsClick},
        {btnEditTreatments, &THorseTreatmentsPage::btnEditTreatmentsClick},
        {btnGenerateTree, &THorseTreatmentsPage::btnGenerateTreeClick},
        {btnEditQuarantine, &THorseTreatmentsPage::btnEditQuarantineClick},
        {btnSymbolHelp, &THorseTreatmentsPage::btnSymbolHelpClick},
        {btnUsertreatmentName, &THorseTreatmentsPage::btnUsertreatmentNameClick},
        {btnTreatmentDone, &THorseTreatmentsPage::btnTreatmentDoneClick},
        {btnResetDoneDate, &THorseTreatmentsPage::btnResetDoneDateClick},
        {btnControlsToTreatment, &THorseTreatmentsPage::btnControlsToTreatmentClick},
        {btnCancelTreatment, &THorseTreatmentsPage::btnCancelTreatmentClick},
        {btnDeleteWbTreatment, &THorseTreatmentsPage::btnDeleteWbTreatmentClick},
        {btnClipCopy_Treatment, &THorseTreatmentsPage::btnClipCopy_TreatmentClick},
        {btnStore_Treatment, &THorseTreatmentsPage::btnStore_TreatmentClick},
        {btnEmail_Treatment, &THorseTreatmentsPage::btnEmail_TreatmentClick}};
    for (const auto& [button, handler] : clicks)
        connect(button, &QAbstractButton::clicked, this, [this, h = handler] { (this->*h)(); });
    connect(btnPrint_Treatment, &QPushButton::clicked, this, [this] { btnPrint_TreatmentClick(); });
    // The toolbar's Report and the editor's Report share one handler and differ only in the flag
    // passed.
    connect(btnReport, &QPushButton::clicked, this, [this] { btnShowHTMLClick(true); });
    connect(btnShowHTML, &QPushButton::clicked, this, [this] { btnShowHTMLClick(false); });
    // ShowQuarantineState sets this date under FFilling. Without the guard, that programmatic set
    // would write the quarantine end back into the horse and show the state again.
    connect(dtpOKToStartDate, &QDateEdit::dateChanged, this, [this] {
        if (!FFilling)
            dtpOKToStartDateChange();
    });
    // activated fires only on a user's choice, not on setCurrentIndex. tvTreatmentsDblClick
    // therefore calls cbTreatmenttypeChange itself after filling.
    connect(cbTreatmenttype, &QComboBox::activated, this, [this] { cbTreatmenttypeChange(); });
    connect(cbTreatmentName, &QComboBox::activated, this, [this] { cbTreatmentNameChange(); });
    // A click on the ready image reports the treatments step as done to the window.
    connect(imgTreatmentsReady, &TReadyImage::clicked, this, [this] { Window.PageReady(rtTreatmentsDone); });
}

void THorseTreatmentsPage::Retranslate()
{
    // Buttons get their caption through SetCaption and labels their text. A registered widget of
    // any other kind is skipped.
    for (const auto& [widget, key] : FCaptions) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            SetCaption(button, T(key));
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(T(key));
    }
    SetCaption(btnEditTreatments, T("TreatmentsTxt") + QStringLiteral("..."));
    btnSymbolHelp->setToolTip(T("SymbolHelpTxt"));
    btnSymbolHelp->setAccessibleName(T("SymbolHelpTxt"));
    btnUsertreatmentName->setToolTip(T("ProvideUserTreatmentNameTxt"));
    btnUsertreatmentName->setAccessibleName(T("ProvideUserTreatmentNameTxt"));
    tvTreatments->setAccessibleName(T("TreatmentsTxt"));
    imgTreatmentsReady->SetHint(T("ClickWhenReadyTxt"));
    // Until the page is shown with its horse.
    if (!FSelectedTreatment) {
        paTreatmentheader->setText(T("TreatmentTxt"));
        btnTreatmentDone->setText(T("TreatmentTxt") + u' ' + TLower("NowTxt"));
    }
    // The placeholder is set only when the label is empty, so a text set by ShowQuarantineState is
    // kept.
    if (lblOKToStartDate->text().isEmpty())
        lblOKToStartDate->setText(T("NoQuarantineTxt"));
    // The type list is rebuilt with translated names and the old index is restored. For example,
    // index 2 stays 2; before any fill the index is -1, and setting -1 leaves nothing selected.
    const int type = cbTreatmenttype->currentIndex();
    cbTreatmenttype->clear();
    for (int t = 0; t < TreatmentTypeCount; ++t)
        cbTreatmenttype->addItem(TreatmentTypeName(t));
    cbTreatmenttype->setCurrentIndex(type);
}

void THorseTreatmentsPage::SetEmailEnabled(bool Enabled) { btnEmail_Treatment->setEnabled(Enabled); }

void THorseTreatmentsPage::HeaderFromCopy()
{
    // With no treatment open the header keeps its current text.
    if (FSelectedTreatment)
        paTreatmentheader->setText(FSelectedTreatment->GetHeaderText());
}

// ---- page state ----------------------------------------------------------------------------

void THorseTreatmentsPage::Refresh()
{
    THorse* h = Horse();
    if (!h)
        return;
    // Hides the editor panel without dropping the copy. It then shows the quarantine state and
    // rebuilds the tree, which also flips the presentation flag when there are treatments.
    paTreatmentControls->hide();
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
    // Delete needs a treatment behind the current node. Sort and Delete All need at least one
    // treatment and a closed editor, and New needs only a closed editor. isVisibleTo(Page()) gives
    // the answer even while the page itself is hidden.
    const bool has = h->TreatmentList.Count() > 0;
    const bool editorHidden = !paTreatmentControls->isVisibleTo(Page());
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
    // QuarantineState turns the list's OK-to-start date into the picker date, the text and a flag.
    // The status image is shown only when the flag is set.
    const TQuarantineState s = QuarantineState(h->TreatmentList.HorseOKToStartDate());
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
    // A done treatment disables the done button, so its done date is not set again until Reset
    // clears it.
    const TTreatmentDoneState s = TreatmentDoneState(*FSelectedTreatment);
    btnTreatmentDone->setText(s.Text);
    btnTreatmentDone->setIcon(dmImageLists().Image20(s.ImageIndex));
    btnTreatmentDone->setEnabled(!s.Done);
    HeaderFromCopy();
}

// Updates the link label and returns the search hint. An empty name clears both text and tooltip.
// An empty hint blanks the text, while the tooltip is set to that empty hint.
QString THorseTreatmentsPage::TreatmentSearchLink()
{
    const QString name = cbTreatmentName->currentIndex() >= 0 ? cbTreatmentName->currentText() : QString();
    if (name.isEmpty()) {
        lblTreatmentURL->clear();
        lblTreatmentURL->setToolTip(QString());
        return {};
    }
    const QString hint = TreatmentSearchHint(name);
    lblTreatmentURL->setText(hint.isEmpty() ? QString() : T("SearchWebTxt") + QStringLiteral(": ") + name);
    lblTreatmentURL->setToolTip(hint);
    return hint;
}

// ---- tree ----------------------------------------------------------------------------------

void THorseTreatmentsPage::btnTreatmentsClick()
{
    // Starts from the first presentation. MarkDirty makes ShowPage refresh the page even when it
    // is already shown.
    ShowTreatmentDateMode = false;
    // Showing the page refreshes it, also when it is shown already.
    MarkDirty();
    Window.ShowPage(hpTreatments);
}

void THorseTreatmentsPage::btnGenerateTreeClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    // Builds with the inverse of the flag, then flips the flag when there are treatments, so each
    // call alternates. For example, false builds with true and becomes true; the next call builds
    // with false and becomes false. With no treatments the flag stays as it was.
    Generate_tvTreatments(h->TreatmentList, !ShowTreatmentDateMode, tvTreatments);
    QTreeWidgetItem* root = tvTreatments->topLevelItem(0);
    if (root) {
        // The root node is labelled with the horse's name and made current.
        root->setText(0, h->Name());
        tvTreatments->setCurrentItem(root);
    }
    if (h->TreatmentList.Count() > 0)
        ShowTreatmentDateMode = !ShowTreatmentDateMode;
    UpdateTreatmentButtons();
}

void THorseTreatmentsPage::SelectTreatmentTypeNode(const QString& Text)
{
    QTreeWidgetItem* root = tvTreatments->topLevelItem(0);
    if (!root)
        return;
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* item = root->child(i);
        TTreatmentType type;
        // Only a child of the root whose text matches and that resolves to a treatment type is
        // selected and expanded; the first such child wins.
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
    // Nothing happens on the root node or with nothing selected.
    if (!h || !item || item == tvTreatments->topLevelItem(0))
        return;
    // A second treatment is not opened over an open editor that holds a treatment or shows the
    // paWBTreatments panel; the user is told to close it first.
    if (paTreatmentControls->isVisibleTo(Page()) && (FSelectedTreatment || paWBTreatments->isVisibleTo(Page()))) {
        UserNotifier().ShowMessage(T("CloseTreatmentWindowTxt"));
        return;
    }
    // The editor works on a copy, and the horse's list is untouched until the copy is stored. A
    // node that is neither a treatment nor a type returns here, and the fresh copy is dropped.
    auto copy = std::make_unique<TTreatment>();
    copy->Initialize();
    FEditedTreatment = nullptr;
    TTreatmentType type;
    if (TTreatment* t = TreatmentOfItem(h->TreatmentList, item)) {
        FEditedTreatment = t;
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
    // The copy's date and type are set under FFilling. cbTreatmenttypeChange then fills the names
    // for that type and selects the copy's name.
    FFilling = true;
    dtpPlannedDate->setDate(FSelectedTreatment->PlannedDate());
    cbTreatmenttype->setCurrentIndex(FSelectedTreatment->TreatmentType());
    FFilling = false;
    cbTreatmenttypeChange();
    if (!FSelectedTreatmentIsNew)
        cbTreatmentName->setMaxVisibleItems(std::max(1, std::min(15, cbTreatmentName->count())));
    const QByteArray& stream = FSelectedTreatment->NotesStream();
    // Notes come from the UTF-8 notes stream when it is not empty, otherwise from the plain notes.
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
    // The snapshot is taken after every control is filled, so StoreOpenTreatment can tell whether
    // the user changed anything.
    FOpenedValues = EditorValues();
    cbTreatmentName->setFocus();
}

QString THorseTreatmentsPage::EditorValues() const
{
    // Joins the type index, the name, the ISO date, the cost with four decimals and the notes by
    // newlines, plus what the copy's AsXML adds to the list. A cost of 12.5 becomes "12.5000". The
    // string is only compared with FOpenedValues.
    QStringList values = {QString::number(cbTreatmenttype->currentIndex()),
                          cbTreatmentName->currentIndex() >= 0 ? cbTreatmentName->currentText() : QString(),
                          dtpPlannedDate->date().toString(Qt::ISODate), QString::number(nfCost->value(), 'f', 4),
                          meNotes->toPlainText()};
    if (FSelectedTreatment)
        FSelectedTreatment->AsXML(values, 0);
    return values.join(u'\n');
}

void THorseTreatmentsPage::btnNewTreatmentClick()
{
    // Builds the tree if it is empty, then opens the root's first child as a double-click would.
    // Without a first child nothing happens.
    if (tvTreatments->topLevelItemCount() == 0)
        btnGenerateTreeClick();
    QTreeWidgetItem* root = tvTreatments->topLevelItem(0);
    if (!root || root->childCount() == 0)
        return;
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
    // With no treatment behind the current node, the user is told none is selected.
    if (!t) {
        UserNotifier().ShowMessage(T("TreatmentTxt") + u' ' + TLower("NotSelectedTxt"));
        UpdateTreatmentButtons();
        return;
    }
    // The node's text is taken now, because rebuilding the tree destroys the node.
    const QString text = item->text(0);
    if (UserNotifier().Ask(TDialogKind::YesNo, T("TreatmentTxt"),
                           text + QStringLiteral("\r\n") + T("DeleteTreatmentTxt") + u'?') == TDialogAnswer::Yes) {
        // Closes any open editor first, so it holds no copy of, or pointer to, the treatment being
        // deleted.
        btnCancelTreatmentClick();
        if (!DeleteHorseTreatment(*h, t))
            UserNotifier().ShowMessage(T("ErrorTxt") + u' ' + T("DeletingOfTxt") + u' ' + text);
        // The tree again in the presentation it had.
        ShowTreatmentDateMode = !ShowTreatmentDateMode;
        btnGenerateTreeClick();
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
    // The question reads like "3 Treatments. Delete all?".
    const QString title = QString::number(h->TreatmentList.Count()) + u' ' + T("TreatmentsTxt") + QStringLiteral(". ") +
                          T("DeleteAllTxt") + u'?';
    if (UserNotifier().Ask(TDialogKind::YesNo, T("TreatmentsTxt"), title) != TDialogAnswer::Yes)
        return;
    btnCancelTreatmentClick();
    DeleteAllHorseTreatments(*h);
    ShowTreatmentDateMode = false;
    btnGenerateTreeClick();
}

// ---- editor --------------------------------------------------------------------------------

void THorseTreatmentsPage::FillNames(const QString& Select)
{
    // An unselected type (-1) counts as type 0. The offered list joins the known names of the type
    // with the horse's own.
    const int type = std::max(0, cbTreatmenttype->currentIndex());
    TTreatmentDescriptorsOrganizer* names = Names();
    // The horse's own names of the type are offered too; the list of known names changes
    // only when the user adds a name of their own.
    const QStringList list = TreatmentNamesOffered(names ? names->GetTreatmentNames(static_cast<TTreatmentType>(type))
                                                         : QStringList(),
                                                   Horse() ? &Horse()->TreatmentList : nullptr,
                                                   static_cast<TTreatmentType>(type));
    FFilling = true;
    cbTreatmentName->clear();
    cbTreatmentName->addItems(list);
    const int at = list.indexOf(Select);
    // Selects Select if it is offered, otherwise the first name, or nothing when the list is
    // empty. For example, with ["A","B"], Select "B" gives index 1 and Select "C" gives 0.
    cbTreatmentName->setCurrentIndex(list.isEmpty() ? -1 : std::max(0, at));
    FFilling = false;
}

void THorseTreatmentsPage::cbTreatmenttypeChange()
{
    if (FFilling)
        return;
    // Refills the names and keeps the copy's name when it is offered. The chosen type and name are
    // then written into the copy so the header shows them.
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
    // The name is trimmed, and a blank or cancelled entry changes nothing.
    const QString name = dialog->DefaultName().trimmed();
    if (name.isEmpty())
        return;
    // Adding the name to the organizer makes later FillNames calls offer it for this type.
    if (TTreatmentDescriptorsOrganizer* names = Names())
        names->AddUserTreatment(FSelectedTreatment->TreatmentType(), name);
    FSelectedTreatment->SetTreatmentName(name);
    FillNames(name);
    // When the refill does not offer the name, as with no organizer, it is appended and selected.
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
    // Nothing opens without a name or without a search address for it.
    const QString name = cbTreatmentName->currentIndex() >= 0 ? cbTreatmentName->currentText() : QString();
    const QString address = TreatmentSearchAddress(name);
    if (name.isEmpty() || address.isEmpty())
        return;
    auto* info = new TInfo_Child(Window.DialogParent());
    info->setObjectName(QStringLiteral("TreatmentSearch"));
    const QWidget* main = Page()->window();
    // Places the window relative to the main window. For a 1000x700 window at (100,50) on a screen
    // 1080 high, the result is (200,71), 800 wide and 864 high.
    const QRect m = main->geometry();
    // Falls back to the primary screen, and with no screen at all to the main window's own height.
    const QScreen* screen = main->screen() ? main->screen() : QApplication::primaryScreen();
    const int screenHeight = screen ? screen->availableGeometry().height() : m.height();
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
    // The dialog starts at the planned date. FSelectedTreatment is checked again after exec,
    // because the modal loop lets other handlers run.
    dialog->SetDate(FSelectedTreatment->PlannedDate());
    dialog->setWindowTitle(T("TreatmentTxt") + u' ' + TLower("DateTxt"));
    if (dialog->exec() != QDialog::Accepted || !FSelectedTreatment)
        return;
    FSelectedTreatment->SetDoneDate(dialog->Date());
    ShowTreatmentDoneState();
}

void THorseTreatmentsPage::btnResetDoneDateClick()
{
    if (!FSelectedTreatment)
        return;
    // Clearing the done date enables the done button again through ShowTreatmentDoneState, and
    // makes the planned date editable.
    FSelectedTreatment->SetDoneDate(TTreatment::InitialDonedate());
    ShowTreatmentDoneState();
    dtpPlannedDate->setEnabled(true);
}

bool THorseTreatmentsPage::TreatmentControlsToTreatment()
{
    if (!FSelectedTreatment)
        return false;
    TTreatmentControls c;
    c.TypeIndex = cbTreatmenttype->currentIndex();
    c.Name = cbTreatmentName->currentIndex() >= 0 ? cbTreatmentName->currentText() : QString();
    c.PlannedDate = dtpPlannedDate->date();
    c.Cost = nfCost->value();
    c.Notes = meNotes->toPlainText();
    // The leading :: calls the free function of the same name, not this member. Its result decides
    // whether the copy is stored.
    return ::TreatmentControlsToTreatment(c, *FSelectedTreatment);
}

void THorseTreatmentsPage::btnControlsToTreatmentClick() { StoreEditedTreatment(true); }

void THorseTreatmentsPage::StoreEditedTreatment(bool ToFile)
{
    THorse* h = Horse();
    if (!h || !FSelectedTreatment)
        return;
    // A treatment without a type or a name is not stored: the editor stays open.
    if (!TreatmentControlsToTreatment())
        return;
    // A new treatment is passed with no original, so it is added rather than replacing one in the
    // list.
    paTreatmentControls->hide();
    const TTreatment* original = FSelectedTreatmentIsNew ? nullptr : FEditedTreatment;
    // The user's store reaches the register's file at once; the window's write-back (at
    // its close) stores into the horse, and the close asks.
    if (ToFile)
        Window.StoreTreatment(original, *FSelectedTreatment);
    else
        StoreHorseTreatment(*h, original, *FSelectedTreatment);
    // A new treatment's copy is dropped once stored.
    if (FSelectedTreatmentIsNew) {
        FSelectedTreatment.reset();
        FSelectedTreatmentIsNew = false;
    }
    FEditedTreatment = nullptr;
    // The tree is rebuilt in its first presentation.
    ShowTreatmentDateMode = false;
    btnGenerateTreeClick();
    UpdateTreatmentButtons();
}

void THorseTreatmentsPage::StoreOpenTreatment()
{
    // An editor opened and left as it opened stores nothing (a new treatment is no change).
    if (FSelectedTreatment && paTreatmentControls->isVisibleTo(Page()) && paTreatment->isVisibleTo(Page()) &&
        EditorValues() != FOpenedValues)
        StoreEditedTreatment(false);
}

void THorseTreatmentsPage::btnCancelTreatmentClick()
{
    THorse* h = Horse();
    // Drops the copy and the link to the original. The quarantine strip, which opening a treatment
    // always shows, is shown again only if the horse has a quarantine.
    paTreatmentControls->hide();
    FSelectedTreatment.reset();
    FSelectedTreatmentIsNew = false;
    FEditedTreatment = nullptr;
    if (h)
        paQuarantine->setVisible(h->HasQuarantine());
    UpdateTreatmentButtons();
}

void THorseTreatmentsPage::btnEditQuarantineClick()
{
    // The button toggles the quarantine strip; showing it also refreshes its state.
    if (paQuarantine->isVisibleTo(Page())) {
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
    // The picked date becomes the horse's quarantine end. The state shown afterwards is computed
    // again from the treatment list.
    SetHorseQuarantineEnd(*h, dtpOKToStartDate->date());
    ShowQuarantineState();
}

void THorseTreatmentsPage::btnSymbolHelpClick()
{
    // The help address is built from the preference base and shown as a message before the help
    // screen opens.
    const QString address = TPreferences::JoomlaTreatmentInfo() + QStringLiteral("3symbols");
    UserNotifier().ShowMessage(address);
    ShowHelpScreen(T("SymbolHelpTxt"), address);
}

void THorseTreatmentsPage::btnEditTreatmentsClick() { ShowPreferences(TPrefsCommand::TreatmentsMenu); }

bool THorseTreatmentsPage::eventFilter(QObject* Watched, QEvent* Event)
{
    // Handler exceptions are shown as a message instead of leaving through Qt's event loop. The
    // event then goes on to the base filter.
    try {
        if (Watched == lblTreatmentURL) {
            const bool key = Event->type() == QEvent::KeyPress &&
                             (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space ||
                              static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Return);
            // On the link label, a mouse release, Space or Return opens the search and consumes
            // the event. Other events pass on.
            if (Event->type() == QEvent::MouseButtonRelease || key) {
                lblTreatmentURLClick();
                return true;
            }
        } else if (Watched == tvTreatments && Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            // Return or Enter on the tree opens the current node and is consumed.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                tvTreatmentsDblClick();
                return true;
            }
        }
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    return THorseWindowPage::eventFilter(Watched, Event);
}

// Any change, whatever its kind, only marks the page for a rebuild.
void THorseTreatmentsPage::HorseChanged(THorseChanges)
{
    // The page's own edits are shown already; it is built anew when shown next.
    MarkDirty();
}

// Open means the editor panel is visible within the page, even while the page itself is hidden.
bool THorseTreatmentsPage::EditorOpen() const { return paTreatmentControls->isVisibleTo(Page()); }


void THorseTreatmentsPage::ShowTreatmentType(const QString& TreatmentType)
{
    // An empty type name does nothing. When several children match, the last one wins, because the
    // loop does not stop.
    QTreeWidgetItem* root = TreatmentType.isEmpty() ? nullptr : tvTreatments->topLevelItem(0);
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->text(0) == TreatmentType)
            found = root->child(i);
    if (!found)
        return;
    // Collapses everything, then expands the root and the found node's whole subtree.
    // std::function lets the lambda call itself through its own reference.
    tvTreatments->collapseAll();
    root->setExpanded(true);
    const std::function<void(QTreeWidgetItem*)> unfold = [&unfold](QTreeWidgetItem* Item) {
        Item->setExpanded(true);
        for (int i = 0; i < Item->childCount(); ++i)
            unfold(Item->child(i));
    };
    unfold(found);
    tvTreatments->setCurrentItem(found);
    tvTreatments->setFocus(Qt::OtherFocusReason);
}
