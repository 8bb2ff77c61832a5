#pragma once
// What the feed list window decides, without a window: which pages a list shows, where
// the page dispatcher lands, the close rule, opening a feed from the summary trees, and
// the feed page's rules (who may edit which value, the cell colours, the basis switch,
// dry matter, copying the controls into the feed). The window (feedwindows/feedlist)
// shows this state and forwards what the user does; messages and questions go through
// the user notifier.

#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feeds/Feed.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class TFeedList;

using TFeedListPage = IFeedListWindows::TFeedListPage;
inline constexpr int FeedListPageCount = 8;
using TPageVisibility = std::array<bool, FeedListPageCount>;

// ---- list kinds and pages -------------------------------------------------------------

// The pictures of a list kind: the 40-pixel picture of the summary page and the 20-pixel
// window icon.
struct TFeedListKindImages {
    int Flag40;
    int Icon20;
};
TFeedListKindImages FeedListKindImages(const TFeedList& List);
// The tab caption (translated) and tab image of a page.
QString FeedListPageCaption(TFeedListPage Page);
int FeedListPageImage(TFeedListPage Page, const TFeedList& List);

// ---- the feed page: kinds, colours, help and links ---------------------------------------

// What kind of feed the page shows, by its icon; empty for other icons; otherwise
// followed by a line break and "[" + the feed ID + "]".
QString FeedExplanationText(int FeedIcon, int FeedID);

// Colours of a nutrient row: name cell and value cell.
struct TNutrientCellColours {
    QColor Name;
    QColor Value;
};
inline const QColor FeedCellLightGreen{173, 255, 47};
inline const QColor FeedCellSalmon{255, 159, 122};
inline const QColor FeedCellYellow{255, 255, 0};
inline const QColor FeedCellButtonFace{240, 240, 240};
// Source is the nutrient's source; none when the feed lacks it.
TNutrientCellColours NutrientCellColours(TFeedSource FeedSource, std::optional<TNutrientSource> Source);

// The feed page's three tables: the nutrients of their groups of the schema
// "GroupedNutrients", in schema order.
enum TNutrientTable { ntComposition, ntMinerals, ntVitamins };
QStringList NutrientTableKeys(TNutrientTable Table);

// The help buttons of the window and where each leads.
enum class TFeedListHelp {
    FeedList,
    FeedPage,
    FeedColors,
    OwnAnalysedFeed,
    NewFeed,
    FeedAnalysisPDF,
    FeedMix,
    FeedPrices,
    Selection
};
struct THelpTarget {
    QString Caption;
    QString URL;
};
// The feed page's help depends on whether the open feed is the user's own (Source).
THelpTarget FeedListHelpTarget(TFeedListHelp Button, TFeedSource Source = guaranty);

// What a link of the feed page does.
struct TLinkAction {
    enum TKind { Nothing, OpenAddress, HelpWindow, Message } Kind = Nothing;
    QString Address;
    QString Caption; // of the help window
    QString Text;    // of the message
};
// Only http and https addresses are opened; anything else is no address.
bool IsOpenableWebAddress(const QString& Address);
// The brand logo: the feed's URL when it answers, else the brand's URL when the brand is
// known and its URL answers; otherwise the invalid-URL message. URLExists is the web test.
TLinkAction BrandLogoLinkAction(const TFeed& Feed, const std::function<bool(const QString&)>& URLExists);
// The feed page's link to a feed's web page: generic feeds and the user's own feeds
// without a page of their own lead to the national pages about them.
enum class TFeedWebLink { GenericFeeds, MyFeeds, ReadMore };
TFeedWebLink FeedWebLinkOf(const TFeed& Feed);
// The link's caption.
QString FeedWebLinkCaption(TFeedWebLink Link);
// What the feed's web page link does.
TLinkAction FeedWebPageLinkAction(const TFeed& Feed);
// The DCAB link.
TLinkAction DCABLinkAction();

// The file of a brand's logo: the logos folder's "<logo name>.png" when present; online,
// the server's logo (status 200 only), else the generic "url.png" fetched the same way;
// the found or fetched file, else the logos folder + "url.png" (which may be missing).
QString BrandLogoFile(int BrandID);

// ---- the window's state ---------------------------------------------------------------

// What the window's typing passed on beyond its list (a price given to other lists and to
// horses at once), kept for the window's close: a No takes it back once the list is put
// back as last stored, before the list is stored; a Yes, or the list stored meanwhile,
// keeps it.
class IPassedOnChanges {
public:
    virtual ~IPassedOnChanges() = default;
    // The close's No: List has been put back as last stored.
    virtual void TakeBack(TFeedList& List) = 0;
    // What was passed on stays; the record starts anew.
    virtual void Keep() = 0;
    // List was stored: what was passed on stays, and a file the typing wrote is written
    // again, now with the list as stored; then as Keep.
    virtual void Stored(TFeedList& List) = 0;
};

// A request to switch pages ends on this page (after redirects).
struct TPageDispatch {
    TFeedListPage Page;
    bool Fill = true;
};

class TFeedListWindowModel {
public:
    explicit TFeedListWindowModel(TFeedList* List);
    ~TFeedListWindowModel();
    TFeedListWindowModel(const TFeedListWindowModel&) = delete;
    TFeedListWindowModel& operator=(const TFeedListWindowModel&) = delete;

    // The list shown; null once the window let go of it.
    TFeedList* List() const { return OFL; }
    // The window lets go of its list (the list goes, or the close failed): the mirror it
    // made goes with it.
    void LetGoOfList();

    // ---- pages ----
    TPageVisibility Visible{};
    TFeedListPage ActivePage = IFeedListWindows::pgFeedList;
    // Opened for a quick list by the preferences: the close asks nothing.
    bool StartfrmPrefOnClose = false;
    bool IsVisible(TFeedListPage Page) const { return Visible[Page]; }
    void SetVisible(TFeedListPage Page, bool Value) { Visible[Page] = Value; }

    // Every page shown, as the window is made.
    void FormCreate();
    // The feed tab hidden, the user-feed tab only for the user list, SetProgramFunctions
    // and SetPageVisibility (the summary becomes active).
    void FormShow(bool Online);
    void SetProgramFunctions();
    void SetPageVisibility(bool Online);
    // Applies the quick list's hidden and shown tabs.
    void ApplyQuickListOptions(const IFeedListWindows::TQuickListWindowOptions& Options);
    // The dispatcher: Requested becomes active; the answer is the page to fill. The new-
    // feed page with an open feed lands on the feed page (after the continue dialog); the
    // feed page without one on the summary (after "FeedNotSelectedTxt", not filled).
    // The page visibility follows at the end.
    TPageDispatch Dispatch(TFeedListPage Requested, bool Online);

    // ---- close ----
    struct TCloseVerdict {
        bool CanClose = true;
        // The window stays on the feed page (the user keeps an open feed).
        bool BackToFeedPage = false;
    };
    // The close rule: an open changed or new feed asks first (Yes discards it); a changed
    // list the window stores (StoresList) asks "save?" (Cancel keeps the window, Yes
    // stores and keeps the window when that fails, No restores the mirror, takes back
    // what the window's typing passed on, and stores the list so restored, where Yes
    // stores it, since another save may have written the change meanwhile; a failure is
    // told and the window closes). A quick list opened by the preferences is never asked.
    // Closing deletes the mirror.
    TCloseVerdict CloseQuery();
    // Whether the window stores its list: a list of its own to its file, a stable's feed
    // list with its stable's data (the user's data).
    bool StoresList() const;
    // Stores the list so; true once it is stored (the close then asks nothing more, and
    // the mirror is written anew: a later No goes back to what was stored, and keeps what
    // was passed on before).
    bool StoreList();
    // What the window's typing passes on (owned; none until a page gives it).
    void SetPassedOn(std::unique_ptr<IPassedOnChanges> PassedOn) { FPassedOn = std::move(PassedOn); }

    // ---- the open feed ----
    TFeed* EdFeed() const { return FEdFeed.get(); }
    int InitialOriginForEdFeed = 0;
    double EdFeedTempFeedPrice = 0.0;
    bool WarningMessageShown = false;
    // Whether the open feed is new or changed since it was opened.
    bool EdFeedChanged() const;
    // Asks whether an open changed or new feed may be dropped; true without one.
    bool MayDropEdFeed();
    // Opens FeedID of the working collection (a double-click on a summary tree): false,
    // and nothing changes, when the collection does not know it or cannot give it, or
    // the user keeps the open feed.
    bool OpenFeed(int FeedID);
    // Makes Feed the open feed (a new feed of the new-feed page); its price is 0.
    void SetEdFeed(std::unique_ptr<TFeed> Feed);
    void DropEdFeed();
    // The open feed was a commercial feed without agreement made the user's own here.
    bool MadeOwn() const { return FMadeOwn; }

    // ---- the feed page's rules ----
    bool IsGuarantyList() const;
    // Whether editing a value of Key may start. Icon is the feed's icon (FeedIcon()).
    bool BeginEdit(const QString& Key);
    bool BeginEdit(const QString& Key, int Icon);
    // Stores an entered value.
    void DoneEdit(const QString& Key, double Value);
    // The value shown for Key.
    double ShownValue(const QString& Key) const;
    TNutrientCellColours CellColours(const QString& Key) const;

    // The basis: per kg dry matter (true) or per kg feed. Converts the values.
    bool PerKgDM() const { return FPerKgDM; }
    void SetPerKgDM(bool Value);
    // Resets the basis to per kg feed without converting (the page is refilled).
    void ResetBasis() { FPerKgDM = false; }
    // Whether the dry matter field may be edited.
    bool DryMatterEditable() const;
    // Stores a dry matter above 0 and at most 100; otherwise the interval message and
    // false.
    bool SetDryMatter(double Value);
    static QString DryMatterIntervalMessage();

    // The controls of the feed page, as the window reads them.
    struct TFeedControls {
        QString Name;
        double DryMatter = 0.0;
        int FeedTypeIndex = 0;
        QString UserText;
        bool UserTextReadOnly = true;
    };
    // Copies the controls into the open feed (the basis back to per kg feed first).
    void ControlsToFeed(const TFeedControls& Controls);
    // The shorter update before printing and mailing.
    void ShortControlsToFeed(const TFeedControls& Controls);
    // Enter in the price field: the list's price when it holds the feed.
    void SetEditPrice(double Price);

    // Texts of the page.
    QString DryMatterLabel() const;
    QString PropertiesLabel() const;
    QStringList NutrientRatioLines() const;

    // The mail of the open feed: the file to attach (temp folder + safe feed name +
    // ".html"), its text, and the subject.
    struct TFeedMail {
        QString FileName;
        QString Html;
        QString Subject;
    };
    TFeedMail FeedAnalysisMail() const;

private:
    // Writes the list as it stands where the window stores it; true once written (a
    // failure is told).
    bool Store();

    TFeedList* OFL;
    std::unique_ptr<IPassedOnChanges> FPassedOn;
    std::unique_ptr<TFeed> FEdFeed;
    int FEdFeedStartChecksum = 0;
    bool FPerKgDM = false;
    // The open feed was a commercial feed without agreement and became the user's own.
    bool FMadeOwn = false;
    // A templated value's value and source before its edit; reset at every begin-edit.
    std::optional<double> InitialValue;
    std::optional<TNutrientSource> InitialFeedSource;
};

// The user's requirement country (44 without a requirement setup).
int UserRequirementCountry();
