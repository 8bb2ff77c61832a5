/*
 * Builds and drives the grazing controls of the feed selection page: not grazing or on pasture,
 * then hours on pasture, pasture quality and the intake line for a grazing horse. Handlers write
 * straight into the horse's data and grazing flag. They then ask the feeding pages to reapply the
 * tree list, refill the roughage tree and re-mark selections. FSetting mutes the handlers while
 * code sets the controls. FControllingPastureSelection marks a pending pasture pick, during which
 * the roughage tree shows pasture feeds only; SelectedFeedsFilled finishes that pick and shows the
 * other feed classes again.
 */
#include "frmHorseGrazing.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/images/uImageLists.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/frmHorseFeeding.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseGrazing.h"
#include "register/notify/uRegisterNotifier.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {


// Names the widget and returns it, so each construction below stays one expression.
template <typename W>
W* GrazingNamed(W* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

} // namespace

THorseGrazingControls::THorseGrazingControls(TfrmHorse& Window, THorseFeedingPages& Pages, QWidget* Page)
    : QObject(Page), FWindow(Window), FPages(Pages)
{
    auto* row = new QHBoxLayout;
    rgGrazing = GrazingNamed(new QGroupBox(Page), "rgGrazing");
    auto* grazing = new QHBoxLayout(rgGrazing);
    rbNotGrazing = GrazingNamed(new QRadioButton(rgGrazing), "rbNotGrazing");
    rbOnPasture = GrazingNamed(new QRadioButton(rgGrazing), "rbOnPasture");
    rbNotGrazing->setChecked(true);
    grazing->addWidget(rbNotGrazing);
    grazing->addWidget(rbOnPasture);
    rgGrazing->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // The button ids are the grazing item index: 0 not grazing, 1 on pasture, as GrazingItemIndex
    // reads them.
    FGrazingGroup = new QButtonGroup(this);
    FGrazingGroup->addButton(rbNotGrazing, 0);
    FGrazingGroup->addButton(rbOnPasture, 1);
    row->addWidget(rgGrazing);

    gbAdjustGrazing = GrazingNamed(new QGroupBox(Page), "gbAdjustGrazing");
    auto* adjust = new QGridLayout(gbAdjustGrazing);
    imgGrazing = GrazingNamed(new QLabel(gbAdjustGrazing), "imgGrazing");
    imgGrazing->setPixmap(dmImageLists().Image20(27).pixmap(20, 20));
    lblTimerBeiting = GrazingNamed(new QLabel(gbAdjustGrazing), "lblTimerBeiting");
    cbHoursGrazing = GrazingNamed(new QComboBox(gbAdjustGrazing), "cbHoursGrazing");
    cbHoursGrazing->addItems(GrazingHoursItems());
    lblTimerBeiting->setBuddy(cbHoursGrazing);
    rgrBeiteRikelighet = GrazingNamed(new QGroupBox(gbAdjustGrazing), "rgrBeiteRikelighet");
    auto* quality = new QHBoxLayout(rgrBeiteRikelighet);
    // The quality ids 0 to 2 follow the order plenty, average, little that oversett gives the
    // buttons.
    FQualityGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        rbQuality[i] = new QRadioButton(rgrBeiteRikelighet);
        rbQuality[i]->setObjectName(QStringLiteral("rbPastureQuality%1").arg(i));
        quality->addWidget(rbQuality[i]);
        FQualityGroup->addButton(rbQuality[i], i);
    }
    btnQuitGrazing = GrazingNamed(new QPushButton(gbAdjustGrazing), "btnQuitGrazing");
    btnHelpGrazing = GrazingNamed(new QPushButton(gbAdjustGrazing), "btnHelpGrazing");
    lblIntakeFreshweigt = GrazingNamed(new QLabel(gbAdjustGrazing), "lblIntakeFreshweigt");
    lblIntakeFreshweigt->setTextFormat(Qt::PlainText);
    adjust->addWidget(imgGrazing, 0, 0);
    adjust->addWidget(lblTimerBeiting, 0, 1);
    adjust->addWidget(cbHoursGrazing, 0, 2);
    adjust->addWidget(rgrBeiteRikelighet, 0, 3);
    adjust->addWidget(btnQuitGrazing, 0, 4);
    adjust->addWidget(btnHelpGrazing, 0, 5);
    adjust->addWidget(lblIntakeFreshweigt, 1, 0, 1, 6);
    // The adjustment box stays hidden until a grazing horse has a pasture feed in its ration.
    gbAdjustGrazing->hide();
    row->addWidget(gbAdjustGrazing, 1);
    row->addStretch(0);
    // The row goes in at index 2 of the page's vertical layout; with any other layout type the row
    // is not placed.
    if (auto* layout = qobject_cast<QVBoxLayout*>(Page->layout()))
        layout->insertLayout(2, row);

    // Each handler is skipped while FSetting is true, so code setting the controls does not write
    // back into the horse.
    connect(FGrazingGroup, &QButtonGroup::idClicked, this, [this](int Id) {
        if (!FSetting)
            rgGrazingClick(Id);
    });
    connect(FQualityGroup, &QButtonGroup::idClicked, this, [this] {
        if (!FSetting)
            rgrBeiteRikelighetClick();
    });
    connect(cbHoursGrazing, &QComboBox::currentIndexChanged, this, [this] {
        if (!FSetting)
            cbHoursGrazingChange();
    });
    connect(btnQuitGrazing, &QPushButton::clicked, this, [this] { btnQuitGrazingClick(); });
    connect(btnHelpGrazing, &QPushButton::clicked, this,
            [this] { FWindow.actHelpCorvelExecute(QStringLiteral("btnHelpGrazing")); });
}

THorse* THorseGrazingControls::HO() const { return FWindow.HO(); }

void THorseGrazingControls::oversett()
{
    rgGrazing->setTitle(T("GrazingTxt"));
    rbNotGrazing->setText(T("NotGrazingTxt"));
    rbOnPasture->setText(T("OnPastureTxt"));
    gbAdjustGrazing->setTitle(T("PastureTxt"));
    lblTimerBeiting->setText(T("HoursOnPastureTxt"));
    cbHoursGrazing->setAccessibleName(T("HoursOnPastureTxt"));
    rgrBeiteRikelighet->setTitle(T("PastureQualityTxt"));
    rbQuality[0]->setText(PastureQualityName(pqPlenty));
    rbQuality[1]->setText(PastureQualityName(pqAverage));
    rbQuality[2]->setText(PastureQualityName(pqLittle));
    btnQuitGrazing->setText(T("QuitGrazingTxt"));
    btnHelpGrazing->setText(T("HelpTxt"));
    imgGrazing->setAccessibleName(T("GrazingTxt"));
}

int THorseGrazingControls::GrazingItemIndex() const { return rbOnPasture->isChecked() ? 1 : 0; }

void THorseGrazingControls::SetGrazingItemIndex(int Index)
{
    // Asking for the item already checked does nothing, so rgGrazingClick runs only on a change.
    if (Index == GrazingItemIndex())
        return;
    // The check is set under FSetting, then rgGrazingClick runs explicitly, since setChecked does
    // not emit the group's idClicked.
    FSetting = true;
    (Index == 1 ? rbOnPasture : rbNotGrazing)->setChecked(true);
    FSetting = false;
    rgGrazingClick(Index);
}

void THorseGrazingControls::rgGrazingClick(int Index)
{
    THorse* h = HO();
    if (!h)
        return;
    if (Index == 1) {
        // Only a horse not yet grazing whose ration is empty or lacks a pasture feed gets the
        // hint; the roughage tree then shows pasture feeds only and waits for the pick.
        if (!h->IsGrazing && (h->FeedList->Count() == 0 || !h->FeedList->HasPastureFeed())) {
            UserNotifier().Ask(TDialogKind::Continue, T("GrazingTxt"),
                               T("AddAPasturegrassToTheRationTxt") + u'\n' + T("ThenSetGrazingHoursAndPastureQuality"));
            ShowPastureFeedsOnly();
            FControllingPastureSelection = true;
        }
        // The flag is set before StartGrazing, because ShowGrazingControls, reached from it, turns
        // a horse not marked grazing back to not grazing.
        h->IsGrazing = true;
        StartGrazing();
    } else {
        if (h->IsGrazing) {
            const TDialogAnswer answer =
                UserNotifier().Ask(TDialogKind::YesNo, T("QuitGrazingTxt"), T("KeepSelectedFeedsTxt") + u'?');
            // No removes the whole ration; any other answer keeps the feeds and only clears their
            // kilos.
            if (answer == TDialogAnswer::No)
                RemoveGrazingDiet();
            else
                h->FeedList->ClearKilos();
        }
        h->IsGrazing = false;
        StopGrazing();
    }
    // Both branches end by updating which feeding tabs are shown.
    FWindow.SetFeedingTabVisibility();
}

void THorseGrazingControls::btnQuitGrazingClick() { SetGrazingItemIndex(0); }

void THorseGrazingControls::StartGrazing()
{
    THorse* h = HO();
    if (!h)
        return;
    if (TFeedList* tree = FPages.TreeFeedList())
        tree->SelectFeedsPresentInFeedList(*h->FeedList);
    if (h->FeedList->HasPastureFeed()) {
        FPages.actSelectFeedlistExecute();
        ShowOtherClassPanels(true);
        // A pasture already in the ration starts at 6 hours when none were set; a newly picked
        // pasture gets 24 in SelectedFeedsFilled.
        if (h->Data.HoursOnPasture == 0)
            h->Data.HoursOnPasture = 6;
        ShowGrazingControls();
        return;
    }
    ShowPastureFeedsOnly();
    const TDialogAnswer answer = UserNotifier().Ask(TDialogKind::ContinueCancel, T("GrazingTxt"),
                                                    T("PastureGrasMissingTxt") + u'\n' +
                                                        T("AddAPasturegrassToTheRationTxt"));
    // Any answer but Cancel leaves the pasture-only tree up, and SelectedFeedsFilled completes the
    // pick.
    if (answer != TDialogAnswer::Cancel) {
        FControllingPastureSelection = true;
        return;
    }
    // The horse stays marked as grazing; the pasture is left to the user's next pick.
    StopGrazing();
}

// Clears the tree list's selections, reapplies the list, re-marks the roughage tree and shows the
// concentrate and vitamin panels again.
void THorseGrazingControls::StopGrazing()
{
    ResetGrazing();
    if (TFeedList* tree = FPages.TreeFeedList())
        tree->ClearFeedSelections();
    FPages.actSelectFeedlistExecute();
    FPages.MarkSelectedFeedsInTree(FPages.tvRoughages);
    ShowOtherClassPanels(true);
    UpdateNodeIcon();
}

void THorseGrazingControls::ResetGrazing()
{
    if (THorse* h = HO())
        ResetGrazingValues(*h);
    gbAdjustGrazing->hide();
    // The roughage tree is refilled with all roughages only while the tree list still exists;
    // otherwise it keeps its current contents.
    if (TFeedList* tree = FPages.TreeFeedList()) {
        FillFeedTree(tree, FPages.tvRoughages, RoughageFeedClass);
        ShowOtherClassPanels(true);
    }
}

void THorseGrazingControls::RemoveGrazingDiet()
{
    THorse* h = HO();
    if (!h)
        return;
    // The horse's whole ration is emptied, and then the tree list's selections and kilos are
    // cleared as well.
    h->FeedList->Clear();
    FPages.FillSelectedFeedsList();
    ResetGrazing();
    if (TFeedList* tree = FPages.TreeFeedList()) {
        tree->ClearFeedSelections();
        tree->ClearKilos();
    }
    FPages.actSelectFeedlistExecute();
    FPages.MarkSelectedFeedsInTree(FPages.tvRoughages);
}

void THorseGrazingControls::ShowGrazingControls()
{
    THorse* h = HO();
    if (!h)
        return;
    FSetting = true;
    if (h->IsGrazing) {
        // Hours of 0 leave the combo on its current item; the quality button follows the stored
        // factor.
        if (h->Data.HoursOnPasture > 0)
            cbHoursGrazing->setCurrentIndex(GrazingHoursItemIndex(h->Data.HoursOnPasture));
        rbQuality[PastureQualityItem(h->Data.UserDefPastureQualityFactor)]->setChecked(true);
        FSetting = false;
        ShowPastureIntake();
        gbAdjustGrazing->show();
    } else {
        FSetting = false;
        // For a horse not grazing the hours are zeroed and the choice goes back to not grazing,
        // which runs rgGrazingClick(0) only if on pasture was checked.
        h->Data.HoursOnPasture = 0;
        SetGrazingItemIndex(0);
    }
    UpdateNodeIcon();
}

void THorseGrazingControls::cbHoursGrazingChange()
{
    if (THorse* h = HO()) {
        // The hours come from the combo's text, not its index.
        h->Data.HoursOnPasture = GrazingHoursOfItem(cbHoursGrazing->currentText());
        ShowPastureIntake();
    }
}

void THorseGrazingControls::rgrBeiteRikelighetClick()
{
    if (THorse* h = HO()) {
        // checkedId is -1 when no quality button is checked; it is raised to 0, the first item.
        h->Data.UserDefPastureQualityFactor = PastureQualityItemFactor(std::max(0, FQualityGroup->checkedId()));
        ShowPastureIntake();
    }
}

void THorseGrazingControls::ShowPastureIntake()
{
    if (THorse* h = HO())
        lblIntakeFreshweigt->setText(::ShowPastureIntake(*h));
}

void THorseGrazingControls::JusterBeiteInntak()
{
    if (THorse* h = HO())
        if (::JusterBeiteInntak(*h) == TPastureAdjustment::PastureMissing)
            UserNotifier().ShowMessage(PastureMissingText());
}

void THorseGrazingControls::SelectedFeedsFilled()
{
    THorse* h = HO();
    if (!h)
        return;
    // Finishes a pending pasture pick: the other panels return, hours of 0 become 24, and the
    // combo goes to its first item whatever the stored hours.
    if (FControllingPastureSelection) {
        FControllingPastureSelection = false;
        FPages.actSelectFeedlistExecute();
        ShowOtherClassPanels(true);
        if (h->Data.HoursOnPasture == 0)
            h->Data.HoursOnPasture = 24;
        FSetting = true;
        cbHoursGrazing->setCurrentIndex(0);
        rbQuality[PastureQualityItem(h->Data.UserDefPastureQualityFactor)]->setChecked(true);
        FSetting = false;
        ShowPastureIntake();
        gbAdjustGrazing->show();
    }
    // isVisibleTo the parent tests the box's own shown state, so the reset also happens while the
    // page itself is hidden.
    if (!h->IsGrazing && gbAdjustGrazing->isVisibleTo(gbAdjustGrazing->parentWidget()))
        ResetGrazing();
}

void THorseGrazingControls::ShowOtherClassPanels(bool Show)
{
    // Only the concentrate and vitamin trees and their headers change; the roughage tree stays.
    for (QWidget* w : {static_cast<QWidget*>(FPages.tvConcentrates), static_cast<QWidget*>(FPages.paConcentrateHeader),
                       static_cast<QWidget*>(FPages.tvVitMin), static_cast<QWidget*>(FPages.paVitMinHeader)})
        w->setVisible(Show);
}

void THorseGrazingControls::ShowPastureFeedsOnly()
{
    ShowOtherClassPanels(false);
    TFeedList* tree = FPages.TreeFeedList();
    if (!tree)
        return;
    FillFeedTree(tree, FPages.tvRoughages, TFeedClass{pasture});
    // Opens the first grandchild of the first top-level item when both levels exist; an empty tree
    // is left as it is.
    if (QTreeWidgetItem* first = FPages.tvRoughages->topLevelItem(0))
        if (first->childCount() > 0 && first->child(0)->childCount() > 0)
            first->child(0)->child(0)->setExpanded(true);
}

void THorseGrazingControls::UpdateNodeIcon()
{
    // The tree gives a grazing horse its own icon: the views are told of the ration's change.
    if (THorse* h = HO())
        RegisterNotifier().NotifyHorseChanged(h, THorseChange::Ration);
}
