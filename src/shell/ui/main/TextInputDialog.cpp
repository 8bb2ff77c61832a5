#include "TextInputDialog.h"

#include "foundation/core/ShellServices.h"
#include "shell/commands/uMainCommands.h"

#include <QInputDialog>

void InstallTextInputDialog()
{
    SetTextInputAsker([](const QString& Caption, const QString& Prompt, const QString& Default) {
        bool ok = false;
        const QString text = QInputDialog::getText(ShellServices().MainForm(), Caption, Prompt, QLineEdit::Normal,
                                                   Default, &ok);
        return ok ? std::optional<QString>(text) : std::optional<QString>();
    });
}
