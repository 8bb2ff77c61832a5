#pragma once
// The feed list window's new-feed page: a feed without analysis from a template, a feed
// from a laboratory analysis file, a new feed mix, and the user's PDF analyses. What it
// decides lives in nutrition/feedpages/uFeedListNewFeed.

#include "feedwindows/feedlist/FeedListPageHost.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TNewFeedPage final : public TFeedListPageWidget {
    Q_OBJECT
public:
    TNewFeedPage(IFeedListPageHost& Host, QWidget* Parent);

    // The page as it is entered: the entry buttons, no panel.
    void Fill() override;
    // The template tree's generic brands under their national names.
    void InternationalizeNameOfFeedNodes();

    void btnCreateFeedWithMissingAnalysisClick();
    void btnNewFeedFeedNameOKClick();
    void btnFeedTemplateClick();
    void cbTemplateFeedListsChange();
    void tvSelectTemplateFeedDblClick(QTreeWidgetItem* Item);
    void btnNoFeedTemplateClick();
    void btnNewFeedInfoReadyClick();
    void btnOwnAnalysedFeedClick();
    void btnPDFReportsClick();
    void btnFeedMixClick();
    // Imports a laboratory analysis file (the acceptance dialog decides the template).
    void ImportLaboratoryFeedFile(const QString& FileName);

    QWidget* paSelectNewFeedEntryMode = nullptr;
    QToolButton* btnCreateFeedWithMissingAnalysis = nullptr;
    QToolButton* btnOwnAnalysedFeed = nullptr;
    QToolButton* btnFeedMix = nullptr;
    QToolButton* btnPDFReports = nullptr;
    QToolButton* btnPDFReportsHelp = nullptr;
    QWidget* paPDFFeedAnalyses = nullptr;
    QListWidget* lbFeedAnalysesPDFFiles = nullptr;
    QStackedWidget* paNewFeedContainer = nullptr;
    QWidget* paNoFeedAnalysis = nullptr;
    QWidget* paNewFeedName = nullptr;
    QLineEdit* edNewFeedFeedName = nullptr;
    QWidget* paNewFeedFeedType = nullptr;
    QComboBox* cbNewFeedSelectFeedType = nullptr;
    QWidget* paNewFeedReady = nullptr;
    QLabel* lblTemplateFeedSelected = nullptr;
    QToolButton* btnNewFeedInfoReady = nullptr;
    QWidget* paSelectTemplate = nullptr;
    QComboBox* cbTemplateFeedLists = nullptr;
    QTreeWidget* tvSelectTemplateFeed = nullptr;

private:
    // Which entry the user took: the other entries wait until it is done.
    enum TEntry { enNone, enNoAnalysis, enAnalysis, enMix };
    void BuildEntryPanel();
    void BuildPdfPanel();
    void BuildNoAnalysisPanel();
    void BuildTemplatePanel();
    void ConnectHandlers();
    void SetNewFeedButtons(TEntry Entry);
    void OpenNewFeedOnFeedPage(const QString& Message);
};
