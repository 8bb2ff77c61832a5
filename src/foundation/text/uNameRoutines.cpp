#include "uNameRoutines.h"

#include <QCollator>
#include <QLocale>

#include "foundation/core/Lynvale.Common.Classes.h"

#include <algorithm>
#include <limits>

namespace {

char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c; }

bool EqualAsciiNoCase(const QString& a, const QString& b)
{
    return a.size() == b.size() && CompareNamesAsciiNoCase(a, b) == 0;
}

bool InList(const QString& name, const QStringList* list)
{
    return list && std::any_of(list->begin(), list->end(),
                                [&name](const QString& entry) { return EqualAsciiNoCase(entry, name); });
}

} // namespace

int CompareNamesAsciiNoCase(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = FoldAscii(a[i].unicode());
        const char16_t y = FoldAscii(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QString NameIllegalCharacters() { return QStringLiteral("<>\"/\\|?*"); }

QString SanitizeName(const QString& name)
{
    QString s = TrimControlsAndBlanks(name);
    s.replace(QLatin1String("  "), QLatin1String(" "));
    return ReplaceCharacters(s, NameIllegalCharacters(), u'_');
}

QString ReplaceCharacters(const QString& text, const QString& characters, QChar replacement)
{
    QString s = text;
    for (QChar& c : s)
        if (characters.contains(c))
            c = replacement;
    return s;
}

void SplitNameCounter(const QString& name, QString& baseName, int& counter)
{
    baseName = name;
    counter = 0;
    if (!name.endsWith(u')'))
        return;
    const qsizetype close = name.size() - 1;
    const qsizetype open = name.lastIndexOf(u'(', close - 1);
    if (open < 0)
        return;
    const QString inner = name.mid(open + 1, close - open - 1);
    bool ok = false;
    int value = 0;
    try {
        value = StrToInt(inner);
        ok = true;
    } catch (const EConvertError&) {
    }
    if (!ok)
        return;
    baseName = TrimControlsAndBlanks(name.left(open));
    counter = value;
}

QString NameWithCounter(const QString& baseName, int n)
{
    return n > 1 ? baseName + QStringLiteral(" (") + QString::number(n) + u')' : baseName;
}

bool NameExists(const QString& name, const QStringList* list1, const QStringList* list2)
{
    const QString trimmed = TrimControlsAndBlanks(name);
    return InList(trimmed, list1) || InList(trimmed, list2);
}

QString GetUniqueName(const QString& name, const QStringList* list1, const QStringList* list2)
{
    const QString candidate = SanitizeName(name);
    if (!NameExists(candidate, list1, list2))
        return candidate;
    QString baseName;
    int counter = 0;
    SplitNameCounter(candidate, baseName, counter);
    // 64-bit, so that a counter at the top of the int range still moves on
    for (qint64 n = std::max(counter, 1) + qint64(1);; ++n) {
        const QString result = baseName + QStringLiteral(" (") + QString::number(n) + u')';
        if (!NameExists(result, list1, list2))
            return result;
    }
}

void TNameIDListHelper::SortByName(TNameIdPairList& list)
{
    std::sort(list.begin(), list.end(), [](const TNameIdPair& a, const TNameIdPair& b) {
        return CompareNamesAsciiNoCase(a.Name, b.Name) < 0;
    });
}

int CompareTextLocaleNoCase(const QString& a, const QString& b)
{
    // One collator per thread, made again only when the default locale changes: opening a
    // collation costs far more than a comparison.
    thread_local QLocale locale;
    thread_local QCollator collator = [] {
        QCollator result(locale);
        result.setCaseSensitivity(Qt::CaseInsensitive);
        return result;
    }();
    if (QLocale() != locale) {
        locale = QLocale();
        collator = QCollator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
    }
    return collator.compare(a, b);
}

void SortStringListUnique(QStringList& List)
{
    std::sort(List.begin(), List.end(),
              [](const QString& a, const QString& b) { return CompareTextLocaleNoCase(a, b) < 0; });
    QStringList unique;
    for (const QString& s : List)
        if (unique.isEmpty() || CompareTextLocaleNoCase(unique.last(), s) != 0)
            unique << s;
    List = unique;
}
