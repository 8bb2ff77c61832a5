#include "EditCommit.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/ui/DateTimeEdits.h"
#include "foundation/ui/uGridView.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>

namespace {

const char* const KShownValue = "lynvaleShownValue";
const char* const KCommitNothing = "lynvaleCommitNothing";

// The control in focus under Window left: what leaving it tells, asks or queues in the
// window comes now. The focus then goes back to it, as from a box, which no control takes
// for an entry.
void LeaveFocusedControl(QWidget* Window)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == Window || !Window->isAncestorOf(focus))
        return;
    const QPointer<QWidget> window(Window);
    const QPointer<QWidget> was(focus);
    Window->setFocus(Qt::OtherFocusReason);
    QList<QPointer<QObject>> objects{Window};
    for (QObject* object : Window->findChildren<QObject*>())
        objects << object;
    for (const QPointer<QObject>& object : objects)
        if (object)
            QCoreApplication::sendPostedEvents(object, QEvent::MetaCall);
    TellPostedMessages();
    if (window && was && window->isAncestorOf(was) && was->isVisible() && was->isEnabled() &&
        QApplication::focusWidget() == window)
        was->setFocus(Qt::ActiveWindowFocusReason);
}

// Whether a close of Widget commits what is open in it: an inner window of the main
// window's area, the widget inside one, and the program's windows of their own (a message
// box holds no edit).
bool CommitsAtClose(const QWidget& Widget)
{
    if (qobject_cast<const QMdiSubWindow*>(&Widget) || qobject_cast<const QMdiSubWindow*>(Widget.parentWidget()))
        return true;
    if (!Widget.isWindow() || qobject_cast<const QMessageBox*>(&Widget))
        return false;
    const Qt::WindowType type = Widget.windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// What is open in a window committed before the window's own close handling runs.
class TCloseCommit final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Close && Watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(Watched);
            if (CommitsAtClose(*widget))
                CommitOpenEdits(widget);
        }
        return false;
    }
};

void InstallCloseCommit()
{
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        application->installEventFilter(new TCloseCommit(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallCloseCommit)

void TellPostedMessages()
{
    // The waiting messages are posted to the application object, and nothing else is.
    if (QCoreApplication* application = QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(application, QEvent::MetaCall);
}

void CommitOpenEdits(QWidget* Window)
{
    if (!Window || CommitsNothing(Window))
        return;
    const QPointer<QWidget> window(Window);
    try {
        QList<QPointer<QTableView>> views;
        for (QTableView* view : Window->findChildren<QTableView*>())
            views << view;
        for (const QPointer<QTableView>& view : views)
            if (auto* grid = dynamic_cast<TGridView*>(view.data()); grid && grid->IsEditing() && !CommitsNothing(grid))
                grid->CommitEdit();
        if (!window)
            return;
        QWidget* focus = QApplication::focusWidget();
        if (focus && window->isAncestorOf(focus) && !CommitsNothing(focus))
            if (TFieldEdit* field = TFieldEdit::Of(focus))
                field->Commit();
        if (window && !CommitsNothing(window->focusWidget()))
            LeaveFocusedControl(window);
        TellPostedMessages();
    } catch (const std::exception& e) {
        // Nothing may escape into the event loop.
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
    }
}

bool CommitsNothing(const QWidget* Widget)
{
    for (const QWidget* w = Widget; w; w = w->parentWidget())
        if (w->property(KCommitNothing).toBool())
            return true;
    return false;
}

void CommitNothingIn(QWidget* Window)
{
    if (Window)
        Window->setProperty(KCommitNothing, true);
}

// ---- the field rule -----------------------------------------------------------------------

QString ShownValue(const QWidget* Field)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(Field))
        return edit->text();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(Field))
        return spin->text();
    if (const auto* box = qobject_cast<const QComboBox*>(Field))
        return box->currentText();
    return QString();
}

void NoteShownValue(QWidget* Field)
{
    if (Field)
        Field->setProperty(KShownValue, ShownValue(Field));
}

bool ShownValueChanged(const QWidget* Field)
{
    if (!Field)
        return false;
    const QVariant noted = Field->property(KShownValue);
    return noted.isValid() && noted.toString() != ShownValue(Field);
}

bool IsUserFocusChange(const QFocusEvent& Event)
{
    switch (Event.reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

TFieldEdit::TFieldEdit(QWidget* Field, std::function<void()> Act) : QObject(Field), FField(Field), FAct(std::move(Act))
{
    Field->installEventFilter(this);
    // A spin box's text is a line edit of its own, which takes the clicks.
    for (QLineEdit* text : Field->findChildren<QLineEdit*>())
        text->installEventFilter(this);
}

TFieldEdit* TFieldEdit::Watch(QLineEdit* Field, std::function<void()> Act)
{
    auto* rule = new TFieldEdit(Field, std::move(Act));
    connect(Field, &QLineEdit::editingFinished, rule, [rule] { rule->Finished(); });
    return rule;
}

TFieldEdit* TFieldEdit::Watch(QAbstractSpinBox* Field, std::function<void()> Act)
{
    auto* rule = new TFieldEdit(Field, std::move(Act));
    connect(Field, &QAbstractSpinBox::editingFinished, rule, [rule] { rule->Finished(); });
    return rule;
}

TFieldEdit* TFieldEdit::Of(QWidget* Field)
{
    for (QWidget* w = Field; w; w = w->isWindow() ? nullptr : w->parentWidget())
        for (QObject* child : w->children())
            if (auto* rule = dynamic_cast<TFieldEdit*>(child))
                return rule;
    return nullptr;
}

bool TFieldEdit::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Drop:
        // The user begins from what the field shows now, whatever the program put there
        // before (back from its own pop-up, or from a box, the field goes on from where it was).
        if (!FBegun) {
            NoteShownValue(FField);
            FBegun = true;
        }
        break;
    case QEvent::FocusOut:
        // Left as it was (not for its own pop-up or a box): the next entry begins anew.
        if (Watched == FField && FBegun && !ShownValueChanged(FField) &&
            static_cast<QFocusEvent*>(Event)->reason() != Qt::PopupFocusReason &&
            static_cast<QFocusEvent*>(Event)->reason() != Qt::ActiveWindowFocusReason)
            FBegun = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(Watched, Event);
}

void TFieldEdit::Commit()
{
    // A date or time typed is read whole, as its Return reads it.
    TakeTypedDateTime(FField);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(FField))
        spin->interpretText();
    if (auto* edit = qobject_cast<QLineEdit*>(FField); edit && !edit->hasAcceptableInput())
        return;
    Finished();
}

bool TFieldEdit::Changed() const
{
    if (FBegun)
        return ShownValueChanged(FField);
    // No key or click came, yet the line edit counts its text as the user's.
    const auto* edit = qobject_cast<const QLineEdit*>(FField);
    return edit && edit->isModified();
}

void TFieldEdit::Finished()
{
    if (FActing)
        return;
    if (Changed()) {
        // What the action does to the field (a value put right, the focus moved on) is no
        // new edit of the user.
        NoteShownValue(FField);
        const QPointer<QWidget> field(FField);
        FActing = true;
        FAct();
        if (!field)
            return;
        FActing = false;
        NoteShownValue(FField);
        if (auto* edit = qobject_cast<QLineEdit*>(FField))
            edit->setModified(false);
    }
    // The user begins anew at the next entry; a pop-up of the field's own (a calendar)
    // is no leaving.
    if (!FField->hasFocus() && !QApplication::activePopupWidget())
        FBegun = false;
}

// ---- cell editors -------------------------------------------------------------------------

void TChangedCellDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
    // The grid shown anew while the user edits keeps what the user set.
    if (ShownValueChanged(Editor))
        return;
    ShowCell(Editor, Index);
    NoteShownValue(Editor);
}

void TChangedCellDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
    TakeTypedDateTime(Editor);
    if (ShownValueChanged(Editor))
        StoreCell(Editor, Model, Index);
}

void TChangedCellDelegate::ShowCell(QWidget* Editor, const QModelIndex& Index) const
{
    QStyledItemDelegate::setEditorData(Editor, Index);
}

void TChangedCellDelegate::StoreCell(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
    QStyledItemDelegate::setModelData(Editor, Model, Index);
}
