#pragma once
// Routines of the lower folders whose messages are translated: codes (ComRut), names
// (uNameRoutines, VCLRoutines), renamed files (VCLRoutines) and damaged XML files
// (XMLRoutines).

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// A file some of whose values could not be read (the rest was loaded, and the next save
// writes what was read): its untouched Bytes are copied to FileName + "_Error" (or
// "_Error2", "_Error3" ... the first free name; a copy that holds the same bytes already
// is taken instead) and the translated message for the user
// is returned: the file's name, one line per value and where the bytes are kept (or why
// they could not be). Copy (when given) gets the copy's name, empty when it could not be
// written. Shows nothing.
QString ReportUnreadValues(const QString& FileName, const QByteArray& Bytes, const QStringList& Values,
                           QString* Copy = nullptr);
