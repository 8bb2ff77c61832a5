#include "uHTMLMobile.h"

#include "foundation/text/ComRut.h"
#include "foundation/settings/DeploymentSettings.h"
#include "nutrition/common/FeedConst.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "register/seams/ITreeServerMirror.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"
#include "foundation/server/uServerAddresses.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/horse/uWeight.h"

#include <QUrl>

namespace {

QString HtmlT(const char* Key) { return HtmlEscape(TranslateText(QString::fromLatin1(Key))); }
QString HtmlTLower(const char* Key) { return HtmlEscape(TranslateTextLowerFirst(QString::fromLatin1(Key))); }
QString E(const QString& Text) { return HtmlEscape(Text); }

QString ShortDate(const QDate& Date)
{
    return Date.isValid() ? ShownDateText(Date) : QStringLiteral("-");
}

QString TodayText() { return ShortDate(ClockToday()); }

int UserID() { return UserAccount().UserID; }

// A table row of cells that are markup already.
QString RowRaw(const QStringList& Cells)
{
    QString row = HtmlTrOpen();
    for (const QString& cell : Cells)
        row += HtmlTdRaw(cell);
    return row + HtmlTrClose();
}

QString ImageHtml(const QString& Url, const QString& Alt)
{
    return QStringLiteral("<img src=\"") + E(Url) + QStringLiteral("\" alt=\"") + Alt + QStringLiteral("\" />");
}

QString MakerLogoHtml()
{
    return QStringLiteral("<img src=\"") + E(TPreferences::VarnholdLogosResourceURL(QStringLiteral("LNV-SCIENCE.png"))) +
           QStringLiteral("\" alt=\"Logo\">");
}

// The partner's logo; empty when the deployment names none.
QString PartnerLogoHtml()
{
    const QString url = DeploymentSettings().PartnerLogoURL;
    return url.isEmpty() ? QString() : QStringLiteral("<img src=\"") + E(url) + QStringLiteral("\" alt=\"Partner logo\">");
}

QString OrganisationLogoHtml()
{
    const TUserPreferences* preferences = GUserPreferences();
    return preferences ? preferences->GetOrganisationImageURL(UserAccount().OrganisationID) : QString();
}

QString ConsultantContactHtml()
{
    const TUserPreferences* preferences = GUserPreferences();
    QString name, mobile, mail;
    if (preferences) {
        name = preferences->ConsultantName();
        mobile = preferences->ConsultantMobile();
        mail = preferences->ConsultantMail();
    }
    return HtmlT("ContactUsForFurtherAdviceTxt") + QStringLiteral("<br>") + E(name) + QStringLiteral(" / ") + E(mobile) +
           QStringLiteral(" / ") + E(mail);
}

QString FooterLogosBlock(const QString& Logos)
{
    return QStringLiteral("<!-- Footer logos --> ") + KCRLF + QStringLiteral("<div class=\"footer-logos\"> ") + KCRLF +
           Logos + KCRLF + QStringLiteral("</div>") + KCRLF;
}

bool IsConsultantType(TMobileReportType Type)
{
    return Type == mbSingleHorseConsultant || Type == mbStableHorseListConsultant;
}

// Text as the body of a JavaScript string: letters, digits and the harmless characters
// of addresses as they are, everything else (quotes, backslash, markup characters,
// controls, non-ASCII) as \uXXXX, so the text can neither end the string nor the
// attribute around it.
QString JavaScriptStringBody(const QString& Text)
{
    static const QString plain = QStringLiteral("/:.-_~?=#%+,;@!$*()[]");
    QString out;
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        const bool ascii = u < 128 && ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                                       (u >= u'0' && u <= u'9') || plain.contains(c));
        if (ascii)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(static_cast<int>(u), 4, 16, QLatin1Char('0'));
    }
    return out;
}

bool IsWebAddress(const QString& Url)
{
    const QString scheme = QUrl(Url).scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

// The meal time of Meal in seconds after midnight; a missing entry, one that is no
// whole number, or one outside the day counts as 0.
int MealSeconds(const QStringList& MealHours, int Meal)
{
    if (Meal < 0 || Meal >= MealHours.size())
        return 0;
    bool ok = false;
    const int value = MealHours.at(Meal).trimmed().toInt(&ok);
    return ok && value >= 0 && value < 24 * 3600 ? value : 0;
}

QString CategoryRow(TAnimalCategory Category, const QString& TextHtml)
{
    return RowRaw({E(AnimalCategoryName(Category)), TextHtml});
}

// What the horse's window says of its extra energy, one line each: the active horse's 10 %
// (not of a horse in training, whose work sets its energy) and a slimming or fattening
// correction.
QStringList EnergyAdjustmentLines(const THorse& Horse)
{
    QStringList lines;
    if (Horse.Data.AnimalCategory != acTraining && Horse.IsActiveHorse())
        lines << E(Horse.ActiveHorseEnergyText());
    if (Horse.Data.UserDefMaintenanceEnergyFactor != 0)
        lines << E(Horse.BodyWeightCorrectionText().replace(u'=', QStringLiteral(": ")));
    return lines;
}

// The category's own text with the energy lines below it.
QString WithEnergyLines(const QString& TextHtml, const THorse& Horse)
{
    const QStringList lines = EnergyAdjustmentLines(Horse);
    return lines.isEmpty() ? TextHtml : TextHtml + QStringLiteral("<br>") + lines.join(QStringLiteral("<br>"));
}

QString CategoryRows(THorse& Horse)
{
    const TAnimalData& data = Horse.Data;
    switch (data.AnimalCategory) {
    case acYoung: {
        QString rows = CategoryRow(acYoung, WithEnergyLines(HtmlT("AgeTxt") + QStringLiteral(" ") +
                                                                QString::number(Horse.YoungHorseAgeInMonths()) +
                                                                QStringLiteral(" ") + HtmlT("MonthsTxt"),
                                                            Horse));
        double factor = 0;
        switch (data.YoungHorseWorkIntensity) {
        case wiYoungLightTraining: factor = 1.25; break;
        case wiYoungModerateTraining: factor = 1.5; break;
        case wiYoungMaxTraining: factor = 1.75; break;
        case wiYoungZeroTraining: break;
        }
        if (factor > 0)
            rows += CategoryRow(acTraining, E(YoungHorseWorkIntensityName(data.YoungHorseWorkIntensity)) +
                                                QStringLiteral(" ") + E(MaintenanceFactorText(factor)));
        return rows;
    }
    case acMaintenance: {
        const QStringList lines = EnergyAdjustmentLines(Horse);
        return CategoryRow(acMaintenance, lines.isEmpty() ? HtmlT("NoExtraActivityTxt") : lines.join(QStringLiteral("<br>")));
    }
    case acTraining:
        return CategoryRow(acTraining, WithEnergyLines(E(WorkIntensityNameOrMinimal(data.WorkIntensity, data.UserDefWorkFactor)) +
                                                           QStringLiteral(" ") +
                                                           E(MaintenanceFactorText(data.UserDefWorkFactor + 1)),
                                                       Horse));
    case acPregnant:
        return CategoryRow(acPregnant,
                           WithEnergyLines(QString::number(Horse.PregnancyMonth()) + QStringLiteral(". ") + HtmlTLower("MonthTxt") +
                                               QStringLiteral(", ") + HtmlTLower("ExpectedFoalingTxt") + QStringLiteral(" ") +
                                               E(ShortDate(Horse.ExpectedPartusDate())),
                                           Horse));
    case acLactating:
        return CategoryRow(acLactating, WithEnergyLines(QString::number(Horse.LactationMonth()) + QStringLiteral(". ") +
                                                            HtmlTLower("MonthTxt"),
                                                        Horse));
    case acBreedingMale:
        return CategoryRow(acBreedingMale, WithEnergyLines(TodayInPeriod(data.BreedingPeriodStartDate, data.BreedingPeriodEndDate)
                                                               ? HtmlT("StallionInActiveServiceTxt")
                                                               : HtmlT("NotInActiveServiceTxt"),
                                                           Horse));
    }
    return {};
}

QString StableNameOf(const THorse& Horse)
{
    return Horse.OwnerStablePtr ? Horse.OwnerStablePtr->Name() : Horse.StableName();
}

} // namespace

// ---- parts --------------------------------------------------------------------------------

QString MobileHtmlHead()
{
    return QStringLiteral("<!DOCTYPE html>") + HtmlLangTagActive() + QStringLiteral("<head>") +
           QStringLiteral("<meta charset=\"UTF-8\"/> ") +
           QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" /> ") + KCRLF +
           QStringLiteral("<title>Mobile Lynvale ration</title> ") + KCRLF + QStringLiteral("<link href=\"") +
           E(BootstrapCssURL()) + QStringLiteral("\" rel=\"stylesheet\" />") + KCRLF +
           QStringLiteral("<link rel=\"stylesheet\" href=\"") +
           E(TPreferences::VarnholdGeneralResourceURL(QStringLiteral("css/mobile-reports.css?v=03"))) +
           QStringLiteral("\">") + KCRLF + QStringLiteral("</head>") + KCRLF;
}

QString MobileHeaderHtml(const QString& Title, const QString& Icon)
{
    return QStringLiteral("<body><div class=\"container\">   <div class=\"header\"> ") + KCRLF + Icon +
           QStringLiteral("    <h1 class=\"h4\">") + E(Title) + QStringLiteral("</h1> ") + QStringLiteral("</div>") +
           KCRLF + KCRLF;
}

QString MaintenanceFactorText(double X)
{
    return QString::number(X, 'f', 2) + QStringLiteral(" * ") + TranslateText(QStringLiteral("MaintenanceTxt"));
}

QString HorseInfoTableHtml(THorse& Horse, const QString& StableUrl)
{
    QString html = QStringLiteral("<!-- Horse table -->") + KCRLF +
                   QStringLiteral("<div class=\"table-responsive\">  <table class=\"table table-bordered table-striped "
                                  "horsetype-table\">") +
                   KCRLF;
    const QDate updated = Horse.FeedList ? Horse.FeedList->LastUpdated().date() : QDate();
    html += HtmlTHeadOpen() + HtmlTrOpen() + HtmlThRaw(HtmlT("InformationTxt")) + HtmlTh(ShortDate(updated)) +
            HtmlTrClose() + HtmlTHeadClose() + HtmlTBodyOpen();
    html += RowRaw({E(Horse.BreedInfo()), E(Horse.BloodTypeText())});
    html += RowRaw({E(Horse.SexDescription()), QString()});
    html += CategoryRows(Horse);

    if (const TWeight* weight = Horse.LastRegisteredBodyWeight())
        html += RowRaw({HtmlT("BodyWeightTxt"), E(ShortDate(DelphiSerialToDate(weight->Date))) + QStringLiteral(", ") +
                                                QString::number(weight->Weight, 'f', 0) + QStringLiteral(" kg")});
    else
        html += RowRaw({HtmlT("BodyWeightTxt"), QString()});
    if (Horse.IsGrazing)
        html += RowRaw({HtmlT("GrazingTxt"), E(Horse.GrazingInfo())});
    // Only a web address goes into the button, as the body of a JavaScript string.
    if (!StableUrl.isEmpty() && IsWebAddress(StableUrl))
        html += RowRaw({QStringLiteral("<button onclick=\"location.href='") + E(JavaScriptStringBody(StableUrl)) +
                            QStringLiteral("'\">") + HtmlT("ToTxt") + QStringLiteral(" ") + E(StableNameOf(Horse)) +
                            QStringLiteral("</button>"),
                        QStringLiteral(" ")});
    html += HtmlTBodyClose() + HtmlTableClose() + QStringLiteral("</div>");
    return html;
}

QString RationAndMealsHtml(THorse& Horse)
{
    if (!Horse.OwnerStablePtr || !Horse.FeedList)
        return {};
    if (Horse.RationDictionary().empty())
        TreeServerMirror().ServerUpdateOfRationDictionary(Horse);
    const TRationDictionary& dictionary = Horse.RationDictionary();
    const int rationID = Horse.FeedList->ServerID();
    const auto found = dictionary.find(rationID);
    if (found == dictionary.end() || !found->second)
        return {};

    const TFeedList& ration = *Horse.FeedList;
    const QStringList& mealHours = Horse.OwnerStablePtr->MealHours;
    const int meals = qBound(0, Horse.NumberOfMeals, MealSlotCount);

    QString html = QStringLiteral("<h2 class=\"section-title\">") + HtmlT("RationAndMealsTxt") + QStringLiteral("</h2>");
    html += QStringLiteral("<div class=\"table-responsive\"> <table class=\"table table-bordered table-striped\" "
                           "id=\"feeding-table\">");
    html += HtmlTHeadOpen() + HtmlTrOpen() + HtmlThRaw(HtmlT("FeedTxt")) + HtmlThRaw(HtmlT("TotalTxt"));
    for (int meal = 0; meal < meals; ++meal)
        html += HtmlTh(SecondsToHHMM(MealSeconds(mealHours, meal)));
    html += HtmlTrClose() + HtmlTHeadClose() + HtmlTBodyOpen();

    for (int id : TypeSortedFeedIDs(ration)) {
        TFeedInfo* info = ration.GetInfo(id);
        const TFeedProperties* properties = ration.FeedCollectionProperty(id);
        if (!info || !properties || info->Kilo() <= 0)
            continue;
        info->SetTempMealAllocation(meals);
        const TFeedType type = properties->FeedType;
        html += HtmlTrOpen() + HtmlTd(properties->FeedName) +
                HtmlTd(TFeedInfo::AmountWithUnitsText(info->Kilo(), type));
        if (type != pasture)
            for (int meal = 0; meal < meals; ++meal) {
                const double amount = info->MealAllocation(meal);
                html += QStringLiteral("<td style=\"background-color:#ffffe0;\">") +
                        (amount == 0 ? QStringLiteral(" ") : E(TFeedInfo::AmountText(amount, type))) +
                        QStringLiteral("</td>");
            }
        html += HtmlTrClose();
    }
    html += HtmlTBodyClose() + HtmlTableClose() + HtmlT("RationTxt") + QStringLiteral(": ") + QStringLiteral("[ID = ") +
            QString::number(rationID) + QStringLiteral("]") + QStringLiteral(", ") + QStringLiteral("\"") +
            E(found->second->FName) + QStringLiteral("\"") + QStringLiteral("</div>");
    return html;
}

QString MobileFooterHtml(const THorse& Horse)
{
    QString html = QStringLiteral("<div class=\"footer\">") + KCRLF;
    if (IsConsultantType(Horse.MobileReportType))
        html += ConsultantContactHtml() + KCRLF + QStringLiteral("<div class=\"footer-logos\">") + KCRLF +
                OrganisationLogoHtml() + MakerLogoHtml() + QStringLiteral("</div>") + KCRLF;
    else
        html += QStringLiteral("<div class=\"footer-logos\">") + KCRLF + MakerLogoHtml() + PartnerLogoHtml() +
                QStringLiteral("</div>") + KCRLF;
    return html + QStringLiteral("</div>") + KCRLF;
}

QString StableHorseTableHtml(TStable& Stable)
{
    QString html = QStringLiteral("<!-- Horse Type Table -->") + KCRLF +
                   QStringLiteral("<div class=\"table-responsive\"><table class=\"table table-bordered table-striped "
                                  "horsetype-table\">") +
                   KCRLF;
    html += HtmlTHeadOpen() + HtmlTrOpen() + HtmlThRaw(HtmlT("HorsesTxt")) + HtmlThRaw(HtmlT("RationsTxt")) + HtmlTrClose() +
            HtmlTHeadClose() + HtmlTBodyOpen();

    QStringList names = Stable.ActiveHorseList();
    names.sort(Qt::CaseInsensitive);
    for (const QString& name : names) {
        THorse* horse = Stable.GetHorse(name);
        if (!horse || horse->IsArchived() || horse->ServerID() <= 0)
            continue;
        int rationKey = 0;
        QString rationName;
        QDate rationDate;
        {
            const std::unique_ptr<THorse> copy = GServerStableCollection().ServerGetHorse(UserID(), horse->ServerID());
            if (!copy)
                continue;
            for (const auto& [key, info] : copy->RationDictionary())
                if (info && (rationKey == 0 || info->FDate > rationDate)) {
                    rationKey = key;
                    rationName = info->FName;
                    rationDate = info->FDate;
                }
            if (!copy->ExternalServerID().isEmpty())
                horse->SetExternalServerID(copy->ExternalServerID());
        }
        const QString page = BuildHorseMobileHtml(*horse, GetStableMobileUrl(Stable));
        if (GServerStableCollection().ServerPostHorseHTMLReport(*horse, page) != 201) {
            // The remaining horses are left out; the table is still closed below.
            UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorPostingHTMLReportTxt")) + KCRLF +
                                       TranslateText(QStringLiteral("LynvaleTxt")) + QStringLiteral(" ") +
                                       TranslateText(QStringLiteral("TerminateTaskTxt")));
            break;
        }
        // A server copy without a ration shows "-".
        const QString rationText =
            rationKey == 0 ? QStringLiteral("-")
                           : rationName + QStringLiteral(", ") + ShortDate(rationDate) + QStringLiteral(" ") +
                                 QStringLiteral("[") + QString::number(rationKey) + QStringLiteral("]");
        html += RowRaw({QStringLiteral("<a href=\"") + E(GetHorseMobileUrl(*horse)) + QStringLiteral("\">") +
                            E(horse->Name()) + QStringLiteral("</a>"),
                        E(rationText)});
    }
    html += HtmlTBodyClose() + HtmlTableClose() + QStringLiteral("</div>") + KCRLF;
    return html;
}

// ---- pages ----------------------------------------------------------------------------------

QString BuildHorseMobileHtml(THorse& Horse, const QString& StableUrl)
{
    return MobileHtmlHead() +
           MobileHeaderHtml(Horse.Name(), ImageHtml(TPreferences::VarnholdGeneralResourceURL(QStringLiteral("MobileHorse.png")),
                                                    QStringLiteral("Horse Icon"))) +
           HorseInfoTableHtml(Horse, StableUrl) + RationAndMealsHtml(Horse) + MobileFooterHtml(Horse) +
           QStringLiteral("</body>") + QStringLiteral("</html>");
}

QString BuildStableMobileHtml(TStable& Stable)
{
    QString html = MobileHtmlHead() +
                   MobileHeaderHtml(Stable.Name(),
                                    ImageHtml(TPreferences::VarnholdGeneralResourceURL(QStringLiteral("MobileStable.png")),
                                              QStringLiteral("Stable Icon")));

    const TUserPreferences* preferences = GUserPreferences();
    const QString consultant = preferences ? preferences->ConsultantName() : QString();
    const QString company = !UserAccount().OrganisationName.isEmpty()
                                ? UserAccount().OrganisationName
                                : (preferences ? preferences->ConsultantCompanyName() : QString());
    if (!company.isEmpty() && !consultant.isEmpty()) {
        const QString block = HtmlT("RationsFromYourConsultantInTxt") + QStringLiteral(" ") + E(company) +
                              QStringLiteral(" - ") + E(TodayText()) + QStringLiteral("<br>") + ConsultantContactHtml() +
                              KCRLF + FooterLogosBlock(OrganisationLogoHtml());
        html += QStringLiteral("<!-- Footer --> ") + KCRLF + QStringLiteral("<div class=\"footer\">") + KCRLF + block +
                KCRLF + QStringLiteral("</div>") + KCRLF;
    } else {
        html += HtmlT("RationsForYourHorsesTxt") + QStringLiteral(" - ") + E(TodayText());
    }

    html += StableHorseTableHtml(Stable);

    const QString partner = PartnerLogoHtml();
    const QString logos = MakerLogoHtml() + (partner.isEmpty() ? QString() : QStringLiteral("&nbsp; &nbsp;") + partner);
    html += QStringLiteral("<!-- Footer --> ") + KCRLF + QStringLiteral("<div class=\"footer\">") + KCRLF +
            FooterLogosBlock(logos) + KCRLF + HtmlT("RationCalculatedWithLynvaleTxt") + KCRLF + QStringLiteral("</div>") +
            KCRLF + KCRLF;
    return html + QStringLiteral("</body>") + QStringLiteral("</html>");
}

// ---- addresses ------------------------------------------------------------------------------

QString GetHorseMobileUrl(THorse& Horse)
{
    if (Horse.ExternalServerID().isEmpty() && Horse.ServerID() > 0) {
        const std::unique_ptr<THorse> copy = GServerStableCollection().ServerGetHorse(UserID(), Horse.ServerID());
        if (copy)
            Horse.SetExternalServerID(copy->ExternalServerID());
    }
    return Horse.ExternalServerID().isEmpty() ? QString() : HorseStaticWebURL(Horse.ExternalServerID());
}

QString GetStableMobileUrl(TStable& Stable)
{
    if (Stable.ExternalServerID().isEmpty() && Stable.ServerID() > 0) {
        const std::unique_ptr<TStable> copy = GServerStableCollection().ServerGetStable(UserID(), Stable.ServerID());
        if (copy)
            Stable.SetExternalServerID(copy->ExternalServerID());
    }
    return Stable.ExternalServerID().isEmpty() ? QString() : StableStaticWebURL(Stable.ExternalServerID());
}

QString StableMobileFileName(const TStable& Stable)
{
    return SafeFileNamePart(Stable.Name()) + QStringLiteral("_") + SafeFileNamePart(Stable.ExternalServerID()) +
           QStringLiteral(".html");
}

// ---- the register's page builder ------------------------------------------------------------

QString TMobilePageBuilder::BuildHorseMobileHtml(THorse& Horse, const QString& StableAddress)
{
    return ::BuildHorseMobileHtml(Horse, StableAddress);
}

QString TMobilePageBuilder::BuildStableMobileHtml(TStable& Stable) { return ::BuildStableMobileHtml(Stable); }

void InstallMobilePageBuilder()
{
    static TMobilePageBuilder builder;
    SetMobilePageBuilder(&builder);
}
