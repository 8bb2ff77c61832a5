#pragma once
// The price page of the feed list window without a window: the lists that may receive
// prices, a price edit passed on to them, sharing selected prices, and the share's
// summary. Feeds are named by their IDs (two feeds of one name keep their own prices).
// Recipient lists are found by name through the main window's tree (IFeedListLookup)
// and, for quick lists, in the user's quick feed lists.

#include "nutrition/feedpages/uFeedListWindow.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TFeedList;
class THorse;
class TStable;

// The recipient kinds of the kind box, in item order.
enum TPriceRecipientKind { rkAllFeedLists, rkStableFeedLists, rkQuickFeedLists, rkGlobalFeedLists };

// The names offered for Kind; never the guaranty list nor Own.
QStringList PriceRecipientNames(int Kind, const TFeedList& Own);
// The list under Name: the tree's first, else the quick list of that name; null for none.
TFeedList* FindPriceRecipient(const QString& Name);
// The glyph of a recipient: quick list 85, feed mix 34, stable list 33, other 30, not
// found -1.
int PriceRecipientGlyph(const QString& Name);

// The rows of a brand's price table: the feed IDs of List's feeds of BrandID, by name
// (without regard to case) or by price (highest first; equal prices by name).
QList<int> BrandPriceRows(const TFeedList& List, int BrandID, bool Alphabetic);

// What the prices typed in a list's window passed on beyond the list (EditFeedPrice): the
// prices its stable's horses, the recipient lists and their horses took, and the stables'
// files written at once. TakeBack (the window's No) puts each price back where its target
// still holds the price passed (a target changed since by something else keeps that),
// the way the price went (an open recipient window's mirror and an open horse window's
// last saved version take it back too); then the recipients with a file of their own are
// written as stored, each stable's file is written again (one that was not there before
// goes, unless something else wrote it since), and the user's data are saved when a
// stable's list or horse went back and List's own store does not save them. Keep forgets.
// Stored (List stored) writes List's own stable's file again when the typing wrote it,
// which then holds List as stored (the typing wrote it with List as last stored, the
// typed price waiting for the store), and forgets.
class TPricesPassedOn final : public IPassedOnChanges {
public:
    void TakeBack(TFeedList& List) override;
    void Keep() override;
    void Stored(TFeedList& List) override;

    // Target's price of FeedID (Horse's, a horse of Target's stable, when given) goes
    // from Before to Passed; StoredBefore is the price of its open window's last stored
    // version (Before without one).
    void NotePrice(const TFeedList& Target, const THorse* Horse, int FeedID, double Before, double StoredBefore,
                   double Passed);
    // Stable's file (of Target's stable) is about to be written, and was written.
    void NoteFileBefore(const TFeedList& Target, const TStable& Stable);
    void NoteFileWritten(const TStable& Stable);

private:
    struct TPassedPrice {
        const TFeedList* List;
        const THorse* Horse;
        int FeedID;
        double Before;
        double StoredBefore;
        double Passed;
    };
    struct TWrittenFile {
        const TFeedList* List;
        QString FileName;
        bool Existed;
        QByteArray Left; // a hash of what the last write left
    };
    QList<TPassedPrice> FPrices;
    QList<TWrittenFile> FFiles;
};

// A price typed for FeedID in List: List takes it (with ChangeInHorses a stable list's
// stable passes it to its horses and saves its file); then every recipient of the tree
// among Recipients that holds the feed takes it and is written at once (a stable list
// through its stable's file, any other list to its own file). List itself is written by
// the window's close rule. A recipient's open window keeps the price through a No at its
// close (its mirror takes it), and its file gets the price without what that window
// changed and did not save. PassedOn, when given, notes what went beyond List.
void EditFeedPrice(TFeedList& List, int FeedID, double Price, bool ChangeInHorses, const QStringList& Recipients,
                   TPricesPassedOn* PassedOn = nullptr);
// Every feed of BrandID in List gets price 0.
void ClearBrandPrices(TFeedList& List, int BrandID);

// The names as the share's summary lists them: up to 9 one a line; 10 to 39 joined by
// ", " four a line; 40 or more the first ten one a line, then ".... + " + the rest's
// number + " " + Word.
QString FormatShareNames(const QStringList& Names, const QString& Word);
// The missing choices; empty when both are there.
QString ShareMissingMessage(int SelectedFeeds, int TickedRecipients);
// The question shown before a share.
QString ShareSummary(const TFeedList& List, const QList<int>& FeedIDs, const QStringList& Recipients);
// Passes List's prices of FeedIDs to the recipients named: a recipient holding a feed
// takes its price, one lacking it gets it with 0 kg when CopyMissing; with
// ChangeInHorses a stable list's active horses holding the feed take it too. Every
// touched recipient that is neither a stable list (kept with the user's data) nor a
// quick list (kept with the quick lists) is written to its file. A recipient's open
// window keeps the prices through a No at its close (its mirror takes them), and its
// file gets them without what that window changed and did not save. Answers the names
// of recipients whose file could not be written.
QStringList SharePrices(const TFeedList& List, const QList<int>& FeedIDs, const QStringList& Recipients,
                        bool CopyMissing, bool ChangeInHorses);
// A list of List's feeds with a price above 0 (0 kg, that price), named List's name +
// " - " + "PricedFeedsTxt".
std::unique_ptr<TFeedList> PricedFeedList(const TFeedList& List);
// List name + ":" + line break + "FeedPricesTxt missingTxt".
QString MissingPricesMessage(const TFeedList& List);
