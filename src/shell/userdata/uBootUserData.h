#pragma once
// The main window's start-up read of UserData.xml into its object tree: the tree emptied
// and its feed-list nodes made again, the stables loaded, young horses past three years
// moved to maintenance, the icons refreshed and the tree shown. What it does to the tree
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
    std::function<void()> UpdateIcons;
    std::function<void()> ShowTree;
};

// "<ReadingTxt> <StablesTxt, upper-case first>..."
QString BootProgressCaption();

// The autosave copy UserData.$$$ holds changes UserData.xml lacks when it is newer than
// UserData.xml (or UserData.xml is missing) and its stables differ from those of
// UserData.xml (layout, blanks and the order of the stables aside): the program ended
// after an autosave tick without writing UserData.xml. Such a copy is kept before the
// start-up read replaces UserData.$$$: copied, with its time, into the automatic-backup
// folder as UserData_Autosave_<yyyy-MM-dd_HHmmss>.xml, where the recovery of automatic
// backups finds it. Returns the copy's name (LastKeptAutosaveCopy remembers it); empty
// when there was nothing to keep. A copy that could not be written is told.
QString KeepNewerAutosaveCopy();
// The copy the last KeepNewerAutosaveCopy kept; empty when none.
QString& LastKeptAutosaveCopy();

// The whole read. A newer autosave copy is kept first (KeepNewerAutosaveCopy). Without
// UserData.xml nothing is loaded and nothing is said. Returns the
// lines of the horses moved to maintenance (empty when none).
QStringList BootTvAllFromStablesXMLFile(const TBootTreeHooks& Hooks);
