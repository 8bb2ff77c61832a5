// The Horse element, its reader's repairs and migrations, and the files of one horse.
#include "TreatmentTestSupport.h"

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "common/RecordingNotifier.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "foundation/xml/XMLRoutines.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <QDomDocument>
#include <QFileInfo>

namespace {

class HorseXMLTest : public TreatmentWorldTest {
protected:
    // Dates in body weights are stored as the serial numbers returned by DateToDelphiSerial.
    static double Serial(const QDate& d) { return DateToDelphiSerial(d); }

    // A horse with every stored field set.
    static void Fill(THorse& horse)
    {
        // The values hold '&', '<', '>', non-ASCII letters, CRLF and texts ending in '=', so the
        // writer's escaping and encoding are checked as well as the fields.
        horse.SetName(QStringLiteral("Bella Sk\u00e5r"));
        horse.HorseOwner = QStringLiteral("Ann & Bo <Hansen>");
        horse.SetServerID(4711);
        horse.SetExternalServerID(QStringLiteral("ext-42"));
        horse.SetCreatedDate(QDate(2020, 5, 1));
        horse.SetArchived(true);
        horse.SetArchivedDate(QDate(2025, 1, 2));
        horse.SetLastUpdated(QDate(2026, 3, 1));
        horse.IsGrazing = true;
        // The diary is given with an explicit byte length, so it is kept as raw bytes rather than
        // as text.
        horse.DiaryRTF() = QByteArray("{\\rtf1\\ansi Diary \\'e6\\par line}\r\n\x01\xff", 37);
        horse.HorseDescriptionStream() = QByteArray("dose = 5 ml =");
        horse.HorseOwnerInfoStream() = QByteArray("abc=");
        horse.HorseConditionStream() = QStringLiteral("Good\r\nshiny <coat> & \u00f8").toUtf8();
        horse.ShoeingStream() = QByteArray("Front shoes");
        horse.VetTreatmentStream() = QByteArray("Dental check");
        horse.VaccinationStream() = QByteArray("Tetanus");
        horse.WormingStream() = QByteArray("Ivermectin");
        horse.TrainingSessionsStream() = QByteArray("Dressage 3x");
        horse.BreedID = 17;
        horse.Data.BirthDate = QDate(2015, 4, 20);
        horse.Data.Sex = seFemale;
        horse.Data.AnimalCategory = acTraining;
        horse.Data.HoursOnPasture = 6;
        horse.Data.UserDefWeightGain = 0.25;
        horse.Data.RegNo = QStringLiteral("NO-123");
        horse.BodyWeights.Add(Serial(QDate(2026, 1, 5)), 512, 1);
        horse.BodyWeights.Add(Serial(QDate(2026, 2, 5)), 520, 1);
        horse.UserInfo.slShoeing << QStringLiteral("Shod 01/02");
        auto t = std::make_unique<TTreatment>();
        t->SetTreatmentType(ttVacc);
        t->SetTreatmentName(QStringLiteral("Equine influenza"));
        t->SetNotesText(QStringLiteral("Booster = due ="));
        t->SetCost(45.5);
        horse.TreatmentList.AddTreatment(std::move(t));
        horse.MealHours = QStringList{QStringLiteral("25200"), QStringLiteral("64800")};
        horse.NumberOfMeals = 2;
    }

    // Writes only the Horse element, with its lines joined by CRLF. Comparing two such texts
    // compares every stored field at once.
    static QString Element(const THorse& horse, int indent = 0)
    {
        QStringList sl;
        horse.HorseAsXML(sl, indent);
        return sl.join(QStringLiteral("\r\n"));
    }

    static void Load(THorse& horse, const QString& text)
    {
        QDomDocument document;
        QString error;
        // The document must parse. The element is then handed straight to the horse's reader,
        // bypassing any file.
        ASSERT_TRUE(LoadXmlDocumentFromText(text, document, &error)) << error.toStdString();
        horse.LoadFromXMLNode(document.documentElement());
    }
};

TEST_F(HorseXMLTest, GoldenElementAndSingleHorseFileRoundTrip)
{
    THorse horse;
    Fill(horse);
    const QString file = FDataRoot.Path() + QStringLiteral("/Bella.xml");
    // The single-horse file must match the golden file byte for byte. It starts with the
    // byte-order mark, the XML declaration and <Horse>, each line ending in CRLF.
    horse.Savetofile(file);
    const QByteArray bytes = ReadFileBytes(file);
    ExpectMatchesRegisterGolden(bytes, QStringLiteral("Horse-single.xml"));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Horse>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</Horse>\r\n"));
    EXPECT_TRUE(THorse::IsXMLExportFile(file));

    // No message may be raised while the file is read back.
    TRecordingNotifier notifier;
    THorse back;
    back.LoadFromFile(file);
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join(u'\n').toStdString();
    EXPECT_EQ(back.Name(), horse.Name());
    EXPECT_EQ(back.HorseOwner, horse.HorseOwner);
    EXPECT_EQ(back.ServerID(), 4711);
    EXPECT_EQ(back.ExternalServerID(), QStringLiteral("ext-42"));
    EXPECT_EQ(back.CreatedDate(), horse.CreatedDate());
    EXPECT_TRUE(back.IsArchived());
    EXPECT_EQ(back.ArchivedDate(), horse.ArchivedDate());
    EXPECT_EQ(back.LastUpdated(), horse.LastUpdated());
    EXPECT_TRUE(back.IsGrazing);
    EXPECT_EQ(back.DiaryRTF(), horse.DiaryRTF());
    EXPECT_EQ(back.HorseDescriptionStream(), QByteArray("dose = 5 ml ="));
    EXPECT_EQ(back.HorseOwnerInfoStream(), QByteArray("abc="));
    EXPECT_EQ(back.HorseConditionStream(), horse.HorseConditionStream());
    EXPECT_EQ(back.VaccinationStream(), QByteArray("Tetanus"));
    EXPECT_EQ(back.ShoeingStream(), horse.ShoeingStream());
    EXPECT_EQ(back.VetTreatmentStream(), horse.VetTreatmentStream());
    EXPECT_EQ(back.WormingStream(), horse.WormingStream());
    EXPECT_EQ(back.TrainingSessionsStream(), horse.TrainingSessionsStream());
    EXPECT_EQ(back.BreedID, 17);
    EXPECT_EQ(back.Data.BirthDate, horse.Data.BirthDate);
    EXPECT_EQ(back.Data.AnimalCategory, acTraining);
    EXPECT_EQ(back.Data.RegNo, QStringLiteral("NO-123"));
    ASSERT_EQ(back.BodyWeights.Count(), 2);
    EXPECT_DOUBLE_EQ(back.BodyWeights.GetLast()->Weight, 520);
    EXPECT_EQ(back.UserInfo.slShoeing, horse.UserInfo.slShoeing);
    ASSERT_EQ(back.TreatmentList.Count(), 1);
    EXPECT_EQ(back.TreatmentList.GetTreatment(0)->Notes(), QStringLiteral("Booster = due ="));
    EXPECT_EQ(back.MealHours, horse.MealHours);
    EXPECT_EQ(back.NumberOfMeals, 2);
    // The user-defined weight gain of 0.25 is read back into LastPeriodsWeightGain.
    EXPECT_DOUBLE_EQ(back.LastPeriodsWeightGain, 0.25);
    // What was read writes the same element again.
    EXPECT_EQ(Element(back), Element(horse));

    // The in-memory copy goes through the same writer and reader.
    THorse clone;
    horse.TransferValuesToClonedHorse(clone);
    EXPECT_EQ(Element(clone), Element(horse));
}

TEST_F(HorseXMLTest, MissingOrEmptyIsArchivedReadsFalseAndTheRestIsRead)
{
    THorse horse;
    Fill(horse);
    horse.SetArchived(false);
    // Both an empty IsArchived element and a missing one must read as false, even though the horse
    // is set to archived before loading.
    for (const QString& replacement : {QStringLiteral("<IsArchived></IsArchived>"), QString()}) {
        QString text = Element(horse);
        text.replace(QStringLiteral("<IsArchived>0</IsArchived>"), replacement);
        TRecordingNotifier notifier;
        THorse back;
        back.SetArchived(true);
        Load(back, text);
        EXPECT_FALSE(back.IsArchived());
        EXPECT_EQ(back.BodyWeights.Count(), 2);
        EXPECT_EQ(back.TreatmentList.Count(), 1);
        EXPECT_EQ(back.Data.AnimalCategory, acTraining);
        EXPECT_TRUE(notifier.Messages.isEmpty());
    }

    // Unreadable values keep their defaults; the first is told once; later steps run.
    QString text = Element(horse);
    // Dates are written day first: 1 May 2020 is "01/05/2020". Both the date and the breed ID are
    // made unreadable here.
    text.replace(QStringLiteral("<CreatedDate>01/05/2020</CreatedDate>"), QStringLiteral("<CreatedDate>1x/05/2020</CreatedDate>"));
    text.replace(QStringLiteral("<BreedID>17</BreedID>"), QStringLiteral("<BreedID>seventeen</BreedID>"));
    TRecordingNotifier notifier;
    THorse back;
    Load(back, text);
    // Only the first bad value, CreatedDate, is reported. BreedID keeps its default of 0, and the
    // weights and meal hours after it are still read.
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages[0].startsWith(QStringLiteral("Error reading horse Bella Sk\u00e5r\r\nCreatedDate")));
    EXPECT_EQ(back.BreedID, 0);
    EXPECT_EQ(back.BodyWeights.Count(), 2);
    EXPECT_EQ(back.MealHours.size(), 2);
}

TEST_F(HorseXMLTest, MigrationsAndWeightRepairsOnAFixedClock)
{
    // Builds a minimal Horse element from a version tag, a category, weight entries and extra
    // animal data. The name is Base64-encoded, as the reader expects.
    const auto bare = [](const QString& version, const QString& category, const QString& weights,
                         const QString& extra = QString()) {
        return QStringLiteral("<Horse>") + version + QStringLiteral("<Name>") + EncodeBase64Text(QStringLiteral("H"))
               + QStringLiteral("</Name><IsArchived>0</IsArchived><AnimalData><AnimalCategory>") + category
               + QStringLiteral("</AnimalCategory><BirthDate>01/01/2015</BirthDate>") + extra
               + QStringLiteral("</AnimalData><BodyWeights>") + weights + QStringLiteral("</BodyWeights></Horse>");
    };
    // No FileVersion (3.35), pasture hours and a pasture quality: grazing.
    {
        THorse horse;
        Load(horse, bare(QString(), QStringLiteral("Maintenance"), QString(),
                         QStringLiteral("<HoursOnPasture>8</HoursOnPasture><PastureQuality>0.7</PastureQuality>")));
        EXPECT_TRUE(horse.IsGrazing);
        // An adult without weights gets its breed weight today, not marked weighed.
        ASSERT_EQ(horse.BodyWeights.Count(), 1);
        // A registration of 0 marks a weight as theoretical rather than weighed, and its day is
        // today on the fixed clock.
        EXPECT_EQ(horse.BodyWeights.GetLast()->WeightRegistration, 0);
        EXPECT_DOUBLE_EQ(horse.BodyWeights.GetLast()->WholeDay(), Serial(TreatmentToday()));
    }
    // Version 3.25: weights registered; the 0 kg entry stays theoretical and goes.
    {
        THorse horse;
        const QString weights = QStringLiteral("<Weight Date=\"01/01/2026\" Kg=\"0\" RegBW=\"0\"/>"
                                               "<Weight Date=\"01/02/2026\" Kg=\"505\" RegBW=\"0\"/>");
        // From version 3.25, the 505 kg entry comes out as registered (1) and the 0 kg entry is
        // dropped, leaving one weight.
        Load(horse, bare(QStringLiteral("<FileVersion>3.25</FileVersion>"), QStringLiteral("Maintenance"), weights));
        ASSERT_EQ(horse.BodyWeights.Count(), 1);
        EXPECT_DOUBLE_EQ(horse.BodyWeights.GetLast()->Weight, 505);
        EXPECT_EQ(horse.BodyWeights.GetLast()->WeightRegistration, 1);
    }
    // An adult with only theoretical weights keeps them.
    {
        THorse horse;
        Load(horse, bare(QStringLiteral("<FileVersion>3.50</FileVersion>"), QStringLiteral("Maintenance"),
                         QStringLiteral("<Weight Date=\"01/02/2026\" Kg=\"505\" RegBW=\"0\"/>")));
        ASSERT_EQ(horse.BodyWeights.Count(), 1);
        EXPECT_EQ(horse.BodyWeights.GetLast()->WeightRegistration, 0);
    }
    // A stallion whose breeding period is empty becomes maintenance.
    {
        THorse horse;
        Load(horse, bare(QStringLiteral("<FileVersion>3.50</FileVersion>"), QStringLiteral("Stallion"),
                         QStringLiteral("<Weight Date=\"01/02/2026\" Kg=\"600\" RegBW=\"1\"/>")));
        EXPECT_EQ(horse.Data.AnimalCategory, acMaintenance);
    }
}

TEST_F(HorseXMLTest, OldFileWithPastureHoursGrazesOnlyWithAPastureFeedOrQuality)
{
    // A fresh feed collection holds one pasture feed, 3001, and one grain feed, 3002. It is reset
    // again at the end so later tests do not see it.
    ResetFeedCollections();
    GFeedCollection() = std::make_shared<TFeedCollection>();
    auto grass = std::make_shared<TFeed>();
    grass->SetVarnholdID(3001);
    grass->SetFeedName(QStringLiteral("Spring grass"));
    grass->SetFeedType(pasture);
    GFeedCollection()->AddFeed(3001, grass);
    auto oats = std::make_shared<TFeed>();
    oats->SetVarnholdID(3002);
    oats->SetFeedName(QStringLiteral("Oats"));
    oats->SetFeedType(grain);
    GFeedCollection()->AddFeed(3002, oats);

    for (const int feedID : {3001, 3002}) {
        THorse horse(QStringLiteral("Grazer"));
        horse.Data.AnimalCategory = acMaintenance;
        horse.Data.HoursOnPasture = 8;
        // The pasture quality is 0, so only the feed type can make the horse graze.
        horse.Data.UserDefPastureQualityFactor = 0;
        horse.BodyWeights.Add(Serial(QDate(2026, 1, 5)), 500, 1);
        horse.FeedList->Add(feedID, std::make_unique<TFeedInfo>(3.0, 0.0));
        QString text = Element(horse);
        // Removing FileVersion and IsGrazing makes the element read as an old file. Only the
        // pasture feed then turns on grazing.
        text.remove(QStringLiteral("<FileVersion>3.50</FileVersion>"));
        text.remove(QStringLiteral("<IsGrazing>false</IsGrazing>"));
        THorse back;
        Load(back, text);
        EXPECT_EQ(back.IsGrazing, feedID == 3001) << feedID;
    }
    ResetFeedCollections();
}

TEST_F(HorseXMLTest, YoungHorseGetsTodaysTheoreticalWeightReplacedNextDay)
{
    THorse young;
    young.SetName(QStringLiteral("Foal"));
    young.Data.AnimalCategory = acYoung;
    // A young horse, 200 days old, weighed yesterday. Loading adds a theoretical weight dated
    // today.
    young.Data.BirthDate = TreatmentToday().addDays(-200);
    young.Data.ExpectedAdultWeight = 500;
    young.BodyWeights.Add(Serial(TreatmentToday().addDays(-1)), 180, 1);
    const QString text = Element(young);

    THorse loaded;
    Load(loaded, text);
    ASSERT_EQ(loaded.BodyWeights.Count(), 2);
    EXPECT_EQ(loaded.BodyWeights.GetLast()->WeightRegistration, 0);
    EXPECT_DOUBLE_EQ(loaded.BodyWeights.GetLast()->WholeDay(), Serial(TreatmentToday()));
    const QString saved = Element(loaded);

    // Loading the saved element one day later still gives two weights. Yesterday's theoretical
    // weight is replaced by one dated tomorrow, not added to.
    SetFixedClock(QDateTime(TreatmentToday().addDays(1), QTime(9, 0)));
    THorse tomorrow;
    Load(tomorrow, saved);
    ASSERT_EQ(tomorrow.BodyWeights.Count(), 2);
    EXPECT_DOUBLE_EQ(tomorrow.BodyWeights.GetLast()->WholeDay(), Serial(TreatmentToday().addDays(1)));
    EXPECT_EQ(tomorrow.BodyWeights.GetLast()->WeightRegistration, 0);
}

TEST_F(HorseXMLTest, BreedByNameAndNamesWithSlash)
{
    auto standard = std::make_shared<TBreed>();
    standard->BreedID = 12;
    standard->GlobalName = QStringLiteral("Fjord");
    GStandardBreeds()->AddBreed(standard);
    auto user = TBreed::CreateUserDefined(QStringLiteral("Mine"), GUserBreeds()->GetNextNegativeID());
    GUserBreeds()->AddBreed(user);

    const auto withBreed = [](const QString& name, const QString& breed) {
        return QStringLiteral("<Horse><Name>") + EncodeBase64Text(name)
               + QStringLiteral("</Name><IsArchived>0</IsArchived>") + breed + QStringLiteral("</Horse>");
    };
    THorse a;
    // A breed named in a Name child is matched to the standard breed "Fjord", ID 12. A '/' in the
    // horse's name is read as '_'.
    Load(a, withBreed(QStringLiteral("A/B"), QStringLiteral("<Breed><Name>Fjord</Name></Breed>")));
    EXPECT_EQ(a.BreedID, 12);
    EXPECT_EQ(a.Name(), QStringLiteral("A_B"));
    THorse b;
    // A breed given as plain text is matched against the user breeds.
    Load(b, withBreed(QStringLiteral("B"), QStringLiteral("<Breed>Mine</Breed>")));
    EXPECT_EQ(b.BreedID, user->BreedID);
    THorse c;
    // An unknown breed creates a new user breed with the next negative ID, one below "Mine". The
    // weight "580,5", written with a decimal comma, reads as 580.5, and "Warmblood" reads as
    // btWarmBlood.
    Load(c, withBreed(QStringLiteral("C"), QStringLiteral("<Breed><Name>Unknown cob</Name><MaleWeight>610</MaleWeight>"
                                                          "<FemaleWeight>580,5</FemaleWeight><BloodType>Warmblood</BloodType></Breed>")));
    EXPECT_EQ(c.BreedID, user->BreedID - 1);
    const TBreed* created = GUserBreeds()->GetBreed(c.BreedID);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GlobalName, QStringLiteral("Unknown cob"));
    EXPECT_DOUBLE_EQ(created->MaleWeight, 610);
    EXPECT_DOUBLE_EQ(created->FemaleWeight, 580.5);
    EXPECT_EQ(created->BloodType, btWarmBlood);
}

TEST_F(HorseXMLTest, ExportFileNamesAndDamagedFiles)
{
    THorse horse(QStringLiteral("Bella"));
    // A horse without an owner stable has no export file name.
    EXPECT_TRUE(horse.ExportImportFileName().isEmpty());
    TStable stable(QStringLiteral("../Up/Stable"));
    horse.OwnerStablePtr = &stable;
    // Even with "../" and '/' in the stable's name, the file lands directly in the export folder.
    const QString name = horse.ExportImportFileName();
    EXPECT_TRUE(name.endsWith(QStringLiteral("]_HorseExportImport.xml")));
    EXPECT_FALSE(QFileInfo(name).fileName().contains(u'/'));
    EXPECT_EQ(QFileInfo(name).absolutePath(), QDir(TPreferences::ExportImportFolder()).absolutePath());

    TRecordingNotifier notifier;
    // Saving tells the user "File saved". The file starts with the byte-order mark and the
    // indented Horse element, with no XML declaration, and it includes the feed list export.
    EXPECT_EQ(horse.SaveAsExportFile(false), name);
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages[0].startsWith(QStringLiteral("File saved\r\n")));
    const QByteArray bytes = ReadFileBytes(name);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF  <Horse>\r\n"));
    EXPECT_TRUE(bytes.contains("<FeedListExport>"));
    EXPECT_TRUE(THorse::IsXMLExportFile(name));

    const QString damaged = FDataRoot.Path() + QStringLiteral("/damaged.xml");
    WriteFileBytes(damaged, QByteArray("<Horse><Name>"));
    EXPECT_FALSE(THorse::IsXMLExportFile(damaged));
    THorse other(QStringLiteral("Keep"));
    // A damaged file is not taken as an export, and loading it keeps the horse's name but raises
    // one more message.
    other.LoadFromFile(damaged);
    EXPECT_EQ(other.Name(), QStringLiteral("Keep"));
    EXPECT_EQ(notifier.Messages.size(), 2);
    // The stable is destroyed before the horse, so the pointer is cleared first.
    horse.OwnerStablePtr = nullptr;
}

TEST_F(HorseXMLTest, QuarantineFollowsTheStartDate)
{
    THorse horse;
    // A start date after today means quarantine. A start date of today ends it.
    horse.TreatmentList.SetHorseOKToStartDate(TreatmentToday().addDays(1));
    EXPECT_TRUE(horse.HasQuarantine());
    horse.TreatmentList.SetHorseOKToStartDate(TreatmentToday());
    EXPECT_FALSE(horse.HasQuarantine());
}

} // namespace
