// The shared HTML report pieces, compared byte for byte with golden files.
#include "foundation/text/ComRut.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray GoldenBytes(const char* name)
{
    QFile f(QStringLiteral(LYNVALE_FIXTURES_DIR "/html/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QString Golden(const char* name) { return QString::fromUtf8(GoldenBytes(name)); }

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
        {HtmlThRaw("N&amp;P"), "<th>N&amp;P</th>"}, {HtmlTd(""), "<td></td>"},
        {HtmlTh("N&P <b>"), "<th>N&amp;P &lt;b&gt;</th>"}, {HtmlTdRaw("<b>x</b>"), "<td><b>x</b></td>"},
        {HtmlTd("<b>x</b>"), "<td>&lt;b&gt;x&lt;/b&gt;</td>"},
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
    // The plain forms escape their texts; the Raw forms pass markup on untouched.
    const QString left = QStringLiteral("Stable & horses");
    const QString right = QStringLiteral("05/03/2024");
    EXPECT_EQ(HtmlTitleBar(left, right), Golden("title-bar.html"));
    EXPECT_EQ(HtmlTitleBarNoRule(left, right), Golden("title-bar-norule.html"));
    EXPECT_EQ(HtmlTitleBarRaw(HtmlEscape(left), right), Golden("title-bar.html"));
    EXPECT_EQ(HtmlTitleBarNoRuleRaw(HtmlEscape(left), right), Golden("title-bar-norule.html"));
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

// A page written to a file starts with one UTF-8 mark, which a browser obeys over the
// iso-8859-1 the classic heads declare; the text follows in UTF-8.
TEST(HtmlReportPieces, PageFileBytesCarryOneUtf8Mark)
{
    const QByteArray bom("\xEF\xBB\xBF", 3);
    const QString page = HtmlClassicHead() + QStringLiteral("<b>F\u00f4rblanding1: N\u00e6ringsstoffer</b>");
    struct TCase {
        const char* Label;
        QString Html;
    } cases[] = {
        {"classic head", page},
        {"already marked", QChar(0xFEFF) + page},
        {"empty", QString()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        const QByteArray bytes = HtmlFileBytes(c.Html);
        ASSERT_TRUE(bytes.startsWith(bom));
        EXPECT_FALSE(bytes.mid(3).startsWith(bom));
        EXPECT_EQ(QString::fromUtf8(bytes.mid(3)), c.Html.startsWith(QChar(0xFEFF)) ? c.Html.mid(1) : c.Html);
    }
}

TEST(HtmlReportPieces, TopTextHeaderMatchesGolden)
{
    EXPECT_EQ(HtmlTopTextHeader(QStringLiteral("Bella <3"), QStringLiteral("05/03/2024")),
              Golden("top-text-header.html"));
    EXPECT_EQ(HtmlTopTextHeaderRaw(HtmlEscape(QStringLiteral("Bella <3")), QStringLiteral("05/03/2024")),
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

// ---------------------------------------------------------------------------
// Page head and report header, with fixed deployment addresses and preferences.

namespace {
class ReportHeader : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDeploymentSettings settings;
        settings.ProductionBaseURL = QStringLiteral("https://server.example.org/");
        settings.DevelopmentBaseURL = QStringLiteral("https://dev.example.org/");
        settings.ResourceBaseURL = QStringLiteral("https://resources.example.org/");
        settings.HelpBaseURL = QStringLiteral("https://help.example.org/");
        SetDeploymentSettings(settings);
        ResetServerSelectors();
    }
    static TUserPreferences& Preferences()
    {
        SetGUserPreferences(std::make_unique<TUserPreferences>());
        return *GUserPreferences();
    }
};
} // namespace

TEST_F(ReportHeader, PageHeadMatchesGolden)
{
    GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
    GLanguageOrganizer()->AddCountry(47);
    GLanguageOrganizer()->SetActiveCountry(47);
    const QString head = HtmlPageHead();
    // Compared as UTF-8 bytes, so the byte-order mark counts too.
    EXPECT_EQ(head.toUtf8(), GoldenBytes("page-head.html"));
    EXPECT_EQ(head.front(), QChar(0xFEFF));
    EXPECT_TRUE(head.endsWith(QStringLiteral("</head>\r\n")));
}

TEST_F(ReportHeader, WithoutConsultantBothCellsStay)
{
    EXPECT_EQ(ReportHeaderHTML(), Golden("report-header-empty.html")); // no preferences yet
    Preferences();
    EXPECT_EQ(ReportHeaderHTML(), Golden("report-header-empty.html"));
    EXPECT_TRUE(ReportHeaderHTML().contains(
        QStringLiteral("<td align=\"Center\" Width=\"50%\"><Font size=\"1\"></font></td>")));
}

TEST_F(ReportHeader, ConsultantBlockIsEscapedExceptSimpleFormatting)
{
    TUserPreferences& p = Preferences();
    p.SetConsultantLogoURL(QStringLiteral("organisations/logo/17/farm.png"));
    p.SetConsultantName(QStringLiteral("Kari & Co <Ltd>"));
    p.SetConsultantMobile(QStringLiteral("+47 999 99 999"));
    p.SetConsultantMail(QStringLiteral("kari@example.org"));
    p.SetConsultantMessage(QStringLiteral("Good <b>feeding</b> &amp; care<script>alert(1)</script><a href=\"x\">"));
    EXPECT_EQ(ReportHeaderHTML(), Golden("report-header-full.html"));
}

TEST_F(ReportHeader, OptionalParts)
{
    TUserPreferences& p = Preferences();
    p.SetConsultantLogoURL(QStringLiteral("NoLogoSelected"));
    p.SetConsultantMail(QStringLiteral("a@b.example"));
    const QString html = ReportHeaderHTML();
    EXPECT_FALSE(html.contains(QStringLiteral("<img")));
    // E-mail without a mobile number: the line begins with ", ".
    EXPECT_TRUE(html.contains(QStringLiteral("<Font size=\"1\">, EmailTxt: a@b.example<br></font>")));
}

TEST(ConsultantMessage, OnlySimpleFormattingPassesAsMarkup)
{
    const struct {
        const char* Message;
        const char* Html;
    } cases[] = {
        {"Line<br>next<BR/>last", "Line<br>next<BR/>last"},
        {"<p>a</p><I>b</I><strong>c</strong>", "<p>a</p><I>b</I><strong>c</strong>"},
        {"<b onclick=\"x()\">b</b>", "&lt;b onclick=&quot;x()&quot;&gt;b</b>"},
        {"<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;"},
        {"Fish &amp; chips &#233; &eacute; & more", "Fish &amp; chips &#233; &eacute; &amp; more"},
        {"It's \"fine\"", "It&#39;s &quot;fine&quot;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConsultantMessageHtml(QString::fromUtf8(c.Message)), QString::fromUtf8(c.Html)) << c.Message;
}
