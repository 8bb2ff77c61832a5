/*
 * Passes feed prices from one feed list to others and can undo what a price edit passed on.
 * Recipients are found by name in the feed list tree or among the quick lists. EditFeedPrice sets
 * a price in a list, in its stable's horses and in the named recipients, and notes each change and
 * each stable file write in a TPricesPassedOn. That record is later either forgotten (Keep),
 * written again into the list's own stable file (Stored) or reversed (TakeBack). SharePrices
 * copies chosen prices in bulk. The remaining functions build candidate names, sorted brand rows
 * and message texts.
 */
#include "uFeedPriceSharing.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/FeedListChanges.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"
#include "register/horse/uHorseTakenChanges.h"
#include "register/holder/uLNVClasses.h"
#include "register/stable/HorseDict.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {


TFeedListCollection* QuickLists()
{
    auto& holder = GLnvClasses();
    // Null when the class holder has not been created.
    return holder ? holder->UserFeedListCollection.get() : nullptr;
}

QStringList QuickListNames()
{
    QStringList names;
    if (TFeedListCollection* quick = QuickLists())
        quick->GetFeedListNameList(names);
    return names;
}

TStable* OwningStable(const TFeedList& List)
{
    // Null for a list that is not a stable list or whose owner is not a TStable.
    return List.IsStableFeedList ? dynamic_cast<TStable*>(List.OwnerStable) : nullptr;
}

// The active horses of Stable holding FeedID take Price.
void SetPriceInHorses(TStable& Stable, int FeedID, double Price)
{
    // Only active horses are changed. The ration is checked before the change and again inside it,
    // because the callback can receive a version of the ration other than the live one.
    for (const QString& name : Stable.ActiveHorseList())
        if (THorse* horse = Stable.GetHorse(name))
            if (horse->FeedList && horse->FeedList->HasFeedID(FeedID))
                HorseRationTakesChange(*horse, [&](TFeedList& Ration) {
                    if (Ration.HasFeedID(FeedID))
                        Ration.SetPrice(FeedID, Price);
                });
}

// Recipient takes From's prices of FeedIDs: a feed it holds its price, one it lacks (with
// CopyMissing) an entry of 0 kg at that price.
void TakePrices(TFeedList& Recipient, const TFeedList& From, const QList<int>& FeedIDs, bool CopyMissing)
{
    // Feeds that From lacks are skipped, whether or not Recipient has them.
    for (int id : FeedIDs) {
        if (!From.HasFeedID(id))
            continue;
        const double price = From.GetPrice(id);
        if (Recipient.HasFeedID(id))
            Recipient.SetPrice(id, price);
        else if (CopyMissing)
            Recipient.Add(id, std::make_unique<TFeedInfo>(0.0, price));
    }
}

// Whether TakePrices gives Recipient any of the prices.
bool TakesAnyPrice(const TFeedList& Recipient, const TFeedList& From, const QList<int>& FeedIDs, bool CopyMissing)
{
    // Uses the same conditions as TakePrices, so a recipient that would not change is left alone.
    for (int id : FeedIDs)
        if (From.HasFeedID(id) && (CopyMissing || Recipient.HasFeedID(id)))
            return true;
    return false;
}

// Equal as a list's file keeps a price (five decimals): a price read back from a mirror or
// a horse window's last saved version is the price that was passed.
bool SamePrice(double A, double B)
{
    // Half of the last stored decimal (0.00001). Example: 2.123456 is kept as 2.12346, which
    // differs by 0.000004 and so counts as the same price.
    return std::abs(A - B) < 0.000005;
}

// Target's price of FeedID goes from Passed back to Before where it still holds Passed;
// true when it did.
bool PutBack(TFeedList& Target, int FeedID, double Passed, double Before)
{
    // A price that has been changed again since it was passed is left as it is.
    if (!Target.HasFeedID(FeedID) || !SamePrice(Target.GetPrice(FeedID), Passed))
        return false;
    Target.SetPrice(FeedID, Before);
    return true;
}

// Writes Stable's own file, as BroadcastFeedprice does (a failure is told).
void SaveStableFile(const TStable& Stable)
{
    try {
        Stable.SaveAsLocalFile();
    } catch (const ELynvaleException& e) {
        UserNotifier().ShowMessage(e.Message());
    }
}

// Stable's horses take Price and its file is written (BroadcastFeedprice), what went noted in
// PassedOn for Target's window.
void PassToHorses(const TFeedList& Target, TStable& Stable, int FeedID, double Price, TPricesPassedOn* PassedOn)
{
    // The callbacks are set only when PassedOn is given. They capture locals by reference and are
    // used only during BroadcastFeedprice below.
    TStable::TFeedpriceNotes notes;
    if (PassedOn) {
        notes.HorsePrice = [&](const THorse& Horse, double Before, double StoredBefore) {
            PassedOn->NotePrice(Target, &Horse, FeedID, Before, StoredBefore, Price);
        };
        notes.BeforeFile = [&] { PassedOn->NoteFileBefore(Target, Stable); };
        notes.AfterFile = [&] { PassedOn->NoteFileWritten(Stable); };
    }
    Stable.BroadcastFeedprice(FeedID, Price, notes);
}

// The list that was Noted: List itself, or a list of the tree (under whatever name it has
// now); null when it is gone.
TFeedList* NotedList(const TFeedList* Noted, TFeedList& List)
{
    // Lists are compared by address, so a renamed list is still found. A list outside the tree is
    // found only when it is List itself.
    if (Noted == &List)
        return &List;
    QStringList names;
    FeedListLookup().GetAllFeedListNames(names);
    for (const QString& name : names)
        if (TFeedList* list = FeedListLookup().FindFeedListNode(name); list == Noted)
            return list;
    return nullptr;
}

// Stable's horse Noted; null when it left the stable.
THorse* NotedHorse(const TStable& Stable, const THorse* Noted)
{
    // Noted is only compared by address and never dereferenced.
    THorse* found = nullptr;
    Stable.HorseCollection().ForEach([&](THorse& h) {
        if (&h == Noted)
            found = &h;
    });
    return found;
}

// An empty array when the file cannot be opened.
QByteArray FileHash(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

QString FeedName(int FeedID, const TFeedList& List)
{
    const TFeedProperties* props = List.FeedCollectionProperty(FeedID);
    // Falls back to the ID as text when the feed has no properties.
    return props ? props->FeedName : QString::number(FeedID);
}

} // namespace

// The tree is searched first, so a tree list hides a quick list of the same name.
TFeedList* FindPriceRecipient(const QString& Name)
{
    if (TFeedList* list = FeedListLookup().FindFeedListNode(Name))
        return list;
    if (TFeedListCollection* quick = QuickLists())
        return quick->GetFeedList(Name).get();
    return nullptr;
}

QStringList PriceRecipientNames(int Kind, const TFeedList& Own)
{
    QStringList tree;
    FeedListLookup().GetAllFeedListNames(tree);
    QStringList candidates;
    // An unknown Kind gives no candidates.
    switch (Kind) {
    case rkAllFeedLists:
        candidates = tree + QuickListNames();
        break;
    case rkStableFeedLists:
        for (const QString& name : tree)
            if (TFeedList* list = FeedListLookup().FindFeedListNode(name); list && list->IsStableFeedList)
                candidates << name;
        break;
    case rkQuickFeedLists:
        candidates = QuickListNames();
        break;
    case rkGlobalFeedLists:
        for (const QString& name : tree)
            if (TFeedList* list = FeedListLookup().FindFeedListNode(name); list && !list->IsStableFeedList)
                candidates << name;
        break;
    default:
        break;
    }
    const TFeedList* guaranty = FeedListLookup().GetGuarantyFeedList();
    QStringList names;
    for (const QString& name : candidates) {
        // Own and the guaranty list are excluded by name here and again by identity below.
        // Duplicates, such as a quick list named like a tree list, appear once.
        if (name == Own.FeedListName || (guaranty && name == guaranty->FeedListName) || names.contains(name))
            continue;
        const TFeedList* list = FindPriceRecipient(name);
        if (list == &Own || (list && list->IsGuarantyFeedList))
            continue;
        names << name;
    }
    return names;
}

int PriceRecipientGlyph(const QString& Name)
{
    const TFeedList* list = FindPriceRecipient(Name);
    if (!list)
        return -1;
    // The checks run in this order, so a list with several flags takes the first matching glyph.
    if (list->IsQuickFeedList)
        return 85;
    if (list->IsMixFeedList)
        return 34;
    if (list->IsStableFeedList)
        return 33;
    return 30;
}

QList<int> BrandPriceRows(const TFeedList& List, int BrandID, bool Alphabetic)
{
    QList<int> rows;
    for (int id : List.FeedIDs())
        if (const TFeedProperties* props = List.FeedCollectionProperty(id); props && props->BrandID == BrandID)
            rows << id;
    // Higher prices come first, with equal prices ordered by name without case; in alphabetic mode
    // only the name counts. stable_sort keeps list order for equal names.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        if (!Alphabetic && List.GetPrice(a) != List.GetPrice(b))
            return List.GetPrice(a) > List.GetPrice(b);
        return FeedName(a, List).compare(FeedName(b, List), Qt::CaseInsensitive) < 0;
    });
    return rows;
}

void EditFeedPrice(TFeedList& List, int FeedID, double Price, bool ChangeInHorses, const QStringList& Recipients,
                   TPricesPassedOn* PassedOn)
{
    // An absent feed changes nothing, not even in the recipients.
    if (!List.HasFeedID(FeedID))
        return;
    List.SetPrice(FeedID, Price);
    FeedListChanged(&List);
    // Horses and the stable file are updated only for a stable-owned list and only with
    // ChangeInHorses.
    if (TStable* stable = OwningStable(List); stable && ChangeInHorses)
        PassToHorses(List, *stable, FeedID, Price, PassedOn);
    for (const QString& name : Recipients) {
        // Recipients are looked up in the tree only, so quick list names are skipped here.
        TFeedList* recipient = FeedListLookup().FindFeedListNode(name);
        if (!recipient || recipient == &List || !recipient->HasFeedID(FeedID))
            continue;
        const double before = recipient->GetPrice(FeedID);
        double storedBefore = before;
        FeedListTakesChange(*recipient, [&](TFeedList& Target) {
            if (!Target.HasFeedID(FeedID))
                return;
            // A callback on a list other than recipient receives the window's stored version,
            // whose price becomes StoredBefore.
            if (&Target != recipient)
                storedBefore = Target.GetPrice(FeedID);
            Target.SetPrice(FeedID, Price);
        });
        if (PassedOn)
            PassedOn->NotePrice(*recipient, nullptr, FeedID, before, storedBefore, Price);
        if (TStable* stable = OwningStable(*recipient)) {
            if (ChangeInHorses)
                PassToHorses(*recipient, *stable, FeedID, Price, PassedOn);
            else {
                if (PassedOn)
                    PassedOn->NoteFileBefore(*recipient, *stable);
                SaveStableFile(*stable);
                if (PassedOn)
                    PassedOn->NoteFileWritten(*stable);
            }
        }
    }
}

// ---- what a window's typing passed on ----------------------------------------------------

void TPricesPassedOn::NotePrice(const TFeedList& Target, const THorse* Horse, int FeedID, double Before,
                                double StoredBefore, double Passed)
{
    // A note is skipped only when both the live and the stored price already equalled Passed.
    if (SamePrice(Before, Passed) && SamePrice(StoredBefore, Passed))
        return;
    FPrices.append({&Target, Horse, FeedID, Before, StoredBefore, Passed});
}

void TPricesPassedOn::NoteFileBefore(const TFeedList& Target, const TStable& Stable)
{
    const QString fileName = Stable.StableFileName();
    // The first note for a file wins, so Existed tells whether the file was there before the first
    // write.
    for (const TWrittenFile& file : std::as_const(FFiles))
        if (file.FileName == fileName)
            return;
    FFiles.append({&Target, fileName, QFile::exists(fileName), {}});
}

void TPricesPassedOn::NoteFileWritten(const TStable& Stable)
{
    const QString fileName = Stable.StableFileName();
    // The hash after the write lets TakeBack see whether anything wrote the file afterwards.
    for (TWrittenFile& file : FFiles)
        if (file.FileName == fileName)
            file.Left = FileHash(fileName);
}

void TPricesPassedOn::Keep()
{
    FPrices.clear();
    FFiles.clear();
}

void TPricesPassedOn::Stored(TFeedList& List)
{
    // Only the list's own stable's file holds what the store changed.
    const TStable* own = OwningStable(List);
    // Only files of List's own stable that still exist are written again.
    for (const TWrittenFile& file : std::as_const(FFiles)) {
        if (!own || file.List != &List || !QFile::exists(file.FileName))
            continue;
        try {
            own->Savetofile(file.FileName);
        } catch (const ELynvaleException& e) {
            UserNotifier().ShowMessage(e.Message());
        }
    }
    Keep();
}

void TPricesPassedOn::TakeBack(TFeedList& List)
{
    bool registerBack = false;
    QList<TFeedList*> listFiles;
    // Undone newest first. Example: a price passed as 5 and then as 6 goes from 6 back to 5, then
    // from 5 back to its first value, since PutBack needs the current price to equal Passed.
    for (auto it = FPrices.crbegin(); it != FPrices.crend(); ++it) {
        const TPassedPrice& passed = *it;
        TFeedList* target = NotedList(passed.List, List);
        if (!target)
            continue;
        if (passed.Horse) {
            const TStable* stable = OwningStable(*target);
            THorse* horse = stable ? NotedHorse(*stable, passed.Horse) : nullptr;
            if (!horse || !horse->FeedList)
                continue;
            // The ration, and its open window's last saved version.
            bool back = false;
            HorseRationTakesChange(*horse, [&](TFeedList& Ration) {
                // The live ration gets Before, and the window's saved version StoredBefore.
                const bool live = &Ration == horse->FeedList.get();
                if (PutBack(Ration, passed.FeedID, passed.Passed, live ? passed.Before : passed.StoredBefore))
                    back = true;
            });
            // A changed horse ration makes the user data to be saved below.
            registerBack = registerBack || back;
            continue;
        }
        // The list, and its open window's mirror.
        bool back = PutBack(*target, passed.FeedID, passed.Passed, passed.Before);
        if (back)
            FeedListChanged(target);
        ApplyToMirrorXML(*target, [&](TFeedList& Stored) {
            if (PutBack(Stored, passed.FeedID, passed.Passed, passed.StoredBefore))
                back = true;
        });
        if (!back)
            continue;
        // Stable lists are saved through the user data, tree lists through their own file, and
        // quick lists by neither.
        if (target->IsStableFeedList)
            registerBack = true;
        else if (!target->IsQuickFeedList && !listFiles.contains(target))
            listFiles << target;
    }
    // The lists with files of their own, without what their open windows have not stored.
    for (TFeedList* target : std::as_const(listFiles))
        SaveFeedListToFile(*target, FeedListFileName(*target));
    // A file that is not removed is written from the stable's restored state.
    for (const TWrittenFile& file : std::as_const(FFiles)) {
        const TFeedList* target = NotedList(file.List, List);
        const TStable* stable = target ? OwningStable(*target) : nullptr;
        if (!stable || !QFile::exists(file.FileName))
            continue;
        // A file that was not there goes, unless something else wrote it since.
        if (!file.Existed && FileHash(file.FileName) == file.Left && QFile::remove(file.FileName))
            continue;
        try {
            stable->Savetofile(file.FileName);
        } catch (const ELynvaleException& e) {
            UserNotifier().ShowMessage(e.Message());
        }
    }
    // A stable's list stores the user's data itself after this; any other list does not.
    if (registerBack && !(List.IsStableFeedList && List.OwnerStable))
        GStableCollection().SaveUserData(QStringLiteral("Feed prices taken back"));
    Keep();
}

void ClearBrandPrices(TFeedList& List, int BrandID)
{
    // Feeds of the brand get price 0, and the change is notified once for the whole list.
    for (int id : List.FeedIDs())
        if (const TFeedProperties* props = List.FeedCollectionProperty(id); props && props->BrandID == BrandID)
            List.SetPrice(id, 0.0);
    FeedListChanged(&List);
}

QString FormatShareNames(const QStringList& Names, const QString& Word)
{
    const int count = static_cast<int>(Names.size());
    QString text;
    // Up to 9 names go one per line. From 10 to 39 they are comma-separated, four per line. From
    // 40 on, the first ten are listed and then a count, e.g. 45 names end with ".... + 35" and
    // Word.
    if (count <= 9) {
        text = Names.join(KCRLF);
    } else if (count < 40) {
        for (int i = 0; i < count; ++i) {
            text += Names[i];
            if (i == count - 1)
                break;
            text += (i + 1) % 4 == 0 ? QStringLiteral(",") + KCRLF : QStringLiteral(", ");
        }
    } else {
        text = Names.mid(0, 10).join(KCRLF) + KCRLF + QStringLiteral(".... + ") + QString::number(count - 10) +
               u' ' + Word;
    }
    return text;
}

QString ShareMissingMessage(int SelectedFeeds, int TickedRecipients)
{
    const QString heading = T("SelectionNotCompletedTxt") + u':' + KCRLF;
    QString message;
    // Empty when both counts are above 0, which the caller can test with isEmpty.
    if (SelectedFeeds == 0)
        message = heading + QStringLiteral("- ") + T("SelectFeedTxt") + KCRLF;
    if (TickedRecipients == 0) {
        if (message.isEmpty())
            message = heading;
        message += QStringLiteral("- ") + T("SelectRecipientFeedListsTxt");
    }
    return message;
}

QString ShareSummary(const TFeedList& List, const QList<int>& FeedIDs, const QStringList& Recipients)
{
    QStringList feedNames;
    for (int id : FeedIDs)
        feedNames << FeedName(id, List);
    // The heading, the count and names of the feeds, then the count and names of the recipient
    // lists.
    return T("FeedListTxt") + QStringLiteral(" \"") + List.FeedListName + u'"' + KCRLF + T("ExportTxt") + u' ' +
           QString::number(FeedIDs.size()) + u' ' + TranslateTextLowerFirst(QStringLiteral("FeedPricesTxt")) + KCRLF +
           KCRLF + FormatShareNames(feedNames, T("FeedTxt")) + KCRLF + QString::number(Recipients.size()) + u' ' +
           TranslateTextLowerFirst(QStringLiteral("NumberOfFeedListsReceivingPricesTxt")) + u':' + KCRLF +
           FormatShareNames(Recipients, T("FeedListsTxt"));
}

QStringList SharePrices(const TFeedList& List, const QList<int>& FeedIDs, const QStringList& Recipients,
                        bool CopyMissing, bool ChangeInHorses)
{
    QStringList failed;
    for (const QString& name : Recipients) {
        // Unlike EditFeedPrice, this also finds quick lists by name.
        TFeedList* recipient = FindPriceRecipient(name);
        if (!recipient || recipient == &List)
            continue;
        const bool touched = TakesAnyPrice(*recipient, List, FeedIDs, CopyMissing);
        // The horses take the prices even when the recipient list itself takes none.
        if (TStable* stable = OwningStable(*recipient); stable && ChangeInHorses)
            for (int id : FeedIDs)
                if (List.HasFeedID(id))
                    SetPriceInHorses(*stable, id, List.GetPrice(id));
        // The list is changed only when it would take a price. A change that fails puts the
        // recipient's name in the returned list.
        if (touched && !FeedListTakesChange(*recipient, [&](TFeedList& Target) {
                TakePrices(Target, List, FeedIDs, CopyMissing);
            }))
            failed << name;
    }
    return failed;
}

std::unique_ptr<TFeedList> PricedFeedList(const TFeedList& List)
{
    auto priced = std::make_unique<TFeedList>(List.FeedListName + QStringLiteral(" - ") + T("PricedFeedsTxt"));
    // Only feeds priced above 0 are copied, each as an entry of 0 kg.
    for (int id : List.FeedIDs())
        if (const double price = List.GetPrice(id); price > 0.0)
            priced->Add(id, std::make_unique<TFeedInfo>(0.0, price));
    return priced;
}

QString MissingPricesMessage(const TFeedList& List)
{
    // The list's name, a line end, then the translated words for missing feed prices.
    return List.FeedListName + u':' + KCRLF + T("FeedPricesTxt") + u' ' +
           TranslateTextLowerFirst(QStringLiteral("MissingTxt"));
}
