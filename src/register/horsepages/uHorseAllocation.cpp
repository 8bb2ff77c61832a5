#include "uHorseAllocation.h"

#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseFeeding.h"
#include "register/horsepages/uHorseRationCommands.h"
#include "register/notify/uRegisterNotifier.h"

#include <cmath>

THorseAllocationModel::THorseAllocationModel(QObject* Parent) : QAbstractTableModel(Parent)
{
    connect(&RegisterNotifier(), &TRegisterNotifier::RationChanged, this, [this](THorse* Horse) {
        if (Horse && Horse == FHorse)
            RationChanged();
    });
}

void THorseAllocationModel::SetHorse(THorse* Horse)
{
    FHorse = Horse;
    Refresh();
}

void THorseAllocationModel::Refresh()
{
    beginResetModel();
    FFeedIDs.clear();
    FRows = 0;
    if (FHorse && FHorse->FeedList) {
        FHorse->FeedList->GetFeedIDsTypeSortedAsIDList(FFeedIDs);
        FRows = FHorse->FeedList->Count();
    }
    endResetModel();
}

void THorseAllocationModel::AmountsChanged()
{
    if (FRows > 0)
        emit dataChanged(index(0, 0), index(FRows - 1, colCount - 1));
}

void THorseAllocationModel::RationChanged()
{
    QList<int> ids;
    FHorse->FeedList->GetFeedIDsTypeSortedAsIDList(ids);
    // Sizes first: two empty lists compare through memcmp with null data in this Qt.
    if (ids.size() != FFeedIDs.size() || (!ids.isEmpty() && ids != FFeedIDs) || FHorse->FeedList->Count() != FRows)
        Refresh();
    else
        AmountsChanged();
}

int THorseAllocationModel::FeedIDOfRow(int Row) const
{
    if (!FHorse || Row < 0 || Row >= FFeedIDs.size())
        return 0;
    const int id = FFeedIDs.at(Row);
    // A feed removed meanwhile, or one the collection no longer knows, has no row.
    return FHorse->FeedList->HasFeedID(id) && FHorse->FeedList->FeedCollectionProperty(id) ? id : 0;
}

int THorseAllocationModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : FRows; }

int THorseAllocationModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : colCount; }

QVariant THorseAllocationModel::data(const QModelIndex& Index, int Role) const
{
    const int id = FeedIDOfRow(Index.row());
    if (!Index.isValid() || id == 0)
        return QVariant();
    const TFeedProperties* p = FHorse->FeedList->FeedCollectionProperty(id);
    const bool grams = IsAmountInGrams(p->FeedType);
    const double kilo = FHorse->FeedList->GetKilo(id);
    if (Role == FeedIDRole)
        return id;
    if (Role == MaskRole)
        return grams ? QStringLiteral("####") : QStringLiteral("####.##");
    if (Role == Qt::TextAlignmentRole && Index.column() == colAmount)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (Role != Qt::DisplayRole && Role != Qt::EditRole && Role != Qt::AccessibleTextRole)
        return QVariant();
    switch (Index.column()) {
    case colName:
        return p->FeedName;
    case colAmount:
        if (grams)
            return QString::number(std::llround(kilo * 1000));
        return QString::number(kilo, 'f', 2).replace(u'.', GFormatSettings().DecimalSeparator);
    case colUnit:
        return grams ? QStringLiteral("  g") : QStringLiteral(" kg");
    default:
        return QVariant();
    }
}

QVariant THorseAllocationModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Role != Qt::DisplayRole)
        return QVariant();
    if (Orientation == Qt::Vertical)
        return Section + 1;
    switch (Section) {
    case colName:
        return TranslateText(QStringLiteral("FeedTxt"));
    case colAmount:
        return TranslateText(QStringLiteral("ProvidedTxt"));
    default:
        return QString();
    }
}

Qt::ItemFlags THorseAllocationModel::flags(const QModelIndex& Index) const
{
    if (!Index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Index.column() == colAmount && FeedIDOfRow(Index.row()) != 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool THorseAllocationModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (Role != Qt::EditRole || Index.column() != colAmount)
        return false;
    const int id = FeedIDOfRow(Index.row());
    if (id == 0)
        return false;
    const bool grams = IsAmountInGrams(FHorse->FeedList->FeedCollectionProperty(id)->FeedType);
    const std::optional<double> kilo = ParseAllocationAmount(Value.toString(), grams);
    return kilo && SetRationAmount(*FHorse, id, *kilo);
}

THorseAllocationViewModel::THorseAllocationViewModel(THorseAllocationModel* Source, const QString& NameHeadingKey,
                                                     QObject* Parent)
    : QIdentityProxyModel(Parent), FSource(Source), FNameHeadingKey(NameHeadingKey)
{
    setSourceModel(Source);
}

QVariant THorseAllocationViewModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation == Qt::Horizontal && Section == THorseAllocationModel::colName && Role == Qt::DisplayRole)
        return TranslateText(FNameHeadingKey);
    return QIdentityProxyModel::headerData(Section, Orientation, Role);
}
