// The horse window's ration history entries and report tree, headless.
#include "common/HorseReportTestSupport.h"

#include "register/horse/uHorse.h"
#include "foundation/text/FormatSettings.h"
#include "register/horsepages/uHorseReportTree.h"
#include "register/stablepages/uStableReportFiles.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"

#include <QFile>

namespace {

class HorseReportTreeTest : public HorseReportTest {
protected:
    static void TouchReport(const QString& Path)
    {
        QFile file(Path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
        file.write("<html></html>");
    }
    // The group names and, per group, the texts of its files.
    static QStringList Shown(const std::vector<THorseReportGroup>& Groups)
    {
        QStringList lines;
        for (const THorseReportGroup& group : Groups) {
            QStringList texts;
            for (const THorseReportFile& file : group.Files)
                texts << file.Text + (file.Picture ? QStringLiteral("*") : QString());
            lines << group.Name + QStringLiteral(": ") + texts.join(u',');
        }
        return lines;
    }
};

// The horse window's tree and the stable window's read a report's name alike: the date in
// the shown language (also of names written with an older date form), the day's later
// files numbered, the user's own name; newest first in both.
TEST_F(HorseReportTreeTest, DisplayNameOfAReportFile)
{
    struct TCase {
        const char* Name;
        const char* Shown;
    } cases[] = {
        {"09Ration_Ext_Bo_05032026_00", "05032026"},
        {"09Ration_Ext_Bo_05032026_01", "05032026_01"},
        {"03Requirements_Bo_05032026_00_Winter", "00_Winter"},
        {"Plain", "Plain"},
        {"a_01", "a_01"},
        {"_00", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ReportFileDisplayName(QString::fromLatin1(c.Name)), QString::fromLatin1(c.Shown)) << c.Name;
}

TEST_F(HorseReportTreeTest, BothTreesReadANameAlikeNewestFirst)
{
    TStable stable(QStringLiteral("Haugen gård"));
    stable.AddHorse(std::make_unique<THorse>(QStringLiteral("Blakken")));
    THorse& blakken = *stable.GetHorse(QStringLiteral("Blakken"));
    const QString folder = HorseReportsFolder(blakken);
    for (const char* name : {"09Ration_Ext_Blakken_1 Dec 2026_00.html", "09Ration_Ext_Blakken_15122026_00.html",
                             "09Ration_Ext_Blakken_15122026_00_Vinterfor.htm", "09Ration_Ext_Blakken_15122026_01.html",
                             "09Ration_Ext_Blakken_02012027_00.html", "09Ration_Ext_Blakken_3 Nov 2026_00.html"})
        TouchReport(folder + QString::fromUtf8(name));
    struct TCase {
        QLocale Language;
        QStringList Shown;
    } cases[] = {
        {QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
         {"02.01.2027", "15.12.2026 (2)", "15.12.2026", "15.12.2026 - Vinterfor", "01.12.2026", "03.11.2026"}},
        {QLocale(QLocale::English, QLocale::UnitedKingdom),
         {"02/01/2027", "15/12/2026 (2)", "15/12/2026", "15/12/2026 - Vinterfor", "01/12/2026", "03/11/2026"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Language.name().toStdString());
        SetShownDateLanguage(c.Language);
        const auto groups = HorseReportGroups(blakken, false);
        ASSERT_EQ(groups.size(), 1u);
        QStringList inHorseTree;
        for (const THorseReportFile& file : groups.front().Files)
            inHorseTree << file.Text;
        EXPECT_EQ(inHorseTree, c.Shown);

        const TReportFileNode tree = StableReportFileTree(stable);
        ASSERT_EQ(tree.Children.size(), 1u);
        QStringList inStableTree;
        for (const TReportFileNode& file : tree.Children.front().Children)
            inStableTree << file.Text;
        QStringList expected;
        for (const QString& text : c.Shown)
            expected << HorseReportTypeName(9) + u' ' + text;
        EXPECT_EQ(inStableTree, expected);
        // The same files in the same order.
        QStringList paths;
        for (const THorseReportFile& file : groups.front().Files)
            paths << file.FilePath;
        EXPECT_EQ(ReportFilePaths(tree.Children.front()), paths);
    }
}

TEST_F(HorseReportTreeTest, TreeListsTheHorsesOwnReportsByKind)
{
    TStable stable(QStringLiteral("Hill farm"));
    THorse bo(QStringLiteral("Bo"));
    THorse bo2(QStringLiteral("Bo_2"));
    bo.OwnerStablePtr = &stable;
    bo2.OwnerStablePtr = &stable;
    // Nothing yet: an empty tree.
    EXPECT_TRUE(HorseReportGroups(bo, false).empty());
    for (int kind : {1, 3, 8, 9, 13})
        TouchReport(PathHorseInfoFileName(bo, kind));
    TouchReport(HorseReportsFolder(bo) + QStringLiteral("09Ration_Ext_Bo_05032026_00_Winter.htm"));
    TouchReport(PathHorseInfoFileName(bo, 9).replace(QStringLiteral("_00.html"), QStringLiteral("_01.html")));
    for (int kind : {3, 8})
        TouchReport(PathHorseInfoFileName(bo2, kind));
    TouchReport(HorseReportsFolder(bo) + QStringLiteral("notes_Bo_.html"));

    SetShownDateLanguage(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    const auto all = HorseReportGroups(bo, false);
    EXPECT_EQ(Shown(all), (QStringList{HorseReportTypeName(3) + QStringLiteral(": 05.03.2026"),
                                       HorseReportTypeName(8) + QStringLiteral(": 05.03.2026"),
                                       HorseReportTypeName(9) + QStringLiteral(": 05.03.2026 (2),05.03.2026,05.03.2026 - Winter"),
                                       HorseReportTypeName(13) + QStringLiteral(": 05.03.2026*")}));
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().Files.front().FilePath, PathHorseInfoFileName(bo, 3));
    for (const auto& group : all)
        for (const auto& file : group.Files)
            EXPECT_FALSE(file.FilePath.contains(QStringLiteral("Bo_2"))) << file.FilePath.toStdString();

    EXPECT_EQ(Shown(HorseReportGroups(bo, true)),
              (QStringList{HorseReportTypeName(8) + QStringLiteral(": 05.03.2026"),
                           HorseReportTypeName(9) + QStringLiteral(": 05.03.2026 (2),05.03.2026,05.03.2026 - Winter")}));
    EXPECT_EQ(Shown(HorseReportGroups(bo2, false)), (QStringList{HorseReportTypeName(3) + QStringLiteral(": 05.03.2026"),
                                                                 HorseReportTypeName(8) + QStringLiteral(": 05.03.2026")}));
    THorse loose(QStringLiteral("Bo"));
    EXPECT_TRUE(HorseReportGroups(loose, false).empty());
}

TEST_F(HorseReportTreeTest, HistoryListsRationsByServerId)
{
    THorse horse(QStringLiteral("Bo"));
    for (int id : {12, 3, 7})
        horse.RationDictionary()[id] =
            std::make_unique<TRationInfo>(QDate(2026, 1, id), QStringLiteral("R%1").arg(id), QString());
    const auto entries = RationHistoryEntries(horse);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].RationID, 3);
    EXPECT_EQ(entries[1].RationID, 7);
    EXPECT_EQ(entries[2].RationID, 12);
    EXPECT_EQ(entries[0].Info, horse.RationDictionary().at(3).get());
    EXPECT_EQ(entries[2].Text,
              TranslateText(QStringLiteral("NameTxt")) + QStringLiteral(" \"R12\", 12/01/2026 id=12"));

    TStable stable(QStringLiteral("Hill farm"));
    horse.OwnerStablePtr = &stable;
    const QString name = HistoryRationFileName(horse, QDate(2025, 11, 2));
    EXPECT_EQ(name + QStringLiteral(".html"),
              QString(HorseInfoFileName(horse, 14)).replace(QStringLiteral("_05032026_"), QStringLiteral("_02112025_")));
    EXPECT_FALSE(name.contains(QStringLiteral("05032026")));
}

} // namespace
