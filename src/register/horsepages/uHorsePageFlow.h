#pragma once
// The horse window's page flow and the rules behind its category and reproduction
// actions, without widgets: which tabs a page shows, whether a category change is taken,
// refused or asked about, and the reproduction dates.

#include "foundation/translation/HorseConst.h"

#include <QDate>
#include <QMap>
#include <QString>

class THorse;

// ---- reproduction dates

// Whole months between two dates: the difference in days over 30.4375, truncated.
int WholeMonthsBetween(const QDate& A, const QDate& B);
// Month Month (from 1) of a pregnancy or lactation counted back from Today: the date moved
// back Month - 1 times, each time by the days of the month it is in plus 2.
QDate MonthStepDate(const QDate& Today, int Month);
// The item of a month list of Items months (month 1 first) that shows the month of a
// pregnancy or lactation counted from Date as the horse's requirement counts it; item 0
// without a date.
int ReproductionMonthItem(const QDate& Date, int Items);
// A mating date not after tomorrow and not more than 375 days back.
bool IsPlausibleMatingDate(const QDate& Date);
// A parturition date not after tomorrow and not more than 500 days back.
bool IsPlausibleParturitionDate(const QDate& Date);
// A new mating of a lactating mare counts from the eighth day after the parturition.
bool IsNewMatingDateAccepted(const QDate& NewMatingDate, const QDate& ParturitionDate);

// ---- category changes

enum TCategoryChangeStep {
    ccApply,             // take the chosen category
    ccAskEndPregnancy,   // training chosen for a pregnant mare: ask to end the pregnancy first
    ccRefuseYoung,       // an adult cannot become young
    ccAskAdultAge,       // a young horse becomes adult: offer five years and the adult weight
};
// Previous and Chosen categories, the birth date the page shows, the horse's mating date.
TCategoryChangeStep DecideCategoryChange(TAnimalCategory Previous, TAnimalCategory Chosen, const QDate& PageBirthDate,
                                         const QDate& MatingDate);
// The one-button notice that refuses an adult becoming young: title and text.
QString YoungRefusedTitle();
QString YoungRefusedText();
// The question offered to a young horse that becomes adult: title and text.
QString AdultAgeQuestionTitle();
QString AdultAgeQuestionText(const THorse& Horse);
// Yes to that question: the birth date becomes today - 60 months, the weights one
// unobserved weight of the breed's adult weight today. Returns the new birth date.
QDate ApplyAdultAge(THorse& Horse);

// ---- the properties page's current-data panel

// Shown while the name is not empty, a breed of a global name is chosen and the birth date
// is not after Today.
bool IsCurrentHorseDataShown(const QString& HorseName, const QString& BreedGlobalName, const QDate& BirthDate,
                             const QDate& Today);

// ---- leaving the feed selection

// Drops the ration's feeds that no feed collection of the user knows (the user's own
// feeds, of negative IDs, stay), in the one-horse form of the stable's rule; nothing while
// the catalogue is empty or failed, or when the horse has no stable. The missing-feed count
// is taken again either way. Answers how many feeds went (the views told when any).
int RemoveUnavailableRationFeeds(THorse& Horse);

// ---- the set-up

// The horse's set-up is finished: it is no longer one the user just created.
void FinishHorseSetUp(THorse& Horse);
// A horse never updated is dated today; true when it was.
bool DateUndatedHorse(THorse& Horse);

// ---- pages and tabs

// The horse window's pages: its main pages, then the pages of the feeding tab, then the
// category tabs of the properties page that the tab rules show and hide.
enum THorsePage {
    hpOverview,
    hpProperties,
    hpBodyWeight,
    hpFeeding,
    hpDiary,
    hpTreatments,
    hpReports,
    hpRequirements,
    hpSelectFeeds,
    hpAllocateFeed,
    hpRation,
    hpNutrientGraphics,
    hpMealSheet,
    hpOptimize,
    hpMobileRation,
    hpRationHistory,
    hpPregnant,
    hpLactating,
    hpStallion,
};
// A page of the feeding tab.
bool IsFeedingPage(THorsePage Page);

// The pages whose tab rule runs.
enum THorseTabPage { tpOverview, tpProperties, tpFeedSelection, tpAllocation, tpRation, tpMealSheet };

struct THorseRationState {
    bool HasFeeds = false;
    double TotalKg = 0.0;
    bool HasFeedsBesidesPasture = false;
    TSex Sex = seMale;
};
THorseRationState HorseRationState(const THorse& Horse);
// Feeds and more than 0 kg.
bool IsRationUsable(const THorseRationState& State);
// The tabs of Page's rule, shown or hidden; tabs not named stay as they are.
QMap<THorsePage, bool> HorseTabRule(THorseTabPage Page, bool JustCreated, const THorseRationState& State);

// Where each page's ready image leads.
enum TReadyTarget {
    rtOverview,
    rtOverviewWithTabRule,  // overview, then the rule of the page now active
    rtFeedSelectionSteps,
    rtBackToFeedSelection,
    rtRationPageOnServer,   // ration page, its rule, the ration made sure on the server
    rtRationDone,           // set-up finished, overview, the ration made sure on the server
    rtBodyWeightReturn,
    rtDiaryDone,
    rtReportsDone,
    rtNutrientPagesDone,
    rtMealSheetDone,
    rtMobileDone,
    rtTreatmentsDone,
    rtRationHistoryDone,
};

// The help pages of the window's help buttons.
enum THelpTopicId {
    htMissingFeeds,     // btnMissingFeedHelp
    htWeightCalculator, // btnWeightHelpCorvel
    htTraining,         // btnTrainingHelp
    htRationSheet,      // btnRationHelp
    htWeightGain,       // btnWeightGainHelp
    htGrazing,          // btnHelpGrazing
    htFeedSelection,    // btnHelpFeedSelection
    htContacts,         // btnHelpContacts_Horse
};
// The help page path and caption of a topic.
struct THelpTopic {
    QString PagePath;
    QString Caption;
};
THelpTopic HelpTopicOf(THelpTopicId Topic);
