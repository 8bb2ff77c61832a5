/*
 * The selection page and values page models read and change one shared editor state, the
 * TFeedEditorModel they hold by reference, and keep only what belongs to a page. The selection
 * model remembers the brand its selected feed and last-updates list were made for (FForBrand), so
 * both read as empty once the editor's brand differs, without needing to be cleared. The values
 * model sends each typed field through Edit, which copies the editor's controls, changes one field
 * and writes the whole set back. It answers the nutrient table's questions by passing them on to
 * the editor.
 */
#include "FeedEditorPages.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedpages/FeedEditorServer.h"
#include "nutrition/feeds/Feed.h"

// ---- the selection page ------------------------------------------------------------------

QString TFeedEditorSelectionModel::UserRightsText() const
{
    // The user's name, one blank, then the translated rights text.
    return UserAccount().Name + QStringLiteral(" ") + T("HasRightsToTxt");
}

QString TFeedEditorSelectionModel::BrandsForEditText() const
{
    QStringList names;
    for (const TBrandEntry& brand : FEditor.Brands())
        names << brand.Name;
    // Empty when the editor offers no brands; one brand gives its name alone.
    return names.join(QStringLiteral(", "));
}

bool TFeedEditorSelectionModel::FeedTasksEnabled() const
{
    // A selected brand ID of 0 counts as no brand, and a brand with zero feeds disables edit and
    // delete as well.
    return FEditor.SelectedBrandID() && TFeedEditorModel::BrandFeedCount(FEditor.SelectedBrandID()) > 0;
}

QList<TFeedEditorListEntry> TFeedEditorSelectionModel::FeedNames() const
{
    return BrandChosen() ? TFeedEditorModel::FeedNames(FEditor.SelectedBrandID()) : QList<TFeedEditorListEntry>();
}

bool TFeedEditorSelectionModel::LastUpdatesShown() const
{
    // The flag alone is not enough: the editor's brand may have changed since the list was made
    // for FForBrand.
    return FLastUpdatesShown && BrandChosen() && FForBrand == FEditor.SelectedBrandID();
}

QList<TFeedEditorListEntry> TFeedEditorSelectionModel::LastUpdates() const
{
    return LastUpdatesShown() ? TFeedEditorModel::LastUpdates(FEditor.SelectedBrandID())
                              : QList<TFeedEditorListEntry>();
}

int TFeedEditorSelectionModel::SelectedFeedID() const
{
    // A selection made for another brand reads as 0. For example, FForBrand 3, selected brand 5
    // and FSelectedFeedID 12 give 0.
    return FForBrand == FEditor.SelectedBrandID() ? FSelectedFeedID : 0;
}

QString TFeedEditorSelectionModel::SelectedFeedText() const
{
    QString name;
    // The name stays empty when the ID is 0 or not among the brand's feeds; with repeated IDs the
    // last entry wins.
    for (const TFeedEditorListEntry& entry : FeedNames())
        if (entry.FeedID == SelectedFeedID())
            name = entry.Text;
    return FEditor.SelectedFeedText(name);
}

void TFeedEditorSelectionModel::ChooseBrand(int Index)
{
    // The selection and the last-updates list are dropped before the editor changes brand, and
    // FForBrand is read afterwards so it names the new brand.
    FSelectedFeedID = 0;
    FLastUpdatesShown = false;
    const TFeedEditorModel::TBrandChoice choice = FEditor.ChooseBrand(Index);
    FForBrand = FEditor.SelectedBrandID();
    if (choice == TFeedEditorModel::bcNewFeed)
        NewFeed();
}

void TFeedEditorSelectionModel::SelectFeed(int FeedID)
{
    // Binds the selection to the brand chosen now, so it vanishes once another brand is chosen.
    FForBrand = FEditor.SelectedBrandID();
    FSelectedFeedID = FeedID;
}

void TFeedEditorSelectionModel::ShowLastUpdates()
{
    if (!BrandChosen())
        return;
    // A selection made for another brand is dropped; one made for this brand is kept.
    if (FForBrand != FEditor.SelectedBrandID())
        FSelectedFeedID = 0;
    FForBrand = FEditor.SelectedBrandID();
    FLastUpdatesShown = true;
}

void TFeedEditorSelectionModel::NewFeed()
{
    // A new feed is shown per kg dry matter.
    if (FEditor.StartNewFeed())
        FEditor.SetPerKgDM(true);
}

void TFeedEditorSelectionModel::RunTask(TTask Task)
{
    switch (Task) {
    case tkNewFeed:
        NewFeed();
        break;
    case tkEditFeed:
    case tkDeleteFeed:
        // The handling type is set even with no feed selected, so a later OpenFeed by double-click
        // uses this task.
        FEditor.SetHandlingType(Task == tkEditFeed ? fhEditFeed : fhDeleteFeed);
        if (SelectedFeedID())
            OpenFeed(SelectedFeedID());
        break;
    case tkClearSelection:
        FSelectedFeedID = 0;
        FLastUpdatesShown = false;
        FEditor.ClearFeedHandling();
        FEditor.ClearSelectedBrand();
        // With exactly one brand, it is chosen again. If that brand has no feeds, ChooseBrand then
        // starts a new feed.
        if (FEditor.Brands().size() == 1)
            ChooseBrand(0);
        break;
    }
}

void TFeedEditorSelectionModel::OpenFeed(int FeedID)
{
    // Opened: the selection is cleared and the event log loaded. Deleted or declined: the
    // selection is cleared. Not found or a failed delete: the selection stays.
    switch (FEditor.OpenFeed(FeedID)) {
    case TFeedEditorModel::orOpened:
        FSelectedFeedID = 0;
        FEditor.LoadEventLog();
        break;
    case TFeedEditorModel::orDeleted:
    case TFeedEditorModel::orDeleteDeclined:
        FSelectedFeedID = 0;
        break;
    case TFeedEditorModel::orNotFound:
    case TFeedEditorModel::orDeleteFailed:
        break;
    }
}

// ---- the values page ---------------------------------------------------------------------

QString TFeedEditorValuesModel::DryMatterLabel() const
{
    // Empty while no feed is open.
    return FEditor.EditFeed() ? FeedEditorDryMatterText(FEditor.EditFeed()->DryMatter()) : QString();
}

QString TFeedEditorValuesModel::DryMatterFieldText() const
{
    // One decimal in the program's number format, so 88 becomes "88.0" with that locale's
    // separator.
    return FEditor.EditFeed() ? ProgramNumberLocale().toString(FEditor.EditFeed()->DryMatter(), 'f', 1) : QString();
}

QString TFeedEditorValuesModel::HandlingInfoText() const
{
    // A new feed: the steps to take stand on the page above the usual line.
    const QString steps = FEditor.HandlingType() == fhNewFeed && FEditor.HasFeed()
                              ? TFeedEditorModel::NewFeedMessage() + QStringLiteral("\r\n\r\n")
                              : QString();
    // The CR LF pairs of both parts become line feeds; for example "A\r\n\r\nB" becomes "A\n\nB".
    return QString(steps + FEditor.HandlingInfoText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QStringList TFeedEditorValuesModel::EventLogPrintLines() const
{
    const TFeed* feed = FEditor.EditFeed();
    // Without an open feed the heading carries an empty name.
    return FeedEventLogPrintLines(feed ? feed->FeedName() : QString(), EventLogLines());
}

template <typename TSet>
void TFeedEditorValuesModel::Edit(TSet Set)
{
    // Without a feed nothing changes. Otherwise the copy is changed and written back whole, so
    // SetControls always receives a complete set.
    if (!FEditor.HasFeed())
        return;
    TFeedEditorControls controls = FEditor.Controls();
    Set(controls);
    FEditor.SetControls(controls);
}

void TFeedEditorValuesModel::SetName(const QString& Name)
{
    Edit([&](TFeedEditorControls& c) { c.Name = Name; });
}

void TFeedEditorValuesModel::SetGroupIndex(int Index)
{
    Edit([&](TFeedEditorControls& c) { c.GroupIndex = Index; });
}

void TFeedEditorValuesModel::SetOriginName(const QString& Name)
{
    Edit([&](TFeedEditorControls& c) { c.OriginName = Name; });
}

void TFeedEditorValuesModel::SetSourceIndex(int Index)
{
    Edit([&](TFeedEditorControls& c) { c.SourceIndex = Index; });
}

void TFeedEditorValuesModel::SetRecommendation(const QString& Text)
{
    Edit([&](TFeedEditorControls& c) { c.Recommendation = Text; });
}

void TFeedEditorValuesModel::SetURL(const QString& URL)
{
    Edit([&](TFeedEditorControls& c) { c.URL = URL; });
}

void TFeedEditorValuesModel::SetPerKgDM(bool PerKgDM)
{
    // The basis changes only for a feed whose DMRecalculationRequired is set; otherwise the call
    // does nothing.
    if (FEditor.HasFeed() && FEditor.DMRecalculationRequired)
        FEditor.SetPerKgDM(PerKgDM);
}

bool TFeedEditorValuesModel::TakeDryMatter(const QString& Text)
{
    bool ok = false;
    // Trimmed and read in the program's number format, so " 88,5 " gives 88.5 where the comma is
    // the decimal sign.
    const double value = ProgramNumberLocale().toDouble(Text.trimmed(), &ok);
    if (!ok) {
        // Unreadable text is told here; whether the number lies in range is left to SetDryMatter.
        UserNotifier().ShowMessage(FeedEditorDryMatterIntervalMessage());
        return false;
    }
    return FEditor.SetDryMatter(value);
}

TFeedEditorModel::TPublishResult TFeedEditorValuesModel::Publish()
{
    const TFeedEditorModel::TPublishResult result = FEditor.Publish();
    // Back on the selection page with the brand's lists, the published feed among them.
    if (result == TFeedEditorModel::prPublished)
        FEditor.ClearFeedHandling();
    // Any other result leaves the feed open on this page.
    return result;
}

TNutrientCellColours TFeedEditorValuesModel::NutrientColours(const QString&) const
{
    // Every nutrient cell gets white for both colours, whatever the key.
    return {QColor(Qt::white), QColor(Qt::white)};
}

bool TFeedEditorValuesModel::BeginNutrientEdit(const QString&)
{
    // Any key may be edited while a feed is open.
    return FEditor.HasFeed();
}
