#pragma once
// The feed editor's selection page (tsSelectFeed): the user's brands, the chosen brand's
// feeds and last updates, the tasks (new, edit, delete, clear), the brand's table export,
// help and close. What it decides lives in TFeedEditorSelectionModel
// (nutrition/feedpages/FeedEditorPages).

#include "feedwindows/editor/FeedEditorPage.h"
#include "nutrition/feedpages/FeedEditorPages.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

class TFeedEditorSelectionPage final : public TFeedEditorPage {
    Q_OBJECT
public:
    TFeedEditorSelectionPage(IFeedEditorWindow& EditorWindow, QWidget* Page);

    TFeedEditorSelectionModel& Model() { return FModel; }
    void Retranslate() override;
    // The brand of the box's Index chosen, as the user chooses it.
    void ChooseBrand(int Index);

protected:
    void Refresh() override;
    // The focus comes to the brand box, or to a chosen brand's feeds.
    void OnShown() override;

private:
    void BuildBrandRow(class QVBoxLayout* Layout);
    void BuildTasks(class QHBoxLayout* Columns);
    void BuildLists(class QHBoxLayout* Columns);
    void ConnectHandlers();
    void FillLists();
    // A command of the page ran: what it changed of the page's own state is shown.
    void Ran();

    TFeedEditorSelectionModel FModel;
    QLabel* paFeedEditorTaskHandler = nullptr;
    QLabel* lblUserRights = nullptr;
    QLabel* lblBrandsForEdit = nullptr;
    QLabel* lblBrand = nullptr;
    QComboBox* cbBrand = nullptr;
    QLabel* lblBrandCountryDistribution = nullptr;
    QToolButton* btnFeedEditorHelp = nullptr;
    QWidget* paFeedEditorControlsAndFeed = nullptr;
    QWidget* paTasks = nullptr;
    QLabel* paTasksHeader = nullptr;
    QPushButton* btnNewFeed = nullptr;
    QPushButton* btnEditFeed = nullptr;
    QPushButton* btnDeleteFeed = nullptr;
    QPushButton* btnClearFeedSelection = nullptr;
    QLabel* lblSelectedFeed = nullptr;
    QLabel* lblFeedHandlingInfoDelete = nullptr;
    QLabel* paSelectFeedHeader = nullptr;
    QListWidget* lbFeedNames = nullptr;
    QLabel* paUpdatedHeader = nullptr;
    QPushButton* btnShowUpdate = nullptr;
    QListWidget* lbLastUpdates = nullptr;
    QPushButton* btnSaveBrandAsExcelFile = nullptr;
    QPushButton* btnCloseFeedEditor = nullptr;
};
