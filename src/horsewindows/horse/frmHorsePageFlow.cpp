// The horse window's page flow: where each page's ready image leads.
#include "horsewindows/horse/frmHorse.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/horse/HorseBodyWeightPage.h"
#include "horsewindows/horse/HorseFeedSelectionPage.h"
#include "horsewindows/horse/HorseTreatmentsPage.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"

#include <exception>

// Does nothing without a horse. Each target picks the next page, whether the tab rule applies, and
// which tab is hidden; a value not listed does nothing.
void TfrmHorse::PageReady(TReadyTarget Target)
{
    if (!FHO)
        return;
    switch (Target) {
    case rtOverviewWithTabRule:
        Overview(true);
        return;
    case rtOverview:
    case rtReportsDone:
        Overview(false);
        return;
    case rtFeedSelectionSteps:
        FeedSelectionSteps();
        return;
    case rtBackToFeedSelection:
        ApplyTabRule(tpFeedSelection);
        ShowPage(hpSelectFeeds);
        return;
    case rtRationPageOnServer:
        // The ration page is shown before the server call, so it is up while the server is asked.
        ShowPage(hpRation);
        ApplyTabRule(tpRation);
        EnsureRationOnServer();
        return;
    case rtRationDone:
        // The horse is finished before the overview is built, and the server check comes last.
        FinishHorseSetUp(*FHO);
        Overview(false);
        EnsureRationOnServer();
        return;
    case rtBodyWeightReturn:
        BodyWeightReturn();
        return;
    case rtDiaryDone:
        // The controls are copied into the horse before the overview is built.
        ControlsToHorse();
        Overview(false);
        return;
    case rtNutrientPagesDone:
        // The nutrient pages' own tab goes; the allocation page's pies stay.
        ShowPage(hpRation);
        SetPageTabVisible(hpNutrientGraphics, false);
        return;
    case rtMealSheetDone:
        MealSheetDone();
        return;
    case rtMobileDone:
        ShowPage(hpRation);
        SetPageTabVisible(hpMobileRation, false);
        return;
    case rtTreatmentsDone: {
        auto* treatments = PageAs<THorseTreatmentsPage>(hpTreatments);
        treatments->StoreOpenTreatment();
        // A refused treatment keeps its editor open: the user stays to mend it.
        if (treatments->EditorOpen())
            return;
        // Only with the editor closed does the flow reach the overview and hide the treatments
        // tab.
        Overview(false);
        SetPageTabVisible(hpTreatments, false);
        return;
    }
    case rtRationHistoryDone:
        Overview(false);
        SetPageTabVisible(hpRationHistory, false);
        return;
    }
}

void TfrmHorse::Overview(bool WithTabRule)
{
    // The overview made the shown page, built anew.
    if (IsPageShown(hpOverview))
        FPages[hpOverview]->Shown(true);
    else
        ShowPage(hpOverview);
    // The tab rule applies only after the overview is shown.
    if (WithTabRule)
        ApplyTabRule(tpOverview);
}

void TfrmHorse::FeedSelectionSteps()
{
    // What the steps change (feeds gone, the first roughage amount) the commands told.
    if (!PageAs<THorseFeedSelectionPage>(hpSelectFeeds)->FinishFeedSelection())
        return;
    // Only a finished selection updates the feeding tabs and the reset menu and moves on to the
    // allocation page with its tab rule.
    SetFeedingTabVisibility();
    UpdateResetMenu();
    ShowPage(hpAllocateFeed);
    ApplyTabRule(tpAllocation);
}

void TfrmHorse::EnsureRationOnServer()
{
    // The flow goes on whatever the server answers; a failure is told, never hidden.
    if (FHO->ServerID() <= 0 || !ServerOnline())
        return;
    QString error;
    try {
        // A false result and an exception give the same message; for an exception its text is
        // added on a new line.
        if (!FHO->EnsureRationOnServer())
            error = T("RationNotSavedOnServerTxt");
    } catch (const std::exception& e) {
        error = T("RationNotSavedOnServerTxt") + QStringLiteral("\r\n") + QString::fromStdString(e.what());
    }
    if (!error.isEmpty())
        UserNotifier().ShowMessage(error);
}

void TfrmHorse::BodyWeightReturn()
{
    // The return flag is read, then reset, so the next return goes to the overview unless the flag
    // is set again. Either way the report is hidden and the tab removed.
    const bool toProperties = tsBodyWeigtReturnToHorseProperties;
    if (toProperties)
        ShowPage(hpProperties);
    else
        Overview(false);
    tsBodyWeigtReturnToHorseProperties = false;
    PageAs<THorseBodyWeightPage>(hpBodyWeight)->HideReport();
    SetPageTabVisible(hpBodyWeight, false);
}

void TfrmHorse::MealSheetDone()
{
    QStringList rests;
    // rests receives the feeds not fully allocated, listed one per line in the question. Yes keeps
    // the user on the meal sheet to change the data; No or a complete allocation shows the ration
    // page.
    if (!FHO->FeedList->IsMealAllocationComplete(rests)) {
        const QString text = T("NotAllocatedTxt") + QStringLiteral(":\r\n") + rests.join(QStringLiteral("\r\n")) +
                             QStringLiteral("\r\n\r\n") + T("ChangeMealDataNowTxt") + u'?';
        if (UserNotifier().Ask(TDialogKind::YesNo, T("MealAllocationIncompleteTxt"), text) == TDialogAnswer::Yes)
            return;
    }
    ShowPage(hpRation);
}
