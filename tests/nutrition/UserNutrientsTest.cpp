// The user's nutrient settings and UserSettings.xml.

#include "nutrition/nutrients/uUserNutrients.h"

#include "nutrition/nutrients/NutrientOrganizer.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An organizer whose active schema is Active and whose "Requirementlist" (when given)
// is Charted.
void InstallUserOrganizer(const QStringList& active, const QStringList* charted)
{
    QString xml = QStringLiteral("<NutrientOrganizer><NutrientInfo/><NutrientNames/><NutrientSchemas>"
                                 "<NutrientSchema Name=\"Active\"><NutrientGroup Name=\"G\">");
    for (const QString& name : active)
        xml += QStringLiteral("<Nutrient Value=\"%1\"/>").arg(name);
    xml += QStringLiteral("</NutrientGroup></NutrientSchema>");
    if (charted) {
        xml += QStringLiteral("<NutrientSchema Name=\"Requirementlist\"><NutrientGroup Name=\"G\">");
        for (const QString& name : *charted)
            xml += QStringLiteral("<Nutrient Value=\"%1\"/>").arg(name);
        xml += QStringLiteral("</NutrientGroup></NutrientSchema>");
    }
    xml += QStringLiteral("</NutrientSchemas></NutrientOrganizer>");
    QDomDocument document;
    ASSERT_TRUE(document.setContent(xml));
    GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
    GNutrientOrganizer()->LoadfromXMLNode(document.documentElement());
    GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("Active"));
}

QStringList Names(const TUserNutrients& nutrients)
{
    QStringList names;
    for (const TUserNutrientInfo* item : nutrients.UserNutrientInfos())
        names << item->NutrientName();
    return names;
}

class UserNutrientsTest : public ::testing::Test {
protected:
    void TearDown() override { GNutrientOrganizer().reset(); }

    TRecordingNotifier FNotifier;
    QTemporaryDir FDir;
};

TEST_F(UserNutrientsTest, DefaultsLeaveOutSulphurAndChartOnlyTheRequirementList)
{
    const QStringList charted{"Energy", "Protein", "Calcium", "Sulphur"};
    InstallUserOrganizer({"Energy", "Protein", "Sulphur", "Calcium", "Starch"}, &charted);
    TUserNutrients nutrients;
    nutrients.UserNutrientInfos().Add(QStringLiteral("Old"));
    nutrients.InitializeDefault();

    EXPECT_EQ(Names(nutrients), QStringList({"Energy", "Protein", "Calcium", "Starch"}));
    QStringList reported, chartedNow, available;
    nutrients.GetSelectedNutrientReportingList(reported);
    nutrients.GetSelectedNutrientGraphingList(chartedNow);
    nutrients.GetAvailableNutrientList(ouGraphing, available);
    EXPECT_EQ(reported, QStringList({"Energy", "Protein", "Calcium", "Starch"}));
    EXPECT_EQ(chartedNow, QStringList({"Energy", "Protein", "Calcium"}));
    EXPECT_EQ(available, chartedNow);
    EXPECT_TRUE(nutrients.Reporting(QStringLiteral("Starch")));
    EXPECT_FALSE(nutrients.Graphing(QStringLiteral("Starch")));
    EXPECT_FALSE(nutrients.Reporting(QStringLiteral("Sulphur")));
    EXPECT_FALSE(nutrients.Graphing(QStringLiteral("Sulphur")));
}

TEST_F(UserNutrientsTest, WithoutARequirementListNothingIsCharted)
{
    InstallUserOrganizer({"Energy", "Iron"}, nullptr);
    TUserNutrients nutrients;
    nutrients.InitializeDefault();
    ASSERT_EQ(nutrients.Count(), 2);
    for (const TUserNutrientInfo* item : nutrients.UserNutrientInfos()) {
        EXPECT_EQ(item->ShowInRationReports(), nvVisible);
        EXPECT_EQ(item->ShowInRationGraphs(), nvUnavailable);
    }
}

TEST_F(UserNutrientsTest, ListsByVisibility)
{
    TUserNutrients nutrients;
    TUserNutrientInfo* calcium = nutrients.UserNutrientInfos().Add(QStringLiteral("Calcium"));
    calcium->SetShowInRationReports(nvVisible);
    calcium->SetShowInRationGraphs(nvNonVisible);
    TUserNutrientInfo* iron = nutrients.UserNutrientInfos().Add(QStringLiteral("Iron"));
    iron->SetShowInRationReports(nvNonVisible);
    iron->SetShowInRationGraphs(nvVisible);
    EXPECT_EQ(nutrients.UserNutrientInfos().Add(QStringLiteral("Calcium")), calcium);
    EXPECT_NE(nutrients.UserNutrientInfos().Add(QStringLiteral("calcium")), calcium);
    EXPECT_TRUE(nutrients.UserNutrientInfos().UserNutrientInfoExists(QStringLiteral("IRON")));
    EXPECT_FALSE(nutrients.UserNutrientInfos().UserNutrientInfoExists(QStringLiteral("Zinc")));

    struct TCase {
        const char* Label;
        std::function<void(QStringList&)> Fill;
        QStringList Expected;
    };
    const TCase cases[] = {
        {"selected reports", [&](QStringList& sl) { nutrients.GetSelectedNutrientReportingList(sl); }, {"Calcium"}},
        {"selected charts", [&](QStringList& sl) { nutrients.GetSelectedNutrientGraphingList(sl); }, {"Iron"}},
        {"available reports",
         [&](QStringList& sl) { nutrients.GetAvailableNutrientList(ouReporting, sl); },
         {"Calcium", "Iron"}},
        {"available charts",
         [&](QStringList& sl) { nutrients.GetAvailableNutrientList(ouGraphing, sl); },
         {"Calcium", "Iron"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        QStringList sl{QStringLiteral("before")};
        c.Fill(sl);
        EXPECT_EQ(sl, QStringList{QStringLiteral("before")} + c.Expected);
    }
}

TEST_F(UserNutrientsTest, ReportValuesPadsNamesAndVisibilities)
{
    TUserNutrients nutrients;
    TUserNutrientInfo* energy = nutrients.UserNutrientInfos().Add(QStringLiteral("Energy"));
    energy->SetShowInRationReports(nvVisible);
    nutrients.UserNutrientInfos().Add(QStringLiteral("A_very_long_nutrient_name"))->SetShowInRationGraphs(nvNonVisible);
    QStringList lines;
    nutrients.ReportValues(lines);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QString(14, u' ') + QStringLiteral("EnergyShowInRationReport = ") + QString(23, u' ')
                            + QStringLiteral("VisibleShowInRationGraph  = UnAvailable"));
    EXPECT_EQ(lines[1], QStringLiteral("A_very_long_nutrient_nameShowInRationReport = ") + QString(19, u' ')
                            + QStringLiteral("UnAvailableShowInRationGraph  = NonVisible"));
}

TEST_F(UserNutrientsTest, SettingsFileRoundTripsInOrder)
{
    const QStringList charted{"Zinc", "Energy"};
    InstallUserOrganizer({"Zinc", "Energy", "Sulphur", "Biotin"}, &charted);
    TUserSettings settings;
    settings.UserNutrients().InitializeDefault();
    settings.UserNutrients().UserNutrientInfos().Items(2)->SetShowInRationReports(nvNonVisible);
    const QString fileName = FDir.filePath(QStringLiteral("UserSettings.xml"));
    settings.SaveToFile(fileName, true);

    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(file.readAll()));
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("Lynvale"));
    EXPECT_EQ(root.attribute(QStringLiteral("DataVersion")), QStringLiteral("1"));
    const QDomElement first =
        root.firstChildElement(QStringLiteral("UserNutrientSettings")).firstChildElement(QStringLiteral("UserNutrients")).firstChildElement(QStringLiteral("Item"));
    EXPECT_EQ(first.firstChildElement(QStringLiteral("Nutrient")).text(), QStringLiteral("Zinc"));
    EXPECT_EQ(first.firstChildElement(QStringLiteral("ShowInReports")).text(), QStringLiteral("2"));
    EXPECT_EQ(first.firstChildElement(QStringLiteral("ShowInGraphs")).text(), QStringLiteral("2"));

    TUserSettings loaded;
    loaded.LoadFromFile(fileName);
    EXPECT_EQ(Names(loaded.UserNutrients()), QStringList({"Zinc", "Energy", "Biotin"}));
    QStringList a, b;
    settings.UserNutrients().ReportValues(a);
    loaded.UserNutrients().ReportValues(b);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(loaded.Changed());
}

TEST_F(UserNutrientsTest, AnUnreadableVisibilityEndsTheLoad)
{
    const char* badItems[] = {
        "<ShowInReports>x</ShowInReports><ShowInGraphs>1</ShowInGraphs>",
        "<ShowInGraphs>1</ShowInGraphs>",
        "<ShowInReports>7</ShowInReports><ShowInGraphs>1</ShowInGraphs>",
    };
    for (const char* bad : badItems) {
        SCOPED_TRACE(bad);
        TUserSettings settings;
        const QString text = QStringLiteral(
            "<Lynvale DataVersion=\"1\"><UserNutrientSettings><UserNutrients>"
            "<Item><Nutrient>Energy</Nutrient><ShowInReports>2</ShowInReports><ShowInGraphs>0</ShowInGraphs></Item>"
            "<Item><Nutrient>Iron</Nutrient>%1</Item>"
            "<Item><Nutrient>Zinc</Nutrient><ShowInReports>2</ShowInReports><ShowInGraphs>2</ShowInGraphs></Item>"
            "</UserNutrients></UserNutrientSettings></Lynvale>").arg(QString::fromUtf8(bad));
        EXPECT_THROW(settings.FromText(text), EConvertError);
        EXPECT_EQ(Names(settings.UserNutrients()), QStringList{QStringLiteral("Energy")});
    }
}

TEST_F(UserNutrientsTest, DefaultFileIsInTheUserDataFolder)
{
    TTempDataRoot root;
    EXPECT_EQ(TUserSettings::DefaultFileName(), root.DefaultRoot() + QStringLiteral("Save/UserData/UserSettings.xml"));
}

}  // namespace
