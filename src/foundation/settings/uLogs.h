#pragma once
// The logs in the temp folder: the server log and the error log (one file a day each,
// lines appended) and the program log of the current run (kept in memory; its file holds
// the run's lines, each appended to the open file as it comes). Writing a log never
// disturbs the caller: every failure inside is swallowed.

#include <QString>
#include <QStringList>

// Temp folder + "lnv_serverlog_" + today as yyyy-mm-dd + ".txt".
QString ServerLogFileName();
// Temp folder + "lnv_errorlog_" + today as yyyy-mm-dd + ".txt".
QString ErrorLogFileName();
// Temp folder + "ProgramLog.txt".
QString ProgramLogFileName();

// Appends "yyyy-mm-dd hh:nn:ss", two blanks and Text to today's file. A new file
// starts with the UTF-8 byte-order mark and one empty line.
void ServerLog(const QString& text);
void ErrorLog(const QString& text);

// ProgramLogLine at level 0.
void ProgramLog(const QString& text);
// ProgramLogLine at Level.
void ProgramLogIndent(int level, const QString& text);
// Adds the line (date and time in the user's locale, a blank, five blanks per level, the
// text); ProgramLog.txt, in the system's code page, then holds all lines so far: the first
// line of a run replaces an older file, later ones are appended.
void ProgramLogLine(int level, const QString& text);

// The program log's lines so far.
QStringList ProgramLogLines();
// Forgets the program log's lines: the next line starts the file again (tests).
void ClearProgramLog();
