#pragma once
// The feed-mix calculator: one mix list in three pages (which feeds, their amounts with
// cost and analysis, saving and testing the mix), shown in an inner window of the main
// window. What it decides lives in nutrition/feedpages/uFeedCalculator; each page is its
// own widget (FeedCalculatorPages.h) over the window's small interface. The window
// follows the lists it shows through the register's change notifier.

#include "feedwindows/calculator/FeedCalculatorPages.h"
#include "register/feedpages/uFeedMixHorseTest.h"

#include <QWidget>

#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTabWidget;
class QToolButton;

class TfrmFeedCalculator : public QWidget, public IFeedCalculatorHost {
    Q_OBJECT
public:
    enum TPage { tsFeedselectionPage = mpSelection, tsFeedMixingPage = mpMixing, tsSaveMixPage = mpSave };

    // The window over Mix (not owned).
    explicit TfrmFeedCalculator(TFeedList* Mix, QWidget* Parent = nullptr);
    ~TfrmFeedCalculator() override;

    TFeedList* FeedMixList() const { return FMix; }
    QMdiSubWindow* SubWindow() const;

    // IFeedCalculatorHost.
    TFeedList* Mix() const override { return FMix; }
    TFeedMixSaveModel* SaveModel() const override { return FSave.get(); }
    TFeedMixHorseTest& HorseTest() override { return FHorseTest; }
    TMixPage ActiveMixPage() const override { return TMixPage(ActivePage()); }
    void ShowMixPage(TMixPage Page) override { ShowPage(TPage(Page)); }
    void MixFeedsChanged(bool Captions) override;
    void UpdatePageVisibility() override;
    TFeedType ChosenFeedType() const override;
    bool FeedTypeChosen() const override;

    // Run once when the window opens.
    void FormShow();
    // The window became active: its list's node is selected in the main tree.
    void FormActivate();
    void Oversett();
    // Page becomes active and is filled.
    void ShowPage(TPage Page);
    TPage ActivePage() const;
    // Fills the active page.
    void pcFormChange();
    // The list is being freed: the window forgets it and closes without asking.
    void LetGoOfList();
    void btnFeedMixlistOKClick() { ShowPage(tsFeedMixingPage); }
    void btnPrintClick();
    void btnSaveListClick(bool Copy);

    // Controls.
    QTabWidget* pcForm = nullptr;
    TMixSelectionPage* Selection = nullptr;
    TMixAmountsPage* Mixing = nullptr;
    TMixSavePage* Save = nullptr;
    QLabel* imgFeedListFlag = nullptr;
    QLabel* lblFeedListName = nullptr;
    QLabel* lblFeedListUpdate = nullptr;
    QLabel* lblFeedListNumberOfFeeds = nullptr;
    QLabel* lblFeedlistInfo = nullptr;
    QLabel* imgEPCalculation = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnSaveList = nullptr;
    QToolButton* btnCopyList = nullptr;

signals:
    // The window is closing (its book lets go of it).
    void Closing();

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void BuildHeader();
    void ShowFeedListInfo();
    void FeedListChanged(TFeedList* Changed);
    // The user chose not to save a mix that was never saved: it leaves the tree and its file.
    void DropUnsavedMix();

    TFeedList* FMix;
    std::unique_ptr<TFeedMixSaveModel> FSave;
    TFeedMixHorseTest FHorseTest;
    bool FChangingPage = false;
    bool FClosing = false;
};

// A new calculator over List in its own inner window of Area (not yet shown).
TfrmFeedCalculator* CreateFeedCalculatorWindow(TFeedList* List, QMdiArea& Area);
// The calculator of a window handed back by the feed windows (the calculator or its inner
// window); null for any other.
TfrmFeedCalculator* AsFeedCalculator(QObject* Window);
