#pragma once
// Horses for the requirement tests: a fixed clock and three sample breeds, one of each
// blood type (stallions 560 kg, mares 520 kg), restored afterwards.

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/horse/uHorse.h"

#include <gtest/gtest.h>

#include <memory>

enum TSampleBreed { sbNone = 0, sbWarmBlood = 1, sbColdBlood = 2, sbFullBlood = 3 };

class THorseFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFixedClock(QDateTime(Today(), QTime(12, 0)));
        const TBloodType types[] = {btWarmBlood, btColdBlood, btFullBlood};
        for (int id = 1; id <= 3; ++id) {
            auto breed = std::make_shared<TBreed>();
            breed->BreedID = id;
            breed->GlobalName = QStringLiteral("Sample breed %1").arg(id);
            // A mare's weight other than the 500 kg of no breed.
            breed->MaleWeight = 560;
            breed->FemaleWeight = 520;
            breed->BloodType = types[id - 1];
            GStandardBreeds()->AddBreed(breed);
        }
    }

public:
    static QDate Today() { return QDate(2025, 6, 15); }

    // An adult of Weight kg registered today (no weight when Weight is 0).
    static std::unique_ptr<THorse> MakeHorse(TAnimalCategory Category, TSex Sex, TSampleBreed Breed, double Weight)
    {
        auto horse = std::make_unique<THorse>(QStringLiteral("Sample"));
        horse->BreedID = Breed;
        horse->Data.AnimalCategory = Category;
        horse->Data.Sex = Sex;
        horse->Data.BirthDate = Today().addYears(-8);
        if (Weight > 0)
            horse->BodyWeights.Add(DateToDelphiSerial(Today()), Weight, 0);
        return horse;
    }

    // A young horse born Days ago, expected to weigh 500 kg as an adult.
    static std::unique_ptr<THorse> MakeYoungHorse(int Days)
    {
        auto horse = MakeHorse(acYoung, seFemale, sbWarmBlood, 0);
        horse->Data.BirthDate = Today().addDays(-Days);
        horse->Data.ExpectedAdultWeight = 500;
        return horse;
    }
};
