/*
 * Holds the feed-mix calculator's logic: rules that suggest a feed type and format cost and share
 * texts for a TFeedList mix, a table model that shows and edits each feed's price and kilos, the
 * HTML analysis written to a temp file, the close query that saves, reloads or drops the mix, and
 * the save model that combines the mix into one feed on the server and adds it to other feed
 * lists. The save model keeps the last saved feed's ID and name and the mix checksum at that save,
 * so an unchanged mix is not saved again. Edits made here to a mix's kilos or prices are followed
 * by FeedListChanged.
 */
#include "uFeedCalculator.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/FeedListChanges.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/feeds/uServerFeeds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <exception>

namespace {



// The feed classes the suggestion weighs.
TFeedType SuggestFrom(double Roughage, double Concentrate, double VitMin)
{
    // Vitamin/mineral wins only when it outweighs roughage and concentrate together; a tie between
    // roughage and concentrate gives concentrate. For example 2, 3, 6 gives vitminmix and 3, 3, 1
    // gives concentrate.
    if (VitMin > Roughage + Concentrate)
        return vitminmix;
    return Roughage > Concentrate ? hay : concentrate;
}

// The working collection's catalogue entry of an own feed named Name; null for none or
// for a feed that is not the user's.
TFeedPropertiesPtr OwnFeedNamed(const QString& Name)
{
    const auto& collection = GFeedCollection();
    if (!collection)
        return nullptr;
    // An ID of 0 means the name is not in the collection.
    const int id = collection->GetFeedID(Name);
    TFeedPropertiesPtr p = id != 0 ? collection->GetFeedProperties(id) : nullptr;
    // A feed of any other source yields null, so callers never overwrite it.
    return p && p->FeedSource == ownersource ? p : nullptr;
}

// A feed the server keeps for the user: an own feed with an ID that is not waiting for
// its first upload.
bool IsOnServer(int FeedID)
{
    if (FeedID == 0)
        return false;
    const auto& offline = GOfflineUserFeedCollection();
    // Only a negative ID listed in the offline collection counts as not yet uploaded; without an
    // offline collection every nonzero ID counts as on the server.
    return !(FeedID < 0 && offline && offline->IsFeedIDInFeedDictionary(FeedID));
}
} // namespace

// ---- rules --------------------------------------------------------------------------------

TFeedType SuggestFeedType(const TFeedList& Mix)
{
    const double totalDM = Mix.TotalKiloDM();
    if (totalDM > 0.0) {
        const TFeedType type = SuggestFrom(Mix.TotalKiloDMFromFeedClass(RoughageFeedClass),
                                           Mix.TotalKiloDMFromFeedClass(ConcentrateFeedClass),
                                           Mix.TotalKiloDMFromFeedClass(VitMinFeedClass));
        // Only a roughage-led mix is refined further by its dry-matter ratio.
        if (type != hay)
            return type;
        const double kilo = Mix.TotalKiloFeed();
        // For example 10 kg holding 2.5 kg DM gives 0.25, pasture; 6 kg DM gives 0.6, haylage.
        // Without kilos the ratio is 1, hay.
        const double ratio = kilo > 0.0 ? totalDM / kilo : 1.0;
        if (ratio < 0.3)
            return pasture;
        if (ratio < 0.75)
            return haylage;
        return hay;
    }
    // Without dry matter the number of feeds in each class decides, so pasture and haylage cannot
    // come out of this path.
    return SuggestFrom(Mix.GetFeedCount(RoughageFeedClass), Mix.GetFeedCount(ConcentrateFeedClass),
                       Mix.GetFeedCount(VitMinFeedClass));
}

double MixPricePerKg(const TFeedList& Mix)
{
    const double kilo = Mix.TotalKiloFeed();
    // For example a price of 30 over 20 kg gives 1.5; no kilos gives 0.
    return kilo > 0.0 ? Mix.RationPrice() / kilo : 0.0;
}

QString MixMoneyText(double Value, int Country)
{
    // The decimals follow the country's currency.
    return QString::number(Value, 'f', CurrencyDecimals(Country)).trimmed();
}

QString FeedMixCostText(const TFeedList& Mix, int Country, int AccountCountry)
{
    const double kilo = Mix.TotalKiloFeed();
    const double price = Mix.RationPrice();
    // A mix without kilos or without a price shows the not-available text instead of a division.
    if (kilo <= 0.0 || price <= 0.0)
        return T("FeedMixCostTxt") + QStringLiteral(" ") + LowerFirst(T("NotAvailableTxt"));
    const QString symbol = CurrencySymbol(Country, AccountCountry);
    // For example 40 kg costing 60 with 2 currency decimals gives "… 1.50 <symbol>/kg.   40.0 kg =
    // 60.00 <symbol>".
    return T("FeedMixCostTxt") + QStringLiteral(" ") + MixMoneyText(price / kilo, Country) + QStringLiteral(" ") +
           symbol + QStringLiteral("/kg.") + QStringLiteral("   ") + QString::number(kilo, 'f', 1) +
           QStringLiteral(" kg = ") + MixMoneyText(price, Country) + QStringLiteral(" ") + symbol;
}

QString FeedMixShareText(double Kilo, double TotalKilo)
{
    if (TotalKilo == 0.0)
        return QStringLiteral("0%");
    // For example 5 kg of 20 gives "25.00%".
    return QString::number(Kilo * 100.0 / TotalKilo, 'f', 2) + QStringLiteral("%");
}

bool ScaleMixToTotal(TFeedList& Mix, double NewTotal)
{
    const double total = Mix.TotalKiloFeed();
    // The negated comparisons also reject NaN.
    if (!(NewTotal > 0.0) || !(total > 0.0))
        return false;
    for (int id : Mix.FeedIDs())
        if (TFeedInfo* info = Mix.GetInfo(id))
            info->SetKilo(info->Kilo() * NewTotal / total);
    FeedListChanged(&Mix);
    return true;
}

double AmountStepOfIndex(int Index)
{
    // Any index other than 1 or 2, including 0, steps by 1 kg.
    switch (Index) {
    case 1:
        return 0.1;
    case 2:
        return 0.01;
    default:
        return 1.0;
    }
}

double SpinAmount(double Kilo, double Step, bool Up)
{
    // Any result below 1e-9 becomes 0, so stepping 0.05 down by 0.1 also gives 0 rather than
    // -0.05.
    const double result = Up ? Kilo + Step : Kilo - Step;
    // A step down that lands a rounding error below 0 is 0 too.
    return result < 1e-9 ? 0.0 : result;
}

TMixPageVisibility UpdatePageVisibility(int FeedCount, double TotalKilo)
{
    TMixPageVisibility v;
    // Mixing needs two feeds and saving also needs kilos; printing needs one feed with kilos.
    v.Mixing = FeedCount > 1;
    v.Save = FeedCount > 1 && TotalKilo > 0.0;
    v.PrintAndSave = FeedCount > 0 && TotalKilo > 0.0;
    return v;
}

// ---- the mixing grid ----------------------------------------------------------------------

void TFeedMixTableModel::SetMix(TFeedList* Mix, int Country, int AccountCountry)
{
    beginResetModel();
    FMix = Mix;
    FCountry = Country;
    FAccountCountry = AccountCountry;
    FRows.clear();
    if (FMix)
        FMix->GetFeedIDsTypeSortedAsIDList(FRows);
    endResetModel();
}

void TFeedMixTableModel::Refresh()
{
    if (!FRows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, colCount - 1));
    emit headerDataChanged(Qt::Horizontal, 0, colCount - 1);
}

int TFeedMixTableModel::FeedIDOfRow(int Row) const
{
    // 0 stands for no feed and makes data return nothing.
    return Row >= 0 && Row < FRows.size() ? FRows[Row] : 0;
}

int TFeedMixTableModel::rowCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TFeedMixTableModel::columnCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : colCount;
}

QVariant TFeedMixTableModel::data(const QModelIndex& Index, int Role) const
{
    const int id = FeedIDOfRow(Index.row());
    if (!FMix || !Index.isValid() || id == 0)
        return {};
    const TFeedInfo* info = FMix->GetInfo(id);
    if (!info)
        return {};
    // Every column but the name is right-aligned, decided before the column switch.
    if (Role == Qt::TextAlignmentRole && Index.column() != colName)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    switch (Index.column()) {
    case colName:
        if (Role == Qt::DisplayRole || Role == Qt::AccessibleTextRole) {
            const TFeedProperties* p = FMix->FeedCollectionProperty(id);
            // A feed missing from the collection shows its ID.
            return p ? p->FeedName : QString::number(id);
        }
        break;
    case colPrice:
        if (Role == Qt::EditRole)
            return info->Price();
        if (Role == Qt::DisplayRole || Role == Qt::AccessibleTextRole)
            return MixMoneyText(info->Price(), FCountry);
        break;
    case colShare:
        if (Role == Qt::DisplayRole || Role == Qt::AccessibleTextRole)
            return FeedMixShareText(info->Kilo(), FMix->TotalKiloFeed());
        break;
    case colKilo:
        if (Role == Qt::EditRole)
            return info->Kilo();
        if (Role == Qt::DisplayRole || Role == Qt::AccessibleTextRole)
            return QString::number(info->Kilo(), 'f', 2);
        break;
    default:
        break;
    }
    return {};
}

QVariant TFeedMixTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    switch (Section) {
    case colName:
        return T("ComponentTxt");
    case colPrice:
        return CurrencySymbol(FCountry, FAccountCountry) + QStringLiteral("/kg");
    case colShare:
        return QStringLiteral("%");
    case colKilo:
        return QStringLiteral("kg");
    default:
        return {};
    }
}

Qt::ItemFlags TFeedMixTableModel::flags(const QModelIndex& Index) const
{
    // The base flags, plus editing for the price and kilo columns.
    Qt::ItemFlags f = QAbstractTableModel::flags(Index);
    if (Index.column() == colPrice || Index.column() == colKilo)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TFeedMixTableModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (Role != Qt::EditRole || !FMix || (Index.column() != colPrice && Index.column() != colKilo))
        return false;
    TFeedInfo* info = FMix->GetInfo(FeedIDOfRow(Index.row()));
    bool ok = false;
    const double value = Value.toDouble(&ok);
    // Negative values, NaN (which fails >= 0) and infinity are refused, and so is a row without a
    // feed.
    if (!info || !ok || !(value >= 0.0) || !std::isfinite(value))
        return false;
    if (Index.column() == colPrice)
        info->SetPrice(value);
    else
        info->SetKilo(value);
    FeedListChanged(FMix);
    // Every share follows a change of kilos.
    emit dataChanged(index(0, 0), index(rowCount() - 1, colCount - 1));
    // Edited is optional and called only when set.
    if (Edited)
        Edited();
    return true;
}

// ---- the analysis -------------------------------------------------------------------------

QString FeedMixFileName()
{
    // One fixed file, so each write replaces the last analysis.
    return QDir(TPreferences::TempFolder()).filePath(QStringLiteral("tempmix.htm"));
}

QString FeedMixAnalysisText(TFeedList& Mix)
{
    // The screen version carries the classic HTML head and no horse feed name.
    return HtmlClassicHead() + KCRLF + FeedMixRecipeAndFeedAnalysisAsHTML(Mix, QString()) + KCRLF;
}

bool WriteFeedMixAnalysis(TFeedList& Mix, bool ForPrint, const QString& HorseFeedName)
{
    // The print version has no head but names the horse feed.
    const QString text = ForPrint ? FeedMixRecipeAndFeedAnalysisAsHTML(Mix, HorseFeedName) + KCRLF
                                  : FeedMixAnalysisText(Mix);
    const QString file = FeedMixFileName();
    // The temp folder is created when missing; a failure there surfaces as the save error below.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QString error;
    if (SaveFileAtomically(file, HtmlFileBytes(text), &error))
        return true;
    UserNotifier().ShowMessage(T("ErrorTxt") + QStringLiteral(" ") + T("CouldNotSaveTxt") + QStringLiteral(": ") +
                               KCRLF + file + KCRLF + error);
    return false;
}

// ---- closing ------------------------------------------------------------------------------

TMixClose FeedCalculatorCloseQuery(TFeedList& Mix)
{
    // Unchanged asks nothing; a mix that still holds no feed was never made.
    if (Mix.CheckSumNow() == Mix.StartChecksum)
        return Mix.Count() == 0 ? TMixClose::Drop : TMixClose::Close;
    // Yes saves, Cancel keeps the window, any other answer discards the changes.
    switch (UserNotifier().Ask(TDialogKind::YesNoCancel, Mix.FeedListName, T("SaveChangedDataTxt"))) {
    case TDialogAnswer::Cancel:
        return TMixClose::Keep;
    case TDialogAnswer::Yes:
        // Stamped before storing so the file carries the time of this save.
        Mix.SetLastUpdated(ClockNow());
        // A failed save has said so; the window stays so that nothing is lost.
        return StoreFeedListToFile(Mix, FeedListFileName(Mix)) ? TMixClose::Close : TMixClose::Keep;
    default:
        // A mix never saved to a file has nothing to go back to and is dropped.
        if (!QFile::exists(FeedListFileName(Mix)))
            return TMixClose::Drop;
        // A saved mix goes back to what was saved; one saved without feeds was never made.
        return ReloadMixListFromFile(Mix) && Mix.Count() == 0 ? TMixClose::Drop : TMixClose::Close;
    }
}

bool ReloadMixListFromFile(TFeedList& Mix)
{
    const QString file = FeedListFileName(Mix);
    if (!QFile::exists(file))
        return false;
    // Loaded into a separate list first, so a file that fails to load leaves Mix untouched.
    TFeedList saved(Mix.FeedListName);
    try {
        LoadFeedListFromFile(saved, file);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(T("CouldNotOpenTxt") + QStringLiteral(" ") + file + KCRLF +
                                   QString::fromUtf8(e.what()));
        return false;
    }
    // Mix is emptied only after the load succeeded; each entry is a copy of the saved one.
    Mix.Clear();
    for (int id : saved.FeedIDs())
        if (const TFeedInfo* info = saved.GetInfo(id))
            Mix.Add(id, std::make_unique<TFeedInfo>(*info));
    // The mix flag stays set when either list has it.
    Mix.IsMixFeedList = saved.IsMixFeedList || Mix.IsMixFeedList;
    Mix.FeedMixFeedType = saved.FeedMixFeedType;
    Mix.SetLastUpdated(saved.LastUpdated());
    // The reloaded mix counts as unchanged from here on.
    Mix.StartChecksum = Mix.CheckSumNow();
    FeedListChanged(&Mix);
    return true;
}

// ---- the save page ------------------------------------------------------------------------

std::shared_ptr<TFeed> TFeedMixSaveModel::HorseFeed() const
{
    const auto& collection = GFeedCollection();
    // No saved feed, or one no longer in the collection, gives null.
    if (FHorseFeedID == 0 || !collection || !collection->HasFeedProperty(FHorseFeedID))
        return nullptr;
    return collection->GetFeed(FHorseFeedID);
}

void TFeedMixSaveModel::ClearHorseFeed()
{
    FHorseFeedID = 0;
    FHorseFeedName.clear();
}

bool TFeedMixSaveModel::MixSavedAndUnchanged() const
{
    // True only with a saved feed ID, a recorded checksum equal to the mix's current one, and the
    // feed still in the collection.
    return FHorseFeedID != 0 && FCheckSumWhenLastSaved && *FCheckSumWhenLastSaved == FMix->CheckSumNow() &&
           HorseFeed();
}

QString TFeedMixSaveModel::DefaultFeedName() const
{
    const auto feed = HorseFeed();
    return feed ? feed->FeedName() : T("HorseFeedTxt");
}

void TFeedMixSaveModel::TakeMixPrice()
{
    const double price = MixPricePerKg(*FMix);
    // The computed price is taken only while no out price is set, so a price already entered is
    // kept.
    if (price != 0.0 && OutPriceFeedMix == 0.0)
        OutPriceFeedMix = price;
}

bool TFeedMixSaveModel::SaveMixAsFeed(const QString& Name, TFeedType Type, const QString& UserText,
                                      QString& ShownName)
{
    ShownName = Name;
    // An unchanged mix that was already saved returns false without asking.
    if (MixSavedAndUnchanged())
        return false;
    std::unique_ptr<TFeed> feed = FMix->CombineFeedListFeedsToOneFeed();
    if (!feed)
        return false;
    feed->SetFeedName(Name);
    feed->SetFeedType(Type);
    feed->SetUserText(UserText);
    // The server ID is cleared; the upload assigns one.
    feed->SetVarnholdID(0);

    bool saved = false;
    const auto last = HorseFeed();
    // Same name as the last saved feed, ignoring case: Yes updates that feed, No saves under the
    // first free name built from Name, and any other answer saves nothing.
    if (last && FHorseFeedID != 0 && last->FeedName().compare(Name, Qt::CaseInsensitive) == 0) {
        const TDialogAnswer answer =
            UserNotifier().Ask(TDialogKind::YesNo, Name + QStringLiteral(" ") + TLower("ExistsTxt"),
                               T("OverWriteExistingFeedTxt") + QStringLiteral("?"));
        if (answer == TDialogAnswer::Yes) {
            saved = UploadMixFeed(*feed, FHorseFeedID, ShownName);
        } else if (answer == TDialogAnswer::No) {
            const auto& collection = GFeedCollection();
            feed->SetFeedName(collection ? collection->GetFirstFreeFeedName(Name) : Name);
            saved = SaveMixFeedUnderName(*feed, ShownName);
        }
    } else {
        saved = SaveMixFeedUnderName(*feed, ShownName);
    }
    if (saved)
        FCheckSumWhenLastSaved = FMix->CheckSumNow();
    return saved;
}

bool TFeedMixSaveModel::SaveMixFeedUnderName(TFeed& Feed, QString& ShownName)
{
    const auto& collection = GFeedCollection();
    const QString name = Feed.FeedName();
    if (collection && collection->HasFeedProperty(name)) {
        // Only the user's own feeds may be overwritten: a maker's feed is not the user's to
        // update.
        const TFeedPropertiesPtr own = OwnFeedNamed(name);
        // Only an own feed with a Yes is updated by its ID; a maker's feed or a No asks for a new
        // name and returns false.
        if (own && UserNotifier().Ask(TDialogKind::YesNo,
                                      QStringLiteral("'") + name + QStringLiteral("' ") + TLower("ExistsTxt"),
                                      T("OverWriteExistingFeedTxt") + QStringLiteral("?")) == TDialogAnswer::Yes)
            return UploadMixFeed(Feed, own->ID, ShownName);
        UserNotifier().ShowMessage(T("ProvideNewNameTxt"));
        ShownName = name;
        return false;
    }
    // Update ID 0 never counts as on the server, so this uploads a new feed.
    return UploadMixFeed(Feed, 0, ShownName);
}

bool TFeedMixSaveModel::UploadMixFeed(TFeed& Feed, int UpdateID, QString& ShownName)
{
    // The server keeps values per kg dry matter: the upload is a converted copy.
    std::unique_ptr<TFeed> upload = Feed.GetFeedCopy();
    // Converting a copy leaves Feed's own per-kg values unchanged.
    upload->ExpressPerKGDM();
    const int userID = UserAccount().UserID;
    int serverID = 0;
    try {
        // For example an update ID of -5 listed offline is uploaded as a new feed, with its server
        // ID cleared.
        if (IsOnServer(UpdateID))
            serverID = UpdateUserFeedOnServerByID(userID, *upload, UpdateID);
        else {
            upload->SetVarnholdID(0);
            serverID = UploadFeedToServer(userID, *upload);
        }
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(T("CouldNotSaveTxt") + QStringLiteral(" ") + Feed.FeedName() + KCRLF +
                                   QString::fromUtf8(e.what()));
        // A thrown error counts as a failed upload after its message.
        serverID = 0;
    }
    if (serverID == 0)
        return false; // the upload has said why
    Feed.SetVarnholdID(serverID);
    RefreshHorseFeed(serverID);
    ShownName = Feed.FeedName();
    // The save succeeds only when the feed could be fetched back into the collection.
    return FHorseFeedID != 0;
}

void TFeedMixSaveModel::RefreshHorseFeed(int FeedID)
{
    // Cleared first, so a failed download leaves no stale saved feed.
    ClearHorseFeed();
    auto& collection = GFeedCollection();
    if (!collection)
        collection = std::make_shared<TFeedCollection>();
    // The saved feed as the server keeps it, fetched into a scratch collection first: the
    // working collection changes only with a feed that arrived.
    TFeedCollection scratch;
    const TFeedPtr fetched = scratch.DownloadOneVarnholdFeed(UserAccount().UserID, FeedID);
    if (!fetched)
        return;
    collection->AddOrSetFeed(FeedID, fetched);
    FHorseFeedID = FeedID;
    FHorseFeedName = fetched->FeedName();
    // The user's own feed list is brought in line with the collection, which now holds the saved
    // feed.
    if (TFeedList* mine = FeedListLookup().GetMyFeedsFeedlist())
        mine->RepresentUserFeedsInFeedCollection(collection.get());
}

QStringList TFeedMixSaveModel::TargetFeedListNames(bool OnlyStable) const
{
    QStringList names;
    FeedListLookup().GetAllFeedListNames(names);
    QStringList result;
    for (const QString& name : names) {
        TFeedList* list = FeedListLookup().FindFeedListNode(name);
        // The mix itself, guaranty lists and user lists are never offered.
        if (!list || list == FMix || list->IsGuarantyFeedList || list->IsUserFeedList)
            continue;
        if (OnlyStable && !list->IsStableFeedList)
            continue;
        result << name;
    }
    return result;
}

QString TFeedMixSaveModel::AddToFeedLists(const QStringList& Ticked, bool IncludePrice, bool* AskedToTick)
{
    if (AskedToTick)
        *AskedToTick = false;
    // With no list ticked, Yes asks the caller to let the user tick one and returns an empty
    // report; No goes on and reports only the saved feed.
    if (Ticked.isEmpty() &&
        UserNotifier().Ask(TDialogKind::YesNo, T("SaveToTxt") + QStringLiteral("?"),
                           T("SelectFeedListTxt") + QStringLiteral("?")) == TDialogAnswer::Yes) {
        if (AskedToTick)
            *AskedToTick = true;
        return QString();
    }
    const auto feed = HorseFeed();
    if (!feed)
        return QString();
    TFeedList* mine = FeedListLookup().GetMyFeedsFeedlist();
    const QString lead = T("FeedTxt") + QStringLiteral(" \"") + feed->FeedName() + QStringLiteral("\" ");
    // The report always starts with the saving to the user's own list, before any ticked list.
    QString report = lead + TLower("SavedToTxt") + QStringLiteral(" ") + TranslateNoun(QStringLiteral("FeedListTxt")) +
                     QStringLiteral(" ") + (mine ? mine->FeedListName : QString()) + KCRLF;
    QStringList touched;
    for (const QString& name : Ticked) {
        TFeedList* list = FeedListLookup().FindFeedListNode(name);
        // A name no longer found is skipped without a word.
        if (!list)
            continue;
        // An open window of the list keeps the mix through its Yes and its No; stable
        // lists are saved with the user's data.
        const int id = FHorseFeedID;
        // Copied so the change function does not read the model.
        const double price = OutPriceFeedMix;
        FeedListTakesChange(*list, [id, price, IncludePrice](TFeedList& List) {
            // Each ticked list gets a new entry for the saved feed, with the mix price only when
            // IncludePrice is set.
            List.Add(id, std::make_unique<TFeedInfo>());
            if (IncludePrice)
                List.SetPrice(id, price);
        });
        touched << list->FeedListName;
    }
    if (!touched.isEmpty())
        report += lead + QStringLiteral(" ") + TLower("AddedToTxt") + QStringLiteral(" ") +
                  TranslateNoun(QStringLiteral("FeedListTxt")) + QStringLiteral(":") + KCRLF + touched.join(KCRLF);
    return report;
}

bool TFeedMixSaveModel::SaveList(TFeedType Type)
{
    // The mix marks and type are set before storing so the file carries them.
    FMix->IsMixFeedList = true;
    FMix->FeedMixFeedType = Type;
    const QString file = FeedListFileName(*FMix);
    if (!StoreFeedListToFile(*FMix, file))
        return false;
    UserNotifier().ShowMessage(FMix->FeedListName + QStringLiteral(" ") + LowerFirst(T("SavedTxt")) +
                               QStringLiteral(":") + KCRLF + file);
    return true;
}

TFeedList* TFeedMixSaveModel::CopyList(TFeedType Type)
{
    FMix->IsMixFeedList = true;
    FMix->FeedMixFeedType = Type;
    auto copy = std::make_unique<TFeedList>();
    // Copying marks the original as saved; the mix's own changes are still unsaved.
    const int start = FMix->StartChecksum;
    copy->CreateCopyFeedList(*FMix);
    FMix->StartChecksum = start;
    // For example a mix "Oats" gets the first free name built from "Oats_copy".
    copy->FeedListName = FeedListLookup().GetFirstFreeFeedListName(FMix->FeedListName + QStringLiteral("_copy"));
    // The copy is a plain global list, tied to no stable or user.
    copy->IsStableFeedList = copy->IsUserFeedList = false;
    copy->OwnerStable = nullptr;
    TFeedList* placed = FeedListLookup().AddGlobalFeedlist(std::move(copy));
    if (!placed)
        return nullptr;
    const QString file = FeedListFileName(*placed);
    // The placed list is returned even when its file could not be saved, without the saved
    // message.
    if (!SaveFeedListToFile(*placed, file))
        return placed;
    UserNotifier().ShowMessage(placed->FeedListName + QStringLiteral(" ") + LowerFirst(T("SavedTxt")) +
                               QStringLiteral(":") + KCRLF + file);
    return placed;
}
