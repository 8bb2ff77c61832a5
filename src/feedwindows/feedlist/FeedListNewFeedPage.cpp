#include "feedwindows/feedlist/FeedListNewFeedPage.h"

#include "feedwindows/common/FeedWidgets.h"
#include "feedwindows/feedlist/FeedListSummaryPage.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/images/uImageLists.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feedpages/uFeedListNewFeed.h"
#include "nutrition/ui/dialogs/AcceptXMLFeed.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "output/mail/uDesktopServices.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/seams/IMainWindowFeeds.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QToolButton* NewEntryButton(QWidget* parent, const char* name, const QString& text, int image = -1)
{
    QToolButton* button = NewTextButton(parent, name, image);
    button->setText(text);
    button->setAccessibleName(text);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

QLabel* NewPanelHeader(QWidget* parent, const char* name, const QString& text)
{
    QLabel* label = NewHeader(parent, name, KBlackHeader, true);
    label->setText(text);
    return label;
}

// Stack pages of the container.
constexpr int NoPanel = 0;
constexpr int NoAnalysisPanel = 1;
constexpr int TemplatePanel = 2;
} // namespace

TNewFeedPage::TNewFeedPage(IFeedListPageHost& Host, QWidget* Parent) : TFeedListPageWidget(Host, "tsNewFeed", Parent)
{
    auto* layout = new QVBoxLayout(this);
    BuildEntryPanel();
    BuildPdfPanel();
    paNewFeedContainer = NewNamed<QStackedWidget>(this, "paNewFeedContainer");
    paNewFeedContainer->addWidget(new QWidget(paNewFeedContainer));
    BuildNoAnalysisPanel();
    BuildTemplatePanel();
    AddReadyButton(layout, "imgReadyNewFeed");
    layout->addWidget(paSelectNewFeedEntryMode);
    layout->addWidget(paPDFFeedAnalyses);
    layout->addWidget(paNewFeedContainer, 1);
    ConnectHandlers();
}

void TNewFeedPage::BuildEntryPanel()
{
    paSelectNewFeedEntryMode = NewNamed<QWidget>(this, "paSelectNewFeedEntryMode");
    auto* entry = new QVBoxLayout(paSelectNewFeedEntryMode);
    auto* entryLabel = new QLabel(T("SelectMethodToCreateNewOwnFeedTxt"), paSelectNewFeedEntryMode);
    QFont bold = entryLabel->font();
    bold.setBold(true);
    entryLabel->setFont(bold);
    entry->addWidget(entryLabel);
    btnCreateFeedWithMissingAnalysis = NewEntryButton(paSelectNewFeedEntryMode, "btnCreateFeedWithMissingAnalysis",
                                                      T("DigitalFeedAnalysisNotAvailableTxt"), 44);
    btnCreateFeedWithMissingAnalysis->setToolTip(T("CreateFeedBasedOnTemplateValuesTxt"));
    btnOwnAnalysedFeed = NewEntryButton(paSelectNewFeedEntryMode, "btnOwnAnalysedFeed",
                                        T("DigitalFeedAnalysisAvailableTxt"), 45);
    btnOwnAnalysedFeed->setToolTip(T("ReadLaboratoryFeedAnalysisFromFileTxt"));
    btnFeedMix = NewEntryButton(paSelectNewFeedEntryMode, "btnFeedMix", T("NewFeedMixTxt"), 34);
    btnPDFReports = NewEntryButton(paSelectNewFeedEntryMode, "btnPDFReports",
                                   T("FeedAnalysisTxt") + QStringLiteral(" (PDF)"));
    const struct {
        QToolButton* Button;
        TFeedListHelp Help;
        const char* Name;
    } rows[] = {{btnCreateFeedWithMissingAnalysis, TFeedListHelp::NewFeed, "btnNewFeedHelp"},
                {btnOwnAnalysedFeed, TFeedListHelp::OwnAnalysedFeed, "btnOwnAnalysedFeedHelp"},
                {btnFeedMix, TFeedListHelp::FeedMix, "btnFeedMixHelp"},
                {btnPDFReports, TFeedListHelp::FeedAnalysisPDF, "btnPDFReportsHelp"}};
    for (const auto& row : rows) {
        auto* line = new QHBoxLayout;
        row.Button->setMinimumWidth(320);
        line->addWidget(row.Button);
        QToolButton* help = NewEntryButton(paSelectNewFeedEntryMode, row.Name, QStringLiteral("?"), KImageHelp);
        help->setToolTip(T("HelpTxt"));
        help->setAccessibleName(T("HelpTxt") + QStringLiteral(": ") + row.Button->text());
        const TFeedListHelp target = row.Help;
        connect(help, &QToolButton::clicked, this, [this, target] { FHost.ShowHelp(target); });
        if (row.Button == btnPDFReports)
            btnPDFReportsHelp = help;
        line->addWidget(help);
        line->addStretch();
        entry->addLayout(line);
    }
}

void TNewFeedPage::BuildPdfPanel()
{
    paPDFFeedAnalyses = NewNamed<QWidget>(this, "paPDFFeedAnalyses");
    auto* pdf = new QVBoxLayout(paPDFFeedAnalyses);
    pdf->addWidget(NewPanelHeader(paPDFFeedAnalyses, "paPDFFeedAnalysesHeader",
                                  T("FeedAnalysisTxt") + QStringLiteral(" (PDF)")));
    lbFeedAnalysesPDFFiles = NewNamed<QListWidget>(paPDFFeedAnalyses, "lbFeedAnalysesPDFFiles");
    lbFeedAnalysesPDFFiles->setAccessibleName(T("FeedAnalysisTxt") + QStringLiteral(" PDF"));
    pdf->addWidget(lbFeedAnalysesPDFFiles);
    const auto openPdf = [](QListWidgetItem* item) {
        if (!item || item->text().contains(T("FileNotFoundTxt")))
            return;
        DesktopServices().OpenUrl(
            QUrl::fromLocalFile(QDir(TPreferences::MyFeedAnalysesFolder()).filePath(item->text())));
    };
    connect(lbFeedAnalysesPDFFiles, &QListWidget::itemDoubleClicked, this, openPdf);
    connect(lbFeedAnalysesPDFFiles, &QListWidget::itemActivated, this, openPdf);
}

void TNewFeedPage::BuildNoAnalysisPanel()
{
    paNoFeedAnalysis = NewNamed<QWidget>(paNewFeedContainer, "paNoFeedAnalysis");
    auto* noAnalysis = new QVBoxLayout(paNoFeedAnalysis);
    noAnalysis->addWidget(NewPanelHeader(paNoFeedAnalysis, "paNoFeedAnalysisHeader", T("NewFeedTxt")));
    paNewFeedName = NewNamed<QWidget>(paNoFeedAnalysis, "paNewFeedName");
    auto* nameRow = new QHBoxLayout(paNewFeedName);
    auto* nameLabel = new QLabel(T("FeedNameTxt"), paNewFeedName);
    edNewFeedFeedName = NewFeedNameEdit(paNewFeedName, "edNewFeedFeedName");
    nameLabel->setBuddy(edNewFeedFeedName);
    auto* nameOK = NewEntryButton(paNewFeedName, "btnNewFeedFeedNameOK", QStringLiteral("OK"), 3);
    auto* clearName = NewEntryButton(paNewFeedName, "btnClearFeedName", T("ResetTxt"));
    auto* cancelProcess = NewEntryButton(paNewFeedName, "btnCancelProcess", T("CancelTxt"), 2);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(edNewFeedFeedName, 1);
    nameRow->addWidget(nameOK);
    nameRow->addWidget(clearName);
    nameRow->addWidget(cancelProcess);
    noAnalysis->addWidget(paNewFeedName);
    connect(nameOK, &QToolButton::clicked, this, [this] { btnNewFeedFeedNameOKClick(); });
    connect(clearName, &QToolButton::clicked, this, [this] {
        edNewFeedFeedName->clear();
        edNewFeedFeedName->setFocus();
    });
    connect(cancelProcess, &QToolButton::clicked, this, [this] {
        FHost.Model().DropEdFeed();
        FHost.ShowPage(IFeedListWindows::pgFeedList);
    });

    paNewFeedFeedType = NewNamed<QWidget>(paNoFeedAnalysis, "paNewFeedFeedType");
    auto* typeLayout = new QVBoxLayout(paNewFeedFeedType);
    auto* typeRow = new QHBoxLayout;
    auto* typeLabel = new QLabel(T("FeedTypeTxt"), paNewFeedFeedType);
    cbNewFeedSelectFeedType = NewNamed<QComboBox>(paNewFeedFeedType, "cbNewFeedSelectFeedType");
    typeLabel->setBuddy(cbNewFeedSelectFeedType);
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(cbNewFeedSelectFeedType, 1);
    typeLayout->addLayout(typeRow);
    auto* info = new QLabel(T("UseTableValuesForNotAnalysedNutrientsTxt") + QStringLiteral(". ") +
                                T("SelectFeedResemblingAnalysedFeedTxt"),
                            paNewFeedFeedType);
    info->setWordWrap(true);
    typeLayout->addWidget(info);
    auto* templateRow = new QHBoxLayout;
    auto* feedTemplate = NewEntryButton(paNewFeedFeedType, "btnFeedTemplate", T("SelectTemplateFeedTxt"));
    auto* noTemplate = NewEntryButton(paNewFeedFeedType, "btnNoFeedTemplate", T("NoTemplatefeedTxt"));
    templateRow->addWidget(feedTemplate);
    templateRow->addWidget(noTemplate);
    templateRow->addStretch();
    typeLayout->addLayout(templateRow);
    noAnalysis->addWidget(paNewFeedFeedType);
    connect(feedTemplate, &QToolButton::clicked, this, [this] { btnFeedTemplateClick(); });
    connect(noTemplate, &QToolButton::clicked, this, [this] { btnNoFeedTemplateClick(); });
    setTabOrder(edNewFeedFeedName, nameOK);
    setTabOrder(nameOK, cbNewFeedSelectFeedType);
    setTabOrder(cbNewFeedSelectFeedType, feedTemplate);
    setTabOrder(feedTemplate, noTemplate);

    paNewFeedReady = NewNamed<QWidget>(paNoFeedAnalysis, "paNewFeedReady");
    auto* readyRow = new QHBoxLayout(paNewFeedReady);
    lblTemplateFeedSelected = NewNamed<QLabel>(paNewFeedReady, "lblTemplateFeedSelected");
    btnNewFeedInfoReady = NewEntryButton(paNewFeedReady, "btnNewFeedInfoReady", T("ReadyTxt"), 3);
    auto* cancelNew = NewEntryButton(paNewFeedReady, "btnCancelNewFeed", T("CancelTxt"), 2);
    readyRow->addWidget(lblTemplateFeedSelected, 1);
    readyRow->addWidget(btnNewFeedInfoReady);
    readyRow->addWidget(cancelNew);
    noAnalysis->addWidget(paNewFeedReady);
    noAnalysis->addStretch();
    paNewFeedContainer->addWidget(paNoFeedAnalysis);
    connect(cancelNew, &QToolButton::clicked, this, [this] {
        FHost.Model().DropEdFeed();
        FHost.Model().ActivePage = IFeedListWindows::pgFeedList;
        FHost.ApplyVisibility();
    });
}

void TNewFeedPage::BuildTemplatePanel()
{
    paSelectTemplate = NewNamed<QWidget>(paNewFeedContainer, "paSelectTemplate");
    auto* templ = new QVBoxLayout(paSelectTemplate);
    templ->addWidget(
        NewPanelHeader(paSelectTemplate, "paSelectTemplateHeader", T("SelectFeedListAndFeedTemplateTxt")));
    auto* listRow = new QHBoxLayout;
    auto* listLabel = new QLabel(T("SelectFeedListTxt"), paSelectTemplate);
    cbTemplateFeedLists = NewNamed<QComboBox>(paSelectTemplate, "cbTemplateFeedLists");
    listLabel->setBuddy(cbTemplateFeedLists);
    listRow->addWidget(listLabel);
    listRow->addWidget(cbTemplateFeedLists, 1);
    templ->addLayout(listRow);
    tvSelectTemplateFeed = NewFeedTree(paSelectTemplate, "tvSelectTemplateFeed");
    tvSelectTemplateFeed->setToolTip(T("DblClickToSelectFeedTxt"));
    tvSelectTemplateFeed->setAccessibleName(T("SelectTemplateFeedTxt"));
    templ->addWidget(tvSelectTemplateFeed, 1);
    paNewFeedContainer->addWidget(paSelectTemplate);
}

void TNewFeedPage::ConnectHandlers()
{
    connect(btnCreateFeedWithMissingAnalysis, &QToolButton::clicked, this,
            [this] { btnCreateFeedWithMissingAnalysisClick(); });
    connect(btnOwnAnalysedFeed, &QToolButton::clicked, this, [this] { btnOwnAnalysedFeedClick(); });
    connect(btnPDFReports, &QToolButton::clicked, this, [this] { btnPDFReportsClick(); });
    connect(btnFeedMix, &QToolButton::clicked, this, [this] { btnFeedMixClick(); });
    connect(edNewFeedFeedName, &QLineEdit::returnPressed, this, [this] { btnNewFeedFeedNameOKClick(); });
    connect(btnNewFeedInfoReady, &QToolButton::clicked, this, [this] { btnNewFeedInfoReadyClick(); });
    connect(cbTemplateFeedLists, &QComboBox::activated, this, [this] { cbTemplateFeedListsChange(); });
    connect(tvSelectTemplateFeed, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { tvSelectTemplateFeedDblClick(item); });
    connect(tvSelectTemplateFeed, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (!tvSelectTemplateFeed->property("mouseActivation").toBool())
            tvSelectTemplateFeedDblClick(item);
    });
}

void TNewFeedPage::InternationalizeNameOfFeedNodes()
{
    InternationalizeGenericBrandNodes(tvSelectTemplateFeed);
}

void TNewFeedPage::Fill()
{
    btnNewFeedInfoReady->setEnabled(false);
    FillFeedTypeCombo(cbNewFeedSelectFeedType, std::optional<TFeedType>(hay));
    SetNewFeedButtons(enNone);
    paNewFeedContainer->setCurrentIndex(NoPanel);
    const bool pdfs = !FeedAnalysisPdfFiles().isEmpty();
    btnPDFReports->setVisible(pdfs);
    btnPDFReportsHelp->setVisible(pdfs);
    paPDFFeedAnalyses->setVisible(false);
    btnCreateFeedWithMissingAnalysis->setFocus();
}

// A feed mix is made by the main window's command, which opens its calculator.
void TNewFeedPage::btnFeedMixClick()
{
    MainWindowFeeds().NewFeedMix();
}

void TNewFeedPage::SetNewFeedButtons(TEntry Entry)
{
    const bool disableAll = Entry == enAnalysis || Entry == enNoAnalysis;
    btnCreateFeedWithMissingAnalysis->setEnabled(!disableAll && Entry != enMix);
    btnOwnAnalysedFeed->setEnabled(!disableAll && Entry != enMix);
    btnFeedMix->setEnabled(!disableAll);
}

void TNewFeedPage::btnCreateFeedWithMissingAnalysisClick()
{
    FHost.Model().SetEdFeed(NewEditFeed());
    FHost.Model().InitialOriginForEdFeed = FHost.Model().EdFeed()->Origin();
    edNewFeedFeedName->setText(NewFeedNamePrefix(FHost.List()));
    QStringList names;
    FeedListLookup().GetAllFeedListNames(names);
    cbTemplateFeedLists->clear();
    cbTemplateFeedLists->addItems(names);
    const TFeedList* list = FHost.List();
    const int own = list ? static_cast<int>(names.indexOf(list->FeedListName)) : -1;
    cbTemplateFeedLists->setCurrentIndex(own >= 0 ? own : (names.isEmpty() ? -1 : 0));
    lblTemplateFeedSelected->clear();
    lblTemplateFeedSelected->setVisible(false);
    paNewFeedContainer->setCurrentIndex(NoAnalysisPanel);
    paNewFeedName->setVisible(true);
    paNewFeedFeedType->setVisible(false);
    paNewFeedReady->setVisible(false);
    SetNewFeedButtons(enNoAnalysis);
    edNewFeedFeedName->setFocus();
    edNewFeedFeedName->end(false);
}

void TNewFeedPage::btnNewFeedFeedNameOKClick()
{
    if (!CheckNewFeedName(edNewFeedFeedName->text())) {
        edNewFeedFeedName->setFocus();
        return;
    }
    paNewFeedFeedType->setVisible(true);
    cbNewFeedSelectFeedType->setFocus();
}

void TNewFeedPage::btnFeedTemplateClick()
{
    QStringList names;
    FeedListLookup().GetAllFeedListNames(names);
    cbTemplateFeedLists->clear();
    cbTemplateFeedLists->addItems(names);
    cbTemplateFeedLists->setCurrentIndex(TemplateFeedListIndex(names, FHost.List()));
    cbTemplateFeedListsChange();
    paNewFeedContainer->setCurrentIndex(TemplatePanel);
    tvSelectTemplateFeed->setFocus();
}

void TNewFeedPage::cbTemplateFeedListsChange()
{
    const int type = cbNewFeedSelectFeedType->currentIndex();
    const TFeedClass feedClass = FeedClassOfFeedType(type >= 0 ? TFeedType(type) : hay);
    TFeedList* list = FeedListLookup().FindFeedListNode(cbTemplateFeedLists->currentText());
    ClearFeedTree(tvSelectTemplateFeed);
    if (list)
        FillFeedTree(list, tvSelectTemplateFeed, feedClass);
}

void TNewFeedPage::tvSelectTemplateFeedDblClick(QTreeWidgetItem* Item)
{
    if (!Item)
        return;
    if (NodeKind(Item) != ftnFeed) {
        Item->setExpanded(true);
        return;
    }
    const auto& collection = GFeedCollection();
    const TFeedPtr templ = collection ? collection->GetFeed(NodeID(Item)) : nullptr;
    if (!templ)
        return;
    std::unique_ptr<TFeed> feed = NewEditFeed();
    ApplyTemplateFeed(*feed, *templ);
    FHost.Model().SetEdFeed(std::move(feed));
    FHost.Model().InitialOriginForEdFeed = FHost.Model().EdFeed()->Origin();
    lblTemplateFeedSelected->setText(T("TemplateFeedTxt") + QStringLiteral(":\n") + templ->FeedName());
    lblTemplateFeedSelected->setVisible(true);
    paNewFeedContainer->setCurrentIndex(NoAnalysisPanel);
    // The type row stays: "no template" takes the template back.
    paNewFeedName->setVisible(false);
    paNewFeedFeedType->setVisible(true);
    paNewFeedReady->setVisible(true);
    btnNewFeedInfoReady->setEnabled(true);
    btnNewFeedInfoReady->setFocus();
}

void TNewFeedPage::btnNoFeedTemplateClick()
{
    if (lblTemplateFeedSelected->isVisible() || !FHost.Model().EdFeed()) {
        FHost.Model().SetEdFeed(NewEditFeed());
        FHost.Model().InitialOriginForEdFeed = FHost.Model().EdFeed()->Origin();
        lblTemplateFeedSelected->clear();
        lblTemplateFeedSelected->setVisible(false);
    }
    paNewFeedContainer->setCurrentIndex(NoAnalysisPanel);
    btnNewFeedInfoReadyClick();
}

void TNewFeedPage::btnNewFeedInfoReadyClick()
{
    const QString name = edNewFeedFeedName->text().trimmed();
    if (name.isEmpty()) {
        UserNotifier().ShowMessage(T("NameMissingTxt"));
        paNewFeedContainer->setCurrentIndex(NoAnalysisPanel);
        paNewFeedName->setVisible(true);
        edNewFeedFeedName->setFocus();
        return;
    }
    if (!FHost.Model().EdFeed())
        return;
    FHost.Model().EdFeed()->SetFeedName(name);
    const int type = cbNewFeedSelectFeedType->currentIndex();
    if (type >= 0)
        FHost.Model().EdFeed()->SetFeedType(TFeedType(type));
    OpenNewFeedOnFeedPage(NewFeedReadyMessage(name).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TNewFeedPage::OpenNewFeedOnFeedPage(const QString& Message)
{
    // The new-feed page starts afresh next time.
    paNewFeedContainer->setCurrentIndex(NoPanel);
    SetNewFeedButtons(enNone);
    FHost.OpenNewFeed(Message);
}

void TNewFeedPage::btnOwnAnalysedFeedClick()
{
    SetNewFeedButtons(enAnalysis);
    const QString file =
        AskOpenFileName(this, LabFileDialogTitle(), LabFileDialogFilter(), TPreferences::MyFeedAnalysesFolder());
    if (file.isEmpty()) {
        SetNewFeedButtons(enNone);
        return;
    }
    if (IsPdfFileName(file)) {
        if (AskOpenPdfAnalysis(file)) {
            DesktopServices().OpenUrl(QUrl::fromLocalFile(file));
            SetNewFeedButtons(enNone);
            btnCreateFeedWithMissingAnalysisClick();
        } else {
            SetNewFeedButtons(enNone);
        }
        return;
    }
    ImportLaboratoryFeedFile(file);
    SetNewFeedButtons(enNone);
}

void TNewFeedPage::ImportLaboratoryFeedFile(const QString& FileName)
{
    const TLabTemplateAsker ask = [this](const TFeed& Feed, const QString& AnalysisText,
                                         TFeedList* List) -> std::optional<TLabTemplateAnswer> {
        TfrmAcceptXMLFeed* dialog = frmAcceptXMLFeed();
        dialog->EditFornavn = Feed.FeedName();
        dialog->EditForType = Feed.FeedType();
        dialog->lblAnalysisResults->setText(AnalysisText);
        dialog->SelectedFeedListPTR = List;
        dialog->CallingForm = this;
        if (dialog->exec() != QDialog::Accepted)
            return std::nullopt;
        return TLabTemplateAnswer{dialog->TemplateFeedSelection, dialog->SelectedFeedSampleIndex,
                                  dialog->SelectedFeedID};
    };
    std::unique_ptr<TFeed> feed = ::ImportLaboratoryFeedFile(FileName, FHost.List(), ask);
    if (!feed)
        return;
    const QString name = feed->FeedName();
    FHost.Model().SetEdFeed(std::move(feed));
    FHost.Model().InitialOriginForEdFeed = FHost.Model().EdFeed()->Origin();
    OpenNewFeedOnFeedPage(NewFeedReadyMessage(name).replace(QStringLiteral("\r\n"), QStringLiteral("\r")));
}

void TNewFeedPage::btnPDFReportsClick()
{
    lbFeedAnalysesPDFFiles->clear();
    const QStringList files = FeedAnalysisPdfFiles();
    if (files.isEmpty())
        lbFeedAnalysesPDFFiles->addItem(QStringLiteral("PDF: ") + T("FileNotFoundTxt"));
    else
        lbFeedAnalysesPDFFiles->addItems(files);
    paPDFFeedAnalyses->setVisible(true);
    lbFeedAnalysesPDFFiles->setFocus();
    lbFeedAnalysesPDFFiles->setCurrentRow(0);
}
