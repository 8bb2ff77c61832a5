// The contacts window: opening on a name, the three states and their buttons, saving,
// cancelling, deleting, and the e-mail and web-address commands.
#include "output/contacts/AdrObj.h"
#include "output/mail/EMailUI.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingNotifier.h"
#include "output/ui/contacts/pers_child.h"
#include "output/ui/contacts/uContactCombo.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ContactsWindowTest : public ::testing::Test {
protected:
    // The window goes before the fakes it may use.
    void TearDown() override { ResetContactsWindow(); }

    // Adds a contact to the shared register; an empty address leaves Email empty.
    TContact* Add(const QString& name, const QString& email = QString())
    {
        TContact* c = Contacts().Add(name);
        c->Email = email;
        return c;
    }

    // frmPerson() hands out the shared window; it must be active for setFocus and key clicks to
    // take effect.
    TfrmPerson* ShownWindow()
    {
        TfrmPerson* w = frmPerson();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    TRecordingDesktop FDesktop;
    TRecordingNotifier FNotifier;
};

// Which of save, delete, cancel, e-mail and web address are on, and whether the edits
// are read-only.
QString Buttons(const TfrmPerson& w)
{
    // One digit per button in the order save, delete, cancel, e-mail, web address, then " ro" or "
    // rw" after edName; for example "01110 ro" means delete, cancel and e-mail are on and the name
    // is read-only.
    QString s;
    for (const QPushButton* b : {w.btnSaveContact, w.btnDeleteContact, w.btnCancelContact, w.btnEmail, w.btnShowURL})
        s += b->isEnabled() ? u'1' : u'0';
    return s + (w.edName->isReadOnly() ? QStringLiteral(" ro") : QStringLiteral(" rw"));
}

TEST_F(ContactsWindowTest, UnknownNameOpensANewContactAndClosingReturnsNothing)
{
    Add(QStringLiteral("Kari"));
    TPersonState seenState = TPersonState::psView;
    QString seenName;
    // Queued before the call, so it runs while EditContactByName has the window open, records what
    // it shows, then closes it.
    QTimer::singleShot(0, [&] {
        TfrmPerson* w = frmPerson();
        seenState = w->State();
        seenName = w->edName->text();
        w->btnOK->click();
    });
    // Closing with OK without saving returns no contact and adds nothing, so the register still
    // holds only Kari.
    EXPECT_EQ(EditContactByName(QStringLiteral("Ola Nordmann")), nullptr);
    EXPECT_EQ(seenState, TPersonState::psCreateNew);
    EXPECT_EQ(seenName, QStringLiteral("Ola Nordmann"));
    EXPECT_EQ(Contacts().Count(), 1);

    // A known name opens on that contact, which is returned.
    TContact* kari = Contacts().GetContact(0);
    QTimer::singleShot(0, [&] { frmPerson()->btnOK->click(); });
    // " kari" still finds "Kari": the name is matched without the leading space and without case.
    EXPECT_EQ(EditContactByName(QStringLiteral(" kari")), kari);
}

TEST_F(ContactsWindowTest, InstalledEditorServesTheMailLookUp)
{
    // With the editor installed, GetContactForMail opens the window; the queued Yes answers the
    // notifier's question before it opens.
    InstallContactEditor();
    FNotifier.Answers = {TDialogAnswer::Yes};
    QTimer::singleShot(0, [&] {
        TfrmPerson* w = frmPerson();
        w->edEmail->setText(QStringLiteral("ny@example.no"));
        w->btnSaveContact->click();
        w->btnOK->click();
    });
    // The callback saves the typed address and closes, so the new contact is the answer and the
    // only entry.
    TContact* contact = GetContactForMail(QStringLiteral("Ny Kunde"));
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->Name, QStringLiteral("Ny Kunde"));
    EXPECT_EQ(contact->Email, QStringLiteral("ny@example.no"));
    EXPECT_EQ(Contacts().Count(), 1);
}

TEST_F(ContactsWindowTest, ButtonsFollowTheState)
{
    TContact* kari = Add(QStringLiteral("Kari"), QStringLiteral("kari@example.no"));
    Add(QStringLiteral("Ola"));
    TfrmPerson* w = ShownWindow();
    EXPECT_EQ(Buttons(*w), QStringLiteral("00000 ro")); // nothing selected
    EXPECT_FALSE(w->paContact->isVisible());

    w->SelectAndLoad(kari);
    EXPECT_EQ(w->State(), TPersonState::psView);
    // Kari has an e-mail but no web address, so e-mail is on and web address is off.
    EXPECT_EQ(Buttons(*w), QStringLiteral("01110 ro"));
    EXPECT_EQ(w->lbNameList->currentRow(), 0);

    w->edWebURL->setFocus();
    QTest::keyClicks(w->edWebURL, QStringLiteral("example.no"));
    EXPECT_EQ(w->State(), TPersonState::psEditExisting);
    EXPECT_EQ(Buttons(*w), QStringLiteral("11111 rw"));

    w->btnNewContactClick();
    EXPECT_EQ(w->State(), TPersonState::psCreateNew);
    // A new contact offers only save and cancel, and the fields are cleared.
    EXPECT_EQ(Buttons(*w), QStringLiteral("10100 rw"));
    EXPECT_TRUE(w->edName->text().isEmpty());
}

TEST_F(ContactsWindowTest, SaveCreatesOrUpdatesAndCancelAsksOnlyWhenNeeded)
{
    TfrmPerson* w = ShownWindow();
    w->btnNewContactClick();
    w->edWebURL->setText(QStringLiteral("example.no"));
    w->btnCancelContactClick(); // only a web address: discarded without a question
    EXPECT_TRUE(FNotifier.Questions.isEmpty());
    EXPECT_EQ(w->State(), TPersonState::psView);
    EXPECT_EQ(Contacts().Count(), 0);

    w->btnNewContactClick();
    // Both fields carry surrounding spaces that saving strips.
    w->edName->setText(QStringLiteral("  Per  "));
    w->edEmail->setText(QStringLiteral(" per@example.no "));
    w->btnSaveContactClick();
    ASSERT_EQ(Contacts().Count(), 1);
    TContact* per = Contacts().GetContact(0);
    EXPECT_EQ(per->Name, QStringLiteral("Per"));
    EXPECT_EQ(per->Email, QStringLiteral("per@example.no"));
    EXPECT_EQ(w->ResultContact(), per);
    EXPECT_EQ(w->State(), TPersonState::psView);

    w->SelectAndLoad(per);
    w->edName->setFocus();
    QTest::keyClicks(w->edName, QStringLiteral("son"));
    // Answers are used in order: Cancel keeps the edits, then No discards them and reloads the
    // stored "Per".
    FNotifier.Answers = {TDialogAnswer::Cancel, TDialogAnswer::No};
    w->btnCancelContactClick();
    EXPECT_EQ(w->State(), TPersonState::psEditExisting); // Cancel does nothing
    w->btnCancelContactClick();
    EXPECT_EQ(per->Name, QStringLiteral("Per"));
    EXPECT_EQ(w->edName->text(), QStringLiteral("Per"));
    EXPECT_EQ(FNotifier.Questions.size(), 2);
    EXPECT_EQ(FNotifier.Questions[0].Kind, TDialogKind::YesNoCancel);
}

TEST_F(ContactsWindowTest, DeletingSelectsTheRowBeforeAndShowsMissingAtTheEnd)
{
    Add(QStringLiteral("A"));
    Add(QStringLiteral("B"));
    TContact* c = Add(QStringLiteral("C"));
    TfrmPerson* w = ShownWindow();
    w->SelectAndLoad(c);
    ASSERT_EQ(w->lbNameList->currentRow(), 2);
    // No to the delete question keeps all three contacts.
    FNotifier.Answers = {TDialogAnswer::No};
    w->btnDeleteContactClick();
    EXPECT_EQ(Contacts().Count(), 3);

    w->btnDeleteContactClick(); // the last row: the one before is selected
    ASSERT_EQ(Contacts().Count(), 2);
    EXPECT_EQ(w->lbNameList->currentRow(), 1);
    ASSERT_NE(w->ResultContact(), nullptr);
    EXPECT_EQ(w->ResultContact()->Name, QStringLiteral("B"));

    w->SelectAndLoad(Contacts().GetContact(0));
    w->btnDeleteContactClick(); // the first row: the next one moves up
    ASSERT_EQ(Contacts().Count(), 1);
    EXPECT_EQ(w->ResultContact()->Name, QStringLiteral("B"));

    // Deleting the only contact leaves no selection, hides the details panel and swaps the count
    // in the label for the missing text.
    w->btnDeleteContactClick();
    EXPECT_EQ(Contacts().Count(), 0);
    EXPECT_EQ(w->ResultContact(), nullptr);
    EXPECT_EQ(w->lbNameList->count(), 0);
    EXPECT_FALSE(w->paContact->isVisible());
    EXPECT_EQ(w->lblContacts->text(), TranslateText("ContactsTxt") + u' ' + TranslateTextLowerFirst("MissingTxt"));
}

TEST_F(ContactsWindowTest, EmailAddressIsCheckedBeforeItGoesToTheChannel)
{
    // Channel 1 sends by opening a "mailto:" address on the desktop, which the final check reads
    // from FDesktop.
    SetEmailChannel(1);
    TContact* kari = Add(QStringLiteral("Kari"));
    TfrmPerson* w = ShownWindow();
    w->SelectAndLoad(kari);
    // Addresses and expected message parts are paired by index, e.g. "kari.example.no" has no "@"
    // and gets the message holding "@ ", while "kari@example" has no dot after the "@" and gets
    // DomainTxt.
    const QStringList refused = {QStringLiteral("kari @example.no"), QStringLiteral("kari.example.no"),
                                 QStringLiteral("kari@example"), QStringLiteral("kari.n@example"),
                                 QStringLiteral("kari@example.")};
    const QStringList reasons = {TranslateTextLowerFirst("ContainsSpacesTxt"), QStringLiteral("@ "),
                                 TranslateText("DomainTxt"), TranslateText("DomainTxt"), TranslateText("DomainTxt")};
    for (int i = 0; i < refused.size(); ++i) {
        w->edEmail->setText(refused[i]);
        w->btnEmailClick();
        // Each refused address adds one message and opens nothing.
        ASSERT_EQ(FNotifier.Messages.size(), i + 1) << refused[i].toStdString();
        EXPECT_TRUE(FNotifier.Messages.last().contains(reasons[i])) << FNotifier.Messages.last().toStdString();
    }
    EXPECT_TRUE(FDesktop.Opened.isEmpty());
    // Surrounding spaces are stripped before the checks, so this address passes and is sent.
    w->edEmail->setText(QStringLiteral(" kari@example.no "));
    w->btnEmailClick();
    ASSERT_EQ(FDesktop.Opened.size(), 1);
    EXPECT_TRUE(FDesktop.Opened[0].toString().startsWith(QStringLiteral("mailto:kari@example.no?")));
}

TEST_F(ContactsWindowTest, WebAddressGetsASchemeAfterTheChecks)
{
    TfrmPerson* w = ShownWindow();
    const QStringList texts = {QStringLiteral("example no"), QStringLiteral("example"), QStringLiteral("  "),
                               QStringLiteral("example.no"), QStringLiteral("http://example.no/a?b=1&c=2")};
    for (const QString& text : texts) {
        w->edWebURL->setText(text);
        w->btnShowURLClick();
    }
    EXPECT_EQ(FNotifier.Messages.size(), 2);
    ASSERT_EQ(FDesktop.Opened.size(), 2);
    EXPECT_EQ(FDesktop.Opened[0].toString(), QStringLiteral("https://example.no"));
    EXPECT_EQ(FDesktop.Opened[1].toString(), QStringLiteral("http://example.no/a?b=1&c=2"));
}

TEST_F(ContactsWindowTest, Picture)
{
    TContact* kari = Add(QStringLiteral("Kari Nordmann"), QStringLiteral("kari@example.no"));
    kari->StreetAddress = QStringLiteral("Storgata 1");
    kari->PostalAddress = QStringLiteral("0155 Oslo");
    kari->URL = QStringLiteral("example.no");
    Add(QStringLiteral("Ola Hansen"));
    Add(QStringLiteral("Åse Berg"));
    // Loads the translations and picks a country, so the label and button texts below are checked
    // against that country's texts.
    GLanguageOrganizer() = LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
    GLanguageOrganizer()->SetActiveCountry(44);
    TfrmPerson* w = ShownWindow();
    w->SelectAndLoad(kari);
    QTest::qWait(20);
    // When LYNVALE_GRAB_DIR is set, a picture of the window is saved there.
    const QString file = qEnvironmentVariable("LYNVALE_GRAB_DIR");
    if (!file.isEmpty())
        w->grab().save(file + QStringLiteral("/contacts-window.png"));
    EXPECT_TRUE(w->paContact->isVisible());
    EXPECT_EQ(w->lblContacts->text(), QStringLiteral("Contacts (3)"));
    EXPECT_EQ(w->btnShowURL->text(), QStringLiteral("Web address"));
    // The language organizer is global, so it is reset for the tests that follow.
    GLanguageOrganizer().reset();
}

} // namespace
