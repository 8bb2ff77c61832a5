#pragma once
// The window of one horse: an inner window of the main window with the pages overview,
// properties, body weight, feeds and feeding (requirements, selection, allocation,
// ration, nutrient graphics, meal sheet, mobile ration, ration history), diary,
// treatments and reports. Each page is an object of its own over the horse's model
// (HorseWindowPage.h); the window holds the tabs, the menu, the page flow between the
// pages (IHorseWindow) and the close; what it computes and stores at closing lives
// headless in THorseWindowSession.

#include "horsewindows/horse/IHorseWindow.h"
#include "output/mail/EMailUI.h"
#include "register/horsepages/uHorsePageFlow.h"
#include "register/horsepages/uHorseWindowClose.h"
#include "register/notify/uRegisterNotifier.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTabWidget;
class THorse;
class THorseStableWindowBook;
class THorseWindowPage;

class TfrmHorse : public QMdiSubWindow, public IEmailUI, public IHorseWindow {
    Q_OBJECT
public:
    // A window over HP (not owned) inside Area, not yet shown; Book is told when it closes.
    TfrmHorse(QMdiArea& Area, THorse* HP, THorseStableWindowBook* Book);
    ~TfrmHorse() override;

    // ---- IHorseWindow
    THorse* HO() const override { return FHO; }
    void ShowPage(THorsePage Page) override;
    void SetPageTabVisible(THorsePage Page, bool Visible) override;
    bool IsPageShown(THorsePage Page) const override;
    void ApplyTabRule(THorseTabPage Page) override;
    // A ready image's step of the page flow (frmHorsePageFlow.cpp).
    void PageReady(TReadyTarget Target) override;
    void ControlsToHorse() override;
    bool StoreTreatment(const TTreatment* Original, const TTreatment& Values) override;
    void ShowHelp(THelpTopicId Topic) override;
    void CloseLater() override;
    QWidget* DialogParent() override { return this; }

    // The page of that id; null for the feeding tab and the tabs without a page of their own.
    THorseWindowPage* Page(THorsePage Id) const { return FPages[Id]; }
    // Whether Page's tab is shown (a feeding page's within the feeding tab).
    bool IsPageTabVisible(THorsePage Page) const;
    THorseWindowSession& Session() { return *FSession; }

    // All captions and hints in the active language.
    void oversett();
    // Horse name + "  (" + stable name + ")"; the name alone without a stable.
    void SetScreenCaption();
    // The controls into the horse and the horse's checksum re-based: the next close asks nothing.
    void ControlsToHorseAndRebase();
    // The properties page with the focus in the name field.
    void StartRename();
    // The horse is being freed: the window forgets it and closes without asking.
    void LetGo();
    // Book is going: the window no longer tells it when it closes.
    void ForgetBook(const THorseStableWindowBook* Book)
    {
        if (FBook == Book)
            FBook = nullptr;
    }

    // ---- what the window book asks of the pages
    void ShowAllocateFeedPage() { ShowPage(hpAllocateFeed); }
    // The treatments page opened (the overview's and the stable window's command).
    void btnTreatmentsClick();
    // The weight chart built again from the horse; saved as a PNG of its size.
    void GenerateWeightGraph();
    bool SaveWeightGraphToPNG(const QString& FileName);
    // The diary's lines as the editor shows them.
    QStringList DiaryLines() const;

    // ---- menu commands
    // miSaveHorse and the body weight page's save: the edits stored, the horse saved.
    void actSaveHorseExecute();
    // miEmailRation: the feeding plan written and the mail window opened with it attached.
    void btnEmailDietClick();
    // The reset menu's commands.
    enum TResetCommand { rcHorseToDefault, rcHorseAndFeedsToDefault, rcFeedAmounts, rcFeedChoices };
    void miResetHorseClick(TResetCommand Command);

    void UpdateEmailUI() override;
    // Where the help buttons open their page (ShowHelpScreen unless a test records).
    std::function<void(const QString& Caption, const QString& URL)> HelpPage;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void BuildPages();
    void BuildFeedingTab();
    void ConnectPages();
    void BuildMenu();
    void MenuCaptions();
    void TabCaptions();
    void FormShow();
    void FormActivate();
    // The shown tab changed: the page now shown refreshes (when dirty) and the pages left
    // store or hide what they must.
    void MainPageChanged();
    void FeedingPageChanged();
    // The page control's accessible names follow the page shown.
    void NameShownPages();
    // The next (Step 1) or previous (-1) visible page of the page control the focus is in.
    void StepPage(int Step);
    // The feeding tab was entered: the selection's marks set, the shown feeding page shown.
    void FeedingTabEntered();
    void SetFeedingTabVisibility();
    void UpdateResetMenu();
    // What of the horse the window itself shows: caption, menu title, ration tab's text.
    void HorseChanged(THorse* Horse, THorseChanges What);
    // The tab of Page and the page control holding it (the properties page's for a category).
    QTabWidget* TabsOf(THorsePage Page) const;
    THorsePage CurrentFeedingPage() const;
    THorsePage CurrentMainPage() const;
    template <class P>
    P* PageAs(THorsePage Id) const
    {
        return static_cast<P*>(FPages[Id]);
    }
    // The page flow's steps (frmHorsePageFlow.cpp).
    void Overview(bool WithTabRule);
    void FeedSelectionSteps();
    void EnsureRationOnServer();
    void BodyWeightReturn();
    void MealSheetDone();

    static constexpr int KPageCount = hpStallion + 1;

    THorse* FHO;
    QPointer<QMdiArea> FArea;
    THorseStableWindowBook* FBook;
    std::unique_ptr<THorseWindowSession> FSession;
    bool FClosed = false;
    // The body weight page was opened from the properties page: its ready image returns there.
    bool tsBodyWeigtReturnToHorseProperties = false;
    THorsePage FLeftMainPage = hpOverview;
    // The feeding page ShowPage asked for, while the feeding tab is being entered.
    std::optional<THorsePage> FFeedingTarget;

    QTabWidget* pcForm = nullptr;
    QTabWidget* pcFeeding = nullptr;
    std::array<QWidget*, KPageCount> FTabs{};
    std::array<THorseWindowPage*, KPageCount> FPages{};

    QMenuBar* FMenuBar = nullptr;
    QMenu* miHorse = nullptr;
    QMenu* miResetHorse = nullptr;
    QAction* miRation = nullptr;
    QAction* miEmailRation = nullptr;
    QAction* miSaveHorse = nullptr;
    QAction* miHorseFeedAmounts = nullptr;
    QAction* miShowRation = nullptr;
    QAction* miHorseProperties = nullptr;
    std::array<QAction*, 4> FResetActions{};
};

// The window's own save question: four radio buttons and OK, the first preselected.
class THorseCloseDialogAsker final : public IHorseCloseAsker {
public:
    THorseCloseChoice AskSaveChangedHorse(const QString& HorseName, const QStringList& Choices,
                                          bool AllowDelete) override;
};
