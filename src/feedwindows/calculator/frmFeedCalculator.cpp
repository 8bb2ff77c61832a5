/*
 * Hosts one feed mix list in three tabs (selection, amounts, saving) and implements the host
 * interface the pages call back into. The pages reach the mix, the save model and page changes
 * only through this window. FChangingPage stops a tab change made by code from filling the page
 * through currentChanged, so ShowPage can call pcFormChange exactly once itself. FClosing lets a
 * close requested by the program skip the close query. CreateFeedCalculatorWindow wraps the window
 * in a sub-window that is deleted on close, FormShow fills the pages, and closeEvent may drop an
 * unsaved mix from the main tree.
 */
#include "feedwindows/calculator/frmFeedCalculator.h"

#include "feedwindows/common/FeedWidgets.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/EditCommit.h"
#include "foundation/ui/WidgetNames.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uMdiSubWindows.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedpages/uFeedListWindow.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "register/notify/uRegisterNotifier.h"
#include "register/seams/IMainWindowFeeds.h"
#include "shell/commands/uTreeCommands.h"
#include "shell/tree/uMainTree.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

// FSave exists only when Mix is given, and later users check FMix or FSave before use.
TfrmFeedCalculator::TfrmFeedCalculator(TFeedList* Mix, QWidget* Parent)
    : QWidget(Parent), FMix(Mix), FSave(Mix ? std::make_unique<TFeedMixSaveModel>(*Mix) : nullptr)
{
    Named(this, "frmFeedCalculator");
    auto* layout = new QVBoxLayout(this);
    BuildHeader();
    pcForm = NewNamed<QTabWidget>(this, "pcForm");
    Selection = new TMixSelectionPage(*this, pcForm);
    Mixing = new TMixAmountsPage(*this, pcForm);
    Save = new TMixSavePage(*this, pcForm);
    // ActivePage and ShowPage treat tab indices as TPage values, so the pages must be added in the
    // enum's order.
    for (QWidget* page : {static_cast<QWidget*>(Selection), static_cast<QWidget*>(Mixing), static_cast<QWidget*>(Save)}) {
        // The page scrolls where the window is smaller than the page.
        ScrollPageContent(page, QSize(600, 400));
        pcForm->addTab(page, QString());
    }
    layout->addWidget(pcForm, 1);
    // Without a mix the flag picture and window icon stay empty.
    if (FMix) {
        const TFeedListKindImages images = FeedListKindImages(*FMix);
        imgFeedListFlag->setPixmap(dmImageLists().Image40(images.Flag40).pixmap(40, 40));
        setWindowIcon(dmImageLists().Image20(images.Icon20));
    }
    // Only tab changes not made under FChangingPage, which in practice means the user's, fill the
    // new page here.
    connect(pcForm, &QTabWidget::currentChanged, this, [this](int) {
        if (!FChangingPage)
            pcFormChange();
    });
    // A donor list changed by another window: its tree follows.
    connect(&RegisterNotifier(), &TRegisterNotifier::FeedListChanged, this,
            [this](TFeedList* Changed) { FeedListChanged(Changed); });
}

TfrmFeedCalculator::~TfrmFeedCalculator() = default;

// Walks up the parents to the nearest QMdiSubWindow; returns null when the form is not inside one.
QMdiSubWindow* TfrmFeedCalculator::SubWindow() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

void TfrmFeedCalculator::BuildHeader()
{
    auto* header = new QHBoxLayout;
    imgFeedListFlag = NewPictureLabel(this, "imgFeedListFlag", 44);
    header->addWidget(imgFeedListFlag);
    auto* texts = new QVBoxLayout;
    lblFeedListName = NewTitleLabel(this, "lblFeedListName");
    lblFeedListUpdate = NewNamed<QLabel>(this, "lblFeedListUpdate");
    lblFeedListNumberOfFeeds = NewNamed<QLabel>(this, "lblFeedListNumberOfFeeds");
    lblFeedlistInfo = NewNamed<QLabel>(this, "lblFeedlistInfo");
    for (QLabel* l : {lblFeedListName, lblFeedListUpdate, lblFeedListNumberOfFeeds, lblFeedlistInfo})
        texts->addWidget(l);
    header->addLayout(texts, 1);
    imgEPCalculation = NewNamed<QLabel>(this, "imgEPCalculation");
    header->addWidget(imgEPCalculation);
    btnPrint = NewNamed<QToolButton>(this, "btnPrint");
    btnSaveList = NewNamed<QToolButton>(this, "btnSaveList");
    btnCopyList = NewNamed<QToolButton>(this, "btnCopyList");
    for (QToolButton* b : {btnPrint, btnSaveList, btnCopyList}) {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        b->setMinimumHeight(32);
        header->addWidget(b);
    }
    connect(btnPrint, &QToolButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnSaveList, &QToolButton::clicked, this, [this] { btnSaveListClick(false); });
    connect(btnCopyList, &QToolButton::clicked, this, [this] { btnSaveListClick(true); });
    // The cast relies on the QVBoxLayout the constructor set; called before that, layout() would
    // be null.
    static_cast<QVBoxLayout*>(layout())->addLayout(header);
}

// ---- showing and captions --------------------------------------------------------------------

void TfrmFeedCalculator::FormShow()
{
    // The order matters: the selection tab is set silently, the mixing page is reset, and the
    // pages are filled. Captions follow, so the header info reflects the filled list, and
    // visibility comes last so it sees the current count and total.
    if (!FMix)
        return;
    FMix->SelectAllFeeds();
    setWindowTitle(FMix->FeedListName);
    FChangingPage = true;
    pcForm->setCurrentWidget(Selection);
    FChangingPage = false;
    Mixing->Reset();
    Selection->Fill();
    Save->FillFeedListCheckList();
    Oversett();
    Mixing->ShowTotal();
    UpdatePageVisibility();
}

void TfrmFeedCalculator::FormActivate()
{
    if (FMix)
        MainWindowFeeds().SelectFeedListNode(FMix);
}

void TfrmFeedCalculator::Oversett()
{
    pcForm->setTabText(tsFeedselectionPage, T("SelectFeedTxt"));
    pcForm->setTabText(tsFeedMixingPage, T("ComposeFeedMixTxt"));
    pcForm->setTabText(tsSaveMixPage, T("SaveAndTestFeedMixTxt"));
    btnPrint->setText(T("PrintTxt"));
    btnSaveList->setText(T("SaveFeedMixTxt"));
    btnSaveList->setToolTip(T("SaveMixAsFeedListTxt"));
    btnCopyList->setText(T("CopyTxt"));
    Selection->Oversett();
    Mixing->Oversett();
    Save->Oversett();
    ShowFeedListInfo();
    const auto& setup = GUserRequirementSetup();
    const int flag = GetCountryEPFlagID(setup ? setup->SelectedRequirementsCountry() : 44);
    imgEPCalculation->setPixmap(dmImageLists().Image20(flag).pixmap(20, 20));
}

void TfrmFeedCalculator::ShowFeedListInfo()
{
    if (!FMix)
        return;
    lblFeedListName->setText(FMix->FeedListName);
    lblFeedListUpdate->setText(T("UpdatedTxt") + QStringLiteral(": ") +
                               ShownDateText(FMix->LastUpdated().date()));
    lblFeedListNumberOfFeeds->setText(T("NumberOfFeedsInListTxt") + QStringLiteral(" ") +
                                      QString::number(FMix->Count()));
    lblFeedlistInfo->setText(FMix->InfoStreng());
}

// With Captions set, Oversett already redoes the list info; the total and tab visibility are
// always refreshed.
void TfrmFeedCalculator::MixFeedsChanged(bool Captions)
{
    if (Captions)
        Oversett();
    Mixing->ShowTotal();
    UpdatePageVisibility();
    ShowFeedListInfo();
}

// Reacts only to a list other than the mix, and only when it is the donor shown now; the donor
// tree is then refilled and the mix feeds re-marked.
void TfrmFeedCalculator::FeedListChanged(TFeedList* Changed)
{
    if (!Changed || !FMix || Changed == FMix)
        return;
    if (FeedListLookup().FindFeedListNode(Selection->cbDonorFeedList->currentText()) == Changed)
        Selection->cbDonorFeedListChange();
}

// ---- pages ----------------------------------------------------------------------------------

TfrmFeedCalculator::TPage TfrmFeedCalculator::ActivePage() const
{
    return TPage(pcForm->currentIndex());
}

// pcFormChange runs even when Page is already current, because setCurrentIndex to the same index
// emits no currentChanged.
void TfrmFeedCalculator::ShowPage(TPage Page)
{
    FChangingPage = true;
    pcForm->setCurrentIndex(Page);
    FChangingPage = false;
    pcFormChange();
}

void TfrmFeedCalculator::UpdatePageVisibility()
{
    const int count = FMix ? FMix->Count() : 0;
    const TMixPageVisibility v = ::UpdatePageVisibility(count, FMix ? FMix->TotalKiloFeed() : 0.0);
    FChangingPage = true;
    // With no feeds the selection tab is forced. Otherwise a tab that is about to be hidden is
    // left first: with 3 feeds, Mixing allowed, Save not, and the save tab open, the window moves
    // to the mixing tab.
    if (count == 0 || (!v.Mixing && ActivePage() != tsFeedselectionPage) || (!v.Save && ActivePage() == tsSaveMixPage))
        pcForm->setCurrentIndex(count == 0 || !v.Mixing ? tsFeedselectionPage : tsFeedMixingPage);
    pcForm->setTabVisible(tsFeedMixingPage, v.Mixing);
    pcForm->setTabVisible(tsSaveMixPage, v.Save);
    FChangingPage = false;
    Selection->btnFeedMixlistOK->setVisible(v.Mixing);
    btnPrint->setEnabled(v.PrintAndSave);
    btnSaveList->setEnabled(v.PrintAndSave);
}

TFeedType TfrmFeedCalculator::ChosenFeedType() const
{
    // A current index of -1, meaning nothing chosen, yields type 0; callers check FeedTypeChosen
    // first.
    return TFeedType(std::max(0, Mixing->cbFeedType->currentIndex()));
}

bool TfrmFeedCalculator::FeedTypeChosen() const
{
    return Mixing->cbFeedType->currentIndex() >= 0;
}

// Guards entry to a page. An empty mix cannot enter mixing. Save needs a chosen feed type: without
// one, the window returns to mixing, which ShowPage fills first, then the suggested type is
// selected and the user is told.
void TfrmFeedCalculator::pcFormChange()
{
    if (!FMix)
        return;
    switch (ActivePage()) {
    case tsFeedMixingPage:
        if (FMix->Count() == 0) {
            UserNotifier().ShowMessage(T("NoFeedsSelectedTxt"));
            ShowPage(tsFeedselectionPage);
            return;
        }
        Mixing->Fill();
        break;
    case tsSaveMixPage:
        if (!FeedTypeChosen()) {
            ShowPage(tsFeedMixingPage);
            Mixing->SelectFeedType(SuggestFeedType(*FMix));
            UserNotifier().ShowMessage(T("SelectMatcingFeedTypeTxt") + KCRLF + T("ControlSuggestedFeedTypeTxt"));
            return;
        }
        Save->Fill();
        break;
    case tsFeedselectionPage:
        break;
    }
}

// The mirror file is deleted and FMix cleared first, and FClosing is set, so the closeEvent that
// follows skips the query, the file and the drop. Closing the sub-window, when there is one, takes
// it down with the form.
void TfrmFeedCalculator::LetGoOfList()
{
    // A window letting go of its mix commits nothing into it.
    CommitNothingIn(this);
    if (FMix)
        DeleteMirrorXMLFile(*FMix);
    FMix = nullptr;
    FSave.reset();
    Mixing->LetGoOfMix();
    FClosing = true;
    if (QMdiSubWindow* sub = SubWindow())
        sub->close();
    else
        close();
}

// ---- the header's buttons -------------------------------------------------------------------

void TfrmFeedCalculator::btnPrintClick()
{
    // The printout is headed with the name typed on the save page.
    Mixing->Print(Save->edFeedName->text());
}

void TfrmFeedCalculator::btnSaveListClick(bool Copy)
{
    if (!FMix || !FSave)
        return;
    // Showing the save page runs pcFormChange's check, which may select a suggested type on the
    // mixing page; saving goes on only if a type is chosen afterwards.
    if (!FeedTypeChosen()) {
        ShowPage(tsSaveMixPage);
        if (!FeedTypeChosen())
            return;
    }
    if (Copy)
        FSave->CopyList(ChosenFeedType());
    else
        FSave->SaveList(ChosenFeedType());
    ShowPage(tsFeedselectionPage);
}

// ---- closing --------------------------------------------------------------------------------

void TfrmFeedCalculator::closeEvent(QCloseEvent* Event)
{
    // The close query runs only for a close the program did not start. If it throws, the message
    // is shown and the verdict stays Close, so the window still closes. With Drop, the mix leaves
    // the tree only after the event has been accepted.
    TMixClose verdict = TMixClose::Close;
    if (!FClosing && FMix) {
        try {
            verdict = FeedCalculatorCloseQuery(*FMix);
        } catch (const std::exception& e) {
            UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
        }
        if (verdict == TMixClose::Keep) {
            Event->ignore();
            return;
        }
    }
    if (FSave)
        FSave->ClearHorseFeed();
    if (FMix)
        DeleteMirrorXMLFile(*FMix);
    FClosing = true;
    emit Closing();
    Event->accept();
    if (verdict == TMixClose::Drop)
        DropUnsavedMix();
}

// The lookup must also be the main tree's services, otherwise nothing happens. The window detaches
// from the mix before the tree deletes it, so none of its members refer to freed memory. A list
// with a file on disk goes through DeleteFeedlistByNode; one without a file only loses its node.
void TfrmFeedCalculator::DropUnsavedMix()
{
    TFeedList* mix = FMix;
    auto* tree = dynamic_cast<TMainTreeServices*>(&FeedListLookup());
    if (!mix || !tree)
        return;
    // Nothing of it is to be saved; its windows go unasked when the tree frees it.
    mix->StartChecksum = mix->CheckSumNow();
    Mixing->LetGoOfMix();
    FSave.reset();
    FMix = nullptr;
    if (QFile::exists(FeedListFileName(*mix)))
        DeleteFeedlistByNode(*tree, mix);
    else
        tree->DeleteFeedListNode(mix);
}

// ---- the inner window -----------------------------------------------------------------------

TfrmFeedCalculator* CreateFeedCalculatorWindow(TFeedList* List, QMdiArea& Area)
{
    // The form is created without a parent; setWidget makes it the sub-window's child, so deleting
    // the sub-window on close also deletes the form.
    auto* form = new TfrmFeedCalculator(List);
    auto* sub = new QMdiSubWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWidget(form);
    sub->setWindowIcon(form->windowIcon());
    Area.addSubWindow(sub);
    // The designed size where the main window's area has room, else the area's.
    FitSubWindowInArea(sub, QSize(1010, 760));
    // The form is the connection's context, so the connection ends with it; activation of other
    // sub-windows is ignored.
    QObject::connect(&Area, &QMdiArea::subWindowActivated, form, [form, sub](QMdiSubWindow* active) {
        if (active == sub)
            form->FormActivate();
    });
    return form;
}

// Accepts either the form itself or the sub-window holding it.
TfrmFeedCalculator* AsFeedCalculator(QObject* Window)
{
    if (auto* form = qobject_cast<TfrmFeedCalculator*>(Window))
        return form;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Window))
        return qobject_cast<TfrmFeedCalculator*>(sub->widget());
    return nullptr;
}
