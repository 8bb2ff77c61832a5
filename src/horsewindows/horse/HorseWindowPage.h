#pragma once
// A page of the horse window: it owns its widgets, shows its horse and follows the
// register's notifier. A change of the parts of the horse the page shows refreshes the
// page while the user sees it; a page out of sight marks itself dirty and is refreshed
// when it is shown again. Pages that show the ration also follow the feed lists that
// hold its feeds and the stable's list; every page follows the settings.

#include "register/horsepages/uHorsePageFlow.h"
#include "register/notify/uRegisterNotifier.h"

#include <QObject>

class IHorseWindow;
class TFeedList;
class QWidget;
class THorse;

class THorseWindowPage : public QObject {
    Q_OBJECT
public:
    // The page Id of Window, built into Page; it follows the horse's changes of Follows.
    THorseWindowPage(IHorseWindow& HorseWindow, THorsePage Id, QWidget* Page, THorseChanges Follows);

    THorsePage Id() const { return FId; }
    QWidget* Page() const { return FPage; }

    // The page became the one shown: refreshed when dirty (or when Force).
    void Shown(bool Force = false);
    // The page refreshes when it is shown next.
    void MarkDirty() { FDirty = true; }
    bool IsDirty() const { return FDirty; }
    // Captions and hints in the active language.
    virtual void Retranslate() {}
    // The page's e-mail buttons follow the program's mail channel.
    virtual void SetEmailEnabled(bool) {}

protected:
    // The page shows its horse anew.
    virtual void Refresh() = 0;
    // What of the horse changed while the page is shown; by default the page is refreshed.
    virtual void HorseChanged(THorseChanges What);
    // The page was shown (after its refresh, if any): what showing does every time.
    virtual void OnShown() {}
    // An editor page loads its horse whenever it is shown, changed or not.
    virtual bool RefreshesWhenShown() const { return false; }

    THorse* Horse() const;
    // Whether the user sees the page.
    bool Showing() const;
    // Runs Refresh now, guarded: what its own refresh changes does not refresh it again.
    void RefreshNow();

    // While one lives, the notifier's word of the page's own commands does not reach the
    // page: it shows their outcome itself, in the order its steps need.
    class TOwnCommand {
    public:
        explicit TOwnCommand(THorseWindowPage& Page) : FPage(Page), FWas(Page.FRefreshing) { Page.FRefreshing = true; }
        ~TOwnCommand() { FPage.FRefreshing = FWas; }
        TOwnCommand(const TOwnCommand&) = delete;
        TOwnCommand& operator=(const TOwnCommand&) = delete;

    private:
        THorseWindowPage& FPage;
        bool FWas;
    };

    IHorseWindow& Window;

private:
    void Changed(THorse* Horse, THorseChanges What);
    // Another window changed a feed list, or the settings.
    void FeedsChanged(TFeedList* List);
    void SettingsChanged();
    // Refreshed now while shown in the window in front, else when shown next.
    void AnewWhenShown();
    bool InFrontWindow() const;

    THorsePage FId;
    QWidget* FPage;
    THorseChanges FFollows;
    bool FDirty = true;
    bool FRefreshing = false;
};
