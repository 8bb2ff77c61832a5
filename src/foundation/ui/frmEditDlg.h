#pragma once
// The shared one-line text dialog: the caller sets the caption, the explanation and
// the starting text, shows it modally and reads DefaultName after QDialog::Accepted.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmStringEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStringEdit(QWidget* parent = nullptr);

    void SetExplanation(const QString& Explanation);
    // The edit's text.
    QString DefaultName() const;
    void SetDefaultName(const QString& value);

    QLabel* lblExplanation;
    QLineEdit* edText;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
};

// The one shared instance, made again when it is missing. It lives until the
// application ends.
TfrmStringEdit* frmStringEdit();
