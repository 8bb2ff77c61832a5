/*
 * Holds the horse window's decisions that need no widgets: month counts on months of 30.4375 days,
 * the plausibility windows for mating and parturition dates, the choice to apply, refuse or ask
 * about a category change with the texts of those notices, and which tabs each page shows.
 * DecideCategoryChange only returns the step, and ApplyAdultAge carries out a Yes to the adult-age
 * question. HorseTabRule reads a THorseRationState built by HorseRationState.
 * RemoveUnavailableRationFeeds recounts the missing feeds before and after the stable removes
 * feeds, and tells the views when anything changed.
 */
#include "uHorsePageFlow.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseRationCommands.h"
#include "register/notify/uRegisterNotifier.h"
#include "register/stable/uStable.h"

#include <algorithm>
#include <cmath>

namespace {

// Average month length in days (365.25 / 12), shared by every month count in this file.
constexpr double KAverageMonthDays = 30.4375;

QString Noun(const char* Key) { return TranslateNoun(QString::fromLatin1(Key)); }

} // namespace

int WholeMonthsBetween(const QDate& A, const QDate& B)
{
    if (!A.isValid() || !B.isValid())
        return 0;
    // The order of the dates does not matter because of abs. From 2024-01-01 to 2024-03-15 is 74
    // days, and 74 / 30.4375 = 2.43 truncates to 2. Either date invalid gives 0.
    return static_cast<int>(std::trunc(std::abs(A.daysTo(B)) / KAverageMonthDays));
}

QDate MonthStepDate(const QDate& Today, int Month)
{
    QDate date = Today;
    // A Month of 1 or less returns Today unchanged. Example: Today 2024-03-10, Month 3. March has
    // 31 days, so the first step goes back 33 days to 2024-02-06. February 2024 has 29 days, so
    // the second step goes back 31 days to 2024-01-06.
    for (int i = 1; i < Month; ++i)
        date = date.addDays(-(date.daysInMonth() + 2));
    return date;
}

int ReproductionMonthItem(const QDate& Date, int Items)
{
    if (!Date.isValid() || Items <= 0)
        return 0;
    // WholeMonthsBetween takes the absolute difference, so a Date after today also counts months.
    // The clamp keeps the index inside the list: a date 400 days back gives 13 months, clamped to
    // item 10 when Items is 11.
    return std::clamp(WholeMonthsBetween(Date, ClockToday()), 0, Items - 1);
}

namespace {

// By whole days: a date exactly Days back counts at any time of today.
bool WithinDaysBack(const QDate& Date, int Days)
{
    const QDate today = ClockToday();
    // Tomorrow is still accepted. With Days 375 and today 2024-03-10, the earliest accepted date
    // is 2023-03-01.
    return Date.isValid() && Date <= today.addDays(1) && Date >= today.addDays(-Days);
}

} // namespace

bool IsPlausibleMatingDate(const QDate& Date) { return WithinDaysBack(Date, 375); }

bool IsPlausibleParturitionDate(const QDate& Date) { return WithinDaysBack(Date, 500); }

bool IsNewMatingDateAccepted(const QDate& NewMatingDate, const QDate& ParturitionDate)
{
    // An invalid new date is refused before the week check is consulted.
    return NewMatingDate.isValid() && !IsNotLaterThanWeekAfter(NewMatingDate, ParturitionDate);
}

TCategoryChangeStep DecideCategoryChange(TAnimalCategory Previous, TAnimalCategory Chosen, const QDate& PageBirthDate,
                                         const QDate& MatingDate)
{
    // The pregnancy question is checked before any age rule. A pregnant mare without a plausible
    // mating date falls through to the checks below, like any other horse.
    if (Chosen == acTraining && Previous == acPregnant && IsPlausibleMatingDate(MatingDate))
        return ccAskEndPregnancy;
    // Young can be kept but never entered. Young to young applies, and any other previous category
    // is refused, whatever the birth date.
    if (Chosen == acYoung)
        return Previous == acYoung ? ccApply : ccRefuseYoung;
    // Any non-young choice whose page birth date is less than three years back asks for the adult
    // age; for example, a horse born two years ago chosen as maintenance. An invalid birth date
    // skips the question.
    if (PageBirthDate.isValid() && PageBirthDate > ClockToday().addYears(-3))
        return ccAskAdultAge;
    return ccApply;
}

QString YoungRefusedTitle()
{
    return T("IllegalTxt") + u' ' + TLower("OperationTxt") + u'!' + KCRLF + T("AdultTxt") + u' ' + T("HorseTxt") +
           QStringLiteral(" -> ") + AnimalCategoryName(acYoung);
}

QString YoungRefusedText() { return KCRLF + T("CreateNewHorseInsteadTxt"); }

QString AdultAgeQuestionTitle()
{
    return T("ChangeCategoryTxt") + QStringLiteral(": ") + AnimalCategoryName(acYoung) + QStringLiteral("->") +
           T("AdultTxt") + u'?';
}

QString AdultAgeQuestionText(const THorse& Horse)
{
    const QDate birth = ClockToday().addDays(-1825);
    return T("NewValueTxt") + QStringLiteral(": ") + T("AgeTxt") + QStringLiteral(" 5 ") + Noun("YearsTxt") +
           QStringLiteral(", ") + Noun("BirthDateTxt") + u' ' + birth.toString(GFormatSettings().ShortDateFormat) +
           KCRLF + T("NewBodyWeightTxt") + u' ' + Horse.HorseBreedAdultBodyWeightText() + QStringLiteral(" kg");
}

QDate ApplyAdultAge(THorse& Horse)
{
    // Sixty months back. The weights are cleared first so that the made-up weight dated today is
    // the only one left. Listeners are told of both the property change and the weight change.
    const QDate birth = ClockToday().addMonths(-60);
    Horse.Data.BirthDate = birth;
    Horse.BodyWeights.Clear();
    Horse.AddMadeUpBodyWeight(DateToDelphiSerial(ClockToday()), true);
    RegisterNotifier().NotifyHorseChanged(&Horse, THorseChange::Properties | THorseChange::Weight);
    return birth;
}

// ---- the set-up

void FinishHorseSetUp(THorse& Horse) { Horse.CreatedNowByUser = false; }

bool DateUndatedHorse(THorse& Horse)
{
    // A horse that already has an update date is left as it is, and the answer is false.
    if (Horse.LastUpdated().isValid())
        return false;
    Horse.SetLastUpdated(ClockToday());
    return true;
}

// ---- tabs

THorseRationState HorseRationState(const THorse& Horse)
{
    THorseRationState s;
    s.Sex = Horse.Data.Sex;
    // Without a feed list the state keeps its defaults (no feeds, 0 kg, nothing besides pasture),
    // and only the sex is filled in.
    if (!Horse.FeedList)
        return s;
    const TFeedList& ration = *Horse.FeedList;
    s.HasFeeds = ration.Count() > 0;
    s.TotalKg = ration.TotalKiloFeed();
    // One feed that is not pasture is enough. IDs whose feed cannot be found are skipped.
    for (int id : ration.FeedIDs())
        if (const std::shared_ptr<TFeed> feed = ration.GetFeed(id); feed && feed->FeedType() != pasture)
            s.HasFeedsBesidesPasture = true;
    return s;
}

bool IsRationUsable(const THorseRationState& State) { return State.HasFeeds && State.TotalKg > 0; }

// Relies on the enum order: the pages from hpRequirements through hpRationHistory count, including
// hpNutrientGraphics and hpOptimize.
bool IsFeedingPage(THorsePage Page) { return Page >= hpRequirements && Page <= hpRationHistory; }

QMap<THorsePage, bool> HorseTabRule(THorseTabPage Page, bool JustCreated, const THorseRationState& State)
{
    // The map's keys are exactly the tabs a rule touches. For example, tpMealSheet yields a single
    // entry.
    QMap<THorsePage, bool> tabs;
    const bool ration = IsRationUsable(State);
    // The meal sheet needs a usable ration with at least one feed besides pasture. A pasture-only
    // ration of 10 kg shows the ration tab but hides the meal sheet.
    const bool mealSheet = ration && State.HasFeedsBesidesPasture;
    // Captures tabs and both flags by reference, so the cases that call it get the flags computed
    // above.
    auto rationTabs = [&] {
        tabs[hpRation] = ration;
        tabs[hpMealSheet] = mealSheet;
    };
    switch (Page) {
    // A just-created horse cannot go on to feeding or properties from the overview, and its
    // reports tab is hidden as well. For an existing horse, reports is not touched.
    case tpOverview:
        tabs[hpOverview] = true;
        tabs[hpBodyWeight] = false;
        tabs[hpDiary] = false;
        tabs[hpTreatments] = false;
        tabs[hpFeeding] = !JustCreated;
        tabs[hpProperties] = !JustCreated;
        if (JustCreated)
            tabs[hpReports] = false;
        break;
    case tpProperties:
        // While the horse is being created, this page hides feeding and the overview and leaves
        // the sex tabs as they are.
        if (JustCreated) {
            tabs[hpFeeding] = false;
            tabs[hpOverview] = false;
            break;
        }
        if (State.HasFeeds) {
            for (THorsePage p : {hpFeeding, hpRequirements, hpSelectFeeds, hpAllocateFeed})
                tabs[p] = true;
            rationTabs();
        }
        // Only one sex's category tabs show: a female gets the pregnant and lactating tabs, a male
        // the stallion tab.
        tabs[hpPregnant] = State.Sex == seFemale;
        tabs[hpLactating] = State.Sex == seFemale;
        tabs[hpStallion] = State.Sex == seMale;
        break;
    case tpFeedSelection:
        if (JustCreated) {
            tabs[hpFeeding] = true;
            for (THorsePage p : {hpAllocateFeed, hpRation, hpMealSheet})
                tabs[p] = false;
        } else {
            tabs[hpAllocateFeed] = State.HasFeeds;
            rationTabs();
        }
        break;
    case tpAllocation:
        tabs[hpAllocateFeed] = true;
        if (JustCreated) {
            tabs[hpRation] = false;
            tabs[hpMealSheet] = false;
        } else {
            rationTabs();
        }
        break;
    case tpRation:
        // On the ration page the ration tab stays shown even when the state calls the ration
        // unusable.
        tabs[hpRation] = true;
        tabs[hpMealSheet] = mealSheet;
        break;
    case tpMealSheet:
        tabs[hpMealSheet] = true;
        break;
    }
    return tabs;
}

bool IsCurrentHorseDataShown(const QString& HorseName, const QString& BreedGlobalName, const QDate& BirthDate,
                             const QDate& Today)
{
    return !HorseName.isEmpty() && !BreedGlobalName.isEmpty() && BirthDate.isValid() && BirthDate <= Today;
}

int RemoveUnavailableRationFeeds(THorse& Horse)
{
    if (!Horse.FeedList)
        return 0;
    TFeedList& ration = *Horse.FeedList;
    // The count from before the recount is kept so that a change in the count alone, with no feed
    // removed, still tells the views.
    const int missingBefore = ration.MissingFeedCount();
    ration.InitMissingFeedCount();
    int removed = 0;
    // The stable is asked to remove feeds only when the recount finds some missing and the horse
    // has a stable.
    if (ration.MissingFeedCount() > 0 && Horse.OwnerStablePtr)
        removed = Horse.OwnerStablePtr->RemoveIllegalFeeds(Horse);
    // Counted again, because the removal changes the ration.
    ration.InitMissingFeedCount();
    if (removed > 0 || ration.MissingFeedCount() != missingBefore)
        TellRationChanged(Horse);
    return removed;
}

THelpTopic HelpTopicOf(THelpTopicId Topic)
{
    switch (Topic) {
    case htMissingFeeds:
        return {QStringLiteral("/3rations/3feedmissing"), T("HelpTxt") + QStringLiteral(": ") + T("MissingFeedsTxt")};
    case htWeightCalculator:
        return {QStringLiteral("/3horses/3weight-calculator"), T("Help_BodyWeightTxt")};
    case htTraining:
        return {QStringLiteral("/3horses/3training"), T("TrainingTxt")};
    case htRationSheet:
        return {QStringLiteral("/3rations/3rationsheet"), T("RationTxt")};
    case htWeightGain:
        return {QStringLiteral("/3horses/3breedingintensity"), T("RaisingIntensityTxt")};
    case htGrazing:
        return {QStringLiteral("/3rations/3grazing"), T("GrazingTxt")};
    case htFeedSelection:
        return {QStringLiteral("/3rations"), T("FeedTxt") + u' ' + TLower("SelectionTxt")};
    case htContacts:
        return {QStringLiteral("/3other/3contactbook"), T("ContactsTxt")};
    }
    // A value outside the enum yields an empty path and caption.
    return {};
}
