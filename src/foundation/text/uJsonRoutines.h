#pragma once
// Quoting for the JSON bodies that are written by hand (member order fixed).

#include <QJsonValue>
#include <QString>

// Text as a JSON string: between double quotes, with the double quote, the backslash
// and every control character below 32 escaped (\b \f \n \r \t, else \u00XX).
QString JsonQuote(const QString& text);
QString JsonQuote2(const QString& text);
// JsonQuote(Name) + ": " + Value; Value is written unchanged (the caller quotes a
// string value itself).
QString JsonNameValue(const QString& name, const QString& value);

// Readers of values in parsed JSON answers.
// An integral JSON number within the int range.
bool JsonValueToInt(const QJsonValue& Value, int& Result);
// A finite JSON number, or a string holding one (C locale, blanks around ignored).
bool JsonValueToNumber(const QJsonValue& Value, double& Result);
