#pragma once
// The define-breed dialog: one breed's local name, adult weights and blood type in a
// two-column property grid. The caller sets Breed and ActiveCountry, then runs exec().

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;
class QTableWidget;
class TBreed;

class TfrmDefineBreed : public QDialog {
    Q_OBJECT
public:
    enum TRow { rowName, rowMaleWeight, rowFemaleWeight, rowBloodType, rowCount };
    // The accepted weight range, kilograms, both ends included.
    static constexpr double KMinAdultWeight = 100.0;
    static constexpr double KMaxAdultWeight = 1200.0;

    explicit TfrmDefineBreed(QWidget* parent = nullptr);

    TBreed* Breed = nullptr; // not owned
    int ActiveCountry = 44;

    QGroupBox* gbBreed;
    QTableWidget* vlBreed;
    QComboBox* cbBloodType; // the editor of the blood-type row
    QPushButton* btnSave;
    QPushButton* btnCancel;

    // Fills the grid from Breed (done when the dialog is shown).
    void FillGrid();
    // Checks the grid and, only when every check passed, stores it in Breed and accepts.
    // A failed check shows its message and leaves the dialog open and Breed unchanged.
    void btnSaveClick();
    void btnCancelClick();
    // The text of a row's value.
    QString RowValue(TRow Row) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ClearGrid();
};
