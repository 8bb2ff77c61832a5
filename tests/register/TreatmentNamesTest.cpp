// Treatment names per country: the organizer, its file and the merge of user names.
#include "TreatmentTestSupport.h"

#include "common/RecordingNotifier.h"
#include "foundation/settings/uLogs.h"
#include "register/treatments/uTreatments.h"

#include <QFileInfo>

namespace {

class TreatmentNamesTest : public TreatmentWorldTest {
protected:
    // Saves the organizer to names.xml under the data root and reads it back as UTF-8. A leading
    // U+FEFF byte order mark is dropped, so the text starts at the XML declaration.
    QString SaveAndRead(const TTreatmentDescriptorsOrganizer& organizer)
    {
        const QString file = FDataRoot.Path() + QStringLiteral("/names.xml");
        organizer.SaveToXMLFile(file);
        QString text = QString::fromUtf8(ReadFileBytes(file));
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
};

TEST_F(TreatmentNamesTest, FileListsCountriesInTextOrderAndWritesEmptyLists)
{
    TTreatmentDescriptorsOrganizer organizer;
    organizer.AddCountry(47);
    organizer.AddCountry(358);
    organizer.SetActiveCountry(47);
    organizer.AddUserTreatment(ttWorm, QStringLiteral("Ivermektin & co"));
    // Countries are listed as text, not as numbers: "358" sorts before "47" because '3' < '4',
    // even though 47 was added first.
    EXPECT_EQ(organizer.GetCountryList(), (QStringList{"358", "47"}));

    const QString text = SaveAndRead(organizer);
    // The file bytes begin with the UTF-8 byte order mark, EF BB BF, and then the declaration. The
    // lines end in CRLF.
    EXPECT_TRUE(ReadFileBytes(FDataRoot.Path() + QStringLiteral("/names.xml")).startsWith("\xEF\xBB\xBF<?xml"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Treatments>\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("</Treatments>\r\n")));
    EXPECT_LT(text.indexOf(QStringLiteral("<id>358</id>")), text.indexOf(QStringLiteral("<id>47</id>")));
    // A treatment type with no names is still written, as an empty list that holds one empty
    // Treatment element.
    EXPECT_TRUE(text.contains(QStringLiteral("    <VetTreatments>\r\n      <Treatment>\r\n      </Treatment>\r\n"
                                             "    </VetTreatments>\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("        <Item>Ivermektin &amp; co</Item>\r\n")));

    TTreatmentDescriptorsOrganizer back;
    ASSERT_TRUE(back.LoadfromXMLFile(FDataRoot.Path() + QStringLiteral("/names.xml")));
    back.SetActiveCountry(47);
    EXPECT_EQ(back.GetTreatmentNames(ttWorm), QStringList{QStringLiteral("Ivermektin & co")});
    EXPECT_TRUE(back.GetTreatmentNames(ttVet).isEmpty());
    // Loading the file and saving it again must give the same text, character for character.
    EXPECT_EQ(SaveAndRead(back), text);
}

TEST_F(TreatmentNamesTest, RepeatedOrUnnumberedCountryIsSkippedAndReadingGoesOn)
{
    // The log is cleared so that only this load's skip messages are counted at the end.
    ClearProgramLog();
    TTreatmentDescriptorsOrganizer organizer;
    organizer.SetActiveCountry(33);
    // The fixture repeats a country and has one without a number. Both are skipped, each with a
    // log line, and the load still succeeds. The active country set before the load, 33, stays
    // active.
    ASSERT_TRUE(organizer.LoadfromXMLFile(RegisterFixture(QStringLiteral("TreatmentNames-repeated.xml"))));
    EXPECT_EQ(organizer.ActiveCountry(), 33);
    EXPECT_EQ(organizer.GetCountryList(), (QStringList{"44", "47"}));
    organizer.SetActiveCountry(47);
    EXPECT_EQ(organizer.GetTreatmentNames(ttWorm), QStringList{QStringLiteral("Ivermektin")});
    EXPECT_EQ(organizer.GetTreatmentNames(ttVet).size(), 2);
    organizer.SetActiveCountry(44);
    EXPECT_EQ(organizer.GetTreatmentNames(ttVacc),
              (QStringList{QStringLiteral("Equine influenza"), QStringLiteral("Tetanus & flu")}));
    EXPECT_TRUE(organizer.GetTreatmentNames(ttShoe).isEmpty());
    QFile log(ErrorLogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral("Country element skipped")), 2);
}

TEST_F(TreatmentNamesTest, NameOperationsIgnoreCaseAndHandOutCopies)
{
    TTreatmentDescriptorsOrganizer organizer;
    organizer.SetActiveCountry(45);
    // A country the organizer lacks is added by the first user name.
    organizer.AddUserTreatment(ttWorm, QStringLiteral("ivermectin"));
    // This name differs from the first only in case, so it is not added and the first spelling is
    // kept.
    organizer.AddUserTreatment(ttWorm, QStringLiteral("Ivermectin"));
    organizer.AddUserTreatment(ttWorm, QStringLiteral("Pyrantel"));
    QStringList names = organizer.GetTreatmentNames(ttWorm);
    EXPECT_EQ(names, (QStringList{"ivermectin", "Pyrantel"}));
    // Lookup ignores case. A name that is absent gives -1.
    EXPECT_EQ(organizer.GetIndex(ttWorm, QStringLiteral("PYRANTEL")), 1);
    EXPECT_EQ(organizer.GetIndex(ttWorm, QStringLiteral("Praziquantel")), -1);

    organizer.ChangeExistingName(ttWorm, 0, QStringLiteral("Ivermectin 1.87%"));
    // Index 5 is past the end of the two names, so nothing changes. Deleting ignores case as well.
    organizer.ChangeExistingName(ttWorm, 5, QStringLiteral("past the end"));
    organizer.DeleteNameAndURL(ttWorm, QStringLiteral("pyrantel"));
    EXPECT_EQ(names, (QStringList{"ivermectin", "Pyrantel"})); // the caller's copy is its own
    EXPECT_EQ(organizer.GetTreatmentNames(ttWorm), QStringList{QStringLiteral("Ivermectin 1.87%")});

    organizer.SetActiveCountry(46);
    EXPECT_TRUE(organizer.GetTreatmentNames(ttWorm).isEmpty());
    // Country 46 has no names, and deleting from it does nothing.
    organizer.DeleteNameAndURL(ttWorm, QStringLiteral("x"));
    organizer.Clear();
    EXPECT_FALSE(organizer.HasCountry(46));
}

TEST_F(TreatmentNamesTest, UserNamesMergeByName)
{
    TTreatmentDescriptorsOrganizer defaults;
    defaults.SetActiveCountry(44);
    for (const char* name : {"Dental check", "Lameness examination", "Health certificate", "Gastroscopy"})
        defaults.AddUserTreatment(ttVet, QString::fromLatin1(name));

    // The user's file, written when the defaults had three names and the user had
    // deleted one default and added two names of their own.
    TTreatmentDescriptorsOrganizer user;
    user.SetActiveCountry(44);
    for (const char* name : {"dental check", "Health certificate", "Acupuncture", "Chiropractor"})
        user.AddUserTreatment(ttVet, QString::fromLatin1(name));
    user.SetActiveCountry(31);
    user.AddUserTreatment(ttShoe, QStringLiteral("Hoefbeslag"));

    // The merge keeps the defaults' order, including the default the user had deleted. User names
    // that match a default while ignoring case are not added again, and new names are appended in
    // the user's order. Country 31, which only the user has, is added. The active country stays
    // 44.
    defaults.SupplementWithUserTreatmentNames(user);
    EXPECT_EQ(defaults.ActiveCountry(), 44);
    EXPECT_EQ(defaults.GetTreatmentNames(ttVet),
              (QStringList{"Dental check", "Lameness examination", "Health certificate", "Gastroscopy", "Acupuncture",
                           "Chiropractor"}));
    defaults.SetActiveCountry(31);
    EXPECT_EQ(defaults.GetTreatmentNames(ttShoe), QStringList{QStringLiteral("Hoefbeslag")});

    // A second merge of the same names adds nothing.
    defaults.SupplementWithUserTreatmentNames(user);
    defaults.SetActiveCountry(44);
    EXPECT_EQ(defaults.GetTreatmentNames(ttVet).size(), 6);
}

TEST_F(TreatmentNamesTest, AddUserTreatmentNamesUsesTheLanguageCountry)
{
    // The named treatment offers its name. The one without a name offers nothing.
    TTreatmentList list;
    auto named = std::make_unique<TTreatment>();
    named->SetTreatmentType(ttVacc);
    named->SetTreatmentName(QStringLiteral("EHV-1/4"));
    list.AddTreatment(std::move(named));
    list.AddTreatment(std::make_unique<TTreatment>()); // no name: not offered

    TTreatmentDescriptorsOrganizer organizer;
    organizer.SetActiveCountry(47);
    // Names go under the language organizer's country, which the fixture sets to 44, and not under
    // the organizer's active country 47. Country 47 is not created.
    organizer.AddUserTreatmentNames(list);
    organizer.SetActiveCountry(44);
    EXPECT_EQ(organizer.GetTreatmentNames(ttVacc), QStringList{QStringLiteral("EHV-1/4")});
    EXPECT_TRUE(organizer.GetTreatmentNames(ttVet).isEmpty());
    EXPECT_FALSE(organizer.HasCountry(47));
}

TEST_F(TreatmentNamesTest, DamagedFileIsReportedAndMovedAside)
{
    TRecordingNotifier notifier;
    const QString file = FDataRoot.Path() + QStringLiteral("/UserTreatments.xml");
    // The file stops inside a Country element, so it cannot be parsed.
    WriteFileBytes(file, QByteArray("<Treatments><Country><id>44</id>"));
    TTreatmentDescriptorsOrganizer organizer;
    // A damaged file fails to load and leaves no countries. It is reported once and renamed with
    // the "_Error" suffix, so the original path no longer exists.
    EXPECT_FALSE(organizer.LoadfromXMLFile(file));
    EXPECT_TRUE(organizer.GetCountryList().isEmpty());
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral("_Error")));
    EXPECT_FALSE(QFileInfo::exists(file));
    // A missing file is no damage.
    EXPECT_FALSE(organizer.LoadfromXMLFile(file));
    EXPECT_EQ(notifier.Messages.size(), 1);
}

} // namespace
