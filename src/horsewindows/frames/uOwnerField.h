#pragma once
// The owner field of the horse and stable windows: an edit with a list of the contact
// names that hold the typed text, the keys and focus rules around the two, and the
// question for a name the contacts register lacks. The window places the edit and the
// list in its page and says through the options and callbacks where the owner goes.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLineEdit;
class QListWidget;
class QWidget;

struct TOwnerFieldOptions {
    // Enter marks the owner as handled before taking or registering it, so an exit the
    // contact editor causes on the way asks nothing.
    bool HandledBeforeTaking = false;
};

class TOwnerField : public QObject {
    Q_OBJECT
public:
    // The edit and the hidden list, children of Parent, named EditName and ListName.
    TOwnerField(QWidget* Parent, const QString& EditName, const QString& ListName, TOwnerFieldOptions Options);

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
    // The focus moving to one of these is no exit from the edit (a clear button).
    QList<QPointer<QWidget>> NoExitFor;

    // ---- the field's own steps
    // The edit shows Name; the list is emptied and hidden.
    void ShowOwner(const QString& Name);
    // The list refilled with the contact names holding the trimmed text (case ignored);
    // shown from two letters on, its first entry selected.
    void TextChanged();
    // The selected suggestion into the edit and taken.
    void ListChoice();
    // The owner taken from the trimmed text of the edit.
    void TakeOwnerFromEdit();
    // The contact editor on the trimmed text; its contact becomes the owner.
    void RegisterOwner();
    // Enter (FromEnter) or an exit with a name: a contact name is taken, another asks
    // whether to register it. False when the question was cancelled, or Enter on nothing.
    bool HandleEntry(bool FromEnter);
    // The list emptied and hidden, the edit emptied.
    void ClearField();
    // The next exit from the edit asks nothing.
    void SetHandled(bool Handled) { FHandled = Handled; }
    bool Handled() const { return FHandled; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool EditEvent(QEvent* Event);
    bool ListEvent(QEvent* Event);
    bool HasObject() const { return !HasOwnerObject || HasOwnerObject(); }

    TOwnerFieldOptions FOptions;
    bool FHandled = false;
    QLineEdit* edOwner;
    QListWidget* lbOwner;
};
