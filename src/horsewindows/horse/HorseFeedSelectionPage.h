#pragma once
// The horse window's feed selection page (tsSelectFeeds): the feed list choice, three
// feed trees of the chosen list, the ration's feeds, quick lists, the previous diet and
// the grazing controls. What the page decides lives in register/horsepages (uHorseFeeding,
// uHorseGrazing); it changes the ration through the ration's commands (uHorseRationCommands).

#include "horsewindows/horse/HorseGrazingControls.h"
#include "horsewindows/horse/HorseWindowPage.h"

#include <QString>

class QLayout;
class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFeedList;
class TReadyImage;

class THorseFeedSelectionPage : public THorseWindowPage, private IGrazingHost {
    Q_OBJECT
public:
    THorseFeedSelectionPage(IHorseWindow& HorseWindow, QWidget* Page);

    void Retranslate() override;
    // The feeding tab was entered: the trees' list defaults to the stable's, its marks and
    // the ration's are set.
    void FeedingTabEntered();
    // The page's part of its ready image: the feeds no collection knows any more removed,
    // the roughage asked about, the pasture made sure. False when the flow stops here.
    bool FinishFeedSelection();

    void FillFeedListChoice();
    void FillSelectedFeedsList() override;
    // Applies the list named in cbSelectFeedList to the feed trees.
    void actSelectFeedlistExecute() override;
    // The list the trees show, found again by its name; null when it is gone.
    TFeedList* TreeFeedList() const override;
    QString TreeFeedListName() const { return FTreeFeedListName; }
    // Tree's check marks from the tree list; the selected count under its first item.
    int MarkSelectedFeedsInTree(QTreeWidget* Tree);
    THorseGrazingControls& Grazing() const { return *FGrazing; }

    // ---- handlers
    void tvRoughagesDblClick(QTreeWidget* Tree, QTreeWidgetItem* Item);
    void btnQuickFeedsExchangeClick();
    void pop_SelectFeedListPopup();
    void popReplaceCurrentFeedsClick(bool Replace);
    void lbSelectedFeedsDblClick(QListWidgetItem* Item);
    // The selected feeds' context menu: removes the feed of the item there (by its ID).
    void lbSelectedFeedsContextPopup(const QPoint& Pos);
    void btnClearHorseFeedListClick();
    // The stable's last selected diet becomes the ration, as far as the feeds are known.
    void btnUseLastSelectedDietClick();

protected:
    void Refresh() override;
    void HorseChanged(THorseChanges What) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // ---- what the grazing controls ask of the page
    THorse* GrazingHorse() const override { return Horse(); }
    void ShowGrazingHelp() override;
    void MarkRoughagesSelected() override { MarkSelectedFeedsInTree(tvRoughages); }
    QTreeWidget* RoughageTree() const override { return tvRoughages; }
    QList<QWidget*> OtherClassPanels() const override;
    std::shared_ptr<void> OwnCommand() override { return std::make_shared<TOwnCommand>(*this); }

    QLayout* BuildChoice(QWidget* Page);
    QLayout* BuildTrees(QWidget* Page);
    QLayout* BuildFoot(QWidget* Page);
    void ConnectHandlers();
    QString SelectedFeedsHeader() const;
    // The selected feeds beside the trees, or under them where the room the page is shown in
    // is too narrow for both; the trees keep the room their widest words need.
    void PlaceSelectedFeeds();

    THorseGrazingControls* FGrazing = nullptr;
    QString FTreeFeedListName;
    bool FFillingChoice = false;

    QLabel* paSelectFeedsHeader = nullptr;
    QComboBox* cbSelectFeedList = nullptr;
    QMenu* pop_SelectFeedList = nullptr;
    QAction* popReplaceCurrentFeeds = nullptr;
    QAction* popAddToCurrentFeeds = nullptr;
    QLabel* paRoughageHeader = nullptr;
    QLabel* paConcentrateHeader = nullptr;
    QLabel* paVitMinHeader = nullptr;
    QTreeWidget* tvRoughages = nullptr;
    QTreeWidget* tvConcentrates = nullptr;
    QTreeWidget* tvVitMin = nullptr;
    QGridLayout* FTreesBody = nullptr;
    QWidget* paSelectedFeeds = nullptr;
    QWidget* FWatchedRoom = nullptr;
    bool FSelectedFeedsBelow = false;
    QLabel* lblSelectedFeeds = nullptr;
    QListWidget* lbSelectedFeeds = nullptr;
    QPushButton* btnQuickFeedsExchange = nullptr;
    QPushButton* btnClearHorseFeedList = nullptr;
    QPushButton* btnMakeNewHorseFeed = nullptr;
    QPushButton* btnUseLastSelectedDiet = nullptr;
    QPushButton* btnHelpFeedSelection = nullptr;
    TReadyImage* imgFeedSelectionReady = nullptr;
};
