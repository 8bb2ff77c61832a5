#pragma once
// The program's one date editor and one time editor, for fields and grid cells alike. They
// show, step (Up, Down, the wheel) and pick (the calendar pop-up) as Qt's editors do, but
// what the user types is read as a whole when the entry ends (Return, Tab, the focus
// leaving, a step, the editor closing), as ReadTypedDate / ReadTypedTime read it: typed
// digits never jump to the next part by themselves, and a separator never skips one. The
// first key typed replaces the whole value shown. A text that is no date (time) of the
// editor's range, or is cut short, changes nothing: the editor shows its value again and
// the user is told once, after the key or the focus change has been handled. Escape drops
// what was typed. Dates are shown in the shown language's short form unless set otherwise.

#include <QDateEdit>
#include <QTimeEdit>

template <class TBase>
class TTypedDateTimeEdit : public TBase {
public:
    explicit TTypedDateTimeEdit(QWidget* Parent = nullptr);
    // What is typed taken now, as Return takes it; false when it could not be (the editor
    // then shows its value again, and the user is told). True when nothing is typed.
    bool TakeTyped();
    bool Typing() const { return FTyping; }

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;
    QValidator::State validate(QString& Input, int& Pos) const override;

public:
    void stepBy(int Steps) override;

private:
    void BeginTyping(bool ReplaceShown);
    void EndTyping();
    // The value shown again, what was typed dropped.
    void DropTyped();
    void TellRefused(const QString& Typed, bool OutOfRange) const;
    bool FTyping = false;
};

extern template class TTypedDateTimeEdit<QDateEdit>;
extern template class TTypedDateTimeEdit<QTimeEdit>;
using TDateEdit = TTypedDateTimeEdit<QDateEdit>;
using TTimeEdit = TTypedDateTimeEdit<QTimeEdit>;

// What Editor holds typed taken now when it is one of these editors (TakeTyped); true
// for any other widget and when nothing is typed.
bool TakeTypedDateTime(QWidget* Editor);
