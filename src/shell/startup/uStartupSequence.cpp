#include "uStartupSequence.h"
#include "foundation/core/LowerTexts.h"

#include "foundation/text/LineEnds.h"
#include "foundation/translation/Countries.h"
#include "output/mail/EMailUI.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/common/FeedConst.h"
#include "foundation/translation/HorseConst.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/ShellServices.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/core/VCLRoutines.h"
#include "nutrition/feeds/uBrands.h"
#include "register/breeds/uBreeds.h"
#include "nutrition/requirements/uEnergyProtein.h"
#include "nutrition/feeds/uFeedStartup.h"
#include "register/holder/uLNVClasses.h"
#include "foundation/settings/uLogs.h"
#include "foundation/server/uOrganisations.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/server/uServerCall.h"
#include "shell/shutdown/uShutDown.h"
#include "shell/startup/StartRoomWatch.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <exception>

namespace {

QString ReadUtf8File(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

}

int StartupCountryOf(int LocaleId, const TUserAccount& Account)
{
    int country = CountryFromLocaleId(LocaleId);
    if (Account.UserID != 0 && IsValidCountry(Account.Country))
        country = Account.Country;
    return country == 353 ? 44 : country;
}

QString OfflineStartMessage()
{
    const QString two = KCRLF + KCRLF;
    const QString q = QStringLiteral("\"");
    return TranslateText(QStringLiteral("NoInternetAvailableTxt")) + two
           + TranslateText(QStringLiteral("DuringTxt")) + u' '
           + TranslateTextLowerFirst(QStringLiteral("OffLineTxt")) + u':' + two + QStringLiteral("- ")
           + TranslateText(QStringLiteral("FeedsWillNotBeDeliveredFromServerForCalculationOfRationsEtcTxt")) + KCRLF
           + u'-' + TranslateText(QStringLiteral("YouCanCreateHorsesStablesAndFeedsTxt")) + two
           + TranslateText(QStringLiteral("RememberToCloseTheOfflineSessionTxt")) + KCRLF
           + TranslateText(QStringLiteral("LynvaleWillSaveOffLineDataToServerWhenNextOnlineSessionStartsTxt")) + two
           + TranslateText(QStringLiteral("InOrderToPrepareOfflineInAdvanceTxt")) + u':' + KCRLF
           + TranslateText(QStringLiteral("ClickMenuChoiceTxt")) + q + TranslateText(QStringLiteral("OffLineTxt"))
           + u'/' + TranslateText(QStringLiteral("PrepareForWorkingOffLineTxt")) + q + KCRLF
           + TranslateText(QStringLiteral("LynvaleWillStoreYourFeedsForUseInTheNextOfflineSituationTxt"));
}

TStartupSequence::TStartupSequence()
    : LocaleId([] { return WindowsLocaleId(QLocale::system()); })
{
}

void TStartupSequence::Stop() { FOutcome.Stopped = true; }

TStartupOutcome TStartupSequence::FormCreate()
{
    FOutcome = TStartupOutcome();
    // From here to the end of the second phase a save without room ends the start.
    BeginStartRoomWatch();
    const auto outOfRoom = [this] {
        if (!EndStartIfOutOfRoom())
            return false;
        Stop();
        return true;
    };
    // 1
    ServerLog(QString());
    ServerLog(QStringLiteral("--- Lynvale start, version \"3.50-7\""));
    // 2
    GFeedCollection().reset();
    GOfflineFeedCollection().reset();
    SetEmailAvailable(true);
    SetOnlineHelpAvailable(true);
    SetNewVersionAvailable(false);
    SetRequirementSystemLoaded(false);
    // 3
    LoadRootOverride();
    LoadUserAccount();
    // 4
    SetStartCountry(StartupCountryOf(LocaleId(), UserAccount()));
    // 5
    const bool online = ServerPing();
    SetServerOnline(online);
    SetStartedOnline(online);
    FOutcome.Online = online;
    ServerLog(online ? QStringLiteral("WorkingOnline") : QStringLiteral("WorkingOFFline"));
    // 6, 7
    PrepareVersion3Folders();
    // Temporary files of saves that a crash interrupted go before anything is saved.
    QStringList stray;
    if (RemoveStraySaveTemporaries(TPreferences::Lynvale3RootFolder(), &stray) > 0)
        ProgramLog(QStringLiteral("Removed unfinished save files: ") + stray.join(QStringLiteral(", ")));
    // So are the folders of local backups that a kill stopped half-way.
    QStringList incomplete;
    if (RemoveIncompleteFolders(TPreferences::DefaultBackupFolder(), &incomplete) > 0)
        ProgramLog(QStringLiteral("Removed incomplete backups: ") + incomplete.join(QStringLiteral(", ")));
    if (RootOverrideActive())
        CopyVersion3UserData();
    // 8
    InitLanguageOrganizer();
    if (outOfRoom())
        return FOutcome;
    GLanguageOrganizer()->SetActiveCountry(StartCountry());
    ServerLog(QStringLiteral("Loaded LanguageOrganizer, active lang = ") + QString::number(StartCountry()));
    // 9
    TPreferences::MyFeedAnalysesFolder();
    // 10
    ServerLog(QStringLiteral("TLNVClasses.Create: Init Breeds, Treatments, UserFeedListCollection"));
    GLnvClasses() = std::make_unique<TLnvClasses>(false);
    // 11, 12
    LoadUserPreferences();
    if (outOfRoom())
        return FOutcome;
    if (ServerOnline())
        ApplyServerChoice();
    // 13
    FOutcome.ObjectTreeVisible = false;
    FOutcome.ForceNewGuarantyFeedlist = false;
    // 14, 15
    if (RootOverrideActive())
        SetRootFolder();
    InitializeContacts();
    // 16
    if (ServerOnline()) {
        ServerLog(QStringLiteral("Start LoadResourcesFromVarnhold"));
        LoadResourcesFromVarnhold();
        ServerLog(QStringLiteral("Done LoadResourcesFromVarnhold"));
        if (outOfRoom())
            return FOutcome;
    } else {
        UserNotifier().ShowMessage(OfflineStartMessage());
        SetEmailAvailable(false);
        SetOnlineHelpAvailable(false);
        if (!LoadOfflineResources() || outOfRoom())
            return FOutcome;
        if (QFileInfo::exists(TBrands::ResourcesBrandCollectionFileName())) {
            try {
                GBrands().LoadFromXMLFile(TBrands::ResourcesBrandCollectionFileName());
            } catch (const std::exception& e) {
                UserNotifier().ShowMessage(T("ErrorInFileTxt") + u' ' + TBrands::ResourcesBrandCollectionFileName()
                                           + KCRLF + QString::fromUtf8(e.what()));
            }
        }
    }
    // 17
    FOutcome.TranslationLanguages = TranslationLanguageList(UserAccount().Country, TPreferences::ActiveCountry());
    FOutcome.EnergyProteinCountries = EnergyProteinCountryList(TPreferences::ActiveCountry());
    SetGuarantyFeedListName(StartCountry());
    // 18
    LoadEnumTranslations();
    // 19
    if ((ServerOnline() && !BootT3Requirementsystem()) || outOfRoom())
        return FOutcome;
    // 20
    InitializeRequirementComplianceControl();
    InitializeOpenSourceHandling();
    if (outOfRoom())
        return FOutcome;
    // 22
    ServerLog(QStringLiteral("InitEmailSystem"));
    SetEmailChannel(DetectEmailChannel());
    // 23
    ServerLog(QStringLiteral("FormCreate done, start InitialiserMain2"));
    return FOutcome;
}

// ---- folders and user data ----

void TStartupSequence::PrepareVersion3Folders()
{
    ProgramLog(QStringLiteral("Start PrepareVersion3Folders"));
    const QStringList folders{
        TPreferences::Lynvale3RootFolder(),   TPreferences::LynvaleDataFolder(),
        TPreferences::ResourcesFolder(),      TPreferences::LynvaleSaveFolder(),
        TPreferences::FeedsFolder(),          TPreferences::BreedImagesFolder(),
        TPreferences::LogosFolder(),          TPreferences::UserReportsFolder(),
        TPreferences::UserDataFolder(),       TPreferences::DefaultBackupFolder(),
        TPreferences::AutomaticBackupFolder(), TPreferences::TempFolder(),
        TPreferences::OffLineFolder()};
    for (const QString& folder : folders)
        ProgramLogIndent(1, folder);
    ProgramLog(QStringLiteral("Done PrepareVersion3Folders"));
}

void TStartupSequence::CopyVersion3UserData()
{
    if (QFileInfo::exists(TPreferences::UserDataFolder() + QStringLiteral("UserData.xml")))
        return;
    const QString root = RootOverrideFolder();
    const QString defaultRoot = TPreferences::UserMyDocumentsFolder() + QStringLiteral("Lynvale3/");
    for (const QString& name : {QStringLiteral("Save"), QStringLiteral("UserDataBackup")}) {
        const QString source = defaultRoot + name;
        if (!QFileInfo(source).isDir())
            continue;
        bool copied = false;
        try {
            copied = CopyFolderFiles(source, root);
        } catch (const std::exception&) {
            copied = false;
        }
        if (!copied) {
            UserNotifier().ShowMessage(LowerText("CouldNotCopyFolderTxt", "Could not copy %1 to %2").arg(source, root));
            return;
        }
    }
}

void TStartupSequence::SetRootFolder()
{
    const QString root = RootOverrideFolder();
    if (RootOverrideActive() && !root.isEmpty() && !QFileInfo(root).isDir())
        QDir().mkpath(root);
}

// ---- translations ----

QString TranslationsMissingMessage(int Country)
{
    // No table to look it up in: the program carries this one in Norwegian and English.
    if (Country == 47)
        return QStringLiteral("Lynvale kunne ikke hente tekstene sine fra serveren, og denne datamaskinen har ingen "
                              "kopi av dem. Programmet viser derfor de fleste tekstene sine som interne navn, for "
                              "eksempel «NoInternetAvailableTxt».\r\n"
                              "Start Lynvale på nytt når datamaskinen er koblet til Internett, så hentes tekstene.");
    return QStringLiteral("Lynvale could not fetch its texts from the server, and this computer holds no copy of "
                          "them. The program therefore shows most of its texts as internal names, such as "
                          "\"NoInternetAvailableTxt\".\r\n"
                          "Start Lynvale again when this computer is connected to the internet: the texts are "
                          "then fetched.");
}

void TStartupSequence::InitLanguageOrganizer()
{
    GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
    bool loaded = false;
    if (ServerOnline()) {
        ProgramLogIndent(1, QStringLiteral("LoadLanguageOrganizerFromVarnhold started"));
        loaded = LoadLanguageOrganizerFromVarnhold();
    }
    ProgramLog(QStringLiteral("LoadLanguageOrganizerFromVarnhold result = ")
               + (loaded ? QStringLiteral("true") : QStringLiteral("false")));
    if (loaded)
        return;
    ProgramLogIndent(1, QStringLiteral("Start loading locally"));
    const QString copy = TPreferences::OffLineFolder() + QStringLiteral("TranslationOrganizer.xml");
    if (QFileInfo::exists(copy)) {
        try {
            GLanguageOrganizer()->LoadfromXMLFile(copy);
            ProgramLogIndent(1, QStringLiteral("Local file used for Languageorganizer ") + copy);
            return;
        } catch (const std::exception&) {
            GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
        }
    }
    UserNotifier().ShowMessage(TranslationsMissingMessage(StartCountry()));
    ProgramLogIndent(1, QStringLiteral("Local file not found or defect. Language translation missing"));
}

bool TStartupSequence::LoadLanguageOrganizerFromVarnhold()
{
    const TServerOutcome result = ServerCall(PlainServerCall(ServerBaseURL() + QStringLiteral("api/translation/global/")));
    if (!result.Answered()) {
        UserNotifier().ShowMessage(LowerText("ErrorDownloadingTranslationsTxt", "Error downloading the translations from the server")
                                   + KCRLF + result.ErrorMessage);
        return false;
    }
    // Only a whole table counts: another answer, or a body that is not the document,
    // keeps the stored copy and is reported with its status.
    bool accepted = false;
    if (result.Status == 200 && TextIsDocumentWithRoot(result.BodyText(), QStringLiteral("LanguageOrganizer"))) {
        auto organizer = std::make_unique<TLanguageOrganizer>();
        try {
            organizer->LoadFromBytes(result.Body);
            accepted = organizer->Count() > 0;
        } catch (const std::exception&) {
            accepted = false;
        }
        if (accepted) {
            const QString copy = TPreferences::OffLineFolder() + QStringLiteral("TranslationOrganizer.xml");
            QString error;
            if (!SaveFileAtomically(copy, result.BodyText().toUtf8(), &error))
                ErrorLog(QStringLiteral("Could not write ") + copy + QStringLiteral(": ") + error);
            GLanguageOrganizer() = std::move(organizer);
            return true;
        }
    }
    UserNotifier().ShowMessage(LowerText("TranslationTableMissingTxt", "Error: the translation table is missing") + KCRLF
                               + ServerStatusReasonText(result.Status) + KCRLF
                               + LowerText("ContactLynvaleForHelpTxt", "Contact Lynvale for help"));
    return false;
}

// ---- preferences and server choice ----

void TStartupSequence::LoadUserPreferences()
{
    auto preferences = std::make_unique<TUserPreferences>();
    preferences->InitializeDefault();
    const QString fileName = TPreferences::UserDataFolder() + preferences->BootFileName();
    SetGUserPreferences(std::move(preferences));
    if (!QFileInfo::exists(fileName)) {
        try {
            GUserPreferences()->SaveToXMLFile(fileName);
        } catch (const std::exception& e) {
            // Without room the watch has told it and ended the start; otherwise the
            // program goes on with the defaults, written at the next save.
            if (!EndStartIfOutOfRoom())
                UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
            return;
        }
    }
    GUserPreferences()->LoadFromXMLFile(fileName);
}

void TStartupSequence::ApplyServerChoice()
{
    if (!GUserPreferences()) {
        UserNotifier().ShowMessage(T("UserPreferencesMissingTxt") + KCRLF
                                   + TranslateText(QStringLiteral("ContactLynvaleForHelpTxt")));
        return;
    }
    ApplyServerRootURL(GUserPreferences()->ServerRootURL());
}

// ---- online resources ----

void TStartupSequence::LoadResourcesFromVarnhold()
{
    ProgramLogIndent(1, QStringLiteral("LoadResourcesFromVarnhold"));
    InitBreeds();
    CheckForNewVersion();
    LoadFeedBrands();
    DownloadEnumTranslations();
    if (!GUserProfile())
        SetGUserProfile(std::make_unique<TUserProfile>());
    GUserProfile()->GetBrandEditRightsList();
    FOutcome.BrandEditVisible = GUserProfile()->HasBrandEditRights();
    FOutcome.OfflineAlertVisible = false;
    FOutcome.PrepareForOfflineVisible = true;
    FOutcome.NewFeedMixEnabled = true;
    InitializeNutrientOrganizer();
    ProgramLogIndent(1, QStringLiteral("Completed LoadResourcesFromVarnhold"));
}

void TStartupSequence::InitBreeds()
{
    LoadStandardBreeds();
    AdoptOffLineUserBreedsFile();
    if (QFileInfo::exists(TBreeds::UserBreedsFileName())) {
        LoadUserBreeds();
    } else if (QFileInfo::exists(TPreferences::ResourcesFolder() + QStringLiteral("UserBreeds.xml"))) {
        ConvertUserBreedsXml();
        LoadUserBreeds();
    }
}

void TStartupSequence::LoadStandardBreeds()
{
    if (!GStandardBreeds())
        return;
    QString json;
    if (ServerOnline()) {
        ProgramLogIndent(3, QStringLiteral("Start Breeds.LoadFromServer"));
        GStandardBreeds()->LoadFromServer(json);
    } else if (QFileInfo::exists(TBreeds::BreedsFilename())) {
        json = ReadUtf8File(TBreeds::BreedsFilename());
    }
    if (json.isEmpty())
        return;
    try {
        GStandardBreeds()->LoadFromJson(json);
    } catch (const std::exception&) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("BreedsTxt")) + QStringLiteral(": ")
                                   + TranslateText(QStringLiteral("LoadFromServerTxt")) + u' '
                                   + TranslateText(QStringLiteral("MissingTxt")) + KCRLF
                                   + TranslateText(QStringLiteral("ContactLynvaleForHelpTxt")));
    }
}

void TStartupSequence::LoadUserBreeds()
{
    if (GUserBreeds())
        GUserBreeds()->LoadUserBreedsFromJsonFile(TBreeds::UserBreedsFileName());
}

void TStartupSequence::ConvertUserBreedsXml()
{
    if (!GUserBreeds() || !GStandardBreeds())
        return;
    TBreeds old;
    old.LoadFromXMLFile(TPreferences::ResourcesFolder() + QStringLiteral("UserBreeds.xml"));
    for (const TBreedPtr& breed : old.GetBreeds()) {
        if (TBreed* standard = GStandardBreeds()->GetBreed(breed->GlobalName)) {
            GUserBreeds()->AddBreed(GStandardBreeds()->GetBreedPtr(standard->BreedID));
        } else {
            breed->BreedID = GUserBreeds()->GetNextNegativeID();
            GUserBreeds()->AddBreed(breed);
        }
    }
    GUserBreeds()->SaveUserBreedsToJSONFile(TBreeds::UserBreedsFileName());
}

void TStartupSequence::CheckForNewVersion()
{
    SetNewVersionAvailable(NewVersionOnServer());
    FOutcome.NewVersionLabelVisible = NewVersionAvailable();
    if (NewVersionAvailable())
        FOutcome.NewVersionCaption = TranslateText(QStringLiteral("UpgradeProgramTxt")) + u' ' + NewVersionText();
}

void TStartupSequence::LoadFeedBrands()
{
    ProgramLogIndent(2, QStringLiteral("Start LoadFeedBrands from Varnhold"));
    if (!GBrands().UpdateFromServerAndStore(UserAccount().UserID)
        && QFileInfo::exists(TBrands::ResourcesBrandCollectionFileName())) {
        try {
            GBrands().LoadFromXMLFile(TBrands::ResourcesBrandCollectionFileName());
        } catch (const std::exception& e) {
            UserNotifier().ShowMessage(T("ErrorInFileTxt") + u' ' + TBrands::ResourcesBrandCollectionFileName() + KCRLF
                                       + QString::fromUtf8(e.what()));
        }
    }
    ProgramLogIndent(2, QStringLiteral("FeedBrands loaded"));
}

void TStartupSequence::DownloadEnumTranslations()
{
    FetchResourceCopy(QStringLiteral("EnumTranslations.xml"), QStringLiteral("EnumTranslations"),
                      {TPreferences::ResourcesFolder() + QStringLiteral("EnumTranslations.xml"),
                       TPreferences::OffLineFolder() + QStringLiteral("EnumTranslations.xml")});
}

void TStartupSequence::LoadEnumTranslations()
{
    const QString copy = TPreferences::OffLineFolder() + QStringLiteral("EnumTranslations.xml");
    if (!QFileInfo::exists(copy))
        return;
    try {
        LoadEnumTranslationsFromFile(copy, TPreferences::ActiveCountry());
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(copy + KCRLF + QString::fromUtf8(e.what()));
    }
}

// ---- offline copies ----

void TStartupSequence::ReportOfflineLoadError(const QString& Name)
{
    FOfflineErrors << LowerText("OfflineErrorLoadingTxt", "Offline Error loading: ") + Name;
}

bool TStartupSequence::LoadOfflineResources()
{
    FOfflineErrors.clear();
    SetNewVersionAvailable(false);
    FOutcome.NewVersionLabelVisible = false;
    LoadOfflineBrands();
    LoadEnumTranslations();
    LoadOfflineFeedTypes();
    LoadOfflineNutrientOrganizer();
    if (!LoadOfflineRequirementSystem()) {
        Stop();
        return false;
    }
    LoadOfflineBreeds();
    if (!FOfflineErrors.isEmpty()) {
        FOfflineErrors << QString() << TranslateText(QStringLiteral("ContactLynvaleForHelpTxt"));
        UserNotifier().ShowMessage(FOfflineErrors.join(KCRLF));
    }
    if (!LoadOfflineFeedCollection()) {
        Stop();
        return false;
    }
    SetOfflineControls();
    return true;
}

void TStartupSequence::LoadOfflineBrands()
{
    const QString copy = TBrands::OfflineBrandCollectionFileName();
    if (!QFileInfo::exists(copy)) {
        ReportOfflineLoadError(QStringLiteral("Brandcollection"));
        return;
    }
    try {
        if (!GBrands().LoadFromXMLFile(copy))
            ReportOfflineLoadError(QStringLiteral("Brandcollection (") + copy + u')');
    } catch (const std::exception&) {
        ReportOfflineLoadError(QStringLiteral("Brandcollection (") + copy + u')');
    }
}

void TStartupSequence::LoadOfflineFeedTypes()
{
    GFeedTypeNameOrganizer() = std::make_unique<TFeedTypeNameOrganizer>();
    const QString copy = TPreferences::OffLineFolder() + QStringLiteral("FeedTypes.xml");
    if (!QFileInfo::exists(copy)) {
        ReportOfflineLoadError(QStringLiteral("FeedTypeNameOrganizer"));
        return;
    }
    if (!FileIsDocumentWithRoot(copy, QStringLiteral("FeedTypes"))) {
        ReportOfflineLoadError(QStringLiteral("FeedTypeNameOrganizer (") + copy + u')');
        return;
    }
    try {
        GFeedTypeNameOrganizer()->LoadOrganizerFromXMLFile(copy);
    } catch (const std::exception&) {
        ReportOfflineLoadError(QStringLiteral("FeedTypeNameOrganizer (") + copy + u')');
    }
    GFeedTypeNameOrganizer()->SetActiveCountry(StartCountry());
}

void TStartupSequence::LoadOfflineNutrientOrganizer()
{
    GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
    const QString copy = TPreferences::OffLineFolder() + GNutrientOrganizer()->BootFileName();
    if (!QFileInfo::exists(copy)) {
        ReportOfflineLoadError(QStringLiteral("GlobalNutrientOrganizer"));
    } else if (!FileIsDocumentWithRoot(copy, QStringLiteral("NutrientOrganizer"))) {
        ReportOfflineLoadError(QStringLiteral("GlobalNutrientOrganizer (") + copy + u')');
    } else {
        try {
            GNutrientOrganizer()->LoadfromXMLFile(copy);
        } catch (const std::exception&) {
            ReportOfflineLoadError(QStringLiteral("GlobalNutrientOrganizer (") + copy + u')');
        }
        GNutrientOrganizer()->SetActiveParameters(TPreferences::ActiveCountry(), QStringLiteral("AllNutrients"));
    }
    const QString userInfo = TPreferences::UserDataFolder() + QStringLiteral("UserNutrientInformation.xml");
    if (!QFileInfo::exists(userInfo)) {
        NoteUserNutrientInformationRead(false, 0);
        return;
    }
    try {
        GNutrientOrganizer()->UserNutrientInformation().LoadNutrientElementsFromXMLFile(userInfo);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(T("UserNutrientDecimalsNotReadTxt") + KCRLF + QString::fromUtf8(e.what()));
    }
    NoteUserNutrientInformationRead(true, GNutrientOrganizer()->UserNutrientInformation().NutrientElementCount());
}

bool TStartupSequence::LoadOfflineRequirementSystem()
{
    GUserRequirementSetup() = CreateUserRequirementSetup(UserAccount().Country);
    GUserRequirementSetup()->SaveToFile(GUserRequirementSetup()->BootFileName());
    GRequirementSystem() = std::make_unique<T3RequirementSystem>();
    const QString copy = TPreferences::OffLineFolder() + QStringLiteral("LynvaleT3Requirements.xml");
    if (!QFileInfo::exists(copy)) {
        ReportOfflineLoadError(QStringLiteral("GRequirementSystem"));
        return true;
    }
    if (!LoadT3RequirementsystemFromFile(copy))
        return false;
    GRequirementSystem()->SetActiveRequirement(
        GRequirementSystem()->FindRequirement(GUserRequirementSetup()->RequirementType()));
    return true;
}

void TStartupSequence::LoadOfflineBreeds()
{
    if (QFileInfo::exists(TBreeds::BreedsFilename())) {
        try {
            GStandardBreeds()->LoadFromJson(ReadUtf8File(TBreeds::BreedsFilename()));
        } catch (const std::exception&) {
            ReportOfflineLoadError(QStringLiteral("Breeds (") + TBreeds::BreedsFilename() + u')');
        }
    } else {
        ReportOfflineLoadError(QStringLiteral("Breeds"));
    }
    AdoptOffLineUserBreedsFile();
    if (QFileInfo::exists(TBreeds::UserBreedsFileName())) {
        LoadUserBreeds();
    } else if (QFileInfo::exists(TPreferences::ResourcesFolder() + QStringLiteral("UserBreeds.xml"))) {
        ConvertUserBreedsXml();
        LoadUserBreeds();
    }
}

void TStartupSequence::SetOfflineControls()
{
    FOutcome.BrandEditVisible = false;
    FOutcome.OfflineAlertVisible = true;
    FOutcome.PrepareForOfflineVisible = false;
    FOutcome.NewFeedMixEnabled = ServerOnline();
}

// ---- requirement system and compliance ----

bool TStartupSequence::BootT3Requirementsystem()
{
    GUserRequirementSetup() = CreateUserRequirementSetup(UserAccount().Country);
    GUserRequirementSetup()->SaveToFile(GUserRequirementSetup()->BootFileName());
    GRequirementSystem() = std::make_unique<T3RequirementSystem>();
    const QString copy = TPreferences::OffLineFolder() + QStringLiteral("LynvaleT3Requirements.xml");
    const bool accepted = FetchResourceCopy(QStringLiteral("LynvaleT3Requirements.xml"),
                                            QStringLiteral("RequirementSystem"), {copy});
    if (!QFileInfo::exists(copy)) {
        UserNotifier().ShowMessage(copy + u' ' + TranslateTextLowerFirst(QStringLiteral("MissingTxt")) + KCRLF
                                   + TranslateText(QStringLiteral("ContactLynvaleForHelpTxt")));
        return true;
    }
    if (!LoadT3RequirementsystemFromFile(copy)) {
        Stop();
        return false;
    }
    GRequirementSystem()->SetActiveRequirement(
        GRequirementSystem()->FindRequirement(GUserRequirementSetup()->RequirementType()));
    SetRequirementSystemLoaded(accepted);
    return true;
}

void TStartupSequence::InitializeRequirementComplianceControl()
{
    GRequirementComplianceSystem() = std::make_unique<T3RequirementComplianceSystem>();
    const QString name = GRequirementComplianceSystem()->BootFileName();
    const QString copy = TPreferences::OffLineFolder() + name;
    if (ServerOnline())
        FetchResourceCopy(name, QStringLiteral("RequirementComplianceSystem"), {copy});
    if (QFileInfo::exists(copy)) {
        try {
            GRequirementComplianceSystem()->LoadFromXMLFile(copy);
        } catch (const std::exception& e) {
            UserNotifier().ShowMessage(copy + KCRLF + QString::fromUtf8(e.what()));
        }
    }
    if (!GUserPreferences())
        return;
    const TRequirementCompliance choice = GUserPreferences()->RequirementCompliance();
    if (GRequirementComplianceSystem()->FindComplianceSet(choice))
        GRequirementComplianceSystem()->SetActiveComplianceSet(choice);
}

void TStartupSequence::InitializeOpenSourceHandling() { SetOpenSourceForListeNavn(); }
