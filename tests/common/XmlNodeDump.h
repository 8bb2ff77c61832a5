#pragma once
// Everything an XML view shows of a tree, as lines: what a reader can ask of a DOM node and
// of a light node alike, so that two views of one text can be compared line by line.

#include "foundation/xml/XmlNode.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QSet>
#include <QStringList>

namespace xmltest {

// Every attribute name in Document: the names the dump asks for on every element.
inline QStringList AttributeNames(const QDomDocument& Document)
{
    QSet<QString> names;
    QList<QDomNode> todo{Document.documentElement()};
    while (!todo.isEmpty()) {
        const QDomNode node = todo.takeLast();
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.count(); ++i)
            names << attributes.item(i).nodeName();
        for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling())
            todo << c;
    }
    QStringList list(names.begin(), names.end());
    list.sort();
    list << QStringLiteral("absent");
    return list;
}

inline void Dump(const TXmlNode& Node, const QStringList& Attributes, QStringList& Out, const QString& Indent = QString())
{
    if (Node.isCharacterData()) {
        Out << Indent + QStringLiteral("text \"") + Node.text() + u'"';
        return;
    }
    if (!Node.isElement()) {
        Out << Indent + QStringLiteral("other");
        return;
    }
    QString line = Indent + u'<' + Node.tagName() + u'>';
    for (const QString& name : Attributes)
        if (Node.hasAttribute(name))
            line += u' ' + name + QStringLiteral("=\"") + Node.attribute(name, QStringLiteral("?")) + u'"';
    line += QStringLiteral(" children ") + (Node.hasChildNodes() ? u'1' : u'0') + QStringLiteral(" text \"") + Node.text() + u'"';
    line += QStringLiteral(" next-same ") + (Node.nextSiblingElement(Node.tagName()).isNull() ? u'0' : u'1');
    Out << line;
    QStringList tags;
    for (TXmlNode c = Node.firstChild(); !c.isNull(); c = c.nextSibling()) {
        Dump(c, Attributes, Out, Indent + QStringLiteral("  "));
        if (c.isElement() && !tags.contains(c.tagName()))
            tags << c.tagName();
    }
    for (const QString& tag : tags)
        Out << Indent + QStringLiteral("  first ") + tag + QStringLiteral(": \"") + Node.firstChildElement(tag).text() + u'"';
    const TXmlNode any = Node.firstChildElement();
    Out << Indent + QStringLiteral("  first any: ") + (any.isNull() ? QStringLiteral("none") : any.tagName());
}

// The dump of the light reading of Bytes and of the DOM reading, in this order; Read is
// false when the light reader refused the text, DomRead when the DOM did.
struct TBothReadings {
    bool Read = false;
    bool DomRead = false;
    QStringList Light;
    QStringList Dom;
    QStringList Copy; // the light document's DOM copy of its document element
    // The outline read as well (false when refused), and each of its children read alone
    // from its place, with its tag and its source bytes; DomParts the same of the DOM's
    // child elements (their source: the place's bytes).
    bool OutlineRead = false;
    QStringList Parts;
    QStringList DomParts;
    // Whether the read of the upper levels alone took the text, and the content digests
    // (AddXmlContent) of the light and the DOM document elements.
    bool ShallowRead = false;
    QByteArray Content;
    QByteArray DomContent;
};

inline QByteArray ContentDigest(const TXmlNode& Element)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    AddXmlContent(hash, Element);
    return hash.result();
}

inline TBothReadings ReadBoth(const QByteArray& Bytes)
{
    TBothReadings r;
    QDomDocument dom;
    r.DomRead = dom.setContent(Bytes);
    TXmlLiteDocument light;
    r.Read = light.setContent(Bytes);
    TXmlLiteDocument shallow;
    r.ShallowRead = shallow.setContent(Bytes, 1, {});
    if (!r.DomRead)
        return r;
    const QStringList names = AttributeNames(dom);
    Dump(TXmlNode(dom.documentElement()), names, r.Dom);
    r.DomContent = ContentDigest(dom.documentElement());
    if (r.Read) {
        Dump(light.documentElement(), names, r.Light);
        Dump(TXmlNode(light.documentElement().domElement()), names, r.Copy);
        r.Content = ContentDigest(light.documentElement());
    }
    TXmlOutline outline;
    r.OutlineRead = ReadXmlOutline(Bytes, outline);
    if (!r.Read || !r.OutlineRead)
        return r;
    TXmlNode whole = light.documentElement().firstChildElement();
    for (size_t c = 0; c < outline.Children.size(); ++c) {
        const TXmlOutline::TChild& child = outline.Children[c];
        const QByteArray source = Bytes.mid(child.From, child.To - child.From);
        r.Parts << QStringLiteral("part ") + child.Tag + u' ' + QString::fromUtf8(whole.sourceBytes() == source ? "same source" : "other source");
        whole = whole.nextSiblingElement();
        TXmlLiteDocument part;
        if (part.setContent(outline, c))
            Dump(part.documentElement(), names, r.Parts);
        else
            r.Parts << QStringLiteral("refused");
    }
    for (QDomElement e = dom.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        r.DomParts << QStringLiteral("part ") + e.tagName() + QStringLiteral(" same source");
        // Alone, as the part is read: without siblings.
        QDomDocument alone;
        alone.appendChild(alone.importNode(e, true));
        Dump(TXmlNode(alone.documentElement()), names, r.DomParts);
    }
    return r;
}

}
