#include "uMainCaptions.h"

#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"

namespace {

}

const QList<TMainCaptionKey>& MainCaptionKeys()
{
    static const QList<TMainCaptionKey> keys = [] {
        QList<TMainCaptionKey> list;
        const auto add = [&list](const char* Control, const char* Key, TCaptionPart Part) {
            list.append({QString::fromLatin1(Control), QString::fromLatin1(Key), Part});
        };
        const std::pair<const char*, const char*> menuItems[] = {
            {"miFile", "FileTxt"},
            {"miWindow", "WindowsTxt"},
            {"miMainNewStable", "NewStableTxt"},
            {"miMainNewFeedlist", "NewFeedListTxt"},
            {"miMainDeleteStable", "DeleteStableTxt"},
            {"miSendTestmail", "SendTestEmailTxt"},
            {"miShowEmailCapability", "ShowEmailCapabilityTxt"},
            {"miSimpleEmail", "StraightEmailTxt"},
            {"miEmailStableAndHorses", "EMailStableAndHorseTxt"},
            {"miBackupData", "BackupDataTxt"},
            {"miBackupLocal", "BackupOnPCTxt"},
            {"miBackupOnServer", "BackupOnServerTxt"},
            {"miChangeSaveDirectory", "DirectoryForSavingTxt"},
            {"miNewFeedMix", "NewFeedMixTxt"},
            {"miUserdefinedFeeds", "ExamineUserDefinedFeedsTxt"},
            {"miUpdateFeedsFromVarnhold", "UpdateFeedsFromFeedCenterTxt"},
            {"miDisableFeedUpdateFromVarnhold", "DisableFeedUpdateTxt"},
            {"FileExitItem", "CloseTxt"},
            {"miRecoverAutomaticBackup", "RecoverAutomaticBackupMenuTxt"},
            {"miImportExternalDataFiles", "ImportStablesHorsesFeedListsTxt"},
            {"miImportExternalFeedList", "ImportExternalFeedListTxt"},
            {"miImportExternalHorse", "ImportExternalHorseTxt"},
            {"miImportExternalStable", "ImportExternalStableTxt"},
            {"miWebHorses", "WebHorsesTxt"},
            {"miHandleMultipleStables", "HandleMultipleStablesTxt"},
            {"miExportStableCollectionFile", "ExportACollectionOfStablesTxt"},
            {"miImportStableCollectionFile", "ImportACollectionOfStablesTxt"},
            {"miDeleteMultipleStables", "DeleteStablesTxt"},
            {"miConfigurations", "ConfigurationsTxt"},
            {"miContacts", "ContactsTxt"},
            {"miNutrients", "NutrientsTxt"},
            {"miTreatments", "TreatmentsTxt"},
            {"miPrinterSetup", "PrinterSetupTxt"},
            {"miDiagnostics", "DiagnosticsTxt"},
            {"miBreeds", "MyBreedsTxt"},
            {"miQuickFeedLists", "QuickFeedListTxt"},
            {"miAdvancedSettings", "AdvancedSettingsTxt"},
            {"miCascadeWindows", "CascadeWindowsTxt"},
            {"miNewModelHorseStable", "NewModelStableTxt"},
            {"miHelp", "HelpTxt"},
            {"miAbout", "AboutLynvaleTxt"},
            {"miProgramVersionFeatures", "ProgramVersionTxt"},
            {"miStart", "GeneralInfoTxt"},
            {"miDemos", "DemoFilmsTxt"},
            {"miNorms", "NormsTxt"},
            {"miDigestion", "DigestionTxt"},
            {"miFeedCompanies", "FeedCompanyTxt"},
            {"miFeedEditor", "FeedEditorTxt"},
            {"miOffline", "OffLineTxt"},
            {"miPrepareForOffline", "PrepareForWorkingOffLineTxt"},
            {"miSaveOpenWindowsData", "CloseOpenWindowsTxt"},
        };
        for (const auto& [control, key] : menuItems)
            add(control, key, TCaptionPart::Text);
        const std::pair<const char*, const char*> hints[] = {
            {"btnOverView", "OverViewTxt"},
            {"btnStartHelp", "HelpTxt"},
            {"btnContacts", "ContactsTxt"},
            {"btnNewHorse", "NewHorseTxt"},
            {"btnNewStable", "NewStableTxt"},
            {"btnNewModelHorseStable", "NewModelStableTxt"},
            {"btnNewFeedList", "NewFeedListTxt"},
            {"btnNewFeed", "NewFeedTxt"},
            {"btnEditQuickFeedLists", "QuickFeedListTxt"},
            {"btnNewTreatment", "NewTreatmentTxt"},
            {"btnOfflineAlert", "NoInternetAvailableTxt"},
            {"btnPrepareForOffline", "PrepareForOfflineTxt"},
            {"btnFeedEditor", "FeedEditorTxt"},
            {"btnCheckVarnholdForFeeds", "UpdateFeedsFromFeedCenterTxt"},
            {"btnClose", "CloseLynvaleTxt"},
            {"btnCloseAndSaveWindows", "CloseOpenWindowsTxt"},
            {"btnSearch", "SearchTxt"},
            {"btnSettings", "SettingsTxt"},
            {"btnOpenSource", "GetNewOpenSourceFeedListTxt"},
            {"btnReloadTranslationOrganizer", "ReloadTranslationsTxt"},
        };
        for (const auto& [control, key] : hints)
            add(control, key, TCaptionPart::Hint);
        add("btnOpenSource", "OpenSourceTxt", TCaptionPart::Text);
        add("btnReloadTranslationOrganizer", "ReloadTranslationsTxt", TCaptionPart::Text);
        add("tsVersion", "VersionTxt", TCaptionPart::TabText);
        add("tsConfig", "SettingsTxt", TCaptionPart::TabText);
        add("lblLynvaleLanguage", "LynvaleLanguageTxt", TCaptionPart::Text);
        add("lblCountryEPCalculation", "EnergyProteinCalculationTxt", TCaptionPart::Text);
        return list;
    }();
    return keys;
}

QString MainWindowCaption(bool Online, int ServerSelector, const QString& DevelopmentBaseURL)
{
    QString caption = QStringLiteral("Lynvale 3.50");
    if (!Online)
        return caption + QStringLiteral(". ") + T("NoInternetAvailableTxt");
    if (ServerSelector == 1)
        caption += QStringLiteral(".  Feed server = ") + DevelopmentBaseURL;
    return caption;
}

QString MailMenuCaption() { return TranslateTextUpperFirst(QStringLiteral("EmailTxt")); }

QString UpdateMenuCaption() { return T("UpdateFromInternetTxt"); }

QString CompanyDefinitionCaption() { return T("CompanyTxt") + QStringLiteral(" / ") + T("OrganisationTxt"); }

QString OpenSourceInfoCaption()
{
    return T("HelpTxt") + QStringLiteral(": ") + T("OpenSourceTxt") + u' ' + TLower("FeedsTxt");
}

QString OpenSourceListDownloadCaption()
{
    return T("DownloadTxt") + QStringLiteral(": ") + T("OpenSourceTxt") + u' ' + TLower("FeedListTxt");
}

QString SearchStableHint() { return T("SearchTxt") + u' ' + TranslateNoun(QStringLiteral("StableTxt")); }

QString LynvaleVersionCaption() { return T("ProgramVersionTxt") + u':' + KCRLF + QStringLiteral("3.50 build 07"); }

QString LynvaleVersionInfoCaption()
{
    return T("InformationTxt") + QStringLiteral(", ") + TLower("LatestTxt") + u' ' + TLower("VersionTxt");
}

QString WebHorseHint(int Total, int New)
{
    return T("WebHorsesTxt") + QStringLiteral(": ") + T("TotalTxt") + u' ' + QString::number(Total) + QStringLiteral(", ")
           + TLower("New_nTxt") + u' ' + QString::number(New);
}
