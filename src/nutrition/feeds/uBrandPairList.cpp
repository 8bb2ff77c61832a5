#include "uBrandPairList.h"

#include "foundation/text/uNameRoutines.h"

#include <algorithm>

void TBrandPairList::AddBrand(const QString& AName, int AID, TBrand* ABrand)
{
    append(TBrandPair{AName, AID, ABrand});
}

void TBrandPairList::SortByName()
{
    std::sort(begin(), end(), [](const TBrandPair& a, const TBrandPair& b) {
        return CompareNamesAsciiNoCase(a.Name, b.Name) < 0;
    });
}

void TBrandPairList::SortByID()
{
    std::sort(begin(), end(), [](const TBrandPair& a, const TBrandPair& b) { return a.ID < b.ID; });
}

void TBrandPairList::MoveNameToTop(const QString& AName)
{
    for (qsizetype i = 0; i < size(); ++i) {
        if (CompareNamesAsciiNoCase(at(i).Name, AName) == 0) {
            if (i > 0)
                move(i, 0);
            return;
        }
    }
}

void TBrandPairList::ToStringList(QStringList& SL, QList<TBrand*>& Objects) const
{
    SL.clear();
    Objects.clear();
    for (const TBrandPair& pair : *this) {
        SL << pair.Name;
        Objects << pair.Brand;
    }
}
