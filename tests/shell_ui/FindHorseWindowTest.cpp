// The find-horse window over a recording main window's tree: typing, Enter, owners,
// double-clicks and the empty tree.
#include "common/RecordingMainWindowServices.h"
#include "common/ui/ShotSupport.h"
#include "shell/ui/find/frmFindHorse.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Fixture that fills the recording services' tree for the window to read. Services.Tree gets raw
// stable pointers while Stables owns the objects, so every pointer stays valid until the fixture
// is destroyed.
class FindHorseWindowTest : public ::testing::Test {
protected:
    // Pushes into Stables before handing the raw pointer to the tree, so the tree never holds a
    // pointer nothing owns. Returns a reference so the caller can add horses to the new stable.
    TStable& AddStable(const QString& Name, const QString& Owner)
    {
        Stables.push_back(std::make_unique<TStable>(Name));
        Stables.back()->SetStableOwner(Owner);
        Services.Tree << Stables.back().get();
        return *Stables.back();
    }
    // The unique_ptr is moved into the stable, which takes the horse through AddHorse.
    static void AddHorse(TStable& Stable, const QString& Name, const QString& Owner)
    {
        auto horse = std::make_unique<THorse>(Name);
        horse->HorseOwner = Owner;
        Stable.AddHorse(std::move(horse));
    }
    // Three stables, five horses; owners that differ only in case.
    void SeedTree()
    {
        // The first two stable owners differ only in case, and so do the owners of Bella/Dancer
        // and Comet. OwnersDifferingInCaseAreOfferedOnce depends on both pairs.
        TStable& north = AddStable(QStringLiteral("North Yard"), QStringLiteral("Anna Berg"));
        TStable& south = AddStable(QStringLiteral("South Yard"), QStringLiteral("anna berg"));
        TStable& west = AddStable(QStringLiteral("West Barn"), QStringLiteral("Per"));
        AddHorse(north, QStringLiteral("Bella"), QStringLiteral("Kari Lund"));
        AddHorse(north, QStringLiteral("Comet"), QStringLiteral("kari lund"));
        // A name with its own brackets makes the entry "Star [2]  [North Yard]" hold two bracket
        // pairs. HorseWithABracketInItsNameOpens checks that the stable is still split off
        // correctly.
        AddHorse(north, QStringLiteral("Star [2]"), QStringLiteral("Ole"));
        AddHorse(south, QStringLiteral("Dancer"), QStringLiteral("Kari Lund"));
        // Empty owner and a non-ASCII capital letter: the owner lists must skip it, and the
        // "ørn"/"Ørn" cases test matching on Ø.
        AddHorse(west, QStringLiteral("Ørnulf"), QString());
    }
    // Keeps only the recorded "OpenTreeNode " calls and cuts that 13-character prefix. For
    // example, "OpenTreeNode South Yard/Dancer" becomes "South Yard/Dancer".
    QStringList Opened() const
    {
        QStringList opened;
        for (const QString& call : Services.Calls)
            if (call.startsWith(QStringLiteral("OpenTreeNode ")))
                opened << call.mid(13);
        return opened;
    }
    // Reads the entries through the window's own Entries, so tests compare exactly the texts the
    // window lists.
    static QStringList Shown(const QListWidget* List) { return TfrmFindHorse_Child::Entries(List); }

    TRecordingMainWindowServices Services;
    // Vector of unique_ptr: pushing more stables moves only the pointers, so references returned
    // by AddStable stay valid.
    std::vector<std::unique_ptr<TStable>> Stables;
};

TEST_F(FindHorseWindowTest, TypingFiltersTheNameLists)
{
    SeedTree();
    // Heap window watched by a QPointer, because Enter on a single hit deletes it. alive turning
    // null at the end proves that.
    auto* window = new TfrmFindHorse_Child;
    QPointer<TfrmFindHorse_Child> alive(window);
    window->show();
    // The window opens on the stable-name page at 410 px high.
    EXPECT_EQ(window->pcSearch->currentWidget(), window->tsFindStableFromName);
    EXPECT_EQ(window->height(), 410);
    SaveShot(*window, QStringLiteral("find_horse_stables"));

    // Horse entries are the horse name, two spaces, then the stable name in brackets.
    const QString bella = QStringLiteral("Bella  [North Yard]"), comet = QStringLiteral("Comet  [North Yard]"),
                  star = QStringLiteral("Star [2]  [North Yard]"), dancer = QStringLiteral("Dancer  [South Yard]"),
                  ornulf = QStringLiteral("Ørnulf  [West Barn]");
    const QStringList allHorses = {bella, comet, star, dancer, ornulf};
    const QStringList allStables = {QStringLiteral("North Yard"), QStringLiteral("South Yard"), QStringLiteral("West Barn")};
    EXPECT_EQ(Shown(window->lbFindHorse), allHorses);
    EXPECT_EQ(Shown(window->lbFindStables), allStables);

    struct TCase {
        bool HorseField;
        QString Text;
        QStringList Expected;
    };
    // keyClicks types one letter at a time, so each case ends with the list left by its last
    // keystroke. "Belx" still shows Bella because "x" matches nothing after "Bel" had already
    // filtered. Horse names filter from the third letter and stable names from the second. Typing
    // a stable's name in the horse field lists that stable's horses.
    const TCase cases[] = {
        {true, QStringLiteral("B"), allHorses},
        {true, QStringLiteral("Be"), allHorses},               // two letters: all
        {true, QStringLiteral("Bel"), {bella}},                // the third filters
        {true, QStringLiteral("Belx"), {bella}},               // no match keeps the list
        {true, QStringLiteral("north yard"), {bella, comet, star}}, // a stable's name lists its horses
        {true, QStringLiteral("ørn"), allHorses},              // ø does not find Ø
        {true, QStringLiteral("Ørn"), {ornulf}},
        {true, QString(), allHorses},
        {false, QStringLiteral("S"), allStables},              // one letter: all
        {false, QStringLiteral("So"), {QStringLiteral("South Yard")}}, // two filter
        {false, QStringLiteral("S"), allStables},              // back to one: all again
        {false, QStringLiteral("ba"), {QStringLiteral("West Barn")}},
        {false, QStringLiteral("Wez"), {QStringLiteral("West Barn")}}, // no match keeps the list
    };
    for (const TCase& c : cases) {
        QLineEdit* field = c.HorseField ? window->edHorseNameSearch : window->edStableNameSearch;
        // Clearing first resets the list to everything, so each case starts from the full list and
        // not from the previous case's result.
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, c.Text);
        // The typed text is streamed into the failure message so a failing case can be told apart.
        EXPECT_EQ(Shown(c.HorseField ? window->lbFindHorse : window->lbFindStables), c.Expected)
            << c.Text.toStdString();
    }

    // Enter with two entries does nothing; with one it opens it and the window goes.
    window->pcSearch->setCurrentWidget(window->tsHorseFromName);
    // The last horse case typed an empty text, so the field is already blank on this page.
    EXPECT_TRUE(window->edHorseNameSearch->text().isEmpty());
    // "Yard" matches North Yard's three horses and South Yard's Dancer by stable name. West Barn's
    // horse drops out.
    QTest::keyClicks(window->edHorseNameSearch, QStringLiteral("Yard"));
    EXPECT_EQ(Shown(window->lbFindHorse), QStringList({bella, comet, star, dancer}));
    // Four entries are shown, so Enter must neither open anything nor close the window.
    QTest::keyClick(window->edHorseNameSearch, Qt::Key_Return);
    EXPECT_TRUE(Opened().isEmpty());
    EXPECT_TRUE(window->isVisible());
    window->edHorseNameSearch->clear();
    // "Dan" leaves only Dancer, so the next Enter opens that single entry.
    QTest::keyClicks(window->edHorseNameSearch, QStringLiteral("Dan"));
    SaveShot(*window, QStringLiteral("find_horse_by_name"));
    QTest::keyClick(window->edHorseNameSearch, Qt::Key_Return);
    // The opened node is named as stable, slash, horse.
    EXPECT_EQ(Opened(), QStringList{QStringLiteral("South Yard/Dancer")});
    // The window goes through a deferred delete. Only after posted DeferredDelete events are
    // flushed does the QPointer become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(FindHorseWindowTest, HorseWithABracketInItsNameOpens)
{
    SeedTree();
    // Stack window with WA_DeleteOnClose turned off. Closing then only hides it, and the object is
    // not deleted a second time at scope end.
    TfrmFindHorse_Child window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    window.pcSearch->setCurrentWidget(window.tsHorseFromName);
    // Without a chosen entry a double-click opens nothing.
    window.OpenChosen(window.lbFindHorse);
    EXPECT_TRUE(Opened().isEmpty());
    // value(0) yields nullptr when nothing matches, which the ASSERT below catches.
    QListWidgetItem* star = window.lbFindHorse->findItems(QStringLiteral("Star [2]  [North Yard]"), Qt::MatchExactly).value(0);
    ASSERT_TRUE(star);
    window.lbFindHorse->setCurrentItem(star);
    // The signal is emitted directly instead of simulating a mouse double-click at a position.
    emit window.lbFindHorse->itemDoubleClicked(star);
    EXPECT_EQ(Opened(), QStringList{QStringLiteral("North Yard/Star [2]")});
    // Only the last bracket pair is taken as the stable, so the horse keeps the "[2]" in its name.
    EXPECT_EQ(window.HorseName, QStringLiteral("Star [2]"));
    EXPECT_EQ(window.StableName, QStringLiteral("North Yard"));
    // Opening a hit hides the window.
    EXPECT_FALSE(window.isVisible());
}

TEST_F(FindHorseWindowTest, OwnersDifferingInCaseAreOfferedOnce)
{
    SeedTree();
    TfrmFindHorse_Child window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    // The horse owners "Kari Lund", "kari lund", "Ole" and an empty one give two entries. Case
    // variants collapse into one and the empty owner is not offered. The stable owners give two in
    // the same way.
    ASSERT_EQ(window.cbHorseOwners->count(), 2);
    EXPECT_EQ(window.cbHorseOwners->itemText(1), QStringLiteral("Ole"));
    EXPECT_EQ(window.cbStableOwners->count(), 2);
    // Two owners: nothing listed until one is chosen.
    window.pcSearch->setCurrentWidget(window.tsHorseFromOwner);
    // With two owners and none chosen, the list of owned horses stays hidden.
    EXPECT_TRUE(window.lbOwnerHorses->isHidden());

    // The horses written exactly as the owner chosen.
    const QString kari = window.cbHorseOwners->itemText(0);
    window.cbHorseOwners->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the signal
    // is emitted by hand.
    emit window.cbHorseOwners->activated(0);
    EXPECT_FALSE(window.lbOwnerHorses->isHidden());
    // Horses are matched to the owner exactly as written. "Kari Lund" gives Bella and Dancer;
    // "kari lund" gives only Comet.
    const QStringList expected = kari == QStringLiteral("Kari Lund")
                                     ? QStringList({QStringLiteral("Bella  [North Yard]"), QStringLiteral("Dancer  [South Yard]")})
                                     : QStringList{QStringLiteral("Comet  [North Yard]")};
    EXPECT_EQ(Shown(window.lbOwnerHorses), expected);
    // The caption ends with ": " and the chosen owner's text.
    EXPECT_TRUE(window.lblHorsesOwned->text().endsWith(QStringLiteral(": ") + kari));
    SaveShot(window, QStringLiteral("find_horse_by_owner"));

    // Stable owners: a to z without case.
    window.pcSearch->setCurrentWidget(window.tsFindStableFromOwner);
    // MatchFixedString is case-insensitive, so either spelling of this owner is found.
    const int anna = window.cbStableOwners->findText(QStringLiteral("Anna Berg"), Qt::MatchFixedString);
    ASSERT_GE(anna, 0);
    window.cbStableOwners->setCurrentIndex(anna);
    emit window.cbStableOwners->activated(anna);
    // Stable owners match regardless of case, so both yards whose owners differ only in case are
    // listed.
    EXPECT_EQ(Shown(window.lbStablesOwnedBySelectedOwner),
              QStringList({QStringLiteral("North Yard"), QStringLiteral("South Yard")}));
}

TEST_F(FindHorseWindowTest, SingleOwnersHorsesAreListedAtOnce)
{
    // The stable has no owner. Of the two horses only Bella has one, so there is exactly one horse
    // owner.
    TStable& yard = AddStable(QStringLiteral("Yard"), QString());
    AddHorse(yard, QStringLiteral("Bella"), QStringLiteral("Kari"));
    AddHorse(yard, QStringLiteral("Comet"), QString());
    TfrmFindHorse_Child window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    // With a single owner the horse list is filled and shown at once without a choice. Comet,
    // without an owner, is left out.
    EXPECT_EQ(Shown(window.lbOwnerHorses), QStringList{QStringLiteral("Bella  [Yard]")});
    EXPECT_FALSE(window.lbOwnerHorses->isHidden());
    // No stable owner: that page is not offered.
    EXPECT_FALSE(window.pcSearch->isTabVisible(window.pcSearch->indexOf(window.tsFindStableFromOwner)));
    EXPECT_TRUE(window.pcSearch->isTabVisible(window.pcSearch->indexOf(window.tsHorseFromOwner)));
}

TEST_F(FindHorseWindowTest, NoHorsesShowsOnlyTheMessage)
{
    // One stable with no horses at all.
    AddStable(QStringLiteral("Empty Yard"), QString());
    TfrmFindHorse_Child window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    EXPECT_TRUE(window.pcSearch->isHidden());
    EXPECT_TRUE(window.lblFindByName->isHidden());
    EXPECT_TRUE(window.lblFindByOwner->isHidden());
    EXPECT_FALSE(window.lblErrorNoHorses->isHidden());
    // Only the message is left, and the window shrinks to 50 px.
    EXPECT_EQ(window.height(), 50);
    SaveShot(window, QStringLiteral("find_horse_empty"));
}


// In the main window's area the window goes with its frame once the hit is opened: no
// empty frame stays behind.
TEST_F(FindHorseWindowTest, TheWindowGoesWithItsFrameAfterOpeningTheHit)
{
    SeedTree();
    QMdiArea area;
    area.resize(900, 600);
    area.show();
    auto* window = new TfrmFindHorse_Child;
    // addSubWindow wraps the window in a QMdiSubWindow frame. The QPointer watches that frame, not
    // the inner window.
    QPointer<QMdiSubWindow> frame(area.addSubWindow(window));
    // The frame deletes itself on close, so closing it can leave no empty subwindow behind.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    window->pcSearch->setCurrentWidget(window->tsHorseFromName);
    QListWidgetItem* star = window->lbFindHorse->findItems(QStringLiteral("Star [2]  [North Yard]"), Qt::MatchExactly).value(0);
    ASSERT_TRUE(star);
    window->lbFindHorse->setCurrentItem(star);
    emit window->lbFindHorse->itemDoubleClicked(star);
    EXPECT_EQ(Opened(), QStringList{QStringLiteral("North Yard/Star [2]")});
    // Flushes the deferred deletes. After that both the frame pointer and the area's subwindow
    // list must be empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// The window opens with the cursor in its page's field; Escape closes it, with its frame in
// the area, from there and from its lists, and opens nothing.
TEST_F(FindHorseWindowTest, EscapeClosesTheWindow)
{
    SeedTree();
    QMdiArea area;
    area.resize(900, 600);
    area.show();
    // Makes the area the active window so focus and key events reach the subwindows.
    QApplication::setActiveWindow(&area);
    // Two runs: the empty name keeps the focus the window sets for itself; "lbFindHorse" moves the
    // focus to that list, looked up by object name.
    for (const char* from : {"", "lbFindHorse"}) {
        SCOPED_TRACE(from);
        auto* window = new TfrmFindHorse_Child;
        QPointer<QMdiSubWindow> frame(area.addSubWindow(window));
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        area.setActiveSubWindow(frame);
        QWidget* focus = window->focusWidget();
        // An empty C string starts with its terminating zero, so only the second run takes this
        // branch.
        if (*from) {
            window->pcSearch->setCurrentWidget(window->tsHorseFromName);
            focus = window->findChild<QWidget*>(QString::fromLatin1(from));
            ASSERT_NE(focus, nullptr);
            focus->setFocus();
        } else {
            // The window opens on the stable-name page, so the cursor starts in that page's field.
            EXPECT_EQ(focus, window->edStableNameSearch);
        }
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Escape);
        // Closing goes through deferred deletion; the flush lets the frame's QPointer become null
        // within the same run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull());
    }
    EXPECT_TRUE(area.subWindowList().isEmpty());
    // Escape never opens a node in either run.
    EXPECT_TRUE(Opened().isEmpty());
}

} // namespace
