/*
 * Parses a saved MIME mail draft into a TMailDraft. ReadMailDraft splits the file at its first
 * blank line and unfolds the top headers with MailDraftHeaders. It then cuts the body at the
 * boundary named in Content-Type. Each part's own headers, parsed by the same helper, decide
 * whether its decoded bytes become an attachment or the HTML body.
 */
#pragma once
// Reads back the mail draft that the desktop mail channel hands to the desktop: its
// headers, its HTML body and its attachments (names and bytes).

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

struct TMailDraft {
    // False when the file cannot be opened, has no blank line after its headers, or its
    // Content-Type has no quoted boundary.
    bool Read = false;
    QMap<QString, QString> Headers; // unfolded
    QString Html;
    QStringList AttachmentNames;
    QList<QByteArray> AttachmentBytes;
};

inline QMap<QString, QString> MailDraftHeaders(const QString& Block)
{
    QMap<QString, QString> headers;
    QString last;
    for (const QString& line : Block.split(QStringLiteral("\r\n"))) {
        // A line starting with a space continues the last header: "Subject: A" then " B" gives "A
        // B".
        if (line.startsWith(u' ') && !last.isEmpty()) {
            headers[last] += line; // unfolding drops the line break only
            continue;
        }
        const qsizetype colon = line.indexOf(u':');
        // Lines with no colon, or with one in first place, are skipped; a repeated header keeps
        // only its last value.
        if (colon <= 0)
            continue;
        last = line.left(colon);
        headers[last] = line.mid(colon + 1).trimmed();
    }
    return headers;
}

inline TMailDraft ReadMailDraft(const QString& FileName)
{
    TMailDraft draft;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return draft;
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype split = text.indexOf(QStringLiteral("\r\n\r\n"));
    if (split < 0)
        return draft;
    draft.Headers = MailDraftHeaders(text.left(split));
    const QRegularExpressionMatch boundary =
        QRegularExpression(QStringLiteral("boundary=\"([^\"]+)\"")).match(draft.Headers.value(QStringLiteral("Content-Type")));
    if (!boundary.hasMatch())
        return draft;
    const QString marker = QStringLiteral("--") + boundary.captured(1);
    const QStringList parts = text.mid(split + 4).split(marker);
    for (const QString& part : parts) {
        const qsizetype end = part.indexOf(QStringLiteral("\r\n\r\n"));
        // A piece with no blank line has no body and is skipped.
        if (end < 0)
            continue;
        const QMap<QString, QString> headers = MailDraftHeaders(part.left(end));
        // Every part's body is read as base64, the HTML part included.
        const QByteArray bytes = QByteArray::fromBase64(part.mid(end + 4).toLatin1());
        const QString disposition = headers.value(QStringLiteral("Content-Disposition"));
        if (disposition.startsWith(QStringLiteral("attachment"))) {
            const QRegularExpressionMatch name =
                QRegularExpression(QStringLiteral("filename\\*=UTF-8''([^;\\s]+)")).match(disposition);
            const QRegularExpressionMatch plain = QRegularExpression(QStringLiteral("filename=\"([^\"]*)\"")).match(disposition);
            draft.AttachmentNames << (name.hasMatch() ? QUrl::fromPercentEncoding(name.captured(1).toLatin1())
                                                      : plain.captured(1));
            draft.AttachmentBytes << bytes;
        } else if (headers.value(QStringLiteral("Content-Type")).startsWith(QStringLiteral("text/html"))) {
            // With several HTML parts, the last one is kept.
            draft.Html = QString::fromUtf8(bytes);
        }
    }
    draft.Read = true;
    return draft;
}
