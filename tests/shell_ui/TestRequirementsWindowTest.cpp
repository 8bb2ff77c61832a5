// The requirement test bench window, driven offscreen on the sample requirement data.
#include "common/TestBenchSupport.h"

#include "common/RecordingNotifier.h"
#include "common/ui/ShotSupport.h"
#include "register/stable/uStableCollection.h"
#include "shell/ui/testbench/uTestRequirements.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class TestRequirementsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { UseBenchWorld(); }
};

TEST_F(TestRequirementsWindowTest, OpensOnceWithItsStartingChoices)
{
    TfrmTestRequirements& window = ShowTestRequirements();
    EXPECT_EQ(&ShowTestRequirements(), &window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Test Requirements"));
    EXPECT_EQ(window.parentWidget(), nullptr);

    EXPECT_TRUE(window.rbBW[4]->isChecked());
    EXPECT_EQ(window.rbBW[0]->text(), QStringLiteral("100 kg"));
    EXPECT_EQ(window.rbBW[7]->text(), QStringLiteral("800 kg"));
    // Two columns of four.
    EXPECT_EQ(window.rbBW[0]->x(), window.rbBW[3]->x());
    EXPECT_LT(window.rbBW[0]->x(), window.rbBW[4]->x());
    EXPECT_EQ(window.rbBW[0]->y(), window.rbBW[4]->y());

    EXPECT_EQ(window.cbHorseCategory->count(), 6);
    EXPECT_EQ(window.cbHorseCategory->currentText(), QStringLiteral("Maintenance"));
    EXPECT_TRUE(window.rbMare->isChecked());
    EXPECT_EQ(window.cbNutrient->count(), 26);
    EXPECT_EQ(window.cbNutrient->maxVisibleItems(), 26);
    EXPECT_EQ(window.cbNutrient->currentText(), QStringLiteral("Energy"));
    ASSERT_EQ(window.cbRequirementSystem->count(), 5);
    EXPECT_EQ(window.cbRequirementSystem->currentText(), QStringLiteral("GfE2014"));
    ASSERT_EQ(window.clbRequirementSystems->count(), 5);
    for (int i = 0; i < 5; ++i) {
        const QListWidgetItem* item = window.clbRequirementSystems->item(i);
        EXPECT_EQ(item->text(), RequirementTypeName(AllRequirementTypes[i]));
        EXPECT_TRUE(item->flags() & Qt::ItemIsUserCheckable);
        EXPECT_EQ(item->checkState(), i == 4 ? Qt::Checked : Qt::Unchecked);
    }
    EXPECT_TRUE(window.pcCategories->isHidden());
    EXPECT_EQ(window.lblColdBlood->text(), BloodTypeName(btColdBlood));
    EXPECT_EQ(window.lblFullBlood->text(), BloodTypeName(btFullBlood));
}

TEST_F(TestRequirementsWindowTest, OneHorseTestFillsTheDataMemoAndTheFiveSystemTable)
{
    TfrmTestRequirements& window = ShowTestRequirements();
    window.cbNutrient->setCurrentText(QStringLiteral("Protein"));
    window.btnTestOneHorse->click();

    EXPECT_TRUE(window.pcCategories->isVisible());
    EXPECT_EQ(window.pcCategories->currentWidget(), window.tsTestOneHorse);
    EXPECT_TRUE(window.meHorseData->toPlainText().startsWith(QStringLiteral("TestHorse data\n\n")));
    QTreeWidget* list = window.lvNativeHorseRequirements;
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("System"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Unit"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Value"));
    ASSERT_EQ(list->topLevelItemCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        EXPECT_EQ(row->text(0), RequirementTypeName(AllRequirementTypes[i]));
        EXPECT_EQ(row->text(1), TestBenchUnit(QStringLiteral("Protein"), AllRequirementTypes[i]));
        EXPECT_TRUE(row->text(2).endsWith(row->text(1))) << row->text(2).toStdString();
    }
    SaveShot(window, QStringLiteral("TestRequirements-one-horse"));

    // A second run replaces the rows.
    window.btnTestOneHorse->click();
    EXPECT_EQ(list->topLevelItemCount(), 5);
    EXPECT_EQ(GStableCollection().TotalCount(), 0);
    EXPECT_EQ(GUserBreeds()->Count(), 2);
}

TEST_F(TestRequirementsWindowTest, NutrientTestFillsThreeMemosAndChoosesStallionForTheBreedingMale)
{
    TfrmTestRequirements& window = ShowTestRequirements();
    window.cbHorseCategory->setCurrentText(QStringLiteral("Stallion"));
    window.cbRequirementSystem->setCurrentText(QStringLiteral("NORDIC"));
    window.btnTestOneNutrient->click();

    EXPECT_TRUE(window.rbStallion->isChecked());
    EXPECT_TRUE(window.pcCategories->isVisible());
    EXPECT_EQ(window.pcCategories->currentWidget(), window.tsTestNutrient);
    EXPECT_EQ(window.lblTestRequirementsystem->text(), QStringLiteral("Requirement NORDIC"));
    for (QPlainTextEdit* memo :
         {window.meTestNutrientColdBlood, window.meTestNutrientWarmblood, window.meTestNutrientFullBlood}) {
        const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 10) << memo->toPlainText().toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("Energy ") + AnimalCategoryName(acBreedingMale));
        EXPECT_TRUE(lines[9].startsWith(QStringLiteral("Body weight 800kg,  ")));
    }
    SaveShot(window, QStringLiteral("TestRequirements-nutrient"));

    // A mare's memos differ by blood type.
    window.cbHorseCategory->setCurrentText(QStringLiteral("Maintenance"));
    window.rbMare->setChecked(true);
    window.btnTestOneNutrient->click();
    EXPECT_TRUE(window.rbMare->isChecked());
    EXPECT_TRUE(window.meTestNutrientColdBlood->toPlainText().startsWith(QStringLiteral("Energy ")
                                                                         + AnimalCategoryName(acMaintenance)));
    EXPECT_NE(window.meTestNutrientColdBlood->toPlainText(), window.meTestNutrientFullBlood->toPlainText());
}

TEST_F(TestRequirementsWindowTest, InraInTheNutrientTestShowsOnlyTheMessage)
{
    const TRecordingNotifier notifier;
    TfrmTestRequirements& window = ShowTestRequirements();
    window.cbRequirementSystem->setCurrentText(QStringLiteral("INRA"));
    window.btnTestOneNutrient->click();
    EXPECT_EQ(notifier.Messages, QStringList{QStringLiteral("INRA not implemented")});
    EXPECT_TRUE(window.pcCategories->isHidden());
    EXPECT_TRUE(window.meTestNutrientColdBlood->toPlainText().isEmpty());
}

TEST_F(TestRequirementsWindowTest, ClosingHidesTheWindowDiscardsTheTestHorseAndKeepsTheChoices)
{
    TfrmTestRequirements& window = ShowTestRequirements();
    window.rbBW[6]->setChecked(true);
    window.btnTestOneHorse->click();
    ASSERT_NE(window.Bench().TestHorse(), nullptr);

    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(TestRequirementsWindow(), &window);
    EXPECT_EQ(window.Bench().TestHorse(), nullptr);
    EXPECT_TRUE(window.pcCategories->isHidden());
    EXPECT_EQ(GUserBreeds()->Count(), 2);
    EXPECT_EQ(GUserBreeds()->NextNegativeID, -3);
    EXPECT_EQ(GUserBreeds()->MinExistingNegativeID, -2);

    EXPECT_EQ(&ShowTestRequirements(), &window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.rbBW[6]->isChecked());
    EXPECT_TRUE(window.pcCategories->isHidden());
}

} // namespace
