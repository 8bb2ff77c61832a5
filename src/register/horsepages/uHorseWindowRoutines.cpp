/*
 * Builds the display texts that the horse window's pages show: ration names and captions, a
 * server-identity message, ration status lines, meal hours, captions with a count, and nutrient
 * ratio lines. It also decides which feeding tabs appear, writes a text file after asking the
 * user, and moves the treatment editor's values into a treatment. The functions keep nothing
 * between calls. Each reads a horse, a ration or control values, and returns text or a result; the
 * only state is the constant pattern that NodeCountCaption holds.
 */
#include "uHorseWindowRoutines.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/treatments/uTreatments.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace {
}

QString RationNameDisplayText(const TFeedList& Ration)
{
    // An unnamed ration gives an empty string rather than a pair of quotes, so that the callers
    // below can leave out the blank as well; a ration named Hay gives "Hay" in quotes.
    return Ration.FeedListName.isEmpty() ? QString() : u'"' + Ration.FeedListName + u'"';
}

QString RationCaptionText(const TFeedList& Ration)
{
    const QString name = RationNameDisplayText(Ration);
    // A ration named Hay gives the translated word, a blank and "Hay" in quotes; an unnamed ration
    // gives the translated word alone, with no trailing blank.
    return TranslateText(QStringLiteral("RationTxt")) + (name.isEmpty() ? QString() : u' ' + name);
}

QString RationNameDisplayText(const THorse& Horse)
{
    // The name is trimmed before the test, so a name of blanks only, or the translated word
    // itself, falls back to the horse's name. For a horse Star, either case gives "Star" in
    // quotes.
    const QString own = Horse.FeedList->FeedListName.trimmed();
    const QString name = own.isEmpty() || own == TranslateText(QStringLiteral("RationTxt")) ? Horse.Name() : own;
    return name.isEmpty() ? QString() : u'"' + name + u'"';
}

QString RationCaptionText(const THorse& Horse)
{
    const QString name = RationNameDisplayText(Horse);
    return TranslateText(QStringLiteral("RationTxt")) + (name.isEmpty() ? QString() : u' ' + name);
}

QString ServerInformationText(const THorse& Horse)
{
    // The heading is two lines and then an empty line, all ended with KCRLF.
    QString text = TranslateText(QStringLiteral("HorseTxt")) + QStringLiteral(" \"") + Horse.Name() + u'"' + KCRLF +
                   TranslateText(QStringLiteral("ServerTxt")) + u' ' + TranslateNoun(QStringLiteral("InformationTxt")) +
                   KCRLF + KCRLF;
    // Without an owner stable the stable line is left out. The KCRLF that follows still comes, so
    // the horse line keeps its own line.
    if (const TStable* stable = Horse.OwnerStablePtr)
        text += TranslateText(QStringLiteral("StableTxt")) + QStringLiteral(": ") + IdText(stable->ServerID()) + u' ' +
                TranslateNoun(QStringLiteral("NameTxt")) + QStringLiteral(" = ") + stable->Name();
    text += KCRLF + TranslateText(QStringLiteral("HorseTxt")) + QStringLiteral(": ") + IdText(Horse.ServerID()) + KCRLF;
    const TFeedList* ration = Horse.FeedList.get();
    // Without a ration the ID shown is 0. Without a ration or without a ration name, the name
    // shown is the translated NameMissingTxt.
    text += TranslateText(QStringLiteral("RationTxt")) + QStringLiteral(": ") + IdText(ration ? ration->ServerID() : 0) +
            u' ' + TranslateNoun(QStringLiteral("NameTxt")) + QStringLiteral(" = ") +
            (ration && !ration->FeedListName.isEmpty() ? ration->FeedListName
                                                       : TranslateText(QStringLiteral("NameMissingTxt")));
    return text;
}

void GetRationStatusLines(const THorse& Horse, QStringList& List)
{
    // The caller's list is cleared first, so it holds only these lines afterwards.
    List.clear();
    List << Horse.Name();
    Horse.StatusInfo(List);
    // The weight line appears only when there is at least one body weight. The last weight is
    // rounded to whole kilograms and padded to five characters, so 512.6 shows as "  513 kg".
    if (Horse.BodyWeights.Count() > 0)
        List << TranslateText(QStringLiteral("BodyWeightTxt")) + u' ' +
                    QString::number(std::round(Horse.GetLastBW()), 'f', 0).rightJustified(5, u' ') +
                    QStringLiteral(" kg");
    List << QString();
    // A price of 0, which also covers a horse without a ration, shows as not calculated. Any other
    // price is shown times 30 per month, so 4.5 gives "135.00" followed by the currency symbol.
    const double price = Horse.FeedList ? Horse.FeedList->RationPrice() : 0;
    if (price == 0)
        List << TranslateText(QStringLiteral("RationCostTxt")) + u' ' +
                    TranslateTextLowerFirst(QStringLiteral("NotCalculatedTxt"));
    else
        List << Horse.FeedList->RationPriceInfo() + QStringLiteral(", ") + QString::number(price * 30, 'f', 2).trimmed() +
                    u' ' + UserCurrencySymbol() + u'/' +
                    TranslateTextLowerFirst(QStringLiteral("MonthTxt"));
    // Empty lines split the list into three blocks: the horse, the cost and the requirement setup.
    List << QString();
    List << RequirementSetupSummaryText();
}

QString MealHoursText(const QStringList& MealHours)
{
    QStringList lines;
    for (const QString& hour : MealHours) {
        bool ok = false;
        // Entries that are not whole numbers, or are negative, give no line at all, so the output
        // can have fewer lines than the input.
        const int seconds = hour.trimmed().toInt(&ok);
        if (!ok || seconds < 0)
            continue;
        // The value is cut to whole minutes and wrapped at one day. 27000 s is 450 min and gives
        // "0730"; 90000 s is 1500 min, which modulo 1440 is 60 and gives "0100".
        const int minutes = (seconds / 60) % (24 * 60);
        lines << QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
    }
    return lines.join(KCRLF);
}

QString NodeCountCaption(const QString& Text, int N)
{
    // Only a count the caption was given before is taken off; a name's own parentheses stay.
    static const QRegularExpression count(QStringLiteral(" \\(\\d+\\)$"));
    QString base = Text;
    base.remove(count);
    // "Hay (3)" with N 5 gives "Hay (5)", and with N 0 gives "Hay". "Hay (old)" stays as it is
    // because only digits are removed.
    return N > 0 ? base + QStringLiteral(" (") + QString::number(N) + u')' : base;
}

QStringList NutrientRatioLines(const TFeedList& Ration)
{
    // Each pair is a numerator and a denominator, and the lines come out in this table's order.
    static const char* const pairs[][2] = {{"Protein", "Energy"}, {"Calcium", "Phosphorus"}, {"Calcium", "Magnesium"},
                                           {"Zinc", "Copper"},    {"Manganese", "Copper"},   {"Iron", "Copper"}};
    QStringList lines;
    for (const auto& pair : pairs) {
        const QString a = QString::fromLatin1(pair[0]);
        const QString b = QString::fromLatin1(pair[1]);
        // A pair whose ratio is not above 0 gives no line, so the list can be empty.
        if (RationNutrientRatio(Ration, a, b) > 0)
            lines << RationNutrientRatioText(Ration, a, b);
    }
    return lines;
}

THorseFeedingTabs FeedingTabVisibility(const THorse& Horse)
{
    THorseFeedingTabs tabs;
    const TFeedList* ration = Horse.FeedList.get();
    // There are no feeds when the ration is missing or has no entries.
    const bool hasFeeds = ration && ration->Count() > 0;
    int pastureFeeds = 0;
    // Pasture feeds are counted so the meal sheet can be hidden when every feed is pasture.
    if (ration)
        for (int id : ration->FeedIDs())
            if (const auto feed = ration->GetFeed(id); feed && feed->FeedType() == pasture)
                ++pastureFeeds;
    // A horse the user has just created shows neither the feeds-and-feeding tab nor the
    // requirements tab.
    tabs.FeedsAndFeeding = !Horse.CreatedNowByUser && hasFeeds;
    tabs.Requirements = !Horse.CreatedNowByUser;
    tabs.AllocateFeed = hasFeeds;
    tabs.Ration = hasFeeds && ration->TotalKiloFeed() > 0;
    tabs.MakeMobileRation = false;
    // The ration is not null here, because tabs.Ration needs hasFeeds. With three feeds that are
    // all pasture, 3 < 3 is false and the meal sheet is hidden.
    tabs.MealSheet = tabs.Ration && pastureFeeds < ration->Count();
    return tabs;
}

TSaveTextResult SaveTextToFileConfirmed(const QString& Text, const QString& FileName, bool AskFirst)
{
    const QFileInfo info(FileName);
    // The question is asked only for an existing regular file. A missing file, or AskFirst false,
    // goes straight to the write.
    if (AskFirst && info.exists() && info.isFile()) {
        const TDialogAnswer answer =
            UserNotifier().Ask(TDialogKind::YesNoCancel, TranslateText(QStringLiteral("ConfirmTxt")),
                               TranslateText(QStringLiteral("FileNameTxt")) + u' ' +
                                   TranslateTextLowerFirst(QStringLiteral("AlreadyPresentTxt")) + KCRLF + FileName);
        // Cancel stops with nothing written, and No returns stAskAgain so the caller can ask for
        // another name. Yes falls through to the write.
        if (answer == TDialogAnswer::Cancel)
            return stCancelled;
        if (answer == TDialogAnswer::No)
            return stAskAgain;
    }
    QString error;
    // UTF-8 with its byte-order mark, then the text exactly as given.
    if (SaveFileAtomically(FileName, QByteArray("\xEF\xBB\xBF") + Text.toUtf8(), &error))
        return stWritten;
    // The message shows the file name and the error text that SaveFileAtomically reported.
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + KCRLF + FileName + KCRLF + error);
    return stFailed;
}

bool TreatmentControlsToTreatment(const TTreatmentControls& Controls, TTreatment& Treatment)
{
    const QString notSelected = TranslateTextLowerFirst(QStringLiteral("NotSelectedTxt"));
    // The type index must lie in the range 0 to TreatmentTypeCount − 1. The default −1 means no
    // type was chosen, and the user is warned.
    if (Controls.TypeIndex < 0 || Controls.TypeIndex >= TreatmentTypeCount) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("TreatmentTypeTxt")) + u' ' + notSelected);
        return false;
    }
    if (Controls.Name.trimmed().isEmpty()) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("TreatmentNameTxt")) + u' ' + notSelected);
        return false;
    }
    // Fields are set only after both checks pass, so a false return leaves Treatment untouched.
    Treatment.SetTreatmentType(static_cast<TTreatmentType>(Controls.TypeIndex));
    Treatment.SetTreatmentName(Controls.Name);
    Treatment.SetPlannedDate(Controls.PlannedDate);
    Treatment.SetCost(Controls.Cost);
    Treatment.SetNotesText(Controls.Notes);
    // The planned date is compared only after it is stored. A planned date later than the
    // treatment's done date is pulled back to the done date.
    if (Treatment.PlannedDate() > Treatment.DoneDate())
        Treatment.SetPlannedDate(Treatment.DoneDate());
    return true;
}
