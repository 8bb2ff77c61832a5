#pragma once
// The files of a feed list: its own file (the FeedList element after the declaration),
// the mirror copy in the temp folder from which unsaved changes are undone, the
// memory-stream form, the export file "<name>_FeedsExportImport.xml" that carries the
// list with copies of its feeds, and the import of such a file or element.
//
// The list's name becomes a file name only through SafeFileNamePart (no "/", no "..";
// two different names never share a file); the name itself lives on in the file's
// Base64 Name element.

#include <QByteArray>
#include <QDomNode>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TFeed;
class TFeedCollection;
class TFeedList;

// ---- file names ----
// SafeFileNamePart(FeedListName) + ".xml"
QString FeedListObjectFileName(const TFeedList& FeedList);
// The feeds folder.
QString FeedListFilePath();
// Feeds folder + FeedListObjectFileName.
QString FeedListFileName(const TFeedList& FeedList);
// FeedsDirectory + FeedListObjectFileName.
QString GlobalFeedlistFileName(const TFeedList& FeedList);
// Temp folder + "FeedListMirror_" + a mark of this run + "_" + the list's RunSerial +
// ".xml": the list's own, whatever its name and however it is renamed; a file left by
// another run is never taken for it.
QString MirrorFileName(const TFeedList& FeedList);
// Export folder + SafeFileNamePart(FeedListName) + "_FeedsExportImport.xml".
QString ExportImportFileName(const TFeedList& FeedList);

// ---- element forms ----
// The FeedList element at indent 2, lines ended by CR LF.
QString FeedListAsXMLText(const TFeedList& FeedList);
// The aggregate-object form (written by nothing else, read by nothing): FeedListName,
// DateTimeStamp (day serial, 7 decimals), IsGuarantyFeedList, MixFeedListTagText and
// the entries' Item forms under FeedInfos. Texts are escaped.
void FeedListAsTLynvaleXMLObjectXML(const TFeedList& FeedList, QStringList& sl, int Indent);

// ---- the list's file ----
// Every writer of a list's or a mix's file but the store of its own window. What the
// list's open window (a list window, a feed-mix calculator) can still decline stays out:
// while the window holds a change it has not stored (HasUnstoredWindowChange), the file
// gets the window's last stored version (LastStoredCopy) and the list, its StartChecksum
// and its mirror stay as they are, so the window still asks and its No still goes back.
// Otherwise as StoreFeedListToFile. False when the file could not be written (told).
bool SaveFeedListToFile(TFeedList& FeedList, const QString& FileName);
// The list's own store (its window's Yes, the calculator's save, the save of the open
// windows' data): writes the declaration, a blank, CR LF and the FeedList element at
// indent 2 (each line followed by CR LF), UTF-8 without byte-order mark, through
// SaveFileAtomically; then StartChecksum := CheckSumNow, and the list's mirror, when it
// has one (its window is open), is written anew: a No at the window's close goes back to
// this save. On failure the old file stays, the message "<ErrorTxt> <CouldNotSaveTxt>: "
// CR LF FileName is shown, StartChecksum is not changed and the result is false.
bool StoreFeedListToFile(TFeedList& FeedList, const QString& FileName);
// A change made to the list from outside its window (the mix put into the list, a price
// passed on): the list takes Change, and so does its open window's last stored version
// (ApplyToMirrorXML), so that the window's Yes and No both keep it and a window changed by
// nothing else still asks nothing. A list with a file of its own (neither a stable's nor a
// quick list, which their owners keep) is then written by SaveFeedListToFile: the
// window's last stored version with Change. False when that file could not be written.
bool FeedListTakesChange(TFeedList& FeedList, const std::function<void(TFeedList&)>& Change);
// Reads a file whose document element is "FeedList" into the list (entries are added
// to those held); another document element changes nothing. A missing or damaged
// file raises ELynvaleException with the file name and the parser's message.
void LoadFeedListFromFile(TFeedList& FeedList, const QString& FileName);

// The values of a FeedList element that the list's reader cannot read, each named
// "<list name>: <element>: <text>" (for an entry "<list name>: FeedInfo <n>: ..."): a
// ServerID or FeedID that is no whole number, a Kilo or Price that is no number, a
// LastUpdated that is no date. The ServerID, the LastUpdated and an entry without a
// readable FeedID leave the element, so that reading it afterwards raises nothing and
// shows nothing; a Kilo or Price stays (its entry reads it as 0 and keeps the text, which
// the list writes again). The caller keeps the untouched file and tells the user.
QStringList TakeOutUnreadableFeedListValues(QDomElement& FeedList);

// How a feed-list file of the feeds folder was read for the object tree.
enum class TFeedListFileRead {
    List,      // the list was read (values it could not read left out and told)
    OtherKind, // a file of another kind that names "FeedList" (the quick lists'
               // FeedListCollection, a FeedListExport): not a list, nothing said
    Damaged,   // no list could be read: the file was renamed "_Error" and told
};
// Whether a file of the feeds folder holds no XML text at all: it is empty, or its start
// (after a byte-order mark and blanks, in the encoding an XML reader would find) is not
// "<". Why gets the reason. Such a file is no file of the program any more, whatever its
// name.
bool HoldsNoXmlText(const QString& FileName, QString* Why = nullptr);

// Reads FileName into FeedList for the tree. A file that does not parse, whose document
// element is no FeedList, or whose list has no name is damaged: it is renamed to a free
// "_Error" name (its bytes kept) and the damaged-file message is shown, once, since the
// file leaves the feed lists' folder. A list with values its reader cannot read
// (TakeOutUnreadableFeedListValues) is read without them, its untouched file copied to a
// free "_Error" name (or the copy that already holds the same bytes), the values told in
// one message, and the file written again with what was read: the values left out are
// told once; a Kilo or Price that is no number stays in the file, and is told again at
// the next read, until a number takes its place.
TFeedListFileRead ReadFeedListFileForTree(TFeedList& FeedList, const QString& FileName);

// ---- memory streams ----
// Stream replaced by: UTF-8 byte-order mark, the declaration, " " CR LF CR LF, the
// FeedList element at indent 2 (lines followed by CR LF).
void SaveFeedListToStream(const TFeedList& FeedList, QByteArray& Stream);
// Reads the stream (UTF-8). A parse error shows the parser's message, CR LF and
// "<InvalidTxt> <feed list> XML-stream"; another document element shows the latter.
void LoadFeedListFromStream(TFeedList& FeedList, const QByteArray& Stream);

// ---- the mirror copy ----
// Writes the mirror file as SaveFeedListToFile writes a list's file, with every entry of
// the list: a stable list's own element leaves out the empty entries that its stable's
// reader makes again, and the copy must hold them to give them back. StartChecksum stays.
// The copy is kept in memory as well and read from there: a file that cannot be written
// (a full disk) is logged, not told, and loses nothing. True.
bool SaveMirrorXMLFile(const TFeedList& FeedList);
// Deletes the mirror (in memory, and its file when it exists).
void DeleteMirrorXMLFile(const TFeedList& FeedList);

// ---- the mirror copy (continued) ----
// Undoes the changes since the mirror was written: nothing without a mirror; a
// mirror that cannot be read shows "Error: No backup file" CR LF + its path and leaves
// the list as it is; otherwise user feeds (negative IDs) that the list holds and the
// mirror does not are withdrawn from GUserFeedCollection(), and the list is cleared and
// read from the mirror; the list keeps its name. True when the list was read back.
bool ReloadMirrorXML(TFeedList& FeedList);
// Whether the list has a mirror (its window is open) and has changed since the mirror was
// written (CheckSumNow differs from StartChecksum): a change its window has not stored.
bool HasUnstoredWindowChange(const TFeedList& FeedList);
// The list as a No at its window's close would make it: the mirror read, under the list's
// name and of its kind (a stable's list writes as one). Null, and nothing told, without a
// mirror or when it cannot be read.
std::unique_ptr<TFeedList> LastStoredCopy(const TFeedList& FeedList);
// LastStoredCopy when the list's open window holds a change it has not stored; null otherwise
// (a save may then write the list as it is).
std::unique_ptr<TFeedList> LastStoredWhenWindowChanged(const TFeedList& FeedList);
// A change made to the list from outside its window while the mirror exists (prices
// passed on from another list): the mirror takes Change too, so that undoing keeps it,
// and StartChecksum moves by what Change changed there. Answers the mirror as it now
// stands (the list as stored, with Change); null, and nothing changed, without a mirror
// or when it cannot be read (told).
std::unique_ptr<TFeedList> ApplyToMirrorXML(TFeedList& FeedList, const std::function<void(TFeedList&)>& Change);

// ---- export ----
// Indent + "<FeedListExport>", the FeedList element at Indent + 2, an empty line, a
// FeedCollection element at Indent + 2 with copies of the feeds of exactly the entries
// the FeedList element holds (from the working collection, per kg dry matter),
// Indent + "</FeedListExport>".
void FeedListAsExportXML(const TFeedList& FeedList, QStringList& sl, int Indent);
// FeedListName + " " + <savedAsTxt> + ":" CR LF + FileName.
QString FeedListSavedMessage(const TFeedList& FeedList, const QString& FileName);
// Writes the export element at indent 0 to ExportImportFileName (UTF-8 with byte-order
// mark, no declaration, lines ended by CR LF) and shows FeedListSavedMessage; returns
// the file name. Failure raises ELynvaleException (the old file stays).
QString SaveFeedListAsExportFile(const TFeedList& FeedList);
// True when the file parses and its document element is "FeedListExport"; false for a
// missing or damaged file.
bool IsXMLExportFile(const QString& FileName);

// ---- import ----
// Reads the FeedList child into the list and the FeedCollection child into
// ImportFeedCollection; an error shows "<ErrorTxt> Loading FeedList-ExportList from
// xml". ServerID is 0 afterwards in every case.
void LoadFromXMLExportNodeWithFeedCollection(TFeedList& FeedList, const QDomNode& FeedListExportNode,
                                             TFeedCollection& ImportFeedCollection);
// Imports an export file into the list. Every imported feed that this installation does
// not have is made the user's own: online it is uploaded (the server's new ID), else, or
// when the upload fails, it gets a free local negative ID and waits in
// GOfflineUserFeedCollection() for the next online start; either way it joins the working
// collection, and the list's entries move to the new IDs. A local user feed that only
// shares the number of an imported feed (another name or analysis) is never taken for
// it and never replaced. A file that is damaged or no export shows
// "<CouldNotOpenTxt> xml-file" CR LF + the file name (and the reason).
void ImportFromXMLExportFile(TFeedList& FeedList, const QString& FileName);
// The server gives the user's own feeds IDs from KFirstServerUserFeedID down; IDs from -1
// to KFirstServerUserFeedID + 1 are the program's own local IDs (feeds made offline,
// imported feeds), so that a local ID never meets one the server gives later.
inline constexpr int KFirstServerUserFeedID = -1000001;
// One below every local ID in use in the local range (-1 when none): the working
// collection's feeds and catalogue, the user feeds and the feeds waiting for upload; IDs
// the server gave are not counted. The IDs below it down to the end of the local range
// are free as well. Only when the local range is used up: one below every ID in use.
int FirstFreeLocalFeedID();
// Keeps a new user feed (values per kg dry matter) that could not be uploaded under the
// free local ID FeedID: it waits in OfflineUserFeedCollection() for the next online start
// (the waiting list saved) and joins the working collection.
void KeepUserFeedMadeOffline(const TFeed& Feed, int FeedID);
// The offline folder + "OffLineUserFeedCollection.xml".
QString OfflineUserFeedFileName();
// The user's feeds made offline, waiting for the next online start
// (GOfflineUserFeedCollection()), values per kg dry matter. Made on first use with
// OfflineUserFeedFileName as its file, reading the feeds that file holds first; a
// damaged file is renamed "_Error" (reported) and the collection starts empty. Saved
// with SaveUserFeedsToFile.
TFeedCollection& OfflineUserFeedCollection();
// The same import from a FeedListExport element; raises what the reading raises.
void ImportFromXMLExportNode(TFeedList& FeedList, const QDomNode& FeedListExportNode);
// While one lives, the imports above give every imported feed ID the one new ID the first
// list of the import gave it (one upload per feed, however many lists carry it). Scopes
// nest; the outermost one holds the mapping.
class TFeedImportScope {
public:
    TFeedImportScope();
    ~TFeedImportScope();
    TFeedImportScope(const TFeedImportScope&) = delete;
    TFeedImportScope& operator=(const TFeedImportScope&) = delete;

private:
    bool FOwner = false;
};
// The backup import: reads the list and its feeds and gives every entry the ID its feed
// has, or gets, in this installation (same-named compatible user feeds are reused, the
// others get free local IDs below every local ID in use and are added to
// GUserFeedCollection() when it exists, else kept like feeds made offline: in
// GOfflineUserFeedCollection() and the working collection). Entries keep Kilo and Price;
// the diagnostics go to the program log.
void LoadFromXMLExportNode(TFeedList& FeedList, const QDomNode& FeedListExportNode);
