#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/text/TextFileCodec.h"
#include "foundation/xml/LynvaleAgregateXMLObject.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A stored object with an element and an attribute.
class TTestFeed : public TLynvaleXMLObject {
public:
    TTestFeed() = default;
    TTestFeed(QString name, int amount) : Name(std::move(name)), Amount(amount) {}

    void ToXMLNode(QDomElement XMLNode) const override
    {
        XMLNode.setAttribute("Amount", Amount);
        QDomElement name = XMLNode.ownerDocument().createElement("Name");
        name.appendChild(XMLNode.ownerDocument().createTextNode(Name));
        XMLNode.appendChild(name);
    }
    void FromXMLNode(const QDomElement& XMLNode, int DataVersion) override
    {
        Name = XMLNode.firstChildElement("Name").text();
        Amount = XMLNode.attribute("Amount", "0").toInt();
        ReadWithVersion = DataVersion;
    }

    QString Name;
    int Amount = 0;
    int ReadWithVersion = 0;
};

// A list that finds feeds by name and counts its comparisons.
class TTestFeedList : public TLynvaleObjectList<TTestFeed> {
public:
    using TLynvaleObjectList::TLynvaleObjectList;
    bool CompareItemAndValue(const TTestFeed& Item, const QVariant& Value) const override
    {
        ++Comparisons;
        return Item.Name == Value.toString();
    }
    mutable int Comparisons = 0;
};

// A list that keeps the base comparison.
class TPlainFeedList : public TLynvaleObjectList<TTestFeed> {};

// A document holding a title and a feed list.
class TTestSettings : public TBaseLynvaleAgregateXMLObject {
public:
    QString Title;
    TTestFeedList Feeds;
    int ReadWithVersion = 0;

protected:
    void DoToXMLDocument(QDomDocument& XMLDocument) const override
    {
        QDomElement settings = XMLDocument.createElement("Settings");
        XMLDocument.documentElement().appendChild(settings);
        QDomElement title = XMLDocument.createElement("Title");
        title.appendChild(XMLDocument.createTextNode(Title));
        settings.appendChild(title);
        Feeds.ToXMLNode(settings, "Feeds");
    }
    void DoFromXMLDocument(const QDomDocument& XMLDocument, int DataVersion) override
    {
        ReadWithVersion = DataVersion;
        const QDomElement settings = XMLDocument.documentElement().firstChildElement("Settings");
        Title = settings.firstChildElement("Title").text();
        Feeds.FromXMLNode(settings, DataVersion, "Feeds");
    }
};

class TEmptyDocument : public TBaseLynvaleAgregateXMLObject {
protected:
    void DoToXMLDocument(QDomDocument&) const override {}
    void DoFromXMLDocument(const QDomDocument&, int) override {}
};

// An item without a default constructor; its list makes items itself.
class TNamedOnly : public TLynvaleXMLObject {
public:
    explicit TNamedOnly(QString prefix) : Prefix(std::move(prefix)) {}
    void ToXMLNode(QDomElement XMLNode) const override { XMLNode.setAttribute("v", Value); }
    void FromXMLNode(const QDomElement& XMLNode, int) override { Value = Prefix + XMLNode.attribute("v"); }
    QString Prefix;
    QString Value;
};

class TNamedOnlyList : public TLynvaleObjectList<TNamedOnly> {
protected:
    std::unique_ptr<TNamedOnly> CreateItem() const override { return std::make_unique<TNamedOnly>("made:"); }
};

QDomElement ParseRoot(const QString& text, QDomDocument& doc)
{
    EXPECT_TRUE(doc.setContent(text)) << text.toStdString();
    return doc.documentElement();
}

}  // namespace

// ---- TLynvaleXMLObject -------------------------------------------------------------

TEST(LynvaleXMLObject, AssignCopiesWhatIsStoredAndDescriptionDefaults)
{
    const TTestFeed source("Hay & <Oats>", 12);
    TTestFeed copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Name, "Hay & <Oats>");
    EXPECT_EQ(copy.Amount, 12);
    EXPECT_EQ(copy.ReadWithVersion, 1);
    EXPECT_EQ(copy.GetDescription(), "No Description");
}

// ---- TLynvaleObjectList -----------------------------------------------------------

TEST(LynvaleObjectList, WritesOneItemPerObjectUnderTheClassNameOrTheGivenName)
{
    TTestFeedList list;
    list.Add(std::make_unique<TTestFeed>("Hay", 6));
    list.Add(std::make_unique<TTestFeed>("Oats & barley", 2));

    EXPECT_EQ(list.AsXML(false),
              "<Lynvale><TestFeed><Item Amount=\"6\"><Name>Hay</Name></Item>"
              "<Item Amount=\"2\"><Name>Oats &amp; barley</Name></Item></TestFeed></Lynvale>");
    EXPECT_EQ(list.AsXML(true),
              "<Lynvale>\n"
              "  <TestFeed>\n"
              "    <Item Amount=\"6\">\n"
              "      <Name>Hay</Name>\n"
              "    </Item>\n"
              "    <Item Amount=\"2\">\n"
              "      <Name>Oats &amp; barley</Name>\n"
              "    </Item>\n"
              "  </TestFeed>\n"
              "</Lynvale>");

    // The list element is appended after what the node already holds.
    QDomDocument doc;
    QDomElement root = ParseRoot("<Horse><Name>Blakken</Name></Horse>", doc);
    list.ToXMLNode(root, "Ration");
    EXPECT_EQ(root.lastChildElement().tagName(), "Ration");
    EXPECT_EQ(root.firstChildElement().tagName(), "Name");
    EXPECT_EQ(root.lastChildElement().childNodes().count(), 2);
}

TEST(LynvaleObjectList, NodeNameFromClassName)
{
    EXPECT_EQ(LynvaleListNodeNameFromClassName("TUserNutrientInfo"), "UserNutrientInfo");
    EXPECT_EQ(LynvaleListNodeNameFromClassName(typeid(TTestFeed).name()), "TestFeed");
    EXPECT_EQ(TTestFeedList().DefaultNodeName(), "TestFeed");
    EXPECT_EQ(TNamedOnlyList().DefaultNodeName(), "NamedOnly");
}

TEST(LynvaleObjectList, ReadingRefillsFromEveryChildAndToleratesAMissingElement)
{
    QDomDocument doc;
    const QDomElement root = ParseRoot(
        "<Settings><Feeds><Item Amount=\"1\"><Name>A</Name></Item><Feed Amount=\"2\"><Name>B</Name></Feed>"
        "<!-- note --><X Amount=\"3\"/></Feeds></Settings>",
        doc);

    TTestFeedList list;
    list.Add(std::make_unique<TTestFeed>("left over", 9));
    list.FromXMLNode(root, 4, "Feeds");
    ASSERT_EQ(list.Count(), 3);  // three children whatever their names
    EXPECT_EQ(list[0]->Name, "A");
    EXPECT_EQ(list[1]->Name, "B");
    EXPECT_EQ(list[2]->Amount, 3);
    EXPECT_EQ(list[2]->ReadWithVersion, 4);

    list.FromXMLNode(root, 1, "Meals");  // no such element
    EXPECT_EQ(list.Count(), 0);
    list.FromXMLNode(root, 1);  // default name "TestFeed": not there either
    EXPECT_EQ(list.Count(), 0);
    list.FromXMLNode(QDomElement(), 1, "Feeds");  // no node at all
    EXPECT_EQ(list.Count(), 0);

    TNamedOnlyList named;
    QDomDocument doc2;
    named.FromXMLNode(ParseRoot("<R><NamedOnly><Item v=\"x\"/></NamedOnly></R>", doc2), 1);
    ASSERT_EQ(named.Count(), 1);
    EXPECT_EQ(named[0]->Value, "made:x");
}

TEST(LynvaleObjectList, FindAndExists)
{
    TTestFeedList list;
    EXPECT_FALSE(list.Exists("Hay"));
    EXPECT_EQ(list.Comparisons, 0);

    TTestFeed* first = list.Add(std::make_unique<TTestFeed>("Hay", 1));
    list.Add(std::make_unique<TTestFeed>("Oats", 2));
    list.Add(std::make_unique<TTestFeed>("Hay", 3));
    EXPECT_EQ(list.Find("Hay"), first);
    EXPECT_EQ(list.Find("Oats")->Amount, 2);
    EXPECT_EQ(list.Find("Straw"), nullptr);
    EXPECT_TRUE(list.Exists("Oats"));
    EXPECT_FALSE(list.Exists("Straw"));

    TPlainFeedList plain;
    EXPECT_FALSE(plain.Exists("Hay"));  // nothing to compare, so no error
    plain.Add(std::make_unique<TTestFeed>("Hay", 1));
    try {
        plain.Find("Hay");
        FAIL() << "the base comparison must refuse";
    } catch (const ELynvaleException& e) {
        EXPECT_EQ(e.Message(), "Please override the CompareItemAndValue function");
    }
}

TEST(LynvaleObjectList, OwnsOrdersAndHandsOutItems)
{
    TTestFeedList list([](const TTestFeed& a, const TTestFeed& b) { return a.Amount - b.Amount; });
    list.Add(std::make_unique<TTestFeed>("c", 3));
    TTestFeed* one = list.Add(std::make_unique<TTestFeed>("a", 1));
    list.Insert(1, std::make_unique<TTestFeed>("b", 2));
    list.Sort();
    QStringList names;
    for (TTestFeed* feed : list)
        names << feed->Name;
    EXPECT_EQ(names, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(list.First(), one);

    std::unique_ptr<TTestFeed> taken = list.Extract(one);
    ASSERT_EQ(taken.get(), one);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOf(one), -1);
    EXPECT_EQ(list.Remove(one), -1);
    EXPECT_EQ(list.Remove(list.Last()), 1);
    list.Exchange(0, 0);
    list.Delete(0);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_THROW(list.Items(0), ELynvaleException);
    EXPECT_THROW(list.Insert(2, std::make_unique<TTestFeed>()), ELynvaleException);
}

// ---- TBaseLynvaleAgregateXMLObject --------------------------------------------------

TEST(LynvaleAggregate, EmptyObjectIsTheBareDocumentElement)
{
    TEmptyDocument empty;
    EXPECT_EQ(empty.ToText(true), "<Lynvale DataVersion=\"1\"/>");
    EXPECT_EQ(empty.ToText(false), "<Lynvale DataVersion=\"1\"/>");
}

TEST(LynvaleAggregate, RoundTripThroughAFileWithAListInside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath("UserSettings.xml");

    TTestSettings saved;
    saved.Title = QStringLiteral("Hay & <Oats> \"6\" Bj\u00f8rn \u20ac \u0141\u00f3d\u017a");
    saved.Feeds.Add(std::make_unique<TTestFeed>("Hay", 6));
    saved.Feeds.Add(std::make_unique<TTestFeed>(QStringLiteral("Gr\u00fcnmehl & Co"), 2));
    saved.Feeds.Add(std::make_unique<TTestFeed>("Salt", 0));
    saved.SaveToFile(fileName, true);

    const QByteArray bytes = ReadFileIfAny(fileName);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
    EXPECT_TRUE(bytes.startsWith("<Lynvale DataVersion=\"1\">\r\n  <Settings>\r\n    <Title>")) << "no declaration";
    EXPECT_TRUE(bytes.endsWith("</Lynvale>\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "every line ends in CR LF";
    EXPECT_TRUE(bytes.contains("    <Feeds>\r\n      <Item Amount=\"6\">\r\n        <Name>Hay</Name>\r\n"));
    TTextFileEncoding encoding{};
    DecodeTextAutoDetect(bytes, &encoding);
    EXPECT_EQ(encoding, TTextFileEncoding::Utf8);

    TTestSettings loaded;
    EXPECT_TRUE(loaded.Changed());
    loaded.LoadFromFile(fileName);
    EXPECT_EQ(loaded.ReadWithVersion, 1);
    EXPECT_EQ(loaded.Title, saved.Title);
    ASSERT_EQ(loaded.Feeds.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.Feeds[i]->Name, saved.Feeds[i]->Name);
        EXPECT_EQ(loaded.Feeds[i]->Amount, saved.Feeds[i]->Amount);
    }
    EXPECT_EQ(loaded.ToText(true), saved.ToText(true));

    EXPECT_FALSE(loaded.Changed());
    loaded.Feeds[0]->Amount = 7;
    EXPECT_TRUE(loaded.Changed());
    loaded.SaveToFile(fileName, false);
    EXPECT_FALSE(loaded.Changed());
    TTestSettings again;
    again.LoadFromFile(fileName);
    EXPECT_EQ(again.Feeds[0]->Amount, 7);
}

TEST(LynvaleAggregate, ReadsADocumentOfTheWindowsProgram)
{
    TTestSettings settings;
    settings.LoadFromFile(LYNVALE_FIXTURES_DIR "/UserSettings-windows1252.xml");
    EXPECT_EQ(settings.Title, QStringLiteral("H\u00f8y og \u00e6rter \u20ac 12 \u2013 Gr\u00fcnfutter"));
    ASSERT_EQ(settings.Feeds.Count(), 1);
    EXPECT_EQ(settings.Feeds[0]->Name, QStringLiteral("K\u00f8rnfoder"));
    EXPECT_EQ(settings.Feeds[0]->Amount, 3);
}

TEST(LynvaleAggregate, PassesTheStoredDataVersionOn)
{
    TTestSettings settings;
    settings.FromText("<Lynvale DataVersion=\"2\"><Settings><Title>T</Title>"
                      "<Feeds><Item Amount=\"1\"><Name>N</Name></Item></Feeds></Settings></Lynvale>");
    EXPECT_EQ(settings.ReadWithVersion, 2);
    ASSERT_EQ(settings.Feeds.Count(), 1);
    EXPECT_EQ(settings.Feeds[0]->ReadWithVersion, 2);
    // Written again, the document carries the current version.
    EXPECT_TRUE(settings.ToText(false).startsWith("<Lynvale DataVersion=\"1\">"));

    settings.FromText("<Lynvale DataVersion=\"1\"><Settings><Title>Only a title</Title></Settings></Lynvale>");
    EXPECT_EQ(settings.Title, "Only a title");
    EXPECT_EQ(settings.Feeds.Count(), 0) << "a missing list element empties the list";
}

TEST(LynvaleAggregate, BadDocumentsRaiseAClearError)
{
    const struct {
        const char* Label;
        const char* Text;
        const char* MessagePart;
    } cases[] = {
        {"malformed", "<Lynvale DataVersion=\"1\"><Settings></Lynvale>", "line 1"},
        {"empty", "", "line"},
        {"no DataVersion", "<Lynvale><Settings/></Lynvale>", "DataVersion"},
        {"DataVersion not a number", "<Lynvale DataVersion=\"one\"/>", "one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TTestSettings settings;
        try {
            settings.FromText(c.Text);
            ADD_FAILURE() << "no error raised";
        } catch (const ELynvaleException& e) {
            EXPECT_TRUE(e.Message().contains(c.MessagePart)) << e.Message().toStdString();
        }
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TTestSettings settings;
    EXPECT_THROW(settings.LoadFromFile(dir.filePath("missing.xml")), ELynvaleException);
}

TEST(LynvaleAggregate, AFailedSaveRaisesAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TTestSettings settings;
    settings.Title = "new";
    EXPECT_THROW(settings.SaveToFile(dir.filePath("no/such/folder/UserSettings.xml"), true), ELynvaleException);

    // A folder that cannot take the temporary file keeps the old file as it was.
    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fileName = folder + "/UserSettings.xml";
    {
        QFile f(fileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<Lynvale DataVersion=\"1\"/>\r\n");
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(folder + "/probe");
    const bool folderWritable = probe.open(QIODevice::WriteOnly);  // true when running as root
    if (folderWritable)
        probe.remove();
    if (!folderWritable) {
        EXPECT_THROW(settings.SaveToFile(fileName, true), ELynvaleException);
        EXPECT_EQ(ReadFileIfAny(fileName), QByteArray("<Lynvale DataVersion=\"1\"/>\r\n"));
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
