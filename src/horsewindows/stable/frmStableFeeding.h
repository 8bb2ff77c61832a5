#pragma once
// The stable window's feed-list commands and its settings page: the stable feed list
// (opened, a new feed, its prices copied into the horses' rations), the quick feed list
// the stable works with and the breed preselected for its new horses.

#include <QObject>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TBreed;
class TfrmStableInfo;
class TStable;

class TStableFeedingPages : public QObject {
    Q_OBJECT
public:
    // Builds the settings page into SettingsPage and adds the feed-list controls to the
    // information page and the stable menu of Window.
    TStableFeedingPages(TfrmStableInfo& Window, QWidget* SettingsPage);

    // The stable shown (not owned); null once the window let go of it.
    void SetStable(TStable* Stable) { FStable = Stable; }
    void Oversett();
    // The window is shown: breed preselection and quick feed lists filled.
    void FormShow();

    // ---- stable feed list
    void btnShowStableFeedListClick();
    void miNewStableFeedClick();
    void btnSyncFeedPricesClick();

    // ---- quick feed list
    void FillQuickFeedLists();
    void ShowSelectedQuickFeedList();
    void lbQuickFeedListsClick();
    void lbQuickFeedListsDblClick();
    void btnSelectQuickFeedListClick();
    void btnDeselectQuickFeedListClick();
    void btnEditQuickFeedListsClick();
    void btnShowQuickFeedPricesClick();
    void lbFeedsDblClick();

    // ---- breed preselection
    void InitBreedPreselection();
    // A choice in the standard (User false) or the user's combo box.
    void cbStandardBreedChange(bool User);
    void btnCancelBreedPreselectionClick();
    void ShowPreselectedBreed();
    // The breed the page shows as chosen; null for none.
    const TBreed* SelectedBreed() const;

    QLabel* lblStableAndFeedListUpdate = nullptr;
    QPushButton* btnShowStableFeedList = nullptr;
    QPushButton* btnSyncFeedPrices = nullptr;
    QAction* miStableFeedlist = nullptr;
    QAction* miNewStableFeed = nullptr;

    QTabWidget* pcStableSettings = nullptr;
    QWidget* tsPreselectBreed = nullptr;
    QWidget* tsPreselectQuickFeedList = nullptr;

    QLabel* lblSelectedQuickList = nullptr;
    QListWidget* lbQuickFeedLists = nullptr;
    QListWidget* lbFeeds = nullptr;
    QToolButton* btnSelectQuickFeedList = nullptr;
    QToolButton* btnDeselectQuickFeedList = nullptr;
    QToolButton* btnEditQuickFeedLists = nullptr;
    QToolButton* btnHelpQuickFeedLists = nullptr;
    QToolButton* btnShowQuickFeedPrices = nullptr;

    QLabel* lblPreselectedStableFavouriteBreed = nullptr;
    QLabel* lblStandardBreeds = nullptr;
    QComboBox* cbStandardBreed = nullptr;
    QLabel* lblUserBreed = nullptr;
    QComboBox* cbUserBreeds = nullptr;
    QPushButton* btnCancelBreedPreselection = nullptr;

private:
    void BuildInformationControls();
    void BuildQuickListPage();
    void BuildBreedPage();
    void UpdateQuickListButtons();
    void ShowQuickFeedListFeeds(const QString& Name);
    void ResetBreedBox(QComboBox* Box);
    // Whether the stable works with a quick list its user still has.
    bool UsesQuickList() const;

    TfrmStableInfo& FWindow;
    TStable* FStable = nullptr;
    // The chosen breed's global name (looked up on use: the collections may change).
    QString FSelectedBreed;
    QString FSelectBreedText;
};
