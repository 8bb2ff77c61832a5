// The horse window's page flow: the ready images of its pages, the tab rules, the
// navigation and help buttons and the properties page's current-data panel.
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/frmHorseActions.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmInfo_Child.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/frmHorseBodyWeight.h"
#include "horsewindows/horse/frmHorseFeeding.h"
#include "horsewindows/horse/frmHorseGrazing.h"
#include "horsewindows/horse/frmHorseNutrientGraphs.h"
#include "horsewindows/horse/frmHorseRation.h"
#include "horsewindows/horse/frmHorseTreatments.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/stable/uStable.h"
#include "foundation/ui/uHtmlView.h"
#include "register/breeds/uBreed.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseGrazing.h"
#include "register/horsepages/uHorseProperties.h"
#include "register/notify/uRegisterNotifier.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {


// Puts a ready image at the bottom right of Page's layout (a layout of its own when the
// page has none).
TReadyImage* AddReadyImage(QWidget* Page, const char* Name)
{
    if (!Page)
        return nullptr;
    auto* image = new TReadyImage(QString::fromLatin1(Name), Page);
    QBoxLayout* box = qobject_cast<QBoxLayout*>(Page->layout());
    if (!box && Page->layout()) {
        Page->layout()->addWidget(image);
        return image;
    }
    if (!box)
        box = new QVBoxLayout(Page);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(image);
    box->addLayout(row);
    return image;
}

// The box layout below Root that holds Widget; null when none does.
QBoxLayout* BoxHolding(QLayout* Root, QWidget* Widget)
{
    if (!Root)
        return nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(Root); box && box->indexOf(Widget) >= 0)
        return box;
    for (int i = 0; i < Root->count(); ++i)
        if (QBoxLayout* found = BoxHolding(Root->itemAt(i)->layout(), Widget))
            return found;
    return nullptr;
}

// Button goes right after Anchor in the box layout that holds Anchor.
bool PlaceAfter(QWidget* Anchor, QWidget* Button)
{
    QWidget* parent = Anchor ? Anchor->parentWidget() : nullptr;
    QBoxLayout* box = parent ? BoxHolding(parent->layout(), Anchor) : nullptr;
    if (!box)
        return false;
    box->insertWidget(box->indexOf(Anchor) + 1, Button);
    QWidget::setTabOrder(Anchor, Button);
    return true;
}

QPushButton* FlowButton(const char* Name, QWidget* Parent)
{
    auto* b = new QPushButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

// The help buttons the page flow places and connects.
const char* const KHelpButtons[] = {"btnMissingFeedHelp", "btnWeightHelpCorvel", "btnRationHelp",
                                    "btnHelpFeedSelection", "btnHelpContacts_Horse"};

} // namespace

void TfrmHorse::BuildPageFlow()
{
    struct TReady {
        QWidget* Page;
        const char* Name;
    };
    auto feeding = [this](const char* Name) { return pcFeeding->findChild<QWidget*>(QString::fromLatin1(Name)); };
    const TReady images[] = {
        {tsHorseProperties, "imgHorsePropertiesReady"},
        {feeding("tsRequirements"), "imgRequirementsReady"},
        {feeding("tsSelectFeeds"), "imgFeedSelectionReady"},
        {feeding("tsAllocateFeed"), "imgSelectFeedsInRation"},
        {feeding("tsAllocateFeed"), "imgAllocateFeedsReady"},
        {tsBodyWeight, "imgBodyWeightsReady"},
        {tsDiary, "imgDiaryReady"},
        {tsTreatments, "imgTreatmentsReady"},
        {tsHorseReports, "imgHorseReportsReady"},
    };
    for (const TReady& r : images)
        if (TReadyImage* image = AddReadyImage(r.Page, r.Name))
            connect(image, &TReadyImage::clicked, this, [this, name = image->objectName()] { actPageReadyExecute(name); });

    // The selection page: the previous diet and removing a selected feed.
    if (QWidget* selection = feeding("tsSelectFeeds")) {
        auto* previous = new QPushButton(selection);
        previous->setObjectName(QStringLiteral("btnUseLastSelectedDiet"));
        if (auto* box = qobject_cast<QBoxLayout*>(selection->layout())) {
            auto* row = new QHBoxLayout;
            row->addWidget(previous);
            row->addStretch(1);
            row->addWidget(FlowButton("btnHelpFeedSelection", selection));
            box->addLayout(row);
        }
        connect(previous, &QPushButton::clicked, this, [this] { btnUseLastSelectedDietClick(); });
    }
    if (auto* list = findChild<QListWidget*>(QStringLiteral("lbSelectedFeeds"))) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QListWidget::customContextMenuRequested, this,
                [this](const QPoint& Pos) { lbSelectedFeedsContextPopup(Pos); });
    }
    BuildCurrentDataPanel();
    BuildNavigationButtons();
    BuildHelpButtons();
    ActionCaptions();
    PageFlowCaptions();
    // The properties page's added panels follow the page's load.
    connect(pcForm, &QTabWidget::currentChanged, this, [this] {
        if (pcForm->currentWidget() == tsHorseProperties) {
            RefreshActionPanels();
            ActionList1Update();
        }
    });
    // Leaving the body weight page by any means hides its tab.
    connect(pcForm, &QTabWidget::currentChanged, this, [this] {
        static const char* const KLeftFrom = "PageFlowLeftFrom";
        QWidget* left = property(KLeftFrom).value<QWidget*>();
        QWidget* now = pcForm->currentWidget();
        setProperty(KLeftFrom, QVariant::fromValue(now));
        if (left != tsBodyWeight || now == tsBodyWeight)
            return;
        tsBodyWeigtReturnToHorseProperties = false;
        if (FBodyWeightPage && FBodyWeightPage->paWBBodyWeight)
            FBodyWeightPage->paWBBodyWeight->hide();
        pcForm->setTabVisible(pcForm->indexOf(tsBodyWeight), false);
    });
}

void TfrmHorse::actTabcontrolsExecute(THorseTabPage Page)
{
    if (!FHO)
        return;
    const QMap<QString, bool> tabs = HorseTabRule(Page, FHO->CreatedNowByUser, HorseRationState(*FHO));
    for (auto it = tabs.begin(); it != tabs.end(); ++it) {
        for (QTabWidget* control : {pcForm, pcFeeding, pcCategory}) {
            if (!control)
                continue;
            QWidget* tab = control->findChild<QWidget*>(it.key());
            const int index = tab ? control->indexOf(tab) : -1;
            if (index >= 0) {
                control->setTabVisible(index, it.value());
                break;
            }
        }
    }
}

void TfrmHorse::actPageReadyExecute(const QString& ReadyImageName)
{
    if (!FHO)
        return;
    // The overview made active with its page change.
    auto overview = [this] {
        if (pcForm->currentWidget() == tsHorseOverview)
            pcFormChange();
        else
            ShowPage(tsHorseOverview);
    };
    // The flow goes on whatever the server answers; a failure is told, never hidden.
    auto ensureRation = [this] {
        if (FHO->ServerID() <= 0 || !ServerOnline())
            return;
        QString error;
        try {
            if (!FHO->EnsureRationOnServer())
                error = T("RationNotSavedOnServerTxt");
        } catch (const std::exception& e) {
            error = T("RationNotSavedOnServerTxt") + QStringLiteral("\r\n") + QString::fromStdString(e.what());
        }
        if (!error.isEmpty())
            UserNotifier().ShowMessage(error);
    };
    auto hideFeedingTab = [this](const char* Name) {
        if (QWidget* w = pcFeeding->findChild<QWidget*>(QString::fromLatin1(Name)))
            pcFeeding->setTabVisible(pcFeeding->indexOf(w), false);
    };
    switch (ReadyImageTarget(ReadyImageName)) {
    case rtNone:
        return;
    case rtOverviewWithTabRule:
        overview();
        actTabcontrolsExecute(tpOverview);
        return;
    case rtOverview:
        overview();
        return;
    case rtFeedSelectionSteps: {
        // The trees have no list yet: the page's refresh chooses one first.
        if (!FFeeding->TreeFeedList())
            FFeeding->pcFeedingChange();
        const TFeedList& ration = *FHO->FeedList;
        if (ration.Count() == 0) {
            UserNotifier().ShowMessage(T("NoFeedsSelectedTxt"));
            return;
        }
        // Feeds no collection of the user knows any more go; the user's own feeds stay.
        if (RemoveUnavailableRationFeeds(*FHO) > 0) {
            FFeeding->FillSelectedFeedsList();
            if (ration.Count() == 0) {
                ShowMissingFeedsPanel();
                UserNotifier().ShowMessage(T("NoFeedsSelectedTxt"));
                return;
            }
        }
        ShowMissingFeedsPanel();
        if (!ration.ContainsFeedType(RoughageFeedClass)) {
            const QString text = T("RoughageMissingTxt") + QStringLiteral("\r\n") + T("RequirementsTxt") + u' ' +
                                 TLower("AtLeastTxt") + u' ' + QString::number(FHO->MinRoughageDMIntake(), 'f', 2) +
                                 QStringLiteral(" kg ") + TLower("DryMatterTxt") + u' ' + T("PerDayTxt") +
                                 QStringLiteral("\r\n\r\n") + T("SelectTxt") + u' ' + TLower("RoughageTxt") +
                                 QStringLiteral(" ?");
            if (UserNotifier().Ask(TDialogKind::YesNo, T("RoughageMissingTxt"), text) == TDialogAnswer::Yes)
                return;
        }
        if (THorseGrazingControls* grazing = FFeeding->Grazing(); grazing && grazing->GrazingItemIndex() == 1) {
            if (!ration.HasPastureFeed()) {
                UserNotifier().ShowMessage(PastureMissingText());
                return;
            }
            grazing->cbHoursGrazingChange();
        }
        FHO->SetStartRoughageDMIntake();
        RegisterNotifier().NotifyHorseChanged(FHO, THorseChange::Ration);
        SetFeedingTabVisibility();
        UpdateResetMenu();
        ShowAllocateFeedPage();
        actTabcontrolsExecute(tpAllocation);
        return;
    }
    case rtBackToFeedSelection:
        actTabcontrolsExecute(tpFeedSelection);
        ShowFeedingPage(QStringLiteral("tsSelectFeeds"));
        return;
    case rtRationPageOnServer:
        ShowFeedingPage(QStringLiteral("tsRation"));
        actTabcontrolsExecute(tpRation);
        ensureRation();
        return;
    case rtRationDone:
        FHO->CreatedNowByUser = false;
        overview();
        ensureRation();
        return;
    case rtBodyWeightReturn: {
        const bool toProperties = tsBodyWeigtReturnToHorseProperties;
        if (toProperties)
            ShowPage(tsHorseProperties);
        else
            overview();
        if (FProperties && FProperties->Copy.SelectedCategory == acYoung)
            ShowLastAndTheoreticalBodyWeight();
        tsBodyWeigtReturnToHorseProperties = false;
        if (FBodyWeightPage && FBodyWeightPage->paWBBodyWeight)
            FBodyWeightPage->paWBBodyWeight->hide();
        pcForm->setTabVisible(pcForm->indexOf(tsBodyWeight), false);
        return;
    }
    case rtDiaryDone:
        ControlsToHorse();
        overview();
        return;
    case rtReportsDone:
        if (auto* browser = findChild<IHtmlView*>(QStringLiteral("wbHorseReports")))
            browser->LoadFile(QString());
        if (QWidget* panel = findChild<QWidget*>(QStringLiteral("paHorseReports")))
            panel->hide();
        overview();
        return;
    case rtNutrientPagesDone:
        // The nutrient pages' own tabs go; the allocation page's pies stay.
        if (FFeeding && FFeeding->NutrientGraphs())
            FFeeding->NutrientGraphs()->HideNutrientPages();
        ShowFeedingPage(QStringLiteral("tsRation"));
        return;
    case rtMealSheetDone: {
        QStringList rests;
        if (!FHO->FeedList->IsMealAllocationComplete(rests)) {
            const QString text = T("NotAllocatedTxt") + QStringLiteral(":\r\n") + rests.join(QStringLiteral("\r\n")) +
                                 QStringLiteral("\r\n\r\n") + T("ChangeMealDataNowTxt") + u'?';
            if (UserNotifier().Ask(TDialogKind::YesNo, T("MealAllocationIncompleteTxt"), text) == TDialogAnswer::Yes)
                return;
        }
        ShowFeedingPage(QStringLiteral("tsRation"));
        return;
    }
    case rtMobileDone:
        hideFeedingTab("tsMakeMobileRation");
        ShowFeedingPage(QStringLiteral("tsRation"));
        return;
    case rtTreatmentsDone:
        if (FTreatmentsPage) {
            FTreatmentsPage->StoreOpenTreatment();
            // A refused treatment keeps its editor open: the user stays to mend it.
            if (FTreatmentsPage->paTreatmentControls && FTreatmentsPage->paTreatmentControls->isVisibleTo(tsTreatments))
                return;
        }
        overview();
        pcForm->setTabVisible(pcForm->indexOf(tsTreatments), false);
        return;
    case rtRationHistoryDone:
        overview();
        if (QWidget* w = findChild<QWidget*>(QStringLiteral("tsRationHistory")))
            if (auto* control = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                control->setTabVisible(control->indexOf(w), false);
        return;
    }
}

void TfrmHorse::lbSelectedFeedsContextPopup(const QPoint& Pos)
{
    auto* list = findChild<QListWidget*>(QStringLiteral("lbSelectedFeeds"));
    if (!FHO || !list)
        return;
    QListWidgetItem* item = list->itemAt(Pos);
    if (!item)
        item = list->currentItem();
    if (!item) {
        UserNotifier().ShowMessage(T("SelectFeedTxt"));
        return;
    }
    if (item->text() == T("NoFeedsSelectedTxt"))
        return;
    if (UserNotifier().Ask(TDialogKind::YesNo, T("ConfirmTxt"), T("DeleteTxt") + u' ' + item->text()) !=
        TDialogAnswer::Yes)
        return;
    // By the item's feed ID: of two feeds of one name, the one clicked goes.
    bool ok = false;
    const int id = item->data(Qt::UserRole).toInt(&ok);
    if (!ok || !FHO->FeedList->GetInfo(id))
        return;
    FHO->FeedList->RemoveInfo(id);
    FFeeding->FillSelectedFeedsList();
    actTabcontrolsExecute(tpFeedSelection);
}

void TfrmHorse::btnUseLastSelectedDietClick()
{
    if (!FHO || !FHO->OwnerStablePtr)
        return;
    const TFeedList& diet = FHO->OwnerStablePtr->LastSelectedDiet();
    if (diet.Count() == 0)
        return;
    FHO->FeedList->Clear();
    const std::shared_ptr<TFeedCollection> collection = GFeedCollection();
    for (int id : diet.FeedIDs())
        if (collection && collection->HasFeed(id))
            if (std::unique_ptr<TFeedInfo> info = diet.GetInfoCopy(id))
                FHO->FeedList->Add(id, std::move(info));
    FFeeding->FillSelectedFeedsList();
}

void TfrmHorse::actHelpCorvelExecute(const QString& ButtonName)
{
    const THelpTopic topic = HelpTopicOf(ButtonName);
    if (topic.PagePath.isEmpty())
        return;
    const QString address = TPreferences::CorvelManualPath() + topic.PagePath;
    if (HelpPage)
        HelpPage(topic.Caption, address);
    else
        ShowHelpScreen(topic.Caption, address);
}

// ---- the current-data panel ----------------------------------------------------------------

void TfrmHorse::BuildCurrentDataPanel()
{
    // The category header and pages become one panel the idle rule shows and hides.
    auto* outer = qobject_cast<QBoxLayout*>(tsHorseProperties->layout());
    QWidget* header = tsHorseProperties->findChild<QWidget*>(QStringLiteral("paCurrentHorseDataHeader"));
    if (!outer || !header || outer->indexOf(header) < 0 || outer->indexOf(pcCategory) < 0)
        return;
    const int at = outer->indexOf(header);
    auto* panel = new QWidget(tsHorseProperties);
    panel->setObjectName(QStringLiteral("paCurrentHorseData"));
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    outer->removeWidget(header);
    outer->removeWidget(pcCategory);
    v->addWidget(header);
    v->addWidget(pcCategory, 1);
    outer->insertWidget(at, panel, 1);
    FActions->paCurrentHorseData = panel;

    // Qt has no idle actions: the rule runs on every edit it reads.
    const auto update = [this] { ActionList1Update(); };
    connect(edHorseName, &QLineEdit::textChanged, this, update);
    connect(dtpBirthDate, &QDateEdit::dateChanged, this, update);
    for (QComboBox* list : {cbStandardBreed, cbUserDefinedBreed})
        connect(list, &QComboBox::activated, this, update);
    for (QPushButton* b : {FActions->btnBreedOk, FActions->btnBreedCancel})
        if (b)
            connect(b, &QPushButton::clicked, this, update);
}

void TfrmHorse::ActionList1Update()
{
    if (!FActions || !FActions->paCurrentHorseData || !FProperties)
        return;
    const TBreed* breed = FProperties->Copy.SelectedBreed;
    FActions->paCurrentHorseData->setVisible(IsCurrentHorseDataShown(
        edHorseName->text(), breed ? breed->GlobalName : QString(), dtpBirthDate->date(), ClockToday()));
}

// ---- navigation ----------------------------------------------------------------------------

void TfrmHorse::BuildNavigationButtons()
{
    auto overviewButton = [this](const char* Name) {
        return tsHorseOverview->findChild<QPushButton*>(QString::fromLatin1(Name));
    };
    if (QPushButton* b = overviewButton("btnShowRequirements"))
        connect(b, &QPushButton::clicked, this, [this] { ShowFeedingPage(QStringLiteral("tsRequirements")); });
    if (btnMealChart)
        connect(btnMealChart, &QPushButton::clicked, this, [this] { ShowFeedingPage(QStringLiteral("tsMealSheet")); });
    // These two only set the pages.
    const auto setFeedingPage = [this](const QString& Name) {
        QWidget* sub = pcFeeding->findChild<QWidget*>(Name);
        if (!sub)
            return;
        ShowPage(tsFeedsAndfeeding);
        pcFeeding->setTabVisible(pcFeeding->indexOf(sub), true);
        pcFeeding->setCurrentWidget(sub);
    };
    connect(btnDailyRationsOnServer, &QPushButton::clicked, this,
            [setFeedingPage] { setFeedingPage(QStringLiteral("tsRationHistory")); });
    connect(btnLastMobileRation, &QPushButton::clicked, this,
            [setFeedingPage] { setFeedingPage(QStringLiteral("tsMakeMobileRation")); });
    if (miHorse) {
        QAction* properties = miHorse->addAction(QString());
        properties->setObjectName(QStringLiteral("miHorseProperties"));
        connect(properties, &QAction::triggered, this, [this] { ShowPage(tsHorseProperties); });
    }

    // The ration page's way to the meal sheet and the nutrient graphics.
    THorseRationPage* ration = FFeeding->RationPage();
    if (!ration || !ration->btnEmail_Ration)
        return;
    QWidget* page = ration->btnEmail_Ration->parentWidget();
    QBoxLayout* column = BoxHolding(page->layout(), ration->btnEmail_Ration);
    if (!column)
        return;
    // One row below the output buttons.
    auto* row = new QHBoxLayout;
    QWidget* previous = ration->btnEmail_Ration;
    for (const char* name : {"btnShowtsMealChart", "btnShowGraphics", "btnShowNutrientInfo"}) {
        QPushButton* b = FlowButton(name, page);
        row->addWidget(b);
        QWidget::setTabOrder(previous, b); // Tab goes on from the output buttons
        previous = b;
    }
    column->insertLayout(column->indexOf(ration->btnEmail_Ration) + 1, row);
    connect(page->findChild<QPushButton*>(QStringLiteral("btnShowtsMealChart")), &QPushButton::clicked, this,
            [this] { ShowFeedingPage(QStringLiteral("tsMealSheet")); });
    const auto showGraphs = [this](bool DietHelp) {
        THorseNutrientGraphPages* graphs = FFeeding->NutrientGraphs();
        if (!graphs)
            return;
        QWidget* sub = DietHelp ? graphs->tsDiethelp : graphs->tsForplanSoyler;
        {
            // The feeding page's refresh below runs the graphics' own change once.
            const QSignalBlocker block(graphs->pcNutrientGraph);
            graphs->pcNutrientGraph->setTabVisible(graphs->pcNutrientGraph->indexOf(sub), true);
            graphs->pcNutrientGraph->setCurrentWidget(sub);
        }
        ShowFeedingPage(QStringLiteral("tsNutrientGraphics"));
    };
    connect(page->findChild<QPushButton*>(QStringLiteral("btnShowGraphics")), &QPushButton::clicked, this,
            [showGraphs] { showGraphs(false); });
    connect(page->findChild<QPushButton*>(QStringLiteral("btnShowNutrientInfo")), &QPushButton::clicked, this,
            [showGraphs] { showGraphs(true); });
}

// ---- help ----------------------------------------------------------------------------------

void TfrmHorse::BuildHelpButtons()
{
    if (paMissingFeeds && paMissingFeeds->layout())
        paMissingFeeds->layout()->addWidget(FlowButton("btnMissingFeedHelp", paMissingFeeds));
    if (auto* weightHelp = tsBodyWeight->findChild<QFrame*>(QStringLiteral("paWeightHelp")))
        if (auto* grid = qobject_cast<QGridLayout*>(weightHelp->layout()))
            grid->addWidget(FlowButton("btnWeightHelpCorvel", weightHelp), 1, 3, Qt::AlignLeft);
    if (THorseRationPage* ration = FFeeding->RationPage(); ration && ration->btnEmail_Ration) {
        QWidget* page = ration->btnEmail_Ration->parentWidget();
        QWidget* last = page->findChild<QPushButton*>(QStringLiteral("btnShowNutrientInfo"));
        QPushButton* b = FlowButton("btnRationHelp", page);
        if (!PlaceAfter(last ? last : ration->btnEmail_Ration, b))
            delete b;
    }
    // The contacts' help beside the owner's button.
    if (auto* owner = tsHorseOverview->findChild<QPushButton*>(QStringLiteral("btnShowHorseOwner")))
        if (QBoxLayout* box = BoxHolding(owner->parentWidget()->layout(), owner)) {
            const int at = box->indexOf(owner);
            box->removeWidget(owner);
            auto* row = new QHBoxLayout;
            row->addWidget(owner, 1);
            QPushButton* help = FlowButton("btnHelpContacts_Horse", owner->parentWidget());
            row->addWidget(help);
            box->insertLayout(at, row);
            QWidget::setTabOrder(owner, help);
        }
    for (const char* name : KHelpButtons)
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
            connect(b, &QPushButton::clicked, this, [this, n = b->objectName()] { actHelpCorvelExecute(n); });
}

void TfrmHorse::PageFlowCaptions()
{
    // Every help button reads "Help"; its name aloud says which.
    for (const char* name : KHelpButtons)
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name))) {
            b->setText(T("HelpTxt"));
            const QString topic = HelpTopicOf(b->objectName()).Caption;
            b->setAccessibleName(T("HelpTxt") + QStringLiteral(": ") + topic);
            b->setToolTip(b->accessibleName());
        }
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnWeightHelpCorvel")))
        b->setToolTip(T("CalculateFromGirthTxt"));
    auto set = [this](const char* Name, const QString& Text) {
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(Name)))
            b->setText(QString(Text).replace(u'&', QStringLiteral("&&")));
    };
    set("btnShowtsMealChart", T("MealChartTxt"));
    set("btnShowGraphics", T("GraphicsTxt"));
    set("btnShowNutrientInfo", T("NutrientTxt") + u' ' + TranslateNoun(QStringLiteral("InformationTxt")));
    if (auto* a = findChild<QAction*>(QStringLiteral("miHorseProperties")))
        a->setText(T("PropertiesTxt"));
}
