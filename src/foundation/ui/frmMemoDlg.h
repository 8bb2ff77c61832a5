#pragma once
// The shared multi-line comment dialog: the caller sets the caption and the lines,
// shows it modally and reads the lines after QDialog::Accepted. Clear empties the
// text; Cancel (and Escape) empty it and close, so the text after a cancel is empty.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmMemo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMemo(QWidget* parent = nullptr);

    // Label and button texts (run when the dialog is shown).
    void Oversett();

    QStringList Lines() const;
    void SetLines(const QStringList& lines);

    QLabel* lblExplanation;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnClear;
    QPlainTextEdit* meTekst;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The one shared instance, made again when it is missing.
TfrmMemo* frmMemo();
