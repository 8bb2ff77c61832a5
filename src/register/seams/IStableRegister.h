#pragma once
// The stables the program works with, as model code and the dialogs over them ask the main
// window for them: adding and deleting stables and horses together with their nodes,
// windows, server copies and the save of the user's data, and looking stables up by name.
// The tree follows every change through the register's notifier; nothing here redraws it.
// Without a main window the stand-alone answers work on the stable collection.

#include <QString>
#include <QStringList>

class THorse;
class TStable;

class IStableRegister {
public:
    virtual ~IStableRegister() = default;

    // Adds Stable to the stable collection (which owns it from then on); the tree shows it
    // among the stables in name order.
    virtual void AddStableToRunningLynvale(TStable* Stable) = 0;
    // A new horse in Stable as the main window's new-horse command makes it: the new-horse
    // dialog, its node, its window; null when cancelled.
    virtual THorse* NewHorse(TStable* Stable) { (void)Stable; return nullptr; }
    // Closes Horse's window unasked, removes its node, deletes it from Stable (server copy
    // included) and saves the user's data.
    virtual void DeleteHorseByNode(THorse* Horse, TStable* Stable) = 0;
    // Closes Stable's windows unasked, removes its nodes and report files, deletes its
    // server copy, frees it and saves the user's data.
    virtual void DeleteStableByNode(TStable* Stable) = 0;
    // The stable of the tree named exactly StableName; null when none.
    virtual TStable* GetStable(const QString& StableName) = 0;
    // Appends the names of the tree's stables in tree order.
    virtual void GetStableNames(QStringList& sl) = 0;
    // Whether a stable of the tree is named exactly StableName.
    virtual bool StableNameExists(const QString& StableName) = 0;
    // Appends the names of the horse nodes under the stable node named AStableName.
    virtual void GetHorseNames(const QString& AStableName, QStringList& sl) { (void)AStableName; (void)sl; }
    // Cascades the open stable windows and returns their number.
    virtual int VisibleStableScreenCount() = 0;
};

// The registered main window, else the stand-alone answers. Never null.
IStableRegister& StableRegister();
