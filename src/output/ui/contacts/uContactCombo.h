#pragma once
// An editable drop-down box for picking a contact by name: as the user types, the list
// narrows to the names of ContactNameList() holding the typed text; closing the list or
// leaving the box puts a trimmed name into the edit part. Enter is kept from the dialog.

#include <QComboBox>

class TContactComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TContactComboBox(QWidget* parent = nullptr);

    // The names of ContactNameList() holding Filter (A to Z compared without case), in
    // list order; all names for an empty filter.
    static QStringList FilteredNames(const QString& Filter);

    void showPopup() override;
    void hidePopup() override;

    bool InternalUpdate() const { return FInternalUpdate; }
    bool JustClosedUp() const { return FJustClosedUp; }

signals:
    // The text changed by typing or by a choice from the list.
    void ContactTextChanged(const QString& Text);
    // The list closed; the edit part holds the chosen or trimmed name.
    void CloseUp();
    // The box was left; the edit part holds the trimmed name.
    void Exit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTextChanged(const QString& Text);
    void FinishCloseUp();
    // Refills the list with the names holding Filter and puts Text back, caret at its end.
    void RefillKeepingText(const QString& Filter, const QString& Text);

    bool FInternalUpdate = false;
    bool FJustClosedUp = false;
};
