// Stable export collections: the written document, what counts as one, and reading one
// into a collection that may hold the same names already.
#include "foundation/translation/uTranslationOrganizor.h"
#include "TreatmentTestSupport.h"

#include "common/FullFileSystem.h"
#include "register/stable/HorseDict.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>

#include <memory>

namespace {

class StableCollectionExportTest : public TreatmentWorldTest {
protected:
    void SetUp() override
    {
        TreatmentWorldTest::SetUp();
        SetServerOnline(false);
        QDir().mkpath(TPreferences::ExportImportFolder());
    }

    // A stable with an owner, meal hours and its horses.
    static std::unique_ptr<TStable> Stable(const QString& Name, const QStringList& Horses)
    {
        auto stable = std::make_unique<TStable>(Name);
        stable->SetStableOwner(QStringLiteral("Owner of ") + Name);
        stable->InitializeMealhours();
        for (const QString& horseName : Horses) {
            auto horse = std::make_unique<THorse>(horseName);
            horse->SetLastUpdated(TreatmentToday());
            horse->SetCreatedDate(TreatmentToday());
            stable->AddHorse(std::move(horse));
        }
        return stable;
    }

    // The file of a collection holding Home (two horses) and Away (one), written with or
    // without FileVersion.
    static QString WriteHomeAndAway(const QString& Name, bool WithFileVersion = true)
    {
        TStableCollection source;
        source.AddStable(Stable(QStringLiteral("Home"), {QStringLiteral("Bella"), QStringLiteral("Comet")}));
        source.AddStable(Stable(QStringLiteral("Away"), {QStringLiteral("Dancer")}));
        QStringList lines;
        if (WithFileVersion)
            source.SelectedStablesAsStableCollectionXML(source.Stables(), lines);
        else
            StableExportCollectionLines(source.Stables(), lines, false);
        const QString fileName = TPreferences::ExportImportFolder() + Name;
        EXPECT_TRUE(SaveStableExportCollection(fileName, lines));
        return fileName;
    }

    static QStringList Names(const TStableCollection& Collection)
    {
        QStringList names;
        for (const TStable* stable : Collection.Stables())
            names << stable->Name();
        return names;
    }

    static QString WriteText(const QString& Name, const QByteArray& Bytes)
    {
        const QString fileName = TPreferences::ExportImportFolder() + Name;
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
        return fileName;
    }
};

TEST_F(StableCollectionExportTest, ClashingNamesGetTheSuffixAndStayFreeOnEveryImport)
{
    const QString file = WriteHomeAndAway(QStringLiteral("StableCollection[2-Stables].xml"));
    TStableCollection collection;
    collection.AddStable(Stable(QStringLiteral("home"), {}));
    ASSERT_TRUE(TStableCollection::IsXMLExportFile(file));

    ASSERT_TRUE(collection.LoadFromExportFile(file));
    EXPECT_EQ(Names(collection), (QStringList{QStringLiteral("home"), QStringLiteral("Home_Imported"), QStringLiteral("Away")}));
    TStable* imported = collection.GetStable(QStringLiteral("Home_Imported"));
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->TotalHorseNameList(), (QStringList{QStringLiteral("Bella"), QStringLiteral("Comet")}));
    EXPECT_EQ(imported->StableOwner(), QStringLiteral("Owner of Home"));
    EXPECT_EQ(imported->StableFeedList().FeedListName, imported->GetStableFeedListName());
    EXPECT_FALSE(imported->UseExportXMLFileMode());
    imported->HorseCollection().ForEach([&](THorse& h) { EXPECT_EQ(h.OwnerStablePtr, imported); });

    // The same file twice more: every name stays free, letter case ignored.
    ASSERT_TRUE(collection.LoadFromExportFile(file));
    ASSERT_TRUE(collection.LoadFromExportFile(file));
    const QStringList names = Names(collection);
    EXPECT_EQ(names, (QStringList{QStringLiteral("home"), QStringLiteral("Home_Imported"), QStringLiteral("Away"),
                                  QStringLiteral("Home_Imported (2)"), QStringLiteral("Away_Imported"),
                                  QStringLiteral("Home_Imported (3)"), QStringLiteral("Away_Imported (2)")}));
    for (const QString& name : names)
        EXPECT_EQ(collection.GetStable(name)->Name(), name) << name.toStdString();
}

TEST_F(StableCollectionExportTest, FileWrittenForMailImportsLikeASavedOne)
{
    const QString file = WriteHomeAndAway(QStringLiteral("StableCollection_2 Stables.xml"), false);
    QDomDocument document;
    ASSERT_TRUE(LoadXmlDocumentFromFile(file, document));
    EXPECT_TRUE(document.documentElement().firstChildElement(QStringLiteral("FileVersion")).isNull());
    EXPECT_TRUE(TStableCollection::IsXMLExportFile(file));

    TStableCollection collection;
    ASSERT_TRUE(collection.LoadFromExportFile(file));
    EXPECT_EQ(Names(collection), (QStringList{QStringLiteral("Home"), QStringLiteral("Away")}));
    EXPECT_EQ(collection.GetStable(QStringLiteral("Away"))->TotalHorseNameList(), QStringList{QStringLiteral("Dancer")});
}

TEST_F(StableCollectionExportTest, OtherFilesAreNoExportFilesAndAddNothing)
{
    TRecordingNotifier notifier;
    TStableCollection userData;
    userData.AddStable(Stable(QStringLiteral("Home"), {QStringLiteral("Bella")}));
    const QString userDataFile = TPreferences::ExportImportFolder() + QStringLiteral("UserData.xml");
    userData.SaveStableCollectionToLocalDisk(userDataFile);
    ASSERT_TRUE(QFile::exists(userDataFile));

    struct TCase {
        const char* What;
        QString File;
        bool Reported; // LoadFromExportFile tells the user it could not open the file
    };
    const TCase cases[] = {
        {"UserData.xml", userDataFile, false},
        {"single stable export file", WriteText(QStringLiteral("single.xml"), "<Stable><StableName>SG9tZQ==</StableName></Stable>"), false},
        {"malformed", WriteText(QStringLiteral("broken.xml"), "<StableExportCollection><Stable>"), true},
        {"empty", WriteText(QStringLiteral("empty.xml"), QByteArray()), true},
        {"missing", TPreferences::ExportImportFolder() + QStringLiteral("missing.xml"), true},
    };
    for (const TCase& c : cases) {
        bool isExport = true;
        EXPECT_NO_THROW(isExport = TStableCollection::IsXMLExportFile(c.File)) << c.What;
        EXPECT_FALSE(isExport) << c.What;
        TStableCollection collection;
        notifier.Messages.clear();
        EXPECT_FALSE(collection.LoadFromExportFile(c.File)) << c.What;
        EXPECT_EQ(collection.TotalCount(), 0) << c.What;
        if (c.Reported) {
            ASSERT_EQ(notifier.Messages.size(), 1) << c.What;
            EXPECT_TRUE(notifier.Messages.first().startsWith(T("CouldNotOpenTxt") + u' ' + T("StableExportFileTxt") + QStringLiteral("\r\n") + c.File +
                                                            QStringLiteral("\r\n\r\n")))
                << c.What << ": " << notifier.Messages.first().toStdString();
        } else {
            EXPECT_TRUE(notifier.Messages.isEmpty()) << c.What;
        }
    }
}

TEST_F(StableCollectionExportTest, StablesBeforeAnUnreadableOneStayAndTheErrorIsShown)
{
    TRecordingNotifier notifier;
    const QString file = WriteText(
        QStringLiteral("damaged.xml"),
        "<StableExportCollection><FileVersion>x.y</FileVersion>"
        "<Stable><StableName>SG9tZQ==</StableName></Stable>"
        "<Note>not a stable</Note>"
        "<Stable><StableName>QXdheQ==</StableName></Stable>"
        "<Stable><StableName>QmFk</StableName><ServerID>twelve</ServerID></Stable>"
        "<Stable><StableName>TGFzdA==</StableName></Stable>"
        "</StableExportCollection>");
    TStableCollection collection;
    EXPECT_FALSE(collection.LoadFromExportFile(file));
    // An unreadable FileVersion does not matter; the other element is passed over.
    EXPECT_EQ(Names(collection), (QStringList{QStringLiteral("Home"), QStringLiteral("Away")}));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().startsWith(T("CouldNotOpenTxt") + u' ' + T("StableExportFileTxt") + QStringLiteral("\r\n") + file));
    EXPECT_TRUE(notifier.Messages.first().contains(QStringLiteral("twelve")));
}

TEST_F(StableCollectionExportTest, TwoStableCollectionMatchesTheGoldenFile)
{
    const QString file = WriteHomeAndAway(QStringLiteral("golden.xml"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<StableExportCollection>\r\n"
                                 "  <FileVersion>3.50</FileVersion>\r\n  <Stable>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</Stable>\r\n</StableExportCollection>\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    ExpectMatchesRegisterGolden(bytes, QStringLiteral("StableExportCollection-two.xml"));
}

TEST_F(StableCollectionExportTest, AFailedWriteIsReportedAndTheOldFileStays)
{
    TFullFileSystem disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    TRecordingNotifier notifier;
    const QString fileName = disk.FilePath(QStringLiteral("StableCollection[1-Stables].xml"));
    {
        QFile old(fileName);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old collection");
    }
    ASSERT_TRUE(disk.MakeReadOnly());
    TStableCollection source;
    source.AddStable(Stable(QStringLiteral("Home"), {QStringLiteral("Bella")}));
    QStringList lines;
    source.SelectedStablesAsStableCollectionXML(source.Stables(), lines);
    EXPECT_FALSE(SaveStableExportCollection(fileName, lines));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().startsWith(QStringLiteral("Could not save\r\n") + fileName + QStringLiteral("\r\n")));
    QFile old(fileName);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old collection"));
}

} // namespace
