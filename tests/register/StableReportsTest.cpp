// The six stable reports, their file names, the stable's report folder and its clean-up.
#include "common/HorseReportTestSupport.h"

#include "common/FullFileSystem.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "foundation/core/SafeFiles.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"
#include "register/reports/uStableReports.h"
#include "register/treatments/uTreatments.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Creates any missing parent folders, then writes Bytes over Path. An ASSERT inside this void
// helper ends only the helper, not the calling test.
void Touch(const QString& Path, const QByteArray& Bytes = "x")
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
    file.write(Bytes);
}

// Resolves links and dot segments so folders can be compared by their real place. For a folder
// that does not exist, canonicalPath gives an empty string.
QString Canonical(const QString& Folder) { return QDir(Folder).canonicalPath(); }

// A treatment of the given type with a fixed name and only a planned date set.
std::unique_ptr<TTreatment> Planned(TTreatmentType Type, const QDate& Date)
{
    auto treatment = std::make_unique<TTreatment>();
    treatment->SetTreatmentType(Type);
    treatment->SetTreatmentName(QStringLiteral("Planned"));
    treatment->SetPlannedDate(Date);
    return treatment;
}

class StableReportsTest : public HorseReportTest {
protected:
    void SetUp() override
    {
        HorseReportTest::SetUp();
        // Thirty forward days set the "planned up to" date that the treatments report prints,
        // thirty days after the report day.
        GUserPreferences()->SetForwardReportingDays(30);
    }

    // Hill farm: Bella (hay, oats, 0.05 kg mineral mix, salt; meals; treatments and a
    // quarantine), a mare mated 1 May 2025 with 340 days of gestation, an archived
    // pregnant mare, and a horse whose name and owner hold markup (hay only, no weight).
    // The third meal hour is no whole number.
    static std::unique_ptr<TStable> FixtureStable()
    {
        auto stable = std::make_unique<TStable>(QStringLiteral("Hill farm"));
        stable->NumberOfMeals = 3;
        stable->MealHours = {QStringLiteral("25200"), QStringLiteral("43200"), QStringLiteral("64800.5")};

        auto bella = MakeMare();
        bella->HorseOwner = QStringLiteral("Anna Berg");
        bella->TreatmentList.AddTreatment(Planned(ttShoe, QDate(2026, 3, 20)));
        bella->TreatmentList.AddTreatment(Planned(ttWorm, QDate(2026, 3, 10)));
        bella->TreatmentList.AddTreatment(Planned(ttVet, QDate(2026, 6, 1)));
        bella->TreatmentList.SetHorseOKToStartDate(QDate(2026, 3, 12));
        // Bella's first feed ID is read before she is moved into the stable, so that Star can be
        // given the same feed.
        const int hayID = bella->FeedList->FeedIDs().first();

        auto hope = MakeHorse(QStringLiteral("Hope"), acPregnant, 560);
        hope->Data.MatingDate = QDate(2025, 5, 1);
        hope->Data.GestationLength = 340;
        hope->TreatmentList.AddTreatment(Planned(ttRepro, QDate(2026, 3, 25)));
        hope->TreatmentList.SetHorseOKToStartDate(QDate(2025, 1, 1));

        auto rose = MakeHorse(QStringLiteral("Old Rose"), acPregnant, 540);
        rose->Data.MatingDate = QDate(2025, 4, 1);
        rose->Data.GestationLength = 335;
        // Archived, so every report must leave her out; the "Old Rose" check below relies on this.
        rose->SetArchived(true);

        // The name and the owner carry markup and an ampersand, to check that the reports escape
        // them.
        auto star = MakeHorse(QStringLiteral("<b>Star</b> & Co"), acMaintenance, 0);
        star->HorseOwner = QStringLiteral("O'Brien <x>");
        star->FeedList->Add(hayID, std::make_unique<TFeedInfo>(5, 0));
        star->TreatmentList.SetHorseOKToStartDate(QDate(2026, 12, 31));

        stable->AddHorse(std::move(bella));
        stable->AddHorse(std::move(hope));
        stable->AddHorse(std::move(rose));
        stable->AddHorse(std::move(star));
        return stable;
    }
};

// Reports 0 to 5 are each compared with their own golden file. Index 6 has no report and gives an
// empty string.
TEST_F(StableReportsTest, ReportsOfTheFixtureStable)
{
    auto stable = FixtureStable();
    const char* const golden[] = {"30-summary.html", "31-feed-use.html", "32-meal-chart.html",
                                  "33-daily-rations.html", "34-treatments.html", "35-foalings.html"};
    for (int report = 0; report < 6; ++report) {
        SCOPED_TRACE(report);
        const QString html = StableReportAsHTML(*stable, report);
        ExpectMatchesGolden(html, QStringLiteral("stable/") + QString::fromLatin1(golden[report]));
        // Star's name must reach the HTML escaped, never as live markup.
        EXPECT_FALSE(html.contains(QStringLiteral("<b>Star"))) << "a name's markup came through";
        EXPECT_FALSE(html.contains(QStringLiteral("Old Rose")));
    }
    const QString rations = StableDailyRationsSummaryAsHTML(*stable);
    // The 0.05 kg mineral mix shows as 50 g in the daily rations but as 0.05 in the feed
    // requirement.
    EXPECT_TRUE(rations.contains(QStringLiteral("<td align=\"center\">  50 g </td>")));
    EXPECT_TRUE(StableFeedRequirementASHTML(*stable).contains(QStringLiteral(">  0.05</font>")));
    // Hope's mating date plus her 340-day gestation gives the foaling date checked here.
    EXPECT_TRUE(StableExpectedFoalingsAsHTML(*stable).contains(QStringLiteral("<td align=\"center\">06/04/2026</td>")));
    EXPECT_EQ(StableReportAsHTML(*stable, 6), QString());
    // Birth, mating and foaling dates in the shown language's form, as every other date.
    SetShownDateLanguage(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    // The stall info's birth date also switches to the dot-separated form.
    EXPECT_TRUE(StallInfoAsHTML(*stable).contains(QStringLiteral("<td align=\"center\">01.05.2016</td>")));
    const QString foalings = StableExpectedFoalingsAsHTML(*stable);
    EXPECT_TRUE(foalings.contains(QStringLiteral("<td align=\"center\">06.04.2026</td>")));
    EXPECT_TRUE(foalings.contains(QStringLiteral("<td align=\"center\">01.05.2025</td>")));
}

// The only horse is archived, so each report keeps its header row but has no horse row.
TEST_F(StableReportsTest, EmptyStable)
{
    TStable stable(QStringLiteral("Empty & Co"));
    stable.AddHorse(MakeHorse(QStringLiteral("Gone"), acMaintenance, 500));
    stable.GetHorse(QStringLiteral("Gone"))->SetArchived(true);
    // Horse rows use this white bgColor attribute, while the header row below uses a green
    // bgcolor, so the two can be told apart.
    const QString horseRow = QStringLiteral("<tr bgColor=\"#FFFFFF\">");

    for (const QString& html : {StallInfoAsHTML(stable), StableFeedRequirementASHTML(stable)}) {
        EXPECT_TRUE(html.contains(QStringLiteral("<tr bgcolor=\"#CCFFCC\" height=\"25\">")));
        EXPECT_FALSE(html.contains(horseRow));
        // Even with no rows, the page is still closed.
        EXPECT_TRUE(html.endsWith(QStringLiteral("</body></html>\r\n")));
    }
    // With no active horse there is no meal chart at all, not even an empty page.
    EXPECT_EQ(StableMealsForAllHorsesAsHTML(stable), QString());
    // The stable name is escaped in the heading, and the count reads 0.
    EXPECT_TRUE(HorseTreatmentsAsHTML(stable).contains(
        QStringLiteral("<br>Empty &amp; Co: 0 Treatments planned up to 04/04/2026<br>")));
    EXPECT_FALSE(HorseTreatmentsAsHTML(stable).contains(horseRow));
    // Instead of horses, the foalings report shows one placeholder row, with dashes in the three
    // other columns.
    EXPECT_TRUE(StableExpectedFoalingsAsHTML(stable).contains(
        horseRow + QStringLiteral("\r\n<td>No pregnant horses</td>\r\n<td>-</td>\r\n<td>-</td>\r\n<td>-</td>\r\n</tr>")));

    // Horses without meals give no meal chart either.
    TStable noMeals(QStringLiteral("No meals"));
    noMeals.AddHorse(MakeHorse(QStringLiteral("Plain"), acMaintenance, 500));
    // Having meal hours in the stable is not enough for a chart when no horse has meals.
    noMeals.MealHours = {QStringLiteral("25200")};
    EXPECT_EQ(StableMealsForAllHorsesAsHTML(noMeals), QString());
}

// Names are formed as 30 plus the index, then the report title, the stable name and the date's
// digits. Index 6 falls back to "Other".
TEST_F(StableReportsTest, FileNames)
{
    TStable stable(QStringLiteral("Hill farm"));
    GFormatSettings().ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    // Both "dd.MM.yyyy" and "dd/MM/yyyy" give the same digits, so the date's separators never
    // reach the file name.
    EXPECT_EQ(StableInfoFileName(stable, 0), QStringLiteral("30Info_Hill farm_05032026.html"));
    EXPECT_EQ(StableInfoFileName(stable, 5), QStringLiteral("35Foaling date_Hill farm_05032026.html"));
    EXPECT_EQ(StableInfoFileName(stable, 6), QStringLiteral("36Other_Hill farm_05032026.html"));
    GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    EXPECT_EQ(StableInfoFileName(stable, 3), QStringLiteral("33Daily rations of all horses_Hill farm_05032026.html"));
    // The full path is the report folder followed by the file name.
    EXPECT_EQ(PathStableInfoFileName(stable, 1),
              ReportFolder(stable) + QStringLiteral("31Feed use of the stable_Hill farm_05032026.html"));

    // Slashes and dots in the stable's name make no subfolder: the file still lies directly in
    // ReportFolder(odd).
    TStable odd(QStringLiteral("../a/b"));
    EXPECT_EQ(QFileInfo(PathStableInfoFileName(odd, 0)).absolutePath() + QStringLiteral("/"), ReportFolder(odd));
}

// For each odd name, the folder must end in '/', exist, sit directly in the user reports folder
// and never be that folder itself.
TEST_F(StableReportsTest, ReportFoldersLieDirectlyInUserReports)
{
    const QString reports = Canonical(TPreferences::UserReportsFolder());
    const QString save = QFileInfo(reports).absolutePath();
    // A loose file, a file beside the reports folder and another stable's report must all survive
    // each clean-up.
    Touch(reports + QStringLiteral("/loose.txt"));
    Touch(save + QStringLiteral("/outside.txt"));
    Touch(reports + QStringLiteral("/Neighbour/30Info_Neighbour_05032026.html"));

    const char* const names[] = {"", ".", "..", "a/b", "../x", "Yard"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        TStable stable(QString::fromUtf8(name));
        const QString folder = ReportFolder(stable);
        ASSERT_TRUE(folder.endsWith(u'/'));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(QFileInfo(Canonical(folder)).absolutePath(), reports);
        EXPECT_NE(Canonical(folder), reports);
        Touch(PathStableInfoFileName(stable, 0));
        Touch(folder + QStringLiteral("Horse/old.png"));

        // A full deletion removes the stable's whole folder, subfolders included, and nothing
        // outside it.
        DeleteReportFiles(stable, true);
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_TRUE(QFile::exists(reports + QStringLiteral("/loose.txt")));
        EXPECT_TRUE(QFile::exists(save + QStringLiteral("/outside.txt")));
        EXPECT_TRUE(QFile::exists(reports + QStringLiteral("/Neighbour/30Info_Neighbour_05032026.html")));
    }
    // Afterwards only the CSV files folder and Neighbour remain among the reports folder's
    // subfolders.
    EXPECT_EQ(QDir(reports).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({QDir(TPreferences::UserCSVFilesFolder()).dirName(), QStringLiteral("Neighbour")}));
}

// The count takes in only the two files directly in the folder, not Pictures/a.png. Deleting with
// false empties those files but keeps the subfolder; deleting with true removes the folder itself,
// while the reports folder stays.
TEST_F(StableReportsTest, DeleteAndCountReportFiles)
{
    TStable stable(QStringLiteral("Yard"));
    const QString folder = ReportFolder(stable);
    Touch(PathStableInfoFileName(stable, 0));
    Touch(folder + QStringLiteral("01Ration_Star_05032026_00.html"));
    Touch(folder + QStringLiteral("Pictures/a.png"));
    EXPECT_EQ(ReportFileCount(stable), 2);

    DeleteReportFiles(stable, false);
    EXPECT_EQ(ReportFileCount(stable), 0);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Pictures/a.png")));

    Touch(folder + QStringLiteral("b.html"));
    DeleteReportFiles(stable, true);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo(TPreferences::UserReportsFolder()).isDir());

    // A stable whose folder is the spreadsheet folder leaves it alone.
    const QString spreadsheet = TPreferences::UserCSVFilesFolder() + QStringLiteral("feeds.csv");
    Touch(spreadsheet);
    // This stable's name equals the CSV folder's name, so its report folder would be the
    // spreadsheet folder; neither kind of deletion may touch feeds.csv.
    TStable excel(QDir(TPreferences::UserCSVFilesFolder()).dirName());
    DeleteReportFiles(excel, true);
    DeleteReportFiles(excel, false);
    EXPECT_TRUE(QFile::exists(spreadsheet));
}

TEST_F(StableReportsTest, StoreWritesTheReportAndKeepsTheOldFileOnFailure)
{
    auto stable = FixtureStable();
    const QString path = PathStableInfoFileName(*stable, 5);
    Touch(path, "old");
    // The stored file is a UTF-8 byte order mark followed by the report's HTML, and it replaces
    // the old contents.
    ASSERT_TRUE(Store_StallInfoFileAsHTML(*stable, 5));
    EXPECT_EQ(ReadFileIfAny(path), QByteArray("\xEF\xBB\xBF") + StableExpectedFoalingsAsHTML(*stable).toUtf8());

    // An index with no report still succeeds, writing only the byte order mark.
    ASSERT_TRUE(Store_StallInfoFileAsHTML(*stable, 9));
    EXPECT_EQ(ReadFileIfAny(PathStableInfoFileName(*stable, 9)), QByteArray("\xEF\xBB\xBF"));

    // Needs a mountable file system; the test is skipped when none is available.
    TFullFileSystem fs;
    if (!fs.Mounted())
        GTEST_SKIP() << fs.SkipReason().toStdString();
    // The report folder is a link to a read-only file system holding an older report.
    TStable linked(QStringLiteral("Linked"));
    const QString folder = ReportFolder(linked);
    // The real folder is removed so that a link can take its place.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString name = StableInfoFileName(linked, 0);
    Touch(fs.FilePath(name), "old report");
    ASSERT_TRUE(fs.MakeReadOnly());
    // cleanPath drops the trailing '/', so the link itself is created at the folder's path and
    // points to the read-only mount.
    ASSERT_TRUE(QFile::link(fs.Path(), QDir::cleanPath(folder)));

    TRecordingNotifier notifier;
    // Writing fails, the user is told the full path with "File name Invalid", and the older report
    // stays as it was.
    EXPECT_FALSE(Store_StallInfoFileAsHTML(linked, 0));
    EXPECT_EQ(notifier.Messages, QStringList{folder + name + QStringLiteral("\r\nFile name Invalid")});
    EXPECT_EQ(ReadFileIfAny(fs.FilePath(name)), QByteArray("old report"));

    // The link is no folder of the user's reports: nothing behind it is removed.
    DeleteReportFiles(linked, true);
    DeleteReportFiles(linked, false);
    EXPECT_TRUE(QFile::exists(fs.FilePath(name)));
    // Removes the link from the reports folder.
    QFile::remove(QDir::cleanPath(folder));
}

} // namespace
