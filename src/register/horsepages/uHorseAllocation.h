#pragma once
// The allocation grid's model: one row per feed of the horse's ration in feed-type order
// (feeds the working collection does not know give empty rows at the end), columns feed
// name, amount and unit. Amounts of vitamin-mineral feeds are shown and typed in whole
// grams, all others in kilograms; the ration always stores kilograms. A typed amount
// outside the mask's range is refused and changes nothing; an accepted one goes through
// the ration's command (SetRationAmount), which tells the views. The model follows its
// horse's ration changes itself: new rows when the feeds changed, else the cells anew.

#include <QAbstractTableModel>
#include <QIdentityProxyModel>
#include <QList>
#include <QPointer>

class THorse;

class THorseAllocationModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { colName, colAmount, colUnit, colCount };
    // The amount cell's picture mask: "####" (grams) or "####.##" (kilograms).
    static constexpr int MaskRole = Qt::UserRole + 1;
    // The row's feed ID; 0 for a row without a known feed.
    static constexpr int FeedIDRole = Qt::UserRole + 2;

    explicit THorseAllocationModel(QObject* Parent = nullptr);

    // The horse whose ration the grid shows (not owned); null shows nothing.
    void SetHorse(THorse* Horse);
    THorse* Horse() const { return FHorse; }
    // Rows read again from the ration.
    void Refresh();
    // Every cell shown again (the amounts changed elsewhere).
    void AmountsChanged();
    // The known feed of Row; 0 for none.
    int FeedIDOfRow(int Row) const;

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    // Takes the typed text (or a number in the cell's unit); false and nothing changed
    // for a refused entry.
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;

private:
    // The horse's ration changed: rows anew when its feeds differ from the rows, else cells.
    void RationChanged();

    THorse* FHorse = nullptr;
    QList<int> FFeedIDs;
    int FRows = 0;
};

// A grid over an allocation model with a name heading of its own (the exercise page's).
class THorseAllocationViewModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    // NameHeadingKey: the translation key of the feed name column's heading.
    THorseAllocationViewModel(THorseAllocationModel* Source, const QString& NameHeadingKey, QObject* Parent = nullptr);

    THorseAllocationModel* Allocation() const { return FSource; }
    // The known feed of Row; 0 for none.
    int FeedIDOfRow(int Row) const { return FSource ? FSource->FeedIDOfRow(Row) : 0; }

    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

private:
    QPointer<THorseAllocationModel> FSource; // null once the source went first
    QString FNameHeadingKey;
};
