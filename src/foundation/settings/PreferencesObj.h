#pragma once
// The folders and file names of the program's data tree, the special folders, the
// root-folder override, the start-up country, the folder move and copy operations, and
// the addresses of the maker's resource server and help web site.
//
// Every folder path ends with "/". The data tree hangs from the data root: the default
// root <Documents>/Lynvale3/, or the folder named by the override file
// <Public Documents>/Lynvale3/Lynvale3Root.xml. Documents is QStandardPaths'
// DocumentsLocation and Public Documents its GenericDataLocation (tests replace both
// with TPreferences::SetSpecialFolderOverrides).

#include <QString>

// ---- globals set at start-up ----

// True when the override file names a data root.
bool RootOverrideActive();
void SetRootOverrideActive(bool active);
// The data root named by the override file, ending with "/".
QString RootOverrideFolder();
void SetRootOverrideFolder(const QString& folder);
// The country found at start-up; TPreferences::ActiveCountry until translations exist.
int StartCountry();
void SetStartCountry(int country);
// The start-up country: the locale's country, replaced by the signed-in account's
// country; 353 becomes 44.
int DetermineStartCountry();

// ---- root-folder override ----

// <Public Documents>/Lynvale3/ and the override file in it.
QString RootConfigFolder();
QString RootConfigFileName();
// Reads the override file: Active is true when its document element has a RootFolder
// child whose text (trimmed of characters below code 33) is an absolute path; Root then
// holds that path with a final "/". A missing file leaves Active false; a file that is not
// well-formed XML, or names a relative path, is treated as missing and noted in the
// error log.
void ReadRootFolder(bool& active, QString& root);
// Writes the override file naming Root (an absolute folder) as the data root: four lines,
// the UTF-8 declaration, <LynvaleOverrides>, <RootFolder>Root</RootFolder> (the text fully
// escaped) and </LynvaleOverrides>, through the save routine, so a failed write keeps the
// old file. False with *Error when it cannot be written.
bool WriteRootOverrideFile(const QString& root, QString* error = nullptr);
// The start-up step: clears RootOverrideFolder, reads the override file into
// RootOverrideActive / RootOverrideFolder and creates the root folder when active.
void LoadRootOverride();

// ---- special folder ids (the platform numbering of the folders asked for) ----
inline constexpr int CSIDL_DESKTOP = 0;
inline constexpr int CSIDL_PERSONAL = 5;
inline constexpr int CSIDL_APPDATA = 26;
inline constexpr int CSIDL_LOCAL_APPDATA = 28;
inline constexpr int CSIDL_PROGRAM_FILESX86 = 42;
inline constexpr int CSIDL_COMMON_DOCUMENTS = 46;

// The folder that holds the program's own folder, with a final "/".
QString ProgramFilesX86Folder();

class TPreferences {
public:
    TPreferences() = delete;

    // Special folders. GetSpecialFolderPath gives the folder + "/" (for the program files
    // id the program's folder, for the common documents id + "Lynvale_data3/"); empty
    // for an unknown id.
    static QString GetSpecialFolderPath(int folderId);
    static QString DeskTopFolder();
    static QString UserMyDocumentsFolder();
    static QString AppDataFolder();
    static QString UserAppDataFolder();
    static QString ProgramFolder();
    static QString CommonDocumentsFolder();

    // The data tree (created when missing, with all parents, on every call).
    static QString Lynvale3DefaultRootFolder();
    static QString Lynvale3RootFolder();
    static QString TempFolder();
    static QString TempMobileTestingFolder();
    static QString RequirementTestsFolder();
    static QString OffLineFolder();
    static QString WebHorseFolder();
    static QString DefaultBackupFolder();
    static QString AutomaticBackupFolder();
    static QString LynvaleSaveFolder();
    static QString ActiveSaveFolder();
    static QString ActiveSaveDirectory();
    static QString ExportImportFolder();
    static QString UserDataFolder();
    static QString UserDataImageFolder();
    static QString UserReportsFolder();
    static QString UserCSVFilesFolder();
    static QString FeedsFolder();
    // The same path as FeedsFolder; only the save folder is created.
    static QString FeedsDirectory();
    // Save folder + the active language's text of "MyFeedAnalysesTxt", made safe as a
    // folder name.
    static QString MyFeedAnalysesFolder();
    // Shared folders (not created): <Public Documents>/Lynvale3/ and its lynvale_data3/.
    static QString LynvaleOverridesFolder();
    static QString LynvaleDataFolder();
    static QString BreedImagesFolder();
    static QString LogosFolder();
    static QString ResourcesFolder();
    // data folder + "guides/" [+ NutrientName + "/"]; created.
    static QString GuidesFolder(const QString& nutrientName = QString());
    // Not created.
    static QString DefaultSaveDirectory();
    static QString DefaultBackupDirectory();
    static QString ResourcesDirectory();
    static QString Imagesdirectory();
    static QString SymbolsDirectory();
    static QString BreedImagesDirectory();

    // File names.
    static QString TempTreatmentHTMLFile();
    static QString TreatmentsRegisterFileName();
    // No guaranty feed file exists: always empty.
    static QString GuarantyFeedFile();

    // The translation organizer's active country when it exists, else StartCountry.
    static int ActiveCountry();
    // "file://" address of a local path.
    static QString ToFileUrl(const QString& path);

    // Resource server (R = the deployment's ResourceBaseURL).
    static QString VarnholdGeneralResourceURL(const QString& file);
    static QString VarnholdSplashResourceURL(const QString& file);
    static QString VarnholdGuidesResourceURL(const QString& nutrient, const QString& file);
    static QString VarnholdNationalResourceURL(const QString& file);
    static QString Varnhold_lynvale_data_resourceURL(const QString& file);
    static QString VarnholdImagesResourceURL(const QString& file);
    static QString VarnholdLogosResourceURL(const QString& file);
    static QString VarnholdBrandURLs(const QString& file);

    // Help web site (H = the deployment's HelpBaseURL + "index.php/", L = the active
    // country's help-site language).
    static QString HelpBase();
    static QString NationalWebPage();
    static QString CorvelManualPath();
    static QString CorvelContactsHelp();
    static QString CorvelEmailHelp();
    static QString LocalInfofilePath();
    static QString StartInfoFileName();
    static QString AboutFilePath();
    static QString NormsFilePath();
    static QString DigestionFilePath();
    static QString TopicOfTheMonthURL();
    static QString NewsURL();
    static QString FirstStartHelpURL();
    static QString ProgramVersionFeatures();
    static QString LatestVersionInfoURL();
    static QString QuickFeedsHelpStableURL();
    static QString QuickFeedListHelpURL();
    static QString DecimalsHelpURL();
    static QString UserBreedsHelpURL();
    static QString VarnholdArticlesURL(const QString& articlePath);
    static QString URLUpdate();
    static QString JoomlaTreatmentInfo();
    static QString JoomlaGuidesURL();
    // The English page of a help-site address of the active language: H + "en/" + the
    // rest after NationalWebPage. An address of another form is returned unchanged.
    static QString EnglishCorvelFallBackURL(const QString& address);

    // Test seam: the documents and public-documents folders (each given without a final
    // "/"); empty texts restore QStandardPaths.
    static void SetSpecialFolderOverrides(const QString& documents, const QString& publicDocuments);
    static void ClearSpecialFolderOverrides();
};

// Moves every entry of Source into Target (created when missing), keeping Source itself.
// Folders already in Target are merged; for a file already there the user is asked whether
// to replace it (No keeps both where they are, Cancel stops). True when everything asked
// for was moved; false on a failure or a cancel.
bool MoveFolderContents(const QString& source, const QString& target);
// Copies Source into Target (created when missing): a folder is copied whole into
// Target/<its name>/; a pattern ("folder/*.xml") copies the matching files only; a file is
// copied into Target. Files already there are asked about as by MoveFolderContents.
bool CopyFolderFiles(const QString& source, const QString& target);
