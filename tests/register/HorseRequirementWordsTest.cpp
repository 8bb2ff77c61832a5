// The equation words that read a horse, and the physiological quantities behind them.
#include "HorseTestSupport.h"

#include "common/RecordingNotifier.h"
#include "register/requirements/uttryksobj.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <functional>

namespace {

// Checks that TUttrykk equations whose words read a THorse (weight, maintenance level, milk,
// fetus, sweat, training, age, gain, intake) give the expected values, and that THorse's
// physiology methods match them. Each case builds a fresh horse through THorseFixture helpers,
// with dates relative to Today(), then evaluates equation text for a nutrient name and checks both
// the value and the ok flag. A TRecordingNotifier must stay silent through the whole table. A null
// horse and a parameterless evaluator read 0. Every file of the evaluator fuzz corpus must end
// with a finite value, and with 0 when ok is false.
const char* kMaintEquation =
    "if maintlevel = min then bw*0.0303 else if maintlevel=average then bw*0.0333 else bw*0.0363";

// The tests below call MakeHorse, MakeYoungHorse and Today from THorseFixture unqualified.
class HorseRequirementWordsTest : public THorseFixture {};

TEST_F(HorseRequirementWordsTest, WordsReadTheHorse)
{
    // Each case holds a factory instead of a horse, so every evaluation gets a fresh horse and no
    // case sees another's dates or settings.
    struct TCase {
        const char* Name;
        const char* Equation;
        const char* Nutrient;
        std::function<std::unique_ptr<THorse>()> Horse;
        double Value;
    };
    // mare(breed, weight) returns a factory, not a horse. Weight 0 leaves the horse unweighed, so
    // "bw+1" reads the warm-blood mare weight 520 and gives 521.
    const auto mare = [](TSampleBreed breed, double weight) {
        return [=] { return MakeHorse(acMaintenance, seFemale, breed, weight); };
    };
    // With bw 500, kMaintEquation gives 500 x 0.0303 = 15.15 for cold blood and no breed, 500 x
    // 0.0333 = 16.65 for warm blood, and 500 x 0.0363 = 18.15 for full blood and the stallion.
    // maintlevel itself reads 1 for the gelding and 2 for both breeding stallions.
    const TCase cases[] = {
        {"bw at 500 kg", "bw*0.04", "", mare(sbWarmBlood, 500), 20},
        {"text after ; ignored", "bw;2", "", mare(sbWarmBlood, 500), 500},
        {"no weight reads the breed's mare weight", "bw+1", "", mare(sbWarmBlood, 0), 521},
        {"warm-blooded mare", kMaintEquation, "", mare(sbWarmBlood, 500), 16.65},
        {"cold-blooded mare", kMaintEquation, "", mare(sbColdBlood, 500), 15.15},
        {"full-blooded mare", kMaintEquation, "", mare(sbFullBlood, 500), 18.15},
        {"mare without breed is cold blood", kMaintEquation, "", mare(sbNone, 500), 15.15},
        {"stallion", kMaintEquation, "",
         [] { return MakeHorse(acMaintenance, seMale, sbWarmBlood, 500); }, 18.15},
        {"gelding", "maintlevel", "",
         [] { return MakeHorse(acMaintenance, seCastrate, sbWarmBlood, 500); }, 1},
        {"stallion, cold blood", "maintlevel", "",
         [] { return MakeHorse(acBreedingMale, seMale, sbColdBlood, 500); }, 2},
        {"stallion, full blood", "maintlevel", "",
         [] { return MakeHorse(acBreedingMale, seMale, sbFullBlood, 500); }, 2},
        {"milk on the foaling day", "milk", "",
         [] {
             // Milk is body weight times a daily rate: 600 x 0.0326 = 19.56 on the foaling day,
             // the same rate as 30 days later.
             auto h = MakeHorse(acLactating, seFemale, sbWarmBlood, 600);
             h->Data.PartusDate = Today();
             return h;
         },
         19.56},
        {"milk 200 days later", "milk", "",
         [] {
             // 200 days after foaling the rate is 0.0218, so 600 x 0.0218 = 13.08.
             auto h = MakeHorse(acLactating, seFemale, sbWarmBlood, 600);
             h->Data.PartusDate = Today().addDays(-200);
             return h;
         },
         13.08},
        {"milk of a horse not lactating", "milk", "",
         [] {
             // A foaling date alone gives no milk; only the lactating category reads a value.
             auto h = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 600);
             h->Data.PartusDate = Today();
             return h;
         },
         0},
        {"fetus for Fat", "fetus", "Fat",
         [] {
             // At 250 days Fat has no fetal demand, while Protein at the same date gives 166.7045.
             auto h = MakeHorse(acPregnant, seFemale, sbWarmBlood, 500);
             h->Data.MatingDate = Today().addDays(-250);
             return h;
         },
         0},
        // month 9: t = 273.6 days; the fetal gain G gives G x 1000 x 0.4 / 0.79
        {"fetus for Protein", "fetus", "Protein",
         [] {
             auto h = MakeHorse(acPregnant, seFemale, sbWarmBlood, 500);
             h->Data.MatingDate = Today().addDays(-250);
             return h;
         },
         166.7045},
        {"fetus of a mating date in the future", "fetus", "Energy",
         [] {
             // A mating date 100 days ahead gives no fetal demand.
             auto h = MakeHorse(acPregnant, seFemale, sbWarmBlood, 500);
             h->Data.MatingDate = Today().addDays(100);
             return h;
         },
         0},
        {"mop", "mop", "",
         [] {
             // mop and mol, like moage below (1 on the birth day, 4 at 100 days), count a started
             // month as whole: 100 days after mating reads 4, and 31 days after foaling reads 2.
             auto h = MakeHorse(acPregnant, seFemale, sbWarmBlood, 500);
             h->Data.MatingDate = Today().addDays(-100);
             return h;
         },
         4},
        {"mol", "mol", "",
         [] {
             auto h = MakeHorse(acLactating, seFemale, sbWarmBlood, 500);
             h->Data.PartusDate = Today().addDays(-31);
             return h;
         },
         2},
        {"sweat at maintenance", "sweat", "", mare(sbWarmBlood, 500), 0},
        {"sweat in hard work", "sweat", "",
         [] {
             // sweat reads 0 at maintenance, 5 in hard training and 1 for a breeding stallion.
             auto h = MakeHorse(acTraining, seFemale, sbWarmBlood, 500);
             h->Data.WorkIntensity = wiHard;
             return h;
         },
         5},
        {"sweat of a stallion", "sweat", "",
         [] { return MakeHorse(acBreedingMale, seMale, sbWarmBlood, 400); }, 1},
        {"ti of a horse in training", "ti = hard", "",
         [] {
             // "ti = hard" compares to false (0) although WorkIntensity is wiHard; ti alone reads
             // 2, both here and for the young horse below.
             auto h = MakeHorse(acTraining, seFemale, sbWarmBlood, 500);
             h->Data.WorkIntensity = wiHard;
             h->Data.YoungHorseWorkIntensity = wiYoungLightTraining;
             return h;
         },
         0},
        {"ti of a horse in training as number", "ti", "",
         [] {
             auto h = MakeHorse(acTraining, seFemale, sbWarmBlood, 500);
             h->Data.WorkIntensity = wiHard;
             h->Data.YoungHorseWorkIntensity = wiYoungLightTraining;
             return h;
         },
         2},
        {"ti of a young horse", "ti", "",
         [] {
             auto h = MakeYoungHorse(400);
             h->Data.WorkIntensity = wiIntense;
             h->Data.YoungHorseWorkIntensity = wiYoungModerateTraining;
             return h;
         },
         2},
        {"yhtrained", "if yhtrained then 1 else 0", "",
         [] {
             // yhtrained is true once a young-horse training intensity is set, and false on a
             // young horse without one.
             auto h = MakeYoungHorse(400);
             h->Data.YoungHorseWorkIntensity = wiYoungLightTraining;
             return h;
         },
         1},
        {"yhtrained without training", "if yhtrained then 1 else 0", "", [] { return MakeYoungHorse(400); }, 0},
        {"moage on the birth day", "moage", "", [] { return MakeYoungHorse(0); }, 1},
        {"moage at 100 days", "moage", "", [] { return MakeYoungHorse(100); }, 4},
        {"adg of an advanced young horse", "adg", "",
         [] {
             // With the advanced gain rate, adg reads UserDefWeightGain. An adult reads 0.
             auto h = MakeYoungHorse(200);
             h->Data.YoungHorseWeightGainRate = wgAdvanced;
             h->Data.UserDefWeightGain = 0.65;
             return h;
         },
         0.65},
        {"adg of an adult", "adg", "", mare(sbWarmBlood, 500), 0},
        {"dmintake in moderate work", "dmintake", "",
         [] {
             // dmintake for 500 kg in moderate work reads 11.25, which is 500 x 0.0225.
             auto h = MakeHorse(acTraining, seFemale, sbWarmBlood, 500);
             h->Data.WorkIntensity = wiModerate;
             return h;
         },
         11.25},
        {"er and cp", "er + cp + 1", "", mare(sbWarmBlood, 500), 1},
    };
    // The notifier records every message raised while it lives, so an evaluation that reports a
    // problem fails the final check even when ok stays true.
    TRecordingNotifier notifier;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto horse = c.Horse();
        TUttrykk evaluator(QString::fromUtf8(c.Equation), QString::fromUtf8(c.Nutrient));
        bool ok = false;
        EXPECT_NEAR(evaluator.CalculateHorseRequirements(horse.get(), ok, false), c.Value, 1e-4);
        // The streamed text shows the evaluator's first error only when ok is false.
        EXPECT_TRUE(ok) << evaluator.FirstErrorText().toStdString();
    }
    EXPECT_TRUE(notifier.Messages.isEmpty());
}

TEST_F(HorseRequirementWordsTest, ParameterlessEvaluatorAndNullHorseReadZero)
{
    auto horse = MakeHorse(acPregnant, seFemale, sbWarmBlood, 500);
    horse->Data.MatingDate = Today().addDays(-250);
    // Without a nutrient name, fetus reads 0 even on a mare 250 days after mating. Settinn
    // replaces the equation text on the same evaluator.
    TUttrykk evaluator;
    evaluator.Settinn(QStringLiteral("fetus"));
    bool ok = false;
    EXPECT_EQ(evaluator.CalculateHorseRequirements(horse.get(), ok, true), 0.0);
    EXPECT_TRUE(ok);

    evaluator.Settinn(QStringLiteral("bw + mop + mol + moage + ti + adg + milk + sweat + maintlevel + dmintake"));
    // With a null horse every word reads 0 and ok stays true. yhtrained reads false, so the else
    // branch gives 2.
    EXPECT_EQ(evaluator.CalculateHorseRequirements(nullptr, ok, true), 0.0);
    EXPECT_TRUE(ok);
    evaluator.Settinn(QStringLiteral("if yhtrained then 1 else 2"));
    EXPECT_EQ(evaluator.CalculateHorseRequirements(nullptr, ok, true), 2.0);
}

TEST_F(HorseRequirementWordsTest, PhysiologyOfTheHorse)
{
    // An unweighed mare takes the breed's mare weight of 520 kg; the weighing added today then
    // replaces it.
    auto horse = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 0);
    // Without a weight, the breed's mare weight.
    EXPECT_NEAR(horse->MetVekt(), std::pow(520.0, 0.75), 1e-9);
    horse->BodyWeights.Add(DateToDelphiSerial(Today()), 500, 0);
    EXPECT_NEAR(horse->MetVekt(), std::pow(500.0, 0.75), 1e-9);

    // fetal energy reproduces the NRC table's month-11 rise over maintenance
    horse->Data.AnimalCategory = acPregnant;
    // 310 days after mating is month 11.
    horse->Data.MatingDate = Today().addDays(-310);
    EXPECT_EQ(horse->PregnancyMonth(), 11);
    EXPECT_NEAR(horse->FetalDemands(QStringLiteral("Energy")), 4.74, 0.01);

    // milk by days since foaling at noon: a half day goes to the even day
    horse->Data.AnimalCategory = acLactating;
    // Each pair of cases lies on either side of a step in the rate, so the expected rate shows
    // which way the half day rounds.
    const struct {
        int DaysAgo;
        double Rate;
    } milk[] = {{30, 0.0326} /* 30.5 -> 30 */, {31, 0.0324} /* 31.5 -> 32 */,
                {154, 0.0244} /* 154.5 -> 154 */, {155, 0.0218} /* 155.5 -> 156 */};
    for (const auto& m : milk) {
        horse->Data.PartusDate = Today().addDays(-m.DaysAgo);
        // The horse weighs 500 from the weighing added above, so milk is 500 x rate.
        EXPECT_NEAR(horse->MilkProduction(), 500 * m.Rate, 1e-9) << m.DaysAgo;
    }
    // A future foaling date falls on the late rate, the one used from 156 days on.
    horse->Data.PartusDate = Today().addDays(5); // in the future
    EXPECT_NEAR(horse->MilkProduction(), 500 * 0.0218, 1e-9);
}

// The fuzz corpus of the evaluator on a horse whose every word reads a value: each text
// ends, with a finite result, and with 0 when it failed.
TEST_F(HorseRequirementWordsTest, FuzzCorpusEndsFinite)
{
    // Lactating 45 days and mated 14 days ago at 520 kg, so milk, mol, mop and fetus all read
    // values for the corpus texts.
    auto horse = MakeHorse(acLactating, seFemale, sbWarmBlood, 520);
    horse->Data.PartusDate = Today().addDays(-45);
    horse->Data.MatingDate = Today().addDays(-14);
    const QDir corpus(QStringLiteral(LYNVALE_FIXTURES_DIR "/../fuzz/corpus/evaluator"));
    const QStringList files = corpus.entryList(QDir::Files);
    // The size check fails when the corpus directory is missing or empty, instead of passing with
    // no files read.
    ASSERT_GE(files.size(), 20);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TUttrykk evaluator(QString::fromUtf8(file.readAll()), QStringLiteral("Energy"));
        bool ok = false;
        const double value = evaluator.CalculateHorseRequirements(horse.get(), ok, true);
        EXPECT_TRUE(std::isfinite(value));
        if (!ok) {
            EXPECT_EQ(value, 0.0);
        }
    }
}

} // namespace
