#pragma once
// The shared date dialog for a date that may not lie in the future: the caller sets
// the date and the caption, shows it modally and reads Date after QDialog::Accepted.
// OK with a date after today keeps the dialog open and shows the warning strip.

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;
class QSpacerItem;

class TfrmInputDate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputDate(QWidget* parent = nullptr);

    QDate Date() const;
    void SetDate(const QDate& date);
    // The warning prepared when the dialog was last shown.
    QString WarningText() const { return FWarningText; }

    QLabel* Panel1;
    QDateEdit* dtpDate;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool DateInFuture() const;
    void DateChanged();
    void OkClicked();

    QString FWarningText;
    QSpacerItem* FTitleRoom;
};

// Every date box of the program that shows dates in OldFormat takes the shown form now
// (a change of language).
void FollowShownDateForm(const QString& OldFormat);

// The one shared instance, made again when it is missing.
TfrmInputDate* frmInputDate();
