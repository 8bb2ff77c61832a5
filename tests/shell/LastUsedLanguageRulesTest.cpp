// Which language a start takes up from the user preferences.
#include "foundation/settings/UserPreferences.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "shell/prefs/LastUsedLanguage.h"

#include <gtest/gtest.h>

TEST(LastUsedLanguage, OnlyAStoredLanguageTheTablesHoldAndThatIsNotActiveIsTakenUp)
{
    TLanguageOrganizer tables;
    tables.AddCountry(44).Add(QStringLiteral("FileTxt"), QStringLiteral("File"));
    tables.AddCountry(47).Add(QStringLiteral("FileTxt"), QStringLiteral("Fil"));
    tables.SetActiveCountry(44);
    TUserPreferences preferences;

    const struct {
        int Stored;
        int Expected;
    } cases[] = {
        {47, 47}, // Norwegian at the last close, English now
        {44, 0},  // already the active language
        {0, 0},   // nothing stored (a first start)
        {46, 0},  // a language the tables do not hold
        {-1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        preferences.SetLastUsedActiveLanguageID(c.Stored);
        EXPECT_EQ(LanguageToRestore(&preferences, &tables), c.Expected);
    }
    preferences.SetLastUsedActiveLanguageID(47);
    EXPECT_EQ(LanguageToRestore(nullptr, &tables), 0);
    EXPECT_EQ(LanguageToRestore(&preferences, nullptr), 0);
}
