#include "frmEditDlg.h"
#include "foundation/core/ProgramState.h"

#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TfrmStringEdit::TfrmStringEdit(QWidget* parent)
    : QDialog(parent)
{
    lblExplanation = new QLabel(this);
    lblExplanation->setObjectName(QStringLiteral("lblExplanation"));
    lblExplanation->setWordWrap(true);
    lblExplanation->setTextFormat(Qt::PlainText);
    lblExplanation->setMinimumSize(389, 73);
    lblExplanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    edText = new QLineEdit(this);
    edText->setObjectName(QStringLiteral("edText"));
    edText->setAlignment(Qt::AlignCenter);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(TranslateText(QStringLiteral("CancelTxt")), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    QHBoxLayout* buttons = RightAlignedButtonRow({btnOK, btnCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblExplanation);
    layout->addWidget(edText);
    layout->addLayout(buttons);

    edText->clear();
}

void TfrmStringEdit::SetExplanation(const QString& Explanation) { lblExplanation->setText(Explanation); }
QString TfrmStringEdit::DefaultName() const { return edText->text(); }
void TfrmStringEdit::SetDefaultName(const QString& value) { edText->setText(value); }

void TfrmStringEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edText->setFocus();
}

TfrmStringEdit* frmStringEdit()
{
    static QPointer<TfrmStringEdit> instance;
    static const bool resetRegistered = RegisterProgramStateReset([] { delete instance.data(); });
    (void)resetRegistered;
    if (!instance) {
        instance = new TfrmStringEdit();
        qAddPostRoutine([] { delete instance.data(); });
    }
    return instance;
}
