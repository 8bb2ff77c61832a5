#include "UserPreferences.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/core/ProgramState.h"
#include "foundation/text/LineEnds.h"

#include "foundation/settings/DeploymentSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/translation/TranslatedMessages.h"
#include "foundation/settings/ServerBaseAddresses.h"

#include <QFileInfo>
#include <QLocale>
#include "foundation/core/SafeFiles.h"
#include <QStringList>

namespace {
const QString RootTag = QStringLiteral("UserPreferences");
const QString NoLogoSelected = QStringLiteral("NoLogoSelected");
// The day that stands for "no date" in the file (day 0 of the stored date numbers).
const QDate NoDate(1899, 12, 30);

QString BoolText(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

QString DateText(const QDate& date) { return DateToDMYSlash(date.isValid() ? date : NoDate); }

bool ReadPreferenceInt(const QString& text, int& value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        value = v;
    return ok;
}

void ReadBool(const QString& text, bool& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    int number = 0;
    if (ReadPreferenceInt(t, number))
        value = number != 0;
    else if (TextIsTrue(t))
        value = true;
    else if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        value = false;
}

// A date as the file holds it: day/month/year (or year first); files written by the
// older program may hold the locale's short date. Unreadable or empty: unchanged.
void ReadDate(const QString& text, QDate& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    try {
        const QDate d = ParseDateText(t);
        if (d.isValid()) {
            value = d == NoDate ? QDate() : d;
            return;
        }
    } catch (const EConvertError&) {
    }
    const QDate local = QLocale::system().toDate(t, QLocale::ShortFormat);
    if (local.isValid())
        value = local == NoDate ? QDate() : local;
}

std::unique_ptr<TUserPreferences>& Holder()
{
    static std::unique_ptr<TUserPreferences> holder;
    static const bool resetRegistered = RegisterProgramStateReset([] { holder.reset(); });
    (void)resetRegistered;
    return holder;
}
}

QString RequirementComplianceText(TRequirementCompliance compliance)
{
    return compliance == rcStrict ? QStringLiteral("Strict") : QStringLiteral("Safety");
}

QString RequirementComplianceCaption(TRequirementCompliance compliance)
{
    return TranslateText(compliance == rcStrict ? QStringLiteral("ComplianceStrictTxt") : QStringLiteral("ComplianceSafetyTxt"));
}

TRequirementCompliance RequirementComplianceFromText(const QString& text)
{
    if (text.compare(QStringLiteral("Strict"), Qt::CaseInsensitive) == 0)
        return rcStrict;
    return rcSafety;
}

TUserPreferences::TUserPreferences() : FBootFileName(QStringLiteral("UserPreferences.xml")) {}

void TUserPreferences::InitializeDefault()
{
    FRequirementCompliance = UserAccount().Country == 49 ? rcStrict : rcSafety;
    FUserBackupDayInterval = 7;
    FUserLastBackupDate = ClockToday().addDays(-7);
    FMainScreenHeightPct = 95;
    FMainScreenWidthPct = 95;
    FObjectTreeWidth = 0;
    FSystemInfoWidth = 0;
    FServerRootURL = ServerBaseURL();
    FSignificantDigits = sdDefaultDigits;
    FForwardReportingDays = 14;
    FShowPercentageDeviationInRation = true;
    FActiveSaveDirectory.clear();
}

QString TUserPreferences::AsXML(int indent)
{
    FSignificantDigits = GetSignificantDigitsSetting();
    const QString in = XmlIndent(indent + 2);
    QStringList lines;
    lines << XmlIndent(indent) + XmlOpenTag(RootTag);
    // Every "&" is escaped, also one that already begins "&amp;", so that a value the
    // user typed that way reads back unchanged.
    auto add = [&](const char* tag, const QString& value) {
        lines << in + XmlElement(QString::fromLatin1(tag), value.toHtmlEscaped());
    };
    add("RequirementCompliance", RequirementComplianceText(FRequirementCompliance));
    add("BackupInterval", QString::number(FUserBackupDayInterval));
    add("LastBackup", DateText(FUserLastBackupDate));
    add("ScreenHeight", QString::number(FMainScreenHeightPct));
    add("ScreenWidth", QString::number(FMainScreenWidthPct));
    add("ObjectTreeWidth", QString::number(FObjectTreeWidth));
    add("SystemInfoWidth", QString::number(FSystemInfoWidth));
    add("ServerRootURL", FServerRootURL);
    add("Digits", QString::number(FSignificantDigits == sdUserSelectedDigits ? 1 : 0));
    add("ForwardReportingDays", QString::number(FForwardReportingDays));
    add("ConsultantName", FConsultantName);
    add("ConsultantLogoFileName", FConsultantLogoFileName);
    add("ConsultantLogoUrl", FConsultantLogoURL);
    add("ConsultantMobile", FConsultantMobile);
    add("ConsultantMail", FConsultantMail);
    add("ConsultantMessage", FConsultantMessage);
    add("ConsultantCompanyName", FConsultantCompanyName);
    add("ShowPercentageDeviationInRation", BoolText(FShowPercentageDeviationInRation));
    add("NutrientErrorsInPrint", BoolText(FNutrientErrorsInPrint));
    add("ActiveSaveFolder", FActiveSaveDirectory);
    add("OpenSourceLastDownloadDate", DateText(FOpenSourceLastDownloadDate));
    add("DisableFeedUpdateFromVarnhold", BoolText(FDisableFeedUpdateFromVarnhold));
    add("LoadLogoInReportsFromServer", BoolText(FLoadLogoInReportsFromServer));
    add("LastUsedActiveLanguageID", QString::number(FLastUsedActiveLanguageID));
    add("LastUsedEPCountryID", QString::number(FLastUsedEPCountryID));
    if (FServerBackupMaxBytes > 0)
        add("ServerBackupMaxBytes", QString::number(FServerBackupMaxBytes));
    lines << XmlIndent(indent) + XmlCloseTag(RootTag) << QString();
    return JoinCrLfTerminated(lines);
}

void TUserPreferences::SaveToXMLFile(const QString& fileName)
{
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF")
                             + (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")
                                + AsXML(2))
                                   .toUtf8();
    QString error;
    if (!SaveFileAtomically(fileName, bytes, &error))
        throw ELynvaleException(T("CouldNotSaveTxt") + u' ' + fileName + QStringLiteral(": ") + error);
}

void TUserPreferences::LoadFromXMLFile(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    QDomDocument doc;
    QString error;
    if (!LoadXmlDocumentFromFile(fileName, doc, &error)) {
        UserNotifier().ShowMessage(ReportCorruptXmlFile(fileName, error));
        return;
    }
    const QDomElement root = doc.documentElement();
    if (root.isNull() || root.tagName() != RootTag)
        return;
    auto text = [&](const char* tag) {
        return root.firstChildElement(QString::fromLatin1(tag)).text();
    };

    const QString legacy = text("RequirementSystemNameTagText");
    if (legacy == QStringLiteral("NRC-2007")) {
        FRequirementCompliance = rcStrict;
    } else if (legacy == QStringLiteral("NRC-Safety")) {
        FRequirementCompliance = UserAccount().Country == 49 ? rcStrict : rcSafety;
    }
    const QString compliance = text("RequirementCompliance");
    if (!compliance.isEmpty())
        FRequirementCompliance = RequirementComplianceFromText(compliance.trimmed());

    ReadPreferenceInt(text("BackupInterval"), FUserBackupDayInterval);
    ReadPreferenceInt(text("ForwardReportingDays"), FForwardReportingDays);
    ReadPreferenceInt(text("ScreenHeight"), FMainScreenHeightPct);
    ReadPreferenceInt(text("ScreenWidth"), FMainScreenWidthPct);
    ReadPreferenceInt(text("ObjectTreeWidth"), FObjectTreeWidth);
    ReadPreferenceInt(text("SystemInfoWidth"), FSystemInfoWidth);
    ReadPreferenceInt(text("LastUsedActiveLanguageID"), FLastUsedActiveLanguageID);
    ReadPreferenceInt(text("LastUsedEPCountryID"), FLastUsedEPCountryID);
    ReadDate(text("LastBackup"), FUserLastBackupDate);
    bool limitRead = false;
    const qint64 limit = text("ServerBackupMaxBytes").trimmed().toLongLong(&limitRead);
    if (limitRead && limit > 0)
        FServerBackupMaxBytes = limit;

    int digits = 0;
    if (ReadPreferenceInt(text("Digits"), digits) && (digits == 0 || digits == 1)) {
        FSignificantDigits = digits == 1 ? sdUserSelectedDigits : sdDefaultDigits;
        SetSignificantDigitsSetting(FSignificantDigits);
    }

    FServerRootURL = text("ServerRootURL");
    FConsultantName = text("ConsultantName");
    FConsultantLogoFileName = text("ConsultantLogoFileName");
    FConsultantLogoURL = text("ConsultantLogoUrl");
    FConsultantMobile = text("ConsultantMobile");
    FConsultantMail = text("ConsultantMail");
    FConsultantMessage = text("ConsultantMessage");
    FConsultantCompanyName = text("ConsultantCompanyName");

    // Saved with the others, so read back as well (missing: unchanged).
    ReadBool(text("ShowPercentageDeviationInRation"), FShowPercentageDeviationInRation);
    ReadBool(text("NutrientErrorsInPrint"), FNutrientErrorsInPrint);
    ReadBool(text("DisableFeedUpdateFromVarnhold"), FDisableFeedUpdateFromVarnhold);
    ReadBool(text("LoadLogoInReportsFromServer"), FLoadLogoInReportsFromServer);
    ReadDate(text("OpenSourceLastDownloadDate"), FOpenSourceLastDownloadDate);
    const QDomElement saveFolder = root.firstChildElement(QStringLiteral("ActiveSaveFolder"));
    if (!saveFolder.isNull())
        FActiveSaveDirectory = saveFolder.text();
}

QString TUserPreferences::GetOrganisationImageURL(int organisationID) const
{
    if (organisationID == 0)
        return {};
    const QString base = ServerBaseURL();
    if (!FConsultantLogoURL.isEmpty() && FConsultantLogoURL != NoLogoSelected)
        return QStringLiteral("<img src=\"") + HtmlEscape(base + FConsultantLogoURL)
               + QStringLiteral("\">");
    return QStringLiteral("<img src=\"")
           + HtmlEscape(base + QStringLiteral("organisations/logo_url/")
                        + DeploymentSettings().DefaultOrganisationLogoID)
           + QStringLiteral("\"/>");
}

TUserPreferences* GUserPreferences() { return Holder().get(); }

void SetGUserPreferences(std::unique_ptr<TUserPreferences> preferences)
{
    Holder() = std::move(preferences);
}
