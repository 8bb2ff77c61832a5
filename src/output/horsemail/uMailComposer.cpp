/*
 * Prepares the parts of a report mail that need no window. MakeLocalPicturesAttachable reads an
 * HTML report and runs each line through LineWithLocalPictures, which asks AttachablePicture
 * whether an image source is a picture under the user-reports folder. It rewrites each such source
 * to the bare file name, saves the report and returns the pictures, so the caller can attach them
 * next to the report. AddMailAttachment keeps the attachment list sorted and free of duplicates,
 * and TodaysRationFiles collects a horse's matching reports of the clock's day.
 * HtmlAttachmentsBody joins the attached HTML reports into one mail body, and the remaining
 * functions build the mailto body, an attachment's kind label and each channel's help text.
 */
#include "uMailComposer.h"

#include "foundation/text/LineEnds.h"
#include "foundation/text/ComRut.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/text/TextFileCodec.h"
#include "foundation/core/LynvaleClock.h"
#include "register/stable/uReportFileNames.h"
#include "register/horse/uHorse.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {


// Ok turns false both when the file cannot be opened and when reading reports an error, so callers
// test Ok rather than an empty result, which a readable empty file also gives.
QByteArray FileBytes(const QString& FileName, bool& Ok)
{
    QFile file(FileName);
    Ok = file.open(QIODevice::ReadOnly);
    if (!Ok)
        return {};
    QByteArray bytes = file.readAll();
    Ok = file.error() == QFileDevice::NoError;
    return bytes;
}

bool IsPictureSuffix(const QString& Suffix)
{
    static const QStringList pictures = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                         QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp"),
                                         QStringLiteral("svg")};
    return pictures.contains(Suffix.toLower());
}

// The canonical path of the picture Source names (relative to Folder), when it is an
// existing picture inside the user-reports folder; else empty.
QString AttachablePicture(const QString& Source, const QString& Folder)
{
    // Sources come straight from an HTML attribute, so references such as "&amp;" are decoded
    // first; a "file:" address becomes a local path, and a relative path is then resolved against
    // Folder, the report's own folder.
    QString path = DecodeHtmlEntities(Source).trimmed();
    if (path.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        path = QUrl(path).toLocalFile();
    if (path.isEmpty())
        return QString();
    const QFileInfo info(QDir(Folder), path);
    // canonicalFilePath follows links, removes ".." and is empty for a missing file, which is then
    // rejected.
    const QString canonical = info.canonicalFilePath();
    const QString reports = QFileInfo(TPreferences::UserReportsFolder()).canonicalFilePath();
    // Appending "/" to the reports folder keeps a sibling folder whose name merely starts the
    // same, such as ".../Reports2" against ".../Reports", from passing the prefix test.
    if (canonical.isEmpty() || reports.isEmpty() || !canonical.startsWith(reports + u'/'))
        return QString();
    const QFileInfo target(canonical);
    return target.isFile() && IsPictureSuffix(target.suffix()) ? canonical : QString();
}

// Handles the image tags of one line; the pictures found are added to Pictures.
QString LineWithLocalPictures(const QString& Line, const QString& Folder, QStringList& Pictures)
{
    // The search ignores letter case but needs exactly one blank and a double quote, so "<img
    // src='a.png'>" or "<img  src=..." is left alone.
    static const QString opening = QStringLiteral("<IMG SRC=\"");
    QString result;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = Line.indexOf(opening, from, Qt::CaseInsensitive);
        if (start < 0)
            break;
        // The tag runs to its first ">" inclusive, or to the line's end when none follows; from
        // then jumps past it, so each tag is handled once and the text between tags is copied
        // unchanged.
        qsizetype end = Line.indexOf(u'>', start + opening.size());
        end = end < 0 ? Line.size() : end + 1;
        QString tag = Line.mid(start, end - start);
        const QString lower = tag.toLower();
        // The first quote is the one that closes the matched opening, so the source lies between
        // it and the next quote. The whole-tag test skips a tag that mentions a web or
        // protocol-relative address anywhere, not only in its source.
        const qsizetype first = tag.indexOf(u'"');
        const qsizetype second = tag.indexOf(u'"', first + 1);
        if (!lower.contains(QStringLiteral("http://")) && !lower.contains(QStringLiteral("https://"))
            && !lower.contains(QStringLiteral("src=\"//")) && second > first) {
            const QString picture = AttachablePicture(tag.mid(first + 1, second - first - 1), Folder);
            if (!picture.isEmpty()) {
                Pictures << picture;
                // Example: "<img src=\"pics/a.png\" alt=x>" with the picture accepted becomes
                // "<img src=\"a.png\" alt=x>", and the full path goes into Pictures.
                tag = tag.left(first + 1) + HtmlEscape(QFileInfo(picture).fileName()) + tag.mid(second);
            }
        }
        result += Line.mid(from, start - from) + tag;
        from = end;
    }
    return result + Line.mid(from);
}

const QHash<QString, QString>& NamedEntities()
{
    static const QHash<QString, QString> entities = {
        {QStringLiteral("amp"), QStringLiteral("&")},  {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},   {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QString(QChar(0xA0))}};
    return entities;
}

} // namespace

void AddMailAttachment(QStringList& List, const QString& FileName)
{
    // lower_bound needs List already sorted in QString's case-sensitive order; inserting at the
    // bound keeps it sorted, and an equal entry found there means the name is present already.
    const auto at = std::lower_bound(List.begin(), List.end(), FileName);
    if (at == List.end() || *at != FileName)
        List.insert(at, FileName);
}

QString BuildMailToBody(const QString& NameForHeader, const QString& Title)
{
    QString body;
    if (!NameForHeader.isEmpty())
        body += NameForHeader + KCRLF;
    if (!Title.isEmpty())
        body += Title + KCRLF;
    if (!body.isEmpty())
        body += KCRLF;
    return body;
}

QString DecodeHtmlEntities(const QString& Text)
{
    QString result;
    qsizetype i = 0;
    while (i < Text.size()) {
        // Only a "&" whose ";" lies at most ten characters on starts a reference, so names have at
        // most nine characters: in "&amp;" the semicolon is four places on and the whole becomes
        // "&". Any "&" without a known reference is copied as it is, and scanning goes on at the
        // next character.
        const qsizetype semicolon = Text[i] == u'&' ? Text.indexOf(u';', i + 1) : -1;
        if (semicolon > i + 1 && semicolon - i <= 10) {
            const QString name = Text.mid(i + 1, semicolon - i - 1);
            QString replacement;
            if (name.startsWith(u'#')) {
                bool ok = false;
                const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                          : name.mid(1).toUInt(&ok, 10);
                // Numeric references are taken only for valid code points; zero, values past
                // 0x10FFFF and surrogate halves stay as text, while "&#65;" and "&#x41;" both
                // become "A".
                if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                    const char32_t c = code;
                    replacement = QString::fromUcs4(&c, 1);
                }
            } else {
                replacement = NamedEntities().value(name);
            }
            if (!replacement.isEmpty()) {
                result += replacement;
                i = semicolon + 1;
                continue;
            }
        }
        result += Text[i++];
    }
    return result;
}

QStringList MakeLocalPicturesAttachable(const QString& ReportFile)
{
    const QFileInfo info(ReportFile);
    if (!info.isFile() || IsPictureSuffix(info.suffix()))
        return {};
    bool ok = false;
    const QByteArray bytes = FileBytes(ReportFile, ok);
    if (!ok)
        return {};
    const QString text = DecodeTextAutoDetect(bytes);
    QStringList pictures;
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = LineWithLocalPictures(line, info.absolutePath(), pictures);
    const QString changed = lines.join(u'\n');
    // An unchanged report is not rewritten and yields no pictures, so pictures are returned only
    // together with a saved rewrite.
    if (changed == text)
        return {};
    // The report is saved as UTF-8 led by the byte order mark, whatever encoding it was read in;
    // duplicates are removed only after the save, so a picture used in several tags is attached
    // once.
    if (!SaveFileAtomically(ReportFile, QByteArray("\xEF\xBB\xBF") + changed.toUtf8()))
        return {};
    pictures.removeDuplicates();
    return pictures;
}

QStringList TodaysRationFiles(const THorse& Horse)
{
    const QString folder = HorseReportsFolder(Horse);
    if (folder.isEmpty())
        return {};
    QStringList files;
    // Only ".html" files, in name order; each name must parse with this horse's name as a report
    // numbered 9 or 3 dated the clock's day and must also pass IsHorseReportFileName.
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        const QString name = file.fileName();
        const std::optional<TReportFileNameParts> parts = ParseReportFileName(name, Horse.GetName());
        if (parts && (parts->Number == 9 || parts->Number == 3) && parts->Date == ClockToday()
            && IsHorseReportFileName(name, Horse.GetName()))
            files << file.absoluteFilePath();
    }
    return files;
}

QString HtmlAttachmentsBody(const QStringList& Attachments)
{
    QString body;
    for (const QString& path : Attachments) {
        if (!path.toLower().endsWith(QStringLiteral(".html")))
            continue;
        bool ok = false;
        const QByteArray bytes = FileBytes(path, ok);
        if (!ok)
            continue;
        body += QStringLiteral("<hr><p><b>") + HtmlEscape(QFileInfo(path).fileName()) + QStringLiteral("</b></p>")
                + DecodeTextAutoDetect(bytes);
    }
    return body;
}

QString MailAttachmentKindText(const QString& FileName)
{
    // The suffix test ignores case. An XML file is tested as a stable, then a horse, then a
    // feed-list export, and the first match gives the label.
    if (QFileInfo(FileName).suffix().toUpper() != QStringLiteral("XML"))
        return T("ReportTxt");
    if (TStable::IsXMLExportFile(FileName))
        return T("StableTxt");
    if (THorse::IsXMLExportFile(FileName))
        return T("HorseTxt");
    if (IsXMLExportFile(FileName))
        return T("FeedListTxt");
    return QString();
}

QString MailAttachmentHelpText(quint8 Channel)
{
    const QString addButton = T("ClickButtonTxt") + QStringLiteral(" \"") + T("AddAttachmentsToMailTxt") + u'"';
    const QString drag = T("YouCanDragAllAttachmentsInOneOperationFromExplorerIntoYourOpenEmailTxt");
    QString text = T("HelpSendingLynvaleEmailsTxt") + KCRLF + KCRLF;
    // Channels 1 and 4 get the manual attachment steps for mailto, channel 2 a single line, and
    // every other value, 0, 3 or unknown, the steps for a missing mail client.
    switch (Channel) {
    case 1:
    case 4:
        text += T("YourEMailWillBeCreatedByTheMailToSystemTxt") + KCRLF
                + T("ThisSystemCannotAddAttachmentsAutomaticallyTxt") + KCRLF + KCRLF + T("DoLikeThisTxt") + u':'
                + KCRLF + addButton + KCRLF + drag;
        break;
    case 2:
        text += T("LynvaleUsesMicrosoftOutlookToSendEmailsWithHTMLImagesAndAttachmentsTxt");
        break;
    default:
        text += T("LynvaleCannotFindAnyEmailClientConfiguredInWindowsTxt") + KCRLF + KCRLF + T("DoLikeThisTxt") + u':'
                + KCRLF + T("TryUsingYourDefaultEmailProgramTxt") + QStringLiteral(" (WebMail)") + KCRLF
                + T("OpenAndFillInANewEmailTxt") + KCRLF + addButton + KCRLF + drag;
        break;
    }
    return text;
}

