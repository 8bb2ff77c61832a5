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
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseTreatmentsPage.h"
#include "register/seams/IStableRegister.h"
#include "register/stable/HorseDict.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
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

// ---- the horse's element as lines: the element at indent 0, its children at indent 2

// The entries [First, Last] of the child element Tag in Lines; false when there is none.
bool ChildElementRange(const QStringList& Lines, const QString& Tag, qsizetype& First, qsizetype& Last)
{
    First = Lines.indexOf(XmlIndent(2) + u'<' + Tag + u'>');
    Last = First < 0 ? -1 : Lines.indexOf(XmlIndent(2) + QStringLiteral("</") + Tag + u'>', First);
    return Last >= 0;
}

QStringList ChildElementLines(const QStringList& Lines, const QString& Tag)
{
    qsizetype first = 0;
    qsizetype last = 0;
    return ChildElementRange(Lines, Tag, first, last) ? Lines.mid(first, last - first + 1) : QStringList();
}

// The child element Tag in Lines replaced by what Rewrite makes of it (read); false, and
// Lines as they were, when there is none or it cannot be read.
bool RewriteChildElement(QStringList& Lines, const QString& Tag,
                         const std::function<QStringList(const TXmlNode&)>& Rewrite)
{
    qsizetype first = 0;
    qsizetype last = 0;
    if (!ChildElementRange(Lines, Tag, first, last))
        return false;
    QDomDocument document;
    if (!LoadXmlDocumentFromText(Lines.mid(first, last - first + 1).join(KCRLF), document))
        return false;
    const QStringList element = Rewrite(TXmlNode(document.documentElement()));
    Lines = Lines.mid(0, first) + element + Lines.mid(last + 1);
    return true;
}

// What the horse's checksum leaves out and its window edits, as Lines hold it: the
// treatment list (with the done dates and the end of the quarantine) and the parents'
// names.
QStringList OutsideChecksum(const QStringList& Lines)
{
    QStringList parts = ChildElementLines(Lines, QStringLiteral("TreatmentList"));
    for (const QString& line : ChildElementLines(Lines, QStringLiteral("AnimalData")))
        if (line.startsWith(XmlIndent(4) + QStringLiteral("<FathersName")) ||
            line.startsWith(XmlIndent(4) + QStringLiteral("<MothersName")))
            parts << line;
    return parts;
}

// The same of the horse as it is now.
QStringList OutsideChecksum(const THorse& Horse)
{
    QStringList lines;
    Horse.Data.AsXML(lines, 2);
    Horse.TreatmentList.AsXML(lines, 2);
    return OutsideChecksum(lines);
}

QStringList TreatmentListLines(const TTreatmentList& List)
{
    QStringList lines;
    List.AsXML(lines, 2);
    return lines;
}

QStringList RationLines(const TFeedList& Ration)
{
    QStringList lines;
    Ration.FeedListAsXML(lines, 2);
    return lines;
}

// The treatment's element, as the list compares its treatments.
QStringList TreatmentLines(const TTreatment& Treatment)
{
    QStringList lines;
    Treatment.AsXML(lines, 4);
    return lines;
}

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
}

THorseWindowSession::~THorseWindowSession() { OpenHorseSessions().removeAll(this); }

const QStringList* THorseWindowSession::LastSavedLines() const
{
    return !FTempXML.isEmpty() ? &FTempXML : &FStartXML;
}

void THorseWindowSession::SetLastSavedLines(const QStringList& Lines)
{
    const bool temp = !FTempXML.isEmpty();
    QStringList& memory = temp ? FTempXML : FStartXML;
    memory = Lines;
    const QString fileName = temp ? TempSnapshotFileName() : StartSnapshotFileName();
    QStringList file = Lines;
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
    // Another open window's horse with changes not yet saved is written as last saved: its
    // changes reach the file only through its own window.
    const THorseLinesInPlace before = THorseCollection::SetHorseLinesInPlace([this, OwnLines](const THorse& Horse) {
        if (OwnLines && &Horse == FHorse)
            return OwnLines;
        for (const THorseWindowSession* other : OpenHorseSessions())
            if (other != this && other->FHorse == &Horse && other->Changed())
                return other->LastSavedLines();
        return static_cast<const QStringList*>(nullptr);
    });
    struct TRestore {
        const THorseLinesInPlace& Before;
        ~TRestore() { THorseCollection::SetHorseLinesInPlace(Before); }
    } restore{before};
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

bool THorseWindowSession::SaveSnapshot(const QString& FileName, QStringList& Memory, QByteArray& Diary, bool Tell)
{
    if (!FHorse)
        return false;
    QStringList sl;
    FHorse->HorseAsXML(sl, 0);
    Memory = sl;
    Diary = FHorse->DiaryStream();
    sl.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QString error;
    if (SaveFileAtomically(FileName, LinesAsUtf8BomBytes(sl), &error))
        return true;
    // An older file would be taken for the version in memory.
    QFile::remove(FileName);
    if (Tell)
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + KCRLF + FileName + KCRLF + error);
    else
        ErrorLog(QStringLiteral("Horse snapshot kept in memory only: ") + FileName + QStringLiteral(": ") + error);
    return false;
}

// At opening the user has done nothing yet: a snapshot kept in memory only is not told.
bool THorseWindowSession::SaveStartSnapshot()
{
    return SaveSnapshot(StartSnapshotFileName(), FStartXML, FStartDiary, false);
}
bool THorseWindowSession::SaveTempSnapshot() { return SaveSnapshot(TempSnapshotFileName(), FTempXML, FTempDiary, true); }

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
    QStringList lines = *LastSavedLines();
    const bool asLastSaved = TreatmentListLines(list) == ChildElementLines(lines, QStringLiteral("TreatmentList"));
    StoreHorseTreatment(*FHorse, original, Values);

    TStable* stable = Stable();
    if (!stable || !GStableCollection().Stables().contains(stable))
        return false; // no register to hold it: it counts as a change
    const bool rewritten = RewriteChildElement(lines, QStringLiteral("TreatmentList"), [&](const TXmlNode& Element) {
        if (asLastSaved)
            return TreatmentListLines(FHorse->TreatmentList);
        TTreatmentList stored;
        stored.LoadFromXMLNode(Element);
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
        return TreatmentListLines(stored);
    });
    if (!rewritten)
        return false;
    bool saved = false;
    Guarded([&saved, &lines, this] { saved = SaveUserData(QStringLiteral("Horse treatment"), &lines); });
    if (!saved)
        return false; // the save told why; the treatment still counts as a change
    SetLastSavedLines(lines);
    return true;
}

void THorseWindowSession::RationTakesChange(const TRationChange& Change)
{
    if (!FHorse || !FHorse->FeedList || !Change)
        return;
    QStringList lines = *LastSavedLines();
    const bool asLastSaved = RationLines(*FHorse->FeedList) == ChildElementLines(lines, QStringLiteral("FeedList"));
    const auto before = static_cast<quint32>(FHorse->CheckSumNow());
    Change(*FHorse->FeedList);
    FHorse->ChecksumStart = static_cast<int>(static_cast<quint32>(FHorse->ChecksumStart) +
                                             static_cast<quint32>(FHorse->CheckSumNow()) - before);
    const bool rewritten = RewriteChildElement(lines, QStringLiteral("FeedList"), [&](const TXmlNode& Element) {
        if (asLastSaved)
            return RationLines(*FHorse->FeedList);
        TFeedList stored;
        stored.LoadFromXMLNode(Element);
        Change(stored);
        return RationLines(stored);
    });
    if (rewritten)
        SetLastSavedLines(lines);
}

bool THorseWindowSession::Changed() const
{
    if (!FHorse)
        return false;
    return FHorse->CheckSumNow() != FHorse->ChecksumStart || OutsideChecksum(*FHorse) != OutsideChecksum(*LastSavedLines());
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
            if (UserNotifier().Ask(TDialogKind::YesNo, stable->Name(), text) == TDialogAnswer::Yes)
                Guarded([stable] { stable->ServerCreate(); });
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
    const QString tempFile = TempSnapshotFileName();
    const QString startFile = StartSnapshotFileName();
    // The version in memory is the snapshot itself: nothing is wrong with the horse's data.
    auto fromMemory = [this](const QStringList& Lines) {
        QDomDocument document;
        if (LoadXmlDocumentFromText(Lines.join(KCRLF), document) &&
            document.documentElement().tagName() == QLatin1String("Horse"))
            FHorse->LoadFromXMLNode(TXmlNode(document.documentElement()));
    };
    const bool temp = QFile::exists(tempFile) || !FTempXML.isEmpty();
    if (QFile::exists(tempFile))
        FHorse->LoadFromFile(tempFile);
    else if (!FTempXML.isEmpty())
        fromMemory(FTempXML);
    else if (QFile::exists(startFile))
        FHorse->LoadFromFile(startFile);
    else if (!FStartXML.isEmpty())
        fromMemory(FStartXML);
    else
        return;
    // The plain diary is no part of the element: what was typed into it goes too.
    FHorse->DiaryStream() = temp ? FTempDiary : FStartDiary;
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
