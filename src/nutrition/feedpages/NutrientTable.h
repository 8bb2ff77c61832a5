#pragma once
// The nutrient tables of the feed windows: one table model over a list of nutrients
// (name, value, unit), whose values, colours and edit rules come from its page's rules.
// The grid that shows it is built in feedwindows/common/NutrientTableWidgets.

#include "nutrition/feedpages/uFeedListWindow.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <QStringList>

// What a nutrient table asks of its page.
class INutrientTableRules {
public:
    virtual ~INutrientTableRules() = default;
    virtual double NutrientValue(const QString& Key) const = 0;
    virtual TNutrientCellColours NutrientColours(const QString& Key) const = 0;
    // Whether the value of Key may be edited now (may tell the user why not).
    virtual bool BeginNutrientEdit(const QString& Key) = 0;
    virtual void DoneNutrientEdit(const QString& Key, double Value) = 0;
    // The colour's meaning in words, for the value cell's accessible description.
    virtual QString NutrientStateText(const QString& /*Key*/) const { return {}; }
    // Text after the unit of Key's unit cell.
    virtual QString NutrientUnitSuffix(const QString& /*Key*/) const { return {}; }
    // The heading of the value column (none by default).
    virtual QString ValueHeading() const { return {}; }
};

// The locale of numbers the user types and reads (the program's decimal separator).
QLocale ProgramNumberLocale();
// Decimals of Key's value cells: the feed display decimals, at least 1.
int NutrientValueDecimals(const QString& Key);

class TNutrientTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { colName, colValue, colUnit, colCount };

    TNutrientTableModel(INutrientTableRules& Rules, QObject* Parent = nullptr);

    // The nutrients shown, one row each.
    void SetKeys(const QStringList& Keys);
    const QStringList& Keys() const { return FKeys; }
    QString KeyOfRow(int Row) const { return FKeys.value(Row); }
    // Everything read again (values, colours, names).
    void Refresh();

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    // An edited value (text or number) goes to the rules.
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
    // Whether the value cell of Row may be edited now (asks the rules).
    bool BeginEdit(int Row);
    // Read-only: nothing is edited.
    bool ReadOnly = false;

private:
    INutrientTableRules& FRules;
    QStringList FKeys;
};
