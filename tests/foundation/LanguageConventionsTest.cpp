// What follows the user-interface language and what does not: the dates shown follow it,
// the currency of prices follows the account's country, and the texts of the lowest
// folders come from the translations once they exist.
#include "foundation/core/LowerTexts.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <gtest/gtest.h>

TEST(LanguageConventions, DatesShownFollowTheLanguageWithYearsInFull)
{
    const QDate date(2026, 12, 15);
    const struct {
        int Country;
        const char* Short;
        const char* Long;
    } cases[] = {
        {47, "15.12.2026", "tirsdag 15. desember 2026"},
        {44, "15/12/2026", "Tuesday, 15 December 2026"},
        {49, "15.12.2026", "Dienstag, 15. Dezember 2026"}, // the locale's "dd.MM.yy" widened
        {1, "12/15/2026", "Tuesday, December 15, 2026"},
        {7, "15/12/2026", "Tuesday, 15 December 2026"},    // no language of its own: English
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Country);
        SetShownDateLanguage(LocaleOfLanguage(c.Country));
        EXPECT_EQ(ShownDateText(date), QString::fromUtf8(c.Short));
        EXPECT_EQ(LongDateText(date), QString::fromUtf8(c.Long));
        // Writers that format with the shown form itself read the same.
        EXPECT_EQ(date.toString(GFormatSettings().ShortDateFormat), QString::fromUtf8(c.Short));
    }
    // The numbers keep the system's separators.
    const QChar decimal = TFormatSettings::FromLocale(QLocale::system()).DecimalSeparator;
    SetShownDateLanguage(LocaleOfLanguage(47));
    EXPECT_EQ(GFormatSettings().DecimalSeparator, decimal);
}

TEST(LanguageConventions, CurrencyOfPricesFollowsTheAccountNotTheLanguage)
{
    GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
    GLanguageOrganizer()->AddCountry(44);
    GLanguageOrganizer()->AddCountry(47);
    const struct {
        int Account;
        const char* Symbol;
        int Decimals;
    } cases[] = {{47, "kr", 2}, {44, "£", 2}, {353, "€", 2}, {36, "Ft", 0}, {1, "$", 2}};
    for (const auto& c : cases)
        for (const int language : {44, 47}) {
            SCOPED_TRACE(testing::Message() << "account " << c.Account << ", language " << language);
            UserAccount().Country = c.Account;
            GLanguageOrganizer()->SetActiveCountry(language);
            EXPECT_EQ(UserCurrencySymbol(), QString::fromUtf8(c.Symbol));
            EXPECT_EQ(UserCurrencyDecimals(), c.Decimals);
        }
}

TEST(LanguageConventions, LowerFolderTextsComeFromTheTranslationsWhenTheyHaveOne)
{
    // Before any translations: the English written beside the key.
    EXPECT_EQ(LowerText("FileNotFoundTxt", "File not found"), QStringLiteral("File not found"));
    GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
    GLanguageOrganizer()->AddCountry(44);
    GLanguageOrganizer()->AddCountry(47);
    GLanguageOrganizer()->SetTranslationForCountry(QStringLiteral("FileNotFoundTxt"), QStringLiteral("Filen ble ikke funnet"), 47);
    GLanguageOrganizer()->SetActiveCountry(47);
    EXPECT_EQ(LowerText("FileNotFoundTxt", "File not found"), QStringLiteral("Filen ble ikke funnet"));
    // A key neither language holds keeps the English, never the key.
    EXPECT_EQ(LowerText("NoSuchTextTxt", "No such text"), QStringLiteral("No such text"));
    GLanguageOrganizer()->SetActiveCountry(44);
    EXPECT_EQ(LowerText("FileNotFoundTxt", "File not found"), QStringLiteral("File not found"));
}
