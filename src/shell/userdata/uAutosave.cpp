#include "uAutosave.h"

#include "foundation/text/FormatSettings.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <utility>


QString AutosaveFileName() { return TPreferences::UserDataFolder() + QStringLiteral("UserData.$$$"); }

QString AutomaticBackupUserDataFileName()
{
    return TPreferences::AutomaticBackupFolder() + QStringLiteral("UserData.xml");
}

QString CouldNotSaveMessage(const QString& FileName, const QString& Reason)
{
    return TranslateText(QStringLiteral("ErrorTxt")) + u' ' + TranslateText(QStringLiteral("CouldNotSaveTxt")) + KCRLF
           + QDir::toNativeSeparators(FileName) + KCRLF + KCRLF + Reason;
}

TAutosave::TAutosave(TAutosaveSource Source)
    : FSource(std::move(Source))
{
}

bool TAutosave::Tick()
{
    if (FInTick)
        return false;
    if (THttpInputBlocker::Active()) {
        const bool first = !FPending;
        FPending = true;
        if (first && OnTickHeld)
            OnTickHeld();
        return false;
    }
    FPending = false;
    RunTick();
    return true;
}

bool TAutosave::RunPendingTick()
{
    if (!FPending)
        return false;
    if (FInTick || THttpInputBlocker::Active()) {
        if (OnTickHeld)
            OnTickHeld();
        return false;
    }
    FPending = false;
    RunTick();
    return true;
}

void TAutosave::RunTick()
{
    FInTick = true;
    ++FNoSaves;
    FLabelText = QLocale().toString(ClockNow().time(), GFormatSettings().LongTimeFormat) + QStringLiteral("   #") + QString::number(FNoSaves);
    // One message per tick at most: a failed first write skips the second.
    if (SaveStablesXMLSessionStartFile() && FNoSaves % 5 == 0)
        SaveStablesAutomaticBackupFile();
    FInTick = false;
}

bool TAutosave::SaveStablesXMLSessionStartFile() { return Save(AutosaveFileName()); }

bool TAutosave::SaveStablesAutomaticBackupFile()
{
    const int stables = FSource.StableCount ? FSource.StableCount() : 0;
    const int horses = FSource.HorseCount ? FSource.HorseCount() : 0;
    if (stables <= 0 && horses <= 0)
        return false;
    return Save(AutomaticBackupUserDataFileName());
}

bool TAutosave::Save(const QString& FileName)
{
    QString error;
    const QByteArray content = FSource.Content ? FSource.Content() : QByteArray();
    if (SaveFileAtomically(FileName, content, &error))
        return true;
    UserNotifier().ShowMessage(CouldNotSaveMessage(FileName, error));
    return false;
}

QString RecoverAutomaticBackupText(int FileCount, const QString& AutomaticBackupFolder, const QString& UserDataFolder)
{
    const QString crlf2 = KCRLF + KCRLF;
    return TranslateText(QStringLiteral("RecoverAutomaticBackupTxt")) + crlf2 + QString::number(FileCount) + u' '
           + TranslateText(QStringLiteral("BackupfilesCanRegenerateHorsesAndStablesTxt")) + crlf2
           + TranslateText(QStringLiteral("ContactLynvaleForHelpTxt")) + crlf2 + KCRLF
           + TranslateText(QStringLiteral("OrTxt")) + u':' + KCRLF + TranslateText(QStringLiteral("UseTxt")) + u' '
           + TranslateText(QStringLiteral("YourFileManagerTxt")) + u':' + KCRLF
           + QStringLiteral("1. ") + TranslateText(QStringLiteral("MakeAscreenShotOfThisScreenForReferenceTxt"))
           + QStringLiteral(". ") + TranslateText(QStringLiteral("CloseLynvaleTxt")) + crlf2
           + QStringLiteral("2. ") + TranslateText(QStringLiteral("OpenFolderTxt")) + u' '
           + QDir::toNativeSeparators(AutomaticBackupFolder) + KCRLF
           + QStringLiteral("3. ") + TranslateText(QStringLiteral("CopyYourMostRecentBackupFileTxt")) + QStringLiteral(" (")
           + TranslateText(QStringLiteral("SizeTxt")) + QStringLiteral(" > 1 KB)") + KCRLF
           + QStringLiteral("4. ") + TranslateText(QStringLiteral("PasteToFolderTxt")) + u' '
           + QDir::toNativeSeparators(UserDataFolder) + KCRLF
           + QStringLiteral("5. ") + TranslateText(QStringLiteral("DeleteTxt")) + QStringLiteral(" UserData.xml ")
           + TranslateTextLowerFirst(QStringLiteral("AndTxt")) + QStringLiteral(" UserData.$$$") + KCRLF
           + QStringLiteral("6. ") + TranslateText(QStringLiteral("RenameTxt")) + u' '
           + TranslateTextLowerFirst(QStringLiteral("BackupFileTxt")) + u' ' + TranslateTextLowerFirst(QStringLiteral("ToTxt"))
           + QStringLiteral(" UserData.xml") + KCRLF
           + QStringLiteral("7. ") + TranslateText(QStringLiteral("RestartLynvaleTxt")) + QStringLiteral(" !");
}

int AutomaticBackupFileCount()
{
    const QDir folder(TPreferences::AutomaticBackupFolder());
    if (!folder.exists())
        return 0;
    return static_cast<int>(folder.entryList({QStringLiteral("*.xml")}, QDir::Files).size());
}

bool RecoverAutomaticBackupVisible(int StableCount, int HorseCount, int FileCount)
{
    return StableCount <= 0 && HorseCount <= 0 && FileCount > 0;
}

bool miRecoverAutomaticBackup(int StableCount, int HorseCount)
{
    if (StableCount > 0 || HorseCount > 0)
        return false;
    const int count = AutomaticBackupFileCount();
    if (count <= 0)
        return false;
    UserNotifier().ShowMessage(
        RecoverAutomaticBackupText(count, TPreferences::AutomaticBackupFolder(), TPreferences::UserDataFolder()));
    return true;
}
