#pragma once
// The parts of the mail window that need no window: the attachment list, the mailto
// body, the pictures of a report made attachable, today's ration files of one horse,
// the HTML body of the attached reports, the kind of an attachment and the help text.

#include <QString>
#include <QStringList>

class THorse;

// Puts FileName into List, kept sorted; nothing when it is there already.
void AddMailAttachment(QStringList& List, const QString& FileName);

// NameForHeader CR LF (when not empty), Title CR LF (when not empty), and one more CR
// LF when anything was written.
QString BuildMailToBody(const QString& NameForHeader, const QString& Title);

// Text with the HTML character references (named ones of HTML's base set, decimal and
// hexadecimal) replaced by their characters; unknown references stay.
QString DecodeHtmlEntities(const QString& Text);

// The pictures of the HTML report ReportFile that go along with it. Every image tag
// whose source is a local picture (a path, or a file address) that exists and lies in
// the user-reports folder (links followed) gets its source reduced to the file name, and
// the picture's full path is returned. Tags of web addresses, of pictures elsewhere or
// missing, and tags without a closing quote stay as they are. The file is rewritten
// through the save routine when anything changed; when that fails nothing is returned.
// Pictures and files that cannot be read give nothing.
QStringList MakeLocalPicturesAttachable(const QString& ReportFile);

// The horse's extended ration ("09") and requirement ("03") pages of today in its report
// folder: only this horse's reports, never those of a horse whose name merely begins
// alike.
QStringList TodaysRationFiles(const THorse& Horse);

// For each attachment ending in ".html" (letter case ignored), in list order: a rule,
// its file name (escaped) in bold and the file's text. A file that cannot be read adds
// nothing.
QString HtmlAttachmentsBody(const QStringList& Attachments);

// The first cell of an attachment row: "ReportTxt" for a file that is no ".xml" file,
// else the kind of export file (stable, horse, feed list), else empty.
QString MailAttachmentKindText(const QString& FileName);

// The help text of the attachment page for Channel.
QString MailAttachmentHelpText(quint8 Channel);
