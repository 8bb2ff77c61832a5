/*
 * Builds hand-written XML lines, collects lines as UTF-8 bytes, reads child texts and whole XML
 * files into QDomDocument, and turns byte streams and RTF into plain text. Every line builder that
 * takes a value escapes it through XmlEscapeAmpersand, and the four list writers share one body,
 * AddList. TUtf8Lines is filled with Line, Lines, Utf8Line or Base64Line and emptied by Take or by
 * WriteOut. WriteOut lets a caller write a large file in pieces through one buffer. GXmlOwner
 * creates its object on the first call, and again on a later call if that object has been
 * destroyed.
 */
#include "XMLRoutines.h"
#include "foundation/core/LowerTexts.h"

#include "foundation/text/TextFileCodec.h"
#include "foundation/text/uBase64.h"

#include <QCoreApplication>
#include <QDomCharacterData>
#include <QDomElement>
#include <QFile>
#include <QPointer>

#include <algorithm>

namespace {

// True when Text holds, at Pos, one of the entities the escaping produces or keeps.
bool StartsWithEntity(const QString& text, qsizetype pos)
{
    static const QString entities[] = {
        QStringLiteral("&amp;"), QStringLiteral("&lt;"), QStringLiteral("&gt;"),
        QStringLiteral("&quot;"), QStringLiteral("&apos;"),
    };
    // QStringView(text).mid(pos) views the rest of the text without copying it. Example: in
    // "a&lt;b" at pos 1 "&lt;" matches, so that ampersand is kept and the text is not escaped a
    // second time.
    for (const QString& entity : entities)
        if (QStringView(text).mid(pos).startsWith(entity))
            return true;
    return false;
}

// XML 1.0 allows no character below 0x20 except tab (0x09), line feed (0x0A) and carriage return
// (0x0D); 0x0B gives true, 0x0A false.
bool IsXmlForbiddenControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r';
}

// The shared body of the four list writers, which differ only in the order of Indent and ItemTag.
// Example: Items {"a"}, ListTag "L", ItemTag "I" and Indent 2 append "  <L>", "    <I>a</I>" and "
// </L>".
void AddList(QStringList& lines, const QStringList& items, const QString& listTag,
             const QString& itemTag, int indent)
{
    lines << XmlIndent(indent) + XmlOpenTag(listTag);
    const QString itemIndent = XmlIndent(indent + 2);
    for (const QString& item : items)
        lines << itemIndent + XmlElement(itemTag, item);
    lines << XmlIndent(indent) + XmlCloseTag(listTag);
}

}  // namespace

// ---- line builders -------------------------------------------------------------

QString XmlIndent(int Count) { return Count > 0 ? QString(Count, u' ') : QString(); }

QString XmlOpenTag(const QString& Tag) { return u'<' + Tag + u'>'; }

QString XmlCloseTag(const QString& Tag) { return QStringLiteral("</") + Tag + u'>'; }

QString XmlStartTagOpen(const QString& Tag) { return u'<' + Tag + u' '; }

// The trailing blank lets attributes be chained straight after XmlStartTagOpen. The caller ends
// the tag with XmlTagClose or XmlEmptyTagClose: "<A " + "x=\"1\" " + "/>" gives <A x="1" />.
QString XmlAttribute(const QString& Name, const QString& Value)
{
    return Name + QStringLiteral("=\"") + XmlEscapeAmpersand(Value) + QStringLiteral("\" ");
}

QString XmlTagClose() { return QStringLiteral(">"); }

QString XmlEmptyTagClose() { return QStringLiteral("/>"); }

QString XmlElement(const QString& Tag, const QString& Value)
{
    const QString value = XmlEscapeAmpersand(Value);
    QString line;
    // Five characters stand for "<", ">", "</" and ">". For Tag "Id" and value "7" that is 4 + 1 +
    // 5 = 10, the length of "<Id>7</Id>", so the line is built without regrowing.
    line.reserve(2 * Tag.size() + value.size() + 5);
    line += u'<';
    line += Tag;
    line += u'>';
    line += value;
    line += u"</";
    line += Tag;
    line += u'>';
    return line;
}

TUtf8Lines::TUtf8Lines(bool Bom)
{
    // The three bytes EF BB BF are the UTF-8 form of U+FEFF, the byte-order mark.
    if (Bom)
        FBytes = QByteArray("\xEF\xBB\xBF");
}

// The buffer grows by at least half its capacity plus 4096 bytes, so many short lines cause few
// regrowths. Example: capacity 10000, size 9950 and More 150 give need 10100, and a new capacity
// of max(10100, 10000 + 5000 + 4096) = 19096.
void TUtf8Lines::Reserve(qsizetype More)
{
    const qsizetype need = FBytes.size() + More;
    if (need > FBytes.capacity())
        FBytes.reserve(std::max(need, FBytes.capacity() + FBytes.capacity() / 2 + 4096));
}

// ASCII code units are copied one byte each, straight into the buffer. The first unit at or above
// 0x80 stops the copy: the array is cut back to the bytes written, and the rest goes through
// toUtf8, which also joins surrogate pairs. Example: "Aé" copies "A", then appends C3 A9.
// Reserving length + 2 covers an all-ASCII text and the CR LF that Line adds.
void TUtf8Lines::Append(QStringView Text)
{
    const qsizetype length = Text.size();
    Reserve(length + 2);
    const qsizetype at = FBytes.size();
    FBytes.resize(at + length);
    char* out = FBytes.data() + at;
    const char16_t* in = Text.utf16();
    qsizetype i = 0;
    for (; i < length && in[i] < 0x80; ++i)
        out[i] = char(in[i]);
    if (i < length) {
        // Beyond ASCII: the rest converted as QString::toUtf8 converts it.
        FBytes.resize(at + i);
        FBytes += Text.mid(i).toUtf8();
    }
}

void TUtf8Lines::Line(QStringView Text)
{
    Append(Text);
    FBytes += "\r\n";
}

bool TUtf8Lines::Base64Line(QStringView Prefix, const QByteArray& Bytes, QStringView Suffix,
                            const std::function<bool()>& Flush)
{
    Append(Prefix);
    bool first = true;
    // Flush runs before every piece but the first, so the caller can write out what has gathered
    // (with WriteOut) while the rest is still being encoded. An empty Flush is never called. A
    // false from Flush stops the encoding, and the line is then left without its Suffix and CR LF.
    const bool written = EncodeBase64Pieces(Bytes, [&](const QByteArray& Piece) {
        if (!first && Flush && !Flush())
            return false;
        first = false;
        Reserve(Piece.size());
        FBytes += Piece;
        return true;
    });
    if (!written)
        return false;
    Line(Suffix);
    return true;
}

void TUtf8Lines::Lines(const QStringList& Texts)
{
    for (const QString& text : Texts)
        Line(text);
}

void TUtf8Lines::Utf8Line(const QByteArray& Text)
{
    // No conversion is done: the bytes go in as they are, so Text must already be UTF-8.
    Reserve(Text.size() + 2);
    FBytes += Text;
    FBytes += "\r\n";
}

QByteArray TUtf8Lines::Take() { return std::move(FBytes); }

bool TUtf8Lines::WriteOut(QIODevice& Device)
{
    // From the data, not the array: the device may not share the buffer.
    const bool written = Device.write(FBytes.constData(), FBytes.size()) == FBytes.size();
    // resize keeps the capacity.
    FBytes.resize(0);
    return written;
}

QString XmlFileVersionElement(const QString& Version)
{
    return XmlElement(QStringLiteral("FileVersion"), Version);
}

// Example: "a&b<c" becomes "a&amp;b&lt;c", while "&lt;" stays as it is. The apostrophe is not
// replaced, which suits element text and double-quoted attributes. A null Text always goes through
// the loop below.
QString XmlEscapeAmpersand(const QString& Text)
{
    // Most values hold nothing to escape: they are returned as they are, uncopied.
    const auto needsWork = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'&' || u == u'<' || u == u'>' || u == u'"' || IsXmlForbiddenControl(c);
    };
    if (!Text.isNull() && std::none_of(Text.cbegin(), Text.cend(), needsWork))
        return Text;
    QString result;
    result.reserve(Text.size() + 16);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        switch (c.unicode()) {
        case u'&':
            // Only the five entities count. Any other "&", as in "&nbsp;", becomes "&amp;", giving
            // "&amp;nbsp;".
            if (StartsWithEntity(Text, i))
                result += c;
            else
                result += QStringLiteral("&amp;");
            break;
        case u'<':
            result += QStringLiteral("&lt;");
            break;
        case u'>':
            result += QStringLiteral("&gt;");
            break;
        case u'"':
            result += QStringLiteral("&quot;");
            break;
        default:
            // Example: a 0x01 in the value is written as a blank.
            result += IsXmlForbiddenControl(c) ? QChar(u' ') : c;
        }
    }
    return result;
}

// ---- list writers -------------------------------------------------------------

void AddXmlValueList(QStringList& Lines, const QStringList& Items, const QString& ListTag,
                     const QString& ItemTag, int Indent)
{
    AddList(Lines, Items, ListTag, ItemTag, Indent);
}

void AddXmlValueList(QStringList& Lines, const QStringList& Items, const QString& ListTag,
                     int Indent, const QString& ItemTag)
{
    AddList(Lines, Items, ListTag, ItemTag, Indent);
}

void AddXmlElementList(QStringList& Lines, const QStringList& Items, const QString& ListTag,
                       const QString& ItemTag, int Indent)
{
    AddList(Lines, Items, ListTag, ItemTag, Indent);
}

void AddXmlElementList(QStringList& Lines, const QStringList& Items, const QString& ListTag,
                       int Indent, const QString& ItemTag)
{
    AddList(Lines, Items, ListTag, ItemTag, Indent);
}

// ---- reading ------------------------------------------------------------------

void ReadXmlChildTexts(const TXmlNode& Node, QStringList* List)
{
    if (!List)
        return;
    // The list is cleared even when Node has no children, so it then ends empty. For an element
    // child, text() joins the text of all its descendants.
    List->clear();
    for (TXmlNode child = Node.firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.isElement() || child.isCharacterData())
            List->append(child.text());
}

void ReadXmlChildTexts(const TXmlNode& Node, QStringList& List) { ReadXmlChildTexts(Node, &List); }

bool LoadXmlDocumentFromText(const QString& Text, QDomDocument& Document, QString* ErrorMessage)
{
    QString message;
    int line = 0;
    int column = 0;
    // The second argument, false, turns namespace processing off, so prefixed names stay as
    // written. The line and column are used only in the failure message.
    if (Document.setContent(Text, false, &message, &line, &column))
        return true;
    if (ErrorMessage)
        *ErrorMessage = LowerText("XmlErrorAtTxt", "%1 (line %2, column %3)").arg(message).arg(line).arg(column);
    return false;
}

bool LoadXmlDocumentFromFile(const QString& FileName, QDomDocument& Document, QString* ErrorMessage)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ErrorMessage)
            *ErrorMessage = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A read that fails part way is a failure too; it never yields a shorter document.
    if (file.error() != QFileDevice::NoError) {
        if (ErrorMessage)
            *ErrorMessage = file.errorString();
        return false;
    }
    return LoadXmlDocumentFromText(DecodeTextAutoDetect(bytes), Document, ErrorMessage);
}

// ---- stream and text conversions -------------------------------------------------

QString StreamToUtf8String(const QByteArray& Stream)
{
    // fromUtf8 is given only the bytes after the mark, so the mark never reaches the text.
    if (Stream.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(Stream.constData() + 3, Stream.size() - 3);
    return QString::fromUtf8(Stream);
}

namespace {

// Destinations whose text is not part of the document's visible text.
bool IsSkippedDestination(const QByteArray& word)
{
    // The names are compared one by one. A control word found here hides its whole group, as \*
    // does.
    static const char* const names[] = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "headerl", "headerr",
        "headerf", "footer", "footerl", "footerr", "footerf", "listtable", "listoverridetable",
        "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles",
        "datastore", "object", "fldinst", "filetbl", "revtbl", "pgdsctbl", "mmathPr",
        "footnote", "annotation", "bkmkstart", "bkmkend", "nonshppict", "shpinst", "userprops",
    };
    for (const char* name : names)
        if (word == name)
            return true;
    return false;
}

QChar Windows1252Char(unsigned char byte)
{
    // Each byte is decoded on its own, through the same Windows-1252 decoder used for whole texts.
    return DecodeWindows1252(QByteArray(1, static_cast<char>(byte))).at(0);
}

}  // namespace

QString RtfToPlainText(const QByteArray& Rtf)
{
    struct TGroupState {
        bool Skip = false;
        int UnicodeSkip = 1;  // fallback characters after \uN
    };
    QList<TGroupState> stack;
    TGroupState state;
    QString out;
    int pendingSkip = 0;  // fallback characters of the last \uN still to drop

    const qsizetype n = Rtf.size();
    auto put = [&](QChar c) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (!state.Skip)
            out += c;
    };

    qsizetype i = 0;
    while (i < n) {
        const char c = Rtf[i];
        if (c == '{') {
            stack.append(state);
            // Pending fallback characters never carry across a group's edge.
            pendingSkip = 0;
            ++i;
        } else if (c == '}') {
            const bool wasOpen = !stack.isEmpty();
            if (wasOpen)
                state = stack.takeLast();
            pendingSkip = 0;
            ++i;
            // What follows the document's closing brace (a trailing NUL, say) is no text.
            if (wasOpen && stack.isEmpty())
                break;
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (c != '\\') {
            put(Windows1252Char(static_cast<unsigned char>(c)));
            ++i;
        } else {
            ++i;  // the backslash
            if (i >= n)
                break;
            const char d = Rtf[i];
            if (d == '\\' || d == '{' || d == '}') {
                put(QChar(d));
                ++i;
            } else if (d == '\'') {
                bool ok = false;
                // The two characters after the quote are read as hex. i moves past the quote and
                // both characters even when they are not hex, and nothing is written then.
                const unsigned value = Rtf.mid(i + 1, 2).toUInt(&ok, 16);
                if (ok)
                    put(Windows1252Char(static_cast<unsigned char>(value)));
                i += 3;
            } else if (d == '*') {
                // \* marks an ignorable destination: the rest of its group is hidden.
                state.Skip = true;
                ++i;
            } else if (d == '~') {
                put(QChar(0x00A0));
                ++i;
            } else if (d == '_') {
                put(QChar(u'-'));
                ++i;
            } else if (d == '\r' || d == '\n') {
                put(QChar(u'\n'));
                ++i;
            } else if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                const qsizetype start = i;
                while (i < n && ((Rtf[i] >= 'a' && Rtf[i] <= 'z') || (Rtf[i] >= 'A' && Rtf[i] <= 'Z')))
                    ++i;
                const QByteArray word = Rtf.mid(start, i - start);
                const qsizetype numberStart = i;
                // A minus counts only when a digit follows it.
                if (i + 1 < n && Rtf[i] == '-' && Rtf[i + 1] >= '0' && Rtf[i + 1] <= '9')
                    ++i;
                while (i < n && Rtf[i] >= '0' && Rtf[i] <= '9')
                    ++i;
                const bool hasNumber = i > numberStart;
                const int number = hasNumber ? Rtf.mid(numberStart, i - numberStart).toInt() : 0;
                if (i < n && Rtf[i] == ' ')
                    ++i;  // the delimiter belongs to the control word

                if (word == "par" || word == "line" || word == "row" || word == "sect" || word == "page") {
                    put(QChar(u'\n'));
                } else if (word == "tab" || word == "cell") {
                    put(QChar(u'\t'));
                } else if (word == "u" && hasNumber) {
                    put(QChar(char16_t(number < 0 ? number + 65536 : number)));
                    pendingSkip = state.UnicodeSkip;
                } else if (word == "uc" && hasNumber) {
                    // A negative count is taken as 0.
                    state.UnicodeSkip = qMax(0, number);
                } else if (word == "emdash") {
                    put(QChar(0x2014));
                } else if (word == "endash") {
                    put(QChar(0x2013));
                } else if (word == "lquote") {
                    put(QChar(0x2018));
                } else if (word == "rquote") {
                    put(QChar(0x2019));
                } else if (word == "ldblquote") {
                    put(QChar(0x201C));
                } else if (word == "rdblquote") {
                    put(QChar(0x201D));
                } else if (word == "bullet") {
                    put(QChar(0x2022));
                } else if (IsSkippedDestination(word)) {
                    state.Skip = true;
                }
            } else {
                ++i;  // another control symbol: nothing to show
            }
        }
    }
    // At most one final line break is dropped.
    if (out.endsWith(u'\n'))
        out.chop(1);
    return out;
}

// ---- the owner of DOM documents -----------------------------------------------------

TXmlOwner::TXmlOwner(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("GXmlOwner"));
}

// QPointer becomes null when the object is destroyed (with the application object, its parent),
// and the next call then creates a new one. Without a QCoreApplication the object has no parent.
TXmlOwner* GXmlOwner()
{
    static QPointer<TXmlOwner> owner;
    if (!owner)
        owner = new TXmlOwner(QCoreApplication::instance());
    return owner.data();
}
