#pragma once
// A page of the stable window: its own widget owning its controls, filled from the stable
// through the headless page models in register/horsepages (uStable*), talking to its
// window through IStablePageHost only. A page follows the register's notifier: a change
// that concerns it refreshes it while it is shown and marks it dirty while it is hidden;
// a dirty page refreshes when it is shown.

#include "register/notify/uRegisterNotifier.h"

#include <QString>
#include <QWidget>

#include <exception>

class QLabel;
class TFeedList;
class THorse;
class TStable;

// The green header line of a page's section, named Name.
QLabel* NewStableHeader(QWidget* Parent, const char* Name);
// The message of a failed step.
void ShowStableError(const std::exception& Error);

// What a page asks of its window.
class IStablePageHost {
public:
    virtual ~IStablePageHost() = default;
    // The stable shown; null once the window let go of it.
    virtual TStable* Stable() const = 0;
    // The window comes back to Page when it is activated next (Page opened another window).
    virtual void ReturnToPage(QWidget* Page) = 0;
    // The information page comes forward.
    virtual void ShowInformationPage() = 0;
};

class TStablePage : public QWidget {
    Q_OBJECT
public:
    // A page named Name (its object name, as tests and screen readers find it).
    TStablePage(IStablePageHost& Host, const char* Name);

    // The page's tab caption in the active language.
    virtual QString Caption() const = 0;
    // Captions and hints in the active language.
    virtual void Retranslate() = 0;
    // Writes what the user typed into the stable; false when it is refused (the window
    // stays open).
    virtual bool StoreEdits() { return true; }
    // Filled again from the stable now, shown or not.
    void Refresh();
    // The window let go of its stable: the page lets go of what it kept of it.
    virtual void StableReleased() {}
    // The page waits to be filled again when it is shown.
    bool IsDirty() const { return FDirty; }
    // The page is filled again now when shown (once control returns to the event loop),
    // else when it is shown next.
    void MarkDirty();

protected:
    // Fills the page from Stable.
    virtual void Fill(TStable& Stable) = 0;
    // Which changes of the stable, of its horses and of its feed lists concern the page.
    virtual bool Concerns(TStableChanges What) const { return What != TStableChanges(); }
    virtual bool ConcernsHorses() const { return false; }
    virtual bool ConcernsFeedLists() const { return false; }

    void showEvent(QShowEvent* Event) override;

    TStable* Stable() const { return FHost.Stable(); }
    IStablePageHost& Host() const { return FHost; }

private:
    void HorseChanged(THorse* Horse);
    void FeedListChanged(TFeedList* List);

    IStablePageHost& FHost;
    bool FDirty = true;
    bool FQueued = false;
};
