// The contacts register: Contacts.xml as written and read, the normalised name look-up
// and the sorted name list.
#include "output/contacts/AdrObj.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/xml/XMLRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Each test gets a temporary data root, so Contacts.xml is written and read there, plus a notifier
// whose messages the tests check.
class ContactsTest : public ::testing::Test {
protected:
    TTempDataRoot FRoot;
    TRecordingNotifier FNotifier;
};

// The contact is created with new and handed straight to TContacts::Add by the callers in this
// file.
TContact* MakeContact(const QString& name, const QString& street = QString(), const QString& post = QString(),
                      const QString& country = QString(), const QString& phone = QString(),
                      const QString& email = QString(), const QString& url = QString())
{
    auto* c = new TContact(name);
    c->StreetAddress = street;
    c->PostalAddress = post;
    c->Country = country;
    c->Phone = phone;
    c->Email = email;
    c->URL = url;
    return c;
}

// Three contacts go in. The first has every field, with non-ASCII letters and the characters <, "
// and & that must be escaped in XML. The second has no name, and the third has only a name. On
// save the nameless one is dropped, so the register is written with two contacts.
void FillGoldenRegister(TContacts& contacts)
{
    contacts.Add(MakeContact(QStringLiteral("Kari Nordmann"),
                             QStringLiteral("Bakkegårdsvegen 12, inngang fra gårdsplassen, 3. etasje H1"),
                             QStringLiteral("0155 Oslo"), QStringLiteral("Norway"),
                             QStringLiteral("+47 <12> \"34\""), QStringLiteral("kari@example.no"),
                             QStringLiteral("https://example.no/?a=1&b=2")));
    contacts.Add(MakeContact(QString(), QStringLiteral("nameless street")));
    contacts.Add(MakeContact(QStringLiteral("Åse Ås")));
}

// A failing ASSERT here returns only from this helper, not from the calling test. LoadFromXMLNode
// is given the root element.
void LoadFromText(TContacts& contacts, const QString& xml)
{
    QDomDocument document;
    QString error;
    ASSERT_TRUE(LoadXmlDocumentFromText(xml, document, &error)) << error.toStdString();
    contacts.LoadFromXMLNode(document.documentElement());
}

TEST_F(ContactsTest, WritesTheGoldenFileAndReadsItBack)
{
    TContacts& contacts = Contacts();
    FillGoldenRegister(contacts);
    ASSERT_EQ(contacts.Count(), 3);
    ASSERT_TRUE(contacts.SaveToXMLFile());
    const QString path = TPreferences::UserDataFolder() + QStringLiteral("Contacts.xml");
    // The saved bytes must equal the golden fixture byte for byte. Any change to attribute order,
    // escaping or encoding shows up here.
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(FixturePath(QStringLiteral("contacts/Contacts-golden.xml"))));

    TContacts readBack;
    readBack.LoadfromXMLfile();
    ASSERT_EQ(readBack.Count(), 2); // the contact without a name is not written
    // Comparing ReportValues checks every field of the first contact at once.
    EXPECT_EQ(readBack.GetContact(0)->ReportValues(), contacts.GetContact(0)->ReportValues());
    EXPECT_EQ(readBack.GetContact(1)->Name, QStringLiteral("Åse Ås"));
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
}

TEST_F(ContactsTest, ReadsEachAttributeByItsRule)
{
    TContacts contacts;
    // No Post: name and street only. "Ola Åsen" read as Base64 gives bytes that are not
    // UTF-8, so the raw text is kept; "S2FyaQ==" is "Kari".
    LoadFromText(contacts, QStringLiteral(
        "<Contacts>"
        "<Contact Name=\"S2FyaQ==\" Street=\"U3Q=\" Country=\"No\" />"
        "<Contact Name=\"Ola Åsen\" Street=\"\" Post=\"\" Country=\"Sweden\" Phone=\"1\" Email=\"o@x.se\" url=\"u\" />"
        "<Other Name=\"QQ==\" />"
        "</Contacts>"));
    // The <Other> element is read as well, so three contacts result.
    ASSERT_EQ(contacts.Count(), 3);
    const TContact* first = contacts.GetContact(0);
    EXPECT_EQ(first->Name, QStringLiteral("Kari"));
    EXPECT_EQ(first->StreetAddress, QStringLiteral("St"));
    EXPECT_TRUE(first->PostalAddress.isEmpty());
    EXPECT_TRUE(first->Country.isEmpty()); // reading stopped at the missing Post
    EXPECT_EQ(contacts.GetContact(1)->Name, QStringLiteral("Ola Åsen"));
    EXPECT_EQ(contacts.GetContact(1)->Email, QStringLiteral("o@x.se"));
    EXPECT_EQ(contacts.GetContact(2)->Name, QStringLiteral("A")); // every sibling element is a contact
}

TEST_F(ContactsTest, EmptyRootOrOtherRootLeavesTheRegister)
{
    TContacts& contacts = Contacts();
    contacts.Add(QStringLiteral("Kept"));
    // An empty Contacts root adds nothing and keeps "Kept" in the register.
    LoadFromText(contacts, QStringLiteral("<Contacts></Contacts>"));
    ASSERT_EQ(contacts.Count(), 1);

    // A file whose root is not Contacts is skipped: nothing is added and no message is given.
    WriteFileBytes(contacts.ContactsFilePath(), QByteArray("<Persons><Contact Name=\"QQ==\"/></Persons>"));
    contacts.LoadfromXMLfile();
    EXPECT_EQ(contacts.Count(), 1);
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
}

TEST_F(ContactsTest, DamagedFileIsRenamedAndReportedOnce)
{
    TContacts& contacts = Contacts();
    const QString path = contacts.ContactsFilePath();
    // Loading the damaged fixture adds no contact, gives one message and renames the file to its
    // path plus "_Error".
    WriteFileBytes(path, ReadFileBytes(FixturePath(QStringLiteral("contacts/Contacts-damaged.xml"))));
    contacts.LoadfromXMLfile();
    EXPECT_EQ(contacts.Count(), 0);
    EXPECT_EQ(FNotifier.Messages.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("_Error")));
    // The next save writes a fresh file.
    contacts.Add(QStringLiteral("New"));
    // The original path is free after the rename, so saving writes a new file that reads back with
    // one contact.
    ASSERT_TRUE(contacts.SaveToXMLFile());
    TContacts readBack;
    readBack.LoadfromXMLfile();
    EXPECT_EQ(readBack.Count(), 1);
}

TEST_F(ContactsTest, FailedSaveIsReportedAndLeavesWhatWasThere)
{
    TContacts& contacts = Contacts();
    contacts.Add(QStringLiteral("Kari"));
    // A folder in the file's place: the new file cannot replace it.
    const QString path = contacts.ContactsFilePath();
    // mkpath creates a folder at the very path of the contacts file, so the save cannot write
    // there.
    ASSERT_TRUE(QDir().mkpath(path));
    WriteFileBytes(path + QStringLiteral("/kept.txt"), QByteArray("kept"));
    EXPECT_FALSE(contacts.SaveToXMLFile());
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    EXPECT_TRUE(FNotifier.Messages[0].contains(path));
    EXPECT_EQ(ReadFileBytes(path + QStringLiteral("/kept.txt")), QByteArray("kept"));
    // The failed save leaves no file of its own beside the folder.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList());
}

TEST_F(ContactsTest, NormalisedNamesFindTheContact)
{
    TContacts& contacts = Contacts();
    TContact* kari = contacts.Add(QStringLiteral("Kari Nordmann"));
    TContact* aase = contacts.Add(QStringLiteral("åse"));
    TContact* first = contacts.Add(QStringLiteral("Per  Hansen"));
    // "per hansen" normalises to the same key as "Per  Hansen". A search for that key returns the
    // contact added first.
    contacts.Add(QStringLiteral("per hansen"));
    struct TCase {
        QString Asked;
        TContact* Expected;
    };
    const TCase cases[] = {
        {QStringLiteral("KARI NORDMANN"), kari},
        {QStringLiteral("  Kari Nordmann \t"), kari},
        {QStringLiteral("Kari   Nordmann"), kari},
        {QStringLiteral("Kari\u00A0Nordmann"), kari},
        {QStringLiteral("åse"), aase},
        {QStringLiteral("Åse"), nullptr}, // only A to Z are lowered
        {QStringLiteral("PER HANSEN"), first},
        {QStringLiteral("Kari"), nullptr},
        {QString(), nullptr},
    };
    // Searching trims the name, turns runs of spaces, tabs and no-break spaces into one space, and
    // lowers only A to Z. As long as no contact has a blank name, an empty query finds nothing.
    for (const TCase& c : cases)
        EXPECT_EQ(contacts.FindContactByNamePublic(c.Asked), c.Expected) << c.Asked.toStdString();
    EXPECT_TRUE(contacts.HasContact(QStringLiteral("kari nordmann")));
    EXPECT_TRUE(contacts.HasContact(kari));
    TContact stranger(QStringLiteral("Kari Nordmann"));
    EXPECT_FALSE(contacts.HasContact(&stranger));
    // "  " normalises to an empty name, so from here on the empty query finds this contact.
    contacts.Add(QStringLiteral("  "));
    EXPECT_NE(contacts.FindContactByNamePublic(QString()), nullptr);
}

TEST_F(ContactsTest, NameListFoldsCaseAndKeepsDeletedNamesUntilRefresh)
{
    TContacts& contacts = Contacts();
    contacts.Add(QStringLiteral("bo"));
    contacts.Add(QStringLiteral("Anna"));
    contacts.Add(QStringLiteral("anna"));
    // "Anna" and "anna" fold into one entry. The list is sorted without regard to case, so "Anna"
    // comes before "bo".
    EXPECT_EQ(contacts.RefreshNameList(), (QStringList{QStringLiteral("Anna"), QStringLiteral("bo")}));
    EXPECT_EQ(ContactNameList(), (QStringList{QStringLiteral("Anna"), QStringLiteral("bo")}));

    contacts.Delete(0); // "bo"
    ASSERT_EQ(contacts.Count(), 2);
    contacts.Sort();
    // ContactNameList() still holds both names, including the deleted "bo", until RefreshNameList
    // is called again.
    EXPECT_EQ(ContactNameList().size(), 2);
    EXPECT_EQ(contacts.RefreshNameList(), QStringList{QStringLiteral("Anna")});
    // An index outside 0..Count()-1 throws std::out_of_range, both for reading and for deleting.
    EXPECT_THROW(contacts.GetContact(2), std::out_of_range);
    EXPECT_THROW(contacts.Delete(-1), std::out_of_range);
}

TEST_F(ContactsTest, CsvAndTestReport)
{
    TContacts& contacts = Contacts();
    FillGoldenRegister(contacts);
    QStringList csv;
    // For this register the call returns an empty value; the rows are added to csv.
    EXPECT_TRUE(contacts.ContactsAsCSV(csv).isEmpty());
    ASSERT_EQ(csv.size(), 3); // header and the two named contacts
    // The header ends with a trailing ";", while the data rows below do not.
    EXPECT_TRUE(csv[0].endsWith(QStringLiteral(";URL;")));
    EXPECT_EQ(csv[1], QStringLiteral("Kari Nordmann;Bakkegårdsvegen 12, inngang fra gårdsplassen, 3. etasje H1;"
                                     "0155 Oslo;Norway;+47 <12> \"34\";kari@example.no;https://example.no/?a=1&b=2"));
    EXPECT_EQ(csv[2], QStringLiteral("Åse Ås;;;;;;"));
    QStringList report;
    contacts.TestReport(report);
    ASSERT_EQ(report.size(), 6); // every contact, named or not, then an empty line
    // A contact's report entry joins its seven fields with CRLF, name first. Here the name is
    // empty, so the entry starts with CRLF.
    EXPECT_EQ(report[2], QStringLiteral("\r\nnameless street\r\n\r\n\r\n\r\n\r\n\r\n"));
    EXPECT_TRUE(report[3].isEmpty());
}

} // namespace

namespace {

// Adding a contact the register already holds, or setting it into another slot, changes nothing.
// So does setting nullptr. A new contact replaces the entry at its index.
TEST_F(ContactsTest, OwnershipIsNeverTakenTwice)
{
    TContacts& contacts = Contacts();
    TContact* kari = contacts.Add(QStringLiteral("Kari"));
    TContact* ola = contacts.Add(QStringLiteral("Ola"));
    contacts.Add(kari);
    // kari is already held at index 0, so placing it at index 1 leaves ola where it is.
    contacts.SetContact(1, kari);
    contacts.SetContact(1, nullptr);
    ASSERT_EQ(contacts.Count(), 2);
    EXPECT_EQ(contacts.GetContact(0), kari);
    EXPECT_EQ(contacts.GetContact(1), ola);
    contacts.SetContact(1, new TContact(QStringLiteral("Per")));
    EXPECT_EQ(contacts.GetContact(1)->Name, QStringLiteral("Per"));
}

} // namespace
