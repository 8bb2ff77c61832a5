#pragma once
// A grid's number editor for values from 0: a spin box without buttons, with the decimals
// the cell asks for. Enter ends the edit, then the view goes on to its next row.

#include <QAbstractItemView>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class TNumberCellDelegate final : public QStyledItemDelegate {
public:
    // Decimals gives a cell's decimals; NextRow moves View on after Enter.
    TNumberCellDelegate(QAbstractItemView* View, std::function<int(const QModelIndex&)> Decimals,
                        std::function<void()> NextRow);

    bool eventFilter(QObject* Object, QEvent* Event) override;
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

private:
    QPointer<QAbstractItemView> FView;
    std::function<int(const QModelIndex&)> FDecimals;
    std::function<void()> FNextRow;
};
