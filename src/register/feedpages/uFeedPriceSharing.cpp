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
#include "register/stable/uStable.h"

#include <algorithm>
#include <functional>

namespace {


TFeedListCollection* QuickLists()
{
    auto& holder = GLnvClasses();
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
    return List.IsStableFeedList ? dynamic_cast<TStable*>(List.OwnerStable) : nullptr;
}

// The active horses of Stable holding FeedID take Price.
void SetPriceInHorses(TStable& Stable, int FeedID, double Price)
{
    for (const QString& name : Stable.ActiveHorseList())
        if (THorse* horse = Stable.GetHorse(name))
            if (horse->FeedList && horse->FeedList->HasFeedID(FeedID))
                HorseRationTakesChange(*horse, [&](TFeedList& Ration) {
                    if (Ration.HasFeedID(FeedID))
                        Ration.SetPrice(FeedID, Price);
                });
}

// Recipient takes From's prices of FeedIDs: a feed it holds its price, one it lacks (with
// CopyMissing) an entry of 0 kg at that price. True when it held or got any of them.
bool TakePrices(TFeedList& Recipient, const TFeedList& From, const QList<int>& FeedIDs, bool CopyMissing)
{
    bool touched = false;
    for (int id : FeedIDs) {
        if (!From.HasFeedID(id))
            continue;
        const double price = From.GetPrice(id);
        if (Recipient.HasFeedID(id)) {
            Recipient.SetPrice(id, price);
            touched = true;
        } else if (CopyMissing) {
            Recipient.Add(id, std::make_unique<TFeedInfo>(0.0, price));
            touched = true;
        }
    }
    return touched;
}

// Recipient was given prices by TakeInto (already applied to it): its open window's mirror
// takes them too, so that the window's No keeps them. Answers whether the recipient's file
// could be written: a list kept in a file of its own (neither a stable's nor a quick list)
// is written as stored with the prices, without what its open window changed and did not
// save.
bool RecipientTookPrices(TFeedList& Recipient, const std::function<void(TFeedList&)>& TakeInto)
{
    FeedListChanged(&Recipient);
    const std::unique_ptr<TFeedList> stored = ApplyToMirrorXML(Recipient, TakeInto);
    if (Recipient.IsStableFeedList || Recipient.IsQuickFeedList)
        return true;
    return SaveFeedListToFile(stored ? *stored : Recipient, FeedListFileName(Recipient));
}

QString FeedName(int FeedID, const TFeedList& List)
{
    const TFeedProperties* props = List.FeedCollectionProperty(FeedID);
    return props ? props->FeedName : QString::number(FeedID);
}

} // namespace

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
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        if (!Alphabetic && List.GetPrice(a) != List.GetPrice(b))
            return List.GetPrice(a) > List.GetPrice(b);
        return FeedName(a, List).compare(FeedName(b, List), Qt::CaseInsensitive) < 0;
    });
    return rows;
}

void EditFeedPrice(TFeedList& List, int FeedID, double Price, bool ChangeInHorses, const QStringList& Recipients)
{
    if (!List.HasFeedID(FeedID))
        return;
    List.SetPrice(FeedID, Price);
    FeedListChanged(&List);
    if (TStable* stable = OwningStable(List); stable && ChangeInHorses)
        stable->BroadcastFeedprice(FeedID, Price);
    for (const QString& name : Recipients) {
        TFeedList* recipient = FeedListLookup().FindFeedListNode(name);
        if (!recipient || recipient == &List || !recipient->HasFeedID(FeedID))
            continue;
        recipient->SetPrice(FeedID, Price);
        RecipientTookPrices(*recipient, [&](TFeedList& Stored) {
            if (Stored.HasFeedID(FeedID))
                Stored.SetPrice(FeedID, Price);
        });
        if (TStable* stable = OwningStable(*recipient)) {
            if (ChangeInHorses)
                stable->BroadcastFeedprice(FeedID, Price); // saves the stable's file
            else {
                try {
                    stable->SaveAsLocalFile();
                } catch (const ELynvaleException& e) {
                    UserNotifier().ShowMessage(e.Message());
                }
            }
        }
    }
}

void ClearBrandPrices(TFeedList& List, int BrandID)
{
    for (int id : List.FeedIDs())
        if (const TFeedProperties* props = List.FeedCollectionProperty(id); props && props->BrandID == BrandID)
            List.SetPrice(id, 0.0);
    FeedListChanged(&List);
}

QString FormatShareNames(const QStringList& Names, const QString& Word)
{
    const int count = static_cast<int>(Names.size());
    QString text;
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
        TFeedList* recipient = FindPriceRecipient(name);
        if (!recipient || recipient == &List)
            continue;
        const bool touched = TakePrices(*recipient, List, FeedIDs, CopyMissing);
        if (TStable* stable = OwningStable(*recipient); stable && ChangeInHorses)
            for (int id : FeedIDs)
                if (List.HasFeedID(id))
                    SetPriceInHorses(*stable, id, List.GetPrice(id));
        if (touched && !RecipientTookPrices(*recipient, [&](TFeedList& Stored) {
                TakePrices(Stored, List, FeedIDs, CopyMissing);
            }))
            failed << name;
    }
    return failed;
}

std::unique_ptr<TFeedList> PricedFeedList(const TFeedList& List)
{
    auto priced = std::make_unique<TFeedList>(List.FeedListName + QStringLiteral(" - ") + T("PricedFeedsTxt"));
    for (int id : List.FeedIDs())
        if (const double price = List.GetPrice(id); price > 0.0)
            priced->Add(id, std::make_unique<TFeedInfo>(0.0, price));
    return priced;
}

QString MissingPricesMessage(const TFeedList& List)
{
    return List.FeedListName + u':' + KCRLF + T("FeedPricesTxt") + u' ' +
           TranslateTextLowerFirst(QStringLiteral("MissingTxt"));
}
