/*
 * Carries unknown child elements from reading back to writing. Collect walks an element's children
 * once. It stores each unknown child's bytes together with the known tags seen before it.
 * InsertInto finds the children that start at the given indent in freshly written lines, and
 * places every kept element behind the nearest of its known tags that was written.
 */
#include "XmlKeptElements.h"

#include <algorithm>

// Example: "  <Name>x</Name>" at Indent 2 gives "Name". "   <Name>" gives empty, since position 2
// is a blank. "  </Name>" and "  <!--" give empty, since a letter must follow '<'.
QString XmlChildTagAt(const QString& Line, int Indent)
{
    if (Line.size() < Indent + 2)
        return QString();
    for (int i = 0; i < Indent; ++i)
        if (Line.at(i) != u' ')
            return QString();
    const QChar first = Line.at(Indent + 1);
    if (Line.at(Indent) != u'<' || !((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z')))
        return QString();
    qsizetype end = Indent + 1;
    while (end < Line.size() && Line.at(end) != u' ' && Line.at(end) != u'>' && Line.at(end) != u'/'
           && Line.at(end) != u'\r' && Line.at(end) != u'\n' && Line.at(end) != u'\t')
        ++end;
    return Line.mid(Indent + 1, end - Indent - 1);
}

void TXmlKeptElements::Collect(const TXmlNode& Element, const QSet<QString>& Known)
{
    FElements.clear();
    QStringList before;
    for (TXmlNode child = Element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (Known.contains(tag)) {
            // Prepending puts the nearest known tag first. A known tag seen twice appears twice.
            before.prepend(tag);
            continue;
        }
        FElements << TElement{before, child.sourceBytes()};
    }
}

void TXmlKeptElements::InsertInto(QStringList& Lines, qsizetype First, int Indent, qsizetype* Follow) const
{
    if (FElements.isEmpty() || First < 0 || First + 1 >= Lines.size())
        return;
    // The children written: tag and the line each starts at.
    QStringList tags;
    QList<qsizetype> starts;
    const qsizetype last = Lines.size() - 1;
    // The first and last lines are the element's own start and end tags.
    for (qsizetype i = First + 1; i < last; ++i) {
        const QString tag = XmlChildTagAt(Lines.at(i), Indent);
        if (!tag.isEmpty()) {
            tags << tag;
            starts << i;
        }
    }
    // Where each kept element goes: the line before which it is put, and its order there.
    struct TPlace {
        qsizetype Before;
        qsizetype Order;
        QString Line;
    };
    QList<TPlace> places;
    for (qsizetype k = 0; k < FElements.size(); ++k) {
        qsizetype before = First + 1;
        for (const QString& anchor : FElements.at(k).After) {
            const qsizetype child = tags.indexOf(anchor);
            if (child >= 0) {
                // Behind the anchor means before the next written child's first line, or before
                // the end tag when the anchor was the last child written.
                before = child + 1 < starts.size() ? starts.at(child + 1) : last;
                break;
            }
        }
        // Only the first line is indented; an element that spans lines keeps its inner lines as
        // read.
        places << TPlace{before, k, QString(Indent, u' ') + QString::fromUtf8(FElements.at(k).Bytes)};
    }
    // From the end backwards, so that the line numbers before stay valid.
    std::stable_sort(places.begin(), places.end(), [](const TPlace& a, const TPlace& b) {
        return a.Before != b.Before ? a.Before > b.Before : a.Order > b.Order;
    });
    for (const TPlace& place : places) {
        Lines.insert(place.Before, place.Line);
        // Follow moves down by one for each line inserted at or before it.
        if (Follow && place.Before <= *Follow)
            ++*Follow;
    }
}
