#pragma once
// A small ordered list of brands with the names under which they are shown. The brand
// grouping of a feed list fills one per brand group, sorts it by shown name, moves the
// national generic brand to the top and hands it on as lines of shown names, each
// carrying its brand.

#include <QList>
#include <QString>
#include <QStringList>

class TBrand;

struct TBrandPair {
    QString Name;            // the shown brand name
    int ID = 0;              // the brand ID
    TBrand* Brand = nullptr; // not owned (the brand catalogue owns the brands)
};

class TBrandPairList : public QList<TBrandPair> {
public:
    // Appends the pair; no test for duplicates.
    void AddBrand(const QString& AName, int AID, TBrand* ABrand);
    // By Name: a to z compare as A to Z, every other character by its UTF-16 code, a
    // name that begins a longer one first. Not stable.
    void SortByName();
    // By ID, ascending.
    void SortByID();
    // Moves the first pair whose Name equals AName (as SortByName compares) to the
    // front, the others keeping their order; nothing when there is none.
    void MoveNameToTop(const QString& AName);
    // SL := the names in list order, Objects := the pairs' brands (one per line).
    void ToStringList(QStringList& SL, QList<TBrand*>& Objects) const;
};
