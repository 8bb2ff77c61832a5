// The comparison table's sort links: any address the browser hands back reads without
// harm, and a name written into a link and percent-encoded by the browser reads back
// unchanged.

#include "FuzzSupport.h"
#include "nutrition/feedpages/uFeedListCompare.h"

#include <QUrl>

LYNVALE_FUZZ_TARGET(comparesortlink)(const uint8_t* Data, size_t Size)
{
    const QString text = QString::fromUtf8(FuzzBytes(Data, Size));
    SortNutrientFromAddress(text);
    const QString encoded = CompareSortScheme() + u':' + QString::fromUtf8(QUrl::toPercentEncoding(text));
    FUZZ_CHECK(SortNutrientFromAddress(encoded) == text, encoded);
    return 0;
}
