#pragma once
// The commit of what is open. Every way out of an edit (a close, a save, a page or language
// change, a command) first commits what the user typed and has not yet committed, through
// the one CommitOpenEdits: every grid's open editor (TGridView::CommitEdit) and the field
// being edited (its TFieldEdit). The close of every window runs it before the window's own
// close handling (a filter on the application, for every window the program makes: an
// inner window of the main window's area, the widget inside one, a window of its own), so
// that what the commit tells comes before the window's question, alone.
//
// A field acts on a value the user changed, never on a focus-out alone (Qt's
// editingFinished comes at every focus-out): TFieldEdit runs a field's action only when it
// shows another value than when the user began. A focus change the program makes (a page
// shown or filled, a window built, a commit's round trip) begins nothing. The cell editors
// of dates and times commit by the same rule (TChangedCellDelegate).

#include <QObject>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractSpinBox;
class QFocusEvent;
class QLineEdit;

// What is open under Window committed: every grid's open editor, the field being edited;
// then the control in focus is left (what leaving it tells or asks comes now, not over the
// question or message that follows) and given the focus back, and what the commits have
// to tell is told. Nothing for a window that lets go of its data (CommitNothingIn).
void CommitOpenEdits(QWidget* Window);
// What an edit or a refresh has left to tell once the event loop runs (UserNotifier's
// waiting messages) told now: for a way out of an edit that goes on with a question.
void TellPostedMessages();
// Window is letting go of what it shows: from now on nothing open in it is committed.
void CommitNothingIn(QWidget* Window);
// Whether Widget is in a window that lets go of its data (CommitNothingIn).
bool CommitsNothing(const QWidget* Widget);

// The value a field or cell editor shows (a line edit's, a spin box's or a date or time
// editor's text, a combo box's current text).
QString ShownValue(const QWidget* Field);
// Field's shown value noted as the one the user begins from.
void NoteShownValue(QWidget* Field);
// Whether Field shows another value than the one noted (false when none was noted).
bool ShownValueChanged(const QWidget* Field);
// Whether the user moved the focus (a click, Tab, a shortcut), not the program (a page
// shown, a window built, a commit's round trip, a box or pop-up closing).
bool IsUserFocusChange(const QFocusEvent& Event);

// The one rule of a field whose value acts when its editing ends: Act runs at the field's
// editingFinished (Return, the focus leaving it) and at a way out of the window
// (CommitOpenEdits), each time only when the field shows another value than when the user
// began (the first key, click or wheel turn it took since it was left, or since Act last
// ran). The focus coming or going alone begins nothing. Owned by the field.
class TFieldEdit final : public QObject {
public:
    static TFieldEdit* Watch(QLineEdit* Field, std::function<void()> Act);
    static TFieldEdit* Watch(QAbstractSpinBox* Field, std::function<void()> Act);
    // The rule of Field or of the field that Field belongs to; null for none.
    static TFieldEdit* Of(QWidget* Field);
    // What the user typed acted on now, if it differs from what the field showed.
    void Commit();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TFieldEdit(QWidget* Field, std::function<void()> Act);
    bool Changed() const;
    void Finished();
    QWidget* FField;
    std::function<void()> FAct;
    bool FBegun = false;
    bool FActing = false;
};

// A cell editor's delegate whose editor commits only a changed value: an editor opened and
// left (Return, Tab, a click away) changes nothing, and the grid shown anew while the user
// edits keeps what the user set.
class TChangedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

    // When set: runs once Enter has ended the edit in the grid (TGridView: the value stored,
    // the editor closed) with the cell edited current, e.g. the next row made the current one.
    std::function<void()> EnterPressed;

protected:
    // The editor set from the cell, and the editor's value given to the model.
    virtual void ShowCell(QWidget* Editor, const QModelIndex& Index) const;
    virtual void StoreCell(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const;
};
