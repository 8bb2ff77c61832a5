#pragma once
// The server overview: a testing tool over what the server holds for the signed-in user.
// The tree's items carry their node type and server IDs only; the objects fetched from
// the server stay with the overview's tree data (TServerOverviewTree).

#include "shell/overview/uServerOverviewTree.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmServerOverview : public QWidget {
    Q_OBJECT
public:
    // The item data roles of the node type and the IDs.
    static constexpr int KNodeTypeRole = Qt::UserRole;
    static constexpr int KStableIDRole = Qt::UserRole + 1;
    static constexpr int KHorseIDRole = Qt::UserRole + 2;
    static constexpr int KRationIDRole = Qt::UserRole + 3;

    explicit TfrmServerOverview(QWidget* Parent = nullptr);

    // Rebuilds the tree from the server.
    void UpdateTVServerStables();
    void btnDeleteAllServerDataClick();
    // Reports on the current item.
    void tvServerStablesDblClick();

    // The node type and IDs an item carries.
    static TServerNodePath ItemPath(const QTreeWidgetItem* Item);
    // The item of Path; null when the tree has none.
    QTreeWidgetItem* FindItem(const TServerNodePath& Path) const;

    TServerOverviewTree& Overview() { return FOverview; }
    TStable* SelectedMobileStable() const { return FOverview.SelectedMobileStable(); }

    QLabel* lblServerOverview = nullptr;
    QPushButton* btnUpdateTree = nullptr;
    QPushButton* btnDeleteAllServerData = nullptr;
    QTreeWidget* tvServerStables = nullptr;
    QPlainTextEdit* meReport = nullptr;

private:
    // The items anew from the overview's tree.
    void ShowTree();

    TServerOverviewTree FOverview;
};
