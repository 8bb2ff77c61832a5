#pragma once
// Texts of the folders below the translations (core, text, xml) in the user's language.
// The translations install their lookup when they are first used; until then, and for a
// key without a text, the English text written beside the key is shown.

#include <QString>

// The text of Key in the user's language, empty when there is none.
using TLowerTextLookup = QString (*)(const QString& Key);
void SetLowerTextLookup(TLowerTextLookup Lookup);

// The text of Key ("FileNotFoundTxt"), or English when the lookup has none.
QString LowerText(const char* Key, const char* English);
