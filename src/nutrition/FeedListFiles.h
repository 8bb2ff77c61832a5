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
// Temp folder + FeedListObjectFileName.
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
// Writes the declaration, a blank, CR LF and the FeedList element at indent 2 (each
// line followed by CR LF), UTF-8 without byte-order mark, through QSaveFile; then
// StartChecksum := CheckSumNow. On failure the old file stays, the message
// "<ErrorTxt> <CouldNotSaveTxt>: " CR LF FileName is shown, StartChecksum is not
// changed and the result is false.
bool SaveFeedListToFile(TFeedList& FeedList, const QString& FileName);
// Reads a file whose document element is "FeedList" into the list (entries are added
// to those held); another document element changes nothing. A missing or damaged
// file raises ELynvaleException with the file name and the parser's message.
void LoadFeedListFromFile(TFeedList& FeedList, const QString& FileName);

// ---- memory streams ----
// Stream replaced by: UTF-8 byte-order mark, the declaration, " " CR LF CR LF, the
// FeedList element at indent 2 (lines followed by CR LF).
void SaveFeedListToStream(const TFeedList& FeedList, QByteArray& Stream);
// Reads the stream (UTF-8). A parse error shows the parser's message, CR LF and
// "<InvalidTxt> <feed list> XML-stream"; another document element shows the latter.
void LoadFeedListFromStream(TFeedList& FeedList, const QByteArray& Stream);

// ---- the mirror copy ----
// Deletes the mirror file when it exists.
void DeleteMirrorXMLFile(const TFeedList& FeedList);
