/*
 * Builds and reads the stored forms of a whole feed collection: the collection file, an embedded
 * FeedCollection element, an object-XML export, a CSV table and one XML file per feed. Each writer
 * first gathers a list of const TFeed pointers, either through HeldFeeds or by looking feeds up by
 * ID or name. It hands that list to a builder that asks every feed for its own text, then passes
 * the bytes to SaveBytesToFile. Readers parse with LoadXmlDocumentFromFile, insist on a
 * FeedCollection root, create one TFeed per Feed child and add each to the collection under its
 * VarnholdID. Readers and SaveUserFeedsToFile report failures through UserNotifier; the other
 * savers let the exception travel to the caller.
 */
#include "FeedCollectionFiles.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/SafeFiles.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/xml/XMLRoutines.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// Put in front of the collection file and the object export, and stripped again before
// HasSavedEncryptedCollectionFile compares the start of a file.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");
// A blank and a carriage return with no line feed, placed after the declaration, after the root
// tag and before each feed.
const QString kSeparator = QStringLiteral(" \r");

}  // namespace

QByteArray FeedCollectionFileBytesOfTexts(const QStringList& FeedXmlTexts)
{
    // With texts A and B the result is declaration, sep, "<FeedCollection>", sep, sep, A, sep, B,
    // "</FeedCollection>". Each feed text ends in CR LF, so the closing tag starts a fresh line.
    // With no texts the closing tag follows the second separator directly.
    QString text = QLatin1String(kXmlDeclaration) + kSeparator +
                   QStringLiteral("<FeedCollection>") + kSeparator;
    for (const QString& feedXml : FeedXmlTexts)
        text += kSeparator + feedXml;
    text += QStringLiteral("</FeedCollection>");
    return kUtf8Bom + text.toUtf8();
}

void SaveBytesToFile(const QString& FileName, const QByteArray& Bytes)
{
    SaveFileAtomicallyOrRaise(FileName, Bytes);
}

bool IsFeedCollectionFile(const QString& FileName)
{
    QDomDocument document;
    // A file that is missing or does not parse gives false here, before the root name is looked
    // at.
    if (!LoadXmlDocumentFromFile(FileName, document))
        return false;
    return document.documentElement().tagName() == QStringLiteral("FeedCollection");
}

bool HasSavedEncryptedCollectionFile(const QString& FileName)
{
    if (!QFileInfo::exists(FileName))
        return false;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the first 64 bytes are read. That covers the three-byte mark plus the 38-character
    // declaration, so a shorter or differently starting file gives false.
    QByteArray head = file.read(64);
    if (head.startsWith(kUtf8Bom))
        head.remove(0, kUtf8Bom.size());
    return head.startsWith(QByteArray(kXmlDeclaration));
}

// ---- the same forms over feeds -----------------------------------------------------

QByteArray FeedCollectionFileBytes(const QList<const TFeed*>& Feeds)
{
    // FeedAsXMLString indents each Feed by two and ends every line with CR LF, which the layout in
    // FeedCollectionFileBytesOfTexts relies on.
    QStringList texts;
    for (const TFeed* feed : Feeds)
        texts << feed->FeedAsXMLString();
    return FeedCollectionFileBytesOfTexts(texts);
}

void FeedCollectionElementLines(QStringList& sl, int Indent, const QList<const TFeed*>& Feeds)
{
    // Unlike the file form, this adds no declaration and no separators, only indented lines for
    // embedding in a larger document.
    sl << XmlIndent(Indent) + QStringLiteral("<FeedCollection>");
    for (const TFeed* feed : Feeds)
        feed->FeedAsXML(sl, Indent + 2);
    sl << XmlIndent(Indent) + QStringLiteral("</FeedCollection>");
}

std::vector<std::unique_ptr<TFeed>> ReadFeedCollectionElement(const QDomElement& FeedCollectionNode)
{
    std::vector<std::unique_ptr<TFeed>> feeds;
    const QString tag = QStringLiteral("Feed");
    // Only direct children named Feed are visited; children with any other name are skipped.
    for (QDomElement child = FeedCollectionNode.firstChildElement(tag); !child.isNull();
         child = child.nextSiblingElement(tag)) {
        auto feed = std::make_unique<TFeed>();
        // The bool result is ignored, so a feed that failed partway is still kept with whatever
        // was read before the failure.
        feed->LoadFeedFromXMLNode(child);
        feeds.push_back(std::move(feed));
    }
    return feeds;
}

std::vector<std::unique_ptr<TFeed>> ReadFeedCollectionFile(const QString& FileName)
{
    // A missing file gives an empty result with no message, so a first start without a saved file
    // stays quiet.
    if (!QFileInfo::exists(FileName))
        return {};
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromFile(FileName, document, &error)) {
        UserNotifier().ShowMessage(T("CouldNotLoadFeedCollectionFileTxt") + QStringLiteral("\r\n") + FileName +
                                   QStringLiteral("\r\n") + error);
        return {};
    }
    const QDomElement root = document.documentElement();
    // When the document has no root, the text shown is the load-failure text instead of the
    // wrong-element text, because there is no tag name to report.
    if (root.tagName() != QStringLiteral("FeedCollection")) {
        UserNotifier().ShowMessage(T("ErrorInFileTxt") + u' ' + FileName + QStringLiteral("\r\n") +
                                   (root.isNull() ? T("CouldNotLoadFeedCollectionFileTxt")
                                                  : T("WrongDocumentElementTxt") + u' ' + root.tagName()));
        return {};
    }
    return ReadFeedCollectionElement(root);
}

QByteArray FeedCollectionObjectXMLBytes(const QString& CollFileName, const QDateTime& LastUpdated,
                                        const QList<const TFeed*>& Feeds)
{
    QStringList lines;
    lines << QLatin1String(kXmlDeclaration) << QStringLiteral("<FeedCollection>");
    // The file name and the time stamp come before the feeds. The time is written as a Delphi
    // serial number with seven decimals and trimmed of padding.
    lines << QStringLiteral("  ") + XmlElement(QStringLiteral("CollFileName"), CollFileName);
    lines << QStringLiteral("  ") +
                 XmlElement(QStringLiteral("DateTimeStamp"),
                            FloatToFixedRightAligned(14, 7, DateTimeToDelphiSerial(LastUpdated)).trimmed());
    lines << QStringLiteral("  <Feeds>");
    for (const TFeed* feed : Feeds)
        feed->FeedAsTLynvaleXMLObjectXML(lines, 4);
    lines << QStringLiteral("  </Feeds>") << QStringLiteral("</FeedCollection>");
    QString text;
    // Every line, the last one too, ends in CR LF, and the byte-order mark is placed in front as
    // in the collection file.
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return kUtf8Bom + text.toUtf8();
}

QStringList FeedCollectionCSVLines(const QList<const TFeed*>& Feeds, bool UseDMValues)
{
    QStringList lines;
    // CSV_ExcelFeedHeaders clears the list first, so it has to run before any feed line is
    // appended.
    TFeed::CSV_ExcelFeedHeaders(lines, UseDMValues);
    for (const TFeed* feed : Feeds)
        lines << feed->FeedAsCSV(UseDMValues, false);
    return lines;
}

int WriteFeedFiles(const QString& Folder, const QList<const TFeed*>& Feeds)
{
    QSet<QString> written;
    int count = 0;
    for (const TFeed* feed : Feeds) {
        // Two feeds named Hay give "Hay.xml" and "Hay" + " " + FeedIDInBrackets + ".xml". Folder
        // is joined without adding a separator, so it must already end in one.
        QString base = SafeFileNamePart(feed->FeedName());
        if (written.contains(base))
            base += QStringLiteral(" ") + feed->FeedIDInBrackets();
        written.insert(base);
        // Each file holds only the feed's XML text, with no declaration and no byte-order mark. A
        // failed write ends the loop with the exception, and the count is lost.
        SaveBytesToFile(Folder + base + QStringLiteral(".xml"), feed->FeedAsXMLString().toUtf8());
        ++count;
    }
    return count;
}

// ---- a feed collection's files ---------------------------------------------------------

QList<const TFeed*> HeldFeeds(const TFeedCollection& Collection)
{
    QList<const TFeed*> feeds;
    // Null entries in FeedDict are skipped; the order is whatever order FeedDict iterates in.
    for (const auto& [id, feed] : Collection.FeedDict())
        if (feed)
            feeds << feed.get();
    return feeds;
}

void SaveToNamedFileCleartext(const TFeedCollection& Collection, const QString& FileName)
{
    SaveBytesToFile(FileName, FeedCollectionFileBytes(HeldFeeds(Collection)));
}

void SaveToFileClearText(const TFeedCollection& Collection)
{
    SaveToNamedFileCleartext(Collection, Collection.CollFileName());
}

void SaveToFile(const TFeedCollection& Collection)
{
    // The saved file is always the cleartext collection file.
    SaveToFileClearText(Collection);
}

bool SaveUserFeedsToFile(const TFeedCollection& Collection)
{
    // converted owns the per-kg-DM copies, so the raw pointers pushed into feeds stay valid until
    // the write below is done.
    std::vector<std::unique_ptr<TFeed>> converted;
    QList<const TFeed*> feeds;
    for (const auto& [id, feed] : Collection.FeedDict()) {
        // Only feeds with a negative VarnholdID are kept; every feed of zero or above is left out
        // of the user file.
        if (!feed || feed->VarnholdID() >= 0)
            continue;
        // A collection already held per kg DM writes its own feeds. Otherwise each feed is copied
        // and converted with ExpressPerKGDM, which leaves the held feeds unchanged.
        if (Collection.FeedsExpressedPerKgDM()) {
            feeds << feed.get();
        } else {
            converted.push_back(feed->GetFeedCopy());
            converted.back()->ExpressPerKGDM();
            feeds << converted.back().get();
        }
    }
    // Only ELynvaleException is turned into a message and false; any other exception passes to the
    // caller.
    try {
        SaveBytesToFile(Collection.CollFileName(), FeedCollectionFileBytes(feeds));
    } catch (const ELynvaleException& e) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("CouldNotSaveTxt")) + QStringLiteral(": \r\n") +
                                   Collection.CollFileName() + QStringLiteral("\r\n") + e.Message());
        return false;
    }
    return true;
}

void LoadFromFileClearText(TFeedCollection& Collection, const QString& FileName)
{
    for (auto& feed : ReadFeedCollectionFile(FileName)) {
        // The ID is read in its own statement before the move, so it is never taken from a
        // moved-from pointer.
        const int id = feed->VarnholdID();
        Collection.AddFeed(id, TFeedPtr(std::move(feed)));
    }
}

void LoadFromFileClearText(TFeedCollection& Collection)
{
    LoadFromFileClearText(Collection, Collection.CollFileName());
}

void LoadFromFile(TFeedCollection& Collection)
{
    LoadFromFileClearText(Collection);
}

void FeedCollectionAsXML(TFeedCollection& Collection, QStringList& sl, int Indent)
{
    QList<int> ids;
    Collection.GetFeedIDList(ids);
    // held keeps a TFeedPtr for each feed while its raw pointer sits in feeds and the lines are
    // written. The order follows GetFeedIDList, and IDs that GetFeed cannot resolve are skipped.
    std::vector<TFeedPtr> held;
    QList<const TFeed*> feeds;
    for (const int id : ids)
        if (TFeedPtr feed = Collection.GetFeed(id)) {
            held.push_back(feed);
            feeds << feed.get();
        }
    FeedCollectionElementLines(sl, Indent, feeds);
}

void LoadFeedCollectionFromXMLNode(TFeedCollection& Collection, const QDomElement& FeedCollectionNode)
{
    for (auto& feed : ReadFeedCollectionElement(FeedCollectionNode)) {
        const int id = feed->VarnholdID();
        Collection.AddFeed(id, TFeedPtr(std::move(feed)));
    }
}

QString FeedCollectionObjectXMLFileName()
{
    // With active country 3 this gives TempFolder + "FeedCollectionV3_3.xml".
    return TPreferences::TempFolder() + QStringLiteral("FeedCollectionV3_") +
           QString::number(TPreferences::ActiveCountry()) + QStringLiteral(".xml");
}

void SaveAsTLynvaleXMLObjectXML(const TFeedCollection& Collection)
{
    SaveBytesToFile(FeedCollectionObjectXMLFileName(),
                    FeedCollectionObjectXMLBytes(Collection.CollFileName(), Collection.LastUpdated(),
                                                 HeldFeeds(Collection)));
}

void WriteIndividualXMLFeedFiles(const TFeedCollection& Collection)
{
    const QString folder = TPreferences::ActiveSaveFolder();
    const int count = WriteFeedFiles(folder, HeldFeeds(Collection));
    // The count fills the text's first placeholder and the folder its second. The message is only
    // reached when every file was written.
    UserNotifier().ShowMessage(T("FilesSavedInTxt").arg(count).arg(folder));
}

void SaveAsCSVFile(const TFeedCollection& Collection, const QString& FileName, bool UseDMValues)
{
    // Rows follow GetFeedNameList order, and names with no feed are left out. held keeps each
    // looked-up feed alive while its pointer is used.
    QStringList names;
    Collection.GetFeedNameList(names);
    std::vector<TFeedPtr> held;
    QList<const TFeed*> feeds;
    for (const QString& name : names)
        if (TFeedPtr feed = Collection.GetFeed(name)) {
            held.push_back(feed);
            feeds << feed.get();
        }
    QString text;
    for (const QString& line : FeedCollectionCSVLines(feeds, UseDMValues))
        text += line + QStringLiteral("\r\n");
    // Written without a byte-order mark, unlike the collection file.
    SaveBytesToFile(FileName, text.toUtf8());
}

bool HasSavedCollectionFile(const TFeedCollection& Collection)
{
    // Only existence is checked; the content is never read.
    return QFileInfo::exists(Collection.CollFileName());
}

bool HasSavedEncryptedCollectionFile(const TFeedCollection& Collection)
{
    return HasSavedEncryptedCollectionFile(Collection.CollFileName());
}
