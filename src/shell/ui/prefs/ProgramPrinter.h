#pragma once
// The one printer of the program: the printer setup changes it and every print command
// prints on it.

class QPrinter;
class QWidget;

QPrinter& ProgramPrinter();
// The printer setup dialog on ProgramPrinter; true when the user accepted.
bool ShowPrinterSetup(QWidget* parent);
