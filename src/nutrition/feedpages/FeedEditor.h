#pragma once
// What the feed editor decides, without a window: the brands the user may edit, the
// brand's feed and last-update lists, the task in hand (new, edit, delete), the open
// feed and what the values page typed for it (name rule, dry matter, per kg feed or dry
// matter, typed values), publishing and deleting through the editor's server exchanges,
// leaving a feed and closing the editor (one rule for every way), the help document and
// the rebuild of the working collection when the editor closes. The editor's state tells
// its pages what changed (TFeedEditorModel::Changed); each page has its model beside this
// one (FeedEditorPages, FeedEditorTexts, FeedEditorFiles) and its view in
// feedwindows/editor. Messages and questions go through the user notifier.

#include "nutrition/feeds/FeedCollObj.h"

#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TFeed;
class TFeedList;
class TFeedLogg;

enum TFeedhandlingType { fhNone, fhNewFeed, fhEditFeed, fhDeleteFeed };

// ---- the last-updates list --------------------------------------------------------------

class TDateSort {
public:
    TDateSort(const QString& AName, int AFeedID, const QDateTime& ADate)
        : FDate(ADate), Fname(AName), FFeedID(AFeedID)
    {
    }
    QDateTime FDate;
    QString Fname;
    int FFeedID = 0;
};

class TDateSortList {
public:
    void Add(std::unique_ptr<TDateSort> Item);
    int Count() const { return static_cast<int>(FDateSortList.size()); }
    // Raises ELynvaleException outside 0 .. Count() - 1.
    TDateSort* GetDateSortByIndex(int Index) const;
    // Oldest day first; items of one day keep the order they were added in.
    void Sort();

private:
    std::vector<std::unique_ptr<TDateSort>> FDateSortList;
};

// ---- the editor's server exchanges --------------------------------------------------------

struct TFeedPublishOutcome {
    bool Published = false;
    // The server's ID of a new feed (202); the feed's own ID for an update (204).
    int FeedID = 0;
    int Status = 0;
    // Why it was not published, as the one message for the user; empty when published.
    QString Message;
};

struct TFeedDeleteOutcome {
    int Status = 0;
    QString StatusText;
};

// Publishing, deleting and the event log of a feed on the server. An implementation shows
// nothing itself: it answers what happened, with the message of a failure.
class IFeedEditorServer {
public:
    virtual ~IFeedEditorServer() = default;
    // Sends Feed (values per kg dry matter) with the update-log text.
    virtual TFeedPublishOutcome PostEditFeedXML(const TFeed& Feed, const QString& UpdateLog) = 0;
    virtual TFeedDeleteOutcome DeleteFeedOnServer(const TFeed& Feed) = 0;
    // Adds the feed's events to Log; false with ErrorText when they could not be had.
    virtual bool DownloadFeedEventLog(int FeedID, TFeedLogg& Log, QString& ErrorText) = 0;
};

// The installed exchanges; without an installed one, every exchange answers that the
// server is not available (and publishes, deletes and reads nothing).
IFeedEditorServer& FeedEditorServer();
// Installs Server (not owned); nullptr goes back to the default. Answers the one
// installed before (null for the default). The program state's reset removes it.
IFeedEditorServer* SetFeedEditorServer(IFeedEditorServer* Server);
// The default's message.
QString FeedEditorServerNotAvailableText();

// ---- texts and checks of the values page ------------------------------------------------

struct TBrandEntry {
    int BrandID = 0;
    QString Name;
};
// The brands of the edit list that the brand catalogue knows, in list order (entries
// that are no integer are left out).
QList<TBrandEntry> FeedEditorBrandEntries(const QStringList& EditBrandIDs);
// The signed-in user's brand-edit list; empty without one.
QStringList UserEditBrandIDs();

// The name rule for BrandID's feeds (the brand's name, one blank, the feed's own name):
// adds a translated sentence for each rule broken to Errors; true when the name passes.
// Generic brands are exempt.
bool CheckFeedName(const QString& FeedName, int BrandID, QStringList& Errors);

// "<DryMatterTxt> 88.0 %  (880 g/kg)".
QString FeedEditorDryMatterText(double DryMatter);
// The message for a dry matter outside (0, 100].
QString FeedEditorDryMatterIntervalMessage();

// The address of the URL test: http and https only (an address without scheme becomes
// https); otherwise nothing, with the invalid-URL message shown.
std::optional<QUrl> FeedEditorTestUrl(const QString& Text);

// The help document: the temp folder's "<country>FeedEditorHelp.pdf" (the account's
// country, else 44), fetched from the resource server when neither file is there and
// the program is online. The file to open; empty, with the contact message shown, when
// there is none.
QString FeedEditorHelpFile(int AccountCountry);

// The close: a new working collection (values per kg dry matter) whose catalogue is the
// server's list of UserID's feeds replaces the old one, and the main window's guaranty
// list is refilled from it. When the catalogue cannot be had, the old collection and
// list stay and false is answered (the failure is reported).
bool RebuildWorkingFeedCollection(int UserID);

// ---- the editor's state ----------------------------------------------------------------

// The controls of the values page, as the user set them.
struct TFeedEditorControls {
    QString Name;
    int GroupIndex = -1;     // feed group combo: roughage, concentrate, supplement
    QString OriginName;      // native country name
    int SourceIndex = 0;     // feed source combo
    double DryMatter = 0.0;
    QString Recommendation;
    QString URL;
};

// The controls as they show Feed.
TFeedEditorControls FeedEditorControlsOf(const TFeed& Feed);

// An entry of the brand's feed lists.
struct TFeedEditorListEntry {
    QString Text;
    int FeedID = 0;
};

// What of the editor's state changed.
enum class TFeedEditorChange : unsigned {
    Brand = 1u << 0,  // the brand chosen, or none
    Feeds = 1u << 1,  // the brand's feeds (published, deleted)
    Feed = 1u << 2,   // a feed opened or closed, the task
    Values = 1u << 3, // the open feed's values, basis, dry matter or header
    All = 0xffu
};
Q_DECLARE_FLAGS(TFeedEditorChanges, TFeedEditorChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFeedEditorChanges)

class TFeedEditorModel : public QObject {
    Q_OBJECT
public:
    TFeedEditorModel();
    ~TFeedEditorModel() override;

    // Chooses the template of a new feed (the picker); null for none.
    std::function<TFeedPtr()> PickTemplate;
    // The one question of a publish: whether to publish (Caption, Question) together with
    // the short description of the change. The description (may be empty) to publish;
    // nothing when cancelled. Without one the question goes through the user notifier and
    // the description is empty.
    std::function<std::optional<QString>(const QString& Caption, const QString& Question)> AskPublish;

    // ---- opening and brands ----
    // No task, no feed, no brand; the brands of the edit list.
    void FormShow(const QStringList& EditBrandIDs);
    const QStringList& EditBrandIDs() const { return FEditBrandIDs; }
    const QList<TBrandEntry>& Brands() const { return FBrands; }
    int SelectedBrandID() const { return FSelectedBrandID; }
    // The index of the selected brand in Brands(); -1 without one.
    int SelectedBrandIndex() const;
    void ClearSelectedBrand();
    // Chooses the brand of the combo's Index. The answer tells what the window shows.
    enum TBrandChoice { bcFeeds, bcNewFeed, bcNoBrand };
    TBrandChoice ChooseBrand(int Index);
    // Feeds of the brand in the working collection's catalogue.
    static int BrandFeedCount(int BrandID);
    // "<name> CountryDistributionTxt: <countries>" or " ---- "; empty without a brand.
    QString BrandDistributionText() const;

    // ---- the lists ----
    // The brand's feed names, sorted without regard to case.
    static QList<TFeedEditorListEntry> FeedNames(int BrandID);
    // The brand's feeds the collection can give, newest day first: date, five blanks, name.
    static QList<TFeedEditorListEntry> LastUpdates(int BrandID);

    // ---- tasks ----
    TFeedhandlingType HandlingType() const { return FHandling; }
    void SetHandlingType(TFeedhandlingType Type);
    // New feed: prepares it (the template picker decides); without a chosen brand the
    // brand of the combo's BrandIndex (the first for -1) is taken. False when no feed was
    // prepared.
    bool StartNewFeed(int BrandIndex = -1);
    bool PrepareNewFeed();
    // Opens FeedID of the working collection for the current task (none becomes edit).
    // A delete task asks and deletes. The answer tells what happened.
    enum TOpenResult { orNotFound, orOpened, orDeleted, orDeleteFailed, orDeleteDeclined };
    TOpenResult OpenFeed(int FeedID);
    // Drops the open feed and the task; the brand and its lists stay.
    void ClearFeedHandling();
    // Asks whether unsaved changes may go (also of an unchanged feed); Yes drops the open
    // feed and answers true. The brand stays chosen.
    bool CancelEdit();
    // The open feed left for the selection page: with unsaved work the cancel question
    // decides (No keeps the feed open and answers false); without, it is dropped unasked.
    bool LeaveFeed();
    // Whether closing now loses work: a new feed not yet published, or an open feed
    // whose values or controls (as the values page typed them) differ from what was opened.
    bool HasUnsavedChanges() const;
    bool HasUnsavedChanges(const TFeedEditorControls& Controls) const;

    // ---- closing (the close button, the close box, Escape: one rule) ----
    // With unsaved work the close question decides (Cancel keeps the editor); true when
    // the editor may close.
    bool MayClose();
    // The editor closes: the open feed is dropped and the working collection rebuilt for
    // UserID (RebuildWorkingFeedCollection).
    void Close(int UserID);

    // The open feed's event log (an edited feed's), newest event first.
    const QStringList& EventLog() const { return FEventLog; }
    // Fetches the log of the feed open for editing; another answer than 200 keeps what
    // was shown (the failure is told).
    void LoadEventLog();

    TFeed* EditFeed() const { return FEditFeed.get(); }
    TFeedPtr OriginalFeed() const { return FOriginalFeed; }
    bool HasFeed() const { return FEditFeed != nullptr; }

    // ---- the values page ----
    // What the values page shows in its controls and what the user typed there; set from
    // the open feed when it opens.
    const TFeedEditorControls& Controls() const { return FControls; }
    void SetControls(const TFeedEditorControls& Controls);
    // The basis of the values shown: per kg dry matter (radio item 1) or per kg feed.
    bool PerKgDM() const { return FPerKgDM; }
    // Converts the open feed while DMRecalculationRequired.
    void SetPerKgDM(bool Value);
    bool DMRecalculationRequired = false;
    // A dry matter above 0 and at most 100 is taken and the values go back to per kg
    // feed; otherwise the interval message and false.
    bool SetDryMatter(double Value);
    // The value shown for Key, in the unit the table names (the user's energy and
    // protein units; the feed holds them in its origin's).
    double NutrientValue(const QString& Key) const;
    // The unit of Key's cells: " ME" after the energy unit of a feed of origin 49.
    QString NutrientUnitSuffix(const QString& Key) const;
    // The heading of the value column: the basis of the values shown.
    QString ValueHeading() const;
    // A typed value (in the unit the table names): the nutrient's value, analysed (added
    // when the feed lacks it).
    void DoneNutrientEdit(const QString& Key, double Value);
    // Copies the controls into the open feed. The type changes only when the group
    // changed.
    void ReadFeedFromControls(const TFeedEditorControls& Controls);
    // "<name> [ID = n] UpdatedTxt <date>" or "FeedNotSelectedTxt".
    QString FeedHeaderText() const;
    QString SelectedFeedText(const QString& SelectedName) const;
    QString HandlingInfoText() const;
    QString HandlingInfoDeleteText() const;
    static QString NewFeedMessage();

    // ---- publishing ----
    enum TPublishResult { prNameErrors, prCancelled, prFailed, prPublished };
    // Reads the controls, checks the name, asks once (with the description), sends and
    // stores the published copy; then one message tells the result. A failure keeps the
    // open feed as it was typed, its date included.
    TPublishResult Publish(const TFeedEditorControls& Controls);
    TPublishResult Publish() { return Publish(FControls); }

signals:
    void Changed(TFeedEditorChanges What);

private:
    void SetEditFeed(std::unique_ptr<TFeed> Feed);
    TOpenResult OpenFeedOfTask(int FeedID);
    TPublishResult PublishFeed(const TFeedEditorControls& Controls);
    void Notify(TFeedEditorChanges What) { emit Changed(What); }

    QStringList FEditBrandIDs;
    QList<TBrandEntry> FBrands;
    int FSelectedBrandID = 0;
    TFeedhandlingType FHandling = fhNone;
    std::unique_ptr<TFeed> FEditFeed;
    TFeedPtr FOriginalFeed;
    bool FPerKgDM = false;
    // A value or the dry matter of the open feed was typed.
    bool FEdited = false;
    // The feed group index of the open feed when it was shown.
    int FShownGroupIndex = -1;
    TFeedEditorControls FControls;
    QStringList FEventLog;
};

Q_DECLARE_METATYPE(TFeedEditorChanges)

// The template question and the temporary list of the editable brands' feeds: the list
// (named "AvailableTxt FeedsTxt") or null when the user answered No.
std::unique_ptr<TFeedList> TemplateFeedCandidates(const QStringList& EditBrandIDs);
// The feed group index (roughage 0, concentrate 1, supplement 2) of a feed type.
int FeedEditorGroupIndex(TFeedType Type);
