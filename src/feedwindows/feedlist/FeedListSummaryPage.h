#pragma once
// The feed list window's summary page: the list's flag, name, date, count and
// information line, and its feeds in three trees (roughage, concentrates, supplements);
// a double-click (or Return) on a feed opens it on the feed page.

#include "feedwindows/feedlist/FeedListPageHost.h"

class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFeedListSummaryPage final : public TFeedListPageWidget {
    Q_OBJECT
public:
    TFeedListSummaryPage(IFeedListPageHost& Host, QWidget* Parent);

    void Fill() override;
    void Oversett() override;
    void ListChanged() override { Fill(); }
    // The header lines from the list.
    void ShowFeedListSummary();
    // The list kind's 40-pixel picture and the requirement country's flag.
    void ShowPictures(const QPixmap& ListPicture, const QPixmap& CountryFlag);
    // Opens the feed of a tree item (a double-click).
    void OpenFeedOfItem(QTreeWidgetItem* Item);
    // The trees' generic brands under their national names.
    void InternationalizeNameOfFeedNodes();

    QLabel* imgFeedListFlag = nullptr;
    QLabel* lblFeedListName = nullptr;
    QLabel* lblFeedListUpdate = nullptr;
    QLabel* lblFeedListNumberOfFeeds = nullptr;
    QLabel* lblFeedlistInfo = nullptr;
    QLabel* imgEPCalculation = nullptr;
    QToolButton* btnFeedListHelp = nullptr;
    QLabel* paRoughageHeader = nullptr;
    QLabel* paConcentrateHeader = nullptr;
    QLabel* paVitMinHeader = nullptr;
    QTreeWidget* tvRoughages = nullptr;
    QTreeWidget* tvConcentrates = nullptr;
    QTreeWidget* tvVitMin = nullptr;
};

// Renames the generic brands of Tree to their national names.
void InternationalizeGenericBrandNodes(QTreeWidget* Tree);
