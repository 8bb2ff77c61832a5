// The re-keying of feed IDs in the user's files, line by line: only the ID between the
// first pair of tags of a line may change, every other byte stays, and a map that holds
// nothing leaves the file as it was.

#include "FuzzSupport.h"
#include "shell/conversion/uUserFeedUpload.h"

#include <QFile>

LYNVALE_FUZZ_TARGET(feedidrekey)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);
    const QString file = FuzzInputFile(bytes, QStringLiteral(".xml"));
    const TFeedIDMap map{{-1, 5210}, {-2, -1000002}, {-7, 7}};

    QByteArray expected;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray line = bytes.mid(from, end - from);
        const QByteArray replaced = ReplaceFeedIDInLineBytes(line, map);
        FUZZ_CHECK(replaced == line || line.contains("<FeedID>"), QString::fromUtf8(line));
        FUZZ_CHECK(replaced.endsWith('\n') == line.endsWith('\n'), QString::fromUtf8(line));
        expected += replaced;
        from = end;
    }
    (void)ReplaceFeedIDInLine(QString::fromUtf8(bytes), map);

    FUZZ_CHECK(RekeyFileByLine(file, {}), file);
    QFile same(file);
    FUZZ_CHECK(same.open(QIODevice::ReadOnly) && same.readAll() == bytes, file);
    same.close();
    FUZZ_CHECK(RekeyFileByLine(file, map), file);
    QFile rekeyed(file);
    FUZZ_CHECK(rekeyed.open(QIODevice::ReadOnly) && rekeyed.readAll() == expected, file);
    return 0;
}
