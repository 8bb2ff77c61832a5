#pragma once
// The shared pick-one-text dialog, and a developer's diagnostic list window.
//
// TfrmPickFromStringList: the caller sets SelectOneElementText, the caption and the
// list's items, shows it modally and reads SelectedString after QDialog::Accepted.
// Activating an item (double-click or Enter) picks it; Cancel keeps the previous
// SelectedString.

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TfrmPickFromStringList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPickFromStringList(QWidget* parent = nullptr);

    // Hint, Cancel caption and header line (run when the dialog is shown).
    void Oversett();

    QString SelectedString;
    QString SelectOneElementText;

    QLabel* lblSelectOneElement;
    QPushButton* btnCancel;
    QListWidget* lbSelectionStrings;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ItemActivated(QListWidgetItem* item);
};

// The one shared instance, made again when it is missing.
TfrmPickFromStringList* frmPickFromStringList();

// A modeless window that lists texts, for developers. Its combo box draws each item as
// the picture of the same index from ImageList (when there is one) followed by the text.
class TfrmTestStringsInListbox : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTestStringsInListbox(QWidget* parent = nullptr);

    // Shows the window with the list emptied and then holding AString, or every line of
    // AStringList in order.
    void ShowString(const QString& AString);
    void ShowString(const QStringList& AStringList);

    QListWidget* lbShowStr;
    QPushButton* btnClose;
    QComboBox* cbDrawTest;

private:
    QList<QPixmap> FImageList;
};
