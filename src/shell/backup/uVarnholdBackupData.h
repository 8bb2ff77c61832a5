#pragma once
// The user's whole-data backups on the server: post one, list them, download one and hand
// it to the main window to install. No window here: the backup window and the closing
// reminder both call these steps. Requests are plain calls of the server-call routine
// (PlainServerCall in uServerCall.h), the user's data goes through BackupFiles().

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// ---- file names
// Temp folder + "UserBackup.xml": the file the post sends.
QString UserBackupFileName();
// Temp folder + "VarnholdBackupFileID" + BackupID + ".xml": a downloaded backup.
QString DownloadedBackupFileName(int BackupID);
// Default backup folder + "BeforeServerBackupInstall_yyyy-MM-dd_HHmmss.xml" for Moment.
QString SafetyCopyFileName(const QDateTime& Moment);
// The declaration line that a downloaded backup starts with.
QByteArray Utf8DeclarationLine();

// "Select task": the window's prompt.
QString SelectTaskText();

// ---- post
struct TBackupPostResult {
    bool Saved = false;   // the server answered 200
    bool Declined = false; // the user chose not to send a backup over the server's limit
    QString LogText;      // what the backup window appends to its log
};
// Writes the user's data to UserBackupFileName and posts it as a multipart form (field
// "user_id", file part "content" sent from the file as it is read) to the user's
// create-backup address. A file that could not be written is not posted. A file larger
// than the limit the server told in an earlier refusal (the user preferences'
// ServerBackupMaxBytes) is sent only when the user answers Yes to the question that says
// so. A refusal for size (413) keeps the limit its answer names; a post taken over the
// kept limit forgets it. A refused post and a post without any answer are reported in
// LogText.
TBackupPostResult PostVarnholdBackup();
// The "max_bytes" of a refusal's JSON answer; 0 when it names none.
qint64 BackupLimitOfAnswer(const QByteArray& Answer);
// The text of a post refused for its size (413): the size sent and, when the answer's
// JSON names it as "max_bytes", the largest the server takes.
QString BackupTooLargeText(qint64 SentBytes, const QByteArray& Answer);
// Says that a backup of Bytes is larger than the Limit the server told.
QString BackupOverLimitText(qint64 Bytes, qint64 Limit);
// The post of the closing reminder: a failure is told to the user.
void ServerBackupOnClosing();

// ---- list
struct TBackupListEntry {
    int ID = 0;
    QString IDText;        // the row caption
    QDate Date;
    QString DateString;    // "timestamp" as sent
    qint64 Size = 0;
};
struct TBackupListReading {
    bool IsArray = false;           // the reply was a JSON array: the list is filled anew
    QList<TBackupListEntry> Entries; // the entries read before any fault
    QString Error;                   // empty when every entry was read
};
// Reads the list reply: an array of objects with "id" (positive whole number),
// "timestamp" ("yyyy-mm-dd", double quotes removed, blanks trimmed, nothing after the day)
// and "size" (whole number of bytes, not negative). Stops at the first fault.
TBackupListReading ReadBackupList(const QByteArray& Body);
// The message of a list reply that could not be read.
QString BackupListErrorText(const QString& Error);

struct TBackupListFetch {
    bool Answered200 = false;
    TBackupListReading Reading;
    QString Message;       // the message of a failed request (empty on 200)
};
// GET of the user's backup list; the reply of status 200 is read.
TBackupListFetch FetchBackupList();

// ---- download
// Checks a downloaded backup: a well-formed XML document whose root is LNVUserDataExport.
// False with Why otherwise.
bool IsUsableBackupDocument(const QByteArray& Document, QString* Why = nullptr);
// Document with the UTF-8 declaration as its first line: a first line that is a
// declaration is replaced (a document on the same line moves to the next); otherwise the
// declaration goes before it. A byte-order mark is dropped; the rest stays byte for byte.
QByteArray WithUtf8Declaration(const QByteArray& Document);

struct TBackupDownload {
    bool Ready = false;    // the file was written and may be installed
    QString FileName;
    QString LogText;       // the report for the window's log on success
    QString Message;       // the message of a failure
};
// GET of the backup; only a reply of status 200 holding a usable backup is written (with
// the declaration line) to DownloadedBackupFileName(BackupID), through the save routine.
TBackupDownload DownloadVarnholdBackup(int BackupID);

// ---- install
struct TBackupInstall {
    bool Installed = false;
    QString SafetyCopy;    // the copy of the data before the install
    QString Message;
};
// First a copy of the user's present data into SafetyCopyFileName(now); only when it was
// written the main window installs FileName (LoadVarnholdBackupFile with the date as
// yyyy-MM-dd). The message names the copy; a missing file or a failed copy installs
// nothing. Messages go to the user.
TBackupInstall InstallVarnholdBackup(const QString& FileName, const QDate& BackupDate);
