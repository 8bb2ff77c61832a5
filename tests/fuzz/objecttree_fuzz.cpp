// The test of the object tree whether a file of the feeds folder is a feed-list file
// (its first two lines), against the lines read here; and whether it holds no XML text at
// all, which no document reader may read.

#include "FuzzSupport.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "shell/tree/uMainTree.h"

#include <QDomDocument>

#include <QList>

LYNVALE_FUZZ_TARGET(objecttree)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);
    const QString file = FuzzInputFile(bytes, QStringLiteral(".xml"));
    const QList<QByteArray> lines = bytes.split('\n');
    bool expected = false;
    for (int i = 0; i < 2 && i < lines.size(); ++i)
        expected = expected || lines[i].contains("FeedList");
    FUZZ_CHECK(TMainTreeServices::IsFeedListFile(file) == expected, QString::fromLatin1(bytes.left(200)));
    // A file set aside for holding no XML text is none: no reader takes it for a document.
    if (HoldsNoXmlText(file))
        FUZZ_CHECK(!QDomDocument().setContent(bytes), QString::fromLatin1(bytes.left(200)));
    return 0;
}
