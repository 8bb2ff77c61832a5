#include "SafeFiles.h"
#include "foundation/core/LowerTexts.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/ProgramState.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString FailureText(const QString& FileName, const QString& Reason)
{
    return LowerText("CouldNotSaveFileTxt", "Could not save file:") + QStringLiteral("\r\n") + FileName + QStringLiteral("\r\n") + Reason;
}

QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// A full disk in the program's own words: the system's text may come in another language.
QString NoRoomText() { return LowerText("NoRoomOnDiskTxt", "There is no room left on the disk"); }

mode_t CurrentUmask()
{
    // Read from /proc where it is there: setting it to read it would touch every thread.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

bool HaveProcFds() { return ::access("/proc/self/fd", X_OK) == 0; }

void SyncFolder(const QByteArray& Folder)
{
    const int folderFd = ::open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

QString WithoutTrailingSlash(QString Path)
{
    while (Path.size() > 1 && Path.endsWith(u'/'))
        Path.chop(1);
    return Path;
}

bool NoRoomErrno(int Error) { return Error == ENOSPC || Error == EDQUOT; }

bool NoRoomLeft(const struct statvfs& Info)
{
    return Info.f_bavail == 0 || (Info.f_files > 0 && Info.f_favail == 0);
}

TSaveNoRoomHook& NoRoomHookSlot()
{
    static TSaveNoRoomHook hook;
    static const bool registered = RegisterProgramStateReset([] { hook = {}; });
    (void)registered;
    return hook;
}

// The file a save's writer writes into. A write the file system takes only part of (the
// disk filled inside it) fails, and every write after it: the writer hears -1 and the save
// keeps the reason.
class TSaveTarget : public QFile {
public:
    // errno of the write that stopped short; 0 while none did.
    int ShortWriteErrno() const { return FShortWriteErrno; }

protected:
    qint64 writeData(const char* Data, qint64 Length) override
    {
        if (FShortWriteErrno != 0)
            return -1;
        errno = 0;
        const qint64 written = QFile::writeData(Data, Length);
        if (written >= 0 && written < Length) {
            // A file system that stops short without a reason has run out of room.
            FShortWriteErrno = errno != 0 ? errno : ENOSPC;
            return -1;
        }
        return written;
    }

private:
    int FShortWriteErrno = 0;
};

QByteArray RandomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(6, 'x');
    for (char& c : suffix)
        c = letters[QRandomGenerator::global()->bounded(62)];
    return suffix;
}

}  // namespace

bool SaveFileAtomically(const QString& FileName, const std::function<bool(QIODevice&)>& Writer,
                        QString* Error)
{
    // Set where the file system said it had no room left.
    bool noRoom = false;
    auto fail = [&](const QString& reason) {
        if (Error)
            *Error = noRoom ? NoRoomText() : reason;
        if (noRoom && NoRoomHookSlot())
            NoRoomHookSlot()(FileName);
        return false;
    };
    if (FileName.isEmpty())
        return fail(QStringLiteral("No file name"));
    QFileInfo info(FileName);
    if (info.isDir())
        return fail(QStringLiteral("A folder has the file's name"));
    // A link is written through: its target gets the new content, the link stays.
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    if (info.isDir())
        return fail(QStringLiteral("A folder has the file's name"));

    // The new content goes to a file without a name (O_TMPFILE) where the file system has
    // them, so a crash leaves nothing behind; elsewhere to a named temporary file that
    // RemoveStraySaveTemporaries recognises.
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    const mode_t umaskNow = CurrentUmask();
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~umaskNow);
    QByteArray named;
    int fd = -1;
    if (HaveProcFds()) {
        fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            noRoom = NoRoomErrno(errno);
            return fail(ErrnoText());
        }
    }
    if (fd < 0) {
        named = target + QFile::encodeName(SaveTemporaryInfix()) + "XXXXXX";
        fd = ::mkostemp(named.data(), O_CLOEXEC);
        if (fd < 0) {
            noRoom = NoRoomErrno(errno);
            return fail(ErrnoText());
        }
    }
    // A write that ran out of room leaves the file system full while the temporary
    // file still holds what went in; a quota says so only in errno. Reason gives the
    // failure's text once errno was read.
    auto abandonWrite = [&](const std::function<QString()>& Reason) {
        const int writeErrno = errno;
        struct statvfs info {};
        noRoom = NoRoomErrno(writeErrno) || (::fstatvfs(fd, &info) == 0 && NoRoomLeft(info));
        errno = writeErrno;
        return Reason();
    };
    auto abandon = [&](const QString& reason) {
        ::close(fd);
        if (!named.isEmpty())
            ::unlink(named.constData());
        return fail(reason);
    };
    if (::fchmod(fd, mode) != 0)
        return abandon(ErrnoText());
    {
        TSaveTarget file;
        if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            return abandon(file.errorString());
        errno = 0;  // what an earlier call left is not this write's
        const bool written = Writer(file);
        // A write that stopped short ends the save, whatever the writer made of it.
        if (file.ShortWriteErrno() != 0) {
            errno = file.ShortWriteErrno();
            return abandon(abandonWrite(ErrnoText));
        }
        if (!written) {
            // A writer that gave up by itself says nothing about room.
            if (file.error() == QFileDevice::NoError)
                return abandon(LowerText("WritingAbandonedTxt", "Writing was abandoned"));
            return abandon(abandonWrite([&file] { return file.errorString(); }));
        }
        if (file.error() != QFileDevice::NoError || !file.flush())
            return abandon(abandonWrite([&file] { return file.errorString(); }));
    }
    if (::fsync(fd) != 0)
        return abandon(abandonWrite(ErrnoText));
    if (named.isEmpty()) {
        // A name only for the moment of the rename: rename(2) replaces the old file in one step.
        const QByteArray source = "/proc/self/fd/" + QByteArray::number(fd);
        for (int attempt = 0; attempt < 100 && named.isEmpty(); ++attempt) {
            QByteArray candidate = target + QFile::encodeName(SaveTemporaryInfix()) + RandomSuffix();
            if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, candidate.constData(), AT_SYMLINK_FOLLOW) == 0)
                named = candidate;
            else if (errno != EEXIST)
                return abandon(abandonWrite(ErrnoText));
        }
        if (named.isEmpty())
            return abandon(QStringLiteral("No free temporary name"));
    }
    if (::rename(named.constData(), target.constData()) != 0)
        return abandon(abandonWrite(ErrnoText));
    ::close(fd);
    // The rename itself reaches the disk with the folder.
    SyncFolder(folder);
    return true;
}

void SetSaveNoRoomHook(TSaveNoRoomHook Hook) { NoRoomHookSlot() = std::move(Hook); }

bool FileSystemHasNoRoom(const QString& Path)
{
    QFileInfo info(Path);
    // A name not made yet lies on the file system of the nearest folder above it.
    for (int depth = 0; depth < 256 && !info.exists() && !info.absolutePath().isEmpty(); ++depth) {
        const QString above = info.absolutePath();
        if (above == info.absoluteFilePath())
            break;
        info.setFile(above);
    }
    struct statvfs room {};
    return ::statvfs(QFile::encodeName(info.absoluteFilePath()).constData(), &room) == 0 && NoRoomLeft(room);
}

QString SaveTemporaryInfix() { return QStringLiteral(".lnvsave~"); }

QString IncompleteFolderSuffix() { return QStringLiteral(".lnvpartial~"); }

QString IncompleteFolderName(const QString& Folder)
{
    const QFileInfo info(WithoutTrailingSlash(Folder));
    return info.path() + QStringLiteral("/.") + info.fileName() + IncompleteFolderSuffix();
}

bool CompleteFolder(const QString& Incomplete, const QString& Folder, QString* Error)
{
    const QString target = WithoutTrailingSlash(Folder);
    const QByteArray from = QFile::encodeName(QFileInfo(WithoutTrailingSlash(Incomplete)).absoluteFilePath());
    const QByteArray to = QFile::encodeName(QFileInfo(target).absoluteFilePath());
    // Never over a folder of that name: rename(2) would replace an empty one.
    int result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        struct stat st {};
        if (::lstat(to.constData(), &st) == 0)
            errno = EEXIST;
        else
            result = ::rename(from.constData(), to.constData());
    }
    if (result != 0) {
        if (Error)
            *Error = ErrnoText();
        return false;
    }
    SyncFolder(QFile::encodeName(QFileInfo(target).absolutePath()));
    return true;
}

int RemoveIncompleteFolders(const QString& Parent, QStringList* Removed)
{
    int count = 0;
    const QFileInfoList entries = QDir(Parent).entryInfoList(
        {QStringLiteral(".*") + IncompleteFolderSuffix()}, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().size() <= 1 + IncompleteFolderSuffix().size())
            continue;
        const QString path = entry.absoluteFilePath();
        bool gone = false;
        if (entry.isSymLink())
            gone = QFile::remove(path);
        else if (entry.isDir())
            // Links inside are removed as links, never followed.
            gone = QDir(path).removeRecursively();
        if (gone) {
            ++count;
            if (Removed)
                *Removed << path;
        }
    }
    return count;
}

int RemoveStraySaveTemporaries(const QString& Folder, QStringList* Removed)
{
    static const QRegularExpression pattern(
        QStringLiteral("^.+") + QRegularExpression::escape(SaveTemporaryInfix()) + QStringLiteral("[A-Za-z0-9]{6}$"));
    int count = 0;
    // Links are neither followed into nor removed.
    QDirIterator it(Folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo file = it.fileInfo();
        if (file.isSymLink() || !pattern.match(file.fileName()).hasMatch())
            continue;
        struct stat st {};
        if (::lstat(QFile::encodeName(file.absoluteFilePath()).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlink(QFile::encodeName(file.absoluteFilePath()).constData()) == 0) {
            ++count;
            if (Removed)
                *Removed << file.absoluteFilePath();
        }
    }
    return count;
}

bool SaveFileAtomically(const QString& FileName, const QByteArray& Bytes, QString* Error)
{
    return SaveFileAtomically(
        FileName,
        [&Bytes](QIODevice& device) { return device.write(Bytes) == Bytes.size(); },
        Error);
}

bool SaveFileThroughWriter(const QString& FileName, const std::function<bool(QIODevice&)>& Writer, QString* Error)
{
    std::exception_ptr failure;
    const bool saved = SaveFileAtomically(
        FileName,
        [&](QIODevice& Device) {
            try {
                return Writer(Device);
            } catch (...) {
                // Raised again once the save has let go of its file.
                failure = std::current_exception();
                return false;
            }
        },
        Error);
    if (failure)
        std::rethrow_exception(failure);
    return saved;
}

bool SaveFileCopy(const QString& Source, const QString& FileName, QString* Error)
{
    QFile source(Source);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (Error)
            *Error = source.errorString();
        return false;
    }
    constexpr qint64 block = 64 * 1024;
    QString readError;
    const bool copied = SaveFileAtomically(
        FileName,
        [&source, &readError](QIODevice& Target) {
            QByteArray bytes(block, Qt::Uninitialized);
            for (;;) {
                const qint64 n = source.read(bytes.data(), block);
                if (n < 0)
                    readError = source.errorString();
                if (n <= 0)
                    return n == 0;
                if (Target.write(bytes.constData(), n) != n)
                    return false;
            }
        },
        Error);
    if (!readError.isEmpty() && Error)
        *Error = readError;
    return copied;
}

void SaveFileAtomicallyOrRaise(const QString& FileName, const QByteArray& Bytes)
{
    QString error;
    if (!SaveFileAtomically(FileName, Bytes, &error))
        throw ELynvaleException(FailureText(FileName, error));
}

QString SafeFileNamePart(const QString& Name)
{
    static const QString illegal = QStringLiteral("<>\"/\\|?*:");
    QString safe;
    safe.reserve(Name.size());
    for (const QChar c : Name)
        safe += (illegal.contains(c) || c.unicode() < 32 || c.unicode() == 127) ? QChar(u'_') : c;
    safe = safe.trimmed();
    bool onlyDots = true;
    for (const QChar c : safe)
        onlyDots = onlyDots && c == u'.';
    if (onlyDots)
        safe = QStringLiteral("_");
    if (safe == Name)
        return safe;
    const QByteArray hash =
        QCryptographicHash::hash(Name.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return safe + QLatin1Char('~') + QString::fromLatin1(hash);
}
