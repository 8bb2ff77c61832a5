// The stable: type and icons, horses, counts and lists, the change checksum, its server
// calls through the mirror and its window.
#include "StableTestSupport.h"

#include "common/RecordingHorseStableWindows.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingServerMirror.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/stable/uStableCollection.h"
#include "register/treatments/uTreatments.h"

#include <climits>

namespace {

using StableTest = StableFixture;

TEST_F(StableTest, ChecksumSumsMealHoursNameOwnerServerIdAndMeals)
{
    TStable stable(QStringLiteral("A"));
    // The value for a stable named "A" with no hours and no owner.
    EXPECT_EQ(stable.CheckSumNow(), 69);

    stable.MealHours = {QStringLiteral("28800"), QStringLiteral("43200"), QStringLiteral("57600"),
                        QStringLiteral("72000")};
    stable.NumberOfMeals = 4;
    // The four hours sum to 201600; together with the meal count of 4, the total rises by 201604,
    // from 69 to 201673.
    EXPECT_EQ(stable.CheckSumNow(), 201673);

    // An entry that is no integer counts 0 instead of raising.
    stable.MealHours << QStringLiteral("08:00");
    EXPECT_EQ(stable.CheckSumNow(), 201673);

    stable.SetStableOwner(QStringLiteral("B"));
    // Owner "B" adds 66, its character code.
    EXPECT_EQ(stable.CheckSumNow(), 201673 + 66);

    // Near the 32-bit limit the sum wraps.
    stable.SetServerID(INT_MAX);
    // Adding INT_MAX overflows; the unsigned sum cast back to int is negative.
    const quint32 expected = 201673u + 66u + static_cast<quint32>(INT_MAX);
    EXPECT_EQ(stable.CheckSumNow(), static_cast<int>(expected));
    EXPECT_LT(stable.CheckSumNow(), 0);
}

TEST_F(StableTest, TypeAndIconsFollowTheStoredType)
{
    TStable stable(QStringLiteral("Yard"));
    // The flag makes StableType report a model stable, while the stored type stays normal. The
    // stable icon follows the stored type: 24, not the model icon 25.
    stable.IsModelHorseStable = true;
    EXPECT_EQ(stable.StableType(), stModelStable);
    EXPECT_EQ(stable.StoredStableType(), stNormalStable);
    EXPECT_EQ(stable.StableIcon20pix(), 24);

    THorse horse(QStringLiteral("Bella"));
    EXPECT_EQ(stable.StableHorseIcon20Pix(horse), 26);
    horse.IsGrazing = true;
    // Grazing moves the horse icon from 26 to 27 here.
    EXPECT_EQ(stable.StableHorseIcon20Pix(horse), 27);

    const struct {
        TStableType Type;
        int StableIcon;
        int HorseIcon;
    } cases[] = {{stModelStable, 25, 28}, {stWebStable, 95, 94}, {stArchivedStable, 24, 27}};
    // Once the stored type is set, both icons follow it. The archived type shares the normal
    // stable icon 24.
    for (const auto& c : cases) {
        stable.SetStableType(c.Type);
        EXPECT_EQ(stable.StableIcon20pix(), c.StableIcon) << c.Type;
        EXPECT_EQ(stable.StableHorseIcon20Pix(horse), c.HorseIcon) << c.Type;
    }
}

TEST_F(StableTest, NewStableNamesItsListsAndStartsEmpty)
{
    TStable stable(QStringLiteral("Yard"));
    // The stable's own list is named with the translated feed-list text, an underscore and the
    // stable name. It is flagged as a stable list and points back to this stable.
    EXPECT_EQ(stable.StableFeedList().FeedListName, TranslateText(QStringLiteral("FeedListTxt")) + QStringLiteral("_Yard"));
    EXPECT_TRUE(stable.StableFeedList().IsStableFeedList);
    EXPECT_EQ(stable.StableFeedList().OwnerStable, &stable);
    EXPECT_EQ(stable.LastSelectedDiet().FeedListName, QStringLiteral("LastHorseDietTag"));
    EXPECT_TRUE(stable.QuickFeedListName.isEmpty());

    EXPECT_EQ(stable.ActiveHorseCount(), 0);
    EXPECT_EQ(stable.ArchivedHorseCount(), 0);
    EXPECT_TRUE(stable.ActiveHorseList().isEmpty());
    EXPECT_TRUE(stable.ArchivedHorseList().isEmpty());
    EXPECT_TRUE(stable.TotalHorseNameList().isEmpty());
    QStringList foaling;
    stable.GetFoalingList(foaling);
    EXPECT_TRUE(foaling.isEmpty());
    // An unknown horse gives ID -1.
    EXPECT_EQ(stable.GetHorseID(QStringLiteral("Bella")), -1);
    EXPECT_EQ(stable.VisibleHorseScreenCount(), 0);
}

TEST_F(StableTest, CountsAndListsSeparateActiveAndArchivedHorses)
{
    TStable stable(QStringLiteral("Yard"));
    stable.AddHorse(Horse(QStringLiteral("cherry")));
    stable.AddHorse(Horse(QStringLiteral("Apple"), true));
    // AddHorse returns the ID that GetHorseID later finds.
    const int bella = stable.AddHorse(Horse(QStringLiteral("Bella")));

    EXPECT_EQ(stable.ActiveHorseCount(), 2);
    EXPECT_EQ(stable.ArchivedHorseCount(), 1);
    // The active list keeps the order of adding. The total list is sorted by name and includes
    // archived horses.
    EXPECT_EQ(stable.ActiveHorseList(), QStringList({QStringLiteral("cherry"), QStringLiteral("Bella")}));
    EXPECT_EQ(stable.ArchivedHorseList(), QStringList({QStringLiteral("Apple")}));
    EXPECT_EQ(stable.TotalHorseNameList(),
              QStringList({QStringLiteral("Apple"), QStringLiteral("Bella"), QStringLiteral("cherry")}));
    EXPECT_EQ(stable.GetHorseID(QStringLiteral("Bella")), bella);
    EXPECT_TRUE(stable.HasHorse(QStringLiteral("Bella")));
    // Lookups are case-sensitive.
    EXPECT_FALSE(stable.HasHorse(QStringLiteral("bella")));
    EXPECT_EQ(stable.GetHorse(QStringLiteral("Bella"))->OwnerStablePtr, &stable);

    stable.GetHorse(QStringLiteral("Bella"))->Data.AnimalCategory = acTraining;
    stable.GetHorse(QStringLiteral("Apple"))->Data.AnimalCategory = acTraining;
    QStringList training;
    // Only active horses are filtered by category, so the archived Apple is left out although it
    // is in training.
    stable.GetActiveHorsesByCategory(acTraining, training);
    EXPECT_EQ(training, QStringList({QStringLiteral("Bella")}));
}

// Only active pregnant horses are listed, earliest mating date first. The archived mare and the
// open horse are left out.
TEST_F(StableTest, FoalingListOrdersByMatingDateLaterHandledFirstOnTies)
{
    TStable stable(QStringLiteral("Yard"));
    const auto pregnant = [&](const QString& name, const QDate& mating, bool archived = false) {
        auto horse = Horse(name, archived);
        horse->Data.AnimalCategory = acPregnant;
        horse->Data.MatingDate = mating;
        stable.AddHorse(std::move(horse));
    };
    pregnant(QStringLiteral("March"), QDate(2025, 3, 1));
    pregnant(QStringLiteral("February"), QDate(2025, 2, 1));
    pregnant(QStringLiteral("Archived"), QDate(2025, 1, 1), true);
    stable.AddHorse(Horse(QStringLiteral("Open")));

    QStringList sl;
    stable.GetFoalingList(sl);
    EXPECT_EQ(sl, QStringList({QStringLiteral("February"), QStringLiteral("March")}));

    // Shares February's date and is added later, so it is expected ahead of February.
    pregnant(QStringLiteral("February too"), QDate(2025, 2, 1));
    // An entry naming no horse of the stable takes no part in the comparison.
    sl = QStringList({QStringLiteral("Ghost")});
    // Entries already in the list are kept in front of the added horses.
    stable.GetFoalingList(sl);
    EXPECT_EQ(sl, QStringList({QStringLiteral("Ghost"), QStringLiteral("February too"), QStringLiteral("February"),
                               QStringLiteral("March")}));
}

// Each line reads "name: treatment, date", sorted by planned date. Archived horses and horses with
// nothing planned give no line.
TEST_F(StableTest, PlannedTreatmentLinesAreSortedByPlannedDate)
{
    TStable stable(QStringLiteral("Yard"));
    const auto plan = [&](const QString& horseName, const QString& treatment, const QDate& planned, bool archived) {
        auto horse = Horse(horseName, archived);
        auto t = std::make_unique<TTreatment>();
        t->SetTreatmentName(treatment);
        t->SetPlannedDate(planned);
        horse->TreatmentList.AddTreatment(std::move(t));
        stable.AddHorse(std::move(horse));
    };
    plan(QStringLiteral("Late"), QStringLiteral("Shoeing"), QDate(2025, 7, 20), false);
    plan(QStringLiteral("Early"), QStringLiteral("Worming"), QDate(2025, 6, 20), false);
    plan(QStringLiteral("Gone"), QStringLiteral("Vaccination"), QDate(2025, 6, 16), true);
    stable.AddHorse(Horse(QStringLiteral("Nothing planned")));

    QStringList sl;
    stable.GetPlannedHorseTreatmentsInfo(sl);
    EXPECT_EQ(sl, QStringList({QStringLiteral("Early: Worming, 20/06/2025"), QStringLiteral("Late: Shoeing, 20/07/2025")}));
    // The horses' own treatments keep their notes.
    EXPECT_TRUE(stable.GetHorse(QStringLiteral("Early"))->TreatmentList.GetTreatment(0)->Notes().isEmpty());
}

// The mirror records each call together with the user ID it was given.
TEST_F(StableTest, ServerCallsGoThroughTheMirrorWithTheUsersId)
{
    TRecordingServerMirror mirror;
    UserAccount().UserID = 42;
    TStable stable(QStringLiteral("Yard"));

    const TServerOperationResult created = stable.ServerCreate();
    EXPECT_TRUE(created.Success);
    EXPECT_EQ(stable.ServerID(), created.ServerID);

    // Unchanged: nothing is sent.
    stable.StartChecksum = stable.CheckSumNow();
    stable.UpdateServerIfRequired();
    EXPECT_EQ(mirror.Count(QStringLiteral("ServerUpdateStable")), 0);

    // A failed update keeps the start checksum; a successful one moves it.
    const int before = stable.StartChecksum;
    stable.SetName(QStringLiteral("Yard 2"));
    // The first update answers false, and the next one uses the mirror's default answer.
    mirror.UpdateStableResults = {false};
    stable.UpdateServerIfRequired();
    EXPECT_EQ(stable.StartChecksum, before);
    stable.UpdateServerIfRequired();
    EXPECT_EQ(stable.StartChecksum, stable.CheckSumNow());
    // The create call, the failed update and the retried update, all carrying the new name and the
    // server ID.
    EXPECT_EQ(mirror.Calls, QStringList({QStringLiteral("ServerCreateStable Yard"),
                                         QStringLiteral("ServerUpdateStable Yard 2 %1").arg(stable.ServerID()),
                                         QStringLiteral("ServerUpdateStable Yard 2 %1").arg(stable.ServerID())}));
    EXPECT_EQ(mirror.UserIDs, QList<int>({42, 42, 42}));
}

// Without a recording mirror, creation fails with status -1, no server ID is set, and updates
// return false.
TEST_F(StableTest, StandAloneMirrorAnswersAsOffline)
{
    TStable stable(QStringLiteral("Yard"));
    const TServerOperationResult created = stable.ServerCreate();
    EXPECT_FALSE(created.Success);
    EXPECT_EQ(created.StatusCode, -1);
    EXPECT_EQ(stable.ServerID(), 0);
    EXPECT_FALSE(stable.ServerUpdate());
}

TEST_F(StableTest, AHorsesServerCheckAndDeleteGoThroughTheMirrorAndTellTheStatus)
{
    TRecordingNotifier notifier;
    TRecordingServerMirror mirror;
    UserAccount().UserID = 1001;
    THorse horse(QStringLiteral("Bella"));
    // A horse with no server ID asks the server nothing.
    horse.ServerDelete();
    EXPECT_TRUE(mirror.Calls.isEmpty()); // no server copy: nothing asked

    horse.SetServerID(9);
    const QString has = QStringLiteral("ServerHasHorse 9");
    const QString del = QStringLiteral("ServerDeleteHorse Bella");
    // Each case gives the check's status, the delete's status, the calls expected and whether the
    // user is told. A 404 check stops before the delete. A delete status other than 204 is
    // reported, and the message quotes that status.
    const struct {
        int HasStatus;
        int DeleteStatus;
        QStringList Calls;
        bool Told;
    } cases[] = {
        {404, 204, {has}, false},
        {200, 204, {has, del}, false},
        {200, 500, {has, del}, true},
        {200, -1, {has, del}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.DeleteStatus);
        mirror.Calls.clear();
        notifier.Messages.clear();
        mirror.HasStatuses = {c.HasStatus};
        mirror.DeleteHorseStatuses = {c.DeleteStatus};
        horse.ServerDelete();
        EXPECT_EQ(mirror.Calls, c.Calls);
        EXPECT_EQ(mirror.UserIDs.last(), 1001);
        ASSERT_EQ(notifier.Messages.size(), c.Told ? 1 : 0);
        if (c.Told) {
            EXPECT_TRUE(notifier.Messages[0].contains(QStringLiteral("= %1]").arg(c.DeleteStatus)));
        }
    }

    // The collection's check asks the registered mirror as well.
    mirror.Calls.clear();
    mirror.HasStatuses = {404};
    // The collection's check is true only when the server answers 200.
    EXPECT_FALSE(GServerStableCollection().ServerHasHorse(1001, 9));
    mirror.HasStatuses = {200};
    EXPECT_TRUE(GServerStableCollection().ServerHasHorse(1001, 9));
    EXPECT_EQ(mirror.Calls, QStringList({has, has}));
}

TEST_F(StableTest, ClearServerIDsClearsTheHorsesToo)
{
    TStable stable(QStringLiteral("Yard"));
    stable.SetServerID(7);
    stable.SetExternalServerID(QStringLiteral("ab12"));
    auto horse = Horse(QStringLiteral("Bella"));
    horse->SetServerID(9);
    horse->FeedList->SetServerID(12);
    stable.AddHorse(std::move(horse));

    // Clears the stable's server ID and external ID, and each horse's own ID and its feed list's
    // ID.
    stable.ClearServerIDs();
    EXPECT_EQ(stable.ServerID(), 0);
    EXPECT_TRUE(stable.ExternalServerID().isEmpty());
    EXPECT_EQ(stable.GetHorse(QStringLiteral("Bella"))->ServerID(), 0);
    EXPECT_EQ(stable.GetHorse(QStringLiteral("Bella"))->FeedList->ServerID(), 0);
}

TEST_F(StableTest, MobilePagePostNeedsAnExternalIdAndTellsAFailure)
{
    TRecordingNotifier notifier;
    TRecordingServerMirror mirror;
    TStable stable(QStringLiteral("Yard"));

    // Without an external ID nothing is posted.
    stable.PostStableMobileHtmlReport(QStringLiteral("<p>page</p>"));
    EXPECT_TRUE(mirror.Calls.isEmpty());

    stable.SetExternalServerID(QStringLiteral("ab12"));
    stable.PostStableMobileHtmlReport(QStringLiteral("<p>page</p>"));
    EXPECT_TRUE(notifier.Messages.isEmpty());

    // A post answering 0 tells the user to save; with the earlier success, two pages were posted.
    mirror.PostResults = {0};
    stable.PostStableMobileHtmlReport(QStringLiteral("<p>page</p>"));
    EXPECT_EQ(notifier.Messages, QStringList({TranslateText(QStringLiteral("RememberToSaveHorseTxt"))}));
    EXPECT_EQ(mirror.PostedPages.size(), 2);
}

TEST_F(StableTest, StableWindowOpensOnceInTheCascadeAndComesToTheFront)
{
    TRecordingHorseStableWindows windows;
    TRecordingMainWindowServices main;
    main.StableScreenCount = 3;
    TStable stable(QStringLiteral("Yard"));
    stable.SetStableDiaryText(QStringLiteral("Hay delivered"));

    // The window is opened, placed and shown; it reads name and diary from the stable itself.
    stable.ShowfrmStableInfo();
    ASSERT_EQ(windows.Windows.size(), 1);
    const auto& w = windows.Windows.first();
    EXPECT_EQ(w.Stable, &stable);
    EXPECT_EQ(w.Left, 40);
    EXPECT_EQ(w.Top, 40);
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(windows.Calls, (QStringList{QStringLiteral("OpenStableWindow"), QStringLiteral("PlaceStableWindow"),
                                          QStringLiteral("ShowStableWindow")}));
    EXPECT_EQ(stable.StartChecksum, stable.CheckSumNow());
    EXPECT_EQ(windows.StableWindowOf(&stable), w.Window.data());

    // A second call reuses the window and raises it again, two raises in all. The visible-screen
    // count is asked only when the window is first opened.
    stable.ShowfrmStableInfo();
    EXPECT_EQ(windows.Windows.size(), 1);
    EXPECT_EQ(windows.Windows.first().RaiseCount, 2);
    EXPECT_EQ(main.Count(QStringLiteral("VisibleStableScreenCount")), 1);
}

TEST_F(StableTest, FreeingTheStableClosesItsWindowAndItsHorsesWindows)
{
    TRecordingHorseStableWindows windows;
    auto stable = std::make_unique<TStable>(QStringLiteral("Yard"));
    stable->AddHorse(Horse(QStringLiteral("Bella")));
    stable->AddHorse(Horse(QStringLiteral("Apple"), true));
    stable->AddHorse(Horse(QStringLiteral("Cherry")));
    THorse* bella = stable->GetHorse(QStringLiteral("Bella"));
    THorse* apple = stable->GetHorse(QStringLiteral("Apple"));
    EXPECT_EQ(stable->VisibleHorseScreenCount(), 0);

    stable->ShowfrmStableInfo();
    bella->ShowfrmHorseInfo();
    apple->ShowfrmHorseInfo();
    // Only active horses with a window count.
    EXPECT_EQ(stable->VisibleHorseScreenCount(), 1);
    QObject* stableWindow = windows.StableWindowOf(stable.get());
    QObject* bellaWindow = windows.HorseWindowOf(bella);
    ASSERT_NE(stableWindow, nullptr);
    ASSERT_NE(bellaWindow, nullptr);
    windows.Calls.clear();

    // Freeing the stable tells its window first, then each horse window: Bella's and archived
    // Apple's, but not windowless Cherry's.
    stable.reset();
    EXPECT_TRUE(windows.Find(stableWindow)->ToldFreed);
    EXPECT_TRUE(windows.Find(bellaWindow)->ToldFreed);
    // The horse without a window is not asked about.
    EXPECT_EQ(windows.Calls, (QStringList{QStringLiteral("StableFreed"), QStringLiteral("HorseFreed"),
                                          QStringLiteral("HorseFreed")}));
}

TEST_F(StableTest, DiaryIsOneByteArrayWithATextView)
{
    TStable stable(QStringLiteral("Yard"));
    stable.SetStableDiaryText(QStringLiteral("Føll født"));
    // The text is stored as UTF-8 in the byte array.
    EXPECT_EQ(stable.StableDiaryRTF(), QStringLiteral("Føll født").toUtf8());
    // Writing through the returned reference changes what the text view reads.
    stable.StableDiaryRTF() = QByteArray("Farrier");
    EXPECT_EQ(stable.StableDiaryText(), QStringLiteral("Farrier"));
}

} // namespace
