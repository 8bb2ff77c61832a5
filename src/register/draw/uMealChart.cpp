/*
 * Renders a horse's meal chart in three forms from one list of feeds: HTML lines in a string list,
 * an image of a given size, and a printed page on the caller's painter. ChartFeeds first refreshes
 * the feed list's temporary meal allocations for the horse's number of meals, so every rendering
 * changes that state before it reads per-meal kilos. Each form has a row per feed and a column per
 * meal, with amounts formatted by AmountText. The image and the page place everything as fractions
 * of their size, with the table starting at a quarter of the height.
 */
#include "uMealChart.h"

#include "foundation/text/ComRut.h"
#include "nutrition/common/FeedConst.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/UserPreferences.h"
#include "register/draw/uDrawCanvas.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"
#include "register/draw/uHorsePicture.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QPainter>
#include <QRect>
#include <QTime>

#include <algorithm>

namespace {


QString Utf8(const char* Text) { return QString::fromUtf8(Text); }

// Info may be null; then every meal's amount reads 0 and its cell stays empty.
struct TChartFeed {
    QString Name;
    TFeedType Type = pasture;
    const TFeedInfo* Info = nullptr;

    double Kilo(int Meal) const { return Info ? Info->MealAllocation(Meal) : 0.0; }
    bool IsGramFeed() const { return Type == vitminmix; }
};

// The ration's known feeds in type order, with their meal slots refreshed.
QList<TChartFeed> ChartFeeds(THorse& Horse)
{
    QList<TChartFeed> feeds;
    if (!Horse.FeedList)
        return feeds;
    // Must run before any MealAllocation read so that the meal slots match NumberOfMeals.
    Horse.FeedList->SetTempMealAllocations(Horse.NumberOfMeals);
    for (int id : TypeSortedFeedIDs(*Horse.FeedList)) {
        const TFeedProperties* properties = Horse.FeedList->FeedCollectionProperty(id);
        // Feeds without collection properties are left out of every rendering.
        if (!properties)
            continue;
        feeds.append({properties->FeedName, properties->FeedType, Horse.FeedList->GetInfo(id)});
    }
    return feeds;
}

// A negative meal count gives no meal columns.
int MealCount(const THorse& Horse) { return std::max(0, Horse.NumberOfMeals); }

// Seconds after midnight of Meal; 0 for a missing entry or one that is no whole number
// of seconds within the day.
int MealSeconds(const THorse& Horse, int Meal)
{
    if (Meal < 0 || Meal >= Horse.MealHours.size())
        return 0;
    bool ok = false;
    // Entries are texts in seconds: "25200" is 7 hours, which MealClock shows as "0700". Texts
    // such as "abc", "-5" or "86400" give 0.
    const int value = Horse.MealHours.at(Meal).trimmed().toInt(&ok);
    return ok && value >= 0 && value < 24 * 3600 ? value : 0;
}

QString MealClock(const THorse& Horse, int Meal)
{
    return QTime(0, 0).addSecs(MealSeconds(Horse, Meal)).toString(QStringLiteral("hhmm"));
}

// The amount of Kilo of Feed as the three renderings share it: empty for 0, grams for a
// vitamin-mineral feed (GramText), one decimal for roughage, two for the rest.
QString AmountText(const TChartFeed& Feed, double Kilo, const QString& GramText)
{
    if (Kilo == 0)
        return QString();
    if (Feed.IsGramFeed())
        return GramText;
    // Roughage shows one decimal and every other kg feed two; the padding from right alignment is
    // trimmed off.
    const int digits = RoughageFeedClass.Contains(Feed.Type) ? 1 : 2;
    return FloatToFixedRightAligned(6, digits, Kilo).trimmed();
}

// Grams untrimmed in five characters followed by "g" (the page and the drawn chart).
QString GramsWithLetter(double Kilo) { return FloatToFixedRightAligned(5, 0, Kilo * 1000) + Utf8("g"); }

QString TodayText() { return ClockToday().toString(GFormatSettings().ShortDateFormat); }

QString ConsultantLine(const QString& Name) { return T("ConsultantTxt") + Utf8(": ") + Name; }

// The adviser the chart names, drawn and printed alike: the consultant of the preferences,
// else the account's user.
QString ChartConsultant()
{
    const TUserPreferences* preferences = GUserPreferences();
    const QString consultant = preferences ? preferences->ConsultantName().trimmed() : QString();
    // A consultant name that is blank after trimming counts as none, and so does a missing
    // preferences object; both fall back to the account's user.
    return consultant.isEmpty() ? UserAccount().Name.trimmed() : consultant;
}

// Left edge of the picture that fills Top .. Bottom and ends at Right in its proportions.
int PictureLeft(const QImage& Picture, int Right, int Top, int Bottom)
{
    // Width = aspect ratio x height. A 400 x 300 picture between Top 10 and Bottom 190 is 240
    // wide, so ending at Right 500 it starts at 260.
    return RoundHalfEven(Right - double(Picture.width()) / Picture.height() * (Bottom - Top));
}

void DrawPicture(QPainter& Painter, const QImage& Picture, int Top, int Right, int Bottom)
{
    if (Picture.isNull() || Bottom <= Top)
        return;
    const int left = PictureLeft(Picture, Right, Top, Bottom);
    // Skips a picture whose rounded width is nothing.
    if (Right <= left)
        return;
    Painter.drawImage(QRect(left, Top, Right - left, Bottom - Top), Picture);
}

const QString KPageStart = QStringLiteral(
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF8\"><style "
    "type=\"text/css\"><--table {border: 1px solid #000000; background-color:#FFFFFF;}th{font-family:Arial; "
    "font-size:10points; }td{ font-family:Arial; font-size:36points;}.Head18{font-family:Arial; font-size:18pt; "
    "font-weight:bold;}.Head36{font-family:Arial;font-size:30pt;font-weight:bold;text-align:center;}"
    ".Time{font-family:Arial; font-size:24pt; font-weight:bold; text-align: center; padding-left:0px;}"
    ".For{font-family:Arial; font-size:24pt; font-weight: bold; text-align: left; padding-left:2px;}--></style>"
    "</head><body bgcolor=\"#FFFFFF\">");

} // namespace

void MealChartAsHTML(THorse& Horse, QStringList& sl)
{
    const QList<TChartFeed> feeds = ChartFeeds(Horse);
    const int meals = MealCount(Horse);

    sl << KPageStart;
    sl << Utf8("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
    sl << Utf8("<tr>");
    sl << Utf8("<td width= \"70%\"><span class=\"Head36\">") + T("MealsTxt") + Utf8(" - ") + HtmlEscape(Horse.GetName()) +
              Utf8("</span></td>");
    sl << Utf8("<td align=\"right\" class=\"Head18\">") + TodayText() + Utf8("</td>");
    sl << Utf8("</tr>");
    sl << Utf8("<tr><td colspan=\"2\"><hr size=\"2\" noshade></td></tr>");
    sl << Utf8("</table>");

    sl << HtmlFramedTableStart();
    sl << Utf8("<tr bgcolor=\"#CCFFCC\" height=\"25\" class=\"Time\">");
    sl << Utf8("<th width=\"50%\" align=\"left\">") + UpperFirst(T("FeedTxt")) + Utf8("</th>");
    for (int meal = 0; meal < meals; ++meal) {
        // A meal without a valid time gets its number as the heading, "#1" for the first. That
        // includes midnight, which also reads as 0.
        if (MealSeconds(Horse, meal) != 0)
            sl << Utf8("<th>") + MealClock(Horse, meal) + Utf8("</th>");
        else
            sl << Utf8("<th align=\"center\">#") + QString::number(meal + 1) + Utf8("</th>");
    }
    sl << Utf8("</tr>");

    for (const TChartFeed& feed : feeds) {
        // Pasture rows are left out entirely while the horse is grazing.
        if (feed.Type == pasture && Horse.IsGrazing)
            continue;
        sl << Utf8("<tr bgcolor=\"#FFFFFF\" class=\"Head36\">");
        // Names are cut to 36 characters before escaping.
        sl << Utf8("<td class=\"For\">") + HtmlEscape(feed.Name.left(36).trimmed()) + Utf8("</td>");
        for (int meal = 0; meal < meals; ++meal) {
            const double kilo = feed.Kilo(meal);
            // &nbsp keeps empty cells from collapsing; gram feeds show grams followed by "g".
            const QString amount = kilo == 0 ? Utf8("&nbsp") : AmountText(feed, kilo, GramsWithLetter(kilo));
            sl << Utf8("<td  align=\"center\">") + amount + Utf8("</td>");
        }
        sl << Utf8("</tr>");
    }

    // meals + 1 makes the note span the feed column and every meal column.
    sl << Utf8("<tr bgcolor=#FFFFFF><td colspan=") + QString::number(meals + 1) + Utf8(" class=\"Head18\">") +
              T("AmountsInKgTxt") + Utf8("</td></tr>");
    sl << HtmlFramedTableEnd();
    sl << ReportHeaderHTML();
    sl << Utf8("</body></html>");
}

QImage DrawMealchart(THorse& Horse, const QSize& Size)
{
    QImage image = NewDrawCanvas(Size.width(), Size.height());
    QPainter painter;
    if (!BeginCanvasPainter(painter, &image))
        return image;
    // W and H are the image's actual size, at least 1 x 1. X and Y turn fractions of it into
    // pixels, and Y starts at a quarter of the height, leaving the band above for the name and the
    // picture.
    const double W = image.width();
    const double H = image.height();
    const auto X = [W](double a) { return RoundHalfEven(W * a); };
    const auto Y = [H](double b) { return RoundHalfEven(H * (0.25 + b)); };

    const QList<TChartFeed> feeds = ChartFeeds(Horse);
    // One header row plus one row per feed.
    const int rows = static_cast<int>(feeds.size()) + 1;
    const int cols = MealCount(Horse);
    // Rows get 0.65/6 of the height until there are more than six; then 0.65 is shared among them.
    // For example, 3 feeds give 4 rows of 0.108 H each, and 9 feeds give 10 rows of 0.065 H.
    const double r = rows <= 6 ? 0.65 / 6 : 0.65 / rows;
    // Each meal column is one eighth of 0.65 of the width; a half-column at the left holds the
    // unit.
    const double s = 0.65 / 8;
    painter.setFont(CanvasFont(8));

    // Grid.
    const int gridRight = X(s / 2) + X(cols * s);
    CanvasLine(painter, X(0), Y(rows * r), gridRight, Y(rows * r));
    for (int i = 1; i <= rows; ++i)
        CanvasLine(painter, 0, Y(i * r), image.width(), Y(i * r));
    for (int j = 0; j <= cols; ++j)
        CanvasLine(painter, X(s / 2) + X(j * s), Y(0), X(s / 2) + X(j * s), Y(rows * r));

    // A text centred in meal column J at the height of B.
    const auto cellText = [&](int J, double B, const QString& Text) {
        const int width = CanvasTextWidth(painter, Text);
        // (s - width/W)/2 is the free room on each side, as a fraction of the width, so the text
        // is centred in column J.
        CanvasTextOut(painter, X(s / 2) + X((s - width / W) / 2 + s * J), Y(B), Text);
    };

    // Cell text is half a row high and sits 0.2 of a row below each row's top, in the header and
    // in every feed row.
    SetCanvasFontHeight(painter, RoundHalfEven(H * 0.5 * r));
    for (int j = 0; j < cols; ++j)
        cellText(j, 0.2 * r, MealClock(Horse, j));
    for (int i = 0; i < feeds.size(); ++i) {
        const TChartFeed& feed = feeds.at(i);
        const double b = 0.2 * r + r * (i + 1);
        // Pasture rows get their unit and name but no amounts.
        if (feed.Type != pasture)
            for (int j = 0; j < cols; ++j) {
                const double kilo = feed.Kilo(j);
                cellText(j, b, AmountText(feed, kilo, GramsWithLetter(kilo)));
            }
        const QString unit = feed.IsGramFeed() ? Utf8(" g") : Utf8("kg");
        CanvasTextOut(painter, X((s / 2 - CanvasTextWidth(painter, unit) / W) / 2), Y(b), unit);
        // Names start 0.2 of a column past the last meal column.
        CanvasTextOut(painter, X(s / 2) + X(0.2 * s + s * cols), Y(b), feed.Name);
    }

    // Name.
    SetCanvasFontHeight(painter, RoundHalfEven(H * 0.2 * 0.5));
    // The name is 0.1 of the height tall, centred on 0.1 H and indented by the width of "H".
    CanvasTextOut(painter, CanvasTextWidth(painter, Utf8("H")),
                  RoundHalfEven(0.2 * H / 2 - CanvasTextHeight(painter) / 2.0), Horse.GetName());

    // Footer.
    const int f = RoundHalfEven(H * 0.08 * 0.6);
    SetCanvasFontHeight(painter, f);
    const int footerY = RoundHalfEven(H - 0.08 * H + f / 2.0);
    CanvasTextOut(painter, 1, footerY, TodayText());
    const QString consultant = ConsultantLine(ChartConsultant());
    CanvasTextOut(painter, image.width() - CanvasTextWidth(painter, consultant), footerY, consultant);

    // Picture.
    const int top = RoundHalfEven(H * 0.011);
    // The picture ends 1% of the width from the right, starts 1.1% of the height from the top and
    // is 18% of the height tall, with its width following its proportions.
    DrawPicture(painter, ScreenHorsePicture(Horse), top, RoundHalfEven(W - W * 0.01), RoundHalfEven(H * 0.18 + top));
    painter.end();
    return image;
}

void DrawPrintedMealchart(THorse& Horse, QPainter& Painter, const QSize& PageSize)
{
    // Sizes below 1 are taken as 1, so the column width and the fractions below stay positive.
    const int pw = std::max(1, PageSize.width());
    const int ph = std::max(1, PageSize.height());
    const double PW = pw;
    const double PH = ph;
    const auto Y = [PH](double b) { return RoundHalfEven(PH * (0.25 + b)); };

    PrepareCanvasPainter(Painter);
    // The 5-pixel pen draws the table lines, and the text is drawn with the same pen.
    Painter.setPen(QPen(Qt::black, 5, Qt::SolidLine));
    Painter.setFont(CanvasFont(8));

    const QList<TChartFeed> feeds = ChartFeeds(Horse);
    const int rows = static_cast<int>(feeds.size()) + 1;
    const int cols = MealCount(Horse);
    const double r = rows <= 6 ? 0.65 / 6 : 0.65 / rows;
    // Meal columns share half the page width with the unit half-column. For example, pw 1000 and 4
    // meals give c = 500/5 = 100 and halfColumn 50, with vertical lines at 1, 50, 150 .. 450 and
    // 1000.
    const double c = double(pw / 2) / (cols + 1);
    const int halfColumn = RoundHalfEven(c / 2);

    // Table.
    for (int i = 0; i <= rows; ++i)
        CanvasLine(Painter, 0, Y(i * r), pw, Y(i * r));
    QList<int> verticals{1};
    for (int j = 0; j <= cols; ++j)
        verticals << halfColumn + RoundHalfEven(j * c);
    verticals << pw;
    for (int x : verticals)
        CanvasLine(Painter, x, Y(0), x, Y(rows * r));

    // A text centred in meal column J at the height of B.
    const auto cellText = [&](int J, double B, const QString& Text) {
        const int width = CanvasTextWidth(Painter, Text);
        CanvasTextOut(Painter, RoundHalfEven((c - width) / 2 + c * J) + halfColumn, Y(B), Text);
    };

    // Cell text is 0.4 of a row high for up to four meals and 0.35 from five meals on.
    SetCanvasFontHeight(Painter, cols < 5 ? RoundHalfEven(PH * 0.4 * r) : RoundHalfEven(r * PH * 0.35));
    for (int j = 0; j < cols; ++j)
        if (MealSeconds(Horse, j) != 0)
            cellText(j, 0.2 * r, MealClock(Horse, j));
    for (int i = 0; i < feeds.size(); ++i) {
        const TChartFeed& feed = feeds.at(i);
        const double b = 0.2 * r + r * (i + 1);
        if (feed.Type != pasture)
            for (int j = 0; j < cols; ++j) {
                const double kilo = feed.Kilo(j);
                // Grams are printed as a bare number; the unit column shows " g".
                cellText(j, b, AmountText(feed, kilo, FloatToFixedRightAligned(5, 0, kilo * 1000).trimmed()));
            }
        const QString unit = feed.IsGramFeed() ? Utf8(" g") : Utf8("kg");
        // The unit is centred on c/4, the middle of the left half-column.
        CanvasTextOut(Painter, RoundHalfEven(c / 4) - CanvasTextWidth(Painter, unit) / 2, Y(b), unit);
    }

    // Feed names, in a smaller font while the longest name does not fit.
    QString longest;
    // The longest name is the one with the most characters, not the widest one; among names of
    // equal length the first wins.
    for (const TChartFeed& feed : feeds)
        if (feed.Name.size() > longest.size())
            longest = feed.Name;
    // The room from the meal columns to the page edge; in the example above, 1000 - 400 - 50 =
    // 550.
    const int room = pw - RoundHalfEven(cols * c) - halfColumn;
    double factor = 0.4;
    SetCanvasFontHeight(Painter, RoundHalfEven(PH * factor * r));
    // At most four steps of 0.05, so the font never drops below 0.2 of a row; a name that still
    // does not fit is drawn as it is.
    for (int step = 0; step < 4 && CanvasTextWidth(Painter, longest) > room; ++step) {
        factor -= 0.05;
        SetCanvasFontHeight(Painter, RoundHalfEven(PH * factor * r));
    }
    const int nameX = halfColumn + RoundHalfEven(c * 0.1 + c * cols);
    for (int i = 0; i < feeds.size(); ++i)
        CanvasTextOut(Painter, nameX, Y(0.2 * r + r * (i + 1)), feeds.at(i).Name);

    // Name.
    SetCanvasFontHeight(Painter, RoundHalfEven(PH * 0.2 * 0.4));
    CanvasTextOut(Painter, 1, RoundHalfEven(0.2 * PH / 2 - CanvasTextHeight(Painter) / 2.0), Horse.GetName());

    // Footer.
    SetCanvasFontHeight(Painter, RoundHalfEven(PH * 0.07 * 0.4));
    // The footer band is the bottom 7% of the page; its text is 0.4 of the band high and starts a
    // quarter of the band down.
    const int footerY = RoundHalfEven(PH - 0.07 * PH + PH * 0.07 * 0.25);
    CanvasTextOut(Painter, 10, footerY, T("RationTxt") + Utf8(" ") + TodayText());
    const QString site = ProductSiteName();
    // Date on the left, the site name centred and the consultant on the right, each 10 from its
    // edge.
    CanvasTextOut(Painter, (pw - CanvasTextWidth(Painter, site)) / 2, footerY, site);
    const QString consultant = ConsultantLine(ChartConsultant());
    CanvasTextOut(Painter, pw - 10 - CanvasTextWidth(Painter, consultant), footerY, consultant);

    // Picture.
    const int top = RoundHalfEven(PH * 0.01);
    // Only the active picture is printed; there is no fallback to the breed picture.
    DrawPicture(Painter, PrintHorsePicture(Horse), top, RoundHalfEven(PW - PW * 0.01), RoundHalfEven(PH * 0.18 + top));
}

QString MealStarchStatus(const THorse& /*Horse*/) { return QString(); }
