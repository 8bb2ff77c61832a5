// Fuzz target of the start-up read of UserData.xml: the closing-tag repair, the damaged-file
// and damaged-stable handling, name cleaning and clashes. Offline, so nothing is sent.
// What loads is saved again and must load again in full, and saving that gives the same
// file again (what the reader does not know, kept in place, included).
#include "FuzzSupport.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/xml/XmlNode.h"
#include "register/breeds/uBreeds.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"

#include <QDir>

#include <cstddef>
#include <cstdint>

namespace {

void ClearStables()
{
    for (TStable* s : GStableCollection().Stables())
        GStableCollection().RemoveStable(s);
}

QByteArray UserDataBytes()
{
    QFile file(UserDataFileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int Load()
{
    QStringList problems;
    const TUserDataLoadReport report = LoadXMLStablesAndHorsesFromStablesXML(problems);
    FUZZ_CHECK(problems.isEmpty(), problems.join(QStringLiteral(", ")));
    FUZZ_CHECK(report.Loaded == GStableCollection().TotalCount(), QString::number(report.Loaded));
    return report.Loaded;
}

}

LYNVALE_FUZZ_TARGET(userdata)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    SetServerOnline(false);
    if (!GStandardBreeds())
        GStandardBreeds() = std::make_unique<TBreeds>();
    if (!GUserBreeds())
        GUserBreeds() = std::make_unique<TBreeds>();
    const QByteArray bytes = FuzzBytes(Data, Size);
    bool repaired = false;
    const QByteArray text = RepairStableCollectionClosingTag(bytes, &repaired);
    FUZZ_CHECK(!repaired || text.startsWith(bytes), QStringLiteral("the repair changed the text it kept"));

    QDir(TPreferences::UserDataFolder()).removeRecursively();
    QDir().mkpath(TPreferences::UserDataFolder());
    QFile file(UserDataFileName());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        FuzzCheckFailed("UserData.xml could not be written", UserDataFileName());
    file.close();

    ClearStables();
    const int loaded = Load();
    if (loaded > 0) {
        GServerStableCollection().SaveUserData(QStringLiteral("Fuzz"));
        const QByteArray saved = UserDataBytes();
        // Every element of the document element that is neither a stable nor the version
        // stands in the saved file as it stood in the text read.
        TXmlOutline outline;
        if (ReadXmlOutline(bytes, outline))
            for (const TXmlOutline::TChild& child : outline.Children)
                if (child.Tag != QLatin1String("Stable") && child.Tag != QLatin1String("FileVersion"))
                    FUZZ_CHECK(saved.contains(bytes.mid(child.From, child.To - child.From)), child.Tag);
        ClearStables();
        const int again = Load();
        FUZZ_CHECK(again == loaded, QStringLiteral("%1 stables, %2 after saving").arg(loaded).arg(again));
        GServerStableCollection().SaveUserData(QStringLiteral("Fuzz"));
        FUZZ_CHECK(UserDataBytes() == saved, QString::fromUtf8(saved));
    }
    ClearStables();
    return 0;
}
