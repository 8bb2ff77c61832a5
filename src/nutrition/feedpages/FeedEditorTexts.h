#pragma once
// The feed editor's texts per country: for each kind (name, recommendation, web address)
// one text per country, fetched from the server when the page opens and sent one at a
// time when the user saves it. The table lists the valid countries but the feed's origin,
// whose texts are the feed's own. The page's model (TFeedEditorTextsModel) holds them.

#include "nutrition/feedpages/FeedEditor.h"
#include "nutrition/feeds/Feed.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <map>
#include <optional>

class TFeedEditorTexts {
public:
    // Empties the three dictionaries.
    void Clear();
    void SetLocalizedText(TInternationalizationTextType Kind, int Country, const QString& Text);
    // The stored text; empty when none is.
    QString LocalizedText(TInternationalizationTextType Kind, int Country) const;
    bool HasLocalizedText(TInternationalizationTextType Kind, int Country) const;

    // Empties the dictionaries and fetches the kinds name, description and URL in this
    // order. Nothing is asked for a feed the server does not have yet (ID 0 or below).
    void LoadLocalizedTexts(const TFeed& Feed);
    // Fetches one kind. A valid country's text is stored; for the feed's origin its own
    // text of that kind is stored instead. An answer that cannot be read is told and
    // ends the fetch of that kind.
    void LoadLocalizedTextsOfSource(const TFeed& Feed, TInternationalizationTextType Kind);

    // The valid countries in their fixed order without Origin.
    void FillTranslateCountries(int Origin);
    const QList<int>& TranslateCountries() const { return FCountries; }

    // Copies the values page's name, origin, recommendation and URL into Feed, fetches
    // its texts, fills the countries and shows the description.
    void PrepareInternationalization(TFeed& Feed, const QString& Name, int Origin, const QString& Recommendation,
                                     const QString& URL);

    TInternationalizationTextType SelectedTextSource = itFeedDescription;

    // The table: column 0 the country, column 1 the selected kind's text.
    QString HeaderText(int Column) const;
    // "[code] native name" and the stored text of the row's country (rows from 0).
    QString CellText(int Row, int Column) const;
    // The row's country; 0 outside the rows.
    int CountryOfRow(int Row) const;

    // The feed's own text of the selected kind (the "Text" button).
    QString OwnText(const TFeed& Feed) const;

    enum TSaveResult { srCancelled, srStored, srFailed };
    // The panel's OK for Row's country: asks, sends, and stores the text only after the
    // server took it.
    TSaveResult SaveText(const TFeed& Feed, int Row, const QString& Text);

private:
    std::map<int, QString> FDicts[3];
    QList<int> FCountries;
};

// The texts table over TFeedEditorTexts: one row per country. Its text cells take edit
// attempts, which the page turns into opening the row's text; nothing is edited in place.
class TFeedTextsTableModel : public QAbstractTableModel {
public:
    explicit TFeedTextsTableModel(TFeedEditorTexts& Texts, QObject* Parent = nullptr);
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    // After the countries, the kind or a text changed.
    void Refresh();

private:
    TFeedEditorTexts& FTexts;
};

// The model of the texts page over the editor's open feed: the texts and their table,
// the text kind, and the panel in which one country's text is edited and saved.
class TFeedEditorTextsModel {
public:
    explicit TFeedEditorTextsModel(TFeedEditorModel& Editor);
    TFeedEditorModel& Editor() const { return FEditor; }
    TFeedEditorTexts& Texts() { return FTexts; }
    TFeedTextsTableModel& Table() { return FTable; }

    // The page opened: what the values page holds goes into the open feed, its texts are
    // fetched, the description kind is chosen and the panel is closed. Without a feed
    // the table is empty.
    void Prepare();
    // "InternationalizeFeedInformationForExportUseTxt: <the feed's header>".
    QString HeaderText() const;
    // The hint of the "Text" button: the origin country's native name.
    QString OriginHint() const;
    TInternationalizationTextType Kind() const { return FTexts.SelectedTextSource; }
    // The kind chosen; for the name and the address the text to put in the panel (the
    // feed's own), for the description nothing (the panel keeps its text).
    std::optional<QString> ChooseKind(TInternationalizationTextType Kind);

    // ---- the panel ----
    // Row's country opened for editing (false without a feed or outside the rows); its
    // stored text is PanelStartText().
    bool OpenRow(int Row);
    bool PanelOpen() const { return FEditRow >= 0; }
    int EditRow() const { return FEditRow; }
    QString PanelHeader() const;
    QString PanelStartText() const;
    // The feed's own text of the kind (the "Text" button).
    QString OwnText() const;
    // OK: asks, sends and stores; a stored text closes the panel.
    TFeedEditorTexts::TSaveResult Save(const QString& Text);
    void ClosePanel() { FEditRow = -1; }

private:
    TFeedEditorModel& FEditor;
    TFeedEditorTexts FTexts;
    TFeedTextsTableModel FTable;
    int FEditRow = -1;
};
