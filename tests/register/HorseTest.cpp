/*
 * Exercises THorse against a fixed clock and the global breed, requirement-setup and seam
 * singletons: checksum coverage, activity and ration-name helpers, reset, growth and pregnancy
 * ages, the chest-girth search, made-up body weights, new-horse defaults, the info window and
 * owner e-mail lookup. Before each test, SetUp pins the clock and installs a new requirement
 * setup, so date arithmetic and the requirement system always start the same. FilledHorse builds a
 * horse with data in each checksummed part, AddStandardBreed registers a breed the horse finds by
 * ID, and ReadOwnElement round-trips a horse through its own XML element. Recording doubles take
 * the notifier, window registry and owner contacts, and the tests read back what the horse sent
 * them.
 */
#include "register/horse/uHorse.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "common/RecordingHorseStableWindows.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingOwnerContacts.h"
#include "register/breeds/uBreeds.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/stable/uStable.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/xml/XmlNode.h"
#include "register/horsepages/uHorseBodyWeight.h"
#include "register/horsepages/uHorsePageFlow.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Fixture shared by the THorse tests; besides pinning the clock and the requirement setup, it
// holds the recording notifier whose messages the reset test reads.
class HorseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Noon, not midnight: InitialBodyWeightsByCategory expects made-up weights dated Today() +
        // 0.5, so the time of day reaches the stored dates.
        SetFixedClock(QDateTime(QDate(2024, 6, 15), QTime(12, 0)));
        // A new setup per test keeps a requirement type chosen in one test, such as rtnordic in
        // the growth test, from leaking into the next.
        GUserRequirementSetup() = std::make_unique<T3UserRequirementSetup>();
    }
    // Today as the whole-day serial number that body-weight dates and TheoreticalBodyWeightCurve
    // take.
    double Today() const { return DateToDelphiSerial(ClockToday()); }
    // Collects each user message; the young-horse reset expects exactly one entry here.
    TRecordingNotifier FNotifier;
};

// A horse with something in every part that takes part in the checksum.
std::unique_ptr<THorse> FilledHorse()
{
    auto h = std::make_unique<THorse>(QStringLiteral("Bella"));
    h->HorseOwner = QStringLiteral("Anna");
    h->Data = TAnimalData::CreateTest();
    // A registered 480 kg weight (last argument 1), so weights count in the checksum from the
    // start.
    h->BodyWeights.Add(45000, 480, 1);
    // Four characters to begin with; the checksum test later appends five and expects the sum to
    // rise by exactly five.
    h->HorseDescriptionStream() = "calm";
    // Feed 1 at 2 kg is the entry the ration cases change, both its amount and its meals.
    h->FeedList->Add(1, std::make_unique<TFeedInfo>(2.0, 1.0));
    return h;
}

// A standard breed of these adult weights, known to the program.
std::shared_ptr<TBreed> AddStandardBreed(int ID, double MaleWeight, double FemaleWeight)
{
    auto breed = std::make_shared<TBreed>();
    breed->BreedID = ID;
    breed->MaleWeight = MaleWeight;
    breed->FemaleWeight = FemaleWeight;
    // Goes into the global standard-breed list, where GetBreed and HorseBreedAdultBodyWeight look
    // breeds up by BreedID.
    GStandardBreeds()->AddBreed(breed);
    return breed;
}

// The horse reads its own element back, as a start reads it from the file.
void ReadOwnElement(THorse& Horse)
{
    QStringList sl;
    // Writes the horse's element as lines, which are joined with newlines into one text to parse.
    Horse.HorseAsXML(sl, 0);
    QDomDocument document;
    // ASSERT_TRUE returns only from this helper on a parse failure; the caller carries on, but the
    // test is already marked failed.
    ASSERT_TRUE(LoadXmlDocumentFromText(sl.join(u'\n'), document));
    // Reads back into the same object, so weights dropped or made up while reading show on the
    // horse that wrote them.
    Horse.LoadFromXMLNode(TXmlNode(document.documentElement()));
}
} // namespace

TEST_F(HorseTest, ChecksumFollowsTheTrackedPartsOnly)
{
    // Change labels the case in the trace; Changes says whether the checksum must differ after
    // Apply.
    struct TCase {
        const char* Change;
        std::function<void(THorse&)> Apply;
        bool Changes;
    };
    // The checksum must follow weights, ration entries and amounts, animal data, name and owner
    // lengths, and the diary and condition streams; e-mail, vet, worming, RTF diary, meal hours,
    // registration number and the free-to-roam flag must leave it alone.
    const TCase cases[] = {
        {"weight", [](THorse& h) { h.BodyWeights.Add(45010, 490, 1); }, true},
        {"ration entry", [](THorse& h) { h.FeedList->Add(2, std::make_unique<TFeedInfo>(1.0, 1.0)); }, true},
        {"animal data", [](THorse& h) { h.Data.UserDefWorkFactor += 0.5; }, true},
        // Changes below the sum's whole units count too.
        {"ration amount 2 kg to 1.99 kg", [](THorse& h) { h.FeedList->GetInfo(1)->SetKilo(1.99); }, true},
        {"a meal's amount", [](THorse& h) { h.FeedList->GetInfo(1)->Meals = {QStringLiteral("0.5")}; }, true},
        {"work factor by 0.02", [](THorse& h) { h.Data.UserDefWorkFactor += 0.02; }, true},
        {"free to roam", [](THorse& h) { h.Data.FreeToRoam = !h.Data.FreeToRoam; }, false},
        {"name length", [](THorse& h) { h.SetName(QStringLiteral("Bellax")); }, true},
        {"owner length", [](THorse& h) { h.HorseOwner += QStringLiteral("x"); }, true},
        {"diary text", [](THorse& h) { h.DiaryStream() += "x"; }, true},
        {"condition", [](THorse& h) { h.HorseConditionStream() += "x"; }, true},
        {"owner e-mail", [](THorse& h) { h.SetOwnerEmail(QStringLiteral("anna@example.org")); }, false},
        {"vet stream", [](THorse& h) { h.VetTreatmentStream() += "x"; }, false},
        {"worming stream", [](THorse& h) { h.WormingStream() += "x"; }, false},
        {"RTF diary", [](THorse& h) { h.DiaryRTF() += "{\\rtf1}"; }, false},
        {"meal hours", [](THorse& h) { h.MealHours << QStringLiteral("28800"); }, false},
        {"regno", [](THorse& h) { h.Data.RegNo += QStringLiteral("9"); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Change);
        // A new horse for each case, so one case's change cannot hide or cause another's.
        auto h = FilledHorse();
        const int before = h->CheckSumNow();
        c.Apply(*h);
        // Only change versus no change is compared, not how far the sum moves.
        EXPECT_EQ(h->CheckSumNow() != before, c.Changes);
    }
    auto h = FilledHorse();
    const int before = h->CheckSumNow();
    // Five appended characters must add exactly five, so each description character counts as one.
    h->HorseDescriptionStream() += "12345";
    EXPECT_EQ(h->CheckSumNow(), before + 5);

    // Huge and NaN values wrap without undefined behaviour.
    h->Data.ExpectedAdultWeight = 1e300;
    // Nothing is compared; the call only has to get 1e300 and NaN through the sum.
    h->Data.ChestGirth = std::numeric_limits<double>::quiet_NaN();
    (void)h->CheckSumNow();
}

TEST_F(HorseTest, ActiveHorseBoundsAndRationNames)
{
    THorse h;
    const struct {
        double Factor;
        bool Active;
    } cases[] = {{0.1009, false}, {0.101, true}, {0.102, false}, {0, false}};
    for (const auto& c : cases) {
        for (const bool roams : {false, true}) {
            h.Data.UserDefWorkFactor = c.Factor;
            h.Data.FreeToRoam = roams;
            EXPECT_EQ(h.IsActiveHorse(), c.Active) << c.Factor;
            // Asking changes nothing of the stored horse.
            EXPECT_EQ(h.Data.FreeToRoam, roams);
        }
    }
    h.Data.UserDefWorkFactor = 0.101;
    // A horse active by its work factor is still not counted as trained.
    EXPECT_FALSE(h.IsTrained());

    h.RationDictionary()[5] = std::make_unique<TRationInfo>(QDate(2024, 1, 1), QStringLiteral("Ration1"), QString());
    h.RationDictionary()[9] = std::make_unique<TRationInfo>(QDate(2024, 1, 2), QStringLiteral("ration2"), QString());
    // With two rations stored, one of them named in lower case, asking for Ration12 gives Ration3.
    EXPECT_EQ(h.GetFirstFreeRationName(QStringLiteral("Ration12")), QStringLiteral("Ration3"));
    // Report text is the ration name, a space and its date as day/month/year.
    EXPECT_EQ(h.RationDictionary()[5]->ReportText(), QStringLiteral("Ration1 01/01/2024"));

    // The default condition factor gives the middle index 1; above it (1.05) the index drops to 0,
    // below it (0.95) it rises to 2.
    EXPECT_EQ(h.HullIndex(), 1);
    h.Data.BodyConditionFactor = 1.05;
    EXPECT_EQ(h.HullIndex(), 0);
    h.Data.BodyConditionFactor = 0.95;
    EXPECT_EQ(h.HullIndex(), 2);
}

TEST_F(HorseTest, ResetOnAYoungHorseOnlyTellsTheUser)
{
    auto h = FilledHorse();
    h->Data.AnimalCategory = acYoung;
    h->Data.UserDefWorkFactor = 1.5;
    // A young horse is not reset: category, work factor and ration all stay, and only one message
    // goes out.
    h->ResetHorseObjectvalues(true);
    EXPECT_EQ(h->Data.AnimalCategory, acYoung);
    EXPECT_EQ(h->Data.UserDefWorkFactor, 1.5);
    EXPECT_EQ(h->FeedList->Count(), 1);
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    // The translated not-available text, a colon, then the young-horse text in brackets.
    EXPECT_EQ(FNotifier.Messages[0], TranslateText(QStringLiteral("NotAvailableTxt")) + QStringLiteral(": (")
                                      + TranslateText(QStringLiteral("YoungHorseTxt")) + QStringLiteral(")"));

    h->Data.AnimalCategory = acTraining;
    // A training horse is reset in full: maintenance category, work factor 0 and an empty feed
    // list.
    h->ResetHorseObjectvalues(true);
    EXPECT_EQ(h->Data.AnimalCategory, acMaintenance);
    EXPECT_EQ(h->Data.UserDefWorkFactor, 0);
    EXPECT_EQ(h->FeedList->Count(), 0);
}

TEST_F(HorseTest, GrowthUnderTheActiveRequirementSystem)
{
    THorse foal;
    foal.Data.AnimalCategory = acYoung;
    foal.Data.BirthDate = ClockToday();
    foal.Data.ExpectedAdultWeight = 500;
    // On the birth date the theoretical weight equals the birth weight: 48.5 kg for 500 kg
    // expected under the default system, 9.7 %.
    EXPECT_NEAR(foal.TheoreticalBodyWeight(Today()), 48.5, 1e-9);
    EXPECT_NEAR(foal.BirthWeight(), 48.5, 1e-9);
    GUserRequirementSetup()->SetRequirementType(rtnordic);
    // Switching to rtnordic changes the birth fraction to 10 %: 50 kg of 500.
    EXPECT_NEAR(foal.TheoreticalBodyWeight(Today()), 50.0, 1e-9);
    EXPECT_NEAR(foal.BirthWeight(), 50.0, 1e-9);

    foal.Data.BirthDate = ClockToday().addDays(-30);
    // Months are days divided by 30 and rounded up: 30 days gives month 1, 31 days month 2.
    EXPECT_EQ(foal.YoungHorseAgeInMonths(), 1);
    foal.Data.BirthDate = ClockToday().addDays(-31);
    EXPECT_EQ(foal.YoungHorseAgeInMonths(), 2);
    EXPECT_EQ(foal.AgeInDays(), 31);

    THorse mare;
    mare.Data.AnimalCategory = acPregnant;
    mare.Data.MatingDate = ClockToday();
    // The mating day itself counts as day 1 of the pregnancy.
    EXPECT_EQ(mare.DaysPregnant(), 1);
    EXPECT_TRUE(mare.IsPregnant());
    mare.Data.MatingDate = ClockToday().addDays(-376);
    // 376 days after mating she no longer counts as pregnant, although her category is still
    // acPregnant.
    EXPECT_FALSE(mare.IsPregnant());
}

TEST_F(HorseTest, ChestGirthSearchIsBoundedAndRestoresTheGirth)
{
    THorse h;
    h.Data.AnimalCategory = acMaintenance;
    h.Data.BodyConditionFactor = 1;
    h.Data.ChestGirth = 181;
    // Both ends of the search are bounded: an impossible weight returns an edge value instead of
    // searching on.
    EXPECT_EQ(h.CalculateChestGirth(-1000.0), 64); // below the estimate at 65 cm
    EXPECT_EQ(h.CalculateChestGirth(1e9), 358);
    // The search changes ChestGirth while it tries girths and must put the stored 181 back.
    EXPECT_EQ(h.Data.ChestGirth, 181);
    // A weight in range comes back within a centimetre of its girth's estimate.
    h.Data.ChestGirth = 190;
    const double estimate = h.CalculateBodyWeight();
    // With the stored girth cleared, the result near 190 can only come from the weight passed in.
    h.Data.ChestGirth = 0;
    EXPECT_NEAR(h.CalculateChestGirth(estimate), 190, 1);
}

TEST_F(HorseTest, BodyWeightNowAndBreedFallbacks)
{
    THorse h;
    h.Data.AnimalCategory = acMaintenance;
    h.Data.Sex = seMale;
    // A male without breed or weights gets 500 kg, stored as one entry.
    EXPECT_EQ(h.BodyWeightNow(), 500.0);
    ASSERT_EQ(h.BodyWeights.Count(), 1);
    EXPECT_EQ(h.BodyWeights.GetLast()->WeightRegistration, 0); // made up, not weighed
    // Asking a second time reuses that entry instead of adding another.
    EXPECT_EQ(h.BodyWeightNow(), 500.0);
    EXPECT_EQ(h.BodyWeights.Count(), 1);

    auto breed = std::make_shared<TBreed>();
    breed->BreedID = 17;
    breed->MaleWeight = 620;
    breed->FemaleWeight = 570;
    breed->BloodType = btWarmBlood;
    GStandardBreeds()->AddBreed(breed);
    h.BreedID = 17;
    // The breed's male weight is the horse's adult weight and its female weight the mother's; a
    // warm-blood male gives maintenance factor 0.15.
    EXPECT_EQ(h.HorseBreedAdultBodyWeight(), 620.0);
    EXPECT_EQ(h.MotherAdultWeight(), 570.0);
    EXPECT_DOUBLE_EQ(h.BloodTypeSexMaintenanceFactor(), 0.15);
    // An unknown ID finds no breed, so the horse falls back to cold blood and 500 kg.
    h.BreedID = 99;
    EXPECT_EQ(h.GetBreed(), nullptr);
    EXPECT_EQ(h.BloodType(), btColdBlood);
    EXPECT_EQ(h.HorseBreedAdultBodyWeight(), 500.0);

    THorse young;
    young.Data.AnimalCategory = acYoung;
    young.Data.BirthDate = ClockToday().addDays(-100);
    young.Data.ExpectedAdultWeight = 1700;
    // The 1700 kg expected weight is replaced by 500; the list then holds a birth weight of a
    // tenth of that, 50 kg, and a second entry.
    young.InitializeYoungHorseBodyWeights();
    EXPECT_EQ(young.Data.ExpectedAdultWeight, 500.0);
    ASSERT_EQ(young.BodyWeights.Count(), 2);
    EXPECT_EQ(young.BodyWeights.GetWeight(0)->Weight, 50.0);
}

// Wherever a weight is made up in the user's place it comes from the breed's weight for the
// sex (a gelding the mare's, no breed or a breed without it 500 kg): an adult's is that
// weight, a young horse's the growth curve's today, toward its expected adult weight or,
// without one, toward that weight. It is never 0 kg and never marked weighed.
TEST_F(HorseTest, AMadeUpWeightIsTheBreedsWeightForTheSexAndAGeldingTheMares)
{
    const auto breed = AddStandardBreed(31, 610, 540);
    AddStandardBreed(32, 0, 0); // read with weights it could not read
    struct TCase {
        int BreedID;
        TSex Sex;
        double Weight;
        double Mare;
    };
    // Mare is what MotherAdultWeight must return; it is checked on the foal after the way loops.
    const TCase cases[] = {{31, seMale, 610, 540}, {31, seFemale, 540, 540}, {31, seCastrate, 540, 540},
                           {0, seMale, 500, 500},  {0, seFemale, 500, 500},  {0, seCastrate, 500, 500},
                           {32, seMale, 500, 500}, {32, seFemale, 500, 500}, {32, seCastrate, 500, 500}};
    struct TAge {
        const char* Name;
        TAnimalCategory Category;
        QDate Born;
        double Expected; // the expected adult weight, 0 when none is set
    };
    // 233 days falls in the 8th month (233 / 30 = 7.77, rounded up) and 100 days in the 4th.
    const TAge ages[] = {
        {"adult", acTraining, ClockToday().addYears(-12), 0},
        {"8th month, 430 kg expected", acYoung, ClockToday().addDays(-233), 430},
        {"4th month, none expected", acYoung, ClockToday().addDays(-100), 0},
        {"young, read without a birth date", acYoung, QDate(), 0},
    };
    // Each way the program makes up a weight; each gives the weight the horse then has.
    struct TWay {
        // Adult and Young say which ages a way applies to; the two read ways each cover only one.
        const char* Name;
        std::function<double(THorse&)> Make;
        bool Adult;
        bool Young;
        int Weighed = 0; // the weights the user gave on the way
        bool OnlyShows = false; // a young horse's weight is shown, none added
    };
    // Most lambdas return the last stored weight after the action; weight now returns what
    // BodyWeightNow gives.
    const TWay ways[] = {
        {"overview", [](THorse& h) { QStringList sl; h.GetDynamicInformation(sl); return h.GetLastBW(); }, true, true, 0, true},
        {"weight now", [](THorse& h) { return h.BodyWeightNow(); }, true, true},
        {"body-weight page shown", [](THorse& h) { EnsureBodyWeight(h); return h.GetLastBW(); }, true, true},
        {"new weight", [](THorse& h) { AddBodyWeightToday(h); return h.GetLastBW(); }, true, true},
        {"made adult", [](THorse& h) { ApplyAdultAge(h); return h.GetLastBW(); }, true, false},
        {"read without weights", [](THorse& h) { ReadOwnElement(h); return h.GetLastBW(); }, true, false},
        {"read, weighed a month ago",
         [this](THorse& h) {
             // A registered 150 kg from 30 days back; after reading it must stay the only
             // registered weight, with an unregistered curve weight after it.
             h.BodyWeights.Add(Today() - 30, 150, 1);
             ReadOwnElement(h);
             return h.GetLastBW();
         },
         false, true, 1},
    };
    for (const TCase& c : cases) {
        for (const TAge& age : ages) {
            const bool young = age.Category == acYoung;
            // For breed 31, a male in the 8th month with 430 kg expected grows toward 430, not
            // 610; with nothing expected he grows toward 610.
            const double grownTo = age.Expected > 0 ? age.Expected : c.Weight;
            const double weight =
                young ? TheoreticalBodyWeightCurve(Today(), DateToDelphiSerial(age.Born), grownTo) : c.Weight;
            for (const TWay& way : ways) {
                // Skips ways that do not apply to this age.
                if (!(young ? way.Young : way.Adult))
                    continue;
                SCOPED_TRACE(std::string(way.Name) + ", " + age.Name + ", breed " + std::to_string(c.BreedID) +
                             " sex " + std::to_string(c.Sex));
                THorse h(QStringLiteral("Blakken"));
                h.BreedID = c.BreedID;
                h.Data.Sex = c.Sex;
                h.Data.AnimalCategory = age.Category;
                h.Data.BirthDate = age.Born;
                h.Data.ExpectedAdultWeight = age.Expected;
                // Checked before the action, so a wrong fallback weight shows apart from a wrong
                // made-up weight.
                EXPECT_EQ(h.HorseBreedAdultBodyWeight(), c.Weight);
                const double made = way.Make(h);
                EXPECT_GT(made, 0);
                EXPECT_NEAR(made, weight, 1e-6);
                // What was made up is not marked weighed.
                EXPECT_EQ(h.BodyWeights.RegisteredWeightsCount(), way.Weighed);
                if (const TWeight* last = h.BodyWeights.GetLast()) {
                    EXPECT_EQ(last->WeightRegistration, 0);
                }
                if (young && way.OnlyShows) {
                    EXPECT_EQ(h.BodyWeights.Count(), 0);
                }
            }
        }
        // Traces the per-breed checks that follow, outside the way loops.
        SCOPED_TRACE("breed " + std::to_string(c.BreedID) + " sex " + std::to_string(c.Sex));
        // A young horse's registered birth weight is a tenth of the same weight.
        THorse foal;
        foal.BreedID = c.BreedID;
        foal.Data.Sex = c.Sex;
        foal.Data.AnimalCategory = acYoung;
        foal.Data.BirthDate = ClockToday().addDays(-100);
        // Sets ExpectedAdultWeight from the breed and sex and lays down a birth weight and a
        // current weight.
        foal.SetInitialBodyweights(acYoung, foal.GetBreed(), c.Sex);
        EXPECT_EQ(foal.Data.ExpectedAdultWeight, c.Weight);
        ASSERT_EQ(foal.BodyWeights.Count(), 2);
        // For breed 31 and a male that is 61 kg; for no breed or breed 32, 50 kg.
        EXPECT_DOUBLE_EQ(foal.BodyWeights.GetWeight(0)->Weight, 0.1 * c.Weight);
        // Without an expected adult weight its birth weight is its curve's at birth.
        THorse unset;
        unset.BreedID = c.BreedID;
        unset.Data.Sex = c.Sex;
        unset.Data.AnimalCategory = acYoung;
        unset.Data.BirthDate = foal.Data.BirthDate;
        const double born = DateToDelphiSerial(unset.Data.BirthDate);
        // Using born as both today and the birth date gives the curve's weight at age zero.
        EXPECT_DOUBLE_EQ(unset.BirthWeight(), TheoreticalBodyWeightCurve(born, born, c.Weight));
        // GfE 2014 grows a foal toward its mother's weight: the mare's of the breed.
        EXPECT_EQ(foal.MotherAdultWeight(), c.Mare);
        // Both start at 0, so the positive checks prove the call wrote them.
        double bw = 0, gain = 0;
        foal.Gfe2014YounghorseBWandGain(bw, gain);
        // At 100 days the weight must be above the birth fraction of the mare's weight.
        EXPECT_GT(bw, 0.1 * c.Mare);
        EXPECT_GT(gain, 0);
    }
    // A theoretical 0 kg weight stored by an earlier version counts as none when read.
    THorse gelding(QStringLiteral("Blakken"));
    gelding.BreedID = 31;
    gelding.Data.Sex = seCastrate;
    gelding.Data.AnimalCategory = acTraining;
    // A 0 kg unregistered entry dated today.
    gelding.BodyWeights.Add(Today(), 0, 0);
    ReadOwnElement(gelding);
    ASSERT_EQ(gelding.BodyWeights.Count(), 1);
    // Reading drops the 0 kg entry and makes up the mare's 540 kg in its place, so the count stays
    // at one.
    EXPECT_EQ(gelding.GetLastBW(), 540);
    // The breed itself has no gelding weight; the 540 comes from the horse falling back to the
    // mare's.
    EXPECT_EQ(breed->GetAdultWeight(seCastrate), 0.0);
}

// An adult gets one theoretical weight dated now: the breed's weight for the sex, 500 kg
// without a breed; a young horse its birth weight (10 % of the breed's weight for the
// sex) at the birth date and its curve's weight now. Earlier weights go.
TEST_F(HorseTest, InitialBodyWeightsByCategory)
{
    const auto breed = AddStandardBreed(23, 610, 540);
    const double now = Today() + 0.5; // the clock stands at noon

    struct TCase {
        TAnimalCategory Category;
        const TBreed* Breed;
        TSex Sex;
        double Weight;
    };
    const TCase cases[] = {
        {acMaintenance, breed.get(), seMale, 610}, {acTraining, breed.get(), seFemale, 540},
        {acPregnant, breed.get(), seFemale, 540},  {acLactating, breed.get(), seFemale, 540},
        {acBreedingMale, breed.get(), seMale, 610}, {acTraining, breed.get(), seCastrate, 540},
        {acMaintenance, nullptr, seMale, 500},      {acPregnant, nullptr, seFemale, 500},
    };
    for (const TCase& c : cases) {
        THorse h;
        // An earlier registered weight that the call must remove.
        h.BodyWeights.Add(Today() - 40, 333, 1);
        // The breed is passed in, not looked up by ID; nullptr gives the 500 kg of no breed.
        h.SetInitialBodyweights(c.Category, c.Breed, c.Sex);
        ASSERT_EQ(h.BodyWeights.Count(), 1) << c.Category;
        EXPECT_EQ(h.BodyWeights.GetWeight(0)->Weight, c.Weight) << c.Category << " " << c.Sex;
        EXPECT_EQ(h.BodyWeights.GetWeight(0)->WeightRegistration, 0);
        // Dated now, so the half day past Today() is part of the date.
        EXPECT_DOUBLE_EQ(h.BodyWeights.GetWeight(0)->Date, now);
    }

    THorse colt;
    colt.BreedID = 23;
    colt.Data.AnimalCategory = acYoung;
    colt.Data.Sex = seMale;
    colt.Data.BirthDate = ClockToday().addDays(-100);
    colt.Data.ExpectedAdultWeight = 600;
    colt.BodyWeights.Add(Today() - 40, 333, 1);
    colt.SetInitialBodyweights(acYoung, breed.get(), seMale);
    ASSERT_EQ(colt.BodyWeights.Count(), 2);
    // With 600 kg expected the birth weight is still 61 kg, a tenth of the breed's 610 rather than
    // of 600.
    EXPECT_EQ(colt.BodyWeights.GetWeight(0)->Weight, 61.0);
    // The birth weight is marked registered and dated at birth; only the current weight is made
    // up.
    EXPECT_EQ(colt.BodyWeights.GetWeight(0)->WeightRegistration, 1);
    EXPECT_EQ(colt.BodyWeights.GetWeight(0)->Date, Today() - 100);
    EXPECT_EQ(colt.BodyWeights.GetWeight(1)->WeightRegistration, 0);
    EXPECT_DOUBLE_EQ(colt.BodyWeights.GetWeight(1)->Date, now);
}

TEST_F(HorseTest, NewHorseTakesTheStablesPreselectedBreedUserBreedsFirst)
{
    auto standard = std::make_shared<TBreed>();
    standard->BreedID = 3;
    standard->GlobalName = QStringLiteral("Fjord");
    GStandardBreeds()->AddBreed(standard);
    TStable stable(QStringLiteral("North"));
    // The stable names its preselected breed by global name, not by ID.
    stable.SetPreSelectedBreedGlobalName(QStringLiteral("Fjord"));
    THorse h;
    h.OwnerStablePtr = &stable;
    h.InitializeNewHorse();
    // The standard breed named Fjord is found, so the horse takes its ID, 3.
    EXPECT_EQ(h.BreedID, 3);
    // Defaults: 340 days of gestation and a birth date 1825 days back (five years of 365 days).
    EXPECT_EQ(h.Data.GestationLength, 340);
    EXPECT_EQ(h.Data.BirthDate, ClockToday().addDays(-1825));
    // A user breed of the same name wins over the standard one: ID -4.
    GUserBreeds()->AddBreed(TBreed::CreateUserDefined(QStringLiteral("Fjord"), -4));
    h.InitializeNewHorse();
    EXPECT_EQ(h.BreedID, -4);
    // The stable name is read through OwnerStablePtr.
    EXPECT_EQ(h.StableName(), QStringLiteral("North"));
}

TEST_F(HorseTest, HorseWindowThroughTheSeam)
{
    {
        THorse alone;
        // The sum is nonzero, so ChecksumStart staying 0 shows that no opening was recorded.
        ASSERT_NE(alone.CheckSumNow(), 0);
        alone.ShowfrmHorseInfo(); // no windows registered: nothing opens, nothing is taken as shown
        EXPECT_EQ(alone.ChecksumStart, 0);
    }
    // From here the recording registry exists and keeps each window opened for a horse.
    TRecordingHorseStableWindows windows;
    TStable stable(QStringLiteral("North"));
    stable.NumberOfMeals = 2;
    stable.MealHours = {QStringLiteral("25200"), QStringLiteral("61200")};
    auto h = FilledHorse();
    h->OwnerStablePtr = &stable;
    h->ShowfrmHorseInfo();
    ASSERT_EQ(windows.Windows.size(), 1);
    // Opening copies the stable's meal count to the horse and sizes each feed's meals to it, every
    // meal 0.
    EXPECT_EQ(h->NumberOfMeals, 2);
    EXPECT_EQ(h->FeedList->GetInfo(1)->Meals, (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    // The checksum taken on opening matches the current one, so later edits show as a difference.
    EXPECT_EQ(h->ChecksumStart, h->CheckSumNow());
    EXPECT_EQ(windows.Windows[0].CaptionCount, 1);

    h->BodyWeights.Add(45020, 470, 1);
    h->ShowfrmHorseInfo();
    EXPECT_EQ(windows.Windows.size(), 1);
    // The first show raised the window once already; the second only raises it again and adds no
    // window.
    EXPECT_EQ(windows.Windows[0].RaiseCount, 2);
    // ChecksumStart is not taken again, so the weight added after opening still counts as a
    // change.
    EXPECT_NE(h->ChecksumStart, h->CheckSumNow()); // a second call only brings it to front

    windows.CloseHorseWindow(windows.Windows[0].Window.data());
    EXPECT_FALSE(windows.HasHorseWindow(h.get()));
    // After the window closes, showing opens a new one, which becomes the horse's window.
    h->ShowfrmHorseInfo();
    ASSERT_EQ(windows.Windows.size(), 2);
    QObject* window = windows.Windows[1].Window.data();
    EXPECT_EQ(windows.HorseWindowOf(h.get()), window);
    h.reset();
    // Destroying the horse tells its still-open window that the horse was freed.
    EXPECT_TRUE(windows.Find(window)->ToldFreed);
}

TEST_F(HorseTest, OwnerEmailThroughTheContactsSeam)
{
    THorse h;
    h.HorseOwner = QStringLiteral(" Anna ");
    // No contacts installed: the e-mail is empty and nothing is asked.
    EXPECT_EQ(h.OwnerEmail(), QString()); // no contacts installed

    TRecordingOwnerContacts contacts;
    EXPECT_EQ(h.OwnerEmail(), QString());
    // With contacts but no answer, the owner name is asked without its surrounding spaces.
    EXPECT_EQ(contacts.Asked, QStringList{QStringLiteral("Anna")});

    contacts.AnswerWith = TOwnerContact{QStringLiteral("Anna Berg"), QStringLiteral("anna@example.org")};
    EXPECT_EQ(h.OwnerEmail(), QStringLiteral("anna@example.org"));
    // An answer sets the e-mail and replaces the owner name with the contact's full name.
    EXPECT_EQ(h.HorseOwner, QStringLiteral("Anna Berg"));

    contacts.Asked.clear();
    // The found address was kept on the horse, so this call asks nothing.
    EXPECT_EQ(h.OwnerEmail(), QStringLiteral("anna@example.org")); // stored: no asking
    EXPECT_TRUE(contacts.Asked.isEmpty());

    h.SetOwnerEmail(QStringLiteral("  new@example.org "));
    // Setting trims the address and passes name=address to the contacts to store.
    EXPECT_EQ(h.StoredOwnerEmail(), QStringLiteral("new@example.org"));
    EXPECT_EQ(contacts.Stored, QStringList{QStringLiteral("Anna Berg=new@example.org")});
}
