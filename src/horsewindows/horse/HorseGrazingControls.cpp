/*
 * Builds and drives the grazing row of the feed selection page. The row holds the two grazing
 * radio buttons and an adjust group, hidden until grazing starts, with hours, pasture quality,
 * quit, help and the intake line. User input reaches rgGrazingClick, cbHoursGrazingChange and
 * rgrBeiteRikelighetClick, which call the free grazing functions on the host's horse and show the
 * intake line those functions return. The host supplies the horse, the tree feed list and the
 * refills of its trees through IGrazingHost, and changes run while its OwnCommand guard lives.
 * FSetting mutes the handlers while code sets the widgets, and FControllingPastureSelection
 * carries a pending pasture pick until SelectedFeedsFilled.
 */
#include "HorseGrazingControls.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/images/uImageLists.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseGrazing.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

THorseGrazingControls::THorseGrazingControls(IGrazingHost& Page, QWidget* Parent)
    : QObject(Parent), FPage(Page)
{
    FRow = new QHBoxLayout;
    rgGrazing = NewNamed<QGroupBox>(Parent, "rgGrazing");
    auto* grazing = new QHBoxLayout(rgGrazing);
    rbNotGrazing = NewNamed<QRadioButton>(rgGrazing, "rbNotGrazing");
    rbOnPasture = NewNamed<QRadioButton>(rgGrazing, "rbOnPasture");
    rbNotGrazing->setChecked(true);
    grazing->addWidget(rbNotGrazing);
    grazing->addWidget(rbOnPasture);
    // Maximum width keeps the radio group narrow, so the adjust group (stretch 1 below) takes the
    // row's spare room.
    rgGrazing->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    FGrazingGroup = new QButtonGroup(this);
    // The ids 0 and 1 are the values GrazingItemIndex returns and SetGrazingItemIndex takes.
    FGrazingGroup->addButton(rbNotGrazing, 0);
    FGrazingGroup->addButton(rbOnPasture, 1);
    FRow->addWidget(rgGrazing);

    gbAdjustGrazing = NewNamed<QGroupBox>(Parent, "gbAdjustGrazing");
    auto* adjust = new QGridLayout(gbAdjustGrazing);
    imgGrazing = NewNamed<QLabel>(gbAdjustGrazing, "imgGrazing");
    imgGrazing->setPixmap(dmImageLists().Image20(27).pixmap(20, 20));
    cbHoursGrazing = NewNamed<QComboBox>(gbAdjustGrazing, "cbHoursGrazing");
    cbHoursGrazing->addItems(GrazingHoursItems());
    lblTimerBeiting = NewBuddyLabel(gbAdjustGrazing, "lblTimerBeiting", cbHoursGrazing);
    rgrBeiteRikelighet = NewNamed<QGroupBox>(gbAdjustGrazing, "rgrBeiteRikelighet");
    auto* quality = new QHBoxLayout(rgrBeiteRikelighet);
    FQualityGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        rbQuality[i] = new QRadioButton(rgrBeiteRikelighet);
        rbQuality[i]->setObjectName(QStringLiteral("rbPastureQuality%1").arg(i));
        quality->addWidget(rbQuality[i]);
        // Quality ids 0..2 are also the rbQuality indexes; rgrBeiteRikelighetClick turns the
        // checked id into a factor.
        FQualityGroup->addButton(rbQuality[i], i);
    }
    btnQuitGrazing = NewNamed<QPushButton>(gbAdjustGrazing, "btnQuitGrazing");
    btnHelpGrazing = NewNamed<QPushButton>(gbAdjustGrazing, "btnHelpGrazing");
    lblIntakeFreshweigt = NewNamed<QLabel>(gbAdjustGrazing, "lblIntakeFreshweigt");
    lblIntakeFreshweigt->setTextFormat(Qt::PlainText);
    // Six widgets fill row 0, one per column, and the intake line spans all six columns in row 1.
    QWidget* const row[] = {imgGrazing, lblTimerBeiting, cbHoursGrazing, rgrBeiteRikelighet, btnQuitGrazing,
                            btnHelpGrazing};
    for (int i = 0; i < 6; ++i)
        adjust->addWidget(row[i], 0, i);
    adjust->addWidget(lblIntakeFreshweigt, 1, 0, 1, 6);
    // The group stays hidden until ShowGrazingControls or SelectedFeedsFilled shows it for a
    // grazing horse.
    gbAdjustGrazing->hide();
    FRow->addWidget(gbAdjustGrazing, 1);
    FRow->addStretch(0);

    connect(FGrazingGroup, &QButtonGroup::idClicked, this, [this](int Id) {
        if (!FSetting)
            rgGrazingClick(Id);
    });
    connect(FQualityGroup, &QButtonGroup::idClicked, this, [this] {
        if (!FSetting)
            rgrBeiteRikelighetClick();
    });
    // currentIndexChanged also fires on setCurrentIndex from code. FSetting stops
    // ShowGrazingControls and SelectedFeedsFilled from setting the pasture hours a second time.
    connect(cbHoursGrazing, &QComboBox::currentIndexChanged, this, [this] {
        if (!FSetting)
            cbHoursGrazingChange();
    });
    // This handler is not guarded: it goes through SetGrazingItemIndex(0), which does nothing when
    // the item is already 0.
    connect(btnQuitGrazing, &QPushButton::clicked, this, [this] { btnQuitGrazingClick(); });
    connect(btnHelpGrazing, &QPushButton::clicked, this, [this] { FPage.ShowGrazingHelp(); });
}

THorse* THorseGrazingControls::HO() const { return FPage.GrazingHorse(); }

void THorseGrazingControls::Retranslate()
{
    rgGrazing->setTitle(T("GrazingTxt"));
    SetCaption(rbNotGrazing, T("NotGrazingTxt"));
    SetCaption(rbOnPasture, T("OnPastureTxt"));
    gbAdjustGrazing->setTitle(T("PastureTxt"));
    lblTimerBeiting->setText(T("HoursOnPastureTxt"));
    cbHoursGrazing->setAccessibleName(T("HoursOnPastureTxt"));
    rgrBeiteRikelighet->setTitle(T("PastureQualityTxt"));
    SetCaption(rbQuality[0], PastureQualityName(pqPlenty));
    SetCaption(rbQuality[1], PastureQualityName(pqAverage));
    SetCaption(rbQuality[2], PastureQualityName(pqLittle));
    SetCaption(btnQuitGrazing, T("QuitGrazingTxt"));
    SetCaption(btnHelpGrazing, T("HelpTxt"));
    imgGrazing->setAccessibleName(T("GrazingTxt"));
}

int THorseGrazingControls::GrazingItemIndex() const { return rbOnPasture->isChecked() ? 1 : 0; }

void THorseGrazingControls::SetGrazingItemIndex(int Index, bool AskWhenShown)
{
    // Setting the same item is a no-op, so Quit while not grazing asks nothing.
    if (Index == GrazingItemIndex())
        return;
    // setChecked emits no idClicked, so the radio is set under FSetting and the handler is then
    // called directly. FAskWhenShown is true only for that call.
    FSetting = true;
    (Index == 1 ? rbOnPasture : rbNotGrazing)->setChecked(true);
    FSetting = false;
    FAskWhenShown = AskWhenShown;
    rgGrazingClick(Index);
    FAskWhenShown = false;
}

void THorseGrazingControls::rgGrazingClick(int Index)
{
    THorse* h = HO();
    if (!h)
        return;
    // The guard is held for the whole switch, including the question and the refills of the trees.
    const auto own = FPage.OwnCommand();
    if (Index == 1) {
        // Without a pasture feed the user is asked once, by the pasture question below.
        if (!h->IsGrazing && (h->FeedList->Count() == 0 || !h->FeedList->HasPastureFeed())) {
            ShowPastureFeedsOnly();
            FControllingPastureSelection = true;
        }
        ::StartGrazing(*h);
        StartGrazing();
        return;
    }
    // The question comes only when the horse was grazing. A No answer quits without keeping the
    // feeds and clears the grazing diet from the views. Yes or a closed dialog keeps the feeds.
    if (h->IsGrazing) {
        const TDialogAnswer answer =
            UserNotifier().Ask(TDialogKind::YesNo, T("QuitGrazingTxt"), T("KeepSelectedFeedsTxt") + u'?');
        ::QuitGrazing(*h, answer != TDialogAnswer::No);
        if (answer == TDialogAnswer::No)
            RemoveGrazingDiet();
    }
    StopGrazing();
}

void THorseGrazingControls::btnQuitGrazingClick() { SetGrazingItemIndex(0); }

void THorseGrazingControls::StartGrazing()
{
    THorse* h = HO();
    // The horse's ration feeds are marked in the tree list. With a pasture already in the ration,
    // the trees are refilled and the controls shown; otherwise the pasture question follows.
    if (TFeedList* tree = FPage.TreeFeedList())
        tree->SelectFeedsPresentInFeedList(*h->FeedList);
    if (h->FeedList->HasPastureFeed()) {
        FPage.actSelectFeedlistExecute();
        ShowOtherClassPanels(true);
        ShowGrazingControls();
        return;
    }
    if (FAskWhenShown) {
        // Asked once the page that is being shown has been painted, not over half of it.
        QMetaObject::invokeMethod(this, [this] { AskForPasture(); }, Qt::QueuedConnection);
        return;
    }
    AskForPasture();
}

void THorseGrazingControls::AskForPasture()
{
    THorse* h = HO();
    // A deferred question may find the pasture picked or the grazing ended meanwhile.
    if (!h || !h->IsGrazing || h->FeedList->HasPastureFeed())
        return;
    const auto own = FPage.OwnCommand();
    ShowPastureFeedsOnly();
    // The window is repainted so the pasture-only tree is visible behind the modal question.
    if (QWidget* window = rgGrazing->window(); window->isVisible())
        window->repaint();
    const TDialogAnswer answer = UserNotifier().Ask(
        TDialogKind::ContinueCancel, T("GrazingTxt"),
        T("PastureGrasMissingTxt") + u'\n' + T("AddAPasturegrassToTheRationTxt") + u'\n' +
            T("ThenSetGrazingHoursAndPastureQuality"));
    // Any answer but Cancel leaves the pasture-only tree up and marks the pick pending for
    // SelectedFeedsFilled.
    if (answer != TDialogAnswer::Cancel) {
        FControllingPastureSelection = true;
        return;
    }
    // The horse stays marked as grazing; the pasture is left to the user's next pick.
    StopGrazing();
}

void THorseGrazingControls::StopGrazing()
{
    // ResetGrazing first refills the roughage tree with the whole roughage class. The selections
    // are then cleared, and the page's trees and roughage marks are rebuilt from the list.
    ResetGrazing();
    if (TFeedList* tree = FPage.TreeFeedList())
        tree->ClearFeedSelections();
    FPage.actSelectFeedlistExecute();
    FPage.MarkRoughagesSelected();
    ShowOtherClassPanels(true);
}

void THorseGrazingControls::ResetGrazing()
{
    if (THorse* h = HO())
        ::ResetGrazing(*h);
    gbAdjustGrazing->hide();
    if (TFeedList* tree = FPage.TreeFeedList()) {
        // The roughage tree is refilled and the other classes shown only while the list the trees
        // show still exists.
        FillFeedTree(tree, FPage.RoughageTree(), RoughageFeedClass);
        ShowOtherClassPanels(true);
    }
}

void THorseGrazingControls::RemoveGrazingDiet()
{
    // The selected feeds are refilled first; then the tree list's selections and kilos are cleared
    // before the trees are rebuilt.
    FPage.FillSelectedFeedsList();
    ResetGrazing();
    if (TFeedList* tree = FPage.TreeFeedList()) {
        tree->ClearFeedSelections();
        tree->ClearKilos();
    }
    FPage.actSelectFeedlistExecute();
    FPage.MarkRoughagesSelected();
}

void THorseGrazingControls::ShowGrazingControls()
{
    THorse* h = HO();
    if (!h)
        return;
    const auto own = FPage.OwnCommand();
    FSetting = true;
    if (h->IsGrazing) {
        // With 0 hours the combo keeps its current item.
        if (h->Data.HoursOnPasture > 0)
            cbHoursGrazing->setCurrentIndex(GrazingHoursItemIndex(h->Data.HoursOnPasture));
        rbQuality[PastureQualityItem(h->Data.UserDefPastureQualityFactor)]->setChecked(true);
        FSetting = false;
        ShowPastureIntake(TakePastureIntake(*h));
        gbAdjustGrazing->show();
    } else {
        FSetting = false;
        SetPastureHours(*h, 0);
        SetGrazingItemIndex(0);
    }
}

void THorseGrazingControls::cbHoursGrazingChange()
{
    if (THorse* h = HO()) {
        const auto own = FPage.OwnCommand();
        ShowPastureIntake(SetPastureHours(*h, GrazingHoursOfItem(cbHoursGrazing->currentText())));
    }
}

void THorseGrazingControls::rgrBeiteRikelighetClick()
{
    if (THorse* h = HO()) {
        const auto own = FPage.OwnCommand();
        // checkedId is -1 when no quality button is checked; max turns that into item 0.
        ShowPastureIntake(SetPastureQuality(*h, PastureQualityItemFactor(std::max(0, FQualityGroup->checkedId()))));
    }
}

void THorseGrazingControls::ShowPastureIntake(const QString& Line) { lblIntakeFreshweigt->setText(Line); }

void THorseGrazingControls::SelectedFeedsFilled()
{
    THorse* h = HO();
    if (!h)
        return;
    const auto own = FPage.OwnCommand();
    // A pending pasture pick is completed here. The other classes return, the hours combo goes to
    // item 0 and the quality follows the horse. A horse with 0 hours gets 24; otherwise its
    // current intake is shown.
    if (FControllingPastureSelection) {
        FControllingPastureSelection = false;
        FPage.actSelectFeedlistExecute();
        ShowOtherClassPanels(true);
        FSetting = true;
        cbHoursGrazing->setCurrentIndex(0);
        rbQuality[PastureQualityItem(h->Data.UserDefPastureQualityFactor)]->setChecked(true);
        FSetting = false;
        ShowPastureIntake(h->Data.HoursOnPasture == 0 ? SetPastureHours(*h, 24) : TakePastureIntake(*h));
        gbAdjustGrazing->show();
    }
    // isVisibleTo(parent) checks the group's own hidden state even when the page is off screen. If
    // grazing ended while the group was up, it is reset.
    if (!h->IsGrazing && gbAdjustGrazing->isVisibleTo(gbAdjustGrazing->parentWidget()))
        ResetGrazing();
}

void THorseGrazingControls::ShowOtherClassPanels(bool Show)
{
    for (QWidget* w : FPage.OtherClassPanels())
        w->setVisible(Show);
}

void THorseGrazingControls::ShowPastureFeedsOnly()
{
    ShowOtherClassPanels(false);
    TFeedList* tree = FPage.TreeFeedList();
    if (!tree)
        return;
    // The roughage tree gets only the pasture class.
    FillFeedTree(tree, FPage.RoughageTree(), TFeedClass{pasture});
    // The first grandchild is expanded only when both levels exist, which opens the first group
    // down to its feeds.
    if (QTreeWidgetItem* first = FPage.RoughageTree()->topLevelItem(0))
        if (first->childCount() > 0 && first->child(0)->childCount() > 0)
            first->child(0)->child(0)->setExpanded(true);
}

