/*
 * Keeps each feed row's working meal split and undistributed rest for the horse's ration page, and
 * serves them to the two grid models. Refresh must run first: it builds FFeedIDs in type-sorted
 * order and FWorking, a vector parallel to it by index, from the entries' stored Meals texts.
 * Every edit (SetMeal, Spin, DistributeEqually, GiveRest, Reset) snapshots the stored texts,
 * changes the working amounts, writes the affected texts with StoreMeal and ends in Changed.
 * Changed copies the working amounts into the entry and sends a Ration change only when the stored
 * texts differ from the snapshot. The model reads cells through the sheet and sends typed meal
 * cells through ParseMealCell and SetMeal.
 */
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
#include <map>
#include <utility>

namespace {

// Amounts closer than this count as equal (sums of decimal steps).
constexpr double KEpsilon = 1e-9;

// rightJustified does not truncate by default, so a number longer than Width stays whole;
// Padded(1.5, 2, 5) gives " 1.50".
QString Padded(double Value, int Decimals, int Width)
{
    return QString::number(Value, 'f', Decimals).rightJustified(Width, u' ');
}

// Unpadded, unlike StoredMealText: four decimals for vitamin-mineral feeds, two otherwise, so
// 0.012 kg gives "0.0120". Used by DistributeEqually and GiveRest.
QString DistributedText(double Kilo, bool VitMinType)
{
    return QString::number(Kilo, 'f', VitMinType ? 4 : 2).trimmed();
}

} // namespace

// ---- the bookkeeping ---------------------------------------------------------------------------

bool THorseMealSheet::Refresh()
{
    // Cleared first so that a false return leaves no rows: RowCount is 0 and every row lookup
    // gives 0 or null.
    FFeedIDs.clear();
    FWorking.clear();
    if (!FHorse || !FHorse->OwnerStablePtr || FHorse->OwnerStablePtr->NumberOfMeals <= 0)
        return false;
    // The horse's meal count is brought in line with the stable before any split is read, and that
    // change of the ration is reported.
    if (FHorse->NumberOfMeals != FHorse->OwnerStablePtr->NumberOfMeals) {
        FHorse->SyncToStableMealHours();
        RegisterNotifier().NotifyHorseChanged(FHorse, THorseChange::Ration);
    }
    // Clamped to MealSlotCount, so n never exceeds the size of TWorking::Meals.
    const int n = MealCount();
    std::map<int, TWorking> byFeed;
    for (int id : FHorse->FeedList->FeedIDs()) {
        TFeedInfo* entry = FHorse->FeedList->GetInfo(id);
        if (!entry)
            continue;
        // Pads the stored texts with "0" so that every shown meal has a text to read and to
        // overwrite.
        while (entry->Meals.size() < n)
            entry->Meals << QStringLiteral("0");
        // The working split every meal plan shows: slots beyond the shown meals are empty,
        // and meals holding more than the day's amount count as nothing given.
        TWorking w;
        // The flag stays set until the first Changed on this row, which then rewrites the stored
        // texts to the amounts shown.
        w.CutBack = entry->SetTempMealAllocation(n);
        w.Meals = entry->TempMealAllocations;
        // The rest is the daily amount less the shown meals, never negative: 3 kg daily with meals
        // 1 and 1.5 leaves 0.5.
        w.NotYetFed = std::max(0.0, entry->Kilo() - MealSum(w));
        entry->NotYetFed = w.NotYetFed;
        // Keyed by feed ID, because the row order is only known after the type-sorted list below.
        byFeed[id] = w;
    }
    FHorse->FeedList->GetFeedIDsTypeSortedAsIDList(FFeedIDs);
    // Entries whose feeds the collection does not know give empty rows at the end.
    for (int i = FFeedIDs.size(); i < FHorse->FeedList->Count(); ++i)
        FFeedIDs << 0;
    // FWorking has one slot per row; rows with ID 0 or an ID not found in byFeed keep a zeroed
    // TWorking.
    FWorking.resize(FFeedIDs.size());
    for (int row = 0; row < FFeedIDs.size(); ++row)
        if (const auto it = byFeed.find(FFeedIDs.at(row)); it != byFeed.end())
            FWorking[row] = it->second;
    return true;
}

int THorseMealSheet::MealCount() const
{
    return FHorse ? std::clamp(FHorse->NumberOfMeals, 0, MealSlotCount) : 0;
}

int THorseMealSheet::FeedIDOfRow(int Row) const
{
    // A row counts only when its ID is nonzero, still in the feed list and has collection
    // properties. Every other accessor relies on this and returns empty or null otherwise.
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

THorseMealSheet::TWorking* THorseMealSheet::Working(int Row)
{
    // FWorking has the size of FFeedIDs after Refresh; the size check guards calls made before it.
    return Entry(Row) && Row < int(FWorking.size()) ? &FWorking[Row] : nullptr;
}

const THorseMealSheet::TWorking* THorseMealSheet::Working(int Row) const
{
    return Entry(Row) && Row < int(FWorking.size()) ? &FWorking[Row] : nullptr;
}

TFeedType THorseMealSheet::TypeOfRow(int Row) const
{
    const int id = FeedIDOfRow(Row);
    // Rows without a known feed fall back to hay, which gives them the "####.#" mask.
    return id ? FHorse->FeedList->FeedCollectionProperty(id)->FeedType : hay;
}

bool THorseMealSheet::IsGrams(int Row) const { return FeedIDOfRow(Row) != 0 && IsAmountInGrams(TypeOfRow(Row)); }

double THorseMealSheet::MealSum(const TWorking& Working) const
{
    double sum = 0;
    // Only the shown meals count; slots beyond MealCount are ignored.
    for (int i = 0; i < MealCount(); ++i)
        sum += Working.Meals[i];
    return sum;
}

QString THorseMealSheet::FeedName(int Row) const
{
    const int id = FeedIDOfRow(Row);
    return id ? FHorse->FeedList->FeedCollectionProperty(id)->FeedName : QString();
}

QString THorseMealSheet::NotYetFedText(int Row) const
{
    const TWorking* w = Working(Row);
    if (!w)
        return QString();
    // Grams are kilograms times 1000 with no decimals: 0.012 kg gives "   12", while 0.5 kg in the
    // kilogram form gives "  0.500".
    return IsGrams(Row) ? Padded(w->NotYetFed * 1000, 0, 5) : Padded(w->NotYetFed, 3, 7);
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
    const TWorking* w = Working(Row);
    if (!w || Meal < 0 || Meal >= MealCount())
        return QString();
    const double kilo = w->Meals[Meal];
    const QString mask = MealMask(Row);
    // Grams are rounded to whole numbers. Otherwise the decimals are those after the mask's point:
    // "###.##" gives 6 - 3 - 1 = 2, and "####.#" gives 1.
    if (IsGrams(Row))
        return QString::number(std::llround(kilo * 1000));
    return QString::number(kilo, 'f', mask.size() - mask.indexOf(u'.') - 1);
}

std::optional<double> THorseMealSheet::ParseMealCell(const QString& Text, const QString& Mask)
{
    // Digits before the point limit the whole part; digits after it limit the fraction. For
    // "###.##" the pattern accepts up to 3 digits, then optionally a point or comma and up to 2
    // digits, with surrounding spaces.
    const int point = Mask.indexOf(u'.');
    const int whole = point < 0 ? Mask.size() : point;
    const int decimals = point < 0 ? 0 : Mask.size() - point - 1;
    // No sign is accepted, so typed text never yields a negative value; "1234" fails against
    // "###.##".
    QString pattern = QStringLiteral("^\\s*(\\d{0,%1})").arg(whole);
    if (decimals > 0)
        pattern += QStringLiteral("(?:[.,](\\d{0,%1}))?").arg(decimals);
    pattern += QStringLiteral("\\s*$");
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(Text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString integer = m.captured(1);
    const QString fraction = decimals > 0 ? m.captured(2) : QString();
    // A bare separator such as "." matches the pattern but carries no digits, so it is rejected.
    if (integer.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // The added leading and trailing zeros let partial forms parse: ".5" becomes "0.50" = 0.5,
    // "5." becomes "05.0" = 5, and "12,5" becomes "012.50" = 12.5.
    return (QStringLiteral("0") + integer + u'.' + fraction + u'0').toDouble();
}

QString THorseMealSheet::StoredMealText(double Kilo, bool VitMin)
{
    // A vitamin-mineral meal keeps three decimals in width 6 (0.012 gives " 0.012"); any other
    // keeps two in width 5 (1.5 gives " 1.50").
    return VitMin ? Padded(Kilo, 3, 6) : Padded(Kilo, 2, 5);
}

double THorseMealSheet::StoredMealValue(const QString& Text)
{
    QString t = Text.trimmed();
    // Only the first comma is turned into a point, so "1,5" reads as 1.5.
    const int comma = t.indexOf(u',');
    if (comma >= 0)
        t[comma] = u'.';
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Text that is not a number, or is infinite or NaN, reads as 0.
    return ok && std::isfinite(v) ? v : 0.0;
}

void THorseMealSheet::StoreMeal(TFeedInfo& Entry, int Meal, const QString& Text)
{
    // Grows the list with "0" texts so that index Meal exists before it is written.
    while (Entry.Meals.size() <= Meal)
        Entry.Meals << QStringLiteral("0");
    Entry.Meals[Meal] = Text;
}

void THorseMealSheet::Changed(int Row, const QStringList& Before)
{
    TFeedInfo* e = Entry(Row);
    TWorking* w = Working(Row);
    if (!e || !w)
        return;
    // std::exchange clears CutBack, so the rewrite happens once. Only meals whose stored value
    // differs from the working amount by more than KEpsilon are rewritten.
    if (std::exchange(w->CutBack, false)) {
        const bool grams = IsGrams(Row);
        for (int i = 0; i < MealCount(); ++i)
            if (std::abs(StoredMealValue(e->Meals.value(i)) - w->Meals[i]) > KEpsilon)
                StoreMeal(*e, i, StoredMealText(w->Meals[i], grams));
    }
    e->TempMealAllocations = w->Meals;
    e->NotYetFed = w->NotYetFed;
    // Compared with the snapshot, so an edit that leaves every stored text unchanged sends no
    // notification.
    if (FHorse && e->Meals != Before)
        RegisterNotifier().NotifyHorseChanged(FHorse, THorseChange::Ration);
}

std::optional<QString> THorseMealSheet::SetMeal(int Row, int Meal, double Value)
{
    TFeedInfo* e = Entry(Row);
    TWorking* w = Working(Row);
    if (!e || !w || Meal < 0 || Meal >= MealCount())
        return std::nullopt;
    const QStringList before = e->Meals;
    const bool grams = IsGrams(Row);
    // Gram cells are converted to kilograms: 250 g becomes 0.25 kg.
    w->Meals[Meal] = grams ? Value / 1000 : Value;
    const double sum = MealSum(*w);
    std::optional<QString> message;
    // Example: 3 kg daily, the other meals hold 2 kg, and 1.5 kg is typed. The sum of 3.5 exceeds
    // 3, so the meal gets 3 - 2 = 1 kg and the message ends "1.000 kg".
    if (sum > e->Kilo() + KEpsilon) {
        // The meal takes what the other meals leave, and the message says that amount.
        const double rest = std::max(0.0, e->Kilo() - (sum - w->Meals[Meal]));
        message = FeedName(Row) + QStringLiteral(" - ") + TranslateText(QStringLiteral("RemainingAmountGivenTxt")) +
                  QStringLiteral(": ") +
                  (grams ? QString::number(rest * 1000, 'f', 0) + QStringLiteral(" g")
                         : QString::number(rest, 'f', 3) + QStringLiteral(" kg"));
        w->Meals[Meal] = rest;
        w->NotYetFed = 0;
    } else {
        w->NotYetFed = std::max(0.0, e->Kilo() - sum);
    }
    // A meal that keeps its amount (a typed amount cut back to it) keeps its stored text.
    if (Meal >= e->Meals.size() || std::abs(StoredMealValue(e->Meals.at(Meal)) - w->Meals[Meal]) > KEpsilon)
        StoreMeal(*e, Meal, StoredMealText(w->Meals[Meal], grams));
    Changed(Row, before);
    return message;
}

bool THorseMealSheet::Spin(int Row, int Meal, bool Up)
{
    TFeedInfo* e = Entry(Row);
    TWorking* w = Working(Row);
    if (!e || !w || Meal < 0 || Meal >= MealCount())
        return false;
    const QStringList before = e->Meals;
    e->SetSelected(true);
    const double step = SpinnerStep(TypeOfRow(Row));
    double& meal = w->Meals[Meal];
    if (Up) {
        // Moves up a full step only while more than a step is left; otherwise the whole rest. With
        // step 0.1 and rest 0.05, the meal gains 0.05 and the rest becomes 0.
        const double move = w->NotYetFed - step > KEpsilon ? step : w->NotYetFed;
        meal += move;
        w->NotYetFed = std::max(0.0, w->NotYetFed - move);
        if (w->NotYetFed < KEpsilon)
            w->NotYetFed = 0;
    } else {
        // Moves down a full step, or only what the meal holds, and puts that amount back into the
        // rest, so the meal never goes below 0.
        const double move = meal - step > KEpsilon ? step : meal;
        meal = std::max(0.0, meal - move);
        if (meal < KEpsilon)
            meal = 0;
        w->NotYetFed += move;
    }
    StoreMeal(*e, Meal, StoredMealText(meal, IsGrams(Row)));
    Changed(Row, before);
    return true;
}

void THorseMealSheet::DistributeEqually(int Row)
{
    TFeedInfo* e = Entry(Row);
    TWorking* w = Working(Row);
    const int n = MealCount();
    if (!e || !w || n == 0)
        return;
    const QStringList before = e->Meals;
    // The rest is split with no rounding: 1 kg over 3 meals adds 0.333… to each. Only the stored
    // text is cut to DistributedText's decimals, giving "0.33".
    const double share = w->NotYetFed / n;
    const bool vitMinType = TypeOfRow(Row) == vitminmix;
    for (int i = 0; i < n; ++i) {
        w->Meals[i] += share;
        StoreMeal(*e, i, DistributedText(w->Meals[i], vitMinType));
    }
    w->NotYetFed = 0;
    Changed(Row, before);
}

void THorseMealSheet::GiveRest(int Row, int Meal)
{
    TFeedInfo* e = Entry(Row);
    TWorking* w = Working(Row);
    if (!e || !w || Meal < 0 || Meal >= MealCount())
        return;
    const QStringList before = e->Meals;
    // The whole rest is added on top of what the meal already holds.
    w->Meals[Meal] += w->NotYetFed;
    StoreMeal(*e, Meal, DistributedText(w->Meals[Meal], TypeOfRow(Row) == vitminmix));
    w->NotYetFed = 0;
    Changed(Row, before);
}

void THorseMealSheet::Reset(int Row)
{
    TFeedInfo* e = Entry(Row);
    TWorking* w = Working(Row);
    if (!e || !w || MealCount() == 0)
        return;
    const QStringList before = e->Meals;
    for (int i = 0; i < MealCount(); ++i) {
        w->Meals[i] = 0;
        StoreMeal(*e, i, QStringLiteral("0"));
    }
    // After a reset the whole daily amount is undistributed again.
    w->NotYetFed = e->Kilo();
    Changed(Row, before);
}

THorseMealSheet::TButtonStates THorseMealSheet::ButtonsOnRowEntered(int Row) const
{
    const TFeedInfo* e = Entry(Row);
    const TWorking* w = Working(Row);
    if (!e || !w)
        return {};
    // "Distribute equally" is offered only while the rest equals the daily amount, meaning every
    // meal is empty; "give the rest" is offered while anything is left. A row without a known feed
    // gets both false.
    return {std::abs(w->NotYetFed - e->Kilo()) < KEpsilon, w->NotYetFed > KEpsilon};
}

THorseMealSheet::TButtonStates THorseMealSheet::ButtonsAfterChange(int Row) const
{
    const TWorking* w = Working(Row);
    const bool left = w && w->NotYetFed > KEpsilon;
    return {left, left};
}

// ---- the grids' model ----------------------------------------------------------------------------

THorseMealSheetModel::THorseMealSheetModel(THorseMealSheet& Sheet, TGrid Grid, QObject* Parent)
    : QAbstractTableModel(Parent), FSheet(Sheet), FGrid(Grid)
{
}

void THorseMealSheetModel::Reload()
{
    // An empty reset pair makes views query rowCount and columnCount again after Refresh.
    beginResetModel();
    endResetModel();
}

void THorseMealSheetModel::ValuesChanged()
{
    // Guarded because an empty grid has no valid corner index; one signal covers the whole grid.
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
    // The feeds grid has the fixed colFeedsCount columns; the meals grid has one column per shown
    // meal.
    return FGrid == grFeeds ? int(colFeedsCount) : FSheet.MealCount();
}

QVariant THorseMealSheetModel::data(const QModelIndex& Index, int Role) const
{
    // Rows without a known feed have no data in either grid.
    if (!Index.isValid() || FSheet.FeedIDOfRow(Index.row()) == 0)
        return QVariant();
    const int row = Index.row();
    if (FGrid == grMeals) {
        // MaskRole passes the row's mask to the cell editor.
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
        // Accessible text drops the padding that lines up the displayed numbers.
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
    // Meal columns are numbered from 1.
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
    // Only meal cells of known feeds can be edited; the feeds grid is read-only.
    if (FGrid == grMeals && Index.isValid() && FSheet.FeedIDOfRow(Index.row()) != 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool THorseMealSheetModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (FGrid != grMeals || Role != Qt::EditRole || !Index.isValid() || FSheet.FeedIDOfRow(Index.row()) == 0)
        return false;
    // Strings are parsed against the row's mask in the cell's unit. Other variants are taken as
    // plain doubles, which is why negatives are checked for.
    const std::optional<double> v = Value.typeId() == QMetaType::QString
                                         ? THorseMealSheet::ParseMealCell(Value.toString(), FSheet.MealMask(Index.row()))
                                         : std::optional<double>(Value.toDouble());
    if (!v || *v < 0)
        return false;
    // The cell's own text given back (an editor left as it was) changes nothing.
    if (Value.typeId() == QMetaType::QString && Value.toString().trimmed() == FSheet.MealText(Index.row(), Index.column()))
        return true;
    // SetMeal may cut the value back and changes the rest, so every cell of this grid is redrawn
    // before the message is shown.
    const std::optional<QString> message = FSheet.SetMeal(Index.row(), Index.column(), *v);
    ValuesChanged();
    if (message)
        UserNotifier().ShowMessage(*message);
    return true;
}
