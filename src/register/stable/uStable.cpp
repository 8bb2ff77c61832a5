/*
 * Implements the stable, which owns its horse collection, the stable feed list, the last selected
 * horse diet, a quick feed list and its horse groups, and passes horse queries on to the
 * collection. Setters change a field only when the value differs and then report the change
 * through NotifyChanged. StartChecksum is taken when the window opens, and UpdateServerIfRequired
 * sends an update only when CheckSumNow has moved away from it. The feed members prune feeds
 * unknown to the catalogue, push a price change into every active horse's ration and build a
 * cumulated list of what the active horses eat.
 */
#include "uStable.h"

#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/text/FormatSettings.h"
#include "register/stable/HorseDict.h"
#include "register/stable/uWholeSave.h"
#include "register/seams/IHorseWindows.h"
#include "register/seams/IStableWindows.h"
#include "register/seams/IWindowPlacement.h"
#include "register/seams/IStableRegister.h"
#include "register/seams/IRegisterServerMirror.h"
#include "nutrition/feedlists/FeedListChanges.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "register/horse/uHorse.h"
#include "register/horse/uHorseTakenChanges.h"
#include "register/stable/uHorseGroups.h"
#include "register/stable/uStableCollection.h"
#include "register/holder/uLNVClasses.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/treatments/uTreatments.h"

#include <QLocale>

#include <utility>

namespace {

// The user's quick feed lists; null before start-up loads them.
TFeedListCollection* UserFeedLists()
{
    // Returns null both when the holder is missing and when it holds no collection; callers treat
    // either case as lists not yet loaded.
    const std::unique_ptr<TLnvClasses>& holder = GLnvClasses();
    return holder ? holder->UserFeedListCollection.get() : nullptr;
}

// A meal-hour entry as seconds; 0 for a text that is no integer.
int StableMealSeconds(const QString& Entry)
{
    bool ok = false;
    // Entries are trimmed before parsing, so " 28800 " gives 28800, while a text such as "8:00"
    // gives 0.
    const int seconds = Entry.trimmed().toInt(&ok);
    return ok ? seconds : 0;
}

quint32 CharCodeSum(const QString& Text)
{
    // Unsigned, so the sum wraps instead of overflowing; for example, "AB" adds 65 + 66 = 131.
    quint32 sum = 0;
    for (const QChar c : Text)
        sum += c.unicode();
    return sum;
}

// Removes from List every feed whose ID the predicate accepts; the predicate may also count what
// it removes, as RemoveIllegalFeeds(THorse&) does.
template <typename Condition> void RemoveFeedsWhere(TFeedList& List, Condition Remove)
{
    for (int id : List.FeedIDs())
        if (Remove(id))
            List.RemoveInfo(id);
}

bool CatalogueLoaded()
{
    // The catalogue counts as loaded only when the working feed collection has at least one feed
    // property, and the pruning in RemoveIllegalFeeds waits for that.
    const std::shared_ptr<TFeedCollection>& working = GFeedCollection();
    return working && working->FeedPropertyCount() > 0;
}

}

TStable::TStable()
    : FHorseCollection(std::make_unique<THorseCollection>()),
      FStableFeedList(std::make_unique<TFeedList>()),
      FLastSelectedHorseDiet(std::make_unique<TFeedList>(QStringLiteral("LastHorseDietTag"))),
      FQuickFeedList(std::make_unique<TFeedList>()),
      FHorseGroups(std::make_unique<THorseGroups>())
{
    // The stable feed list gets its flag and a back pointer to this stable. QuickFeedList later
    // sets the quick list's flag to false after copying a named list into it.
    FStableFeedList->IsStableFeedList = true;
    FStableFeedList->OwnerStable = this;
    FQuickFeedList->IsQuickFeedList = true;
}

TStable::TStable(const QString& AStableName) : TStable()
{
    // SetFeedListName builds the list name from FStableName, so the name must be set first.
    FStableName = AStableName;
    SetFeedListName();
}

TStable::~TStable()
{
    // If a window is still open for this stable, the window layer is told that the stable is being
    // freed.
    IStableWindows* windows = StableWindows();
    if (windows && windows->HasStableWindow(this))
        windows->StableFreed(this);
}

TStableType TStable::StableType() const
{
    // A normal stable flagged as a model-horse stable reports stModelStable. The icon members
    // below read FStableType directly, not this.
    if (FStableType == stNormalStable && IsModelHorseStable)
        return stModelStable;
    return FStableType;
}

int TStable::StableIcon20pix() const
{
    switch (FStableType) {
    case stModelStable:
        return 25;
    case stWebStable:
        return 95;
    default:
        return 24;
    }
}

int TStable::StableHorseIcon20Pix(const THorse& Horse) const
{
    if (FStableType == stModelStable)
        return 28;
    if (FStableType == stWebStable)
        return 94;
    // For a stable of any other type, the horse's icon depends on whether the horse is grazing.
    return Horse.IsGrazing ? 27 : 26;
}

// ---- horses --------------------------------------------------------------------------

int TStable::AddHorse(std::unique_ptr<THorse> AHorse)
{
    // Set before std::move, after which AHorse is empty; the horse's own members read this pointer
    // for its stable name, breed preselection and meal hours.
    AHorse->OwnerStablePtr = this;
    const int key = FHorseCollection->AddHorse(std::move(AHorse));
    NotifyChanged(TStableChange::Horses);
    return key;
}

THorse* TStable::GetHorse(const QString& HorseName) const { return FHorseCollection->GetHorse(HorseName); }

bool TStable::HasHorse(const QString& HorseName) const { return FHorseCollection->HasHorse(HorseName); }

int TStable::GetHorseID(const QString& HorseName) const { return FHorseCollection->GetHorseID(HorseName); }

int TStable::ActiveHorseCount() const { return FHorseCollection->ActiveCount(); }

int TStable::ArchivedHorseCount() const { return FHorseCollection->ArchivedCount(); }

QStringList TStable::ActiveHorseList() const { return FHorseCollection->ActiveHorseNames(); }

QStringList TStable::ArchivedHorseList() const { return FHorseCollection->ArchivedHorseNames(); }

QStringList TStable::TotalHorseNameList() const { return FHorseCollection->TotalHorseNames(); }

void TStable::GetActiveHorsesByCategory(TAnimalCategory AnimalCategory, QStringList& sl) const
{
    FHorseCollection->ForEach([&](const THorse& h) {
        if (!h.IsArchived() && h.Data.AnimalCategory == AnimalCategory)
            sl << h.Name();
    });
}

void TStable::GetFoalingList(QStringList& sl) const
{
    FHorseCollection->ForEach([&](const THorse& h) {
        if (h.IsArchived() || h.Data.AnimalCategory != acPregnant)
            return;
        // Keeps sl ordered by mating date: the horse goes before the first listed horse whose
        // mating date is the same or later, otherwise at the end. With listed mating days 1, 5 and
        // 9, a new day 5 goes in at index 1; names that are not horses of this stable are passed
        // over.
        int at = sl.size();
        for (int i = 0; i < sl.size(); ++i) {
            const THorse* listed = GetHorse(sl.at(i));
            if (listed && listed->Data.MatingDate >= h.Data.MatingDate) {
                at = i;
                break;
            }
        }
        sl.insert(at, h.Name());
    });
}

int TStable::QuarantinedHorseCount() const
{
    int count = 0;
    FHorseCollection->ForEach([&](const THorse& h) {
        if (!h.IsArchived() && h.HasQuarantine())
            ++count;
    });
    return count;
}

int TStable::VisibleHorseScreenCount() const
{
    const IHorseWindows* windows = HorseWindows();
    int count = 0;
    FHorseCollection->ForEach([&](const THorse& h) {
        // Counts the open windows of active horses; THorse::ShowfrmHorseInfo steps a new window 20
        // px for each one.
        if (!h.IsArchived() && windows && windows->HasHorseWindow(&h))
            ++count;
    });
    return count;
}

void TStable::GetPlannedHorseTreatmentsInfo(QStringList& sl) const
{
    TTreatmentList pending;
    for (const QString& name : ActiveHorseList()) {
        THorse* horse = GetHorse(name);
        TTreatment* first = horse ? horse->TreatmentList.FirstPendingTreatment() : nullptr;
        if (!first)
            continue;
        // Each active horse's first pending treatment is copied with the horse's name in Notes, so
        // that a single sort by planned date orders the treatments across all horses.
        auto copy = std::make_unique<TTreatment>();
        copy->TransferValuesFromTreatment(*first);
        copy->SetNotes(name);
        pending.AddTreatment(std::move(copy));
    }
    if (pending.Count() == 0)
        return;
    pending.SortByPlannedDate();
    for (int i = 0; i < pending.Count(); ++i) {
        const TTreatment* t = pending.GetTreatment(i);
        // Each line reads name, ": ", treatment name, ", " and the planned date, written with the
        // C locale in the user's short date format.
        sl << t->Notes() + QStringLiteral(": ") + t->TreatmentName() + QStringLiteral(", ") +
                  QLocale::c().toString(t->PlannedDate(), GFormatSettings().ShortDateFormat);
    }
}

// ---- checksum and server -------------------------------------------------------------

int TStable::CheckSumNow() const
{
    quint32 sum = 0;
    for (const QString& entry : MealHours)
        sum += static_cast<quint32>(StableMealSeconds(entry));
    sum += CharCodeSum(FStableName);
    sum += CharCodeSum(FStableOwner);
    sum += static_cast<quint32>(FServerID);
    sum += static_cast<quint32>(NumberOfMeals);
    sum += 4u;
    // A group or activity edited on the horse groups page is a change of the stable.
    sum += static_cast<quint32>(FHorseGroups->CheckSumNow());
    // The cast back to int may give a negative value; only equality with StartChecksum is ever
    // tested.
    return static_cast<int>(sum);
}

void TStable::UpdateServerIfRequired()
{
    const int now = CheckSumNow();
    // StartChecksum advances only when the update succeeds, so a failed update is tried again on
    // the next call.
    if (now != StartChecksum && ServerUpdate())
        StartChecksum = now;
}

TServerOperationResult TStable::ServerCreate()
{
    return RegisterServerMirror().ServerCreateStable(UserAccount().UserID, *this);
}

bool TStable::ServerUpdate()
{
    // A stable the server does not know yet has nothing to update (registration sends it).
    if (!ServerOnline() || FServerID <= 0)
        return false;
    return RegisterServerMirror().ServerUpdateStable(UserAccount().UserID, FServerID, *this);
}

void TStable::ClearServerIDs()
{
    FServerID = 0;
    FExternalServerID.clear();
    // Clears this stable's IDs and those of every horse in the collection, archived ones included.
    FHorseCollection->ForEach([](THorse& h) { h.ClearServerIDs(); });
}

void TStable::PostStableMobileHtmlReport(const QString& HTMLReport)
{
    // Only a stable with an external server ID posts the report, and any status other than 201
    // shows the user a reminder.
    if (FExternalServerID.isEmpty())
        return;
    if (RegisterServerMirror().ServerPostStableHTMLReport(*this, HTMLReport) != 201)
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("RememberToSaveHorseTxt")));
}

bool TStable::StoreWithOwner()
{
    // The TOwnStoreScope on the stable feed list spans the whole SaveUserData call.
    const TOwnStoreScope storing(FStableFeedList.get());
    return GStableCollection().SaveUserData(QStringLiteral("Stable feed list"));
}

// ---- window --------------------------------------------------------------------------

void TStable::ShowfrmStableInfo()
{
    IStableWindows* windows = StableWindows();
    if (!windows)
        return;
    if (windows->HasStableWindow(this)) {
        windows->ShowStableWindow(this);
        return;
    }
    if (!windows->OpenStableWindow(this))
        return;
    // The offset grows 20 px per visible stable window, starting from 0: a count of 1 gives 0, and
    // a count of 3 gives 40 for both left and top.
    const int offset = (StableRegister().VisibleStableScreenCount() - 1) * 20;
    if (IWindowPlacement* placement = WindowPlacement())
        placement->PlaceStableWindow(this, offset, offset);
    // Taken when the window opens, so that edits made in it are measured against this state by
    // UpdateServerIfRequired.
    StartChecksum = CheckSumNow();
    windows->ShowStableWindow(this);
}

void TStable::NotifyChanged(TStableChanges What) { RegisterNotifier().NotifyStableChanged(this, What); }

void TStable::SetName(const QString& Value)
{
    if (FStableName == Value)
        return;
    FStableName = Value;
    NotifyChanged(TStableChange::Name);
}

void TStable::SetStableOwner(const QString& Value)
{
    if (FStableOwner == Value)
        return;
    FStableOwner = Value;
    NotifyChanged(TStableChange::Settings);
}

void TStable::SetPreSelectedBreedGlobalName(const QString& Value)
{
    if (FPreSelectedBreedGlobalName == Value)
        return;
    FPreSelectedBreedGlobalName = Value;
    NotifyChanged(TStableChange::Settings);
}

void TStable::SetStableType(TStableType Value)
{
    if (FStableType == Value)
        return;
    FStableType = Value;
    // A change of type is reported as a change of name.
    NotifyChanged(TStableChange::Name);
}

void TStable::SetStableDiaryText(const QString& Value)
{
    // The diary is held and compared as UTF-8 bytes, so setting the same text sends no
    // notification.
    const QByteArray diary = Value.toUtf8();
    if (FStableDiary == diary)
        return;
    FStableDiary = diary;
    NotifyChanged(TStableChange::Diary);
}

// ---- feed lists and meal hours -------------------------------------------------------

QString TStable::GetStableFeedListName() const
{
    // For a stable named Home, the name is the translated FeedListTxt word, "_" and "Home", so it
    // follows the active language.
    return TranslateText(QStringLiteral("FeedListTxt")) + QStringLiteral("_") + FStableName;
}

void TStable::SetFeedListName()
{
    const QString name = GetStableFeedListName();
    // Only a name that differs is stored and passed to FeedListChanged.
    if (FStableFeedList->FeedListName == name)
        return;
    FStableFeedList->FeedListName = name;
    FeedListChanged(FStableFeedList.get());
}

void TStable::InitializeFeedListWithGuarantyFeeds()
{
    const std::shared_ptr<TFeedCollection>& working = GFeedCollection();
    if (!working)
        return;
    // The list is emptied before the guaranty feeds are added, so no earlier feed remains; without
    // a working feed collection nothing changes.
    FStableFeedList->Clear();
    FStableFeedList->RepresentGuarantyFeedsInFeedCollection(working.get());
}

void TStable::RemoveIllegalFeeds(TIllegalFeedsMode Mode)
{
    // An imported stable is pruned without the catalogue check: the stable list drops feeds
    // missing from the feed collection, the last diet applies its own rule, and each horse's list
    // loses every negative feed ID.
    if (Mode == ifImportedStable) {
        FStableFeedList->RemoveFeedsNotInFeedCollection();
        FLastSelectedHorseDiet->RemoveIllegalFeeds();
        FHorseCollection->ForEach([](THorse& h) {
            if (!h.FeedList)
                return;
            RemoveFeedsWhere(*h.FeedList, [](int id) { return id < 0; });
            h.FeedList->InitMissingFeedCount();
        });
        return;
    }
    // In the other mode nothing is pruned until the catalogue has feed properties.
    if (!CatalogueLoaded())
        return;
    const auto unknown = [](int id) { return !TFeedList::KnownToUserCollections(id); };
    RemoveFeedsWhere(*FStableFeedList, unknown);
    RemoveFeedsWhere(*FLastSelectedHorseDiet, unknown);
    FHorseCollection->ForEach([&](THorse& h) {
        if (!h.FeedList)
            return;
        RemoveFeedsWhere(*h.FeedList, unknown);
        // Runs for every horse that has a feed list, whether or not anything was removed.
        h.FeedList->InitMissingFeedCount();
    });
}

int TStable::RemoveIllegalFeeds(THorse& Horse)
{
    if (!Horse.FeedList || !CatalogueLoaded())
        return 0;
    int removed = 0;
    // Counts removals inside the predicate, so the caller learns how many feeds left the horse's
    // list; it returns 0 when the list is missing or the catalogue is not loaded.
    RemoveFeedsWhere(*Horse.FeedList, [&removed](int id) {
        const bool unknown = !TFeedList::KnownToUserCollections(id);
        removed += unknown ? 1 : 0;
        return unknown;
    });
    if (removed > 0)
        Horse.FeedList->InitMissingFeedCount();
    return removed;
}

bool TStable::IsFeedInUseByHorses(int FeedID) const
{
    bool used = false;
    FHorseCollection->ForEach([&](const THorse& h) {
        if (h.FeedList && h.FeedList->HasFeedID(FeedID))
            used = true;
    });
    return used;
}

void TStable::BroadcastFeedprice(int FeedID, double NewPrice, const TFeedpriceNotes& Notes)
{
    FHorseCollection->ForEach([&](THorse& h) {
        if (h.IsArchived() || !h.FeedList || !h.FeedList->HasFeedID(FeedID))
            return;
        // Only active horses whose feed list holds the feed are changed. before is the price from
        // the horse's feed list, and storedBefore starts as the same value.
        const double before = h.FeedList->GetPrice(FeedID);
        double storedBefore = before;
        // Every ration passed in that holds the feed gets NewPrice, and one that is not h.FeedList
        // supplies storedBefore for Notes.HorsePrice.
        HorseRationTakesChange(h, [&](TFeedList& Ration) {
            if (!Ration.HasFeedID(FeedID))
                return;
            if (&Ration != h.FeedList.get())
                storedBefore = Ration.GetPrice(FeedID);
            Ration.SetPrice(FeedID, NewPrice);
        });
        if (Notes.HorsePrice)
            Notes.HorsePrice(h, before, storedBefore);
    });
    // BeforeFile and AfterFile bracket the save; AfterFile still runs when the save throws an
    // ELynvaleException, because that is caught and shown.
    if (Notes.BeforeFile)
        Notes.BeforeFile();
    try {
        SaveAsLocalFile();
    } catch (const ELynvaleException& e) {
        UserNotifier().ShowMessage(e.Message());
    }
    if (Notes.AfterFile)
        Notes.AfterFile();
}

TFeedList& TStable::StableFeedRequirementsList()
{
    // Created on first use and reused afterwards. Each call clears and rebuilds it, so a reference
    // kept from an earlier call sees the new contents.
    if (!FCumulatedStableFeedList)
        FCumulatedStableFeedList = std::make_unique<TFeedList>();
    TFeedList& cumulated = *FCumulatedStableFeedList;
    cumulated.Clear();
    for (const QString& name : ActiveHorseList()) {
        const THorse* horse = GetHorse(name);
        if (!horse || !horse->FeedList)
            continue;
        for (int id : horse->FeedList->FeedIDs()) {
            // A feed eaten by several horses gets one entry with their kilos summed; for example,
            // 2 kg and 3 kg give 5 kg.
            if (!cumulated.HasFeedID(id))
                cumulated.Add(id, std::make_unique<TFeedInfo>());
            cumulated.GetInfo(id)->AddKilo(horse->FeedList->GetKilo(id));
        }
    }
    // Prices come from the stable feed list, and a feed missing there keeps whatever price its new
    // TFeedInfo had.
    for (int id : cumulated.FeedIDs())
        if (FStableFeedList->HasFeedID(id))
            cumulated.GetInfo(id)->SetPrice(FStableFeedList->GetPrice(id));
    return cumulated;
}

// Rebuilds the cumulated list on every call before summing its price.
double TStable::StableFeedCostPerDay() { return StableFeedRequirementsList().RationPrice(); }

void TStable::SetLastSelectedDiet(const TFeedList& FeedList)
{
    FLastSelectedHorseDiet->Clear();
    for (int id : FeedList.FeedIDs()) {
        std::unique_ptr<TFeedInfo> info = FeedList.GetInfoCopy(id);
        // Only the choice of feeds is kept: every copied feed's kilos are set to 0.
        info->SetKilo(0.0);
        FLastSelectedHorseDiet->Add(id, std::move(info));
    }
}

TFeedList& TStable::QuickFeedList()
{
    // Cleared on every call and then refilled from the named user list; a name not found is
    // dropped, so later calls return an empty list.
    FQuickFeedList->Clear();
    if (QuickFeedListName.isEmpty())
        return *FQuickFeedList;
    // Before the user's lists are loaded the link is kept.
    TFeedListCollection* lists = UserFeedLists();
    if (!lists)
        return *FQuickFeedList;
    const std::shared_ptr<TFeedList> source = lists->GetFeedList(QuickFeedListName);
    if (source) {
        FQuickFeedList->CreateCopyFeedList(*source);
        FQuickFeedList->IsQuickFeedList = false;
    } else {
        QuickFeedListName.clear();
    }
    return *FQuickFeedList;
}

void TStable::SetActiveQuickFeedList(const QString& FeedListName)
{
    TFeedListCollection* lists = UserFeedLists();
    // An unknown name or lists not yet loaded change nothing, not even the current quick list.
    const std::shared_ptr<TFeedList> source = lists ? lists->GetFeedList(FeedListName) : nullptr;
    if (!source)
        return;
    FQuickFeedList->Clear();
    // All of the source's feeds are selected first, so the transfer takes the whole list.
    source->SelectAllFeeds();
    FQuickFeedList->TransferSelectedFeedInfos(*source);
    FQuickFeedList->FeedListName = source->FeedListName;
    // The settings change is announced only for a new name; choosing the same list again still
    // refreshes the copy.
    if (QuickFeedListName == source->FeedListName)
        return;
    QuickFeedListName = source->FeedListName;
    NotifyChanged(TStableChange::Settings);
}

void TStable::InitializeMealhours()
{
    // Entries are seconds since midnight, as MealsReportText reads them: 28800 is 08:00, followed
    // by 12:00, 16:00 and 20:00. They are appended, so NumberOfMeals also counts any entries
    // already in the list.
    MealHours << QStringLiteral("28800") << QStringLiteral("43200") << QStringLiteral("57600")
              << QStringLiteral("72000");
    NumberOfMeals = MealHours.size();
}

QString TStable::MealsReportText() const
{
    QString text = QString::number(NumberOfMeals) + QStringLiteral(" ") + TranslateText(QStringLiteral("MealsTxt")) + KCRLF;
    for (int i = 0; i < MealHours.size(); ++i) {
        // An entry of exactly "0" is skipped while meal numbers keep their positions, so the text
        // can go from meal 1 straight to meal 3.
        if (MealHours.at(i) == QStringLiteral("0"))
            continue;
        const int seconds = StableMealSeconds(MealHours.at(i));
        // For example, 43200 seconds gives 12 hours and 0 minutes, written "12:00", directly after
        // the translated MealTxt word and the meal number.
        text += TranslateText(QStringLiteral("MealTxt")) + QString::number(i + 1) + QStringLiteral(": ") +
                QStringLiteral("%1:%2").arg(seconds / 3600, 2, 10, QLatin1Char('0')).arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0')) +
                QStringLiteral("   ");
    }
    return text;
}

bool TStable::StableHasHorseWithMeals() const
{
    for (const QString& name : ActiveHorseList()) {
        THorse* horse = GetHorse(name);
        if (!horse || !horse->FeedList)
            continue;
        // SetTempMealAllocations runs before HasAllocatedMeals is asked, and the loop stops at the
        // first active horse with allocated meals.
        horse->FeedList->SetTempMealAllocations();
        if (horse->FeedList->HasAllocatedMeals())
            return true;
    }
    return false;
}
