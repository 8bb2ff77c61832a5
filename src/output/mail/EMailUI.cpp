/*
 * Keeps the program's e-mail channel and contact editor in function-local statics that register
 * with RegisterProgramStateReset on first use, so a program reset returns them to their start
 * values. DetectEmailChannel derives a channel from the desktop's default handlers for "mailto:"
 * and message files, and SendEmailViaChannel dispatches on it. Channel 2 builds a multipart MIME
 * draft with BuildEmailDraft, saves it as an ".eml" file in a per-run temporary folder and opens
 * it through the desktop. Channels 1 and 4 open a "mailto:" address, while 0 and 3 show a message.
 * FillCapabilityInfo supplies the texts that describe each channel for the status report.
 */
#include "EMailUI.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/ProgramState.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/uBase64.h"
#include "output/mail/uDesktopServices.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace {
const QString MailtoType = QStringLiteral("x-scheme-handler/mailto");
const QString DraftType = QStringLiteral("message/rfc822");


quint8& ChannelValue()
{
    static quint8 channel = 0;
    // The initializer of a local static runs once, so the reset is registered on the first call
    // only; later calls just return the same variable.
    static const bool resetRegistered = RegisterProgramStateReset([] { channel = 0; });
    (void)resetRegistered;
    return channel;
}

TContactEditor& ContactEditor()
{
    static TContactEditor editor;
    static const bool resetRegistered = RegisterProgramStateReset([] { editor = {}; });
    (void)resetRegistered;
    return editor;
}

// The name of the desktop's mail program (the "mailto:" handler's entry).
QString MailProgramName()
{
    IDesktopServices& desktop = DesktopServices();
    const QString id = desktop.QueryDefaultHandler(MailtoType);
    const TDesktopEntry entry = desktop.FindDesktopEntry(id);
    // A missing entry or a blank name gives the translated generic name instead.
    if (entry.Found && !entry.Name.trimmed().isEmpty())
        return entry.Name.trimmed();
    return T("DesktopMailProgramTxt");
}

void FillCapabilityInfo(quint8 Channel, TEmailCapabilityInfo& Info, const QString& ProgramName)
{
    // Cases 0 to 4 assign every field; any other channel leaves the fields as they were. Every
    // channel gets the home-page line appended to Explanation, so Info should start empty.
    switch (Channel) {
    case 0:
        Info.DisplayName = T("NoEmailClientTxt");
        Info.TechnicalName = QStringLiteral("None");
        Info.Description = T("NoEmailClientAvailableForLynvaleTxt");
        Info.IconName = QStringLiteral("email_none");
        Info.Explanation = T("LynvaleCannotFindAnyEmailClientConfiguredInWindowsTxt") + KCRLF
                           + T("UserMustConfigureAnEmailClientTxt") + u' ' + T("AndTxt") + u' '
                           + TLower("RestartLynvaleTxt") + KCRLF + u'(' + T("ExampleTxt")
                           + QStringLiteral(": Thunderbird / Evolution") + u')';
        break;
    case 1:
        Info.DisplayName = T("StandardEmailClientTxt") + QStringLiteral(" (MailTo)");
        Info.TechnicalName = QStringLiteral("MailTo");
        Info.Description = T("LynvaleUsesTheDefaultWindowsEmailClientViaMailtoTxt");
        Info.IconName = QStringLiteral("email_mailto");
        Info.Explanation = T("LynvaleOpensYourDefaultEmailClientUsingAMailtoLinkTxt") + KCRLF
                           + T("BasicSubjectAndBodyTextIsSupportedTxt") + QStringLiteral(", ")
                           + T("AttachmentsAndAdvancedHTMLAreNotSupportedTxt");
        break;
    case 2:
        // ProgramName is used only by channels 2 and 3.
        Info.DisplayName = ProgramName;
        Info.TechnicalName = QStringLiteral("Outlook");
        Info.Description = T("LynvaleWillSendEmailDirectlyViaOutlookTxt");
        Info.IconName = QStringLiteral("email_outlook");
        Info.Explanation = T("LynvaleUsesMicrosoftOutlookToSendEmailsWithHTMLImagesAndAttachmentsTxt")
                           + KCRLF + T("EmailsAreCreatedInOutlookTxt") + QStringLiteral(". ")
                           + T("YouCanReviewAndEditBeforeSendingTxt");
        break;
    case 3:
        Info.DisplayName = ProgramName + QStringLiteral(" (") + T("NotTxt") + u' ' + TLower("ActiveTxt")
                           + u')';
        Info.TechnicalName = QStringLiteral("OutlookBroken");
        Info.Description = T("OutlookIsInstalledButCannotBeUsedByLynvaleTxt");
        Info.IconName = QStringLiteral("email_outlook_warning");
        Info.Explanation = T("MicrosoftOutlookIsInstalledButLynvaleCannotUseItTxt") + KCRLF
                           + T("ThisMayHappenIfOutlookHasNeverStartedTxt") + QStringLiteral(", ")
                           + T("OrTxt") + u' ' + TLower("IsRunningInSafeModeTxt") + u',' + KCRLF
                           + T("OrTxt") + u' ' + TLower("IsBlockedByADialogBoxTxt") + QStringLiteral(", ")
                           + T("OrTxt") + u' ' + T("COMRegistrationIsDamagedTxt") + KCRLF + KCRLF
                           + T("StartOutlookManuallyAndCompleteSetupAndDialogsTxt")
                           + QStringLiteral(". ") + T("RestartLynvaleTxt") + u'.' + KCRLF
                           + T("RepairOutlookInstallationIfProblemPersistsTxt");
        break;
    case 4:
        Info.DisplayName = QStringLiteral("Outlook (New)");
        Info.TechnicalName = QStringLiteral("OutlookNew");
        Info.Description = T("NewOutlookDoesNotSupportEmailIntegrationWithLynvaleTxt");
        Info.IconName = QStringLiteral("email_outlook_new");
        Info.Explanation = T("NewOutlookDoesNotSupportCOMAutomationTxt") + KCRLF
                           + T("LynvaleCannotSendEmailDirectlyThroughThisOutlookVersionTxt") + KCRLF
                           + KCRLF + T("WindowsWillInsteadUseTheDefaultEmailClientViaMailtoTxt") + KCRLF
                           + T("InstallAndConfigureOutlookClassicForFullOutlookIntegrationTxt");
        break;
    default:
        break;
    }
    Info.Explanation += KCRLF + KCRLF + T("PleaseCheckTheLynvaleHomePageForMoreDetailsTxt");
}

// ---- draft building ------------------------------------------------------------------

// A header value on one line: line breaks and other control characters become blanks.
QString OneLine(const QString& Text)
{
    // Every control character below 32, and DEL, becomes a blank and the ends are trimmed, so
    // "Hi\r\nBcc: x" turns into "Hi  Bcc: x" and cannot begin a header line of its own.
    QString result = Text;
    for (QChar& c : result)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
    return result.trimmed();
}

// The addresses of a ";" or "," separated list.
QStringList SplitAddresses(const QString& Addresses)
{
    QStringList result;
    for (const QString& part : OneLine(Addresses).split(QRegularExpression(QStringLiteral("[;,]"))))
        if (!part.trimmed().isEmpty())
            result << part.trimmed();
    return result;
}

bool IsPlainAscii(const QString& Text)
{
    // Only printable ASCII, 32 to 126, counts; a tab or any non-ASCII character makes the text
    // need encoding.
    for (QChar c : Text)
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    return true;
}

// RFC 2047 encoded words of UTF-8, each of whole characters, folded onto new lines.
QString EncodedHeaderText(const QString& Text)
{
    if (IsPlainAscii(Text))
        return Text;
    QStringList words;
    QString chunk;
    const auto flush = [&]() {
        if (!chunk.isEmpty())
            words << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(chunk.toUtf8().toBase64())
                         + QStringLiteral("?=");
        chunk.clear();
    };
    for (qsizetype i = 0; i < Text.size(); ++i) {
        QString next(Text[i]);
        // A surrogate pair is taken as one character, so no encoded word ends inside it. Each
        // chunk stays at most 42 UTF-8 bytes, whose Base64 is at most 56 characters; with
        // "=?UTF-8?B?" and "?=" a word has at most 68 characters, under the 75 that RFC 2047
        // allows.
        if (Text[i].isHighSurrogate() && i + 1 < Text.size())
            next += Text[++i];
        if ((chunk + next).toUtf8().size() > 42)
            flush();
        chunk += next;
    }
    flush();
    // Words are folded with CR LF and a blank, which continues the same header line.
    return words.join(KCRLF + u' ');
}

// A file name as a MIME parameter: an ASCII fallback and the RFC 2231 UTF-8 form.
QString FileNameParameters(const QString& Parameter, const QString& FileName)
{
    QString ascii = FileName;
    // The quoted fallback replaces non-printable or non-ASCII characters, quotes and backslashes
    // with "_". When it differs, the RFC 2231 form follows on a continuation line: "Å.pdf" gives
    // name="_.pdf" and name*=UTF-8''%C3%85.pdf.
    for (QChar& c : ascii)
        if (c.unicode() < 32 || c.unicode() > 126 || c == u'"' || c == u'\\')
            c = u'_';
    QString result = Parameter + QStringLiteral("=\"") + ascii + u'"';
    if (!IsPlainAscii(FileName) || ascii != FileName)
        result += QStringLiteral(";") + KCRLF + QStringLiteral(" ") + Parameter
                  + QStringLiteral("*=UTF-8''")
                  + QString::fromLatin1(QUrl::toPercentEncoding(FileName));
    return result;
}

QString ProgramNotAvailableText(const QString& ProgramName)
{
    return ProgramName + u' ' + TLower("NotAvailableTxt");
}

std::unique_ptr<QTemporaryDir>& DraftFolder()
{
    // The reset destroys the QTemporaryDir, which by default deletes the folder and the drafts in
    // it.
    static std::unique_ptr<QTemporaryDir> folder;
    static const bool resetRegistered = RegisterProgramStateReset([] { folder.reset(); });
    (void)resetRegistered;
    return folder;
}

// Writes the draft into the draft folder and opens it through the desktop.
void SendDraftToDesktop(const QString& To, const QString& CC, const QString& BCC,
                        const QString& Subject, const QString& HtmlBody, const QStringList& Attachments)
{
    const QString programName = MailProgramName();
    const QString folder = EmailDraftFolder();
    if (folder.isEmpty()) {
        UserNotifier().ShowMessage(ProgramNotAvailableText(programName));
        return;
    }
    // The counter makes the names of drafts written within the same second differ; it is not reset
    // with the program state.
    static int counter = 0;
    const QDateTime now = ClockNow();
    const QString fileName = folder + QStringLiteral("/Mail-")
                             + now.toString(QStringLiteral("yyyyMMdd-hhmmss")) + u'-'
                             + QString::number(++counter) + QStringLiteral(".eml");
    // DraftBlindCopy supplies an address when To, CC and BCC are all blank, so such a draft still
    // gets a Bcc header.
    const QByteArray draft = BuildEmailDraft(To, CC, DraftBlindCopy(To, CC, BCC), Subject, HtmlBody,
                                             Attachments, now);
    // A failed save and a failed open give the same not-available message; a draft that was saved
    // but not opened stays in the folder.
    if (!SaveFileAtomically(fileName, draft)
        || !DesktopServices().OpenUrl(QUrl::fromLocalFile(fileName))) {
        UserNotifier().ShowMessage(ProgramNotAvailableText(programName));
        return;
    }
}

} // namespace

quint8 EmailChannel() { return ChannelValue(); }
void SetEmailChannel(quint8 Channel) { ChannelValue() = Channel; }

bool EmailReportsEnabled(quint8 Channel) { return Channel != 0; }
// Channel 3 counts for the report buttons but not for the mail window.
bool MailWindowEnabled(quint8 Channel) { return Channel == 1 || Channel == 2 || Channel == 4; }

quint8 DetectEmailChannel()
{
    IDesktopServices& desktop = DesktopServices();
    const QString mailto = desktop.QueryDefaultHandler(MailtoType).trimmed();
    // No "mailto:" handler at all means channel 0, whatever else is registered.
    if (mailto.isEmpty())
        return 0;
    const QString draft = desktop.QueryDefaultHandler(DraftType).trimmed();
    const TDesktopEntry entry = desktop.FindDesktopEntry(mailto);
    // When the same handler also opens message files (message/rfc822), it can take a full draft: 2
    // if its desktop entry and program were found, else 3. Otherwise the handler id, entry name
    // and command are searched in lower case for "outlook"; an entry named "Outlook" gives 4, any
    // other gives 1.
    if (draft == mailto)
        return entry.Found && entry.ProgramFound ? 2 : 3;
    const QString names = (mailto + u' ' + entry.Name + u' ' + entry.Exec).toLower();
    return names.contains(QLatin1String("outlook")) ? 4 : 1;
}

void SendEmailViaChannel(const QString& To, const QString& CC, const QString& BCC,
                         const QString& Subject, const QString& HtmlBody, quint8 Channel,
                         const QStringList& Attachments)
{
    // Channels 1 and 4 drop CC, BCC and the attachments and pass the HTML body as the mailto body
    // text; values above 4 do nothing.
    switch (Channel) {
    case 0:
    case 3:
        UserNotifier().ShowMessage(T("LynvaleCannotFindAnyEmailClientConfiguredInWindowsTxt") + KCRLF
                                   + T("LynvaleCannotSendEMailDirectlyTxt") + KCRLF + KCRLF
                                   + T("PleaseCheckTheLynvaleHomePageForMoreDetailsTxt"));
        break;
    case 2:
        SendDraftToDesktop(To, CC, BCC, Subject, HtmlBody, Attachments);
        break;
    case 1:
    case 4:
        OpenMailtoUrl(To, Subject, HtmlBody);
        break;
    default:
        break;
    }
}

void GetEmailCapabilityInfo(quint8 Channel, TEmailCapabilityInfo& Info)
{
    // The program name is looked up only for channels 2 and 3, the only ones whose texts show it.
    FillCapabilityInfo(Channel, Info, Channel == 2 || Channel == 3 ? MailProgramName() : QString());
}

QString BuildEmailCapabilityReport()
{
    const QString programName = MailProgramName();
    QStringList lines;
    lines << T("AvailableEmailServicesTxt") + u':';
    // The list shows all five channels, then the channel detected now, not the one stored by
    // SetEmailChannel, with its details.
    for (quint8 channel = 0; channel <= 4; ++channel) {
        TEmailCapabilityInfo info;
        FillCapabilityInfo(channel, info, programName);
        lines << QStringLiteral("  ") + QString::number(channel) + QStringLiteral(" = ") + info.DisplayName;
    }
    lines << QString();
    const quint8 detected = DetectEmailChannel();
    TEmailCapabilityInfo info;
    FillCapabilityInfo(detected, info, programName);
    lines << T("DetectedOnPCTxt") + QStringLiteral(": ") + QString::number(detected) + QStringLiteral(". ")
                 + info.DisplayName;
    lines << QString(40, u'-');
    lines << T("TechnicalNameTxt") + QStringLiteral(": ") + info.TechnicalName;
    lines << T("DescriptionTxt") + QStringLiteral(": ") + info.Description;
    lines << QString();
    lines << T("ExplanationTxt") + u':';
    lines << info.Explanation;
    return lines.join(KCRLF) + KCRLF;
}

void ShowEmailStatus()
{
    UserNotifier().ShowMessage(T("StatusForSendingEmailsFromLynvaleTxt") + KCRLF + KCRLF
                               + BuildEmailCapabilityReport());
}

void SetContactEditor(TContactEditor Editor) { ContactEditor() = std::move(Editor); }

const TContactEditor& InstalledContactEditor() { return ContactEditor(); }

QString FileToBase64(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A file that cannot be opened gives an empty string, the same as an empty file.
    return EncodeBase64Bytes(file.readAll());
}

// Only the unreserved characters stay as they are, so a blank becomes "%20" rather than "+", and
// "&", "=" or "?" in a subject cannot end its field: "a b&c" gives "a%20b%26c".
QString MailtoEncode(const QString& Text) { return QString::fromLatin1(QUrl::toPercentEncoding(Text)); }

QString BuildMailtoUrl(const QString& To, const QString& Subject, const QString& Body)
{
    QStringList addresses;
    for (const QString& address : SplitAddresses(To))
        addresses << QString::fromLatin1(QUrl::toPercentEncoding(address, "@"));
    if (addresses.isEmpty())
        return QString();
    return QStringLiteral("mailto:") + addresses.join(u',') + QStringLiteral("?subject=")
           + MailtoEncode(Subject) + QStringLiteral("&body=") + MailtoEncode(Body);
}

void OpenMailtoUrl(const QString& To, const QString& Subject, const QString& Body)
{
    if (To.trimmed().isEmpty())
        return;
    const QString url = BuildMailtoUrl(To, Subject, Body);
    if (url.isEmpty())
        return;
    // The URL is already fully percent-encoded and therefore pure ASCII, so the Latin-1 conversion
    // loses nothing and strict parsing takes it as it is.
    DesktopServices().OpenUrl(QUrl::fromEncoded(url.toLatin1(), QUrl::StrictMode));
}

QString DraftBlindCopy(const QString& To, const QString& CC, const QString& BCC)
{
    // Any non-blank field returns BCC as given, even a blank one; only a mail with no field at all
    // falls back to the account's own address or the placeholder.
    if (!To.trimmed().isEmpty() || !CC.trimmed().isEmpty() || !BCC.trimmed().isEmpty())
        return BCC;
    const QString own = UserAccount().Email.trimmed();
    return own.isEmpty() ? MailPlaceholderAddress() : own;
}

QByteArray BuildEmailDraft(const QString& To, const QString& CC, const QString& BCC,
                           const QString& Subject, const QString& HtmlBody,
                           const QStringList& Attachments, const QDateTime& Date)
{
    // Base64 never produces "_", and every part is Base64, so this boundary cannot occur inside a
    // part; Id128 gives 32 hex digits without braces or dashes.
    const QString boundary = QStringLiteral("=_Lynvale_")
                             + QUuid::createUuid().toString(QUuid::Id128);
    QStringList lines;
    // Each address header is written only when its value holds at least one address;
    // SplitAddresses removes line breaks first through OneLine.
    const auto addressHeader = [&lines](const char* name, const QString& value) {
        const QStringList addresses = SplitAddresses(value);
        if (!addresses.isEmpty())
            lines << QString::fromLatin1(name) + QStringLiteral(": ") + addresses.join(QStringLiteral(", "));
    };
    addressHeader("To", To);
    addressHeader("Cc", CC);
    addressHeader("Bcc", BCC);
    // The subject is made one line first, then encoded only when it is not plain ASCII.
    lines << QStringLiteral("Subject: ") + EncodedHeaderText(OneLine(Subject));
    lines << QStringLiteral("Date: ") + Date.toString(Qt::RFC2822Date);
    // The ".invalid" domain is reserved and never resolves.
    lines << QStringLiteral("Message-ID: <") + QUuid::createUuid().toString(QUuid::WithoutBraces)
                 + QStringLiteral("@lynvale.invalid>");
    lines << QStringLiteral("MIME-Version: 1.0");
    lines << QStringLiteral("X-Unsent: 1");
    lines << QStringLiteral("Content-Type: multipart/mixed; boundary=\"") + boundary + u'"';
    lines << QString();
    lines << QStringLiteral("--") + boundary;
    lines << QStringLiteral("Content-Type: text/html; charset=UTF-8");
    lines << QStringLiteral("Content-Transfer-Encoding: base64");
    lines << QString();
    lines << EncodeBase64Bytes(HtmlBody.toUtf8());
    const QMimeDatabase mimeTypes;
    for (const QString& path : Attachments) {
        QFile file(path);
        // Missing or unreadable files are skipped without notice. The type is guessed from name
        // and content, with application/octet-stream when that yields nothing.
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        const QString name = OneLine(QFileInfo(path).fileName());
        QString type = mimeTypes.mimeTypeForFileNameAndData(name, bytes).name();
        if (type.isEmpty())
            type = QStringLiteral("application/octet-stream");
        lines << QStringLiteral("--") + boundary;
        lines << QStringLiteral("Content-Type: ") + type + QStringLiteral("; ")
                     + FileNameParameters(QStringLiteral("name"), name);
        lines << QStringLiteral("Content-Disposition: attachment; ")
                     + FileNameParameters(QStringLiteral("filename"), name);
        lines << QStringLiteral("Content-Transfer-Encoding: base64");
        lines << QString();
        lines << EncodeBase64Bytes(bytes);
    }
    // The closing boundary with its trailing "--" ends the multipart, and the join plus the final
    // CR LF ends every line, the last included, with CR LF.
    lines << QStringLiteral("--") + boundary + QStringLiteral("--");
    return (lines.join(KCRLF) + KCRLF).toUtf8();
}

QString EmailDraftFolder()
{
    std::unique_ptr<QTemporaryDir>& folder = DraftFolder();
    // A folder that was reset or could not be made is tried again on the next call; QTemporaryDir
    // replaces "XXXXXX" with random characters, and an empty result means creation failed.
    if (!folder || !folder->isValid())
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Lynvale3-mail-XXXXXX"));
    return folder->isValid() ? folder->path() : QString();
}

void ResetEmailChannel()
{
    SetEmailChannel(0);
    SetContactEditor({});
}

QString MailPlaceholderAddress() { return QStringLiteral("recipient@example.invalid"); }
