// The lab-analysis format: root names, nutrient names, country rules, dates and the
// dry matter check.
#include "nutrition/lab/uLabAnalysis.h"
#include "common/ShippedTexts.h"

#include "LabTestSupport.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "common/RecordingNotifier.h"

#include "foundation/text/ComRut.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "common/TempDataRoot.h"
#include "nutrition/lab/uLabConverters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Installs a scripted answer for the corrected dry matter for the test's lifetime.
class TScriptedDryMatterInput {
public:
    // Installs a lambda as the dry matter asker that counts each call, records the caption,
    // explanation and incoming text, then overwrites the text with the scripted answer and returns
    // ok. The lambda captures this, so the object must outlive every call that can reach the
    // asker.
    TScriptedDryMatterInput(bool ok, const QString& typed)
    {
        SetDryMatterInputAsker([this, ok, typed](const QString& caption, const QString& explanation, QString& text) {
            ++Calls;
            Caption = caption;
            Explanation = explanation;
            StartText = text;
            // The text argument is in-out: the asker receives the start text offered and hands
            // back what was typed, so StartText keeps the value from before the overwrite.
            text = typed;
            return ok;
        });
    }
    // Clearing the asker on destruction stops later code from calling into a lambda whose captured
    // this no longer exists.
    ~TScriptedDryMatterInput() { SetDryMatterInputAsker({}); }
    // Copying is deleted because the installed lambda points at this object, not at any copy.
    TScriptedDryMatterInput(const TScriptedDryMatterInput&) = delete;
    TScriptedDryMatterInput& operator=(const TScriptedDryMatterInput&) = delete;

    // Calls is 0 when the user answered No to the question, because the input step is never
    // reached, and 1 when Yes leads to the input.
    int Calls = 0;
    QString Caption;
    QString Explanation;
    QString StartText;
};

} // namespace

// The cases show that matching is case-sensitive: "Dumea_FeedAnalysis" passes but
// "dumea_FeedAnalysis" does not, and "BLggX" passes but "blgg" does not; a bare "FeedAnalysis" and
// an empty name are refused.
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
    // Several laboratory spellings collapse onto one global name: "Crude fiber" becomes Fibre,
    // "Sulfur" becomes Sulphur, and both crude and digestible protein become Protein. "Dry
    // matter", "Starch" and lower-case "calcium" give an empty result, so the lookup is
    // case-sensitive.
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

// Whether a protein line counts depends on the laboratory country. Crude protein counts only for
// "UK" and "Ireland"; digestible protein counts for the listed continental names. Finland, Suomi
// and the lower-case "uk" and "denmark" count neither, and a non-protein name such as Energy never
// counts.
TEST(LabAnalysisFormat, ProteinKindCountsByLaboratoryCountry)
{
    struct TCase {
        const char* Country;
        bool Crude;
        bool Digestible;
    };
    // "netherlands" in lower case still counts, while "uk" and "denmark" do not, so the case rule
    // differs from country to country.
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

// Each laboratory country text accepts a fixed set of active country codes. "UK" and "Ireland"
// share {44, 353}, and the Netherlands is matched in any case. Lower-case "denmark", "United
// Kingdom" and an empty text accept no code.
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
    // Every text is checked against every code in this list, so the test also proves rejection for
    // codes that no text accepts, such as 1, 34 and 48.
    const int countries[] = {1, 31, 33, 34, 44, 45, 46, 47, 48, 49, 353, 358};
    for (const TCase& c : cases)
        for (int country : countries)
            EXPECT_EQ(IsLabCountryAccepted(QString::fromLatin1(c.Country), country), c.Accepted.contains(country))
                << c.Country << " / " << country;
}

// Dates are read as day, month, year. The separator may be '.', '/', ',' or '\', or there may be
// none: "24122023" gives 24 Dec 2023. Single-digit parts work: "1.2.2024" gives 1 Feb 2024.
TEST(LabAnalysisFormat, LabDatesReadDayMonthYear)
{
    // An empty date becomes today, which this clock fixes at 2024-03-05; the empty-string case
    // depends on it.
    TLabFixedClock clock;
    const std::pair<const char*, QDate> good[] = {
        {"24.12.2023", QDate(2023, 12, 24)}, {"24/12/2023", QDate(2023, 12, 24)},
        {"24,12,2023", QDate(2023, 12, 24)}, {"24\\12\\2023", QDate(2023, 12, 24)},
        {"24122023", QDate(2023, 12, 24)},   {"1.2.2024", QDate(2024, 2, 1)},
        {"", QDate(2024, 3, 5)},
    };
    for (const auto& [text, date] : good)
        EXPECT_EQ(LabDateToDate(QString::fromLatin1(text)), date) << text;
    // An impossible day (31 Feb), year-first order, a two-digit year, letters, month 13 and text
    // that is only blanks all throw EConvertError rather than returning a date.
    for (const char* text : {"31.02.2023", "2023-12-24", "24.12.23", "ab.cd.efgh", "24.13.2023", "   "})
        EXPECT_THROW(LabDateToDate(QString::fromLatin1(text)), EConvertError) << text;
}

// ---- dry matter -------------------------------------------------------------------------------

TEST(LabAnalysisDryMatter, ValuesInRangePassWithoutAQuestion)
{
    // With the default answer, the notifier still records any question asked. The final check
    // proves that in-range values never ask.
    TRecordingNotifier notifier;
    struct TCase {
        const char* Value;
        const char* Unit;
        double DryMatter;
    };
    // "%" and an empty unit are read as percent. "g/kg DM" and "g/kg" are divided by ten: 885
    // gives 88.5 and 612 gives 61.2. A comma decimal is accepted, and both 0.4 and 100 lie inside
    // the range.
    const TCase cases[] = {
        {"88.5", "%", 88.5}, {"88,5", "%", 88.5}, {"100", "", 100.0},
        {"885", "g/kg DM", 88.5}, {"612", "g/kg", 61.2}, {"0.4", "%", 0.4},
    };
    for (const TCase& c : cases) {
        // Starting at -1 makes a call that returns true without writing the value fail the
        // equality check.
        double dryMatter = -1.0;
        EXPECT_TRUE(CheckDryMatterValue(QString::fromLatin1(c.Value), QString::fromLatin1(c.Unit), dryMatter))
            << c.Value;
        EXPECT_DOUBLE_EQ(dryMatter, c.DryMatter) << c.Value;
    }
    EXPECT_TRUE(notifier.Questions.isEmpty());
}

// Zero, empty, non-numeric, above-100 and negative values each raise one yes/no question.
// Answering No returns false and never reaches the input asker, so five values give five questions
// and zero calls.
TEST(LabAnalysisDryMatter, ZeroMissingOrTooHighAsksAndNoEndsIt)
{
    // An active translation table is needed so that TranslateText gives the same caption the check
    // produces.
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
    // The question text quotes the allowed range and the value as given, with its unit.
    EXPECT_TRUE(notifier.Questions[0].Text.contains(QStringLiteral("1 - 100 %")));
    EXPECT_TRUE(notifier.Questions[0].Text.contains(QStringLiteral(": 0 %")));
    EXPECT_EQ(input.Calls, 0); // No: nothing typed
    // A g/kg value above 1000 (100 %) is shown with its own unit.
    double dryMatter = 0.0;
    // 1200 g/kg DM is 120 %, above the range. The question shows the value as supplied, "1200 g/kg
    // DM", not the percentage.
    EXPECT_FALSE(CheckDryMatterValue(QStringLiteral("1200"), QStringLiteral("g/kg DM"), dryMatter));
    EXPECT_TRUE(notifier.Questions.last().Text.contains(QStringLiteral(": 1200 g/kg DM")));
}

// After Yes, the asker is called once with five blanks as start text and an explanation quoting
// "1,0 - 100". The typed text is trimmed and may use a decimal comma, so " 86,5 " gives 86.5.
// Typed 0 or 150 is parsed but out of range and returns false; non-numbers give one message. A
// cancelled input returns false silently.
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
        // The notifier and asker are rebuilt for each row, so message counts and Calls start from
        // zero every time.
        TRecordingNotifier notifier(TDialogAnswer::Yes);
        TScriptedDryMatterInput input(c.Ok, QString::fromLatin1(c.Typed));
        double dryMatter = 0.0;
        EXPECT_EQ(CheckDryMatterValue(QStringLiteral("0"), QStringLiteral("%"), dryMatter), c.Result);
        EXPECT_EQ(input.Calls, 1);
        EXPECT_EQ(input.StartText, QStringLiteral("     "));
        EXPECT_TRUE(input.Explanation.contains(QStringLiteral("1,0 - 100")));
        // The written value is checked only for accepted rows and for the two out-of-range
        // numbers, which are still stored in dryMatter. For unparseable or cancelled input the
        // value is not asserted.
        if (c.Result || c.Typed == QStringLiteral("0") || c.Typed == QStringLiteral("150")) {
            EXPECT_DOUBLE_EQ(dryMatter, c.DryMatter);
        }
        EXPECT_EQ(notifier.Messages.size(), c.Message ? 1 : 0);
    }
}

// With no asker set, a Yes answer cannot supply a corrected value. The check still fails after its
// single question.
TEST(LabAnalysisDryMatter, WithoutAnInputAskerYesStillFails)
{
    TRecordingNotifier notifier(TDialogAnswer::Yes);
    double dryMatter = 0.0;
    EXPECT_FALSE(CheckDryMatterValue(QStringLiteral("0"), QStringLiteral("%"), dryMatter));
    EXPECT_EQ(notifier.Questions.size(), 1);
}

// The message starts with the translated error heading and names the nutrient as "<Nutrient>:
// <translated key>".
TEST(LabAnalysisDryMatter, NutrientImportErrorNamesTheNutrient)
{
    TLabTranslationScope translations(44);
    TRecordingNotifier notifier;
    ShowNutrientImportError(QStringLiteral("DryMatterTxt"));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages[0].startsWith(TranslateText(QStringLiteral("ErrorImportingTxt"))));
    EXPECT_TRUE(notifier.Messages[0].contains(TranslateText(QStringLiteral("NutrientTxt")) + QStringLiteral(": ") +
                                              TranslateText(QStringLiteral("DryMatterTxt"))));
    // This proves the key really has a translation, so the checks above would fail if only raw
    // keys were used.
    EXPECT_NE(TranslateText(QStringLiteral("DryMatterTxt")), QStringLiteral("DryMatterTxt"));
}

// ---- import into a feed ---------------------------------------------------------------------------

namespace {

// What an import needs around it: the sample translation table with the active
// country, a recording notifier, a fixed clock and the sample nutrient catalogue.
class LabImport : public ::testing::Test {
protected:
    // Each test gets a freshly loaded global nutrient catalogue, active for country 44 with
    // "AllNutrients". Changes made by one test therefore cannot leak into the next.
    void SetUp() override
    {
        GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
        GNutrientOrganizer()->LoadfromXMLFile(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/NutrientOrganizer.xml"));
        GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("AllNutrients"));
    }
    // Also clears any asker a test installed directly. This matters when an ASSERT ends the test
    // before that test's own reset line runs.
    void TearDown() override
    {
        GNutrientOrganizer().reset();
        SetDryMatterInputAsker({});
    }

    // Imports File into a new feed with Country active; the notifier keeps the messages.
    bool Import(const QString& file, int country, TFeed& feed)
    {
        // The translation scope lives only for this call. The country passed decides acceptance
        // and the message language, and the global table is reset when Import returns.
        TLabTranslationScope translations(country);
        return LoadFeedAnalysisFromXML(feed, file);
    }

    // Returns -1 for a nutrient that is absent, so comparisons against positive expectations fail
    // instead of dereferencing null.
    static double Value(const TFeed& feed, const char* key)
    {
        const TNutrient* nutrient = feed.GetNutrient(QString::fromLatin1(key));
        return nutrient ? nutrient->Value() : -1.0;
    }

    // The clock fixes "today" at 2024-03-05 for the whole test. The notifier answers No to every
    // question unless a test changes Answers.
    TLabFixedClock FClock;
    TRecordingNotifier FNotifier{TDialogAnswer::No};
};

} // namespace

// The file gives values per kg DM; the feed stores them per kg feed by multiplying by the dry
// matter fraction 0.885. For example, phosphorus 2.2 becomes 1.947, and calcium 5.31 equals 6 ×
// 0.885.
TEST_F(LabImport, BritishFileGivesValuesPerKgFeed)
{
    TFeed feed;
    // On failure, the recorded messages are printed to show why the import was refused.
    ASSERT_TRUE(Import(LabFixture("lab-analysis-uk.xml"), 44, feed)) << FNotifier.Messages.join("\n").toStdString();
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
    EXPECT_EQ(feed.FeedName(), QStringLiteral("Top field hay"));
    EXPECT_EQ(feed.UserText(), QStringLiteral("First cut, small bales"));
    EXPECT_EQ(feed.FeedType(), hay);
    EXPECT_DOUBLE_EQ(feed.DryMatter(), 88.5);
    // The laboratory date 24.12.2023 is stored at midnight.
    EXPECT_EQ(feed.LastUpDated(), QDateTime(QDate(2023, 12, 24), QTime(0, 0)));
    EXPECT_TRUE(feed.FeedUrl().isEmpty());
    // Per kg DM in the file, per kg feed in the feed.
    EXPECT_NEAR(Value(feed, "Calcium"), 5.31, 1e-9);
    EXPECT_NEAR(Value(feed, "Phosphorus"), 2.2 * 0.885, 1e-9);
    EXPECT_NEAR(Value(feed, "Fibre"), 321 * 0.885, 1e-9);
    EXPECT_NEAR(Value(feed, "Sulphur"), 1.7 * 0.885, 1e-9);
    EXPECT_NEAR(Value(feed, "Chlor"), 4.9 * 0.885, 1e-9);
    EXPECT_NEAR(Value(feed, "Copper"), 5.8 * 0.885, 1e-9);
    EXPECT_NEAR(Value(feed, "Energy"), 8.4 * 0.885, 1e-9);
    // Crude protein counts for a British laboratory, the digestible protein not.
    EXPECT_NEAR(Value(feed, "Protein"), 96 * 0.885, 1e-9);
    // Lysine is derived from the crude protein value of 96 per kg DM and then scaled by 0.885 like
    // every other value.
    EXPECT_NEAR(Value(feed, "Lysine"), feed.GetAminoAcidWhenProteinIsChanged("Lysine", 96) * 0.885, 1e-9);
    // Starch has no global name, so the import adds no nutrient for it.
    EXPECT_FALSE(feed.HasNutrient(QStringLiteral("Starch")));
    EXPECT_EQ(feed.GetNutrient(QStringLiteral("Calcium"))->NutrientSource(), nsAnalysed);
    // The documentation joins the laboratory name and LabID; the remark is followed by two
    // carriage returns.
    EXPECT_TRUE(feed.Documentation().contains(QStringLiteral("Sample Analytical Services,  LabID: UK-00931")));
    EXPECT_TRUE(feed.Documentation().contains(QStringLiteral("Slight dust, no mould seen\r\r")));
}

// The UK file is accepted for 44 and 353 and refused for 47, and the NL file is accepted only for
// 31. Each refusal gives exactly one message in the active language.
TEST_F(LabImport, CountryRulesDecideAcceptanceAndProtein)
{
    struct TCase {
        const char* File;
        int Country;
        bool Accepted;
    };
    const TCase cases[] = {
        {"lab-analysis-uk.xml", 44, true},  {"lab-analysis-uk.xml", 353, true}, {"lab-analysis-uk.xml", 47, false},
        {"lab-analysis-nl.xml", 31, true},  {"lab-analysis-nl.xml", 44, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " / " + std::to_string(c.Country));
        // FNotifier belongs to the test, not the loop, so messages from earlier rows are cleared
        // first.
        FNotifier.Messages.clear();
        TFeed feed;
        EXPECT_EQ(Import(LabFixture(QString::fromLatin1(c.File)), c.Country, feed), c.Accepted);
        EXPECT_EQ(FNotifier.Messages.size(), c.Accepted ? 0 : 1);
        if (!c.Accepted) {
            // In the user's language: Norwegian for 47.
            EXPECT_TRUE(FNotifier.Messages[0].contains(c.Country == 47 ? QString::fromUtf8("Ugyldig opprinnelsesland")
                                                                       : QStringLiteral("Invalid country of origin")))
                << FNotifier.Messages[0].toStdString();
        }
    }
    // Dutch in lower case: accepted for 31, its digestible protein counts, silage is haylage.
    TFeed dutch;
    // For 31, digestible protein counts and the dry matter fraction is 0.48: protein 102 gives
    // 48.96 and ash 94 gives 45.12. Silage becomes haylage.
    ASSERT_TRUE(Import(LabFixture("lab-analysis-nl.xml"), 31, dutch));
    EXPECT_NEAR(Value(dutch, "Protein"), 102 * 0.48, 1e-9);
    EXPECT_NEAR(Value(dutch, "Ash"), 94 * 0.48, 1e-9);
    EXPECT_EQ(dutch.FeedType(), haylage);
    EXPECT_EQ(dutch.LastUpDated().date(), QDate(2023, 10, 3));
}

// Each laboratory export is converted first and the converted file is imported. Expected values
// are per kg DM, scaled by DryMatter / 100: Danish protein 61 at 86.2 % gives 52.582.
TEST_F(LabImport, EveryConvertedSampleImports)
{
    TTempDataRoot root;
    struct TCase {
        const char* File;
        int Country;
        const char* Name;
        TFeedType Type;
        double DryMatter;
        double ProteinPerKgDM;
        double CalciumPerKgDM;
        QDate Date;
    };
    const TCase cases[] = {
        {"danish-export.xml", 45, "H\u00F8 fra \u00F8stengen", hay, 86.2, 61, 3.4, QDate(2024, 2, 5)},
        {"fkra-export.xml", 47, "Meadow haylage <field 3>", haylage, 61.2, 74, 4.5, QDate(2024, 3, 5)},
        {"blgg-export.xml", 46, "Haylage bale <north barn>", haylage, 54.5, 68, 3.9, QDate(2023, 9, 14)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        const QString converted = ConvertLabFileForImport(LabFixture(QString::fromLatin1(c.File)));
        TFeed feed;
        ASSERT_TRUE(Import(converted, c.Country, feed)) << FNotifier.Messages.join("\n").toStdString();
        // The names show that non-ASCII letters and angle brackets come through conversion and
        // import unchanged.
        EXPECT_EQ(feed.FeedName(), QString::fromUtf8(c.Name));
        EXPECT_EQ(feed.FeedType(), c.Type);
        EXPECT_NEAR(feed.DryMatter(), c.DryMatter, 1e-9);
        // Digestible protein only (the crude protein lines are ignored for these countries).
        EXPECT_NEAR(Value(feed, "Protein"), c.ProteinPerKgDM * c.DryMatter / 100, 1e-9);
        EXPECT_NEAR(Value(feed, "Calcium"), c.CalciumPerKgDM * c.DryMatter / 100, 1e-9);
        EXPECT_EQ(feed.LastUpDated().date(), c.Date);
        QFile::remove(converted);
    }
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
}

TEST_F(LabImport, DryMatterZeroOrMissingAsksInsteadOfZeroingValues)
{
    QTemporaryDir dir;
    // Builds a minimal Dumea document (UK laboratory, date 01.02.2024, feed "Sample") around the
    // given nutrient elements. The file lives in the temporary directory and goes with it.
    const auto write = [&dir](const char* name, const QString& nutrients) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        WriteUtf8TextFile(path, QStringLiteral("<Dumea_FeedAnalysis><Lab Country=\"UK\" Date=\"01.02.2024\"/><Feed>"
                                               "<Customer_FeedName>Sample</Customer_FeedName><Nutrients>") +
                                    nutrients + QStringLiteral("</Nutrients></Feed></Dumea_FeedAnalysis>"));
        return path;
    };
    const QString zero = write("zero.xml", QStringLiteral("<Nutrient Name=\"Dry matter\" Value=\"0\" Unit=\"%\"/>"
                                                          "<Nutrient Name=\"Calcium\" Value=\"6\" Unit=\"g/kg DM\"/>"));
    const QString missing = write("missing.xml", QStringLiteral("<Nutrient Name=\"Calcium\" Value=\"6\" Unit=\"g/kg DM\"/>"));
    const QString grams = write("grams.xml", QStringLiteral("<Nutrient Name=\"Dry matter\" Value=\"885\" Unit=\"g/kg DM\"/>"
                                                            "<Nutrient Name=\"Calcium\" Value=\"6\" Unit=\"g/kg DM\"/>"));
    // Both a zero dry matter and a missing one must ask rather than silently scaling every value
    // to zero.
    for (const QString& file : {zero, missing}) {
        SCOPED_TRACE(file.toStdString());
        // No: the import fails with the dry matter message.
        FNotifier.Messages.clear();
        FNotifier.Questions.clear();
        TFeed refused;
        // With the default No answer, the import fails after one question, with one message naming
        // dry matter.
        EXPECT_FALSE(Import(file, 44, refused));
        EXPECT_EQ(FNotifier.Questions.size(), 1);
        ASSERT_EQ(FNotifier.Messages.size(), 1);
        EXPECT_TRUE(FNotifier.Messages[0].contains(TranslateText(QStringLiteral("DryMatterTxt"))) ||
                    FNotifier.Messages[0].contains(QStringLiteral("Dry matter")));
        // Yes and a corrected value: the values are converted with it.
        FNotifier.Answers = {TDialogAnswer::Yes};
        // Installed directly rather than through TScriptedDryMatterInput; it is cleared again
        // below and by TearDown.
        SetDryMatterInputAsker([](const QString&, const QString&, QString& text) {
            text = QStringLiteral("85");
            return true;
        });
        TFeed corrected;
        EXPECT_TRUE(Import(file, 44, corrected));
        EXPECT_DOUBLE_EQ(corrected.DryMatter(), 85.0);
        // The corrected 85 % is used for the conversion: calcium 6 becomes 5.1.
        EXPECT_NEAR(Value(corrected, "Calcium"), 6 * 0.85, 1e-9);
        SetDryMatterInputAsker({});
    }
    FNotifier.Questions.clear();
    TFeed fromGrams;
    // 885 g/kg DM is read as 88.5 % with no question asked, giving calcium 6 × 0.885 = 5.31.
    EXPECT_TRUE(Import(grams, 44, fromGrams));
    EXPECT_TRUE(FNotifier.Questions.isEmpty());
    EXPECT_DOUBLE_EQ(fromGrams.DryMatter(), 88.5);
    EXPECT_NEAR(Value(fromGrams, "Calcium"), 5.31, 1e-9);
}

// Broken input must end in a false result and one message, never an exception. The impossible date
// is quoted in the message, a bare '&' makes the XML unreadable, a wrong root is reported as a
// file format error, and a missing Lab element counts as an invalid country.
TEST_F(LabImport, BrokenFilesAreReportedNotRaised)
{
    QTemporaryDir dir;
    struct TCase {
        const char* Name;
        const char* Content;
        const char* MessagePart;
    };
    const TCase cases[] = {
        {"date.xml",
         "<Dumea_FeedAnalysis><Lab Country=\"UK\" Date=\"31.02.2023\"/><Feed><Nutrients>"
         "<Nutrient Name=\"Dry matter\" Value=\"88\" Unit=\"%\"/></Nutrients></Feed></Dumea_FeedAnalysis>",
         "31.02.2023"},
        {"parse.xml",
         "<Dumea_FeedAnalysis><Lab Country=\"UK\"/><Feed><Customer_FeedName>Hay & more</Customer_FeedName></Feed></Dumea_FeedAnalysis>",
         "Error when importing the feed analysis file"},
        {"root.xml", "<FeedAnalysis><Lab Country=\"UK\"/></FeedAnalysis>", "File format"},
        {"nolab.xml", "<Dumea_FeedAnalysis><Feed/></Dumea_FeedAnalysis>", "Invalid country of origin"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FNotifier.Messages.clear();
        const QString path = dir.filePath(QString::fromLatin1(c.Name));
        WriteUtf8TextFile(path, QString::fromLatin1(c.Content));
        TFeed feed;
        // Preset to true, so that an Import that throws before assigning also fails the following
        // check.
        bool result = true;
        EXPECT_NO_THROW(result = Import(path, 44, feed));
        EXPECT_FALSE(result);
        ASSERT_EQ(FNotifier.Messages.size(), 1);
        EXPECT_TRUE(FNotifier.Messages[0].contains(QString::fromLatin1(c.MessagePart))) << FNotifier.Messages[0].toStdString();
    }
    TFeed feed;
    FNotifier.Messages.clear();
    // A file that does not exist gives one message ending in "!  " followed by the path.
    EXPECT_FALSE(Import(dir.filePath("none.xml"), 44, feed));
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    EXPECT_TRUE(FNotifier.Messages[0].endsWith(QStringLiteral("!  ") + dir.filePath("none.xml")));
}

// The type text is read first: "Hay" gives hay, and "Silage" or "Haylage" give haylage. An empty
// type with "Haylage" in the name gives haylage, "Pasture Haylage" gives pasture even when typed
// Hay, and an unknown type such as "Grain" falls back to hay.
TEST_F(LabImport, FeedTypeFollowsTypeTextAndName)
{
    QTemporaryDir dir;
    struct TCase {
        const char* Type;
        const char* Name;
        TFeedType Expected;
    };
    const TCase cases[] = {
        {"Hay", "Meadow hay", hay},          {"Silage", "Bales", haylage},   {"Haylage", "Bales", haylage},
        {"", "Haylage from 2023", haylage},  {"Hay", "Pasture Haylage", pasture}, {"Grain", "Oats", hay},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same path is rewritten for each row, so every import reads only that row's document.
        const QString path = dir.filePath(QStringLiteral("t.xml"));
        WriteUtf8TextFile(path, QStringLiteral("<OfotLab_FeedAnalysis><Lab Country=\"Norge\" Date=\"\"/><Feed><FeedType>") +
                                    QString::fromLatin1(c.Type) + QStringLiteral("</FeedType><Customer_FeedName>") +
                                    QString::fromLatin1(c.Name) +
                                    QStringLiteral("</Customer_FeedName></Feed></OfotLab_FeedAnalysis>"));
        TFeed feed;
        ASSERT_TRUE(Import(path, 47, feed));
        EXPECT_EQ(feed.FeedType(), c.Expected);
        EXPECT_EQ(feed.LastUpDated().date(), QDate(2024, 3, 5)); // empty date: today
    }
}

// The two native samples and the unconverted Danish export pass; the converted BLGG output is
// rejected without any message. Only an unopenable path reports, with one message separating text
// and path by two CR LF pairs.
TEST_F(LabImport, ValidLynvaleFilesForTheHorseWindowImport)
{
    UseShippedTexts(44);
    TTempDataRoot root;
    EXPECT_TRUE(IsValidLynvaleXMLFile(LabFixture("lab-analysis-uk.xml")));
    EXPECT_TRUE(IsValidLynvaleXMLFile(LabFixture("lab-analysis-nl.xml")));
    EXPECT_TRUE(IsValidLynvaleXMLFile(LabFixture("danish-export.xml")));
    const QString blgg = ConvertLabFileForImport(LabFixture("blgg-export.xml"));
    EXPECT_FALSE(IsValidLynvaleXMLFile(blgg));
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
    EXPECT_FALSE(IsValidLynvaleXMLFile(QStringLiteral("/no/such/lab.xml")));
    EXPECT_EQ(FNotifier.Messages, QStringList{QStringLiteral("Cannot open the feed analysis file\r\n\r\n/no/such/lab.xml")});
}

// The template keeps 85 % dry matter with Selenium 0.085 per kg feed, which is 0.1 per kg DM. The
// analysed feed lacks Selenium, so it receives 0.1 × 0.885 = 0.0885, marked nsTemplated, while the
// analysed calcium of 5.31 is not replaced by the template's 99.
TEST_F(LabImport, TemplateCompletesTheNutrientsNotAnalysed)
{
    TLabTranslationScope translations(44);
    TFeed feed;
    ASSERT_TRUE(LoadFeedAnalysisFromXML(feed, LabFixture("lab-analysis-uk.xml")));
    TFeed templateFeed;
    templateFeed.SetFeedName(QStringLiteral("Hay, medium cut"));
    templateFeed.SetDryMatter(85.0);
    templateFeed.AddNutrient(QStringLiteral("Selenium"), std::make_unique<TNutrient>(QStringLiteral("Selenium"), 0.085, nsAnalysed));
    templateFeed.AddNutrient(QStringLiteral("Calcium"), std::make_unique<TNutrient>(QStringLiteral("Calcium"), 99.0, nsAnalysed));

    CompleteAnalysedFeedFromTemplate(feed, templateFeed);
    // Missing values come from the template per kg DM, at the feed's dry matter.
    ASSERT_TRUE(feed.HasNutrient(QStringLiteral("Selenium")));
    EXPECT_NEAR(Value(feed, "Selenium"), 0.1 * 0.885, 1e-9);
    EXPECT_EQ(feed.GetNutrient(QStringLiteral("Selenium"))->NutrientSource(), nsTemplated);
    // Analysed values stay.
    EXPECT_NEAR(Value(feed, "Calcium"), 5.31, 1e-9);
    // Completion appends a sentence naming the template feed to the existing user text.
    EXPECT_EQ(feed.UserText(), QStringLiteral("First cut, small bales. Analysed feed (Template feed used: Hay, medium cut). "));

    // The template kinds of the roughage question.
    EXPECT_EQ(TemplateKindForFeedSample(feed, 0), feed.FindTemplateTypeForNewFeed());
    EXPECT_EQ(TemplateKindForFeedSample(feed, 2), TemplateFeed_AlfAlfa);
}

// ---- completion from the working collection's templates ----------------------------------------------

namespace {

// A working collection (values per kg DM, as the program keeps it) holding one template
// feed of every kind for the template country, with Selenium 0.1 + kind / 100 per kg DM.
class TTemplateCollectionScope {
public:
    // Replaces the global feed collection with one template feed for each kind from 1 up to
    // FeedTemplateCount - 1. Each has origin set to the requirement country, or the user's country
    // when no requirement setup exists, and a Selenium value unique to its kind.
    TTemplateCollectionScope()
    {
        GFeedCollection() = std::make_shared<TFeedCollection>();
        const int country = GUserRequirementSetup() ? GUserRequirementSetup()->SelectedRequirementsCountry()
                                                    : UserAccount().Country;
        for (int kind = 1; kind < FeedTemplateCount; ++kind) {
            auto feed = std::make_shared<TFeed>();
            feed->SetFeedName(QStringLiteral("Template %1").arg(kind));
            feed->SetFeedTemplate(static_cast<TFeedTemplate>(kind));
            feed->SetOrigin(country);
            feed->SetFeedType(hay);
            feed->SetDryMatter(85.0);
            feed->AddNutrient(QStringLiteral("Selenium"),
                              std::make_unique<TNutrient>(QStringLiteral("Selenium"), SeleniumPerKgDM(kind), nsAnalysed));
            GFeedCollection()->AddFeed(TemplateFeedID(kind), feed);
        }
    }
    // Resetting the global collection keeps these templates out of later tests.
    ~TTemplateCollectionScope() { GFeedCollection().reset(); }
    TTemplateCollectionScope(const TTemplateCollectionScope&) = delete;
    TTemplateCollectionScope& operator=(const TTemplateCollectionScope&) = delete;

    // Kind 3, for example, has ID 9003 and Selenium 0.13 per kg DM.
    static int TemplateFeedID(int kind) { return 9000 + kind; }
    static double SeleniumPerKgDM(int kind) { return 0.1 + kind / 100.0; }
};

} // namespace

// Every sample is run through every selection. Automatic choices use the sample item, the user
// choice picks straw, and "no template" adds nothing. When a template is used, Selenium equals
// that kind's value per kg DM times the feed's dry matter, for example 0.13 × 0.885 for kind 3 on
// the UK sample.
TEST_F(LabImport, EachSampleIsCompletedFromTheChosenTemplate)
{
    TTempDataRoot root;
    TTemplateCollectionScope collection;
    struct TSample {
        const char* File;
        int Country;
    };
    const TSample samples[] = {{"lab-analysis-uk.xml", 44}, {"lab-analysis-nl.xml", 31}, {"danish-export.xml", 45},
                               {"fkra-export.xml", 47},     {"blgg-export.xml", 46}};
    struct TChoice {
        TTemplateFeedSelection Selection;
        int SampleItem;
        int PickedKind; // for tsUserSelectedTemplate
    };
    const TChoice choices[] = {{tsLynvaleSelected, 0, 0}, {tsLynvaleSelected, 1, 0}, {tsLynvaleSelected, 2, 0},
                               {tsLynvaleSelected, 3, 0}, {tsUserSelectedTemplate, -1, TemplateFeed_Straw},
                               {tsUseNoTemplate, -1, 0}};
    for (const TSample& sample : samples) {
        const QString file = ConvertLabFileForImport(LabFixture(QString::fromLatin1(sample.File)));
        for (const TChoice& choice : choices) {
            SCOPED_TRACE(std::string(sample.File) + " choice " + std::to_string(choice.Selection) + "/" +
                         std::to_string(choice.SampleItem));
            // A new feed for each choice stops an earlier completion from leaving Selenium behind.
            auto feed = std::make_unique<TFeed>();
            ASSERT_TRUE(Import(file, sample.Country, *feed));
            int kind = TemplateFeed_NotTemplate;
            if (choice.Selection == tsLynvaleSelected)
                kind = TemplateKindForFeedSample(*feed, choice.SampleItem);
            else if (choice.Selection == tsUserSelectedTemplate)
                kind = choice.PickedKind;
            const bool used = CompleteFeedFromTemplateSelection(
                *feed, choice.Selection, choice.SampleItem, TTemplateCollectionScope::TemplateFeedID(choice.PickedKind));
            EXPECT_EQ(used, kind != TemplateFeed_NotTemplate);
            if (kind == TemplateFeed_NotTemplate) {
                EXPECT_FALSE(feed->HasNutrient(QStringLiteral("Selenium")));
                continue;
            }
            // The template's value per kg DM at the analysed feed's dry matter; analysed values stay.
            EXPECT_NEAR(Value(*feed, "Selenium"),
                        TTemplateCollectionScope::SeleniumPerKgDM(kind) * feed->DryMatter() / 100, 1e-9);
            EXPECT_EQ(feed->GetNutrient(QStringLiteral("Selenium"))->NutrientSource(), nsTemplated);
            // Energy must remain nsAnalysed, showing that completion only fills gaps.
            EXPECT_EQ(feed->GetNutrient(QStringLiteral("Energy"))->NutrientSource(), nsAnalysed);
            EXPECT_TRUE(feed->UserText().endsWith(QStringLiteral(": Template %1). ").arg(kind))) << feed->UserText().toStdString();
        }
        // Only a file other than the fixture is removed, so a conversion that hands back the
        // fixture path leaves the fixture in place.
        if (file != LabFixture(QString::fromLatin1(sample.File)))
            QFile::remove(file);
    }
    EXPECT_TRUE(FNotifier.Messages.isEmpty()) << FNotifier.Messages.join("\n").toStdString();
}

TEST_F(LabImport, BritishBlggExportIsAcceptedInEnglish)
{
    TTempDataRoot root;
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("uk-blgg.xml"));
    // A BLGG export whose laboratory country is UK: dry matter 870 g/kg and crude protein 90.
    WriteUtf8TextFile(source, QStringLiteral("<!-- Generated by Blgg -->\r\n<E><RECORD><S LabId=\"55\" Country=\"UK\" "
                                             "SampDt=\"2024-01-15\" FeedCode=\"200\" ClientNm=\"A\" ClientNbr=\"1\" "
                                             "SampDesc=\"Hay\" DM=\"870\" CrProtein=\"90\" SweMEHorse=\"9\" "
                                             "NedDigCrProtHorse=\"50\" Calcium=\"4\"/></RECORD></E>"));
    const QString converted = ConvertLabFileForImport(source);
    TFeed feed;
    ASSERT_TRUE(Import(converted, 44, feed)) << FNotifier.Messages.join("\n").toStdString();
    // 870 g/kg gives 87 %. Crude protein counts for this laboratory, so Protein is 90 × 0.87 =
    // 78.3, and no Energy nutrient is produced.
    EXPECT_DOUBLE_EQ(feed.DryMatter(), 87.0);
    EXPECT_NEAR(Value(feed, "Protein"), 90 * 0.87, 1e-9); // crude protein for a British laboratory
    EXPECT_FALSE(feed.HasNutrient(QStringLiteral("Energy")));
    EXPECT_EQ(feed.LastUpDated().date(), QDate(2024, 1, 15));
}

TEST_F(LabImport, HorseWindowImportTakesTheSystemTemplate)
{
    TTempDataRoot root;
    TTemplateCollectionScope collection;
    TLabTranslationScope translations(44);
    TFeedList list(QStringLiteral("Ration"));

    // Returns the feed as an owned pointer, or null when refused. The feed is completed from the
    // collection's template chosen by FindTemplateTypeForNewFeed and has no documentation text.
    std::unique_ptr<TFeed> feed = LoadFromXMLFeedAnalysisFile(list, LabFixture("lab-analysis-uk.xml"));
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->FeedSource(), ownersource);
    EXPECT_TRUE(feed->Documentation().isEmpty());
    const int kind = feed->FindTemplateTypeForNewFeed();
    ASSERT_NE(kind, TemplateFeed_NotTemplate);
    // The Selenium value comes from the chosen template kind scaled by 0.885; the analysed calcium
    // stays at 5.31.
    EXPECT_NEAR(Value(*feed, "Selenium"), TTemplateCollectionScope::SeleniumPerKgDM(kind) * 0.885, 1e-9);
    EXPECT_NEAR(Value(*feed, "Calcium"), 5.31, 1e-9);

    // Converted files are refused here; so is a file of another country.
    EXPECT_FALSE(LoadFromXMLFeedAnalysisFile(list, ConvertLabFileForImport(LabFixture("blgg-export.xml"))));
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    EXPECT_TRUE(FNotifier.Messages[0].startsWith(QStringLiteral("Invalid feed analysis data. ")));
    EXPECT_FALSE(LoadFromXMLFeedAnalysisFile(list, LabFixture("lab-analysis-nl.xml")));
    EXPECT_EQ(FNotifier.Messages.size(), 2);
}
