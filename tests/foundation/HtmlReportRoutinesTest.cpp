// The shared HTML report pieces, compared byte for byte with golden files.
#include "ComRut.h"
#include "HtmlReportRoutines.h"
#include "uTranslationOrganizor.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString Golden(const char* name)
{
    QFile f(QStringLiteral(LYNVALE_FIXTURES_DIR "/html/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(HtmlReportPieces, SimplePiecesAreFixedMarkup)
{
    struct TCase {
        QString Actual;
        const char* Expected;
    };
    const TCase cases[] = {
        {HtmlTHeadOpen(), "<thead>"},           {HtmlTHeadClose(), "</thead>"},
        {HtmlTBodyOpen(), "<tbody>"},           {HtmlTBodyClose(), "</tbody>"},
        {HtmlTrOpen(), "<tr>"},                 {HtmlTrClose(), "</tr>"},
        {HtmlTh("N&amp;P"), "<th>N&amp;P</th>"}, {HtmlTd(""), "<td></td>"},
        {HtmlTableClose(), "</table>"},         {HtmlFramedTableEnd(), "</table></tr></table>"},
        {HtmlRowEnd(), "</tr>"},                {HtmlBodyEnd(), "</body></html>"},
        {HtmlBodyEnd2(), "</body></html>"},
        {HtmlHeaderRowStart(), "<tr bgcolor=\"#CCFFCC\" height=\"25\">"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Actual, QString::fromUtf8(c.Expected));
}

TEST(HtmlReportPieces, RowFromCellsEmptiesTheList)
{
    QStringList cells{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(HtmlRowFromCells(QStringLiteral("class=x"), cells),
              QStringLiteral("<tr class=x><td>a</td><td>b</td></tr>"));
    EXPECT_TRUE(cells.isEmpty());
    EXPECT_EQ(HtmlRowFromCells(QStringLiteral("class=x"), cells), QStringLiteral("<tr class=x></tr>"));
}

TEST(HtmlReportPieces, FramedTableWithHeaderRowMatchesGolden)
{
    QStringList cells{QStringLiteral("Hay"), QStringLiteral("8.0")};
    const QString html = HtmlFramedTableStart() + HtmlHeaderRowStart() + HtmlTh(QStringLiteral("Feed"))
                         + HtmlTh(QStringLiteral("kg")) + HtmlRowEnd()
                         + HtmlRowFromCells(QStringLiteral("class=x"), cells) + HtmlFramedTableEnd()
                         + HtmlBodyEnd();
    EXPECT_EQ(html, Golden("framed-table.html"));
}

TEST(HtmlReportPieces, TitleBarsMatchGolden)
{
    // Callers escape their texts; the pieces pass them on untouched.
    const QString left = HtmlEscape(QStringLiteral("Stable & horses"));
    const QString right = QStringLiteral("05/03/2024");
    EXPECT_EQ(HtmlTitleBar(left, right), Golden("title-bar.html"));
    EXPECT_EQ(HtmlTitleBarNoRule(left, right), Golden("title-bar-norule.html"));
    EXPECT_EQ(HtmlTitleBarSized(QStringLiteral("Left"), QStringLiteral("Right"), 4, false),
              Golden("title-bar-sized-4.html"));
    EXPECT_EQ(HtmlTitleBarSized(QStringLiteral("Left"), QStringLiteral("Right"), 2, true),
              Golden("title-bar-sized-2-bold.html"));
}

TEST(HtmlReportPieces, SizedTitleBarBoldOnlyWhenAsked)
{
    const QString plain = HtmlTitleBarSized(QStringLiteral("L"), QStringLiteral("R"), 4, false);
    EXPECT_TRUE(plain.contains(QStringLiteral("<font face=\"Arial\" size=\"4\">L</td>")));
    EXPECT_FALSE(plain.contains(QStringLiteral("<b>")));
    const QString bold = HtmlTitleBarSized(QStringLiteral("L"), QStringLiteral("R"), 4, true);
    EXPECT_TRUE(bold.contains(QStringLiteral("size=\"4\"><b>L")));
    EXPECT_TRUE(bold.contains(QStringLiteral("size=\"3\"><b>R")));
}

TEST(HtmlReportPieces, ClassicHeadMatchesGolden)
{
    const QString head = HtmlClassicHead();
    EXPECT_EQ(head, Golden("classic-head.html"));
    // Lines are separated by a lone CR, never CR LF.
    EXPECT_FALSE(head.contains(QStringLiteral("\r\n")));
    EXPECT_FALSE(head.contains(u'\n'));
}

TEST(HtmlReportPieces, TopTextHeaderMatchesGolden)
{
    EXPECT_EQ(HtmlTopTextHeader(HtmlEscape(QStringLiteral("Bella <3")), QStringLiteral("05/03/2024")),
              Golden("top-text-header.html"));
}

TEST(HtmlReportPieces, LanguageTagFollowsTheActiveCountry)
{
    auto& organizer = GLanguageOrganizer();
    std::unique_ptr<TLanguageOrganizer> saved = std::move(organizer);
    EXPECT_EQ(HtmlLangTagActive(), QStringLiteral("<html lang=\"en\">")); // no translations yet
    organizer = std::make_unique<TLanguageOrganizer>();
    const struct {
        int Country;
        const char* Tag;
    } cases[] = {{47, "<html lang=\"nb\">"}, {49, "<html lang=\"en\">"}, {420, "<html lang=\"cs\">"},
                 {44, "<html lang=\"en\">"}};
    for (const auto& c : cases) {
        organizer->AddCountry(c.Country);
        organizer->SetActiveCountry(c.Country);
        ASSERT_EQ(organizer->ActiveCountry(), c.Country);
        EXPECT_EQ(HtmlLangTagActive(), QString::fromUtf8(c.Tag)) << c.Country;
    }
    organizer = std::move(saved);
}
