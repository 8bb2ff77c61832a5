#include "frmMain.h"

#include "foundation/translation/Countries.h"
#include "shell/commands/uControlState.h"
#include "shell/commands/uLanguageChange.h"
#include "shell/prefs/LastUsedLanguage.h"
#include "shell/ui/find/frmFindHorse.h"
#include "shell/ui/overview/uServerOverview.h"
#include "shell/ui/webhorse/frmWebHorseCenter.h"
#include "foundation/settings/PreferencesObj.h"
#include "shell/ui/mainbar/TRetryIndicator.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/core/UserNotifier.h"
#include "shell/ui/dialogs/frmLynvaleDownload.h"
#include "shell/ui/userfile/frmMainUserFile.h"
#include "shell/ui/tree/tvAll.h"
#include "shell/tree/uMainTree.h"
#include "register/stable/uStable.h"
#include "register/horse/uHorse.h"
#include "foundation/settings/uLogs.h"
#include "shell/startup/uMainStartServices.h"
#include "shell/startup/uSecondStartupPhase.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/PageTabs.h"
#include "foundation/ui/Mnemonics.h"
#include "foundation/ui/uMdiSubWindows.h"
#include "foundation/ui/uHtmlView.h"
#include "shell/ui/main/InnerWindowKeys.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {


// The country whose native name is Name; 0 when none.
int CountryOfNativeName(const QString& Name)
{
    static const int codes[] = {1, 31, 33, 34, 36, 44, 45, 46, 47, 48, 49, 353, 358, 420};
    for (int code : codes)
        if (CountryNativeName(code) == Name)
            return code;
    return 0;
}

void FillChoice(QComboBox* Box, const TChoiceList& List)
{
    Box->clear();
    Box->addItems(List.Items);
    Box->setCurrentIndex(List.SelectedIndex);
    Box->setEnabled(List.Enabled);
}

QLabel* FlagLabel(QWidget* Parent)
{
    auto* label = new QLabel(Parent);
    label->setFixedSize(32, 22);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}

Tmainform::Tmainform(std::unique_ptr<TStartupSequence> Sequence, QWidget* parent)
    : QMainWindow(parent)
    , FTree(std::make_unique<TMainTreeServices>())
    , FSequence(Sequence ? std::move(Sequence) : std::make_unique<TStartupSequence>())
{
    setObjectName(QStringLiteral("mainform"));
    BuildControls();
    FTree->SetHorseAndStableControlVisibility = [this] { SetHorseAndStableControlVisibility(); };
    Oversett();
}

void Tmainform::FormCreate()
{
    FOutcome = FSequence->FormCreate();
    // The language the user left the program in.
    if (const int language = LanguageToRestore(GUserPreferences(), GLanguageOrganizer().get())) {
        ApplyLanguageCountry(language, *FTree);
        FOutcome.TranslationLanguages = TranslationLanguageList(UserAccount().Country, language);
    } else if (GLanguageOrganizer()) {
        ApplyLanguageConventions(GLanguageOrganizer()->ActiveCountry());
    }
    ApplyOutcome();
    Oversett();
}

Tmainform::~Tmainform()
{
    // The inner windows go with the widget base, after this window's members: none may
    // become active on the way and call back into what is gone.
    if (mdiArea)
        mdiArea->blockSignals(true);
}

void Tmainform::BuildControls()
{
    resize(1100, 720);
    // The inner windows' browser views.
    PrepareWindowForHtmlViews(*this);
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(QColor(0xE8, 0xEE, 0xE4));
    setCentralWidget(mdiArea);
    new TInnerWindowKeys(*mdiArea);
    InstallPageTabAccessibility();
    // An inner window's menus get their letters when it comes to the front.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* Window) {
        if (Window)
            for (QMenuBar* bar : Window->findChildren<QMenuBar*>())
                AssignMnemonics(bar);
    });

    // The object tree is placed in this dock's panel.
    dockObjectTree = new QDockWidget(this);
    dockObjectTree->setObjectName(QStringLiteral("dockObjectTree"));
    dockObjectTree->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // No title bar: an empty one whose layout gives it a size hint of 0 by 0 (a bare widget
    // has none, and the dock then computes negative sizes).
    auto* noTitle = new QWidget(dockObjectTree);
    (new QHBoxLayout(noTitle))->setContentsMargins(0, 0, 0, 0);
    dockObjectTree->setTitleBarWidget(noTitle);
    pnlObjectTree = new QWidget(dockObjectTree);
    pnlObjectTree->setObjectName(QStringLiteral("pnlObjectTree"));
    pnlObjectTree->setMinimumWidth(220);
    ObjectTreeLayout = new QVBoxLayout(pnlObjectTree);
    ObjectTreeLayout->setContentsMargins(4, 4, 4, 4);
    tvAll = new TtvAll(*FTree, pnlObjectTree);
    tvAll->CascadeChildWindows = [this] { CascadeSubWindows(*mdiArea); };
    ObjectTreeLayout->addWidget(tvAll);
    dockObjectTree->setWidget(pnlObjectTree);
    addDockWidget(Qt::LeftDockWidgetArea, dockObjectTree);

    dockSystemInfo = new QDockWidget(this);
    dockSystemInfo->setObjectName(QStringLiteral("dockSystemInfo"));
    dockSystemInfo->setFeatures(QDockWidget::NoDockWidgetFeatures);
    pcSystemInfo = new QTabWidget(dockSystemInfo);
    pcSystemInfo->setObjectName(QStringLiteral("pcSystemInfo"));

    tsVersion = new QWidget(pcSystemInfo);
    tsVersion->setObjectName(QStringLiteral("tsVersion"));
    auto* versionLayout = new QVBoxLayout(tsVersion);
    lblLynvaleVersion = new QLabel(tsVersion);
    lblLynvaleVersion->setObjectName(QStringLiteral("lblLynvaleVersion"));
    QFont big = lblLynvaleVersion->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    lblLynvaleVersion->setFont(big);
    lblLynvaleVersionInfo = new QLabel(tsVersion);
    lblLynvaleVersionInfo->setObjectName(QStringLiteral("lblLynvaleVersionInfo"));
    lblLynvaleVersionInfo->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lblLynvaleVersionInfo, &QLabel::linkActivated, this,
            [this] { ShowHelpPageOf(QStringLiteral("lblLynvaleVersionInfo")); });
    lblUser = new QLabel(tsVersion);
    lblServer = new QLabel(tsVersion);
    lblDataRoot = new QLabel(tsVersion);
    lblDataRoot->setWordWrap(true);
    lblDataRoot->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblGetNewVersion = new QLabel(tsVersion);
    lblGetNewVersion->setObjectName(QStringLiteral("lblGetNewVersion"));
    lblGetNewVersion->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    lblGetNewVersion->setCursor(Qt::PointingHandCursor);
    lblGetNewVersion->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lblGetNewVersion, &QLabel::linkActivated, this, [this] { OfferProgramUpdate(); });
    lblGetNewVersion->hide();
    lblOffline = new QLabel(tsVersion);
    lblOffline->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    lblOffline->hide();
    for (QLabel* label : {lblLynvaleVersion, lblLynvaleVersionInfo, lblUser, lblServer, lblDataRoot, lblGetNewVersion, lblOffline})
        versionLayout->addWidget(label);
    versionLayout->addStretch(1);
    pcSystemInfo->addTab(tsVersion, QString());

    tsConfig = new QWidget(pcSystemInfo);
    tsConfig->setObjectName(QStringLiteral("tsConfig"));
    auto* configLayout = new QFormLayout(tsConfig);
    configLayout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    cbTranslate = new QComboBox(tsConfig);
    cbTranslate->setObjectName(QStringLiteral("cbTranslate"));
    imgLanguage = FlagLabel(tsConfig);
    imgLanguage->setObjectName(QStringLiteral("imgLanguage"));
    auto* translateRow = new QHBoxLayout;
    translateRow->addWidget(cbTranslate, 1);
    translateRow->addWidget(imgLanguage);
    lblLynvaleLanguage = new QLabel(tsConfig);
    lblLynvaleLanguage->setObjectName(QStringLiteral("lblLynvaleLanguage"));
    lblLynvaleLanguage->setBuddy(cbTranslate);
    configLayout->addRow(lblLynvaleLanguage, translateRow);
    cbCountryEPCalculation = new QComboBox(tsConfig);
    cbCountryEPCalculation->setObjectName(QStringLiteral("cbCountryEPCalculation"));
    imgEPCalculation = FlagLabel(tsConfig);
    imgEPCalculation->setObjectName(QStringLiteral("imgEPCalculation"));
    auto* epRow = new QHBoxLayout;
    epRow->addWidget(cbCountryEPCalculation, 1);
    epRow->addWidget(imgEPCalculation);
    lblCountryEPCalculation = new QLabel(tsConfig);
    lblCountryEPCalculation->setObjectName(QStringLiteral("lblCountryEPCalculation"));
    lblCountryEPCalculation->setBuddy(cbCountryEPCalculation);
    configLayout->addRow(lblCountryEPCalculation, epRow);
    lblRequirementInfo = new QLabel(tsConfig);
    lblRequirementInfo->setObjectName(QStringLiteral("lblRequirementInfo"));
    lblRequirementInfo->setWordWrap(true);
    configLayout->addRow(lblRequirementInfo);
    lblAutoSave = new QLabel(tsConfig);
    lblAutoSave->setObjectName(QStringLiteral("lblAutoSave"));
    configLayout->addRow(lblAutoSave);
    lblUserHelp = new QLabel(tsConfig);
    lblUserHelp->setObjectName(QStringLiteral("lblUserHelp"));
    lblUserHelp->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lblUserHelp, &QLabel::linkActivated, this, [this] { lblUserHelpClick(); });
    configLayout->addRow(lblUserHelp);
    pcSystemInfo->addTab(tsConfig, QString());
    connect(cbTranslate, &QComboBox::currentIndexChanged, this, [this] { cbTranslateChange(); });
    connect(cbCountryEPCalculation, &QComboBox::currentIndexChanged, this, [this] { cbCountryEPCalculationChange(); });
    // The captions are set again on each change of page.
    connect(pcSystemInfo, &QTabWidget::currentChanged, this, [this] { Oversett(); });

    dockSystemInfo->setWidget(pcSystemInfo);
    dockSystemInfo->setMaximumWidth(360);
    addDockWidget(Qt::RightDockWidgetArea, dockSystemInfo);
    resizeDocks({dockObjectTree, dockSystemInfo}, {260, 300}, Qt::Horizontal);

    BuildUserFile();
    BuildMenus();
    BuildToolBar();
    ConnectTreeCommands();

    RetryIndicator = new TRetryIndicator(this);
    statusBar()->addPermanentWidget(RetryIndicator);
    RetryIndicator->HideRetry();
}

void Tmainform::ApplyOutcome()
{
    FLoadingTranslate = true;
    FillChoice(cbTranslate, FOutcome.TranslationLanguages);
    FillChoice(cbCountryEPCalculation, FOutcome.EnergyProteinCountries);
    FLoadingTranslate = false;
    Action(QStringLiteral("miFeedCompanies"))->setVisible(FOutcome.BrandEditVisible);
    Action(QStringLiteral("btnFeedEditor"))->setVisible(FOutcome.BrandEditVisible);
    Action(QStringLiteral("btnOfflineAlert"))->setVisible(FOutcome.OfflineAlertVisible);
    Action(QStringLiteral("btnPrepareForOffline"))->setVisible(FOutcome.PrepareForOfflineVisible);
    Action(QStringLiteral("miPrepareForOffline"))->setVisible(FOutcome.PrepareForOfflineVisible);
    Action(QStringLiteral("miNewFeedMix"))->setEnabled(FOutcome.NewFeedMixEnabled);
    Action(QStringLiteral("btnNewFeedMix"))->setEnabled(FOutcome.NewFeedMixEnabled);
    Action(QStringLiteral("miUpdate"))->setEnabled(NewVersionAvailable());
    lblGetNewVersion->setVisible(FOutcome.NewVersionLabelVisible);
    lblGetNewVersion->setText(QStringLiteral("<a href=\"#\">") + FOutcome.NewVersionCaption.toHtmlEscaped()
                              + QStringLiteral("</a>"));
    lblOffline->setVisible(FOutcome.OfflineAlertVisible);
    dockObjectTree->setVisible(true);
    pnlObjectTree->setVisible(FOutcome.ObjectTreeVisible);
    UpdateFlags();
}

void Tmainform::UpdateFlags()
{
    const auto flag = [](QLabel* Label, const QString& Name, TFlagImageList List) {
        const int code = CountryOfNativeName(Name);
        const QImage image = code ? CountryFlagImage(code, List) : QImage();
        Label->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    };
    flag(imgLanguage, cbTranslate->currentText(), imgFlag20);
    flag(imgEPCalculation, cbCountryEPCalculation->currentText(), imgEPFlag20);
}

QWidget* Tmainform::MainForm() const { return const_cast<Tmainform*>(this); }

void Tmainform::InitialiserMain2()
{
    if (FSecondPhaseRuns > 0)
        return;
    ++FSecondPhaseRuns;
    show();
    TSecondStartupPhase phase(*this);
    phase.SetFeedUploadSteps(FeedUploadSteps());
    phase.InitialiserMain2();
    if (!phase.Stopped()) {
        pnlObjectTree->setVisible(true);
        FitObjectTreeDock();
        FocusObjectTree();
    }
}

void Tmainform::FocusObjectTree()
{
    if (!tvAll->currentIndex().isValid()) {
        const QModelIndex first = tvAll->model()->index(0, 0);
        if (first.isValid())
            tvAll->setCurrentIndex(first);
    }
    tvAll->setFocus(Qt::OtherFocusReason);
    SetHorseAndStableControlVisibility();
}

void Tmainform::FitObjectTreeDock()
{
    const int least = pnlObjectTree->minimumWidth();
    int wanted = GUserPreferences() ? GUserPreferences()->ObjectTreeWidth() : 0;
    if (wanted > 0) {
        wanted = qMin(wanted, width() / 2);
    } else {
        const QMargins margins = ObjectTreeLayout->contentsMargins();
        wanted = tvAll->NamesWidth() + 2 * tvAll->frameWidth() + margins.left() + margins.right()
                 + tvAll->verticalScrollBar()->sizeHint().width();
        wanted = qMin(wanted, width() / 3);
    }
    resizeDocks({dockObjectTree}, {qMax(wanted, least)}, Qt::Horizontal);
    // The system information panel as wide as the user left it.
    if (const int info = GUserPreferences() ? GUserPreferences()->SystemInfoWidth() : 0; info > 0)
        resizeDocks({dockSystemInfo}, {qMin(info, width() / 3)}, Qt::Horizontal);
}

void Tmainform::SetAutosaveEnabled(bool Enabled)
{
    FAutosaveEnabled = Enabled;
    FUserFile->SetAutosaveEnabled(Enabled);
    lblAutoSave->setText(Enabled ? QString() : T("AutosaveOffTxt"));
}

// ---- the object tree
void Tmainform::AddStableToRunningLynvale(TStable* Stable) { FTree->AddStableToRunningLynvale(Stable); }
void Tmainform::DeleteHorseByNode(THorse* Horse, TStable* Stable) { FTree->DeleteHorseByNode(Horse, Stable); }
void Tmainform::DeleteStableByNode(TStable* Stable) { FTree->DeleteStableByNode(Stable); }
TStable* Tmainform::GetStable(const QString& StableName) { return FTree->GetStable(StableName); }
void Tmainform::GetStableNames(QStringList& sl) { FTree->GetStableNames(sl); }
bool Tmainform::StableNameExists(const QString& StableName) { return FTree->StableNameExists(StableName); }
void Tmainform::GetHorseNames(const QString& AStableName, QStringList& sl) { FTree->GetHorseNames(AStableName, sl); }
bool Tmainform::IsfeedInUse(int FeedID) { return FTree->IsfeedInUse(FeedID); }
void Tmainform::FeedCountBasedOnUse(const QList<int>& IDList, int& Used, int& NotUsed)
{
    FTree->FeedCountBasedOnUse(IDList, Used, NotUsed);
}

// ---- search lists and opening a node
void Tmainform::GetHorseSearchListForAllStables(QStringList& HorseList) { FTree->GetHorseSearchListForAllStables(HorseList); }
void Tmainform::GetHorseOwnerSearchList(QStringList& sl) { FTree->GetHorseOwnerSearchList(sl); }
void Tmainform::GetStableOwnerSearchList(QStringList& sl) { FTree->GetStableOwnerSearchList(sl); }
void Tmainform::GetOneHorseOwnersHorseSearchList(const QString& HorseOwnerName, QStringList& sl)
{
    FTree->GetOneHorseOwnersHorseSearchList(HorseOwnerName, sl);
}
void Tmainform::GetOneOwnersStableSearchList(const QString& StableOwnerName, QStringList& sl)
{
    FTree->GetOneOwnersStableSearchList(StableOwnerName, sl);
}
TStable* Tmainform::FindStableNode(const QString& StableName)
{
    const TTreeNode* node = FTree->FindStableNode(StableName);
    return node ? node->Stable : nullptr;
}
THorse* Tmainform::FindHorseNode(TStable* Stable, const QString& HorseName)
{
    if (!Stable)
        return nullptr;
    const TTreeNode* horse = FTree->FindHorseNode(FTree->Tree().StableOwnerNode(Stable), HorseName);
    return horse ? horse->Horse : nullptr;
}
void Tmainform::OpenTreeNode(TStable* Stable, THorse* Horse)
{
    TObjectTree& tree = FTree->Tree();
    TTreeNode* node = Horse ? tree.HorseOwnerNode(Horse) : Stable ? tree.StableOwnerNode(Stable) : nullptr;
    if (!node)
        return;
    tree.SetSelected(node);
    emit tree.SelectionRequested(tree.IndexOf(node));
    tvAll->tvAllDblClick();
}
THorse* Tmainform::GetHorseByServerID(int ID) { return FTree->GetHorseByServerID(ID); }

void Tmainform::EnsureSelectedHorseIsOnServer(THorse* Horse) { FTree->EnsureSelectedHorseIsOnServer(Horse); }
int Tmainform::StableCount() { return FTree->StableCount(); }
int Tmainform::HorseCount() { return FTree->HorseCount(); }
int Tmainform::FeedListCount(int FeedListType) { return FTree->FeedListCount(FeedListType); }

// ---- user messages, retry indicator, report center

void Tmainform::ShowInfoToUser(const QString& Msg) { ::ShowInfoToUser(Msg); }
void Tmainform::ShowErrorToUser(const QString& Msg) { ::ShowErrorToUser(Msg); }
void Tmainform::ShowRetryOverlay(int Attempt, int Max) { RetryIndicator->ShowRetry(Attempt, Max); }
void Tmainform::HideRetryOverlay() { RetryIndicator->HideRetry(); }
void Tmainform::ShowReportCenter() { ShowReportCenterFor(GetActiveHorseWindowHorse()); }

bool Tmainform::ShowProgramUpdateWindow()
{
    if (UpdateWindowAnswer)
        return UpdateWindowAnswer();
    if (!FUpdateWindow)
        FUpdateWindow = new TfrmLynvaleDownload(this);
    return FUpdateWindow->exec() == QDialog::Accepted;
}
