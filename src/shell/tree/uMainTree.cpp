/*
 * Keeps the main tree's root nodes for feed lists and stables in step with the feed-list files,
 * the stable collection and the server, and answers lookups over those nodes. Each node carries a
 * FeedList, Stable or Horse pointer, and most queries walk FTree.AllNodes() or the stable root
 * rows and test which pointer is set. InitializeFeedListNodes rebuilds everything from scratch in
 * a fixed order: guaranty list, the user's own list, lists read from the feeds folder, then the
 * stables. Creating and deleting stables and horses runs inside a TCommitScope and reaches the
 * server only when it is online and the object has, or needs, a server ID.
 */
#include "uMainTree.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/Countries.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "register/seams/ITreeServerMirror.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ShellServices.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/uLogs.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "register/horse/uHorse.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/reports/uStableReports.h"
#include "register/holder/uLNVClasses.h"
#include "shell/startup/uMainStartServices.h"
#include "foundation/text/uNameRoutines.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uCommitScope.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"
#include "register/stable/HorseDict.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// May be null. The feed-list calls below receive the pointer as it is.
const TFeedCollection* WorkingFeeds() { return GFeedCollection().get(); }

// Null when there are no LNV classes, so every caller checks it before use.
TFeedListCollection* QuickLists()
{
    return GLnvClasses() ? GLnvClasses()->UserFeedListCollection.get() : nullptr;
}

bool ContainsNoCase(const QStringList& List, const QString& Name)
{
    return List.contains(Name, Qt::CaseInsensitive);
}

}

QString NotFoundOnServerMessage(const QString& Name, int ServerID, const QString& KindKey)
{
    // Two lines joined by CRLF. The first holds the name, the not-found text and the ID; the
    // second holds the kind's translated text followed by the will-be-added and server texts.
    return Name + QStringLiteral(" ") + TranslateText(QStringLiteral("NotFoundOnServerTxt")) + QStringLiteral(", ") +
           IdText(ServerID) + QStringLiteral("\r\n") + TranslateText(KindKey) + QStringLiteral(" ") +
           TranslateText(QStringLiteral("WillBeAddedToTxt")) + QStringLiteral(" ") +
           TranslateText(QStringLiteral("ServerTxt"));
}

TMainTreeServices::TMainTreeServices() { FollowRegister(); }

TMainTreeServices::~TMainTreeServices()
{
    // Clears the shared lookup only if it still points at this object, so a lookup registered by
    // another object is left alone.
    if (&FeedListLookup() == this)
        SetFeedListLookup(nullptr);
}

// ---- building -------------------------------------------------------------------------

bool TMainTreeServices::IsFeedListFile(const QString& FileName)
{
    QFile f(FileName);
    // A file that cannot be opened counts as not being a feed list.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Reads at most the first two lines, each capped at 1 MiB. A plain byte search for "FeedList"
    // decides, so a marker further down is not seen.
    for (int line = 0; line < 2 && !f.atEnd(); ++line)
        if (f.readLine(1 << 20).contains("FeedList"))
            return true;
    return false;
}

void TMainTreeServices::GetFeedListFileNames(QStringList& List)
{
    // Name order, letter case ignored, as the Windows listing gives it.
    QDir dir(TPreferences::FeedsFolder());
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Appends absolute paths; entries already in List are kept.
    for (const QFileInfo& fi : files)
        if (IsFeedListFile(fi.absoluteFilePath()))
            List << fi.absoluteFilePath();
}

void TMainTreeServices::GetGarbageFeedFolderFileNames(QStringList& List)
{
    QDir dir(TPreferences::FeedsFolder());
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Collects files that fail the feed-list test and hold no XML text. A non-list file that does
    // hold XML appears in neither this list nor the feed-list files.
    for (const QFileInfo& fi : files)
        if (!IsFeedListFile(fi.absoluteFilePath()) && HoldsNoXmlText(fi.absoluteFilePath()))
            List << fi.absoluteFilePath();
}

QString TMainTreeServices::GetMyFeedsFeedlistName()
{
    // Active country 49 gets a fixed name without translation.
    if (TPreferences::ActiveCountry() == 49)
        return QStringLiteral("Meine Futtermittel");
    const QString lower = TranslateText(QStringLiteral("MyFeedsTxt")).toLower();
    // The translation is lower-cased and then its first letter is upper-cased, so "MY FEEDS"
    // becomes "My feeds". An empty translation stays empty.
    return lower.isEmpty() ? lower : lower.left(1).toUpper() + lower.mid(1);
}

TFeedList* TMainTreeServices::GlobalGuarantyFeedList() const
{
    // The stored pointer is returned only while the tree still has an owner node for it; once that
    // node is removed, callers get null.
    return FGuarantyFeedList && FTree.FeedListOwnerNode(FGuarantyFeedList) ? FGuarantyFeedList : nullptr;
}

void TMainTreeServices::InitializeFeedListNodes()
{
    // Every node is rebuilt below, starting from an empty tree.
    FTree.Clear();
    // The guaranty name depends on the start country and must be set before GGuarantyFeedListName
    // is read on the next line.
    SetGuarantyFeedListName(StartCountry());

    auto guaranty = std::make_unique<TFeedList>(GGuarantyFeedListName());
    guaranty->IsGuarantyFeedList = true;
    guaranty->RepresentGuarantyFeedsInFeedCollection(WorkingFeeds());
    TTreeNode* gNode = FTree.InsertRootNode(0, nkFeedList, guaranty->FeedListName);
    // Ownership moves into the tree, and FGuarantyFeedList keeps the pointer the tree returns.
    FGuarantyFeedList = FTree.SetOwnedFeedList(gNode, std::move(guaranty));

    auto mine = std::make_unique<TFeedList>(GetMyFeedsFeedlistName());
    mine->IsUserFeedList = true;
    mine->RepresentUserFeedsInFeedCollection(WorkingFeeds());
    // Inserted after the guaranty list, which sits at row 0.
    TTreeNode* mNode = FTree.InsertRootNode(-1, nkFeedList, mine->FeedListName);
    FTree.SetOwnedFeedList(mNode, std::move(mine));

    QStringList files;
    GetFeedListFileNames(files);
    // Names captured for the duplicate test in the file loop.
    const QString guarantyName = FGuarantyFeedList->FeedListName;
    const QString myName = mNode->Text;
    for (const QString& file : files) {
        auto list = std::make_unique<TFeedList>();
        // A damaged list is set aside and told; the others still load.
        if (ReadFeedListFileForTree(*list, file) != TFeedListFileRead::List)
            continue;
        const QString name = list->FeedListName;
        // Skips a list with an empty name, or one whose name exactly matches the guaranty list or
        // the user's list, including case.
        if (name.isEmpty() || name == guarantyName || name == myName)
            continue;
        // Feeds that the working collection lacks are dropped before the list enters the tree.
        list->RemoveFeedsNotInFeedCollection();
        TTreeNode* node = FTree.InsertRootNode(-1, nkFeedList, name);
        FTree.SetOwnedFeedList(node, std::move(list));
    }
    // A file that holds no XML at all is set aside and told as a damaged list is.
    QStringList garbage;
    GetGarbageFeedFolderFileNames(garbage);
    for (const QString& file : garbage) {
        QString why;
        // Called again only to fill why with the reason for the report.
        HoldsNoXmlText(file, &why);
        const QString message = ReportCorruptXmlFile(file, why);
        ErrorLog(message);
        UserNotifier().ShowMessage(message);
    }
    // The stables of the collection come back under the lists.
    SyncStables();
}

TFeedList* TMainTreeServices::AddGlobalFeedlist(std::unique_ptr<TFeedList> FL)
{
    // A null list inserts nothing and returns null.
    if (!FL)
        return nullptr;
    TTreeNode* node = nullptr;
    if (FL->IsGuarantyFeedList) {
        // The guaranty list always goes to the top row.
        node = FTree.InsertRootNode(0, nkFeedList, FL->FeedListName);
    } else if (FL->IsUserFeedList) {
        // The user list goes to row 1, just after the guaranty list, or to row 0 in an empty tree.
        node = FTree.InsertRootNode(FTree.RootCount() == 0 ? 0 : 1, nkFeedList, FL->FeedListName);
    } else {
        const QList<TTreeNode*> all = FTree.AllNodes();
        // Counts the feed-list nodes that lead the node order. For example, with roots Guaranty,
        // MyFeeds, ListA, then Stable1 with its horses, leading is 3 and the new list lands at
        // Stable1's row 3: behind the lists, before the stables.
        int leading = 0;
        while (leading < all.size() && all[leading]->FeedList)
            ++leading;
        // Stays -1 when no list leads the order or nothing follows the lists.
        int row = -1;
        if (leading > 0 && leading < all.size()) {
            // Before the first node after the leading lists: at its root row.
            TTreeNode* next = all[leading];
            // Climbs from a nested node to its top-level ancestor, so the row taken is a root row.
            while (next->Parent() && next->Parent()->Parent())
                next = next->Parent();
            row = FTree.IndexOf(next).row();
        }
        node = FTree.InsertRootNode(row, nkFeedList, FL->FeedListName);
    }
    // Returns the pointer the tree keeps; FL no longer owns the list.
    return FTree.SetOwnedFeedList(node, std::move(FL));
}

void TMainTreeServices::AddStableToRunningLynvale(TStable* Stable)
{
    // The collection takes ownership of the raw pointer; null is ignored.
    if (Stable)
        GStableCollection().AddStable(std::unique_ptr<TStable>(Stable));
}

QList<TTreeNode*> TMainTreeServices::StableNodes() const
{
    // Stable nodes are root nodes.
    QList<TTreeNode*> nodes;
    for (int row = 0; row < FTree.RootCount(); ++row)
        if (FTree.RootAt(row)->Stable)
            nodes << FTree.RootAt(row);
    return nodes;
}

TTreeNode* TMainTreeServices::FindFirstStableNode() const
{
    // Returns the first stable node in AllNodes order, at any depth.
    for (TTreeNode* n : FTree.AllNodes())
        if (n->Stable)
            return n;
    return nullptr;
}

TTreeNode* TMainTreeServices::InsertStableNodeBefore(const QString& StableName) const
{
    TTreeNode* first = FindFirstStableNode();
    // With no stable in the tree there is nothing to insert before.
    if (!first)
        return nullptr;
    // Scans root rows from the first stable onward and returns the first row that is not a stable,
    // or whose name sorts after StableName ignoring ASCII case. For example, stables Alpha and
    // Gamma with StableName Beta give Gamma; a name after every stable, with no row behind them,
    // gives null.
    for (int row = FTree.IndexOf(first).row(); row < FTree.RootCount(); ++row) {
        TTreeNode* n = FTree.RootAt(row);
        if (!n->Stable)
            return n;
        if (CompareNamesAsciiNoCase(n->Text, StableName) > 0)
            return n;
    }
    return nullptr;
}

void TMainTreeServices::AdjustStableNodeTreePosition(TTreeNode* StableNode, TStable* Stable)
{
    if (!StableNode || !Stable)
        return;
    TTreeNode* before = InsertStableNodeBefore(Stable->Name());
    // Null means the node is not moved.
    if (!before)
        return;
    try {
        FTree.MoveRootNodeBefore(StableNode, before);
    } catch (const std::exception&) {
        UserNotifier().ShowMessage(T("CouldNotMoveStableInTreeTxt"));
    }
}

void TMainTreeServices::Select(TTreeNode* Node)
{
    FTree.SetSelected(Node);
    // Selects the node and also emits the node's model index through SelectionRequested.
    emit FTree.SelectionRequested(FTree.IndexOf(Node));
}

void TMainTreeServices::MakeNewStable(bool NewModelStable)
{
    // Both callbacks are optional and are called only when set.
    if (HideSplash)
        HideSplash();
    const QString proposed =
        TranslateText(NewModelStable ? QStringLiteral("ModelStableTxt") : QStringLiteral("MyStableTxt"));
    // The proposed translated name is made unique against the server stable collection.
    const QString name = GServerStableCollection().GetUniqueStableName(proposed);

    // The new stable, and its server ID, are in the file before its window opens.
    std::optional<TCommitScope> commit(std::in_place, QStringLiteral("MakeNewStable "));
    auto owned = std::make_unique<TStable>(name);
    // A raw pointer is kept because ownership moves into the collection below.
    TStable* stable = owned.get();
    if (NewModelStable) {
        stable->SetStableType(stModelStable);
        stable->IsModelHorseStable = true;
    }
    stable->InitializeMealhours();
    stable->InitializeFeedListWithGuarantyFeeds();
    // The tree gives it its node among the stables.
    GStableCollection().AddStable(std::move(owned));
    commit->Commit();
    // The node can be looked up only after AddStable, since the collection gives the stable its
    // node.
    TTreeNode* node = FTree.StableOwnerNode(stable);

    // Creates the stable on the server only when online and not yet registered; the result is
    // shown with a quoted stable label.
    if (ServerOnline() && stable->ServerID() <= 0) {
        const TServerOperationResult r = stable->ServerCreate();
        ShowInfoToUser(ServerResultMessage(r, TranslateText(QStringLiteral("StableTxt")) + QStringLiteral(" \"") +
                                                  stable->Name() + QStringLiteral("\"")));
    }

    // The commit scope ends before the node is selected and the stable window opens.
    commit.reset();
    Select(node);
    stable->ShowfrmStableInfo();
    if (SetHorseAndStableControlVisibility)
        SetHorseAndStableControlVisibility();
}

void TMainTreeServices::MakestableCollectionFromTVAll(QList<TStable*>& StableCollection) const
{
    for (TTreeNode* n : StableNodes())
        StableCollection << n->Stable;
}

// ---- removal ----------------------------------------------------------------------------

void TMainTreeServices::DeleteHorseByNode(THorse* Horse, TStable* Stable)
{
    TTreeNode* node = Horse ? FTree.HorseOwnerNode(Horse) : nullptr;
    // Acts only on a horse that has a node in the tree, and only when a stable is given.
    if (!node || !Stable)
        return;
    TCommitScope commit(QStringLiteral("DeleteHorseByNode "));
    // The window goes without a save question when the horse is freed.
    Horse->ChecksumStart = Horse->CheckSumNow();
    // The node goes first, before the server and the collection are touched.
    FTree.RemoveNode(node);
    if (Horse->ServerID() > 0 && ServerOnline())
        TreeServerMirror().ServerDeleteHorse(UserAccount().UserID, *Horse);
    // The key of this very horse: an archived namesake may come first by name.
    int key = -1;
    // Searches by identity, not by name. The loop has no break, so the last matching key wins.
    for (int k : Stable->HorseCollection().Keys())
        if (Stable->HorseCollection().GetHorse(k) == Horse)
            key = k;
    // If the horse is not in Stable's collection, the node is removed and the server told, but
    // reports and the collection are left as they were.
    if (key >= 0) {
        // Reports are deleted while the horse is still held by the collection.
        DeleteReports(*Horse);
        Stable->HorseCollection().RemoveHorse(key);
        Stable->NotifyChanged(TStableChange::Horses);
    }
    commit.Commit();
}

void TMainTreeServices::DeleteStableByNode(TStable* Stable)
{
    TTreeNode* node = Stable ? FTree.StableOwnerNode(Stable) : nullptr;
    if (!node)
        return;
    TCommitScope commit(QStringLiteral("DeleteStableByNode "));
    // Its windows (horses, stable, feed list) close unasked when the stable is freed.
    Stable->HorseCollection().ForEach([](THorse& h) { h.ChecksumStart = h.CheckSumNow(); });
    // The stable's checksum and its feed list's checksum are equalised as well, alongside those of
    // each horse.
    Stable->StartChecksum = Stable->CheckSumNow();
    Stable->StableFeedList().StartChecksum = Stable->StableFeedList().CheckSumNow();
    FTree.RemoveNode(node);
    if (Stable->ServerID() > 0 && ServerOnline())
        TreeServerMirror().ServerDeleteStable(UserAccount().UserID, *Stable);
    DeleteReportFiles(*Stable, true);
    // Removal from the collection comes last, after every step that still reads Stable.
    GStableCollection().RemoveStable(Stable);
    commit.Commit();
}

void TMainTreeServices::DeleteFeedListNode(TFeedList* List)
{
    TTreeNode* node = List ? FTree.FeedListOwnerNode(List) : nullptr;
    // Only a node of kind nkFeedList is removed; other node kinds holding a list stay.
    if (node && node->Kind == nkFeedList)
        FTree.RemoveNode(node);
}

// ---- finders ----------------------------------------------------------------------------

TTreeNode* TMainTreeServices::FindFeedListTreeNode(const QString& FeedListName) const
{
    // Matches the node text exactly, including case, and returns the first match in node order.
    for (TTreeNode* n : FTree.AllNodes())
        if (n->FeedList && n->Text == FeedListName)
            return n;
    return nullptr;
}

TFeedList* TMainTreeServices::FindFeedListNode(const QString& FeedListName) const
{
    TTreeNode* n = FindFeedListTreeNode(FeedListName);
    return n ? n->FeedList : nullptr;
}

TTreeNode* TMainTreeServices::FindStableNode(const QString& StableName) const
{
    // An exact-case match among root stables. GetStable relies on this, whereas StableNameExists
    // ignores case.
    for (TTreeNode* n : StableNodes())
        if (n->Stable->Name() == StableName)
            return n;
    return nullptr;
}

TTreeNode* TMainTreeServices::FindHorseNode(const TTreeNode* StableNode, const QString& HorseName) const
{
    // An empty tree gives null even when a node is passed.
    if (!StableNode || FTree.RootCount() == 0)
        return nullptr;
    // Searches direct children only.
    for (int i = 0; i < StableNode->ChildCount(); ++i) {
        TTreeNode* c = StableNode->Child(i);
        if (c->Horse && c->Horse->Name() == HorseName)
            return c;
    }
    return nullptr;
}

TTreeNode* TMainTreeServices::FindMyFeedsFeedListNode() const
{
    // Returns the first node that holds the user's list.
    for (TTreeNode* n : FTree.AllNodes())
        if (n->FeedList && n->FeedList->IsUserFeedList)
            return n;
    return nullptr;
}

TStable* TMainTreeServices::GetSelectedStable() const
{
    const TTreeNode* n = FTree.Selected();
    if (!n)
        return nullptr;
    if (n->Stable)
        return n->Stable;
    // A stable feed-list node yields its parent's stable.
    if (n->FeedList && n->FeedList->IsStableFeedList && n->Parent())
        return n->Parent()->Stable;
    return nullptr;
}

TFeedList* TMainTreeServices::GetSelectedFeedList() const
{
    const TTreeNode* n = FTree.Selected();
    if (!n)
        return nullptr;
    if (n->FeedList)
        return n->FeedList;
    // A selected stable yields its own stable feed list.
    if (n->Stable)
        return &n->Stable->StableFeedList();
    return nullptr;
}

bool TMainTreeServices::SelectedIsStable() const { return FTree.Selected() && FTree.Selected()->Stable; }

bool TMainTreeServices::SelectedIsStableFeedList() const
{
    return FTree.Selected() && FTree.Selected()->FeedList && FTree.Selected()->FeedList->IsStableFeedList;
}

bool TMainTreeServices::SelectedIsHorse() const { return FTree.Selected() && FTree.Selected()->Horse; }

// ---- the server before a window opens ----------------------------------------------------

void TMainTreeServices::EnsureSelectedHorseIsOnServer(THorse* Horse)
{
    // Offline or null means nothing happens, including the missing-feed count below.
    if (!Horse || !ServerOnline())
        return;
    if (Horse->ServerID() > 0) {
        int status = 0;
        // Only a plain "not found" means the copy is gone; a failed check keeps the IDs,
        // or the horse would be registered twice.
        if (!TreeServerMirror().ServerHasHorse(UserAccount().UserID, Horse->ServerID(), status) && status == 404) {
            UserNotifier().ShowMessage(
                NotFoundOnServerMessage(Horse->Name(), Horse->ServerID(), QStringLiteral("HorseTxt")));
            Horse->ClearServerIDs();
        }
    }
    // The IDs were either cleared above or never assigned, so the horse is registered now. Errors
    // are collected but not shown here.
    if (Horse->ServerID() <= 0 && ServerOnline()) {
        QStringList errors;
        TreeServerMirror().RegisterHorseOnServer(*Horse, errors);
    }
    // The missing-feed count is initialised only on this online path.
    if (Horse->FeedList)
        Horse->FeedList->InitMissingFeedCount();
    if (ServerOnline())
        TreeServerMirror().ServerUpdateOfRationDictionary(*Horse);
}

void TMainTreeServices::EnsureStableIsOnServer(TStable* Stable)
{
    if (!Stable || !ServerOnline())
        return;
    if (Stable->ServerID() > 0) {
        int status = 0;
        // The same rule as for horses: only a 404 clears the IDs.
        if (!TreeServerMirror().ServerHasStable(UserAccount().UserID, Stable->ServerID(), status) && status == 404) {
            UserNotifier().ShowMessage(
                NotFoundOnServerMessage(Stable->Name(), Stable->ServerID(), QStringLiteral("StableTxt")));
            Stable->ClearServerIDs();
        }
    }
    if (Stable->ServerID() <= 0 && ServerOnline())
        Stable->ServerCreate();
}

// ---- feed-list queries --------------------------------------------------------------------

void TMainTreeServices::GetAllFeedListNames(QStringList& List) const
{
    // Appends the names of the tree's lists only; List is not cleared first.
    for (TTreeNode* n : FTree.AllNodes())
        if (n->FeedList)
            List << n->FeedList->FeedListName;
}

void TMainTreeServices::GetAllFeedListNames(QStringList& List, bool IncludeQuickFeedLists) const
{
    GetAllFeedListNames(List);
    // Quick-list names are appended after the tree names.
    if (IncludeQuickFeedLists && QuickLists()) {
        QStringList quick;
        QuickLists()->GetFeedListNameList(quick);
        List << quick;
    }
}

void TMainTreeServices::GetGlobalFeedListNames(QStringList& sl) const
{
    for (TTreeNode* n : FTree.AllNodes()) {
        const TFeedList* fl = n->FeedList;
        // Leaves out stable, guaranty, mix, quick and open-source lists.
        if (fl && !fl->IsStableFeedList && !fl->IsGuarantyFeedList && !fl->IsMixFeedList && !fl->IsQuickFeedList &&
            !fl->IsOpenSourceFeedList)
            sl << fl->FeedListName;
    }
}

void TMainTreeServices::GetBackupedUserFeedListNames(QStringList& sl) const
{
    for (TTreeNode* n : FTree.AllNodes()) {
        const TFeedList* fl = n->FeedList;
        // Unlike the global names, mix lists are kept here, while the user's own list is left out.
        if (fl && !fl->IsStableFeedList && !fl->IsGuarantyFeedList && !fl->IsQuickFeedList &&
            !fl->IsOpenSourceFeedList && !fl->IsUserFeedList)
            sl << fl->FeedListName;
    }
}

void TMainTreeServices::GetMixFeedListNames(QStringList& sl) const
{
    for (TTreeNode* n : FTree.AllNodes())
        if (n->FeedList && n->FeedList->IsMixFeedList)
            sl << n->FeedList->FeedListName;
}

void TMainTreeServices::GetStableFeedListNames(QStringList& sl) const
{
    for (TTreeNode* n : FTree.AllNodes())
        if (n->FeedList && n->FeedList->IsStableFeedList)
            sl << n->FeedList->FeedListName;
}

void TMainTreeServices::GetGlobalFeedLists(QList<TFeedList*>& ListOfFeedLists) const
{
    for (TTreeNode* n : FTree.AllNodes())
        if (n->FeedList)
            ListOfFeedLists << n->FeedList;
}

TFeedList* TMainTreeServices::GetFeedList(const QString& FeedListName) const
{
    QStringList names;
    GetAllFeedListNames(names);
    // The pre-check ignores case, but the loop below needs an exact match, so "hay" against a list
    // named "Hay" returns null.
    if (!ContainsNoCase(names, FeedListName))
        return nullptr;
    for (TTreeNode* n : FTree.AllNodes())
        if (n->FeedList && n->FeedList->FeedListName == FeedListName)
            return n->FeedList;
    return nullptr;
}

TFeedList* TMainTreeServices::GetFeedList(const QString& FeedListName, bool IncludeQuickFeedLists) const
{
    // Quick lists are searched first and win on a name clash.
    if (IncludeQuickFeedLists && QuickLists())
        if (const auto quick = QuickLists()->GetFeedList(FeedListName))
            return quick.get();
    return GetFeedList(FeedListName);
}

TFeedList* TMainTreeServices::GetGuarantyFeedList() const
{
    // When several guaranty lists exist, the last one in node order is returned.
    TFeedList* last = nullptr;
    for (TTreeNode* n : FTree.AllNodes())
        if (n->FeedList && n->FeedList->IsGuarantyFeedList)
            last = n->FeedList;
    return last;
}

int TMainTreeServices::GuarantyFeedlistCount() const
{
    int count = 0;
    for (TTreeNode* n : FTree.AllNodes())
        count += n->FeedList && n->FeedList->IsGuarantyFeedList ? 1 : 0;
    return count;
}

QString TMainTreeServices::GuarantyFeedListFileName(int CountryID)
{
    // The file name is the country's guaranty-list name plus ".xml".
    return GuarantyFeedListName(CountryID) + QStringLiteral(".xml");
}

TFeedList* TMainTreeServices::GetMyFeedsFeedlist() const
{
    TTreeNode* n = FindMyFeedsFeedListNode();
    return n ? n->FeedList : nullptr;
}

int TMainTreeServices::FeedListCount(int FeedListType) const
{
    // flQuick is counted from the quick collection. Other types are counted in the tree, and
    // guaranty lists are never counted.
    if (FeedListType == flQuick)
        return QuickLists() ? QuickLists()->Count() : 0;
    int count = 0;
    for (TTreeNode* n : FTree.AllNodes())
        if (n->FeedList && !n->FeedList->IsGuarantyFeedList && n->FeedList->GetFeedListType() == FeedListType)
            ++count;
    return count;
}

bool TMainTreeServices::FeedlistNameExists(const QString& FeedListName, bool OnlyGlobalFeedLists) const
{
    QStringList names;
    if (OnlyGlobalFeedLists)
        GetGlobalFeedListNames(names);
    else
        GetAllFeedListNames(names);
    // The match ignores case.
    return ContainsNoCase(names, FeedListName);
}

QString TMainTreeServices::GetFirstFreeFeedListName(const QString& FeedlistName) const
{
    // An empty request gets the translation plus "1", without checking whether that name is taken.
    if (FeedlistName.isEmpty())
        return TranslateText(QStringLiteral("MyFeedListTxt")) + QStringLiteral("1");
    QString stem = FeedlistName;
    // Strips trailing digits: "Hay12" becomes "Hay", then "Hay1", "Hay2" and so on are tried until
    // one is not taken, ignoring case, quick lists included. "12" gives an empty stem and the
    // candidates "1", "2" and so on.
    while (!stem.isEmpty() && stem.back().isDigit())
        stem.chop(1);
    QStringList taken;
    GetAllFeedListNames(taken, true);
    for (int i = 1;; ++i) {
        const QString candidate = stem + QString::number(i);
        if (!ContainsNoCase(taken, candidate))
            return candidate;
    }
}

// ---- stable and horse queries -------------------------------------------------------------

TStable* TMainTreeServices::GetStable(const QString& StableName) const
{
    TTreeNode* n = FindStableNode(StableName);
    return n ? n->Stable : nullptr;
}

void TMainTreeServices::GetStableNames(QStringList& sl) const
{
    // Uses the node text, not the stable's Name().
    for (TTreeNode* n : StableNodes())
        sl << n->Text;
}

bool TMainTreeServices::StableNameExists(const QString& StableName) const
{
    QStringList names;
    GetStableNames(names);
    // The match ignores case.
    return ContainsNoCase(names, StableName);
}

int TMainTreeServices::StableCount() const { return static_cast<int>(StableNodes().size()); }

int TMainTreeServices::HorseCount() const
{
    int count = 0;
    // Counts horse nodes at any depth.
    for (TTreeNode* n : FTree.AllNodes())
        count += n->Horse ? 1 : 0;
    return count;
}

THorse* TMainTreeServices::GetHorseByServerID(int ID) const
{
    // Returns the first horse in node order with this server ID.
    for (TTreeNode* n : FTree.AllNodes())
        if (n->Horse && n->Horse->ServerID() == ID)
            return n->Horse;
    return nullptr;
}

void TMainTreeServices::GetHorseNames(const QString& AStableName, QStringList& sl) const
{
    for (TTreeNode* n : StableNodes()) {
        // Only the first stable with exactly this name is read; a later stable with the same name
        // is ignored.
        if (n->Stable->Name() != AStableName)
            continue;
        for (int i = 0; i < n->ChildCount(); ++i)
            if (n->Child(i)->Horse)
                sl << n->Child(i)->Text;
        return;
    }
}

bool TMainTreeServices::StablesHaveIDenticalMealHours(const TStable& Stable1, const TStable& Stable2)
{
    if (Stable1.NumberOfMeals != Stable2.NumberOfMeals)
        return false;
    // Only Stable1's hours are compared, so Stable2's extra entries are ignored. With equal
    // NumberOfMeals, [6,12] against [6,12,18] gives true, but the reverse order gives false.
    for (int i = 0; i < Stable1.MealHours.size(); ++i)
        if (i >= Stable2.MealHours.size() || Stable1.MealHours[i] != Stable2.MealHours[i])
            return false;
    return true;
}

int TMainTreeServices::FeedUserDefinedCount()
{
    // No working feed collection gives 0.
    return WorkingFeeds() ? WorkingFeeds()->UserFeedCount() : 0;
}

// ---- search lists ------------------------------------------------------------------------

void TMainTreeServices::GetHorseSearchListForAllStables(QStringList& HorseList) const
{
    QStringList stables;
    GetStableNames(stables);
    for (const QString& s : stables) {
        QStringList horses;
        GetHorseNames(s, horses);
        for (const QString& h : horses)
            HorseList << h + QStringLiteral("  [") + s + QStringLiteral("]");
    }
}

void TMainTreeServices::GetHorseOwnerSearchList(QStringList& sl) const
{
    for (TTreeNode* n : FTree.AllNodes())
        if (n->Horse && !n->Horse->HorseOwner.isEmpty())
            sl << n->Horse->HorseOwner;
    // Sorts and de-duplicates the whole list, including entries the caller put there before.
    SortStringListUnique(sl);
}

void TMainTreeServices::GetStableOwnerSearchList(QStringList& sl) const
{
    for (TTreeNode* n : StableNodes())
        if (!n->Stable->StableOwner().isEmpty())
            sl << n->Stable->StableOwner();
    SortStringListUnique(sl);
}

void TMainTreeServices::GetOneHorseOwnersHorseSearchList(const QString& HorseOwnerName, QStringList& sl) const
{
    // Unlike the owner lists, this list is cleared first.
    sl.clear();
    for (TTreeNode* n : FTree.AllNodes())
        if (n->Horse && n->Horse->HorseOwner == HorseOwnerName && n->Parent() && n->Parent()->Stable)
            sl << n->Horse->Name() + QStringLiteral("  [") + n->Parent()->Stable->Name() + QStringLiteral("]");
    SortStringListUnique(sl);
}

void TMainTreeServices::GetOneOwnersStableSearchList(const QString& StableOwnerName, QStringList& sl) const
{
    sl.clear();
    for (TTreeNode* n : StableNodes())
        if (CompareNamesAsciiNoCase(n->Stable->StableOwner(), StableOwnerName) == 0)
            sl << n->Stable->Name();
    SortStringListUnique(sl);
}

// ---- feed use -----------------------------------------------------------------------------

bool TMainTreeServices::IsfeedInUse(int FeedID) const
{
    for (TTreeNode* n : FTree.AllNodes()) {
        // A stable counts as using a feed when its feed list holds it or any of its horses uses
        // it.
        if (n->Stable &&
            (n->Stable->StableFeedList().HasFeedID(FeedID) || n->Stable->IsFeedInUseByHorses(FeedID)))
            return true;
        // Other lists count too, except the user's list and the guaranty list; stable feed lists
        // reached as nodes are included here.
        if (n->FeedList && !n->FeedList->IsUserFeedList && !n->FeedList->IsGuarantyFeedList &&
            n->FeedList->HasFeedID(FeedID))
            return true;
    }
    return false;
}

void TMainTreeServices::FeedCountBasedOnUse(const QList<int>& IDList, int& Used, int& NotUsed) const
{
    // Stables come from the collection rather than the tree.
    const QList<TStable*> stables = GStableCollection().Stables();
    const QList<TTreeNode*> nodes = FTree.AllNodes();
    for (int id : IDList) {
        bool used = false;
        for (TStable* s : stables)
            if (s->StableFeedList().HasFeedID(id) || s->IsFeedInUseByHorses(id)) {
                used = true;
                break;
            }
        for (int i = 0; !used && i < nodes.size(); ++i) {
            const TFeedList* fl = nodes[i]->FeedList;
            // Stable lists are skipped because the stable loop above already checked them.
            used = fl && !fl->IsStableFeedList && !fl->IsUserFeedList && !fl->IsGuarantyFeedList && fl->HasFeedID(id);
        }
        // The counters are not reset, so the caller must zero them. A repeated ID counts each
        // time: IDList {5,5,7} with only 5 in use adds 2 to Used and 1 to NotUsed.
        ++(used ? Used : NotUsed);
    }
}
