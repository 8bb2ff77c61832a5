#include "register/horse/uWeight.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"

#include <QDomDocument>
#include <gtest/gtest.h>

#include <limits>

namespace {
double Day(int y, int m, int d) { return DateToDelphiSerial(QDate(y, m, d)); }

QDomElement ParseWeightElement(const QString& text)
{
    static QDomDocument doc;
    doc.setContent(text);
    return doc.documentElement();
}
} // namespace

TEST(WeightsTest, WeightIsWrittenInWholeKilogramsAndReadBack)
{
    TWeights weights;
    weights.Add(Day(2024, 3, 5), 512.6, 1);
    QStringList sl;
    weights.Asxml(sl, 2);
    ASSERT_EQ(sl.size(), 3);
    EXPECT_EQ(sl[1], QStringLiteral("      <Weight Date=\"05/03/2024\" Kg=\"513\" RegBW=\"1\" />"));
    TWeights back;
    back.LoadFromXMLNode(ParseWeightElement(sl.join(QString())));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.GetLast()->Weight, 513.0);
    EXPECT_EQ(back.GetLast()->WeightRegistration, 1);
    EXPECT_EQ(back.GetLast()->Date, Day(2024, 3, 5));

    back.LoadFromXMLNode(ParseWeightElement(QStringLiteral("<BodyWeights></BodyWeights>")));
    EXPECT_EQ(back.Count(), 0);
}

TEST(WeightsTest, ReaderSortsWeightsStoredOutOfOrderSoTheLastIsTheLatest)
{
    TWeights weights;
    weights.LoadFromXMLNode(ParseWeightElement(QStringLiteral(
        "<BodyWeights><Weight Date=\"10/03/2024\" Kg=\"500\" RegBW=\"1\"/>"
        "<Weight Date=\"01/01/2024\" Kg=\"450\" RegBW=\"1\"/><Other/>"
        "<Weight Date=\"05/02/2024\" Kg=\"470\"/></BodyWeights>")));
    ASSERT_EQ(weights.Count(), 3);
    EXPECT_EQ(weights.GetLast()->Weight, 500.0);
    EXPECT_EQ(weights.GetWeight(0)->Weight, 450.0);
    EXPECT_EQ(weights.GetWeight(1)->WeightRegistration, 0); // no RegBW: theoretical
    EXPECT_EQ(weights.GetLastRegisteredWeight()->Weight, 500.0);
    EXPECT_THROW(weights.LoadFromXMLNode(ParseWeightElement(
                     QStringLiteral("<BodyWeights><Weight Date=\"10/03/2024\" Kg=\"5\" RegBW=\"x\"/></BodyWeights>"))),
                 EConvertError);
}

TEST(WeightsTest, ListOperations)
{
    TWeights weights;
    weights.Add(Day(2024, 1, 1), 400, 1);
    weights.Add(Day(2024, 2, 1), 420, 1);
    weights.Add(Day(2024, 3, 1), 0, 1);
    // A registered 0 kg is skipped.
    EXPECT_EQ(weights.GetLastRegisteredWeight()->Weight, 420.0);

    // Same day: before the existing entry.
    weights.InsertByDate(std::make_unique<TWeight>(Day(2024, 2, 1) + 0.5, 999, 0));
    EXPECT_EQ(weights.GetWeight(1)->Weight, 999.0);
    EXPECT_EQ(weights.GetWeight(2)->Weight, 420.0);

    // Insert puts the entry at the index, out of date order too; past the end it appends.
    TWeights inserted;
    inserted.Add(Day(2024, 1, 1), 400, 1);
    inserted.Add(Day(2024, 2, 1), 420, 1);
    inserted.Insert(0, std::make_unique<TWeight>(Day(2024, 3, 15), 410, 1));
    inserted.Insert(99, std::make_unique<TWeight>(Day(2023, 1, 1), 405, 1));
    QList<double> order;
    for (int i = 0; i < inserted.Count(); ++i)
        order << inserted.GetWeight(i)->Weight;
    EXPECT_EQ(order, (QList<double>{410, 400, 420, 405}));

    // SetWeight at Count appends a copy; within the list it copies and re-sorts.
    TWeight value(Day(2024, 4, 1), 430, 1);
    weights.SetWeight(weights.Count(), value);
    EXPECT_EQ(weights.Count(), 5);
    EXPECT_EQ(weights.GetLast()->Weight, 430.0);
    weights.SetWeight(0, TWeight(Day(2024, 5, 1), 440, 1));
    EXPECT_EQ(weights.GetLast()->Weight, 440.0);
    TWeights empty;
    empty.SetWeight(0, value);
    EXPECT_EQ(empty.Count(), 1);

    // DeleteByDate keeps the day itself.
    weights.DeleteByDate(Day(2024, 3, 1));
    EXPECT_EQ(weights.Count(), 3);
    EXPECT_EQ(weights.GetLast()->Date, Day(2024, 3, 1));

    EXPECT_EQ(weights.MaxWeight()->Weight, 999.0);
    weights.DeleteUnregisteredWeights();
    EXPECT_EQ(weights.Count(), 2);
    EXPECT_EQ(weights.GetWeight(-1), nullptr);
    EXPECT_EQ(weights.GetWeight(2), nullptr);
    EXPECT_EQ(weights.GetLastAsKgString(), QStringLiteral("0 kg"));
    EXPECT_EQ(TWeights().GetLastAsKgString(), QStringLiteral("0"));
}

TEST(WeightsTest, ChecksumSumsWholeKilogramsAndDaysWithoutOverflow)
{
    TWeights weights;
    weights.Add(100.9, 500.7, 1);
    weights.Add(200.2, 10.2, 0);
    EXPECT_EQ(weights.CheckSum(), 100 + 500 + 200 + 10);
    weights.Add(3e12, 1e300, 1);
    weights.Add(4e12, std::numeric_limits<double>::quiet_NaN(), 1);
    (void)weights.CheckSum(); // defined for any value
}
