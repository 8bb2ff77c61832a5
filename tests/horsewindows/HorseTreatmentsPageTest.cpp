// The horse window's treatments page, offscreen: new treatments, the done state, the
// refused second edit and the refused store, deleting, the quarantine, the search link
// and the two reports.
#include "HorsePagesTestSupport.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/DeploymentSettings.h"
#include "horsewindows/horse/frmHorseTreatments.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/holder/uLNVClasses.h"
#include "register/horse/uHorse.h"
#include "register/treatments/uTreatments.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class HorseTreatmentsPageTest : public THorsePagesTest {
protected:
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        // The holder of the treatment names; it starts the breed collections afresh.
        GLnvClasses() = std::make_unique<TLnvClasses>();
        auto breed = std::make_shared<TBreed>();
        breed->BreedID = 1;
        breed->GlobalName = QStringLiteral("Sample warm blood");
        breed->MaleWeight = 550;
        breed->FemaleWeight = 500;
        breed->BloodType = btWarmBlood;
        GStandardBreeds()->AddBreed(breed);
        GLnvClasses()->UserTreatments = std::make_unique<TTreatmentDescriptorsOrganizer>();
        TxNames().AddCountry(TPreferences::ActiveCountry());
        TxNames().SetActiveCountry(TPreferences::ActiveCountry());
    }
    static TTreatmentDescriptorsOrganizer& TxNames() { return *GLnvClasses()->UserTreatments; }

    // The window of Horse on its treatments page.
    THorseTreatmentsPage* TxOpen(THorse& Horse)
    {
        TfrmHorse* w = PagesOpen(Horse);
        if (!w)
            return nullptr;
        w->btnTreatmentsClick();
        return w->pcForm->currentWidget()->objectName() == QLatin1String("tsTreatments") ? w->TreatmentsPage()
                                                                                          : nullptr;
    }
    static std::unique_ptr<TTreatment> TxTreatment(TTreatmentType Type, const QString& Name)
    {
        auto t = std::make_unique<TTreatment>();
        t->Initialize();
        t->SetTreatmentType(Type);
        t->SetTreatmentName(Name);
        return t;
    }
};

TEST_F(HorseTreatmentsPageTest, NewTreatmentOnAHorseWithoutTreatmentsIsAVetTreatment)
{
    TxNames().AddUserTreatment(ttVet, QStringLiteral("Check-up"));
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Fresh")));
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->tvTreatments->topLevelItem(0)->text(0), QStringLiteral("Fresh"));
    ASSERT_TRUE(page->btnNewTreatment->isEnabled());
    page->btnNewTreatment->click();
    ASSERT_NE(page->SelectedTreatment(), nullptr);
    EXPECT_TRUE(page->SelectedTreatmentIsNew());
    EXPECT_EQ(page->SelectedTreatment()->TreatmentType(), ttVet);
    EXPECT_EQ(page->cbTreatmentName->currentText(), QStringLiteral("Check-up"));
    EXPECT_TRUE(page->paTreatmentControls->isVisible());
    EXPECT_FALSE(page->btnNewTreatment->isEnabled());

    // Stored: one treatment in the list, the editor closed.
    page->btnControlsToTreatment->click();
    ASSERT_EQ(h.TreatmentList.Count(), 1);
    EXPECT_EQ(h.TreatmentList.GetTreatment(0)->TreatmentName(), QStringLiteral("Check-up"));
    EXPECT_FALSE(page->paTreatmentControls->isVisible());
    EXPECT_EQ(page->SelectedTreatment(), nullptr);

    // A second edit while one is open is refused.
    page->btnNewTreatment->click();
    ASSERT_NE(page->SelectedTreatment(), nullptr);
    TTreatment* open = page->SelectedTreatment();
    PagesNotifier.Messages.clear();
    page->tvTreatmentsDblClick();
    EXPECT_EQ(PagesNotifier.Messages, QStringList{PagesText("CloseTreatmentWindowTxt")});
    EXPECT_EQ(page->SelectedTreatment(), open);
}

TEST_F(HorseTreatmentsPageTest, DoneWithinAWeekDisablesTheDoneButton)
{
    TxNames().AddUserTreatment(ttVet, QStringLiteral("Check-up"));
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Done")));
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    page->btnNewTreatment->click();
    ASSERT_NE(page->SelectedTreatment(), nullptr);
    EXPECT_TRUE(page->btnTreatmentDone->isEnabled());
    struct TCase {
        int Days;
        bool Done;
    } cases[] = {{7, true}, {8, false}, {0, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Days);
        const QDate done = ClockToday().addDays(c.Days);
        page->SelectedTreatment()->SetDoneDate(done);
        page->ShowTreatmentDoneState();
        EXPECT_EQ(page->btnTreatmentDone->isEnabled(), !c.Done);
        EXPECT_EQ(page->btnTreatmentDone->text().contains(done.toString(GFormatSettings().ShortDateFormat)), c.Done);
    }
    page->btnResetDoneDate->click();
    EXPECT_EQ(page->SelectedTreatment()->DoneDate(), TTreatment::InitialDonedate());
    EXPECT_TRUE(page->btnTreatmentDone->isEnabled());
}

TEST_F(HorseTreatmentsPageTest, StoringWithoutANameWarnsAndKeepsTheEditorOpen)
{
    // A country without treatment names.
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Nameless")));
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    page->btnNewTreatment->click();
    ASSERT_NE(page->SelectedTreatment(), nullptr);
    EXPECT_EQ(page->cbTreatmentName->count(), 0);
    PagesNotifier.Messages.clear();
    page->btnControlsToTreatment->click();
    EXPECT_EQ(PagesNotifier.Messages,
              QStringList{PagesText("TreatmentNameTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("NotSelectedTxt"))});
    EXPECT_EQ(h.TreatmentList.Count(), 0);
    EXPECT_TRUE(page->paTreatmentControls->isVisible());
    EXPECT_NE(page->SelectedTreatment(), nullptr);

    // The window's write-back stores nothing either.
    PagesOpen(h)->ControlsToHorse();
    EXPECT_EQ(h.TreatmentList.Count(), 0);
    page->btnCancelTreatment->click();
    EXPECT_FALSE(page->paTreatmentControls->isVisible());
    EXPECT_EQ(page->SelectedTreatment(), nullptr);
}

TEST_F(HorseTreatmentsPageTest, DeletingTheLastTreatmentLeavesTheRoot)
{
    auto mare = MakeMare(QStringLiteral("Cured"));
    mare->TreatmentList.AddTreatment(TxTreatment(ttWorm, QStringLiteral("Wormer")));
    THorse& h = PagesAdd(std::move(mare));
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    QTreeWidgetItem* root = page->tvTreatments->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItemIterator it(page->tvTreatments); *it; ++it)
        if ((*it)->text(0).endsWith(QStringLiteral("Wormer")))
            found = *it;
    ASSERT_NE(found, nullptr);
    page->tvTreatments->setCurrentItem(found);
    ASSERT_TRUE(page->btnDeleteTreatment->isEnabled());
    page->btnDeleteTreatment->click();
    EXPECT_EQ(h.TreatmentList.Count(), 0);
    ASSERT_EQ(page->tvTreatments->topLevelItemCount(), 1);
    EXPECT_EQ(page->tvTreatments->topLevelItem(0)->text(0), QStringLiteral("Cured"));
    EXPECT_FALSE(page->btnDeleteTreatment->isEnabled());
    EXPECT_FALSE(page->btnReport->isEnabled());
}

TEST_F(HorseTreatmentsPageTest, QuarantineLabelFollowsTheDate)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Isolated")));
    h.TreatmentList.SetHorseOKToStartDate(ClockToday().addDays(10));
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->paQuarantine->isVisible());
    EXPECT_TRUE(page->imgQuarantineStatus->isVisible());
    EXPECT_EQ(page->lblOKToStartDate->text(),
              PagesText("QuarantineTxt") + QStringLiteral(" --> ") +
                  ClockToday().addDays(10).toString(GFormatSettings().ShortDateFormat));

    // A date in the past ends the quarantine.
    page->dtpOKToStartDate->setDate(ClockToday().addDays(-1));
    EXPECT_EQ(h.TreatmentList.HorseOKToStartDate(), ClockToday().addDays(-1));
    EXPECT_EQ(page->lblOKToStartDate->text(), PagesText("NoQuarantineTxt"));
    EXPECT_FALSE(page->imgQuarantineStatus->isVisible());
    EXPECT_EQ(page->dtpOKToStartDate->date(), ClockToday());
}

TEST_F(HorseTreatmentsPageTest, SearchLinkShowsTheNameAsTyped)
{
    TDeploymentSettings settings = DeploymentSettings();
    settings.WebSearchURL = QStringLiteral("https://search.example.org/?q=");
    SetDeploymentSettings(settings);
    TxNames().AddUserTreatment(ttVet, QStringLiteral("Dental check & co"));
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Teeth")));
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    page->btnNewTreatment->click();
    EXPECT_EQ(page->lblTreatmentURL->text(), PagesText("SearchWebTxt") + QStringLiteral(": Dental check & co"));
    EXPECT_EQ(page->lblTreatmentURL->toolTip(), QStringLiteral("https://search.example.org/?q=Dental check & co"));
}

TEST_F(HorseTreatmentsPageTest, ReportsAreUtf8WithBomAndShowNamesAsText)
{
    auto mare = MakeMare(QStringLiteral("<b>Bold</b>"));
    mare->TreatmentList.AddTreatment(TxTreatment(ttVet, QStringLiteral("<i>Rasp</i>")));
    TxNames().AddUserTreatment(ttVet, QStringLiteral("<i>Rasp</i>"));
    THorse& h = PagesAdd(std::move(mare));
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    auto* view = PagesViews.Named(QStringLiteral("wbTreatment"));
    ASSERT_NE(view, nullptr);

    struct TCase {
        const char* Name;
        bool List;
        const char* Escaped;
        const char* Raw;
    } cases[] = {{"list", true, "&lt;b&gt;Bold&lt;/b&gt;", "<b>Bold</b>"},
                 {"single", false, "&lt;i&gt;Rasp&lt;/i&gt;", "<i>Rasp</i>"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.List) {
            page->btnDeleteWbTreatment->click();
            page->btnNewTreatment->click();
            page->cbTreatmentName->setCurrentIndex(page->cbTreatmentName->findText(QStringLiteral("<i>Rasp</i>")));
            page->cbTreatmentName->activated(page->cbTreatmentName->currentIndex());
        }
        const int loads = view->Loads;
        page->btnShowHTMLClick(c.List);
        EXPECT_EQ(page->wbTreatmentShown, c.List ? 0 : 1);
        EXPECT_EQ(view->Loads, loads + 1);
        EXPECT_TRUE(page->paWBTreatments->isVisible());
        QFile file(TPreferences::TempTreatmentHTMLFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.contains(c.Escaped));
        EXPECT_FALSE(bytes.contains(c.Raw));
    }
}

} // namespace

namespace {

TEST_F(HorseTreatmentsPageTest, ReturnOnATypeNodeSelectedByItsTextStartsThatType)
{
    TxNames().AddUserTreatment(ttWorm, QStringLiteral("Spring wormer"));
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Keys")));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->btnTreatmentsClick();
    THorseTreatmentsPage* page = w->TreatmentsPage();
    w->SelectTreatmentTypeNode(TreatmentTypeName(ttWorm));
    QTreeWidgetItem* current = page->tvTreatments->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(0), TreatmentTypeName(ttWorm));
    EXPECT_TRUE(current->isExpanded());
    page->tvTreatments->setFocus();
    QTest::keyClick(page->tvTreatments, Qt::Key_Return);
    ASSERT_NE(page->SelectedTreatment(), nullptr);
    EXPECT_EQ(page->SelectedTreatment()->TreatmentType(), ttWorm);
    EXPECT_EQ(page->cbTreatmentName->currentText(), QStringLiteral("Spring wormer"));
}

} // namespace
