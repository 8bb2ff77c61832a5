#pragma once
// How a feed list opens its two windows, the feed list window and the feed-mix
// calculator, which live in the feed windows library above this one. That library
// implements the interface and registers it at start-up; tests register a fake.
//
// A window is handed back as a QObject; the list keeps it in a QPointer, so a window
// that is deleted clears the list's reference by itself. A window that closes also
// tells its list (TFeedList::FeedListInfoClosed / FeedCalculatorClosed).

#include <QString>
#include <QStringList>

class QObject;
class TFeedList;

class IFeedListWindows {
public:
    // The pages of the feed list window, in their order.
    enum TFeedListPage {
        pgFeeds,
        pgPrices,
        pgNutrients,
        pgNewFeed,
        pgCopyFeeds,
        pgMeals,
        pgReport,
        pgSettings
    };

    virtual ~IFeedListWindows() = default;

    // A new feed list window over List, an MDI child of the main window, visible at
    // once. The window works on List until it closes.
    virtual QObject* CreateFeedListInfo(TFeedList* List) = 0;
    // A new feed-mix calculator over List, an MDI child of the main window, visible at
    // once.
    virtual QObject* CreateFeedCalculator(TFeedList* List) = 0;
    // Shows Window and brings it to the front.
    virtual void BringToFront(QObject* Window) = 0;
    // Moves Window to Left, Top within the main window.
    virtual void PlaceWindow(QObject* Window, int Left, int Top) = 0;
    virtual void SetWindowCaption(QObject* Window, const QString& Caption) = 0;
    // List is being freed: Window must let go of it at once and close without asking
    // (there is nothing left to save).
    virtual void ListDestroyed(QObject* Window, TFeedList* List) = 0;
    // Makes Page the active page of a feed list window and fills it.
    virtual void pcFormChange(QObject* Window, TFeedListPage Page) = 0;
    // Fills the copy-feeds page's feed tree from the donor list DonorNames[Index].
    virtual void cbDonorFeedListChange(QObject* Window, const QStringList& DonorNames, int Index) = 0;
};

// The registered windows; null until start-up registers them (nothing opens then).
IFeedListWindows* FeedListWindows();
// Registers Windows (not owned); nullptr unregisters.
void SetFeedListWindows(IFeedListWindows* Windows);
