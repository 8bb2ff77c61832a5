#include "uOwnerField.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "output/contacts/AdrObj.h"
#include "output/mail/EMailUI.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <exception>

TOwnerField::TOwnerField(QWidget* Parent, const QString& EditName, const QString& ListName, TOwnerFieldOptions Options)
    : QObject(Parent), FOptions(Options), edOwner(new QLineEdit(Parent)), lbOwner(new QListWidget(Parent))
{
    edOwner->setObjectName(EditName);
    lbOwner->setObjectName(ListName);
    lbOwner->setMaximumHeight(90);
    lbOwner->hide();
    edOwner->installEventFilter(this);
    lbOwner->installEventFilter(this);
    connect(edOwner, &QLineEdit::textEdited, this, [this] { TextChanged(); });
    connect(lbOwner, &QListWidget::itemClicked, this, [this] { ListChoice(); });
}

void TOwnerField::ShowOwner(const QString& Name)
{
    edOwner->setText(Name);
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
    edOwner->setText(lbOwner->currentItem()->text());
    TakeOwnerFromEdit();
    lbOwner->hide();
    FHandled = true;
    QWidget* next = FocusAfterChoice ? FocusAfterChoice.data() : edOwner;
    next->setFocus(Qt::OtherFocusReason);
}

void TOwnerField::TakeOwnerFromEdit()
{
    if (HasObject() && TakeOwner)
        TakeOwner(edOwner->text().trimmed());
}

void TOwnerField::RegisterOwner()
{
    if (!HasObject())
        return;
    const QString name = edOwner->text().trimmed();
    TContact* contact = InstalledContactEditor() ? InstalledContactEditor()(name) : nullptr;
    lbOwner->clear();
    lbOwner->hide();
    if (contact) {
        edOwner->setText(contact->Name);
        if (TakeContact)
            TakeContact(contact->Name, contact->Email);
    } else {
        // No contact made: the owner stays, and the edit shows it again.
        edOwner->setText(CurrentOwner ? CurrentOwner() : QString());
    }
}

bool TOwnerField::HandleEntry(bool FromEnter)
{
    const QString name = edOwner->text().trimmed();
    if (name.isEmpty())
        return !FromEnter;
    if (ContactNameList().contains(name)) {
        if (FOptions.HandledBeforeTaking)
            FHandled = FromEnter;
        TakeOwnerFromEdit();
        lbOwner->hide();
        return true;
    }
    const TDialogAnswer answer =
        UserNotifier().Ask(TDialogKind::YesNoCancel, name,
                           TranslateText(QStringLiteral("NameNotInContactRegisterTxt")) + QStringLiteral("\r\n") +
                               TranslateText(QStringLiteral("CreateNewContactTxt")) + QStringLiteral(" ?"));
    if (answer == TDialogAnswer::Cancel) {
        edOwner->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (FOptions.HandledBeforeTaking)
        FHandled = FromEnter;
    if (answer == TDialogAnswer::Yes)
        RegisterOwner();
    else
        TakeOwnerFromEdit();
    return true;
}

void TOwnerField::ClearField()
{
    lbOwner->clearSelection();
    lbOwner->clear();
    lbOwner->hide();
    edOwner->clear();
}

bool TOwnerField::eventFilter(QObject* Watched, QEvent* Event)
{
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
            if (HandleEntry(true)) {
                FHandled = true;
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
    case QEvent::FocusOut: {
        // A question's own box hands the focus back: that is no exit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        QWidget* next = QApplication::focusWidget();
        if (next == lbOwner || (next && NoExitFor.contains(QPointer<QWidget>(next))))
            return false;
        lbOwner->hide();
        if (FHandled)
            FHandled = false;
        else
            HandleEntry(false);
        return false;
    }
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
