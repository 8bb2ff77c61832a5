// Fuzz target of the automatic backups' list: a backup is listed from a stream that keeps
// only the register's upper levels, and is listed, with the same stables and horses, exactly
// when reading it whole into the DOM finds a register that holds something.
#include "FuzzSupport.h"
#include "shell/backup/uAutomaticBackups.h"

#include <QDomDocument>

#include <cstddef>
#include <cstdint>

namespace {

// Whether the DOM reads Bytes as a register holding something; its stables and horses.
bool DomRegister(const QByteArray& Bytes, int& Stables, int& Horses)
{
    QDomDocument document;
    if (!document.setContent(Bytes) || document.documentElement().tagName() != QLatin1String("StableCollection"))
        return false;
    Stables = 0;
    Horses = 0;
    const QDomElement root = document.documentElement();
    for (QDomElement s = root.firstChildElement(QStringLiteral("Stable")); !s.isNull(); s = s.nextSiblingElement(QStringLiteral("Stable"))) {
        ++Stables;
        const QDomElement horses = s.firstChildElement(QStringLiteral("HorseCollection"));
        for (QDomElement h = horses.firstChildElement(QStringLiteral("Horse")); !h.isNull(); h = h.nextSiblingElement(QStringLiteral("Horse")))
            ++Horses;
    }
    return Stables > 0 || Horses > 0;
}

} // namespace

LYNVALE_FUZZ_TARGET(automaticbackup)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);

    const QString file = FuzzInputFile(bytes, QStringLiteral(".xml"));
    TAutomaticBackup backup;
    const bool listed = ReadAutomaticBackup(file, backup);
    int stables = 0;
    int horses = 0;
    const bool dom = DomRegister(bytes, stables, horses);
    FUZZ_CHECK(listed == dom, QStringLiteral("listed %1, the DOM %2").arg(listed).arg(dom));
    if (listed)
        FUZZ_CHECK(backup.Stables == stables && backup.Horses == horses,
                   QStringLiteral("%1 stables %2 horses, the DOM %3 and %4").arg(backup.Stables).arg(backup.Horses).arg(stables).arg(horses));
    return 0;
}
