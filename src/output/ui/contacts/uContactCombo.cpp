#include "uContactCombo.h"

#include "output/contacts/AdrObj.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

QString AsciiLower(const QString& S)
{
    QString result = S;
    for (QChar& c : result)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return result;
}

} // namespace

TContactComboBox::TContactComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(16);
    // Typing narrows the list; text set by code or by a choice from the list does not.
    connect(lineEdit(), &QLineEdit::textEdited, this, &TContactComboBox::OnTextChanged);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& Text) {
        if (!FJustClosedUp)
            return;
        FJustClosedUp = false;
        emit ContactTextChanged(Text);
    });
    // Keys typed while the list is open go on to the edit part.
    view()->installEventFilter(this);
}

QStringList TContactComboBox::FilteredNames(const QString& Filter)
{
    const QStringList& names = ContactNameList();
    if (Filter.isEmpty())
        return names;
    const QString wanted = AsciiLower(Filter);
    QStringList result;
    for (const QString& name : names)
        if (AsciiLower(name).contains(wanted))
            result << name;
    return result;
}

void TContactComboBox::RefillKeepingText(const QString& Filter, const QString& Text)
{
    const bool wasInternal = FInternalUpdate;
    FInternalUpdate = true;
    clear();
    addItems(FilteredNames(Filter));
    setCurrentIndex(-1);
    lineEdit()->setText(Text);
    lineEdit()->setCursorPosition(static_cast<int>(Text.size()));
    FInternalUpdate = wasInternal;
}

void TContactComboBox::OnTextChanged(const QString& Text)
{
    if (FInternalUpdate)
        return;
    const QString typed = Text;
    FInternalUpdate = true;
    RefillKeepingText(typed, typed);
    if (!view()->isVisible() && isVisible())
        showPopup();
    lineEdit()->setText(typed);
    lineEdit()->setCursorPosition(static_cast<int>(typed.size()));
    FInternalUpdate = false;
    emit ContactTextChanged(typed);
}

void TContactComboBox::showPopup()
{
    const bool wasInternal = FInternalUpdate;
    FInternalUpdate = true;
    QComboBox::showPopup();
    FInternalUpdate = wasInternal;
}

void TContactComboBox::hidePopup()
{
    FJustClosedUp = true;
    QComboBox::hidePopup();
    // A choice from the list is applied after the list has closed.
    QTimer::singleShot(0, this, &TContactComboBox::FinishCloseUp);
}

void TContactComboBox::FinishCloseUp()
{
    FJustClosedUp = false;
    const QString text = currentText().trimmed();
    FInternalUpdate = true;
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    lineEdit()->setCursorPosition(static_cast<int>(text.size()));
    FInternalUpdate = false;
    emit CloseUp();
}

void TContactComboBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    case Qt::Key_Down:
        if (!view()->isVisible())
            showPopup();
        event->accept();
        return;
    case Qt::Key_Escape:
        if (view()->isVisible()) {
            hidePopup();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

bool TContactComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool editing = !key->text().isEmpty() && key->text().at(0).isPrint();
        if (editing || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
            || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right
            || key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
            QApplication::sendEvent(lineEdit(), event);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TContactComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Leaving is moving to another control of the window; the list opening or the
    // window losing the focus is not.
    if (FInternalUpdate || view()->isVisible() || event->reason() == Qt::PopupFocusReason
        || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    const QString text = currentText().trimmed();
    RefillKeepingText(QString(), text);
    emit Exit();
}
