/*
 * Builds, recognizes, counts, deletes and renames a horse's report files in its stable's report
 * folder. KReportKinds maps each kind number from 0 to 15 to a translation key, a suffix and an
 * extension. KindText gives the kind text a new name carries, while IsKindText also accepts the
 * text any held language would have written. Names are written and parsed by ReportFileName and
 * ParseReportFileName. IsHorseReportFileName is the single test that DeleteReports,
 * GetHorseReportFileCount and RenameHorseReportFilesAllOrNone use to pick out a horse's files.
 */
#include "uHorseReportFiles.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/core/VCLRoutines.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/LineEnds.h"
#include "register/horse/uHorse.h"
#include "register/stable/uReportFileNames.h"
#include "register/stable/uStable.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Must equal the number of entries in KReportKinds, because IsKnownKind uses it as the bound that
// guards every lookup by kind number.
constexpr int KReportKindCount = 16;

// Key is the translation key of the kind's word, Suffix is appended after the translated word, and
// Extension includes its dot.
struct TReportKind {
    const char* Key;
    const char* Suffix;
    const char* Extension;
};

// Indexed by kind number, so the order is part of the file format. Several kinds share a key and
// differ only in suffix or extension: kind 9 is RationTxt with "_Ext", while kinds 14 and 15 have
// identical kind texts and differ only in ".html" versus ".png".
const TReportKind KReportKinds[KReportKindCount] = {
    {"DiaryTxt", "", ".rtf"},           {"RationTxt", "", ".html"},
    {"RationGraphicsTxt", "", ".png"},  {"RequirementsTxt", "", ".html"},
    {"MealChartTxt", "", ".html"},      {"BodyWeightTxt", "", ".html"},
    {"TreatmentsTxt", "", ".html"},     {"TreatmentTxt", "", ".html"},
    {"SimpleRationTxt", "", ".html"},   {"RationTxt", "_Ext", ".html"},
    {"RationTxt", "_Short", ".html"},   {"RequirementsTxt", "_Short", ".html"},
    {"NutrientsTxt", "_PerMeal", ".html"}, {"BodyWeightTxt", "Graph", ".png"},
    {"DailyRationTxt", "", ".html"},    {"DailyRationTxt", "", ".png"},
};

// Kind numbers come from parsed file names and from callers, so every array lookup is guarded by
// this range check.
bool IsKnownKind(int Kind) { return Kind >= 0 && Kind < KReportKindCount; }

// The kind text as it stands in a file name, from the kind's word in a language.
QString KindTextOf(int Kind, const QString& Word)
{
    // The suffix goes after the path-safe word, so kind 10 with the translated word W gives
    // SafeFileNamePart(W) + "_Short".
    return SafeFileNamePart(Word) + QString::fromLatin1(KReportKinds[Kind].Suffix);
}

// The kind text as the program writes it now.
QString KindText(int Kind)
{
    // Out-of-range kinds get the fixed text Other; IsHorseReportFileName rejects unknown kinds
    // before it ever compares kind texts.
    if (!IsKnownKind(Kind))
        return QStringLiteral("Other");
    return KindTextOf(Kind, TranslateText(QString::fromLatin1(KReportKinds[Kind].Key)));
}

// Whether Text is the kind's text as the program writes it in the active language or in
// any other language it holds: a report stays the horse's after a change of language.
bool IsKindText(int Kind, const QString& Text)
{
    // The active language is checked first, and the loop over the other held languages runs only
    // when that check fails.
    if (Text == KindText(Kind))
        return true;
    // Without a language organizer, only the active language's text is accepted.
    const std::unique_ptr<TLanguageOrganizer>& languages = GLanguageOrganizer();
    if (!languages)
        return false;
    const QString key = QString::fromLatin1(KReportKinds[Kind].Key);
    // Each country entry is turned into an int for GTCountry, and a language with no word for the
    // key is skipped.
    for (const QString& country : languages->TranslationCountryList()) {
        const QString word = languages->GTCountry(key, country.toInt());
        if (!word.isEmpty() && Text == KindTextOf(Kind, word))
            return true;
    }
    return false;
}

QString KindExtension(int Kind) { return IsKnownKind(Kind) ? QString::fromLatin1(KReportKinds[Kind].Extension) : QString(); }

// A report the user saved under a name of their own: ".htm" (as such reports were saved
// before) or the kind's own extension.
bool IsUserSavedExtension(const TReportFileNameParts& Parts)
{
    // Parts.Number is already in range here, because IsHorseReportFileName checks IsKnownKind
    // before it gets this far.
    return Parts.Extension == QStringLiteral(".htm") || Parts.Extension == KindExtension(Parts.Number);
}

// The names of the files directly in Folder.
QStringList FilesIn(const QString& Folder)
{
    // A horse without a stable has an empty folder path, so it yields no names, and counting and
    // deleting then do nothing.
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        return {};
    // Hidden and system files are listed as well; entryList returns bare names, which callers
    // prefix with the folder.
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

QString StableReportFolder(const TStable& Stable)
{
    // The path ends in "/", so a file name can be appended directly, as PathHorseInfoFileName
    // does.
    const QString folder = TPreferences::UserReportsFolder() + SafeFileNamePart(Stable.StableName()) + QStringLiteral("/");
    // Runs on every call, so even counting or listing reports makes sure the stable's folder is
    // there.
    ForceFolder(folder);
    return folder;
}

QString HorseReportsFolder(const THorse& Horse)
{
    return Horse.OwnerStablePtr ? StableReportFolder(*Horse.OwnerStablePtr) : QString();
}

QString HorseInfoFileName(const THorse& Horse, int InfoFileNo)
{
    // The day number is fixed at 0, so this always names the day's first file. For example, kind 1
    // gives "01", the translated RationTxt word, "_", the path-safe horse name, "_", today as
    // ddMMyyyy, "_00" and ".html".
    return ReportFileName(InfoFileNo, KindText(InfoFileNo), Horse.GetName(), ClockToday(), 0, KindExtension(InfoFileNo));
}

QString PathHorseInfoFileName(const THorse& Horse, int InfoFileNo)
{
    // Without an owning stable the folder part is empty, so the result is a bare file name.
    return HorseReportsFolder(Horse) + HorseInfoFileName(Horse, InfoFileNo);
}

QString HorseReportTypeName(int HorseReportNumber)
{
    switch (HorseReportNumber) {
    // Kind 9 is listed under a key of its own rather than its table key. Kinds 10 to 13 (the
    // _Short, _PerMeal and Graph variants) have no list name.
    case 9:
        return TranslateText(QStringLiteral("CompleteRationTxt"));
    case 10:
    case 11:
    case 12:
    case 13:
        return QString();
    default:
        return IsKnownKind(HorseReportNumber) ? TranslateText(QString::fromLatin1(KReportKinds[HorseReportNumber].Key))
                                              : QString();
    }
}

bool IsHorseReportFileName(const QString& FileName, const QString& HorseName)
{
    // Parsing is anchored on "_" + the path-safe HorseName + "_". A negative DayNumber means the
    // name had no "_NN" part, which is the form of a stable report, so it is rejected.
    const std::optional<TReportFileNameParts> parts = ParseReportFileName(FileName, HorseName);
    if (!parts || !IsKnownKind(parts->Number) || parts->DayNumber < 0 || !IsKindText(parts->Number, parts->KindText))
        return false;
    // A generated report must carry exactly its kind's extension; for example, kind 2 is accepted
    // only with ".png".
    if (parts->UserName.isEmpty())
        return parts->Extension == KindExtension(parts->Number);
    // A ration report saved under the user's own name: the day's first name, then theirs.
    return parts->DayNumber == 0 && IsUserSavedExtension(*parts);
}

int GetHorseReportFileCount(const THorse& Horse)
{
    int count = 0;
    // Only user-named reports are counted: each file that passes IsHorseReportFileName is parsed a
    // second time to see whether it carries a user name.
    for (const QString& name : FilesIn(HorseReportsFolder(Horse)))
        if (IsHorseReportFileName(name, Horse.GetName()))
            if (const auto parts = ParseReportFileName(name, Horse.GetName()); parts && !parts->UserName.isEmpty())
                ++count;
    return count;
}

void DeleteReports(const THorse& Horse)
{
    // Each matching file is removed on its own, and a removal that fails does not stop the others.
    const QString folder = HorseReportsFolder(Horse);
    for (const QString& name : FilesIn(folder))
        if (IsHorseReportFileName(name, Horse.GetName()))
            QFile::remove(folder + name);
}

bool RenameHorseReportFilesAllOrNone(const TStable& Stable, const QString& OldName, const QString& NewName)
{
    // The folder is created if missing, so a stable that never had reports yields no moves and
    // returns true.
    const QString folder = StableReportFolder(Stable);
    // Names are compared in their path-safe form with both underscores, so a new name with the
    // same path-safe form as the old one leaves every file as it is.
    const QString oldKey = u'_' + SafeFileNamePart(OldName) + u'_';
    const QString newKey = u'_' + SafeFileNamePart(NewName) + u'_';
    if (oldKey == newKey)
        return true;
    const QDir dir(folder);
    QList<QPair<QString, QString>> moves;
    // Only plain listed files are candidates here; hidden and system files are not, unlike in
    // FilesIn.
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (!IsHorseReportFileName(name, OldName))
            continue;
        const qsizetype at = name.indexOf(oldKey);
        if (at < 0)
            continue;
        QString renamed = name;
        // The first occurrence of the old key is replaced; for example, "…_Star_<date>_00.html"
        // becomes "…_Comet_<date>_00.html".
        renamed.replace(at, oldKey.size(), newKey);
        moves << qMakePair(name, renamed);
    }
    // Holds whatever stopped the rename: either a taken target name found by the check below, or
    // the source of the first rename that fails. Empty means every file moved.
    QString blocked;
    // A name already taken is found before anything moves.
    for (const auto& [from, to] : moves)
        if (QFile::encodeName(to).size() <= 255 && QFileInfo::exists(dir.filePath(to))) {
            // Targets longer than 255 encoded bytes skip this existence check, so they can only
            // stop the operation inside the rename loop.
            blocked = to;
            break;
        }
    // Counts the renames that succeeded, so the rollback below undoes exactly moves 0 to done - 1.
    int done = 0;
    if (blocked.isEmpty()) {
        for (; done < moves.size(); ++done) {
            if (!QFile::rename(dir.filePath(moves[done].first), dir.filePath(moves[done].second))) {
                blocked = moves[done].first;
                break;
            }
        }
    }
    if (blocked.isEmpty())
        return true;
    QStringList stuck;
    // Renames are undone in reverse order. Any file that cannot get its old name back is collected
    // in stuck and shown to the user next to the blocking file.
    for (int i = done - 1; i >= 0; --i)
        if (!QFile::rename(dir.filePath(moves[i].second), dir.filePath(moves[i].first)))
            stuck << moves[i].second;
    // The log gets the untranslated details, while the message below shows the native path of the
    // blocking file.
    ErrorLog(QStringLiteral("Report files of \"%1\" not renamed to \"%2\": %3").arg(OldName, NewName, blocked));
    QString text = TranslateText(QStringLiteral("ReportFilesNotRenamedTxt")) + u':' + KCRLF
                   + QDir::toNativeSeparators(dir.filePath(blocked)) + KCRLF + KCRLF + OldName + QStringLiteral(" -> ") + NewName;
    if (!stuck.isEmpty())
        text += KCRLF + KCRLF + TranslateText(QStringLiteral("ErrorTxt")) + u':' + KCRLF + stuck.join(KCRLF);
    UserNotifier().ShowMessage(text);
    return false;
}

bool MoveStableReportFolder(const QString& OldName, const QString& NewName)
{
    const QString from = TPreferences::UserReportsFolder() + SafeFileNamePart(OldName);
    const QString to = TPreferences::UserReportsFolder() + SafeFileNamePart(NewName);
    // Equal path-safe names, or no old folder at all, need no move and count as success.
    if (from == to || !QFileInfo(from).isDir())
        return true;
    QDir target(to);
    // An empty folder of the new name is removed first, so the single rename can take its place. A
    // folder with any entry, hidden ones included, stays and makes the move fail.
    if (target.exists() && target.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        QDir().rmdir(to);
    // The existence check makes the move refuse rather than merge into a folder that is still
    // there.
    if (!QFileInfo::exists(to) && QDir().rename(from, to))
        return true;
    ErrorLog(QStringLiteral("Stable renamed: report folder \"%1\" could not move to \"%2\"").arg(from, to));
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("ReportFolderNotMovedTxt")) + u':' + KCRLF
                               + QDir::toNativeSeparators(from) + QStringLiteral(" -> ") + KCRLF
                               + QDir::toNativeSeparators(to));
    return false;
}
