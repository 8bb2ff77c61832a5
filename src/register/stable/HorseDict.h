#pragma once
// The horses of one stable (THorseCollection). The collection owns its horses and gives
// each a key, drawn at random when the horse is added and valid until the program ends
// (keys are never stored). The collection order is the order of adding.

#include "foundation/xml/XmlNode.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QDomNode;
class TFeedCollection;
class THorse;

class THorseCollection {
public:
    // Keys run from 0 to MaxKey.
    static constexpr int MaxKey = 9999;

    THorseCollection();
    ~THorseCollection();
    THorseCollection(const THorseCollection&) = delete;
    THorseCollection& operator=(const THorseCollection&) = delete;

    // Adds Horse under a free key, which it returns. Raises ELynvaleException when all
    // keys are taken (Horse is freed then).
    int AddHorse(std::unique_ptr<THorse> Horse);
    // Removes and frees the horse with key ID; nothing when the key is not used.
    void RemoveHorse(int ID);
    // Takes the horse with key ID out of the collection without freeing it.
    std::unique_ptr<THorse> ExtractHorse(int ID);

    THorse* GetHorse(int ID) const;
    // The horse named exactly Name; the last one in collection order when several are.
    THorse* GetHorse(const QString& Name) const;
    bool HasHorse(const QString& Name) const;
    bool HasHorse(int ID) const;
    QString GetHorseName(int ID) const;
    // The key of the horse named Name (the last of equal names); -1 when none.
    int GetHorseID(const QString& HorseName) const;
    // The key of the first horse with that server ID; -1 when none.
    int FindHorseKeyByServerID(int ServerID) const;
    // The keys in collection order.
    QList<int> Keys() const;

    int ActiveCount() const;
    int ActiveHorseCount() const { return ActiveCount(); }
    int ArchivedCount() const;
    int ArchivedHorseCount() const { return ArchivedCount(); }
    int TotalHorseCount() const { return ActiveCount() + ArchivedCount(); }
    int TotalCount() const { return static_cast<int>(FHorses.size()); }

    // New lists of names in collection order.
    QStringList ActiveHorseNames() const;
    QStringList ArchivedHorseNames() const;
    // All names, sorted without regard to case, case-equal names once.
    QStringList TotalHorseNames() const;
    // Sl becomes the active horses' names, sorted as TotalHorseNames.
    void GetHorseList(QStringList& sl) const;
    // Appends per active horse, in the order of the names (ASCII case ignored), its
    // server ID or its key.
    void GetHorseIdListNameSorted(QList<int>& IdList, bool ReturnServerIDs) const;
    // IdList becomes the server IDs above 0 of all horses in collection order.
    void GetServerHorseIdList(QList<int>& IdList) const;

    // The HorseCollection element, horses at Indent + 2, each as HorseAsWrittenXML writes it.
    void HorseDictAsXML(QStringList& sl, int Indent) const;
    // Horse's element at Indent as the save under way writes it (uWholeSave.h; a horse of a
    // horse group is written so too).
    static void HorseAsWrittenXML(const THorse& Horse, QStringList& sl, int Indent);
    // The same with every ration in its export form (a horse HorseSavedInPlace gives, as
    // that copy).
    void HorseDictAsExportXML(QStringList& sl, int Indent) const;
    // Adds the horses of a HorseCollection element (the Horse siblings from the first).
    void LoadFromXMLNode(const TXmlNode& HorseCollectionNode);
    void LoadFromXMLNode(const TXmlNode& HorseCollectionNode, TFeedCollection* ImportFeedCollection);

    // Unused by the program; kept with the collection.
    QString CollFileName;
    QDateTime LastUpdated;

    // Calls F for every horse in collection order.
    template <typename F> void ForEach(F&& f) const
    {
        for (const auto& entry : FHorses)
            f(*entry.second);
    }

private:
    int DrawFreeKey() const;
    std::vector<std::pair<int, std::unique_ptr<THorse>>> FHorses;
};
