// The real desktop's entry look-up: the entry's name and whether its program exists;
// opening a folder through the installed desktop.
#include "output/mail/uDesktopServices.h"
#include "common/RecordingDesktop.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Two .desktop files are written into the user's applications folder and removed at the end. Name
// and Exec come from the [Desktop Entry] group, not from the action group that follows it.
// ProgramFound is true for "sh", but false for the quoted absolute path that does not exist.
TEST(DesktopServicesTest, FindsTheEntryAndItsProgram)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto write = [&](const QString& id, const QByteArray& text) {
        QFile file(folder + u'/' + id);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("lynvale-test-mail.desktop"),
          "[Desktop Entry]\nType=Application\nName=Test Mail\nExec=sh -c true %u\n"
          "[Desktop Action Compose]\nName=Compose\nExec=other\n");
    write(QStringLiteral("lynvale-test-gone.desktop"),
          "[Desktop Entry]\nName=Gone Mail\nExec=\"/nonexistent/folder/gone mail\" %u\n");

    TXdgDesktopServices desktop;
    const TDesktopEntry mail = desktop.FindDesktopEntry(QStringLiteral("lynvale-test-mail.desktop"));
    EXPECT_TRUE(mail.Found);
    EXPECT_EQ(mail.Name, QStringLiteral("Test Mail"));
    EXPECT_EQ(mail.Exec, QStringLiteral("sh -c true %u"));
    EXPECT_TRUE(mail.ProgramFound);
    const TDesktopEntry gone = desktop.FindDesktopEntry(QStringLiteral("lynvale-test-gone.desktop"));
    EXPECT_TRUE(gone.Found);
    EXPECT_FALSE(gone.ProgramFound);
    EXPECT_FALSE(desktop.FindDesktopEntry(QStringLiteral("lynvale-none.desktop")).Found);
    // An id with a "../" part is not found, even though a file of that name was just written.
    EXPECT_FALSE(desktop.FindDesktopEntry(QStringLiteral("../lynvale-test-mail.desktop")).Found);
    QFile::remove(folder + QStringLiteral("/lynvale-test-mail.desktop"));
    QFile::remove(folder + QStringLiteral("/lynvale-test-gone.desktop"));
}

TEST(DesktopServicesTest, FolderOpensThroughTheInstalledDesktop)
{
    TRecordingDesktop outer;
    // The outer recorder refuses every open, so once it is back in force the call must return
    // false.
    outer.OpenSucceeds = false;
    {
        // Inside the block the newer recorder gets the request as a local-file URL, with the path
        // unchanged, trailing slash and space included.
        TRecordingDesktop desktop;
        EXPECT_TRUE(OpenFolderInFileManager(QStringLiteral("/tmp/a folder/")));
        ASSERT_EQ(desktop.Opened.size(), 1);
        EXPECT_TRUE(desktop.Opened[0].isLocalFile());
        EXPECT_EQ(desktop.Opened[0].toLocalFile(), QStringLiteral("/tmp/a folder/"));
    }
    // The desktop installed before comes back, and its refusal is the answer.
    EXPECT_FALSE(OpenFolderInFileManager(QStringLiteral("/tmp")));
    // The outer recorder saw exactly the one request made after the block.
    EXPECT_EQ(outer.Opened.size(), 1);
}

} // namespace
