// The feed list files: the list file and memory stream, the export file read with its
// feeds, and the list collection. A list that was read is written and read again alike.
// The program's own reads (the quick-list file, a feed-list file for the tree) set a
// damaged file aside and leave no value they could not read but a Kilo or Price that is
// no number, which stays as it stood: what they write reads again alike, and without a
// word unless it holds such a text.

#include "FuzzSupport.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

// Bytes as a file of their own (the program's reads rename a damaged file); the file and
// whatever was set aside beside it go afterwards.
struct TFuzzOwnFile {
    explicit TFuzzOwnFile(const QByteArray& Bytes, const QString& Name) : Path(FuzzScratchFile(Name))
    {
        Clean();
        QFile file(Path);
        if (file.open(QIODevice::WriteOnly))
            file.write(Bytes);
    }
    ~TFuzzOwnFile() { Clean(); }
    void Clean() const
    {
        const QFileInfo info(Path);
        for (const QString& name : info.dir().entryList({info.fileName() + QStringLiteral("*")}, QDir::Files))
            QFile::remove(info.dir().filePath(name));
    }
    QString Path;
};

// Whether an entry of List keeps a Kilo or Price text that is no number.
bool KeepsTypedText(const TFeedList& List)
{
    for (const int id : List.FeedIDs())
        if (!List.GetInfo(id)->UnreadKiloText().isEmpty() || !List.GetInfo(id)->UnreadPriceText().isEmpty())
            return true;
    return false;
}

} // namespace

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
    try {
        const TFuzzOwnFile quick(bytes, QStringLiteral("quick.xml"));
        TFeedListCollection lists;
        lists.LoadQuickListFile(quick.Path);
        const bool setAside = lists.KeepsDamagedFileAside();
        FUZZ_CHECK(!setAside || !QFileInfo::exists(quick.Path), quick.Path);
        const QString copy = FuzzScratchFile(QStringLiteral("quick-again.xml"));
        lists.Savetofile(copy);
        TFeedListCollection again;
        again.LoadQuickListFile(copy);
        QStringList a, b;
        lists.GetFeedListNameList(a);
        again.GetFeedListNameList(b);
        FUZZ_CHECK(a == b, a.join(u'|') + QStringLiteral(" / ") + b.join(u'|'));
        bool typed = false;
        for (const QString& name : a)
            typed = typed || KeepsTypedText(*lists.GetFeedList(name));
        FUZZ_CHECK(!again.KeepsDamagedFileAside() && (typed || !QFileInfo::exists(copy + QStringLiteral("_Error"))), copy);
        for (const QString& name : QDir(QFileInfo(copy).path()).entryList({QFileInfo(copy).fileName() + QStringLiteral("_Error*")}))
            QFile::remove(QFileInfo(copy).dir().filePath(name));
        QFile::remove(copy);
    } catch (const ELynvaleException&) {
    }
    {
        const TFuzzOwnFile own(bytes, QStringLiteral("own list.xml"));
        TFeedList list;
        const TFeedListFileRead read = ReadFeedListFileForTree(list, own.Path);
        FUZZ_CHECK(read == TFeedListFileRead::List || list.Count() == 0, own.Path);
        FUZZ_CHECK(read != TFeedListFileRead::Damaged || !QFileInfo::exists(own.Path), own.Path);
        if (read == TFeedListFileRead::List) {
            FUZZ_CHECK(!list.FeedListName.trimmed().isEmpty(), own.Path);
            const QString copy = FuzzScratchFile(QStringLiteral("own-again.xml"));
            SaveFeedListToFile(list, copy);
            TFeedList again;
            FUZZ_CHECK(ReadFeedListFileForTree(again, copy) == TFeedListFileRead::List, copy);
            FUZZ_CHECK(FeedListAsXMLText(again) == FeedListAsXMLText(list), copy);
            FUZZ_CHECK(KeepsTypedText(list) || !QFileInfo::exists(copy + QStringLiteral("_Error")), copy);
            for (const QString& name : QDir(QFileInfo(copy).path()).entryList({QFileInfo(copy).fileName() + QStringLiteral("*")}))
                QFile::remove(QFileInfo(copy).dir().filePath(name));
        }
    }
    return 0;
}
