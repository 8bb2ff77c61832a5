/*
 * Carries out the main tree's commands on its nodes: the pop-up menu's entries, e-mailing an
 * object's export file, making, copying, renaming and deleting feed lists, making and deleting
 * horses and stables, and moving a horse to another stable by drag and drop. Every command works
 * through TMainTreeServices, which holds the tree, node lookups and three optional callbacks
 * (refreshing command visibility, cascading windows, taking and closing a horse window) that run
 * only when set. Questions to the user go through UserNotifier and AskTextInput, and feed list
 * files are written and removed through the feed list file routines. A drop asks the server to
 * move the horse first, inside a TCommitScope, and moves it locally only after a 204 answer.
 */
#include "uTreeCommands.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/server/uServerCall.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/uNameRoutines.h"
#include "foundation/translation/TranslatedMessages.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/contacts/AdrObj.h"
#include "output/mail/EMailUI.h"
#include "register/horse/uHorse.h"
#include "register/seams/IHorseWindows.h"
#include "nutrition/feedlists/FeedListChanges.h"
#include "register/seams/IMainWindowMessages.h"
#include "register/seams/IRegisterServerMirror.h"
#include "register/stable/HorseDict.h"
#include "register/stable/uCommitScope.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "shell/commands/uMainCommands.h"
#include "shell/tree/uMainTree.h"

#include <QFile>

namespace {
// The feed list window's eighth page, where the user's own feeds are managed.
constexpr auto ManageUserFeedsPage = static_cast<IFeedListWindows::TFeedListPage>(7);


TTreePopupEntry Entry(bool Visible, const QString& Caption, int Image)
{
    return TTreePopupEntry{Visible, Caption, Image};
}

// Besides setting the selection, emits SelectionRequested with the node's index, so whatever is
// connected to that signal sees the same selection.
void SelectNode(TMainTreeServices& Tree, TTreeNode* Node)
{
    Tree.Tree().SetSelected(Node);
    emit Tree.Tree().SelectionRequested(Tree.Tree().IndexOf(Node));
}

// Only guaranty and user lists count here; stable and open-source lists are not system lists by
// this test.
bool IsSystemList(const TFeedList& List) { return List.IsGuarantyFeedList || List.IsUserFeedList; }

// With no callback installed this does nothing.
void RefreshCommands(TMainTreeServices& Tree)
{
    if (Tree.SetHorseAndStableControlVisibility)
        Tree.SetHorseAndStableControlVisibility();
}

}

// ---- the pop-up menu ------------------------------------------------------------------------

std::optional<TTreePopupState> TreePopupState(const TTreeNode* Node)
{
    // No menu state at all for a null node or one without data.
    if (!Node || !Node->HasData())
        return std::nullopt;
    // Save, Read and Testing start hidden and are never shown below; they keep only their images.
    TTreePopupState s;
    s.Save = Entry(false, T("SaveTxt"), 8);
    s.Read = Entry(false, QString(), 56);
    s.Testing = Entry(false, QString(), -1);

    // A stable wins over a horse and a horse over a feed list, so a node carrying more than one
    // object is labelled by the first.
    QString name;
    if (Node->Stable)
        name = Node->Stable->Name();
    else if (Node->Horse)
        name = Node->Horse->Name();
    else
        name = Node->FeedList->FeedListName;
    // Every caption below ends in this suffix, e.g. ": Star" for a horse named Star.
    const QString N = QStringLiteral(": ") + name;

    // A horse's caption gets an extra space before the suffix: with "ShowTxt" as "Show" it reads
    // "Show : Star".
    s.Show = Entry(true, T("ShowTxt") + (Node->Horse ? QStringLiteral(" ") : QString()) + N, 56);
    s.Delete = Entry(true, T("DeleteTxt") + N, 5);
    s.Rename = Entry(true, T("RenameTxt") + N, 23);
    // With "ExportTxt" as "Export" and "EmailTxt" as "Email" this reads "Export: Star (Email)".
    s.Email = Entry(true, T("ExportTxt") + N + QStringLiteral(" (") + T("EmailTxt") + QStringLiteral(")"), 16);
    // A stable's caption is the export text alone; horses and feed lists get the save text in
    // front of it.
    s.Export = Entry(true,
                     Node->Stable ? T("ExportFileTxt") + N
                                  : T("SaveTxt") + QStringLiteral(" ") + T("ExportFileTxt") + N,
                     83);
    // Copy, Move, Import and Reset start hidden; the branches below show those that fit the node's
    // kind.
    s.Copy = Entry(false, QString(), 10);
    s.Move = Entry(false, QString(), 57);
    s.Import = Entry(false, QString(), 83);
    s.Reset = Entry(false, QString(), 12);

    if (Node->Stable) {
        s.Import = Entry(true, T("ImportExternalHorseTxt"), 83);
        s.Reset = Entry(true, T("ResetToNormalTxt") + QStringLiteral(": ") + TranslateTextLowerFirst(QStringLiteral("StableTxt")), 12);
    } else if (Node->Horse) {
        s.Copy = Entry(true, T("CopyHorseTxt") + N, 26);
        s.Move = Entry(true, T("MoveTxt") + QStringLiteral(" ") + N, 57);
    } else {
        // An own list is neither a system list nor a stable's list: only it may be copied, deleted
        // or renamed. A stable's list may still be mailed and exported, as only system lists hide
        // those entries.
        const TFeedList& list = *Node->FeedList;
        const bool system = IsSystemList(list);
        const bool own = !system && !list.IsStableFeedList;
        s.Copy = Entry(own, T("CopyTxt") + N, 30);
        s.Email.Visible = !system;
        s.Export.Visible = !system;
        s.Delete.Visible = own;
        s.Rename.Visible = own;
    }
    return s;
}

// ---- e-mail ------------------------------------------------------------------------------------

bool EmailTreeObject(TMainTreeServices& Tree, TTreeNode* Node, const std::function<void()>& SaveAll)
{
    // Null or empty nodes send nothing and answer false.
    if (!Node || !Node->HasData())
        return false;
    THorse* horse = Node->Horse;
    TStable* stable = Node->Stable;
    TFeedList* list = Node->FeedList;
    // SaveAll, when given, runs before any export file is written.
    if (SaveAll)
        SaveAll();
    QString file;
    QString name;
    QString owner;
    // Any std::exception from writing the export becomes a message and a false answer.
    try {
        // Only the file written here goes along, never an older one of that name.
        if (horse) {
            file = horse->SaveAsExportFile(true);
            name = horse->Name();
            owner = horse->HorseOwner;
        } else if (stable) {
            file = stable->SaveAsExportFile(true);
            name = stable->Name();
            owner = stable->StableOwner();
        } else if (list) {
            file = SaveFeedListAsExportFile(*list);
            name = list->FeedListName;
        }
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
        return false;
    }
    // A node with none of the three objects leaves file empty and ends here with the not-found
    // message.
    if (file.isEmpty() || !QFile::exists(file)) {
        UserNotifier().ShowMessage(T("FileNotFoundTxt") + QStringLiteral(" ") + file);
        return false;
    }
    // The owner's contact address, trimmed, is used when found; feed lists have no owner, so they
    // always go to the placeholder address.
    QString to;
    if (!owner.isEmpty())
        if (const TContact* contact = Contacts().FindContactByNamePublic(owner))
            to = contact->Email.trimmed();
    if (to.isEmpty())
        to = MailPlaceholderAddress();
    // The export file is the only attachment, sent through the detected channel.
    SendEmailViaChannel(to, QString(), QString(), name, QString(), EmailChannel(), {file});
    Tree.Tree().SetSelected(nullptr);
    return true;
}

// ---- feed lists ------------------------------------------------------------------------------

void DeleteFeedlistByNode(TMainTreeServices& Tree, TFeedList* List)
{
    // Only a list with a feed-list node and no owning stable is deleted; any other call returns
    // without a message.
    TTreeNode* node = List ? Tree.Tree().FeedListOwnerNode(List) : nullptr;
    if (!node || node->Kind != nkFeedList || List->OwnerStable)
        return;
    // Nothing left to save: its windows go unasked when the list is freed.
    List->StartChecksum = List->CheckSumNow();
    const QString file = FeedListFileName(*List);
    // A missing file is reported, but the node is removed all the same.
    if (QFile::exists(file))
        QFile::remove(file);
    else
        UserNotifier().ShowMessage(T("ErrorTxt") + KCRLF + T("FileNotFoundTxt") + QStringLiteral(":") + KCRLF + file);
    Tree.DeleteFeedListNode(List);
}

// Stricter than DeleteFeedlistByNode: stable feed lists are refused too, and the user must
// confirm.
bool DeleteFeedListCommand(TMainTreeServices& Tree, TFeedList* List)
{
    TTreeNode* node = List ? Tree.Tree().FeedListOwnerNode(List) : nullptr;
    if (!node || node->Kind != nkFeedList || List->OwnerStable || List->IsStableFeedList)
        return false;
    // The last guaranty list cannot go: with a count of 1 the message shows, with 2 the deletion
    // goes on.
    if (List->IsGuarantyFeedList && Tree.GuarantyFeedlistCount() < 2) {
        UserNotifier().ShowMessage(T("GuarantyFeedlistTxt") + KCRLF + T("DeleteTxt") + QStringLiteral(" ") +
                                   TranslateTextLowerFirst(QStringLiteral("IllegalTxt")));
        return false;
    }
    // Single quotes in the name are doubled inside the quoted title, e.g. Bob's becomes 'Bob''s'?.
    QString quoted = List->FeedListName;
    quoted.replace(u'\'', QStringLiteral("''"));
    const QString title = u'\'' + quoted + QStringLiteral("'?");
    // Open-source lists get their own caption, with lower-cased words for both open source and
    // feed list.
    const QString caption =
        List->IsOpenSourceFeedList
            ? T("DeleteTxt") + QStringLiteral("  ") + TranslateTextLowerFirst(QStringLiteral("OpenSourceTxt")) +
                  QStringLiteral(" ") + TranslateTextLowerFirst(QStringLiteral("FeedListTxt"))
            : T("DeleteTxt") + QStringLiteral(" ") + TranslateNoun(QStringLiteral("FeedListTxt"));
    // Any answer but Yes, closing the dialog included, cancels.
    if (UserNotifier().Ask(TDialogKind::YesCancel, caption, title + KCRLF + KCRLF + T("ConfirmDeletionTxt")) !=
        TDialogAnswer::Yes)
        return false;
    DeleteFeedlistByNode(Tree, List);
    RefreshCommands(Tree);
    return true;
}

bool RenameFeedListCommand(TMainTreeServices& Tree, TFeedList* List)
{
    TTreeNode* node = List ? Tree.Tree().FeedListOwnerNode(List) : nullptr;
    if (!node)
        return false;
    const QString current = List->FeedListName;
    // Guaranty, stable, open-source and user lists keep their names; the message tells the user
    // so.
    if (List->IsGuarantyFeedList || List->IsStableFeedList || List->IsOpenSourceFeedList || List->IsUserFeedList) {
        UserNotifier().ShowMessage(T("FeedListTxt") + QStringLiteral(": ") + current + KCRLF + T("RenamingIllegalTxt"));
        return false;
    }
    // Taken before the name changes, as the file name is derived from the list's name.
    const QString oldFile = FeedListFileName(*List);
    QString name;
    // Asks until a usable name comes or the user gives up. Cancelling or returning the unchanged
    // text ends with false; a name that is empty or equal to the current one after trimming, or
    // has illegal characters, is asked for again without a message. Example: "  Oats " for a list
    // named Oats differs from it, trims to it, and is asked again.
    for (;;) {
        const std::optional<QString> answer =
            AskTextInput(T("RenameTxt") + QStringLiteral(" ") + current, T("ProvideFeedlistNameTxt"), current);
        if (!answer || *answer == current)
            return false;
        name = answer->trimmed();
        if (name.isEmpty() || name == current || !CheckIllegalNameChars(name))
            continue;
        QStringList names;
        Tree.GetAllFeedListNames(names);
        // A throwaway list built only to learn which file the new name would get.
        TFeedList probe(name);
        const QString newFile = FeedListFileName(probe);
        // A name already used by a list, compared without case, is refused; an existing file is
        // refused only when it is not the list's own old file, compared without case, which lets a
        // case-blind file system pass the file test.
        if (names.contains(name, Qt::CaseInsensitive) ||
            (QFile::exists(newFile) && newFile.compare(oldFile, Qt::CaseInsensitive) != 0)) {
            UserNotifier().ShowMessage(name + QStringLiteral(": ") + T("NameExistsTxt"));
            continue;
        }
        break;
    }

    // The old file goes only once the list stands in its new one. What the list's open
    // window changed and did not store stays out of it: that window still asks about it.
    List->FeedListName = name;
    const QString newFile = FeedListFileName(*List);
    // When writing fails, the old name comes back and the old file is left alone.
    if (!SaveFeedListToFile(*List, newFile)) {
        List->FeedListName = current;
        return false;
    }
    // The tree's node and the list's windows follow the new name.
    FeedListChanged(List);
    // The old file goes only when its path differs; a failed removal is reported, yet the rename
    // still counts as done.
    if (oldFile != newFile && QFile::exists(oldFile) && !QFile::remove(oldFile))
        UserNotifier().ShowMessage(T("ErrorTxt") + QStringLiteral(" ") + T("DeleteTxt") + KCRLF + oldFile);
    return true;
}

TFeedList* CopyFeedListCommand(TMainTreeServices& Tree, TFeedList& List)
{
    auto copy = std::make_unique<TFeedList>();
    copy->CreateCopyFeedList(List);
    // The copy gets the first free name based on the original's, and the cleared flags and owner
    // below make it a list of the user's own.
    copy->FeedListName = Tree.GetFirstFreeFeedListName(copy->FeedListName);
    copy->IsGuarantyFeedList = copy->IsUserFeedList = copy->IsStableFeedList = false;
    copy->OwnerStable = nullptr;
    TFeedList* placed = Tree.AddGlobalFeedlist(std::move(copy));
    // Written to its file only when the tree took it.
    if (placed)
        SaveFeedListToFile(*placed, FeedListFileName(*placed));
    return placed;
}

TFeedList* NewFeedListCommand(TMainTreeServices& Tree, bool Mix)
{
    const QString word = Mix ? T("FeedMixTxt") : T("FeedListTxt");
    const std::optional<QString> answer = AskTextInput(T("NewTxt") + QStringLiteral(" ") + word,
                                                       T("NameTxt") + QStringLiteral(":"),
                                                       Tree.GetFirstFreeFeedListName(word));
    if (!answer)
        return nullptr;
    const QString name = *answer;
    // Only a name of nothing but spaces is refused; any other name is kept as typed, spaces
    // included.
    if (name.trimmed().isEmpty()) {
        UserNotifier().ShowMessage(T("NameMissingTxt"));
        return nullptr;
    }
    auto list = std::make_unique<TFeedList>(name);
    list->IsMixFeedList = Mix;
    const QString file = FeedListFileName(*list);
    // An existing file (a list of this name, or one a case-blind file system takes for
    // it) is never overwritten.
    if (Tree.FindFeedListNode(name) || QFile::exists(file)) {
        UserNotifier().ShowMessage(T("FeedListTxt") + QStringLiteral(" ") + name + QStringLiteral(" ") + T("ExistsTxt"));
        return nullptr;
    }
    // The file is written before the list joins the tree; when writing fails the new list is
    // dropped and nothing reaches the tree.
    if (!SaveFeedListToFile(*list, file))
        return nullptr;
    TFeedList* placed = Tree.AddGlobalFeedlist(std::move(list));
    SelectNode(Tree, Tree.Tree().FeedListOwnerNode(placed));
    // A mix list opens in the feed calculator, any other list in its info window.
    if (placed->IsMixFeedList)
        placed->OpenFeedCalculator();
    else
        placed->ShowfrmFeedListInfo();
    return placed;
}

void NewFeedCommand(TMainTreeServices& Tree)
{
    TFeedList* list = Tree.GetSelectedFeedList();
    // Without a selected feed list the user is asked to select one.
    if (!list) {
        UserNotifier().ShowMessage(T("SelectTxt") + QStringLiteral(" ") + TranslateTextLowerFirst(QStringLiteral("FeedListTxt")));
        return;
    }
    // A mix list goes to the feed calculator instead of the new-feed page.
    if (list->IsMixFeedList) {
        list->OpenFeedCalculator();
        return;
    }
    list->ShowfrmFeedListInfo();
    // The page is switched only when the feed list windows library is present.
    if (IFeedListWindows* windows = FeedListWindows())
        windows->pcFormChange(list, IFeedListWindows::pgNewFeed);
}

void UserDefinedFeedsCommand(TMainTreeServices& Tree)
{
    // Nothing happens when the tree has no node for the user's own feeds.
    TTreeNode* node = Tree.FindMyFeedsFeedListNode();
    if (!node)
        return;
    node->FeedList->ShowfrmFeedListInfo();
    if (IFeedListWindows* windows = FeedListWindows())
        windows->pcFormChange(node->FeedList, ManageUserFeedsPage);
}

// ---- stables and horses ----------------------------------------------------------------------

THorse* NewHorseCommand(TMainTreeServices& Tree) { return NewHorseCommand(Tree, Tree.GetSelectedStable()); }

THorse* NewHorseCommand(TMainTreeServices& Tree, TStable* stable)
{
    // Without a stable the error goes through the main window's messages, not UserNotifier.
    if (!stable) {
        MainWindowMessages().ShowErrorToUser(T("StableTxt") + QStringLiteral(" ") + T("NotSelectedTxt") + KCRLF +
                                             T("SelectTxt") + QStringLiteral(" ") + T("NowTxt"));
        return nullptr;
    }
    // The tree and the stable's window follow the stable's new horse.
    THorse* horse = stable->CreateNewHorse();
    // A null from CreateNewHorse ends the command with no window, refresh or log line.
    if (!horse)
        return nullptr;
    horse->ShowfrmHorseInfo();
    RefreshCommands(Tree);
    // Cascading runs only when that callback is set.
    if (Tree.CascadeChildWindows)
        Tree.CascadeChildWindows();
    ServerLog(QStringLiteral("Horse created: \"") + horse->Name() + QStringLiteral("\" in stable \"") + stable->Name() +
              QStringLiteral("\""));
    return horse;
}

void ResetStableType(TMainTreeServices&, TStable& Stable)
{
    // Only web, archived and model stables become normal; any other type is left as it is.
    const TStableType type = Stable.StoredStableType();
    if (type == stWebStable || type == stArchivedStable || type == stModelStable)
        Stable.SetStableType(stNormalStable);
}

void DeleteStableCommand(TMainTreeServices& Tree, TStable& Stable)
{
    const QString text = T("AllHorsesWillBeDeletedTxt") + QStringLiteral("!") + KCRLF + KCRLF + T("ConfirmDeletionTxt");
    // Any answer but Yes keeps the stable; the command visibility is refreshed either way.
    if (UserNotifier().Ask(TDialogKind::YesCancel, Stable.Name(), text) == TDialogAnswer::Yes)
        Tree.DeleteStableByNode(&Stable);
    RefreshCommands(Tree);
}

void DeleteHorseCommand(TMainTreeServices& Tree, THorse& Horse)
{
    TStable* stable = Horse.OwnerStablePtr;
    // A horse with no owning stable cannot be deleted; the user sees an error instead.
    if (!stable) {
        UserNotifier().ShowMessage(T("ErrorTxt") + QStringLiteral(": ") + T("IllegalOperationTxt") + KCRLF +
                                   T("StableTxt") + QStringLiteral(" ") +
                                   TranslateTextLowerFirst(QStringLiteral("NotFoundTxt")));
        return;
    }
    if (UserNotifier().Ask(TDialogKind::YesCancel, QString(), Horse.Name() + KCRLF + KCRLF + T("ConfirmDeletionTxt")) !=
        TDialogAnswer::Yes)
        return;
    Tree.DeleteHorseByNode(&Horse, stable);
    RefreshCommands(Tree);
}

// ---- moving a horse ----------------------------------------------------------------------

void EnsureUniqueNameInTargetStable(THorse& Horse, TStable& Target)
{
    // Archived names count too: a stable never holds two horses of one name.
    const QStringList local = Target.HorseCollection().TotalHorseNames();
    QStringList server;
    // Server names are added only when online and the target has a server ID above 0; they come
    // from a fetched copy of the stable.
    if (ServerOnline() && Target.ServerID() > 0)
        if (std::unique_ptr<TStable> copy = GServerStableCollection().ServerGetStable(UserAccount().UserID, Target.ServerID()))
            server = copy->HorseCollection().TotalHorseNames();
    const QString unique = GetUniqueName(Horse.Name(), &local, &server);
    // A unique name differing only in case counts as the same, so the horse keeps its name.
    if (unique.compare(Horse.Name(), Qt::CaseInsensitive) == 0)
        return;
    // The rename stays, also when the server does not take it or the move fails.
    TCommitScope commit(QStringLiteral("MoveHorse rename "));
    // The rename is committed before the server hears of it.
    Horse.SetName(unique);
    commit.Commit();
    Horse.ServerUpdateHorse();
    UserNotifier().ShowMessage(T("NewNameTxt") + QStringLiteral(": ") + unique);
}

int PostHorseTransfer(const THorse& Horse, const TStable& Source, const TStable& Target)
{
    const QString url = TransferHorseURL(UserAccount().UserID, Source.ServerID(), Target.ServerID(), Horse.ServerID());
    // Only the HTTP status is returned; the answer's body is not read.
    return TServerHttp::Call(QStringLiteral("POST"), url).Status;
}

bool MoveDragHorseLocally(TMainTreeServices&, THorse& Horse, TStable& Target)
{
    TStable* source = Horse.OwnerStablePtr;
    if (!source)
        return false;
    int key = -1;
    // Finds the horse's key by comparing pointers over all keys; without a match the user is told
    // and nothing moves.
    for (int k : source->HorseCollection().Keys())
        if (source->HorseCollection().GetHorse(k) == &Horse)
            key = k;
    if (key < 0) {
        UserNotifier().ShowMessage(T("HorseNotFoundInStableTxt"));
        return false;
    }
    // The horse leaves the source's collection here, and the source is told its horses changed.
    std::unique_ptr<THorse> moved = source->HorseCollection().ExtractHorse(key);
    // A free key of the target (it may already use the old one); the tree moves its node.
    Target.AddHorse(std::move(moved));
    source->NotifyChanged(TStableChange::Horses);
    return true;
}

bool DropDragHorse(TMainTreeServices& Tree, THorse* Horse, TTreeNode* Target)
{
    // A drop counts only onto a stable node of a different stable than the horse's own.
    if (!Horse || !Target)
        return false;
    if (!Target->Stable)
        return false;
    TStable* source = Horse->OwnerStablePtr;
    TStable* target = Target->Stable;
    if (!source || source == target)
        return false;
    // The server's move, and the rename and copy that go with it, are in the file when the drop ends.
    TCommitScope commit(QStringLiteral("MoveHorse "));

    // An open horse window would keep the old stable's names and list: it takes what the
    // user typed and closes first.
    if (IHorseWindows* windows = HorseWindows(); windows && windows->HasHorseWindow(Horse)) {
        // The callback may be unset or may leave the window open.
        if (Tree.TakeAndCloseHorseWindow)
            Tree.TakeAndCloseHorseWindow(Horse);
        // When the window is still open, the horse is marked unchanged from its current checksum
        // and the windows are told it is freed.
        if (windows->HasHorseWindow(Horse)) {
            Horse->ChecksumStart = Horse->CheckSumNow();
            windows->HorseFreed(Horse);
        }
    }

    std::unique_ptr<THorse> copy;
    // From a model stable a clone is made before any rename, so the clone keeps the original name
    // and values.
    if (source->IsModelHorseStable) {
        copy = std::make_unique<THorse>();
        Horse->TransferValuesToClonedHorse(*copy);
    }
    const QString name = Horse->Name();
    EnsureUniqueNameInTargetStable(*Horse, *target);
    // A rename shows at once, even when the server refuses the move below.
    if (Horse->Name() != name)
        source->NotifyChanged(TStableChange::Horses);
    const int status = PostHorseTransfer(*Horse, *source, *target);
    // Only 204 counts as moved; any other status, 200 included, is shown with its code text and
    // aborts.
    if (status != 204) {
        UserNotifier().ShowMessage(T("ServerErrorTxt") + KCRLF + T("CouldNotTransferHorseToTargetStableTxt") + KCRLF +
                                   CodeText(status) + KCRLF + KCRLF + T("PleaseTryLaterTxt") + KCRLF +
                                   T("TaskAbortedTxt"));
        return false;
    }
    // Meal information is cleared when the two stables' meal hours differ and the horse has a feed
    // list.
    if (!TMainTreeServices::StablesHaveIDenticalMealHours(*source, *target) && Horse->FeedList)
        Horse->FeedList->ClearMealInformation();
    // The server has moved it.
    commit.Commit();
    // The local move comes only after the server has moved the horse and the scope was committed.
    if (!MoveDragHorseLocally(Tree, *Horse, *target))
        return false;

    // The clone stays in the source without server IDs and is created on the server; when that
    // fails it stays only locally. Its ration is created only after the horse was, and only when
    // it has a feed list.
    if (copy) {
        copy->ClearServerIDs();
        THorse* stays = copy.get();
        source->AddHorse(std::move(copy));
        stays->OwnerStablePtr = source;
        const TServerOperationResult created = RegisterServerMirror().ServerCreateHorse(UserAccount().UserID, *source, *stays);
        if (created.Success) {
            stays->SetServerID(created.ServerID);
            stays->ServerUpdateHorse();
            if (stays->FeedList) {
                const TServerOperationResult ration = RegisterServerMirror().ServerCreateHorseRation(UserAccount().UserID, *stays);
                if (ration.Success) {
                    stays->FeedList->SetServerID(ration.ServerID);
                    stays->ServerUpdateRation(ration.ServerID);
                }
            }
        }
    }
    return true;
}
