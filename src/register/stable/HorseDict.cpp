/*
 * Implements the stable's horse collection as a vector of key and owned-horse pairs kept in adding
 * order. AddHorse takes a key from DrawFreeKey, which draws from one random generator shared by
 * every collection. Each lookup by key, name or server ID is a linear scan of that vector, and the
 * counts, name lists and ID lists come from the same scan. The XML writers hand each horse to the
 * whole-save routines, and the export writer blanks server IDs on the way out.
 */
#include "HorseDict.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/ProgramState.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/stable/uWholeSave.h"
#include "foundation/text/uNameRoutines.h"
#include "foundation/xml/XMLRoutines.h"

#include "foundation/xml/XmlNode.h"
#include <QDomNode>

#include <algorithm>
#include <random>

namespace {

// The generator is seeded once from std::random_device on first use, so the keys differ from one
// run to the next.
std::mt19937& KeyGenerator()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}

THorseCollection::THorseCollection() = default;

THorseCollection::~THorseCollection() = default;

int THorseCollection::DrawFreeKey() const
{
    // Keys run 0 to 9999, so with 10000 horses none is free; the check comes before any change, so
    // the collection stays as it was.
    if (TotalCount() > MaxKey)
        throw ELynvaleException(T("StableIsFullTxt").arg(TotalCount()));
    std::uniform_int_distribution<int> draw(0, MaxKey);
    // Random draws while the collection is sparse; a scan for the free keys when it is
    // nearly full, so the draw always ends.
    if (TotalCount() < (MaxKey + 1) / 2) {
        // Below 5000 horses more than half the keys are free, so each draw hits a free key with
        // probability above one half and the loop takes fewer than two draws on average.
        for (;;) {
            const int key = draw(KeyGenerator());
            if (!HasHorse(key))
                return key;
        }
    }
    // From 5000 horses on, the used keys are marked and one of the free keys is picked uniformly;
    // the list of free keys is not empty here because the check above allows at most 9999 horses.
    std::vector<bool> used(MaxKey + 1, false);
    for (const auto& entry : FHorses)
        used[static_cast<size_t>(entry.first)] = true;
    std::vector<int> free;
    for (int key = 0; key <= MaxKey; ++key)
        if (!used[static_cast<size_t>(key)])
            free.push_back(key);
    std::uniform_int_distribution<size_t> pick(0, free.size() - 1);
    return free[pick(KeyGenerator())];
}

int THorseCollection::AddHorse(std::unique_ptr<THorse> Horse)
{
    // The key is drawn before Horse is moved in, so when DrawFreeKey raises, Horse is still owned
    // by the parameter and is freed as the call unwinds.
    const int key = DrawFreeKey();
    FHorses.emplace_back(key, std::move(Horse));
    return key;
}

// The extracted pointer is discarded at once, which frees the horse; an unknown ID extracts null
// and nothing happens.
void THorseCollection::RemoveHorse(int ID) { ExtractHorse(ID); }

// Ownership moves into the local before the entry is erased, so the erase does not free the horse;
// an unknown key returns null.
std::unique_ptr<THorse> THorseCollection::ExtractHorse(int ID)
{
    for (auto it = FHorses.begin(); it != FHorses.end(); ++it) {
        if (it->first == ID) {
            std::unique_ptr<THorse> horse = std::move(it->second);
            FHorses.erase(it);
            return horse;
        }
    }
    return nullptr;
}

THorse* THorseCollection::GetHorse(int ID) const
{
    for (const auto& entry : FHorses)
        if (entry.first == ID)
            return entry.second.get();
    return nullptr;
}

THorse* THorseCollection::GetHorse(const QString& Name) const
{
    const int id = GetHorseID(Name);
    return id < 0 ? nullptr : GetHorse(id);
}

bool THorseCollection::HasHorse(const QString& Name) const { return GetHorseID(Name) >= 0; }

bool THorseCollection::HasHorse(int ID) const { return GetHorse(ID) != nullptr; }

QString THorseCollection::GetHorseName(int ID) const
{
    const THorse* horse = GetHorse(ID);
    return horse ? horse->Name() : QString();
}

// The scan never stops early, so of two horses with the same name the later key wins; the
// comparison is exact and case-sensitive.
int THorseCollection::GetHorseID(const QString& HorseName) const
{
    int id = -1;
    for (const auto& entry : FHorses)
        if (entry.second->Name() == HorseName)
            id = entry.first;
    return id;
}

// Stops at the first match, unlike GetHorseID, which keeps the last.
int THorseCollection::FindHorseKeyByServerID(int ServerID) const
{
    for (const auto& entry : FHorses)
        if (entry.second->ServerID() == ServerID)
            return entry.first;
    return -1;
}

QList<int> THorseCollection::Keys() const
{
    QList<int> keys;
    for (const auto& entry : FHorses)
        keys << entry.first;
    return keys;
}

int THorseCollection::ActiveCount() const
{
    return static_cast<int>(std::count_if(FHorses.begin(), FHorses.end(),
                                          [](const auto& e) { return !e.second->IsArchived(); }));
}

// Derived as the remainder, so active and archived counts always add up to the total.
int THorseCollection::ArchivedCount() const { return TotalCount() - ActiveCount(); }

QStringList THorseCollection::ActiveHorseNames() const
{
    QStringList names;
    for (const auto& entry : FHorses)
        if (!entry.second->IsArchived())
            names << entry.second->Name();
    return names;
}

QStringList THorseCollection::ArchivedHorseNames() const
{
    QStringList names;
    for (const auto& entry : FHorses)
        if (entry.second->IsArchived())
            names << entry.second->Name();
    return names;
}

// Archived horses are included; SortStringListUnique sorts and drops repeats, so the list can be
// shorter than TotalCount.
QStringList THorseCollection::TotalHorseNames() const
{
    QStringList names;
    for (const auto& entry : FHorses)
        names << entry.second->Name();
    SortStringListUnique(names);
    return names;
}

void THorseCollection::GetHorseList(QStringList& sl) const
{
    sl = ActiveHorseNames();
    SortStringListUnique(sl);
}

// IdList is appended to, not cleared. The stable sort keeps equal names in collection order; e.g.
// Bella under key 7 added before alma under key 3 gives 3 then 7, since ASCII case is ignored.
void THorseCollection::GetHorseIdListNameSorted(QList<int>& IdList, bool ReturnServerIDs) const
{
    std::vector<std::pair<QString, int>> pairs;
    for (const auto& entry : FHorses)
        if (!entry.second->IsArchived())
            pairs.emplace_back(entry.second->Name(), ReturnServerIDs ? entry.second->ServerID() : entry.first);
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return CompareNamesAsciiNoCase(a.first, b.first) < 0;
    });
    for (const auto& p : pairs)
        IdList << p.second;
}

// Archived horses are included; server IDs of 0 or below are left out.
void THorseCollection::GetServerHorseIdList(QList<int>& IdList) const
{
    IdList.clear();
    for (const auto& entry : FHorses)
        if (entry.second->ServerID() > 0)
            IdList << entry.second->ServerID();
}

void THorseCollection::HorseDictAsXML(QStringList& sl, int Indent) const
{
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("HorseCollection"));
    for (const auto& entry : FHorses)
        HorseAsWrittenXML(*entry.second, sl, Indent + 2);
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("HorseCollection"));
}

void THorseCollection::HorseAsWrittenXML(const THorse& Horse, QStringList& sl, int Indent)
{
    WriteHorseAsSaved(Horse, sl, Indent);
}

void THorseCollection::HorseDictAsExportXML(QStringList& sl, int Indent) const
{
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("HorseCollection"));
    for (const auto& entry : FHorses) {
        // Written as after ClearServerIDs; the horse keeps its IDs.
        THorse& horse = *entry.second;
        // When the whole save holds a saved copy of this horse, only that copy is blanked and
        // written, and the live horse is not touched.
        if (const std::unique_ptr<THorse> saved = HorseSavedInPlace(horse)) {
            saved->SetServerID(0);
            if (saved->FeedList) {
                saved->FeedList->SetServerID(0);
                saved->FeedList->SetExternalServerID(QString());
            }
            saved->AsExportXML(sl, Indent);
            continue;
        }
        // Otherwise the live horse itself is blanked for the write: its server ID and the ration's
        // IDs are kept first, and TRestore's destructor puts them back, even when AsExportXML
        // throws.
        const int id = horse.ServerID();
        const int rationID = horse.FeedList ? horse.FeedList->ServerID() : 0;
        const QString rationExtID = horse.FeedList ? horse.FeedList->ExternalServerID() : QString();
        struct TRestore {
            THorse& Horse;
            int ID;
            int RationID;
            QString RationExtID;
            ~TRestore()
            {
                Horse.SetServerID(ID);
                if (Horse.FeedList) {
                    Horse.FeedList->SetServerID(RationID);
                    Horse.FeedList->SetExternalServerID(RationExtID);
                }
            }
        } restore{horse, id, rationID, rationExtID};
        horse.SetServerID(0);
        if (horse.FeedList) {
            horse.FeedList->SetServerID(0);
            horse.FeedList->SetExternalServerID(QString());
        }
        horse.AsExportXML(sl, Indent);
    }
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("HorseCollection"));
}

void THorseCollection::LoadFromXMLNode(const TXmlNode& HorseCollectionNode)
{
    // Each Horse element becomes a new horse under a freshly drawn key; elements with other names
    // are skipped, and horses already in the collection stay.
    for (TXmlNode e = HorseCollectionNode.firstChildElement(QStringLiteral("Horse")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Horse"))) {
        auto horse = std::make_unique<THorse>();
        horse->LoadFromXMLNode(e);
        AddHorse(std::move(horse));
    }
}

// The feed collection is not used; loading is the same as in the one-argument form.
void THorseCollection::LoadFromXMLNode(const TXmlNode& HorseCollectionNode, TFeedCollection*)
{
    LoadFromXMLNode(HorseCollectionNode);
}
