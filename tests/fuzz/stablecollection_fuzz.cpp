// Fuzz target of the stable export collection reader: any file is either read into a
// collection (names kept unique, letter case ignored) or refused; nothing raises. What
// was read is written as a collection again and reads back to the same stables.
#include "FuzzSupport.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QDomDocument>

#include <cstddef>
#include <cstdint>

LYNVALE_FUZZ_TARGET(stablecollection)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    SetServerOnline(false);
    const QString file = FuzzInputFile(FuzzBytes(Data, Size), QStringLiteral(".xml"));
    const bool isExport = TStableCollection::IsXMLExportFile(file);
    TStableCollection collection;
    const bool read = collection.LoadFromExportFile(file);
    FUZZ_CHECK(isExport || collection.TotalCount() == 0, QStringLiteral("stables from a file of another kind"));
    FUZZ_CHECK(!read || isExport, QStringLiteral("read a file that is no export file"));

    const QList<TStable*> stables = collection.Stables();
    for (int i = 0; i < stables.size(); ++i)
        for (int j = i + 1; j < stables.size(); ++j)
            FUZZ_CHECK(stables[i]->Name().compare(stables[j]->Name(), Qt::CaseInsensitive) != 0, stables[j]->Name());

    QStringList lines;
    collection.SelectedStablesAsStableCollectionXML(stables, lines);
    QDomDocument again;
    FUZZ_CHECK(again.setContent(lines.join(QStringLiteral("\r\n"))), QStringLiteral("written collection does not parse"));
    TStableCollection copy;
    copy.LoadFromExportXMLNode(again.documentElement());
    FUZZ_CHECK(copy.TotalCount() == collection.TotalCount(), QStringLiteral("stables lost on the way back"));
    return 0;
}
