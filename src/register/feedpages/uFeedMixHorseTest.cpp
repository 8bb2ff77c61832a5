/*
 * Lets a saved feed mix be tried on a horse. SelectStable and SelectHorse store only names, and
 * Stable and Horse look the objects up again through the stable register on each call.
 * SelectStable therefore has to come before SelectHorse, which searches only the chosen stable.
 * Test asks the user first. It then adds the feed through AddMixFeedToHorseRation and opens the
 * horse window on its allocation page.
 */
#include "uFeedMixHorseTest.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horse/uHorse.h"
#include "register/horse/uHorseTakenChanges.h"
#include "register/notify/uRegisterNotifier.h"
#include "register/seams/IHorseWindows.h"
#include "register/seams/IStableRegister.h"
#include "register/stable/uStable.h"

void AddMixFeedToHorseRation(THorse& Horse, int FeedID, bool IncludePrice, double Price)
{
    // A horse without a ration gets an empty one, so the change below has a list to work on.
    if (!Horse.FeedList)
        Horse.FeedList = std::make_unique<TFeedList>();
    // An open window of the horse keeps the feed through its Yes and its No.
    HorseRationTakesChange(Horse, [&](TFeedList& Ration) {
        Ration.Add(FeedID, std::make_unique<TFeedInfo>());
        if (IncludePrice)
            Ration.SetPrice(FeedID, Price);
    });
    // Sent after the change, so listeners see the new entry.
    RegisterNotifier().NotifyHorseChanged(&Horse, THorseChange::Ration);
}

bool TFeedMixHorseTest::SelectStable(const QString& StableName, QStringList& HorseNames)
{
    FStableName = StableName;
    // A new stable drops the earlier horse, which could belong to another stable.
    FHorseName.clear();
    TStable* stable = Stable();
    if (!stable || stable->ActiveHorseCount() == 0) {
        UserNotifier().ShowMessage(StableName + QStringLiteral(": ") + T("NoHorsesAvailableTxt"));
        return false;
    }
    StableRegister().GetHorseNames(StableName, HorseNames);
    return true;
}

bool TFeedMixHorseTest::SelectHorse(const QString& HorseName)
{
    FHorseName = HorseName;
    // An unknown name leaves no horse chosen rather than a name that finds nothing.
    if (!Horse())
        FHorseName.clear();
    return !FHorseName.isEmpty();
}

TStable* TFeedMixHorseTest::Stable() const
{
    return FStableName.isEmpty() ? nullptr : StableRegister().GetStable(FStableName);
}

THorse* TFeedMixHorseTest::Horse() const
{
    TStable* stable = Stable();
    return stable && !FHorseName.isEmpty() ? stable->GetHorse(FHorseName) : nullptr;
}

QString TFeedMixHorseTest::TestCaption() const
{
    return Horse() ? T("TestTxt") + QStringLiteral(": ") + FHorseName : T("HorseNotSelectedTxt");
}

bool TFeedMixHorseTest::Test(int FeedID, const QString& FeedName, bool IncludePrice, double Price)
{
    THorse* horse = Horse();
    // A FeedID of 0 counts as nothing to test and gets the same message.
    if (!horse || FeedID == 0) {
        UserNotifier().ShowMessage(T("HorseNotSelectedTxt"));
        return false;
    }
    const QString caption = T("TestTxt") + QStringLiteral(" ") + TranslateNoun(QStringLiteral("FeedTxt")) +
                            QStringLiteral(" ") + FeedName;
    const QString text = T("FeedTxt") + QStringLiteral(": ") + FeedName + KCRLF + T("HorseTxt") + QStringLiteral(": ") +
                         FHorseName + KCRLF + T("StableTxt") + QStringLiteral(": ") + FStableName;
    // Any answer but Yes ends with the ration untouched.
    if (UserNotifier().Ask(TDialogKind::YesCancel, caption, text) != TDialogAnswer::Yes)
        return false;
    AddMixFeedToHorseRation(*horse, FeedID, IncludePrice, Price);
    horse->ShowfrmHorseInfo();
    // The allocation page is shown only when the horse-window seam is present.
    if (IHorseWindows* windows = HorseWindows())
        windows->ShowAllocateFeedPage(horse);
    return true;
}
