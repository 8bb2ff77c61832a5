#pragma once
// Every mail of the program goes through SendEmailViaChannel: the channel found at
// start-up decides whether the mail becomes a ready-to-send draft for the desktop's mail
// program, a "mailto:" address, or a message that no mail program is set up.
//
// Channels: 0 none; 1 a mail program through "mailto:"; 2 the desktop's mail program
// takes a complete draft (HTML body, attachments); 3 that program is registered but not
// usable; 4 the "mailto:" handler is an Outlook program.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TContact;

struct TEmailCapabilityInfo {
    QString DisplayName;
    QString TechnicalName;
    QString Description;
    QString Explanation;
    QString IconName;
};

// A window that offers e-mail commands: enables or disables them by EmailChannel().
class IEmailUI {
public:
    virtual ~IEmailUI() = default;
    virtual void UpdateEmailUI() = 0;
};

// The channel found at start-up (0 until set).
quint8 EmailChannel();
void SetEmailChannel(quint8 Channel);

// Which e-mail commands the windows enable for Channel. The e-mail buttons of the horse
// window's report pages need a mail channel (any but 0); the commands that open the mail
// window for a stable or horse (the main menu's, the stable window's, the horse window's
// "e-mail the ration") need one that takes the mail over: 1, 2 or 4.
bool EmailReportsEnabled(quint8 Channel);
bool MailWindowEnabled(quint8 Channel);

// The channel of this computer, from the desktop's default handlers.
quint8 DetectEmailChannel();

// Sends one mail by Channel. To, CC and BCC hold addresses separated by ";" or "," (or
// are empty); Attachments holds full paths (missing files are skipped). Never throws.
void SendEmailViaChannel(const QString& To, const QString& CC, const QString& BCC,
                         const QString& Subject, const QString& HtmlBody, quint8 Channel,
                         const QStringList& Attachments);

void GetEmailCapabilityInfo(quint8 Channel, TEmailCapabilityInfo& Info);
QString BuildEmailCapabilityReport();
// The report in a plain message (through the notifier).
void ShowEmailStatus();

// The window that edits a contact by name, modally, returning the contact it ends on
// (GetContactForMail of the contacts register opens it).
using TContactEditor = std::function<TContact*(const QString& PersonName)>;
// Installed by the window library at start-up; an empty function removes it.
void SetContactEditor(TContactEditor Editor);
// The installed contact editor; empty when none is installed.
const TContactEditor& InstalledContactEditor();

// The file's bytes as Base64 in lines of 76 characters separated by CR LF; empty when
// the file cannot be read.
QString FileToBase64(const QString& FileName);

// ---- the parts, for tests ------------------------------------------------------------

// Text percent-encoded for a "mailto:" field (RFC 6068).
QString MailtoEncode(const QString& Text);
// "mailto:" + the addresses of To (split at ";" and ",", each percent-encoded, joined
// by ",") + "?subject=…&body=…"; empty when To holds no address.
QString BuildMailtoUrl(const QString& To, const QString& Subject, const QString& Body);
// Opens BuildMailtoUrl through the desktop; nothing for a blank To.
void OpenMailtoUrl(const QString& To, const QString& Subject, const QString& Body);

// The draft as RFC 5322 / MIME text (CR LF), marked unsent. Line breaks in addresses,
// subject and file names never start a header.
QByteArray BuildEmailDraft(const QString& To, const QString& CC, const QString& BCC,
                           const QString& Subject, const QString& HtmlBody,
                           const QStringList& Attachments, const QDateTime& Date);
// The blind copy of a desktop draft: BCC; when To, CC and BCC are all blank, the user's
// own address, else the placeholder address.
QString DraftBlindCopy(const QString& To, const QString& CC, const QString& BCC);
// The address a mail without recipient goes to.
QString MailPlaceholderAddress();
// The folder this run keeps its drafts in (made on first use, removed at the end).
QString EmailDraftFolder();

// Channel and contact editor back to their start values (tests).
void ResetEmailChannel();
