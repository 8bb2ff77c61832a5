#pragma once
// The operations and queries of the main window over its object tree: building the
// feed-list nodes, placing lists, a new stable, the tree's answers to the main window's
// roles and the feed-list lookups of IFeedListLookup. The main window forwards to one
// TMainTreeServices; every query walks the tree at the call.
//
// The tree follows the register through its notifier (uMainTreeFollow.cpp): the stables of
// GStableCollection() and their active horses get and lose their nodes, and names and
// pictures change with their objects. Nobody redraws it by hand.

#include "nutrition/feedlists/IFeedListLookup.h"
#include "shell/tree/uObjectTree.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TFeedList;
class THorse;
class TStable;

class TMainTreeServices : public IFeedListLookup {
public:
    TMainTreeServices();
    ~TMainTreeServices() override;
    TMainTreeServices(const TMainTreeServices&) = delete;
    TMainTreeServices& operator=(const TMainTreeServices&) = delete;

    TObjectTree& Tree() { return FTree; }

    // Window steps the tree calls (no-ops until the main window sets them).
    std::function<void()> HideSplash;
    std::function<void()> SetHorseAndStableControlVisibility;
    // Takes what the user typed into Horse's open window and closes it unasked.
    std::function<void(THorse* Horse)> TakeAndCloseHorseWindow;
    std::function<void()> CascadeChildWindows;

    // ---- building
    void InitializeFeedListNodes();
    // The feed-list files of the feeds folder, in name order.
    static void GetFeedListFileNames(QStringList& List);
    // "FeedList" in the file's first or second line.
    static bool IsFeedListFile(const QString& FileName);
    // The *.xml files of the feeds folder that are not feed-list files by their first lines
    // and hold no XML text at all (HoldsNoXmlText): lists damaged past that rule.
    static void GetGarbageFeedFolderFileNames(QStringList& List);
    static QString GetMyFeedsFeedlistName();
    // The guaranty list of the last InitializeFeedListNodes; null when it left the tree.
    TFeedList* GlobalGuarantyFeedList() const;
    // Places a top-level list (the tree owns it from now on) and answers it.
    TFeedList* AddGlobalFeedlist(std::unique_ptr<TFeedList> FL) override;
    // GStableCollection() owns Stable from now on; the tree gives it its nodes among the
    // stables in name order.
    void AddStableToRunningLynvale(TStable* Stable);
    TTreeNode* FindFirstStableNode() const;
    TTreeNode* InsertStableNodeBefore(const QString& StableName) const;
    void AdjustStableNodeTreePosition(TTreeNode* StableNode, TStable* Stable);
    void MakeNewStable(bool NewModelStable);
    // The stables of the tree, in tree order (not owned).
    void MakestableCollectionFromTVAll(QList<TStable*>& StableCollection) const;

    // ---- removal
    // Closes Horse's window unasked, removes its node, deletes the horse from Stable
    // (and its server copy) and saves the user's data; nothing when Horse has no node.
    void DeleteHorseByNode(THorse* Horse, TStable* Stable);
    // Closes Stable's windows unasked, removes its nodes and report folder, deletes its server copy, frees
    // it and saves the user's data; nothing when Stable has no node.
    void DeleteStableByNode(TStable* Stable);
    // Removes a top-level feed list's node; the tree frees the list.
    void DeleteFeedListNode(TFeedList* List);

    // ---- finders
    TFeedList* FindFeedListNode(const QString& FeedListName) const override;
    TTreeNode* FindFeedListTreeNode(const QString& FeedListName) const;
    TTreeNode* FindStableNode(const QString& StableName) const;
    TTreeNode* FindHorseNode(const TTreeNode* StableNode, const QString& HorseName) const;
    TTreeNode* FindMyFeedsFeedListNode() const;
    TStable* GetSelectedStable() const;
    TFeedList* GetSelectedFeedList() const;
    bool SelectedIsStable() const;
    bool SelectedIsStableFeedList() const;
    bool SelectedIsHorse() const;

    // ---- the server before a horse window opens
    void EnsureSelectedHorseIsOnServer(THorse* Horse);
    // The stable's checks before its window opens.
    void EnsureStableIsOnServer(TStable* Stable);

    // ---- feed-list queries
    void GetAllFeedListNames(QStringList& List) const override;
    void GetAllFeedListNames(QStringList& List, bool IncludeQuickFeedLists) const;
    void GetGlobalFeedListNames(QStringList& sl) const;
    void GetBackupedUserFeedListNames(QStringList& sl) const;
    void GetMixFeedListNames(QStringList& sl) const;
    void GetStableFeedListNames(QStringList& sl) const;
    void GetGlobalFeedLists(QList<TFeedList*>& ListOfFeedLists) const override;
    TFeedList* GetFeedList(const QString& FeedListName) const;
    TFeedList* GetFeedList(const QString& FeedListName, bool IncludeQuickFeedLists) const;
    TFeedList* GetGuarantyFeedList() const override;
    int GuarantyFeedlistCount() const;
    static QString GuarantyFeedListFileName(int CountryID);
    TFeedList* GetMyFeedsFeedlist() const override;
    int FeedListCount(int FeedListType) const;
    bool FeedlistNameExists(const QString& FeedListName, bool OnlyGlobalFeedLists) const;
    QString GetFirstFreeFeedListName(const QString& FeedlistName) const override;

    // ---- stable and horse queries
    TStable* GetStable(const QString& StableName) const;
    void GetStableNames(QStringList& sl) const;
    bool StableNameExists(const QString& StableName) const;
    int StableCount() const;
    int HorseCount() const;
    THorse* GetHorseByServerID(int ID) const;
    void GetHorseNames(const QString& AStableName, QStringList& sl) const;
    static bool StablesHaveIDenticalMealHours(const TStable& Stable1, const TStable& Stable2);
    static int FeedUserDefinedCount();

    // ---- search lists
    void GetHorseSearchListForAllStables(QStringList& HorseList) const;
    void GetHorseOwnerSearchList(QStringList& sl) const;
    void GetStableOwnerSearchList(QStringList& sl) const;
    void GetOneHorseOwnersHorseSearchList(const QString& HorseOwnerName, QStringList& sl) const;
    void GetOneOwnersStableSearchList(const QString& StableOwnerName, QStringList& sl) const;

    // ---- feed use
    bool IsfeedInUse(int FeedID) const;
    void FeedCountBasedOnUse(const QList<int>& IDList, int& Used, int& NotUsed) const;

private:
    QList<TTreeNode*> StableNodes() const;
    void Select(TTreeNode* Node);

    // ---- following the register (uMainTreeFollow.cpp)
    void FollowRegister();
    // The stable nodes become those of GStableCollection()'s stables.
    void SyncStables();
    // Stable's node, its feed list's node and its horses' nodes and their children.
    TTreeNode* AddStableNode(TStable* Stable);
    // The horse nodes under StableNode become its stable's active horses (new ones last);
    // names and pictures follow. Answers whether a node was added.
    bool SyncHorseNodes(TTreeNode* StableNode);
    // Node's text and picture from its object.
    void RefreshNode(TTreeNode* Node);
    void StableChanged(TStable* Stable);
    void HorseChanged(THorse* Horse);
    void FeedListChanged(TFeedList* List);

    TObjectTree FTree;
    TFeedList* FGuarantyFeedList = nullptr;
};

// The "not found on the server" message of a stable or horse: Name, blank, the
// translated "NotFoundOnServerTxt", ", ", IdText(ServerID), line break, the translated
// KindKey, blank, "WillBeAddedToTxt", blank, "ServerTxt".
QString NotFoundOnServerMessage(const QString& Name, int ServerID, const QString& KindKey);
