// The ration body for the server: member order, compact form, ASCII-only escapes and
// the user's own feeds left out.

#include "nutrition/feedlists/uRationPayload.h"
#include "foundation/text/uJsonRoutines.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QDateTime kChanged(QDate(2026, 11, 30), QTime(10, 15));
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 0));

}  // namespace

TEST(RationPayloadTest, TheWorkedExampleGivesExactlyThisText)
{
    const QString amounts = RationAmountsJsonText({{812, QStringLiteral("2.5000"),
                                                    {QStringLiteral("1.5"), QStringLiteral("1")}}});
    EXPECT_EQ(RationPayloadText(QStringLiteral("Ration 1"), kChanged, kNow, amounts),
              QStringLiteral("{\"name\":\"Ration 1\",\"date\":\"2026-11-30\",\"amounts\":"
                             "[{\"feed_id\":812,\"amount\":\"2.5000\",\"meals\":"
                             "[{\"index\":1,\"meal_amount\":\"1.5\"},"
                             "{\"index\":2,\"meal_amount\":\"1\"}]}]}"));
}

TEST(RationPayloadTest, AmountsArrayCases)
{
    struct Case {
        const char* what;
        QList<TRationPayloadEntry> entries;
        QString expected;
    };
    const QList<Case> cases = {
        {"user feeds only", {{-3, QStringLiteral("1.0000"), {}}, {-1, QStringLiteral("2.0000"), {}}},
         QStringLiteral("[]")},
        {"no meal texts", {{7, QStringLiteral("1.0000"), {}}},
         QStringLiteral("[{\"feed_id\":7,\"amount\":\"1.0000\",\"meals\":[]}]")},
        {"feed 0 is sent, user feed between is not",
         {{0, QStringLiteral("0.5000"), {}}, {-2, QStringLiteral("9.0000"), {}},
          {44, QStringLiteral("1234.5679"), {}}},
         QStringLiteral("[{\"feed_id\":0,\"amount\":\"0.5000\",\"meals\":[]},"
                        "{\"feed_id\":44,\"amount\":\"1234.5679\",\"meals\":[]}]")},
        {"decimal commas become points, the first only; texts as stored",
         {{9, QStringLiteral("2,5000"), {QStringLiteral("1,25"), QStringLiteral("x,y,z")}}},
         QStringLiteral("[{\"feed_id\":9,\"amount\":\"2.5000\",\"meals\":"
                        "[{\"index\":1,\"meal_amount\":\"1.25\"},"
                        "{\"index\":2,\"meal_amount\":\"x.y,z\"}]}]")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RationAmountsJsonText(c.entries), c.expected) << c.what;
}

TEST(RationPayloadTest, DateOnlyWhenTheLastChangeLiesInThePast)
{
    const QString past = RationPayloadText(QStringLiteral("R"), kChanged, kNow, QStringLiteral("[]"));
    EXPECT_TRUE(past.contains(QStringLiteral("\"date\":\"2026-11-30\"")));
    const QString future = RationPayloadText(QStringLiteral("R"), kNow.addDays(1), kNow, QStringLiteral("[]"));
    EXPECT_EQ(future, QStringLiteral("{\"name\":\"R\",\"amounts\":[]}"));
    const QString same = RationPayloadText(QStringLiteral("R"), kNow, kNow, QStringLiteral("[]"));
    EXPECT_FALSE(same.contains(QStringLiteral("date")));
}

TEST(RationPayloadTest, NamesAreEscapedToPureAsciiAndStayValidJson)
{
    struct Case {
        QString name;
        QString quoted;
    };
    const QList<Case> cases = {
        {QStringLiteral("Hest p\u00E5 st\u00F8l"), QStringLiteral("\"Hest p\\u00E5 st\\u00F8l\"")},
        {QStringLiteral("a\"b\\c"), QStringLiteral("\"a\\\"b\\\\c\"")},
        {QStringLiteral("line\r\nnext\t"), QStringLiteral("\"line\\u000D\\u000Anext\\u0009\"")},
        {QStringLiteral("\u20AC 5"), QStringLiteral("\"\\u20AC 5\"")},
        {QString::fromUcs4(U"\U0001F40E"), QStringLiteral("\"\\uD83D\\uDC0E\"")},
        {QStringLiteral("del\x7F/ok"), QStringLiteral("\"del\x7F/ok\"")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonQuote(c.name, TJsonEscaping::Ascii), c.quoted);
        const QString payload = RationPayloadText(c.name, kChanged, kNow, QStringLiteral("[]"));
        for (const QChar ch : payload)
            EXPECT_LT(ch.unicode(), 128) << payload.toStdString();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << payload.toStdString();
        EXPECT_EQ(document.object().value(QStringLiteral("name")).toString(), c.name);
    }
}

#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/feedlists/uFeedList.h"

TEST(RationPayloadTest, RationOfAFeedListLeavesUserFeedsOutAndWritesPoints)
{
    TFeedList ration(QStringLiteral("Ration 1"));
    ration.SetLastUpdated(kChanged);
    auto info = std::make_unique<TFeedInfo>(2.5, 3.0);
    info->Meals << QStringLiteral("1,5") << QStringLiteral("1");
    ration.Add(812, std::move(info));
    ration.Add(-4, std::make_unique<TFeedInfo>(1.0, 0.0));

    const QChar separator = GFormatSettings().DecimalSeparator;
    GFormatSettings().DecimalSeparator = u',';
    SetFixedClock(kNow);
    const QString payload = CreateRationPayload(ration);
    ResetClock();
    GFormatSettings().DecimalSeparator = separator;

    EXPECT_EQ(payload, QStringLiteral("{\"name\":\"Ration 1\",\"date\":\"2026-11-30\",\"amounts\":"
                                      "[{\"feed_id\":812,\"amount\":\"2.5000\",\"meals\":"
                                      "[{\"index\":1,\"meal_amount\":\"1.5\"},"
                                      "{\"index\":2,\"meal_amount\":\"1\"}]}]}"));
}

TEST(RationPayloadTest, AmountsAreRoundedToFourDecimals)
{
    TFeedList ration(QStringLiteral("R"));
    ration.Add(5, std::make_unique<TFeedInfo>(1234.56789, 0.0));
    SetFixedClock(ration.LastUpdated().addDays(-1));
    const QString payload = CreateRationPayload(ration);
    ResetClock();
    EXPECT_EQ(payload, QStringLiteral("{\"name\":\"R\",\"amounts\":[{\"feed_id\":5,\"amount\":\"1234.5679\",\"meals\":[]}]}"));
}
