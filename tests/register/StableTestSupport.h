#pragma once
// Stables and horses for the stable tests: a fixed clock, and horses made in one line.

#include "foundation/text/FormatSettings.h"
#include "register/stable/HorseDict.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <gtest/gtest.h>

#include <memory>

class StableFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFixedClock(QDateTime(Today(), QTime(12, 0)));
        GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    }
    void TearDown() override
    {
        ResetFormatSettings();
        ResetClock();
    }

public:
    static QDate Today() { return QDate(2025, 6, 15); }

    static std::unique_ptr<THorse> Horse(const QString& Name, bool Archived = false)
    {
        auto horse = std::make_unique<THorse>(Name);
        horse->SetArchived(Archived);
        horse->SetLastUpdated(Today());
        return horse;
    }
    // A horse whose ration holds Kilo kg of FeedID at Price.
    static std::unique_ptr<THorse> Eating(const QString& Name, int FeedID, double Kilo, double Price,
                                          bool Archived = false)
    {
        auto horse = Horse(Name, Archived);
        horse->FeedList->Add(FeedID, std::make_unique<TFeedInfo>(Kilo, Price));
        return horse;
    }
};
