// Young horses older than 1 095 days move to maintenance when the stables are loaded.
#include "shell/userdata/uYoungHorses.h"

#include "EnglishTexts.h"
#include "foundation/core/LynvaleClock.h"
#include "common/UserDataFixture.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QDate ReferenceDay(2026, 3, 5);

THorse* AddHorse(TStable& stable, const QString& name, TAnimalCategory category, int ageDays, bool archived = false)
{
    auto horse = std::make_unique<THorse>(name);
    horse->Data.AnimalCategory = category;
    horse->Data.BirthDate = ReferenceDay.addDays(-ageDays);
    horse->SetArchived(archived);
    THorse* raw = horse.get();
    stable.AddHorse(std::move(horse));
    return raw;
}

TEST(YoungHorsesTest, OnlyActiveYoungHorsesPastThreeYearsMove)
{
    SetFixedClock(QDateTime(ReferenceDay, QTime(9, 0)));
    TStable yard(QStringLiteral("Yard"));
    THorse* old = AddHorse(yard, QStringLiteral("Old"), acYoung, 1096);
    THorse* exact = AddHorse(yard, QStringLiteral("Exact"), acYoung, 1095);
    THorse* archived = AddHorse(yard, QStringLiteral("Archived"), acYoung, 2000, true);
    THorse* adult = AddHorse(yard, QStringLiteral("Adult"), acPregnant, 3000);
    TStable model(QStringLiteral("Model"));
    model.IsModelHorseStable = true;
    THorse* modelHorse = AddHorse(model, QStringLiteral("Foal"), acYoung, 1500);
    TStable other(QStringLiteral("Other"));
    THorse* second = AddHorse(other, QStringLiteral("Second"), acYoung, 1200);

    QStringList lines;
    EXPECT_EQ(TransferTooOldYoungHorsesToMaintenance({&yard, &model, &other}, lines), 2);

    EXPECT_EQ(lines, QStringList({"Yard, Old", "", "Other, Second", ""}));
    EXPECT_EQ(old->Data.AnimalCategory, acMaintenance);
    EXPECT_EQ(second->Data.AnimalCategory, acMaintenance);
    EXPECT_EQ(exact->Data.AnimalCategory, acYoung);
    EXPECT_EQ(archived->Data.AnimalCategory, acYoung);
    EXPECT_EQ(adult->Data.AnimalCategory, acPregnant);
    EXPECT_EQ(modelHorse->Data.AnimalCategory, acYoung);
    ResetClock();
}

TEST(YoungHorsesTest, TheMessageListsTheHorsesAndTheNewCategory)
{
    UseEnglishTexts();
    const QString text = TooOldYoungHorsesMessage({"Yard, Old", ""});
    EXPECT_TRUE(text.startsWith(QStringLiteral("These horses are too old for their category (")));
    EXPECT_TRUE(text.contains(QStringLiteral(")\r\n\r\nYard, Old\r\n\r\n\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(" changed to \"")));
    EXPECT_TRUE(text.endsWith(u'!'));
}

} // namespace

namespace {

TEST(YoungHorsesTest, TheSampleUserDataHasOneYoungHorsePastThreeYears)
{
    SetFixedClock(QDateTime(ReferenceDay, QTime(9, 0)));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(UserDataFixtureBytes(ReferenceDay)));
    std::vector<std::unique_ptr<TStable>> stables;
    QList<TStable*> raw;
    int horses = 0;
    for (QDomElement e = document.documentElement().firstChildElement(QStringLiteral("Stable")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Stable"))) {
        stables.push_back(std::make_unique<TStable>());
        stables.back()->LoadFromXMLNode(e);
        horses += stables.back()->ActiveHorseCount();
        raw << stables.back().get();
    }
    ASSERT_EQ(raw.size(), 3);
    EXPECT_EQ(horses, 7);
    EXPECT_EQ(raw.at(2)->ServerID(), 0);
    QStringList lines;
    EXPECT_EQ(TransferTooOldYoungHorsesToMaintenance(raw, lines), 1);
    EXPECT_EQ(lines, QStringList({"Birch Hill, Bris", ""}));
    ResetClock();
}

} // namespace
