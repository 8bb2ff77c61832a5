#pragma once
// Reading and writing whole files in tests, and the paths of fixture files.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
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
