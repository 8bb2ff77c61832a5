// A stable gains horses (new, imported, copied) and loses them (deleted).
#include "register/stable/uStable.h"

#include "register/stable/HorseDict.h"
#include "register/seams/IHorseWindows.h"
#include "register/seams/IMainWindowMessages.h"
#include "register/seams/INewHorseDialog.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "register/breeds/uBreed.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/stable/uHorseReportFiles.h"
#include "foundation/settings/uLogs.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uCommitScope.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uWholeSave.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

// Builds the label for server error messages: the translated kind, a space, then the name in
// double quotes. For example, KindKey "HorseTxt" and Name Bella give the translation of HorseTxt
// followed by "Bella" in quotes.
QString QuotedName(const QString& KindKey, const QString& Name)
{
    return TranslateText(KindKey) + QStringLiteral(" \"") + Name + u'"';
}

// The horse of a single-horse file; null with *Error when the file does not load or
// holds no horse.
std::unique_ptr<THorse> ReadHorseFile(const QString& FileName, QString* Error)
{
    QDomDocument document;
    QString error;
    // A load or parse failure passes the loader's own error text out through *Error. Error is
    // written without a check, so callers must pass a pointer.
    if (!LoadXmlDocumentFromFile(FileName, document, &error)) {
        *Error = error;
        return nullptr;
    }
    const QDomElement root = document.documentElement();
    // Any other root is refused, with the tag in angle brackets as the error. For example, a file
    // whose root is Stable gives "<Stable>".
    if (root.tagName() != QLatin1String("Horse")) {
        *Error = QStringLiteral("<%1>").arg(root.tagName());
        return nullptr;
    }
    // The horse comes back detached: no owner stable is set here. Callers give it a name, an owner
    // and server IDs as they need.
    auto horse = std::make_unique<THorse>();
    horse->LoadFromXMLNode(root);
    return horse;
}

// Takes Horse out of Stable again: its server copy goes (online, when it has one), then
// the horse is freed.
void TakeOut(TStable& Stable, THorse* Horse)
{
    // The server copy is deleted before the local removal, and only when online with a positive
    // server ID. The server's answer is not checked.
    if (ServerOnline() && Horse->ServerID() > 0)
        GServerStableCollection().ServerDeleteHorse(UserAccount().UserID, Horse->ServerID());
    // The key is found by comparing identities over a copy of the key list. A horse that is not in
    // the collection is left alone, and no change is notified.
    const QList<int> keys = Stable.HorseCollection().Keys();
    for (int key : keys)
        if (Stable.HorseCollection().GetHorse(key) == Horse) {
            Stable.HorseCollection().RemoveHorse(key);
            Stable.NotifyChanged(TStableChange::Horses);
            return;
        }
}

} // namespace

THorse* TStable::CreateNewHorse()
{
    TCommitScope commit(QStringLiteral("CreateNewHorse "));
    // Until AddHorse, owned holds the horse. Every early return before it (a cancelled dialog or a
    // server failure) frees the horse and adds nothing to the stable.
    auto owned = std::make_unique<THorse>();
    THorse* horse = owned.get();
    bool added = false;
    try {
        // The server collection checks the name both against this stable and against the server's
        // horse names.
        const QString unique =
            GServerStableCollection().GetUniqueHorseName(*this, TranslateText(QStringLiteral("MyHorseTxt")));
        horse->SetName(unique);
        horse->OwnerStablePtr = this;
        horse->CreatedNowByUser = true;
        horse->SetCreatedDate(ClockToday());
        horse->InitializeNewHorse();
        horse->SyncToStableMealHours();

        INewHorseDialog* dialog = NewHorseDialog();
        // A missing dialog counts as a cancel.
        if (!dialog || !dialog->ShowfrmNewHorse(*horse))
            return nullptr;
        // Only a name the user changed in the dialog is made unique again; the suggestion from
        // above is unique already.
        if (horse->Name() != unique)
            horse->SetName(GServerStableCollection().GetUniqueHorseName(*this, horse->Name()));
        if (horse->FeedList->FeedListName.isEmpty())
            horse->FeedList->FeedListName = TranslateText(QStringLiteral("RationTxt"));

        // Offline, the horse is added without a server ID. Online, the stable must exist on the
        // server before a horse can be created under it. A failure at either step shows the error
        // and returns null without adding.
        if (ServerOnline()) {
            if (ServerID() <= 0) {
                const TServerOperationResult r = ServerCreate();
                if (!r.Success) {
                    MainWindowMessages().ShowErrorToUser(ServerResultMessage(r, QuotedName(QStringLiteral("StableTxt"), Name())));
                    return nullptr;
                }
            }
            const TServerOperationResult r =
                GServerStableCollection().ServerCreateHorse(UserAccount().UserID, *this, *horse);
            if (!r.Success) {
                MainWindowMessages().ShowErrorToUser(ServerResultMessage(r, QuotedName(QStringLiteral("HorseTxt"), horse->Name())));
                return nullptr;
            }
        }

        // AddHorse takes ownership, so owned is empty after it. From here on, added tells the
        // catch to take the horse out of the stable, not only out of the server.
        AddHorse(std::move(owned));
        added = true;
        commit.Commit();

        // The quick feed list's feeds go into the new ration. They are selected, transferred, then
        // deselected so the quick list keeps no selection.
        if (!QuickFeedListName.isEmpty()) {
            TFeedList& quick = QuickFeedList();
            quick.SelectAllFeeds();
            horse->FeedList->TransferSelectedFeedInfos(quick);
            quick.ClearFeedSelections();
        }

        // A breed picture is used only when the breed names an image file and that file is found,
        // letter case ignored, in the breed images folder.
        if (const TBreed* breed = horse->GetBreed(); breed && !breed->ImageFileName().isEmpty()) {
            const QString picture = FindFileIgnoringCase(TPreferences::BreedImagesFolder(), breed->ImageFileName());
            if (!picture.isEmpty()) {
                horse->Data.ImageFileName = picture;
                horse->Data.HorseImageSource = hiBreedHorse;
            }
        }
        return horse;
    } catch (...) {
        // An added horse is taken out of both the server and the stable. Otherwise only a server
        // copy already made is deleted, and owned frees the horse as the stack unwinds. The
        // exception is then rethrown.
        if (added)
            TakeOut(*this, horse);
        else if (ServerOnline() && horse->ServerID() > 0)
            GServerStableCollection().ServerDeleteHorse(UserAccount().UserID, horse->ServerID());
        throw;
    }
}

THorse* TStable::ImportHorse(const QString& FileName)
{
    QString error;
    // The file is read before any commit scope opens, so a bad file only shows its message and
    // returns null.
    std::unique_ptr<THorse> owned = ReadHorseFile(FileName, &error);
    if (!owned) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorInHorseDataTxt")) + KCRLF + FileName + KCRLF + KCRLF
                                   + error);
        return nullptr;
    }
    TCommitScope commit(QStringLiteral("ImportHorse "));
    THorse* horse = owned.get();
    // Server IDs from the file are cleared, so the import is not taken for a horse the server
    // holds already.
    horse->ClearServerIDs();
    // A blank or all-space name in the file falls back to the translated default proposal.
    const QString proposal = horse->Name().trimmed().isEmpty() ? TranslateText(QStringLiteral("MyHorseTxt")) : horse->Name();
    horse->SetName(GServerStableCollection().GetUniqueHorseName(*this, proposal));
    horse->OwnerStablePtr = this;
    horse->FeedList->SelectAllFeeds();
    AddHorse(std::move(owned));
    commit.Commit();
    // The name after adding is kept, so a rename made by the server's creation can be noticed
    // below.
    const QString added = horse->Name();

    // The list's open window keeps the feeds through its Yes and its No.
    const QList<int> feeds = horse->FeedList->FeedIDs();
    // Each ration feed missing from the stable feed list is added to it with zero amount and zero
    // price.
    FeedListTakesChange(StableFeedList(), [&feeds](TFeedList& List) {
        for (int feedID : feeds)
            if (!List.HasFeedID(feedID))
                List.Add(feedID, std::make_unique<TFeedInfo>(0.0, 0.0));
    });
    // The file's ration name is replaced by the translated default.
    horse->FeedList->FeedListName = TranslateText(QStringLiteral("RationTxt"));

    // A stable not yet on the server brings its horses along when it is registered.
    if (ServerOnline() && ServerID() > 0 && horse->ServerCreate(ServerID()).Success)
        horse->EnsureRationOnServer();
    // A name the server took already: the horse came back renamed.
    if (horse->Name() != added)
        NotifyChanged(TStableChange::Horses);
    return horse;
}

THorse* TStable::MakeCopyHorse(const THorse& Source)
{
    // Saved after a copy the server refused is taken out again.
    TCommitScope commit(QStringLiteral("CopyHorse "));
    THorse* copy = nullptr;
    try {
        // The copy is made by a round trip through CopyHorse.xml in the temp folder; each copy
        // overwrites that same file.
        const QString fileName = TPreferences::TempFolder() + QStringLiteral("CopyHorse.xml");
        // What the source's open window can still decline stays out of the copy.
        SaveHorseFileAsStored(Source, fileName);
        QString error;
        std::unique_ptr<THorse> owned = ReadHorseFile(fileName, &error);
        if (!owned)
            throw ELynvaleException(error);
        // The proposal is the source's name plus "_(Copy)", for example Bella gives
        // "Bella_(Copy)". Clearing the server IDs makes the copy get its own when created.
        owned->SetName(GServerStableCollection().GetUniqueHorseName(*this, Source.Name() + QStringLiteral("_(Copy)")));
        owned->ClearServerIDs();
        copy = owned.get();
        AddHorse(std::move(owned));
        commit.Commit();
        const QString added = copy->Name();

        // The server copy is made only when the stable is on the server. A refusal is thrown into
        // the catch below, which removes the copy again.
        if (ServerOnline() && ServerID() > 0) {
            const TServerOperationResult r = copy->ServerCreate(ServerID());
            if (!r.Success)
                throw ELynvaleException(TranslateText(QStringLiteral("CouldNotSaveTxt")) + u' '
                                        + TranslateNoun(QStringLiteral("HorseTxt")) + u' '
                                        + TranslateTextLowerFirst(QStringLiteral("OnServerTxt")) + KCRLF + r.ErrorMessage);
            copy->EnsureRationOnServer();
        }
        if (copy->Name() != added)
            NotifyChanged(TStableChange::Horses);
        // The copy's window opens only after every step succeeded.
        copy->ShowfrmHorseInfo();
        return copy;
    } catch (const std::exception& e) {
        // Any std::exception, including one from writing or reading the temp file, is logged with
        // its text. The caller only receives the generic "could not create" message.
        ServerLog(QStringLiteral("[CopyHorse] ERROR  \"%1\"  %2").arg(Source.Name(), QString::fromStdString(e.what())));
        // A copy the server refused is not left in the stable without a node.
        if (copy)
            TakeOut(*this, copy);
        throw ELynvaleException(TranslateText(QStringLiteral("CouldNotCreateTxt")) + u' '
                                + TranslateNoun(QStringLiteral("HorseTxt")) + u'-'
                                + TranslateTextLowerFirst(QStringLiteral("CopyTxt")) + QStringLiteral(".."));
    }
}

bool TStable::DeleteHorse(const QString& HorseName)
{
    // An unknown name gives a negative key, so no horse is found and the result is false.
    const int key = GetHorseID(HorseName);
    THorse* horse = key >= 0 ? HorseCollection().GetHorse(key) : nullptr;
    if (!horse)
        return false;
    // Resetting the checksum makes the open window see no unsaved changes, so it closes without
    // asking. It is told before the horse is removed.
    if (IHorseWindows* windows = HorseWindows(); windows && windows->HasHorseWindow(horse)) {
        // The window goes without asking to save.
        horse->ChecksumStart = horse->CheckSumNow();
        windows->HorseFreed(horse);
    }
    TCommitScope commit(QStringLiteral("DeleteHorse "));
    // The server copy is deleted whenever the horse has a server ID; the answer is not checked.
    if (horse->ServerID() > 0)
        horse->ServerDelete();
    // Reports are deleted while the horse is still alive, since RemoveHorse comes next.
    DeleteReports(*horse);
    HorseCollection().RemoveHorse(key);
    NotifyChanged(TStableChange::Horses);
    commit.Commit();
    return true;
}
