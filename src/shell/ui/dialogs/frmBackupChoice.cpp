#include "frmBackupChoice.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/VCLRoutines.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmBackupChoice::TfrmBackupChoice(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBackupChoice"));
    auto* layout = new QVBoxLayout(this);
    rgBackupOptions = new QGroupBox(this);
    auto* options = new QVBoxLayout(rgBackupOptions);
    rbDefaultFolder = new QRadioButton(rgBackupOptions);
    rbUserSelected = new QRadioButton(rgBackupOptions);
    options->addWidget(rbDefaultFolder);
    options->addWidget(rbUserSelected);
    layout->addWidget(rgBackupOptions);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    layout->addLayout(RightAlignedButtonRow({btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    Oversett();
}

void TfrmBackupChoice::Oversett()
{
    setWindowTitle(TranslateText(QStringLiteral("BackupDataTxt")));
    rgBackupOptions->setTitle(TranslateText(QStringLiteral("BackUpInDirectoryTxt")));
    const QString folderWord = TranslateTextLowerFirst(QStringLiteral("DirectoryTxt"));
    rbDefaultFolder->setText(TranslateText(QStringLiteral("DefaultTxt")) + u' ' + folderWord + QStringLiteral(" ( ")
                             + TPreferences::DefaultBackupFolder() + QStringLiteral(" )"));
    rbUserSelected->setText(TranslateText(QStringLiteral("UserSelectedTxt")) + u' ' + folderWord);
    btnCancel->setText(TranslateText(QStringLiteral("CancelTxt")));
    rbDefaultFolder->setChecked(true);
}

TBackupChoice TfrmBackupChoice::Choice() const
{
    if (result() != QDialog::Accepted)
        return TBackupChoice::Cancel;
    return rbUserSelected->isChecked() ? TBackupChoice::UserSelected : TBackupChoice::DefaultFolder;
}
