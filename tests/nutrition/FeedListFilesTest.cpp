// Feed list files: the list's own file, the stream form, the mirror copy, file names
// made from list names, and the aggregate-object form.

#include "FeedListFiles.h"

#include "LynvaleClock.h"
#include "Lynvale.Common.Classes.h"
#include "PreferencesObj.h"
#include "RecordingNotifier.h"
#include "TempDataRoot.h"
#include "uFeedList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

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

std::unique_ptr<TFeedList> SampleList(const QString& name)
{
    auto list = std::make_unique<TFeedList>(name);
    list->SetLastUpdated(QDateTime(QDate(2026, 11, 30), QTime(10, 15)));
    auto info = std::make_unique<TFeedInfo>(2.5, 3.0);
    info->Meals << QStringLiteral("1,5") << QStringLiteral("1");
    list->Add(12, std::move(info));
    list->Add(-7, std::make_unique<TFeedInfo>(0.75, 0.0));
    return list;
}

}  // namespace

class FeedListFilesTest : public ::testing::Test {
protected:
    TTempDataRoot FRoot;
    TRecordingNotifier FNotifier;
};

TEST_F(FeedListFilesTest, ListFileRoundTripsAndKeepsTheExactName)
{
    const QString name = QStringLiteral("Oats & hay <winter> \u00F8");
    auto list = SampleList(name);
    const QString fileName = FeedListFileName(*list);
    EXPECT_EQ(QFileInfo(fileName).absolutePath() + u'/', QFileInfo(TPreferences::FeedsFolder()).absolutePath() + u'/');
    ASSERT_TRUE(SaveFeedListToFile(*list, fileName));
    EXPECT_EQ(list->StartChecksum, list->CheckSumNow());

    const QByteArray bytes = ReadAll(fileName);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?> \r\n  <FeedList>\r\n"));
    EXPECT_TRUE(bytes.endsWith("  </FeedList>\r\n"));
    EXPECT_TRUE(bytes.contains("<Name0>Oats &amp; hay &lt;winter&gt; \xC3\xB8</Name0>"));

    TFeedList read;
    read.IsMixFeedList = true;
    read.FeedMixFeedType = concentrate;
    LoadFeedListFromFile(read, fileName);
    EXPECT_EQ(read.FeedListName, name);
    EXPECT_EQ(read.FeedIDs(), (QList<int>{-7, 12}));
    EXPECT_EQ(read.GetInfo(12)->Meals, (QStringList{"1,5", "1"}));
    EXPECT_EQ(read.LastUpdated(), list->LastUpdated());
    EXPECT_FALSE(read.IsMixFeedList);
    EXPECT_EQ(read.FeedMixFeedType, hay);
    EXPECT_EQ(FeedListAsXMLText(read), FeedListAsXMLText(*list));
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
}

TEST_F(FeedListFilesTest, FileNamesNeverLeaveTheirFolder)
{
    for (const QString& name : {QStringLiteral("../../escape"), QStringLiteral(".."), QStringLiteral("a/b"),
                                QStringLiteral("")}) {
        TFeedList list(name);
        const QList<QPair<QString, QString>> paths = {
            {FeedListFileName(list), TPreferences::FeedsFolder()},
            {MirrorFileName(list), TPreferences::TempFolder()},
            {ExportImportFileName(list), TPreferences::ExportImportFolder()},
            {GlobalFeedlistFileName(list), TPreferences::FeedsDirectory()}};
        for (const auto& [path, folder] : paths) {
            EXPECT_EQ(QFileInfo(path).absolutePath() + u'/', QFileInfo(folder + u'x').absolutePath() + u'/')
                << path.toStdString();
            EXPECT_EQ(QDir::cleanPath(path), path) << path.toStdString();
            EXPECT_TRUE(path.startsWith(FRoot.Path())) << path.toStdString();
        }
    }
    TFeedList plain(QStringLiteral("Winter hay"));
    EXPECT_EQ(FeedListObjectFileName(plain), QStringLiteral("Winter hay.xml"));
    EXPECT_TRUE(ExportImportFileName(plain).endsWith(QStringLiteral("/Winter hay_FeedsExportImport.xml")));
    EXPECT_EQ(MirrorFileName(plain), TPreferences::TempFolder() + QStringLiteral("Winter hay.xml"));
    EXPECT_EQ(FeedListFilePath(), TPreferences::FeedsFolder());
}

TEST_F(FeedListFilesTest, AFailedSaveKeepsTheOldFileAndTheChecksum)
{
    auto list = SampleList(QStringLiteral("Kept"));
    const QString fileName = FeedListFileName(*list);
    ASSERT_TRUE(SaveFeedListToFile(*list, fileName));
    const QByteArray saved = ReadAll(fileName);
    list->StartChecksum = 4711;
    const QString blocked = TPreferences::FeedsFolder() + QStringLiteral("blocked.xml");
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(SaveFeedListToFile(*list, blocked));
    EXPECT_EQ(list->StartChecksum, 4711);
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    EXPECT_TRUE(FNotifier.Messages.first().endsWith(QStringLiteral(": \r\n") + blocked));
    EXPECT_EQ(ReadAll(fileName), saved);
}

TEST_F(FeedListFilesTest, ReadingOtherOrDamagedFiles)
{
    TFeedList list(QStringLiteral("Before"));
    list.Add(3, std::make_unique<TFeedInfo>(1.0, 1.0));
    const QString other = TPreferences::TempFolder() + QStringLiteral("other.xml");
    WriteRaw(other, "<?xml version=\"1.0\"?>\r\n<FeedListCollection/>");
    LoadFeedListFromFile(list, other);
    EXPECT_EQ(list.FeedListName, QStringLiteral("Before"));
    EXPECT_EQ(list.Count(), 1);

    const QString damaged = TPreferences::TempFolder() + QStringLiteral("damaged.xml");
    WriteRaw(damaged, "<FeedList><Name>QQ==</Name><FeedInfoList>");
    EXPECT_THROW(LoadFeedListFromFile(list, damaged), ELynvaleException);
    EXPECT_THROW(LoadFeedListFromFile(list, TPreferences::TempFolder() + QStringLiteral("none.xml")),
                 ELynvaleException);
    EXPECT_EQ(list.FeedListName, QStringLiteral("Before"));
}

TEST_F(FeedListFilesTest, StreamFormRoundTripsAndReportsBadStreams)
{
    auto list = SampleList(QStringLiteral("Stream"));
    QByteArray stream;
    SaveFeedListToStream(*list, stream);
    EXPECT_TRUE(stream.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?> \r\n\r\n  <FeedList>\r\n"));
    TFeedList read;
    LoadFeedListFromStream(read, stream);
    EXPECT_EQ(read.FeedListName, QStringLiteral("Stream"));
    EXPECT_EQ(read.Count(), 2);
    EXPECT_TRUE(FNotifier.Messages.isEmpty());

    TFeedList untouched(QStringLiteral("Untouched"));
    LoadFeedListFromStream(untouched, QByteArray("<FeedList><Name>"));
    LoadFeedListFromStream(untouched, QByteArray("<Feeds/>"));
    ASSERT_EQ(FNotifier.Messages.size(), 2);
    EXPECT_TRUE(FNotifier.Messages.at(0).contains(QStringLiteral("\r\n")));
    EXPECT_TRUE(FNotifier.Messages.at(0).endsWith(QStringLiteral(" XML-stream")));
    EXPECT_TRUE(FNotifier.Messages.at(1).endsWith(QStringLiteral(" XML-stream")));
    EXPECT_EQ(untouched.FeedListName, QStringLiteral("Untouched"));
}

TEST_F(FeedListFilesTest, DeleteMirrorRemovesOnlyTheMirror)
{
    auto list = SampleList(QStringLiteral("Mirrored"));
    ASSERT_TRUE(SaveFeedListToFile(*list, MirrorFileName(*list)));
    ASSERT_TRUE(SaveFeedListToFile(*list, FeedListFileName(*list)));
    DeleteMirrorXMLFile(*list);
    EXPECT_FALSE(QFileInfo::exists(MirrorFileName(*list)));
    EXPECT_TRUE(QFileInfo::exists(FeedListFileName(*list)));
    DeleteMirrorXMLFile(*list);  // no mirror: nothing happens
}

TEST_F(FeedListFilesTest, AggregateObjectForm)
{
    auto list = SampleList(QStringLiteral("A<B"));
    list->IsGuarantyFeedList = true;
    QStringList lines;
    FeedListAsTLynvaleXMLObjectXML(*list, lines, 2);
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines.at(0), QStringLiteral("  <FeedList>"));
    EXPECT_EQ(lines.at(1), QStringLiteral("    <FeedListName>A&lt;B</FeedListName>"));
    EXPECT_EQ(lines.at(2), QStringLiteral("    <DateTimeStamp>46356.4270833</DateTimeStamp>"));
    EXPECT_EQ(lines.at(3), QStringLiteral("    <IsGuarantyFeedList>true</IsGuarantyFeedList>"));
    EXPECT_EQ(lines.at(4), QStringLiteral("    <MixFeedListTagText>false</MixFeedListTagText>"));
    EXPECT_EQ(lines.at(5), QStringLiteral("    <FeedInfos>"));
    EXPECT_EQ(lines.at(6), QStringLiteral("      <Item>"));
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("    </FeedInfos>"));
    EXPECT_EQ(lines.last(), QStringLiteral("  </FeedList>"));
    EXPECT_EQ(lines.filter(QStringLiteral("<Item>")).size(), 2);
}
