// The stable window's report pages, offscreen with recording browsers: which report each
// page shows, the feeding page's buttons, print and save.
#include "HorsePagesTestSupport.h"
#include "horsewindows/stable/frmStable.h"
#include "horsewindows/stable/StableReportPages.h"
#include "horsewindows/stable/StableReportView.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horse/uHorse.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/reports/uStableReports.h"
#include "register/stable/uHorseReportFiles.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPrinter>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Drives the stable window's report pages through a fixture that records what each HTML view loads
// and prints, what the notifier says and asks, and the answers it hands back. Each test builds a
// stable with RpStable, which gives the stable to the stable collection, opens the stable's window
// with RpOpen, and finds controls by object name through Rp, which also records a failure naming
// any missing control. A page's shown report is identified by its number: the view's current URL
// is compared with the file path PathStableInfoFileName gives for that number. The report files
// tree is checked against files put into ReportFolder before or after the window opens, and every
// deletion is checked on disk.
class StableReportPagesTest : public THorsePagesTest {
protected:
    // A stable with one horse eating 3 kg of feed 12, in two meals when Meals.
    static TStable& RpStable(const QString& Name, bool Meals)
    {
        // The reference is taken before the move, because owned is empty once the collection has
        // taken the stable.
        auto owned = std::make_unique<TStable>(Name);
        TStable& s = *owned;
        GStableCollection().AddStable(std::move(owned));
        auto horse = std::make_unique<THorse>(QStringLiteral("Bo"));
        auto info = std::make_unique<TFeedInfo>(3.0, 2.0);
        if (Meals)
            info->Meals = {QStringLiteral("2"), QStringLiteral("1")};
        horse->FeedList->Add(12, std::move(info));
        s.AddHorse(std::move(horse));
        return s;
    }
    static TfrmStableInfo* RpOpen(TStable& Stable)
    {
        // The window is looked up through the window book after it is shown; with no book, or a
        // window that is not a TfrmStableInfo, the result is nullptr, which each test asserts
        // against before going on.
        Stable.ShowfrmStableInfo();
        auto* book = RegisteredHorseStableWindowBook();
        return book ? qobject_cast<TfrmStableInfo*>(book->StableWindowOf(&Stable)) : nullptr;
    }
    template <typename W>
    static W* Rp(TfrmStableInfo* Window, const char* Name)
    {
        // EXPECT_NE is used because gtest's ASSERT macros only work in functions returning void;
        // the failure message names the missing control and nullptr is still returned.
        W* w = PagesChild<W>(Window, Name);
        EXPECT_NE(w, nullptr) << Name;
        return w;
    }
    // The URL a view holds while it shows report No of Stable, so it compares directly with
    // CurrentUrl.
    static QUrl RpFile(const TStable& Stable, int No) { return QUrl::fromLocalFile(PathStableInfoFileName(Stable, No)); }
};

TEST_F(StableReportPagesTest, HorsesPageShowsTheOverviewOrTheFoalings)
{
    TStable& yard = RpStable(QStringLiteral("Report Yard"), false);
    TfrmStableInfo* w = RpOpen(yard);
    ASSERT_NE(w, nullptr);
    TRecordingHtmlView* view = PagesViews.Named(QStringLiteral("wbStallenshester"));
    ASSERT_NE(view, nullptr);
    // Showing the horses page loads report 0 into its view, and the file for it exists on disk
    // afterwards.
    w->ShowPage(w->Page<TStableHorsesReportPage>());
    EXPECT_EQ(view->CurrentUrl(), RpFile(yard, 0));
    EXPECT_TRUE(QFile::exists(PathStableInfoFileName(yard, 0)));
    // The foaling dates button switches the same view to report 5, and the page's report object
    // keeps 5 as its current report.
    Rp<QPushButton>(w, "btnExpectedFoalingDates")->click();
    EXPECT_EQ(view->CurrentUrl(), RpFile(yard, 5));
    EXPECT_EQ(w->Page<TStableHorsesReportPage>()->Report().Report(), 5);

    // Printing asks for the printer first; a cancelled question prints nothing.
    SetPrintDialogFunc([](QPrinter*, QWidget*) { return false; });
    Rp<QPushButton>(w, "btnPrint_tsHorses")->click();
    EXPECT_EQ(view->Prints, 0);
    SetPrintDialogFunc([](QPrinter*, QWidget*) { return true; });
    Rp<QPushButton>(w, "btnPrint_tsHorses")->click();
    // The hook is set back to an empty function before the check, so a failing check cannot leave
    // it set for later tests.
    SetPrintDialogFunc({});
    EXPECT_EQ(view->Prints, 1);
}

TEST_F(StableReportPagesTest, FeedingPageDisablesTheButtonOfTheReportShown)
{
    TStable& yard = RpStable(QStringLiteral("Feed Yard"), true);
    TfrmStableInfo* w = RpOpen(yard);
    ASSERT_NE(w, nullptr);
    TRecordingHtmlView* view = PagesViews.Named(QStringLiteral("wbStableFeedUse"));
    ASSERT_NE(view, nullptr);
    // The feeding page opens on report 1.
    w->ShowPage(w->Page<TStableFeedingReportPage>());
    EXPECT_EQ(view->CurrentUrl(), RpFile(yard, 1));
    // The group box title starts with the horse count, 1 for this yard, and a space before the
    // horses-in-stable text.
    EXPECT_TRUE(Rp<QGroupBox>(w, "grbStallForing")->title().startsWith(QStringLiteral("1 ") + PagesText("HorsesInStableTxt")));
    ASSERT_TRUE(Rp<QPushButton>(w, "btnStableMealChart")->isVisibleTo(w));

    // Each step pairs a button with the report number it should bring up, so the loop can check
    // the URL and which button is disabled.
    struct TStep {
        QPushButton* Button;
        int Shown;
    };
    // Every button is clicked while another report is shown, because click() does nothing on a
    // disabled button; the order ends on btnStableFeedReq, so the page is back on report 1 and
    // only that button is disabled again.
    for (const TStep& step : {TStep{Rp<QPushButton>(w, "btnStableMealChart"), 2}, TStep{Rp<QPushButton>(w, "btnHorseRations_Summary"), 3},
                              TStep{Rp<QPushButton>(w, "btnStableFeedReq"), 1}}) {
        step.Button->click();
        EXPECT_EQ(view->CurrentUrl(), RpFile(yard, step.Shown));
        EXPECT_EQ(Rp<QPushButton>(w, "btnStableFeedReq")->isEnabled(), step.Shown != 1);
        EXPECT_EQ(Rp<QPushButton>(w, "btnStableMealChart")->isEnabled(), step.Shown != 2);
        EXPECT_EQ(Rp<QPushButton>(w, "btnHorseRations_Summary")->isEnabled(), step.Shown != 3);
    }
}

TEST_F(StableReportPagesTest, NoMealsNoMealListButton)
{
    TStable& yard = RpStable(QStringLiteral("Plain Yard"), false);
    TfrmStableInfo* w = RpOpen(yard);
    ASSERT_NE(w, nullptr);
    w->ShowPage(w->Page<TStableFeedingReportPage>());
    // isVisibleTo asks against the window, so the result does not depend on whether the window
    // itself is on screen; without meals the chart button is hidden while the rations summary
    // button stays.
    EXPECT_FALSE(Rp<QPushButton>(w, "btnStableMealChart")->isVisibleTo(w));
    EXPECT_TRUE(Rp<QPushButton>(w, "btnHorseRations_Summary")->isVisibleTo(w));
}

TEST_F(StableReportPagesTest, SaveTellsSavedOnlyWhenTheFileWasWritten)
{
    TStable& yard = RpStable(QStringLiteral("Save Yard"), false);
    TfrmStableInfo* w = RpOpen(yard);
    ASSERT_NE(w, nullptr);
    w->ShowPage(w->Page<TStableFeedingReportPage>());
    // Report 1 is the one the feeding page shows, so saving from it writes this path.
    const QString path = PathStableInfoFileName(yard, 1);
    // Cleared so that only the save's own message is compared.
    PagesNotifier.Messages.clear();
    Rp<QPushButton>(w, "btnSave_tsFeeding")->click();
    // The success message is the file and saved texts joined by a space, then CR LF and the full
    // path.
    EXPECT_EQ(PagesNotifier.Messages, QStringList{PagesText("FileTxt") + u' ' + PagesText("SavedTxt") +
                                                  QStringLiteral("\r\n") + path});

    // A folder where the file should be: the save fails and says so, never "saved".
    ASSERT_TRUE(QFile::remove(path));
    // mkpath makes a folder at the report file's own path, so writing the file there has to fail.
    ASSERT_TRUE(QDir().mkpath(path));
    PagesNotifier.Messages.clear();
    Rp<QPushButton>(w, "btnSave_tsFeeding")->click();
    // The failed save must still tell the user something; the loop then checks that no message
    // reads as saved.
    ASSERT_FALSE(PagesNotifier.Messages.isEmpty());
    for (const QString& m : PagesNotifier.Messages)
        EXPECT_FALSE(m.startsWith(PagesText("FileTxt") + u' ' + PagesText("SavedTxt"))) << m.toStdString();
}

TEST_F(StableReportPagesTest, DeletingAHorseNodeTakesOnlyThatHorsesFiles)
{
    TStable& yard = RpStable(QStringLiteral("Tree Yard"), false);
    // A second horse whose file must survive the deletion of Bo's files.
    auto second = std::make_unique<THorse>(QStringLiteral("Cy"));
    THorse& cy = *second;
    yard.AddHorse(std::move(second));
    THorse& bo = *yard.GetHorse(QStringLiteral("Bo"));
    const QString folder = ReportFolder(yard);
    // Empty files are made straight in the report folder before the window opens: two for Bo and
    // one for Cy, so each horse has a node in the tree.
    for (const QString& n : {HorseInfoFileName(bo, 1), HorseInfoFileName(bo, 3), HorseInfoFileName(cy, 1)}) {
        QFile f(folder + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TfrmStableInfo* w = RpOpen(yard);
    ASSERT_NE(w, nullptr);
    // The reports tab is in the window here because report files already exist; the tab-appearance
    // test covers a stable without any.
    ASSERT_TRUE(w->HasPage(w->Page<TStableReportFilesPage>()));
    w->ShowPage(w->Page<TStableReportFilesPage>());
    QTreeWidget* tree = Rp<QTreeWidget>(w, "tvReports");
    // One root for the stable, with a child for each of the two horses that have files.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    // Delete starts disabled before any node is chosen.
    EXPECT_FALSE(Rp<QPushButton>(w, "btnDeleteReports")->isEnabled());

    // Choosing a horse node enables delete; the name check right after it confirms that child 0 is
    // Bo.
    tree->setCurrentItem(root->child(0)); // Bo
    ASSERT_EQ(root->child(0)->text(0), QStringLiteral("Bo"));
    EXPECT_TRUE(Rp<QPushButton>(w, "btnDeleteReports")->isEnabled());
    Rp<QPushButton>(w, "btnDeleteReports")->click();
    // A horse node deletes without asking, and only that horse's two files go while Cy's file
    // stays.
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty());
    EXPECT_FALSE(QFile::exists(folder + HorseInfoFileName(bo, 1)));
    EXPECT_FALSE(QFile::exists(folder + HorseInfoFileName(bo, 3)));
    EXPECT_TRUE(QFile::exists(folder + HorseInfoFileName(cy, 1)));
    // The root is fetched again in case the deletion rebuilt the tree; Bo's node is gone, leaving
    // one child.
    root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 1);

    // The root asks once; No keeps everything.
    tree->setCurrentItem(root);
    PagesNotifier.Answers = {TDialogAnswer::No};
    Rp<QPushButton>(w, "btnDeleteReports")->click();
    EXPECT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_TRUE(QFile::exists(folder + HorseInfoFileName(cy, 1)));
    // The root is chosen again through topLevelItem(0), since the tree may have been rebuilt;
    // Questions was not cleared, so this Yes run brings the count to 2 and removes Cy's file.
    tree->setCurrentItem(tree->topLevelItem(0));
    PagesNotifier.Answers = {TDialogAnswer::Yes};
    Rp<QPushButton>(w, "btnDeleteReports")->click();
    EXPECT_EQ(PagesNotifier.Questions.size(), 2);
    EXPECT_FALSE(QFile::exists(folder + HorseInfoFileName(cy, 1)));
}

// A stable without report files has no reports tab; once a horse's window wrote one, the
// tab is there when the stable's window is active again.
TEST_F(StableReportPagesTest, TheReportsTabComesWithTheFirstFileWhenTheWindowIsActiveAgain)
{
    TStable& yard = RpStable(QStringLiteral("Tab Yard"), false);
    TfrmStableInfo* w = RpOpen(yard);
    ASSERT_NE(w, nullptr);
    // The page object exists even while its tab is absent; HasPage tells whether it is in the
    // window.
    TStableReportFilesPage* reports = w->Page<TStableReportFilesPage>();
    EXPECT_FALSE(w->HasPage(reports));

    // Another sub-window takes the activation, so making the stable window active again afterwards
    // is a real change of active sub-window.
    auto* other = PagesArea.addSubWindow(new QWidget);
    other->show();
    PagesArea.setActiveSubWindow(other);
    // The horse report is written while the stable window is inactive, so the check after
    // reactivation tests that the tab comes with the activation.
    ASSERT_TRUE(SaveHorseReportFile(*yard.GetHorse(QStringLiteral("Bo")), 3, "<html></html>"));
    PagesArea.setActiveSubWindow(w);
    EXPECT_TRUE(w->HasPage(reports));
    // Closed so the extra sub-window does not stay in the shared area.
    other->close();
}

// The reports the program writes while the user's date format has month names ("15 Dec
// 2026") are listed under the stable and its horse; the root's button deletes them all.
TEST_F(StableReportPagesTest, TheWrittenReportsAreListedAndTheRootDeletesThemAll)
{
    // The date format is set before any report is written, so the file names are made with month
    // names.
    GFormatSettings().ShortDateFormat = QStringLiteral("d MMM yyyy");
    TStable& yard = RpStable(QStringLiteral("Haugen g\u00e5rd"), false);
    THorse& bo = *yard.GetHorse(QStringLiteral("Bo"));
    // Stable reports 0, 1 and 4 are written, then one horse report for Bo, giving three own
    // reports and one horse node with one file.
    for (int no : {0, 1, 4})
        ASSERT_TRUE(Store_StallInfoFileAsHTML(yard, no));
    ASSERT_TRUE(SaveHorseReportFile(bo, 3, "<html></html>"));
    TfrmStableInfo* w = RpOpen(yard);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->HasPage(w->Page<TStableReportFilesPage>()));
    w->ShowPage(w->Page<TStableReportFilesPage>());
    QTreeWidget* tree = Rp<QTreeWidget>(w, "tvReports");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // Two children: the stable's own reports node first, then one node for Bo.
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), PagesText("StableReportsTxt"));
    EXPECT_EQ(root->child(0)->childCount(), 3);
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("Bo"));
    EXPECT_EQ(root->child(1)->childCount(), 1);

    QPushButton* deleteButton = Rp<QPushButton>(w, "btnDeleteReports");
    tree->setCurrentItem(root);
    EXPECT_TRUE(deleteButton->isEnabled());
    // With the root chosen, the button names the stable and deleting all reports.
    EXPECT_EQ(deleteButton->text(), yard.Name() + QStringLiteral(": ") + PagesText("DeleteAllTxt") + u' ' +
                                        TranslateTextLowerFirst(QStringLiteral("ReportsTxt")));
    PagesNotifier.Answers = {TDialogAnswer::Yes};
    deleteButton->click();
    EXPECT_EQ(PagesNotifier.Questions.size(), 1);
    // The folder holds no files afterwards, and the root stays in the tree with no children.
    EXPECT_TRUE(QDir(ReportFolder(yard)).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
}

// The tree lists the stable's own reports, whatever language wrote them, by kind and date,
// newest first; one opened from it is its file (so its style sheet and pictures load), captioned so.
TEST_F(StableReportPagesTest, TheStablesOwnReportsAreListedReadablyAndOpenAsTheirFile)
{
    TStable& yard = RpStable(QStringLiteral("Own Yard"), false);
    // The date part of the hand-made file name uses the short date format with dots and slashes
    // removed; for example dd.MM.yyyy becomes ddMMyyyy, so the date shows as eight digits.
    QString digits = GFormatSettings().ShortDateFormat;
    digits.remove(u'.');
    digits.remove(u'/');
    const QString folder = ReportFolder(yard);
    const QString norwegian =
        folder + QStringLiteral("34Behandlinger_Own Yard_") + QDate(2026, 12, 14).toString(digits) + QStringLiteral(".html");
    // One report written by the program next to the hand-made one, so the own node gets two
    // children.
    ASSERT_TRUE(Store_StallInfoFileAsHTML(yard, 1));
    QFile written(norwegian);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.close();
    TfrmStableInfo* w = RpOpen(yard);
    ASSERT_NE(w, nullptr);
    w->ShowPage(w->Page<TStableReportFilesPage>());
    QTreeWidget* tree = Rp<QTreeWidget>(w, "tvReports");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* own = tree->topLevelItem(0)->child(0);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->text(0), PagesText("StableReportsTxt"));
    ASSERT_EQ(own->childCount(), 2);
    // Newest first.
    ASSERT_LT(ClockToday(), QDate(2026, 12, 14));
    EXPECT_EQ(own->child(0)->text(0), PagesText("TreatmentsTxt") + u' ' + ShownDateText(QDate(2026, 12, 14)));
    EXPECT_EQ(own->child(1)->text(0), PagesText("FeedUseStableTxt") + u' ' + ShownDateText(ClockToday()));

    tree->setCurrentItem(own->child(0));
    // Emitting itemActivated gives the page the same signal a double-click or Return would send,
    // without any input event.
    emit tree->itemActivated(own->child(0), 0);
    TRecordingHtmlView* shown = PagesViews.Named(QStringLiteral("wbStableReportFile"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->CurrentUrl(), QUrl::fromLocalFile(norwegian));
    // The report window is the view's top-level window, and its title is the node's text.
    QWidget* window = shown->window();
    EXPECT_EQ(window->windowTitle(), own->child(0)->text(0));
    // Whole on the screen, and Escape closes it.
    ASSERT_NE(window->screen(), nullptr);
    EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));
    // The QPointer turns null when the window is deleted, which is how the check below sees that
    // Escape closed it.
    QPointer<QWidget> open(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), window);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Pending deferred deletes are run here, so a window closed with deleteLater is really gone
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
}

// The window speaks one language: a change of language fills the report files tree again at
// once (not only when the window is activated next), its open nodes and choice kept. Ctrl+PgDn and Ctrl+PgUp step the
// window's pages wherever the focus is, past the hidden ones.
TEST_F(StableReportPagesTest, TheReportsTreeFollowsALanguageSwitchAndControlPageKeysStepThePages)
{
    TStable& yard = RpStable(QStringLiteral("Language Yard"), false);
    ASSERT_TRUE(SaveHorseReportFile(*yard.GetHorse(QStringLiteral("Bo")), 3, "<html></html>"));
    TfrmStableInfo* w = RpOpen(yard);
    ASSERT_NE(w, nullptr);
    auto* reports = w->Page<TStableReportFilesPage>();
    w->ShowPage(reports);
    QTreeWidget* tree = Rp<QTreeWidget>(w, "tvReports");
    // Reads the first file node under the root's first child, or an empty string when the tree is
    // not that deep; it is called afresh after each change, so it never holds an item from an
    // earlier fill.
    const auto fileText = [tree] {
        QTreeWidgetItem* root = tree->topLevelItem(0);
        return root && root->childCount() > 0 && root->child(0)->childCount() > 0 ? root->child(0)->child(0)->text(0)
                                                                                : QString();
    };
    // The node for Bo's report 3 starts with that report's type name and a space.
    EXPECT_TRUE(fileText().startsWith(HorseReportTypeName(3) + u' ')) << fileText().toStdString();
    // The user opened the horse's node and chose its file.
    tree->topLevelItem(0)->child(0)->setExpanded(true);
    tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0));
    const QString requirements = PagesText("RequirementsTxt");
    // Only the RequirementsTxt entry changes; the check after Oversett expects report 3's type
    // name to come from it.
    GLanguageOrganizer()->SetTranslation(QStringLiteral("RequirementsTxt"), QStringLiteral("Behov"));
    w->Oversett(); // as the main window does for its open windows
    // Queued events are processed so any refill posted by the language change has run before the
    // tree is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fileText().startsWith(QStringLiteral("Behov "))) << fileText().toStdString();
    // ... and finds it open and chosen still.
    EXPECT_TRUE(tree->topLevelItem(0)->child(0)->isExpanded());
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(0)->child(0));
    // The original text is put back so later tests see the same translation.
    GLanguageOrganizer()->SetTranslation(QStringLiteral("RequirementsTxt"), requirements);

    auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pcForm"));
    ASSERT_NE(pages, nullptr);
    // The stable window and the area are made active, so the Control key presses reach the active
    // window.
    PagesArea.setActiveSubWindow(w);
    QApplication::setActiveWindow(&PagesArea);
    tree->setFocus();
    // The start index: PageDown must leave it for a visible tab, and PageUp must bring it back.
    const int at = pages->currentIndex();
    QTest::keyClick(tree, Qt::Key_PageDown, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_NE(pages->currentIndex(), at);
    EXPECT_TRUE(pages->isTabVisible(pages->currentIndex()));
    // The key goes to whatever widget has focus now, because the page change may have moved the
    // focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(pages->currentIndex(), at);
    // From the first page back round to the last one shown.
    w->ShowInformationPage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // The expected page is the last tab still visible, found by stepping down from the end past
    // hidden tabs.
    int last = pages->count() - 1;
    while (last > 0 && !pages->isTabVisible(last))
        --last;
    EXPECT_EQ(pages->currentIndex(), last);
}

} // namespace
