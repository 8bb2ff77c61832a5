/*
 * A number editor for item views. createEditor makes a spin box with no buttons, bounded 0 to 1e6,
 * whose decimals come from the Decimals callback, or 2 when there is none. setEditorData loads the
 * cell's EditRole value, and setModelData writes the spin box value back. The event filter catches
 * Return and Enter in the editor: it commits and closes the edit, then queues NextRow on the view.
 */
#include "uNumberCellDelegate.h"

#include <QDoubleSpinBox>
#include <QKeyEvent>

TNumberCellDelegate::TNumberCellDelegate(QAbstractItemView* View, std::function<int(const QModelIndex&)> Decimals,
                                         std::function<void()> NextRow)
    : QStyledItemDelegate(View), FView(View), FDecimals(std::move(Decimals)), FNextRow(std::move(NextRow))
{
}

bool TNumberCellDelegate::eventFilter(QObject* Object, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* editor = qobject_cast<QWidget*>(Object);
            // The commit comes before the close, so the typed value reaches the model before the
            // editor is dropped.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            // Queued: the view closes the editor first.
            QMetaObject::invokeMethod(
                FView,
                [view = FView, next = FNextRow] {
                    // FView is a QPointer, so if the view is destroyed before the queued call
                    // runs, it reads null and the move is skipped.
                    if (view && next)
                        next();
                },
                Qt::QueuedConnection);
            // Returning true keeps the key from both the base filter and the spin box.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(Object, Event);
}

QWidget* TNumberCellDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const
{
    auto* editor = new QDoubleSpinBox(Parent);
    editor->setMinimum(0.0);
    editor->setMaximum(1e6);
    editor->setDecimals(FDecimals ? FDecimals(Index) : 2);
    editor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return editor;
}

void TNumberCellDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
    static_cast<QDoubleSpinBox*>(Editor)->setValue(Index.data(Qt::EditRole).toDouble());
}

void TNumberCellDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
    auto* spin = static_cast<QDoubleSpinBox*>(Editor);
    // interpretText takes in text not yet parsed, such as "12.5" typed just before Enter, so
    // value() returns it and not the previous number.
    spin->interpretText();
    Model->setData(Index, spin->value(), Qt::EditRole);
}
