/*
 * Computes a horse's energy figures for a work factor by changing its category and factors for the
 * time of one call and asking a requirement function. From them it builds the exercise page's
 * texts, lays out and draws the energy bar, and steps and draws the young-horse weight-gain
 * slider. THorseEnergyStateScope saves the three changed fields when made and writes them back
 * when destroyed; every function here that changes the horse wraps those changes in one. The
 * requirement is passed in as a function that defaults to the horse's own energy requirement. The
 * layout functions return plain structs, and the draw functions paint from them.
 */
#include "uHorseExercise.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "register/draw/uDrawCanvas.h"
#include "register/horse/uHorse.h"

#include <QPainter>

#include <cmath>

namespace {

const QString KEnergy = QStringLiteral("Energy");
const QString KLineBreak = QStringLiteral("\r\n");


QString Decimals(double Value, int Count)
{
    // The number is formatted with a point and then switched to the user's separator: 1.5 with two
    // decimals becomes "1.50" or "1,50".
    QString text = QString::number(Value, 'f', Count);
    return text.replace(u'.', GFormatSettings().DecimalSeparator);
}

QString EnergyValue(double Value)
{
    // Without an organizer energy falls back to one decimal.
    return GNutrientOrganizer() ? GNutrientOrganizer()->NutrientValueString(KEnergy, Value) : Decimals(Value, 1);
}

QString TimesMaintenance(double F)
{
    // The factor is shown as a multiple of maintenance: F 0.5 gives "1.50 * " followed by the
    // maintenance category's name.
    return Decimals(1.0 + F, 2) + QStringLiteral(" * ") + AnimalCategoryName(acMaintenance);
}

} // namespace

// The result depends on the horse's current category and factors, which is why the figures below
// change them around each call.
double HorseEnergyRequirement(THorse& Horse) { return Horse.GetRequirement(KEnergy); }

THorseEnergyStateScope::THorseEnergyStateScope(THorse& Horse)
    : FHorse(Horse), FCategory(Horse.Data.AnimalCategory), FWorkFactor(Horse.Data.UserDefWorkFactor),
      FMaintenanceFactor(Horse.Data.UserDefMaintenanceEnergyFactor)
{
}

THorseEnergyStateScope::~THorseEnergyStateScope()
{
    FHorse.Data.AnimalCategory = FCategory;
    FHorse.Data.UserDefWorkFactor = FWorkFactor;
    FHorse.Data.UserDefMaintenanceEnergyFactor = FMaintenanceFactor;
}

TExerciseEnergy ComputeExerciseEnergy(THorse& Horse, double F, bool AsTraining, const TEnergyRequirement& Requirement)
{
    // Declared before any change so that its destructor restores the horse last, also when
    // Requirement throws.
    const THorseEnergyStateScope keep(Horse);
    TExerciseEnergy e;
    // The order matters. Total is asked with F set (and training when asked). Maintenance is asked
    // with work factor 0 but the user's maintenance factor kept. Base is asked only after that
    // factor is also cleared. Work is then Base times F, not Total minus Maintenance.
    Horse.Data.UserDefWorkFactor = F;
    if (AsTraining)
        Horse.Data.AnimalCategory = acTraining;
    e.Total = Requirement(Horse);
    Horse.Data.AnimalCategory = acMaintenance;
    Horse.Data.UserDefWorkFactor = 0.0;
    e.Maintenance = Requirement(Horse);
    Horse.Data.UserDefMaintenanceEnergyFactor = 0.0;
    e.Base = Requirement(Horse);
    e.Work = e.Base * F;
    return e;
}

QString EnergyUnitText()
{
    // With no organizer this is a lone blank; callers trim it where it would trail.
    return u' ' + (GNutrientOrganizer() ? GNutrientOrganizer()->GetUnit(KEnergy) : QString());
}

QString TrainingEnergyTextWithoutMaintenanceFactor(const TExerciseEnergy& E, double F)
{
    const QString u = EnergyUnitText();
    return T("MaintenanceTxt") + QStringLiteral(": ") + EnergyValue(E.Maintenance) + u + KLineBreak + T("TrainingTxt") +
           QStringLiteral(": ") + EnergyValue(E.Work) + u + KLineBreak + T("TotalTxt") + QStringLiteral(": ") +
           EnergyValue(E.Total) + u + QStringLiteral(" (") + TimesMaintenance(F) + u')';
}

QString TrainingEnergyText(const TExerciseEnergy& E, double F, double MaintenanceFactor)
{
    // A maintenance factor of exactly 0 uses the shorter form.
    if (MaintenanceFactor == 0.0)
        return TrainingEnergyTextWithoutMaintenanceFactor(E, F);
    const QString u = EnergyUnitText();
    // The factor appears as a signed percentage (0.15 gives " (+15%)", -0.1 gives " (-10%)"), and
    // the total line is the sum Maintenance plus Work rather than E.Total.
    return T("MaintenanceTxt") + u' ' + EnergyValue(E.Maintenance) + u + u' ' +
           (MaintenanceFactor > 0 ? QStringLiteral(" (+") : QStringLiteral(" (-")) +
           QString::number(qRound(std::fabs(MaintenanceFactor) * 100)) + QStringLiteral("%)") + KLineBreak +
           T("TrainingTxt") + QStringLiteral(": ") + EnergyValue(E.Work) + u + KLineBreak + T("TotalTxt") +
           QStringLiteral(": ") + EnergyValue(E.Maintenance + E.Work) + u;
}

QString RationEnergyText(const THorse& Horse)
{
    // A missing feed list or a ration of 0 kg gives an empty text, which TrainingEnergyTexts uses
    // to hide the label.
    if (!Horse.FeedList || Horse.FeedList->TotalKiloFeed() <= 0)
        return QString();
    return (Decimals(Horse.FeedList->TotalAmountOfNutrientGiven(KEnergy), 2) + EnergyUnitText()).trimmed();
}

QString TrainingRequirementCaption(double F) { return T("RequirementsTxt") + QStringLiteral(": ") + TimesMaintenance(F); }

TTrainingEnergyTexts TrainingEnergyTexts(THorse& Horse, double F, const TEnergyRequirement& Requirement)
{
    // The stored maintenance factor picks the text form; ComputeExerciseEnergy clears it only
    // while it runs.
    const double maintenanceFactor = Horse.Data.UserDefMaintenanceEnergyFactor;
    // The horse stays as stored: the page's category goes to it with the page.
    const TExerciseEnergy e = ComputeExerciseEnergy(Horse, F, true, Requirement);
    TTrainingEnergyTexts texts;
    texts.Requirement = TrainingEnergyText(e, F, maintenanceFactor);
    texts.RationEnergy = RationEnergyText(Horse);
    texts.RationEnergyShown = !texts.RationEnergy.isEmpty();
    return texts;
}

TExerciseStatus ExerciseStatusForWorkLoad(THorse& Horse, double WorkLoad, const TEnergyRequirement& Requirement)
{
    TExerciseStatus status;
    status.WorkFactor = WorkLoad;
    status.RationEnergyText = RationEnergyText(Horse);
    const double maintenanceFactor = Horse.Data.UserDefMaintenanceEnergyFactor;
    // The total is computed in the horse's stored category here (AsTraining false), and the
    // requirement text is filled only when the maintenance factor is 0.
    const TExerciseEnergy e = ComputeExerciseEnergy(Horse, WorkLoad, false, Requirement);
    if (maintenanceFactor == 0.0)
        status.TrainingEnergyRequirementText = TrainingEnergyTextWithoutMaintenanceFactor(e, WorkLoad);
    return status;
}

// ---- energy bar

double RoughageShare(const TFeedList& Ration)
{
    const double dm = Ration.TotalKiloDM();
    // The negated test also turns a NaN dry matter into 0.
    if (!(dm > 0))
        return 0.0;
    return Ration.TotalKiloDMFromFeedClass(RoughageFeedClass) * 100.0 / dm;
}

TTrainingBarLayout TrainingBarLayout(int Width, int TextHeight, double Intake, double Requirement, double Roughage)
{
    TTrainingBarLayout l;
    // 125 % of the requirement spans the full width: a width of 250 gives a Scale of 2 and the 100
    // % mark at x 200.
    l.Scale = Width / 125.0;
    l.Mark100 = RoundHalfEven(100 * l.Scale);
    l.BarTop = TextHeight + 12;
    l.BarBottom = TextHeight + 32;
    l.HasBar = Requirement > 0;
    if (!l.HasBar)
        return l;
    // Example with Scale 2, intake 20, requirement 25 and roughage 60 %. The ratio is 0.8, so the
    // bar is split: green ends at 60 % of 80 % = 48 % (x 96), and yellow runs from 95 to 80 % (x
    // 160). YellowStart overlaps green by one pixel.
    if (Intake / Requirement < 1.26) {
        l.GreenEnd = RoundHalfEven(Intake * Roughage / 100.0 * 100.0 / Requirement * l.Scale);
        l.YellowStart = l.GreenEnd - 1;
        l.YellowEnd = RoundHalfEven(Intake * 100.0 / Requirement * l.Scale);
    } else {
        // From 126 % on, one red bar is drawn to 126 % of the scale (x 252 at Scale 2) instead of
        // the split bar.
        l.Red = true;
        l.RedEnd = RoundHalfEven(126 * l.Scale);
    }
    return l;
}

QString TrainingBarHint(double Roughage)
{
    return T("GreenTxt") + QStringLiteral(": ") + T("RoughageTxt") + QStringLiteral(" (") + Decimals(Roughage, 1) +
           QStringLiteral("%), ") + T("YellowTxt") + QStringLiteral(": ") + T("ConcentrateTxt");
}

QImage DrawTrainingEnergyGraphic(int Width, int Height, double Intake, double Requirement, double Roughage,
                                 const QString& Caption)
{
    QImage image = NewDrawCanvas(Width, Height);
    QPainter p;
    // If painting cannot start, the blank canvas is returned.
    if (!BeginCanvasPainter(p, &image))
        return image;
    p.setFont(CanvasFont(8));
    p.setPen(Qt::red);
    const int h = CanvasTextHeight(p);
    // The layout uses the canvas's actual width and the font's line height, so the bar sits below
    // the caption.
    const TTrainingBarLayout l = TrainingBarLayout(image.width(), h, Intake, Requirement, Roughage);
    // The caption is right-aligned to end 5 pixels left of the 100 % line.
    CanvasTextOut(p, l.Mark100 - 5 - CanvasTextWidth(p, Caption), 2, Caption);
    p.setPen(Qt::black);
    if (l.HasBar) {
        if (l.Red) {
            p.setBrush(Qt::red);
            CanvasRectangle(p, 0, l.BarTop, l.RedEnd, l.BarBottom);
        } else {
            p.setBrush(Qt::green);
            CanvasRectangle(p, 0, l.BarTop, l.GreenEnd, l.BarBottom);
            p.setBrush(Qt::yellow);
            CanvasRectangle(p, l.YellowStart, l.BarTop, l.YellowEnd, l.BarBottom);
        }
    }
    // The 100 % line is drawn last so that it stays visible over the bars.
    p.setPen(QPen(Qt::red, 2));
    CanvasLine(p, l.Mark100, 0, l.Mark100, image.height());
    p.end();
    return image;
}

// ---- weight-gain slider

TGainControl StepWeightGain(double Gain, int Delta, double Theoretical, int Width)
{
    TGainControl c;
    c.Gain = Gain;
    c.Half = Width / 2;
    c.Centre = c.Half;
    const double a = Theoretical;
    // Past the growth curve (or without an adult weight) there is no scale to move on.
    if (!(a > 0) || !std::isfinite(a))
        return c;
    c.HasMarker = true;
    // The half width covers 0.75 times the theoretical gain. With width 300 and a theoretical gain
    // of 0.8: 150 / 0.6 = 250 pixels per kg and the centre at 150. A Delta of 25 adds 0.1 kg,
    // which puts the marker at 175.
    c.PixelsPerKg = c.Half / (0.75 * a);
    c.Centre = RoundHalfEven(0.75 * a * c.PixelsPerKg);
    c.Gain += Delta / c.PixelsPerKg;
    // A gain 0.75 times the theoretical or more away is set to 1.75 or 0.25 times it. With 0.8
    // that is 1.4 or 0.2, which lands the marker on the slider's edge.
    if (std::fabs(c.Gain - a) >= 0.75 * a)
        c.Gain = c.Gain > a ? 1.75 * a : 0.25 * a;
    c.MarkerX = RoundHalfEven((c.Gain - a) * c.PixelsPerKg) + c.Centre;
    return c;
}

QImage DrawWeightGainControl(int Width, int Height, const TGainControl& Control)
{
    QImage image = NewDrawCanvas(Width, Height);
    QPainter p;
    if (!BeginCanvasPainter(p, &image))
        return image;
    const int w = image.width();
    const int h = image.height();
    // Each band paints over the one before. With width 300, red covers all, yellow 50–250 and
    // green 100–200. Under StepWeightGain's scale, green is the theoretical gain ± a quarter of it
    // and yellow ± a half.
    const int sixth = w / 6;
    const int top = h / 2 - 10;
    const int bottom = h / 2 + 10;
    p.setBrush(Qt::red);
    CanvasRectangle(p, 0, top, w, bottom);
    p.setBrush(Qt::yellow);
    CanvasRectangle(p, sixth, top, w - sixth, bottom);
    p.setBrush(Qt::green);
    CanvasRectangle(p, 2 * sixth, top, 4 * sixth, bottom);
    CanvasLine(p, w / 2, 0, w / 2, h);
    if (Control.HasMarker) {
        p.setPen(QPen(Qt::red, 5));
        CanvasLine(p, Control.MarkerX, 8, Control.MarkerX, h - 8);
    }
    p.end();
    return image;
}

QString LastPeriodsWeightGainText(const THorse& Horse)
{
    const QDate updated = Horse.LastUpdated();
    const QDate today = ClockToday();
    // An invalid date, or an update today or later, gives no text.
    if (!updated.isValid() || updated >= today)
        return QString();
    const QString format = GFormatSettings().ShortDateFormat;
    return T("LastPeriodsWeightGainTxt") + u' ' + updated.toString(format) + u'-' + today.toString(format) +
           QStringLiteral(": ") + Decimals(Horse.LastPeriodsWeightGain, 2) + u' ' + T("KgPerDayTxt");
}

QImage TrainingEnergyPicture(THorse& Horse, double F, int Width, int Height)
{
    // No feed list or an empty ration gives a null image rather than a bar.
    if (!Horse.FeedList || Horse.FeedList->Count() == 0)
        return QImage();
    const double roughage = RoughageShare(*Horse.FeedList);
    double requirement = 0;
    {
        const THorseEnergyStateScope keep(Horse);
        Horse.Data.AnimalCategory = acTraining;
        Horse.Data.UserDefWorkFactor = F;
        requirement = HorseEnergyRequirement(Horse);
    }
    const double intake = Horse.GetIntake(QStringLiteral("Energy"));
    return DrawTrainingEnergyGraphic(Width, Height, intake, requirement, roughage, TrainingRequirementCaption(F));
}
