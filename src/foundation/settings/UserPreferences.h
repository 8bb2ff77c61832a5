#pragma once
// The user's program-wide settings, stored in UserPreferences.xml in the user data
// folder, and the compliance level of the requirement check.

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"

#include <QDate>
#include <QString>
#include <memory>

enum TRequirementCompliance { rcStrict, rcSafety };

// "Strict" or "Safety".
QString RequirementComplianceText(TRequirementCompliance compliance);
// rcStrict for "Strict", rcSafety for "Safety" (letter case ignored); rcSafety otherwise.
TRequirementCompliance RequirementComplianceFromText(const QString& text);
// The level's name as the user reads it, in the active language.
QString RequirementComplianceCaption(TRequirementCompliance compliance);

class TUserPreferences : public TBaseLynvaleObject {
public:
    // Sets BootFileName; everything else is zero, empty or false until InitializeDefault.
    TUserPreferences();

    // The defaults: compliance rcSafety (rcStrict for an account in country 49), backup
    // every 7 days and last backup 7 days ago, window 95 % by 95 %, the server address of
    // the first server selector, default digits, 14 forward-reporting days, percentage
    // deviation shown; ActiveSaveDirectory cleared.
    void InitializeDefault();

    // The UserPreferences element: Indent blanks before its tags, Indent + 2 before each
    // setting, lines ending in CR LF, followed by one empty line. Takes the program's
    // significant-digits setting first.
    QString AsXML(int indent);
    // Writes the XML declaration and AsXML(2) as UTF-8 with byte-order mark, replacing
    // the file only when the whole text was written. Throws ELynvaleException on failure.
    void SaveToXMLFile(const QString& fileName);
    // Reads the file when it exists. A damaged file is reported to the user and renamed
    // with "_Error" appended; a document element other than UserPreferences is ignored.
    // A setting whose text cannot be read keeps its value.
    void LoadFromXMLFile(const QString& fileName);

    // An HTML image element for the consultant's logo in reports: empty for organisation
    // 0; else the chosen logo below the server base address, or the server's default
    // organisation logo when none is chosen.
    QString GetOrganisationImageURL(int organisationID) const;

    QString BootFileName() const { return FBootFileName; }
    void SetBootFileName(const QString& v) { FBootFileName = v; }
    TRequirementCompliance RequirementCompliance() const { return FRequirementCompliance; }
    void SetRequirementCompliance(TRequirementCompliance v) { FRequirementCompliance = v; }
    int UserBackupDayInterval() const { return FUserBackupDayInterval; }
    void SetUserBackupDayInterval(int v) { FUserBackupDayInterval = v; }
    QDate UserLastBackupDate() const { return FUserLastBackupDate; }
    void SetUserLastBackupDate(const QDate& v) { FUserLastBackupDate = v; }
    int MainScreenHeightPct() const { return FMainScreenHeightPct; }
    void SetMainScreenHeightPct(int v) { FMainScreenHeightPct = v; }
    int MainScreenWidthPct() const { return FMainScreenWidthPct; }
    void SetMainScreenWidthPct(int v) { FMainScreenWidthPct = v; }
    // The object tree's width the user left, in pixels; 0 until the user had the window.
    int ObjectTreeWidth() const { return FObjectTreeWidth; }
    void SetObjectTreeWidth(int v) { FObjectTreeWidth = v; }
    // The system information panel's width the user left, in pixels; 0 until then.
    int SystemInfoWidth() const { return FSystemInfoWidth; }
    void SetSystemInfoWidth(int v) { FSystemInfoWidth = v; }
    QString ServerRootURL() const { return FServerRootURL; }
    void SetServerRootURL(const QString& v) { FServerRootURL = v; }
    TSignificantDigits SignificantDigits() const { return FSignificantDigits; }
    void SetSignificantDigits(TSignificantDigits v) { FSignificantDigits = v; }
    int ForwardReportingDays() const { return FForwardReportingDays; }
    void SetForwardReportingDays(int v) { FForwardReportingDays = v; }
    QString ConsultantName() const { return FConsultantName; }
    void SetConsultantName(const QString& v) { FConsultantName = v; }
    QString ConsultantLogoFileName() const { return FConsultantLogoFileName; }
    void SetConsultantLogoFileName(const QString& v) { FConsultantLogoFileName = v; }
    // A path below the server base address, or "NoLogoSelected".
    QString ConsultantLogoURL() const { return FConsultantLogoURL; }
    void SetConsultantLogoURL(const QString& v) { FConsultantLogoURL = v; }
    QString ConsultantMobile() const { return FConsultantMobile; }
    void SetConsultantMobile(const QString& v) { FConsultantMobile = v; }
    QString ConsultantMail() const { return FConsultantMail; }
    void SetConsultantMail(const QString& v) { FConsultantMail = v; }
    QString ConsultantMessage() const { return FConsultantMessage; }
    void SetConsultantMessage(const QString& v) { FConsultantMessage = v; }
    QString ConsultantCompanyName() const { return FConsultantCompanyName; }
    void SetConsultantCompanyName(const QString& v) { FConsultantCompanyName = v; }
    bool ShowPercentageDeviationInRation() const { return FShowPercentageDeviationInRation; }
    void SetShowPercentageDeviationInRation(bool v) { FShowPercentageDeviationInRation = v; }
    bool NutrientErrorsInPrint() const { return FNutrientErrorsInPrint; }
    void SetNutrientErrorsInPrint(bool v) { FNutrientErrorsInPrint = v; }
    QString ActiveSaveDirectory() const { return FActiveSaveDirectory; }
    void SetActiveSaveDirectory(const QString& v) { FActiveSaveDirectory = v; }
    // A null date when none.
    QDate OpenSourceLastDownloadDate() const { return FOpenSourceLastDownloadDate; }
    void SetOpenSourceLastDownloadDate(const QDate& v) { FOpenSourceLastDownloadDate = v; }
    bool DisableFeedUpdateFromVarnhold() const { return FDisableFeedUpdateFromVarnhold; }
    void SetDisableFeedUpdateFromVarnhold(bool v) { FDisableFeedUpdateFromVarnhold = v; }
    bool LoadLogoInReportsFromServer() const { return FLoadLogoInReportsFromServer; }
    void SetLoadLogoInReportsFromServer(bool v) { FLoadLogoInReportsFromServer = v; }
    int LastUsedActiveLanguageID() const { return FLastUsedActiveLanguageID; }
    void SetLastUsedActiveLanguageID(int v) { FLastUsedActiveLanguageID = v; }
    int LastUsedEPCountryID() const { return FLastUsedEPCountryID; }
    void SetLastUsedEPCountryID(int v) { FLastUsedEPCountryID = v; }
    // The largest backup the server said it takes (its refusal's "max_bytes"); 0 when it
    // has not said.
    qint64 ServerBackupMaxBytes() const { return FServerBackupMaxBytes; }
    void SetServerBackupMaxBytes(qint64 v) { FServerBackupMaxBytes = v > 0 ? v : 0; }

private:
    QString FBootFileName;
    TRequirementCompliance FRequirementCompliance = rcStrict;
    int FUserBackupDayInterval = 0;
    QDate FUserLastBackupDate;
    int FMainScreenHeightPct = 0;
    int FMainScreenWidthPct = 0;
    int FObjectTreeWidth = 0;
    int FSystemInfoWidth = 0;
    QString FServerRootURL;
    TSignificantDigits FSignificantDigits = sdDefaultDigits;
    int FForwardReportingDays = 0;
    QString FConsultantName;
    QString FConsultantLogoFileName;
    QString FConsultantLogoURL;
    QString FConsultantMobile;
    QString FConsultantMail;
    QString FConsultantMessage;
    QString FConsultantCompanyName;
    bool FShowPercentageDeviationInRation = false;
    bool FNutrientErrorsInPrint = false;
    QString FActiveSaveDirectory;
    QDate FOpenSourceLastDownloadDate;
    bool FDisableFeedUpdateFromVarnhold = false;
    bool FLoadLogoInReportsFromServer = false;
    int FLastUsedActiveLanguageID = 0;
    int FLastUsedEPCountryID = 0;
    qint64 FServerBackupMaxBytes = 0;
};

// The program's user preferences: null until start-up creates them.
TUserPreferences* GUserPreferences();
// Installs the program's user preferences (null frees them).
void SetGUserPreferences(std::unique_ptr<TUserPreferences> preferences);
