#pragma once
// The main window's start-up read of UserData.xml into its object tree: the tree emptied
// and its feed-list nodes made again, the stables loaded (the tree follows the stable
// collection), young horses past three years moved to maintenance and the tree shown. What it does to the tree
// comes in through hooks, so the order can be followed without a window.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TStable;

struct TBootTreeHooks {
    std::function<void()> ClearTree;
    std::function<void()> InitializeFeedListNodes;
    std::function<void(bool On)> WaitCursor;
    // Reads UserData.xml into the tree (with its problem message).
    std::function<void()> LoadStables;
    // The stables of the tree in tree order.
    std::function<QList<TStable*>()> TreeStables;
    std::function<void()> ShowTree;
};

// "<ReadingTxt> <StablesTxt, upper-case first>..."
QString BootProgressCaption();

// The whole read. Without UserData.xml nothing is loaded and nothing is said. Returns the
// lines of the horses moved to maintenance (empty when none).
QStringList BootTvAllFromStablesXMLFile(const TBootTreeHooks& Hooks);
