#pragma once
// The web-horse center: the adviser loads the overview of the web horses waiting on the
// server, narrows it by period, region, customer and consultant, sorts it and selects
// horses. A child of the main window's work area.

#include "shell/webhorse/uTransportStables.h"
#include "shell/webhorse/uWebHorse.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

enum TOrderedSortOrder { osNewestOnTop, osOldestOnTop };

class TfrmWebHorse : public QWidget {
    Q_OBJECT
public:
    // Above this many web horses the wait window is shown while the overview loads.
    static constexpr int KWaitWindowThreshold = 500;
    enum TColumn { colID, colRegion, colCategory, colHorse, colCustomer, colAttachments, colOrdered, colHandled,
                   colHandledBy, colCount };

    explicit TfrmWebHorse(QWidget* parent = nullptr);
    ~TfrmWebHorse() override;

    QString RegionSelectionText;
    // The transport stable being prepared, its running number and the roughage switch.
    TTransportStablePreparation Transport;
    std::unique_ptr<TWebHorseInfoCollection> WebHorseInfoCollection;
    TOrderedSortOrder Current_OrderedSortOrder = osNewestOnTop;
    int FTotalWebHorses = 0;
    int FNewWebHorses = 0;
    // How often the wait window was shown (it lives only during a load).
    int WaitWindowShowCount = 0;

    QLabel* imgWebHorses;
    QLabel* lblWebHorseCount;
    QPlainTextEdit* meLogg;
    QPushButton* btnLoadOverview;
    QCheckBox* cbAddRoughage;
    QWidget* paHorseHandling;
    QLabel* lblHorseCount;
    QCheckBox* cbShowNewHorseCases;
    QPushButton* btnSelectHorses;
    QPushButton* btnUnselectHorses;
    QLabel* lblSelectByRegion;
    QComboBox* cbRegions;
    QLabel* lblSelectByTime;
    QComboBox* cbTimeScope;
    QLabel* lblSelectByCustomer;
    QComboBox* cbCustomers;
    QLabel* lblSelectByConsultant;
    QComboBox* cbConsultants;
    QPushButton* btnResetSelections;
    QLabel* lblHorseSelections;
    QLabel* lblSelection;
    QTableWidget* lvWebHorses;

    // Transport stables
    QWidget* paActiveStable;
    QLabel* lblStableForTransferToLynvale;
    QPushButton* btnMakeTransportStable;
    QLabel* lblStableName;
    QLineEdit* edStableName;
    QPushButton* btnStableOK;
    QPushButton* btnStableCancel;
    QWidget* paQuickFeedList;
    QLabel* lblQuickFeedlistsAvailable;
    QComboBox* cbQuickFeedList;
    QPushButton* btnQuickFeedListsInfo;
    QPushButton* btnCancelQuickFeedListChoice;
    QWidget* paTransfer;
    QLabel* lblTransferStablesReady;
    QPushButton* btnTransferTotvAll;
    QPushButton* btnCancelTransfer;

    void Oversett();
    void RefreshCounts();
    void btnLoadOverviewClick();
    // Filters the list anew; Source is one of the three filter boxes or null.
    void FilterList(QComboBox* Source = nullptr);
    void btnResetSelectionsClick();
    void RedrawSortedWebHorses(int Column);
    void UpdateStatusTexts();
    void UpdateVisibility();
    // The local keys of the rows, top to bottom.
    QList<int> RowKeys() const;
    // The local keys of the selected rows, top to bottom.
    QList<int> SelectedRowKeys() const;

    void btnMakeTransportStableClick();
    void btnStableOKClick();
    void btnStableCancelClick();
    void btnQuickFeedListsInfoClick();
    void btnCancelQuickFeedListChoiceClick();
    void btnTransferTotvAllClick();
    void btnCancelTransferClick();
    // The give-back of the horse of the row with Key (a right click on it).
    void GiveBackHorse(int Key);

signals:
    // A right click on a row (the give-back of a horse already taken over).
    void RowRightClicked(int Key);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateTransportControls();
    void OversettTransport();
    void ShowCountText();
    void ShowCounts();
    void ShowStartHelp();
    void UpdateTransportVisibility();
    QStringList TransportStatusLines() const;
    void AfterStableButton();
    void AddRow(int Key, const TWebHorseInfo& Info);
    void FillFilterBoxes();
    bool FShownOnce = false;
    bool FLogShowsHelp = false;
    bool FFiltering = false;
};
