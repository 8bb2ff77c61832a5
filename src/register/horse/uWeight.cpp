/*
 * Holds a horse's body weights as owned TWeight records in FList, kept in order of whole day, and
 * writes and reads them as the BodyWeights element of a horse. Each weight has a day serial whose
 * whole part is the day, a weight in kg, a registration value where 1 means registered, and a
 * MadeUp flag for entries the program adds itself. Add and SetWeight re-sort with a stable sort,
 * so weights on the same day keep their order of adding, while Insert and InsertByDate place a
 * weight without sorting. Made-up weights are left out of Asxml and CheckSum.
 */
#include "uWeight.h"

#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/xml/XMLRoutines.h"
#include "nutrition/feeds/uFeedInfo.h"

#include "foundation/xml/XmlNode.h"
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
// Used for the XML attribute as well as the shown and report texts, so the file and the screen
// show the same figures.
QString KgText(double kg) { return FloatToTextNoExponent(kg, 4, 0).trimmed(); }
// Floors the serial: 45000.75 gives day 45000. Comparisons in this file use whole days, so weights
// on the same day count as equal.
double DayOf(double serial) { return std::floor(serial); }
} // namespace

TWeight::TWeight(double ADate, double AWeigth, int AWeightRegistration)
    : Date(ADate), Weight(AWeigth), WeightRegistration(AWeightRegistration)
{
}

double TWeight::WholeDay() const { return DayOf(Date); }

// Writes one empty Weight element with Date, Kg and RegBW attributes. The date is written as
// day/month/year, so any time-of-day part of Date is lost on a round trip.
void TWeight::AsXML(QStringList& sl, int Indent) const
{
    sl << XmlIndent(Indent + 2) + XmlStartTagOpen(QStringLiteral("Weight"))
              + XmlAttribute(QStringLiteral("Date"), DateToDMYSlash(DelphiSerialToDate(Date)))
              + XmlAttribute(QStringLiteral("Kg"), KgText(Weight))
              + XmlAttribute(QStringLiteral("RegBW"), QString::number(WeightRegistration))
              + XmlEmptyTagClose();
}

QString TWeight::AsXML() const
{
    QStringList sl;
    // Indent -2 cancels the +2 added inside, giving a single line with no indentation.
    AsXML(sl, -2);
    return sl.join(QString());
}

void TWeight::LoadFromXMLNode(const TXmlNode& WeightNode)
{
    const TXmlNode e = WeightNode.toElement();
    Date = DateToDelphiSerial(ParseDateText(e.attribute(QStringLiteral("Date"))));
    Weight = TextToFloat(e.attribute(QStringLiteral("Kg")));
    // A missing RegBW keeps the registration value the weight already had.
    if (e.hasAttribute(QStringLiteral("RegBW")))
        WeightRegistration = StrToInt(e.attribute(QStringLiteral("RegBW")));
}

QString TWeight::DateKgText() const
{
    const QDate d = DelphiSerialToDate(Date);
    // An invalid date gives empty text rather than a weight without a date.
    if (!d.isValid())
        return QString();
    return ShownDateText(d) + QStringLiteral(", ") + KgText(Weight)
           + QStringLiteral(" kg");
}

QString TWeight::ReportValues() const
{
    return QStringLiteral("Date = ") + QLocale().toString(DelphiSerialToDate(Date), QLocale::ShortFormat)
           + QStringLiteral("   Weight = ") + KgText(Weight) + QStringLiteral(" kg   RegBW = ")
           + QString::number(WeightRegistration);
}

// Two weights relative to today: a registered 50 kg from 360 days ago and an unregistered 250 kg
// from yesterday.
std::unique_ptr<TWeights> TWeights::CreateTest()
{
    auto w = std::make_unique<TWeights>();
    const double today = DateToDelphiSerial(ClockToday());
    w->Add(today - 360, 50, 1);
    w->Add(today - 1, 250, 0);
    return w;
}

void TWeights::Add(std::unique_ptr<TWeight> BodyWeight)
{
    // A null weight is ignored. Every add re-sorts the whole list, so adds cost a sort each.
    if (!BodyWeight)
        return;
    FList.push_back(std::move(BodyWeight));
    SortByDate();
}

void TWeights::Add(double ADate, double Weight, int WeightRegistration)
{
    Add(std::make_unique<TWeight>(ADate, Weight, WeightRegistration));
}

void TWeights::AddMadeUp(double ADate, double Weight)
{
    auto w = std::make_unique<TWeight>(ADate, Weight, 0);
    w->MadeUp = true;
    Add(std::move(w));
}

void TWeights::Insert(int Index, std::unique_ptr<TWeight> Weight)
{
    if (!Weight)
        return;
    // No sorting is done here, so the caller keeps the order by day. The index is clamped: -3
    // inserts at the front, and any index past the end appends.
    Index = std::clamp(Index, 0, Count());
    FList.insert(FList.begin() + Index, std::move(Weight));
}

void TWeights::InsertByDate(std::unique_ptr<TWeight> Weight)
{
    if (!Weight)
        return;
    const double day = Weight->WholeDay();
    // The weight goes before the first weight on the same or a later day, so it lands ahead of
    // existing weights of its day, unlike Add, which puts it after them.
    auto it = std::find_if(FList.begin(), FList.end(),
                           [day](const std::unique_ptr<TWeight>& w) { return w->WholeDay() >= day; });
    FList.insert(it, std::move(Weight));
}

TWeight* TWeights::GetWeight(int index) const
{
    return index >= 0 && index < Count() ? FList[static_cast<size_t>(index)].get() : nullptr;
}

TWeight* TWeights::GetLast() const { return FList.empty() ? nullptr : FList.back().get(); }

void TWeights::SetWeight(int index, const TWeight& Value)
{
    // In range, the fields are copied and the list re-sorted, so the weight may end up at another
    // index. An index at or past the end appends a copy; a negative index does nothing.
    if (index >= 0 && index < Count()) {
        TWeight& w = *FList[static_cast<size_t>(index)];
        w.Date = Value.Date;
        w.Weight = Value.Weight;
        w.WeightRegistration = Value.WeightRegistration;
        w.MadeUp = Value.MadeUp;
        SortByDate();
    } else if (index >= Count()) {
        Add(std::make_unique<TWeight>(Value));
    }
}

void TWeights::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        FList.erase(FList.begin() + Index);
}

void TWeights::DeleteByDate(double DeleteDate)
{
    const double day = DayOf(DeleteDate);
    // Removes every weight on a day after DeleteDate's day; weights on that day and earlier
    // remain.
    std::erase_if(FList, [day](const std::unique_ptr<TWeight>& w) { return w->WholeDay() > day; });
}

void TWeights::Clear() { FList.clear(); }

TWeight* TWeights::MaxWeight() const
{
    TWeight* best = nullptr;
    for (const auto& w : FList)
        if (!best || w->Weight > best->Weight)
            best = w.get();
    return best;
}

TWeight* TWeights::GetLastRegisteredWeight() const
{
    // Searching from the end of the day-ordered list finds the latest registered weight above 0
    // kg.
    for (auto it = FList.rbegin(); it != FList.rend(); ++it)
        if ((*it)->Weight > 0 && (*it)->WeightRegistration == 1)
            return it->get();
    return nullptr;
}

int TWeights::RegisteredWeightsCount() const
{
    return static_cast<int>(std::count_if(FList.begin(), FList.end(),
                                          [](const auto& w) { return w->WeightRegistration == 1; }));
}

void TWeights::RegisterAllWeights()
{
    // Only positive weights become registered; zero or negative entries keep their registration
    // value.
    for (auto& w : FList)
        if (w->Weight > 0)
            w->WeightRegistration = 1;
}

void TWeights::DeleteUnregisteredWeights()
{
    std::erase_if(FList, [](const std::unique_ptr<TWeight>& w) { return w->WeightRegistration != 1; });
}

void TWeights::DeleteMadeUpWeights()
{
    std::erase_if(FList, [](const std::unique_ptr<TWeight>& w) { return w->MadeUp; });
}

void TWeights::SortByDate()
{
    std::stable_sort(FList.begin(), FList.end(),
                     [](const auto& a, const auto& b) { return a->WholeDay() < b->WholeDay(); });
}

QString TWeights::GetLastAsKgString() const
{
    if (FList.empty())
        return QStringLiteral("0");
    return KgText(FList.back()->Weight) + QStringLiteral(" kg");
}

int TWeights::CheckSum() const
{
    quint32 sum = 0;
    // Made-up weights are skipped, so adding or removing one leaves the sum unchanged. The
    // unsigned sum wraps on overflow before the cast back to int.
    for (const auto& w : FList)
        if (!w->MadeUp)
            sum += static_cast<quint32>(TruncToInt32Wrapped(w->Weight)) +
                   static_cast<quint32>(TruncToInt32Wrapped(w->Date));
    return static_cast<int>(sum);
}

void TWeights::Asxml(QStringList& sl, int Indent) const
{
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("BodyWeights"));
    for (const auto& w : FList)
        if (!w->MadeUp)
            w->AsXML(sl, Indent + 2);
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("BodyWeights"));
}

void TWeights::LoadFromXMLNode(const TXmlNode& WeightsNode)
{
    // Clear first, so loading replaces the list instead of appending; the sort afterwards orders
    // weights the file holds out of day order.
    Clear();
    for (TXmlNode e = WeightsNode.firstChildElement(QStringLiteral("Weight")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Weight"))) {
        auto w = std::make_unique<TWeight>();
        w->LoadFromXMLNode(e);
        FList.push_back(std::move(w));
    }
    SortByDate();
}

void TWeights::GetWeightsAsHTML(QStringList& sl) const
{
    // Writes plain report lines, one per weight, made-up weights included.
    for (const auto& w : FList)
        sl << w->ReportValues();
}

QString TWeights::ReportAsXML() const
{
    QStringList sl;
    Asxml(sl, 0);
    // Made-up weights are missing here too, since this report goes through Asxml.
    return QStringLiteral("TWeights.ReportAsXML\r\n\r\n") + sl.join(QStringLiteral("\r\n"));
}

QString TWeights::TestReport() const
{
    QStringList sl{QStringLiteral("# BodyWeights = ") + QString::number(Count())};
    GetWeightsAsHTML(sl);
    return sl.join(QStringLiteral("\r\n"));
}

void TWeights::TestReport(QStringList& sl) const
{
    sl << QStringLiteral("BodyWeights =  #") + QString::number(Count());
    GetWeightsAsHTML(sl);
}
