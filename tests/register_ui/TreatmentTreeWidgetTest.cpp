// The treatment tree filled into a QTreeWidget.
#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "register/ui/treatments/uTreatmentsWidgets.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Saves the global format settings and puts them back after each test, since the test changes the
// date format.
class TreatmentTreeWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSavedFormat = GFormatSettings();
        GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        // The clock is fixed so that planned dates relative to it come out the same on every run.
        SetFixedClock(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    }
    void TearDown() override
    {
        ResetClock();
        GFormatSettings() = FSavedFormat;
    }

    // Plans a treatment the given number of days from the fixed day. The list takes ownership, and
    // the returned pointer only observes it.
    static TTreatment* Add(TTreatmentList& list, TTreatmentType type, const QString& name, int plannedInDays)
    {
        auto t = std::make_unique<TTreatment>();
        t->SetTreatmentType(type);
        t->SetTreatmentName(name);
        t->SetPlannedDate(QDate(2026, 3, 10).addDays(plannedInDays));
        TTreatment* raw = t.get();
        list.AddTreatment(std::move(t));
        return raw;
    }

    TFormatSettings FSavedFormat;
};

TEST_F(TreatmentTreeWidgetTest, FillsTypesAndTreatmentsAndFindsThemBack)
{
    TTreatmentList list;
    TTreatment* flu = Add(list, ttVacc, QStringLiteral("Equine influenza"), 14);
    Add(list, ttVacc, QStringLiteral("Tetanus"), -1);
    QTreeWidget tree;
    // A stale item that the fill must remove.
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("old")}));

    Generate_tvTreatments(list, true, &tree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_TRUE(root->text(0).isEmpty());
    // The root is the single top item, with an empty text and already expanded, and it holds one
    // child per treatment type.
    EXPECT_EQ(root->data(0, TreatmentImageItemRole).toInt(), 26);
    EXPECT_TRUE(root->isExpanded());
    ASSERT_EQ(root->childCount(), 6);
    // Type items sit at the index of their type value.
    QTreeWidgetItem* vaccinations = root->child(ttVacc);
    // Starts as another type so that the lookup's write to it can be seen.
    TTreatmentType type = ttOwn;
    ASSERT_TRUE(TreatmentTypeOfItem(vaccinations, type));
    EXPECT_EQ(type, ttVacc);
    EXPECT_EQ(vaccinations->data(0, TreatmentImageItemRole).toInt(), 52);
    EXPECT_EQ(TreatmentOfItem(list, vaccinations), nullptr);
    ASSERT_EQ(vaccinations->childCount(), 2);
    QTreeWidgetItem* first = vaccinations->child(0);
    // A treatment item reads "date: name", here with the date fourteen days after the fixed day,
    // in day/month/year form.
    EXPECT_EQ(first->text(0), QStringLiteral("24/03/2026: Equine influenza"));
    EXPECT_EQ(first->data(0, TreatmentImageItemRole).toInt(), 60);
    EXPECT_EQ(vaccinations->child(1)->data(0, TreatmentSelectedImageItemRole).toInt(), 59);
    EXPECT_EQ(TreatmentOfItem(list, first), flu);
    // A treatment item is not a type item.
    EXPECT_FALSE(TreatmentTypeOfItem(first, type));

    // After the treatment left the list its item finds nothing.
    list.RemoveTreatment(flu);
    EXPECT_EQ(TreatmentOfItem(list, first), nullptr);

    // With false, the top item holds the remaining treatment directly: tetanus, dated a day before
    // the fixed day.
    Generate_tvTreatments(list, false, &tree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    ASSERT_EQ(tree.topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0), QStringLiteral("09/03/2026: Tetanus"));

    // An item outside any tree can get its icon by type as well.
    QTreeWidgetItem loose;
    SetTreatmentIcon(ttShoe, &loose);
    EXPECT_EQ(loose.data(0, TreatmentImageItemRole).toInt(), 51);
}

} // namespace
