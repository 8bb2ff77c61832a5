#pragma once
// The treatment tree in a QTreeWidget.

#include "register/treatments/uTreatments.h"

class QTreeWidget;
class QTreeWidgetItem;

// Item data roles of the treatment tree.
constexpr int TreatmentItemRole = Qt::UserRole;          // the treatment's identity (quintptr)
constexpr int TreatmentTypeItemRole = Qt::UserRole + 1;  // type of a type node (int), absent elsewhere
constexpr int TreatmentImageItemRole = Qt::UserRole + 2; // image index (int)
constexpr int TreatmentSelectedImageItemRole = Qt::UserRole + 3;

// Clears the tree and fills it from the node (its root becomes the one top-level
// item); the whole tree is expanded. Updates are suspended while it runs.
void FillTreatmentTree(QTreeWidget* Tree, const TTreatmentTreeNode& Root);
// The list's tree (TTreatmentList::Generate_tvTreatments) in the widget.
void Generate_tvTreatments(TTreatmentList& List, bool ShowTreatmentTypes, QTreeWidget* Tree);
// The treatment of an item, looked up in List; nullptr for a root or type node, or
// when the treatment is no longer in the list.
TTreatment* TreatmentOfItem(const TTreatmentList& List, const QTreeWidgetItem* Item);
// The type of a type node; false for other items.
bool TreatmentTypeOfItem(const QTreeWidgetItem* Item, TTreatmentType& Type);
// Sets the item's image and selected image to the type's index.
void SetTreatmentIcon(TTreatmentType ATreatmentType, QTreeWidgetItem* TN);
