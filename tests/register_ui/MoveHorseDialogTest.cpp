// The move-horse dialog: what a move or copy does to both stables, and when the dialog
// stays open.
#include "register/stable/HorseDict.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingRegisterChanges.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "register/horse/uHorse.h"
#include "register/ui/movehorse/uMoveHorse.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order and destroyed in reverse. So Root, Notifier and Services
// exist before Dialog is constructed, and they are still there when it is destroyed. Each test
// starts with two registered stables, Home and Away, and the horse Star in Home as the dialog's
// horse.
class MoveHorseDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetServerOnline(false);
        // Made up front because one test puts a directory named CopyHorse.xml in this folder,
        // which makes the copy's file unwritable.
        QDir().mkpath(TPreferences::TempFolder());
        Home = NewStable(QStringLiteral("Home"));
        Away = NewStable(QStringLiteral("Away"));
        // Home takes ownership of the horse. Star does not own it and is valid only while Home
        // keeps it, which is why the move test never reads through it after the delete.
        auto star = std::make_unique<THorse>(QStringLiteral("Star"));
        Star = star.get();
        Home->AddHorse(std::move(star));
        Dialog.MoveHorse = Star;
        // The main window removes the horse it is asked to delete.
        Services.OnDeleteHorseByNode = [this](THorse* Horse, TStable* Stable) {
            // Set at the moment the deletion is asked for, so the move test can tell whether Away
            // had already imported Star before Home lost it.
            AwayHeldItFirst = Away->HasHorse(QStringLiteral("Star"));
            // Without this step Home would still hold Star after a move, and the move test's
            // checks on Home would fail.
            Stable->DeleteHorse(Horse->Name());
        };
    }

    // Stables are registered with the services in creation order. The dialog's list shows them in
    // that order, Home first and Away second, as the first test checks.
    TStable* NewStable(const QString& Name)
    {
        auto* stable = new TStable(Name);
        Services.AddStableToRunningLynvale(stable);
        return stable;
    }
    // In googletest an ASSERT inside this void helper ends only the helper on failure, not the
    // calling test.
    void Show()
    {
        Dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
    }
    // Sets the mode radio first, then makes the named stable the current entry and calls the
    // double-click handler directly, so the action runs without mouse events. The exact match must
    // find exactly one entry.
    void Choose(const QString& StableName, bool Copy)
    {
        (Copy ? Dialog.rbCopy : Dialog.rbMove)->setChecked(true);
        const QList<QListWidgetItem*> items = Dialog.lbStableNames->findItems(StableName, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        Dialog.lbStableNames->setCurrentItem(items.first());
        Dialog.lbStableNamesDblClick();
    }
    // Keeps only the recorded main-window calls that ask for a deletion; such an entry reads
    // "DeleteHorseByNode Home/Star", stable first, then horse.
    QStringList Deletes() const { return Services.Calls.filter(QStringLiteral("DeleteHorseByNode")); }

    TTempDataRoot Root;
    TRecordingNotifier Notifier;
    TRecordingMainWindowServices Services;
    TStable* Home = nullptr;
    TStable* Away = nullptr;
    THorse* Star = nullptr;
    // Stays false unless the delete callback ran; only the move test reads it.
    bool AwayHeldItFirst = false;
    TfrmMoveHorse Dialog;
};

TEST_F(MoveHorseDialogTest, ShowsTheHorseAndTheStables)
{
    // The English texts, as the user sees them (back to none with the program state).
    GLanguageOrganizer() = LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
    GLanguageOrganizer()->SetActiveCountry(44);
    Show();
    // The expected texts are built from translation keys, so the test checks how the texts are
    // combined rather than their English wording.
    const QString move = TranslateText(QStringLiteral("MoveTxt"));
    const QString horse = TranslateText(QStringLiteral("HorseTxt"));
    const QString stable = TranslateText(QStringLiteral("StableTxt"));
    // The title is the translated move word followed by the horse's name.
    EXPECT_EQ(Dialog.windowTitle(), move + QStringLiteral(" Star"));
    EXPECT_EQ(Dialog.paStableHeader->text(), stable + QStringLiteral(": ") + TranslateText(QStringLiteral("DblClickToSelectTxt")));
    EXPECT_EQ(Dialog.lblHorse->text(),
              TranslateText(QStringLiteral("MoveFromTxt")) + u' ' + stable + QStringLiteral(": Home"));
    EXPECT_EQ(Dialog.rgCopyMode->title(), TranslateText(QStringLiteral("CopyModeTxt")));
    EXPECT_EQ(Dialog.rbMove->text(), move + u' ' + horse);
    EXPECT_EQ(Dialog.rbCopy->text(), TranslateText(QStringLiteral("CopyAndInsertTxt")) + u' ' + horse);
    EXPECT_TRUE(Dialog.rbMove->isChecked());
    ASSERT_EQ(Dialog.lbStableNames->count(), 2);
    EXPECT_EQ(Dialog.lbStableNames->item(0)->text(), QStringLiteral("Home"));
    EXPECT_EQ(Dialog.lbStableNames->item(1)->text(), QStringLiteral("Away"));
    EXPECT_EQ(Dialog.paStableHeader->height(), 32);
    EXPECT_EQ(Dialog.paSelection->width(), 219);

    // A double-click on an entry asks about that stable; No changes nothing.
    Notifier.Answers = {TDialogAnswer::No};
    // The first click makes Away the current entry, and the double-click at the same point then
    // asks about it.
    const QRect at = Dialog.lbStableNames->visualItemRect(Dialog.lbStableNames->item(1));
    QTest::mouseClick(Dialog.lbStableNames->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(Dialog.lbStableNames->viewport(), Qt::LeftButton, {}, at.center());
    // Exactly one question is asked, with Yes, No and Cancel choices, captioned like the window
    // and naming the target stable. The No answer leaves the dialog open and Star in Home.
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Kind, TDialogKind::YesNoCancel);
    EXPECT_EQ(Notifier.Questions[0].Caption, move + QStringLiteral(" Star"));
    EXPECT_EQ(Notifier.Questions[0].Text, TranslateText(QStringLiteral("RecipientTxt")) + QStringLiteral(": Away"));
    EXPECT_TRUE(Dialog.isVisible());
    EXPECT_EQ(Away->HorseCollection().TotalCount(), 0);
    EXPECT_EQ(Home->GetHorse(QStringLiteral("Star")), Star);
    // Return on the entry asks the same, for the keyboard's user.
    Notifier.Answers = {TDialogAnswer::No};
    // Away is still the current entry, so Return asks about Away again. Questions pile up in the
    // notifier, hence the second entry.
    Dialog.lbStableNames->setFocus();
    QTest::keyClick(Dialog.lbStableNames, Qt::Key_Return);
    ASSERT_EQ(Notifier.Questions.size(), 2);
    EXPECT_EQ(Notifier.Questions[1].Text, TranslateText(QStringLiteral("RecipientTxt")) + QStringLiteral(": Away"));
    EXPECT_EQ(Away->HorseCollection().TotalCount(), 0);

    // A screenshot is saved only when LYNVALE_SHOT_DIR is set and the folder can be made;
    // otherwise the step is skipped and no check depends on it.
    const QString shots = qEnvironmentVariable("LYNVALE_SHOT_DIR");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        Dialog.grab().save(QDir(shots).filePath(QStringLiteral("move-horse.png")));
}

TEST_F(MoveHorseDialogTest, CopyKeepsTheOriginal)
{
    Show();
    // Records the stable-change notices raised by the copies below, counted per stable and per
    // kind of change.
    TRecordingRegisterChanges changes;
    Choose(QStringLiteral("Away"), true);
    EXPECT_EQ(Home->GetHorse(QStringLiteral("Star")), Star);
    ASSERT_TRUE(Away->HasHorse(QStringLiteral("Star")));
    // Away holds its own horse object named Star, not the one Home keeps.
    EXPECT_NE(Away->GetHorse(QStringLiteral("Star")), Star);
    EXPECT_TRUE(Deletes().isEmpty());
    // The target tells its views (the tree shows the copy under it).
    EXPECT_EQ(changes.Count(Away, TStableChange::Horses), 1);
    // The source stable gets no change notice, since a copy leaves it as it was.
    EXPECT_EQ(changes.Count(Home, TStableChange::Horses), 0);
    // After a copy the dialog keeps the target stable both as a pointer and as a name.
    EXPECT_EQ(Dialog.Stable, Away);
    EXPECT_EQ(Dialog.StableName, QStringLiteral("Away"));
    // A copy writes UserData.xml in the user data folder.
    EXPECT_TRUE(QFile::exists(TPreferences::UserDataFolder() + QStringLiteral("UserData.xml")));
    // Unlike a move, a copy leaves the dialog open for further choices.
    EXPECT_TRUE(Dialog.isVisible());

    // Into its own stable: a copy under a free name.
    Choose(QStringLiteral("Home"), true);
    // The clash with the existing Star is settled by the suffix " (2)", with no message to the
    // user. The original keeps its name.
    EXPECT_TRUE(Home->HasHorse(QStringLiteral("Star (2)")));
    EXPECT_EQ(Home->GetHorse(QStringLiteral("Star")), Star);
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

TEST_F(MoveHorseDialogTest, MoveImportsFirstThenDeletesAndCloses)
{
    Show();
    Choose(QStringLiteral("Away"), false);
    // Exactly one deletion is asked for, and it names Home as the stable and Star as the horse.
    EXPECT_EQ(Deletes(), QStringList{QStringLiteral("DeleteHorseByNode Home/Star")});
    // Away already held Star when the delete was asked for, so the import came first.
    EXPECT_TRUE(AwayHeldItFirst);
    EXPECT_FALSE(Home->HasHorse(QStringLiteral("Star")));
    EXPECT_TRUE(Away->HasHorse(QStringLiteral("Star")));
    // The dialog drops its pointer to the deleted horse.
    EXPECT_EQ(Dialog.MoveHorse, nullptr);
    EXPECT_FALSE(Dialog.isVisible());
    // A completed move closes the dialog as accepted, and no message is shown.
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

TEST_F(MoveHorseDialogTest, NothingChangesWhenTheMoveCannotBeDone)
{
    Show();
    // Into its own stable: said, nothing moved.
    Choose(QStringLiteral("Home"), false);
    // Moving into the horse's own stable gives just one message, and Star stays the only horse of
    // Home.
    EXPECT_EQ(Notifier.Messages, QStringList{TranslateText(QStringLiteral("MoveIntoOwnStableTxt"))});
    EXPECT_EQ(Home->HorseCollection().TotalCount(), 1);
    EXPECT_EQ(Home->GetHorse(QStringLiteral("Star")), Star);

    // The horse file cannot be written: said, the original stays, nothing imported.
    Notifier.Messages.clear();
    // A directory at the path of the copy's file makes writing that file fail. It is removed again
    // afterwards, so the cancel step starts with a writable path.
    const QString copyFile = TPreferences::TempFolder() + QStringLiteral("CopyHorse.xml");
    ASSERT_TRUE(QDir().mkpath(copyFile));
    Choose(QStringLiteral("Away"), false);
    // One message reports the failure. No import happens and no delete is asked for, so the
    // original stays where it was.
    EXPECT_EQ(Notifier.Messages.size(), 1);
    EXPECT_EQ(Home->GetHorse(QStringLiteral("Star")), Star);
    EXPECT_EQ(Away->HorseCollection().TotalCount(), 0);
    EXPECT_TRUE(Deletes().isEmpty());
    EXPECT_TRUE(Dialog.isVisible());
    ASSERT_TRUE(QDir(copyFile).removeRecursively());

    // Cancel closes the dialog and changes nothing.
    Notifier.Answers = {TDialogAnswer::Cancel};
    Choose(QStringLiteral("Away"), false);
    EXPECT_FALSE(Dialog.isVisible());
    // Cancel closes the dialog as rejected, unlike the accepted close after a move.
    EXPECT_EQ(Dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Away->HorseCollection().TotalCount(), 0);
    EXPECT_EQ(Home->GetHorse(QStringLiteral("Star")), Star);
    EXPECT_TRUE(Deletes().isEmpty());
}

TEST_F(MoveHorseDialogTest, Picture)
{
    // A red 40 by 30 picture is saved both as Star.png in the image folder and at an absolute path
    // outside that folder.
    const QString images = TPreferences::UserDataImageFolder();
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(images + QStringLiteral("Star.png")));
    const QString absolute = Root.Path() + QStringLiteral("/elsewhere.png");
    ASSERT_TRUE(red.save(absolute));

    // Stored is the horse's image file name. Found is the path the lookup should give, or empty
    // when nothing is found.
    struct TCase {
        QString Stored;
        QString Found;
    } cases[] = {
        {absolute, absolute},
        {QStringLiteral("C:\\Users\\Anna\\Pictures\\Star.png"), images + QStringLiteral("Star.png")},
        {QStringLiteral("star.PNG"), images + QStringLiteral("Star.png")},
        {QStringLiteral("/nowhere/Star.png"), images + QStringLiteral("Star.png")},
        {QStringLiteral("C:\\Users\\Anna\\Pictures\\Missing.png"), QString()},
        {QStringLiteral("..\\..\\Star.png"), images + QStringLiteral("Star.png")},
        {QString(), QString()},
    };
    // An existing absolute path is used as it stands. A Windows path, a name in another letter
    // case, a missing Unix path or a relative path all fall back to Star.png in the image folder,
    // by file name alone. A name found nowhere, and an empty name, give an empty result.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Stored.toStdString());
        Star->Data.ImageFileName = c.Stored;
        // Both sides go through cleanPath, so separators and redundant path parts do not count,
        // and an empty result stays empty.
        EXPECT_EQ(QDir::cleanPath(TfrmMoveHorse::HorsePictureFile(*Star)), QDir::cleanPath(c.Found));
    }

    // A missing picture keeps the dialog's own; a found one replaces it.
    const QImage designed = Dialog.imgHorse->pixmap().toImage();
    Star->Data.ImageFileName = QStringLiteral("Missing.png");
    Show();
    EXPECT_EQ(Dialog.imgHorse->pixmap().toImage(), designed);
    // Hidden and shown again so the dialog reads the new file name; the red picture then replaces
    // the designed one.
    Dialog.hide();
    Star->Data.ImageFileName = QStringLiteral("Star.png");
    Show();
    const QImage shown = Dialog.imgHorse->pixmap().toImage();
    EXPECT_NE(shown, designed);
    // The middle pixel is red, so the shown picture is the saved one even after any scaling.
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
}

} // namespace
