// The lab-analysis format: root names, nutrient names, country rules, dates and the
// dry matter check.
#include "uLabAnalysis.h"

#include "LabTestSupport.h"
#include "Lynvale.Common.Classes.h"
#include "RecordingNotifier.h"

#include <gtest/gtest.h>

namespace {

// Installs a scripted answer for the corrected dry matter for the test's lifetime.
class TScriptedDryMatterInput {
public:
    TScriptedDryMatterInput(bool ok, const QString& typed)
    {
        SetDryMatterInputAsker([this, ok, typed](const QString& caption, const QString& explanation, QString& text) {
            ++Calls;
            Caption = caption;
            Explanation = explanation;
            StartText = text;
            text = typed;
            return ok;
        });
    }
    ~TScriptedDryMatterInput() { SetDryMatterInputAsker({}); }
    TScriptedDryMatterInput(const TScriptedDryMatterInput&) = delete;
    TScriptedDryMatterInput& operator=(const TScriptedDryMatterInput&) = delete;

    int Calls = 0;
    QString Caption;
    QString Explanation;
    QString StartText;
};

} // namespace

TEST(LabAnalysisFormat, RootNamesMustHoldALaboratoryText)
{
    for (const char* name : {"Eurofins_FeedAnalysis", "OfotLab_FeedAnalysis", "Vidilab_FeedAnalysis",
                             "Dumea_FeedAnalysis", "FKRA_FeedAnalysis", "BLGG_FeedAnalysis",
                             "MyGenericLab", "BLggX"})
        EXPECT_TRUE(IsLabAnalysisRootName(QString::fromLatin1(name))) << name;
    for (const char* name : {"FeedAnalysis", "dumea_FeedAnalysis", "Vidilab", "blgg", ""})
        EXPECT_FALSE(IsLabAnalysisRootName(QString::fromLatin1(name))) << name;
}

TEST(LabAnalysisFormat, NutrientNamesMapToGlobalNames)
{
    const std::pair<const char*, const char*> table[] = {
        {"Crude fiber", "Fibre"},   {"Crude ash", "Ash"},        {"Ash", "Ash"},
        {"Crude protein", "Protein"}, {"Digestible protein", "Protein"}, {"Energy", "Energy"},
        {"Sulfur", "Sulphur"},      {"Sulphur", "Sulphur"},      {"Crude fat", "Fat"},
        {"Fat", "Fat"},             {"Chloride", "Chlor"},       {"Chlor", "Chlor"},
        {"Iodine", "Iodine"},       {"Selenium", "Selenium"},    {"Dry matter", ""},
        {"Starch", ""},             {"calcium", ""},
    };
    for (const auto& [lab, global] : table)
        EXPECT_EQ(LabNutrientToGlobalName(QString::fromLatin1(lab)), QString::fromLatin1(global)) << lab;
}

TEST(LabAnalysisFormat, ProteinKindCountsByLaboratoryCountry)
{
    struct TCase {
        const char* Country;
        bool Crude;
        bool Digestible;
    };
    const TCase cases[] = {
        {"UK", true, false},           {"Ireland", true, false},     {"Denmark", false, true},
        {"Danmark", false, true},      {"Netherlands", false, true}, {"netherlands", false, true},
        {"France", false, true},       {"Norge", false, true},       {"Deutschland", false, true},
        {"Finland", false, false},     {"Suomi", false, false},      {"uk", false, false},
        {"denmark", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Country);
        const QString country = QString::fromLatin1(c.Country);
        EXPECT_EQ(LabProteinCountsForCountry(QStringLiteral("Crude protein"), country), c.Crude);
        EXPECT_EQ(LabProteinCountsForCountry(QStringLiteral("Digestible protein"), country), c.Digestible);
        EXPECT_FALSE(LabProteinCountsForCountry(QStringLiteral("Energy"), country));
    }
}

TEST(LabAnalysisFormat, LaboratoryCountryMustMatchTheActiveCountry)
{
    struct TCase {
        const char* Country;
        QList<int> Accepted;
    };
    const TCase cases[] = {
        {"NETHERLANDS", {31}}, {"netherlands", {31}}, {"France", {33}},   {"UK", {44, 353}},
        {"Ireland", {44, 353}}, {"Denmark", {45}},    {"Danmark", {45}},  {"Sweden", {46}},
        {"Sverige", {46}},     {"Norway", {47}},      {"Norge", {47}},    {"Germany", {49}},
        {"Deutschland", {49}}, {"Finland", {358}},    {"Suomi", {358}},   {"denmark", {}},
        {"United Kingdom", {}}, {"", {}},
    };
    const int countries[] = {1, 31, 33, 34, 44, 45, 46, 47, 48, 49, 353, 358};
    for (const TCase& c : cases)
        for (int country : countries)
            EXPECT_EQ(IsLabCountryAccepted(QString::fromLatin1(c.Country), country), c.Accepted.contains(country))
                << c.Country << " / " << country;
}

TEST(LabAnalysisFormat, LabDatesReadDayMonthYear)
{
    TLabFixedClock clock;
    const std::pair<const char*, QDate> good[] = {
        {"24.12.2023", QDate(2023, 12, 24)}, {"24/12/2023", QDate(2023, 12, 24)},
        {"24,12,2023", QDate(2023, 12, 24)}, {"24\\12\\2023", QDate(2023, 12, 24)},
        {"24122023", QDate(2023, 12, 24)},   {"1.2.2024", QDate(2024, 2, 1)},
        {"", QDate(2024, 3, 5)},
    };
    for (const auto& [text, date] : good)
        EXPECT_EQ(LabDateToDate(QString::fromLatin1(text)), date) << text;
    for (const char* text : {"31.02.2023", "2023-12-24", "24.12.23", "ab.cd.efgh", "24.13.2023", "   "})
        EXPECT_THROW(LabDateToDate(QString::fromLatin1(text)), EConvertError) << text;
}

// ---- dry matter -------------------------------------------------------------------------------

TEST(LabAnalysisDryMatter, ValuesInRangePassWithoutAQuestion)
{
    TRecordingNotifier notifier;
    struct TCase {
        const char* Value;
        const char* Unit;
        double DryMatter;
    };
    const TCase cases[] = {
        {"88.5", "%", 88.5}, {"88,5", "%", 88.5}, {"100", "", 100.0},
        {"885", "g/kg DM", 88.5}, {"612", "g/kg", 61.2}, {"0.4", "%", 0.4},
    };
    for (const TCase& c : cases) {
        double dryMatter = -1.0;
        EXPECT_TRUE(CheckDryMatterValue(QString::fromLatin1(c.Value), QString::fromLatin1(c.Unit), dryMatter))
            << c.Value;
        EXPECT_DOUBLE_EQ(dryMatter, c.DryMatter) << c.Value;
    }
    EXPECT_TRUE(notifier.Questions.isEmpty());
}

TEST(LabAnalysisDryMatter, ZeroMissingOrTooHighAsksAndNoEndsIt)
{
    TLabTranslationScope translations(44);
    TRecordingNotifier notifier(TDialogAnswer::No);
    TScriptedDryMatterInput input(true, QStringLiteral("85"));
    for (const char* value : {"0", "", "abc", "101", "-3"}) {
        double dryMatter = 0.0;
        EXPECT_FALSE(CheckDryMatterValue(QString::fromLatin1(value), QStringLiteral("%"), dryMatter)) << value;
    }
    ASSERT_EQ(notifier.Questions.size(), 5);
    EXPECT_EQ(notifier.Questions[0].Kind, TDialogKind::YesNo);
    EXPECT_EQ(notifier.Questions[0].Caption, TranslateText(QStringLiteral("DryMatterErrorInXMLImportFileTxt")));
    EXPECT_TRUE(notifier.Questions[0].Text.contains(QStringLiteral("1 - 100 %")));
    EXPECT_TRUE(notifier.Questions[0].Text.contains(QStringLiteral(": 0 %")));
    EXPECT_EQ(input.Calls, 0); // No: nothing typed
    // A g/kg value above 1000 (100 %) is shown with its own unit.
    double dryMatter = 0.0;
    EXPECT_FALSE(CheckDryMatterValue(QStringLiteral("1200"), QStringLiteral("g/kg DM"), dryMatter));
    EXPECT_TRUE(notifier.Questions.last().Text.contains(QStringLiteral(": 1200 g/kg DM")));
}

TEST(LabAnalysisDryMatter, CorrectedValueAfterYes)
{
    TLabTranslationScope translations(44);
    struct TCase {
        bool Ok;
        const char* Typed;
        bool Result;
        double DryMatter;
        bool Message;
    };
    const TCase cases[] = {
        {true, " 86,5 ", true, 86.5, false},
        {true, "100", true, 100.0, false},
        {true, "0", false, 0.0, false},
        {true, "150", false, 150.0, false},
        {true, "eighty", false, 0.0, true},
        {true, "     ", false, 0.0, true},
        {false, "86", false, 0.0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        TRecordingNotifier notifier(TDialogAnswer::Yes);
        TScriptedDryMatterInput input(c.Ok, QString::fromLatin1(c.Typed));
        double dryMatter = 0.0;
        EXPECT_EQ(CheckDryMatterValue(QStringLiteral("0"), QStringLiteral("%"), dryMatter), c.Result);
        EXPECT_EQ(input.Calls, 1);
        EXPECT_EQ(input.StartText, QStringLiteral("     "));
        EXPECT_TRUE(input.Explanation.contains(QStringLiteral("1,0 - 100")));
        if (c.Result || c.Typed == QStringLiteral("0") || c.Typed == QStringLiteral("150")) {
            EXPECT_DOUBLE_EQ(dryMatter, c.DryMatter);
        }
        EXPECT_EQ(notifier.Messages.size(), c.Message ? 1 : 0);
    }
}

TEST(LabAnalysisDryMatter, WithoutAnInputAskerYesStillFails)
{
    TRecordingNotifier notifier(TDialogAnswer::Yes);
    double dryMatter = 0.0;
    EXPECT_FALSE(CheckDryMatterValue(QStringLiteral("0"), QStringLiteral("%"), dryMatter));
    EXPECT_EQ(notifier.Questions.size(), 1);
}

TEST(LabAnalysisDryMatter, NutrientImportErrorNamesTheNutrient)
{
    TLabTranslationScope translations(44);
    TRecordingNotifier notifier;
    ShowNutrientImportError(QStringLiteral("DryMatterTxt"));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages[0].startsWith(TranslateText(QStringLiteral("ErrorImportingTxt"))));
    EXPECT_TRUE(notifier.Messages[0].contains(TranslateText(QStringLiteral("NutrientTxt")) + QStringLiteral(": ") +
                                              TranslateText(QStringLiteral("DryMatterTxt"))));
    EXPECT_NE(TranslateText(QStringLiteral("DryMatterTxt")), QStringLiteral("DryMatterTxt"));
}
