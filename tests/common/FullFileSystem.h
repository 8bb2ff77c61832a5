#pragma once
// A tiny tmpfs mounted for one test and, on request, filled to its last byte. Mounting
// needs root (CI runs the tests as root); elsewhere Mounted() is false and SkipReason()
// says why. ctest runs each test that names TFullFileSystem in its body in an entry of its
// own (<executable>/full_disk/<test>, see cmake/Lynvale.cmake), so that a skip shows; one
// that mounts through a helper would hide among the others, and fails.

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class TFullFileSystem {
public:
    explicit TFullFileSystem(long Bytes = 256 * 1024)
    {
        if (qEnvironmentVariableIsSet("LYNVALE_NO_FULL_DISK_TESTS"))
            ADD_FAILURE() << "this test mounts a file system: name TFullFileSystem in the test's own body, "
                             "so that ctest runs it in a full-disk entry";
        if (!FDir.isValid()) {
            FSkipReason = QStringLiteral("no temporary folder for the mount point");
            return;
        }
        if (::geteuid() != 0) {
            FSkipReason = QStringLiteral("mounting a small tmpfs needs root; run the tests as root to cover a full disk");
            return;
        }
        const QByteArray target = QFile::encodeName(FDir.path());
        const QByteArray options = "size=" + QByteArray::number(qlonglong(Bytes));
        if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) != 0) {
            FSkipReason = QStringLiteral("could not mount a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        FMounted = true;
    }
    ~TFullFileSystem()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
    }
    TFullFileSystem(const TFullFileSystem&) = delete;
    TFullFileSystem& operator=(const TFullFileSystem&) = delete;

    bool Mounted() const { return FMounted; }
    QString SkipReason() const { return FSkipReason; }
    QString Path() const { return FDir.path(); }
    QString FilePath(const QString& Name) const { return FDir.filePath(Name); }

    // Writes a filler file until the file system has no byte left; then gives LeaveFree
    // bytes back, so that a larger write fills the disk part way through.
    bool Fill(long LeaveFree = 0)
    {
        const QByteArray name = QFile::encodeName(FDir.filePath(QStringLiteral(".filler")));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), block.size()) > 0) {
        }
        while (::write(fd, "x", 1) > 0) {
        }
        const bool full = errno == ENOSPC;
        bool left = true;
        if (full && LeaveFree > 0) {
            const off_t size = ::lseek(fd, 0, SEEK_END);
            left = size > LeaveFree && ::ftruncate(fd, size - LeaveFree) == 0;
        }
        ::close(fd);
        return full && left;
    }

    // Remounts the file system read-only (what root cannot write past).
    bool MakeReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr)
               == 0;
    }

    // The names in the folder (filler included), to see that no temporary file was left.
    QStringList Entries() const
    {
        return QDir(FDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                           QDir::Name);
    }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
    QString FSkipReason;
};
