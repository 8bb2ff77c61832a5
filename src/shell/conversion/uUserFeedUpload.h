#pragma once
// Moving the user's own feeds to the server: the one-time conversion of the local
// UserFeedCollection.xml (which ends the program) and the upload of feeds created while
// offline. Both replace the old negative feed IDs by the server's IDs wherever the user's
// data refers to them. Only the feeds that reached the server leave their files; the
// others stay for the next online start.

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class TFeedList;

// Old (negative) feed ID to the server's new feed ID.
using TFeedIDMap = QMap<int, int>;

// What the conversion needs of the main window.
struct TFeedMoveHooks {
    // The silent local backup; true when made, Target gets its folder.
    std::function<bool(QString* Target)> BackupLocalSilent;
};

// Whether the pauses that keep the finished progress visible (2500 and 2000 ms) are
// made; on by default, tests switch them off. Reset with the program state.
void SetFeedMovePausesEnabled(bool Enabled);

// ---- files
// <data root>/BackupAtStart_Version340/
QString ConversionFolder();
// The marker: Report340_Update.txt in the conversion folder.
QString ConversionMarkerFileName();
// The report: Report339_update.txt in the conversion folder.
QString ConversionReportFileName();
// <feeds folder>/UserFeedCollection.xml
QString LocalUserFeedFileName();
// <offline folder>/OffLineUserFeedCollection.xml
QString OffLineUserFeedFileName();
// <offline folder>/OffLineFeedCollection.xml
QString OffLineFeedCollectionFileName();
// <automatic backup folder>/UserData_converted.xml
QString ConvertedUserDataFileName();

// ---- re-keying
// The line with the ID between its first "<FeedID>" and first "</FeedID>" replaced by
// the map's new ID, when that text is a negative integer the map holds; otherwise the
// line unchanged.
QString ReplaceFeedIDInLine(const QString& Line, const TFeedIDMap& IDMap);
// The same over the bytes of one line: only the digits between the tags change.
QByteArray ReplaceFeedIDInLineBytes(const QByteArray& Line, const TFeedIDMap& IDMap);
// Every line of the file through ReplaceFeedIDInLineBytes; all other bytes (byte-order
// mark, line ends) stay. The file is written only when a line changed. False when it
// could not be read or written (the old file stays then).
bool RekeyFileByLine(const QString& FileName, const TFeedIDMap& IDMap);
// Moves the list's entries of negative IDs held by the map to their new IDs and adds the
// report line "<FeedListTxt>: name, n <FeedsTxt>".
void RekeyUserFeedIDs(TFeedList& FeedList, const TFeedIDMap& IDMap, QStringList& Report);

// ---- the conversion
// UserFeedCollection.xml exists and holds a feed. A damaged file is reported (and set
// aside by ReportCorruptXmlFile); false then.
bool HasLocalUserFeeds();
// The whole conversion: asks, and on yes backs up, uploads, re-keys and reports; always
// ends the program (EndProgram(0)) once it asked; true then. Nothing when the marker
// exists or there are no local user feeds. No exception leaves it.
bool ConvertToVersion340(const TFeedMoveHooks& Hooks);
// The silent backup copied into Folder (made when missing); its lines in Report. A
// failure is told and the conversion goes on. True when copied.
bool BackupBeforeFeedMove(const QString& Folder, QStringList& Report, const TFeedMoveHooks& Hooks);
// Uploads the feeds of UserFeedCollection.xml (roots, feed mix, digestive and medical as
// concentrate), two tries each; IDMap gets old to new. The file goes when every feed
// reached the server; otherwise it is written again with the feeds that did not. False
// when a feed stayed behind or the file could not be read.
bool MoveUserFeedsToServer(TFeedIDMap& IDMap, QStringList& Report);
// Re-keys the feed-list files (not the guaranty and own-feeds lists), the stables of
// UserData.xml and the quick feed lists.
void UpdateFeedIDsInUserData(const TFeedIDMap& IDMap, QStringList& Report);
void CorrectLocalFeedLists(const TFeedIDMap& IDMap, QStringList& Report);
void RekeyStables(const TFeedIDMap& IDMap, QStringList& Report);
void RekeyQuickFeedLists(const TFeedIDMap& IDMap, QStringList& Report);

// ---- feeds made offline
bool OffLineUserFeedsExist();
// Uploads the feeds of OffLineUserFeedCollection.xml as they are stored, re-keys
// UserData.xml, the feed-list files and the quick lists in memory, adds the uploaded
// feeds under their new IDs to OffLineFeedCollection.xml (when there is one), and keeps
// in OffLineUserFeedCollection.xml only the feeds that did not reach the server (the
// whole file when a re-keyed file could not be written). Returns the map.
TFeedIDMap UploadOffLineUserFeeds();
