// The horse window's page flow: the ready images of its pages, the tab rules and the help
// buttons.
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/frmHorseActions.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmInfo_Child.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/frmHorseBodyWeight.h"
#include "horsewindows/horse/frmHorseFeeding.h"
#include "horsewindows/horse/frmHorseNutrientGraphs.h"
#include "horsewindows/horse/frmHorseTreatments.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/stable/uStable.h"
#include "foundation/ui/uHtmlView.h"
#include "register/horse/uHorse.h"
#include "register/horsewindow/uHorseProperties.h"
#include "register/seams/IMainWindowServices.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

QString FT(const char* Key) { return TranslateText(QString::fromLatin1(Key)); }
QString FLower(const char* Key) { return TranslateTextLowerFirst(QString::fromLatin1(Key)); }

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
            box->addLayout(row);
        }
        connect(previous, &QPushButton::clicked, this, [this] { btnUseLastSelectedDietClick(); });
    }
    if (auto* list = findChild<QListWidget*>(QStringLiteral("lbSelectedFeeds"))) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QListWidget::customContextMenuRequested, this,
                [this](const QPoint& Pos) { lbSelectedFeedsContextPopup(Pos); });
    }
    ActionCaptions();
    // The properties page's added panels follow the page's load.
    connect(pcForm, &QTabWidget::currentChanged, this, [this] {
        if (pcForm->currentWidget() == tsHorseProperties)
            RefreshActionPanels();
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
                error = FT("RationNotSavedOnServerTxt");
        } catch (const std::exception& e) {
            error = FT("RationNotSavedOnServerTxt") + QStringLiteral("\r\n") + QString::fromStdString(e.what());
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
        const TFeedList& ration = *FHO->FeedList;
        if (ration.Count() == 0) {
            UserNotifier().ShowMessage(FT("NoFeedsSelectedTxt"));
            return;
        }
        if (!ration.ContainsFeedType(RoughageFeedClass)) {
            const QString text = FT("RoughageMissingTxt") + QStringLiteral("\r\n") + FT("RequirementsTxt") + u' ' +
                                 FLower("AtLeastTxt") + u' ' + QString::number(FHO->MinRoughageDMIntake(), 'f', 2) +
                                 QStringLiteral(" kg ") + FLower("DryMatterTxt") + u' ' + FT("PerDayTxt") +
                                 QStringLiteral("\r\n\r\n") + FT("SelectTxt") + u' ' + FLower("RoughageTxt") +
                                 QStringLiteral(" ?");
            if (UserNotifier().Ask(TDialogKind::YesNo, FT("RoughageMissingTxt"), text) == TDialogAnswer::Yes)
                return;
        }
        FHO->SetStartRoughageDMIntake();
        MainWindowServices().UpdatetvAllIconsVer3();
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
            const QString text = FT("NotAllocatedTxt") + QStringLiteral(":\r\n") + rests.join(QStringLiteral("\r\n")) +
                                 QStringLiteral("\r\n\r\n") + FT("ChangeMealDataNowTxt") + u'?';
            if (UserNotifier().Ask(TDialogKind::YesNo, FT("MealAllocationIncompleteTxt"), text) == TDialogAnswer::Yes)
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
        UserNotifier().ShowMessage(FT("SelectFeedTxt"));
        return;
    }
    if (item->text() == FT("NoFeedsSelectedTxt"))
        return;
    if (UserNotifier().Ask(TDialogKind::YesNo, FT("ConfirmTxt"), FT("DeleteTxt") + u' ' + item->text()) !=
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
    ShowHelpScreen(topic.Caption, TPreferences::CorvelManualPath() + topic.PagePath);
}
