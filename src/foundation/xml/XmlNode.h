#pragma once
// A read-only view of an XML node, over either a QDomNode or a node of a TXmlLiteDocument.
// Readers written against this view read both: the DOM that the rest of the program
// builds, and the light document that a large file (the user's register) is read into at
// a fraction of the DOM's cost. Method names follow QDomNode, so a reader reads the same
// over both.

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

class QCryptographicHash;
class TXmlLiteDocument;
struct TXmlOutline;

class TXmlNode {
public:
    TXmlNode() = default;
    // Implicit: every reader taking a view also takes a DOM node.
    TXmlNode(const QDomNode& Node);

    bool isNull() const;
    bool isElement() const;
    // A text or CDATA node.
    bool isCharacterData() const;
    // The element itself (any other node gives a null view).
    TXmlNode toElement() const;
    QString tagName() const;
    // An element: every character data of it and its descendants, in document order;
    // character data: its own text.
    QString text() const;
    bool hasChildNodes() const;
    TXmlNode firstChild() const;
    TXmlNode nextSibling() const;
    // The first child element named Tag (any name when Tag is empty); null if none.
    TXmlNode firstChildElement(const QString& Tag = QString()) const;
    // The next sibling element named Tag (any name when Tag is empty); null if none.
    TXmlNode nextSiblingElement(const QString& Tag = QString()) const;
    QString attribute(const QString& Name, const QString& Default = QString()) const;
    bool hasAttribute(const QString& Name) const;
    // Every attribute's name and value: a light node's in the order of the text, a DOM
    // node's in the DOM's order.
    QList<QPair<QString, QString>> attributes() const;
    // The element as a DOM element, for readers that take only the DOM: a light node is
    // copied into a document that lives as long as its light document.
    QDomElement domElement() const;
    // An element as XML text in UTF-8, from its start tag to its end tag: a light node's
    // bytes exactly as they stand in the text read; a DOM node written out by the DOM.
    QByteArray sourceBytes() const;

private:
    friend class TXmlLiteDocument;
    friend void AddXmlContent(QCryptographicHash& Hash, const TXmlNode& Element);
    // Light nodes: the first element named Tag (any when empty) from sibling First on;
    // the index of attribute Name (-1 when none).
    TXmlNode ElementFrom(int First, const QString& Tag) const;
    int AttributeIndex(const QString& Name) const;
    TXmlNode(const TXmlLiteDocument* Document, int Index)
        : FDocument(Document)
        , FIndex(Index)
    {
    }

    QDomNode FDom;
    const TXmlLiteDocument* FDocument = nullptr;
    int FIndex = -1;
};

// Elements, attributes, character data and the places of comments of a document, in flat
// tables over the UTF-8 text itself: a node holds where its text lies, and a text is
// decoded only when it is asked for. Character data that is only white space is dropped,
// as the DOM parser drops it. It reads the XML the program writes; any other text (a
// document type, processing instructions, another encoding, any error) is refused, and
// the DOM reads it.
class TXmlLiteDocument {
public:
    TXmlLiteDocument() = default;
    TXmlLiteDocument(const TXmlLiteDocument&) = delete;
    TXmlLiteDocument& operator=(const TXmlLiteDocument&) = delete;

    // Reads the document in Bytes (shared, not copied). False when Bytes are refused; the
    // document is empty then.
    bool setContent(const QByteArray& Bytes);
    // Reads only child Child of an outline as the document element (its text was checked
    // with the outline).
    bool setContent(const TXmlOutline& Outline, size_t Child);
    // Reads the document in Bytes as setContent(Bytes) does, the whole text checked, but keeps
    // only the document element and its descendants down to Depth levels below it. ReadUpTo,
    // when given, is told now and then (about every 8 MB, behind a child of the document
    // element) the place before which the text has been read and checked and is not read
    // again: a mapped file's pages before it can go back to the system.
    bool setContent(const QByteArray& Bytes, int Depth, const std::function<void(qsizetype)>& ReadUpTo);
    TXmlNode documentElement() const { return FNodes.empty() ? TXmlNode() : TXmlNode(this, 0); }

private:
    friend class TXmlNode;
    friend void AddXmlContent(QCryptographicHash& Hash, const TXmlNode& Element);
    friend bool ReadXmlOutline(const QByteArray& Bytes, TXmlOutline& Outline,
                               const std::function<void(qsizetype)>& ReadUpTo);
    enum class TKind : quint8 { Element, Text, CData, Other };
    struct TNode {
        // An element: from its '<' to just behind its end; character data: its raw text.
        qsizetype From = 0;
        qsizetype To = 0;
        int NextSibling = -1;
        int FirstChild = -1;
        int Name = 0;
        int AttributesFrom = 0;
        int AttributesTo = 0;
        TKind Kind = TKind::Element;
        // Character data whose raw text is its text (no reference, no carriage return).
        bool Plain = true;
    };
    struct TAttribute {
        int Name = 0;
        qsizetype From = 0;
        qsizetype To = 0;
        bool Plain = true;
    };

    class TReader;
    void Clear();
    bool Read(qsizetype From, qsizetype To, bool Whole, int StoredDepth,
              const std::function<void(qsizetype)>* ReadUpTo = nullptr);
    int NameIndex(std::string_view Name);
    QString NodeText(const TNode& Node) const;
    QString AttributeValue(const TAttribute& Attribute) const;
    void CopyInto(QDomDocument& Document, QDomNode& Parent, int Index) const;
    void AddContent(QCryptographicHash& Hash, int Index) const;
    QDomElement DomCopy(int Index) const;

    QByteArray FBytes;
    std::vector<TNode> FNodes;
    std::vector<TAttribute> FAttributes;
    QStringList FNames;
    std::unordered_map<std::string_view, int> FNameIndex;
    mutable std::deque<QDomDocument> FDomCopies;
};

// The document element of a text and the places of its children, for reading a large
// file one child at a time: the whole text is checked as TXmlLiteDocument::setContent
// checks it, but only the children's names and places are kept.
struct TXmlOutline {
    struct TChild {
        QString Tag;
        qsizetype From = 0;
        qsizetype To = 0;
    };
    // The text read (shared, not copied).
    QByteArray Bytes;
    QString DocumentElement;
    // The child elements in document order, each from its start tag's '<' to just behind
    // its end.
    std::vector<TChild> Children;
};

// Adds what Element holds to Hash, in UTF-8, each piece marked: its name, its attributes
// (name and value, by name), its children in order (elements so again, character data trimmed
// and left out when nothing remains) and its end. Two elements that differ only in their
// layout (blanks and line ends around texts and between elements, how a character is written,
// the order of attributes) add the same. A light node's plain texts are hashed where they
// stand, without copies.
void AddXmlContent(QCryptographicHash& Hash, const TXmlNode& Element);

// False (and the outline empty) when the light document would refuse Bytes. ReadUpTo, when
// given, is told as setContent(Bytes, Depth, ReadUpTo) tells it.
bool ReadXmlOutline(const QByteArray& Bytes, TXmlOutline& Outline,
                    const std::function<void(qsizetype)>& ReadUpTo = {});
