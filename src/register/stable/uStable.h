#pragma once
// A stable: a named place with an owner where the user keeps horses, its horse groups,
// diary, meal hours, feed lists and the link to its server copy. The main window maps
// stables to tree nodes; the stable window is reached through IStableWindows.

#include "foundation/translation/HorseConst.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/notify/uRegisterNotifier.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "foundation/server/uServerBase.h"
#include "foundation/xml/XmlKeptElements.h"
#include "foundation/xml/XmlNode.h"

class QDomNode;
class TUtf8Lines;
class THorse;
class THorseCollection;
class THorseGroups;

enum TStableType { stNormalStable, stModelStable, stWebStable, stArchivedStable };

// Whose stables RemoveIllegalFeeds cleans: stables from another installation lose every
// feed of their own (negative IDs); the user's own stables lose only feeds that no feed
// collection of the user knows, and nothing while the catalogue is empty.
enum TIllegalFeedsMode { ifImportedStable, ifOwnStable };

class TStable : public IFeedListOwner {
public:
    TStable();
    // Also names the stable feed list after the stable.
    explicit TStable(const QString& AStableName);
    ~TStable() override;
    TStable(const TStable&) = delete;
    TStable& operator=(const TStable&) = delete;

    // ---- identity
    QString Name() const { return FStableName; }
    QString StableName() const { return FStableName; }
    // The setters tell the register's notifier when the value changes.
    void SetName(const QString& Value);
    void SetStableName(const QString& Value) { SetName(Value); }
    QString StableOwner() const { return FStableOwner; }
    void SetStableOwner(const QString& Value);
    QString PreSelectedBreedGlobalName() const { return FPreSelectedBreedGlobalName; }
    void SetPreSelectedBreedGlobalName(const QString& Value);
    int ServerID() const { return FServerID; }
    void SetServerID(int Value) { FServerID = Value; }
    QString ExternalServerID() const { return FExternalServerID; }
    void SetExternalServerID(const QString& Value) { FExternalServerID = Value; }
    bool UseExportXMLFileMode() const { return FUseExportXMLFileMode; }
    void SetUseExportXMLFileMode(bool Value) { FUseExportXMLFileMode = Value; }
    int OwnerID() const override { return FServerID; }
    QString OwnerName() const override { return FStableName; }
    // The user's data are saved, the stable and its feed list with them as they are (a
    // failure is told); the rest as the whole save writes it (uWholeSave.h).
    bool StoreWithOwner() override;

    // The stored type, except that a stored normal stable reads as a model stable while
    // IsModelHorseStable is set.
    TStableType StableType() const;
    void SetStableType(TStableType Value);
    TStableType StoredStableType() const { return FStableType; }
    int StableIcon20pix() const;
    int StableHorseIcon20Pix(const THorse& Horse) const;

    // ---- owned parts
    THorseCollection& HorseCollection() const { return *FHorseCollection; }
    THorseGroups& HorseGroups() const { return *FHorseGroups; }
    TFeedList& StableFeedList() const { return *FStableFeedList; }
    // The diary: one byte array (UTF-8 text); the text view reads and writes the same bytes.
    QByteArray& StableDiaryRTF() { return FStableDiary; }
    const QByteArray& StableDiaryRTF() const { return FStableDiary; }
    QString StableDiaryText() const { return QString::fromUtf8(FStableDiary); }
    void SetStableDiaryText(const QString& Value);

    int NumberOfMeals = 0;
    QStringList MealHours; // seconds after midnight as decimal text, one per meal
    bool IsModelHorseStable = false;
    int StartChecksum = 0;
    QString QuickFeedListName;
    bool frmStallChildAktiv = false;
    QString OwnerEmail;

    // ---- horses
    // The stable owns Horse from now on (the views are told); returns its key.
    int AddHorse(std::unique_ptr<THorse> AHorse);
    THorse* GetHorse(const QString& HorseName) const;
    bool HasHorse(const QString& HorseName) const;
    int GetHorseID(const QString& HorseName) const;

    int ActiveHorseCount() const;
    int ArchivedHorseCount() const;
    QStringList ActiveHorseList() const;
    QStringList ArchivedHorseList() const;
    // All names, sorted without regard to case.
    QStringList TotalHorseNameList() const;

    // ---- making, importing, copying and deleting horses (uStableHorseOps.cpp)
    // A horse described in the new-horse dialog, named uniquely, created on the server
    // when online (the stable first when it has no server ID) and added (the views are
    // told); null when the user cancels or a server create fails (the user is told). The
    // caller opens its window.
    THorse* CreateNewHorse();
    // Adds the horse of a single-horse file under a free name (the views are told); its
    // ration's feeds join the stable feed list. Created on the server only when online
    // and the stable has a server ID. Null, with a message, when the file does not load.
    THorse* ImportHorse(const QString& FileName);
    THorse* ImportHorseFromXMLExportFile(const QString& FileName) { return ImportHorse(FileName); }
    // Adds a copy of Source (of any stable) named "<name>_(Copy)" made free (the views are
    // told) and opens its window. Raises ELynvaleException with the "could not
    // create" text on any failure; no copy is left behind then.
    THorse* MakeCopyHorse(const THorse& Source);
    // Closes the horse's window unasked, deletes its server copy and its report files and
    // frees it (the views are told); false when no horse has the name. The caller saves the
    // user's data.
    bool DeleteHorse(const QString& HorseName);
    void GetActiveHorsesByCategory(TAnimalCategory AnimalCategory, QStringList& sl) const;
    // Inserts the active pregnant horses into sl by ascending mating date.
    void GetFoalingList(QStringList& sl) const;
    int QuarantinedHorseCount() const;
    int VisibleHorseScreenCount() const;
    // One line per active horse with a pending treatment, by planned date.
    void GetPlannedHorseTreatmentsInfo(QStringList& sl) const;

    // ---- change checksum and server
    // Meal hours (non-integers count 0), the character codes of name and owner, the
    // server ID, the number of meals and 4; summed unsigned, wrapped to 32 bits.
    int CheckSumNow() const;
    void UpdateServerIfRequired();
    TServerOperationResult ServerCreate();
    // Sends the stable to its server copy: only online and with a server ID; true on success.
    bool ServerUpdate();
    void ClearServerIDs();
    void PostStableMobileHtmlReport(const QString& HTMLReport);

    // ---- window and views
    // Opens the stable's window (or brings it forward).
    void ShowfrmStableInfo();
    // Tells the register's notifier that What of the stable changed (the commands that
    // change the stable's horses, meals or model switch call it once they are done).
    void NotifyChanged(TStableChanges What);

    // ---- feed lists and meal hours
    // The translated "FeedListTxt", "_" and the stable's name.
    QString GetStableFeedListName() const;
    void SetFeedListName();
    void InitializeFeedListWithGuarantyFeeds();
    void RemoveIllegalFeeds(TIllegalFeedsMode Mode);
    // The own-stable rule for one horse's ration; answers how many feeds went.
    int RemoveIllegalFeeds(THorse& Horse);
    bool IsFeedInUseByHorses(int FeedID) const;
    // What BroadcastFeedprice tells as it goes: each horse's price before, in its ration and
    // in its open window's last saved version (the same without a window), and the file's write.
    struct TFeedpriceNotes {
        std::function<void(const THorse& Horse, double Before, double StoredBefore)> HorsePrice;
        std::function<void()> BeforeFile;
        std::function<void()> AfterFile;
    };
    // Sets the price in the rations of the active horses holding the feed, then saves the
    // stable's local file (a failed save is told; the old file stays).
    void BroadcastFeedprice(int FeedID, double NewPrice, const TFeedpriceNotes& Notes = {});
    // What all active horses eat a day, at the stable's prices; rebuilt on every call.
    TFeedList& StableFeedRequirementsList();
    double StableFeedCostPerDay();
    TFeedList& LastSelectedDiet() const { return *FLastSelectedHorseDiet; }
    void SetLastSelectedDiet(const TFeedList& FeedList);
    // The stable's copy of its quick feed list, refreshed from the user's lists.
    TFeedList& QuickFeedList();
    void SetActiveQuickFeedList(const QString& FeedListName);
    void InitializeMealhours();
    QString MealsReportText() const;
    bool StableHasHorseWithMeals() const;

    // ---- the Stable element and the stable's files (uStableXML.cpp)
    // The element in normal form (export form while UseExportXMLFileMode is set).
    void AsXML(QStringList& sl, int Indent) const;
    // The same into Bytes, the diary's Base64 text made and written a piece at a time with
    // Flush between the pieces (false ends with false), so that it is never held whole.
    // What may raise runs before anything is written: a stable that raises writes nothing.
    bool WriteXML(TUtf8Lines& Bytes, int Indent, const std::function<bool()>& Flush) const;
    // Fills the stable from a Stable element of either form; raises EConvertError on a
    // ServerID, FeedID or Count that is no integer.
    void LoadFromXMLNode(const TXmlNode& StableNode);
    // Values the last LoadFromXMLNode could not read and left out, one line each:
    // "HorseGroups/<group>/<activity>/StartDate: <text>".
    const QStringList& UnreadValues() const { return FUnreadValues; }
    // The export form at Indent + 2: feeds the stable uses carried along, no server IDs
    // written (the stable and its horses keep theirs). A stable's file: what an open window
    // can still decline as that window last stored it (TStableFileScope).
    void AsExportXML(QStringList& sl, int Indent);
    // The export form written as WriteXML writes (the backup's: everything as in memory).
    bool WriteExportXML(TUtf8Lines& Bytes, int Indent, const std::function<bool()>& Flush);
    // Declaration and the normal-form element, by a stable's file's rule
    // (TStableFileScope); raises ELynvaleException on a failed save (the old file stays).
    void Savetofile(const QString& FileName) const;
    void SaveAsLocalFile() const;
    // Returns the file name.
    QString SaveAsExportFile(bool Silent);
    // True when the file parses and its document element is Stable.
    static bool IsXMLExportFile(const QString& FileName);
    QString StableFilePath() const;
    QString StableObjectFileName() const;
    QString StableFileName() const;
    QString ExportImportFileName() const;
    QString StableExportImportHorseFilePrefix() const;
    // {"name": ..., "meal_times": [{"index": 1, "seconds": 28800}, ...]}
    QString ServerPayload() const;

private:
    // AsXML's lines; with DiaryLine the diary's line is left without its value and
    // DiaryLine gets its number.
    void XMLLines(QStringList& sl, int Indent, qsizetype* DiaryLine) const;
    // Writes the export form through Write: the stable's feed list holds the export's
    // entries and UseExportXMLFileMode is set while it runs.
    void InExportForm(const std::function<void()>& Write);

    QString FStableName;
    QString FStableOwner;
    std::unique_ptr<THorseCollection> FHorseCollection;
    QByteArray FStableDiary;
    std::unique_ptr<TFeedList> FStableFeedList;
    std::unique_ptr<TFeedList> FLastSelectedHorseDiet;
    std::unique_ptr<TFeedList> FQuickFeedList;
    std::unique_ptr<TFeedList> FCumulatedStableFeedList;
    bool FUseExportXMLFileMode = false;
    QString FPreSelectedBreedGlobalName;
    TStableType FStableType = stNormalStable;
    int FServerID = 0;
    QString FExternalServerID;
    std::unique_ptr<THorseGroups> FHorseGroups;
    QStringList FUnreadValues;
    // Children of the Stable element that this version does not read, written back in place.
    TXmlKeptElements FKeptElements;
};
