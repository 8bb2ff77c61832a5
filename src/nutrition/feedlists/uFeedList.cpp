/*
 * Keeps a feed list's entries in a map from feed ID to an owned TFeedInfo, plus a list of waiting
 * IDs that become empty entries only when Dict() is first used. Most operations reach the entries
 * through Dict(), so the waiting ones are made first. HasFeedID and GetInfo check both stores
 * without making them all, and the writer visits waiting entries as empty ones through
 * ForEachEntryWithoutMaking. Copies are made by writing the list's XML element in memory and
 * reading it back. The destructor tells the registered windows to let go of the list. Opening the
 * feed list window takes StartChecksum and saves the mirror copy.
 */
#include "uFeedList.h"
#include "nutrition/feedlists/uRationTotalsCache.h"
#include "foundation/text/LineEnds.h"

#include "nutrition/feedlists/FeedListFiles.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/Countries.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/text/uBase64.h"
#include "foundation/settings/uLogs.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include "foundation/xml/XmlNode.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Gives the class name shown in the read-error message of LoadFromXMLNode; any other
// std::exception is reported as plain "Exception".
QString ExceptionClassName(const std::exception& e)
{
    if (dynamic_cast<const EConvertError*>(&e))
        return QStringLiteral("EConvertError");
    if (dynamic_cast<const ELynvaleException*>(&e))
        return QStringLiteral("ELynvaleException");
    return QStringLiteral("Exception");
}

// Counts up for the whole run (never reset: a number given once is never given again).
std::uint64_t NextFeedListRunSerial()
{
    // Atomic, so two lists made on different threads never get the same number; relaxed ordering
    // is enough because only uniqueness matters.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

// ---- construction, copies and disposal -------------------------------------------

TFeedList::TFeedList() : FRunSerial(NextFeedListRunSerial()), FLastUpdated(ClockNow()) {}

// Delegates first, so the named list also gets its run serial and its LastUpdated stamp.
TFeedList::TFeedList(const QString& Name) : TFeedList()
{
    FeedListName = Name;
}

TFeedList::~TFeedList()
{
    // Without registered windows there is no window to tell, and the list is simply freed.
    if (IFeedListWindows* windows = FeedListWindows())
        windows->ListDestroyed(this);
}

void TFeedList::CreateCopyFeedList(TFeedList& OrgFeedList)
{
    // Clears first, so the copy holds only what the element read back carries.
    Clear();
    FLastUpdated = ClockNow();

    // The same element the list's file holds, written and read back in memory.
    QStringList lines;
    // Uses the default Kept form, so the copy of a stable list holds only the entries its stable
    // keeps.
    OrgFeedList.FeedListAsXML(lines, 2);
    OrgFeedList.StartChecksum = OrgFeedList.CheckSumNow();
    QDomDocument document;
    QString error;
    // When the text does not parse, the copy stays empty but still gets the copy name and the
    // cleared flags below.
    if (LoadXmlDocumentFromText(JoinCrLf(lines), document, &error))
        LoadFromXMLNode(document.documentElement());
    else
        ErrorLog(QStringLiteral("CreateCopyFeedList: ") + error);

    const QString copyName = OrgFeedList.FeedListName + QStringLiteral("-") +
                             TranslateText(QStringLiteral("CopyTxt"));
    FeedListName = copyName;
    IsGuarantyFeedList = false;
    IsQuickFeedList = false;
}

std::unique_ptr<TFeedList> TFeedList::CreateCopy(TFeedList& OrgFeedList)
{
    auto copy = std::make_unique<TFeedList>();
    copy->CreateCopyFeedList(OrgFeedList);
    return copy;
}

// ---- entries ----------------------------------------------------------------------

std::map<int, std::unique_ptr<TFeedInfo>>& TFeedList::Dict() const
{
    // Makes the waiting entries in a const method through the mutable members. The waiting list is
    // emptied before the loop, so each ID is made once, even a duplicate, and an ID already held
    // keeps its entry.
    if (!FWaitingEmptyIDs.isEmpty()) {
        const QList<int> waiting = std::exchange(FWaitingEmptyIDs, {});
        for (int id : waiting) {
            auto& held = FFeedListFeedDict[id];
            if (!held)
                held = std::make_unique<TFeedInfo>();
        }
    }
    return FFeedListFeedDict;
}

void TFeedList::ForEachEntryWithoutMaking(const std::function<void(int, const TFeedInfo&)>& Visit) const
{
    // Only waiting IDs not yet held take part, sorted and without duplicates, so the merge below
    // never meets the same ID twice. Example: held {3, 7}, waiting {5, 3} gives waiting {5} and
    // the visits 3, 5 (empty), 7.
    QList<int> waiting;
    for (int id : FWaitingEmptyIDs)
        if (!FFeedListFeedDict.count(id))
            waiting << id;
    std::sort(waiting.begin(), waiting.end());
    waiting.erase(std::unique(waiting.begin(), waiting.end()), waiting.end());
    // One shared empty entry stands in for every waiting ID; Visit gets it only as a const
    // reference for the call.
    static const TFeedInfo empty;
    auto held = FFeedListFeedDict.cbegin();
    auto next = waiting.cbegin();
    while (held != FFeedListFeedDict.cend() || next != waiting.cend()) {
        if (next == waiting.cend() || (held != FFeedListFeedDict.cend() && held->first < *next)) {
            Visit(held->first, *held->second);
            ++held;
        } else {
            Visit(*next, empty);
            ++next;
        }
    }
}

QList<int> TFeedList::StableListWrittenIDs() const
{
    QList<int> ids;
    // Goes without making entries, so asking which IDs a stable writes leaves waiting entries
    // waiting.
    ForEachEntryWithoutMaking([&](int id, const TFeedInfo& info) {
        if (StableListWritesEntry(id, info))
            ids << id;
    });
    return ids;
}

void TFeedList::SwapEntries(TFeedList& Other)
{
    // Waiting IDs travel with the map; otherwise they would later be made in the wrong list.
    std::swap(FFeedListFeedDict, Other.FFeedListFeedDict);
    std::swap(FWaitingEmptyIDs, Other.FWaitingEmptyIDs);
    // Both caches follow their list's entries, so both are dropped and rebuilt on next use.
    FTotalsCache.reset();
    Other.FTotalsCache.reset();
}

bool TFeedList::HasFeedID(int FeedID) const
{
    // Counts a waiting ID as held without making its entry.
    return FFeedListFeedDict.count(FeedID) != 0 || FWaitingEmptyIDs.contains(FeedID);
}

TFeedInfo* TFeedList::GetInfo(int FeedID) const
{
    auto it = FFeedListFeedDict.find(FeedID);
    if (it == FFeedListFeedDict.end()) {
        // An ID neither held nor waiting has no entry. A waiting ID made here stays in
        // FWaitingEmptyIDs, and Dict() later skips it because it is held.
        if (!FWaitingEmptyIDs.contains(FeedID))
            return nullptr;
        // Only this waiting entry is made; the others wait on.
        it = FFeedListFeedDict.emplace(FeedID, std::make_unique<TFeedInfo>()).first;
    }
    return it->second.get();
}

QList<int> TFeedList::FeedIDs() const
{
    QList<int> ids;
    // Count() goes through Dict(), so the waiting entries are made before the size is taken and
    // the loop below visits them too.
    ids.reserve(Count());
    for (const auto& [id, info] : Dict())
        ids << id;
    return ids;
}

bool TFeedList::Add(int FeedID, std::unique_ptr<TFeedInfo> FeedInfo)
{
    // A waiting ID counts as held, so Add refuses it. A refused FeedInfo is freed when the
    // unique_ptr parameter goes out of scope.
    if (!FeedInfo || HasFeedID(FeedID))
        return false;
    Dict().emplace(FeedID, std::move(FeedInfo));
    return true;
}

void TFeedList::RemoveInfo(int FeedID)
{
    // Goes through Dict() so a waiting ID is made and then erased; it is not made again later.
    Dict().erase(FeedID);
}

void TFeedList::RemoveWhere(const std::function<bool(int, const TFeedInfo&)>& Condition)
{
    // Iterates over a snapshot of the IDs, so erasing inside the loop does not disturb the
    // iteration.
    for (int id : FeedIDs()) {
        const TFeedInfo* info = GetInfo(id);
        if (info && Condition(id, *info))
            RemoveInfo(id);
    }
}

void TFeedList::Clear()
{
    // Waiting IDs are cleared too; otherwise they would come back as empty entries at the next
    // use.
    FWaitingEmptyIDs.clear();
    FFeedListFeedDict.clear();
}

void TFeedList::CleanoutZeroFeedIds()
{
    RemoveInfo(0);
}

std::unique_ptr<TFeedInfo> TFeedList::GetInfoCopy(int FeedID) const
{
    const TFeedInfo* info = GetInfo(FeedID);
    if (!info)
        return nullptr;
    // Only Kilo and Price are carried over; meals and the selection mark are not.
    return std::make_unique<TFeedInfo>(info->Kilo(), info->Price());
}

double TFeedList::GetKilo(int FeedID) const
{
    const TFeedInfo* info = GetInfo(FeedID);
    return info ? info->Kilo() : 0.0;
}

double TFeedList::GetPrice(int FeedID) const
{
    const TFeedInfo* info = GetInfo(FeedID);
    return info ? info->Price() : 0.0;
}

void TFeedList::SetPrice(int FeedID, double APrice)
{
    if (TFeedInfo* info = GetInfo(FeedID))
        info->SetPrice(APrice);
}

void TFeedList::ClearKilos()
{
    for (auto& [id, info] : Dict())
        info->SetKilo(0.0);
}

void TFeedList::ClearValues()
{
    for (auto& [id, info] : Dict())
        info->ClearValues();
}

// ---- selection that needs no feed ------------------------------------------------------

void TFeedList::SelectAllFeeds()
{
    for (auto& [id, info] : Dict())
        info->SetSelected(true);
}

void TFeedList::ClearFeedSelections()
{
    for (auto& [id, info] : Dict())
        info->SetSelected(false);
}

void TFeedList::SelectFeed(int FeedID)
{
    if (TFeedInfo* info = GetInfo(FeedID))
        info->SetSelected(true);
}

void TFeedList::SelectFeedsPresentInFeedList(const TFeedList& SourceFeedList)
{
    // HasFeedID on the source does not make its waiting entries. Entries the source lacks keep
    // their current mark.
    for (auto& [id, info] : Dict())
        if (SourceFeedList.HasFeedID(id))
            info->SetSelected(true);
}

int TFeedList::SelectedCount() const
{
    int count = 0;
    for (const auto& [id, info] : Dict())
        if (info->Selected())
            ++count;
    return count;
}

void TFeedList::RemoveSelectedFeeds()
{
    RemoveWhere([](int, const TFeedInfo& info) { return info.Selected(); });
}

void TFeedList::RemoveNonSelectedFeedInfos()
{
    RemoveWhere([](int, const TFeedInfo& info) { return !info.Selected(); });
}

void TFeedList::TransferSelectedFeedInfos(const TFeedList& SourceFeedList)
{
    // Every ID in the source's snapshot has an entry, so source is never null here.
    for (int id : SourceFeedList.FeedIDs()) {
        const TFeedInfo* source = SourceFeedList.GetInfo(id);
        if (!source->Selected())
            continue;
        // An entry this list already holds takes only the source's price; a missing one is added
        // as a copy with Kilo and Price.
        if (TFeedInfo* own = GetInfo(id))
            own->SetPrice(source->Price());
        else
            Add(id, SourceFeedList.GetInfoCopy(id));
    }
}

void TFeedList::GetIDsOfSelectedFeedsAsStringList(QStringList& sl) const
{
    // Appends to sl without clearing what it already holds.
    for (const auto& [id, info] : Dict())
        if (info->Selected())
            sl << QString::number(id);
}

// ---- prices -----------------------------------------------------------------------------

double TFeedList::RationPrice() const
{
    double price = 0.0;
    // Example: 2 kg at 0.5 plus 3 kg at 1.0 gives 4.0 per day.
    for (const auto& [id, info] : Dict())
        price += info->Kilo() * info->Price();
    return price;
}

QString TFeedList::RationPriceInfo() const
{
    const double price = RationPrice();
    // A price of zero or below is reported as not calculated instead of as an amount.
    if (price > 0.0)
        return TranslateText(QStringLiteral("RationCostTxt")) + QStringLiteral(" ") +
               FloatToTextNoExponent(6, 2, price).trimmed() + QStringLiteral(" ") +
               UserCurrencySymbol() +
               TranslateText(QStringLiteral("PerDayTxt"));
    return TranslateText(QStringLiteral("RationCostTxt")) + QStringLiteral(" ") +
           TranslateText(QStringLiteral("NotCalculatedTxt"));
}

void TFeedList::TransferFeedPricesFrom(const TFeedList& DonorFeedList)
{
    TransferFeedPricesFrom(DonorFeedList, false);
}

void TFeedList::TransferFeedPricesFrom(const TFeedList& DonorFeedList, bool OmitZeroPrices)
{
    // Only entries this list holds take a price. A feed the donor lacks keeps its price, and a
    // donor price of zero is copied unless OmitZeroPrices is set.
    for (auto& [id, info] : Dict()) {
        const TFeedInfo* donor = DonorFeedList.GetInfo(id);
        if (!donor || (OmitZeroPrices && donor->Price() == 0.0))
            continue;
        info->SetPrice(donor->Price());
    }
}

// ---- meals ------------------------------------------------------------------------------

bool TFeedList::HasMealInformation() const
{
    for (const auto& [id, info] : Dict())
        if (info->HasMealInformation())
            return true;
    return false;
}

bool TFeedList::HasAllocatedMeals() const
{
    for (const auto& [id, info] : Dict())
        if (info->HasAllocatedMeals())
            return true;
    return false;
}

void TFeedList::SetTempMealAllocations(int MealCount)
{
    for (auto& [id, info] : Dict())
        info->SetTempMealAllocation(MealCount);
}

void TFeedList::ClearMealInformation()
{
    if (!HasMealInformation())
        return;
    for (auto& [id, info] : Dict()) {
        // Both the working split and the stored meals are cleared for every entry.
        info->ClearTempMealAllocation();
        info->Meals.clear();
    }
}

// ---- kinds and flags ------------------------------------------------------------------

TFeedListType TFeedList::GetFeedListType() const
{
    // The first set flag in this order decides, so a stable list that is also quick answers
    // flStable; flHorse is never answered here.
    if (IsStableFeedList)
        return flStable;
    if (IsQuickFeedList)
        return flQuick;
    if (IsMixFeedList)
        return flFeedMix;
    if (IsOpenSourceFeedList)
        return flOpenSource;
    if (IsUserFeedList)
        return flUser;
    return flGlobal;
}

bool TFeedList::IsSystemFeedList() const
{
    // Guaranty lists count as system lists, while stable and mix lists do not.
    return IsUserFeedList || IsGuarantyFeedList || IsQuickFeedList || IsOpenSourceFeedList;
}

bool TFeedList::ShouldPromptForSave() const
{
    // A stable list is stored with its owner, so it is never prompted for.
    return !IsSystemFeedList() && !IsExternallyStored();
}

int TFeedList::FeedListIcon() const
{
    // The first set flag in this order picks the icon; a list with none of them gets 30.
    if (IsStableFeedList)
        return 33;
    if (IsGuarantyFeedList)
        return 32;
    if (IsMixFeedList)
        return 34;
    if (IsQuickFeedList)
        return 85;
    if (IsUserFeedList)
        return 91;
    if (IsOpenSourceFeedList)
        return 48;
    return 30;
}

QString TFeedList::InfoStreng() const
{
    const auto& setup = GUserRequirementSetup();
    // Empty text when no user requirement setup exists.
    return setup ? setup->ReportUserRequirementSetup() : QString();
}

// ---- check sum ---------------------------------------------------------------------------

int TFeedList::CheckSumNow() const
{
    // Unsigned arithmetic wraps in 32 bits without undefined behaviour.
    std::uint32_t sum = static_cast<std::uint32_t>(Count());
    // Example: entries 5 (check sum 10) and 9 (check sum 3) give 2 + 5 + 10 + 9 + 3 = 29.
    for (const auto& [id, info] : Dict())
        sum += static_cast<std::uint32_t>(id) + static_cast<std::uint32_t>(info->CheckSumNow());
    return static_cast<int>(sum);
}

QString TFeedList::CheckSumsText() const
{
    // Three CRLF-separated lines: name, saved check sum, current check sum.
    return FeedListName + QStringLiteral("\r\nStartCheckSum = ") + QString::number(StartChecksum) +
           QStringLiteral("\r\nCheckSumNow = ") + QString::number(CheckSumNow());
}

// ---- windows -------------------------------------------------------------------------------

void TFeedList::ShowfrmFeedListInfo()
{
    IFeedListWindows* windows = FeedListWindows();
    // A window already open is only brought forward: what it undoes to stays as it was.
    const bool opening = !windows || !windows->HasFeedListInfo(this);
    // StartChecksum is taken on opening even when no windows are registered or none opens.
    if (opening)
        StartChecksum = CheckSumNow();
    if (!windows) {
        ErrorLog(QStringLiteral("ShowfrmFeedListInfo: no feed list window available for ") +
                 FeedListName);
        return;
    }
    // When no window opens, no mirror copy is saved.
    if (!windows->ShowFeedListInfo(this))
        return;
    // The copy from which the window undoes unsaved changes.
    if (opening && !IsGuarantyFeedList)
        SaveMirrorXMLFile(*this);
}

// ---- renumbering -------------------------------------------------------------------------

void TFeedList::ConvertFeedInfos(const QMap<int, int>& FeedIDDict)
{
    // Example: {1→2, 2→1} takes both entries out, then puts entry 1 under 2 and entry 2 under 1.
    // For {1→3}, when entry 3 stays, entry 1 returns under 1. When two moves share a new ID, the
    // first in ID order wins.
    struct TMove {
        int OldID;
        int NewID;
        std::unique_ptr<TFeedInfo> Original;
    };
    // First take every moving entry out, so that moves among the list's own IDs (a
    // swap, a chain) do not meet the entries they replace.
    std::vector<TMove> moves;
    for (int id : FeedIDs()) {
        const auto it = FeedIDDict.constFind(id);
        // IDs not in the map, or mapped to themselves, stay untouched.
        if (it == FeedIDDict.cend() || it.value() == id)
            continue;
        auto node = Dict().extract(id);
        moves.push_back({id, it.value(), std::move(node.mapped())});
    }
    for (TMove& move : moves) {
        if (!HasFeedID(move.NewID))
            Dict().emplace(move.NewID, std::make_unique<TFeedInfo>(*move.Original));
        else
            Dict().emplace(move.OldID, std::move(move.Original)); // stays as it was
    }
}

// ---- the FeedList element -----------------------------------------------------------------

void TFeedList::FeedListAsXML(QStringList& sl, int Indent, TWrittenEntries Entries) const
{
    const QString inner = XmlIndent(Indent + 2);
    sl << XmlIndent(Indent) + QStringLiteral("<FeedList>");
    // The name is written twice, Base64-encoded as Name and plain as Name0; the reader takes only
    // Name.
    sl << inner + QStringLiteral("<Name>") + EncodeBase64Text(FeedListName) +
              QStringLiteral("</Name>");
    sl << inner + XmlElement(QStringLiteral("Name0"), FeedListName);
    sl << inner + XmlElement(QStringLiteral("ServerID"), QString::number(FServerID));
    if (!FServerExtID.isEmpty())
        sl << inner + XmlElement(QStringLiteral("ServerExtID"), FServerExtID);
    sl << inner + XmlElement(QStringLiteral("LastUpdated"), DateTimeToDMYHN(FLastUpdated));
    if (IsMixFeedList) {
        sl << inner + XmlElement(QStringLiteral("MixFeedList"), QStringLiteral("true"));
        sl << inner + XmlElement(QStringLiteral("FeedType"), FeedTypeGlobalName(FeedMixFeedType));
    }
    // Writes an indentation-only line before the entries.
    sl << inner;
    sl << inner + QStringLiteral("<FeedInfoList>");
    // Stable lists are written without making waiting entries, which appear as empty ones,
    // filtered by Entries. Other lists write every entry through Dict(), which makes the waiting
    // ones first.
    if (IsStableFeedList) {
        ForEachEntryWithoutMaking([&](int id, const TFeedInfo& info) {
            if (Entries == TWrittenEntries::Every || StableListWritesEntry(id, info))
                info.FeedInfoAsXML(sl, Indent + 4, id);
        });
    } else {
        for (const auto& [id, info] : Dict())
            info->FeedInfoAsXML(sl, Indent + 4, id);
    }
    sl << inner + QStringLiteral("</FeedInfoList>");
    sl << XmlIndent(Indent) + QStringLiteral("</FeedList>");
}

void TFeedList::LoadFromXMLNode(const TXmlNode& FeedListNode)
{
    // An element without children changes nothing, not even the name.
    if (!FeedListNode.hasChildNodes())
        return;
    const TXmlNode element = FeedListNode.toElement();
    const TXmlNode name = element.firstChildElement(QStringLiteral("Name"));
    if (!name.isNull())
        FeedListName = DecodeBase64Text(name.text());
    const TXmlNode lastUpdated = element.firstChildElement(QStringLiteral("LastUpdated"));
    if (!lastUpdated.isNull()) {
        const QString text = lastUpdated.text().trimmed();
        // A missing element leaves LastUpdated as it was; an empty one gives today at midnight.
        FLastUpdated = text.isEmpty() ? QDateTime(ClockToday(), QTime(0, 0))
                                      : ParseDateTimeText(text);
    }
    const TXmlNode serverID = element.firstChildElement(QStringLiteral("ServerID"));
    if (!serverID.isNull())
        FServerID = StrToInt(serverID.text().trimmed());
    const TXmlNode serverExtID = element.firstChildElement(QStringLiteral("ServerExtID"));
    if (!serverExtID.isNull())
        FServerExtID = serverExtID.text().trimmed();
    // The mix flag and type are always set; when the elements are absent they are read from empty
    // text.
    IsMixFeedList = TextIsTrue(element.firstChildElement(QStringLiteral("MixFeedList")).text().trimmed());
    FeedMixFeedType = FeedTypeFromName(element.firstChildElement(QStringLiteral("FeedType")).text());

    const TXmlNode infos = element.firstChildElement(QStringLiteral("FeedInfoList"));
    for (TXmlNode child = infos.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        auto info = std::make_unique<TFeedInfo>();
        try {
            const int feedID = info->LoadFromXMLNode(child);
            // An entry that reads as feed ID 0 is dropped, and its info is freed.
            if (feedID == 0)
                continue;
            // A later element with the same ID replaces the entry held under it.
            Dict()[feedID] = std::move(info);
        } catch (const std::exception& e) {
            UserNotifier().ShowMessage(T("ErrorReadingFeedOfListTxt") + QStringLiteral(" (") +
                                       ExceptionClassName(e) +
                                       QStringLiteral(")\r\n\r\n") + QString::fromUtf8(e.what()));
        }
    }
}

