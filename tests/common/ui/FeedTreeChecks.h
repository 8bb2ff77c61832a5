#pragma once
// Where a feed tree draws an item's check box, so that a test clicks the box itself.

#include <QList>
#include <QModelIndex>
#include <QRect>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItem>

// Where Tree draws Item's check box, found as the tree's own delegate finds it; empty when
// the item shows none.
inline QRect FeedCheckRect(QTreeWidget* Tree, QTreeWidgetItem* Item)
{
    struct TView : QTreeWidget {
        using QTreeWidget::initViewItemOption;
    };
    struct TDelegate : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    Tree->scrollToItem(Item);
    QList<int> rows;
    for (QTreeWidgetItem* i = Item; i; i = i->parent())
        rows.prepend(i->parent() ? i->parent()->indexOfChild(i) : Tree->indexOfTopLevelItem(i));
    QModelIndex index;
    for (int row : rows)
        index = Tree->model()->index(row, 0, index);
    auto* delegate = qobject_cast<QStyledItemDelegate*>(Tree->itemDelegate());
    if (!delegate || !index.isValid())
        return {};
    QStyleOptionViewItem option;
    (Tree->*&TView::initViewItemOption)(&option);
    option.rect = Tree->visualItemRect(Item);
    (delegate->*&TDelegate::initStyleOption)(&option, index);
    if (!(option.features & QStyleOptionViewItem::HasCheckIndicator))
        return {};
    return Tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, Tree);
}
