#pragma once
// The requirement test bench's world: the stand-in's sample requirement systems,
// compliance sets, nutrient catalogue and English texts, a user whose selected system is
// NORDIC under the safety set, two breeds of the user's own and one standard breed, and
// a fixed clock. The program-state reset puts everything back after the test.

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/settings/UserPreferences.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "nutrition/requirements/uEnergyProtein.h"
#include "register/horse/uHorse.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <QDate>
#include <QDateTime>

#include <memory>

inline QString SampleGeneralFile(const char* Name)
{
    return QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/") + QString::fromLatin1(Name);
}

inline QDate BenchToday() { return QDate(2025, 6, 15); }

// Standard breed 7 (warm blood, 560/520 kg); user breeds -1 and -2, next negative ID -3.
inline void UseBenchWorld(T3RequirementType Selected = rtnordic, TRequirementCompliance Level = rcSafety)
{
    SetFixedClock(QDateTime(BenchToday(), QTime(12, 0)));
    GLanguageOrganizer() = LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
    GLanguageOrganizer()->SetActiveCountry(44);

    GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
    GNutrientOrganizer()->LoadfromXMLFile(SampleGeneralFile("NutrientOrganizer.xml"));
    GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("AllNutrients"));

    GRequirementSystem() = std::make_unique<T3RequirementSystem>();
    GRequirementSystem()->LoadFromXMLFile(SampleGeneralFile("LynvaleT3Requirements.xml"));
    GUserRequirementSetup() = CreateUserRequirementSetup(44);
    GUserRequirementSetup()->SetRequirementType(Selected);
    GUserRequirementSetup()->SetSelectedRequirementsCountry(44);

    GRequirementComplianceSystem() = std::make_unique<T3RequirementComplianceSystem>();
    GRequirementComplianceSystem()->LoadFromXMLFile(SampleGeneralFile("RequirementCompliances.xml"));
    GRequirementComplianceSystem()->SetActiveComplianceSet(Level);
    if (!GUserPreferences())
        SetGUserPreferences(std::make_unique<TUserPreferences>());
    GUserPreferences()->SetRequirementCompliance(Level);

    auto standard = std::make_shared<TBreed>();
    standard->BreedID = 7;
    standard->GlobalName = QStringLiteral("Sample warmblood");
    standard->MaleWeight = 560;
    standard->FemaleWeight = 520;
    standard->BloodType = btWarmBlood;
    GStandardBreeds()->AddBreed(standard);

    for (int i = 1; i <= 2; ++i) {
        auto own = TBreed::CreateUserDefined(QStringLiteral("Own breed %1").arg(i), GUserBreeds()->GetNextNegativeID());
        own->MaleWeight = 400 + 100 * i;
        own->FemaleWeight = 380 + 100 * i;
        own->BloodType = i == 1 ? btColdBlood : btFullBlood;
        GUserBreeds()->AddBreed(own);
    }
}

// A horse of the user's: a mare of the standard breed in light training, 540 kg.
inline std::unique_ptr<THorse> MakeUsersHorse()
{
    auto horse = std::make_unique<THorse>(QStringLiteral("Bella"));
    horse->BreedID = 7;
    horse->Data.AnimalCategory = acTraining;
    horse->Data.Sex = seFemale;
    horse->Data.UserDefWorkFactor = 0.25;
    horse->Data.BirthDate = BenchToday().addYears(-9);
    horse->BodyWeights.Add(DateToDelphiSerial(BenchToday()), 540, 1);
    return horse;
}
