// The web-horse overview records, their collection and its filters, and the count
// reply, without a server.
#include "foundation/core/LynvaleClock.h"
#include "common/RecordingNotifier.h"
#include "shell/webhorse/uWebHorse.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QJsonValue Element(const char* Json) { return QJsonDocument::fromJson(Json).object(); }

TEST(WebHorseRecords, CountRepliesReadOnlyWholeNumbers)
{
    struct TCase {
        const char* Body;
        bool Ok;
        int Total;
        int New;
    };
    const TCase cases[] = {
        {R"({"num_horses": 12})", true, 12, 0},
        {R"({"num_horses": 3, "num_new_horses": 2})", true, 3, 2},
        {R"({"num_horses": null, "num_new_horses": "2"})", true, 0, 0},
        {R"({"num_horses": 1.5, "num_new_horses": 1e20})", true, 0, 0},
        {R"({})", true, 0, 0},
        {R"([12])", false, 0, 0},
        {R"({"num_horses": 12)", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Body);
        int total = -1, fresh = -1;
        QString why;
        EXPECT_EQ(ReadWebHorseCountReply(c.Body, total, fresh, &why), c.Ok);
        EXPECT_EQ(total, c.Total);
        EXPECT_EQ(fresh, c.New);
        EXPECT_EQ(why.isEmpty(), c.Ok);
    }
}

TEST(WebHorseRecords, AnElementIsReadWithItsDatesRegionAndCounts)
{
    TWebHorseInfo info;
    EXPECT_TRUE(info.GetDataFromJSon(Element(R"({"horse_id": 17, "horse_name": "Bella", "owner_name": "Kari",
        "date": "2024-05-03", "region": " NO : Viken ", "category": "Young", "consultant": null,
        "country": "Norge", "handled_date": "", "feedfiles": "2", "horseimages": 1})")));
    EXPECT_EQ(info.ID, QStringLiteral("17"));
    EXPECT_EQ(info.Region, QStringLiteral("Viken"));
    EXPECT_EQ(info.CreateDate, QDate(2024, 5, 3));
    EXPECT_FALSE(info.HandledDate.isValid());
    EXPECT_TRUE(info.Consultant.isEmpty());
    EXPECT_EQ(info.FeedFileCount, 2);
    EXPECT_EQ(info.HorseImageCount, 1);

    TWebHorseInfo bare;
    EXPECT_TRUE(bare.GetDataFromJSon(Element(R"({"date": "03/05/2024", "region": "Skåne", "handled_date": "2024-06-01"})")));
    EXPECT_EQ(bare.FeedFileCount, 0);
    EXPECT_EQ(bare.HorseImageCount, 0);
    EXPECT_EQ(bare.Region, QStringLiteral("Skåne"));
    EXPECT_EQ(bare.CreateDate, QDate(2024, 5, 3));
    EXPECT_EQ(bare.HandledDate, QDate(2024, 6, 1));

    TWebHorseInfo word;
    EXPECT_FALSE(word.GetDataFromJSon(Element(R"({"date": "2024-05-03", "feedfiles": "two"})")));
    EXPECT_EQ(word.CreateDate, QDate(2024, 5, 3));
    TWebHorseInfo baddate;
    EXPECT_TRUE(baddate.GetDataFromJSon(Element(R"({"date": "2024-13-45"})")));
    EXPECT_FALSE(baddate.CreateDate.isValid());
}

TEST(WebHorseRecords, OverviewDropsUnreadableElementsOnlyAndFindsNamesIgnoringCase)
{
    TWebHorseInfoCollection horses;
    ASSERT_TRUE(horses.ReadOverview(R"({"horses": [
        {"horse_id": "wh-1", "horse_name": "First", "date": "2024-05-01"},
        {"horse_id": "WH-2", "horse_name": "Dropped", "feedfiles": "many"},
        {"horse_id": "WH-1", "horse_name": "Second", "date": "2024-05-02"}]})"));
    EXPECT_EQ(horses.Count(), 2);
    const QString name = horses.GetWebHorseName(QStringLiteral("Wh-1"));
    EXPECT_TRUE(name == QStringLiteral("First") || name == QStringLiteral("Second"));
    EXPECT_TRUE(horses.GetWebHorseName(QStringLiteral("WH-2")).isEmpty());
    QStringList keys;
    horses.GetWebHorseInfoCollectionIDList(keys);
    ASSERT_EQ(keys.size(), 2);
    for (const QString& key : keys) {
        const int k = key.toInt();
        EXPECT_TRUE(k >= 0 && k < 10000);
        ASSERT_NE(horses.GetWebHorseInfo(k), nullptr);
    }
    horses.RemoveWebHorseInfo(keys.first().toInt());
    horses.RemoveWebHorseInfo(-5);
    EXPECT_EQ(horses.Count(), 1);

    for (const char* bad : {"", "[]", R"({"horses": 3})", R"({"horses": [)"}) {
        SCOPED_TRACE(bad);
        QString why;
        EXPECT_FALSE(horses.ReadOverview(bad, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_EQ(horses.Count(), 1);
}

TEST(WebHorseRecords, TheCollectionStopsAtTenThousandRecords)
{
    TWebHorseInfoCollection horses;
    for (int i = 0; i < TWebHorseInfoCollection::KMaxRecords; ++i)
        ASSERT_GE(horses.AddWebHorseInfo(std::make_unique<TWebHorseInfo>()), 0);
    EXPECT_EQ(horses.AddWebHorseInfo(std::make_unique<TWebHorseInfo>()), -1);
    EXPECT_TRUE(horses.Overflowed());
    EXPECT_EQ(horses.Count(), TWebHorseInfoCollection::KMaxRecords);
}

class WebHorsePeriods : public ::testing::Test {
protected:
    void SetUp() override { SetFixedClock(QDateTime(QDate(2025, 6, 15), QTime(12, 0))); }
    void TearDown() override { ResetClock(); }
    static QDate RecordsToday() { return QDate(2025, 6, 15); }
    // Adds a horse submitted on Date; handled when Consultant is given.
    static int Add(TWebHorseInfoCollection& Horses, const QDate& Date, const QString& Consultant = QString())
    {
        auto info = std::make_unique<TWebHorseInfo>();
        info->CreateDate = Date;
        info->Consultant = Consultant;
        return Horses.AddWebHorseInfo(std::move(info));
    }
    static QList<QDate> Dates(const TWebHorseInfoCollection& Horses, const QStringList& Keys)
    {
        QList<QDate> dates;
        for (const QString& key : Keys)
            dates << Horses.GetWebHorseInfo(key.toInt())->CreateDate;
        std::sort(dates.begin(), dates.end());
        return dates;
    }
};

TEST_F(WebHorsePeriods, TheLast100UnhandledAreTheNewestHundred)
{
    TWebHorseInfoCollection horses;
    for (int day = 0; day < 150; ++day)
        Add(horses, RecordsToday().addDays(-day));
    // Handled horses newer than all of them do not count when only unhandled are shown.
    Add(horses, RecordsToday().addDays(3), QStringLiteral("Ada"));
    QStringList keys;
    horses.GetWebHorseInfoCollectionIDList(keys, tsLast100, true);
    ASSERT_EQ(keys.size(), 100);
    const QList<QDate> dates = Dates(horses, keys);
    EXPECT_EQ(dates.first(), RecordsToday().addDays(-99));
    EXPECT_EQ(dates.last(), RecordsToday());
    EXPECT_EQ(horses.DateOfValidHorseSubmissionNo(100, true), RecordsToday().addDays(-99));
    EXPECT_EQ(horses.DateOfValidHorseSubmissionNo(1000, true), RecordsToday().addDays(-149));
    EXPECT_EQ(horses.DateOfNewestValidSubmission(false), RecordsToday().addDays(3));

    // With handled horses the last 100 start from the handled one.
    keys.clear();
    horses.GetWebHorseInfoCollectionIDList(keys, tsLast100, false);
    EXPECT_EQ(keys.size(), 100);
    EXPECT_EQ(Dates(horses, keys).last(), RecordsToday().addDays(3));

    keys.clear();
    horses.GetWebHorseInfoCollectionIDList(keys, tsYesterDay, true);
    EXPECT_EQ(Dates(horses, keys), QList<QDate>{RecordsToday().addDays(-1)});
}

TEST_F(WebHorsePeriods, APeriodWithoutHorsesShowsTheSearchMessage)
{
    TRecordingNotifier notifier;
    TWebHorseInfoCollection horses;
    QStringList keys;
    horses.GetWebHorseInfoCollectionIDList(keys, tsAll, false);
    Add(horses, RecordsToday().addDays(-40));
    Add(horses, RecordsToday(), QStringLiteral("Ada"));
    horses.GetWebHorseInfoCollectionIDList(keys, tsThisWeek, true);
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_EQ(notifier.Messages, QStringList(2, QStringLiteral("SearchTxt: 0 HorsesTxt")));

    QList<QDate> dates;
    horses.GetSortedArrivalDateList(&dates, false);
    EXPECT_EQ(dates, (QList<QDate>{RecordsToday(), RecordsToday().addDays(-40)}));
    horses.GetSortedArrivalDateList(nullptr, false);
}

} // namespace
