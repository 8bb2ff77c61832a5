#include "uHorseMealSheet.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseFeeding.h"
#include "register/notify/uRegisterNotifier.h"
#include "register/stable/uStable.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Amounts closer than this count as equal (sums of decimal steps).
constexpr double KEpsilon = 1e-9;

QString Padded(double Value, int Decimals, int Width)
{
    return QString::number(Value, 'f', Decimals).rightJustified(Width, u' ');
}

QString DistributedText(double Kilo, bool VitMinType)
{
    return QString::number(Kilo, 'f', VitMinType ? 4 : 2).trimmed();
}

} // namespace

// ---- the bookkeeping ---------------------------------------------------------------------------

bool THorseMealSheet::Refresh()
{
    FFeedIDs.clear();
    if (!FHorse || !FHorse->OwnerStablePtr || FHorse->OwnerStablePtr->NumberOfMeals <= 0)
        return false;
    if (FHorse->NumberOfMeals != FHorse->OwnerStablePtr->NumberOfMeals) {
        FHorse->SyncToStableMealHours();
        RegisterNotifier().NotifyHorseChanged(FHorse, THorseChange::Ration);
    }
    const int n = MealCount();
    for (int id : FHorse->FeedList->FeedIDs()) {
        TFeedInfo* entry = FHorse->FeedList->GetInfo(id);
        if (!entry)
            continue;
        while (entry->Meals.size() < n)
            entry->Meals << QStringLiteral("0");
        // Slots beyond the shown meals are empty, so that no hidden meal counts.
        entry->TempMealAllocations.fill(0.0);
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            entry->TempMealAllocations[i] = StoredMealValue(entry->Meals.at(i));
            sum += entry->TempMealAllocations[i];
        }
        entry->NotYetFed = entry->Kilo() - sum;
        if (entry->NotYetFed < -KEpsilon) {
            entry->NotYetFed = entry->Kilo();
            entry->TempMealAllocations.fill(0.0);
        } else if (entry->NotYetFed < 0) {
            entry->NotYetFed = 0;
        }
    }
    FHorse->FeedList->GetFeedIDsTypeSortedAsIDList(FFeedIDs);
    // Entries whose feeds the collection does not know give empty rows at the end.
    for (int i = FFeedIDs.size(); i < FHorse->FeedList->Count(); ++i)
        FFeedIDs << 0;
    return true;
}

int THorseMealSheet::MealCount() const
{
    return FHorse ? std::clamp(FHorse->NumberOfMeals, 0, MealSlotCount) : 0;
}

int THorseMealSheet::FeedIDOfRow(int Row) const
{
    if (!FHorse || Row < 0 || Row >= FFeedIDs.size())
        return 0;
    const int id = FFeedIDs.at(Row);
    return id != 0 && FHorse->FeedList->HasFeedID(id) && FHorse->FeedList->FeedCollectionProperty(id) ? id : 0;
}

TFeedInfo* THorseMealSheet::Entry(int Row) const
{
    const int id = FeedIDOfRow(Row);
    return id ? FHorse->FeedList->GetInfo(id) : nullptr;
}

TFeedType THorseMealSheet::TypeOfRow(int Row) const
{
    const int id = FeedIDOfRow(Row);
    return id ? FHorse->FeedList->FeedCollectionProperty(id)->FeedType : hay;
}

bool THorseMealSheet::IsGrams(int Row) const { return FeedIDOfRow(Row) != 0 && IsAmountInGrams(TypeOfRow(Row)); }

double THorseMealSheet::MealSum(const TFeedInfo& Entry) const
{
    double sum = 0;
    for (int i = 0; i < MealCount(); ++i)
        sum += Entry.TempMealAllocations[i];
    return sum;
}

QString THorseMealSheet::FeedName(int Row) const
{
    const int id = FeedIDOfRow(Row);
    return id ? FHorse->FeedList->FeedCollectionProperty(id)->FeedName : QString();
}

QString THorseMealSheet::NotYetFedText(int Row) const
{
    const TFeedInfo* e = Entry(Row);
    if (!e)
        return QString();
    return IsGrams(Row) ? Padded(e->NotYetFed * 1000, 0, 5) : Padded(e->NotYetFed, 3, 7);
}

QString THorseMealSheet::UnitText(int Row) const
{
    if (!Entry(Row))
        return QString();
    return IsGrams(Row) ? QStringLiteral("    g") : QStringLiteral("   kg");
}

QString THorseMealSheet::MealMask(int Row) const
{
    switch (TypeOfRow(Row)) {
    case concentrate:
        return QStringLiteral("###.##");
    case vitminmix:
        return QStringLiteral("###");
    default:
        return QStringLiteral("####.#");
    }
}

QString THorseMealSheet::MealText(int Row, int Meal) const
{
    const TFeedInfo* e = Entry(Row);
    if (!e || Meal < 0 || Meal >= MealCount())
        return QString();
    const double kilo = e->TempMealAllocations[Meal];
    const QString mask = MealMask(Row);
    if (IsGrams(Row))
        return QString::number(std::llround(kilo * 1000));
    return QString::number(kilo, 'f', mask.size() - mask.indexOf(u'.') - 1);
}

std::optional<double> THorseMealSheet::ParseMealCell(const QString& Text, const QString& Mask)
{
    const int point = Mask.indexOf(u'.');
    const int whole = point < 0 ? Mask.size() : point;
    const int decimals = point < 0 ? 0 : Mask.size() - point - 1;
    QString pattern = QStringLiteral("^\\s*(\\d{0,%1})").arg(whole);
    if (decimals > 0)
        pattern += QStringLiteral("(?:[.,](\\d{0,%1}))?").arg(decimals);
    pattern += QStringLiteral("\\s*$");
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(Text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString integer = m.captured(1);
    const QString fraction = decimals > 0 ? m.captured(2) : QString();
    if (integer.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    return (QStringLiteral("0") + integer + u'.' + fraction + u'0').toDouble();
}

QString THorseMealSheet::StoredMealText(double Kilo, bool VitMin)
{
    return VitMin ? Padded(Kilo, 3, 6) : Padded(Kilo, 2, 5);
}

double THorseMealSheet::StoredMealValue(const QString& Text)
{
    QString t = Text.trimmed();
    const int comma = t.indexOf(u',');
    if (comma >= 0)
        t[comma] = u'.';
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

void THorseMealSheet::StoreMeal(TFeedInfo& Entry, int Meal, const QString& Text)
{
    while (Entry.Meals.size() <= Meal)
        Entry.Meals << QStringLiteral("0");
    Entry.Meals[Meal] = Text;
}

void THorseMealSheet::TellChange(const TFeedInfo& Entry, const QStringList& Before)
{
    if (FHorse && Entry.Meals != Before)
        RegisterNotifier().NotifyHorseChanged(FHorse, THorseChange::Ration);
}

std::optional<QString> THorseMealSheet::SetMeal(int Row, int Meal, double Value)
{
    TFeedInfo* e = Entry(Row);
    if (!e || Meal < 0 || Meal >= MealCount())
        return std::nullopt;
    const QStringList before = e->Meals;
    const bool grams = IsGrams(Row);
    const double restBefore = e->NotYetFed;
    e->TempMealAllocations[Meal] = grams ? Value / 1000 : Value;
    const double sum = MealSum(*e);
    std::optional<QString> message;
    if (sum > e->Kilo() + KEpsilon) {
        message = FeedName(Row) + QStringLiteral(" - ") + TranslateText(QStringLiteral("RemainingAmountGivenTxt")) +
                  QStringLiteral(": ") +
                  (grams ? QString::number(restBefore * 1000, 'f', 0) + QStringLiteral(" g")
                         : QString::number(restBefore, 'f', 3) + QStringLiteral(" kg"));
        e->TempMealAllocations[Meal] = std::max(0.0, e->Kilo() - (sum - e->TempMealAllocations[Meal]));
        e->NotYetFed = 0;
    } else {
        e->NotYetFed = std::max(0.0, e->Kilo() - sum);
    }
    StoreMeal(*e, Meal, StoredMealText(e->TempMealAllocations[Meal], grams));
    TellChange(*e, before);
    return message;
}

bool THorseMealSheet::Spin(int Row, int Meal, bool Up)
{
    TFeedInfo* e = Entry(Row);
    if (!e || Meal < 0 || Meal >= MealCount())
        return false;
    const QStringList before = e->Meals;
    e->SetSelected(true);
    const double step = SpinnerStep(TypeOfRow(Row));
    double& meal = e->TempMealAllocations[Meal];
    if (Up) {
        const double move = e->NotYetFed - step > KEpsilon ? step : e->NotYetFed;
        meal += move;
        e->NotYetFed = std::max(0.0, e->NotYetFed - move);
        if (e->NotYetFed < KEpsilon)
            e->NotYetFed = 0;
    } else {
        const double move = meal - step > KEpsilon ? step : meal;
        meal = std::max(0.0, meal - move);
        if (meal < KEpsilon)
            meal = 0;
        e->NotYetFed += move;
    }
    StoreMeal(*e, Meal, StoredMealText(meal, IsGrams(Row)));
    TellChange(*e, before);
    return true;
}

void THorseMealSheet::DistributeEqually(int Row)
{
    TFeedInfo* e = Entry(Row);
    const int n = MealCount();
    if (!e || n == 0)
        return;
    const QStringList before = e->Meals;
    const double share = e->NotYetFed / n;
    const bool vitMinType = TypeOfRow(Row) == vitminmix;
    for (int i = 0; i < n; ++i) {
        e->TempMealAllocations[i] += share;
        StoreMeal(*e, i, DistributedText(e->TempMealAllocations[i], vitMinType));
    }
    e->NotYetFed = 0;
    TellChange(*e, before);
}

void THorseMealSheet::GiveRest(int Row, int Meal)
{
    TFeedInfo* e = Entry(Row);
    if (!e || Meal < 0 || Meal >= MealCount())
        return;
    const QStringList before = e->Meals;
    e->TempMealAllocations[Meal] += e->NotYetFed;
    StoreMeal(*e, Meal, DistributedText(e->TempMealAllocations[Meal], TypeOfRow(Row) == vitminmix));
    e->NotYetFed = 0;
    TellChange(*e, before);
}

void THorseMealSheet::Reset(int Row)
{
    TFeedInfo* e = Entry(Row);
    if (!e || MealCount() == 0)
        return;
    const QStringList before = e->Meals;
    for (int i = 0; i < MealCount(); ++i) {
        e->TempMealAllocations[i] = 0;
        StoreMeal(*e, i, QStringLiteral("0"));
    }
    e->NotYetFed = e->Kilo();
    TellChange(*e, before);
}

THorseMealSheet::TButtonStates THorseMealSheet::ButtonsOnRowEntered(int Row) const
{
    const TFeedInfo* e = Entry(Row);
    if (!e)
        return {};
    return {std::abs(e->NotYetFed - e->Kilo()) < KEpsilon, e->NotYetFed > KEpsilon};
}

THorseMealSheet::TButtonStates THorseMealSheet::ButtonsAfterChange(int Row) const
{
    const TFeedInfo* e = Entry(Row);
    const bool left = e && e->NotYetFed > KEpsilon;
    return {left, left};
}

// ---- the grids' model ----------------------------------------------------------------------------

THorseMealSheetModel::THorseMealSheetModel(THorseMealSheet& Sheet, TGrid Grid, QObject* Parent)
    : QAbstractTableModel(Parent), FSheet(Sheet), FGrid(Grid)
{
}

void THorseMealSheetModel::Reload()
{
    beginResetModel();
    endResetModel();
}

void THorseMealSheetModel::ValuesChanged()
{
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int THorseMealSheetModel::rowCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : FSheet.RowCount();
}

int THorseMealSheetModel::columnCount(const QModelIndex& Parent) const
{
    if (Parent.isValid())
        return 0;
    return FGrid == grFeeds ? int(colFeedsCount) : FSheet.MealCount();
}

QVariant THorseMealSheetModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid() || FSheet.FeedIDOfRow(Index.row()) == 0)
        return QVariant();
    const int row = Index.row();
    if (FGrid == grMeals) {
        if (Role == MaskRole)
            return FSheet.MealMask(row);
        if (Role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (Role == Qt::DisplayRole || Role == Qt::EditRole || Role == Qt::AccessibleTextRole)
            return FSheet.MealText(row, Index.column());
        return QVariant();
    }
    if (Role == Qt::TextAlignmentRole && Index.column() != colName)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (Role != Qt::DisplayRole && Role != Qt::AccessibleTextRole)
        return QVariant();
    switch (Index.column()) {
    case colName:
        return FSheet.FeedName(row);
    case colNotYetFed:
        return Role == Qt::AccessibleTextRole ? FSheet.NotYetFedText(row).trimmed() : FSheet.NotYetFedText(row);
    case colUnit:
        return Role == Qt::AccessibleTextRole ? FSheet.UnitText(row).trimmed() : FSheet.UnitText(row);
    default:
        return QVariant();
    }
}

QVariant THorseMealSheetModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    if (FGrid == grMeals)
        return TranslateText(QStringLiteral("FeedingTxt")) + u' ' + QString::number(Section + 1);
    switch (Section) {
    case colName:
        return TranslateText(QStringLiteral("FeedNameTxt"));
    case colNotYetFed:
        return TranslateText(QStringLiteral("NotDistributedTxt"));
    default:
        return QString();
    }
}

Qt::ItemFlags THorseMealSheetModel::flags(const QModelIndex& Index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(Index);
    if (FGrid == grMeals && Index.isValid() && FSheet.FeedIDOfRow(Index.row()) != 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool THorseMealSheetModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (FGrid != grMeals || Role != Qt::EditRole || !Index.isValid() || FSheet.FeedIDOfRow(Index.row()) == 0)
        return false;
    const std::optional<double> v = Value.typeId() == QMetaType::QString
                                         ? THorseMealSheet::ParseMealCell(Value.toString(), FSheet.MealMask(Index.row()))
                                         : std::optional<double>(Value.toDouble());
    if (!v || *v < 0)
        return false;
    const std::optional<QString> message = FSheet.SetMeal(Index.row(), Index.column(), *v);
    ValuesChanged();
    if (message)
        UserNotifier().ShowMessage(*message);
    return true;
}
