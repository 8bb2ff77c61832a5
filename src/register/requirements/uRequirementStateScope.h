#pragma once
// Scopes that put the user's requirement state and breed collection back after a
// computation on a test horse (the requirement test bench, the horse window's requirement
// comparison), also when the computation ends by an exception.

#include "foundation/settings/UserPreferences.h"
#include "nutrition/requirements/uEnergyProtein.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "register/breeds/uBreed.h"

#include <memory>

class TBreeds;

// The user's requirement state around one value: the selected system, the catalogue's
// active requirement, the active compliance set and the energy output, put back when the
// scope ends, also when it ends by an exception.
class TRequirementStateScope {
public:
    TRequirementStateScope();
    ~TRequirementStateScope();
    TRequirementStateScope(const TRequirementStateScope&) = delete;
    TRequirementStateScope& operator=(const TRequirementStateScope&) = delete;

private:
    T3RequirementType FSelected = rtnrc2007;
    T3EnergyObject FEnergyOutput;
    const T3Requirement* FActive = nullptr;
    TRequirementCompliance FCompliance = rcStrict;
};

// A test breed in the user's breed collection for one command: Add gives it an ID no
// breed of the collection holds; the end of the scope removes it by that ID (also on an
// exception) and puts both negative-ID counters back.
class TTestBreedScope {
public:
    TTestBreedScope();
    ~TTestBreedScope();
    TTestBreedScope(const TTestBreedScope&) = delete;
    TTestBreedScope& operator=(const TTestBreedScope&) = delete;

    void Add(const std::shared_ptr<TBreed>& Breed);

private:
    TBreeds* FCollection = nullptr;
    bool FMadeCollection = false;
    int FNextNegativeID = -1;
    int FMinExistingNegativeID = 0;
    std::shared_ptr<TBreed> FBreed;
};

