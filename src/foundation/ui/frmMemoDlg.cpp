#include "frmMemoDlg.h"
#include "foundation/core/ProgramState.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMemo::TfrmMemo(QWidget* parent)
    : QDialog(parent)
{
    lblExplanation = new QLabel(this);
    lblExplanation->setObjectName(QStringLiteral("lblExplanation"));
    lblExplanation->setTextFormat(Qt::PlainText);
    meTekst = new QPlainTextEdit(this);
    meTekst->setObjectName(QStringLiteral("meTekst"));
    meTekst->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnClear = new QPushButton(this);
    btnClear->setObjectName(QStringLiteral("btnClear"));

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmMemo::reject);
    connect(btnClear, &QPushButton::clicked, meTekst, &QPlainTextEdit::clear);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnClear);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblExplanation);
    layout->addWidget(meTekst, 1);
    layout->addLayout(buttons);

    meTekst->clear();
    lblExplanation->setText(TranslateText(QStringLiteral("EditTxt")) + u' '
                            + LowerFirst(TranslateText(QStringLiteral("CommentTxt"))));
    btnClear->setText(TranslateText(QStringLiteral("ResetTxt")));
    btnCancel->setText(TranslateText(QStringLiteral("CancelTxt")));
    btnOK->setText(TranslateText(QStringLiteral("ReadyTxt")));
}

void TfrmMemo::Oversett()
{
    lblExplanation->setText(TranslateText(QStringLiteral("EditCommentsTxt")));
    btnClear->setText(TranslateText(QStringLiteral("ResetTxt")));
    btnCancel->setText(TranslateText(QStringLiteral("CancelTxt")));
    btnOK->setText(QStringLiteral("OK"));
}

QStringList TfrmMemo::Lines() const
{
    const QString text = meTekst->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TfrmMemo::SetLines(const QStringList& lines) { meTekst->setPlainText(lines.join(u'\n')); }

void TfrmMemo::reject()
{
    meTekst->clear();
    QDialog::reject();
}

void TfrmMemo::showEvent(QShowEvent* event)
{
    Oversett();
    QDialog::showEvent(event);
}

TfrmMemo* frmMemo()
{
    static QPointer<TfrmMemo> instance;
    static const bool resetRegistered = RegisterProgramStateReset([] { delete instance.data(); });
    (void)resetRegistered;
    if (!instance) {
        instance = new TfrmMemo();
        qAddPostRoutine([] { delete instance.data(); });
    }
    return instance;
}
