#pragma once
// The first start-up phase of the main window, without a window: logs, data root,
// start-up country, online probe, folder tree, translations, register holder, user
// preferences, server choice, contacts, the server resources (online) or their offline
// copies (offline), the two lists of the start panel, enumeration names, requirement
// system, compliance sets and the mail channel. What the main window shows as a result
// is gathered in TStartupOutcome.
//
// A step that ends the program goes through EndProgram(1); when that returns (tests)
// the sequence stops at once and runs no later step.

#include "shell/startup/uMainStartServices.h"

#include <QString>
#include <QStringList>

#include <functional>

struct TUserAccount;

struct TStartupOutcome {
    bool Online = false;
    // The program end was asked for; no later step ran.
    bool Stopped = false;
    // lblGetNewVersion: visible with this caption.
    bool NewVersionLabelVisible = false;
    QString NewVersionCaption;
    // miFeedCompanies and btnFeedEditor.
    bool BrandEditVisible = false;
    bool OfflineAlertVisible = false;
    bool PrepareForOfflineVisible = false;
    bool NewFeedMixEnabled = true;
    // tvAll stays hidden until the second phase.
    bool ObjectTreeVisible = false;
    bool ForceNewGuarantyFeedlist = false;
    TChoiceList TranslationLanguages;
    TChoiceList EnergyProteinCountries;
};

// The start-up country: the locale identifier's country, replaced by the account's
// country when the account holds a user ID other than 0 and a known country; 353 becomes
// 44.
int StartupCountryOf(int LocaleId, const TUserAccount& Account);

// The message of an offline start (one text of 28 pieces).
QString OfflineStartMessage();

// The message of a start that found no translations, neither on the server nor stored:
// built in, in Norwegian for the start country 47 and in English otherwise, saying what to do.
QString TranslationsMissingMessage(int Country);

class TStartupSequence {
public:
    TStartupSequence();

    // Steps 1 to 23. Returns what the main window shows.
    TStartupOutcome FormCreate();
    const TStartupOutcome& Outcome() const { return FOutcome; }
    bool Stopped() const { return FOutcome.Stopped; }

    // The user's locale identifier (tests replace it).
    std::function<int()> LocaleId;

    // ---- the named steps ----
    void PrepareVersion3Folders();
    void CopyVersion3UserData();
    void SetRootFolder();
    void InitLanguageOrganizer();
    bool LoadLanguageOrganizerFromVarnhold();
    void LoadUserPreferences();
    void ApplyServerChoice();

    void LoadResourcesFromVarnhold();
    void InitBreeds();
    void LoadStandardBreeds();
    void LoadUserBreeds();
    void ConvertUserBreedsXml();
    void CheckForNewVersion();
    void LoadFeedBrands();
    void DownloadEnumTranslations();

    // False when the program end was asked for.
    bool LoadOfflineResources();
    void LoadOfflineBrands();
    void LoadOfflineFeedTypes();
    void LoadOfflineNutrientOrganizer();
    bool LoadOfflineRequirementSystem();
    void LoadOfflineBreeds();
    void SetOfflineControls();
    void LoadEnumTranslations();

    // False when the program end was asked for.
    bool BootT3Requirementsystem();
    void InitializeRequirementComplianceControl();
    void InitializeOpenSourceHandling();

private:
    // A line "Offline Error loading: " + Name for the offline message list.
    void ReportOfflineLoadError(const QString& Name);
    void Stop();

    TStartupOutcome FOutcome;
    QStringList FOfflineErrors;
};
