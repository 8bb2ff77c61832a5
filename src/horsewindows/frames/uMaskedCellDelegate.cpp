#include "uMaskedCellDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

QString MaskedNumberPattern(const QString& Mask)
{
    const int point = int(Mask.indexOf(u'.'));
    const int whole = point < 0 ? int(Mask.size()) : point;
    QString pattern = QStringLiteral("\\d{0,%1}").arg(whole);
    if (point >= 0)
        pattern += QStringLiteral("([.,]\\d{0,%1})?").arg(Mask.size() - point - 1);
    return pattern;
}

TMaskedCellDelegate::TMaskedCellDelegate(const QString& EditorName, int MaskRole, QObject* Parent)
    : QStyledItemDelegate(Parent), FEditorName(EditorName), FMaskRole(MaskRole)
{
}

QWidget* TMaskedCellDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(FEditorName);
    const QString pattern = MaskedNumberPattern(Index.data(FMaskRole).toString());
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setAlignment(Qt::AlignRight);
    FOpen = edit;
    return edit;
}

void TMaskedCellDelegate::DropOpenEditor()
{
    if (FOpen)
        emit closeEditor(FOpen, QAbstractItemDelegate::NoHint);
}

void TMaskedCellDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
    auto* edit = static_cast<QLineEdit*>(Editor);
    edit->setText(Index.data(Qt::EditRole).toString());
    edit->selectAll();
}

void TMaskedCellDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
    Model->setData(Index, static_cast<QLineEdit*>(Editor)->text(), Qt::EditRole);
}

bool TMaskedCellDelegate::eventFilter(QObject* Editor, QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(Editor, Event);
    const int key = static_cast<QKeyEvent*>(Event)->key();
    auto* editor = qobject_cast<QWidget*>(Editor);
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !editor)
        return QStyledItemDelegate::eventFilter(Editor, Event);
    // The edit is committed and the editor closed here, inside its own key event, so no
    // queued call is left holding an editor the view may have deleted by then. The next
    // row is taken only after the key event has returned.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (EnterPressed)
        QMetaObject::invokeMethod(this, [next = EnterPressed] { next(); }, Qt::QueuedConnection);
    return true;
}
