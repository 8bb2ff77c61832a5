/*
 * Keeps the register's stables under random integer keys, finds them by key or by name without
 * regard to case, and writes them either streamed one stable at a time into UserData.xml or as one
 * line list. Also picks names that are free both locally and on the server for stables, horses and
 * rations, and registers a stable, then its horses, then their rations on the server. Save
 * failures go through UserDataSavedOrTold, which hands them to the innermost TUserDataFailureHold
 * or shows them to the user. Only the global collection tells the register's notifier, writes the
 * kept user-data elements and opens a whole-save scope per stable.
 */
#include "uStableCollection.h"

#include "foundation/text/ComRut.h"
#include "register/stable/HorseDict.h"
#include "register/seams/IRegisterServerMirror.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramState.h"
#include "register/common/RegisterTexts.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/uNameRoutines.h"
#include "register/stable/uStable.h"
#include "register/stable/uUserData.h"
#include "register/stable/uWholeSave.h"
#include "register/stable/uUserDataSaveSoon.h"
#include "register/notify/uRegisterNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"

#include <QFileInfo>

#include <optional>
#include <random>

namespace {

// One generator for the keys of every collection, seeded once from random_device on first use.
std::mt19937& CollectionKeyGenerator()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

const QString kCollectionDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");


// Saves Bytes, or tells the user that the old file stays.
bool SaveBytes(const QString& FileName, const QByteArray& Bytes)
{
    QString error;
    const bool saved = SaveFileAtomically(FileName, Bytes, &error);
    // The failure goes through UserDataSavedOrTold, so while a TUserDataFailureHold is active the
    // message goes to it instead of a dialog.
    return UserDataSavedOrTold(saved, FileName, error);
}

bool SaveLines(const QString& FileName, const QStringList& Lines) { return SaveBytes(FileName, LinesAsUtf8BomBytes(Lines)); }

// Two translated texts, each with a lower-case first letter, joined by a space and ending in a
// colon; Register puts it after the stable or horse name in its error lines.
QString FailurePhrase()
{
    return TranslateTextLowerFirst(QStringLiteral("CouldNotBeSavedTxt")) + QStringLiteral(" ") +
           TranslateTextLowerFirst(QStringLiteral("OnServerTxt")) + QStringLiteral(":");
}

}

TStableCollection::TStableCollection() = default;

TStableCollection::~TStableCollection() = default;

int TStableCollection::AddStable(std::unique_ptr<TStable> Stable)
{
    // Keys run 0..MaxKey, so MaxKey + 1 stables fill the register; with exactly MaxKey stables one
    // key is still free and the probe below finds it.
    if (TotalCount() > MaxKey)
        throw ELynvaleException(T("RegisterIsFullTxt").arg(TotalCount()));
    std::uniform_int_distribution<int> draw(0, MaxKey);
    int key = draw(CollectionKeyGenerator());
    // While fewer than half the keys are taken, each draw hits a free key more often than not, so
    // redrawing ends quickly. Example with MaxKey 9: up to 4 stables redraw; from the 5th on, a
    // start of 8 with 8 and 9 taken wraps to 0.
    if (TotalCount() < (MaxKey + 1) / 2) {
        while (HasStable(key))
            key = draw(CollectionKeyGenerator());
    } else {
        // Nearly full: the first free key from a random start, so adding always ends.
        while (HasStable(key))
            key = (key + 1) % (MaxKey + 1);
    }
    // Appended, so FStables keeps adding order, which is also the order the saves write.
    FStables.emplace_back(key, std::move(Stable));
    TellRegisterChanged();
    return key;
}

void TStableCollection::RemoveStable(const TStable* Stable)
{
    // A null pointer or a stable this collection does not hold is ignored, with no notification.
    if (!Stable)
        return;
    for (auto it = FStables.begin(); it != FStables.end(); ++it) {
        if (it->second.get() == Stable) {
            // The views let go of it while it is still alive, then it goes.
            std::unique_ptr<TStable> leaving = std::move(it->second);
            FStables.erase(it);
            TellRegisterChanged();
            return;
        }
    }
}

void TStableCollection::TellRegisterChanged()
{
    // Other collections, such as GServerStableCollection, change silently.
    if (this == &GStableCollection())
        RegisterNotifier().NotifyRegisterChanged();
}

TStable* TStableCollection::GetStable(int ID) const
{
    // Linear search; null when no entry has the key.
    for (const auto& entry : FStables)
        if (entry.first == ID)
            return entry.second.get();
    return nullptr;
}

TStable* TStableCollection::GetStable(const QString& Name) const
{
    // With two names that differ only by case, the stable added first is found.
    for (const auto& entry : FStables)
        if (entry.second->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return entry.second.get();
    return nullptr;
}

QString TStableCollection::GetStableName(int ID) const
{
    const TStable* stable = GetStable(ID);
    return stable ? stable->Name() : QString();
}

void TStableCollection::GetStableList(QStringList& sl) const
{
    // Cleared first, then handed to SortStringListUnique, so the result is not in the collection's
    // order.
    sl.clear();
    for (const auto& entry : FStables)
        sl << entry.second->Name();
    SortStringListUnique(sl);
}

void TStableCollection::GetStableIDList(QStringList& sl) const
{
    // Appends to sl without clearing it, unlike GetStableList; keys come in adding order.
    for (const auto& entry : FStables)
        sl << QString::number(entry.first);
}

QList<TStable*> TStableCollection::Stables() const
{
    // The collection keeps ownership; a pointer stops being valid once RemoveStable takes its
    // stable.
    QList<TStable*> stables;
    for (const auto& entry : FStables)
        stables << entry.second.get();
    return stables;
}

// ---- names ---------------------------------------------------------------------------

QString TStableCollection::GetUniqueStableName(const QString& ProposedName, const TStable* LeaveOut)
{
    QStringList local;
    // Local names always come from the global collection, not from this one; LeaveOut's own name
    // is left out so a stable may keep its name.
    for (const TStable* s : GStableCollection().Stables())
        if (s != LeaveOut)
            local << s->Name();
    QStringList server;
    // A new stable (no LeaveOut) avoids every server stable name. An existing one skips the server
    // entry carrying its own server ID, so its own server copy does not block its name; with no
    // server ID (0 or less) it skips nothing.
    if (!LeaveOut) {
        ServerGetListOfStableNames(UserAccount().UserID, server);
    } else {
        TNameIdPairList pairs;
        RegisterServerMirror().ServerGetListOfStables(UserAccount().UserID, pairs);
        for (const TNameIdPair& pair : pairs)
            if (LeaveOut->ServerID() <= 0 || pair.ID != LeaveOut->ServerID())
                server << pair.Name;
    }
    return GetUniqueName(ProposedName, &local, &server);
}

QString TStableCollection::GetUniqueHorseName(TStable& Stable, const QString& ProposedName)
{
    // Every horse of the stable counts, archived ones included.
    const QStringList local = Stable.TotalHorseNameList();
    QStringList server;
    ServerGetListOfHorseNames(UserAccount().UserID, Stable, server);
    return GetUniqueName(ProposedName, &local, &server);
}

QString TStableCollection::GetUniqueFeedListName(THorse& Horse, const QString& ProposedName)
{
    // An empty proposal falls back to the translated "RationTxt".
    const QString proposal = ProposedName.isEmpty() ? TranslateText(QStringLiteral("RationTxt")) : ProposedName;
    ServerLog(QStringLiteral("[RationName] AUTO  Horse=\"%1\" Proposed=\"%2\"").arg(Horse.Name(), proposal));
    QStringList server;
    RegisterServerMirror().UpdateServerRationNames(Horse, server);
    // No local list: only the horse's server ration names count.
    const QStringList local;
    const QString name = GetUniqueName(proposal, &local, &server);
    ServerLog(QStringLiteral("[RationName] AUTO RESULT  Horse=\"%1\" Name=\"%2\"").arg(Horse.Name(), name));
    return name;
}

QString TStableCollection::GetUniqueFeedListNameWithUserInput(THorse& Horse, const TNameConflictAsker& Asker)
{
    // A horse without a feed list starts from an empty name.
    const QString current = Horse.FeedList ? Horse.FeedList->FeedListName : QString();
    const QStringList local = {current};
    QStringList server;
    RegisterServerMirror().UpdateServerRationNames(Horse, server);
    const QString suggested = GetUniqueName(current, &local, &server);
    ServerLog(QStringLiteral("[RationName] USERINPUT  Horse=\"%1\" Original=\"%2\" Suggested=\"%3\"")
                  .arg(Horse.Name(), current, suggested));
    // Both names, both lists and Asker go to ResolveNameConflict; its answer is logged and
    // returned.
    const QString name = ResolveNameConflict(current, suggested, local, server, Asker);
    ServerLog(QStringLiteral("[RationName] USERINPUT RESULT  Horse=\"%1\" Final=\"%2\"").arg(Horse.Name(), name));
    return name;
}

// ---- UserData.xml --------------------------------------------------------------------

namespace {

TUserDataFailureHold*& ActiveHold()
{
    // The innermost active hold. Each hold keeps the one before it in FOuter and puts it back when
    // destroyed, so holds nest and must end in reverse order of creation.
    static TUserDataFailureHold* hold = nullptr;
    return hold;
}

} // namespace

TUserDataFailureHold::TUserDataFailureHold(std::function<void(const QString& Message)> Take)
    : FTake(std::move(Take)), FOuter(ActiveHold())
{
    ActiveHold() = this;
}

TUserDataFailureHold::~TUserDataFailureHold() { ActiveHold() = FOuter; }

TUserDataFailureHold* TUserDataFailureHold::Active() { return ActiveHold(); }

bool UserDataSavedOrTold(bool Saved, const QString& FileName, const QString& Error)
{
    if (Saved)
        return true;
    // Three parts joined by KCRLF: the translated save failure text, the file name and the error
    // text.
    const QString message =
        TranslateText(QStringLiteral("CouldNotSaveUserDataTxt")) + KCRLF + FileName + KCRLF + Error;
    // With a hold active, the message is logged and given to the hold instead of being shown;
    // false either way.
    if (const TUserDataFailureHold* hold = TUserDataFailureHold::Active()) {
        ErrorLog(message);
        hold->Take(message);
        return false;
    }
    UserNotifier().ShowMessage(message);
    return false;
}

bool TStableCollection::SaveUserData(const QString& Origin)
{
    // While the loading flag is set, nothing is written and false is returned, so a register still
    // being loaded does not overwrite UserData.xml.
    if (UserDataLoading())
        return false;
    const QString fileName = TPreferences::UserDataFolder() + QStringLiteral("UserData.xml");
    // Always the global collection, whichever collection this is called on.
    const bool saved = GStableCollection().SaveStableCollectionToLocalDisk(fileName);
    ServerLog(Origin + QStringLiteral(" ") +
              QStringLiteral("UserData Saved File size: %1 KB").arg(QFileInfo(fileName).size() / 1024.0, 0, 'f', 1));
    return saved;
}

bool TStableCollection::SaveStableCollectionToLocalDisk(const QString& FileName)
{
    ServerLog(QStringLiteral("Saving StableCollection to Local disk"));
    // A save asked for to come later is this one.
    if (this == &GStableCollection())
        CancelUserDataSaveSoonBefore(FileName);
    // One stable at a time through one buffer into the file: neither the text nor the bytes
    // of the whole file are ever held.
    const auto write = [&](QIODevice& Device) {
        TUtf8Lines bytes;
        const auto flush = [&] { return bytes.WriteOut(Device); };
        LocalDiskHead(bytes);
        for (const auto& entry : FStables)
            if (!LocalDiskStable(*entry.second, bytes, flush) || !flush())
                return false;
        // The tail is written only after every stable went through.
        LocalDiskTail(bytes);
        return flush();
    };
    QString error;
    const bool saved = SaveFileThroughWriter(FileName, write, &error);
    return UserDataSavedOrTold(saved, FileName, error);
}

void TStableCollection::LocalDiskHead(TUtf8Lines& Bytes) const
{
    Bytes.Line(kCollectionDeclaration);
    Bytes.Line(XmlIndent(2) + XmlOpenTag(QStringLiteral("StableCollection")));
    // Kept user-data elements go at indent 4, once before the stables (true) and once after them
    // (false).
    if (this == &GStableCollection())
        AddUserDataKeptElements(Bytes, 4, true);
}

bool TStableCollection::LocalDiskStable(TStable& Stable, TUtf8Lines& Bytes, const std::function<bool()>& Flush) const
{
    // Forces the normal form; a stable left in export mode would otherwise write the export
    // element into the register's file.
    Stable.SetUseExportXMLFileMode(false);
    // The register's own file is the whole save.
    std::optional<TWholeSaveScope> wholeSave;
    // The scope lives until WriteXML returns, for the global collection only.
    if (this == &GStableCollection())
        wholeSave.emplace();
    return Stable.WriteXML(Bytes, 4, Flush);
}

void TStableCollection::LocalDiskTail(TUtf8Lines& Bytes) const
{
    if (this == &GStableCollection())
        AddUserDataKeptElements(Bytes, 4, false);
    // Written so that an abnormal end still leaves a file every XML reader accepts.
    Bytes.Line(XmlCloseTag(QStringLiteral("StableCollection")));
}

void TStableCollection::Savetofile(const QString& FileName)
{
    // Cancels a pending save unconditionally, unlike the streamed save; the whole text is built in
    // memory, with a blank line after each stable, no kept elements, and a failure only told,
    // never returned.
    CancelUserDataSaveSoonBefore(FileName);
    QStringList sl;
    sl << kCollectionDeclaration << XmlOpenTag(QStringLiteral("StableCollection"));
    for (const auto& entry : FStables) {
        entry.second->SetUseExportXMLFileMode(false);
        entry.second->AsXML(sl, 2);
        sl << QString();
    }
    sl << XmlCloseTag(QStringLiteral("StableCollection"));
    SaveLines(FileName, sl);
}

void TStableCollection::AsXML(QStringList& sl, int Indent) const
{
    // Writes no closing tag; the caller must close the StableCollection element.
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("StableCollection"));
    for (const auto& entry : FStables)
        entry.second->AsXML(sl, Indent + 2);
}

// ---- registration --------------------------------------------------------------------

TServerOperationResult TStableCollection::Register(TStable& Stable, QStringList* ErrorList)
{
    TServerOperationResult result;
    result.Init(seCreate);
    // Offline nothing is tried and the seCreate-initialised result comes back unchanged.
    if (!ServerOnline())
        return result;
    // Without ErrorList failures are only returned. With it: the translated "Error!", what plus
    // FailurePhrase, the server's message when withMessage, then the status code's text.
    const auto fail = [&](const QString& what, const TServerOperationResult& r, bool withMessage) {
        if (!ErrorList)
            return;
        *ErrorList << TranslateText(QStringLiteral("ErrorTxt")) + QStringLiteral("!") << what + QStringLiteral(" ") + FailurePhrase();
        if (withMessage)
            *ErrorList << r.ErrorMessage;
        *ErrorList << CodeText(r.StatusCode);
    };
    // The stable is created first, only when it has no server ID, so every horse below is created
    // under a stable that has its ID.
    if (Stable.ServerID() == 0) {
        result = Stable.ServerCreate();
        if (!result.Success) {
            fail(TranslateText(QStringLiteral("StableTxt")) + QStringLiteral(": ") + Stable.Name(), result, true);
            return result;
        }
        Stable.SetServerID(result.ServerID);
    }
    // Pointers are gathered first, so the server calls below run outside ForEach.
    for (THorse* horse : [&] {
             QList<THorse*> horses;
             Stable.HorseCollection().ForEach([&](THorse& h) { horses << &h; });
             return horses;
         }()) {
        // A horse that has a server ID is skipped whole, its ration included.
        if (horse->ServerID() != 0)
            continue;
        // Set before the adoption and the create, which both get the horse with its owner stable.
        horse->OwnerStablePtr = &Stable;
        // A horse that takes over a server copy of the same name is not created, and its ration is
        // left alone.
        if (horse->AdoptServerCopyByName())
            continue;
        result = RegisterServerMirror().ServerCreateHorse(UserAccount().UserID, Stable, *horse);
        // The first failure ends registration; later horses stay unregistered and the failing
        // result is returned.
        if (!result.Success) {
            fail(TranslateText(QStringLiteral("HorseTxt")) + QStringLiteral(": ") + horse->Name(), result, true);
            return result;
        }
        horse->SetServerID(result.ServerID);
        if (!horse->FeedList)
            continue;
        // The ration keeps the name the user gave it, made unique among the horse's server rations.
        horse->FeedList->FeedListName =
            GServerStableCollection().GetUniqueFeedListName(*horse, horse->FeedList->FeedListName);
        // A ration is created only when it has no server ID and the horse is fed.
        if (horse->FeedList->ServerID() == 0 && horse->IsFed()) {
            result = horse->ServerHorseRationCreate();
            if (!result.Success) {
                fail(TranslateText(QStringLiteral("HorseTxt")) + QStringLiteral(": ") + horse->Name() + QStringLiteral(".") +
                         TranslateText(QStringLiteral("RationTxt")),
                     result, false);
                return result;
            }
            horse->FeedList->SetServerID(result.ServerID);
        }
    }
    // The last server call's result, or the initialised one when nothing needed doing.
    return result;
}

// Errors are not collected; the second overload collects them and drops the result.
TServerOperationResult TStableCollection::RegisterStableAndHorses(TStable& Stable) { return Register(Stable, nullptr); }

void TStableCollection::RegisterStableAndHorses(TStable& Stable, QStringList& ErrorList) { Register(Stable, &ErrorList); }

// ---- server operations ---------------------------------------------------------------

TServerOperationResult TStableCollection::ServerCreateStable(int UserID, TStable& Stable)
{
    // These server calls forward unchanged to RegisterServerMirror.
    return RegisterServerMirror().ServerCreateStable(UserID, Stable);
}

bool TStableCollection::ServerUpdateStable(int UserID, int StableID, TStable& Stable)
{
    return RegisterServerMirror().ServerUpdateStable(UserID, StableID, Stable);
}

int TStableCollection::ServerPostStableHTMLReport(TStable& Stable, const QString& HTMLReport)
{
    return RegisterServerMirror().ServerPostStableHTMLReport(Stable, HTMLReport);
}

void TStableCollection::ServerGetListOfStableNames(int UserID, QStringList& ServerNames)
{
    RegisterServerMirror().ServerGetListOfStableNames(UserID, ServerNames);
}

void TStableCollection::ServerGetListOfHorseNames(int UserID, TStable& Stable, QStringList& ServerNames)
{
    RegisterServerMirror().ServerGetListOfHorseNames(UserID, Stable, ServerNames);
}

QString TStableCollection::TestReportStables() const
{
    // Four lines joined by CR LF.
    return JoinCrLf({QStringLiteral("TestReport TStableCollection"), QStringLiteral("#Stables = %1").arg(TotalCount()),
                     QStringLiteral("#Active Stables = %1").arg(ActiveCount()),
                     QStringLiteral("#Archived Stables = %1").arg(ArchivedCount())});
}

// ---- globals -------------------------------------------------------------------------

TStableCollection& GStableCollection()
{
    // Held in a unique_ptr so a program state reset can put a fresh empty collection in its place;
    // a reference kept across a reset still points at the old collection.
    static std::unique_ptr<TStableCollection> collection = std::make_unique<TStableCollection>();
    // The reset is registered once, on the first call.
    static const bool resetRegistered =
        RegisterProgramStateReset([] { collection = std::make_unique<TStableCollection>(); });
    (void)resetRegistered;
    return *collection;
}

TStableCollection& GServerStableCollection()
{
    // A plain static, never replaced by a program state reset.
    static TStableCollection collection;
    return collection;
}

bool& UserDataLoading()
{
    // Returned by reference so callers set and clear it; a program state reset sets it back to
    // false.
    static bool loading = false;
    static const bool resetRegistered = RegisterProgramStateReset([] { loading = false; });
    (void)resetRegistered;
    return loading;
}
