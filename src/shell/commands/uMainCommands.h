#pragma once
// The main window's other commands without a window: the mail menu's state, the help
// pages, the translations fetched again, the preparation for offline work, saving the
// open windows' data, and the slots through which the window library answers (the text
// input asker, the feed editor).

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// ---- the mail menu
struct TMailMenuState {
    bool SendTestmailEnabled = false;   // miSendTestmail
    bool SimpleEmailEnabled = false;    // miSimpleEmail
    bool StableAndHorsesEnabled = false; // miEmailStableAndHorses
    QString SimpleEmailCaption;         // "StraightEmailTxt (<channel's display name>)"
};
TMailMenuState MailMenuStateFor(quint8 Channel);

// ---- the test mails
struct TTestMail {
    QString To;
    QString Subject;
    QString HtmlBody;
};
// The plain test mail: subject "<MailFromLynvaleTxt>, <user>. ", body "<p>Test</p>".
TTestMail SimpleTestMail(const QString& UserName);
// The test with the channel's name. Names from outside are escaped in the body.
TTestMail CapabilityTestMail(const QString& UserName, const QString& ChannelName);
// Sends Mail without copies or attachments through the detected channel.
void SendTestMail(const TTestMail& Mail);

// ---- help pages
struct THelpPage {
    QString Caption;
    QString URL;
};
// The help page of Control (miAbout, miProgramVersionFeatures, miNorms, miStart,
// miDigestion, miDemos, btnStartHelp, lblLynvaleVersionInfo, miOpenSourceInfo); empty
// for any other control.
THelpPage MainHelpPage(const QString& Control);
// The controls MainHelpPage knows.
QStringList MainHelpControls();

// ---- the translations fetched again
// GET of ServerBaseURL() + "api/translation/global/". Only a status 200 answer that loads
// into an organizer holding a language replaces the global organizer (keeping the active
// country); every other outcome keeps it and shows its message. True when replaced.
bool ReloadTranslationOrganizer();
QString TranslationsReloadedText();      // "The translations are loaded" in the user's language
QString TranslationsNotReloadedText();   // the message before the program closes

// ---- offline work
// Online: asks and, unless cancelled, downloads the feeds for offline use; offline: says
// that this cannot be done.
void InitOffline();

// ---- saving the open windows' data
// Walks Windows (the inner windows, last to first as given): a horse or stable window
// stores its controls and its object's start checksum is set to the current one; a feed
// list window stores its controls; its list, when it is a list of its own (no stable,
// not a system list) that changed, is written to the feeds folder, and any other list it
// shows counts as unchanged from now on. Then each window is closed through Close (false:
// it stayed open). Answers whether every window closed; the caller writes UserData.xml.
bool SaveOpenWindowsData(const QList<QObject*>& Windows, const std::function<bool(QObject*)>& Close);

// ---- the text input asker
// Asks for a line of text (caption, prompt, starting text); the text, or nothing when
// cancelled. The window library installs a dialog; without one every question is
// cancelled. ResetProgramState removes it.
using TTextInputAsker = std::function<std::optional<QString>(const QString& Caption, const QString& Prompt,
                                                             const QString& Default)>;
void SetTextInputAsker(TTextInputAsker Asker);
std::optional<QString> AskTextInput(const QString& Caption, const QString& Prompt, const QString& Default);

// ---- the feed editor
// Opens the feed editor modally; throws std::exception when it cannot be made. Installed
// by the feed windows' library; empty until then. ResetProgramState removes it.
using TFeedEditorOpener = std::function<void()>;
TFeedEditorOpener& FeedEditorSlot();
// The feed editor through the slot; its failure (or a missing editor) is shown:
// "Error when starting Feed Editor", the error, "Restart Lynvale and try to start Feed
// Editor again". True when it opened.
bool OpenFeedEditor();
