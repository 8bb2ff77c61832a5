// The feed collection files (OffLineFeedCollection.xml, UserFeedCollection.xml): any file
// reads without harm; the feeds read are written as a collection file and read again to
// the same file, and a collection loaded from the file holds one feed per ID read.
#include "FuzzSupport.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/FeedCollectionFiles.h"

#include <QFile>

#include <set>

LYNVALE_FUZZ_TARGET(feedcollection)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);
    const QString file = FuzzInputFile(bytes, QStringLiteral(".xml"));

    try {
        const std::vector<std::unique_ptr<TFeed>> feeds = ReadFeedCollectionFile(file);
        QList<const TFeed*> held;
        for (const auto& feed : feeds)
            held << feed.get();
        const QByteArray written = FeedCollectionFileBytes(held);
        const QString copy = FuzzScratchFile(QStringLiteral("collection-copy.xml"));
        QFile out(copy);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly) && out.write(written) == written.size(), copy);
        out.close();
        const std::vector<std::unique_ptr<TFeed>> again = ReadFeedCollectionFile(copy);
        FUZZ_CHECK(again.size() == feeds.size(), QString::fromUtf8(written));
        QList<const TFeed*> heldAgain;
        for (const auto& feed : again)
            heldAgain << feed.get();
        FUZZ_CHECK(FeedCollectionFileBytes(heldAgain) == written, QString::fromUtf8(written));

        std::set<int> ids;
        for (const auto& feed : feeds)
            ids.insert(feed->VarnholdID());
        TFeedCollection collection;
        LoadFromFileClearText(collection, file);
        FUZZ_CHECK(collection.FeedDict().size() == ids.size(), QString::fromUtf8(bytes));
    } catch (const ELynvaleException&) {
    }
    return 0;
}
