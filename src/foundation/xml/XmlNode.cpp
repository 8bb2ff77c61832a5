/*
 * Reads XML written by the program into a compact node table over the bytes as read, and gives one
 * node view over either that table or a QDomNode. TXmlLiteDocument keeps the bytes, flat node and
 * attribute arrays linked by child and sibling indexes, and each name once; text is decoded only
 * when asked for. TReader checks the text while building the table and returns false for whatever
 * it does not handle. TXmlNode holds either a QDomNode or a document with an index, and each
 * method branches on which. AddXmlContent hashes an element of either kind; ReadXmlOutline lists
 * the document element's children by byte range.
 */
#include "XmlNode.h"

#include <QCryptographicHash>
#include <QDomCDATASection>
#include <QDomText>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace {

// These are the only four white space characters XML allows between markup.
bool IsLiteSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
// Names are limited to ASCII [A-Za-z][A-Za-z0-9._-]*, so each name read is plain ASCII, and its
// Latin-1 decoding is exact.
bool IsLiteNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsLiteNameChar(char c)
{
    // The table is built once, on the first call, and then looked up by byte.
    static const auto table = [] {
        std::array<bool, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '.' || b == '-' || b == '_';
        return t;
    }();
    return table[static_cast<unsigned char>(c)];
}

// The code point a checked UTF-8 sequence starts with at P; P moves past it.
char32_t NextCodePoint(const char*& P)
{
    // Nothing is checked here: the sequence at P must already have passed SequenceLength. Example:
    // C3 A9 gives ((0xC3 & 0x1F) << 6) | (0xA9 & 0x3F) = 0xC0 | 0x29 = 0xE9.
    const auto b = [](const char* At) { return char32_t(static_cast<unsigned char>(*At)); };
    const char32_t lead = b(P);
    if (lead < 0x80) {
        ++P;
        return lead;
    }
    if (lead < 0xE0) {
        const char32_t c = ((lead & 0x1F) << 6) | (b(P + 1) & 0x3F);
        P += 2;
        return c;
    }
    if (lead < 0xF0) {
        const char32_t c = ((lead & 0x0F) << 12) | ((b(P + 1) & 0x3F) << 6) | (b(P + 2) & 0x3F);
        P += 3;
        return c;
    }
    const char32_t c = ((lead & 0x07) << 18) | ((b(P + 1) & 0x3F) << 12) | ((b(P + 2) & 0x3F) << 6) | (b(P + 3) & 0x3F);
    P += 4;
    return c;
}

// The length of the well-formed UTF-8 sequence of an XML character beyond ASCII at P (its
// lead byte at least 0x80) that ends before E; 0 for none. No overlong forms, surrogates,
// values past U+10FFFF, U+FFFE or U+FFFF.
int SequenceLength(const char* P, const char* E)
{
    const unsigned char lead = static_cast<unsigned char>(*P);
    int length = 0;
    // The lead bytes 0xC0 and 0xC1 can only start overlong forms, and leads from 0xF5 up give
    // values past U+10FFFF. These, and continuation bytes 0x80 to 0xBF standing as a lead, give 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    // A sequence cut off by E is refused, so no byte at or behind E is read.
    if (E - P < length)
        return 0;
    for (int i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(P[i]) & 0xC0) != 0x80)
            return 0;
    const unsigned char second = static_cast<unsigned char>(P[1]);
    // The second byte rules out what the lead alone cannot. E0 with a second byte below A0 is
    // overlong; ED above 9F encodes the surrogates D800 to DFFF. F0 below 90 is overlong, and F4
    // above 8F goes past U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90)
        || (lead == 0xF4 && second > 0x8F))
        return 0;
    // EF BF BE and EF BF BF are U+FFFE and U+FFFF. Masking the third byte with 0xFE matches both.
    if (lead == 0xEF && second == 0xBF && (static_cast<unsigned char>(P[2]) & 0xFE) == 0xBE)
        return 0;
    return length;
}

// Well-formed UTF-8 of XML characters only: no control characters but tab and line ends.
bool ValidXmlUtf8(const char* P, const char* E)
{
    // The bytes that stand for themselves: printable ASCII, tab and line ends.
    static const auto plain = [] {
        std::array<bool, 256> table{};
        for (int b = 0x20; b < 0x80; ++b)
            table[size_t(b)] = true;
        table[0x9] = table[0xA] = table[0xD] = true;
        return table;
    }();
    // ones repeats 0x01 in every byte, so 0x20 * ones and 0x80 * ones repeat 0x20 and 0x80 across
    // the word.
    constexpr quint64 ones = 0x0101010101010101ULL;
    while (P < E) {
        // Eight bytes at a time while none is below 0x20 or above 0x7F (most of a file)...
        while (E - P >= 8) {
            quint64 word = 0;
            std::memcpy(&word, P, 8);
            // The word's own high bits flag bytes at or above 0x80. (word - 0x20 * ones) & ~word
            // flags bytes below 0x20: 0x0A - 0x20 borrows to 0xEA, and 0xEA & ~0x0A = 0xE0, while
            // 0x41 - 0x20 = 0x21 leaves the bit clear. Tab and line ends also break out here; the
            // loop below accepts them.
            if (((word | ((word - 0x20 * ones) & ~word)) & (0x80 * ones)) != 0)
                break;
            P += 8;
        }
        // ...then at most a word's bytes one by one.
        const char* stop = std::min(E, P + 8);
        while (P < stop && plain[static_cast<unsigned char>(*P)])
            ++P;
        if (P >= E)
            break;
        if (P == stop)
            continue;
        // A byte below 0x80 that is not plain is a control character XML cannot hold.
        if (static_cast<unsigned char>(*P) < 0x80)
            return false;
        const int length = SequenceLength(P, E);
        if (length == 0)
            return false;
        P += length;
    }
    return true;
}

// The code point of the reference Name (the text between '&' and ';'); false for anything
// but the five entities and character references to XML characters.
bool ResolveReference(std::string_view Name, char32_t& Out)
{
    if (Name == "lt")
        Out = '<';
    else if (Name == "gt")
        Out = '>';
    else if (Name == "amp")
        Out = '&';
    else if (Name == "apos")
        Out = '\'';
    else if (Name == "quot")
        Out = '"';
    else if (!Name.empty() && Name.front() == '#') {
        // Only a lowercase x marks hex. Example: "#x41" reads 4 and 1 into 0x41, and "#65" is the
        // same value in decimal. The range check after each digit keeps value from overflowing.
        // "#0" and "#x1" are refused, since 0 and 1 are not XML characters.
        const bool hex = Name.size() > 1 && Name[1] == 'x';
        const std::string_view digits = Name.substr(hex ? 2 : 1);
        if (digits.empty())
            return false;
        char32_t value = 0;
        for (const char c : digits) {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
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
        Out = value;
    } else {
        return false;
    }
    return true;
}

// UTF-8 of a checked document appended as it stands. QString::fromUtf8 takes three bytes
// EF BB BF at the start of what it is given for a byte-order mark and drops them; inside a
// document they are the character U+FEFF wherever a piece begins.
void AppendUtf8(QString& Out, const char* P, qsizetype N)
{
    while (N >= 3 && std::memcmp(P, "\xEF\xBB\xBF", 3) == 0) {
        Out.append(QChar(0xFEFF));
        P += 3;
        N -= 3;
    }
    if (N > 0)
        Out.append(QString::fromUtf8(P, N));
}

QString Utf8Piece(const char* P, qsizetype N)
{
    // A piece that does not start with those three bytes goes straight to fromUtf8.
    if (N < 3 || std::memcmp(P, "\xEF\xBB\xBF", 3) != 0)
        return QString::fromUtf8(P, N);
    QString out;
    AppendUtf8(out, P, N);
    return out;
}

// Raw text of a checked document: references resolved and carriage returns (alone or
// before a line feed) made line feeds (attribute values hold none).
QString DecodeRaw(const char* P, const char* E)
{
    // Reserving E - P code units is enough: each byte gives at most one UTF-16 code unit.
    QString out;
    out.reserve(E - P);
    const char* run = P;
    const auto flush = [&] {
        if (P > run)
            AppendUtf8(out, run, P - run);
    };
    while (P < E) {
        // Runs only on text the reader accepted, where every '&' starts a reference it resolved,
        // ended by ';'. Example: "a&lt;b" gives "a<b".
        if (*P == '&') {
            flush();
            const char* semicolon = P + 1;
            while (*semicolon != ';')
                ++semicolon;
            char32_t c = 0;
            ResolveReference(std::string_view(P + 1, size_t(semicolon - P - 1)), c);
            out.append(QStringView(QChar::fromUcs4(c)));
            P = semicolon + 1;
            run = P;
        } else if (*P == '\r') {
            // Example: "a\r\nb" and "a\rb" both give "a\nb".
            flush();
            out.append(u'\n');
            ++P;
            if (P < E && *P == '\n')
                ++P;
            run = P;
        } else {
            ++P;
        }
    }
    flush();
    return out;
}

} // namespace

// ---- view ------------------------------------------------------------------------------

TXmlNode::TXmlNode(const QDomNode& Node)
    : FDom(Node)
{
}

// With FDocument set, the node is entry FIndex of that document's table, and -1 means null.
// Without it, the wrapped QDomNode answers.
bool TXmlNode::isNull() const { return FDocument ? FIndex < 0 : FDom.isNull(); }

bool TXmlNode::isElement() const
{
    if (FDocument)
        return FIndex >= 0 && FDocument->FNodes[FIndex].Kind == TXmlLiteDocument::TKind::Element;
    return FDom.isElement();
}

bool TXmlNode::isCharacterData() const
{
    if (FDocument) {
        if (FIndex < 0)
            return false;
        const auto kind = FDocument->FNodes[FIndex].Kind;
        return kind == TXmlLiteDocument::TKind::Text || kind == TXmlLiteDocument::TKind::CData;
    }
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
        const auto& nodes = FDocument->FNodes;
        const TXmlLiteDocument::TNode& n = nodes[FIndex];
        if (n.Kind == TXmlLiteDocument::TKind::Other)
            return QString();
        // Text and CDATA nodes decode their own bytes. Comments (Other) give an empty text.
        if (n.Kind != TXmlLiteDocument::TKind::Element)
            return FDocument->NodeText(n);
        // Most elements hold one piece of text.
        if (n.FirstChild >= 0 && nodes[n.FirstChild].NextSibling < 0
            && nodes[n.FirstChild].Kind != TXmlLiteDocument::TKind::Element)
            return TXmlNode(FDocument, n.FirstChild).text();
        QString text;
        std::vector<int> pending;
        // Joins the text of every kept descendant in document order, without recursion. pending
        // holds the next sibling of each element entered, and when a child list ends (c < 0) the
        // walk resumes from the last one. Example: <a>x<b>y</b>z</a> gives "xyz". Comments add
        // nothing.
        for (int c = n.FirstChild; c >= 0 || !pending.empty();) {
            if (c < 0) {
                c = pending.back();
                pending.pop_back();
                continue;
            }
            const TXmlLiteDocument::TNode& child = nodes[c];
            if (child.Kind == TXmlLiteDocument::TKind::Element) {
                if (child.NextSibling >= 0)
                    pending.push_back(child.NextSibling);
                c = child.FirstChild;
                continue;
            }
            if (child.Kind != TXmlLiteDocument::TKind::Other)
                text += FDocument->NodeText(child);
            c = child.NextSibling;
        }
        return text;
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
    // An empty Tag matches every element, as in QDomNode::firstChildElement.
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
    // Reached only with FDocument set, from attribute and hasAttribute. The reader refuses
    // duplicate names, so at most one attribute matches.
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
    // Default is returned only when the attribute is absent; an attribute present with an empty
    // value gives an empty string.
    return a < 0 ? Default : FDocument->AttributeValue(FDocument->FAttributes[a]);
}

bool TXmlNode::hasAttribute(const QString& Name) const
{
    if (!FDocument)
        return FDom.toElement().hasAttribute(Name);
    return AttributeIndex(Name) >= 0;
}

QList<QPair<QString, QString>> TXmlNode::attributes() const
{
    QList<QPair<QString, QString>> all;
    if (!FDocument) {
        // AddContentAttributes sorts the pairs, so the order here does not change the content
        // hash.
        const QDomNamedNodeMap map = FDom.attributes();
        for (int i = 0; i < map.count(); ++i)
            all.append({map.item(i).nodeName(), map.item(i).nodeValue()});
        return all;
    }
    if (!isElement())
        return all;
    const TXmlLiteDocument::TNode& n = FDocument->FNodes[FIndex];
    for (int a = n.AttributesFrom; a < n.AttributesTo; ++a) {
        const TXmlLiteDocument::TAttribute& attribute = FDocument->FAttributes[a];
        all.append({FDocument->FNames.at(attribute.Name), FDocument->AttributeValue(attribute)});
    }
    return all;
}

QDomElement TXmlNode::domElement() const
{
    if (!FDocument)
        return FDom.toElement();
    // Each call builds a fresh DOM copy through DomCopy.
    return isElement() ? FDocument->DomCopy(FIndex) : QDomElement();
}

QByteArray TXmlNode::sourceBytes() const
{
    if (FDocument) {
        if (!isElement())
            return QByteArray();
        const TXmlLiteDocument::TNode& n = FDocument->FNodes[FIndex];
        // From is the start tag's '<' and To lies behind the end tag's '>', or behind "/>" for an
        // empty element. The result is the element exactly as read, e.g. <a x="1">t</a>.
        return FDocument->FBytes.mid(n.From, n.To - n.From);
    }
    if (!FDom.isElement())
        return QByteArray();
    QString text;
    QTextStream stream(&text);
    // A DOM node has no bytes as read. It is saved with an indent of 2 and trimmed, so the result
    // follows the DOM's formatting.
    FDom.save(stream, 2);
    return text.trimmed().toUtf8();
}

// ---- light document ----------------------------------------------------------------------

void TXmlLiteDocument::Clear()
{
    // FNameIndex's keys are views into FBytes, so both are emptied together.
    FNodes.clear();
    FAttributes.clear();
    FNameIndex.clear();
    FNames.clear();
    FBytes.clear();
    FDomCopies.clear();
}

int TXmlLiteDocument::NameIndex(std::string_view Name)
{
    // Each distinct name is decoded once, and repeated tag and attribute names share one index.
    // Example: <a><b/><b/></a> stores the names a and b, with indexes 0 and 1.
    const auto found = FNameIndex.find(Name);
    if (found != FNameIndex.end())
        return found->second;
    // The map's keys point into the bytes read, which the document keeps unchanged.
    FNames << QString::fromLatin1(Name.data(), qsizetype(Name.size()));
    const int index = int(FNames.size() - 1);
    FNameIndex.emplace(Name, index);
    return index;
}

QString TXmlLiteDocument::NodeText(const TNode& Node) const
{
    const char* from = FBytes.constData() + Node.From;
    const char* to = FBytes.constData() + Node.To;
    // A plain piece has no reference and no carriage return, so its UTF-8 is its text.
    if (Node.Plain)
        return Utf8Piece(from, to - from);
    if (Node.Kind == TKind::Text)
        return DecodeRaw(from, to);
    // CDATA: line ends only.
    QString text = Utf8Piece(from, to - from);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString TXmlLiteDocument::AttributeValue(const TAttribute& Attribute) const
{
    const char* from = FBytes.constData() + Attribute.From;
    const char* to = FBytes.constData() + Attribute.To;
    // The reader refuses tabs and line ends in values, so only references need decoding, and no
    // attribute-value normalization is needed.
    return Attribute.Plain ? Utf8Piece(from, to - from) : DecodeRaw(from, to);
}

// ---- the light document's reader ----------------------------------------------------------
// A reader of the XML the program writes: elements, attributes, text with the predefined
// entities and character references, comments and CDATA sections, in UTF-8. It refuses
// anything else, and any doubt (names outside [A-Za-z][A-Za-z0-9._-]*, processing
// instructions, document types, another encoding, white space characters inside
// attribute values), so the DOM reads those texts with its own rules and messages.
// Nodes deeper than StoredDepth (the document element at 0) are checked but not kept.
class TXmlLiteDocument::TReader {
public:
    // B is the start of all the bytes, so each stored offset counts from the document's first
    // byte, even when only one child in the middle is read.
    TReader(TXmlLiteDocument& Document, const char* From, const char* To, int StoredDepth,
            const std::function<void(qsizetype)>* ReadUpTo)
        : D(Document)
        , B(Document.FBytes.constData())
        , P(From)
        , E(To)
        , StoredDepth(StoredDepth)
        , ReadUpTo(ReadUpTo)
    {
    }

    // A whole document: declaration, comments, the document element, comments.
    bool ReadDocument()
    {
        // Checked starts at P only for a whole document. Its default, E, makes Passed accept at
        // once for ReadElement.
        Checked = P;
        if (!Declaration())
            return false;
        if (!Misc())
            return false;
        // After the declaration and comments, only a '<' may start the document element.
        if (P >= E || *P != '<' || !Element())
            return false;
        // Passed(E) checks everything after the last child: the document element's end tag and any
        // comments behind it.
        return Misc() && P == E && Passed(E);
    }

    // One element that fills the text.
    bool ReadElement() { return Element() && P == E; }

private:
    struct TOpen {
        std::string_view Name;
        int Index = -1;     // the stored node, -1 when not kept
        int LastChild = -1; // its last kept child
    };
    struct TPendingAttribute {
        std::string_view Name;
        qsizetype From = 0;
        qsizetype To = 0;
        bool Plain = true;
    };

    // Behind a child of the document element (At, after its '>'): the characters up to At
    // checked, so that the text is checked while its pages are fresh; the listener is told At
    // once a piece has been checked since the last telling. Only a whole document is checked
    // here (a part was checked with its document).
    bool Passed(const char* At)
    {
        // Example: KTellingPiece is 8 << 20 = 8388608 bytes. The listener is told when a child of
        // the document element ends at least that far behind the last telling, so a 20 MiB file is
        // reported about twice.
        if (At <= Checked)
            return true;
        // Only the stretch since the last call is checked, so each byte is checked once.
        if (!ValidXmlUtf8(Checked, At))
            return false;
        Checked = At;
        if (ReadUpTo && Offset(At) - Told >= KTellingPiece) {
            Told = Offset(At);
            (*ReadUpTo)(Told);
        }
        return true;
    }

    bool At(std::string_view What) const
    {
        // The comparison never reads past E.
        return size_t(E - P) >= What.size() && std::string_view(P, What.size()) == What;
    }
    void SkipSpace()
    {
        while (P < E && IsLiteSpace(*P))
            ++P;
    }
    qsizetype Offset(const char* At) const { return At - B; }

    bool Name(std::string_view& Out)
    {
        const char* start = P;
        // A name outside the ASCII pattern makes the whole read fail.
        if (P >= E || !IsLiteNameStart(*P))
            return false;
        while (P < E && IsLiteNameChar(*P))
            ++P;
        Out = std::string_view(start, size_t(P - start));
        return true;
    }

    // Name = "value" or 'value' after the declaration's white space; the value is raw.
    bool Pseudo(std::string_view Expected, std::string_view& Value)
    {
        // Used only inside the declaration; the value is not decoded.
        std::string_view name;
        if (!Name(name) || name != Expected)
            return false;
        SkipSpace();
        if (P >= E || *P != '=')
            return false;
        ++P;
        SkipSpace();
        if (P >= E || (*P != '"' && *P != '\''))
            return false;
        const char quote = *P++;
        const char* start = P;
        while (P < E && *P != quote)
            ++P;
        if (P >= E)
            return false;
        Value = std::string_view(start, size_t(P - start));
        ++P;
        return true;
    }

    static bool SameIgnoringCase(std::string_view A, std::string_view B)
    {
        if (A.size() != B.size())
            return false;
        for (size_t i = 0; i < A.size(); ++i) {
            const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
            if (lower(A[i]) != lower(B[i]))
                return false;
        }
        return true;
    }

    bool Declaration()
    {
        // A text without a declaration is accepted. Any other "<?", such as a processing
        // instruction, fails.
        if (!At("<?"))
            return true;
        // "<?xml" must be followed by white space, so "<?xml-stylesheet" is refused.
        if (!At("<?xml") || E - P < 6 || !IsLiteSpace(P[5]))
            return false;
        P += 5;
        SkipSpace();
        std::string_view value;
        // Only version 1.0 is accepted.
        if (!Pseudo("version", value) || value != "1.0")
            return false;
        const char* before = P;
        SkipSpace();
        // Each optional pseudo-attribute needs white space before it (P > before), and they must
        // come in the order encoding, then standalone. The encoding must name UTF-8, in any case.
        if (P > before && At("encoding")) {
            if (!Pseudo("encoding", value) || !SameIgnoringCase(value, "UTF-8"))
                return false;
            before = P;
            SkipSpace();
        }
        if (P > before && At("standalone")) {
            if (!Pseudo("standalone", value) || (value != "yes" && value != "no"))
                return false;
            SkipSpace();
        }
        if (!At("?>"))
            return false;
        P += 2;
        return true;
    }

    // A reference after '&': P moves behind its ';'; false for anything but the five
    // entities and character references to XML characters.
    bool Reference(char32_t& Out)
    {
        const char* semicolon = P;
        // The search stops after 12 bytes, so a stray '&' does not scan the rest of the text. A
        // longer name, such as one padded with leading zeros, is refused.
        while (semicolon < E && semicolon - P < 12 && *semicolon != ';')
            ++semicolon;
        if (semicolon >= E || *semicolon != ';')
            return false;
        if (!ResolveReference(std::string_view(P, size_t(semicolon - P)), Out))
            return false;
        P = semicolon + 1;
        return true;
    }

    // Comments and white space outside the document element.
    bool Misc()
    {
        // Used both before and after the document element. Anything but white space and comments
        // ends the loop, and the caller decides whether that is allowed there.
        for (;;) {
            SkipSpace();
            if (P >= E || !At("<!--"))
                return true;
            if (!Comment())
                return false;
        }
    }

    // At "<!--": to behind "-->"; "--" may not stand inside.
    bool Comment()
    {
        // Example: "<!-- a -->" passes, while "<!-- a -- b -->" and "<!-- a --->" fail, since "--"
        // must be followed by '>'.
        P += 4;
        for (; P < E; ++P) {
            if (*P == '-' && E - P >= 2 && P[1] == '-') {
                if (E - P >= 3 && P[2] == '>') {
                    P += 3;
                    return true;
                }
                return false;
            }
        }
        return false;
    }

    // Text up to the next '<'; false when it holds "]]>" or an unknown reference. Plain:
    // no reference and no carriage return; Space: only white space in the wide sense (the
    // DOM drops such text, written or referenced).
    bool Text(bool& Plain, bool& Space)
    {
        Plain = true;
        Space = true;
        // memchr finds the '<' that ends the text; when there is none, end is E.
        const void* found = std::memchr(P, '<', size_t(E - P));
        const char* end = found ? static_cast<const char*>(found) : E;
        // White space first (most text between elements is nothing else).
        while (P < end && Space) {
            const char c = *P;
            if (c == ' ' || c == '\n' || c == '\t') {
                ++P;
            } else if (c == '\r') {
                Plain = false;
                ++P;
            } else if (c == '&') {
                ++P;
                char32_t value = 0;
                if (!Reference(value))
                    return false;
                Plain = false;
                // Example: " \n\t" and "&#32;" keep Space; an "x" clears it.
                Space = QChar::isSpace(value);
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                // The characters may not be checked yet.
                if (SequenceLength(P, end) == 0)
                    return false;
                const char* at = P;
                Space = QChar::isSpace(NextCodePoint(P));
                if (!Space)
                    P = at;
            } else {
                Space = false;
            }
        }
        // The rest: only references, carriage returns and "]]>" matter.
        while (P < end) {
            const char c = *P;
            if (c == '&') {
                ++P;
                char32_t value = 0;
                if (!Reference(value))
                    return false;
                Plain = false;
            } else {
                if (c == '\r')
                    Plain = false;
                else if (c == ']' && E - P >= 3 && P[1] == ']' && P[2] == '>')
                    return false;
                ++P;
            }
        }
        // Text must be followed by a '<'; text running to the end of the input fails.
        return P < E;
    }

    bool AttributeValue(TPendingAttribute& Out)
    {
        if (P >= E || (*P != '"' && *P != '\''))
            return false;
        const char quote = *P++;
        Out.From = Offset(P);
        while (P < E && *P != quote) {
            const char c = *P;
            // '<' is not allowed in a value. A raw tab or line end would become a blank under
            // XML's attribute normalization; refusing them leaves only references to decode.
            if (c == '<' || c == '\t' || c == '\n' || c == '\r')
                return false;
            if (c == '&') {
                ++P;
                char32_t value = 0;
                if (!Reference(value))
                    return false;
                Out.Plain = false;
            } else {
                ++P;
            }
        }
        if (P >= E)
            return false;
        Out.To = Offset(P);
        ++P;
        return true;
    }

    // At a start tag's '<': its name and attributes; Empty for "/>".
    bool StartTag(std::string_view& TagName, bool& Empty)
    {
        ++P;
        if (!Name(TagName))
            return false;
        // Attributes is reused for each tag, so its storage is kept from tag to tag.
        Attributes.clear();
        for (;;) {
            const char* before = P;
            SkipSpace();
            if (P >= E)
                return false;
            if (*P == '>') {
                ++P;
                Empty = false;
                return true;
            }
            if (*P == '/') {
                if (E - P < 2 || P[1] != '>')
                    return false;
                P += 2;
                Empty = true;
                return true;
            }
            // Each attribute needs white space before it: <a x="1"y="2"> fails.
            if (P == before)
                return false;
            TPendingAttribute attribute;
            if (!Name(attribute.Name))
                return false;
            SkipSpace();
            if (P >= E || *P != '=')
                return false;
            ++P;
            SkipSpace();
            // Example: <a x="1" x="2"> fails.
            for (const TPendingAttribute& other : Attributes)
                if (other.Name == attribute.Name)
                    return false;
            if (!AttributeValue(attribute))
                return false;
            Attributes.push_back(attribute);
        }
    }

    // Appends a node under the innermost open element when it is kept at this depth;
    // its index, or -1.
    int Append(const TNode& Node)
    {
        // Open.size() is the depth of the new node: the document element is appended with nothing
        // open (depth 0), and its children at depth 1. With StoredDepth 1, grandchildren are
        // checked but not stored. A node that is not stored never gets stored children, so
        // Open.back().Index is valid whenever a node is appended under it.
        if (int(Open.size()) > StoredDepth)
            return -1;
        const int index = int(D.FNodes.size());
        D.FNodes.push_back(Node);
        if (!Open.empty()) {
            // Links the node as the first child, or as the next sibling of the previous kept
            // child. LastChild saves walking the sibling list.
            int& last = Open.back().LastChild;
            if (last < 0)
                D.FNodes[Open.back().Index].FirstChild = index;
            else
                D.FNodes[last].NextSibling = index;
            last = index;
        }
        return index;
    }

    // At an element's '<': the element and everything in it.
    bool Element()
    {
        if (E - P < 2 || *P != '<' || !IsLiteNameStart(P[1]))
            return false;
        // One loop handles nesting through Open instead of recursion, so deep documents do not
        // deepen the call stack. It runs until the first element opened is closed; an empty first
        // element such as "<a/>" ends it after one pass.
        do {
            // second is '\0' when P is not at a '<', which sends text to the last branch.
            const char second = E - P >= 2 && *P == '<' ? P[1] : '\0';
            if (second == '/') {
                P += 2;
                std::string_view name;
                // The end tag must close the innermost open element: <a><b></a> fails.
                if (!Name(name) || name != Open.back().Name)
                    return false;
                SkipSpace();
                if (P >= E || *P != '>')
                    return false;
                ++P;
                // An element's To moves from the end of its start tag to behind its end tag.
                if (Open.back().Index >= 0)
                    D.FNodes[Open.back().Index].To = Offset(P);
                Open.pop_back();
                // Open.size() == 1 means a child of the document element was just closed. That is
                // the point where Passed checks and reports.
                if (Open.size() == 1 && !Passed(P))
                    return false;
            } else if (second == '!' && At("<!--")) {
                const char* start = P;
                if (!Comment())
                    return false;
                TNode node;
                // Comments are kept as Other nodes; text() and the content hash skip them.
                node.Kind = TKind::Other;
                node.From = Offset(start);
                node.To = Offset(P);
                Append(node);
            } else if (second == '!' && At("<![CDATA[")) {
                P += 9;
                const char* start = P;
                bool plain = true;
                while (P < E && !At("]]>")) {
                    // A carriage return inside makes the CDATA non-plain, so NodeText converts its
                    // line ends.
                    plain = plain && *P != '\r';
                    ++P;
                }
                if (P >= E)
                    return false;
                TNode node;
                node.Kind = TKind::CData;
                node.From = Offset(start);
                node.To = Offset(P);
                node.Plain = plain;
                Append(node);
                P += 3;
            } else if (*P == '<') {
                if (E - P < 2 || !IsLiteNameStart(P[1]))
                    return false;
                const char* start = P;
                std::string_view name;
                bool empty = false;
                if (!StartTag(name, empty))
                    return false;
                TNode node;
                node.From = Offset(start);
                // For an empty element this To stays. For any other element, its end tag moves To
                // later.
                node.To = Offset(P);
                const int index = Append(node);
                if (index >= 0) {
                    TNode& kept = D.FNodes[index];
                    kept.Name = D.NameIndex(name);
                    kept.AttributesFrom = int(D.FAttributes.size());
                    for (const TPendingAttribute& a : Attributes)
                        D.FAttributes.push_back({D.NameIndex(a.Name), a.From, a.To, a.Plain});
                    kept.AttributesTo = int(D.FAttributes.size());
                }
                // An element that is not kept is still pushed, with Index -1, so its end tag is
                // matched.
                if (!empty)
                    Open.push_back({name, index, -1});
            } else {
                // Text outside the document element is refused; white space there is taken by
                // Misc.
                if (Open.empty())
                    return false;
                const char* start = P;
                bool plain = true;
                bool space = true;
                if (!Text(plain, space))
                    return false;
                // White-space-only text gets no node.
                if (!space) {
                    TNode node;
                    node.Kind = TKind::Text;
                    node.From = Offset(start);
                    node.To = Offset(P);
                    node.Plain = plain;
                    Append(node);
                }
            }
            // Input that ends while an element is still open fails.
            if (P >= E && !Open.empty())
                return false;
        } while (!Open.empty());
        return true;
    }

    TXmlLiteDocument& D;
    const char* B;
    const char* P;
    const char* E;
    int StoredDepth;
    const std::function<void(qsizetype)>* ReadUpTo;
    static constexpr qsizetype KTellingPiece = qsizetype(8) << 20;
    qsizetype Told = 0;
    const char* Checked = E; // a whole document's characters are checked up to here
    std::vector<TOpen> Open; // the elements not yet closed, innermost last
    std::vector<TPendingAttribute> Attributes;
};

bool TXmlLiteDocument::Read(qsizetype From, qsizetype To, bool Whole, int StoredDepth,
                            const std::function<void(qsizetype)>* ReadUpTo)
{
    const char* begin = FBytes.constData() + From;
    const char* end = FBytes.constData() + To;
    // Only a whole document may start with the byte-order mark. A part read from an outline starts
    // at its child's '<'.
    if (Whole && end - begin >= 3 && std::string_view(begin, 3) == "\xEF\xBB\xBF")
        begin += 3; // the byte-order mark
    if (begin >= end)
        return false;
    TReader reader(*this, begin, end, StoredDepth, ReadUpTo);
    // On failure, Clear empties the document, bytes included, so no half-built table remains.
    if (!(Whole ? reader.ReadDocument() : reader.ReadElement()) || FNodes.empty()) {
        Clear();
        return false;
    }
    return true;
}

bool TXmlLiteDocument::setContent(const QByteArray& Bytes)
{
    Clear();
    FBytes = Bytes;
    // About one node in twenty bytes in the register's files: few regrowths.
    FNodes.reserve(size_t(Bytes.size() / 20));
    // INT_MAX as depth keeps every node.
    return Read(0, FBytes.size(), true, INT_MAX);
}

bool TXmlLiteDocument::setContent(const QByteArray& Bytes, int Depth, const std::function<void(qsizetype)>& ReadUpTo)
{
    Clear();
    FBytes = Bytes;
    // A negative Depth keeps only the document element. ReadUpTo is passed only when it is set, so
    // Passed never calls an empty function.
    return Read(0, FBytes.size(), true, std::max(Depth, 0), ReadUpTo ? &ReadUpTo : nullptr);
}

bool TXmlLiteDocument::setContent(const TXmlOutline& Outline, size_t Child)
{
    Clear();
    if (Child >= Outline.Children.size())
        return false;
    const TXmlOutline::TChild& child = Outline.Children[Child];
    // The outline's bytes are shared, and the child's offsets stay those of the whole file.
    // sourceBytes therefore gives the child's bytes as they stand there.
    FBytes = Outline.Bytes;
    FNodes.reserve(size_t((child.To - child.From) / 20));
    return Read(child.From, child.To, false, INT_MAX);
}

void TXmlLiteDocument::CopyInto(QDomDocument& Document, QDomNode& Parent, int Index) const
{
    const TNode& n = FNodes[Index];
    if (n.Kind == TKind::Text || n.Kind == TKind::CData) {
        // CDATA becomes an ordinary text node with its decoded text.
        Parent.appendChild(Document.createTextNode(NodeText(n)));
        return;
    }
    if (n.Kind == TKind::Other) {
        // A comment is copied empty, keeping its place among the children.
        Parent.appendChild(Document.createComment(QString()));
        return;
    }
    QDomElement element = Document.createElement(FNames.at(n.Name));
    for (int a = n.AttributesFrom; a < n.AttributesTo; ++a)
        element.setAttribute(FNames.at(FAttributes[a].Name), AttributeValue(FAttributes[a]));
    for (int c = n.FirstChild; c >= 0; c = FNodes[c].NextSibling)
        CopyInto(Document, element, c);
    Parent.appendChild(element);
}

namespace {

// The marks of the pieces AddXmlContent adds: characters no XML text holds.
constexpr char KContentElement = '\x01';
constexpr char KContentAttribute = '\x02';
constexpr char KContentValue = '\x03';
constexpr char KContentText = '\x04';
constexpr char KContentEnd = '\x05';

// The mark before each piece keeps pieces from running together: texts "ab" then "c" hash
// differently from "a" then "bc".
void AddContentPiece(QCryptographicHash& Hash, char Mark, QByteArrayView Piece)
{
    Hash.addData(QByteArrayView(&Mark, 1));
    Hash.addData(Piece);
}

void AddContentText(QCryptographicHash& Hash, const QString& Text)
{
    // The text is trimmed, and text that is all white space adds nothing. The reader stores no
    // white-space-only text, so both paths agree.
    const QString trimmed = Text.trimmed();
    if (!trimmed.isEmpty())
        AddContentPiece(Hash, KContentText, trimmed.toUtf8());
}

void AddContentAttributes(QCryptographicHash& Hash, QList<QPair<QString, QString>> Attributes)
{
    // Sorting by name, then value, keeps the order of attributes in the file from changing the
    // hash.
    std::sort(Attributes.begin(), Attributes.end());
    for (const auto& [name, value] : Attributes) {
        AddContentPiece(Hash, KContentAttribute, name.toUtf8());
        AddContentPiece(Hash, KContentValue, value.toUtf8());
    }
}

} // namespace

void TXmlLiteDocument::AddContent(QCryptographicHash& Hash, int Index) const
{
    const TNode& n = FNodes[Index];
    // The name stands behind the start tag's '<' as it is read (ASCII).
    AddContentPiece(Hash, KContentElement, QByteArrayView(FBytes.constData() + n.From + 1, FNames.at(n.Name).size()));
    if (n.AttributesFrom < n.AttributesTo)
        AddContentAttributes(Hash, TXmlNode(this, Index).attributes());
    for (int c = n.FirstChild; c >= 0; c = FNodes[c].NextSibling) {
        const TNode& child = FNodes[c];
        if (child.Kind == TKind::Element) {
            AddContent(Hash, c);
            continue;
        }
        if (child.Kind == TKind::Other)
            continue;
        const char* from = FBytes.constData() + child.From;
        const char* to = FBytes.constData() + child.To;
        // Only blank, tab and line feed are trimmed here; plain text holds no carriage return.
        while (from < to && (*from == ' ' || *from == '\t' || *from == '\n'))
            ++from;
        while (to > from && (to[-1] == ' ' || to[-1] == '\t' || to[-1] == '\n'))
            --to;
        // A plain text that does not begin or end in a character beyond ASCII (which may be
        // a blank of its own) is its text trimmed.
        if (child.Plain && (from == to || (static_cast<unsigned char>(*from) < 0x80 && static_cast<unsigned char>(to[-1]) < 0x80))) {
            if (from < to)
                AddContentPiece(Hash, KContentText, QByteArrayView(from, to - from));
        } else {
            // Non-plain text needs its references and line ends decoded before trimming: "&#32;x"
            // trims to "x" only after decoding.
            AddContentText(Hash, NodeText(child));
        }
    }
    // The end mark closes the element, so <a><b/>t</a> and <a><b>t</b></a> hash differently.
    AddContentPiece(Hash, KContentEnd, QByteArrayView());
}

void AddXmlContent(QCryptographicHash& Hash, const TXmlNode& Element)
{
    if (!Element.isElement())
        return;
    // The DOM path below builds the same sequence of marked pieces from the DOM's names,
    // attributes and texts.
    if (Element.FDocument) {
        Element.FDocument->AddContent(Hash, Element.FIndex);
        return;
    }
    AddContentPiece(Hash, KContentElement, Element.tagName().toUtf8());
    AddContentAttributes(Hash, Element.attributes());
    for (TXmlNode child = Element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            AddXmlContent(Hash, child);
        else if (child.isCharacterData())
            AddContentText(Hash, child.text());
    }
    AddContentPiece(Hash, KContentEnd, QByteArrayView());
}

QDomElement TXmlLiteDocument::DomCopy(int Index) const
{
    // Each copy is a QDomDocument of its own, appended to FDomCopies; the list grows with every
    // call until Clear. The result is that document's element.
    QDomDocument& document = FDomCopies.emplace_back();
    CopyInto(document, document, Index);
    return document.documentElement();
}

bool ReadXmlOutline(const QByteArray& Bytes, TXmlOutline& Outline, const std::function<void(qsizetype)>& ReadUpTo)
{
    // Outline is reset first, so it is empty after a failure.
    Outline = TXmlOutline();
    TXmlLiteDocument document;
    document.FBytes = Bytes;
    // Depth 1 stores the document element and its children; deeper content is checked but not
    // stored.
    if (!document.Read(0, Bytes.size(), true, 1, ReadUpTo ? &ReadUpTo : nullptr))
        return false;
    Outline.Bytes = Bytes;
    const auto& nodes = document.FNodes;
    // nodes[0] is the document element, since the declaration and the comments around it are not
    // stored.
    Outline.DocumentElement = document.FNames.at(nodes[0].Name);
    for (int c = nodes[0].FirstChild; c >= 0; c = nodes[c].NextSibling)
        if (nodes[c].Kind == TXmlLiteDocument::TKind::Element)
            Outline.Children.push_back({document.FNames.at(nodes[c].Name), nodes[c].From, nodes[c].To});
    return true;
}
