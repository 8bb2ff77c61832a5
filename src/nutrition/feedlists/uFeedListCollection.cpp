#include "uFeedListCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/core/ProgramState.h"
#include "foundation/text/uNameRoutines.h"

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/xml/XMLRoutines.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedList.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/TextFileCodec.h"
#include "foundation/translation/TranslatedMessages.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

void TFeedListCollection::SetActiveFeedList(const TFeedList* Value)
{
    FActiveFeedList = Value ? GetFeedList(Value->FeedListName) : nullptr;
}

void TFeedListCollection::AddFeedList(std::shared_ptr<TFeedList> FeedList)
{
    if (!FeedList)
        return;
    const QString name = FeedList->FeedListName;
    FFeedListDictionary[name] = std::move(FeedList);
}

void TFeedListCollection::RemoveFeedList(const QString& FeedListName)
{
    FFeedListDictionary.erase(FeedListName);
}

std::shared_ptr<TFeedList> TFeedListCollection::GetFeedList(const QString& FeedListName) const
{
    const auto it = FFeedListDictionary.find(FeedListName);
    return it == FFeedListDictionary.end() ? nullptr : it->second;
}

bool TFeedListCollection::HasFeedList(const QString& FeedListName) const
{
    return FFeedListDictionary.count(FeedListName) != 0;
}

void TFeedListCollection::Clear()
{
    FFeedListDictionary.clear();
}

void TFeedListCollection::GetFeedListNameList(QStringList& sl) const
{
    QStringList names;
    for (const auto& [name, list] : FFeedListDictionary)
        names << list->FeedListName;
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return CompareTextLocaleNoCase(a, b) < 0; });
    sl << names;
}

void TFeedListCollection::GetFeedListCopy(const QString& FeedListName, TFeedList* TargetList) const
{
    if (!TargetList)
        return;
    const std::shared_ptr<TFeedList> source = GetFeedList(FeedListName);
    if (!source || source.get() == TargetList)
        return;
    source->SelectAllFeeds();
    TargetList->Clear();
    TargetList->TransferSelectedFeedInfos(*source);
    TargetList->ClearKilos();
    TargetList->ClearFeedSelections();
}

void TFeedListCollection::Savetofile(const QString& FileName) const
{
    QStringList lines;
    FeedListCollectionAsXML(lines, 2);
    QString text = QLatin1String(kXmlDeclaration) + QStringLiteral(" \r");
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    SaveBytesToFile(FileName, text.toUtf8());
}

void TFeedListCollection::LoadFromFile(const QString& FileName)
{
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromFile(FileName, document, &error))
        throw ELynvaleException(T("CouldNotReadFeedListCollectionTxt") + u' ' + FileName +
                                QStringLiteral("\r\n") + error);
    const QDomElement root = document.documentElement();
    if (root.tagName() == QStringLiteral("FeedListCollection"))
        LoadFromXMLNode(root);
}

void TFeedListCollection::LoadQuickListFile(const QString& FileName)
{
    FDamagedAtLoad = false;
    if (!QFileInfo::exists(FileName))
        return;
    QFile file(FileName);
    QByteArray bytes;
    QString error;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    else
        error = file.errorString();
    file.close();
    QDomDocument document;
    if (error.isEmpty() && LoadXmlDocumentFromText(DecodeTextAutoDetect(bytes), document, &error)
        && document.documentElement().tagName() != QLatin1String("FeedListCollection"))
        error = QStringLiteral("The document element is \"") + document.documentElement().tagName()
                + QStringLiteral("\", not \"FeedListCollection\".");
    if (!error.isEmpty()) {
        FDamagedAtLoad = true;
        const QString message = ReportCorruptXmlFile(FileName, error);
        ErrorLog(message);
        UserNotifier().ShowMessage(message);
        return;
    }
    QStringList unread;
    int position = 0;
    const QString tag = QStringLiteral("FeedList");
    for (QDomElement child = document.documentElement().firstChildElement(tag); !child.isNull();
         child = child.nextSiblingElement(tag)) {
        ++position;
        unread << TakeOutUnreadableFeedListValues(child);
        auto list = std::make_shared<TFeedList>();
        try {
            list->LoadFromXMLNode(child);
        } catch (const std::exception& e) {
            unread << QStringLiteral("FeedList %1: ").arg(position) + QString::fromUtf8(e.what());
            continue;
        }
        AddFeedList(std::move(list));
    }
    if (!unread.isEmpty()) {
        const QString message = ReportUnreadValues(FileName, bytes, unread);
        ErrorLog(message);
        UserNotifier().ShowMessage(message);
    }
}

void TFeedListCollection::FeedListCollectionAsXML(QStringList& Sl, int Indent) const
{
    Sl << XmlIndent(Indent) + QStringLiteral("<FeedListCollection>");
    for (const auto& [name, list] : FFeedListDictionary)
        list->FeedListAsXML(Sl, Indent + 2);
    Sl << XmlIndent(Indent) + QStringLiteral("</FeedListCollection>");
}

void TFeedListCollection::LoadFromXMLNode(const QDomNode& FeedListCollectionNode)
{
    const QString tag = QStringLiteral("FeedList");
    for (QDomElement child = FeedListCollectionNode.firstChildElement(tag); !child.isNull();
         child = child.nextSiblingElement(tag)) {
        auto list = std::make_shared<TFeedList>();
        list->LoadFromXMLNode(child);
        AddFeedList(std::move(list));
    }
}

QString TFeedListCollection::FeedListCollectionAsXMLString() const
{
    QStringList lines;
    FeedListCollectionAsXML(lines, 0);
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString TFeedListCollection::Testreport() const
{
    QStringList names;
    GetFeedListNameList(names);
    QString text = QStringLiteral("FeedListCollection\r\nCount = ") + QString::number(Count()) +
                   QStringLiteral("\r\n");
    for (const QString& name : names)
        text += name + QStringLiteral("\r\n");
    return text;
}

std::map<int, std::unique_ptr<TFeedSortItem>>& GFeedSortDict()
{
    static std::map<int, std::unique_ptr<TFeedSortItem>> dictionary;
    static const bool resetRegistered = RegisterProgramStateReset([] { dictionary.clear(); });
    (void)resetRegistered;
    return dictionary;
}

void BuildFeedSortDict(const TFeedList& FeedList)
{
    auto& dictionary = GFeedSortDict();
    dictionary.clear();
    if (!GFeedCollection())
        return;
    for (const int id : FeedList.FeedIDs()) {
        const TFeedPropertiesPtr properties = GFeedCollection()->GetFeedProperties(id);
        if (!properties)
            continue;
        auto item = std::make_unique<TFeedSortItem>();
        item->FeedID = id;
        item->FeedType = properties->FeedType;
        item->FeedName = properties->FeedName;
        item->FeedGroupID = FeedGroupIndexOfFeedType(properties->FeedType);
        dictionary[id] = std::move(item);
    }
}
