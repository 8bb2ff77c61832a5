#pragma once
// The requirement benchmarks' set-up: the served sample requirement and compliance files
// at the Safety level over a warm-blooded breed, a 500 kg mare in training, and her ration
// of ten feeds of six types, each with every global nutrient, in a fresh working collection.
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/text/ComRut.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/nutrients/Nutrient.h"
#include "nutrition/nutrients/NutrientConst.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/horse/uHorse.h"

#include <QString>

#include <memory>

namespace bench {

inline QString SampleGeneralFolder()
{
    return QStringLiteral(LYNVALE_SOURCE_DIR "/server/data/resources/general/");
}

inline void InstallTenFeedRation(THorse& Horse)
{
    const TFeedType types[] = {hay, haylage, pasture, concentrate, grain, vitminmix};
    auto collection = std::make_shared<TFeedCollection>();
    collection->SetFeedsExpressedPerKgDM(false);
    const QStringList& names = GlobalNutrientNameTable();
    for (int i = 0; i < 10; ++i) {
        const int id = 2000 + i;
        auto feed = std::make_shared<TFeed>();
        feed->SetVarnholdID(id);
        feed->SetFeedName(QStringLiteral("Feed %1").arg(i));
        feed->SetFeedType(types[i % 6]);
        feed->SetDryMatter(60.0 + i);
        feed->SetOrigin(44);
        for (int n = 0; n < names.size(); ++n)
            feed->AddNutrient(names[n], std::make_unique<TNutrient>(names[n], 1.0 + n + i, nsAnalysed));
        collection->AddFeed(id, feed);
        Horse.FeedList->Add(id, std::make_unique<TFeedInfo>(0.5 + i * 0.3, 1.0));
    }
    GFeedCollection() = collection;
}

// A fixed clock, breed 1 (warm-blooded, 500/550 kg), the sample requirement system with the
// setup of country 44, the sample compliance system and the user's preferences at Safety.
inline void InstallSampleRequirements()
{
    SetFixedClock(QDateTime(QDate(2025, 6, 15), QTime(12, 0)));
    auto breed = std::make_shared<TBreed>();
    breed->BreedID = 1;
    breed->FemaleWeight = 500;
    breed->MaleWeight = 550;
    breed->BloodType = btWarmBlood;
    GStandardBreeds()->AddBreed(breed);
    GRequirementSystem() = std::make_unique<T3RequirementSystem>();
    GRequirementSystem()->LoadFromXMLFile(SampleGeneralFolder() + QStringLiteral("LynvaleT3Requirements.xml"));
    GUserRequirementSetup() = CreateUserRequirementSetup(44);
    GRequirementComplianceSystem() = std::make_unique<T3RequirementComplianceSystem>();
    GRequirementComplianceSystem()->LoadFromXMLFile(SampleGeneralFolder() + QStringLiteral("RequirementCompliances.xml"));
    GRequirementComplianceSystem()->SetActiveComplianceSet(rcSafety);
    SetGUserPreferences(std::make_unique<TUserPreferences>());
    GUserPreferences()->SetRequirementCompliance(rcSafety);
}

// Horse as a mare of breed 1 in moderate training (factor 0.5), born 2017, 500 kg, on the
// ten-feed ration.
inline void MakeTrainedMare(THorse& Horse)
{
    Horse.BreedID = 1;
    Horse.Data.AnimalCategory = acTraining;
    Horse.Data.Sex = seFemale;
    Horse.Data.WorkIntensity = wiModerate;
    Horse.Data.UserDefWorkFactor = 0.5;
    Horse.Data.BirthDate = QDate(2017, 5, 1);
    Horse.BodyWeights.Add(DateToDelphiSerial(QDate(2025, 6, 1)), 500, 1);
    InstallTenFeedRation(Horse);
}

} // namespace bench
