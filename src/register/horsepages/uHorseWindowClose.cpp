#include "uHorseWindowClose.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/uLogs.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/xml/XmlNode.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/common/RegisterTexts.h"
#include "register/horse/HorseFieldsOutsideChecksum.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseTreatmentsPage.h"
#include "register/seams/IStableRegister.h"
#include "register/stable/HorseDict.h"
#include "register/stable/uStable.h"
#include "register/stable/uCommitScope.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "register/stable/uWholeSave.h"
#include "register/treatments/uTreatments.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QTimer>

#include <exception>

namespace {

IHorseCloseAsker*& AskerSlot()
{
    static IHorseCloseAsker* asker = nullptr;
    static const bool registered = RegisterProgramStateReset([] { asker = nullptr; });
    (void)registered;
    return asker;
}

// Runs Step; a failure is told and the caller goes on.
void Guarded(const std::function<void()>& Step)
{
    try {
        Step();
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    } catch (...) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")));
    }
}

// Whether Stable holds Horse itself (not another horse of the same name); its key or -1.
int KeyOf(const TStable* Stable, const THorse* Horse)
{
    if (!Stable || !Horse)
        return -1;
    for (int key : Stable->HorseCollection().Keys())
        if (Stable->HorseCollection().GetHorse(key) == Horse)
            return key;
    return -1;
}

// The sessions of the open horse windows.
QList<THorseWindowSession*>& OpenHorseSessions()
{
    static QList<THorseWindowSession*> sessions;
    static const bool registered = RegisterProgramStateReset([] { sessions.clear(); });
    (void)registered;
    return sessions;
}

int NextActivityKey()
{
    static int next = 0;
    return ++next;
}

// A change to a horse's ration from outside: an open window of the horse takes it into
// its last saved version too.
void TakeRationChangeInOpenWindow(THorse& Horse, const TRationChange& Change)
{
    for (THorseWindowSession* session : OpenHorseSessions())
        if (session->Horse() == &Horse) {
            session->RationTakesChange(Change);
            return;
        }
    Change(*Horse.FeedList);
}

// A committed change of a horse: an open window of the horse takes it into its last saved
// version too.
void TakeCommittedChangeInOpenWindow(THorse& Horse, const std::function<void(THorse&)>& Change)
{
    for (THorseWindowSession* session : OpenHorseSessions())
        if (session->Horse() == &Horse) {
            session->TakesCommittedChange(Change);
            return;
        }
    Change(Horse);
}

// The whole save's question: the last saved version of a horse that an open window holds
// a change to.
bool WriteDeclinableHorse(const THorse& Horse, QStringList& sl, int Indent)
{
    for (const THorseWindowSession* session : OpenHorseSessions())
        if (session->Horse() == &Horse)
            return session->WriteLastSavedWhenChanged(sl, Indent);
    return false;
}

QStringList HorseLines(const THorse& Horse)
{
    QStringList lines;
    Horse.HorseAsXML(lines, 0);
    return lines;
}

// The treatment's element, as the list compares its treatments.
QStringList TreatmentLines(const TTreatment& Treatment)
{
    QStringList lines;
    Treatment.AsXML(lines, 4);
    return lines;
}

// The server's identities are the program's: a window's "No" does not give them back.
struct TServerIdentity {
    int HorseID = 0;
    QString HorseExtID;
    int RationID = 0;
    QString RationExtID;
    explicit TServerIdentity(const THorse& Horse)
        : HorseID(Horse.ServerID()), HorseExtID(Horse.ExternalServerID()),
          RationID(Horse.FeedList ? Horse.FeedList->ServerID() : 0),
          RationExtID(Horse.FeedList ? Horse.FeedList->ExternalServerID() : QString())
    {
    }
    void GiveTo(THorse& Horse) const
    {
        Horse.SetServerID(HorseID);
        Horse.SetExternalServerID(HorseExtID);
        if (Horse.FeedList) {
            Horse.FeedList->SetServerID(RationID);
            Horse.FeedList->SetExternalServerID(RationExtID);
        }
    }
};

} // namespace

IHorseCloseAsker* HorseCloseAsker() { return AskerSlot(); }
void SetHorseCloseAsker(IHorseCloseAsker* Asker) { AskerSlot() = Asker; }

QStringList HorseCloseChoiceTexts()
{
    return {TranslateText(QStringLiteral("YesTxt")),
            TranslateText(QStringLiteral("NoTxt")) + QStringLiteral(". ") +
                TranslateText(QStringLiteral("KeepLastSavedVersionTxt")),
            TranslateText(QStringLiteral("CancelTxt")), TranslateText(QStringLiteral("DeleteHorseTxt"))};
}

THorseWindowSession::THorseWindowSession(THorse* Horse) : FHorse(Horse)
{
    if (FHorse && FHorse->OwnerStablePtr) {
        FHorseID = KeyOf(FHorse->OwnerStablePtr, FHorse);
        FActivity = FHorseID < 0;
    } else if (FHorse) {
        // A horse without stable keys its snapshots apart too.
        FActivity = false;
    }
    if (FActivity || !FHorse || !FHorse->OwnerStablePtr)
        FActivityKey = NextActivityKey();
    SaveStartSnapshot();
    OpenHorseSessions() << this;
    SetHorseRationTaker(&TakeRationChangeInOpenWindow);
    SetDeclinableHorseWriter(&WriteDeclinableHorse);
}

THorseWindowSession::~THorseWindowSession() { OpenHorseSessions().removeAll(this); }

QStringList THorseWindowSession::LastSavedLines() const
{
    if (!FLastSaved)
        return {};
    // Written with the identities the server gave meanwhile.
    if (FHorse)
        TServerIdentity(*FHorse).GiveTo(*FLastSaved);
    return HorseLines(*FLastSaved);
}

bool THorseWindowSession::WriteLastSavedWhenChanged(QStringList& sl, int Indent) const
{
    if (!FLastSaved || !Changed())
        return false;
    const QString in = XmlIndent(Indent);
    for (const QString& line : LastSavedLines())
        sl << in + line;
    return true;
}

void THorseWindowSession::WriteLastSavedSnapshot()
{
    const QString fileName = FTempSaved ? TempSnapshotFileName() : StartSnapshotFileName();
    QStringList file = LastSavedLines();
    file.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QString error;
    if (SaveFileAtomically(fileName, LinesAsUtf8BomBytes(file), &error))
        return;
    // The version in memory is the one "keep last saved" goes back to.
    QFile::remove(fileName);
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + KCRLF + fileName + KCRLF + error);
}

bool THorseWindowSession::SaveUserData(const QString& Origin, const QStringList* OwnLines) const
{
    // This window's horse is written as it is (or as OwnLines); every other horse that an
    // open window can still decline, as that window last saved it.
    const TOwnStoreScope own(FHorse, OwnLines);
    return GStableCollection().SaveUserData(Origin);
}

TStable* THorseWindowSession::Stable() const { return FHorse ? FHorse->OwnerStablePtr : nullptr; }

QString THorseWindowSession::SnapshotFileName(const QString& Kind) const
{
    const TStable* stable = Stable();
    const QString stableName = stable && !stable->Name().isEmpty() ? SafeFileNamePart(stable->Name()) : QString();
    // Keys of stable horses are plain numbers; any other horse's key is not.
    const QString key = FHorseID >= 0 ? QString::number(FHorseID) : QStringLiteral("activity%1").arg(FActivityKey);
    return TPreferences::TempFolder() + stableName + u'_' + key + u'_' + Kind + QStringLiteral(".xml");
}

QString THorseWindowSession::StartSnapshotFileName() const { return SnapshotFileName(QStringLiteral("start")); }
QString THorseWindowSession::TempSnapshotFileName() const { return SnapshotFileName(QStringLiteral("temp")); }

bool THorseWindowSession::SaveSnapshot(bool Temp, bool Tell)
{
    if (!FHorse)
        return false;
    QStringList sl = HorseLines(*FHorse);
    // The horse as written is the last saved version, also where the file cannot be written.
    if (std::unique_ptr<THorse> saved = HorseFromLines(sl))
        FLastSaved = std::move(saved);
    FLastSavedDiary = FHorse->DiaryStream();
    FTempSaved = Temp;
    const QString fileName = Temp ? TempSnapshotFileName() : StartSnapshotFileName();
    sl.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QString error;
    if (SaveFileAtomically(fileName, LinesAsUtf8BomBytes(sl), &error))
        return true;
    // An older file would be taken for the version in memory.
    QFile::remove(fileName);
    if (Tell)
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + KCRLF + fileName + KCRLF + error);
    else
        ErrorLog(QStringLiteral("Horse snapshot kept in memory only: ") + fileName + QStringLiteral(": ") + error);
    return false;
}

// At opening the user has done nothing yet: a snapshot kept in memory only is not told.
bool THorseWindowSession::SaveStartSnapshot() { return SaveSnapshot(false, false); }
bool THorseWindowSession::SaveTempSnapshot() { return SaveSnapshot(true, true); }

void THorseWindowSession::DeleteSnapshotFiles()
{
    for (const QString& name : {StartSnapshotFileName(), TempSnapshotFileName()})
        if (QFile::exists(name))
            QFile::remove(name);
}

bool THorseWindowSession::SaveCommand(const std::function<void()>& ControlsToHorse)
{
    if (!FHorse)
        return false;
    try {
        if (ControlsToHorse)
            ControlsToHorse();
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
        return false;
    }
    TStable* stable = Stable();
    // A horse of a stable in the register is saved in the register's file; any other horse
    // (none in the program's tree) has only its snapshot.
    const bool inRegister = stable && GStableCollection().Stables().contains(stable);
    if (inRegister) {
        if (FHorse->FeedList)
            Guarded([stable, this] { stable->SetLastSelectedDiet(*FHorse->FeedList); });
        bool saved = false;
        Guarded([&saved, this] { saved = SaveUserData(QStringLiteral("Horse save command")); });
        if (!saved)
            return false; // the save told why; the changes still count
        // The last saved version, also where the snapshot file could not be written (told).
        SaveTempSnapshot();
    } else if (!SaveTempSnapshot()) {
        return false;
    }
    FHorse->ChecksumStart = FHorse->CheckSumNow();
    UserNotifier().ShowMessage(FHorse->GetName() + u' ' + TranslateTextLowerFirst(QStringLiteral("SavedTxt")) +
                               u':' + KCRLF + (inRegister ? UserDataFileName() : TempSnapshotFileName()));
    return true;
}

bool THorseWindowSession::StoreTreatment(const TTreatment* Original, const TTreatment& Values)
{
    if (!FHorse)
        return false;
    const TTreatmentList& list = FHorse->TreatmentList;
    const TTreatment* original = Original ? list.FindTreatment(Original) : nullptr;
    if (Original && !original)
        return false; // no longer in the list: nothing is stored
    // The stored treatment in the last saved version: the same occurrence of the same
    // values there (the edited treatment may be stored already, or still new).
    QStringList originalLines;
    int occurrence = 0;
    if (original) {
        originalLines = TreatmentLines(*original);
        for (int i = 0; i < list.Count() && list.GetTreatment(i) != original; ++i)
            occurrence += TreatmentLines(*list.GetTreatment(i)) == originalLines ? 1 : 0;
    }
    StoreHorseTreatment(*FHorse, original, Values);

    TStable* stable = Stable();
    if (!stable || !GStableCollection().Stables().contains(stable) || !FLastSaved)
        return false; // no register to hold it: it counts as a change
    // The last saved version with this treatment stored.
    std::unique_ptr<THorse> next = HorseFromLines(LastSavedLines());
    if (!next)
        return false;
    TTreatmentList& stored = next->TreatmentList;
    TTreatment* target = nullptr;
    for (int i = 0, seen = 0; !originalLines.isEmpty() && i < stored.Count() && !target; ++i)
        if (TreatmentLines(*stored.GetTreatment(i)) == originalLines && seen++ == occurrence)
            target = stored.GetTreatment(i);
    if (target) {
        target->TransferValuesFromTreatment(Values);
    } else {
        auto fresh = std::make_unique<TTreatment>();
        fresh->TransferValuesFromTreatment(Values);
        stored.AddTreatment(std::move(fresh));
    }
    const QStringList lines = HorseLines(*next);
    bool saved = false;
    Guarded([&saved, &lines, this] { saved = SaveUserData(QStringLiteral("Horse treatment"), &lines); });
    if (!saved)
        return false; // the save told why; the treatment still counts as a change
    FLastSaved = std::move(next);
    WriteLastSavedSnapshot();
    return true;
}

void THorseWindowSession::TakesCommittedChange(const std::function<void(THorse&)>& Change)
{
    if (!FHorse || !Change)
        return;
    const auto before = static_cast<quint32>(FHorse->CheckSumNow());
    Change(*FHorse);
    FHorse->ChecksumStart = static_cast<int>(static_cast<quint32>(FHorse->ChecksumStart) +
                                             static_cast<quint32>(FHorse->CheckSumNow()) - before);
    if (!FLastSaved)
        return;
    Change(*FLastSaved);
    WriteLastSavedSnapshot();
}

void THorseWindowSession::RationTakesChange(const TRationChange& Change)
{
    if (!FHorse || !FHorse->FeedList || !Change)
        return;
    TakesCommittedChange([&Change](THorse& Horse) {
        if (Horse.FeedList)
            Change(*Horse.FeedList);
    });
}

bool THorseWindowSession::Changed() const
{
    if (!FHorse)
        return false;
    return FHorse->CheckSumNow() != FHorse->ChecksumStart ||
           (FLastSaved && !FieldsOutsideChecksumChanged(*FHorse, *FLastSaved).isEmpty());
}

void THorseWindowSession::MarkSaved()
{
    if (!FHorse)
        return;
    FHorse->ChecksumStart = FHorse->CheckSumNow();
    SaveTempSnapshot();
    FSavedForClose = true;
}

THorseCloseOutcome THorseWindowSession::FormCloseQuery(const std::function<void()>& ControlsToHorse)
{
    // 1. Nothing to ask without a horse or a stable.
    TStable* stable = Stable();
    if (!FHorse || !stable)
        return hoClose;
    // What is typed but not yet stored counts as a change.
    if (ControlsToHorse)
        Guarded(ControlsToHorse);
    if (stable->ServerID() < 1) {
        // 2. The stable is not on the server: offered once per close.
        if (ServerOnline() && !(FSavedForClose && !Changed())) {
            const QString text = TranslateText(QStringLiteral("StableTxt")) + u' ' +
                                 TranslateTextLowerFirst(QStringLiteral("NotOnServerTxt")) + QStringLiteral(". ") +
                                 TranslateText(QStringLiteral("SaveTxt")) + u'?';
            if (UserNotifier().Ask(TDialogKind::YesNo, stable->Name(), text) == TDialogAnswer::Yes) {
                // The stable's server ID is in the file before the close goes on.
                const TCommitScope commit(QStringLiteral("Horse FormCloseQuery ServerCreateStable "));
                Guarded([stable] { stable->ServerCreate(); });
            }
        }
    } else if (!Changed()) {
        // 3. Unchanged, stable on the server.
        Guarded([this] { FHorse->EnsureRationOnServer(); });
        DeleteSnapshotFiles();
        return hoClose;
    }
    return AskSaveChangedHorse({});
}

void THorseWindowSession::SendRation()
{
    TFeedList* ration = FHorse->FeedList.get();
    if (!ration || FHorse->ServerID() <= 0)
        return;
    if (ration->CheckSumNow() == ration->StartChecksum) {
        FHorse->EnsureRationOnServer();
        return;
    }
    if (ration->ServerID() == 0)
        FHorse->CreateRationOnServer();
    if (!ServerOnline() || ration->ServerID() == 0)
        return;
    if (!FHorse->ServerUpdateRation(ration->ServerID()))
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + u' ' +
                                   TranslateNoun(QStringLiteral("RationTxt")) + u' ' + IdText(ration->ServerID()) +
                                   u' ' + TranslateTextLowerFirst(QStringLiteral("NotOnServerTxt")));
}

THorseCloseOutcome THorseWindowSession::AskSaveChangedHorse(const std::function<void()>& ControlsToHorse)
{
    if (!Changed()) {
        DeleteSnapshotFiles();
        return hoClose;
    }
    // Nothing goes to the server or to the file before the answer.
    const bool allowDelete = !FActivity;
    QStringList choices = HorseCloseChoiceTexts();
    if (!allowDelete)
        choices.removeLast();
    THorseCloseChoice choice = hcSave;
    if (IHorseCloseAsker* asker = HorseCloseAsker())
        choice = asker->AskSaveChangedHorse(FHorse->Name(), choices, allowDelete);
    if (choice == hcDelete && !allowDelete)
        choice = hcSave;
    switch (choice) {
    case hcCancel:
        return hoStay;
    case hcDelete:
        DeleteSnapshotFiles();
        return hoDelete;
    case hcKeepLastSaved:
        Guarded([this] { KeepLastSavedVersion(); });
        CommitHorse(false);
        break;
    case hcSave:
        if (ControlsToHorse)
            Guarded(ControlsToHorse);
        // A save that failed (told) keeps the window and the change: the user can make
        // room and close again.
        if (!CommitHorse(true))
            return hoStay;
        break;
    }
    return hoClose;
}

void THorseWindowSession::KeepLastSavedVersion()
{
    if (!FLastSaved)
        return;
    const TServerIdentity identity(*FHorse);
    const QString file = FTempSaved ? TempSnapshotFileName() : StartSnapshotFileName();
    if (QFile::exists(file)) {
        FHorse->LoadFromFile(file);
    } else {
        // The version in memory is the snapshot itself: nothing is wrong with the horse's data.
        QDomDocument document;
        if (LoadXmlDocumentFromText(LastSavedLines().join(KCRLF), document))
            FHorse->LoadFromXMLNode(TXmlNode(document.documentElement()));
    }
    identity.GiveTo(*FHorse);
    // The plain diary is no part of the element: what was typed into it goes too.
    FHorse->DiaryStream() = FLastSavedDiary;
}

bool THorseWindowSession::CommitHorse(bool Saved)
{
    TStable* stable = Stable();
    // The stable remembers the feeds of a ration the user saved; a kept last version was
    // remembered when it was saved.
    if (Saved && stable && FHorse->FeedList)
        Guarded([stable, this] { stable->SetLastSelectedDiet(*FHorse->FeedList); });
    // The ration as the user answered goes to the server: a changed one is sent (a failure
    // told), an unchanged one made sure of.
    Guarded([this] { SendRation(); });
    bool written = false;
    Guarded([&written, this] { written = SaveUserData(QStringLiteral("Horse FormCloseQuery")); });
    if (!written && Saved)
        return false;
    DeleteSnapshotFiles();
    FHorse->CreatedNowByUser = false;
    return written;
}

void HorseTakesCommittedChange(THorse& Horse, const std::function<void(THorse&)>& Change)
{
    if (Change)
        TakeCommittedChangeInOpenWindow(Horse, Change);
}

void RemoveHorseAfterClose(THorse* Horse, TStable* Stable)
{
    if (!Horse || !Stable)
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [Horse, Stable] {
        // The horse may have gone meanwhile: only a horse the stable still holds is removed.
        if (!GStableCollection().Stables().contains(Stable) || KeyOf(Stable, Horse) < 0)
            return;
        Guarded([Horse, Stable] { StableRegister().DeleteHorseByNode(Horse, Stable); });
    });
}
