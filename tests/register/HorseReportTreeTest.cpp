// The horse window's ration history entries and report tree, headless.
#include "common/HorseReportTestSupport.h"

#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseReportTree.h"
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

    const auto all = HorseReportGroups(bo, false);
    EXPECT_EQ(Shown(all), (QStringList{HorseReportTypeName(3) + QStringLiteral(": 05032026"),
                                       HorseReportTypeName(8) + QStringLiteral(": 05032026"),
                                       HorseReportTypeName(9) + QStringLiteral(": 05032026,00_Winter,05032026_01"),
                                       HorseReportTypeName(13) + QStringLiteral(": 05032026*")}));
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().Files.front().FilePath, PathHorseInfoFileName(bo, 3));
    for (const auto& group : all)
        for (const auto& file : group.Files)
            EXPECT_FALSE(file.FilePath.contains(QStringLiteral("Bo_2"))) << file.FilePath.toStdString();

    EXPECT_EQ(Shown(HorseReportGroups(bo, true)),
              (QStringList{HorseReportTypeName(8) + QStringLiteral(": 05032026"),
                           HorseReportTypeName(9) + QStringLiteral(": 05032026,00_Winter,05032026_01")}));
    EXPECT_EQ(Shown(HorseReportGroups(bo2, false)), (QStringList{HorseReportTypeName(3) + QStringLiteral(": 05032026"),
                                                                 HorseReportTypeName(8) + QStringLiteral(": 05032026")}));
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
