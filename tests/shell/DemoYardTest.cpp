// The demo yard that tools/run.sh seeds a new sandbox with (tools/demo/UserData.xml): the
// program reads it as its own, and it holds a believable small yard.
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horse/uHorse.h"
#include "register/stable/HorseDict.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The demo file is found from the server data folder, two levels up and then under tools/demo, so
// the test reads the same file a new sandbox is seeded with.
QString DemoFile() { return QStringLiteral(LYNVALE_SERVER_DATA_DIR "/../../tools/demo/UserData.xml"); }

// The feed IDs of the stand-in's catalogue.
QSet<int> CatalogueFeedIDs()
{
    // Reads feeds.xml as UTF-8 and collects the number inside each VarnholdID tag. The set drops
    // repeated IDs, and a file with no such tags gives an empty set, which the test refuses before
    // using it.
    QSet<int> ids;
    const QString text = QString::fromUtf8(ReadFileBytes(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/feeds/feeds.xml")));
    static const QRegularExpression id(QStringLiteral("<VarnholdID>(\\d+)</VarnholdID>"));
    for (auto m = id.globalMatch(text); m.hasNext();)
        ids.insert(m.next().captured(1).toInt());
    return ids;
}

TEST(DemoYard, TheProgramReadsAYardOfThreeStablesWithHorsesOfEveryCategoryFedInMeals)
{
    TTempDataRoot root;
    SetFixedClock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    SetServerOnline(false);
    QDir().mkpath(TPreferences::UserDataFolder());
    // The demo bytes are copied unchanged over the user data file, so the loader below reads the
    // demo yard the way it reads a user's own file.
    WriteFileBytes(UserDataFileName(), ReadFileBytes(DemoFile()));
    // Records any message shown while loading; the test expects none.
    TRecordingNotifier notifier;
    QStringList problems;
    // Loading fills the global stable collection that is walked below. The report must show three
    // stables loaded, with nothing damaged, skipped, unread or renamed.
    const TUserDataLoadReport report = LoadXMLStablesAndHorsesFromStablesXML(problems);
    EXPECT_EQ(report.Loaded, 3);
    EXPECT_FALSE(report.Damaged);
    EXPECT_TRUE(report.Skipped.isEmpty()) << report.Skipped.join(u'\n').toStdString();
    EXPECT_TRUE(report.UnreadValues.isEmpty()) << report.UnreadValues.join(u'\n').toStdString();
    EXPECT_TRUE(report.Renamed.isEmpty());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join(u'\n').toStdString();

    const QSet<int> catalogue = CatalogueFeedIDs();
    ASSERT_FALSE(catalogue.isEmpty());
    QSet<int> categories;
    QSet<QString> horseKinds; // birth date, breed and ration: no horse is a copy of another
    int horses = 0;
    for (const TStable* stable : GStableCollection().Stables()) {
        SCOPED_TRACE(stable->Name().toStdString());
        // Meal hours are seconds after midnight: "07:00" would read as midnight.
        ASSERT_GE(stable->MealHours.size(), 2);
        for (const QString& hour : stable->MealHours) {
            bool ok = false;
            const int seconds = hour.toInt(&ok);
            // A value such as "07:00" fails toInt and leaves ok false. Accepted values run from
            // 18000 (05:00) to 82800 (23:00), e.g. "25200" for seven o'clock.
            EXPECT_TRUE(ok && seconds >= 5 * 3600 && seconds <= 23 * 3600) << hour.toStdString();
        }
        stable->HorseCollection().ForEach([&](THorse& horse) {
            SCOPED_TRACE(horse.GetName().toStdString());
            ++horses;
            categories.insert(horse.Data.AnimalCategory);
            // Each horse keeps its stable's meal hours, which the per-feed meal split below is
            // checked against.
            EXPECT_EQ(horse.MealHours, stable->MealHours);
            EXPECT_FALSE(horse.DiaryRTF().isEmpty());
            EXPECT_FALSE(horse.HorseDescriptionStream().isEmpty());
            EXPECT_GE(horse.BodyWeights.RegisteredWeightsCount(), 2);
            int done = 0;
            int planned = 0;
            for (int t = 0; t < horse.TreatmentList.Count(); ++t)
                (horse.TreatmentList.GetTreatment(t)->TreatmentDone() ? done : planned) += 1;
            EXPECT_GE(done, 1);
            EXPECT_GE(planned, 1);

            ASSERT_TRUE(horse.FeedList);
            EXPECT_GE(horse.FeedList->Count(), 2);
            QStringList ration;
            // Every feed of the ration must come from the catalogue, weigh more than zero and
            // carry one stored share per meal hour.
            for (int id : horse.FeedList->FeedIDs()) {
                EXPECT_TRUE(catalogue.contains(id)) << id;
                const TFeedInfo* info = horse.FeedList->GetInfo(id);
                ASSERT_NE(info, nullptr);
                EXPECT_GT(info->Kilo(), 0.0) << id;
                // The meal split is stored and adds up to the day's amount.
                EXPECT_EQ(info->Meals.size(), stable->MealHours.size()) << id;
                double meals = 0;
                for (const QString& meal : info->Meals)
                    meals += meal.toDouble();
                // The shares may differ from the day's kilos by at most half a gram, e.g. shares
                // "2.5" and "2.5" against a Kilo of 5.
                EXPECT_NEAR(meals, info->Kilo(), 0.0005) << id;
                ration << QStringLiteral("%1:%2").arg(id).arg(info->Kilo());
            }
            // The key joins the ISO birth date, the breed ID and the "id:kilo" ration list, e.g. a
            // date, breed 3 and "101:4,205:1.5"; a second horse with the same key fails the next
            // check.
            const QString kind = horse.Data.BirthDate.toString(Qt::ISODate) + QString::number(horse.BreedID) +
                                 ration.join(u',');
            EXPECT_FALSE(horseKinds.contains(kind));
            horseKinds.insert(kind);
        });
    }
    // Across the three stables at least six horses must be read, and together they must cover each
    // of the four categories listed.
    EXPECT_GE(horses, 6);
    for (TAnimalCategory category : {acYoung, acMaintenance, acTraining, acPregnant})
        EXPECT_TRUE(categories.contains(category)) << int(category);
    ResetClock();
}

} // namespace
