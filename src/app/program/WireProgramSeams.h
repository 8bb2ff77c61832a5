#pragma once
// Installs the program's real answers behind every seam that the libraries below the
// program call through: messages, progress, the shell and main window, the dialogs the
// model code asks through, and the contacts and mail routines.

class Tmainform;

void WireProgramSeams(Tmainform& MainWindow);
