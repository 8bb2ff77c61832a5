// The horse window's treatments page, offscreen: new treatments, the done state, the
// refused second edit and the refused store, deleting, the quarantine, the search link
// and the two reports.
#include "HorsePagesTestSupport.h"
#include "common/AnsweringCloseAsker.h"
#include "common/TestFiles.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/DeploymentSettings.h"
#include "horsewindows/horse/HorseTreatmentsPage.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/holder/uLNVClasses.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseWindowClose.h"
#include "register/stable/uUserData.h"
#include "register/treatments/uTreatments.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Fixture for the treatments page: SetUp gives a fresh name holder, one breed, an empty
// user-treatment organizer and the active country set in it.
class HorseTreatmentsPageTest : public THorsePagesTest {
protected:
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        // The holder of the treatment names; it starts the breed collections afresh.
        GLnvClasses() = std::make_unique<TLnvClasses>();
        // Replacing the holder leaves the breed collections empty, so one warm-blood breed with id
        // 1 is registered in the standard breeds.
        auto breed = std::make_shared<TBreed>();
        breed->BreedID = 1;
        breed->GlobalName = QStringLiteral("Sample warm blood");
        breed->MaleWeight = 550;
        breed->FemaleWeight = 500;
        breed->BloodType = btWarmBlood;
        GStandardBreeds()->AddBreed(breed);
        // An empty organizer: there are no treatment names until a test adds them, which the
        // nameless-store test relies on.
        GLnvClasses()->UserTreatments = std::make_unique<TTreatmentDescriptorsOrganizer>();
        // The active country is added and made active, so the names the tests add go into its
        // list.
        TxNames().AddCountry(TPreferences::ActiveCountry());
        TxNames().SetActiveCountry(TPreferences::ActiveCountry());
    }
    // Shortcut to the user treatment names; valid only after SetUp has replaced the holder.
    static TTreatmentDescriptorsOrganizer& TxNames() { return *GLnvClasses()->UserTreatments; }

    // The window of Horse on its treatments page.
    THorseTreatmentsPage* TxOpen(THorse& Horse)
    {
        // Returns null when the window does not open, or when the treatments button does not bring
        // up the page.
        TfrmHorse* w = PagesOpen(Horse);
        if (!w)
            return nullptr;
        w->btnTreatmentsClick();
        return w->IsPageShown(hpTreatments) ? PagesPage<THorseTreatmentsPage>(w, hpTreatments) : nullptr;
    }
    // A treatment that is initialized and then given a type and a name; nothing else is set.
    static std::unique_ptr<TTreatment> TxTreatment(TTreatmentType Type, const QString& Name)
    {
        auto t = std::make_unique<TTreatment>();
        t->Initialize();
        t->SetTreatmentType(Type);
        t->SetTreatmentName(Name);
        return t;
    }
};

// A horse with no treatments gets a new vet treatment with the only vet name, and a second edit
// while one is open is refused.
TEST_F(HorseTreatmentsPageTest, NewTreatmentOnAHorseWithoutTreatmentsIsAVetTreatment)
{
    TxNames().AddUserTreatment(ttVet, QStringLiteral("Check-up"));
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Fresh")));
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    auto* tvTreatments = PagesChild<QTreeWidget>(page->Page(), "tvTreatments");
    auto* btnNewTreatment = PagesChild<QPushButton>(page->Page(), "btnNewTreatment");
    auto* cbTreatmentName = PagesChild<QComboBox>(page->Page(), "cbTreatmentName");
    auto* paTreatmentControls = PagesChild<QWidget>(page->Page(), "paTreatmentControls");
    auto* btnControlsToTreatment = PagesChild<QPushButton>(page->Page(), "btnControlsToTreatment");
    // The tree's root item carries the horse's name.
    EXPECT_EQ(tvTreatments->topLevelItem(0)->text(0), QStringLiteral("Fresh"));
    ASSERT_TRUE(btnNewTreatment->isEnabled());
    btnNewTreatment->click();
    ASSERT_NE(page->SelectedTreatment(), nullptr);
    EXPECT_TRUE(page->SelectedTreatmentIsNew());
    EXPECT_EQ(page->SelectedTreatment()->TreatmentType(), ttVet);
    EXPECT_EQ(cbTreatmentName->currentText(), QStringLiteral("Check-up"));
    EXPECT_TRUE(paTreatmentControls->isVisible());
    // The new button stays disabled while an editor is open.
    EXPECT_FALSE(btnNewTreatment->isEnabled());

    // Stored: one treatment in the list, the editor closed.
    btnControlsToTreatment->click();
    // Storing adds the treatment, closes the panel and clears the selection.
    ASSERT_EQ(h.TreatmentList.Count(), 1);
    EXPECT_EQ(h.TreatmentList.GetTreatment(0)->TreatmentName(), QStringLiteral("Check-up"));
    EXPECT_FALSE(paTreatmentControls->isVisible());
    EXPECT_EQ(page->SelectedTreatment(), nullptr);

    // A second edit while one is open is refused.
    btnNewTreatment->click();
    // A new editor is opened again so the refusal can be tried.
    ASSERT_NE(page->SelectedTreatment(), nullptr);
    TTreatment* open = page->SelectedTreatment();
    PagesNotifier.Messages.clear();
    // A double-click on the tree while editing shows the close-window message and keeps the open
    // treatment selected.
    page->tvTreatmentsDblClick();
    EXPECT_EQ(PagesNotifier.Messages, QStringList{PagesText("CloseTreatmentWindowTxt")});
    EXPECT_EQ(page->SelectedTreatment(), open);
}

// Showing the page adds nothing to the user's list of names (it is the user's file); the
// horse's own names are offered beside the list's when a treatment is edited.
TEST_F(HorseTreatmentsPageTest, ShowingThePageKeepsTheNameListAndOffersTheHorsesNames)
{
    // The horse's names are Beskjæring and trimming; trimming differs from the list's Trimming
    // only in case.
    TxNames().AddUserTreatment(ttShoe, QStringLiteral("Trimming"));
    auto mare = MakeMare(QStringLiteral("Shod"));
    for (const char* name : {"Beskj\u00e6ring", "trimming"})
        mare->TreatmentList.AddTreatment(TxTreatment(ttShoe, QString::fromUtf8(name)));
    mare->TreatmentList.AddTreatment(TxTreatment(ttVet, QStringLiteral("Dental check")));
    THorse& h = PagesAdd(std::move(mare));
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    // Opening the page leaves the user list as it was: one shoe name and no vet names, though the
    // horse has a vet treatment.
    for (const TTreatmentType type : {ttShoe, ttVet})
        EXPECT_EQ(TxNames().GetTreatmentNames(type),
                  type == ttShoe ? QStringList{QStringLiteral("Trimming")} : QStringList());

    PagesChild<QPushButton>(page->Page(), "btnNewTreatment")->click();
    ASSERT_NE(page->SelectedTreatment(), nullptr);
    auto* types = PagesChild<QComboBox>(page->Page(), "cbTreatmenttype");
    auto* names = PagesChild<QComboBox>(page->Page(), "cbTreatmentName");
    types->setCurrentIndex(ttShoe);
    // activated is emitted by hand because setCurrentIndex alone does not emit it; the offered
    // names are read after it.
    types->activated(ttShoe);
    QStringList offered;
    for (int i = 0; i < names->count(); ++i)
        offered << names->itemText(i);
    // The list's name comes first, then the horse's shoe names not already offered; trimming is
    // left out beside Trimming, and the vet name is not offered for shoes.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Trimming"), QString::fromUtf8("Beskj\u00e6ring")}));
    EXPECT_EQ(TxNames().GetTreatmentNames(ttShoe), QStringList{QStringLiteral("Trimming")});
}

TEST_F(HorseTreatmentsPageTest, DoneWithinAWeekDisablesTheDoneButton)
{
    TxNames().AddUserTreatment(ttVet, QStringLiteral("Check-up"));
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Done")));
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    auto* btnNewTreatment = PagesChild<QPushButton>(page->Page(), "btnNewTreatment");
    auto* btnTreatmentDone = PagesChild<QPushButton>(page->Page(), "btnTreatmentDone");
    auto* btnResetDoneDate = PagesChild<QPushButton>(page->Page(), "btnResetDoneDate");
    btnNewTreatment->click();
    ASSERT_NE(page->SelectedTreatment(), nullptr);
    EXPECT_TRUE(btnTreatmentDone->isEnabled());
    // Each case sets the done date Days from today: 0 and 7 days count as done (button off, date
    // on its text), 8 days ahead does not.
    struct TCase {
        int Days;
        bool Done;
    } cases[] = {{7, true}, {8, false}, {0, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Days);
        const QDate done = ClockToday().addDays(c.Days);
        page->SelectedTreatment()->SetDoneDate(done);
        page->ShowTreatmentDoneState();
        EXPECT_EQ(btnTreatmentDone->isEnabled(), !c.Done);
        EXPECT_EQ(btnTreatmentDone->text().contains(done.toString(GFormatSettings().ShortDateFormat)), c.Done);
    }
    // Resetting brings back the initial done date and enables the button again.
    btnResetDoneDate->click();
    EXPECT_EQ(page->SelectedTreatment()->DoneDate(), TTreatment::InitialDonedate());
    EXPECT_TRUE(btnTreatmentDone->isEnabled());
}

TEST_F(HorseTreatmentsPageTest, StoringWithoutANameWarnsAndKeepsTheEditorOpen)
{
    // A country without treatment names.
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Nameless")));
    // SetUp added no names, so the name box is empty.
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    auto* btnNewTreatment = PagesChild<QPushButton>(page->Page(), "btnNewTreatment");
    auto* cbTreatmentName = PagesChild<QComboBox>(page->Page(), "cbTreatmentName");
    auto* btnControlsToTreatment = PagesChild<QPushButton>(page->Page(), "btnControlsToTreatment");
    auto* paTreatmentControls = PagesChild<QWidget>(page->Page(), "paTreatmentControls");
    auto* btnCancelTreatment = PagesChild<QPushButton>(page->Page(), "btnCancelTreatment");
    btnNewTreatment->click();
    ASSERT_NE(page->SelectedTreatment(), nullptr);
    EXPECT_EQ(cbTreatmentName->count(), 0);
    PagesNotifier.Messages.clear();
    // Storing without a name gives one message (the name text plus the lowered not-selected text),
    // stores nothing and keeps the editor open.
    btnControlsToTreatment->click();
    EXPECT_EQ(PagesNotifier.Messages,
              QStringList{PagesText("TreatmentNameTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("NotSelectedTxt"))});
    EXPECT_EQ(h.TreatmentList.Count(), 0);
    EXPECT_TRUE(paTreatmentControls->isVisible());
    EXPECT_NE(page->SelectedTreatment(), nullptr);

    // The window's write-back stores nothing either.
    PagesOpen(h)->ControlsToHorse();
    // The window's controls written back add no treatment while the name is missing.
    EXPECT_EQ(h.TreatmentList.Count(), 0);
    // Cancel closes the editor and drops the selection.
    btnCancelTreatment->click();
    EXPECT_FALSE(paTreatmentControls->isVisible());
    EXPECT_EQ(page->SelectedTreatment(), nullptr);
}

TEST_F(HorseTreatmentsPageTest, DeletingTheLastTreatmentLeavesTheRoot)
{
    auto mare = MakeMare(QStringLiteral("Cured"));
    mare->TreatmentList.AddTreatment(TxTreatment(ttWorm, QStringLiteral("Wormer")));
    THorse& h = PagesAdd(std::move(mare));
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    auto* tvTreatments = PagesChild<QTreeWidget>(page->Page(), "tvTreatments");
    auto* btnDeleteTreatment = PagesChild<QPushButton>(page->Page(), "btnDeleteTreatment");
    auto* btnReport = PagesChild<QPushButton>(page->Page(), "btnReport");
    // The root is kept to check that it survives the deletion.
    QTreeWidgetItem* root = tvTreatments->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    QTreeWidgetItem* found = nullptr;
    // The treatment's item is found by its text ending with the name, wherever it sits in the
    // tree.
    for (QTreeWidgetItemIterator it(tvTreatments); *it; ++it)
        if ((*it)->text(0).endsWith(QStringLiteral("Wormer")))
            found = *it;
    ASSERT_NE(found, nullptr);
    tvTreatments->setCurrentItem(found);
    ASSERT_TRUE(btnDeleteTreatment->isEnabled());
    btnDeleteTreatment->click();
    EXPECT_EQ(h.TreatmentList.Count(), 0);
    // After the delete only the root is left, and the delete and report buttons turn off.
    ASSERT_EQ(tvTreatments->topLevelItemCount(), 1);
    EXPECT_EQ(tvTreatments->topLevelItem(0)->text(0), QStringLiteral("Cured"));
    EXPECT_FALSE(btnDeleteTreatment->isEnabled());
    EXPECT_FALSE(btnReport->isEnabled());
}

TEST_F(HorseTreatmentsPageTest, QuarantineLabelFollowsTheDate)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Isolated")));
    // An OK-to-start date ten days ahead puts the horse in quarantine before the page opens.
    h.TreatmentList.SetHorseOKToStartDate(ClockToday().addDays(10));
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    auto* paQuarantine = PagesChild<QWidget>(page->Page(), "paQuarantine");
    auto* imgQuarantineStatus = PagesChild<QLabel>(page->Page(), "imgQuarantineStatus");
    auto* lblOKToStartDate = PagesChild<QLabel>(page->Page(), "lblOKToStartDate");
    auto* dtpOKToStartDate = PagesChild<QDateEdit>(page->Page(), "dtpOKToStartDate");
    EXPECT_TRUE(paQuarantine->isVisible());
    EXPECT_TRUE(imgQuarantineStatus->isVisible());
    // The label joins the quarantine text, an arrow and the date in the short date format.
    EXPECT_EQ(lblOKToStartDate->text(),
              PagesText("QuarantineTxt") + QStringLiteral(" --> ") +
                  ClockToday().addDays(10).toString(GFormatSettings().ShortDateFormat));

    // A date in the past ends the quarantine.
    dtpOKToStartDate->setDate(ClockToday().addDays(-1));
    // The past date set in the edit is written to the treatment list, ends the quarantine and
    // hides the status image.
    EXPECT_EQ(h.TreatmentList.HorseOKToStartDate(), ClockToday().addDays(-1));
    EXPECT_EQ(lblOKToStartDate->text(), PagesText("NoQuarantineTxt"));
    EXPECT_FALSE(imgQuarantineStatus->isVisible());
    // The date edit then shows today rather than the past date stored.
    EXPECT_EQ(dtpOKToStartDate->date(), ClockToday());
}

TEST_F(HorseTreatmentsPageTest, SearchLinkShowsTheNameAsTyped)
{
    // A copy of the deployment settings with a search prefix is installed for this test.
    TDeploymentSettings settings = DeploymentSettings();
    settings.WebSearchURL = QStringLiteral("https://search.example.org/?q=");
    SetDeploymentSettings(settings);
    // The name contains an ampersand, to check that it is shown unchanged.
    TxNames().AddUserTreatment(ttVet, QStringLiteral("Dental check & co"));
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Teeth")));
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    auto* btnNewTreatment = PagesChild<QPushButton>(page->Page(), "btnNewTreatment");
    auto* lblTreatmentURL = PagesChild<QLabel>(page->Page(), "lblTreatmentURL");
    btnNewTreatment->click();
    // The label and the tooltip both carry the name as typed; the tooltip appends it to the search
    // prefix without encoding.
    EXPECT_EQ(lblTreatmentURL->text(), PagesText("SearchWebTxt") + QStringLiteral(": Dental check & co"));
    EXPECT_EQ(lblTreatmentURL->toolTip(), QStringLiteral("https://search.example.org/?q=Dental check & co"));
}

TEST_F(HorseTreatmentsPageTest, ReportsAreUtf8WithBomAndShowNamesAsText)
{
    // Both the horse's name and the treatment's name carry HTML tags, so the reports must escape
    // them.
    auto mare = MakeMare(QStringLiteral("<b>Bold</b>"));
    mare->TreatmentList.AddTreatment(TxTreatment(ttVet, QStringLiteral("<i>Rasp</i>")));
    TxNames().AddUserTreatment(ttVet, QStringLiteral("<i>Rasp</i>"));
    THorse& h = PagesAdd(std::move(mare));
    THorseTreatmentsPage* page = TxOpen(h);
    ASSERT_NE(page, nullptr);
    auto* btnDeleteWbTreatment = PagesChild<QPushButton>(page->Page(), "btnDeleteWbTreatment");
    auto* btnNewTreatment = PagesChild<QPushButton>(page->Page(), "btnNewTreatment");
    auto* cbTreatmentName = PagesChild<QComboBox>(page->Page(), "cbTreatmentName");
    auto* paWBTreatments = PagesChild<QWidget>(page->Page(), "paWBTreatments");
    auto* view = PagesViews.Named(QStringLiteral("wbTreatment"));
    ASSERT_NE(view, nullptr);

    // The list report shows the horse's name, the single report the treatment's name; each must
    // appear escaped and never raw.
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
            // For the single report the report view is closed, a new treatment is opened and the
            // tagged name is chosen, with activated emitted by hand.
            btnDeleteWbTreatment->click();
            btnNewTreatment->click();
            cbTreatmentName->setCurrentIndex(cbTreatmentName->findText(QStringLiteral("<i>Rasp</i>")));
            cbTreatmentName->activated(cbTreatmentName->currentIndex());
        }
        const int loads = view->Loads;
        // wbTreatmentShown is 0 for the list and 1 for a single treatment; each call loads the
        // view once.
        page->btnShowHTMLClick(c.List);
        EXPECT_EQ(page->wbTreatmentShown, c.List ? 0 : 1);
        EXPECT_EQ(view->Loads, loads + 1);
        EXPECT_TRUE(paWBTreatments->isVisible());
        QFile file(TPreferences::TempTreatmentHTMLFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The temp file starts with the UTF-8 byte order mark.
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
    THorseTreatmentsPage* page = PagesPage<THorseTreatmentsPage>(w, hpTreatments);
    ASSERT_NE(page, nullptr);
    auto* tvTreatments = PagesChild<QTreeWidget>(page->Page(), "tvTreatments");
    auto* cbTreatmentName = PagesChild<QComboBox>(page->Page(), "cbTreatmentName");
    // Selecting the worm node by its text makes it current and expands it.
    page->SelectTreatmentTypeNode(TreatmentTypeName(ttWorm));
    QTreeWidgetItem* current = tvTreatments->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(0), TreatmentTypeName(ttWorm));
    EXPECT_TRUE(current->isExpanded());
    tvTreatments->setFocus();
    // Return on a type node starts a new treatment of that type, with that type's only name.
    QTest::keyClick(tvTreatments, Qt::Key_Return);
    ASSERT_NE(page->SelectedTreatment(), nullptr);
    EXPECT_EQ(page->SelectedTreatment()->TreatmentType(), ttWorm);
    EXPECT_EQ(cbTreatmentName->currentText(), QStringLiteral("Spring wormer"));
}

} // namespace

namespace {

// The editor's store ("Lagre") writes the register's file at once: the horse as last
// saved with the treatment, so a ration change not yet answered stays out of the file.
// The window's close then asks only about that change, and its No keeps the treatment.
TEST_F(HorseTreatmentsPageTest, StoreWritesTheTreatmentAtOnceAndTheCloseKeepsIt)
{
    TxNames().AddUserTreatment(ttVet, QStringLiteral("Tannkontroll"));
    // The first pass changes only the treatment; the second also changes the ration after the last
    // save.
    for (const bool rationChanged : {false, true}) {
        SCOPED_TRACE(rationChanged ? "ration changed" : "nothing else changed");
        THorse& h = PagesAdd(MakeMare(QStringLiteral("Storm")),
                             rationChanged ? QStringLiteral("Changed yard") : QStringLiteral("Quiet yard"));
        h.SetLastUpdated(QDate(2026, 11, 30));
        const int hay = h.FeedList->FeedIDs().first();
        const double kilo = h.FeedList->GetKilo(hay);
        // The register is saved first, so the file holds the horse as last saved before the page
        // opens.
        ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
        TAnsweringCloseAsker asker;
        // The asker answers every close question with hcKeepLastSaved.
        asker.Answer = hcKeepLastSaved;
        THorseTreatmentsPage* page = TxOpen(h);
        ASSERT_NE(page, nullptr);
        // In the ration-changed pass the hay's kilo goes up by one without a save.
        if (rationChanged)
            h.FeedList->GetInfo(hay)->SetKilo(kilo + 1);
        PagesChild<QPushButton>(page->Page(), "btnNewTreatment")->click();
        ASSERT_NE(page->SelectedTreatment(), nullptr);
        PagesChild<QDateEdit>(page->Page(), "dtpPlannedDate")->setDate(QDate(2026, 12, 23));
        // The planned date goes in through its edit, while the done date is set on the treatment
        // directly.
        page->SelectedTreatment()->SetDoneDate(QDate(2026, 12, 23));

        PagesChild<QPushButton>(page->Page(), "btnControlsToTreatment")->click();

        // Right after the store the file holds the treatment and its done date, but not the
        // unsaved kilo written with five decimals.
        const QString file = QString::fromUtf8(ReadFileBytes(UserDataFileName()));
        EXPECT_TRUE(file.contains(QStringLiteral("<TreatmentName>Tannkontroll</TreatmentName>")));
        EXPECT_TRUE(file.contains(QStringLiteral("<DoneDate>23/12/2026</DoneDate>")));
        EXPECT_FALSE(file.contains(QStringLiteral("<Kilo>%1</Kilo>").arg(kilo + 1, 0, 'f', 5)));
        QPointer<TfrmHorse> window = PagesOpen(h);
        // Closing and then flushing deferred deletes destroys the window, so the QPointer reads
        // null.
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());

        // Only the ration change brings a question; after the answer the kilo is back, and the
        // treatment is still in memory and in the file.
        EXPECT_EQ(asker.Asked.size(), rationChanged ? 1 : 0);
        EXPECT_DOUBLE_EQ(h.FeedList->GetKilo(hay), kilo);
        ASSERT_EQ(h.TreatmentList.Count(), 1);
        EXPECT_EQ(h.TreatmentList.GetTreatment(0)->DoneDate(), QDate(2026, 12, 23));
        EXPECT_TRUE(ReadFileBytes(UserDataFileName()).contains("<TreatmentName>Tannkontroll</TreatmentName>"));
    }
}

// A new treatment's editor opened and left as it opened is no change: the window closes
// without a question and the horse gets no treatment. A value typed in it is a change the
// close asks about, and No takes it away.
TEST_F(HorseTreatmentsPageTest, AnEditorLeftAsItOpenedIsNoChangeAtTheClose)
{
    TxNames().AddUserTreatment(ttVet, QStringLiteral("Tannkontroll"));
    // One pass leaves the new editor untouched; the other types a cost into it.
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "a cost typed" : "left as it opened");
        THorse& h = PagesAdd(MakeMare(QStringLiteral("Storm")), typed ? QStringLiteral("Typed yard") : QStringLiteral("Left yard"));
        TAnsweringCloseAsker asker;
        asker.Answer = hcKeepLastSaved;
        THorseTreatmentsPage* page = TxOpen(h);
        ASSERT_NE(page, nullptr);
        PagesChild<QPushButton>(page->Page(), "btnNewTreatment")->click();
        ASSERT_NE(page->SelectedTreatment(), nullptr);
        if (typed) {
            auto* cost = PagesChild<QDoubleSpinBox>(page->Page(), "nfCost");
            ASSERT_NE(cost, nullptr);
            // The spin box gets the focus and its text is selected, so the typed 450 replaces its
            // value.
            cost->setFocus();
            cost->selectAll();
            QTest::keyClicks(cost, QStringLiteral("450"));
        }
        QPointer<TfrmHorse> window = PagesOpen(h);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());

        // Only the typed pass is asked; in both passes the horse ends with no treatment.
        EXPECT_EQ(asker.Asked.size(), typed ? 1 : 0);
        EXPECT_EQ(h.TreatmentList.Count(), 0);
    }
}

} // namespace
