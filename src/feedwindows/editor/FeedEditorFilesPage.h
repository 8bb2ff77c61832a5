#pragma once
// The feed editor's files page (tsHandleExcelFeeds): a brand table read and its feeds
// sent, a feed-collection file read and its feeds sent. What it decides lives in
// TFeedEditorFilesModel (nutrition/feedpages/FeedEditorFiles).

#include "feedwindows/editor/FeedEditorPage.h"
#include "nutrition/feedpages/FeedEditorFiles.h"

class QLabel;
class QListWidget;
class QPushButton;

class TFeedEditorFilesPage final : public TFeedEditorPage {
    Q_OBJECT
public:
    TFeedEditorFilesPage(IFeedEditorWindow& EditorWindow, QWidget* Page);

    TFeedEditorFilesModel& Model() { return FModel; }
    void Retranslate() override;

protected:
    void Refresh() override;

private:
    void ConnectHandlers();

    TFeedEditorFilesModel FModel;
    QPushButton* btnLoadFromCSVFile = nullptr;
    QListWidget* lbReadFeeds = nullptr;
    QPushButton* btnPostFeedsFromCSVFile = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnSaveAsFeedCollection = nullptr;
    QLabel* lblFeedCollectionHandler = nullptr;
    QPushButton* btnLoadFromXMLFile = nullptr;
    QListWidget* lbFeedCollectionFeeds = nullptr;
    QLabel* lblTestFeeds = nullptr;
    QPushButton* btnFeedsToServer = nullptr;
};
