/*
 * Implements two scopes that undo global changes a test computation makes. TRequirementStateScope
 * copies the selected requirement system, the energy output, the active requirement and the
 * compliance type from whichever global objects exist when it is built, and writes them back when
 * it ends. TTestBreedScope makes sure a user breed collection exists, remembers its two
 * negative-ID counters, lets Add insert one test breed under an unused negative ID, and on
 * destruction removes that breed, restores the counters, and drops the collection if the scope
 * created it.
 */
#include "uRequirementStateScope.h"

#include "nutrition/requirements/uRequirementCompliance.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "register/breeds/uBreeds.h"

TRequirementStateScope::TRequirementStateScope()
{
    // A global object missing at construction leaves its member at the default value, and the
    // destructor then writes only to objects present at that point.
    if (const auto& setup = GUserRequirementSetup()) {
        FSelected = setup->RequirementType();
        FEnergyOutput = setup->EnergyOutput();
    }
    if (const auto& system = GRequirementSystem())
        FActive = system->ActiveRequirement();
    if (const auto& compliance = GRequirementComplianceSystem())
        FCompliance = compliance->ActiveComplianceSet()->ComplianceType();
}

TRequirementStateScope::~TRequirementStateScope()
{
    if (const auto& setup = GUserRequirementSetup()) {
        setup->SetRequirementType(FSelected);
        setup->EnergyOutput() = FEnergyOutput;
    }
    if (const auto& system = GRequirementSystem())
        system->SetActiveRequirement(FActive);
    if (const auto& compliance = GRequirementComplianceSystem())
        compliance->SetActiveComplianceSet(FCompliance);
}

TTestBreedScope::TTestBreedScope()
{
    auto& breeds = GUserBreeds();
    // The collection is created only when none exists, and FMadeCollection records this so the
    // destructor resets only a collection the scope itself made.
    if (!breeds) {
        breeds = std::make_unique<TBreeds>();
        FMadeCollection = true;
    }
    FCollection = breeds.get();
    FNextNegativeID = FCollection->NextNegativeID;
    FMinExistingNegativeID = FCollection->MinExistingNegativeID;
}

TTestBreedScope::~TTestBreedScope()
{
    auto& breeds = GUserBreeds();
    // If the global collection was replaced during the scope, nothing is touched, since
    // FCollection would then point to another collection.
    if (breeds.get() != FCollection)
        return;
    // The breed is removed only while its ID still maps to this same object, so a breed that
    // reused the ID is kept.
    if (FBreed && FCollection->GetBreedPtr(FBreed->BreedID) == FBreed)
        FCollection->RemoveBreed(FBreed->BreedID);
    FCollection->NextNegativeID = FNextNegativeID;
    FCollection->MinExistingNegativeID = FMinExistingNegativeID;
    if (FMadeCollection)
        breeds.reset();
}

void TTestBreedScope::Add(const std::shared_ptr<TBreed>& Breed)
{
    // Counters are drawn until one is free, so the ID never clashes with an existing breed.
    int id = FCollection->GetNextNegativeID();
    while (FCollection->HasBreed(id))
        id = FCollection->GetNextNegativeID();
    Breed->BreedID = id;
    FCollection->AddBreed(Breed);
    FBreed = Breed;
}
