#include "DateTimeEdits.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/text/TypedDates.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/EditCommit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Longer than any date or time typed: a key beyond it is refused.
constexpr int KLongestTyped = 40;

// Whether Event types a character.
bool IsTypedCharacter(const QKeyEvent& Event)
{
    const QString text = Event.text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(Event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Whether Event changes the text of a line edit (a character, a deletion, a paste).
bool ChangesText(const QKeyEvent& Event)
{
    for (const QKeySequence::StandardKey key :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
          QKeySequence::DeleteCompleteLine})
        if (Event.matches(key))
            return true;
    if (Event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (Event.key() == Qt::Key_Backspace || Event.key() == Qt::Key_Delete)
        return true;
    return IsTypedCharacter(Event);
}

} // namespace

template <class TBase>
TTypedDateTimeEdit<TBase>::TTypedDateTimeEdit(QWidget* Parent) : TBase(Parent)
{
    if (this->displayedSections() & QDateTimeEdit::DateSections_Mask)
        this->setDisplayFormat(GFormatSettings().ShortDateFormat);
}

template <class TBase>
void TTypedDateTimeEdit<TBase>::BeginTyping(bool ReplaceShown)
{
    FTyping = true;
    // The editor's own reading of its text, part by part, stays out of it until the end.
    this->lineEdit()->blockSignals(true);
    if (ReplaceShown)
        this->lineEdit()->selectAll();
}

template <class TBase>
void TTypedDateTimeEdit<TBase>::EndTyping()
{
    FTyping = false;
    this->lineEdit()->blockSignals(false);
}

template <class TBase>
void TTypedDateTimeEdit<TBase>::DropTyped()
{
    EndTyping();
    // Set again, the value is shown again.
    this->setDateTime(this->dateTime());
}

template <class TBase>
bool TTypedDateTimeEdit<TBase>::TakeTyped()
{
    if (!FTyping)
        return true;
    const QString typed = this->lineEdit()->text();
    EndTyping();
    if (CommitsNothing(this)) {
        DropTyped();
        return true;
    }
    const bool dates = this->displayedSections() & QDateTimeEdit::DateSections_Mask;
    bool read = false;
    bool inRange = false;
    if (dates) {
        const QDate date = ReadTypedDate(typed, this->displayFormat());
        read = date.isValid();
        inRange = read && date >= this->minimumDate() && date <= this->maximumDate();
        if (inRange)
            this->setDate(date);
    } else {
        const QTime time = ReadTypedTime(typed, this->displayFormat());
        read = time.isValid();
        inRange = read && time >= this->minimumTime() && time <= this->maximumTime();
        if (inRange)
            this->setTime(time);
    }
    // Shown in the editor's form, also when the value typed is the one it held.
    DropTyped();
    if (!inRange)
        TellRefused(typed, read);
    return inRange;
}

template <class TBase>
void TTypedDateTimeEdit<TBase>::TellRefused(const QString& Typed, bool OutOfRange) const
{
    const bool dates = this->displayedSections() & QDateTimeEdit::DateSections_Mask;
    const QDate day = this->date();
    QString text;
    if (!dates) {
        text = T("TypedTimeNotReadTxt").arg(Typed.trimmed(), this->textFromDateTime(QDateTime(day, QTime(19, 30))));
    } else if (OutOfRange) {
        const QDate typed = ReadTypedDate(Typed, this->displayFormat());
        const auto shown = [this](const QDate& Date) { return this->textFromDateTime(QDateTime(Date, QTime(0, 0))); };
        text = T("TypedDateOutOfRangeTxt").arg(shown(typed), shown(this->minimumDate()), shown(this->maximumDate()));
    } else {
        text = T("TypedDateNotReadTxt").arg(Typed.trimmed(), this->textFromDateTime(QDateTime(QDate(day.year(), 12, 20), QTime(0, 0))));
    }
    // Told once the key or the focus change has been handled, not in the middle of it.
    const TMessagesAfter after(TMessagesAfter::AfterEvent);
    UserNotifier().ShowMessage(text);
}

template <class TBase>
void TTypedDateTimeEdit<TBase>::keyPressEvent(QKeyEvent* Event)
{
    if (!FTyping) {
        if (this->isReadOnly() || !ChangesText(*Event)) {
            TBase::keyPressEvent(Event);
            return;
        }
        BeginTyping(IsTypedCharacter(*Event) || Event->matches(QKeySequence::Paste));
    }
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A text that is no date keeps the key from going on (to a dialog's default button).
        if (!TakeTyped()) {
            Event->accept();
            return;
        }
        TBase::keyPressEvent(Event);
        return;
    case Qt::Key_Escape:
        DropTyped();
        TBase::keyPressEvent(Event);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (TakeTyped())
            TBase::keyPressEvent(Event);
        return;
    default:
        // Typed as into any line edit: at the cursor, over what is selected.
        this->lineEdit()->event(Event);
        return;
    }
}

template <class TBase>
void TTypedDateTimeEdit<TBase>::focusOutEvent(QFocusEvent* Event)
{
    TakeTyped();
    TBase::focusOutEvent(Event);
}

template <class TBase>
void TTypedDateTimeEdit<TBase>::hideEvent(QHideEvent* Event)
{
    TakeTyped();
    TBase::hideEvent(Event);
}

template <class TBase>
void TTypedDateTimeEdit<TBase>::closeEvent(QCloseEvent* Event)
{
    TakeTyped();
    TBase::closeEvent(Event);
}

template <class TBase>
void TTypedDateTimeEdit<TBase>::mousePressEvent(QMouseEvent* Event)
{
    // A step button or the calendar goes on from the value typed.
    if (!TakeTyped()) {
        Event->accept();
        return;
    }
    TBase::mousePressEvent(Event);
}

template <class TBase>
bool TTypedDateTimeEdit<TBase>::focusNextPrevChild(bool Next)
{
    // Tab after typing leaves the editor, as from a line edit; otherwise it goes part by part.
    if (!FTyping)
        return TBase::focusNextPrevChild(Next);
    TakeTyped();
    return QWidget::focusNextPrevChild(Next);
}

template <class TBase>
void TTypedDateTimeEdit<TBase>::stepBy(int Steps)
{
    if (TakeTyped())
        TBase::stepBy(Steps);
}

template <class TBase>
QValidator::State TTypedDateTimeEdit<TBase>::validate(QString& Input, int& Pos) const
{
    // While typing, any text is on its way to a date; it is read at the end.
    if (FTyping)
        return Input.size() <= KLongestTyped ? QValidator::Intermediate : QValidator::Invalid;
    return TBase::validate(Input, Pos);
}

template class TTypedDateTimeEdit<QDateEdit>;
template class TTypedDateTimeEdit<QTimeEdit>;

bool TakeTypedDateTime(QWidget* Editor)
{
    if (auto* date = dynamic_cast<TDateEdit*>(Editor))
        return date->TakeTyped();
    if (auto* time = dynamic_cast<TTimeEdit*>(Editor))
        return time->TakeTyped();
    return true;
}
