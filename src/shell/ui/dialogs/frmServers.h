#pragma once
// The server address dialog: test an alternative server address, use it, or go back to
// the production address.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmServers : public QDialog {
    Q_OBJECT
public:
    explicit TfrmServers(QWidget* parent = nullptr);

    void FormShow();
    void btnResetVarnholdClick();
    void btnTestAltenativeAdressClick();
    void btnUseAlternativeClick();

    QPlainTextEdit* meServerConfiguration = nullptr;
    QGroupBox* gbServerRoot = nullptr;
    QLabel* lblCurrent = nullptr;
    QLabel* lblDefaultAddress = nullptr;
    QLineEdit* edRootURL = nullptr;
    QPushButton* btnResetVarnhold = nullptr;
    QPushButton* btnTestAltenativeAdress = nullptr;
    QPushButton* btnUseAlternative = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
