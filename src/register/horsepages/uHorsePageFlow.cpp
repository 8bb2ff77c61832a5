#include "uHorsePageFlow.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <cmath>

namespace {

constexpr double KAverageMonthDays = 30.4375;

QString Noun(const char* Key) { return TranslateNoun(QString::fromLatin1(Key)); }

} // namespace

int WholeMonthsBetween(const QDate& A, const QDate& B)
{
    if (!A.isValid() || !B.isValid())
        return 0;
    return static_cast<int>(std::trunc(std::abs(A.daysTo(B)) / KAverageMonthDays));
}

QDate MonthStepDate(const QDate& Today, int Month)
{
    QDate date = Today;
    for (int i = 1; i < Month; ++i)
        date = date.addDays(-(date.daysInMonth() + 2));
    return date;
}

namespace {

// By whole days: a date exactly Days back counts at any time of today.
bool WithinDaysBack(const QDate& Date, int Days)
{
    const QDate today = ClockToday();
    return Date.isValid() && Date <= today.addDays(1) && Date >= today.addDays(-Days);
}

} // namespace

bool IsPlausibleMatingDate(const QDate& Date) { return WithinDaysBack(Date, 375); }

bool IsPlausibleParturitionDate(const QDate& Date) { return WithinDaysBack(Date, 500); }

bool IsNewMatingDateAccepted(const QDate& NewMatingDate, const QDate& ParturitionDate)
{
    return NewMatingDate.isValid() && !IsNotLaterThanWeekAfter(NewMatingDate, ParturitionDate);
}

TCategoryChangeStep DecideCategoryChange(TAnimalCategory Previous, TAnimalCategory Chosen, const QDate& PageBirthDate,
                                         const QDate& MatingDate)
{
    if (Chosen == acTraining && Previous == acPregnant && IsPlausibleMatingDate(MatingDate))
        return ccAskEndPregnancy;
    if (Chosen == acYoung)
        return Previous == acYoung ? ccApply : ccRefuseYoung;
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
    const QDate birth = ClockToday().addMonths(-60);
    Horse.Data.BirthDate = birth;
    const double weight = Horse.HorseBreedAdultBodyWeight();
    Horse.BodyWeights.Clear();
    Horse.BodyWeights.Add(DateToDelphiSerial(ClockToday()), weight, 0);
    return birth;
}

// ---- tabs

THorseRationState HorseRationState(const THorse& Horse)
{
    THorseRationState s;
    s.Sex = Horse.Data.Sex;
    if (!Horse.FeedList)
        return s;
    const TFeedList& ration = *Horse.FeedList;
    s.HasFeeds = ration.Count() > 0;
    s.TotalKg = ration.TotalKiloFeed();
    for (int id : ration.FeedIDs())
        if (const std::shared_ptr<TFeed> feed = ration.GetFeed(id); feed && feed->FeedType() != pasture)
            s.HasFeedsBesidesPasture = true;
    return s;
}

bool IsRationUsable(const THorseRationState& State) { return State.HasFeeds && State.TotalKg > 0; }

QMap<QString, bool> HorseTabRule(THorseTabPage Page, bool JustCreated, const THorseRationState& State)
{
    QMap<QString, bool> tabs;
    const bool ration = IsRationUsable(State);
    const bool mealSheet = ration && State.HasFeedsBesidesPasture;
    auto rationTabs = [&] {
        tabs[QStringLiteral("tsRation")] = ration;
        tabs[QStringLiteral("tsMealSheet")] = mealSheet;
    };
    switch (Page) {
    case tpOverview:
        tabs[QStringLiteral("tsHorseOverview")] = true;
        tabs[QStringLiteral("tsBodyWeight")] = false;
        tabs[QStringLiteral("tsDiary")] = false;
        tabs[QStringLiteral("tsTreatments")] = false;
        if (JustCreated) {
            tabs[QStringLiteral("tsFeedsAndfeeding")] = false;
            tabs[QStringLiteral("tsHorseProperties")] = false;
            tabs[QStringLiteral("tsHorseReports")] = false;
        } else {
            tabs[QStringLiteral("tsFeedsAndfeeding")] = true;
            tabs[QStringLiteral("tsHorseProperties")] = true;
        }
        break;
    case tpProperties:
        if (JustCreated) {
            tabs[QStringLiteral("tsFeedsAndfeeding")] = false;
            tabs[QStringLiteral("tsHorseOverview")] = false;
        } else {
            if (State.HasFeeds) {
                tabs[QStringLiteral("tsFeedsAndfeeding")] = true;
                tabs[QStringLiteral("tsRequirements")] = true;
                tabs[QStringLiteral("tsSelectFeeds")] = true;
                tabs[QStringLiteral("tsAllocateFeed")] = true;
                rationTabs();
            }
            tabs[QStringLiteral("tspregnant")] = State.Sex == seFemale;
            tabs[QStringLiteral("tsLactating")] = State.Sex == seFemale;
            tabs[QStringLiteral("tsStallion")] = State.Sex == seMale;
        }
        break;
    case tpFeedSelection:
        if (JustCreated) {
            tabs[QStringLiteral("tsFeedsAndfeeding")] = true;
            tabs[QStringLiteral("tsAllocateFeed")] = false;
            tabs[QStringLiteral("tsRation")] = false;
            tabs[QStringLiteral("tsMealSheet")] = false;
        } else {
            tabs[QStringLiteral("tsAllocateFeed")] = State.HasFeeds;
            rationTabs();
        }
        break;
    case tpAllocation:
        tabs[QStringLiteral("tsAllocateFeed")] = true;
        if (JustCreated) {
            tabs[QStringLiteral("tsRation")] = false;
            tabs[QStringLiteral("tsMealSheet")] = false;
        } else {
            rationTabs();
        }
        break;
    case tpRation:
        tabs[QStringLiteral("tsRation")] = true;
        tabs[QStringLiteral("tsMealSheet")] = mealSheet;
        break;
    case tpMealSheet:
        tabs[QStringLiteral("tsMealSheet")] = true;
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
    ration.InitMissingFeedCount();
    int removed = 0;
    if (ration.MissingFeedCount() > 0 && Horse.OwnerStablePtr)
        removed = Horse.OwnerStablePtr->RemoveIllegalFeeds(Horse);
    ration.InitMissingFeedCount();
    return removed;
}

TReadyTarget ReadyImageTarget(const QString& ReadyImageName)
{
    static const QMap<QString, TReadyTarget> targets = {
        {QStringLiteral("imgHorsePropertiesReady"), rtOverviewWithTabRule},
        {QStringLiteral("imgRequirementsReady"), rtOverview},
        {QStringLiteral("imgFeedSelectionReady"), rtFeedSelectionSteps},
        {QStringLiteral("imgSelectFeedsInRation"), rtBackToFeedSelection},
        {QStringLiteral("imgAllocateFeedsReady"), rtRationPageOnServer},
        {QStringLiteral("imgRationReady"), rtRationDone},
        {QStringLiteral("imgBodyWeightsReady"), rtBodyWeightReturn},
        {QStringLiteral("imgDiaryReady"), rtDiaryDone},
        {QStringLiteral("imgHorseReportsReady"), rtReportsDone},
        {QStringLiteral("imgForplanSoylerReady"), rtNutrientPagesDone},
        {QStringLiteral("imgNutrientContributionReady"), rtNutrientPagesDone},
        {QStringLiteral("imgDietHelpReady"), rtNutrientPagesDone},
        {QStringLiteral("imgMealSheetReady"), rtMealSheetDone},
        {QStringLiteral("imgMobileReportReady"), rtMobileDone},
        {QStringLiteral("imgTreatmentsReady"), rtTreatmentsDone},
        {QStringLiteral("imgRationHistoryReady"), rtRationHistoryDone},
    };
    return targets.value(ReadyImageName, rtNone);
}

THelpTopic HelpTopicOf(const QString& ButtonName)
{
    struct TRow {
        const char* Button;
        const char* Path;
    };
    static const TRow rows[] = {
        {"btnMissingFeedHelp", "/3rations/3feedmissing"},
        {"btnWeightHelpCorvel", "/3horses/3weight-calculator"},
        {"btnTrainingHelp", "/3horses/3training"},
        {"btnRationHelp", "/3rations/3rationsheet"},
        {"btnWeightGainHelp", "/3horses/3breedingintensity"},
        {"btnHelpGrazing", "/3rations/3grazing"},
        {"btnHelpFeedSelection", "/3rations"},
        {"btnHelpContacts_Horse", "/3other/3contactbook"},
    };
    THelpTopic topic;
    for (const TRow& r : rows)
        if (ButtonName == QLatin1String(r.Button))
            topic.PagePath = QString::fromLatin1(r.Path);
    if (topic.PagePath.isEmpty())
        return topic;
    if (ButtonName == QLatin1String("btnMissingFeedHelp"))
        topic.Caption = T("HelpTxt") + QStringLiteral(": ") + T("MissingFeedsTxt");
    else if (ButtonName == QLatin1String("btnWeightHelpCorvel"))
        topic.Caption = T("Help_BodyWeightTxt");
    else if (ButtonName == QLatin1String("btnTrainingHelp"))
        topic.Caption = T("TrainingTxt");
    else if (ButtonName == QLatin1String("btnRationHelp"))
        topic.Caption = T("RationTxt");
    else if (ButtonName == QLatin1String("btnWeightGainHelp"))
        topic.Caption = T("RaisingIntensityTxt");
    else if (ButtonName == QLatin1String("btnHelpGrazing"))
        topic.Caption = T("GrazingTxt");
    else if (ButtonName == QLatin1String("btnHelpFeedSelection"))
        topic.Caption = T("FeedTxt") + u' ' + TLower("SelectionTxt");
    else
        topic.Caption = T("ContactsTxt");
    return topic;
}
