// Fuzz target of what the start after a crash reads: an automatic backup is listed from a
// stream that keeps only the register's upper levels, and is listed, with the same stables
// and horses, exactly when reading it whole into the DOM finds a register that holds
// something; a newer autosave copy that differs from the register only in its line ends is
// not kept when both can be read; a record of a kept copy gives a copy's name or nothing.
#include "FuzzSupport.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/xml/XmlNode.h"
#include "shell/backup/uAutomaticBackups.h"
#include "shell/userdata/uBootUserData.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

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

bool LightReads(const QByteArray& Bytes)
{
    TXmlLiteDocument document;
    return document.setContent(Bytes);
}

bool StreamReads(const QByteArray& Bytes)
{
    QXmlStreamReader reader(Bytes);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

void WriteAt(const QString& FileName, const QByteArray& Bytes, const QDateTime& Saved)
{
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size())
        FuzzCheckFailed("could not write", FileName);
    file.setFileTime(Saved, QFileDevice::FileModificationTime);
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

    // The same stables in other line ends: not kept.
    QDir(TPreferences::UserDataFolder()).removeRecursively();
    QDir(TPreferences::AutomaticBackupFolder()).removeRecursively();
    QDir().mkpath(TPreferences::UserDataFolder());
    const QByteArray otherLineEnds = QByteArray(bytes).replace("\r\n", "\n");
    const QDateTime saved(QDate(2026, 3, 5), QTime(12, 0));
    WriteAt(TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"), otherLineEnds, saved);
    WriteAt(TPreferences::UserDataFolder() + QStringLiteral("UserData.$$$"), bytes, saved.addSecs(600));
    const bool comparable = (LightReads(bytes) && LightReads(otherLineEnds)) || (StreamReads(bytes) && StreamReads(otherLineEnds));
    const QString kept = KeepNewerAutosaveCopy();
    FUZZ_CHECK(!comparable || bytes.isEmpty() || kept.isEmpty(), QStringLiteral("kept a copy of the same stables"));
    if (!kept.isEmpty())
        FUZZ_CHECK(UnansweredAutosaveCopy() == kept, QStringLiteral("kept but not recorded"));

    const QString name = KeptAutosaveCopyNameFromRecord(bytes);
    FUZZ_CHECK(name.isEmpty() || (name.startsWith(QStringLiteral("UserData_Autosave_")) && name.endsWith(QStringLiteral(".xml"))
                                  && !name.contains(u'/') && !name.contains(u'\\')),
               name);
    return 0;
}
