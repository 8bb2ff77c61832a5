#include "feedwindows/calculator/FeedCalculatorPages.h"

#include "feedwindows/common/FeedWidgets.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/EditCommit.h"
#include "foundation/ui/frmInfo_Child.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedReports.h"
#include "register/feedpages/uFeedMixHorseTest.h"
#include "register/seams/IStableRegister.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

TMixSavePage::TMixSavePage(IFeedCalculatorHost& Host, QWidget* Parent) : QWidget(Parent), FHost(Host)
{
    Named(this, "tsSaveMix");
    auto* page = new QHBoxLayout(this);
    BuildSavePanel(page);
    BuildListsPanel(page);
    BuildHorsePanel(page);
}

void TMixSavePage::BuildSavePanel(QHBoxLayout* Page)
{
    paSaveFeedToServer = NewNamed<QWidget>(this, "paSaveFeedToServer");
    auto* save = new QVBoxLayout(paSaveFeedToServer);
    paSaveFeedToServerHeader = NewHeader(paSaveFeedToServer, "paSaveFeedToServerHeader", KGreenHeader);
    save->addWidget(paSaveFeedToServerHeader);
    lblFeedName = NewNamed<QLabel>(paSaveFeedToServer, "lblFeedName");
    edFeedName = NewNamed<QLineEdit>(paSaveFeedToServer, "edFeedName");
    lblFeedName->setBuddy(edFeedName);
    lblUserText = NewNamed<QLabel>(paSaveFeedToServer, "lblUserText");
    edUsertext = NewNamed<QPlainTextEdit>(paSaveFeedToServer, "edUsertext");
    edUsertext->setTabChangesFocus(true);
    lblUserText->setBuddy(edUsertext);
    btnSaveFeedToServer = NewPushButton(paSaveFeedToServer, "btnSaveFeedToServer");
    btnShowFeed = NewPushButton(paSaveFeedToServer, "btnShowFeed");
    for (QWidget* w : std::initializer_list<QWidget*>{lblFeedName, edFeedName, lblUserText, edUsertext})
        save->addWidget(w);
    auto* saveButtons = new QHBoxLayout;
    saveButtons->addWidget(btnSaveFeedToServer);
    saveButtons->addWidget(btnShowFeed);
    save->addLayout(saveButtons);
    save->addStretch();
    Page->addWidget(paSaveFeedToServer, 1);
    connect(btnSaveFeedToServer, &QPushButton::clicked, this, [this] { btnSaveFeedToServerClick(); });
    connect(btnShowFeed, &QPushButton::clicked, this, [this] { btnShowFeedClick(); });
}

void TMixSavePage::BuildListsPanel(QHBoxLayout* Page)
{
    paAddFeedInFeedLists = NewNamed<QWidget>(this, "paAddFeedInFeedLists");
    auto* lists = new QVBoxLayout(paAddFeedInFeedLists);
    paAddFeedInFeedListsHeader = NewHeader(paAddFeedInFeedLists, "paAddFeedInFeedListsHeader", KGreenHeader);
    lists->addWidget(paAddFeedInFeedListsHeader);
    auto* priceRow = new QHBoxLayout;
    cbIncludeFeedPriceForFeedMix = NewNamed<QCheckBox>(paAddFeedInFeedLists, "cbIncludeFeedPriceForFeedMix");
    nfOutPriceMixFeed = NewNamed<QDoubleSpinBox>(paAddFeedInFeedLists, "nfOutPriceMixFeed");
    nfOutPriceMixFeed->setRange(0.0, 1e6);
    nfOutPriceMixFeed->setButtonSymbols(QAbstractSpinBox::NoButtons);
    nfOutPriceMixFeed->setEnabled(false);
    lblOutPriceMixFeed = NewNamed<QLabel>(paAddFeedInFeedLists, "lblOutPriceMixFeed");
    lblOutPriceMixFeed->setBuddy(nfOutPriceMixFeed);
    priceRow->addWidget(cbIncludeFeedPriceForFeedMix);
    priceRow->addWidget(nfOutPriceMixFeed);
    priceRow->addWidget(lblOutPriceMixFeed);
    priceRow->addStretch();
    lists->addLayout(priceRow);
    gbBroadcast = NewNamed<QGroupBox>(paAddFeedInFeedLists, "gbBroadcast");
    auto* broadcast = new QVBoxLayout(gbBroadcast);
    OvcCheckFeedlists = NewNamed<QListWidget>(gbBroadcast, "OvcCheckFeedlists");
    broadcast->addWidget(OvcCheckFeedlists, 1);
    auto* tickRow = new QHBoxLayout;
    btnSelectAll = NewPushButton(gbBroadcast, "btnSelectAll");
    btnDeSelectAll = NewPushButton(gbBroadcast, "btnDeSelectAll");
    tickRow->addWidget(btnSelectAll);
    tickRow->addWidget(btnDeSelectAll);
    broadcast->addLayout(tickRow);
    cbShowOnlyStableFeedLists = NewNamed<QCheckBox>(gbBroadcast, "cbShowOnlyStableFeedLists");
    broadcast->addWidget(cbShowOnlyStableFeedLists);
    lists->addWidget(gbBroadcast, 1);
    btnAddToFeedLists = NewPushButton(paAddFeedInFeedLists, "btnAddToFeedLists");
    lists->addWidget(btnAddToFeedLists);
    Page->addWidget(paAddFeedInFeedLists, 1);
    connect(btnAddToFeedLists, &QPushButton::clicked, this, [this] { btnAddToFeedListsClick(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(true); });
    connect(btnDeSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(false); });
    connect(cbShowOnlyStableFeedLists, &QCheckBox::clicked, this, [this] { cbShowOnlyStableFeedListsClick(); });
    connect(cbIncludeFeedPriceForFeedMix, &QCheckBox::toggled, nfOutPriceMixFeed, &QWidget::setEnabled);
    // A price the user changed is the mix's; Return goes on to the feed lists.
    TFieldEdit::Watch(nfOutPriceMixFeed, [this] {
        if (TFeedMixSaveModel* save = FHost.SaveModel())
            save->OutPriceFeedMix = nfOutPriceMixFeed->value();
    });
    connect(nfOutPriceMixFeed, &QDoubleSpinBox::editingFinished, this, [this] {
        if (nfOutPriceMixFeed->hasFocus())
            OvcCheckFeedlists->setFocus();
    });
}

void TMixSavePage::BuildHorsePanel(QHBoxLayout* Page)
{
    paTestOnHorse = NewNamed<QWidget>(this, "paTestOnHorse");
    auto* test = new QVBoxLayout(paTestOnHorse);
    paTestOnHorseHeader = NewHeader(paTestOnHorse, "paTestOnHorseHeader", KGreenHeader);
    test->addWidget(paTestOnHorseHeader);
    lblSelectStable = NewNamed<QLabel>(paTestOnHorse, "lblSelectStable");
    lbFindStable = NewNamed<QListWidget>(paTestOnHorse, "lbFindStable");
    lblSelectStable->setBuddy(lbFindStable);
    lblSelectHorse = NewNamed<QLabel>(paTestOnHorse, "lblSelectHorse");
    lbFindHorse = NewNamed<QListWidget>(paTestOnHorse, "lbFindHorse");
    lblSelectHorse->setBuddy(lbFindHorse);
    btnOK = NewPushButton(paTestOnHorse, "btnOK");
    for (QWidget* w : std::initializer_list<QWidget*>{lblSelectStable, lbFindStable, lblSelectHorse, lbFindHorse, btnOK})
        test->addWidget(w);
    Page->addWidget(paTestOnHorse, 1);
    connect(lbFindStable, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { lbFindStableDblClick(item); });
    connect(lbFindHorse, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { lbFindHorseDblClick(item); });
    connect(btnOK, &QPushButton::clicked, this, [this] { cbHesteListeDblClick(); });
}

void TMixSavePage::Oversett()
{
    btnSaveFeedToServer->setText(T("SaveFeedTxt"));
    btnSaveFeedToServer->setToolTip(T("SaveMixAsfeedTxt"));
    btnShowFeed->setText(T("ShowTxt") + QStringLiteral(" ") + TranslateNoun(QStringLiteral("FeedTxt")));
    btnAddToFeedLists->setText(T("AddToFeedListTxt"));
    gbBroadcast->setTitle(T("SelectFeedListsTxt"));
    OvcCheckFeedlists->setAccessibleName(T("SelectFeedListsTxt"));
    paAddFeedInFeedListsHeader->setText(T("AddFeedToFeedListTxt"));
    lblFeedName->setText(T("FeedNameForMixTxt"));
    lblUserText->setText(T("RecommendedUseTxt"));
    paSaveFeedToServerHeader->setText(T("SaveFeedMixOnServerAsOneFeedTxt"));
    paTestOnHorseHeader->setText(T("TestFeedWithExistingHorseTxt"));
    lblSelectStable->setText(T("SelectAStableTxt"));
    lblSelectHorse->setText(T("SelectAHorseTxt"));
    btnOK->setText(T("TestTxt"));
    lbFindStable->setToolTip(T("DblClickToSelectTxt"));
    lbFindHorse->setToolTip(T("DblClickToSelectTxt"));
    lbFindStable->setAccessibleName(T("SelectAStableTxt"));
    lbFindHorse->setAccessibleName(T("SelectAHorseTxt"));
    btnSelectAll->setText(T("SelectAllTxt"));
    btnDeSelectAll->setText(T("ResetTxt"));
    cbShowOnlyStableFeedLists->setText(T("ShowOnlyStableFeedListsTxt"));
    cbIncludeFeedPriceForFeedMix->setText(T("IncludeFeedPriceForMixTxt"));
    lblOutPriceMixFeed->setText(UserCurrencySymbol() + QStringLiteral("/kg"));
    edUsertext->clear();
}

void TMixSavePage::Fill()
{
    TFeedList* mix = FHost.Mix();
    TFeedMixSaveModel* save = FHost.SaveModel();
    if (!mix || !save)
        return;
    mix->FeedMixFeedType = FHost.ChosenFeedType();
    edFeedName->setText(save->DefaultFeedName());
    edFeedName->setFocus();
    UpdateSavePanels();
    save->TakeMixPrice();
    const bool priced = MixPricePerKg(*mix) != 0.0;
    nfOutPriceMixFeed->setDecimals(UserCurrencyDecimals());
    nfOutPriceMixFeed->setValue(save->OutPriceFeedMix);
    for (QWidget* w : std::initializer_list<QWidget*>{cbIncludeFeedPriceForFeedMix, lblOutPriceMixFeed, nfOutPriceMixFeed})
        w->setVisible(priced);
    QStringList stables;
    StableRegister().GetStableNames(stables);
    lbFindStable->clear();
    lbFindStable->addItems(stables);
    lbFindHorse->clear();
    lbFindHorse->setVisible(false);
    lblSelectHorse->setVisible(false);
    btnOK->setText(QStringLiteral("OK"));
    btnOK->setEnabled(false);
    FHost.UpdatePageVisibility();
}

void TMixSavePage::UpdateSavePanels()
{
    const TFeedMixSaveModel* save = FHost.SaveModel();
    const bool saved = save && save->MixSavedAndUnchanged();
    paAddFeedInFeedLists->setVisible(saved);
    paTestOnHorse->setVisible(saved);
    btnShowFeed->setEnabled(saved);
    btnSaveFeedToServer->setEnabled(!saved);
}

void TMixSavePage::FillFeedListCheckList()
{
    OvcCheckFeedlists->clear();
    cbShowOnlyStableFeedLists->setChecked(FShowOnlyStableFeedListForFeedSave);
    const TFeedMixSaveModel* save = FHost.SaveModel();
    if (!save)
        return;
    for (const QString& name : save->TargetFeedListNames(FShowOnlyStableFeedListForFeedSave)) {
        auto* item = new QListWidgetItem(name, OvcCheckFeedlists);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QStringList TMixSavePage::TickedFeedLists() const
{
    QStringList ticked;
    for (int i = 0; i < OvcCheckFeedlists->count(); ++i)
        if (OvcCheckFeedlists->item(i)->checkState() == Qt::Checked)
            ticked << OvcCheckFeedlists->item(i)->text();
    return ticked;
}

void TMixSavePage::btnSaveFeedToServerClick()
{
    TFeedMixSaveModel* save = FHost.SaveModel();
    if (!FHost.Mix() || !save || save->MixSavedAndUnchanged())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString shown;
    bool saved = false;
    try {
        saved = save->SaveMixAsFeed(edFeedName->text(), FHost.ChosenFeedType(), edUsertext->toPlainText(), shown);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        UserNotifier().ShowMessage(T("CouldNotSaveTxt") + KCRLF + QString::fromUtf8(e.what()));
        UpdateSavePanels();
        return;
    }
    QApplication::restoreOverrideCursor();
    edFeedName->setText(shown);
    if (saved && save->HorseFeed())
        UserNotifier().ShowMessage(save->HorseFeedName() + QStringLiteral(" ") + TLower("SavedTxt"));
    UpdateSavePanels();
}

void TMixSavePage::btnShowFeedClick()
{
    TFeedList* mix = FHost.Mix();
    if (!mix)
        return;
    std::unique_ptr<TFeed> feed = mix->CombineFeedListFeedsToOneFeed();
    if (!feed)
        return;
    if (const TFeedMixSaveModel* save = FHost.SaveModel(); save && save->HorseFeedID() != 0) {
        feed->SetFeedName(save->HorseFeedName());
        feed->SetVarnholdID(save->HorseFeedID());
    }
    ShowHtmlWindow(ReportComplete_NutrientValuesAsHTML(*feed), feed->FeedName(), wtMedium, false);
}

void TMixSavePage::btnAddToFeedListsClick()
{
    TFeedMixSaveModel* save = FHost.SaveModel();
    if (!save)
        return;
    bool askedToTick = false;
    const QString report =
        save->AddToFeedLists(TickedFeedLists(), cbIncludeFeedPriceForFeedMix->isChecked(), &askedToTick);
    if (askedToTick)
        return;
    if (!report.isEmpty())
        UserNotifier().ShowMessage(report);
    btnSelectAllClick(false);
}

void TMixSavePage::btnSelectAllClick(bool Tick)
{
    for (int i = 0; i < OvcCheckFeedlists->count(); ++i)
        OvcCheckFeedlists->item(i)->setCheckState(Tick ? Qt::Checked : Qt::Unchecked);
}

void TMixSavePage::cbShowOnlyStableFeedListsClick()
{
    FShowOnlyStableFeedListForFeedSave = !FShowOnlyStableFeedListForFeedSave;
    FillFeedListCheckList();
}

void TMixSavePage::lbFindStableDblClick(QListWidgetItem* Item)
{
    if (!Item)
        return;
    QStringList horses;
    const bool found = FHost.HorseTest().SelectStable(Item->text(), horses);
    lbFindHorse->clear();
    lbFindHorse->addItems(horses);
    lbFindHorse->setVisible(found);
    lblSelectHorse->setVisible(found);
    btnOK->setText(QStringLiteral("OK"));
    btnOK->setEnabled(false);
}

void TMixSavePage::lbFindHorseDblClick(QListWidgetItem* Item)
{
    if (!Item)
        return;
    const bool found = FHost.HorseTest().SelectHorse(Item->text());
    btnOK->setEnabled(found);
    btnOK->setText(FHost.HorseTest().TestCaption());
}

void TMixSavePage::cbHesteListeDblClick()
{
    const TFeedMixSaveModel* save = FHost.SaveModel();
    if (!save || save->HorseFeedID() == 0)
        return;
    FHost.HorseTest().Test(save->HorseFeedID(), save->HorseFeedName(), cbIncludeFeedPriceForFeedMix->isChecked(),
                           save->OutPriceFeedMix);
}
