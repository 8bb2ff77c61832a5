#pragma once
// One feed's entry in a feed list: kilograms per day, price per kilogram, the
// selection mark and the split of the daily amount over the day's meals. The entry
// does not know its feed: the owning list keys it by feed ID, and every operation
// that needs the feed takes the ID as an argument.

#include "nutrition/common/FeedConst.h"
#include "foundation/xml/XmlNode.h"

#include <QDomNode>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QTextStream;

// Meal numbers run from 0 to MealSlotCount - 1.
inline constexpr int MealSlotCount = 10;

class TFeedInfo {
public:
    TFeedInfo();
    TFeedInfo(double Kilo, double Price);
    // Copies Kilo, Price and the meal texts; the copy is not selected, its slots and
    // NotYetFed are 0. Explicit, so that an entry is never copied by accident.
    explicit TFeedInfo(const TFeedInfo& FeedInfo);
    TFeedInfo& operator=(const TFeedInfo&) = delete;

    double Kilo() const { return FKilo; }
    void SetKilo(double Value)
    {
        FKilo = Value;
        ForgetUnreadText(0);
    }
    double Price() const { return FPrice; }
    void SetPrice(double Value)
    {
        FPrice = Value;
        ForgetUnreadText(1);
    }
    // The text a read FeedInfo element held for Kilo or Price when it was no number (the
    // value reads as 0): kept as it stood, so that the FeedInfo element is written with it
    // again until a value is set. Empty when the text was read. Copies of the entry take
    // the value only.
    QString UnreadKiloText() const { return FUnreadTexts ? (*FUnreadTexts)[0] : QString(); }
    QString UnreadPriceText() const { return FUnreadTexts ? (*FUnreadTexts)[1] : QString(); }
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value) { FSelected = Value; }

    // The meal split as entered: one text per meal, first meal first, each the
    // kilograms of that meal with a decimal comma or point. Empty: not split. Texts
    // beyond the tenth are kept but have no slot.
    QStringList Meals;
    // Working copy of Meals as numbers, refreshed by SetTempMealAllocation.
    std::array<double, MealSlotCount> TempMealAllocations{};
    // The part of Kilo not yet allocated to a meal (kept by the ration window).
    double NotYetFed = 0.0;

    // Kilo * Price.
    double FeedCostForAllocation() const { return FKilo * FPrice; }
    // Kilo + Price + sum over i = 1..10 of i * slot(i - 1), truncated toward zero to
    // 32 bits (wrapping where the value does not fit). Refreshes the slots first.
    int CheckSumNow();
    // Kilo and Price both 0.
    bool IsEmpty() const { return FKilo == 0.0 && FPrice == 0.0; }
    // Kilo with 4 decimals (precision 11), trimmed: 2.5 gives 2.5000.
    QString KiloText() const;

    // Kilo, Price 0, not selected, no meals, NotYetFed 0; the slots keep their values.
    void ClearValues();
    void AddKilo(double AddedKilo)
    {
        FKilo += AddedKilo;
        ForgetUnreadText(0);
    }

    // Meals.
    bool HasMealInformation() const { return !Meals.isEmpty(); }
    // All slots 0, then slot i := TextToFloat(Meals[i]) for the first ten meals.
    void SetTempMealAllocation();
    void ClearTempMealAllocation();
    // The slot of MealNo as last refreshed; 0 for a meal number outside 0 to 9.
    double MealAllocation(int MealNo) const;
    double TotalMealAllocation() const;
    // Meals not empty and some slot above 0.
    bool HasAllocatedMeals() const;
    // TotalMealAllocation < 0.97 * Kilo (slots as they stand).
    bool HasUnAllocatedMealRest() const;

    // Value per kg feed of NutrientName of the working collection's feed FeedID times
    // Kilo; 0 when the feed cannot be had or does not hold the nutrient.
    double GetFeedNutrientAmount(int FeedID, const QString& NutrientName) const;

    // Amount as text by feed type, trimmed: vitminmix in grams without decimals,
    // concentrate and grain with 2 decimals, every other type with 1 decimal.
    static QString AmountText(double Amount, TFeedType FeedType);
    // AmountText followed by " g" (vitminmix) or " kg".
    static QString AmountWithUnitsText(double Amount, TFeedType FeedType);
    // "Kg: " + Kilo + " Price: " + Price, both with 3 decimals.
    QString KiloPriceText() const;

    // XML forms.
    // Appends the FeedInfo element (FeedID, Kilo, Price, Meals), one line per string; a
    // Kilo or Price that was read from a text that is no number is written as that text.
    void FeedInfoAsXML(QStringList& sl, int Indent, int FeedID) const;
    // Reads Kilo, Price and Meals from a FeedInfo element, refreshes the slots and
    // returns the element's feed ID. A Kilo or Price text that is no number reads as 0
    // and is kept (UnreadKiloText, UnreadPriceText). A missing or non-numeric feed ID
    // throws EConvertError (the entry is then unchanged).
    int LoadFromXMLNode(const TXmlNode& FeedInfoNode);
    // The short element without meals as one text, lines ended by CR LF.
    QString FeedInfoAsXMLString(int FeedID) const;
    // Appends the entry as an Item element of the aggregate-object list form.
    void FeedInfoAsTLynvaleXMLObjectXML(QStringList& sl, int Indent, int FeedID) const;
    // Writes the short element in the stream layout: " \r" first, then each line
    // followed by " \r".
    void SaveToStream(QTextStream& SaveStream, int Indent, int FeedID) const;

private:
    void ForgetUnreadText(int Index)
    {
        if (FUnreadTexts)
            (*FUnreadTexts)[size_t(Index)].clear();
    }

    double FKilo = 0.0;
    double FPrice = 0.0;
    bool FSelected = false;
    // Kilo's and Price's texts that could not be read; null while there are none.
    std::unique_ptr<std::array<QString, 2>> FUnreadTexts;
};

// Value truncated toward zero to a 32-bit integer; a value outside the range wraps
// modulo 2^32 as two's complement, NaN and infinities give 0.
int TruncToInt32Wrapped(long double Value);
