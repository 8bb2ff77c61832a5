#pragma once
// The question how an imported laboratory analysis is completed: by the template the
// system chooses for a roughage kind the user names (TfrmFeedSample_XMLFeed), by a feed
// the user picks from a feed list (TfrmSelectUserTemplate), or not at all. The caller
// sets EditFornavn, the analysis text (lblAnalysisResults), SelectedFeedListPTR and
// CallingForm, shows it modally and, on mrOk, reads TemplateFeedSelection,
// SelectedFeedID, SelectedFeed_Name and SelectedFeedSampleIndex. mrCancel: the imported
// feed is discarded.

#include "nutrition/common/FeedConst.h"
#include "nutrition/lab/uLabAnalysis.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class TFeedList;

class TfrmAcceptXMLFeed : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAcceptXMLFeed(QWidget* parent = nullptr);

    // The answer; kept from the last use until the next answer overwrites it.
    TTemplateFeedSelection TemplateFeedSelection = tsUseNoTemplate;
    // The picked feed's ID (tsUserSelectedTemplate).
    int SelectedFeedID = 0;
    // The picked feed's name, or the text of the roughage kind (tsLynvaleSelected).
    QString SelectedFeed_Name;
    // The roughage kind's item (tsLynvaleSelected): see FeedSampleItemTemplate.
    int SelectedFeedSampleIndex = -1;

    // Set by the caller.
    QString EditFornavn;
    TFeedType EditForType = pasture;
    TFeedList* SelectedFeedListPTR = nullptr;
    QWidget* CallingForm = nullptr;

    void Oversett();

    QLabel* lblAnalysisResults;
    QLabel* lblSelectTemplatefeedInfo;
    QGroupBox* gbSelectionControls;
    QPushButton* btnLynvaleSelects;
    QPushButton* btnUserselects;
    QPushButton* btnNoTemplateFeed;
    QPushButton* btnCancel;
    QPushButton* btnOwnAnalysedFeed_Help;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The three selection buttons share one handler that tells them apart by the sender.
    void SelectionClick();
    void HelpClick();
};

// The one shared instance, made when first asked for; it lives until the application
// ends.
TfrmAcceptXMLFeed* frmAcceptXMLFeed();
