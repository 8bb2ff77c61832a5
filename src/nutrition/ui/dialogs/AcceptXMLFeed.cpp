#include "AcceptXMLFeed.h"
#include "foundation/core/ProgramState.h"

#include "nutrition/ui/dialogs/FeedSample_XMLFeed.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/frmInfo_Child.h"
#include "nutrition/ui/dialogs/uSelectUserTemplate.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAcceptXMLFeed::TfrmAcceptXMLFeed(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAcceptXMLFeed"));
    lblAnalysisResults = new QLabel(this);
    lblAnalysisResults->setObjectName(QStringLiteral("lblAnalysisResults"));
    lblAnalysisResults->setTextFormat(Qt::PlainText);
    lblAnalysisResults->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSelectTemplatefeedInfo = new QLabel(this);
    lblSelectTemplatefeedInfo->setObjectName(QStringLiteral("lblSelectTemplatefeedInfo"));
    lblSelectTemplatefeedInfo->setTextFormat(Qt::PlainText);
    lblSelectTemplatefeedInfo->setWordWrap(true);

    gbSelectionControls = new QGroupBox(this);
    gbSelectionControls->setObjectName(QStringLiteral("gbSelectionControls"));
    btnLynvaleSelects = new QPushButton(gbSelectionControls);
    btnLynvaleSelects->setObjectName(QStringLiteral("btnLynvaleSelects"));
    QFont bold = btnLynvaleSelects->font();
    bold.setBold(true);
    btnLynvaleSelects->setFont(bold);
    btnUserselects = new QPushButton(gbSelectionControls);
    btnUserselects->setObjectName(QStringLiteral("btnUserselects"));
    btnNoTemplateFeed = new QPushButton(gbSelectionControls);
    btnNoTemplateFeed->setObjectName(QStringLiteral("btnNoTemplateFeed"));
    btnCancel = new QPushButton(gbSelectionControls);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOwnAnalysedFeed_Help = new QPushButton(QStringLiteral("?"), this);
    btnOwnAnalysedFeed_Help->setObjectName(QStringLiteral("btnOwnAnalysedFeed_Help"));

    auto* groupLayout = new QVBoxLayout(gbSelectionControls);
    groupLayout->addWidget(btnLynvaleSelects); // full width
    auto* others = new QHBoxLayout;
    others->addWidget(btnUserselects);
    others->addWidget(btnNoTemplateFeed);
    others->addWidget(btnCancel);
    groupLayout->addLayout(others);
    auto* help = new QHBoxLayout;
    help->addStretch();
    help->addWidget(btnOwnAnalysedFeed_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblAnalysisResults, 1);
    layout->addWidget(lblSelectTemplatefeedInfo);
    layout->addWidget(gbSelectionControls);
    layout->addLayout(help);

    for (QPushButton* button : {btnLynvaleSelects, btnUserselects, btnNoTemplateFeed})
        connect(button, &QPushButton::clicked, this, &TfrmAcceptXMLFeed::SelectionClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnOwnAnalysedFeed_Help, &QPushButton::clicked, this, &TfrmAcceptXMLFeed::HelpClick);
}

void TfrmAcceptXMLFeed::showEvent(QShowEvent* event)
{
    Oversett();
    QDialog::showEvent(event);
    btnLynvaleSelects->setFocus();
}

void TfrmAcceptXMLFeed::Oversett()
{
    setWindowTitle(TranslateText(QStringLiteral("FeedAnalysisTxt")) + QStringLiteral(": ") + EditFornavn);
    lblSelectTemplatefeedInfo->setText(TranslateText(QStringLiteral("UseTableValuesForNotAnalysedNutrientsTxt")) +
                                       QStringLiteral(". ") +
                                       TranslateText(QStringLiteral("SelectFeedResemblingAnalysedFeedTxt")));
    btnNoTemplateFeed->setText(TranslateText(QStringLiteral("NoTemplatefeedTxt")));
    btnUserselects->setText(TranslateText(QStringLiteral("UserSelectsTemplateTxt")));
    btnCancel->setText(TranslateText(QStringLiteral("CancelTxt")));
    gbSelectionControls->setTitle(TranslateText(QStringLiteral("TemplateSelectionModeTxt")));
    btnLynvaleSelects->setText(TranslateText(QStringLiteral("LynvaleSelectsTemplateTxt")));
}

void TfrmAcceptXMLFeed::SelectionClick()
{
    QObject* button = sender();
    if (button == btnLynvaleSelects) {
        TfrmFeedSample_XMLFeed* sample = frmFeedSample_XMLFeed();
        sample->SampleName = EditFornavn;
        if (sample->exec() != mrOk) {
            done(mrCancel);
            return;
        }
        SelectedFeed_Name = sample->ItemText();
        SelectedFeedSampleIndex = sample->ItemIndex();
        TemplateFeedSelection = tsLynvaleSelected;
        done(mrOk);
    } else if (button == btnUserselects) {
        TfrmSelectUserTemplate* picker = frmSelectUserTemplate();
        picker->FortypeXMLFeed = EditForType;
        picker->ActiveFeedListPtr = SelectedFeedListPTR;
        if (picker->exec() != mrOk) {
            done(mrCancel);
            return;
        }
        SelectedFeedID = picker->SelectedFeedID;
        SelectedFeed_Name = picker->SelectedFeedName;
        TemplateFeedSelection = tsUserSelectedTemplate;
        done(mrOk);
    } else if (button == btnNoTemplateFeed) {
        TemplateFeedSelection = tsUseNoTemplate;
        SelectedFeed_Name.clear();
        done(mrOk);
    }
}

void TfrmAcceptXMLFeed::HelpClick()
{
    if (isMinimized() || isMaximized())
        showNormal();
    ShowHelpScreen(TranslateText(QStringLiteral("HelpTxt")) + QStringLiteral(": ") +
                       TranslateText(QStringLiteral("ReadLaboratoryFeedAnalysisFromFileTxt")),
                   TPreferences::CorvelManualPath() + QStringLiteral("/3feed-lists/3importfeedanalysis"));
}

void TfrmAcceptXMLFeed::reject() { done(mrCancel); }

TfrmAcceptXMLFeed* frmAcceptXMLFeed()
{
    static QPointer<TfrmAcceptXMLFeed> instance;
    static const bool resetRegistered = RegisterProgramStateReset([] { delete instance.data(); });
    (void)resetRegistered;
    if (!instance) {
        instance = new TfrmAcceptXMLFeed();
        qAddPostRoutine([] { delete instance.data(); });
    }
    return instance;
}
