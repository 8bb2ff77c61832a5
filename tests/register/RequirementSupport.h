#pragma once
// The requirement globals for a test: a catalogue, a setup, a compliance system and
// one-feed rations; the program-state reset puts them back after each test.

#include "HorseTestSupport.h"

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/nutrients/Nutrient.h"
#include "foundation/settings/UserPreferences.h"
#include "nutrition/requirements/uEnergyProtein.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

inline QString RegisterFixture(const char* Name)
{
    return QStringLiteral(LYNVALE_FIXTURES_DIR "/register/") + QString::fromLatin1(Name);
}

inline QString ServedGeneral(const char* Name)
{
    return QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/") + QString::fromLatin1(Name);
}

// The catalogue of File, the setup of Country with Type selected and the type's own
// energy expression as output.
inline void UseRequirements(T3RequirementType Type, int Country = 44,
                            const QString& File = RegisterFixture("Requirements.xml"))
{
    GRequirementSystem() = std::make_unique<T3RequirementSystem>();
    GRequirementSystem()->LoadFromXMLFile(File);
    GUserRequirementSetup() = CreateUserRequirementSetup(Country);
    GUserRequirementSetup()->SetRequirementType(Type);
    GUserRequirementSetup()->SetSelectedRequirementsCountry(Country);
    GUserRequirementSetup()->EnergyOutput() = GRequirementTypeEnergyObjects().at(Type);
}

// Without File: a compliance system without any loaded set (its stand-in is active).
inline void UseCompliance(TRequirementCompliance Level, const QString& File = QString())
{
    GRequirementComplianceSystem() = std::make_unique<T3RequirementComplianceSystem>();
    if (!File.isEmpty())
        GRequirementComplianceSystem()->LoadFromXMLFile(File);
    GRequirementComplianceSystem()->SetActiveComplianceSet(Level);
    if (!GUserPreferences())
        SetGUserPreferences(std::make_unique<TUserPreferences>());
    GUserPreferences()->SetRequirementCompliance(Level);
}

// Rations of single feeds, each fed at 1 kg a day, in a working collection of their own.
// The feeds come from country 1, whose energy expression (DE Mcal) is the NRC 2007 one,
// so their energy is not converted under an NRC 2007 setup.
class TRationFeeds {
public:
    TRationFeeds() : FSaved(GFeedCollection())
    {
        auto collection = std::make_shared<TFeedCollection>();
        collection->SetFeedsExpressedPerKgDM(false);
        GFeedCollection() = collection;
    }
    ~TRationFeeds() { GFeedCollection() = FSaved; }
    TRationFeeds(const TRationFeeds&) = delete;
    TRationFeeds& operator=(const TRationFeeds&) = delete;

    void Feed(THorse& Horse, const QString& Nutrient, double Amount, TFeedType Type = grain)
    {
        auto feed = std::make_shared<TFeed>();
        feed->SetVarnholdID(++FNextID);
        feed->SetFeedName(QStringLiteral("Sample %1").arg(FNextID));
        feed->SetFeedType(Type);
        feed->SetDryMatter(88);
        feed->SetOrigin(1);
        feed->AddNutrient(Nutrient, std::make_unique<TNutrient>(Nutrient, Amount, nsAnalysed));
        GFeedCollection()->AddFeed(FNextID, feed);
        Horse.FeedList->Add(FNextID, std::make_unique<TFeedInfo>(1.0, 0.0));
    }

private:
    std::shared_ptr<TFeedCollection> FSaved;
    int FNextID = 100;
};
