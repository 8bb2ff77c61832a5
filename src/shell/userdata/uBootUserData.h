#pragma once
// The main window's start-up read of UserData.xml into its object tree: the tree emptied
// and its feed-list nodes made again, the stables loaded (the tree follows the stable
// collection), young horses past three years moved to maintenance and the tree shown. What it does to the tree
// comes in through hooks, so the order can be followed without a window.

#include <QByteArray>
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

// The autosave copy UserData.$$$ holds changes UserData.xml lacks when it is newer than
// UserData.xml (or UserData.xml is missing) and its stables differ from those of
// UserData.xml (layout, blanks and the order of the stables aside): the program ended
// after an autosave tick without writing UserData.xml. Such a copy is kept before the
// start-up read replaces UserData.$$$: copied, with its time, into the automatic-backup
// folder as UserData_Autosave_<yyyy-MM-dd_HHmmss>.xml, where the recovery of automatic
// backups finds it, and recorded (KeptAutosaveCopyRecordFileName) before this returns, so
// that every start tells it until the user has answered. Returns the copy's name; empty
// when there was nothing to keep. A copy that could not be written is told. The copy kept
// at an earlier start and not yet answered for (UnansweredAutosaveCopy) is the copy when it
// holds the same bytes.
QString KeepNewerAutosaveCopy();
// The copy to tell at this start: the one KeepNewerAutosaveCopy kept, else the one an
// earlier start kept and the user has not answered for; empty when none.
QString& LastKeptAutosaveCopy();
// <automatic backups>/UserData_Autosave.unanswered: the file name of the kept copy, one line.
QString KeptAutosaveCopyRecordFileName();
// The copy's file name a record's bytes give (UserData_Autosave_<yyyy-MM-dd_HHmmss>[_N].xml);
// empty for anything else.
QString KeptAutosaveCopyNameFromRecord(const QByteArray& Bytes);
// The kept copy the record names, when it is in the automatic-backup folder; empty otherwise.
QString UnansweredAutosaveCopy();
// The user has answered for the kept copy (or was told it cannot be read): nothing more is
// told about it.
void KeptAutosaveCopyAnswered();

// The whole read. A newer autosave copy is kept first (KeepNewerAutosaveCopy). Without
// UserData.xml nothing is loaded and nothing is said. Returns the
// lines of the horses moved to maintenance (empty when none).
QStringList BootTvAllFromStablesXMLFile(const TBootTreeHooks& Hooks);
