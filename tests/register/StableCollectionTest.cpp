// The stable collection: keys, look-ups, unique names, UserData.xml saves and the
// registration of a stable with its horses on the server.
#include "StableTestSupport.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingServerMirror.h"
#include "common/ScriptedHttpPeer.h"
#include "foundation/text/ComRut.h"
#include "foundation/settings/DeploymentSettings.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/uLogs.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSet>

namespace {

// The account's server answers the look-up of a stable's copy with 404: no horse is
// adopted from it, and the program stays online for the calls the recording mirror takes.
class TNoServerCopies {
public:
    TNoServerCopies()
    {
        FPeer.Answer = TScriptedHttpPeer::HttpAnswer(404, "{}");
        TDeploymentSettings settings = DeploymentSettings();
        settings.ProductionBaseURL = FPeer.BaseUrl();
        SetDeploymentSettings(settings);
    }

private:
    TScriptedHttpPeer FPeer;
};

class StableCollectionTest : public StableFixture {
protected:
    void SetUp() override
    {
        StableFixture::SetUp();
        QDir().mkpath(TPreferences::UserDataFolder());
        QDir().mkpath(TPreferences::TempFolder());
    }
    TTempDataRoot FRoot;
};

TEST_F(StableCollectionTest, KeysAndLookUps)
{
    TStableCollection collection;
    QSet<int> keys;
    for (int i = 0; i < 20; ++i)
        keys.insert(collection.AddStable(std::make_unique<TStable>(QStringLiteral("Stable %1").arg(i))));
    EXPECT_EQ(keys.size(), 20);
    for (int key : keys) {
        EXPECT_GE(key, 0);
        EXPECT_LE(key, TStableCollection::MaxKey);
    }
    EXPECT_EQ(collection.TotalCount(), 20);
    EXPECT_EQ(collection.ArchivedCount(), 0);

    const int main = collection.AddStable(std::make_unique<TStable>(QStringLiteral("Main Stable")));
    EXPECT_EQ(collection.GetStable(QStringLiteral("main stable")), collection.GetStable(main));
    EXPECT_TRUE(collection.HasStable(QStringLiteral("MAIN STABLE")));
    EXPECT_EQ(collection.GetStableName(main), QStringLiteral("Main Stable"));
    EXPECT_TRUE(collection.GetStableName(-5).isEmpty());

    QStringList names = {QStringLiteral("old")};
    collection.GetStableList(names);
    EXPECT_EQ(names.size(), 21);
    EXPECT_EQ(names.first(), QStringLiteral("Main Stable"));

    TStable outsider(QStringLiteral("Outsider"));
    collection.RemoveStable(&outsider);
    collection.RemoveStable(nullptr);
    EXPECT_EQ(collection.TotalCount(), 21);
    collection.RemoveStable(collection.GetStable(main));
    EXPECT_FALSE(collection.HasStable(main));
    EXPECT_EQ(collection.TestReportStables(),
              QStringLiteral("TestReport TStableCollection\r\n#Stables = 20\r\n#Active Stables = 20\r\n#Archived Stables = 0"));
}

TEST_F(StableCollectionTest, UniqueNamesCountLocalAndServerNames)
{
    TRecordingServerMirror mirror;
    GStableCollection().AddStable(std::make_unique<TStable>(QStringLiteral("Yard")));
    mirror.ServerStableNames = {QStringLiteral("Yard (2)")};
    EXPECT_EQ(GServerStableCollection().GetUniqueStableName(QStringLiteral("Yard")), QStringLiteral("Yard (3)"));
    EXPECT_EQ(GServerStableCollection().GetUniqueStableName(QStringLiteral("Barn")), QStringLiteral("Barn"));

    TStable stable(QStringLiteral("Yard"));
    stable.AddHorse(Horse(QStringLiteral("Bella"), true));
    mirror.ServerHorseNames = {QStringLiteral("Bella (2)")};
    EXPECT_EQ(GServerStableCollection().GetUniqueHorseName(stable, QStringLiteral("bella")), QStringLiteral("bella (3)"));
}

TEST_F(StableCollectionTest, RationNameWithUserInputProposesTheNextFreeName)
{
    TRecordingServerMirror mirror;
    THorse horse(QStringLiteral("Bella"));
    horse.FeedList->FeedListName = QStringLiteral("Summer");
    QString suggested;
    const QString name = GServerStableCollection().GetUniqueFeedListNameWithUserInput(
        horse, [&](const QString&, const QString& Suggested, QString& Accepted) {
            suggested = Suggested;
            Accepted = Suggested;
            return true;
        });
    EXPECT_EQ(suggested, QStringLiteral("Summer (2)"));
    EXPECT_EQ(name, QStringLiteral("Summer (2)"));
    const QString log = ReadUtf8TextFile(ServerLogFileName());
    EXPECT_TRUE(log.contains(QStringLiteral("  [RationName] USERINPUT  Horse=\"Bella\" Original=\"Summer\" Suggested=\"Summer (2)\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("  [RationName] USERINPUT RESULT  Horse=\"Bella\" Final=\"Summer (2)\"")));

    const QString cancelled = GServerStableCollection().GetUniqueFeedListNameWithUserInput(
        horse, [](const QString&, const QString&, QString&) { return false; });
    EXPECT_TRUE(cancelled.isEmpty());
}

TEST_F(StableCollectionTest, SaveUserDataWritesTheWorkingCollectionUnlessLoading)
{
    GStableCollection().AddStable(std::make_unique<TStable>(QStringLiteral("North")));
    const QString file = TPreferences::UserDataFolder() + QStringLiteral("UserData.xml");
    {
        TUserDataLoadingScope loading;
        GServerStableCollection().SaveUserData(QStringLiteral("Test "));
        EXPECT_FALSE(QFile::exists(file));
    }
    EXPECT_FALSE(UserDataLoading());
    GServerStableCollection().SaveUserData(QStringLiteral("Test "));
    ASSERT_TRUE(QFile::exists(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n  <StableCollection>\r\n    <Stable>"));
    EXPECT_TRUE(bytes.endsWith("</StableCollection>\r\n"));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(bytes));
    TStable read;
    read.LoadFromXMLNode(doc.documentElement().firstChildElement(QStringLiteral("Stable")));
    EXPECT_EQ(read.Name(), QStringLiteral("North"));
}

TEST_F(StableCollectionTest, RegistrationStopsAtTheFirstFailure)
{
    TNoServerCopies server;
    TRecordingServerMirror mirror;
    SetServerOnline(true);
    TStable stable(QStringLiteral("Yard"));
    stable.SetServerID(5);
    std::vector<THorse*> horses;
    for (const char* name : {"First", "Second", "Third"}) {
        auto horse = Eating(QString::fromLatin1(name), 101, 1.0, 1.0);
        horse->FeedList->FeedListName = QStringLiteral("Own name");
        horses.push_back(horse.get());
        stable.AddHorse(std::move(horse));
    }
    mirror.CreateHorseResults = {TRecordingServerMirror::Created(41), TRecordingServerMirror::Failure(409)};
    mirror.CreateRationResults = {TRecordingServerMirror::Created(61)};

    QStringList errors;
    GServerStableCollection().RegisterStableAndHorses(stable, errors);
    EXPECT_EQ(horses[0]->ServerID(), 41);
    EXPECT_EQ(horses[0]->FeedList->FeedListName, QStringLiteral("Own name"));
    EXPECT_EQ(horses[0]->FeedList->ServerID(), 61);
    EXPECT_EQ(horses[1]->ServerID(), 0);
    EXPECT_EQ(horses[2]->ServerID(), 0);
    EXPECT_EQ(mirror.Count(QStringLiteral("ServerCreateHorse ")), 2);
    EXPECT_EQ(mirror.Count(QStringLiteral("ServerCreateStable")), 0);
    const QString phrase = TranslateTextLowerFirst(QStringLiteral("CouldNotBeSavedTxt")) + QStringLiteral(" ") +
                           TranslateTextLowerFirst(QStringLiteral("OnServerTxt")) + QStringLiteral(":");
    EXPECT_EQ(errors, QStringList({TranslateText(QStringLiteral("ErrorTxt")) + QStringLiteral("!"),
                                   TranslateText(QStringLiteral("HorseTxt")) + QStringLiteral(": Second ") + phrase,
                                   QString(), CodeText(409)}));
}

// Registering a horse keeps its ration's own name; only an empty or taken one changes.
TEST_F(StableCollectionTest, RegistrationKeepsTheRationName)
{
    const QString ration = TranslateText(QStringLiteral("RationTxt"));
    const struct {
        QString Own;
        QStringList OnServer;
        QString Expected;
    } cases[] = {
        {QStringLiteral("Blakken"), {}, QStringLiteral("Blakken")},
        {QString(), {}, ration},
        {QStringLiteral("Winter"), {QStringLiteral("Winter")}, QStringLiteral("Winter (2)")},
    };
    TNoServerCopies server;
    for (const auto& c : cases) {
        TRecordingServerMirror mirror;
        mirror.ServerRationNames = c.OnServer;
        SetServerOnline(true);
        TStable stable(QStringLiteral("Yard"));
        stable.SetServerID(5);
        auto horse = Eating(QStringLiteral("Bella"), 101, 1.0, 1.0);
        horse->FeedList->FeedListName = c.Own;
        THorse* bella = horse.get();
        stable.AddHorse(std::move(horse));
        mirror.CreateHorseResults = {TRecordingServerMirror::Created(41)};
        mirror.CreateRationResults = {TRecordingServerMirror::Created(61)};
        EXPECT_TRUE(GServerStableCollection().RegisterStableAndHorses(stable).Success) << c.Own.toStdString();
        EXPECT_EQ(bella->FeedList->FeedListName, c.Expected) << c.Own.toStdString();
    }
}

TEST_F(StableCollectionTest, FailedRationCreateShowsItsOwnStatus)
{
    TNoServerCopies server;
    TRecordingServerMirror mirror;
    SetServerOnline(true);
    TStable stable(QStringLiteral("Yard"));
    stable.AddHorse(Eating(QStringLiteral("Bella"), 101, 1.0, 1.0));
    mirror.CreateRationResults = {TRecordingServerMirror::Failure(500)};
    QStringList errors;
    GServerStableCollection().RegisterStableAndHorses(stable, errors);
    EXPECT_GT(stable.ServerID(), 0);
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors.at(1).startsWith(TranslateText(QStringLiteral("HorseTxt")) + QStringLiteral(": Bella.") +
                                        TranslateText(QStringLiteral("RationTxt")) + QStringLiteral(" ")));
    EXPECT_EQ(errors.at(2), CodeText(500));

    const TServerOperationResult r = GServerStableCollection().RegisterStableAndHorses(stable);
    EXPECT_FALSE(r.Success);
}

TEST_F(StableCollectionTest, OfflineRegistrationSendsNothing)
{
    TRecordingServerMirror mirror;
    SetServerOnline(false);
    TStable stable(QStringLiteral("Yard"));
    stable.AddHorse(Eating(QStringLiteral("Bella"), 101, 1.0, 1.0));
    QStringList errors;
    GServerStableCollection().RegisterStableAndHorses(stable, errors);
    EXPECT_FALSE(GServerStableCollection().RegisterStableAndHorses(stable).Success);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(mirror.Calls.isEmpty());
}

TEST_F(StableCollectionTest, MainWindowWithoutWindowUsesTheCollection)
{
    StableRegister().AddStableToRunningLynvale(new TStable(QStringLiteral("North")));
    EXPECT_EQ(GStableCollection().TotalCount(), 1);
    EXPECT_NE(StableRegister().GetStable(QStringLiteral("North")), nullptr);
    EXPECT_EQ(StableRegister().GetStable(QStringLiteral("north")), nullptr);
    EXPECT_TRUE(StableRegister().StableNameExists(QStringLiteral("North")));
    QStringList names;
    StableRegister().GetStableNames(names);
    EXPECT_EQ(names, QStringList({QStringLiteral("North")}));
}

} // namespace
