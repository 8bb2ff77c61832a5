#pragma once
// How a feed list opens its two windows, the feed list window and the feed-mix
// calculator, which live in the feed windows library above this one. That side
// implements the interface, keeps which windows are open over which list, and
// registers itself at start-up; tests register a fake. The list keeps no window: every
// call names the list, and a call about a list without such a window does nothing and
// answers false. The windows follow their list's name through the register's notifier.

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class TFeedList;

class IFeedListWindows {
public:
    // The pages of the feed list window, in their order; the value is the page's index.
    enum TFeedListPage {
        pgFeedList,
        pgCopyFeeds,
        pgFeed,
        pgNewFeed,
        pgFeedPrices,
        pgCompareFeeds,
        pgExportImport,
        pgManageUserFeeds
    };

    virtual ~IFeedListWindows() = default;

    // Opens a feed list window over List (an MDI child of the main window) or, when one
    // is open, shows it and brings it to the front; either way the window stands at the
    // main window's top left with the list's name as caption. The window works on List
    // until it closes. False when none could open.
    virtual bool ShowFeedListInfo(TFeedList* List) = 0;
    // Opens a new feed-mix calculator over List (every call), captioned with the list's
    // name. False when none could open.
    virtual bool ShowFeedCalculator(TFeedList* List) = 0;
    // Whether a feed list window is open over List.
    virtual bool HasFeedListInfo(const TFeedList* List) const = 0;
    // Whether a calculator is open over List.
    virtual bool HasFeedCalculator(const TFeedList* List) const = 0;
    // Shows List's newest open calculator and brings it to the front (nothing without one).
    virtual void BringFeedCalculatorForward(TFeedList* List) { (void)List; }
    // List is being freed: its windows must let go of it at once and close without
    // asking (there is nothing left to save).
    virtual void ListDestroyed(TFeedList* List) = 0;
    // Makes Page the active page of List's feed list window and fills it.
    virtual void pcFormChange(TFeedList* List, TFeedListPage Page) = 0;
    // Fills the copy-feeds page's feed tree of List's feed list window from the donor list
    // DonorNames[Index].
    virtual void cbDonorFeedListChange(TFeedList* List, const QStringList& DonorNames, int Index) = 0;
    // Stores what the user typed into List's feed list window into the feed it shows.
    virtual void ControlsToFeed(TFeedList* /*List*/) {}

    // How a quick feed list is edited: some pages hidden, prices shown, one page active,
    // the donor lists of the copy-feeds page with one chosen, prices copied with feeds.
    struct TQuickListWindowOptions {
        bool HideCompareFeedsPage = true;
        bool HideNewFeedPage = true;
        bool HideFeedListPage = true;
        bool HideFeedPage = true;
        bool ShowFeedPrices = true;
        TFeedListPage ActivePage = pgCopyFeeds;
        QStringList DonorNames;
        int DonorIndex = 0;
        bool IncludePricesWhenCopying = true;
    };
    // Opens List's feed list window for a quick list with Options; Closed runs once when
    // that window closes. False when none could open (Closed is then not run).
    virtual bool ShowQuickFeedListWindow(TFeedList* List, const TQuickListWindowOptions& Options,
                                         std::function<void()> Closed) = 0;
};

// The main window's calls on a window found among its inner windows; they do nothing and
// answer null or false for a window that is not a feed list window or calculator.
class IFeedListInnerWindows {
public:
    virtual ~IFeedListInnerWindows() = default;

    // The feed list Window works on.
    virtual TFeedList* WindowFeedList(QObject* /*Window*/) const { return nullptr; }
    // Whether Window is a feed-mix calculator.
    virtual bool IsFeedCalculator(QObject* /*Window*/) const { return false; }
    // Puts Window's captions into the active language.
    virtual void RetranslateWindow(QObject* /*Window*/) {}
};

// The registered windows; null until start-up registers them (nothing opens then).
IFeedListWindows* FeedListWindows();
// Registers Windows (not owned); nullptr unregisters. Answers the one registered before.
IFeedListWindows* SetFeedListWindows(IFeedListWindows* Windows);
// The registered inner-window answers; null until start-up registers them.
IFeedListInnerWindows* FeedListInnerWindows();
// Registers Windows (not owned); nullptr unregisters. Answers the one registered before.
IFeedListInnerWindows* SetFeedListInnerWindows(IFeedListInnerWindows* Windows);
