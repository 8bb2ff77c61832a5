#pragma once
// What a horse or stable window asks of the main window's tree when it becomes active or
// opens a horse: the tree selects the window's object, and a horse is made sure of on the
// server first. Without a main window nothing happens.

class THorse;
class TStable;

class ITreeSelection {
public:
    virtual ~ITreeSelection() = default;

    // Selects Horse's node in the tree (its horse window became active); nothing when the
    // tree has no such node.
    virtual void SelectHorseNode(THorse* /*Horse*/) {}
    // Selects Stable's node in the tree (its stable window became active); nothing when
    // the tree has no such node.
    virtual void SelectStableNode(TStable* /*Stable*/) {}
    // Makes sure Horse exists on the server before its window opens (registering it when
    // needed), as a double-click on its node does.
    virtual void EnsureSelectedHorseIsOnServer(THorse* /*Horse*/) {}
};

// The registered main window, else the stand-alone answers. Never null.
ITreeSelection& TreeSelection();
