#pragma once
// The move-horse dialog: moves a horse into another stable of the user, or puts a copy of
// it there. The caller sets MoveHorse and runs exec(); the stable list comes from the main
// window's tree. The horse goes through its single-horse file: the target imports it
// first, and only a horse the target holds lets the original be deleted (move); the
// dialog then closes, as the original no longer exists.

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QWidget;
class THorse;
class TStable;

class TfrmMoveHorse : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMoveHorse(QWidget* parent = nullptr);

    TStable* Stable = nullptr;     // the chosen target (not owned)
    QString StableName;            // the chosen stable's name
    THorse* MoveHorse = nullptr;   // the horse to move or copy (not owned)
    // Before a move: the horse's open window takes what was typed and closes, as at a drop.
    std::function<void(THorse*)> TakeAndCloseHorseWindow;

    QWidget* paSelection;
    QLabel* imgHorse;
    QLabel* lblHorse;
    QGroupBox* rgCopyMode;
    QRadioButton* rbMove;
    QRadioButton* rbCopy;
    QWidget* paStables;
    QLabel* paStableHeader;
    QListWidget* lbStableNames;

    // Captions, picture and stable list for MoveHorse (done when the dialog shows).
    void FormShow();
    // Asks about the selected stable, then moves or copies; nothing without a selection.
    void lbStableNamesDblClick();
    // The picture file shown for Horse: its picture file when that exists, else the file of
    // that name (a Windows path's last part included) in the user's images folder; empty
    // when neither exists.
    static QString HorsePictureFile(const THorse& Horse);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CarryOut(TStable& Target);
};
