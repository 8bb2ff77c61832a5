#pragma once
// Whole feed collections brought into being around the start of the program:
// - LoadOfflineFeedCollection makes the offline collection (OffLineFeedCollection.xml)
//   the working collection when the program starts without a connection;
// - PrepareOfflineFeedCollection downloads every feed the user may use and saves them
//   as the offline collection, so that a later offline start has feeds;
// - InitGlobalFeedCollection builds the global collection from GlobalFeedCollection.xml
//   and brings it up to date through the server's feed orders.
//
// A stored collection file is replaced only by a collection that came through whole:
// a failed or unreadable catalogue, or a preparation in which most downloads failed,
// keeps the offline file (and the offline collection in memory) as they were.

#include <QString>
#include <QStringList>

#include <functional>

// OffLine folder + "OffLineFeedCollection.xml".
QString OfflineFeedCollectionFileName();
// Feeds folder of the active country + "GlobalFeedCollection.xml".
QString GlobalFeedCollectionFileName();

// Offline start: GOfflineFeedCollection() becomes the collection of the offline file and
// GFeedCollection() the same object; true then. Without the file the user is told that
// the offline feeds are missing and the program ends with exit code 1 (through
// FeedStartupProgramEnd); false when that end returns (tests).
bool LoadOfflineFeedCollection();

// Downloads the catalogue of the signed-in user and every feed in it, reporting to the
// progress display, and saves them as the offline collection, which then replaces
// GOfflineFeedCollection() (the working collection stays). When the catalogue cannot be
// had or is empty, when fewer than half of its feeds arrive, or when the file cannot
// be written, the user is told, the old file and the old offline collection stay, and
// the result is false.
bool PrepareOfflineFeedCollection();

// Creates GGlobalFeedCollection() when absent, clears it,
// points it at GlobalFeedCollectionFileName and loads that file. Online, unless the
// user preference DisableFeedUpdateFromVarnhold is on, updates it from the server
// (VarnholdUpdateDone gets the result); when feeds arrived it is saved and its
// catalogue rebuilt; a visible progress display is hidden.
void InitGlobalFeedCollection();
// Orders and fetches the feeds of the global collection that are new or changed on the
// server, reporting to the progress display; true when feeds were fetched.
bool UpdateGlobalFeedCollectionFromServer();
// The names of the global collection's catalogue, one per line (each followed by CR
// LF); more than 30: the first 30 and the line "Feeds 30.... not shown".
QString GlobalFeedNamesText();
// FeedNamesText of any list of names (the rule of GlobalFeedNamesText).
QString FeedNamesText(const QStringList& Names);
// Rebuilds the global collection's catalogue from the feeds it holds.
void RebuildGlobalFeedProperties();
// Loads GlobalFeedCollection.xml into the global collection when the file exists.
void LoadGlobalFeedCollectionFile();

// ---- hooks -------------------------------------------------------------------------

// How the feed start-up ends the program when it cannot go on. The default asks the
// application to quit, processes pending events and ends the process with ExitCode.
using TFeedStartupProgramEnd = std::function<void(int ExitCode)>;
// Replaces the end (tests); an empty function restores the default.
void SetFeedStartupProgramEnd(TFeedStartupProgramEnd End);
void FeedStartupProgramEnd(int ExitCode);

// How long the finished preparation stays on screen before the progress display is
// hidden (3000 ms; the event loop runs meanwhile). Tests set 0.
int OfflinePreparationPauseMs();
void SetOfflinePreparationPauseMs(int Ms);
