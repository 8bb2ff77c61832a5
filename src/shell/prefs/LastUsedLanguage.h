#pragma once
// The language the user had at the end of the last run, taken up again at the next start
// (the user preferences keep its country as LastUsedActiveLanguageID).

class TLanguageOrganizer;
class TUserPreferences;

// The country of the language to take up: the preferences' last used language when the
// translations hold it and another language is active now; 0 when there is nothing to do
// (no preferences or translations, nothing stored, a language the tables do not hold).
int LanguageToRestore(const TUserPreferences* Preferences, const TLanguageOrganizer* Organizer);
