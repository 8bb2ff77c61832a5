#pragma once
// What the server overview shows without its controls: the tree of the user's stables,
// their horses and each horse's rations as the server holds them, the report on a node,
// the node's pages, and the deletion of all the user's server data. Nodes carry their
// type and IDs; the objects fetched from the server belong to their nodes and go at the
// next rebuild. Fixed English texts (a testing tool).

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TFeedList;
class THorse;
class TStable;

enum TServerNodeType { snRoot, snStable, snHorse, snRation };

// A node's IDs and those of its parents: how the node is found again after a rebuild.
struct TServerNodePath {
    TServerNodeType NodeType = snRoot;
    int StableID = 0;
    int HorseID = 0;
    int RationID = 0;
};

// The data of every node but the root: the server IDs and the object built from the
// server's reply (one of Stable, Horse, Ration by NodeType).
class TNodeObject {
public:
    TNodeObject(int AnID, const QString& AnExtID, TServerNodeType ANodeType);
    ~TNodeObject();

    int ID = 0;
    QString ExtID;
    TServerNodeType NodeType = snRoot;
    std::unique_ptr<TStable> Stable;
    std::unique_ptr<THorse> Horse;
    std::unique_ptr<TFeedList> Ration;
    // A ration's name and date, from its horse's ration records.
    QString RationName;
    QDate RationDate;
};

struct TServerNode {
    QString Text;
    TServerNodePath Path;
    std::unique_ptr<TNodeObject> Data; // null for the root
    std::vector<std::unique_ptr<TServerNode>> Children;
    TServerNode* Parent = nullptr;
};

class TServerOverviewTree {
public:
    TServerOverviewTree();
    ~TServerOverviewTree();
    TServerOverviewTree(const TServerOverviewTree&) = delete;
    TServerOverviewTree& operator=(const TServerOverviewTree&) = delete;

    // The root "ServerTree"; null until the first rebuild.
    const TServerNode* Root() const { return FRoot.get(); }
    // The node with Path's type and IDs (stable among the root's children, horse among
    // that stable's, ration among that horse's); null when there is none.
    const TServerNode* FindNode(const TServerNodePath& Path) const;

    // Drops the previous tree with every object of it and builds the tree anew from the
    // server; a stable, horse or ration that cannot be fetched is left out.
    void UpdateTVServerStables();

    // Asks once; on Yes deletes all the user's stables on the server. Only when the server
    // holds none afterwards are the server IDs of the user's stables and horses cleared;
    // otherwise they are kept and the user is told. The tree is rebuilt after a deletion.
    // True when the user answered Yes.
    bool btnDeleteAllServerDataClick();

    // The report on the node of Path (none: no selection): nothing for the root;
    // otherwise the tree is rebuilt, the node found again by its IDs, and its report lines
    // are returned (empty when it is gone). A stable node also saves its page in the
    // mobile testing folder and posts the pages of the stable and of its local horses; a
    // horse node with a local horse saves that horse's page in Temp.
    QStringList tvServerStablesDblClick(const TServerNodePath* Path);

    // The server stable of the stable node reported last; null after any other report
    // and at every rebuild.
    TStable* SelectedMobileStable() const { return FSelectedMobileStable; }

    // The page of a stable or horse; "Ration not implemented" for a ration; empty without
    // a page builder.
    static QString MakeReportHTML(TServerNodeType ReportType, TStable* s, THorse* h, TFeedList* f);
    // Where a stable node's page is saved: the mobile testing folder, the stable's mobile
    // file name made safe.
    static QString StablePageFileName(const TStable& Stable);
    // Where a horse node's page is saved (each report overwrites it).
    static QString HorsePageFileName();

private:
    QStringList StableReport(TServerNode& Node);
    QStringList HorseReport(TServerNode& Node);
    QStringList RationReport(TServerNode& Node);

    std::unique_ptr<TServerNode> FRoot;
    TStable* FSelectedMobileStable = nullptr;
    bool FBusy = false;
};
