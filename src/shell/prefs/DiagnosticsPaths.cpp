#include "DiagnosticsPaths.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QList<TPathRow> ListPathRows()
{
    return {
        {QStringLiteral("Lynvale Root folder"), TPreferences::Lynvale3RootFolder()},
        {QStringLiteral("Lynvale Save folder"), TPreferences::LynvaleSaveFolder()},
        {QStringLiteral("Lynvale Feeds folder"), TPreferences::FeedsFolder()},
        {QStringLiteral("Lynvale ExportImport folder"), TPreferences::ExportImportFolder()},
        {QStringLiteral("Lynvale Temporary storage folder"), TPreferences::TempFolder()},
        {},
        {QStringLiteral("Lynvale User data folder"), TPreferences::UserDataFolder()},
        {QStringLiteral("Lynvale Userdefined horse images folder"), TPreferences::UserDataImageFolder()},
        {QStringLiteral("Lynvale User reports folder"), TPreferences::UserReportsFolder()},
        {QStringLiteral("Lynvale User default backup folder"), TPreferences::DefaultBackupFolder()},
        {QStringLiteral("Lynvale XML-feedanalyses reports"), TPreferences::MyFeedAnalysesFolder()},
        {},
        {QStringLiteral("Lynvale Common resources root"), TPreferences::LynvaleDataFolder()},
        {QStringLiteral("Lynvale Common resources folder"), TPreferences::ResourcesFolder()},
        {QStringLiteral("Lynvale Breed images"), TPreferences::BreedImagesFolder()},
        {QStringLiteral("Lynvale Logos"), TPreferences::LogosFolder()},
        {QStringLiteral("Lynvale Executable folder"), TPreferences::ProgramFolder()},
        {},
        {QStringLiteral("Lynvale WebHorse folder"), TPreferences::WebHorseFolder()},
        {QStringLiteral("Lynvale Redirection folder"), RootConfigFolder()},
    };
}

QString TestStorage(const QString& Folder)
{
    if (Folder.trimmed().isEmpty())
        return TranslateText(QStringLiteral("SelectTestPathTxt"));
    const QDir dir(Folder);
    QString file = dir.filePath(QStringLiteral("Test.txt"));
    for (int n = 2; QFileInfo::exists(file) || QFileInfo(file).isSymLink(); ++n)
        file = dir.filePath(QStringLiteral("Test_%1.txt").arg(n));
    QString error;
    if (!SaveFileAtomically(file, (file + QStringLiteral("\r\n")).toUtf8(), &error)) {
        return TranslateText(QStringLiteral("ErrorTxt")) + u' ' + TranslateText(QStringLiteral("FolderTxt"))
               + QStringLiteral(" not available for input\r\n") + error;
    }
    if (QFile::remove(file)) {
        return TranslateText(QStringLiteral("FolderTxt")) + u' '
               + TranslateTextLowerFirst(QStringLiteral("AvailableTxt")) + QStringLiteral("\r\n") + Folder;
    }
    return TranslateText(QStringLiteral("ErrorTxt")) + QStringLiteral("! \r\n") + TranslateText(QStringLiteral("FolderTxt"))
           + u' ' + TranslateTextLowerFirst(QStringLiteral("NotTxt")) + u' '
           + TranslateTextLowerFirst(QStringLiteral("AvailableForIOOperationsTxt")) + QStringLiteral("\r\n") + Folder;
}
