#pragma once
// The export page of the feed list window: writes the list's export file and opens its
// folder.

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TfrmFeedListInfo;

class TFeedListExportPage final : public QWidget {
    Q_OBJECT
public:
    TFeedListExportPage(TfrmFeedListInfo* Form, QWidget* Parent);
    void Oversett();

    void btnExportFeedListClick();
    void btnFindExportFileClick();

    QLabel* paFeedListExportHeader = nullptr;
    QPlainTextEdit* meFeedListExportHelp = nullptr;
    QPushButton* btnExportFeedList = nullptr;
    QLabel* lblExportFeedListFilename = nullptr;
    QPushButton* btnFindExportFile = nullptr;

private:
    TfrmFeedListInfo* FForm;
};
