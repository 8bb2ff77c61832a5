#pragma once
// The window half of VCLRoutines: the message box and the question dialogs with
// translated buttons, the folder picker, widget helpers and the picture clipboard
// helpers. TWidgetUserNotifier makes the message and question dialogs the program's
// IUserNotifier.

#include "foundation/core/VCLRoutines.h"

#include <QList>
#include <QString>

class QHBoxLayout;
class QPushButton;
class QLabel;
class QWidget;

// The window a program dialog opens over: the active window when it is shown, else the
// main window.
QWidget* DialogParent();
// The width Window's title needs beside the title bar's icon and buttons (a window manager
// cuts a longer title), within the screen.
int TitleWidth(const QWidget& Window);
// Window (laid out) made as wide as its title needs, once: for a title set once.
void KeepTitleWhole(QWidget& Window);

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

// The folder picker. True with the chosen folder; false with an empty one.
bool BrowseForFolder(const QString& title, QString& folder);

// A dialog's button row: the buttons, in order, at the right.
QHBoxLayout* RightAlignedButtonRow(const QList<QPushButton*>& buttons);

// Gives Control the focus when it exists, is visible and enabled and takes focus.
void SafeSetFocus(QWidget* control);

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

// Saves Html as "HTMLToClipboard.html" in the temp folder and puts it on the clipboard
// as text/html, in the HTML clipboard format and as plain text (HtmlPlainText). The page
// goes out in UTF-8 and says so: a character set its head declares becomes "utf-8".
void HtmlFileToClipboard(const QString& html);
// Html with each character set its meta tags declare made "utf-8".
QString HtmlDeclaringUtf8(const QString& Html);
// The text of Html as a text editor or a spreadsheet takes it: a line per paragraph and per
// table row (empty ones left out), the cells of a row apart by tabs.
QString HtmlPlainText(const QString& Html);
// Puts Text on the clipboard and shows what the clipboard then holds.
void CopyTextToClipboardAndShow(const QString& text);
