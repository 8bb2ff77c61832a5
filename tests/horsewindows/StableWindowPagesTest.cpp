// The stable window, offscreen against the stand-in server: opening and closing, the
// owner input, the horses tree and archive, pending treatments, meal times and the diary.
#include "HorsePagesTestSupport.h"
#include "common/TestFiles.h"
#include "common/ui/ModalAnswerer.h"
#include "common/ui/ShotSupport.h"
#include "foundation/ui/EditCommit.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/XMLRoutinesWidgets.h"
#include "foundation/ui/uGridView.h"
#include "horsewindows/frames/uDiaryToolBar.h"
#include "common/RecordingRegisterChanges.h"
#include "horsewindows/stable/frmStable.h"
#include "horsewindows/stable/StableArchivePage.h"
#include "horsewindows/stable/StableDiaryPage.h"
#include "horsewindows/stable/StableInformationPage.h"
#include "output/contacts/AdrObj.h"
#include "output/mail/EMailUI.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horse/uHorse.h"
#include "register/stablepages/uStableWindow.h"
#include "register/reports/uStableReports.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

class StableWindowPagesTest : public THorsePagesTest {
protected:
    // Runs the base setup first, then makes the pages area the active window; without an active
    // window a widget's setFocus does not become QApplication::focusWidget(), and most tests here
    // check the focus.
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        PagesArea.activateWindow();
        QApplication::setActiveWindow(&PagesArea);
    }

    // Ownership of the new stable passes to the global collection. The reference is taken before
    // the move, because the move empties the unique_ptr; it stays valid for as long as the
    // collection keeps the stable.
    static TStable& SpStable(const QString& Name)
    {
        auto owned = std::make_unique<TStable>(Name);
        TStable& s = *owned;
        GStableCollection().AddStable(std::move(owned));
        return s;
    }
    // Adds a horse to Stable, by default in acMaintenance and not archived, and returns a
    // reference taken before ownership moves into the stable.
    static THorse& SpHorse(TStable& Stable, const QString& Name, TAnimalCategory Category = acMaintenance,
                           bool Archived = false)
    {
        auto horse = std::make_unique<THorse>(Name);
        horse->Data.AnimalCategory = Category;
        horse->SetArchived(Archived);
        THorse& h = *horse;
        Stable.AddHorse(std::move(horse));
        return h;
    }
    // Stable's window, opened as the main window opens it.
    static TfrmStableInfo* SpOpen(TStable& Stable)
    {
        // Goes through the stable's own show call, so a second call reaches an already open
        // window. The window is then looked up in the registered book; this returns nullptr when
        // no book is registered or the book holds no window for the stable, which is why tests
        // assert on the result.
        Stable.ShowfrmStableInfo();
        auto* book = RegisteredHorseStableWindowBook();
        return book ? qobject_cast<TfrmStableInfo*>(book->StableWindowOf(&Stable)) : nullptr;
    }
    // Closes Window as the close box does; true when it went.
    static bool SpClose(TfrmStableInfo* Window)
    {
        // The close may delete the window through deleteLater, so a QPointer is kept instead of
        // trusting the raw pointer. processEvents does not run deferred deletes posted at its own
        // loop level, which is why they are sent explicitly. A window that refused the close, for
        // example after Cancel, is still visible, so the result is false.
        QPointer<TfrmStableInfo> guard(Window);
        Window->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull() || !guard->isVisible();
    }
    int SpRequests(const QString& Text)
    {
        // Counts the server log lines that contain Text. Tests take a count before an action and
        // compare against it, so requests made during setup do not matter.
        return static_cast<int>(PagesServer->SettledLogLines().filter(Text).size());
    }
    // The window's control of that name (the pages name their controls).
    template <typename W>
    static W* Sp(TfrmStableInfo* Window, const char* Name)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void. A missing control records a failure naming it, and the caller gets
        // nullptr.
        W* w = PagesChild<W>(Window, Name);
        EXPECT_NE(w, nullptr) << Name;
        return w;
    }
    // The pages fill themselves once control returns to the event loop.
    static void SpSettle() { QApplication::processEvents(); }
    static QStringList SpTreeHorses(TfrmStableInfo* Window)
    {
        QStringList names;
        // Only items carrying a non-empty value in role UserRole+1 are collected, in tree order.
        // Nodes without that value, such as the grouping rows above the horses, drop out, so the
        // list holds horse names only.
        for (QTreeWidgetItemIterator it(Sp<QTreeWidget>(Window, "tvActiveHorses")); *it; ++it)
            if (!(*it)->data(0, Qt::UserRole + 1).toString().isEmpty())
                names << (*it)->text(0);
        return names;
    }
    static void SpSelectHorse(TfrmStableInfo* Window, const QString& Name)
    {
        auto* tree = Sp<QTreeWidget>(Window, "tvActiveHorses");
        // Matches on the shown text. With several matches the last one becomes current; with none,
        // the selection stays as it was.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == Name)
                tree->setCurrentItem(*it);
    }
};

// ---- frame ----------------------------------------------------------------------------------

TEST_F(StableWindowPagesTest, OpensOnceAndReturnsToThePageItLeftFrom)
{
    // A fresh stable with one horse: the first open must show the window titled with the stable's
    // name, on the information page, with the focus in the name field, and must ask the main tree
    // to select the stable's node.
    TStable& yard = SpStable(QStringLiteral("Yard"));
    SpHorse(yard, QStringLiteral("Ada"));
    TfrmStableInfo* w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Yard"));
    EXPECT_EQ(w->CurrentPage(), w->Page<TStableInformationPage>());
    EXPECT_EQ(QApplication::focusWidget(), Sp<QLineEdit>(w, "edStableName"));
    EXPECT_TRUE(PagesServices.Calls.contains(QStringLiteral("SelectStableNode Yard")));
    SaveShot(*w, QStringLiteral("stable-information"));

    // The identity check proves reuse for this pointer; the count over every subwindow proves no
    // second stable window was made on the side.
    EXPECT_EQ(SpOpen(yard), w) << "a second open brings the same window";
    int stableWindows = 0;
    for (QMdiSubWindow* s : PagesArea.subWindowList())
        stableWindows += qobject_cast<TfrmStableInfo*>(s) ? 1 : 0;
    EXPECT_EQ(stableWindows, 1);

    // A command that opened another window from the diary page: activation comes back to it.
    auto* diary = w->Page<TStableDiaryPage>();
    // ReturnToPage marks the diary as the page to come back to. ShowInformationPage then moves
    // away from it, and opening the horse window takes activation away. The assertion before
    // re-activation makes sure the return is really triggered by activation.
    w->ShowPage(diary);
    w->ReturnToPage(diary);
    w->ShowInformationPage();
    THorse& ada = *yard.GetHorse(QStringLiteral("Ada"));
    ada.ShowfrmHorseInfo();
    ASSERT_NE(PagesArea.activeSubWindow(), w);
    PagesArea.setActiveSubWindow(w);
    EXPECT_EQ(w->CurrentPage(), diary);
}

// The name renames the stable with what the user typed, and only then: the focus the window
// puts into it at its first show, a commit's round trip and Tab out of it untouched change
// nothing; a name typed and left by Tab is the stable's.
TEST_F(StableWindowPagesTest, TheNameRenamesOnlyWithWhatTheUserTyped)
{
    TStable& yard = SpStable(QStringLiteral("North Yard"));
    TfrmStableInfo* w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    QLineEdit* name = Sp<QLineEdit>(w, "edStableName");
    // The focus placed by the first show is the case that must not rename. The commit round trip
    // and the Tab out of the untouched field both have to leave the name alone and raise no
    // message.
    ASSERT_EQ(QApplication::focusWidget(), name);
    CommitOpenEdits(w);
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(yard.Name(), QStringLiteral("North Yard"));
    EXPECT_TRUE(PagesNotifier.Messages.isEmpty());

    // Shift+Tab from wherever the Tab landed comes back to the field. selectAll makes the typed
    // text replace the old name instead of adding to it, and the Tab after it commits the rename,
    // which the title follows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), name);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("South Yard"));
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(yard.Name(), QStringLiteral("South Yard"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("South Yard"));
    EXPECT_TRUE(PagesNotifier.Messages.isEmpty());
}

TEST_F(StableWindowPagesTest, CloseAsksOnlyAfterAChange)
{
    TStable& yard = SpStable(QStringLiteral("Close Barn"));
    // The stable has to exist on the server, with the server online, before an update PUT can be
    // sent for it.
    SetServerOnline(true);
    ASSERT_TRUE(yard.ServerCreate().Success);
    // The file is removed before the confirmed close, so its existence afterwards shows that the
    // close wrote it.
    const QString userData = QDir(TPreferences::UserDataFolder()).filePath(QStringLiteral("UserData.xml"));

    // Unchanged: no question, no request.
    TfrmStableInfo* w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    // Baseline for the PUT count. The unchanged close must leave it as it was and ask no question.
    const int putsBefore = SpRequests(QStringLiteral("PUT /horse_api/stable/update/"));
    EXPECT_TRUE(SpClose(w));
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty());
    EXPECT_EQ(SpRequests(QStringLiteral("PUT /horse_api/stable/update/")), putsBefore);

    // Changed: Cancel keeps the window and the change.
    w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    // The owner text is set without any typing. The assertions show that the stable already holds
    // "Per" when Cancel is answered: the change reaches the model before the question, and Cancel
    // only keeps the window open.
    Sp<QLineEdit>(w, "edStableOwner")->setText(QStringLiteral("Per"));
    PagesNotifier.Answers = {TDialogAnswer::Cancel};
    EXPECT_FALSE(SpClose(w));
    ASSERT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(PagesNotifier.Questions.at(0).Caption, QStringLiteral("Close Barn"));
    EXPECT_EQ(yard.StableOwner(), QStringLiteral("Per"));

    // A refused name stops the close with its message, asking nothing.
    Sp<QLineEdit>(w, "edStableName")->setText(QStringLiteral("a<b"));
    PagesNotifier.Questions.clear();
    EXPECT_FALSE(SpClose(w));
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty());
    EXPECT_EQ(PagesNotifier.Messages.value(0), PagesText("IllegalNameTxt") + QStringLiteral(" : <"));
    EXPECT_EQ(yard.Name(), QStringLiteral("Close Barn"));

    // Yes: the PUT is sent and UserData.xml written.
    Sp<QLineEdit>(w, "edStableName")->setText(QStringLiteral("Close Barn"));
    QFile::remove(userData);
    PagesNotifier.Answers = {TDialogAnswer::Yes};
    EXPECT_TRUE(SpClose(w));
    EXPECT_EQ(SpRequests(QStringLiteral("PUT /horse_api/stable/update/")), putsBefore + 1);
    EXPECT_TRUE(QFile::exists(userData));
    EXPECT_EQ(RegisteredHorseStableWindowBook()->StableWindowOf(&yard), nullptr);
}

// A page follows its stable: shown, it fills again at once; hidden, when it is shown.
TEST_F(StableWindowPagesTest, HiddenPagesFillAgainWhenShownAndTheShownOneAtOnce)
{
    TStable& yard = SpStable(QStringLiteral("Follow Yard"));
    THorse& ada = SpHorse(yard, QStringLiteral("Ada"));
    SpHorse(yard, QStringLiteral("Bea"));
    TfrmStableInfo* w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    auto* archive = w->Page<TStableArchivePage>();
    auto* information = w->Page<TStableInformationPage>();
    ASSERT_EQ(w->CurrentPage(), information);

    // Archived through the model while the archive page is hidden: the shown page (the
    // information page) and the window's tabs follow at once, the archive page waits.
    ArchiveHorse(yard, ada);
    EXPECT_TRUE(w->HasPage(archive)) << "the tabs follow the stable at once";
    EXPECT_TRUE(archive->IsDirty());
    SpSettle();
    EXPECT_EQ(SpTreeHorses(w), QStringList{QStringLiteral("Bea")});
    EXPECT_FALSE(information->IsDirty());
    w->ShowPage(archive);
    EXPECT_FALSE(archive->IsDirty());
    ASSERT_EQ(Sp<QListWidget>(w, "lbArchivedHorses")->count(), 1);
    EXPECT_EQ(Sp<QListWidget>(w, "lbArchivedHorses")->item(0)->text(), QStringLiteral("Ada"));

    // Renamed while the information page is hidden: the caption at once, the page when shown.
    ASSERT_TRUE(RenameStable(yard, QStringLiteral("Followed Yard")));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Followed Yard"));
    EXPECT_TRUE(information->IsDirty());
    EXPECT_EQ(Sp<QLabel>(w, "lblStableName")->text(), QStringLiteral("Follow Yard"));
    w->ShowInformationPage();
    EXPECT_EQ(Sp<QLabel>(w, "lblStableName")->text(), QStringLiteral("Followed Yard"));
    EXPECT_EQ(Sp<QLineEdit>(w, "edStableName")->text(), QStringLiteral("Followed Yard"));
}

// ---- owner ----------------------------------------------------------------------------------

TEST_F(StableWindowPagesTest, OwnerSuggestionsAndUnknownNames)
{
    // Three contacts are registered. After two letters, "an" is found in "Anna Berg" and "Hanne
    // Li" but not in "Ola", so suggestions match anywhere in the name and ignore case; a single
    // letter lists nothing.
    Contacts().Add(QStringLiteral("Anna Berg"));
    Contacts().Add(QStringLiteral("Hanne Li"));
    Contacts().Add(QStringLiteral("Ola"));
    QStringList edited;
    TContact made(QStringLiteral("Zed Zeta"));
    made.Email = QStringLiteral("zed@example.org");
    // The editor replacement records every name it is opened on and returns the prepared contact.
    // The owner therefore becomes the contact's name, and its e-mail is copied too.
    SetContactEditor([&edited, &made](const QString& Name) {
        edited << Name;
        return &made;
    });
    TStable& yard = SpStable(QStringLiteral("Owner Yard"));
    TfrmStableInfo* w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    QLineEdit* owner = Sp<QLineEdit>(w, "edStableOwner");
    owner->setFocus();
    QTest::keyClicks(owner, QStringLiteral("a"));
    EXPECT_FALSE(Sp<QListWidget>(w, "lbStableOwner")->isVisibleTo(w)) << "one letter lists nothing";
    QTest::keyClicks(owner, QStringLiteral("n"));
    ASSERT_TRUE(Sp<QListWidget>(w, "lbStableOwner")->isVisibleTo(w));
    ASSERT_EQ(Sp<QListWidget>(w, "lbStableOwner")->count(), 2);
    EXPECT_EQ(Sp<QListWidget>(w, "lbStableOwner")->item(0)->text(), QStringLiteral("Anna Berg"));
    EXPECT_EQ(Sp<QListWidget>(w, "lbStableOwner")->item(1)->text(), QStringLiteral("Hanne Li"));

    // Yes: the contact editor on the name; its contact becomes the owner.
    owner->setText(QStringLiteral("Zed"));
    PagesNotifier.Answers = {TDialogAnswer::Yes};
    QTest::keyClick(owner, Qt::Key_Return);
    ASSERT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(PagesNotifier.Questions.at(0).Caption, QStringLiteral("Zed"));
    EXPECT_EQ(edited, QStringList{QStringLiteral("Zed")});
    EXPECT_EQ(yard.StableOwner(), QStringLiteral("Zed Zeta"));
    EXPECT_EQ(yard.OwnerEmail, QStringLiteral("zed@example.org"));

    // No: the typed name is written; the exit that follows asks nothing.
    owner->setFocus();
    owner->setText(QStringLiteral("Quinn"));
    PagesNotifier.Questions.clear();
    PagesNotifier.Answers = {TDialogAnswer::No};
    QTest::keyClick(owner, Qt::Key_Return);
    EXPECT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(yard.StableOwner(), QStringLiteral("Quinn"));
    EXPECT_EQ(QApplication::focusWidget(), Sp<QPushButton>(w, "btnShowStableFeedList"));
    Sp<QLineEdit>(w, "edStableName")->setFocus();
    EXPECT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(edited.size(), 1);
    // The editor replacement captures locals of this test by reference; it is cleared so that no
    // later test can call it after they are gone.
    SetContactEditor({});
}

TEST_F(StableWindowPagesTest, TheOwnerQuestionComesOnceForATypedNameNotForFocusOrWindowMoves)
{
    TStable& yard = SpStable(QStringLiteral("Focus Yard"));
    // The owner name is absent from the contacts, so any commit of the field could raise the
    // question. The first half of the test shows that focus moves alone never do.
    yard.SetStableOwner(QStringLiteral("Ingrid Haugen")); // not in the contacts register
    TStable& other = SpStable(QStringLiteral("Other Yard"));
    TfrmStableInfo* w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    SpSettle();
    QLineEdit* name = Sp<QLineEdit>(w, "edStableName");
    QLineEdit* owner = Sp<QLineEdit>(w, "edStableOwner");
    QPushButton* contacts = Sp<QPushButton>(w, "btnRegistrer");
    QPushButton* clear = Sp<QPushButton>(w, "btnReset");
    ASSERT_EQ(owner->text(), QStringLiteral("Ingrid Haugen"));
    // Tabs from whatever widget holds the focus, as the keyboard would, so each step follows the
    // window's real tab order.
    const auto key = [](Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Modifiers);
    };
    // The other stable's window comes to the front, then this one again.
    const auto switchWindows = [&] {
        TfrmStableInfo* second = SpOpen(other);
        ASSERT_NE(second, nullptr);
        SpSettle();
        yard.ShowfrmStableInfo();
        SpSettle();
    };

    // Into the field and back out, through the owner row and on, another window and
    // back: no question.
    name->setFocus();
    key();
    ASSERT_EQ(QApplication::focusWidget(), owner);
    key(Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), name);
    // Four Tabs from the name field pass through the owner row and beyond it, without the
    // typed-name question being raised.
    for (int i = 0; i < 4; ++i)
        key();
    EXPECT_NE(QApplication::focusWidget(), clear);
    switchWindows();
    owner->setFocus();
    key(Qt::ShiftModifier);
    SpSettle();
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty());
    EXPECT_EQ(yard.StableOwner(), QStringLiteral("Ingrid Haugen"));

    // A typed name: the row's buttons are part of the field; asked once the focus is past
    // them; No keeps the name and nothing asks again.
    owner->setFocus();
    owner->selectAll();
    QTest::keyClicks(owner, QStringLiteral("Per Olsen"));
    PagesNotifier.Answers = {TDialogAnswer::No};
    key();
    ASSERT_EQ(QApplication::focusWidget(), contacts);
    key();
    ASSERT_EQ(QApplication::focusWidget(), clear);
    SpSettle();
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty());
    key();
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty()) << "asked inside the focus change";
    SpSettle();
    ASSERT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(PagesNotifier.Questions.at(0).Caption, QStringLiteral("Per Olsen"));
    EXPECT_EQ(yard.StableOwner(), QStringLiteral("Per Olsen"));
    // After No, neither re-entering and leaving the field nor switching windows asks again, and
    // the field keeps "Per Olsen".
    owner->setFocus();
    key(Qt::ShiftModifier);
    switchWindows();
    owner->setFocus();
    key(Qt::ShiftModifier);
    SpSettle();
    EXPECT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(owner->text(), QStringLiteral("Per Olsen"));

    // Another name, the program's own box: Escape is Cancel, nothing written, the focus
    // back in the field with the typed name.
    TWidgetUserNotifier boxes;
    SetUserNotifier(&boxes);
    owner->setFocus();
    owner->selectAll();
    QTest::keyClicks(owner, QStringLiteral("Kari Nord"));
    TModalAnswerer escape{QString()};
    key(Qt::ShiftModifier);
    SpSettle();
    SetUserNotifier(&PagesNotifier);
    EXPECT_TRUE(escape.Seen.Shown);
    EXPECT_EQ(escape.Seen.WindowTitle, QStringLiteral("Kari Nord"));
    // The box shows three buttons in this order: Yes, No, Cancel. The stored owner stays "Per
    // Olsen" while the field still shows the newly typed name.
    EXPECT_EQ(escape.Seen.Buttons, (QStringList{PagesText("YesTxt"), PagesText("NoTxt"), PagesText("CancelTxt")}));
    EXPECT_EQ(yard.StableOwner(), QStringLiteral("Per Olsen"));
    EXPECT_EQ(owner->text(), QStringLiteral("Kari Nord"));
    // The window active again as the window manager makes it after the box.
    QApplication::setActiveWindow(&PagesArea);
    EXPECT_EQ(QApplication::focusWidget(), owner);
}

TEST_F(StableWindowPagesTest, OwnerKeptByAnEmptyContactEditorAndClearedByReset)
{
    QStringList edited;
    // This editor returns no contact, as an editor closed without saving would. The name it
    // receives shows that the surrounding spaces of " Zed " are trimmed first.
    SetContactEditor([&edited](const QString& Name) -> TContact* {
        edited << Name;
        return nullptr;
    });
    TStable& yard = SpStable(QStringLiteral("Clear Yard"));
    yard.SetStableOwner(QStringLiteral("Ann"));
    TfrmStableInfo* w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    auto* registrer = w->findChild<QPushButton*>(QStringLiteral("btnRegistrer"));
    auto* reset = w->findChild<QPushButton*>(QStringLiteral("btnReset"));
    ASSERT_TRUE(registrer && reset);

    // The contact editor closed without a contact keeps the owner, as the horse window does.
    Sp<QLineEdit>(w, "edStableOwner")->setText(QStringLiteral(" Zed "));
    registrer->click();
    EXPECT_EQ(edited, QStringList{QStringLiteral("Zed")});
    EXPECT_EQ(yard.StableOwner(), QStringLiteral("Ann"));
    EXPECT_EQ(Sp<QLineEdit>(w, "edStableOwner")->text(), QStringLiteral("Ann"));

    // Moving to the clear button asks nothing about the typed name; the button clears.
    yard.SetStableOwner(QStringLiteral("Ann"));
    yard.OwnerEmail = QStringLiteral("ann@example.org");
    Sp<QLineEdit>(w, "edStableOwner")->setFocus();
    Sp<QLineEdit>(w, "edStableOwner")->setText(QStringLiteral("Quinn"));
    SaveShot(*w, QStringLiteral("stable-owner-row"));
    reset->setFocus();
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty());
    // One click empties the stable's owner, its owner e-mail and the field.
    reset->click();
    EXPECT_TRUE(yard.StableOwner().isEmpty());
    EXPECT_TRUE(yard.OwnerEmail.isEmpty());
    EXPECT_TRUE(Sp<QLineEdit>(w, "edStableOwner")->text().isEmpty());
    SetContactEditor({});
}

// ---- horses and archive ------------------------------------------------------------------------

TEST_F(StableWindowPagesTest, SortingIsSharedAndButtonsFollowTheStable)
{
    TStable& north = SpStable(QStringLiteral("North"));
    SpHorse(north, QStringLiteral("Bo"), acTraining);
    SpHorse(north, QStringLiteral("Al"), acMaintenance);
    TStable& south = SpStable(QStringLiteral("South"));
    SpHorse(south, QStringLiteral("Cy"), acTraining);
    SpHorse(south, QStringLiteral("Di"), acMaintenance);
    TfrmStableInfo* a = SpOpen(north);
    TfrmStableInfo* b = SpOpen(south);
    ASSERT_TRUE(a && b);
    // Before sorting, South's first horse is Cy, the first name alphabetically.
    EXPECT_EQ(Sp<QTreeWidget>(b, "tvActiveHorses")->topLevelItem(0)->child(0)->text(0), QStringLiteral("Cy"));
    // The sort button in North's window changes a setting shared by all windows. South's page is
    // refreshed by hand and then groups by category: its first group is the maintenance category,
    // holding only Di.
    Sp<QPushButton>(a, "btnSortAlpha_Category")->click();
    EXPECT_TRUE(SortActiveHorsesByCategory());
    b->Page<TStableInformationPage>()->Refresh();
    QTreeWidgetItem* first = Sp<QTreeWidget>(b, "tvActiveHorses")->topLevelItem(0)->child(0);
    EXPECT_EQ(first->text(0), AnimalCategoryName(acMaintenance));
    ASSERT_EQ(first->childCount(), 1);
    EXPECT_EQ(first->child(0)->text(0), QStringLiteral("Di"));

    // One horse: no sorting. A model stable: no archiving.
    TStable& single = SpStable(QStringLiteral("Single"));
    SpHorse(single, QStringLiteral("Eli"));
    TfrmStableInfo* c = SpOpen(single);
    ASSERT_NE(c, nullptr);
    SpSelectHorse(c, QStringLiteral("Eli"));
    EXPECT_FALSE(Sp<QPushButton>(c, "btnSortAlpha_Category")->isEnabled());
    EXPECT_TRUE(Sp<QPushButton>(c, "btnHorseToArchive")->isEnabled());
    EXPECT_TRUE(Sp<QPushButton>(c, "btnDeleteHorse")->isEnabled());
    // Yes answers the question that ticking the model stable box raises. Once the stable is a
    // model stable, the archive button is disabled even with the horse selected.
    PagesNotifier.Answers = {TDialogAnswer::Yes};
    Sp<QCheckBox>(c, "cbIsModelHorseStable")->click();
    EXPECT_EQ(single.StableType(), stModelStable);
    SpSettle();
    SpSelectHorse(c, QStringLiteral("Eli"));
    EXPECT_FALSE(Sp<QPushButton>(c, "btnHorseToArchive")->isEnabled());
}

TEST_F(StableWindowPagesTest, DeleteArchiveReactivateAndNewHorse)
{
    TStable& yard = SpStable(QStringLiteral("Work Yard"));
    SpHorse(yard, QStringLiteral("Fox"));
    SpHorse(yard, QStringLiteral("Gem"));
    SpHorse(yard, QStringLiteral("Hop"));
    SetServerOnline(true);
    ASSERT_TRUE(yard.ServerCreate().Success);
    // Only Fox exists on the server, so deleting it must send a DELETE request.
    ASSERT_TRUE(yard.GetHorse(QStringLiteral("Fox"))->ServerCreate(0).Success);
    // Stands in for the main window's node deletion by removing the horse from the stable, so that
    // the stable really loses Fox.
    PagesServices.OnDeleteHorseByNode = [](THorse* Horse, TStable* Stable) { Stable->DeleteHorse(Horse->Name()); };
    // The recorder is created before the window opens, so it sees every stable change in this
    // test; the counts below add up across the steps.
    TRecordingRegisterChanges changes;
    TfrmStableInfo* w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    // No horse is archived yet, so the window has no archive tab.
    EXPECT_FALSE(w->HasPage(w->Page<TStableArchivePage>()));

    // Delete: the horse, its node, its server copy.
    const int deletesBefore = SpRequests(QStringLiteral("DELETE /horse_api/horse/delete/"));
    SpSelectHorse(w, QStringLiteral("Fox"));
    PagesNotifier.Answers = {TDialogAnswer::Yes};
    Sp<QPushButton>(w, "btnDeleteHorse")->click();
    EXPECT_FALSE(yard.HasHorse(QStringLiteral("Fox")));
    EXPECT_TRUE(PagesServices.Calls.contains(QStringLiteral("DeleteHorseByNode Work Yard/Fox")));
    EXPECT_EQ(SpRequests(QStringLiteral("DELETE /horse_api/horse/delete/")), deletesBefore + 1);
    SpSettle();
    EXPECT_EQ(SpTreeHorses(w), (QStringList{QStringLiteral("Gem"), QStringLiteral("Hop")}));

    // Archive: the views are told (the main tree lets go of the horse), the archive tab appears.
    SpSelectHorse(w, QStringLiteral("Gem"));
    Sp<QPushButton>(w, "btnHorseToArchive")->click();
    EXPECT_TRUE(yard.GetHorse(QStringLiteral("Gem"))->IsArchived());
    // Two horse changes so far, one from the delete and one from the archive. The archive tab
    // appears once the stable has an archived horse.
    EXPECT_EQ(changes.Count(&yard, TStableChange::Horses), 2) << "deleted, archived";
    SpSettle();
    EXPECT_EQ(SpTreeHorses(w), QStringList{QStringLiteral("Hop")});
    EXPECT_TRUE(w->HasPage(w->Page<TStableArchivePage>()));
    SaveShot(*w, QStringLiteral("stable-after-archive"));

    // Reactivating the last archived horse: archive tab hidden, back on the information page.
    w->ShowPage(w->Page<TStableArchivePage>());
    ASSERT_EQ(Sp<QListWidget>(w, "lbArchivedHorses")->count(), 1);
    Sp<QListWidget>(w, "lbArchivedHorses")->setCurrentRow(0);
    EXPECT_TRUE(Sp<QPushButton>(w, "btnActivateHorse")->isEnabled());
    SaveShot(*w, QStringLiteral("stable-archive"));
    Sp<QPushButton>(w, "btnActivateHorse")->click();
    EXPECT_FALSE(yard.GetHorse(QStringLiteral("Gem"))->IsArchived());
    EXPECT_FALSE(w->HasPage(w->Page<TStableArchivePage>()));
    EXPECT_EQ(w->CurrentPage(), w->Page<TStableInformationPage>());
    EXPECT_EQ(changes.Count(&yard, TStableChange::Horses), 3) << "deleted, archived and back";
    SpSettle();
    EXPECT_EQ(SpTreeHorses(w), (QStringList{QStringLiteral("Gem"), QStringLiteral("Hop")}));

    // New horse: the main window's command, once.
    Sp<QPushButton>(w, "btnNewHorse")->click();
    EXPECT_EQ(PagesServices.Count(QStringLiteral("NewHorse Work Yard")), 1);
}

// The tree of active horses shows only while the stable has some; without them its header
// stays one line high over the empty room (as a new stable opens).
TEST_F(StableWindowPagesTest, TheActiveHorsesHeaderKeepsItsHeightWithoutHorses)
{
    for (const int horses : {0, 2}) {
        // Each pass uses its own stable and closes its window at the end. SCOPED_TRACE labels
        // failures with the horse count.
        SCOPED_TRACE(horses);
        TStable& yard = SpStable(QStringLiteral("Yard %1").arg(horses));
        for (int i = 0; i < horses; ++i)
            SpHorse(yard, QStringLiteral("Horse %1").arg(i));
        TfrmStableInfo* w = SpOpen(yard);
        ASSERT_NE(w, nullptr);
        SpSettle();
        auto* header = Sp<QLabel>(w, "paActiveHorsesHeader");
        auto* tree = Sp<QTreeWidget>(w, "tvActiveHorses");
        auto* newHorse = Sp<QPushButton>(w, "btnNewHorse");
        EXPECT_EQ(tree->isVisible(), horses > 0);
        // The header never grows past its size hint. Without horses the tree is hidden, and the
        // new-horse button sits less than two header heights below the header. With horses the
        // tree is more than four header heights tall.
        EXPECT_LE(header->height(), header->sizeHint().height());
        if (horses == 0)
            EXPECT_LT(newHorse->y() - header->geometry().bottom(), 2 * header->height()) << "the buttons under the header";
        else
            EXPECT_GT(tree->height(), 4 * header->height());
        SaveShot(*w, QStringLiteral("stable-active-horses-%1").arg(horses));
        EXPECT_TRUE(SpClose(w));
    }
}

TEST_F(StableWindowPagesTest, ExportedHorseImportsUnderAUniqueName)
{
    TStable& yard = SpStable(QStringLiteral("Trade Yard"));
    SpHorse(yard, QStringLiteral("Ivy"));
    TfrmStableInfo* w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    SpSelectHorse(w, QStringLiteral("Ivy"));
    // The export writes a file at the path HorseExportFileName gives. The import then reads the
    // same file back into the same stable.
    Sp<QAction>(w, "miStableExportHorse")->trigger();
    const QString file = HorseExportFileName(yard, *yard.GetHorse(QStringLiteral("Ivy")));
    ASSERT_TRUE(QFile::exists(file));
    QString filter;
    // The replacement file picker records the filter it was given and returns the exported file
    // without showing a dialog. It is reset right after the import.
    SetOpenFileNameFunc([&file, &filter](QWidget*, const QString&, const QString& Filter, const QString&, bool) {
        filter = Filter;
        return QStringList{file};
    });
    Sp<QAction>(w, "miStableImportHorse")->trigger();
    SetOpenFileNameFunc({});
    // The import filter offers both lower- and upper-case XML patterns.
    EXPECT_TRUE(filter.contains(QStringLiteral("*.xml *.XML")));
    // Ivy is already in the stable, so the import adds a second horse under a different name. Ivy
    // stays, and the tree lists two names.
    EXPECT_EQ(yard.ActiveHorseCount(), 2);
    SpSettle();
    const QStringList names = SpTreeHorses(w);
    EXPECT_EQ(names.size(), 2);
    EXPECT_TRUE(names.contains(QStringLiteral("Ivy")));
}

TEST_F(StableWindowPagesTest, PendingTreatmentOpensTheHorseOnItsTreatmentsPage)
{
    TStable& yard = SpStable(QStringLiteral("Vet Yard"));
    SpHorse(yard, QStringLiteral("Ann"));
    // Horse names containing a colon, where one name is the start of another, test how a waiting
    // row is matched to its horse.
    THorse& ann2 = SpHorse(yard, QStringLiteral("Ann: 2"));
    TfrmStableInfo* w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    auto* waiting = Sp<QListWidget>(w, "lbWaitingTreatments");
    // The row is added and activated by hand, with no stored treatment behind it. The row's horse
    // resolves to "Ann: 2", not "Ann": that horse's window opens on its treatments page, and no
    // window is opened for Ann.
    waiting->addItem(QStringLiteral("Ann: 2: Farrier 01/07/2025"));
    waiting->setCurrentRow(waiting->count() - 1);
    emit waiting->itemActivated(waiting->currentItem());
    auto* horseWindow = qobject_cast<TfrmHorse*>(RegisteredHorseStableWindowBook()->HorseWindowOf(&ann2));
    ASSERT_NE(horseWindow, nullptr);
    EXPECT_TRUE(horseWindow->IsPageShown(hpTreatments));
    EXPECT_EQ(RegisteredHorseStableWindowBook()->HorseWindowOf(yard.GetHorse(QStringLiteral("Ann"))), nullptr);
}

// ---- meal times ------------------------------------------------------------------------------

TEST_F(StableWindowPagesTest, NumberOfMealsRebuildsTheTable)
{
    TStable& yard = SpStable(QStringLiteral("Meal Yard"));
    // Starting with no meals and no hours: the table is hidden and the spin box allows at most 9
    // meals.
    yard.NumberOfMeals = 0;
    yard.MealHours.clear();
    TfrmStableInfo* w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(Sp<TGridView>(w, "otMealTimes")->isVisible()) << "no meals, no table";
    EXPECT_EQ(Sp<QSpinBox>(w, "nfNoMeals")->maximum(), 9);

    Sp<QSpinBox>(w, "nfNoMeals")->setValue(3);
    EXPECT_TRUE(Sp<TGridView>(w, "otMealTimes")->isVisible());
    // Meal 0 is set just before the count changes from 3 to 4. The test expects every row of the
    // rebuilt table to show 00:00, including row 0.
    ASSERT_TRUE(SetMealSeconds(yard, 0, 25200));
    Sp<QSpinBox>(w, "nfNoMeals")->setValue(4);
    EXPECT_EQ(yard.NumberOfMeals, 4);
    ASSERT_EQ(w->Page<TStableInformationPage>()->MealTimes()->rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(w->Page<TStableInformationPage>()->MealTimes()->index(r, 1).data().toString(), QStringLiteral("00:00"));
    // Zero is refused: the stable keeps 4 meals, and the spin box is set back to 4.
    Sp<QSpinBox>(w, "nfNoMeals")->setValue(0);
    EXPECT_EQ(yard.NumberOfMeals, 4) << "0 is refused";
    EXPECT_EQ(Sp<QSpinBox>(w, "nfNoMeals")->value(), 4);

    // Seven meals: six rows shown, the seventh scrolled to.
    Sp<QSpinBox>(w, "nfNoMeals")->setValue(7);
    // Lets the table take its new height before it is measured.
    QApplication::processEvents();
    const int rowHeight = Sp<TGridView>(w, "otMealTimes")->verticalHeader()->defaultSectionSize();
    // The table is sized for six rows: the header's hint, plus six rows, plus two frame widths.
    // For example, with a 24 px header, 20 px rows and a 1 px frame, that is 24 + 120 + 2 = 146.
    // The row under the viewport's lower edge is index 5.
    EXPECT_EQ(Sp<TGridView>(w, "otMealTimes")->height(), Sp<TGridView>(w, "otMealTimes")->horizontalHeader()->sizeHint().height() + 6 * rowHeight + 2 * Sp<TGridView>(w, "otMealTimes")->frameWidth());
    EXPECT_EQ(Sp<TGridView>(w, "otMealTimes")->rowAt(Sp<TGridView>(w, "otMealTimes")->viewport()->height() - 4), 5);
}

TEST_F(StableWindowPagesTest, EditedMealTimeGoesToTheServerWhenTheTableIsLeft)
{
    TStable& yard = SpStable(QStringLiteral("Hour Yard"));
    yard.NumberOfMeals = 2;
    // Meal hours are stored as strings of seconds since midnight.
    yard.MealHours = {QStringLiteral("25200"), QStringLiteral("61200")};
    SetServerOnline(true);
    ASSERT_TRUE(yard.ServerCreate().Success);
    TfrmStableInfo* w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    const QString puts = QStringLiteral("PUT /horse_api/stable/update/");
    const int before = SpRequests(puts);

    // Enter stores the time and moves on, after the last meal back to the first.
    Sp<TGridView>(w, "otMealTimes")->setFocus();
    Sp<TGridView>(w, "otMealTimes")->setCurrentIndex(w->Page<TStableInformationPage>()->MealTimes()->index(1, 1));
    Sp<TGridView>(w, "otMealTimes")->edit(Sp<TGridView>(w, "otMealTimes")->currentIndex());
    auto* editor = Sp<TGridView>(w, "otMealTimes")->findChild<QTimeEdit*>(QStringLiteral("edMealTime"));
    ASSERT_NE(editor, nullptr);
    // 18:30 is stored as 18×3600 + 30×60 = 66600 seconds. The processEvents call is needed before
    // checking, because the delegate commits later.
    editor->setTime(QTime(18, 30));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits on a queued call
    EXPECT_EQ(yard.MealHours.at(1), QStringLiteral("66600"));
    // Return on the last of two meals wraps round to row 0, and Return on the grid then moves to
    // row 1.
    EXPECT_EQ(Sp<TGridView>(w, "otMealTimes")->currentIndex().row(), 0);
    QTest::keyClick(Sp<TGridView>(w, "otMealTimes"), Qt::Key_Return);
    EXPECT_EQ(Sp<TGridView>(w, "otMealTimes")->currentIndex().row(), 1);
    EXPECT_EQ(SpRequests(puts), before) << "nothing sent while in the table";

    // Leaving the table sends one PUT with the edit. After that save, the close has nothing left
    // to ask.
    Sp<QLineEdit>(w, "edStableName")->setFocus();
    EXPECT_EQ(SpRequests(puts), before + 1);
    EXPECT_TRUE(SpClose(w));
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty());

    // Offline: nothing is sent and the close asks.
    SetServerOnline(false);
    w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    Sp<TGridView>(w, "otMealTimes")->setFocus();
    TStableMealTimesModel* meals = w->Page<TStableInformationPage>()->MealTimes();
    meals->setData(meals->index(0, 1), QTime(6, 0), Qt::EditRole);
    Sp<QLineEdit>(w, "edStableName")->setFocus();
    EXPECT_EQ(SpRequests(puts), before + 1);
    PagesNotifier.Answers = {TDialogAnswer::No};
    EXPECT_TRUE(SpClose(w));
    EXPECT_EQ(PagesNotifier.Questions.size(), 1);
}

// ---- diary --------------------------------------------------------------------------------------

TEST_F(StableWindowPagesTest, DiaryLoadsLegacyTextKeepsHtmlAndPrints)
{
    TStable& old = SpStable(QStringLiteral("Old Yard"));
    // A stored RTF diary from the fixtures is shown as plain text, with accented letters, the euro
    // sign, a tab and the braces all kept.
    old.StableDiaryRTF() = ReadFileIfAny(LYNVALE_FIXTURES_DIR "/legacy-note.rtf");
    TfrmStableInfo* w = SpOpen(old);
    ASSERT_NE(w, nullptr);
    w->ShowPage(w->Page<TStableDiaryPage>());
    EXPECT_EQ(Sp<QTextEdit>(w, "reStableDiary")->toPlainText(), QStringLiteral("Blakken: h\u00f8y 6 kg\nPris \u20ac12\tper s\u00e6kk {ok}"));
    EXPECT_TRUE(SpClose(w));
    // The diary was not edited, so it is stored back as the same RTF and not converted.
    EXPECT_TRUE(old.StableDiaryRTF().startsWith("{\\rtf")) << "an untouched legacy diary stays as stored";

    TStable& yard = SpStable(QStringLiteral("Diary Yard"));
    w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    // A new diary starts at 10 points. setModified marks the HTML as edited, so the later close
    // stores it.
    EXPECT_EQ(Sp<QTextEdit>(w, "reStableDiary")->document()->defaultFont().pointSize(), 10);
    Sp<QTextEdit>(w, "reStableDiary")->setHtml(QStringLiteral("<p>plain <b>bold</b></p>"));
    Sp<QTextEdit>(w, "reStableDiary")->document()->setModified(true);
    // Adding notes puts the notes text followed by a space at the start of the diary.
    Sp<QToolButton>(w, "btnAddNotes")->click();
    EXPECT_TRUE(Sp<QTextEdit>(w, "reStableDiary")->toPlainText().startsWith(PagesText("NotesTxt") + u' '));
    w->ShowPage(w->Page<TStableDiaryPage>());
    SaveShot(*w, QStringLiteral("stable-diary"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("stable.pdf"));
    // The program's printer is sent to a PDF file in a temporary folder. The print dialog
    // replacement accepts without showing anything, so the click prints straight to that file, and
    // the document name is the stable's name.
    QPrinter& printer = ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    SetPrintDialogFunc([](QPrinter*, QWidget*) { return true; });
    Sp<QToolButton>(w, "btnPrintDiary")->click();
    SetPrintDialogFunc({});
    EXPECT_EQ(printer.docName(), QStringLiteral("Diary Yard"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));

    // After a close and a reopen, the diary has to keep its bold run, which shows the edited diary
    // was stored with its formatting.
    ASSERT_TRUE(SpClose(w));
    w = SpOpen(yard);
    ASSERT_NE(w, nullptr);
    w->ShowPage(w->Page<TStableDiaryPage>());
    const QString text = Sp<QTextEdit>(w, "reStableDiary")->toPlainText();
    const int at = static_cast<int>(text.indexOf(QStringLiteral("bold")));
    ASSERT_GE(at, 0);
    QTextCursor c(Sp<QTextEdit>(w, "reStableDiary")->document());
    // QTextCursor::charFormat gives the format of the character before the cursor. Position at+1
    // therefore checks the first letter of "bold", and the same offset checks "plain".
    c.setPosition(at + 1);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    c.setPosition(static_cast<int>(text.indexOf(QStringLiteral("plain"))) + 1);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
}

} // namespace
