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
#include "register/stable/uStable.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/treatments/uTreatments.h"
#include "register/horse/uWeight.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

constexpr int KReportCount = 6;

// Kind keys of the six reports, also their file name texts.
const char* const KKindKeys[KReportCount] = {"Info_ShortTxt", "FeedUseStableTxt", "MealChartTxt",
                                             "HorseRations_StableSummaryTxt", "TreatmentsTxt",
                                             "ParturitionDateTxt"};

inline QString L(const char* Text) { return QString::fromUtf8(Text); }

// A translated text, escaped for HTML.
inline QString T(const char* Key) { return HtmlEscape(TranslateText(QString::fromLatin1(Key))); }

inline QString E(const QString& Text) { return HtmlEscape(Text); }

QString JoinLines(const QStringList& Lines)
{
    QString result;
    for (const QString& line : Lines)
        result += line + KCRLF;
    return result;
}

QString ShortDate(const QDate& Date)
{
    return Date.isValid() ? Date.toString(GFormatSettings().ShortDateFormat) : L("-");
}

// The locale's date-and-time text of a day at time 0: the date alone.
QString LocaleDateText(const QDate& Date) { return ShortDate(Date); }

// "<font face="Arial" size="2"><b>" + creation date text (tags left open).
QString DateLine()
{
    return L("<font face=\"Arial\" size=\"2\"><b>") + T("CreationDateTxt") + L(" ") + LocaleDateText(ClockToday());
}

void AddHead(QStringList& sl, const QString& Left, const QString& Right)
{
    sl << ClassicReportHead() << HtmlTitleBar(Left, Right);
}

void AddFooter(QStringList& sl) { sl << ReportHeaderHTML() << HtmlBodyEnd(); }

QString TrKey(const char* Key) { return TranslateText(QString::fromLatin1(Key)); }

// The stable's active horses in the collection's order.
QList<THorse*> ActiveHorses(const TStable& Stable)
{
    QList<THorse*> horses;
    for (const QString& name : Stable.ActiveHorseList())
        if (THorse* horse = Stable.GetHorse(name))
            horses << horse;
    return horses;
}

const TFeedProperties* KnownFeed(const TFeedList& List, int FeedID) { return List.FeedCollectionProperty(FeedID); }

bool InGrams(TFeedType Type) { return Type == vitminmix || Type == digestive || Type == medical; }

QString HeaderCellOpening(TFeedType Type)
{
    switch (Type) {
    case pasture:
    case haylage:
    case hay:
    case roots:
    case feedmix_tmr:
        return L("<th align=\"center\" bgcolor=\"#CCFFCC\">");
    case concentrate:
    case grain:
        return L("<th align=\"center\" bgcolor=\"#FFFF00\">");
    case vitminmix:
        return L("<th align=\"center\" bgcolor=\"#66FFCC\">");
    default:
        return L("<th align=\"center\">");
    }
}

QString CentredCell(const QString& Content) { return L("<td align=\"center\">") + Content + L("</td>"); }

QString MealTimeText(const QString& Entry)
{
    bool ok = false;
    int seconds = Entry.trimmed().toInt(&ok);
    if (!ok)
        seconds = 0;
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
    if (!info.isDir() || info.isSymLink())
        return {};
    const QString canonical = info.canonicalFilePath();
    const QString reports = QDir(TPreferences::UserReportsFolder()).canonicalPath();
    const QString spreadsheets = QDir(TPreferences::UserCSVFilesFolder()).canonicalPath();
    if (canonical.isEmpty() || reports.isEmpty() || canonical == reports || canonical == spreadsheets)
        return {};
    if (QFileInfo(canonical).absolutePath() != reports)
        return {};
    return canonical + L("/");
}

} // namespace

// ---- report 30 ------------------------------------------------------------------------

QString StallInfoAsHTML(TStable& Stable)
{
    QStringList sl;
    AddHead(sl, Stable.StableName(), TrKey("SummaryOfHorsesTxt"));
    sl << DateLine() << L("<br>") << HtmlFramedTableStart() << HtmlHeaderRowStart();
    sl << L("<th align=\"left\">") + T("NameTxt") + L("</th>");
    sl << L("<th>") + T("OwnerInfoTxt") + L("</th>");
    sl << L("<th>") + T("BornTxt") + L("</th>");
    sl << L("<th>") + T("BodyWeightTxt") + L(" kg") + L("</th>");
    sl << L("<th>") + T("RationTxt") + L("</th>");
    sl << L("<th>") + T("RationCostTxt") + L(" ") +
              E(CurrencySymbol(TPreferences::ActiveCountry(), UserAccount().Country)) + T("PerDayTxt") + L("</th>");
    sl << HtmlRowEnd();
    for (THorse* horse : ActiveHorses(Stable)) {
        const TWeight* weight = horse->BodyWeights.GetLast();
        const double price = horse->FeedList->RationPrice();
        sl << L("<tr bgColor=\"#FFFFFF\">");
        sl << L("<td>") + E(horse->Name()) + L("</td>");
        sl << CentredCell(E(horse->HorseOwner));
        sl << CentredCell(DateToDMYSlash(horse->Data.BirthDate));
        sl << CentredCell(weight ? FloatToFixedRightAligned(5, 0, weight->Weight).trimmed() : L("-"));
        sl << CentredCell(ShortDate(horse->FeedList->LastUpdated().date()));
        sl << CentredCell(price == 0 ? T("NotCalculatedTxt") : FloatToFixedRightAligned(6, 2, price).trimmed());
        sl << L("</tr>");
    }
    sl << HtmlFramedTableEnd();
    AddFooter(sl);
    return JoinLines(sl);
}

// ---- report 31 ------------------------------------------------------------------------

QString StableFeedRequirementASHTML(TStable& Stable)
{
    TFeedList& cumulated = Stable.StableFeedRequirementsList();
    QStringList sl;
    AddHead(sl, TrKey("FeedUseStableTxt"), Stable.StableName());
    sl << DateLine() << L("<br>") + HtmlFramedTableStart();
    sl << L("<tr bgcolor=\"#CCFFCC\" height=\"25\">");
    sl << L("<td align=\"left\">  <font size=\"2\" face=\"Arial\"><b>") + T("FeedNameTxt") + L("</font> </td>");
    for (const char* key : {"KgPerDayTxt", "KgPerWeekTxt", "KgPerMonthTxt"})
        sl << L("<td align=\"center\"><font size=\"2\" face=\"Arial\"><b>") + T(key) + L("</font> </td>");
    sl << L("</tr>");
    for (int id : cumulated.FeedIDs()) {
        const std::shared_ptr<TFeed> feed = cumulated.GetFeed(id);
        if (!feed)
            continue;
        const double kilo = cumulated.GetKilo(id);
        const int dayDigits = feed->FeedType() == vitminmix ? 2 : 1;
        const auto cell = [](const QString& amount) {
            return L("<td align=\"center\"><font face=\"Arial\" size=\"2\">") + amount + L("</font></td>");
        };
        sl << L("<tr bgColor=\"#FFFFFF\">");
        sl << L("<td align=\"left\">  <font face=\"Arial\" size=\"2\">") + E(feed->FeedName()) + L("</font></td>");
        sl << cell(FloatToFixedRightAligned(6, dayDigits, kilo));
        sl << cell(FloatToFixedRightAligned(6, 1, kilo * 7));
        sl << cell(FloatToFixedRightAligned(6, 1, kilo * 30));
        sl << L("</tr>");
    }
    sl << HtmlFramedTableEnd();
    AddFooter(sl);
    return JoinLines(sl);
}

// ---- report 32 ------------------------------------------------------------------------

QString StableMealsForAllHorsesAsHTML(TStable& Stable)
{
    if (Stable.ActiveHorseCount() == 0 || !Stable.StableHasHorseWithMeals())
        return {};
    QStringList sl;
    AddHead(sl, TrKey("MealChartTxt"), Stable.StableName());
    sl << DateLine() + L("</b>");
    for (int meal = 0; meal < Stable.MealHours.size(); ++meal) {
        TFeedList& cumulated = Stable.StableFeedRequirementsList();
        QList<int> columns;
        sl << HtmlFramedTableStart() << HtmlHeaderRowStart();
        sl << L("<th align=\"center\">") + T("FeedingTxt") + L(" ") + MealTimeText(Stable.MealHours.at(meal)) +
                  L("</th>");
        for (int id : cumulated.FeedIDs()) {
            const TFeedProperties* feed = KnownFeed(cumulated, id);
            if (!feed)
                continue;
            columns << id;
            sl << L("<th align=\"center\">") + E(feed->FeedName) + L("</th>");
        }
        sl << HtmlRowEnd();
        for (THorse* horse : ActiveHorses(Stable)) {
            TFeedList& ration = *horse->FeedList;
            ration.SetTempMealAllocations();
            if (!ration.HasAllocatedMeals())
                continue;
            sl << L("<tr bgcolor=#FFFFFF>") << L("<td>") + E(horse->Name()) + L("</td>");
            for (int id : columns) {
                const TFeedInfo* info = ration.GetInfo(id);
                if (!info) {
                    sl << L("<td align=\"center\">-</td>");
                    continue;
                }
                const double amount = info->MealAllocation(meal);
                const QString text = InGrams(KnownFeed(cumulated, id)->FeedType)
                                         ? FloatToTextNoExponent(4, 0, amount * 1000) + L(" g")
                                         : FloatToTextNoExponent(5, 2, amount) + L(" kg");
                sl << CentredCell(text);
            }
            sl << L("</tr>");
        }
        sl << HtmlFramedTableEnd() << L("<br><br>");
    }
    AddFooter(sl);
    return JoinLines(sl);
}

// ---- report 33 ------------------------------------------------------------------------

QString StableDailyRationsSummaryAsHTML(TStable& Stable)
{
    TFeedList& cumulated = Stable.StableFeedRequirementsList();
    QList<int> sorted;
    cumulated.GetFeedIDsTypeSortedAsIDList(sorted);
    QList<int> columns;
    for (int id : sorted)
        if (cumulated.GetFeed(id))
            columns << id;

    QStringList sl;
    AddHead(sl, TrKey("HorseRations_StableSummaryTxt"), Stable.StableName());
    sl << DateLine() << L("<hr><br>") << HtmlFramedTableStart();
    sl << L("<tr bgcolor=\"#FF9966\" height=\"25\">");
    sl << L("<th align=\"left\">") + T("FeedNameTxt") + L("</th>");
    for (int id : columns) {
        const TFeedProperties* feed = KnownFeed(cumulated, id);
        sl << HeaderCellOpening(feed->FeedType) + E(feed->FeedName) + L("</th>");
    }
    sl << HtmlRowEnd();
    for (THorse* horse : ActiveHorses(Stable)) {
        const TFeedList& ration = *horse->FeedList;
        if (ration.Count() == 0)
            continue;
        sl << L("<tr bgcolor= \"#FFFFFF\" >") << L("<td>") + E(horse->Name()) + L("</td>");
        for (int id : columns) {
            const TFeedInfo* info = ration.GetInfo(id);
            if (!info || info->Kilo() == 0) {
                sl << L("<td align=\"center\">-</td>");
                continue;
            }
            if (KnownFeed(cumulated, id)->FeedType == vitminmix)
                sl << L("<td align=\"center\">") + FloatToFixedRightAligned(4, 0, info->Kilo() * 1000) + L(" g </td>");
            else
                sl << L("<td align=\"center\">") + FloatToFixedRightAligned(5, 3, info->Kilo()) + L(" kg </td>");
        }
        sl << L("</tr>");
    }
    sl << HtmlFramedTableEnd() << L("<br><br>");
    AddFooter(sl);
    return JoinLines(sl);
}

// ---- report 34 ------------------------------------------------------------------------

QString HorseTreatmentsAsHTML(TStable& Stable)
{
    const QDate today = ClockToday();
    const int forward = GUserPreferences() ? GUserPreferences()->ForwardReportingDays() : 0;
    const QDate limit = today.addDays(forward);

    QStringList sl;
    AddHead(sl, Stable.StableName(), TrKey("TreatmentListTxt"));
    sl << L("<font face=\"Arial\" size =\"2\"><b>") + T("TreatmentsPlannedUptoDateTxt") + L(" ") +
              LocaleDateText(limit);
    sl << HtmlFramedTableStart() << HtmlHeaderRowStart();
    sl << L("<th align=\"left\">") + T("NameTxt") + L("</th>");
    for (const char* key : {"ShoeingTxt", "WormingTxt", "VaccinationTxt", "VeterinarianTxt", "ReproductionTxt",
                            "MyTreatmentTxt", "QuarantineTxt"})
        sl << L("<th>") + T(key) + L("</th>");
    sl << HtmlRowEnd();
    int rows = 0;
    for (THorse* horse : ActiveHorses(Stable)) {
        TTreatmentList& treatments = horse->TreatmentList;
        if (!treatments.TreatmentActivityPlannedBeforeDate(limit))
            continue;
        ++rows;
        sl << L("<tr bgColor=\"#FFFFFF\">") << L("<td>") + E(horse->Name()) + L("</td>");
        for (TTreatmentType type : {ttShoe, ttWorm, ttVacc, ttVet, ttRepro, ttOwn}) {
            const TTreatment* first = treatments.FirstPendingTreatment(type);
            sl << CentredCell(first ? ShortDate(first->PlannedDate()) : L("-"));
        }
        const QDate okDate = treatments.HorseOKToStartDate();
        sl << CentredCell(okDate.isValid() && today <= okDate ? ShortDate(okDate) : L("-"));
        sl << L("</tr>");
    }
    sl << HtmlFramedTableEnd();
    if (rows == 0)
        sl << L("<br>") + E(Stable.StableName()) + L(": 0 ") + T("TreatmentsPlannedUptoDateTxt") + L(" ") +
                  ShortDate(limit) + L("<br>");
    AddFooter(sl);
    return JoinLines(sl);
}

// ---- report 35 ------------------------------------------------------------------------

QString StableExpectedFoalingsAsHTML(TStable& Stable)
{
    QStringList sl;
    AddHead(sl, Stable.StableName(), TrKey("ExpectedFoalingTxt"));
    sl << DateLine() << L("<br>") << HtmlFramedTableStart() << HtmlHeaderRowStart();
    sl << L("<th align=\"left\">") + T("NameTxt") + L("</th>");
    for (const char* key : {"ExpectedFoalingTxt", "DaysToFoalingTxt", "MatingDateTxt"})
        sl << L("<th>") + T(key) + L("</th>");
    sl << HtmlRowEnd();
    QStringList foalings;
    Stable.GetFoalingList(foalings);
    for (const QString& name : foalings) {
        const THorse* horse = Stable.GetHorse(name);
        if (!horse)
            continue;
        sl << L("<tr bgColor=\"#FFFFFF\">") << L("<td>") + E(horse->Name()) + L("</td>");
        sl << CentredCell(DateToDMYSlash(horse->ExpectedPartusDate()));
        sl << CentredCell(QString::number(horse->DaysToFoaling()));
        sl << CentredCell(DateToDMYSlash(horse->Data.MatingDate));
        sl << L("</tr>");
    }
    if (foalings.isEmpty())
        sl << L("<tr bgColor=\"#FFFFFF\">") << L("<td>") + T("NoPregnantHorsesTxt") + L("</td>")
           << L("<td>-</td>") << L("<td>-</td>") << L("<td>-</td>") << L("</tr>");
    sl << HtmlFramedTableEnd();
    AddFooter(sl);
    return JoinLines(sl);
}

QString StableReportAsHTML(TStable& Stable, int InfoFileNo)
{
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
    const int number = InfoFileNo + 30;
    const QString numberText = number >= 0 && number < 10 ? L("0") + QString::number(number) : QString::number(number);
    const QString kind = InfoFileNo >= 0 && InfoFileNo < KReportCount
                             ? SafeFileNamePart(TranslateText(QString::fromLatin1(KKindKeys[InfoFileNo])))
                             : L("Other");
    QString date = ClockToday().toString(GFormatSettings().ShortDateFormat);
    date.remove(u'.');
    date.remove(u'/');
    return numberText + kind + L("_") + SafeFileNamePart(Stable.StableName()) + L("_") + date + L(".html");
}

QString PathStableInfoFileName(const TStable& Stable, int InfoFileNo)
{
    return ReportFolder(Stable) + StableInfoFileName(Stable, InfoFileNo);
}

bool Store_StallInfoFileAsHTML(TStable& Stable, int FileNo)
{
    QString fileName;
    try {
        fileName = PathStableInfoFileName(Stable, FileNo);
        WriteUtf8TextFile(fileName, StableReportAsHTML(Stable, FileNo));
        return true;
    } catch (const std::exception&) {
        if (!fileName.isEmpty())
            UserNotifier().ShowMessage(fileName + KCRLF + TrKey("FileNameTxt") + L(" ") + TrKey("InvalidTxt"));
        else
            UserNotifier().ShowMessage(TrKey("FileTxt") + L(" ") + TrKey("NotTxt") + L(" ") + TrKey("SavedTxt"));
        return false;
    }
}

void DeleteReportFiles(const TStable& Stable, bool IncludeHorsesAndFolders)
{
    const QString folder = GuardedReportFolder(Stable);
    if (folder.isEmpty())
        return;
    if (IncludeHorsesAndFolders) {
        QDir(folder).removeRecursively();
        return;
    }
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder + name);
}

int ReportFileCount(const TStable& Stable)
{
    return static_cast<int>(QDir(ReportFolder(Stable)).entryList(QDir::Files | QDir::Hidden | QDir::System).size());
}
