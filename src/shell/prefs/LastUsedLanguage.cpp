#include "LastUsedLanguage.h"

#include "foundation/settings/UserPreferences.h"
#include "foundation/translation/uTranslationOrganizor.h"

int LanguageToRestore(const TUserPreferences* Preferences, const TLanguageOrganizer* Organizer)
{
    if (!Preferences || !Organizer)
        return 0;
    const int country = Preferences->LastUsedActiveLanguageID();
    if (country <= 0 || !Organizer->HasCountry(country) || Organizer->ActiveCountry() == country)
        return 0;
    return country;
}
