#pragma once
// Plain routines shared by every window and by the model: name checks, file and folder
// helpers, the HTML clipboard data and opening addresses in the default browser. They
// report through UserNotifier(), so they stay usable without a display. The dialogs and
// the widget helpers are in VCLRoutinesWidgets.

#include "foundation/core/UserNotifier.h"

#include <QString>

// Modal results of the question dialogs.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrClose = 8;

// The fifteen characters that a user-given name may not hold: " $ % & * + , . / : ; < > ? \ .
bool IsIllegalNameChar(QChar c);
// Name with every illegal character replaced by "_".
QString ReplaceIllegalNameChars(const QString& name);

// Creates Folder with its missing parents; reports a failure and returns normally.
void ForceFolder(const QString& folder);
// Rewrites a text file as UTF-8 with byte-order mark and CR LF line ends.
void ResaveAsUtf8File(const QString& fileName);
// File name + CR LF + the file's text read as UTF-8; empty when the file is missing.
QString FileNameAndText(const QString& fileName);
// Copies Source to Target line by line, each line ended by CR LF. Raises
// ELynvaleException when either file fails.
void CopyTextFileLines(const QString& sourceFile, const QString& targetFile);

class TOpenDefaultBrowser {
public:
    TOpenDefaultBrowser() = delete;
    // Opens a web address or a file with the desktop's program for it; failures are
    // not reported.
    static void Open(const QString& sCommand);
};

// Asks the application to quit, processes pending events once and ends the process at
// once with the given exit code.
[[noreturn]] void TerminateApplication(int exitCode = 0);

// The clipboard's HTML format: "Version:0.9" header (105 bytes) followed by the UTF-8
// bytes of Html, as put on the clipboard under HtmlClipboardFormat.
QByteArray HtmlClipboardData(const QString& html);
extern const char* const HtmlClipboardFormat;

