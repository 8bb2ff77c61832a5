#pragma once
// The export page of the feed list window: writes the list's export file and opens its
// folder.

#include "feedwindows/feedlist/FeedListPageHost.h"
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFeedListExportPage final : public TFeedListPageWidget {
    Q_OBJECT
public:
    TFeedListExportPage(IFeedListPageHost& Host, QWidget* Parent);
    void Oversett() override;

    void btnExportFeedListClick();
    void btnFindExportFileClick();

    QLabel* paFeedListExportHeader = nullptr;
    QPlainTextEdit* meFeedListExportHelp = nullptr;
    QPushButton* btnExportFeedList = nullptr;
    QLabel* lblExportFeedListFilename = nullptr;
    QPushButton* btnFindExportFile = nullptr;

private:
};
