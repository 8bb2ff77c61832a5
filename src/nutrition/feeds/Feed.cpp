#include "Feed.h"
#include "nutrition/nutrients/FeedValueStamp.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/requirements/uEnergyProtein.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

const QString KEnergy = QStringLiteral("Energy");
const QString KProtein = QStringLiteral("Protein");
const QString KLysine = QStringLiteral("Lysine");
const QString KMetCys = QStringLiteral("MetCys");
const QString KThreonine = QStringLiteral("Threonine");

// Trunc(Value) as a whole number; out-of-range values are clamped, NaN gives 0.
qint64 TruncToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9.2e18;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(value));
}

// Adds Term to a 32-bit sum that wraps on overflow.
void AddWrapping(quint32& sum, qint64 term)
{
    sum += static_cast<quint32>(static_cast<quint64>(term));
}

bool IsChecksumCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

QString OriginEPString(int country)
{
    return CountryEPSelection(country).CountryDefaultEPString();
}

// The roughage conversion for the roughage group, the fixed-factor one otherwise.
double ConvertFeedEnergy(TFeedType feedType, const T3EnergyObject& source, T3EnergyObject& target)
{
    if (RoughageFeedClass.Contains(feedType))
        return ConvertFeedEnergyByRegression(feedType, source, target);
    return ConvertEnergyValue(source, target);
}

} // namespace

// ---------------------------------------------------------------------------
// Unit-level routines

QString InternationalizationTextTypeKey(TInternationalizationTextType TextType)
{
    switch (TextType) {
    case itFeedName:
        return QStringLiteral("name");
    case itFeedDescription:
        return QStringLiteral("description");
    case itFeedURL:
        return QStringLiteral("url");
    }
    return QString();
}

QString InternationalizationTextTypeCaption(TInternationalizationTextType TextType)
{
    switch (TextType) {
    case itFeedName:
        return QStringLiteral("FeedNameTxt");
    case itFeedDescription:
        return QStringLiteral("DescriptionTxt");
    case itFeedURL:
        return QStringLiteral("UrlTxt");
    }
    return QString();
}

int FeedIconIndex(TFeedType FeedType, TFeedSource FeedSource, const QString& BrandName)
{
    int base = 0;
    switch (FeedGroupIndexOfFeedType(FeedType)) {
    case 0:
        base = 37; // roughage
        break;
    case 1:
        base = 39; // concentrate
        break;
    case 2:
        base = 38; // vitamin and mineral
        break;
    case 3:
        base = 36; // digestive and medical
        break;
    default:
        return 0;
    }
    switch (FeedSource) {
    case guaranty:
        return BrandName.contains(QStringLiteral("GENERIC")) ? base : base + 4;
    case publicsource:
        return base;
    case ownersource:
        return base + 8;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Creation and copies

TFeed::TFeed() = default;

TFeed::TFeed(TNutrientOrganizer* NutrientOrganizer) : FNutrientOrganizer(NutrientOrganizer) {}

TFeed::~TFeed() = default;

TNutrientOrganizer* TFeed::NutrientOrganizer() const
{
    return FNutrientOrganizer ? FNutrientOrganizer : GNutrientOrganizer().get();
}

std::unique_ptr<TFeed> TFeed::GetFeedCopy() const
{
    auto copy = std::make_unique<TFeed>();
    copy->FVarnholdID = FVarnholdID;
    copy->FFeedName = FFeedName;
    copy->intBrandName = intBrandName;
    copy->intOrigin = intOrigin;
    copy->intFeedSource = intFeedSource;
    copy->intFeedType = intFeedType;
    copy->intFeedTemplate = intFeedTemplate;
    copy->intDryMatter = intDryMatter;
    copy->intCarotenRich = intCarotenRich;
    copy->intUserText = intUserText;
    copy->intFeedUrl = intFeedUrl;
    copy->intLastUpDated = intLastUpDated;
    copy->FBrandID = FBrandID;
    for (const auto& [key, nutrient] : FNutrientDict)
        copy->FNutrientDict[key] =
            std::make_unique<TNutrient>(nutrient->Name(), nutrient->Value(), nutrient->NutrientSource());
    return copy;
}

// ---------------------------------------------------------------------------
// Nutrient access

bool TFeed::HasNutrient(const QString& Key) const
{
    return FNutrientDict.find(Key) != FNutrientDict.end();
}

TNutrient* TFeed::GetNutrient(const QString& Key) const
{
    const auto it = FNutrientDict.find(Key);
    return it == FNutrientDict.end() ? nullptr : it->second.get();
}

void TFeed::SetOrigin(int Value)
{
    if (intOrigin != Value)
        MarkFeedValuesChanged();
    intOrigin = Value;
}

void TFeed::SetFeedType(TFeedType Value)
{
    if (intFeedType != Value)
        MarkFeedValuesChanged();
    intFeedType = Value;
}

void TFeed::SetDryMatter(double Value)
{
    if (intDryMatter != Value)
        MarkFeedValuesChanged();
    intDryMatter = Value;
}

bool TFeed::AddNutrient(const QString& Key, std::unique_ptr<TNutrient>&& Nutrient)
{
    if (!Nutrient || HasNutrient(Key))
        return false;
    FNutrientDict[Key] = std::move(Nutrient);
    MarkFeedValuesChanged();
    return true;
}

void TFeed::SetNutrient(const QString& Key, std::unique_ptr<TNutrient> Nutrient)
{
    MarkFeedValuesChanged();
    if (!Nutrient) {
        FNutrientDict.erase(Key);
        return;
    }
    FNutrientDict[Key] = std::move(Nutrient);
}

double TFeed::StoredValue(const QString& Key) const
{
    const TNutrient* nutrient = GetNutrient(Key);
    return nutrient ? nutrient->Value() : 0.0;
}

double TFeed::PerKgDM(double Value) const
{
    return intDryMatter > 0.0 ? Value * 100.0 / intDryMatter : 0.0;
}

double TFeed::EnergyToPerKgDM(double Value) const
{
    return intDryMatter > 0.0 ? Value * 100.0 / intDryMatter : Value;
}

double TFeed::EnergyFromPerKgDM(double Value) const
{
    return intDryMatter > 0.0 ? Value * intDryMatter / 100.0 : Value;
}

double TFeed::GetNutrientValue(const QString& Key) const
{
    if (!HasNutrient(Key))
        return 0.0;
    if (Key == KEnergy)
        return GetLocalizedEnergyValue();
    if (Key == KProtein)
        return GetLocalizedProteinValue();
    return StoredValue(Key);
}

double TFeed::GetNutrientDMValue(const QString& Key) const
{
    return PerKgDM(GetNutrientValue(Key));
}

QString TFeed::ValueText(const QString& Key, double Value) const
{
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    if (organizer && organizer->NutrientInformation().HasNutrientelement(Key))
        return FloatToTextNoExponent(organizer->GetPrecision(Key), organizer->GetFeedDisplayDecimals(Key), Value);
    return FloatToFixedRightAligned(5, 2, Value).trimmed();
}

QString TFeed::GetNutrientValueText(const QString& Key) const
{
    return ValueText(Key, GetNutrientValue(Key));
}

QString TFeed::GetNutrientDMValueText(const QString& Key) const
{
    return ValueText(Key, GetNutrientDMValue(Key));
}

QString TFeed::GetNutrientUnitText(const QString& Key) const
{
    const TNutrientOrganizer* organizer = NutrientOrganizer();
    if (!organizer || !HasNutrient(Key) || !organizer->NutrientInformation().HasNutrientelement(Key))
        return QString();
    return organizer->GetUnit(Key);
}

// ---------------------------------------------------------------------------
// Energy and protein

double TFeed::GetLocalizedEnergyValue() const
{
    const TNutrient* energy = GetNutrient(KEnergy);
    if (!energy)
        return 0.0;
    if (!GUserRequirementSetup())
        return energy->Value();
    T3EnergyObject source(OriginEPString(intOrigin));
    source.EValue = EnergyToPerKgDM(energy->Value());
    T3EnergyObject target = GUserRequirementSetup()->EnergyOutput();
    return EnergyFromPerKgDM(ConvertFeedEnergy(intFeedType, source, target));
}

double TFeed::GetLocalizedProteinValue() const
{
    const TNutrient* protein = GetNutrient(KProtein);
    if (!protein)
        return 0.0;
    if (!GUserRequirementSetup())
        return protein->Value();
    T3ProteinObject source(OriginEPString(intOrigin));
    source.SetProteinValue(protein->Value());
    return ConvertFeedProteinByRegression(intFeedType, source, GUserRequirementSetup()->ProteinOutput());
}

void TFeed::ResetEPValuesToInitialOrigin(int CurrentOrigin, int InitialOrigin)
{
    if (TNutrient* energy = GetNutrient(KEnergy)) {
        T3EnergyObject source(OriginEPString(CurrentOrigin));
        source.EValue = EnergyToPerKgDM(energy->Value());
        T3EnergyObject target(OriginEPString(InitialOrigin));
        energy->SetValue(EnergyFromPerKgDM(ConvertFeedEnergy(intFeedType, source, target)));
    }
    if (TNutrient* protein = GetNutrient(KProtein)) {
        T3ProteinObject source(OriginEPString(CurrentOrigin));
        source.SetProteinValue(protein->Value());
        const T3ProteinObject target(OriginEPString(InitialOrigin));
        protein->SetValue(ConvertFeedProteinByRegression(intFeedType, source, target));
    }
}

void TFeed::ExpressPerKGFeed()
{
    MarkFeedValuesChanged();
    if (intDryMatter <= 0.0)
        return;
    for (auto& [key, nutrient] : FNutrientDict)
        nutrient->SetValue(nutrient->Value() * intDryMatter / 100.0);
}

void TFeed::ExpressPerKGDM()
{
    MarkFeedValuesChanged();
    if (intDryMatter <= 0.0)
        return;
    for (auto& [key, nutrient] : FNutrientDict)
        nutrient->SetValue(nutrient->Value() * 100.0 / intDryMatter);
}

// ---------------------------------------------------------------------------
// Amino acids

void TFeed::AddMissingAminoAcidObjects()
{
    for (const QString& name : {KLysine, KMetCys, KThreonine})
        if (!HasNutrient(name))
            FNutrientDict[name] = std::make_unique<TNutrient>(name, 0.0, nsUserdefined);
}

double TFeed::GetAminoAcidWhenProteinIsChanged(const QString& AminoAcid, double ProteinValue) const
{
    const bool dcp = GUserRequirementSetup() && GUserRequirementSetup()->ProteinOutput().ProteinBasis() == DCP;
    double factor = 0.0;
    if (AminoAcid == KLysine)
        factor = dcp ? 0.054 : 0.03;
    else if (AminoAcid == KMetCys)
        factor = dcp ? 0.036 : 0.02;
    else if (AminoAcid == KThreonine)
        factor = 0.03;
    return ProteinValue * factor;
}

void TFeed::SetAminoAcidValues(double ProteinValue)
{
    AddMissingAminoAcidObjects();
    for (const QString& name : {KLysine, KMetCys, KThreonine}) {
        TNutrient* nutrient = GetNutrient(name);
        nutrient->SetValue(GetAminoAcidWhenProteinIsChanged(name, ProteinValue));
        nutrient->SetNutrientSource(nsUserdefined);
    }
}

// ---------------------------------------------------------------------------
// Templates

TFeedTemplate TFeed::FindTemplateTypeForNewFeed() const
{
    if (!RoughageFeedClass.Contains(intFeedType))
        return TemplateFeed_NotTemplate;
    const int country = GUserRequirementSetup() ? GUserRequirementSetup()->SelectedRequirementsCountry() : 0;
    const QString national = OriginEPString(country);
    T3EnergyObject highTarget(national);
    T3EnergyObject middleTarget(national);
    const double highLimit = ConvertEnergyValue(T3EnergyObject(NE, fe, 1.0, 0.66), highTarget);
    const double middleLimit = ConvertEnergyValue(T3EnergyObject(NE, fe, 1.0, 0.52), middleTarget);

    const double energy = EnergyToPerKgDM(StoredValue(KEnergy));
    const int energyClass = energy >= highLimit ? 0 : (energy >= middleLimit ? 1 : 2);

    static constexpr TFeedTemplate pastureTemplates[] = {TemplateFeed_PastureSpring, TemplateFeed_PastureSummer,
                                                         TemplateFeed_PastureWinter};
    static constexpr TFeedTemplate haylageTemplates[] = {TemplateFeed_HaylageEarlyCut, TemplateFeed_HaylageMediumCut,
                                                         TemplateFeed_HaylageLateCut};
    static constexpr TFeedTemplate hayTemplates[] = {TemplateFeed_HayEarlyCut, TemplateFeed_HayMediumCut,
                                                     TemplateFeed_HayLateCut};
    switch (intFeedType) {
    case pasture:
        return pastureTemplates[energyClass];
    case haylage:
        return haylageTemplates[energyClass];
    case hay:
        return hayTemplates[energyClass];
    default:
        return TemplateFeed_NotTemplate;
    }
}

void TFeed::GetTemplateValues(const TFeed& ATemplateFeed)
{
    intLastUpDated = ClockNow();
    if (intDryMatter == 0.0)
        intDryMatter = ATemplateFeed.DryMatter();
    QStringList sequence;
    if (const TNutrientOrganizer* organizer = NutrientOrganizer())
        organizer->GetNutrientSequence(sequence);
    for (const QString& key : sequence) {
        if (HasNutrient(key))
            continue;
        if (ATemplateFeed.HasNutrient(key))
            FNutrientDict[key] = std::make_unique<TNutrient>(
                key, ATemplateFeed.GetNutrientDMValue(key) * intDryMatter / 100.0, nsTemplated);
        else
            FNutrientDict[key] = std::make_unique<TNutrient>(key, 0.0, nsUserdefined);
    }
}

// ---------------------------------------------------------------------------
// Other queries

void TFeed::SetBrandName()
{
    intBrandName = GBrands().HasBrand(FBrandID) ? GBrands().GetBrandName(FBrandID) : QString::number(FBrandID);
}

QString TFeed::GetInternationalizationText(TInternationalizationTextType TextSource) const
{
    switch (TextSource) {
    case itFeedName:
        return FFeedName;
    case itFeedDescription:
        return intUserText;
    case itFeedURL:
        return intFeedUrl;
    }
    return QString();
}

QString TFeed::FeedIDInBrackets() const
{
    return BracketText(QString::number(FVarnholdID));
}

bool TFeed::IsPlaceHolder() const
{
    return !FFeedName.isEmpty() && FNutrientDict.empty();
}

int TFeed::FeedIcon() const
{
    return FeedIconIndex(intFeedType, intFeedSource, intBrandName);
}

double TFeed::CaPRatio() const
{
    const TNutrient* calcium = GetNutrient(QStringLiteral("Calcium"));
    const TNutrient* phosphorus = GetNutrient(QStringLiteral("Phosphorus"));
    if (!calcium || !phosphorus || phosphorus->Value() == 0.0)
        return 0.0;
    return calcium->Value() / phosphorus->Value();
}

QString TFeed::DCABInFeedText() const
{
    const double na = GetNutrientDMValue(QStringLiteral("Sodium")) / 23.0;
    const double k = GetNutrientDMValue(QStringLiteral("Potassium")) / 39.1;
    const double cl = GetNutrientDMValue(QStringLiteral("Chlor")) / 35.5;
    const double s = GetNutrientDMValue(QStringLiteral("Sulphur")) / 16.0;
    if (cl == 0.0 || s == 0.0 || k == 0.0 || na == 0.0)
        return TranslateText(QStringLiteral("NotAvailableTxt"));
    const double d = ((na + k) - (cl + s)) * 1000.0;
    const QString number = FloatToFixedRightAligned(7, 1, std::fabs(d)).trimmed();
    return (d >= 0.0 ? QStringLiteral("+") : QStringLiteral("-")) + number;
}

int TFeed::CheckSumNow() const
{
    quint32 sum = 0;
    AddWrapping(sum, FFeedName.length());
    AddWrapping(sum, TruncToInt64(intDryMatter * 10.0));
    qint64 characters = 0;
    for (const QChar c : intUserText)
        if (IsChecksumCharacter(c))
            ++characters;
    AddWrapping(sum, characters);
    for (const auto& [key, nutrient] : FNutrientDict)
        AddWrapping(sum, TruncToInt64(nutrient->Value() * 100.0));
    return static_cast<int>(static_cast<std::int32_t>(sum));
}

bool TFeed::IsCompatible(const TFeed& TestFeed) const
{
    if (intFeedType != TestFeed.FeedType())
        return false;
    const auto same = [](double a, double b) { return TruncToInt64(a * 100.0) == TruncToInt64(b * 100.0); };
    return same(intDryMatter, TestFeed.DryMatter())
           && same(GetNutrientDMValue(QStringLiteral("Calcium")), TestFeed.GetNutrientDMValue(QStringLiteral("Calcium")))
           && same(GetNutrientDMValue(QStringLiteral("Selenium")),
                   TestFeed.GetNutrientDMValue(QStringLiteral("Selenium")));
}
