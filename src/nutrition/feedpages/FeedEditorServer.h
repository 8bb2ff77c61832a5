#pragma once
// The feed editor's own exchanges with the server: publishing a feed, deleting it, its
// event log, and the feed's texts per country. Each is one direct call through
// ServerCall: no retry, nothing sent while offline, the online state left alone. The
// program installs these exchanges as the editor's (SetFeedEditorServer).

#include "nutrition/feeds/Feed.h"
#include "nutrition/feedpages/FeedEditor.h"
#include "foundation/server/LynvaleHttp.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The time-outs of the editor's calls (the program state's reset restores them).
THttpTimeouts& FeedEditorHttpTimeouts();

class TServerFeedEditorServer final : public IFeedEditorServer {
public:
    // Sends the multipart form "feed_id", "xml_file" (the temp folder's EditFeed2.xml:
    // the declaration and the feed as held), "update_log". 202 with a whole number:
    // created under that ID; 204: updated. Every outcome is told to the user.
    TFeedPublishOutcome PostEditFeedXML(const TFeed& Feed, const QString& UpdateLog) override;
    // DELETE; status 204 and "…: OK" on success, else the status and the error line.
    TFeedDeleteOutcome DeleteFeedOnServer(const TFeed& Feed) override;
    // Adds the feed's events to Log. False (with the message in ErrorText) when the server
    // answered another status or nothing was sent: what was shown stays. True after a
    // 200; ErrorText then holds the message of a garbled answer or of events that could
    // not be read (the others are in Log).
    bool DownloadFeedEventLog(int FeedID, TFeedLogg& Log, QString& ErrorText) override;
};

// The program's server exchanges of the editor.
IFeedEditorServer& ServerFeedEditorExchanges();

// The temp folder's file that a publish sends.
QString EditFeedUploadFileName();

// ---- the event log ------------------------------------------------------------------------

struct TFeedEventLogFetch {
    // True when the memo is to show Lines (after a 200 answer, readable or not).
    bool Replace = false;
    QStringList Lines;
};
// Fetches FeedID's log through the installed exchanges, newest event first; a failure
// or unreadable events are told to the user.
TFeedEventLogFetch FetchFeedEventLog(int FeedID);

// The printout's lines: 15 blanks + "FeedLogTxt <name>", an empty line, then every memo
// line after 15 blanks.
QStringList FeedEventLogPrintLines(const QString& FeedName, const QStringList& MemoLines);

// ---- localized texts ----------------------------------------------------------------------

// The members of a fetched texts object in order: (country code, text). Each value is
// decoded as a JSON string; a member whose value is no string is skipped. A text that
// is no JSON object, or a member name that is no whole number, raises ELynvaleException.
QList<QPair<int, QString>> ParseLocalizedTexts(const QByteArray& Json);

// GET of FeedID's texts of Kind. The body after a 200; otherwise the failure is told
// and the result is empty.
QByteArray DownloadLocalizedTexts(int FeedID, TInternationalizationTextType Kind);

// POST of Text for Country. True after a 200 (the continue dialog shown); otherwise
// the failure is told and false is answered.
bool UploadLocalizedTexts(int FeedID, const QString& FeedName, int Country, TInternationalizationTextType Kind,
                          const QString& Text);

// The translated caption of a text kind ("FeedNameTxt", "DescriptionTxt", "UrlTxt").
QString LocalizedTextKindCaption(TInternationalizationTextType Kind);
