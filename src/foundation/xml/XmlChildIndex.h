#pragma once
// The child elements of one node by tag name, read in one walk: a reader that asks
// for many children of the same node finds each without scanning the siblings again.

#include "foundation/xml/XmlNode.h"

#include <QDomNode>
#include <QHash>
#include <QString>

class TXmlChildIndex {
public:
    explicit TXmlChildIndex(const TXmlNode& Node)
    {
        for (TXmlNode e = Node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString tag = e.tagName();
            if (!FElements.contains(tag))
                FElements.insert(tag, e);
        }
    }

    // The first child element named Tag (as QDomNode::firstChildElement(Tag)); null if none.
    TXmlNode Element(const QString& Tag) const { return FElements.value(Tag); }
    bool Has(const QString& Tag) const { return FElements.contains(Tag); }
    // The text of that element; empty if none.
    QString Text(const QString& Tag) const
    {
        const auto it = FElements.constFind(Tag);
        return it == FElements.cend() ? QString() : it->text();
    }

private:
    QHash<QString, TXmlNode> FElements;
};
