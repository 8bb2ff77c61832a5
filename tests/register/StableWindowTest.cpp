// The stable window's headless half against the stand-in server: the rename rule, the
// close rule, tab visibility, the tree of active horses, meal times, pending-treatment
// lines and the single-horse export and import.
#include "common/RecordingRegisterChanges.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/horse/uHorse.h"
#include "register/stablepages/uStableReportFiles.h"
#include "register/stablepages/uStableWindow.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/reports/uStableReports.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <functional>

namespace {


// Fixture for the stable window's logic against the test server. Each test starts at noon on 15
// June 2025 with dd/MM/yyyy short dates, and counts stable update requests from its own start
// rather than over the server's whole log.
class StableWindowTest : public TUserStandInTest {
protected:
    void SetUp() override
    {
        TUserStandInTest::SetUp();
        // gtest skips the test body after a fatal failure in SetUp, so returning here leaves the
        // clock and date format untouched when the base setup has already failed.
        if (HasFatalFailure())
            return;
        // A fixed clock makes the archive date, report file names and the date text in expected
        // messages the same on every run.
        SetFixedClock(QDateTime(QDate(2025, 6, 15), QTime(12, 0)));
        GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        // The PUT count is taken after the base setup, so SwPuts reports only requests made by the
        // test body.
        FPutsBefore = SwAllPuts();
    }
    void TearDown() override
    {
        // The date format and clock are restored before the base teardown runs, undoing SetUp in
        // reverse order.
        ResetFormatSettings();
        ResetClock();
        TUserStandInTest::TearDown();
    }

    // A stable of the user's collection.
    static TStable& SwStable(const QString& Name)
    {
        // The collection takes over the stable. The returned reference points at the object the
        // collection now owns, so tests can keep using it after the move.
        auto owned = std::make_unique<TStable>(Name);
        TStable& s = *owned;
        GStableCollection().AddStable(std::move(owned));
        return s;
    }
    static THorse& SwHorse(TStable& Stable, const QString& Name, bool Archived = false)
    {
        // Same ownership pattern as SwStable: the stable takes the horse, and the caller gets a
        // reference to it.
        auto horse = std::make_unique<THorse>(Name);
        horse->SetArchived(Archived);
        THorse& h = *horse;
        Stable.AddHorse(std::move(horse));
        return h;
    }
    // The stand-in's stable updates during this test.
    int SwPuts() { return SwAllPuts() - FPutsBefore; }
    // Each update request to the stable endpoint adds one matching log line, so the count of
    // filtered lines is the number of stable updates sent so far.
    static int SwAllPuts()
    {
        return static_cast<int>(Server->SettledLogLines().filter(QStringLiteral("PUT /horse_api/stable/update/")).size());
    }
    // Expected notice when a change could not be stored on the server: the name, then the NotTxt
    // and SavedOnServerTxt texts from TLower, separated by spaces.
    static QString SwNotSaved(const QString& Name)
    {
        return Name + u' ' + TLower("NotTxt") + u' ' + TLower("SavedOnServerTxt");
    }
    // Expected clash notice: the typed name in quotes, the NameAlreadyUsedInTxt and LynvaleTxt
    // texts, a CRLF, and then the name the rename picked instead, for example "Barn (2)".
    static QString SwAlreadyUsed(const QString& Typed, const QString& NewName)
    {
        return u'"' + Typed + QStringLiteral("\": ") + TLower("NameAlreadyUsedInTxt") + u' ' + T("LynvaleTxt") +
               QStringLiteral("\r\n") + T("NewNameTxt") + QStringLiteral(": ") + NewName;
    }

    // gtest builds fixture members before SetUp and destroys them after TearDown, so the data
    // root, recorded services and notifier span the whole test.
    TTempDataRoot SwRoot;
    TRecordingMainWindowServices SwServices;
    TRecordingNotifier SwNotifier;
    // Filled in SetUp and read by SwPuts.
    int FPutsBefore = 0;
};

// ---- the rename rule -------------------------------------------------------------------------

TEST_F(StableWindowTest, RenameRuleOffline)
{
    // One rename attempt per case. Name is the stable's name afterwards, and an empty Message
    // means no notice is expected.
    struct TCase {
        const char* Label;
        QString Typed;
        bool Accepted;
        QString Name;    // the stable's name afterwards
        QString Message; // empty: none
    };
    // 40 characters is the longest name accepted. The 41-character case is refused with
    // NameTooLongTxt filled in with 40.
    const QString forty(40, u'x');
    const QString fortyOne(41, u'y');
    // Barn already exists, so typing it gives "Barn (2)" and a notice. Surrounding spaces are
    // trimmed without a notice, a change of case only on the stable's own name is no clash, blanks
    // count as empty, and "<" is reported by itself.
    const TCase cases[] = {
        {"free name", QStringLiteral("Paddock"), true, QStringLiteral("Paddock"), QString()},
        {"taken locally", QStringLiteral("Barn"), true, QStringLiteral("Barn (2)"),
         SwAlreadyUsed(QStringLiteral("Barn"), QStringLiteral("Barn (2)"))},
        {"trimmed only", QStringLiteral(" Barn3 "), true, QStringLiteral("Barn3"), QString()},
        {"case only", QStringLiteral("YARD"), true, QStringLiteral("YARD"), QString()},
        {"40 characters", forty, true, forty, QString()},
        {"41 characters", fortyOne, false, QStringLiteral("Yard"), T("NameTooLongTxt").arg(40)},
        {"empty", QStringLiteral("   "), false, QStringLiteral("Yard"),
         T("NameTxt") + u' ' + TLower("CannotBeEmptyTxt")},
        {"forbidden character", QStringLiteral("a<b"), false, QStringLiteral("Yard"),
         T("IllegalNameTxt") + QStringLiteral(" : <")},
    };
    // Every case rebuilds the collection with just Barn and Yard, so an earlier case's rename
    // cannot change a later case's result.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        for (TStable* s : GStableCollection().Stables())
            GStableCollection().RemoveStable(s);
        SwStable(QStringLiteral("Barn"));
        TStable& yard = SwStable(QStringLiteral("Yard"));
        SwNotifier.Messages.clear();
        // A new recorder per case captures only the notifications sent by this case's rename.
        TRecordingRegisterChanges changes;
        EXPECT_EQ(RenameStable(yard, c.Typed), c.Accepted);
        EXPECT_EQ(yard.Name(), c.Name);
        EXPECT_EQ(SwNotifier.Messages, c.Message.isEmpty() ? QStringList() : QStringList{c.Message});
        // Only a rename that actually changed the name notifies, including the case-only "YARD".
        // Refused renames leave the name "Yard" and must notify nothing.
        if (c.Accepted && c.Name != QStringLiteral("Yard")) {
            // The stable's feed list is renamed with the stable, so its name matches the list name
            // derived from the new stable name.
            EXPECT_EQ(yard.StableFeedList().FeedListName, yard.GetStableFeedListName());
            // The tree and the windows are told of the stable's and its list's new names.
            EXPECT_EQ(changes.Changes, QStringList({QStringLiteral("Stable ") + c.Name + QStringLiteral(": Name"),
                                                    QStringLiteral("FeedList ") + yard.GetStableFeedListName()}));
        } else {
            EXPECT_TRUE(changes.Changes.isEmpty());
        }
    }
    // The server was never set online in this test, so no case may have sent an update.
    EXPECT_EQ(SwPuts(), 0);
}

TEST_F(StableWindowTest, RenameCountsTheServersStablesButNotItsOwnCopy)
{
    SetServerOnline(true);
    // On the server: "Loft (2)" of another stable, and this stable's own copy "Loft".
    TStable other(QStringLiteral("Loft (2)"));
    // The server now holds "Loft (2)" for the sample user, a name no local stable has.
    ASSERT_TRUE(GServerStableCollection().ServerCreateStable(KSampleUser, other).Success);
    SwStable(QStringLiteral("Loft"));
    TStable& mine = SwStable(QStringLiteral("Attic"));
    // The stable being renamed gets a server ID here, so the server also knows it under its
    // current name.
    ASSERT_TRUE(mine.ServerCreate().Success);

    // "Loft" is taken locally and "Loft (2)" on the server, so the suffix search skips both and
    // settles on "Loft (3)".
    EXPECT_TRUE(RenameStable(mine, QStringLiteral("Loft")));
    EXPECT_EQ(mine.Name(), QStringLiteral("Loft (3)"));
    EXPECT_EQ(SwNotifier.Messages, QStringList{SwAlreadyUsed(QStringLiteral("Loft"), QStringLiteral("Loft (3)"))});

    // A case-only rename of a stable the server knows by its ID: not a clash with itself.
    SwNotifier.Messages.clear();
    // "LOFT (3)" differs from the stable's own name only in case. The server's record of this same
    // stable must not count as a clash, so the rename goes through with no notice.
    EXPECT_TRUE(RenameStable(mine, QStringLiteral("LOFT (3)")));
    EXPECT_EQ(mine.Name(), QStringLiteral("LOFT (3)"));
    // On failure, the unexpected notices are printed joined by "|".
    EXPECT_TRUE(SwNotifier.Messages.isEmpty()) << SwNotifier.Messages.join(u'|').toStdString();
}

TEST_F(StableWindowTest, RenameSendsOnePutOnlineWithAServerIdAndTellsAFailure)
{
    TStable& loose = SwStable(QStringLiteral("Loose"));
    SetServerOnline(true);
    ASSERT_TRUE(RenameStable(loose, QStringLiteral("Loose Boxes")));
    // Online but without a server ID, a rename is accepted locally and no update is sent.
    EXPECT_EQ(SwPuts(), 0) << "no server ID, nothing to update";
    EXPECT_TRUE(SwNotifier.Messages.isEmpty());

    ASSERT_TRUE(loose.ServerCreate().Success);
    SetServerOnline(false);
    // With an ID but offline, the rename is again only local.
    ASSERT_TRUE(RenameStable(loose, QStringLiteral("Offline Boxes")));
    EXPECT_EQ(SwPuts(), 0) << "offline";

    SetServerOnline(true);
    // An ID plus a connection gives exactly one update request per rename.
    ASSERT_TRUE(RenameStable(loose, QStringLiteral("Online Boxes")));
    EXPECT_EQ(SwPuts(), 1);
    EXPECT_TRUE(SwNotifier.Messages.isEmpty());

    struct TFault {
        const char* Label;
        QString Spec;
        QString Name;
    };
    // Each spec makes the update endpoint fail, either with an error status or with a delayed
    // answer.
    const TFault faults[] = {
        {"500", QStringLiteral("horse_api/stable/update/:3:status=500"), QStringLiteral("Boxes 500")},
        {"403", QStringLiteral("horse_api/stable/update/:3:status=403"), QStringLiteral("Boxes 403")},
        {"time-out", QStringLiteral("horse_api/stable/update/:3:delay=3000"), QStringLiteral("Boxes late")},
    };
    // The time scale is lowered once before the faults, so the delayed case runs into a time-out
    // without the test waiting the full delay.
    SetHttpTimeScale(0.02);
    for (const TFault& f : faults) {
        SCOPED_TRACE(f.Label);
        SetServerOnline(true);
        // Faults are cleared each pass, so only the current case's fault is active.
        ASSERT_TRUE(Server->ClearFaults());
        ASSERT_TRUE(Server->AddFault(f.Spec));
        SwNotifier.Messages.clear();
        // A failed server update still keeps the local rename. The only sign of the failure is the
        // single not-saved notice.
        EXPECT_TRUE(RenameStable(loose, f.Name));
        EXPECT_EQ(loose.Name(), f.Name);
        EXPECT_EQ(SwNotifier.Messages, QStringList{SwNotSaved(f.Name)});
    }
}

TEST_F(StableWindowTest, RenameMovesTheReportFolder)
{
    TStable& yard = SwStable(QStringLiteral("Old Yard"));
    // ReportFolder ends in a separator, since file names are appended to it directly.
    const QString oldFolder = ReportFolder(yard);
    QFile file(oldFolder + QStringLiteral("31Horses_Old Yard.html"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>x</p>");
    file.close();

    // The report folder follows the rename: the file is found under the new name's folder and the
    // old folder is gone.
    ASSERT_TRUE(RenameStable(yard, QStringLiteral("New Yard")));
    EXPECT_TRUE(QFile::exists(ReportFolder(yard) + QStringLiteral("31Horses_Old Yard.html")));
    EXPECT_FALSE(QDir(oldFolder).exists());

    // A target that holds files of its own: the folder cannot follow, so the stable keeps
    // its name, both folders stay as they are and the user is told; all or none.
    TStable& barn = SwStable(QStringLiteral("Barn"));
    QFile mine(ReportFolder(barn) + QStringLiteral("mine.html"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    // A folder called Hayloft already holds a file, so moving Barn's folder there would mix two
    // stables' reports.
    const QString taken = TPreferences::UserReportsFolder() + QStringLiteral("Hayloft/");
    ASSERT_TRUE(QDir().mkpath(taken));
    QFile theirs(taken + QStringLiteral("theirs.html"));
    ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
    theirs.close();
    SwNotifier.Messages.clear();
    // The rename is refused as a whole. Barn keeps its name, both files stay where they were, and
    // the single notice names the blocking folder in native separators.
    EXPECT_FALSE(RenameStable(barn, QStringLiteral("Hayloft")));
    EXPECT_EQ(barn.Name(), QStringLiteral("Barn"));
    EXPECT_TRUE(QFile::exists(TPreferences::UserReportsFolder() + QStringLiteral("Barn/mine.html")));
    EXPECT_TRUE(QFile::exists(taken + QStringLiteral("theirs.html")));
    ASSERT_EQ(SwNotifier.Messages.size(), 1);
    EXPECT_TRUE(SwNotifier.Messages.first().contains(QDir::toNativeSeparators(TPreferences::UserReportsFolder() + QStringLiteral("Hayloft"))))
        << SwNotifier.Messages.first().toStdString();

    // An empty folder of the new name is no obstacle.
    QDir(taken).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(taken));
    EXPECT_TRUE(RenameStable(barn, QStringLiteral("Hayloft")));
    EXPECT_EQ(barn.Name(), QStringLiteral("Hayloft"));
    // Barn's file now sits in the Hayloft folder.
    EXPECT_TRUE(QFile::exists(taken + QStringLiteral("mine.html")));
}

// ---- closing ---------------------------------------------------------------------------------

TEST_F(StableWindowTest, CloseRule)
{
    TStable& yard = SwStable(QStringLiteral("Close Yard"));
    SetServerOnline(true);
    // The stable gets a server ID, so a Yes answer later has somewhere to send its update.
    ASSERT_TRUE(yard.ServerCreate().Success);
    // Setting the start checksum to the current one marks the stable as unchanged.
    yard.StartChecksum = yard.CheckSumNow();
    const int putsBefore = SwPuts();
    const QString userData = QDir(TPreferences::UserDataFolder()).filePath(QStringLiteral("UserData.xml"));
    // UserData.xml is removed so that its reappearance later proves a save happened.
    QFile::remove(userData);

    // Unchanged: closes, nothing asked or sent.
    EXPECT_TRUE(StableFormCloseQuery(yard, [] { return true; }));
    EXPECT_TRUE(SwNotifier.Questions.isEmpty());

    // A refused name: stays, nothing asked.
    EXPECT_FALSE(StableFormCloseQuery(yard, [] { return false; }));
    EXPECT_TRUE(SwNotifier.Questions.isEmpty());

    // Changed: Cancel keeps the window and the change.
    yard.SetStableOwner(QStringLiteral("Ann"));
    // The notifier answers the next question with the queued answer.
    SwNotifier.Answers = {TDialogAnswer::Cancel};
    EXPECT_FALSE(StableFormCloseQuery(yard, [] { return true; }));
    ASSERT_EQ(SwNotifier.Questions.size(), 1);
    EXPECT_EQ(SwNotifier.Questions.at(0).Kind, TDialogKind::YesCancel);
    EXPECT_EQ(SwNotifier.Questions.at(0).Caption, QStringLiteral("Close Yard"));
    EXPECT_EQ(SwNotifier.Questions.at(0).Text, T("SaveChangedDataTxt") + u'?');
    EXPECT_EQ(yard.StableOwner(), QStringLiteral("Ann"));
    // Cancel sends nothing and writes no user data.
    EXPECT_EQ(SwPuts(), putsBefore);
    EXPECT_FALSE(QFile::exists(userData));

    // Yes: sent and saved.
    SwNotifier.Answers = {TDialogAnswer::Yes};
    // Yes closes the window, sends one update and writes UserData.xml.
    EXPECT_TRUE(StableFormCloseQuery(yard, [] { return true; }));
    EXPECT_EQ(SwPuts(), putsBefore + 1);
    EXPECT_TRUE(QFile::exists(userData));
}

TEST_F(StableWindowTest, ServerUpdateSendsNothingWithoutAServerIdOrOffline)
{
    TStable& yard = SwStable(QStringLiteral("Quiet Yard"));
    SetServerOnline(true);
    // Without a server ID, ServerUpdate reports failure.
    EXPECT_FALSE(yard.ServerUpdate());
    ASSERT_TRUE(yard.ServerCreate().Success);
    SetServerOnline(false);
    // With an ID but offline, it also reports failure.
    EXPECT_FALSE(yard.ServerUpdate());
    EXPECT_EQ(SwPuts(), 0);
    // A failed update keeps the start checksum: the close still asks.
    yard.StartChecksum = 1;
    yard.UpdateServerIfRequired();
    EXPECT_EQ(yard.StartChecksum, 1);
}

// ---- pages -----------------------------------------------------------------------------------

TEST_F(StableWindowTest, TabVisibility)
{
    // Expected is brace-filled in the field order of TStableTabVisibility and compared field by
    // field.
    struct TCase {
        const char* Label;
        bool Model;
        bool Active;
        bool Archived;
        bool ReportFile;
        TStableTabVisibility Expected;
    };
    // The model-stable case has the same inputs as the active-horse case plus a report file, yet
    // expects the same result. A report file therefore changes nothing for a model stable.
    const TCase cases[] = {
        {"empty", false, false, false, false, {false, false, false, false}},
        {"active horse", false, true, false, false, {false, true, false, true}},
        {"archived horse only", false, false, true, false, {true, false, false, false}},
        {"report file", false, true, true, true, {true, true, true, true}},
        {"model stable with a report file", true, true, false, true, {false, true, false, true}},
    };
    // The counter gives each case's stable its own name, and so its own report folder. Stables
    // from earlier cases stay in the collection.
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TStable& s = SwStable(QStringLiteral("Tabs %1").arg(++n));
        s.IsModelHorseStable = c.Model;
        if (c.Active)
            SwHorse(s, QStringLiteral("Active"));
        if (c.Archived)
            SwHorse(s, QStringLiteral("Old"), true);
        if (c.ReportFile) {
            // Opening for writing creates the file. It closes when f goes out of scope at the end
            // of the block.
            QFile f(ReportFolder(s) + QStringLiteral("report.html"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const TStableTabVisibility v = StableTabVisibility(s);
        EXPECT_EQ(v.Archive, c.Expected.Archive);
        EXPECT_EQ(v.Horses, c.Expected.Horses);
        EXPECT_EQ(v.Reports, c.Expected.Reports);
        EXPECT_EQ(v.Treatments, c.Expected.Treatments);
    }
}

TEST_F(StableWindowTest, ActiveHorseTreeByNameAndByCategory)
{
    TStable& s = SwStable(QStringLiteral("Tree Yard"));
    // Bella is in training, Alma and Cleo in maintenance, and Gone is archived.
    SwHorse(s, QStringLiteral("Bella")).Data.AnimalCategory = acTraining;
    SwHorse(s, QStringLiteral("Alma")).Data.AnimalCategory = acMaintenance;
    SwHorse(s, QStringLiteral("Cleo")).Data.AnimalCategory = acMaintenance;
    SwHorse(s, QStringLiteral("Gone"), true);

    // false asks for a flat list: one leaf per active horse under the stable node.
    const TActiveHorseNode byName = ActiveHorseTree(s, false);
    EXPECT_EQ(byName.Text, QStringLiteral("Tree Yard"));
    EXPECT_EQ(byName.Icon, s.StableIcon20pix());
    QStringList names;
    for (const TActiveHorseNode& n : byName.Children) {
        names << n.HorseName;
        EXPECT_EQ(n.Icon, 26);
        EXPECT_TRUE(n.Children.empty());
    }
    // Children follow ActiveHorseList's order, and archived horses are left out.
    EXPECT_EQ(names, s.ActiveHorseList());
    EXPECT_FALSE(names.contains(QStringLiteral("Gone")));

    // By category there are two groups, maintenance before training. The group nodes carry no
    // horse name.
    const TActiveHorseNode byCategory = ActiveHorseTree(s, true);
    ASSERT_EQ(byCategory.Children.size(), 2u);
    EXPECT_EQ(byCategory.Children.at(0).Text, AnimalCategoryName(acMaintenance));
    EXPECT_EQ(byCategory.Children.at(0).Icon, 77);
    EXPECT_TRUE(byCategory.Children.at(0).HorseName.isEmpty());
    ASSERT_EQ(byCategory.Children.at(0).Children.size(), 2u);
    EXPECT_EQ(byCategory.Children.at(1).Text, AnimalCategoryName(acTraining));
    EXPECT_EQ(byCategory.Children.at(1).Children.at(0).HorseName, QStringLiteral("Bella"));

    // A model stable gives its horse nodes a different icon.
    s.IsModelHorseStable = true;
    EXPECT_EQ(ActiveHorseTree(s, false).Children.at(0).Icon, 28);
}

TEST_F(StableWindowTest, PendingTreatmentLineFindsTheWholeHorseName)
{
    TStable& s = SwStable(QStringLiteral("Vet Yard"));
    THorse& ann = SwHorse(s, QStringLiteral("Ann"));
    THorse& ann2 = SwHorse(s, QStringLiteral("Ann: 2"));
    // "Ann: 2" must win over "Ann" for a line that begins with "Ann: 2:". Lines starting with
    // "Annie" or an unknown name match no horse.
    EXPECT_EQ(PendingTreatmentHorse(s, QStringLiteral("Ann: Worming 01/07/2025")), &ann);
    EXPECT_EQ(PendingTreatmentHorse(s, QStringLiteral("Ann: 2: Farrier 02/07/2025")), &ann2);
    EXPECT_EQ(PendingTreatmentHorse(s, QStringLiteral("Annie: Farrier")), nullptr);
    EXPECT_EQ(PendingTreatmentHorse(s, QStringLiteral("Bob: Farrier")), nullptr);
}

// ---- meal times --------------------------------------------------------------------------------

TEST_F(StableWindowTest, NumberOfMealsAndMealTimes)
{
    TStable& s = SwStable(QStringLiteral("Meal Yard"));
    s.NumberOfMeals = 3;
    // Meal times are stored as seconds after midnight in text: 25200 is 07:00.
    s.MealHours = {QStringLiteral("25200"), QStringLiteral("43200"), QStringLiteral("64800")};
    // Changing the number of meals resets every time to "0", whether the count grows or shrinks.
    EXPECT_TRUE(SetNumberOfMeals(s, 4));
    EXPECT_EQ(s.MealHours, QStringList(4, QStringLiteral("0")));
    ASSERT_TRUE(SetMealSeconds(s, 1, 3600));
    EXPECT_TRUE(SetNumberOfMeals(s, 3));
    EXPECT_EQ(s.MealHours, QStringList(3, QStringLiteral("0")));
    // 0, 10 and -1 are refused, and so is 3, the current count. None of them changes
    // NumberOfMeals.
    for (int refused : {0, 3, 10, -1}) {
        EXPECT_FALSE(SetNumberOfMeals(s, refused)) << refused;
        EXPECT_EQ(s.NumberOfMeals, 3);
    }
    // 86400 is a full day, one past the last second, so it is refused like -1.
    EXPECT_FALSE(SetMealSeconds(s, 0, 86400));
    EXPECT_FALSE(SetMealSeconds(s, 0, -1));

    struct TTime {
        int Seconds;
        QString Text;
    };
    // Each pair must convert both ways: 27000 = 7·3600 + 30·60 gives "07:30".
    for (const TTime& t : {TTime{0, QStringLiteral("00:00")}, TTime{27000, QStringLiteral("07:30")},
                           TTime{86340, QStringLiteral("23:59")}}) {
        EXPECT_EQ(MealTimeText(t.Seconds), t.Text);
        EXPECT_EQ(MealTimeSeconds(t.Text), t.Seconds);
    }
    // "24:00" and "7h" are not valid times, and -1 marks that.
    EXPECT_EQ(MealTimeSeconds(QStringLiteral("24:00")), -1);
    EXPECT_EQ(MealTimeSeconds(QStringLiteral("7h")), -1);

    // The grid's model: one row per meal, edits go into the stable.
    TStableMealTimesModel model;
    model.SetStable(&s);
    ASSERT_EQ(model.rowCount(), 3);
    // Column 0 shows the meal number counted from 1 (row 2 shows "3") and cannot be edited.
    EXPECT_EQ(model.data(model.index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("3"));
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    // 18:45 is stored as 18·3600 + 45·60 = 67500.
    EXPECT_TRUE(model.setData(model.index(1, 1), QTime(18, 45), Qt::EditRole));
    EXPECT_EQ(s.MealHours.at(1), QStringLiteral("67500"));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("18:45"));
    EXPECT_FALSE(model.setData(model.index(0, 0), 5, Qt::EditRole));
    // A stored value that cannot be read shows as 00:00.
    s.MealHours[2] = QStringLiteral("garbage");
    EXPECT_EQ(model.data(model.index(2, 1), Qt::DisplayRole).toString(), QStringLiteral("00:00"));
    // Refresh re-reads the meal count, so a count of 0 gives no rows.
    s.NumberOfMeals = 0;
    model.Refresh();
    EXPECT_EQ(model.rowCount(), 0);
}

// ---- horses ------------------------------------------------------------------------------------

TEST_F(StableWindowTest, ArchiveAndReactivateTellTheViews)
{
    TStable& s = SwStable(QStringLiteral("Archive Yard"));
    THorse& h = SwHorse(s, QStringLiteral("Dora"));
    TRecordingRegisterChanges changes;
    // Archiving stamps today's date from the fixed clock and sends one Horses change for the
    // stable.
    ArchiveHorse(s, h);
    EXPECT_TRUE(h.IsArchived());
    EXPECT_EQ(h.ArchivedDate(), QDate(2025, 6, 15));
    EXPECT_EQ(changes.Changes, QStringList{QStringLiteral("Stable Archive Yard: Horses")});
    // The archive summary counts archived horses, and ArchivedHorseInfo starts with the archive
    // date in the short format.
    EXPECT_EQ(ArchiveInfoText(s), QStringLiteral("1 ") + T("ArchivedHorsesTxt"));
    EXPECT_TRUE(ArchivedHorseInfo(h).startsWith(T("ArchivedDateTxt") + QStringLiteral(" 15/06/2025\r\n")))
        << ArchivedHorseInfo(h).toStdString();

    changes.Changes.clear();
    // Reactivating sends the same Horses change and empties the summary again.
    ReactivateHorse(s, h);
    EXPECT_FALSE(h.IsArchived());
    EXPECT_EQ(changes.Changes, QStringList{QStringLiteral("Stable Archive Yard: Horses")});
    EXPECT_TRUE(ArchiveInfoText(s).isEmpty());
}

TEST_F(StableWindowTest, DeleteAsksAndTakesTheRightRoute)
{
    TStable& s = SwStable(QStringLiteral("Delete Yard"));
    THorse& active = SwHorse(s, QStringLiteral("Eve"));
    THorse& archived = SwHorse(s, QStringLiteral("Fay"), true);
    // The recorded service deletes for real, so the node route actually removes the horse.
    SwServices.OnDeleteHorseByNode = [](THorse* Horse, TStable* Stable) { Stable->DeleteHorse(Horse->Name()); };

    // A No answer keeps the horse and asks once, with the horse's name as the caption.
    SwNotifier.Answers = {TDialogAnswer::No};
    EXPECT_FALSE(DeleteStableHorse(s, active));
    EXPECT_TRUE(s.HasHorse(QStringLiteral("Eve")));
    ASSERT_EQ(SwNotifier.Questions.size(), 1);
    EXPECT_EQ(SwNotifier.Questions.at(0).Caption, QStringLiteral("Eve"));
    EXPECT_EQ(SwNotifier.Questions.at(0).Text, T("ConfirmDeletionTxt") + QStringLiteral(": Eve"));

    // With the queued No used up, the next delete goes ahead through the tree-node service.
    EXPECT_TRUE(DeleteStableHorse(s, active));
    EXPECT_EQ(SwServices.Calls.filter(QStringLiteral("DeleteHorseByNode")),
              QStringList{QStringLiteral("DeleteHorseByNode Delete Yard/Eve")});
    EXPECT_FALSE(s.HasHorse(QStringLiteral("Eve")));

    const QString userData = QDir(TPreferences::UserDataFolder()).filePath(QStringLiteral("UserData.xml"));
    QFile::remove(userData);
    // The archived horse has no tree node. It is deleted without that service, and the user data
    // file is written.
    EXPECT_TRUE(DeleteStableHorse(s, archived));
    EXPECT_FALSE(s.HasHorse(QStringLiteral("Fay")));
    EXPECT_EQ(SwServices.Calls.filter(QStringLiteral("DeleteHorseByNode")).size(), 1) << "no node for an archived horse";
    EXPECT_TRUE(QFile::exists(userData));
}

TEST_F(StableWindowTest, ExportedHorseImportsUnderAUniqueName)
{
    // The slash and the ".." in these names must not turn into folders in the export path.
    TStable& s = SwStable(QStringLiteral("Trade/Yard"));
    THorse& h = SwHorse(s, QStringLiteral("Gus..Bay"));
    const QString file = ExportStableHorse(s, h);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(file.startsWith(TPreferences::ExportImportFolder()));
    // The export file sits directly in the export folder: no "/" follows the folder part.
    EXPECT_FALSE(file.mid(TPreferences::ExportImportFolder().size()).contains(u'/'));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(SwNotifier.Messages.value(0), T("HorseFileSavedInExportFolderTxt") + QStringLiteral("\r\n") + file);

    // Importing into the stable that still holds the original gives the copy a different name,
    // leaving two active horses.
    THorse* copy = ImportStableHorse(s, file);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->Name(), h.Name());
    EXPECT_EQ(s.ActiveHorseCount(), 2);

    // A file that is no horse file is refused with its name.
    const QString other = TPreferences::ExportImportFolder() + QStringLiteral("notes.xml");
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Notes/>");
    f.close();
    SwNotifier.Messages.clear();
    EXPECT_EQ(ImportStableHorse(s, other), nullptr);
    ASSERT_EQ(SwNotifier.Messages.size(), 1);
    EXPECT_TRUE(SwNotifier.Messages.at(0).endsWith(other));
    EXPECT_EQ(s.ActiveHorseCount(), 2);
}

TEST_F(StableWindowTest, FailedExportIsToldAndNeverCalledSaved)
{
    TStable& s = SwStable(QStringLiteral("Stuck Yard"));
    THorse& h = SwHorse(s, QStringLiteral("Hal"));
    // A folder where the file should go: the save cannot replace it.
    ASSERT_TRUE(QDir().mkpath(HorseExportFileName(s, h)));
    // A failed export returns an empty path and gives one notice that does not claim the file was
    // saved.
    EXPECT_TRUE(ExportStableHorse(s, h).isEmpty());
    ASSERT_EQ(SwNotifier.Messages.size(), 1);
    EXPECT_FALSE(SwNotifier.Messages.at(0).contains(QStringLiteral("Saved")));
}

// ---- report files ------------------------------------------------------------------------------

TEST_F(StableWindowTest, ReportFileTreeListsTheStablesAndEachHorsesOwnFilesOnly)
{
    TStable& s = SwStable(QStringLiteral("Files Yard"));
    THorse& bo = SwHorse(s, QStringLiteral("Bo"));
    THorse& bo2 = SwHorse(s, QStringLiteral("Bo_2"));
    THorse& old = SwHorse(s, QStringLiteral("Old"), true);
    const QString folder = ReportFolder(s);
    const QString stableFile = StableInfoFileName(s, 1);
    // The day's second feeding plan of Bo_2.
    const QString bo2Second = HorseInfoFileName(bo2, 1).replace(QStringLiteral("_00."), QStringLiteral("_01."));
    // The stable's treatment list written while the program spoke Norwegian.
    QString digits = GFormatSettings().ShortDateFormat;
    digits.remove(u'.');
    digits.remove(u'/');
    const QString norwegian =
        QStringLiteral("34Behandlinger_Files Yard_") + QDate(2026, 12, 14).toString(digits) + QStringLiteral(".html");
    const QStringList names = {HorseInfoFileName(bo, 1), HorseInfoFileName(bo2, 1), bo2Second, HorseInfoFileName(old, 1),
                               stableFile, norwegian, QStringLiteral("TestHTML.html"), QStringLiteral("notes.txt")};
    for (const QString& n : names) {
        QFile f(folder + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << n.toStdString();
    }

    // The tree holds the stable's reports and one node per active horse. The archived horse,
    // TestHTML.html and notes.txt are not listed.
    const TReportFileNode tree = StableReportFileTree(s);
    EXPECT_EQ(tree.Text, QStringLiteral("Files Yard"));
    ASSERT_EQ(tree.Children.size(), 3u);
    const auto files = [](const TReportFileNode& Node) {
        QStringList names;
        for (const TReportFileNode& c : Node.Children)
            names << QFileInfo(c.FilePath).fileName();
        return names;
    };
    EXPECT_EQ(tree.Children.at(0).Text, TranslateText(QStringLiteral("StableReportsTxt")));
    // Newest first: the treatment list of 14 December 2026 before today's feed use.
    ASSERT_LT(ClockToday(), QDate(2026, 12, 14));
    EXPECT_EQ(files(tree.Children.at(0)), (QStringList{norwegian, stableFile}));
    // A file reads as its kind in the active language and its date; a horse's second file of
    // a day carries its number and comes before the first.
    const QString today = ShownDateText(ClockToday());
    EXPECT_EQ(tree.Children.at(0).Children.at(1).Text, TranslateText(QStringLiteral("FeedUseStableTxt")) + u' ' + today);
    EXPECT_EQ(tree.Children.at(0).Children.at(0).Text,
              TranslateText(QStringLiteral("TreatmentsTxt")) + u' ' + ShownDateText(QDate(2026, 12, 14)));
    // Bo_2's newest file is the day's second one, shown with " (2)" after its type and date.
    EXPECT_EQ(tree.Children.at(2).Children.at(0).Text, HorseReportTypeName(1) + u' ' + today + QStringLiteral(" (2)"));
    EXPECT_EQ(tree.Children.at(1).Text, QStringLiteral("Bo"));
    EXPECT_EQ(files(tree.Children.at(1)), QStringList{HorseInfoFileName(bo, 1)});
    EXPECT_EQ(tree.Children.at(2).Text, QStringLiteral("Bo_2"));
    EXPECT_EQ(files(tree.Children.at(2)), (QStringList{bo2Second, HorseInfoFileName(bo2, 1)}));
    // The file paths of a horse's node are full paths in the stable's folder.
    EXPECT_EQ(ReportFilePaths(tree.Children.at(1)), QStringList{folder + HorseInfoFileName(bo, 1)});

    // Deleting takes only report files directly in the stable's folder.
    const QString outside = TPreferences::UserReportsFolder() + QStringLiteral("outside.html");
    QFile o(outside);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.close();
    // Of the four paths, Bo's report and the stable file reached through ".." count as 2 deleted.
    // notes.txt is no report file and the outside file is not in the stable's folder.
    EXPECT_EQ(DeleteStableReportFiles(s, {folder + HorseInfoFileName(bo, 1), folder + QStringLiteral("notes.txt"),
                                          outside, folder + QStringLiteral("../Files Yard/") + stableFile}),
              2);
    EXPECT_FALSE(QFile::exists(folder + HorseInfoFileName(bo, 1)));
    EXPECT_FALSE(QFile::exists(folder + stableFile));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("notes.txt")));
    EXPECT_TRUE(QFile::exists(outside));
    // Bo_2's first file was not among the paths and stays.
    EXPECT_TRUE(QFile::exists(folder + HorseInfoFileName(bo2, 1)));
}

} // namespace
