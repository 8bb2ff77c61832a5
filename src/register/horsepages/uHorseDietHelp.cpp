/*
 * Builds the diet help page's data without widgets. It provides the nutrient lines and which of
 * them are red, the constituents the user reports, a verdict and guide file name for one nutrient,
 * an HTML table of each feed's part of one nutrient (written to a temp file), and the choice of
 * guide page. The figures arrive precomputed in TRationFigures. The GuideFile from
 * NutrientVerdict, or ConstituentGuideFile, is meant as the FileName of ChooseNutrientGuide, which
 * prefixes the active country's number and looks first online, else in the local guides folder.
 */
#include "uHorseDietHelp.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/report/heads/HtmlPageHeads.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "nutrition/nutrients/uUserNutrients.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseFeeding.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {


QString ValueText(const QString& Nutrient, double Value)
{
    // Without a nutrient organizer the value is shown as a plain number with no per-nutrient
    // formatting.
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    return organizer ? organizer->NutrientValueString(Nutrient, Value) : QString::number(Value);
}

} // namespace

QStringList DietHelpNutrientLines(const TRationFigures& Figures)
{
    QStringList lines;
    for (const TNutrientFigure& f : Figures.Nutrients) {
        QString line = f.DisplayName + QStringLiteral("  ");
        if (f.HasRequirement())
            line += u'(' + f.PercentText() + QStringLiteral("%)");
        lines << line;
    }
    return lines;
}

bool DietHelpLineIsRed(const TNutrientFigure& Figure) { return Figure.Flag != fcGreen; }

int FirstRedDietHelpLine(const TRationFigures& Figures)
{
    // Both an empty list and a list without red lines would otherwise yield the same index, so the
    // empty case is returned first as -1.
    if (Figures.Nutrients.isEmpty())
        return -1;
    for (int i = 0; i < Figures.Nutrients.size(); ++i)
        if (DietHelpLineIsRed(Figures.Nutrients[i]))
            return i;
    return 0;
}

QStringList DietHelpConstituents()
{
    QStringList constituents;
    // Without user settings no constituent can be asked about, and the list stays empty.
    if (!GUserSettings())
        return constituents;
    // The fixed order of this list sets the order of the result; names the user does not report
    // are skipped, not left as gaps.
    for (const char* name : {"Starch", "Sugar", "Fat", "Fibre", "Vitamin_C", "Biotin"})
        if (GUserSettings()->UserNutrients().Reporting(QString::fromLatin1(name)))
            constituents << QString::fromLatin1(name);
    return constituents;
}

TNutrientVerdict NutrientVerdict(const TNutrientFigure& Figure)
{
    TNutrientVerdict v;
    // Without a requirement the verdict stays default: not shown, no text, no guide file.
    if (!Figure.HasRequirement())
        return v;
    v.SufficiencyShown = true;
    // The guide name is built from the nutrient key, not from the display name. A red "Zinc" gives
    // "zinc-.html" and a yellow one "zinc+.html"; green gives no guide file.
    const QString lower = Figure.Nutrient.toLower();
    switch (Figure.Flag) {
    case fcRed:
        v.Sufficiency = T("ReadMoreTxt") + QStringLiteral(": ") + Figure.DisplayName + u'-' + TLower("TooLittleTxt");
        v.GuideFile = lower + QStringLiteral("-.html");
        break;
    case fcGreen:
        v.Sufficiency = Figure.DisplayName + u' ' + TLower("OptimalTxt");
        break;
    case fcYellow:
        v.Sufficiency = T("ReadMoreTxt") + QStringLiteral(": ") + Figure.DisplayName + u'-' + TLower("TooMuchTxt");
        v.GuideFile = lower + QStringLiteral("+.html");
        break;
    }
    return v;
}

QString ConstituentGuideFile(const QString& GlobalName) { return GlobalName.toLower() + QStringLiteral("+.html"); }

QString NutrientContributionTableHtml(THorse& Horse, const TRationFigures& Figures, const TNutrientFigure& Figure)
{
    // Horse.FeedList must be set: it is dereferenced without a check.
    const TFeedList& ration = *Horse.FeedList;
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    // Without an organizer the nutrient amounts use 2 decimals; the feed amounts in kg always use
    // 2.
    const int decimals = organizer ? organizer->GetUserDecimals(Figure.Nutrient) : 2;
    const double total = ration.TotalAmountOfNutrientGiven(Figure.Nutrient);
    QStringList sl;
    sl << PlainHtmlPageHead();
    if (Figure.HasRequirement())
        sl << HtmlTitleBar(Figure.DisplayName + u' ' + TranslateTextUpperFirst(QStringLiteral("RequirementsTxt")) +
                               QStringLiteral(": "),
                           ValueText(Figure.Nutrient, Figure.Requirement) + u' ' + Figure.Unit);
    else
        sl << HtmlTitleBar(Figure.DisplayName, QString());
    sl << HtmlFramedTableStart() << HtmlHeaderRowStart();
    QString contains = T("RationContainsTxt") + u' ' + FloatToTextNoExponent(15, decimals, total).trimmed() + u' ' +
                       Figure.Unit;
    if (Figure.HasRequirement())
        contains += QStringLiteral(" (") + Figure.PercentText() + QStringLiteral("%)");
    // The header row has two cells of colspan 2 over the four data columns: name, amount, given,
    // share.
    sl << QStringLiteral("<th colspan=\"2\" align=\"left\">") + HtmlEscape(T("NutrientContributionTxt")) +
              QStringLiteral("</th>");
    sl << QStringLiteral("<th colspan=\"2\">") + HtmlEscape(contains) + QStringLiteral("</th>");
    sl << HtmlRowEnd();
    // Figure.Contributions runs parallel to Figures.FeedIDs by position. A missing entry counts as
    // 0, and a feed without properties is skipped with its contribution.
    for (int k = 0; k < Figures.FeedIDs.size(); ++k) {
        const int id = Figures.FeedIDs[k];
        const TFeedProperties* p = ration.FeedCollectionProperty(id);
        if (!p)
            continue;
        const double kilo = ration.GetKilo(id);
        const double given = k < Figure.Contributions.size() ? Figure.Contributions[k] : 0.0;
        // Vitamin and mineral feeds show in grams: 0.035 kg gives "35 g". The others show in kg
        // with two decimals.
        const QString amount = IsAmountInGrams(p->FeedType)
                                   ? QString::number(std::llround(kilo * 1000)) + QStringLiteral(" g")
                                   : FloatToTextNoExponent(15, 2, kilo).trimmed() + QStringLiteral(" kg");
        sl << QStringLiteral("<tr bgcolor=\"#FFFFFF\">") + HtmlTd(p->FeedName);
        sl << QStringLiteral("<td align=\"center\">") + HtmlEscape(amount) + QStringLiteral("</td>");
        sl << QStringLiteral("<td align=\"center\">") +
                  HtmlEscape(FloatToTextNoExponent(15, decimals, given).trimmed() + u' ' + Figure.Unit) +
                  QStringLiteral("</td>");
        // With a total of 0 the share cell is left out to avoid dividing by zero, so such rows
        // have three cells. Otherwise, for example, 0.3 given of 1.2 total gives "25 %".
        if (total != 0)
            sl << QStringLiteral("<td align=\"center\">") +
                      HtmlEscape(QString::number(std::llround(given * 100 / total)) + QStringLiteral(" %")) +
                      QStringLiteral("</td>");
        sl << HtmlTrClose();
    }
    sl << HtmlFramedTableEnd() << HtmlBodyEnd();
    return sl.join(QStringLiteral("\r\n"));
}

QString WriteNutrientInfoFile(const QString& Html)
{
    // The file name is fixed, so each call overwrites the previous table.
    const QString path = TPreferences::TempFolder() + QStringLiteral("nutrientinfo.html");
    return SaveFileAtomically(path, Html.toUtf8()) ? path : QString();
}

TGuideChoice ChooseNutrientGuide(const QString& Nutrient, const QString& FileName)
{
    TGuideChoice choice;
    // The country's number is put in front of the file name: country 31 and "zinc-.html" give
    // "31zinc-.html".
    const QString countryFile = QString::number(TPreferences::ActiveCountry()) + FileName;
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(Nutrient));
    if (ServerOnline()) {
        // The active country's page is tried first, then the same page prefixed with 44; the first
        // address that answers OK wins.
        for (const QString& file : {countryFile, QStringLiteral("44") + FileName}) {
            const QString address =
                TPreferences::VarnholdGuidesResourceURL(segment, QString::fromLatin1(QUrl::toPercentEncoding(file, "+")));
            if (UrlRespondsOk(address)) {
                choice.Url = QUrl(address);
                choice.Hint = address;
                return choice;
            }
        }
        // When the server is online but neither page answers, the choice stays empty; the local
        // folder is then not tried.
        return choice;
    }
    // canonicalPath is empty for a folder that does not exist, which the check below then rejects.
    const QString folder = QDir(TPreferences::GuidesFolder(Nutrient)).canonicalPath();
    const QFileInfo file(TPreferences::GuidesFolder(Nutrient) + countryFile);
    // The file must lie in the nutrient's guides folder itself.
    if (folder.isEmpty() || !file.isFile() || QFileInfo(file.canonicalFilePath()).absolutePath() != folder)
        return choice;
    choice.Url = QUrl::fromLocalFile(file.canonicalFilePath());
    choice.Hint = file.canonicalFilePath();
    return choice;
}
