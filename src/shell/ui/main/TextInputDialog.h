#pragma once
// The text input asker of the program: a one-line input dialog over the main window.

// Installs the dialog as the text input asker (start-up).
void InstallTextInputDialog();
