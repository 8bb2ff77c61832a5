/*
 * Keeps, for each text kind, a map from country code to text. The maps are filled from the server
 * when a feed is prepared and updated locally after each upload that succeeds.
 * PrepareInternationalization writes the page's current name, origin, recommendation and URL into
 * the feed, loads the texts, then lists every valid country except the origin as the table's rows.
 * The table model only reads through these and re-reads on Refresh. TFeedEditorTextsModel ties all
 * of this to the editor: Prepare builds the rows, OpenRow records the row being edited, and Save
 * uploads after the user confirms, closing the row only when the text is stored.
 */
#include "FeedEditorTexts.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedpages/FeedEditorServer.h"

namespace {


// The order in which the kinds are fetched; a server that is offline stops the loop after the
// first.
constexpr TInternationalizationTextType KAllTextKinds[] = {itFeedName, itFeedDescription, itFeedURL};

} // namespace

void TFeedEditorTexts::Clear()
{
    // Empties each kind's map; the country rows and the selected kind stay.
    for (auto& dict : FDicts)
        dict.clear();
}

void TFeedEditorTexts::SetLocalizedText(TInternationalizationTextType Kind, int Country, const QString& Text)
{
    // Replaces any text already held for that country.
    FDicts[Kind][Country] = Text;
}

QString TFeedEditorTexts::LocalizedText(TInternationalizationTextType Kind, int Country) const
{
    const auto it = FDicts[Kind].find(Country);
    // A missing country reads as an empty string, the same as a stored empty text;
    // HasLocalizedText tells the two apart.
    return it == FDicts[Kind].end() ? QString() : it->second;
}

bool TFeedEditorTexts::HasLocalizedText(TInternationalizationTextType Kind, int Country) const
{
    return FDicts[Kind].count(Country) > 0;
}

void TFeedEditorTexts::LoadLocalizedTexts(const TFeed& Feed)
{
    Clear();
    // A feed with an ID of 0 or below has no texts on the server, so the maps stay empty.
    if (Feed.VarnholdID() <= 0)
        return;
    for (TInternationalizationTextType kind : KAllTextKinds) {
        LoadLocalizedTextsOfSource(Feed, kind);
        // Offline the first fetch says so; the others would only repeat it.
        if (!ServerOnline())
            return;
    }
}

void TFeedEditorTexts::LoadLocalizedTextsOfSource(const TFeed& Feed, TInternationalizationTextType Kind)
{
    const QByteArray body = DownloadLocalizedTexts(Feed.VarnholdID(), Kind);
    // Covers both a failure already told and a 200 with an empty body.
    if (body.isEmpty())
        return;
    QList<QPair<int, QString>> texts;
    try {
        texts = ParseLocalizedTexts(body);
    } catch (const ELynvaleException& error) {
        UserNotifier().ShowMessage(T("ErrorFromServerTxt") + KCRLF + error.Message());
        return;
    }
    for (const auto& [country, text] : texts) {
        // The origin's entry takes the feed's own text instead of the server's, and only when the
        // server listed that country. Codes that are not valid countries are dropped.
        if (country == Feed.Origin())
            SetLocalizedText(Kind, country, Feed.GetInternationalizationText(Kind));
        else if (IsValidCountry(country))
            SetLocalizedText(Kind, country, text);
    }
}

void TFeedEditorTexts::FillTranslateCountries(int Origin)
{
    // Rebuilt on each call in ValidCountries order, so a changed origin moves that country out of
    // the rows.
    FCountries.clear();
    for (int code : ValidCountries())
        if (code != Origin)
            FCountries << code;
}

void TFeedEditorTexts::PrepareInternationalization(TFeed& Feed, const QString& Name, int Origin,
                                                   const QString& Recommendation, const QString& URL)
{
    // Written into the feed before loading, so the origin check while loading uses the new origin.
    Feed.SetFeedName(Name);
    Feed.SetOrigin(Origin);
    Feed.SetUserText(Recommendation);
    Feed.SetFeedUrl(URL);
    LoadLocalizedTexts(Feed);
    FillTranslateCountries(Origin);
    // Each preparation starts on the description, whatever kind was shown before.
    SelectedTextSource = itFeedDescription;
}

QString TFeedEditorTexts::HeaderText(int Column) const
{
    // Column 0 is the country; any other column is headed by the selected kind.
    if (Column == 0)
        return T("CountryTxt");
    switch (SelectedTextSource) {
    case itFeedName:
        return T("FeedNameTxt");
    case itFeedDescription:
        return T("DescriptionTxt");
    case itFeedURL:
        return T("FeedTxt") + QStringLiteral("-URL");
    }
    return {};
}

int TFeedEditorTexts::CountryOfRow(int Row) const
{
    // An out-of-range row gives 0, which every caller treats as no country.
    return Row >= 0 && Row < FCountries.size() ? FCountries.at(Row) : 0;
}

QString TFeedEditorTexts::CellText(int Row, int Column) const
{
    const int country = CountryOfRow(Row);
    if (!country)
        return {};
    // For example, "[12] " followed by that country's native name.
    if (Column == 0)
        return QStringLiteral("[") + QString::number(country) + QStringLiteral("] ") + CountryNativeName(country);
    return LocalizedText(SelectedTextSource, country);
}

QString TFeedEditorTexts::OwnText(const TFeed& Feed) const
{
    return Feed.GetInternationalizationText(SelectedTextSource);
}

TFeedEditorTexts::TSaveResult TFeedEditorTexts::SaveText(const TFeed& Feed, int Row, const QString& Text)
{
    const int country = CountryOfRow(Row);
    // No country: cancelled without asking the user.
    if (!country)
        return srCancelled;
    const QString caption = T("UpdateTxt") + QStringLiteral(" ") + Feed.FeedName() + KCRLF;
    const QString title = T("AddTxt") + QStringLiteral(" ") + LocalizedTextKindCaption(SelectedTextSource) +
                          QStringLiteral(", ") + CountryNativeName(country);
    // Any answer but Yes cancels before anything is sent.
    if (UserNotifier().Ask(TDialogKind::YesCancel, caption, title + KCRLF + QStringLiteral("\"") + Text +
                                                                QStringLiteral("\"")) != TDialogAnswer::Yes)
        return srCancelled;
    // A failed upload leaves the local map unchanged.
    if (!UploadLocalizedTexts(Feed.VarnholdID(), Feed.FeedName(), country, SelectedTextSource, Text))
        return srFailed;
    SetLocalizedText(SelectedTextSource, country, Text);
    return srStored;
}

// ---- the table ---------------------------------------------------------------------------

TFeedTextsTableModel::TFeedTextsTableModel(TFeedEditorTexts& Texts, QObject* Parent)
    : QAbstractTableModel(Parent), FTexts(Texts)
{
}

int TFeedTextsTableModel::rowCount(const QModelIndex& Parent) const
{
    // A flat table: the top level has one row per translate country, and no item has children.
    return Parent.isValid() ? 0 : static_cast<int>(FTexts.TranslateCountries().size());
}

int TFeedTextsTableModel::columnCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : 2;
}

QVariant TFeedTextsTableModel::data(const QModelIndex& Index, int Role) const
{
    // Only the display and accessible-text roles carry the cell's text.
    if (!Index.isValid() || (Role != Qt::DisplayRole && Role != Qt::AccessibleTextRole))
        return {};
    return FTexts.CellText(Index.row(), Index.column());
}

QVariant TFeedTextsTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    return FTexts.HeaderText(Section);
}

Qt::ItemFlags TFeedTextsTableModel::flags(const QModelIndex& Index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(Index);
    // Only the text column is editable; the country column is not.
    if (Index.isValid() && Index.column() == 1)
        flags |= Qt::ItemIsEditable;
    return flags;
}

void TFeedTextsTableModel::Refresh()
{
    // A full reset, so views re-read rows, headers and cells after any change to the texts.
    beginResetModel();
    endResetModel();
}

// ---- the page ----------------------------------------------------------------------------

TFeedEditorTextsModel::TFeedEditorTextsModel(TFeedEditorModel& Editor) : FEditor(Editor), FTable(FTexts) {}

void TFeedEditorTextsModel::Prepare()
{
    // Any row being edited is closed first.
    FEditRow = -1;
    TFeed* feed = FEditor.EditFeed();
    if (!feed) {
        // FTable holds a reference to FTexts, so assigning a fresh object keeps the table pointed
        // at it; the refresh then shows the emptied texts.
        FTexts = TFeedEditorTexts();
        FTable.Refresh();
        return;
    }
    const TFeedEditorControls& controls = FEditor.Controls();
    // The origin comes from the country name typed on the page if one is there, otherwise from the
    // feed. PrepareInternationalization writes this origin into the feed.
    const int origin = controls.OriginName.isEmpty() ? feed->Origin() : CountryCodeFromNativeName(controls.OriginName);
    FTexts.PrepareInternationalization(*feed, controls.Name, origin, controls.Recommendation, controls.URL);
    FTable.Refresh();
}

QString TFeedEditorTextsModel::HeaderText() const
{
    return T("InternationalizeFeedInformationForExportUseTxt") + QStringLiteral(": ") + FEditor.FeedHeaderText();
}

QString TFeedEditorTextsModel::OriginHint() const
{
    const TFeed* feed = FEditor.EditFeed();
    return T("OriginTextTxt") + QStringLiteral(" (") + (feed ? CountryNativeName(feed->Origin()) : QString()) +
           QStringLiteral(")");
}

std::optional<QString> TFeedEditorTextsModel::ChooseKind(TInternationalizationTextType Kind)
{
    // The kind is switched and the table refreshed before the text is returned.
    FTexts.SelectedTextSource = Kind;
    FTable.Refresh();
    // The name and the address start from the feed's own; a description is kept.
    if (!FEditor.EditFeed() || Kind == itFeedDescription)
        return std::nullopt;
    return OwnText();
}

bool TFeedEditorTextsModel::OpenRow(int Row)
{
    // Needs an open feed and a row that maps to a country; otherwise the panel stays closed.
    if (!FEditor.HasFeed() || !FTexts.CountryOfRow(Row))
        return false;
    FEditRow = Row;
    return true;
}

QString TFeedEditorTextsModel::PanelHeader() const
{
    // The country is named only while a row is open.
    return T("EditTextTxt") + (PanelOpen() ? QStringLiteral(": ") + CountryNativeName(FTexts.CountryOfRow(FEditRow))
                                           : QString());
}

QString TFeedEditorTextsModel::PanelStartText() const
{
    return PanelOpen() ? FTexts.LocalizedText(FTexts.SelectedTextSource, FTexts.CountryOfRow(FEditRow)) : QString();
}

QString TFeedEditorTextsModel::OwnText() const
{
    const TFeed* feed = FEditor.EditFeed();
    return feed ? FTexts.OwnText(*feed) : QString();
}

TFeedEditorTexts::TSaveResult TFeedEditorTextsModel::Save(const QString& Text)
{
    const TFeed* feed = FEditor.EditFeed();
    if (!feed || !PanelOpen())
        return TFeedEditorTexts::srCancelled;
    const TFeedEditorTexts::TSaveResult result = FTexts.SaveText(*feed, FEditRow, Text);
    // Stored: the row closes and the table shows the new text. Failed or cancelled: the panel
    // stays open with the text.
    if (result == TFeedEditorTexts::srStored) {
        FEditRow = -1;
        FTable.Refresh();
    }
    return result;
}
