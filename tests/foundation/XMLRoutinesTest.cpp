/*
 * Tests the XML helper routines: string builders that compose markup a line at a time, escaping,
 * list writers, a UTF-8 line buffer that streams Base64 in pieces, loading documents from text and
 * from files in several encodings, reading child texts, UTF-8 and RTF conversion to plain text,
 * the renaming and reporting of damaged files, and the global owner object. Several tests feed
 * builder output back through LoadXmlDocumentFromText, so escaping is checked by a real parser
 * rather than only by string comparison.
 */
#include "foundation/xml/XMLRoutines.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"
#include "common/TestFiles.h"
#include "foundation/text/uBase64.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Succeeds only when the file opened and all bytes were written.
bool WriteAll(const QString& fileName, const QByteArray& bytes)
{
    QFile f(fileName);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

// ---- line builders -------------------------------------------------------------

TEST(XmlLineBuilders, ProduceTheExactMarkup)
{
    // Each case is built up front and labelled, so SCOPED_TRACE shows which builder failed.
    const struct {
        const char* Label;
        QString Actual;
        QString Expected;
    } cases[] = {
        {"indent 0", XmlIndent(0), QString()},
        {"indent -3", XmlIndent(-3), QString()},
        {"indent 4", XmlIndent(4), QStringLiteral("    ")},
        {"open tag", XmlOpenTag("Feed"), QStringLiteral("<Feed>")},
        {"close tag", XmlCloseTag("Feed"), QStringLiteral("</Feed>")},
        {"start tag", XmlStartTagOpen("Brand"), QStringLiteral("<Brand ")},
        {"tag close", XmlTagClose(), QStringLiteral(">")},
        {"empty tag close", XmlEmptyTagClose(), QStringLiteral("/>")},
        {"attribute", XmlAttribute("name", "Hay & Oats"), QStringLiteral("name=\"Hay &amp; Oats\" ")},
        {"element", XmlElement("Name", "Hay & Oats"), QStringLiteral("<Name>Hay &amp; Oats</Name>")},
        {"element already escaped", XmlElement("Name", "A &amp; B"), QStringLiteral("<Name>A &amp; B</Name>")},
        {"element plain", XmlElement("Kg", "6.5"), QStringLiteral("<Kg>6.5</Kg>")},
        {"element empty", XmlElement("Note", ""), QStringLiteral("<Note></Note>")},
        {"file version", XmlFileVersionElement("3.50"), QStringLiteral("<FileVersion>3.50</FileVersion>")},
        {"element with attributes",
         XmlIndent(2) + XmlStartTagOpen("brand") + XmlAttribute("id", "7") + XmlAttribute("name", "Nordic")
             + XmlTagClose(),
         QStringLiteral("  <brand id=\"7\" name=\"Nordic\" >")},
        {"empty element with attribute",
         XmlStartTagOpen("Weight") + XmlAttribute("Kg", "512") + XmlEmptyTagClose(),
         QStringLiteral("<Weight Kg=\"512\" />")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(c.Actual, c.Expected);
    }
}

TEST(XmlLineBuilders, EscapingKeepsEntitiesAndMarkupCharactersSafe)
{
    // An ampersand is left alone only when it begins one of the five named entities with its
    // semicolon. Numeric references such as &#38; and an unterminated &amp are escaped.
    // Apostrophes stay as they are, control characters XML cannot hold become spaces, and tab, CR
    // and LF are kept.
    const struct {
        QString Input;
        QString Expected;
    } cases[] = {
        {"R&D", "R&amp;D"},                        // "&" among the last four characters
        {"&", "&amp;"},
        {"&amp", "&amp;amp"},                      // fewer than five characters left
        {"&amp;", "&amp;"},
        {"x &lt; y &gt; z &quot;q&quot; &apos;", "x &lt; y &gt; z &quot;q&quot; &apos;"},
        {"&#38;", "&amp;#38;"},
        {"<b>bold</b>", "&lt;b&gt;bold&lt;/b&gt;"},
        {"6\" bar", "6&quot; bar"},
        {"it's", "it's"},
        {QStringLiteral("line\x0b" "break\x01"), "line break "},  // control characters XML cannot hold
        {"tab\there\r\nnext", "tab\there\r\nnext"},
        {QStringLiteral("Bj\u00f8rn \u20ac"), QStringLiteral("Bj\u00f8rn \u20ac")},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input.toStdString());
        const QString once = XmlEscapeAmpersand(c.Input);
        EXPECT_EQ(once, c.Expected);
        // Because the output only holds named entities, a second pass must find nothing more to
        // escape.
        EXPECT_EQ(XmlEscapeAmpersand(once), once) << "escaping twice must change nothing";
    }
}

TEST(XmlLineBuilders, UserTextWithMarkupSurvivesAWrittenFile)
{
    const QStringList values = {
        QStringLiteral("Hay & Oats"),    QStringLiteral("<script>alert(1)</script>"),
        QStringLiteral("6\" bar > 5'"),  QStringLiteral("A &amp; B"),
        QStringLiteral("</Name><Evil>"), QStringLiteral("Gr\u00fcnfutter \u20ac"),
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        QStringList lines;
        lines << XmlOpenTag("Feeds");
        // The same value goes into an attribute, element text and a list item, so all three
        // escaping paths are parsed back.
        lines << XmlIndent(2) + XmlStartTagOpen("Feed") + XmlAttribute("name", value) + XmlTagClose();
        lines << XmlIndent(4) + XmlElement("Name", value);
        lines << XmlIndent(2) + XmlCloseTag("Feed");
        AddXmlValueList(lines, {value}, "Meals", "Item", 2);
        lines << XmlCloseTag("Feeds");

        QDomDocument doc;
        QString error;
        ASSERT_TRUE(LoadXmlDocumentFromText(lines.join("\r\n"), doc, &error)) << error.toStdString();
        const QDomElement feed = doc.documentElement().firstChildElement("Feed");
        // An already escaped "&amp;" is kept as it always was, so it reads back as "&".
        const QString expected = value == "A &amp; B" ? QStringLiteral("A & B") : value;
        EXPECT_EQ(feed.attribute("name"), expected);
        EXPECT_EQ(feed.firstChildElement("Name").text(), expected);
        EXPECT_EQ(doc.documentElement().firstChildElement("Meals").firstChildElement("Item").text(), expected);
    }
}

// ---- list writers -------------------------------------------------------------

// A value's Base64 line written a piece at a time, flushed between the pieces into a
// device, is the line the whole text gives.
TEST(XmlLineBuilders, ABase64LineWrittenInPiecesIsTheWholeLine)
{
    // The sizes are empty, small, and just over 3 MiB, the last being large enough that the writer
    // flushes between pieces.
    for (const qsizetype size : {qsizetype(0), qsizetype(100), qsizetype(3) * 1024 * 1024 + 5}) {
        QByteArray value(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            value[i] = char(i * 31 + i / 977);
        TUtf8Lines whole;
        whole.Line(QStringLiteral("  <Diary>") + EncodeBase64Bytes(value) + QStringLiteral("</Diary>"));
        whole.Line(u"after");

        QBuffer device;
        device.open(QIODevice::WriteOnly);
        TUtf8Lines pieces;
        int flushes = 0;
        // The callback is called between pieces and must drain the buffer into the device; its
        // return value says whether writing may go on.
        ASSERT_TRUE(pieces.Base64Line(u"  <Diary>", value, u"</Diary>", [&] {
            ++flushes;
            return pieces.WriteOut(device);
        }));
        pieces.Line(u"after");
        ASSERT_TRUE(pieces.WriteOut(device));
        EXPECT_EQ(device.data(), whole.Take()) << size;
        // Only the value above 2 MiB is split, and into exactly three flushes; smaller values are
        // written in one go.
        EXPECT_EQ(flushes, size > 2 * 1024 * 1024 ? 3 : 0) << size;
    }
    TUtf8Lines stopped;
    // A flush callback that returns false stops the write, and Base64Line reports the failure.
    EXPECT_FALSE(stopped.Base64Line(u"<D>", QByteArray(3 * 1024 * 1024, 'x'), u"</D>", [] { return false; }));
}

TEST(XmlListWriters, WriteIndentedListsWithEscapedValues)
{
    QStringList lines{QStringLiteral("<Horse>")};
    // An empty list still writes its opening and closing tags at the given indent.
    AddXmlValueList(lines, {}, "MealHours", "Item", 2);
    EXPECT_EQ(lines, (QStringList{"<Horse>", "  <MealHours>", "  </MealHours>"}));

    lines.clear();
    // Items are indented two more than their container, and their values are escaped.
    AddXmlElementList(lines, {"07:00", "Hay & <salt>"}, "Meals", "Item", 4);
    EXPECT_EQ(lines, (QStringList{"    <Meals>", "      <Item>07:00</Item>", "      <Item>Hay &amp; &lt;salt&gt;</Item>",
                                  "    </Meals>"}));

    // Both writers, in both argument orders, write the same lines.
    const QStringList items{"12:00", "R&D"};
    QStringList a, b, c, d;
    AddXmlValueList(a, items, "MealHours", "Item", 2);
    AddXmlValueList(b, items, "MealHours", 2, "Item");
    AddXmlElementList(c, items, "MealHours", "Item", 2);
    AddXmlElementList(d, items, "MealHours", 2, "Item");
    EXPECT_EQ(a, (QStringList{"  <MealHours>", "    <Item>12:00</Item>", "    <Item>R&amp;D</Item>", "  </MealHours>"}));
    EXPECT_EQ(b, a);
    EXPECT_EQ(c, a);
    EXPECT_EQ(d, a);
}

// ---- reading ------------------------------------------------------------------

TEST(XmlReading, ChildTextsInDocumentOrderWhateverTheirNames)
{
    // Comments are skipped and an element with nested markup gives its concatenated text.
    QDomDocument doc;
    ASSERT_TRUE(LoadXmlDocumentFromText(
        "<Meals><Item>07:00</Item><!-- a note --><Other>Hay &amp; Oats</Other><Item><B>nested</B></Item>"
        "<Empty/></Meals>",
        doc));
    const QDomElement meals = doc.documentElement();

    QStringList list{"left over"};
    // The list is cleared before filling, so the left-over entry is gone, and an empty element
    // adds an empty string.
    ReadXmlChildTexts(meals, &list);
    EXPECT_EQ(list, (QStringList{"07:00", "Hay & Oats", "nested", ""}));

    ReadXmlChildTexts(meals, nullptr);  // no list: nothing happens

    // The reference overload given a missing element clears the list.
    ReadXmlChildTexts(meals.firstChildElement("Missing"), list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(XmlReading, DocumentsFromFilesInAnyOfTheKnownEncodings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* Name;
        QByteArray Bytes;
    } files[] = {
        {"windows1252.xml", QByteArray("<Feeds><Name>H\xF8y \x80</Name></Feeds>")},
        {"utf8.xml", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Feeds><Name>H\xC3\xB8y \xE2\x82\xAC</Name></Feeds>")},
        {"utf8bom.xml", QByteArray("\xEF\xBB\xBF<Feeds><Name>H\xC3\xB8y \xE2\x82\xAC</Name></Feeds>")},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.Name);
        const QString fileName = dir.filePath(f.Name);
        ASSERT_TRUE(WriteAll(fileName, f.Bytes));
        QDomDocument doc;
        QString error;
        ASSERT_TRUE(LoadXmlDocumentFromFile(fileName, doc, &error)) << error.toStdString();
        EXPECT_EQ(doc.documentElement().firstChildElement("Name").text(), QStringLiteral("H\u00f8y \u20ac"));
    }

    const QString broken = dir.filePath("broken.xml");
    ASSERT_TRUE(WriteAll(broken, "<Feeds>\n<Name>x</Feeds>"));
    QDomDocument doc;
    QString error;
    EXPECT_FALSE(LoadXmlDocumentFromFile(broken, doc, &error));
    // The parse error names the line where the mismatched closing tag sits.
    EXPECT_TRUE(error.contains("line 2")) << error.toStdString();

    error.clear();
    EXPECT_FALSE(LoadXmlDocumentFromFile(dir.filePath("missing.xml"), doc, &error));
    // A missing file fails with a non-empty error rather than an empty document.
    EXPECT_FALSE(error.isEmpty());
}

// ---- stream and text conversions -------------------------------------------------

TEST(XmlStreams, Utf8Text)
{
    // Empty input gives a null QString, and a leading UTF-8 BOM is dropped.
    EXPECT_EQ(StreamToUtf8String(QByteArray()), QString());
    EXPECT_EQ(StreamToUtf8String("Bj\xC3\xB8rn"), QStringLiteral("Bj\u00f8rn"));
    EXPECT_EQ(StreamToUtf8String("\xEF\xBB\xBFHay"), QStringLiteral("Hay"));
}

TEST(XmlStreams, RtfToPlainTextCases)
{
    const struct {
        QByteArray Rtf;
        QString Expected;
    } cases[] = {
        {R"({\rtf1\ansi Hello\par World\par})", "Hello\nWorld"},
        {R"({\rtf1{\fonttbl{\f0 Arial;}}{\*\unknowndest skipped}Kept\line Next})", "Kept\nNext"},
        {R"({\rtf1\uc2 A\u-3913??B})", QStringLiteral("A\uf0b7B")},           // negative code, two fallbacks
        {R"({\rtf1 x\u8212\'97y})", QStringLiteral("x\u2014y")},              // fallback written as \'hh
        {R"({\rtf1 a\~b\_c\-d\emdash\bullet})", QStringLiteral("a\u00a0b-cd\u2014\u2022")},
        {R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt Link}}})", "Link"},
        {R"({\rtf1 \'e6\'f8\'e5)", QStringLiteral("\u00e6\u00f8\u00e5")},       // unclosed group still read
        {QByteArray("{\\rtf1 Note}\r\n\0\0", 16), "Note"},                           // nothing after the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rtf.constData());
        EXPECT_EQ(RtfToPlainText(c.Rtf), c.Expected);
    }
}

// ---- damaged files --------------------------------------------------------------

TEST(XmlCorruptFile, RenamesToAFreeNameAndReportsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath("UserData.xml");
    // The expected first line is built from the same translation lookups the report uses, so the
    // test holds in any language.
    const QString expectedHead = TranslateText("CouldNotOpenTxt") + " " + TranslateTextLowerFirst("FileTxt") + " UserData.xml";

    const char* renamedTo[] = {"UserData.xml_Error", "UserData.xml_Error2", "UserData.xml_Error3"};
    // Each round writes a fresh damaged file under the same name, so each report must choose the
    // next free name: _Error, then _Error2, then _Error3.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QByteArray content = "<StableCollection> broken " + QByteArray::number(round);
        ASSERT_TRUE(WriteAll(fileName, content));

        const QString message = ReportCorruptXmlFile(fileName, "Unexpected end of file");
        const QStringList lines = message.split("\r\n");
        // The report is eight CRLF-separated lines: heading, full path, error label, blank, error
        // text, blank, send-file label, and the path of the renamed copy.
        ASSERT_EQ(lines.size(), 8) << message.toStdString();
        EXPECT_EQ(lines[0], expectedHead);
        EXPECT_EQ(lines[1], fileName);
        EXPECT_EQ(lines[2], TranslateText("ErrorMessageTxt") + ":");
        EXPECT_EQ(lines[3], "");
        EXPECT_EQ(lines[4], "Unexpected end of file");
        EXPECT_EQ(lines[5], "");
        EXPECT_EQ(lines[6], TranslateText("SendErrorFileToLynvaleTxt") + ":");
        const QString newName = dir.filePath(renamedTo[round]);
        EXPECT_EQ(lines[7], newName);

        EXPECT_FALSE(QFile::exists(fileName)) << "the damaged file must not be read again at the next start";
        EXPECT_EQ(ReadFileIfAny(newName), content) << "each damaged copy is kept";
    }
    // Later rounds must not overwrite the first saved copy.
    EXPECT_EQ(ReadFileIfAny(dir.filePath("UserData.xml_Error")), QByteArray("<StableCollection> broken 0"));
}

TEST(XmlCorruptFile, AFileThatCannotBeRenamedKeepsItsNameInTheMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath("Contacts.xml");
    // When the file cannot be renamed, the message ends with its original path and no file is
    // created in the folder.
    const QString message = ReportCorruptXmlFile(missing, "No such file");
    EXPECT_TRUE(message.endsWith("\r\n" + missing)) << message.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST(XmlOwner, OneInstanceOwnedByTheApplication)
{
    // The accessor returns the same instance on every call, parented to the QCoreApplication
    // instance, so Qt deletes it along with the application.
    TXmlOwner* owner = GXmlOwner();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(GXmlOwner(), owner);
    EXPECT_EQ(owner->parent(), QCoreApplication::instance());
}
