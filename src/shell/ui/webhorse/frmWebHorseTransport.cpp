// The transport-stable side of the web-horse center: preparing, confirming and
// cancelling a transport stable, the quick-list choice, the transfer and the give-back.
#include "shell/ui/webhorse/frmWebHorseCenter.h"

#include "foundation/core/UserNotifier.h"
#include "register/stable/uStable.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {


const QString KNoQuickList = QString(15, u'-');

} // namespace

// Builds the two transport panels as children of the form and wires their buttons. It must run
// before OversettTransport and UpdateTransportVisibility, since both use these pointers without
// checks.
void TfrmWebHorse::CreateTransportControls()
{
    paActiveStable = new QWidget(this);
    paActiveStable->setObjectName(QStringLiteral("paActiveStable"));
    lblStableForTransferToLynvale = new QLabel(paActiveStable);
    lblStableForTransferToLynvale->setWordWrap(true);
    btnMakeTransportStable = new QPushButton(paActiveStable);
    lblStableName = new QLabel(paActiveStable);
    lblStableName->setWordWrap(true);
    edStableName = new QLineEdit(paActiveStable);
    btnStableOK = new QPushButton(paActiveStable);
    btnStableCancel = new QPushButton(paActiveStable);

    // The quick-list panel is nested in the active-stable panel, so hiding paActiveStable hides it
    // as well.
    paQuickFeedList = new QWidget(paActiveStable);
    lblQuickFeedlistsAvailable = new QLabel(paQuickFeedList);
    cbQuickFeedList = new QComboBox(paQuickFeedList);
    cbQuickFeedList->setPlaceholderText(KNoQuickList);
    // The names are filled once, here. Index -1 then shows the dashed placeholder. Index -1 is the
    // "no quick list chosen" state that the OK and info handlers test for.
    cbQuickFeedList->addItems(UserQuickFeedListNames());
    cbQuickFeedList->setCurrentIndex(-1);
    btnQuickFeedListsInfo = new QPushButton(QStringLiteral("?"), paQuickFeedList);
    btnCancelQuickFeedListChoice = new QPushButton(QStringLiteral("\u2715"), paQuickFeedList);
    for (QPushButton* b : {btnQuickFeedListsInfo, btnCancelQuickFeedListChoice})
        b->setFixedWidth(28);
    auto* quick = new QGridLayout(paQuickFeedList);
    quick->setContentsMargins(0, 0, 0, 0);
    quick->addWidget(lblQuickFeedlistsAvailable, 0, 0, 1, 3);
    quick->addWidget(cbQuickFeedList, 1, 0);
    quick->addWidget(btnQuickFeedListsInfo, 1, 1);
    quick->addWidget(btnCancelQuickFeedListChoice, 1, 2);
    quick->setColumnStretch(0, 1);

    auto* stableButtons = new QHBoxLayout;
    stableButtons->addWidget(btnStableOK);
    stableButtons->addWidget(btnStableCancel);
    auto* active = new QVBoxLayout(paActiveStable);
    active->setContentsMargins(0, 8, 0, 0);
    active->addWidget(lblStableForTransferToLynvale);
    active->addWidget(btnMakeTransportStable);
    active->addWidget(lblStableName);
    active->addWidget(edStableName);
    active->addWidget(paQuickFeedList);
    active->addLayout(stableButtons);
    active->addStretch(1);

    paTransfer = new QWidget(this);
    paTransfer->setObjectName(QStringLiteral("paTransfer"));
    lblTransferStablesReady = new QLabel(paTransfer);
    lblTransferStablesReady->setWordWrap(true);
    btnTransferTotvAll = new QPushButton(paTransfer);
    btnCancelTransfer = new QPushButton(paTransfer);
    auto* transfer = new QVBoxLayout(paTransfer);
    transfer->setContentsMargins(0, 8, 0, 0);
    transfer->addWidget(lblTransferStablesReady);
    transfer->addWidget(btnTransferTotvAll);
    transfer->addWidget(btnCancelTransfer);
    transfer->addStretch(1);

    // Both panels keep a fixed width of 220 and never grow taller than their contents need.
    for (QWidget* panel : {paActiveStable, paTransfer}) {
        panel->setFixedWidth(220);
        panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    }

    connect(btnMakeTransportStable, &QPushButton::clicked, this, &TfrmWebHorse::btnMakeTransportStableClick);
    connect(btnStableOK, &QPushButton::clicked, this, &TfrmWebHorse::btnStableOKClick);
    connect(btnStableCancel, &QPushButton::clicked, this, &TfrmWebHorse::btnStableCancelClick);
    connect(btnQuickFeedListsInfo, &QPushButton::clicked, this, &TfrmWebHorse::btnQuickFeedListsInfoClick);
    connect(btnCancelQuickFeedListChoice, &QPushButton::clicked, this,
            &TfrmWebHorse::btnCancelQuickFeedListChoiceClick);
    connect(btnTransferTotvAll, &QPushButton::clicked, this, &TfrmWebHorse::btnTransferTotvAllClick);
    connect(btnCancelTransfer, &QPushButton::clicked, this, &TfrmWebHorse::btnCancelTransferClick);
    // A right click on a row is routed through the signal to GiveBackHorse, with the row's key.
    connect(this, &TfrmWebHorse::RowRightClicked, this, &TfrmWebHorse::GiveBackHorse);
}

// Fills the transport texts from the translation keys. The OK button capitalises only the first
// letter of the translated stable word: "stable" becomes "Stable OK".
void TfrmWebHorse::OversettTransport()
{
    lblStableForTransferToLynvale->setText(T("StableForTransferToLynvaleTxt"));
    btnMakeTransportStable->setText(T("PrepareTransportStableTxt"));
    lblStableName->setText(T("StableNameTxt") + QStringLiteral(" (") + TLower("ChangeTxt") + u' '
                           + TLower("OptionalTxt") + u')');
    const QString stable = T("StableTxt");
    btnStableOK->setText(stable.left(1).toUpper() + stable.mid(1) + QStringLiteral(" OK"));
    btnStableCancel->setText(T("CancelTxt"));
    btnCancelTransfer->setText(T("CancelTxt"));
    lblTransferStablesReady->setText(T("StablesReadyForTransferTxt"));
    btnTransferTotvAll->setText(T("TransferTxt") + u' ' + TLower("StablesTxt"));
    lblQuickFeedlistsAvailable->setText(T("QuickFeedListAvailableTxt"));
    btnQuickFeedListsInfo->setToolTip(T("ShowQuickFeedListsAndFeedsTxt"));
    btnCancelQuickFeedListChoice->setToolTip(T("CancelSelectionTxt"));
}

// A stable under preparation keeps the active panel open even with no rows selected. The make
// button is disabled while preparing, so a second stable cannot be started. The transfer panel
// appears only when stables are ready and none is being prepared.
void TfrmWebHorse::UpdateTransportVisibility()
{
    const bool preparing = Transport.IsPreparing();
    // The selection model may be absent, so hasSelection is only asked after a null check.
    const bool selected = lvWebHorses->selectionModel() && lvWebHorses->selectionModel()->hasSelection();
    paActiveStable->setVisible(selected || preparing);
    paQuickFeedList->setVisible(preparing && cbQuickFeedList->count() > 0);
    for (QWidget* w : std::initializer_list<QWidget*>{lblStableName, edStableName, btnStableOK, btnStableCancel})
        w->setVisible(preparing);
    btnMakeTransportStable->setEnabled(!preparing);
    paTransfer->setVisible(!TransportStables().empty() && !preparing);
}

// With two finished stables and none in preparation, this gives a header line ending in " (2)". It
// is followed by lines such as "1  Name - Horses: 3", numbered from 1.
QStringList TfrmWebHorse::TransportStatusLines() const
{
    QStringList lines;
    if (Transport.IsPreparing())
        lines << Transport.ActiveStable->Name() + QStringLiteral(": ") + T("ChangeNameAndSelectQuickFeedListTxt");
    const auto& stables = TransportStables();
    if (!stables.empty()) {
        lines << T("StablesReadyForTransferTxt") + QStringLiteral(" (") + QString::number(stables.size()) + u')';
        for (std::size_t i = 0; i < stables.size(); ++i)
            lines << QString::number(i + 1) + QStringLiteral("  ") + stables[i]->Name() + QStringLiteral(" - ")
                         + T("HorsesTxt") + QStringLiteral(": ") + QString::number(stables[i]->ActiveHorseCount());
    }
    return lines;
}

// Row numbers are sorted so the keys come top to bottom, whatever order the user selected in. Each
// key is read from the UserRole data of the row's ID cell.
QList<int> TfrmWebHorse::SelectedRowKeys() const
{
    QList<int> rows;
    for (const QModelIndex& index : lvWebHorses->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QList<int> keys;
    for (int row : rows)
        keys << lvWebHorses->item(row, colID)->data(Qt::UserRole).toInt();
    return keys;
}

// Only the count of selected rows is passed on. On success the proposed name is shown and any old
// quick-list choice is cleared. Status texts are refreshed whether or not a stable was made.
void TfrmWebHorse::btnMakeTransportStableClick()
{
    const int selected = int(lvWebHorses->selectionModel()->selectedRows().size());
    if (Transport.MakeTransportStable(selected)) {
        edStableName->setText(Transport.ActiveStable->Name());
        cbQuickFeedList->setCurrentIndex(-1);
    }
    UpdateStatusTexts();
}

// Does nothing unless a stable is being prepared. Without a loaded collection the preparation is
// cancelled instead.
void TfrmWebHorse::btnStableOKClick()
{
    if (!Transport.IsPreparing())
        return;
    if (!WebHorseInfoCollection) {
        btnStableCancelClick();
        return;
    }
    // The roughage switch and the quick-list name are stored on Transport before the confirm call,
    // so the confirm can use them. An unchosen list gives an empty name.
    Transport.AddTemplateRoughageFeed = cbAddRoughage->isChecked();
    Transport.QuickFeedListName = cbQuickFeedList->currentIndex() >= 0 ? cbQuickFeedList->currentText() : QString();
    // Row numbers are gathered before any row is removed, because removals shift the rows below.
    QList<int> rows;
    for (const QModelIndex& index : lvWebHorses->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    const QList<int> keys = SelectedRowKeys();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    edStableName->setText(Transport.ConfirmTransportStable(edStableName->text(), *WebHorseInfoCollection, keys));
    QApplication::restoreOverrideCursor();
    // Rows are removed from the bottom up. For rows 2 and 5, row 5 goes first. Removing 2 first
    // would move the old row 5 to 4 and delete the wrong horse.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        lvWebHorses->removeRow(*it);
    AfterStableButton();
}

void TfrmWebHorse::btnStableCancelClick()
{
    Transport.CancelTransportStable();
    AfterStableButton();
}

// The shared end of OK and cancel: it re-enables the make button, drops the selection, resets the
// quick-list choice, empties the name field and refreshes the status texts.
void TfrmWebHorse::AfterStableButton()
{
    btnMakeTransportStable->setEnabled(true);
    lvWebHorses->clearSelection();
    btnCancelQuickFeedListChoiceClick();
    edStableName->clear();
    UpdateStatusTexts();
}

void TfrmWebHorse::btnQuickFeedListsInfoClick()
{
    // With no list chosen, an empty name is passed to the info text.
    const QString chosen = cbQuickFeedList->currentIndex() >= 0 ? cbQuickFeedList->currentText() : QString();
    UserNotifier().ShowMessage(QuickFeedListsInfoText(chosen));
}

void TfrmWebHorse::btnCancelQuickFeedListChoiceClick() { cbQuickFeedList->setCurrentIndex(-1); }

// The wait cursor covers only the transfer. Texts and counts are refreshed after it.
void TfrmWebHorse::btnTransferTotvAllClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TransferTransportStables();
    QApplication::restoreOverrideCursor();
    UpdateStatusTexts();
    RefreshCounts();
}

// Cancelling drops the finished stables, then the status texts and counts are refreshed to match.
void TfrmWebHorse::btnCancelTransferClick()
{
    CancelTransportStables();
    UpdateStatusTexts();
    RefreshCounts();
}

void TfrmWebHorse::GiveBackHorse(int Key)
{
    // A missing collection or an unknown key ends the give-back silently.
    TWebHorseInfo* record = WebHorseInfoCollection ? WebHorseInfoCollection->GetWebHorseInfo(Key) : nullptr;
    // Only a horse with a consultant set (one already taken over) can be given back.
    if (!record || record->Consultant.isEmpty())
        return;
    // After a successful give-back the list is filtered anew with no source box, so it shows the
    // changed horse.
    if (GiveBackWebHorse(*record, cbAddRoughage->isChecked()))
        FilterList(nullptr);
}
