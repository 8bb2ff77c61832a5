// The account files of the settings folder: UserAccount.xml (LoadUserAccount) and the
// data-root override file (ReadRootFolder). Any file reads without harm; a root that
// was read is written with the override writer and read again to the same folder.
#include "FuzzSupport.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"

#include <QDir>
#include <QFile>

LYNVALE_FUZZ_TARGET(account)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);

    ResetUserAccount();
    const bool loaded = LoadUserAccount(FuzzInputFile(bytes, QStringLiteral(".xml")));
    FUZZ_CHECK(loaded == UserAccount().SignedIn, QString::fromUtf8(bytes));
    if (!loaded)
        FUZZ_CHECK(UserAccount().UserID == DefaultUserAccount().UserID, QString::fromUtf8(bytes));
    ResetUserAccount();

    QDir().mkpath(RootConfigFolder());
    QFile::remove(RootConfigFileName());
    QFile file(RootConfigFileName());
    FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), RootConfigFileName());
    file.close();
    bool active = false;
    QString root;
    ReadRootFolder(active, root);
    if (active) {
        FUZZ_CHECK(QDir::isAbsolutePath(root) && root.endsWith(u'/'), root);
        QString error;
        FUZZ_CHECK(WriteRootOverrideFile(root, &error), error);
        bool againActive = false;
        QString again;
        ReadRootFolder(againActive, again);
        FUZZ_CHECK(againActive && again == root, root + QStringLiteral(" | ") + again);
    }
    return 0;
}
