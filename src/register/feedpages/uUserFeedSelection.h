#pragma once
// The user-feed page of the feed list window without a window: the user's own feeds of
// the working collection chosen by the year of their last update and by whether they are
// used, and what is done with the choice: a spreadsheet file, removal from the server, or
// a new feed list.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TFeedList;

// ---- years ----
struct TUserFeedYearItem {
    QString Text;
    QList<int> FeedIDs;
};
// Seven items: all years (counted by UserList), the current year and the four before it,
// and the year five back "and earlier".
QList<TUserFeedYearItem> UserFeedYearItems(const TFeedList& UserList);
QString NoYearSelectedMessage();

// ---- selection ----
enum TUserFeedBase { ubAllFeeds, ubFeedsInUse, ubFeedsNotInUse };
QString UserFeedBaseText(TUserFeedBase Base);
// The feeds of the ticked items (indices into Items), each once, passing Base (in use as
// the main window decides).
QList<int> SelectUserFeeds(const QList<TUserFeedYearItem>& Items, const QList<int>& TickedItems, TUserFeedBase Base);
struct TUserFeedItem {
    int FeedID = 0;
    QString Text; // "[" + ID + "]" + two blanks + name
};
// The result list: by feed name.
QList<TUserFeedItem> UserFeedResultItems(const QList<int>& FeedIDs);

// ---- texts ----
// The label over the actions; TickedYearTexts are the texts of the ticked year items.
QString UserFeedSelectionSummary(int TickedFeeds, TUserFeedBase Base, const QList<TUserFeedYearItem>& Items,
                                 const QList<int>& TickedItems);
// The statistics of the header: short from 100 feeds in UserList on.
QString UserFeedStatistics(const TFeedList& UserList);
// The removal question: caption, title and text (the time warning above 25 feeds).
struct TUserFeedQuestion {
    QString Caption;
    QString Title;
    QString Text;
};
TUserFeedQuestion RemovalQuestion(int TickedFeeds);

// ---- the spreadsheet file ----
// UTF-8 with byte-order mark: the two header lines, then one line per feed of FeedIDs
// the working collection holds; lines end in CR LF.
QByteArray UserFeedsCSV(const QList<int>& FeedIDs, bool PerKgDM, bool AnalysedOnly, int* FeedLines = nullptr);
// The proposed file: the user's spreadsheet folder + "UserDefinedFeedsTxt user_basis_date.csv"
// (the user name made safe for a file name).
QString UserFeedsCSVFileName(bool PerKgDM);
// Writes the file through the save routine; the report lines, or the failure message
// when the file could not be written (false).
bool SaveUserFeedsCSV(const QString& FileName, const QList<int>& FeedIDs, bool PerKgDM, bool AnalysedOnly,
                      QStringList& Report);

// ---- removal from the server ----
struct TUserFeedRemoval {
    QList<int> Removed;
    // Feeds the server kept, one line each: name and the reason.
    QStringList Kept;
    QString Message;
};
// Asks the server to delete each feed for the signed-in user: a feed the server deleted
// (204) or does not have (404) leaves UserList and the working collection; any other
// answer keeps it.
TUserFeedRemoval RemoveUserFeedsFromServer(TFeedList& UserList, const QList<int>& FeedIDs);

// ---- a new list ----
// The proposed name of the new list.
QString ProposedNewFeedListName();
struct TNewUserFeedList {
    bool Created = false;
    QString Message; // the refusal, or the report line
};
// A new top-level list Name with one empty entry per feed, written and placed in the tree.
TNewUserFeedList CreateUserFeedList(const QString& Name, const QList<int>& FeedIDs);
