#pragma once
// The stable window's headless half: the rename rule, the close rule, tab visibility,
// the tree of active horses as plain data, the information message, meal times, the
// pending-treatment lines and the horse commands of the information and archive pages.
// Messages and questions go through UserNotifier(); the stable's changes reach the tree
// and the windows through the register's notifier.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class THorse;
class TStable;

// Shared by every stable window: the tree of active horses grouped by category.
bool SortActiveHorsesByCategory();
void SetSortActiveHorsesByCategory(bool Value);

// ---- name -------------------------------------------------------------------------------

inline constexpr int KStableNameMaxLength = 40;

// The rename rule for the name edit's text Typed (Typed differs from the name it had
// when the edit was entered). Refused (the message shown, nothing changed): false.
// Otherwise the trimmed name is made unique among the user's stables (the stable itself
// left out, locally and on the server), the user is told when that changed it, the stable
// and its feed list take it, the report folder moves along (MoveStableReportFolder: a
// folder that cannot follow refuses the name, false), the views follow and, online with
// a server ID, the stable is sent to the server (a failure is told; the new name stays).
// True.
bool RenameStable(TStable& Stable, const QString& Typed);
// Whether Ch may be typed into the name edit.
bool IsStableNameKeyAccepted(QChar Ch);

// ---- closing --------------------------------------------------------------------------

// The close rule: ControlsToStable writes the window into the stable (false: a refused
// name, the window stays). An unchanged stable closes; a changed one asks once: Cancel
// stays, Yes saves the user's data and sends the stable to the server; a save that failed
// is told once and keeps the window. True: close.
bool StableFormCloseQuery(TStable& Stable, const std::function<bool()>& ControlsToStable);

// ---- pages ------------------------------------------------------------------------------

struct TStableTabVisibility {
    bool Archive = false;
    bool Horses = false;
    bool Reports = false;
    bool Treatments = false;
};
TStableTabVisibility StableTabVisibility(const TStable& Stable);

// A node of the tree of active horses: its text, its icon in the 20-pixel list and the
// name of the horse it carries (empty for the root and category nodes). The window
// looks the horse up by name (TStable::GetHorse) each time it uses a node.
struct TActiveHorseNode {
    QString Text;
    int Icon = -1;
    QString HorseName;
    std::vector<TActiveHorseNode> Children;
};
// The root (the stable) with one node per active horse, or per category and its horses.
TActiveHorseNode ActiveHorseTree(const TStable& Stable, bool ByCategory);
// The icon of an active horse's node by the stable's type.
int ActiveHorseIcon(const TStable& Stable, const THorse& Horse);

// The message of a double-click on the stable's picture.
QString StableInformationMessage(TStable& Stable);
// "n ArchivedHorsesTxt"; empty without archived horses.
QString ArchiveInfoText(const TStable& Stable);

// The feeding page's caption: the active horses, the ration cost a day and its currency.
QString StableFeedingCaption(TStable& Stable);

// The horse of a pending-treatment line: the stable's horse whose name followed by ":"
// begins the line (the longest such name); null when none.
THorse* PendingTreatmentHorse(const TStable& Stable, const QString& Line);

// ---- meal times -------------------------------------------------------------------------

inline constexpr int KMaxMealCount = 9;
inline constexpr int KLastSecondOfDay = 86399;

// A new number of meals: when it differs, the stable takes it and every meal goes back
// to 00:00. False (nothing changed) for the same number or one outside 1 to 9.
bool SetNumberOfMeals(TStable& Stable, int Count);
// The time of meal Index (from 0) in seconds after midnight; 0 for a missing or
// unreadable entry.
int MealSeconds(const TStable& Stable, int Index);
// Meal Index takes Seconds (0 to 86399; others are refused: false).
bool SetMealSeconds(TStable& Stable, int Index, int Seconds);
// "hh:mm" of Seconds, and back (-1 for a text that is no time of day).
QString MealTimeText(int Seconds);
int MealTimeSeconds(const QString& Text);

// The meal-time grid: one row per meal, the meal number (locked, centred) and its time
// of day (edited as a QTime, shown "hh:mm"). Edits go straight into the stable.
class TStableMealTimesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TStableMealTimesModel(QObject* Parent = nullptr) : QAbstractTableModel(Parent) {}
    // The stable shown (not owned); null shows no rows.
    void SetStable(TStable* Stable);
    // Rows and values read again from the stable (the rows stay when their number does).
    void Refresh();

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;

private:
    TStable* FStable = nullptr;
    int FRows = 0;
};

// ---- horses ------------------------------------------------------------------------------

// Asks to delete Horse and, on Yes, deletes it: an active horse through the main
// window (node first, its window closed, server copy and reports), an archived one from
// the stable, then the user's data saved. True when deleted.
bool DeleteStableHorse(TStable& Stable, THorse& Horse);
// Horse archived today; it leaves the stable's active horses (the tree follows).
void ArchiveHorse(TStable& Stable, THorse& Horse);
// Horse active again: feeds no user collection knows leave its ration (the user told),
// it returns among the stable's active horses (the tree follows).
void ReactivateHorse(TStable& Stable, THorse& Horse);
// The model switch: Model makes the stable a model stable, false a normal one; the views
// are told. False when nothing changed.
bool SetModelHorseStable(TStable& Stable, bool Model);
// The line of an archived horse: archive date, then its description lines.
QString ArchivedHorseInfo(THorse& Horse);
// The export file of Horse: the stable's export prefix, the horse's name made path-safe
// and ".xml".
QString HorseExportFileName(const TStable& Stable, const THorse& Horse);
// Saves Horse as a single-horse file (as its open window last stored it) and tells where;
// a failed save is told as such.
// The file name when saved, empty otherwise.
QString ExportStableHorse(TStable& Stable, THorse& Horse);
// Imports a single-horse file into Stable (unique name, its node); a file that is no
// horse file is told. The new horse, or null.
THorse* ImportStableHorse(TStable& Stable, const QString& FileName);
