#pragma once
// The object tree's commands without a window: what the tree's pop-up menu offers for a
// node, deleting, renaming and copying feed lists, a new feed list or feed mix,
// resetting a stable's type and moving a dragged horse to another stable.

#include <QString>

#include <functional>
#include <optional>

class TFeedList;
class THorse;
class TMainTreeServices;
class TStable;
class TTreeNode;

// ---- the pop-up menu
struct TTreePopupEntry {
    bool Visible = false;
    QString Caption;
    int Image = -1;
};

struct TTreePopupState {
    TTreePopupEntry Show;       // popShowItem
    TTreePopupEntry Save;       // popSaveItem (always hidden)
    TTreePopupEntry Delete;     // popDeleteItem
    TTreePopupEntry Rename;     // popRenameItem
    TTreePopupEntry Email;      // popEmailItem
    TTreePopupEntry Copy;       // popCopyObject
    TTreePopupEntry Read;       // popReadObject (always hidden)
    TTreePopupEntry Export;     // popMakeExportFile
    TTreePopupEntry Import;     // popImportExternalHorseToStable
    TTreePopupEntry Reset;      // popResetObjectProperties
    TTreePopupEntry Move;       // popMoveObject
    TTreePopupEntry Testing;    // popTestingObject (never shown)
};

// The entries for Node; nothing without a node or without its object.
std::optional<TTreePopupState> TreePopupState(const TTreeNode* Node);

// ---- e-mail
// The export file of Node's object, written now, as the only attachment of a mail to the
// owner's contact (a feed list: to nobody), subject its name, empty body; without an
// address the placeholder address. SaveAll runs first (the open windows' data). A failed
// export sends nothing. True when handed to the mail channel.
bool EmailTreeObject(TMainTreeServices& Tree, TTreeNode* Node, const std::function<void()>& SaveAll);

// ---- feed lists
// Lets a top-level list's windows go without asking, deletes its file and removes its
// node (which frees the list). A missing file is reported; the node still goes. Nothing
// for a stable's list or a list without a node.
void DeleteFeedlistByNode(TMainTreeServices& Tree, TFeedList* List);
// The pop-up's delete of a top-level list: the only guaranty list is refused; others are
// deleted after the question. True when the list went.
bool DeleteFeedListCommand(TMainTreeServices& Tree, TFeedList* List);
// Asks for a new name until one is free (or the user keeps the old one), then saves the
// list under it; the old file goes only after the new one was written. A failed save
// keeps the old name and file. True when the list was renamed.
bool RenameFeedListCommand(TMainTreeServices& Tree, TFeedList* List);
// A copy of List under the first free name, placed in the tree and saved. Answers it.
TFeedList* CopyFeedListCommand(TMainTreeServices& Tree, TFeedList& List);
// Asks for the name of a new feed list (or feed mix), saves it in the feeds folder,
// places, selects and opens it. Null when cancelled or refused.
TFeedList* NewFeedListCommand(TMainTreeServices& Tree, bool Mix);

// Opens the selected list (or the selected stable's list) for a new feed: a feed mix in a
// calculator, any other list in its window on the new-feed page.
void NewFeedCommand(TMainTreeServices& Tree);
// The user-feed list's window on its page of the user's own feeds; nothing without it.
void UserDefinedFeedsCommand(TMainTreeServices& Tree);

// ---- stables
// A new horse in the selected stable (or the stable of a selected stable feed list): the
// new-horse dialog, its node, its window, the stable window's horse lists and a server
// log line. Null when no stable is selected or the dialog was cancelled.
THorse* NewHorseCommand(TMainTreeServices& Tree);
// The same in Stable, selected or not (the stable window's new horse).
THorse* NewHorseCommand(TMainTreeServices& Tree, TStable* Stable);
// A model, web or archived stable becomes a normal stable (its model flag stays).
void ResetStableType(TMainTreeServices& Tree, TStable& Stable);
// The pop-up's delete of a stable and of a horse, after the question.
void DeleteStableCommand(TMainTreeServices& Tree, TStable& Stable);
void DeleteHorseCommand(TMainTreeServices& Tree, THorse& Horse);

// ---- moving a horse by drag and drop
// The horse's name made free among the target's active and archived horses (and, online,
// those the server lists for it); a rename is updated on the server and told.
void EnsureUniqueNameInTargetStable(THorse& Horse, TStable& Target);
// POST on the transfer address; the status (0 offline).
int PostHorseTransfer(const THorse& Horse, const TStable& Source, const TStable& Target);
// Moves Horse's node and record from its stable to Target (under a free key there).
// False when the source does not hold it.
bool MoveDragHorseLocally(TMainTreeServices& Tree, THorse& Horse, TStable& Target);
// The drop of Horse on the node Target: nothing unless Target is another stable; the
// server moves it first, then the tree and both stables follow. True when moved.
bool DropDragHorse(TMainTreeServices& Tree, THorse* Horse, TTreeNode* Target);
