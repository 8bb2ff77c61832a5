// The horse window's owner: the owner field of the properties page with its register and
// clear buttons, and the overview's owner-contact button.
#include "horsewindows/horse/frmHorse.h"

#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/frames/uOwnerField.h"
#include "output/mail/EMailUI.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseProperties.h"
#include "shell/commands/uMainCommands.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <optional>

// Builds the owner edit, its list and both buttons into one row and wires the owner field's
// callbacks to the window's horse (FHO). The row is returned for the caller's layout.
QWidget* TfrmHorse::BuildOwnerField(QWidget* Page)
{
    FOwnerField = new TOwnerField(Page, QStringLiteral("edHorseOwner"), QStringLiteral("lbHorseOwner"),
                                  {.HandledBeforeTaking = true});
    edHorseOwner = FOwnerField->Edit();
    lbHorseOwner = FOwnerField->List();
    btnRegisterOwner = Button(QStringLiteral("btnRegisterOwner"), Page);
    btnResetOwner = Button(QStringLiteral("btnResetOwner"), Page);
    auto* row = new QWidget(Page);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edHorseOwner, 1);
    layout->addWidget(btnRegisterOwner);
    layout->addWidget(btnResetOwner);
    // The list follows the edit in the tab order; the buttons come after it.
    QWidget::setTabOrder(edHorseOwner, lbHorseOwner);
    QWidget::setTabOrder(lbHorseOwner, btnRegisterOwner);
    QWidget::setTabOrder(btnRegisterOwner, btnResetOwner);

    // The take callbacks below write FHO without checking it, so they assume a horse is loaded.
    FOwnerField->HasOwnerObject = [this] { return FHO != nullptr; };
    FOwnerField->CurrentOwner = [this] { return FHO ? FHO->HorseOwner : QString(); };
    FOwnerField->TakeOwner = [this](const QString& Name) {
        // The name goes to both the horse and the properties page's copy, so the two stay alike.
        FHO->HorseOwner = Name;
        if (FProperties)
            FProperties->Copy.HorseOwner = Name;
    };
    FOwnerField->TakeContact = [this](const QString& Name, const QString& Email) {
        FHO->HorseOwner = Name;
        FHO->SetOwnerEmail(Email);
        if (FProperties)
            FProperties->Copy.HorseOwner = Name;
    };
    FOwnerField->FocusAfterEnter = edHorseName;
    FOwnerField->FocusAfterChoice = edHorseName;
    // Pressing either button is no exit that asks about the typed name first.
    FOwnerField->NoExitFor = {btnResetOwner, btnRegisterOwner};

    connect(btnRegisterOwner, &QPushButton::clicked, this, [this] { RegisterHorseOwner(); });
    connect(btnResetOwner, &QPushButton::clicked, this, [this] { ClearHorseOwner(); });
    // The overview's button is optional and is connected only when it is found on the overview
    // tab.
    if (auto* show = tsHorseOverview->findChild<QPushButton*>(QStringLiteral("btnShowHorseOwner")))
        connect(show, &QPushButton::clicked, this, [this] { btnShowHorseOwnerClick(); });
    return row;
}

void TfrmHorse::TakeOwnerFromEdit()
{
    FOwnerField->TakeOwnerFromEdit();
}

void TfrmHorse::RegisterHorseOwner()
{
    FOwnerField->RegisterOwner();
}

void TfrmHorse::ClearHorseOwner()
{
    // Clears the name and e-mail on the horse and the properties copy, empties the field, and puts
    // focus back in the edit.
    if (!FHO)
        return;
    FHO->HorseOwner.clear();
    FHO->SetOwnerEmail(QString());
    if (FProperties)
        FProperties->Copy.HorseOwner.clear();
    FOwnerField->ClearField();
    edHorseOwner->setFocus(Qt::OtherFocusReason);
}

void TfrmHorse::btnShowHorseOwnerClick()
{
    // Does nothing without a horse or an installed contact editor.
    if (!FHO || !InstalledContactEditor())
        return;
    QString owner = FHO->HorseOwner.trimmed();
    // An empty owner prompts for a name first, and a cancel or blank answer stops here. The
    // trimmed answer goes into the field and is taken from it, the same way a typed name is.
    if (owner.isEmpty()) {
        const std::optional<QString> answer = AskTextInput(TranslateText(QStringLiteral("HorseOwnerTxt")),
                                                           TranslateText(QStringLiteral("NewNameTxt")), QString());
        if (!answer || answer->trimmed().isEmpty())
            return;
        FOwnerField->ShowOwner(answer->trimmed());
        TakeOwnerFromEdit();
        // The owner is read back from the horse after the take, not from the answer.
        owner = FHO->HorseOwner;
    }
    // The contacts window shows the owner's contact, or starts one under the owner's name.
    InstalledContactEditor()(owner);
}
