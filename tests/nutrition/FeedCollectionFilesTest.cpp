// Feed collection files: the exact bytes of the layout, the file tests and the name
// rule for files named after user-given names.

#include "FeedCollectionFiles.h"
#include "Lynvale.Common.Classes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString FeedFilesFixture(const QString& name)
{
    return QStringLiteral(LYNVALE_FIXTURES_DIR "/feedfiles/") + name;
}

QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return file.readAll();
}

void WriteRaw(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(FeedCollectionFileLayoutTest, EmptyCollectionMatchesTheGoldenBytes)
{
    EXPECT_EQ(FeedCollectionFileBytes({}), ReadAll(FeedFilesFixture(QStringLiteral("EmptyFeedCollection.xml"))));
}

TEST(FeedCollectionFileLayoutTest, FeedsFollowBlankAndCarriageReturnSeparators)
{
    const QByteArray bytes = FeedCollectionFileBytes(
        {QStringLiteral("  <Feed>\r\n  </Feed>\r\n"), QStringLiteral("  <Feed>\u00F8</Feed>\r\n")});
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?> \r<FeedCollection> \r"
                                " \r  <Feed>\r\n  </Feed>\r\n"
                                " \r  <Feed>\xC3\xB8</Feed>\r\n"
                                "</FeedCollection>"));
}

TEST(FeedCollectionFileTestsTest, RecognisesCollectionFilesAndTheirDeclaration)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString written = dir.filePath(QStringLiteral("written.xml"));
    SaveBytesToFile(written, FeedCollectionFileBytes({}));
    const QString blankFirst = dir.filePath(QStringLiteral("blank.xml"));
    WriteRaw(blankFirst, " " + FeedCollectionFileBytes({}).mid(3));
    const QString noDeclaration = dir.filePath(QStringLiteral("nodecl.xml"));
    WriteRaw(noDeclaration, "<FeedCollection>\r\n</FeedCollection>");
    const QString otherRoot = dir.filePath(QStringLiteral("feeds.xml"));
    WriteRaw(otherRoot, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Feeds></Feeds>");
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    WriteRaw(broken, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?> \r<FeedCollection> \r <Feed>");
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));

    struct Case {
        QString file;
        bool isCollection;
        bool hasDeclarationFirst;
    };
    const QList<Case> cases = {
        {written, true, true},      {noDeclaration, true, false}, {otherRoot, false, true},
        {broken, false, true},      {missing, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFeedCollectionFile(c.file), c.isCollection) << c.file.toStdString();
        EXPECT_EQ(HasSavedEncryptedCollectionFile(c.file), c.hasDeclarationFirst) << c.file.toStdString();
    }
    EXPECT_FALSE(HasSavedEncryptedCollectionFile(blankFirst));
}

TEST(FeedCollectionFileTestsTest, AFailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("kept.xml"));
    SaveBytesToFile(fileName, "old");
    // A folder of that name cannot be replaced by a file.
    const QString blocked = dir.filePath(QStringLiteral("folder.xml"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_THROW(SaveBytesToFile(blocked, "new"), ELynvaleException);
    EXPECT_THROW(SaveBytesToFile(dir.filePath(QStringLiteral("no/such/dir/x.xml")), "new"), ELynvaleException);
    EXPECT_EQ(ReadAll(fileName), QByteArray("old"));
}

TEST(SafeFileNamePartTest, NamesBecomeOneHarmlessFileNamePart)
{
    const QStringList plain = {QStringLiteral("Hay 2024"), QStringLiteral("H\u00F8y & kraftf\u00F4r"),
                               QStringLiteral("..x"), QStringLiteral("a_b")};
    for (const QString& name : plain)
        EXPECT_EQ(SafeFileNamePart(name), name);

    const QStringList unsafe = {QStringLiteral("../../etc/passwd"), QStringLiteral(".."), QStringLiteral(""),
                                QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral(" c:x "),
                                QStringLiteral("tab\there")};
    QStringList results;
    for (const QString& name : unsafe) {
        const QString safe = SafeFileNamePart(name);
        EXPECT_FALSE(safe.contains(u'/')) << safe.toStdString();
        EXPECT_FALSE(safe.contains(u'\\')) << safe.toStdString();
        EXPECT_NE(safe, QStringLiteral(".."));
        EXPECT_FALSE(safe.isEmpty());
        EXPECT_FALSE(results.contains(safe)) << "collision: " << safe.toStdString();
        results << safe;
    }
    EXPECT_NE(SafeFileNamePart(QStringLiteral("a/b")), SafeFileNamePart(QStringLiteral("a_b")));
    EXPECT_EQ(SafeFileNamePart(QStringLiteral("a/b")), SafeFileNamePart(QStringLiteral("a/b")));
}
