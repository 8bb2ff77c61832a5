// The stable window's treatments overview as plain data: the date filter, the three
// groupings and the nodes they leave out.
#include "TreatmentTestSupport.h"

#include "register/horse/uHorse.h"
#include "register/stablepages/uStableTreatments.h"
#include "register/stable/uStable.h"
#include "register/treatments/uTreatments.h"

#include <functional>

namespace {

class StableTreatmentsOverviewTest : public TreatmentWorldTest {
protected:
    // A horse of Yard with treatments of (type, name, planned, done; an invalid done date:
    // not done).
    struct TOvTreatment {
        TTreatmentType Type;
        const char* Name;
        int PlannedDays;
        std::optional<int> DoneDays;
    };
    THorse& OvHorse(const QString& Name, std::initializer_list<TOvTreatment> Treatments, bool Archived = false)
    {
        auto horse = std::make_unique<THorse>(Name);
        horse->SetArchived(Archived);
        for (const TOvTreatment& t : Treatments) {
            auto treatment = std::make_unique<TTreatment>();
            treatment->SetTreatmentType(t.Type);
            treatment->SetTreatmentName(QString::fromLatin1(t.Name));
            treatment->SetPlannedDate(TreatmentToday().addDays(t.PlannedDays));
            treatment->SetDoneDate(t.DoneDays ? TreatmentToday().addDays(*t.DoneDays) : TTreatment::InitialDonedate());
            horse->TreatmentList.AddTreatment(std::move(treatment));
        }
        THorse& h = *horse;
        Yard.AddHorse(std::move(horse));
        return h;
    }
    // One line per node, indented by level; treatment nodes by their treatment's name.
    static QStringList OvLines(const TStableTreatmentNode& Root)
    {
        QStringList lines;
        const std::function<void(const TStableTreatmentNode&, int)> walk = [&](const TStableTreatmentNode& Node,
                                                                               int Level) {
            const QString text = Node.Treatment ? QStringLiteral("* ") + Node.Treatment->TreatmentName() : Node.Text;
            lines << QString(Level * 2, u' ') + text;
            for (const TStableTreatmentNode& child : Node.Children)
                walk(child, Level + 1);
        };
        walk(Root, 0);
        return lines;
    }

    TStable Yard{QStringLiteral("Yard")};
};

TEST_F(StableTreatmentsOverviewTest, GroupingsListWhatPassesTheFilterAndNoEmptyNodes)
{
    // Ann: a wormer done yesterday, a vaccination planned after the limit; Bo: shoeing
    // overdue; Cy: nothing; Dee (archived): an overdue vet visit.
    OvHorse(QStringLiteral("Ann"), {{ttWorm, "Wormer", -3, -1}, {ttVacc, "Flu", 3, {}}});
    OvHorse(QStringLiteral("Bo"), {{ttShoe, "Farrier", -1, {}}});
    OvHorse(QStringLiteral("Cy"), {});
    OvHorse(QStringLiteral("Dee"), {{ttVet, "Check", -2, {}}}, true);
    const QString worm = TreatmentTypeName(ttWorm);
    const QString shoe = TreatmentTypeName(ttShoe);

    struct TCase {
        TVisningstype Mode;
        bool OnlyPlanned;
        QStringList Expected;
    };
    const TCase cases[] = {
        {TVisningstype::PerHorse, true, {"Yard", "  Ann", "  Bo", "    * Farrier", "  Cy"}},
        {TVisningstype::PerHorse, false, {"Yard", "  Ann", "    * Wormer", "  Bo", "    * Farrier", "  Cy"}},
        // The vaccination planned after the limit gives no type node, the done wormer
        // none while only planned ones count.
        {TVisningstype::PerTreatment, true, {"Yard", "  " + shoe, "    Bo", "      * Farrier"}},
        {TVisningstype::PerTreatment,
         false,
         {"Yard", "  " + worm, "    Ann", "      * Wormer", "  " + shoe, "    Bo", "      * Farrier"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode) * 10 + c.OnlyPlanned);
        const std::optional<TStableTreatmentNode> tree =
            StableTreatmentTree(Yard, c.Mode, c.OnlyPlanned, TreatmentToday());
        ASSERT_TRUE(tree.has_value());
        EXPECT_EQ(OvLines(*tree), c.Expected);
    }
}

TEST_F(StableTreatmentsOverviewTest, DateFilter)
{
    const QDate limit = TreatmentToday();
    struct TCase {
        int Planned;
        std::optional<int> Done;
        bool OnlyPlanned;
        bool Listed;
    };
    const TCase cases[] = {
        {-3, -1, true, false}, // done yesterday: only without "only planned"
        {-3, -1, false, true},
        {2, {}, true, false},  // planned after the limit: never
        {2, {}, false, false},
        {0, {}, true, true},   // planned on the limit
        {-5, {}, false, true},
        {5, 1, false, false},  // done after the limit
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Planned * 100 + c.Done.value_or(99) * 10 + c.OnlyPlanned);
        TTreatment t;
        t.SetPlannedDate(limit.addDays(c.Planned));
        t.SetDoneDate(c.Done ? limit.addDays(*c.Done) : TTreatment::InitialDonedate());
        EXPECT_EQ(StableTreatmentListed(t, c.OnlyPlanned, limit), c.Listed);
    }
}

TEST_F(StableTreatmentsOverviewTest, QuarantineNodesCarryTheStartDate)
{
    THorse& ann = OvHorse(QStringLiteral("Ann"), {});
    THorse& bo = OvHorse(QStringLiteral("Bo"), {});
    ann.TreatmentList.SetHorseOKToStartDate(TreatmentToday().addDays(10));
    bo.TreatmentList.SetHorseOKToStartDate(TreatmentToday().addDays(-1));
    const std::optional<TStableTreatmentNode> tree =
        StableTreatmentTree(Yard, TVisningstype::PerStartForbud, true, TreatmentToday());
    ASSERT_TRUE(tree.has_value());
    ASSERT_EQ(tree->Children.size(), 1u);
    EXPECT_EQ(tree->Children[0].Text, QStringLiteral("Ann ") + TranslateText(QStringLiteral("QuarantineTxt")) +
                                          QStringLiteral("-->20/03/2026"));
    EXPECT_EQ(tree->Children[0].HorseName, QStringLiteral("Ann"));
}

TEST_F(StableTreatmentsOverviewTest, NoActiveHorseGivesNoTree)
{
    OvHorse(QStringLiteral("Dee"), {{ttVet, "Check", -2, {}}}, true);
    for (TVisningstype mode : {TVisningstype::PerHorse, TVisningstype::PerTreatment, TVisningstype::PerStartForbud})
        EXPECT_FALSE(StableTreatmentTree(Yard, mode, false, TreatmentToday()).has_value());
}

} // namespace
