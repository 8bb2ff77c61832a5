// The compiled requirement equations against the scanning interpreter: every equation of
// the served sample catalogue and of the test catalogue, for horses of every class, gives
// the same value, outcome and first error; and every figure and flag a horse shows under
// every system is the same either way.
#include "RequirementSupport.h"

#include "nutrition/nutrients/NutrientConst.h"
#include "register/requirements/uttryksobj.h"

#include <QDomDocument>
#include <QFile>
#include <QSet>

#include <cmath>
#include <functional>

namespace {

class RequirementFiguresTest : public THorseFixture {
protected:
    void TearDown() override
    {
        SetUseEquationInterpreter(false);
        THorseFixture::TearDown();
    }
};

struct THorseCase {
    const char* Name;
    std::function<std::unique_ptr<THorse>()> Make;
};

std::unique_ptr<THorse> Adult(TAnimalCategory Category, TSex Sex, TSampleBreed Breed, double Weight,
                              const std::function<void(THorse&)>& Change = {})
{
    auto horse = THorseFixture::MakeHorse(Category, Sex, Breed, Weight);
    if (Change)
        Change(*horse);
    return horse;
}

std::unique_ptr<THorse> Young(int Days, TYoungHorseWorkIntensity Work, TYoungHorseWeightGainRate Gain)
{
    auto horse = THorseFixture::MakeYoungHorse(Days);
    horse->Data.YoungHorseWorkIntensity = Work;
    horse->Data.YoungHorseWeightGainRate = Gain;
    horse->Data.UserDefWeightGain = 0.45;
    horse->BodyWeights.Add(DateToDelphiSerial(THorseFixture::Today().addDays(-10)), 80 + Days * 0.6, 0);
    return horse;
}

// Horses of every class, with the settings the equations read.
std::vector<THorseCase> HorseCases()
{
    const QDate today = THorseFixture::Today();
    std::vector<THorseCase> cases = {
        {"maintenance mare", [] { return Adult(acMaintenance, seFemale, sbWarmBlood, 500); }},
        {"maintenance gelding, cold-blooded, factor", [] {
             return Adult(acMaintenance, seCastrate, sbColdBlood, 610,
                          [](THorse& h) { h.Data.UserDefMaintenanceEnergyFactor = 0.1; });
         }},
        {"maintenance stallion, thoroughbred", [] { return Adult(acMaintenance, seMale, sbFullBlood, 470); }},
        {"maintenance pony without weight", [] { return Adult(acMaintenance, seFemale, sbWarmBlood, 0); }},
        {"breeding stallion", [] { return Adult(acBreedingMale, seMale, sbWarmBlood, 560); }},
        {"young, 40 days", [] { return Young(40, wiYoungZeroTraining, wgNormal); }},
        {"young, 200 days, fast", [] { return Young(200, wiYoungZeroTraining, wgFast); }},
        {"young, 400 days, light training", [] { return Young(400, wiYoungLightTraining, wgNormal); }},
        {"young, 700 days, moderate training, own gain", [] {
             return Young(700, wiYoungModerateTraining, wgAdvanced);
         }},
        {"young, 1000 days, max training", [] { return Young(1000, wiYoungMaxTraining, wgNormal); }},
    };
    for (TWorkIntensity work : {wiLigth, wiModerate, wiHard, wiIntense})
        for (double factor : {0.0, 0.25, 0.8})
            cases.push_back({"training", [work, factor] {
                                 return Adult(acTraining, seFemale, sbWarmBlood, 520, [&](THorse& h) {
                                     h.Data.WorkIntensity = work;
                                     h.Data.UserDefWorkFactor = factor;
                                 });
                             }});
    for (int days : {20, 150, 250, 290, 320})
        cases.push_back({"pregnant", [days, today] {
                             return Adult(acPregnant, seFemale, sbWarmBlood, 540, [&](THorse& h) {
                                 h.Data.MatingDate = today.addDays(-days);
                                 h.Data.UserDefWorkFactor = 0.2;
                             });
                         }});
    for (int days : {10, 50, 100, 200, 300})
        cases.push_back({"lactating", [days, today] {
                             return Adult(acLactating, seFemale, sbColdBlood, 560, [&](THorse& h) {
                                 h.Data.PartusDate = today.addDays(-days);
                                 h.Data.MatingDate = today.addDays(-days + 30);
                             });
                         }});
    return cases;
}

QStringList CatalogueFiles()
{
    return {ServedGeneral("LynvaleT3Requirements.xml"), QStringLiteral(LYNVALE_FIXTURES_DIR "/requirements/LynvaleT3Requirements.xml"),
            RegisterFixture("Requirements.xml")};
}

// Every equation text of a catalogue file with its nutrient.
QList<QPair<QString, QString>> EquationsOf(const QString& File)
{
    QFile file(File);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << File.toStdString();
    QDomDocument document;
    document.setContent(file.readAll());
    QList<QPair<QString, QString>> equations;
    const QDomNodeList list = document.elementsByTagName(QStringLiteral("Equation"));
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement e = list.at(i).toElement();
        const QString nutrient = e.parentNode().firstChildElement(QStringLiteral("Name")).text();
        equations << qMakePair(e.attribute(QStringLiteral("Value")), nutrient);
    }
    return equations;
}

bool SameFigure(double Old, double New) { return Old == New || std::abs(Old - New) <= 1e-9 * std::abs(Old); }

TEST_F(RequirementFiguresTest, EveryStoredEquationGivesTheInterpretersValueOutcomeAndError)
{
    int compared = 0;
    int succeeded = 0;
    for (const QString& file : CatalogueFiles()) {
        for (const auto& [text, nutrient] : EquationsOf(file)) {
            const TEquationProgram program(text);
            for (const THorseCase& c : HorseCases()) {
                const std::unique_ptr<THorse> horse = c.Make();
                TUttrykk interpreter(text, nutrient);
                bool oldOk = false;
                const double oldValue = interpreter.CalculateHorseRequirements(horse.get(), oldOk, true);
                bool newOk = false;
                QString error;
                int position = 0;
                const double newValue = program.Value(horse.get(), nutrient, newOk, error, position);
                SCOPED_TRACE(file.toStdString() + ": " + nutrient.toStdString() + " = " + text.toStdString() + ", " + c.Name);
                EXPECT_EQ(newOk, oldOk);
                EXPECT_TRUE(SameFigure(oldValue, newValue)) << oldValue << " " << newValue;
                EXPECT_EQ(error, interpreter.FirstErrorText());
                EXPECT_EQ(position, interpreter.FirstErrorPos());
                ++compared;
                succeeded += oldOk && oldValue != 0 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(compared, 1000);
    EXPECT_GT(succeeded, compared / 2);
}

// Texts that fail, or fail part-way, in every way the language knows: the same error at
// the same place, and the same value 0.
TEST_F(RequirementFiguresTest, FailingTextsFailAtTheSamePlaceWithTheSameText)
{
    const char* const texts[] = {
        "1 +",          "bw * (2",      "2 $ 3",       "if bw > 1 then 2",  "if bw then 1 else 2",
        "ln(0 - bw)",   "sqrt(0-1) + )", "1/0 + bw",   "true + 1",          "not(1)",
        "bw and true",  "true and false or true", "2 ** true", "1.2.3 * bw", "ln(0)",
        "if true then true else 1", "bw bw",   "yhtrained", "(((bw)))", "e ** 800 * bw",
        "undefinedword + bw", "if yhtrained and bw > 400 then bw * 0.02 else bw * 0.01",
        "- - 1",        "ln bw",        "sqrt(true)",  "bw < 1 < 2",       "3 lt 4 or 5 ge 6",
    };
    for (const THorseCase& c : HorseCases()) {
        const std::unique_ptr<THorse> horse = c.Make();
        for (const char* raw : texts) {
            const QString text = QString::fromLatin1(raw);
            TUttrykk interpreter(text, QStringLiteral("Calcium"));
            bool oldOk = false;
            const double oldValue = interpreter.CalculateHorseRequirements(horse.get(), oldOk, true);
            bool newOk = false;
            QString error;
            int position = 0;
            const double newValue = TEquationProgram(text).Value(horse.get(), QStringLiteral("Calcium"), newOk, error, position);
            SCOPED_TRACE(text.toStdString() + ", " + c.Name);
            EXPECT_EQ(newOk, oldOk);
            EXPECT_EQ(newValue, oldValue);
            EXPECT_EQ(error, interpreter.FirstErrorText());
            EXPECT_EQ(position, interpreter.FirstErrorPos());
        }
    }
}

// A ration that gives every nutrient, so that the flags differ between horses.
void FeedEveryNutrient(THorse& Horse, TRationFeeds& Feeds)
{
    const QStringList& names = GlobalNutrientNameTable();
    for (int n = 0; n < names.size(); ++n)
        Feeds.Feed(Horse, names.at(n), 5.0 + 7.0 * n, n % 2 ? concentrate : hay);
}

TEST_F(RequirementFiguresTest, EveryFigureAndFlagOfEverySystemIsTheInterpreters)
{
    int compared = 0;
    int figures = 0;
    QSet<TFlag> flags;
    for (const QString& file : CatalogueFiles()) {
        for (T3RequirementType type : AllRequirementTypes) {
            UseRequirements(type, 44, file);
            UseCompliance(rcSafety, ServedGeneral("RequirementCompliances.xml"));
            for (const THorseCase& c : HorseCases()) {
                TRationFeeds feeds;
                const std::unique_ptr<THorse> horse = c.Make();
                FeedEveryNutrient(*horse, feeds);
                for (const QString& nutrient : GlobalNutrientNameTable()) {
                    SetUseEquationInterpreter(true);
                    const double oldFigure = horse->GetRequirement(nutrient);
                    const TFlag oldFlag = horse->GetFlag(nutrient);
                    SetUseEquationInterpreter(false);
                    const double newFigure = horse->GetRequirement(nutrient);
                    const TFlag newFlag = horse->GetFlag(nutrient);
                    SCOPED_TRACE(file.toStdString() + ": " + RequirementTypeName(type).toStdString() + ", " + c.Name + ", " +
                                 nutrient.toStdString());
                    EXPECT_TRUE(SameFigure(oldFigure, newFigure)) << oldFigure << " " << newFigure;
                    EXPECT_EQ(newFlag, oldFlag);
                    ++compared;
                    figures += oldFigure > 0 ? 1 : 0;
                    flags << oldFlag;
                }
            }
        }
    }
    EXPECT_GT(compared, 5000);
    EXPECT_GT(figures, compared / 3);
    EXPECT_EQ(flags.size(), 3);
}

} // namespace
