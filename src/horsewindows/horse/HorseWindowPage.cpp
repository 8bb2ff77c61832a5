#include "HorseWindowPage.h"

#include "foundation/core/UserNotifier.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <exception>

THorseWindowPage::THorseWindowPage(IHorseWindow& HorseWindow, THorsePage Id, QWidget* Page, THorseChanges Follows)
    : QObject(Page), Window(HorseWindow), FId(Id), FPage(Page), FFollows(Follows)
{
    connect(&RegisterNotifier(), &TRegisterNotifier::HorseChanged, this,
            [this](THorse* Horse, THorseChanges What) { Changed(Horse, What); });
    // What other windows change reaches the pages through the notifier too.
    connect(&RegisterNotifier(), &TRegisterNotifier::FeedListChanged, this,
            [this](TFeedList* List) { FeedsChanged(List); });
    connect(&RegisterNotifier(), &TRegisterNotifier::SettingsChanged, this, [this] { SettingsChanged(); });
}

void THorseWindowPage::FeedsChanged(TFeedList* List)
{
    THorse* h = Window.HO();
    if (!h || !(FFollows & THorseChange::Ration))
        return;
    // The ration's own list is a change of the ration; the stable's list, or a list that
    // holds a feed of the ration (its values, prices, name), means what the page shows of
    // feeds is shown anew.
    if (!List)
        return;
    if (List == h->FeedList.get()) {
        Changed(h, THorseChange::Ration);
        return;
    }
    bool concerns = h->OwnerStablePtr && &h->OwnerStablePtr->StableFeedList() == List;
    for (int id : h->FeedList->FeedIDs())
        concerns = concerns || List->HasFeedID(id);
    if (concerns)
        AnewWhenShown();
}

void THorseWindowPage::SettingsChanged()
{
    if (Window.HO())
        AnewWhenShown();
}

void THorseWindowPage::AnewWhenShown()
{
    // An editor page loads its horse whenever it is shown: what the user types stays.
    if (RefreshesWhenShown())
        return;
    FDirty = true;
    // The page of the window in front now; another window's page when it comes to the
    // front (a refresh takes the focus).
    if (Showing() && InFrontWindow())
        RefreshNow();
}

bool THorseWindowPage::InFrontWindow() const
{
    for (QWidget* w = FPage; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub;
    return true;
}

THorse* THorseWindowPage::Horse() const { return Window.HO(); }

bool THorseWindowPage::Showing() const { return Window.IsPageShown(FId); }

void THorseWindowPage::Changed(THorse* Horse, THorseChanges What)
{
    if (!Horse || Horse != Window.HO() || !(What & FFollows) || FRefreshing)
        return;
    if (!Showing()) {
        FDirty = true;
        return;
    }
    FRefreshing = true;
    const TMessagesAfter after(TMessagesAfter::AfterEvent);
    try {
        HorseChanged(What & FFollows);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    FRefreshing = false;
}

void THorseWindowPage::HorseChanged(THorseChanges) { Refresh(); }

void THorseWindowPage::RefreshNow()
{
    if (FRefreshing || !Horse())
        return;
    FRefreshing = true;
    FDirty = false;
    // What the refresh has to tell is told once the page is shown and painted.
    const TMessagesAfter after(TMessagesAfter::AfterEvent);
    try {
        Refresh();
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    FRefreshing = false;
}

void THorseWindowPage::Shown(bool Force)
{
    if (FDirty || Force || RefreshesWhenShown())
        RefreshNow();
    if (Horse())
        OnShown();
}
