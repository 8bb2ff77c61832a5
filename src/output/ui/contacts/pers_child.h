#pragma once
// The contacts window: a searchable list of the register's names on the left, the
// selected contact's fields on the right, and commands to create, save, cancel and
// delete contacts, write an e-mail to the contact and open its web address.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TContact;
class TContactComboBox;

enum class TPersonState { psView, psEditExisting, psCreateNew };

class TfrmPerson : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPerson(QWidget* parent = nullptr);

    TContact* ResultContact() const { return FSelectedContact; }
    TPersonState State() const { return FState; }

    void SelectAndLoad(TContact* Contact);
    void StartNewContact(const QString& SuggestedName);
    void RegisterName(const QString& NewName);
    void ClearAllFields();
    void SetProgramFunctions();
    void Oversett();

    void btnNewContactClick();
    void btnSaveContactClick();
    void btnCancelContactClick();
    void btnDeleteContactClick();
    void btnResetClick();
    void btnEmailClick();
    void btnShowURLClick();

    QListWidget* lbNameList = nullptr;
    TContactComboBox* cbPersonOwner = nullptr;
    QLabel* lblContactsheader = nullptr;
    QLabel* lblContacts = nullptr;
    QLabel* lblContactHeader = nullptr;
    QLabel* lblSelectedContact = nullptr;
    QWidget* paContact = nullptr;
    QGroupBox* grbContactInfo = nullptr;
    QLineEdit* edName = nullptr;
    QLineEdit* edStreet = nullptr;
    QLineEdit* edPost = nullptr;
    QLineEdit* edCountry = nullptr;
    QLineEdit* edMobile = nullptr;
    QLineEdit* edEmail = nullptr;
    QLineEdit* edWebURL = nullptr;
    QPushButton* btnNewContact = nullptr;
    QPushButton* btnDeleteContact = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnSaveContact = nullptr;
    QPushButton* btnCancelContact = nullptr;
    QPushButton* btnEmail = nullptr;
    QPushButton* btnShowURL = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCorvelHelp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLineEdit*> Edits() const;
    void ShowContact(TContact* Contact);
    void ClearPanel();
    void UpdateSelectedLabel();
    void RefillNameList(const QString& Filter);
    void SetState(TPersonState State);
    void UpdateButtons();
    bool EditsDifferFromSelected() const;
    void SaveEdits();
    void ShowRow(int Row);
    void SearchCloseUp();
    void EditChanged();

    TPersonState FState = TPersonState::psView;
    TContact* FSelectedContact = nullptr;
    QString FContactsMissingText;
    QList<QLabel*> FEditLabels;
};

// The one contacts window (created on first use).
TfrmPerson* frmPerson();
// Opens the contacts window modally on PersonName (a new contact when the register has
// none of that name); the contact it ends on, or nullptr.
TContact* EditContactByName(const QString& PersonName);
// Makes EditContactByName the contact editor of the mail routines (start-up).
void InstallContactEditor();
// Closes and frees the window (tests).
void ResetContactsWindow();
