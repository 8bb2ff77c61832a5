#include "XMLRoutinesWidgets.h"
#include "foundation/text/LineEnds.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

QString NormalizeLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

bool LooksLikeHtmlDocument(const QString& text)
{
    const QStringView head = QStringView(text).trimmed();
    return head.startsWith(u"<!DOCTYPE html", Qt::CaseInsensitive)
        || head.startsWith(u"<html", Qt::CaseInsensitive);
}

}  // namespace

void LoadMemoFromUtf8Stream(const QByteArray& Stream, QPlainTextEdit* Memo)
{
    if (Memo)
        Memo->setPlainText(NormalizeLineBreaks(StreamToUtf8String(Stream)));
}

void SaveMemoToUtf8Stream(const QPlainTextEdit* Memo, QByteArray& Stream)
{
    Stream.clear();
    if (Memo)
        Stream = Memo->toPlainText().replace(u'\n', KCRLF).toUtf8();
}

void SaveRichEditToStream(QByteArray& Stream, const QTextEdit* RichEdit)
{
    Stream.clear();
    if (RichEdit)
        Stream = RichEdit->toHtml().toUtf8();
}

void LoadRichEditFromStream(const QByteArray& Stream, QTextEdit* RichEdit)
{
    if (!RichEdit)
        return;
    if (Stream.startsWith("{\\rtf")) {
        RichEdit->setPlainText(RtfToPlainText(Stream));
        return;
    }
    const QString text = StreamToUtf8String(Stream);
    if (LooksLikeHtmlDocument(text))
        RichEdit->setHtml(text);
    else
        RichEdit->setPlainText(NormalizeLineBreaks(text));
}
