// A web horse read into a new horse: data, ration, diary, owner contact block and the
// attachments written under safe names.
#include "foundation/translation/uTranslationOrganizor.h"
#include "HorseTestSupport.h"

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingOwnerContacts.h"
#include "foundation/core/SafeFiles.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/text/uBase64.h"
#include "foundation/xml/XmlNode.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/webhorse/uWebHorseFiles.h"

#include <QDir>
#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QDomDocument>

namespace {

QString SampleWebHorse(const QString& Name)
{
    return FixturePath(QStringLiteral("../../server/data/webhorses/") + Name);
}

QByteArray SamplePicture() { return ReadFileBytes(SampleWebHorse(QStringLiteral("attachments/horse.jpg"))); }

QString FileElement(const QString& Type, const QString& Name, const QByteArray& Content)
{
    return QStringLiteral("<File type=\"%1\"><FileName>%2</FileName><FileContent>%3</FileContent></File>")
        .arg(Type, EncodeBase64Text(Name), QString::fromLatin1(Content.toBase64()));
}

class WebHorseIntakeTest : public THorseFixture {
protected:
    void SetUp() override
    {
        THorseFixture::SetUp();
        ASSERT_TRUE(FRoot.IsValid());
        GFeedCollection() = std::make_shared<TFeedCollection>();
        AddTemplate(901, QStringLiteral("Hay, medium cut"), TemplateFeed_HayMediumCut);
        AddTemplate(902, QStringLiteral("Pasture, summer"), TemplateFeed_PastureSummer);
        auto fjord = std::make_shared<TBreed>();
        fjord->BreedID = 7;
        fjord->GlobalName = QStringLiteral("Norwegian Fjord");
        fjord->MaleWeight = 480;
        fjord->FemaleWeight = 450;
        GStandardBreeds()->AddBreed(fjord);
    }
    void TearDown() override
    {
        GFeedCollection().reset();
        THorseFixture::TearDown();
    }
    static void AddTemplate(int ID, const QString& Name, TFeedTemplate Template)
    {
        auto feed = std::make_shared<TFeed>();
        feed->SetVarnholdID(ID);
        feed->SetFeedName(Name);
        feed->SetFeedTemplate(Template);
        feed->SetOrigin(44);
        GFeedCollection()->AddFeed(ID, feed);
    }
    // A horse read from the children given inside <Horse>.
    static std::unique_ptr<THorse> Intake(const QString& Children, bool Roughage = true, bool* Ok = nullptr,
                                          QString* Error = nullptr)
    {
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(QStringLiteral("<Horse>") + Children + QStringLiteral("</Horse>")));
        auto horse = std::make_unique<THorse>();
        const bool ok = horse->LoadFromWebHorseNode(doc.documentElement(), Roughage, Error);
        if (Ok)
            *Ok = ok;
        else
            EXPECT_TRUE(ok);
        return horse;
    }
    static QString Diary(THorse& Horse) { return QString::fromUtf8(Horse.DiaryStream()); }
    // Every file below the temporary root, relative to it.
    QStringList AllFiles() const
    {
        QStringList files;
        QDirIterator it(FRoot.Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(FRoot.Path()).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    TTempDataRoot FRoot;
};

TEST_F(WebHorseIntakeTest, WithoutCustomerTheOwnerAndContactGettersAreEmpty)
{
    auto horse = Intake(QStringLiteral("<Name>  Solo </Name><Region Name=\"NO: Viken \"/>"));
    EXPECT_EQ(horse->Name(), QStringLiteral("Solo"));
    EXPECT_TRUE(horse->HorseOwner.isEmpty());
    EXPECT_TRUE(horse->HorseOwnerInfoStream().isEmpty());
    EXPECT_TRUE(horse->WebHorseContactBlock().isEmpty());
    EXPECT_TRUE(horse->WebHorseCustomerName().isEmpty());
    EXPECT_TRUE(horse->WebHorseEmail().isEmpty());
    EXPECT_TRUE(horse->WebHorsePhone().isEmpty());
    EXPECT_EQ(horse->WebHorseRegionName, QStringLiteral("Viken"));
    EXPECT_EQ(Intake(QStringLiteral("<Region Name=\" Skåne \"/>"))->WebHorseRegionName, QStringLiteral("Skåne"));

    // With a customer the block is stored and read back.
    auto owned = Intake(QStringLiteral("<Customer Country=\"Norge\" Name=\" Kari Lien \" Email=\"k@example.org\"/>"));
    EXPECT_EQ(owned->HorseOwner, QStringLiteral("Kari Lien"));
    EXPECT_EQ(QString::fromUtf8(owned->HorseOwnerInfoStream()),
              QStringLiteral("[{Country=Norge} {Customer=Kari Lien} {Email=k@example.org} {Phone=}]"));
    EXPECT_EQ(owned->WebHorseCustomerName(), QStringLiteral("Kari Lien"));
    EXPECT_EQ(owned->WebHorseEmail(), QStringLiteral("k@example.org"));
    EXPECT_TRUE(owned->WebHorsePhone().isEmpty());
    EXPECT_EQ(owned->WebHorseCountryName, QStringLiteral("Norge"));
}

TEST_F(WebHorseIntakeTest, RoughageTemplatesMakeANamedRationAndUnknownKeysOnlyADiaryLine)
{
    auto horse = Intake(QStringLiteral("<RoughageType><R>Hay</R><R>Pasture</R><R>Straw</R></RoughageType>"
                                       "<PastureQuality>Plenty</PastureQuality><HoursOnPasture>5.6</HoursOnPasture>"));
    EXPECT_EQ(horse->FeedList->FeedIDs(), (QList<int>{901, 902}));
    EXPECT_EQ(horse->FeedList->FeedListName, QStringLiteral("RationTxt"));
    EXPECT_DOUBLE_EQ(horse->Data.UserDefPastureQualityFactor, 1.0);
    EXPECT_EQ(horse->Data.HoursOnPasture, 6);
    const QString diary = Diary(*horse);
    EXPECT_TRUE(diary.contains(QStringLiteral("Hay: Hay, medium cut\r\n")));
    EXPECT_TRUE(diary.contains(
        QStringLiteral("Pasture: Pasture, summer  PastureQualityTxt: Plenty  HoursOnPastureTxt: 6\r\n")));
    EXPECT_TRUE(diary.contains(QStringLiteral("RoughageTxt: Straw\r\n")));

    // Without the switch nothing reaches the ration and every line names the roughage only.
    auto bare = Intake(QStringLiteral("<RoughageType><R>Hay</R></RoughageType>"), false);
    EXPECT_EQ(bare->FeedList->Count(), 0);
    EXPECT_TRUE(bare->FeedList->FeedListName.isEmpty());
    EXPECT_TRUE(Diary(*bare).contains(QStringLiteral("RoughageTxt: Hay\r\n")));
}

TEST_F(WebHorseIntakeTest, YoungHorseGetsItsBirthWeightBeforeTheSentWeight)
{
    auto horse = Intake(QStringLiteral(
        "<AnimalData><BirthDate>15/06/2024</BirthDate><Sex>Female</Sex><AnimalCategory>Young</AnimalCategory>"
        "<YoungHorseWorkIntensity>Light</YoungHorseWorkIntensity></AnimalData>"
        "<Breed><Name>Norwegian Fjord</Name></Breed>"
        "<BodyWeights><Weight Date=\"01/06/2025\" Kg=\"300\" RegBW=\"0\"/></BodyWeights>"));
    EXPECT_EQ(horse->BreedID, 7);
    EXPECT_DOUBLE_EQ(horse->Data.ExpectedAdultWeight, 450);
    EXPECT_EQ(horse->Data.YoungHorseWorkIntensity, wiYoungLightTraining);
    ASSERT_EQ(horse->BodyWeights.Count(), 2);
    EXPECT_EQ(DelphiSerialToDate(horse->BodyWeights.GetWeight(0)->Date), QDate(2024, 6, 15));
    EXPECT_DOUBLE_EQ(horse->BodyWeights.GetWeight(0)->Weight, horse->BirthWeight());
    EXPECT_EQ(horse->BodyWeights.GetWeight(0)->WeightRegistration, 1);
    EXPECT_DOUBLE_EQ(horse->BodyWeights.GetWeight(1)->Weight, 300);
    EXPECT_GT(horse->Data.UserDefWeightGain, 0);
    EXPECT_DOUBLE_EQ(horse->LastPeriodsWeightGain, horse->Data.UserDefWeightGain);

    // Without a birth date no birth weight is made up.
    auto undated = Intake(QStringLiteral("<AnimalData><AnimalCategory>Young</AnimalCategory></AnimalData>"
                                         "<BodyWeights><Weight Date=\"01/06/2025\" Kg=\"300\" RegBW=\"0\"/></BodyWeights>"));
    ASSERT_EQ(undated->BodyWeights.Count(), 1);
    EXPECT_EQ(undated->BodyWeights.GetWeight(0)->WeightRegistration, 1);
}

// The weights an owner sent are the owner's: the newest survives the next start for every
// sex, also when it equals the breed's weight. Only a weight the sender marked theoretical
// stays so when it is the breed's weight, and the next start drops it.
TEST_F(WebHorseIntakeTest, TheNewestWeightTheOwnerSentSurvivesTheNextStart)
{
    struct TCase {
        const char* Category;
        const char* Sex;
        QString Weights;
        QList<double> Kept; // after the next start: the weighed ones after birth, in date order
    };
    const auto w = [](const char* Date, const char* Kg, const char* Mark = nullptr) {
        QString line = QStringLiteral("<Weight Date=\"%1\" Kg=\"%2\"").arg(QLatin1String(Date), QLatin1String(Kg));
        if (Mark)
            line += QStringLiteral(" RegBW=\"%1\"").arg(QLatin1String(Mark));
        return line + QStringLiteral("/>");
    };
    const TCase cases[] = {
        // The Fjord's mares weigh 450 kg, its stallions 480 kg; a gelding takes the mare's.
        {"Maintenance", "Castrate", w("01/05/2025", "430") + w("01/06/2025", "450"), {430, 450}},
        {"Maintenance", "Female", w("01/05/2025", "430") + w("01/06/2025", "450"), {430, 450}},
        {"Maintenance", "Male", w("01/05/2025", "430") + w("01/06/2025", "480"), {430, 480}},
        {"Maintenance", "Castrate", w("01/04/2025", "420") + w("01/05/2025", "430") + w("01/06/2025", "450"),
         {420, 430, 450}},
        {"Maintenance", "Castrate", w("01/05/2025", "430", "1") + w("01/06/2025", "450", "0"), {430}},
        {"Maintenance", "Castrate", w("01/05/2025", "430", "1") + w("01/06/2025", "470", "0"), {430, 470}},
        {"Young", "Female", w("01/05/2025", "300") + w("01/06/2025", "320"), {300, 320}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Category) + " " + c.Sex + " " + c.Weights.toStdString());
        auto horse = Intake(QStringLiteral("<Name>Webb</Name><AnimalData><BirthDate>15/06/2024</BirthDate><Sex>%1</Sex>"
                                           "<AnimalCategory>%2</AnimalCategory></AnimalData>"
                                           "<Breed><Name>Norwegian Fjord</Name></Breed><BodyWeights>%3</BodyWeights>")
                                .arg(QLatin1String(c.Sex), QLatin1String(c.Category), c.Weights));
        // The next start reads the horse as it was saved.
        QStringList sl;
        horse->HorseAsXML(sl, 0);
        QDomDocument document;
        ASSERT_TRUE(document.setContent(sl.join(u'\n')));
        THorse read;
        read.LoadFromXMLNode(TXmlNode(document.documentElement()));
        QList<double> kept;
        for (int i = 0; i < read.BodyWeights.Count(); ++i)
            if (const TWeight* weight = read.BodyWeights.GetWeight(i);
                weight->WeightRegistration == 1 && weight->Date > DateToDelphiSerial(read.Data.BirthDate))
                kept << weight->Weight;
        EXPECT_EQ(kept, c.Kept);
    }
}

TEST_F(WebHorseIntakeTest, AnimalDataRules)
{
    auto pregnant = Intake(QStringLiteral("<AnimalData><AnimalCategory>Pregnant</AnimalCategory>"
                                          "<WorkIntensity>Hard</WorkIntensity><ActiveHorse>-1</ActiveHorse></AnimalData>"
                                          "<BodyCondition>Thin</BodyCondition><ServerID> 42 </ServerID>"));
    EXPECT_EQ(pregnant->Data.GestationLength, 340);
    EXPECT_DOUBLE_EQ(pregnant->Data.UserDefWorkFactor, 0.75);
    EXPECT_TRUE(pregnant->Data.FreeToRoam);
    EXPECT_DOUBLE_EQ(pregnant->Data.BodyConditionFactor, 1.05);
    EXPECT_EQ(pregnant->ServerID(), 42);
    EXPECT_EQ(pregnant->BreedID, 0);

    // A value the intake cannot read fails it with a text; nothing is thrown.
    const QString bad[] = {QStringLiteral("<ServerID>12a</ServerID>"),
                           QStringLiteral("<AnimalData><AnimalCategory>Maintenance</AnimalCategory>"
                                          "<ActiveHorse>maybe</ActiveHorse></AnimalData>"),
                           QStringLiteral("<BodyWeights><Weight Date=\"01/06/2025\" Kg=\"300\" RegBW=\"x\"/></BodyWeights>")};
    for (const QString& children : bad) {
        SCOPED_TRACE(children.toStdString());
        bool ok = true;
        QString error;
        Intake(children, true, &ok, &error);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(WebHorseIntakeTest, DiaryOfAFullSampleWebHorse)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(ReadFileBytes(SampleWebHorse(QStringLiteral("WH-1001-01.xml")))));
    THorse horse;
    ASSERT_TRUE(horse.LoadFromWebHorseNode(doc.documentElement(), true));
    const QString images = TPreferences::UserDataImageFolder();
    const QString expected = QStringLiteral(
        "WebHorse ReceivedTxt 28/11/2026\r\n\r\n"
        "OwnerInfoTxt:\r\nCountryTxt: Norge\r\nNameTxt: Kari Lien\r\nEmailTxt: kari.lien@example.org\r\n"
        "PhoneTxt: +47 400 11 201\r\n\r\n"
        "OwnerMessageTxt:\r\nBella is an easy keeper. Can you help us with a winter ration?\r\n\r\n"
        "HeightTxt: 14.2\r\n"
        "ConditionTxt: Average\r\n"
        "Hay: Hay, medium cut\r\n"
        "Pasture: Pasture, summer  PastureQualityTxt: Average  HoursOnPastureTxt: 6\r\n\r\n"
        "\r\nPreviousDiseaseHistoryTxt:\r\n- Laminitis\r\n\r\n"
        "SavedTxt 1 AttachmentsTxt:\r\nImageTxt: ") + images + QStringLiteral("\r\nKari Lien_bella.jpg\r\n\r\n");
    EXPECT_EQ(Diary(horse), expected);
    EXPECT_EQ(horse.Data.ImageFileName, QStringLiteral("Kari Lien_bella.jpg"));
    EXPECT_EQ(horse.Data.HorseImageSource, hiUserHorse);
    EXPECT_EQ(ReadFileBytes(images + QStringLiteral("Kari Lien_bella.jpg")), SamplePicture());
    EXPECT_EQ(horse.WebHorseVarnholdID, QStringLiteral("WH-1001-01"));
    EXPECT_EQ(horse.BreedID, 7);
    EXPECT_TRUE(horse.Data.FreeToRoam);
    QStringList pictures;
    horse.GetWebHorseFiles(QStringLiteral(".jpg"), pictures);
    EXPECT_EQ(pictures, QStringList{QStringLiteral("Kari Lien_bella.jpg")});
}

TEST_F(WebHorseIntakeTest, AttachmentNamesStayInsideTheirFolder)
{
    const QString folder = FRoot.Path() + QStringLiteral("/names");
    QDir().mkpath(folder);
    struct TCase {
        QString Customer;
        QString Sent;
        QString Expected; // empty: refused
    };
    const QString longStem(300, u'x');
    const TCase cases[] = {
        {QStringLiteral("Ann"), QStringLiteral("../../x.jpg"), QStringLiteral("Ann_x.jpg")},
        {QStringLiteral("Ann"), QStringLiteral("/etc/x"), QStringLiteral("Ann_x")},
        {QStringLiteral("Ann"), QStringLiteral("a\\b.jpg"), QStringLiteral("Ann_b.jpg")},
        {QStringLiteral("Ann"), QStringLiteral(".."), QString()},
        {QStringLiteral("Ann"), QStringLiteral("."), QString()},
        {QStringLiteral("Ann"), QString(), QString()},
        {QStringLiteral("Ann"), QStringLiteral("dir/"), QString()},
        {QStringLiteral("Ann"), QStringLiteral("pic.j p*g"), QStringLiteral("Ann_pic")},
        {QStringLiteral("Ann"), QStringLiteral("a\tb\x01.png"), QStringLiteral("Ann_ab.png")},
        {QStringLiteral("A/B"), QStringLiteral("p.jpg"), SafeFileNamePart(QStringLiteral("A/B")) + QStringLiteral("_p.jpg")},
        {QString(), QStringLiteral("p.jpg"), QStringLiteral("p.jpg")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Sent.toStdString());
        QString why;
        const QString name = WebHorseAttachmentName(folder, c.Customer, c.Sent, &why);
        EXPECT_EQ(name, c.Expected);
        EXPECT_EQ(why.isEmpty(), !c.Expected.isEmpty());
        EXPECT_FALSE(name.contains(u'/'));
    }
    const QString cut = WebHorseAttachmentName(folder, QStringLiteral("Ann"), longStem + QStringLiteral(".jpg"));
    EXPECT_EQ(cut.size(), KMaxWebHorseFileNameLength);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("Ann_xxx")));
    EXPECT_TRUE(cut.endsWith(QStringLiteral(".jpg")));

    // A taken name gives way to a numbered one; the numbered one also fits the limit.
    WriteFileBytes(folder + QStringLiteral("/Ann_x.jpg"), "1");
    WriteFileBytes(folder + QStringLiteral("/Ann_x (2).jpg"), "2");
    EXPECT_EQ(WebHorseAttachmentName(folder, QStringLiteral("Ann"), QStringLiteral("x.jpg")),
              QStringLiteral("Ann_x (3).jpg"));
    WriteFileBytes(folder + u'/' + cut, "3");
    const QString second = WebHorseAttachmentName(folder, QStringLiteral("Ann"), longStem + QStringLiteral(".jpg"));
    EXPECT_EQ(second.size(), KMaxWebHorseFileNameLength);
    EXPECT_TRUE(second.endsWith(QStringLiteral(" (2).jpg")));

    // The writer itself takes only a plain name.
    QString why;
    EXPECT_FALSE(SaveWebHorseAttachment(folder, QStringLiteral("../y.txt"), QStringLiteral("YQ=="), false, &why));
    EXPECT_FALSE(QFile::exists(FRoot.Path() + QStringLiteral("/y.txt")));
}

TEST_F(WebHorseIntakeTest, HostileAttachmentsAreRenamedOrRefusedAndNothingLeavesTheFolders)
{
    const QByteArray picture = SamplePicture();
    QString files = FileElement(QStringLiteral("HORSE_IMAGE"), QStringLiteral("../../../evil.jpg"), picture)
                    + FileElement(QStringLiteral("feed_analysis_other"), QStringLiteral("/etc/passwd"), "text")
                    + FileElement(QStringLiteral("feed_analysis_xml"), QStringLiteral(".."), "<a/>")
                    + FileElement(QStringLiteral("feed_analysis_xml"), QStringLiteral("big.xml"),
                                  QByteArray(KMaxWebHorseFileBytes + 1, 'a'));
    TRecordingNotifier notifier;
    auto horse = Intake(QStringLiteral("<Customer Name=\"Eve/../..\"/><UserFiles>") + files
                        + QStringLiteral("</UserFiles>"));
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join(u'|').toStdString();
    const QString customer = SafeFileNamePart(QStringLiteral("Eve/../.."));
    EXPECT_EQ(horse->Data.HorseImageSource, hiUserHorse);
    EXPECT_EQ(horse->Data.ImageFileName, customer + QStringLiteral("_evil.jpg"));

    const QString root = FRoot.Path() + u'/';
    const QString images = QDir(root).relativeFilePath(TPreferences::UserDataImageFolder()) + u'/';
    const QString analyses = QDir(root).relativeFilePath(TPreferences::MyFeedAnalysesFolder()) + u'/';
    QStringList expected{images + customer + QStringLiteral("_evil.jpg"), analyses + customer + QStringLiteral("_passwd")};
    expected.sort();
    QStringList written;
    for (const QString& f : AllFiles())
        if (f.startsWith(images) || f.startsWith(analyses) || !f.contains(QStringLiteral("Lynvale3")))
            written << f;
    EXPECT_EQ(written, expected);

    const QString diary = Diary(*horse);
    EXPECT_TRUE(diary.contains(QStringLiteral("SavedTxt 2 AttachmentsTxt:")));
    EXPECT_TRUE(diary.contains(QStringLiteral("AttachmentNameRefusedTxt: ..\r\n")));
    EXPECT_TRUE(diary.contains(QStringLiteral("AttachmentTooLargeTxt: big.xml\r\n")));
    QStringList listed;
    horse->GetWebHorseFiles(QStringLiteral("passwd"), listed);
    EXPECT_EQ(listed, QStringList{customer + QStringLiteral("_passwd")});
}

TEST_F(WebHorseIntakeTest, ASecondHorseOfTheCustomerKeepsTheFirstPicture)
{
    const QByteArray picture = SamplePicture();
    const QString children = QStringLiteral("<Customer Name=\"Kari\"/><UserFiles>%1</UserFiles>");
    auto first = Intake(children.arg(FileElement(QStringLiteral("horse_image"), QStringLiteral("IMG_0001.jpg"), picture)));
    QImage other(8, 8, QImage::Format_RGB32);
    other.fill(Qt::red);
    QByteArray otherBytes;
    {
        QBuffer buffer(&otherBytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(other.save(&buffer, "PNG"));
    }
    auto second =
        Intake(children.arg(FileElement(QStringLiteral("horse_image"), QStringLiteral("IMG_0001.jpg"), otherBytes)));
    EXPECT_EQ(first->Data.ImageFileName, QStringLiteral("Kari_IMG_0001.jpg"));
    EXPECT_EQ(second->Data.ImageFileName, QStringLiteral("Kari_IMG_0001 (2).jpg"));
    const QString images = TPreferences::UserDataImageFolder();
    EXPECT_EQ(ReadFileBytes(images + first->Data.ImageFileName), picture);
    EXPECT_EQ(ReadFileBytes(images + second->Data.ImageFileName), otherBytes);
    EXPECT_TRUE(Diary(*second).contains(QStringLiteral("Kari_IMG_0001 (2).jpg\r\n")));

    // A picture that is none is reported and not counted; an unknown kind saves nothing.
    TRecordingNotifier notifier;
    auto broken = Intake(children.arg(FileElement(QStringLiteral("horse_image"), QStringLiteral("no.jpg"), "not a picture")
                                      + FileElement(QStringLiteral("video"), QStringLiteral("v.mp4"), "v")));
    EXPECT_EQ(notifier.Messages.size(), 1);
    EXPECT_EQ(broken->Data.HorseImageSource, hiCaveHorse);
    EXPECT_FALSE(Diary(*broken).contains(QStringLiteral("AttachmentsTxt:")));
    EXPECT_TRUE(Diary(*broken).contains(QStringLiteral("AttachmentNotSavedTxt: no.jpg")));
    EXPECT_EQ(WebHorseFileTypeFromString(QStringLiteral(" Feed_Analysis_XML ")), 2);
    EXPECT_EQ(WebHorseFileTypeFromString(QStringLiteral("feed_analysis")), 0);
}

TEST_F(WebHorseIntakeTest, FileReaderAndContactInfo)
{
    TRecordingNotifier notifier;
    const QString wrong = FRoot.Path() + QStringLiteral("/wrong.xml");
    WriteFileBytes(wrong, "<Root><Stable/></Root>");
    THorse horse;
    EXPECT_FALSE(horse.LoadFromWebHorseFile(wrong, false));
    const QString empty = FRoot.Path() + QStringLiteral("/empty.xml");
    WriteFileBytes(empty, "<Root/>");
    EXPECT_FALSE(horse.LoadFromWebHorseFile(empty, false));
    EXPECT_EQ(notifier.Messages, (QStringList{T("ErrorInFileTxt") + u' ' + wrong + QStringLiteral("\r\n") + T("WrongDocumentElementTxt") + QStringLiteral(" Stable"),
                                              T("ErrorInFileTxt") + u' ' + empty + QStringLiteral("\r\n") + T("CouldNotReadHorseFileTxt")}));

    const QString good = FRoot.Path() + QStringLiteral("/good.xml");
    WriteFileBytes(good, "<Root><Horse><Name>Bella</Name><Customer Name=\"Kari\" Phone=\"1\" Email=\"k@x\"/></Horse></Root>");
    ASSERT_TRUE(horse.LoadFromWebHorseFile(good, false));
    TRecordingOwnerContacts contacts;
    horse.AddWebHorseContactInfo();
    horse.AddWebHorseContactInfo();
    EXPECT_EQ(contacts.Added, QStringList{QStringLiteral("Kari|1|k@x")});
}

} // namespace
