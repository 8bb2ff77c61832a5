// Names, folder, count and removal of a horse's report files.
#include "common/HorseReportTestSupport.h"

#include "common/RecordingNotifier.h"
#include "register/horsepages/uHorseProperties.h"
#include "register/horsepages/uHorseReportTree.h"
#include "register/stablepages/uStableReportFiles.h"
#include "register/reports/uStableReports.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uReportFileNames.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

class HorseReportFilesTest : public HorseReportTest {
protected:
    static void Touch(const QString& Path)
    {
        QFile file(Path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
        file.write("x");
    }
};

TEST_F(HorseReportFilesTest, FileNames)
{
    TStable stable(QStringLiteral("Hill farm"));
    THorse star(QStringLiteral("Star"));
    star.OwnerStablePtr = &stable;
    EXPECT_EQ(HorseInfoFileName(star, 9), QStringLiteral("09Ration_Ext_Star_05032026_00.html"));
    EXPECT_EQ(HorseInfoFileName(star, 0), QStringLiteral("00Diary_Star_05032026_00.rtf"));
    EXPECT_EQ(HorseInfoFileName(star, 13), QStringLiteral("13Body weightGraph_Star_05032026_00.png"));
    EXPECT_EQ(HorseInfoFileName(star, 16), QStringLiteral("16Other_Star_05032026_00"));
    EXPECT_EQ(PathHorseInfoFileName(star, 1), HorseReportsFolder(star) + QStringLiteral("01Ration_Star_05032026_00.html"));
    EXPECT_TRUE(HorseReportsFolder(star).endsWith(QStringLiteral("/UserReports/Hill farm/")));
    EXPECT_TRUE(QFileInfo(HorseReportsFolder(star)).isDir());

    // The date has one form, whatever the user's date format.
    for (const char* format : {"yyyy-MM-dd", "dd.MM.yyyy", "d MMM yyyy", "M/d/yy"}) {
        GFormatSettings().ShortDateFormat = QString::fromLatin1(format);
        EXPECT_EQ(HorseInfoFileName(star, 1), QStringLiteral("01Ration_Star_05032026_00.html")) << format;
    }

    // A name that is no file name part stays inside the folder.
    THorse odd(QStringLiteral("../Star/x"));
    odd.OwnerStablePtr = &stable;
    const QString path = PathHorseInfoFileName(odd, 1);
    EXPECT_EQ(QFileInfo(path).absolutePath() + QStringLiteral("/"), HorseReportsFolder(odd));
    EXPECT_FALSE(HorseInfoFileName(odd, 1).contains(u'/'));

    // Without stable: the bare file name, and nothing is deleted.
    THorse loose(QStringLiteral("Star"));
    EXPECT_TRUE(HorseReportsFolder(loose).isEmpty());
    EXPECT_EQ(PathHorseInfoFileName(loose, 1), HorseInfoFileName(loose, 1));
    EXPECT_EQ(GetHorseReportFileCount(loose), 0);
    Touch(PathHorseInfoFileName(star, 1));
    DeleteReports(loose);
    EXPECT_TRUE(QFile::exists(PathHorseInfoFileName(star, 1)));

    EXPECT_EQ(HorseReportTypeName(9), QStringLiteral("Complete ration"));
    EXPECT_EQ(HorseReportTypeName(1), QStringLiteral("Ration"));
    EXPECT_TRUE(HorseReportTypeName(10).isEmpty());
    EXPECT_TRUE(HorseReportTypeName(16).isEmpty());
}

// Every report name the program writes, for the stable and for a horse, in English and in
// Norwegian and under date formats with month names, dots, slashes and dashes, is read back:
// listed in the stable's and the horse's report trees (also after a change of language) and
// deleted from the stable's. The name itself does not follow the date format.
TEST_F(HorseReportFilesTest, TheNamesTheProgramWritesAreReadBackInEitherLanguage)
{
    const char* const formats[] = {"d MMM yyyy", "dd.MM.yyyy", "M/d/yy", "yyyy-MM-dd"};
    for (const int country : {44, 47}) {
        QStringList firstNames;
        for (const char* format : formats) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(country).arg(QString::fromLatin1(format)).toStdString());
            GLanguageOrganizer()->SetActiveCountry(country);
            GFormatSettings().ShortDateFormat = QString::fromLatin1(format);
            TStable stable(QStringLiteral("Haugen gård"));
            stable.AddHorse(std::make_unique<THorse>(QStringLiteral("Blakken")));
            stable.AddHorse(std::make_unique<THorse>(QStringLiteral("Blakken_2")));
            THorse& blakken = *stable.GetHorse(QStringLiteral("Blakken"));
            const QString folder = ReportFolder(stable);

            QStringList stableNames;
            for (int no = 0; no < 6; ++no)
                stableNames << StableInfoFileName(stable, no);
            QStringList horseNames;
            for (int kind = 0; kind < 16; ++kind)
                horseNames << HorseInfoFileName(blakken, kind);
            if (firstNames.isEmpty())
                firstNames = stableNames + horseNames;
            EXPECT_EQ(stableNames + horseNames, firstNames);
            for (const QString& name : stableNames + horseNames)
                Touch(folder + name);

            QStringList horseDocuments; // what the stable's tree lists of the horse: its pages
            for (const QString& name : horseNames) {
                EXPECT_TRUE(IsHorseReportFileName(name, QStringLiteral("Blakken"))) << name.toStdString();
                EXPECT_FALSE(IsHorseReportFileName(name, QStringLiteral("Blakken_2"))) << name.toStdString();
                const std::optional<TReportFileNameParts> parts = ParseReportFileName(name, QStringLiteral("Blakken"));
                ASSERT_TRUE(parts) << name.toStdString();
                EXPECT_EQ(parts->Date, QDate(2026, 3, 5));
                if (name.endsWith(QStringLiteral(".html")))
                    horseDocuments << folder + name;
            }
            for (const QString& name : stableNames)
                EXPECT_EQ(ParseReportFileName(name, stable.StableName())->Date, QDate(2026, 3, 5)) << name.toStdString();

            // Read back in the language that wrote them and in the other one.
            for (const int reading : {country, country == 44 ? 47 : 44}) {
                GLanguageOrganizer()->SetActiveCountry(reading);
                const TReportFileNode tree = StableReportFileTree(stable);
                ASSERT_EQ(tree.Children.size(), 2u) << reading;
                QStringList expectedStable;
                for (const QString& name : stableNames)
                    expectedStable << folder + name;
                expectedStable.sort();
                EXPECT_EQ(ReportFilePaths(tree.Children.at(0)), expectedStable) << reading;
                EXPECT_EQ(tree.Children.at(1).Text, QStringLiteral("Blakken"));
                QStringList listed = ReportFilePaths(tree.Children.at(1));
                listed.sort();
                horseDocuments.sort();
                EXPECT_EQ(listed, horseDocuments) << reading;

                // The horse window's tree: every page and picture but the feeding plan.
                QSet<QString> grouped;
                for (const THorseReportGroup& group : HorseReportGroups(blakken, false))
                    for (const THorseReportFile& file : group.Files)
                        grouped << QFileInfo(file.FilePath).fileName();
                QSet<QString> shown;
                for (int kind = 2; kind < 16; ++kind)
                    shown << horseNames.at(kind);
                EXPECT_EQ(grouped, shown) << reading;
            }

            EXPECT_EQ(DeleteStableReportFiles(stable, ReportFilePaths(StableReportFileTree(stable))),
                      stableNames.size() + horseDocuments.size());
            DeleteReports(blakken);
            EXPECT_TRUE(QDir(folder).isEmpty()) << QDir(folder).entryList(QDir::Files).join(u',').toStdString();
        }
    }
}

// What a report file name tells, from the names the program writes now and wrote before
// the date had one form; names of other owners and other files are no report of the owner.
TEST_F(HorseReportFilesTest, ReadingAReportFileName)
{
    GFormatSettings().ShortDateFormat = QStringLiteral("d MMM yyyy");
    struct TCase {
        const char* Name;
        const char* Owner;
        int Number; // -1: not a report of Owner
        const char* Kind;
        QDate Date;
        int Day;
        const char* UserName;
        const char* Extension;
    } cases[] = {
        {"03Requirements_Blakken_15122026_00.html", "Blakken", 3, "Requirements", QDate(2026, 12, 15), 0, "", ".html"},
        {"09Rasjon_Ext_Blåmann_15122026_01.html", "Blåmann", 9, "Rasjon_Ext", QDate(2026, 12, 15), 1, "", ".html"},
        {"34Treatments_Haugen gård_15122026.html", "Haugen gård", 34, "Treatments", QDate(2026, 12, 15), -1, "", ".html"},
        // Written with the user's short date, month names and all.
        {"34Treatments_Haugen gård_15 Dec 2026.html", "Haugen gård", 34, "Treatments", QDate(2026, 12, 15), -1, "",
         ".html"},
        {"03Requirements_Blakken_15 Dec 2026_00.html", "Blakken", 3, "Requirements", QDate(2026, 12, 15), 0, "", ".html"},
        {"01Ration_Star_05032026_00_Winter ration v1.2.htm", "Star", 1, "Ration", QDate(2026, 3, 5), 0,
         "Winter ration v1.2", ".htm"},
        {"16Other_Star_05032026_00", "Star", 16, "Other", QDate(2026, 3, 5), 0, "", ""},
        {"01Ration_Star_Light_05032026_00.html", "Star", -1, "", QDate(), 0, "", ""},
        {"01Ration_Star_Light_05032026_00_Mine.htm", "Star", -1, "", QDate(), 0, "", ""},
        {"01Ration_Star_05032026_00.html.bak", "Star", -1, "", QDate(), 0, "", ""},
        {"TestHTML.html", "Star", -1, "", QDate(), 0, "", ""},
        {"Ration_Star_05032026_00.html", "Star", -1, "", QDate(), 0, "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<TReportFileNameParts> parts =
            ParseReportFileName(QString::fromUtf8(c.Name), QString::fromUtf8(c.Owner));
        if (c.Number < 0) {
            EXPECT_FALSE(parts);
            continue;
        }
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->Number, c.Number);
        EXPECT_EQ(parts->KindText, QString::fromUtf8(c.Kind));
        EXPECT_EQ(parts->Date, c.Date);
        EXPECT_EQ(parts->DayNumber, c.Day);
        EXPECT_EQ(parts->UserName, QString::fromUtf8(c.UserName));
        EXPECT_EQ(parts->Extension, QString::fromUtf8(c.Extension));
    }
}

TEST_F(HorseReportFilesTest, CountAndDeleteTakeOnlyTheHorsesOwnReports)
{
    TStable stable(QStringLiteral("Hill farm"));
    THorse star(QStringLiteral("Star"));
    THorse starlight(QStringLiteral("Starlight"));
    THorse starLight(QStringLiteral("Star_Light"));
    for (THorse* horse : {&star, &starlight, &starLight})
        horse->OwnerStablePtr = &stable;
    const QString folder = HorseReportsFolder(star);
    const QString starReport = PathHorseInfoFileName(star, 1);
    const QString starSaved = folder + QStringLiteral("01Ration_Star_05032026_00_Winter ration.htm");
    const QString starSavedNow = folder + QStringLiteral("09Ration_Ext_Star_05032026_00_Spring.html");
    const QStringList others = {
        PathHorseInfoFileName(starlight, 1),
        folder + QStringLiteral("01Ration_Starlight_05032026_00_Summer.htm"),
        PathHorseInfoFileName(starLight, 9),
        folder + QStringLiteral("01Ration_Star_Light_05032026_00_Mine.htm"),
        folder + QStringLiteral("30Stable_Hill farm_05032026_00.html"),
        folder + QStringLiteral("notes_Star_.txt"),
        folder + QStringLiteral("01Ration_Star_05032026_00.html.bak"),
    };
    Touch(starReport);
    Touch(starSaved);
    Touch(starSavedNow);
    for (const QString& other : others)
        Touch(other);

    // The saved reports, as saved before (".htm") and now (the kind's own ending).
    EXPECT_EQ(GetHorseReportFileCount(star), 2);
    EXPECT_EQ(GetHorseReportFileCount(starlight), 1);
    EXPECT_EQ(GetHorseReportFileCount(starLight), 1);

    DeleteReports(star);
    EXPECT_FALSE(QFile::exists(starReport));
    EXPECT_FALSE(QFile::exists(starSaved));
    EXPECT_FALSE(QFile::exists(starSavedNow));
    for (const QString& other : others)
        EXPECT_TRUE(QFile::exists(other)) << other.toStdString();

    // A stable whose name holds "_Star_" does not make every file Star's.
    TStable marked(QStringLiteral("The_Star_Yard"));
    THorse inMarked(QStringLiteral("Star"));
    inMarked.OwnerStablePtr = &marked;
    Touch(HorseReportsFolder(inMarked) + QStringLiteral("01Ration_Moon_05032026_00_Own.htm"));
    EXPECT_EQ(GetHorseReportFileCount(inMarked), 0);
}

// A horse's reports follow its new name all or none: a report whose new name is taken, or
// one that cannot be renamed half-way (a name longer than the file system takes), leaves
// every report as it was and is told; the horse then keeps its name. With nothing in the
// way, every report of the horse follows and those of a horse of a similar name stay.
TEST_F(HorseReportFilesTest, ReportsFollowANewNameAllOrNoneAndTheHorseWaitsForThem)
{
    TRecordingNotifier notifier;
    auto owned = std::make_unique<TStable>(QStringLiteral("Hill farm"));
    TStable& stable = *owned;
    GStableCollection().AddStable(std::move(owned));
    auto made = std::make_unique<THorse>(QStringLiteral("Star"));
    THorse& star = *made;
    stable.AddHorse(std::move(made));
    THorse starlight(QStringLiteral("Starlight"));
    starlight.OwnerStablePtr = &stable;
    THorse nova(QStringLiteral("Nova"));
    nova.OwnerStablePtr = &stable;
    const QString folder = HorseReportsFolder(star);
    const QStringList reports = {PathHorseInfoFileName(star, 1), PathHorseInfoFileName(star, 3),
                                 folder + HorseInfoFileName(star, 1).chopped(5) + QStringLiteral("_Winter ration.htm")};
    const QString theirs = PathHorseInfoFileName(starlight, 1);
    for (const QString& file : reports)
        Touch(file);
    Touch(theirs);
    const auto unchanged = [&] {
        for (const QString& file : reports)
            EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        EXPECT_TRUE(QFile::exists(theirs));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), reports.size() + 2);
    };

    // The new name of one report is taken: nothing moves, the horse keeps its name.
    const QString blocker = PathHorseInfoFileName(nova, 3);
    Touch(blocker);
    THorsePropertiesModel page(star);
    page.HorseToPropertyControls();
    EXPECT_FALSE(page.HorseNameExit(QStringLiteral("Nova"), QStringLiteral("Star")));
    EXPECT_EQ(star.Name(), QStringLiteral("Star"));
    EXPECT_EQ(page.Copy.HorseName, QStringLiteral("Star"));
    unchanged();
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().contains(QFileInfo(blocker).fileName())) << notifier.Messages.first().toStdString();
    ASSERT_TRUE(QFile::remove(blocker));

    // A rename that fails after the first report moved: that one goes back.
    const QString longSaved =
        folder + HorseInfoFileName(star, 1).chopped(5) + u'_' + QString(240 - HorseInfoFileName(star, 1).size(), u'w') + QStringLiteral(".htm");
    ASSERT_LT(QFileInfo(longSaved).fileName().toUtf8().size(), 256);
    Touch(longSaved);
    const QString longName = QStringLiteral("Star of the northern winter sky");
    EXPECT_FALSE(RenameHorseReportFilesAllOrNone(stable, QStringLiteral("Star"), longName));
    unchanged();
    EXPECT_TRUE(QFile::exists(longSaved));
    EXPECT_EQ(notifier.Messages.size(), 2);
    ASSERT_TRUE(QFile::remove(longSaved));

    // Nothing in the way: all of Star's reports follow, Starlight's stay.
    notifier.Messages.clear();
    EXPECT_TRUE(page.HorseNameExit(QStringLiteral("Nova"), QStringLiteral("Star")));
    EXPECT_EQ(star.Name(), QStringLiteral("Nova"));
    for (const QString& file : reports)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    EXPECT_TRUE(QFile::exists(PathHorseInfoFileName(star, 1)));
    EXPECT_TRUE(QFile::exists(PathHorseInfoFileName(star, 3)));
    EXPECT_TRUE(QFile::exists(folder + HorseInfoFileName(star, 1).chopped(5) + QStringLiteral("_Winter ration.htm")));
    EXPECT_TRUE(QFile::exists(theirs));
    for (const QString& message : notifier.Messages) // (offline, the server's copy is not renamed)
        EXPECT_FALSE(message.contains(TranslateText(QStringLiteral("ReportFilesNotRenamedTxt")))) << message.toStdString();
}

TEST_F(HorseReportFilesTest, MatcherTable)
{
    const struct {
        const char* File;
        bool Star;
    } cases[] = {
        {"01Ration_Star_05032026_00.html", true},
        {"09Ration_Ext_Star_2026-03-05_00.html", true},
        {"15Daily ration_Star_05032026_00.png", true},
        {"01Ration_Star_05032026_00_any name.htm", true},
        {"09Ration_Ext_Star_05032026_00_any name.html", true},
        {"09Ration_Ext_Star_05032026_00_any name.png", false},
        {"09Ration_Ext_Star_05032026_01.html", true}, // the day's second file
        {"13Body weightGraph_Star_05032026_17.png", true},
        {"09Ration_Ext_Star_05032026_1.html", false},
        {"09Ration_Ext_Star_05032026_011.html", false},
        {"09Ration_Ext_Star_05032026_0a.html", false},
        {"09Ration_Ext_Star_05032026_01.htm", false}, // a saved name has "_00_" and its own text
        {"09Ration_Star_05032026_00.html", false},  // kind number and text disagree
        {"01Ration_Star_05032026_00.png", false},   // another kind's extension
        {"01Ration_Star__00.html", false},          // no date
        {"01Ration_Star_05_03_2026_00.html", false}, // date with "_"
        {"1Ration_Star_05032026_00.html", false},
        {"16Other_Star_05032026_00", false},
        {"01Ration_Star_Light_05032026_00.html", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsHorseReportFileName(QString::fromUtf8(c.File), QStringLiteral("Star")), c.Star) << c.File;
}

} // namespace
