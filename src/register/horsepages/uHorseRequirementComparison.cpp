#include "uHorseRequirementComparison.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "nutrition/requirements/uEnergyProtein.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "register/breeds/uBreed.h"
#include "register/horse/uHorse.h"
#include "register/requirements/uRequirementStateScope.h"
#include "register/requirements/uttryksobj.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {


// The horse as it was, put back when the scope ends (also by an exception).
class THorseRestoreScope {
public:
    explicit THorseRestoreScope(THorse& Horse)
        : FHorse(Horse), FCreated(Horse.CreatedDate()), FUpdated(Horse.LastUpdated()), FArchived(Horse.ArchivedDate())
    {
        Horse.TransferValuesToClonedHorse(FCopy);
    }
    ~THorseRestoreScope()
    {
        FCopy.TransferValuesToClonedHorse(FHorse);
        // The reader dates a horse read without dates; these were the horse's own.
        FHorse.SetCreatedDate(FCreated);
        FHorse.SetLastUpdated(FUpdated);
        FHorse.SetArchivedDate(FArchived);
    }
    THorseRestoreScope(const THorseRestoreScope&) = delete;
    THorseRestoreScope& operator=(const THorseRestoreScope&) = delete;

private:
    THorse& FHorse;
    THorse FCopy;
    QDate FCreated, FUpdated, FArchived;
};

void SetLastWeight(THorse& Horse, double Weight)
{
    const double today = DateToDelphiSerial(ClockToday());
    if (TWeight* last = Horse.BodyWeights.GetLastRegisteredWeight()) {
        last->Date = today;
        last->Weight = Weight;
    } else {
        Horse.BodyWeights.Add(today, Weight, 1);
    }
}

void ApplyX(THorse& Horse, int Parameter, double X, TRequirementComparison& Result)
{
    switch (Parameter) {
    case cpTraining:
        Result.SelectedUserdefinedWorkIntensity = X - 1;
        Horse.Data.UserDefWorkFactor = X - 1;
        break;
    case cpAge:
        Horse.Data.BirthDate = ClockToday().addDays(-qint64(X));
        Horse.InitializeYoungHorseBodyWeights();
        break;
    case cpPregnancy:
        Horse.Data.MatingDate = ClockToday().addDays(-qint64(X));
        break;
    case cpLactation:
        Horse.Data.PartusDate = ClockToday().addDays(-qint64(X));
        break;
    default:
        SetLastWeight(Horse, X);
        break;
    }
}

QString ColumnCaption(int Parameter, int Column, double X)
{
    switch (Parameter) {
    case cpTraining:
        return QString::number(X, 'f', 2) + QStringLiteral(" * M");
    case cpAge:
        return QString::number(3 * Column) + QStringLiteral(". months");
    case cpPregnancy:
        return QString::number(Column) + QStringLiteral(". months");
    case cpLactation:
        return QString::number(Column) + QStringLiteral(". month");
    default:
        return QString::number(X, 'f', 0) + QStringLiteral(" kg");
    }
}

QString BottomTitle(int Parameter)
{
    switch (Parameter) {
    case cpBodyWeight:
        return T("BodyWeightTxt") + QStringLiteral(", kg");
    case cpTraining:
        return T("ExerciseTxt") + QStringLiteral(" ( * ") + AnimalCategoryName(acMaintenance) + u')';
    case cpAge:
        return T("AgeTxt") + QStringLiteral(" (") + T("DaysTxt") + u')';
    case cpPregnancy:
        return T("PregnantTxt") + QStringLiteral(" (") + T("DaysTxt") + u')';
    case cpLactation:
        return T("LactatingTxt") + QStringLiteral(" (") + T("DaysTxt") + u')';
    case cpSex:
        return QStringLiteral("BW (kg) for ") + SexName(seMale) + QStringLiteral(" and ") + SexName(seFemale);
    default:
        return BloodTypeName(btColdBlood);
    }
}

// Run once per variant of Parameter's horse: the category it needs, each sex or each
// blood type (a row naming the variant first).
void RunForParameter(THorse& Horse, int Parameter, TTestBreedScope& Breeds, TRequirementComparison& Result,
                     const std::function<void()>& Run)
{
    switch (Parameter) {
    case cpTraining:
        Horse.Data.AnimalCategory = acTraining;
        Run();
        break;
    case cpAge:
        Horse.Data.AnimalCategory = acYoung;
        Run();
        break;
    case cpPregnancy:
        Horse.Data.AnimalCategory = acPregnant;
        Run();
        break;
    case cpLactation:
        Horse.Data.AnimalCategory = acLactating;
        Run();
        break;
    case cpSex:
        Result.Rows << QStringList{T("StallionTxt")};
        Horse.Data.Sex = seMale;
        Run();
        Result.Rows << QStringList{T("FemaleTxt")};
        Horse.Data.Sex = seFemale;
        Run();
        break;
    case cpBloodType:
        if (const TBreed* breed = Horse.GetBreed()) {
            std::shared_ptr<TBreed> test;
            for (TBloodType blood : {btColdBlood, btWarmBlood, btFullBlood}) {
                Result.Rows << QStringList{BloodTypeName(blood)};
                if (!test) {
                    test = std::make_shared<TBreed>();
                    test->GlobalName = breed->GlobalName;
                    test->MaleWeight = breed->MaleWeight;
                    test->FemaleWeight = breed->FemaleWeight;
                    Breeds.Add(test);
                }
                test->BloodType = blood;
                Horse.BreedID = test->BreedID;
                Horse.Data.ExpectedAdultWeight = BreedAdultWeightForSex(test.get(), Horse.Data.Sex);
                Run();
            }
        }
        break;
    default:
        Run();
        break;
    }

}

// The axes' ranges and titles from the series; one legend entry per legend text.
void SetComparisonAxes(TRequirementComparison& Result, int Parameter, const QString& NutrientName)
{
    auto& setup = GUserRequirementSetup();
    bool any = false;
    double maxY = 0;
    for (const TComparisonSeries& s : Result.Series)
        for (const QPointF& p : s.Points) {
            Result.XMin = any ? std::min(Result.XMin, p.x()) : p.x();
            Result.XMax = any ? std::max(Result.XMax, p.x()) : p.x();
            maxY = std::max(maxY, p.y());
            any = true;
        }
    Result.YMin = Parameter == cpSex || Parameter == cpBloodType ? std::round(maxY * 0.3) : 0;
    Result.YMax = std::round(maxY * 1.05);
    Result.BottomTitle = BottomTitle(Parameter);
    Result.LeftTitle = NutrientName + QStringLiteral(", ") +
                       (NutrientName == QLatin1String("Energy")
                            ? (setup ? setup->EnergyOutput().UnitBasisDescription() : QString())
                            : (GNutrientOrganizer() ? GNutrientOrganizer()->GetUnit(NutrientName) : QString()) +
                                  QStringLiteral("/d"));
    // One legend entry per legend text.
    QStringList seen;
    for (TComparisonSeries& s : Result.Series) {
        s.InLegend = !seen.contains(s.LegendText);
        seen << s.LegendText;
    }
}

} // namespace

QStringList RequirementComparisonParameterNames()
{
    return {QStringLiteral("Body weight"),
            QStringLiteral("Training (1.01 - 2 ' Mainetenance)"),
            QStringLiteral("Age (Young horse, 3 - 36 months)"),
            QStringLiteral("Pregnant (1 - 11 months)"),
            QStringLiteral("Lactating (1 - 8 months)"),
            QStringLiteral("Sex"),
            QStringLiteral("Bloodtype")};
}

QList<double> ComparisonXValues(int Parameter)
{
    switch (Parameter) {
    case cpBodyWeight:
        return {200, 300, 400, 500, 600, 700, 800, 1000, 1200};
    case cpTraining:
        return {1.01, 1.25, 1.5, 1.75, 2.0};
    case cpAge:
        return {90, 180, 270, 365, 455, 545, 635, 730, 820, 910, 1000, 1094};
    case cpPregnancy:
        return {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330};
    case cpLactation:
        return {30, 60, 90, 120, 150, 180, 210, 240, 300};
    case cpSex:
    case cpBloodType:
        return {400, 500, 600, 700, 800};
    default:
        return {};
    }
}

QColor ComparisonSeriesColor(int Index)
{
    static const QColor colors[] = {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::green), QColor(Qt::gray),
                                    QColor(Qt::yellow)};
    return Index >= 0 && Index < 5 ? colors[Index] : QColor(); // an invalid colour: the chart's own
}

double ComparisonRequirementValue(THorse& Horse, const T3Requirement& Requirement, const QString& Nutrient)
{
    if (Nutrient == QLatin1String("Energy")) {
        T3EnergyObject eo;
        Horse.T3EnergyRequirement(Requirement, eo);
        T3EnergyObject output = GUserRequirementSetup() ? GUserRequirementSetup()->EnergyOutput() : T3EnergyObject();
        return ConvertEnergyValue(eo, output);
    }
    if (Nutrient == QLatin1String("Protein")) {
        T3ProteinObject po;
        Horse.T3ProteinRequirement(Requirement, po);
        const T3ProteinObject output =
            GUserRequirementSetup() ? GUserRequirementSetup()->ProteinOutput() : T3ProteinObject();
        return ConvertRequirementProteinValue(po, output);
    }
    if (Nutrient == QLatin1String("Lysine"))
        return 5.5;
    QString equation = Requirement.GetNutrientEquation(Nutrient, Horse.Data.AnimalCategory);
    if (equation.trimmed().isEmpty() && GRequirementSystem())
        equation = GRequirementSystem()->GetNrcFallback(Nutrient, Horse.Data.AnimalCategory);
    if (equation.trimmed().isEmpty())
        return -1;
    bool ok = false;
    TUttrykk uttrykk(equation, Nutrient);
    const double value = uttrykk.CalculateHorseRequirements(&Horse, ok, true);
    return ok && std::isfinite(value) ? value : -1;
}

TRequirementComparison DrawRequirementCurves(THorse& Horse, int Parameter, const QString& NutrientName,
                                             const TComparisonValue& Value)
{
    TRequirementComparison result;
    const TRequirementStateScope requirementState;
    const THorseRestoreScope horseState(Horse);
    TTestBreedScope breedScope;
    T3RequirementSystem* system = GRequirementSystem().get();
    auto& setup = GUserRequirementSetup();

    // A plain test horse.
    Horse.Data.AnimalCategory = acMaintenance;
    Horse.Data.UserDefWorkFactor = 0;
    Horse.Data.UserDefMaintenanceEnergyFactor = 0;
    Horse.Data.YoungHorseWorkIntensity = wiYoungZeroTraining;
    Horse.Data.YoungHorseWeightGainRate = wgNormal;

    result.SetupLine = setup ? setup->ReportUserRequirementSetup() : QString();
    QStringList names;
    if (system)
        system->GetRequirementNames(names);
    const QList<double> xs = ComparisonXValues(Parameter);
    result.Columns << QStringLiteral("System");
    for (int c = 0; c < xs.size(); ++c)
        result.Columns << ColumnCaption(Parameter, c + 1, xs.at(c));
    result.Memo = QStringLiteral("Test Horse ") + Horse.Name() + QStringLiteral(". ") + Horse.HorseTypeInfo() +
                  u'\n' + T("NutrientTxt") + u' ' + NutrientName;
    if (NutrientName == QLatin1String("Energy"))
        result.Memo += u' ' + result.SetupLine;

    auto run = [&] {
        for (const QString& name : names) {
            T3Requirement* requirement = system ? system->GetRequirement(name) : nullptr;
            if (!requirement)
                continue;
            system->SetActiveRequirement(requirement);
            if (setup)
                setup->SetRequirementType(requirement->RequirementType());
            QStringList row{name};
            TComparisonSeries series;
            const int index = result.Series.size();
            series.Title = QStringLiteral("Series") + QString::number(index);
            series.LegendText = requirement->GetRequirementName();
            series.Color = ComparisonSeriesColor(index);
            for (double x : xs) {
                ApplyX(Horse, Parameter, x, result);
                const double v = Value(Horse, *requirement, NutrientName);
                if (v == -1) {
                    row << QStringLiteral("--");
                    series.Points << QPointF(x, 0);
                } else {
                    row << (GNutrientOrganizer() ? GNutrientOrganizer()->NutrientValueString(NutrientName, v)
                                                 : QString::number(v));
                    series.Points << QPointF(x, v);
                }
            }
            result.Rows << row;
            result.Series << series;
        }
    };

    RunForParameter(Horse, Parameter, breedScope, result, run);
    SetComparisonAxes(result, Parameter, NutrientName);
    return result;
}

QStringList Debug5Requirements(THorse& Horse)
{
    const TRequirementStateScope requirementState;
    T3RequirementSystem* system = GRequirementSystem().get();
    auto& setup = GUserRequirementSetup();
    QString lines;
    double last = 0;
    for (T3RequirementType type : AllRequirementTypes) {
        T3Requirement* requirement = system ? system->FindRequirement(type) : nullptr;
        if (!requirement)
            continue;
        system->SetActiveRequirement(requirement);
        T3EnergyObject eo;
        Horse.T3EnergyRequirement(*requirement, eo);
        T3EnergyObject output = setup ? setup->EnergyOutput() : T3EnergyObject();
        last = ConvertEnergyValue(eo, output);
        lines += requirement->GetRequirementName() + QStringLiteral("\r\n") + QStringLiteral("  Calc ") +
                 QString::number(eo.EValue, 'f', 2) + u' ' + eo.UnitBasisDescription() + QStringLiteral("\r\n") +
                 QStringLiteral("  OutP ") + QString::number(last, 'f', 2) + u' ' + output.UnitBasisDescription() +
                 QStringLiteral("\r\n");
    }
    return {QStringLiteral("EnergyRequirementValue Svar = ") + QString::number(last, 'f', 2), lines};
}
