#pragma once
// The export-stables window: the user checks stables of the main tree and exports them
// (one collection file, one file per stable, or a collection file sent by e-mail) or
// deletes them. The main window puts it into its MDI area; closing frees it (the main
// window keeps a guarded reference and learns of the close through FormClosed).

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class TStable;

enum TfrmExportStablesMode { esModeExport = 0, esModeDelete = 1 };

class TfrmExportStables : public QWidget {
    Q_OBJECT
public:
    // Freed when closed.
    explicit TfrmExportStables(QWidget* parent = nullptr);

    // Shows the panel of the mode and sets all captions.
    void SetFormMode(TfrmExportStablesMode AFormMode);
    TfrmExportStablesMode FormMode() const { return FFormMode; }

    // The recipient the e-mail is addressed to; the user replaces it in the mail program.
    static QString PlaceholderRecipient() { return QStringLiteral("recipient@example.invalid;"); }
    // The pause after the e-mail file is written, before the progress reports the job done
    // (milliseconds; tests set 0).
    int ProgressDonePauseMs = 1000;

    // The checked names, in list order.
    QStringList CheckedStableNames() const;
    // Fills the list from the main tree's stable names (all unchecked).
    void FillStableList();
    // The label and the enabled states after a change of the checks.
    void UpdateSelectionControls();

    // The collection file name for Count stables, and the e-mail file name.
    static QString CollectionFileName(int Count);
    static QString EmailFileName(int Count);

    void btnSelectAllClick(QPushButton* Sender);
    void btnCancelClick();
    void btnSaveExportFileClick();
    void btnEmailClick();
    void btnDeleteSelectedClick();

    QWidget* paExport;
    QPushButton* btnSaveExportFile;
    QPushButton* btnEmail;
    QPushButton* btnCancel;
    QCheckBox* cbSaveAsIndividualFiles;
    QWidget* paDelete;
    QPushButton* btnClose;
    QPushButton* btnDeleteSelected;
    QPushButton* btnCancelDelete;
    QWidget* paSelections;
    QLabel* lblSelectedCount;
    QPushButton* btnSelectAll;
    QPushButton* btnClearSelections;
    QListWidget* clStables;

signals:
    // Sent when the window closes (it is freed right after).
    void FormClosed();

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void SetChecks(bool Checked);
    // Two columns: each entry is half the list's width.
    void UpdateColumnWidth();
    // The checked names' stables of the main tree, in list order (names without one skipped).
    QList<TStable*> CheckedStables() const;

    TfrmExportStablesMode FFormMode = esModeExport;
};
