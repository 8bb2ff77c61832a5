#pragma once
// The owner field of the horse and stable windows: an edit with a list of the contact
// names that hold the typed text, the keys and focus rules around the two, and the
// question for a name the contacts register lacks. The window places the edit and the
// list in its page and says through the callbacks where the owner goes.
//
// The question is asked once for a name the user gave: on Enter, or after the focus has
// left the field (the edit, its list and the buttons named in NoExitFor) by the user's click,
// Tab or shortcut. A name the field showed, took or had answered asks nothing, and a focus
// change the program makes asks nothing, whatever the window does.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLineEdit;
class QListWidget;
class QWidget;

class TOwnerField : public QObject {
    Q_OBJECT
public:
    // The edit and the hidden list, children of Parent, named EditName and ListName.
    TOwnerField(QWidget* Parent, const QString& EditName, const QString& ListName);

    QLineEdit* Edit() const { return edOwner; }
    QListWidget* List() const { return lbOwner; }

    // ---- what the window supplies
    // Whether there is an object to write the owner into.
    std::function<bool()> HasOwnerObject;
    // The object's owner now (shown again when the contact editor returns none).
    std::function<QString()> CurrentOwner;
    // The owner becomes Name (trimmed).
    std::function<void(const QString& Name)> TakeOwner;
    // The owner becomes the contact's name, the owner's e-mail its e-mail.
    std::function<void(const QString& Name, const QString& Email)> TakeContact;
    // Where the focus goes after Enter took a name, and after a suggestion was chosen
    // (none: the edit keeps it).
    QPointer<QWidget> FocusAfterEnter;
    QPointer<QWidget> FocusAfterChoice;
    // The focus moving to one of these does not leave the field (its own buttons).
    QList<QPointer<QWidget>> NoExitFor;

    // ---- the field's own steps
    // The edit shows Name, which asks nothing; the list is emptied and hidden.
    void ShowOwner(const QString& Name);
    // The list refilled with the contact names holding the trimmed text (case ignored);
    // shown from two letters on, its first entry selected.
    void TextChanged();
    // The selected suggestion into the edit and taken.
    void ListChoice();
    // The owner becomes the edit's text without outer blanks.
    void TakeOwnerFromEdit();
    // The contact editor on the trimmed text; its contact becomes the owner.
    void RegisterOwner();
    // The list emptied and hidden, the edit emptied.
    void ClearField();
    // The edit holds a name the user gave that is not settled yet (not shown, taken or
    // answered): leaving the field asks about it.
    bool HasNewName() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool EditEvent(QEvent* Event);
    bool ListEvent(QEvent* Event);
    bool HasObject() const { return !HasOwnerObject || HasOwnerObject(); }
    bool InField(const QWidget* Widget) const;
    void FocusMoved(QWidget* Now);
    // After the focus left the field with Typed in the edit.
    void AfterExit(const QString& Typed);
    // A contact name is taken; another asks whether to register it. False when the
    // question was cancelled.
    bool Settle(const QString& Name);
    void Take(const QString& Name);

    // The name last shown, taken or answered.
    QString FSettled;
    // The focus is in the field (or went to another window from it).
    bool FInside = false;
    // The focus last left the edit or the list by the user's click, Tab or shortcut.
    bool FLeftByUser = false;
    QLineEdit* edOwner;
    QListWidget* lbOwner;
};
