#include "XmlNode.h"

#include <QDomCDATASection>
#include <QDomText>
#include <QXmlStreamReader>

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

TXmlNode TXmlNode::firstChildElement(const QString& Tag) const
{
    if (!FDocument)
        return TXmlNode(FDom.firstChildElement(Tag));
    const auto& nodes = FDocument->FNodes;
    for (int i = FIndex < 0 ? -1 : nodes[FIndex].FirstChild; i >= 0; i = nodes[i].NextSibling)
        if (nodes[i].Kind == TXmlLiteDocument::TKind::Element && (Tag.isEmpty() || FDocument->FNames.at(nodes[i].Name) == Tag))
            return TXmlNode(FDocument, i);
    return TXmlNode(FDocument, -1);
}

TXmlNode TXmlNode::nextSiblingElement(const QString& Tag) const
{
    if (!FDocument)
        return TXmlNode(FDom.nextSiblingElement(Tag));
    const auto& nodes = FDocument->FNodes;
    for (int i = FIndex < 0 ? -1 : nodes[FIndex].NextSibling; i >= 0; i = nodes[i].NextSibling)
        if (nodes[i].Kind == TXmlLiteDocument::TKind::Element && (Tag.isEmpty() || FDocument->FNames.at(nodes[i].Name) == Tag))
            return TXmlNode(FDocument, i);
    return TXmlNode(FDocument, -1);
}

QString TXmlNode::attribute(const QString& Name, const QString& Default) const
{
    if (!FDocument)
        return FDom.toElement().attribute(Name, Default);
    if (!isElement())
        return Default;
    const TXmlLiteDocument::TNode& n = FDocument->FNodes[FIndex];
    for (int a = n.AttributesFrom; a < n.AttributesTo; ++a)
        if (FDocument->FNames.at(FDocument->FAttributes[a].Name) == Name)
            return FDocument->FAttributes[a].Value;
    return Default;
}

bool TXmlNode::hasAttribute(const QString& Name) const
{
    if (!FDocument)
        return FDom.toElement().hasAttribute(Name);
    if (!isElement())
        return false;
    const TXmlLiteDocument::TNode& n = FDocument->FNodes[FIndex];
    for (int a = n.AttributesFrom; a < n.AttributesTo; ++a)
        if (FDocument->FNames.at(FDocument->FAttributes[a].Name) == Name)
            return true;
    return false;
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

bool TXmlLiteDocument::setContent(const QByteArray& Bytes)
{
    Clear();
    // The DOM parser's settings: no namespace processing. The reader decodes the text
    // as its declaration says, as the DOM parser's reader does.
    QXmlStreamReader reader(Bytes);
    reader.setNamespaceProcessing(false);
    std::vector<int> open;      // the elements not yet closed, innermost last
    std::vector<int> lastChild; // the last child node of each of them (-1: none yet)
    // About one node in twenty bytes in the register's files: few regrowths.
    FNodes.reserve(size_t(Bytes.size() / 20));
    FText.reserve(Bytes.size() / 4);
    const auto append = [&](TNode Node) {
        const int index = int(FNodes.size());
        FNodes.push_back(std::move(Node));
        if (!open.empty()) {
            int& last = lastChild.back();
            if (last < 0)
                FNodes[open.back()].FirstChild = index;
            else
                FNodes[last].NextSibling = index;
            last = index;
        }
        return index;
    };
    bool ok = true;
    while (ok && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::Invalid:
            ok = false;
            break;
        case QXmlStreamReader::StartElement: {
            if (open.empty() && !FNodes.empty()) {
                ok = false;
                break;
            }
            TNode node;
            node.Name = NameIndex(reader.qualifiedName());
            node.TextFrom = FText.size();
            node.AttributesFrom = int(FAttributes.size());
            for (const QXmlStreamAttribute& a : reader.attributes())
                FAttributes.push_back({NameIndex(a.qualifiedName()), a.value().toString()});
            node.AttributesTo = int(FAttributes.size());
            open.push_back(append(node));
            lastChild.push_back(-1);
            break;
        }
        case QXmlStreamReader::EndElement:
            FNodes[open.back()].TextTo = FText.size();
            open.pop_back();
            lastChild.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace() && !open.empty()) {
                TNode node;
                node.Kind = TKind::CharacterData;
                node.TextFrom = FText.size();
                FText += reader.text();
                node.TextTo = FText.size();
                append(node);
            }
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            if (!open.empty()) {
                TNode node;
                node.Kind = TKind::Other;
                node.TextFrom = node.TextTo = FText.size();
                append(node);
            }
            break;
        default:
            break;
        }
    }
    if (!ok || reader.hasError() || FNodes.empty() || !open.empty()) {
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
