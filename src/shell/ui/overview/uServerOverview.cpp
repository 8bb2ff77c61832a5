#include "uServerOverview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

void AddItems(QTreeWidgetItem* Item, const TServerNode& Node)
{
    Item->setText(0, Node.Text);
    Item->setData(0, TfrmServerOverview::KNodeTypeRole, int(Node.Path.NodeType));
    Item->setData(0, TfrmServerOverview::KStableIDRole, Node.Path.StableID);
    Item->setData(0, TfrmServerOverview::KHorseIDRole, Node.Path.HorseID);
    Item->setData(0, TfrmServerOverview::KRationIDRole, Node.Path.RationID);
    for (const auto& child : Node.Children)
        AddItems(new QTreeWidgetItem(Item), *child);
}

}

TfrmServerOverview::TfrmServerOverview(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("frmServerOverview"));
    setWindowTitle(QStringLiteral("Server overview"));
    resize(900, 560);

    lblServerOverview = new QLabel(QStringLiteral("Server overview"), this);
    QFont heading = lblServerOverview->font();
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    heading.setBold(true);
    lblServerOverview->setFont(heading);
    btnUpdateTree = new QPushButton(QStringLiteral("Update server tree"), this);
    btnUpdateTree->setObjectName(QStringLiteral("btnUpdateTree"));
    btnDeleteAllServerData = new QPushButton(QStringLiteral("Delete all serverdata"), this);
    btnDeleteAllServerData->setObjectName(QStringLiteral("btnDeleteAllServerData"));

    tvServerStables = new QTreeWidget(this);
    tvServerStables->setObjectName(QStringLiteral("tvServerStables"));
    tvServerStables->setHeaderHidden(true);
    tvServerStables->setColumnCount(1);
    tvServerStables->setExpandsOnDoubleClick(false);
    meReport = new QPlainTextEdit(this);
    meReport->setObjectName(QStringLiteral("meReport"));
    meReport->setReadOnly(true);
    meReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    meReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* top = new QHBoxLayout;
    top->addWidget(lblServerOverview);
    top->addStretch(1);
    top->addWidget(btnUpdateTree);
    top->addWidget(btnDeleteAllServerData);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(tvServerStables);
    split->addWidget(meReport);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);

    connect(btnUpdateTree, &QPushButton::clicked, this, [this] { UpdateTVServerStables(); });
    connect(btnDeleteAllServerData, &QPushButton::clicked, this, [this] { btnDeleteAllServerDataClick(); });
    connect(tvServerStables, &QTreeWidget::itemDoubleClicked, this, [this] { tvServerStablesDblClick(); });
}

void TfrmServerOverview::ShowTree()
{
    tvServerStables->clear();
    if (const TServerNode* root = FOverview.Root()) {
        auto* item = new QTreeWidgetItem(tvServerStables);
        AddItems(item, *root);
        tvServerStables->expandAll();
    }
}

void TfrmServerOverview::UpdateTVServerStables()
{
    tvServerStables->clear();
    meReport->clear();
    FOverview.UpdateTVServerStables();
    ShowTree();
}

void TfrmServerOverview::btnDeleteAllServerDataClick()
{
    if (FOverview.btnDeleteAllServerDataClick()) {
        meReport->clear();
        ShowTree();
    }
}

TServerNodePath TfrmServerOverview::ItemPath(const QTreeWidgetItem* Item)
{
    TServerNodePath path;
    if (!Item)
        return path;
    path.NodeType = TServerNodeType(Item->data(0, KNodeTypeRole).toInt());
    path.StableID = Item->data(0, KStableIDRole).toInt();
    path.HorseID = Item->data(0, KHorseIDRole).toInt();
    path.RationID = Item->data(0, KRationIDRole).toInt();
    return path;
}

QTreeWidgetItem* TfrmServerOverview::FindItem(const TServerNodePath& Path) const
{
    for (QTreeWidgetItemIterator it(tvServerStables); *it; ++it) {
        const TServerNodePath p = ItemPath(*it);
        if (p.NodeType == Path.NodeType && p.StableID == Path.StableID && p.HorseID == Path.HorseID &&
            p.RationID == Path.RationID)
            return *it;
    }
    return nullptr;
}

void TfrmServerOverview::tvServerStablesDblClick()
{
    meReport->clear();
    const QTreeWidgetItem* current = tvServerStables->currentItem();
    if (!current) {
        FOverview.tvServerStablesDblClick(nullptr);
        return;
    }
    // The items go with the rebuild: only the path is kept.
    const TServerNodePath path = ItemPath(current);
    const QStringList report = FOverview.tvServerStablesDblClick(&path);
    if (path.NodeType == snRoot)
        return;
    ShowTree();
    if (QTreeWidgetItem* again = FindItem(path))
        tvServerStables->setCurrentItem(again);
    meReport->setPlainText(report.join(u'\n'));
}
