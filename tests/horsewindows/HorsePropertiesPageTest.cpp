// The horse window's properties page, offscreen against the stand-in server: loading and
// writing back, the name, owner, birth date, adult weight and picture inputs, and the
// exercise and reproduction controls.
#include "HorsePagesTestSupport.h"

#include "common/DemoRegisterHorses.h"
#include "common/DevServer.h"
#include "common/HorseReportTestSupport.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingOwnerContacts.h"
#include "common/ScriptedTextInput.h"
#include "common/TempDataRoot.h"
#include "common/ui/RecordingHtmlView.h"
#include "common/RecordingRegisterChanges.h"
#include "common/ui/ShotSupport.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/frames/uLevelLabel.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/uHorseStableWindows.h"
#include "output/contacts/AdrObj.h"
#include "output/mail/EMailUI.h"
#include "register/horsepages/uHorseProperties.h"
#include "register/mirror/uServerMirror.h"
#include "register/stable/uHorseReportFiles.h"
#include "foundation/ui/EditCommit.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDateEdit>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTabBar>
#include <QTest>

#include <algorithm>

namespace {

// Fixture for the properties page tests. It builds stables and horses directly in the global
// stable collection, opens their windows through the inherited helpers, and reaches each control
// by its object name. Focus is moved either with synthetic focus events or, after PropOpenActive,
// as real focus in an active window.
class HorsePropertiesPageTest : public THorsePagesTest {
protected:
    // The reference is taken before the unique_ptr is moved into the collection, because `owned`
    // is null after the move. The stable itself lives on in the collection, so the returned
    // reference stays usable for the rest of the test.
    TStable& PropStable(const QString& Name)
    {
        auto owned = std::make_unique<TStable>(Name);
        TStable& stable = *owned;
        GStableCollection().AddStable(std::move(owned));
        return stable;
    }
    // Like PagesAdd, but it adds a MakeMare horse to a stable the test already holds. Several
    // horses can therefore share one stable, which the name clash and report file checks need.
    THorse& PropMare(TStable& Stable, const QString& Name)
    {
        auto mare = MakeMare(Name);
        THorse& h = *mare;
        Stable.AddHorse(std::move(mare));
        // Sets the feed list's start checksum to its current value, so the feed list counts as
        // unchanged from this point on.
        h.FeedList->StartChecksum = h.FeedList->CheckSumNow();
        return h;
    }
    // A young horse of 300 days, expected to weigh 500 kg, with its growth weights.
    THorse& PropFoal(TStable& Stable)
    {
        // The category, birth date and adult weight are set before the body weights are cleared
        // and initialized, so initialization runs on the young horse's values and not on those
        // MakeMare gave.
        THorse& foal = PropMare(Stable, QStringLiteral("Foal"));
        foal.Data.AnimalCategory = acYoung;
        foal.Data.BirthDate = ClockToday().addDays(-300);
        foal.Data.ExpectedAdultWeight = 500;
        foal.BodyWeights.Clear();
        foal.InitializeYoungHorseBodyWeights();
        return foal;
    }
    // The horse's window on its properties page.
    TfrmHorse* PropOpen(THorse& Horse)
    {
        // A null window is passed through unchanged so each test's ASSERT_NE reports it, and
        // StartRename is only called on a window that exists.
        TfrmHorse* w = PagesOpen(Horse);
        if (w)
            w->StartRename();
        return w;
    }
    // The same in the active window, where the focus moves as the user sees it.
    TfrmHorse* PropOpenActive(THorse& Horse)
    {
        TfrmHorse* w = PropOpen(Horse);
        // Activates the MDI area and makes it the application's active window. Otherwise
        // QApplication::focusWidget and real focus changes would not follow setFocus, Tab and
        // clicks offscreen, and the focus and question-timing tests rely on them.
        PagesArea.activateWindow();
        QApplication::setActiveWindow(&PagesArea);
        return w;
    }
    template <typename W>
    static W* PropChild(TfrmHorse* Window, const char* Name)
    {
        // Recursive findChild by object name. It returns null when no child of that class has the
        // name, so callers either assert first or depend on the name existing.
        return Window->findChild<W*>(QString::fromLatin1(Name));
    }
    // Text typed over what Field shows.
    static void PropType(QLineEdit* Field, const QString& Text)
    {
        // Selects all, deletes, then sends real key events one by one, so the field's per-key
        // handling runs. A plain setText would skip that handling, as the refused characters case
        // in NameInput shows.
        Field->selectAll();
        QTest::keyClick(Field, Qt::Key_Delete);
        QTest::keyClicks(Field, Text);
    }
    static void PropFocus(QWidget* Widget, QEvent::Type Type)
    {
        // The event goes straight to the widget and does not move the application's real focus.
        // The page's enter and leave handling therefore runs without an active window;
        // TabFocusReason makes it arrive as keyboard navigation.
        QFocusEvent event(Type, Qt::TabFocusReason);
        QApplication::sendEvent(Widget, &event);
    }
    // Types Text into the name field as the user would, then leaves it.
    static void PropRename(TfrmHorse* Window, const QString& Text)
    {
        // The FocusIn, typing, FocusOut order copies a user passing through the field. The tests
        // treat the FocusOut as the moment the name is taken, since the horse's name is checked
        // right after it.
        auto* name = PropChild<QLineEdit>(Window, "edHorseName");
        PropFocus(name, QEvent::FocusIn);
        PropType(name, Text);
        PropFocus(name, QEvent::FocusOut);
    }
    // Counts update requests in the dev server's log. The log is not cleared per test, so callers
    // capture a count first and compare against it instead of expecting an absolute number.
    int PropPuts() { return static_cast<int>(PagesServer->LogLines().filter(QStringLiteral("/horse_api/horse/update/")).size()); }

};

// Loading shows the category as the tab whose index equals the enum value and the work factor
// times 100 on the slider (0.3 gives 30). Leaving the page writes the controls back to the horse.
TEST_F(HorsePropertiesPageTest, PageLoadsAndWritesBackWhenLeft)
{
    TStable& yard = PropStable(QStringLiteral("Yard"));
    THorse& star = PropMare(yard, QStringLiteral("Star"));
    star.Data.AnimalCategory = acTraining;
    star.Data.UserDefWorkFactor = 0.3;
    star.Data.Sex = seCastrate;
    star.Data.BirthDate = QDate(1975, 5, 1);
    TfrmHorse* w = PropOpen(star);
    ASSERT_NE(w, nullptr);
    auto* slider = PropChild<QSlider>(w, "tbExerciseLevel");
    auto* category = PropChild<QTabWidget>(w, "pcCategory");
    ASSERT_TRUE(slider && category);
    EXPECT_EQ(category->currentIndex(), int(acTraining));
    // Checks every tab from acYoung through acBreedingMale, so the tab order must match the enum
    // order exactly.
    for (int i = acYoung; i <= acBreedingMale; ++i)
        EXPECT_EQ(category->tabText(i), AnimalCategoryName(static_cast<TAnimalCategory>(i)));
    EXPECT_EQ(slider->value(), 30);
    // A castrate is shown as neither sex.
    EXPECT_FALSE(PropChild<QPushButton>(w, "paMale")->isChecked());
    EXPECT_FALSE(PropChild<QPushButton>(w, "paFemale")->isChecked());

    // The lowest level label puts the slider at 1, not 0, and the horse's factor is already 0.01
    // (1/100) before the page is left.
    QTest::mouseClick(PropChild<TLevelLabel>(w, "lbl00"), Qt::LeftButton);
    EXPECT_EQ(slider->value(), 1);
    EXPECT_DOUBLE_EQ(star.Data.UserDefWorkFactor, 0.01);
    // Clicking the hard training level moves the slider to 75 and fills the examples box with that
    // level's translated example text.
    QTest::mouseClick(PropChild<TLevelLabel>(w, "lblHardTraining"), Qt::LeftButton);
    EXPECT_EQ(slider->value(), 75);
    EXPECT_TRUE(PropChild<QPlainTextEdit>(w, "meExerciseExamples")->toPlainText().contains(
        TranslateText(QStringLiteral("HardTrainingExampleTxt"))));

    // A birth date beyond the picker's reach stays as long as the user does not change it.
    auto* birth = PropChild<QDateEdit>(w, "dtpBirthDate");
    // Enter is pressed with the date untouched. The stored 1975 date must survive the round trip
    // even though the picker cannot show it.
    PropFocus(birth, QEvent::FocusIn);
    QTest::keyClick(birth, Qt::Key_Return);
    PropFocus(birth, QEvent::FocusOut);
    PropType(PropChild<QLineEdit>(w, "edMothersName"), QStringLiteral("Breeze"));
    // An explicit write-back that takes the mother's name but leaves the unchanged birth date
    // alone.
    w->ControlsToHorse();
    EXPECT_EQ(star.Data.MothersName, QStringLiteral("Breeze"));
    EXPECT_EQ(star.Data.BirthDate, QDate(1975, 5, 1));

    PropType(PropChild<QLineEdit>(w, "edFathersName"), QStringLiteral("Thunder"));
    PagesForm(w)->setCurrentIndex(0); // leaving the page writes it back
    EXPECT_EQ(star.Data.FathersName, QStringLiteral("Thunder"));
    // Slider 75 is stored as 75/100 = 0.75. The category and the castrate sex pass through
    // unchanged, even though neither sex button was checked on the page.
    EXPECT_DOUBLE_EQ(star.Data.UserDefWorkFactor, 0.75);
    EXPECT_EQ(star.Data.AnimalCategory, acTraining);
    EXPECT_EQ(star.Data.Sex, seCastrate);
}

// Online renames. The stable and Star exist on the server and so have IDs for the update request,
// while Star_Light and Comet are local only. Star_Light's name begins with Star, which tests that
// a rename moves only the renamed horse's report files.
TEST_F(HorsePropertiesPageTest, NameInput)
{
    SetServerOnline(true);
    TStable& yard = PropStable(QStringLiteral("Yard"));
    ASSERT_TRUE(yard.ServerCreate().Success);
    THorse& star = PropMare(yard, QStringLiteral("Star"));
    ASSERT_TRUE(star.ServerCreate(yard.ServerID()).Success);
    THorse& light = PropMare(yard, QStringLiteral("Star_Light"));
    PropMare(yard, QStringLiteral("Comet"));
    // Both report paths are computed before the rename. After it, the same call for star yields
    // the path under the new name (see the check after the rename).
    const QString starReport = PathHorseInfoFileName(star, 1);
    const QString lightReport = PathHorseInfoFileName(light, 1);
    QDir().mkpath(QFileInfo(starReport).path());
    // Empty files are enough, because only their existence is checked afterwards.
    for (const QString& f : {starReport, lightReport}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TfrmHorse* w = PropOpen(star);
    ASSERT_NE(w, nullptr);
    auto* name = PropChild<QLineEdit>(w, "edHorseName");

    // Unchanged: nothing sent.
    const int before = PropPuts();
    PropRename(w, QStringLiteral("Star"));
    EXPECT_EQ(PropPuts(), before);

    // Refused characters as typed and pasted; a name of 41 characters.
    name->setText(QStringLiteral("Star"));
    name->setCursorPosition(4);
    QTest::keyClicks(name, QStringLiteral("/x"));
    EXPECT_EQ(name->text(), QStringLiteral("Starx"));
    name->insert(QStringLiteral("a/b"));
    EXPECT_EQ(name->text(), QStringLiteral("Starx"));
    // A 41-character name is refused: the horse's name and the field go back to "Star", a message
    // is shown and no update is sent. The 40-character case below is accepted, so the limit is 40.
    PropRename(w, QString(41, u'n'));
    EXPECT_EQ(star.Name(), QStringLiteral("Star"));
    EXPECT_EQ(name->text(), QStringLiteral("Star"));
    ASSERT_FALSE(PagesNotifier.Messages.isEmpty());
    EXPECT_EQ(PropPuts(), before);

    // A rename: one PUT, Star's reports follow, Star_Light's stay, the views are told.
    TRecordingRegisterChanges changes;
    // The recorder is created before the rename so it catches the stable's horse list change.
    PropRename(w, QStringLiteral("Nova"));
    EXPECT_EQ(star.Name(), QStringLiteral("Nova"));
    EXPECT_EQ(PropPuts(), before + 1);
    EXPECT_FALSE(QFile::exists(starReport));
    EXPECT_TRUE(QFile::exists(PathHorseInfoFileName(star, 1)));
    EXPECT_TRUE(QFile::exists(lightReport));
    EXPECT_TRUE(changes.Changes.contains(QStringLiteral("Stable Yard: Horses")));
    // The server mirror already holds the new name, read back by the user's ID and the horse's
    // server ID.
    EXPECT_EQ(GServerStableCollection().ServerGetHorse(UserAccount().UserID, star.ServerID())->Name(), QStringLiteral("Nova"));
    // The window title is the horse's name, two spaces, then the stable's name in parentheses.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Nova  (Yard)"));

    // Another horse's name gives the unique variant; 40 characters are taken.
    PagesNotifier.Messages.clear();
    // A name another horse in the stable already has is not refused. The horse gets a variant that
    // starts with it but differs, and the single message names that variant.
    PropRename(w, QStringLiteral("Comet"));
    EXPECT_NE(star.Name(), QStringLiteral("Comet"));
    EXPECT_TRUE(star.Name().startsWith(QStringLiteral("Comet")));
    ASSERT_EQ(PagesNotifier.Messages.size(), 1);
    EXPECT_TRUE(PagesNotifier.Messages[0].contains(star.Name()));
    PropRename(w, QString(40, u'm'));
    EXPECT_EQ(star.Name(), QString(40, u'm'));

    // A failed PUT keeps the local name and tells the user.
    ASSERT_TRUE(PagesServer->AddFault(QStringLiteral("horse_api/horse/update/:10:status=500")));
    PagesNotifier.Messages.clear();
    PropRename(w, QStringLiteral("Vega"));
    EXPECT_EQ(star.Name(), QStringLiteral("Vega"));
    EXPECT_EQ(PagesNotifier.Messages.size(), 1);
}

// Typing in the owner field filters the contacts into a visible list; here only one of the two
// contacts contains the typed letters. Escape hides the list. Return with a name that is not a
// contact asks one question captioned with the typed name. On Yes, the contact editor gets the
// name, and the returned contact's full name and email become the owner's.
TEST_F(HorsePropertiesPageTest, OwnerInput)
{
    TRecordingOwnerContacts owners;
    Contacts().Add(QStringLiteral("Kari"));
    Contacts().Add(QStringLiteral("Ola"));
    QStringList edited;
    TContact made(QStringLiteral("Nils Hansen"));
    made.Email = QStringLiteral("nils@example.org");
    // The editor lambda holds references to locals, so it is reset at the end of the test before
    // they go out of scope.
    SetContactEditor([&edited, &made](const QString& Name) {
        edited << Name;
        return &made;
    });
    TStable& yard = PropStable(QStringLiteral("Yard"));
    THorse& star = PropMare(yard, QStringLiteral("Star"));
    TfrmHorse* w = PropOpen(star);
    ASSERT_NE(w, nullptr);
    auto* owner = PropChild<QLineEdit>(w, "edHorseOwner");
    auto* list = PropChild<QListWidget>(w, "lbHorseOwner");
    owner->clear();
    QTest::keyClicks(owner, QStringLiteral("ar"));
    EXPECT_TRUE(list->isVisibleTo(w));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Kari"));
    QTest::keyClick(owner, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisibleTo(w));

    owner->setText(QStringLiteral("Nils"));
    PagesNotifier.Answers << TDialogAnswer::Yes;
    QTest::keyClick(owner, Qt::Key_Return);
    ASSERT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(PagesNotifier.Questions[0].Caption, QStringLiteral("Nils"));
    EXPECT_EQ(edited, QStringList{QStringLiteral("Nils")});
    EXPECT_EQ(star.HorseOwner, QStringLiteral("Nils Hansen"));
    EXPECT_EQ(owner->text(), QStringLiteral("Nils Hansen"));
    EXPECT_EQ(star.StoredOwnerEmail(), QStringLiteral("nils@example.org"));
    SetContactEditor({});
}

// An owner that is not a contact must not cause a question when focus merely passes through the
// field or the MDI window changes. A typed name causes exactly one question, and it comes after
// the focus change has finished.
TEST_F(HorsePropertiesPageTest, TheOwnerQuestionComesOnceForATypedNameNotForFocusOrWindowMoves)
{
    TRecordingOwnerContacts owners;
    TStable& yard = PropStable(QStringLiteral("Yard"));
    THorse& star = PropMare(yard, QStringLiteral("Star"));
    THorse& comet = PropMare(yard, QStringLiteral("Comet"));
    star.HorseOwner = QStringLiteral("Lia rideskole"); // not in the contacts register
    TfrmHorse* w = PropOpenActive(star);
    ASSERT_NE(w, nullptr);
    auto* owner = PropChild<QLineEdit>(w, "edHorseOwner");
    auto* mother = PropChild<QLineEdit>(w, "edMothersName");
    ASSERT_TRUE(owner && mother);
    ASSERT_EQ(owner->text(), QStringLiteral("Lia rideskole"));
    // Tab on past the owner row (the edit and its two buttons).
    const auto leave = [&] {
        // Three Tabs leave the owner edit and both its buttons. processEvents then delivers
        // anything posted, so a question posted on leaving would show up in the checks that
        // follow.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), PropChild<QPushButton>(w, "btnResetOwner"));
        QApplication::processEvents();
    };

    // In and out with Tab and with clicks, another horse's window and back: no question.
    owner->setFocus();
    leave();
    QTest::mouseClick(owner, Qt::LeftButton);
    QTest::mouseClick(mother, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), mother);
    owner->setFocus();
    // Opening another horse's window and bringing star's back switches MDI windows, which moves
    // focus without any typing.
    PagesOpen(comet);
    QApplication::processEvents();
    star.ShowfrmHorseInfo();
    QApplication::processEvents();
    owner->setFocus();
    leave();
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty());
    EXPECT_EQ(star.HorseOwner, QStringLiteral("Lia rideskole"));

    // A typed name: asked once after the focus moved; No takes it and nothing asks again.
    owner->setFocus();
    owner->selectAll();
    QTest::keyClicks(owner, QStringLiteral("Per Olsen"));
    // Assigned rather than appended, so exactly one No is queued for the one expected question.
    PagesNotifier.Answers = {TDialogAnswer::No};
    QTest::mouseClick(mother, Qt::LeftButton);
    // The question is not asked inside the click's focus change. It arrives only once the event
    // loop runs at the next line.
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty()) << "asked inside the focus change";
    QApplication::processEvents();
    ASSERT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(PagesNotifier.Questions.at(0).Caption, QStringLiteral("Per Olsen"));
    // Answering No still takes the typed name as the owner. Later focus moves with that name
    // unchanged ask nothing more.
    EXPECT_EQ(star.HorseOwner, QStringLiteral("Per Olsen"));
    owner->setFocus();
    leave();
    QTest::mouseClick(owner, Qt::LeftButton);
    QTest::mouseClick(mother, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(PagesNotifier.Questions.size(), 1);
}

// With a partial name typed and the suggestion list open, moving focus onto the reset button asks
// nothing and keeps the list open. The click then clears the owner, the stored email and the
// field, hides the list and puts focus back in the owner field.
TEST_F(HorsePropertiesPageTest, OwnerResetClearsOwnerAndEmailWithoutAskingAboutTheTypedName)
{
    TRecordingOwnerContacts owners;
    TStable& yard = PropStable(QStringLiteral("Yard"));
    THorse& star = PropMare(yard, QStringLiteral("Star"));
    star.HorseOwner = QStringLiteral("Ann");
    star.SetOwnerEmail(QStringLiteral("ann@example.org"));
    Contacts().Add(QStringLiteral("Zelda"));
    TfrmHorse* w = PropOpen(star);
    ASSERT_NE(w, nullptr);
    auto* owner = PropChild<QLineEdit>(w, "edHorseOwner");
    auto* list = PropChild<QListWidget>(w, "lbHorseOwner");
    auto* reset = PropChild<QPushButton>(w, "btnResetOwner");
    ASSERT_TRUE(owner && list && reset);
    EXPECT_EQ(owner->text(), QStringLiteral("Ann"));
    PagesArea.activateWindow();
    QApplication::setActiveWindow(&PagesArea);
    owner->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), owner);
    owner->clear();
    QTest::keyClicks(owner, QStringLiteral("Zel"));
    ASSERT_TRUE(list->isVisibleTo(w));
    SaveShot(*w, QStringLiteral("horse-owner-row"));
    reset->setFocus();
    EXPECT_TRUE(PagesNotifier.Questions.isEmpty());
    EXPECT_TRUE(list->isVisibleTo(w));
    reset->click();
    EXPECT_TRUE(star.HorseOwner.isEmpty());
    EXPECT_TRUE(star.StoredOwnerEmail().isEmpty());
    EXPECT_TRUE(owner->text().isEmpty());
    EXPECT_FALSE(list->isVisibleTo(w));
    EXPECT_EQ(QApplication::focusWidget(), owner);
    // Written back with the page, the owner stays empty.
    PagesPage<THorsePropertiesPage>(w, hpProperties)->PropertyControlsToHorse();
    EXPECT_TRUE(star.HorseOwner.isEmpty());
}

// Table of the owner contact button. A known owner opens the editor directly with no question. An
// empty owner asks for a name, which is trimmed before it reaches the editor and the owner. A
// blank or cancelled answer opens nothing and leaves the owner empty. Without an editor installed,
// nothing is asked. The editor returns null in every case, yet the typed case still ends with the
// trimmed name as owner.
TEST_F(HorsePropertiesPageTest, OwnerContactButton)
{
    struct TCase {
        const char* Name;
        bool Editor;
        QString Owner;
        std::optional<QString> Typed; // the answer to the owner question
        int Questions;
        QStringList Edited;
        QString OwnerAfter;
    };
    const TCase cases[] = {
        {"Known", true, QStringLiteral("Kari"), std::nullopt, 0, {QStringLiteral("Kari")}, QStringLiteral("Kari")},
        {"Typed", true, QString(), QStringLiteral(" Nils "), 1, {QStringLiteral("Nils")}, QStringLiteral("Nils")},
        {"Blank", true, QString(), QStringLiteral("  "), 1, {}, QString()},
        {"Cancelled", true, QString(), std::nullopt, 1, {}, QString()},
        {"NoContacts", false, QString(), QStringLiteral("Nils"), 0, {}, QString()},
    };
    TStable& yard = PropStable(QStringLiteral("Yard"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList edited;
        // The editor is installed only for cases that want one and removed at the end of each
        // pass, so the NoContacts case runs without any editor.
        if (c.Editor)
            SetContactEditor([&edited](const QString& Name) -> TContact* {
                edited << Name;
                return nullptr;
            });
        // One scripted answer per case. An empty optional stands for a cancelled input, as the
        // Cancelled case uses it.
        TScriptedTextInput typed({c.Typed});
        // Each case gets a new mare named after the case, in the one shared stable.
        THorse& h = PropMare(yard, QString::fromLatin1(c.Name));
        h.HorseOwner = c.Owner;
        TfrmHorse* w = PropOpen(h);
        ASSERT_NE(w, nullptr);
        auto* show = PropChild<QPushButton>(w, "btnShowHorseOwner");
        ASSERT_TRUE(show);
        EXPECT_TRUE(show->isEnabled());
        show->click();
        ASSERT_EQ(typed.Questions.size(), c.Questions);
        if (c.Questions) {
            EXPECT_EQ(typed.Questions.at(0).Caption, TranslateText(QStringLiteral("HorseOwnerTxt")));
            EXPECT_EQ(typed.Questions.at(0).Prompt, TranslateText(QStringLiteral("NewNameTxt")));
            EXPECT_TRUE(typed.Questions.at(0).Default.isEmpty());
        }
        EXPECT_EQ(edited, c.Edited);
        EXPECT_EQ(h.HorseOwner, c.OwnerAfter);
        EXPECT_EQ(PropChild<QLineEdit>(w, "edHorseOwner")->text(), c.OwnerAfter);
        // The page written back keeps the owner given here.
        PagesPage<THorsePropertiesPage>(w, hpProperties)->PropertyControlsToHorse();
        EXPECT_EQ(h.HorseOwner, c.OwnerAfter);
        SetContactEditor({});
    }
}

// Moving a 300-day-old foal's birth date back four years asks a Continue question that opens with
// the too-old-for-category text. With no answer queued, both the field and the horse keep the date
// of 300 days ago.
TEST_F(HorsePropertiesPageTest, BirthDateAndAdultWeight)
{
    TStable& yard = PropStable(QStringLiteral("Yard"));
    THorse& foal = PropFoal(yard);
    TfrmHorse* w = PropOpen(foal);
    ASSERT_NE(w, nullptr);
    auto* birth = PropChild<QDateEdit>(w, "dtpBirthDate");
    birth->setDate(ClockToday().addYears(-4));
    QTest::keyClick(birth, Qt::Key_Return);
    ASSERT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(PagesNotifier.Questions[0].Kind, TDialogKind::Continue);
    EXPECT_TRUE(PagesNotifier.Questions[0].Text.startsWith(TranslateText(QStringLiteral("HorseTooOldForCategoryTxt"))));
    EXPECT_EQ(birth->date(), ClockToday().addDays(-300));
    EXPECT_EQ(foal.Data.BirthDate, ClockToday().addDays(-300));

    auto* weight = PropChild<QLineEdit>(w, "edExpectedAdultWeight");
    struct TCase {
        const char* Text;
        double Stored;
    } cases[] = {{"49", 500}, {"1601", 500}, {"abc", 500}, {"50", 50}, {"1600", 1600}};
    for (const TCase& c : cases) {
        PagesNotifier.Messages.clear();
        PropType(weight, QString::fromLatin1(c.Text));
        QTest::keyClick(weight, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(foal.Data.ExpectedAdultWeight, c.Stored) << c.Text;
        EXPECT_EQ(PagesNotifier.Messages.size(), 1) << c.Text;
    }

    // For an adult mare, a birth date one year back asks a question that ends by suggesting a new
    // horse, and the field returns to the stored date.
    THorse& mare = PropMare(yard, QStringLiteral("Mare"));
    TfrmHorse* mw = PropOpen(mare);
    ASSERT_NE(mw, nullptr);
    auto* mareBirth = PropChild<QDateEdit>(mw, "dtpBirthDate");
    const QDate stored = mare.Data.BirthDate;
    PagesNotifier.Questions.clear();
    mareBirth->setDate(ClockToday().addYears(-1));
    QTest::keyClick(mareBirth, Qt::Key_Return);
    ASSERT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_TRUE(PagesNotifier.Questions[0].Text.endsWith(TranslateText(QStringLiteral("CreateNewHorseInsteadTxt"))));
    EXPECT_EQ(mareBirth->date(), stored);
}

// A young horse's birth date asks before the user edits it: when the user enters the field
// (Enter in the name, a click), never when the program puts the focus back into it (the page
// shown again, a commit's round trip).
TEST_F(HorsePropertiesPageTest, TheBirthDateQuestionComesWhenTheUserEntersTheFieldOnly)
{
    TStable& yard = PropStable(QStringLiteral("Yard"));
    THorse& foal = PropFoal(yard);
    TfrmHorse* w = PropOpenActive(foal);
    ASSERT_NE(w, nullptr);
    auto* name = PropChild<QLineEdit>(w, "edHorseName");
    auto* birth = PropChild<QDateEdit>(w, "dtpBirthDate");
    // Enter in the name moves focus into the birth date. This counts as the user entering the
    // field, so the one question is asked.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), birth);
    EXPECT_EQ(PagesNotifier.Questions.size(), 1);

    QTabBar* tabs = PagesForm(w)->tabBar();
    // Leaving through the overview tab and coming back with the edit button returns focus to the
    // birth date without asking again. CommitOpenEdits' round trip also asks nothing.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
    ASSERT_TRUE(w->IsPageShown(hpOverview));
    QTest::mouseClick(PropChild<QPushButton>(w, "btnEditHorseProperties"), Qt::LeftButton);
    ASSERT_TRUE(w->IsPageShown(hpProperties));
    EXPECT_EQ(QApplication::focusWidget(), birth);
    CommitOpenEdits(w);
    EXPECT_EQ(PagesNotifier.Questions.size(), 1);

    // Clicking out to the name and back into the date is a user entry, so a second question comes.
    // The birth date itself stays at 300 days ago.
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::mouseClick(birth, Qt::LeftButton);
    EXPECT_EQ(PagesNotifier.Questions.size(), 2);
    EXPECT_EQ(foal.Data.BirthDate, ClockToday().addDays(-300));
}

TEST_F(HorsePropertiesPageTest, PictureOpensOnlyInsideTheImageFolder)
{
    TRecordingDesktop desktop;
    TStable& yard = PropStable(QStringLiteral("Yard"));
    THorse& star = PropMare(yard, QStringLiteral("Star"));
    const QString folder = TPreferences::UserDataImageFolder();
    QDir().mkpath(folder);
    // The same valid image is saved inside the image folder and one level above it through
    // "../x.png". A text file with a .png name sits beside them.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("star.png"))));
    ASSERT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("../x.png"))));
    {
        QFile fake(QDir(folder).filePath(QStringLiteral("fake.png")));
        ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
        fake.write("not a picture");
    }
    // The user's own picture source is selected so the page uses the file name set on the model's
    // copy below.
    star.Data.HorseImageSource = hiUserHorse;
    TfrmHorse* w = PropOpen(star);
    ASSERT_NE(w, nullptr);
    struct TCase {
        const char* File;
        bool Opens;
    } cases[] = {{"../x.png", false}, {"fake.png", false}, {"missing.png", false}, {"star.png", true}};
    for (const TCase& c : cases) {
        desktop.Opened.clear();
        // Only the working copy's file name is changed, then the double-click handler is called
        // directly. A name reaching outside the folder, a file that is not an image and a missing
        // file open nothing; only the real picture inside the folder opens on the desktop.
        PagesProperties(w)->Copy.SelectedHorseImageFileName = QString::fromLatin1(c.File);
        PagesPage<THorsePropertiesPage>(w, hpProperties)->imgHorseDblClick();
        EXPECT_EQ(desktop.Opened.size(), c.Opens ? 1 : 0) << c.File;
    }
}

// The month lists show the month the requirement counts from the stored date as the page
// opens, not only after a date was picked.
TEST_F(HorsePropertiesPageTest, MonthListsShowTheMonthsTheRequirementCounts)
{
    TStable& yard = PropStable(QStringLiteral("Months"));
    const struct {
        const char* Name;
        TAnimalCategory Category;
        int DaysAgo;
        const char* List;
    } cases[] = {{"Early", acPregnant, 20, "cbPregnancyMonth"},
                 {"Freya", acPregnant, 211, "cbPregnancyMonth"},
                 {"Late", acPregnant, 370, "cbPregnancyMonth"},
                 {"Mother", acLactating, 100, "cbLactationMonth"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        THorse& mare = PropMare(yard, QString::fromLatin1(c.Name));
        mare.Data.AnimalCategory = c.Category;
        // The conditional picks which date member to assign: the mating date for a pregnant mare,
        // the parturition date for a lactating one.
        mare.Data.GestationLength = 340;
        (c.Category == acPregnant ? mare.Data.MatingDate : mare.Data.PartusDate) = ClockToday().addDays(-c.DaysAgo);
        TfrmHorse* w = PropOpen(mare);
        ASSERT_NE(w, nullptr);
        const int month = c.Category == acPregnant ? mare.PregnancyMonth() : mare.LactationMonth();
        auto* list = PropChild<QComboBox>(w, c.List);
        ASSERT_NE(list, nullptr);
        // Entries are compared after trimming, since list texts may be padded (the gestation list
        // shows "  340"). The min with the list's count lets a month past the last entry expect
        // the last entry, which may apply to the 370-day case, past the 340-day gestation.
        EXPECT_EQ(list->currentText().trimmed().toInt(), std::min(month, list->count()));
    }
}

// For a pregnant mare, the covered button offers ending the pregnancy. No keeps the pregnancy, the
// button text, the visible mating dates and the padded 340 gestation entry. Yes moves the mare to
// maintenance, the button then offers covering, and the category tab follows.
TEST_F(HorsePropertiesPageTest, ReproductionControls)
{
    TStable& yard = PropStable(QStringLiteral("Yard"));
    THorse& mare = PropMare(yard, QStringLiteral("Bella"));
    mare.Data.AnimalCategory = acPregnant;
    mare.Data.MatingDate = ClockToday().addDays(-60);
    mare.Data.GestationLength = 340;
    TfrmHorse* w = PropOpen(mare);
    ASSERT_NE(w, nullptr);
    auto* covered = PropChild<QPushButton>(w, "btnHorseIsCovered");
    EXPECT_EQ(covered->text(), TranslateText(QStringLiteral("TerminatePregnancyTxt")));
    PagesNotifier.Answers << TDialogAnswer::No;
    covered->click();
    EXPECT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(mare.Data.AnimalCategory, acPregnant);
    EXPECT_EQ(covered->text(), TranslateText(QStringLiteral("TerminatePregnancyTxt")));
    EXPECT_TRUE(PropChild<QWidget>(w, "gbMatingDates")->isVisibleTo(w));
    EXPECT_EQ(PropChild<QComboBox>(w, "cbGestationLength")->currentText(), QStringLiteral("  340"));

    PagesNotifier.Answers << TDialogAnswer::Yes;
    covered->click();
    EXPECT_EQ(mare.Data.AnimalCategory, acMaintenance);
    EXPECT_EQ(covered->text(), TranslateText(QStringLiteral("MareIsCoveredTxt")));
    EXPECT_EQ(PropChild<QTabWidget>(w, "pcCategory")->currentIndex(), int(acMaintenance));
}

// Declared here for use in the tests below and defined in the later unnamed namespace, which
// within this file is the same namespace.
QString StoredText(const THorse& Horse);

// Notes what a date field shows as each message is told.
class TFieldAtMessage final : public TRecordingNotifier {
public:
    // Only a pointer is kept, so the field must outlive this notifier. In the test the window owns
    // the field and outlasts the loop pass.
    explicit TFieldAtMessage(const QDateEdit* Field) : FField(Field) {}
    void ShowMessage(const QString& Text) override
    {
        TRecordingNotifier::ShowMessage(Text);
        Shown << FField->text();
    }
    QStringList Shown;

private:
    const QDateEdit* FField;
};

// A reproduction date the page refuses (a mating date after tomorrow or over 375 days back,
// a parturition date after tomorrow, a new mating date within a week of the parturition),
// typed and left by Tab: one message, told once the edit has ended with the field on the
// date kept; the field shows the date kept, and nothing else changes: the category text,
// the month, the horse written back.
TEST_F(HorsePropertiesPageTest, ARefusedReproductionDateShowsTheDateKeptAndChangesNothing)
{
    const QDate today = ClockToday();
    const struct {
        const char* What;
        TAnimalCategory Category;
        int MatingDaysAgo; // 0: none
        int PartusDaysAgo; // 0: none
        const char* Field;
        int TypedDays; // from today
    } cases[] = {
        {"a mating date after tomorrow", acPregnant, 212, 0, "dtpMatingDate", 4},
        {"a mating date over 375 days back", acPregnant, 212, 0, "dtpMatingDate", -400},
        {"a parturition date after tomorrow", acLactating, 0, 75, "dtpPartusDate", 4},
        {"a new mating date within a week of the parturition", acLactating, 30, 75, "dtpNewMatingDate", -72},
    };
    // Worked cases: the first types today+4, after tomorrow; the second types 400 days back,
    // beyond 375; the fourth types 72 days back against a parturition 75 days back, three days
    // after it and so within a week.
    TStable& yard = PropStable(QStringLiteral("Refused"));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        THorse& mare = PropMare(yard, QStringLiteral("Mare %1").arg(++n));
        mare.Data.AnimalCategory = c.Category;
        mare.Data.GestationLength = 340;
        mare.Data.MatingDate = c.MatingDaysAgo ? today.addDays(-c.MatingDaysAgo) : QDate();
        mare.Data.PartusDate = c.PartusDaysAgo ? today.addDays(-c.PartusDaysAgo) : QDate();
        TfrmHorse* w = PropOpenActive(mare);
        ASSERT_NE(w, nullptr);
        // A full XML snapshot taken before any typing, compared again after the write-back.
        const QString stored = StoredText(mare);
        auto* field = PropChild<QDateEdit>(w, c.Field);
        const bool pregnant = c.Category == acPregnant;
        auto* info = PropChild<QLabel>(w, pregnant ? "lblPregnantSelectionInfo" : "lblLactationSelectionInfo");
        auto* month = PropChild<QComboBox>(w, pregnant ? "cbPregnancyMonth" : "cbLactationMonth");
        ASSERT_TRUE(field && info && month);
        ASSERT_TRUE(field->isVisibleTo(w) && field->isEnabled());
        const QDate kept = field->date();
        ASSERT_EQ(kept, c.Field == QLatin1String("dtpPartusDate") ? mare.Data.PartusDate : mare.Data.MatingDate);
        const QString infoBefore = info->text();
        const QString monthBefore = month->currentText();
        TFieldAtMessage user(field);
        field->setFocus(Qt::TabFocusReason);
        // The date is typed as keystrokes in the program's short date format, using the C locale
        // for the text, so the field parses it as a user's input.
        QTest::keyClicks(field, QLocale::c().toString(today.addDays(c.TypedDays), GFormatSettings().ShortDateFormat));
        QTest::keyClick(field, Qt::Key_Tab);
        // Posted messages are delivered here. The message must arrive only after the Tab has ended
        // the edit.
        TellPostedMessages();
        // Compared as ISO strings so a failure prints readable dates.
        EXPECT_EQ(field->date().toString(Qt::ISODate).toStdString(), kept.toString(Qt::ISODate).toStdString());
        ASSERT_EQ(user.Messages.size(), 1) << user.Messages.join(u'\n').toStdString();
        // The text recorded when the message was shown must equal the field's final text, so the
        // field had already gone back to the kept date by then.
        EXPECT_EQ(user.Shown.value(0).toStdString(), field->text().toStdString())
            << "the message came while the field showed another date";
        EXPECT_EQ(info->text(), infoBefore);
        EXPECT_EQ(month->currentText(), monthBefore);
        w->ControlsToHorse();
        EXPECT_EQ(StoredText(mare).toStdString(), stored.toStdString());
        // Beyond the XML snapshot, the checksum must still equal the one from the start.
        EXPECT_EQ(mare.CheckSumNow(), mare.ChecksumStart);
    }
}

} // namespace

namespace {

// Serializes the horse through its XML writer and joins the lines. The tests use the text as a
// full snapshot of the stored state, alongside the checksum.
QString StoredText(const THorse& Horse)
{
    QStringList sl;
    Horse.HorseAsXML(sl, 0);
    return sl.join(u'\n');
}

} // namespace

// Each demonstration horse opened, its properties page shown and left, the
// window's editors stored as a close stores them: the horse is as stored and the window
// has nothing to ask about.
TEST_F(HorsePropertiesPageTest, LookingAtTheDemoHorsesChangesNothing)
{
    // Exactly eight demonstration horses are expected, and each goes into its own newly numbered
    // stable.
    std::vector<std::unique_ptr<THorse>> demo = DemoRegisterHorses();
    ASSERT_EQ(demo.size(), 8u);
    int n = 0;
    for (auto& owned : demo) {
        const QString name = owned->GetName();
        SCOPED_TRACE(name.toStdString());
        THorse& h = PagesAdd(std::move(owned), QStringLiteral("Demo yard %1").arg(++n));
        TfrmHorse* w = PagesOpen(h);
        ASSERT_NE(w, nullptr);
        const QString stored = StoredText(h);
        // Opening the window alone must already leave the checksum at its start value.
        EXPECT_EQ(h.ChecksumStart, h.CheckSumNow());
        // Each switch leaves a page, and leaving the properties page writes it back, so the
        // properties page is written twice here before the final write-back.
        w->ShowPage(hpProperties);
        w->ShowPage(hpBodyWeight);
        w->ShowPage(hpProperties);
        w->ShowPage(hpOverview);
        w->ControlsToHorse();
        EXPECT_EQ(StoredText(h), stored);
        EXPECT_EQ(h.CheckSumNow(), h.ChecksumStart);
    }
}

// Each demonstration horse's category tabs, each the window shows picked and the horse's
// own picked again (a question on the way answered Cancel), the page left: the horse is as
// stored.
TEST_F(HorsePropertiesPageTest, AnotherCategoryTabAndBackChangesNothing)
{
    // Any question raised while switching category tabs is answered Cancel, so no category change
    // can be taken.
    TRecordingNotifier notifier(TDialogAnswer::Cancel);
    std::vector<std::unique_ptr<THorse>> demo = DemoRegisterHorses();
    ASSERT_EQ(demo.size(), 8u);
    int n = 0;
    for (auto& owned : demo) {
        const QString name = owned->GetName();
        SCOPED_TRACE(name.toStdString());
        THorse& h = PagesAdd(std::move(owned), QStringLiteral("Demo yard %1").arg(++n));
        TfrmHorse* w = PagesOpen(h);
        ASSERT_NE(w, nullptr);
        const QString stored = StoredText(h);
        w->ShowPage(hpProperties);
        auto* categories = PropChild<QTabWidget>(w, "pcCategory");
        // Clicks each other visible tab and then the horse's own tab at the tab rectangles'
        // centres, as a user would. picked counts these pairs and must reach at least one per
        // horse, so every demonstration horse is tested on at least one other category.
        const int own = categories->currentIndex();
        int picked = 0;
        for (int i = 0; i < categories->count(); ++i)
            if (i != own && categories->isTabVisible(i)) {
                QTest::mouseClick(categories->tabBar(), Qt::LeftButton, {}, categories->tabBar()->tabRect(i).center());
                QTest::mouseClick(categories->tabBar(), Qt::LeftButton, {}, categories->tabBar()->tabRect(own).center());
                ++picked;
            }
        EXPECT_GE(picked, 1);
        EXPECT_EQ(categories->currentIndex(), own);
        w->ShowPage(hpOverview);
        w->ControlsToHorse();
        EXPECT_EQ(StoredText(h).toStdString(), stored.toStdString());
        EXPECT_EQ(h.CheckSumNow(), h.ChecksumStart);
    }
}
