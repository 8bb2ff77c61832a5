#include "XmlNode.h"

#include <QDomCDATASection>
#include <QDomText>
#include <QStringDecoder>

namespace {

std::u16string_view View(QStringView Text) { return {reinterpret_cast<const char16_t*>(Text.utf16()), size_t(Text.size())}; }

}

// ---- view ------------------------------------------------------------------------------

TXmlNode::TXmlNode(const QDomNode& Node)
    : FDom(Node)
{
}

bool TXmlNode::isNull() const { return FDocument ? FIndex < 0 : FDom.isNull(); }

bool TXmlNode::isElement() const
{
    if (FDocument)
        return FIndex >= 0 && FDocument->FNodes[FIndex].Kind == TXmlLiteDocument::TKind::Element;
    return FDom.isElement();
}

bool TXmlNode::isCharacterData() const
{
    if (FDocument)
        return FIndex >= 0 && FDocument->FNodes[FIndex].Kind == TXmlLiteDocument::TKind::CharacterData;
    return FDom.isText() || FDom.isCDATASection();
}

TXmlNode TXmlNode::toElement() const
{
    if (FDocument)
        return isElement() ? *this : TXmlNode(FDocument, -1);
    return TXmlNode(FDom.toElement());
}

QString TXmlNode::tagName() const
{
    if (FDocument)
        return isElement() ? FDocument->FNames.at(FDocument->FNodes[FIndex].Name) : QString();
    return FDom.toElement().tagName();
}

QString TXmlNode::text() const
{
    if (FDocument) {
        if (FIndex < 0)
            return QString();
        const TXmlLiteDocument::TNode& n = FDocument->FNodes[FIndex];
        return FDocument->FText.mid(n.TextFrom, n.TextTo - n.TextFrom);
    }
    if (FDom.isCDATASection())
        return FDom.toCDATASection().data();
    if (FDom.isText())
        return FDom.toText().data();
    return FDom.toElement().text();
}

bool TXmlNode::hasChildNodes() const
{
    if (FDocument)
        return FIndex >= 0 && FDocument->FNodes[FIndex].FirstChild >= 0;
    return FDom.hasChildNodes();
}

TXmlNode TXmlNode::firstChild() const
{
    if (!FDocument)
        return TXmlNode(FDom.firstChild());
    return TXmlNode(FDocument, FIndex < 0 ? -1 : FDocument->FNodes[FIndex].FirstChild);
}

TXmlNode TXmlNode::nextSibling() const
{
    if (!FDocument)
        return TXmlNode(FDom.nextSibling());
    return TXmlNode(FDocument, FIndex < 0 ? -1 : FDocument->FNodes[FIndex].NextSibling);
}

TXmlNode TXmlNode::ElementFrom(int First, const QString& Tag) const
{
    const auto& nodes = FDocument->FNodes;
    for (int i = First; i >= 0; i = nodes[i].NextSibling)
        if (nodes[i].Kind == TXmlLiteDocument::TKind::Element && (Tag.isEmpty() || FDocument->FNames.at(nodes[i].Name) == Tag))
            return TXmlNode(FDocument, i);
    return TXmlNode(FDocument, -1);
}

TXmlNode TXmlNode::firstChildElement(const QString& Tag) const
{
    if (!FDocument)
        return TXmlNode(FDom.firstChildElement(Tag));
    return ElementFrom(FIndex < 0 ? -1 : FDocument->FNodes[FIndex].FirstChild, Tag);
}

TXmlNode TXmlNode::nextSiblingElement(const QString& Tag) const
{
    if (!FDocument)
        return TXmlNode(FDom.nextSiblingElement(Tag));
    return ElementFrom(FIndex < 0 ? -1 : FDocument->FNodes[FIndex].NextSibling, Tag);
}

int TXmlNode::AttributeIndex(const QString& Name) const
{
    if (!isElement())
        return -1;
    const TXmlLiteDocument::TNode& n = FDocument->FNodes[FIndex];
    for (int a = n.AttributesFrom; a < n.AttributesTo; ++a)
        if (FDocument->FNames.at(FDocument->FAttributes[a].Name) == Name)
            return a;
    return -1;
}

QString TXmlNode::attribute(const QString& Name, const QString& Default) const
{
    if (!FDocument)
        return FDom.toElement().attribute(Name, Default);
    const int a = AttributeIndex(Name);
    return a < 0 ? Default : FDocument->FAttributes[a].Value;
}

bool TXmlNode::hasAttribute(const QString& Name) const
{
    if (!FDocument)
        return FDom.toElement().hasAttribute(Name);
    return AttributeIndex(Name) >= 0;
}

QDomElement TXmlNode::domElement() const
{
    if (!FDocument)
        return FDom.toElement();
    return isElement() ? FDocument->DomCopy(FIndex) : QDomElement();
}

// ---- light document ----------------------------------------------------------------------

void TXmlLiteDocument::Clear()
{
    FNodes.clear();
    FAttributes.clear();
    FNameIndex.clear();
    FNames.clear();
    FText.clear();
    FDomCopies.clear();
}

int TXmlLiteDocument::NameIndex(QStringView Name)
{
    const auto found = FNameIndex.find(View(Name));
    if (found != FNameIndex.end())
        return found->second;
    // The map's keys point into the names' own storage, which never moves.
    FNames << Name.toString();
    const int index = int(FNames.size() - 1);
    FNameIndex.emplace(View(FNames.constLast()), index);
    return index;
}

// ---- the light document's reader ----------------------------------------------------------
// A reader of the XML the program writes: elements, attributes, text with the predefined
// entities and character references, comments and CDATA sections, in UTF-8. It refuses
// anything else, and any doubt (names outside [A-Za-z][A-Za-z0-9._-]*, processing
// instructions, document types, another encoding, white space characters inside
// attribute values), so the DOM reads those texts with its own rules and messages.
class TXmlLiteDocument::TReader {
public:
    TReader(TXmlLiteDocument& Document, QStringView Text)
        : D(Document)
        , P(Text.data())
        , E(Text.data() + Text.size())
    {
    }

    bool Read()
    {
        if (!ValidCharacters() || !Declaration())
            return false;
        if (!Misc())
            return false;
        if (P >= E || *P != u'<' || !Element())
            return false;
        return Misc() && P == E;
    }

private:
    static bool IsSpace(QChar c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t'; }
    static bool IsNameStart(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
    static bool IsNameChar(QChar c)
    {
        return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_';
    }
    bool At(QStringView What) const { return E - P >= What.size() && QStringView(P, What.size()) == What; }
    void SkipSpace()
    {
        while (P < E && IsSpace(*P))
            ++P;
    }

    // XML characters only: no control characters but tab and line ends, no U+FFFE/U+FFFF.
    bool ValidCharacters() const
    {
        for (const QChar* c = P; c < E; ++c) {
            const char16_t u = c->unicode();
            if ((u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || u == 0xFFFE || u == 0xFFFF)
                return false;
        }
        return true;
    }

    bool Name(QStringView& Out)
    {
        const QChar* start = P;
        if (P >= E || !IsNameStart(*P))
            return false;
        while (P < E && IsNameChar(*P))
            ++P;
        Out = QStringView(start, P);
        return true;
    }

    // Name = "value" or 'value' after the declaration's white space; the value is raw.
    bool Pseudo(QStringView Expected, QStringView& Value)
    {
        QStringView name;
        if (!Name(name) || name != Expected)
            return false;
        SkipSpace();
        if (P >= E || *P != u'=')
            return false;
        ++P;
        SkipSpace();
        if (P >= E || (*P != u'"' && *P != u'\''))
            return false;
        const QChar quote = *P++;
        const QChar* start = P;
        while (P < E && *P != quote)
            ++P;
        if (P >= E)
            return false;
        Value = QStringView(start, P++);
        return true;
    }

    bool Declaration()
    {
        if (!At(u"<?"))
            return true;
        if (!At(u"<?xml") || E - P < 6 || !IsSpace(P[5]))
            return false;
        P += 5;
        SkipSpace();
        QStringView value;
        if (!Pseudo(u"version", value) || value != u"1.0")
            return false;
        const QChar* before = P;
        SkipSpace();
        if (P > before && At(u"encoding")) {
            if (!Pseudo(u"encoding", value) || value.compare(u"UTF-8", Qt::CaseInsensitive) != 0)
                return false;
            before = P;
            SkipSpace();
        }
        if (P > before && At(u"standalone")) {
            if (!Pseudo(u"standalone", value) || (value != u"yes" && value != u"no"))
                return false;
            SkipSpace();
        }
        if (!At(u"?>"))
            return false;
        P += 2;
        return true;
    }

    // A reference after '&' into Out; false for anything but the five entities and
    // character references to XML characters.
    bool Reference(QString& Out)
    {
        const QChar* semicolon = P;
        while (semicolon < E && semicolon - P < 12 && *semicolon != u';')
            ++semicolon;
        if (semicolon >= E || *semicolon != u';')
            return false;
        const QStringView name(P, semicolon);
        P = semicolon + 1;
        if (name == u"lt")
            Out += u'<';
        else if (name == u"gt")
            Out += u'>';
        else if (name == u"amp")
            Out += u'&';
        else if (name == u"apos")
            Out += u'\'';
        else if (name == u"quot")
            Out += u'"';
        else if (name.startsWith(u'#')) {
            const bool hex = name.size() > 1 && name[1] == u'x';
            const QStringView digits = name.mid(hex ? 2 : 1);
            if (digits.isEmpty())
                return false;
            char32_t value = 0;
            for (const QChar c : digits) {
                int digit = -1;
                if (c >= u'0' && c <= u'9')
                    digit = c.unicode() - u'0';
                else if (hex && c >= u'a' && c <= u'f')
                    digit = c.unicode() - u'a' + 10;
                else if (hex && c >= u'A' && c <= u'F')
                    digit = c.unicode() - u'A' + 10;
                if (digit < 0)
                    return false;
                value = value * (hex ? 16 : 10) + char32_t(digit);
                if (value > 0x10FFFF)
                    return false;
            }
            const bool valid = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
                               (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
            if (!valid)
                return false;
            Out += QStringView(QChar::fromUcs4(value));
        } else {
            return false;
        }
        return true;
    }

    // Comments and white space outside the document element.
    bool Misc()
    {
        for (;;) {
            SkipSpace();
            if (P >= E || !At(u"<!--"))
                return true;
            if (!Comment())
                return false;
        }
    }

    // At "<!--": to behind "-->"; "--" may not stand inside.
    bool Comment()
    {
        P += 4;
        for (; P < E; ++P) {
            if (*P == u'-' && E - P >= 2 && P[1] == u'-') {
                if (E - P >= 3 && P[2] == u'>') {
                    P += 3;
                    return true;
                }
                return false;
            }
        }
        return false;
    }

    // Text up to the next '<': line ends made LF, references resolved; false when it
    // holds "]]>" or an unknown reference.
    bool Text(QString& Out)
    {
        const QChar* run = P;
        const auto flush = [&] {
            Out.append(run, P - run);
        };
        while (P < E && *P != u'<') {
            const QChar c = *P;
            if (c == u'&') {
                flush();
                ++P;
                if (!Reference(Out))
                    return false;
                run = P;
            } else if (c == u'\r') {
                flush();
                Out += u'\n';
                ++P;
                if (P < E && *P == u'\n')
                    ++P;
                run = P;
            } else if (c == u']' && E - P >= 3 && P[1] == u']' && P[2] == u'>') {
                return false;
            } else {
                ++P;
            }
        }
        flush();
        return P < E;
    }

    bool AttributeValue(QString& Out)
    {
        if (P >= E || (*P != u'"' && *P != u'\''))
            return false;
        const QChar quote = *P++;
        const QChar* run = P;
        while (P < E && *P != quote) {
            const QChar c = *P;
            if (c == u'<' || c == u'\t' || c == u'\n' || c == u'\r')
                return false;
            if (c == u'&') {
                Out.append(run, P - run);
                ++P;
                if (!Reference(Out))
                    return false;
                run = P;
            } else {
                ++P;
            }
        }
        if (P >= E)
            return false;
        Out.append(run, P - run);
        ++P;
        return true;
    }

    // At a start tag's '<': its attributes; Empty for "/>".
    bool StartTag(int Index, bool& Empty)
    {
        ++P;
        QStringView name;
        if (!Name(name))
            return false;
        D.FNodes[Index].Name = D.NameIndex(name);
        D.FNodes[Index].AttributesFrom = int(D.FAttributes.size());
        for (;;) {
            const QChar* before = P;
            SkipSpace();
            if (P >= E)
                return false;
            if (*P == u'>') {
                ++P;
                Empty = false;
                break;
            }
            if (*P == u'/') {
                if (E - P < 2 || P[1] != u'>')
                    return false;
                P += 2;
                Empty = true;
                break;
            }
            if (P == before)
                return false;
            QStringView attribute;
            if (!Name(attribute))
                return false;
            SkipSpace();
            if (P >= E || *P != u'=')
                return false;
            ++P;
            SkipSpace();
            const int attributeName = D.NameIndex(attribute);
            for (int a = D.FNodes[Index].AttributesFrom; a < int(D.FAttributes.size()); ++a)
                if (D.FAttributes[a].Name == attributeName)
                    return false;
            QString value;
            if (!AttributeValue(value))
                return false;
            D.FAttributes.push_back({attributeName, std::move(value)});
        }
        D.FNodes[Index].AttributesTo = int(D.FAttributes.size());
        return true;
    }

    int Append(TNode Node)
    {
        const int index = int(D.FNodes.size());
        D.FNodes.push_back(Node);
        if (!Open.empty()) {
            int& last = LastChild.back();
            if (last < 0)
                D.FNodes[Open.back()].FirstChild = index;
            else
                D.FNodes[last].NextSibling = index;
            last = index;
        }
        return index;
    }

    // At the document element's '<': the element and everything in it.
    bool Element()
    {
        if (E - P < 2 || *P != u'<' || !IsNameStart(P[1]))
            return false;
        do {
            if (At(u"</")) {
                P += 2;
                QStringView name;
                if (!Name(name) || name != D.FNames.at(D.FNodes[Open.back()].Name))
                    return false;
                SkipSpace();
                if (P >= E || *P != u'>')
                    return false;
                ++P;
                D.FNodes[Open.back()].TextTo = D.FText.size();
                Open.pop_back();
                LastChild.pop_back();
            } else if (At(u"<!--")) {
                if (!Comment())
                    return false;
                TNode node;
                node.Kind = TKind::Other;
                node.TextFrom = node.TextTo = D.FText.size();
                Append(node);
            } else if (At(u"<![CDATA[")) {
                P += 9;
                const QChar* start = P;
                while (P < E && !At(u"]]>"))
                    ++P;
                if (P >= E)
                    return false;
                TNode node;
                node.Kind = TKind::CharacterData;
                node.TextFrom = D.FText.size();
                for (const QChar* c = start; c < P; ++c)
                    if (*c != u'\r')
                        D.FText += *c;
                    else if (c + 1 >= P || c[1] != u'\n')
                        D.FText += u'\n';
                node.TextTo = D.FText.size();
                Append(node);
                P += 3;
            } else if (*P == u'<') {
                if (E - P < 2 || !IsNameStart(P[1]))
                    return false;
                TNode node;
                node.TextFrom = D.FText.size();
                const int index = Append(node);
                bool empty = false;
                if (!StartTag(index, empty))
                    return false;
                if (empty) {
                    D.FNodes[index].TextTo = D.FText.size();
                } else {
                    Open.push_back(index);
                    LastChild.push_back(-1);
                }
            } else {
                if (Open.empty())
                    return false;
                const qsizetype from = D.FText.size();
                if (!Text(D.FText))
                    return false;
                // The DOM drops text that is white space in the wide sense (no-break
                // spaces, line separators ...), written or referenced.
                bool space = true;
                for (qsizetype i = from; space && i < D.FText.size(); ++i)
                    space = D.FText.at(i).isSpace();
                if (space) {
                    D.FText.truncate(from);
                } else {
                    TNode node;
                    node.Kind = TKind::CharacterData;
                    node.TextFrom = from;
                    node.TextTo = D.FText.size();
                    Append(node);
                }
            }
            if (P >= E && !Open.empty())
                return false;
        } while (!Open.empty());
        return true;
    }

    TXmlLiteDocument& D;
    const QChar* P;
    const QChar* E;
    std::vector<int> Open;      // the elements not yet closed, innermost last
    std::vector<int> LastChild; // the last child node of each of them (-1: none yet)
};

bool TXmlLiteDocument::setContent(const QByteArray& Bytes)
{
    Clear();
    // A byte-order mark at the start is dropped by the decoder.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(Bytes);
    if (decoder.hasError() || text.isEmpty())
        return false;
    // About one node in twenty bytes in the register's files: few regrowths.
    FNodes.reserve(size_t(Bytes.size() / 20));
    FText.reserve(Bytes.size() / 3);
    TReader reader(*this, text);
    if (!reader.Read() || FNodes.empty()) {
        Clear();
        return false;
    }
    return true;
}

void TXmlLiteDocument::CopyInto(QDomDocument& Document, QDomNode& Parent, int Index) const
{
    const TNode& n = FNodes[Index];
    if (n.Kind == TKind::CharacterData) {
        Parent.appendChild(Document.createTextNode(FText.mid(n.TextFrom, n.TextTo - n.TextFrom)));
        return;
    }
    if (n.Kind == TKind::Other) {
        Parent.appendChild(Document.createComment(QString()));
        return;
    }
    QDomElement element = Document.createElement(FNames.at(n.Name));
    for (int a = n.AttributesFrom; a < n.AttributesTo; ++a)
        element.setAttribute(FNames.at(FAttributes[a].Name), FAttributes[a].Value);
    for (int c = n.FirstChild; c >= 0; c = FNodes[c].NextSibling)
        CopyInto(Document, element, c);
    Parent.appendChild(element);
}

QDomElement TXmlLiteDocument::DomCopy(int Index) const
{
    QDomDocument& document = FDomCopies.emplace_back();
    CopyInto(document, document, Index);
    return document.documentElement();
}
