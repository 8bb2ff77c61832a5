/*
 * Reads export files back into the running data: stable, horse, feed-list and whole
 * stable-collection files. Stable, feed-list and collection files are parsed into a DOM document,
 * and stable and feed-list files are loaded under an import scope for their feeds; stables are
 * then registered on the server and placed in the tree. Commit scopes bundle the saves of the
 * stable and horse imports. After the imports the user-feed list is refilled from the feed
 * collection, so feeds carried in by the files show up. Failures are told per file through
 * UserNotifier, and the loop moves on.
 */
#include "uExternalImports.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/uLogs.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/xml/XMLRoutines.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "register/horse/uHorse.h"
#include "register/seams/IProgramWindow.h"
#include "register/stable/uCommitScope.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "shell/commands/uFeedUpdate.h"
#include "shell/commands/uMainCommands.h"
#include "shell/tree/uMainTree.h"

#include <QDomDocument>
#include <QSet>

#include <exception>
#include <memory>

namespace {


// The user's feed catalogue from the server; the one held stays when the answer fails.
void RefreshUserFeedCatalogue()
{
    // Nothing happens offline or without a feed collection; otherwise the catalogue is filled
    // again for the signed-in user's ID.
    if (ServerOnline() && GFeedCollection())
        GFeedCollection()->PopulateUserFeedPropertiesDictionary(UserAccount().UserID);
}

void ShowErrorLines(const QStringList& Errors)
{
    // An empty list shows nothing; otherwise the errors are shown in one message, one per line.
    if (!Errors.isEmpty())
        UserNotifier().ShowMessage(Errors.join(KCRLF));
}

// Registers Stable on the server and shows what went wrong.
void RegisterStable(TStable& Stable)
{
    QStringList errors;
    GServerStableCollection().RegisterStableAndHorses(Stable, errors);
    ShowErrorLines(errors);
}

// Disables autosave for its lifetime; on again when it goes, however the import ended.
class TAutosaveOffScope {
public:
    TAutosaveOffScope() { ProgramWindow().SetAutosaveEnabled(false); }
    // The destructor runs on every way out of the import, early returns and the caught exception
    // included; it always turns autosave on, even if it was off before the scope.
    ~TAutosaveOffScope() { ProgramWindow().SetAutosaveEnabled(true); }
    // Copying is disabled so only one object turns autosave back on.
    TAutosaveOffScope(const TAutosaveOffScope&) = delete;
    TAutosaveOffScope& operator=(const TAutosaveOffScope&) = delete;
};

}

QString ImportDialogFilter(TImportFileKind Kind)
{
    const QString allXml = QStringLiteral(";;All XML files (*.XML *.xml)");
    switch (Kind) {
    case TImportFileKind::StableCollection:
        return QStringLiteral("StableCollection (StableCollection*.xml)") + allXml;
    case TImportFileKind::Stable:
        return T("StableTxt") + QStringLiteral(" Ver3 (*StableExportImport.xml)") + allXml;
    case TImportFileKind::Horse:
        return T("HorseTxt") + QStringLiteral(" Ver3 (*HorseExportImport.xml)") + allXml;
    case TImportFileKind::FeedList:
        return T("FeedListTxt") + QStringLiteral(" Ver3 (*FeedsExportImport.xml)") + allXml;
    }
    // Reached only for a value outside the enum; mid(2) removes the leading ";;", leaving just the
    // all-XML entry.
    return allXml.mid(2);
}

QString ImportDialogTitle(TImportFileKind Kind)
{
    switch (Kind) {
    case TImportFileKind::StableCollection:
        return T("ImportExternalTxt") + u' ' + TLower("StablesTxt");
    case TImportFileKind::Stable:
        return T("ImportExternalTxt") + u' ' + TLower("StableTxt");
    case TImportFileKind::Horse:
        return T("ImportTxt") + u' ' + TLower("ExternalTxt") + u' ' + TLower("HorseTxt");
    case TImportFileKind::FeedList:
        return T("ImportTxt") + u' ' + TLower("ExternalTxt") + u' ' + TLower("FeedListTxt");
    }
    return QString();
}

bool ImportDialogTakesSeveral(TImportFileKind Kind) { return Kind != TImportFileKind::StableCollection; }

QString WrongKindMessage(const QString& KindWord, const QString& FileName)
{
    // Three lines: the kind with "illegal import file", then "import cancelled", then the file
    // name.
    return KindWord + QStringLiteral(": ") + T("IllegalTxt") + u' ' + TLower("ImportFileTxt") + KCRLF + T("ImportTxt") +
           u' ' + TLower("CancelledTxt") + KCRLF + FileName;
}

QString NoStableSelectedText()
{
    return TranslateTextUpperFirst(QStringLiteral("StableTxt")) + u' ' + TLower("NotSelectedTxt") + KCRLF +
           T("SelectStableTxt");
}

// ---- stable files ------------------------------------------------------------------------

bool ImportExternalStable(TMainTreeServices& Tree, const QString& FileName)
{
    QDomDocument document;
    QString error;
    // A file that does not parse gets the parser's error after a blank line.
    if (!LoadXmlDocumentFromFile(FileName, document, &error)) {
        UserNotifier().ShowMessage(WrongKindMessage(T("StableTxt"), FileName) + KCRLF + KCRLF + error);
        return false;
    }
    const QDomElement root = document.documentElement();
    // A well-formed document with another root element is turned down without a message.
    if (root.tagName() != QStringLiteral("Stable"))
        return false;
    auto stable = std::make_unique<TStable>();
    try {
        // The import scope lasts only for the load. When LoadFromXMLNode throws, the export mode
        // is not switched off again, but the stable is dropped with its unique_ptr.
        TFeedImportScope importScope;
        stable->SetUseExportXMLFileMode(true);
        stable->LoadFromXMLNode(root);
        stable->SetUseExportXMLFileMode(false);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(WrongKindMessage(T("StableTxt"), FileName) + KCRLF + KCRLF + QString::fromUtf8(e.what()));
        return false;
    }
    // A name already taken is replaced by a free one, so a second import of the same file does not
    // collide.
    stable->SetName(GStableCollection().GetUniqueStableName(stable->Name()));
    stable->SetFeedListName();
    // Registered on the server and in the file before the import ends.
    TCommitScope commit(QStringLiteral("ImportExternalStable "));
    // Registration errors are only shown; the stable is still added and the commit still made.
    RegisterStable(*stable);
    // Into the collection at once: the collection's saves write it, and a second import
    // of the same file finds the name taken.
    Tree.AddStableToRunningLynvale(stable.release());
    commit.Commit();
    return true;
}

int ImportExternalStables(TMainTreeServices& Tree, const QStringList& FileNames)
{
    // One save for all the files.
    const TCommitScope commit(QStringLiteral("ImportExternalStable "));
    int imported = 0;
    for (const QString& file : FileNames) {
        // The kind is checked here before parsing, because ImportExternalStable turns down a wrong
        // root element without a message.
        if (!TStable::IsXMLExportFile(file)) {
            UserNotifier().ShowMessage(WrongKindMessage(T("StableTxt"), file));
            continue;
        }
        if (ImportExternalStable(Tree, file))
            ++imported;
    }
    // Runs once after the loop, even when no file was imported.
    UpdateMyFeeds_FeedListFromFeedCollection(Tree);
    return imported;
}

// ---- horse files -------------------------------------------------------------------------

int ImportExternalHorse(TMainTreeServices& Tree, TStable& Stable, const QStringList& FileNames)
{
    // One save for all the files.
    const TCommitScope commit(QStringLiteral("ImportExternalHorse "));
    int imported = 0;
    for (const QString& file : FileNames) {
        if (!THorse::IsXMLExportFile(file)) {
            UserNotifier().ShowMessage(WrongKindMessage(T("HorseTxt"), file));
            continue;
        }
        // A null result means nothing came from the file; no message is shown here, and the next
        // file follows.
        THorse* horse = Stable.ImportHorseFromXMLExportFile(file);
        if (!horse)
            continue;
        ++imported;
        // The catalogue and the user-feed list are refreshed after each imported horse, so each
        // one costs a server call while online.
        RefreshUserFeedCatalogue();
        UpdateMyFeeds_FeedListFromFeedCollection(Tree);
    }
    return imported;
}

// ---- feed-list files ---------------------------------------------------------------------

namespace {

// EndImport stops the whole feed-list import; Accepted means Proposal is free to use.
enum class TRenameOutcome { Accepted, EndImport };

// Asks until Proposal names no list (letter case ignored) and is not blank.
TRenameOutcome FreeFeedListName(TMainTreeServices& Tree, const QString& OwnName, QString& Proposal)
{
    // The false argument makes the lookup ignore case: importing "Hay" beside an existing "hay"
    // asks; OK with a free "Hay 2" ends the loop, OK with blank text asks again.
    while (Proposal.trimmed().isEmpty() || Tree.FeedlistNameExists(Proposal, false)) {
        const std::optional<QString> answer =
            AskTextInput(T("DuplicatesTxt") + QStringLiteral(": ") + T("FeedListNameTxt"),
                         Proposal + QStringLiteral(": ") + KCRLF + T("NameExistsTxt") + QStringLiteral(". ") + T("RenameTxt"),
                         Proposal);
        if (answer) {
            Proposal = answer->trimmed();
            continue;
        }
        if (UserNotifier().Ask(TDialogKind::YesNo, T("ImportExternalFeedListTxt"), T("TerminateTaskTxt") + u'?') ==
            TDialogAnswer::Yes)
            return TRenameOutcome::EndImport;
        // Declining to end the import resets the proposal to the file's own name, so the loop asks
        // again while that name is taken.
        Proposal = OwnName;
    }
    return TRenameOutcome::Accepted;
}

}

int ImportExternalFeedLists(TMainTreeServices& Tree, const QStringList& FileNames)
{
    int imported = 0;
    for (const QString& file : FileNames) {
        // The lambda holds file by reference; it is only called within the same pass of the loop.
        const auto failed = [&file](const QString& Error) {
            UserNotifier().ShowMessage(T("ErrorImportingFileTxt") + KCRLF + file + KCRLF + KCRLF + Error);
        };
        // A file that does not parse is damaged; one that parses as another document is
        // of the wrong kind.
        QDomDocument document;
        QString error;
        if (!LoadXmlDocumentFromFile(file, document, &error)) {
            failed(error);
            continue;
        }
        if (document.documentElement().tagName() != QStringLiteral("FeedListExport")) {
            UserNotifier().ShowMessage(WrongKindMessage(T("FeedListTxt"), file));
            continue;
        }
        auto list = std::make_unique<TFeedList>();
        try {
            TFeedImportScope importScope;
            ImportFromXMLExportNode(*list, document.documentElement());
        } catch (const std::exception& e) {
            failed(QString::fromUtf8(e.what()));
            continue;
        }
        QString name = list->FeedListName.trimmed();
        // Breaking out keeps the lists already added; later files are not read, and the count
        // covers only the earlier ones.
        if (FreeFeedListName(Tree, list->FeedListName, name) == TRenameOutcome::EndImport)
            break;
        list->FeedListName = name;
        // An imported list never becomes a guaranty list.
        list->IsGuarantyFeedList = false;
        TFeedList* placed = Tree.AddGlobalFeedlist(std::move(list));
        // The file is written only when the tree returns the list it placed; the count goes up
        // either way.
        if (placed)
            SaveFeedListToFile(*placed, FeedListFileName(*placed));
        ++imported;
        RefreshUserFeedCatalogue();
        UpdateMyFeeds_FeedListFromFeedCollection(Tree);
    }
    return imported;
}

// ---- the stable-collection file ----------------------------------------------------------

bool ImportStableCollectionFile(TMainTreeServices& Tree, const QString& FileName)
{
    if (!TStableCollection::IsXMLExportFile(FileName))
        return false;
    TAutosaveOffScope autosaveOff;
    TStableCollection& stables = GStableCollection();
    // UserData.xml is written before anything changes, with autosave already off.
    stables.SaveUserData(QStringLiteral("BacupBeforeImport "));

    // The stables held before the load let the catch tell which ones this file added.
    QSet<const TStable*> before;
    for (const TStable* s : stables.Stables())
        before.insert(s);
    try {
        QDomDocument document;
        QString error;
        // A parse failure is turned into an exception so it takes the same removal and message
        // path as a failed load.
        if (!LoadXmlDocumentFromFile(FileName, document, &error))
            throw std::runtime_error(error.toStdString());
        stables.LoadFromExportXMLNode(document.documentElement());
    } catch (const std::exception& e) {
        // All or nothing: the stables this file added go again.
        for (TStable* s : stables.Stables())
            if (!before.contains(s))
                stables.RemoveStable(s);
        UserNotifier().ShowMessage(T("StablesTxt") + QStringLiteral(": ") + T("IllegalTxt") + u' ' +
                                   TLower("ImportFileTxt") + KCRLF + T("ImportTxt") + u' ' + TLower("CancelledTxt") +
                                   KCRLF + FileName + KCRLF + KCRLF + QString::fromUtf8(e.what()));
        return false;
    }
    // The tree took the new stables as the collection added them.
    for (TStable* stable : stables.Stables())
        RegisterStable(*stable);
    // The second save writes the collection with the added stables.
    stables.SaveUserData(QStringLiteral("BackupAfterReport "));
    UpdateMyFeeds_FeedListFromFeedCollection(Tree);
    return true;
}
