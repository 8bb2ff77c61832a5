/*
 * Fills the global stable collection with generated stables, each built whole by BenchStable,
 * under a temporary data root. TRegister's constructor points the special folders into its
 * temporary directory, installs a notifier that answers silently, marks the server offline,
 * empties the collection and adds the stables. Its destructor empties the collection, unsets the
 * notifier and drops the folder overrides. This runs before the members are destroyed, so nothing
 * keeps pointing at the notifier.
 */
#pragma once
// The benchmarks' large register: 100 stables of 10 horses (12 weights, an 8-feed ration in
// 4 meals, 3 treatments, a short diary each; per stable 4 meal hours and 30 priced feeds),
// all with server IDs, in the user's stable collection of a temporary data root; or as
// many stables of that kind as asked.
#include "foundation/text/ComRut.h"
#include "register/stable/HorseDict.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/UserNotifier.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/treatments/uTreatments.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace bench {

class TSilentNotifier final : public IUserNotifier {
public:
    void ShowMessage(const QString&) override {}
    // Any question gets Ok, so no prompt waits for input.
    TDialogAnswer Ask(TDialogKind, const QString&, const QString&) override { return TDialogAnswer::Ok; }
};

// Every ID comes from the stable number: for s = 3 the stable gets 1003, horse 4 gets 100034 and
// its ration 200034. Because h stays below 10, no two horses share an ID.
inline std::unique_ptr<TStable> BenchStable(int s)
{
    auto stable = std::make_unique<TStable>(QStringLiteral("Stable %1").arg(s));
    stable->SetServerID(1000 + s);
    stable->MealHours = {QStringLiteral("25200"), QStringLiteral("43200"), QStringLiteral("61200"), QStringLiteral("75600")};
    stable->NumberOfMeals = 4;
    stable->SetStableDiaryText(QStringLiteral("Farrier on Monday. Hay delivered on Thursday."));
    for (int f = 0; f < 30; ++f)
        stable->StableFeedList().Add(2000 + f, std::make_unique<TFeedInfo>(0.0, 1.0 + f * 0.1));
    const QDate today = QDate::currentDate();
    for (int h = 0; h < 10; ++h) {
        auto horse = std::make_unique<THorse>(QStringLiteral("Horse %1").arg(h));
        horse->SetServerID(100000 + s * 10 + h);
        horse->FeedList->SetServerID(200000 + s * 10 + h);
        horse->FeedList->FeedListName = QStringLiteral("Ration");
        for (int f = 0; f < 8; ++f) {
            auto info = std::make_unique<TFeedInfo>(0.5 + f, 1.0 + f * 0.1);
            info->Meals = {QStringLiteral("25"), QStringLiteral("25"), QStringLiteral("25"), QStringLiteral("25")};
            // Horse h takes the 8 feeds 2000+h to 2007+h (h = 9 gives 2009 to 2016), all among the
            // stable's 30 feeds.
            horse->FeedList->Add(2000 + (h + f) % 30, std::move(info));
        }
        horse->MealHours = stable->MealHours;
        horse->NumberOfMeals = 4;
        for (int w = 0; w < 12; ++w)
            horse->BodyWeights.Add(DateToDelphiSerial(today.addDays(-30 * w)), 500.0 + w, 1);
        for (int t = 0; t < 3; ++t) {
            auto treatment = std::make_unique<TTreatment>();
            treatment->SetTreatmentName(QStringLiteral("Worming %1").arg(t));
            treatment->SetPlannedDate(today.addDays(30 * t));
            horse->TreatmentList.AddTreatment(std::move(treatment));
        }
        horse->DiaryStream() = QByteArray("Shod on the left fore.");
        stable->AddHorse(std::move(horse));
    }
    return stable;
}

class TRegister {
public:
    // The default of 100 stables gives 1,000 horses.
    explicit TRegister(int Stables = 100)
    {
        TPreferences::SetSpecialFolderOverrides(FDir.path() + QStringLiteral("/Documents"),
                                                FDir.path() + QStringLiteral("/Public"));
        QDir().mkpath(TPreferences::UserDataFolder());
        SetUserNotifier(&FNotifier);
        SetServerOnline(false);
        // Emptied first, so the collection holds only the stables added here.
        Clear();
        for (int s = 0; s < Stables; ++s)
            GStableCollection().AddStable(BenchStable(s));
    }
    ~TRegister()
    {
        Clear();
        SetUserNotifier(nullptr);
        TPreferences::ClearSpecialFolderOverrides();
    }
    // The data root: the folder that holds Documents and Public.
    QString Root() const { return FDir.path(); }
    // Static, so callers can empty the global collection without an instance, as the benchmarks do
    // between runs.
    static void Clear()
    {
        for (TStable* s : GStableCollection().Stables())
            GStableCollection().RemoveStable(s);
    }

private:
    QTemporaryDir FDir;
    TSilentNotifier FNotifier;
};

} // namespace bench
