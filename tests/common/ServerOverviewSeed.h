#pragma once
// The user's data behind the server overview's tests, made through the register's own
// create calls on a fresh stand-in: two stables ("North Yard" with Bella and Comet,
// "South Yard" with Dancer), Bella with two rations of different dates, the older one
// created last, the other named "O'Brien's mix". The stables are the user's (in
// GStableCollection) and the recording main window's tree.

#include "common/DevServer.h"
#include "foundation/server/LynvaleHttp.h"
#include "common/RecordingMobilePageBuilder.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingMainWindowServices.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QDate>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>

struct TServerOverviewSeed {
    static constexpr int KUser = 1001;

    TStable* North = nullptr;
    TStable* South = nullptr;
    THorse* Bella = nullptr;
    THorse* Comet = nullptr;
    THorse* Dancer = nullptr;
    int WinterHayID = 0;
    int OBriensMixID = 0;

    // Seeds the stand-in that the program's addresses point at.
    void Seed(TRecordingMainWindowServices& Services)
    {
        QDir().mkpath(TPreferences::UserDataFolder());
        QDir().mkpath(TPreferences::TempFolder());
        UserAccount().UserID = KUser;
        SetServerOnline(true);
        North = AddStable(Services, QStringLiteral("North Yard"));
        South = AddStable(Services, QStringLiteral("South Yard"));
        Bella = AddHorse(*North, QStringLiteral("Bella"));
        Comet = AddHorse(*North, QStringLiteral("Comet"));
        Dancer = AddHorse(*South, QStringLiteral("Dancer"));
        OBriensMixID = AddRation(*Bella, QStringLiteral("O'Brien's mix"), QDate(2025, 3, 5));
        WinterHayID = AddRation(*Bella, QStringLiteral("Winter hay"), QDate(2025, 1, 10));
    }

    static TStable* AddStable(TRecordingMainWindowServices& Services, const QString& Name)
    {
        auto owned = std::make_unique<TStable>(Name);
        TStable* stable = owned.get();
        GStableCollection().AddStable(std::move(owned));
        Services.Tree << stable;
        EXPECT_TRUE(GServerStableCollection().ServerCreateStable(KUser, *stable).Success) << Name.toStdString();
        return stable;
    }
    static THorse* AddHorse(TStable& Stable, const QString& Name)
    {
        auto owned = std::make_unique<THorse>(Name);
        THorse* horse = owned.get();
        Stable.AddHorse(std::move(owned));
        EXPECT_TRUE(horse->ServerCreate(0).Success) << Name.toStdString();
        return horse;
    }
    // Creates Horse's current ration under Name, dated Date; answers its server ID.
    static int AddRation(THorse& Horse, const QString& Name, const QDate& Date)
    {
        Horse.FeedList->FeedListName = Name;
        if (!Horse.FeedList->HasFeedID(12))
            Horse.FeedList->Add(12, std::make_unique<TFeedInfo>(3.0, 0.0));
        Horse.FeedList->SetLastUpdated(QDateTime(Date, QTime(12, 0)));
        Horse.CreateRationOnServer();
        EXPECT_GT(Horse.FeedList->ServerID(), 0) << Name.toStdString();
        return Horse.FeedList->ServerID();
    }
};

// A fresh stand-in (its own state folder) for every test, seeded as above; the waits
// between retries are shortened.
class TServerOverviewSeededTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.Start()) << Server.Error().toStdString();
        Server.UseForClient();
        SetHttpWaitHook([](int) {});
        Seed.Seed(Services);
        ASSERT_FALSE(HasFailure());
    }
    void TearDown() override
    {
        SetHttpWaitHook({});
        TDevServerProcess::RestoreClient();
    }

    TTempDataRoot Root;
    TDevServerProcess Server;
    TRecordingNotifier Notifier;
    TRecordingMainWindowServices Services;
    TRecordingMobilePageBuilder Pages;
    TServerOverviewSeed Seed;
};
