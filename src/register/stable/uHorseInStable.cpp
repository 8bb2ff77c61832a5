// The horse's members that read the stable owning it (OwnerStablePtr): its name and
// type, its preselected breed, its meal hours, and the meal sync when the horse window
// opens.
#include "register/horse/uHorse.h"

#include "foundation/core/LynvaleClock.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/seams/IHorseWindows.h"
#include "register/seams/IWindowPlacement.h"
#include "register/stable/uStable.h"

void THorse::InitializeNewHorse()
{
    Data.AnimalCategory = acMaintenance;
    Data.Sex = seFemale;
    Data.YoungHorseWeightGainRate = wgNormal;
    Data.YoungHorseWorkIntensity = wiYoungZeroTraining;
    Data.UserDefPastureQualityFactor = 1;
    Data.BirthDate = ClockToday().addDays(-1825);
    Data.HorseImageSource = hiCaveHorse;
    Data.BodyConditionFactor = 1;
    Data.GestationLength = 340;
    Data.MatingDate = QDate();
    Data.PartusDate = QDate();
    BreedID = 0;
    if (!OwnerStablePtr || OwnerStablePtr->PreSelectedBreedGlobalName().isEmpty())
        return;
    const QString name = OwnerStablePtr->PreSelectedBreedGlobalName();
    TBreed* breed = GUserBreeds() ? GUserBreeds()->GetBreed(name) : nullptr;
    if (!breed && GStandardBreeds())
        breed = GStandardBreeds()->GetBreed(name);
    if (breed)
        BreedID = breed->BreedID;
}

QString THorse::StableName() const { return OwnerStablePtr ? OwnerStablePtr->Name() : QString(); }

bool THorse::IsModelHorse() const { return OwnerStablePtr && OwnerStablePtr->IsModelHorseStable; }

void THorse::SyncToStableMealHours()
{
    if (!OwnerStablePtr)
        return;
    NumberOfMeals = OwnerStablePtr->NumberOfMeals;
    MealHours = OwnerStablePtr->MealHours;
    // The stored splits stay as the user made them; a meal the horse had no amount for gets 0.
    for (int id : FeedList->FeedIDs()) {
        TFeedInfo* info = FeedList->GetInfo(id);
        if (!info)
            continue;
        while (info->Meals.size() < NumberOfMeals)
            info->Meals << QStringLiteral("0");
    }
}

void THorse::ShowfrmHorseInfo()
{
    IHorseWindows* windows = HorseWindows();
    if (!windows)
        return;
    if (windows->HasHorseWindow(this)) {
        windows->ShowHorseWindow(this);
        return;
    }
    if (!windows->OpenHorseWindow(this))
        return;
    // A new window steps down from its stable's visible window, 20 px per open horse window.
    IWindowPlacement* placement = WindowPlacement();
    if (placement && OwnerStablePtr && placement->IsStableWindowVisible(OwnerStablePtr) &&
        placement->IsStableWindowNormalState(OwnerStablePtr)) {
        int left = 0;
        int top = 0;
        placement->StableWindowPosition(OwnerStablePtr, left, top);
        const int step = 20 * OwnerStablePtr->VisibleHorseScreenCount();
        placement->PlaceHorseWindow(this, left + step, top + step);
    }
    if (OwnerStablePtr && NumberOfMeals != OwnerStablePtr->NumberOfMeals)
        SyncToStableMealHours();
    windows->ShowHorseWindow(this);
    windows->SetScreenCaption(this);
    ChecksumStart = CheckSumNow();
}
