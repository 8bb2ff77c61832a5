#pragma once
// Plain user-interface routines shared by every window: the message box and the
// question dialogs with translated buttons, name checks, file and folder helpers,
// clipboard helpers and opening addresses in the default browser. TWidgetUserNotifier
// makes the message and question dialogs the program's IUserNotifier.
//
// Routines that model code reaches (ForceFolder, the name and file helpers) report
// through UserNotifier(), so they stay usable without a display.

#include "UserNotifier.h"

#include <QString>

class QHBoxLayout;
class QPushButton;
class QLabel;
class QWidget;

// Modal results of the question dialogs.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrClose = 8;

// The plain message box: one OK button, the application's name as caption. Without a
// widget application the text goes to the error stream.
void ShowClassicMessage(const QString& text);

// One button captioned "ContinueTxt"; caption TranslateText(CaptionKey), "LynvaleTxt"
// when the key is empty. Returns mrClose whatever the user did.
int ContinueDialog(const QString& captionKey, const QString& title, const QString& text);
// Buttons "YesTxt" (mrYes) and "NoTxt" (mrNo); caption, title and text as given.
// mrClose when the dialog cannot be shown.
int YesNoDialog(const QString& caption, const QString& title, const QString& text);
// Buttons "YesTxt" (mrYes) and "CancelTxt" (mrCancel); mrClose when not shown.
int YesCancelDialog(const QString& caption, const QString& title, const QString& text);
// Caption TranslateText(CaptionKey), text TranslateText(TextKey); buttons "YesTxt",
// "NoTxt", "CancelTxt". mrCancel when not shown or closed without a choice.
int YesNoCancelDialog(const QString& captionKey, const QString& title, const QString& textKey);

// The fifteen characters that a user-given name may not hold: " $ % & * + , . / : ; < > ? \ .
bool IsIllegalNameChar(QChar c);
// True when Name holds no illegal character; otherwise tells the user which ones.
bool CheckIllegalNameChars(const QString& name);
// Name with every illegal character replaced by "_".
QString ReplaceIllegalNameChars(const QString& name);

// Renames the files directly in Folder whose file name contains OldText, replacing its
// first occurrence in the file name by NewText. The folder part of the path is never
// changed. A rename that fails is reported and the next file is tried.
void RenameFilesContaining(const QString& folder, const QString& oldText, const QString& newText);
// Creates Folder with its missing parents; reports a failure and returns normally.
void ForceFolder(const QString& folder);
// The folder picker. True with the chosen folder; false with an empty one.
bool BrowseForFolder(const QString& title, QString& folder);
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

// A dialog's button row: the buttons, in order, at the right.
QHBoxLayout* RightAlignedButtonRow(const QList<QPushButton*>& buttons);

// Gives Control the focus when it exists, is visible and enabled and takes focus.
void SafeSetFocus(QWidget* control);

// The clipboard's HTML format: "Version:0.9" header (105 bytes) followed by the UTF-8
// bytes of Html, as put on the clipboard under HtmlClipboardFormat.
QByteArray HtmlClipboardData(const QString& html);
extern const char* const HtmlClipboardFormat;
// Saves Html as "HTMLToClipboard.html" in the temp folder and puts it on the clipboard
// (as text/html and in the HTML clipboard format).
void HtmlFileToClipboard(const QString& html);
// Puts Text on the clipboard and shows what the clipboard then holds.
void CopyTextToClipboardAndShow(const QString& text);
// Puts a picture of the browser's content (its size) on the clipboard, says so and saves
// the same picture as JPEG under FileName. Nothing happens when it shows no document.
void CopyBrowserImageToClipboard(QWidget* browser, const QString& fileName);
// Puts the image's picture, enlarged Factor times, on the clipboard; nothing happens
// for an empty image or a factor below 1.
void CopyEnlargedImageToClipboard(QLabel* image, int factor);

// The program's IUserNotifier: messages through ShowClassicMessage, questions through
// the dialogs above. The program installs it at start-up with SetUserNotifier.
class TWidgetUserNotifier final : public IUserNotifier {
public:
    void ShowMessage(const QString& text) override;
    TDialogAnswer Ask(TDialogKind kind, const QString& caption, const QString& text) override;
};
