// The feed list files: the list file and memory stream, the export file read with its
// feeds, and the list collection. A list that was read is written and read again alike.

#include "FuzzSupport.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"

#include <QDomDocument>

LYNVALE_FUZZ_TARGET(feedlist)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);
    const QString file = FuzzInputFile(bytes, QStringLiteral(".xml"));

    try {
        TFeedList list;
        LoadFeedListFromStream(list, bytes);
        const QString text = FeedListAsXMLText(list);
        QByteArray written;
        SaveFeedListToStream(list, written);
        TFeedList again;
        LoadFeedListFromStream(again, written);
        FUZZ_CHECK(FeedListAsXMLText(again) == text, text);
    } catch (const ELynvaleException&) {
    }
    try {
        TFeedList list;
        LoadFeedListFromFile(list, file);
    } catch (const ELynvaleException&) {
    }
    QDomDocument document;
    if (document.setContent(bytes)) {
        try {
            TFeedList list;
            TFeedCollection feeds;
            LoadFromXMLExportNodeWithFeedCollection(list, document.documentElement(), feeds);
        } catch (const ELynvaleException&) {
        }
    }
    try {
        TFeedListCollection lists;
        lists.LoadFromFile(file);
        const QString copy = FuzzScratchFile(QStringLiteral("lists.xml"));
        lists.Savetofile(copy);
        TFeedListCollection again;
        again.LoadFromFile(copy);
        QStringList a, b;
        lists.GetFeedListNameList(a);
        again.GetFeedListNameList(b);
        FUZZ_CHECK(a == b, a.join(u'|') + QStringLiteral(" / ") + b.join(u'|'));
    } catch (const ELynvaleException&) {
    }
    return 0;
}
