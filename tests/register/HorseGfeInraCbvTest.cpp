// GfE 2014, INRA and CBV requirements, on their own and through the dispatch.
#include "RequirementSupport.h"

#include "nutrition/nutrients/NutrientOrganizer.h"
#include "register/requirements/uttryksobj.h"

#include <cmath>
#include <functional>

namespace {

class HorseGfeInraCbvTest : public THorseFixture {};

double W75(double W) { return std::pow(W, 0.75); }

std::unique_ptr<THorse> Adult(TAnimalCategory Category, TSex Sex, TSampleBreed Breed, double W)
{
    auto h = THorseFixture::MakeHorse(Category, Sex, Breed, 0);
    h->BodyWeights.Add(DateToDelphiSerial(THorseFixture::Today()), W, 1);
    return h;
}

double TypeValueToMJME(T3RequirementType Type, double Value)
{
    T3EnergyObject source = GRequirementTypeEnergyObjects().at(Type);
    source.EValue = Value;
    T3EnergyObject me(ME, MJ, 1.0, 0.0);
    return ConvertEnergyRequirement(source, me);
}

TEST_F(HorseGfeInraCbvTest, Gfe2014Table)
{
    UseRequirements(rtgfe2014);
    struct TCase {
        const char* Name;
        std::function<double()> Actual;
        double Expected;
    };
    auto cold300 = Adult(acMaintenance, seFemale, sbColdBlood, 300);
    auto cold301 = Adult(acMaintenance, seFemale, sbColdBlood, 301);
    auto stallion = Adult(acBreedingMale, seMale, sbWarmBlood, 500);
    const auto pregnant = [](int days) {
        auto h = Adult(acPregnant, seFemale, sbWarmBlood, 500);
        h->Data.MatingDate = THorseFixture::Today().addDays(-days);
        return h;
    };
    auto day199 = pregnant(199);
    auto day200 = pregnant(200);
    auto heavyFoal = THorseFixture::MakeYoungHorse(100);
    heavyFoal->BreedID = sbColdBlood;
    heavyFoal->GetBreed()->FemaleWeight = 650;
    const auto curve2 = [](double d) { return (96.5 - 87.5 * std::exp(-0.007185 * std::pow(d, 0.8026))) * 6.5; };
    auto worker = Adult(acTraining, seFemale, sbWarmBlood, 500);
    worker->Data.UserDefWorkFactor = 0;
    auto lactating = Adult(acLactating, seFemale, sbWarmBlood, 500);
    lactating->Data.PartusDate = Today().addDays(-30);
    auto foal = THorseFixture::MakeYoungHorse(40);
    foal->BodyWeights.Add(DateToDelphiSerial(Today()), 90, 1);
    auto adult = Adult(acMaintenance, seFemale, sbWarmBlood, 500);
    const double f200 = 50 * std::min(1.0, std::exp(0.0123 * 200) * 0.0171);

    const TCase cases[] = {
        {"cold 300 A", [&] { return cold300->Gfe2014DispatchEnergyRequirement(); }, 0.4 * W75(300)},
        {"cold 300 B", [&] { return cold300->Gfe2014EnergyRequirement(); }, 0.4 * W75(300)},
        {"cold 301 A", [&] { return cold301->Gfe2014DispatchEnergyRequirement(); }, 0.4 * W75(301)},
        {"cold 301 B", [&] { return cold301->Gfe2014EnergyRequirement(); }, 0.45 * W75(301)},
        {"breeding stallion B", [&] { return stallion->Gfe2014EnergyRequirement(); }, 0.52 * W75(500) * 1.2 * 1.1},
        {"breeding stallion A", [&] { return stallion->Gfe2014DispatchEnergyRequirement(); }, 0.52 * W75(500) * 1.05 * 1.1},
        {"calcium day 199", [&] { return day199->Gfe2014VitMinRequirements("Calcium"); }, 0.1645 * W75(500)},
        {"calcium day 200", [&] { return day200->Gfe2014VitMinRequirements("Calcium"); }, 0.1645 * W75(500) + f200 * 0.369},
        {"second curve weight", [&] { double bw, g; heavyFoal->Gfe2014YounghorseBWandGain(bw, g); return bw; }, curve2(100)},
        {"second curve gain", [&] { double bw, g; heavyFoal->Gfe2014YounghorseBWandGain(bw, g); return g; },
         curve2(101) - curve2(100)},
        {"sodium top band", [&] { return worker->Gfe2014VitMinRequirements("Sodium"); },
         (0.0389 + 0.04 * 4 * 0.94) * W75(500) + 82 * 500 / 600.0},
        {"potassium top band", [&] { return worker->Gfe2014VitMinRequirements("Potassium"); },
         (0.1394 + 0.04 * 2 * 0.94) * W75(500) + 36 * 500 / 600.0},
        {"chlorine top band", [&] { return worker->Gfe2014VitMinRequirements("Chlor"); },
         (0.0152 + 0.04 * 6 * 0.94) * W75(500) + 123 * 500 / 600.0},
        {"selenium s 1.5", [&] { return worker->Gfe2014VitMinRequirements("Selenium"); }, 0.01 * W75(500) * 1.5},
        {"vitamin E v 2", [&] { return worker->Gfe2014VitMinRequirements("Vitamin_E"); }, 5 * W75(500) * 2},
        {"biotin", [&] { return adult->Gfe2014VitMinRequirements("Biotin"); }, 0},
        {"niacin from nrc", [&] { return adult->Gfe2014VitMinRequirements("Niacin"); }, 10},
        {"lactating phosphorus", [&] { return lactating->Gfe2014VitMinRequirements("Phosphorus"); }, 0.113 * W75(500)},
        {"foal lysine", [&] { return foal->Gfe2014AminoAcidRequirement("Lysine") / foal->Gfe2014ProteinRequirement(); }, 0.057},
        {"adult lysine", [&] { return adult->Gfe2014AminoAcidRequirement("Lysine") / adult->Gfe2014ProteinRequirement(); }, 0.0451},
        {"adult metcys", [&] { return adult->Gfe2014AminoAcidRequirement("MetCys") / adult->Gfe2014ProteinRequirement(); }, 0.03},
        {"adult threonine", [&] { return adult->Gfe2014AminoAcidRequirement("Threonine") / adult->Gfe2014ProteinRequirement(); }, 0.051},
    };
    for (const TCase& c : cases)
        EXPECT_NEAR(c.Actual(), c.Expected, 1e-3) << c.Name;
}

TEST_F(HorseGfeInraCbvTest, NrcFallbackRestoresTheActiveRequirement)
{
    UseRequirements(rtgfe2014);
    T3RequirementSystem& system = *GRequirementSystem();
    const T3Requirement* nordic = system.FindRequirement(rtnordic);
    system.SetActiveRequirement(nordic);
    auto horse = Adult(acMaintenance, seFemale, sbWarmBlood, 500);
    EXPECT_EQ(horse->Gfe2014NRCRequirementFallback(QStringLiteral("Niacin")), 10.0);
    EXPECT_EQ(system.ActiveRequirement(), nordic);
    EXPECT_EQ(horse->Gfe2014NRCRequirementFallback(QStringLiteral("Biotin")), 1.0); // no equation
    EXPECT_EQ(system.ActiveRequirement(), nordic);
    system.FindRequirement(rtnrc2007)->FindRequirement(QStringLiteral("Niacin"))
        ->AddEquation(acMaintenance, T3NutrientEquation(QStringLiteral("1/(bw-500)")));
    EXPECT_EQ(horse->Gfe2014NRCRequirementFallback(QStringLiteral("Niacin")), -1.0);
    EXPECT_EQ(system.ActiveRequirement(), nordic);

    // A catalogue without NRC 2007.
    GRequirementSystem() = std::make_unique<T3RequirementSystem>();
    GRequirementSystem()->AddRequirement(rtgfe2014, std::make_unique<T3Requirement>(rtgfe2014));
    EXPECT_EQ(horse->Gfe2014NRCRequirementFallback(QStringLiteral("Niacin")), 1.0);
}

TEST_F(HorseGfeInraCbvTest, ProteinTakesMaintenanceEnergyOfTheCopyAndChangesNothingElse)
{
    UseRequirements(rtgfe2014);
    std::unique_ptr<THorse> horses[] = {
        Adult(acBreedingMale, seMale, sbColdBlood, 420), Adult(acTraining, seFemale, sbColdBlood, 250),
        Adult(acPregnant, seCastrate, sbFullBlood, 640), THorseFixture::MakeYoungHorse(300)};
    horses[2]->Data.MatingDate = Today().addDays(-250);
    horses[1]->Data.UserDefWorkFactor = 0.5;
    for (auto& horse : horses) {
        const int checksum = horse->CheckSumNow();
        const int weights = horse->BodyWeights.Count();
        const double copy = THorse::CreateMaintenanceCopy(*horse)->Gfe2014EnergyRequirement();
        horse->Gfe2014ProteinRequirement();
        EXPECT_NEAR(horse->MetabolisableMaintenanceEnergy, copy, 1e-12);
        EXPECT_EQ(horse->CheckSumNow(), checksum);
        EXPECT_EQ(horse->BodyWeights.Count(), weights);
    }
    // Training protein uses it: 3 W^0.75 + WF x Mme x 5.76.
    EXPECT_NEAR(horses[1]->Gfe2014ProteinRequirement(), 3 * W75(250) + 0.5 * 0.4 * W75(250) * 5.76, 1e-9);
}

TEST_F(HorseGfeInraCbvTest, InraEnergyAndChosenProteinRules)
{
    UseRequirements(rtinra);
    auto mare = Adult(acMaintenance, seFemale, sbWarmBlood, 500);
    const double u = 0.0392 * W75(500);
    EXPECT_NEAR(mare->INRAEnergyProteinLysineRequirement("Energy"), 4.145, 1e-3);
    EXPECT_NEAR(mare->INRAEnergyProteinLysineRequirement("Protein"), 296.4, 0.05);
    EXPECT_NEAR(mare->INRAEnergyProteinLysineRequirement("Lysine"), u * 71.5 * 0.091, 1e-9);
    EXPECT_EQ(mare->INRAEnergyProteinLysineRequirement("Calcium"), 0.0);
    EXPECT_NEAR(mare->MetabolisableMaintenanceEnergy, 120 * W75(500), 1e-9);

    auto pregnant = Adult(acPregnant, seFemale, sbWarmBlood, 500);
    pregnant->Data.MatingDate = Today().addDays(-8 * 30 - 20);
    pregnant->Data.UserDefWorkFactor = 0.3;
    ASSERT_EQ(pregnant->PregnancyMonth(), 9);
    const double pregnantEnergy = 1.3 * u;
    EXPECT_NEAR(pregnant->INRAEnergyProteinLysineRequirement("Energy"), pregnantEnergy, 1e-9);
    EXPECT_NEAR(pregnant->INRAEnergyProteinLysineRequirement("Protein"),
                TypeValueToMJME(rtinra, pregnantEnergy) * 6 + 500 * 0.25, 1e-9);
    EXPECT_NEAR(pregnant->MetabolisableEnergyRequirement, TypeValueToMJME(rtinra, pregnantEnergy), 1e-9);

    auto training = Adult(acTraining, seFemale, sbWarmBlood, 500);
    training->Data.UserDefWorkFactor = 0.5;
    EXPECT_NEAR(training->INRAEnergyProteinLysineRequirement("Protein"), TypeValueToMJME(rtinra, 1.5 * u) * 6, 1e-9);
    EXPECT_NEAR(training->INRAEnergyProteinLysineRequirement("Lysine"), TypeValueToMJME(rtinra, 1.5 * u) * 6 * 0.054, 1e-9);

    auto lactating = Adult(acLactating, seFemale, sbWarmBlood, 500);
    lactating->Data.PartusDate = Today().addDays(-40);
    ASSERT_EQ(lactating->LactationMonth(), 2);
    EXPECT_NEAR(lactating->INRAEnergyProteinLysineRequirement("Protein"),
                120 * W75(500) * 0.004185 * 6 + 500 * 0.03 * 44, 1e-9);

    auto foal = THorseFixture::MakeYoungHorse(70); // month 3
    ASSERT_EQ(foal->YoungHorseAgeInMonths(), 3);
    const double foalEnergy = foal->INRAEnergyProteinLysineRequirement("Energy");
    ASSERT_GT(foalEnergy, 0);
    EXPECT_NEAR(foal->INRAEnergyProteinLysineRequirement("Protein"), TypeValueToMJME(rtinra, foalEnergy) * 13.3, 1e-9);
    EXPECT_NEAR(foal->INRAEnergyProteinLysineRequirement("Lysine"), TypeValueToMJME(rtinra, foalEnergy) * 13.3 * 0.06, 1e-9);
}

TEST_F(HorseGfeInraCbvTest, CbvFormulas)
{
    UseRequirements(rtdutch);
    auto gelding = Adult(acMaintenance, seCastrate, sbWarmBlood, 500);
    EXPECT_NEAR(gelding->DutchEnergyProteinLysineRequirement("Energy"), 4.229, 1e-3);
    EXPECT_NEAR(gelding->DutchEnergyProteinLysineRequirement("Protein"), 317.2, 0.05);
    EXPECT_NEAR(gelding->DutchEnergyProteinLysineRequirement("Lysine"),
                gelding->DutchEnergyProteinLysineRequirement("Protein") * 0.045, 1e-9);

    auto stallion = Adult(acMaintenance, seMale, sbWarmBlood, 500);
    auto mare = Adult(acMaintenance, seFemale, sbWarmBlood, 500);
    EXPECT_NEAR(stallion->DutchEnergyProteinLysineRequirement("Energy"),
                1.1 * mare->DutchEnergyProteinLysineRequirement("Energy"), 1e-9);

    const auto pregnant = [](int month) {
        auto h = Adult(acPregnant, seFemale, sbWarmBlood, 500);
        h->Data.MatingDate = THorseFixture::Today().addDays(-(month - 1) * 30 - 20);
        return h;
    };
    auto month7 = pregnant(7);
    auto month8 = pregnant(8);
    ASSERT_EQ(month7->PregnancyMonth(), 7);
    ASSERT_EQ(month8->PregnancyMonth(), 8);
    EXPECT_NEAR(month7->DutchEnergyProteinLysineRequirement("Energy"), 0.04 * W75(500), 1e-9);
    const double f = (0.0962 * 500 + 5.21 - 2.28e-5 * 500 * 500 + 0.02 * 500) * 0.1 / 30.5;
    EXPECT_NEAR(month8->DutchEnergyProteinLysineRequirement("Energy"), 0.04 * W75(500) + 4.184 * f * 3 / 8.93, 1e-9);
    EXPECT_NEAR(month8->DutchEnergyProteinLysineRequirement("Protein"), 3 * W75(500) + 296 * f / 0.45, 1e-9);

    for (const auto& [days, percent] : {std::pair{90, 5.8}, std::pair{120, 5.0}, std::pair{400, 4.5}}) {
        auto foal = THorseFixture::MakeYoungHorse(days);
        EXPECT_NEAR(foal->DutchEnergyProteinLysineRequirement("Lysine"),
                    foal->DutchEnergyProteinLysineRequirement("Protein") * percent / 100, 1e-9)
            << days;
    }

    // Lactation protein: the milk amount in kg times the protein per unit.
    auto lactating = Adult(acLactating, seFemale, sbWarmBlood, 500);
    lactating->Data.PartusDate = Today().addDays(-10);
    EXPECT_NEAR(lactating->DutchEnergyProteinLysineRequirement("Protein"), 3 * W75(500) + 0.01 * 500 * 2.5 * 50, 1e-9);

    // A young gelding with a breed grows towards the mare's weight of that breed, as a filly.
    auto gelded = THorseFixture::MakeYoungHorse(200);
    gelded->Data.Sex = seCastrate;
    auto filly = THorseFixture::MakeYoungHorse(200);
    filly->Data.Sex = seFemale;
    auto colt = THorseFixture::MakeYoungHorse(200);
    colt->Data.Sex = seMale;
    const double geldingEnergy = gelded->DutchEnergyProteinLysineRequirement("Energy");
    EXPECT_GT(geldingEnergy, 0);
    EXPECT_NEAR(geldingEnergy, filly->DutchEnergyProteinLysineRequirement("Energy"), 1e-12);
    EXPECT_NEAR(gelded->DutchEnergyProteinLysineRequirement("Protein"),
                filly->DutchEnergyProteinLysineRequirement("Protein"), 1e-12);
    EXPECT_LT(geldingEnergy, colt->DutchEnergyProteinLysineRequirement("Energy"));
}

TEST_F(HorseGfeInraCbvTest, GfeThroughTheDispatch)
{
    UseRequirements(rtgfe2014);
    UseCompliance(rcStrict);
    GUserRequirementSetup()->EnergyOutput() = T3EnergyObject(NE, MCal, 1.0, 0.0);
    auto horse = Adult(acMaintenance, seFemale, sbColdBlood, 450);
    T3EnergyObject me(ME, MJ, 1.0, horse->Gfe2014DispatchEnergyRequirement());
    T3EnergyObject ne(NE, MCal, 1.0, 0.0);
    EXPECT_NEAR(horse->GetRequirement(QStringLiteral("Energy")), ConvertEnergyRequirement(me, ne), 1e-9);
    EXPECT_NEAR(horse->GetRequirement(QStringLiteral("Protein")), 3 * W75(450), 1e-9);
    EXPECT_NEAR(horse->GetRequirement(QStringLiteral("Lysine")), 3 * W75(450) * 0.0451, 1e-9);
    // The catalogue's GfE calcium equation (bw*1000) is not used.
    EXPECT_NEAR(horse->GetRequirement(QStringLiteral("Calcium")), 0.1645 * W75(450), 1e-9);
    for (const char* fallback : {"Vitamin_B12", "Vitamin_B6", "Niacin", "Folic_acid", "Cobalt"})
        EXPECT_EQ(horse->GetRequirement(QString::fromLatin1(fallback)), 10.0) << fallback;
    EXPECT_EQ(GRequirementSystem()->ActiveRequirement(), GRequirementSystem()->FindRequirement(rtgfe2014));

    // INRA and CBV amino acids stay derived from protein.
    UseRequirements(rtdutch);
    auto gelding = Adult(acMaintenance, seCastrate, sbWarmBlood, 500);
    EXPECT_NEAR(gelding->GetRequirement(QStringLiteral("Lysine")), 3 * W75(500) * 0.054, 1e-9);
}

// kg of milk a day = W^0.82 x 66 x d^0.1727 x e^(-0.00539 d) / 1000 for d >= 1, else 0;
// the values worked out beside the code for a 500 kg mare.
TEST_F(HorseGfeInraCbvTest, Gfe2014MilkProductionOverTheLactation)
{
    struct TCase {
        const char* What;
        TAnimalCategory Category;
        int DaysSincePartus;
        double Expected;
    };
    const TCase cases[] = {
        {"foaled today counts as day 1", acLactating, 0, 10.7240},
        {"day 1", acLactating, 1, 10.7240},
        {"day 30", acLactating, 30, 16.5034},
        {"day 100", acLactating, 100, 13.9320},
        {"day 200", acLactating, 200, 9.1605},
        {"not lactating", acMaintenance, 30, 0},
    };
    for (const TCase& c : cases) {
        auto mare = Adult(c.Category, seFemale, sbWarmBlood, 500);
        mare->Data.PartusDate = Today().addDays(-c.DaysSincePartus);
        EXPECT_NEAR(mare->Gfe2014MilkProduction(), c.Expected, 1e-3) << c.What;
    }
}

// GfE 2014, INRA and CBV over categories, blood types, sexes, weights, ages and days.
TEST_F(HorseGfeInraCbvTest, RobustnessSweep)
{
    TNutrientOrganizer organizer;
    organizer.LoadfromXMLFile(ServedGeneral("NutrientOrganizer.xml"));
    QStringList nutrients;
    organizer.GetAllNutrientsSequence(nutrients);
    ASSERT_GT(nutrients.size(), 20);
    const QDate future = Today().addDays(30);
    for (T3RequirementType type : {rtgfe2014, rtinra, rtdutch}) {
        UseRequirements(type, 44, ServedGeneral("LynvaleT3Requirements.xml"));
        UseCompliance(rcSafety, ServedGeneral("RequirementCompliances.xml"));
        for (TAnimalCategory category : {acYoung, acMaintenance, acTraining, acPregnant, acLactating, acBreedingMale})
            for (TSampleBreed breed : {sbColdBlood, sbWarmBlood, sbFullBlood})
                for (TSex sex : {seMale, seFemale, seCastrate})
                    for (double weight : {0.0, 1.0, 500.0, 1200.0}) {
                        QList<std::function<void(THorse&)>> variants;
                        if (category == acYoung) {
                            for (int days : {1, 3 * 30 + 5, 25 * 31, 40 * 31})
                                variants << [=](THorse& h) { h.Data.BirthDate = Today().addDays(-days); };
                            variants << [=](THorse& h) { h.Data.BirthDate = future; };
                        } else if (category == acPregnant || category == acLactating) {
                            for (int days : {0, 199, 200, 400})
                                variants << [=](THorse& h) {
                                    h.Data.MatingDate = Today().addDays(-days);
                                    h.Data.PartusDate = Today().addDays(-days);
                                };
                        } else {
                            variants << [](THorse&) {};
                        }
                        for (const auto& vary : variants) {
                            auto horse = MakeHorse(category, sex, breed, weight);
                            horse->Data.UserDefWorkFactor = 0.3;
                            horse->Data.ExpectedAdultWeight = weight;
                            vary(*horse);
                            for (const QString& nutrient : nutrients) {
                                const double r = horse->GetRequirement(nutrient);
                                ASSERT_TRUE(std::isfinite(r))
                                    << type << " " << category << " " << breed << " " << sex << " " << weight << " "
                                    << nutrient.toStdString();
                                (void)horse->GetFlag(nutrient);
                            }
                        }
                    }
    }
}

} // namespace
