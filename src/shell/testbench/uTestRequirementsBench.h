#pragma once
// The requirement test bench without its window: a synthetic test horse computed under
// one requirement system at a time, either one nutrient across ages, work levels,
// pregnancy or lactation days, body weights and the three blood types, or the one horse
// under all five systems.
//
// The test horse belongs to no stable: it is never in the stable collection, never saved
// and never sent to the server. Its breed "TestBreed" stands in the user's breed
// collection only while a command runs; afterwards the collection, its IDs and both of
// its negative-ID counters are as before. Every value is computed under the system under
// test and then the user's selected system, the catalogue's active requirement, the
// active compliance set and the energy output are put back, errors included.

#include "foundation/translation/HorseConst.h"
#include "foundation/settings/UserPreferences.h"
#include "register/breeds/uBreed.h"
#include "nutrition/requirements/uEnergyProtein.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "register/requirements/uRequirementStateScope.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class TBreeds;
class THorse;

// What the window's controls hold.
struct TTestBenchChoices {
    // Index into TestBenchBodyWeights (100 kg to 800 kg); 4 is 500 kg.
    int BodyWeightIndex = 4;
    // An animal-category key name ("Young", "Maintenance" ...).
    QString Category = QStringLiteral("Maintenance");
    bool Stallion = false;
    QString Nutrient = QStringLiteral("Energy");
    T3RequirementType System = rtgfe2014;
};

// The result of the one-nutrient test; one memo per blood type (cold, warm, full).
struct TNutrientTestResult {
    // False when the system was refused (the user was told).
    bool Shown = false;
    // "Requirement " + the system's name.
    QString Header;
    std::array<QStringList, 3> Memos;
};

struct TOneHorseRow {
    QString System;
    QString Unit;
    QString Value;
};

struct TOneHorseResult {
    QStringList HorseData;
    QStringList Columns;
    QList<TOneHorseRow> Rows;
};

// The choices of the window's lists.
const QList<int>& TestBenchBodyWeights();   // 100 ... 800
const QStringList& TestBenchCategories();   // key names
const QStringList& TestBenchNutrients();    // 26 names
// The unit shown after a value of Nutrient under System.
QString TestBenchUnit(const QString& Nutrient, T3RequirementType System);

class TRequirementTestBench {
public:
    TRequirementTestBench();
    ~TRequirementTestBench();
    TRequirementTestBench(const TRequirementTestBench&) = delete;
    TRequirementTestBench& operator=(const TRequirementTestBench&) = delete;

    // The nutrient test. A test of a breeding-male category chooses "Stallion" in
    // Choices. INRA and CBV are refused with the "not implemented" message.
    TNutrientTestResult TestOneNutrient(TTestBenchChoices& Choices);
    // The test horse under each of the five systems, in type order.
    TOneHorseResult TestOneHorse(TTestBenchChoices& Choices);

    // The requirement of the test horse for Nutrient under the system under test. Only
    // meaningful while a command runs (the test breed is then in the collection).
    double TestRequirementValue(const QString& Nutrient);

    // Drops the test horse and its breed (closing the window).
    void DiscardTestHorse();

    // The test horse of the last command; nullptr before the first and after discarding.
    const THorse* TestHorse() const { return FHorse.get(); }
    const TBreed* TestBreed() const { return FBreed.get(); }
    T3RequirementType SystemUnderTest() const { return FSystem; }

private:
    void MakeTestHorse(TTestBenchChoices& Choices, bool OneHorse, TTestBreedScope& Scope);
    QString ValueWithUnit(double Value) const;
    double MaintenanceValue();

    std::unique_ptr<THorse> FHorse;
    std::shared_ptr<TBreed> FBreed;
    QString FNutrient = QStringLiteral("Energy");
    TAnimalCategory FCategory = acMaintenance;
    T3RequirementType FSystem = rtgfe2014;
    TBloodType FTestBloodType = btColdBlood;
};
