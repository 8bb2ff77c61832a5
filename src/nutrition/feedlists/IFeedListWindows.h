#pragma once
// How a feed list opens its two windows, the feed list window and the feed-mix
// calculator, which live in the feed windows library above this one. That side
// implements the interface, keeps which windows are open over which list, and
// registers itself at start-up; tests register a fake. The list keeps no window
// pointers: it asks through here.
//
// A window is handed back as a QObject, valid until control returns to the event loop
// or the window side is asked again.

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
    // until it closes. Answers the window; null when none could open.
    virtual QObject* ShowFeedListInfo(TFeedList* List) = 0;
    // Opens a new feed-mix calculator over List (every call), captioned with the list's
    // name. Answers it; null when none could open.
    virtual QObject* ShowFeedCalculator(TFeedList* List) = 0;
    // List's open feed list window; null when none is open.
    virtual QObject* FeedListInfoOf(const TFeedList* List) const = 0;
    // The newest calculator opened over List while it is open; null otherwise.
    virtual QObject* FeedCalculatorOf(const TFeedList* List) const = 0;
    // Shows List's open calculator and brings it to the front (nothing without one).
    virtual void BringFeedCalculatorForward(TFeedList* List) { (void)List; }
    // List is being freed: its windows must let go of it at once and close without
    // asking (there is nothing left to save).
    virtual void ListDestroyed(TFeedList* List) = 0;
    // Makes Page the active page of Window (a feed list window) and fills it.
    virtual void pcFormChange(QObject* Window, TFeedListPage Page) = 0;
    // Fills the copy-feeds page's feed tree of Window from the donor list DonorNames[Index].
    virtual void cbDonorFeedListChange(QObject* Window, const QStringList& DonorNames, int Index) = 0;

    // Calls on a window found among the main window's inner windows; they do nothing and
    // answer null or false for a window that is not a feed list window or calculator.
    // The feed list Window works on.
    virtual TFeedList* WindowFeedList(QObject* /*Window*/) const { return nullptr; }
    // Whether Window is a feed-mix calculator.
    virtual bool IsFeedCalculator(QObject* /*Window*/) const { return false; }
    // Puts Window's captions into the active language.
    virtual void RetranslateWindow(QObject* /*Window*/) {}
    // Stores what the user typed into Window's controls into the feed it shows.
    virtual void ControlsToFeed(QObject* /*Window*/) {}
    // Window's list has a new name: caption and summary follow it.
    virtual void ListRenamed(QObject* /*Window*/) {}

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
    // that window closes. Answers the window; null when none could open (Closed is then
    // not run). The plain form opens the window as ShowFeedListInfo does, applies the
    // active page and the donor, and runs Closed when the window object goes.
    virtual QObject* ShowQuickFeedListWindow(TFeedList* List, const TQuickListWindowOptions& Options,
                                             std::function<void()> Closed);
};

// The registered windows; null until start-up registers them (nothing opens then).
IFeedListWindows* FeedListWindows();
// Registers Windows (not owned); nullptr unregisters. Answers the one registered before.
IFeedListWindows* SetFeedListWindows(IFeedListWindows* Windows);
