#pragma once
// A grid cell's number editor that takes only what the cell's mask allows: each "#" a
// digit, "." the decimal point (typed as "." or ","), e.g. "####.##". The model gives the
// mask under its mask role and takes the typed text as it stands.

#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

// The pattern of the texts a mask allows: "###.##" → up to three digits, then optionally a
// point or comma and up to two digits.
QString MaskedNumberPattern(const QString& Mask);

class TMaskedCellDelegate final : public QStyledItemDelegate {
public:
    // Editors are named EditorName; the mask is read from the index under MaskRole.
    TMaskedCellDelegate(const QString& EditorName, int MaskRole, QObject* Parent);

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

    // Enter commits the edit and closes the editor; when set, this runs once the key event
    // has returned (e.g. the next row made the current one).
    std::function<void()> EnterPressed;
    // The editor open now closed without taking what was typed in it.
    void DropOpenEditor();

protected:
    bool eventFilter(QObject* Editor, QEvent* Event) override;

private:
    QString FEditorName;
    int FMaskRole;
    mutable QPointer<QWidget> FOpen; // the editor last made, while it lives
};
