#include "uOwnerField.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/ui/EditCommit.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "output/contacts/AdrObj.h"
#include "output/mail/EMailUI.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <exception>

TOwnerField::TOwnerField(QWidget* Parent, const QString& EditName, const QString& ListName)
    : QObject(Parent), edOwner(new QLineEdit(Parent)), lbOwner(new QListWidget(Parent))
{
    edOwner->setObjectName(EditName);
    lbOwner->setObjectName(ListName);
    lbOwner->setMaximumHeight(90);
    lbOwner->hide();
    edOwner->installEventFilter(this);
    lbOwner->installEventFilter(this);
    connect(edOwner, &QLineEdit::textEdited, this, [this] { TextChanged(); });
    connect(lbOwner, &QListWidget::itemClicked, this, [this] { ListChoice(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) { FocusMoved(Now); });
}

void TOwnerField::ShowOwner(const QString& Name)
{
    edOwner->setText(Name);
    FSettled = Name.trimmed();
    lbOwner->clear();
    lbOwner->hide();
}

void TOwnerField::TextChanged()
{
    const QString text = edOwner->text().trimmed();
    lbOwner->clear();
    if (!text.isEmpty())
        for (const QString& name : ContactNameList())
            if (name.contains(text, Qt::CaseInsensitive))
                lbOwner->addItem(name);
    lbOwner->setVisible(text.size() >= 2 && lbOwner->count() > 0);
    if (lbOwner->count() > 0)
        lbOwner->setCurrentRow(0);
}

void TOwnerField::ListChoice()
{
    if (!lbOwner->currentItem())
        return;
    const QString name = lbOwner->currentItem()->text();
    edOwner->setText(name);
    TakeOwnerFromEdit();
    lbOwner->hide();
    QWidget* next = FocusAfterChoice ? FocusAfterChoice.data() : edOwner;
    next->setFocus(Qt::OtherFocusReason);
}

void TOwnerField::TakeOwnerFromEdit() { Take(edOwner->text().trimmed()); }

void TOwnerField::Take(const QString& Name)
{
    FSettled = Name;
    if (HasObject() && TakeOwner)
        TakeOwner(Name);
}

void TOwnerField::RegisterOwner()
{
    if (!HasObject())
        return;
    const QString name = edOwner->text().trimmed();
    // Nothing asks about the name while the contact editor is open.
    FSettled = name;
    TContact* contact = InstalledContactEditor() ? InstalledContactEditor()(name) : nullptr;
    lbOwner->clear();
    lbOwner->hide();
    if (contact) {
        edOwner->setText(contact->Name);
        FSettled = contact->Name.trimmed();
        if (TakeContact)
            TakeContact(contact->Name, contact->Email);
    } else {
        // No contact made: the owner stays, and the edit shows it again.
        ShowOwner(CurrentOwner ? CurrentOwner() : QString());
    }
}

bool TOwnerField::Settle(const QString& Name)
{
    if (Name.isEmpty())
        return true;
    if (ContactNameList().contains(Name)) {
        Take(Name);
        lbOwner->hide();
        return true;
    }
    const QString before = FSettled;
    FSettled = Name;
    const TDialogAnswer answer =
        UserNotifier().Ask(TDialogKind::YesNoCancel, Name,
                           TranslateText(QStringLiteral("NameNotInContactRegisterTxt")) + QStringLiteral("\r\n") +
                               TranslateText(QStringLiteral("CreateNewContactTxt")) + QStringLiteral(" ?"));
    // The page may have been filled again while the box was open: the name asked about stays.
    if (edOwner->text().trimmed() != Name)
        edOwner->setText(Name);
    if (answer == TDialogAnswer::Cancel) {
        FSettled = before;
        edOwner->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (answer == TDialogAnswer::Yes)
        RegisterOwner();
    else
        Take(Name);
    return true;
}

bool TOwnerField::HasNewName() const
{
    const QString name = edOwner->text().trimmed();
    return !name.isEmpty() && name != FSettled;
}

void TOwnerField::ClearField()
{
    lbOwner->clearSelection();
    lbOwner->clear();
    lbOwner->hide();
    edOwner->clear();
    FSettled.clear();
}

bool TOwnerField::InField(const QWidget* Widget) const
{
    if (!Widget)
        return false;
    if (Widget == edOwner || Widget == lbOwner)
        return true;
    for (const QPointer<QWidget>& w : NoExitFor)
        if (w == Widget)
            return true;
    return false;
}

void TOwnerField::FocusMoved(QWidget* Now)
{
    if (InField(Now)) {
        FInside = true;
        return;
    }
    // No focus in the program, or another window's (a box, a dialog): the field is not
    // left until the focus comes back to its own window elsewhere.
    if (!FInside || !Now || Now->window() != edOwner->window())
        return;
    FInside = false;
    lbOwner->hide();
    // Asked once the focus has settled, not inside the focus change; a focus change the
    // program made (a commit's round trip, a page shown) asks nothing, and the name stays typed.
    if (FLeftByUser && HasNewName())
        QTimer::singleShot(0, this, [this, typed = edOwner->text()] { AfterExit(typed); });
}

void TOwnerField::AfterExit(const QString& Typed)
{
    // Back in the field, another name, or the window closed: nothing to ask now.
    if (edOwner->text() != Typed || !HasNewName() || !edOwner->isVisible() || edOwner->hasFocus())
        return;
    // Another box is open (a command the same click ran): asked when the focus is back.
    if (QApplication::activeModalWidget()) {
        FInside = true;
        return;
    }
    try {
        Settle(Typed.trimmed());
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
}

bool TOwnerField::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::FocusOut && (Watched == edOwner || Watched == lbOwner))
        FLeftByUser = IsUserFocusChange(*static_cast<QFocusEvent*>(Event));
    try {
        if (Watched == edOwner && EditEvent(Event))
            return true;
        if (Watched == lbOwner && ListEvent(Event))
            return true;
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    return QObject::eventFilter(Watched, Event);
}

bool TOwnerField::EditEvent(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Escape) {
            lbOwner->hide();
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !edOwner->text().trimmed().isEmpty()) {
            // A name shown or answered before moves on without asking again.
            const bool settled = !HasNewName() || Settle(edOwner->text().trimmed());
            if (settled) {
                lbOwner->hide();
                if (FocusAfterEnter)
                    FocusAfterEnter->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
        if (key == Qt::Key_Down && lbOwner->isVisible()) {
            lbOwner->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress:
        if (lbOwner->count() > 0)
            lbOwner->show();
        return false;
    default:
        return false;
    }
}

bool TOwnerField::ListEvent(QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ListChoice();
        return true;
    }
    if (key == Qt::Key_Escape) {
        lbOwner->hide();
        edOwner->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}
