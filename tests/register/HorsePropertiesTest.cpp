// The properties page's working copy, write-back, handlers, texts and input checks.
#include "HorseTestSupport.h"
#include "common/ShippedTexts.h"
#include "common/DemoRegisterHorses.h"
#include "common/RecordingNotifier.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "register/horsepages/uHorseProperties.h"


namespace {

// Each test starts with a fresh requirement setup of the nordic type, so a test that switches to
// NRC 2007 does not carry that into the next one.
class HorsePropertiesTest : public THorseFixture {
protected:
    void SetUp() override
    {
        THorseFixture::SetUp();
        GUserRequirementSetup() = std::make_unique<T3UserRequirementSetup>();
        GUserRequirementSetup()->SetRequirementType(rtnordic);
    }
    static QDate PropToday() { return Today(); }
    static QString PropText(const char* Key) { return TranslateText(QString::fromLatin1(Key)); }
    // Splits on CRLF and drops the empty piece a final CRLF leaves. Example: "a\r\nb\r\n" gives
    // ["a", "b"].
    static QStringList PropLines(const QString& Text)
    {
        QStringList lines = Text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    static std::vector<std::pair<QString, std::unique_ptr<THorse>>> PropStoredHorses();
};

// Loaded, one field the rules do not read edited (the father's name), written back: the
// write-back's rules apply.
void PropRoundTrip(THorse& Horse)
{
    // The calls must run in this order: lists filled, copy loaded from the horse, one field
    // edited, copy written back.
    THorsePropertiesModel page(Horse);
    page.InitPropertyLists();
    page.HorseToPropertyControls();
    // The father's name is edited because a write-back with no edit leaves the horse's values
    // alone, as the NRC 2007 test shows. This edit makes the category and weight rules run.
    page.Copy.FathersName += QStringLiteral(" II");
    page.PropertyControlsToHorse();
}

// The write-back picks the category from the dates and the work factor: a training mare mated 30
// days back becomes pregnant, and a pregnant mare whose mating date is out of range goes to
// training if she has a factor, else to maintenance.
TEST_F(HorsePropertiesTest, WriteBackDecidesTheCategoryFromTheDates)
{
    struct TCase {
        const char* Name;
        TAnimalCategory Category;
        double WorkFactor;
        int MatingDaysBack; // -1: no mating date
        TAnimalCategory Expected;
    } cases[] = {
        {"training, mated a month ago", acTraining, 0.3, 30, acPregnant},
        {"training, mated two years ago", acTraining, 0.3, 730, acTraining},
        {"training, not mated", acTraining, 0.3, -1, acTraining},
        {"pregnant and trained, date gone", acPregnant, 0.3, 400, acTraining},
        {"pregnant, untrained, date gone", acPregnant, 0.0, 400, acMaintenance},
        {"pregnant, mated last month", acPregnant, 0.3, 30, acPregnant},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh notifier per row keeps any dialog a row raises from showing up in another row.
        TRecordingNotifier notifier;
        auto horse = MakeHorse(c.Category, seFemale, sbWarmBlood, 480);
        horse->Data.UserDefWorkFactor = c.WorkFactor;
        if (c.MatingDaysBack >= 0)
            horse->Data.MatingDate = Today().addDays(-c.MatingDaysBack);
        PropRoundTrip(*horse);
        EXPECT_EQ(horse->Data.AnimalCategory, c.Expected);
        // A mare found pregnant keeps the mating date that made her so.
        if (c.Expected == acPregnant) {
            EXPECT_EQ(horse->Data.MatingDate, Today().addDays(-c.MatingDaysBack));
        }
        // A mare taken out of pregnancy loses her mating date.
        if (c.Category == acPregnant && c.Expected != acPregnant) {
            EXPECT_FALSE(horse->Data.MatingDate.isValid());
        }
    }
}

// A stallion whose breeding period ended 10 days ago is written back as maintenance. One whose
// period runs from 10 days back to 10 days ahead stays a breeding male.
TEST_F(HorsePropertiesTest, StallionOutOfItsPeriodBecomesMaintenance)
{
    TRecordingNotifier notifier;
    auto ended = MakeHorse(acBreedingMale, seMale, sbWarmBlood, 600);
    ended->Data.BreedingPeriodStartDate = Today().addDays(-100);
    ended->Data.BreedingPeriodEndDate = Today().addDays(-10);
    PropRoundTrip(*ended);
    EXPECT_EQ(ended->Data.AnimalCategory, acMaintenance);

    auto inService = MakeHorse(acBreedingMale, seMale, sbWarmBlood, 600);
    inService->Data.BreedingPeriodStartDate = Today().addDays(-10);
    inService->Data.BreedingPeriodEndDate = Today().addDays(10);
    PropRoundTrip(*inService);
    EXPECT_EQ(inService->Data.AnimalCategory, acBreedingMale);
}

// Each horse starts with 0 kg: an adult ends with one weight at the breed's value for its sex
// (warm-blood male 560, no breed female 500), and a young horse ends with none.
TEST_F(HorsePropertiesTest, AdultWithoutWeightGetsTheBreedsWeightYoungNone)
{
    TRecordingNotifier notifier;
    struct TCase {
        TAnimalCategory Category;
        TSex Sex;
        TSampleBreed Breed;
        int ExpectedCount;
        double ExpectedKg;
    } cases[] = {{acMaintenance, seMale, sbWarmBlood, 1, 560},
                 {acMaintenance, seFemale, sbNone, 1, 500},
                 {acYoung, seFemale, sbWarmBlood, 0, 0}};
    for (const TCase& c : cases) {
        auto horse = MakeHorse(c.Category, c.Sex, c.Breed, 0);
        // The young horse gets a birth date 300 days back and 500 kg to grow towards before the
        // round trip.
        if (c.Category == acYoung) {
            horse->Data.BirthDate = Today().addDays(-300);
            horse->Data.ExpectedAdultWeight = 500;
        }
        PropRoundTrip(*horse);
        ASSERT_EQ(horse->BodyWeights.Count(), c.ExpectedCount) << c.Category;
        if (c.ExpectedCount) {
            EXPECT_DOUBLE_EQ(horse->BodyWeights.GetLast()->Weight, c.ExpectedKg);
        }
    }
}

// A breed picked for a horse the user has just created gives it the breed's weight for
// its sex: a gelding the mare's, never 0 kg; no breed gives 500 kg to grow towards.
TEST_F(HorsePropertiesTest, ABreedPickedGivesAGeldingTheMaresWeight)
{
    TRecordingNotifier notifier;
    struct TCase {
        TAnimalCategory Category;
        TSex Sex;
        TSampleBreed Breed;
        double Expected;
    } cases[] = {{acTraining, seCastrate, sbColdBlood, 520}, {acTraining, seMale, sbColdBlood, 560},
                 {acYoung, seCastrate, sbColdBlood, 520},    {acYoung, seCastrate, sbNone, 500}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Category) + " " + std::to_string(c.Sex) + " " + std::to_string(c.Breed));
        // The horse starts with no breed and no expected weight, so the value checked comes from
        // ApplySelectedBreed alone.
        auto horse = MakeHorse(c.Category, c.Sex, sbNone, 0);
        horse->CreatedNowByUser = true;
        horse->Data.ExpectedAdultWeight = 0;
        const QDate born = c.Category == acYoung ? Today().addDays(-300) : Today().addYears(-8);
        horse->Data.BirthDate = born;
        THorsePropertiesModel page(*horse);
        page.InitPropertyLists();
        page.HorseToPropertyControls();
        page.Copy.SelectedExpectedAdultWeight = 0;
        // For sbNone no breed is selected, which gives 500 kg.
        page.Copy.SelectedBreed = c.Breed == sbNone ? nullptr : GStandardBreeds()->GetBreed(int(c.Breed));
        page.ApplySelectedBreed(born, QString());
        EXPECT_DOUBLE_EQ(page.Copy.SelectedExpectedAdultWeight, c.Expected);
        if (c.Breed != sbNone) {
            ASSERT_GT(horse->BodyWeights.Count(), 0);
            EXPECT_GT(horse->BodyWeights.GetLast()->Weight, 0.0);
            // A young horse's last weight is not its adult weight, so the test only checks that
            // the weight is above 0 kg.
            if (c.Category != acYoung) {
                EXPECT_DOUBLE_EQ(horse->BodyWeights.GetLast()->Weight, c.Expected);
            }
        }
    }
}

// A weight made up for an adult stands for the breed and sex the write-back gives it; a
// weight the user gave keeps its value and stays the user's.
TEST_F(HorsePropertiesTest, AMadeUpWeightFollowsTheBreedAndSexWrittenBack)
{
    TRecordingNotifier notifier;
    for (const bool madeUp : {true, false}) {
        SCOPED_TRACE(madeUp ? "made up" : "the user's");
        auto horse = MakeHorse(acMaintenance, seFemale, sbNone, 0);
        // A made-up weight for a female of no breed is 500 kg, as the assert below confirms. The
        // user's weight is registered with 0 and 480 kg.
        if (madeUp)
            horse->AddMadeUpBodyWeight(DateToDelphiSerial(Today()));
        else
            horse->BodyWeights.Add(DateToDelphiSerial(Today()), 480, 0);
        ASSERT_EQ(horse->GetLastBW(), madeUp ? 500.0 : 480.0);
        THorsePropertiesModel page(*horse);
        page.InitPropertyLists();
        page.HorseToPropertyControls();
        // The write-back changes breed to cold blood and sex to male. The made-up weight must
        // follow and become 560 kg, while the user's 480 kg stays and stays the user's.
        page.Copy.SelectedBreed = GStandardBreeds()->GetBreed(int(sbColdBlood));
        page.Copy.SelectedSex = seMale;
        page.PropertyControlsToHorse();
        ASSERT_EQ(horse->BodyWeights.Count(), 1);
        EXPECT_EQ(horse->BodyWeights.GetLast()->MadeUp, madeUp);
        EXPECT_DOUBLE_EQ(horse->GetLastBW(), madeUp ? 560.0 : 480.0);
    }
}

// Under NRC 2007 the active boxes are hidden, and a write-back after an edit clears the active
// mark, which is factor 0.101 with free roaming, for maintenance, lactating and stallion horses.
TEST_F(HorsePropertiesTest, Nrc2007HidesTheActiveBoxesAndDropsTheMark)
{
    TRecordingNotifier notifier;
    GUserRequirementSetup()->SetRequirementType(rtnrc2007);
    for (TAnimalCategory c : {acMaintenance, acLactating, acBreedingMale}) {
        auto horse = MakeHorse(c, c == acBreedingMale ? seMale : seFemale, sbWarmBlood, 500);
        // 0.101 together with FreeToRoam is the mark the active check boxes set, as the
        // per-category test shows.
        horse->Data.UserDefWorkFactor = 0.101;
        horse->Data.FreeToRoam = true;
        if (c == acLactating)
            horse->Data.PartusDate = Today().addDays(-30);
        if (c == acBreedingMale) {
            horse->Data.BreedingPeriodStartDate = Today().addDays(-10);
            horse->Data.BreedingPeriodEndDate = Today().addDays(50);
        }
        THorsePropertiesModel page(*horse);
        page.InitPropertyLists();
        page.HorseToPropertyControls();
        EXPECT_FALSE(page.Copy.ActiveBoxesVisible);
        // A look keeps the mark; the page stored after an edit drops it.
        page.PropertyControlsToHorse();
        // A write-back with no edit leaves the mark alone.
        EXPECT_EQ(horse->Data.UserDefWorkFactor, 0.101) << c;
        // Editing any field, here the mother's name, is enough for the write-back to apply the NRC
        // 2007 rule.
        page.Copy.MothersName = QStringLiteral("Mira");
        page.PropertyControlsToHorse();
        EXPECT_EQ(horse->Data.UserDefWorkFactor, 0.0) << c;
        EXPECT_FALSE(horse->Data.FreeToRoam) << c;
        EXPECT_FALSE(horse->IsActiveHorse());
    }
    // A free-roaming pregnant mare keeps her mark.
    auto mare = MakeHorse(acPregnant, seFemale, sbWarmBlood, 500);
    // A pregnant mare mated 60 days back stays pregnant under NRC 2007 and keeps 0.101.
    mare->Data.MatingDate = Today().addDays(-60);
    mare->Data.UserDefWorkFactor = 0.101;
    mare->Data.FreeToRoam = true;
    PropRoundTrip(*mare);
    EXPECT_EQ(mare->Data.AnimalCategory, acPregnant);
    EXPECT_DOUBLE_EQ(mare->Data.UserDefWorkFactor, 0.101);

    // Back on nordic, the boxes show again, and factor 0.101 alone ticks the maintenance box.
    GUserRequirementSetup()->SetRequirementType(rtnordic);
    auto other = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 500);
    other->Data.UserDefWorkFactor = 0.101;
    THorsePropertiesModel page(*other);
    page.InitPropertyLists();
    page.HorseToPropertyControls();
    EXPECT_TRUE(page.Copy.ActiveBoxesVisible);
    EXPECT_TRUE(page.Copy.ActiveMaintenance);
}

TEST_F(HorsePropertiesTest, LoadAndWriteBackKeepWhatTheUserDidNotChange)
{
    TRecordingNotifier notifier;
    auto gelding = MakeHorse(acTraining, seCastrate, sbWarmBlood, 520);
    gelding->Data.UserDefWorkFactor = 0.333;
    // 45 years back is older than the birth date picker reaches, and the date must still come back
    // unchanged.
    gelding->Data.BirthDate = Today().addYears(-45); // older than the picker reaches
    PropRoundTrip(*gelding);
    EXPECT_EQ(gelding->Data.Sex, seCastrate);
    EXPECT_DOUBLE_EQ(gelding->Data.UserDefWorkFactor, 0.333);
    EXPECT_EQ(gelding->Data.BirthDate, Today().addYears(-45));

    // A training horse without a factor stands at the lowest mark and counts as 0 there, as
    // in its requirement; a young horse without a gain is shown today's theoretical gain.
    // The horses keep their own values, also when another field is edited and written back.
    auto idle = MakeHorse(acTraining, seMale, sbWarmBlood, 520);
    // With no factor, the copy shows the bar at position 1 and a selected intensity of 0, while
    // the horse's own factor stays 0.
    idle->Data.WorkIntensity = wiModerate;
    THorsePropertiesModel idlePage(*idle);
    idlePage.HorseToPropertyControls();
    EXPECT_DOUBLE_EQ(idlePage.Copy.SelectedUserdefinedWorkIntensity, 0.0);
    EXPECT_EQ(idlePage.Copy.ExercisePosition, 1);
    EXPECT_DOUBLE_EQ(idle->Data.UserDefWorkFactor, 0.0);
    idlePage.Copy.MothersName = QStringLiteral("Mira");
    idlePage.PropertyControlsToHorse();
    EXPECT_DOUBLE_EQ(idle->Data.UserDefWorkFactor, 0.0);
    EXPECT_EQ(idle->Data.WorkIntensity, wiModerate);
    EXPECT_EQ(idle->Data.MothersName, QStringLiteral("Mira"));
    // Moving the bar is an edit of the factor: it is stored with its intensity.
    idlePage.tbExerciseLevelChange(70);
    // Position 70 gives factor 0.7 and, with it, hard intensity.
    idlePage.PropertyControlsToHorse();
    EXPECT_DOUBLE_EQ(idle->Data.UserDefWorkFactor, 0.7);
    EXPECT_EQ(idle->Data.WorkIntensity, wiHard);

    // The copy shows today's theoretical gain, which is above 0, but the horse keeps 0 after an
    // unrelated edit is written back.
    auto foal = MakeYoungHorse(200);
    THorsePropertiesModel foalPage(*foal);
    foalPage.HorseToPropertyControls();
    const double expected = foal->TheoreticalGain(DateToDelphiSerial(Today()));
    EXPECT_GT(expected, 0.0);
    EXPECT_DOUBLE_EQ(foalPage.Copy.SelectedUserDefinedWeightGain, expected);
    EXPECT_DOUBLE_EQ(foal->Data.UserDefWeightGain, 0.0);
    foalPage.Copy.FathersName = QStringLiteral("Storm");
    foalPage.PropertyControlsToHorse();
    EXPECT_DOUBLE_EQ(foal->Data.UserDefWeightGain, 0.0);
}

// A horse as stored: its file text and its checksum.
QString PropStored(const THorse& Horse)
{
    // Joins the horse's XML lines and appends its checksum, so comparing two results catches any
    // stored change.
    QStringList sl;
    Horse.HorseAsXML(sl, 0);
    return sl.join(u'\n') + QStringLiteral("\nchecksum ") + QString::number(Horse.CheckSumNow());
}

// Stored horses of every category with the stored combinations of work intensity, work
// factor, active mark, young-horse settings and reproduction dates, and every horse of the
// demonstration register.
std::vector<std::pair<QString, std::unique_ptr<THorse>>> HorsePropertiesTest::PropStoredHorses()
{
    // The 17 rows below, plus the 8 demonstration horses, give 25 stored horses.
    struct TCase {
        const char* Name;
        TAnimalCategory Category;
        TSex Sex;
        TWorkIntensity Intensity;
        double WorkFactor;
        bool FreeToRoam;
        double Weight;
    };
    const TCase cases[] = {
        {"training, light, no factor", acTraining, seFemale, wiLigth, 0, false, 520},
        {"training, hard, no factor", acTraining, seCastrate, wiHard, 0, false, 520},
        {"training, factor between the bar's steps", acTraining, seMale, wiModerate, 0.333, false, 520},
        {"training, factor out of step with its intensity", acTraining, seMale, wiIntense, 0.3, false, 520},
        {"maintenance, active", acMaintenance, seFemale, wiLigth, 0.101, true, 480},
        {"maintenance, intensity left from training", acMaintenance, seCastrate, wiHard, 0, false, 480},
        {"maintenance, no weight, breed unknown", acMaintenance, seMale, wiLigth, 0, false, 0},
        {"young, no gain", acYoung, seFemale, wiLigth, 0, false, 0},
        {"young, own gain, trained fast", acYoung, seMale, wiLigth, 0, false, 0},
        {"pregnant, untrained", acPregnant, seFemale, wiLigth, 0, false, 500},
        {"pregnant, trained", acPregnant, seFemale, wiModerate, 0.4, false, 500},
        {"pregnant, free to roam", acPregnant, seFemale, wiLigth, 0.101, true, 500},
        {"pregnant, mating date gone", acPregnant, seFemale, wiLigth, 0.3, false, 500},
        {"lactating, mated again", acLactating, seFemale, wiLigth, 0, false, 500},
        {"lactating, active", acLactating, seFemale, wiLigth, 0.101, true, 500},
        {"stallion in service", acBreedingMale, seMale, wiLigth, 0, false, 600},
        {"stallion, period over", acBreedingMale, seMale, wiLigth, 0, false, 600},
    };
    std::vector<std::pair<QString, std::unique_ptr<THorse>>> horses;
    for (const TCase& c : cases) {
        // A name containing "unknown" gets breed ID 77 in place of warm blood.
        auto horse = MakeHorse(c.Category, c.Sex, QByteArray(c.Name).contains("unknown") ? TSampleBreed(77) : sbWarmBlood,
                               c.Weight);
        TAnimalData& d = horse->Data;
        d.WorkIntensity = c.Intensity;
        d.UserDefWorkFactor = c.WorkFactor;
        d.FreeToRoam = c.FreeToRoam;
        // The expected adult weight is cleared for every horse; only young horses get one back
        // (480 kg).
        d.ExpectedAdultWeight = 0;
        const QByteArray name(c.Name);
        if (c.Category == acYoung) {
            d.BirthDate = Today().addDays(-400);
            d.ExpectedAdultWeight = 480;
            // Only the "own gain" young horse gets a gain of 0.61, light young training and a fast
            // gain rate.
            if (name.contains("own gain")) {
                d.UserDefWeightGain = 0.61;
                d.YoungHorseWorkIntensity = wiYoungLightTraining;
                d.YoungHorseWeightGainRate = wgFast;
            }
        }
        if (c.Category == acPregnant)
            d.MatingDate = Today().addDays(name.contains("gone") ? -420 : -90);
        if (c.Category == acLactating) {
            d.PartusDate = Today().addDays(-40);
            d.MatingDate = Today().addDays(-10);
        }
        if (c.Category == acBreedingMale) {
            // "Over" gives a period from 120 to 5 days back; otherwise the period runs from 20
            // days back to 60 days ahead.
            d.BreedingPeriodStartDate = Today().addDays(name.contains("over") ? -120 : -20);
            d.BreedingPeriodEndDate = Today().addDays(name.contains("over") ? -5 : 60);
        }
        horses.emplace_back(QString::fromLatin1(c.Name), std::move(horse));
    }
    std::vector<std::unique_ptr<THorse>> demo = DemoRegisterHorses();
    // The list must hold 8 demonstration horses, so a change in the register shows up here.
    EXPECT_EQ(demo.size(), 8u);
    for (auto& horse : demo)
        horses.emplace_back(QStringLiteral("demo: ") + horse->GetName(), std::move(horse));

    return horses;
}

// Showing the page and leaving it (the copy loaded, then written back with no edit) leaves
// every field of a stored horse as it was. Its checksum stays, so closing its window asks
// nothing.
TEST_F(HorsePropertiesTest, ALookAtTheStoredHorseChangesNothing)
{
    TRecordingNotifier notifier;
    auto horses = PropStoredHorses();
    ASSERT_FALSE(horses.empty());
    for (auto& [name, horse] : horses) {
        SCOPED_TRACE(name.toStdString());
        // Starting the checksum here lets the last check confirm that closing the window would
        // find nothing changed.
        horse->ChecksumStart = horse->CheckSumNow();
        const QString stored = PropStored(*horse);
        THorsePropertiesModel page(*horse);
        page.InitPropertyLists();
        page.HorseToPropertyControls();
        EXPECT_EQ(PropStored(*horse), stored) << "changed by loading";
        page.PropertyControlsToHorse();
        EXPECT_EQ(PropStored(*horse), stored) << "changed by the write-back";
        // The page shown again and left again (the window's close stores its editors too).
        page.HorseToPropertyControls();
        // Two write-backs in a row stand for leaving the page and then the window's close storing
        // the editors again.
        page.PropertyControlsToHorse();
        page.PropertyControlsToHorse();
        EXPECT_EQ(PropStored(*horse), stored);
        EXPECT_EQ(horse->CheckSumNow(), horse->ChecksumStart);
    }
}

// Picking another category page the window offers and coming back to the horse's own is a
// look: the category's values come back as they were (the training horse's factor too), and
// the page left writes nothing. A question on the way (ending a pregnancy, a young horse's
// age) is answered Cancel.
TEST_F(HorsePropertiesTest, AnotherCategoryAndBackChangesNothing)
{
    // Every question is answered Cancel, so a detour through another category never ends a
    // pregnancy or sets an age.
    TRecordingNotifier notifier(TDialogAnswer::Cancel);
    auto horses = PropStoredHorses();
    ASSERT_FALSE(horses.empty());
    for (auto& [name, horse] : horses) {
        const TAnimalCategory own = horse->Data.AnimalCategory;
        for (TAnimalCategory other : {acYoung, acMaintenance, acTraining, acPregnant, acLactating, acBreedingMale}) {
            // The window offers the mares' pages to a mare and the stallion's to a stallion.
            const TSex sex = horse->Data.Sex;
            // Skips the horse's own category, the mare pages for any horse that is not female, and
            // the stallion page for any horse that is not male. A gelding in training therefore
            // visits only young and maintenance.
            if (other == own || ((other == acPregnant || other == acLactating) && sex != seFemale) ||
                (other == acBreedingMale && sex != seMale))
                continue;
            SCOPED_TRACE(name.toStdString() + " via " + std::to_string(int(other)));
            // The stored text is taken again for each detour, because it is compared against the
            // horse as it stands before that detour.
            horse->ChecksumStart = horse->CheckSumNow();
            const QString stored = PropStored(*horse);
            THorsePropertiesModel page(*horse);
            page.InitPropertyLists();
            page.HorseToPropertyControls();
            const QDate birth = horse->Data.BirthDate;
            page.ChooseCategory(other, birth);
            page.ChooseCategory(own, birth);
            EXPECT_EQ(page.Copy.SelectedCategory, own);
            page.PropertyControlsToHorse();
            // Comparing std::string makes a failure print both texts in full.
            EXPECT_EQ(PropStored(*horse).toStdString(), stored.toStdString());
        }
    }
    // Another category kept is stored with its own factor: a maintenance horse put in
    // training gets the lowest level, a trained one put at maintenance none.
    auto pony = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 300);
    THorsePropertiesModel ponyPage(*pony);
    ponyPage.HorseToPropertyControls();
    // Choosing a category only changes the copy; the horse's factor stays 0 until the write-back
    // below.
    ponyPage.ChooseCategory(acTraining, pony->Data.BirthDate);
    EXPECT_DOUBLE_EQ(pony->Data.UserDefWorkFactor, 0.0); // not before the page is stored
    ponyPage.PropertyControlsToHorse();
    EXPECT_EQ(pony->Data.AnimalCategory, acTraining);
    // A maintenance horse kept in training gets the lowest level, 0.01. A training horse kept at
    // maintenance loses its 0.75.
    EXPECT_DOUBLE_EQ(pony->Data.UserDefWorkFactor, 0.01);
    auto trotter = MakeHorse(acTraining, seMale, sbWarmBlood, 500);
    trotter->Data.UserDefWorkFactor = 0.75;
    THorsePropertiesModel trotterPage(*trotter);
    trotterPage.HorseToPropertyControls();
    trotterPage.ChooseCategory(acMaintenance, trotter->Data.BirthDate);
    trotterPage.PropertyControlsToHorse();
    EXPECT_EQ(trotter->Data.AnimalCategory, acMaintenance);
    EXPECT_DOUBLE_EQ(trotter->Data.UserDefWorkFactor, 0.0);
}

// An edit of one field writes that field and leaves what the user did not touch: the
// demonstration register's light-trained mare keeps her intensity and her requirement.
TEST_F(HorsePropertiesTest, AnEditWritesOnlyWhatWasEdited)
{
    TRecordingNotifier notifier;
    // Breed 77 with no factor and no expected weight: after an edit of the mother's name, each of
    // these must come back unchanged.
    auto horse = MakeHorse(acTraining, seFemale, TSampleBreed(77), 520);
    horse->Data.WorkIntensity = wiLigth;
    horse->Data.UserDefWorkFactor = 0;
    horse->Data.ExpectedAdultWeight = 0;
    THorsePropertiesModel page(*horse);
    page.InitPropertyLists();
    page.HorseToPropertyControls();
    page.Copy.MothersName = QStringLiteral("Svarta");
    page.PropertyControlsToHorse();
    EXPECT_EQ(horse->Data.MothersName, QStringLiteral("Svarta"));
    EXPECT_EQ(horse->Data.WorkIntensity, wiLigth);
    EXPECT_DOUBLE_EQ(horse->Data.UserDefWorkFactor, 0.0);
    EXPECT_EQ(horse->BreedID, 77);
    EXPECT_DOUBLE_EQ(horse->Data.ExpectedAdultWeight, 0.0);
    // A breed picked is stored, with its adult weight.
    page.Copy.SelectedBreed = GStandardBreeds()->GetBreed(sbColdBlood);
    ASSERT_NE(page.Copy.SelectedBreed, nullptr);
    page.PropertyControlsToHorse();
    EXPECT_EQ(horse->BreedID, int(sbColdBlood));
    EXPECT_DOUBLE_EQ(horse->Data.ExpectedAdultWeight, 520.0);
}

TEST_F(HorsePropertiesTest, ActiveCheckBoxesToHorsePerCategory)
{
    struct TCase {
        TAnimalCategory Category;
        bool Checked;
        double StartFactor;
        double ExpectedFactor;
        bool ExpectedRoaming;
    } cases[] = {
        {acYoung, true, 0, 0.101, true},          {acYoung, false, 0.101, 0, false},
        {acMaintenance, true, 0, 0.101, true},    {acMaintenance, false, 0.101, 0, false},
        {acLactating, true, 0, 0.101, true},      {acBreedingMale, false, 0.101, 0, false},
        {acPregnant, false, 0.101, 0.101, true},  {acPregnant, false, 0.3, 0.2, false},
        {acTraining, true, 0.4, 0.4, false},
    };
    for (const TCase& c : cases) {
        auto horse = MakeHorse(c.Category, seFemale, sbWarmBlood, 500);
        horse->Data.UserDefWorkFactor = c.StartFactor;
        THorsePropertiesModel page(*horse);
        page.Copy.SelectedCategory = c.Category;
        // All four boxes get the same state; only the box for the row's category affects the
        // result.
        page.Copy.ActiveYoung = page.Copy.ActiveMaintenance = page.Copy.ActiveLactating = page.Copy.ActiveStallion =
            c.Checked;
        // The selected intensity of 0.2 is what a pregnant mare that is not free-roaming gets.
        page.Copy.SelectedUserdefinedWorkIntensity = 0.2;
        page.ActiveCheckBoxesToHorse();
        EXPECT_DOUBLE_EQ(horse->Data.UserDefWorkFactor, c.ExpectedFactor) << c.Category << " " << c.StartFactor;
        EXPECT_EQ(horse->Data.FreeToRoam, c.ExpectedRoaming) << c.Category << " " << c.StartFactor;
    }
}

TEST_F(HorsePropertiesTest, YoungHorseText)
{
    auto foal = MakeYoungHorse(300);
    THorsePropertiesModel page(*foal);
    page.HorseToPropertyControls();
    page.Copy.ActiveYoung = false;
    // With the box clear, the young-horse text has 4 lines: category, zero training, normal gain
    // rate, and the gain text at 100%.
    QStringList lines = PropLines(page.CategoryInformationText(acYoung));
    ASSERT_EQ(lines.size(), 4) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[0].startsWith(PropText("SelectedCategoryTxt") + QStringLiteral(": ") + AnimalCategoryName(acYoung)));
    EXPECT_EQ(lines[1], YoungHorseWorkIntensityName(wiYoungZeroTraining) + u' ');
    EXPECT_TRUE(lines[2].startsWith(YoungHorseWeightGainRateName(wgNormal) + u' '));
    EXPECT_EQ(lines[3], page.GainText(false));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("(100% "))) << lines[3].toStdString();

    page.Copy.ActiveYoung = true;
    // Ticking the box inserts the active-horse hint as the third line, giving 5.
    lines = PropLines(page.CategoryInformationText(acYoung));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[2], PropText("ActiveHorseHintTxt"));
}

TEST_F(HorsePropertiesTest, ExerciseText)
{
    struct TCase {
        int Position;
        const char* FactorText; // empty: none expected
        QString Intensity;
        const char* Example;
    } cases[] = {{25, "1.25 * ", WorkIntensityName(wiLigth), "LightTrainingExampleTxt"},
                 {5, "1.05 * ", PropText("MinimalTxt"), "MinimalTrainingExampleTxt"},
                 {80, "1.80 * ", WorkIntensityName(wiHard), "HardTrainingExampleTxt"}};
    // A '.' separator keeps the expected factor texts, such as "1.25 * ", the same whatever the
    // locale.
    GFormatSettings().DecimalSeparator = u'.';
    for (const TCase& c : cases) {
        auto horse = MakeHorse(acTraining, seMale, sbWarmBlood, 500);
        THorsePropertiesModel page(*horse);
        page.HorseToPropertyControls();
        // Bar position 25 gives "1.25 * " in front of the maintenance name, with light intensity
        // and its example. Position 5 gives minimal, and 80 gives hard.
        page.tbExerciseLevelChange(c.Position);
        const QStringList lines = PropLines(page.CategoryInformationText(acTraining));
        ASSERT_EQ(lines.size(), 3) << c.Position;
        EXPECT_TRUE(lines[0].endsWith(QString::fromLatin1(c.FactorText) + LowerFirst(AnimalCategoryName(acMaintenance))))
            << lines[0].toStdString();
        EXPECT_EQ(lines[1], u'"' + c.Intensity + u'"' + u' ' + TranslateTextLowerFirst(QStringLiteral("TrainingTxt")));
        EXPECT_EQ(lines[2], PropText(c.Example));
    }
    // A factor of 0 gives no factor text at all.
    EXPECT_EQ(WorkFactorText(0), QString());
}

TEST_F(HorsePropertiesTest, PregnancyTrainingWarningFromNineMonths)
{
    struct TCase {
        int DaysBack;
        double Factor;
        bool Warned;
    } cases[] = {{274, 0.25, true}, {244, 0.25, false}, {274, 0.24, false}};
    // The rows bracket the warning: 274 days back with 0.25 warns, while 244 days back or a factor
    // of 0.24 does not. The warning also appears in the category text.
    for (const TCase& c : cases) {
        TRecordingNotifier notifier;
        auto mare = MakeHorse(acPregnant, seFemale, sbWarmBlood, 500);
        mare->Data.MatingDate = Today().addDays(-c.DaysBack);
        mare->Data.UserDefWorkFactor = c.Factor;
        THorsePropertiesModel page(*mare);
        page.HorseToPropertyControls();
        EXPECT_EQ(page.PregnancyTrainingWarning().isEmpty(), !c.Warned) << c.DaysBack << " " << c.Factor;
        EXPECT_EQ(page.CategoryInformationText(acPregnant).contains(PropText("WarningTrainingAndPregnancyTxt")), c.Warned);
    }
}

TEST_F(HorsePropertiesTest, LactationMonthAndStallionLines)
{
    auto mare = MakeHorse(acLactating, seFemale, sbWarmBlood, 500);
    mare->Data.PartusDate = Today().addDays(-40);
    THorsePropertiesModel page(*mare);
    page.HorseToPropertyControls();
    // 40 days after the partus, the second line names the second lactation month.
    const QStringList lines = PropLines(page.CategoryInformationText(acLactating));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains(QStringLiteral(", - 2. "))) << lines[1].toStdString();

    auto stallion = MakeHorse(acBreedingMale, seMale, sbWarmBlood, 600);
    stallion->Data.BreedingPeriodStartDate = Today().addDays(-10);
    stallion->Data.BreedingPeriodEndDate = Today().addDays(30);
    THorsePropertiesModel stallionPage(*stallion);
    stallionPage.HorseToPropertyControls();
    // A stallion in service gets 3 lines; the last gives the 5% rise in energy and protein.
    const QStringList stallionLines = PropLines(stallionPage.CategoryInformationText(acBreedingMale));
    ASSERT_EQ(stallionLines.size(), 3);
    EXPECT_EQ(stallionLines[2], PropText("IncreasedEnergyProteinRequirementTxt") + QStringLiteral(" 5%"));
}

TEST_F(HorsePropertiesTest, ExerciseControls)
{
    auto horse = MakeHorse(acTraining, seMale, sbWarmBlood, 500);
    THorsePropertiesModel page(*horse);
    page.HorseToPropertyControls();
    // Moving the bar writes to the horse at once: the minimal label sits at position 1 with factor
    // 0.01, and the intense label at 100.
    page.tbExerciseLevelChange(ExerciseLabelPosition(elMinimal));
    EXPECT_EQ(page.Copy.ExercisePosition, 1);
    EXPECT_DOUBLE_EQ(horse->Data.UserDefWorkFactor, 0.01);
    EXPECT_EQ(ExerciseLabelPosition(elIntense), 100);

    // The training item for an active pregnant mare.
    TRecordingNotifier notifier;
    auto mare = MakeHorse(acPregnant, seFemale, sbWarmBlood, 500);
    mare->Data.MatingDate = Today().addDays(-60);
    mare->Data.UserDefWorkFactor = 0.101;
    THorsePropertiesModel marePage(*mare);
    marePage.HorseToPropertyControls();
    // An active pregnant mare (0.101) starts on training item 1. Clicking item 2 sets 0.01 and
    // clears roaming, and the training frame stays visible.
    EXPECT_EQ(marePage.Copy.PregnancyExerciseItem, 1);
    marePage.rgPregnancyExerciseLevelClick(2);
    EXPECT_DOUBLE_EQ(mare->Data.UserDefWorkFactor, 0.01);
    EXPECT_FALSE(mare->Data.FreeToRoam);
    EXPECT_TRUE(marePage.Copy.PregnantExerciseFrameVisible);

    // A box set by the program goes back once.
    auto pony = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 300);
    THorsePropertiesModel ponyPage(*pony);
    ponyPage.HorseToPropertyControls();
    // The flag makes the next click count as set by the program: that click is refused and clears
    // the flag, and only the following click marks the pony active.
    ponyPage.Copy.DisableActSelectedActiveHorse = true;
    EXPECT_FALSE(ponyPage.cbActiveMaintenanceClick(true));
    EXPECT_FALSE(ponyPage.Copy.DisableActSelectedActiveHorse);
    EXPECT_EQ(pony->Data.UserDefWorkFactor, 0.0);
    EXPECT_TRUE(ponyPage.cbActiveMaintenanceClick(true));
    EXPECT_TRUE(pony->IsActiveHorse());
}

TEST_F(HorsePropertiesTest, EndingALactation)
{
    struct TCase {
        bool MatedAgain;
        TAnimalCategory Expected;
    } cases[] = {{true, acPregnant}, {false, acMaintenance}};
    for (const TCase& c : cases) {
        // Each ending is answered Yes and asks exactly one question. A mare mated again becomes
        // pregnant with the new date and loses her partus date; otherwise she goes to maintenance
        // with no mating date.
        TRecordingNotifier notifier(TDialogAnswer::Yes);
        auto mare = MakeHorse(acLactating, seFemale, sbWarmBlood, 500);
        mare->Data.PartusDate = Today().addDays(-90);
        THorsePropertiesModel page(*mare);
        page.HorseToPropertyControls();
        page.Copy.NewMatingDate = Today().addDays(-30);
        page.Copy.LactatingHorseMatedAgain = c.MatedAgain;
        page.TerminateLactation();
        ASSERT_EQ(notifier.Questions.size(), 1);
        EXPECT_EQ(mare->Data.AnimalCategory, c.Expected);
        EXPECT_EQ(page.Copy.SelectedCategory, c.Expected);
        if (c.Expected == acPregnant) {
            EXPECT_EQ(mare->Data.MatingDate, Today().addDays(-30));
            EXPECT_FALSE(mare->Data.PartusDate.isValid());
            EXPECT_TRUE(page.Copy.MatingRegistered);
        } else {
            EXPECT_FALSE(mare->Data.MatingDate.isValid());
        }
    }
}

TEST_F(HorsePropertiesTest, EndingAPregnancy)
{
    // No: she stays pregnant and the button still offers to end it.
    {
        TRecordingNotifier notifier(TDialogAnswer::No);
        auto mare = MakeHorse(acPregnant, seFemale, sbWarmBlood, 500);
        mare->Data.MatingDate = Today().addDays(-60);
        THorsePropertiesModel page(*mare);
        page.HorseToPropertyControls();
        ASSERT_TRUE(page.Copy.MatingRegistered);
        // Answering No keeps the mare pregnant with her date, and the page still shows the mating
        // as registered.
        page.btnHorseIsCoveredClick();
        EXPECT_EQ(notifier.Questions.size(), 1);
        EXPECT_EQ(mare->Data.AnimalCategory, acPregnant);
        EXPECT_EQ(mare->Data.MatingDate, Today().addDays(-60));
        EXPECT_TRUE(page.Copy.MatingRegistered);
        EXPECT_TRUE(page.Copy.MatingDatesVisible);
    }
    // Yes: a trained mare goes back to training at her level.
    {
        TRecordingNotifier notifier(TDialogAnswer::Yes);
        auto mare = MakeHorse(acPregnant, seFemale, sbWarmBlood, 500);
        mare->Data.MatingDate = Today().addDays(-60);
        mare->Data.UserDefWorkFactor = 0.4;
        THorsePropertiesModel page(*mare);
        page.HorseToPropertyControls();
        // Answering Yes with factor 0.4 sends the mare back to training at bar position 40 and
        // clears her mating date.
        page.btnHorseIsCoveredClick();
        EXPECT_EQ(mare->Data.AnimalCategory, acTraining);
        EXPECT_FALSE(mare->Data.MatingDate.isValid());
        EXPECT_EQ(page.Copy.ExercisePosition, 40);
        EXPECT_FALSE(page.Copy.MatingRegistered);
    }
}

TEST_F(HorsePropertiesTest, ExpectedAdultWeightChecks)
{
    UseShippedTexts(44);
    struct TCase {
        const char* Text;
        bool Accepted;
        const char* MessagePart;
    } cases[] = {{"49", false, "(at least 50 kg)"}, {"1601", false, "(at most 1600 kg)"}, {"50", true, ""},
                 {"1600", true, ""},           {"abc", false, "\"abc\" is not a whole number"},
                 {"", false, "(at least 50 kg)"}};
    for (const TCase& c : cases) {
        TRecordingNotifier notifier;
        auto foal = MakeYoungHorse(300);
        // The young horse's weights are created first, so an accepted entry can be seen to reset
        // the first weight to the birth weight.
        foal->InitializeYoungHorseBodyWeights();
        THorsePropertiesModel page(*foal);
        page.HorseToPropertyControls();
        // Whole numbers from 50 to 1600 kg are accepted. Each entry, accepted or not, gives one
        // message. A refused one names the bound or the bad text and leaves 500 kg, and an empty
        // entry is refused with the lower bound.
        EXPECT_EQ(page.ExpectedAdultWeightExit(QString::fromLatin1(c.Text)), c.Accepted) << c.Text;
        ASSERT_EQ(notifier.Messages.size(), 1);
        if (c.Accepted) {
            EXPECT_DOUBLE_EQ(foal->Data.ExpectedAdultWeight, QString::fromLatin1(c.Text).toDouble());
            EXPECT_DOUBLE_EQ(foal->BodyWeights.GetWeight(0)->Weight, foal->BirthWeight());
        } else {
            EXPECT_DOUBLE_EQ(foal->Data.ExpectedAdultWeight, 500) << c.Text;
            EXPECT_TRUE(notifier.Messages[0].contains(QString::fromLatin1(c.MessagePart))) << notifier.Messages[0].toStdString();
        }
    }
}

TEST_F(HorsePropertiesTest, BirthDateNotices)
{
    QStringList notices;
    auto foal = MakeYoungHorse(300);
    THorsePropertiesModel page(*foal);
    page.OnCategoryChangeNotice = [&notices](const QString&, const QString& Text) { notices << Text; };
    page.HorseToPropertyControls();
    // Four years is too old for a young horse: the date is refused with a notice, and both the
    // copy and the horse keep 300 days.
    EXPECT_FALSE(page.BirthDateChange(Today().addYears(-4)));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(PropText("HorseTooOldForCategoryTxt")));
    EXPECT_EQ(page.Copy.BirthDate, Today().addDays(-300));
    EXPECT_EQ(foal->Data.BirthDate, Today().addDays(-300));

    // An accepted date goes to the horse at once and adds a second body weight.
    EXPECT_TRUE(page.BirthDateChange(Today().addDays(-400)));
    EXPECT_EQ(foal->Data.BirthDate, Today().addDays(-400));
    EXPECT_EQ(foal->BodyWeights.Count(), 2);

    auto mare = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 500);
    THorsePropertiesModel marePage(*mare);
    marePage.OnCategoryChangeNotice = page.OnCategoryChangeNotice;
    marePage.HorseToPropertyControls();
    // One year is too young for an adult mare: the notice ends by suggesting a new horse, and the
    // copy keeps 8 years. Six years is accepted and stored by the write-back.
    EXPECT_FALSE(marePage.BirthDateChange(Today().addYears(-1)));
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices[1].endsWith(PropText("CreateNewHorseInsteadTxt")));
    EXPECT_EQ(marePage.Copy.BirthDate, Today().addYears(-8));
    EXPECT_TRUE(marePage.BirthDateChange(Today().addYears(-6)));
    marePage.PropertyControlsToHorse();
    EXPECT_EQ(mare->Data.BirthDate, Today().addYears(-6));
}

TEST_F(HorsePropertiesTest, NameCharactersAndLists)
{
    // Punctuation such as quotes, slashes, '<', '>' and ':' is refused in horse names, while
    // letters, digits, accented and Cyrillic letters, spaces, '-', '_', apostrophes and
    // parentheses are allowed.
    for (QChar c : QStringLiteral("\"$%&*+,./:;<>?\\"))
        EXPECT_TRUE(IsRefusedHorseNameCharacter(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("aZ9 -_'()éø\u0416"))
        EXPECT_FALSE(IsRefusedHorseNameCharacter(c)) << int(c.unicode());
    // There are 46 gestation items. 340 days selects item 20, and 300 days matches none (-1).
    // Pregnancy months are padded to width 5, and there are 8 lactation months.
    EXPECT_EQ(GestationLengthItems().size(), 46);
    EXPECT_EQ(SelectGestationLength(340), 20);
    EXPECT_EQ(SelectGestationLength(300), -1);
    EXPECT_EQ(PregnancyMonthItems().first(), QStringLiteral("    1"));
    EXPECT_EQ(LactationMonthItems().size(), 8);
}

} // namespace
