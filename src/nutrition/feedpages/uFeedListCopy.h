#pragma once
// The copy page of the feed list window without a window: the donor lists offered, the
// copy of a donor's feeds (the whole list, one feed class, whole brands or ticked
// feeds, with or without prices), the three deletions from the window's own list, the
// summary of what is ticked in the donor tree and which buttons may be used. The trees
// are the plain feed trees (uFeedTrees); the window mirrors its tree widgets into them.

#include "nutrition/feedlists/uFeedTrees.h"

#include <QList>
#include <QString>
#include <QStringList>

class TFeedList;

// The names of the feed lists of the main window's tree that may give feeds to Own:
// every list but Own itself (by name and by object).
QStringList DonorFeedListNames(const TFeedList* Own);

// The donor feed classes of the class box, in its order: roughage, concentrate,
// vitamin-mineral feeds; their texts and the class button's images.
QStringList DonorFeedClassTexts();
int DonorFeedClassImage(int Index);

enum class TFeedCopyMode { FullList, FeedClass, Brands, Feeds };

struct TFeedCopyRequest {
    TFeedCopyMode Mode = TFeedCopyMode::FullList;
    // FeedClass: the class box's index (the feed class ID).
    int FeedClassID = 0;
    // Feeds: the ticked feed nodes of the donor tree; Brands: the donor tree (its fully
    // ticked brand nodes).
    const TFeedTree* DonorTree = nullptr;
    bool IncludePrices = false;
};

// Selects the donor's feeds of the request and copies them into Own: a feed Own lacks
// gets an entry with kilo 0 and price 0; with IncludePrices every copied entry takes
// the donor's price (0 when it has none). Existing entries keep their kilos. The
// number of feeds added.
int CopyFeedsFromDonor(TFeedList& Own, TFeedList& Donor, const TFeedCopyRequest& Request);

// The brand IDs of the fully ticked brand nodes, in tree order, each once.
QList<int> FullyTickedBrandIDs(const TFeedTree& Tree);

// The deletions from the own list (OwnTree is its tree as the user ticked it). Each asks
// first; true when feeds were removed.
// All feeds: only when the list has feeds.
bool DeleteAllFeeds(TFeedList& Own);
// The feeds of the last fully ticked brand (by brand ID); "BrandNotSelectedTxt" without
// one.
bool DeleteBrandFeeds(TFeedList& Own, const TFeedTree& OwnTree);
// The ticked feeds; a fully ticked brand takes all its feeds. "FeedNotSelectedTxt"
// without a ticked feed.
bool DeleteSelectedFeeds(TFeedList& Own, const TFeedTree& OwnTree);

// One row of the donor selection summary: state image 4 (all of the brand's feeds
// ticked) or 1, and the text "<brand> (<n> feed|feeds)".
struct TSelectedForCopyRow {
    int StateImage = 1;
    QString Text;
};
QList<TSelectedForCopyRow> SelectedForCopyRows(const TFeedTree& DonorTree);

// Which buttons of the page may be used.
struct TCopyPageButtons {
    bool DeleteBrand = false;
    bool DeleteSelected = false;
    bool CopyBrand = false;
    bool CopySelected = false;
};
TCopyPageButtons CopyPageButtons(const TFeedTree& OwnTree, const TFeedTree& DonorTree);
