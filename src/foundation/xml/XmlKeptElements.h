#pragma once
// What a reader does not understand is kept: the child elements of an element that a
// reader does not know, each with its bytes as read and the known children it followed,
// so that the writer puts it back where it stood.

#include "foundation/xml/XmlNode.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class TXmlKeptElements {
public:
    struct TElement {
        // The known children before it, the nearest first.
        QStringList After;
        // The element from its start tag to its end tag, UTF-8.
        QByteArray Bytes;
    };

    // Keeps every child element of Element whose tag is not one of Known (replacing what
    // was kept before).
    void Collect(const TXmlNode& Element, const QSet<QString>& Known);
    void Clear() { FElements.clear(); }
    bool IsEmpty() const { return FElements.isEmpty(); }
    const QList<TElement>& Elements() const { return FElements; }
    void Add(const TElement& Element) { FElements << Element; }

    // Puts the kept elements back into the lines of an element just written: Lines[First] is
    // its start tag, the last line its end tag, and its children start at Indent blanks.
    // Each goes behind the nearest known child before it that was written, else right
    // behind the start tag; elements behind the same child keep their order. Follow, when
    // given, is the number of a line of Lines and moves with that line.
    void InsertInto(QStringList& Lines, qsizetype First, int Indent, qsizetype* Follow = nullptr) const;

private:
    QList<TElement> FElements;
};

// A line of the writers: the tag of the element that starts the line at exactly Indent
// blanks; empty when the line starts none there.
QString XmlChildTagAt(const QString& Line, int Indent);
