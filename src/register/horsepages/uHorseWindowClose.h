#pragma once
// What a horse window does headless while it is open and when it closes: its two
// snapshot files of the horse (at opening and at the last save command), the close
// question with its four choices and the commit that follows a save or a keep.
//
// The window owns one THorseWindowSession per horse. The four-way choice comes from the
// registered close asker (the window library installs its dialog; tests install a fake).

#include "register/horse/uHorseTakenChanges.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class THorse;
class TStable;
class TTreatment;

// The choices of the save question, in the order they are offered.
enum THorseCloseChoice { hcSave = 0, hcKeepLastSaved = 1, hcCancel = 2, hcDelete = 3 };

class IHorseCloseAsker {
public:
    virtual ~IHorseCloseAsker() = default;
    // Asks what to do with Horse's changes; Choices are the texts of the offered choices
    // in THorseCloseChoice order (the delete choice left out when AllowDelete is false).
    // Closing the question without OK (Escape) answers hcCancel.
    virtual THorseCloseChoice AskSaveChangedHorse(const QString& HorseName, const QStringList& Choices,
                                                  bool AllowDelete) = 0;
};

// The registered asker; null until one is registered (the save choice applies then).
IHorseCloseAsker* HorseCloseAsker();
void SetHorseCloseAsker(IHorseCloseAsker* Asker);

// The texts of the four choices, translated.
QStringList HorseCloseChoiceTexts();

// How a close request ends.
enum THorseCloseOutcome {
    hoClose,  // the window closes; the horse stays
    hoStay,   // cancelled: the window stays open with its data
    hoDelete, // the window closes, then the horse is removed (RemoveHorseAfterClose)
};

class THorseWindowSession {
public:
    // Horse (not owned) as the window opens: its key in its stable is found, and the
    // start snapshot is written.
    explicit THorseWindowSession(THorse* Horse);
    ~THorseWindowSession();
    THorseWindowSession(const THorseWindowSession&) = delete;
    THorseWindowSession& operator=(const THorseWindowSession&) = delete;

    THorse* Horse() const { return FHorse; }
    // The horse's stable; null without one.
    TStable* Stable() const;
    // A horse that is no member of its stable's horses (a horse group's model horse):
    // it cannot be deleted and has no tree node.
    bool IsActivityHorse() const { return FActivity; }
    // The horse's key among its stable's horses; -1 for an activity horse or no stable.
    int HorseID() const { return FHorseID; }

    QString StartSnapshotFileName() const;
    QString TempSnapshotFileName() const;
    // Writes the snapshot of the horse as it is now, which becomes the last saved version;
    // that is kept in memory too, so a failed write loses nothing. False when the file could
    // not be written: told for the temp snapshot, only logged for the start snapshot (the
    // window is just opening).
    bool SaveStartSnapshot();
    bool SaveTempSnapshot();
    // Deletes both snapshot files that exist.
    void DeleteSnapshotFiles();

    // The window's save command: ControlsToHorse copies the window's controls into the
    // horse; the register's own file is written through the register's save, then the
    // temp snapshot (the version the close's "keep last saved" returns to). Only when that
    // file was written is the checksum re-based and the user told what was saved (the
    // horse and the file); a failure is told and the changes still count. True when saved.
    bool SaveCommand(const std::function<void()>& ControlsToHorse = {});

    // The treatment editor's store: Values go into the horse's treatments (a new treatment
    // when Original is null, else into the treatment Original names), and at once into the
    // register's file as the horse was last saved with that treatment; the horse's other
    // changes are not written. The last saved version then holds the treatment, so "keep
    // last saved" keeps it. A failed save is told and the treatment still counts as a
    // change. True when the register's file holds the treatment.
    bool StoreTreatment(const TTreatment* Original, const TTreatment& Values);

    // A change to the horse that is committed at once (a price passed on to its ration, a
    // rename): the horse and the last saved version take it, and the checksum's reference moves
    // by what it changed, so the horse counts as changed exactly when it did before and the
    // window's "No" keeps it.
    void TakesCommittedChange(const std::function<void(THorse&)>& Change);
    void RationTakesChange(const TRationChange& Change);

    // Whether the close asks: the checksum differs from the reference, or a field the
    // checksum leaves out (HorseFieldsOutsideChecksum) differs from the last saved version.
    bool Changed() const;

    // For the register's whole save: when the horse has changed, its last saved element at
    // Indent into sl (with the server's identities of the horse as it is now), and true.
    bool WriteLastSavedWhenChanged(QStringList& sl, int Indent) const;

    // The close request. ControlsToHorse copies the window's controls into the horse first.
    // Each step is guarded: a failure is told and the close goes on.
    THorseCloseOutcome FormCloseQuery(const std::function<void()>& ControlsToHorse = {});

    // The window's controls were stored by a command that saves them and closes the window
    // next: the horse as it is now is the last saved version (reference and snapshot), and
    // that close asks no question while nothing changed since.
    void MarkSaved();

    // The window lets go of its horse (it is freed or removed); later calls do nothing.
    void LetGo() { FHorse = nullptr; }

private:
    THorseCloseOutcome AskSaveChangedHorse(const std::function<void()>& ControlsToHorse);
    void SendRation();
    void KeepLastSavedVersion();
    // Saved: the user's changes were kept (else the last saved version was restored).
    // Whether the register's file was written; a failed save of kept changes leaves the
    // snapshots and the horse's state for the window that stays open.
    bool CommitHorse(bool Saved);
    QString SnapshotFileName(const QString& Kind) const;
    // The start snapshot, or the temp snapshot when Temp; a failure told when Tell.
    bool SaveSnapshot(bool Temp, bool Tell);
    // The horse's element as last saved (at the last save command, else at opening), with
    // the server's identities of the horse as it is now.
    QStringList LastSavedLines() const;
    // The last saved version, changed in memory, into its snapshot file.
    void WriteLastSavedSnapshot();
    // The register's whole save, with this window's horse as it is, or as OwnLines when given.
    bool SaveUserData(const QString& Origin, const QStringList* OwnLines = nullptr) const;

    THorse* FHorse;
    int FHorseID = -1;
    bool FActivity = false;
    bool FSavedForClose = false;
    int FActivityKey = 0;
    // The horse as last saved, and its plain diary, which the horse's element does not hold.
    std::unique_ptr<THorse> FLastSaved;
    QByteArray FLastSavedDiary;
    // The last saved version is the temp snapshot's (a save command), else the start's.
    bool FTempSaved = false;
};

// Horse takes Change, committed at once; while its window is open, that window's last saved
// version takes it too (TakesCommittedChange).
void HorseTakesCommittedChange(THorse& Horse, const std::function<void(THorse&)>& Change);

// After the window of Horse has gone: removes Horse from Stable through the main window
// (server copy, tree node, stable, report files) and lets an open stable window refill
// its horse lists. Runs from the event loop, and only while Stable still holds Horse.
void RemoveHorseAfterClose(THorse* Horse, TStable* Stable);
