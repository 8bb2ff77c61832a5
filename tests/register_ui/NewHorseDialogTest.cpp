// The new-horse dialog: its opening state, the refusals of both steps and what a save
// stores in the horse.
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "common/RecordingNotifier.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserAccount.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/horse/uHorse.h"
#include "register/ui/horse/uNewHorse.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/horse/uWeight.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The fixed day from which the clock, the default birth dates and the weight dates below are all
// derived.
QDate Today() { return QDate(2026, 3, 5); }

// The exact refusal text, with its two lines joined by CR LF. The range it names is inclusive, as
// the weight cases show.
const QString KWeightMessage = QStringLiteral("Invalid weight\r\nValid range: 20 <-> 1200 kg");

// The translations, a fixed clock, one standard breed (520 kg mares, 550 kg stallions),
// one user breed and the stable "Yard" holding "Star"; the dialog's horse is "My horse".
class NewHorseWorld {
public:
    // Members are built before this body runs, so Stable and Horse already exist here. Everything
    // set in this body is global and is shared by every dialog the tests create.
    NewHorseWorld()
    {
        GLanguageOrganizer() =
            LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
        GLanguageOrganizer()->SetActiveCountry(44);
        // A point as decimal separator and day/month/year dates fix how weights and dates appear
        // in the fields and the status texts.
        GFormatSettings().DecimalSeparator = u'.';
        GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        // The clock stands still at half past nine on the fixed day, so ages and "today" do not
        // drift between runs.
        SetFixedClock(QDateTime(Today(), QTime(9, 30)));
        // Cleared first, so the standard list holds only the warm blood breed, at index 0, and the
        // user list holds only the Fjord breed.
        ResetBreedCollections();
        auto warm = std::make_shared<TBreed>();
        warm->BreedID = 1;
        warm->GlobalName = QStringLiteral("Sample warm blood");
        warm->MaleWeight = 550;
        warm->FemaleWeight = 520;
        warm->BloodType = btWarmBlood;
        GStandardBreeds()->AddBreed(warm);
        auto fjord = std::make_shared<TBreed>();
        fjord->BreedID = -1;
        fjord->GlobalName = QStringLiteral("_Fjord");
        fjord->MaleWeight = 480;
        fjord->FemaleWeight = 440;
        // The user combo shows this alias, "Fjord", not the global name with its underscore.
        fjord->SetAliasName(44, QStringLiteral("Fjord"));
        GUserBreeds()->AddBreed(fjord);
        // Star in Yard is the name that the name checks clash with.
        Stable.AddHorse(std::make_unique<THorse>(QStringLiteral("Star")));
        // The dialog's horse belongs to Yard, so its names are checked against that stable.
        Horse.OwnerStablePtr = &Stable;
    }
    // Only the format settings and the clock are put back here.
    ~NewHorseWorld()
    {
        ResetFormatSettings();
        ResetClock();
    }

    TTempDataRoot Root;
    TStable Stable{QStringLiteral("Yard")};
    THorse Horse{QStringLiteral("My horse")};
    TRecordingNotifier Notifier;
};

// Base classes are built in the listed order, so the googletest base comes before the world.
class NewHorseDialogTest : public ::testing::Test, public NewHorseWorld {
protected:
    // The dialog for Horse, shown, with the standard breed chosen and step 1 passed
    // (adult unless Young).
    std::unique_ptr<TfrmNewHorse> AtStep2(bool Young = false)
    {
        auto dialog = std::make_unique<TfrmNewHorse>(nullptr, &Horse);
        dialog->show();
        if (Young)
            QTest::mouseClick(dialog->paYoung, Qt::LeftButton);
        ChooseBreed(*dialog, dialog->cbStandardBreed, 0);
        QTest::mouseClick(dialog->btnStartReady, Qt::LeftButton);
        EXPECT_EQ(dialog->Pages->currentWidget(), dialog->paDetails);
        return dialog;
    }
    // Sets the index and then calls the change handler itself, passing the combo that changed.
    static void ChooseBreed(TfrmNewHorse& Dialog, QComboBox* Combo, int Index)
    {
        Combo->setCurrentIndex(Index);
        Dialog.cbStandardBreedChange(Combo);
    }
    // Column 0 holds the label and column 1 the value. The rows are sex, age category and breed,
    // in that order.
    static QString StatusValue(const TfrmNewHorse& Dialog, int Row) { return Dialog.lvStatus->topLevelItem(Row)->text(1); }
    // Replaces the weight field's text and presses the step-2 ready button.
    static void Save(TfrmNewHorse& Dialog, const QString& Weight)
    {
        Dialog.edBWNow->setText(Weight);
        QTest::mouseClick(Dialog.btnDetailsReady, Qt::LeftButton);
    }
};

TEST_F(NewHorseDialogTest, OpensOnAdultAndFemaleAndNeedsABreed)
{
    TfrmNewHorse dialog(nullptr, &Horse);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New horse"));
    EXPECT_EQ(dialog.Pages->currentWidget(), dialog.paStart);
    // Adult upkeep and female are the defaults before any click.
    EXPECT_EQ(dialog.SelectedCategory, acMaintenance);
    EXPECT_EQ(dialog.SelectedSex, seFemale);
    // The chosen button of each pair is checked and bold; the others are neither.
    for (QPushButton* chosen : {dialog.paAdult, dialog.paFemale}) {
        EXPECT_TRUE(chosen->isChecked());
        EXPECT_TRUE(chosen->font().bold());
    }
    for (QPushButton* other : {dialog.paYoung, dialog.paMale}) {
        EXPECT_FALSE(other->isChecked());
        EXPECT_FALSE(other->font().bold());
    }
    for (QComboBox* combo : {dialog.cbStandardBreed, dialog.cbUserBreeds}) {
        // No breed is chosen at the start, so both combos show the placeholder instead of an
        // entry.
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_EQ(combo->placeholderText(), QStringLiteral("Select breed"));
    }
    EXPECT_TRUE(dialog.cbUserBreeds->isVisible());
    EXPECT_EQ(dialog.cbUserBreeds->itemText(0), QStringLiteral("Fjord"));
    ASSERT_EQ(dialog.lvStatus->columnCount(), 2);
    ASSERT_EQ(dialog.lvStatus->topLevelItemCount(), 3);
    EXPECT_EQ(dialog.lvStatus->topLevelItem(0)->text(0), QStringLiteral("Sex"));
    EXPECT_EQ(StatusValue(dialog, 1), QStringLiteral("Adult"));
    EXPECT_EQ(StatusValue(dialog, 2), QStringLiteral("Not selected"));

    // Ready without a breed gives one message, stays on the first page and puts the focus on the
    // standard breed combo.
    QTest::mouseClick(dialog.btnStartReady, Qt::LeftButton);
    EXPECT_EQ(Notifier.Messages, QStringList{QStringLiteral("Select breed!")});
    EXPECT_EQ(dialog.Pages->currentWidget(), dialog.paStart);
    EXPECT_EQ(dialog.focusWidget(), dialog.cbStandardBreed);

    // Choosing young and male moves the checked and bold state within each pair and updates the
    // status rows.
    QTest::mouseClick(dialog.paYoung, Qt::LeftButton);
    QTest::mouseClick(dialog.paMale, Qt::LeftButton);
    EXPECT_TRUE(dialog.paYoung->font().bold());
    EXPECT_FALSE(dialog.paAdult->font().bold());
    EXPECT_FALSE(dialog.paAdult->isChecked());
    EXPECT_EQ(StatusValue(dialog, 0), SexName(seMale));
    EXPECT_EQ(StatusValue(dialog, 1), QStringLiteral("Young horse"));
    // A user breed also counts as the chosen breed.
    ChooseBreed(dialog, dialog.cbUserBreeds, 0);
    EXPECT_EQ(StatusValue(dialog, 2), QStringLiteral("Fjord"));

    const QString shots = qEnvironmentVariable("LYNVALE_SHOT_DIR");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        dialog.grab().save(QDir(shots).filePath(QStringLiteral("new-horse-1.png")));
    // Passing step 1 stores the breed in the horse: the user breed's ID, and its male weight of
    // 480 rather than the female 440, since male was chosen.
    QTest::mouseClick(dialog.btnStartReady, Qt::LeftButton);
    EXPECT_EQ(Horse.BreedID, -1);
    EXPECT_EQ(Horse.Data.ExpectedAdultWeight, 480);
    if (!shots.isEmpty())
        dialog.grab().save(QDir(shots).filePath(QStringLiteral("new-horse-2.png")));
    // Cancel on the second page leaves HorseAccept at 0.
    QTest::mouseClick(dialog.btnCancelHorse, Qt::LeftButton);
    EXPECT_EQ(dialog.HorseAccept, 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(NewHorseDialogTest, UserBreedComboHiddenWithoutUserBreeds)
{
    // With an empty user breed list, the user combo and its label are hidden.
    GUserBreeds() = std::make_unique<TBreeds>();
    // The stable's preselected breed is set before the dialog is built, so it comes chosen when
    // the dialog opens.
    Stable.SetPreSelectedBreedGlobalName(QStringLiteral("Sample warm blood"));
    TfrmNewHorse dialog(nullptr, &Horse);
    dialog.show();
    EXPECT_TRUE(dialog.cbUserBreeds->isHidden());
    EXPECT_TRUE(dialog.lblUserBreed->isHidden());
    EXPECT_TRUE(dialog.cbStandardBreed->isVisible());
    // The stable's favourite breed comes chosen.
    EXPECT_EQ(dialog.cbStandardBreed->currentText(), QStringLiteral("Sample warm blood"));
    EXPECT_EQ(StatusValue(dialog, 2), QStringLiteral("Sample warm blood"));
}

TEST_F(NewHorseDialogTest, AdultDefaultsAndAFutureBirthDate)
{
    auto dialog = AtStep2();
    EXPECT_EQ(dialog->edHorsename->text(), QStringLiteral("My horse"));
    // The default weight is the warm blood breed's female weight of 520, since the default sex is
    // female.
    EXPECT_EQ(dialog->edBWNow->text(), QStringLiteral("520"));
    // The default birth date is five years before the fixed day, matching the age 5 in the years
    // combo, whose texts are padded to four characters.
    EXPECT_EQ(dialog->dtpBirthDate->date(), QDate(2021, 3, 5));
    EXPECT_TRUE(dialog->dtpBirthDate->calendarPopup());
    EXPECT_EQ(dialog->cbYears->count(), 38);
    EXPECT_EQ(dialog->cbYears->currentText(), QStringLiteral("   5"));
    // The months combo is hidden for an adult.
    EXPECT_TRUE(dialog->cbMonths->isHidden());
    EXPECT_EQ(dialog->lblBreed->text(), QStringLiteral("Breed: Sample warm blood"));

    // A date three days ahead is refused with a message and set back to the fixed day.
    dialog->dtpBirthDate->setDate(Today().addDays(3));
    EXPECT_EQ(Notifier.Messages, QStringList{QStringLiteral("The birth date cannot be in the future")});
    EXPECT_EQ(dialog->dtpBirthDate->date(), Today());

    // A birth date ten years and a few days back shows the age 10.
    dialog->dtpBirthDate->setDate(QDate(2016, 3, 1));
    EXPECT_EQ(dialog->cbYears->currentText(), QStringLiteral("  10"));
    // The first entry of the years combo is three years, so choosing it moves the birth date to
    // three years before the fixed day.
    dialog->cbYears->setCurrentIndex(0);
    dialog->cbAgeChange();
    EXPECT_EQ(dialog->dtpBirthDate->date(), QDate(2023, 3, 5));

    // Enter in the years combo takes the typed age, or 5 years for a text of no item.
    struct TCase {
        const char* Typed;
        const char* Item;
        QDate Born;
    };
    // Typing "7" selects the 7-year entry; "70" matches no entry, and the combo falls back to 5
    // years. Either way Return only updates the birth date: nothing is saved and the dialog stays
    // open.
    for (const TCase& c : {TCase{"7", "   7", QDate(2019, 3, 4)}, TCase{"70", "   5", QDate(2021, 3, 4)}}) {
        SCOPED_TRACE(c.Typed);
        dialog->cbYears->setEditText(QString::fromLatin1(c.Typed));
        QTest::keyClick(dialog->cbYears->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(dialog->cbYears->currentText(), QString::fromLatin1(c.Item));
        EXPECT_EQ(dialog->dtpBirthDate->date(), c.Born);
        EXPECT_EQ(dialog->HorseAccept, 0);
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(NewHorseDialogTest, YoungHorseWeights)
{
    {
        auto dialog = AtStep2(true);
        // A young horse gets three year entries, and its age opens at 6 months.
        EXPECT_EQ(dialog->cbYears->count(), 3);
        EXPECT_EQ(dialog->cbMonths->currentText(), QStringLiteral("   6"));
        const QString estimate = dialog->edBWNow->text();
        // The weight field starts with the dialog's own estimate for that age.
        EXPECT_EQ(estimate, dialog->EstimatedWeightText());
        EXPECT_GT(TextToFloat(estimate), 50);
        // Saving the untouched estimate stores two weights. The first is 52 kg, dated six months
        // back at the birth date; the second is the estimate itself, flagged 0 because it was not
        // typed.
        QTest::mouseClick(dialog->btnDetailsReady, Qt::LeftButton);
        ASSERT_EQ(dialog->HorseAccept, 1);
        EXPECT_EQ(Horse.Data.AnimalCategory, acYoung);
        ASSERT_EQ(Horse.BodyWeights.Count(), 2);
        EXPECT_EQ(Horse.BodyWeights.GetWeight(0)->Weight, 52);
        EXPECT_EQ(Horse.BodyWeights.GetWeight(0)->Date, DateToDelphiSerial(QDate(2025, 9, 5)));
        EXPECT_EQ(Horse.BodyWeights.GetWeight(1)->WeightRegistration, 0);
        EXPECT_NEAR(Horse.BodyWeights.GetWeight(1)->Weight, TextToFloat(estimate), 1.0);
    }
    {
        auto dialog = AtStep2(true);
        // A younger foal: the estimate follows the birth date.
        const QString before = dialog->edBWNow->text();
        // Index 2 of the months combo is a younger age than the default, so the estimate drops.
        dialog->cbMonths->setCurrentIndex(2);
        dialog->cbAgeChange();
        EXPECT_LT(TextToFloat(dialog->edBWNow->text()), TextToFloat(before));
        // A typed weight is dated the fixed day and flagged 1, unlike the untouched estimate.
        Save(*dialog, QStringLiteral("123"));
        ASSERT_EQ(dialog->HorseAccept, 1);
        ASSERT_EQ(Horse.BodyWeights.Count(), 2);
        const TWeight* typed = Horse.BodyWeights.GetWeight(1);
        EXPECT_EQ(typed->Weight, 123);
        EXPECT_EQ(typed->WeightRegistration, 1);
        EXPECT_EQ(typed->Date, DateToDelphiSerial(Today()));
    }
}

TEST_F(NewHorseDialogTest, WeightRange)
{
    struct TCase {
        const char* Typed;
        bool Taken;
        double Kilo;
    };
    // Both bounds, 20 and 1200, are accepted, and half a kilo beyond either is refused. A comma is
    // read as a decimal separator too, though the settings name a point; a word is refused.
    const TCase cases[] = {{"19.5", false, 0}, {"1200.5", false, 0}, {"20", true, 20},
                           {"1200", true, 1200}, {"450,5", true, 450.5}, {"heavy", false, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        Notifier.Messages.clear();
        // A fresh dialog for each case, each with the same Horse.
        auto dialog = AtStep2();
        Save(*dialog, QString::fromLatin1(c.Typed));
        EXPECT_EQ(dialog->HorseAccept, c.Taken ? 1 : 0);
        if (c.Taken) {
            // An accepted weight is the only one stored, dated the fixed day and flagged 1.
            EXPECT_TRUE(Notifier.Messages.isEmpty());
            ASSERT_EQ(Horse.BodyWeights.Count(), 1);
            EXPECT_EQ(Horse.BodyWeights.GetWeight(0)->Weight, c.Kilo);
            EXPECT_EQ(Horse.BodyWeights.GetWeight(0)->WeightRegistration, 1);
            EXPECT_EQ(Horse.BodyWeights.GetWeight(0)->Date, DateToDelphiSerial(Today()));
        } else {
            // A refusal gives the range message, puts the focus back on the weight field and keeps
            // the dialog open.
            EXPECT_EQ(Notifier.Messages, QStringList{KWeightMessage});
            EXPECT_EQ(dialog->focusWidget(), dialog->edBWNow);
            EXPECT_TRUE(dialog->isVisible());
        }
    }
}

TEST_F(NewHorseDialogTest, NamesAreCheckedAndStoredTrimmed)
{
    auto dialog = AtStep2();
    // The spaces are trimmed before the check, so the name clashes with Star in Yard. The message
    // quotes the trimmed name, and the field goes back to the horse's name.
    dialog->edHorsename->setText(QStringLiteral(" Star "));
    QTest::mouseClick(dialog->btnDetailsReady, Qt::LeftButton);
    EXPECT_EQ(Notifier.Messages,
              QStringList{QStringLiteral("\"Star\": Name exists. Change horse name\r\n")});
    EXPECT_EQ(dialog->edHorsename->text(), QStringLiteral("My horse"));
    EXPECT_EQ(dialog->HorseAccept, 0);

    Notifier.Messages.clear();
    // A name of spaces only is refused with one message.
    dialog->edHorsename->setText(QStringLiteral("   "));
    QTest::mouseClick(dialog->btnDetailsReady, Qt::LeftButton);
    EXPECT_EQ(dialog->HorseAccept, 0);
    EXPECT_EQ(Notifier.Messages.size(), 1);

    Notifier.Messages.clear();
    // A free name is stored trimmed. It comes with the default sex, the adult upkeep category, the
    // warm blood breed's ID and the default birth date five years back.
    dialog->edHorsename->setText(QStringLiteral("  Bolt "));
    QTest::mouseClick(dialog->btnDetailsReady, Qt::LeftButton);
    EXPECT_TRUE(Notifier.Messages.isEmpty());
    ASSERT_EQ(dialog->HorseAccept, 1);
    EXPECT_EQ(Horse.Name(), QStringLiteral("Bolt"));
    EXPECT_EQ(Horse.Data.Sex, seFemale);
    EXPECT_EQ(Horse.Data.AnimalCategory, acMaintenance);
    EXPECT_EQ(Horse.BreedID, 1);
    EXPECT_EQ(Horse.Data.BirthDate, QDate(2021, 3, 5));
}

TEST_F(NewHorseDialogTest, ReturnPassesEachStepAndEscapeCancels)
{
    // Step 1: Return in the breed list answers "ready".
    auto dialog = std::make_unique<TfrmNewHorse>(nullptr, &Horse);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    ChooseBreed(*dialog, dialog->cbStandardBreed, 0);
    dialog->cbStandardBreed->setFocus();
    // Return in the breed combo acts as the step-1 ready button.
    QTest::keyClick(dialog->cbStandardBreed, Qt::Key_Return);
    ASSERT_EQ(dialog->Pages->currentWidget(), dialog->paDetails);

    // Step 2: a name typed and Return saves the horse.
    dialog->edBWNow->setText(QStringLiteral("480"));
    dialog->edHorsename->setFocus();
    dialog->edHorsename->setText(QStringLiteral("Bolt"));
    QTest::keyClick(dialog->edHorsename, Qt::Key_Return);
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join(u'|').toStdString();
    EXPECT_EQ(dialog->HorseAccept, 1);
    EXPECT_EQ(Horse.Name(), QStringLiteral("Bolt"));

    // Escape leaves without a horse.
    THorse other{QStringLiteral("Other")};
    // A second horse of the same stable, with a fresh dialog on the first page.
    other.OwnerStablePtr = &Stable;
    TfrmNewHorse second(nullptr, &other);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    // Escape closes that dialog without accepting a horse.
    QTest::keyClick(&second, Qt::Key_Escape);
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(second.HorseAccept, 0);
}

class NewHorseServerNamesTest : public TStandInServerTest, public NewHorseWorld {};

TEST_F(NewHorseServerNamesTest, ANameOnTheServerIsTakenWhateverItsCase)
{
    // The user ID given both to the account and to the server calls.
    constexpr int KUser = 1001;
    QDir().mkpath(TPreferences::UserDataFolder());
    UserAccount().UserID = KUser;
    SetServerOnline(true);
    // Comet is created on the server only; the local Yard holds just Star.
    ASSERT_TRUE(GServerStableCollection().ServerCreateStable(KUser, Stable).Success);
    THorse comet(QStringLiteral("Comet"));
    ASSERT_TRUE(GServerStableCollection().ServerCreateHorse(KUser, Stable, comet).Success);

    TfrmNewHorse dialog(nullptr, &Horse);
    dialog.show();
    // This fixture has no ChooseBreed helper, so the breed is chosen by hand in the same way.
    dialog.cbStandardBreed->setCurrentIndex(0);
    dialog.cbStandardBreedChange(dialog.cbStandardBreed);
    QTest::mouseClick(dialog.btnStartReady, Qt::LeftButton);
    // The server's Comet blocks COMET despite the different case, and the message quotes the name
    // as typed.
    dialog.edHorsename->setText(QStringLiteral("COMET"));
    QTest::mouseClick(dialog.btnDetailsReady, Qt::LeftButton);
    EXPECT_EQ(dialog.HorseAccept, 0);
    EXPECT_EQ(Notifier.Messages, QStringList{QStringLiteral("\"COMET\": Name exists. Change horse name\r\n")});

    // A name that only starts with the taken one is accepted.
    dialog.edHorsename->setText(QStringLiteral("Comets"));
    QTest::mouseClick(dialog.btnDetailsReady, Qt::LeftButton);
    EXPECT_EQ(dialog.HorseAccept, 1);
    EXPECT_EQ(Horse.Name(), QStringLiteral("Comets"));
}

} // namespace
