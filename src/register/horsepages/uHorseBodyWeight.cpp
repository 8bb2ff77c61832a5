#include "uHorseBodyWeight.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/horse/uHorse.h"
#include "register/notify/uRegisterNotifier.h"

#include <algorithm>
#include <cmath>

namespace {


double TodayDay() { return DateToDelphiSerial(ClockToday()); }

// The smallest weight axis: a chart without weights keeps a range.
constexpr double KMinWeightAxis = 25;
// Girth calculator entries below this are no weight a horse has.
constexpr int KMinCalculatorWeight = 10;

void TellWeights(THorse& Horse) { RegisterNotifier().NotifyHorseChanged(&Horse, THorseChange::Weight); }

} // namespace

// ---- the weights table ---------------------------------------------------------------------

TBodyWeightsModel::TBodyWeightsModel(QObject* Parent) : QAbstractTableModel(Parent) {}

void TBodyWeightsModel::SetHorse(THorse* Horse)
{
    beginResetModel();
    FHorse = Horse;
    FRows = Horse ? Horse->BodyWeights.Count() : 0;
    endResetModel();
}

void TBodyWeightsModel::ValuesChanged()
{
    if (FHorse && FRows != FHorse->BodyWeights.Count()) {
        SetHorse(FHorse);
        return;
    }
    if (FRows > 0)
        emit dataChanged(index(0, 0), index(FRows - 1, columnCount() - 1));
}

int TBodyWeightsModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : FRows; }

int TBodyWeightsModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : 3; }

QVariant TBodyWeightsModel::data(const QModelIndex& Index, int Role) const
{
    if (!FHorse || !Index.isValid())
        return {};
    const TWeight* w = FHorse->BodyWeights.GetWeight(Index.row());
    if (!w)
        return {};
    switch (Index.column()) {
    case colDate:
        if (Role == Qt::DisplayRole || Role == Qt::EditRole)
            return DelphiSerialToDate(w->Date);
        break;
    case colWeight:
        if (Role == Qt::DisplayRole || Role == Qt::EditRole)
            return int(std::nearbyint(w->Weight));
        if (Role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case colObserved:
        if (Role == Qt::CheckStateRole)
            return w->WeightRegistration == 1 ? Qt::Checked : Qt::Unchecked;
        if (Role == Qt::AccessibleTextRole)
            return w->WeightRegistration == 1 ? T("YesTxt") : T("NoTxt");
        break;
    default:
        break;
    }
    return {};
}

bool TBodyWeightsModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (!FHorse || !Index.isValid())
        return false;
    TWeight* w = FHorse->BodyWeights.GetWeight(Index.row());
    if (!w)
        return false;
    switch (Index.column()) {
    case colDate: {
        if (Role != Qt::EditRole)
            return false;
        const QDate date = Value.toDate();
        if (!date.isValid())
            return false;
        w->Date = DateToDelphiSerial(date);
        w->MadeUp = false;
        // The list stays in date order, so its last entry is the latest weight.
        beginResetModel();
        FHorse->BodyWeights.SortByDate();
        endResetModel();
        int row = 0;
        while (row < FHorse->BodyWeights.Count() && FHorse->BodyWeights.GetWeight(row) != w)
            ++row;
        TellWeights(*FHorse);
        emit WeightMoved(row);
        return true;
    }
    case colWeight: {
        if (Role != Qt::EditRole)
            return false;
        bool ok = false;
        const double kg = Value.toDouble(&ok);
        if (!ok || kg < 0 || kg > 1500)
            return false;
        w->Weight = kg;
        w->MadeUp = false;
        break;
    }
    case colObserved:
        if (Role != Qt::CheckStateRole)
            return false;
        w->WeightRegistration = Value.toInt() == Qt::Checked ? 1 : 0;
        w->MadeUp = false;
        break;
    default:
        return false;
    }
    emit dataChanged(Index, Index);
    TellWeights(*FHorse);
    return true;
}

Qt::ItemFlags TBodyWeightsModel::flags(const QModelIndex& Index) const
{
    if (!Index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Index.column() == colObserved)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

QVariant TBodyWeightsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    switch (Section) {
    case colDate:
        return T("DateTxt");
    case colWeight:
        return QStringLiteral("kg");
    case colObserved:
        return QStringLiteral("OK");
    default:
        return {};
    }
}

// ---- commands on the weights -----------------------------------------------------------------

void EnsureBodyWeight(THorse& Horse)
{
    if (Horse.BodyWeights.Count() > 0)
        return;
    Horse.AddMadeUpBodyWeight(TodayDay());
    TellWeights(Horse);
}

void AddBodyWeightToday(THorse& Horse)
{
    const double today = TodayDay();
    // An adult whose expected weight was never set takes its breed's weight, not 0 kg.
    const double adult =
        Horse.Data.ExpectedAdultWeight > 0 ? Horse.Data.ExpectedAdultWeight : Horse.HorseBreedAdultBodyWeight();
    // The user's weight takes the place of one made up.
    Horse.BodyWeights.DeleteMadeUpWeights();
    Horse.BodyWeights.Add(today, Horse.IsAdult() ? adult : Horse.TheoreticalBodyWeight(today), 0);
    Horse.BodyWeights.SortByDate();
    TellWeights(Horse);
}

bool DeleteBodyWeight(THorse& Horse, int Row)
{
    if (Row < 0 || Row >= Horse.BodyWeights.Count())
        return false;
    Horse.BodyWeights.Delete(Row);
    TellWeights(Horse);
    return true;
}

void SortBodyWeights(THorse& Horse)
{
    Horse.BodyWeights.SortByDate();
    TellWeights(Horse);
}

bool MarkLastWeightObserved(THorse& Horse)
{
    TWeight* last = Horse.BodyWeights.GetLast();
    if (!last || last->MadeUp || last->WeightRegistration == 1)
        return false;
    last->WeightRegistration = 1;
    TellWeights(Horse);
    return true;
}

bool SetBodyWeightOfRow(THorse& Horse, int Row, double Kg)
{
    TWeight* w = Horse.BodyWeights.GetWeight(Row);
    if (!w || !(Kg > 0) || Kg > 1500)
        return false;
    if (w->Weight != Kg || w->MadeUp) {
        w->Weight = Kg;
        w->MadeUp = false;
        TellWeights(Horse);
    }
    return true;
}

// ---- the chart -----------------------------------------------------------------------------

TWeightChartData WeightChartData(const THorse& Horse)
{
    TWeightChartData d;
    const TWeights& weights = Horse.BodyWeights;
    d.Young = !Horse.IsAdult();
    d.Visible = d.Young ? weights.Count() >= 2 : weights.Count() >= 1;
    if (!d.Visible)
        return d;
    const double today = TodayDay();
    d.Title = Horse.Name();
    d.Caption = d.Young ? T("GrowthCurveExplanationYoungHorseTxt") + QStringLiteral(" (") +
                              QString::number(Horse.TheoreticalBodyWeight(today), 'f', 0).trimmed() +
                              QStringLiteral(" kg)")
                        : T("BodyWeightCurveTxt");
    double first = today;
    for (int i = 0; i < weights.Count(); ++i) {
        const TWeight* w = weights.GetWeight(i);
        d.Series[0].emplace_back(w->Date, w->Weight);
        first = std::min(first, w->Date);
    }
    if (!d.Young) {
        const TWeight* heaviest = weights.MaxWeight();
        d.LeftMax = 1.25 * (heaviest ? heaviest->Weight : 0.0);
        d.BottomMin = first;
        d.BottomMax = today + 15;
    } else {
        const QDate birth = Horse.Data.BirthDate;
        const QDate end = birth.addMonths(Horse.YoungHorseAgeInMonths() >= 15 ? 36 : 16);
        const double eaw = Horse.GrowthAdultWeight();
        d.LeftMax = std::nearbyint(eaw * 0.11428571428571428572) * 10;
        const double birthDay = DateToDelphiSerial(birth);
        const double endDay = DateToDelphiSerial(end);
        for (double day = birthDay; day < endDay; day += 1) {
            const double theoretical = Horse.TheoreticalBodyWeight(day);
            d.Series[1].emplace_back(day, 0.95 * theoretical);
            d.Series[2].emplace_back(day, 1.05 * theoretical);
        }
        d.Series[3].emplace_back(today, Horse.TheoreticalBodyWeight(today));
        d.BottomMin = std::min(first, birthDay);
        d.BottomMax = endDay;
    }
    if (!(d.LeftMax >= KMinWeightAxis))
        d.LeftMax = KMinWeightAxis;
    if (!(d.BottomMax > d.BottomMin))
        d.BottomMax = d.BottomMin + 1;
    return d;
}

// ---- the body-condition correction ---------------------------------------------------------

TCorrectionState ApplyBodyConditionCorrection(THorse& Horse, int Position)
{
    Position = std::clamp(Position, -50, 50);
    const double factor = Position / 100.0;
    if (Horse.Data.UserDefMaintenanceEnergyFactor != factor) {
        Horse.Data.UserDefMaintenanceEnergyFactor = factor;
        RegisterNotifier().NotifyHorseChanged(&Horse, THorseChange::Properties);
    }
    return BodyConditionCorrectionState(Position);
}

TCorrectionState BodyConditionCorrectionState(int Position)
{
    Position = std::clamp(Position, -50, 50);
    const double factor = Position / 100.0;
    TCorrectionState s;
    if (Position < 0) {
        s.Text = T("HorseSlimmingTxt") + u' ' + QString::number(factor * -100, 'f', 0).trimmed() + u'%';
        s.Red = true;
        s.SelectionStart = Position;
        s.SelectionEnd = 0;
    } else if (Position > 0) {
        s.Text = T("HorseFatteningTxt") + u' ' + QString::number(factor * 100, 'f', 0).trimmed() + u'%';
        s.Red = true;
        s.SelectionStart = 0;
        s.SelectionEnd = Position;
    } else {
        s.Text = T("NormalConditionTxt");
    }
    return s;
}

int BodyConditionCorrectionPosition(const THorse& Horse)
{
    const double p = std::nearbyint(Horse.Data.UserDefMaintenanceEnergyFactor * 100);
    return std::isfinite(p) ? int(std::clamp(p, -50.0, 50.0)) : 0;
}

// ---- body weight from the chest girth ------------------------------------------------------

namespace {

double ConditionFactor(int ConditionIndex)
{
    const int i = std::clamp(ConditionIndex, int(bcThin), int(bcFat));
    return BodyConditionEnergyFactor(static_cast<TBodyCondition>(i));
}

} // namespace

TGirthWeight ChestGirthToBodyWeight(THorse& Horse, const QString& GirthText, int ConditionIndex)
{
    TGirthWeight r;
    const QString text = GirthText.trimmed();
    if (text.isEmpty()) {
        r.Message = T("ChestCircumferenceTxt") + u' ' + TLower("MissingTxt");
        return r;
    }
    bool ok = false;
    const int girth = text.toInt(&ok);
    // Only a girth within the interval is kept: the horse stores it for good.
    if (!ok || girth < KMinChestGirth || girth > KMaxChestGirth) {
        r.Message = T("ChestCircumferenceTxt") + QStringLiteral("....") + T("WithinIntervalTxt") +
                    QStringLiteral(" %1 - %2 cm").arg(KMinChestGirth).arg(KMaxChestGirth);
        return r;
    }
    Horse.Data.ChestGirth = girth;
    Horse.Data.BodyConditionFactor = ConditionFactor(ConditionIndex);
    TellWeights(Horse);
    r.Weight = Horse.CalculateBodyWeight();
    r.Ok = true;
    return r;
}

// ---- the girth calculator ------------------------------------------------------------------

TGirthCalculatorEntries GirthCalculatorEntries(const THorse& Horse)
{
    const double eaw = std::isfinite(Horse.Data.ExpectedAdultWeight) ? Horse.Data.ExpectedAdultWeight : 0.0;
    const auto roundInt = [](double v) { return int(std::nearbyint(std::clamp(v, -1e6, 1e6))); };
    const auto truncInt = [](double v) { return int(std::trunc(std::clamp(v, -1e6, 1e6))); };
    int start = 0;
    int upper = 0;
    int step = 10;
    if (Horse.IsAdult()) {
        start = (truncInt(eaw) / 100) * 100 - 200;
        upper = (roundInt(eaw) / 100) * 100 + 200;
    } else {
        start = (roundInt(eaw * 0.1) / 10) * 10;
        upper = (roundInt(eaw) / 100) * 100 + 100;
        step = upper < 500 ? 10 : 20;
    }
    TGirthCalculatorEntries r;
    std::vector<int> values;
    for (int v = start;; v += step) {
        if (v >= KMinCalculatorWeight)
            values.push_back(v);
        if (v >= upper)
            break;
    }
    const double last = Horse.GetLastBW();
    for (int i = 0; i < int(values.size()); ++i) {
        r.Entries << QStringLiteral("%1 kg").arg(values[i]);
        if (Horse.BodyWeights.Count() > 0 && values[i] <= last)
            r.Selected = i;
    }
    return r;
}

int GirthCalculatorEntryWeight(const QString& Entry)
{
    const int kg = Entry.indexOf(QStringLiteral("kg"));
    return (kg < 0 ? Entry : Entry.left(kg)).trimmed().toInt();
}

int ExpectedChestGirth(THorse& Horse, int Weight, int ConditionIndex)
{
    const double saved = Horse.Data.BodyConditionFactor;
    Horse.Data.BodyConditionFactor = ConditionFactor(ConditionIndex);
    const int girth = Horse.CalculateChestGirth(Weight);
    Horse.Data.BodyConditionFactor = saved;
    return girth;
}
