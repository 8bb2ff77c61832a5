// The main window's stand-alone answers: those of a program without a main window, over
// the stable collection (nothing opens, empty answers), and the role lookups that fall
// back to them.
#include "register/seams/MainWindowServices.h"

#include "foundation/core/ProgramEnd.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/uNameRoutines.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>

namespace {

// One object answers for all seven role interfaces, so every role lookup that finds no registered
// role lands on this same instance. Its answers read or change only the global stable collection.
class TStandAloneMainWindow final : public IProgramWindow,
                                    public IMainWindowMessages,
                                    public IStableRegister,
                                    public IRegisterSearch,
                                    public ITreeSelection,
                                    public IMainWindowFeeds,
                                    public IBackupFiles {
public:
    void InitialiserMain2() override {}
    void btnStartHelpClick() override {}
    void SetAutosaveEnabled(bool) override {}
    // Nothing to ask without a main window: the program ends.
    bool CloseProgram() override
    {
        EndProgram(0);
        return true;
    }
    void Oversett() override {}
    int VisibleStableScreenCount() override { return 1; }
    // Stable goes to the collection inside a unique_ptr, so ownership passes out of the caller's
    // hands. A null pointer is ignored.
    void AddStableToRunningLynvale(TStable* Stable) override
    {
        if (Stable)
            GStableCollection().AddStable(std::unique_ptr<TStable>(Stable));
    }
    void DeleteHorseByNode(THorse*, TStable*) override {}
    void DeleteStableByNode(TStable*) override {}
    // This is a linear search with exact, case-sensitive comparison, and the first match wins. For
    // example, "Oak" does not find a stable named "oak". It gives nullptr when no stable matches.
    TStable* GetStable(const QString& StableName) override
    {
        for (TStable* stable : GStableCollection().Stables())
            if (stable->Name() == StableName)
                return stable;
        return nullptr;
    }
    void GetStableNames(QStringList& sl) override
    {
        for (const TStable* stable : GStableCollection().Stables())
            sl << stable->Name();
    }
    bool StableNameExists(const QString& StableName) override { return GetStable(StableName) != nullptr; }
    // Without a main window the export always reports failure, and the out string is left
    // untouched.
    bool MakeExportBackupFile(const QString&, QString*) override { return false; }
    void LoadVarnholdBackupFile(const QString&, const QString&) override {}


    // The message goes both to the server log, with a prefix that tells info from error, and to
    // the user notifier.
    void ShowInfoToUser(const QString& Msg) override
    {
        ServerLog(QStringLiteral("USER INFO: ") + Msg);
        UserNotifier().ShowMessage(Msg);
    }
    void ShowErrorToUser(const QString& Msg) override
    {
        ServerLog(QStringLiteral("USER ERROR: ") + Msg);
        UserNotifier().ShowMessage(Msg);
    }
    void ShowRetryOverlay(int Attempt, int Max) override
    {
        // The retry is only logged: Attempt 2 and Max 5 log "Retry 2/5". With no overlay shown,
        // hiding it has nothing to do.
        ServerLog(QStringLiteral("Retry %1/%2").arg(Attempt).arg(Max));
    }
    void HideRetryOverlay() override {}
    // No main window, so no horse window is active.
    void ShowReportCenter() override { UserNotifier().ShowMessage(NoHorseForReportsText()); }

    void BootTvAllFromStablesXMLFile() override {}
    void ManageAutomaticBackup(TAutomaticBackupType) override {}
    int StableCount() override { return static_cast<int>(GStableCollection().Stables().size()); }
    // Unlike StableCount, which counts every stable, this sums only each stable's active horses.
    int HorseCount() override
    {
        int n = 0;
        for (const TStable* stable : GStableCollection().Stables())
            n += stable->ActiveHorseCount();
        return n;
    }
    int FeedListCount(int) override { return 0; }
    // The tree of the stand-alone answers: the stable collection's stables and their
    // active horses, in collection order.
    void GetHorseSearchListForAllStables(QStringList& HorseList) override
    {
        // Each entry is the horse name, two spaces and the stable in brackets, e.g. "Blaze
        // [Oak]". Entries are appended, so whatever HorseList already held stays.
        for (const TStable* stable : GStableCollection().Stables())
            for (const QString& horse : stable->ActiveHorseList())
                HorseList << horse + QStringLiteral("  [") + stable->Name() + QStringLiteral("]");
    }
    void GetHorseOwnerSearchList(QStringList& sl) override
    {
        // Owners are taken only from active horses that have a non-empty owner. The sort and
        // de-duplication then run over the whole list, including entries present before the call.
        for (const TStable* stable : GStableCollection().Stables())
            for (const QString& name : stable->ActiveHorseList())
                if (const THorse* horse = stable->GetHorse(name); horse && !horse->HorseOwner.isEmpty())
                    sl << horse->HorseOwner;
        SortStringListUnique(sl);
    }
    void GetStableOwnerSearchList(QStringList& sl) override
    {
        for (const TStable* stable : GStableCollection().Stables())
            if (!stable->StableOwner().isEmpty())
                sl << stable->StableOwner();
        SortStringListUnique(sl);
    }
    void GetOneHorseOwnersHorseSearchList(const QString& HorseOwnerName, QStringList& sl) override
    {
        // This list is cleared first, unlike the two lists above. The owner match is exact (==),
        // whereas the stable-owner list below compares with CompareNamesAsciiNoCase.
        sl.clear();
        for (const TStable* stable : GStableCollection().Stables())
            for (const QString& name : stable->ActiveHorseList())
                if (const THorse* horse = stable->GetHorse(name); horse && horse->HorseOwner == HorseOwnerName)
                    sl << name + QStringLiteral("  [") + stable->Name() + QStringLiteral("]");
        SortStringListUnique(sl);
    }
    void GetOneOwnersStableSearchList(const QString& StableOwnerName, QStringList& sl) override
    {
        sl.clear();
        for (const TStable* stable : GStableCollection().Stables())
            if (CompareNamesAsciiNoCase(stable->StableOwner(), StableOwnerName) == 0)
                sl << stable->Name();
        SortStringListUnique(sl);
    }
    TStable* FindStableNode(const QString& StableName) override { return GetStable(StableName); }
    THorse* FindHorseNode(TStable* Stable, const QString& HorseName) override
    {
        if (!Stable)
            return nullptr;
        THorse* horse = Stable->GetHorse(HorseName);
        // An archived horse counts as not found, even when GetHorse returns it.
        return horse && !horse->IsArchived() ? horse : nullptr;
    }
    // No tree, so no window opens.
    void OpenTreeNode(TStable*, THorse*) override {}
    THorse* GetHorseByServerID(int ID) override
    {
        // Only active horses are searched, in collection order, and the first horse with that
        // server ID wins.
        for (const TStable* stable : GStableCollection().Stables())
            for (const QString& name : stable->ActiveHorseList())
                if (THorse* horse = stable->GetHorse(name); horse && horse->ServerID() == ID)
                    return horse;
        return nullptr;
    }

    // No window to ask: the update is not taken.
    bool ShowProgramUpdateWindow() override { return false; }
};

TStandAloneMainWindow& StandAloneMainWindow()
{
    // A function-local static, built on first use: the whole program shares this one instance.
    static TStandAloneMainWindow standAlone;
    return standAlone;
}

// The registered role, else the stand-alone answers.
template <class TRole>
TRole& MainWindowRole(TRole* TMainWindowRoles::*Member)
{
    // Member picks one role's pointer from the registered roles. A null pointer means no main
    // window registered that role, so the stand-alone object is cast to the requested interface,
    // which it derives from. For example, with Messages unset but Search set, MainWindowMessages()
    // reaches the stand-alone logger while RegisterSearch() reaches the registered object.
    TRole* registered = RegisteredMainWindowRoles().*Member;
    return registered ? *registered : static_cast<TRole&>(StandAloneMainWindow());
}

} // namespace

IProgramWindow& ProgramWindow() { return MainWindowRole(&TMainWindowRoles::Program); }

namespace {

// The close that waits for the event loop lives while this does; none waits without it.
std::unique_ptr<QObject>& WaitingClose()
{
    static std::unique_ptr<QObject> waiting;
    // The reset is registered once, on the first call. It destroys a pending close's object, and
    // because that object is the timer's context, Qt then does not run the queued close.
    static const bool registered = RegisterProgramStateReset([] { WaitingClose().reset(); });
    (void)registered;
    return waiting;
}

} // namespace

void PostProgramClose(const QString& Why)
{
    // Only one close can be pending at a time. While the waiting object exists, later calls return
    // at once and their message is not shown.
    if (WaitingClose())
        return;
    UserNotifier().ShowMessage(Why);
    WaitingClose() = std::make_unique<QObject>();
    // With a zero timeout the close runs only once control returns to the event loop, after the
    // message has been shown.
    QTimer::singleShot(0, WaitingClose().get(), [] {
        // The object is taken out of the holder before CloseProgram runs, so a later
        // PostProgramClose is accepted again. The event loop frees the object afterwards rather
        // than at once.
        WaitingClose().release()->deleteLater();
        // Without a registered program role, this is the stand-alone CloseProgram, which ends the
        // program with code 0.
        ProgramWindow().CloseProgram();
    });
}
// Each accessor looks up its role again on every call, so a role registered later takes effect on
// the next call.
IMainWindowMessages& MainWindowMessages() { return MainWindowRole(&TMainWindowRoles::Messages); }
IStableRegister& StableRegister() { return MainWindowRole(&TMainWindowRoles::Stables); }
IRegisterSearch& RegisterSearch() { return MainWindowRole(&TMainWindowRoles::Search); }
ITreeSelection& TreeSelection() { return MainWindowRole(&TMainWindowRoles::Selection); }
IMainWindowFeeds& MainWindowFeeds() { return MainWindowRole(&TMainWindowRoles::Feeds); }
IBackupFiles& BackupFiles() { return MainWindowRole(&TMainWindowRoles::Backups); }
