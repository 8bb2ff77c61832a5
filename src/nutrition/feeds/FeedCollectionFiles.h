#pragma once

#include "foundation/core/SafeFiles.h"
// The files of a feed collection: the collection file (OffLineFeedCollection.xml,
// OffLineUserFeedCollection.xml, GlobalFeedCollection.xml and any other), its reader,
// the file tests, and the name rule for files named after feeds and feed lists.
//
// The collection file, byte for byte: the UTF-8 byte-order mark; the declaration
// <?xml version="1.0" encoding="UTF-8"?>, " \r", "<FeedCollection>", " \r"; per feed
// " \r" and the feed's XML text (lines ended by CR LF); "</FeedCollection>" with
// nothing after it. The separators are a blank and a carriage return without line
// feed; readers go by the XML structure.
//
// Whole files are written through SaveFileAtomically: an existing file is replaced only when
// the new one was written completely.

#include <QByteArray>
#include <QDateTime>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TFeed;

// The declaration line of the program's XML files.
inline constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The bytes of a collection file holding the given feed XML texts in their order.
QByteArray FeedCollectionFileBytesOfTexts(const QStringList& FeedXmlTexts);

// Writes Bytes to FileName through SaveFileAtomically (the old file stays until the new one is
// complete). Raises ELynvaleException naming the file and the reason on failure.
void SaveBytesToFile(const QString& FileName, const QByteArray& Bytes);

// True when the file loads as an XML document whose root element is named exactly
// "FeedCollection"; false for a missing, unreadable or damaged file or another root.
bool IsFeedCollectionFile(const QString& FileName);
// True when FileName exists and its text, byte-order mark removed, begins with the
// declaration at the very first character.
bool HasSavedEncryptedCollectionFile(const QString& FileName);

// SafeFileNamePart lives in the foundation (SafeFiles.h).

// ---- the same forms over feeds -----------------------------------------------------
// A collection hands its feeds in as a list of pointers (in its dictionary's order).

// The collection file holding Feeds (each feed's FeedAsXMLString).
QByteArray FeedCollectionFileBytes(const QList<const TFeed*>& Feeds);
// The embedded element: Indent + "<FeedCollection>", every feed's Feed element at
// Indent + 2, Indent + "</FeedCollection>".
void FeedCollectionElementLines(QStringList& sl, int Indent, const QList<const TFeed*>& Feeds);
// New feeds read from the FeedCollection element: from its first child named "Feed"
// through every following "Feed" sibling, each with TFeed::LoadFeedFromXMLNode (a
// feed that reads only in part is kept as far as it was read; the feed reports it).
std::vector<std::unique_ptr<TFeed>> ReadFeedCollectionElement(const QDomElement& FeedCollectionNode);
// The feeds of a collection file. A missing file gives none, silently. A file that
// does not load shows "Could not load feedcollection xml-file " CR LF name CR LF the
// parser's message; another document element shows "Error in " name CR "Wrong
// DocumentElement " + its name; both give none.
std::vector<std::unique_ptr<TFeed>> ReadFeedCollectionFile(const QString& FileName);
// The object-XML export: UTF-8 with byte-order mark, lines ended by CR LF.
QByteArray FeedCollectionObjectXMLBytes(const QString& CollFileName, const QDateTime& LastUpdated,
                                        const QList<const TFeed*>& Feeds);
// The CSV table: the two header lines, then one line per feed (all nutrients).
QStringList FeedCollectionCSVLines(const QList<const TFeed*>& Feeds, bool UseDMValues);
// One XML file per feed in Folder, named SafeFileNamePart(name) + ".xml" (a name
// met twice gets " [ID]" before ".xml"); returns the number of files written. Raises
// ELynvaleException when a file cannot be written.
int WriteFeedFiles(const QString& Folder, const QList<const TFeed*>& Feeds);

// ---- a feed collection's files ---------------------------------------------------------
// Free functions over TFeedCollection (the operations of the collection's files).

class TFeedCollection;

// The held feeds in the collection's order.
QList<const TFeed*> HeldFeeds(const TFeedCollection& Collection);
// Writes the collection file with every held feed, replacing FileName only when the new
// file is complete. Failure raises ELynvaleException.
void SaveToNamedFileCleartext(const TFeedCollection& Collection, const QString& FileName);
// SaveToNamedFileCleartext(Collection, CollFileName).
void SaveToFileClearText(const TFeedCollection& Collection);
void SaveToFile(const TFeedCollection& Collection);
// Writes CollFileName with only the feeds of negative ID (the user's own), always per
// kg dry matter (a collection held per kg feed writes converted copies; its feeds do
// not change). On failure the old file stays, the message "<CouldNotSaveTxt>: " CR LF
// file CR LF reason is shown and the result is false.
bool SaveUserFeedsToFile(const TFeedCollection& Collection);
// Adds the feeds of a collection file (ReadFeedCollectionFile) under their IDs; a feed
// whose ID is held already is not taken. The collection keeps what it held.
void LoadFromFileClearText(TFeedCollection& Collection, const QString& FileName);
void LoadFromFileClearText(TFeedCollection& Collection);
void LoadFromFile(TFeedCollection& Collection);
// The embedded element: each held ID's feed taken with GetFeed; an ID that GetFeed
// cannot give is left out.
void FeedCollectionAsXML(TFeedCollection& Collection, QStringList& sl, int Indent);
// Adds the feeds of a FeedCollection element under their IDs.
void LoadFeedCollectionFromXMLNode(TFeedCollection& Collection, const QDomElement& FeedCollectionNode);
// Temp folder + "FeedCollectionV3_" + the active country + ".xml".
QString FeedCollectionObjectXMLFileName();
// Writes the object-XML export to FeedCollectionObjectXMLFileName.
void SaveAsTLynvaleXMLObjectXML(const TFeedCollection& Collection);
// One file per held feed in the active save folder, then the message
// "<n> files saved in <folder>".
void WriteIndividualXMLFeedFiles(const TFeedCollection& Collection);
// The CSV table: the header lines, then per catalogue name whose feed is held, its
// line; UTF-8 without byte-order mark, lines ended by CR LF. Failure raises
// ELynvaleException.
void SaveAsCSVFile(const TFeedCollection& Collection, const QString& FileName, bool UseDMValues);
// CollFileName exists.
bool HasSavedCollectionFile(const TFeedCollection& Collection);
bool HasSavedEncryptedCollectionFile(const TFeedCollection& Collection);
