#pragma once
// The window of the user's backups on the server: posts a backup of the present data,
// lists the server's backups, downloads one (double-click) and installs it. The steps
// themselves are headless (uVarnholdBackupData).

#include <QDate>
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct TBackupListReading;

class TfrmVarnholdBackupData : public QWidget {
    Q_OBJECT
public:
    enum TColumn { colID, colDate, colSize };

    explicit TfrmVarnholdBackupData(QWidget* parent = nullptr);

    int BackupID = 0;
    // The last entry's timestamp as read for its date (quotes and outer blanks removed).
    QString BackupDateString;
    QDate BackupDate;
    QTreeWidgetItem* SelectedBackupItem = nullptr;
    // The verified download that the install panel offers; empty when none.
    QString DownloadedFile;

    QLabel* lblLog;
    QPlainTextEdit* meLogg;
    QWidget* paControls;
    QPushButton* btnPostBackupXML;
    QPushButton* btnGetUserBackupList;
    QWidget* paActivateBackup;
    QLabel* lblSelectedBackup;
    QLabel* lblInstallBackup;
    QPushButton* btnInstallBackup;
    QLabel* lblCancel;
    QPushButton* btnCancelInstall;
    QWidget* paGetBackupfile;
    QTreeWidget* lvSelectBackup;

    void Oversett();
    void FormShow();
    void btnPostBackupXMLClick();
    void btnGetUserBackupListClick();
    // Fills the list from a read list reply (anew when it was an array); the rows read
    // before a fault stay and the fault is told.
    void FillList(const TBackupListReading& Reading);
    void lvSelectBackupSelectItem();
    void lvSelectBackupDblClick();
    void btnInstallBackupClick();
    void btnCancelInstallClick();
    void UpdateControls();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Append(const QString& Text);
};
