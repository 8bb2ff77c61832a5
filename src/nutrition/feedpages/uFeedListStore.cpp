#include "uFeedListStore.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/FeedListChanges.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feeds/uServerFeeds.h"
#include "nutrition/requirements/uEnergyProtein.h"

namespace {



// A new own feed: no ID yet, or a maker's feed made the user's own here (stored as a new
// feed: the maker's ID is not the user's to update).
bool IsNewFeed(const TFeedListWindowModel& Model)
{
    const TFeed* feed = Model.EdFeed();
    return feed && (feed->VarnholdID() == 0 || Model.MadeOwn());
}

// An entry for FeedID with kilo 0 and Price; a list that holds the feed keeps its
// entry (and kilos) and takes the price.
void PutEntry(TFeedList& List, int FeedID, double Price)
{
    if (TFeedInfo* info = List.GetInfo(FeedID))
        info->SetPrice(Price);
    else
        List.Add(FeedID, std::make_unique<TFeedInfo>(0.0, Price));
    FeedListChanged(&List);
}

// The window's list and, unless it is that list, the list of the user's own feeds.
void AddToLists(TFeedListWindowModel& Model, int FeedID)
{
    TFeedList* own = Model.List();
    if (own)
        PutEntry(*own, FeedID, Model.EdFeedTempFeedPrice);
    TFeedList* mine = FeedListLookup().GetMyFeedsFeedlist();
    if (mine && mine != own && !(own && own->IsUserFeedList))
        PutEntry(*mine, FeedID, Model.EdFeedTempFeedPrice);
}

QString ListName(const TFeedListWindowModel& Model)
{
    return Model.List() ? Model.List()->FeedListName : QString();
}
} // namespace

QString FeedNameExistsText(const QString& Name)
{
    return T("NameExistsTxt") + QStringLiteral(": \"") + Name + QStringLiteral("\" ") + KCRLF + T("ProvideNewNameTxt");
}

TAcceptOutcome AcceptEdFeed(TFeedListWindowModel& Model, const TFeedListWindowModel::TFeedControls& Controls)
{
    TFeed* feed = Model.EdFeed();
    if (!feed) {
        UserNotifier().ShowMessage(
            T("NoFeedSelectedRestartEditingTxt"));
        return TAcceptOutcome::NoFeed;
    }
    if (feed->FeedSource() == guaranty)
        return TAcceptOutcome::Cancelled;
    if (!(Controls.DryMatter > 0.0 && Controls.DryMatter <= 100.0)) {
        UserNotifier().ShowMessage(TFeedListWindowModel::DryMatterIntervalMessage());
        return TAcceptOutcome::Refused;
    }
    const QString name = Controls.Name.trimmed();
    if (name.compare(feed->FeedName(), Qt::CaseInsensitive) != 0)
        feed->SetFeedName(name);
    const auto& collection = GFeedCollection();
    if (IsNewFeed(Model) && collection && collection->HasFeedProperty(name)) {
        UserNotifier().Ask(TDialogKind::Continue, T("DuplicatesTxt"), FeedNameExistsText(name));
        return TAcceptOutcome::Refused;
    }
    if (StoreEdFeed(Model, Controls) == TStoreResult::Failed)
        return TAcceptOutcome::Failed;
    Model.DropEdFeed();
    return TAcceptOutcome::Done;
}

TStoreResult StoreEdFeed(TFeedListWindowModel& Model, const TFeedListWindowModel::TFeedControls& Controls)
{
    if (!Model.EdFeed())
        return TStoreResult::NothingToStore;
    Model.ControlsToFeed(Controls);
    // Compared with the feed as it was opened: the working collection's feed may carry
    // another origin and its energy in other units.
    if (!IsNewFeed(Model) && !Model.EdFeedChanged())
        return TStoreResult::NothingToStore;
    switch (Model.EdFeed()->FeedSource()) {
    case publicsource:
        UserNotifier().ShowMessage(T("PublicSourceFeedsCannotBeChangedTxt"));
        return TStoreResult::NothingToStore;
    case ownersource:
        return ServerOnline() ? SaveEdFeedOnServer(Model) : SaveEdFeedOffline(Model);
    case guaranty:
        break;
    }
    return TStoreResult::NothingToStore;
}

TStoreResult SaveEdFeedOnServer(TFeedListWindowModel& Model)
{
    const TFeed* feed = Model.EdFeed();
    if (!feed)
        return TStoreResult::NothingToStore;
    const bool isNew = IsNewFeed(Model);
    // The upload works on a copy: the open feed stays as shown should the store fail.
    std::unique_ptr<TFeed> upload = feed->GetFeedCopy();
    if (isNew)
        upload->SetVarnholdID(0);
    const int initial = Model.InitialOriginForEdFeed;
    if (initial != 0 && !SameCountryDefaultEPString(initial, upload->Origin())) {
        UserNotifier().ShowMessage(T("EPValuesAreResetToOriginalUnitsTxt") + QStringLiteral(": ") +
                                   CountryNativeName(initial));
        upload->ResetEPValuesToInitialOrigin(upload->Origin(), initial);
        upload->SetOrigin(initial);
    }
    upload->ExpressPerKGDM();

    // A new feed goes to the add path; one the server keeps for the user (own feeds have
    // negative IDs there too) to the update path of its ID. A feed made offline and still
    // waiting for its upload is not on the server yet: it is sent as a new feed.
    const int userID = UserAccount().UserID;
    const int ownID = upload->VarnholdID();
    const bool waiting = ownID < 0 && GOfflineUserFeedCollection() &&
                         GOfflineUserFeedCollection()->IsFeedIDInFeedDictionary(ownID);
    int serverID = 0;
    if (ownID == 0 || waiting) {
        upload->SetVarnholdID(0);
        serverID = UploadFeedToServer(userID, *upload);
    } else {
        serverID = UpdateUserFeedOnServerByID(userID, *upload, ownID);
    }
    if (serverID == 0)
        return TStoreResult::Failed; // the upload has said why
    auto& collection = GFeedCollection();
    if (!collection)
        collection = std::make_shared<TFeedCollection>();
    // A scratch collection: the working collection changes only with the fetched feed.
    TFeedCollection scratch;
    const TFeedPtr fetched = scratch.DownloadOneVarnholdFeed(userID, serverID);
    if (!fetched) {
        if (scratch.LastResponse().Status == 403)
            UserNotifier().ShowMessage(FeedDownloadErrorText(serverID, userID, scratch.LastResponse()));
        return TStoreResult::Failed;
    }
    collection->AddOrSetFeed(serverID, fetched);
    if (!GBrands().GetBrand(fetched->BrandID()))
        GBrands().UpdateFromServer();
    AddToLists(Model, serverID);
    UserNotifier().ShowMessage(ListName(Model) + KCRLF + QStringLiteral("\"") + fetched->FeedName() +
                               QStringLiteral("\" ") + (isNew ? TLower("AddedToFeedListTxt") : TLower("UpdatedTxt")));
    return TStoreResult::Stored;
}

TStoreResult SaveEdFeedOffline(TFeedListWindowModel& Model)
{
    const TFeed* feed = Model.EdFeed();
    if (!feed)
        return TStoreResult::NothingToStore;
    const bool isNew = IsNewFeed(Model);
    if (!isNew && feed->VarnholdID() > 0) {
        UserNotifier().ShowMessage(T("FeedCanNotBeChangedInOfflineModeTxt") + KCRLF + T("EditTxt") +
                                   QStringLiteral(" ") + TLower("TerminatedTxt"));
        return TStoreResult::Failed;
    }
    TFeedCollection& offline = OfflineUserFeedCollection();
    // The first free ID across the working, user and offline collections: a local ID
    // taken by an imported feed is never reused.
    const int id = isNew ? FirstFreeLocalFeedID() : feed->VarnholdID();
    std::shared_ptr<TFeed> working(feed->GetFeedCopy());
    working->SetVarnholdID(id);
    std::shared_ptr<TFeed> waiting(working->GetFeedCopy());
    if (offline.FeedsExpressedPerKgDM())
        waiting->ExpressPerKGDM();

    const TFeedPtr earlier = offline.IsFeedIDInFeedDictionary(id) ? offline.GetFeed(id) : nullptr;
    offline.AddOrSetFeed(id, waiting);
    if (!SaveUserFeedsToFile(offline)) {
        // The save has said why; the collection goes back to what the file holds.
        if (earlier)
            offline.AddOrSetFeed(id, earlier);
        else
            offline.RemoveFeed(id);
        return TStoreResult::Failed;
    }
    auto& collection = GFeedCollection();
    if (!collection)
        collection = std::make_shared<TFeedCollection>();
    collection->AddOrSetFeed(id, working);
    AddToLists(Model, id);

    QStringList lines;
    offline.Get_ID_FeedNameList(lines);
    UserNotifier().ShowMessage(QString::number(offline.FeedCount()) + QStringLiteral(" ") + T("OffLineTxt") +
                               QStringLiteral(" ") + TranslateNoun(QStringLiteral("FeedsTxt")) + QStringLiteral(" ") +
                               TLower("CreatedTxt") + KCRLF + KCRLF + lines.join(KCRLF));
    return TStoreResult::Stored;
}
