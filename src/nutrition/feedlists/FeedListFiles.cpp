#include "FeedListFiles.h"
#include "foundation/text/LineEnds.h"

#include "foundation/text/ComRut.h"
#include "foundation/text/TextFileCodec.h"
#include "foundation/text/uBase64.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "nutrition/feedlists/FeedListChanges.h"
#include "nutrition/feedlists/uFeedList.h"
#include "foundation/settings/uLogs.h"
#include "foundation/server/uServerBase.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QStringDecoder>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace {

// Whether the list's window keeps a mirror (below).
bool HasMirror(const TFeedList& FeedList);

QString LinesWithCRLF(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + KCRLF;
    return text;
}

// A number as the readers take it (the first "," as "."), or no text at all.
bool ReadableIntegerText(const QString& Text)
{
    try {
        StrToInt(Text.trimmed());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// ---- file names -------------------------------------------------------------------

QString FeedListObjectFileName(const TFeedList& FeedList)
{
    return SafeFileNamePart(FeedList.FeedListName) + QStringLiteral(".xml");
}

QString FeedListFilePath()
{
    return TPreferences::FeedsFolder();
}

QString FeedListFileName(const TFeedList& FeedList)
{
    return TPreferences::FeedsFolder() + FeedListObjectFileName(FeedList);
}

QString GlobalFeedlistFileName(const TFeedList& FeedList)
{
    return TPreferences::FeedsDirectory() + FeedListObjectFileName(FeedList);
}

namespace {

// This run's mark in the names of files kept only while it runs: a file that another run
// left behind (a crash) never bears it.
const QString& FeedListRunMark()
{
    static const QString mark = QUuid::createUuid().toString(QUuid::Id128).left(16);
    return mark;
}

}  // namespace

QString MirrorFileName(const TFeedList& FeedList)
{
    return TPreferences::TempFolder() + QStringLiteral("FeedListMirror_") + FeedListRunMark() + u'_' +
           QString::number(FeedList.RunSerial()) + QStringLiteral(".xml");
}

QString ExportImportFileName(const TFeedList& FeedList)
{
    return TPreferences::ExportImportFolder() + SafeFileNamePart(FeedList.FeedListName) +
           QStringLiteral("_FeedsExportImport.xml");
}

// ---- element forms ----------------------------------------------------------------

QString FeedListAsXMLText(const TFeedList& FeedList)
{
    QStringList lines;
    FeedList.FeedListAsXML(lines, 2);
    return LinesWithCRLF(lines);
}

namespace {

// The declaration and Element, written through the one save routine; a failure is told.
// A list's file: the declaration and the element.
QByteArray FeedListFileBytes(const QString& Element)
{
    return (QLatin1String(kXmlDeclaration) + QStringLiteral(" ") + KCRLF + Element).toUtf8();
}

bool SaveFeedListText(const QString& Element, const QString& FileName)
{
    try {
        SaveBytesToFile(FileName, FeedListFileBytes(Element));
    } catch (const ELynvaleException&) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + QStringLiteral(" ") +
                                   TranslateText(QStringLiteral("CouldNotSaveTxt")) + QStringLiteral(": ") +
                                   KCRLF + FileName);
        return false;
    }
    return true;
}

}  // namespace

void FeedListAsTLynvaleXMLObjectXML(const TFeedList& FeedList, QStringList& sl, int Indent)
{
    const QString inner = XmlIndent(Indent + 2);
    sl << XmlIndent(Indent) + QStringLiteral("<FeedList>");
    sl << inner + XmlElement(QStringLiteral("FeedListName"), FeedList.FeedListName);
    sl << inner + XmlElement(QStringLiteral("DateTimeStamp"),
                             FloatToFixedRightAligned(14, 7, DateTimeToDelphiSerial(FeedList.LastUpdated()))
                                 .trimmed());
    sl << inner + XmlElement(QStringLiteral("IsGuarantyFeedList"), BoolToText(FeedList.IsGuarantyFeedList));
    sl << inner + XmlElement(QStringLiteral("MixFeedListTagText"), BoolToText(FeedList.IsMixFeedList));
    sl << inner + QStringLiteral("<FeedInfos>");
    for (const int id : FeedList.FeedIDs())
        FeedList.GetInfo(id)->FeedInfoAsTLynvaleXMLObjectXML(sl, Indent + 4, id);
    sl << inner + QStringLiteral("</FeedInfos>");
    sl << XmlIndent(Indent) + QStringLiteral("</FeedList>");
}

// ---- the list's file --------------------------------------------------------------

bool SaveFeedListToFile(TFeedList& FeedList, const QString& FileName)
{
    if (!HasUnstoredWindowChange(FeedList))
        return StoreFeedListToFile(FeedList, FileName);
    // The window still asks about its change; its No goes back to the mirror.
    const std::unique_ptr<TFeedList> stored = LastStoredCopy(FeedList);
    return SaveFeedListText(FeedListAsXMLText(stored ? *stored : FeedList), FileName);
}

bool FeedListTakesChange(TFeedList& FeedList, const std::function<void(TFeedList&)>& Change)
{
    Change(FeedList);
    FeedListChanged(&FeedList);
    ApplyToMirrorXML(FeedList, Change);
    if (FeedList.IsStableFeedList || FeedList.IsQuickFeedList)
        return true;
    return SaveFeedListToFile(FeedList, FeedListFileName(FeedList));
}

bool StoreFeedListToFile(TFeedList& FeedList, const QString& FileName)
{
    if (!SaveFeedListText(FeedListAsXMLText(FeedList), FileName))
        return false;
    FeedList.StartChecksum = FeedList.CheckSumNow();
    // What was saved is what the open window's No goes back to.
    if (HasMirror(FeedList))
        SaveMirrorXMLFile(FeedList);
    return true;
}

void LoadFeedListFromFile(TFeedList& FeedList, const QString& FileName)
{
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromFile(FileName, document, &error))
        throw ELynvaleException(T("CouldNotReadFeedListFileTxt") + u' ' + FileName + KCRLF + error);
    const QDomElement root = document.documentElement();
    if (root.tagName() == QStringLiteral("FeedList"))
        FeedList.LoadFromXMLNode(root);
}

QStringList TakeOutUnreadableFeedListValues(QDomElement& FeedList)
{
    QStringList values;
    const QDomElement nameElement = FeedList.firstChildElement(QStringLiteral("Name"));
    const QString listName = nameElement.isNull() ? QString() : DecodeBase64Text(nameElement.text());
    const auto note = [&values, &listName](const QString& Where, const QString& Text) {
        values << listName + QStringLiteral(": ") + Where + QStringLiteral(": ") + Text.left(80);
    };
    const QDomElement serverID = FeedList.firstChildElement(QStringLiteral("ServerID"));
    if (!serverID.isNull() && !ReadableIntegerText(serverID.text())) {
        note(QStringLiteral("ServerID"), serverID.text());
        FeedList.removeChild(serverID);
    }
    QDomElement lastUpdated = FeedList.firstChildElement(QStringLiteral("LastUpdated"));
    if (!lastUpdated.isNull() && !lastUpdated.text().trimmed().isEmpty()) {
        try {
            ParseDateTimeText(lastUpdated.text().trimmed());
        } catch (const std::exception&) {
            note(QStringLiteral("LastUpdated"), lastUpdated.text());
            FeedList.removeChild(lastUpdated);
        }
    }
    const QDomElement infos = FeedList.firstChildElement(QStringLiteral("FeedInfoList"));
    int position = 0;
    for (QDomElement info = infos.firstChildElement(); !info.isNull();) {
        QDomElement next = info.nextSiblingElement();
        ++position;
        const QString where = QStringLiteral("FeedInfo %1").arg(position);
        const QDomElement id = info.firstChildElement(QStringLiteral("FeedID"));
        if (id.isNull() || !ReadableIntegerText(id.text())) {
            note(where + QStringLiteral(": FeedID"), id.text());
            FeedList.firstChildElement(QStringLiteral("FeedInfoList")).removeChild(info);
            info = next;
            continue;
        }
        // A Kilo or Price that is no number stays: the entry reads it as 0 and keeps its text.
        for (const QString& tag : {QStringLiteral("Kilo"), QStringLiteral("Price")}) {
            const QDomElement value = info.firstChildElement(tag);
            if (!value.isNull() && UnreadableNumberText(value.text()))
                note(where + QStringLiteral(" (") + id.text().trimmed() + QStringLiteral("): ") + tag, value.text());
        }
        info = next;
    }
    return values;
}

bool HoldsNoXmlText(const QString& FileName, QString* Why)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The start decides, in the encoding an XML reader finds there (a byte-order mark, or
    // a "<" in a wide form; UTF-8 otherwise): a document begins with "<".
    const QByteArray head = file.read(4096);
    QStringDecoder decoder(QStringConverter::encodingForData(head, u'<').value_or(QStringConverter::Utf8));
    const QString text = decoder(head);
    qsizetype first = 0;
    while (first < text.size() && (text[first] == u' ' || text[first] == u'\t' || text[first] == u'\r'
                                   || text[first] == u'\n' || text[first] == QChar(0xFEFF)))
        ++first;
    QString why;
    if (first == text.size())
        why = head.isEmpty() ? T("FileIsEmptyTxt") : T("FileHoldsOnlyBlanksTxt");
    else if (text[first] != u'<')
        why = T("FileHoldsNoXmlTextTxt");
    if (Why)
        *Why = why;
    return !why.isEmpty();
}

TFeedListFileRead ReadFeedListFileForTree(TFeedList& FeedList, const QString& FileName)
{
    QFile file(FileName);
    QByteArray bytes;
    QString error;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    else
        error = file.errorString();
    QDomDocument document;
    if (error.isEmpty() && LoadXmlDocumentFromText(DecodeTextAutoDetect(bytes), document, &error)) {
        QDomElement root = document.documentElement();
        const QString tag = root.tagName();
        if (tag == QLatin1String("FeedListCollection") || tag == QLatin1String("FeedListExport"))
            return TFeedListFileRead::OtherKind;
        if (tag != QLatin1String("FeedList")) {
            error = QStringLiteral("The document element is \"") + tag + QStringLiteral("\", not \"FeedList\".");
        } else {
            const QStringList unread = TakeOutUnreadableFeedListValues(root);
            try {
                FeedList.LoadFromXMLNode(root);
            } catch (const std::exception& e) {
                FeedList.FeedListName.clear();
                error = QString::fromUtf8(e.what());
            }
            if (!FeedList.FeedListName.trimmed().isEmpty()) {
                if (!unread.isEmpty()) {
                    QString copy;
                    UserNotifier().ShowMessage(ReportUnreadValues(FileName, bytes, unread, &copy));
                    // With the untouched bytes kept, the file holds what was read: the values
                    // left out go, a Kilo or Price that is no number stays as it stood.
                    if (!copy.isEmpty())
                        SaveFeedListToFile(FeedList, FileName);
                }
                return TFeedListFileRead::List;
            }
            FeedList.Clear();
            if (error.isEmpty())
                error = QStringLiteral("The feed list has no name.");
        }
    }
    const QString message = ReportCorruptXmlFile(FileName, error);
    ErrorLog(message);
    UserNotifier().ShowMessage(message);
    return TFeedListFileRead::Damaged;
}

// ---- memory streams ---------------------------------------------------------------

void SaveFeedListToStream(const TFeedList& FeedList, QByteArray& Stream)
{
    const QString text = QLatin1String(kXmlDeclaration) + QStringLiteral(" ") + KCRLF + KCRLF +
                         FeedListAsXMLText(FeedList);
    Stream = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void LoadFeedListFromStream(TFeedList& FeedList, const QByteArray& Stream)
{
    const QString invalid = TranslateText(QStringLiteral("InvalidTxt")) + QStringLiteral(" ") +
                            TranslateNoun(QStringLiteral("FeedListTxt")) + QStringLiteral(" XML-stream");
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromText(StreamToUtf8String(Stream), document, &error)) {
        UserNotifier().ShowMessage(error + KCRLF + invalid);
        return;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QStringLiteral("FeedList")) {
        UserNotifier().ShowMessage(invalid);
        return;
    }
    FeedList.LoadFromXMLNode(root);
}

// ---- the mirror copy --------------------------------------------------------------

namespace {

// Every mirror's text by its file name: a file that cannot be written (a full disk) loses
// nothing, as the horse window's snapshots.
QHash<QString, QByteArray>& MirrorTexts()
{
    static QHash<QString, QByteArray> texts;
    static const bool registered = RegisterProgramStateReset([] { texts.clear(); });
    (void)registered;
    return texts;
}

bool SaveMirrorText(const TFeedList& FeedList, const QString& FileName)
{
    QStringList lines;
    FeedList.FeedListAsXML(lines, 2, TFeedList::TWrittenEntries::Every);
    const QByteArray text = FeedListFileBytes(LinesWithCRLF(lines));
    MirrorTexts().insert(FileName, text);
    try {
        SaveBytesToFile(FileName, text);
    } catch (const ELynvaleException& e) {
        // An older file would be taken for the copy in memory.
        QFile::remove(FileName);
        ErrorLog(QStringLiteral("Feed list mirror kept in memory only: ") + FileName + QStringLiteral(": ") +
                 e.Message());
    }
    return true;
}

bool HasMirror(const TFeedList& FeedList)
{
    const QString fileName = MirrorFileName(FeedList);
    return MirrorTexts().contains(fileName) || QFileInfo::exists(fileName);
}

// Into becomes the mirror of FeedList (the copy in memory, else its file); raises when it
// cannot be read.
void LoadMirror(TFeedList& Into, const TFeedList& FeedList)
{
    const QString fileName = MirrorFileName(FeedList);
    const auto text = MirrorTexts().constFind(fileName);
    if (text == MirrorTexts().constEnd()) {
        LoadFeedListFromFile(Into, fileName);
        return;
    }
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromText(StreamToUtf8String(*text), document, &error))
        throw ELynvaleException(T("CouldNotReadFeedListFileTxt") + u' ' + fileName + KCRLF + error);
    if (document.documentElement().tagName() == QStringLiteral("FeedList"))
        Into.LoadFromXMLNode(document.documentElement());
}

}  // namespace

bool SaveMirrorXMLFile(const TFeedList& FeedList)
{
    return SaveMirrorText(FeedList, MirrorFileName(FeedList));
}

void DeleteMirrorXMLFile(const TFeedList& FeedList)
{
    const QString fileName = MirrorFileName(FeedList);
    MirrorTexts().remove(fileName);
    if (QFileInfo::exists(fileName))
        QFile::remove(fileName);
}

// ---- the mirror copy (continued) --------------------------------------------------------

bool ReloadMirrorXML(TFeedList& FeedList)
{
    const QString mirror = MirrorFileName(FeedList);
    if (!HasMirror(FeedList))
        return false;
    TFeedList saved;
    try {
        LoadMirror(saved, FeedList);
    } catch (const std::exception&) {
        UserNotifier().ShowMessage(T("NoBackupFileTxt") + KCRLF + mirror);
        return false;
    }
    if (const std::shared_ptr<TFeedCollection> userFeeds = GUserFeedCollection()) {
        for (const int id : FeedList.FeedIDs())
            if (id < 0 && !saved.HasFeedID(id) && userFeeds->HasFeed(id))
                userFeeds->RemoveFeed(id);
    }
    // A rename since the copy was written was stored at once; it is not the window's to undo.
    const QString name = FeedList.FeedListName;
    FeedList.Clear();
    try {
        LoadMirror(FeedList, FeedList);
    } catch (const std::exception&) {
        // Read a moment ago; should it fail now, the list takes the copy already read.
        for (const int id : saved.FeedIDs())
            FeedList.Add(id, std::make_unique<TFeedInfo>(*saved.GetInfo(id)));
    }
    FeedList.FeedListName = name;
    return true;
}

bool HasUnstoredWindowChange(const TFeedList& FeedList)
{
    // The mirror first: the checksum makes every entry of a list without a window.
    return HasMirror(FeedList) && FeedList.CheckSumNow() != FeedList.StartChecksum;
}

namespace {

// The list's mirror read, under the list's name; null without a mirror or when it cannot be
// read (told when Tell).
std::unique_ptr<TFeedList> ReadMirror(const TFeedList& FeedList, bool Tell)
{
    const QString mirror = MirrorFileName(FeedList);
    if (!HasMirror(FeedList))
        return nullptr;
    auto copy = std::make_unique<TFeedList>();
    try {
        LoadMirror(*copy, FeedList);
    } catch (const std::exception&) {
        if (Tell)
            UserNotifier().ShowMessage(T("NoBackupFileTxt") + KCRLF + mirror);
        return nullptr;
    }
    copy->FeedListName = FeedList.FeedListName;
    return copy;
}

}  // namespace

std::unique_ptr<TFeedList> LastStoredCopy(const TFeedList& FeedList)
{
    std::unique_ptr<TFeedList> copy = ReadMirror(FeedList, false);
    if (!copy)
        return nullptr;
    copy->IsStableFeedList = FeedList.IsStableFeedList;
    copy->IsGuarantyFeedList = FeedList.IsGuarantyFeedList;
    copy->IsUserFeedList = FeedList.IsUserFeedList;
    copy->IsOpenSourceFeedList = FeedList.IsOpenSourceFeedList;
    copy->IsQuickFeedList = FeedList.IsQuickFeedList;
    return copy;
}

std::unique_ptr<TFeedList> LastStoredWhenWindowChanged(const TFeedList& FeedList)
{
    return HasUnstoredWindowChange(FeedList) ? LastStoredCopy(FeedList) : nullptr;
}

std::unique_ptr<TFeedList> ApplyToMirrorXML(TFeedList& FeedList, const std::function<void(TFeedList&)>& Change)
{
    std::unique_ptr<TFeedList> copy = ReadMirror(FeedList, true);
    if (!copy)
        return nullptr;
    const QString mirror = MirrorFileName(FeedList);
    const auto before = static_cast<std::uint32_t>(copy->CheckSumNow());
    Change(*copy);
    const auto after = static_cast<std::uint32_t>(copy->CheckSumNow());
    if (!SaveMirrorText(*copy, mirror))
        return nullptr;
    FeedList.StartChecksum =
        static_cast<int>(static_cast<std::uint32_t>(FeedList.StartChecksum) + after - before);
    return copy;
}

// ---- export -------------------------------------------------------------------------

void FeedListAsExportXML(const TFeedList& FeedList, QStringList& sl, int Indent)
{
    sl << XmlIndent(Indent) + QStringLiteral("<FeedListExport>");
    QStringList listLines;
    FeedList.FeedListAsXML(listLines, Indent + 2);
    sl << listLines;

    // The feeds of exactly the entries that the FeedList element holds.
    std::vector<std::unique_ptr<TFeed>> copies;
    QDomDocument written;
    if (GFeedCollection() && LoadXmlDocumentFromText(JoinCrLf(listLines), written)) {
        const QDomElement infos = written.documentElement().firstChildElement(QStringLiteral("FeedInfoList"));
        for (QDomElement info = infos.firstChildElement(); !info.isNull(); info = info.nextSiblingElement()) {
            bool ok = false;
            const int id = info.firstChildElement(QStringLiteral("FeedID")).text().trimmed().toInt(&ok);
            if (!ok || id == 0)
                continue;
            std::unique_ptr<TFeed> copy = GFeedCollection()->GetFeedCopy(id);
            if (!copy)
                continue;
            copy->ExpressPerKGDM();
            copy->SetVarnholdID(id);
            copies.push_back(std::move(copy));
        }
    }
    QList<const TFeed*> feeds;
    for (const auto& copy : copies)
        feeds << copy.get();
    sl << QString();
    FeedCollectionElementLines(sl, Indent + 2, feeds);
    sl << XmlIndent(Indent) + QStringLiteral("</FeedListExport>");
}

QString FeedListSavedMessage(const TFeedList& FeedList, const QString& FileName)
{
    return FeedList.FeedListName + QStringLiteral(" ") + TranslateTextLowerFirst(QStringLiteral("SavedAsTxt")) +
           QStringLiteral(":") + KCRLF + FileName;
}

QString SaveFeedListAsExportFile(const TFeedList& FeedList)
{
    QStringList lines;
    FeedListAsExportXML(FeedList, lines, 0);
    const QString fileName = ExportImportFileName(FeedList);
    SaveBytesToFile(fileName, QByteArray("\xEF\xBB\xBF") + LinesWithCRLF(lines).toUtf8());
    UserNotifier().ShowMessage(FeedListSavedMessage(FeedList, fileName));
    return fileName;
}

bool IsXMLExportFile(const QString& FileName)
{
    QDomDocument document;
    return LoadXmlDocumentFromFile(FileName, document) &&
           document.documentElement().tagName() == QStringLiteral("FeedListExport");
}

// ---- import -------------------------------------------------------------------------

int FirstFreeLocalFeedID()
{
    int lowest = 0;      // every ID in use
    int lowestLocal = 0; // those of the local range
    const auto see = [&](int ID) {
        lowest = std::min(lowest, ID);
        if (ID > KFirstServerUserFeedID)
            lowestLocal = std::min(lowestLocal, ID);
    };
    const auto consider = [&](const std::shared_ptr<TFeedCollection>& collection) {
        if (!collection)
            return;
        for (const auto& entry : collection->FeedDict())
            see(entry.first);
        for (const auto& entry : collection->FeedPropertiesDictionary())
            see(entry.first);
    };
    consider(GFeedCollection());
    consider(GUserFeedCollection());
    consider(GOfflineUserFeedCollection());
    if (lowestLocal - 1 > KFirstServerUserFeedID)
        return lowestLocal - 1;
    return lowest - 1;
}

QString OfflineUserFeedFileName()
{
    return TPreferences::OffLineFolder() + QStringLiteral("OffLineUserFeedCollection.xml");
}

TFeedCollection& OfflineUserFeedCollection()
{
    std::shared_ptr<TFeedCollection>& collection = GOfflineUserFeedCollection();
    if (collection)
        return *collection;
    collection = std::make_shared<TFeedCollection>();
    const QString fileName = OfflineUserFeedFileName();
    collection->SetCollFileName(fileName);
    const QFileInfo info(fileName);
    if (info.exists() && info.isFile()) {
        // Feeds of an earlier offline run, not yet uploaded: kept, and saved again with
        // the new ones. A damaged file is moved aside before any save can replace it.
        if (IsFeedCollectionFile(fileName))
            LoadFromFileClearText(*collection, fileName);
        else
            UserNotifier().ShowMessage(ReportCorruptXmlFile(fileName, QStringLiteral("No feed collection")));
    }
    return *collection;
}

namespace {

// The imported feed (values per kg DM) as a feed of the working collection (per kg feed).
std::shared_ptr<TFeed> AsWorkingFeed(const TFeed& Imported, int FeedID)
{
    std::shared_ptr<TFeed> feed(Imported.GetFeedCopy());
    feed->ExpressPerKGFeed();
    feed->SetVarnholdID(FeedID);
    return feed;
}

// The same feed: same name and a compatible analysis (both compared per kg feed).
bool IsSameFeed(const TFeed& Local, const TFeed& Imported)
{
    const std::shared_ptr<TFeed> imported = AsWorkingFeed(Imported, Imported.VarnholdID());
    return Local.FeedName() == imported->FeedName() && Local.IsCompatible(*imported);
}

// Keeps an imported feed (values per kg DM) that has a new local ID: it waits in
// OfflineUserFeedCollection() for the next online start (saved when that collection has
// a file) and joins the working collection. True when it was put in the waiting list.
bool KeepLocalFeed(const TFeed& Imported, int FeedID)
{
    bool waiting = false;
    TFeedCollection& offline = OfflineUserFeedCollection();
    if (!offline.IsFeedIDInFeedDictionary(FeedID)) {
        std::shared_ptr<TFeed> copy(Imported.GetFeedCopy());
        copy->SetVarnholdID(FeedID);
        offline.AddFeed(FeedID, copy);
        waiting = true;
    }
    if (GFeedCollection())
        GFeedCollection()->AddFeed(FeedID, AsWorkingFeed(Imported, FeedID));
    return waiting;
}

void SaveWaitingFeeds()
{
    if (GOfflineUserFeedCollection() && !GOfflineUserFeedCollection()->CollFileName().isEmpty())
        SaveUserFeedsToFile(*GOfflineUserFeedCollection());
}

}  // namespace

void KeepUserFeedMadeOffline(const TFeed& Feed, int FeedID)
{
    KeepLocalFeed(Feed, FeedID);
    SaveWaitingFeeds();
}

void LoadFromXMLExportNodeWithFeedCollection(TFeedList& FeedList, const QDomNode& FeedListExportNode,
                                             TFeedCollection& ImportFeedCollection)
{
    try {
        const QDomElement node = FeedListExportNode.toElement();
        const QDomElement list = node.firstChildElement(QStringLiteral("FeedList"));
        if (!list.isNull())
            FeedList.LoadFromXMLNode(list);
        const QDomElement collection = node.firstChildElement(QStringLiteral("FeedCollection"));
        if (!collection.isNull())
            LoadFeedCollectionFromXMLNode(ImportFeedCollection, collection);
    } catch (const std::exception&) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) +
                                   u' ' + T("LoadingFeedListExportFileTxt"));
    }
    FeedList.SetServerID(0);
}

void ImportFromXMLExportFile(TFeedList& FeedList, const QString& FileName)
{
    const QString m = TranslateText(QStringLiteral("CouldNotOpenTxt")) + QStringLiteral(" xml-file");
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromFile(FileName, document, &error)) {
        UserNotifier().ShowMessage(m + KCRLF + FileName + KCRLF + KCRLF + error);
        return;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QStringLiteral("FeedListExport")) {
        UserNotifier().ShowMessage(m + KCRLF + FileName);
        return;
    }
    try {
        ImportFromXMLExportNode(FeedList, root);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(m + KCRLF + FileName + KCRLF + KCRLF + QString::fromUtf8(e.what()));
    }
}

namespace {

// The mapping of the open import scope; null without one.
QMap<int, int>*& ImportScopeMapping()
{
    static QMap<int, int>* mapping = nullptr;
    return mapping;
}

}

TFeedImportScope::TFeedImportScope()
{
    if (!ImportScopeMapping()) {
        ImportScopeMapping() = new QMap<int, int>();
        FOwner = true;
    }
}

TFeedImportScope::~TFeedImportScope()
{
    if (FOwner) {
        delete ImportScopeMapping();
        ImportScopeMapping() = nullptr;
    }
}

void ImportFromXMLExportNode(TFeedList& FeedList, const QDomNode& FeedListExportNode)
{
    TFeedCollection imported;
    LoadFromXMLExportNodeWithFeedCollection(FeedList, FeedListExportNode, imported);
    QMap<int, int> renumber;
    int nextLocal = FirstFreeLocalFeedID();
    bool offlineFeedsAdded = false;
    for (const auto& [id, feed] : imported.FeedDict()) {
        if (id == 0 || !feed)
            continue;
        if (QMap<int, int>* mapped = ImportScopeMapping(); mapped && mapped->contains(id)) {
            if (mapped->value(id) != id)
                renumber.insert(id, mapped->value(id));
            continue;
        }
        if (GFeedCollection() && GFeedCollection()->HasFeedProperty(id)) {
            if (id > 0)
                continue;
            // A local user feed under the same number is the same feed only when its
            // name and analysis agree; otherwise the imported one gets a number of its own.
            const TFeedPtr local = GFeedCollection()->GetFeed(id);
            if (local && IsSameFeed(*local, *feed))
                continue;
        }
        int newID = 0;
        if (ServerOnline())
            newID = imported.AddUserFeedToServer(UserAccount().UserID, id);
        if (newID == 0) {
            newID = nextLocal--;
            offlineFeedsAdded = KeepLocalFeed(*feed, newID) || offlineFeedsAdded;
        } else if (GFeedCollection()) {
            GFeedCollection()->AddFeed(newID, AsWorkingFeed(*feed, newID));
        }
        if (newID != id)
            renumber.insert(id, newID);
        if (QMap<int, int>* mapped = ImportScopeMapping())
            mapped->insert(id, newID);
    }
    if (offlineFeedsAdded)
        SaveWaitingFeeds();
    FeedList.ConvertFeedInfos(renumber);
}

void LoadFromXMLExportNode(TFeedList& FeedList, const QDomNode& FeedListExportNode)
{
    const QDomElement node = FeedListExportNode.toElement();
    const QDomElement listNode = node.firstChildElement(QStringLiteral("FeedList"));
    if (!listNode.isNull())
        FeedList.LoadFromXMLNode(listNode);

    const std::shared_ptr<TFeedCollection> userFeeds = GUserFeedCollection();
    // Free IDs below every local ID, so an imported feed never takes the number of a
    // feed of this installation.
    const int firstFree = FirstFreeLocalFeedID();
    QList<int> freeIDs;
    for (int i = 0; i < FeedList.Count(); ++i)
        freeIDs << firstFree - i;

    TFeedCollection imported;
    const QDomElement collectionNode = node.firstChildElement(QStringLiteral("FeedCollection"));
    if (!collectionNode.isNull())
        LoadFeedCollectionFromXMLNode(imported, collectionNode);

    QStringList idNames;
    imported.Get_ID_FeedNameList(idNames);
    QStringList freeTexts;
    for (const int id : freeIDs)
        freeTexts << QString::number(id);
    ProgramLog(JoinCrLfTerminated(idNames) + KCRLF + QStringLiteral("FreeIDList") + KCRLF + JoinCrLf(freeTexts));

    const auto sameNamedCompatible = [&](const TFeed& feed) -> int {
        if (!userFeeds)
            return 0;
        const std::shared_ptr<TFeed> imported = AsWorkingFeed(feed, feed.VarnholdID());
        for (const auto& [id, local] : userFeeds->FeedDict())
            if (local && id != 0 && local->FeedName() == feed.FeedName() && local->IsCompatible(*imported))
                return local->VarnholdID();
        return 0;
    };

    struct TMatch {
        int Source;
        int Recipient;
        TFeedPtr Feed;
    };
    QList<TMatch> matches;
    int nextFree = 0;
    for (const int source : FeedList.FeedIDs()) {
        const auto it = imported.FeedDict().find(source);
        if (source == 0 || it == imported.FeedDict().end() || !it->second)
            continue;
        const TFeed& feed = *it->second;
        int recipient = 0;
        if (source > 0 && GFeedCollection() && GFeedCollection()->IsFeedIDInFeedDictionary(source))
            recipient = source;
        else if (const int same = sameNamedCompatible(feed))
            recipient = same;
        else
            recipient = firstFree - nextFree++;
        matches.append({source, recipient, it->second});
    }

    QStringList report = {QStringLiteral("ImportFromXMLExportNode: Matching IDs for feeds"),
                          QStringLiteral("In = SourceIDs,  Out = Recipient IDs"), QString()};
    for (const TMatch& match : matches)
        report << QStringLiteral("In   ") + QStringLiteral("%1").arg(match.Source, 6) + QStringLiteral("   Out   ") +
                      QStringLiteral("%1").arg(match.Recipient, 6) + QStringLiteral("   ") + match.Feed->FeedName();
    ProgramLog(JoinCrLf(report));

    std::map<int, std::unique_ptr<TFeedInfo>> rebuilt;
    for (const TMatch& match : matches)
        if (rebuilt.count(match.Recipient) == 0)
            rebuilt.emplace(match.Recipient, FeedList.GetInfoCopy(match.Source));
    FeedList.Clear();
    for (auto& [id, info] : rebuilt)
        FeedList.Add(id, std::move(info));

    if (userFeeds) {
        for (const TMatch& match : matches) {
            if (match.Recipient >= 0 || userFeeds->IsFeedIDInFeedDictionary(match.Recipient))
                continue;
            std::shared_ptr<TFeed> copy(match.Feed->GetFeedCopy());
            copy->SetVarnholdID(match.Recipient);
            ProgramLog(copy->ReportValuesAsXML());
            userFeeds->AddFeed(match.Recipient, copy);
        }
        QStringList after;
        userFeeds->Get_ID_FeedNameList(after);
        ProgramLog(QStringLiteral("After update: UserFeedCollection ") + KCRLF + JoinCrLf(after));
    } else {
        // Without a user feed collection the new feeds are kept as feeds made offline.
        bool waiting = false;
        for (const TMatch& match : matches)
            if (match.Recipient < 0 && !(GFeedCollection() && GFeedCollection()->HasFeedProperty(match.Recipient)))
                waiting = KeepLocalFeed(*match.Feed, match.Recipient) || waiting;
        if (waiting)
            SaveWaitingFeeds();
    }
}
