#pragma once
// Translation of user-visible texts by key and active country.

#include <QString>

// The active language's text for Key, else the English text, else Key itself.
// Until a language organizer exists, the key is returned.
QString TranslateText(const QString& key);
QString TranslateTextLowerFirst(const QString& key);
QString TranslateTextUpperFirst(const QString& key);
