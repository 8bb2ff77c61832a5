#pragma once
// The feed list window: one feed list in eight pages (summary, copy feeds, feed, new
// feed, prices, comparison, export, the user's own feeds), shown in an inner window of
// the main window. What the window decides lives in TFeedListWindowModel
// (nutrition/feedpages/uFeedListWindow); each page is its own widget over the window's
// small interface (IFeedListPageHost). The window follows its list through the register's
// change notifier.

#include "feedwindows/feedlist/FeedListPageHost.h"

#include <QWidget>

#include <array>

class QMdiArea;
class QMdiSubWindow;
class QTabWidget;
class TFeedAnalysisPage;
class TFeedComparePage;
class TFeedCopyPage;
class TFeedListExportPage;
class TFeedListSummaryPage;
class TFeedPricesPage;
class TNewFeedPage;
class TUserFeedsPage;

class TfrmFeedListInfo : public QWidget, public IFeedListPageHost {
    Q_OBJECT
public:
    // The window over List (not owned).
    explicit TfrmFeedListInfo(TFeedList* List, QWidget* Parent = nullptr);
    ~TfrmFeedListInfo() override;

    // IFeedListPageHost.
    TFeedListWindowModel& Model() override { return FModel; }
    TFeedList* List() const override { return FModel.List(); }
    TFeedListPage ActivePage() const override;
    void ShowPage(TFeedListPage Page) override { pcFormChange(Page); }
    void ApplyVisibility() override;
    void SetPageVisibility() override;
    void SetProgramFunctions() override;
    void ShowHelp(TFeedListHelp Button) override;
    QIcon ListIcon() const override { return windowIcon(); }
    void OpenNewFeed(const QString& Message) override;

    // The inner window that holds this window (null outside a main window).
    QMdiSubWindow* SubWindow() const;

    // The steps of showing the window (run once by the window side when it opens).
    void FormShow();
    // Page becomes active and is filled (with the redirects of the model).
    void pcFormChange(TFeedListPage Page);
    void ApplyQuickListOptions(const IFeedListWindows::TQuickListWindowOptions& Options);
    // Captions from the active language.
    void Oversett();
    void InternationalizeNameOfFeedNodes();
    void ShowFeedListSummary();
    // The feed page's controls into the open feed.
    void ControlsToFeed();
    // The list is being freed: the window forgets it (and closes without asking).
    void LetGoOfList();
    // The copy page's donor lists, DonorNames[Index] chosen.
    void cbDonorFeedListChange(const QStringList& DonorNames, int Index);

    // The pages.
    QTabWidget* pcForm = nullptr;
    TFeedListSummaryPage* SummaryPage = nullptr;
    TFeedCopyPage* CopyPage = nullptr;
    TFeedAnalysisPage* FeedPage = nullptr;
    TNewFeedPage* NewFeedPage = nullptr;
    TFeedPricesPage* PricesPage = nullptr;
    TFeedComparePage* ComparePage = nullptr;
    TFeedListExportPage* ExportPage = nullptr;
    TUserFeedsPage* UserFeedsPage = nullptr;

signals:
    // The window is closing for good.
    void Closing();

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    TFeedListPageWidget* Page(TFeedListPage Page) const { return FPages[Page]; }
    void SetTabCaptions();
    void FeedListChanged(TFeedList* Changed);

    TFeedListWindowModel FModel;
    std::array<TFeedListPageWidget*, FeedListPageCount> FPages{};
    bool FClosing = false;
};

// The window shown over List in an inner window of Area (not yet shown).
TfrmFeedListInfo* CreateFeedListWindow(TFeedList* List, QMdiArea& Area);
// The feed list window behind Window (the window or its inner window); null otherwise.
TfrmFeedListInfo* AsFeedListWindow(QObject* Window);
