// The server copy of stables, horses and rations against the stand-in server, and the
// answers it cannot make from a scripted peer.
#include "foundation/text/ComRut.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingMobilePageBuilder.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedHttpPeer.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "foundation/settings/uLogs.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerCall.h"
#include "register/mirror/uServerMirror.h"
#include "register/mirror/uServerMirrorReaders.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace {

QString UserDataFile() { return QDir(TPreferences::UserDataFolder()).filePath(QStringLiteral("UserData.xml")); }

class ServerMirrorTest : public TUserStandInTest {
protected:
    void SetUp() override
    {
        TUserStandInTest::SetUp();
        if (HasFatalFailure())
            return;
        SetServerOnline(true);
        SetHttpWaitHook([this](int ms) { Waits << ms; });
    }
    void TearDown() override
    {
        ResetFormatSettings();
        TUserStandInTest::TearDown();
    }

    static TStableCollection& Mirror() { return GServerStableCollection(); }
    static QString Log() { return QString::fromUtf8(ReadFileIfAny(ServerLogFileName())); }
    QStringList OverlayCalls() const
    {
        QStringList calls;
        for (const QString& c : Services.Calls)
            if (c.contains(QStringLiteral("RetryOverlay")))
                calls << c;
        return calls;
    }
    // The stand-in's request lines containing Text, once every earlier request is logged.
    int Requests(const QString& Text) { return static_cast<int>(Server->SettledLogLines().filter(Text).size()); }
    // A stable on the server holding it, kept by the test.
    TStable& NewServerStable(const QString& Name)
    {
        Stables.push_back(std::make_unique<TStable>(Name));
        TStable& stable = *Stables.back();
        EXPECT_TRUE(Mirror().ServerCreateStable(KSampleUser, stable).Success);
        return stable;
    }
    // A horse of Stable eating Kilo kg of feed 12, on the server with its ration when Register.
    THorse& NewHorse(TStable& Stable, const QString& Name, bool Register = true)
    {
        auto horse = std::make_unique<THorse>(Name);
        horse->FeedList->FeedListName = Name + QStringLiteral(" ration");
        horse->FeedList->Add(12, std::make_unique<TFeedInfo>(3.0, 0.0));
        THorse& h = *horse;
        Stable.AddHorse(std::move(horse));
        if (Register) {
            EXPECT_TRUE(h.ServerCreate(0).Success);
            h.CreateRationOnServer();
            EXPECT_GT(h.FeedList->ServerID(), 0);
        }
        return h;
    }

    TTempDataRoot Root;
    TRecordingNotifier Notifier;
    TRecordingMainWindowServices Services;
    QList<int> Waits;
    std::vector<std::unique_ptr<TStable>> Stables;
};

// ---- stables ---------------------------------------------------------------------------

TEST_F(ServerMirrorTest, StableCreateUpdateReadAndDelete)
{
    TStable stable(QStringLiteral("North Yard"));
    stable.MealHours = {QStringLiteral("25200"), QStringLiteral("64800")};
    stable.NumberOfMeals = 2;
    const TServerOperationResult created = Mirror().ServerCreateStable(KSampleUser, stable);
    ASSERT_TRUE(created.Success);
    EXPECT_EQ(created.StatusCode, 201);
    EXPECT_GT(stable.ServerID(), 0);
    EXPECT_EQ(created.ServerID, stable.ServerID());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(stable.ExternalServerID()).hasMatch());
    EXPECT_TRUE(Log().contains(QStringLiteral("[CreateStable] SUCCESS  \"North Yard\"  ServerID=%1").arg(stable.ServerID())));

    // The same name in other letter case: 409, one request, the body in the log.
    TStable twin(QStringLiteral("north yard"));
    const int before = Requests(QStringLiteral("POST /horse_api/stable/create/"));
    const TServerOperationResult conflict = Mirror().ServerCreateStable(KSampleUser, twin);
    EXPECT_FALSE(conflict.Success);
    EXPECT_EQ(conflict.StatusCode, 409);
    EXPECT_EQ(twin.ServerID(), 0);
    EXPECT_EQ(Requests(QStringLiteral("POST /horse_api/stable/create/")), before + 1);
    EXPECT_TRUE(Log().contains(QStringLiteral("[CreateStable] ERROR , Status =  409 Body = {")));

    QFile::remove(UserDataFile());
    stable.SetName(QStringLiteral("North Yard 2"));
    EXPECT_TRUE(Mirror().ServerUpdateStable(KSampleUser, stable.ServerID(), stable));
    EXPECT_TRUE(QFile::exists(UserDataFile()));
    ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/stable/update/:1:status=200")));
    EXPECT_FALSE(Mirror().ServerUpdateStable(KSampleUser, stable.ServerID(), stable));

    std::unique_ptr<TStable> fetched = Mirror().ServerGetStable(KSampleUser, stable.ServerID());
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->Name(), QStringLiteral("North Yard 2"));
    EXPECT_EQ(fetched->MealHours, stable.MealHours);
    EXPECT_EQ(fetched->ExternalServerID(), stable.ExternalServerID());
    EXPECT_TRUE(Mirror().ServerHasStable(KSampleUser, stable.ServerID()));

    NewServerStable(QStringLiteral("South Yard"));
    TNameIdPairList list;
    ASSERT_TRUE(Mirror().ServerGetListOfStables(KSampleUser, list));
    QStringList names;
    Mirror().ServerGetListOfStableNames(KSampleUser, names);
    EXPECT_TRUE(names.contains(QStringLiteral("North Yard 2")) && names.contains(QStringLiteral("South Yard")));

    // One delete refused: not everything went.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/stable/delete/:1:status=403")));
    EXPECT_FALSE(Mirror().ServerDeleteAllStables(KSampleUser));
    EXPECT_TRUE(Mirror().ServerDeleteAllStables(KSampleUser));
    EXPECT_TRUE(Mirror().ServerGetListOfStables(KSampleUser, list));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(Mirror().ServerHasStable(KSampleUser, stable.ServerID()));
}

TEST_F(ServerMirrorTest, StableAnswersTheStandInCannotMake)
{
    TScriptedHttpPeer peer;
    TDeploymentSettings settings = DeploymentSettings();
    settings.ProductionBaseURL = peer.BaseUrl();
    SetDeploymentSettings(settings);

    peer.Answer = TScriptedHttpPeer::HttpAnswer(
        200, R"({"id": 17, "ext_id": "\"ab12\"", "name": "Y", "meal_times": [{"index": 2, "seconds": 43200},)"
             R"( {"index": 1, "seconds": 25200}, {"index": 9, "seconds": 1}], "horses": [{"id": 4, "name": "A"}, {"id": 5}]})");
    std::unique_ptr<TStable> stable = Mirror().ServerGetStable(KSampleUser, 17);
    ASSERT_TRUE(stable);
    EXPECT_EQ(stable->ServerID(), 17);
    EXPECT_EQ(stable->ExternalServerID(), QStringLiteral("ab12"));
    // Index 9 lies outside the list: skipped.
    EXPECT_EQ(stable->MealHours, QStringList({QStringLiteral("25200"), QStringLiteral("43200")}));
    EXPECT_EQ(stable->NumberOfMeals, 2);
    EXPECT_EQ(stable->TotalHorseNameList(), QStringList{QStringLiteral("A")});

    peer.Answer = TScriptedHttpPeer::HttpAnswer(200, R"([{"id": 1, "name": "One"}, {"id": 2}, {"name": "Three"}, 7])");
    TNameIdPairList list;
    ASSERT_TRUE(Mirror().ServerGetListOfStables(KSampleUser, list));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Name, QStringLiteral("One"));

    // Members of the wrong kind are failures, never exceptions.
    peer.Answer = TScriptedHttpPeer::HttpAnswer(200, R"({"id": "17", "name": "Y"})");
    EXPECT_FALSE(Mirror().ServerGetStable(KSampleUser, 17));
    EXPECT_FALSE(Mirror().ServerHasStable(KSampleUser, 17));
    peer.Answer = TScriptedHttpPeer::HttpAnswer(200, R"([{"id": 1.5, "name": "One"}])");
    EXPECT_FALSE(Mirror().ServerGetListOfStables(KSampleUser, list));

    // A created answer without an integer id is no success (it would be created again and again).
    for (const QByteArray& body : {QByteArray(R"({"ext_id": "ab"})"), QByteArray(R"({"id": "12"})"), QByteArray("[]")}) {
        SCOPED_TRACE(body.constData());
        peer.Answer = TScriptedHttpPeer::HttpAnswer(201, body);
        TStable s(QStringLiteral("S"));
        const TServerOperationResult r = Mirror().ServerCreateStable(KSampleUser, s);
        EXPECT_FALSE(r.Success);
        EXPECT_EQ(r.StatusCode, 201);
        EXPECT_EQ(s.ServerID(), 0);
        EXPECT_EQ(r.ErrorMessage, TranslateText(QStringLiteral("InvalidResponseFromServerTxt")));
    }

    // An external ID with a slash stays one path segment.
    peer.Answer = TScriptedHttpPeer::HttpAnswer(201, "{}");
    THorse horse(QStringLiteral("H"));
    horse.SetExternalServerID(QStringLiteral("ab/cd"));
    EXPECT_EQ(Mirror().ServerPostHorseHTMLReport(horse, QStringLiteral("<p>x</p>")), 201);
    ASSERT_FALSE(peer.Requests.isEmpty());
    // The owner's token goes along as the query item "owner".
    EXPECT_TRUE(peer.Requests.last().startsWith("POST /horse_api/horse/static/ab%2Fcd/?owner=")) << peer.Requests.last().left(120).toStdString();
    const QString line = QString::fromLatin1(peer.Requests.last());
    const QString owner = line.section(u'=', 1).section(u' ', 0, 0);
    EXPECT_EQ(DecodeServerToken(owner, TTokenForm::UrlId, 2).UserID, UserAccount().UserID);
    EXPECT_TRUE(peer.Requests.last().contains("application/text"));
}

// ---- horses ----------------------------------------------------------------------------

TEST_F(ServerMirrorTest, HorsePayload)
{
    struct TCase {
        QString Name;
        TSex Sex;
        bool Meals;
        QString Expected;
    } cases[] = {
        {QStringLiteral("Bella"), seFemale, true,
         QStringLiteral(R"({"name":"Bella","gender":"F","date_of_birth":"2015-04-01","breed_id":3,)"
                        R"("meal_hours":[{"index":1,"seconds":25200},{"index":2,"seconds":43200}],)"
                        R"("weight_list":[{"date":"2025-01-10","weight":512.5}]})")},
        {QStringLiteral("Gelding"), seCastrate, false,
         QStringLiteral(R"({"name":"Gelding","gender":"F","date_of_birth":"2015-04-01","breed_id":3,)"
                        R"("meal_hours":[],"weight_list":[{"date":"2025-01-10","weight":512.5}]})")},
        {QStringLiteral("S\u00f8\"ren"), seMale, false,
         QStringLiteral(R"({"name":"S\u00F8\"ren","gender":"M","date_of_birth":"2015-04-01","breed_id":3,)"
                        R"("meal_hours":[],"weight_list":[{"date":"2025-01-10","weight":512.5}]})")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        THorse horse(c.Name);
        horse.Data.Sex = c.Sex;
        horse.Data.BirthDate = QDate(2015, 4, 1);
        horse.BreedID = 3;
        if (c.Meals)
            horse.MealHours = {QStringLiteral("25200"), QStringLiteral("43200")};
        horse.BodyWeights.Add(DateToDelphiSerial(QDate(2025, 1, 10)), 512.5, 1);
        EXPECT_EQ(horse.ServerPayload(), c.Expected);
    }
}

TEST_F(ServerMirrorTest, HorseNameConflicts)
{
    TStable& stable = NewServerStable(QStringLiteral("Conflict Yard"));
    THorse onServer(QStringLiteral("Star"));
    ASSERT_TRUE(Mirror().ServerCreateHorse(KSampleUser, stable, onServer).Success);

    THorse& star = NewHorse(stable, QStringLiteral("Star"), false);
    const TServerOperationResult r = star.ServerCreate(0);
    ASSERT_TRUE(r.Success);
    EXPECT_EQ(star.Name(), QStringLiteral("Star (2)"));
    EXPECT_EQ(star.ServerID(), r.ServerID);
    EXPECT_EQ(Services.Count(QStringLiteral("ShowInfoToUser:") + TranslateText(QStringLiteral("HorseTxt")) +
                             QStringLiteral(" \"Star\" ") + TranslateTextLowerFirst(QStringLiteral("RenamedToTxt")) +
                             QStringLiteral(" \"Star (2)\"")),
              1);
    const QString log = Log();
    const qsizetype conflict = log.indexOf(QStringLiteral("[CreateHorse] NAME CONFLICT  \"Star\""));
    const qsizetype renamed = log.indexOf(QStringLiteral("[CreateHorse] RENAMED  \"Star\" → \"Star (2)\""));
    const qsizetype success = log.indexOf(QStringLiteral("[CreateHorse] SUCCESS  \"Star (2)\"  ServerID=%1").arg(r.ServerID));
    EXPECT_TRUE(conflict >= 0 && renamed > conflict && success > renamed) << log.toStdString();

    // Two conflicts: no success, and the horse keeps its own name.
    THorse& comet = NewHorse(stable, QStringLiteral("Comet"), false);
    ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/horse/create/:2:status=409")));
    const TServerOperationResult twice = comet.ServerCreate(0);
    EXPECT_FALSE(twice.Success);
    EXPECT_EQ(twice.StatusCode, 409);
    EXPECT_EQ(comet.Name(), QStringLiteral("Comet"));
    EXPECT_EQ(comet.ServerID(), 0);
    EXPECT_TRUE(Log().trimmed().endsWith(QStringLiteral("[CreateHorse] ERROR  Too many name conflicts for \"Comet\"")));
}

TEST_F(ServerMirrorTest, AStableAndHorsesThatLostTheirIdsFindTheirServerCopiesAgain)
{
    TStable& stable = NewServerStable(QStringLiteral("Lost Yard"));
    THorse& bella = NewHorse(stable, QStringLiteral("Bella"));
    THorse& star = NewHorse(stable, QStringLiteral("Star"));
    const int stableId = stable.ServerID();
    const int bellaId = bella.ServerID();
    const int starId = star.ServerID();
    // A restored backup without IDs; Star kept its own.
    stable.SetServerID(0);
    bella.SetServerID(0);
    const int creates = Requests(QStringLiteral("/create/"));

    QStringList errors;
    GServerStableCollection().RegisterStableAndHorses(stable, errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(stable.ServerID(), stableId);
    EXPECT_EQ(bella.ServerID(), bellaId);
    EXPECT_EQ(star.ServerID(), starId);
    EXPECT_EQ(bella.Name(), QStringLiteral("Bella"));
    // One refused stable create, no horse created.
    EXPECT_EQ(Requests(QStringLiteral("/create/")), creates + 1);
    EXPECT_TRUE(Log().contains(QStringLiteral("[CreateStable] FOUND  \"Lost Yard\"  ServerID=%1").arg(stableId)));

    // Star renamed here, not yet on the server: a new horse named Star is another horse.
    star.SetName(QStringLiteral("Starlight"));
    THorse& newStar = NewHorse(stable, QStringLiteral("Star"), false);
    EXPECT_FALSE(newStar.AdoptServerCopyByName());
    EXPECT_EQ(newStar.ServerID(), 0);
    THorse& comet = NewHorse(stable, QStringLiteral("Comet"), false);
    EXPECT_FALSE(comet.AdoptServerCopyByName());
}

TEST_F(ServerMirrorTest, HorseReadRenameAndDelete)
{
    TStable& stable = NewServerStable(QStringLiteral("Read Yard"));
    THorse& horse = NewHorse(stable, QStringLiteral("Dawn"), false);
    horse.Data.Sex = seCastrate;
    horse.BreedID = 7;
    horse.Data.BirthDate = QDate(2012, 5, 6);
    horse.BodyWeights.Add(DateToDelphiSerial(QDate(2025, 1, 10)), 500, 1);
    horse.BodyWeights.Add(DateToDelphiSerial(QDate(2025, 2, 10)), 510.5, 1);
    ASSERT_TRUE(horse.ServerCreate(0).Success);
    EXPECT_FALSE(horse.ExternalServerID().isEmpty());

    // No ration yet: the weights come back all the same.
    std::unique_ptr<THorse> fetched = horse.ServerGetHorse(horse.ServerID());
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->Name(), QStringLiteral("Dawn"));
    EXPECT_EQ(fetched->Data.Sex, seFemale);
    EXPECT_EQ(fetched->BreedID, 7);
    EXPECT_EQ(fetched->Data.BirthDate, QDate(2012, 5, 6));
    EXPECT_TRUE(fetched->RationDictionary().empty());
    ASSERT_EQ(fetched->BodyWeights.Count(), 2);
    EXPECT_DOUBLE_EQ(fetched->BodyWeights.GetWeight(1)->Weight, 510.5);
    EXPECT_EQ(fetched->BodyWeights.GetWeight(1)->WeightRegistration, 1);

    horse.SetName(QStringLiteral("Dawn \"Early\""));
    horse.ServerUpdateHorse();
    EXPECT_EQ(Mirror().ServerGetHorse(KSampleUser, horse.ServerID())->Name(), QStringLiteral("Dawn \"Early\""));

    // A horse the server lacks: no DELETE, no message.
    THorse ghost(QStringLiteral("Ghost"));
    ghost.SetServerID(987654);
    const int deletes = Requests(QStringLiteral("DELETE /horse_api/horse/delete/"));
    ghost.ServerDelete();
    EXPECT_EQ(Requests(QStringLiteral("DELETE /horse_api/horse/delete/")), deletes);
    EXPECT_TRUE(Notifier.Messages.isEmpty());

    horse.ServerDelete();
    EXPECT_FALSE(Mirror().ServerHasHorse(KSampleUser, horse.ServerID()));
    EXPECT_TRUE(Notifier.Messages.isEmpty());

    // Offline the rename is refused with code 0.
    SetServerOnline(false);
    horse.ServerUpdateHorse();
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages[0].contains(QStringLiteral(" = 0]"))) << Notifier.Messages[0].toStdString();
}

TEST_F(ServerMirrorTest, RegisterHorseRecreatesALostStable)
{
    TStable& stable = NewServerStable(QStringLiteral("Lost Yard"));
    const int oldID = stable.ServerID();
    ASSERT_TRUE(Mirror().ServerDeleteStable(KSampleUser, oldID));
    THorse& horse = NewHorse(stable, QStringLiteral("Wanderer"), false);
    QStringList errors;
    horse.RegisterHorseOnServer(errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_GT(stable.ServerID(), 0);
    EXPECT_NE(stable.ServerID(), oldID);
    EXPECT_TRUE(Mirror().ServerHasHorse(KSampleUser, horse.ServerID()));
    ASSERT_GT(horse.FeedList->ServerID(), 0);
    ASSERT_EQ(horse.RationDictionary().count(horse.FeedList->ServerID()), 1u);
    EXPECT_EQ(horse.RationDictionary().at(horse.FeedList->ServerID())->FName, QStringLiteral("Wanderer ration"));
}

// ---- rations ---------------------------------------------------------------------------

TEST_F(ServerMirrorTest, RationCreateReadAndDictionary)
{
    TStable& stable = NewServerStable(QStringLiteral("Ration Yard"));
    THorse& horse = NewHorse(stable, QStringLiteral("Oats"));
    const int first = horse.FeedList->ServerID();

    // Feed -3 is the user's own: not sent. A decimal comma still sends a point.
    GFormatSettings().DecimalSeparator = u',';
    horse.FeedList->Clear();
    horse.FeedList->Add(12, std::make_unique<TFeedInfo>(2.5, 0.0));
    horse.FeedList->Add(-3, std::make_unique<TFeedInfo>(1.0, 0.0));
    horse.FeedList->FeedListName = QStringLiteral("Spring");
    horse.FeedList->SetLastUpdated(ClockNow().addDays(3));
    const TServerOperationResult created = Mirror().ServerCreateHorseRation(KSampleUser, horse);
    ASSERT_TRUE(created.Success) << created.ErrorMessage.toStdString();
    EXPECT_EQ(created.StatusCode, 202);
    std::unique_ptr<TFeedList> ration = horse.ServerGetRation(created.ServerID);
    ASSERT_TRUE(ration);
    EXPECT_EQ(ration->ServerID(), created.ServerID);
    EXPECT_EQ(ration->FeedIDs(), QList<int>{12});
    EXPECT_DOUBLE_EQ(ration->GetInfo(12)->Kilo(), 2.5);

    horse.FeedList->FeedListName = QStringLiteral("Summer");
    horse.FeedList->SetLastUpdated(ClockNow().addDays(-1));
    horse.CreateRationOnServer();
    const int third = horse.FeedList->ServerID();

    // The dictionary is the server's view; a future date was sent as none (the server's today).
    horse.RationDictionary().clear();
    QStringList names = {QStringLiteral("kept")};
    horse.UpdateServerRationNames(names);
    EXPECT_EQ(names, QStringList({QStringLiteral("kept"), QStringLiteral("Oats ration"), QStringLiteral("Spring"),
                                  QStringLiteral("Summer")}));
    EXPECT_EQ(horse.RationDictionary().at(created.ServerID)->FDate, QDate::currentDate());
    EXPECT_EQ(horse.RationDictionary().at(third)->FDate, ClockNow().date().addDays(-1));
    EXPECT_EQ(horse.GetRationID(QStringLiteral("SPRING")), created.ServerID);
    EXPECT_EQ(horse.GetRationID(QStringLiteral("Winter")), 0);
    EXPECT_EQ(horse.GetLastServerRationCreationID(), first);
    EXPECT_TRUE(horse.ReportRationDictionaryContent().contains(QStringLiteral("\"Spring\" [ID = %1]").arg(created.ServerID)));

    EXPECT_TRUE(horse.ServerUpdateRation(third));
    EXPECT_FALSE(horse.ServerUpdateRation(0));
    EXPECT_TRUE(horse.EnsureRationOnServer());
    EXPECT_TRUE(horse.ServerDeleteRation(third));
    EXPECT_FALSE(Mirror().ServerHasRation(KSampleUser, third));

    // 500 and a 201 are failures.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/ration/create/:1:status=500")));
    TServerOperationResult failed = Mirror().ServerCreateHorseRation(KSampleUser, horse);
    EXPECT_FALSE(failed.Success);
    EXPECT_EQ(failed.StatusCode, 500);
    EXPECT_TRUE(failed.ErrorMessage.endsWith(QStringLiteral(" = 500]"))) << failed.ErrorMessage.toStdString();
    ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/ration/create/:1:status=201")));
    EXPECT_FALSE(Mirror().ServerCreateHorseRation(KSampleUser, horse).Success);

    // Offline: nothing added, the offline line logged.
    SetServerOnline(false);
    names.clear();
    horse.UpdateServerRationNames(names);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(Log().contains(QStringLiteral("[RationName] OFFLINE – no server names fetched")));
}

TEST_F(ServerMirrorTest, RationDictionaryOrder)
{
    THorse horse(QStringLiteral("Dict"));
    const QDate d(2025, 3, 1);
    horse.RationDictionary()[30] = std::make_unique<TRationInfo>(d, QStringLiteral("C"), QString());
    horse.RationDictionary()[10] = std::make_unique<TRationInfo>(d, QStringLiteral("A"), QString());
    horse.RationDictionary()[20] = std::make_unique<TRationInfo>(d, QStringLiteral("B"), QString());
    horse.RationDictionary()[5] = std::make_unique<TRationInfo>(d.addDays(-1), QStringLiteral("Old"), QString());
    horse.RationDictionary()[0] = std::make_unique<TRationInfo>(d.addDays(-9), QStringLiteral("Never"), QString());
    TNameIdPairList list = {TNameIdPair{QStringLiteral("stale"), 1}};
    horse.GetRationNameIDList(list);
    QStringList order;
    for (const TNameIdPair& p : list)
        order << QStringLiteral("%1=%2").arg(p.Name).arg(p.ID);
    EXPECT_EQ(order, QStringList({QStringLiteral("Old=5"), QStringLiteral("A=10"), QStringLiteral("B=20"), QStringLiteral("C=30")}));
    EXPECT_EQ(horse.GetLastServerRationCreationID(), 10);
}

// ---- the retry indicator ---------------------------------------------------------------

TEST_F(ServerMirrorTest, RetryIndicatorAndOfflineSwitch)
{
    TStable& stable = NewServerStable(QStringLiteral("Retry Yard"));
    ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/stable/update/:3:status=503")));
    EXPECT_FALSE(Mirror().ServerUpdateStable(KSampleUser, stable.ServerID(), stable));
    EXPECT_EQ(OverlayCalls(), QStringList({QStringLiteral("ShowRetryOverlay(1/3)"), QStringLiteral("ShowRetryOverlay(2/3)"),
                                           QStringLiteral("ShowRetryOverlay(3/3)"), QStringLiteral("HideRetryOverlay")}));

    Services.Calls.clear();
    EXPECT_FALSE(Mirror().ServerGetStable(KSampleUser, 999999));
    EXPECT_EQ(OverlayCalls(), QStringList{QStringLiteral("HideRetryOverlay")});

    const int sentBefore =
        Requests(QStringLiteral("horse_api/stable/list/")) + Requests(QStringLiteral("POST /horse_api/stable/create/"));
    Services.Calls.clear();
    SetHttpTimeScale(0.02);
    ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/stable/:1:delay=3000")));
    EXPECT_FALSE(Mirror().ServerHasStable(KSampleUser, stable.ServerID()));
    EXPECT_EQ(OverlayCalls(), QStringList({QStringLiteral("ShowRetryOverlay(1/3)"), QStringLiteral("HideRetryOverlay")}));
    EXPECT_FALSE(ServerOnline());
    SetHttpTimeScale(1);

    // Offline: nothing is sent, each operation gives its offline result.
    TStable fresh(QStringLiteral("Fresh"));
    EXPECT_EQ(Mirror().ServerCreateStable(KSampleUser, fresh).StatusCode, -1);
    EXPECT_EQ(Mirror().ServerCreateHorse(KSampleUser, stable, *std::make_unique<THorse>(QStringLiteral("X"))).StatusCode, -1);
    TNameIdPairList list = {TNameIdPair{QStringLiteral("x"), 1}};
    EXPECT_FALSE(Mirror().ServerGetListOfStables(KSampleUser, list));
    EXPECT_TRUE(list.isEmpty());
    QStringList names = {QStringLiteral("kept")};
    Mirror().ServerGetListOfHorseNames(KSampleUser, stable, names);
    EXPECT_EQ(names, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(Mirror().ServerDeleteHorse(KSampleUser, 5), 0);
    EXPECT_EQ(Mirror().ServerPostStableHTMLReport(stable, QStringLiteral("<p/>")), 0);
    SetServerOnline(true);
    EXPECT_EQ(Requests(QStringLiteral("horse_api/stable/list/")) + Requests(QStringLiteral("POST /horse_api/stable/create/")),
              sentBefore);
}

// ---- registration --------------------------------------------------------------------

TEST_F(ServerMirrorTest, RegistrationStopsAtTheFailedHorse)
{
    TStable& stable = *Stables.emplace_back(std::make_unique<TStable>(QStringLiteral("Reg Yard")));
    THorse& first = NewHorse(stable, QStringLiteral("First"), false);
    QStringList errors;
    Mirror().RegisterStableAndHorses(stable, errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    const int firstID = first.ServerID();
    const QString firstRation = first.FeedList->FeedListName;
    ASSERT_GT(firstID, 0);
    ASSERT_GT(first.FeedList->ServerID(), 0);

    THorse& second = NewHorse(stable, QStringLiteral("Second"), false);
    THorse& third = NewHorse(stable, QStringLiteral("Third"), false);
    const int creates = Requests(QStringLiteral("POST /horse_api/horse/create/"));
    ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/horse/create/:1:status=500")));
    Mirror().RegisterStableAndHorses(stable, errors);
    EXPECT_EQ(first.ServerID(), firstID);
    EXPECT_EQ(first.FeedList->FeedListName, firstRation);
    EXPECT_EQ(second.ServerID(), 0);
    EXPECT_EQ(second.Name(), QStringLiteral("Second"));
    EXPECT_EQ(third.ServerID(), 0);
    EXPECT_EQ(Requests(QStringLiteral("POST /horse_api/horse/create/")), creates + 1);
    const QString text = errors.join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Second")) && text.contains(QStringLiteral("500"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Third")));
}

// ---- failures leave everything as it was ----------------------------------------------

TEST_F(ServerMirrorTest, FailuresChangeNothing)
{
    TStable& stable = NewServerStable(QStringLiteral("Firm Yard"));
    THorse& horse = NewHorse(stable, QStringLiteral("Firm"));
    horse.ServerUpdateOfRationDictionary();
    ASSERT_EQ(horse.RationDictionary().size(), 1u);
    Mirror().SaveUserData(QStringLiteral("test "));
    const QByteArray userData = ReadFileIfAny(UserDataFile());
    const int stableID = stable.ServerID();
    const int horseID = horse.ServerID();
    const int rationID = horse.FeedList->ServerID();

    struct TOperation {
        const char* Name;
        const char* Prefix;
        std::function<bool()> Fails;  // true when the operation reports failure
    };
    int n = 0;
    const QList<TOperation> operations = {
        {"get stable", "horse_api/stable/", [&] { return !Mirror().ServerGetStable(UserAccount().UserID, stableID); }},
        {"has stable", "horse_api/stable/", [&] { return !Mirror().ServerHasStable(UserAccount().UserID, stableID); }},
        {"list", "horse_api/stable/list/", [&] {
             TNameIdPairList l;
             return !Mirror().ServerGetListOfStables(UserAccount().UserID, l) && l.isEmpty();
         }},
        {"get horse", "horse_api/horse/", [&] { return !Mirror().ServerGetHorse(UserAccount().UserID, horseID); }},
        {"dictionary", "horse_api/horse/", [&] {
             // A marker entry shows that the dictionary was left alone.
             auto saved = std::move(horse.RationDictionary());
             horse.RationDictionary().clear();
             horse.RationDictionary()[999] = std::make_unique<TRationInfo>(QDate(2020, 1, 1), QStringLiteral("Marker"), QString());
             horse.ServerUpdateOfRationDictionary();
             const bool kept = horse.RationDictionary().size() == 1 && horse.RationDictionary().count(999) == 1;
             horse.RationDictionary() = std::move(saved);
             return kept;
         }},
        {"has horse", "horse_api/horse/", [&] { return !Mirror().ServerHasHorse(UserAccount().UserID, horseID); }},
        {"create stable", "horse_api/stable/create/", [&] {
             TStable s(QStringLiteral("New %1").arg(++n));
             const TServerOperationResult r = Mirror().ServerCreateStable(UserAccount().UserID, s);
             return !r.Success && s.ServerID() == 0;
         }},
        {"create horse", "horse_api/horse/create/", [&] {
             THorse h(QStringLiteral("Colt %1").arg(++n));
             const TServerOperationResult r = Mirror().ServerCreateHorse(UserAccount().UserID, stable, h);
             return !r.Success && h.ServerID() == 0 && h.Name() == QStringLiteral("Colt %1").arg(n);
         }},
        {"create ration", "horse_api/ration/create/", [&] {
             horse.CreateRationOnServer();
             return horse.FeedList->ServerID() == rationID;
         }},
    };
    const QStringList faults = {QStringLiteral("3:status=500"), QStringLiteral("1:badbody"), QStringLiteral("1:delay=3000"),
                                QStringLiteral("another user"), QStringLiteral("a user too wide for the tokens")};
    for (const QString& fault : faults)
        for (const TOperation& op : operations) {
            SCOPED_TRACE(std::string(op.Name) + " / " + fault.toStdString());
            SetServerOnline(true);
            ASSERT_TRUE(Server->ClearFaults());
            UserAccount().UserID = KSampleUser;
            const bool tooWide = fault == QLatin1String("a user too wide for the tokens");
            const int sent = tooWide ? Requests(QString::fromLatin1(op.Prefix)) : 0;
            if (fault == QLatin1String("another user"))
                // Objects by ID under another user's token; the user's own lists under an unknown user's.
                UserAccount().UserID = QByteArray(op.Name) == "create stable" || QByteArray(op.Name) == "list" ? 4711 : 1002;
            else if (tooWide)
                // Its token would carry 00001001: the sample user's.
                UserAccount().UserID = 100001001;
            else
                ASSERT_TRUE(Server->AddFault(QString::fromLatin1(op.Prefix) + u':' + fault));
            SetHttpTimeScale(fault.contains(QStringLiteral("delay")) ? 0.02 : 1);
            EXPECT_TRUE(op.Fails());
            SetHttpTimeScale(1);
            if (tooWide) {
                EXPECT_EQ(Requests(QString::fromLatin1(op.Prefix)), sent) << "sent";
                EXPECT_TRUE(ServerOnline());
            }
            EXPECT_EQ(stable.ServerID(), stableID);
            EXPECT_EQ(horse.ServerID(), horseID);
            EXPECT_EQ(horse.FeedList->ServerID(), rationID);
            EXPECT_EQ(horse.RationDictionary().size(), 1u);
            EXPECT_EQ(horse.Name(), QStringLiteral("Firm"));
            EXPECT_EQ(ReadFileIfAny(UserDataFile()), userData);
        }

    // A stable or horse that could not go for such a user is told as kept here, with why.
    UserAccount().UserID = 100001001;
    TStable wide(QStringLiteral("Wide"));
    THorse colt(QStringLiteral("Colt"));
    for (const TServerOperationResult& r : {Mirror().ServerCreateStable(UserAccount().UserID, wide),
                                            Mirror().ServerCreateHorse(UserAccount().UserID, stable, colt)}) {
        EXPECT_FALSE(r.Success);
        EXPECT_EQ(ServerResultMessage(r, QStringLiteral("X")),
                  QStringLiteral("X is saved on this computer.\r\n") + TokenRefusedText(QStringLiteral("100001001"), 8));
    }
}

// ---- published pages ------------------------------------------------------------------

TEST_F(ServerMirrorTest, MobilePages)
{
    TRecordingMobilePageBuilder builder;
    TStable& stable = NewServerStable(QStringLiteral("Page Yard"));
    THorse& horse = NewHorse(stable, QStringLiteral("Pony"));
    EXPECT_TRUE(horse.PostMobileSingleHorseHtml());
    EXPECT_EQ(builder.Calls, QStringList{QStringLiteral("Pony|")});
    EXPECT_TRUE(Notifier.Messages.isEmpty());

    TServerCall get;
    get.Url = HorseStaticWebURL(horse.ExternalServerID());
    get.Online = TServerOnlineRule::Ignore;
    const TServerOutcome page = ServerCall(get);
    ASSERT_TRUE(page.Ok()) << page.ErrorMessage.toStdString();
    EXPECT_EQ(page.BodyText(), horse.PrepareMobileFile());
    EXPECT_TRUE(page.ContentType.startsWith("text/html"));

    // The owner replaces the page (the stand-in takes a replacement only with the owner's token).
    EXPECT_EQ(Mirror().ServerPostHorseHTMLReport(horse, QStringLiteral("<html>again</html>")), 201);
    EXPECT_EQ(ServerCall(get).BodyText(), QStringLiteral("<html>again</html>"));

    stable.PostStableMobileHtmlReport(QStringLiteral("<html>stable</html>"));
    get.Url = StableStaticWebURL(stable.ExternalServerID());
    EXPECT_EQ(ServerCall(get).BodyText(), QStringLiteral("<html>stable</html>"));

    const QString twoLines = TranslateText(QStringLiteral("RememberToSaveHorseTxt")) + QStringLiteral("\r\n") +
                             TranslateText(QStringLiteral("TaskAbortedTxt"));
    ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/horse/static/:1:status=200")));
    EXPECT_FALSE(horse.PostMobileSingleHorseHtml());
    EXPECT_EQ(Notifier.Messages, QStringList{twoLines});

    THorse never(QStringLiteral("Never"));
    const int posts = Requests(QStringLiteral("POST /horse_api/horse/static/"));
    EXPECT_FALSE(never.PostMobileSingleHorseHtml());
    EXPECT_EQ(Requests(QStringLiteral("POST /horse_api/horse/static/")), posts);
    EXPECT_EQ(Notifier.Messages, QStringList({twoLines, twoLines}));
}

} // namespace

namespace {

// Answers that are odd but readable, and members of the wrong kind.
TEST(ServerMirrorReaders, OddAnswers)
{
    std::unique_ptr<THorse> horse = ReadMirrorHorse(
        R"({"rations": [{"ration_id": 1, "name": "A"}, {"ration_id": 1, "name": "\"B\""}, {"name": "no id"}],)"
        R"( "weight_list": [{"date": "bad", "weight": 1}, {"weight": 2}, {"date": "2025-01-10", "weight": "480.5"}]})");
    ASSERT_TRUE(horse);
    ASSERT_EQ(horse->RationDictionary().size(), 1u);
    EXPECT_EQ(horse->RationDictionary().at(1)->FName, QStringLiteral("B")); // the later one wins, quotes stripped
    ASSERT_EQ(horse->BodyWeights.Count(), 1);
    EXPECT_DOUBLE_EQ(horse->BodyWeights.GetWeight(0)->Weight, 480.5);

    std::unique_ptr<TFeedList> ration = ReadMirrorRation(
        R"({"ext_id": "x1", "amounts": [{"feed_id": 12, "amount": "2.5000", "meals": [{"meal_amount": "1.25"}]},)"
        R"( {"feed_id": 13, "amount": 3}]})",
        7);
    ASSERT_TRUE(ration);
    EXPECT_EQ(ration->ServerID(), 7);
    EXPECT_EQ(ration->ExternalServerID(), QStringLiteral("x1"));
    EXPECT_DOUBLE_EQ(ration->GetInfo(12)->Kilo(), 2.5);
    EXPECT_EQ(ration->GetInfo(12)->Meals, QStringList{QStringLiteral("1.25")});
    EXPECT_DOUBLE_EQ(ration->GetInfo(13)->Kilo(), 3.0);

    for (const char* body : {R"({"breed_id": 3.5})", R"({"rations": [{"ration_id": "4"}]})", R"({"rations": {}})",
                             R"({"weight_list": [{"date": "2025-01-10", "weight": true}]})", R"({"name": 5})"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(ReadMirrorHorse(body));
    }
    for (const char* body : {R"({"amounts": [{"feed_id": "12", "amount": 1}]})", R"({"amounts": [{"amount": 1}]})",
                             R"({"amounts": [{"feed_id": 12, "amount": "lots"}]})", R"({"amounts": 3})", "[]"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(ReadMirrorRation(body, 1));
    }
    std::unique_ptr<TStable> stable =
        ReadMirrorStable(R"({"meal_times": [{"index": 0, "seconds": 1}, {"index": 1, "seconds": 30000}]})");
    ASSERT_TRUE(stable);
    EXPECT_EQ(stable->MealHours, QStringList{QStringLiteral("30000")});
    EXPECT_EQ(stable->NumberOfMeals, 1);
}

} // namespace
