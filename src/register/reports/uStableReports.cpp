/*
 * Builds the six HTML reports of a stable, names and writes their files, and cleans up the
 * stable's report folder. Each report collects lines in a QStringList in the same order: the
 * classic head and title bar, a date line, a framed table and the report header footer.
 * JoinStableReport then ends every line with CR LF. StableReportAsHTML maps report numbers 0 to 5
 * to the builders, and Store_StallInfoFileAsHTML writes the chosen report under the name that
 * StableInfoFileName derives from the same number. Deletion goes through GuardedReportFolder, so
 * only a real folder directly inside the user-reports folder is ever emptied or removed.
 */
#include "uStableReports.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/Countries.h"
#include "nutrition/feeds/Feed.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uReportFileNames.h"
#include "register/stable/uStable.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/treatments/uTreatments.h"
#include "register/horse/uWeight.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

// Bounds both KKindKeys and the kind lookup in StableInfoFileName; a number outside 0 to 5 falls
// back to the kind "Other".
constexpr int KReportCount = 6;

// Kind keys of the six reports, also their file name texts.
const char* const KKindKeys[KReportCount] = {"Info_ShortTxt", "FeedUseStableTxt", "MealChartTxt",
                                             "HorseRations_StableSummaryTxt", "TreatmentsTxt",
                                             "ParturitionDateTxt"};

inline QString Utf8Text(const char* Text) { return QString::fromUtf8(Text); }

// A translated text, escaped for HTML.
inline QString HtmlT(const char* Key) { return HtmlEscape(TranslateText(QString::fromLatin1(Key))); }

inline QString E(const QString& Text) { return HtmlEscape(Text); }

// The last line also gets CR LF, and an empty list gives an empty text.
QString JoinStableReport(const QStringList& Lines)
{
    QString result;
    for (const QString& line : Lines)
        result += line + KCRLF;
    return result;
}

QString StableReportDate(const QDate& Date)
{
    // An invalid date, such as an unset birth or mating date, prints "-".
    return Date.isValid() ? ShownDateText(Date) : Utf8Text("-");
}

// The locale's date-and-time text of a day at time 0: the date alone.
QString LocaleDateText(const QDate& Date) { return StableReportDate(Date); }

// "<font face="Arial" size="2"><b>" + creation date text (tags left open).
QString DateLine()
{
    // The font and bold tags stay open here; the meal chart appends its own "</b>".
    return Utf8Text("<font face=\"Arial\" size=\"2\"><b>") + HtmlT("CreationDateTxt") + Utf8Text(" ") + LocaleDateText(ClockToday());
}

void AddHead(QStringList& sl, const QString& Left, const QString& Right)
{
    // Callers choose the sides: some reports put the stable's name on the left, others put the
    // translated title there.
    sl << ClassicReportHead() << HtmlTitleBar(Left, Right);
}

void AddFooter(QStringList& sl) { sl << ReportHeaderHTML() << HtmlBodyEnd(); }


// The stable's active horses in the collection's order.
QList<THorse*> ActiveHorses(const TStable& Stable)
{
    // Listed names that the stable cannot resolve to a horse are dropped, so the result can be
    // shorter than ActiveHorseList.
    QList<THorse*> horses;
    for (const QString& name : Stable.ActiveHorseList())
        if (THorse* horse = Stable.GetHorse(name))
            horses << horse;
    return horses;
}

// Null when the ID is not in the feed collection; the per-feed loops skip such IDs or check them
// before use.
const TFeedProperties* KnownFeed(const TFeedList& List, int FeedID) { return List.FeedCollectionProperty(FeedID); }

// Used by the meal chart only, where these three types print in grams; the daily rations summary
// uses grams for vitminmix alone.
bool InGrams(TFeedType Type) { return Type == vitminmix || Type == digestive || Type == medical; }

QString HeaderCellOpening(TFeedType Type)
{
    // Groups feed types by column colour: roughage-like types green, concentrate and grain yellow,
    // vitminmix its own colour, and every other type without a colour.
    switch (Type) {
    case pasture:
    case haylage:
    case hay:
    case roots:
    case feedmix_tmr:
        return Utf8Text("<th align=\"center\" bgcolor=\"#CCFFCC\">");
    case concentrate:
    case grain:
        return Utf8Text("<th align=\"center\" bgcolor=\"#FFFF00\">");
    case vitminmix:
        return Utf8Text("<th align=\"center\" bgcolor=\"#66FFCC\">");
    default:
        return Utf8Text("<th align=\"center\">");
    }
}

QString CentredCell(const QString& Content) { return Utf8Text("<td align=\"center\">") + Content + Utf8Text("</td>"); }

QString StableMealTimeText(const QString& Entry)
{
    bool ok = false;
    // The entry counts seconds after midnight, and a non-numeric entry reads as 0, giving 00:00.
    int seconds = Entry.trimmed().toInt(&ok);
    if (!ok)
        seconds = 0;
    // Example: 27000 gives 27000 / 3600 = 7 hours and 1800 / 60 = 30 minutes, shown as 07:30;
    // hours are not wrapped, so 90000 gives 25:00.
    return QStringLiteral("%1:%2")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'));
}

// The usable report folder: a real folder directly in the user-reports folder, not the
// spreadsheet folder; empty otherwise.
QString GuardedReportFolder(const TStable& Stable)
{
    const QString folder = ReportFolder(Stable);
    const QFileInfo info(QDir::cleanPath(folder));
    // cleanPath normalises the text first; a missing folder, a plain file or a symbolic link
    // yields an empty result.
    if (!info.isDir() || info.isSymLink())
        return {};
    const QString canonical = info.canonicalFilePath();
    const QString reports = QDir(TPreferences::UserReportsFolder()).canonicalPath();
    const QString spreadsheets = QDir(TPreferences::UserCSVFilesFolder()).canonicalPath();
    // canonicalFilePath is empty when the path cannot be resolved; the user-reports folder itself
    // and the spreadsheet folder are refused outright.
    if (canonical.isEmpty() || reports.isEmpty() || canonical == reports || canonical == spreadsheets)
        return {};
    // The parent must be the user-reports folder itself, so a folder nested two levels deep such
    // as reports/a/b is refused.
    if (QFileInfo(canonical).absolutePath() != reports)
        return {};
    // The trailing "/" lets callers append a file name directly.
    return canonical + Utf8Text("/");
}

} // namespace

// ---- report 30 ------------------------------------------------------------------------

QString StallInfoAsHTML(TStable& Stable)
{
    QStringList sl;
    AddHead(sl, Stable.StableName(), T("SummaryOfHorsesTxt"));
    sl << DateLine() << Utf8Text("<br>") << HtmlFramedTableStart() << HtmlHeaderRowStart();
    sl << Utf8Text("<th align=\"left\">") + HtmlT("NameTxt") + Utf8Text("</th>");
    sl << Utf8Text("<th>") + HtmlT("OwnerInfoTxt") + Utf8Text("</th>");
    sl << Utf8Text("<th>") + HtmlT("BornTxt") + Utf8Text("</th>");
    sl << Utf8Text("<th>") + HtmlT("BodyWeightTxt") + Utf8Text(" kg") + Utf8Text("</th>");
    sl << Utf8Text("<th>") + HtmlT("RationTxt") + Utf8Text("</th>");
    sl << Utf8Text("<th>") + HtmlT("RationCostTxt") + Utf8Text(" ") +
              E(UserCurrencySymbol()) + HtmlT("PerDayTxt") + Utf8Text("</th>");
    sl << HtmlRowEnd();
    // One row per resolved active horse; the ration column shows the date the horse's feed list
    // was last updated.
    for (THorse* horse : ActiveHorses(Stable)) {
        const TWeight* weight = horse->BodyWeights.GetLast();
        const double price = horse->FeedList->RationPrice();
        sl << Utf8Text("<tr bgColor=\"#FFFFFF\">");
        sl << Utf8Text("<td>") + E(horse->Name()) + Utf8Text("</td>");
        sl << CentredCell(E(horse->HorseOwner));
        sl << CentredCell(StableReportDate(horse->Data.BirthDate));
        // A horse with no weighing shows "-"; otherwise the last weight is shown with no decimals
        // and with the padding trimmed.
        sl << CentredCell(weight ? FloatToFixedRightAligned(5, 0, weight->Weight).trimmed() : Utf8Text("-"));
        sl << CentredCell(StableReportDate(horse->FeedList->LastUpdated().date()));
        // A ration price of exactly 0 counts as not calculated and prints the translated text
        // instead of 0.00.
        sl << CentredCell(price == 0 ? HtmlT("NotCalculatedTxt") : FloatToFixedRightAligned(6, 2, price).trimmed());
        sl << Utf8Text("</tr>");
    }
    sl << HtmlFramedTableEnd();
    AddFooter(sl);
    return JoinStableReport(sl);
}

// ---- report 31 ------------------------------------------------------------------------

QString StableFeedRequirementASHTML(TStable& Stable)
{
    // The cumulated feed requirements of the stable's horses, with one entry per feed ID and its
    // daily kilos.
    TFeedList& cumulated = Stable.StableFeedRequirementsList();
    QStringList sl;
    AddHead(sl, T("FeedUseStableTxt"), Stable.StableName());
    sl << DateLine() << Utf8Text("<br>") + HtmlFramedTableStart();
    sl << Utf8Text("<tr bgcolor=\"#CCFFCC\" height=\"25\">");
    sl << Utf8Text("<td align=\"left\">  <font size=\"2\" face=\"Arial\"><b>") + HtmlT("FeedNameTxt") + Utf8Text("</font> </td>");
    for (const char* key : {"KgPerDayTxt", "KgPerWeekTxt", "KgPerMonthTxt"})
        sl << Utf8Text("<td align=\"center\"><font size=\"2\" face=\"Arial\"><b>") + HtmlT(key) + Utf8Text("</font> </td>");
    sl << Utf8Text("</tr>");
    for (int id : cumulated.FeedIDs()) {
        const std::shared_ptr<TFeed> feed = cumulated.GetFeed(id);
        // IDs whose feed cannot be fetched get no row.
        if (!feed)
            continue;
        const double kilo = cumulated.GetKilo(id);
        // Vitamin-mineral feeds get two decimals per day because their daily amounts are small;
        // the week and month columns always use one decimal.
        const int dayDigits = feed->FeedType() == vitminmix ? 2 : 1;
        const auto cell = [](const QString& amount) {
            return Utf8Text("<td align=\"center\"><font face=\"Arial\" size=\"2\">") + amount + Utf8Text("</font></td>");
        };
        sl << Utf8Text("<tr bgColor=\"#FFFFFF\">");
        sl << Utf8Text("<td align=\"left\">  <font face=\"Arial\" size=\"2\">") + E(feed->FeedName()) + Utf8Text("</font></td>");
        sl << cell(FloatToFixedRightAligned(6, dayDigits, kilo));
        // Week and month are the daily amount times 7 and times 30; for example, 2.5 kg per day
        // gives 17.5 and 75.0.
        sl << cell(FloatToFixedRightAligned(6, 1, kilo * 7));
        sl << cell(FloatToFixedRightAligned(6, 1, kilo * 30));
        sl << Utf8Text("</tr>");
    }
    sl << HtmlFramedTableEnd();
    AddFooter(sl);
    return JoinStableReport(sl);
}

// ---- report 32 ------------------------------------------------------------------------

QString StableMealsForAllHorsesAsHTML(TStable& Stable)
{
    // With no active horse or no horse with meals the report is an empty text, so no page head is
    // written either.
    if (Stable.ActiveHorseCount() == 0 || !Stable.StableHasHorseWithMeals())
        return {};
    QStringList sl;
    AddHead(sl, T("MealChartTxt"), Stable.StableName());
    sl << DateLine() + Utf8Text("</b>");
    // One framed table per entry of MealHours, and the meal index selects each feed's allocation
    // for that table.
    for (int meal = 0; meal < Stable.MealHours.size(); ++meal) {
        TFeedList& cumulated = Stable.StableFeedRequirementsList();
        QList<int> columns;
        sl << HtmlFramedTableStart() << HtmlHeaderRowStart();
        sl << Utf8Text("<th align=\"center\">") + HtmlT("FeedingTxt") + Utf8Text(" ") + StableMealTimeText(Stable.MealHours.at(meal)) +
                  Utf8Text("</th>");
        // Only feeds that KnownFeed finds become columns, so the header and every horse row have
        // the same cells, and the type lookup at the amount cell finds a feed.
        for (int id : cumulated.FeedIDs()) {
            const TFeedProperties* feed = KnownFeed(cumulated, id);
            if (!feed)
                continue;
            columns << id;
            sl << Utf8Text("<th align=\"center\">") + E(feed->FeedName) + Utf8Text("</th>");
        }
        sl << HtmlRowEnd();
        for (THorse* horse : ActiveHorses(Stable)) {
            TFeedList& ration = *horse->FeedList;
            // Meal allocations are set on the horse's feed list before it is asked whether it has
            // any; horses without allocated meals get no row.
            ration.SetTempMealAllocations();
            if (!ration.HasAllocatedMeals())
                continue;
            sl << Utf8Text("<tr bgcolor=#FFFFFF>") << Utf8Text("<td>") + E(horse->Name()) + Utf8Text("</td>");
            for (int id : columns) {
                const TFeedInfo* info = ration.GetInfo(id);
                if (!info) {
                    // A feed that is not in this horse's ration prints "-" so the row keeps its
                    // column count.
                    sl << Utf8Text("<td align=\"center\">-</td>");
                    continue;
                }
                const double amount = info->MealAllocation(meal);
                // For example, 0.25 kg of a vitamin-mineral feed prints "250 g", while 1.5 kg of
                // hay prints "1.50 kg".
                const QString text = InGrams(KnownFeed(cumulated, id)->FeedType)
                                         ? FloatToTextNoExponent(4, 0, amount * 1000) + Utf8Text(" g")
                                         : FloatToTextNoExponent(5, 2, amount) + Utf8Text(" kg");
                sl << CentredCell(text);
            }
            sl << Utf8Text("</tr>");
        }
        sl << HtmlFramedTableEnd() << Utf8Text("<br><br>");
    }
    AddFooter(sl);
    return JoinStableReport(sl);
}

// ---- report 33 ------------------------------------------------------------------------

QString StableDailyRationsSummaryAsHTML(TStable& Stable)
{
    TFeedList& cumulated = Stable.StableFeedRequirementsList();
    QList<int> sorted;
    // Columns follow the type-sorted order of the cumulated list, keeping only IDs whose feed can
    // be fetched.
    cumulated.GetFeedIDsTypeSortedAsIDList(sorted);
    QList<int> columns;
    for (int id : sorted)
        if (cumulated.GetFeed(id))
            columns << id;

    QStringList sl;
    AddHead(sl, T("HorseRations_StableSummaryTxt"), Stable.StableName());
    sl << DateLine() << Utf8Text("<hr><br>") << HtmlFramedTableStart();
    sl << Utf8Text("<tr bgcolor=\"#FF9966\" height=\"25\">");
    sl << Utf8Text("<th align=\"left\">") + HtmlT("FeedNameTxt") + Utf8Text("</th>");
    for (int id : columns) {
        const TFeedProperties* feed = KnownFeed(cumulated, id);
        sl << HeaderCellOpening(feed->FeedType) + E(feed->FeedName) + Utf8Text("</th>");
    }
    sl << HtmlRowEnd();
    for (THorse* horse : ActiveHorses(Stable)) {
        const TFeedList& ration = *horse->FeedList;
        // Horses with an empty ration get no row.
        if (ration.Count() == 0)
            continue;
        sl << Utf8Text("<tr bgcolor= \"#FFFFFF\" >") << Utf8Text("<td>") + E(horse->Name()) + Utf8Text("</td>");
        for (int id : columns) {
            const TFeedInfo* info = ration.GetInfo(id);
            // A feed missing from the ration, or present with 0 kg, prints "-".
            if (!info || info->Kilo() == 0) {
                sl << Utf8Text("<td align=\"center\">-</td>");
                continue;
            }
            // Only vitminmix prints in grams here; for example, 0.05 kg prints "50 g", and any
            // other type prints kilos with three decimals.
            if (KnownFeed(cumulated, id)->FeedType == vitminmix)
                sl << Utf8Text("<td align=\"center\">") + FloatToFixedRightAligned(4, 0, info->Kilo() * 1000) + Utf8Text(" g </td>");
            else
                sl << Utf8Text("<td align=\"center\">") + FloatToFixedRightAligned(5, 3, info->Kilo()) + Utf8Text(" kg </td>");
        }
        sl << Utf8Text("</tr>");
    }
    sl << HtmlFramedTableEnd() << Utf8Text("<br><br>");
    AddFooter(sl);
    return JoinStableReport(sl);
}

// ---- report 34 ------------------------------------------------------------------------

QString HorseTreatmentsAsHTML(TStable& Stable)
{
    const QDate today = ClockToday();
    // Without user preferences the forward window is 0 days, so the limit is today.
    const int forward = GUserPreferences() ? GUserPreferences()->ForwardReportingDays() : 0;
    // Treatments are listed when planned before today plus the forward window; for example, 14
    // days from the 1st gives a limit of the 15th.
    const QDate limit = today.addDays(forward);

    QStringList sl;
    AddHead(sl, Stable.StableName(), T("TreatmentListTxt"));
    sl << Utf8Text("<font face=\"Arial\" size =\"2\"><b>") + HtmlT("TreatmentsPlannedUptoDateTxt") + Utf8Text(" ") +
              LocaleDateText(limit);
    sl << HtmlFramedTableStart() << HtmlHeaderRowStart();
    sl << Utf8Text("<th align=\"left\">") + HtmlT("NameTxt") + Utf8Text("</th>");
    for (const char* key : {"ShoeingTxt", "WormingTxt", "VaccinationTxt", "VeterinarianTxt", "ReproductionTxt",
                            "MyTreatmentTxt", "QuarantineTxt"})
        sl << Utf8Text("<th>") + HtmlT(key) + Utf8Text("</th>");
    sl << HtmlRowEnd();
    int rows = 0;
    for (THorse* horse : ActiveHorses(Stable)) {
        TTreatmentList& treatments = horse->TreatmentList;
        // Only horses with a treatment activity planned before the limit get a row, and rows
        // counts them for the empty-list line.
        if (!treatments.TreatmentActivityPlannedBeforeDate(limit))
            continue;
        ++rows;
        sl << Utf8Text("<tr bgColor=\"#FFFFFF\">") << Utf8Text("<td>") + E(horse->Name()) + Utf8Text("</td>");
        // Six type columns match the first six header keys, and the seventh header, quarantine, is
        // filled from HorseOKToStartDate below.
        for (TTreatmentType type : {ttShoe, ttWorm, ttVacc, ttVet, ttRepro, ttOwn}) {
            const TTreatment* first = treatments.FirstPendingTreatment(type);
            // Each cell shows the first pending treatment of that type, or "-" when there is none.
            sl << CentredCell(first ? StableReportDate(first->PlannedDate()) : Utf8Text("-"));
        }
        const QDate okDate = treatments.HorseOKToStartDate();
        // The quarantine date is shown only while it is valid and today or later; a date already
        // passed prints "-".
        sl << CentredCell(okDate.isValid() && today <= okDate ? StableReportDate(okDate) : Utf8Text("-"));
        sl << Utf8Text("</tr>");
    }
    sl << HtmlFramedTableEnd();
    // With no row, a line under the table states zero planned treatments up to the limit.
    if (rows == 0)
        sl << Utf8Text("<br>") + E(Stable.StableName()) + Utf8Text(": 0 ") + HtmlT("TreatmentsPlannedUptoDateTxt") + Utf8Text(" ") +
                  StableReportDate(limit) + Utf8Text("<br>");
    AddFooter(sl);
    return JoinStableReport(sl);
}

// ---- report 35 ------------------------------------------------------------------------

QString StableExpectedFoalingsAsHTML(TStable& Stable)
{
    QStringList sl;
    AddHead(sl, Stable.StableName(), T("ExpectedFoalingTxt"));
    sl << DateLine() << Utf8Text("<br>") << HtmlFramedTableStart() << HtmlHeaderRowStart();
    sl << Utf8Text("<th align=\"left\">") + HtmlT("NameTxt") + Utf8Text("</th>");
    for (const char* key : {"ExpectedFoalingTxt", "DaysToFoalingTxt", "MatingDateTxt"})
        sl << Utf8Text("<th>") + HtmlT(key) + Utf8Text("</th>");
    sl << HtmlRowEnd();
    QStringList foalings;
    // GetFoalingList fills the list with horse names, and names the stable cannot resolve are
    // skipped.
    Stable.GetFoalingList(foalings);
    for (const QString& name : foalings) {
        const THorse* horse = Stable.GetHorse(name);
        if (!horse)
            continue;
        sl << Utf8Text("<tr bgColor=\"#FFFFFF\">") << Utf8Text("<td>") + E(horse->Name()) + Utf8Text("</td>");
        sl << CentredCell(StableReportDate(horse->ExpectedPartusDate()));
        sl << CentredCell(QString::number(horse->DaysToFoaling()));
        sl << CentredCell(StableReportDate(horse->Data.MatingDate));
        sl << Utf8Text("</tr>");
    }
    // The placeholder row depends on the name list being empty, not on how many rows were written.
    if (foalings.isEmpty())
        sl << Utf8Text("<tr bgColor=\"#FFFFFF\">") << Utf8Text("<td>") + HtmlT("NoPregnantHorsesTxt") + Utf8Text("</td>")
           << Utf8Text("<td>-</td>") << Utf8Text("<td>-</td>") << Utf8Text("<td>-</td>") << Utf8Text("</tr>");
    sl << HtmlFramedTableEnd();
    AddFooter(sl);
    return JoinStableReport(sl);
}

QString StableReportAsHTML(TStable& Stable, int InfoFileNo)
{
    // The numbers must match the order of KKindKeys, which names the files of the same reports.
    switch (InfoFileNo) {
    case 0: return StallInfoAsHTML(Stable);
    case 1: return StableFeedRequirementASHTML(Stable);
    case 2: return StableMealsForAllHorsesAsHTML(Stable);
    case 3: return StableDailyRationsSummaryAsHTML(Stable);
    case 4: return HorseTreatmentsAsHTML(Stable);
    case 5: return StableExpectedFoalingsAsHTML(Stable);
    default: return {};
    }
}

// ---- files ----------------------------------------------------------------------------

QString ReportFolder(const TStable& Stable) { return StableReportFolder(Stable); }

QString StableInfoFileName(const TStable& Stable, int InfoFileNo)
{
    // Example: number 2 gives the translated "MealChartTxt" made file-name safe, and file number
    // 32.
    const QString kind = InfoFileNo >= 0 && InfoFileNo < KReportCount
                             ? SafeFileNamePart(TranslateText(QString::fromLatin1(KKindKeys[InfoFileNo])))
                             : Utf8Text("Other");
    return ReportFileName(InfoFileNo + 30, kind, Stable.StableName(), ClockToday(), -1, Utf8Text(".html"));
}

QString PathStableInfoFileName(const TStable& Stable, int InfoFileNo)
{
    // Plain concatenation relies on ReportFolder ending in "/".
    return ReportFolder(Stable) + StableInfoFileName(Stable, InfoFileNo);
}

bool Store_StallInfoFileAsHTML(TStable& Stable, int FileNo)
{
    QString fileName;
    // Only std::exception is caught, whether from building the path, building the report or
    // writing the file.
    try {
        fileName = PathStableInfoFileName(Stable, FileNo);
        WriteUtf8TextFile(fileName, StableReportAsHTML(Stable, FileNo));
        return true;
    } catch (const std::exception&) {
        // A non-empty name means the path was built, so the message names that path as invalid;
        // otherwise only "not saved" is shown.
        if (!fileName.isEmpty())
            UserNotifier().ShowMessage(fileName + KCRLF + T("FileNameTxt") + Utf8Text(" ") + T("InvalidTxt"));
        else
            UserNotifier().ShowMessage(T("FileTxt") + Utf8Text(" ") + T("NotTxt") + Utf8Text(" ") + T("SavedTxt"));
        return false;
    }
}

void DeleteReportFiles(const TStable& Stable, bool IncludeHorsesAndFolders)
{
    // Any folder the guard refuses makes the call do nothing, in both modes.
    const QString folder = GuardedReportFolder(Stable);
    if (folder.isEmpty())
        return;
    if (IncludeHorsesAndFolders) {
        // Removes the folder itself with all its subfolders, including the horses' reports.
        QDir(folder).removeRecursively();
        return;
    }
    // Hidden and system files are included, but subfolders and their contents stay.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder + name);
}

int ReportFileCount(const TStable& Stable)
{
    // Uses the unguarded folder and counts hidden and system files, but no folders; an unreadable
    // folder counts 0.
    return static_cast<int>(QDir(ReportFolder(Stable)).entryList(QDir::Files | QDir::Hidden | QDir::System).size());
}
