#include "uTranslationOrganizor.h"

QString TranslateText(const QString& key) { return key; }

QString TranslateTextLowerFirst(const QString& key)
{
    QString s = TranslateText(key);
    if (!s.isEmpty() && s[0] >= u'A' && s[0] <= u'Z')
        s[0] = s[0].toLower();
    return s;
}

QString TranslateTextUpperFirst(const QString& key)
{
    QString s = TranslateText(key);
    if (!s.isEmpty() && s[0] >= u'a' && s[0] <= u'z')
        s[0] = s[0].toUpper();
    return s;
}
