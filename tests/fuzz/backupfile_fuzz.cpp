// Fuzz target of the whole-data backup file restore: any file either restores stables and
// feed lists into a stand-in main window or is refused with a message; nothing raises.
#include "FuzzSupport.h"
#include "common/StableTreeRestoreTarget.h"
#include "shell/backup/uBackup.h"
#include "nutrition/feedlists/uFeedList.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QDate>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class TFuzzRestoreTarget : public TStableTreeRestoreTarget {
public:
    void SetAutosaveEnabled(bool) override {}
    void SetWaitCursor(bool) override {}
    QString BackupPresentData() override { return FuzzScratchFile(QStringLiteral("kept")); }
    void SaveAndCloseWindows() override {}
};

} // namespace

LYNVALE_FUZZ_TARGET(backupfile)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    SetServerOnline(false);
    TFuzzRestoreTarget target;
    const QString file = FuzzInputFile(FuzzBytes(Data, Size), QStringLiteral(".xml"));
    LoadVarnholdBackupFile(file, QDate(2026, 3, 5), target);
    for (TStable* stable : target.Tree)
        GStableCollection().RemoveStable(stable);
    return 0;
}
