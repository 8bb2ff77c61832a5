// The stable window's horse groups page, offscreen: making groups and activities through
// the name box, the activity editor, the model horse's window (also when the group goes)
// and the printed reports.
#include "HorsePagesTestSupport.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "common/RecordingNewHorseDialog.h"
#include "common/TestFiles.h"
#include "common/ScriptedTextInput.h"
#include "common/ui/ShotSupport.h"
#include "horsewindows/stable/frmStable.h"
#include "foundation/ui/images/uImageLists.h"
#include "horsewindows/stable/StableGroupPrint.h"
#include "horsewindows/stable/StableGroupsPage.h"
#include "horsewindows/stable/StableInformationPage.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseWindowClose.h"
#include "register/stable/uHorseGroups.h"
#include "register/stable/uUserData.h"
#include "foundation/text/uBase64.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QApplication>
#include <QDateEdit>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Answers the close prompt of a changed horse window: it records each horse's name and whether
// deleting was offered, and always answers save.
class TGpCloseAsker : public IHorseCloseAsker {
public:
    THorseCloseChoice AskSaveChangedHorse(const QString& HorseName, const QStringList&, bool AllowDelete) override
    {
        Asked << HorseName;
        AllowedDelete << AllowDelete;
        return hcSave;
    }
    QStringList Asked;
    QList<bool> AllowedDelete;
};

class StableGroupsPageTest : public THorsePagesTest {
protected:
    // Each test starts with the pages area as the active window, where the stable and horse
    // windows open.
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        PagesArea.activateWindow();
        QApplication::setActiveWindow(&PagesArea);
    }

    // An activity of two horses from 1 March 2026, Days long.
    static std::unique_ptr<THorseGroupActivity> GpActivity(const QString& Name, int Days)
    {
        auto activity = std::make_unique<THorseGroupActivity>();
        activity->ActivityName = Name;
        activity->HorseCount = 2;
        activity->Duration = Days;
        // A fixed start date lets the report tests compare exact header text and document names.
        activity->StartDate = QDate(2026, 3, 1);
        return activity;
    }
    static TStable& GpStable(const QString& Name)
    {
        // The stable collection takes ownership; the returned reference stays usable while the
        // collection keeps the stable.
        auto owned = std::make_unique<TStable>(Name);
        TStable& s = *owned;
        GStableCollection().AddStable(std::move(owned));
        return s;
    }
    // Stable's window on its horse groups page.
    static TfrmStableInfo* GpOpen(TStable& Stable)
    {
        // The window is opened through the stable and then looked up in the registered window
        // book. Null is returned when there is no book or no window, which callers assert against.
        Stable.ShowfrmStableInfo();
        auto* book = RegisteredHorseStableWindowBook();
        auto* w = book ? qobject_cast<TfrmStableInfo*>(book->StableWindowOf(&Stable)) : nullptr;
        if (w)
            w->ShowPage(w->Page<TStableGroupsPage>());
        return w;
    }
    template <typename W>
    static W* Gp(TfrmStableInfo* Window, const char* Name)
    {
        // A missing child fails the test with its object name, and null is still returned.
        W* w = PagesChild<W>(Window, Name);
        EXPECT_NE(w, nullptr) << Name;
        return w;
    }
    // The tree's node of Group (letter case ignored), or of its activity of that name.
    static QTreeWidgetItem* GpNode(TfrmStableInfo* Window, const QString& Group, const QString& Activity = QString())
    {
        // Groups are the children of the tree's first top-level item and are matched ignoring
        // letter case.
        QTreeWidgetItem* root = Gp<QTreeWidget>(Window, "tvHorsegroups")->topLevelItem(0);
        QTreeWidgetItem* group = nullptr;
        for (int i = 0; root && i < root->childCount(); ++i)
            if (root->child(i)->text(0).compare(Group, Qt::CaseInsensitive) == 0)
                group = root->child(i);
        if (!group || Activity.isEmpty())
            return group;
        // An activity node's text is its name followed by a space and more, so the prefix includes
        // the space: Activity1 matches "Activity1 ..." but not "Activity10 ...", whose tenth
        // character is 0.
        for (int i = 0; i < group->childCount(); ++i)
            if (group->child(i)->text(0).startsWith(Activity + u' '))
                return group->child(i);
        return nullptr;
    }
    static void GpSelect(TfrmStableInfo* Window, const QString& Group, const QString& Activity = QString())
    {
        QTreeWidgetItem* node = GpNode(Window, Group, Activity);
        ASSERT_NE(node, nullptr) << Group.toStdString() << " " << Activity.toStdString();
        Gp<QTreeWidget>(Window, "tvHorsegroups")->setCurrentItem(node);
    }
    static void GpSettle()
    {
        // Posted events run first, then deferred deletions are delivered, so objects scheduled for
        // deletion are destroyed before the test checks them.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static int GpPdfPages(const QString& File)
    {
        QFile f(File);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray pdf = f.readAll();
        // Page objects are counted by "/Type /Page" followed by a newline, space, slash or '>'.
        // This leaves out "/Type /Pages", whose next character is s. A file that cannot be opened
        // gives -1.
        return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/") +
                                pdf.count("/Type /Page>"));
    }
};

TEST_F(StableGroupsPageTest, GroupsAndActivitiesAreNamedEditedAndOpenTheirHorse)
{
    TRecordingNewHorseDialog dialog;
    TStable& yard = GpStable(QStringLiteral("Group Yard"));
    TfrmStableInfo* w = GpOpen(yard);
    ASSERT_NE(w, nullptr);
    TStableGroupsPage* page = w->Page<TStableGroupsPage>();
    ASSERT_NE(page, nullptr);
    // With no group yet, delete is disabled and the group report tab is hidden.
    EXPECT_FALSE(Gp<QToolButton>(w, "btnDeleteHorseGroup")->isEnabled());
    EXPECT_FALSE(Gp<QTabWidget>(w, "pcGroupReports")->isTabVisible(Gp<QTabWidget>(w, "pcGroupReports")->indexOf(Gp<QWidget>(w, "tsHorseGroupReport"))));

    // First group: Cancel takes "Horse group1"; its node is selected and the memo shows it.
    {
        // A nullopt answer stands for Cancel, which still makes the group under the proposed
        // default name.
        TScriptedTextInput input({std::nullopt});
        Gp<QToolButton>(w, "btnNewHorseGroup")->click();
        ASSERT_EQ(input.Questions.size(), 1);
        EXPECT_EQ(input.Questions[0].Default, QStringLiteral("Horse group1"));
    }
    ASSERT_EQ(yard.HorseGroups().Count(), 1);
    THorseGroup* group = yard.HorseGroups().GetHorseGroup(0);
    EXPECT_EQ(group->GroupName, QStringLiteral("Horse group1"));
    EXPECT_EQ(page->SelectedGroup(), group);
    EXPECT_TRUE(Gp<QWidget>(w, "paInfoMemo")->isVisibleTo(w));
    EXPECT_EQ(Gp<QLabel>(w, "paInfoMemoHeader")->text(), QStringLiteral("Horse group1"));
    // The first message shown starts with the group activities info text.
    EXPECT_TRUE(PagesNotifier.Messages.value(0).startsWith(T("GroupActivitiesInfoTxt")));
    EXPECT_TRUE(Gp<QToolButton>(w, "btnDeleteHorseGroup")->isEnabled());

    // A taken name, in other letters, is asked again.
    {
        // The taken name in other letter case is refused and asked for again; Mares is accepted,
        // so there are two questions and two groups.
        TScriptedTextInput input({QStringLiteral("horse group1"), QStringLiteral("Mares")});
        Gp<QToolButton>(w, "btnNewHorseGroup")->click();
        EXPECT_EQ(input.Questions.size(), 2);
    }
    EXPECT_EQ(yard.HorseGroups().Count(), 2);

    // First activity: the new-horse dialog on its horse, then the horse's window.
    GpSelect(w, QStringLiteral("Horse group1"));
    {
        // With no scripted answers the activity is named Activity1, and the new-horse dialog is
        // offered that name, a space and the horse word.
        TScriptedTextInput input;
        Gp<QToolButton>(w, "btnAddActivity")->click();
    }
    ASSERT_EQ(group->ActivityCount(), 1);
    THorseGroupActivity* first = group->GetActivity(0);
    EXPECT_EQ(first->ActivityName, QStringLiteral("Activity1"));
    EXPECT_EQ(dialog.ProposedNames, QStringList{QStringLiteral("Activity1 ") + PagesText("HorseTxt")});
    auto* book = RegisteredHorseStableWindowBook();
    // Adding the activity opens its horse's window. The activity stays selected with its data
    // panel visible.
    EXPECT_NE(book->HorseWindowOf(first->ActivityHorse.get()), nullptr);
    EXPECT_EQ(page->SelectedActivity(), first);
    EXPECT_TRUE(Gp<QWidget>(w, "paGroupHorseActivityData")->isVisibleTo(w));

    // A second activity follows the first.
    PagesArea.setActiveSubWindow(w);
    GpSelect(w, QStringLiteral("Horse group1"));
    {
        TScriptedTextInput input;
        Gp<QToolButton>(w, "btnAddActivity")->click();
    }
    ASSERT_EQ(group->ActivityCount(), 2);
    THorseGroupActivity* second = group->GetActivity(1);
    // A new activity starts the day after the group's previous activity ends.
    EXPECT_EQ(second->StartDate, first->EndDate().addDays(1));
    const QDate secondStart = second->StartDate;

    // The editor: notes only move nothing; a longer duration moves the second activity.
    GpSelect(w, QStringLiteral("Horse group1"), QStringLiteral("Activity1"));
    ASSERT_EQ(page->SelectedActivity(), first);
    EXPECT_EQ(Gp<QLineEdit>(w, "edName")->text(), QStringLiteral("Activity1"));
    // Changing only the notes and pressing done keeps the second activity's start and closes the
    // data panel.
    Gp<QPlainTextEdit>(w, "edNotes")->setPlainText(QStringLiteral("Grazing first"));
    Gp<QToolButton>(w, "btnEditHorseGroupDone")->click();
    EXPECT_EQ(first->Notes, QStringLiteral("Grazing first"));
    EXPECT_EQ(second->StartDate, secondStart);
    EXPECT_FALSE(Gp<QWidget>(w, "paGroupHorseActivityData")->isVisibleTo(w));

    GpSelect(w, QStringLiteral("Horse group1"), QStringLiteral("Activity1"));
    // Five more days on the first activity push the second activity's start by exactly five days,
    // and its node is still found.
    Gp<QSpinBox>(w, "edDuration")->setValue(first->Duration + 5);
    Gp<QToolButton>(w, "btnEditHorseGroupDone")->click();
    EXPECT_EQ(second->StartDate, secondStart.addDays(5));
    EXPECT_NE(GpNode(w, QStringLiteral("Horse group1"), QStringLiteral("Activity2")), nullptr);

    // The information page shows the groups' picture.
    auto* picture = w->findChild<QLabel*>(QStringLiteral("imgHorseGroupsPresent"));
    ASSERT_NE(picture, nullptr);
    // Once groups exist, the groups picture on the information page has content.
    EXPECT_FALSE(picture->pixmap().isNull());
    GpSelect(w, QStringLiteral("Horse group1"), QStringLiteral("Activity2"));
    SaveShot(*w, QStringLiteral("stable-groups"));
    w->ShowInformationPage();
    EXPECT_TRUE(picture->isVisibleTo(w));
}

// An activity stored without horses or days keeps both through the editor, and an edit on
// the groups page is a change of the stable: its window asks to save it when it closes,
// and Yes writes the register with the edit.
TEST_F(StableGroupsPageTest, AGroupEditAsksToBeSavedAndZeroCountsStayZero)
{
    TStable& yard = GpStable(QStringLiteral("Zero Yard"));
    auto herd = std::make_unique<THorseGroup>(QStringLiteral("Herd"));
    herd->AddActivity(GpActivity(QStringLiteral("Rest"), 0));
    // The count is set to zero after the two that GpActivity gives, so the stored activity has no
    // horses and no days.
    herd->GetActivity(0)->HorseCount = 0;
    yard.HorseGroups().AddGroup(std::move(herd));
    TfrmStableInfo* w = GpOpen(yard);
    ASSERT_NE(w, nullptr);
    GpSelect(w, QStringLiteral("Herd"), QStringLiteral("Rest"));
    // The editor's spin boxes show both zeros, and done writes them back unchanged together with
    // the notes.
    EXPECT_EQ(Gp<QSpinBox>(w, "edGroupCount")->value(), 0);
    EXPECT_EQ(Gp<QSpinBox>(w, "edDuration")->value(), 0);
    Gp<QPlainTextEdit>(w, "edNotes")->setPlainText(QStringLiteral("Box rest"));
    SaveShot(*w, QStringLiteral("stable-groups-zero"));
    Gp<QToolButton>(w, "btnEditHorseGroupDone")->click();
    const THorseGroupActivity* rest = yard.HorseGroups().GetHorseGroup(0)->GetActivity(0);
    EXPECT_EQ(rest->Notes, QStringLiteral("Box rest"));
    EXPECT_EQ(rest->HorseCount, 0);
    EXPECT_EQ(rest->Duration, 0);
    // No message appears, so the zero values are not refused.
    EXPECT_TRUE(PagesNotifier.Messages.isEmpty()) << PagesNotifier.Messages.join(u'\n').toStdString();

    // The user data file is removed first, so the file read afterwards can only be the one written
    // on close.
    QFile::remove(UserDataFileName());
    PagesNotifier.Questions.clear();
    w->close();
    GpSettle();
    // Closing asks once whether to save the changed data, and the register file is written with
    // the edit.
    ASSERT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_TRUE(PagesNotifier.Questions[0].Text.startsWith(PagesText("SaveChangedDataTxt")));
    QDomDocument written;
    ASSERT_TRUE(written.setContent(ReadFileBytes(UserDataFileName())));
    const QDomElement activity = written.elementsByTagName(QStringLiteral("Activity")).at(0).toElement();
    // Notes are stored base64-encoded in the Description element; count and duration are stored as
    // plain numbers.
    EXPECT_EQ(DecodeBase64Text(activity.firstChildElement(QStringLiteral("Description")).text()), QStringLiteral("Box rest"));
    EXPECT_EQ(activity.firstChildElement(QStringLiteral("Count")).text(), QStringLiteral("0"));
    EXPECT_EQ(activity.firstChildElement(QStringLiteral("Duration")).text(), QStringLiteral("0"));
}

TEST_F(StableGroupsPageTest, ModelHorseStaysApartFromAStableHorseOfItsNameAndItsWindowClosesWithTheGroup)
{
    TRecordingNewHorseDialog dialog;
    TGpCloseAsker asker;
    SetHorseCloseAsker(&asker);
    TStable& yard = GpStable(QStringLiteral("Model Yard"));
    // The stable horse gets the exact name the first activity's model horse will get, so the two
    // can be told apart only by identity.
    auto namesake = std::make_unique<THorse>(QStringLiteral("Activity1 ") + PagesText("HorseTxt"));
    THorse* stableHorse = namesake.get();
    yard.AddHorse(std::move(namesake));
    TfrmStableInfo* w = GpOpen(yard);
    ASSERT_NE(w, nullptr);
    {
        TScriptedTextInput input({QStringLiteral("Team")});
        Gp<QToolButton>(w, "btnNewHorseGroup")->click();
    }
    GpSelect(w, QStringLiteral("Team"));
    {
        TScriptedTextInput input;
        Gp<QToolButton>(w, "btnAddActivity")->click();
    }
    THorseGroup* team = yard.HorseGroups().GetHorseGroupByName(QStringLiteral("Team"));
    ASSERT_NE(team, nullptr);
    THorse* model = team->GetActivity(0)->ActivityHorse.get();
    ASSERT_EQ(model->Name(), stableHorse->Name());
    auto* book = RegisteredHorseStableWindowBook();
    // The window book maps the model horse to a window and its namesake stable horse to none, so
    // windows are found by object, not by name.
    QPointer<QObject> window = book->HorseWindowOf(model);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(book->HorseWindowOf(stableHorse), nullptr);

    // A changed model horse asks without the delete choice; the stable horse stays.
    model->Data.AnimalCategory = acTraining;
    qobject_cast<QMdiSubWindow*>(window.data())->close();
    GpSettle();
    EXPECT_EQ(asker.AllowedDelete, QList<bool>{false});
    EXPECT_EQ(yard.GetHorse(stableHorse->Name()), stableHorse);
    EXPECT_EQ(yard.ActiveHorseCount(), 1);

    // Open again from the editor, then delete the group: the window goes first, unasked.
    PagesArea.setActiveSubWindow(w);
    GpSelect(w, QStringLiteral("Team"), QStringLiteral("Activity1"));
    Gp<QToolButton>(w, "btnEditHorseProperties")->click();
    window = book->HorseWindowOf(model);
    ASSERT_FALSE(window.isNull());
    model->Data.AnimalCategory = acMaintenance;
    PagesArea.setActiveSubWindow(w);
    GpSelect(w, QStringLiteral("Team"));
    Gp<QToolButton>(w, "btnDeleteHorseGroup")->click();
    GpSettle();
    // The window may be destroyed or only hidden; either one passes.
    EXPECT_TRUE(window.isNull() || !window->property("visible").toBool());
    EXPECT_EQ(yard.HorseGroups().Count(), 0);
    EXPECT_EQ(asker.Asked.size(), 1) << "the deleted group's horse asks nothing";
    EXPECT_EQ(yard.GetHorse(stableHorse->Name()), stableHorse);
    // The asker is unset before it leaves scope.
    SetHorseCloseAsker(nullptr);
}

TEST(StableGroupsPrintLayout, RowsStayInsideTheirPage)
{
    // Each case gives the row count, the first row's top, the page margin, the line height, the
    // page height and the page count expected.
    struct TCase {
        int Rows, FirstTop, Margin, Line, Height, Pages;
    };
    // In the second case a row fits while its top plus 20 is at most 1000. Page one holds tops 520
    // to 980, which is 24 rows, and later pages hold tops 20 to 980, which is 49 rows. So 150 rows
    // fill 24, 49 and 49, and the last 28 go on page four. In the third case the first row stays
    // at 990, and the other two go to page two.
    const TCase cases[] = {
        {5, 520, 20, 20, 1000, 1},     // fits on page one
        {150, 520, 20, 20, 1000, 4},   // 24 rows on page one, then 49 a page
        {3, 990, 20, 20, 1000, 2},     // page one holds its first row however low
    };
    for (const TCase& c : cases) {
        const QList<TPrintedRow> rows = PrintRowLayout(c.Rows, c.FirstTop, c.Margin, c.Line, c.Height);
        ASSERT_EQ(rows.size(), c.Rows);
        EXPECT_EQ(rows.first().Top, c.FirstTop);
        EXPECT_EQ(rows.last().Page + 1, c.Pages);
        for (int i = 0; i < rows.size(); ++i) {
            // A row opens a page when it is the first row or its page differs from the previous
            // row's.
            const bool opensPage = i == 0 || rows[i].Page != rows[i - 1].Page;
            // Every later page starts at the margin and comes right after the previous row's page.
            if (opensPage && i > 0) {
                EXPECT_EQ(rows[i].Page, rows[i - 1].Page + 1);
                EXPECT_EQ(rows[i].Top, c.Margin);
            }
            if (!opensPage) {
                EXPECT_EQ(rows[i].Top, rows[i - 1].Top + c.Line);
            }
            // A row after the first of its page ends above the bottom.
            if (!opensPage) {
                EXPECT_LE(rows[i].Top + c.Line, c.Height) << i;
            }
        }
    }
}

TEST_F(StableGroupsPageTest, LongReportPrintsOnSeveralPagesAndAFailingPrinterSaysSo)
{
    TStable& yard = GpStable(QStringLiteral("Print Yard"));
    auto group = std::make_unique<THorseGroup>(QStringLiteral("Big"));
    auto activity = GpActivity(QStringLiteral("Long"), 7);
    for (int i = 0; i < 150; ++i)
        GiveFeed(*activity->ActivityHorse, QStringLiteral("Feed %1").arg(i, 3, 10, QLatin1Char('0')), hay, 1, {}, {}, 1);
    group->AddActivity(std::move(activity));
    yard.HorseGroups().AddGroup(std::move(group));
    TfrmStableInfo* w = GpOpen(yard);
    ASSERT_NE(w, nullptr);
    GpSelect(w, QStringLiteral("Big"));
    Gp<QToolButton>(w, "btnReportGroupHorses")->click();
    ASSERT_EQ(Gp<QTabWidget>(w, "pcGroupReports")->currentWidget(), Gp<QWidget>(w, "tsHorseGroupReport"));
    // The group report has more than 150 rows, so every feed gets a row and more.
    EXPECT_GT(Gp<QTreeWidget>(w, "lvHorseGroupReport")->topLevelItemCount(), 150);
    SaveShot(*w, QStringLiteral("stable-group-report"));

    QTemporaryDir dir;
    QPrinter& printer = ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("group.pdf")));
    // The print dialog is replaced by one that accepts, so printing goes straight into the PDF
    // file.
    SetPrintDialogFunc([](QPrinter*, QWidget*) { return true; });
    PagesNotifier.Messages.clear();
    Gp<QToolButton>(w, "btnHorseGroupReportPrint")->click();
    EXPECT_GT(GpPdfPages(dir.filePath(QStringLiteral("group.pdf"))), 2);
    // When the shot environment variable is set, a copy of the PDF is kept beside the screenshots.
    if (const QString shots = qEnvironmentVariable("LYNVALE_SHOT_DIR"); !shots.isEmpty())
        QFile::copy(dir.filePath(QStringLiteral("group.pdf")), QDir(shots).filePath(QStringLiteral("stable-group-report.pdf")));
    // The document name joins the group name with the activity's start and end dates; the end lies
    // seven days after the start, matching its Duration of 7.
    EXPECT_EQ(printer.docName(), QStringLiteral("Big, 01/03/2026 - 08/03/2026"));
    ASSERT_EQ(PagesNotifier.Messages.size(), 1);
    // The success message starts with the printing text and a CRLF.
    EXPECT_TRUE(PagesNotifier.Messages[0].startsWith(PagesText("PrintingTxt") + QStringLiteral("\r\n")));

    // A printer that cannot start: the failure, and no "printing".
    printer.setOutputFileName(dir.filePath(QStringLiteral("missing/folder/group.pdf")));
    PagesNotifier.Messages.clear();
    Gp<QToolButton>(w, "btnHorseGroupReportPrint")->click();
    // The dialog hook is reset before the assertions, because a failing ASSERT returns early and
    // would leave it set.
    SetPrintDialogFunc({});
    ASSERT_EQ(PagesNotifier.Messages.size(), 1);
    EXPECT_TRUE(PagesNotifier.Messages[0].startsWith(T("PrinterFailedTxt") + QStringLiteral("\r\n")));
    EXPECT_EQ(Gp<QTabWidget>(w, "pcGroupReports")->currentWidget(), Gp<QWidget>(w, "tsHorseGroupReport")) << "the report stays";

    // Done: back to the groups tab, both report tabs hidden.
    Gp<QToolButton>(w, "btnHorseGroupReportDone")->click();
    EXPECT_EQ(Gp<QTabWidget>(w, "pcGroupReports")->currentWidget(), Gp<QWidget>(w, "tsHorseGroup"));
    EXPECT_FALSE(Gp<QTabWidget>(w, "pcGroupReports")->isTabVisible(Gp<QTabWidget>(w, "pcGroupReports")->indexOf(Gp<QWidget>(w, "tsHorseGroupReport"))));
}

TEST_F(StableGroupsPageTest, ActivityReportShowsItsTabAndFigures)
{
    TStable& yard = GpStable(QStringLiteral("Copy Yard"));
    // The ampersand and the tags in the names appear unchanged in the header label's text.
    auto group = std::make_unique<THorseGroup>(QStringLiteral("A&B"));
    auto activity = GpActivity(QStringLiteral("<i>Run</i>"), 10);
    GiveFeed(*activity->ActivityHorse, QStringLiteral("Hay & straw"), hay, 6, {}, {}, 1.5);
    group->AddActivity(std::move(activity));
    yard.HorseGroups().AddGroup(std::move(group));
    TfrmStableInfo* w = GpOpen(yard);
    ASSERT_NE(w, nullptr);
    GpSelect(w, QStringLiteral("A&B"), QStringLiteral("<i>Run</i>"));
    Gp<QToolButton>(w, "btnReportGroupHorses")->click();
    // With an activity selected, the report opens the activity report tab and leaves the group
    // report tab hidden.
    ASSERT_EQ(Gp<QTabWidget>(w, "pcGroupReports")->currentWidget(), Gp<QWidget>(w, "tsHorseGroupActivityReport"));
    EXPECT_FALSE(Gp<QTabWidget>(w, "pcGroupReports")->isTabVisible(Gp<QTabWidget>(w, "pcGroupReports")->indexOf(Gp<QWidget>(w, "tsHorseGroupReport"))));
    EXPECT_EQ(Gp<QLabel>(w, "paHorseGroupActivityReportHeader")->text(), QStringLiteral("A&B,  <i>Run</i> 01/03/2026 - 11/03/2026"));
    // The feed use report has four rows; the second row's fifth column shows its figure with two
    // decimals.
    ASSERT_EQ(Gp<QTreeWidget>(w, "lvFeedUseReport")->topLevelItemCount(), 4);
    EXPECT_EQ(Gp<QTreeWidget>(w, "lvFeedUseReport")->topLevelItem(1)->text(4), QStringLiteral("180.00"));
    // The copy itself opens a browser window: its HTML is tested without one (register_tests).
}

// The groups tool bar shows pictures only: each one a picture of its own (none of the
// program's lettered pictures) with a hint that names it.
TEST_F(StableGroupsPageTest, TheToolBarButtonsCarryPicturesAndHints)
{
    TStable& yard = GpStable(QStringLiteral("Icon Yard"));
    TfrmStableInfo* w = GpOpen(yard);
    ASSERT_NE(w, nullptr);
    // Images of the icons at indexes 0 to 99 are collected, skipping empty ones, so each button's
    // picture can be compared with them.
    QList<QImage> letters;
    for (int i = 0; i < 100; ++i)
        if (const QIcon icon = dmImageLists().Image20(i); !icon.isNull())
            letters << icon.pixmap(20, 20).toImage();
    QList<QImage> seen;
    // Each button must be icon-only with a non-blank tooltip. Its 20 by 20 picture must differ
    // from every collected icon and from every button checked before it.
    for (const char* name : {"btnNewHorseGroup", "btnAddActivity", "btnCancelSelection", "btnDeleteHorseGroup",
                             "btnEditHorseGroup", "btnReportGroupHorses", "btnShowFeedPrices", "btnHelpHorseGroup"}) {
        SCOPED_TRACE(name);
        QToolButton* b = Gp<QToolButton>(w, name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_FALSE(b->toolTip().trimmed().isEmpty());
        ASSERT_FALSE(b->icon().isNull());
        const QImage picture = b->icon().pixmap(20, 20).toImage();
        EXPECT_FALSE(letters.contains(picture));
        EXPECT_FALSE(seen.contains(picture));
        seen << picture;
    }
}

} // namespace
