#pragma once
// What the find-horse window does without its controls: the lists it takes from the main
// window's tree when shown, the filters of its two name fields, and the splitting and
// opening of a hit. Every tree call goes through RegisterSearch() and StableRegister().

#include <QString>
#include <QStringList>

// Text upper-cased in the letters a to z only (other characters stay as they are).
QString UpperCaseAsciiOnly(const QString& Text);

// What a name field's list shows for Text: All while Text has fewer than MinLength
// characters; from MinLength on the entries of All that contain Text (a to z compared
// without case, every other character exactly); Shown (what the list showed before) when
// nothing matches.
QStringList FilterSearchList(const QStringList& All, const QString& Text, int MinLength, const QStringList& Shown);

// The horse field filters from three characters, the stable field from two.
inline constexpr int KHorseFilterLength = 3;
inline constexpr int KStableFilterLength = 2;

// A horse entry is name + "  [" + stable name + "]". Split at the last "  [" of an entry
// ending with "]", so a horse whose name holds "[" is found again; both parts trimmed.
// False (both parts empty) for a text of another form.
bool SplitHorseEntry(const QString& Entry, QString& HorseName, QString& StableName);

// The lists the window shows, taken from the tree at Fill.
class TFindHorseLists {
public:
    // Horse entries of all stables (tree order), stable names (sorted), horse and stable
    // owners (sorted, names differing only in case once).
    void Fill();

    QStringList horselist;
    QStringList stablelist;
    QStringList HorseOwnerlist;
    QStringList StableOwnerList;
};

// Opens the horse of Entry (a horse entry) as a double-click on its tree node does; false,
// and nothing opened, when the entry has another form or its stable or horse is not in
// the tree.
bool OpenHorseEntry(const QString& Entry);
// Opens the stable named exactly StableName; false when the tree has no such stable.
bool OpenStableEntry(const QString& StableName);
