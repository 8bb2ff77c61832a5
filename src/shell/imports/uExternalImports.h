#pragma once
// Reading export files back into the main window's data: single stable files, horse files
// into a stable, feed-list files (renamed when their name is taken) and whole
// stable-collection files. The window side asks for the files and shows the hourglass;
// everything else happens here, against the main window's tree services.

#include <QString>
#include <QStringList>

class TMainTreeServices;
class TStable;

enum class TImportFileKind { StableCollection, Stable, Horse, FeedList };

// The open dialog's filter (Qt form, entries separated by ";;") and title for a kind.
QString ImportDialogFilter(TImportFileKind Kind);
QString ImportDialogTitle(TImportFileKind Kind);
// Whether the kind's dialog takes several files (all but the stable collection).
bool ImportDialogTakesSeveral(TImportFileKind Kind);

// The message for a file that is not of the expected kind (KindWord already translated).
QString WrongKindMessage(const QString& KindWord, const QString& FileName);
// The message of the horse import without a selected stable.
QString NoStableSelectedText();

// One stable file: read (one import scope for its feeds), named uniquely among the user's
// and the server's stables, registered on the server, added to the stable collection and
// the tree (sorted in). False, with a message, when the file could not be read.
bool ImportExternalStable(TMainTreeServices& Tree, const QString& FileName);
// Each file in turn: a stable file is imported, another kind gets the wrong-kind message.
// The user-feed list is refilled afterwards. Returns the number imported.
int ImportExternalStables(TMainTreeServices& Tree, const QStringList& FileNames);

// Horse files into Stable (unique names, their tree nodes); another kind gets the
// wrong-kind message. Returns the number imported.
int ImportExternalHorse(TMainTreeServices& Tree, TStable& Stable, const QStringList& FileNames);

// Feed-list files: each list whose name is taken is renamed through the text asker (an
// empty or taken name asks again; Cancel asks whether to end the whole import). The list
// joins the tree and is saved to its file. A file that cannot be read gets one message and
// the next file follows. Returns the number imported.
int ImportExternalFeedLists(TMainTreeServices& Tree, const QStringList& FileNames);

// The stable-collection file: autosave off during the import, UserData.xml written before
// and after, the file's stables added all or nothing, every stable of the collection
// registered and given its tree nodes when it lacks them; autosave on afterwards in every
// case. A file of another kind is ignored silently. True when the stables were added.
bool ImportStableCollectionFile(TMainTreeServices& Tree, const QString& FileName);
