#include "RootChangeDialogs.h"

#include "foundation/core/VCLRoutines.h"
#include "foundation/ui/VCLRoutinesWidgets.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioTaskDialog::TRadioTaskDialog(const QString& Caption, const QString& Title, const QString& Text,
                                   const QStringList& Choices, QWidget* parent)
    : QDialog(parent), FGroup(new QButtonGroup(this))
{
    setWindowTitle(Caption);
    setMinimumWidth(520);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(Title, this);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    title->setFont(font);
    layout->addWidget(title);
    if (!Text.isEmpty()) {
        auto* text = new QLabel(Text, this);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    for (int i = 0; i < Choices.size(); ++i) {
        auto* radio = new QRadioButton(Choices[i].trimmed(), this);
        FGroup->addButton(radio, i);
        layout->addWidget(radio);
        if (i == 0)
            radio->setChecked(true);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

int TRadioTaskDialog::Chosen() const { return FGroup->checkedId(); }

TRootChoice TWidgetRootChangeAsker::ChooseRoot(const QString& Caption, const QString& Title, const QString& Text,
                                               const QStringList& Choices)
{
    TRadioTaskDialog dialog(Caption, Title, Text, Choices, FParent);
    if (dialog.exec() != QDialog::Accepted)
        return TRootChoice::Cancel;
    switch (dialog.Chosen()) {
    case 0: return TRootChoice::DefaultRoot;
    case 1: return TRootChoice::OtherFolder;
    default: return TRootChoice::Cancel;
    }
}

QString TWidgetRootChangeAsker::PickFolder(const QString& StartFolder)
{
    return QFileDialog::getExistingDirectory(FParent, QString(), StartFolder);
}

bool TWidgetRootChangeAsker::Confirm(const QString& Caption, const QString& Instruction, const QString& Text)
{
    return YesNoDialog(Caption, Instruction, Text) == mrYes;
}

bool TWidgetRootChangeAsker::KeepBackup(const QString& Caption, const QString& Title, const QString& KeepText,
                                        const QString& DeleteText)
{
    TRadioTaskDialog dialog(Caption, Title, QString(), {KeepText, DeleteText}, FParent);
    // Closing the dialog keeps the backup: nothing is deleted without a choice.
    return dialog.exec() != QDialog::Accepted || dialog.Chosen() != 1;
}
