#include "RegisterTexts.h"

#include "foundation/xml/XMLRoutines.h"

#include <QDomElement>
#include <QStringDecoder>

bool IsStoredBase64Text(const QString& Text, QByteArray* Decoded)
{
    QString text = Text;
    text.remove(u'\r');
    text.remove(u'\n');
    text = text.trimmed();
    if (text.isEmpty() || text.size() % 4 != 0 || !text.endsWith(u'='))
        return false;
    qsizetype padding = 0;
    for (qsizetype i = text.size() - 1; i >= 0 && text[i] == u'='; --i)
        ++padding;
    if (padding > 2)
        return false;
    for (qsizetype i = 0; i < text.size() - padding; ++i) {
        const QChar c = text[i];
        const bool alphabet = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
                              || c == u'+' || c == u'/';
        if (!alphabet)
            return false;
    }
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decodedText = decoder.decode(*result);
    if (decoder.hasError())
        return false;
    Q_UNUSED(decodedText);
    if (Decoded)
        *Decoded = *result;
    return true;
}

void StoredTextToStream(const QString& Text, QByteArray& Stream)
{
    QByteArray decoded;
    if (IsStoredBase64Text(Text, &decoded))
        Stream = decoded;
    else
        Stream = Text.toUtf8();
}

QString ChildElementText(const TXmlNode& Node, const QString& Tag)
{
    return Node.firstChildElement(Tag).text();
}

QByteArray LinesAsUtf8BomBytes(const QStringList& Lines)
{
    // Each line converted straight into the one buffer: no joined text of the whole file.
    TUtf8Lines bytes;
    bytes.Lines(Lines);
    return bytes.Take();
}

QString XmlElementKeepingLineBreaks(const QString& Tag, const QString& Value)
{
    QString line = XmlElement(Tag, Value);
    line.replace(u'\r', QStringLiteral("&#13;"));
    line.replace(u'\n', QStringLiteral("&#10;"));
    return line;
}
