// The feed list window's new-feed page: a feed without analysis from a template, a
// feed from a laboratory analysis file, and the user's PDF analyses.
#include "feedwindows/feedlist/frmFeedList.h"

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
#include "register/seams/IMainWindowServices.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Creates an entry-panel tool button whose text also serves as its accessible name; an image index
// of -1 (the default) leaves it without an icon, any other index takes the icon from the Image20
// list. The fixed vertical size policy keeps rows from growing taller when the page stretches.
QToolButton* NewFeedButton(QWidget* parent, const char* name, const QString& text, int image = -1)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setAccessibleName(text);
    if (image >= 0)
        button->setIcon(dmImageLists().Image20(image));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

// Creates a section header label drawn as a black bar with bold white text.
QLabel* NewFeedHeader(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("QLabel { background-color: black; color: white; font-size: 10pt; "
                                        "font-weight: bold; padding: 2px; }"));
    return label;
}

// Stack pages of the container.
constexpr int NoPanel = 0;
// These are stack indices in paNewFeedContainer and match the order of its addWidget calls in
// BuildNewFeedPage: the empty widget is 0, paNoFeedAnalysis is 1 and paSelectTemplate is 2.
// Reordering those calls without changing these values would show the wrong panel.
constexpr int NoAnalysisPanel = 1;
constexpr int TemplatePanel = 2;
} // namespace

// Adds three parts above the new-feed tab's existing content: the entry buttons with their help
// buttons, the PDF analysis list, and a stacked container for the steps of a feed without
// analysis. tvSelectTemplateFeed already exists in the tab's layout and is moved into the template
// panel of that container.
void TfrmFeedListInfo::BuildNewFeedPage()
{
    QWidget* page = Pages[IFeedListWindows::pgNewFeed];
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    // The tree is taken out of the tab layout first so it is not managed by two layouts once it is
    // reparented into paSelectTemplate.
    layout->removeWidget(tvSelectTemplateFeed);

    // The entry panel.
    paSelectNewFeedEntryMode = new QWidget(page);
    paSelectNewFeedEntryMode->setObjectName(QStringLiteral("paSelectNewFeedEntryMode"));
    auto* entry = new QVBoxLayout(paSelectNewFeedEntryMode);
    auto* entryLabel = new QLabel(T("SelectMethodToCreateNewOwnFeedTxt"), paSelectNewFeedEntryMode);
    QFont bold = entryLabel->font();
    bold.setBold(true);
    entryLabel->setFont(bold);
    entry->addWidget(entryLabel);
    btnCreateFeedWithMissingAnalysis = NewFeedButton(paSelectNewFeedEntryMode, "btnCreateFeedWithMissingAnalysis",
                                                     T("DigitalFeedAnalysisNotAvailableTxt"), 44);
    btnCreateFeedWithMissingAnalysis->setToolTip(T("CreateFeedBasedOnTemplateValuesTxt"));
    btnOwnAnalysedFeed = NewFeedButton(paSelectNewFeedEntryMode, "btnOwnAnalysedFeed",
                                       T("DigitalFeedAnalysisAvailableTxt"), 45);
    btnOwnAnalysedFeed->setToolTip(T("ReadLaboratoryFeedAnalysisFromFileTxt"));
    btnFeedMix = NewFeedButton(paSelectNewFeedEntryMode, "btnFeedMix", T("NewFeedMixTxt"), 34);
    btnPDFReports = NewFeedButton(paSelectNewFeedEntryMode, "btnPDFReports",
                                  T("FeedAnalysisTxt") + QStringLiteral(" (PDF)"));
    // Each entry button is paired with a help topic and the object name of its help button, so the
    // loop below can build all four rows the same way.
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
        // Help buttons are named from this table, and PrepareNewFeed finds "btnPDFReportsHelp" by
        // that name to hide it, so the names must stay in step.
        auto* help = NewFeedButton(paSelectNewFeedEntryMode, row.Name, QStringLiteral("?"), KImageHelp);
        help->setToolTip(T("HelpTxt"));
        help->setAccessibleName(T("HelpTxt") + QStringLiteral(": ") + row.Button->text());
        // The topic is copied into the lambda so that each help button opens its own topic and not
        // the topic of the last row.
        const TFeedListHelp target = row.Help;
        connect(help, &QToolButton::clicked, this, [this, target] { ShowHelp(target); });
        line->addWidget(help);
        line->addStretch();
        entry->addLayout(line);
    }

    // The PDF analyses.
    paPDFFeedAnalyses = new QWidget(page);
    paPDFFeedAnalyses->setObjectName(QStringLiteral("paPDFFeedAnalyses"));
    auto* pdf = new QVBoxLayout(paPDFFeedAnalyses);
    pdf->addWidget(NewFeedHeader(paPDFFeedAnalyses, "paPDFFeedAnalysesHeader",
                                 T("FeedAnalysisTxt") + QStringLiteral("( PDF)")));
    lbFeedAnalysesPDFFiles = new QListWidget(paPDFFeedAnalyses);
    lbFeedAnalysesPDFFiles->setObjectName(QStringLiteral("lbFeedAnalysesPDFFiles"));
    lbFeedAnalysesPDFFiles->setAccessibleName(T("FeedAnalysisTxt") + QStringLiteral(" PDF"));
    pdf->addWidget(lbFeedAnalysesPDFFiles);
    // Ignores a null item and the placeholder row whose text contains the not-found message; any
    // other row's text is treated as a file name inside MyFeedAnalysesFolder and opened with the
    // desktop's default handler. Both double-click and keyboard activation use it.
    const auto openPdf = [this](QListWidgetItem* item) {
        if (!item || item->text().contains(T("FileNotFoundTxt")))
            return;
        DesktopServices().OpenUrl(
            QUrl::fromLocalFile(QDir(TPreferences::MyFeedAnalysesFolder()).filePath(item->text())));
    };
    connect(lbFeedAnalysesPDFFiles, &QListWidget::itemDoubleClicked, this, openPdf);
    connect(lbFeedAnalysesPDFFiles, &QListWidget::itemActivated, this, openPdf);

    // The container: no panel, the feed without analysis, the template choice.
    paNewFeedContainer = new QStackedWidget(page);
    paNewFeedContainer->setObjectName(QStringLiteral("paNewFeedContainer"));
    // Index 0 (NoPanel) is an empty widget, so the container shows nothing until a mode is chosen.
    paNewFeedContainer->addWidget(new QWidget(paNewFeedContainer));

    paNoFeedAnalysis = new QWidget(paNewFeedContainer);
    paNoFeedAnalysis->setObjectName(QStringLiteral("paNoFeedAnalysis"));
    auto* noAnalysis = new QVBoxLayout(paNoFeedAnalysis);
    noAnalysis->addWidget(NewFeedHeader(paNoFeedAnalysis, "paNoFeedAnalysisHeader", T("NewFeedTxt")));
    paNewFeedName = new QWidget(paNoFeedAnalysis);
    paNewFeedName->setObjectName(QStringLiteral("paNewFeedName"));
    auto* nameRow = new QHBoxLayout(paNewFeedName);
    auto* nameLabel = new QLabel(T("FeedNameTxt"), paNewFeedName);
    edNewFeedFeedName = new QLineEdit(paNewFeedName);
    edNewFeedFeedName->setObjectName(QStringLiteral("edNewFeedFeedName"));
    // Reuses the validator of edNewEditFeedName so new names follow the same input rules; that
    // editor must therefore exist before this page is built.
    edNewFeedFeedName->setValidator(edNewEditFeedName->validator());
    nameLabel->setBuddy(edNewFeedFeedName);
    auto* nameOK = NewFeedButton(paNewFeedName, "btnNewFeedFeedNameOK", QStringLiteral("OK"), 3);
    auto* clearName = NewFeedButton(paNewFeedName, "btnClearFeedName", T("ResetTxt"));
    auto* cancelProcess = NewFeedButton(paNewFeedName, "btnCancelProcess", T("CancelTxt"), 2);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(edNewFeedFeedName, 1);
    nameRow->addWidget(nameOK);
    nameRow->addWidget(clearName);
    nameRow->addWidget(cancelProcess);
    noAnalysis->addWidget(paNewFeedName);

    paNewFeedFeedType = new QWidget(paNoFeedAnalysis);
    paNewFeedFeedType->setObjectName(QStringLiteral("paNewFeedFeedType"));
    auto* typeLayout = new QVBoxLayout(paNewFeedFeedType);
    auto* typeRow = new QHBoxLayout;
    auto* typeLabel = new QLabel(T("FeedTypeTxt"), paNewFeedFeedType);
    cbNewFeedSelectFeedType = new QComboBox(paNewFeedFeedType);
    cbNewFeedSelectFeedType->setObjectName(QStringLiteral("cbNewFeedSelectFeedType"));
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
    auto* feedTemplate = NewFeedButton(paNewFeedFeedType, "btnFeedTemplate", T("SelectTemplateFeedTxt"));
    auto* noTemplate = NewFeedButton(paNewFeedFeedType, "btnNoFeedTemplate", T("NoTemplatefeedTxt"));
    templateRow->addWidget(feedTemplate);
    templateRow->addWidget(noTemplate);
    templateRow->addStretch();
    typeLayout->addLayout(templateRow);
    noAnalysis->addWidget(paNewFeedFeedType);

    paNewFeedReady = new QWidget(paNoFeedAnalysis);
    paNewFeedReady->setObjectName(QStringLiteral("paNewFeedReady"));
    auto* readyRow = new QHBoxLayout(paNewFeedReady);
    lblTemplateFeedSelected = new QLabel(paNewFeedReady);
    lblTemplateFeedSelected->setObjectName(QStringLiteral("lblTemplateFeedSelected"));
    btnNewFeedInfoReady = NewFeedButton(paNewFeedReady, "btnNewFeedInfoReady", T("ReadyTxt"), 3);
    auto* cancelNew = NewFeedButton(paNewFeedReady, "btnCancelNewFeed", T("CancelTxt"), 2);
    readyRow->addWidget(lblTemplateFeedSelected, 1);
    readyRow->addWidget(btnNewFeedInfoReady);
    readyRow->addWidget(cancelNew);
    noAnalysis->addWidget(paNewFeedReady);
    noAnalysis->addStretch();
    // Added as index 1, NoAnalysisPanel.
    paNewFeedContainer->addWidget(paNoFeedAnalysis);

    paSelectTemplate = new QWidget(paNewFeedContainer);
    paSelectTemplate->setObjectName(QStringLiteral("paSelectTemplate"));
    auto* templ = new QVBoxLayout(paSelectTemplate);
    templ->addWidget(NewFeedHeader(paSelectTemplate, "paSelectTemplateHeader", T("SelectFeedListAndFeedTemplateTxt")));
    auto* listRow = new QHBoxLayout;
    auto* listLabel = new QLabel(T("SelectFeedListTxt"), paSelectTemplate);
    cbTemplateFeedLists = new QComboBox(paSelectTemplate);
    cbTemplateFeedLists->setObjectName(QStringLiteral("cbTemplateFeedLists"));
    listLabel->setBuddy(cbTemplateFeedLists);
    listRow->addWidget(listLabel);
    listRow->addWidget(cbTemplateFeedLists, 1);
    templ->addLayout(listRow);
    // The existing tree is reparented rather than recreated, so its earlier setup is kept.
    tvSelectTemplateFeed->setParent(paSelectTemplate);
    tvSelectTemplateFeed->setToolTip(T("DblClickToSelectFeedTxt"));
    tvSelectTemplateFeed->setAccessibleName(T("SelectTemplateFeedTxt"));
    templ->addWidget(tvSelectTemplateFeed, 1);
    // Added as index 2, TemplatePanel.
    paNewFeedContainer->addWidget(paSelectTemplate);

    // Inserted at positions 0 to 2 so all three parts come above whatever the tab already holds;
    // only the container gets stretch.
    layout->insertWidget(0, paSelectNewFeedEntryMode);
    layout->insertWidget(1, paPDFFeedAnalyses);
    layout->insertWidget(2, paNewFeedContainer, 1);

    connect(btnCreateFeedWithMissingAnalysis, &QToolButton::clicked, this,
            [this] { btnCreateFeedWithMissingAnalysisClick(); });
    connect(btnOwnAnalysedFeed, &QToolButton::clicked, this, [this] { btnOwnAnalysedFeedClick(); });
    connect(btnPDFReports, &QToolButton::clicked, this, [this] { btnPDFReportsClick(); });
    connect(btnFeedMix, &QToolButton::clicked, this, [this] { btnFeedMixClick(); });
    connect(nameOK, &QToolButton::clicked, this, [this] { btnNewFeedFeedNameOKClick(); });
    connect(edNewFeedFeedName, &QLineEdit::returnPressed, this, [this] { btnNewFeedFeedNameOKClick(); });
    connect(clearName, &QToolButton::clicked, this, [this] {
        edNewFeedFeedName->clear();
        edNewFeedFeedName->setFocus();
    });
    // Cancelling at the name step drops the feed being edited and returns to the feed list through
    // pcFormChange.
    connect(cancelProcess, &QToolButton::clicked, this, [this] {
        FModel.DropEdFeed();
        pcFormChange(IFeedListWindows::pgFeedList);
    });
    // Cancelling at the ready step also drops the feed but sets the active page field and
    // reapplies visibility directly, without going through pcFormChange.
    connect(cancelNew, &QToolButton::clicked, this, [this] {
        FModel.DropEdFeed();
        FModel.ActivePage = IFeedListWindows::pgFeedList;
        ApplyVisibility();
    });
    connect(feedTemplate, &QToolButton::clicked, this, [this] { btnFeedTemplateClick(); });
    connect(noTemplate, &QToolButton::clicked, this, [this] { btnNoFeedTemplateClick(); });
    connect(btnNewFeedInfoReady, &QToolButton::clicked, this, [this] { btnNewFeedInfoReadyClick(); });
    // QComboBox::activated fires only on a user choice, not on setCurrentIndex, so
    // btnFeedTemplateClick refills the tree by calling cbTemplateFeedListsChange itself.
    connect(cbTemplateFeedLists, &QComboBox::activated, this, [this] { cbTemplateFeedListsChange(); });
    connect(tvSelectTemplateFeed, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { tvSelectTemplateFeedDblClick(item); });
    // While the tree's mouseActivation property is true, activation is left to the double-click
    // handler, so a single mouse double-click does not pick the same template twice.
    connect(tvSelectTemplateFeed, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (!tvSelectTemplateFeed->property("mouseActivation").toBool())
            tvSelectTemplateFeedDblClick(item);
    });
    // Tab order runs from the name field through the OK button, the feed-type combo and the two
    // template buttons, matching the order in which these steps are revealed.
    setTabOrder(edNewFeedFeedName, nameOK);
    setTabOrder(nameOK, cbNewFeedSelectFeedType);
    setTabOrder(cbNewFeedSelectFeedType, feedTemplate);
    setTabOrder(feedTemplate, noTemplate);
}

// Resets the page to its starting state: Ready disabled, hay preselected as feed type, all entry
// buttons enabled, no panel shown and the PDF list hidden. The PDF button and its help button are
// shown only when FeedAnalysisPdfFiles finds at least one file.
void TfrmFeedListInfo::PrepareNewFeed()
{
    btnNewFeedInfoReady->setEnabled(false);
    FillFeedTypeCombo(cbNewFeedSelectFeedType, std::optional<TFeedType>(hay));
    SetNewFeedButtons(nullptr);
    paNewFeedContainer->setCurrentIndex(NoPanel);
    const bool pdfs = !FeedAnalysisPdfFiles().isEmpty();
    btnPDFReports->setVisible(pdfs);
    if (auto* help = paSelectNewFeedEntryMode->findChild<QToolButton*>(QStringLiteral("btnPDFReportsHelp")))
        help->setVisible(pdfs);
    paPDFFeedAnalyses->setVisible(false);
    btnCreateFeedWithMissingAnalysis->setFocus();
}

// A feed mix is made by the main window's command, which opens its calculator.
void TfrmFeedListInfo::btnFeedMixClick()
{
    MainWindowServices().NewFeedMix();
}

// A null Sender enables every entry button. Either analysis button as Sender disables all three;
// btnFeedMix as Sender disables the two analysis buttons but leaves itself enabled. Any other
// Sender behaves like null.
void TfrmFeedListInfo::SetNewFeedButtons(QObject* Sender)
{
    const bool disableAll = Sender == btnOwnAnalysedFeed || Sender == btnCreateFeedWithMissingAnalysis;
    btnCreateFeedWithMissingAnalysis->setEnabled(!disableAll && Sender != btnFeedMix);
    btnOwnAnalysedFeed->setEnabled(!disableAll && Sender != btnFeedMix);
    btnFeedMix->setEnabled(!disableAll);
}

// Starts a feed without analysis: a fresh edit feed replaces the current one, its origin is
// recorded, and the name field is prefilled with the list's prefix. Only the name row is shown;
// the type and ready rows appear in later steps.
void TfrmFeedListInfo::btnCreateFeedWithMissingAnalysisClick()
{
    FModel.SetEdFeed(NewEditFeed());
    FModel.InitialOriginForEdFeed = FModel.EdFeed()->Origin();
    edNewFeedFeedName->setText(NewFeedNamePrefix(List()));
    QStringList names;
    FeedListLookup().GetAllFeedListNames(names);
    cbTemplateFeedLists->clear();
    cbTemplateFeedLists->addItems(names);
    // indexOf gives -1 when the current list is not among the names, or when there is no list; the
    // fallback is then the first name, or -1 for an empty combo.
    const int own = List() ? static_cast<int>(names.indexOf(List()->FeedListName)) : -1;
    cbTemplateFeedLists->setCurrentIndex(own >= 0 ? own : (names.isEmpty() ? -1 : 0));
    lblTemplateFeedSelected->clear();
    lblTemplateFeedSelected->setVisible(false);
    paNewFeedContainer->setCurrentIndex(NoAnalysisPanel);
    paNewFeedName->setVisible(true);
    paNewFeedFeedType->setVisible(false);
    paNewFeedReady->setVisible(false);
    SetNewFeedButtons(btnCreateFeedWithMissingAnalysis);
    edNewFeedFeedName->setFocus();
    // end(false) places the cursor after the prefix without selecting it, so typing appends to the
    // prefix instead of replacing it.
    edNewFeedFeedName->end(false);
}

void TfrmFeedListInfo::btnNewFeedFeedNameOKClick()
{
    // When CheckNewFeedName rejects the name, focus goes back to the field and the type row stays
    // hidden.
    if (!CheckNewFeedName(edNewFeedFeedName->text())) {
        edNewFeedFeedName->setFocus();
        return;
    }
    paNewFeedFeedType->setVisible(true);
    cbNewFeedSelectFeedType->setFocus();
}

// The list names are reloaded on every click, so lists added since the last visit appear; the tree
// is then refilled explicitly because setCurrentIndex does not emit activated.
void TfrmFeedListInfo::btnFeedTemplateClick()
{
    QStringList names;
    FeedListLookup().GetAllFeedListNames(names);
    cbTemplateFeedLists->clear();
    cbTemplateFeedLists->addItems(names);
    cbTemplateFeedLists->setCurrentIndex(TemplateFeedListIndex(names, List()));
    cbTemplateFeedListsChange();
    paNewFeedContainer->setCurrentIndex(TemplatePanel);
    tvSelectTemplateFeed->setFocus();
}

void TfrmFeedListInfo::cbTemplateFeedListsChange()
{
    // The combo row is cast straight to TFeedType, so the combo's rows must follow the
    // enumeration's order; with no selection (-1) hay is used.
    const int type = cbNewFeedSelectFeedType->currentIndex();
    const TFeedClass feedClass = FeedClassOfFeedType(type >= 0 ? TFeedType(type) : hay);
    TFeedList* list = FeedListLookup().FindFeedListNode(cbTemplateFeedLists->currentText());
    ClearFeedTree(tvSelectTemplateFeed);
    // When no list matches the chosen name, the tree stays empty.
    if (list)
        FillFeedTree(list, tvSelectTemplateFeed, feedClass);
}

void TfrmFeedListInfo::tvSelectTemplateFeedDblClick(QTreeWidgetItem* Item)
{
    if (!Item)
        return;
    // Non-feed nodes are only expanded, so activating a group opens it instead of choosing it.
    if (NodeKind(Item) != ftnFeed) {
        Item->setExpanded(true);
        return;
    }
    const auto& collection = GFeedCollection();
    // Nothing happens when there is no feed collection or it has no feed with the node's ID.
    const TFeedPtr templ = collection ? collection->GetFeed(NodeID(Item)) : nullptr;
    if (!templ)
        return;
    // The template's values go onto a fresh edit feed, which then replaces the current one; the
    // origin is recorded after the template is applied, so it is the templated feed's origin.
    std::unique_ptr<TFeed> feed = NewEditFeed();
    ApplyTemplateFeed(*feed, *templ);
    FModel.SetEdFeed(std::move(feed));
    FModel.InitialOriginForEdFeed = FModel.EdFeed()->Origin();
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

void TfrmFeedListInfo::btnNoFeedTemplateClick()
{
    // A fresh feed replaces the edit feed only when a template had been chosen (the label is
    // visible) or when there is no edit feed at all; otherwise the feed from the name step is
    // kept. The flow then goes straight on to Ready.
    if (lblTemplateFeedSelected->isVisible() || !FModel.EdFeed()) {
        FModel.SetEdFeed(NewEditFeed());
        FModel.InitialOriginForEdFeed = FModel.EdFeed()->Origin();
        lblTemplateFeedSelected->clear();
        lblTemplateFeedSelected->setVisible(false);
    }
    paNewFeedContainer->setCurrentIndex(NoAnalysisPanel);
    btnNewFeedInfoReadyClick();
}

void TfrmFeedListInfo::btnNewFeedInfoReadyClick()
{
    // The name is trimmed, so a name of only spaces counts as missing and sends the user back to
    // the name row.
    const QString name = edNewFeedFeedName->text().trimmed();
    if (name.isEmpty()) {
        UserNotifier().ShowMessage(T("NameMissingTxt"));
        paNewFeedContainer->setCurrentIndex(NoAnalysisPanel);
        paNewFeedName->setVisible(true);
        edNewFeedFeedName->setFocus();
        return;
    }
    // Without an edit feed there is nothing to finish, and the click is ignored.
    if (!FModel.EdFeed())
        return;
    FModel.EdFeed()->SetFeedName(name);
    const int type = cbNewFeedSelectFeedType->currentIndex();
    // The feed type is set only when a type is selected; the combo row is cast to TFeedType as in
    // cbTemplateFeedListsChange.
    if (type >= 0)
        FModel.EdFeed()->SetFeedType(TFeedType(type));
    // Windows line breaks in the ready message are turned into plain newlines before it is shown.
    OpenNewFeedOnFeedPage(NewFeedReadyMessage(name).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Finishes any new-feed path: it resets the container and entry buttons, shows the feed page and
// switches to it, then shows Message.
void TfrmFeedListInfo::OpenNewFeedOnFeedPage(const QString& Message)
{
    // The new-feed page starts afresh next time.
    paNewFeedContainer->setCurrentIndex(NoPanel);
    SetNewFeedButtons(nullptr);
    SetProgramFunctions();
    FModel.SetVisible(IFeedListWindows::pgFeed, true);
    pcFormChange(IFeedListWindows::pgFeed);
    UserNotifier().ShowMessage(Message);
    // A feed with no positive dry matter (for example 0.0 left from a template-less feed) switches
    // the view to per kg DM and focuses the DM field with its text selected, so the first thing
    // the user types is the dry matter.
    if (FModel.EdFeed() && FModel.EdFeed()->DryMatter() <= 0.0) {
        rbPerKgDM->setChecked(true);
        nfNewEditFeedDMpct->setEnabled(true);
        nfNewEditFeedDMpct->setFocus();
        nfNewEditFeedDMpct->selectAll();
    }
}

void TfrmFeedListInfo::btnOwnAnalysedFeedClick()
{
    // All entry buttons stay disabled while the file dialog is open; a cancelled dialog re-enables
    // them.
    SetNewFeedButtons(btnOwnAnalysedFeed);
    const QString file =
        AskOpenFileName(this, LabFileDialogTitle(), LabFileDialogFilter(), TPreferences::MyFeedAnalysesFolder());
    if (file.isEmpty()) {
        SetNewFeedButtons(nullptr);
        return;
    }
    // A PDF cannot be imported: if the user agrees, it is opened in the desktop viewer and a feed
    // without analysis is started so the values can be typed in. Any other file goes to the
    // laboratory import.
    if (IsPdfFileName(file)) {
        if (AskOpenPdfAnalysis(file)) {
            DesktopServices().OpenUrl(QUrl::fromLocalFile(file));
            SetNewFeedButtons(nullptr);
            // This call disables the entry buttons again, because it passes its own button as
            // Sender to SetNewFeedButtons.
            btnCreateFeedWithMissingAnalysisClick();
        } else {
            SetNewFeedButtons(nullptr);
        }
        return;
    }
    ImportLaboratoryFeedFile(file);
    SetNewFeedButtons(nullptr);
}

void TfrmFeedListInfo::ImportLaboratoryFeedFile(const QString& FileName)
{
    // The import calls this back when it needs a template decision. It fills the shared accept
    // dialog with the feed's name, type and analysis text and the current list; a cancelled dialog
    // returns nullopt, otherwise the template choice, sample index and feed ID picked in the
    // dialog.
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
    // The global qualifier calls the free import function; an unqualified name inside this member
    // would call this member again.
    std::unique_ptr<TFeed> feed = ::ImportLaboratoryFeedFile(FileName, List(), ask);
    // A null result, for example after the template dialog was cancelled, leaves the current edit
    // feed unchanged.
    if (!feed)
        return;
    const QString name = feed->FeedName();
    // The name is read before the move, because feed is empty afterwards.
    FModel.SetEdFeed(std::move(feed));
    FModel.InitialOriginForEdFeed = FModel.EdFeed()->Origin();
    OpenNewFeedOnFeedPage(NewFeedReadyMessage(name).replace(QStringLiteral("\r\n"), QStringLiteral("\r")));
}

// Refills the PDF list on every click. With no files a single not-found row is added, which
// openPdf recognises by its text and ignores; the first row is made current so Enter works without
// clicking first.
void TfrmFeedListInfo::btnPDFReportsClick()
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
