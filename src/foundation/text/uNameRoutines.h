#pragma once
// Validation and de-duplication of names given by users (stables, horses, feed lists).
// The lists of taken names may be absent (nullptr); comparisons ignore the case of the
// letters A to Z only.

#include "foundation/text/ComRut.h"

#include <QString>
#include <QStringList>

// The eight characters that SanitizeName replaces: < > " / \ | ? *
QString NameIllegalCharacters();

// Trimmed; "  " replaced by " " in one left-to-right pass (four blanks give two); each
// of < > " / \ | ? * replaced by "_".
QString SanitizeName(const QString& name);
// Every character of Text that occurs in Characters replaced by Replacement.
QString ReplaceCharacters(const QString& text, const QString& characters, QChar replacement);
// "Bay (3)" gives "Bay" and 3; a name without a trailing "(integer)" gives itself and 0.
void SplitNameCounter(const QString& name, QString& baseName, int& counter);
// "Bay (N)" for N > 1, else "Bay".
QString NameWithCounter(const QString& baseName, int n);
// True when an entry of List1 or List2 equals Name trimmed (entries as they stand).
bool NameExists(const QString& name, const QStringList* list1, const QStringList* list2);
// The sanitised name, or the first free "Base (N)" after its own counter (at least 2).
QString GetUniqueName(const QString& name, const QStringList* list1 = nullptr,
                      const QStringList* list2 = nullptr);

// Ordering of name lists: A to Z compared without case, every other character by code.
// Order of sorted name lists: the user's locale, letter case ignored (<0, 0, >0).
int CompareTextLocaleNoCase(const QString& a, const QString& b);
// Sorts List in that order and keeps one of the entries that compare equal (the rule of
// a sorted string list).
void SortStringListUnique(QStringList& List);

int CompareNamesAsciiNoCase(const QString& a, const QString& b);

class TNameIDListHelper {
public:
    // Sorts by Name (CompareNamesAsciiNoCase); the order of equal names is not defined.
    static void SortByName(TNameIdPairList& list);
};
