#pragma once
// The horse window's ration history page (tsRationHistory): the horse's rations on the
// server, each shown, copied, printed or saved, and deleted. The page asks the server
// each time it is shown.

#include "horsewindows/horse/HorseWindowPage.h"

#include <QDate>
#include <QString>

class IHtmlView;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;

class THorseRationHistoryPage : public THorseWindowPage {
    Q_OBJECT
public:
    THorseRationHistoryPage(IHorseWindow& HorseWindow, QWidget* Page);

    void Retranslate() override;
    // The horse's rations fetched from the server (the local records when that fails),
    // listed by server ID under the horse's name.
    void FillRationHistoryTree();
    void btnUpdateHistoryRationOverviewClick();
    // Fetches the selected node's ration by its server ID and shows its report.
    void tvHorseRationsDblClick();
    // Deletes the selected node's ration (its own server ID) after the user agreed.
    void btnDeleteSelectedHistoryRationClick();
    void btnCopyHistoryRationToClipBoardClick();
    void btnPrintOrSaveClick();
    // The server ID of the selected ration node; 0 for the horse's node or none.
    int SelectedRationID() const;
    QString HTMLShowingInEdgeBrowser() const { return FHtmlShown; }

protected:
    void Refresh() override { FillRationHistoryTree(); }
    bool RefreshesWhenShown() const override { return true; }

private:
    QFrame* BuildShownRation(QWidget* Page);
    void UpdateHistoryRationButtons();

    QString FHtmlShown;
    int FShownRationID = 0;
    QDate FShownRationDate;

    QTreeWidget* tvHorseRations = nullptr;
    QPushButton* btnUpdateHistoryRationOverview = nullptr;
    QFrame* paSelectedHistoryRation = nullptr;
    QLabel* lblSelectedDailyRationInfo = nullptr;
    QPushButton* btnCopyHistoryRationToClipBoard = nullptr;
    QPushButton* btnDeleteSelectedHistoryRation = nullptr;
    QPushButton* btnPrintOrSave = nullptr;
    IHtmlView* wbEdgeBrowserSelectedHistoryRation = nullptr;
};
