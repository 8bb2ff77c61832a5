/*
 * Holds the feed list window's logic without widgets. Free functions give each list kind's images,
 * the page captions and images, the feed page's explanation, cell colours, nutrient table keys,
 * help targets and link actions, and find or fetch brand logos. TFeedListWindowModel keeps the
 * window's list (OFL), the open feed and which pages show. The open feed is a copy from the
 * working collection: OpenFeed makes it, BeginEdit and DoneEdit guard and record each cell edit,
 * ControlsToFeed writes the controls back before a store, and DropEdFeed ends it. FormShow and
 * Dispatch end with SetPageVisibility, which hides what the list kind, the connection and a
 * missing open feed forbid.
 */
#include "uFeedListWindow.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/server/uServerBase.h"
#include "foundation/server/uServerCall.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedTrees.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feeds/uFeedReports.h"
#include "nutrition/lab/uLabConverters.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "nutrition/requirements/uEnergyProtein.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <QFile>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {



QString ManualPage(const QString& path)
{
    // The manual's base path is joined directly to path. The callers' paths therefore start with
    // "/".
    return TPreferences::CorvelManualPath() + path;
}

bool IsCommercialWithoutAgreement(int icon)
{
    // True only for feed icons 6 and 7. BeginEdit lets only such non-own feeds be edited by making
    // them the user's own, and FeedExplanationText gives them a text of their own.
    return icon == 6 || icon == 7;
}

// Equal as the value cell shows them (the feed display decimals, at least one).
bool SameShownValue(const QString& key, double a, double b)
{
    // Without a nutrient organizer two decimals are used, and never fewer than one. With one
    // decimal, 12.34 and 12.26 both round to 123 after scaling, so they count as equal.
    int decimals = GNutrientOrganizer() ? GNutrientOrganizer()->GetFeedDisplayDecimals(key) : 2;
    decimals = std::max(decimals, 1);
    const double scale = std::pow(10.0, decimals);
    return std::llround(a * scale) == std::llround(b * scale);
}
} // namespace

// Without a requirement setup the fixed country code 44 is returned.
int UserRequirementCountry()
{
    const auto& setup = GUserRequirementSetup();
    return setup ? setup->SelectedRequirementsCountry() : 44;
}

// ---- list kinds and pages -----------------------------------------------------------------

TFeedListKindImages FeedListKindImages(const TFeedList& List)
{
    // The flags are checked in this order, so a list with several kind flags takes the images of
    // the first match. A list with none gets 30 and 30.
    if (List.IsGuarantyFeedList)
        return {32, 32};
    if (List.IsUserFeedList)
        return {83, 91};
    if (List.IsStableFeedList)
        return {33, 33};
    if (List.IsQuickFeedList)
        return {77, 85};
    if (List.IsMixFeedList)
        return {34, 34};
    return {30, 30};
}

QString FeedListPageCaption(TFeedListPage Page)
{
    switch (Page) {
    case IFeedListWindows::pgFeedList:
        return T("SummaryTxt");
    case IFeedListWindows::pgCopyFeeds:
        return T("FeedListTxt");
    case IFeedListWindows::pgFeed:
        return T("FeedTxt");
    case IFeedListWindows::pgNewFeed:
        return T("CreateNewFeedTxt");
    case IFeedListWindows::pgFeedPrices:
        return TranslateTextUpperFirst(QStringLiteral("FeedPriceTxt"));
    case IFeedListWindows::pgCompareFeeds:
        return QStringLiteral(" ") + T("FeedComparisonTxt") + QStringLiteral(" ");
    case IFeedListWindows::pgExportImport:
        return T("ExportTxt");
    case IFeedListWindows::pgManageUserFeeds:
        return T("ManageUserFeedsTxt");
    }
    return {};
}

int FeedListPageImage(TFeedListPage Page, const TFeedList& List)
{
    // Other pages take their slot by the page's value, which must stay below FeedListPageCount.
    // The feed list page shows the list's own icon instead of its slot.
    static const int images[FeedListPageCount] = {-1, 10, 35, 23, 90, 17, 83, 91};
    return Page == IFeedListWindows::pgFeedList ? List.FeedListIcon() : images[Page];
}

// ---- the feed page: kinds, colours, help and links -------------------------------------------

QString FeedExplanationText(int FeedIcon, int FeedID)
{
    QString text;
    // Other icons give no text, and the result is then empty, without the ID. Icon 41 with ID 123
    // gives the commercial "no change" text, a CR LF, then "[123]".
    if (IsCommercialWithoutAgreement(FeedIcon))
        text = T("CommercialFeedNoAgreementTxt");
    else if (FeedIcon >= 36 && FeedIcon <= 39)
        text = T("GenericFeedTxt") + QStringLiteral(" - ") + T("NoChangeTxt");
    else if (FeedIcon >= 40 && FeedIcon <= 43)
        text = T("CommercialFeedTxt") + QStringLiteral(" - ") + T("NoChangeTxt");
    else if (FeedIcon >= 44 && FeedIcon <= 47)
        text = T("MyFeedTxt");
    if (text.isEmpty())
        return text;
    return text + KCRLF + QStringLiteral("[%1]").arg(FeedID);
}

TNutrientCellColours NutrientCellColours(TFeedSource FeedSource, std::optional<TNutrientSource> Source)
{
    // Any feed not of the user's own source, and any analysed nutrient, gets white and light
    // green. An own feed's templated nutrient gets button face and yellow. Everything else,
    // including a missing nutrient or source, gets button face and salmon.
    if (FeedSource != ownersource || (Source && *Source == nsAnalysed))
        return {Qt::white, FeedCellLightGreen};
    if (Source && *Source == nsTemplated)
        return {FeedCellButtonFace, FeedCellYellow};
    return {FeedCellButtonFace, FeedCellSalmon};
}

QStringList NutrientTableKeys(TNutrientTable Table)
{
    QStringList keys;
    const auto& organizer = GNutrientOrganizer();
    if (!organizer)
        return keys;
    // The keys come from the "GroupedNutrients" schema. A missing organizer or schema gives no
    // keys, and a missing group is skipped.
    const TNutrientSchema* schema =
        organizer->NutrientSchemas().GetNutrientSchema(QStringLiteral("GroupedNutrients"));
    if (!schema)
        return keys;
    QStringList groups;
    switch (Table) {
    case ntComposition:
        groups = {QStringLiteral("EnergyProtein"), QStringLiteral("Constituents")};
        break;
    case ntMinerals:
        groups = {QStringLiteral("Macrominerals"), QStringLiteral("Microminerals")};
        break;
    case ntVitamins:
        groups = {QStringLiteral("Vitamins")};
        break;
    }
    // Groups append their nutrient sequences in the listed order. The composition table therefore
    // shows energy and protein keys before the constituents.
    for (const QString& name : groups)
        if (const TNutrientGroup* group = schema->GetGroup(name))
            group->GetNutrientSequence(keys);
    return keys;
}

THelpTarget FeedListHelpTarget(TFeedListHelp Button, TFeedSource Source)
{
    const QString help = T("HelpTxt") + QStringLiteral(": ");
    switch (Button) {
    case TFeedListHelp::FeedList:
        return {help + T("FeedListTxt"), ManualPage(QStringLiteral("/3feed-lists"))};
    case TFeedListHelp::FeedPage:
        return {help + T("FeedTxt"),
                ManualPage(Source == ownersource ? QStringLiteral("/3feed-lists/3nutritioncolors")
                                                 : QStringLiteral("/3feed-lists/3change-feed"))};
    case TFeedListHelp::FeedColors:
        return {help + T("FeedTxt"), ManualPage(QStringLiteral("/3feed-lists/3nutritioncolors"))};
    case TFeedListHelp::OwnAnalysedFeed:
        return {help + T("ReadLaboratoryFeedAnalysisFromFileTxt"),
                ManualPage(QStringLiteral("/3feed-lists/3importfeedanalysis"))};
    case TFeedListHelp::NewFeed:
        return {help + T("NewFeedTxt"), ManualPage(QStringLiteral("/3feed-lists/3template-feeds"))};
    case TFeedListHelp::FeedAnalysisPDF:
        return {help + QStringLiteral("PDF-") + TLower("ReportTxt"), ManualPage(QStringLiteral("/3feed-lists/3analyze"))};
    case TFeedListHelp::FeedMix:
        return {help + T("FeedMixTxt"), ManualPage(QStringLiteral("/3feed-lists/3feedmix"))};
    case TFeedListHelp::FeedPrices:
        return {help + T("FeedPricesTxt"), ManualPage(QStringLiteral("/3feed-lists/3feedprices"))};
    case TFeedListHelp::Selection:
        return {T("CompareTxt") + QStringLiteral(" ") + TLower("FeedsTxt"),
                ManualPage(QStringLiteral("/3feed-lists/3compare-feed"))};
    }
    return {};
}

bool IsOpenableWebAddress(const QString& Address)
{
    const QUrl url(Address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

TLinkAction BrandLogoLinkAction(const TFeed& Feed, const std::function<bool(const QString&)>& URLExists)
{
    // An empty URLExists makes every address fail. The check is given the trimmed address.
    const auto answers = [&](const QString& address) {
        return IsOpenableWebAddress(address) && URLExists && URLExists(address.trimmed());
    };
    TLinkAction action;
    // The feed's own URL is tried first, then its brand's URL; only an address that passes both
    // checks is opened. Otherwise the invalid-URL message is returned.
    if (answers(Feed.FeedUrl())) {
        action.Kind = TLinkAction::OpenAddress;
        action.Address = Feed.FeedUrl().trimmed();
        return action;
    }
    if (const TBrand* brand = GBrands().GetBrand(Feed.BrandID()); brand && answers(brand->BrandURL)) {
        action.Kind = TLinkAction::OpenAddress;
        action.Address = brand->BrandURL.trimmed();
        return action;
    }
    action.Kind = TLinkAction::Message;
    action.Text = T("FeedTxt") + QStringLiteral("-URL") + QStringLiteral(" ") + TLower("InvalidTxt");
    return action;
}

TFeedWebLink FeedWebLinkOf(const TFeed& Feed)
{
    // The brand name is matched for "GENERIC" anywhere in it, with letter case. This test comes
    // before the own-feed test, so a generic brand wins even for an own feed.
    if (GBrands().GetBrandName(Feed.BrandID()).contains(QStringLiteral("GENERIC")))
        return TFeedWebLink::GenericFeeds;
    // An own feed counts as MyFeeds only when its URL is empty after trimming.
    if (Feed.FeedSource() == ownersource && Feed.FeedUrl().trimmed().isEmpty())
        return TFeedWebLink::MyFeeds;
    return TFeedWebLink::ReadMore;
}

QString FeedWebLinkCaption(TFeedWebLink Link)
{
    switch (Link) {
    case TFeedWebLink::GenericFeeds:
        return T("GenericFeedTxt");
    case TFeedWebLink::MyFeeds:
        return T("MyFeedsTxt");
    case TFeedWebLink::ReadMore:
        break;
    }
    return T("ReadMoreTxt");
}

TLinkAction FeedWebPageLinkAction(const TFeed& Feed)
{
    TLinkAction action;
    const auto help = [&action](const QString& address, const QString& caption) {
        action.Kind = TLinkAction::HelpWindow;
        action.Address = address;
        action.Caption = caption;
    };
    const QString url = Feed.FeedUrl().trimmed();
    const TFeedWebLink link = FeedWebLinkOf(Feed);
    // The order decides. Generic and MyFeeds links open national pages. A MYFEED-brand feed with a
    // URL opens that URL whatever its source. Any other non-guaranty feed gets a message. A
    // guaranty feed opens its URL, or gets a missing-URL message when it has none.
    if (link == TFeedWebLink::GenericFeeds) {
        help(TPreferences::NationalWebPage() + QStringLiteral("news/genericfeeds"), T("GenericFeedTxt"));
    } else if (link == TFeedWebLink::MyFeeds) {
        help(TPreferences::NationalWebPage() + QStringLiteral("news/myfeeds"), T("MyFeedsTxt"));
    } else if (GBrands().GetBrandName(Feed.BrandID()) == QLatin1String("MYFEED") && !url.isEmpty()) {
        help(url, Feed.FeedName());
    } else if (Feed.FeedSource() != guaranty) {
        action.Kind = TLinkAction::Message;
        action.Text = T("NonPaidFeedTxt") + QStringLiteral(". ") + T("WebpageNotShownTxt");
    } else if (!url.isEmpty()) {
        help(url, Feed.FeedName());
    } else {
        action.Kind = TLinkAction::Message;
        action.Text = QStringLiteral("URL ") + TLower("MissingTxt") + QStringLiteral("/") + TLower("NotFoundTxt");
    }
    // Addresses from the server and from other users: only web addresses are shown.
    if (action.Kind == TLinkAction::HelpWindow && !IsOpenableWebAddress(action.Address)) {
        // The action is reset so that no address or caption from the rejected target stays in the
        // message.
        action = {};
        action.Kind = TLinkAction::Message;
        action.Text = T("FeedTxt") + QStringLiteral("-URL") + QStringLiteral(" ") + TLower("InvalidTxt");
    }
    return action;
}

TLinkAction DCABLinkAction()
{
    TLinkAction action;
    action.Kind = TLinkAction::HelpWindow;
    action.Caption = T("DCABInFeedTxt");
    action.Address = TPreferences::VarnholdNationalResourceURL(QStringLiteral("extranutrients.html#DCAB"));
    return action;
}

namespace {
// Fetches Address into FileName when the server answers 200; the old file stays otherwise.
bool FetchLogo(const QString& Address, const QString& FileName)
{
    TServerCall call = PlainServerCall(Address);
    // Only a 200 answer counts, so any other status leaves the file untouched. The atomic save
    // means a failed write keeps the earlier file.
    call.Accepted = {200};
    const TServerOutcome outcome = ServerCall(call);
    if (!outcome.Ok())
        return false;
    return SaveFileAtomically(FileName, outcome.Body);
}
} // namespace

QString BrandLogoFile(int BrandID)
{
    // Lookup order: the cached brand logo; then, when online, a download of the brand logo; then
    // the cached or downloaded generic logo. The same logo name is made safe for the local file
    // and percent-encoded for the address.
    const QString folder = TPreferences::LogosFolder();
    const QString name = SafeFileNamePart(GBrands().GetBrandLogoName(BrandID));
    const QString file = folder + name + QStringLiteral(".png");
    if (QFile::exists(file))
        return file;
    const QString generic = folder + QStringLiteral("url.png");
    if (ServerOnline()) {
        const QString address = TPreferences::VarnholdLogosResourceURL(
            QString::fromLatin1(QUrl::toPercentEncoding(GBrands().GetBrandLogoName(BrandID))) +
            QStringLiteral(".png"));
        if (FetchLogo(address, file))
            return file;
        if (QFile::exists(generic) || FetchLogo(TPreferences::VarnholdLogosResourceURL(QStringLiteral("url.png")), generic))
            return generic;
    }
    // Offline, or when every download fails, the generic path is returned even if that file does
    // not exist.
    return generic;
}

// ---- the window's state -------------------------------------------------------------------

TFeedListWindowModel::TFeedListWindowModel(TFeedList* List) : OFL(List)
{
    // Every page starts visible. FormShow and SetPageVisibility then hide what does not apply.
    Visible.fill(true);
}

TFeedListWindowModel::~TFeedListWindowModel() = default;

void TFeedListWindowModel::FormCreate()
{
    Visible.fill(true);
    ActivePage = IFeedListWindows::pgFeedList;
}

void TFeedListWindowModel::FormShow(bool Online)
{
    if (OFL)
        OFL->ClearFeedSelections();
    // The feed page is hidden first; Dispatch shows it again only when a feed is open.
    SetVisible(IFeedListWindows::pgFeed, false);
    SetVisible(IFeedListWindows::pgManageUserFeeds, OFL && OFL->IsUserFeedList);
    ActivePage = IFeedListWindows::pgFeedList;
    // SetProgramFunctions runs before SetPageVisibility because it turns pages back on. The other
    // way round, offline the prices, compare and export pages would show again.
    SetProgramFunctions();
    SetPageVisibility(Online);
}

void TFeedListWindowModel::SetProgramFunctions()
{
    SetVisible(IFeedListWindows::pgNewFeed, true);
    SetVisible(IFeedListWindows::pgCompareFeeds, true);
    SetVisible(IFeedListWindows::pgExportImport, true);
    // A user-feed list never gets the prices page from here. Offline, SetPageVisibility also hides
    // prices for every other list.
    SetVisible(IFeedListWindows::pgFeedPrices, !(OFL && OFL->IsUserFeedList));
}

void TFeedListWindowModel::SetPageVisibility(bool Online)
{
    if (Online) {
        if (OFL && OFL->IsGuarantyFeedList) {
            SetVisible(IFeedListWindows::pgFeedPrices, false);
            SetVisible(IFeedListWindows::pgNewFeed, false);
            SetVisible(IFeedListWindows::pgCopyFeeds, false);
            SetVisible(IFeedListWindows::pgExportImport, false);
        } else if (OFL && OFL->IsUserFeedList) {
            SetVisible(IFeedListWindows::pgCopyFeeds, false);
            SetVisible(IFeedListWindows::pgExportImport, false);
        }
        // On the summary or comparison page the feed page is hidden, even while a feed is open.
        if (ActivePage == IFeedListWindows::pgFeedList || ActivePage == IFeedListWindows::pgCompareFeeds)
            SetVisible(IFeedListWindows::pgFeed, false);
    } else {
        SetVisible(IFeedListWindows::pgFeedPrices, false);
        SetVisible(IFeedListWindows::pgCopyFeeds, false);
        SetVisible(IFeedListWindows::pgExportImport, false);
        SetVisible(IFeedListWindows::pgCompareFeeds, false);
        SetVisible(IFeedListWindows::pgManageUserFeeds, false);
        // Offline the new-feed page is shown for every list kind, the guaranty list included.
        SetVisible(IFeedListWindows::pgNewFeed, true);
    }
    // The feed page is shown only with an open feed.
    if (!FEdFeed)
        SetVisible(IFeedListWindows::pgFeed, false);
}

void TFeedListWindowModel::ApplyQuickListOptions(const IFeedListWindows::TQuickListWindowOptions& Options)
{
    // StartfrmPrefOnClose makes CloseQuery skip the save question for the list. ShowFeedPrices is
    // the only option that shows a page; the rest only hide.
    StartfrmPrefOnClose = true;
    if (Options.HideCompareFeedsPage)
        SetVisible(IFeedListWindows::pgCompareFeeds, false);
    if (Options.HideNewFeedPage)
        SetVisible(IFeedListWindows::pgNewFeed, false);
    if (Options.HideFeedListPage)
        SetVisible(IFeedListWindows::pgFeedList, false);
    if (Options.HideFeedPage)
        SetVisible(IFeedListWindows::pgFeed, false);
    if (Options.ShowFeedPrices)
        SetVisible(IFeedListWindows::pgFeedPrices, true);
}

TPageDispatch TFeedListWindowModel::Dispatch(TFeedListPage Requested, bool Online)
{
    ActivePage = Requested;
    TPageDispatch result{Requested, true};
    // A request for a new feed while one is open asks the user to save it first, ignores the
    // answer and lands on the feed page.
    if (Requested == IFeedListWindows::pgNewFeed && FEdFeed) {
        const QString quoted = QStringLiteral("\"") + FEdFeed->FeedName() + QStringLiteral("\"");
        UserNotifier().Ask(TDialogKind::Continue, T("YouAreNowWorkingWithTxt") + QStringLiteral(" ") + quoted,
                           T("SaveAndCloseTxt") + QStringLiteral(" ") + quoted + QStringLiteral(" ") +
                               TLower("NowTxt"));
        ActivePage = IFeedListWindows::pgFeed;
        SetVisible(IFeedListWindows::pgFeed, true);
        result = {IFeedListWindows::pgFeed, true};
    } else if (Requested == IFeedListWindows::pgFeed) {
        // The feed page without an open feed is refused with a message. The summary page is
        // reported with false.
        if (!FEdFeed) {
            UserNotifier().ShowMessage(T("FeedNotSelectedTxt"));
            ActivePage = IFeedListWindows::pgFeedList;
            result = {IFeedListWindows::pgFeedList, false};
        } else {
            SetVisible(IFeedListWindows::pgFeed, true);
        }
    }
    // This runs after ActivePage is final. A redirect to the feed page keeps that page, and a move
    // to the summary hides it when online.
    SetPageVisibility(Online);
    return result;
}

// ---- close ------------------------------------------------------------------------------

void TFeedListWindowModel::LetGoOfList()
{
    // Closing this way saves nothing. The passed-on changes are kept, the mirror file is deleted
    // and the list is no longer held.
    if (FPassedOn)
        FPassedOn->Keep();
    if (OFL)
        DeleteMirrorXMLFile(*OFL);
    OFL = nullptr;
}

TFeedListWindowModel::TCloseVerdict TFeedListWindowModel::CloseQuery()
{
    TCloseVerdict verdict;
    if (!OFL)
        return verdict;
    // A changed open feed whose loss the user refuses keeps the window open, on the feed page.
    if (!MayDropEdFeed()) {
        verdict.CanClose = false;
        verdict.BackToFeedPage = true;
        return verdict;
    }
    // The list question is asked only when no quick-list options were applied, the checksum
    // differs from the start and the list can be stored.
    if (!StartfrmPrefOnClose && OFL->CheckSumNow() != OFL->StartChecksum && StoresList()) {
        const TDialogAnswer answer = UserNotifier().Ask(TDialogKind::YesNoCancel, T("FeedListTxt"),
                                                        OFL->FeedListName + KCRLF + T("SaveChangedDataTxt") +
                                                            QStringLiteral("?"));
        if (answer == TDialogAnswer::Cancel) {
            verdict.CanClose = false;
            return verdict;
        }
        if (answer == TDialogAnswer::Yes) {
            // A failed save keeps the window and its mirror: nothing is lost.
            if (!StoreList()) {
                verdict.CanClose = false;
                return verdict;
            }
        } else {
            // No restores the list from its mirror and takes the checksum anew, so the list no
            // longer counts as changed.
            const bool putBack = ReloadMirrorXML(*OFL);
            OFL->StartChecksum = OFL->CheckSumNow();
            // What the typing passed on goes back with the list, and the list's file goes
            // back too: another save may have written the change meanwhile (the
            // register's, with a stable's list). A failure has told why.
            if (putBack) {
                if (FPassedOn)
                    FPassedOn->TakeBack(*OFL);
                // The restored list is written back only when the mirror reload succeeded.
                Store();
            }
        }
    }
    // Every path that lets the window close ends here. It keeps the passed-on changes, deletes the
    // mirror and drops the open feed without asking again.
    if (FPassedOn)
        FPassedOn->Keep();
    DeleteMirrorXMLFile(*OFL);
    DropEdFeed();
    return verdict;
}

bool TFeedListWindowModel::StoresList() const
{
    if (!OFL)
        return false;
    // A stable's list can be stored only through its owner stable. Any other list can be stored
    // when it asks for a save prompt.
    return OFL->IsStableFeedList ? OFL->OwnerStable != nullptr : OFL->ShouldPromptForSave();
}

bool TFeedListWindowModel::StoreList()
{
    // The start checksum moves only after a successful store. A failed store leaves the list
    // counting as changed.
    if (!StoresList() || !Store())
        return false;
    OFL->StartChecksum = OFL->CheckSumNow();
    // A No at the close goes back to this save, not to the opening (the save of a list's
    // own file writes the mirror itself), and keeps what was passed on before it.
    if (OFL->IsStableFeedList)
        SaveMirrorXMLFile(*OFL);
    if (FPassedOn)
        FPassedOn->Stored(*OFL);
    return true;
}

bool TFeedListWindowModel::Store()
{
    if (!StoresList())
        return false;
    // A stable's list is stored by its owner stable; any other list goes to its own feed list
    // file.
    return OFL->IsStableFeedList ? OFL->OwnerStable->StoreWithOwner() : StoreFeedListToFile(*OFL, FeedListFileName(*OFL));
}

// ---- the open feed ----------------------------------------------------------------------

bool TFeedListWindowModel::EdFeedChanged() const
{
    if (!FEdFeed)
        return false;
    // A feed without an ID counts as changed from its opening, so a new feed is always offered for
    // storing.
    return FEdFeed->VarnholdID() == 0 || FEdFeed->CheckSumNow() != FEdFeedStartChecksum;
}

bool TFeedListWindowModel::MayDropEdFeed()
{
    if (!EdFeedChanged())
        return true;
    // Only a Yes lets the changed feed go; No keeps it open.
    const QString quoted = QStringLiteral("\"") + FEdFeed->FeedName() + QStringLiteral("\"");
    const TDialogAnswer answer = UserNotifier().Ask(
        TDialogKind::YesNo, T("FeedTxt") + QStringLiteral(" ") + quoted,
        T("YouAreNowWorkingWithTxt") + QStringLiteral(" ") + quoted + KCRLF + T("ChangesWillBeLostTxt") +
            QStringLiteral(" ") + TLower("ContinueTxt") + QStringLiteral("?"));
    return answer == TDialogAnswer::Yes;
}

bool TFeedListWindowModel::OpenFeed(int FeedID)
{
    const auto& collection = GFeedCollection();
    // A feed missing from the collection's properties or its feeds is not opened, and the current
    // open feed stays.
    if (!collection || !collection->IsFeedIDInFeedProperties(FeedID))
        return false;
    const TFeedPtr feed = collection->GetFeed(FeedID);
    if (!feed)
        return false;
    // The user is asked before anything of the current open feed is replaced.
    if (!MayDropEdFeed())
        return false;
    std::unique_ptr<TFeed> copy = feed->GetFeedCopy();
    // The feed's own origin is kept so that SaveEdFeedOnServer can bring energy and protein back
    // to its units.
    InitialOriginForEdFeed = feed->Origin();
    const int country = UserRequirementCountry();
    if (!SameCountryDefaultEPString(feed->Origin(), country)) {
        UserNotifier().ShowMessage(T("OriginTxt") + QStringLiteral(" ") + CountryNativeName(feed->Origin()) +
                                   QStringLiteral(" ") + T("DiffersFromTxt") + QStringLiteral(" ") +
                                   CountryNativeName(country) + KCRLF +
                                   T("EnergyAndProteinWillBeEditedInHomeLandUnitsTxt") + QStringLiteral(" ") +
                                   CountryNativeName(country));
        // Only Energy and Protein are set anew, from the feed's values, before the copy takes the
        // home country as its origin.
        for (const QString& key : {QStringLiteral("Energy"), QStringLiteral("Protein")})
            if (TNutrient* nutrient = copy->GetNutrient(key))
                nutrient->SetValue(feed->GetNutrientValue(key));
        copy->SetOrigin(country);
    }
    SetEdFeed(std::move(copy));
    // This must come after SetEdFeed, which resets the price to 0. The price comes from the list
    // when it holds the feed, otherwise it stays 0.
    EdFeedTempFeedPrice = OFL && OFL->HasFeedID(FeedID) ? OFL->GetPrice(FeedID) : 0.0;
    return true;
}

void TFeedListWindowModel::SetEdFeed(std::unique_ptr<TFeed> Feed)
{
    FEdFeed = std::move(Feed);
    // The checksum is taken after any origin change, so that change alone does not count as an
    // edit.
    FEdFeedStartChecksum = FEdFeed ? FEdFeed->CheckSumNow() : 0;
    FPerKgDM = false;
    FMadeOwn = false;
    EdFeedTempFeedPrice = 0.0;
    InitialValue.reset();
    InitialFeedSource.reset();
}

// Unlike SetEdFeed, this leaves the price and the start checksum as they were.
void TFeedListWindowModel::DropEdFeed()
{
    FEdFeed.reset();
    FMadeOwn = false;
    FPerKgDM = false;
    InitialValue.reset();
    InitialFeedSource.reset();
}

// ---- the feed page's rules ----------------------------------------------------------------

bool TFeedListWindowModel::IsGuarantyList() const
{
    return OFL && OFL->IsGuarantyFeedList;
}

bool TFeedListWindowModel::BeginEdit(const QString& Key)
{
    // The open feed's own icon decides whether a non-own feed may be made the user's own.
    return FEdFeed && BeginEdit(Key, FEdFeed->FeedIcon());
}

// An own feed refuses analysed values unless it was made the user's own here, and it remembers
// templated values. Any other feed may be edited only with icon 6 or 7, which turns it into an own
// feed.
bool TFeedListWindowModel::BeginEdit(const QString& Key, int Icon)
{
    // A value and source kept from an earlier edit must not give this one its source.
    InitialValue.reset();
    InitialFeedSource.reset();
    if (!FEdFeed)
        return false;
    if (FEdFeed->FeedSource() == ownersource) {
        TNutrient* nutrient = FEdFeed->GetNutrient(Key);
        // A commercial feed made the user's own in this window keeps the maker's values as
        // analysed; the user may still change them.
        if (nutrient && nutrient->NutrientSource() == nsAnalysed && !FMadeOwn) {
            UserNotifier().Ask(TDialogKind::Continue, T("FeedTxt"),
                               T("AnalysedNutrientTxt") + KCRLF + T("ChangeNotAllowedTxt"));
            return false;
        }
        // The source changes only when a value is entered (DoneEdit): an editor left as
        // it was keeps the value templated.
        if (nutrient && nutrient->NutrientSource() == nsTemplated) {
            InitialValue = ShownValue(Key);
            InitialFeedSource = nsTemplated;
        }
        return true;
    }
    if (!IsCommercialWithoutAgreement(Icon)) {
        UserNotifier().ShowMessage(T("FeedAnalysesLockedTxt"));
        // Locked analyses are refused with a message, and nothing of the feed changes.
        return false;
    }
    // The warning is shown once per model, however many cells are edited afterwards.
    if (!WarningMessageShown) {
        WarningMessageShown = true;
        if (IsGuarantyList())
            UserNotifier().ShowMessage(T("GuarantyFeedlistTxt") + QStringLiteral(". ") + T("FeedTxt") +
                                       QStringLiteral(" ") + TLower("NoChangeTxt") + QStringLiteral("\r") +
                                       T("WarningFeedInfoTxt"));
        else
            UserNotifier().ShowMessage(T("WarningFeedInfoTxt"));
    }
    // The feed becomes the user's own. FMadeOwn lets later edits change its analysed values, and
    // store treats it as a new feed.
    FEdFeed->SetFeedSource(ownersource);
    FMadeOwn = true;
    return true;
}

void TFeedListWindowModel::DoneEdit(const QString& Key, double Value)
{
    // Edits in a guaranty list never reach the feed.
    if (!FEdFeed || IsGuarantyList())
        return;
    TNutrient* nutrient = FEdFeed->GetNutrient(Key);
    // A missing nutrient is created as user defined with the entered value.
    if (!nutrient) {
        FEdFeed->SetNutrient(Key, std::make_unique<TNutrient>(Key, Value, nsUserdefined));
        nutrient = FEdFeed->GetNutrient(Key);
    } else if (InitialValue && InitialFeedSource && SameShownValue(Key, Value, *InitialValue)) {
        nutrient->SetNutrientSource(*InitialFeedSource);
    } else {
        nutrient->SetValue(Value);
        nutrient->SetNutrientSource(nsUserdefined);
    }
    InitialValue.reset();
    InitialFeedSource.reset();
    // A protein that is not analysed recomputes the amino acids from its value. Missing amino acid
    // entries are added first.
    if (Key == QLatin1String("Protein") && nutrient->NutrientSource() != nsAnalysed) {
        FEdFeed->AddMissingAminoAcidObjects();
        FEdFeed->SetAminoAcidValues(nutrient->Value());
    }
}

double TFeedListWindowModel::ShownValue(const QString& Key) const
{
    return FEdFeed ? FEdFeed->GetNutrientValue(Key) : 0.0;
}

TNutrientCellColours TFeedListWindowModel::CellColours(const QString& Key) const
{
    // With no open feed the colours are those of a guaranty feed: white and light green.
    if (!FEdFeed)
        return NutrientCellColours(guaranty, std::nullopt);
    const TNutrient* nutrient = FEdFeed->GetNutrient(Key);
    return NutrientCellColours(FEdFeed->FeedSource(),
                               nutrient ? std::optional<TNutrientSource>(nutrient->NutrientSource()) : std::nullopt);
}

void TFeedListWindowModel::SetPerKgDM(bool Value)
{
    // The flag records how the feed's values are expressed right now, so switching to the state it
    // already has would convert twice.
    if (!FEdFeed || Value == FPerKgDM)
        return;
    if (Value)
        FEdFeed->ExpressPerKGDM();
    else
        FEdFeed->ExpressPerKGFeed();
    FPerKgDM = Value;
}

bool TFeedListWindowModel::DryMatterEditable() const
{
    // Dry matter can be typed only for an own feed shown per kg dry matter.
    return FEdFeed && FPerKgDM && FEdFeed->FeedSource() == ownersource;
}

QString TFeedListWindowModel::DryMatterIntervalMessage()
{
    return T("ErrorTxt") + KCRLF + T("DryMatterTxt") + QStringLiteral(" ") + TLower("OutsideIntervalTxt") +
           QStringLiteral(" 1 - 100%") + KCRLF + KCRLF + T("CorrectNowTxt") + QStringLiteral("!");
}

bool TFeedListWindowModel::SetDryMatter(double Value)
{
    if (!FEdFeed)
        return false;
    // The value must be above 0 and at most 100. 0 is refused, and 100 and 0.5 are accepted.
    if (!(Value > 0.0 && Value <= 100.0)) {
        UserNotifier().ShowMessage(DryMatterIntervalMessage());
        return false;
    }
    FEdFeed->SetDryMatter(Value);
    return true;
}

void TFeedListWindowModel::ControlsToFeed(const TFeedControls& Controls)
{
    if (!FEdFeed)
        return;
    // The values go back to per kg feed before anything is written, so every store starts from
    // that form.
    SetPerKgDM(false);
    FEdFeed->SetLastUpDated(ClockNow());
    FEdFeed->SetFeedName(Controls.Name.trimmed());
    // A dry matter outside the range is skipped silently here and the feed keeps its old value.
    // AcceptEdFeed refuses such values beforehand.
    if (Controls.DryMatter > 0.0 && Controls.DryMatter <= 100.0)
        FEdFeed->SetDryMatter(Controls.DryMatter);
    // The list price changes only for a feed with an ID that the list holds. A new feed gets its
    // price when it is stored.
    if (OFL && FEdFeed->VarnholdID() != 0 && OFL->HasFeedID(FEdFeed->VarnholdID()))
        OFL->SetPrice(FEdFeed->VarnholdID(), EdFeedTempFeedPrice);
    // A feed type index outside the range leaves the type unchanged.
    if (Controls.FeedTypeIndex >= 0 && Controls.FeedTypeIndex < FeedTypeCount)
        FEdFeed->SetFeedType(static_cast<TFeedType>(Controls.FeedTypeIndex));
    if (!Controls.UserTextReadOnly)
        FEdFeed->SetUserText(Controls.UserText.trimmed());
}

void TFeedListWindowModel::ShortControlsToFeed(const TFeedControls& Controls)
{
    if (!FEdFeed)
        return;
    // Unlike ControlsToFeed, the name is not trimmed, and the date, price and user text are left
    // alone.
    FEdFeed->SetFeedName(Controls.Name);
    if (Controls.FeedTypeIndex >= 0 && Controls.FeedTypeIndex < FeedTypeCount)
        FEdFeed->SetFeedType(static_cast<TFeedType>(Controls.FeedTypeIndex));
    SetPerKgDM(false);
    if (Controls.DryMatter > 0.0 && Controls.DryMatter <= 100.0)
        FEdFeed->SetDryMatter(Controls.DryMatter);
}

void TFeedListWindowModel::SetEditPrice(double Price)
{
    // The kept price is always updated, so a new feed takes it into the lists when it is stored.
    EdFeedTempFeedPrice = Price;
    if (FEdFeed && OFL && FEdFeed->VarnholdID() != 0 && OFL->HasFeedID(FEdFeed->VarnholdID()))
        OFL->SetPrice(FEdFeed->VarnholdID(), Price);
}

QString TFeedListWindowModel::DryMatterLabel() const
{
    if (!FEdFeed)
        return {};
    const double dm = FEdFeed->DryMatter();
    // The dry matter is shown as a percentage and in grams per kilo. 35.04 gives "35.0 %  (350
    // g/kg)".
    return T("DryMatterTxt") + QStringLiteral(" ") + QString::number(dm, 'f', 1) + QStringLiteral(" %  (") +
           QString::number(dm * 10.0, 'f', 0) + QStringLiteral(" g/kg)");
}

QString TFeedListWindowModel::PropertiesLabel() const
{
    if (!FEdFeed)
        return {};
    // The list's info comes first, empty without a list. Then come the date of the last update in
    // the short date format and the country of origin.
    return (OFL ? OFL->InfoStreng() : QString()) + KCRLF + T("UpdatedTxt") + QStringLiteral(": ") +
           FEdFeed->LastUpDated().date().toString(GFormatSettings().ShortDateFormat) + KCRLF +
           T("CountryOfOriginTxt") + QStringLiteral(": ") + CountryNameFromCode(FEdFeed->Origin());
}

QStringList TFeedListWindowModel::NutrientRatioLines() const
{
    QStringList lines;
    if (FEdFeed)
        NutrientQuickText(lines, *FEdFeed);
    return lines;
}

TFeedListWindowModel::TFeedMail TFeedListWindowModel::FeedAnalysisMail() const
{
    TFeedMail mail;
    if (!FEdFeed)
        return mail;
    // The file goes into the temp folder, named after the feed. The body is the full nutrient
    // report followed by the report header.
    mail.FileName = TPreferences::TempFolder() + SafeFileNamePart(FEdFeed->FeedName()) + QStringLiteral(".html");
    mail.Html = ReportComplete_NutrientValuesAsHTML(*FEdFeed) + KCRLF + ReportHeaderHTML() + KCRLF;
    mail.Subject = T("NutrientTxt") + QStringLiteral(" ") + TLower("CompositionTxt") + QStringLiteral(": ") +
                   FEdFeed->FeedName();
    return mail;
}
