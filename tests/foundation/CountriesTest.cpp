#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(Countries, ValidCountriesInTheirFixedOrder)
{
    EXPECT_EQ(ValidCountries(), (QList<int>{1, 31, 33, 34, 36, 44, 45, 46, 47, 48, 49, 353, 358, 420}));
    EXPECT_TRUE(IsValidCountry(353));
    for (int code : {0, 32, 39, 61, 99, 7})
        EXPECT_FALSE(IsValidCountry(code)) << code;
}

TEST(Countries, TableColumnsPerCode)
{
    struct Row {
        int code;
        const char* native;
        const char* guaranty;
        const char* currency; // account country 44
        int decimals;
        const char* htmlLang;
        const char* helpLang;
        int flag;
    };
    const Row rows[] = {
        {1, "USA, Canada", "USA, Canada Guaranty Feeds", "$", 2, "en", "en", 3},
        {31, "Netherlands", "Garantie voeders", "€", 2, "nl", "nl", 0},
        {32, "Belgium", "Guaranty Feeds", "€", 2, "en", "en", 0},
        {33, "France", "Aliments certifiés", "€", 2, "fr", "fr", 1},
        {34, "Españia", "Alimentos de garantía", "€", 2, "es", "es", 2},
        {36, "Hungary", "Garantált takarmányok", "Ft", 0, "hu", "en", 10},
        {39, "Italy", "Guaranty Feeds", "€", 2, "en", "en", 0},
        {44, "United Kingdom", "UK Ireland Guaranty Feeds", "£", 2, "en", "en", 3},
        {45, "Danmark", "Danmarkslisten", "kr", 2, "da", "da", 4},
        {46, "Sverige", "Sverigelistan", "kr", 2, "sv", "sv", 5},
        {47, "Norge", "Norgeslisten", "kr", 2, "nb", "nb", 6},
        {48, "Polska", "Polska Futtermittel", "€", 2, "pl", "en", 11},
        {49, "Deutschland", "Deutsche Futtermittel", "€", 2, "en", "de", 7},
        {61, "Australia", "Guaranty Feeds", "AU$", 2, "en", "en", 0},
        {99, "Any country", "Guaranty Feeds", "€", 2, "en", "en", 0},
        {353, "Ireland", "UK Ireland Guaranty Feeds", "€", 2, "en", "en", 3},
        {358, "Finland", "Rehut", "€", 2, "fi", "fi", 9},
        {420, "Czech Republic", "Česká krmiva", "€", 2, "cs", "en", 12},
        {7, "", "Guaranty Feeds", "€", 2, "en", "en", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(CountryNativeName(r.code), QString::fromUtf8(r.native));
        EXPECT_EQ(GuarantyFeedListName(r.code), QString::fromUtf8(r.guaranty));
        EXPECT_EQ(CurrencySymbol(r.code, 44), QString::fromUtf8(r.currency));
        EXPECT_EQ(CurrencyDecimals(r.code), r.decimals);
        EXPECT_EQ(HtmlLangTagOfCountry(r.code), QStringLiteral("<html lang=\"%1\">").arg(QLatin1String(r.htmlLang)));
        EXPECT_EQ(LanguageCodeOfCountry(r.code), QLatin1String(r.helpLang));
        EXPECT_EQ(GetCountryFlagID(r.code), r.flag);
        EXPECT_EQ(GetCountryEPFlagID(r.code), r.flag);
    }
}

TEST(Countries, CurrencyOfTheUnitedKingdomDependsOnTheAccount)
{
    EXPECT_EQ(CurrencySymbol(44, 44), QString::fromUtf8("£"));
    EXPECT_EQ(CurrencySymbol(44, 47), QString::fromUtf8("€"));
    EXPECT_EQ(CurrencySymbol(353, 353), QString::fromUtf8("€"));
    EXPECT_EQ(CurrencySymbol(48, 48), QString::fromUtf8("€"));
    EXPECT_EQ(CurrencySymbol(61, 44), QStringLiteral("AU$"));
}

TEST(Countries, NameKeysAndReverseLookups)
{
    EXPECT_EQ(CountryNameKey(47), QStringLiteral("Country47Txt"));
    EXPECT_EQ(CountryNameKey(353), QStringLiteral("Country353Txt"));
    EXPECT_EQ(CountryNameKey(0), QStringLiteral("Country44Txt"));
    EXPECT_EQ(CountryNameKey(39), QStringLiteral("Country44Txt"));

    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"Norge", 47},           {"Germany", 49},   {"germany", 44},  {"Deutschland", 49},
        {"Česko", 420},          {"Czech Republic", 420}, {"Any country", 44}, {"", 44},
        {"Belgium", 32},         {"Australia", 61}, {"norge", 44},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountryCodeFromNativeName(QString::fromUtf8(c.name)), c.code) << c.name;
}

TEST(Countries, TranslatedNameLookupUsesTheActiveLanguage)
{
    GLanguageOrganizer().reset();
    EXPECT_EQ(CountryCodeFromTranslatedName(QStringLiteral("Norway")), 0);

    GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
    TLanguageTranslation& en = GLanguageOrganizer()->AddCountry(44);
    en.Add(QStringLiteral("Country47Txt"), QStringLiteral("Norway"));
    en.Add(QStringLiteral("Country44Txt"), QStringLiteral("Britain"));
    en.Add(QStringLiteral("Country353Txt"), QStringLiteral("Britain")); // translated alike: 44 comes first
    GLanguageOrganizer()->AddCountry(47).Add(QStringLiteral("Country47Txt"), QStringLiteral("Norge"));
    GLanguageOrganizer()->SetActiveCountry(44);

    EXPECT_EQ(CountryCodeFromTranslatedName(QStringLiteral("Norway")), 47);
    EXPECT_EQ(CountryCodeFromTranslatedName(QStringLiteral("Britain")), 44);
    EXPECT_EQ(CountryCodeFromTranslatedName(QStringLiteral("Norge")), 0) << "not the active language";
    EXPECT_EQ(CountryCodeFromTranslatedName(QStringLiteral("Atlantis")), 0);
    GLanguageOrganizer().reset();
}

TEST(Countries, FillRoutinesListTheValidCountries)
{
    QStringList names = {QStringLiteral("stale")};
    FillCountryNames(names);
    ASSERT_EQ(names.size(), 14);
    EXPECT_EQ(names.first(), QStringLiteral("USA, Canada"));
    EXPECT_EQ(names.last(), QStringLiteral("Czech Republic"));

    QStringList codes = {QStringLiteral("stale")};
    FillCountryCodeNameList(codes);
    ASSERT_EQ(codes.size(), 14);
    EXPECT_EQ(codes.first(), QStringLiteral("[1] USA, Canada"));
    EXPECT_EQ(codes[8], QStringLiteral("[47] Norge"));
    EXPECT_EQ(codes.last(), QStringLiteral("[420] Czech Republic"));
}

TEST(Countries, LocaleIdentifiersGiveTheStartCountry)
{
    const struct {
        int id;
        int country;
    } ids[] = {
        {1029, 420}, {1030, 45}, {1031, 49}, {1033, 1},  {1034, 34}, {1035, 358}, {1036, 33},
        {1038, 36},  {1043, 31}, {1044, 47}, {1045, 48}, {1053, 46}, {9, 44},     {2057, 44},
        {3082, 44},  {2068, 44}, {2055, 44}, {0, 44},    {1040, 44},
    };
    for (const auto& c : ids)
        EXPECT_EQ(CountryFromLocaleId(c.id), c.country) << c.id;
}

TEST(Countries, LocalesMapToWindowsIdentifiersAndCountries)
{
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        int id;
        int country;
    } cases[] = {
        {QLocale::Czech, QLocale::Czechia, 1029, 420},
        {QLocale::Danish, QLocale::Denmark, 1030, 45},
        {QLocale::German, QLocale::Germany, 1031, 49},
        {QLocale::German, QLocale::Austria, 3079, 44},
        {QLocale::English, QLocale::UnitedStates, 1033, 1},
        {QLocale::English, QLocale::UnitedKingdom, 2057, 44},
        {QLocale::English, QLocale::Canada, 4105, 44},
        {QLocale::Spanish, QLocale::Spain, 3082, 44},
        {QLocale::Finnish, QLocale::Finland, 1035, 358},
        {QLocale::French, QLocale::France, 1036, 33},
        {QLocale::French, QLocale::Belgium, 2060, 44},
        {QLocale::Hungarian, QLocale::Hungary, 1038, 36},
        {QLocale::Dutch, QLocale::Netherlands, 1043, 31},
        {QLocale::NorwegianBokmal, QLocale::Norway, 1044, 47},
        {QLocale::NorwegianNynorsk, QLocale::Norway, 2068, 44},
        {QLocale::Polish, QLocale::Poland, 1045, 48},
        {QLocale::Swedish, QLocale::Sweden, 1053, 46},
        {QLocale::Swedish, QLocale::Finland, 2077, 44},
        {QLocale::Japanese, QLocale::Japan, 0, 44},
    };
    for (const auto& c : cases) {
        const QLocale locale(c.language, c.territory);
        EXPECT_EQ(WindowsLocaleId(locale), c.id) << locale.name().toStdString();
        EXPECT_EQ(CountryFromSystemLanguage(locale), c.country) << locale.name().toStdString();
    }
    EXPECT_EQ(CountryFromSystemLanguage(QLocale::c()), 44);
    EXPECT_EQ(CountryFromSystemLanguage(QLocale(QStringLiteral("nb_NO"))), 47);
    EXPECT_EQ(CountryFromSystemLanguage(QLocale(QStringLiteral("de_DE"))), 49);
}

TEST(Countries, FlagPicturesExistAtTheirIndexes)
{
    QSet<QByteArray> distinct;
    for (int code : ValidCountries()) {
        SCOPED_TRACE(code);
        const QImage big = CountryFlagImage(code, imgFlag40);
        const QImage small = CountryFlagImage(code, imgFlag20);
        const QImage ep = CountryFlagImage(code, imgEPFlag20);
        ASSERT_FALSE(big.isNull());
        EXPECT_EQ(big.size(), QSize(40, 40));
        EXPECT_EQ(small.size(), QSize(30, 20));
        EXPECT_EQ(ep.size(), QSize(30, 20));
        const QImage rgb = big.convertToFormat(QImage::Format_RGB888);
        distinct.insert(QByteArray(reinterpret_cast<const char*>(rgb.constBits()), rgb.sizeInBytes()));
    }
    EXPECT_EQ(distinct.size(), 12) << "14 countries, 1/44/353 share the flag at index 3";
    EXPECT_TRUE(FlagImage(imgFlag40, 8).isNull());
    EXPECT_TRUE(FlagImage(imgFlag20, 13).isNull());
    EXPECT_TRUE(FlagImage(imgFlag20, -1).isNull());
    EXPECT_EQ(CountryFlagImage(99, imgFlag40), FlagImage(imgFlag40, 0));
}
