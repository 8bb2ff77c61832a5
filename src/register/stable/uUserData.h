#pragma once
// UserData.xml at start-up and its automatic backups: the closing-tag repair, the reading
// of the stables into the program, the problem message of stables that could not be
// registered, the main window's layout of the file and the OnOpen/OnClose backup rings.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
class TStable;
class TUtf8Lines;
class TXmlKeptElements;

// <user data>/UserData.xml and its start-up copy <user data>/UserData.$$$.
QString UserDataFileName();
QString UserDataStartCopyFileName();

// ---- repair
// Text with "</StableCollection>" supplied: the text as it is when it parses; otherwise,
// when no line is the closing tag (blanks around it and letter case ignored), the text
// with that line appended. Repaired tells whether a line was added.
QByteArray RepairStableCollectionClosingTag(const QByteArray& Bytes, bool* Repaired = nullptr);
// The same on the file: the repaired text is written only when it parses. True when the
// file parses (as it was or repaired).
bool RepairStableCollectionClosingTag(const QString& FileName);

// ---- reading
// What one read of UserData.xml did beyond loading stables.
struct TUserDataLoadReport {
    int Loaded = 0;
    // "old name" -> "new name" of stables loaded under a free name.
    QList<QPair<QString, QString>> Renamed;
    // Names (or positions) of stables that could not be read and were skipped.
    QStringList Skipped;
    // "<stable>: <field>: <text>" of values that could not be read and were left out
    // (their stable loaded).
    QStringList UnreadValues;
    // The copy of the untouched file, when a stable was skipped or the file is damaged.
    QString ErrorCopy;
    bool Damaged = false;
};

// Reads every stable of UserData.xml into the program (StableRegister()
// .AddStableToRunningLynvale), registering those without a server ID; the names of
// stables whose registration failed online are appended to ProblemList. A damaged file
// (no parse, another document element) keeps its bytes under a free "_Error" name, loads
// nothing and leaves UserData.$$$ as it was. A stable that cannot be read is skipped after
// the untouched file has been copied to a free "_Error" name; a stable whose cleaned name
// is taken loads under a free name; a value it cannot read is left out, with the same
// copy. Renames, skips, values left out and damage are told in one message.
// The file is read from its bytes one stable at a time; the text read is kept for the
// opening copy of the backup ring. Ration entries of feeds that no collection of the user
// knows stay, counted as missing. Elements of the document element that this version does
// not read are kept (UserDataKeptElements) and written back.
TUserDataLoadReport LoadXMLStablesAndHorsesFromStablesXML(QStringList& ProblemList);

// The elements of UserData.xml's document element that the last read did not know, in
// their order; those that stood before the first stable have "FileVersion" as their place.
TXmlKeptElements& UserDataKeptElements();
// Writes them as lines at Indent: those before the stables, or the others.
void AddUserDataKeptElements(TUtf8Lines& Bytes, int Indent, bool BeforeStables);

// The start-up read: nothing when UserData.xml is missing; otherwise the read above with
// UserDataLoading set, then the problem message and file when stables could not be
// registered. Returns the problem file's name (empty when none was written).
QString LoadUserDataAtStartUp();
// What the last LoadUserDataAtStartUp read found (empty before one, or without a file).
TUserDataLoadReport& LastUserDataLoadReport();

// <user data>/"Error_Loading__" + ddMMyyyy + "_.txt"
QString LoadingProblemFileName();
// The problem message's lines for the names of ProblemList and the file FileName.
QStringList LoadingProblemLines(const QStringList& ProblemList, const QString& FileName);
// Writes the lines to LoadingProblemFileName() and shows them; returns the file name.
QString ReportLoadingProblems(const QStringList& ProblemList);

// ---- the main window's layout
// Declaration, StableCollection at 0, FileVersion 3.50 at 2, the stables sorted by name
// (letter case ignored) at 2 each followed by an empty line, the closing tag. A stable
// that cannot be written is told and left out; FailedStables gets its name.
void MakeStablesXML(const QList<TStable*>& Stables, QStringList& sl, QStringList* FailedStables = nullptr);
// The same as UTF-8 bytes with the byte-order mark and CR LF line ends, written one stable
// at a time into one buffer.
QByteArray StablesXMLBytes(const QList<TStable*>& Stables, QStringList* FailedStables = nullptr);
// StablesXMLBytes saved to FileName. When a stable could not be written, the file before
// is first copied to a free "_Error" name (that stable survives there) and the message
// names it. A failed save keeps the old file and is told, or, when Error is given, not
// told and its reason put in Error. True when saved.
bool SaveStablesXML(const QList<TStable*>& Stables, const QString& FileName, QString* Error = nullptr);

// ---- automatic backups
enum TAutomaticBackupKind { abOnOpen, abOnClose };
constexpr int MaxAutomaticBackupIndex = 20;
// <automatic backups>/UserData_OnOpen<N>.xml or UserData_OnClose<N>.xml
QString AutomaticBackupFileName(TAutomaticBackupKind Kind, int Index);
// The lowest N from 0 to 20 without a file of Kind; 0 when all exist.
int NextAutomaticBackupIndex(TAutomaticBackupKind Kind);
// Deletes the backup before Index (20 before 0) when it exists; a failed delete goes to
// the error log. True when no file of that number remains.
bool DeletePreviousAutomaticBackup(TAutomaticBackupKind Kind, int Index);
// Writes Content as the next backup of Kind and deletes the one before it; nothing when
// the register holds neither a stable nor a horse. Returns the number written, -1 when
// nothing was written (a failed save is logged; the ring stays as it was).
int ManageAutomaticBackup(TAutomaticBackupKind Kind, int StableCount, int HorseCount, const QByteArray& Content);
// The same with Stables in the main window's layout; the opening copy (abOnOpen) is the
// text the last start-up read took from UserData.xml, when it read one (then let go).
int ManageAutomaticBackup(TAutomaticBackupKind Kind, const QList<TStable*>& Stables);
