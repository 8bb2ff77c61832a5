// The texts and checks that the horse window's pages share.
#include "common/HorseReportTestSupport.h"
#include "common/RecordingNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "register/stable/uStable.h"
#include "register/treatments/uTreatments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class HorseWindowRoutinesTest : public HorseReportTest {};

QByteArray ReadBytes(const QString& FileName)
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each row gives a caption, a new count and the expected caption. A trailing " (n)" is replaced by
// the new count, and a count of 0 drops it: "Hay (3)" with 5 gives "Hay (5)", and with 0 gives
// "Hay". Only the last bracket group counts, so "Mix (old) (2)" with 0 keeps "(old)". "(3)" alone,
// with no space before it, is left as it is.
TEST_F(HorseWindowRoutinesTest, NodeCountCaption)
{
    struct TCase {
        const char* Text;
        int N;
        const char* Expected;
    } cases[] = {{"Hay (3)", 0, "Hay"},          {"Hay (3)", 5, "Hay (5)"},        {"Hay", 2, "Hay (2)"},
                 {"Hay", 0, "Hay"},              {"Hay(x) (3)", 1, "Hay(x) (1)"}, {"(3)", 0, "(3)"}, {"Mix (old) (2)", 0, "Mix (old)"}};
    for (const TCase& c : cases)
        EXPECT_EQ(NodeCountCaption(QString::fromUtf8(c.Text), c.N), QString::fromUtf8(c.Expected)) << c.Text << " " << c.N;
}

// The horse and its stable get server IDs 42 and 7. The feed list keeps ID 0 until it is named, so
// the ends of the info text can be told apart.
TEST_F(HorseWindowRoutinesTest, RationNamesAndServerInformation)
{
    auto horse = MakeMare();
    TStable yard(QStringLiteral("Yard"));
    yard.SetServerID(7);
    horse->OwnerStablePtr = &yard;
    horse->SetServerID(42);
    // With no ration name, the display text is empty and the caption is only the translated ration
    // word.
    horse->FeedList->FeedListName.clear();
    EXPECT_EQ(RationNameDisplayText(*horse->FeedList), QString());
    EXPECT_EQ(RationCaptionText(*horse->FeedList), TranslateText(QStringLiteral("RationTxt")));
    QString info = ServerInformationText(*horse);
    EXPECT_TRUE(info.contains(QStringLiteral("[ID = 7]"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("[ID = 42]")));
    // The feed list's part comes last. Without a name it shows the translated "name missing" text.
    EXPECT_TRUE(info.endsWith(QStringLiteral("[ID = 0] ") + TranslateNoun(QStringLiteral("NameTxt")) + QStringLiteral(" = ") +
                              TranslateText(QStringLiteral("NameMissingTxt"))))
        << info.toStdString();

    horse->FeedList->FeedListName = QStringLiteral("Winter");
    horse->FeedList->SetServerID(9);
    // A named ration is shown in double quotes, and the caption appends it after one space.
    EXPECT_EQ(RationNameDisplayText(*horse->FeedList), QStringLiteral("\"Winter\""));
    EXPECT_EQ(RationCaptionText(*horse->FeedList), TranslateText(QStringLiteral("RationTxt")) + QStringLiteral(" \"Winter\""));
    info = ServerInformationText(*horse);
    EXPECT_TRUE(info.endsWith(QStringLiteral("[ID = 9] ") + TranslateNoun(QStringLiteral("NameTxt")) + QStringLiteral(" = Winter")));

    // Without an owner stable, the stable's ID no longer appears in the info text.
    horse->OwnerStablePtr = nullptr;
    EXPECT_FALSE(ServerInformationText(*horse).contains(QStringLiteral("[ID = 7]")));
}

TEST_F(HorseWindowRoutinesTest, RationStatusLinesShowTheMonthlyCost)
{
    // The weight 512.4 is shown as "   512 kg" in the status lines, with no decimals.
    auto horse = MakeHorse(QStringLiteral("Bella"), acMaintenance, 512.4);
    QStringList lines;
    GetRationStatusLines(*horse, lines);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("Bella"));
    EXPECT_TRUE(lines.contains(TranslateText(QStringLiteral("BodyWeightTxt")) + QStringLiteral("   512 kg"))) << lines.join(u'|').toStdString();
    // Before any feed is given, the cost line reads as not calculated.
    EXPECT_TRUE(lines.contains(TranslateText(QStringLiteral("RationCostTxt")) + u' ' +
                               TranslateTextLowerFirst(QStringLiteral("NotCalculatedTxt"))));

    // Once the feed is given, exactly one line carries the monthly cost of 300.00 in the active
    // country's currency. The requirement setup summary is the last line.
    GiveFeed(*horse, QStringLiteral("Meadow hay"), hay, 2, {{"Energy", 1.9}}, {}, 5);
    GetRationStatusLines(*horse, lines);
    const QString money = CurrencySymbol(TPreferences::ActiveCountry(), UserAccount().Country);
    const QStringList cost = lines.filter(QStringLiteral(", 300.00 ") + money + u'/' + TranslateTextLowerFirst(QStringLiteral("MonthTxt")));
    EXPECT_EQ(cost.size(), 1) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.last(), RequirementSetupSummaryText());
}

TEST_F(HorseWindowRoutinesTest, MealHoursText)
{
    // Each entry is seconds since midnight: 28800 gives 0800 and 45900 gives 1245. "x" is left out
    // and "0" gives 0000. Lines are joined with CRLF, and an empty list gives an empty text.
    EXPECT_EQ(MealHoursText({QStringLiteral("28800"), QStringLiteral("45900"), QStringLiteral("x"), QStringLiteral("0")}),
              QStringLiteral("0800\r\n1245\r\n0000"));
    EXPECT_EQ(MealHoursText({}), QString());
}

TEST_F(HorseWindowRoutinesTest, NutrientRatioLinesLeaveOutRatiosOfZero)
{
    auto horse = MakeHorse(QStringLiteral("Bella"), acMaintenance, 500);
    GiveFeed(*horse, QStringLiteral("Hay"), hay, 8, {{"Calcium", 4}, {"Phosphorus", 2}, {"Zinc", 25}});
    // Zinc has no partner nutrient in the feed, so no ratio line is made for it.
    const QStringList lines = NutrientRatioLines(*horse->FeedList);
    // Only calcium to phosphorus has both nutrients.
    ASSERT_EQ(lines.size(), 1) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.first(), RationNutrientRatioText(*horse->FeedList, QStringLiteral("Calcium"), QStringLiteral("Phosphorus")));
}

// In every row the fifth expected value is false, matching the check that MakeMobileRation stays
// off.
TEST_F(HorseWindowRoutinesTest, FeedingTabVisibility)
{
    struct TCase {
        const char* Name;
        bool CreatedNow;
        double HayKilo;     // < 0: no hay
        double PastureKilo; // < 0: no pasture
        THorseFeedingTabs Expected;
    } cases[] = {
        {"no feeds", false, -1, -1, {false, true, false, false, false, false}},
        {"created now", true, 5, -1, {false, false, true, true, false, true}},
        {"hay", false, 5, -1, {true, true, true, true, false, true}},
        {"0 kg", false, 0, -1, {true, true, true, false, false, false}},
        {"pasture only", false, -1, 8, {true, true, true, true, false, false}},
        {"pasture and hay", false, 3, 8, {true, true, true, true, false, true}},
    };
    // The table shows these rules. With no feed, only Requirements is shown. A horse the user has
    // just created hides FeedsAndFeeding and Requirements. A feed of 0 kg hides Ration and
    // MealSheet. Pasture alone hides MealSheet.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto horse = MakeHorse(QStringLiteral("Bella"), acMaintenance, 500);
        horse->CreatedNowByUser = c.CreatedNow;
        // A negative amount in the table means that feed is not given at all.
        if (c.HayKilo >= 0)
            GiveFeed(*horse, QStringLiteral("Hay"), hay, c.HayKilo, {{"Energy", 1.9}});
        if (c.PastureKilo >= 0)
            GiveFeed(*horse, QStringLiteral("Grass"), pasture, c.PastureKilo, {{"Energy", 1.9}});
        const THorseFeedingTabs tabs = FeedingTabVisibility(*horse);
        EXPECT_EQ(tabs.FeedsAndFeeding, c.Expected.FeedsAndFeeding);
        EXPECT_EQ(tabs.Requirements, c.Expected.Requirements);
        EXPECT_EQ(tabs.AllocateFeed, c.Expected.AllocateFeed);
        EXPECT_EQ(tabs.Ration, c.Expected.Ration);
        EXPECT_FALSE(tabs.MakeMobileRation);
        EXPECT_EQ(tabs.MealSheet, c.Expected.MealSheet);
    }
}

TEST_F(HorseWindowRoutinesTest, SaveTextToFileConfirmed)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TRecordingNotifier notifier;
    const QString file = root.path() + QStringLiteral("/report.html");
    const QString text = QStringLiteral("Blåbær <b>ration</b>");
    const QByteArray bom("\xEF\xBB\xBF");

    // A file that does not exist yet is written at once, with no question. Its bytes are the UTF-8
    // byte-order mark followed by the UTF-8 text.
    EXPECT_EQ(SaveTextToFileConfirmed(text, file), stWritten);
    EXPECT_EQ(ReadBytes(file), bom + text.toUtf8());
    EXPECT_TRUE(notifier.Questions.isEmpty());

    struct TCase {
        TDialogAnswer Answer;
        TSaveTextResult Expected;
        bool Overwritten;
    } cases[] = {{TDialogAnswer::No, stAskAgain, false},
                 {TDialogAnswer::Cancel, stCancelled, false},
                 {TDialogAnswer::Yes, stWritten, true}};
    // Each pass queues one answer for the overwrite question. The question must name the file's
    // path. No gives stAskAgain and Cancel gives stCancelled, and both leave the old bytes. Only
    // Yes replaces them.
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Expected));
        notifier.Questions.clear();
        notifier.Answers = {c.Answer};
        EXPECT_EQ(SaveTextToFileConfirmed(QStringLiteral("new"), file), c.Expected);
        ASSERT_EQ(notifier.Questions.size(), 1);
        EXPECT_TRUE(notifier.Questions.first().Text.contains(file));
        EXPECT_EQ(ReadBytes(file), c.Overwritten ? bom + QByteArray("new") : bom + text.toUtf8());
    }

    // A folder in the file's place: told, never written.
    const QString folder = root.path() + QStringLiteral("/taken");
    ASSERT_TRUE(QDir().mkpath(folder));
    notifier.Messages.clear();
    // Writing onto a folder gives stFailed and exactly one message, and the folder is left
    // standing.
    EXPECT_EQ(SaveTextToFileConfirmed(text, folder), stFailed);
    EXPECT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(HorseWindowRoutinesTest, TreatmentControlsAreCheckedBeforeTheyAreStored)
{
    TRecordingNotifier notifier;
    // The controls are given in this order: type, name, planned date, cost, notes.
    struct TCase {
        const char* Name;
        TTreatmentControls Controls;
        bool Stored;
        const char* Warning;
    } cases[] = {
        {"no type", {-1, QStringLiteral("Tetanus"), QDate(2026, 3, 1), 10, QString()}, false, "TreatmentTypeTxt"},
        {"type out of range", {6, QStringLiteral("Tetanus"), QDate(2026, 3, 1), 10, QString()}, false, "TreatmentTypeTxt"},
        {"no name", {ttVacc, QStringLiteral("  "), QDate(2026, 3, 1), 10, QString()}, false, "TreatmentNameTxt"},
        {"stored", {ttVacc, QStringLiteral("Tetanus"), QDate(2026, 3, 1), 12.5, QStringLiteral("Left neck")}, true, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        notifier.Messages.clear();
        TTreatment treatment;
        treatment.SetTreatmentName(QStringLiteral("Old"));
        // On rejection the treatment is left untouched, so the name "Old" set before stays.
        EXPECT_EQ(TreatmentControlsToTreatment(c.Controls, treatment), c.Stored);
        if (c.Stored) {
            EXPECT_TRUE(notifier.Messages.isEmpty());
            EXPECT_EQ(treatment.TreatmentType(), ttVacc);
            EXPECT_EQ(treatment.TreatmentName(), QStringLiteral("Tetanus"));
            EXPECT_EQ(treatment.PlannedDate(), QDate(2026, 3, 1));
            EXPECT_DOUBLE_EQ(treatment.Cost(), 12.5);
            // Notes are stored as bytes.
            EXPECT_EQ(treatment.NotesStream(), QByteArray("Left neck"));
        } else {
            ASSERT_EQ(notifier.Messages.size(), 1);
            EXPECT_TRUE(notifier.Messages.first().startsWith(TranslateText(QString::fromLatin1(c.Warning))));
            EXPECT_EQ(treatment.TreatmentName(), QStringLiteral("Old"));
        }
    }
    // A planned date after the treatment was done becomes the done date.
    TTreatment done;
    done.SetDoneDate(QDate(2026, 2, 1));
    // The done date, 1 February, is earlier than the planned date, 1 March, so the planned date is
    // moved back to 1 February.
    ASSERT_TRUE(TreatmentControlsToTreatment({ttWorm, QStringLiteral("Wormer"), QDate(2026, 3, 1), 0, QString()}, done));
    EXPECT_EQ(done.PlannedDate(), QDate(2026, 2, 1));
}

} // namespace
