#pragma once
// The widget side of the lab import's question for a corrected dry matter: the shared
// one-line text dialog. The program installs it at start-up with
// InstallLabDryMatterInput(); without it the import takes the question as cancelled.

#include <QString>

// Shows the shared one-line dialog (frmStringEdit) with Caption, Explanation and Text as
// starting text; true with the typed text in Text on OK. The dialog instance is freed
// after the answer, so the next user gets a fresh one.
bool AskLabDryMatterText(const QString& Caption, const QString& Explanation, QString& Text);

// SetDryMatterInputAsker(AskLabDryMatterText).
void InstallLabDryMatterInput();
