#pragma once
// Fixed country knowledge. A country is its international telephone code (44 United
// Kingdom, 47 Norway ...); 44 is the fallback language everywhere.

#include <QImage>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

using TValidLynvaleCountries = QList<int>;

// The compliance colour of a nutrient value against its requirement.
enum TFlag { fcRed, fcGreen, fcYellow };

// The 14 valid countries in their fixed order: 1, 31, 33, 34, 36, 44, 45, 46, 47, 48,
// 49, 353, 358, 420.
const TValidLynvaleCountries& ValidCountries();
bool IsValidCountry(int code);

// "Country<code>Txt" for a valid code, else "Country44Txt".
QString CountryNameKey(int code);
// The country's name in its own language; empty for an unknown code.
QString CountryNativeName(int code);
// Reverse of the native names (exact, case-sensitive), plus "Germany" -> 49 and
// "Česko" -> 420; anything else (also "Any country") gives 44.
int CountryCodeFromNativeName(const QString& name);
// The first valid country whose name in the active language (global translation
// organizer) equals Text exactly; 0 when none does.
int CountryCodeFromTranslatedName(const QString& text);
// Display name of the country's list of guaranteed feeds.
QString GuarantyFeedListName(int code);

// The Windows locale identifier (LCID) of a locale, as the Windows program saw it
// (1044 Norwegian Bokmål, 2057 English (United Kingdom) ...); 0 when unknown.
int WindowsLocaleId(const QLocale& locale);
// The start country of a Windows locale identifier: 1029 -> 420, 1030 -> 45,
// 1031 -> 49, 1033 -> 1, 1034 -> 34, 1035 -> 358, 1036 -> 33, 1038 -> 36,
// 1043 -> 31, 1044 -> 47, 1045 -> 48, 1053 -> 46, any other -> 44.
int CountryFromLocaleId(int localeId);
// The start country of the given locale (the user's locale by default).
int CountryFromSystemLanguage(const QLocale& locale = QLocale::system());

// "£" for 44 when the account country is 44, else the country's currency ("€" for
// any code without one of its own).
QString CurrencySymbol(int code, int accountCountry);
int CurrencyDecimals(int code);
// Clears List, then the native names of the valid countries in order.
void FillCountryNames(QStringList& list);
// Clears List, then "[<code>] <native name>" for each valid country in order.
void FillCountryCodeNameList(QStringList& list);
// "<html lang="nb">" and the like; "en" for a country without a tag of its own.
QString HtmlLangTagOfCountry(int code);
// The language code of the help web site ("nb", "de", ...; "en" by default).
QString LanguageCodeOfCountry(int code);
// The locale of the user-interface language of a country (47 Norwegian Bokmål in Norway,
// 49 German in Germany ...): the dates shown and Qt's own dialogs follow it. English
// (United Kingdom) for 44 and any code without a language of its own.
QLocale LocaleOfLanguage(int code);

// Flag pictures, kept as resources. Index 8 is unused; any other code has index 0.
enum TFlagImageList {
    imgFlag40,   // 40 x 40 pixels
    imgFlag20,   // 30 x 20 pixels
    imgEPFlag20  // 30 x 20 pixels, beside the choice of the requirement country
};
int GetCountryFlagID(int code);
int GetCountryEPFlagID(int code);
// The resource path of a flag picture; empty for an index without picture.
QString FlagImagePath(TFlagImageList list, int flagIndex);
// The flag picture at an index of a list; a null image for an index without picture.
QImage FlagImage(TFlagImageList list, int flagIndex);
// The flag of a country (by GetCountryFlagID / GetCountryEPFlagID).
QImage CountryFlagImage(int code, TFlagImageList list = imgFlag40);
