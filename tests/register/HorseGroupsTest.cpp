// Horse groups and their activities: dates, names, deletion, XML and the text report.
#include "StableTestSupport.h"

#include "register/stable/uHorseGroups.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDomDocument>

namespace {

using HorseGroupsTest = StableFixture;

std::unique_ptr<THorseGroupActivity> Activity(const QString& Name, const QDate& Start, int Duration, int Count = 5)
{
    auto a = std::make_unique<THorseGroupActivity>();
    a->ActivityName = Name;
    a->StartDate = Start;
    a->Duration = Duration;
    a->HorseCount = Count;
    a->ActivityHorse->SetLastUpdated(StableFixture::Today());
    return a;
}

TEST_F(HorseGroupsTest, EmptyGroupIsDatedTodayWithoutGroupHorse)
{
    THorseGroup group(QStringLiteral("Foals"));
    EXPECT_EQ(group.StartDate(), Today());
    EXPECT_EQ(group.EndDate(), Today());
    EXPECT_EQ(group.GroupHorse(), nullptr);
    EXPECT_EQ(group.GetActivity(0), nullptr);
}

TEST_F(HorseGroupsTest, NewActivityFollowsTheLastOne)
{
    THorseGroup group;
    auto fresh = group.NewActivity(QStringLiteral("Spring"));
    EXPECT_EQ(fresh->HorseCount, 10);
    EXPECT_EQ(fresh->StartDate, Today());
    EXPECT_EQ(fresh->Duration, 14);
    EXPECT_EQ(fresh->ActivityName, QStringLiteral("Spring"));
    EXPECT_EQ(group.ActivityCount(), 0);

    auto first = Activity(QStringLiteral("March"), QDate(2025, 3, 1), 30, 7);
    first->ActivityHorse->SetName(QStringLiteral("Model"));
    first->ActivityHorse->Data.AnimalCategory = acTraining;
    group.AddActivity(std::move(first));
    auto next = group.NewActivity(QStringLiteral("April"));
    EXPECT_EQ(next->StartDate, QDate(2025, 4, 1));
    EXPECT_EQ(next->HorseCount, 7);
    EXPECT_EQ(next->Duration, 14);
    EXPECT_EQ(next->ActivityHorse->Data.AnimalCategory, acTraining);
    EXPECT_NE(next->ActivityHorse.get(), group.GroupHorse());
    EXPECT_EQ(group.GroupHorse()->Name(), QStringLiteral("Model"));
}

TEST_F(HorseGroupsTest, StartDatesFollowOneAnother)
{
    THorseGroup group;
    group.AddActivity(Activity(QStringLiteral("A"), QDate(2025, 1, 1), 14));
    group.AddActivity(Activity(QStringLiteral("B"), QDate(2025, 1, 20), 7));
    group.AddActivity(Activity(QStringLiteral("C"), QDate(2025, 2, 1), 3));
    group.AdjustActivityStartDates();
    EXPECT_EQ(group.GetActivity(0)->StartDate, QDate(2025, 1, 1));
    EXPECT_EQ(group.GetActivity(1)->StartDate, QDate(2025, 1, 16));
    EXPECT_EQ(group.GetActivity(2)->StartDate, QDate(2025, 1, 24));
    EXPECT_EQ(group.GetActivity(2)->Duration, 3);
    EXPECT_EQ(group.StartDate(), QDate(2025, 1, 1));
    EXPECT_EQ(group.EndDate(), QDate(2025, 1, 27));
}

TEST_F(HorseGroupsTest, NamesIgnoreAsciiCase)
{
    THorseGroups groups;
    groups.AddGroup(std::make_unique<THorseGroup>(QStringLiteral("Horse group1")));
    groups.AddGroup(std::make_unique<THorseGroup>(QStringLiteral("horse group2")));
    EXPECT_EQ(groups.GetFirstFreeHorseGroupName(QStringLiteral("Horse group")), QStringLiteral("Horse group3"));
    EXPECT_EQ(groups.GetHorseGroupByName(QStringLiteral("HORSE GROUP2")), groups.GetHorseGroup(1));
    EXPECT_EQ(groups.GetHorseGroup(2), nullptr);
    EXPECT_EQ(groups.GetHorseGroup(-1), nullptr);

    THorseGroup group;
    group.AddActivity(Activity(QStringLiteral("Walk"), QDate(2025, 1, 1), 1));
    group.AddActivity(Activity(QStringLiteral("walk"), QDate(2025, 1, 3), 1));
    group.AddActivity(Activity(QStringLiteral("Walk1"), QDate(2025, 1, 5), 1));
    EXPECT_EQ(group.GetFirstFreeActivityName(QStringLiteral("walk")), QStringLiteral("walk2"));
    EXPECT_EQ(group.GetActivityByName(QStringLiteral("WALK")), group.GetActivity(1));
    EXPECT_TRUE(group.DeleteActivity(QStringLiteral("WALK")));
    EXPECT_EQ(group.ActivityCount(), 2);
    EXPECT_EQ(group.GetActivity(1)->ActivityName, QStringLiteral("Walk1"));
    EXPECT_FALSE(group.DeleteActivity(QStringLiteral("Trot")));
}

TEST_F(HorseGroupsTest, DeletingTheFirstOfThreeKeepsTheOrder)
{
    THorseGroups groups;
    for (const char* name : {"One", "Two", "Three"})
        groups.AddGroup(std::make_unique<THorseGroup>(QString::fromLatin1(name)));
    groups.DeleteGroup(QStringLiteral("one"));
    QStringList names;
    groups.GetHorseGroupNames(names);
    EXPECT_EQ(names, QStringList({QStringLiteral("Two"), QStringLiteral("Three")}));
    groups.DeleteGroup(QStringLiteral("Four"));
    EXPECT_EQ(groups.Count(), 2);
}

TEST_F(HorseGroupsTest, GroupsRoundTripWithTheirActivitiesAndModelHorses)
{
    THorseGroups groups;
    auto group = std::make_unique<THorseGroup>(QStringLiteral("Foals & yearlings"));
    auto summer = Activity(QStringLiteral("Summer"), QDate(2025, 6, 1), 90, 12);
    summer->Notes = QStringLiteral("On pasture <all> day");
    summer->ActivityHorse->SetName(QStringLiteral("Summer horse"));
    summer->ActivityHorse->FeedList->Add(101, std::make_unique<TFeedInfo>(4.0, 2.0));
    group->AddActivity(std::move(summer));
    auto winter = Activity(QStringLiteral("Winter"), QDate(2025, 9, 1), 120, 11);
    winter->ActivityHorse->SetName(QStringLiteral("Winter horse"));
    group->AddActivity(std::move(winter));
    groups.AddGroup(std::move(group));
    groups.AddGroup(std::make_unique<THorseGroup>(QStringLiteral("Empty")));

    QStringList lines;
    groups.AsXML(lines, 2);
    EXPECT_EQ(lines.first(), QStringLiteral("  <HorseGroups>"));
    EXPECT_EQ(lines.at(1), QStringLiteral("    <HorseGroup>"));
    EXPECT_EQ(lines.last(), QStringLiteral("  </HorseGroups>"));
    EXPECT_TRUE(lines.contains(QStringLiteral("        <StartDate>01/06/2025</StartDate>")));

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(lines.join(QStringLiteral("\r\n"))));
    THorseGroups read;
    read.LoadfromXMLNode(doc.documentElement());
    ASSERT_EQ(read.Count(), 2);
    THorseGroup* g = read.GetHorseGroup(0);
    EXPECT_EQ(g->GroupName, QStringLiteral("Foals & yearlings"));
    ASSERT_EQ(g->ActivityCount(), 2);
    const THorseGroupActivity* a = g->GetActivity(0);
    EXPECT_EQ(a->ActivityName, QStringLiteral("Summer"));
    EXPECT_EQ(a->Notes, QStringLiteral("On pasture <all> day"));
    EXPECT_EQ(a->HorseCount, 12);
    EXPECT_EQ(a->StartDate, QDate(2025, 6, 1));
    EXPECT_EQ(a->Duration, 90);
    EXPECT_EQ(a->ActivityHorse->Name(), QStringLiteral("Summer horse"));
    EXPECT_DOUBLE_EQ(a->ActivityHorse->FeedList->GetKilo(101), 4.0);
    EXPECT_EQ(g->GetActivity(1)->ActivityName, QStringLiteral("Winter"));
    EXPECT_EQ(g->GetActivity(1)->ActivityHorse->Name(), QStringLiteral("Winter horse"));
    EXPECT_EQ(read.GetHorseGroup(1)->ActivityCount(), 0);

    QStringList again;
    read.AsXML(again, 2);
    ASSERT_EQ(again.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(again.at(i).toStdString(), lines.at(i).toStdString()) << i;
}

TEST_F(HorseGroupsTest, ActivityWithACountThatIsNoIntegerFailsToRead)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<Activity><Count>many</Count></Activity>")));
    THorseGroupActivity a;
    EXPECT_ANY_THROW(a.LoadfromXMLNode(doc.documentElement()));
}

TEST_F(HorseGroupsTest, ReportNamesTheGroupAndEachActivity)
{
    THorseGroup group(QStringLiteral("Herd"));
    group.AddActivity(Activity(QStringLiteral("Summer"), QDate(2025, 6, 1), 90, 12));
    const QString horse = TranslateText(QStringLiteral("HorseTxt"));
    EXPECT_EQ(group.TestReport(), QStringLiteral("Name = Herd\r\nActivities = 1\r\n\r\n"
                                                 "Summer\r\nHorses = 12\r\nStart = 01/06/2025\r\n"
                                                 "Duration = 90 days\r\n\r\nSummer ") +
                                      horse + QStringLiteral("\r\n"));
}

} // namespace
