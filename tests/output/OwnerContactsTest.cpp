// The horse's owner contact over the contacts register: the contact for a mail comes
// from the register (asking the user when it lacks one), an owner's e-mail is stored on
// the contact and in the contacts file.
#include "output/contacts/AdrObj.h"
#include "output/mail/EMailUI.h"
#include "register/seams/IOwnerContacts.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "register/horse/uHorse.h"
#include "output/contacts/uOwnerContacts.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class OwnerContactsTest : public ::testing::Test {
protected:
    void SetUp() override { InstallOwnerContacts(); }

    // The register as the contacts file holds it.
    static QList<TContact> SavedContacts()
    {
        TContacts readBack;
        readBack.LoadfromXMLfile();
        QList<TContact> contacts;
        for (int i = 0; i < readBack.Count(); ++i)
            contacts << *readBack.GetContact(i);
        return contacts;
    }

    TTempDataRoot FRoot;
    TRecordingNotifier FNotifier{TDialogAnswer::Cancel};
};

TEST_F(OwnerContactsTest, HorseTakesTheRegisteredContactWithoutAsking)
{
    TContact* anna = Contacts().Add(QStringLiteral("Anna Berg"));
    anna->Email = QStringLiteral("anna@example.org");
    THorse horse;
    horse.HorseOwner = QStringLiteral("  anna   BERG ");
    EXPECT_EQ(horse.OwnerEmail(), QStringLiteral("anna@example.org"));
    EXPECT_EQ(horse.HorseOwner, QStringLiteral("Anna Berg")); // the register's spelling
    EXPECT_TRUE(FNotifier.Questions.isEmpty());
}

TEST_F(OwnerContactsTest, MissingContactOrAddressAsksTheUser)
{
    Contacts().Add(QStringLiteral("Per Dahl")); // no e-mail
    int editorCalls = 0;
    TContact* edited = nullptr;
    SetContactEditor([&](const QString& name) {
        ++editorCalls;
        edited = Contacts().FindContactByNamePublic(name);
        if (!edited)
            edited = Contacts().Add(name);
        edited->Email = QStringLiteral("per@example.org");
        return edited;
    });

    TOwnerContact contact{QStringLiteral("kept"), QStringLiteral("kept@example.org")};
    // Cancel: no contact, nothing opened, the caller's contact untouched.
    EXPECT_FALSE(OwnerContacts()->GetContactForMail(QStringLiteral("Per Dahl"), contact));
    EXPECT_EQ(editorCalls, 0);
    EXPECT_EQ(contact.Name, QStringLiteral("kept"));
    ASSERT_EQ(FNotifier.Questions.size(), 1);
    EXPECT_EQ(FNotifier.Questions[0].Kind, TDialogKind::YesCancel);

    // Yes: the contacts window opens on the name and its contact is the answer.
    FNotifier.Answers << TDialogAnswer::Yes;
    THorse horse;
    horse.HorseOwner = QStringLiteral("Per Dahl");
    EXPECT_EQ(horse.OwnerEmail(), QStringLiteral("per@example.org"));
    EXPECT_EQ(editorCalls, 1);
    EXPECT_EQ(FNotifier.Questions.size(), 2);

    // An unknown owner whose window is closed without a contact: empty.
    FNotifier.Answers << TDialogAnswer::Yes;
    SetContactEditor([](const QString&) { return nullptr; });
    THorse stranger;
    stranger.HorseOwner = QStringLiteral("Nobody");
    EXPECT_EQ(stranger.OwnerEmail(), QString());
    EXPECT_EQ(stranger.HorseOwner, QStringLiteral("Nobody"));
}

TEST_F(OwnerContactsTest, OwnerEmailIsStoredOnTheContactAndSaved)
{
    Contacts().Add(QStringLiteral("Anna Berg"))->Phone = QStringLiteral("123");
    THorse horse;
    horse.HorseOwner = QStringLiteral("anna berg");
    horse.SetOwnerEmail(QStringLiteral(" anna@example.org "));
    ASSERT_EQ(Contacts().Count(), 1);
    EXPECT_EQ(Contacts().GetContact(0)->Email, QStringLiteral("anna@example.org"));

    // An owner the register lacks becomes a new contact.
    THorse other;
    other.HorseOwner = QStringLiteral(" Per Dahl ");
    other.SetOwnerEmail(QStringLiteral("per@example.org"));
    ASSERT_EQ(Contacts().Count(), 2);

    const QList<TContact> saved = SavedContacts();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].Name, QStringLiteral("Anna Berg"));
    EXPECT_EQ(saved[0].Phone, QStringLiteral("123"));
    EXPECT_EQ(saved[0].Email, QStringLiteral("anna@example.org"));
    EXPECT_EQ(saved[1].Name, QStringLiteral("Per Dahl"));
    EXPECT_EQ(saved[1].Email, QStringLiteral("per@example.org"));

    // A blank owner name stores nothing.
    OwnerContacts()->StoreOwnerEmail(QStringLiteral("  "), QStringLiteral("x@example.org"));
    EXPECT_EQ(Contacts().Count(), 2);
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
}

} // namespace

namespace {

// A web horse's owner enters the register once: found by its normalised name afterwards,
// with phone and e-mail; a blank name adds nothing.
TEST_F(OwnerContactsTest, WebOwnerIsAddedOnceAndFoundByItsNormalisedName)
{
    ASSERT_NE(OwnerContacts(), nullptr);
    IOwnerContacts& owners = *OwnerContacts();
    EXPECT_FALSE(owners.HasContact(QStringLiteral("Kari Nordmann")));
    owners.AddContact(QStringLiteral(" Kari Nordmann "), QStringLiteral("+47 123"), QStringLiteral("kari@example.org"));
    owners.AddContact(QStringLiteral("   "), QString(), QString());
    EXPECT_TRUE(owners.HasContact(QStringLiteral("kari  NORDMANN")));
    ASSERT_EQ(Contacts().Count(), 1);
    EXPECT_EQ(Contacts().GetContact(0)->Phone, QStringLiteral("+47 123"));
    EXPECT_EQ(Contacts().GetContact(0)->Email, QStringLiteral("kari@example.org"));
}

} // namespace
