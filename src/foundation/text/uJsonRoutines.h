#pragma once
// Quoting for the JSON bodies that are written by hand (member order fixed).

#include <QJsonValue>
#include <QString>

// How JsonQuote escapes. The double quote and the backslash are always \" and \\.
enum class TJsonEscaping {
    // \b \f \n \r \t, other characters below 32 as \u00xx (lower-case hex); the rest as is.
    ShortForms,
    // \n \r \t, other characters below 32 (\b and \f included) as \u00xx; the rest as is
    // (the breed payloads).
    LineShortForms,
    // Pure ASCII: every character below 32 and above 127 as \uXXXX (upper-case hex, no
    // short forms; a character beyond U+FFFF as its two surrogates) (the ration payload).
    Ascii,
};

// Text as a JSON string between double quotes, escaped as Escaping says.
QString JsonQuote(const QString& text, TJsonEscaping escaping = TJsonEscaping::ShortForms);
// JsonQuote(Name) + ": " + Value; Value is written unchanged (the caller quotes a
// string value itself).
QString JsonNameValue(const QString& name, const QString& value);

// Readers of values in parsed JSON answers.
// An integral JSON number within the int range.
bool JsonValueToInt(const QJsonValue& Value, int& Result);
// A finite JSON number, or a string holding one (C locale, blanks around ignored).
bool JsonValueToNumber(const QJsonValue& Value, double& Result);
