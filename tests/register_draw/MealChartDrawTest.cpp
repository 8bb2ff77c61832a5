// The meal chart drawn for the horse window and printed on a landscape page: grid rows
// and lines, cell texts, footer names and the picture, probed at the positions the
// chart's fractions give.
#include "DrawTestSupport.h"
#include "common/HorseReportTestSupport.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/UserPreferences.h"
#include "register/draw/uMealChart.h"

#include <QDir>

namespace {

constexpr int KW = 800;
constexpr int KH = 600;
constexpr int KPW = 1123;
constexpr int KPH = 794;

class MealChartDrawTest : public HorseReportTest {
protected:
    // A horse of FeedCount hay feeds in three meals at 0700, 1200 and 1800.
    static std::unique_ptr<THorse> HayHorse(int FeedCount)
    {
        auto horse = MakeHorse(QStringLiteral("Bella"), acMaintenance, 500);
        for (int k = 0; k < FeedCount; ++k)
            GiveFeed(*horse, QStringLiteral("Hay %1").arg(k + 1), hay, 3, {{"Energy", 1.9}}, {1, 1, 1});
        horse->NumberOfMeals = 3;
        horse->MealHours = {QStringLiteral("25200"), QStringLiteral("43200"), QStringLiteral("64800")};
        return horse;
    }

    // Hay (row 0), oats (row 1) and 0.05 kg of a mineral feed in the first meal (row 2);
    // Meals meals, the first at time "0".
    static std::unique_ptr<THorse> ChartHorse(int Meals)
    {
        auto horse = MakeHorse(QStringLiteral("Bella"), acMaintenance, 500);
        QList<double> hay, oats, mineral;
        for (int j = 0; j < Meals; ++j) {
            hay << 3;
            oats << (j == 1 ? 0.75 : 0);
            mineral << (j == 0 ? 0.05 : 0);
        }
        GiveFeed(*horse, QStringLiteral("Meadow hay"), TFeedType::hay, 3 * Meals, {{"Energy", 1.9}}, hay);
        GiveFeed(*horse, QStringLiteral("Oats"), grain, 0.75, {{"Energy", 3}}, oats);
        GiveFeed(*horse, QStringLiteral("Mineral mix"), vitminmix, 0.05, {{"Calcium", 200}}, mineral);
        horse->NumberOfMeals = Meals;
        horse->MealHours = {QStringLiteral("0")};
        for (int j = 1; j < Meals; ++j)
            horse->MealHours << QString::number(25200 + 3600 * j);
        return horse;
    }

    static QImage PrintedPage(THorse& Horse)
    {
        QImage page = NewDrawCanvas(KPW, KPH);
        QPainter painter;
        EXPECT_TRUE(BeginCanvasPainter(painter, &page));
        DrawPrintedMealchart(Horse, painter, page.size());
        painter.end();
        return page;
    }

    // The horse's own picture file Name in the user's picture folder.
    static void UseOwnPicture(THorse& Horse, const QString& Name)
    {
        Horse.Data.HorseImageSource = hiUserHorse;
        Horse.Data.ImageFileName = Name;
    }
};

// Rows are 0.65 / 6 of the height up to five feeds and 0.65 / Rows beyond; a line runs
// across the whole width under every row, meal columns are 0.65 / 8 wide.
TEST_F(MealChartDrawTest, RowsAndGridLines)
{
    const struct {
        int Feeds;
        double RowHeight;
    } cases[] = {{3, 0.65 / 6}, {9, 0.065}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Feeds);
        auto horse = HayHorse(c.Feeds);
        const QImage chart = DrawMealchart(*horse, QSize(KW, KH));
        ASSERT_EQ(chart.size(), QSize(KW, KH));
        const auto Y = [](double b) { return RoundHalfEven(KH * (0.25 + b)); };
        const int rows = c.Feeds + 1;
        for (int i = 1; i <= rows; ++i) {
            const int y = Y(i * c.RowHeight);
            EXPECT_PIXEL(chart, 1, y, Qt::black);
            EXPECT_PIXEL(chart, KW - 1, y, Qt::black);
            EXPECT_PIXEL(chart, 1, y - 2, Qt::white);
            EXPECT_PIXEL(chart, 1, y + 2, Qt::white);
        }
        const double s = 0.65 / 8;
        for (int j = 0; j <= 3; ++j) {
            const int x = RoundHalfEven(KW * s / 2) + RoundHalfEven(KW * j * s);
            EXPECT_PIXEL(chart, x, Y(0) + 2, Qt::black);
            EXPECT_PIXEL(chart, x + 2, Y(0) + 2, Qt::white);
            EXPECT_PIXEL(chart, x, Y(rows * c.RowHeight) - 1, Qt::black);
            EXPECT_PIXEL(chart, x, Y(rows * c.RowHeight) + 2, Qt::white);
        }
    }
}

// Meal time "0" heads its column "0000"; 0.05 kg of a mineral feed shows "   50g" centred
// in its cell and " g" in the unit strip; the footer has the date at the left and the
// consultant of the preferences at the right edge, whoever the account's user is, and the
// account's user without a consultant.
TEST_F(MealChartDrawTest, CellTextsAndFooter)
{
    UserAccount().Name = QStringLiteral("Ole Hansen");
    auto horse = ChartHorse(3);
    const QImage chart = DrawMealchart(*horse, QSize(KW, KH));
    const double r = 0.65 / 6;
    const double s = 0.65 / 8;
    const auto X = [](double a) { return RoundHalfEven(KW * a); };
    const auto Y = [](double b) { return RoundHalfEven(KH * (0.25 + b)); };
    const auto table = FontOfHeight(RoundHalfEven(KH * 0.5 * r));
    const auto centred = [&](int J, const QString& Text) {
        return X(s / 2) + X((s - double(TextWidthIn(table, Text)) / KW) / 2 + s * J);
    };
    // Between the column's lines (a text may be wider than its column).
    const auto column = [&](int J) {
        return QRect(QPoint(X(s / 2) + X(J * s) + 1, 0), QPoint(X(s / 2) + X((J + 1) * s) - 1, KH - 1));
    };
    EXPECT_TRUE(ShowsTextAt(chart, table, centred(0, QStringLiteral("0000")), Y(0.2 * r), QStringLiteral("0000"),
                            column(0)));
    EXPECT_TRUE(ShowsTextAt(chart, table, centred(1, QStringLiteral("0800")), Y(0.2 * r), QStringLiteral("0800"),
                            column(1)));
    const double mineralRow = 0.2 * r + r * 3;
    EXPECT_TRUE(ShowsTextAt(chart, table, centred(0, QStringLiteral("   50g")), Y(mineralRow), QStringLiteral("   50g"),
                            column(0)));
    EXPECT_TRUE(ShowsTextAt(chart, table, X((s / 2 - double(TextWidthIn(table, QStringLiteral(" g"))) / KW) / 2),
                            Y(mineralRow), QStringLiteral(" g")));
    const double oatsRow = 0.2 * r + r * 2;
    EXPECT_TRUE(ShowsTextAt(chart, table, centred(1, QStringLiteral("0.75")), Y(oatsRow), QStringLiteral("0.75")));
    const double hayRow = 0.2 * r + r;
    EXPECT_TRUE(ShowsTextAt(chart, table, centred(2, QStringLiteral("3.0")), Y(hayRow), QStringLiteral("3.0")));

    const int f = RoundHalfEven(KH * 0.08 * 0.6);
    const auto footer = FontOfHeight(f);
    const int footerY = RoundHalfEven(KH - 0.08 * KH + f / 2.0);
    EXPECT_TRUE(ShowsTextAt(chart, footer, 1, footerY, QStringLiteral("05/03/2026")));
    const QString consultant = QStringLiteral("Consultant: Anna Berg");
    EXPECT_TRUE(ShowsTextAt(chart, footer, KW - TextWidthIn(footer, consultant), footerY, consultant));
    const QString user = QStringLiteral("Consultant: Ole Hansen");
    EXPECT_FALSE(ShowsTextAt(chart, footer, KW - TextWidthIn(footer, user), footerY, user));

    // Without a consultant in the preferences the account's user is the adviser named.
    GUserPreferences()->SetConsultantName(QString());
    const QImage ownChart = DrawMealchart(*horse, QSize(KW, KH));
    EXPECT_TRUE(ShowsTextAt(ownChart, footer, KW - TextWidthIn(footer, user), footerY, user));
}

// The own picture fills the rectangle at the top right in its proportions (2 : 1 here),
// read directly: the picture folder holds the same files afterwards.
TEST_F(MealChartDrawTest, PictureTopRightInProportion)
{
    const QString folder = TPreferences::UserDataImageFolder();
    WritePicture(folder + QStringLiteral("Bella.png"), QSize(200, 100), QColor(10, 200, 30));
    WritePicture(folder + QStringLiteral("Star.jpg"), QSize(90, 60), QColor(10, 200, 30));
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    auto horse = HayHorse(2);
    UseOwnPicture(*horse, QStringLiteral("Bella.png"));

    const QImage chart = DrawMealchart(*horse, QSize(KW, KH));
    const int top = RoundHalfEven(KH * 0.011);
    const int right = RoundHalfEven(KW - KW * 0.01);
    const int bottom = RoundHalfEven(KH * 0.18 + top);
    const int left = RoundHalfEven(right - 2.0 * (bottom - top));
    const int middle = (top + bottom) / 2;
    EXPECT_PIXEL(chart, left, top, QColor(10, 200, 30));
    EXPECT_PIXEL(chart, right - 1, bottom - 1, QColor(10, 200, 30));
    EXPECT_PIXEL(chart, left - 1, middle, Qt::white);
    EXPECT_PIXEL(chart, right, middle, Qt::white);
    EXPECT_PIXEL(chart, (left + right) / 2, top - 1, Qt::white);
    EXPECT_PIXEL(chart, (left + right) / 2, bottom, Qt::white);

    UseOwnPicture(*horse, QStringLiteral("Star.jpg"));
    const QImage jpegChart = DrawMealchart(*horse, QSize(KW, KH));
    const int jpegLeft = RoundHalfEven(right - 1.5 * (bottom - top));
    EXPECT_EQ(Pixel(jpegChart, jpegLeft + 2, middle).green() > 150, true);
    EXPECT_PIXEL(jpegChart, jpegLeft - 1, middle, Qt::white);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
}

// Without a picture of its own the horse shows the default horse picture on screen and
// no picture on paper; an unreadable picture file means no picture.
TEST_F(MealChartDrawTest, DefaultPictureOnScreenOnly)
{
    const QString breedFolder = TPreferences::BreedImagesFolder();
    WritePicture(breedFolder + QStringLiteral("cavehorse.jpg"), QSize(150, 100), QColor(0, 0, 255));
    const QStringList before = QDir(breedFolder).entryList(QDir::Files | QDir::Hidden);
    auto horse = HayHorse(2);
    UseOwnPicture(*horse, QString());

    const QImage chart = DrawMealchart(*horse, QSize(KW, KH));
    const int top = RoundHalfEven(KH * 0.011);
    const int right = RoundHalfEven(KW - KW * 0.01);
    const int bottom = RoundHalfEven(KH * 0.18 + top);
    const int left = RoundHalfEven(right - 1.5 * (bottom - top));
    EXPECT_GT(Pixel(chart, (left + right) / 2, (top + bottom) / 2).blue(), 200);
    EXPECT_PIXEL(chart, left - 1, (top + bottom) / 2, Qt::white);
    EXPECT_EQ(QDir(breedFolder).entryList(QDir::Files | QDir::Hidden), before);

    const QImage page = PrintedPage(*horse);
    const int pageTop = RoundHalfEven(KPH * 0.01);
    EXPECT_TRUE(IsBlank(page, QRect(QPoint(RoundHalfEven(KPW * 0.7), pageTop), QPoint(KPW - 1, RoundHalfEven(KPH * 0.18 + pageTop)))));

    const QString folder = TPreferences::UserDataImageFolder();
    QFile broken(folder + QStringLiteral("Broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    UseOwnPicture(*horse, QStringLiteral("Broken.png"));
    const QImage brokenChart = DrawMealchart(*horse, QSize(KW, KH));
    EXPECT_TRUE(IsBlank(brokenChart, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))));
}

// The printed page: lines at x = 1, round(c / 2) + round(j x c) and the page's right edge,
// an empty header for meal time "0", the table font 0.4 of the row height below five
// meals and 0.35 from five on, grams without a letter, the consultant in the footer (as on
// the drawn chart) and the own picture at the top right.
TEST_F(MealChartDrawTest, PrintedPage)
{
    UserAccount().Name = QStringLiteral("Ole Hansen");
    const QString folder = TPreferences::UserDataImageFolder();
    WritePicture(folder + QStringLiteral("Bella.png"), QSize(200, 100), QColor(10, 200, 30));
    const struct {
        int Meals;
        double FontFactor;
        double OtherFactor;
    } cases[] = {{4, 0.4, 0.35}, {5, 0.35, 0.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Meals);
        auto horse = ChartHorse(c.Meals);
        UseOwnPicture(*horse, QStringLiteral("Bella.png"));
        const QImage page = PrintedPage(*horse);
        const double r = 0.65 / 6;
        const double column = double(KPW / 2) / (c.Meals + 1);
        const auto Y = [](double b) { return RoundHalfEven(KPH * (0.25 + b)); };
        const auto lineX = [&](int J) { return RoundHalfEven(column / 2) + RoundHalfEven(J * column); };

        EXPECT_PIXEL(page, 1, Y(0) + 6, Qt::black);
        EXPECT_PIXEL(page, KPW - 1, Y(0) + 6, Qt::black);
        for (int j = 0; j <= c.Meals; ++j) {
            EXPECT_PIXEL(page, lineX(j), Y(0) + 6, Qt::black);
            EXPECT_PIXEL(page, lineX(j) + 4, Y(0) + 6, Qt::white);
            EXPECT_PIXEL(page, lineX(j) - 4, Y(0) + 6, Qt::white);
        }
        for (int i = 0; i <= 4; ++i) {
            EXPECT_PIXEL(page, KPW / 2 + 7, Y(i * r), Qt::black);
            EXPECT_PIXEL(page, KPW / 2 + 7, Y(i * r) + 4, Qt::white);
        }

        const QRect firstHeader(QPoint(lineX(0) + 4, Y(0) + 4), QPoint(lineX(1) - 4, Y(r) - 4));
        EXPECT_TRUE(IsBlank(page, firstHeader));
        EXPECT_FALSE(IsBlank(page, firstHeader.translated(lineX(1) - lineX(0), 0)));

        const auto table = FontOfHeight(RoundHalfEven(KPH * c.FontFactor * r));
        const auto other = FontOfHeight(RoundHalfEven(KPH * c.OtherFactor * r));
        const auto centred = [&](const std::function<void(QPainter&)>& Font, int J, const QString& Text) {
            return RoundHalfEven((column - TextWidthIn(Font, Text)) / 2 + column * J) + RoundHalfEven(column / 2);
        };
        const QString time = QStringLiteral("0800");
        EXPECT_TRUE(ShowsTextAt(page, table, centred(table, 1, time), Y(0.2 * r), time));
        EXPECT_FALSE(ShowsTextAt(page, other, centred(other, 1, time), Y(0.2 * r), time));
        const double mineralRow = 0.2 * r + 3 * r;
        EXPECT_TRUE(ShowsTextAt(page, table, centred(table, 0, QStringLiteral("50")), Y(mineralRow),
                                QStringLiteral("50")));
        EXPECT_TRUE(ShowsTextAt(page, table, RoundHalfEven(column / 4) - TextWidthIn(table, QStringLiteral(" g")) / 2,
                                Y(mineralRow), QStringLiteral(" g")));

        const auto footer = FontOfHeight(RoundHalfEven(KPH * 0.07 * 0.4));
        const int footerY = RoundHalfEven(KPH - 0.07 * KPH + KPH * 0.07 * 0.25);
        const QString consultant = QStringLiteral("Consultant: Anna Berg");
        EXPECT_TRUE(ShowsTextAt(page, footer, KPW - 10 - TextWidthIn(footer, consultant), footerY, consultant));
        EXPECT_TRUE(ShowsTextAt(page, footer, 10, footerY, QStringLiteral("Ration 05/03/2026")));

        const int top = RoundHalfEven(KPH * 0.01);
        const int right = RoundHalfEven(KPW - KPW * 0.01);
        const int bottom = RoundHalfEven(KPH * 0.18 + top);
        const int left = RoundHalfEven(right - 2.0 * (bottom - top));
        EXPECT_PIXEL(page, left, top, QColor(10, 200, 30));
        EXPECT_PIXEL(page, right - 1, bottom - 1, QColor(10, 200, 30));
        EXPECT_PIXEL(page, left - 1, (top + bottom) / 2, Qt::white);
    }
}

} // namespace
