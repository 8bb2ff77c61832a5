#pragma once
// Reading and writing whole files in tests, and the paths of fixture files.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A file of tests/fixtures/, e.g. FixturePath("feedfiles/Empty.xml").
inline QString FixturePath(const QString& relative)
{
    return QStringLiteral(LYNVALE_FIXTURES_DIR "/") + relative;
}

inline QByteArray ReadFileBytes(const QString& fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return file.readAll();
}

// The file's bytes; empty when it cannot be read (for files that may be missing).
inline QByteArray ReadFileIfAny(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file of tests/fixtures/feedfiles/.
inline QString FeedFilesFixture(const QString& name)
{
    return FixturePath(QStringLiteral("feedfiles/") + name);
}

// A file of tests/fixtures/enums/.
inline QString EnumFixture(const QString& name)
{
    return FixturePath(QStringLiteral("enums/") + name);
}

inline void WriteFileBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << fileName.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every file below Folder (hidden ones too), sorted.
inline QStringList FilesUnder(const QString& Folder)
{
    QStringList files;
    QDirIterator it(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Every file below Folder (hidden ones too) with its bytes.
inline QMap<QString, QByteArray> FileBytesUnder(const QString& Folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& file : FilesUnder(Folder))
        files.insert(file, ReadFileIfAny(file));
    return files;
}

// The files below Folder whose bytes differ from Before: changed, gone, or new and not
// empty (a new empty file holds no byte written). Empty when no byte was written.
inline QStringList FilesWrittenSince(const QMap<QString, QByteArray>& Before, const QString& Folder)
{
    const QMap<QString, QByteArray> now = FileBytesUnder(Folder);
    QStringList written;
    for (auto it = Before.cbegin(); it != Before.cend(); ++it)
        if (!now.contains(it.key()) || now.value(it.key()) != it.value())
            written << it.key();
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!Before.contains(it.key()) && !it.value().isEmpty())
            written << it.key();
    return written;
}

// As FilesWrittenSince, the program's own logs in its temp folder aside (ProgramLog.txt and
// the daily lnv_..._log files, written from the first step of every start).
inline QStringList UserFilesWrittenSince(const QMap<QString, QByteArray>& Before, const QString& Folder)
{
    QStringList written;
    for (const QString& file : FilesWrittenSince(Before, Folder)) {
        const QString name = file.section(u'/', -1);
        const bool log = file.section(u'/', -2, -2) == QLatin1String("Temp")
                         && (name == QLatin1String("ProgramLog.txt") || (name.startsWith(QLatin1String("lnv_")) && name.contains(QLatin1String("log_"))));
        if (!log)
            written << file;
    }
    return written;
}
