#pragma once
// The find-horse window: finds a horse or a stable of the main window's tree by part of
// its name or by its owner and opens the hit as a double-click on its tree node does. The
// main window puts it in its MDI area; it is deleted when it closes. Its lists are taken
// from the tree each time it is shown.

#include "shell/find/uFindHorseSearch.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;

class TfrmFindHorse_Child : public QWidget {
    Q_OBJECT
public:
    explicit TfrmFindHorse_Child(QWidget* AOwner = nullptr);

    // Fills every list from the tree (also on each show).
    void FormShow();
    void pcSearchChange();
    void edHorseNameSearchChange();
    void edStableNameSearchChange();
    // Enter in a name field: opens the field list's only entry.
    void edHorseNameSearchKeyPress(QLineEdit* Field);
    void cbHorseOwnersCloseUp();
    void cbStableOwnersCloseUp();
    // Opens the chosen entry of List (a horse or a stable list); nothing without one.
    void OpenChosen(QListWidget* List);
    // The window goes, with its frame in the main window's area.
    void CloseWindow();

    // The entries a list shows.
    static QStringList Entries(const QListWidget* List);

    QString HorseName;
    QString StableName;

    QLabel* lblFindByName = nullptr;
    QLabel* lblFindByOwner = nullptr;
    QLabel* lblErrorNoHorses = nullptr;
    QTabWidget* pcSearch = nullptr;
    QWidget* tsHorseFromName = nullptr;
    QWidget* tsFindStableFromName = nullptr;
    QWidget* tsHorseFromOwner = nullptr;
    QWidget* tsFindStableFromOwner = nullptr;
    QLabel* lblTypeName = nullptr;
    QLineEdit* edHorseNameSearch = nullptr;
    QListWidget* lbFindHorse = nullptr;
    QLabel* lblTypeStable = nullptr;
    QLineEdit* edStableNameSearch = nullptr;
    QListWidget* lbFindStables = nullptr;
    QLabel* lblOwners = nullptr;
    QComboBox* cbHorseOwners = nullptr;
    QLabel* lblHorsesOwned = nullptr;
    QListWidget* lbOwnerHorses = nullptr;
    QLabel* lblStableOwners = nullptr;
    QComboBox* cbStableOwners = nullptr;
    QLabel* lblStablesOwnedBySelectedOwner = nullptr;
    QListWidget* lbStablesOwnedBySelectedOwner = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void SetTexts();
    static void ShowEntries(QListWidget* List, const QStringList& Entries);
    TFindHorseLists FLists;
};
