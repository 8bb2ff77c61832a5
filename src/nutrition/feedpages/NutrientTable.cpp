/*
 * Implements the nutrient table model: each row is a nutrient key given by SetKeys, and every
 * cell's value, colour, state text, unit suffix and the value heading are read from the page's
 * INutrientTableRules each time the view asks. Names and units come from the global nutrient
 * organizer when it exists; without it the key is shown as the name and the unit is empty. An edit
 * passes BeginEdit, where the rules may refuse, then setData parses the input and hands the number
 * to DoneNutrientEdit, after which the whole table is re-read.
 */
#include "NutrientTable.h"

#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/nutrients/NutrientOrganizer.h"

#include <algorithm>

QLocale ProgramNumberLocale()
{
    // A comma separator selects the German locale, so 12.5 reads "12,5"; any other separator falls
    // back to the C locale with a point.
    QLocale locale = GFormatSettings().DecimalSeparator == u',' ? QLocale(QLocale::German) : QLocale::c();
    // Group separators are neither written nor accepted, so 1234.5 shows as "1234,5" and not
    // "1.234,5".
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

int NutrientValueDecimals(const QString& Key)
{
    // Without an organizer 2 decimals are used; the max makes a setting of 0 show 3.0 rather than
    // 3.
    const int decimals = GNutrientOrganizer() ? GNutrientOrganizer()->GetFeedDisplayDecimals(Key) : 2;
    return std::max(decimals, 1);
}

// ---- the model ----------------------------------------------------------------------------

TNutrientTableModel::TNutrientTableModel(INutrientTableRules& Rules, QObject* Parent)
    : QAbstractTableModel(Parent), FRules(Rules)
{
}

void TNutrientTableModel::SetKeys(const QStringList& Keys)
{
    // A reset rather than dataChanged, because the number of rows changes with the keys.
    beginResetModel();
    FKeys = Keys;
    endResetModel();
}

void TNutrientTableModel::Refresh()
{
    // With no keys, index(rowCount() - 1, …) would be invalid, so only the header is signalled,
    // since its value heading comes from the rules.
    if (!FKeys.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, colCount - 1));
    emit headerDataChanged(Qt::Horizontal, 0, colCount - 1);
}

int TNutrientTableModel::rowCount(const QModelIndex& Parent) const
{
    // A flat table: a valid parent has no child rows.
    return Parent.isValid() ? 0 : static_cast<int>(FKeys.size());
}

int TNutrientTableModel::columnCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : colCount;
}

QVariant TNutrientTableModel::data(const QModelIndex& Index, int Role) const
{
    // An index beyond the keys, such as one kept from before SetKeys, gives no data.
    if (!Index.isValid() || Index.row() >= FKeys.size())
        return {};
    const QString key = FKeys.at(Index.row());
    switch (Role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (Index.column()) {
        case colName:
            return GNutrientOrganizer() ? GNutrientOrganizer()->GetName(key) : key;
        case colValue:
            // For example 12.5 with 2 decimals and a comma separator reads "12,50".
            return ProgramNumberLocale().toString(FRules.NutrientValue(key), 'f', NutrientValueDecimals(key));
        case colUnit:
            // The leading spaces set the unit apart from the right-aligned value.
            return QStringLiteral("   ") + (GNutrientOrganizer() ? GNutrientOrganizer()->GetUnit(key) : QString()) +
                   FRules.NutrientUnitSuffix(key);
        }
        break;
    case Qt::EditRole:
        // The raw double, so an editor starts from the full value and not from the rounded text.
        if (Index.column() == colValue)
            return FRules.NutrientValue(key);
        break;
    case Qt::BackgroundRole: {
        const TNutrientCellColours colours = FRules.NutrientColours(key);
        if (Index.column() == colValue)
            return colours.Value;
        // The name and unit cells share the name colour.
        return colours.Name;
    }
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        if (Index.column() == colValue)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case Qt::AccessibleDescriptionRole:
        if (Index.column() == colValue)
            return FRules.NutrientStateText(key);
        break;
    default:
        break;
    }
    return {};
}

QVariant TNutrientTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    switch (Section) {
    case colName:
        return TranslateText(QStringLiteral("NutrientTxt"));
    case colValue:
        return FRules.ValueHeading();
    case colUnit:
        return TranslateText(QStringLiteral("UnitTxt"));
    }
    return {};
}

Qt::ItemFlags TNutrientTableModel::flags(const QModelIndex& Index) const
{
    if (!Index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the value column can be edited, and none while ReadOnly is set.
    if (Index.column() == colValue && !ReadOnly)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TNutrientTableModel::BeginEdit(int Row)
{
    // A read-only table or a row outside the keys refuses without asking the rules.
    if (ReadOnly || Row < 0 || Row >= FKeys.size())
        return false;
    return FRules.BeginNutrientEdit(FKeys.at(Row));
}

bool TNutrientTableModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (Role != Qt::EditRole || !Index.isValid() || Index.column() != colValue || Index.row() >= FKeys.size())
        return false;
    double number = 0.0;
    bool ok = false;
    // Typed text: the decimal point as "." or ",".
    if (Value.typeId() == QMetaType::QString)
        number = QLocale::c().toDouble(Value.toString().trimmed().replace(u',', u'.'), &ok);
    else
        number = Value.toDouble(&ok);
    // Input that does not parse, such as "1,2,3" which becomes "1.2.3", never reaches the rules.
    if (!ok)
        return false;
    // For example the text " 2,5 " arrives here as 2.5.
    FRules.DoneNutrientEdit(FKeys.at(Index.row()), number);
    // Another row may change with it (Protein fills the amino acids).
    Refresh();
    return true;
}
