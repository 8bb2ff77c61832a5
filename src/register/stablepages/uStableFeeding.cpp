/*
 * Gives the stable window's feed-list, quick-list and breed pages their actions and texts without
 * widgets; each function reads or changes a TStable together with the global feed-list and breed
 * collections. Changes to the stable's settings go through NotifyChanged or its setters. Price
 * copies into horse rations go through HorseRationTakesChange, so an open horse window can still
 * decline them. Quick lists are looked up by name in the user collection held by GLnvClasses, so
 * every quick-list function answers empty or null while that holder is empty.
 */
#include "uStableFeeding.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "nutrition/feedlists/uFeedListTexts.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/holder/uLNVClasses.h"
#include "register/horse/uHorse.h"
#include "register/horse/uHorseTakenChanges.h"
#include "register/stable/uStable.h"

#include <QLocale>

namespace {


} // namespace

void DeselectStableQuickFeedList(TStable& Stable)
{
    // An already empty name sends no change notification.
    if (Stable.QuickFeedListName.isEmpty())
        return;
    Stable.QuickFeedListName.clear();
    Stable.NotifyChanged(TStableChange::Settings);
}

void ShowStableFeedList(TStable& Stable)
{
    TFeedList& list = Stable.StableFeedList();
    // The list is completed before the window opens, so the window shows the completed list.
    list.ManageFeedListCompleteness(false, list.FeedListName);
    list.ShowfrmFeedListInfo();
}

void NewStableFeed(TStable& Stable)
{
    TFeedList& list = Stable.StableFeedList();
    list.ShowfrmFeedListInfo();
    // Without a feed-list windows service the page switch is skipped; the info window still opens.
    if (IFeedListWindows* windows = FeedListWindows())
        windows->pcFormChange(&list, IFeedListWindows::pgNewFeed);
}

int SyncStableFeedPrices(TStable& Stable)
{
    int horses = 0;
    // Only active horses are visited; a name the stable cannot resolve, or a horse without a
    // ration, is skipped and not counted.
    for (const QString& name : Stable.ActiveHorseList()) {
        THorse* horse = Stable.GetHorse(name);
        if (!horse || !horse->FeedList)
            continue;
        // An open window of the horse keeps the prices through its "No".
        HorseRationTakesChange(*horse, [&Stable](TFeedList& Ration) {
            Ration.TransferFeedPricesFrom(Stable.StableFeedList(), true);
        });
        // Counted even when no price changed: the result is the number of horses looked at, not
        // the number changed.
        ++horses;
    }
    return horses;
}

QString StableFeedListUpdateText(const TStable& Stable)
{
    // Only the date part of the last update is shown; the breed part is appended after a full stop
    // and three spaces.
    QString text = T("UpdatedTxt") + QStringLiteral(": ") +
                   ShownDateText(Stable.StableFeedList().LastUpdated().date());
    if (const TBreed* breed = PreselectedStableBreed(Stable))
        text += QStringLiteral(".   ") + T("PreselectedBreedTxt") + QStringLiteral(": ") +
                breed->DisplayName(TPreferences::ActiveCountry());
    return text;
}

// ---- quick feed list -----------------------------------------------------------------------

TFeedListCollection* UserQuickFeedLists()
{
    const std::unique_ptr<TLnvClasses>& holder = GLnvClasses();
    // An empty holder makes the result null instead of dereferencing it.
    return holder ? holder->UserFeedListCollection.get() : nullptr;
}

QStringList QuickFeedListNames()
{
    QStringList names;
    if (TFeedListCollection* lists = UserQuickFeedLists())
        lists->GetFeedListNameList(names);
    return names;
}

const TFeedList* StableQuickFeedListSource(const TStable& Stable)
{
    TFeedListCollection* lists = UserQuickFeedLists();
    if (!lists || Stable.QuickFeedListName.isEmpty())
        return nullptr;
    // A name the collection no longer holds yields null, so a deleted list reads as unselected.
    return lists->GetFeedList(Stable.QuickFeedListName).get();
}

QString SelectedQuickListText(const TStable& Stable)
{
    // Three cases: the selected list exists; lists exist but none is selected or the selected one
    // is gone; no lists at all, where the text tells the user to click Settings.
    if (StableQuickFeedListSource(Stable))
        return T("FeedListTxt") + QStringLiteral(": ") + Stable.QuickFeedListName;
    if (!QuickFeedListNames().isEmpty())
        return T("QuickFeedListTxt") + u' ' + TLower("NotSelectedTxt");
    return T("QuickFeedListTxt") + u' ' + TLower("MissingTxt") + QStringLiteral(". ") + T("ClickTxt") + u' ' +
           TLower("SettingsTxt");
}

QStringList QuickFeedListFeedNames(const QString& Name)
{
    QStringList names;
    TFeedListCollection* lists = UserQuickFeedLists();
    const std::shared_ptr<TFeedList> list = lists ? lists->GetFeedList(Name) : nullptr;
    if (list)
        GetFeedNamesTypeSortedAsStringList(*list, names);
    return names;
}

// ---- breed preselection ----------------------------------------------------------------------

TBreed* BreedOfGlobalName(const QString& GlobalName)
{
    if (GlobalName.isEmpty())
        return nullptr;
    // Standard breeds are searched before the user's, so a global name present in both resolves to
    // the standard breed; a collection not yet created is skipped.
    for (const std::unique_ptr<TBreeds>* breeds : {&GStandardBreeds(), &GUserBreeds()})
        if (*breeds)
            if (TBreed* breed = (*breeds)->GetBreed(GlobalName))
                return breed;
    return nullptr;
}

TBreed* PreselectedStableBreed(const TStable& Stable) { return BreedOfGlobalName(Stable.PreSelectedBreedGlobalName()); }

TBreed* PreselectStableBreed(TStable& Stable, const QString& CountryName, bool User)
{
    const std::unique_ptr<TBreeds>& breeds = User ? GUserBreeds() : GStandardBreeds();
    // CountryName is matched in the active country; without a match the stable keeps its previous
    // preselection.
    TBreed* breed = breeds ? breeds->GetBreed(CountryName, TPreferences::ActiveCountry()) : nullptr;
    if (breed)
        Stable.SetPreSelectedBreedGlobalName(breed->GlobalName);
    return breed;
}

QString PreselectedBreedLabel(const TStable& Stable, const TBreed* Breed)
{
    // The parts are separated by CRLF, the stable name first, so the label spans three lines.
    return Stable.Name() + QStringLiteral("\r\n") + T("PreselectedBreedTxt") + QStringLiteral(": \r\n") +
           (Breed ? Breed->DisplayName(TPreferences::ActiveCountry()) : QStringLiteral("-----"));
}
