// Fuzz target of the server backups' readers: the backup list reply and the check of a
// downloaded backup. Neither raises; the list reader keeps only whole entries and a
// downloaded document always gets the declaration as its first line.
#include "FuzzSupport.h"
#include "shell/backup/uVarnholdBackupData.h"

#include <cstddef>
#include <cstdint>

LYNVALE_FUZZ_TARGET(serverbackup)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);

    const TBackupListReading list = ReadBackupList(bytes);
    FUZZ_CHECK(list.IsArray || list.Entries.isEmpty(), QString());
    FUZZ_CHECK(list.IsArray || !list.Error.isEmpty(), QString());
    for (const TBackupListEntry& entry : list.Entries) {
        FUZZ_CHECK(entry.ID > 0 && entry.Size >= 0 && entry.Date.isValid(), entry.IDText);
        FUZZ_CHECK(entry.IDText == QString::number(entry.ID), entry.IDText);
    }

    const QByteArray document = WithUtf8Declaration(bytes);
    FUZZ_CHECK(document.startsWith(Utf8DeclarationLine()), QString());
    if (IsUsableBackupDocument(document))
        FUZZ_CHECK(WithUtf8Declaration(document) == document, QString());
    return 0;
}
