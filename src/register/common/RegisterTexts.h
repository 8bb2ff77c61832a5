#pragma once
// Text helpers shared by the register's XML readers.

#include "foundation/xml/XmlNode.h"

#include <QByteArray>
#include <QDomNode>
#include <QString>

// True when Text, line breaks removed and trimmed, is a complete Base64 text (length
// divisible by 4, only the Base64 alphabet, "=" only as padding at its end), ends with
// "=" and decodes to valid UTF-8. *Decoded (when given) receives the decoded bytes.
bool IsStoredBase64Text(const QString& Text, QByteArray* Decoded = nullptr);

// The bytes of a stored memo text: the decoded bytes when the text is a stored Base64
// text (IsStoredBase64Text), else the text's UTF-8 bytes. A note that merely ends with
// "=" stays as it was written.
void StoredTextToStream(const QString& Text, QByteArray& Stream);

// The text of the first child element named Tag ("" when there is none).
QString ChildElementText(const TXmlNode& Node, const QString& Tag);

#include <QStringList>
// The lines as a UTF-8 file with byte-order mark, every line ended with CR LF.
QByteArray LinesAsUtf8BomBytes(const QStringList& Lines);

// XmlElement(Tag, Value) on one line, carriage returns and line feeds written as
// "&#13;" and "&#10;", so that a text's CR LF line breaks come back from the XML
// reader unchanged and the file keeps one element per line.
QString XmlElementKeepingLineBreaks(const QString& Tag, const QString& Value);
