/*
 * Backs the feed editor window: it builds the editable brand list, checks feed names, finds the
 * help file, rebuilds the working feed collection and keeps the editor's state in
 * TFeedEditorModel. The model edits a private copy of a feed (FEditFeed) while FOriginalFeed holds
 * the collection's own feed, and FHandling (none, new, edit, delete) decides what opening, leaving
 * and publishing do. Energy and protein are stored in the feed's origin units but shown and typed
 * in the user's units, converted through one-nutrient probe feeds. Server calls go through
 * FeedEditorServer(), which falls back to a stub that always fails with the not-available text.
 * Each state change ends in Notify with the flags of what views must reload.
 */
#include "FeedEditor.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uOrganisations.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/FeedListChanges.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/feedpages/FeedEditorServer.h"
#include "nutrition/feedpages/uFeedListWindow.h"
#include "nutrition/nutrients/Nutrient.h"
#include "nutrition/requirements/uEnergyProtein.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Line break used in every message text built here.
const QString KEditorCrLf = QStringLiteral("\r\n");

// Only these two keys depend on the origin's expression; every other nutrient is shown and stored
// unconverted.
bool IsEnergyOrProtein(const QString& Key)
{
    return Key == QStringLiteral("Energy") || Key == QStringLiteral("Protein");
}

// A probe of Feed's kind holding Value of Key in the units of Origin, on the basis of the
// values shown (per kg dry matter: a dry matter of 100 %, so that no basis change enters
// the conversion).
std::unique_ptr<TFeed> EnergyProteinProbe(const TFeed& Feed, const QString& Key, double Value, int Origin,
                                          bool PerKgDM)
{
    // A separate one-nutrient feed, so the conversion runs without touching the feed being edited.
    auto probe = std::make_unique<TFeed>();
    probe->SetFeedType(Feed.FeedType());
    // Per kg feed the feed's own dry matter is used, so the probe's basis matches the shown value.
    probe->SetDryMatter(PerKgDM ? 100.0 : Feed.DryMatter());
    probe->SetOrigin(Origin);
    probe->AddNutrient(Key, std::make_unique<TNutrient>(Key, Value, nsAnalysed));
    return probe;
}

// Energy or protein held in Feed's origin units, in the user's units.
double EnergyProteinInUserUnits(const TFeed& Feed, const QString& Key, double Value, bool PerKgDM)
{
    // Same default expression for both countries: the value is returned unchanged.
    if (SameCountryDefaultEPString(Feed.Origin(), UserRequirementCountry()))
        return Value;
    // The probe carries the feed's origin, so its converted reading gives the value in the user's
    // units.
    return EnergyProteinProbe(Feed, Key, Value, Feed.Origin(), PerKgDM)->GetNutrientValue(Key);
}

// Energy or protein typed in the user's units, in Feed's origin units.
double EnergyProteinInFeedUnits(const TFeed& Feed, const QString& Key, double Value, bool PerKgDM)
{
    const int user = UserRequirementCountry();
    if (SameCountryDefaultEPString(Feed.Origin(), user))
        return Value;
    // Here the probe carries the user's country as origin, the reverse of
    // EnergyProteinInUserUnits.
    auto probe = EnergyProteinProbe(Feed, Key, Value, user, PerKgDM);
    // Re-expresses the probe's value from the user's country into the feed's origin; the raw
    // Value() is read next so no second conversion is applied.
    probe->ResetEPValuesToInitialOrigin(user, Feed.Origin());
    return probe->GetNutrient(Key)->Value();
}



// ---- the default exchanges: the server is not available ----

class TUnavailableFeedEditorServer final : public IFeedEditorServer {
public:
    TFeedPublishOutcome PostEditFeedXML(const TFeed&, const QString&) override
    {
        // Only the message is set; the other fields keep their defaults, and PublishFeed shows
        // this message as the failure text.
        TFeedPublishOutcome outcome;
        outcome.Message = FeedEditorServerNotAvailableText();
        return outcome;
    }
    TFeedDeleteOutcome DeleteFeedOnServer(const TFeed&) override
    {
        // Status 0 is not 204, so OpenFeedOfTask treats the feed as not deleted and shows this
        // text.
        return {0, FeedEditorServerNotAvailableText()};
    }
    bool DownloadFeedEventLog(int, TFeedLogg&, QString& ErrorText) override
    {
        ErrorText = FeedEditorServerNotAvailableText();
        return false;
    }
};

// The installed server lives in one function-local static so SetFeedEditorServer can assign
// through the returned reference; the reset hook is registered once, on the first call, and sets
// it back to null on a program-state reset.
IFeedEditorServer*& InstalledServer()
{
    static IFeedEditorServer* server = nullptr;
    static const bool reset = RegisterProgramStateReset([] { server = nullptr; });
    (void)reset;
    return server;
}

// Today's date at midnight, so new and published feeds carry a date with a zero time.
QDateTime Today()
{
    return QDateTime(ClockToday(), QTime(0, 0));
}

QString ShortDate(const QDateTime& When)
{
    return ShownDateText(When.date());
}

} // namespace

// ---- the last-updates list ------------------------------------------------------------------

void TDateSortList::Add(std::unique_ptr<TDateSort> Item)
{
    // Null items are dropped, so Count and indices cover only real entries.
    if (Item)
        FDateSortList.push_back(std::move(Item));
}

TDateSort* TDateSortList::GetDateSortByIndex(int Index) const
{
    // Out-of-range indices throw rather than return null.
    if (Index < 0 || Index >= Count())
        throw ELynvaleException(QStringLiteral("TDateSortList: index %1 out of range").arg(Index));
    return FDateSortList[static_cast<size_t>(Index)].get();
}

void TDateSortList::Sort()
{
    // Compares calendar dates only; the stable sort keeps insertion order among feeds updated the
    // same day. Order is oldest first.
    std::stable_sort(FDateSortList.begin(), FDateSortList.end(),
                     [](const auto& a, const auto& b) { return a->FDate.date() < b->FDate.date(); });
}

// ---- the exchanges --------------------------------------------------------------------------

QString FeedEditorServerNotAvailableText()
{
    return T("ServerTxt") + QStringLiteral(": ") + T("NotAvailableTxt");
}

IFeedEditorServer& FeedEditorServer()
{
    static TUnavailableFeedEditorServer unavailable;
    IFeedEditorServer* server = InstalledServer();
    // Callers always get a server: the installed one, or the stub when none is installed.
    return server ? *server : unavailable;
}

IFeedEditorServer* SetFeedEditorServer(IFeedEditorServer* Server)
{
    // The previous server is returned so a caller can put it back; passing null brings the stub
    // back.
    IFeedEditorServer* previous = InstalledServer();
    InstalledServer() = Server;
    return previous;
}

// ---- texts and checks ---------------------------------------------------------------------

QList<TBrandEntry> FeedEditorBrandEntries(const QStringList& EditBrandIDs)
{
    QList<TBrandEntry> entries;
    for (const QString& text : EditBrandIDs) {
        bool ok = false;
        // Texts are trimmed and parsed; e.g. " 12 " gives 12, which is kept only when GBrands
        // knows brand 12. Unparsable texts are skipped and input order is kept.
        const int id = text.trimmed().toInt(&ok);
        if (ok && GBrands().HasBrand(id))
            entries.append({id, GBrands().GetBrandName(id)});
    }
    return entries;
}

QStringList UserEditBrandIDs()
{
    const TUserProfile* profile = GUserProfile();
    // No profile or no edit-brand list both give an empty list.
    if (!profile || !profile->UserEditBrandIDList())
        return {};
    return *profile->UserEditBrandIDList();
}

bool CheckFeedName(const QString& FeedName, int BrandID, QStringList& Errors)
{
    // Generic brands put no rule on the name.
    if (GBrands().IsGenericBrand(BrandID))
        return true;
    const QString brand = GBrands().GetBrandName(BrandID);
    const int l = static_cast<int>(brand.size());
    QStringList errors;
    // Three independent checks, each adding its own error; e.g. with brand "Norm" (l = 4) "Norm
    // Hay" passes, "NormHay" fails the blank check, "Norm" fails the length check (4 < 6) and the
    // blank check, and "Norm  Hay" fails the one-blank check.
    if (FeedName.left(l) != brand)
        errors << T("FeedNameMustStartWithBrandTxt").arg(brand);
    if (FeedName.size() < l + 2)
        errors << T("FeedNameAfterBrandMissingTxt");
    if (FeedName.mid(l, 1) != QStringLiteral(" ") || FeedName.mid(l + 1, 1) == QStringLiteral(" "))
        errors << T("OneBlankAfterBrandNameTxt");
    // Errors are appended to the caller's list; the result reflects only this call's errors.
    Errors << errors;
    return errors.isEmpty();
}

QString FeedEditorDryMatterText(double DryMatter)
{
    // E.g. 88.5 gives "… 88.5 %  (885 g/kg)"; grams per kg are the percentage times 10, rounded.
    return T("DryMatterTxt") + QStringLiteral(" ") + QString::number(DryMatter, 'f', 1) + QStringLiteral(" %  (") +
           QString::number(DryMatter * 10.0, 'f', 0) + QStringLiteral(" g/kg)");
}

QString FeedEditorDryMatterIntervalMessage()
{
    return T("ErrorTxt") + KEditorCrLf + T("DryMatterTxt") + QStringLiteral(" ") + TLower("OutsideIntervalTxt") +
           QStringLiteral(" 1 - 100%") + KEditorCrLf + KEditorCrLf + T("CorrectNowTxt") + QStringLiteral("!");
}

std::optional<QUrl> FeedEditorTestUrl(const QString& Text)
{
    const QString trimmed = Text.trimmed();
    if (!trimmed.isEmpty()) {
        QUrl url = QUrl::fromUserInput(trimmed);
        if (url.scheme() == QStringLiteral("http") && trimmed.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
            url.setScheme(QStringLiteral("https"));
        // Only http or https addresses with a host are returned; anything else, including an empty
        // text, falls through to the message and nullopt.
        if (url.isValid() && !url.host().isEmpty() &&
            (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https")))
            return url;
    }
    UserNotifier().ShowMessage(T("FeedTxt") + QStringLiteral("-URL") + QStringLiteral(" ") + TLower("InvalidTxt"));
    return std::nullopt;
}

QString FeedEditorHelpFile(int AccountCountry)
{
    // A non-positive account country falls back to code 44, whose file is also the fallback below.
    // Files are named by the code.
    const int country = AccountCountry > 0 ? AccountCountry : 44;
    const auto fileOf = [](int code) {
        return QDir(TPreferences::TempFolder()).filePath(QString::number(code) + QStringLiteral("FeedEditorHelp.pdf"));
    };
    // Downloads only when neither file is present locally and the server is online; the account's
    // code is tried before 44.
    if (!QFileInfo::exists(fileOf(country)) && !QFileInfo::exists(fileOf(44)) && ServerOnline()) {
        QList<int> codes{country};
        if (country != 44)
            codes << 44;
        for (int code : codes) {
            const QString number = QString::number(code);
            const QString address = DeploymentSettings().ResourceBaseURL + number + QStringLiteral("/") + number +
                                    QStringLiteral("FeedEditorHelp.pdf");
            // Addresses that do not answer are skipped and the next code is tried.
            if (!UrlRespondsOk(address))
                continue;
            try {
                QDir().mkpath(TPreferences::TempFolder());
                // A failed download is swallowed here; the existence checks below decide the
                // outcome.
                DownloadServerFile(address, fileOf(code));
            } catch (const ELynvaleException&) {
                // Reported below as a missing file.
            }
            // Stops after the first answering address even when its download failed, so 44 is not
            // tried then.
            break;
        }
    }
    // The account's file is preferred, then code 44's; with neither, the user is told and an empty
    // path is returned.
    if (QFileInfo::exists(fileOf(country)))
        return fileOf(country);
    if (QFileInfo::exists(fileOf(44)))
        return fileOf(44);
    UserNotifier().ShowMessage(T("FeedEditorHelpFileTxt") + u' ' + TLower("NotFoundTxt") + KEditorCrLf +
                               T("ContactLynvaleForHelpTxt"));
    return {};
}

bool RebuildWorkingFeedCollection(int UserID)
{
    auto collection = std::make_shared<TFeedCollection>();
    // The new collection is set to express feeds per kg dry matter before it is filled.
    collection->SetFeedsExpressedPerKgDM(true);
    // A failed or unreadable catalogue is reported by the fetch itself.
    if (!collection->PopulateUserFeedPropertiesDictionary(UserID))
        return false;
    GFeedCollection() = collection;
    if (TFeedList* guaranty = FeedListLookup().GetGuarantyFeedList()) {
        // The guaranty list is emptied and refilled so its feeds come from the new collection.
        guaranty->Clear();
        guaranty->RepresentGuarantyFeedsInFeedCollection(collection.get());
        // The feeds' values may differ now: the views that show feeds are told.
        FeedListChanged(guaranty);
    }
    return true;
}

TFeedEditorControls FeedEditorControlsOf(const TFeed& Feed)
{
    // Snapshot of the feed's editable fields; this is what HasUnsavedChanges compares later
    // control values against.
    TFeedEditorControls c;
    c.Name = Feed.FeedName();
    c.GroupIndex = FeedEditorGroupIndex(Feed.FeedType());
    c.OriginName = CountryNativeName(Feed.Origin());
    c.SourceIndex = static_cast<int>(Feed.FeedSource());
    c.DryMatter = Feed.DryMatter();
    c.Recommendation = Feed.UserText();
    c.URL = Feed.FeedUrl();
    return c;
}

int FeedEditorGroupIndex(TFeedType Type)
{
    // Three groups: 0 for any roughage type, 2 for vitminmix and 1 for the rest;
    // ReadFeedFromControls maps them back to hay, concentrate and vitminmix.
    if (RoughageFeedClass.Contains(Type))
        return 0;
    if (Type == vitminmix)
        return 2;
    return 1;
}

std::unique_ptr<TFeedList> TemplateFeedCandidates(const QStringList& EditBrandIDs)
{
    const QString title = T("SelectTxt") + QStringLiteral(" ") + TranslateNoun(QStringLiteral("TemplateFeedTxt")) +
                          QStringLiteral("?");
    // Declining returns nullptr, meaning no template.
    if (UserNotifier().Ask(TDialogKind::YesNo, T("TemplateFeedTxt"), title) != TDialogAnswer::Yes)
        return nullptr;
    auto list = std::make_unique<TFeedList>(T("AvailableTxt") + QStringLiteral(" ") +
                                            TranslateText(TranslateNoun(QStringLiteral("FeedsTxt"))));
    QList<int> brands;
    // Brand IDs are parsed as in FeedEditorBrandEntries, but without checking GBrands.
    for (const QString& text : EditBrandIDs) {
        bool ok = false;
        const int id = text.trimmed().toInt(&ok);
        if (ok)
            brands << id;
    }
    // The list holds the working collection's feeds of those brands.
    list->RepresentMultipleFeedsInFeedCollection(GFeedCollection().get(), brands);
    return list;
}

// ---- the editor's state -------------------------------------------------------------------

TFeedEditorModel::TFeedEditorModel() = default;
TFeedEditorModel::~TFeedEditorModel() = default;

void TFeedEditorModel::FormShow(const QStringList& EditBrandIDs)
{
    // Resets the brand choice and any open feed for a fresh showing; Notify(All) makes the views
    // reload everything.
    FEditBrandIDs = EditBrandIDs;
    FBrands = FeedEditorBrandEntries(EditBrandIDs);
    FSelectedBrandID = 0;
    FHandling = fhNone;
    FEditFeed.reset();
    FOriginalFeed.reset();
    FPerKgDM = false;
    DMRecalculationRequired = false;
    FControls = TFeedEditorControls();
    Notify(TFeedEditorChange::All);
}

int TFeedEditorModel::SelectedBrandIndex() const
{
    for (int i = 0; i < FBrands.size(); ++i)
        if (FSelectedBrandID && FBrands.at(i).BrandID == FSelectedBrandID)
            return i;
    return -1;
}

void TFeedEditorModel::ClearSelectedBrand()
{
    FSelectedBrandID = 0;
    Notify(TFeedEditorChange::Brand);
}

int TFeedEditorModel::BrandFeedCount(int BrandID)
{
    // No working collection counts as no feeds.
    return GFeedCollection() ? GFeedCollection()->GetBrandFeedCount(BrandID) : 0;
}

TFeedEditorModel::TBrandChoice TFeedEditorModel::ChooseBrand(int Index)
{
    // An out-of-range index, e.g. -1 from an empty choice, clears the selection.
    if (Index < 0 || Index >= FBrands.size()) {
        ClearSelectedBrand();
        return bcNoBrand;
    }
    FSelectedBrandID = FBrands.at(Index).BrandID;
    // A brand with feeds stays selected and any open feed is closed (ClearFeedHandling notifies
    // Feed).
    if (BrandFeedCount(FSelectedBrandID) > 0) {
        ClearFeedHandling();
        Notify(TFeedEditorChange::Brand);
        return bcFeeds;
    }
    const QString title = FBrands.at(Index).Name + QStringLiteral(": ") + T("BrandHasNoFeedsTxt");
    const QString text = T("CreateNewFeedTxt") + QStringLiteral(" ") + TLower("NowTxt") + QStringLiteral("?");
    // A brand without feeds stays selected only when the user agrees to create a new feed;
    // otherwise the selection is cleared.
    if (UserNotifier().Ask(TDialogKind::YesCancel, T("LynvaleTxt"), title + KEditorCrLf + text) == TDialogAnswer::Yes) {
        Notify(TFeedEditorChange::Brand);
        return bcNewFeed;
    }
    ClearSelectedBrand();
    return bcNoBrand;
}

QString TFeedEditorModel::BrandDistributionText() const
{
    const TBrand* brand = GBrands().GetBrand(FSelectedBrandID);
    if (!brand)
        return {};
    const QString countries = brand->CountryDistributionList();
    // " ---- " stands in for an empty distribution list.
    return brand->Name + QStringLiteral(" ") + T("CountryDistributionTxt") + QStringLiteral(": ") +
           (countries.isEmpty() ? QStringLiteral(" ---- ") : countries);
}

QList<TFeedEditorListEntry> TFeedEditorModel::FeedNames(int BrandID)
{
    QList<TFeedEditorListEntry> entries;
    if (!GFeedCollection())
        return entries;
    QStringList names;
    QList<TFeedPropertiesPtr> properties;
    // names and properties come back as parallel lists, paired by index.
    GFeedCollection()->GetFeedsWithBrandID(BrandID, names, properties);
    for (int i = 0; i < names.size(); ++i)
        entries.append({names.at(i), properties.at(i)->ID});
    // Case-insensitive alphabetical order; equal names keep the collection's order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.Text, b.Text, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

QList<TFeedEditorListEntry> TFeedEditorModel::LastUpdates(int BrandID)
{
    QList<TFeedEditorListEntry> entries;
    const auto collection = GFeedCollection();
    if (!collection)
        return entries;
    QList<int> ids;
    collection->GetFeedIDsWithBrandID(BrandID, ids);
    TDateSortList list;
    for (int id : ids)
        if (TFeedPtr feed = collection->GetFeed(id))
            list.Add(std::make_unique<TDateSort>(feed->FeedName(), id, feed->LastUpDated()));
    list.Sort();
    // Walks the oldest-first list backwards, so the newest update comes first; same-day feeds
    // therefore come in reverse insertion order. Each entry reads "date     name".
    for (int i = list.Count() - 1; i >= 0; --i) {
        const TDateSort* item = list.GetDateSortByIndex(i);
        entries.append({ShortDate(item->FDate) + QStringLiteral("     ") + item->Fname, item->FFeedID});
    }
    return entries;
}

void TFeedEditorModel::SetEditFeed(std::unique_ptr<TFeed> Feed)
{
    // Takes ownership of the feed and starts it unedited; FShownGroupIndex records the group shown
    // so ReadFeedFromControls can tell whether the user changed it. The previous feed's event log
    // is dropped.
    FEditFeed = std::move(Feed);
    FEdited = false;
    FShownGroupIndex = FEditFeed ? FeedEditorGroupIndex(FEditFeed->FeedType()) : -1;
    FControls = FEditFeed ? FeedEditorControlsOf(*FEditFeed) : TFeedEditorControls();
    FEventLog.clear();
}

void TFeedEditorModel::LoadEventLog()
{
    // The log is only fetched for a feed opened for editing.
    if (!FEditFeed || FHandling != fhEditFeed)
        return;
    const TFeedEventLogFetch fetch = FetchFeedEventLog(FEditFeed->VarnholdID());
    // A fetch that does not ask for replacement leaves the current log as it is.
    if (!fetch.Replace)
        return;
    FEventLog = fetch.Lines;
    Notify(TFeedEditorChange::Values);
}

bool TFeedEditorModel::StartNewFeed(int BrandIndex)
{
    // The handling is set before the brand check, so it is fhNewFeed even if preparing fails.
    FHandling = fhNewFeed;
    // A brand is picked here only when none is selected and there are brands; an out-of-range
    // BrandIndex picks the first one.
    const bool brandChosen = !FSelectedBrandID && !FBrands.isEmpty();
    if (brandChosen)
        FSelectedBrandID = FBrands.at(BrandIndex >= 0 && BrandIndex < FBrands.size() ? BrandIndex : 0).BrandID;
    const bool prepared = PrepareNewFeed();
    // Brand is added to the change flags only when this call selected a brand.
    Notify(brandChosen ? TFeedEditorChanges(TFeedEditorChange::Brand) | TFeedEditorChange::Feed
                       : TFeedEditorChanges(TFeedEditorChange::Feed));
    return prepared;
}

bool TFeedEditorModel::PrepareNewFeed()
{
    if (!FSelectedBrandID) {
        UserNotifier().ShowMessage(T("SelectBrandTxt"));
        return false;
    }
    FEditFeed.reset();
    FOriginalFeed.reset();
    // PickTemplate is optional; without it, or when it yields no feed, a blank concentrate at 100
    // % dry matter is used.
    const TFeedPtr templateFeed = PickTemplate ? PickTemplate() : nullptr;
    std::unique_ptr<TFeed> feed;
    const int origin = UserRequirementCountry();
    if (templateFeed) {
        feed = templateFeed->GetFeedCopy();
        // ID 0 marks the feed as new; PublishFeed then expects the server to supply an ID.
        feed->SetVarnholdID(0);
        // The values only: the template's web address and recommendation are its brand's own.
        feed->SetFeedUrl(QString());
        feed->SetUserText(QString());
        // The template's energy and protein into the new feed's units.
        if (!SameCountryDefaultEPString(templateFeed->Origin(), origin))
            feed->ResetEPValuesToInitialOrigin(templateFeed->Origin(), origin);
    } else {
        feed = std::make_unique<TFeed>();
        feed->SetFeedType(concentrate);
        feed->SetDryMatter(100.0);
    }
    feed->SetFeedSource(guaranty);
    feed->SetFeedTemplate(TemplateFeed_NotTemplate);
    feed->SetBrandID(FSelectedBrandID);
    feed->SetBrandName();
    // The name is the brand name, one blank and the new-feed text, which meets the prefix rule of
    // CheckFeedName.
    feed->SetFeedName(feed->BrandName() + QStringLiteral(" ") + T("NewFeedTxt"));
    feed->SetOrigin(origin);
    feed->SetLastUpDated(Today());
    SetEditFeed(std::move(feed));
    // A new feed is shown per kg feed first; the window then switches to per kg DM.
    FPerKgDM = false;
    // Lets the next SetPerKgDM(true) re-express the values per kg dry matter.
    DMRecalculationRequired = true;
    return true;
}

TFeedEditorModel::TOpenResult TFeedEditorModel::OpenFeed(int FeedID)
{
    const TOpenResult result = OpenFeedOfTask(FeedID);
    // A deletion also changes the brand's feed list, so Feeds is reported with Feed.
    Notify(result == orDeleted ? TFeedEditorChanges(TFeedEditorChange::Feeds) | TFeedEditorChange::Feed
                               : TFeedEditorChanges(TFeedEditorChange::Feed));
    return result;
}

TFeedEditorModel::TOpenResult TFeedEditorModel::OpenFeedOfTask(int FeedID)
{
    const auto collection = GFeedCollection();
    // The feed must be in the catalogue and loadable; otherwise the user is told and nothing
    // changes.
    TFeedPtr original =
        collection && collection->HasFeedProperty(FeedID) ? collection->GetFeed(FeedID) : TFeedPtr();
    if (!original) {
        UserNotifier().ShowMessage(T("ErrorTxt") + QStringLiteral(" ") + T("FeedTxt") + QStringLiteral(" ") +
                                   LowerFirst(T("NotFoundTxt")));
        return orNotFound;
    }
    FPerKgDM = false;
    // fhNone becomes fhEditFeed; a handling already set, e.g. fhDeleteFeed through
    // SetHandlingType, decides the path below.
    if (FHandling == fhNone)
        FHandling = fhEditFeed;
    FOriginalFeed = original;
    // Edits go to a copy; the collection's feed stays as it was until a publish replaces it.
    SetEditFeed(original->GetFeedCopy());
    if (FHandling != fhDeleteFeed) {
        DMRecalculationRequired = true;
        return orOpened;
    }
    const QString name = original->FeedName();
    const QString text = name + QStringLiteral(" [ID = ") + QString::number(FeedID) + QStringLiteral("] ") +
                         KEditorCrLf + T("WillBeDeletedFromServerTxt") + KEditorCrLf + KEditorCrLf +
                         T("DeleteTxt") + QStringLiteral(" ") + TLower("NowTxt") + QStringLiteral("?");
    const TDialogAnswer answer = UserNotifier().Ask(TDialogKind::YesNo, T("LynvaleTxt"),
                                                    T("DeleteFeedTxt") + QStringLiteral("?") + KEditorCrLf + text);
    if (answer != TDialogAnswer::Yes) {
        ClearFeedHandling();
        return orDeleteDeclined;
    }
    // Any status other than 204 counts as not deleted.
    const TFeedDeleteOutcome outcome = FeedEditorServer().DeleteFeedOnServer(*original);
    if (outcome.Status != 204) {
        // Not deleted: the feed stays and the user reads why.
        UserNotifier().ShowMessage(name + KEditorCrLf + T("StatusTxt") + QStringLiteral(": ") + outcome.StatusText);
        // The feed is closed but FHandling stays fhDeleteFeed, so the next feed opened takes the
        // delete path again.
        FEditFeed.reset();
        FOriginalFeed.reset();
        return orDeleteFailed;
    }
    UserNotifier().ShowMessage(name + QStringLiteral(" ") + T("IsDeletedTxt") + KEditorCrLf + T("StatusTxt") +
                               QStringLiteral(": ") + outcome.StatusText);
    // The feed is removed from the working collection only when it is still there.
    if (collection->HasFeedProperty(FeedID) || collection->HasFeed(FeedID))
        collection->RemoveFeed(FeedID);
    ClearFeedHandling();
    return orDeleted;
}

void TFeedEditorModel::ClearFeedHandling()
{
    // Closes the open feed and returns every editing field to its empty state; FHandling back to
    // fhNone.
    FEditFeed.reset();
    FOriginalFeed.reset();
    FHandling = fhNone;
    FPerKgDM = false;
    DMRecalculationRequired = false;
    FShownGroupIndex = -1;
    FControls = TFeedEditorControls();
    FEventLog.clear();
    Notify(TFeedEditorChange::Feed);
}

void TFeedEditorModel::SetHandlingType(TFeedhandlingType Type)
{
    FHandling = Type;
    Notify(TFeedEditorChange::Feed);
}

bool TFeedEditorModel::HasUnsavedChanges() const
{
    return HasUnsavedChanges(FControls);
}

bool TFeedEditorModel::HasUnsavedChanges(const TFeedEditorControls& Controls) const
{
    // Nothing open means nothing to lose.
    if (!FEditFeed)
        return false;
    // A new feed counts as unsaved until its first publish turns it into fhEditFeed; any edit of
    // dry matter or nutrients also counts.
    if (FHandling == fhNewFeed || FEdited)
        return true;
    const TFeed& feed = *FEditFeed;
    // An empty origin name or a negative group index counts as unchanged.
    const bool originChanged =
        !Controls.OriginName.isEmpty() && CountryCodeFromNativeName(Controls.OriginName) != feed.Origin();
    return Controls.Name != feed.FeedName() || Controls.URL != feed.FeedUrl() ||
           Controls.Recommendation != feed.UserText() || Controls.SourceIndex != static_cast<int>(feed.FeedSource()) ||
           (Controls.GroupIndex >= 0 && Controls.GroupIndex != FShownGroupIndex) || originChanged;
}

bool TFeedEditorModel::CancelEdit()
{
    if (UserNotifier().Ask(TDialogKind::YesNo, T("LynvaleTxt"),
                           T("CancelTxt") + QStringLiteral("?") + KEditorCrLf +
                               T("ChangesNotSavedToServerWillBeLostTxt")) != TDialogAnswer::Yes)
        return false;
    ClearFeedHandling();
    return true;
}

bool TFeedEditorModel::LeaveFeed()
{
    // With unsaved changes leaving needs the user's confirmation; declining keeps the feed open
    // and returns false.
    if (!FEditFeed)
        return true;
    if (HasUnsavedChanges())
        return CancelEdit();
    ClearFeedHandling();
    return true;
}

bool TFeedEditorModel::MayClose()
{
    // Asked only when closing would lose work.
    return !HasUnsavedChanges() ||
           UserNotifier().Ask(TDialogKind::YesCancel, T("LynvaleTxt"), T("CloseFeedEditorTxt") + QStringLiteral("?")) ==
               TDialogAnswer::Yes;
}

void TFeedEditorModel::Close(int UserID)
{
    if (FEditFeed || FHandling != fhNone)
        ClearFeedHandling();
    // Always rebuilds the working collection when closing, whatever its result.
    RebuildWorkingFeedCollection(UserID);
}

void TFeedEditorModel::SetControls(const TFeedEditorControls& Controls)
{
    // Only stored; the feed itself takes these values in ReadFeedFromControls or PublishFeed.
    FControls = Controls;
}

void TFeedEditorModel::SetPerKgDM(bool Value)
{
    // Values are re-expressed only when a recalculation is pending and the basis flips; e.g. a
    // feed shown per kg feed switched to true runs ExpressPerKGDM. Otherwise only the flag, and
    // with it the heading, changes.
    if (FEditFeed && DMRecalculationRequired && Value != FPerKgDM) {
        if (Value)
            FEditFeed->ExpressPerKGDM();
        else
            FEditFeed->ExpressPerKGFeed();
    }
    FPerKgDM = Value;
    Notify(TFeedEditorChange::Values);
}

bool TFeedEditorModel::SetDryMatter(double Value)
{
    if (!FEditFeed)
        return false;
    // Accepts values in (0, 100]; NaN fails the comparison and is rejected too.
    if (!(Value > 0.0 && Value <= 100.0)) {
        UserNotifier().ShowMessage(FeedEditorDryMatterIntervalMessage());
        return false;
    }
    FEditFeed->SetDryMatter(Value);
    FControls.DryMatter = Value;
    FEdited = true;
    // Shows the feed per kg feed again after the dry matter changed.
    SetPerKgDM(false);
    return true;
}

double TFeedEditorModel::NutrientValue(const QString& Key) const
{
    const TNutrient* nutrient = FEditFeed ? FEditFeed->GetNutrient(Key) : nullptr;
    if (!nutrient)
        return 0.0;
    // Non-energy nutrients are shown as stored.
    if (!IsEnergyOrProtein(Key))
        return nutrient->Value();
    return EnergyProteinInUserUnits(*FEditFeed, Key, nutrient->Value(), FPerKgDM);
}

QString TFeedEditorModel::ValueHeading() const
{
    return FPerKgDM ? T("PerKgDMTxt") : T("PerKgFeedTxt");
}

QString TFeedEditorModel::NutrientUnitSuffix(const QString& Key) const
{
    // The " ME" suffix is added only for energy of feeds whose origin code is 49.
    return FEditFeed && Key == QStringLiteral("Energy") && FEditFeed->Origin() == 49 ? QStringLiteral(" ME")
                                                                                    : QString();
}

void TFeedEditorModel::DoneNutrientEdit(const QString& Key, double Value)
{
    if (!FEditFeed)
        return;
    FEdited = true;
    if (IsEnergyOrProtein(Key))
        Value = EnergyProteinInFeedUnits(*FEditFeed, Key, Value, FPerKgDM);
    if (TNutrient* nutrient = FEditFeed->GetNutrient(Key)) {
        nutrient->SetValue(Value);
        // Any typed value makes the nutrient analysed; a nutrient the feed lacks is added.
        nutrient->SetNutrientSource(nsAnalysed);
    } else {
        FEditFeed->AddNutrient(Key, std::make_unique<TNutrient>(Key, Value, nsAnalysed));
    }
    Notify(TFeedEditorChange::Values);
}

void TFeedEditorModel::ReadFeedFromControls(const TFeedEditorControls& Controls)
{
    if (!FEditFeed)
        return;
    // An out-of-range source index or dry matter keeps the feed's value; name, recommendation and
    // URL are always overwritten, and an empty origin keeps the origin.
    if (Controls.SourceIndex >= guaranty && Controls.SourceIndex <= ownersource)
        FEditFeed->SetFeedSource(static_cast<TFeedSource>(Controls.SourceIndex));
    if (Controls.DryMatter > 0.0 && Controls.DryMatter <= 100.0)
        FEditFeed->SetDryMatter(Controls.DryMatter);
    FEditFeed->SetFeedName(Controls.Name);
    if (!Controls.OriginName.isEmpty())
        FEditFeed->SetOrigin(CountryCodeFromNativeName(Controls.OriginName));
    FEditFeed->SetUserText(Controls.Recommendation);
    FEditFeed->SetFeedUrl(Controls.URL);
    // The stored type (haylage, grain ...) stays unless the user chose another group.
    if (Controls.GroupIndex >= 0 && Controls.GroupIndex <= 2 && Controls.GroupIndex != FShownGroupIndex) {
        // One representative type per group, in FeedEditorGroupIndex order: 0 hay, 1 concentrate,
        // 2 vitminmix.
        static const TFeedType groupTypes[] = {hay, concentrate, vitminmix};
        FEditFeed->SetFeedType(groupTypes[Controls.GroupIndex]);
        FShownGroupIndex = Controls.GroupIndex;
    }
}

QString TFeedEditorModel::FeedHeaderText() const
{
    if (!FEditFeed)
        return T("FeedNotSelectedTxt");
    return FEditFeed->FeedName() + QStringLiteral(" [ID = ") + QString::number(FEditFeed->VarnholdID()) +
           QStringLiteral("] ") + T("UpdatedTxt") + QStringLiteral(" ") + ShortDate(FEditFeed->LastUpDated());
}

QString TFeedEditorModel::SelectedFeedText(const QString& SelectedName) const
{
    // An open feed's name as typed.
    const QString name = FEditFeed ? (FControls.Name.isEmpty() ? FEditFeed->FeedName() : FControls.Name) : SelectedName;
    if (name.isEmpty())
        return T("FeedNotSelectedTxt");
    return T("SelectedFeedTxt") + QStringLiteral(": ") + name;
}

QString TFeedEditorModel::HandlingInfoText() const
{
    return FHandling == fhNewFeed || FHandling == fhEditFeed ? T("SaveWhenFeedIsCompletedTxt") : QString();
}

QString TFeedEditorModel::HandlingInfoDeleteText() const
{
    return FHandling == fhDeleteFeed
               ? T("PublishWhenDeletedFeedIsSelectedTxt") + KEditorCrLf + T("InfoOnUseOfDeletedFeedTxt")
               : QString();
}

QString TFeedEditorModel::NewFeedMessage()
{
    const QString gap = KEditorCrLf + KEditorCrLf;
    return T("FeedEditorNewFeed0Txt") + gap + QStringLiteral("1. ") + T("FeedEditorNewFeed1Txt") + gap +
           QStringLiteral("2. ") + T("FeedEditorNewFeed2Txt") + gap + QStringLiteral("3. ") +
           T("FeedEditorNewFeed3Txt") + gap + QStringLiteral("4. ") + T("FeedEditorNewFeed4Txt");
}

TFeedEditorModel::TPublishResult TFeedEditorModel::Publish(const TFeedEditorControls& Controls)
{
    // Only new or edited feeds can be published; otherwise nothing is notified.
    if (!FEditFeed || (FHandling != fhNewFeed && FHandling != fhEditFeed))
        return prCancelled;
    const TPublishResult result = PublishFeed(Controls);
    // Only a successful publish reloads the feed lists and the feed; other outcomes refresh the
    // values only.
    Notify(result == prPublished ? TFeedEditorChanges(TFeedEditorChange::Feeds) | TFeedEditorChange::Feed |
                                       TFeedEditorChange::Values
                                 : TFeedEditorChanges(TFeedEditorChange::Values));
    return result;
}

TFeedEditorModel::TPublishResult TFeedEditorModel::PublishFeed(const TFeedEditorControls& Controls)
{
    FControls = Controls;
    // The controls are applied to the open feed first, so even a refused or failed publish keeps
    // what was typed.
    ReadFeedFromControls(Controls);
    QStringList errors;
    // The selected brand is checked, or the feed's own brand when none is selected.
    if (!CheckFeedName(FEditFeed->FeedName(), FSelectedBrandID ? FSelectedBrandID : FEditFeed->BrandID(), errors)) {
        UserNotifier().ShowMessage(T("CorrectErrorsAndRetryTxt") + KEditorCrLf + errors.join(KEditorCrLf));
        return prNameErrors;
    }
    const QString question = T("SaveOnServerTxt") + QStringLiteral("?") + KEditorCrLf + T("FeedTxt") +
                             QStringLiteral(":  ") + FEditFeed->FeedName();
    std::optional<QString> log;
    // AskPublish, when set, returns the log text or nullopt to cancel; without it a plain dialog
    // agrees with an empty log.
    if (AskPublish)
        log = AskPublish(T("LynvaleTxt"), question);
    else if (UserNotifier().Ask(TDialogKind::YesCancel, T("LynvaleTxt"), question) == TDialogAnswer::Yes)
        log = QString();
    if (!log)
        return prCancelled;

    // The server gets values per kg dry matter, dated today; the open feed stays as shown
    // (and as dated) until the server took it.
    std::unique_ptr<TFeed> sent = FEditFeed->GetFeedCopy();
    if (!FPerKgDM)
        sent->ExpressPerKGDM();
    sent->SetLastUpDated(Today());
    const TFeedPublishOutcome outcome = FeedEditorServer().PostEditFeedXML(*sent, *log);
    const bool isNew = FEditFeed->VarnholdID() == 0;
    // A failure is either no publish or a new feed without a positive ID from the server; an empty
    // message falls back to the not-available text.
    if (!outcome.Published || (isNew && outcome.FeedID <= 0)) {
        UserNotifier().ShowMessage(outcome.Message.isEmpty() ? FeedEditorServerNotAvailableText() : outcome.Message);
        return prFailed;
    }
    // A new feed adopts the server's ID and takes the date sent only now, after success.
    if (isNew)
        FEditFeed->SetVarnholdID(outcome.FeedID);
    FEditFeed->SetLastUpDated(sent->LastUpDated());

    // The collection gets a copy per kg feed, re-expressed when the editor shows per kg DM;
    // AddOrSetFeed replaces any feed with that ID.
    std::unique_ptr<TFeed> saved = FEditFeed->GetFeedCopy();
    if (FPerKgDM)
        saved->ExpressPerKGFeed();
    const int id = saved->VarnholdID();
    const QString name = saved->FeedName();
    GFeedCollection()->AddOrSetFeed(id, TFeedPtr(saved.release()));
    // The one result of the publish; a new feed is named with the ID the server gave it.
    UserNotifier().ShowMessage(name + (isNew ? QStringLiteral(" ") + IdText(id) : QString()) + QStringLiteral(":") +
                               KEditorCrLf + T("ChangesArePublishedAndSavedTxt") +
                               KEditorCrLf + T("YouMayTxt") + QStringLiteral(":") + KEditorCrLf + QStringLiteral(" -") +
                               T("ContinueWithTheFeedLaterTxt") + KEditorCrLf + QStringLiteral(" -") +
                               T("EditOrCreateNewFeedsTxt"));
    // After the first publish a new feed is handled as an edit, so later publishes update the same
    // ID.
    if (FHandling == fhNewFeed)
        FHandling = fhEditFeed;
    return prPublished;
}
