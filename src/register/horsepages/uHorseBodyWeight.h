#pragma once
// The horse window's body weight page without its widgets: the weights table model, the
// chart's series and axes, the body-condition correction, the chest girth check and the
// girth calculator's entries. The window shows what these compute.

#include <QAbstractTableModel>
#include <QDate>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class THorse;
class TWeight;

// ---- the weights table ---------------------------------------------------------------------

// The horse's weights, one row each: date, kg (0 to 1500), observed. An accepted edit
// tells the views (a horse change of What Weight). A date edit sorts the list again;
// WeightMoved then names the edited weight's new row.
class TBodyWeightsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { colDate = 0, colWeight = 1, colObserved = 2 };
    explicit TBodyWeightsModel(QObject* Parent = nullptr);

    // The horse shown (not owned); null shows nothing.
    void SetHorse(THorse* Horse);
    // Every cell shown again; when the number of weights changed (one added or deleted),
    // the rows anew as well.
    void ValuesChanged();

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

signals:
    // The edited weight now stands in Row.
    void WeightMoved(int Row);

private:
    THorse* FHorse = nullptr;
    // The rows the views were told of: the weights' number when last shown.
    int FRows = 0;
};

// ---- commands on the weights (each tells the views: a horse change of What Weight) ----------

// A horse without body weights gets its made-up weight of today, not observed.
void EnsureBodyWeight(THorse& Horse);
// A weight of today (the expected adult weight for an adult, else today's theoretical
// weight) in place of any made-up one, the list sorted by date.
void AddBodyWeightToday(THorse& Horse);
// The weight of Row deleted; false when there is none.
bool DeleteBodyWeight(THorse& Horse, int Row);
void SortBodyWeights(THorse& Horse);
// The last weight marked observed; false when it was already, is made up or there is none.
bool MarkLastWeightObserved(THorse& Horse);
// Row's weight becomes Kg when above 0 and at most 1500 kg; false otherwise.
bool SetBodyWeightOfRow(THorse& Horse, int Row, double Kg);

// ---- the chart -----------------------------------------------------------------------------

// What the weight chart shows. X values are day serials.
struct TWeightChartData {
    bool Visible = false;  // an adult with a weight, a young horse with two
    bool Young = false;    // series 1 to 3 are used
    QString Title;         // the horse's name
    QString Caption;       // lblWeightGraph
    // 0 the weights, 1 the lower band (95 %), 2 the upper band (105 %), 3 today's
    // theoretical weight.
    std::array<std::vector<QPointF>, 4> Series;
    double LeftMax = 0;    // the weight axis runs from 0
    double BottomMin = 0;  // day serials
    double BottomMax = 0;
};
TWeightChartData WeightChartData(const THorse& Horse);

// ---- the body-condition correction ---------------------------------------------------------

struct TCorrectionState {
    QString Text;   // lblBWAdjustment
    bool Red = false;
    int SelectionStart = 0; // the band on the bar, from and to
    int SelectionEnd = 0;
};
// Position -50 to 50 (clamped) stored as the horse's maintenance energy correction
// (position / 100), the views told when it changed; the label and band that show it.
TCorrectionState ApplyBodyConditionCorrection(THorse& Horse, int Position);
// The label and band of Position (clamped), the horse left as it is.
TCorrectionState BodyConditionCorrectionState(int Position);
// The bar's position for the horse's stored correction.
int BodyConditionCorrectionPosition(const THorse& Horse);

// ---- body weight from the chest girth ------------------------------------------------------

constexpr int KMinChestGirth = 64;
constexpr int KMaxChestGirth = 360;

struct TGirthWeight {
    bool Ok = false;
    QString Message; // why not, for the user
    double Weight = 0;
};
// Checks the girth typed (digits only) and, when it lies within 64 to 360 cm, stores it
// and the chosen condition's factor in the horse and estimates its weight. A girth that
// is empty, no number or out of range is reported and changes nothing. A stored girth is
// told to the views (What Weight).
TGirthWeight ChestGirthToBodyWeight(THorse& Horse, const QString& GirthText, int ConditionIndex);

// ---- the girth calculator ------------------------------------------------------------------

struct TGirthCalculatorEntries {
    QStringList Entries; // "300 kg" …
    int Selected = 0;    // the last entry not above the horse's last weight; else the first
};
TGirthCalculatorEntries GirthCalculatorEntries(const THorse& Horse);
// The weight of an entry ("480 kg" gives 480); 0 when it holds no number.
int GirthCalculatorEntryWeight(const QString& Entry);
// The girth expected for Weight under the condition ConditionIndex; the horse is left as
// it was.
int ExpectedChestGirth(THorse& Horse, int Weight, int ConditionIndex);
