#include "frmHorse.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/ui/EditCommit.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/Mnemonics.h"
#include "foundation/ui/PageTabs.h"
#include "foundation/ui/WidgetNames.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uGridView.h"
#include "foundation/ui/uMdiSubWindows.h"
#include "horsewindows/horse/HorseAllocationPage.h"
#include "horsewindows/horse/HorseBodyWeightPage.h"
#include "horsewindows/horse/HorseDiaryPage.h"
#include "horsewindows/horse/HorseFeedSelectionPage.h"
#include "horsewindows/horse/HorseMealSheetPage.h"
#include "horsewindows/horse/HorseMobilePage.h"
#include "horsewindows/horse/HorseNutrientGraphPages.h"
#include "horsewindows/horse/HorseOverviewPage.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/HorsePropertiesPage.h"
#include "horsewindows/horse/HorseRationHistoryPage.h"
#include "horsewindows/horse/HorseRationPage.h"
#include "horsewindows/horse/HorseReportsPage.h"
#include "horsewindows/horse/HorseRequirementPage.h"
#include "horsewindows/horse/HorseTreatmentsPage.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/contacts/AdrObj.h"
#include "output/horsemail/IMailWindow.h"
#include "output/mail/EMailUI.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseRationCommands.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/seams/IProgramWindow.h"
#include "register/seams/ITreeSelection.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"
#include "register/ui/horse/uHorseStableWindowBook.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

void ReportHorseWindowError(const std::exception& e) { UserNotifier().ShowMessage(QString::fromStdString(e.what())); }

// Action shows Text as it is ("&" no mnemonic).
void SetActionCaption(QAction* Action, const QString& Text) { Action->setText(QString(Text).replace(u'&', QStringLiteral("&&"))); }

// The object names of the pages' tabs, by page id.
const char* const KTabNames[] = {"tsHorseOverview", "tsHorseProperties", "tsBodyWeight",      "tsFeedsAndfeeding",
                                 "tsDiary",         "tsTreatments",      "tsHorseReports",    "tsRequirements",
                                 "tsSelectFeeds",   "tsAllocateFeed",    "tsRation",          "tsNutrientGraphics",
                                 "tsMealSheet",     "tsOptimize",        "tsMakeMobileRation", "tsRationHistory"};

TAnimalCategory CategoryOfPage(THorsePage Page)
{
    return Page == hpPregnant ? acPregnant : Page == hpLactating ? acLactating : acBreedingMale;
}

} // namespace

TfrmHorse::TfrmHorse(QMdiArea& Area, THorse* HP, THorseStableWindowBook* Book) : FHO(HP), FArea(&Area), FBook(Book)
{
    setObjectName(QStringLiteral("frmHorse"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMaximumWidth(1400);
    setWindowIcon(dmImageLists().Image20(26));

    QWidget* client = NewWindowBookClient(FMenuBar, pcForm);
    BuildMenu();
    BuildPages();
    // Each page scrolls where the window is smaller than the page (its lists and views
    // keep a readable size).
    for (int p = 0; p < KPageCount; ++p)
        if (p != hpFeeding && FTabs[p])
            ScrollPageContent(FTabs[p], QSize(600, 440));
    // Tab passes over the tab bars' scroll arrows (the arrow keys move between the tabs).
    KeepTabScrollArrowsOutOfTabChain(client);
    setWidget(client);
    Area.addSubWindow(this);
    // The designed size where the main window's area has room, else the area's.
    FitSubWindowInArea(this, QSize(1086, 730));
    FSession = std::make_unique<THorseWindowSession>(FHO);
    ConnectPages();
    connect(pcForm, &QTabWidget::currentChanged, this, [this] { MainPageChanged(); });
    connect(pcFeeding, &QTabWidget::currentChanged, this, [this] { FeedingPageChanged(); });
    // Ctrl+PgDn and Ctrl+PgUp: the next and the previous page (Ctrl+Tab goes to the next window).
    for (const auto& [key, step] : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ControlModifier | key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step] { StepPage(step); });
    }
    connect(&Area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* Window) {
        if (Window == this)
            FormActivate();
    });
    connect(&RegisterNotifier(), &TRegisterNotifier::HorseChanged, this,
            [this](THorse* Horse, THorseChanges What) { HorseChanged(Horse, What); });
    FormShow();
    UpdateEmailUI();
}

TfrmHorse::~TfrmHorse() = default;

// ---- building --------------------------------------------------------------------------------

void TfrmHorse::BuildPages()
{
    for (THorsePage p : {hpOverview, hpProperties, hpBodyWeight, hpFeeding, hpDiary, hpTreatments, hpReports})
        FTabs[p] = AddWindowBookPage(pcForm, KTabNames[p]);
    BuildFeedingTab();
    FPages[hpOverview] = new THorseOverviewPage(*this, FTabs[hpOverview]);
    FPages[hpProperties] = new THorsePropertiesPage(*this, FTabs[hpProperties]);
    FPages[hpBodyWeight] = new THorseBodyWeightPage(*this, FTabs[hpBodyWeight]);
    FPages[hpDiary] = new THorseDiaryPage(*this, FTabs[hpDiary]);
    FPages[hpTreatments] = new THorseTreatmentsPage(*this, FTabs[hpTreatments]);
    FPages[hpReports] = new THorseReportsPage(*this, FTabs[hpReports]);
    FPages[hpRequirements] = new THorseRequirementPage(*this, FTabs[hpRequirements]);
    FPages[hpSelectFeeds] = new THorseFeedSelectionPage(*this, FTabs[hpSelectFeeds]);
    FPages[hpAllocateFeed] = new THorseAllocationPage(*this, FTabs[hpAllocateFeed]);
    FPages[hpRation] = new THorseRationPage(*this, FTabs[hpRation], FMenuBar);
    FPages[hpNutrientGraphics] = new THorseNutrientGraphPages(*this, FTabs[hpNutrientGraphics]);
    FPages[hpMealSheet] = new THorseMealSheetPage(*this, FTabs[hpMealSheet]);
    FPages[hpMobileRation] = new THorseMobilePage(*this, FTabs[hpMobileRation]);
    FPages[hpRationHistory] = new THorseRationHistoryPage(*this, FTabs[hpRationHistory]);
}

void TfrmHorse::BuildFeedingTab()
{
    auto* layout = new QVBoxLayout(FTabs[hpFeeding]);
    pcFeeding = NewNamed<QTabWidget>(FTabs[hpFeeding], "pcFeeding");
    layout->addWidget(pcFeeding);
    for (int p = hpRequirements; p <= hpRationHistory; ++p)
        FTabs[p] = NewTab(pcFeeding, KTabNames[p]);
    // The feeding pages start on the feed choice; the side pages come when asked for, the
    // optimizing page (no content) never.
    pcFeeding->setCurrentWidget(FTabs[hpSelectFeeds]);
    for (THorsePage p : {hpNutrientGraphics, hpMobileRation, hpMealSheet, hpOptimize})
        SetPageTabVisible(p, false);
}

void TfrmHorse::BuildMenu()
{
    miHorse = NewNamed<QMenu>(FMenuBar, "miHorse");
    FMenuBar->addMenu(miHorse);
    const auto action = [](QMenu* Menu, const char* Name) { return Named(Menu->addAction(QString()), Name); };
    // A command from the menu comes after the edit open in a cell: it is committed first.
    const auto command = [this](QAction* Action, std::function<void()> Run) {
        connect(Action, &QAction::triggered, this, [this, Run = std::move(Run)] {
            CommitOpenEdits(this);
            Run();
        });
    };
    miRation = action(miHorse, "miRation");
    miEmailRation = action(miHorse, "miEmailRation");
    miSaveHorse = action(miHorse, "miSaveHorse");
    miResetHorse = NewNamed<QMenu>(miHorse, "miResetHorse");
    miHorse->addMenu(miResetHorse);
    const char* const resets[] = {"miResetHorseToDefault", "miResetHorseAndFeedsToDefault", "miResetFeedAmounts",
                                  "miResetFeedChoices"};
    for (int i = 0; i < 4; ++i) {
        FResetActions[size_t(i)] = action(miResetHorse, resets[i]);
        command(FResetActions[size_t(i)], [this, i] { miResetHorseClick(static_cast<TResetCommand>(i)); });
    }
    miHorseFeedAmounts = action(miHorse, "miHorseFeedAmounts");
    miShowRation = action(miHorse, "miShowRation");
    miHorseProperties = action(miHorse, "miHorseProperties");
    command(miRation, [this] { ShowPage(hpFeeding); });
    command(miEmailRation, [this] { btnEmailDietClick(); });
    command(miSaveHorse, [this] { actSaveHorseExecute(); });
    connect(miResetHorse, &QMenu::aboutToShow, this, [this] { UpdateResetMenu(); });
    command(miHorseFeedAmounts, [this] { ShowPage(hpAllocateFeed); });
    command(miShowRation, [this] { ShowPage(hpRation); });
    command(miHorseProperties, [this] { ShowPage(hpProperties); });
}

void TfrmHorse::ConnectPages()
{
    auto* overview = PageAs<THorseOverviewPage>(hpOverview);
    auto* reports = PageAs<THorseReportsPage>(hpReports);
    connect(overview, &THorseOverviewPage::ReportsRequested, reports, &THorseReportsPage::ShowReports);
    connect(overview, &THorseOverviewPage::ReportFileChosen, reports, &THorseReportsPage::ShowReportFile);
    connect(PageAs<THorseDiaryPage>(hpDiary), &THorseDiaryPage::DiaryTextChanged, overview,
            &THorseOverviewPage::SetDiaryText);
    connect(PageAs<THorsePropertiesPage>(hpProperties), &THorsePropertiesPage::BodyWeightRequested, this, [this] {
        PageAs<THorsePropertiesPage>(hpProperties)->tsHorsePropertiesExit();
        ShowPage(hpBodyWeight);
        tsBodyWeigtReturnToHorseProperties = true;
    });
    connect(PageAs<THorseBodyWeightPage>(hpBodyWeight), &THorseBodyWeightPage::SaveRequested, this,
            [this] { actSaveHorseExecute(); });
    auto* ration = PageAs<THorseRationPage>(hpRation);
    connect(ration, &THorseRationPage::MealSheetRequested, this, [this] { ShowPage(hpMealSheet); });
    connect(ration, &THorseRationPage::NutrientGraphicsRequested, PageAs<THorseNutrientGraphPages>(hpNutrientGraphics),
            &THorseNutrientGraphPages::ShowSubPage);
    connect(ration, &THorseRationPage::MobileRationRequested, PageAs<THorseMobilePage>(hpMobileRation),
            &THorseMobilePage::btnMakeMobileRationClick);
    connect(ration, &THorseRationPage::RationToDiaryRequested, PageAs<THorseDiaryPage>(hpDiary),
            &THorseDiaryPage::btnAddRationToDiaryClick);
}

// ---- captions --------------------------------------------------------------------------------

void TfrmHorse::TabCaptions()
{
    const QString ration = FHO ? RationCaptionText(*FHO) : T("RationTxt");
    const QString captions[] = {T("OverviewTxt"),
                                T("PropertiesTxt"),
                                T("BodyWeightTxt"),
                                TranslateTextUpperFirst(QStringLiteral("FeedsAndFeedingTxt")),
                                T("DiaryTxt"),
                                T("TreatmentsTxt"),
                                T("ReportsTxt"),
                                T("RequirementsTxt"),
                                T("SelectFeedsTxt"),
                                T("AllocateFeedTxt"),
                                ration,
                                T("NutrientsTxt"),
                                T("MealSheetTxt"),
                                T("OptimizeTxt"),
                                T("MobileTxt") + u' ' + TranslateNoun(QStringLiteral("RationTxt")),
                                T("DailyRationsTxt") + QStringLiteral(" (") + TLower("ServerTxt") + u')'};
    for (int p = hpOverview; p <= hpRationHistory; ++p) {
        QTabWidget* tabs = TabsOf(static_cast<THorsePage>(p));
        tabs->setTabText(tabs->indexOf(FTabs[p]), QString(captions[p]).replace(u'&', QStringLiteral("&&")));
    }
    NameShownPages();
}

void TfrmHorse::NameShownPages()
{
    // A screen reader hears which page is shown.
    for (QTabWidget* tabs : {pcForm, pcFeeding}) {
        const QString shown = tabs->tabText(tabs->currentIndex()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        tabs->setAccessibleName(shown);
        tabs->tabBar()->setAccessibleName(shown);
    }
}

void TfrmHorse::StepPage(int Step)
{
    // The feeding pages step while the focus is on one of them, else the window's pages.
    QWidget* focus = QApplication::focusWidget();
    const bool feeding = CurrentMainPage() == hpFeeding && focus && FTabs[hpFeeding]->isAncestorOf(focus);
    StepToVisibleTab(feeding ? *pcFeeding : *pcForm, Step);
}

void TfrmHorse::MenuCaptions()
{
    const QString maintenance = AnimalCategoryName(acMaintenance);
    miHorse->setTitle(FHO ? QString(FHO->Name()).replace(u'&', QStringLiteral("&&")) : QString());
    SetActionCaption(miRation, T("SelectTxt") + u' ' + T("FeedTxt"));
    SetActionCaption(miEmailRation, T("EmailTxt") + u' ' + TLower("RationTxt"));
    SetActionCaption(miSaveHorse, T("SaveTxt") + u' ' + T("HorseTxt"));
    miResetHorse->setTitle(T("ResetTxt"));
    const QString resets[] = {T("HorseTxt") + QStringLiteral(" ( --> ") + maintenance + u')',
                              TranslateTextUpperFirst(QStringLiteral("FeedTxt")) + QStringLiteral(" + ") + T("HorseTxt") +
                                  QStringLiteral(" ( --> ") + maintenance + u')',
                              T("ResetFeedAmountsTxt"), T("ResetFeedChoicesTxt")};
    for (size_t i = 0; i < FResetActions.size(); ++i)
        SetActionCaption(FResetActions[i], resets[i]);
    SetActionCaption(miHorseFeedAmounts, T("AllocateFeedTxt"));
    SetActionCaption(miShowRation, FHO ? RationCaptionText(*FHO) : T("RationTxt"));
    SetActionCaption(miHorseProperties, T("PropertiesTxt"));
}

void TfrmHorse::oversett()
{
    CommitOpenEdits(this);
    // The properties page is built again from the horse below: what it holds goes into the
    // horse first, as when the page is left.
    if (auto* properties = PageAs<THorsePropertiesPage>(hpProperties);
        properties && FHO && IsPageShown(hpProperties) && !properties->IsDirty())
        properties->tsHorsePropertiesExit();
    TabCaptions();
    MenuCaptions();
    for (THorseWindowPage* page : FPages)
        if (page) {
            page->Retranslate();
            page->MarkDirty();
        }
    // The menus' entries (the pages' too) with a letter each.
    AssignMnemonics(FMenuBar);
    // The visible page is built again in the new language, in a window behind others too.
    if (isVisible()) {
        const THorsePage main = CurrentMainPage();
        if (THorseWindowPage* page = FPages[main == hpFeeding ? CurrentFeedingPage() : main])
            page->Shown();
    }
}

void TfrmHorse::SetScreenCaption()
{
    if (!FHO)
        return;
    setWindowTitle(FHO->OwnerStablePtr ? FHO->Name() + QStringLiteral("  (") + FHO->OwnerStablePtr->Name() + u')'
                                       : FHO->Name());
}

void TfrmHorse::HorseChanged(THorse* Horse, THorseChanges What)
{
    if (!FHO || Horse != FHO)
        return;
    if (What & THorseChange::Name) {
        SetScreenCaption();
        miHorse->setTitle(QString(FHO->Name()).replace(u'&', QStringLiteral("&&")));
    }
    if (What & (THorseChange::Ration | THorseChange::Name)) {
        const QString ration = RationCaptionText(*FHO);
        pcFeeding->setTabText(pcFeeding->indexOf(FTabs[hpRation]), QString(ration).replace(u'&', QStringLiteral("&&")));
        SetActionCaption(miShowRation, ration);
        NameShownPages();
    }
    // Menu entries named anew keep a letter each.
    if (What & (THorseChange::Ration | THorseChange::Name))
        AssignMnemonics(FMenuBar);
}

// ---- showing ---------------------------------------------------------------------------------

void TfrmHorse::FormShow()
{
    if (!FHO)
        return;
    try {
        Contacts().RefreshNameList();
        PageAs<THorsePropertiesPage>(hpProperties)->TakeHorsePicture();
        oversett();
        PageAs<THorseDiaryPage>(hpDiary)->Load();
        const THorsePage first = FHO->CreatedNowByUser ? hpProperties : hpOverview;
        {
            const QSignalBlocker block(pcForm);
            for (THorsePage p : {hpBodyWeight, hpDiary, hpReports, first == hpOverview ? hpProperties : hpOverview})
                SetPageTabVisible(p, false);
            pcForm->setCurrentWidget(FTabs[first]);
        }
        FLeftMainPage = first;
        FPages[first]->Shown(true);
        SetFeedingTabVisibility();
        // The overview leads on to the feeding pages, with a ration or without.
        if (first == hpOverview)
            SetPageTabVisible(hpFeeding, true);
        NameShownPages();
    } catch (const std::exception& e) {
        ReportHorseWindowError(e);
    }
}

void TfrmHorse::FormActivate()
{
    if (!FHO)
        return;
    if (!FSession->IsActivityHorse()) {
        TreeSelection().SelectHorseNode(FHO);
        ProgramWindow().SetHorseAndStableControlVisibility();
    }
    // What other windows changed reached the pages through the register's notifier: the
    // page shown takes it now if it waited for the window to come to the front.
    const THorsePage main = CurrentMainPage();
    if (THorseWindowPage* page = FPages[main == hpFeeding ? CurrentFeedingPage() : main]; page && page->IsDirty())
        page->Shown();
    PageAs<THorseOverviewPage>(hpOverview)->UpdateOverviewButtons();
}

QTabWidget* TfrmHorse::TabsOf(THorsePage Page) const { return IsFeedingPage(Page) ? pcFeeding : pcForm; }

THorsePage TfrmHorse::CurrentMainPage() const
{
    for (int p = hpOverview; p <= hpReports; ++p)
        if (pcForm->currentWidget() == FTabs[p])
            return static_cast<THorsePage>(p);
    return hpOverview;
}

THorsePage TfrmHorse::CurrentFeedingPage() const
{
    for (int p = hpRequirements; p <= hpRationHistory; ++p)
        if (pcFeeding->currentWidget() == FTabs[p])
            return static_cast<THorsePage>(p);
    return hpSelectFeeds;
}

bool TfrmHorse::IsPageShown(THorsePage Page) const
{
    if (Page >= hpPregnant)
        return IsPageShown(hpProperties);
    if (IsFeedingPage(Page))
        return CurrentMainPage() == hpFeeding && pcFeeding->currentWidget() == FTabs[Page];
    return pcForm->currentWidget() == FTabs[Page];
}

bool TfrmHorse::IsPageTabVisible(THorsePage Page) const
{
    if (Page >= hpPregnant)
        return PageAs<THorsePropertiesPage>(hpProperties)->IsCategoryTabVisible(CategoryOfPage(Page));
    QTabWidget* tabs = TabsOf(Page);
    return tabs->isTabVisible(tabs->indexOf(FTabs[Page]));
}

void TfrmHorse::SetPageTabVisible(THorsePage Page, bool Visible)
{
    if (Page >= hpPregnant) {
        PageAs<THorsePropertiesPage>(hpProperties)->SetCategoryTabVisible(CategoryOfPage(Page), Visible);
        return;
    }
    QTabWidget* tabs = TabsOf(Page);
    tabs->setTabVisible(tabs->indexOf(FTabs[Page]), Visible);
}

void TfrmHorse::ShowPage(THorsePage Page)
{
    if (!FHO)
        return;
    if (Page >= hpPregnant)
        Page = hpProperties;
    if (!IsFeedingPage(Page)) {
        SetPageTabVisible(Page, true);
        if (pcForm->currentWidget() != FTabs[Page])
            pcForm->setCurrentWidget(FTabs[Page]); // the page shows itself through the change
        else if (FPages[Page] && FPages[Page]->IsDirty())
            FPages[Page]->Shown();
        return;
    }
    if (CurrentMainPage() != hpFeeding) {
        // The feeding tab's entry applies its tab rules, then shows this page.
        FFeedingTarget = Page;
        ShowPage(hpFeeding);
        FFeedingTarget.reset();
        return;
    }
    SetPageTabVisible(Page, true);
    if (pcFeeding->currentWidget() != FTabs[Page]) {
        pcFeeding->setCurrentWidget(FTabs[Page]);
    } else if (FPages[Page]) {
        FPages[Page]->Shown(true);
    }
}

void TfrmHorse::MainPageChanged()
{
    if (!FHO)
        return;
    const THorsePage now = CurrentMainPage();
    const THorsePage left = FLeftMainPage;
    FLeftMainPage = now;
    NameShownPages();
    try {
        // What was typed on the page left is the horse's before any page shows it.
        CommitOpenEdits(this);
        if (left != now && left == hpProperties)
            PageAs<THorsePropertiesPage>(hpProperties)->tsHorsePropertiesExit();
        if (left != now && left == hpDiary) {
            // The diary's edits go to the horse (and the overview); its tab goes again.
            PageAs<THorseDiaryPage>(hpDiary)->StoreEdits();
            SetPageTabVisible(hpDiary, false);
        }
        if (left != now && left == hpBodyWeight) {
            // Leaving the body weight page by any means hides its tab.
            tsBodyWeigtReturnToHorseProperties = false;
            PageAs<THorseBodyWeightPage>(hpBodyWeight)->HideReport();
            SetPageTabVisible(hpBodyWeight, false);
        }
        if (now == hpFeeding)
            FeedingTabEntered();
        else if (FPages[now])
            FPages[now]->Shown();
        SetPageTabVisible(now, true);
    } catch (const std::exception& e) {
        ReportHorseWindowError(e);
    }
}

void TfrmHorse::FeedingTabEntered()
{
    SetFeedingTabVisibility();
    auto* selection = PageAs<THorseFeedSelectionPage>(hpSelectFeeds);
    selection->FeedingTabEntered();
    selection->MarkDirty();
    if (FFeedingTarget) {
        const QSignalBlocker block(pcFeeding);
        SetPageTabVisible(*FFeedingTarget, true);
        pcFeeding->setCurrentWidget(FTabs[*FFeedingTarget]);
    }
    FeedingPageChanged();
}

void TfrmHorse::FeedingPageChanged()
{
    if (!FHO || CurrentMainPage() != hpFeeding)
        return;
    const THorsePage now = CurrentFeedingPage();
    NameShownPages();
    CommitOpenEdits(this);
    // The nutrient graphics' tab goes when the user is back at the ration's making.
    if (now == hpRequirements || now == hpSelectFeeds || now == hpAllocateFeed || now == hpMealSheet)
        SetPageTabVisible(hpNutrientGraphics, false);
    try {
        if (FPages[now])
            FPages[now]->Shown();
    } catch (const std::exception& e) {
        ReportHorseWindowError(e);
    }
}

void TfrmHorse::SetFeedingTabVisibility()
{
    if (!FHO)
        return;
    const THorseFeedingTabs tabs = FeedingTabVisibility(*FHO);
    SetPageTabVisible(hpFeeding, tabs.FeedsAndFeeding || CurrentMainPage() == hpFeeding);
    SetPageTabVisible(hpRequirements, tabs.Requirements);
    SetPageTabVisible(hpAllocateFeed, tabs.AllocateFeed);
    SetPageTabVisible(hpRation, tabs.Ration);
    SetPageTabVisible(hpMobileRation, tabs.MakeMobileRation);
    SetPageTabVisible(hpMealSheet, tabs.MealSheet);
}

void TfrmHorse::ApplyTabRule(THorseTabPage Page)
{
    if (!FHO)
        return;
    const QMap<THorsePage, bool> tabs = HorseTabRule(Page, FHO->CreatedNowByUser, HorseRationState(*FHO));
    for (auto it = tabs.begin(); it != tabs.end(); ++it)
        SetPageTabVisible(it.key(), it.value());
}

void TfrmHorse::ShowHelp(THelpTopicId Topic)
{
    const THelpTopic topic = HelpTopicOf(Topic);
    if (topic.PagePath.isEmpty())
        return;
    const QString address = TPreferences::CorvelManualPath() + topic.PagePath;
    if (HelpPage)
        HelpPage(topic.Caption, address);
    else
        ShowHelpScreen(topic.Caption, address);
}

void TfrmHorse::CloseLater()
{
    // Nothing of the window runs after the event that asked has returned.
    QMetaObject::invokeMethod(
        this, [window = QPointer<TfrmHorse>(this)] {
            if (window)
                window->close();
        },
        Qt::QueuedConnection);
}

void TfrmHorse::UpdateEmailUI()
{
    const bool enabled = EmailReportsEnabled(EmailChannel());
    for (THorseWindowPage* page : FPages)
        if (page)
            page->SetEmailEnabled(enabled);
    miEmailRation->setEnabled(MailWindowEnabled(EmailChannel()));
}

void TfrmHorse::UpdateResetMenu()
{
    if (!FHO)
        return;
    FResetActions[rcFeedAmounts]->setEnabled(FHO->FeedList->TotalKiloFeed() > 0);
    FResetActions[rcFeedChoices]->setEnabled(FHO->FeedList->Count() > 0);
}

// ---- storing ---------------------------------------------------------------------------------

void TfrmHorse::ControlsToHorse()
{
    if (!FHO)
        return;
    if (IsPageShown(hpProperties))
        PageAs<THorsePropertiesPage>(hpProperties)->PropertyControlsToHorse();
    if (IsPageShown(hpTreatments))
        PageAs<THorseTreatmentsPage>(hpTreatments)->StoreOpenTreatment();
    PageAs<THorseDiaryPage>(hpDiary)->StoreEdits();
}

void TfrmHorse::ControlsToHorseAndRebase()
{
    if (!FHO)
        return;
    CommitOpenEdits(this);
    ControlsToHorse();
    FSession->MarkSaved();
}

bool TfrmHorse::StoreTreatment(const TTreatment* Original, const TTreatment& Values)
{
    return FHO && FSession->StoreTreatment(Original, Values);
}

void TfrmHorse::actSaveHorseExecute()
{
    if (!FHO)
        return;
    CommitOpenEdits(this);
    FSession->SaveCommand([this] { ControlsToHorse(); });
}

void TfrmHorse::btnEmailDietClick()
{
    if (!FHO || !MailWindow())
        return;
    const bool errors = GUserPreferences() && GUserPreferences()->NutrientErrorsInPrint();
    if (!LagForplanAsHTMLFil(*FHO, errors))
        return;
    MailWindow()->Horsemail(FHO, PathHorseInfoFileName(*FHO, 1));
}

void TfrmHorse::miResetHorseClick(TResetCommand Command)
{
    if (!FHO)
        return;
    try {
        switch (Command) {
        case rcFeedAmounts:
            ClearRationAmounts(*FHO);
            ShowPage(hpAllocateFeed);
            break;
        case rcFeedChoices:
            ClearRation(*FHO);
            ShowPage(hpSelectFeeds);
            break;
        case rcHorseToDefault:
        case rcHorseAndFeedsToDefault:
            FHO->ResetHorseObjectvalues(Command == rcHorseAndFeedsToDefault);
            ShowPage(hpOverview);
            break;
        }
    } catch (const std::exception& e) {
        ReportHorseWindowError(e);
    }
}

// ---- the window book's calls -----------------------------------------------------------------

void TfrmHorse::StartRename()
{
    ShowPage(hpProperties);
    PageAs<THorsePropertiesPage>(hpProperties)->StartRename();
}

void TfrmHorse::btnTreatmentsClick() { PageAs<THorseTreatmentsPage>(hpTreatments)->btnTreatmentsClick(); }

void TfrmHorse::GenerateWeightGraph() { PageAs<THorseBodyWeightPage>(hpBodyWeight)->GenerateWeightGraph(); }

bool TfrmHorse::SaveWeightGraphToPNG(const QString& FileName)
{
    return PageAs<THorseBodyWeightPage>(hpBodyWeight)->SaveWeightGraphToPNG(FileName);
}

QStringList TfrmHorse::DiaryLines() const { return PageAs<THorseDiaryPage>(hpDiary)->DiaryLines(); }

void TfrmHorse::LetGo()
{
    // A window letting go of its horse commits nothing into it.
    CommitNothingIn(this);
    FHO = nullptr;
    FSession->LetGo();
    if (FBook)
        FBook->WindowClosed(this);
    FBook = nullptr;
    close();
}

void TfrmHorse::closeEvent(QCloseEvent* Event)
{
    if (FClosed) {
        Event->accept();
        return;
    }
    THorseCloseOutcome outcome = hoClose;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    try {
        // What was open in the window is committed by then (CommitOpenEdits).
        outcome = FSession->FormCloseQuery([this] { ControlsToHorse(); });
    } catch (const std::exception& e) {
        ReportHorseWindowError(e);
    }
    if (outcome == hoStay) {
        // Back where the user was.
        if (focus && isAncestorOf(focus))
            focus->setFocus(Qt::OtherFocusReason);
        Event->ignore();
        return;
    }
    THorse* removed = outcome == hoDelete ? FHO : nullptr;
    TStable* stable = removed ? removed->OwnerStablePtr : nullptr;
    // FormClose: the window lets go of the horse and leaves the book.
    FClosed = true;
    CommitNothingIn(this);
    FHO = nullptr;
    FSession->LetGo();
    if (FBook)
        FBook->WindowClosed(this);
    FBook = nullptr;
    QMdiSubWindow::closeEvent(Event);
    Event->accept();
    if (removed)
        RemoveHorseAfterClose(removed, stable);
}

// ---- the save question -----------------------------------------------------------------------

THorseCloseChoice THorseCloseDialogAsker::AskSaveChangedHorse(const QString& HorseName, const QStringList& Choices,
                                                            bool AllowDelete)
{
    QDialog dialog(DialogParent());
    dialog.setObjectName(QStringLiteral("dlgSaveChangedHorse"));
    dialog.setWindowTitle(HorseName);
    auto* layout = new QVBoxLayout(&dialog);
    auto* title = new QLabel(HorseName, &dialog);
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    title->setFont(bold);
    layout->addWidget(title);
    auto* text = new QLabel(TranslateText(QStringLiteral("SaveChangedDataTxt")), &dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // Each choice and the OK button with a letter of its own.
    QStringList captions;
    for (const QString& choice : Choices)
        captions << QString(choice).replace(u'&', QStringLiteral("&&"));
    captions << ok->text();
    captions = WithUniqueMnemonics(captions);
    ok->setText(captions.takeLast());
    auto* group = new QButtonGroup(&dialog);
    for (int i = 0; i < Choices.size(); ++i) {
        auto* radio = new QRadioButton(captions.at(i), &dialog);
        radio->setObjectName(QStringLiteral("rbChoice%1").arg(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
        if (i == 0)
            radio->setChecked(true);
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    group->button(0)->setFocus();
    // Escape or the window's close button is Cancel: the window stays, nothing is written.
    if (dialog.exec() != QDialog::Accepted)
        return hcCancel;
    const int chosen = group->checkedId();
    if (chosen < 0 || (!AllowDelete && chosen == hcDelete))
        return hcSave;
    return static_cast<THorseCloseChoice>(chosen);
}
