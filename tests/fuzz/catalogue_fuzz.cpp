// The server's feed catalogue and feed-order list: false means nothing was read.

#include "FuzzSupport.h"
#include "nutrition/feeds/uServerFeeds.h"

#include <set>

LYNVALE_FUZZ_TARGET(catalogue)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);

    // The list starts with one stale record, so a false return shows the reader cleared it rather
    // than leaving old content behind.
    QList<TFeedCatalogueRecord> records{TFeedCatalogueRecord{1, 0, QStringLiteral("stale"), hay, guaranty, QDate()}};
    if (!ReadFeedCatalogueJson(bytes, records)) {
        FUZZ_CHECK(records.isEmpty(), QString());
    } else {
        // Every ID read must be unique: inserting a repeated ID into the set gives false as its
        // second value, which fails the check.
        std::set<int> ids;
        for (const TFeedCatalogueRecord& record : records)
            FUZZ_CHECK(ids.insert(record.ID).second, QString::number(record.ID));
    }

    QList<TFeedOrderEntry> entries;
    QString error;
    // A refused order list must leave no entries and must give a non-empty error text.
    if (!ReadFeedOrderList(bytes, entries, error)) {
        FUZZ_CHECK(entries.isEmpty(), QString());
        FUZZ_CHECK(!error.isEmpty(), QString());
    }
    return 0;
}
