#include "Countries.h"

#include "foundation/translation/uTranslationOrganizor.h"

#include <array>

namespace {

// One row of the country table; a null text means "as for any other code".
struct TCountryRow {
    int Code;
    const char* NativeName;
    const char* GuarantyFeeds;
    const char* Currency;
    int Decimals;
    const char* HtmlLanguage;
    const char* HelpLanguage;
    int FlagIndex;
};

// Native names and list names are UTF-8.
const std::array<TCountryRow, 18> CountryTable = {{
    {1, "USA, Canada", "USA, Canada Guaranty Feeds", "$", 2, "en", "en", 3},
    {31, "Netherlands", "Garantie voeders", "€", 2, "nl", "nl", 0},
    {32, "Belgium", nullptr, "€", 2, nullptr, nullptr, -1},
    {33, "France", "Aliments certifiés", "€", 2, "fr", "fr", 1},
    {34, "Españia", "Alimentos de garantía", "€", 2, "es", "es", 2},
    {36, "Hungary", "Garantált takarmányok", "Ft", 0, "hu", nullptr, 10},
    {39, "Italy", nullptr, "€", 2, nullptr, nullptr, -1},
    {44, "United Kingdom", "UK Ireland Guaranty Feeds", "£", 2, "en", "en", 3},
    {45, "Danmark", "Danmarkslisten", "kr", 2, "da", "da", 4},
    {46, "Sverige", "Sverigelistan", "kr", 2, "sv", "sv", 5},
    {47, "Norge", "Norgeslisten", "kr", 2, "nb", "nb", 6},
    {48, "Polska", "Polska Futtermittel", "€", 2, "pl", nullptr, 11},
    {49, "Deutschland", "Deutsche Futtermittel", "€", 2, nullptr, "de", 7},
    {61, "Australia", nullptr, "AU$", 2, nullptr, nullptr, -1},
    {99, "Any country", nullptr, "€", 2, nullptr, nullptr, -1},
    {353, "Ireland", "UK Ireland Guaranty Feeds", "€", 2, nullptr, nullptr, 3},
    {358, "Finland", "Rehut", "€", 2, "fi", "fi", 9},
    {420, "Czech Republic", "Česká krmiva", "€", 2, "cs", nullptr, 12},
}};

// Values for any code not in the table.
const TCountryRow OtherRow = {0, "", "Guaranty Feeds", "€", 2, "en", "en", 0};

const TCountryRow* FindRow(int code)
{
    for (const TCountryRow& row : CountryTable)
        if (row.Code == code)
            return &row;
    return nullptr;
}

QString TextOf(int code, const char* TCountryRow::*column)
{
    const TCountryRow* row = FindRow(code);
    const char* text = row && row->*column ? row->*column : OtherRow.*column;
    return QString::fromUtf8(text);
}

struct TLocaleId {
    QLocale::Language Language;
    QLocale::Territory Territory;
    int Id;
};

// Windows locale identifiers of the locales a user of the program is likely to have.
const TLocaleId LocaleIds[] = {
    {QLocale::Czech, QLocale::Czechia, 1029},
    {QLocale::Danish, QLocale::Denmark, 1030},
    {QLocale::Danish, QLocale::Greenland, 1135},
    {QLocale::German, QLocale::Germany, 1031},
    {QLocale::German, QLocale::Switzerland, 2055},
    {QLocale::German, QLocale::Austria, 3079},
    {QLocale::German, QLocale::Luxembourg, 4103},
    {QLocale::German, QLocale::Liechtenstein, 5127},
    {QLocale::English, QLocale::UnitedStates, 1033},
    {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::English, QLocale::Australia, 3081},
    {QLocale::English, QLocale::Canada, 4105},
    {QLocale::English, QLocale::NewZealand, 5129},
    {QLocale::English, QLocale::Ireland, 6153},
    {QLocale::English, QLocale::SouthAfrica, 7177},
    {QLocale::English, QLocale::India, 16393},
    // Spanish (Spain) is the modern-sort identifier; 1034 is the traditional sort,
    // which a locale here cannot express.
    {QLocale::Spanish, QLocale::Spain, 3082},
    {QLocale::Spanish, QLocale::Mexico, 2058},
    {QLocale::Spanish, QLocale::Argentina, 11274},
    {QLocale::Spanish, QLocale::UnitedStates, 21514},
    {QLocale::Finnish, QLocale::Finland, 1035},
    {QLocale::French, QLocale::France, 1036},
    {QLocale::French, QLocale::Belgium, 2060},
    {QLocale::French, QLocale::Canada, 3084},
    {QLocale::French, QLocale::Switzerland, 4108},
    {QLocale::French, QLocale::Luxembourg, 5132},
    {QLocale::Hungarian, QLocale::Hungary, 1038},
    {QLocale::Icelandic, QLocale::Iceland, 1039},
    {QLocale::Italian, QLocale::Italy, 1040},
    {QLocale::Italian, QLocale::Switzerland, 2064},
    {QLocale::Dutch, QLocale::Netherlands, 1043},
    {QLocale::Dutch, QLocale::Belgium, 2067},
    {QLocale::NorwegianBokmal, QLocale::Norway, 1044},
    {QLocale::NorwegianNynorsk, QLocale::Norway, 2068},
    {QLocale::Polish, QLocale::Poland, 1045},
    {QLocale::Portuguese, QLocale::Brazil, 1046},
    {QLocale::Portuguese, QLocale::Portugal, 2070},
    {QLocale::Swedish, QLocale::Sweden, 1053},
    {QLocale::Swedish, QLocale::Finland, 2077},
    {QLocale::Irish, QLocale::Ireland, 2108},
};

}

const TValidLynvaleCountries& ValidCountries()
{
    static const TValidLynvaleCountries countries = {1, 31, 33, 34, 36, 44, 45, 46, 47, 48, 49, 353, 358, 420};
    return countries;
}

bool IsValidCountry(int code) { return ValidCountries().contains(code); }

QString CountryNameKey(int code)
{
    return QStringLiteral("Country") + QString::number(IsValidCountry(code) ? code : 44) + QStringLiteral("Txt");
}

QString CountryNativeName(int code)
{
    const TCountryRow* row = FindRow(code);
    return row ? QString::fromUtf8(row->NativeName) : QString();
}

int CountryCodeFromNativeName(const QString& name)
{
    for (const TCountryRow& row : CountryTable)
        if (row.Code != 99 && name == QString::fromUtf8(row.NativeName))
            return row.Code;
    if (name == QLatin1String("Germany"))
        return 49;
    if (name == QString::fromUtf8("Česko"))
        return 420;
    return 44;
}

int CountryCodeFromTranslatedName(const QString& text)
{
    const TLanguageOrganizer* organizer = GLanguageOrganizer().get();
    if (!organizer)
        return 0;
    for (int code : ValidCountries()) {
        const QString translated =
            organizer->GT(QStringLiteral("Country") + QString::number(code) + QStringLiteral("Txt"));
        if (translated == text)
            return code;
    }
    return 0;
}

QString GuarantyFeedListName(int code) { return TextOf(code, &TCountryRow::GuarantyFeeds); }

int WindowsLocaleId(const QLocale& locale)
{
    for (const TLocaleId& entry : LocaleIds)
        if (entry.Language == locale.language() && entry.Territory == locale.territory())
            return entry.Id;
    return 0;
}

int CountryFromLocaleId(int localeId)
{
    switch (localeId) {
    case 1029: return 420;
    case 1030: return 45;
    case 1031: return 49;
    case 1033: return 1;
    case 1034: return 34;
    case 1035: return 358;
    case 1036: return 33;
    case 1038: return 36;
    case 1043: return 31;
    case 1044: return 47;
    case 1045: return 48;
    case 1053: return 46;
    default: return 44;
    }
}

int CountryFromSystemLanguage(const QLocale& locale) { return CountryFromLocaleId(WindowsLocaleId(locale)); }

QString CurrencySymbol(int code, int accountCountry)
{
    if (code == 44)
        return accountCountry == 44 ? QStringLiteral("£") : QStringLiteral("€");
    return TextOf(code, &TCountryRow::Currency);
}

int CurrencyDecimals(int code) { return code == 36 ? 0 : 2; }

void FillCountryNames(QStringList& list)
{
    list.clear();
    for (int code : ValidCountries())
        list << CountryNativeName(code);
}

void FillCountryCodeNameList(QStringList& list)
{
    list.clear();
    for (int code : ValidCountries())
        list << QLatin1Char('[') + QString::number(code) + QStringLiteral("] ") + CountryNativeName(code);
}

QString HtmlLangTagOfCountry(int code)
{
    return QStringLiteral("<html lang=\"") + TextOf(code, &TCountryRow::HtmlLanguage) + QStringLiteral("\">");
}

QString LanguageCodeOfCountry(int code) { return TextOf(code, &TCountryRow::HelpLanguage); }

QLocale LocaleOfLanguage(int code)
{
    switch (code) {
    case 1: return QLocale(QLocale::English, QLocale::UnitedStates);
    case 31: return QLocale(QLocale::Dutch, QLocale::Netherlands);
    case 33: return QLocale(QLocale::French, QLocale::France);
    case 34: return QLocale(QLocale::Spanish, QLocale::Spain);
    case 36: return QLocale(QLocale::Hungarian, QLocale::Hungary);
    case 45: return QLocale(QLocale::Danish, QLocale::Denmark);
    case 46: return QLocale(QLocale::Swedish, QLocale::Sweden);
    case 47: return QLocale(QLocale::NorwegianBokmal, QLocale::Norway);
    case 48: return QLocale(QLocale::Polish, QLocale::Poland);
    case 49: return QLocale(QLocale::German, QLocale::Germany);
    case 353: return QLocale(QLocale::English, QLocale::Ireland);
    case 358: return QLocale(QLocale::Finnish, QLocale::Finland);
    case 420: return QLocale(QLocale::Czech, QLocale::CzechRepublic);
    default: return QLocale(QLocale::English, QLocale::UnitedKingdom);
    }
}

int GetCountryFlagID(int code)
{
    const TCountryRow* row = FindRow(code);
    return row && row->FlagIndex >= 0 ? row->FlagIndex : OtherRow.FlagIndex;
}

int GetCountryEPFlagID(int code) { return GetCountryFlagID(code); }

QString FlagImagePath(TFlagImageList list, int flagIndex)
{
    if (flagIndex < 0 || flagIndex > 12 || flagIndex == 8)
        return QString();
    const QString folder = list == imgFlag40 ? QStringLiteral(":/flags/40/") : QStringLiteral(":/flags/20/");
    return folder + QStringLiteral("%1.png").arg(flagIndex, 2, 10, QLatin1Char('0'));
}

QImage FlagImage(TFlagImageList list, int flagIndex)
{
    // The pictures live in this static library; make sure they are registered.
    static const bool registered = [] {
        Q_INIT_RESOURCE(flags);
        return true;
    }();
    (void)registered;
    const QString path = FlagImagePath(list, flagIndex);
    return path.isEmpty() ? QImage() : QImage(path);
}

QImage CountryFlagImage(int code, TFlagImageList list)
{
    return FlagImage(list, list == imgEPFlag20 ? GetCountryEPFlagID(code) : GetCountryFlagID(code));
}
