#include "uNameConflictFormWidgets.h"

#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

TfrmNameConflict::TfrmNameConflict(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    lblNameChangeInstruction = new QLabel(this);
    lblNameChangeInstruction->setObjectName(QStringLiteral("lblNameChangeInstruction"));
    lblNameChangeInstruction->setTextFormat(Qt::PlainText);
    lblNameChangeInstruction->setWordWrap(true);
    edNewName = new QLineEdit(this);
    edNewName->setObjectName(QStringLiteral("edNewName"));
    edNewName->setMinimumWidth(360);
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    QHBoxLayout* buttons = RightAlignedButtonRow({btnOK, btnCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNameChangeInstruction);
    layout->addWidget(edNewName);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TfrmNameConflict::Execute(const QString& OldName, const QString& Suggested, QString& AcceptedName)
{
    Q_UNUSED(OldName);
    AcceptedName.clear();
    auto form = std::make_unique<TfrmNameConflict>();
    form->setWindowTitle(TranslateText(QStringLiteral("ProposedNameTxt")) + QStringLiteral(": \"") + Suggested
                         + u'"');
    form->lblNameChangeInstruction->setText(TranslateText(QStringLiteral("AdjustTxt")) + u' '
                                            + TranslateTextLowerFirst(QStringLiteral("OrTxt")) + u' '
                                            + TranslateTextLowerFirst(QStringLiteral("ProvideNewNameTxt")));
    form->edNewName->setText(Suggested);
    form->btnOK->setText(QStringLiteral("OK"));
    form->btnCancel->setText(TranslateText(QStringLiteral("CancelTxt")));
    form->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = form->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        form->move(frame.topLeft());
    }
    if (form->exec() != QDialog::Accepted)
        return false;
    AcceptedName = form->edNewName->text().trimmed();
    return true;
}

void InstallNameConflictForm()
{
    SetNameConflictAsker(&TfrmNameConflict::Execute);
}
