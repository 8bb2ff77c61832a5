#pragma once
// The stable window's settings page: the breed preselected for the stable's new horses
// and the quick feed list the stable works with. What it decides lives in
// register/stablepages/uStableFeeding.

#include "horsewindows/stable/StablePage.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class TBreed;

class TStableSettingsPage : public TStablePage {
    Q_OBJECT
public:
    explicit TStableSettingsPage(IStablePageHost& Host);

    QString Caption() const override;
    void Retranslate() override;
    // The breed the page shows as chosen; null for none.
    const TBreed* SelectedBreed() const;

protected:
    void Fill(TStable& Stable) override;
    bool Concerns(TStableChanges What) const override { return What.testFlag(TStableChange::Settings); }

private:
    QWidget* BuildBreedPage();
    QWidget* BuildQuickListPage();
    void ConnectQuickList();

    // ---- quick feed list
    void FillQuickFeedLists(TStable& Stable);
    void ShowSelectedQuickFeedList();
    void UpdateQuickListButtons();
    void ShowQuickFeedListFeeds(const QString& Name);
    bool UsesQuickList() const;
    void QuickListClicked();
    void QuickListChosen();
    void SelectQuickList();
    void DeselectQuickList();
    void EditQuickList();
    void ShowQuickListPrices();
    void FeedChosen();

    // ---- breed preselection
    void FillBreeds(TStable& Stable);
    void BreedChosen(bool User);
    void CancelBreed();
    void ShowPreselectedBreed();
    void ResetBreedBox(QComboBox* Box);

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

    // The chosen breed's global name (looked up on use: the collections may change).
    QString FSelectedBreed;
    QString FSelectBreedText;
};
