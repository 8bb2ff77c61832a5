#pragma once
// Asked before a manual local backup: the default backup folder or a folder the user picks.

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

enum class TBackupChoice { Cancel, DefaultFolder, UserSelected };

class TfrmBackupChoice : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackupChoice(QWidget* parent = nullptr);
    // Captions; selects the first item.
    void Oversett();
    // The answer after the dialog closed: Cancel unless it was accepted.
    TBackupChoice Choice() const;

    QGroupBox* rgBackupOptions = nullptr;
    QRadioButton* rbDefaultFolder = nullptr;
    QRadioButton* rbUserSelected = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
