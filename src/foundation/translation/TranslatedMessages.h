#pragma once
// Routines of the lower folders whose messages are translated: codes (ComRut), names
// (uNameRoutines, VCLRoutines), renamed files (VCLRoutines) and damaged XML files
// (XMLRoutines).

#include <QString>

// "[" + translated "CodeTxt" + " = " + code + "]"
QString CodeText(int code);

// The trimmed name; throws ELynvaleException when it is empty, longer than MaxLength or
// holds a character of IllegalCharacters (the first in IllegalCharacters' order is
// named).
QString ValidateName(const QString& name, int maxLength, const QString& illegalCharacters);

// True when Name holds no illegal character (IsIllegalNameChar); otherwise tells the
// user which ones.
bool CheckIllegalNameChars(const QString& name);

// Renames the files directly in Folder whose file name contains OldText, replacing its
// first occurrence in the file name by NewText. The folder part of the path is never
// changed. A rename that fails is reported and the next file is tried.
void RenameFilesContaining(const QString& folder, const QString& oldText, const QString& newText);

// Renames the damaged file FileName to FileName + "_Error" (or "_Error2", "_Error3"
// ... when that name is taken) and returns the translated message for the user,
// whose last line is the name the file now has (FileName itself when it could
// not be renamed). Shows nothing.
QString ReportCorruptXmlFile(const QString& FileName, const QString& ErrorMessage);
