#include "pers_child.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/ProgramState.h"

#include "output/contacts/AdrObj.h"
#include "output/horsemail/uHorsemailService.h"
#include "output/mail/EMailUI.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/ui/frmInfo_Child.h"
#include "output/ui/contacts/uContactCombo.h"
#include "output/mail/uDesktopServices.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {


QPointer<TfrmPerson>& WindowSlot()
{
    static QPointer<TfrmPerson> window;
    static const bool resetRegistered = RegisterProgramStateReset([] { ResetContactsWindow(); });
    (void)resetRegistered;
    return window;
}

TContact* RowContact(const QListWidgetItem* item)
{
    return item ? reinterpret_cast<TContact*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

QString LowerFirst(const QString& S)
{
    if (S.isEmpty() || S[0] < u'A' || S[0] > u'Z')
        return S;
    return QChar(S[0].unicode() + 32) + S.mid(1);
}

} // namespace

TfrmPerson::TfrmPerson(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPerson"));
    setWindowIcon(dmImageLists().Image20(69));
    lblContactsheader = new QLabel(this);
    QFont headerFont = lblContactsheader->font();
    headerFont.setBold(true);
    lblContactsheader->setFont(headerFont);
    cbPersonOwner = new TContactComboBox(this);
    lbNameList = new QListWidget(this);
    lbNameList->setMinimumWidth(220);
    lbNameList->installEventFilter(this);
    lblContacts = new QLabel(this);

    auto* left = new QVBoxLayout;
    left->addWidget(lblContactsheader);
    left->addWidget(cbPersonOwner);
    left->addWidget(lbNameList, 1);
    left->addWidget(lblContacts);

    // The group box carries the contact caption; the header line names the selected one.
    lblContactHeader = new QLabel(this);
    lblContactHeader->hide();
    lblSelectedContact = new QLabel(this);
    lblSelectedContact->setFont(headerFont);
    paContact = new QWidget(this);
    grbContactInfo = new QGroupBox(paContact);
    auto* form = new QFormLayout(grbContactInfo);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (QLineEdit** edit : {&edName, &edStreet, &edPost, &edCountry, &edMobile, &edEmail, &edWebURL}) {
        *edit = new QLineEdit(grbContactInfo);
        (*edit)->setMinimumWidth(260);
        (*edit)->installEventFilter(this);
        connect(*edit, &QLineEdit::textEdited, this, &TfrmPerson::EditChanged);
        auto* label = new QLabel(grbContactInfo);
        label->setBuddy(*edit);
        FEditLabels << label;
        form->addRow(label, *edit);
    }
    btnSaveContact = new QPushButton(paContact);
    btnCancelContact = new QPushButton(paContact);
    btnEmail = new QPushButton(paContact);
    btnShowURL = new QPushButton(paContact);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addWidget(btnSaveContact);
    panelButtons->addWidget(btnCancelContact);
    panelButtons->addStretch(1);
    panelButtons->addWidget(btnEmail);
    panelButtons->addWidget(btnShowURL);
    auto* panel = new QVBoxLayout(paContact);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(grbContactInfo);
    panel->addLayout(panelButtons);
    panel->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(lblSelectedContact);
    right->addWidget(paContact, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);

    btnNewContact = new QPushButton(this);
    btnDeleteContact = new QPushButton(this);
    btnReset = new QPushButton(this);
    btnReset->setText(QStringLiteral("\u21BA"));
    btnReset->setFixedWidth(btnReset->sizeHint().height() + 8);
    btnCorvelHelp = new QPushButton(this);
    btnOK = new QPushButton(this);
    for (QPushButton* button : {btnNewContact, btnDeleteContact, btnReset, btnSaveContact, btnCancelContact,
                                btnEmail, btnShowURL, btnOK, btnCorvelHelp})
        button->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnNewContact);
    bottom->addWidget(btnDeleteContact);
    bottom->addWidget(btnReset);
    bottom->addStretch(1);
    bottom->addWidget(btnCorvelHelp);
    bottom->addWidget(btnOK);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns, 1);
    outer->addLayout(bottom);

    connect(btnNewContact, &QPushButton::clicked, this, &TfrmPerson::btnNewContactClick);
    connect(btnSaveContact, &QPushButton::clicked, this, &TfrmPerson::btnSaveContactClick);
    connect(btnCancelContact, &QPushButton::clicked, this, &TfrmPerson::btnCancelContactClick);
    connect(btnDeleteContact, &QPushButton::clicked, this, &TfrmPerson::btnDeleteContactClick);
    connect(btnReset, &QPushButton::clicked, this, &TfrmPerson::btnResetClick);
    connect(btnEmail, &QPushButton::clicked, this, &TfrmPerson::btnEmailClick);
    connect(btnShowURL, &QPushButton::clicked, this, &TfrmPerson::btnShowURLClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCorvelHelp, &QPushButton::clicked, this, [] {
        ShowHelpScreen(T("HelpOnEmailTxt"), TPreferences::CorvelContactsHelp());
    });
    connect(lbNameList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowContact(RowContact(item)); });
    connect(lbNameList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ShowContact(RowContact(item)); });
    connect(cbPersonOwner, &TContactComboBox::CloseUp, this, &TfrmPerson::SearchCloseUp);

    Oversett();
    paContact->hide();
    UpdateButtons();
    resize(720, 420);
}

QList<QLineEdit*> TfrmPerson::Edits() const
{
    return {edName, edStreet, edPost, edCountry, edMobile, edEmail, edWebURL};
}

void TfrmPerson::Oversett()
{
    FContactsMissingText = T("ContactsTxt") + u' ' + TLower("MissingTxt");
    setWindowTitle(T("ContactsTxt"));
    lblContactsheader->setText(T("ContactsTxt"));
    lblContactHeader->setText(T("ContactTxt"));
    grbContactInfo->setTitle(T("ContactTxt"));
    edEmail->setToolTip(T("DblClickEmailTxt"));
    edWebURL->setToolTip(T("DblClickWebTxt"));
    const char* labels[] = {"NameTxt", "Adresse1Txt", "Adresse2Txt", "Adresse3Txt",
                            "MobileTxt", "EmailTxt", "WebAdressTxt"};
    for (int i = 0; i < FEditLabels.size(); ++i)
        FEditLabels[i]->setText(T(labels[i]));
    btnNewContact->setText(T("NewTxt"));
    btnSaveContact->setText(T("SaveTxt"));
    btnDeleteContact->setText(T("DeleteTxt"));
    btnOK->setText(T("CloseTxt"));
    btnCorvelHelp->setText(T("HelpTxt"));
    btnEmail->setText(T("EmailTxt"));
    btnShowURL->setText(T("WebAdressTxt"));
    btnCancelContact->setText(T("CancelTxt"));
    btnReset->setToolTip(T("ResetTxt"));
    lbNameList->setToolTip(T("ClickToSelectTxt"));
    cbPersonOwner->lineEdit()->setPlaceholderText(T("SearchTxt"));
}

void TfrmPerson::SetProgramFunctions()
{
    btnNewContact->setEnabled(true);
    btnSaveContact->setEnabled(true);
    btnDeleteContact->setEnabled(true);
}

void TfrmPerson::ClearAllFields()
{
    for (QLineEdit* edit : Edits())
        edit->clear();
}

void TfrmPerson::UpdateSelectedLabel()
{
    if (FSelectedContact)
        lblSelectedContact->setText(T("SelectedContactTxt") + QStringLiteral(": ") + FSelectedContact->Name);
    else
        lblSelectedContact->setText(TranslateText(T("ContactTxt") + u' ' + TLower("NotSelectedTxt")));
}

void TfrmPerson::SetState(TPersonState State)
{
    FState = State;
    UpdateButtons();
}

void TfrmPerson::UpdateButtons()
{
    const bool selected = FSelectedContact != nullptr;
    const bool emailOn = selected && !edEmail->text().trimmed().isEmpty();
    const bool webOn = !edWebURL->text().trimmed().isEmpty();
    for (QLineEdit* edit : Edits())
        edit->setReadOnly(FState == TPersonState::psView);
    switch (FState) {
    case TPersonState::psView:
        btnSaveContact->setEnabled(false);
        btnDeleteContact->setEnabled(selected);
        btnCancelContact->setEnabled(selected);
        btnEmail->setEnabled(emailOn);
        btnShowURL->setEnabled(webOn);
        break;
    case TPersonState::psEditExisting:
        btnSaveContact->setEnabled(true);
        btnDeleteContact->setEnabled(true);
        btnCancelContact->setEnabled(true);
        btnEmail->setEnabled(emailOn);
        btnShowURL->setEnabled(webOn);
        break;
    case TPersonState::psCreateNew:
        btnSaveContact->setEnabled(true);
        btnDeleteContact->setEnabled(false);
        btnCancelContact->setEnabled(true);
        btnEmail->setEnabled(false);
        btnShowURL->setEnabled(false);
        break;
    }
}

void TfrmPerson::ShowContact(TContact* Contact)
{
    if (!Contact) {
        ClearPanel();
        return;
    }
    FSelectedContact = Contact;
    edName->setText(Contact->Name);
    edStreet->setText(Contact->StreetAddress);
    edPost->setText(Contact->PostalAddress);
    edCountry->setText(Contact->Country);
    edMobile->setText(Contact->Phone);
    edEmail->setText(Contact->Email);
    edWebURL->setText(Contact->URL);
    paContact->show();
    cbPersonOwner->setEditText(Contact->Name);
    SetState(TPersonState::psView);
    UpdateSelectedLabel();
}

void TfrmPerson::ClearPanel()
{
    FSelectedContact = nullptr;
    paContact->hide();
    ClearAllFields();
    cbPersonOwner->setEditText(QString());
    SetState(TPersonState::psView);
    UpdateSelectedLabel();
}

void TfrmPerson::RefillNameList(const QString& Filter)
{
    QString filter = Filter.trimmed();
    if (FSelectedContact && !filter.isEmpty()
        && filter.compare(FSelectedContact->Name, Qt::CaseInsensitive) == 0)
        filter.clear();
    lbNameList->clear();
    TContacts& contacts = Contacts();
    for (int i = 0; i < contacts.Count(); ++i) {
        TContact* contact = contacts.GetContact(i);
        if (!filter.isEmpty() && !contact->Name.contains(filter, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(contact->Name, lbNameList);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(contact)));
    }
    lblContacts->setText(lbNameList->count() == 0
                             ? FContactsMissingText
                             : T("ContactsTxt") + QStringLiteral(" (") + QString::number(lbNameList->count())
                                   + u')');
    lbNameList->setCurrentRow(-1);
    if (!filter.isEmpty() || !FSelectedContact)
        return;
    for (int row = 0; row < lbNameList->count(); ++row)
        if (lbNameList->item(row)->text() == FSelectedContact->Name) {
            lbNameList->setCurrentRow(row);
            return;
        }
}

void TfrmPerson::SelectAndLoad(TContact* Contact)
{
    if (!Contact) {
        ClearPanel();
        return;
    }
    FSelectedContact = Contact;
    RefillNameList(QString());
    ShowContact(Contact);
}

void TfrmPerson::StartNewContact(const QString& SuggestedName)
{
    FSelectedContact = nullptr;
    ClearAllFields();
    paContact->show();
    edName->setText(SuggestedName);
    SetState(TPersonState::psCreateNew);
    UpdateSelectedLabel();
}

void TfrmPerson::RegisterName(const QString& NewName)
{
    TContacts& contacts = Contacts();
    for (int i = 0; i < contacts.Count(); ++i)
        if (contacts.GetContact(i)->Name.compare(NewName, Qt::CaseInsensitive) == 0) {
            ShowContact(contacts.GetContact(i));
            return;
        }
    ClearAllFields();
    edName->setText(NewName);
    paContact->show();
    UpdateButtons();
}

void TfrmPerson::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The register may have changed while the window was closed.
    if (FSelectedContact && !Contacts().HasContact(static_cast<const TContact*>(FSelectedContact)))
        FSelectedContact = nullptr;
    SetProgramFunctions();
    Oversett();
    lblContacts->clear();
    lblSelectedContact->clear();
    QStringList names;
    for (int i = 0; i < Contacts().Count(); ++i)
        names << Contacts().GetContact(i)->Name;
    ContactNameList() = names;
    if (FSelectedContact) {
        RefillNameList(QString());
        ShowContact(FSelectedContact);
        return;
    }
    if (FState != TPersonState::psCreateNew) {
        SetState(TPersonState::psView);
        paContact->hide();
        RefillNameList(QString());
        cbPersonOwner->setEditText(QString());
        UpdateSelectedLabel();
        return;
    }
    RefillNameList(QString());
    UpdateSelectedLabel();
    UpdateButtons();
    edName->setFocus();
}

bool TfrmPerson::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbNameList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = lbNameList->currentRow();
        switch (key) {
        case Qt::Key_Down:
            if (row + 1 < lbNameList->count())
                ShowRow(row + 1);
            return true;
        case Qt::Key_Up:
            if (row > 0)
                ShowRow(row - 1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (row >= 0)
                ShowRow(row);
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            break;
        }
    }
    if (event->type() == QEvent::FocusIn && FState == TPersonState::psView && FSelectedContact
        && Edits().contains(qobject_cast<QLineEdit*>(watched)))
        SetState(TPersonState::psEditExisting);
    return QDialog::eventFilter(watched, event);
}

void TfrmPerson::ShowRow(int Row)
{
    lbNameList->setCurrentRow(Row);
    ShowContact(RowContact(lbNameList->item(Row)));
}

void TfrmPerson::EditChanged()
{
    if (FState == TPersonState::psView && FSelectedContact)
        FState = TPersonState::psEditExisting;
    UpdateButtons();
}

void TfrmPerson::SearchCloseUp()
{
    const QString text = cbPersonOwner->currentText().trimmed();
    TContacts& contacts = Contacts();
    for (int i = 0; i < contacts.Count(); ++i) {
        TContact* contact = contacts.GetContact(i);
        if (contact->Name.compare(text, Qt::CaseInsensitive) != 0)
            continue;
        FSelectedContact = contact;
        UpdateSelectedLabel();
        cbPersonOwner->setEditText(contact->Name);
        RefillNameList(QString());
        if (QListWidgetItem* item = lbNameList->currentItem())
            lbNameList->scrollToItem(item, QAbstractItemView::PositionAtTop);
        return;
    }
}

bool TfrmPerson::EditsDifferFromSelected() const
{
    if (!FSelectedContact)
        return false;
    const TContact& c = *FSelectedContact;
    const QStringList fields = {c.Name, c.StreetAddress, c.PostalAddress, c.Country, c.Phone, c.Email, c.URL};
    const QList<QLineEdit*> edits = Edits();
    for (int i = 0; i < edits.size(); ++i)
        if (edits[i]->text().trimmed() != fields[i].trimmed())
            return true;
    return false;
}

void TfrmPerson::SaveEdits()
{
    TContact* target = nullptr;
    if (FState == TPersonState::psEditExisting && FSelectedContact) {
        target = FSelectedContact;
    } else if (FState == TPersonState::psCreateNew) {
        target = new TContact;
    } else {
        return;
    }
    target->Name = edName->text().trimmed();
    target->StreetAddress = edStreet->text().trimmed();
    target->PostalAddress = edPost->text().trimmed();
    target->Country = edCountry->text().trimmed();
    target->Phone = edMobile->text().trimmed();
    target->Email = edEmail->text().trimmed();
    target->URL = edWebURL->text().trimmed();
    if (FState == TPersonState::psCreateNew) {
        FSelectedContact = target;
        Contacts().Add(target);
    }
    RefillNameList(cbPersonOwner->currentText());
    ShowContact(FSelectedContact);
    paContact->hide();
    SetState(TPersonState::psView);
    cbPersonOwner->setFocus();
}

void TfrmPerson::btnSaveContactClick() { SaveEdits(); }

void TfrmPerson::btnCancelContactClick()
{
    const QString title = T("ContactTxt") + u' ' + TLower("ChangedTxt");
    switch (FState) {
    case TPersonState::psView:
        paContact->hide();
        cbPersonOwner->setFocus();
        return;
    case TPersonState::psEditExisting: {
        if (!EditsDifferFromSelected()) {
            paContact->hide();
            SetState(TPersonState::psView);
            return;
        }
        switch (UserNotifier().Ask(TDialogKind::YesNoCancel, title, T("SaveChangesTxt") + u' ' + TLower("NowTxt"))) {
        case TDialogAnswer::Yes:
            SaveEdits();
            break;
        case TDialogAnswer::No:
            ShowContact(FSelectedContact);
            paContact->hide();
            break;
        default:
            break;
        }
        return;
    }
    case TPersonState::psCreateNew: {
        bool blank = true;
        for (QLineEdit* edit : {edName, edEmail, edMobile, edStreet, edPost, edCountry})
            blank = blank && edit->text().trimmed().isEmpty();
        TDialogAnswer answer = TDialogAnswer::No;
        if (!blank)
            answer = UserNotifier().Ask(TDialogKind::YesNoCancel, title,
                                        T("SaveChangesTxt") + u' ' + TLower("NowTxt") + u'?');
        if (answer == TDialogAnswer::Yes) {
            SaveEdits();
        } else if (answer == TDialogAnswer::No) {
            ClearAllFields();
            FSelectedContact = nullptr;
            paContact->hide();
            SetState(TPersonState::psView);
            UpdateSelectedLabel();
        }
        return;
    }
    }
}

void TfrmPerson::btnDeleteContactClick()
{
    if (!FSelectedContact)
        return;
    if (UserNotifier().Ask(TDialogKind::YesNo, T("ContactTxt"),
                           T("DeleteContactTxt") + u' ' + FSelectedContact->Name + u'?')
        != TDialogAnswer::Yes)
        return;
    const int index = Contacts().IndexOf(FSelectedContact);
    if (index < 0)
        return;
    int row = lbNameList->currentRow();
    if (row < 0) {
        for (int r = 0; r < lbNameList->count(); ++r)
            if (RowContact(lbNameList->item(r)) == FSelectedContact)
                row = r;
    }
    if (row >= 0 && row == lbNameList->count() - 1)
        --row;
    Contacts().Delete(index);
    FSelectedContact = nullptr;
    RefillNameList(QString());
    paContact->hide();
    if (row >= 0 && row < lbNameList->count()) {
        ShowRow(row);
    } else {
        lbNameList->setCurrentRow(-1);
        ClearPanel();
    }
}

void TfrmPerson::btnResetClick()
{
    ClearPanel();
    paContact->hide();
    cbPersonOwner->setEditText(QString());
    RefillNameList(QString());
    lbNameList->setCurrentRow(-1);
    cbPersonOwner->setFocus();
}

void TfrmPerson::btnNewContactClick()
{
    StartNewContact(QString());
    edName->setFocus();
}

void TfrmPerson::btnEmailClick()
{
    const QString address = edEmail->text().trimmed();
    if (address.isEmpty())
        return;
    const QString prefix = T("InvalidTxt") + u' ' + LowerFirst(address) + u':' + KCRLF + T("AddressTxt") + u' ';
    const qsizetype at = address.indexOf(u'@');
    const qsizetype lastDot = address.lastIndexOf(u'.');
    if (address.contains(u' '))
        UserNotifier().ShowMessage(prefix + TLower("ContainsSpacesTxt"));
    else if (at < 0)
        UserNotifier().ShowMessage(prefix + QStringLiteral("@ ") + T("MissingTxt"));
    else if (lastDot < at || lastDot == address.size() - 1)
        UserNotifier().ShowMessage(prefix + T("DomainTxt") + QStringLiteral(" (.com, .dk, .no ...) ")
                                   + T("MissingTxt"));
    else
        THorseEmailer::SendBlankEmail(address);
}

void TfrmPerson::btnShowURLClick()
{
    QString address = edWebURL->text().trimmed();
    if (address.isEmpty())
        return;
    const QString prefix = T("InvalidTxt") + u' ' + T("WebAddressTxt") + u':' + KCRLF + T("AddressTxt") + u' ';
    if (address.contains(u' ')) {
        UserNotifier().ShowMessage(prefix + TLower("ContainsSpacesTxt"));
        return;
    }
    if (!address.contains(u'.')) {
        UserNotifier().ShowMessage(prefix + T("DomainTxt") + QStringLiteral(" (.com, .dk, .no ...) ")
                                   + T("MissingTxt"));
        return;
    }
    if (!address.startsWith(QLatin1String("http://")) && !address.startsWith(QLatin1String("https://")))
        address.prepend(QStringLiteral("https://"));
    DesktopServices().OpenUrl(QUrl(address));
}

// ---- the one window --------------------------------------------------------------------

TfrmPerson* frmPerson()
{
    QPointer<TfrmPerson>& window = WindowSlot();
    if (!window)
        window = new TfrmPerson;
    return window;
}

TContact* EditContactByName(const QString& PersonName)
{
    TfrmPerson* window = frmPerson();
    // The window open without a question is shown again as the question's window.
    if (window->isVisible() && !window->isModal())
        window->hide();
    if (Contacts().HasContact(PersonName))
        window->SelectAndLoad(Contacts().FindContactByNamePublic(PersonName));
    else
        window->StartNewContact(PersonName);
    window->exec();
    TContact* result = window->ResultContact();
    return Contacts().HasContact(static_cast<const TContact*>(result)) ? result : nullptr;
}

void InstallContactEditor() { SetContactEditor(&EditContactByName); }

void ResetContactsWindow()
{
    delete WindowSlot().data();
    WindowSlot() = nullptr;
}
