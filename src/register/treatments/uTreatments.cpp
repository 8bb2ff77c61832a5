#include "uTreatments.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"
#include "register/common/RegisterTexts.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/xml/XmlNode.h"

#include <algorithm>

namespace {

const char* const TypeCodes[TreatmentTypeCount] = {"vet", "worm", "vacc", "shoe", "repro", "own"};
const int TypeImages[TreatmentTypeCount] = {50, 54, 52, 51, 53, 1};

bool ValidType(int Type) { return Type >= 0 && Type < TreatmentTypeCount; }

} // namespace

QString TreatmentTypeCode(TTreatmentType Type)
{
    return ValidType(Type) ? QString::fromLatin1(TypeCodes[Type]) : QStringLiteral("own");
}

TTreatmentType TreatmentTypeFromCode(const QString& Code)
{
    for (int i = 0; i < TreatmentTypeCount; ++i)
        if (Code == QLatin1String(TypeCodes[i]))
            return static_cast<TTreatmentType>(i);
    return ttOwn;
}

QString TreatmentTypeName(int Type)
{
    switch (Type) {
    case ttVet: return TranslateText(QStringLiteral("VetTreatmentTxt"));
    case ttWorm: return TranslateText(QStringLiteral("WormingTxt"));
    case ttVacc: return TranslateText(QStringLiteral("VaccinationTxt"));
    case ttShoe: return TranslateText(QStringLiteral("ShoeingTxt"));
    case ttRepro: return TranslateText(QStringLiteral("ReproductionTxt"));
    case ttOwn: return TranslateText(QStringLiteral("MyTreatmentTxt"));
    default: return TranslateText(QStringLiteral("UnknownTxt"));
    }
}

int TreatmentTypeImageIndex(TTreatmentType Type) { return ValidType(Type) ? TypeImages[Type] : 1; }

// ---- TTreatment -------------------------------------------------------------------

TTreatment::TTreatment()
    : FPlannedDate(ClockToday())
    , FDoneDate(InitialDonedate())
{
}

void TTreatment::SetNotesText(const QString& Value)
{
    FNotes = Value;
    FNotesStream = Value.toUtf8();
}

void TTreatment::Initialize()
{
    FTreatmentName.clear();
    FTreatmentType = ttVet;
    FPlannedDate = ClockToday();
    FDoneDate = InitialDonedate();
}

QDate TTreatment::InitialDonedate() { return ClockToday().addDays(5000); }

bool TTreatment::TreatmentDone() const
{
    return FDoneDate.isValid() ? FDoneDate <= ClockToday().addDays(7) : true;
}

void TTreatment::TransferValuesFromTreatment(const TTreatment& Treatment)
{
    FTreatmentType = Treatment.FTreatmentType;
    FPlannedDate = Treatment.FPlannedDate;
    FDoneDate = Treatment.FDoneDate;
    FTreatmentName = Treatment.FTreatmentName;
    FNotes = Treatment.FNotes;
    FNotesStream = Treatment.FNotesStream;
    FCost = Treatment.FCost;
}

int TTreatment::GetColorCode() const
{
    if (TreatmentDone())
        return TreatmentImageDone;
    const QDate today = ClockToday();
    if (!FPlannedDate.isValid() || FPlannedDate < today)
        return TreatmentImageOverdue;
    if (FPlannedDate < today.addDays(7))
        return TreatmentImageSoon;
    return TreatmentImagePlanned;
}

QString TTreatment::DateText(const QDate& Date) const
{
    return Date.toString(GFormatSettings().ShortDateFormat);
}

QString TTreatment::Nodetext() const
{
    return DateText(TreatmentDone() ? FDoneDate : FPlannedDate) + QStringLiteral(": ") + FTreatmentName;
}

QString TTreatment::NodeTextExtended() const
{
    return DateText(TreatmentDone() ? FDoneDate : FPlannedDate) + QStringLiteral(": ")
           + TreatmentTypeName(FTreatmentType) + QStringLiteral(" - ") + FTreatmentName;
}

QString TTreatment::GetHeaderText() const
{
    QString result = TreatmentTypeName(FTreatmentType) + QStringLiteral(", ") + LowerFirst(FTreatmentName)
                     + QStringLiteral(". ");
    if (TreatmentDone())
        result += TranslateText(QStringLiteral("DoneDateTxt")) + u' ' + DateText(FDoneDate);
    else
        result += TranslateText(QStringLiteral("PlannedTxt")) + u' ' + DateText(FPlannedDate);
    return result;
}

void TTreatment::AsXML(QStringList& Lines, int Indent) const
{
    const QString in = XmlIndent(Indent + 2);
    Lines << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("Treatment"));
    Lines << in + XmlElement(QStringLiteral("TreatmentType"), TreatmentTypeCode(FTreatmentType));
    Lines << in + XmlElement(QStringLiteral("PlannedDate"), DateToDMYSlash(FPlannedDate));
    Lines << in + XmlElement(QStringLiteral("DoneDate"), DateToDMYSlash(FDoneDate));
    Lines << in + XmlElement(QStringLiteral("TreatmentName"), FTreatmentName);
    Lines << in + XmlElementKeepingLineBreaks(QStringLiteral("Notes"), StreamToUtf8String(FNotesStream));
    Lines << in + XmlElement(QStringLiteral("Cost"), FloatToTextNoExponent(6, 2, FCost).trimmed());
    Lines << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("Treatment"));
}

namespace {

// A date element: an empty or unreadable text keeps Value; false when unreadable.
bool ReadDate(const TXmlNode& Node, const QString& Tag, QDate& Value)
{
    const TXmlNode element = Node.firstChildElement(Tag);
    if (element.isNull())
        return true;
    const QString text = element.text().trimmed();
    if (text.isEmpty())
        return true;
    try {
        const QDate date = ParseDateText(text);
        if (!date.isValid())
            return false;
        Value = date;
        return true;
    } catch (const ELynvaleException&) {
        return false;
    }
}

} // namespace

bool TTreatment::LoadFromXMLNode(const TXmlNode& TreatmentNode)
{
    bool ok = true;
    FTreatmentType = TreatmentTypeFromCode(ChildElementText(TreatmentNode, QStringLiteral("TreatmentType")));
    ok = ReadDate(TreatmentNode, QStringLiteral("PlannedDate"), FPlannedDate) && ok;
    ok = ReadDate(TreatmentNode, QStringLiteral("DoneDate"), FDoneDate) && ok;
    FTreatmentName = ChildElementText(TreatmentNode, QStringLiteral("TreatmentName"));
    StoredTextToStream(ChildElementText(TreatmentNode, QStringLiteral("Notes")), FNotesStream);
    FNotes = QString::fromUtf8(FNotesStream);
    FCost = TextToFloat(ChildElementText(TreatmentNode, QStringLiteral("Cost")));
    return ok;
}

QString TTreatment::TestReport() const
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Name = ") + FTreatmentName + crlf + QStringLiteral("Type = ")
           + TreatmentTypeName(FTreatmentType) + crlf + QStringLiteral("Planned = ") + DateText(FPlannedDate) + crlf
           + QStringLiteral("Done = ") + DateText(FDoneDate) + crlf + QStringLiteral("Notes = ") + FNotes + crlf
           + crlf;
}

// ---- TTreatmentList -------------------------------------------------------------

TTreatmentList::TTreatmentList()
    : FHorseOKToStartDate(ClockToday())
{
}

TTreatment* TTreatmentList::GetTreatment(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FList[static_cast<size_t>(Index)].get();
}

void TTreatmentList::AddTreatment(std::unique_ptr<TTreatment> Treatment)
{
    if (Treatment)
        FList.push_back(std::move(Treatment));
}

int TTreatmentList::IndexOf(const TTreatment* Treatment) const
{
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i].get() == Treatment)
            return static_cast<int>(i);
    return -1;
}

TTreatment* TTreatmentList::FindTreatment(const TTreatment* Identity) const
{
    const int index = Identity ? IndexOf(Identity) : -1;
    return index < 0 ? nullptr : FList[static_cast<size_t>(index)].get();
}

int TTreatmentList::RemoveTreatment(const TTreatment* Treatment)
{
    const int index = IndexOf(Treatment);
    if (index < 0)
        return -1;
    if (SelectedTreatment == Treatment)
        SelectedTreatment = nullptr;
    FList.erase(FList.begin() + index);
    return index;
}

void TTreatmentList::Clear()
{
    SelectedTreatment = nullptr;
    FList.clear();
}

void TTreatmentList::SortByPlannedDate()
{
    std::stable_sort(FList.begin(), FList.end(),
                     [](const auto& a, const auto& b) { return a->PlannedDate() < b->PlannedDate(); });
}

void TTreatmentList::SortByDoneDate()
{
    std::stable_sort(FList.begin(), FList.end(),
                     [](const auto& a, const auto& b) { return a->DoneDate() < b->DoneDate(); });
}

namespace {

bool PlannedBeforeDone(const TTreatment& a, const TTreatment& b)
{
    const bool aDone = a.TreatmentDone();
    const bool bDone = b.TreatmentDone();
    if (aDone != bDone)
        return !aDone;
    return aDone ? a.DoneDate() < b.DoneDate() : a.PlannedDate() < b.PlannedDate();
}

} // namespace

void TTreatmentList::SortAllPlannedBeforeDone()
{
    std::stable_sort(FList.begin(), FList.end(), [](const auto& a, const auto& b) { return PlannedBeforeDone(*a, *b); });
}

std::vector<TTreatment*> TTreatmentList::InPlannedBeforeDoneOrder() const
{
    std::vector<TTreatment*> order;
    for (const auto& t : FList)
        order.push_back(t.get());
    std::stable_sort(order.begin(), order.end(), [](const TTreatment* a, const TTreatment* b) { return PlannedBeforeDone(*a, *b); });
    return order;
}

bool TTreatmentList::HasTreatmentType(TTreatmentType Type) const
{
    return std::any_of(FList.begin(), FList.end(), [Type](const auto& t) { return t->TreatmentType() == Type; });
}

bool TTreatmentList::HasPlannedTreatmentType(TTreatmentType Type) const
{
    return std::any_of(FList.begin(), FList.end(),
                       [Type](const auto& t) { return t->TreatmentType() == Type && !t->TreatmentDone(); });
}

bool TTreatmentList::TreatmentPending() const
{
    const QDate limit = ClockToday().addDays(4000);
    return std::any_of(FList.begin(), FList.end(), [&limit](const auto& t) { return t->DoneDate() > limit; });
}

TTreatment* TTreatmentList::FirstPendingTreatment() const
{
    if (!TreatmentPending())
        return nullptr;
    return FirstNotDone([](const TTreatment&) { return true; });
}

TTreatment* TTreatmentList::FirstPendingTreatment(TTreatmentType Type) const
{
    return FirstNotDone([Type](const TTreatment& t) { return t.TreatmentType() == Type; });
}

TTreatment* TTreatmentList::FirstNotDone(const std::function<bool(const TTreatment&)>& Wanted) const
{
    // The earliest planned; of equal dates the first in the list (the list keeps its order).
    TTreatment* first = nullptr;
    for (const auto& t : FList)
        if (!t->TreatmentDone() && Wanted(*t) && (!first || t->PlannedDate() < first->PlannedDate()))
            first = t.get();
    return first;
}

bool TTreatmentList::TreatmentPlannedBeforeDate(TTreatmentType Type, const QDate& BeforeDate) const
{
    return std::any_of(FList.begin(), FList.end(), [&](const auto& t) {
        return t->TreatmentType() == Type && !t->TreatmentDone() && t->PlannedDate() <= BeforeDate;
    });
}

bool TTreatmentList::TreatmentActivityPlannedBeforeDate(const QDate& BeforeDate) const
{
    if (!(BeforeDate < FHorseOKToStartDate))
        return true;
    for (int type = 0; type < TreatmentTypeCount; ++type)
        if (TreatmentPlannedBeforeDate(static_cast<TTreatmentType>(type), BeforeDate))
            return true;
    return false;
}

TTreatmentTreeNode TTreatmentList::Generate_tvTreatments(bool ShowTreatmentTypes)
{
    TTreatmentTreeNode root;
    root.ImageIndex = TreatmentImageRoot;
    root.SelectedIndex = TreatmentImageRoot;

    const auto treatmentNode = [](const TTreatment& t) {
        TTreatmentTreeNode node;
        node.Text = t.Nodetext();
        node.ImageIndex = t.GetColorCode();
        node.SelectedIndex = node.ImageIndex;
        node.TreatmentType = t.TreatmentType();
        node.Treatment = &t;
        return node;
    };

    if (ShowTreatmentTypes) {
        for (int type = 0; type < TreatmentTypeCount; ++type) {
            TTreatmentTreeNode typeNode;
            typeNode.Text = TreatmentTypeName(type);
            typeNode.ImageIndex = TreatmentTypeImageIndex(static_cast<TTreatmentType>(type));
            typeNode.SelectedIndex = typeNode.ImageIndex;
            typeNode.IsTypeNode = true;
            typeNode.TreatmentType = static_cast<TTreatmentType>(type);
            for (const auto& t : FList)
                if (t->TreatmentType() == type)
                    typeNode.Children.push_back(treatmentNode(*t));
            // Latest planned date first; equal dates keep list order.
            std::stable_sort(typeNode.Children.begin(), typeNode.Children.end(),
                             [](const TTreatmentTreeNode& a, const TTreatmentTreeNode& b) {
                                 return a.Treatment->PlannedDate() > b.Treatment->PlannedDate();
                             });
            root.Children.push_back(std::move(typeNode));
        }
    } else {
        // Shown in that order; the list keeps its own.
        for (const TTreatment* t : InPlannedBeforeDoneOrder())
            root.Children.push_back(treatmentNode(*t));
    }
    return root;
}

void TTreatmentList::AsXML(QStringList& Lines, int Indent) const
{
    Lines << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("TreatmentList"));
    Lines << XmlIndent(Indent + 2) + XmlElement(QStringLiteral("Name"), FTreatmentListName);
    Lines << XmlIndent(Indent + 2) + XmlElement(QStringLiteral("OKToStartDate"), DateToDMYSlash(FHorseOKToStartDate));
    for (const auto& t : FList)
        t->AsXML(Lines, Indent + 2);
    Lines << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("TreatmentList"));
}

bool TTreatmentList::LoadFromXMLNode(const TXmlNode& TreatmentListNode)
{
    if (!TreatmentListNode.hasChildNodes())
        return true;
    bool ok = true;
    FTreatmentListName = ChildElementText(TreatmentListNode, QStringLiteral("Name"));
    ok = ReadDate(TreatmentListNode, QStringLiteral("OKToStartDate"), FHorseOKToStartDate) && ok;
    TXmlNode element = TreatmentListNode.firstChildElement(QStringLiteral("Treatment"));
    if (element.isNull())
        return ok;
    Clear();
    for (; !element.isNull(); element = element.nextSiblingElement(QStringLiteral("Treatment"))) {
        auto treatment = std::make_unique<TTreatment>();
        ok = treatment->LoadFromXMLNode(element) && ok;
        FList.push_back(std::move(treatment));
    }
    return ok;
}

QString TTreatmentList::TreatmentsShortReport() const
{
    if (FList.empty())
        return QStringLiteral("No treatments registered");
    QString result;
    for (size_t i = 0; i < FList.size(); ++i)
        result += QStringLiteral("Node ") + QString::number(i) + QStringLiteral("  ") + FList[i]->TestReport();
    return result;
}
