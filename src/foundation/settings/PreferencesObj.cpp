#include "PreferencesObj.h"
#include "foundation/core/ProgramState.h"

#include "foundation/core/VCLRoutines.h"
#include "foundation/settings/uLogs.h"

#include "foundation/translation/Countries.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {
struct TPreferencesState {
    bool RootOverrideActive = false;
    QString RootOverrideFolder;
    int StartCountry = 44;
    QString DocumentsOverride;
    QString PublicDocumentsOverride;
};

TPreferencesState& PreferencesState()
{
    static TPreferencesState state;
    static const bool resetRegistered = RegisterProgramStateReset([] { state = TPreferencesState(); });
    (void)resetRegistered;
    return state;
}

// A problem that does not stop the program and is not shown to the user.
void NoteProblem(const QString& text)
{
    ErrorLog(text);
}

QString WithSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString Created(const QString& folder)
{
    ForceFolder(folder);
    return folder;
}

// A translated text used as one folder name: no path separators or control characters,
// and never "", "." or "..". Kept apart from SafeFileNamePart on purpose: that one also
// replaces < > " | ? * : and adds a hash suffix to any changed name, which would move the
// user's existing analyses and guide folders to new names.
QString SafeFolderName(const QString& text, const QString& fallback)
{
    QString name;
    name.reserve(text.size());
    for (const QChar c : text)
        name += (c == u'/' || c == u'\\' || c.unicode() < 32 || c.unicode() == 127) ? QChar(u'_') : c;
    name = name.trimmed();
    bool onlyDots = true;
    for (const QChar c : name)
        onlyDots = onlyDots && c == u'.';
    return onlyDots ? fallback : name;
}

QString StandardFolder(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

// The documents folder without a final "/".
QString DocumentsFolder()
{
    const QString& o = PreferencesState().DocumentsOverride;
    if (!o.isEmpty())
        return o;
    const QString s = StandardFolder(QStandardPaths::DocumentsLocation);
    return s.isEmpty() ? QDir::homePath() : s;
}

// The shared ("public") documents folder without a final "/".
QString PublicDocumentsFolder()
{
    const QString& o = PreferencesState().PublicDocumentsOverride;
    if (!o.isEmpty())
        return o;
    const QString s = StandardFolder(QStandardPaths::GenericDataLocation);
    return s.isEmpty() ? QDir::homePath() : s;
}

QString ProgramDir()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

QString ResourceBase() { return DeploymentSettings().ResourceBaseURL; }

QString HelpLanguage() { return LanguageCodeOfCountry(TPreferences::ActiveCountry()); }

// Asks whether Target, which exists, is to be replaced. Cancel: -1, No: 0, Yes: 1.
int AskReplace(const QString& target)
{
    const TDialogAnswer a = UserNotifier().Ask(
        TDialogKind::YesNoCancel, TranslateText(QStringLiteral("FileExistsAlreadyTxt")),
        TranslateText(QStringLiteral("ReplaceExistingFileTxt")) + QStringLiteral("?\r\n") + target);
    if (a == TDialogAnswer::Yes)
        return 1;
    if (a == TDialogAnswer::No)
        return 0;
    return -1;
}

// Puts Source's file in place of Target. An existing Target is set aside first and put
// back when the move fails, so nothing is lost on the way.
bool ReplaceFile(const QString& source, const QString& target, bool keepSource)
{
    QString aside;
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        for (int i = 0;; ++i) {
            aside = target + QStringLiteral(".replaced") + (i ? QString::number(i) : QString());
            if (!QFileInfo::exists(aside) && !QFileInfo(aside).isSymLink())
                break;
        }
        if (!QFile::rename(target, aside))
            return false;
    }
    const bool ok = keepSource ? QFile::copy(source, target) : QFile::rename(source, target);
    if (!aside.isEmpty()) {
        if (ok)
            QFile::remove(aside);
        else
            QFile::rename(aside, target);
    }
    return ok;
}

enum class TTransfer { Move, Copy };

// Moves or copies one file; asks before replacing. Cancelled is set on Cancel.
bool TransferFile(const QString& source, const QString& target, TTransfer how, bool& cancelled)
{
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        const int answer = AskReplace(target);
        if (answer < 0) {
            cancelled = true;
            return false;
        }
        if (answer == 0)
            return true;  // the user keeps the file that is there
    } else {
        return how == TTransfer::Copy ? QFile::copy(source, target) : QFile::rename(source, target);
    }
    return ReplaceFile(source, target, how == TTransfer::Copy);
}

const QDir::Filters AllEntries =
    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

// Moves or copies the contents of the folder Source into the folder Target.
bool TransferContents(const QString& source, const QString& target, TTransfer how,
                      bool& cancelled)
{
    if (!QDir().mkpath(target))
        return false;
    bool ok = true;
    const QFileInfoList entries = QDir(source).entryInfoList(AllEntries, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (cancelled)
            return false;
        const QString to = QDir(target).filePath(entry.fileName());
        if (entry.isDir() && !entry.isSymLink()) {
            const QFileInfo existing(to);
            if (how == TTransfer::Move && !existing.exists() && !existing.isSymLink()
                && QDir().rename(entry.filePath(), to))
                continue;
            if (existing.exists() && !existing.isDir()) {
                ok = false;  // a file stands where the folder should go
                continue;
            }
            if (!TransferContents(entry.filePath(), to, how, cancelled))
                ok = false;
            else if (how == TTransfer::Move)
                QDir().rmdir(entry.filePath());  // only when it is empty now
        } else if (!TransferFile(entry.filePath(), to, how, cancelled)) {
            ok = false;
        }
    }
    return ok && !cancelled;
}

bool HasWildcard(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?') || name.contains(u'[');
}
}

// ---- globals ----

bool RootOverrideActive() { return PreferencesState().RootOverrideActive; }
void SetRootOverrideActive(bool active) { PreferencesState().RootOverrideActive = active; }
QString RootOverrideFolder() { return PreferencesState().RootOverrideFolder; }
void SetRootOverrideFolder(const QString& folder) { PreferencesState().RootOverrideFolder = folder; }
int StartCountry() { return PreferencesState().StartCountry; }
void SetStartCountry(int country) { PreferencesState().StartCountry = country; }

int DetermineStartCountry()
{
    int country = CountryFromSystemLanguage();
    const TUserAccount& account = UserAccount();
    if (account.SignedIn && IsValidCountry(account.Country))
        country = account.Country;
    return country == 353 ? 44 : country;
}

// ---- override file ----

QString RootConfigFolder() { return PublicDocumentsFolder() + QStringLiteral("/Lynvale3/"); }

QString RootConfigFileName() { return RootConfigFolder() + QStringLiteral("Lynvale3Root.xml"); }

void ReadRootFolder(bool& active, QString& root)
{
    active = false;
    const QString fileName = RootConfigFileName();
    if (!QFileInfo::exists(fileName))
        return;
    QDomDocument doc;
    QString error;
    if (!LoadXmlDocumentFromFile(fileName, doc, &error)) {
        NoteProblem(QStringLiteral("Root folder override ") + fileName
                    + QStringLiteral(" cannot be read (") + error
                    + QStringLiteral("); the default root is used"));
        return;
    }
    const QDomElement element = doc.documentElement().firstChildElement(QStringLiteral("RootFolder"));
    if (element.isNull())
        return;
    QString text = element.text();
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() < 33)
        ++first;
    while (last > first && text[last - 1].unicode() < 33)
        --last;
    text = text.mid(first, last - first);
    if (text.isEmpty())
        return;
    if (!QDir::isAbsolutePath(text)) {
        NoteProblem(QStringLiteral("Root folder override ") + fileName
                    + QStringLiteral(" names a relative folder (") + text
                    + QStringLiteral("); the default root is used"));
        return;
    }
    root = WithSlash(text);
    active = true;
}

bool WriteRootOverrideFile(const QString& root, QString* error)
{
    if (!QDir().mkpath(RootConfigFolder())) {
        if (error)
            *error = QStringLiteral("Cannot create the folder ") + RootConfigFolder();
        return false;
    }
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                        "<LynvaleOverrides>\r\n<RootFolder>")
                         + root.toHtmlEscaped()
                         + QStringLiteral("</RootFolder>\r\n</LynvaleOverrides>\r\n");
    return SaveFileAtomically(RootConfigFileName(), text.toUtf8(), error);
}

void LoadRootOverride()
{
    SetRootOverrideFolder(QString());
    bool active = false;
    QString root;
    ReadRootFolder(active, root);
    SetRootOverrideActive(active);
    SetRootOverrideFolder(active ? root : QString());
    if (active)
        ForceFolder(root);
}

QString ProgramFilesX86Folder()
{
    QDir dir(ProgramDir());
    dir.cdUp();
    return WithSlash(dir.absolutePath());
}

// ---- special folders ----

QString TPreferences::GetSpecialFolderPath(int folderId)
{
    QString folder;
    switch (folderId) {
    case CSIDL_DESKTOP: folder = StandardFolder(QStandardPaths::DesktopLocation); break;
    case CSIDL_PERSONAL: folder = DocumentsFolder(); break;
    case CSIDL_APPDATA: folder = StandardFolder(QStandardPaths::GenericConfigLocation); break;
    case CSIDL_LOCAL_APPDATA: folder = StandardFolder(QStandardPaths::GenericCacheLocation); break;
    case CSIDL_PROGRAM_FILESX86: return WithSlash(ProgramDir());
    case CSIDL_COMMON_DOCUMENTS: return PublicDocumentsFolder() + QStringLiteral("/Lynvale_data3/");
    default: return {};
    }
    return folder.isEmpty() ? QString() : WithSlash(folder);
}

QString TPreferences::DeskTopFolder() { return GetSpecialFolderPath(CSIDL_DESKTOP); }
QString TPreferences::UserMyDocumentsFolder() { return GetSpecialFolderPath(CSIDL_PERSONAL); }
QString TPreferences::AppDataFolder() { return GetSpecialFolderPath(CSIDL_APPDATA); }
QString TPreferences::UserAppDataFolder() { return GetSpecialFolderPath(CSIDL_LOCAL_APPDATA); }
QString TPreferences::ProgramFolder() { return GetSpecialFolderPath(CSIDL_PROGRAM_FILESX86); }
QString TPreferences::CommonDocumentsFolder() { return GetSpecialFolderPath(CSIDL_COMMON_DOCUMENTS); }

// ---- data tree ----

QString TPreferences::Lynvale3DefaultRootFolder()
{
    return Created(DocumentsFolder() + QStringLiteral("/Lynvale3/"));
}

QString TPreferences::Lynvale3RootFolder()
{
    if (RootOverrideActive())
        return Created(RootOverrideFolder());
    return Lynvale3DefaultRootFolder();
}

QString TPreferences::TempFolder() { return Created(Lynvale3RootFolder() + QStringLiteral("Temp/")); }
QString TPreferences::TempMobileTestingFolder()
{
    return Created(TempFolder() + QStringLiteral("Mobile_Testing/"));
}
QString TPreferences::RequirementTestsFolder()
{
    return Created(TempFolder() + QStringLiteral("RequirementTests/"));
}
QString TPreferences::OffLineFolder() { return Created(Lynvale3RootFolder() + QStringLiteral("OffLine/")); }
QString TPreferences::WebHorseFolder() { return Created(Lynvale3RootFolder() + QStringLiteral("WebHorses/")); }
QString TPreferences::DefaultBackupFolder()
{
    return Created(Lynvale3RootFolder() + QStringLiteral("UserDataBackup/"));
}
QString TPreferences::AutomaticBackupFolder()
{
    return Created(DefaultBackupFolder() + QStringLiteral("Automatic/"));
}
QString TPreferences::LynvaleSaveFolder() { return Created(Lynvale3RootFolder() + QStringLiteral("Save/")); }
QString TPreferences::ActiveSaveFolder() { return LynvaleSaveFolder(); }
QString TPreferences::ActiveSaveDirectory() { return LynvaleSaveFolder(); }
QString TPreferences::ExportImportFolder()
{
    return Created(LynvaleSaveFolder() + QStringLiteral("ExportImport/"));
}
QString TPreferences::UserDataFolder() { return Created(LynvaleSaveFolder() + QStringLiteral("UserData/")); }
QString TPreferences::UserDataImageFolder() { return Created(UserDataFolder() + QStringLiteral("Images/")); }
QString TPreferences::UserReportsFolder()
{
    return Created(LynvaleSaveFolder() + QStringLiteral("UserReports/"));
}
QString TPreferences::UserCSVFilesFolder()
{
    return Created(UserReportsFolder() + QStringLiteral("ExcelFiles/"));
}
QString TPreferences::FeedsFolder() { return Created(FeedsDirectory()); }
QString TPreferences::FeedsDirectory()
{
    return LynvaleSaveFolder() + QStringLiteral("Feeds/") + QString::number(ActiveCountry()) + u'/';
}
QString TPreferences::MyFeedAnalysesFolder()
{
    return Created(LynvaleSaveFolder()
                   + SafeFolderName(TranslateText(QStringLiteral("MyFeedAnalysesTxt")),
                                    QStringLiteral("MyFeedAnalyses"))
                   + u'/');
}
QString TPreferences::LynvaleOverridesFolder() { return PublicDocumentsFolder() + QStringLiteral("/Lynvale3/"); }
QString TPreferences::LynvaleDataFolder()
{
    return PublicDocumentsFolder() + QStringLiteral("/Lynvale3/lynvale_data3/");
}
QString TPreferences::BreedImagesFolder() { return Created(LynvaleDataFolder() + QStringLiteral("breedimages/")); }
QString TPreferences::LogosFolder() { return Created(LynvaleDataFolder() + QStringLiteral("logos/")); }
QString TPreferences::ResourcesFolder() { return Created(LynvaleDataFolder() + QStringLiteral("resources/")); }
QString TPreferences::GuidesFolder(const QString& nutrientName)
{
    QString folder = LynvaleDataFolder() + QStringLiteral("guides/");
    if (!nutrientName.isEmpty())
        folder += SafeFolderName(nutrientName, QStringLiteral("_")) + u'/';
    return Created(folder);
}
QString TPreferences::DefaultSaveDirectory()
{
    return (RootOverrideActive() ? RootOverrideFolder() : UserMyDocumentsFolder()) + QStringLiteral("Save/");
}
QString TPreferences::DefaultBackupDirectory()
{
    return (RootOverrideActive() ? RootOverrideFolder() : UserMyDocumentsFolder())
           + QStringLiteral("Lynvale_Backup/");
}
QString TPreferences::ResourcesDirectory() { return CommonDocumentsFolder() + QStringLiteral("Resources/"); }
QString TPreferences::Imagesdirectory() { return CommonDocumentsFolder() + QStringLiteral("Images/"); }
QString TPreferences::SymbolsDirectory() { return CommonDocumentsFolder() + QStringLiteral("Images/symbols/"); }
QString TPreferences::BreedImagesDirectory() { return Imagesdirectory() + QStringLiteral("breedimages/"); }

QString TPreferences::TempTreatmentHTMLFile() { return TempFolder() + QStringLiteral("htmltreatments.htm"); }
QString TPreferences::TreatmentsRegisterFileName()
{
    return ResourcesFolder() + QStringLiteral("treatmentregister") + QString::number(ActiveCountry())
           + QStringLiteral(".txt");
}
QString TPreferences::GuarantyFeedFile() { return {}; }

int TPreferences::ActiveCountry()
{
    if (const auto& organizer = GLanguageOrganizer())
        return organizer->ActiveCountry();
    return StartCountry();
}

QString TPreferences::ToFileUrl(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    if (p.startsWith(u'/')) {
        // An absolute path: a proper file address ("#", "?" and "%" encoded).
        QUrl url = QUrl::fromLocalFile(p);
        return url.toString(QUrl::FullyEncoded);
    }
    return QStringLiteral("file:///") + p;
}

// ---- resource server ----

QString TPreferences::VarnholdGeneralResourceURL(const QString& file)
{
    return ResourceBase() + QStringLiteral("general/") + file;
}
QString TPreferences::VarnholdSplashResourceURL(const QString& file)
{
    return ResourceBase() + QStringLiteral("general/splash/") + file;
}
QString TPreferences::VarnholdGuidesResourceURL(const QString& nutrient, const QString& file)
{
    return ResourceBase() + QStringLiteral("guides/") + nutrient.toLower() + u'/' + file;
}
QString TPreferences::VarnholdNationalResourceURL(const QString& file)
{
    return ResourceBase() + QString::number(ActiveCountry()) + u'/' + file;
}
QString TPreferences::Varnhold_lynvale_data_resourceURL(const QString& file)
{
    return ResourceBase() + QStringLiteral("lynvale_data/resources/") + file;
}
QString TPreferences::VarnholdImagesResourceURL(const QString& file)
{
    return ResourceBase() + QStringLiteral("images/") + file;
}
QString TPreferences::VarnholdLogosResourceURL(const QString& file)
{
    return ResourceBase() + QStringLiteral("logos/") + file;
}
QString TPreferences::VarnholdBrandURLs(const QString& file)
{
    return ResourceBase() + QStringLiteral("brands/") + file;
}

// ---- help web site ----

QString TPreferences::HelpBase() { return DeploymentSettings().HelpBaseURL + QStringLiteral("index.php/"); }
QString TPreferences::NationalWebPage() { return HelpBase() + HelpLanguage() + u'/'; }
QString TPreferences::CorvelManualPath() { return HelpBase() + HelpLanguage() + QStringLiteral("/3manual"); }
QString TPreferences::CorvelContactsHelp() { return CorvelManualPath() + QStringLiteral("/3other/3contactbook"); }
QString TPreferences::CorvelEmailHelp() { return CorvelManualPath() + QStringLiteral("/3mail"); }
QString TPreferences::LocalInfofilePath() { return HelpBase() + HelpLanguage() + QStringLiteral("/manual"); }
QString TPreferences::StartInfoFileName()
{
    return HelpBase() + HelpLanguage() + QStringLiteral("/manual/start/demoversion");
}
QString TPreferences::AboutFilePath() { return HelpBase() + HelpLanguage() + QStringLiteral("/about"); }
QString TPreferences::NormsFilePath()
{
    return HelpBase() + HelpLanguage() + QStringLiteral("/articles/norms-requirements/");
}
QString TPreferences::DigestionFilePath()
{
    return HelpBase() + HelpLanguage() + QStringLiteral("/articles/digestion/");
}
QString TPreferences::TopicOfTheMonthURL()
{
    return HelpBase() + HelpLanguage() + QStringLiteral("/articles/topic-of-the-month");
}
QString TPreferences::NewsURL() { return HelpBase() + HelpLanguage() + QStringLiteral("/start/3news"); }
QString TPreferences::FirstStartHelpURL() { return HelpBase() + HelpLanguage() + QStringLiteral("/start/3help"); }
QString TPreferences::ProgramVersionFeatures()
{
    return HelpBase() + HelpLanguage() + QStringLiteral("/program/3compare-features");
}
QString TPreferences::LatestVersionInfoURL()
{
    return HelpBase() + HelpLanguage() + QStringLiteral("/program/3latest-version");
}
QString TPreferences::QuickFeedsHelpStableURL()
{
    return HelpBase() + HelpLanguage() + QStringLiteral("/3manual/3profeatures/3stablequickfeed");
}
QString TPreferences::QuickFeedListHelpURL()
{
    return HelpBase() + HelpLanguage() + QStringLiteral("/3manual/3profeatures/3quickfeedlist");
}
QString TPreferences::DecimalsHelpURL()
{
    return HelpBase() + HelpLanguage() + QStringLiteral("/3manual/3profeatures/3decimalsettings");
}
QString TPreferences::UserBreedsHelpURL()
{
    return HelpBase() + HelpLanguage() + QStringLiteral("/3manual/3profeatures/3my-breeds");
}
QString TPreferences::VarnholdArticlesURL(const QString& articlePath)
{
    return NationalWebPage() + QStringLiteral("links/") + articlePath;
}
QString TPreferences::URLUpdate() { return VarnholdArticlesURL(QStringLiteral("324-new-version")); }
QString TPreferences::JoomlaTreatmentInfo() { return NationalWebPage() + QStringLiteral("3manual/3treatments/"); }
QString TPreferences::JoomlaGuidesURL() { return NationalWebPage(); }

QString TPreferences::EnglishCorvelFallBackURL(const QString& address)
{
    const QString national = NationalWebPage();
    if (!address.startsWith(national))
        return address;
    return HelpBase() + QStringLiteral("en/") + address.mid(national.size());
}

void TPreferences::SetSpecialFolderOverrides(const QString& documents, const QString& publicDocuments)
{
    auto clean = [](QString f) {
        while (f.size() > 1 && f.endsWith(u'/'))
            f.chop(1);
        return f;
    };
    PreferencesState().DocumentsOverride = clean(documents);
    PreferencesState().PublicDocumentsOverride = clean(publicDocuments);
}

void TPreferences::ClearSpecialFolderOverrides() { SetSpecialFolderOverrides(QString(), QString()); }

// ---- move and copy ----

bool MoveFolderContents(const QString& source, const QString& target)
{
    const QFileInfo from(source);
    if (!from.isDir())
        return false;
    const QString to = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    const QString src = QDir::cleanPath(from.absoluteFilePath());
    // Moving a folder into itself (or inside itself) would never end.
    if ((to + u'/').startsWith(src + u'/'))
        return false;
    bool cancelled = false;
    return TransferContents(src, to, TTransfer::Move, cancelled);
}

bool CopyFolderFiles(const QString& source, const QString& target)
{
    QString src = source;
    while (src.size() > 1 && src.endsWith(u'/'))
        src.chop(1);
    const QFileInfo info(src);
    bool cancelled = false;
    if (HasWildcard(info.fileName())) {
        if (!QDir().mkpath(target))
            return false;
        const QFileInfoList files = QDir(info.path()).entryInfoList(
            QStringList{info.fileName()}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        bool ok = true;
        for (const QFileInfo& f : files) {
            if (!TransferFile(f.filePath(), QDir(target).filePath(f.fileName()), TTransfer::Copy,
                              cancelled))
                ok = false;
            if (cancelled)
                return false;
        }
        return ok;
    }
    if (info.isDir()) {
        const QString to = QDir(target).filePath(info.fileName());
        const QString from = QDir::cleanPath(info.absoluteFilePath());
        if (QDir::cleanPath(QFileInfo(to).absoluteFilePath()).startsWith(from + u'/'))
            return false;  // a folder copied into itself
        return TransferContents(from, to, TTransfer::Copy, cancelled);
    }
    if (info.isFile()) {
        if (!QDir().mkpath(target))
            return false;
        return TransferFile(info.filePath(), QDir(target).filePath(info.fileName()),
                            TTransfer::Copy, cancelled);
    }
    return false;
}
