#pragma once
// The user-feed page of the feed list window (the list of the user's own feeds): the
// user's feeds chosen by year and use, and a spreadsheet file, removal from the server
// or a new list made of them. What it decides lives in
// register/feedpages/uUserFeedSelection.

#include "feedwindows/feedlist/FeedListPageHost.h"
#include "register/feedpages/uUserFeedSelection.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TUserFeedsPage final : public TFeedListPageWidget {
    Q_OBJECT
public:
    TUserFeedsPage(IFeedListPageHost& Host, QWidget* Parent);
    void Oversett() override;
    // The page as it is entered: reset, then the header's statistics.
    void Fill() override
    {
        InitTsManageUserfeeds();
        tsManageUserFeedsEnter();
    }
    // The page's reset.
    void InitTsManageUserfeeds();
    // The header's statistics.
    void tsManageUserFeedsEnter();

    void btnStartSelectionClick();
    void btnResetSelectionClick();
    void clbSelectedFeedsClickCheck();
    void SelectAllFeeds(bool Ticked);
    void clbSelectedFeedsDblClick();
    void btnExportAsCSVFileClick();
    void btnRemoveFeedsFromServerClick();
    void btnCreateNewFeedListClick();
    QList<int> TickedFeeds() const;
    QList<int> TickedYears() const;
    TUserFeedBase Base() const;

    QLabel* lblUserdataStatistics = nullptr;
    QLabel* paSortAndSelect = nullptr;
    QListWidget* clbYears = nullptr;
    QGroupBox* rgSelectionBase = nullptr;
    QRadioButton* rbAllFeeds = nullptr;
    QRadioButton* rbFeedsInUse = nullptr;
    QRadioButton* rbFeedsNotInUse = nullptr;
    QPushButton* btnStartSelection = nullptr;
    QPushButton* btnResetSelection = nullptr;
    QListWidget* clbSelectedFeeds = nullptr;
    QPushButton* btnSelectAllFeeds = nullptr;
    QPushButton* btnDeselectAll = nullptr;
    QWidget* paUserfeedActions = nullptr;
    QLabel* paUserfeedActionsHeader = nullptr;
    QLabel* lblSelectedfeedsSummary = nullptr;
    QPlainTextEdit* meReportUserfeedAction = nullptr;
    QGroupBox* rgNutrientDryMatter = nullptr;
    QRadioButton* rbPerKgFeed = nullptr;
    QRadioButton* rbPerKgDM = nullptr;
    QGroupBox* rgNutrientAnalysis = nullptr;
    QRadioButton* rbAnalysedNutrients = nullptr;
    QRadioButton* rbAllNutrients = nullptr;
    QPushButton* btnExportAsCSVFile = nullptr;
    QPushButton* btnRemoveFeedsFromServer = nullptr;
    QPushButton* btnCreateNewFeedList = nullptr;

private:
    QList<TUserFeedYearItem> FYearItems;
};
