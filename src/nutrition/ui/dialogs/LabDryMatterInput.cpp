#include "LabDryMatterInput.h"

#include "foundation/ui/frmEditDlg.h"
#include "nutrition/lab/uLabAnalysis.h"

bool AskLabDryMatterText(const QString& Caption, const QString& Explanation, QString& Text)
{
    TfrmStringEdit* dialog = frmStringEdit();
    dialog->setWindowTitle(Caption);
    dialog->SetExplanation(Explanation);
    dialog->SetDefaultName(Text);
    const bool ok = dialog->exec() == QDialog::Accepted;
    if (ok)
        Text = dialog->DefaultName();
    delete dialog;
    return ok;
}

void InstallLabDryMatterInput() { SetDryMatterInputAsker(AskLabDryMatterText); }
