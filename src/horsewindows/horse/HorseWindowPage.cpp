#include "HorseWindowPage.h"

#include "foundation/core/UserNotifier.h"
#include "horsewindows/horse/IHorseWindow.h"

#include <QWidget>

#include <exception>

THorseWindowPage::THorseWindowPage(IHorseWindow& HorseWindow, THorsePage Id, QWidget* Page, THorseChanges Follows)
    : QObject(Page), Window(HorseWindow), FId(Id), FPage(Page), FFollows(Follows)
{
    connect(&RegisterNotifier(), &TRegisterNotifier::HorseChanged, this,
            [this](THorse* Horse, THorseChanges What) { Changed(Horse, What); });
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
