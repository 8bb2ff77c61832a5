#pragma once
// The mail window: composes one mail about a stable or a horse with chosen reports as
// attachments. The first page picks the stable reports, the horses and their reports,
// the export files and the recipients; executing writes the reports chosen, collects
// the files written now and the owners' addresses and hands the mail to the mail
// channel. The second page lists the attachments and puts copies of them into a private
// folder for dragging into a mail by hand. One window serves the whole run; closing it
// hides it and removes the folder.

#include "output/horsemail/IMailWindow.h"

#include <QMimeData>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTemporaryDir;
class QToolButton;
class THorse;
class TStable;

// The attachment list: a drag source of the attachments' file addresses.
class TMailAttachmentList : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
    // The drag data of Items: the addresses of their files.
    QMimeData* DragData(const QList<QTreeWidgetItem*>& Items) const { return mimeData(Items); }

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& Items) const override;
};

class TfrmMail : public QWidget, public IMailWindow {
    Q_OBJECT
public:
    explicit TfrmMail(QWidget* parent = nullptr);
    ~TfrmMail() override;

    void Horsemail(THorse* AHorse, const QString& AttachFileName) override;
    void Stablemail(TStable* Stable, const QString& AttachFileName) override;
    void Oversett();
    // The private folder of this run for copies of the attachments (owner-only), made
    // when missing; empty when it cannot be made.
    QString GetMailTempFolder();
    // Whether the folder exists now.
    bool HasMailTempFolder() const;

    // The reset button: nothing ticked, no attachments, no recipients.
    void btnNullStillClick();
    void btnCancelEmailClick();
    void btnExecuteClick();
    void btnAddAttachmentsToMailClick();
    void lvAttachmentsDblClick();
    void HelpClick();

    const QStringList& AttachMentFileList() const { return FAttachments; }
    const QStringList& Recipients() const { return Frl; }
    TStable* LStable() const { return FStable; }
    THorse* Horse() const { return FHorse; }

    QTabWidget* pcMail = nullptr;
    QWidget* tsHorseMail = nullptr;
    QWidget* tsEmailResources = nullptr;
    QLabel* paHorseAndStableMailHeader = nullptr;
    QWidget* paControls = nullptr;
    QPushButton* btnExecute = nullptr;
    QPushButton* btnNullStill = nullptr;
    QPushButton* btnCancelEmail = nullptr;
    QGroupBox* gbIncludeRecipients = nullptr;
    QCheckBox* cbStableowner = nullptr;
    QCheckBox* cbHorseowner = nullptr;
    QPushButton* btnEmailHelp = nullptr;
    QWidget* paStableMail = nullptr;
    QLabel* paStableMailHeader = nullptr;
    QLabel* lblStable_Reports = nullptr;
    QListWidget* OvcCheckStableReports = nullptr;
    QCheckBox* cbIncludeStableObjectFile = nullptr;
    QWidget* paHorseMail = nullptr;
    QLabel* paHorseMailHeader = nullptr;
    QLabel* lblHorse_Reports = nullptr;
    QLabel* lblSelectHorses = nullptr;
    QListWidget* OvcCheckUtskrift = nullptr;
    QListWidget* OvcCheckSelectHorses = nullptr;
    QCheckBox* cbIncludeHorseObjectFile = nullptr;
    QCheckBox* cbIncludeTodaysRations = nullptr;
    QLabel* paEmailResourcesHeader = nullptr;
    QLabel* lblAttachmentInfo = nullptr;
    TMailAttachmentList* lvAttachments = nullptr;
    QPushButton* btnAddAttachmentsToMail = nullptr;
    QToolButton* imgEmailResourcesReady = nullptr;
    QPushButton* btnEmailCorvelHelp = nullptr;
    QPlainTextEdit* meEMailInformation = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    // A click on the controls panel itself asks for help, as the help buttons do.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Execute();
    void FillStablePanel();
    void FillHorsePanel();
    void FillAttachmentPage();
    void ShowAttachmentPage();
    void AddAttachment(const QString& FileName);
    // Writes horse report Item of Horse; the file written now, else empty.
    QString WriteHorseReport(THorse& AHorse, int Item);
    void RemoveMailTempFolder();
    void ShowWindow();

    QStringList FAttachments;
    QStringList Frl;
    TStable* FStable = nullptr;
    THorse* FHorse = nullptr;
    std::unique_ptr<QTemporaryDir> FMailFolder;
};

// The window of the run, made on first use.
TfrmMail& frmMail();
// Makes the window and installs it as the program's mail window.
void InstallMailWindow();
// Deletes the window (tests; the program-state reset does it too).
void ResetMailWindow();
