// The offline user-feed file read at the first offline store of a run: a file that does
// not read is moved aside and the collection starts empty; what was read is saved again
// as it was read.

#include "FuzzSupport.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/FeedCollectionFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

LYNVALE_FUZZ_TARGET(offlinefeeds)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);
    const QString file = OfflineUserFeedFileName();
    QDir folder = QFileInfo(file).dir();
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
    FUZZ_CHECK(SaveFileAtomically(file, bytes), file);
    const bool readable = IsFeedCollectionFile(file);

    ResetFeedCollections();
    TFeedCollection& collection = OfflineUserFeedCollection();
    FUZZ_CHECK(collection.CollFileName() == file, collection.CollFileName());
    FUZZ_CHECK(collection.FeedsExpressedPerKgDM(), QString());
    if (!readable) {
        FUZZ_CHECK(collection.FeedCount() == 0, QString::number(collection.FeedCount()));
        FUZZ_CHECK(!QFile::exists(file), file);
        FUZZ_CHECK(QFile::exists(file + QStringLiteral("_Error")), file);
    }
    int waiting = 0;
    for (const auto& [id, feed] : collection.FeedDict())
        waiting += feed && feed->VarnholdID() < 0 ? 1 : 0;
    if (SaveUserFeedsToFile(collection))
        FUZZ_CHECK(static_cast<int>(ReadFeedCollectionFile(file).size()) == waiting, QString::number(waiting));
    ResetFeedCollections();
    return 0;
}
