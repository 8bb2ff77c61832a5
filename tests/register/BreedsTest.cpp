#include "register/breeds/uBreeds.h"

#include "foundation/settings/DeploymentSettings.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "foundation/core/SafeFiles.h"
#include "common/ScriptedHttpPeer.h"
#include "foundation/core/ShellServices.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
// Sets only id, name, the two weights and blood type; the breed starts with no aliases.
TBreedPtr MakeBreed(int id, const QString& name, double male, double female, TBloodType blood)
{
    auto b = std::make_shared<TBreed>();
    b->BreedID = id;
    b->GlobalName = name;
    b->MaleWeight = male;
    b->FemaleWeight = female;
    b->BloodType = blood;
    return b;
}

// A fatal gtest assertion inside a helper only returns from the helper, so the calling test keeps
// running after a failed write.
void WriteFile(const QString& fileName, const QByteArray& bytes)
{
    ASSERT_TRUE(SaveFileAtomically(fileName, bytes));
}

class BreedsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test writes files when the temporary
        // root is missing.
        ASSERT_TRUE(FRoot.IsValid());
    }
    TTempDataRoot FRoot;
    TRecordingNotifier FNotifier;
};
} // namespace

TEST_F(BreedsTest, BreedJsonRoundTripsWithEscapedTexts)
{
    // The name holds a quote and a backslash to check escaping, and 320.4 checks that weights are
    // written as whole numbers.
    auto b = MakeBreed(-2, QStringLiteral("Valley \"Pony\" \\ one"), 320.4, 300, btFullBlood);
    b->AddAlias(47, QStringLiteral("Dal\"ponni"));
    b->AddAlias(44, QStringLiteral("Valley Pony"));
    const QString json = b->AsJson();
    // Aliases come out ordered by country key: 44 precedes 47 although 47 was added first, and the
    // expected prefix stops after the first alias.
    EXPECT_TRUE(json.startsWith(QStringLiteral("{\"id\": \"-2\", \"name\": \"Valley \\\"Pony\\\" \\\\ one\", "
                                               "\"maleweight\": \"320\", \"femaleweight\": \"300\", "
                                               "\"bloodtype\": \"2\", \"namealias\": [{\"44\": \"Valley Pony\"}, ")))
        << json.toStdString();
    QJsonParseError error;
    // Parsing with QJsonDocument proves the hand-written text is valid JSON before LoadFromJson
    // reads it back.
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    TBreed back;
    back.LoadFromJson(doc.object());
    EXPECT_EQ(back.BreedID, -2);
    EXPECT_EQ(back.GlobalName, b->GlobalName);
    // The 0.4 was lost when writing, so the read-back weight is 320.0, not 320.4.
    EXPECT_EQ(back.MaleWeight, 320.0);
    EXPECT_EQ(back.BloodType, btFullBlood);
    EXPECT_EQ(back.Alias, b->Alias);

    // The user file with that breed loads it again.
    TBreeds user;
    user.AddBreed(b);
    // Same breed through the user file, so a quote inside an alias must also survive the file
    // round trip.
    ASSERT_TRUE(user.SaveUserBreedsToJSONFile(TBreeds::UserBreedsFileName()));
    TBreeds again;
    again.LoadUserBreedsFromJsonFile(TBreeds::UserBreedsFileName());
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again.GetBreed(-2)->DisplayName(47), QStringLiteral("Dal\"ponni"));
}

TEST_F(BreedsTest, UserFileSharesStandardBreedsAndKeepsUnknownPicks)
{
    GStandardBreeds()->AddBreed(MakeBreed(17, QStringLiteral("Hanoverian"), 620, 570, btWarmBlood));
    // Entries: 17 names a standard breed by id only, 23 is unknown, id 0 is skipped, and -1 is an
    // own breed whose weight "4,5e2" is read with a comma decimal as 450.
    GUserBreeds()->LoadUserBreedsFromJson(QStringLiteral(
        "{\"breeds\": [{\"id\": \"17\"}, {\"id\": \"23\"}, {\"id\": \"0\", \"name\": \"skip\"}, "
        "{\"id\": \"-1\", \"name\": \"Own\", \"maleweight\": \"4,5e2\"}]}"));
    // Only 17 and -1 load; 23 is not found and 0 is dropped.
    EXPECT_EQ(GUserBreeds()->Count(), 2);
    // The user register shares the standard breed's pointer rather than holding its own copy.
    EXPECT_EQ(GUserBreeds()->GetBreed(17), GStandardBreeds()->GetBreed(17));
    EXPECT_EQ(GUserBreeds()->GetBreed(-1)->MaleWeight, 450.0);
    // 23 was not loaded (offline): the save keeps the pick.
    const QJsonDocument saved = QJsonDocument::fromJson(GUserBreeds()->UserBreedsAsJson().toUtf8());
    const QJsonArray items = saved.object().value(QStringLiteral("breeds")).toArray();
    // Three entries: the two loaded breeds and the unresolved pick 23, which is written last; a
    // standard breed is written as its id alone.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].toObject(), QJsonObject({{QStringLiteral("id"), QStringLiteral("17")}}));
    EXPECT_EQ(items[2].toObject(), QJsonObject({{QStringLiteral("id"), QStringLiteral("23")}}));

    TBreeds invalid;
    // LoadUserBreedsFromJson swallows a parse error and loads nothing, while LoadFromJson below
    // throws ELynvaleException for text that is not JSON.
    invalid.LoadUserBreedsFromJson(QStringLiteral("{\"breeds\": [")); // invalid JSON loads nothing
    EXPECT_EQ(invalid.Count(), 0);
    EXPECT_THROW(invalid.LoadFromJson(QStringLiteral("nope")), ELynvaleException);
}

TEST_F(BreedsTest, LegacyXmlKeepsTheFirstOfEqualNamesAndRenamesADamagedFile)
{
    const QString fileName = FRoot.Path() + QStringLiteral("/Breeds.xml");
    // Two breeds share the name Fjord; the file has no ids, and the first Fjord has one good
    // alias, one with key 0 and one with an empty value.
    WriteFile(fileName, "<Breeds><Breed><Name>Fjord</Name><MaleWeight>460</MaleWeight>"
                        "<BloodType>Warmblood</BloodType><NameAlias><Alias Key=\"47\" Value=\"Fjordhest\"/>"
                        "<Alias Key=\"0\" Value=\"x\"/><Alias Key=\"46\" Value=\"\"/></NameAlias></Breed>"
                        "<Breed><Name>Fjord</Name><MaleWeight>1</MaleWeight></Breed>"
                        "<Breed><Name>Shire</Name></Breed></Breeds>");
    TBreeds breeds;
    breeds.LoadFromXMLFile(fileName);
    // The second Fjord is dropped, so its weight 1 never replaces 460.
    ASSERT_EQ(breeds.Count(), 2);
    EXPECT_EQ(breeds.GetBreed(QStringLiteral("Fjord"))->MaleWeight, 460.0);
    // Breeds without ids get negative ids in file order: Fjord -1, Shire -2; the dropped duplicate
    // takes no id.
    EXPECT_EQ(breeds.GetBreed(QStringLiteral("Fjord"))->BreedID, -1);
    // The key-0 alias and the empty one are discarded, leaving only 47.
    EXPECT_EQ(breeds.GetBreed(QStringLiteral("Fjord"))->Alias.size(), 1u);
    EXPECT_EQ(breeds.GetBreed(QStringLiteral("Fjord"))->BloodType, btWarmBlood);
    EXPECT_EQ(breeds.GetBreed(QStringLiteral("Shire"))->BreedID, -2);

    // A truncated document: nothing loads, the file is renamed with the "_Error" suffix and one
    // message is sent.
    WriteFile(fileName, "<Breeds><Breed><Name>Fjord</Name>");
    TBreeds damaged;
    damaged.LoadFromXMLFile(fileName);
    EXPECT_EQ(damaged.Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(fileName));
    EXPECT_TRUE(QFileInfo::exists(fileName + QStringLiteral("_Error")));
    EXPECT_EQ(FNotifier.Messages.size(), 1);
}

TEST_F(BreedsTest, NamesAndLookups)
{
    auto dutch = MakeBreed(18, QStringLiteral("Dutch Warmblood"), 620, 570, btWarmBlood);
    dutch->AddAlias(31, QStringLiteral("KWPN"));
    dutch->AddAlias(44, QStringLiteral("Dutch Warmblood (KWPN)"));
    EXPECT_EQ(dutch->DisplayName(31), QStringLiteral("Dutch Warmblood (KWPN)"));
    // Country 47 has no alias, so the global name is shown.
    EXPECT_EQ(dutch->DisplayName(47), QStringLiteral("Dutch Warmblood"));
    EXPECT_EQ(dutch->GetAdultWeight(seCastrate), 0.0);

    TBreeds breeds;
    breeds.AddBreed(dutch);
    breeds.AddBreed(MakeBreed(-1, QStringLiteral("Pony1"), 300, 280, btColdBlood));
    // An empty name and a second breed with the already used id 7.
    breeds.AddBreed(MakeBreed(7, QString(), 0, 0, btColdBlood));
    breeds.AddBreed(MakeBreed(7, QStringLiteral("duplicate id"), 0, 0, btColdBlood));
    // The second id 7 is rejected, so three breeds remain.
    EXPECT_EQ(breeds.Count(), 3);
    EXPECT_EQ(breeds.MinExistingNegativeID, -1);
    // Trailing digits are dropped from the requested name: the base is Pony, Pony1 is taken, so
    // Pony2 is returned.
    EXPECT_EQ(breeds.GetFirstFreeBreedName(QStringLiteral("Pony12")), QStringLiteral("Pony2"));
    QStringList names;
    breeds.GetBreedNames(47, names);
    // A breed without a name is listed as the translated BreedTxt text followed by its id.
    EXPECT_TRUE(names.contains(TranslateText(QStringLiteral("BreedTxt")) + QStringLiteral("7")));
    breeds.ResetNegativeIDSequence();
    // After the reset the sequence restarts below MinExistingNegativeID: -1 gives -2.
    EXPECT_EQ(breeds.GetNextNegativeID(), -2);
}

TEST_F(BreedsTest, OffLineUserFileIsAdoptedOnceAndKept)
{
    WriteFile(TBreeds::OffLineUserBreedsFileName(), "{\"breeds\": [{\"id\": \"-1\", \"name\": \"Old\"}]}");
    // With no user file yet, the offline file is copied over and itself stays in place.
    EXPECT_TRUE(AdoptOffLineUserBreedsFile());
    EXPECT_EQ(ReadFileBytes(TBreeds::UserBreedsFileName()), ReadFileBytes(TBreeds::OffLineUserBreedsFileName()));
    EXPECT_TRUE(QFileInfo::exists(TBreeds::OffLineUserBreedsFileName()));
    WriteFile(TBreeds::UserBreedsFileName(), "{\"breeds\": []}");
    // An existing user file is never replaced: adoption returns false and leaves its bytes.
    EXPECT_FALSE(AdoptOffLineUserBreedsFile());
    EXPECT_EQ(ReadFileBytes(TBreeds::UserBreedsFileName()), QByteArray("{\"breeds\": []}"));
    EXPECT_TRUE(TBreeds::UserBreedsFileName().contains(QStringLiteral("/UserData/")));
}

namespace {
class BreedsServerTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        // Stops when the base SetUp failed, because the server fields would not be usable.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(FRoot.IsValid());
        // Without this flag LoadFromServer sends no request (see OfflineSendsNothing).
        SetStartedOnline(true);
    }
    void TearDown() override
    {
        TStandInServerTest::TearDown();
    }
    TTempDataRoot FRoot;
    TRecordingNotifier FNotifier;
};
} // namespace

TEST_F(BreedsServerTest, ServerBreedsAreStoredWrapped)
{
    TBreeds breeds;
    QString json;
    ASSERT_TRUE(breeds.LoadFromServer(json));
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
    const QByteArray stored = ReadFileBytes(TBreeds::BreedsFilename());
    // The stored file starts with the UTF-8 byte order mark and wraps the server's list in a
    // "breeds" object.
    EXPECT_TRUE(stored.startsWith("\xEF\xBB\xBF{\"breeds\": ["));
    breeds.LoadFromJSONFile(TBreeds::BreedsFilename());
    EXPECT_GE(breeds.Count(), 15);
    bool blood[3] = {false, false, false};
    for (const TBreedPtr& b : breeds.GetBreeds()) {
        EXPECT_GT(b->BreedID, 0);
        EXPECT_GT(b->FemaleWeight, 0);
        // BloodType is used as an index 0 to 2, to check that server breeds cover all three types.
        blood[b->BloodType] = true;
    }
    EXPECT_TRUE(blood[0] && blood[1] && blood[2]);
    EXPECT_EQ(breeds.GetBreed(3)->DisplayName(47), QStringLiteral("Fjordhest"));
    // The request goes to the legacy breeds path of the server.
    EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("GET /horse_api/breeds/legacy/")));
}

TEST_F(BreedsServerTest, AFailedAnswerLeavesTheStoredCopy)
{
    const QByteArray old = "{\"breeds\": [{\"id\": \"1\", \"name\": \"Old\"}]}";
    // Each fault makes the first breeds request fail: two error statuses, an unreadable body and a
    // late answer.
    const char* faults[] = {"horse_api/breeds/:1:status=500", "horse_api/breeds/:1:status=404",
                            "horse_api/breeds/:1:badbody", "horse_api/breeds/:1:delay=3000"};
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        // The old copy is rewritten and faults cleared on every pass, so one case cannot leak into
        // the next.
        WriteFile(TBreeds::BreedsFilename(), old);
        FNotifier.Messages.clear();
        ASSERT_TRUE(Server->ClearFaults());
        ASSERT_TRUE(Server->AddFault(QString::fromLatin1(fault)));
        // Only the delay case shrinks the time scale, so its wait ends quickly; the others keep
        // normal timing.
        SetHttpTimeScale(QByteArray(fault).contains("delay") ? 0.01 : 1);
        TBreeds breeds;
        QString json;
        EXPECT_FALSE(breeds.LoadFromServer(json));
        EXPECT_TRUE(json.isEmpty());
        // A failed download must not touch the stored copy.
        EXPECT_EQ(ReadFileBytes(TBreeds::BreedsFilename()), old);
        ASSERT_EQ(FNotifier.Messages.size(), 1);
        EXPECT_TRUE(FNotifier.Messages[0].startsWith(TranslateText(QStringLiteral("BreedsNotLoadedTxt"))));
    }
}

TEST_F(BreedsServerTest, AnEmptyListIsNoBreedList)
{
    TScriptedHttpPeer peer;
    TDeploymentSettings settings = DeploymentSettings();
    // A scripted peer stands in as the production server so the test controls the exact body.
    settings.ProductionBaseURL = peer.BaseUrl();
    SetDeploymentSettings(settings);
    const QByteArray old = "{\"breeds\": [{\"id\": \"1\", \"name\": \"Old\"}]}";
    // An empty array, an array without objects and a lone object are all refused as a breed list.
    for (const QByteArray& body : {QByteArray("[]"), QByteArray("[1, 2]"), QByteArray("{\"id\": \"3\"}")}) {
        SCOPED_TRACE(body.constData());
        WriteFile(TBreeds::BreedsFilename(), old);
        FNotifier.Messages.clear();
        peer.Answer = TScriptedHttpPeer::HttpAnswer(200, body, "application/json");
        TBreeds breeds;
        QString json;
        EXPECT_FALSE(breeds.LoadFromServer(json));
        EXPECT_EQ(ReadFileBytes(TBreeds::BreedsFilename()), old);
        EXPECT_EQ(FNotifier.Messages.size(), 1);
    }
}

TEST_F(BreedsServerTest, OfflineSendsNothing)
{
    SetStartedOnline(false);
    TBreeds breeds;
    QString json;
    // Counts breeds requests already logged, so the check below proves no new request was sent.
    const int before = Server->LogLines().filter(QStringLiteral("breeds")).size();
    EXPECT_FALSE(breeds.LoadFromServer(json));
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
    EXPECT_EQ(Server->LogLines().filter(QStringLiteral("breeds")).size(), before);
    // Offline nothing is downloaded, so no stored copy appears.
    EXPECT_FALSE(QFileInfo::exists(TBreeds::BreedsFilename()));
}

// A damaged user file is told, kept byte for byte under the next free "_Error" name before
// a save can replace it, and the breeds that can still be read are loaded and saved again.
TEST_F(BreedsTest, DamagedUserFileIsToldKeptAndItsReadableBreedsLoaded)
{
    const QByteArray good = "{\"breeds\": [{\"id\": \"-1\", \"name\": \"Fjord cross\", \"maleweight\": \"480\"}, "
                            "{\"id\": \"-2\", \"name\": \"Moor pony\", \"maleweight\": \"300\"}]}";
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        QStringList Loaded;
    };
    const TCase cases[] = {
        {"truncated", good.left(good.indexOf("Moor") + 6), {"Fjord cross"}},
        {"a garbled breed between two good ones",
         QByteArray(good).replace("{\"id\": \"-2\"", "{\"id\": \"-3\", \"name\" \"Broken\"}, {\"id\": \"-2\"").replace("]}", ""),
         {"Fjord cross", "Moor pony"}},
        {"no JSON at all", QByteArray("\x00\x01 not a breed file", 20), {}},
        {"an object where the breeds array belongs", QByteArray("{\"breeds\": {\"id\": \"-1\"}}"), {}},
    };
    const QString fileName = TBreeds::UserBreedsFileName();
    QDir().mkpath(QFileInfo(fileName).path());
    // An older "_Error" copy already exists, so the copies made here start at "_Error2".
    WriteFile(fileName + QStringLiteral("_Error"), "an older damaged file");
    int errorCopy = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(fileName, c.Bytes);
        FNotifier.Messages.clear();
        TBreeds user;
        user.LoadUserBreedsFromJsonFile(fileName);

        // errorCopy steps 2, 3, 4, 5 over the four cases; each damaged file takes the next free
        // name.
        const QString kept = fileName + QStringLiteral("_Error") + QString::number(++errorCopy);
        ASSERT_EQ(FNotifier.Messages.size(), 1);
        // The message names the file and ends with the copy's path.
        EXPECT_TRUE(FNotifier.Messages.first().contains(QStringLiteral("UserBreeds.json"))) << FNotifier.Messages.first().toStdString();
        EXPECT_TRUE(FNotifier.Messages.first().endsWith(kept)) << FNotifier.Messages.first().toStdString();
        EXPECT_EQ(ReadFileBytes(kept), c.Bytes);
        QStringList names;
        for (const TBreedPtr& b : user.GetBreeds())
            names << b->GlobalName;
        EXPECT_EQ(names, c.Loaded);

        // The next save writes what was read; the kept copy stays as it was.
        ASSERT_TRUE(user.SaveUserBreedsToJSONFile(fileName));
        TBreeds again;
        again.LoadUserBreedsFromJsonFile(fileName);
        EXPECT_EQ(again.Count(), c.Loaded.size());
        // Still one message: the saved file reads without complaint.
        EXPECT_EQ(FNotifier.Messages.size(), 1);
        EXPECT_EQ(ReadFileBytes(kept), c.Bytes);
    }
    // The older copy is never overwritten.
    EXPECT_EQ(ReadFileBytes(fileName + QStringLiteral("_Error")), QByteArray("an older damaged file"));
}

// A user breed with a value that cannot be read (a weight in words, a blood type or id that
// is no whole number, an alias without a country) marks the file as damaged: one message
// names each value, the untouched file is kept beside it and the readable breeds load. A
// weight stays in the file as it was typed (the breed reads 0 for it), so it is told again
// at the next read, with the same copy; what is saved of the others reads without a word.
TEST_F(BreedsTest, UnreadableValuesOfTheUserFileAreToldOnceAndItsBytesKept)
{
    const QString fileName = TBreeds::UserBreedsFileName();
    QDir().mkpath(QFileInfo(fileName).path());
    const struct {
        const char* Name;
        QByteArray Breed;
        QString Told;
        int Loaded;
        QByteArray Kept = {}; // the typed value the saved file holds
    } cases[] = {
        {"a weight in words", R"({"id": "-3", "name": "Fjord cross", "maleweight": "heavy", "femaleweight": "480"})",
         QStringLiteral("Fjord cross: maleweight: heavy"), 2, R"("maleweight": "heavy", "femaleweight": "480")"},
        {"a weight as an object", R"({"id": "-3", "name": "Fjord cross", "femaleweight": {"kg": 480}})",
         QStringLiteral("Fjord cross: femaleweight: {...}"), 2, R"("femaleweight": {"kg":480})"},
        {"a blood type that is no whole number", R"({"id": "-3", "name": "Fjord cross", "bloodtype": "warm"})",
         QStringLiteral("Fjord cross: bloodtype: warm"), 2},
        {"an alias without a country", R"({"id": "-3", "name": "Fjord cross", "namealias": [{"Norway": "Fjordkryss"}]})",
         QStringLiteral("Fjord cross: namealias:"), 2},
        {"an id in words", R"({"id": "seven", "name": "Lost"})", QStringLiteral("Lost: id: seven"), 1},
        {"no breed at all", R"("Fjord cross")", QStringLiteral("breeds[2]"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes the file and all its copies, so each case's copy is the plain "_Error" name.
        for (const QString& name : QDir(QFileInfo(fileName).path()).entryList({QStringLiteral("UserBreeds.json*")}))
            QFile::remove(QFileInfo(fileName).dir().filePath(name));
        // The readable Moor pony comes first; the case's entry is second, which the message calls
        // breeds[2].
        const QByteArray bytes = R"({"breeds": [{"id": "-1", "name": "Moor pony", "maleweight": "300"}, )" + c.Breed + "]}";
        WriteFile(fileName, bytes);
        FNotifier.Messages.clear();
        TBreeds user;
        user.LoadUserBreedsFromJsonFile(fileName);
        ASSERT_EQ(FNotifier.Messages.size(), 1);
        EXPECT_TRUE(FNotifier.Messages.first().contains(c.Told)) << FNotifier.Messages.first().toStdString();
        EXPECT_EQ(ReadFileBytes(fileName + QStringLiteral("_Error")), bytes);
        // Two when only a value fails; one when the id fails or the entry is no object.
        EXPECT_EQ(user.Count(), c.Loaded);
        ASSERT_TRUE(user.GetBreed(-1));
        EXPECT_DOUBLE_EQ(user.GetBreed(-1)->MaleWeight, 300.0);

        ASSERT_TRUE(user.SaveUserBreedsToJSONFile(fileName));
        // An unreadable weight is written back as typed; an object value is written compactly, as
        // {"kg":480}.
        EXPECT_TRUE(ReadFileBytes(fileName).contains(c.Kept)) << ReadFileBytes(fileName).toStdString();
        TBreeds again;
        again.LoadUserBreedsFromJsonFile(fileName);
        // Only a kept weight is told again on the next read.
        EXPECT_EQ(FNotifier.Messages.size(), c.Kept.isEmpty() ? 1 : 2);
        EXPECT_EQ(again.Count(), c.Loaded);
        // The second read's complaint does not replace the copy of the original bytes.
        EXPECT_EQ(ReadFileBytes(fileName + QStringLiteral("_Error")), bytes);
        if (c.Kept.isEmpty())
            continue;
        EXPECT_TRUE(FNotifier.Messages.last().contains(c.Told)) << FNotifier.Messages.last().toStdString();
        // The same bytes read again take the copy that holds them; a weight set replaces the text.
        ASSERT_TRUE(again.SaveUserBreedsToJSONFile(fileName));
        TBreeds third;
        third.LoadUserBreedsFromJsonFile(fileName);
        ASSERT_EQ(FNotifier.Messages.size(), 3);
        // Reading the same bytes again gives the same message, so the existing copy holding them
        // is reused rather than a new name taken.
        EXPECT_EQ(FNotifier.Messages[2], FNotifier.Messages[1]);
        third.GetBreed(-3)->MaleWeight = 500;
        third.GetBreed(-3)->FemaleWeight = 470;
        // Setting real weights replaces the typed text in the next save.
        ASSERT_TRUE(third.SaveUserBreedsToJSONFile(fileName));
        EXPECT_TRUE(ReadFileBytes(fileName).contains(R"("maleweight": "500", "femaleweight": "470")"))
            << ReadFileBytes(fileName).toStdString();
    }
}

// A user-breeds file that cannot be written is named in the message, with the reason.
TEST_F(BreedsTest, AFailedUserBreedsSaveNamesTheFile)
{
    TBreeds user;
    user.AddBreed(MakeBreed(-2, QStringLiteral("Fjord cross"), 450, 420, btWarmBlood));
    // A folder in place of the file: the save cannot replace it.
    const QString fileName = TPreferences::UserDataFolder() + QStringLiteral("BlockedUserBreeds.json");
    // A folder stands where the file must go, so the save cannot replace it.
    ASSERT_TRUE(QDir().mkpath(fileName + QStringLiteral("/inside")));
    EXPECT_FALSE(user.SaveUserBreedsToJSONFile(fileName));
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    // The failure message names the file that could not be written.
    EXPECT_TRUE(FNotifier.Messages[0].contains(fileName)) << FNotifier.Messages[0].toStdString();
    EXPECT_TRUE(QFileInfo(fileName).isDir());
}
