#pragma once
// A grid cell's number editor that takes only what the cell's mask allows: each "#" a
// digit, "." the decimal point (typed as "." or ","), e.g. "####.##". The model gives the
// mask under its mask role and takes the typed text as it stands; an editor nothing was
// typed into commits nothing, and what is typed stays while the grid is shown anew.

#include <QStyledItemDelegate>

#include <functional>

// The pattern of the texts a mask allows: "###.##" → up to three digits, then optionally a
// point or comma and up to two digits.
QString MaskedNumberPattern(const QString& Mask);

class TMaskedCellDelegate final : public QStyledItemDelegate {
public:
    // Editors are named EditorName; the mask is read from the index under MaskRole. Parent
    // is the view the delegate edits in.
    TMaskedCellDelegate(const QString& EditorName, int MaskRole, QObject* Parent);

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

    // When set: runs after Enter's edit has been committed and its editor closed (e.g. the
    // next row made the current one), and the Enter goes no further.
    std::function<void()> EnterPressed;
    // The editor open in the view now closed without taking what was typed in it.
    void DropOpenEditor();

protected:
    bool eventFilter(QObject* Editor, QEvent* Event) override;

private:
    QString FEditorName;
    int FMaskRole;
};
