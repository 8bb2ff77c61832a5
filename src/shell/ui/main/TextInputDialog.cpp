#include "TextInputDialog.h"

#include "foundation/core/ShellServices.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "shell/commands/uMainCommands.h"

#include <QInputDialog>

void InstallTextInputDialog()
{
    SetTextInputAsker([](const QString& Caption, const QString& Prompt, const QString& Default) {
        // The buttons speak the user's language too ("OK" reads the same in every one).
        QInputDialog dialog(ShellServices().MainForm());
        dialog.setWindowTitle(Caption);
        dialog.setLabelText(Prompt);
        dialog.setTextValue(Default);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(T("CancelTxt"));
        KeepTitleWhole(dialog);
        return dialog.exec() == QDialog::Accepted ? std::optional<QString>(dialog.textValue())
                                                  : std::optional<QString>();
    });
}
