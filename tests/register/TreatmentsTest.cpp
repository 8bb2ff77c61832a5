// Treatments: state rules, the TreatmentList element, the tree data and the reports.
#include "TreatmentTestSupport.h"

#include "foundation/xml/XMLRoutines.h"
#include "register/treatments/uTreatments.h"

#include <QDomDocument>

namespace {

class TreatmentsTest : public TreatmentWorldTest {
protected:
    static std::unique_ptr<TTreatment> Make(TTreatmentType type, const QString& name, int plannedInDays,
                                            int doneInDays = 5000, const QString& notes = QString(),
                                            double cost = 0)
    {
        auto t = std::make_unique<TTreatment>();
        t->SetTreatmentType(type);
        t->SetTreatmentName(name);
        t->SetPlannedDate(TreatmentToday().addDays(plannedInDays));
        t->SetDoneDate(TreatmentToday().addDays(doneInDays));
        t->SetNotesText(notes);
        t->SetCost(cost);
        return t;
    }

    static QDomElement Parse(QDomDocument& document, const QString& text)
    {
        QString error;
        EXPECT_TRUE(LoadXmlDocumentFromText(text, document, &error)) << error.toStdString();
        return document.documentElement();
    }

    static QString ListXml(const TTreatmentList& list)
    {
        QStringList lines;
        list.AsXML(lines, 0);
        return lines.join(QStringLiteral("\r\n"));
    }
};

TEST_F(TreatmentsTest, NewTreatmentStateAndColourFollowToday)
{
    TTreatment fresh;
    EXPECT_EQ(fresh.TreatmentType(), ttVet);
    EXPECT_EQ(fresh.PlannedDate(), TreatmentToday());
    EXPECT_EQ(fresh.DoneDate(), TreatmentToday().addDays(5000));
    EXPECT_FALSE(fresh.TreatmentDone());

    struct Case {
        int planned;
        int done;
        int colour;
        bool isDone;
    } cases[] = {
        {14, 5000, 60, false}, {7, 5000, 60, false}, {3, 5000, 62, false}, {0, 5000, 62, false},
        {-1, 5000, 59, false}, {-30, 2, 3, true},    {-30, 7, 3, true},    {-30, 8, 59, false},
    };
    for (const Case& c : cases) {
        auto t = Make(ttWorm, QStringLiteral("Ivermectin"), c.planned, c.done);
        EXPECT_EQ(t->GetColorCode(), c.colour) << c.planned << " " << c.done;
        EXPECT_EQ(t->TreatmentDone(), c.isDone) << c.planned << " " << c.done;
    }
}

TEST_F(TreatmentsTest, TreatmentElementRoundTripsEveryField)
{
    const QStringList notes = {QStringLiteral("dose = 5 ml ="), QStringLiteral("abc="), QStringLiteral("Tetanus"),
                               QStringLiteral("Line <1> & \"two\"\r\nLine 2 \u00e6\u00f8\u00e5"), QString()};
    for (const QString& note : notes) {
        TTreatmentList list;
        list.SetTreatmentListName(QStringLiteral("Sk\u00e5r & co"));
        list.SetHorseOKToStartDate(QDate(2025, 12, 24));
        list.AddTreatment(Make(ttVacc, QStringLiteral("<b>Influenza</b>"), 3, 5000, note, 12.5));
        list.AddTreatment(Make(ttRepro, QStringLiteral("Scan"), -20, -19, QString(), 1234.25));

        QDomDocument document;
        TTreatmentList back;
        EXPECT_TRUE(back.LoadFromXMLNode(Parse(document, ListXml(list))));
        ASSERT_EQ(back.Count(), 2);
        EXPECT_EQ(back.TreatmentListName(), list.TreatmentListName());
        EXPECT_EQ(back.HorseOKToStartDate(), QDate(2025, 12, 24));
        for (int i = 0; i < 2; ++i) {
            const TTreatment* a = list.GetTreatment(i);
            const TTreatment* b = back.GetTreatment(i);
            EXPECT_EQ(b->TreatmentType(), a->TreatmentType());
            EXPECT_EQ(b->PlannedDate(), a->PlannedDate());
            EXPECT_EQ(b->DoneDate(), a->DoneDate());
            EXPECT_EQ(b->TreatmentName(), a->TreatmentName());
            EXPECT_EQ(b->Notes(), a->Notes()) << note.toStdString();
            EXPECT_EQ(b->NotesStream(), a->NotesStream());
            EXPECT_DOUBLE_EQ(b->Cost(), a->Cost());
        }
        EXPECT_EQ(ListXml(back), ListXml(list));
    }
}

TEST_F(TreatmentsTest, TreatmentElementReading)
{
    QDomDocument document;
    TTreatment t;
    // An unknown code is the user's own kind; notes stored as Base64 are decoded; a comma
    // decimal cost is read.
    EXPECT_TRUE(t.LoadFromXMLNode(Parse(document, QStringLiteral(
        "<Treatment><TreatmentType>VET</TreatmentType><PlannedDate>01/02/2026</PlannedDate>"
        "<DoneDate>03/02/2026</DoneDate><TreatmentName>X</TreatmentName>"
        "<Notes>SGVsbG8gd29ybGQ=</Notes><Cost>12,5</Cost></Treatment>"))));
    EXPECT_EQ(t.TreatmentType(), ttOwn);
    EXPECT_EQ(t.PlannedDate(), QDate(2026, 2, 1));
    EXPECT_EQ(t.Notes(), QStringLiteral("Hello world"));
    EXPECT_DOUBLE_EQ(t.Cost(), 12.5);

    // A date that cannot be read keeps its value and is reported; the rest is read.
    TTreatment u;
    EXPECT_FALSE(u.LoadFromXMLNode(Parse(document, QStringLiteral(
        "<Treatment><TreatmentType>shoe</TreatmentType><PlannedDate>31/02/20x6</PlannedDate>"
        "<DoneDate></DoneDate><TreatmentName>Trim</TreatmentName></Treatment>"))));
    EXPECT_EQ(u.TreatmentType(), ttShoe);
    EXPECT_EQ(u.PlannedDate(), TreatmentToday());
    EXPECT_EQ(u.DoneDate(), TTreatment::InitialDonedate());
    EXPECT_EQ(u.TreatmentName(), QStringLiteral("Trim"));
}

TEST_F(TreatmentsTest, ListElementWithoutTreatmentsKeepsTheList)
{
    TTreatmentList list;
    list.AddTreatment(Make(ttVet, QStringLiteral("Dental check"), 5));
    QDomDocument document;
    list.LoadFromXMLNode(Parse(document, QStringLiteral(
        "<TreatmentList><Name>N</Name><OKToStartDate>01/01/2026</OKToStartDate></TreatmentList>")));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetTreatment(0)->TreatmentName(), QStringLiteral("Dental check"));
    EXPECT_EQ(list.TreatmentListName(), QStringLiteral("N"));
    EXPECT_EQ(list.HorseOKToStartDate(), QDate(2026, 1, 1));

    // An element with a treatment replaces the list.
    list.LoadFromXMLNode(Parse(document, QStringLiteral(
        "<TreatmentList><Name>N</Name><OKToStartDate>01/01/2026</OKToStartDate>"
        "<Treatment><TreatmentType>worm</TreatmentType></Treatment></TreatmentList>")));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetTreatment(0)->TreatmentType(), ttWorm);
}

TEST_F(TreatmentsTest, SortsAreStableAndKeepEveryTreatmentsData)
{
    TTreatmentList list;
    list.AddTreatment(Make(ttVet, QStringLiteral("done late"), -40, -2, QStringLiteral("n1")));
    list.AddTreatment(Make(ttVet, QStringLiteral("planned A"), 10, 5000, QStringLiteral("n2")));
    list.AddTreatment(Make(ttVet, QStringLiteral("done early"), -40, -20, QStringLiteral("n3")));
    list.AddTreatment(Make(ttVet, QStringLiteral("planned B"), 10, 5000, QStringLiteral("n4")));
    list.AddTreatment(Make(ttVet, QStringLiteral("planned first"), 1, 5000, QStringLiteral("n5")));

    list.SortAllPlannedBeforeDone();
    QStringList order;
    for (int i = 0; i < list.Count(); ++i)
        order << list.GetTreatment(i)->TreatmentName() + u'/' + list.GetTreatment(i)->Notes();
    EXPECT_EQ(order, (QStringList{"planned first/n5", "planned A/n2", "planned B/n4", "done early/n3",
                                  "done late/n1"}));

    list.SortByPlannedDate();
    EXPECT_EQ(list.GetTreatment(0)->TreatmentName(), QStringLiteral("done early"));
    EXPECT_EQ(list.GetTreatment(1)->TreatmentName(), QStringLiteral("done late"));
    EXPECT_EQ(list.GetTreatment(3)->TreatmentName(), QStringLiteral("planned A"));
    EXPECT_EQ(list.GetTreatment(4)->TreatmentName(), QStringLiteral("planned B"));

    EXPECT_TRUE(list.TreatmentPending());
    EXPECT_EQ(list.FirstPendingTreatment()->TreatmentName(), QStringLiteral("planned first"));
    EXPECT_EQ(list.FirstPendingTreatment(ttWorm), nullptr);
    EXPECT_TRUE(list.TreatmentPlannedBeforeDate(ttVet, TreatmentToday().addDays(1)));
    EXPECT_FALSE(list.TreatmentPlannedBeforeDate(ttVet, TreatmentToday()));
}

// A treatment is done when its done date is not later than today + 7.
TEST_F(TreatmentsTest, TypeChecksAndTheDoneDateOrder)
{
    TTreatmentList list;
    list.AddTreatment(Make(ttVet, QStringLiteral("vet"), -10, -5));
    list.AddTreatment(Make(ttWorm, QStringLiteral("worm"), 3));
    list.AddTreatment(Make(ttShoe, QStringLiteral("shoe"), 1, 7));
    list.AddTreatment(Make(ttVacc, QStringLiteral("vacc"), 1, 8));
    struct TCase {
        TTreatmentType Type;
        bool Has;
        bool Planned;
    } cases[] = {
        {ttVet, true, false},  {ttWorm, true, true},    {ttShoe, true, false},
        {ttVacc, true, true},  {ttRepro, false, false}, {ttOwn, false, false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(list.HasTreatmentType(c.Type), c.Has) << c.Type;
        EXPECT_EQ(list.HasPlannedTreatmentType(c.Type), c.Planned) << c.Type;
    }
    EXPECT_FALSE(TTreatmentList().HasTreatmentType(ttVet));

    list.SortByDoneDate();
    QStringList order;
    for (int i = 0; i < list.Count(); ++i)
        order << list.GetTreatment(i)->TreatmentName();
    EXPECT_EQ(order, (QStringList{"vet", "shoe", "vacc", "worm"}));
}

TEST_F(TreatmentsTest, TreeWithTypesListsLatestPlannedFirstUnderItsType)
{
    TTreatmentList list;
    list.AddTreatment(Make(ttWorm, QStringLiteral("Pyrantel"), 2));
    list.AddTreatment(Make(ttWorm, QStringLiteral("Ivermectin"), 20));
    list.AddTreatment(Make(ttShoe, QStringLiteral("Trim"), -3, -1));
    list.AddTreatment(Make(ttWorm, QStringLiteral("Fenbendazole"), 2));

    const TTreatmentTreeNode root = list.Generate_tvTreatments(true);
    EXPECT_TRUE(root.Text.isEmpty());
    EXPECT_EQ(root.ImageIndex, 26);
    ASSERT_EQ(root.Children.size(), 6u);
    const int images[] = {50, 54, 52, 51, 53, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(root.Children[i].IsTypeNode);
        EXPECT_EQ(root.Children[i].TreatmentType, i);
        EXPECT_EQ(root.Children[i].ImageIndex, images[i]);
        EXPECT_EQ(root.Children[i].Text, TreatmentTypeName(i));
    }
    const auto& worms = root.Children[ttWorm].Children;
    ASSERT_EQ(worms.size(), 3u);
    EXPECT_EQ(worms[0].Text, QStringLiteral("30/03/2026: Ivermectin"));
    EXPECT_EQ(worms[0].ImageIndex, 60);
    EXPECT_EQ(worms[1].Text, QStringLiteral("12/03/2026: Pyrantel"));
    EXPECT_EQ(worms[1].ImageIndex, 62);
    EXPECT_EQ(worms[2].Text, QStringLiteral("12/03/2026: Fenbendazole"));
    const auto& shoes = root.Children[ttShoe].Children;
    ASSERT_EQ(shoes.size(), 1u);
    EXPECT_EQ(shoes[0].Text, QStringLiteral("09/03/2026: Trim"));
    EXPECT_EQ(shoes[0].ImageIndex, 3);

    // A node's treatment is an identity: gone from the list, it is no longer found.
    const TTreatment* trim = shoes[0].Treatment;
    EXPECT_EQ(list.FindTreatment(trim), list.GetTreatment(2));
    list.RemoveTreatment(list.GetTreatment(2));
    EXPECT_EQ(list.FindTreatment(trim), nullptr);
}

TEST_F(TreatmentsTest, NotesSurviveATreeWithoutTypesAndAWrite)
{
    TTreatmentList list;
    list.AddTreatment(Make(ttVet, QStringLiteral("Health certificate"), -10, -9, QStringLiteral("Signed = ok =")));
    list.AddTreatment(Make(ttVacc, QStringLiteral("Tetanus"), 30, 5000, QStringLiteral("Booster\r\nnext year")));

    const QString stored = ListXml(list);
    const TTreatmentTreeNode root = list.Generate_tvTreatments(false);
    ASSERT_EQ(root.Children.size(), 2u);
    EXPECT_EQ(root.Children[0].Treatment->TreatmentName(), QStringLiteral("Tetanus"));
    EXPECT_FALSE(root.Children[0].IsTypeNode);
    // The tree shows its order; the list, and so the file, keeps its own.
    EXPECT_EQ(ListXml(list), stored);

    QDomDocument document;
    TTreatmentList back;
    back.LoadFromXMLNode(Parse(document, ListXml(list)));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.GetTreatment(0)->Notes(), QStringLiteral("Signed = ok ="));
    EXPECT_EQ(back.GetTreatment(1)->Notes(), QStringLiteral("Booster\r\nnext year"));
}

TEST_F(TreatmentsTest, ListReportGolden)
{
    TTreatmentList list;
    list.AddTreatment(Make(ttVacc, QStringLiteral("Equine influenza"), 20, 5000, QStringLiteral("Booster")));
    list.AddTreatment(Make(ttVet, QStringLiteral("Dental check"), -60, -50, QString(), 80));
    list.AddTreatment(Make(ttWorm, QStringLiteral("<b>"), 2, 5000, QStringLiteral("Weigh first\r\n& then dose"), 12.5));
    list.AddTreatment(Make(ttShoe, QStringLiteral("Full set"), -10, -3, QStringLiteral("Left fore loose"), 150));
    list.AddTreatment(Make(ttRepro, QStringLiteral("Pregnancy scan"), -2));

    const QString report = list.TreatmentReport(QStringLiteral("Bella & <Co>"));
    ExpectMatchesRegisterGolden(report.toUtf8(), QStringLiteral("TreatmentReport.html"));
    // Planned by date, earliest first, then done, latest first.
    const qsizetype scan = report.indexOf(QStringLiteral("Pregnancy scan"));
    const qsizetype worm = report.indexOf(QStringLiteral("&lt;b&gt;"));
    const qsizetype flu = report.indexOf(QStringLiteral("Equine influenza"));
    const qsizetype shoe = report.indexOf(QStringLiteral("Full set"));
    const qsizetype dental = report.indexOf(QStringLiteral("Dental check"));
    EXPECT_TRUE(scan < worm && worm < flu && flu < shoe && shoe < dental);
    EXPECT_FALSE(report.contains(QStringLiteral("<b></td>")));
    EXPECT_TRUE(report.contains(QStringLiteral("<td bgColor=\"#FFFFFF\">OK</td>")));

    const QString single = list.GetTreatment(2)->ReportTreatmentObjectAsHTML();
    ExpectMatchesRegisterGolden(single.toUtf8(), QStringLiteral("TreatmentObjectReport.html"));
    EXPECT_TRUE(single.contains(QStringLiteral("Weigh first<br>&amp; then dose")));
}

TEST_F(TreatmentsTest, TextsOfATreatment)
{
    auto t = Make(ttVacc, QStringLiteral("Tetanus"), 3, 5000, QStringLiteral("n"));
    EXPECT_EQ(t->Nodetext(), QStringLiteral("13/03/2026: Tetanus"));
    EXPECT_EQ(t->NodeTextExtended(), QStringLiteral("13/03/2026: Vaccination - Tetanus"));
    EXPECT_EQ(t->GetHeaderText(), QStringLiteral("Vaccination, tetanus. Planned 13/03/2026"));
    TTreatmentList empty;
    EXPECT_EQ(empty.TreatmentsShortReport(), QStringLiteral("No treatments registered"));
    EXPECT_EQ(TreatmentTypeName(17), QStringLiteral("Unknown"));
}

} // namespace
