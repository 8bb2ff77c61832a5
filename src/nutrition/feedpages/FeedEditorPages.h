#pragma once
// The models of the feed editor's selection page and values page, over the editor's state
// (TFeedEditorModel): what each page shows and the commands its buttons and fields run.
// The pages (feedwindows/editor) show this and forward what the user does; they follow
// the editor's Changed signal.

#include "nutrition/feedpages/FeedEditor.h"
#include "nutrition/feedpages/NutrientTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The selection page: the brand, its feeds and last updates, the tasks.
class TFeedEditorSelectionModel {
public:
    explicit TFeedEditorSelectionModel(TFeedEditorModel& Editor) : FEditor(Editor) {}
    TFeedEditorModel& Editor() const { return FEditor; }

    // ---- what the page shows ----
    // "<user> HasRightsToTxt" and the brands of the box, joined by ", ".
    QString UserRightsText() const;
    QString BrandsForEditText() const;
    // The brand chosen in the box; -1 for none. Its feed panel shows only with a brand.
    int BrandIndex() const { return FEditor.SelectedBrandIndex(); }
    bool BrandChosen() const { return BrandIndex() >= 0; }
    QString DistributionText() const { return FEditor.BrandDistributionText(); }
    // Edit and delete need a feed of the brand.
    bool FeedTasksEnabled() const;
    QList<TFeedEditorListEntry> FeedNames() const;
    bool LastUpdatesShown() const;
    QList<TFeedEditorListEntry> LastUpdates() const;
    // The feed selected in the brand's list; 0 for none.
    int SelectedFeedID() const;
    QString SelectedFeedText() const;
    QString HandlingInfoDeleteText() const { return FEditor.HandlingInfoDeleteText(); }

    // ---- commands ----
    // The brand of the box's Index; a brand without feeds offers a new feed at once.
    void ChooseBrand(int Index);
    void SelectFeed(int FeedID);
    void ShowLastUpdates();
    enum TTask { tkNewFeed, tkEditFeed, tkDeleteFeed, tkClearSelection };
    // A task button: a new feed (per kg dry matter), the selected feed opened for
    // editing or deleting, or nothing selected (a single brand is chosen again).
    void RunTask(TTask Task);
    // A double-click or Return on a listed feed: it opens for the task in hand (none: edit).
    void OpenFeed(int FeedID);

private:
    void NewFeed();

    TFeedEditorModel& FEditor;
    // The list's selection and the last-updates list belong to the brand they were made for.
    int FForBrand = 0;
    int FSelectedFeedID = 0;
    bool FLastUpdatesShown = false;
};

// The values page: the open feed's controls, dry matter and basis, nutrient tables, texts
// for the horse owner and event log; publishing and cancelling.
class TFeedEditorValuesModel final : public INutrientTableRules {
public:
    explicit TFeedEditorValuesModel(TFeedEditorModel& Editor) : FEditor(Editor) {}
    TFeedEditorModel& Editor() const { return FEditor; }

    // ---- what the page shows ----
    bool HasFeed() const { return FEditor.HasFeed(); }
    const TFeedEditorControls& Controls() const { return FEditor.Controls(); }
    QString HeaderText() const { return FEditor.FeedHeaderText(); }
    // "<DryMatterTxt> 88.0 %  (880 g/kg)" and the field's text in the program's numbers.
    QString DryMatterLabel() const;
    QString DryMatterFieldText() const;
    // The dry matter can be typed only while the values are per kg dry matter.
    bool PerKgDM() const { return FEditor.PerKgDM(); }
    // A new feed's steps above the usual line, lines separated by line feeds.
    QString HandlingInfoText() const;
    // The event log shows for a feed open for editing.
    bool EventLogShown() const { return FEditor.HandlingType() == fhEditFeed; }
    const QStringList& EventLogLines() const { return FEditor.EventLog(); }
    // The printout of the log shown.
    QStringList EventLogPrintLines() const;

    // ---- what the user typed ----
    void SetName(const QString& Name);
    void SetGroupIndex(int Index);
    void SetOriginName(const QString& Name);
    void SetSourceIndex(int Index);
    void SetRecommendation(const QString& Text);
    void SetURL(const QString& URL);

    // ---- commands ----
    // The basis chosen (only for a feed whose values convert).
    void SetPerKgDM(bool PerKgDM);
    // The dry-matter field's text: a number above 0 and at most 100 becomes the feed's
    // dry matter (the values go back to per kg feed); otherwise the interval message and
    // false.
    bool TakeDryMatter(const QString& Text);
    void RefreshEventLog() { FEditor.LoadEventLog(); }
    // Published: the feed closes and the brand's lists show it; otherwise it stays open.
    TFeedEditorModel::TPublishResult Publish();
    // The cancel question; Yes drops the feed (the brand stays).
    bool Cancel() { return FEditor.CancelEdit(); }
    // The address to open for the URL test; nothing (told) for no web address.
    std::optional<QUrl> TestUrl() const { return FeedEditorTestUrl(Controls().URL); }

    // ---- INutrientTableRules ----
    double NutrientValue(const QString& Key) const override { return FEditor.NutrientValue(Key); }
    TNutrientCellColours NutrientColours(const QString& Key) const override;
    bool BeginNutrientEdit(const QString& Key) override;
    void DoneNutrientEdit(const QString& Key, double Value) override { FEditor.DoneNutrientEdit(Key, Value); }
    QString NutrientUnitSuffix(const QString& Key) const override { return FEditor.NutrientUnitSuffix(Key); }
    QString ValueHeading() const override { return FEditor.ValueHeading(); }

private:
    template <typename TSet>
    void Edit(TSet Set);

    TFeedEditorModel& FEditor;
};
