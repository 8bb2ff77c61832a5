#pragma once
// The pages of the preferences dialog built here: diagnostics (folders, storage test,
// printer setup, data root) and the advanced settings (proxy).

#include <QFrame>
#include <QWidget>

class QLabel;
class QLineEdit;
class QGroupBox;
class QPushButton;
class QTableWidget;
class TProxyParams;

// A header bar of a page area: white bold text on RGB(143, 188, 143).
QFrame* MakeHeaderPanel(QLabel*& Caption, QWidget* parent);

class TDiagnosticsPage : public QWidget {
    Q_OBJECT
public:
    explicit TDiagnosticsPage(QWidget* parent = nullptr);
    void Oversett();

    // Fills and shows the folder list and enables the folder buttons.
    void ListPaths();
    // Hides the list and disables the folder buttons (leaving the page).
    void HideList();
    // The path of the selected row; empty with no row, an empty row or the list hidden.
    QString SelectedPath() const;
    void TestStorageClick();
    void OpenFolderClick();

    QLabel* lblHeader = nullptr;
    QLabel* lblTest = nullptr;
    QTableWidget* vlPathDiagnostics = nullptr;
    QPushButton* btnListPaths = nullptr;
    QPushButton* btnCancelDiagnostics = nullptr;
    QPushButton* btnOpenFolder = nullptr;
    QPushButton* btnChangeRootFolder = nullptr;
    QPushButton* btnTestStorage = nullptr;
    QPushButton* btnPrinterSetup = nullptr;

signals:
    void CancelRequested();
    void PrinterSetupRequested();
    void ChangeRootRequested();
};

class TAdvancedSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit TAdvancedSettingsPage(QWidget* parent = nullptr);

    void Oversett();
    void ShowProxySettings(const TProxyParams& Params);
    void btnResetDefaultClick();
    void btnSaveUserProxySettingsClick();

    QGroupBox* gbProxySettings = nullptr;
    QLineEdit* edProxyServer = nullptr;
    QLineEdit* edProxyPort = nullptr;
    QLineEdit* edProxyUsername = nullptr;
    QLineEdit* edProxyPassword = nullptr;
    QLabel* lblCurrentProxysetting = nullptr;
    QPushButton* btnResetDefault = nullptr;
    QPushButton* btnSaveUserProxySettings = nullptr;
};
