#include "foundation/xml/XmlNode.h"
#include "common/XmlNodeDump.h"
#include "foundation/xml/XMLRoutines.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QSet>

#include <vector>

#include <gtest/gtest.h>

namespace {

struct TCase {
    const char* Name;
    QByteArray Text;
    friend void PrintTo(const TCase& Case, std::ostream* Out) { *Out << Case.Name; }
};

// Texts the light reader reads: every view of them equals the DOM's.
class XmlNodeSameAsDomTest : public testing::TestWithParam<TCase> {};

TEST_P(XmlNodeSameAsDomTest, EveryViewEqualsTheDom)
{
    const xmltest::TBothReadings r = xmltest::ReadBoth(GetParam().Text);
    ASSERT_TRUE(r.DomRead);
    ASSERT_TRUE(r.Read);
    const std::string dom = r.Dom.join(u'\n').toStdString();
    EXPECT_EQ(r.Light.join(u'\n').toStdString(), dom);
    EXPECT_EQ(r.Copy.join(u'\n').toStdString(), dom);
    EXPECT_TRUE(r.ShallowRead);
    EXPECT_EQ(r.Content.toHex().toStdString(), r.DomContent.toHex().toStdString());
    // Read one child at a time from the outline, the same.
    ASSERT_TRUE(r.OutlineRead);
    EXPECT_EQ(r.Parts.join(u'\n').toStdString(), r.DomParts.join(u'\n').toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, XmlNodeSameAsDomTest,
    testing::Values(
        TCase{"nested", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<A>\r\n  <B>1</B>\r\n  <C><B>2</B><B>3</B></C>\r\n  <B/>\r\n</A>\r\n"},
        TCase{"declaration forms", "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<A/>"},
        TCase{"bom", "\xEF\xBB\xBF<A><N>\xC3\xB8 \xF0\x9F\x90\xB4</N></A>"},
        TCase{"attributes", "<A><W Date=\"1/2/2026\" Kg = '500' Empty=\"\"/><W Kg=\"&lt;&amp;&#65;&#10;\" q='\"'></W ></A>"},
        TCase{"entities", "<A><T>a &amp; b &lt;c&gt; &#x263A; &quot;&apos; ]]&gt; &#x1F434;</T></A>"},
        TCase{"line ends", "<A>\r\n<T>a\r\nb\rc\n</T><C><![CDATA[x\r\ny\rz]]></C></A>"},
        TCase{"whitespace", "<A>  <B>  </B>\n<C> x </C>\t<D>  &#32;  </D><E>&#x20;</E><F>&#xA0;</F><G>\xC2\xA0 \xE2\x80\xA8</G><H>\xC2\xA0x</H></A>"},
        TCase{"mixed", "<A>one<B>two</B>three<!-- c -->four</A>"},
        TCase{"cdata", "<A><B><![CDATA[<raw> & ]]></B><C>x<![CDATA[y]]>z</C><D><![CDATA[  ]]></D><E><![CDATA[]]></E></A>"},
        TCase{"comment only", "<A><B><!-- note --></B><C><!----></C></A>"},
        TCase{"names", "<A.b-c_1 x.y-z_2=\"1\"><Z9/></A.b-c_1>"},
        TCase{"outside", "<!-- before -->\r\n<A>x</A><!-- after -->\n"},
        // U+FEFF is a character wherever a piece of text begins: the file's own mark goes,
        // these stay (EF BB BF opening a text, a value, a CDATA section, after a carriage
        // return and after a reference; two in a row).
        TCase{"byte-order mark characters", "\xEF\xBB\xBF<A>\r\xEF\xBB\xBF</A>"},
        TCase{"byte-order mark characters in pieces",
              "<A><T>\xEF\xBB\xBFname</T><U v=\"\xEF\xBB\xBFx\" w=\"&amp;\xEF\xBB\xBF\"/><C><![CDATA[\xEF\xBB\xBF<c>]]></C>"
              "<R>a\r\n\xEF\xBB\xBF\xEF\xBB\xBF" "b&#65;\xEF\xBB\xBF" "c</R></A>"}),
    [](const testing::TestParamInfo<TCase>& info) {
        std::string name = info.param.Name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(XmlNodeTest, RefusesWhatItLeavesToTheDom)
{
    const struct {
        const char* Name;
        QByteArray Text;
        bool DomReads;
    } cases[] = {
        {"document type", "<!DOCTYPE A [<!ENTITY e \"x\">]><A>&e;</A>", true},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><A><N>\xF8</N></A>", true},
        {"processing instruction", "<A>x<?pi y?></A>", true},
        {"prefixed names", "<p:A xmlns:p=\"urn:x\"><p:B/></p:A>", true},
        {"name outside the plain form", "<_A/>", true},
        {"line end in an attribute", "<A v=\"a\r\nb\"/>", true},
        {"not closed", "<A><B>1</B>", false},
        {"wrong end tag", "<A><B>1</C></A>", false},
        {"two roots", "<A/><B/>", false},
        {"text outside", "<A/>x", false},
        {"empty", "", false},
        {"bad UTF-8", "<A>\xC3\x28</A>", false},
        {"undeclared entity", "<A>&nbsp;</A>", false},
        {"reference to no character", "<A>&#1;</A>", false},
        {"control character", "<A>\x01</A>", false},
        {"CDATA end in text", "<A>a]]>b</A>", false},
        {"two dashes in a comment", "<A><!-- a -- b --></A>", false},
        {"repeated attribute", "<A b='1' b='2'/>", false},
        {"less-than in an attribute", "<A b='<'/>", false},
        {"version 1.1", "<?xml version=\"1.1\"?><A/>", false},
        {"space in an empty tag", "<A/ >", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const xmltest::TBothReadings r = xmltest::ReadBoth(c.Text);
        EXPECT_FALSE(r.Read);
        EXPECT_EQ(r.DomRead, c.DomReads);
        TXmlLiteDocument light;
        light.setContent(c.Text);
        EXPECT_TRUE(light.documentElement().isNull());
        TXmlOutline outline;
        EXPECT_FALSE(ReadXmlOutline(c.Text, outline));
        EXPECT_TRUE(outline.Children.empty());
    }
    // UTF-8 that a decoder would mend with replacement characters is refused as a whole.
    for (const QByteArray& text : {QByteArray("<A>\xC0\xAF</A>"), QByteArray("<A>\xED\xA0\x80</A>"),
                                   QByteArray("<A>\xEF\xBF\xBE</A>"), QByteArray("<A>\xF4\x90\x80\x80</A>"),
                                   QByteArray("<A>\xE2\x82</A>"), QByteArray("<A x='\xFF'/>")}) {
        TXmlLiteDocument light;
        EXPECT_FALSE(light.setContent(text)) << text.toHex().toStdString();
    }
}

// A large file is read one child at a time: the outline keeps only the children's places,
// and each place reads alone into a document of its own; a light element's source is its
// bytes as they stand.
TEST(XmlNodeTest, OutlineGivesEachChildsPlaceAndEachPlaceReadsAlone)
{
    const QByteArray text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Root>\r\n  <FileVersion>3.50</FileVersion>\r\n"
                            "  <!-- note -->\r\n  <Stable><Name>N\xC3\xB8rd</Name><Horse a=\"1\"><W>1</W></Horse></Stable>\r\n"
                            "  <Future x=\"&amp;\">\r\n    <Inner/>\r\n  </Future>\r\n  <Stable/>\r\n</Root>\r\n";
    TXmlOutline outline;
    ASSERT_TRUE(ReadXmlOutline(text, outline));
    EXPECT_EQ(outline.DocumentElement, QStringLiteral("Root"));
    QStringList tags;
    for (const auto& child : outline.Children)
        tags << child.Tag;
    EXPECT_EQ(tags, (QStringList{"FileVersion", "Stable", "Future", "Stable"}));
    EXPECT_EQ(text.mid(outline.Children[2].From, outline.Children[2].To - outline.Children[2].From),
              QByteArray("<Future x=\"&amp;\">\r\n    <Inner/>\r\n  </Future>"));

    EXPECT_EQ(outline.Bytes, text);
    TXmlLiteDocument stable;
    ASSERT_TRUE(stable.setContent(outline, 1));
    const TXmlNode root = stable.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("Stable"));
    EXPECT_EQ(root.firstChildElement(QStringLiteral("Name")).text(), QStringLiteral("N\u00F8rd"));
    EXPECT_EQ(root.firstChildElement(QStringLiteral("Horse")).sourceBytes(), QByteArray("<Horse a=\"1\"><W>1</W></Horse>"));
    EXPECT_EQ(root.firstChildElement(QStringLiteral("Horse")).attribute(QStringLiteral("a")), QStringLiteral("1"));
    // A child the outline does not have is refused.
    EXPECT_FALSE(stable.setContent(outline, 4));
    EXPECT_TRUE(stable.documentElement().isNull());
    ASSERT_TRUE(stable.setContent(outline, 3));
    EXPECT_FALSE(stable.documentElement().hasChildNodes());
    // The DOM writes its element out for a source.
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(QByteArray("<A><B x=\"1\">t</B></A>")));
    EXPECT_EQ(TXmlNode(dom.documentElement().firstChildElement()).sourceBytes(), QByteArray("<B x=\"1\">t</B>"));
}

// The outline of a large text checks its characters as it reads its children: a wrong byte
// refuses the text wherever it stands.
TEST(XmlNodeTest, TheOutlineOfALargeTextRefusesAWrongByteWhereverItStands)
{
    const QByteArray child = "  <Stable><Name>N\xC3\xB8rd, a horse with a long name</Name></Stable>\r\n";
    const qsizetype piece = qsizetype(8) << 20;
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Root>\r\n" +
                            child.repeated(5 * piece / child.size() / 2) + "</Root>\r\n";

    TXmlOutline outline;
    ASSERT_TRUE(ReadXmlOutline(text, outline));
    ASSERT_EQ(outline.Children.size(), size_t(5 * piece / child.size() / 2));
    EXPECT_EQ(outline.Children.back().To, text.lastIndexOf("</Stable>") + qsizetype(sizeof("</Stable>") - 1));

    // Where a child's line starts, a fifth of the way in (in the first piece) and last.
    const auto line = [&](size_t Child) { return outline.Children[Child].From - child.indexOf('<'); };
    const qsizetype lastChild = line(outline.Children.size() - 1);
    const struct {
        const char* Name;
        qsizetype At;
        char Byte;
    } damages[] = {
        {"a wrong byte in the first piece", line(outline.Children.size() / 5) + child.indexOf("rd,"), '\xFF'},
        {"a control character in the last child", lastChild + child.indexOf("rd,"), '\x01'},
        {"a character's lead byte alone between children", lastChild - 1, '\xC3'},
        {"a character without its second byte", lastChild + child.indexOf('\xB8'), 'A'},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.Name);
        QByteArray damaged = text;
        damaged[d.At] = d.Byte;
        EXPECT_FALSE(ReadXmlOutline(damaged, outline));
    }

    // A text cut inside a character is refused without reading past its end.
    for (const QByteArray& cut : {QByteArray("<A>\n\xE2"), QByteArray("<A>\n\xF0\x9F"), QByteArray("<A><B>x</B>\xC3")}) {
        SCOPED_TRACE(cut.toHex().toStdString());
        const std::vector<char> exact(cut.begin(), cut.end());
        const QByteArray bytes = QByteArray::fromRawData(exact.data(), qsizetype(exact.size()));
        EXPECT_FALSE(ReadXmlOutline(bytes, outline));
        TXmlLiteDocument light;
        EXPECT_FALSE(light.setContent(bytes));
    }
}

// A large text read for its upper levels only: the whole text is checked as the light
// document checks it, only the levels asked for are kept, and the reader tells how far it
// has read and checked, about every 8 MB and only at the end of a child of the document
// element, so that the pages behind can go back; nothing behind a wrong byte is told. The
// outline tells the same places.
TEST(XmlNodeTest, TheUpperLevelsOfALargeTextAreReadTellingHowFarItHasRead)
{
    const QByteArray child = "  <Stable><Horses><Horse><Name>N\xC3\xB8rd</Name></Horse><Horse/></Horses></Stable>\r\n";
    const qsizetype piece = qsizetype(8) << 20;
    const int children = int(5 * piece / child.size() / 2);
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Root>\r\n" + child.repeated(children) + "</Root>\r\n";

    QList<qsizetype> told;
    TXmlLiteDocument document;
    ASSERT_TRUE(document.setContent(text, 3, [&told](qsizetype UpTo) { told << UpTo; }));
    const TXmlNode root = document.documentElement();
    int stables = 0;
    int horses = 0;
    for (TXmlNode s = root.firstChildElement(QStringLiteral("Stable")); !s.isNull(); s = s.nextSiblingElement()) {
        ++stables;
        const TXmlNode collection = s.firstChildElement(QStringLiteral("Horses"));
        for (TXmlNode h = collection.firstChildElement(QStringLiteral("Horse")); !h.isNull(); h = h.nextSiblingElement())
            ++horses;
        // Below the levels asked for nothing is kept.
        EXPECT_TRUE(collection.firstChildElement().firstChild().isNull());
    }
    EXPECT_EQ(stables, children);
    EXPECT_EQ(horses, 2 * children);

    TXmlOutline outline;
    QList<qsizetype> toldByOutline;
    ASSERT_TRUE(ReadXmlOutline(text, outline, [&toldByOutline](qsizetype UpTo) { toldByOutline << UpTo; }));
    EXPECT_EQ(toldByOutline, told);
    QSet<qsizetype> childEnds;
    for (const TXmlOutline::TChild& c : outline.Children)
        childEnds << c.To;
    ASSERT_EQ(told.size(), 2);
    for (qsizetype i = 0; i < told.size(); ++i) {
        SCOPED_TRACE(i);
        const qsizetype since = told[i] - (i > 0 ? told[i - 1] : 0);
        EXPECT_TRUE(childEnds.contains(told[i]));
        EXPECT_GE(since, piece);
        EXPECT_LT(since, piece + child.size());
    }

    for (const qsizetype at : {outline.Children[size_t(children / 5)].From + 20, outline.Children.back().From + 20}) {
        SCOPED_TRACE(at);
        QByteArray damaged = text;
        damaged[at] = '\x01';
        QList<qsizetype> toldDamaged;
        EXPECT_FALSE(document.setContent(damaged, 3, [&toldDamaged](qsizetype UpTo) { toldDamaged << UpTo; }));
        EXPECT_TRUE(document.documentElement().isNull());
        for (const qsizetype place : toldDamaged)
            EXPECT_LE(place, at);
    }
}

// The digest of an element's content leaves out its layout and nothing else: the same
// element written in other blanks, line ends, character forms or attribute order gives the
// same digest, from the light reader and from the DOM alike; any other text, name, order or
// a text that reads as markup gives another.
TEST(XmlNodeTest, TheContentDigestLeavesOutTheLayoutOnly)
{
    const auto digest = [](const QByteArray& Text, bool Light) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        TXmlLiteDocument light;
        QDomDocument dom;
        if (Light ? !light.setContent(Text) : !dom.setContent(Text))
            return QByteArray("refused");
        AddXmlContent(hash, Light ? light.documentElement() : TXmlNode(dom.documentElement()));
        return hash.result();
    };
    const QByteArray element = "<S><N>Nord &amp; S\xC3\xB8r</N><H a=\"1\" b=\"2\"><W>500</W></H></S>";
    const struct {
        const char* Name;
        QByteArray Text;
        bool Same;
    } cases[] = {
        {"blanks and line ends", "<S>\r\n  <N> Nord &amp; S\xC3\xB8r </N>\r\n  <H b='2'  a='1'>\n    <W>500</W>\n  </H>\r\n</S>\r\n", true},
        {"characters written otherwise", "<S><N>Nord &#38; S&#xF8;r</N><H a=\"&#49;\" b=\"2\"><W>500</W></H></S>", true},
        {"blanks beyond ASCII around a text", "<S><N>\xC2\xA0Nord &amp; S\xC3\xB8r\xE2\x80\x83</N><H a=\"1\" b=\"2\"><W>500</W></H></S>", true},
        {"a comment between elements", "<S><!-- note --><N>Nord &amp; S\xC3\xB8r</N><H a=\"1\" b=\"2\"><W>500</W></H></S>", true},
        {"another text", "<S><N>Nord &amp; Syd</N><H a=\"1\" b=\"2\"><W>500</W></H></S>", false},
        {"a blank inside a text", "<S><N>Nord &amp;  S\xC3\xB8r</N><H a=\"1\" b=\"2\"><W>500</W></H></S>", false},
        {"another attribute value", "<S><N>Nord &amp; S\xC3\xB8r</N><H a=\"1\" b=\"3\"><W>500</W></H></S>", false},
        {"another name", "<S><M>Nord &amp; S\xC3\xB8r</M><H a=\"1\" b=\"2\"><W>500</W></H></S>", false},
        {"another order", "<S><H a=\"1\" b=\"2\"><W>500</W></H><N>Nord &amp; S\xC3\xB8r</N></S>", false},
        {"a text that reads as markup", "<S><N>Nord &amp; S\xC3\xB8r</N><H a=\"1\" b=\"2\">&lt;W&gt;500&lt;/W&gt;</H></S>", false},
        {"an element more", "<S><N>Nord &amp; S\xC3\xB8r</N><H a=\"1\" b=\"2\"><W>500</W><W/></H></S>", false},
    };
    const QByteArray expected = digest(element, true);
    ASSERT_EQ(digest(element, false), expected);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const bool light : {true, false}) {
            SCOPED_TRACE(light ? "light" : "DOM");
            EXPECT_EQ(digest(c.Text, light) == expected, c.Same);
        }
    }
}

// A text written by the program's writers comes back from every reader of the light
// document whole: the document, a child read alone from the outline and the DOM copy.
// Each value begins a piece that the reader decodes on its own.
TEST(XmlNodeTest, ValuesBeginningWithUFeffComeBackFromEveryReader)
{
    const QString mark(QChar(0xFEFF));
    const QStringList values = {mark + QStringLiteral("Full skoing"), QStringLiteral("&") + mark + QStringLiteral("x"),
                                mark + mark, QStringLiteral("a<") + mark, mark};
    QByteArray text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Root>\r\n";
    for (const QString& value : values)
        text += ("  " + XmlStartTagOpen(QStringLiteral("E")) + XmlAttribute(QStringLiteral("v"), value) + u'>'
                 + XmlElement(QStringLiteral("T"), value) + XmlCloseTag(QStringLiteral("E")) + QStringLiteral("\r\n"))
                    .toUtf8();
    text += "</Root>\r\n";

    TXmlLiteDocument light;
    ASSERT_TRUE(light.setContent(text));
    TXmlOutline outline;
    ASSERT_TRUE(ReadXmlOutline(text, outline));
    ASSERT_EQ(outline.Children.size(), size_t(values.size()));
    TXmlNode e = light.documentElement().firstChildElement();
    for (int i = 0; i < values.size(); ++i, e = e.nextSiblingElement()) {
        SCOPED_TRACE(i);
        TXmlLiteDocument part;
        ASSERT_TRUE(part.setContent(outline, size_t(i)));
        const QDomElement copy = e.domElement();
        for (const TXmlNode& read : {e, part.documentElement(), TXmlNode(copy)}) {
            EXPECT_EQ(read.attribute(QStringLiteral("v")), values[i]);
            EXPECT_EQ(read.firstChildElement(QStringLiteral("T")).text(), values[i]);
        }
    }
}

TEST(XmlNodeTest, NullViewsAnswerEmpty)
{
    TXmlLiteDocument light;
    ASSERT_TRUE(light.setContent("<A><B x=\"1\">t</B></A>"));
    const TXmlNode missing = light.documentElement().firstChildElement(QStringLiteral("Z"));
    EXPECT_TRUE(missing.isNull());
    EXPECT_TRUE(missing.firstChildElement().isNull());
    EXPECT_TRUE(missing.nextSiblingElement().isNull());
    EXPECT_EQ(missing.text(), QString());
    EXPECT_EQ(missing.attribute(QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_TRUE(missing.domElement().isNull());
    // A view outlives nothing: the DOM copy stays readable while its light document lives.
    const QDomElement copy = light.documentElement().firstChildElement().domElement();
    EXPECT_EQ(copy.attribute(QStringLiteral("x")), QStringLiteral("1"));
    EXPECT_EQ(copy.text(), QStringLiteral("t"));
}

}
