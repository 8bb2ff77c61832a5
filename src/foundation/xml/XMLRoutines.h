#pragma once
// Builders of hand-written XML lines, the list writers and the child-text reader,
// conversions of byte streams (the edit controls' in XMLRoutinesWidgets) and
// loading of XML documents. The report of a damaged XML file is in TranslatedMessages.
//
// Streams are byte arrays. Lines are collected in a QStringList; the caller saves it.

#include "foundation/xml/XmlNode.h"

#include <QByteArray>
#include <QIODevice>
#include <QDomDocument>
#include <QDomNode>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// ---- line builders -------------------------------------------------------------

// Count blanks; empty for 0 or less.
QString XmlIndent(int Count);
// "<Tag>"
QString XmlOpenTag(const QString& Tag);
// "</Tag>"
QString XmlCloseTag(const QString& Tag);
// "<Tag " (an element that receives attributes)
QString XmlStartTagOpen(const QString& Tag);
// Name="escaped value" followed by one blank.
QString XmlAttribute(const QString& Name, const QString& Value);
// ">"
QString XmlTagClose();
// "/>"
QString XmlEmptyTagClose();
// "<Tag>escaped value</Tag>"
QString XmlElement(const QString& Tag, const QString& Value);
// XmlElement("FileVersion", Version)
QString XmlFileVersionElement(const QString& Version);

// A value made safe for an element text or a double-quoted attribute: "&" becomes
// "&amp;" unless it already begins one of the entities "&amp;", "&lt;", "&gt;",
// "&quot;" or "&apos;"; "<", ">" and the double quote become "&lt;", "&gt;" and
// "&quot;"; control characters that XML cannot hold (all below a blank except tab,
// line feed and carriage return) become a blank. Escaping twice changes nothing.
QString XmlEscapeAmpersand(const QString& Text);

// UTF-8 bytes of lines, each followed by CR LF, written straight into one buffer: the
// same bytes as the lines joined and converted at once, without the joined text.
class TUtf8Lines {
public:
    // Starts with the UTF-8 byte-order mark when Bom.
    explicit TUtf8Lines(bool Bom = true);
    void Line(QStringView Text);
    void Lines(const QStringList& Texts);
    // A line already in UTF-8.
    void Utf8Line(const QByteArray& Text);
    // The line Prefix + the Base64 text of Bytes (as EncodeBase64Bytes writes it) + Suffix,
    // the Base64 text made a piece at a time: Flush runs between the pieces (false ends the
    // line with false), so that a large value's text is never held whole.
    bool Base64Line(QStringView Prefix, const QByteArray& Bytes, QStringView Suffix,
                    const std::function<bool()>& Flush);
    qsizetype Size() const { return FBytes.size(); }
    QByteArray Take();
    // Writes the bytes gathered so far to Device and starts again empty (the buffer kept, so
    // a large file goes out in pieces through one buffer). False when writing failed.
    bool WriteOut(QIODevice& Device);

private:
    void Reserve(qsizetype More);
    void Append(QStringView Text);
    QByteArray FBytes;
};

// ---- list writers -------------------------------------------------------------
// Both append Indent + "<ListTag>", one Indent + 2 + "<ItemTag>value</ItemTag>" line
// per entry of Items (values escaped as XmlElement does) and Indent + "</ListTag>";
// an empty Items list gives the two list lines only. Each is offered with the indent
// before and after the item tag.

void AddXmlValueList(QStringList& Lines, const QStringList& Items, const QString& ListTag,
                     const QString& ItemTag, int Indent);
void AddXmlValueList(QStringList& Lines, const QStringList& Items, const QString& ListTag,
                     int Indent, const QString& ItemTag);
void AddXmlElementList(QStringList& Lines, const QStringList& Items, const QString& ListTag,
                       const QString& ItemTag, int Indent);
void AddXmlElementList(QStringList& Lines, const QStringList& Items, const QString& ListTag,
                       int Indent, const QString& ItemTag);

// ---- reading ------------------------------------------------------------------

// Clears List and appends the text of every child of Node (elements whatever their
// name, and text sections), in document order. Comments are skipped. Nothing
// happens when List is null.
void ReadXmlChildTexts(const TXmlNode& Node, QStringList* List);
void ReadXmlChildTexts(const TXmlNode& Node, QStringList& List);

// Parses Text into Document. On failure returns false and sets ErrorMessage to the
// parser's message with line and column.
bool LoadXmlDocumentFromText(const QString& Text, QDomDocument& Document,
                             QString* ErrorMessage = nullptr);
// Reads the file (byte-order mark, else UTF-8, else Windows-1252) and parses it. A
// missing or unreadable file is a failure like a parse error.
bool LoadXmlDocumentFromFile(const QString& FileName, QDomDocument& Document,
                             QString* ErrorMessage = nullptr);

// ---- stream and text conversions -------------------------------------------------

// All bytes decoded as UTF-8 (a leading byte-order mark is dropped).
QString StreamToUtf8String(const QByteArray& Stream);
// The plain text of an RTF document: groups of fonts, colours, styles, pictures
// and other destinations are skipped; \par and \line give line breaks, \tab a tab,
// \'hh a Windows-1252 character, \uN a Unicode character. One final paragraph
// mark is dropped.
QString RtfToPlainText(const QByteArray& Rtf);

// ---- the owner of DOM documents -----------------------------------------------------

// The common owner of the documents read by the program. A QDomDocument is a value
// that needs no owner; the object is kept so that code may parent helper objects
// of its readers to one place that lives as long as the application.
class TXmlOwner : public QObject {
    Q_OBJECT
public:
    explicit TXmlOwner(QObject* parent = nullptr);
};

// The one instance, a child of the application object when one exists.
TXmlOwner* GXmlOwner();
