// The horse groups page without a window: name loops, the activity editor's write-back
// and the two group reports with their HTML copy.
#include "common/HorseReportTestSupport.h"

#include "foundation/settings/UserAccount.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/stablepages/uStableGroups.h"
#include "register/stable/uHorseGroups.h"
#include "register/stable/uStable.h"

#include <algorithm>
#include <optional>

namespace {

// Fixture for the groups tests: SgScript and SgAsked are shared between each asker built by
// SgAsker and the test that reads them, so one test can script the answers and then check every
// prompt that was shown.
class StableGroupsTest : public HorseReportTest {
protected:
    // Expected texts go through the same translation as the code under test, so the checks hold
    // whatever language is active.
    static QString SgText(const char* Key) { return TranslateText(QString::fromLatin1(Key)); }

    // Answers the name box from Script (nothing: Cancel) and records what it offered.
    TGroupNameAsker SgAsker(QList<std::optional<QString>> Script)
    {
        // Replaces any answers left over from an earlier asker, so each call starts from its own
        // script.
        SgScript = std::move(Script);
        // The lambda captures this, so it must not outlive the fixture. Each call logs caption,
        // prompt and default as one three-item list, in that order.
        return [this](const QString& Caption, const QString& Prompt, const QString& Default) {
            SgAsked << QStringList{Caption, Prompt, Default};
            // Answers are taken front to back. Once the script runs out, every further call
            // returns an empty optional (Cancel), so a loop that keeps asking still ends.
            return SgScript.isEmpty() ? std::optional<QString>() : SgScript.takeFirst();
        };
    }
    // An activity of Group with Count horses for Days days from Start.
    static THorseGroupActivity& SgActivity(THorseGroup& Group, const QString& Name, int Count, int Days,
                                           const QDate& Start = QDate(2026, 4, 1))
    {
        // All fields are set before the group takes ownership, so the group sees a complete
        // activity when it is added.
        auto a = std::make_unique<THorseGroupActivity>();
        a->ActivityName = Name;
        a->HorseCount = Count;
        a->Duration = Days;
        a->StartDate = Start;
        // The horse is named the way an activity's horse is named elsewhere; test 148 shows this
        // yields the activity name, a space, then the translated "HorseTxt".
        a->ActivityHorse->SetName(a->HorseName());
        // The reference is taken before the move, because the unique_ptr is empty afterwards. It
        // stays valid only while Group keeps the activity.
        THorseGroupActivity& added = *a;
        Group.AddActivity(std::move(a));
        return added;
    }

    QList<std::optional<QString>> SgScript;
    QList<QStringList> SgAsked;
};

// ---- names --------------------------------------------------------------------------------------

TEST_F(StableGroupsTest, NewNamesAreProposedAskedAgainWhenTakenAndCancelTakesTheProposal)
{
    TStable stable(QStringLiteral("Yard"));
    // Cancel: the proposal.
    THorseGroup& first = AddHorseGroup(stable, SgAsker({std::nullopt}));
    // The first group gets number 1 in its proposed name.
    EXPECT_EQ(first.GroupName, QStringLiteral("Horse group1"));
    ASSERT_EQ(SgAsked.size(), 1);
    // The caption is the rename text with the proposal in quotes, the prompt is the name label,
    // and the default is the proposal itself.
    EXPECT_EQ(SgAsked[0], (QStringList{SgText("RenameTxt") + QStringLiteral(" \"Horse group1\""), SgText("NameTxt"),
                                       QStringLiteral("Horse group1")}));

    // A taken name (in any letter case) and a blank one are asked again.
    SgAsked.clear();
    // "horse group1" clashes with "Horse group1" when letter case is ignored, and "  " is blank
    // once trimmed; both are asked again. " Foals " is accepted and stored trimmed.
    THorseGroup& second =
        AddHorseGroup(stable, SgAsker({QStringLiteral("horse group1"), QStringLiteral("  "), QStringLiteral(" Foals ")}));
    // One prompt per scripted answer, since only the third answer is taken.
    EXPECT_EQ(SgAsked.size(), 3);
    // With group1 taken, the proposal moves on to number 2.
    EXPECT_EQ(SgAsked[0].value(2), QStringLiteral("Horse group2"));
    EXPECT_EQ(second.GroupName, QStringLiteral("Foals"));
    EXPECT_EQ(stable.HorseGroups().Count(), 2);

    // Activities: the first is "Activity1"; its horse is a new horse of the stable, named after it.
    THorseGroupActivity& a1 = AddGroupActivity(stable, second, SgAsker({std::nullopt}));
    EXPECT_EQ(a1.ActivityName, QStringLiteral("Activity1"));
    EXPECT_EQ(a1.ActivityHorse->Name(), QStringLiteral("Activity1 ") + SgText("HorseTxt"));
    EXPECT_EQ(a1.ActivityHorse->OwnerStablePtr, &stable);
    EXPECT_TRUE(a1.ActivityHorse->CreatedNowByUser);
    // The first activity of a group starts today.
    EXPECT_EQ(a1.StartDate, Today());
    // "ACTIVITY1" is refused as a duplicate in other letters; the Cancel that follows keeps the
    // next proposal, Activity2.
    THorseGroupActivity& a2 = AddGroupActivity(stable, second, SgAsker({QStringLiteral("ACTIVITY1"), std::nullopt}));
    EXPECT_EQ(a2.ActivityName, QStringLiteral("Activity2"));
    // A later activity is placed to start the day after the previous one ends.
    EXPECT_EQ(a2.StartDate, a1.EndDate().addDays(1));
    EXPECT_FALSE(a2.ActivityHorse->CreatedNowByUser);
}

TEST_F(StableGroupsTest, RenameEndsOnAnUnchangedAnswerAndRefusesAnotherGroupsName)
{
    TStable stable(QStringLiteral("Yard"));
    THorseGroup& a = AddHorseGroup(stable, SgAsker({QStringLiteral("Colts")}));
    AddHorseGroup(stable, SgAsker({QStringLiteral("Mares")}));
    // One row per rename: the scripted answers, the expected return value, the group name
    // afterwards and how many prompts were shown.
    struct TCase {
        QList<std::optional<QString>> Answers;
        bool Renamed;
        QString Name;
        int Asked;
    };
    // The cases run in order on the same group, so each one starts from the name the previous case
    // left; the last case renames "Yearlings" to "YEARLINGS".
    const TCase cases[] = {
        {{std::nullopt}, false, QStringLiteral("Colts"), 1},
        {{QStringLiteral("Colts")}, false, QStringLiteral("Colts"), 1},
        {{QStringLiteral("mares"), QStringLiteral(""), QStringLiteral("Yearlings")}, true, QStringLiteral("Yearlings"), 3},
        {{QStringLiteral("YEARLINGS")}, true, QStringLiteral("YEARLINGS"), 1}, // its own name in other letters
    };
    for (const TCase& c : cases) {
        SgAsked.clear();
        // The return value says whether the name actually changed, not whether an answer was
        // given.
        EXPECT_EQ(RenameHorseGroup(stable, a, SgAsker(c.Answers)), c.Renamed);
        EXPECT_EQ(a.GroupName, c.Name);
        EXPECT_EQ(SgAsked.size(), c.Asked);
    }
}

// ---- the activity editor ------------------------------------------------------------------------

TEST_F(StableGroupsTest, EditorWritesAllFieldsOrNoneAndOnlyDateChangesMoveLaterActivities)
{
    // A group with no stable is enough for the editor; the group pointer is passed so names can be
    // checked against the other activities.
    THorseGroup group(QStringLiteral("Team"));
    // Spring runs 10 days from 1 April, so its end date is 11 April. Summer, starting 12 April,
    // already follows straight on.
    THorseGroupActivity& first = SgActivity(group, QStringLiteral("Spring"), 4, 10, QDate(2026, 4, 1));
    THorseGroupActivity& second = SgActivity(group, QStringLiteral("Summer"), 4, 20, QDate(2026, 4, 12));
    first.Notes = QStringLiteral("old");

    // Refused edits leave every field as it was.
    const TActivityEdit refused[] = {
        {QStringLiteral("New"), QStringLiteral("x"), -1, QDate(2026, 5, 1), 10},
        {QStringLiteral("New"), QStringLiteral("x"), 4, QDate(2026, 5, 1), -1},
        {QStringLiteral("New"), QStringLiteral("x"), 4, QDate(2026, 5, 1), KMaxActivityDuration + 1},
        {QStringLiteral("New"), QStringLiteral("x"), KMaxGroupHorseCount + 1, QDate(2026, 5, 1), 10},
        {QStringLiteral("  "), QStringLiteral("x"), 4, QDate(2026, 5, 1), 10},
        {QStringLiteral("summer"), QStringLiteral("x"), 4, QDate(2026, 5, 1), 10},
        {QStringLiteral("New"), QStringLiteral("x"), 4, QDate(), 10},
    };
    // The refused edits in turn: negative count, negative duration, duration over the limit, count
    // over the limit, blank name, another activity's name in other letters, and an invalid date.
    for (const TActivityEdit& e : refused) {
        // A non-empty result means refused; the name is printed so a failing case can be
        // identified.
        EXPECT_FALSE(ControlsToActivity(first, &group, e).isEmpty()) << e.Name.toStdString();
        EXPECT_EQ(first.ActivityName, QStringLiteral("Spring"));
        EXPECT_EQ(first.Notes, QStringLiteral("old"));
        EXPECT_EQ(first.HorseCount, 4);
        EXPECT_EQ(first.StartDate, QDate(2026, 4, 1));
        EXPECT_EQ(first.Duration, 10);
    }

    // Notes only: the later activity stays where it was.
    EXPECT_TRUE(ControlsToActivity(first, &group, {QStringLiteral("Spring"), QStringLiteral("new"), 6, QDate(2026, 4, 1), 10})
                    .isEmpty());
    // Notes and horse count change, but start and duration do not, so Summer must keep its 12
    // April start (142).
    EXPECT_EQ(first.Notes, QStringLiteral("new"));
    EXPECT_EQ(first.HorseCount, 6);
    EXPECT_EQ(second.StartDate, QDate(2026, 4, 12));

    // A new duration and name: the later activity follows on, the horse takes the name.
    EXPECT_TRUE(ControlsToActivity(first, &group, {QStringLiteral("Early"), QStringLiteral("new"), 6, QDate(2026, 4, 1), 30})
                    .isEmpty());
    // Duration 30 from 1 April ends on 1 May, so Summer moves to start on 2 May.
    EXPECT_EQ(second.StartDate, QDate(2026, 5, 2));
    EXPECT_EQ(first.ActivityHorse->Name(), QStringLiteral("Early ") + SgText("HorseTxt"));
}

// ---- reports ------------------------------------------------------------------------------------

class StableGroupReportsTest : public StableGroupsTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the report-test environment is in place before feeds are
        // given.
        StableGroupsTest::SetUp();
        // The group name carries markup so the HTML test can check that it is escaped.
        SgGroup = std::make_unique<THorseGroup>(QStringLiteral("<b>Team</b>"));
        // Three horses for 14 days from the default 1 April; the end date is 15 April.
        THorseGroupActivity& spring = SgActivity(*SgGroup, QStringLiteral("Spring"), 3, 14);
        THorse& horse = *spring.ActivityHorse;
        // GiveFeed's numbers are kilograms per horse per day, then price per kilogram: here 2 kg
        // of oats at 4.50.
        GiveFeed(horse, QStringLiteral("Oats"), grain, 2, {}, {}, 4.5);
        GiveFeed(horse, QStringLiteral("Meadow hay"), hay, 8, {}, {}, 2.0);
        GiveFeed(horse, QStringLiteral("<script>Vits</script>"), vitminmix, 0.04, {}, {}, 0);
        // A feed with zero kilograms is dropped from the reports.
        GiveFeed(horse, QStringLiteral("Unfed"), hay, 0, {}, {}, 3.0);
        // Kilogram 1.0 at price 0. The feed has no name to show, yet it still counts in the
        // kilogram totals.
        horse.FeedList->Add(999999, std::make_unique<TFeedInfo>(1.0, 0.0)); // a feed no collection knows

        // Summer starts 16 April, right after Spring ends, with 2 horses for 10 days; the group
        // runs to 26 April.
        THorseGroupActivity& summer = SgActivity(*SgGroup, QStringLiteral("Summer"), 2, 10, QDate(2026, 4, 16));
        THorse& other = *summer.ActivityHorse;
        // Uses the same hay ID as Spring, so the group summary can add both activities' hay
        // together; 5 kg at price 2.
        other.FeedList->Add(SgFeedID(horse, QStringLiteral("Meadow hay")), std::make_unique<TFeedInfo>(5.0, 2.0));
    }
    // Finds a feed's ID by its name in the horse's list, because GiveFeed picks the IDs. Returns 0
    // when no feed has that name.
    static int SgFeedID(const THorse& Horse, const QString& Name)
    {
        for (int id : Horse.FeedList->FeedIDs())
            if (const TFeedProperties* p = Horse.FeedList->FeedCollectionProperty(id); p && p->FeedName == Name)
                return id;
        return 0;
    }
    THorseGroupActivity& SgSpring() const { return *SgGroup->GetActivity(0); }

    std::unique_ptr<THorseGroup> SgGroup;
};

TEST_F(StableGroupReportsTest, ActivityReportListsFedKnownFeedsByTypeWithTheirFiguresAndTotals)
{
    const TGroupReport r = GenerateActivityReport(SgSpring(), SgGroup.get());
    // The header shows the group name as given, markup included; escaping happens only in the HTML
    // copy.
    EXPECT_EQ(r.Header, QStringLiteral("<b>Team</b>,  Spring 01/04/2026 - 15/04/2026"));
    EXPECT_EQ(r.Label, QStringLiteral("Spring. 01/04/2026 - 15/04/2026"));
    // Six rows: the heading, three fed known feeds, one empty row and the totals.
    ASSERT_EQ(r.Rows.size(), 6);
    for (const QStringList& row : r.Rows)
        EXPECT_EQ(row.size(), KActivityReportColumns);
    EXPECT_EQ(r.Rows[0].value(0), SgText("FeedTxt"));
    EXPECT_EQ(r.Rows[0].value(1), QStringLiteral("£/kg"));
    // Hay before grain before the vitamin feed; the unfed and the unknown feed are left out.
    EXPECT_EQ(r.Rows[1], (QStringList{"Meadow hay", "2.00", "16.00", "48", "672.00", "8.000", "24.00", "336"}));
    // Oats at 4.50 and 2 kg: 9.00 per horse per day, 27 per day for 3 horses, 378 over 14 days; 6
    // kg per day, 84 kg in all. Hay works the same way: 2.00 x 8 = 16, then 48 and 672; 24 kg per
    // day, 336 kg in all.
    EXPECT_EQ(r.Rows[2], (QStringList{"Oats", "4.50", "9.00", "27", "378.00", "2.000", "6.00", "84"}));
    // 0.04 kg x 3 x 14 = 1.68 kg, shown as 2.
    EXPECT_EQ(r.Rows[3], (QStringList{"<script>Vits</script>", "0.00", "0.00", "0", "0.00", "0.040", "0.12", "2"}));
    // In the totals, cost per horse per day is 16 + 9 + 0 = 25, giving 75 and 1050. Kilograms are
    // 8 + 2 + 0.04 + 1 = 11.04, giving 33.12 (shown 33.1) and 463.68 (shown 464).
    EXPECT_TRUE(IsEmptyReportRow(r.Rows[4]));
    // Totals over the whole ration (the unknown feed's kilogram included).
    EXPECT_EQ(r.Rows[5], (QStringList{SgText("TotalTxt"), " ", "25.000", "75", "1050", "11.04", "33.1", "464"}));
}

TEST_F(StableGroupReportsTest, GroupReportSumsEveryFeedOverTheActivitiesHoldingIt)
{
    const TGroupReport r = GenerateHorseGroupReport(*SgGroup);
    EXPECT_EQ(r.Header, SgText("HorseGroupTxt") + QStringLiteral(": <b>Team</b>"));
    // The label spans from the first activity's start to the last one's end.
    EXPECT_EQ(r.Label, r.Header + QStringLiteral(", 01/04/2026 - 26/04/2026"));
    for (const QStringList& row : r.Rows)
        EXPECT_EQ(row.size(), KGroupReportColumns);
    // Returns the first row at or after From whose caption matches, or -1. Starting at the summary
    // index separates the summary's rows from each activity's rows with the same caption.
    const auto rowOf = [&r](const QString& Caption, int From) {
        for (int i = From; i < r.Rows.size(); ++i)
            if (r.Rows[i].value(0) == Caption)
                return i;
        return -1;
    };
    EXPECT_EQ(r.Rows[0].value(0), QStringLiteral("Spring 01/04/2026 - 15/04/2026"));
    EXPECT_EQ(r.Rows[1].value(0), QStringLiteral("3 ") + SgText("HorsesTxt") + QStringLiteral(", 14 ") + SgText("DaysTxt"));
    // An activity's feed row has five cells: name, price, cost over the activity, kilograms per
    // day for the group, and kilograms over the activity.
    EXPECT_EQ(r.Rows.value(rowOf(QStringLiteral("Oats"), 0)), (QStringList{"Oats", "4.50", "378.00", "6.00", "84"}));
    const int summary = rowOf(SgText("FeedSummaryTxt") + QStringLiteral(": <b>Team</b>"), 0);
    ASSERT_GT(summary, 0);
    EXPECT_TRUE(IsEmptyReportRow(r.Rows[summary - 1]));
    // Two empty rows come right before the summary heading.
    EXPECT_TRUE(IsEmptyReportRow(r.Rows[summary - 2]));
    // Oats only in the first activity, hay in both: 336 + 2 x 5 x 10 kg, 672 + 200.
    EXPECT_EQ(r.Rows.value(rowOf(QStringLiteral("Meadow hay"), summary)),
              (QStringList{"Meadow hay", "436 kg", "872.0 £", " ", " "}));
    // Oats appears only in Spring, so its summary figures match Spring's 84 kg and 378 cost.
    EXPECT_EQ(r.Rows.value(rowOf(QStringLiteral("Oats"), summary)), (QStringList{"Oats", "84 kg", "378.0 £", " ", " "}));
    EXPECT_EQ(rowOf(QStringLiteral("Unfed"), 0), -1);

    // Money without decimals: the summary shows none (never fewer than none). The money is
    // the account's, whatever language the program speaks.
    GLanguageOrganizer()->AddCountry(36);
    // Changing only the program's active country leaves the money text as it was (233).
    GLanguageOrganizer()->SetActiveCountry(36);
    const TGroupReport english = GenerateHorseGroupReport(*SgGroup);
    EXPECT_EQ(english.Rows.value(rowOf(QStringLiteral("Oats"), summary)).value(2), QStringLiteral("378.0 £"));
    // The account's country decides the currency: the same 378 is now shown with a different
    // symbol and no decimals.
    UserAccount().Country = 36;
    const TGroupReport whole = GenerateHorseGroupReport(*SgGroup);
    // Assumes the summary heading sits at the same row index as in the first report.
    const QList<QStringList> tail = whole.Rows.mid(summary);
    const auto oats = std::find_if(tail.begin(), tail.end(), [](const QStringList& Row) { return Row.value(0) == "Oats"; });
    ASSERT_NE(oats, tail.end());
    EXPECT_EQ(oats->value(2), QStringLiteral("378 Ft"));
}

TEST_F(StableGroupReportsTest, HtmlCopyEscapesNamesAndWritesARunOfEmptyRowsOnce)
{
    const TGroupReport r = GenerateHorseGroupReport(*SgGroup);
    QStringList lines;
    // Appends the HTML lines for the rows, columns and label to lines.
    ListViewAsHTML(lines, r.Rows, r.Columns, r.Label);
    const QString html = lines.join(QStringLiteral("\r\n"));
    // Compared with a stored reference copy; the trailing CRLF matches that file's last line
    // ending.
    ExpectMatchesGolden(html + QStringLiteral("\r\n"), QStringLiteral("groups/group-report.html"));
    // The feed and group names with markup must appear escaped, not as live tags.
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>Team")));
    // Two runs of empty rows: after the first activity, and after the second before the summary.
    const QString emptyRow = QStringLiteral("<td align=\"left\"></td><td align=\"center\">&nbsp;</td>");
    // Each run of empty rows is written once, so the two rows before the summary give one empty
    // HTML row, plus one after the first activity.
    EXPECT_EQ(html.count(emptyRow), 2);
}

} // namespace
