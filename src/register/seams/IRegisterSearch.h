#pragma once
// What the find-horse window and the server overview ask of the main window's tree: the
// search lists, finding a stable or horse node and opening it as a double-click does.
// Without a main window the stand-alone answers search the stable collection and open
// nothing.

#include <QString>
#include <QStringList>

class THorse;
class TStable;

class IRegisterSearch {
public:
    virtual ~IRegisterSearch() = default;

    // Appends, per stable of the tree and per horse node of it in tree order, the entry
    // horse name + "  [" + stable name + "]".
    virtual void GetHorseSearchListForAllStables(QStringList& HorseList) = 0;
    // Adds the owner names of the tree's horses (stables): sorted, names that differ only
    // in letter case once.
    virtual void GetHorseOwnerSearchList(QStringList& sl) = 0;
    virtual void GetStableOwnerSearchList(QStringList& sl) = 0;
    // Sl becomes the entries of the horses whose owner is exactly HorseOwnerName, sorted,
    // each once.
    virtual void GetOneHorseOwnersHorseSearchList(const QString& HorseOwnerName, QStringList& sl) = 0;
    // Sl becomes the names of the stables whose owner equals StableOwnerName (A to Z
    // compared without case), sorted, each once.
    virtual void GetOneOwnersStableSearchList(const QString& StableOwnerName, QStringList& sl) = 0;
    // The stable of the first stable node named exactly StableName; null when none.
    virtual TStable* FindStableNode(const QString& StableName) = 0;
    // The horse of the first horse node under Stable's node named exactly HorseName; null
    // when none or without Stable.
    virtual THorse* FindHorseNode(TStable* Stable, const QString& HorseName) = 0;
    // The first horse of the tree (in tree order) with that server ID; null when none.
    virtual THorse* GetHorseByServerID(int ID) = 0;
    // Selects the node of Horse (of Stable when Horse is null) and opens it as a
    // double-click on the tree does; nothing when the tree has no such node.
    virtual void OpenTreeNode(TStable* Stable, THorse* Horse) = 0;
};

// The registered main window, else the stand-alone answers. Never null.
IRegisterSearch& RegisterSearch();
