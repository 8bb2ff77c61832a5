#include "uTreatmentsWidgets.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

void SetImages(QTreeWidgetItem* Item, int Image, int Selected)
{
    Item->setData(0, TreatmentImageItemRole, Image);
    Item->setData(0, TreatmentSelectedImageItemRole, Selected);
}

void AddChildren(QTreeWidgetItem* Parent, const TTreatmentTreeNode& Node)
{
    for (const TTreatmentTreeNode& child : Node.Children) {
        auto* item = new QTreeWidgetItem(Parent);
        item->setText(0, child.Text);
        SetImages(item, child.ImageIndex, child.SelectedIndex);
        if (child.IsTypeNode)
            item->setData(0, TreatmentTypeItemRole, static_cast<int>(child.TreatmentType));
        if (child.Treatment)
            item->setData(0, TreatmentItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(child.Treatment)));
        AddChildren(item, child);
    }
}

} // namespace

void FillTreatmentTree(QTreeWidget* Tree, const TTreatmentTreeNode& Root)
{
    if (!Tree)
        return;
    const bool updates = Tree->updatesEnabled();
    Tree->setUpdatesEnabled(false);
    Tree->clear();
    auto* root = new QTreeWidgetItem(Tree);
    root->setText(0, Root.Text);
    SetImages(root, Root.ImageIndex, Root.SelectedIndex);
    AddChildren(root, Root);
    Tree->expandAll();
    Tree->setUpdatesEnabled(updates);
}

void Generate_tvTreatments(TTreatmentList& List, bool ShowTreatmentTypes, QTreeWidget* Tree)
{
    FillTreatmentTree(Tree, List.Generate_tvTreatments(ShowTreatmentTypes));
}

TTreatment* TreatmentOfItem(const TTreatmentList& List, const QTreeWidgetItem* Item)
{
    if (!Item)
        return nullptr;
    const QVariant data = Item->data(0, TreatmentItemRole);
    if (!data.isValid())
        return nullptr;
    return List.FindTreatment(reinterpret_cast<const TTreatment*>(data.value<quintptr>()));
}

bool TreatmentTypeOfItem(const QTreeWidgetItem* Item, TTreatmentType& Type)
{
    if (!Item)
        return false;
    const QVariant data = Item->data(0, TreatmentTypeItemRole);
    if (!data.isValid())
        return false;
    const int value = data.toInt();
    if (value < 0 || value >= TreatmentTypeCount)
        return false;
    Type = static_cast<TTreatmentType>(value);
    return true;
}

void SetTreatmentIcon(TTreatmentType ATreatmentType, QTreeWidgetItem* TN)
{
    if (TN) {
        const int image = TreatmentTypeImageIndex(ATreatmentType);
        SetImages(TN, image, image);
    }
}
