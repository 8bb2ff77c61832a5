#pragma once
// The world of the horse report tests, on top of the feed report world: the horse report
// nutrient catalogue (tests/fixtures/reports/horse), the hand-written requirement
// catalogue of tests/fixtures/register under NRC 2007 (so that no sample equation of the
// stand-in server changes a page), a compliance system without loaded sets, user
// preferences with a consultant, the user's report selection, one warm-blood breed and a
// working feed collection of its own. Fixture horses are built in code; everything is
// put back after the test.

#include "common/FeedReportTestSupport.h"

#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/settings/UserPreferences.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "nutrition/requirements/uEnergyProtein.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "nutrition/nutrients/uUserNutrients.h"

#include <QMap>

#include <initializer_list>
#include <memory>
#include <utility>

inline QString HorseReportFixture(const QString& name) { return QStringLiteral("horse/") + name; }

class HorseReportTest : public FeedReportTest {
protected:
    void SetUp() override
    {
        FeedReportTest::SetUp();
        GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
        GNutrientOrganizer()->LoadfromXMLFile(ReportFixture(HorseReportFixture(QStringLiteral("NutrientOrganizer-horse.xml"))));
        GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("AllNutrients"));

        GRequirementSystem() = std::make_unique<T3RequirementSystem>();
        GRequirementSystem()->LoadFromXMLFile(QStringLiteral(LYNVALE_FIXTURES_DIR "/register/Requirements.xml"));
        GUserRequirementSetup() = CreateUserRequirementSetup(44);
        GUserRequirementSetup()->SetRequirementType(rtnrc2007);
        GUserRequirementSetup()->SetSelectedRequirementsCountry(44);
        GUserRequirementSetup()->EnergyOutput() = GRequirementTypeEnergyObjects().at(rtnrc2007);
        GRequirementComplianceSystem() = std::make_unique<T3RequirementComplianceSystem>();
        GRequirementComplianceSystem()->SetActiveComplianceSet(rcStrict);

        auto preferences = std::make_unique<TUserPreferences>();
        preferences->SetRequirementCompliance(rcStrict);
        preferences->SetConsultantName(QStringLiteral("Anna Berg"));
        preferences->SetShowPercentageDeviationInRation(false);
        SetGUserPreferences(std::move(preferences));

        GUserSettings() = std::make_unique<TUserSettings>();
        SetReported({"Energy", "Protein", "Calcium", "Phosphorus", "Magnesium", "Sodium", "Iron", "Copper", "Zinc",
                     "Selenium", "Cobalt", "Vitamin_A", "Fibre", "Starch", "Sugar", "Fat", "Biotin", "Vitamin_C"});

        auto breed = std::make_shared<TBreed>();
        breed->BreedID = 1;
        breed->GlobalName = QStringLiteral("Sample warm blood");
        breed->MaleWeight = 550;
        breed->FemaleWeight = 500;
        breed->BloodType = btWarmBlood;
        GStandardBreeds()->AddBreed(breed);

        FSavedCollection = GFeedCollection();
        auto collection = std::make_shared<TFeedCollection>();
        collection->SetFeedsExpressedPerKgDM(false);
        GFeedCollection() = collection;
    }

    void TearDown() override
    {
        GFeedCollection() = FSavedCollection;
        FeedReportTest::TearDown();
    }

public:
    static QDate Today() { return QDate(2026, 3, 5); }

    // The user's report selection becomes exactly Keys, in this order.
    static void SetReported(std::initializer_list<const char*> Keys)
    {
        GUserSettings() = std::make_unique<TUserSettings>();
        for (const char* key : Keys)
            GUserSettings()->UserNutrients().UserNutrientInfos().Add(QString::fromLatin1(key))->SetShowInRationReports(
                nvVisible);
    }

    // A feed of Name and Type (values per kg feed) in the working collection, fed at Kilo
    // a day; Meals are the kilos per meal (none: no meal split).
    static int GiveFeed(THorse& Horse, const QString& Name, TFeedType Type, double Kilo,
                        const QMap<QString, double>& Values, const QList<double>& Meals = {}, double Price = 0)
    {
        static int nextID = 500;
        const int id = ++nextID;
        auto feed = std::make_shared<TFeed>();
        feed->SetVarnholdID(id);
        feed->SetFeedName(Name);
        feed->SetFeedType(Type);
        feed->SetDryMatter(88);
        feed->SetOrigin(1);
        for (auto it = Values.begin(); it != Values.end(); ++it)
            feed->SetNutrient(it.key(), std::make_unique<TNutrient>(it.key(), it.value(), nsAnalysed));
        GFeedCollection()->AddFeed(id, feed);
        auto info = std::make_unique<TFeedInfo>(Kilo, Price);
        for (double meal : Meals)
            info->Meals << QString::number(meal);
        Horse.FeedList->Add(id, std::move(info));
        return id;
    }

    // A horse of Category with a weight of Weight kg registered today (none for 0).
    static std::unique_ptr<THorse> MakeHorse(const QString& Name, TAnimalCategory Category, double Weight)
    {
        auto horse = std::make_unique<THorse>(Name);
        horse->BreedID = 1;
        horse->Data.AnimalCategory = Category;
        horse->Data.Sex = seFemale;
        horse->Data.BirthDate = QDate(2016, 5, 1);
        if (Weight > 0)
            horse->BodyWeights.Add(DateToDelphiSerial(Today()), Weight, 1);
        horse->FeedList->SetLastUpdated(QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
        return horse;
    }

    // The adult maintenance mare of 500 kg: hay, oats, 0.05 kg of a vitamin-mineral feed
    // and salt in three meals at 0700, 1200 and 1800.
    static std::unique_ptr<THorse> MakeMare(const QString& Name = QStringLiteral("Bella"))
    {
        auto horse = MakeHorse(Name, acMaintenance, 500);
        GiveFeed(*horse, QStringLiteral("Meadow hay"), hay, 9,
                 {{"Energy", 1.9}, {"Protein", 80}, {"Calcium", 4}, {"Phosphorus", 2}, {"Magnesium", 1.5},
                  {"Sodium", 0.5}, {"Potassium", 18}, {"Chlor", 6}, {"Sulphur", 2}, {"Iron", 150}, {"Copper", 6},
                  {"Zinc", 25}, {"Manganese", 60}, {"Fibre", 300}, {"Sugar", 90}, {"Starch", 10}, {"Fat", 20}},
                 {3, 3, 3}, 0.25);
        GiveFeed(*horse, QStringLiteral("Oats"), grain, 2,
                 {{"Energy", 3.0}, {"Protein", 110}, {"Calcium", 1}, {"Phosphorus", 3.5}, {"Magnesium", 1.2},
                  {"Sodium", 0.2}, {"Potassium", 4}, {"Chlor", 1}, {"Sulphur", 2}, {"Iron", 60}, {"Copper", 4},
                  {"Zinc", 35}, {"Manganese", 40}, {"Fibre", 100}, {"Starch", 400}, {"Sugar", 15}, {"Fat", 50}},
                 {0.7, 0.6, 0.7}, 0.6);
        GiveFeed(*horse, QStringLiteral("Mineral mix"), vitminmix, 0.05,
                 {{"Calcium", 200}, {"Phosphorus", 50}, {"Magnesium", 60}, {"Sodium", 50}, {"Iron", 2000},
                  {"Copper", 1000}, {"Zinc", 3000}, {"Manganese", 2000}, {"Selenium", 20}, {"Cobalt", 10},
                  {"Vitamin_A", 500000}, {"Biotin", 400}, {"Vitamin_B12", 1}},
                 {0.05, 0, 0}, 8);
        GiveFeed(*horse, QStringLiteral("Salt lick"), vitminmix, 0.03, {{"Sodium", 390}, {"Chlor", 600}},
                 {0.01, 0.01, 0.01}, 1.5);
        horse->NumberOfMeals = 3;
        horse->MealHours = {QStringLiteral("25200"), QStringLiteral("43200"), QStringLiteral("64800")};
        return horse;
    }

    // A filly of twelve months, expected to weigh 500 kg, growing normally.
    static std::unique_ptr<THorse> MakeYoungHorse()
    {
        auto horse = MakeHorse(QStringLiteral("Filly"), acYoung, 300);
        horse->Data.BirthDate = QDate(2025, 3, 5);
        horse->Data.ExpectedAdultWeight = 500;
        horse->Data.UserDefWeightGain = 0.5;
        return horse;
    }

    // A mare in month 7 of pregnancy (mated 195 days ago).
    static std::unique_ptr<THorse> MakePregnantMare()
    {
        auto horse = MakeHorse(QStringLiteral("Hope"), acPregnant, 550);
        horse->Data.MatingDate = Today().addDays(-195);
        return horse;
    }

    // A mare that foaled 40 days ago.
    static std::unique_ptr<THorse> MakeLactatingMare()
    {
        auto horse = MakeHorse(QStringLiteral("Mother"), acLactating, 520);
        horse->Data.PartusDate = Today().addDays(-40);
        return horse;
    }

private:
    std::shared_ptr<TFeedCollection> FSavedCollection;
};
