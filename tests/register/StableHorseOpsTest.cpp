// A stable's new, imported, copied and deleted horses, against the stand-in server.
#include "foundation/text/FormatSettings.h"
#include "register/stable/HorseDict.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingHorseStableWindows.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNewHorseDialog.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingRegisterChanges.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserAccount.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "register/horse/uHorse.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/holder/uLNVClasses.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/server/uServerCall.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

constexpr int OpsUser = 1001;

// An ASSERT in a void helper returns only from the helper, so after a failed open the calling test
// carries on.
void WriteBytes(const QString& FileName, const QByteArray& Bytes)
{
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << FileName.toStdString();
    // The QFile closes when it leaves scope, so the bytes are on disk once this returns.
    file.write(Bytes);
}

// The user data file. Tests compare its bytes before and after an operation to see whether
// anything was saved.
QString OpsUserDataFile() { return TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"); }

// Fixture with a temporary data root and recording fakes for the notifier, main-window services,
// horse windows, new-horse dialog and change notices.
class StableHorseOpsTest : public TUserStandInTest {
protected:
    // A stable of the user's collection (which owns it); on the server when OnServer.
    TStable& NewStable(const QString& Name, bool OnServer = false)
    {
        // The collection owns the stable; the returned reference stays valid while the collection
        // keeps it.
        auto owned = std::make_unique<TStable>(Name);
        TStable& stable = *owned;
        GStableCollection().AddStable(std::move(owned));
        if (OnServer) {
            // Going online before ServerCreate lets the stable get a server ID. Tests that pass
            // OnServer rely on that ID.
            SetServerOnline(true);
            EXPECT_TRUE(stable.ServerCreate().Success);
        }
        return stable;
    }
    static THorse& AddHorse(TStable& Stable, const QString& Name)
    {
        auto horse = std::make_unique<THorse>(Name);
        THorse& h = *horse;
        Stable.AddHorse(std::move(horse));
        return h;
    }
    // The stand-in's request lines containing Text, once every earlier request is logged.
    int Requests(const QString& Text) { return static_cast<int>(Server->SettledLogLines().filter(Text).size()); }
    // How often Stable told its views that its horses changed.
    int HorsesTold(const TStable& Stable) const { return Changes.Count(&Stable, TStableChange::Horses); }

    TTempDataRoot Root;
    TRecordingNotifier Notifier;
    TRecordingMainWindowServices Services;
    TRecordingHorseStableWindows Windows;
    TRecordingNewHorseDialog Dialog;
    TRecordingRegisterChanges Changes;
};

// ---- new horse -------------------------------------------------------------------------

TEST_F(StableHorseOpsTest, NewHorseOffline)
{
    TStable& stable = NewStable(QStringLiteral("Home"));
    // Meal hours set on the stable are copied into each new horse (360).
    stable.MealHours = {QStringLiteral("25200"), QStringLiteral("61200")};
    stable.NumberOfMeals = 2;
    // A horse already has the translated default name, so the proposal becomes that name with "
    // (2)".
    AddHorse(stable, TranslateText(QStringLiteral("MyHorseTxt")));
    AddHorse(stable, QStringLiteral("Star"));
    // Baseline for all requests; the dialog path alone must add exactly one request.
    const int before = Requests(QStringLiteral(" /"));

    // The proposal kept: the unique name stays as it was.
    THorse* kept = stable.CreateNewHorse();
    ASSERT_NE(kept, nullptr);
    // The dialog is offered exactly one name: the unique proposal.
    const QString proposal = TranslateText(QStringLiteral("MyHorseTxt")) + QStringLiteral(" (2)");
    EXPECT_EQ(Dialog.ProposedNames, QStringList{proposal});
    EXPECT_EQ(kept->Name(), proposal);
    EXPECT_EQ(stable.GetHorse(proposal), kept);
    EXPECT_EQ(kept->OwnerStablePtr, &stable);
    EXPECT_TRUE(kept->CreatedNowByUser);
    EXPECT_EQ(kept->MealHours, stable.MealHours);
    EXPECT_EQ(kept->ServerID(), 0);
    // A new horse's ration gets the translated "RationTxt" name.
    EXPECT_EQ(kept->FeedList->FeedListName, TranslateText(QStringLiteral("RationTxt")));

    // A name of the user's that is taken is made unique.
    Dialog.Fill = [](THorse& h) { h.SetName(QStringLiteral("Star")); };
    THorse* renamed = stable.CreateNewHorse();
    ASSERT_NE(renamed, nullptr);
    // A taken name typed by the user gets the same " (2)" suffix as a proposal would.
    EXPECT_EQ(renamed->Name(), QStringLiteral("Star (2)"));

    // Cancel, or no dialog at all: nothing added.
    const int count = stable.HorseCollection().TotalCount();
    // A refusing dialog and no dialog at all both return null; the real dialog is put back
    // afterwards for later steps.
    Dialog.Accept = false;
    EXPECT_EQ(stable.CreateNewHorse(), nullptr);
    SetNewHorseDialog(nullptr);
    EXPECT_EQ(stable.CreateNewHorse(), nullptr);
    SetNewHorseDialog(&Dialog);
    // The horse count is unchanged after both cancels.
    EXPECT_EQ(stable.HorseCollection().TotalCount(), count);

    EXPECT_EQ(Requests(QStringLiteral(" /")), before + 1); // only the second ping
    // Each horse added told the views once; the cancelled ones told nothing.
    EXPECT_EQ(HorsesTold(stable), stable.HorseCollection().TotalCount());
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

TEST_F(StableHorseOpsTest, NewHorseTakesTheQuickFeedListAndTheBreedPicture)
{
    // A fresh set of user classes, so the user's feed-list collection holds only what this test
    // adds.
    GLnvClasses() = std::make_unique<TLnvClasses>();
    auto winter = std::make_shared<TFeedList>(QStringLiteral("Winter"));
    // Winter is marked as a quick list. Feed 101 is 2 kg at 1.5 and feed 102 is 1 kg at 3.0.
    winter->IsQuickFeedList = true;
    winter->Add(101, std::make_unique<TFeedInfo>(2.0, 1.5));
    winter->Add(102, std::make_unique<TFeedInfo>(1.0, 3.0));
    GLnvClasses()->UserFeedListCollection->AddFeedList(winter);

    auto breed = std::make_shared<TBreed>();
    breed->BreedID = 41;
    breed->GlobalName = QStringLiteral("Fjord");
    GStandardBreeds()->AddBreed(breed);
    // The file name is in capitals while the breed name is "Fjord", to check that the lookup
    // ignores letter case; the file's content does not matter.
    const QString picture = TPreferences::BreedImagesFolder() + QStringLiteral("FJORD.JPG");
    WriteBytes(picture, "jpeg");

    TStable& stable = NewStable(QStringLiteral("Quick Yard"));
    stable.QuickFeedListName = QStringLiteral("Winter");
    // The dialog sets the breed and puts its own 4 kg of feed 101, at price 0, into the ration.
    Dialog.Fill = [](THorse& h) {
        h.BreedID = 41;
        h.FeedList->Add(101, std::make_unique<TFeedInfo>(4.0, 0.0));
    };
    THorse* horse = stable.CreateNewHorse();
    ASSERT_NE(horse, nullptr);
    // A feed the ration holds takes the list's price only; a feed it lacks comes whole.
    EXPECT_DOUBLE_EQ(horse->FeedList->GetKilo(101), 4.0);
    // Feed 101 keeps the dialog's 4 kg but takes Winter's price of 1.5; feed 102 is copied with
    // both its values.
    EXPECT_DOUBLE_EQ(horse->FeedList->GetPrice(101), 1.5);
    EXPECT_DOUBLE_EQ(horse->FeedList->GetKilo(102), 1.0);
    EXPECT_DOUBLE_EQ(horse->FeedList->GetPrice(102), 3.0);
    // The picture is found whatever the letter case of its file.
    EXPECT_EQ(horse->Data.ImageFileName, picture);
    EXPECT_EQ(horse->Data.HorseImageSource, hiBreedHorse);

    // A link that leads to no list leaves the ration alone.
    stable.QuickFeedListName = QStringLiteral("Gone");
    Dialog.Fill = {};
    THorse* plain = stable.CreateNewHorse();
    ASSERT_NE(plain, nullptr);
    // With no matching list, the ration stays empty and the horse falls back to the other image
    // source.
    EXPECT_EQ(plain->FeedList->Count(), 0);
    EXPECT_EQ(plain->Data.HorseImageSource, hiCaveHorse);
}

TEST_F(StableHorseOpsTest, NewHorseOnlineCreatesTheStableFirst)
{
    GLnvClasses() = std::make_unique<TLnvClasses>();
    auto summer = std::make_shared<TFeedList>(QStringLiteral("Summer"));
    summer->Add(7, std::make_unique<TFeedInfo>(5.0, 0.5));
    GLnvClasses()->UserFeedListCollection->AddFeedList(summer);

    TStable& stable = NewStable(QStringLiteral("Online Yard"));
    stable.QuickFeedListName = QStringLiteral("Summer");
    SetServerOnline(true);
    // Baseline of create requests, so the stable's and the horse's creates can be counted
    // together.
    const int creates = Requests(QStringLiteral("/create/"));
    THorse* horse = stable.CreateNewHorse();
    ASSERT_NE(horse, nullptr);
    // The stable had no server ID before, so creating the horse online created the stable as well.
    EXPECT_GT(stable.ServerID(), 0);
    EXPECT_GT(horse->ServerID(), 0);
    EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("POST /horse_api/stable/create/")));
    EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("POST /horse_api/horse/create/")));
    // Exactly two creates: the stable, then the horse.
    EXPECT_EQ(Requests(QStringLiteral("/create/")), creates + 2);
    EXPECT_DOUBLE_EQ(horse->FeedList->GetKilo(7), 5.0);
    std::unique_ptr<THorse> onServer = GServerStableCollection().ServerGetHorse(OpsUser, horse->ServerID());
    ASSERT_TRUE(onServer);
    EXPECT_EQ(onServer->Name(), horse->Name());
    // Saved with both server IDs.
    const QString saved = QString::fromUtf8(ReadFileIfAny(OpsUserDataFile()));
    // The saved user data already holds the new horse's server ID.
    EXPECT_TRUE(saved.contains(QString::number(horse->ServerID())));

    // The proposal kept on a stable with a server ID: the server's names are read once.
    const int reads = Requests(QStringLiteral("GET /horse_api/stable/"));
    // Keeping the proposal costs one read of the stable from the server.
    ASSERT_NE(stable.CreateNewHorse(), nullptr);
    EXPECT_EQ(Requests(QStringLiteral("GET /horse_api/stable/")), reads + 1);
    Dialog.Fill = [](THorse& h) { h.SetName(QStringLiteral("Comet")); };
    ASSERT_NE(stable.CreateNewHorse(), nullptr);
    // Naming the horse "Comet" costs two reads, giving three in total since the baseline.
    EXPECT_EQ(Requests(QStringLiteral("GET /horse_api/stable/")), reads + 3);
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

TEST_F(StableHorseOpsTest, NewHorseFailedCreateAddsNothing)
{
    const QStringList faults = {QStringLiteral("1:status=500"), QStringLiteral("1:status=403"),
                                QStringLiteral("1:delay=3000"), QStringLiteral("1:badbody"),
                                QStringLiteral("2:status=409")};
    int n = 0;
    // With stableCreate, the stable is local, so the faults hit the stable create that comes
    // first. Otherwise the stable is already on the server and the faults hit the horse create.
    for (const bool stableCreate : {true, false})
        for (const QString& fault : faults) {
            if (stableCreate && fault.contains(QStringLiteral("409")))
                continue; // a stable's name conflict is tried once: 500 and 403 stand for it
            const QString prefix =
                stableCreate ? QStringLiteral("horse_api/stable/create/") : QStringLiteral("horse_api/horse/create/");
            SCOPED_TRACE((prefix + fault).toStdString());
            ASSERT_TRUE(Server->ClearFaults());
            // n keeps the names distinct across all nine runs (four stable faults plus five horse
            // faults).
            TStable& stable = NewStable(QStringLiteral("Fault Yard %1").arg(++n), !stableCreate);
            AddHorse(stable, QStringLiteral("Old"));
            SetServerOnline(true);
            // Saves first, so any write during the failed create would show up as a change in the
            // file's bytes.
            GStableCollection().SaveUserData(QStringLiteral("test "));
            const QByteArray userData = ReadFileIfAny(OpsUserDataFile());
            const int errors = Services.Calls.filter(QStringLiteral("ShowErrorToUser:")).size();
            const int told = HorsesTold(stable);
            ASSERT_TRUE(Server->AddFault(prefix + u':' + fault));
            // The time scale is lowered only for the delay fault and set back to 1 right after the
            // call.
            SetHttpTimeScale(fault.contains(QStringLiteral("delay")) ? 0.02 : 1);

            EXPECT_EQ(stable.CreateNewHorse(), nullptr);
            SetHttpTimeScale(1);
            EXPECT_EQ(stable.HorseCollection().TotalCount(), 1);
            // A failed stable create leaves the stable without a server ID; in the other branch it
            // keeps the one it already had.
            EXPECT_EQ(stable.ServerID() > 0, !stableCreate);
            EXPECT_EQ(HorsesTold(stable), told);
            // No notice and no save: the file is byte for byte as it was before.
            EXPECT_EQ(ReadFileIfAny(OpsUserDataFile()), userData);
            // The user hears why nothing happened.
            EXPECT_EQ(Services.Calls.filter(QStringLiteral("ShowErrorToUser:")).size(), errors + 1);
        }
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

// ---- import ------------------------------------------------------------------------------

TEST_F(StableHorseOpsTest, ImportHorse)
{
    // The source carries server IDs and a ration name, all of which the import must reset.
    THorse source(QStringLiteral("Star"));
    source.SetServerID(55);
    source.FeedList->SetServerID(56);
    source.FeedList->FeedListName = QStringLiteral("Spring");
    source.FeedList->Add(101, std::make_unique<TFeedInfo>(3.0, 2.0));
    source.FeedList->Add(102, std::make_unique<TFeedInfo>(1.0, 4.0));
    const QString file = TPreferences::TempFolder() + QStringLiteral("Star.xml");
    source.Savetofile(file);

    TStable& stable = NewStable(QStringLiteral("Import Yard"));
    // A horse named Star already exists, so the import arrives as "Star (2)".
    AddHorse(stable, QStringLiteral("Star"));
    // The stable's list already prices feed 101 at 9.5, and that price must survive the import.
    stable.StableFeedList().Add(101, std::make_unique<TFeedInfo>(0.0, 9.5));

    const int told = HorsesTold(stable);
    THorse* horse = stable.ImportHorse(file);
    ASSERT_NE(horse, nullptr);
    EXPECT_EQ(horse->Name(), QStringLiteral("Star (2)"));
    EXPECT_EQ(stable.GetHorse(QStringLiteral("Star (2)")), horse);
    EXPECT_EQ(horse->OwnerStablePtr, &stable);
    // The imported horse and its ration start without server IDs, and the ration takes the
    // translated default name.
    EXPECT_EQ(horse->ServerID(), 0);
    EXPECT_EQ(horse->FeedList->ServerID(), 0);
    EXPECT_EQ(horse->FeedList->FeedListName, TranslateText(QStringLiteral("RationTxt")));
    EXPECT_DOUBLE_EQ(horse->FeedList->GetKilo(102), 1.0);
    // Both imported feeds are marked as selected.
    EXPECT_EQ(horse->FeedList->SelectedCount(), 2);
    // The stable feed list keeps its entry and price, and gains the missing feed empty.
    EXPECT_EQ(stable.StableFeedList().FeedIDs(), QList<int>({101, 102}));
    // Feed 101 keeps the stable's 9.5. Feed 102 is added with zero kilograms and zero price.
    EXPECT_DOUBLE_EQ(stable.StableFeedList().GetPrice(101), 9.5);
    EXPECT_DOUBLE_EQ(stable.StableFeedList().GetKilo(102), 0.0);
    EXPECT_DOUBLE_EQ(stable.StableFeedList().GetPrice(102), 0.0);
    EXPECT_EQ(HorsesTold(stable), told + 1);
    EXPECT_TRUE(Notifier.Messages.isEmpty());

    // Broken or foreign files: a message each, nothing added.
    const QString broken = TPreferences::TempFolder() + QStringLiteral("Broken.xml");
    // The three bad inputs are a truncated XML file, a well-formed file with a Stable root, and a
    // path that does not exist.
    const QString foreign = TPreferences::TempFolder() + QStringLiteral("Foreign.xml");
    WriteBytes(broken, "<Horse><Name>Cut");
    WriteBytes(foreign, "<?xml version=\"1.0\"?><Stable><Name>S</Name></Stable>");
    for (const QString& bad : {broken, foreign, TPreferences::TempFolder() + QStringLiteral("Missing.xml")}) {
        SCOPED_TRACE(bad.toStdString());
        Notifier.Messages.clear();
        EXPECT_EQ(stable.ImportHorse(bad), nullptr);
        ASSERT_EQ(Notifier.Messages.size(), 1);
        EXPECT_TRUE(Notifier.Messages.first().startsWith(TranslateText(QStringLiteral("ErrorInHorseDataTxt"))));
        // Each message names the file's path.
        EXPECT_TRUE(Notifier.Messages.first().contains(bad));
    }
    // Still only the two horses from before; the failed imports sent no change notice (549).
    EXPECT_EQ(stable.HorseCollection().TotalCount(), 2);
    EXPECT_EQ(HorsesTold(stable), told + 1);
}

TEST_F(StableHorseOpsTest, ImportHorseOnlinePostsOnlyIntoAStableOnTheServer)
{
    THorse source(QStringLiteral("Wind"));
    source.FeedList->Add(12, std::make_unique<TFeedInfo>(3.0, 0.0));
    const QString file = TPreferences::TempFolder() + QStringLiteral("Wind.xml");
    source.Savetofile(file);

    TStable& local = NewStable(QStringLiteral("Local Yard"));
    SetServerOnline(true);
    const int creates = Requests(QStringLiteral("POST /horse_api/horse/create/"));
    THorse* notPosted = local.ImportHorse(file);
    ASSERT_NE(notPosted, nullptr);
    EXPECT_EQ(notPosted->ServerID(), 0);
    // The local stable has no server ID, so the import posts nothing even while online.
    EXPECT_EQ(Requests(QStringLiteral("POST /horse_api/horse/create/")), creates);

    // This stable is on the server, so the import posts both the horse and its ration, once each.
    TStable& mirrored = NewStable(QStringLiteral("Mirrored Yard"), true);
    const int rations = Requests(QStringLiteral("POST /horse_api/ration/create/"));
    THorse* posted = mirrored.ImportHorse(file);
    ASSERT_NE(posted, nullptr);
    EXPECT_GT(posted->ServerID(), 0);
    EXPECT_GT(posted->FeedList->ServerID(), 0);
    EXPECT_EQ(Requests(QStringLiteral("POST /horse_api/horse/create/")), creates + 1);
    EXPECT_EQ(Requests(QStringLiteral("POST /horse_api/ration/create/")), rations + 1);
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

// ---- copy -----------------------------------------------------------------------------------

TEST_F(StableHorseOpsTest, CopyHorseNamesAndOpensTheCopy)
{
    TStable& home = NewStable(QStringLiteral("Home"));
    TStable& away = NewStable(QStringLiteral("Away"));
    THorse& star = AddHorse(home, QStringLiteral("Star"));
    star.FeedList->Add(101, std::make_unique<TFeedInfo>(2.0, 1.0));
    // Away already has a horse with the copy name, so the second copy is suffixed.
    AddHorse(away, QStringLiteral("Star_(Copy)"));

    THorse* first = home.MakeCopyHorse(star);
    ASSERT_NE(first, nullptr);
    // The copy takes the horse's name plus "_(Copy)" and keeps its ration.
    EXPECT_EQ(first->Name(), QStringLiteral("Star_(Copy)"));
    EXPECT_DOUBLE_EQ(first->FeedList->GetKilo(101), 2.0);
    THorse* second = away.MakeCopyHorse(star);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name(), QStringLiteral("Star_(Copy) (2)"));
    EXPECT_EQ(second->OwnerStablePtr, &away);
    // The original stays in Home under its own name.
    EXPECT_EQ(home.GetHorse(QStringLiteral("Star")), &star);
    EXPECT_EQ(HorsesTold(home), 2) << "Star, then its copy";
    EXPECT_EQ(HorsesTold(away), 2) << "the namesake, then the copy";
    // Each copy opens a horse window; the last one belongs to the copy in Away.
    EXPECT_EQ(Windows.Calls.count(QStringLiteral("OpenHorseWindow")), 2);
    EXPECT_TRUE(Windows.HasHorseWindow(second));
}

TEST_F(StableHorseOpsTest, CopyRefusedByTheServerLeavesNoCopy)
{
    TStable& yard = NewStable(QStringLiteral("Copy Yard"), true);
    THorse& star = AddHorse(yard, QStringLiteral("Star"));
    star.FeedList->Add(12, std::make_unique<TFeedInfo>(1.0, 0.0));

    // On a stable that is on the server, a copy gets server IDs for both the horse and its ration.
    THorse* copy = yard.MakeCopyHorse(star);
    ASSERT_NE(copy, nullptr);
    EXPECT_GT(copy->ServerID(), 0);
    EXPECT_GT(copy->FeedList->ServerID(), 0);

    const int count = yard.HorseCollection().TotalCount();
    const int told = HorsesTold(yard);
    // Fails the next horse create with a server error.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("horse_api/horse/create/:1:status=500")));
    // The expected message is built from translations and ends in two dots.
    const QString expected = TranslateText(QStringLiteral("CouldNotCreateTxt")) + u' ' +
                             TranslateNoun(QStringLiteral("HorseTxt")) + u'-' +
                             TranslateTextLowerFirst(QStringLiteral("CopyTxt")) + QStringLiteral("..");
    // The refusal must leave MakeCopyHorse as an ELynvaleException; returning normally fails the
    // test.
    try {
        yard.MakeCopyHorse(star);
        ADD_FAILURE() << "no error";
    } catch (const ELynvaleException& e) {
        EXPECT_EQ(e.Message(), expected);
    }
    EXPECT_EQ(yard.HorseCollection().TotalCount(), count);
    // The refused copy would have been "Star_(Copy) (2)", because the first copy took the plain
    // name.
    EXPECT_FALSE(yard.HasHorse(QStringLiteral("Star_(Copy) (2)")));
    // Told of the refused copy and of its removal: the views never keep it.
    EXPECT_EQ(HorsesTold(yard), told + 2);
    // No window was opened for the refused copy.
    EXPECT_EQ(Windows.Calls.count(QStringLiteral("OpenHorseWindow")), 1);
}

// ---- delete ---------------------------------------------------------------------------------

TEST_F(StableHorseOpsTest, DeleteHorse)
{
    // Fixes the short date format so the results do not depend on the machine's setting.
    GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    TStable& yard = NewStable(QStringLiteral("Delete Yard"), true);
    THorse& star = AddHorse(yard, QStringLiteral("Star"));
    THorse& starlight = AddHorse(yard, QStringLiteral("Starlight"));
    // Only Star is created on the server, so only its delete reaches the server.
    ASSERT_TRUE(star.ServerCreate(yard.ServerID()).Success);
    const int starID = star.ServerID();
    // Report files for both horses; deleting Star must remove only its own file (670, 671).
    const QString starReport = PathHorseInfoFileName(star, 1);
    const QString starlightReport = PathHorseInfoFileName(starlight, 1);
    WriteBytes(starReport, "x");
    WriteBytes(starlightReport, "x");

    // An unknown name and a name in other letters are both refused: the lookup here matches case.
    EXPECT_FALSE(yard.DeleteHorse(QStringLiteral("Comet")));
    EXPECT_FALSE(yard.DeleteHorse(QStringLiteral("star")));
    EXPECT_EQ(yard.HorseCollection().TotalCount(), 2);

    // The open window with unsaved changes goes without a question.
    star.ShowfrmHorseInfo();
    // The window opened for Star, kept so the test can check afterwards that it was told to free
    // itself.
    QObject* window = Windows.HorseWindowOf(&star);
    ASSERT_NE(window, nullptr);
    const int deletes = Requests(QStringLiteral("DELETE /horse_api/horse/delete/"));
    const int done = Requests(QStringLiteral("status=204"));
    // A new body weight makes the checksum differ from the start value, so the open window has
    // unsaved changes.
    star.BodyWeights.Add(45000, 480, 1);
    ASSERT_NE(star.CheckSumNow(), star.ChecksumStart);

    // Despite the unsaved changes, no question is asked (666).
    EXPECT_TRUE(yard.DeleteHorse(QStringLiteral("Star")));
    EXPECT_FALSE(yard.HasHorse(QStringLiteral("Star")));
    EXPECT_EQ(yard.GetHorse(QStringLiteral("Starlight")), &starlight);
    ASSERT_NE(Windows.Find(window), nullptr);
    EXPECT_TRUE(Windows.Find(window)->ToldFreed);
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    EXPECT_EQ(Requests(QStringLiteral("DELETE /horse_api/horse/delete/")), deletes + 1);
    // One delete request was sent and one 204 reply logged, and the server no longer holds Star.
    EXPECT_EQ(Requests(QStringLiteral("status=204")), done + 1);
    EXPECT_FALSE(GServerStableCollection().ServerHasHorse(OpsUser, starID));
    EXPECT_FALSE(QFile::exists(starReport));
    EXPECT_TRUE(QFile::exists(starlightReport));
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

} // namespace
