/*
 * Holds the stable window's logic apart from its widgets: the sort-by-category flag, the rename
 * with its report-folder move, the close query, tab visibility and horse trees, info texts, meal
 * times with their table model, and deleting, archiving, reactivating, exporting and importing
 * horses. Most edits change TStable and then call NotifyChanged with the area that changed. The
 * close query compares CheckSumNow with StartChecksum to decide whether to ask for a save. That is
 * why the rename shifts StartChecksum by exactly its own change.
 */
#include "uStableWindow.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/translation/TranslatedMessages.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/reports/uStableReports.h"
#include "register/seams/IStableRegister.h"
#include "register/stable/uStable.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uCommitScope.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uWholeSave.h"

#include <QDir>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <exception>

namespace {

// A function-local static, so the flag exists from its first use. The reset callback is registered
// once, on the first call, and sets the flag back to false when the program state is reset.
bool& SortByCategoryFlag()
{
    static bool flag = false;
    static const bool resetRegistered = RegisterProgramStateReset([] { flag = false; });
    (void)resetRegistered;
    return flag;
}

} // namespace

bool SortActiveHorsesByCategory() { return SortByCategoryFlag(); }
void SetSortActiveHorsesByCategory(bool Value) { SortByCategoryFlag() = Value; }

// ---- name ---------------------------------------------------------------------------------

bool IsStableNameKeyAccepted(QChar Ch)
{
    // Characters above 255 are always accepted; lower ones are refused only if they are in the
    // listed punctuation.
    if (Ch.unicode() > 255)
        return true;
    return !QStringLiteral("\"$%&*+,./:;<>?\\").contains(Ch);
}

bool RenameStable(TStable& Stable, const QString& Typed)
{
    QString name;
    try {
        // ValidateName throws on an unacceptable name; its message is shown and nothing changes.
        name = ValidateName(Typed, KStableNameMaxLength, QStringLiteral("<>/\\|?*\""));
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
        return false;
    }
    // When the collection answers a different name, the user is told which name the stable gets
    // instead.
    const QString unique = GStableCollection().GetUniqueStableName(name, &Stable);
    if (unique != name)
        UserNotifier().ShowMessage(u'"' + Typed + QStringLiteral("\": ") + TLower("NameAlreadyUsedInTxt") + u' ' +
                                   T("LynvaleTxt") + KCRLF + T("NewNameTxt") + QStringLiteral(": ") + unique);
    // An unchanged name succeeds before any folder move or commit.
    if (unique == Stable.Name())
        return true;
    // The report folder moves first: a folder that cannot follow keeps the old name (told).
    if (!MoveStableReportFolder(Stable.Name(), unique))
        return false;
    // The rename is committed at once: in the file, and the window's reference takes it, so
    // its close asks only about the window's other changes.
    TCommitScope commit(QStringLiteral("RenameStable "));
    // Shifting StartChecksum by after minus before, in unsigned 32-bit arithmetic, counts only the
    // rename as saved. Example: start 100 with other edits at 150 and 170 after the rename gives
    // start 120, so the close still sees 170 ≠ 120. Without other edits, before equals 100 and
    // start becomes 170 exactly.
    const auto before = static_cast<quint32>(Stable.CheckSumNow());
    Stable.SetName(unique);
    // Runs before the checksum is taken again, so whatever it changes is counted as committed too.
    Stable.SetFeedListName();
    Stable.StartChecksum = static_cast<int>(static_cast<quint32>(Stable.StartChecksum) +
                                            static_cast<quint32>(Stable.CheckSumNow()) - before);
    commit.Commit();
    // Sent to the server only when online and the stable has a server ID. A failure is told, but
    // the rename stays.
    if (ServerOnline() && Stable.ServerID() > 0 && !Stable.ServerUpdate())
        UserNotifier().ShowMessage(unique + u' ' + TLower("NotTxt") + u' ' + TLower("SavedOnServerTxt"));
    return true;
}

// ---- closing ----------------------------------------------------------------------------

bool StableFormCloseQuery(TStable& Stable, const std::function<bool()>& ControlsToStable)
{
    // The controls are written back first; a false answer keeps the window open, and an empty
    // function is skipped.
    if (ControlsToStable && !ControlsToStable())
        return false;
    // Equal checksums mean nothing is unsaved, so no question is asked.
    if (Stable.CheckSumNow() == Stable.StartChecksum)
        return true;
    const TDialogAnswer answer =
        UserNotifier().Ask(TDialogKind::YesCancel, Stable.Name(), T("SaveChangedDataTxt") + u'?');
    if (answer == TDialogAnswer::Cancel)
        return false;
    // Any answer other than Yes or Cancel closes without saving.
    if (answer == TDialogAnswer::Yes) {
        // The file first: a save that failed is told once and keeps the window and the change,
        // and the server is not sent what the file does not hold.
        if (!GStableCollection().SaveUserData(QStringLiteral("Stable FormCloseQuery")))
            return false;
        // The server answer is not checked; the window closes either way.
        Stable.ServerUpdate();
    }
    return true;
}

// ---- pages -------------------------------------------------------------------------------

TStableTabVisibility StableTabVisibility(const TStable& Stable)
{
    TStableTabVisibility v;
    v.Archive = Stable.ArchivedHorseCount() > 0;
    v.Horses = Stable.ActiveHorseCount() > 0;
    v.Treatments = v.Horses;
    // Model stables never show the reports tab; other stables show it only when report files
    // exist.
    v.Reports = Stable.StableType() != stModelStable && ReportFileCount(Stable) > 0;
    return v;
}

int ActiveHorseIcon(const TStable& Stable, const THorse& Horse)
{
    // The quarantine icon is used only for stable types outside these three cases.
    switch (Stable.StableType()) {
    case stModelStable: return 28;
    case stWebStable: return 94;
    case stArchivedStable: return 29;
    default: return Horse.HasQuarantine() ? 58 : 26;
    }
}

TActiveHorseNode ActiveHorseTree(const TStable& Stable, bool ByCategory)
{
    TActiveHorseNode root;
    root.Text = Stable.Name();
    root.Icon = Stable.StableIcon20pix();
    // Names GetHorse cannot resolve are dropped; each horse node's key is its name.
    const auto horseNodes = [&Stable](const QStringList& Names, std::vector<TActiveHorseNode>& Into) {
        for (const QString& name : Names)
            if (const THorse* h = Stable.GetHorse(name))
                Into.push_back(TActiveHorseNode{name, ActiveHorseIcon(Stable, *h), name, {}});
    };
    if (!ByCategory) {
        horseNodes(Stable.ActiveHorseList(), root.Children);
        return root;
    }
    // Walks the categories from acYoung to acBreedingMale in enum order. Empty categories get no
    // node, and category nodes use icon 77 with an empty key.
    for (int c = acYoung; c <= acBreedingMale; ++c) {
        QStringList names;
        Stable.GetActiveHorsesByCategory(static_cast<TAnimalCategory>(c), names);
        if (names.isEmpty())
            continue;
        TActiveHorseNode category{AnimalCategoryName(static_cast<TAnimalCategory>(c)), 77, QString(), {}};
        horseNodes(names, category.Children);
        root.Children.push_back(std::move(category));
    }
    return root;
}

QString StableInformationMessage(TStable& Stable)
{
    const TFeedList& list = Stable.StableFeedList();
    // Example: the stable name, an empty line, then "ListName (120 Feeds)", where the word comes
    // from the translation.
    QString text = Stable.Name() + KCRLF + KCRLF + list.FeedListName + QStringLiteral(" (") +
                   QString::number(list.Count()) + u' ' + T("FeedsTxt") + u')';
    // The quick list line appears only when a quick list name is set.
    if (!Stable.QuickFeedListName.isEmpty()) {
        const TFeedList& quick = Stable.QuickFeedList();
        text += KCRLF + T("QuickFeedListTxt") + QStringLiteral(": ") + Stable.QuickFeedListName + QStringLiteral(" (") +
                QString::number(quick.Count()) + u' ' + T("FeedsTxt") + u')';
    }
    text += KCRLF + T("ServerTxt") + u' ' + TranslateNoun(QStringLiteral("InformationTxt"));
    text += KCRLF + T("StableTxt") + QStringLiteral(": ") + IdText(Stable.ServerID());
    return text;
}

QString ArchiveInfoText(const TStable& Stable)
{
    const int count = Stable.ArchivedHorseCount();
    // Empty when there are no archived horses.
    return count > 0 ? QString::number(count) + u' ' + T("ArchivedHorsesTxt") : QString();
}

QString StableFeedingCaption(TStable& Stable)
{
    // The cost is shown with one decimal, e.g. "3 … 12.5 <currency> …".
    return QString::number(Stable.ActiveHorseCount()) + u' ' + T("HorsesInStableTxt") + QStringLiteral(". ") +
           T("RationCostTxt") + u' ' + QString::number(Stable.StableFeedCostPerDay(), 'f', 1) + u' ' +
           UserCurrencySymbol() + u' ' + T("PerDayTxt");
}

THorse* PendingTreatmentHorse(const TStable& Stable, const QString& Line)
{
    // Picks the longest name that, followed by ":", starts the line. With horses "A" and "A: B",
    // the line "A: B: worming" gives "A: B".
    QString best;
    for (const QString& name : Stable.TotalHorseNameList())
        if (Line.startsWith(name + u':') && name.size() > best.size())
            best = name;
    return best.isEmpty() ? nullptr : Stable.GetHorse(best);
}

// ---- meal times -------------------------------------------------------------------------

bool SetNumberOfMeals(TStable& Stable, int Count)
{
    // Counts outside 1 to KMaxMealCount, or equal to the current count, change nothing. A new
    // count resets every meal time to "0", which is midnight.
    if (Count < 1 || Count > KMaxMealCount || Count == Stable.NumberOfMeals)
        return false;
    Stable.NumberOfMeals = Count;
    Stable.MealHours.clear();
    for (int i = 0; i < Count; ++i)
        Stable.MealHours << QStringLiteral("0");
    Stable.NotifyChanged(TStableChange::Settings);
    return true;
}

int MealSeconds(const TStable& Stable, int Index)
{
    // Meal times are stored as strings of seconds. An index outside the list, text that is not a
    // number, or a value out of range all read as 0.
    if (Index < 0 || Index >= Stable.MealHours.size())
        return 0;
    bool ok = false;
    const int seconds = Stable.MealHours.at(Index).trimmed().toInt(&ok);
    return ok && seconds >= 0 && seconds <= KLastSecondOfDay ? seconds : 0;
}

bool SetMealSeconds(TStable& Stable, int Index, int Seconds)
{
    if (Index < 0 || Seconds < 0 || Seconds > KLastSecondOfDay)
        return false;
    const QString value = QString::number(Seconds);
    // An unchanged value succeeds without a notification. Indexes past the end pad the list with
    // "0" entries first.
    if (Index < Stable.MealHours.size() && Stable.MealHours.at(Index) == value)
        return true;
    while (Stable.MealHours.size() <= Index)
        Stable.MealHours << QStringLiteral("0");
    Stable.MealHours[Index] = value;
    Stable.NotifyChanged(TStableChange::Settings);
    return true;
}

QString MealTimeText(int Seconds)
{
    const int s = std::clamp(Seconds, 0, KLastSecondOfDay);
    // Example: 27000 seconds gives "07:30"; negative values are clamped and show "00:00".
    return QStringLiteral("%1:%2").arg(s / 3600, 2, 10, QLatin1Char('0')).arg((s % 3600) / 60, 2, 10, QLatin1Char('0'));
}

int MealTimeSeconds(const QString& Text)
{
    const QTime t = QTime::fromString(Text.trimmed(), QStringLiteral("hh:mm"));
    // Gives -1 for text that does not parse, and SetMealSeconds then refuses it.
    return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : -1;
}

void TStableMealTimesModel::SetStable(TStable* Stable)
{
    beginResetModel();
    FStable = Stable;
    // FRows is cached so that Refresh can tell whether the row count changed.
    FRows = rowCount();
    endResetModel();
}

void TStableMealTimesModel::Refresh()
{
    // With the same count, both columns are marked as changed; with a different count (e.g. meals
    // going from 3 to 4) the model is reset.
    if (rowCount() == FRows) {
        if (FRows > 0)
            emit dataChanged(index(0, 0), index(FRows - 1, 1));
        return;
    }
    beginResetModel();
    FRows = rowCount();
    endResetModel();
}

int TStableMealTimesModel::rowCount(const QModelIndex& Parent) const
{
    // Clamped, so a stored meal count outside range never gives more than KMaxMealCount rows. Rows
    // past the end of MealHours show 00:00.
    return Parent.isValid() || !FStable ? 0 : std::clamp(FStable->NumberOfMeals, 0, KMaxMealCount);
}

int TStableMealTimesModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : 2; }

QVariant TStableMealTimesModel::data(const QModelIndex& Index, int Role) const
{
    if (!FStable || !Index.isValid() || Index.row() >= rowCount())
        return {};
    const int seconds = MealSeconds(*FStable, Index.row());
    switch (Role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Column 0 shows the meal number starting at 1.
        return Index.column() == 0 ? QString::number(Index.row() + 1) : MealTimeText(seconds);
    case Qt::EditRole:
        // The edit role gives a QTime for the editor of column 1.
        return Index.column() == 0 ? QVariant(Index.row() + 1) : QVariant(QTime(0, 0).addSecs(seconds));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant TStableMealTimesModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || (Role != Qt::DisplayRole && Role != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    return Section == 0 ? TranslateTextUpperFirst(QStringLiteral("FeedingTxt")) : T("TimeTxt");
}

Qt::ItemFlags TStableMealTimesModel::flags(const QModelIndex& Index) const
{
    if (!Index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Index.column() == 1 ? base | Qt::ItemIsEditable : base;
}

bool TStableMealTimesModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (!FStable || Role != Qt::EditRole || !Index.isValid() || Index.column() != 1 || Index.row() >= rowCount())
        return false;
    int seconds = -1;
    if (Value.metaType().id() == QMetaType::QTime) {
        const QTime t = Value.toTime();
        // The QTime's seconds are dropped, so stored times are whole minutes.
        seconds = t.isValid() ? t.hour() * 3600 + t.minute() * 60 : -1;
    } else {
        seconds = MealTimeSeconds(Value.toString());
    }
    // Refuses -1 from an invalid time or unparsable text.
    if (!SetMealSeconds(*FStable, Index.row(), seconds))
        return false;
    emit dataChanged(Index, Index);
    return true;
}

// ---- horses ---------------------------------------------------------------------------------

bool DeleteStableHorse(TStable& Stable, THorse& Horse)
{
    const QString name = Horse.Name();
    // Only Yes goes on to delete.
    if (UserNotifier().Ask(TDialogKind::YesNo, name, T("ConfirmDeletionTxt") + QStringLiteral(": ") + name) !=
        TDialogAnswer::Yes)
        return false;
    // Archived horses are deleted through the stable and answer its result. Active horses go
    // through StableRegister().DeleteHorseByNode, and this branch always answers true.
    if (Horse.IsArchived())
        return Stable.DeleteHorse(name);
    StableRegister().DeleteHorseByNode(&Horse, &Stable);
    return true;
}

void ArchiveHorse(TStable& Stable, THorse& Horse)
{
    Horse.SetArchived(true);
    // The archive date is today's date from ClockToday.
    Horse.SetArchivedDate(ClockToday());
    Stable.NotifyChanged(TStableChange::Horses);
}

void ReactivateHorse(TStable& Stable, THorse& Horse)
{
    // Feeds no longer allowed in the stable are removed first, and the user is told how many were
    // removed.
    const int removed = Stable.RemoveIllegalFeeds(Horse);
    if (removed > 0)
        UserNotifier().ShowMessage(Horse.Name() + QStringLiteral(": ") + QString::number(removed) + u' ' +
                                   T("MissingFeedsWillBeRemovedTxt") + KCRLF + KCRLF + T("UpdateHorseRationTxt"));
    Horse.SetArchived(false);
    Horse.OwnerStablePtr = &Stable;
    Stable.NotifyChanged(TStableChange::Horses);
}

bool SetModelHorseStable(TStable& Stable, bool Model)
{
    const TStableType type = Model ? stModelStable : stNormalStable;
    // Nothing changes, and false is answered, when both the flag and the stored type already
    // match.
    if (Stable.IsModelHorseStable == Model && Stable.StoredStableType() == type)
        return false;
    Stable.IsModelHorseStable = Model;
    // When the type changes, SetStableType is called; when only the flag changed, a Name change is
    // notified instead.
    if (Stable.StoredStableType() != type)
        Stable.SetStableType(type);
    else
        Stable.NotifyChanged(TStableChange::Name);
    return true;
}

QString ArchivedHorseInfo(THorse& Horse)
{
    QStringList lines;
    lines << T("ArchivedDateTxt") + u' ' + ShownDateText(Horse.ArchivedDate());
    QStringList description;
    Horse.GetHorseDescriptions(description, false);
    lines << description;
    return lines.join(KCRLF);
}

QString HorseExportFileName(const TStable& Stable, const THorse& Horse)
{
    // The stable's export prefix, the horse name made file-safe, and ".xml".
    return Stable.StableExportImportHorseFilePrefix() + SafeFileNamePart(Horse.Name()) + QStringLiteral(".xml");
}

QString ExportStableHorse(TStable& Stable, THorse& Horse)
{
    const QString fileName = HorseExportFileName(Stable, Horse);
    try {
        // The export folder is created when missing. An exception from saving is shown, and an
        // empty name is answered.
        QDir().mkpath(TPreferences::ExportImportFolder());
        SaveHorseFileAsStored(Horse, fileName);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
        return QString();
    }
    UserNotifier().ShowMessage(T("HorseFileSavedInExportFolderTxt") + QStringLiteral("\r\n") + fileName);
    return fileName;
}

THorse* ImportStableHorse(TStable& Stable, const QString& FileName)
{
    // A file not recognised as an XML export is refused with a message and no horse; otherwise the
    // answer is the result of ImportHorse.
    if (!THorse::IsXMLExportFile(FileName)) {
        UserNotifier().ShowMessage(T("HorseTxt") + QStringLiteral(": ") + T("IllegalTxt") + u' ' + TLower("ImportFileTxt") +
                                   KCRLF + T("ImportTxt") + u' ' + TLower("CancelledTxt") + KCRLF + FileName);
        return nullptr;
    }
    return Stable.ImportHorse(FileName);
}
