#include "uMaskedCellDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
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
    return edit;
}

void TMaskedCellDelegate::DropOpenEditor()
{
    auto* view = qobject_cast<QAbstractItemView*>(parent());
    if (!view)
        return;
    const QList<QLineEdit*> editors = view->viewport()->findChildren<QLineEdit*>(FEditorName, Qt::FindDirectChildrenOnly);
    for (QLineEdit* editor : editors) {
        if (editor->isHidden())
            continue;
        // Unwatched first: the focus leaving it on its way out commits nothing.
        editor->removeEventFilter(this);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TMaskedCellDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
    // The grid shown anew while the user types keeps what is typed.
    auto* edit = static_cast<QLineEdit*>(Editor);
    if (edit->isModified())
        return;
    edit->setText(Index.data(Qt::EditRole).toString());
    edit->selectAll();
}

void TMaskedCellDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
    // An editor left as it was opened (Tab or a click through the cells) changes nothing.
    auto* edit = static_cast<QLineEdit*>(Editor);
    if (edit->isModified())
        Model->setData(Index, edit->text(), Qt::EditRole);
}

bool TMaskedCellDelegate::eventFilter(QObject* Editor, QEvent* Event)
{
    // A click on a button that takes no focus hands the focus to the window's frame: the
    // edit stays open for that button to take or drop (a spinner drops it).
    if (Event->type() == QEvent::FocusOut) {
        auto* editor = qobject_cast<QWidget*>(Editor);
        QWidget* now = QApplication::focusWidget();
        if (editor && now && now->isAncestorOf(editor) && (now->isWindow() || qobject_cast<QMdiSubWindow*>(now)))
            return false;
    }
    const bool enter = Event->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Enter);
    // On Enter the base queues the commit and the editor's close; the next row is queued
    // behind them, so the row changes only once the edit is committed and no queued call
    // is left holding an editor the move has closed.
    const bool handled = QStyledItemDelegate::eventFilter(Editor, Event);
    if (enter && EnterPressed)
        QMetaObject::invokeMethod(this, [next = EnterPressed] { next(); }, Qt::QueuedConnection);
    return handled || (enter && EnterPressed);
}
