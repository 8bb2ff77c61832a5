/*
 * Implements one feed-list entry: daily kilograms, price, and a meal split kept both as entered
 * texts (Meals) and as numeric slots, plus its XML and text forms. LoadFromXMLNode fills Kilo,
 * Price and Meals, then refreshes the slots through SetTempMealAllocation, which also decides
 * whether the entered meals fit within Kilo. MealAllocation, TotalMealAllocation and the Has...
 * tests read the slots as they stand. A Kilo or Price text that is no number is kept in
 * FUnreadTexts so that FeedInfoAsXML writes it back unchanged; the short forms write the numbers.
 */
#include "uFeedInfo.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/xml/XMLRoutines.h"

#include "foundation/xml/XmlNode.h"
#include <QTextStream>
#include <algorithm>

#include <cmath>
#include <cstdint>

// Trace: 3000000000 lies above the int range, fmod leaves it as is, the uint32 holds 3000000000
// and the int cast gives -1294967296; 4294967297 wraps to 1.
int TruncToInt32Wrapped(long double Value)
{
    if (!std::isfinite(Value))
        return 0;
    const long double truncated = std::trunc(Value);
    if (truncated >= -2147483648.0L && truncated <= 2147483647.0L)
        return static_cast<int>(truncated);
    // Two's complement wrap of a value outside 32 bits.
    long double wrapped = std::fmod(truncated, 4294967296.0L);
    // fmod keeps the sign of its first argument, so a negative value is shifted into 0 .. 2^32 - 1
    // before the unsigned cast: -4294967297 gives -1 from fmod, then 4294967295, read back as -1.
    if (wrapped < 0)
        wrapped += 4294967296.0L;
    return static_cast<int>(static_cast<std::uint32_t>(wrapped));
}

namespace {

QString FeedIdElement(int feedID)
{
    return XmlElement(QStringLiteral("FeedID"), QString::number(feedID));
}

QString KiloElement(double kilo)
{
    return XmlElement(QStringLiteral("Kilo"), FloatToTextNoExponent(10, 5, kilo));
}

QString PriceElement(double price)
{
    return XmlElement(QStringLiteral("Price"), FloatToTextNoExponent(10, 5, price));
}

// The text of a Kilo or Price element when it holds something that is no number.
QString UnreadNumberText(const QString& Text)
{
    // UnreadableNumberText decides; a text it accepts is returned whole, anything else yields
    // empty, which callers treat as nothing to keep.
    return UnreadableNumberText(Text) ? Text : QString();
}

// Half a unit of a number text's last decimal; 0 for a text without decimals.
double HalfLastDecimal(const QString& Text)
{
    const QString t = Text.trimmed();
    // Either separator counts and the later one is taken as the point. Trace: "3.17" has its point
    // at 1 of 4 characters, so 2 decimals and 0.5 * 0.01 = 0.005; "3" and "3." give 0.
    const qsizetype point = std::max(t.indexOf(u'.'), t.indexOf(u','));
    if (point < 0 || point + 1 >= t.size())
        return 0.0;
    return 0.5 * std::pow(10.0, -double(t.size() - point - 1));
}

} // namespace

TFeedInfo::TFeedInfo() = default;

TFeedInfo::TFeedInfo(double Kilo, double Price) : FKilo(Kilo), FPrice(Price) {}

TFeedInfo::TFeedInfo(const TFeedInfo& FeedInfo)
    : Meals(FeedInfo.Meals), FKilo(FeedInfo.FKilo), FPrice(FeedInfo.FPrice)
{
}

int TFeedInfo::CheckSumNow()
{
    SetTempMealAllocation();
    long double s = static_cast<long double>(FKilo) + static_cast<long double>(FPrice);
    // At most ten meals count, and the sum reads each meal text directly, so it does not depend on
    // whether the refresh above cleared the slots. Trace: Kilo 2, Price 1.5, meals "1" and "0.5"
    // give 3.5 + 1 + 1 = 5.5, returned as 55000.
    const int count = std::min<int>(Meals.size(), MealSlotCount);
    for (int i = 1; i <= count; ++i)
        s += static_cast<long double>(i) * TextToFloat(Meals[i - 1]);
    // In ten-thousandths, the kilos' last shown decimal: a change of 9.80 to 10.50 and of
    // 11.20 to 11.50 alike changes the sum.
    return TruncToInt32Wrapped(std::round(s * 10000.0L));
}

QString TFeedInfo::KiloText() const
{
    return FloatToTextNoExponent(11, 4, FKilo).trimmed();
}

void TFeedInfo::ClearValues()
{
    FKilo = 0.0;
    FPrice = 0.0;
    // Dropping the unread texts means a later FeedInfoAsXML writes the numeric zeros.
    FUnreadTexts.reset();
    FSelected = false;
    Meals.clear();
    NotYetFed = 0.0;
}

bool TFeedInfo::SetTempMealAllocation(int MealCount)
{
    ClearTempMealAllocation();
    // The count is capped by MealCount, by the Meals size and by the ten slots; a negative
    // MealCount reads no meal.
    const int count = std::clamp<int>(std::min<qsizetype>(Meals.size(), MealCount), 0, MealSlotCount);
    double sum = 0.0;
    // A text is its meal rounded to its decimals: an equal split of 9.5 kg is 3.17 * 3.
    double rounding = 1e-9;
    for (int i = 0; i < count; ++i) {
        TempMealAllocations[i] = TextToFloat(Meals[i]);
        sum += TempMealAllocations[i];
        rounding += HalfLastDecimal(Meals[i]);
    }
    // False keeps the slots because the meals fit. Trace: Kilo 9.5 and meals "3.17" three times:
    // sum 9.51, tolerance 1e-9 + 3 * 0.005 = 0.015, and 9.51 <= 9.515. Otherwise every slot is
    // zeroed and true reports the overflow.
    if (sum <= FKilo + rounding)
        return false;
    ClearTempMealAllocation();
    return true;
}

void TFeedInfo::ClearTempMealAllocation()
{
    TempMealAllocations.fill(0.0);
}

double TFeedInfo::MealAllocation(int MealNo) const
{
    if (MealNo < 0 || MealNo >= MealSlotCount)
        return 0.0;
    return TempMealAllocations[MealNo];
}

double TFeedInfo::TotalMealAllocation() const
{
    double total = 0.0;
    for (double slot : TempMealAllocations)
        total += slot;
    return total;
}

bool TFeedInfo::HasAllocatedMeals() const
{
    // Slots are only consulted while Meals holds texts, so values ClearValues leaves in the slots
    // do not count.
    if (Meals.isEmpty())
        return false;
    for (double slot : TempMealAllocations)
        if (slot > 0.0)
            return true;
    return false;
}

bool TFeedInfo::HasUnAllocatedMealRest() const
{
    // Trace: with Kilo 10, slots totalling 9.6 leave a rest, since 9.6 < 9.7.
    return TotalMealAllocation() < 0.97 * FKilo;
}

QString TFeedInfo::AmountText(double Amount, TFeedType FeedType)
{
    switch (FeedType) {
    case vitminmix:
        // vitminmix amounts are kilograms turned into grams: 0.025 gives "25".
        return FloatToTextNoExponent(5, 0, Amount * 1000.0).trimmed();
    case concentrate:
    case grain:
        return FloatToTextNoExponent(5, 2, Amount).trimmed();
    default:
        return FloatToTextNoExponent(5, 1, Amount).trimmed();
    }
}

QString TFeedInfo::AmountWithUnitsText(double Amount, TFeedType FeedType)
{
    return AmountText(Amount, FeedType)
           + (FeedType == vitminmix ? QStringLiteral(" g") : QStringLiteral(" kg"));
}

QString TFeedInfo::KiloPriceText() const
{
    return QStringLiteral("Kg: ") + FloatToTextNoExponent(10, 3, FKilo).trimmed()
           + QStringLiteral(" Price: ") + FloatToTextNoExponent(10, 3, FPrice).trimmed();
}

void TFeedInfo::FeedInfoAsXML(QStringList& sl, int Indent, int FeedID) const
{
    const QString inner = XmlIndent(Indent + 2);
    sl << XmlIndent(Indent) + QStringLiteral("<FeedInfo>");
    sl << inner + FeedIdElement(FeedID);
    const QString kilo = UnreadKiloText();
    // A kept unread text replaces the number only while non-empty; SetKilo, SetPrice and AddKilo
    // clear it.
    sl << inner + (kilo.isEmpty() ? KiloElement(FKilo) : XmlElement(QStringLiteral("Kilo"), kilo));
    const QString price = UnreadPriceText();
    sl << inner + (price.isEmpty() ? PriceElement(FPrice) : XmlElement(QStringLiteral("Price"), price));
    AddXmlElementList(sl, Meals, QStringLiteral("Meals"), QStringLiteral("Item"), Indent + 2);
    sl << XmlIndent(Indent) + QStringLiteral("</FeedInfo>");
}

int TFeedInfo::LoadFromXMLNode(const TXmlNode& FeedInfoNode)
{
    const TXmlNode element = FeedInfoNode.toElement();
    const TXmlNode idElement = element.firstChildElement(QStringLiteral("FeedID"));
    // The feed ID is checked and converted before any member is written, so a throw here leaves
    // the entry unchanged.
    if (idElement.isNull())
        throw EConvertError(QStringLiteral("FeedInfo without FeedID"));
    // Throws EConvertError for a text that is not a whole number.
    const int feedID = StrToInt(idElement.text());

    const QString kilo = element.firstChildElement(QStringLiteral("Kilo")).text();
    const QString price = element.firstChildElement(QStringLiteral("Price")).text();
    FKilo = TextToFloat(kilo);
    FPrice = TextToFloat(price);
    // What is no number stays as it stood (the common case allocates nothing).
    FUnreadTexts.reset();
    // Only a value that read as 0 can come from an unreadable text, so other values skip the check
    // and FUnreadTexts stays null.
    if (FKilo == 0.0 || FPrice == 0.0) {
        const QString unreadKilo = FKilo == 0.0 ? UnreadNumberText(kilo) : QString();
        const QString unreadPrice = FPrice == 0.0 ? UnreadNumberText(price) : QString();
        if (!unreadKilo.isEmpty() || !unreadPrice.isEmpty())
            FUnreadTexts = std::make_unique<std::array<QString, 2>>(std::array<QString, 2>{unreadKilo, unreadPrice});
    }
    const TXmlNode meals = element.firstChildElement(QStringLiteral("Meals"));
    // Without a Meals element, Meals keeps the texts it held before the call.
    if (!meals.isNull())
        ReadXmlChildTexts(meals, Meals);
    SetTempMealAllocation();
    return feedID;
}

QString TFeedInfo::FeedInfoAsXMLString(int FeedID) const
{
    const QString crlf = QStringLiteral("\r\n");
    // Writes FKilo and FPrice as numbers even when an unread text is kept, and leaves out Meals.
    return QStringLiteral("<FeedInfo>") + crlf + QStringLiteral("  ") + FeedIdElement(FeedID)
           + crlf + QStringLiteral("  ") + KiloElement(FKilo) + crlf + QStringLiteral("  ")
           + PriceElement(FPrice) + crlf + QStringLiteral("</FeedInfo>") + crlf;
}

void TFeedInfo::FeedInfoAsTLynvaleXMLObjectXML(QStringList& sl, int Indent, int FeedID) const
{
    const QString inner = XmlIndent(Indent + 2);
    sl << XmlIndent(Indent) + QStringLiteral("<Item>");
    sl << inner + XmlElement(QStringLiteral("ID"), QString::number(FeedID));
    sl << inner + XmlElement(QStringLiteral("Kilo"), FloatToTextNoExponent(5, 3, FKilo));
    sl << inner + XmlElement(QStringLiteral("Price"), FloatToTextNoExponent(6, 3, FPrice));
    sl << XmlIndent(Indent) + QStringLiteral("</Item>");
}

void TFeedInfo::SaveToStream(QTextStream& SaveStream, int Indent, int FeedID) const
{
    const QString end = QStringLiteral(" \r");
    const QString inner = XmlIndent(Indent + 2);
    SaveStream << end;
    SaveStream << XmlIndent(Indent) << QStringLiteral("<FeedInfo>") << end;
    SaveStream << inner << FeedIdElement(FeedID) << end;
    SaveStream << inner << KiloElement(FKilo) << end;
    SaveStream << inner << PriceElement(FPrice) << end;
    SaveStream << XmlIndent(Indent) << QStringLiteral("</FeedInfo>") << end;
}
