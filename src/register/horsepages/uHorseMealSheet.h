#pragma once
// The meal sheet's bookkeeping without a window: each feed's daily amount split over the
// stable's meals. The stored split is the entry's Meals texts (kilograms, one per meal);
// the working amounts and the undistributed rest are the sheet's own while the page is
// used (copied into the entry's working fields, which reports also use to read the stored
// split). At most MealSlotCount meals are used, whatever the stable says. A change of the
// stored split is told to the views (a horse change of What Ration); after a change of a
// row its stored texts are what the sheet shows. The two grids of the page are
// THorseMealSheetModel over one THorseMealSheet.

#include "nutrition/common/FeedConst.h"
#include "nutrition/feeds/uFeedInfo.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class THorse;

class THorseMealSheet {
public:
    // The buttons "distribute equally" and "give the rest".
    struct TButtonStates {
        bool DistributeEqually = false;
        bool GiveRest = false;
    };

    void SetHorse(THorse* Horse) { FHorse = Horse; }
    THorse* Horse() const { return FHorse; }

    // Rebuilds the rows and working amounts from the stored texts; the horse takes the
    // stable's meal times first when its meal count differs. False (nothing changed)
    // without a stable or when the stable has no meals.
    bool Refresh();
    // Meals shown: the horse's meal count, 0 to MealSlotCount.
    int MealCount() const;
    int RowCount() const { return static_cast<int>(FFeedIDs.size()); }
    // The known feed of Row; 0 for none (a feed the working collection does not know).
    int FeedIDOfRow(int Row) const;
    // Vitamin-mineral feeds are shown and typed in grams.
    bool IsGrams(int Row) const;

    // ---- cells
    QString FeedName(int Row) const;
    // The undistributed rest: grams "%5.0f" or kilograms "%7.3f".
    QString NotYetFedText(int Row) const;
    // "    g" or "   kg".
    QString UnitText(int Row) const;
    // The meal's working amount in the cell's unit, with the mask's decimals.
    QString MealText(int Row, int Meal) const;
    // "###.##" concentrate, "###" vitamin-mineral, "####.#" any other type.
    QString MealMask(int Row) const;
    // A meal cell's text read by its mask: nothing for a text out of the mask's range.
    // The value is in the cell's unit (grams for a vitamin-mineral feed).
    static std::optional<double> ParseMealCell(const QString& Text, const QString& Mask);

    // ---- changes on one feed row; Meal below MealCount()
    // The meal takes Value (in the cell's unit). When the meals then hold more than the
    // daily amount the meal gets just the rest, and the message naming it is returned.
    std::optional<QString> SetMeal(int Row, int Meal, double Value);
    // One spinner step up (from the rest into the meal) or down (back to the rest).
    bool Spin(int Row, int Meal, bool Up);
    // The rest split equally over all meals.
    void DistributeEqually(int Row);
    // The whole rest into Meal.
    void GiveRest(int Row, int Meal);
    // Every meal 0; the whole amount undistributed.
    void Reset(int Row);

    // On entering a row: equally only while nothing is distributed, the rest while some is left.
    TButtonStates ButtonsOnRowEntered(int Row) const;
    // After a change: both exactly while something is left.
    TButtonStates ButtonsAfterChange(int Row) const;

    // The stored text of a meal: "%6.3f" vitamin-mineral, "%5.2f" otherwise (decimal point).
    static QString StoredMealText(double Kilo, bool VitMin);
    // A stored text as kilograms: a first comma reads as the point; 0 for no number.
    static double StoredMealValue(const QString& Text);

private:
    // A row's working amounts (kg) and its undistributed rest.
    struct TWorking {
        std::array<double, MealSlotCount> Meals{};
        double NotYetFed = 0;
        // The stored meals held more than the day's amount and are shown as 0.
        bool CutBack = false;
    };

    TFeedInfo* Entry(int Row) const;
    TWorking* Working(int Row);
    const TWorking* Working(int Row) const;
    TFeedType TypeOfRow(int Row) const;
    double MealSum(const TWorking& Working) const;
    // Writes the working amount of Meal into the stored texts.
    void StoreMeal(TFeedInfo& Entry, int Meal, const QString& Text);
    // After a change of Row: when its split was cut back, the other meals' stored texts
    // become what the sheet shows; the entry gets the working amounts and the views are
    // told when the stored texts are no longer Before.
    void Changed(int Row, const QStringList& Before);

    THorse* FHorse = nullptr;
    QList<int> FFeedIDs;
    std::vector<TWorking> FWorking;
};

// One of the two grids: the feeds with their rest, or the meals.
class THorseMealSheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TGrid { grFeeds, grMeals };
    enum TFeedsColumn { colName, colNotYetFed, colUnit, colFeedsCount };
    static constexpr int MaskRole = Qt::UserRole + 1;

    THorseMealSheetModel(THorseMealSheet& Sheet, TGrid Grid, QObject* Parent = nullptr);

    // Rows and columns read again (after the sheet's refresh).
    void Reload();
    // Every cell shown again.
    void ValuesChanged();

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    // A meal typed; an over-full meal's message is told to the user.
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;

private:
    THorseMealSheet& FSheet;
    TGrid FGrid;
};
