/*
 * Builds the overview of the user's server data: a tree of stables, their horses and the horses'
 * rations, each fetched from the server and owned by its node, and produces report lines and
 * mobile pages for a chosen node. A node is found again by its path of IDs, so a double-click can
 * rebuild the tree first and then look the node up. FBusy, set through TBusyScope, stops rebuilds,
 * deletions and double-clicks while a server call or report is running. FSelectedMobileStable
 * points into node data, so it is cleared before each rebuild.
 */
#include "uServerOverviewTree.h"

#include "foundation/text/LineEnds.h"
#include "foundation/text/ComRut.h"
#include "register/stable/HorseDict.h"
#include "register/seams/IRegisterSearch.h"
#include "register/seams/IMobilePageBuilder.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListTexts.h"
#include "output/mobile/uHTMLMobile.h"
#include "register/horse/uHorse.h"
#include "foundation/text/uNameRoutines.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>

#include <algorithm>

namespace {

// Gives text of the form " id = 42".
QString NodeIdText(int ID) { return QStringLiteral(" id = ") + QString::number(ID); }

// Text split into its lines (CR LF or LF).
QStringList Lines(const QString& Text)
{
    QString t = Text;
    // CR LF becomes LF first, so one split handles both line ends; a lone CR stays inside its
    // line.
    t.replace(KCRLF, QStringLiteral("\n"));
    return t.split(u'\n');
}

// Sets Flag for the lifetime of the guard.
class TBusyScope {
public:
    explicit TBusyScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
    // The flag is set to false on leaving, whatever it was before the scope.
    ~TBusyScope() { FFlag = false; }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    bool& FFlag;
};

// Only direct children are searched, children without data are skipped, and the first child with
// the ID wins.
const TServerNode* ChildWithID(const TServerNode* Node, int ID)
{
    if (!Node)
        return nullptr;
    for (const auto& child : Node->Children)
        if (child->Data && child->Data->ID == ID)
            return child.get();
    return nullptr;
}

// Saves Page as UTF-8; a failure becomes a report line.
void SavePage(const QString& FileName, const QString& Page, QStringList& Report)
{
    QString error;
    // The page is written atomically; a failure goes into the report instead of a message box.
    if (!SaveFileAtomically(FileName, Page.toUtf8(), &error))
        Report << QStringLiteral("Could not save ") + FileName + QStringLiteral(": ") + error;
}

}

TNodeObject::TNodeObject(int AnID, const QString& AnExtID, TServerNodeType ANodeType)
    : ID(AnID), ExtID(AnExtID), NodeType(ANodeType)
{
}

TNodeObject::~TNodeObject() = default;

TServerOverviewTree::TServerOverviewTree() = default;
TServerOverviewTree::~TServerOverviewTree() = default;

// Walks the path one level at a time: {snHorse, 5, 12, 0} finds the root's child 5, then its child
// 12, and returns it. Any missing level gives null.
const TServerNode* TServerOverviewTree::FindNode(const TServerNodePath& Path) const
{
    if (!FRoot)
        return nullptr;
    if (Path.NodeType == snRoot)
        return FRoot.get();
    const TServerNode* node = ChildWithID(FRoot.get(), Path.StableID);
    if (Path.NodeType == snStable || !node)
        return node;
    node = ChildWithID(node, Path.HorseID);
    if (Path.NodeType == snHorse || !node)
        return node;
    return ChildWithID(node, Path.RationID);
}

void TServerOverviewTree::UpdateTVServerStables()
{
    // A server call waits in an event loop; a rebuild must not drop the objects that a
    // running report or deletion holds.
    if (FBusy)
        return;
    TBusyScope busy(FBusy);
    // The selected stable is cleared before the old tree goes, because it points into that tree's
    // node data.
    FSelectedMobileStable = nullptr;
    // The old tree is dropped before the fetch, so FindNode finds nothing until the new tree is in
    // place.
    FRoot.reset();

    auto root = std::make_unique<TServerNode>();
    root->Text = QStringLiteral("ServerTree");
    const int user = UserAccount().UserID;
    TStableCollection& server = GServerStableCollection();

    TNameIdPairList stables;
    server.ServerGetListOfStables(user, stables);
    for (const TNameIdPair& pair : stables) {
        // A stable the server does not deliver is left out; horses and rations below are skipped
        // the same way.
        std::unique_ptr<TStable> stable = server.ServerGetStable(user, pair.ID);
        if (!stable)
            continue;
        auto stableNode = std::make_unique<TServerNode>();
        stableNode->Text = pair.Name + NodeIdText(pair.ID);
        stableNode->Path = {snStable, pair.ID, 0, 0};
        stableNode->Parent = root.get();
        // The fetched stable moves into the node data only after its horses are read, since the
        // horse ID list still comes from it.
        stableNode->Data = std::make_unique<TNodeObject>(pair.ID, stable->ExternalServerID(), snStable);

        QList<int> horseIDs;
        stable->HorseCollection().GetServerHorseIdList(horseIDs);
        for (int horseID : horseIDs) {
            std::unique_ptr<THorse> horse = server.ServerGetHorse(user, horseID);
            if (!horse)
                continue;
            auto horseNode = std::make_unique<TServerNode>();
            horseNode->Text = horse->Name() + NodeIdText(horseID);
            horseNode->Path = {snHorse, pair.ID, horseID, 0};
            horseNode->Parent = stableNode.get();
            horseNode->Data = std::make_unique<TNodeObject>(horseID, horse->ExternalServerID(), snHorse);

            TNameIdPairList rations;
            horse->GetRationNameIDList(rations);
            for (const TNameIdPair& r : rations) {
                std::unique_ptr<TFeedList> ration = server.ServerGetRation(user, r.ID);
                if (!ration)
                    continue;
                // The dictionary entry supplies the ration's external ID and date; without one the
                // ration gets an empty external ID and the date the node data starts with.
                const auto info = horse->RationDictionary().find(r.ID);
                auto rationNode = std::make_unique<TServerNode>();
                auto data = std::make_unique<TNodeObject>(
                    r.ID, info != horse->RationDictionary().end() ? info->second->FExternalID : QString(), snRation);
                data->RationName = r.Name;
                if (info != horse->RationDictionary().end())
                    data->RationDate = info->second->FDate;
                data->Ration = std::move(ration);
                rationNode->Text = r.Name + u' ' + DateToDMYSlash(data->RationDate) + NodeIdText(r.ID);
                rationNode->Path = {snRation, pair.ID, horseID, r.ID};
                rationNode->Parent = horseNode.get();
                rationNode->Data = std::move(data);
                horseNode->Children.push_back(std::move(rationNode));
            }
            // The horse moves into its node only after the ration loop, which still reads its
            // dictionary.
            horseNode->Data->Horse = std::move(horse);
            stableNode->Children.push_back(std::move(horseNode));
        }
        stableNode->Data->Stable = std::move(stable);
        root->Children.push_back(std::move(stableNode));
    }
    // The new tree is put in place only once it is complete.
    FRoot = std::move(root);
}

bool TServerOverviewTree::btnDeleteAllServerDataClick()
{
    if (FBusy)
        return false;
    // Only Yes goes on; Cancel or closing the dialog returns false without touching anything.
    if (UserNotifier().Ask(TDialogKind::YesCancel, QStringLiteral("Deleting server data"),
                           QStringLiteral("Are you sure?") + KCRLF + KCRLF +
                               QStringLiteral("All stables, horses and rations will be deleted!")) != TDialogAnswer::Yes)
        return false;
    bool deleted = false;
    {
        TBusyScope busy(FBusy);
        // Busy covers only the server call and ends before the rebuild, because
        // UpdateTVServerStables returns at once while FBusy is set.
        deleted = GServerStableCollection().ServerDeleteAllStables(UserAccount().UserID);
    }
    if (deleted) {
        // Registered anew later.
        for (TStable* stable : GStableCollection().Stables())
            stable->ClearServerIDs();
        GStableCollection().SaveUserData(QStringLiteral("ServerOverview DeleteAll "));
    } else {
        UserNotifier().ShowMessage(
            QStringLiteral("Not all server data could be deleted (offline or refused by the server).") + KCRLF +
            QStringLiteral("The local stables and horses keep their server IDs."));
    }
    // The tree is rebuilt after either outcome; true means the user confirmed, not that the
    // deletion succeeded.
    UpdateTVServerStables();
    return true;
}

QStringList TServerOverviewTree::tvServerStablesDblClick(const TServerNodePath* Path)
{
    FSelectedMobileStable = nullptr;
    if (!Path || Path->NodeType == snRoot || FBusy)
        return {};
    // The path is copied because the rebuild destroys the node that Path may belong to.
    const TServerNodePath wanted = *Path;
    UpdateTVServerStables();
    TServerNode* node = const_cast<TServerNode*>(FindNode(wanted));
    if (!node || !node->Data)
        return {};
    // Busy covers the report, which calls the server and posts pages.
    TBusyScope busy(FBusy);
    switch (wanted.NodeType) {
    case snStable:
        return StableReport(*node);
    case snHorse:
        return HorseReport(*node);
    case snRation:
        return RationReport(*node);
    case snRoot:
        break;
    }
    return {};
}

QStringList TServerOverviewTree::StableReport(TServerNode& Node)
{
    TStable& stable = *Node.Data->Stable;
    QStringList report;
    report << stable.Name() + u' ' + NodeIdText(Node.Data->ID);
    report << QStringLiteral("ExtID = ") + Node.Data->ExtID;
    report << Lines(stable.MealsReportText());
    // Active horse names are sorted by locale, ignoring case.
    QStringList horses = stable.ActiveHorseList();
    std::sort(horses.begin(), horses.end(),
              [](const QString& a, const QString& b) { return CompareTextLocaleNoCase(a, b) < 0; });
    report << horses;
    // The stable is kept for mobile use; the pointer lives only until the next rebuild.
    FSelectedMobileStable = &stable;

    // The page is saved and posted only when it is not empty.
    const QString page = QString::fromUtf8(MakeReportHTML(snStable, &stable, nullptr, nullptr).toUtf8());
    if (!page.isEmpty()) {
        SavePage(StablePageFileName(stable), page, report);
        GServerStableCollection().ServerPostStableHTMLReport(stable, page);
    }

    const int user = UserAccount().UserID;
    QList<int> horseIDs;
    stable.HorseCollection().GetHorseIdListNameSorted(horseIDs, true);
    for (int horseID : horseIDs) {
        const std::unique_ptr<THorse> fetched = GServerStableCollection().ServerGetHorse(user, horseID);
        // A horse is handled only when the server delivers it and a local horse has that server
        // ID. The local horse takes the server's external ID before its page is built and posted.
        THorse* local = fetched ? RegisterSearch().GetHorseByServerID(horseID) : nullptr;
        if (!local)
            continue;
        local->SetExternalServerID(fetched->ExternalServerID());
        const QString horsePage = MakeReportHTML(snHorse, nullptr, local, nullptr);
        if (!horsePage.isEmpty())
            GServerStableCollection().ServerPostHorseHTMLReport(*local, horsePage);
    }
    return report;
}

QStringList TServerOverviewTree::HorseReport(TServerNode& Node)
{
    THorse& horse = *Node.Data->Horse;
    // The page is built from the local horse, so without a local horse of this server ID the
    // report is empty.
    THorse* local = RegisterSearch().GetHorseByServerID(Node.Data->ID);
    if (!local)
        return {};
    // The parent is the stable node, whose data holds the fetched stable.
    const TNodeObject& stable = *Node.Parent->Data;
    QStringList report;
    report << TranslateText(QStringLiteral("StableTxt")) + u' ' + stable.Stable->Name() + u' ' + NodeIdText(stable.ID);
    report << TranslateText(QStringLiteral("HorseTxt")) + u' ' + horse.Name() + NodeIdText(Node.Data->ID);
    report << QString();
    report << Lines(horse.ReportRationDictionaryContent());
    const QString page = MakeReportHTML(snHorse, nullptr, local, nullptr);
    if (!page.isEmpty())
        SavePage(HorsePageFileName(), page, report);
    return report;
}

QStringList TServerOverviewTree::RationReport(TServerNode& Node)
{
    const TNodeObject& ration = *Node.Data;
    const TNodeObject& horse = *Node.Parent->Data;
    const TNodeObject& stable = *Node.Parent->Parent->Data;
    QString quoted = ration.RationName;
    // Single quotes are doubled inside the quoted name: Tom's becomes 'Tom''s'.
    quoted.replace(u'\'', QStringLiteral("''"));
    QStringList report;
    report << TranslateText(QStringLiteral("StableTxt")) + u' ' + stable.Stable->Name() + u' ' + NodeIdText(stable.ID);
    report << TranslateText(QStringLiteral("HorseTxt")) + u' ' + horse.Horse->Name() + NodeIdText(horse.ID);
    report << QString();
    report << TranslateText(QStringLiteral("RationTxt")) + QStringLiteral(" '") + quoted + QStringLiteral("' ") +
                  DateToDMYSlash(ration.RationDate) + NodeIdText(ration.ID);
    report << Lines(ReportInfos(*ration.Ration));
    return report;
}

QString TServerOverviewTree::MakeReportHTML(TServerNodeType ReportType, TStable* s, THorse* h, TFeedList* f)
{
    (void)f;
    if (ReportType == snRation)
        return QStringLiteral("Ration not implemented");
    IMobilePageBuilder* builder = MobilePageBuilder();
    // Without a page builder the page is empty, and the callers then skip saving and posting.
    if (!builder)
        return QString();
    if (ReportType == snStable && s)
        return builder->BuildStableMobileHtml(*s);
    if (ReportType == snHorse && h)
        return builder->BuildHorseMobileHtml(*h, QString());
    return QString();
}

QString TServerOverviewTree::StablePageFileName(const TStable& Stable)
{
    // Stable pages go to the mobile testing folder under the stable's mobile file name.
    return QDir(TPreferences::TempMobileTestingFolder()).filePath(StableMobileFileName(Stable));
}

QString TServerOverviewTree::HorsePageFileName()
{
    // The horse page always has the same name, so each horse report overwrites the previous page.
    return QDir(TPreferences::TempFolder()).filePath(QStringLiteral("ServerOverviewHorse.html"));
}
