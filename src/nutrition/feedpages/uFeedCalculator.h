#pragma once
// What the feed-mix calculator decides without a window: the type a mix suggests, its
// cost line, the amounts' shares, scaling and spinning, which pages show, the analysis
// file, the close rule, and the save page's work (the mix stored as one of the user's
// feeds, that feed put into feed lists, the mix list saved or copied). Questions and
// messages go through the user notifier.

#include "nutrition/common/FeedConst.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TFeed;
class TFeedList;

// ---- rules of the selection and mixing pages ----------------------------------------------

// The type the mix's feeds suggest: by dry-matter kilos of roughage, concentrate and
// vitamin-mineral feeds when the mix has dry matter (a hay result refined by the share of
// dry matter: pasture below 0.3, haylage below 0.75), else by the number of feeds of each.
TFeedType SuggestFeedType(const TFeedList& Mix);

// Ration price / total kilos; 0 without kilos.
double MixPricePerKg(const TFeedList& Mix);
// A money value with the currency's decimals of Country.
QString MixMoneyText(double Value, int Country);
// The cost line: "<FeedMixCostTxt> <price> <symbol>/kg.   <kilos> kg = <cost> <symbol>", or
// the not-available form without kilos or prices.
QString FeedMixCostText(const TFeedList& Mix, int Country, int AccountCountry);
// A feed's share of the total: "12.50%"; "0%" for a total of 0.
QString FeedMixShareText(double Kilo, double TotalKilo);
// Gives the mix the total NewTotal, keeping the proportions; nothing (false) when the new
// total or the mix's total is not above 0.
bool ScaleMixToTotal(TFeedList& Mix, double NewTotal);
// The spinner's step for the radio item: 1.0, 0.1, 0.01.
double AmountStepOfIndex(int Index);
// Kilo moved by Step up or down, never below 0.
double SpinAmount(double Kilo, double Step, bool Up);

// Which pages and buttons show for a mix of FeedCount feeds and TotalKilo kilos.
struct TMixPageVisibility {
    bool Mixing = false;   // the mixing page (and the selection page's OK button)
    bool Save = false;     // the save page
    bool PrintAndSave = false; // the print and save-list buttons enabled
    bool operator==(const TMixPageVisibility&) const = default;
};
TMixPageVisibility UpdatePageVisibility(int FeedCount, double TotalKilo);

// The mixing grid's height in rows for Rows rows (header included) and whether it
// scrolls: at most 13 rows show.
inline constexpr int MixGridMaxRows = 13;

// The mixing grid: a row per feed of the mix (by type, then name) with name, price per kg,
// share and kilos. Price and kilos are edited into the mix's entries at once; a negative
// value is refused. Edited runs after each accepted edit.
class TFeedMixTableModel : public QAbstractTableModel {
public:
    enum TColumn { colName, colPrice, colShare, colKilo, colCount };

    using QAbstractTableModel::QAbstractTableModel;
    // The rows of Mix (not owned; null for none), money in the currency of Country.
    void SetMix(TFeedList* Mix, int Country, int AccountCountry);
    // Every cell and the headings again (after amounts changed elsewhere).
    void Refresh();
    // The feed ID of a row; 0 outside the rows.
    int FeedIDOfRow(int Row) const;

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;

    std::function<void()> Edited;

private:
    TFeedList* FMix = nullptr;
    QList<int> FRows;
    int FCountry = 44;
    int FAccountCountry = 0;
};

// ---- the analysis --------------------------------------------------------------------------

// The temp folder + "tempmix.htm".
QString FeedMixFileName();
// The analysis page: the classic page head and the mix's recipe and analysis, as two lines.
QString FeedMixAnalysisText(TFeedList& Mix);
// Writes the analysis page (or, for printing, the recipe under HorseFeedName alone) to
// FeedMixFileName through the save routine; false (with a message) when it could not.
bool WriteFeedMixAnalysis(TFeedList& Mix, bool ForPrint = false, const QString& HorseFeedName = QString());

// ---- closing ---------------------------------------------------------------------------------

// What the close question decided.
enum class TMixClose {
    Keep,  // the window stays
    Close, // the window closes, the mix as saved
    Drop   // the window closes and the mix, never saved, leaves the tree and its file
};
// The close question of a calculator over Mix: unchanged closes without asking (and drops
// a mix without feeds); otherwise Yes saves the list to its file, No puts back the saved
// list, Cancel keeps the window. No on a mix that was never saved (no file, or a file
// without feeds) drops the mix.
TMixClose FeedCalculatorCloseQuery(TFeedList& Mix);
// Puts back the list saved in Mix's file: read into a new list first, the entries
// replaced only when it read. Without a file the list stays; a damaged one leaves the list
// as it is and says so. True when the list was replaced.
bool ReloadMixListFromFile(TFeedList& Mix);

// ---- the save page ---------------------------------------------------------------------------

// The save page's state over one mix list: the feed the mix was last saved as (by ID and
// name, found again in the working collection when used), the checksum then, the price
// the mix feed gets in lists and rations.
class TFeedMixSaveModel {
public:
    explicit TFeedMixSaveModel(TFeedList& Mix) : FMix(&Mix) {}

    TFeedList& Mix() const { return *FMix; }

    // The working collection's feed the mix was saved as; null when there is none (or it
    // has gone since).
    std::shared_ptr<TFeed> HorseFeed() const;
    int HorseFeedID() const { return FHorseFeedID; }
    QString HorseFeedName() const { return FHorseFeedName; }
    void ClearHorseFeed();
    // A horse feed is set and the mix has not changed since it was saved.
    bool MixSavedAndUnchanged() const;

    // The name the name field shows when the page opens.
    QString DefaultFeedName() const;
    // The price field's value: the mix's price per kg when no price was given yet.
    double OutPriceFeedMix = 0.0;
    void TakeMixPrice();

    // The save button: nothing when the mix is saved and unchanged; else the mix as one
    // feed named Name, of Type, with UserText, uploaded as the user's feed (overwriting the
    // last saved mix feed or another own feed of that name when the user agrees). True
    // when the server took it; the saved state is set only then. ShownName gets the name
    // the name field should show afterwards.
    bool SaveMixAsFeed(const QString& Name, TFeedType Type, const QString& UserText, QString& ShownName);

    // The target lists' names: every feed list of the tree but the guaranty list, the
    // user's own feeds and the mix; with OnlyStable the stable lists only.
    QStringList TargetFeedListNames(bool OnlyStable) const;
    // Adds the horse feed to the lists named Ticked (with the price when IncludePrice),
    // each through FeedListTakesChange: an open window of the list keeps it through its Yes
    // and its No, and a list that is not a stable list is saved to its file as that window
    // last stored it, with the feed. The report shown (empty
    // when nothing was done). Without a ticked list the user is asked first; true in
    // AskedToTick when the user chose to tick lists.
    QString AddToFeedLists(const QStringList& Ticked, bool IncludePrice, bool* AskedToTick = nullptr);

    // Saves the mix list (a mix of Type) to its file and shows where; true when saved.
    bool SaveList(TFeedType Type);
    // A copy of the mix list named by the first free name from "<name>_copy", put into the
    // tree as a top-level list and saved; the copy, null when it could not be made.
    TFeedList* CopyList(TFeedType Type);

private:
    bool SaveMixFeedUnderName(TFeed& Feed, QString& ShownName);
    bool UploadMixFeed(TFeed& Feed, int UpdateID, QString& ShownName);
    void RefreshHorseFeed(int FeedID);

    TFeedList* FMix;
    int FHorseFeedID = 0;
    QString FHorseFeedName;
    std::optional<int> FCheckSumWhenLastSaved;
};
